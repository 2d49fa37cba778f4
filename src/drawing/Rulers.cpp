// Rulers, ruler marks, cross-hair, slide guides and the hit tests of the window margins.
#include "drawing/Rulers.h"

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "drawing/portable/WindowGeometry.h"
#include "framework/Control.h"
#include "framework/FontManager.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "framework/ToolboxShims.h"
#include "app/AppPreferences.h"

#include <algorithm>
#include <string>

namespace {

// Paints the margins of a document window and tells which part of them a click falls on. The ruler
// marks are drawn by inverting pixels, so a mark is removed by inverting the same pixels again,
// and the positions kept in the window fields have to match what is on the screen. DrawRuler
// therefore takes its pointer mark out through Document_TrackCrossHair before it paints the ruler
// and has the marks tracked again afterwards. The cross-hair and the slide guides keep no such
// state: they are plain fills computed afresh from the view scale and the page on each call.
constexpr int32_t kRulerThickness = 15;
constexpr int32_t kMarkLength = 14;
constexpr int32_t kMajorTick = 6;
constexpr int32_t kMinorTick = 2;
constexpr double kCrossHairInches = 23040.0;
constexpr double kCrossHairCentimetres = 9071.0;
constexpr double kSlideLong = 15120.0;
constexpr double kSlideShort = 10080.0;
// Upper bound on the grid loop of the cross-hair, whatever the size of the area.
constexpr int32_t kMaxGridSteps = 4096;

// Arguments run top, left, bottom, right, while RECT wants left, top, right, bottom. The bottom
// and right edges are exclusive, so a one-pixel line is passed as x to x + 1. Empty or reversed
// rectangles paint nothing.
void Fill(HDC dc, int32_t top, int32_t left, int32_t bottom, int32_t right, COLORREF color) {
    if (right <= left || bottom <= top) return;
    HBRUSH brush = CreateSolidBrush(color);
    if (!brush) return;
    RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// Two calls with the same rectangle leave the pixels as they were, which is how the marks are
// erased without repainting the ruler.
void Invert(HDC dc, int32_t top, int32_t left, int32_t bottom, int32_t right) {
    PatBlt(dc, left, top, right - left, bottom - top, DSTINVERT);
}

// The port state a margin drawing changes, put back when it ends.
class MarginScope {
public:
    explicit MarginScope(VwPort* port) : port_(port), dc_(port), clip_(port), origin_(Port_GetOrigin(port)) {
        Port_GetPenState(port, pen_);
    }
    // The body runs before the members are destroyed, so clip, origin and pen go back while the
    // port's DC is still held.
    ~MarginScope() {
        clip_.Restore();
        Port_SetOrigin(port_, origin_.h, origin_.v);
        Port_SetPenState(port_, pen_);
    }
    HDC Get() const { return dc_.Get(); }

private:
    VwPort* port_;
    VwPortDC dc_;
    VwSavedClip clip_;
    Point origin_;
    VwPenState pen_;
};

// The smaller size is for points and for views enlarged to at least twice the screen scale. With a
// screen scale of 1.0, inches at view scale 1.5 get 0.6, at 2.0 they get 0.45.
double RulerFontSize(int32_t units, double viewScale) {
    const double screen = Drawing_ScreenScale();
    const bool small = units == kUnitsPoints || viewScale >= 2 * screen;
    return (small ? 0.45 : 0.6) * screen;
}

// Sets the text flush right: a label 18 pixels wide with right = 200 starts at 182. The width is
// measured in the DC, so the font must be set on the port first.
void DrawLabel(VwPort* port, HDC dc, int32_t right, int32_t baseline, int32_t value) {
    const std::string text = std::to_string(value);
    const int32_t width = Font_TextWidth(dc, text.c_str(), static_cast<int32_t>(text.size()));
    port->MoveTo(right - width, baseline);
    port->DrawString(text.c_str(), static_cast<int32_t>(text.size()));
}

void DrawRuler(Document& document, bool horizontal) {
    DocWindowFields* fields = Document_WindowFields(&document);
    VwPort* port = document.Port();
    SVDrawing* drawing = document.CurrentDrawing();
    if (!fields->rulers || !port || !port->window || !drawing) return;
    MarginScope scope(port);
    HDC dc = scope.Get();
    if (!dc) return;
    Port_PenNormal(port);
    const Point origin = DocWindow_GetScrollOrigin(drawing);
    Port_SetOrigin(port, origin.h, origin.v);
    Port_ClearClip(port);
    Port_SetForeColor(port, kColorRefBlack);
    Port_SetBackColor(port, kColorRefWhite);
    const int32_t markH = fields->rulerMarkH, markV = fields->rulerMarkV;
    // Passes -1 for the ruler about to be repainted and the present position for the other, so
    // only this ruler's mark is inverted away.
    Document_TrackCrossHair(document, horizontal ? -1 : markH, horizontal ? markV : -1);
    fields->selectionMarks[horizontal ? 0 : 2] = fields->selectionMarks[horizontal ? 1 : 3] = -1;

    Rect pr;
    Port_GetPortRect(port, pr);
    const int32_t pane = document.Template().paneHeight;
    Rect r;
    if (horizontal) {
        r.top = pr.top + pane;
        r.left = pr.left + kRulerBand;
        r.bottom = r.top + kRulerThickness;
        // The ruler stops short of the vertical scroll bar when that bar is shown; the left ruler
        // does the same below for the horizontal one.
        r.right = pr.right - (DocWindow_BarShown(fields->vScroll) ? kScrollBarBand : 0);
        // The corner where the two rulers meet belongs to neither tick range, so the horizontal
        // ruler clears it.
        Fill(dc, r.top, pr.left, r.top + kRulerThickness, pr.left + kRulerBand, port->backColor);
        Fill(dc, r.top, r.left, r.bottom, r.right, port->backColor);
        // The border lines lie just outside r, so the clip to r further down keeps ticks and
        // labels off them.
        Fill(dc, r.bottom, r.left, r.bottom + 1, r.right + 1, port->foreColor);
        Fill(dc, r.top, r.left - 1, r.bottom + 1, r.left, port->foreColor);
    } else {
        r.top = pr.top + pane + kRulerBand;
        r.left = pr.left;
        r.bottom = pr.bottom - (DocWindow_BarShown(fields->hScroll) ? kScrollBarBand : 0);
        r.right = pr.left + kRulerThickness;
        Fill(dc, r.top, r.left, r.bottom, r.right, port->backColor);
        Fill(dc, r.top, r.right, r.bottom + 1, r.right + 1, port->foreColor);
        Fill(dc, r.top - 1, r.left, r.top, r.right + 1, port->foreColor);
    }
    Port_ClipRect(port, r);

    const int32_t units = Rulers_Units();
    const RulerScale scale = WindowGeometry_RulerScale(units, drawing->View()->scale, document.Page().printScale);
    Port_SetFont(port, kFontInterface, RulerFontSize(units, drawing->View()->scale), 0);
    // From here on both rulers share one loop: a tick position is a column for the top ruler and a
    // row for the left one.
    const int32_t low = horizontal ? r.left : r.top, high = horizontal ? r.right : r.bottom;
    for (const RulerTick& tick : WindowGeometry_RulerTicks(scale, low, high)) {
        // Ticks grow inwards from the border next to the drawing: a major tick covers the last 6
        // pixels of the 15, a minor one the last 2.
        const int32_t length = tick.major ? kMajorTick : kMinorTick;
        const int32_t x = tick.position;
        if (horizontal)
            Fill(dc, r.bottom - length, x, r.bottom, x + 1, port->foreColor);
        else
            Fill(dc, x, r.right - length, x + 1, r.right, port->foreColor);
        if (!tick.labelled) continue;
        // In the top ruler a label ends two pixels left of its tick. In the left ruler it ends
        // clear of the major ticks, with its baseline two pixels above the tick's row.
        if (horizontal)
            DrawLabel(port, dc, x - 2, r.bottom - 2, tick.label);
        else
            DrawLabel(port, dc, r.right - kMajorTick - 1, x - 2, tick.label);
    }
    Port_ClearClip(port);
    fields->rulerMarkH = fields->rulerMarkV = -1;
    Document_TrackCrossHair(document, markH, markV);
}

} // namespace

// The range test relies on the unit constants lying without gaps between kUnitsInches and
// kUnitsPicas.
int32_t Rulers_Units() {
    const int32_t units = Prefs_App().units;
    return units >= kUnitsInches && units <= kUnitsPicas ? units : kUnitsInches;
}

void Document_DrawHorizontalRuler(Document& document) {
    DrawRuler(document, true);
}

void Document_DrawVerticalRuler(Document& document) {
    DrawRuler(document, false);
}

// Handles each ruler separately and touches only a mark that moved: going from column 120 to 125
// inverts 120 to erase it, inverts 125 to draw it, then stores 125. Calling again with the same
// position draws nothing.
void Document_TrackCrossHair(Document& document, int32_t h, int32_t v) {
    VwPort* port = document.Port();
    DocWindowFields* fields = Document_WindowFields(&document);
    if (!port || !port->window) return;
    VwPortDC scope(port);
    HDC dc = scope.Get();
    if (!dc) return;
    VwSavedClip clip(port);
    Port_ClearClip(port);
    const Rect area = DocWindow_GetDrawingRect(document);
    if (h < area.left || h >= area.right) h = -1;
    if (v < area.top || v >= area.bottom) v = -1;
    Rect pr;
    Port_GetPortRect(port, pr);
    // One pixel in from the ruler's edge; with 14 pixels of length the mark ends on the ruler's
    // last row and leaves the border line alone.
    const int32_t top = pr.top + document.Template().paneHeight + 1;
    if (h != fields->rulerMarkH) {
        // Position 0 counts as no mark, like -1. Drawing and erasing use the same test, so the two
        // stay paired.
        if (fields->rulerMarkH > 0) Invert(dc, top, fields->rulerMarkH, top + kMarkLength, fields->rulerMarkH + 1);
        if (h > 0) Invert(dc, top, h, top + kMarkLength, h + 1);
        fields->rulerMarkH = h;
    }
    const int32_t left = pr.left + 1;
    if (v != fields->rulerMarkV) {
        if (fields->rulerMarkV > 0) Invert(dc, fields->rulerMarkV, left, fields->rulerMarkV + 1, left + kMarkLength);
        if (v > 0) Invert(dc, v, left, v + 1, left + kMarkLength);
        fields->rulerMarkV = v;
    }
    clip.Restore();
}

// Works like Document_TrackCrossHair with four stored positions. Marks that share a strip may
// cross or coincide: inversions cancel in any order, so two marks at one position show nothing
// until one of them moves.
void Document_TrackSelectionMarks(Document& document, const Rect& r) {
    VwPort* port = document.Port();
    DocWindowFields* fields = Document_WindowFields(&document);
    if (!port || !port->window || !fields) return;
    VwPortDC scope(port);
    HDC dc = scope.Get();
    if (!dc) return;
    VwSavedClip clip(port);
    Port_ClearClip(port);
    const Rect area = DocWindow_GetDrawingRect(document);
    Rect pr;
    Port_GetPortRect(port, pr);
    const int32_t rulerTop = pr.top + document.Template().paneHeight + 1;
    const int32_t rulerLeft = pr.left + 1;
    // Top and bottom are rows in the left ruler, left and right columns in the top ruler.
    const int32_t wanted[4] = {r.top >= area.top && r.top < area.bottom ? r.top : -1,
                               r.left >= area.left && r.left < area.right ? r.left : -1,
                               r.bottom >= area.top && r.bottom < area.bottom ? r.bottom : -1,
                               r.right >= area.left && r.right < area.right ? r.right : -1};
    for (int i = 0; i < 4; ++i) {
        int32_t& mark = fields->selectionMarks[i];
        if (wanted[i] == mark) continue;
        const bool row = i % 2 == 0;
        // The list copies the stored position before it is overwritten: the first pass erases the
        // old mark, the second draws the new one.
        for (const int32_t at : {mark, wanted[i]}) {
            if (at <= 0) continue;
            if (row)
                Invert(dc, at, rulerLeft, at + 1, rulerLeft + kMarkLength);
            else
                Invert(dc, rulerTop, at, rulerTop + kMarkLength, at + 1);
        }
        mark = wanted[i];
    }
    clip.Restore();
}

bool Document_DrawCrossHair(Document& document, VwPort* port) {
    const DocWindowFields* fields = Document_WindowFields(&document);
    SVDrawing* drawing = document.CurrentDrawing();
    if (!fields->crossHair || !port || !drawing) return false;
    VwPortDC scope(port);
    HDC dc = scope.Get();
    if (!dc) return false;
    const bool centimetres = Rulers_Units() == kUnitsCentimetres;
    int32_t length = View_RoundToPixels(centimetres ? kCrossHairCentimetres : kCrossHairInches, drawing->View()->scale);
    // A print scale of 0 is left out because it cannot be divided by.
    if (document.Page().printScale != 0) length = static_cast<int32_t>(length / document.Page().printScale);
    const int32_t divisions = centimetres ? 2 : 4;
    const int32_t step = length / divisions;
    Rect area;
    // In the document's own window the rulers and bars must stay uncovered; another port is used
    // to its full extent.
    if (port == document.Port())
        area = Document_DrawingAreaRect(document);
    else
        Port_GetPortRect(port, area);
    const int32_t h = fields->crossHairCentre.h, v = fields->crossHairCentre.v;
    const COLORREF axis = port->foreColor, grid = RGB(0xC0, 0xC0, 0xC0);
    // The axes take the port's current foreground colour, so the caller decides it.
    Fill(dc, v, area.left, v + 1, area.right, axis);
    Fill(dc, area.top, h, area.bottom, h + 1, axis);
    auto inColumns = [&](int32_t x) { return x >= area.left && x < area.right; };
    auto inRows = [&](int32_t y) { return y >= area.top && y < area.bottom; };
    // Counts down through the divisions to choose the line style. With 4 it runs 4, 3, 2, 1 and
    // with 2 it runs 2, 1, so in both cases every even k gives a full line and every odd k a
    // two-pixel tick beside the axis.
    int32_t countdown = divisions;
    // Without a step the grid would never leave the area.
    for (int32_t k = 1; step > 0 && k <= kMaxGridSteps; ++k) {
        if (countdown == 0) countdown = divisions;
        // Multiplying before dividing keeps rounding from adding up: a step of 100 gives offsets
        // 6, 12, 18, 25, where adding a rounded 6 each time would reach 24.
        const int32_t w = (k * step) / 16;
        const bool full = countdown == 1 || countdown == 3;
        bool any = false;
        for (int32_t x : {h - w, h + w}) {
            if (!inColumns(x)) continue;
            any = true;
            if (full)
                Fill(dc, area.top, x, area.bottom, x + 1, grid);
            else
                Fill(dc, v + 1, x, v + 3, x + 1, grid);
        }
        for (int32_t y : {v - w, v + w}) {
            if (!inRows(y)) continue;
            any = true;
            if (full)
                Fill(dc, y, area.left, y + 1, area.right, grid);
            else
                Fill(dc, y, h + 1, y + 1, h + 3, grid);
        }
        // The grid ends at the first offset whose four positions all miss the area.
        if (!any) break;
        --countdown;
    }
    return true;
}

bool Document_DrawSlideGuides(Document& document, VwPort* port) {
    SVDrawing* drawing = document.CurrentDrawing();
    if (!Prefs_App().slideGuides || !port || !drawing) return false;
    VwPortDC scope(port);
    HDC dc = scope.Get();
    if (!dc) return false;
    Rect area;
    if (port == document.Port())
        area = Document_DrawingAreaRect(document);
    else
        Port_GetPortRect(port, area);
    const Document::PageLayout& page = document.Page();
    // The trip to pixels and back gives the drawing area as it falls on whole pixels. Adding the
    // margins, stored as top, left, bottom, right, then widens it to the page.
    DRect p = Document_PixelRectToDoc(document, Document_DocRectToPixels(document, document.DrawingArea()));
    p.top -= page.margins[0];
    p.left -= page.margins[1];
    p.bottom += page.margins[2];
    p.right += page.margins[3];
    // The slide follows the page's orientation, and a square page counts as portrait.
    const bool portrait = (p.bottom - p.top) >= (p.right - p.left);
    const double sh = portrait ? kSlideLong : kSlideShort, sw = portrait ? kSlideShort : kSlideLong;
    // Centres the slide: a page 16000 high and 12000 wide gives dv = 440 and dh = 960. For a page
    // smaller than the slide these turn negative and the outline lies beyond the page.
    const double dv = ((p.bottom - p.top) - sh) / 2, dh = ((p.right - p.left) - sw) / 2;
    const DRect slide{p.top + dv, p.left + dh, p.bottom - dv, p.right - dh};
    const Rect s = Document_DocRectToPixels(document, slide);
    const COLORREF gray = RGB(0x80, 0x80, 0x80);
    // Each guide runs across the whole area, not just along the slide's side, and is left out when
    // that side does not lie inside the area's corresponding edge.
    if (area.top < s.top) Fill(dc, s.top, area.left, s.top + 1, area.right, gray);
    if (s.bottom < area.bottom) Fill(dc, s.bottom, area.left, s.bottom + 1, area.right, gray);
    if (area.left < s.left) Fill(dc, area.top, s.left, area.bottom, s.left + 1, gray);
    if (s.right < area.right) Fill(dc, area.top, s.right, area.bottom, s.right + 1, gray);
    return true;
}

int16_t Document_FindMarginControl(Document& document, ShortPoint where, VwControl*& out) {
    out = nullptr;
    VwPort* port = document.Port();
    if (!port) return 0;
    Point local;
    Port_GlobalToLocal(port, local, where);
    // The bars' bounds do not scroll with the drawing, so the port's origin is taken off before
    // comparing.
    local.h -= port->origin.h;
    local.v -= port->origin.v;
    const DocWindowFields* fields = Document_WindowFields(&document);
    for (VwControl* bar : {fields->hScroll, fields->vScroll, fields->paneScroll}) {
        if (!DocWindow_BarShown(bar)) continue;
        const Rect b = bar->GetBounds();
        if (local.h < b.left || local.h >= b.right || local.v < b.top || local.v >= b.bottom) continue;
        out = bar;
        // A bar with hilite 255 is not asked for a part; 254 is returned in its place. The bar is
        // in out in both cases.
        return bar->GetHilite() == 255 ? 254 : bar->TestControl(local);
    }
    return 0;
}

// With neither scroll bar shown it returns false before touching the port. Otherwise it leaves the
// port set up for drawing, with the current drawing's scroll origin and the clip of the drawing
// area, whatever was set before the call.
bool Document_ClickInMargin(Document* document, ShortPoint where) {
    if (!document || !document->Port()) return false;
    const DocWindowFields* fields = Document_WindowFields(document);
    if (!DocWindow_BarShown(fields->hScroll) && !DocWindow_BarShown(fields->vScroll)) return false;
    VwPort* port = document->Port();
    // The pane and band sizes are measured from the window's corner, so the click has to be
    // converted with the origin at zero.
    Port_SetOrigin(port, 0, 0);
    Port_ClearClip(port);
    Point local;
    Port_GlobalToLocal(port, local, where);
    const int32_t pane = document->Template().paneHeight;
    bool consumed = false;
    if (pane > 0 && local.v < pane) {
        consumed = true; // the template pane takes its own clicks
    } else if (fields->rulers && (local.v < pane + kRulerBand || local.h < kRulerBand)) {
        Sound_SysBeep(5);
        consumed = true;
    }
    if (SVDrawing* drawing = document->CurrentDrawing()) {
        const Point origin = DocWindow_GetScrollOrigin(drawing);
        Port_SetOrigin(port, origin.h, origin.v);
    }
    document->ClipToDrawingArea();
    return consumed;
}
