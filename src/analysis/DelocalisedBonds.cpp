/*
 * Gathers a selection's delocalised bonds in three passes over one shared result set: bonds marked
 * so themselves, then bonds round circle graphics, then bonds round closed ring curves. Each
 * circle or curve is matched to bonds by distance and by having the same outermost group, and its
 * own associated list is rebuilt on each run. The order matters, because the curve pass skips
 * bonds already in the result while the graphic pass does not. RingCircle_Bonds hands out those
 * lists, so they are as fresh as the last computation.
 */
#include "analysis/DelocalisedBonds.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "document/AtomGeometry.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "graphics/SVArrow.h"
#include "graphics/SVSpline.h"
#include "document/selection/SvSelection.h"

namespace {

// The outermost integral container that holds the object; none outside every integral one. A
// circle and the bonds it stands for must agree in it: a plain user group round the circle does
// not part it from its ring.
const SVObject* OutermostGroup(const SVObject* object) {
    return const_cast<SVObject*>(object)->GetFlaggedGroup();
}

DPoint BondMidPoint(const SVBond& bond) {
    return DPoint{(bond.atom1->position.y + bond.atom2->position.y) / 2,
                  (bond.atom1->position.x + bond.atom2->position.x) / 2};
}

double DistanceSquared(const DPoint& a, const DPoint& b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

bool HasBothAtoms(const SVBond* bond) { return bond->atom1 && bond->atom2; }

// Four segments of three points each make the 12; an open curve or any other point count is no
// ring.
bool IsRingCurve(const SVSpline& curve) { return curve.style == CurveStyle::Closed && curve.UsedPoints().size() == 12; }

// The largest bond spacing among the bond and every bond at either of its atoms.
double LargestSpacing(const SVBond& bond) {
    // Widens the search distance in CollectCurveBonds, so that one widely spaced bond at either
    // atom is enough to reach a curve drawn farther in. Both atoms must be present.
    double s = bond.GetBondSpacing();
    for (const SVAtom* atom : {bond.atom1, bond.atom2})
        for (const SVBond* other : atom->bonds)
            if (other) s = std::max(s, other->GetBondSpacing());
    return s;
}

// The bonds a ring curve stands for: those whose mid-point has a point of the curve's outline
// near it on the side away from both atoms.
int32_t CollectCurveBonds(SVSpline& curve, SvSelection& selection, SVObjectSet& result) {
    curve.associated.clear();
    std::vector<DPoint> outline;
    curve.AppendPolyline(outline);
    const SVObject* group = OutermostGroup(&curve);
    int32_t count = 0;
    for (SVObject* object : selection.SelectedBonds()) {
        auto* bond = static_cast<SVBond*>(object);
        // A bond already in the result is passed over, so it joins neither this curve's list nor
        // its count.
        if (result.count(bond) || !HasBothAtoms(bond) || OutermostGroup(bond) != group) continue;
        const DPoint& a1 = bond->atom1->position;
        const DPoint& a2 = bond->atom2->position;
        // Both atoms on one spot give no direction, and the distance test below would then hold
        // for every nearby point.
        if (a1.x == a2.x && a1.y == a2.y) continue;
        double e1 = 0, e2 = 0;
        bond->GetLineExtents(e1, e2);
        // The reach is the mean of the bond's two line extents plus twice the spacing: extents 2
        // and 4 with spacing 3 give 3 + 6 = 9.
        const double d = (e1 + e2) / 2 + 2 * LargestSpacing(*bond);
        const DPoint m = BondMidPoint(*bond);
        for (const DPoint& p : outline) {
            const double pm = DistanceSquared(p, m);
            // Squared distances spare the roots. The point must be no nearer to an atom than to
            // the mid-point: for atoms at x = 0 and x = 10 only points from x = 2.5 to 7.5 pass,
            // so a curve beyond a bond's end does not claim it.
            if (pm < d * d && DistanceSquared(a1, p) >= pm && DistanceSquared(a2, p) >= pm) {
                result.insert(bond);
                curve.associated.insert(bond);
                ++count;
                break;
            }
        }
    }
    return count;
}

} // namespace

bool Object_IsRingCircle(const SVObject* object) {
    if (auto* graphic = dynamic_cast<const SVArrow*>(object)) return (graphic->Flags() & GraphicFlag::Circle) != 0;
    if (auto* curve = dynamic_cast<const SVSpline*>(object)) return IsRingCurve(*curve);
    return false;
}

// The list belongs to the circle and changes with the next collection. Null comes back for objects
// of other types and for null itself; a graphic is not tested for being a circle.
const SVObjectSet* RingCircle_Bonds(const SVObject* circle) {
    if (auto* graphic = dynamic_cast<const SVArrow*>(circle)) return &graphic->associated;
    if (auto* curve = dynamic_cast<const SVSpline*>(circle)) return &curve->associated;
    return nullptr;
}

int32_t Graphic_CollectRingBonds(SVArrow& graphic, SvSelection& selection, SVObjectSet& result) {
    if (!(graphic.Flags() & GraphicFlag::Circle)) return 0;
    // Cleared before any test can fail, so a circle that explains nothing keeps no bonds from an
    // earlier run.
    graphic.associated.clear();
    const DPoint c = graphic.second;
    // The outer edge of the drawn circle: the radius plus half the line width.
    const double r0 = Geom_Distance(graphic.first, graphic.second) + graphic.GetLineWidth() / 2;
    const SVObject* group = OutermostGroup(&graphic);
    std::vector<std::pair<SVBond*, double>> candidates;
    for (SVObject* object : selection.SelectedBonds()) {
        auto* bond = static_cast<SVBond*>(object);
        if (!HasBothAtoms(bond) || OutermostGroup(bond) != group) continue;
        const double d = Geom_Distance(BondMidPoint(*bond), c);
        // The mid-point must lie outside the circle but within twice its radius, and nearer the
        // centre than both atoms. A bond pointing outwards from the ring fails, as its inner atom
        // is nearer than its mid-point.
        if (d > r0 && d < 2 * r0 && Geom_Distance(bond->atom1->position, c) > d &&
            Geom_Distance(bond->atom2->position, c) > d)
            candidates.emplace_back(bond, d);
    }
    if (candidates.size() > 2) {
        // Bonds much farther out than the median belong to another ring.
        std::vector<int64_t> whole;
        for (const auto& candidate : candidates)
            whole.push_back(static_cast<int64_t>(candidate.second));
        std::sort(whole.begin(), whole.end());
        const size_t n = whole.size();
        // Whole-number median plus a sixth: distances 17, 17, 17, 17, 17 and 30 give 17 + 2 = 19,
        // so the bond at 30 is dropped.
        int64_t t = n % 2 ? whole[n / 2] : (whole[n / 2 - 1] + whole[n / 2]) / 2;
        t += t / 6;
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [t](const auto& candidate) { return candidate.second > double(t); }),
                         candidates.end());
    }
    // Fewer than three bonds make no ring; neither the result nor the circle's list has been
    // touched yet.
    if (candidates.size() <= 2) return 0;
    for (const auto& candidate : candidates) {
        graphic.associated.insert(candidate.first);
        result.insert(candidate.first);
    }
    return static_cast<int32_t>(candidates.size());
}

// Adds to the given set without clearing it; circles may be null.
void Selection_ComputeDelocalisedBonds(SvSelection& selection, SVObjectSet& bonds, SVObjectSet* circles) {
    for (SVObject* object : selection.SelectedBonds()) {
        auto* bond = static_cast<SVBond*>(object);
        if (bond->order == 2 && (bond->displayType & 0x40)) bonds.insert(bond);
    }
    for (SVObject* object : selection.SelectedArrows())
        if (auto* graphic = dynamic_cast<SVArrow*>(object)) {
            const int32_t count = Graphic_CollectRingBonds(*graphic, selection, bonds);
            if (circles && (count & 1)) circles->insert(graphic);
        }
    for (SVObject* object : selection.SelectedCurves()) {
        auto* curve = dynamic_cast<SVSpline*>(object);
        if (!curve || !IsRingCurve(*curve)) continue;
        // Counts only the bonds this curve newly added, so its odd or even outcome depends on the
        // passes before it.
        const int32_t count = CollectCurveBonds(*curve, selection, bonds);
        if (circles && (count & 1)) circles->insert(curve);
    }
}
