// The overlap potential: one number for how badly atoms and bonds crowd each
// other, in units of the fragment's bond length, with an optional list of the
// close pairs; and the crowding of a candidate position.
#include "layout/SDG.h"

#include "core/kvCTab.h"
#include "core/kvAngle.h"
#include "perception/kvLineGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kAdjacentBondLimit = 20.0 * kvDegToRad;

// The set's atoms ordered by x of their positions (an exchange sort: every
// later entry with a strictly smaller x is swapped into each position).
std::vector<int16_t> SortedByX(const kvSet& atoms, const std::vector<kvPoint2>& pos) {
    std::vector<int16_t> list;
    for (int16_t a = atoms.FirstMember(); a >= 0; a = atoms.NextMember(a))
        list.push_back(a);
    for (size_t i = 0; i < list.size(); ++i) {
        for (size_t j = i + 1; j < list.size(); ++j) {
            if (pos[size_t(list[j])].x < pos[size_t(list[i])].x) std::swap(list[i], list[j]);
        }
    }
    return list;
}

double Squared(const kvPoint2& a, const kvPoint2& b) {
    return (a - b).SquaredLength();
}

void Append(OverlapList* list, int kind, int16_t first, int16_t second, double u, double term, int flag) {
    if (list) list->push_back({kind, first, second, u, term, flag});
}

// Whether the boxes around two segments lie more than reach apart along x or y. Every distance the
// terms measure is between points of the two segments, so such a pair adds nothing (the margin
// keeps rounding from deciding a pair at the edge of the reach).
bool BoxesApart(const kvPoint2& a1, const kvPoint2& a2, const kvPoint2& b1, const kvPoint2& b2, double reach) {
    const double margin = reach * 1.0001 + 1e-9;
    return std::min(b1.x, b2.x) - std::max(a1.x, a2.x) > margin ||
           std::min(a1.x, a2.x) - std::max(b1.x, b2.x) > margin ||
           std::min(b1.y, b2.y) - std::max(a1.y, a2.y) > margin ||
           std::min(a1.y, a2.y) - std::max(b1.y, b2.y) > margin;
}

// Whether atom pa adds to the potential of the bond ps-pt (d = pt - ps, not zero): d2 is its squared
// distance from the bond, weight the weight of its term (80 beside the bond, 100 on its line
// beyond an end).
bool AtomNearBond(const kvPoint2& pa, const kvPoint2& ps, const kvPoint2& pt, const kvPoint2& d, double reach,
                  double reach2, double& d2, double& weight) {
    if (BoxesApart(pa, pa, ps, pt, reach)) return false;
    kvPoint2 foot;
    weight = 80.0;
    if (kvFootOnSegment(pa, ps, d, &foot, nullptr, 0.0)) {
        d2 = Squared(pa, foot);
    } else {
        // Beyond an end: only an atom on the bond's own line counts,
        // within 0.005 of the bond's length.
        const double tolerance = 0.005 * d.Length();
        if (Squared(pa, foot) > tolerance * tolerance) return false;
        d2 = std::min(Squared(pa, ps), Squared(pa, pt));
        weight = 100.0;
    }
    return d2 <= reach2;
}

// The u below which an atom-bond pair of this weight is listed as close.
double AtomBondListLimit(double weight) {
    return weight == 80.0 ? 0.16 : 0.36;
}

// The u at or below which a pair of loose atoms is listed as close.
constexpr double kAtomAtomListLimit = 0.36;

} // namespace

bool SDG::AtomCrowdsOthers(int16_t atom, const kvSet& others) {
    // What FindOverlap({atom}, others) lists, without the bond sets: an atom alone has no bond of
    // its own, so only the loose atoms of others (within reach of it) and the bonds between two of
    // others (near it) can be listed.
    // The reaches as the terms compute them: of the atom pairs, and of the atom-bond pairs.
    constexpr double factor = 3.0;
    const double L2 = m_bndLen_F * m_bndLen_F;
    const double reach = factor * m_bndLen_F;
    const double reach2 = reach * reach;
    const double bondReach2 = factor * factor * L2;
    const double bondReach = std::sqrt(bondReach2);
    if (others.Contains(atom)) {
        kvSet one(m_numAtoms);
        one.Add(atom);
        return FindOverlap(one, others, nullptr, nullptr, nullptr, nullptr);
    }
    const kvPoint2 pa = m_mol->AtomPos(atom);
    for (int16_t q = others.FirstMember(); q >= 0 && q < m_numAtoms; q = others.NextMember(q)) {
        if (q == atom) continue;
        const kvPoint2 pq = m_mol->AtomPos(q);
        bool loose = true;
        for (int j = 0; j < m_ctab->NumNeighbours(q); ++j) {
            const int16_t w = m_ctab->NeighbourAtom(q, j);
            if (!others.Contains(w)) continue;
            loose = false;
            // Each bond between two of others once, from its lower atom.
            if (w < q) continue;
            // The bond from its first atom to its second, as AtomBondTerm measures it.
            const kvPoint2 pw = m_mol->AtomPos(w);
            const bool fromQ = m_ctab->BondAtom1(m_ctab->NeighbourBond(q, j)) == q;
            const kvPoint2& ps = fromQ ? pq : pw;
            const kvPoint2& pt = fromQ ? pw : pq;
            const kvPoint2 d = pt - ps;
            if (d.SquaredLength() == 0.0) continue;
            double d2 = 0.0, weight = 0.0;
            if (AtomNearBond(pa, ps, pt, d, bondReach, bondReach2, d2, weight) && d2 / L2 < AtomBondListLimit(weight))
                return true;
        }
        if (loose) {
            const double d2 = Squared(pa, pq);
            if (std::fabs(pq.x - pa.x) <= reach && d2 < reach2 && d2 / L2 <= kAtomAtomListLimit) return true;
        }
    }
    return false;
}

double SDG::Potential(const kvSet& a, const kvSet& b, double factor, OverlapList* list, bool withSum) {
    std::vector<kvPoint2> pos(static_cast<size_t>(m_numAtoms));
    const kvSet both = a | b;
    for (int16_t i = both.FirstMember(); i >= 0 && i < m_numAtoms; i = both.NextMember(i))
        pos[size_t(i)] = AtomPos(i);
    const bool same = &a == &b || a == b;
    const kvSet bondsA = m_ctab->BondsOfAtomSet(a);
    const kvSet bondsB = same ? bondsA : m_ctab->BondsOfAtomSet(b);
    return PairPotential(a, bondsA, pos, b, bondsB, pos, factor, list, withSum);
}

double SDG::PairPotential(const kvSet& a, const kvSet& bondsA, const std::vector<kvPoint2>& posA,
                          const kvSet& b, const kvSet& bondsB, const std::vector<kvPoint2>& posB,
                          double factor, OverlapList* list, bool withSum) const {
    const kvSet looseA = a - m_ctab->AtomsOfBonds(bondsA);
    const kvSet looseB = (&a == &b || a == b) && bondsA == bondsB ? looseA : b - m_ctab->AtomsOfBonds(bondsB);
    double sum = AtomAtomTerm(looseA, posA, looseB, posB, factor, list);
    sum += BondBondTerm(bondsA, posA, bondsB, posB, factor, list, withSum);
    sum += AtomBondTerm(looseA, posA, bondsB, posB, factor, list);
    if (looseA != looseB) sum += AtomBondTerm(looseB, posB, bondsA, posA, factor, list);
    return sum;
}

double SDG::AtomAtomTerm(const kvSet& p, const std::vector<kvPoint2>& posP, const kvSet& q,
                         const std::vector<kvPoint2>& posQ, double factor, OverlapList* list) const {
    if (p.IsEmpty() || q.IsEmpty()) return 0.0;
    const double L2 = m_bndLen_F * m_bndLen_F;
    const double reach = factor * m_bndLen_F;
    const double reach2 = reach * reach;
    const bool same = p == q;
    const std::vector<int16_t> first = SortedByX(p, posP);
    const std::vector<int16_t> second = same ? first : SortedByX(q, posQ);
    double sum = 0.0;
    for (size_t i = 0; i < first.size(); ++i) {
        const int16_t pa = first[i];
        const kvPoint2& pp = posP[size_t(pa)];
        size_t j = i + 1;
        if (!same) {
            j = 0;
            while (j < second.size() && posQ[size_t(second[j])].x < pp.x - reach)
                ++j;
        }
        for (; j < second.size(); ++j) {
            const int16_t qa = second[j];
            const kvPoint2& qp = posQ[size_t(qa)];
            if (std::fabs(qp.x - pp.x) > reach) break;
            if (qa == pa) continue;
            const double d2 = Squared(pp, qp);
            if (d2 >= reach2) continue;
            const double u = d2 / L2;
            const double term = 1.0 / (u + 0.01);
            sum += term;
            if (u <= 0.36) Append(list, 2, pa, qa, u, term, 0);
        }
    }
    return sum;
}

double SDG::AtomBondTerm(const kvSet& p, const std::vector<kvPoint2>& posP, const kvSet& bonds,
                         const std::vector<kvPoint2>& posB, double factor, OverlapList* list) const {
    if (p.IsEmpty() || bonds.IsEmpty()) return 0.0;
    const double L2 = m_bndLen_F * m_bndLen_F;
    const double reach2 = factor * factor * L2;
    const double reach = std::sqrt(reach2);
    std::vector<int16_t> atoms; // p's members once, in set order, for every bond below
    atoms.reserve(size_t(p.Count()));
    for (int16_t a = p.FirstMember(); a >= 0; a = p.NextMember(a))
        atoms.push_back(a);
    double sum = 0.0;
    for (int16_t bond = bonds.FirstMember(); bond >= 0; bond = bonds.NextMember(bond)) {
        const int16_t s = m_ctab->BondAtom1(bond);
        const int16_t t = m_ctab->BondAtom2(bond);
        const kvPoint2& ps = posB[size_t(s)];
        const kvPoint2& pt = posB[size_t(t)];
        const kvPoint2 d = pt - ps;
        // A bond whose atoms share one spot has no line to be near.
        if (d.SquaredLength() == 0.0) continue;
        for (const int16_t a : atoms) {
            if (a == s || a == t) continue;
            double d2 = 0.0, weight = 0.0;
            if (!AtomNearBond(posP[size_t(a)], ps, pt, d, reach, reach2, d2, weight)) continue;
            const double u = d2 / L2;
            const double term = 1.0 / (u + 1.0 / weight);
            sum += term;
            if (u < AtomBondListLimit(weight)) Append(list, 1, a, bond, u, term, d2 == 0.0 ? 1 : 0);
        }
    }
    return sum;
}

double SDG_AdjacentBondsTerm(double directionB, double directionC) {
    return kvSmallerAngle(directionB, directionC) < kAdjacentBondLimit ? 1.0 / 75.25 : 0.0;
}

SDGBondSegments SDG::BondSegments(const kvSet& y, const std::vector<kvPoint2>& posY, double factor) const {
    const double L2 = m_bndLen_F * m_bndLen_F;
    const double reach = std::sqrt(factor * factor * L2);
    const double margin = reach * 1.0001 + 1e-9;
    SDGBondSegments segments;
    segments.reserve(size_t(y.Count()));
    for (int16_t c = y.FirstMember(); c >= 0; c = y.NextMember(c)) {
        const int16_t c1 = m_ctab->BondAtom1(c), c2 = m_ctab->BondAtom2(c);
        const kvPoint2 &q1 = posY[size_t(c1)], &q2 = posY[size_t(c2)];
        segments.push_back({c, c1, c2, std::min(q1.x, q2.x) - margin, std::max(q1.x, q2.x) + margin,
                            std::min(q1.y, q2.y) - margin, std::max(q1.y, q2.y) + margin,
                            SDGBondSegment::kUnknown, SDGBondSegment::kUnknown});
    }
    return segments;
}

double SDG::BondBondTerm(const kvSet& x, const std::vector<kvPoint2>& posX, const kvSet& y,
                         const std::vector<kvPoint2>& posY, double factor, OverlapList* list,
                         bool withSum) const {
    if (x.IsEmpty() || y.IsEmpty()) return 0.0;
    SDGBondSegments second = BondSegments(y, posY, factor);
    return BondBondSum(x, posX, second, posY, x == y, factor, list, withSum);
}

double SDG::BondBondSum(const kvSet& x, const std::vector<kvPoint2>& posX, SDGBondSegments& second,
                        const std::vector<kvPoint2>& posY, bool same, double factor, OverlapList* list,
                        bool withSum, double cap, SDGBondSegments* first) const {
    const double L2 = m_bndLen_F * m_bndLen_F;
    const double reach2 = factor * factor * L2;
    // The directions of a bond from each of its atoms (from the molecule's positions, as the
    // adjacent-bond term has always measured them) are worked out once, when first needed.
    constexpr double kUnknown = SDGBondSegment::kUnknown;
    const auto directionFrom = [this](int16_t at, int16_t atom1, int16_t atom2, double& fromAtom1,
                                      double& fromAtom2) {
        double& cached = at == atom1 ? fromAtom1 : fromAtom2;
        if (cached == kUnknown) cached = at == atom1 ? Direction(atom1, atom2) : Direction(atom2, atom1);
        return cached;
    };
    const bool samePositions = &posX == &posY;
    double sum = 0.0;
    size_t position = 0; // of b in second, when both sets are one
    for (int16_t b = x.FirstMember(); b >= 0; b = x.NextMember(b), ++position) {
        const int16_t b1 = m_ctab->BondAtom1(b), b2 = m_ctab->BondAtom2(b);
        const kvPoint2 &p1 = posX[size_t(b1)], &p2 = posX[size_t(b2)];
        const double left = std::min(p1.x, p2.x), right = std::max(p1.x, p2.x);
        const double bottom = std::min(p1.y, p2.y), top = std::max(p1.y, p2.y);
        const SDGSegment segment(p1, p2);
        double ownFrom1 = kUnknown, ownFrom2 = kUnknown;
        SDGBondSegment* own = same ? &second[position] : first ? &(*first)[position] : nullptr;
        double& bFrom1 = own ? own->fromAtom1 : ownFrom1;
        double& bFrom2 = own ? own->fromAtom2 : ownFrom2;
        for (size_t k = same ? position + 1 : 0; k < second.size(); ++k) {
            SDGBondSegment& s = second[k];
            const int16_t c = s.bond;
            if (c == b) continue;
            // Apart by more than the reach: no crossing (only one inside both bonds counts) and no
            // distance within the reach (every distance below is between points of the two bonds).
            // At the same positions a bond sharing an atom with b is never apart.
            const bool apart = s.left > right || left > s.right || s.bottom > top || bottom > s.top;
            if (apart && samePositions) continue;
            const int16_t c1 = s.atom1, c2 = s.atom2;
            const int16_t shared = (b1 == c1 || b1 == c2) ? b1 : (b2 == c1 || b2 == c2) ? b2 : int16_t(-1);
            if (shared >= 0) {
                if (!withSum) continue;
                sum += SDG_AdjacentBondsTerm(directionFrom(shared, b1, b2, bFrom1, bFrom2),
                                             directionFrom(shared, c1, c2, s.fromAtom1, s.fromAtom2));
                continue;
            }
            if (apart) continue;
            const SDGSegment other(posY[size_t(c1)], posY[size_t(c2)]);
            const SDGPairTerm pair = SDG_BondPairTerm(segment, other, L2, reach2);
            if (pair.term == 0.0) continue;
            sum += pair.term;
            if (pair.near) Append(list, 0, b, c, pair.u, pair.term, pair.crossed ? 1 : 0);
            if (sum > cap) return sum;
        }
    }
    return sum;
}

double SDG::Crowding(const kvPoint2& point, const kvSet& atoms, double cutoff) const {
    const double L2 = m_bndLen_F * m_bndLen_F;
    const double fragSize = double(std::max(1, m_asFrag_F.Count()));
    double sum = 0.0;
    for (int16_t a = atoms.FirstMember(); a >= 0 && a < m_numAtoms; a = atoms.NextMember(a)) {
        const double f = Squared(AtomPos(a), point) / L2;
        double w = 1.0;
        if (f <= cutoff * cutoff) {
            int k = 0;
            for (int j = 0; j < m_ctab->NumNeighbours(a); ++j)
                k += m_asAlreadyPlaced_F.Contains(m_ctab->NeighbourAtom(a, j)) ? 0 : 1;
            if (k > 0) w = k * double(m_atomRank.empty() ? 0 : m_atomRank[size_t(a)]) / fragSize + 1.0;
        }
        sum += w / (f + 100.0);
    }
    return sum;
}
