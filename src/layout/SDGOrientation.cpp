// Orientation memory across a redraw and the finishing steps of a fragment:
// the fragment is mirrored, turned and moved back to where it was drawn,
// turned to lie well on the page, and nearly aligned bonds are aligned.
#include "layout/SDG.h"

#include "core/kvAtom.h"
#include "core/kvCTab.h"
#include "core/kvLog.h"
#include "core/kvTimer.h"
#include "layout/ChainOrganizer.h"
#include "layout/SDGModes.h"
#include "layout/SDGTrace.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSulfur = 16;

// The middle of the bounding box, not the mean of the atoms, so a crowded side does not pull it
// over.
kvPoint2 Centre(const SDG& s, const kvSet& atoms) {
    kvPoint2 lo, hi;
    s.BoundingBox(atoms, lo, hi);
    return {(lo.x + hi.x) / 2.0, (lo.y + hi.y) / 2.0};
}

// Folds 360 onto 0, so that two directions just either side of the x axis do not round to values a
// full turn apart.
int Deg(double radians) {
    int d = kvRadToDegRounded(radians);
    return d == 360 ? 0 : d;
}

// Atoms reachable from a without passing centre.
kvSet Branch(const SDG& s, int16_t a, int16_t centre) {
    kvSet exclusion(s.m_numAtoms);
    exclusion.Add(centre);
    kvSet branch = s.m_ctab->GrowAtomSet(a, exclusion, kMaxLayers);
    branch.Add(a);
    branch.Remove(centre);
    return branch;
}

// The two swap steps' working record: mirror two branches of a centre into
// each other's places, and keep it unless the overlap grows clearly.
class SubstituentSwapper {
public:
    SubstituentSwapper(SDG& s, const kvSet& movable, const kvSet& frag)
        : m_s(s), m_movable(movable), m_frag(frag) {}

    // Returns false only if some atom of the two branches may not move. True means that the swap
    // was tried, even if the positions were then put back.
    bool Swap(int16_t centre, int16_t A, double dirA, int16_t B, double dirB) {
        const kvSet moving = Branch(m_s, A, centre) | Branch(m_s, B, centre);
        if (!m_movable.ContainsAll(moving)) return false;
        const kvSet rest = m_frag - moving;
        // Reflection in the bisector exchanges the two directions. With branches at 90 and 330
        // degrees the line lies at 30 or 210, and either one sends 90 to 330 and 330 to 90.
        const double mid = kvBisector(kvAngle(dirA), kvAngle(dirB), false).Value();
        const SDGMirrorLine line{m_s.AtomPos(centre), {std::cos(mid), std::sin(mid)}};
        if (!m_haveBaseline) {
            m_baseline = m_s.Potential(moving, rest, 3.0, nullptr);
            m_haveBaseline = true;
        }
        const std::vector<kvPoint2> saved = m_s.SavePositions(moving);
        m_s.Reflect(moving, line, true, true, true, !m_s.m_ignoreCoords_F);
        const double now = m_s.Potential(moving, rest, 3.0, nullptr);
        // The comparison is between square roots, with an allowance of 5. From a baseline of 100,
        // a new potential of up to 225 is accepted, because 10 + 5 reaches 15.
        if (std::sqrt(m_baseline) + 5.0 >= std::sqrt(now)) {
            m_baseline = now;
        } else {
            m_s.RestorePositions(moving, saved);
        }
        return true;
    }

private:
    SDG& m_s;
    kvSet m_movable;
    kvSet m_frag;
    double m_baseline = 0.0;
    bool m_haveBaseline = false;
};

} // namespace

// Chooses the reference atoms by which the old placement is recognised and records their centre.
// It has to be built while the atoms still stand where they were drawn. Without coordinates the
// sets stay empty, and RestoreRotation and Recenter treat that as nothing to return to.
SDG::PMM::PMM(SDG* s) : owner(s) {
    PMM_Ats = kvSet(s->m_numAtoms);
    PMM_Bds = kvSet(s->m_numBonds);
    if (s->m_lacksCoords_W) return;
    if (s->m_isRooted_F) {
        // A rooted fragment is measured by its frozen part: first the frozen atoms with any frozen
        // bonds that touch them, then the atoms of the frozen bonds, then the atoms frozen at the
        // outset.
        kvSet candidates = s->m_asFrozen_F;
        for (int16_t b = s->m_bsFrozen_F.FirstMember(); b >= 0; b = s->m_bsFrozen_F.NextMember(b))
            if (s->m_ctab->BondAtomSet(b).Intersects(s->m_asFrozen_F))
                candidates |= s->m_ctab->BondAtomSet(b);
        if (candidates.IsEmpty()) candidates = s->m_ctab->AtomsOfBonds(s->m_bsFrozen_F);
        if (candidates.IsEmpty()) candidates = s->m_asFrozenOrig_W & s->m_asFrag_F;
        if (candidates.IsEmpty()) return;
        std::vector<kvSet> pieces;
        kvSet remaining = candidates;
        while (!remaining.IsEmpty()) {
            const int16_t a = remaining.FirstMember();
            // Barring every atom that is not a candidate makes each growth stop at the edge of one
            // connected piece.
            kvSet exclusion(s->m_numAtoms);
            exclusion.Fill(s->m_numAtoms);
            exclusion.Subtract(candidates);
            kvSet piece = s->m_ctab->GrowAtomSet(a, exclusion, kMaxLayers) & candidates;
            piece.Add(a);
            pieces.push_back(piece);
            remaining.Subtract(piece);
        }
        // Puts the pieces in order of falling size, which the tests on pieces[0] and pieces[1]
        // depend on.
        for (size_t i = 1; i < pieces.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (pieces[i].Count() > pieces[j].Count()) std::swap(pieces[i], pieces[j]);
        // One piece must clearly dominate to be taken for its size alone: 8 atoms against 4 pass,
        // since 8 exceeds 7, but 7 against 4 do not.
        if (pieces.size() == 1 || pieces[0].Count() > 1.75 * pieces[1].Count()) {
            PMM_Ats = pieces[0];
        } else {
            size_t left = 0;
            double leftEdge = 0.0;
            for (size_t i = 0; i < pieces.size(); ++i) {
                kvPoint2 lo, hi;
                s->BoundingBox(pieces[i], lo, hi);
                if (i == 0 || lo.x < leftEdge) {
                    left = i;
                    leftEdge = lo.x;
                }
            }
            // The leftmost piece serves instead, unless it is under 30 percent of the largest.
            // With 10 atoms in the largest, a leftmost piece of 2 is refused, and the general
            // choice below takes over.
            if (left == 0 || pieces[left].Count() >= 0.3 * pieces[0].Count()) PMM_Ats = pieces[left];
        }
    }
    // Rings and chain cores are preferred as reference. Only a fragment with neither among the
    // atoms to place falls back on all of those atoms.
    if (PMM_Ats.IsEmpty()) {
        kvSet chainsAndRings = s->m_rings->RingAtoms();
        if (s->m_chains) chainsAndRings |= s->m_chains->ChainCoreAtoms();
        PMM_Ats = chainsAndRings & s->m_asFrag_F & s->m_atomsToPlace_W;
        if (PMM_Ats.IsEmpty()) PMM_Ats = s->m_atomsToPlace_W & s->m_asFrag_F;
    }
    PMM_Ats.Resize(s->m_numAtoms);
    PMM_Bds = s->m_ctab->BondsOfAtomSet(PMM_Ats);
    if (SDG_Tracing()) {
        PMM_Ats.Dump("PMM_Ats", 40);
        PMM_Bds.Dump("PMM_Bds", 40);
    }
    PMM_Avg = Centre(*s, PMM_Ats);
    if (SDG_Tracing()) kvLog.Printf("PMM::PMM: PMM_Avg.x/.y = %lf, %lf\n", PMM_Avg.x, PMM_Avg.y);
}

// Compares each reference bond's remembered direction with its present one and turns the whole
// fragment by the prevailing difference. It also sets chaos, which OptimizeRotation reads
// afterwards.
void SDG::PMM::RestoreRotation() {
    SDG& s = *owner;
    chaos = false;
    if (PMM_Ats.IsEmpty()) {
        chaos = true;
        return;
    }
    std::vector<int16_t> bonds;
    for (int16_t b = PMM_Bds.FirstMember(); b >= 0; b = PMM_Bds.NextMember(b))
        bonds.push_back(b);
    // A lone reference atom has no direction to restore, and this does not count as chaos.
    if (bonds.empty()) return;
    std::vector<int> changes;
    int hist[36] = {};
    int offset = 0;
    for (int pass = 0; pass < 2; ++pass) {
        changes.clear();
        std::fill(std::begin(hist), std::end(hist), 0);
        int wide = 0;
        for (int16_t b : bonds) {
            // Remembered directions run from the lower atom number to the higher, so the present
            // one must be measured the same way.
            const int16_t a = std::min(s.m_ctab->BondAtom1(b), s.m_ctab->BondAtom2(b));
            const int16_t c = s.m_ctab->OtherAtom(b, a);
            int n = Deg(s.m_bondDir[size_t(b)]) - Deg(s.Direction(a, c)) + offset;
            // Brings the difference into the range -179 to 180: remembered 10 and present 350 give
            // -340, which becomes 20.
            while (n < 0)
                n += 360;
            while (n > 180)
                n -= 360;
            changes.push_back(n);
            // Ten-degree bins, with -17 to 18 mapped to slots 0 to 35. Division truncates towards
            // zero, so the middle bin holds everything from -9 to 9.
            hist[std::clamp(n / 10 + 17, 0, 35)]++;
            if (std::abs(n) > 90) ++wide;
        }
        // When most bonds are off by more than 90 degrees, the values lie about the wrap at 180
        // and would cancel in a mean: 170 and -170 average to 0. A second pass measures from the
        // opposite direction, giving -10 and 10, and the half turn is added back at the end.
        if (pass == 0 && wide > int(bonds.size()) / 2) {
            offset = 180;
            continue;
        }
        break;
    }
    if (std::all_of(changes.begin(), changes.end(), [](int n) { return n == 0; })) return;
    const double k = double(changes.size());
    double S1 = 0.0, S2 = 0.0;
    for (int n : changes) {
        S1 += n;
        S2 += double(n) * n;
    }
    const double spread = k > 1.0 ? std::sqrt(std::fabs(k * S2 - S1 * S1) / (k * k - 1.0)) : 0.0;
    // Above this scatter the bonds do not agree on one turn. OptimizeRotation then treats the
    // fragment as free to be turned anew.
    chaos = spread > 10.0;
    int f = int(S1) / int(k);
    if (!s.ModeHas(kCutCorners) && spread > 0.01) {
        int best = 0;
        for (int o = -17; o <= 18; ++o)
            if (hist[o + 17] > hist[best + 17]) best = o;
        // If one bin holds more than a third of the bonds, its mean replaces the overall one, so a
        // few strongly turned bonds cannot spoil the angle. Changes of 2, 4, 3 and 60 average 17,
        // but the middle bin alone gives 3. The outvoted bonds also leave PMM_Bds.
        if (hist[best + 17] > int(bonds.size()) / 3) {
            int sum = 0, count = 0;
            for (size_t i = 0; i < bonds.size(); ++i) {
                if (changes[i] / 10 == best) {
                    sum += changes[i];
                    ++count;
                } else {
                    PMM_Bds.Remove(bonds[i]);
                }
            }
            if (count > 0) f = sum / count;
        }
    }
    if (offset == 180) f += 180;
    // With kCutCorners, turns of up to 5 degrees are not worth making.
    if (f != 0 && (std::abs(f) > 5 || !s.ModeHas(kCutCorners))) {
        if (SDG_Tracing())
            kvLog.Printf("Rotating frg #%d by %d degr for PMM (chaos = %c)\n", s.m_frag, f,
                         chaos ? 'T' : 'F');
        s.RotateAtoms(s.m_asFrag_F, PMM_Avg, f * kvDegToRad);
    }
}

// Measures the reference centre as it stands now, so it belongs after any turn or mirroring of the
// fragment.
void SDG::PMM::Recenter() {
    SDG& s = *owner;
    const bool toOrigin = s.ModeHas(kTranslateToOrigin);
    if (s.m_lacksCoords_W && !toOrigin) return;
    kvPoint2 shift;
    if (toOrigin) {
        kvPoint2 lo, hi;
        s.BoundingBox(s.m_asFrag_F, lo, hi);
        // Puts the lower corner of the fragment's box on the origin. This needs no remembered
        // centre, so it also works without old coordinates.
        shift = {-lo.x, -lo.y};
    } else {
        if (PMM_Ats.IsEmpty()) return;
        const kvPoint2 c = Centre(s, PMM_Ats);
        shift = PMM_Avg - c;
    }
    // Shifts below half a percent of the bond length in both directions are ignored.
    const double tol = 0.005 * s.m_bndLen_F;
    if (std::fabs(shift.x) < tol && std::fabs(shift.y) < tol) return;
    s.m_mol->TranslateAtoms(shift.x, shift.y, 0.0, &s.m_asFrag_F);
    if (SDG_Tracing()) kvLog << "PMM::Recenter: Afterwards:\n";
}

// Decides by majority vote of the rings whether the new drawing is a mirror image of the old one.
// It belongs before RestoreRotation, because mirroring changes the bond directions compared there.
void SDG::MirrorTest(const PMM& pmm) {
    const kvSet& all = m_rings->AllRings();
    int counted = 0, flipped = 0;
    for (int16_t r = all.FirstMember(); r >= 0; r = all.NextMember(r)) {
        if (!m_rings->RingAtomsOf(r).Intersects(m_asFrag_F)) continue;
        ++counted;
        if (RingOrientationHolds(r) != m_rsOrient_W.Contains(r)) ++flipped;
    }
    // Takes a strict majority: two flipped rings of three suffice, two of four do not. Without
    // rings both sides are 0 and nothing happens.
    if (flipped <= counted / 2) return;
    for (int16_t a = m_asFrag_F.FirstMember(); a >= 0; a = m_asFrag_F.NextMember(a)) {
        const kvPoint2 p = AtomPos(a);
        // Mirrors in the vertical line through the remembered centre: with the centre at x = 5, an
        // atom at 3 goes to 7.
        SetAtomPos(a, {2.0 * pmm.PMM_Avg.x - p.x, p.y});
    }
}

// Fragments with atoms frozen at the outset keep their angle. Others may first be laid flat and
// then have their bonds fitted to preferred directions.
bool SDG::OptimizeRotation(const PMM& pmm) {
    if (m_asFrozenOrig_W.Intersects(m_asFrag_F)) return false;
    const bool free = pmm.PMM_Ats.IsEmpty() || pmm.chaos;
    bool changed = false, wide = false;
    if (free || ModeHas(kBigRotationsOK) || m_isFloating_F) {
        changed = FrgHorizAlign(m_asFrag_F);
        if (!changed && (ModeHas(kBigRotationsOK) || free)) wide = true;
    }
    // The wide search accepts a gain of 5 percent. The narrow one stays within 10 degrees and asks
    // for 20 percent, so it only refines an orientation that was kept or has just been chosen.
    if (wide ? FrgMaxAlign(m_bsFrag_F, m_asFrag_F, 1000, 5, 0.0)
             : FrgMaxAlign(m_bsFrag_F, m_asFrag_F, 10, 20, 1.0))
        changed = true;
    if (SDG_Tracing()) kvLog << "OptimizeRotation: " << (changed ? "Afterwards:\n" : "nothing done\n");
    return changed;
}

// Lets each bond vote for the small turn that would bring it to a multiple of 30 or 45 degrees,
// then rotates the atoms by the winning angle.
bool SDG::FrgMaxAlign(const kvSet& bonds, const kvSet& atoms, int maxRot, int minGain, double weight) {
    weight = std::max(weight, 0.001);
    double bin[45] = {};
    double total = 0.0;
    int count = 0;
    for (int16_t b = bonds.FirstMember(); b >= 0; b = bonds.NextMember(b)) {
        const kvPoint2 v = AtomPos(m_ctab->BondAtom2(b)) - AtomPos(m_ctab->BondAtom1(b));
        if (std::fabs(v.x) <= kvDirectionTolerance && std::fabs(v.y) <= kvDirectionTolerance) break;
        const int d = kvRadToDegRounded(Direction(m_ctab->BondAtom1(b), m_ctab->BondAtom2(b)));
        // Offsets from the nearest multiple, from -14 to 15 and from -22 to 22. A bond at 50
        // degrees votes for -10 and for 5. One at a multiple of 90 puts both votes into bin 0 and
        // so counts twice for staying put.
        int m30 = d % 30, m45 = d % 45;
        if (m30 > 15) m30 -= 30;
        if (m45 > 22) m45 -= 45;
        // Bonds outside rings weigh 2. Ring bonds weigh 1, or 3 if one of their rings has a size
        // divisible by 2 or 3.
        double w = 2.0;
        if (m_rings->AllRingBonds().Contains(b)) {
            w = 1.0;
            const kvSet& all = m_rings->AllRings();
            for (int16_t r = all.FirstMember(); r >= 0; r = all.NextMember(r))
                if (m_rings->RingBonds(r).Contains(b) &&
                    (m_rings->RingSize(r) % 2 == 0 || m_rings->RingSize(r) % 3 == 0))
                    w = 3.0;
        }
        bin[m30 + 22] += w;
        bin[m45 + 22] += w;
        total += w;
        ++count;
    }
    if (total <= 0.0 || count == 0) return false;
    const int c = std::min(22, maxRot);
    int e = -c;
    // A larger turn has to earn its extra size through the penalty term. The weight is kept above
    // zero so that of two equal bins the smaller turn wins.
    for (int i = -c + 1; i <= c; ++i)
        if (bin[i + 22] != 0.0 &&
            (bin[i + 22] - bin[e + 22]) / count > (std::abs(i) - std::abs(e)) * weight * 0.01 / total)
            e = i;
    if (e == 0) return false;
    // The winner must beat the present orientation by minGain percent. With 10 votes for staying
    // and 11.5 for turning, the gain of 15 passes a limit of 5 but not one of 20.
    if (bin[22] > 0.0 && int((bin[e + 22] - bin[22]) * 100.0 / bin[22]) < minGain) return false;
    if (std::abs(e) * weight * 0.01 / total > bin[e + 22] / count) return false;
    RotateAtoms(atoms, Centre(*this, atoms), -e * kvDegToRad);
    if (SDG_Tracing()) kvLog.Printf("FrgMaxAlign: Rotating %d degrees\n", -e);
    return true;
}

// Tries the fragment as it is and turned 30 degrees either way, keeps the most elongated view, and
// then lays it on its long side.
bool SDG::FrgHorizAlign(const kvSet& atoms) {
    const std::vector<kvPoint2> saved = SavePositions(atoms);
    const kvPoint2 c = Centre(*this, atoms);
    auto ratio = [&](double& W, double& H) {
        kvPoint2 lo, hi;
        BoundingBox(atoms, lo, hi);
        W = hi.x - lo.x;
        H = hi.y - lo.y;
        // The floor of 0.1 keeps a perfectly straight fragment from causing a division by zero.
        return std::max(W, H) / std::max(std::min(W, H), 0.1);
    };
    double W = 0.0, H = 0.0, best = 1.5;
    int sense = 0;
    // The turns add up, so the views tried are at 0, 30 and -30 degrees. A view counts only if its
    // long side exceeds 1.5 times the short one.
    const double turns[3] = {0.0, 30.0, -60.0};
    for (int k = 0; k < 3; ++k) {
        if (turns[k] != 0.0) RotateAtoms(atoms, c, turns[k] * kvDegToRad);
        const double r = ratio(W, H);
        if (r > best) {
            best = r;
            sense = k;
        }
    }
    bool changed = false;
    // The trials end at -30 degrees: 60 more reach the second view, none are needed for the third,
    // and 30 lead back to the start.
    if (sense == 1) {
        RotateAtoms(atoms, c, 60.0 * kvDegToRad);
        changed = true;
    } else if (sense == 2) {
        changed = true;
    } else {
        RotateAtoms(atoms, c, 30.0 * kvDegToRad);
    }
    if (changed && SDG_Tracing()) kvLog.Printf("FrgHorizAlign:  sense = %d\n", sense);
    ratio(W, H);
    // The ratio above does not tell tall from wide, so a tall result still needs a quarter turn.
    if (H / std::max(W, 0.1) > 1.5) {
        RotateAtoms(atoms, c, 90.0 * kvDegToRad);
        if (SDG_Tracing()) kvLog << "FrgHorizAlign: quarter-rot\n";
        changed = true;
    }
    if (ModeHas(kIgnoreCoordinates)) {
        const kvPoint2 c2 = Centre(*this, atoms);
        int above = 0, below = 0;
        for (int16_t a = atoms.FirstMember(); a >= 0; a = atoms.NextMember(a)) {
            if (AtomPos(a).y > c2.y) ++above;
            if (AtomPos(a).y < c2.y) ++below;
        }
        // With no old drawing to respect, the fragment is turned over if more atoms lie above the
        // middle than below it. Atoms exactly level with the middle have no vote.
        if (below < above) {
            RotateAtoms(atoms, c2, kvPi);
            if (SDG_Tracing()) kvLog << "FrgHorizAlign: half-rot\n";
            changed = true;
        }
    }
    // Turning there and back leaves rounding errors, so an unchanged fragment gets its exact old
    // coordinates.
    if (!changed) RestorePositions(atoms, saved);
    return changed;
}

// Walks each connected group of bonds outwards and snaps nearly aligned ones. Atoms of a snapped
// bond become fixed, so a later bond can move only its free end and cannot disturb an earlier one.
void SDG::FrgBndAlign(const kvSet& bonds, int, const kvSet* fixedAtoms) {
    if (m_timer && m_timer->IsExpired()) return;
    kvSet fixed = fixedAtoms ? *fixedAtoms : kvSet(m_numAtoms);
    fixed.Resize(m_numAtoms);
    kvSet done(m_numBonds);
    bool changed = false;
    std::vector<int16_t> frontier;
    frontier.reserve(size_t(bonds.Count()));
    for (int16_t start = bonds.FirstMember(); start >= 0; start = bonds.NextMember(start)) {
        if (done.Contains(start)) continue;
        frontier.assign(1, start);
        done.Add(start);
        for (size_t i = 0; i < frontier.size(); ++i) {
            const int16_t b = frontier[i];
            const kvSet& next = m_ctab->BondNeighbourSet(b);
            for (int16_t n = next.FirstMember(); n >= 0; n = next.NextMember(n))
                if (bonds.Contains(n) && !done.Contains(n)) {
                    // Marked when queued, not when handled; otherwise a bond next to two others
                    // would enter the list twice. The loop goes by index because the list grows
                    // under it.
                    done.Add(n);
                    frontier.push_back(n);
                }
            int16_t x = m_ctab->BondAtom1(b), y = m_ctab->BondAtom2(b);
            if (x > y) std::swap(x, y);
            const bool xMoves = !fixed.Contains(x), yMoves = !fixed.Contains(y);
            if (!xMoves && !yMoves) continue;
            const int16_t a = xMoves ? x : y, c = xMoves ? y : x;
            const bool both = xMoves && yMoves;
            double t = 0.0;
            if (!SnapAngle(Direction(a, c), 2, t)) continue;
            const kvPoint2 v = AtomPos(c) - AtomPos(a);
            const double L = std::sqrt(v.x * v.x + v.y * v.y) + 0.000001;
            // The step that a must take so that the bond keeps its length L but points along t:
            // subtracting p from v leaves exactly that vector.
            kvPoint2 p{v.x - L * std::cos(t), v.y - L * std::sin(t)};
            const int td = kvRadToDegRounded(t) % 360;
            // Horizontal and vertical targets level just one coordinate. For v = (10, 1) and a
            // horizontal target, p is (0, 1) and the bond becomes (10, 0).
            if (td % 180 == 0)
                p = {0.0, v.y};
            else if (td % 90 == 0)
                p = {v.x, 0.0};
            // Two free ends share the correction, moving half each in opposite directions.
            if (both) {
                SetAtomPos(a, AtomPos(a) + kvPoint2{p.x / 2, p.y / 2});
                SetAtomPos(c, AtomPos(c) - kvPoint2{p.x / 2, p.y / 2});
                fixed.Add(c);
            } else {
                SetAtomPos(a, AtomPos(a) + p);
            }
            fixed.Add(a);
            changed = true;
        }
    }
    if (changed && SDG_Tracing()) kvLog << "FrgBndAlign acted.  New coords are:\n";
}

// Stands a terminal multiple bond upright by letting it change places with a small neighbour that
// already points straight up or down. Bonds within 5 degrees of vertical are left as they are.
void SDG::VertCarbonyl(const kvSet& atomsToPlace, const kvSet& bondsToPlace, const kvSet& fragAtoms) {
    if (!ModeHas(kVertCarbonyl)) return;
    SubstituentSwapper swapper(*this, atomsToPlace, fragAtoms);
    const kvSet terminal = m_perc->TerminalAtoms() & atomsToPlace;
    auto vertical = [](double r) {
        const double d = r / kvDegToRad;
        return (d >= 85.0 && d <= 95.0) || (d >= 265.0 && d <= 275.0);
    };
    for (int16_t X = terminal.FirstMember(); X >= 0; X = terminal.NextMember(X)) {
        if (m_perc->carbonAtoms.Contains(X) || m_ctab->NumNeighbours(X) != 1) continue;
        const int16_t bond = m_ctab->NeighbourBond(X, 0);
        if (!m_perc->multipleBonds.Contains(bond) || !bondsToPlace.Contains(bond)) continue;
        const int16_t C = m_ctab->NeighbourAtom(X, 0);
        if (m_ctab->NumNeighbours(C) != 3 || m_rings->RingAtoms().Contains(C)) continue;
        if (vertical(Direction(C, X))) continue;
        for (int j = 0; j < 3; ++j) {
            const int16_t n = m_ctab->NeighbourAtom(C, j);
            if (n == X || !vertical(Direction(C, n))) continue;
            // Branches of more than two atoms are not swung round for this. With the neighbour at
            // 90 degrees and X at 30, the mirror line lies at 60 and the two trade directions.
            if (Branch(*this, n, C).Count() <= 2) swapper.Swap(C, n, Direction(C, n), X, Direction(C, X));
            break;
        }
    }
}

// Seeks to place the two terminal double-bonded partners of a sulfur atom across from each other
// by swapping the second with whichever neighbour occupies the opposite side.
void SDG::MakeSulfonesOppose(const kvSet& atomsToPlace, const kvSet& bondsToPlace, const kvSet& fragAtoms) {
    (void)bondsToPlace;
    if (!ModeHas(kVertCarbonyl)) return;
    SubstituentSwapper swapper(*this, atomsToPlace, fragAtoms);
    kvSet candidates(m_numAtoms);
    const kvSet terminal = m_perc->TerminalAtoms() & atomsToPlace & m_perc->doubleBondAtoms;
    for (int16_t a = terminal.FirstMember(); a >= 0; a = terminal.NextMember(a))
        if (m_perc->oxygenAtoms.Contains(a) || m_mol->GetAtom(a)->GetType() == kSulfur) candidates.Add(a);
    for (int16_t S = atomsToPlace.FirstMember(); S >= 0; S = atomsToPlace.NextMember(S)) {
        if (m_mol->GetAtom(S)->GetType() != kSulfur || m_ctab->NumNeighbours(S) < 4) continue;
        if (!m_perc->singleBondAtoms.Contains(S) || m_rings->RingAtoms().Contains(S)) continue;
        const kvSet& nbrs = m_ctab->NeighbourAtomSet(S);
        if (!atomsToPlace.ContainsAll(nbrs)) continue;
        if ((m_ctab->AtomBondSet(S) & m_perc->singleBonds).Count() <= 1) continue;
        const kvSet oxygens = nbrs & candidates;
        if (oxygens.Count() != 2) continue;
        int16_t O1 = -1, O2 = -1;
        oxygens.FirstTwoMembers(O1, O2);
        const double opposite = kvAngle(Direction(S, O1) + kvPi).Value();
        // Up to 45 degrees away from exactly opposite is good enough to leave alone.
        if (kvSmallerAngle(kvAngle(Direction(S, O2)), kvAngle(opposite)) <= 45.0 * kvDegToRad) continue;
        int16_t best = -1;
        double bestDiff = 0.0;
        for (int16_t n = nbrs.FirstMember(); n >= 0; n = nbrs.NextMember(n)) {
            if (n == O1 || n == O2) continue;
            const double d = kvSmallerAngle(kvAngle(Direction(S, n)), kvAngle(opposite));
            if (best < 0 || d < bestDiff) {
                best = n;
                bestDiff = d;
            }
        }
        // A swap helps only if a neighbour really sits in the wanted place, within 10 degrees.
        // With the first oxygen at 90, the second at 0 and a bystander at 270, the second goes to
        // 270 and the bystander to 0.
        if (best < 0 || bestDiff > 10.0 * kvDegToRad) continue;
        if (SDG_Tracing())
            kvLog.Printf(
                "MakeSulfonesOppose: Sulfur = %d; Oxygens = %d, %d.  Swapping second ox (at ang %d) with "
                "bystander %d (at ang %d)\n",
                int(S), int(O1), int(O2), Deg(Direction(S, O2)), int(best), Deg(Direction(S, best)));
        swapper.Swap(S, O2, Direction(S, O2), best, Direction(S, best));
    }
}
