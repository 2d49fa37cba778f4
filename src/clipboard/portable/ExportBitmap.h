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
    double resolution = 0;         // pixels per inch the picture was drawn at; 0 when not known
};

// The bitmap of a picture's colours (0x00RRGGBB, width x height, top row first): each colour its
// own palette entry, numbered in order of first appearance (the top-left pixel's colour is 0),
// while there are at most 256 of them; a picture of more (a smoothed one) is mapped to the
// nearest of 216 evenly spaced colours and 40 greys. No transparent index.
void ExportBitmap_FromColours(const std::vector<uint32_t>& colours, int32_t width, int32_t height, ExportBitmap& out);

// Pixels per metre, as the Windows bitmap and PNG files state a resolution; 0 for none.
uint32_t ExportBitmap_PixelsPerMetre(double pixelsPerInch);

// Renumbers the pixel values in the order they first appear (row padding included), so that
// the palette holds only the colours used; the top-left pixel becomes index 0. The transparent
// index follows its colour (none when no pixel has it).
void ExportBitmap_CompactPalette(ExportBitmap& bitmap);

// The first pixel value, in reading order, whose palette colour is the given one: the index of
// the ground a picture was drawn on. -1 when no pixel has that colour.
int32_t ExportBitmap_IndexOfColour(const ExportBitmap& bitmap, const ExportRGB& colour);

// The bitmap as an 8-bit Windows bitmap file, its resolution in the information header; the
// first failing write's status.
OSErr Export_WriteBMP(const ExportBitmap& bitmap, VwStream& out);
// The bitmap as a single-image GIF, "GIF89a" with a transparent index, else "GIF87a"; the first
// failing write's status.
OSErr Export_WriteGIF(const ExportBitmap& bitmap, VwStream& out);
// The bitmap as an interlaced palette PNG whose transparent index is the bitmap's, its resolution
// in a physical-size chunk; -50 when the library fails or a write fails.
OSErr Export_WritePNGBitmap(const ExportBitmap& bitmap, VwStream& out);
