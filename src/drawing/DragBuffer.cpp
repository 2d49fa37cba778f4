// The drag buffer and the automatic scrolling of drags.
#include "drawing/DragBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/PageDecorations.h"
#include "drawing/Rulers.h"
#include "drawing/SelectionDrawing.h"
#include "drawing/DrawPipeline.h"
#include "drawing/ObjectDrawing.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "drawing/WindowUpdate.h"
#include "framework/Alert.h"
#include "framework/BitMap.h"
#include "framework/Control.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "framework/portable/TickCount.h"
#include "document/selection/SelectionKinds.h"
#include "document/selection/SvSelection.h"
#include "app/DocumentWindows.h"

namespace {

// The rulers, with the marks that follow the pointer, are shown in the document's window.
bool RulersShown(Document& document) {
    const DocWindowFields* fields = Document_WindowFields(&document);
    return fields && fields->rulers;
}

constexpr int32_t kCopyMode = 0;
// Sizes in port pixels: an overshoot of up to 8 scrolls by 1, a larger one by 16. The 16 is also
// the strip along the right and bottom edges that Drag_AutoScroll holds back from the pointer.
constexpr int32_t kEdgeRoom = 16;
constexpr int32_t kNearEdge = 8;
constexpr uint32_t kScrollTicks = 3;

Rect PortRect(const VwPort* port) {
    Rect r;
    if (port) Port_GetPortRect(port, r);
    return r;
}

// Inverted rectangles count as empty too, so callers can build strips and intersections without
// first checking the order of the edges.
bool IsEmptyArea(const Rect& r) { return r.bottom <= r.top || r.right <= r.left; }

Rect Intersection(const Rect& a, const Rect& b) {
    Rect r{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom), std::min(a.right, b.right)};
    return IsEmptyArea(r) ? Rect{} : r;
}

int32_t LineWidthPixels(const Document& document) {
    SVDrawing* drawing = document.CurrentDrawing();
    const double width = document.Setting(SVSettingId::LineWidth).doubleValue;
    // Without a drawing the scale goes in as 0, which makes Drag_LineWidthPixels use the width
    // undivided.
    const double scale = drawing ? drawing->View()->scale : 0.0;
    return Drag_LineWidthPixels(width, scale);
}

// The document's offscreen image brought up to date, or none when it cannot be used.
VwPort* OffscreenImage(Document& document) {
    if (auto image = Drag_Services().offscreenImage) return image(document);
    SVDrawing* drawing = document.CurrentDrawing();
    if (!drawing) return nullptr;
    // A valid image is reused as it is, which keeps repeated drag steps cheap. Validity is asked
    // again after rendering, since rendering may not have produced a usable image; Draw then falls
    // back to drawing the objects.
    if (!document.IsOffscreenImageValid()) {
        SvAllObjects all(drawing, false);
        SvSelectionDrawing members(all);
        Drawing_RenderOffscreen(drawing, members);
    }
    return document.IsOffscreenImageValid() ? document.OffscreenPort() : nullptr;
}

// A document shown in a window of its own (not a port of a test or an export).
bool HasWindow(const Document& document) { return document.Port() && document.Port()->window; }

// A bar that is hidden counts as missing, so CutStep answers 0 for that axis and the window does
// not scroll along it.
VwControl* ScrollBarOf(Document& document, bool vertical) {
    DocWindowFields* f = HasWindow(document) ? Document_WindowFields(&document) : nullptr;
    VwControl* bar = f ? (vertical ? f->vScroll : f->hScroll) : nullptr;
    return bar && DocWindow_BarShown(bar) ? bar : nullptr;
}

bool WindowScrollBar(Document& document, bool vertical, int32_t& value, int32_t& min, int32_t& max) {
    VwControl* bar = ScrollBarOf(document, vertical);
    if (!bar) return false;
    value = bar->GetValue();
    bar->GetRange(min, max);
    return true;
}

// The window moves to the bars' new values and its drawing area is drawn again.
void WindowScrollTo(Document& document, int32_t vertical, int32_t horizontal) {
    // Both bars get their values before the origin is applied, so a diagonal scroll is one move
    // with one redraw. The drawing rectangle is asked for afterwards, in the coordinates that hold
    // once the window has moved.
    if (VwControl* bar = ScrollBarOf(document, true)) bar->SetValue(vertical);
    if (VwControl* bar = ScrollBarOf(document, false)) bar->SetValue(horizontal);
    DocWindows_ApplyScrollOrigin(&document);
    if (VwPort* port = document.Port()) {
        document.InvalidateRect(Drag_DrawingRect(document));
        Document_Update(document, port);
    }
}

// One axis of a scroll request: the step towards the target.
int32_t AxisStep(int32_t tLow, int32_t tHigh, int32_t wLow, int32_t wHigh, int32_t pLow, int32_t pHigh, bool exact) {
    // The high side is tested first, so a target sticking out at both ends steps towards its high
    // end. With pHigh 500, a tHigh of 506 gives 1 and 510 gives 16. An exact request is triggered
    // by the p limits but measured from the w limits, so it covers the whole distance at once.
    if (tHigh > pHigh) return exact ? tHigh - wHigh : (tHigh - pHigh <= kNearEdge ? 1 : kEdgeRoom);
    if (tLow < pLow) return exact ? tLow - wLow : (pLow - tLow <= kNearEdge ? -1 : -kEdgeRoom);
    return 0;
}

// Cuts a step so that the bar stays in its range; 0 without a bar.
int32_t CutStep(Document& document, bool vertical, int32_t step, int32_t& value) {
    auto bar = Drag_Services().scrollBar ? Drag_Services().scrollBar : &WindowScrollBar;
    int32_t min = 0, max = 0;
    value = 0;
    if (!bar(document, vertical, value, min, max)) return 0;
    // The answer is the distance the bar can really move: at value 95 with a maximum of 100, a
    // step of 16 becomes 5, and at the maximum it becomes 0. The caller adds it to value to get
    // the new bar position.
    return std::clamp(value + step, min, max) - value;
}

} // namespace

DragServices& Drag_Services() {
    static DragServices services;
    return services;
}

uint32_t& Drag_PendingScrollTick() {
    // One tick serves all drags, so a new buffer clears it to keep a request left by an earlier
    // drag from shortening the first delay.
    static uint32_t tick = 0;
    return tick;
}

Rect Drag_DrawingRect(const Document& document) {
    if (auto rect = Drag_Services().drawingRect) return rect(document);
    if (HasWindow(document)) return DocWindow_GetDrawingRect(document);
    return PortRect(document.Port());
}

SVDragBuffer::SVDragBuffer(Document* document, Rect* drawingArea) : document_(document) {
    // A null document, a missing port and an empty drawing area all leave port_ null and end in
    // the same alert as a failed allocation. The buffer then stays invalid, Draw and Show do
    // nothing, and drawingArea is not written.
    const Rect area = document && document->Port() ? Drag_DrawingRect(*document) : Rect{};
    if (!IsEmptyArea(area)) port_ = BitMap_NewPort(document->Port(), 0, area);
    if (!port_) {
        Alert_ShowString(1, kAlertNotEnoughMemory);
        return;
    }
    if (drawingArea) {
        SVDrawing* drawing = document->CurrentDrawing();
        *drawingArea = drawing ? Document_DocRectToPixels(*document, document->DrawingArea()) : Rect{};
    }
    Drag_PendingScrollTick() = 0;
    valid_ = true;
}

SVDragBuffer::~SVDragBuffer() {
    if (port_) BitMap_DisposePort(port_);
}

void SVDragBuffer::SetRect(const Rect& rect) {
    rect_ = rect;
    hasRect_ = true;
}

void SVDragBuffer::SetRedrawSet(const SVObjectSet& objects) {
    // An empty set leaves an earlier redraw set in place. The drawing is taken from the first
    // object, so all objects of the set must belong to the same drawing.
    if (objects.empty()) return;
    redraw_ = std::make_unique<SvSetSelection>((*objects.begin())->GetDrawing(), false, objects);
}

OSErr SVDragBuffer::Draw(bool restoreOnly) {
    if (!valid_) return 0;
    const Rect area = Drag_DrawingRect(*document_);
    // The origin is set at each call because the drawing rectangle may have changed since the last
    // one. It gives the buffer the window's coordinates, which is why the copies here and in Show
    // use one rectangle for both source and destination.
    Port_SetOrigin(port_, area.left, area.top);
    VwPort* image = OffscreenImage(*document_);
    const Rect copied = image ? Intersection(area, PortRect(image)) : Rect{};
    port_->SetForeIndex(0);
    Port_SetBackColorIndex(port_, 1);
    const Rect whole = document_->CurrentDrawing() ? Document_DocRectToPixels(*document_, document_->DrawingArea())
                                                   : Rect{};
    // When the rectangle to erase is the whole drawing area, the restored background would be
    // wiped at once, so the copy is skipped and the area simply erased.
    const bool skipImage = !restoreOnly && hasRect_ && rect_ == whole;
    OSErr result = 0;
    if (skipImage) {
        Port_EraseRect(port_, area);
    } else if (!image) {
        // Without a usable image of the document the background is drawn from the objects.
        Port_SetBackColorIndex(port_, 2);
        Port_EraseRect(port_, area);
        if (SVDrawing* drawing = document_->CurrentDrawing()) {
            SvAllObjects all(drawing, false);
            SvSelectionDrawing members(all);
            // The clip is in document coordinates, so objects are compared with the visible area
            // in their own units.
            const DRect clip = View_PixelRectToDoc(*drawing->View(), area);
            port_->SetForeIndex(3);
            result = Drawing_DrawObjects(drawing, port_, nullptr, members, &clip, nullptr, 0);
            port_->SetForeIndex(0);
        }
    } else {
        image->SetForeIndex(0);
        Port_SetBackColorIndex(image, 1);
        BitMap_CopyBits(image, port_, copied, copied, kCopyMode);
        Port_SetBackColorIndex(port_, 2);
        // With area rows 0..100, columns 0..200 and copied rows 0..80, columns 0..150, the strips
        // are rows 80..100 at full width and columns 150..200 beside the image. The top and left
        // strips are empty and skipped.
        if (!(copied == area)) {
            // Only the parts outside the image are erased: around it on every side.
            const Rect parts[] = {{area.top, area.left, copied.top, area.right},
                                  {copied.bottom, area.left, area.bottom, area.right},
                                  {copied.top, area.left, copied.bottom, copied.left},
                                  {copied.top, copied.right, copied.bottom, area.right}};
            for (const Rect& part : parts)
                if (!IsEmptyArea(part)) Port_EraseRect(port_, part);
        }
    }
    if (!restoreOnly) {
        if (hasRect_ && !skipImage) Port_EraseRect(port_, rect_);
        if (redraw_ && hasRect_) {
            SVDrawing* drawing = redraw_->GetDrawing();
            const DRect clip = drawing ? View_PixelRectToDoc(*drawing->View(), rect_) : DRect{};
            VwSavedClip saved(port_);
            Port_ClipRect(port_, rect_);
            // The walk goes through the drawing's own ordered set and picks out members, instead
            // of walking the redraw set, so that overlapping objects keep their stacking order.
            for (SVObject* object : drawing ? drawing->Objects() : SVDrawOrderSet{}) {
                if (!redraw_->Contains(object)) continue;
                DRect b;
                object->GetBounds(b);
                // The comparisons are strict, so an object whose bounds just touch the rectangle
                // is still drawn.
                if (b.bottom < clip.top || b.top > clip.bottom || b.right < clip.left || b.left > clip.right) continue;
                object->Update();
                Object_Render(object, port_, nullptr, 0);
            }
            // The clip is lifted before the decorations are drawn, as they reach beyond the redraw
            // rectangle.
            saved.Restore();
        }
    }
    bool* warnings = Drag_Services().showChemicalWarnings;
    const bool savedWarnings = warnings ? *warnings : false;
    // The destructor puts the preference back however the function is left, an exception included.
    // A null flag means there is no preference to touch.
    struct Restore {
        bool* flag;
        bool value;
        ~Restore() {
            if (flag) *flag = value;
        }
    } restore{warnings, savedWarnings};
    if (warnings) *warnings = false;
    if (auto decorate = Drag_Services().drawDecorations)
        decorate(*document_, port_);
    else if (HasWindow(*document_))
        Document_DrawPageDecorations(*document_, port_, false);
    return result;
}

void SVDragBuffer::Show(const Rect& rect) {
    if (!valid_) return;
    Rect r = rect;
    // The rectangle grows by the line width plus one pixel so that strokes lying across its edge
    // are copied too. A width of 2 at scale 0.5 is 4 pixels, so each side moves out by 5.
    Rect_Inflate(r, LineWidthPixels(*document_) + 1);
    // Cutting to the drawing rectangle keeps the copy off the rest of the window and within the
    // area the buffer was drawn for.
    r = Intersection(r, Drag_DrawingRect(*document_));
    if (IsEmptyArea(r)) return;
    VwPort* window = document_->Port();
    window->SetForeIndex(0);
    Port_SetBackColorIndex(window, 1);
    BitMap_CopyBits(port_, window, r, r, kCopyMode);
    Port_SetBackColorIndex(window, 2);
}

int32_t Drag_LineWidthPixels(double lineWidth, double scale) {
    // The scale divides: a width of 1 at scale 0.4 is 2.5 and rounds to 3.
    const double w = std::round(scale != 0.0 ? lineWidth / scale : lineWidth);
    // A width from a document's settings may be anything; beyond the 16-bit range it means nothing.
    if (!(w > 0)) return 0;
    // The limit is tested before the cast, because converting a double that does not fit the
    // integer is undefined. NaN has already become 0 above, as it fails the w > 0 test.
    return w < INT16_MAX ? static_cast<int32_t>(w) : INT16_MAX;
}

// The point is read but not changed; a caller that needs it after a scroll must adjust it, as
// Drag_MousePoint does. The extra rectangle is moved only when the window scrolls.
bool Drag_AutoScroll(Point& point, const Rect& target, Rect* extra, bool exact, SvSelection& selection) {
    Document* document = selection.GetDocument();
    if (!document || !document->Port()) return false;
    if (auto refuses = Drag_Services().refusesScrolling)
        if (refuses(*document)) return false;
    const Rect V = Drag_DrawingRect(*document);
    const Rect D = document->CurrentDrawing() ? Document_DocRectToPixels(*document, document->DrawingArea()) : Rect{};
    Rect T{std::max(target.top, D.top), std::max(target.left, D.left), std::min(target.bottom, D.bottom),
           std::min(target.right, D.right)};
    const Rect W = extra ? Intersection(V, *extra) : V;
    // Changes only a target longer than the window part, so that an overhang which cannot be
    // avoided does not cause scrolling. With the window at 100..300, a target of 50..280 becomes
    // 100..280. A target reaching both edges is replaced by the window part only if it is also
    // longer than the full drawing rectangle.
    const auto keepSide = [](int32_t& tLow, int32_t& tHigh, int32_t wLow, int32_t wHigh, int32_t vLow, int32_t vHigh) {
        if (tHigh - tLow <= wHigh - wLow) return;
        if (tHigh < wHigh)
            tLow = wLow;
        else if (tLow > wLow)
            tHigh = wHigh;
        else if (tHigh - tLow > vHigh - vLow) {
            tLow = wLow;
            tHigh = wHigh;
        }
    };
    keepSide(T.left, T.right, W.left, W.right, V.left, V.right);
    keepSide(T.top, T.bottom, W.top, W.bottom, V.top, V.bottom);
    Rect P = PortRect(document->Port());
    // The limit moves in as the pointer nears the target's right end. For a bare point inside the
    // drawing area the two coincide, so the full 16 is taken: in a port ending at 600 the limit is
    // 584, and a pointer at 590 scrolls by 1, one at 595 by 16.
    if (T.right - point.h < kEdgeRoom) P.right -= kEdgeRoom - (T.right - point.h);
    if (T.bottom - point.v < kEdgeRoom) P.bottom -= kEdgeRoom - (T.bottom - point.v);
    int32_t valueV = 0, valueH = 0;
    const int32_t dv = CutStep(*document, true, AxisStep(T.top, T.bottom, W.top, W.bottom, P.top, P.bottom, exact), valueV);
    const int32_t dh =
        CutStep(*document, false, AxisStep(T.left, T.right, W.left, W.right, P.left, P.right, exact), valueH);
    uint32_t& pending = Drag_PendingScrollTick();
    if (exact) {
        pending = 0;
    } else {
        // Having nothing to scroll also cancels a wait in progress, so a pointer that returns from
        // the edge starts the delay afresh.
        if (dv == 0 && dh == 0) {
            pending = 0;
            return false;
        }
        const uint32_t now = Time_TickCount();
        if (pending == 0) {
            pending = now;
            return false;
        }
        // The first request merely starts the clock: one made at tick 100 scrolls from tick 103
        // on. The unsigned difference stays right when the tick counter wraps round.
        if (now - pending < kScrollTicks) return false;
    }
    if (dv == 0 && dh == 0) return false;
    // The ruler marks are inverted into the window; they go before it scrolls.
    if (RulersShown(*document)) Document_TrackCrossHair(*document, -1, -1);
    (Drag_Services().scrollTo ? Drag_Services().scrollTo : &WindowScrollTo)(*document, valueV + dv, valueH + dh);
    if (extra) {
        // These are the steps after cutting to the bars' ranges, so the rectangle follows the
        // distance really scrolled, not the one asked for.
        extra->top -= dv;
        extra->bottom -= dv;
        extra->left -= dh;
        extra->right -= dh;
    }
    // Clearing the tick makes the next step wait again, which sets the pace of continuous
    // scrolling.
    pending = 0;
    return true;
}

bool Drag_AutoScrollToPoint(Point& point, SvSelection& selection) {
    // A target without size passes keepSide unchanged unless the drawing area cuts it, so the
    // pointer itself decides the scroll.
    const Rect target{point.v, point.h, point.v, point.h};
    return Drag_AutoScroll(point, target, nullptr, false, selection);
}

bool Drag_MousePointNoScroll(Document* document, Point& point, const Rect& limit) {
    if (!document || !document->Port()) return false;
    Port_GetMouse(document->Port(), point);
    // The bottom edge is exclusive: a limit of 10..50 keeps the point in 10..49. The inner max
    // keeps the bounds in order for an empty limit, where std::clamp would otherwise be undefined,
    // and the point lands on limit.top.
    point.v = std::clamp(point.v, limit.top, std::max(limit.top, limit.bottom - 1));
    point.h = std::clamp(point.h, limit.left, std::max(limit.left, limit.right - 1));
    return false;
}

bool Drag_MousePoint(Point& point, const Rect& limit, SvSelection& selection) {
    Document* document = selection.GetDocument();
    if (!document || !document->Port()) return false;
    const Rect before = PortRect(document->Port());
    Port_GetMouse(document->Port(), point);
    const bool scrolled = Drag_AutoScrollToPoint(point, selection);
    if (scrolled) {
        const Rect after = PortRect(document->Port());
        // The point was read before the scroll, so it is shifted by the change of the port's
        // origin to stay under the pointer in the new coordinates.
        point.v += after.top - before.top;
        point.h += after.left - before.left;
    }
    // Limiting comes after the scroll request, which needs the unlimited position to notice that
    // the pointer has left the window.
    point.v = std::clamp(point.v, limit.top, std::max(limit.top, limit.bottom - 1));
    point.h = std::clamp(point.h, limit.left, std::max(limit.left, limit.right - 1));
    // Drag_AutoScroll moves the marks to -1, -1 before it scrolls; here they are set again at the
    // limited point.
    if (RulersShown(*document)) Document_TrackCrossHair(*document, point.h, point.v);
    return scrolled;
}
