/*
 * Works on bitmaps of one bit per pixel, leftmost pixel in the highest bit: it computes their row
 * layout, finds the box around the set bits, converts rows taken from a DIB and shifts single
 * rows. A set bit counts as ink. The ink search scans whole rows including padding, so it relies
 * on the padding being zero, which is how BitMap_RowsFromDib leaves it.
 */
#include "framework/portable/BitMapRecord.h"

#include <algorithm>
#include <cstring>

// Rows are padded to four bytes: a width of 33 needs 5 bytes and gets 8, so 10 rows take 80.
// BitMap_SetBounds does not do this, so call it again after the bounds change.
int32_t BitMap_ComputeRowBytes(VwBitMap& bitmap) {
    const int32_t bytes = (bitmap.bounds.right - bitmap.bounds.left + 7) / 8;
    bitmap.rowBytes = (bytes + 3) / 4 * 4;
    bitmap.imageSize = (bitmap.bounds.bottom - bitmap.bounds.top) * bitmap.rowBytes;
    return bitmap.imageSize;
}

void BitMap_SetBounds(VwBitMap& bitmap, const Rect& bounds) {
    bitmap.bounds = bounds;
}

Rect& BitMap_GetBounds(const VwBitMap& bitmap, Rect& out) {
    out = bitmap.bounds;
    return out;
}

namespace {

// 0x10 gives 3, and a zero byte gives 8.
int32_t ClearBitsAbove(uint8_t byte) { // clear bits before the highest set bit
    int32_t n = 0;
    for (uint8_t mask = 0x80; mask && !(byte & mask); mask >>= 1)
        ++n;
    return n;
}

int32_t ClearBitsBelow(uint8_t byte) { // clear bits after the lowest set bit
    int32_t n = 0;
    for (uint8_t mask = 0x01; mask && !(byte & mask); mask <<= 1)
        ++n;
    return n;
}

// Widens left and right by the ink of one row; false when the row is blank.
bool WidenByRow(const uint8_t* row, int32_t rowBytes, int32_t boundsLeft, int32_t& left, int32_t& right) {
    int32_t first = 0;
    while (first < rowBytes && row[first] == 0)
        ++first;
    if (first == rowBytes) return false;
    int32_t last = rowBytes - 1;
    while (row[last] == 0)
        --last;
    // The right edge is exclusive. With boundsLeft 0, the row 00 18 00 gives left 8 + 3 = 11 and
    // right 16 - 3 = 13, for ink in pixels 11 and 12.
    left = std::min(left, boundsLeft + 8 * first + ClearBitsAbove(row[first]));
    right = std::max(right, boundsLeft + 8 * (last + 1) - ClearBitsBelow(row[last]));
    return true;
}

} // namespace

Rect& BitMap_GetInkBounds(Rect& out, const VwBitMap& bitmap) {
    out = Rect{};
    const int32_t rowBytes = static_cast<uint16_t>(bitmap.rowBytes);
    const int32_t height = bitmap.bounds.bottom - bitmap.bounds.top;
    if (!bitmap.baseAddress || rowBytes <= 0 || height <= 0) return out;
    const int64_t n = static_cast<int64_t>(height) * rowBytes;
    const uint8_t* bytes = bitmap.baseAddress;
    int64_t firstInk = 0;
    while (firstInk < n && bytes[firstInk] == 0)
        ++firstInk;
    if (firstInk == n) return out;
    int64_t trailingZeros = 0;
    // Needs no lower limit, because an ink byte is known to exist.
    while (bytes[n - 1 - trailingZeros] == 0)
        ++trailingZeros;
    // Whole blank rows are counted by division: with 4 bytes a row, first ink at byte 9 skips 2
    // rows, and 5 trailing zeros drop 1.
    const int32_t top = bitmap.bounds.top + static_cast<int32_t>(firstInk / rowBytes);
    const int32_t bottom = bitmap.bounds.bottom - static_cast<int32_t>(trailingZeros / rowBytes);
    // Starts inside out, so the first inked row sets both edges.
    int32_t left = bitmap.bounds.right, right = bitmap.bounds.left;
    for (int32_t v = top; v < bottom; ++v)
        WidenByRow(bytes + static_cast<int64_t>(v - bitmap.bounds.top) * rowBytes, rowBytes,
                   bitmap.bounds.left, left, right);
    out = Rect{top, left, bottom, right};
    return out;
}

// Converts in place: inverts the bits, clears everything past the width and reverses the row
// order.
void BitMap_RowsFromDib(uint8_t* rows, int32_t rowBytes, int32_t height, int32_t width) {
    if (!rows || rowBytes <= 0 || height <= 0 || width <= 0) return;
    const int32_t used = std::min(rowBytes, (width + 7) / 8);
    const int32_t spareBits = used * 8 - width; // bits past the width in the last used byte
    // A width of 10 uses 2 bytes with 6 spare bits, so the mask is 0xC0.
    const uint8_t lastMask = spareBits > 0 ? static_cast<uint8_t>(0xFF << spareBits) : 0xFF;
    for (int32_t r = 0; r < height; ++r) {
        uint8_t* row = rows + static_cast<int64_t>(r) * rowBytes;
        for (int32_t i = 0; i < used; ++i)
            row[i] = static_cast<uint8_t>(~row[i]);
        row[used - 1] &= lastMask;
        std::memset(row + used, 0, static_cast<size_t>(rowBytes - used));
    }
    for (int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(rows + static_cast<int64_t>(top) * rowBytes,
                         rows + static_cast<int64_t>(top + 1) * rowBytes,
                         rows + static_cast<int64_t>(bottom) * rowBytes);
}

// Copies a row moved left by byteOffset bytes and bitShift bits; bytes outside the source read as
// zero.
void BitMap_ShiftRow(const uint8_t* row, int32_t rowBytes, int32_t byteOffset, int32_t bitShift, uint8_t* out,
                     int32_t outBytes) {
    auto at = [&](int32_t i) -> uint32_t { return i >= 0 && i < rowBytes ? row[i] : 0; };
    for (int32_t i = 0; i < outBytes; ++i) {
        const int32_t src = byteOffset + i;
        // Two neighbouring bytes are joined so bits can cross over: 0x12 and 0x34 shifted by 3
        // give 0x91.
        const uint32_t pair = (at(src) << 8) | at(src + 1);
        out[i] = static_cast<uint8_t>((pair << bitShift) >> 8);
    }
}
