// TIFF pictures of a selection: the objects drawn band by band at the TIFF resolution, so that
// only one band of pixels is held at a time, and written through the TIFF writer with the
// colours and compression of the TIFF options.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "clipboard/portable/TiffWriter.h"
#include "graphics/PictureServices.h"
#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

class SVDrawing;
class SvSelection;
struct VwPort;

// The TIFF resolution preference while an export runs: the requested one when there is one; the
// stored one again at the end of the scope.
class TiffResolutionScope {
public:
    explicit TiffResolutionScope(double resolution);
    ~TiffResolutionScope();
    TiffResolutionScope(const TiffResolutionScope&) = delete;
    TiffResolutionScope& operator=(const TiffResolutionScope&) = delete;

private:
    int16_t saved_;
};

// The picture of a selection in bands of at most the memory budget, drawn in bitmaps like the
// port's (none: the frame's): in colour drawn smoothly and given as 8-bit palette rows, the
// palette (256 entries) the picture's own colours while there are at most 256 of them, else its
// ground, inks and their blends (every band is drawn once more beforehand to count the colours,
// the first last so that it is kept); 1-bit rows (set bits black) otherwise. The drawing's view scale is 1440 / resolution (1 to 40)
// while the renderer lives. The constructor and Row throw a MacError: -108 when a band cannot be
// made, the status of a failed drawing or read.
class TiffBandRenderer : public TiffRowSource {
public:
    TiffBandRenderer(VwPort* port, int32_t resolution, int32_t memoryBudget, bool colour, SvSelection& selection);
    ~TiffBandRenderer() override;
    TiffBandRenderer(const TiffBandRenderer&) = delete;
    TiffBandRenderer& operator=(const TiffBandRenderer&) = delete;

    int32_t Width() const override { return width_; }
    int32_t Height() const override { return height_; }
    int32_t ColourCount() const override { return colourCount_; }
    const std::array<ExportRGB, 256>& Palette() const override { return palette_; }
    const uint8_t* Row(int32_t row) override;

    int32_t RowBytes() const { return rowBytes_; }
    int32_t BandHeight() const { return bandHeight_; }
    int32_t BandsDrawn() const { return bandsDrawn_; }
    double Scale() const { return scale_; }

private:
    void DrawBand(int32_t first);
    void CountColours();
    void MapColours(int32_t drawnWidth);

    SvSelection& selection_;
    SVDrawing* drawing_;
    double savedScale_ = 0;
    double scale_ = 1;
    bool colour_;
    Rect bounds_;
    int32_t width_ = 0, height_ = 0, rowBytes_ = 0, bandHeight_ = 0;
    int32_t first_ = -1, end_ = -1, bandsDrawn_ = 0;
    VwPort* band_ = nullptr;
    std::vector<uint8_t> pixels_;
    std::vector<uint32_t> colours_; // a colour band's pixels as drawn
    std::unique_ptr<ExportNearestColour> nearest_;
    uint32_t ground_ = 0xFFFFFF;
    std::array<ExportRGB, 256> palette_{};
    int32_t colourCount_ = 2;
};

// The selection as a TIFF file on the stream, at the TIFF resolution preference; the status of
// the renderer, of the progress window's stop, or of a failed write.
OSErr Export_WriteTIFF(SvSelection& selection, VwStream& stream);

// The selection drawn in bands of at most the memory budget at the resolution, in colour or in
// black and white, as the TIFF export draws it (the picture services' renderRows). Throws a
// MacError when a band cannot be made.
std::unique_ptr<PictureRowSource> Picture_RenderRows(VwPort* port, int32_t resolution, int32_t memoryBudget,
                                                     bool colour, SvSelection& selection);
