// Reading a document's font table and resolving its fonts.
#include "framework/portable/DocFontTable.h"

#include "framework/portable/FontNameTable.h"
#include "framework/portable/MacRoman.h"
#include "framework/portable/Stream.h"

namespace {

constexpr int16_t kFallbackFont = 5; // Arial
constexpr uint32_t kCodePageWestern = 1252;
constexpr uint32_t kCodePageMacRoman = 10000;

DocFontResolver& Resolver() {
    static DocFontResolver resolver;
    return resolver;
}

int16_t LookUp(const std::string& name, int16_t preferred) {
    return Resolver().fontNumber ? Resolver().fontNumber(name, preferred) : -1;
}

uint32_t FamilyCodePage(int16_t number) {
    return Resolver().codePage ? Resolver().codePage(number) : 0;
}

OSErr ReadShort(VwStream& stream, bool swap, int16_t& out) {
    uint8_t bytes[2];
    const OSErr status = stream.Read(bytes, 2);
    if (status != noErr) return status;
    out = static_cast<int16_t>(swap ? (bytes[0] << 8) | bytes[1] : (bytes[1] << 8) | bytes[0]);
    return noErr;
}

OSErr ReadName(VwStream& stream, uint32_t length, std::string& name) {
    name.assign(length, '\0');
    return length ? stream.Read(name.data(), length) : noErr;
}

} // namespace

void DocFontTable_SetResolver(const DocFontResolver& resolver) {
    Resolver() = resolver;
}

OSErr DocFontTable::ReadEntry(VwStream& stream, bool swap, Entry& entry, std::string& name) {
    OSErr status = ReadShort(stream, swap, entry.storedId);
    if (status != noErr) return status;
    if (hasCodePages_) {
        int16_t codePage = 0, length = 0;
        if ((status = ReadShort(stream, swap, codePage)) != noErr) return status;
        if ((status = ReadShort(stream, swap, length)) != noErr) return status;
        entry.codePage = static_cast<uint16_t>(codePage);
        return ReadName(stream, static_cast<uint16_t>(length), name);
    }
    uint8_t length = 0;
    if ((status = stream.Read(&length, 1)) != noErr) return status;
    return ReadName(stream, length, name);
}

OSErr DocFontTable::Read(VwStream& stream, bool swap) {
    OSErr status = noErr;
    int16_t count = 0;
    if (hasCodePages_) {
        int16_t platform = 0;
        status = ReadShort(stream, swap, platform);
    }
    if (status == noErr) status = ReadShort(stream, swap, count);
    for (int16_t i = 0; status == noErr && i < count; ++i) {
        Entry entry;
        std::string name;
        if ((status = ReadEntry(stream, swap, entry, name)) != noErr) break;
        std::string mapped;
        if (hasCodePages_) {
            entry.fontNumber = LookUp(name, entry.storedId);
            if (entry.fontNumber == -1) entry.fontNumber = LookUp(Font_NameMapToWindows(mapped, name), 0);
        } else {
            entry.fontNumber = LookUp(Font_NameMapToWindows(mapped, name), 0);
        }
        entries_.push_back(entry);
    }
    for (Entry& entry : entries_)
        if (entry.fontNumber == -1) entry.fontNumber = kFallbackFont;
    return status;
}

const DocFontTable::Entry* DocFontTable::Find(int16_t storedId) const {
    for (const Entry& entry : entries_)
        if (entry.storedId == storedId) return &entry;
    return nullptr;
}

int16_t DocFontTable::GetFontNumber(int16_t storedId) const {
    if (hasCodePages_ && entries_.empty()) return storedId;
    const Entry* entry = Find(storedId);
    return entry ? entry->fontNumber : kFallbackFont;
}

bool DocFontTable::IsWesternCodePage(int16_t storedId) const {
    const Entry* entry = Find(storedId);
    return entry && (entry->codePage == kCodePageWestern || entry->codePage == kCodePageMacRoman);
}

void DocFontTable::ConvertText(int16_t storedId, char* text, int32_t length) {
    // Only the first entry of the id counts: converting once more would garble converted text.
    const Entry* entry = Find(storedId);
    if (!entry) return;
    const uint32_t family = FamilyCodePage(entry->fontNumber);
    if (family == entry->codePage) return;
    if (entry->codePage == kCodePageMacRoman && family == kCodePageWestern) {
        if (MacRoman_ToWindows(text, length) == kCharsNotRepresentable) lostCharacters_ = true;
    } else {
        lostCharacters_ = false;
    }
}
