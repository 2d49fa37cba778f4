/*
 * Draws a port's shapes, text and patterns on its device context, and marks, scrolls and measures
 * window areas. Rounded rectangles, ovals, arcs, polygons and text are offered to the PortCairo
 * call first and reach the GDI call only when it answers false; rectangles and regions go straight
 * to GDI. Pens and brushes needed for one call live in a CallTools, so the context gets its own
 * back on every way out. A failed GDI call is noted under a number that tells the place, and
 * nothing is reported to the caller. The standard patterns are shared, and Toolbox_Init makes them
 * before they can be matched to stock brushes.
 */
#include "framework/PortDraw.h"

#include "framework/AppFrame.h"
#include "framework/PortCairo.h"
#include "framework/ToolboxShims.h"
#include "framework/portable/ExitProcs.h"
#include "framework/portable/TransferModes.h"

#include <algorithm>
#include <cstring>

namespace {

// Pen and brush selected for one call; the previous ones are selected back and whatever was
// made for the call is deleted at the end of the scope.
class CallTools {
public:
    explicit CallTools(HDC dc) : dc_(dc) {}
    // The originals go back first because GDI does not delete a pen or brush properly while it is
    // still selected in a context.
    ~CallTools() {
        if (oldPen_) SelectObject(dc_, oldPen_);
        if (oldBrush_) SelectObject(dc_, oldBrush_);
        for (HGDIOBJ made : {madePen_, madeBrush_})
            if (made && !Gdi_IsStockObject(made)) DeleteObject(made);
    }
    // A copy would restore and delete the same objects a second time.
    CallTools(const CallTools&) = delete;
    CallTools& operator=(const CallTools&) = delete;

    // Hands the pen over: from here on this object deletes it unless it is a stock one, even when
    // selecting it fails.
    bool Pen(HPEN pen) { return Select(pen, oldPen_, madePen_); }
    bool Brush(HBRUSH brush) { return Select(brush, oldBrush_, madeBrush_); }
    bool NullPen() { return Pen(static_cast<HPEN>(GetStockObject(NULL_PEN))); }
    bool NullBrush() { return Brush(static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))); }

private:
    // Selects an object, keeping the context's original one and deleting one made earlier here.
    bool Select(HGDIOBJ object, HGDIOBJ& original, HGDIOBJ& made) {
        if (!object) return false;
        HGDIOBJ old = SelectObject(dc_, object);
        // A refused object is deleted here since it was never recorded as made, and the destructor
        // would not know of it.
        if (!old || old == HGDI_ERROR) {
            if (!Gdi_IsStockObject(object)) DeleteObject(object);
            return false;
        }
        // Only the first selection meets the context's own object; a later one meets an object
        // made here, which must not be taken for the original.
        if (!original) original = old;
        // Runs after the new object is selected, so the earlier one is free to go. Selecting the
        // same object twice must not delete it, hence the comparison.
        if (made && made != object && !Gdi_IsStockObject(made)) DeleteObject(made);
        made = object;
        return true;
    }

    HDC dc_;
    HGDIOBJ oldPen_ = nullptr, oldBrush_ = nullptr;
    HGDIOBJ madePen_ = nullptr, madeBrush_ = nullptr;
};

// A null slot means the pattern is not made yet or is already disposed of.
struct StandardPatterns {
    VwPattern gray = nullptr, lightGray = nullptr, darkGray = nullptr;
};

StandardPatterns& Standard() {
    static StandardPatterns patterns;
    return patterns;
}

// A null pattern counts as solid, so a pattern whose creation failed fills with the plain colour
// instead of failing.
bool IsSolid(VwPattern pattern) {
    return !pattern || pattern == Pattern_Solid();
}

// The result belongs to the caller and may be a stock brush, so test with Gdi_IsStockObject before
// deleting it. Stock grays are black on white and serve only a black foreground. For other colours
// the one-bit pattern becomes a brush that takes the context's text and background colours when it
// paints.
HBRUSH PatternBrush(const VwPort* port, VwPattern pattern) {
    if (IsSolid(pattern)) return Brush_NewSolid(port->foreColor);
    if (port->foreColor == kColorRefBlack)
        if (HBRUSH stock = Pattern_StockBrush(pattern)) return stock;
    return CreatePatternBrush(pattern);
}

HDC HeldDC(VwPort* port) {
    return port ? port->dc : nullptr;
}

// Paints with the brush selected in the context, where the operation uses one. Right and bottom
// are exclusive: left 10 and right 30 give a width of 20, covering pixels 10 to 29.
bool Blit(HDC dc, const Rect& r, uint32_t rop, int16_t site) {
    if (PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, rop)) return true;
    OSErr_NoteFailedCall(site);
    return false;
}

// Returned by reference so that Polygon_SetPixelMapper can assign through it; null until then.
PolygonPixelMapper& PixelMapper() {
    static PolygonPixelMapper mapper = nullptr;
    return mapper;
}

std::vector<POINT> PolygonPixels(const VwPolygon& poly) {
    std::vector<POINT> pts;
    pts.reserve(poly.points.size());
    const PolygonPixelMapper map = PixelMapper();
    for (const DPoint& p : poly.points) {
        if (poly.drawing && map)
            pts.push_back(POINT{map(poly.drawing, p.x, false), map(poly.drawing, p.y, true)});
        else
            pts.push_back(POINT{static_cast<LONG>(p.x), static_cast<LONG>(p.y)});
    }
    return pts;
}

// Callers test this before they make a brush, because ShapePoly returns on the same test without
// taking charge of the brush it was given.
bool PolygonDrawable(VwPort* port, const VwPolygon* poly) {
    return HeldDC(port) && poly && poly->points.size() >= 2;
}

// Fills without an outline; once selected, the brush is deleted by the CallTools unless it is a
// stock one.
void ShapePoly(VwPort* port, const VwPolygon* poly, HBRUSH brush) {
    if (!PolygonDrawable(port, poly)) return;
    const std::vector<POINT> pts = PolygonPixels(*poly);
    CallTools tools(port->dc);
    if (!tools.NullPen() || !tools.Brush(brush)) return OSErr_NoteFailedCall(240);
    if (PortCairo_Polygon(port->dc, pts.data(), pts.size())) return;
    if (!Polygon(port->dc, pts.data(), static_cast<int>(pts.size()))) OSErr_NoteFailedCall(241);
}

// Runs a drawing step with the highlight settings of the pen and puts the pen state back.
template <typename Step> void WithHighlightPen(VwPort* port, ColorRef color, Step step) {
    VwPenState saved;
    Port_GetPenState(port, saved);
    port->PenSize(1);
    Port_PenPat(port, Pattern_Solid());
    Port_PenMode(port, kPenHighlight);
    Port_SetForeColor(port, color);
    step();
    Port_SetPenState(port, saved);
}

} // namespace

HBRUSH Pattern_StockBrush(VwPattern pattern) {
    // Matches by handle, not by content: a pattern made separately from the same bytes gets no
    // stock brush.
    const StandardPatterns& s = Standard();
    // Has to come before the comparisons: until the standard patterns exist their slots are null,
    // and a null pattern would match the first of them.
    if (!pattern) return nullptr;
    if (pattern == s.darkGray) return static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH));
    if (pattern == s.lightGray) return static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    if (pattern == s.gray) return static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    return nullptr;
}

void Polygon_SetPixelMapper(PolygonPixelMapper mapper) {
    PixelMapper() = mapper;
}

// --- Rectangles ------------------------------------------------------------------------------------

void Port_FrameRect(VwPort* port, const Rect& r) {
    HDC dc = HeldDC(port);
    if (!dc) return;
    CallTools tools(dc);
    // The empty brush keeps the inside untouched; the outline comes from the pen already in the
    // context.
    tools.NullBrush();
    if (!Rectangle(dc, r.left, r.top, r.right, r.bottom)) OSErr_NoteFailedCall(201);
}

void Port_PaintRect(VwPort* port, const Rect& r) {
    // Uses the context's current brush and the port's raster operation, unlike Port_FillRect,
    // which brings its own brush and always copies.
    if (HDC dc = HeldDC(port)) Blit(dc, r, port->rasterOp, 202);
}

void Port_FillRect(VwPort* port, const Rect& r, VwPattern pattern) {
    HDC dc = HeldDC(port);
    if (!dc) return;
    CallTools tools(dc);
    if (!tools.Brush(PatternBrush(port, pattern))) return OSErr_NoteFailedCall(203);
    Blit(dc, r, kRopPatCopy, 204);
}

void Port_EraseRect(VwPort* port, const Rect& r) {
    if (!port) return;
    VwPortDC scope(port);
    if (!scope.Get()) return;
    // Declared after the scope, so it is destroyed first and puts the old brush back while the
    // context is still held.
    CallTools tools(scope.Get());
    if (!tools.Brush(Brush_NewSolid(port->backColor))) return OSErr_NoteFailedCall(205);
    Blit(scope.Get(), r, kRopPatCopy, 206);
}

void Port_InvertRect(VwPort* port, const Rect& r) {
    // Inverting uses no brush or colour, and a second call on the same rectangle restores the
    // pixels.
    if (HDC dc = Port_GetDC(port)) Blit(dc, r, kRopDstInvert, 207);
}

void Port_HiliteRect(VwPort* port, const Rect& r) {
    if (!HeldDC(port)) return;
    const ColorRef hilite = Color_ToColorRef(Color_GetHiliteColor());
    // The lambda holds the port by pointer, so the raster operation is read after the highlight
    // mode is set.
    WithHighlightPen(port, hilite, [&] { Blit(port->dc, r, port->rasterOp, 208); });
}

void Port_PaintCaptionRect(VwPort* port, const Rect& r, bool active) {
    if (!HeldDC(port)) return;
    VwPenState saved;
    Port_GetPenState(port, saved);
    Port_SetForeColor(port, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    Blit(port->dc, r, port->rasterOp, 209);
    Port_SetPenState(port, saved);
}

void Port_DrawRaisedBox(VwPort* port, const Rect& box, bool thin) {
    if (!port) return;
    VwPortDC scope(port);
    HDC dc = scope.Get();
    if (!dc) return;
    CallTools tools(dc);
    // Dark gray first fills the whole inside; the shadow at the right and bottom is what the later
    // light gray fill leaves of it.
    tools.Brush(static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH)));
    tools.Pen(static_cast<HPEN>(GetStockObject(BLACK_PEN)));
    if (!Rectangle(dc, box.left, box.top, box.right, box.bottom)) return OSErr_NoteFailedCall(210);
    tools.Pen(static_cast<HPEN>(GetStockObject(WHITE_PEN)));
    Rect r = box;
    Rect_Inflate(r, -1);
    POINT previous{};
    // Keeps the context's current position for the end of the call; the later move passes null so
    // as not to overwrite it.
    MoveToEx(dc, r.left, r.bottom, &previous);
    ::LineTo(dc, r.left, r.top);
    ::LineTo(dc, r.right, r.top);
    if (!thin) {
        Rect_Inflate(r, -1);
        MoveToEx(dc, r.left, r.bottom, nullptr);
        ::LineTo(dc, r.left, r.top);
        ::LineTo(dc, r.right, r.top);
    }
    MoveToEx(dc, previous.x, previous.y, nullptr);
    // For a box from 0 to 20 the thin form fills 2 to 18, leaving column and row 18 dark inside
    // the black edge at 19. The thick form has shrunk once more and fills 3 to 17, leaving 17 and
    // 18 dark.
    Rect_Inflate(r, -1);
    const RECT fill{r.left, r.top, r.right, r.bottom};
    ::FillRect(dc, &fill, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
}

// --- Rounded rectangles, ovals, arcs ---------------------------------------------------------------

void Port_FrameRoundRect(VwPort* port, const Rect& r, int32_t ow, int32_t oh) {
    HDC dc = HeldDC(port);
    if (!dc) return;
    CallTools tools(dc);
    tools.NullBrush();
    if (PortCairo_RoundRect(dc, RECT{r.left, r.top, r.right, r.bottom}, ow, oh)) return;
    if (!RoundRect(dc, r.left, r.top, r.right, r.bottom, ow, oh)) OSErr_NoteFailedCall(220);
}

void Port_PaintRoundRect(VwPort* port, const Rect& r, int32_t ow, int32_t oh) {
    HDC dc = HeldDC(port);
    if (!dc) return;
    CallTools tools(dc);
    // Only the outline is switched off; the fill is the brush the context already holds.
    tools.NullPen();
    if (PortCairo_RoundRect(dc, RECT{r.left, r.top, r.right, r.bottom}, ow, oh)) return;
    if (!RoundRect(dc, r.left, r.top, r.right, r.bottom, ow, oh)) OSErr_NoteFailedCall(221);
}

void Port_FillRoundRect(VwPort* port, const Rect& r, int32_t ow, int32_t oh, VwPattern pattern) {
    HDC dc = HeldDC(port);
    if (!dc) return;
    CallTools tools(dc);
    tools.NullPen();
    if (!tools.Brush(PatternBrush(port, pattern))) return OSErr_NoteFailedCall(222);
    if (PortCairo_RoundRect(dc, RECT{r.left, r.top, r.right, r.bottom}, ow, oh)) return;
    if (!RoundRect(dc, r.left, r.top, r.right, r.bottom, ow, oh)) OSErr_NoteFailedCall(223);
}

namespace {

// Takes charge of the brush in every case, even without a context, so callers may make one without
// testing the context first. A null brush is noted under the same number as a failed draw.
void ShapeOval(VwPort* port, const Rect& r, HBRUSH brush, int16_t site) {
    HDC dc = HeldDC(port);
    if (!dc) {
        if (brush && !Gdi_IsStockObject(brush)) DeleteObject(brush);
        return;
    }
    CallTools tools(dc);
    tools.NullPen();
    if (!tools.Brush(brush)) return OSErr_NoteFailedCall(site);
    if (PortCairo_Ellipse(dc, RECT{r.left, r.top, r.right, r.bottom})) return;
    if (!Ellipse(dc, r.left, r.top, r.right, r.bottom)) OSErr_NoteFailedCall(site);
}

} // namespace

void Port_FrameOval(VwPort* port, const Rect& r) {
    HDC dc = HeldDC(port);
    if (!dc) return;
    CallTools tools(dc);
    tools.NullBrush();
    if (PortCairo_Ellipse(dc, RECT{r.left, r.top, r.right, r.bottom})) return;
    if (!Ellipse(dc, r.left, r.top, r.right, r.bottom)) OSErr_NoteFailedCall(224);
}

void Port_PaintOval(VwPort* port, const Rect& r) {
    // Empty or inverted boxes are dropped here, before a brush is made.
    if (!HeldDC(port) || r.bottom - r.top <= 0 || r.right - r.left <= 0) return;
    ShapeOval(port, r, Brush_NewSolid(port->foreColor), 225);
}

void Port_EraseOval(VwPort* port, const Rect& r) {
    if (port) ShapeOval(port, r, Brush_NewSolid(port->backColor), 226);
}

void Port_FillOval(VwPort* port, const Rect& r, VwPattern pattern) {
    if (port) ShapeOval(port, r, PatternBrush(port, pattern), 227);
}

void Port_FrameArc(VwPort* port, const Rect& r, int16_t start, int16_t arc) {
    HDC dc = HeldDC(port);
    if (!dc) return;
    Point p = Port_ArcPoint(start, r);
    Point q = Port_ArcPoint(static_cast<int16_t>(start + arc), r);
    // GDI goes from the first radial to the second in one direction, whatever the sign of the
    // sweep, and exchanging the ends selects the other part of the oval. Start 30 with sweep 60
    // gives points at 30 and 90, drawn from 90 to 30.
    if (arc > 0) std::swap(p, q);
    Rect inset = r;
    // The stroke is centred on the oval, so the box shrinks by half the pen width to keep it
    // within the rectangle: width 5 shrinks each side by 2, width 1 by none. The cast comes before
    // the minus because the width is unsigned.
    Rect_Inflate(inset, -static_cast<int32_t>(port->penRecord.elpWidth >> 1));
    CallTools tools(dc);
    tools.NullBrush();
    if (PortCairo_Arc(dc, RECT{inset.left, inset.top, inset.right, inset.bottom}, POINT{p.h, p.v},
                      POINT{q.h, q.v}))
        return;
    if (!Arc(dc, inset.left, inset.top, inset.right, inset.bottom, p.h, p.v, q.h, q.v))
        OSErr_NoteFailedCall(228);
}

void Port_PaintArc(VwPort* port, const Rect& r, int16_t start, int16_t arc) {
    HDC dc = HeldDC(port);
    if (!dc) return;
    // The far end is passed first, the same order Port_FrameArc has after its exchange.
    const Point from = Port_ArcPoint(static_cast<int16_t>(start + arc), r);
    const Point to = Port_ArcPoint(start, r);
    CallTools tools(dc);
    tools.NullPen();
    if (PortCairo_Pie(dc, RECT{r.left, r.top, r.right, r.bottom}, POINT{from.h, from.v}, POINT{to.h, to.v}))
        return;
    if (!Pie(dc, r.left, r.top, r.right, r.bottom, from.h, from.v, to.h, to.v)) OSErr_NoteFailedCall(229);
}

// --- Regions ---------------------------------------------------------------------------------------

void Port_FrameRgn(VwPort* port, HRGN region) {
    HDC dc = HeldDC(port);
    if (!dc || !region) return;
    // The buffer serves both kinds of pen: GetObjectA returns the size of a LOGPEN for a plain one
    // and a larger size for an extended one. If it returns 0, width 1 and the port's foreground
    // colour stand.
    EXTLOGPEN pen{};
    int32_t w = 1;
    ColorRef color = port->foreColor;
    HGDIOBJ current = GetCurrentObject(dc, OBJ_PEN);
    const int size = GetObjectA(current, sizeof pen, &pen);
    if (size == static_cast<int>(sizeof(LOGPEN))) {
        const auto* plain = reinterpret_cast<const LOGPEN*>(&pen);
        // A pen width of 0 means one pixel, while FrameRgn needs a real width, hence the minimum
        // of 1.
        w = std::max<int32_t>(1, plain->lopnWidth.x);
        color = plain->lopnColor;
    } else if (size > 0) {
        w = std::max<int32_t>(1, static_cast<int32_t>(pen.elpWidth));
        color = pen.elpColor;
    }
    // FrameRgn paints its border with a brush, so the pen's colour is carried over into one.
    HBRUSH brush = Brush_NewSolid(color);
    if (!brush) return OSErr_NoteFailedCall(230);
    if (!FrameRgn(dc, region, brush, w, w)) OSErr_NoteFailedCall(231);
    if (!Gdi_IsStockObject(brush)) DeleteObject(brush);
}

void Port_PaintRgn(VwPort* port, HRGN region) {
    HDC dc = HeldDC(port);
    if (!dc || !region) return;
    CallTools tools(dc);
    tools.NullPen();
    if (!tools.Brush(Brush_NewSolid(port->foreColor))) return OSErr_NoteFailedCall(232);
    if (!PaintRgn(dc, region)) OSErr_NoteFailedCall(233);
}

void Port_EraseRgn(VwPort* port, HRGN region) {
    HDC dc = HeldDC(port);
    if (!dc || !region) return;
    // FillRgn takes the brush as an argument and nothing is selected, so it is deleted by hand
    // below.
    HBRUSH brush = Brush_NewSolid(port->backColor);
    if (!brush) return OSErr_NoteFailedCall(234);
    if (!FillRgn(dc, region, brush)) OSErr_NoteFailedCall(235);
    if (!Gdi_IsStockObject(brush)) DeleteObject(brush);
}

void Port_InvertRgn(VwPort* port, HRGN region) {
    if (!port || !region) return;
    VwPortDC scope(port);
    if (scope.Get() && !InvertRgn(scope.Get(), region)) OSErr_NoteFailedCall(236);
}

void Port_HiliteRgn(VwPort* port, HRGN region) {
    if (!HeldDC(port) || !region) return;
    const ColorRef hilite = Color_ToColorRef(Color_GetHiliteColor());
    // Port_PaintRgn makes its brush from the port's foreground colour, which is why that colour is
    // switched before the step runs.
    WithHighlightPen(port, hilite, [&] { Port_PaintRgn(port, region); });
}

// --- Polygons --------------------------------------------------------------------------------------

void Port_FramePoly(VwPort* port, const VwPolygon* poly) {
    if (!PolygonDrawable(port, poly)) return;
    const std::vector<POINT> pts = PolygonPixels(*poly);
    // A polyline is not closed: the last side appears only if the last point repeats the first.
    if (PortCairo_Polyline(port->dc, pts.data(), pts.size())) return;
    if (!Polyline(port->dc, pts.data(), static_cast<int>(pts.size()))) OSErr_NoteFailedCall(242);
}

void Port_PaintPoly(VwPort* port, const VwPolygon* poly) {
    if (PolygonDrawable(port, poly)) ShapePoly(port, poly, Brush_NewSolid(port->foreColor));
}

void Port_FillPoly(VwPort* port, const VwPolygon* poly, VwPattern pattern) {
    if (PolygonDrawable(port, poly)) ShapePoly(port, poly, PatternBrush(port, pattern));
}

void Port_ErasePoly(VwPort* port, const VwPolygon* poly) {
    if (PolygonDrawable(port, poly)) ShapePoly(port, poly, Brush_NewSolid(port->backColor));
}

// --- Text ------------------------------------------------------------------------------------------

namespace {

// Width of a text in the port's font; without a context of its own, measured on a context of
// the frame window with the port's font.
int32_t MeasureText(VwPort* port, const char* text, int32_t length) {
    // Starts at zero, so a failed measurement gives a width of 0.
    SIZE size{};
    if (port->dc) {
        if (!GetTextExtentPoint32A(port->dc, text, length, &size)) OSErr_NoteFailedCall(250);
        return size.cx;
    }
    VwPort* frame = App_FramePort();
    // With no frame port the window is null, and GetDC then gives the context of the whole screen.
    HWND window = frame ? frame->window : nullptr;
    HDC dc = GetDC(window);
    if (!dc) return 0;
    HGDIOBJ old = nullptr;
    if (HFONT font = Port_FontOf(port->fontRecord)) old = SelectObject(dc, font);
    if (!GetTextExtentPoint32A(dc, text, length, &size)) OSErr_NoteFailedCall(251);
    // The font must leave the context before it is released.
    if (old) SelectObject(dc, old);
    ReleaseDC(window, dc);
    return size.cx;
}

// Measures one text and draws another, so that a tab can advance by its own width while a blank is
// shown. The pen moves by the measured width: from 100, a text 37 wide leaves it at 137. While
// recording it does not move, and without a context it still moves though nothing is drawn.
void DrawTextRun(VwPort* port, const char* measured, int32_t measuredLength, const char* drawn,
                 int32_t drawnLength) {
    const int32_t advance = port->recording ? 0 : MeasureText(port, measured, measuredLength);
    if (port->dc) {
        const int oldMode = SetBkMode(port->dc, TRANSPARENT);
        // With an alignment that uses the current position, TextOutA ignores the coordinates it is
        // given, so the position is set to the same point.
        MoveToEx(port->dc, port->penLocation.h, port->penLocation.v, nullptr);
        if (!PortCairo_TextOut(port->dc, port->penLocation.h, port->penLocation.v, drawn, drawnLength) &&
            !TextOutA(port->dc, port->penLocation.h, port->penLocation.v, drawn, drawnLength))
            OSErr_NoteFailedCall(252);
        if (oldMode && oldMode != TRANSPARENT) SetBkMode(port->dc, oldMode);
    } else {
        OSErr_NoteFailedCall(253);
    }
    port->penLocation.h += advance;
}

} // namespace

void VwPort::DrawString(const char* text, int32_t length) {
    if (!text) return;
    if (length < 0) length = static_cast<int32_t>(strlen(text));
    // Only a text that is a single tab is replaced; a tab inside a longer text is passed on as it
    // is.
    if (length == 1 && text[0] == '\t')
        DrawTextRun(this, text, 1, " ", 1);
    else
        DrawTextRun(this, text, length, text, length);
}

void Port_DrawChar(VwPort* port, char c) {
    if (port) DrawTextRun(port, &c, 1, &c, 1);
}

// --- Window areas ----------------------------------------------------------------------------------

void Port_InvalRect(VwPort* port, const Rect& r) {
    if (!port || !port->window) return;
    // From port to window coordinates: with an origin of 100, a left edge of 120 becomes 20.
    const RECT w{r.left - port->origin.h, r.top - port->origin.v, r.right - port->origin.h,
                 r.bottom - port->origin.v};
    if (!InvalidateRect(port->window, &w, FALSE)) OSErr_NoteFailedCall(260);
}

void Port_InvalRgn(VwPort* port, HRGN region) {
    if (!port || !port->window || !region) return;
    // The caller's region itself is shifted for the call and shifted back afterwards, so it must
    // be a region that may be modified; on return it is where it was.
    OffsetRgn(region, -port->origin.h, -port->origin.v);
    if (!InvalidateRgn(port->window, region, FALSE)) OSErr_NoteFailedCall(261);
    OffsetRgn(region, port->origin.h, port->origin.v);
}

void Port_InvalAll(VwPort* port) {
    Rect r;
    Port_InvalRect(port, Port_GetPortRect(port, r));
}

void Port_ScrollRect(VwPort* port, const Rect& r, int32_t dh, int32_t dv, HRGN update) {
    // With no movement the update region is left as the caller passed it, not emptied.
    if (!port || (dh == 0 && dv == 0)) return;
    {
        // The inner block gives the context up before the update region is worked out.
        VwPortDC scope(port);
        const RECT wr{r.left, r.top, r.right, r.bottom};
        if (scope.Get() && !ScrollDC(scope.Get(), dh, dv, &wr, &wr, nullptr, nullptr))
            OSErr_NoteFailedCall(262);
    }
    if (!update) return;
    Rect portRect;
    Port_GetPortRect(port, portRect);
    Rect strips[2];
    const int32_t n = Port_ScrollStrips(portRect, dh, dv, strips);
    // The caller owns the region and must have created it; its former content is discarded before
    // the strips are joined in.
    SetRectRgn(update, 0, 0, 0, 0);
    for (int32_t i = 0; i < n; ++i) {
        HRGN strip = CreateRectRgn(strips[i].left, strips[i].top, strips[i].right, strips[i].bottom);
        if (!strip) {
            OSErr_NoteFailedCall(263);
            // A strip that cannot be made is left out, and the others still count.
            continue;
        }
        CombineRgn(update, update, strip, RGN_OR);
        DeleteObject(strip);
    }
}

// --- Patterns --------------------------------------------------------------------------------------

VwPattern Pattern_New(const uint8_t bytes[8]) {
    // CreateBitmap wants each row padded to 16 bits, so eight rows of eight pixels take 16 bytes.
    // The caller owns the bitmap and gives it back through Pattern_Dispose.
    uint8_t rows[16];
    Pattern_RowsFromBytes(bytes, rows);
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, rows);
    if (!bitmap) OSErr_NoteFailedCall(270);
    return bitmap;
}

void Pattern_Dispose(VwPattern pattern) {
    // The solid pattern and null are passed over without an error.
    if (!IsSolid(pattern) && !DeleteObject(pattern)) OSErr_NoteFailedCall(271);
}

void Pattern_GetBytes(VwPattern pattern, uint8_t bytes[8]) {
    // Cleared beforehand, so when no bits can be read the result is converted from zeros, not from
    // leftover memory.
    uint8_t rows[16] = {};
    if (IsSolid(pattern) || !GetBitmapBits(pattern, sizeof rows, rows)) OSErr_NoteFailedCall(272);
    Pattern_BytesFromRows(rows, 2, bytes);
}

void Pattern_DisposeStandard() {
    StandardPatterns& s = Standard();
    // Clearing each slot lets a repeated call find nothing to delete and lets Pattern_InitStandard
    // make the patterns again.
    for (VwPattern* p : {&s.gray, &s.lightGray, &s.darkGray}) {
        if (*p) DeleteObject(*p);
        *p = nullptr;
    }
}

void Pattern_InitStandard() {
    App_AddExitProc(Pattern_DisposeStandard);
    StandardPatterns& s = Standard();
    // Filled only when empty, so a second call keeps the handles already given out.
    if (!s.gray) s.gray = Pattern_New(kPatternGray);
    if (!s.lightGray) s.lightGray = Pattern_New(kPatternLightGray);
    if (!s.darkGray) s.darkGray = Pattern_New(kPatternDarkGray);
}

// Null before Pattern_InitStandard and after disposal, which the fill calls treat as solid.
VwPattern Pattern_Gray() {
    return Standard().gray;
}
VwPattern Pattern_LightGray() {
    return Standard().lightGray;
}
VwPattern Pattern_DarkGray() {
    return Standard().darkGray;
}

namespace {

// A reference to the stored function pointer, so the setter below can assign through it.
void (*&DocumentListReset())() {
    static void (*reset)() = nullptr;
    return reset;
}

} // namespace

// Has to be called before Toolbox_Init, which runs the function once per call and skips it while
// none is set.
void Toolbox_SetDocumentListReset(void (*reset)()) {
    DocumentListReset() = reset;
}

void Toolbox_Init() {
    Pattern_InitStandard();
    if (DocumentListReset()) DocumentListReset()();
}
