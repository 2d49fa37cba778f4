// Join of atoms and of curves.
#include "editing/commands/JoinCommand.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "document/AtomGeometry.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVGroup.h"
#include "document/Undo.h"
#include "drawing/ViewTransform.h"
#include "editing/commands/DependentUpdates.h"
#include "editing/undo/ObjectUndoRecords.h"
#include "graphics/SVSpline.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "graphics/TransformSelection.h"
#include "app/CommandRegistry.h"
#include "app/DocumentBinding.h"
#include "app/MenuStateServices.h"

namespace {

void InvalidateObjects(Document* document, const SVObjectSet& objects) {
    if (!document || !document->Port()) return;
    Rect area{};
    bool any = false;
    for (SVObject* object : objects) {
        if (object->IsDeleted()) continue;
        const Rect r = object->GetPixelBounds();
        // Empty rectangles are skipped, and the first usable one starts the union. Starting from
        // the zeroed area instead would stretch the result to the origin.
        if (r.bottom <= r.top || r.right <= r.left) continue;
        area = any ? Rect{std::min(area.top, r.top), std::min(area.left, r.left), std::max(area.bottom, r.bottom),
                          std::max(area.right, r.right)}
                   : r;
        any = true;
    }
    if (any) document->InvalidateRect(area);
}

// --- Atoms -------------------------------------------------------------------------------------

// The selected atoms and the plain atoms at the ends of the selected bonds.
std::vector<SVAtom*> JoinableAtoms(SvSelection& selection) {
    // Working on a set means that an atom which is both selected and the end of selected bonds is
    // listed once.
    SVObjectSet atoms(selection.SelectedAtoms());
    for (SVObject* object : selection.SelectedBonds()) {
        const auto* bond = static_cast<const SVBond*>(object);
        for (SVAtom* end : {bond->atom1, bond->atom2})
            if (end && end->nodeType == NodeType::Vertex) atoms.insert(end);
    }
    std::vector<SVAtom*> list;
    for (SVObject* object : atoms)
        if (object->Kind() == SVObjectKind::Atom) list.push_back(static_cast<SVAtom*>(object));
    return list;
}

// The atoms and bonds reachable from the atom through bonds.
SVObjectSet StructureOf(SVAtom* start) {
    SVObjectSet structure{start};
    std::vector<SVAtom*> pending{start};
    while (!pending.empty()) {
        SVAtom* atom = pending.back();
        pending.pop_back();
        for (SVBond* bond : atom->bonds) {
            structure.insert(bond);
            SVAtom* other = bond->OtherAtom(atom);
            // An atom is queued only when it is new to the set, which ends the walk in rings,
            // where the same atom is reached from two sides.
            if (other && structure.insert(other).second) pending.push_back(other);
        }
    }
    return structure;
}

// The members of the atom's fragment, or its structure when it belongs to none.
SVObjectSet FragmentObjects(SVAtom* atom) {
    if (atom->Parent() && atom->Parent()->IsFragment()) {
        SVObjectSet set;
        SVGroupLikeThing::CollectMembers(atom->Parent(), set);
        return set;
    }
    return StructureOf(atom);
}

void RemoveCrossing(SVBond* bond, SVBond* other) {
    bond->crossings.erase(other);
    other->crossings.erase(bond);
}

// Fuses atoms of the first selection with nearby atoms of the second; both may be the same
// selection. Atoms fused away are noted in removed_ and deleted at the end of Run, so the pointers
// held in the lists and maps stay usable until then.
class AtomJoin {
public:
    AtomJoin(SvSelection& a, SvSelection& b) : a_(JoinableAtoms(a)), b_(JoinableAtoms(b)), document_(a.GetDocument()) {}

    void Run() {
        std::set<SVAtom*> seen;
        for (SVAtom* start : std::vector<SVAtom*>(a_)) {
            if (seen.count(start) || removed_.count(start)) continue;
            // The structure is determined afresh for each start, so it includes bonds that earlier
            // fusions have moved.
            const SVObjectSet structure = StructureOf(start);
            std::vector<SVAtom*> component;
            for (SVAtom* atom : a_)
                if (structure.count(atom)) component.push_back(atom), seen.insert(atom);
            JoinComponent(component);
        }
        for (const auto& [atom, change] : valence_)
            if (change != 0 && !removed_.count(atom)) {
                // Labels are parsed again once all fusions are done, when a surviving atom has its
                // final bonds. Survivors that were themselves fused away later are passed over.
                atom->MarkChanged();
                SVAtom::ReparseLabel(atom, nullptr);
            }
        for (SVAtom* atom : removed_) atom->Delete();
        InvalidateObjects(document_, touched_);
    }

private:
    bool Removed(SVAtom* atom) const { return removed_.count(atom) != 0; }

    void JoinComponent(const std::vector<SVAtom*>& component) {
        // Atoms of one component are not fused with each other. The set is fixed before the first
        // fusion, so after one atom pair of two rings has joined, the second pair along the shared
        // edge can still join although the rings are now connected.
        const std::set<SVAtom*> inComponent(component.begin(), component.end());
        for (SVAtom* x : component) {
            if (Removed(x)) continue;
            for (SVAtom* y : std::vector<SVAtom*>(b_)) {
                if (Removed(y) || inComponent.count(y)) continue;
                if (!Geom_IsNear(x->position, y->position, x->GetHitTolerance())) continue;
                if (x->GetFlaggedGroup() != y->GetFlaggedGroup()) continue;
                // The atom with the higher ID survives, whichever selection it comes from. If x is
                // the one that goes, the inner loop ends; otherwise x can take in further atoms of
                // the second list.
                SVAtom* survivor = x->ID() > y->ID() ? x : y;
                SVAtom* gone = survivor == x ? y : x;
                Fuse(survivor, gone);
                if (gone == x) break;
            }
        }
    }

    void Fuse(SVAtom* s, SVAtom* r) {
        SVObjectSet moving = FragmentObjects(r);
        if (!DPoint_Equals(s->position, r->position)) {
            if (!moving.count(s)) moving.erase(r);
            VwTransform shift{};
            // The shift carries r's place onto s's: with s at x = 10 and r at x = 12, what moves
            // goes 2 to the left.
            Transform_Translate(shift, s->position.x - r->position.x, s->position.y - r->position.y);
            // The old places are invalidated before the move; the new ones follow at the end of
            // Run through touched_.
            InvalidateObjects(document_, moving);
            touched_.insert(moving.begin(), moving.end());
            Objects_TransformSet(shift, moving);
            // The objects are collected again because r may have been taken out of the set above
            // and must still change its parent below.
            moving = FragmentObjects(r);
        }
        for (SVObject* object : moving)
            if (object != s->Parent()) object->SetParent(s->Parent());
        TakeLabel(s, r);
        TakeBonds(s, r);
        removed_.insert(r);
    }

    static void TakeLabel(SVAtom* s, SVAtom* r) {
        // The survivor's own label wins; r's label is taken over only when s has none.
        if (SVAtom::HasLabelText(s) || !SVAtom::HasLabelText(r)) return;
        // This one record stands for the whole transfer. It is posted before the change, and the
        // suspender then covers the detaching and attaching.
        s->PostUndo(std::make_unique<UndoTransferLabel>(s, r));
        {
            SVUndoSuspender quiet(s->GetDocument());
            s->AttachLabel(r->DetachLabel());
        }
        s->nodeType = r->nodeType;
        r->nodeType = NodeType::Vertex;
        s->MarkChanged();
        r->MarkChanged();
    }

    void TakeBonds(SVAtom* s, SVAtom* r) {
        // A transfer changes r's bond list, so the search starts again after each one and ends
        // with a pass that moves nothing.
        for (bool moved = true; moved;) {
            moved = false;
            for (SVBond* bond : std::vector<SVBond*>(r->bonds)) {
                SVAtom* n = bond->OtherAtom(r);
                // A bond between the two fused atoms stays with r, and so does one that would
                // double an existing bond of s. When two rings are joined along an edge, this
                // leaves a single bond on that edge.
                if (!n || Removed(n) || n == s || s->FindBondTo(n, -1, -1)) continue;
                // The moved bond and the bonds of s now meet at an atom, so they no longer count
                // as crossing.
                for (SVBond* mine : s->bonds) RemoveCrossing(bond, mine);
                valence_[s] += bond->order;
                bond->TransferEnd(r, s);
                touched_.insert(bond);
                moved = true;
                break;
            }
        }
    }

    std::vector<SVAtom*> a_, b_;
    Document* document_;
    std::set<SVAtom*> removed_;
    // The sum of the bond orders each survivor has gained; Run uses it to decide whose label is
    // parsed again.
    std::map<SVAtom*, int32_t> valence_;
    SVObjectSet touched_;
};

// --- Curves ------------------------------------------------------------------------------------

// Ends are numbered 2k (first) and 2k + 1 (last) for curve k; -1 marks a dead record.
struct EndPair {
    // The squared distance is enough for sorting; JoinEnds takes the root when it needs the real
    // length.
    double distance2;
    int32_t a, b;
};

using PointList = std::vector<DPoint>;

DPoint PlacedAt(DPoint p, const DPoint& origin, double distance) {
    Geom_PlaceAtDistance(p, origin, distance);
    return p;
}

// Index of an end's anchor in its list and of its outer control point.
size_t EndIndex(const PointList& list, int end) { return end % 2 == 0 ? 1 : list.size() - 2; }
// A point list begins and ends with a control point, with the end anchor next to it: in a list of
// 6 the anchors of the ends are at 1 and 4, the outer control points at 0 and 5.
size_t OuterIndex(const PointList& list, int end) { return end % 2 == 0 ? 0 : list.size() - 1; }

// Makes the two ends around the join point k one smooth anchor.
void MergeEnds(PointList& p, size_t k) {
    // k is the index where the second curve's points begin. The three points before it are the
    // first curve's last control, anchor and outer control; the three from k on are the second
    // curve's outer control, anchor and next control.
    DPoint &c1 = p[k - 3], &e1 = p[k - 2], &o1 = p[k - 1], &o2 = p[k], &e2 = p[k + 1], &c2 = p[k + 2];
    // Each side moves half the gap, so the anchors meet in the middle: anchors at x = 10 and x =
    // 14 both end at 12.
    const DPoint m{(e2.y - e1.y) / 2, (e2.x - e1.x) / 2};
    for (DPoint* q : {&c1, &e1, &o1}) q->y += m.y, q->x += m.x;
    for (DPoint* q : {&o2, &e2, &c2}) q->y -= m.y, q->x -= m.x;
    // A control point lying on its anchor gives no direction to average, so the smoothing is then
    // left out and the anchors are merely brought together.
    if (!DPoint_Equals(c1, e1) && !DPoint_Equals(c2, e2)) {
        const double l1 = Geom_Distance(c1, e1), l2 = Geom_Distance(c2, e2);
        // o2 is the direction opposite to c2 at c1's length, and o1 the direction opposite to c1
        // at c2's length. Averaging each with the control point on its side puts c1 and c2 on one
        // line through the anchor, while each keeps its own length.
        o2 = PlacedAt(DPoint_Subtract(e1, DPoint_Subtract(c2, e2)), e1, l1);
        o1 = PlacedAt(DPoint_Subtract(e2, DPoint_Subtract(c1, e1)), e2, l2);
        c1 = PlacedAt(DPoint{(c1.y + o2.y) / 2, (c1.x + o2.x) / 2}, e1, l1);
        c2 = PlacedAt(DPoint{(o1.y + c2.y) / 2, (o1.x + c2.x) / 2}, e2, l2);
    }
    // o1, o2 and the second anchor go, so the six points shrink to c1, the shared anchor and c2.
    p.erase(p.begin() + static_cast<std::ptrdiff_t>(k - 1), p.begin() + static_cast<std::ptrdiff_t>(k + 2));
}

// Joins end b's curve onto end a's curve.
void JoinEnds(std::vector<PointList>& lists, const EndPair& pair, double tolerance) {
    PointList& p = lists[pair.a / 2];
    PointList q = std::move(lists[pair.b / 2]);
    // The joined curve stays in the slot of end a and the slot of end b is left empty.
    // UpdateLaterPairs renumbers the ends to match.
    lists[pair.b / 2].clear();
    const double h = std::sqrt(pair.distance2) * 0.5;
    // Both outer control points are set half the gap away from their anchors, to shape the segment
    // that bridges the gap.
    p[OuterIndex(p, pair.a)] = PlacedAt(p[OuterIndex(p, pair.a)], p[EndIndex(p, pair.a)], h);
    q[OuterIndex(q, pair.b)] = PlacedAt(q[OuterIndex(q, pair.b)], q[EndIndex(q, pair.b)], h);
    // Two first ends or two last ends cannot meet as the lists stand, so b's list is reversed to
    // bring its joining end next to a's.
    if (pair.a % 2 == pair.b % 2) std::reverse(q.begin(), q.end());
    size_t k;
    if (pair.a % 2 == 1) {
        k = p.size();
        p.insert(p.end(), q.begin(), q.end());
    } else {
        k = q.size();
        p.insert(p.begin(), q.begin(), q.end());
    }
    // A gap whose half is within the tolerance is closed into one anchor; a wider one keeps both
    // anchors and the segment between them. The index tests cover the range k - 3 to k + 2 that
    // MergeEnds reads.
    if (h <= tolerance && k >= 3 && k + 2 < p.size()) MergeEnds(p, k);
}

// After a join of a and b: records that touch a or b die; the far end of b's curve is now end a,
// and a record that would join the new curve's two ends dies.
void UpdateLaterPairs(std::vector<EndPair>& pairs, size_t current, int32_t a, int32_t b) {
    // Flipping the lowest bit gives the other end of the same curve. With a = 5 and b = 2, end 3
    // is from now on called 5, and a later record of 4 and 3 dies because both are ends of the
    // joined curve.
    const int32_t farB = b ^ 1, farA = a ^ 1;
    for (size_t i = pairs.size(); i-- > current + 1;) {
        EndPair& r = pairs[i];
        if (r.a < 0) continue;
        if (r.a == a || r.a == b || r.b == a || r.b == b) {
            r.a = r.b = -1;
        } else if (r.a == farB) {
            if (r.b == farA) r.a = r.b = -1;
            else r.a = a;
        } else if (r.b == farB) {
            if (r.a == farA) r.a = r.b = -1;
            else r.b = a;
        }
    }
}

bool IsOpenCurve(const SVObject* object) {
    const auto* curve = dynamic_cast<const SVSpline*>(object);
    return curve && !(curve->style & (CurveStyle::Closed | CurveStyle::Shaded));
}

bool JoinableCurve(SVObject* object) {
    // At least three points are required so that an anchor with a control point on either side
    // exists for EndIndex and OuterIndex.
    return IsOpenCurve(object) && !object->GetGroup(true) && static_cast<SVSpline*>(object)->UsedPoints().size() >= 3;
}

// The menu's Join item counts the open curves of the selection.
int32_t OpenCurveCount(SvSelection* selection) {
    const SVObjectSet& curves = selection->SelectedCurves();
    return static_cast<int32_t>(std::count_if(curves.begin(), curves.end(), IsOpenCurve));
}

void JoinCallback(Document* document) {
    if (!Document_CanChange(document)) return;
    document->SetUndoCode(kUndoJoin);
    SvLassoedOnly* selection = Document_Selection(document);
    if (!selection) return;
    // With fewer than two selected curves the command joins atoms, passing the one selection as
    // both sides.
    if (selection->SelectedCurves().size() < 2)
        Selection_JoinAtoms(*selection, *selection);
    else
        Drawing_JoinCurves(selection->FirstObjectDrawing());
}

} // namespace

void Selection_JoinAtoms(SvSelection& a, SvSelection& b) {
    if (a.SelectedAtoms().empty() && a.SelectedBonds().empty()) return;
    if (b.SelectedAtoms().empty() && b.SelectedBonds().empty()) return;
    // The object stays in force until the function returns, so it covers the rebuilding of the
    // check errors as well as the join.
    DependentUpdatesQuiet quiet;
    AtomJoin(a, b).Run();
    if (SVDrawing* drawing = a.GetDrawing()) {
        drawing->RebuildCheckErrors();
        drawing->SelectionFrameStale() = true;
    }
    a.ForgetCaches();
    b.ForgetCaches();
}

void Drawing_JoinCurves(SVDrawing* drawing) {
    SvLassoedOnly* selection = Drawing_UserSelection(drawing, true);
    if (!selection) return;
    std::vector<SVSpline*> curves;
    uint16_t type = 0xFF;
    for (SVObject* object : selection->SelectedCurves())
        if (JoinableCurve(object)) {
            curves.push_back(static_cast<SVSpline*>(object));
            // The joined curve keeps just the style bits common to all its parts: 0x0C and 0x08
            // give 0x08.
            type &= curves.back()->style & 0xFF;
        }
    const size_t n = curves.size();
    if (n < 2) return;
    std::vector<PointList> lists;
    for (SVSpline* curve : curves) lists.push_back(curve->UsedPoints());
    // Every pair of ends of two curves, before any curve goes: the ends are counted in 32 bits,
    // so that a selection of more than 16383 curves is still paired and not lost.
    std::vector<EndPair> pairs;
    // Each of the n(n - 1) / 2 pairs of curves has four pairs of ends, which makes 2n(n - 1): 12
    // for three curves.
    pairs.reserve(2 * n * (n - 1));
    for (int32_t a = 0; a < static_cast<int32_t>(2 * n); ++a)
        for (int32_t b = 0; b < a; ++b) {
            if (a / 2 == b / 2) continue;
            const PointList &p = lists[a / 2], &q = lists[b / 2];
            const DPoint pa = p[EndIndex(p, a)], qb = q[EndIndex(q, b)];
            const double dy = pa.y - qb.y, dx = pa.x - qb.x;
            pairs.push_back(EndPair{dy * dy + dx * dx, a, b});
        }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const EndPair& x, const EndPair& y) { return x.distance2 < y.distance2; });
    SVSpline* survivor = curves.back();
    const double tolerance = SVObject::PickTolerance() * (survivor->View() ? survivor->View()->scale : 1.0);
    // The points were copied into lists above, so the other curves can go now; the last one lives
    // on as the object that receives the result.
    for (size_t i = 0; i + 1 < n; ++i) curves[i]->Delete();
    survivor->PostChangeUndo();
    size_t joins = 0, last = 0;
    // The nearest ends are joined first, and n curves need n - 1 joins to become one, after which
    // the remaining pairs are ignored.
    for (size_t i = 0; i < pairs.size() && joins + 1 < n; ++i) {
        if (pairs[i].a < 0) continue;
        JoinEnds(lists, pairs[i], tolerance);
        UpdateLaterPairs(pairs, i, pairs[i].a, pairs[i].b);
        // The last join's slot holds the whole chain, which need not be the slot of the surviving
        // curve.
        last = static_cast<size_t>(pairs[i].a / 2);
        ++joins;
    }
    // The record is made while the curve still has its old style, so it has to come before the
    // assignment.
    survivor->PostUndo(std::make_unique<UndoSplineType>(survivor));
    survivor->style = type;
    survivor->SetPoints(lists[last]);
    survivor->Invalidate();
    drawing->SelectionFrameStale() = true;
    if (Document* document = drawing->GetDocument(); document && document->Port())
        document->InvalidateRect(document->GetDrawingAreaInWindow());
}

void Document_Join(Document* document) { JoinCallback(document); }

void JoinCommand_Install() {
    static bool done = false;
    if (done) return;
    done = true;
    static VoidCommandHandlerDoc join(kCmdJoin, &JoinCallback);
    MenuState_Services().openCurveCount = &OpenCurveCount;
}
