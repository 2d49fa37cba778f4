/*
 * Turns a drag that starts on an atom into a change of the drawing's manual atom pairs.
 * Tool_ReactionMap first tracks the pointer, then checks the elements, and only then lets SetPair
 * touch the map, so a drag refused at the warning changes no pair. The tracked result has three
 * meanings: another atom is paired with the start atom, null clears the start atom's pair, and the
 * start atom itself leaves the map alone.
 */
#include "analysis/ReactionMapTool.h"

#include "docio/ReactionMap.h"
#include "analysis/ReactionMapping.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "drawing/HitTesting.h"
#include "drawing/ViewTransform.h"
#include "drawing/DragBuffer.h"
#include "framework/Alert.h"
#include "framework/Event.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "framework/ToolboxShims.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "settings/Preferences.h"

namespace {

constexpr int16_t kAlertCaution = 2;
constexpr int16_t kAnswerCancel = 2;

// Window pixels of a document point through the current drawing's view.
Point PixelOf(const SVDrawing& drawing, const DPoint& p) {
    const SVViewTransform& view = *drawing.View();
    return Point{int16_t(View_DocToPixelY(view, p.y)), int16_t(View_DocToPixelX(view, p.x))};
}

Rect AroundPoint(Point p, int16_t margin) {
    return Rect{int16_t(p.v - margin), int16_t(p.h - margin), int16_t(p.v + margin), int16_t(p.h + margin)};
}

// The margin of 6 leaves room for the 4-pixel frame round the target, so the area covers all that
// a pass draws.
Rect Spanning(Point a, Point b) {
    Rect r;
    Rect_Union(r, AroundPoint(a, 6), AroundPoint(b, 6));
    return r;
}

// The atom of the start atom's drawing under the window point, or none.
SVAtom* TargetAt(Document& document, const SVAtom& start, Point pixel) {
    SVDrawing* current = document.CurrentDrawing();
    if (!current || !start.GetDrawing()) return nullptr;
    const DPoint p{View_PixelToDocY(*current->View(), pixel.v), View_PixelToDocX(*current->View(), pixel.h)};
    SVObject* object = Drawing_FindObjectAt(*start.GetDrawing(), p, nullptr);
    if (!object || object->Kind() != SVObjectKind::Atom || object->GetDrawing() != start.GetDrawing()) return nullptr;
    auto* atom = static_cast<SVAtom*>(object);
    return atom->nodeType == NodeType::ConnectionPoint ? nullptr : atom;
}

// Follows the button until it is released, drawing a line from the start atom to the atom under
// the pointer (or the pointer); the atom under the release, none over anything else.
SVAtom* TrackDrag(Document& document, SVAtom& start) {
    SVDrawing& drawing = *start.GetDrawing();
    SVDragBuffer buffer(&document);
    SvSelection* all = Drawing_AllObjects(&drawing, true);
    const Rect limit = document.GetDrawingAreaInWindow();
    // Stands for no position yet: the first pass always differs from it and is not counted as
    // movement.
    Point last{-32768, -32768};
    Rect shownBefore{};
    SVAtom* target = &start;
    bool moved = false;
    while (Event_StillDown()) {
        Point pixel{};
        const bool scrolled = all ? Drag_MousePoint(pixel, limit, *all) : (Port_GetMouse(document.Port(), pixel), false);
        if (pixel.v == last.v && pixel.h == last.h) continue;
        // Readings of (10,10), (10,10) and (10,11) set last, are skipped, and set moved, in that
        // order.
        moved = moved || last.v != -32768;
        last = pixel;
        target = TargetAt(document, start, pixel);
        // Comes after the target is found, so without a usable buffer the drag still works, just
        // without the line.
        if (!buffer.IsValid()) continue;
        const Point from = PixelOf(*document.CurrentDrawing(), start.position);
        const Point to = target ? PixelOf(*document.CurrentDrawing(), target->position) : pixel;
        Rect area = scrolled ? limit : AroundPoint(from, 6);
        buffer.Draw(true);
        if (target != &start) {
            VwPort* port = buffer.Port();
            port->MoveTo(from.h, from.v);
            port->LineTo(to.h, to.v);
            if (target) Port_FrameRect(port, AroundPoint(to, 4)); // the atom the drag would pair
            Rect_Union(area, area, Spanning(from, to));
        }
        // Joins in the area of the pass before, so its line is replaced too; shownBefore then
        // keeps this pass's area alone and does not grow with the drag.
        Rect shown = area;
        if (!Rect_IsEmpty(shownBefore)) Rect_Union(shown, area, shownBefore);
        buffer.Show(shown);
        shownBefore = area;
    }
    // A click gives null even though the pointer was over the start atom; a drag that comes back
    // to the start atom returns that atom.
    return moved ? target : nullptr;
}

// The two atoms may be paired: same element, or the user goes on after the warning.
bool ElementsAgree(Document& document, SVAtom& start, SVAtom& target) {
    // Two labels that both yield 0, no known element, count as equal and raise no question.
    if (ReactionMap_ElementOf(start) == ReactionMap_ElementOf(target)) return true;
    const int16_t answer = Alert_ShowString(kAlertCaution, kAlertMapDifferentElements);
    if (answer != kAnswerCancel) return true;
    Sound_SysBeep(5);
    if (document.Port()) Port_InvalRect(document.Port(), document.GetDrawingAreaInWindow());
    return false;
}

void SetPair(Document& document, SVAtom& start, SVAtom* target) {
    SVDrawing& drawing = *start.GetDrawing();
    SVReactionMap& map = SVReactionMap::Ensure(drawing);
    document.RedrawSelection(true);
    // Recorded before the pair changes; the automatic run below records no map undo of its own.
    map.RecordUndo();
    map.pairs.SetManualPair(&start, target);
    document.ClearNewSelection();
    document.AddToNewSelection(&start);
    if (target) document.AddToNewSelection(target);
    if (!target || !Prefs_App().automaticReactionMapping) return;
    // The true tells the run that a pair was just set, so the bonds at the newest manual pair are
    // marked again along with the automatic ones.
    if (SvSelection* all = Drawing_AllObjects(document.CurrentDrawing(), true))
        ReactionMap_MapSelection(*all, true);
    ReactionMap_Show(drawing);
}

} // namespace

void Tool_ReactionMap(Document& document, Point where, SVAtom* atom) {
    (void)where; // the tracking reads the pointer itself
    if (!atom || !atom->GetDrawing()) {
        Sound_SysBeep(1);
        return;
    }
    SVAtom* target = TrackDrag(document, *atom);
    if (target == atom) return;
    if (target && !ElementsAgree(document, *atom, *target)) return;
    SetPair(document, *atom, target);
}
