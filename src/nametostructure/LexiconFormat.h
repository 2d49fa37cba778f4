// The lexicon file's short numbers and the writer of lexicon files: entries
// (tokens with their fragments) and spelling pairs into the bytes that
// nomConverter::LoadLexicon reads.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "nametostructure/NameTokens.h"

// A short number: two bytes, low first; bits 0 to 10 the magnitude, bit 11
// the sign, bits 12 to 15 zero. Decoding refuses a word with bits 12 to 15
// set; encoding refuses values outside -2047 to 2047.
bool LexiconFormat_DecodeShort(uint16_t word, int& value);
bool LexiconFormat_EncodeShort(int value, uint16_t& word);

class nomLexiconWriter {
public:
    void AddEntry(const nomToken& token) { m_entries.push_back(token); }
    void AddSpelling(const std::string& key, const std::string& replacement) {
        m_spellings.emplace_back(key, replacement);
    }

    // The file's bytes; false with a message naming the entry when one does
    // not fit the format (a name over 127 bytes, a number out of range, a
    // fragment of more than 127 atoms, an atom type above 127, more than 255
    // bonds with stereo codes).
    bool Write(std::vector<uint8_t>& bytes, std::string& error) const;
    bool WriteFile(const std::string& path, std::string& error) const;

private:
    std::vector<nomToken> m_entries;
    std::vector<std::pair<std::string, std::string>> m_spellings;
};
