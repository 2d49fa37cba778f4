/*
 * Supplies picture rows on demand from one band of pixels, which is redrawn whenever a row outside
 * it is asked for. The TiffBandRenderer constructor sets the export scale, sizes the band, builds
 * the palette of a colour picture in a pass over all bands, and leaves the first band loaded. Row
 * then gives pointers into that shared buffer, and the destructor brings the view scale back.
 * Export_WriteTIFF feeds the rows to the TIFF writer, while Picture_RenderRows offers them as
 * true-colour pixels to picture objects.
 */
#include "clipboard/ExportTIFF.h"

#include <algorithm>
#include <string>
#include <memory>
#include <vector>

#include "clipboard/ExportByType.h"
#include "clipboard/ExportRaster.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/SelectionDrawing.h"
#include "drawing/ViewTransform.h"
#include "framework/BitMap.h"
#include "framework/PortDraw.h"
#include "framework/ResourceStrings.h"
#include "graphics/PictureServices.h"
#include "app/ProgressWindow.h"
#include "document/selection/SvSelection.h"
#include "settings/Preferences.h"

namespace {

// The allowance for one band's pixels; Tiff_BandHeight works out from it how many rows a band
// holds.
constexpr int32_t kMemoryBudget = 0x200000;

} // namespace

// The stored value is saved before it is replaced. 0 keeps the preference, and a fraction is cut
// off: 299.7 becomes 299.
TiffResolutionScope::TiffResolutionScope(double resolution) : saved_(Prefs_App().tiffResolution) {
    if (resolution != 0) Prefs_App().tiffResolution = static_cast<int16_t>(resolution);
}

TiffResolutionScope::~TiffResolutionScope() {
    Prefs_App().tiffResolution = saved_;
}

TiffBandRenderer::TiffBandRenderer(VwPort* port, int32_t resolution, int32_t memoryBudget, bool colour,
                                   SvSelection& selection)
    : selection_(selection), drawing_(selection.GetDrawing()), colour_(colour) {
    // Thrown before anything is changed, so there is nothing to undo yet.
    if (!drawing_ || !drawing_->View() || resolution <= 0) throw MacError(paramErr);
    savedScale_ = drawing_->View()->scale;
    // Tells the handler below whether the progress window is open and has to be closed.
    bool progress = false;
    try {
        scale_ = Tiff_ViewScale(resolution);
        drawing_->SetScale(scale_);
        selection_.RecomputeMembers();
        bounds_ = Export_PictureBounds(selection_, *drawing_);
        height_ = bounds_.bottom - bounds_.top;
        width_ = bounds_.right - bounds_.left;
        // Rows are padded to four bytes. A width of 101 takes 104 bytes in colour, at one byte a
        // pixel, and 16 bytes at one bit a pixel.
        rowBytes_ = colour_ ? (width_ + 3) / 4 * 4 : (width_ + 31) / 32 * 4;
        bandHeight_ = Tiff_BandHeight(rowBytes_, height_, memoryBudget);
        const Rect first{bounds_.top, bounds_.left, bounds_.top + bandHeight_, bounds_.right};
        band_ = colour_ ? BitMap_NewImagePort(port, first, true) : BitMap_NewPort(port, 1, first);
        if (!band_) throw MacError(memFullErr);
        // The one-bit buffer is made once at full band size, because DrawBand copies straight into
        // it. In colour, MapColours sizes the buffer for each band.
        if (!colour_) pixels_.assign(size_t(rowBytes_) * size_t(bandHeight_), 0);
        // Every band draws every selected object once.
        const int32_t bands = (height_ + bandHeight_ - 1) / bandHeight_;
        std::string saving;
        Progress_Begin(Rsrc_GetString(saving, kMsgSaving), selection_.CountMembers() * bands + height_, 0);
        progress = true;
        // The palette must exist before any row is given out. Counting leaves band 0 loaded, so
        // Row(0) draws nothing more in colour; for one-bit pictures it draws the first band.
        if (colour_) CountColours();
        Row(0);
        progress = false;
        Progress_End(noErr);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the window, the
        // band and the view scale are put right here before the error goes on.
        if (progress) Progress_End(noErr);
        if (band_) BitMap_DisposePort(band_);
        if (drawing_->View()->scale != savedScale_) drawing_->SetScale(savedScale_);
        throw;
    }
}

TiffBandRenderer::~TiffBandRenderer() {
    BitMap_DisposePort(band_);
    if (drawing_->View()->scale != savedScale_) drawing_->SetScale(savedScale_);
}

// Depends on nearest_ being null during the loop: DrawBand then leaves the colours as read. The
// bands run backwards so that band 0 is still in colours_ when the palette is ready.
void TiffBandRenderer::CountColours() {
    RGBColor ground;
    Port_GetIndexedColor(band_, ground, 2);
    ground_ = uint32_t(ground.red >> 8) << 16 | uint32_t(ground.green >> 8) << 8 | uint32_t(ground.blue >> 8);
    ExportColourCounts counts;
    const int32_t bands = (height_ + bandHeight_ - 1) / bandHeight_;
    for (int32_t band = bands - 1; band >= 0; --band) {
        DrawBand(band * bandHeight_);
        // Only the rows inside the picture are counted. The last band is often shorter than the
        // port, and the ground below it would otherwise add to the counts.
        const size_t drawn = std::min(colours_.size(), size_t(end_ - first_) * size_t(width_));
        for (size_t i = 0; i < drawn; ++i) ++counts[colours_[i]];
    }
    palette_ = {};
    const int32_t entries = ExportBitmap_SmoothPalette(counts, ground_, palette_);
    nearest_ = std::make_unique<ExportNearestColour>(palette_, entries);
    // The colour table has 256 entries even when the picture uses fewer.
    colourCount_ = 256;
    rowBytes_ = (width_ + 3) / 4 * 4;
    MapColours(width_); // the first band, drawn last
}

// Turns the colours as read into palette indices. The two buffers have different strides:
// drawnWidth for the colours, rowBytes_ for the indices. Pixels beyond what was read stay at index
// 0, and a width of 0 is taken as 1 to avoid dividing by zero.
void TiffBandRenderer::MapColours(int32_t drawnWidth) {
    pixels_.assign(size_t(rowBytes_) * size_t(end_ - first_), 0);
    const size_t rows = std::min(size_t(end_ - first_), colours_.size() / size_t(std::max(drawnWidth, 1)));
    for (size_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < width_ && x < drawnWidth; ++x)
            pixels_[y * size_t(rowBytes_) + size_t(x)] = (*nearest_)(colours_[y * size_t(drawnWidth) + size_t(x)]);
}

// Here `first` is a row counted from the top of the picture, a multiple of the band height. It
// sets the range that Row tests against.
void TiffBandRenderer::DrawBand(int32_t first) {
    first_ = first;
    end_ = std::min(first + bandHeight_, height_);
    const int32_t top = bounds_.top + first;
    // Moves the port's origin instead of the objects, which keep their coordinates. With the
    // picture's top at 40, the band from row 300 shows the strip that begins at 340.
    Port_SetOrigin(band_, bounds_.left, top);
    Rect area;
    // Taken after the origin has moved, since both the erase and the one-bit copy need the band's
    // present coordinates.
    Port_GetPortRect(band_, area);
    VwPortDC scope(band_);
    Port_SetBackColorIndex(band_, 2);
    band_->SetForeIndex(3);
    Port_EraseRect(band_, area);
    // Every object is drawn into every band, the bitmap cutting it: an object just outside the
    // band still reaches into it with half its stroke.
    ExportFlagScope exporting;
    if (const OSErr status = Drawing_DrawObjects(drawing_, band_, nullptr, selection_, nullptr, nullptr, 0))
        throw MacError(status);
    ++bandsDrawn_;
    if (colour_) {
        int32_t width = 0, height = 0;
        const OSErr status = BitMap_ReadColours(band_, colours_, width, height);
        if (status != noErr || colours_.empty()) throw MacError(status != noErr ? status : static_cast<OSErr>(ioErr));
        if (nearest_) MapColours(width); // else the colours are still being counted
    } else {
        // The record borrows the memory of pixels_, so the copy lands there directly. Its computed
        // row bytes must equal rowBytes_, the stride that Row uses.
        VwBitMap record;
        record.baseAddress = pixels_.data();
        BitMap_SetBounds(record, area);
        BitMap_ComputeRowBytes(record);
        if (const OSErr status = BitMap_CopyFromPort(band_, record)) throw MacError(status);
    }
}

const uint8_t* TiffBandRenderer::Row(int32_t row) {
    if (row < 0 || row >= height_) throw MacError(paramErr);
    // Both limits are -1 at first, so the first request always draws.
    if (row < first_ || row >= end_) {
        // Whole division finds the start of the band: row 650 with bands of 300 gives 600. Rows
        // read in ascending order draw each band once, while going back to an earlier band draws
        // it again.
        DrawBand(bandHeight_ * (row / bandHeight_));
        Progress_Step(1);
    }
    // The pointer holds only until a row of another band is asked for, because the buffer is then
    // overwritten.
    return pixels_.data() + size_t(row - first_) * size_t(rowBytes_);
}

OSErr Export_WriteTIFF(SvSelection& selection, VwStream& stream) {
    SVDrawing* drawing = selection.GetDrawing();
    VwPort* port = drawing && drawing->GetDocument() ? drawing->GetDocument()->Port() : nullptr;
    const AppPreferences& prefs = Prefs_App();
    // Colour needs both the option and a reason for it, either a selected picture or a coloured
    // object. Otherwise the smaller one-bit bands are used.
    const bool colour = prefs.tiffColors != 1 && (!selection.SelectedPictures().empty() || selection.UsesColor());
    // The resolution the pixels have: a preference beyond the view scale's range would state a
    // size the picture does not have.
    const TiffOptions options{prefs.tiffColors, prefs.tiffCompression, Tiff_DrawnResolution(prefs.tiffResolution)};
    try {
        // The constructor has closed its own progress window by the time it returns, so the one
        // for writing can begin after it.
        TiffBandRenderer renderer(port, prefs.tiffResolution, kMemoryBudget, colour, selection);
        std::string saving;
        Progress_Begin(Rsrc_GetString(saving, kMsgSaving), renderer.Height(), 0);
        const OSErr status = Tiff_WriteRows(renderer, options, stream, [] { return Progress_Step(1); });
        Progress_End(noErr);
        return status;
    } catch (const MacError& error) {
        // Turns the renderer's MacError into a status; other exceptions pass on to the caller.
        return error.Status();
    }
}

namespace {

// The renderer's palette rows as pixels, for picture objects that write images of their own.
class RenderedRows : public PictureRowSource {
public:
    RenderedRows(VwPort* port, int32_t resolution, int32_t memoryBudget, bool colour, SvSelection& selection)
        : bands_(port, resolution, memoryBudget, colour, selection) {}
    int32_t Width() const override { return bands_.Width(); }
    int32_t Height() const override { return bands_.Height(); }
    std::vector<ImagePixel> Row(int32_t row) override {
        const uint8_t* indices = bands_.Row(row);
        const std::array<ExportRGB, 256>& palette = bands_.Palette();
        // The pixels are copied out of the band, so a returned row stays good after the next band
        // replaces it.
        std::vector<ImagePixel> pixels(static_cast<size_t>(bands_.Width()));
        for (size_t i = 0; i < pixels.size(); ++i) {
            const ExportRGB& c = palette[indices[i]];
            pixels[i] = ImagePixel{c.red, c.green, c.blue};
        }
        return pixels;
    }

private:
    // Held by value, so the drawing keeps the export scale until this row source is destroyed. The
    // selection must live at least as long.
    TiffBandRenderer bands_;
};

} // namespace

std::unique_ptr<PictureRowSource> Picture_RenderRows(VwPort* port, int32_t resolution, int32_t memoryBudget,
                                                     bool colour, SvSelection& selection) {
    // The first band is drawn during construction, so a failure there is thrown from this call and
    // not from the first Row.
    return std::make_unique<RenderedRows>(port, resolution, memoryBudget, colour, selection);
}
