// kvTokenizer and kvFindSeparator.
#include "core/kvTokenizer.h"

#include <cstring>

// Cuts a private copy of a text into tokens from left to right, with m_position as the cursor that
// NextToken, ReadQuoted, SkipTrim and Rest share. NextToken either reads a quoted token or asks
// kvFindSeparator for the next separator, hands out the text before it and steps over it. The
// separators travel as one string plus a count that selects how the string is read, so
// SetSeparators and SetSeparatorStrings set both together. Either may be called between tokens,
// since neither moves the cursor.
int kvFindSeparator(const std::string& text, int count, const std::string& separators, int start, int* length,
                    int* which) {
    const int size = static_cast<int>(text.size());
    if (start < 0) start = 0;
    if (count == 0) return -1;
    for (int i = start; i < size; ++i) {
        if (count < 0) {
            if (separators.find(text[static_cast<size_t>(i)]) != std::string::npos) {
                if (length) *length = 1;
                if (which) *which = 0;
                return i;
            }
            continue;
        }
        // The list is walked from its start at each text position, so the earliest position wins
        // first and the list order second: with "-" listed before "->", the text "a->b" splits at
        // "-" and leaves ">b". An empty string matches nowhere but still uses up its number.
        size_t at = 0;
        for (int n = 0; n < count && at <= separators.size(); ++n) {
            const size_t end = separators.find('\0', at);
            const std::string sep =
                separators.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (!sep.empty() && text.compare(static_cast<size_t>(i), sep.size(), sep) == 0) {
                if (length) *length = static_cast<int>(sep.size());
                if (which) *which = n;
                return i;
            }
            if (end == std::string::npos) break;
            at = end + 1;
        }
    }
    return -1;
}

kvTokenizer::kvTokenizer(const std::string& text, int32_t mode, const char* trimChars)
    : m_text(text), m_mode(mode), m_trimChars(trimChars ? trimChars : ""), m_separators(", \t") {}

kvTokenizer::kvTokenizer(const char* text, int32_t mode, const char* trimChars)
    : kvTokenizer(std::string(text ? text : ""), mode, trimChars) {}

void kvTokenizer::SetSeparators(const char* chars) {
    m_separators = chars ? chars : "";
    m_separatorCount = m_separators.empty() ? 0 : -1;
}

void kvTokenizer::SetSeparatorStrings(const std::vector<std::string>& separators) {
    m_separators.clear();
    for (const std::string& s : separators) {
        // An entry must not contain a NUL itself, because kvFindSeparator cuts the list at each
        // one.
        m_separators += s;
        m_separators += '\0';
    }
    m_separatorCount = static_cast<int32_t>(separators.size());
}

bool kvTokenizer::IsTrim(char c) const {
    return c != '\0' && m_trimChars.find(c) != std::string::npos;
}

void kvTokenizer::SkipTrim() {
    while (m_position < static_cast<int32_t>(m_text.size()) &&
           IsTrim(m_text[static_cast<size_t>(m_position)]))
        ++m_position;
}

void kvTokenizer::ReadQuoted(char quote, std::string& out) {
    const int32_t size = static_cast<int32_t>(m_text.size());
    while (m_position < size) {
        const char c = m_text[static_cast<size_t>(m_position++)];
        if (c != quote) {
            out += c;
            continue;
        }
        // In 'it''s' the two inner marks form such a pair and the token is it's. Without a closing
        // quote the token runs to the end of the text.
        if (m_position < size && m_text[static_cast<size_t>(m_position)] == quote) {
            out += quote; // a doubled quote stands for one
            ++m_position;
            continue;
        }
        return; // the closing quote
    }
}

bool kvTokenizer::NextToken(std::string& out, char* quote) {
    out.clear();
    if (m_mode & Trim) SkipTrim();
    const int32_t size = static_cast<int32_t>(m_text.size());
    // A separator at the very end adds no empty token: "a,b," gives a and b, whereas "a,,b" gives
    // a, an empty token and b.
    if (m_position >= size) return false;
    m_tokenStart = m_position;
    if (quote) *quote = 0;
    const char first = m_text[static_cast<size_t>(m_position)];
    if ((m_mode & Quote) && (first == '\'' || first == '"')) {
        ++m_position;
        m_tokenStart = m_position;
        if (quote) *quote = first;
        ReadQuoted(first, out);
        return true;
    }
    int length = 0;
    const int at = kvFindSeparator(m_text, m_separatorCount, m_separators, m_position, &length);
    if (at < 0) {
        out = m_text.substr(static_cast<size_t>(m_position));
        m_position = size;
    } else {
        out = m_text.substr(static_cast<size_t>(m_position), static_cast<size_t>(at - m_position));
        m_position = at + length;
    }
    // Quoted tokens have already returned, so trim characters inside the quotes are kept.
    if (m_mode & Trim)
        while (!out.empty() && IsTrim(out.back()))
            out.pop_back();
    return true;
}

// Skips trim characters whatever the mode and leaves the cursor behind them, but does not consume
// the text it returns.
std::string kvTokenizer::Rest() {
    SkipTrim();
    return m_text.substr(static_cast<size_t>(m_position));
}
