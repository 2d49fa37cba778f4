// Stereo neighbour ordering: the tetrahedral geometry code and neighbour order of a centre drawn
// with wedges, the same over the interchange writer's tables, and the circular ordering of the
// bonds around a double bond.
#include "document/StereoOrdering.h"

#include <cmath>
#include <utility>

#include "document/SVAtom.h"
#include "document/SVBond.h"

// Turns drawn bonds into neighbour orders for a writer. For a tetrahedral centre, bond codes are
// first rewritten as seen from the centre, a scan picks the bond that carries the stereo mark, and
// the angles of the other neighbours settle their turn. Drawing objects and the interchange tables
// share that core and differ in how the resulting indices are mapped back to bonds. Double bonds
// take a separate path that compares sides of the bond axis and reads no display codes. No state
// is kept between calls.
int32_t BondType_Reverse(int32_t code, int32_t mode) {
    if (mode == 1) {
        static constexpr int32_t kPairs[][2] = {{4, 5}, {7, 8}, {10, 11}, {12, 13}};
        for (const auto& pair : kPairs) {
            if (code == pair[0]) return pair[1];
            if (code == pair[1]) return pair[0];
        }
        return code;
    }
    // The mask accepts 8 and 12 but not 10: 8 becomes 9 and 12 becomes 13, while 10 & 0x0A is 10
    // and stays.
    if (mode == 2 && (code & 0x0A) == 8) return code ^ 1;
    return code;
}

int32_t BondType_Toggle(int32_t code) {
    switch (code) {
    case 2: return 10;
    case 3: return 6;
    case 4: return 7;
    case 5: return 8;
    case 6: return 3;
    case 7: return 4;
    case 8: return 5;
    // 11 does not come back: it gives 2, and toggling 2 gives 10.
    case 10:
    case 11: return 2;
    default: return code;
    }
}

namespace {

constexpr double kStereoTwoPi = 6.283185307179586;

// Indices into the neighbour list, -1 for none: v settles the choice at once, h and then g are
// fallbacks. e is the turning sense, 1 or -1.
struct Scan {
    int32_t v = -1, h = -1, g = -1;
    int32_t e = 1;
    bool wavy = false;
};

// List order matters: the first 4, 7 or 10 ends the scan, while h and g keep the last match seen
// before that.
Scan ScanNeighbours(const std::vector<StereoNeighbour>& neighbours) {
    Scan scan;
    for (size_t i = 0; i < neighbours.size(); ++i) {
        if (neighbours[i].order != 1) continue;
        const int32_t display = neighbours[i].display & 0xFF;
        switch (display) {
        case 9:
            scan.wavy = true;
            return scan;
        case 4:
        case 7:
        case 10:
            scan.e = display == 4 ? -1 : 1;
            scan.v = static_cast<int32_t>(i);
            return scan;
        case 5:
        case 8:
        case 11:
            scan.e = -1;
            scan.h = static_cast<int32_t>(i);
            break;
        case 2:
        case 3:
        case 6:
            scan.e = display == 6 ? 1 : -1;
            scan.g = static_cast<int32_t>(i);
            break;
        default:
            break;
        }
    }
    return scan;
}

// The y difference is given first, as in the d3 built below; keep the two alike.
DPoint Minus(const DPoint& p, const DPoint& q) {
    return DPoint{p.y - q.y, p.x - q.x};
}
bool IsZero(const DPoint& d) {
    return d.x == 0 && d.y == 0;
}

} // namespace

int32_t Stereo_OrderNeighbours(const DPoint& centre, int32_t nodeType,
                               const std::vector<StereoNeighbour>* neighbours, std::vector<int32_t>& out) {
    if (!neighbours || (neighbours->size() != 3 && neighbours->size() != 4)) return 0;
    const std::vector<StereoNeighbour>& n = *neighbours;
    // Past this point out can hold indices although the result is 0, as when a neighbour lies on
    // the centre.
    out.clear();
    int32_t v = -1, e = 1;
    if (n.size() == 3 && (nodeType == NodeType::HydrogenDot || nodeType == NodeType::HydrogenDash)) {
        // The implicit neighbour takes the first place and v stays -1, so all three drawn
        // neighbours follow it.
        out.push_back(-1);
        e = nodeType == NodeType::HydrogenDot ? 1 : -1;
    } else {
        const Scan scan = ScanNeighbours(n);
        if (scan.wavy) return 0;
        e = scan.e;
        v = scan.v;
        if (v < 0) {
            // With suppression on, a centre marked by nothing but 5, 8 or 11 gets no code.
            if (scan.g < 0 && Objects_SuppressWideEndOnlyStereo()) return 0;
            v = scan.h >= 0 ? scan.h : scan.g;
            if (v < 0) return 0;
        }
        out.push_back(v);
    }
    for (int32_t i = 0; i < static_cast<int32_t>(n.size()); ++i)
        if (i != v) out.push_back(i);
    const DPoint d1 = Minus(n[size_t(out[1])].position, centre);
    const DPoint d2 = Minus(n[size_t(out[2])].position, centre);
    DPoint d3;
    if (n.size() == 4) {
        d3 = Minus(n[size_t(out[3])].position, centre);
    } else {
        // With three neighbours the last direction is the reverse of the sum of the first two. The
        // -1 is added only when a drawn bond leads; otherwise out already has four entries.
        d3 = DPoint{-(d1.y + d2.y), -(d1.x + d2.x)};
        if (out.size() < 4) out.push_back(-1);
    }
    // A zero vector has no direction, so its angle would be meaningless.
    if (IsZero(d1) || IsZero(d2) || IsZero(d3)) return 0;
    const double t1 = std::atan2(d1.y, d1.x);
    double t2 = std::atan2(d2.y, d2.x), t3 = std::atan2(d3.y, d3.x);
    // Lifts both angles into the full turn that starts at t1, so they compare as turns from the
    // first neighbour. With t1 = 3, t2 = -2 and t3 = 1 they become about 4.28 and 7.28, and the
    // order stands.
    if (t2 < t1) t2 += kStereoTwoPi;
    if (t3 < t1) t3 += kStereoTwoPi;
    // A reversed drawn order and a negative sense cancel out; just one of them swaps the last two.
    if (t2 > t3) e = -e;
    if (e < 0) std::swap(out[2], out[3]);
    return kStereoTetrahedral;
}

int32_t SVAtom::ComputeStereoOrdering(const SVAtom* atom, std::vector<SVBond*>& out) {
    if (!atom) return 0;
    std::vector<StereoNeighbour> neighbours;
    for (const SVBond* bond : atom->bonds) {
        const SVAtom* farAtom = bond->OtherAtom(atom);
        StereoNeighbour n;
        n.position = farAtom ? farAtom->position : DPoint{};
        n.order = bond->order;
        // Codes are stored as seen from atom1, so a single bond of type 4 counts as 5 when the
        // centre is atom2.
        n.display =
            bond->atom2 == atom ? BondType_Reverse(bond->displayType, bond->order) : bond->displayType;
        neighbours.push_back(n);
    }
    std::vector<int32_t> order;
    const int32_t code = Stereo_OrderNeighbours(atom->position, atom->nodeType, &neighbours, order);
    // One neighbour was pushed per bond, so each index also fits atom->bonds; -1 leaves a null
    // entry. An empty order leaves the caller's list as it was.
    if (!order.empty()) {
        out.assign(order.size(), nullptr);
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] >= 0) out[i] = atom->bonds[size_t(order[i])];
    }
    return code;
}

int32_t StereoTable_OrderNeighbours(int32_t atom, const std::vector<StereoTableAtom>& atoms,
                                    const std::vector<StereoTableBond>& bonds, std::vector<int16_t>& out) {
    if (atom < 0 || size_t(atom) >= atoms.size()) return 0;
    const StereoTableAtom& centre = atoms[size_t(atom)];
    std::vector<StereoNeighbour> neighbours;
    std::vector<int16_t> bondIndex;
    for (int32_t entry : centre.bonds) {
        // The high half is dropped: 0x00020005 gives bond 5. Low halves from 0x8000 up turn
        // negative and are refused.
        const int16_t index = static_cast<int16_t>(entry & 0xFFFF);
        if (index < 0 || size_t(index) >= bonds.size()) return 0;
        const StereoTableBond& bond = bonds[size_t(index)];
        if (bond.atom1 < 0 || bond.atom2 < 0) return 0;
        const int16_t farAtom = bond.atom1 == atom ? bond.atom2 : bond.atom1;
        if (size_t(farAtom) >= atoms.size()) return 0;
        StereoNeighbour n;
        n.position = atoms[size_t(farAtom)].position;
        n.order = bond.order;
        n.display = farAtom == bond.atom1 ? BondType_Reverse(bond.display, bond.order) : bond.display;
        neighbours.push_back(n);
        // Kept in step with neighbours, to turn positions back into table indices.
        bondIndex.push_back(index);
    }
    std::vector<int32_t> order;
    const int32_t code = Stereo_OrderNeighbours(centre.position, NodeType::Vertex, &neighbours, order);
    if (!order.empty()) {
        out.clear();
        for (int32_t i : order)
            out.push_back(i >= 0 ? bondIndex[size_t(i)] : int16_t(-1));
    }
    return code;
}

// --- Double bonds ----------------------------------------------------------------------------

namespace {

double Squared(const DPoint& p, const DPoint& q) {
    const double dx = p.x - q.x, dy = p.y - q.y;
    return dx * dx + dy * dy;
}

// The angle at the end is wider than about 160 degrees, or one bond is over 4.5 times the other.
bool TooStraight(const DPoint& end, const DPoint& farAtom, const DPoint& other) {
    const double v = Squared(farAtom, end), w = Squared(other, end), d = Squared(farAtom, other);
    // By the law of cosines, 1.88 stands for a cosine of -0.94. Two unit arms in line give d = 4
    // against 3.88 and fail; at 120 degrees d is 3 and passes.
    return d > v + w + 1.88 * std::sqrt(v) * std::sqrt(w) || w > 20 * v || v > 20 * w;
}

// Sign of a cross product, giving 1 for any value below 1, a point on the axis included. With p
// (0,0), q (10,0) and t (-5,-8), c is 80 and the result 0.
int32_t SideOf(const DPoint& p, const DPoint& t, const DPoint& q) {
    const double c = (p.x - t.x) * (p.y - q.y) - (p.x - q.x) * (p.y - t.y);
    return static_cast<int32_t>(std::trunc(c)) < 1 ? 1 : 0;
}

} // namespace

bool SVBond::ComputeCircularOrdering(const SVBond* bond, std::vector<SVBond*>& out) {
    if (!bond || bond->order != 2 || !bond->atom1 || !bond->atom2) return false;
    const SVAtom* p = bond->atom1;
    const SVAtom* q = bond->atom2;
    const auto fits = [](const SVAtom* a) { return a->bonds.size() == 2 || a->bonds.size() == 3; };
    if (!fits(p) || !fits(q)) return false;
    out.clear();
    std::vector<SVBond*> b;
    for (SVBond* other : p->bonds)
        if (other != bond) b.push_back(other);
    // Padding keeps the bonds of q starting at index 2, whatever p has.
    if (b.size() <= 1) b.push_back(nullptr);
    for (SVBond* other : q->bonds)
        if (other != bond) b.push_back(other);
    if (b.size() < 4) b.push_back(nullptr);
    const DPoint t = b[0]->OtherAtom(p)->position;
    const DPoint u = b[2]->OtherAtom(q)->position;
    // Checked only where one substituent is drawn, since the empty place is taken to be on the
    // side opposite to it. Failing here leaves out empty.
    if (p->bonds.size() == 2 && TooStraight(p->position, t, q->position)) return false;
    if (q->bonds.size() == 2 && TooStraight(q->position, u, p->position)) return false;
    out.resize(4);
    const int32_t k = SideOf(p->position, t, q->position);
    out[0] = b[size_t(k)];
    out[1] = b[size_t(1 - k)];
    // Seen from q the axis runs the other way, so the sides swap and the four entries go round the
    // bond: p's smaller-y side, p's larger, q's larger, q's smaller when q lies at greater x.
    const int32_t m = SideOf(q->position, u, p->position);
    out[2] = b[size_t(2 + m)];
    out[3] = b[size_t(3 - m)];
    return true;
}
