/*
 * Draws the selection into an offscreen port and reads the pixels back as a palette bitmap.
 * Export_RenderBitmap sets the drawing to the export scale, recomputes the members, measures the
 * bounds and draws, in that order, because each step depends on the one before. The view scale
 * goes back as soon as the drawing is done, since the reading needs only the offscreen port.
 * Export_WritePNG puts the progress window around a smooth rendering and hands the bitmap to the
 * PNG writer.
 */
#include "clipboard/ExportRaster.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "clipboard/ExportByType.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/SelectionDrawing.h"
#include "drawing/ViewTransform.h"
#include "framework/BitMap.h"
#include "framework/PortCairo.h"
#include "framework/PortDraw.h"
#include "framework/ResourceStrings.h"
#include "app/ProgressWindow.h"
#include "settings/Preferences.h"
#include "document/selection/SvSelection.h"

namespace {

// Lets a unique_ptr own the offscreen port, so that each return disposes of it.
struct PortDisposer {
    void operator()(VwPort* port) const { BitMap_DisposePort(port); }
};
using OffscreenPort = std::unique_ptr<VwPort, PortDisposer>;

// The window's colours: objects in index 3 on a ground of index 2.
void DrawMembers(SvSelection& selection, SVDrawing& drawing, VwPort* port, const Rect& bounds) {
    VwPortDC scope(port);
    // The ground colour is set before the erase, which fills with it. The same index 2 is looked
    // up after the drawing to find the transparent colour.
    Port_SetBackColorIndex(port, 2);
    port->SetForeIndex(3);
    Port_EraseRect(port, bounds);
    ExportFlagScope exporting;
    Drawing_DrawObjects(&drawing, port, nullptr, selection, nullptr, nullptr, 0);
}

// The colours of the port as drawn, as a bitmap with a palette of them. The transparent index is
// the ground's: the top-left pixel may lie on a stroke, and making its colour see-through would
// take that colour out of every bond drawn in it.
OSErr ReadInto(VwPort* port, const RGBColor& ground, bool smooth, ExportBitmap& bitmap) {
    std::vector<uint32_t> colours;
    int32_t width = 0, height = 0;
    const OSErr status = BitMap_ReadColours(port, colours, width, height);
    // A read that reports success but gives no pixels counts as a failure too, as paramErr.
    if (status != noErr || colours.empty()) return status != noErr ? status : static_cast<OSErr>(paramErr);
    // Colour components have 16 bits here and the bitmap takes the high 8: 0xFFFF becomes 0xFF.
    const ExportRGB groundColour{static_cast<uint8_t>(ground.red >> 8), static_cast<uint8_t>(ground.green >> 8),
                                 static_cast<uint8_t>(ground.blue >> 8)};
    // The smooth form is also given the ground, packed as red, green and blue from the high byte
    // down, so that its palette can keep that colour.
    if (smooth)
        ExportBitmap_FromSmoothColours(colours, width, height,
                                       uint32_t(groundColour.red) << 16 | uint32_t(groundColour.green) << 8 | groundColour.blue,
                                       bitmap);
    else
        ExportBitmap_FromColours(colours, width, height, bitmap);
    bitmap.transparentIndex = ExportBitmap_IndexOfColour(bitmap, groundColour);
    return noErr;
}

} // namespace

double Export_BitmapScale(double resolution) {
    // Written as a negated comparison so that NaN takes the preference as well as 0 and negative
    // values. With no usable preference it is 300.
    if (!(resolution > 0)) resolution = Prefs_App().bitmapResolution > 0 ? Prefs_App().bitmapResolution : 300;
    // 300 gives a scale of 4.8; 50 is raised to 72 and gives 20; 2400 is lowered to 1440 and gives
    // 1.
    return 1440.0 / std::clamp(resolution, 72.0, 1440.0);
}

Rect Export_PictureBounds(SvSelection& selection, SVDrawing& drawing) {
    Rect rect = drawing.View()->DocRectToPixels(Export_StrokeBounds(selection, drawing));
    // An empty rectangle, as a single point may give, still becomes a bitmap of one pixel.
    if (rect.right <= rect.left) rect.right = rect.left + 1;
    if (rect.bottom <= rect.top) rect.bottom = rect.top + 1;
    return rect;
}

OSErr Export_RenderBitmap(SvSelection& selection, ExportBitmap& bitmap, double scale, ExportDrawing drawn) {
    // Emptied first, so that a caller finds no pixels of an earlier picture after a failure.
    bitmap = ExportBitmap{};
    SVDrawing* drawing = selection.GetDrawing();
    if (!drawing || !drawing->View() || !(scale > 0)) return paramErr;
    // The window's port gives the bitmaps its palette; a document without a window draws into
    // bitmaps like the frame's.
    VwPort* port = drawing->GetDocument() ? drawing->GetDocument()->Port() : nullptr;
    ScaleKeeper keeper(drawing);
    drawing->SetScale(scale);
    // The members are recomputed at the new scale before the bounds are taken from them.
    selection.RecomputeMembers();
    const Rect bounds = Export_PictureBounds(selection, *drawing);
    OffscreenPort source(drawn == ExportDrawing::AsScreen
                             ? BitMap_NewPort(port, 8, bounds)
                             : BitMap_NewImagePort(port, bounds, drawn == ExportDrawing::Smooth));
    if (!source) return memFullErr;
    DrawMembers(selection, *drawing, source.get(), bounds);
    keeper.Restore();
    RGBColor ground;
    Port_GetIndexedColor(source.get(), ground, 2);
    // Must agree with how the pixels were drawn: crisp pictures never take the smooth palette, and
    // screen-like ones only while smooth drawing is switched on.
    const bool smooth = drawn == ExportDrawing::Smooth || (drawn == ExportDrawing::AsScreen && Port_SmoothDrawing());
    const OSErr status = ReadInto(source.get(), ground, smooth, bitmap);
    // The inverse of Export_BitmapScale: scale 4.8 states 300 pixels per inch.
    if (status == noErr) bitmap.resolution = 1440.0 / scale;
    return status;
}

OSErr Export_WritePNG(SvSelection& selection, VwStream& stream, double scale) {
    std::string saving;
    Progress_Begin(Rsrc_GetString(saving, kMsgSaving), static_cast<int32_t>(selection.Members().size()), 0);
    ExportBitmap bitmap;
    OSErr status = Export_RenderBitmap(selection, bitmap, scale, ExportDrawing::Smooth);
    // Every PNG shows its ground transparent.
    if (status == noErr) status = Export_WritePNGBitmap(bitmap, stream);
    Progress_End(noErr);
    return status;
}
