// Headers, footers, page lines and warning marks over the objects of a document window.
#include "drawing/PageDecorations.h"

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/ErrorHighlighter.h"
#include "drawing/ViewTransform.h"
#include "drawing/SelectionFrame.h"
#include "framework/FontManager.h"
#include "framework/Port.h"
#include "app/AppPreferences.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace {

// Draws what lies over a document window's objects, in this order: headers and footers, dotted
// page lines, marks for check entries and, on request, the selection frame.
// Document_DrawPageDecorations drives the sequence, using the document's current drawing for its
// view, and draws nothing without that drawing or a port. Header and footer text is expanded from
// the document's date, time, title and page text, then set in left, centre and right parts. Date
// and time are formatted for the user's locale in local time, and a failed conversion gives an
// empty string.
std::string LocalText(uint64_t fileTime, bool date) {
    FILETIME utc{static_cast<DWORD>(fileTime & 0xFFFFFFFFu), static_cast<DWORD>(fileTime >> 32)};
    FILETIME local{};
    SYSTEMTIME st{};
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st)) return "";
    char text[128] = {};
    const int n = date ? GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, text, sizeof text)
                       : GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &st, nullptr, text, sizeof text);
    return n > 0 ? std::string(text) : std::string();
}

// The value of which places the text: 1 centres it, 2 aligns it right, anything else starts it at
// the left. From 0 to 600, a text 100 wide starts at 250 when centred and at 500 when
// right-aligned. The width is measured in the device context, so the port's font must be set
// before this call.
void DrawPart(VwPort* port, HDC dc, const std::string& text, int32_t left, int32_t right, int32_t baseline,
              int which) {
    if (text.empty()) return;
    const int32_t width = Font_TextWidth(dc, text.c_str(), static_cast<int32_t>(text.size()));
    int32_t h = left;
    if (which == 1) h = static_cast<int32_t>(((left + right) - width) / 2);
    if (which == 2) h = right - width;
    port->MoveTo(h, baseline);
    port->DrawString(text.c_str(), static_cast<int32_t>(text.size()));
}

void DrawParts(VwPort* port, HDC dc, const HeaderFooterParts& parts, const Rect& r, int32_t baseline) {
    DrawPart(port, dc, parts.left, r.left, r.right, baseline, 0);
    DrawPart(port, dc, parts.centre, r.left, r.right, baseline, 1);
    DrawPart(port, dc, parts.right, r.left, r.right, baseline, 2);
}

// One stale list among the spanned drawings makes the answer false for the whole document; with no
// spanned drawings it is true.
bool ChecksAreCurrent(const Document& document) {
    for (SVDrawing* drawing : document.SpannedDrawings())
        if (drawing->CheckListStale()) return false;
    return true;
}

void DrawPageLines(Document& document, VwPort* port, HDC dc) {
    SVDrawing* drawing = document.CurrentDrawing();
    const Document::PageLayout& page = document.Page();
    const DRect extent = document.DrawingArea();
    // The lower limit of 1 keeps the divisions below from dividing by zero, and the upper one
    // bounds the number of lines.
    const int32_t across = std::clamp<int32_t>(page.widthPages, 1, kMaxPagesPerAxis);
    const int32_t down = std::clamp<int32_t>(page.heightPages, 1, kMaxPagesPerAxis);
    const double w = extent.right, h = extent.bottom;
    const SVViewTransform& view = *drawing->View();
    const COLORREF gray = RGB(0x80, 0x80, 0x80);
    // Both ends are included, and a range whose end lies before its start draws nothing. Because
    // the pattern depends on x + y and not on the distance along the line, vertical and horizontal
    // lines agree on the pixel where they cross.
    auto dotted = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        // A 50 % gray pattern: every other pixel.
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x)
                if (((x + y) & 1) == 0) SetPixel(dc, x, y, gray);
    };
    // Draws only the boundaries between pages: 3 pages across a width of 900 give lines at 300 and
    // 600, none at the outer edges. A single page gives none.
    for (int32_t i = 1; i < across; ++i) {
        const int32_t x = View_DocToPixelX(view, i * w / across);
        dotted(x, View_DocToPixelY(view, extent.top), x, View_DocToPixelY(view, extent.bottom));
    }
    for (int32_t j = 1; j < down; ++j) {
        const int32_t y = View_DocToPixelY(view, j * h / down);
        dotted(View_DocToPixelX(view, extent.left), y, View_DocToPixelX(view, extent.right), y);
    }
    (void)port;
}

} // namespace

// Date and time both come from the document's modification time, not from the moment of drawing,
// so redrawing an unchanged document shows the same text.
HeaderFooterValues Document_HeaderFooterValues(const Document& document, const std::string& pageText) {
    HeaderFooterValues values;
    values.date = LocalText(document.ModificationTime(), true);
    values.time = LocalText(document.ModificationTime(), false);
    values.title = document.GetTitle();
    values.page = pageText;
    return values;
}

HeaderFooterParts Document_ExpandHeaderFooter(const Document& document, const std::string& text,
                                              const std::string& pageText) {
    return WindowGeometry_ExpandHeaderFooter(text, Document_HeaderFooterValues(document, pageText));
}

void Document_DrawHeaderFooter(Document& document, VwPort* port, int32_t pageNumber, const DRect& page) {
    SVDrawing* drawing = document.CurrentDrawing();
    if (!drawing || !port) return;
    const Rect r = View_DocRectToPixels(*drawing->View(), page);
    VwPortDC scope(port);
    HDC dc = scope.Get();
    if (!dc) return;
    port->SetForeIndex(3);
    const int16_t font = static_cast<int16_t>(document.Setting(kSettingCaptionFont).intValue);
    const double size = View_DocToPixelY(*drawing->View(), document.Setting(kSettingCaptionSize).doubleValue);
    const uint8_t face = static_cast<uint8_t>(document.Setting(kSettingCaptionFace).intValue);
    // Must precede the DrawParts calls, which measure and draw with the font set here.
    VwFontRecord* record = Port_SetFont(port, font, size, face);
    const Document::PageLayout& layout = document.Page();
    HeaderFooterParts header, footer;
    if (!layout.header.empty()) header = Document_ExpandHeaderFooter(document, layout.header, std::to_string(pageNumber));
    // The document's own footer takes precedence; the default one appears only when that is empty
    // and the preference is on. Otherwise the parts stay empty, and DrawPart skips empty text.
    if (!layout.footer.empty())
        footer = Document_ExpandHeaderFooter(document, layout.footer, std::to_string(pageNumber));
    else if (Prefs_App().showFooter)
        footer = Document_ExpandHeaderFooter(document, kDefaultFooter, "0");
    // Without a font record the three metrics are 0, and the baselines fall exactly on the top and
    // bottom edges of the page.
    const double ascent = record ? Font_GetAscent(record) : 0, descent = record ? Font_GetDescent(record) : 0;
    const double leading = record ? Font_GetLeading(record) : 0;
    // The baselines keep the text inside the page. With top 0, bottom 800, ascent 12, descent 3
    // and leading 2, the header's baseline is 14 and the footer's 795.
    DrawParts(port, dc, header, r, static_cast<int32_t>(leading + ascent + r.top));
    DrawParts(port, dc, footer, r, static_cast<int32_t>(r.bottom - (descent + leading)));
}

void Document_DrawPageDecorations(Document& document, VwPort* port, bool withSelectionFrame) {
    SVDrawing* drawing = document.CurrentDrawing();
    if (!drawing || !port) return;
    const Document::PageLayout& page = document.Page();
    const DRect extent = document.DrawingArea();
    VwPortDC scope(port);
    // When the whole area is at most 2 pixels wide there is no room to treat pages separately, so
    // it gets one header and footer as page 1. The page lines below do not depend on this width.
    if (page.separatePages && View_RoundToPixels(extent.right - extent.left, drawing->View()->scale) > 2) {
        for (const PageCell& cell : WindowGeometry_PageCells(extent.bottom, extent.right, page.widthPages,
                                                             page.heightPages))
            Document_DrawHeaderFooter(document, port, cell.number, cell.rect);
    } else {
        Document_DrawHeaderFooter(document, port, 1, extent);
    }
    if (page.separatePages && scope.Get()) DrawPageLines(document, port, scope.Get());
    // Marks are drawn only when no changed object is pending and every spanned drawing's check
    // list is current, so they do not show results from before an edit.
    if (Prefs_App().showChemicalWarnings && drawing->ChangedObjects().empty() && ChecksAreCurrent(document)) {
        // Works on a copy of the list, so highlighting an entry cannot disturb the loop by
        // changing the original.
        const std::vector<SVCheckEntry> entries = drawing->CheckList();
        for (const SVCheckEntry& entry : entries)
            Document_HighlightCheckEntry(document, port, entry);
    }
    if (withSelectionFrame) {
        // The frame is recomputed first so that it fits the present selection, and drawn last so
        // that it lies over the other decorations.
        Drawing_RecomputeSelectionFrame(drawing);
        Drawing_DrawSelectionFrame(drawing, port);
    }
}
