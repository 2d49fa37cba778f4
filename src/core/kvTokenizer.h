// kvTokenizer: splits a text into tokens at separator characters or strings,
// with optional trimming and quoted tokens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class kvTokenizer {
public:
    // Mode bits.
    static constexpr int32_t Trim = 2;  // skip and strip the trim characters
    static constexpr int32_t Quote = 4; // ' or " starts a quoted token

    // Starts at position 0 with the separators ", \t".
    kvTokenizer(const std::string& text, int32_t mode = 0, const char* trimChars = "");
    kvTokenizer(const char* text, int32_t mode = 0, const char* trimChars = "");
    virtual ~kvTokenizer() = default;

    // A set of single separator characters (empty: no separators at all).
    void SetSeparators(const char* chars);
    // Alternative separator strings, tried in order at each position.
    void SetSeparatorStrings(const std::vector<std::string>& separators);

    // The next token; false at the end of the text (out is then empty).
    // quote receives the quote character of a quoted token, else 0.
    bool NextToken(std::string& out, char* quote = nullptr);

    // The remaining text after skipping trim characters.
    std::string Rest();

    int32_t Position() const { return m_position; }
    int32_t TokenStart() const { return m_tokenStart; }

private:
    bool IsTrim(char c) const;
    void SkipTrim();
    void ReadQuoted(char quote, std::string& out);

    std::string m_text;
    int32_t m_position = 0;
    int32_t m_tokenStart = 0;
    int32_t m_mode = 0;
    std::string m_trimChars;
    int32_t m_separatorCount = -1;
    std::string m_separators; // characters, or count strings each ended by '\0'
};

// Index of the next separator of text at or after start, or -1. count -1:
// separators is a set of characters; 0: none; n > 0: n strings, each ended
// by '\0'. length receives the separator's length, which its number.
int kvFindSeparator(const std::string& text, int count, const std::string& separators, int start,
                    int* length = nullptr, int* which = nullptr);
