// The template tool's clicks and drag, and the copy of a template cell into a drawing.
#include "editing/tools/TemplateTool.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/BusyCursor.h"
#include "clipboard/CopyPaste.h"
#include "docio/DocumentReading.h"
#include "docio/DocumentWriting.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "document/Undo.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "drawing/HitTesting.h"
#include "drawing/ObjectDrawing.h"
#include "drawing/ViewTransform.h"
#include "editing/commands/JoinCommand.h"
#include "graphics/TransformSelection.h"
#include "drawing/DragBuffer.h"
#include "editing/tools/DragFeedback.h"
#include "editing/tools/RingBuild.h"
#include "editing/tools/ToolConstraint.h"
#include "framework/Alert.h"
#include "framework/Cursor.h"
#include "framework/Event.h"
#include "framework/Port.h"
#include "framework/portable/Stream.h"

namespace {

// Turns a press into one VwTransform and passes it, with the chosen cell's drawing, to
// Template_Insert. The bond click and the drag lay the segment from Template_AttachmentPoints onto
// a bond or a dragged line; the plain click moves, scales and, on a bonded atom, turns the
// template. Template_Insert then writes the cell to a byte stream, reads it into the target
// drawing, transforms the new objects and joins them to the old ones, in that order. The choice
// and the note shown without one live in a single static record, which is checked again at each
// use.
struct CurrentTemplate {
    Document* document = nullptr;
    // The document's serial number when it was chosen, which tells it from a later document at the
    // same address.
    uint32_t serial = 0;
    int32_t cell = -1;
    int16_t message = kMsgChooseTemplate;
};

CurrentTemplate& Current() {
    static CurrentTemplate current;
    return current;
}

double TemplateDistance(const DPoint& a, const DPoint& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

SVAtom* TemplateAtomAt(SVDrawing* drawing, const DPoint& point) {
    return static_cast<SVAtom*>(Drawing_FindObjectAt(*drawing, point, nullptr));
}

const std::vector<SVObject*>& AtomsOf(SVDrawing* drawing) {
    return drawing->KindList(SVObjectKind::Atom);
}

double BondLengthOf(SVDrawing* drawing) {
    return drawing->Setting(SVSettingId::BondLength).doubleValue;
}

// DPoint is written y first, then x: bounds with top 10, bottom 30, left 0 and right 50 give y 20
// and x 25.
DPoint BoundsCentre(SVDrawing* drawing) {
    const DRect r = drawing->ObjectsBounds();
    return DPoint{(r.top + r.bottom) / 2, (r.left + r.right) / 2};
}

// Shows the tool's note when no template is chosen; the template drawing otherwise.
SVDrawing* ChosenTemplateOrNote() {
    SVDrawing* drawing = Template_CurrentDrawing();
    if (!drawing) Alert_ShowString(1, Template_ToolMessage());
    return drawing;
}

// The sum of the unit vectors from the atom to its neighbours.
DPoint NeighbourDirection(const SVAtom* atom) {
    DPoint sum{0, 0};
    for (const SVBond* bond : atom->bonds) {
        const SVAtom* other = bond->OtherAtom(atom);
        const double d = TemplateDistance(other->position, atom->position);
        if (!other || d == 0) continue;
        sum.x += (other->position.x - atom->position.x) / d;
        sum.y += (other->position.y - atom->position.y) / d;
    }
    // Opposite neighbours cancel: unit vectors (1, 0) and (-1, 0) sum to zero, which
    // Tool_ClickTemplate takes as no direction to turn by.
    return sum;
}

Rect TemplatePixelOf(const SVViewTransform& view, const DPoint& p) {
    const int32_t v = View_DocToPixelY(view, p.y), h = View_DocToPixelX(view, p.x);
    return Rect{v, h, v + 1, h + 1};
}

// The template's atoms and bonds through the transform, in the port, growing the area.
void PreviewTemplate(SVDrawing* target, SVDrawing* templateDrawing, const VwTransform& t, VwPort* port, Rect& area) {
    const SVViewTransform& view = *target->View();
    for (SVObject* object : AtomsOf(templateDrawing)) {
        DPoint p;
        Transform_MapPoint(t, p, static_cast<SVAtom*>(object)->position);
        // A template atom that lands on an existing atom marks that atom, showing where the
        // release will join the two.
        if (SVAtom* existing = TemplateAtomAt(target, p)) {
            Atom_Highlight(existing, port, -1);
            Drag_WidenRect(area, Atom_HighlightRect(existing, -1));
        } else {
            Drag_WidenRect(area, TemplatePixelOf(view, p));
        }
    }
    for (SVObject* object : templateDrawing->KindList(SVObjectKind::Bond)) {
        auto* bond = static_cast<SVBond*>(object);
        if (!bond->atom1 || !bond->atom2) continue;
        DPoint p, q;
        Transform_MapPoint(t, p, bond->atom1->position);
        Transform_MapPoint(t, q, bond->atom2->position);
        target->DrawPolyline(port, {p, q});
        Drag_WidenRect(area, TemplatePixelOf(view, p));
        Drag_WidenRect(area, TemplatePixelOf(view, q));
    }
}

} // namespace

// --- The chosen template ---------------------------------------------------------------------------

void Template_SetCurrent(Document* document, int32_t cell) {
    Current().document = document;
    Current().serial = document ? document->SerialNumber() : 0;
    Current().cell = document ? cell : -1;
}

Document* Template_CurrentDocument() {
    Document* document = Current().document;
    // The order matters: the pointer may outlive its document, so Document_IsOpen comes before the
    // serial number is read through it.
    if (!document || !Document_IsOpen(document) || document->SerialNumber() != Current().serial) return nullptr;
    return document;
}

// Gives the stored cell without checking it against the number of drawings;
// Template_CurrentDrawing does that.
int32_t Template_CurrentCell() {
    return Template_CurrentDocument() ? Current().cell : -1;
}

SVDrawing* Template_CurrentDrawing() {
    Document* document = Template_CurrentDocument();
    const int32_t cell = Current().cell;
    if (!document || cell < 0 || cell >= static_cast<int32_t>(document->Drawings().size())) return nullptr;
    return document->Drawings()[static_cast<size_t>(cell)].get();
}

void Template_SetToolMessage(int16_t id) {
    Current().message = id;
}

int16_t Template_ToolMessage() {
    return Current().message;
}

// --- Geometry of the template ------------------------------------------------------------------------

SVAtom* Template_AnchorAtom(SVDrawing* templateDrawing) {
    if (!templateDrawing) return nullptr;
    SVAtom* anchor = nullptr;
    for (SVObject* object : AtomsOf(templateDrawing)) {
        auto* atom = static_cast<SVAtom*>(object);
        // The first atom is taken even without bonds, so a template of single atoms still has an
        // anchor. Bonded atoms at (x, y) (5, 3), (2, 7) and (2, 4) give the third: the second wins
        // on x, the third on y.
        if (!anchor) {
            anchor = atom;
            continue;
        }
        if (atom->bonds.empty()) continue;
        const DPoint &p = atom->position, &q = anchor->position;
        if (p.x < q.x || (p.x == q.x && p.y < q.y)) anchor = atom;
    }
    return anchor;
}

bool Template_AttachmentPoints(SVDrawing* templateDrawing, DPoint& a, DPoint& b) {
    if (!templateDrawing || templateDrawing->CountObjects() == 0) return false;
    const double length = BondLengthOf(templateDrawing);
    SVAtom* anchor = Template_AnchorAtom(templateDrawing);
    if (!anchor) {
        a = BoundsCentre(templateDrawing);
        b = DPoint{a.y + length, a.x};
        return true;
    }
    a = anchor->position;
    // An anchor without bonds: the segment runs straight down by the bond length, as for a
    // template without atoms (not to the template's origin, which may lie anywhere).
    b = DPoint{a.y + length, a.x};
    // With one bond there is nothing to choose: the segment is that bond, from the anchor to its
    // neighbour.
    if (anchor->bonds.size() == 1) {
        b = anchor->bonds[0]->OtherAtom(anchor)->position;
        return true;
    }
    if (anchor->bonds.empty()) return true;
    // Despite their names, up ends as the offset of the lowest-running bond and down as that of
    // the highest-running one. Each starts at the opposite vertical, so the first neighbour to the
    // right replaces both.
    DPoint up{-1, 0}, down{1, 0}; // (dy, dx): U and M
    const DPoint origin = a;
    for (const SVBond* bond : anchor->bonds) {
        const DPoint r = bond->OtherAtom(anchor)->position;
        // A bonded anchor is the leftmost bonded atom, so dx is not negative and the slopes dy /
        // dx can be compared by cross-multiplying, without a division.
        const double dx = r.x - origin.x, dy = r.y - origin.y;
        if (dx == 0) {
            if (dy > 0) {
                b = r;
            } else {
                b = origin;
                a = r;
            }
            return true;
        }
        if (dx * up.y < dy * up.x) {
            up = DPoint{dy, dx};
            b = r;
        }
        if (dx * down.y > dy * down.x) down = DPoint{dy, dx};
    }
    // True when the highest-running bond is steeper than the lowest-running one. With neighbours
    // at (dx, dy) (10, 5) and (5, -10), up is (10, 5) and down is (5, -10); 5 * 5 = 25 is less
    // than 100, so the segment runs from the upper neighbour down to the anchor. Equal slopes keep
    // the anchor as a.
    if (down.x * up.y < -(down.y * up.x)) {
        b = origin;
        a = DPoint{origin.y + down.y, origin.x + down.x};
    }
    return true;
}

int32_t Template_SideScore(const SVAtom* atom, const SVAtom* other) {
    int32_t count = 0, sum = 0;
    for (const SVBond* bond : atom->bonds) {
        const SVAtom* r = bond->OtherAtom(atom);
        if (!r || r == other) continue;
        // The sign of this cross product tells the side of the line from atom to other. With other
        // at (1, 0) from the atom, a neighbour at (0, -1), above, gives s = 1 and counts -1; one
        // below counts +1, as does one on the line itself.
        const double s = (r->position.x - atom->position.x) * (other->position.y - atom->position.y) -
                         (r->position.y - atom->position.y) * (other->position.x - atom->position.x);
        const int32_t bonds = static_cast<int32_t>(r->bonds.size());
        if (s > 0) {
            --count;
            sum -= bonds;
        } else {
            ++count;
            sum += bonds;
        }
    }
    // The neighbours' own bond counts decide only when both sides hold equally many neighbours.
    return count != 0 ? count : sum;
}

double Template_ReferenceBondLength(SVDrawing* templateDrawing) {
    if (!templateDrawing) return 0;
    SvAllObjects* all = Drawing_AllObjects(templateDrawing, false);
    const double median = all ? all->MedianBondLength() : 0;
    // The median is 0 when there is no selection to measure; the document's setting then stands
    // in.
    if (median > 0) return median;
    return templateDrawing->GetDocument()->Setting(SVSettingId::BondLength).doubleValue;
}

// --- Copying the template --------------------------------------------------------------------------

OSErr Template_Insert(SVDrawing* drawing, SVDrawing* templateDrawing, const VwTransform& transform, bool) {
    if (!drawing || !templateDrawing) return 0;
    SvAllObjects* all = Drawing_AllObjects(templateDrawing, true);
    if (!all) return 0;
    // The cell's page alone: the whole grid would bring every cell along.
    std::string bytes;
    {
        VwOutStreamString stream(bytes);
        const bool pageOnly = true;
        if (Document_WriteSVXStream(all, &stream, &pageOnly) != noErr) bytes.clear();
    }
    // A failed write also ends here, with status 0 and before the selection or the target drawing
    // is touched.
    if (bytes.empty()) return 0;
    Document* document = drawing->GetDocument();
    document->UnselectAllQuietly();
    document->ClearNewSelection();
    // Must be taken before the read, since it is what tells the new objects from the old ones
    // afterwards.
    const SVObjectSet before(drawing->Objects().begin(), drawing->Objects().end());
    const int32_t countBefore = drawing->CountObjects();
    if (OSErr status = Document_ReadSVXBytes(drawing, bytes, kReadKeepPositions)) return status;
    const std::vector<SVObject*> recorded = Paste_RecordCreatedObjects(*drawing, before);
    SVObjectSet created(recorded.begin(), recorded.end()), old;
    // Adds any new object of the drawing that the recording did not return; the set absorbs those
    // it did.
    for (SVObject* object : drawing->Objects()) (before.count(object) ? old : created).insert(object);
    if (created.empty()) return kAlertNothingCreated;
    {
        // The new objects' creation records undo them wherever they lie.
        SVUndoSuspender quiet(document);
        SvSetSelection fresh(drawing, false, created);
        Objects_TransformSelection(fresh, transform);
    }
    {
        SvSetSelection fresh(drawing, false, created);
        SvSetSelection earlier(drawing, false, old);
        // Joining needs the final positions, so it follows the transform. It also runs outside the
        // suspender, because it can affect earlier atoms, which the creation records do not cover.
        Selection_JoinAtoms(fresh, earlier);
    }
    Rect area{};
    // Goes through the drawing's present objects rather than created, because joining may have
    // taken some of the created ones away.
    for (SVObject* object : drawing->Objects())
        if (!before.count(object)) {
            object->Update();
            Drag_WidenRect(area, object->GetDrawnPixelBounds());
        }
    Rect_Inflate(area, 2);
    document->InvalidateRect(area);
    // The join can absorb what was read: 12 objects before and 12 after report that nothing was
    // created, although the read succeeded.
    if (drawing->CountObjects() <= countBefore) return kAlertNothingCreated;
    return 0;
}

// --- The tool -------------------------------------------------------------------------------------

void Tool_ClickTemplateOnBond(SVBond* bond, bool control) {
    SVDrawing* templateDrawing = ChosenTemplateOrNote();
    if (!templateDrawing || !bond || !bond->atom1 || !bond->atom2) return;
    if (templateDrawing->CountObjects() == 0) return;
    DPoint a, b;
    if (!Template_AttachmentPoints(templateDrawing, a, b)) return;
    DPoint p1 = bond->atom1->position, p2 = bond->atom2->position;
    // Seen from opposite ends, the same side gets opposite signs. For a level bond with atom1 on
    // the left and one further neighbour above each end, o is -1 and u is +1, so the ends are
    // swapped.
    const int32_t o = Template_SideScore(bond->atom1, bond->atom2);
    const int32_t u = Template_SideScore(bond->atom2, bond->atom1);
    bool swap;
    if (o != u)
        swap = o < u;
    else if (std::fabs(p2.y - p1.y) >= std::fabs(p2.x - p1.x))
        swap = p2.y > p1.y;
    else
        swap = p2.x < p1.x;
    // Swapping the ends lays the template on the other side of the bond. On equal scores the
    // coordinates decide, not the order of the bond's atoms: for a steep bond p1 becomes the lower
    // end, for a flat one the left end.
    if (swap) std::swap(p1, p2);
    VwTransform t;
    Transform_FromSegments(t, a, b, p1, p2);
    if (OSErr status = Template_Insert(bond->GetDrawing(), templateDrawing, t, control))
        Alert_ShowString(1, status);
}

void Tool_ClickTemplate(SVDrawing* drawing, const DPoint& point, bool control) {
    SVDrawing* templateDrawing = ChosenTemplateOrNote();
    if (!templateDrawing || !drawing || templateDrawing->CountObjects() == 0) return;
    const double reference = Template_ReferenceBondLength(templateDrawing);
    // Brings the template to the target's bond length: 30 in the drawing against a reference of 15
    // doubles it.
    const double scale = reference > 0 ? BondLengthOf(drawing) / reference : 1.0;
    VwTransform t;
    Transform_SetIdentity(t);
    if (SVAtom* atom = TemplateAtomAt(drawing, point)) {
        SVAtom* anchor = Template_AnchorAtom(templateDrawing);
        // Only a template without atoms has no anchor. It cannot be attached to an atom, though
        // the branch below can still place it on empty paper.
        if (!anchor) {
            Alert_ShowString(1, kAlertTemplateWithoutBonds);
            return;
        }
        // Scaling and turning act about the origin, so the anchor is moved there first and out to
        // the clicked atom last.
        Transform_Translate(t, -anchor->position.x, -anchor->position.y);
        Transform_Scale(t, scale);
        if (!atom->bonds.empty()) {
            // Turns the anchor's bonds to point away from the atom's own. If the atom's only
            // neighbour lies to the left, f becomes (1, 0) at angle 0; an anchor whose bonds point
            // to angle pi/2 is turned by -pi/2. If either sum is zero there is no angle to take
            // and the template keeps its orientation.
            const DPoint g = NeighbourDirection(anchor);
            DPoint f = NeighbourDirection(atom);
            f = DPoint{-f.y, -f.x};
            if ((f.x != 0 || f.y != 0) && (g.x != 0 || g.y != 0))
                Transform_Rotate(t, std::atan2(f.y, f.x) - std::atan2(g.y, g.x));
        }
        Transform_Translate(t, atom->position.x, atom->position.y);
    } else {
        // On empty paper there is nothing to align with, so the template is centred and scaled but
        // not turned.
        const DPoint centre = BoundsCentre(templateDrawing);
        Transform_Translate(t, -centre.x, -centre.y);
        Transform_Scale(t, scale);
        Transform_Translate(t, point.x, point.y);
    }
    if (OSErr status = Template_Insert(drawing, templateDrawing, t, control)) Alert_ShowString(1, status);
}

void Tool_TrackTemplate(SVAtom* atom) {
    SVDrawing* templateDrawing = ChosenTemplateOrNote();
    if (!templateDrawing || !atom || !atom->GetDrawing() || templateDrawing->CountObjects() == 0) return;
    SVDrawing* drawing = atom->GetDrawing();
    Document* document = drawing->GetDocument();
    if (SvAllObjects* all = Drawing_AllObjects(templateDrawing, false)) all->RecomputeMembers();
    DPoint a, b;
    if (!Template_AttachmentPoints(templateDrawing, a, b)) return;
    const SVViewTransform& view = *drawing->View();
    const DPoint s = atom->position;
    const Point startPixel{View_DocToPixelY(view, s.y), View_DocToPixelX(view, s.x)};
    const double reference = Template_ReferenceBondLength(templateDrawing);
    // The attachment segment's length once scaled to the atom's bond length: a segment of 15 with
    // reference 15 and a setting of 30 gives 30. Zero switches the constraint off in the loop
    // below.
    const double length =
        reference > 0 ? TemplateDistance(a, b) * atom->GetSetting(SVSettingId::BondLength).doubleValue / reference : 0;

    Atom_Highlight(atom, document->Port(), -1);
    SVDragBuffer buffer(document);
    if (!buffer.IsValid()) return;
    VwPort* port = buffer.Port();
    buffer.SetRect(atom->GetPixelBounds());
    Cursor_Set(2);
    // Puts the fixed-length and fixed-angle preferences back on every way out of the drag.
    ToolConstraintScope constraints;
    SVObjectSet members(drawing->Objects().begin(), drawing->Objects().end());
    SvSetSelection selection(drawing, false, members);
    const Rect limit = Drag_DrawingRect(*document);
    Rect lastArea = selection.DeviceBounds();
    // No mouse position equals this, so the first pass of the loop always draws.
    Point lastPixel{INT32_MIN, INT32_MIN};
    bool lastControl = false;
    bool control = false;
    SVAtom* target = atom;
    DPoint end = s;
    VwTransform t;
    Transform_SetIdentity(t);

    while (Event_StillDown()) {
        Point pixel;
        const bool scrolled = Drag_MousePoint(pixel, limit, selection);
        // Scrolling moves everything in the window, so the whole drawing rectangle has to be shown
        // again.
        if (scrolled) lastArea = limit;
        const DPoint p{View_PixelToDocY(view, pixel.v), View_PixelToDocX(view, pixel.h)};
        control = Event_IsKeyDown(kMacControlKey);
        constraints.FollowAltKey(Event_IsKeyDown(kMacOptionKey));
        if (atom->HitTest(p)) {
            end = s;
        } else {
            end = p;
            if ((Tool_FixedAngles() || Tool_FixedLengths()) && length > 0) Geom_ConstrainPoint(end, s, length);
            // In the start's own pixel column or row the exact coordinate is taken over, so that
            // pixel rounding does not tilt a vertical or level drag.
            if (pixel.h == startPixel.h) end.x = s.x;
            if (pixel.v == startPixel.v) end.y = s.y;
        }
        if (!scrolled && pixel.h == lastPixel.h && pixel.v == lastPixel.v && control == lastControl) continue;
        lastPixel = pixel;
        lastControl = control;
        target = TemplateAtomAt(drawing, end);
        // Over another atom the segment ends exactly on that atom's position, not on the pointer.
        // A null target is also unequal to atom and leaves the end free.
        if (target != atom) Transform_FromSegments(t, a, b, s, target ? target->position : end);

        buffer.Draw(false);
        Rect area{};
        if (target != atom) {
            area = atom->GetPixelBounds();
            // Keeps anything the preview does from being recorded as an undoable change.
            document->SuspendUndo();
            port->SetForeIndex(3);
            PreviewTemplate(drawing, templateDrawing, t, port, area);
            port->SetForeIndex(0);
            document->ResumeUndo();
        } else {
            Atom_Highlight(atom, port, -1);
            area = Atom_HighlightRect(atom, -1);
        }
        // Covers the previous preview as well as the new one; otherwise parts of the old one would
        // stay on the screen.
        Rect showArea = area;
        Drag_WidenRect(showArea, lastArea);
        buffer.Show(showArea);
        lastArea = area;
    }

    // Restored here rather than at the end of the scope, so that the insertion and its alert
    // already run with the user's own preferences.
    constraints.Restore();
    buffer.Draw(true);
    buffer.Show(lastArea);
    // Releasing on the starting atom inserts nothing.
    if (target == atom) {
        Atom_Highlight(atom, document->Port(), -1);
        return;
    }
    if (SVAtom* at = TemplateAtomAt(drawing, end)) Transform_FromSegments(t, a, b, s, at->position);
    const BusyCursor busy(1.0);
    if (OSErr status = Template_Insert(drawing, templateDrawing, t, control)) Alert_ShowString(1, status);
}
