// One chain: its atoms from end to end and the side on which it turns at
// every interior atom.
#include "layout/ChainOrganizer.h"

#include "core/kvCTab.h"
#include "layout/SDG.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"
#include "perception/kvStereo.h"

#include <algorithm>

namespace {

// An undecided turn (0) becomes kLeft, so a zig-zag that has no earlier turn to alternate with
// still gets a definite first side.
int32_t Opposite(int32_t turn) {
    return turn == 0 ? Chain::kLeft : -turn;
}

} // namespace

Chain::Chain(const SDG* sdg, bool absolute) : mf_isAbsolute(absolute), atomSet(sdg->m_numAtoms), m_sdg(sdg) {}

// Keeps atoms and turns the same length. The turn stays 0 until the atom has a successor, or until
// an end is chosen for it.
void Chain::Append(int16_t atom) {
    atoms.push_back(atom);
    turns.push_back(0);
}

// When from is not a neighbour in the order, the list comes back unrotated, so a caller that needs
// from in front has to check order[0].
std::vector<int16_t> Chain::RotatedOrder(int16_t cur, int16_t from) const {
    std::vector<int16_t> order = m_sdg->m_nbrOrder[size_t(cur)];
    const auto at = std::find(order.begin(), order.end(), from);
    if (at != order.end()) std::rotate(order.begin(), at, order.end());
    return order;
}

// With two neighbours the turn comes from the stored bond directions: arriving at 0 and leaving at
// 60 degrees gives x = 300, above 180, so kLeft, while leaving at 300 gives x = 60, so kRight. A
// straight pass gives x = 0 and counts as kRight. With any other number of neighbours only the
// order around cur matters: next right after prev is kRight, next in last place is kLeft, and one
// in between gives 0.
int32_t Chain::GeometricTurn(int16_t prev, int16_t cur, int16_t next) const {
    if (prev < 0 || cur < 0 || next < 0) return 0;
    if (m_sdg->m_ctab->NumNeighbours(cur) == 2) {
        double x = m_sdg->StoredBondDir(prev, cur) - m_sdg->StoredBondDir(cur, next) + kvTwoPi;
        if (x >= kvTwoPi) x -= kvTwoPi;
        return x > kvPi ? kLeft : kRight;
    }
    const std::vector<int16_t> order = RotatedOrder(cur, prev);
    if (order.size() < 2 || order[0] != prev) return 0;
    if (order[1] == next) return kRight;
    if (order.back() == next) return kLeft;
    return 0;
}

// k must be an interior position, since both neighbours in the list are read. A turn the drawing
// does not settle, such as one beside an end entry of -1, counts as kLeft.
int32_t Chain::DrawnTurn(int k) const {
    const int32_t turn = GeometricTurn(atoms[size_t(k - 1)], atoms[size_t(k)], atoms[size_t(k + 1)]);
    return turn == 0 ? kLeft : turn;
}

// Two equal turns in a row keep the atoms before and after the bond on one side of it; opposite
// turns put them on different sides.
int32_t Chain::StereoTurn(int16_t bond, int32_t neighbourTurn) const {
    return m_sdg->m_stereo->BondStereo(bond) == 1 ? neighbourTurn : -neighbourTurn;
}

// Gives the turn at position n - 2, the latest atom that has a neighbour on both sides. Without
// stereo or absolute mode the turns alternate: at n = 4 the turn before is still 0, so position 2
// gets kLeft, and at n = 5 position 3 gets kRight.
int32_t Chain::DecideTurn(int n) const {
    const int k = n - 2;
    const int16_t bond = m_sdg->m_ctab->BondBetween(atoms[size_t(n - 3)], atoms[size_t(k)]);
    // The stereo test compares atoms n - 4 and n - 1 across the bond. At n = 4 the first of them
    // would be the -1 placeholder in entry 0, hence n > 4.
    if (n > 4 && bond >= 0 && m_sdg->m_stereo->stereoBonds.Contains(bond)) {
        const kvStereo_sp2 element(m_sdg->m_mol, bond, m_sdg->m_stereo->BondStereo(bond));
        const int relation = element.Relation(atoms[size_t(n - 4)], atoms[size_t(n - 1)]);
        return relation == kvStereo_SameSide ? turns[size_t(n - 3)] : -turns[size_t(n - 3)];
    }
    if (mf_isAbsolute) return GeometricTurn(atoms[size_t(k - 1)], atoms[size_t(k)], atoms[size_t(k + 1)]);
    return Opposite(turns[size_t(n - 3)]);
}

// Only the two atoms next to the incoming bond in the neighbour order give a definite turn, so
// others are dropped, and the list can become empty, which ends the chain.
void Chain::KeepAbsoluteCandidates(std::vector<int16_t>& candidates) const {
    const size_t n = atoms.size();
    const std::vector<int16_t> order = RotatedOrder(atoms[n - 1], atoms[n - 2]);
    if (order.size() < 2) return;
    const int16_t following = order[1];
    const int16_t preceding = order.back();
    std::vector<int16_t> kept;
    for (int16_t c : candidates) {
        if (c == following || c == preceding) kept.push_back(c);
    }
    // When both sides are open, the one that brings turnSum back towards zero is kept, so the
    // chain does not curl: a sum of -2 (two more lefts than rights) picks following, a right turn.
    if (turnSum != 0 && kept.size() == 2) kept = {turnSum < 0 ? following : preceding};
    candidates = kept;
}

// Names the neighbour that would turn against the previous atom's turn, used only to break ties
// between equally long branches. Below four entries no turn has been decided yet. The answer -1
// matches no candidate.
int16_t Chain::PreferredCandidate() const {
    const size_t n = atoms.size();
    if (mf_isAbsolute || m_sdg->m_ignoreCoords_F || n < 4) return -1;
    const std::vector<int16_t> order = RotatedOrder(atoms[n - 1], atoms[n - 2]);
    if (order.size() < 2) return -1;
    return turns[n - 2] == kRight ? order.back() : order[1];
}

// free is passed by value, so each trial at a branch uses up its own copy and leaves the atoms
// available to the other trials.
void Chain::Extend(kvSet free, int depth) {
    for (;;) {
        const int n = Count();
        // At three entries the atom at position 1 still has the placeholder before it. Its turn,
        // like that of the last core atom, is set later by SetShortTurns or SetEnds.
        if (n > 3) {
            turns[size_t(n - 2)] = DecideTurn(n);
            turnSum += turns[size_t(n - 2)];
        }
        std::vector<int16_t> candidates;
        const kvSet next = m_sdg->m_ctab->NeighbourAtomSet(atoms.back()) & free;
        for (int16_t c = next.FirstMember(); c >= 0; c = next.NextMember(c))
            candidates.push_back(c);
        if (mf_isAbsolute && n > 2 && candidates.size() > 1) KeepAbsoluteCandidates(candidates);
        if (candidates.empty()) return;
        // A single continuation is followed in this loop without recursion, so depth counts
        // branches and not chain length.
        if (candidates.size() == 1 || depth >= kMaxBranchDepth) {
            Append(candidates[0]);
            free.Remove(candidates[0]);
            continue;
        }
        const int16_t preferred = PreferredCandidate();
        Chain best = *this;
        bool haveBest = false;
        for (int16_t c : candidates) {
            Chain trial = *this;
            trial.Append(c);
            kvSet rest = free;
            rest.Remove(c);
            trial.Extend(rest, depth + 1);
            // The first of equally long trials stays unless a later one starts with the preferred
            // atom. With lengths 7, 7 and 6 and the second preferred, the second wins.
            if (!haveBest || trial.Count() > best.Count() ||
                (trial.Count() == best.Count() && c == preferred)) {
                best = trial;
                haveBest = true;
            }
        }
        *this = best;
        // The winning trial was already extended as far as it goes, so there is nothing left to
        // loop for.
        return;
    }
}

// Two core atoms are too few for Extend to decide a turn, so both are set here, opposite to each
// other. This has to come before SetEnds, which derives the end turns from them.
void Chain::SetShortTurns() {
    if (CoreAtomCount() != 2) return;
    if (mf_isAbsolute) {
        const kvCTab* ctab = m_sdg->m_ctab;
        // The first core atom with exactly two neighbours fixes both turns from the drawing; if
        // neither has two, the left and right default below applies.
        for (int k = 1; k <= 2; ++k) {
            const int16_t cur = atoms[size_t(k)];
            const int16_t other = atoms[size_t(3 - k)];
            if (ctab->NumNeighbours(cur) != 2) continue;
            const int16_t beyond = ctab->NeighbourAtom(cur, 0) == other ? ctab->NeighbourAtom(cur, 1)
                                                                        : ctab->NeighbourAtom(cur, 0);
            const int32_t turn =
                k == 1 ? GeometricTurn(beyond, cur, other) : GeometricTurn(other, cur, beyond);
            turns[size_t(k)] = turn;
            turns[size_t(3 - k)] = -turn;
            return;
        }
    }
    turns[1] = kLeft;
    turns[2] = kRight;
}

// With a single core atom the list is {-1, a, -1} and there is no neighbouring turn to alternate
// with, so its ends are picked from its core neighbours first. Otherwise the start goes before the
// end, because the end compares its rank with startRank.
void Chain::SetEnds(const kvSet& core) {
    int startRank = -1;
    if (CoreAtomCount() != 1) {
        ChooseEnd(true, startRank);
        ChooseEnd(false, startRank);
        return;
    }
    const kvCTab* ctab = m_sdg->m_ctab;
    const int16_t a = atoms[1];
    const kvSet coreNeighbours = ctab->NeighbourAtomSet(a) & core;
    // The one core neighbour, already taken by another chain, becomes the start, and ChooseEnd
    // then treats it as the chain neighbour when it looks for the other end.
    if (coreNeighbours.Count() == 1) {
        atoms[0] = coreNeighbours.FirstMember();
        ChooseEnd(false, startRank);
        return;
    }
    if (coreNeighbours.IsEmpty()) {
        atoms[0] = ctab->NeighbourAtom(a, 0);
        atoms[2] = ctab->NeighbourAtom(a, 1);
        turns[1] = DrawnTurn(1);
        return;
    }
    coreNeighbours.FirstTwoMembers(atoms[0], atoms[2]);
    turns[1] = GeometricTurn(atoms[0], a, atoms[2]);
}

void Chain::ChooseEnd(bool atStart, int& startRank) {
    const int n = Count();
    const int endPos = atStart ? 0 : n - 1;
    const int corePos = atStart ? 1 : n - 2;
    const int nbrPos = atStart ? 2 : n - 3;
    const int16_t core = atoms[size_t(corePos)];
    const int16_t chainNbr = atoms[size_t(nbrPos)];
    const kvCTab* ctab = m_sdg->m_ctab;
    std::vector<int16_t> candidates, ringCandidates;
    for (int j = 0; j < ctab->NumNeighbours(core); ++j) {
        const int16_t c = ctab->NeighbourAtom(core, j);
        if (c == chainNbr) continue;
        candidates.push_back(c);
        if (m_sdg->m_rings->RingAtoms().Contains(c)) ringCandidates.push_back(c);
    }
    // In relative mode a neighbour in a ring displaces all acyclic candidates as the end atom.
    if (!mf_isAbsolute && !ringCandidates.empty()) candidates = ringCandidates;
    if (candidates.empty()) return;
    if (mf_isAbsolute)
        ChooseAbsoluteEnd(candidates, endPos, corePos, nbrPos, atStart);
    else
        ChooseRelativeEnd(candidates, endPos, corePos, nbrPos, atStart, startRank);
}

void Chain::ChooseAbsoluteEnd(const std::vector<int16_t>& candidates, int endPos, int corePos, int nbrPos,
                              bool atStart) {
    const int16_t core = atoms[size_t(corePos)];
    const int16_t chainNbr = atoms[size_t(nbrPos)];
    if (candidates.size() == 1) {
        atoms[size_t(endPos)] = candidates[0];
        // The turn is measured walking outwards from chainNbr. At the start that is against the
        // chain's direction, which swaps left and right, hence the negation.
        const int32_t turn = GeometricTurn(chainNbr, core, candidates[0]);
        turns[size_t(corePos)] = atStart ? -turn : turn;
        return;
    }
    const int32_t turn = Opposite(turns[size_t(nbrPos)]);
    const std::vector<int16_t> order = RotatedOrder(core, chainNbr);
    // Seen from the far end the chain comes in from chainNbr; at the start it leaves towards it.
    const bool second = atStart ? turn == kLeft : turn == kRight;
    atoms[size_t(endPos)] = second ? order[1] : order.back();
    turns[size_t(corePos)] = turn;
}

void Chain::ChooseRelativeEnd(const std::vector<int16_t>& candidates, int endPos, int corePos, int nbrPos,
                              bool atStart, int& startRank) {
    const int16_t core = atoms[size_t(corePos)];
    const int16_t chainNbr = atoms[size_t(nbrPos)];
    const int32_t neighbourTurn = turns[size_t(nbrPos)];
    const kvCTab* ctab = m_sdg->m_ctab;
    if (candidates.size() == 1) {
        const int16_t end = candidates[0];
        atoms[size_t(endPos)] = end;
        const int16_t bond = ctab->BondBetween(core, end);
        if (neighbourTurn != 0 && bond >= 0 && m_sdg->m_stereo->stereoBonds.Contains(bond))
            turns[size_t(corePos)] = StereoTurn(bond, neighbourTurn);
        else
            turns[size_t(corePos)] = Opposite(neighbourTurn);
        return;
    }
    int16_t x = candidates[0], y = candidates[1];
    // With usable coordinates x and y are the first and last candidates met going round from
    // chainNbr; otherwise they are simply the first two in neighbour order.
    if (!m_sdg->m_ignoreCoords_F) {
        std::vector<int16_t> around;
        for (int16_t a : RotatedOrder(core, chainNbr)) {
            if (std::find(candidates.begin(), candidates.end(), a) != candidates.end()) around.push_back(a);
        }
        if (around.size() >= 2) {
            x = around.front();
            y = around.back();
        }
    }
    const kvSet& carbons = m_sdg->m_perc->carbonAtoms;
    const bool carbonChoice = carbons.Contains(x) != carbons.Contains(y);
    // A lone carbon among x and y wins whatever its turn. Without such a choice the end is taken
    // so that its turn opposes neighbourTurn, so a clash below comes only from the carbon rule.
    int16_t end = carbonChoice ? (carbons.Contains(x) ? x : y) : (neighbourTurn == kLeft ? y : x);
    int32_t turn = end == x ? kLeft : kRight;
    const int rank = mf_isAbsolute ? 3 : carbonChoice ? 2 : 0;
    // The zig-zag needs opposite turns, so one side gives way. A start with rank 2 beats -1 and
    // flips the rest of the chain. An end with rank 2 does so against a start of rank 0, but
    // against a start of rank 2 it takes the other atom instead.
    if (turn == neighbourTurn) {
        const int otherRank = atStart ? -1 : startRank;
        if (rank > otherRank) {
            FlipTurnsExcept(corePos);
        } else {
            turn = -turn;
            end = end == x ? y : x;
        }
    }
    if (atStart) startRank = rank;
    atoms[size_t(endPos)] = end;
    turns[size_t(corePos)] = turn;
}

void Chain::FlipTurnsExcept(int k) {
    for (int i = 1; i + 1 < Count(); ++i) {
        if (i != k) NegateTurn(i);
    }
}

// Position -1 matches no entry, so every interior turn is negated.
void Chain::FlipTurns() {
    FlipTurnsExcept(-1);
}

void Chain::SetDrawnTurns() {
    atomSet.Clear();
    for (int16_t a : atoms) {
        if (a >= 0) atomSet.Add(a);
    }
    drawnTurns.assign(atoms.size(), 0);
    if (m_sdg->m_ignoreCoords_F) return;
    int score = 0;
    for (int k = 1; k + 1 < Count(); ++k) {
        drawnTurns[size_t(k)] = DrawnTurn(k);
        score += turns[size_t(k)] == drawnTurns[size_t(k)] ? 1 : -1;
    }
    // Negating all turns keeps their relation to each other, so the mirror image closer to the
    // drawing can be taken freely: two matches and three mismatches score -1 and flip, a tie
    // stays. Absolute turns are left as they are.
    if (!mf_isAbsolute && score < 0) FlipTurns();
}
