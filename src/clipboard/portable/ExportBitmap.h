// A rendered picture of a selection for the raster exports: 8-bit pixels, top row first, with
// their palette, and the writers of it as a Windows bitmap, a GIF and a PNG file.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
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

// The bitmap of a smoothly drawn picture's colours on its ground colour: each colour its own
// entry as ExportBitmap_FromColours makes them while there are at most 256; more are mapped to
// the nearest entry of a palette of the ground, the picture's inks (its most frequent colours
// that are not blends of the ground and another ink) and even blends of the ground and each ink,
// so that edges keep their grey levels or tints of the drawing's colours. Compacted, no
// transparent index.
void ExportBitmap_FromSmoothColours(const std::vector<uint32_t>& colours, int32_t width, int32_t height, uint32_t ground,
                                    ExportBitmap& out);

// How many pixels have each colour (0x00RRGGBB).
using ExportColourCounts = std::unordered_map<uint32_t, uint32_t>;

// The inks of a smoothly drawn picture on the ground: its most frequent colours (at most 16,
// each of at least two pixels, none near the ground) but those on the line from the ground
// through an ink, which are its blends (the farther of the two is the ink).
std::vector<uint32_t> ExportBitmap_Inks(const ExportColourCounts& counts, uint32_t ground);

// The palette of a smoothly drawn picture whose colours are counted: each colour its own entry
// (in increasing order) while there are at most 256, else the blend palette of the ground and
// the picture's inks. The number of entries made.
int32_t ExportBitmap_SmoothPalette(const ExportColourCounts& counts, uint32_t ground, std::array<ExportRGB, 256>& palette);

// A palette for smooth edges: the ground first, then each ink (at most 255 of them), then for
// every ink as many even blends of the ground and the ink as the 256 entries hold. The number of
// entries made.
int32_t ExportBitmap_BlendPalette(uint32_t ground, const std::vector<uint32_t>& inks, std::array<ExportRGB, 256>& palette);

// The entry of the palette's first count entries nearest a colour (0x00RRGGBB), each colour
// looked up once.
class ExportNearestColour {
public:
    ExportNearestColour(const std::array<ExportRGB, 256>& palette, int32_t count) : palette_(palette), count_(count) {}
    uint8_t operator()(uint32_t colour);

private:
    const std::array<ExportRGB, 256>& palette_;
    int32_t count_;
    std::unordered_map<uint32_t, uint8_t> found_;
};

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
