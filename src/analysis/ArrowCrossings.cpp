/*
 * Keeps lines, arrows and single brackets in place relative to structures whose atoms are about to
 * move. The record's constructor tests each candidate graphic against the drawn bonds and falls
 * back on bracket analysis for a bracket that crosses none, so an entry either crosses or spans,
 * not both. ArrowCrossings_Apply runs after the move and takes the new places from the atoms
 * themselves. In between, the record holds plain pointers, so its graphics, bonds and atoms must
 * stay alive until then.
 */
#include "analysis/ArrowCrossings.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "graphics/BracketAnalysis.h"
#include "document/AtomGeometry.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVSettings.h"
#include "document/UndoRecords.h"
#include "drawing/portable/ViewMath.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "document/selection/SvSelection.h"

namespace {

constexpr uint32_t kCrossingTypes = GraphicFlag::LineOrStraightArrow | GraphicFlag::Wavy | GraphicFlag::SingleBracket;
constexpr uint32_t kNeverCrossing = GraphicFlag::ChargeOrElectron | GraphicFlag::Circle | GraphicFlag::Sign;
constexpr int32_t kBrace = 61, kSquareBracket = 74, kParenthesis = 125;

// One crossing type is enough, but a single excluded flag rules the graphic out: a wavy line that
// also carries the sign flag is not considered.
bool MayCross(const SVArrow& graphic) {
    const uint32_t flags = graphic.Flags();
    return (flags & kCrossingTypes) && !(flags & kNeverCrossing);
}

// Positive on the graphic's first side.
double SideOf(const SVArrow& graphic, const DPoint& p) {
    // This is the cross product of the graphic's direction and the way from its first point to p.
    // For a graphic from x 0, y 0 to x 10, y 0, a point at x 5, y 2 gives 10 * 2 - 0 * 5 = 20, so
    // the first side lies below it. A point on the line gives 0 and is not on the first side.
    return (graphic.second.x - graphic.first.x) * (p.y - graphic.first.y) -
           (graphic.second.y - graphic.first.y) * (p.x - graphic.first.x);
}

// DPoint takes y before x in its initialiser, here and in the code below.
DPoint MidPoint(const SVBond& bond) {
    return DPoint{(bond.atom1->position.y + bond.atom2->position.y) / 2,
                  (bond.atom1->position.x + bond.atom2->position.x) / 2};
}

// The target's bonds with both atoms, their drawn ends up to date.
std::vector<SVBond*> DrawnBonds(SvSelection& target) {
    std::vector<SVBond*> bonds;
    for (SVObject* object : target.SelectedBonds()) {
        auto* bond = static_cast<SVBond*>(object);
        if (!bond->atom1 || !bond->atom2) continue;
        // The crossing test uses the drawn ends, not the atom positions, so they have to be
        // recomputed before it.
        bond->Recompute();
        bonds.push_back(bond);
    }
    return bonds;
}

// The bonds the graphic crosses, ordered along it, and their atoms on its first side.
void NoteCrossings(const std::vector<SVBond*>& bonds, ArrowCrossing& entry) {
    const SVArrow& graphic = *entry.arrow;
    std::vector<std::pair<double, SVBond*>> crossed;
    for (SVBond* bond : bonds) {
        if (!Geom_SegmentsCross(graphic.first, graphic.second, bond->end1, bond->end2, 0)) continue;
        const DPoint m = MidPoint(*bond);
        // The projection of the bond's middle on the graphic is not divided by the length, as it
        // only puts the bonds of one graphic in order.
        const double along = (m.x - graphic.first.x) * (graphic.second.x - graphic.first.x) +
                             (m.y - graphic.first.y) * (graphic.second.y - graphic.first.y);
        crossed.emplace_back(along, bond);
        for (SVAtom* atom : {bond->atom1, bond->atom2})
            if (SideOf(graphic, atom->position) > 0) entry.firstSideAtoms.insert(atom);
    }
    // Only the distance is compared, and stably, so bonds at equal distance keep their input order
    // instead of being ordered by address.
    std::stable_sort(crossed.begin(), crossed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [along, bond] : crossed) entry.crossedBonds.push_back(bond);
}

// The atoms a single bracket encloses: those of its bracket group, else those on its inside.
void NoteSpan(const BracketAnalysis& brackets, ArrowCrossing& entry) {
    for (const auto& side : brackets.Sides()) {
        if (side->graphic != entry.arrow) continue;
        const std::set<SVAtom*>& atoms = side->groupMembers.empty() ? side->enclosedAtoms : side->groupAtoms;
        entry.spannedObjects.insert(atoms.begin(), atoms.end());
    }
    entry.spanning = !entry.spannedObjects.empty();
}

// Puts the mark across the bond at its middle, a bond length long, with the bond's first atom on
// the same side of it as before.
void PlaceAcross(SVArrow& mark, const SVBond& bond, bool firstAtomOnFirstSide) {
    const DPoint a = bond.atom1->position, b = bond.atom2->position;
    const DPoint mid = MidPoint(bond);
    const double half = mark.GetSetting(SVSettingId::BondLength).doubleValue / 2;
    // A bond that rises more than it runs gets a level mark, any other an upright one, including a
    // bond at exactly 45 degrees.
    const bool horizontal = std::fabs(b.y - a.y) > std::fabs(b.x - a.x);
    DPoint first = horizontal ? DPoint{mid.y, mid.x - half} : DPoint{mid.y - half, mid.x};
    DPoint second = horizontal ? DPoint{mid.y, mid.x + half} : DPoint{mid.y + half, mid.x};
    // Before any exchange a level mark runs left to right, with its first side below. A first atom
    // at y 10 and a second at y 30 put the first atom above, so the ends are exchanged; if it was
    // not on the first side before, the next line reverses that choice.
    bool exchange = horizontal ? a.y < b.y : a.x > b.x;
    if (!firstAtomOnFirstSide) exchange = !exchange;
    if (exchange) std::swap(first, second);
    // The old area has to be marked for redrawing while the mark still has its old points.
    mark.InvalidateView();
    mark.SetPoints(first, second);
    mark.Recompute();
}

// A further mark like the graphic: its type, settings, colour, group and selection.
SVArrow* MarkLike(SVArrow& graphic) {
    SVArrow* mark = Drawing_CreateGraphic(graphic.GetDrawing(), graphic.code, -1);
    if (!mark) return nullptr;
    mark->SetAllSettings(graphic.OwnSettings());
    mark->SetSetting(SVSettingId::LineWidth, SVSettingValue::FromDouble(graphic.GetLineWidth()));
    mark->colorIndex = graphic.colorIndex;
    mark->SetParentNoUndo(graphic.Parent());
    if (!graphic.SelectedParts().IsEmpty()) mark->SetSelected(true);
    return mark;
}

void ApplyCrossings(const ArrowCrossing& entry) {
    SVArrow& graphic = *entry.arrow;
    graphic.InvalidateView();
    // The undo record stores the old end points and so must be made before the first PlaceAcross
    // moves the graphic.
    graphic.PostUndo(std::make_unique<UndoMoveArrow>(&graphic, graphic.first, graphic.second));
    for (size_t i = 0; i < entry.crossedBonds.size(); ++i) {
        SVArrow* mark = i == 0 ? &graphic : MarkLike(graphic);
        const SVBond& bond = *entry.crossedBonds[i];
        if (mark && bond.atom1 && bond.atom2) PlaceAcross(*mark, bond, entry.firstSideAtoms.count(bond.atom1) != 0);
    }
}

// The box round the spanned objects and what goes with them, with room for picking around it.
DRect SpanBox(const ArrowCrossing& entry) {
    DRect box{};
    bool any = false;
    auto add = [&](const SVObject& object) {
        DRect r{};
        object.GetBounds(r);
        // The first box is taken as it is; a union with the zero box would stretch the result to
        // the origin.
        box = any ? DRect_Union(box, r) : r;
        any = true;
    };
    for (SVObject* object : entry.spannedObjects) {
        add(*object);
        for (SVObject* attached : object->Attached()) add(*attached);
    }
    const int16_t t = SVObject::PickTolerance();
    // The half is an integer division: a tolerance of 3 gives 3 + 1 = 4, not 4.5, before scaling.
    const double margin = (t + t / 2) * Drawing_ScreenScale();
    return DRect{box.top - margin, box.left - margin, box.bottom + margin, box.right + margin};
}

// A bracket along the left side of the box (bottom to top) or its right side (top to bottom),
// whichever corner its centre was nearer.
void ApplySpan(const ArrowCrossing& entry) {
    SVArrow& graphic = *entry.arrow;
    DRect box = SpanBox(entry);
    const double height = box.bottom - box.top;
    double widen = graphic.GetLineWidth() / 2;
    if (graphic.code == kBrace || graphic.code == kSquareBracket) widen += height / 16;
    // This is the depth of an arc whose radius equals the height, about 0.134 of it: 13.4 for a
    // height of 100, where a brace or square bracket gets 6.25.
    if (graphic.code == kParenthesis) widen += (2 - std::sqrt(3.0)) / 2 * height;
    box.left -= widen;
    box.right += widen;
    DRect bounds{};
    graphic.GetBounds(bounds);
    const DPoint c = DRect_Centre(bounds);
    graphic.PostUndo(std::make_unique<UndoMoveArrow>(&graphic, graphic.first, graphic.second));
    graphic.InvalidateView();
    // Running upwards on the left and downwards on the right keeps the box on the graphic's first
    // side in both cases.
    if (Geom_Distance(c, DPoint{box.top, box.left}) < Geom_Distance(c, DPoint{box.bottom, box.right}))
        graphic.SetPoints(DPoint{box.bottom, box.left}, DPoint{box.top, box.left});
    else
        graphic.SetPoints(DPoint{box.top, box.right}, DPoint{box.bottom, box.right});
    graphic.Recompute();
    graphic.InvalidateView();
}

} // namespace

SVArrowCrossingRecord::SVArrowCrossingRecord(SvSelection& target) {
    std::unique_ptr<BracketAnalysis> brackets;
    std::vector<SVBond*> bonds;
    bool bondsReady = false;
    for (SVObject* object : target.SelectedArrows()) {
        auto* graphic = dynamic_cast<SVArrow*>(object);
        if (!graphic || !MayCross(*graphic)) continue;
        ArrowCrossing entry;
        entry.arrow = graphic;
        // The bonds are recomputed and collected once, for the first graphic that may cross, and
        // then shared by the others.
        if (!bondsReady) {
            bonds = DrawnBonds(target);
            bondsReady = true;
        }
        NoteCrossings(bonds, entry);
        if (entry.crossedBonds.empty() && (graphic->Flags() & GraphicFlag::SingleBracket)) {
            if (!brackets) brackets = std::make_unique<BracketAnalysis>(target);
            NoteSpan(*brackets, entry);
        }
        if (!entry.crossedBonds.empty() || entry.spanning) arrows_.push_back(std::move(entry));
    }
}

void ArrowCrossings_Apply(const SVArrowCrossingRecord& record) {
    for (const ArrowCrossing& entry : record.Arrows()) {
        if (!entry.crossedBonds.empty() && !entry.spanning)
            ApplyCrossings(entry);
        else if (!entry.spannedObjects.empty())
            ApplySpan(entry);
    }
}
