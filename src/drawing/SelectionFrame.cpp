// The selection frame.
#include "drawing/SelectionFrame.h"

#include <windows.h>

#include <algorithm>
#include <array>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "framework/BitMap.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "framework/Resources.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"

namespace {

int32_t Tolerance() { return SVObject::PickTolerance() > 0 ? SVObject::PickTolerance() : 3; }

SvSelection* UserSelection(SVDrawing* drawing) {
    SvSelection* selection = drawing ? Drawing_UserSelection(drawing, false) : nullptr;
    return selection && !selection->Members().empty() ? selection : nullptr;
}

bool CanTransform(SvSelection& selection, bool rotate) {
    if (rotate) return selection.CanRotate();
    for (SVObject* object : selection.Members())
        if (rotate ? object->CanRotate() : (object->CanScale() || object->CanRotate())) return true;
    return false;
}

// The selected atoms drawn as plain vertices, which show a small square each.
template <class Visit> void ForMarkedAtoms(SvSelection& selection, Visit visit) {
    for (SVObject* object : selection.SelectedAtoms()) {
        auto* atom = static_cast<SVAtom*>(object);
        if (atom->nodeType == NodeType::Vertex) visit(*atom);
    }
}

constexpr int16_t kOutlinePatternId = 128;

// The pattern the outline is painted with, made once from its resource; each animation step
// turns its rows by three, so the dashes move along the outline.
struct OutlinePattern {
    uint8_t rows[8] = {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1};
    bool loaded = false;
};

OutlinePattern& Outline() {
    static OutlinePattern outline;
    if (!outline.loaded) {
        outline.loaded = true;
        VwPattern pattern = Rsrc_GetPattern(kOutlinePatternId);
        if (pattern && pattern != Pattern_Solid()) {
            uint8_t bytes[8];
            Pattern_GetBytes(pattern, bytes); // answers the bitmap's rows, ones where the pattern is white
            for (int i = 0; i < 8; ++i) outline.rows[i] = static_cast<uint8_t>(~bytes[i]);
        }
    }
    return outline;
}

void TurnOutlinePattern() {
    OutlinePattern& outline = Outline();
    uint8_t turned[8];
    for (int i = 0; i < 8; ++i) turned[i] = outline.rows[(i + 3) % 8];
    std::copy(std::begin(turned), std::end(turned), outline.rows);
}

// The four one-pixel sides of the frame.
std::array<Rect, 4> OutlineSides(const Rect& f) {
    return {Rect{f.top, f.left, f.top + 1, f.right}, Rect{f.bottom - 1, f.left, f.bottom, f.right},
            Rect{f.top, f.left, f.bottom, f.left + 1}, Rect{f.top, f.right - 1, f.bottom, f.right}};
}

// Ternary raster operation "pattern and destination": the pattern's black dashes go over what
// is drawn, its gaps leave the drawing as it is, so a bond that the outline crosses stays whole
// between the dashes.
constexpr DWORD kDashesOverDrawing = 0x00A000C9;

// The one-pixel outline of the frame in the outline pattern: black dashes over the drawing, or
// black and white when the pixels under the outline cannot be had again (opaque).
void PaintOutline(HDC dc, const Rect& f, bool opaque = false) {
    VwPattern pattern = Pattern_New(Outline().rows);
    HBRUSH brush = pattern ? CreatePatternBrush(pattern) : nullptr;
    if (!brush) {
        if (pattern) Pattern_Dispose(pattern);
        return;
    }
    const int saved = SaveDC(dc);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    SelectObject(dc, brush);
    for (const Rect& side : OutlineSides(f))
        PatBlt(dc, side.left, side.top, side.right - side.left, side.bottom - side.top,
               opaque ? PATCOPY : kDashesOverDrawing);
    RestoreDC(dc, saved);
    DeleteObject(brush);
    Pattern_Dispose(pattern);
}

// A quarter circle from 180 degrees, sweeping 90, about the frame's top-right corner.
void PaintRotateHandle(HDC dc, const Rect& f) {
    const int32_t t = Tolerance();
    const int32_t l = f.right - t / 2 - t - 3, tp = f.top - t / 2 - t - 1;
    const int32_t r = f.right + t / 2 + t + 1, b = f.top + t / 2 + t + 3;
    const int32_t cx = (l + r) / 2, cy = (tp + b) / 2;
    HPEN solid = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, solid);
    // The quarter inside the frame's corner, from its left point round to its bottom point:
    // the part that a press on the handle hits.
    Arc(dc, l, tp, r, b, l, cy, cx, b);
    SelectObject(dc, old);
    DeleteObject(solid);
}

// The resize handle inside the bottom-right corner and the rotate handle about the top-right
// one, for a selection that can be resized or rotated.
void PaintHandles(HDC dc, const Rect& f, SvSelection& selection) {
    const int32_t side = SelectionFrame_HandleSide();
    if (CanTransform(selection, false)) {
        const RECT handle{f.right - side, f.bottom - side, f.right - 1, f.bottom - 1};
        FillRect(dc, &handle, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    if (CanTransform(selection, true)) PaintRotateHandle(dc, f);
}

// Puts back the document's image under the frame's outline, as the offscreen image holds it
// (the drawing without the frame); false when that image is not up to date, or while a text is
// being edited (the window shows it as typed, the image as it was).
bool RestoreUnderOutline(Document& document, VwPort* port, const Rect& f, const Rect& drawingArea) {
    if (document.ActiveText() || !document.IsOffscreenImageValid()) return false;
    VwPort* image = document.OffscreenPort();
    port->SetForeIndex(0);
    Port_SetBackColorIndex(port, 1);
    for (const Rect& side : OutlineSides(f)) {
        Rect shown;
        Rect_Intersect(shown, side, drawingArea);
        if (shown.bottom > shown.top && shown.right > shown.left) BitMap_CopyBits(image, port, shown, shown, 0);
    }
    Port_SetBackColorIndex(port, 2);
    return true;
}

// The frame of a drawing with a selection, recomputed when stale; empty without one.
Rect CurrentFrame(SVDrawing* drawing) {
    if (drawing->SelectionFrameStale() || Rect_IsEmpty(drawing->SelectionFrame())) Drawing_RecomputeSelectionFrame(drawing);
    return drawing->SelectionFrame();
}

} // namespace

int32_t SelectionFrame_HandleSide() {
    const int32_t t = Tolerance();
    return t / 2 + t + 2;
}

namespace {

// What the frame draws: its outline, the handles on and beyond its corners.
Rect FrameArea(const Rect& f) {
    if (Rect_IsEmpty(f)) return Rect{};
    Rect area = f;
    Rect_Inflate(area, SelectionFrame_HandleSide() + 2);
    return area;
}

// A frame that moved or changed size is drawn afresh at both places.
void RepaintChangedFrame(SVDrawing* drawing, const Rect& before) {
    const Rect& now = drawing->SelectionFrame();
    Document* document = drawing->GetDocument();
    if (!document || now == before) return;
    document->RepaintArea(FrameArea(before));
    document->RepaintArea(FrameArea(now));
}

void ComputeSelectionFrame(SVDrawing* drawing) {
    SvSelection* selection = UserSelection(drawing);
    Document* document = drawing->GetDocument();
    if (!selection || !document || !drawing->View()) return;
    DRect bounds = selection->BoundsWithAttached();
    const double widen = 2 * document->Setting(SVSettingId::LineWidth).doubleValue;
    bounds.top -= widen, bounds.left -= widen, bounds.bottom += widen, bounds.right += widen;
    ForMarkedAtoms(*selection, [&](SVAtom& atom) {
        bounds.top = std::min(bounds.top, atom.position.y);
        bounds.left = std::min(bounds.left, atom.position.x);
        bounds.bottom = std::max(bounds.bottom, atom.position.y);
        bounds.right = std::max(bounds.right, atom.position.x);
    });
    Rect frame = View_DocRectToPixels(*drawing->View(), bounds);
    const int32_t t = Tolerance();
    Rect_Inflate(frame, t + t / 2);
    drawing->SelectionFrame() = frame;
}

} // namespace

void Drawing_RecomputeSelectionFrame(SVDrawing* drawing) {
    if (!drawing) return;
    const Rect before = drawing->SelectionFrame();
    drawing->SelectionFrameStale() = false;
    drawing->SelectionFrame() = Rect{};
    ComputeSelectionFrame(drawing);
    RepaintChangedFrame(drawing, before);
}

void Drawing_DrawSelectionFrame(SVDrawing* drawing, VwPort* port) {
    SvSelection* selection = UserSelection(drawing);
    if (!selection || !port) return;
    const Rect f = CurrentFrame(drawing);
    if (f.bottom <= f.top || f.right <= f.left) return;
    VwPortDC scope(port);
    HDC dc = scope.Get();
    if (!dc) return;
    PaintOutline(dc, f);
    const int saved = SaveDC(dc);
    PaintHandles(dc, f, *selection);
    // The selected atoms that draw no label show a small square at their place.
    const double w = 2 * drawing->GetDocument()->Setting(SVSettingId::LineWidth).doubleValue;
    ForMarkedAtoms(*selection, [&](SVAtom& atom) {
        const Rect r = View_DocRectToPixels(*drawing->View(), DRect{atom.position.y - w, atom.position.x - w,
                                                                      atom.position.y + w, atom.position.x + w});
        const RECT box{r.left, r.top, std::max(r.right + 1, r.left + 3), std::max(r.bottom + 1, r.top + 3)};
        FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    });
    RestoreDC(dc, saved);
}

void Drawing_AnimateSelection(SVDrawing* drawing, VwPort* port, const Rect& drawingArea) {
    SvSelection* selection = UserSelection(drawing);
    if (!selection || !port) return;
    const Rect f = CurrentFrame(drawing);
    if (f.bottom <= f.top || f.right <= f.left) return;
    Rect visible;
    Rect_Intersect(visible, f, drawingArea);
    if (visible.bottom <= visible.top || visible.right <= visible.left) return;
    TurnOutlinePattern();
    VwPortDC scope(port);
    HDC dc = scope.Get();
    if (!dc) return;
    // The dashes of the last step go: the drawing under the outline is put back first, and the
    // turned pattern goes over it. Without an image of the drawing the outline is painted whole.
    Document* document = drawing->GetDocument();
    const bool restored = document && RestoreUnderOutline(*document, port, f, drawingArea);
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, drawingArea.left, drawingArea.top, drawingArea.right, drawingArea.bottom);
    PaintOutline(dc, f, !restored);
    // The handles lie on the outline at the right-hand corners: they go over it again.
    PaintHandles(dc, f, *selection);
    RestoreDC(dc, saved);
}

void Document::AnimateSelection(VwPort* port) {
    if (SVDrawing* drawing = CurrentDrawing()) Drawing_AnimateSelection(drawing, port, Document_DrawingAreaRect(*this));
}

bool Drawing_HitResizeHandle(SVDrawing* drawing, Point where) {
    SvSelection* selection = UserSelection(drawing);
    if (!selection || !CanTransform(*selection, false)) return false;
    const Rect f = CurrentFrame(drawing);
    const int32_t side = SelectionFrame_HandleSide();
    return f.bottom - side <= where.v && where.v < f.bottom && f.right - side <= where.h && where.h < f.right;
}
