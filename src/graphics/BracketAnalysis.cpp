/*
 * Turns the bracket graphics of a selection into directed lines, pairs them up and arranges the
 * pairs as a tree of groups. Build runs the steps in a fixed order, each feeding the next: sides,
 * crossing bonds, enclosed atoms, relations between sides, grouping, then the tree. Brackets
 * crossed by bonds are judged by the atoms they enclose, the others by geometry alone. The sides
 * are owned by the analysis and point to each other with raw pointers.
 */
#include "graphics/BracketAnalysis.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "document/AtomGeometry.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "graphics/SVArrow.h"

namespace {

double DistanceSquared(const DPoint& a, const DPoint& b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

bool Contains(const std::vector<BracketSide*>& list, const BracketSide* side) {
    return std::find(list.begin(), list.end(), side) != list.end();
}

// The merge needs both inputs sorted the same way, which two sets of the same type guarantee.
std::set<SVAtom*> Intersection(const std::set<SVAtom*>& a, const std::set<SVAtom*>& b) {
    std::set<SVAtom*> out;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
    return out;
}

} // namespace

// --- BracketSide --------------------------------------------------------------------------------

double BracketSide::SideValue(const DPoint& a) const {
    const DPoint m = MidPoint();
    return (end.y - start.y) * (a.x - m.x) - (end.x - start.x) * (a.y - m.y);
}

DPoint BracketSide::MidPoint() const { return DPoint{(start.y + end.y) / 2, (start.x + end.x) / 2}; }

// Each sum is twice the dot product of the side with the vector from one end to the point. For a
// side of length 10 and a point 3 along and 4 off it, the sums are 25 + 100 - 65 = 60 and 65 + 100
// - 25 = 140, so it spans. A point level with an end gives 0 and does not, nor does a side of zero
// length span anything.
bool BracketSide::Spans(const DPoint& a) const {
    const double l2 = DistanceSquared(start, end);
    const double d0 = DistanceSquared(a, start), d1 = DistanceSquared(a, end);
    return d0 + l2 - d1 > 0 && d1 + l2 - d0 > 0;
}

void BracketSide::CollectEnclosedAtoms(SvSelection& selection) {
    const SVObjectSet& selected = selection.SelectedAtoms();
    // Without crossing bonds there is no inner atom to start from, so position decides: the atom
    // must be on the inner side and level with the bracket line.
    if (crossingBonds.empty()) {
        for (SVObject* object : selected) {
            auto* atom = static_cast<SVAtom*>(object);
            DPoint at;
            atom->GetPosition(at);
            if (SideValue(at) > 0 && Spans(at)) enclosedAtoms.insert(atom);
        }
        return;
    }
    for (SVAtom* inner : innerAtoms)
        if (!enclosedAtoms.count(inner)) inner->CollectFragment(enclosedAtoms, &outerAtoms);
    // The walk follows bonds and can reach atoms outside the selection; these are dropped
    // afterwards.
    for (auto it = enclosedAtoms.begin(); it != enclosedAtoms.end();)
        it = selected.count(*it) ? std::next(it) : enclosedAtoms.erase(it);
}

// Records how two sides lie to each other. It is called once per pair and writes into both sides,
// so a second call would enter the relation twice. Sides whose graphics have different type codes
// stay unrelated.
void BracketSide::Relate(BracketSide& other) {
    if (!graphic || !other.graphic || graphic->code != other.graphic->code) return;
    const DPoint mt = MidPoint(), mo = other.MidPoint();
    if (crossingBonds.empty() || other.crossingBonds.empty()) {
        if (!Spans(mo) || !other.Spans(mt)) return;
        // Each midpoint inside the other side means the two face each other; only one inside means
        // that side is nested in the other. If neither is inside, as with two brackets back to
        // back, nothing is recorded.
        const double a = SideValue(mo), b = other.SideValue(mt);
        if (a > 0 && b > 0) {
            facingSides.push_back(&other);
            other.facingSides.push_back(this);
        } else if (a > 0) {
            nestedSides.push_back(&other);
        } else if (b > 0) {
            other.nestedSides.push_back(this);
        }
        return;
    }
    const std::set<SVAtom*> shared = Intersection(enclosedAtoms, other.enclosedAtoms);
    if (shared.empty()) return;
    // A side whose atoms all lie within the other's is nested in it. Sets that merely overlap mean
    // facing sides: {2,3,4,5} and {1,2,3,4} share {2,3,4}, which is neither set in full. Equal
    // sets say nothing about nesting, so the midpoint decides.
    const bool mine = shared == enclosedAtoms, theirs = shared == other.enclosedAtoms;
    if (mine && theirs) {
        if (SideValue(mo) < 0)
            other.nestedSides.push_back(this);
        else
            nestedSides.push_back(&other);
    } else if (mine) {
        other.nestedSides.push_back(this);
    } else if (theirs) {
        nestedSides.push_back(&other);
    } else {
        facingSides.push_back(&other);
        other.facingSides.push_back(this);
    }
}

// Tries to form a group around this side and returns whether it did. A side with members is
// already taken and is left alone. With anyPartner false, a crossed side pairs only with crossed
// ones and an uncrossed side only with uncrossed ones.
bool BracketSide::Grow(bool anyPartner) {
    if (!groupMembers.empty()) return false;
    // Set even when no partner is found, so a side left alone still has its own enclosed atoms as
    // group atoms. Being non-empty also tells the nested check below that the side has had its
    // turn.
    groupAtoms = enclosedAtoms;
    const bool crossed = !crossingBonds.empty();
    // Finds a side nested in one candidate and facing the other that has no group atoms yet. Such
    // an inner side gets its turn before the outer pair closes around it.
    auto emptyNestedFacing = [](const BracketSide& nestedOf, const BracketSide& facingOf) {
        return std::any_of(nestedOf.nestedSides.begin(), nestedOf.nestedSides.end(), [&](const BracketSide* c) {
            return c->groupAtoms.empty() && Contains(facingOf.facingSides, c);
        });
    };
    BracketSide* kept = nullptr;
    double keptDistance = std::numeric_limits<double>::max();
    for (BracketSide* partner : facingSides) {
        const bool partnerCrossed = !partner->crossingBonds.empty();
        if (!anyPartner && crossed != partnerCrossed) continue;
        if (emptyNestedFacing(*this, *partner) || emptyNestedFacing(*partner, *this)) continue;
        if (!partner->groupMembers.empty()) continue;
        // All facing crossed partners join, and each narrows the shared atoms further. In the
        // other cases only the partner with the nearest midpoint is taken, the first one on a tie.
        if (crossed && partnerCrossed) {
            groupMembers.push_back(partner);
            groupAtoms = Intersection(groupAtoms, partner->enclosedAtoms);
            continue;
        }
        const double d = Geom_Distance(MidPoint(), partner->MidPoint());
        if (d < keptDistance) {
            keptDistance = d;
            kept = partner;
        }
    }
    if (kept) {
        groupMembers.push_back(kept);
        groupAtoms = Intersection(groupAtoms, kept->enclosedAtoms);
    }
    if (groupMembers.empty()) return false;
    groupMembers.push_back(this);
    for (BracketSide* member : groupMembers)
        if (member != this) {
            // Every member holds the same list and atoms, so later code can start from whichever
            // member it meets first.
            member->groupMembers = groupMembers;
            member->groupAtoms = groupAtoms;
        }
    for (BracketSide* member : groupMembers)
        for (BracketSide* nested : member->nestedSides) {
            if (nested->parent) continue;
            // A nested side belongs to this group only if it also faces one of the members: with
            // outer pair A, D and inner pair B, C, side B is nested in A and faces D. The first
            // group to claim a side stays its parent.
            const bool facesMember = std::any_of(groupMembers.begin(), groupMembers.end(), [&](const BracketSide* m) {
                return Contains(m->facingSides, nested);
            });
            if (facesMember) nested->parent = this;
        }
    return true;
}

// --- BracketGroup -------------------------------------------------------------------------------

BracketGroup::BracketGroup(BracketAnalysis& analysis, BracketSide& leader) : memberSides(leader.groupMembers) {
    // Marked before the nested groups are built, because the search below passes over sides that
    // already have a group. That is also what keeps the partner of a nested side from opening the
    // same group again.
    for (BracketSide* member : memberSides)
        member->group = this;
    int32_t crossed = 0;
    for (BracketSide* member : memberSides) {
        if (member->crossingBonds.empty()) continue;
        ++crossed;
        // The inner atom is whichever end of the bond was sorted to the inside when the crossing
        // was found.
        for (SVBond* bond : member->crossingBonds)
            crossings.push_back(BracketCrossing{bond, member->innerAtoms.count(bond->atom1) ? bond->atom1 : bond->atom2});
    }
    singleCrossingSide = crossed == 1;
    for (const auto& side : analysis.Sides())
        if (!side->group && side->parent && Contains(memberSides, side->parent))
            nestedGroups.push_back(std::make_unique<BracketGroup>(analysis, *side));
}

// --- BracketAnalysis ----------------------------------------------------------------------------

BracketSide& BracketAnalysis::AddSide(SVArrow* graphic, const DPoint& start, const DPoint& end) {
    auto side = std::make_unique<BracketSide>();
    side->graphic = graphic;
    side->start = start;
    side->end = end;
    // Sides are held by pointer, so the returned reference and the links between sides stay valid
    // while the vector grows.
    sides_.push_back(std::move(side));
    return *sides_.back();
}

void BracketAnalysis::AddSidesOf(SVArrow* graphic) {
    if (!graphic) return;
    const uint32_t flags = graphic->Flags();
    const DPoint f = graphic->first, s = graphic->second;
    // Points are written y first. The two sides run in opposite directions so that their insides
    // face each other: with first at 0, 0 and second at y 10, x 20, one runs down at x 0 and the
    // other up at x 20, and a point at x 5, y 5 is positive for both.
    if (flags & GraphicFlag::BracketPair) {
        AddSide(graphic, f, DPoint{s.y, f.x});
        AddSide(graphic, s, DPoint{f.y, s.x});
    }
    if (flags & GraphicFlag::SingleBracket) AddSide(graphic, s, f);
}

void BracketAnalysis::Build(SvSelection& selection) {
    for (SVObject* object : selection.SelectedArrows())
        AddSidesOf(dynamic_cast<SVArrow*>(object));
    if (sides_.empty()) return;
    for (SVObject* object : selection.SelectedBonds()) {
        auto* bond = static_cast<SVBond*>(object);
        if (!bond->atom1 || !bond->atom2) continue;
        // Brings the bond's end points up to date before they are tested against the sides.
        bond->Recompute();
        for (const auto& side : sides_) {
            if (!Geom_SegmentsCross(side->start, side->end, bond->end1, bond->end2, 0)) continue;
            side->crossingBonds.insert(bond);
            const DPoint d{side->end.y - side->start.y, side->end.x - side->start.x};
            const DPoint f{bond->end2.y - bond->end1.y, bond->end2.x - bond->end1.x};
            // The same cross product as the side value, taken with the bond's direction. For a
            // side running down by 10 and a bond going 5 to the right it is 50, so the second atom
            // is inside. Zero counts as second inside.
            const bool secondInside = d.y * f.x - d.x * f.y >= 0;
            side->innerAtoms.insert(secondInside ? bond->atom2 : bond->atom1);
            side->outerAtoms.insert(secondInside ? bond->atom1 : bond->atom2);
        }
    }
    for (const auto& side : sides_)
        side->CollectEnclosedAtoms(selection);
    // Starting j after i visits each pair once, and by now all sides have their enclosed atoms,
    // which the comparison needs.
    for (size_t i = 0; i < sides_.size(); ++i)
        for (size_t j = i + 1; j < sides_.size(); ++j)
            sides_[i]->Relate(*sides_[j]);
    // Like pairs with like first; only the sides left over may then mix crossed and uncrossed.
    // Each round that forms a group can unblock an outer pair, so the rounds repeat until none
    // forms.
    for (const bool any : {false, true}) {
        bool formed = true;
        while (formed) {
            formed = false;
            for (const auto& side : sides_)
                formed = side->Grow(any) || formed;
        }
    }
    // Only outermost groups start here; a side with a parent is picked up by its parent group's
    // constructor.
    for (const auto& side : sides_)
        if (!side->parent && !side->group && !side->groupMembers.empty())
            groups_.push_back(std::make_unique<BracketGroup>(*this, *side));
}

void BracketAnalysis::BracketedObjectsNear(const DPoint& point, SVObjectSet& result) const {
    result.clear();
    const BracketSide* nearest = nullptr;
    double best = std::numeric_limits<double>::max();
    for (const auto& side : sides_) {
        const double d = Geom_PointSegmentDistance(point, side->start, side->end);
        if (d < best) {
            best = d;
            nearest = side.get();
        }
    }
    if (!nearest) return;
    // A side without a group adds no graphic, only its group atoms. With no sides at all the
    // result stays empty.
    for (const BracketSide* member : nearest->groupMembers)
        result.insert(member->graphic);
    for (SVAtom* atom : nearest->groupAtoms)
        result.insert(atom);
}

BracketAnalysis* Selection_BracketAnalysis(SvSelection& selection) {
    // Gives null when the selection's record is absent or of another type.
    return dynamic_cast<BracketAnalysis*>(selection.BracketRecords());
}
