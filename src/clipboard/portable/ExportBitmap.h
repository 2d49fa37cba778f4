// A rendered picture of a selection for the raster exports: 8-bit pixels, top row first, with
// their palette, and the writers of it as a Windows bitmap, a GIF and a PNG file.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "framework/portable/Status.h"

class VwStream;

struct ExportRGB {
    uint8_t red = 0, green = 0, blue = 0;
};

struct ExportBitmap {
    std::vector<uint8_t> pixels; // rowBytes x height, one byte a pixel, row 0 at the top
    int32_t height = 0;
    int32_t width = 0;
    int32_t rowBytes = 0;
    std::array<ExportRGB, 256> palette{};
    int32_t colourCount = 0;
    int32_t transparentIndex = -1; // none
};

// Renumbers the pixel values in the order they first appear (row padding included), so that
// the palette holds only the colours used; the top-left pixel becomes index 0. The transparent
// index follows its colour (none when no pixel has it).
void ExportBitmap_CompactPalette(ExportBitmap& bitmap);

// The first pixel value, in reading order, whose palette colour is the given one: the index of
// the ground a picture was drawn on. -1 when no pixel has that colour.
int32_t ExportBitmap_IndexOfColour(const ExportBitmap& bitmap, const ExportRGB& colour);

// The bitmap as an 8-bit Windows bitmap file; the first failing write's status.
OSErr Export_WriteBMP(const ExportBitmap& bitmap, VwStream& out);
// The bitmap as a single-image GIF, "GIF89a" with a transparent index, else "GIF87a"; the first
// failing write's status.
OSErr Export_WriteGIF(const ExportBitmap& bitmap, VwStream& out);
// The bitmap as an interlaced palette PNG whose transparent index is the bitmap's; -50 when the
// library fails or a write fails.
OSErr Export_WritePNGBitmap(const ExportBitmap& bitmap, VwStream& out);
