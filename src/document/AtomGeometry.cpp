// Geometry around an atom: which bond joins two atoms, where bonds meet the atom or a label
// character, the free direction around it and where a new bond drawn from it should end.
#include "document/AtomGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVGroup.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;

// One flag for the whole process. While it is set, GetAttachPoint answers with the atom's own
// position, so a call made from within the character box lookup cannot start that lookup again.
bool& AttachPointGuard() {
    static bool guard = false;
    return guard;
}

// An asked index of -1 accepts whatever is stored, and an asked 0 also accepts a bond stored at
// -1, the atom itself. The reverse does not hold for other characters: asked 2 with -1 stored is
// no match.
bool IndexMatches(int8_t asked, int8_t stored) {
    return asked == -1 || asked == stored || (stored == -1 && asked == 0);
}

bool LabelValid(const SVAtom* atom) {
    const SVObject* text = atom->LabelObject();
    return text && text->IsValid();
}

double AngleOf(const DPoint& from, const DPoint& to) {
    return std::atan2(to.y - from.y, to.x - from.x);
}

} // namespace

// Both indices are meant as seen from this atom. A bond may hold this atom at either end, so its
// stored indices are swapped to match before they are compared. The first matching bond is
// returned, or null.
SVBond* SVAtom::FindBondTo(const SVAtom* other, int8_t indexHere, int8_t indexThere) const {
    for (SVBond* bond : bonds) {
        if (bond->OtherAtom(this) != other) continue;
        const int8_t here = bond->atom1 == this ? bond->labelIndex1 : bond->labelIndex2;
        const int8_t there = bond->atom1 == this ? bond->labelIndex2 : bond->labelIndex1;
        if (IndexMatches(indexHere, here) && IndexMatches(indexThere, there)) return bond;
    }
    return nullptr;
}

// The flag atFirst is set but never cleared, so the caller must zero it beforehand. The search
// ends at the first index above 0, so atFirst is only conclusive when the result is false.
bool SVAtom::HasBondBeyondFirstChar(uint8_t* atFirst) const {
    for (const SVBond* bond : bonds) {
        const int8_t index = BondIndexHere(bond);
        if (index > 0) return true;
        if (index == 0 && atFirst) *atFirst = 1;
    }
    return false;
}

// Index -1 stands for the atom itself instead of a character. While no bond sits beyond the first
// character, the character that carries the atom is turned into -1: the first one normally, the
// last one for LabelRight. In a LabelRight label of three characters, 2 becomes -1 and 0 stays 0.
// Once such a bond exists, the index is kept as found.
void SVAtom::LabelCharAtPoint(const DPoint& point, int8_t& index, DPoint* centre) const {
    SVAtomLabel* label = Label();
    if (!label) {
        index = -1;
        if (centre) *centre = position;
        return;
    }
    index = static_cast<int8_t>(label->Object()->PartAt(point));
    const bool beyondFirst = HasBondBeyondFirstChar();
    const bool right = nodeType == NodeType::LabelRight;
    if (index == 0 && !beyondFirst) {
        if (!right) index = -1;
    } else if (!beyondFirst && right && index >= 0 &&
               index == static_cast<int32_t>(label->Text().size()) - 1) {
        index = -1;
    }
    if (centre) *centre = index < 0 ? position : DRect_Centre(label->CharBox(index));
}

DPoint SVAtom::GetAttachPoint(int8_t index) const {
    if (index < 0 || !Label() || AttachPointGuard()) return position;
    AttachPointGuard() = true;
    DPoint c = DRect_Centre(Label()->CharBox(index));
    AttachPointGuard() = false;
    // Each axis snaps by itself: a character centre almost level with the atom takes the atom's y
    // but keeps its own x, which keeps a bond from tilting by a tiny offset.
    const double snap = 2 * SVViewTransform::DefaultScale();
    if (std::fabs(c.x - position.x) < snap) c.x = position.x;
    if (std::fabs(c.y - position.y) < snap) c.y = position.y;
    return c;
}

DPoint SVAtom::GetBondAttachPoint(const SVBond* bond) const {
    return GetAttachPoint(BondIndexHere(bond));
}

double SVAtom::FindFreeDirection(double* gap, const std::vector<double>* extra) const {
    // A copy, because Angles_LargestGap sorts and extends the vector it is given and the caller's
    // angles must stay as they are.
    std::vector<double> angles = extra ? *extra : std::vector<double>{};
    std::vector<double> preferred;
    for (const SVBond* bond : bonds) {
        const SVAtom* other = bond->OtherAtom(this);
        if (!other) continue;
        // Character boxes are used only for a label that is valid at the moment; otherwise the
        // plain atom position stands in, at either end of the bond.
        const DPoint p = LabelValid(this) ? GetAttachPoint(BondIndexHere(bond)) : position;
        const DPoint q =
            LabelValid(other) ? other->GetAttachPoint(other->BondIndexHere(bond)) : other->position;
        const double angle = AngleOf(p, q);
        angles.push_back(angle);
        if (!bond->IsPlainSingle()) preferred.push_back(angle);
    }
    return Angles_LargestGap(gap, angles, &preferred);
}

// Collects the directions already taken around character a, then returns the bisector of the
// widest gap between them. Without a label, or with a = -1, all bonds of the atom count.
double SVAtom::LabelCharFreeDirection(int8_t a) const {
    SVAtomLabel* label = Label();
    std::vector<double> angles;
    for (SVBond* bond : bonds) {
        bool counts = !label || a == -1;
        if (!counts) {
            const int8_t here = BondIndexHere(bond);
            if (here == a) {
                counts = true;
            } else if (here == -1) {
                // A bond attached to the atom itself counts for this character only if the atom
                // lies near the character's centre, within a quarter of its width on both axes: 20
                // for a box 80 wide.
                const DRect box = label->CharBox(a);
                const double tolerance = (box.right - box.left) / 4;
                const DPoint c = DRect_Centre(box);
                counts = std::fabs(c.x - position.x) <= tolerance && std::fabs(c.y - position.y) <= tolerance;
            }
        }
        if (!counts) continue;
        // The drawn ends read below are brought up to date first.
        bond->Update();
        const DPoint nearEnd = bond->atom1 == this ? bond->end1 : bond->end2;
        const DPoint farEnd = bond->atom1 == this ? bond->end2 : bond->end1;
        angles.push_back(AngleOf(nearEnd, farEnd));
    }
    if (label && a >= 0) {
        const DRect c = label->CharBox(a);
        DRect b;
        label->Object()->GetBounds(b);
        const double w = c.right - c.left, h = c.bottom - c.top;
        // Label text reaching more than half a character width past this character blocks the way
        // to the right.
        if (b.right - c.right > w / 2) angles.push_back(0.0);
        if (c.top - b.top > h / 2) angles.push_back(-kPi / 2);
        if (c.right - b.left > w / 2) angles.push_back(kPi);
        if (b.bottom - c.bottom > w / 2) angles.push_back(kPi / 2);
    }
    if (angles.empty()) return 0.0;
    std::sort(angles.begin(), angles.end());
    // The first angle is repeated one turn later so that the gap across the wrap is measured too.
    // For 0 and pi/2 the gaps are pi/2 and 3pi/2, and the result is 5pi/4, up and to the left. A
    // single angle yields its opposite. Of equal gaps the first one wins.
    angles.push_back(angles.front() + kTwoPi);
    double best = 0.0, result = 0.0;
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const double d = angles[i + 1] - angles[i];
        if (d > best) {
            best = d;
            result = (angles[i] + angles[i + 1]) / 2;
        }
    }
    if (best <= 0) return 0.0;
    if (result > kTwoPi) result -= kTwoPi;
    return result;
}

namespace {

// The drawn end points of a bond at this atom and at the other one.
void BondEnds(SVBond* bond, const SVAtom* atom, DPoint& here, DPoint& there) {
    bond->Update();
    here = bond->atom1 == atom ? bond->end1 : bond->end2;
    there = bond->atom1 == atom ? bond->end2 : bond->end1;
}

// Both flags hold until another character disproves them, so a label of one character is leftmost
// and rightmost at once.
struct CharacterPlace {
    bool rightmost = true;
    bool leftmost = true;
};

CharacterPlace PlaceOf(SVAtomLabel& label, int8_t index) {
    CharacterPlace place;
    const DRect me = label.CharBox(index);
    const int32_t count = static_cast<int32_t>(label.Text().size());
    for (int32_t i = 0; i < count; ++i) {
        if (i == index) continue;
        const DRect other = label.CharBox(i);
        if (other.left >= me.left && other.right > me.right) place.rightmost = false;
        if (other.left < me.left) place.leftmost = false;
    }
    return place;
}

// Whether an atom bonded to this one already lies at the point.
bool BondedAtomAt(const SVAtom& atom, const DPoint& point) {
    SVDrawing* drawing = atom.GetDrawing();
    if (!drawing) return false;
    for (SVObject* object : drawing->KindList(SVObjectKind::Atom)) {
        auto* other = static_cast<SVAtom*>(object);
        if (other != &atom && other->HitTest(point) && atom.FindBondTo(other, -1, -1)) return true;
    }
    return false;
}

} // namespace

// Resolves the character under the point into index, then picks the end by the number of bonds
// already here: none, one, or more. DPoint lists y first, so the first bond of a bare atom runs
// straight down.
void SVAtom::NextBondPoint(const DPoint& point, int16_t length, int8_t& index, DPoint& end,
                           int32_t order) const {
    DPoint s;
    LabelCharAtPoint(point, index, &s);
    const double L = length;
    if (bonds.empty()) {
        end = DPoint{s.y + L, s.x};
        return;
    }
    if (bonds.size() == 1) {
        SVBond* bond = bonds[0];
        const SVAtom* n = bond->OtherAtom(this);
        if (index >= 0 && Label()) {
            const CharacterPlace place = PlaceOf(*Label(), index);
            const SVObject* text = Label()->Object();
            const int32_t id =
                Label()->OwnerAtom() ? SVSettingId::LabelJustification : SVSettingId::CaptionJustification;
            const bool right = text->GetSetting(id).intValue == -1;
            const double one = View() ? View()->scale : 1.0;
            // From the outer character of the label the bond runs sideways, away from the
            // neighbour; from the others it runs up or down. A neighbour at the same height sends
            // it up.
            if ((place.rightmost && !right) || (place.leftmost && right))
                end = DPoint{s.y, s.x > n->position.x ? s.x + L : s.x - L};
            else
                end = DPoint{s.y > n->position.y + one ? s.y + L : s.y - L, s.x};
            return;
        }
        DPoint here, there;
        BondEnds(bond, this, here, there);
        // Orders 2 and 2, or 1 and 3, add up to 4 and continue in a straight line; 1 and 2 give 3
        // and bend.
        if (order + bond->order > 3) {
            end = DPoint{s.y + here.y - there.y, s.x + here.x - there.x};
            Geom_PlaceAtDistance(end, s, L);
            return;
        }
        const double theta = AngleOf(here, there);
        // The signed angle between the old bond and the new one. Since theta points back to the
        // neighbour, a chain angle of 120 on side +1 with the neighbour due left gives 180 - 120 =
        // 60 degrees, down and to the right.
        double e = GetChainAngle() * Chain_Side() * kPi / 180;
        if (n && n->bonds.size() == 2) {
            SVBond* next = n->bonds[0] == bond ? n->bonds[1] : n->bonds[0];
            DPoint nearEnd, farEnd;
            BondEnds(next, n, nearEnd, farEnd);
            const double ux = farEnd.x - nearEnd.x, uy = farEnd.y - nearEnd.y;
            const double vx = here.x - there.x, vy = here.y - there.y;
            // The cross product tells on which side the neighbour's other bond lies. On side +1
            // the new bond goes to the opposite side, which makes a zigzag; on side -1 it goes to
            // the same side.
            if (ux * vy - uy * vx < 0) e = -e;
        } else if (static_cast<long long>(std::floor((theta / kPi + 1) * 4)) % 2 == 0) {
            e = -e;
        }
        end = DPoint{s.y + L * std::sin(theta - e), s.x + L * std::cos(theta - e)};
        return;
    }
    const bool fromChar = HasBondBeyondFirstChar() || index >= 0;
    const double alpha = fromChar ? LabelCharFreeDirection(index) : FindFreeDirection();
    const int32_t last = Label() ? static_cast<int32_t>(Label()->Text().size()) - 1 : -1;
    // An inner character has text on both sides, so straight up or down is tried first. If a
    // bonded atom is already there, the free direction below is used.
    if (fromChar && Label() && index > 0 && index < last) {
        end = DPoint{std::sin(alpha) > 0.5 ? s.y + L : s.y - L, s.x};
        if (!BondedAtomAt(*this, end)) return;
    }
    end = DPoint{s.y + L * std::sin(alpha), s.x + L * std::cos(alpha)};
}

// Moves the members of the smaller group into the larger; at equal size this atom's group moves.
// Nothing happens if either parent is not an SVGroupLikeThing.
void SVAtom::MergeParents(SVAtom* other) {
    if (!other || Parent() == other->Parent()) return;
    auto* mine = dynamic_cast<SVGroupLikeThing*>(Parent());
    auto* theirs = dynamic_cast<SVGroupLikeThing*>(other->Parent());
    if (!mine || !theirs) return;
    SVGroupLikeThing* from = mine->members.size() <= theirs->members.size() ? mine : theirs;
    SVGroupLikeThing* into = from == mine ? theirs : mine;
    // Walks a copy, since changing a member's parent may alter the set being read.
    for (SVObject* member : SVObjectSet(from->members))
        member->SetParent(into);
}
