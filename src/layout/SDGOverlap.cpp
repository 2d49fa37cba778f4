// Overlap repair: the worst close pair of a region is pushed apart by local
// moves along the shortest path between its atoms (mirroring one side of a
// bond, stretching a bond, bending at an atom). A move stays only when it
// lowers the overlap potential clearly.
#include "layout/SDG.h"

#include "core/kvCTab.h"
#include "core/kvLog.h"
#include "core/kvTimer.h"
#include "layout/ChainOrganizer.h"
#include "layout/SDGTrace.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"
#include "perception/kvStereo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Counts rounds over a whole FixOverlap call, not per pair. One round may run all three kinds of
// move over the full path, so six rounds can still try many moves.
constexpr int kMaxAttempts = 6;
// A potential of 50 has to fall below 45 for a mirror or a bend to stay.
constexpr double kAcceptRatio = 0.9;
constexpr double kMinStretchGain = 7.0;
constexpr double kBendAngle = 10.0 * kvDegToRad;

double Dist2(const kvPoint2& a, const kvPoint2& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// The t-th of n positions in centre-out order: 5 gives 2, 1, 3, 0, 4; 4 gives 1, 2, 0, 3.
int CentreOutAt(int n, int t) {
    const int m = n / 2;
    if (n % 2 == 1) {
        if (t == 0) return m;
        --t;
        // Once the middle is taken, even steps go left and odd steps go right. For n = 5, t = 3
        // becomes 2 and gives 2 - 1 - 1 = 0.
        return t % 2 == 0 ? m - 1 - t / 2 : m + 1 + t / 2;
    }
    return t % 2 == 0 ? m - 1 - t / 2 : m + t / 2;
}

} // namespace

std::vector<int> SDG_CentreOutOrder(int n) {
    std::vector<int> order;
    for (int t = 0; t < n; ++t) order.push_back(CentreOutAt(n, t));
    return order;
}

// Both tests must pass. From 50 to 44 the ratio is met (45 > 44) but the gain of 6 is too small;
// from 200 to 185 the gain of 15 is enough but the ratio fails (180 < 185). The two limits meet at
// a potential of 70.
bool SDG_KeepsStretch(double before, double after) {
    return before * kAcceptRatio > after && before - after >= kMinStretchGain;
}

// Asking for the potential measures with a reach of 3 bond lengths; without it the shorter listing
// of CloseOverlaps is enough. The pair handed back is the worst one that PickOverlap accepts.
bool SDG::FindOverlap(const kvSet& A, const kvSet& B, const kvSet* exclusion, double* potential,
                      int16_t* atom1, int16_t* atom2) {
    OverlapList list;
    double pot = 0.0;
    if (potential) {
        pot = Potential(A, B, 3.0, &list);
        *potential = pot;
    } else {
        list = CloseOverlaps(A, B);
    }
    // With no atom wanted, any listed pair counts, even one whose atoms are both frozen or
    // excluded, since those tests sit in PickOverlap.
    if (!atom1 && !atom2) return !list.empty();
    // PickOverlap takes the first acceptable record, so the raw list from Potential must be sorted
    // first. The list from CloseOverlaps already is.
    if (potential) SortOverlaps(list);
    return PickOverlap(list, exclusion, atom1, atom2);
}

OverlapList SDG::CloseOverlaps(const kvSet& A, const kvSet& B) {
    OverlapList list;
    // Without the potential only the list counts, and a pair is listed only within 0.6 bond
    // lengths (u at most 0.36) or when its bonds cross: a shorter reach lists the same pairs in the
    // same order and measures far fewer.
    constexpr double kListReach = 0.7;
    // The last argument leaves out the terms of bonds sharing an atom. They add to the sum but
    // never to the list, and the sum is dropped here.
    Potential(A, B, kListReach, &list, false);
    SortOverlaps(list);
    return list;
}

// A larger term means a closer pair, so the worst comes first. The stable sort keeps equal terms
// in the order they were listed, which makes the choice of pair repeatable.
void SDG::SortOverlaps(OverlapList& list) const {
    std::stable_sort(list.begin(), list.end(),
                     [](const OverlapRecord& x, const OverlapRecord& y) { return x.term > y.term; });
}

// Rewrites the records in place, using the atom positions at the time of the call. The same list
// may be passed again with a larger exclusion set, as FixOverlap does, as long as no atom has
// moved since it was made.
bool SDG::PickOverlap(OverlapList& list, const kvSet* exclusion, int16_t* atom1, int16_t* atom2) const {
    for (OverlapRecord& r : list) {
        // Each record becomes the pair of atoms it is about (once: such a record has kind 2).
        int16_t p = r.first, q = r.second;
        // An atom close to a bond is paired with the nearer end of that bond; on equal distances
        // the second end is taken.
        if (r.kind == 1) {
            const int16_t e1 = m_ctab->BondAtom1(r.second), e2 = m_ctab->BondAtom2(r.second);
            q = Dist2(AtomPos(p), AtomPos(e1)) < Dist2(AtomPos(p), AtomPos(e2)) ? e1 : e2;
        } else if (r.kind == 0) {
            // Two close bonds are represented by the closest of their four end pairs, since the
            // moves work along a path between two atoms. Equal distances keep the pair found
            // first.
            const int16_t x[2] = {m_ctab->BondAtom1(r.first), m_ctab->BondAtom2(r.first)};
            const int16_t y[2] = {m_ctab->BondAtom1(r.second), m_ctab->BondAtom2(r.second)};
            double best = -1.0;
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j) {
                    const double d = Dist2(AtomPos(x[i]), AtomPos(y[j]));
                    if (best < 0.0 || d < best) {
                        best = d;
                        p = x[i];
                        q = y[j];
                    }
                }
            if (p == q) {
                p = x[0] == p ? x[1] : x[0];
                q = y[0] == q ? y[1] : y[0];
            }
        }
        r.kind = 2;
        // The lower atom goes first, matching the order FixOverlap hands to Prepare. Measure
        // relies on this when it compares pairs.
        r.first = std::min(p, q);
        r.second = std::max(p, q);
        if (r.first == r.second) continue;
        // One movable atom is enough to keep a pair; only a pair with both atoms frozen is passed
        // over. The exclusion below works the same way, so a pair with one examined atom is still
        // offered.
        if (m_asFrozen_F.Contains(r.first) && m_asFrozen_F.Contains(r.second)) continue;
        if (exclusion && exclusion->Contains(r.first) && exclusion->Contains(r.second)) continue;
        if (atom1) *atom1 = r.first;
        if (atom2) *atom2 = r.second;
        return true;
    }
    return false;
}

// The working record of one FixOverlap call.
class OverlapFixer {
public:
    OverlapFixer(SDG& s, const kvSet& region, bool fromAssembly)
        : m_s(s), m_region(region), m_fromAssembly(fromAssembly), m_outside(~region),
          m_stretch(0.3 * s.m_bndLen_F), m_shortest(0.01 * s.m_bndLen_F) {
        m_outside.Resize(s.m_numAtoms);
    }

    // Must run before the Try methods for each new pair: it sets the path they walk and the pair
    // that Measure watches.
    void Prepare(int16_t p1, int16_t p2, int16_t w1, int16_t w2) {
        m_w1 = w1;
        m_w2 = w2;
        // Taken once per fixer. Afterwards Keep updates the copy and Restore reads it, so it stays
        // in step with the accepted positions across later pairs.
        if (!m_saved) {
            m_savedPos.resize(size_t(m_s.m_numAtoms));
            for (int16_t a = 0; a < m_s.m_numAtoms; ++a)
                m_savedPos[size_t(a)] = m_s.AtomPos(a);
            m_saved = true;
        }
        m_path = m_s.m_perc->ShortestPath(p1, p2);
        if (m_path.size() >= 2) {
            const kvSet side0 = Side(m_path.front(), m_path[1]);
            const kvSet sideN = Side(m_path.back(), m_path[m_path.size() - 2]);
            // Turns the path so that it starts at the end with the larger side. TryReflect, which
            // walks from the front, then starts near that side.
            if (side0.Count() < sideN.Count()) std::reverse(m_path.begin(), m_path.end());
        }
        m_pathBonds.clear();
        m_pathBonds.reserve(m_path.size());
        // Bond i joins path atoms i and i + 1, so there is one bond fewer than atoms. The Try
        // methods index both lists by this rule.
        for (size_t i = 0; i + 1 < m_path.size(); ++i)
            m_pathBonds.push_back(m_s.m_ctab->BondBetween(m_path[i], m_path[i + 1]));
    }

    // Whether the latest Try call kept any move. Each Try method resets it, so it has to be read
    // before the next one is called.
    bool improved = false;

    // Returns true as soon as a kept mirror clears the watched pair or leaves a different pair as
    // the worst. A false result can still come with improved set: the crowding fell, but the same
    // pair remains the worst.
    bool TryReflect() {
        improved = false;
        // The end bonds are left out because mirroring keeps every distance to a point on the
        // mirror line. A pair atom lying on that line would stay as far from the other one as
        // before.
        if (m_pathBonds.size() < 3) return false;
        for (size_t i = 1; i + 1 < m_pathBonds.size(); ++i) {
            const int16_t b = m_pathBonds[i];
            const int16_t g = m_path[i], h = m_path[i + 1];
            // Opening one ring bond does not split the atoms in two: each side would reach round
            // the ring and contain the other's atoms.
            if (m_s.m_rings->AllRingBonds().Contains(b)) continue;
            // A neighbour outside the region does not move, so mirroring here could fold the
            // region onto it or spoil the angles at g or h.
            if (m_outside.Intersects(m_s.m_ctab->NeighbourAtomSet(g)) ||
                m_outside.Intersects(m_s.m_ctab->NeighbourAtomSet(h)))
                continue;
            // Mirroring one side of a double bond swaps cis and trans. It only matters when both
            // ends carry a substituent in the region besides each other, hence the counts above
            // one.
            if (m_s.m_stereo->stereoBonds.Contains(b) && m_s.m_perc->doubleBonds.Contains(b) &&
                (m_s.m_ctab->NeighbourAtomSet(g) & m_region).Count() > 1 &&
                (m_s.m_ctab->NeighbourAtomSet(h) & m_region).Count() > 1)
                continue;
            kvSet S1 = Side(g, h), S2 = Side(h, g);
            // Only the potential between the two sides is compared, because a rigid move leaves
            // the distances within each side as they were. The reach of 3.0 is the one FindOverlap
            // uses in Measure, so the old and new values are comparable.
            const double old = m_s.Potential(S1, S2, 3.0, nullptr);
            kvSet moving = S2.Count() <= S1.Count() ? S2 : S1;
            // The bond's own atom lies on the mirror line and has no need to move.
            moving.Remove(S2.Count() <= S1.Count() ? h : g);
            const SDGMirrorLine line = m_s.MirrorLineOfBond(b);
            // A line this short gives no dependable direction to mirror across.
            if (line.Size() <= m_shortest) continue;
            m_s.Reflect(moving, line, true, false, false, false);
            double now = 0.0;
            bool still = false, changed = false;
            Measure(S1, S2, now, still, changed);
            if (old * kAcceptRatio > now) {
                Keep(moving);
                // Done only for a mirror that stays, because Restore puts back positions and
                // nothing else.
                if (m_fromAssembly) {
                    kvSet withG = moving;
                    withG.Add(g);
                    m_s.Reflect(withG, line, false, true, false, false);
                    if (m_s.m_chains) m_s.m_chains->MirrorTurns(moving);
                }
                if (SDG_Tracing())
                    kvLog.Printf("****** Reflecting across bond %d made potent go from %6.3lf to %6.3lf; "
                                 "Still Ovlp=%c\n",
                                 int(b), old, now, still ? 'T' : 'F');
                if (!still || changed) return true;
            } else {
                Restore(moving);
            }
        }
        return false;
    }

    // Works from the middle of the path outwards and, unlike TryReflect, does not stop at the
    // first success. The result tells how things stood after the last stretch that was kept.
    bool TryStretch() {
        improved = false;
        bool resolved = false;
        const int bonds = int(m_pathBonds.size());
        for (int t = 0; t < bonds; ++t) {
            const int k = CentreOutAt(bonds, t);
            const int16_t b = m_pathBonds[size_t(k)];
            if (m_s.m_rings->AllRingBonds().Contains(b) || m_s.m_bsFrozen_F.Contains(b)) continue;
            int16_t g = m_path[size_t(k)], h = m_path[size_t(k) + 1];
            kvSet Sg = Side(g, h), Sh = Side(h, g);
            // The smaller side moves. Atoms and sets are swapped together, so that g always
            // belongs to the moving side and the shift below points away from h.
            if (Sh.Count() < Sg.Count()) {
                std::swap(g, h);
                std::swap(Sg, Sh);
            }
            const double old = m_s.Potential(Sg, Sh, 3.0, nullptr);
            const kvPoint2 d = m_s.AtomPos(g) - m_s.AtomPos(h);
            const double len = std::sqrt(d.x * d.x + d.y * d.y);
            // Two atoms on one spot give no direction to stretch along, and the division below
            // would fail.
            if (len <= 0.0) continue;
            // Moves by 0.3 of the fragment's bond length, whatever the present length of this
            // bond: with a bond length of 30, a bond of 30 becomes 39.
            const kvPoint2 shift{d.x / len * m_stretch, d.y / len * m_stretch};
            for (int16_t a = Sg.FirstMember(); a >= 0; a = Sg.NextMember(a))
                m_s.SetAtomPos(a, m_s.AtomPos(a) + shift);
            double now = 0.0;
            bool still = false, changed = false;
            Measure(Sg, Sh, now, still, changed);
            if (SDG_KeepsStretch(old, now)) {
                Keep(Sg);
                resolved = !still || changed;
                if (SDG_Tracing())
                    kvLog.Printf("****** Stretched bond %2d by %2d (to %3d); Pot went from %6.3lf to %6.3lf; "
                                 "Still Ovlp=%c\n",
                                 int(b), int(std::lround(m_stretch)), int(std::lround(len + m_stretch)), old,
                                 now, still ? 'T' : 'F');
            } else {
                Restore(Sg);
            }
        }
        return resolved;
    }

    // Opens the path's angle at each inner atom by 10 degrees, from the middle outwards. As in
    // TryStretch, the result reflects the last bend that was kept.
    bool TryBend() {
        improved = false;
        bool resolved = false;
        if (m_path.size() < 3) return false;
        const int inner = int(m_path.size()) - 2;
        for (int t = 0; t < inner; ++t) {
            // The added one skips the first path atom. A path of 5 atoms has 3 inner ones, tried
            // as 2, 1, 3.
            const size_t k = size_t(CentreOutAt(inner, t)) + 1;
            const int16_t J = m_path[k];
            int16_t p = m_path[k - 1], n = m_path[k + 1];
            const kvSet& ringBonds = m_s.m_rings->AllRingBonds();
            // With both bonds in rings a bend could distort a ring. One ring bond is allowed,
            // since the other branch can then swing.
            if (ringBonds.Contains(m_pathBonds[k - 1]) && ringBonds.Contains(m_pathBonds[k])) continue;
            if (m_outside.Intersects(m_s.m_ctab->NeighbourAtomSet(J))) continue;
            kvSet V = Side(p, J), W = Side(n, J);
            if (W.Count() < V.Count()) {
                std::swap(V, W);
                std::swap(p, n);
            }
            // F holds the atoms on J's remaining substituents. They count as moving together with
            // V, while W and J stay fixed, so old and now compare the same two groups.
            const kvSet F = Reach(J, V | W) - kvSet::Singleton(J);
            kvSet E = V | F, C = W;
            C.Add(J);
            const double old = m_s.Potential(E, C, 3.0, nullptr);
            const double toN = m_s.Direction(J, n), toP = m_s.Direction(J, p);
            double diff = toN - toP;
            if (diff < 0.0) diff += kvTwoPi;
            // The branch at p turns away from n, whichever way round they lie. With p at 0 and n
            // at 120 degrees, diff is 120 and p goes to -10; with p at 120 and n at 0, diff is 240
            // and p goes to 130. The angle becomes 130 both times.
            const double bend = diff < kvPi ? -kBendAngle : kBendAngle;
            m_s.RotateAtoms(V, m_s.AtomPos(J), bend);
            // Records each group with its angle, so that the free sectors can be turned by the
            // same amounts once the bend is kept.
            std::vector<std::pair<kvSet, double>> turns{{V, bend}};
            if (!F.IsEmpty()) SpreadSubstituents(J, p, n, V, W, bend, turns);
            double now = 0.0;
            bool still = false, changed = false;
            Measure(E, C, now, still, changed);
            if (old * kAcceptRatio > now) {
                Keep(E);
                if (m_fromAssembly) TurnFreeSectors(J, bend, turns);
                resolved = !still || changed;
                if (SDG_Tracing())
                    kvLog.Printf(
                        "****** Bent %d degr at atom %d; Pot went from %6.3lf to %6.3lf; Still Ovlp=%c\n",
                        int(kvRadToDegRounded(bend)), int(J), old, now, still ? 'T' : 'F');
            } else {
                Restore(E);
            }
        }
        return resolved;
    }

    // J's other substituents turn with the bent branch in steps, so that they stay spread between
    // the moved branch (towards p) and the fixed one (towards n).
    void SpreadSubstituents(int16_t J, int16_t p, int16_t n, const kvSet& V, const kvSet& W, double bend,
                            std::vector<std::pair<kvSet, double>>& turns) {
        if (m_s.m_ignoreCoords_F) m_s.SortNeighbours(J, false);
        const std::vector<int16_t>& around = m_s.m_nbrOrder[size_t(J)];
        const size_t count = around.size();
        const size_t at = size_t(std::find(around.begin(), around.end(), p) - around.begin());
        if (at >= count) return;
        std::vector<kvSet> before, after;
        bool passedN = false;
        // Walks round J starting after p. Groups met before n lie on one side of the path, those
        // met after it on the other.
        for (size_t i = 1; i < count; ++i) {
            const int16_t nbr = around[(at + i) % count];
            if (nbr == n) {
                passedN = true;
                continue;
            }
            // A neighbour already in V or W, for example through a ring, goes with that branch and
            // must not be turned separately.
            if (V.Contains(nbr) || W.Contains(nbr) || !m_region.Contains(nbr)) continue;
            kvSet group = Reach(nbr, V | W | kvSet::Singleton(J));
            (passedN ? after : before).push_back(group);
        }
        // The angle falls off in equal steps from p to n. With a bend of 10 degrees and two groups
        // before n, they turn by 6.67 and 3.33; two groups after n turn by 3.33 and 6.67, growing
        // back towards p.
        const double X = double(before.size()), Y = double(after.size());
        for (size_t g = 0; g < before.size(); ++g)
            turns.push_back({before[g], bend * (X - double(g)) / (X + 1.0)});
        for (size_t g = 0; g < after.size(); ++g)
            turns.push_back({after[g], bend * double(g + 1) / (Y + 1.0)});
        // Starts at 1 because TryBend has already rotated entry 0, the branch V; doing it again
        // would double its bend.
        for (size_t t = 1; t < turns.size(); ++t)
            m_s.RotateAtoms(turns[t].first, m_s.AtomPos(J), turns[t].second);
    }

    // During the assembly the free sectors of the moved atoms turn with them, and the bend opens
    // J's own sector on the moved side.
    void TurnFreeSectors(int16_t J, double bend, const std::vector<std::pair<kvSet, double>>& turns) {
        for (const auto& [atoms, angle] : turns)
            for (int16_t a = atoms.FirstMember(); a >= 0; a = atoms.NextMember(a)) {
                // Both edges turn by the same angle, so the sector keeps its width and its place
                // relative to the moved atom.
                kvAngleArc& cfs = m_s.CFS[size_t(a)];
                cfs = kvAngleArc(cfs.start.Added(angle), cfs.end.Added(angle));
            }
        kvAngleArc& own = m_s.CFS[size_t(J)];
        if (bend > 0.0)
            own.start.AddInPlace(bend);
        else
            own.end.AddInPlace(-bend);
    }

private:
    // Atoms reachable from a without entering the stop set or the outside, a included, within
    // the region.
    kvSet Reach(int16_t a, const kvSet& stop) const {
        kvSet s = m_s.m_ctab->GrowAtomSet(a, m_outside | stop, 100000);
        s.Add(a);
        return s & m_region;
    }

    // Atoms reachable from a without entering stop or the outside.
    kvSet Side(int16_t a, int16_t stop) const {
        // For a bond g-h outside any ring, Side(g, h) and Side(h, g) share no atom, which lets one
        // move rigidly against the other.
        kvSet exclusion = m_outside;
        exclusion.Add(stop);
        kvSet s = m_s.m_ctab->GrowAtomSet(a, exclusion, 100000);
        s.Add(a);
        return s & m_region;
    }

    void Measure(const kvSet& x, const kvSet& y, double& now, bool& still, bool& changed) {
        int16_t a = -1, b = -1;
        // The empty exclusion makes pairs already examined count again, so a move that crowds them
        // is noticed. Pairs with both atoms frozen still do not show up.
        still = m_s.FindOverlap(x, y, &m_empty, &now, &a, &b);
        changed = still && !(a == m_w1 && b == m_w2);
    }

    // Makes the present positions the ones later moves fall back to. The set must cover every atom
    // the move touched, or a later Restore would tear the group apart.
    void Keep(const kvSet& moved) {
        improved = true;
        for (int16_t a = moved.FirstMember(); a >= 0; a = moved.NextMember(a))
            m_savedPos[size_t(a)] = m_s.AtomPos(a);
    }

    // Goes back to the last kept move, not to the positions at the start of the call.
    void Restore(const kvSet& moved) {
        for (int16_t a = moved.FirstMember(); a >= 0; a = moved.NextMember(a))
            m_s.SetAtomPos(a, m_savedPos[size_t(a)]);
    }

    SDG& m_s;
    kvSet m_region;
    bool m_fromAssembly;
    kvSet m_outside;
    double m_stretch;
    double m_shortest;
    // The watched pair, lower atom first.
    int16_t m_w1 = -1, m_w2 = -1;
    std::vector<int16_t> m_path;
    std::vector<int16_t> m_pathBonds;
    // The accepted position of each atom, indexed by atom number.
    std::vector<kvPoint2> m_savedPos;
    bool m_saved = false;
    kvSet m_empty;
};

// Returns the number of rounds used, not whether the overlaps are gone; 0 means that no pair was
// found or time had already run out. With a >= 0 only that atom is checked against the rest,
// otherwise the atoms are checked among themselves.
int SDG::FixOverlap(int16_t a, const kvSet& atoms, bool fromAssembly) {
    if (m_timer && m_timer->IsExpired()) return 0;
    OverlapFixer fixer(*this, atoms, fromAssembly);
    m_asExamined = kvSet(m_numAtoms);
    int attempts = 0;
    kvSet A(m_numAtoms), B = atoms;
    if (a >= 0) {
        A.Add(a);
        B.Remove(a);
    } else {
        A = atoms;
    }
    // The close pairs, worst first, as listed at the positions kept beside them: a round whose moves
    // were all taken back finds the same list, so it is listed again only once an atom has moved.
    OverlapList pairs;
    std::vector<kvPoint2> listedAt;
    for (;;) {
        bool moved = listedAt.empty();
        for (int16_t i = 0; i < m_numAtoms && !moved; ++i) {
            const kvPoint2 now = AtomPos(i);
            // Compares exact bytes, so even the smallest shift causes a new listing.
            moved = std::memcmp(&now, &listedAt[size_t(i)], sizeof now) != 0;
        }
        if (moved) {
            pairs = CloseOverlaps(A, B);
            listedAt.resize(size_t(m_numAtoms));
            for (int16_t i = 0; i < m_numAtoms; ++i)
                listedAt[size_t(i)] = AtomPos(i);
        }
        int16_t w1 = -1, w2 = -1;
        // Each pair taken up has at least one atom not yet examined, and both are added
        // afterwards, so the loop runs out of pairs.
        if (!PickOverlap(pairs, &m_asExamined, &w1, &w2)) break;
        if (SDG_Tracing()) {
            kvLog.Printf("FixOverlap: aWorst_1, aWorst_2 =%2d,%2d. ", int(w1), int(w2));
            m_asExamined.Dump("f.m_asExamined", 40);
        }
        if (a >= 0 && w2 == a) std::swap(w1, w2);
        fixer.Prepare(std::min(w1, w2), std::max(w1, w2), std::min(w1, w2), std::max(w1, w2));
        for (;;) {
            // The limit is shared by all pairs of the call, so a stubborn first pair can use up
            // the rounds and leave later ones untouched.
            if (attempts >= kMaxAttempts || (m_timer && m_timer->IsExpired())) return attempts;
            ++attempts;
            // Mirroring comes first as it changes no bond length and no angle in the moved part;
            // stretching and bending distort the drawing and follow only if the pair is still the
            // worst.
            if (fixer.TryReflect()) break;
            const bool reflected = fixer.improved;
            if (fixer.TryStretch()) break;
            const bool stretched = fixer.improved;
            if (fixer.TryBend()) break;
            // A round that kept nothing would meet the same positions again. If something was
            // kept, another round may gain more from the new ones.
            if (!reflected && !stretched && !fixer.improved) break;
        }
        // Marked whether or not the pair was resolved, so that the next listing moves on to other
        // pairs.
        m_asExamined.Add(w1);
        m_asExamined.Add(w2);
    }
    return attempts;
}
