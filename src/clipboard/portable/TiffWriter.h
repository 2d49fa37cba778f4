// The TIFF file of a picture given row by row, through libtiff on an output stream: a 1-bit
// black-and-white picture, a palette picture, or a CMYK picture in planes or interleaved, with
// the compression the options ask for.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "clipboard/portable/ExportBitmap.h"
#include "framework/portable/Status.h"

class VwStream;

// The rows of a picture: 1-bit rows (set bits black) when the palette has 2 entries, else
// one palette index a pixel. Row may throw a MacError.
class TiffRowSource {
public:
    virtual ~TiffRowSource() = default;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    virtual int32_t ColourCount() const = 0;
    virtual const std::array<ExportRGB, 256>& Palette() const = 0;
    virtual const uint8_t* Row(int32_t row) = 0;
};

// The TIFF option preferences: colours (1 monochrome, 2 palette, 3 CMYK in planes, 4 CMYK
// interleaved), compression (1 none, 2 PackBits, 3 and 4 the fax codings, 5 Deflate) and the
// resolution in pixels per inch.
struct TiffOptions {
    int32_t colors = 2;
    int32_t compression = 2;
    int32_t resolution = 300;
};

// The view scale a picture at the resolution (pixels per inch) is drawn at: 1440 / resolution,
// kept between 1 and 40 (1440 to 36 pixels per inch).
double Tiff_ViewScale(int32_t resolution);
// The resolution the file states for a picture drawn at the resolution's view scale: the one its
// pixels really have, so that a resolution beyond the scale's range keeps the picture's size.
int32_t Tiff_DrawnResolution(int32_t resolution);
// Rows of one band: the whole height, or as many rows of rowBytes as the budget holds (at least
// one) when the picture does not fit in it.
int32_t Tiff_BandHeight(int32_t rowBytes, int32_t height, int32_t budget);

// The compression tag's value for the preference; the fax codings only for 1-bit pictures.
uint16_t Tiff_CompressionTag(int32_t preference, bool monochrome);
// One pixel's cyan, magenta, yellow and black from its red, green and blue.
std::array<uint8_t, 4> Tiff_CmykFromRgb(const ExportRGB& colour);

// Writes every row; step is called after each row and a non-zero answer ends the writing with
// that status. A row source's thrown status is the result; a write that fails is its status
// (-36 when the library fails on its own).
OSErr Tiff_WriteRows(TiffRowSource& source, const TiffOptions& options, VwStream& out,
                     const std::function<OSErr()>& step);
