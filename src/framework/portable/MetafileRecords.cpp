/*
 * Walks the little-endian records of a metafile held in memory, and separately checks a placeable
 * header. Word and Long build values byte by byte, so alignment and the host's byte order do not
 * matter. The two readers are independent: Metafile_ForEachComment expects the 18-byte metafile
 * header at the start of its bits.
 */
#include "framework/portable/MetafileRecords.h"

namespace {

uint16_t Word(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

uint32_t Long(const uint8_t* at) {
    return Word(at) | (static_cast<uint32_t>(Word(at + 2)) << 16);
}

bool IsHeader(const uint8_t* bits, size_t size) {
    if (size < kMetaHeaderBytes) return false;
    const uint16_t type = Word(bits), words = Word(bits + 2);
    return (type == 1 || type == 2) && words == kMetaHeaderBytes / 2;
}

} // namespace

OSErr Metafile_ForEachComment(const uint8_t* bits, size_t size,
                              const std::function<void(int32_t count, const uint8_t* bytes)>& comment) {
    if (!bits || !IsHeader(bits, size)) return paramErr;
    size_t at = kMetaHeaderBytes;
    while (size - at >= 6) {
        const uint32_t words = Long(bits + at);
        const uint16_t function = Word(bits + at + 4);
        // Lengths count words and include the record's own 6-byte head; a length of 0 would never
        // advance. The upper test keeps at within size, so size - at cannot wrap.
        if (words < 3 || words > (size - at) / 2) return paramErr;
        const size_t length = static_cast<size_t>(words) * 2;
        if (function == 0) return noErr;
        if (function == kMetaEscape && length >= 10 && Word(bits + at + 6) == kEscapePassThrough) {
            const uint16_t count = Word(bits + at + 8);
            // Ten bytes precede the data: length, function, escape number and count. An escape
            // whose count does not fit is passed over and the walk goes on.
            if (count > 0 && count <= length - 10) comment(count, bits + at + 10);
        }
        at += length;
    }
    return paramErr;
}

int Placeable_ReadHeader(const uint8_t* bits, size_t size, Rect& frame, int32_t& unitsPerInch) {
    if (!bits || size < 4 || Long(bits) != kPlaceableKey) return 0;
    if (size < kPlaceableHeaderBytes) return paramErr;
    uint16_t checksum = 0;
    for (size_t at = 0; at < 20; at += 2)
        checksum ^= Word(bits + at);
    if (checksum != Word(bits + 20)) return paramErr;
    auto value = [&](size_t at) { return static_cast<int32_t>(static_cast<int16_t>(Word(bits + at))); };
    // Stored as left, top, right, bottom; Rect wants top first.
    frame = Rect{value(8), value(6), value(12), value(10)};
    unitsPerInch = Word(bits + 14);
    return 1;
}
