// VwBitMap: the program's 1-bit image record with Mac conventions (1 = black, leftmost pixel
// in the most significant bit, top row first, rows padded with zeros to a multiple of 4 bytes),
// and the pure routines on it.
#pragma once

#include "framework/portable/Geometry.h"

#include <cstdint>

struct VwBitMap {
    uint8_t* baseAddress = nullptr; // the image bytes, owned by the record's holder
    int32_t rowBytes = 0;           // bytes per row (a multiple of 4)
    Rect bounds;                    // the image's rectangle in its port's coordinates
    int32_t imageSize = 0;          // rowBytes * (bottom - top)
};

// Row bytes from the bounds' width, rounded up to a multiple of 4; stores and answers the image size.
int32_t BitMap_ComputeRowBytes(VwBitMap& bitmap);
void BitMap_SetBounds(VwBitMap& bitmap, const Rect& bounds);
Rect& BitMap_GetBounds(const VwBitMap& bitmap, Rect& out);

// Bounds of the set pixels (right and bottom exclusive); all zero when no pixel is set. Row bytes
// are read as a 16-bit value.
Rect& BitMap_GetInkBounds(Rect& out, const VwBitMap& bitmap);

// Turns rows read from a device-independent 1-bit image (bottom row first, a set bit white) into
// record rows in place: the first (width + 7) / 8 bytes of each row inverted, the bits past the
// width cleared, the rest of the row zeroed, and the row order reversed.
void BitMap_RowsFromDib(uint8_t* rows, int32_t rowBytes, int32_t height, int32_t width);

// One record row shifted left by a number of bits, taken from a byte offset into the row; the
// bytes past the row's end count as zero. out receives outBytes bytes.
void BitMap_ShiftRow(const uint8_t* row, int32_t rowBytes, int32_t byteOffset, int32_t bitShift, uint8_t* out,
                     int32_t outBytes);
