// The font table of a document being read: the document's own font ids mapped to font numbers
// of this system, with the code page each font's text was stored in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/portable/Status.h"

class VwStream;

// What the table asks of the font manager; the font manager installs its answers. Without them
// no name is known (every font becomes 5) and every family's code page is 0.
struct DocFontResolver {
    int16_t (*fontNumber)(const std::string& name, int16_t preferred) = nullptr; // -1 when unknown
    uint32_t (*codePage)(int16_t fontNumber) = nullptr;
};
void DocFontTable_SetResolver(const DocFontResolver& resolver);

class DocFontTable {
public:
    struct Entry {
        int16_t storedId = 0;
        int16_t fontNumber = -1;
        uint32_t codePage = 0;
    };

    // The flag tells that the stored table has a platform word and a code page per font.
    explicit DocFontTable(bool hasCodePages) : hasCodePages_(hasCodePages) {}

    // Reads the stored table; 16-bit values are big-endian when swap is set. The first read error
    // ends reading and is answered; entries read so far stay, and unknown fonts become 5.
    OSErr Read(VwStream& stream, bool swap);
    int16_t GetFontNumber(int16_t storedId) const;
    bool IsEmpty() const { return entries_.empty(); }
    bool IsWesternCodePage(int16_t storedId) const;
    // Converts Mac OS Roman text of a font stored with code page 10000 whose family here uses
    // 1252; the loss flag tells whether a character had no counterpart.
    void ConvertText(int16_t storedId, char* text, int32_t length);
    bool LostCharacters() const { return lostCharacters_; }
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    OSErr ReadEntry(VwStream& stream, bool swap, Entry& entry, std::string& name);
    const Entry* Find(int16_t storedId) const;

    std::vector<Entry> entries_;
    bool hasCodePages_;
    bool lostCharacters_ = false;
};
