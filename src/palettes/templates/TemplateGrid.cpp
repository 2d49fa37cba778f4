/*
 * Draws a template document's drawings as a grid of 1-bit cell images and turns that grid into a
 * picture. TemplateGrid_MakePicture has TemplateGrid_DrawCells fill an offscreen port; that
 * function gets each cell from TemplateGrid_MakeCellPicture, copies it to the cell's place and
 * finishes with the lines. The finished pixels are then recorded as a single bitmap, so the
 * picture holds no drawing objects. Drawing a cell borrows the drawing's own view and changes its
 * scale for a while, so scale, selection frame and dirty extent have to be put back afterwards.
 */
#include "palettes/templates/TemplateGrid.h"

#include <algorithm>
#include <string>
#include <vector>

#include <windows.h>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/DrawPipeline.h"
#include "drawing/DrawServices.h"
#include "drawing/ViewTransform.h"
#include "drawing/portable/WindowGeometry.h"
#include "framework/AppFrame.h"
#include "framework/BitMap.h"
#include "framework/Picture.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "framework/ResourceStrings.h"
#include "app/ProgressWindow.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "palettes/templates/portable/TemplateCellFit.h"

namespace {

constexpr int16_t kMsgUpdating = 7; // "Updating..."

// The position in the document's list decides the cell. A drawing that is not in the list gets 0,
// the same answer as the first one.
int32_t IndexOf(const Document& document, const SVDrawing* drawing) {
    const auto& drawings = document.Drawings();
    for (size_t i = 0; i < drawings.size(); ++i)
        if (drawings[i].get() == drawing) return static_cast<int32_t>(i);
    return 0;
}

// The drawing is drawn as for a picture (no selection marks) while it lasts.
class PictureDrawingScope {
public:
    // The earlier value is kept rather than assuming 0, so a scope opened while a picture is
    // already being recorded leaves that recording's flag set.
    PictureDrawingScope() : saved_(Drawing_PictureRecording()) { Drawing_PictureRecording() = 1; }
    ~PictureDrawingScope() { Drawing_PictureRecording() = saved_; }
    PictureDrawingScope(const PictureDrawingScope&) = delete;
    PictureDrawingScope& operator=(const PictureDrawingScope&) = delete;

private:
    uint8_t saved_;
};

int32_t Width(const Rect& r) { return r.right - r.left; }
int32_t Height(const Rect& r) { return r.bottom - r.top; }

// The image of a 1-bit port as device-independent rows, bottom row first, a set bit black.
OSErr MonochromeRows(VwPort* port, const Rect& rect, std::vector<uint8_t>& rows) {
    VwBitMap bits;
    BitMap_SetBounds(bits, rect);
    BitMap_ComputeRowBytes(bits);
    std::vector<uint8_t> image(static_cast<size_t>(bits.imageSize));
    bits.baseAddress = image.data();
    if (const OSErr status = BitMap_CopyFromPort(port, bits)) return status;
    const size_t stride = static_cast<size_t>(bits.rowBytes);
    const size_t height = static_cast<size_t>(Height(rect));
    rows.resize(image.size());
    // Rows are turned upside down for the bitmap header used below: with a height of 3, row 0 goes
    // to place 2, row 1 stays and row 2 goes to place 0.
    for (size_t y = 0; y < height; ++y)
        std::copy_n(image.begin() + std::ptrdiff_t(y * stride), stride, rows.begin() + std::ptrdiff_t((height - 1 - y) * stride));
    return noErr;
}

// Records the rows 1 : 1 into a picture's context with a colour table of its own (0 white,
// 1 black), whatever colours the context's device has.
bool RecordMonochrome(HDC context, const Rect& rect, std::vector<uint8_t>& rows) {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = Width(rect);
    // A positive height tells Windows that the rows run from the bottom up, the order
    // MonochromeRows delivers. A negative one would show the image upside down.
    info.header.biHeight = Height(rect);
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;
    info.header.biSizeImage = static_cast<DWORD>(rows.size());
    info.header.biClrUsed = 2;
    info.colours[0] = RGBQUAD{0xFF, 0xFF, 0xFF, 0};
    info.colours[1] = RGBQUAD{0, 0, 0, 0};
    return StretchDIBits(context, rect.left, rect.top, Width(rect), Height(rect), 0, 0, Width(rect), Height(rect),
                         rows.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY) != 0 &&
           !rows.empty();
}

} // namespace

// Lets a TemplateGridPort release its port through BitMap_DisposePort, the counterpart of
// BitMap_NewPort, on early returns too.
void TemplateGridPortDisposer::operator()(VwPort* port) const {
    BitMap_DisposePort(port);
}

TemplateGridCells TemplateGrid_Cells(Document& document) {
    const Document::TemplateGrid& grid = document.Template();
    TemplateGridCells cells;
    cells.columns = grid.columns;
    cells.cellWidth = grid.cellWidth;
    cells.cellHeight = grid.cellHeight;
    const int32_t count = static_cast<int32_t>(document.Drawings().size());
    // A fixed row count wins; otherwise the drawings are divided among the columns, rounded up.
    // Ten drawings in 4 columns give (10 + 3) / 4 = 3 rows. Without columns the result is 0, which
    // also avoids a division by zero.
    cells.rows = grid.rows > 0 ? grid.rows : (cells.columns > 0 ? (count + cells.columns - 1) / cells.columns : 0);
    return cells;
}

// A null drawing, or one without a document, gives an all-zero rectangle, which
// TemplateGrid_DrawCells treats as having no area.
Rect TemplateGrid_CellRect(SVDrawing* drawing) {
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    return document ? document->TemplatePane(IndexOf(*document, drawing)) : Rect{};
}

// Fits all objects of the drawing into one cell by scaling its view, then draws them into a new
// 1-bit port. The drawing needs a document and a view, and the grid must be usable; otherwise the
// result is paramErr. The caller's picture is filled only on success.
OSErr TemplateGrid_MakeCellPicture(SVDrawing* drawing, VwPort* port, TemplateCellPicture& picture) {
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    if (!document || !drawing->View()) return paramErr;
    const TemplateGridCells cells = TemplateGrid_Cells(*document);
    if (!cells.Usable()) return paramErr;
    SvSelection* all = Drawing_AllObjects(drawing, false);
    if (!all) return paramErr;
    // The members are recomputed before their bounds are read, because both the scale and the
    // cell's rectangle are derived from those bounds.
    all->RecomputeMembers();
    const DRect bounds = all->Bounds();
    const DRect& extent = document->DrawingArea();
    // The longer side of the drawing area feeds the minimum scale that is handed to the fitting
    // below.
    const double larger = std::max(extent.right - extent.left, extent.bottom - extent.top);
    const double scale =
        TemplateCell_Scale(bounds.right - bounds.left, bounds.bottom - bounds.top, cells.cellWidth, cells.cellHeight,
                           WindowGeometry_MinimumScale(App_TwipsPerPixel(), larger));
    ViewScaleScope keeper(drawing);
    const Rect frame = drawing->SelectionFrame(); // the scale's round trip would move it a pixel
    drawing->SetScale(scale);
    // Must follow SetScale: the conversion to pixels goes through the view, and the rectangle is
    // wanted at the cell's scale.
    const Rect rect = TemplateCell_PictureRect(drawing->View()->DocRectToPixels(bounds), cells.cellWidth, cells.cellHeight);
    TemplateGridPort cell(BitMap_NewPort(port, 1, rect));
    if (!cell) return memFullErr;
    Port_EraseRect(cell.get(), rect);
    OSErr status = noErr;
    // What the cell's objects cover at the cell's scale is no place in the window.
    const Rect dirty = document->DirtyExtent();
    {
        PictureDrawingScope drawingPicture;
        // The inner block ends the picture flag and the hold on the port's context before the view
        // is put back.
        VwPortDC scope(cell.get());
        status = Drawing_DrawAll(drawing, cell.get(), nullptr, nullptr, nullptr, 0);
    }
    document->DirtyExtent() = dirty;
    // Restored here by hand instead of at the end of the function, because the saved selection
    // frame has to be written after the scale has changed back.
    keeper.Restore();
    drawing->SelectionFrame() = frame;
    if (status == noErr) {
        picture.port = std::move(cell);
        picture.rect = rect;
    }
    return status;
}

// Draws each visible cell in a port of its own and copies it into place, then adds highlight and
// lines. Nothing below the given bottom is painted by the copying, which lets a caller show a
// partly cut last row.
OSErr TemplateGrid_DrawCells(Document* document, VwPort* port, int32_t bottom, bool highlight) {
    if (!document || !port) return paramErr;
    std::string text;
    Progress_Begin(Rsrc_GetString(text, kMsgUpdating), document->CountObjects(), 0);
    OSErr status = noErr;
    // Held across the whole loop, since the visibility test for each cell needs the device
    // context.
    VwPortDC held(port);
    for (const auto& drawing : document->Drawings()) {
        const Rect cell = TemplateGrid_CellRect(drawing.get());
        const RECT box{cell.left, cell.top, cell.right + 1, cell.bottom + 1};
        if (held.Get() && !RectVisible(held.Get(), &box)) continue; // clipped away: not drawn at all
        TemplateCellPicture picture;
        status = TemplateGrid_MakeCellPicture(drawing.get(), port, picture);
        if (status != noErr) continue; // a cell that cannot be drawn stays empty
        Rect to = TemplateGrid_CellRect(drawing.get());
        // A cell from 40 to 60 with a bottom of 50 keeps its upper 10 rows; one starting at or
        // below the bottom ends up without height and is skipped.
        to.bottom = std::min(to.bottom, bottom);
        if (Height(to) <= 0 || Width(to) <= 0) continue;
        // Source and target have the same size, so a cut cell loses its lower part and is not
        // squeezed.
        const Rect from{picture.rect.top, picture.rect.left, picture.rect.top + Height(to),
                        picture.rect.left + Width(to)};
        BitMap_CopyBits(picture.port.get(), port, from, to, kSrcCopy);
        Progress_Step(static_cast<int32_t>(drawing->Objects().size()));
    }
    if (SVDrawing* current = document->CurrentDrawing(); highlight && current) {
        VwPortDC scope(port);
        Port_HiliteRect(port, TemplateGrid_CellRect(current));
    }
    // The progress window is ended on failure as well, and the status it hands back decides
    // whether the lines are drawn.
    status = Progress_End(status);
    if (status == noErr) TemplateGrid_DrawLines(document, port, highlight);
    return status;
}

// Lines lie inside the cells, on the last pixel row and column of each: three rows of 20 pixels
// get lines at 19, 39 and 59. The top and left edges of the grid get none. They are drawn after
// the cells, whose copies would otherwise cover them.
void TemplateGrid_DrawLines(Document* document, VwPort* port, bool cornerBox) {
    if (!document || !port) return;
    const TemplateGridCells cells = TemplateGrid_Cells(*document);
    const int32_t width = cells.columns * cells.cellWidth, height = cells.rows * cells.cellHeight;
    VwPortDC scope(port);
    Port_PenNormal(port);
    port->SetForeIndex(0);
    Port_SetBackColorIndex(port, 1);
    // Each line ends on the grid's last pixel (the system's lines stop short of their end point).
    for (int32_t i = 1; i <= cells.rows; ++i) {
        port->MoveTo(0, i * cells.cellHeight - 1);
        port->LineTo(width, i * cells.cellHeight - 1);
    }
    for (int32_t j = 1; j <= cells.columns; ++j) {
        port->MoveTo(j * cells.cellWidth - 1, 0);
        port->LineTo(j * cells.cellWidth - 1, height);
    }
    // The box sits just inside the last two lines. For a grid 60 high and 120 wide it runs from
    // 55, 115 to 59, 119, with the lines at 59 and 119. As it inverts, drawing it a second time on
    // the same pixels takes it away.
    if (cornerBox) Port_InvertRect(port, Rect{height - 5, width - 5, height - 1, width - 1});
}

OSErr TemplateGrid_MakePicture(Document* document, VwPort* port, std::unique_ptr<VwPict, void (*)(VwPict*)>& picture) {
    if (!document) return paramErr;
    const TemplateGridCells cells = TemplateGrid_Cells(*document);
    if (!cells.Usable()) return paramErr;
    const Rect grid{0, 0, cells.rows * cells.cellHeight, cells.columns * cells.cellWidth};
    TemplateGridPort image(BitMap_NewPort(port, 1, grid));
    // The recorder only carries the recording and the pixels come from the other port, so a single
    // pixel is enough.
    TemplateGridPort recorder(BitMap_NewPort(port, 1, Rect{0, 0, 1, 1}));
    if (!image || !recorder) return memFullErr;
    Port_EraseRect(image.get(), grid);
    if (const OSErr status = TemplateGrid_DrawCells(document, image.get(), grid.bottom)) return status;
    std::vector<uint8_t> rows;
    if (const OSErr status = MonochromeRows(image.get(), grid, rows)) return status;
    std::unique_ptr<VwPict, void (*)(VwPict*)> recorded(new VwPict, Picture_Dispose);
    Picture_Open(recorded.get(), recorder.get(), grid, 1.0, 1.0);
    if (!recorded->recordingContext) return memFullErr;
    const bool copied = RecordMonochrome(recorded->recordingContext, grid, rows);
    // Picture_Close stands first in the condition so that the recording is ended even when the
    // copying failed.
    if (!Picture_Close(recorder.get()) || !copied) return memFullErr;
    // The caller's picture is replaced only here; on every earlier return it keeps what it held.
    picture = std::move(recorded);
    return noErr;
}
