// The page extent of a document, the limits of its magnification, and the scroll bars, origin and
// furniture of its window.
#include "shell/DocWindow.h"

#include "core/kvRound.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/DocumentPrinting.h"
#include "drawing/Rulers.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowUpdate.h"
#include "drawing/portable/ViewMath.h"
#include "drawing/portable/WindowGeometry.h"
#include "framework/Control.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "framework/Window.h"
#include "palettes/templates/TemplatePane.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps a document window's scroll bars, the origin of its port and its rulers and grow box in
// step. DocWindow_LayoutScrollBars works out the content size in pixels, places the bars and sets
// their ranges; a user's scroll comes in through DocWindow_ScrollAction, moves a bar's value and
// then the view. DocWindow_GetScrollOrigin supplies the origin that is copied into the port, so a
// bar has to be changed before the origin is applied. Code that places or draws furniture sets the
// origin to 0, 0 for the time and puts it back.
constexpr int32_t kBarThickness = 16;
constexpr int32_t kLineStep = 10;
constexpr int32_t kCornerSize = 15;
constexpr int32_t kHScrollId = 33;
constexpr int32_t kVScrollId = 34;

Rect ClientRect(const VwPort* port) {
    RECT r{};
    // Without a port or window the result is an empty rectangle. The return below reorders the
    // fields, as Rect starts with top and RECT with left.
    if (port && port->window) GetClientRect(port->window, &r);
    return Rect{r.top, r.left, r.bottom, r.right};
}

// Returns null when the bar's window can't be made. Otherwise the caller keeps the pointer, and
// the range 0 to 1 only holds until SetBar gives the real one.
VwControl* MakeBar(VwPort* port, const Rect& bounds, int32_t id) {
    auto* bar = new VwControl(port, bounds, false, kControlScrollBarKind, DocWindow_ScrollAction, id);
    if (!bar->window) {
        delete bar;
        return nullptr;
    }
    SetWindowLongPtrA(bar->window, GWLP_ID, id);
    bar->SetRange(0, 1);
    bar->SetValue(0);
    return bar;
}

// Places a bar when its size or place differs, hiding it meanwhile.
void PlaceBar(VwControl* bar, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!bar || !bar->window) return;
    const Rect b = bar->GetBounds();
    if (b.left == x && b.top == y && b.right - b.left == width && b.bottom - b.top == height) return;
    const bool shown = DocWindow_BarShown(bar);
    if (shown) bar->Hide();
    // SWP_SHOWWINDOW is added only for a bar that was showing, so placing never reveals a hidden
    // one. In a very small window the size can come out negative, such as 10 - 14 = -4, and is
    // raised to 0.
    SetWindowPos(bar->window, nullptr, x, y, std::max(width, 0), std::max(height, 0),
                 SWP_NOZORDER | SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : 0));
}

void SetBar(VwControl* bar, const ScrollBarSettings& s) {
    if (!bar || !bar->window) return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    // SIF_DISABLENOSCROLL greys a bar that has nothing to scroll; without it Windows would hide
    // the bar.
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = s.minimum;
    info.nMax = s.maximum;
    info.nPage = static_cast<UINT>(std::max(s.page, 0));
    info.nPos = s.value;
    SetScrollInfo(bar->window, SB_CTL, &info, TRUE);
    bar->Hilite(s.enabled ? 0 : 255);
}

void ShowBar(VwControl* bar, bool show) {
    if (!bar || !bar->window) return;
    // SW_SHOWNA shows the bar without activating it, so the focus stays where it was.
    if (show && !DocWindow_BarShown(bar)) ShowWindow(bar->window, SW_SHOWNA);
    if (!show && DocWindow_BarShown(bar)) ShowWindow(bar->window, SW_HIDE);
}

Document* DocumentOfControl(const VwControl* control) {
    for (Document* d = Document_First(); d; d = d->Next()) {
        const DocWindowFields* f = Document_WindowFields(d);
        // A null control would match a document whose bar hasn't been made, so the caller has to
        // check the control as well.
        if (f->hScroll == control || f->vScroll == control || f->paneScroll == control) return d;
    }
    return nullptr;
}

} // namespace

bool Document_HasScrollBars(const Document* document) {
    return document && !document->FitsDrawingAreaToContents();
}

void DocWindow_ShowScrollBars(Document* document) {
    if (!document) return;
    DocWindowFields* f = Document_WindowFields(document);
    const bool show = Document_HasScrollBars(document);
    ShowBar(f->hScroll, show);
    ShowBar(f->vScroll, show);
}

void DocWindow_CreateScrollBars(Document* document) {
    if (!document || !document->Port()) return;
    DocWindowFields* f = Document_WindowFields(document);
    if (f->hScroll) return;
    const Rect r = ClientRect(document->Port());
    // Both bars reach 1 pixel past the client edge and leave the corner free for the grow box. In
    // a client area 400 wide and 300 high this one runs from 0 to 386 across and from 285 to 301
    // down.
    f->hScroll = MakeBar(document->Port(), Rect{r.bottom - 15, r.left, r.bottom + 1, r.right - 14}, kHScrollId);
    f->vScroll = MakeBar(document->Port(), Rect{r.top, r.right - 15, r.bottom - 14, r.right + 1}, kVScrollId);
}

void DocWindow_ApplyScrollOrigin(Document* document) {
    SVDrawing* drawing = document ? document->CurrentDrawing() : nullptr;
    if (!drawing || !document->Port()) return;
    const Point origin = DocWindow_GetScrollOrigin(drawing);
    // An unchanged origin ends here, so callers can apply it freely without causing a repaint.
    if (origin == Port_GetOrigin(document->Port())) return;
    Port_SetOrigin(document->Port(), origin.h, origin.v);
    if (document->Port()->window) InvalidateRect(document->Port()->window, nullptr, FALSE);
}

void DocWindow_UpdateScrollBars(Document* document) {
    if (!document || !document->Port()) return;
    const Rect r = ClientRect(document->Port());
    DocWindow_LayoutScrollBars(document, r.right - r.left, r.bottom - r.top);
}

bool DocWindow_LayoutScrollBars(Document* document, int32_t width, int32_t height) {
    VwPort* port = document ? document->Port() : nullptr;
    SVDrawing* drawing = document ? document->CurrentDrawing() : nullptr;
    if (!port || !drawing) return false;
    const Rect client = ClientRect(port);
    // If the resize sends WM_SIZE, the nested layout finds the sizes equal and resizes no further.
    if (client.right - client.left != width || client.bottom - client.top != height)
        Wind_SetContentSize(port, width, height);
    DocWindowFields* f = Document_WindowFields(document);
    TemplateGrid_CreateScrollBar(document);
    const int32_t pane = document->Template().paneHeight;
    const SVViewTransform& view = *drawing->View();
    const DRect extent = document->DrawingArea();
    int32_t contentW = View_DocToPixelX(view, extent.right);
    int32_t contentH = View_DocToPixelY(view, extent.bottom) + pane;
    if (DocWindow_BarShown(f->hScroll)) contentW += kScrollBarBand;
    if (DocWindow_BarShown(f->vScroll)) contentH += kScrollBarBand;
    if (f->rulers) {
        contentW += kRulerBand;
        contentH += kRulerBand;
    }
    contentW = std::max(contentW, 0);
    contentH = std::max(contentH, 0);
    const Point before = Port_GetOrigin(port);
    // Bar values count from 0, while the origin at the very start of the page is negative by the
    // bands that the rulers and the pane take up. Adding them back turns an origin of -kRulerBand
    // into a value of 0.
    const int32_t hValue = before.h + (f->rulers ? kRulerBand : 0);
    const int32_t vValue = before.v + pane + (f->rulers ? kRulerBand : 0);
    if (port->windowKind != kWindowInvisible) {
        // Bars are placed in window coordinates, so the scrolled origin must be out of the way
        // until they stand.
        Port_SetOrigin(port, 0, 0);
        VwSavedClip clip(port);
        Port_ClearClip(port);
        DocWindow_CreateScrollBars(document);
        // With width 400, height 300 and a pane of 60, the bar stands at 385, 60 and is 226 high,
        // ending at 286 where the horizontal bar begins.
        PlaceBar(f->vScroll, width - 15, pane, kBarThickness, height - 14 - pane);
        TemplateGrid_PlaceScrollBar(document, width);
        PlaceBar(f->hScroll, 0, height - 15, width - 14, kBarThickness);
        Port_SetOrigin(port, before.h, before.v);
        Point origin = DocWindow_GetScrollOrigin(drawing);
        SetBar(f->vScroll, WindowGeometry_ScrollBar(contentH, height - pane, vValue));
        SetBar(f->hScroll, WindowGeometry_ScrollBar(contentW, width, hValue));
        if (!Document_HasScrollBars(document)) origin = DocWindow_GetScrollOrigin(drawing);
        Port_SetOrigin(port, origin.h, origin.v);
        if (Wind_IsVisible(port)) {
            // A position past the end of the content, as after the page has shrunk, or a moved
            // origin makes the whole picture stale.
            if (hValue > contentW || vValue > contentH || !(origin == before)) InvalidateRect(port->window, nullptr, FALSE);
            DocWindow_DrawFrame(document);
        }
        // Comes after DocWindow_DrawFrame, which changes the clip itself.
        clip.Restore();
    }
    const bool show = Document_HasScrollBars(document) && !document->IsInPlaceActive();
    ShowBar(f->hScroll, show);
    ShowBar(f->vScroll, show);
    return true;
}

void DocWindow_Relayout(Document* document) {
    DocWindow_UpdateScrollBars(document);
    // The layout reads the origin before it sets the bars, so this second step moves the view if a
    // new range has cut a bar's value.
    DocWindow_ApplyScrollOrigin(document);
}

Point DocWindow_ComputeMaxContentSize(Point& out, VwPort* port) {
    out = Point{};
    Document* document = nullptr;
    for (Document* d = Document_First(); d && port; d = d->Next())
        if (d->Port() == port) document = d;
    SVDrawing* drawing = document ? document->CurrentDrawing() : nullptr;
    if (!drawing) return out;
    // The scale is document units per pixel: pixels are multiplied by it and document lengths
    // divided by it. At 2, a width of 1200 units takes 600 pixels.
    const double s = drawing->View()->scale;
    DRect extent = document->DrawingArea();
    const double paneDoc = document->Template().paneHeight * s;
    // Keeps the height below from going negative, and stores the corrected area in document and
    // drawing. With a pane of 120 units, top 0 and bottom -200, the bottom becomes -120 and the
    // height -120 + 120 = 0.
    if (extent.top - paneDoc > extent.bottom) {
        extent.bottom = extent.top - paneDoc;
        document->SetDrawingArea(extent);
        drawing->SetExtent(extent);
        DocWindow_UpdateScrollBars(document);
    }
    const double w = extent.right - extent.left, h = extent.bottom - extent.top + paneDoc;
    int32_t width = kvRound(s != 0 ? w / s : w);
    int32_t height = kvRound(s != 0 ? h / s : h);
    const DocWindowFields* f = Document_WindowFields(document);
    if (f->rulers) {
        width += kRulerBand;
        height += kRulerBand;
    }
    width += 20;
    height += 20;
    if (DocWindow_BarShown(f->hScroll)) width += kBarThickness;
    if (DocWindow_BarShown(f->vScroll)) height += kBarThickness;
    port->width = width;
    port->height = height;
    out = Point{height, width};
    return out;
}

void DocWindow_PageChanged(Document* document) {
    SVDrawing* drawing = document ? document->CurrentDrawing() : nullptr;
    if (!drawing) return;
    // Read before the extent is computed, so that the last line can tell whether the steps between
    // have changed the scale.
    const double scale = drawing->View()->scale;
    Document_ComputeExtent(document);
    Point size;
    DocWindow_ComputeMaxContentSize(size, document->Port());
    DocWindow_Relayout(document);
    if (document->Port()) Port_InvalAll(document->Port());
    // The offscreen picture still shows the old page and must not be used again.
    document->DropOffscreenPort();
    if (drawing->View()->scale != scale) document->MarkDrawingsLayoutStale();
}

void DocWindow_DrawFrame(Document* document) {
    VwPort* port = document ? document->Port() : nullptr;
    if (!port || !port->window || !Wind_IsVisible(port) || Wind_IsIconic(port)) return;
    {
        VwPortDC dc(port);
        // Origin and pen are saved here and put back at the end of the block; the clip is not, and
        // is set by the last line of the function.
        const Point origin = Port_GetOrigin(port);
        VwPenState pen;
        Port_GetPenState(port, pen);
        Port_SetOrigin(port, 0, 0);
        Port_PenNormal(port);
        Port_ClearClip(port);
        if (Document_HasScrollBars(document)) {
            Wind_DrawGrowBox(port);
            // The corner is kept because the grow box has just been drawn there.
            DocWindow_ResetFrameClip(document, true);
        }
        Port_SetOrigin(port, origin.h, origin.v);
        Port_SetPenState(port, pen);
    }
    Document_DrawHorizontalRuler(*document);
    Document_DrawVerticalRuler(*document);
    document->ClipToDrawingArea();
}

// Only the origin is restored. The clip stays cleared and the background colour stays changed, so
// a caller that needs a narrower clip sets it afterwards, as DocWindow_DrawFrame does.
void DocWindow_ResetFrameClip(Document* document, bool keepCorner) {
    VwPort* port = document ? document->Port() : nullptr;
    if (!port || !port->window) return;
    VwPortDC dc(port);
    const Point origin = Port_GetOrigin(port);
    Port_SetOrigin(port, 0, 0);
    Port_ClearClip(port);
    Port_SetBackColorIndex(port, 1);
    if (!keepCorner) {
        const Rect r = ClientRect(port);
        Port_EraseRect(port, Rect{r.bottom - kCornerSize, r.right - kCornerSize, r.bottom, r.right});
    }
    Port_SetOrigin(port, origin.h, origin.v);
}

namespace {

// Moves one bar by delta pixels and the view with it. A bar already at the end it would move
// towards does nothing, so that holding an arrow there repaints nothing.
void ScrollBy(Document* document, VwControl* control, int32_t delta) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(control->window, SB_CTL, &info);
    // Windows lets the thumb go no further than the maximum less the page plus 1. With a range of
    // 0 to 999 and a page of 200 that is 800, so a step of 10 from 795 stops at 800. A page of 0
    // takes nothing off.
    const int32_t highest = std::max(info.nMin, info.nMax - std::max<int32_t>(static_cast<int32_t>(info.nPage) - 1, 0));
    const int32_t limit = delta < 0 ? info.nMin : highest;
    if (info.nPos == limit) return;
    control->SetValue(std::clamp(info.nPos + delta, info.nMin, highest));
    VwPort* port = document->Port();
    SVDrawing* drawing = document->CurrentDrawing();
    if (!Document_WindowFields(document)->rulers || !drawing || !port || !port->window)
        return DocWindow_ApplyScrollOrigin(document);
    // With the rulers shown, the drawing repaints, and of the rulers only the one along the axis
    // that moved: the other shows the same ticks as before.
    const Point before = Port_GetOrigin(port), after = DocWindow_GetScrollOrigin(drawing);
    if (after == before) return;
    // Set directly, since DocWindow_ApplyScrollOrigin would invalidate the whole window, rulers
    // included.
    Port_SetOrigin(port, after.h, after.v);
    const Rect client = ClientRect(port);
    // The first row below the pane and the horizontal ruler. The drawing and the vertical ruler
    // start here, and the horizontal ruler fills the kRulerBand rows above.
    const int32_t band = client.top + document->Template().paneHeight + kRulerBand;
    const RECT area{client.left + kRulerBand, band, client.right, client.bottom};
    InvalidateRect(port->window, &area, FALSE);
    if (after.h != before.h) {
        const RECT top{client.left, band - kRulerBand, client.right, band};
        InvalidateRect(port->window, &top, FALSE);
    }
    if (after.v != before.v) {
        const RECT side{client.left, band, client.left + kRulerBand, client.bottom};
        InvalidateRect(port->window, &side, FALSE);
    }
}

} // namespace

void DocWindow_ScrollAction(VwControl* control, int16_t part) {
    Document* document = DocumentOfControl(control);
    if (!control || !control->window || !document || part == 0) return;
    if (part == kPartThumb) {
        // The bar already holds the thumb's position.
        DocWindow_ApplyScrollOrigin(document);
        // The whole window is redrawn after a thumb move, even when the origin was already right.
        if (document->Port() && document->Port()->window) InvalidateRect(document->Port()->window, nullptr, FALSE);
        ScrollBy(document, control, 0);
        return;
    }
    int32_t amount = kLineStep;
    if (part == kPartPageUp || part == kPartPageDown) {
        const Rect port = ClientRect(document->Port());
        const bool across = Document_WindowFields(document)->hScroll == control;
        // A page is half of what is visible, so part of the old view stays in sight: 400 pixels
        // across give (400 - 15) / 2 = 192.
        amount = ((across ? port.right - port.left : port.bottom - port.top) - kCornerSize) / 2;
    }
    if (part == kPartLineUp || part == kPartPageUp) amount = -amount;
    ScrollBy(document, control, amount);
}
