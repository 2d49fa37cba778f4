// SVXFontTable: a document's fonts by the IDs its style runs use, and the
// character set names of the XML form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SVXFontTableEntry {
    uint16_t fontID = 0;
    uint16_t charSet = 0;   // a Windows code page number
    std::string name;
    bool operator==(const SVXFontTableEntry&) const = default;
};

class SVXFontTable {
public:
    void AddFont(const SVXFontTableEntry& entry) { fonts.push_back(entry); }
    // A copy of the first entry with that ID; std::runtime_error
    // "font not found in font table" when there is none.
    SVXFontTableEntry FindFont(uint16_t fontID) const;

    std::vector<SVXFontTableEntry> fonts;
};

// Character set names: by name the first match (else 0), by number the first
// match (else "Unknown").
uint16_t SVXCharSetFromName(const std::string& name);
const char* SVXCharSetName(uint16_t codePage);
