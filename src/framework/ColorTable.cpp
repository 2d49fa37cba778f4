#include "framework/ColorTable.h"

#include <cstring>

namespace {

uint16_t Read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
void Write16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}

uint32_t BlockSize(int32_t count) {
    return kColorTableHeaderSize + kColorTableEntrySize * static_cast<uint32_t>(count);
}

// The count as the header says, limited to what the block holds.
int32_t CountIn(const uint8_t* block, uint32_t size) {
    if (size < kColorTableHeaderSize) return 0;
    const int32_t count = static_cast<int16_t>(Read16(block + 6)) + 1;
    const int32_t room = static_cast<int32_t>((size - kColorTableHeaderSize) / kColorTableEntrySize);
    return count < 0 ? 0 : (count > room ? room : count);
}

uint8_t* EntryAt(uint8_t* block, int32_t index) {
    return block + kColorTableHeaderSize + kColorTableEntrySize * index;
}

} // namespace

VwColorTable ColorTable_New(int32_t count) {
    if (count < 0 || count > 0x8000) return nullptr;
    VwHandle* h = Handle_New(BlockSize(count));
    if (!h) return nullptr;
    HandleLocker lock(h);
    if (auto* block = static_cast<uint8_t*>(lock.Address()))
        Write16(block + 6, static_cast<uint16_t>(count - 1));
    return h;
}

void ColorTable_Dispose(VwColorTable table) {
    Handle_Dispose(table);
}

int32_t ColorTable_GetCount(VwColorTable table) {
    if (!table) return 0;
    HandleLocker lock(table);
    const auto* block = static_cast<const uint8_t*>(lock.Address());
    return block ? CountIn(block, Handle_GetSize(table)) : 0;
}

void ColorTable_SetCount(VwColorTable table, int32_t count) {
    if (!table || count < 0 || count > 0x8000) return;
    if (Handle_SetSize(table, BlockSize(count + 1)) != noErr) return;
    HandleLocker lock(table);
    if (auto* block = static_cast<uint8_t*>(lock.Address()))
        Write16(block + 6, static_cast<uint16_t>(count - 1));
}

RGBColor& ColorTable_GetEntry(VwColorTable table, int32_t index, RGBColor& out) {
    out = RGBColor{};
    if (!table) return out;
    HandleLocker lock(table);
    auto* block = static_cast<uint8_t*>(lock.Address());
    if (!block || index < 0 || index >= CountIn(block, Handle_GetSize(table))) return out;
    const uint8_t* e = EntryAt(block, index);
    out = RGBColor{Read16(e + 2), Read16(e + 4), Read16(e + 6)};
    return out;
}

void ColorTable_SetEntry(VwColorTable table, int32_t index, RGBColor color) {
    if (!table) return;
    HandleLocker lock(table);
    auto* block = static_cast<uint8_t*>(lock.Address());
    if (!block || index < 0 || index >= CountIn(block, Handle_GetSize(table))) return;
    uint8_t* e = EntryAt(block, index);
    Write16(e + 2, color.red);
    Write16(e + 4, color.green);
    Write16(e + 6, color.blue);
}

void ColorTable_DeleteEntry(VwColorTable table, int32_t index) {
    if (!table) return;
    int32_t count = 0;
    {
        HandleLocker lock(table);
        auto* block = static_cast<uint8_t*>(lock.Address());
        if (!block) return;
        count = CountIn(block, Handle_GetSize(table));
        if (index < 0 || index >= count) return;
        std::memmove(EntryAt(block, index), EntryAt(block, index + 1),
                     kColorTableEntrySize * static_cast<size_t>(count - 1 - index));
        Write16(block + 6, static_cast<uint16_t>(count - 2));
    }
    Handle_SetSize(table, BlockSize(count - 1));
}

void ColorTable_Copy(VwColorTable source, VwColorTable destination) {
    if (!source || !destination || source == destination) return;
    const int32_t count = ColorTable_GetCount(source);
    ColorTable_SetCount(destination, count);
    HandleLocker from(source);
    HandleLocker to(destination);
    const auto* s = static_cast<const uint8_t*>(from.Address());
    auto* d = static_cast<uint8_t*>(to.Address());
    if (!s || !d || Handle_GetSize(destination) < BlockSize(count)) return;
    std::memcpy(d, s, BlockSize(count));
}
