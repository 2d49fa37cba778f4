/*
 * Prints a document page by page and keeps the print record that each document prints with.
 * Document_Print opens the job, settles the order of the sheets and has Document_DrawPage draw
 * each one, either straight on the printer's port or through bitmap bands copied onto it. Both
 * ways go through DrawPageOn, which changes the drawing's scale and view origin and the document's
 * drawing area for one page and leaves it to scope objects to put them back. The records are
 * shared through one map, and printing needs a record to be there already: without one
 * Document_Print gives paramErr.
 */
#include "drawing/DocumentPrinting.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <map>
#include <vector>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/PageDecorations.h"
#include "drawing/PrintManager.h"
#include "drawing/PrintRecord.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowUpdate.h"
#include "drawing/DrawPipeline.h"
#include "drawing/portable/PrintLayout.h"
#include "framework/BitMap.h"
#include "framework/FontManager.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "framework/ResourceStrings.h"
#include "framework/Window.h"
#include "app/ProgressWindow.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "app/AppPreferences.h"
#include "app/ToolState.h"

namespace {

constexpr int32_t kPaletteAsBackground = 0xe000;
// Lengths in document units, 1440 to the inch: 540 is 3/8 inch, 180 is 1/8 inch and 200 is 10
// points. PrintLayout_Pixels turns them into pixels of the page.
constexpr double kMarkLong = 540.0, kMarkShort = 180.0, kCaptionSize = 200.0;

// The records by document serial number: a closed document's record goes at the next look-up,
// and a serial number is never given twice.
std::map<uint32_t, std::shared_ptr<PrintRecord>>& Records() {
    // The sweep below runs at every call, so an iterator kept from an earlier call may point to an
    // erased entry. A record also lasts only while its document is on the Document_First list.
    static std::map<uint32_t, std::shared_ptr<PrintRecord>> records;
    for (auto it = records.begin(); it != records.end();) {
        bool open = false;
        for (Document* d = Document_First(); d && !open; d = d->Next())
            open = d->SerialNumber() == it->first;
        // erase gives the following entry, so the loop goes on without stepping from an erased
        // one.
        it = open ? std::next(it) : records.erase(it);
    }
    return records;
}

// Zero or negative page counts become 1. The result is 32 bits wide, which lets callers multiply
// two counts before narrowing.
int32_t Clamped(int16_t pages) {
    return std::clamp<int32_t>(pages, 1, kMaxPagesPerAxis);
}

PagePlacementInput LayoutOf(const Document& document, const PrintRecord& record) {
    const Document::PageLayout& page = document.Page();
    const PrintSetupValues& v = record.Values();
    PagePlacementInput in;
    // At 600 dots to the inch a pixel is 1440 / 600 = 2.4 units. A resolution of zero or less
    // counts as 1, so the division stays defined; the horizontal resolution serves both axes.
    in.unitsPerPixel = 1440.0 / std::max(v.horizontalResolution, 1);
    in.pageScale = page.printScale;
    in.paper = record.PaperRect();
    std::copy(std::begin(page.margins), std::end(page.margins), in.margins);
    in.overlap = page.pageOverlap;
    in.across = Clamped(page.widthPages);
    in.down = Clamped(page.heightPages);
    // The page size comes from the drawing area as the window has it, so this must run before
    // DrawPageOn replaces that area with the page's own.
    const DRect area = document.DrawingArea();
    in.pageWidth = area.right - area.left;
    in.pageHeight = area.bottom - area.top;
    in.poster = page.separatePages == 0;
    // Glued pages print the area the window shows, made of the printer's pages; a poster
    // divides the document's own size.
    in.documentWidth = in.poster ? page.pageWidth : in.pageWidth;
    in.documentHeight = in.poster ? page.pageHeight : in.pageHeight;
    return in;
}

// The drawing's view origin, the document's drawing area and the port's pen and clip, put back
// at the end of a page.
class PageStateScope {
public:
    // Members are initialised in the order of their declaration, so view_ has to stay declared
    // before originX_ and originY_, which read through it.
    PageStateScope(Document& document, SVDrawing& drawing, VwPort* port)
        : document_(document), view_(*drawing.View()), port_(port), originX_(view_.originX),
          originY_(view_.originY), area_(document.DrawingArea()), origin_(port) {
        Port_GetPenState(port, pen_);
    }
    // The clip is cleared, so one set by the caller does not outlast the page. origin_ is
    // destroyed after this body has run.
    ~PageStateScope() {
        Port_SetPenState(port_, pen_);
        Port_ClearClip(port_);
        view_.originX = originX_;
        view_.originY = originY_;
        document_.SetDrawingArea(area_);
    }
    // A copy would put the same state back a second time, possibly over later changes, so copying
    // is ruled out.
    PageStateScope(const PageStateScope&) = delete;
    PageStateScope& operator=(const PageStateScope&) = delete;

private:
    Document& document_;
    SVViewTransform& view_;
    VwPort* port_;
    double originX_, originY_;
    DRect area_;
    PortOriginScope origin_;
    VwPenState pen_;
};

void TakeWindowPalette(Document& document, VwPort* port) {
    // A one-bit port keeps its colours as they are and gets no background either.
    if (port->GetDepth() <= 1) return;
    VwPort* window = document.Port();
    // The window's palette is used only if the window itself has more than one bit of depth;
    // otherwise, or without a window, a null palette is passed on.
    VwPalette* palette = window && window->GetDepth() > 1 ? window->palette : nullptr;
    Port_SetPalette(port, palette, kPaletteAsBackground);
    Port_RealizePalette(port);
    port->SetForeIndex(0);
    Port_SetBackColorIndex(port, 2);
    // The erase follows the setting of the back colour, so the page is filled with index 2.
    if (Prefs_App().printBackgroundColor) {
        Rect all;
        Port_EraseRect(port, Port_GetPortRect(port, all));
    }
}

void DrawMarks(const Document& document, const SVDrawing& drawing, VwPort* port, const PagePlacementInput& in,
               int32_t column, int32_t row) {
    // Marks belong to glued pages only; a poster gets none even when the option is on.
    if (!document.Page().printTrimMarks || in.poster) return;
    const SVViewTransform& view = *drawing.View();
    // The far edges are converted with the current view, so the page's view origin must already be
    // set.
    const int32_t right = View_DocToPixelX(view, in.documentWidth);
    const int32_t bottom = View_DocToPixelY(view, in.documentHeight);
    for (const MarkLine& line :
         PrintLayout_RegistrationMarks(column, row, in.across, in.down, PrintLayout_Pixels(in, kMarkLong),
                                       PrintLayout_Pixels(in, kMarkShort), right, bottom)) {
        port->MoveTo(line.from.h, line.from.v);
        port->LineTo(line.to.h, line.to.v);
    }
}

void DrawHeaderFooterLine(Document& document, VwPort* port, const std::string& text, int32_t number,
                          int32_t left, int32_t right, int32_t baseline) {
    const HeaderFooterParts parts = Document_ExpandHeaderFooter(document, text, std::to_string(number));
    HDC dc = port->dc;
    // Transparent mode keeps the text from painting a background box over what is already on the
    // page.
    SetBkMode(dc, TRANSPARENT);
    const struct {
        const std::string& text;
        int which;
    } pieces[] = {{parts.left, 0}, {parts.centre, 1}, {parts.right, 2}};
    for (const auto& piece : pieces) {
        if (piece.text.empty()) continue;
        const int32_t width = Font_TextWidth(dc, piece.text.c_str(), static_cast<int32_t>(piece.text.size()));
        // The centred piece is placed by its measured width: between 0 and 1000, a text 200 wide
        // starts at 400. The right piece ends at the right edge.
        const int32_t h = piece.which == 0   ? left
                          : piece.which == 1 ? (left + right - width) / 2
                                             : right - width;
        port->MoveTo(h, baseline);
        port->DrawString(piece.text.c_str(), static_cast<int32_t>(piece.text.size()));
    }
}

void DrawHeaderFooter(Document& document, VwPort* port, const PagePlacementInput& in,
                      const PagePlacement& placed, int32_t column, int32_t row, Point shift) {
    const Document::PageLayout& page = document.Page();
    const bool showFooter = Prefs_App().showFooter != 0;
    // With no texts of its own, a document still gets a footer when the preference asks for one,
    // so both are checked before leaving.
    if (!showFooter && page.header.empty() && page.footer.empty()) return;
    const int16_t font = static_cast<int16_t>(document.Setting(kSettingCaptionFont).intValue);
    Port_SetFont(port, font, std::max(1, PrintLayout_Pixels(in, kCaptionSize)), 0);
    port->SetForeIndex(3);
    // Pages are numbered from 1 along each row: with 3 across, column 0 of row 1 is page 4.
    const int32_t number = in.across * row + column + 1;
    const HeaderFooterBox box = PrintLayout_HeaderFooterBox(in, placed, column, row);
    // This replaces the origin DrawPageOn had set, so the shift has to be added again; without it
    // the text would land on the wrong rows of a band.
    Port_SetOrigin(port, box.portOrigin.h + shift.h, box.portOrigin.v + shift.v);
    // The document's own footer wins, and the default one is used only when the preference is on.
    const std::string footer = !page.footer.empty() ? page.footer : showFooter ? kDefaultFooter : "";
    if (!footer.empty())
        DrawHeaderFooterLine(document, port, footer, number, box.left, box.right,
                             box.bottom + PrintLayout_Pixels(in, page.margins[2] - page.footerPosition));
    if (!page.header.empty()) {
        // The header position is measured to the top of the capitals: with a margin of 720 and a
        // position of 360 they begin 360 units above the box, and the baseline lies one cap height
        // lower.
        const int32_t baseline = box.top - PrintLayout_Pixels(in, page.margins[0] - page.headerPosition) +
                                 static_cast<int32_t>(Port_GetFontCapHeight(port));
        DrawHeaderFooterLine(document, port, page.header, number, box.left, box.right, baseline);
    }
}

// A cell's drawing drawn into its cell of a template grid: the objects centred in a cell-sized
// rectangle, reduced to fit and never enlarged beyond the print scale.
OSErr DrawInCell(SVDrawing& drawing, VwPort* port, int32_t index, const Document::TemplateGrid& grid) {
    const double lineWidth = drawing.Setting(SVSettingId::LineWidth).doubleValue;
    DRect b = drawing.ObjectsBounds();
    // Two line widths are added on each side so that strokes along the edge of the bounds are not
    // cut off.
    b = DRect{b.top - 2 * lineWidth, b.left - 2 * lineWidth, b.bottom + 2 * lineWidth, b.right + 2 * lineWidth};
    // At least 2, so that the divisions by cellW - 1 and cellH - 1 below never divide by zero.
    const int32_t cellW = std::max<int32_t>(grid.cellWidth, 2), cellH = std::max<int32_t>(grid.cellHeight, 2);
    ViewScaleScope scale(&drawing);
    // The scale is in units per pixel, so the largest value gives the smallest drawing. Bounds
    // 5000 wide in a cell of 101 pixels ask for 5000 / 100 + 1 = 51, and a print scale of 2.4
    // gives way to it.
    const double f = std::max({(b.right - b.left) / (cellW - 1) + 1, (b.bottom - b.top) / (cellH - 1) + 1,
                               drawing.View()->scale});
    drawing.SetScale(f);
    Rect r = View_DocRectToPixels(*drawing.View(), b);
    // Half the spare pixels go to the left: a drawing spanning 60 pixels in a cell of 101 leaves
    // 40, so the rectangle starts 20 further left. It is then made cell-sized, which centres the
    // objects.
    if (const int32_t spare = cellW + r.left - r.right - 1; spare > 0) r.left -= spare / 2;
    if (const int32_t spare = cellH + r.top - r.bottom - 1; spare > 0) r.top -= spare / 2;
    r.right = r.left + cellW - 1;
    r.bottom = r.top + cellH - 1;
    const int32_t columns = std::max<int32_t>(grid.columns, 1);
    // Cells fill row by row: with 3 columns, index 5 is row 1, column 2.
    const int32_t cellTop = index / columns * cellH, cellLeft = index % columns * cellW;
    const Point origin = Port_GetOrigin(port);
    // The origin moves so that r's corner falls on the cell's corner as measured from the old
    // origin. It is put back below, since the next cell starts from it.
    Port_SetOrigin(port, origin.h + r.left - cellLeft, origin.v + r.top - cellTop);
    Port_PenNormal(port);
    port->PenSize(std::max(1, static_cast<int>(std::lround(lineWidth / f))));
    Port_ClipRect(port, r);
    const DRect clip = View_PixelRectToDoc(*drawing.View(), r);
    const OSErr status = Drawing_DrawAll(&drawing, port, nullptr, &clip, nullptr, 0);
    Port_SetOrigin(port, origin.h, origin.v);
    return status;
}

// A template document's page: the grid lines, then every cell's drawing in its cell, the cells
// reduced together so that the grid fits the page.
OSErr DrawTemplateGrid(Document& document, VwPort* port, const PagePlacementInput& in, const Rect& pageClip) {
    Document::TemplateGrid& grid = document.Template();
    // The document's own grid is resized in place below, so this copy has to be written back
    // before the function returns.
    const Document::TemplateGrid kept = grid;
    const int32_t columns = std::max<int32_t>(grid.columns, 1), rows = std::max<int32_t>(grid.rows, 1);
    const double fx = PrintLayout_Pixels(in, in.pageWidth) / double(columns * std::max<int32_t>(grid.cellWidth, 1));
    const double fy = PrintLayout_Pixels(in, in.pageHeight) / double(rows * std::max<int32_t>(grid.cellHeight, 1));
    // The smaller factor fits the grid both ways: for factors of 12 across and 9 down, cells grow
    // by 9.
    const double f = std::min(fx, fy);
    // Cutting off the fraction keeps the rounded cells from adding up to more than the page, and
    // the clamp keeps the value within 16 bits.
    grid.cellWidth = static_cast<int16_t>(std::clamp<double>(std::trunc(grid.cellWidth * f), 0, INT16_MAX));
    grid.cellHeight = static_cast<int16_t>(std::clamp<double>(std::trunc(grid.cellHeight * f), 0, INT16_MAX));
    Rect portRect;
    Port_GetPortRect(port, portRect);
    // The clip is opened to the whole port for the grid lines; each cell then sets its own, so the
    // page's clip is set again at the end.
    Port_ClipRect(port, portRect);
    const SVViewTransform& view = *document.CurrentDrawing()->View();
    const DRect area = document.DrawingArea();
    for (int32_t i = 0; i <= columns; ++i) {
        port->MoveTo(i * grid.cellWidth, View_DocToPixelY(view, area.top));
        port->Line(0, rows * grid.cellHeight);
    }
    for (int32_t j = 0; j <= rows; ++j) {
        port->MoveTo(View_DocToPixelX(view, area.left), j * grid.cellHeight);
        port->Line(columns * grid.cellWidth, 0);
    }
    OSErr status = noErr;
    int32_t index = 0;
    for (const std::unique_ptr<SVDrawing>& drawing : document.Drawings()) {
        const OSErr drawn = DrawInCell(*drawing, port, index++, grid);
        // An error the print manager already holds is left in place. The remaining cells are still
        // drawn, and the first failure is what the function returns.
        if (drawn != noErr && PrMgr_GetError() == noErr) PrMgr_SetError(drawn);
        if (status == noErr) status = drawn;
    }
    grid = kept;
    Port_ClipRect(port, pageClip);
    return status;
}

} // namespace

// The caller shares ownership, so the record stays alive even if its map entry is removed; null
// means the document has none.
std::shared_ptr<PrintRecord> Document_GetPrintRecord(const Document& document) {
    auto& records = Records();
    const auto it = records.find(document.SerialNumber());
    return it != records.end() ? it->second : nullptr;
}

void Document_SetPrintRecord(Document& document, std::shared_ptr<PrintRecord> record) {
    auto& records = Records();
    // A null record removes the entry instead of storing an empty pointer.
    if (record)
        records[document.SerialNumber()] = std::move(record);
    else
        records.erase(document.SerialNumber());
}

void Document_MakePrintRecord(Document& document) {
    std::shared_ptr<PrintRecord> record = Document_GetPrintRecord(document);
    if (!record) {
        // The map and this function share the same record, so what is filled in afterwards is seen
        // through the map too.
        record = std::make_shared<PrintRecord>();
        Document_SetPrintRecord(document, record);
    }
    record->TakeDefaultPrinter();
    // 720 units are half an inch on each side. Existing margins are overwritten, even when the
    // document already had a record.
    std::fill(std::begin(document.Page().margins), std::end(document.Page().margins), 720.0);
    // Comes after the default printer is taken, because the scale is derived from the record's
    // percentage.
    Document_UpdatePageScale(document);
}

void Document_UpdatePageScale(Document& document) {
    const std::shared_ptr<PrintRecord> record = Document_GetPrintRecord(document);
    const double scale = record ? record->ScalePercent() * 0.01 : 1.0;
    // 50 percent gives 0.5; no record or a percentage of zero gives 1, so the page scale is not
    // zero.
    document.Page().printScale = scale != 0 ? scale : 1.0;
}

OSErr Document_CheckPrintManager(Document& document) {
    if (!Document_GetPrintRecord(document)) return noErr;
    const OSErr status = PrMgr_Enter();
    // Only a successful PrMgr_Enter is paired with a PrMgr_Leave; the pair merely finds out
    // whether the print manager can be entered.
    if (status == noErr) PrMgr_Leave();
    return status;
}

bool Document_PrinterPage(const Document& document, PageExtentInput& in) {
    const std::shared_ptr<PrintRecord> record = Document_GetPrintRecord(document);
    // A resolution under 2 counts as having no usable printer page. The input is left untouched
    // then, so the caller's defaults hold.
    if (!record || record->Values().horizontalResolution < 2 || record->Values().verticalResolution < 2)
        return false;
    const Rect page = record->PageRect();
    in.havePrintRecord = true;
    in.pageHeightPixels = page.bottom - page.top;
    in.pageWidthPixels = page.right - page.left;
    in.resolutionV = record->Values().verticalResolution;
    in.resolutionH = record->Values().horizontalResolution;
    return true;
}

namespace {

// One page drawn on the port, whose origin is the page's shifted by the shift (a band of the page
// drawn into a bitmap has its top row's offset there).
OSErr DrawPageOn(Document& document, VwPort* port, const PrintRecord& record, int32_t column, int32_t row,
                 Point shift) {
    SVDrawing* drawing = document.CurrentDrawing();
    const PagePlacementInput in = LayoutOf(document, record);
    ViewScaleScope scale(drawing);
    PageStateScope kept(document, *drawing, port);
    // From here one pixel of the view is one pixel of the page. The objects are recomputed next
    // because cached geometry, such as bonds clipped at label masks, depends on the scale.
    drawing->SetScale(in.unitsPerPixel);
    Drawing_AllObjects(drawing, false)->RecomputeMembers();
    TakeWindowPalette(document, port);

    const PagePlacement placed = PrintLayout_PlacePage(in, column, row);
    SVViewTransform& view = *drawing->View();
    Port_SetOrigin(port, placed.portOrigin.h + shift.h, placed.portOrigin.v + shift.v);
    view.originX = placed.viewOriginX;
    view.originY = placed.viewOriginY;
    Port_PenNormal(port);
    port->PenSize(std::max(1, PrintLayout_Pixels(in, drawing->Setting(SVSettingId::LineWidth).doubleValue)));
    Port_ClipRect(port, placed.clip);
    // The conversion uses the view origin set just above, so it cannot move ahead of it.
    const DRect area = View_PixelRectToDoc(view, placed.clip);
    document.SetDrawingArea(area);
    OSErr status = Document_IsTemplate(&document) ? DrawTemplateGrid(document, port, in, placed.clip)
                                                  : Drawing_DrawAll(drawing, port, nullptr, &area, nullptr, 0);
    if (status != noErr && PrMgr_GetError() == noErr) PrMgr_SetError(status);
    // Marks and header or footer text can lie outside the page's drawing clip, so it is lifted
    // first. The marks go before the text because the text moves the port origin.
    Port_ClearClip(port);
    if (status == noErr) {
        DrawMarks(document, *drawing, port, in, column, row);
        DrawHeaderFooter(document, port, in, placed, column, row, shift);
    }
    return status;
}

constexpr int64_t kBandBudget = 0x200000; // bytes of pixels a band of a printed page holds

// A page for a printer that takes pixels: drawn smoothly into 32-bit bands of the page (the
// record's pixels, white paper) one after another, each copied onto the page where it belongs.
OSErr DrawPageInBands(Document& document, TPPrPortRec* port, int32_t column, int32_t row) {
    const PrintSetupValues& values = port->record->Values();
    const int32_t width = std::max(values.horizontalSize, 1), height = std::max(values.verticalSize, 1);
    // A page 4800 pixels wide takes 19200 bytes a row, which gives bands of 109 rows. The product
    // is made in 64 bits, and even a very wide page gets one row a band.
    const int32_t bandHeight = static_cast<int32_t>(std::clamp<int64_t>(kBandBudget / (4 * int64_t(width)), 1, height));
    OSErr status = noErr;
    for (int32_t top = 0; top < height && status == noErr; top += bandHeight) {
        // The last band takes what is left: for 6600 rows in bands of 109, the 61st has 60.
        const int32_t rows = std::min(bandHeight, height - top);
        VwPort* band = BitMap_NewImagePort(port, Rect{0, 0, rows, width}, true);
        if (!band) return memFullErr;
        // The whole page is drawn again for each band, moved by the band's top row so that the
        // wanted rows fall into the bitmap.
        status = DrawPageOn(document, band, *port->record, column, row, Point{top, 0});
        std::vector<uint32_t> pixels;
        int32_t w = 0, h = 0;
        if (status == noErr) status = BitMap_ReadColours(band, pixels, w, h);
        // The pixels have been copied out by now, and disposing before the status check frees the
        // bitmap on failure too.
        BitMap_DisposePort(band);
        if (status != noErr) break;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = w;
        // A negative height marks the rows as running from the top down.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        PortOriginScope origin(port);
        // With origin and clip reset, row top of the port is row top of the page.
        Port_SetOrigin(port, 0, 0);
        Port_ClearClip(port);
        if (StretchDIBits(port->dc, 0, top, w, rows, 0, 0, w, rows, pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY) <= 0)
            status = OSErr_FromFailedCall(1182);
    }
    if (status != noErr && PrMgr_GetError() == noErr) PrMgr_SetError(status);
    return status;
}

} // namespace

// While another document window is in front of the one being printed, the progress window is
// to appear centred under that window's bottom edge rather than over it.
static void Document_AnchorProgressBelowFront(const Document& document) {
    HWND progress = Progress_Window();
    VwPort* front = Wind_Front();
    if (!progress || !front || !front->window || front->window == progress) return;
    if (document.Port() && front->window == document.Port()->window) return;
    RECT below{}, own{};
    GetWindowRect(front->window, &below);
    GetWindowRect(progress, &own);
    // Centres the progress window under the front one: for a front window from 100 to 900 and a
    // progress window 300 wide, left is 500 - 150 = 350.
    const LONG left = (below.left + below.right) / 2 - (own.right - own.left) / 2;
    Progress_SetPlacement(Point{static_cast<int16_t>(below.bottom), static_cast<int16_t>(left)});
}

OSErr Document_DrawPage(Document& document, TPPrPortRec* port, int32_t column, int32_t row) {
    SVDrawing* drawing = document.CurrentDrawing();
    if (!drawing || !port || !port->record) return paramErr;
    // The choice is made from the port's device context; a port without one is drawn on directly.
    if (port->dc && PrMgr_TakesPixels(port->dc)) return DrawPageInBands(document, port, column, row);
    return DrawPageOn(document, port, *port->record, column, row, Point{});
}

OSErr Document_Print(Document& document) {
    // Selection and text editing are ended first, and the window is then updated, before any page
    // is drawn.
    document.UnselectAllQuietly();
    if (auto end = Tool_Services().endTextEditing) end(&document);
    if (document.Port() && document.Port()->window) Document_Update(document, document.Port());
    // Holding the record here keeps it alive for the whole job, whatever later look-ups do to the
    // map.
    const std::shared_ptr<PrintRecord> record = Document_GetPrintRecord(document);
    if (!record) return paramErr;
    if (const OSErr entered = PrMgr_Enter()) return entered;
    // An error left from an earlier job would otherwise be read as a failure of PrMgr_OpenDoc
    // below.
    PrMgr_ClearError();
    PrMgr_Leave();
    TPPrPortRec* port = PrMgr_OpenDoc(*record, document.Port());
    OSErr status = PrMgr_GetError();
    if (status != noErr || !port) return status != noErr ? status : paramErr;
    const Document::PageLayout& page = document.Page();
    const PrintSetupValues& values = record->Values();
    const std::vector<PrintedPage> pages =
        PrintLayout_PageSequence(Clamped(page.widthPages), Clamped(page.heightPages), values.firstPage,
                                 values.lastPage, values.copies, values.collate);
    std::string text;
    Progress_Begin(Rsrc_GetString(text, kMsgPrinting), static_cast<int32_t>(pages.size()), 1);
    for (const PrintedPage& sheet : pages) {
        if (status != noErr) break;
        // A status other than noErr ends the job before the next page is opened, so no page is
        // left open.
        status = Progress_Step(1);
        if (status != noErr) break;
        PrMgr_OpenPage(port, nullptr);
        status = PrMgr_GetError();
        if (status != noErr) break;
        Document_AnchorProgressBelowFront(document);
        status = Document_DrawPage(document, port, sheet.column, sheet.row);
        // The page is closed even when drawing failed, and the drawing error is kept over a later
        // one from the print manager.
        PrMgr_ClosePage(port);
        if (status == noErr) status = PrMgr_GetError();
    }
    PrMgr_CloseDoc(port);
    if (status == noErr) status = PrMgr_GetError();
    Progress_End(noErr);
    return status;
}

int16_t Document_PrintedPageCount(const Document& document) {
    const Document::PageLayout& page = document.Page();
    // 3 pages across and 2 down give 6. The product is capped before it is narrowed, so a large
    // layout cannot turn negative.
    return static_cast<int16_t>(std::min<int32_t>(Clamped(page.widthPages) * Clamped(page.heightPages), INT16_MAX));
}
