// Ring perception: per fragment a smallest set of smallest rings (Gaussian
// elimination and exhaustive minimisation for small systems, the path search
// for large ones), then ring blocks, spiro atoms, necklace rings, bridges,
// fusion bonds and the final ring order.
#include "perception/kvRingInfo.h"

#include "core/kvCTab.h"
#include "core/kvLog.h"
#include "perception/kvPerception.h"
#include "perception/kvRingSearch.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace {

// Only a ceiling: each successful pass makes one ring smaller, so the passes run out by
// themselves.
constexpr int kMaxMinimisePasses = 100001;
// A pass of Minimise can walk every non-empty combination of the basis, 2^9 - 1 = 511 for nine
// rings, and each further ring doubles that.
constexpr int kLargestBasisForCombination = 9;

// One counter for all kvRingInfo objects. It orders no other data, so relaxed atomic access is
// enough.
std::atomic<uint64_t> s_basisRowVisits{0};

} // namespace

kvRingInfo::kvRingInfo(int atomCount, int bondCount, kvCTab* ctab)
    : ringAtoms(atomCount), ringBonds(bondCount), m_ctab(ctab), m_atomCount(atomCount),
      m_bondCount(bondCount) {}

kvRingInfo::~kvRingInfo() {
    Clear();
}

void kvRingInfo::Clear() {
    rings.clear();
    blocks.clear();
    blockOfRing.clear();
    extendedRings.Clear();
    fundRings.Clear();
    allRings.Clear();
    spiroAtoms.Clear();
    neighbourRingCache.clear();
}

// The order matters. Blocks need the fragment ranges, necklaces need the blocks and may remove
// rings, and the sort by size then settles the indexes. FindBridges and allRings come last because
// they store ring indexes or the ring count, which the steps before can change and SwapRings and
// RemoveRing do not update there.
void kvRingInfo::Perceive(kvPerception* perception) {
    m_perception = perception;
    FindRings(1);
    if (rings.empty()) return;
    MakeBlocks();
    FindNecklaces();
    for (int f = static_cast<int>(firstRingOfFragment.size()) - 1; f >= 0; --f)
        SortRings(firstRingOfFragment[f], lastRingOfFragment[f], 1);
    FindBridges();
    allRings = kvSet(NumRings());
    allRings.Fill();
}

// Takes ownership of the ring and brings its sets to the size of the molecule. The returned index
// holds only until the next sort or removal.
int kvRingInfo::AddRing(std::unique_ptr<kvRing> ring, bool extended) {
    ring->atoms.Resize(m_atomCount);
    ring->bonds.Resize(m_bondCount);
    rings.push_back(std::move(ring));
    const int index = NumRings() - 1;
    if (extended) extendedRings.Add(index);
    return index;
}

kvSet kvRingInfo::AtomsOfBondSet(const kvSet& bonds) const {
    return m_ctab->AtomsOfBonds(bonds);
}

// --- Finding the rings --------------------------------------------------

void kvRingInfo::FindRings(int mode) {
    const int fragments = m_perception->NumFragments();
    // The range 0 to -1 is empty, so loops over a fragment's rings do nothing if the function
    // returns early.
    firstRingOfFragment.assign(fragments, 0);
    lastRingOfFragment.assign(fragments, -1);
    // Bonds minus atoms plus fragments is the number of independent rings: naphthalene's carbon
    // skeleton gives 1 + 11 - 10 = 2. At zero there is nothing to find.
    if (fragments + m_bondCount - m_atomCount <= 0) return;
    kvRingSearch search(*this, *m_ctab);
    for (int i = 0; i < fragments; ++i) {
        firstRingOfFragment[i] = static_cast<int16_t>(NumRings());
        const kvSet& fragmentAtoms = m_perception->Fragment(i);
        const kvSet& fragmentBonds = m_perception->FragmentBonds(i);
        // The same count for one fragment alone; it decides both whether to search and which
        // method to use.
        const int r = fragmentBonds.Count() - fragmentAtoms.Count() + 1;
        if (r > 0) {
            // Copies, because PruneChains strips them while the perception object's fragment sets
            // must stay whole.
            kvSet atoms = fragmentAtoms;
            kvSet bonds = fragmentBonds;
            PruneChains(atoms, bonds);
            // Mode 1 chooses by the basis size: 2 is elimination with minimisation, 3 the path
            // search. Another mode is taken as the method itself, and each value but 2 leads to
            // the search.
            const int method = mode == 1 ? (r > kLargestBasisForCombination ? 3 : 2) : mode;
            if (method == 2) {
                const int first = NumRings();
                BasisRings(atoms, bonds);
                // Just the basis rings added for this fragment, so that Minimise does not combine
                // them with rings of earlier fragments.
                kvSet fragmentRings(NumRings());
                if (NumRings() > first) fragmentRings.AddRange(first, NumRings() - 1);
                Minimise(fragmentRings);
            } else {
                search.Run(atoms, bonds);
            }
        }
        // Taken after Minimise, so the range also covers the extended rings it appended. A
        // fragment without rings ends one below its start, which is again an empty range.
        lastRingOfFragment[i] = static_cast<int16_t>(NumRings() - 1);
    }
    for (const auto& ring : rings) {
        ringAtoms |= ring->atoms;
        ringBonds |= ring->bonds;
    }
    // Sized to the ring count before the complement is taken, so that each ring is either extended
    // or fundamental.
    extendedRings.Resize(NumRings());
    fundRings = ~extendedRings;
}

// Strips side chains from the ends inwards, as they can be part of no ring. The walk stops at an
// atom with two or more neighbours left: in toluene the methyl carbon goes and the ring carbon
// stays. Where two chains meet, the first walk stops at the branch and a later one carries on
// through it.
void kvRingInfo::PruneChains(kvSet& atoms, kvSet& bonds) const {
    const kvSet terminal = m_perception->TerminalAtoms();
    for (int16_t t = terminal.FirstMember(); t >= 0; t = terminal.NextMember(t)) {
        // The terminal atoms are those of the whole molecule, so the ones outside this fragment
        // are passed over.
        if (!atoms.Contains(t)) continue;
        int16_t at = t;
        kvSet next = m_ctab->NeighbourAtomSet(at) & atoms;
        while (next.Count() == 1) {
            const int16_t m = next.FirstMember();
            // The atom leaves the set before the next neighbours are read; otherwise the walk
            // would see the way back as a second neighbour and stop.
            atoms.Remove(at);
            bonds.Remove(m_ctab->BondBetween(at, m));
            at = m;
            next = m_ctab->NeighbourAtomSet(at) & atoms;
        }
    }
}

uint64_t kvRingInfo::BasisRowVisitsSoFar() {
    return s_basisRowVisits.load(std::memory_order_relaxed);
}

// Gaussian elimination over the atoms' rows of bonds (modulo 2): each bond in
// turn pivots on the lowest free atom whose row holds it and is cleared from
// every other row; each bond left without a pivot closes one basis ring. The
// rows that hold each bond (its column) are kept beside the rows, so a step
// visits only those rows, not every row of the system.
void kvRingInfo::BasisRings(const kvSet& atoms, const kvSet& bonds) {
    uint64_t visits = 0;
    // row[a] holds the bonds at atom a and column[d] the atoms whose rows hold bond d. They are
    // two views of one matrix and must change together.
    std::vector<kvSet> row(m_atomCount);
    std::vector<kvSet> column(m_bondCount);
    std::vector<int16_t> pivot(m_atomCount, -1);
    for (int16_t d = bonds.FirstMember(); d >= 0; d = bonds.NextMember(d))
        column[d] = kvSet(m_atomCount);
    for (int16_t a = atoms.FirstMember(); a >= 0; a = atoms.NextMember(a)) {
        row[a] = m_ctab->AtomBondSet(a) & bonds;
        for (int16_t d = row[a].FirstMember(); d >= 0; d = row[a].NextMember(d))
            column[d].Add(a);
    }
    kvSet freeAtoms = atoms;
    kvSet nonPivot = bonds;
    for (int16_t d = bonds.FirstMember(); d >= 0; d = bonds.NextMember(d)) {
        int16_t l = column[d].FirstMember();
        while (l >= 0 && (++visits, !freeAtoms.Contains(l)))
            l = column[d].NextMember(l);
        // No free row holds this bond, so it depends on the bonds handled before it. It stays in
        // nonPivot and closes a ring below.
        if (l < 0) continue;
        pivot[l] = d;
        freeAtoms.Remove(l);
        nonPivot.Remove(d);
        // A copy, because the loop flips entries of column[d] itself: row[l] contains d, so every
        // other holder loses it.
        const kvSet holders = column[d];
        for (int16_t m = holders.FirstMember(); m >= 0; m = holders.NextMember(m)) {
            ++visits;
            if (m == l) continue;
            row[m].ExclusiveOr(row[l]);
            // Repeats the exclusive or on the column side: each bond of the pivot row changes its
            // state in row m.
            for (int16_t e = row[l].FirstMember(); e >= 0; e = row[l].NextMember(e))
                column[e].SetMember(m, !column[e].Contains(m));
        }
    }
    // Each reduced row ties its pivot bond to the non-pivot bonds it holds, so taking e alone
    // forces the pivots of the rows holding e. In a triangle with bonds 0 = (0,1), 1 = (1,2) and 2
    // = (0,2), bonds 0 and 1 become the pivots of atoms 0 and 1. Column 2 ends as {0, 1}, and the
    // ring is {0, 1, 2}.
    for (int16_t e = nonPivot.FirstMember(); e >= 0; e = nonPivot.NextMember(e)) {
        kvSet ringBondSet(m_bondCount);
        ringBondSet.Add(e);
        for (int16_t g = column[e].FirstMember(); g >= 0; g = column[e].NextMember(g))
            if (++visits, pivot[g] >= 0) ringBondSet.Add(pivot[g]);
        AddRing(std::make_unique<kvRing>(AtomsOfBondSet(ringBondSet), ringBondSet));
    }
    // Added once at the end, so the inner loops count in a plain local variable.
    s_basisRowVisits.fetch_add(visits, std::memory_order_relaxed);
}

// Shrinks the basis until no combination beats one of its own rings, then keeps the equally small
// alternatives as extended rings. The rings are changed in place, so their indexes stay as they
// were.
void kvRingInfo::Minimise(const kvSet& fragmentRings) {
    if (fragmentRings.IsEmpty()) return;
    std::vector<int16_t> members;
    for (int16_t r = fragmentRings.FirstMember(); r >= 0; r = fragmentRings.NextMember(r))
        members.push_back(r);
    for (int pass = 0; pass < kMaxMinimisePasses; ++pass) {
        // Cleared on each pass, since candidates were measured against ring sizes that a
        // replacement may have changed. What remains comes from the last walk.
        candidates.clear();
        // Fresh sets on each pass, because Combine leaves them half changed when it returns true.
        kvSet sum(m_bondCount);
        kvSet used(NumRings());
        if (!Combine(members, 0, sum, used)) break;
    }
    const std::vector<kvSet> found = candidates;
    for (const kvSet& bonds : found)
        AddRing(std::make_unique<kvRing>(AtomsOfBondSet(bonds), bonds), true);
}

// Walks the combinations of the rings members[first..], each ring first left
// out and then taken, with sum the exclusive or of the rings taken so far
// and used those rings. True when a combination was smaller than one of its
// rings, which it then replaces; otherwise sum and used come back as they
// went in (one pair of sets serves the whole walk).
bool kvRingInfo::Combine(const std::vector<int16_t>& members, size_t first, kvSet& sum, kvSet& used) {
    const int16_t c = members[first];
    const bool more = first + 1 < members.size();
    // The branch without ring c comes first, while sum and used are still as the caller passed
    // them.
    if (more && Combine(members, first + 1, sum, used)) return true;
    sum.ExclusiveOr(rings[c]->bonds);
    used.Add(c);
    const int count = sum.Count();
    // Only rings taken into the sum may be replaced by it. The old ring can then be regained from
    // the new one and the others, so the basis stays independent and complete.
    for (int16_t d = used.FirstMember(); d >= 0; d = used.NextMember(d)) {
        const int size = RingSize(d);
        if (count < size) {
            rings[d]->bonds = sum;
            rings[d]->atoms = AtomsOfBondSet(sum);
            return true;
        }
        // A single ring equals its own size and is no alternative, hence more than one ring. The
        // search avoids storing a sum once for each used ring of that size. In cubane, five faces
        // of four bonds sum to the sixth face, count 4 equals size 4, and it becomes a candidate.
        if (count == size && used.Count() > 1 &&
            std::find(candidates.begin(), candidates.end(), sum) == candidates.end())
            candidates.push_back(sum);
    }
    if (more && Combine(members, first + 1, sum, used)) return true;
    // A second exclusive or with the same ring undoes the first, which restores sum without a
    // copy.
    sum.ExclusiveOr(rings[c]->bonds);
    used.Remove(c);
    return false;
}

// --- Blocks and spiro atoms ---------------------------------------------

void kvRingInfo::MakeBlocks() {
    blocks.clear();
    blockOfRing.assign(NumRings(), -1);
    // Rings with equal labels belong to one block; each ring starts as its own block and labels
    // merge when two rings share a bond.
    std::vector<int> label(NumRings());
    for (int i = 0; i < NumRings(); ++i)
        label[i] = i;
    for (size_t f = 0; f < firstRingOfFragment.size(); ++f) {
        const int g = firstRingOfFragment[f];
        const int last = lastRingOfFragment[f];
        if (last < g) continue;
        // Mode 0 moves the extended rings to the end, so g to e are the fundamental ones. Only
        // these define the blocks.
        SortRings(g, last, 0);
        int e = last;
        while (e >= g && extendedRings.Contains(e))
            --e;
        // Starts with one block per ring and falls by one at each merger, so it ends as the number
        // of blocks of the fragment.
        int count = e - g + 1;
        for (int x = g; x <= e; ++x) {
            for (int y = x + 1; y <= e; ++y) {
                // Rings already joined must be skipped, or a second shared bond would lower count
                // again for the same block.
                if (label[x] == label[y]) continue;
                if (rings[x]->bonds.Intersects(rings[y]->bonds)) {
                    // Kept aside because the loop overwrites label[y] when k reaches y.
                    const int old = label[y];
                    for (int k = g; k <= e; ++k)
                        if (label[k] == old) label[k] = label[x];
                    --count;
                } else if (rings[x]->atoms.Intersects(rings[y]->atoms)) {
                    // Provisional: a third ring handled later may still join these two into one
                    // block. The loop at the end of the function sorts that out.
                    spiroAtoms.Add((rings[x]->atoms & rings[y]->atoms).FirstMember());
                }
            }
        }
        for (int v = g; v <= e && count > 0; ++v) {
            if (blockOfRing[v] >= 0) continue;
            kvSet block(NumRings());
            const int index = static_cast<int>(blocks.size());
            for (int k = v; k <= e; ++k) {
                if (blockOfRing[k] < 0 && label[k] == label[v]) {
                    block.Add(k);
                    blockOfRing[k] = index;
                }
            }
            blocks.push_back(block);
            --count;
        }
        // Extended rings join the block of the first fundamental ring with which they share a
        // bond. One that shares none keeps -1.
        for (int o = last; o > e; --o) {
            for (int k = g; k <= e; ++k) {
                if (rings[o]->bonds.Intersects(rings[k]->bonds)) {
                    blockOfRing[o] = blockOfRing[k];
                    blocks[blockOfRing[k]].Add(o);
                    break;
                }
            }
        }
    }
    // Drops atoms whose fundamental rings all ended in one block, as a spiro atom has to link
    // different blocks. The walk runs over a copy because members are removed from spiroAtoms.
    const kvSet spiro = spiroAtoms;
    for (int16_t s = spiro.FirstMember(); s >= 0; s = spiro.NextMember(s)) {
        const kvSet through = RingsOfAtom(s, false);
        const int block = blockOfRing[through.FirstMember()];
        bool oneBlock = true;
        for (int16_t r = through.FirstMember(); r >= 0; r = through.NextMember(r))
            oneBlock = oneBlock && blockOfRing[r] == block;
        if (oneBlock) spiroAtoms.Remove(s);
    }
}

// --- Necklace rings -----------------------------------------------------

namespace {

// The number of groups of the rings, two rings joining a group when they
// share a bond.
int CountBondGroups(const std::vector<const kvRing*>& members) {
    std::vector<int> group(members.size(), -1);
    int groups = 0;
    for (size_t start = 0; start < members.size(); ++start) {
        if (group[start] >= 0) continue;
        group[start] = groups;
        // Flood fill over shared bonds: rings A and B that share one, with C apart, give two
        // groups. An empty list gives 0.
        std::vector<size_t> stack{start};
        while (!stack.empty()) {
            const size_t at = stack.back();
            stack.pop_back();
            for (size_t k = 0; k < members.size(); ++k) {
                if (group[k] < 0 && members[k]->bonds.Intersects(members[at]->bonds)) {
                    // Marked when pushed, not when popped, so that no ring enters the stack twice.
                    group[k] = groups;
                    stack.push_back(k);
                }
            }
        }
        ++groups;
    }
    return groups;
}

} // namespace

void kvRingInfo::FindNecklaces() {
    necklaceRings.Clear();
    if (fundRings.Count() < 6) return;
    const kvSet& three = m_perception->atomsDegree3Plus;
    const kvSet& four = m_perception->atomsDegree4Plus;
    // Nothing is done when each ring atom has exactly three neighbours, as in the carbon cage of a
    // fullerene.
    if (three.ContainsAll(ringAtoms) && !four.Intersects(ringAtoms)) return;
    // Mode 2 makes each block a run of indexes with its fundamental rings before its extended
    // ones. The bounds first, a and z below rely on that.
    for (size_t f = 0; f < firstRingOfFragment.size(); ++f)
        SortRings(firstRingOfFragment[f], lastRingOfFragment[f], 2);
    for (int b = 0; b < NumBlocks(); ++b) {
        const kvSet extendedOfBlock = blocks[b] & extendedRings;
        if (blocks[b].Count() < 6 || extendedOfBlock.IsEmpty()) continue;
        const int a = extendedOfBlock.FirstMember();
        const int first = blocks[b].FirstMember();
        int z = blocks[b].LastMember();
        // Goes down from the last fundamental ring of the block and ends at the first one of size
        // below 10.
        for (int j = a - 1; j >= first && RingSize(j) >= 10; --j) {
            std::vector<const kvRing*> touching;
            for (int k = first; k < j; ++k)
                if (blocks[b].Contains(k) && rings[k]->bonds.Intersects(rings[j]->bonds))
                    touching.push_back(rings[k].get());
            // A necklace ring must touch at least three separate groups of lower-numbered rings.
            // If A and B are fused and C stands apart, that is two groups and not enough; a
            // further separate ring D makes three.
            if (CountBondGroups(touching) <= 2) continue;
            necklaceRings.Add(j);
            // Removes extended rings of the same size that share a bond with the necklace ring.
            // Walking downwards keeps the indexes still to be visited valid, and as k >= a > j,
            // neither a nor j moves.
            for (int k = z; k >= a; --k) {
                if (extendedRings.Contains(k) && blocks[b].Contains(k) &&
                    rings[k]->bonds.Intersects(rings[j]->bonds) &&
                    rings[k]->bonds.Count() == rings[j]->bonds.Count()) {
                    RemoveRing(k);
                    --z;
                }
            }
        }
    }
}

// Ring indexes are positions in rings, so each later ring moves down by one and the index sets,
// blocks and fragment ranges must follow.
void kvRingInfo::RemoveRing(int i) {
    rings.erase(rings.begin() + i);
    blockOfRing.erase(blockOfRing.begin() + i);
    for (kvSet* set : {&fundRings, &extendedRings, &necklaceRings}) {
        set->Remove(i);
        set->Shift(i + 1, 1);
    }
    for (kvSet& block : blocks) {
        block.Remove(i);
        block.Shift(i + 1, 1);
    }
    for (size_t f = 0; f < firstRingOfFragment.size(); ++f) {
        // Removing ring 4 turns the range 3 to 6 into 3 to 5 and the following 7 to 9 into 6 to 8.
        // The different comparisons keep a range that starts at the removed ring in place.
        if (firstRingOfFragment[f] > i) --firstRingOfFragment[f];
        if (lastRingOfFragment[f] >= i) --lastRingOfFragment[f];
    }
}

// --- Bridges and fusion bonds -------------------------------------------

void kvRingInfo::FindBridges() {
    bridgedRings.Resize(NumRings());
    fusionBonds.Resize(m_bondCount);
    // Looking within blocks is enough for the fundamental rings, because two of them that share a
    // bond were put in the same block.
    for (const kvSet& block : blocks) {
        for (int16_t b = block.FirstMember(); b >= 0; b = block.NextMember(b)) {
            for (int16_t c = block.NextMember(b); c >= 0; c = block.NextMember(c)) {
                const kvSet common = rings[b]->bonds & rings[c]->bonds;
                const int shared = common.Count();
                // One common bond is plain fusion, as in naphthalene; two or more make both rings
                // bridged.
                if (shared == 1) {
                    fusionBonds |= common;
                } else if (shared > 1) {
                    bridgedRings.Add(b);
                    bridgedRings.Add(c);
                    const kvSet commonAtoms = rings[b]->atoms & rings[c]->atoms;
                    // The ends of the shared path have one neighbour on it, the atoms between have
                    // two. In norbornane the five-membered rings share C1, C7 and C4, so C1 and C4
                    // are the bridgeheads.
                    for (int16_t a = commonAtoms.FirstMember(); a >= 0; a = commonAtoms.NextMember(a))
                        if ((m_ctab->NeighbourAtomSet(a) & commonAtoms).Count() == 1) bridgeheadAtoms.Add(a);
                }
            }
        }
    }
}

// --- Sorting ------------------------------------------------------------

bool kvRingInfo::RingComesFirst(int i, int a, int mode) const {
    // Tells whether ring i must stand before ring a: mode 0 puts fundamental before extended
    // rings, mode 1 orders by size, and the default by block and then fundamental first. Equal
    // rings give false, so they are not swapped.
    switch (mode) {
    case 0:
        return extendedRings.Contains(a) && !extendedRings.Contains(i);
    case 1: {
        const int si = RingSize(i);
        const int sa = RingSize(a);
        // Equal sizes are ordered by their bond members, so the final order does not depend on how
        // the rings were found.
        return si < sa || (si == sa && rings[i]->bonds.CompareMembers(rings[a]->bonds) < 0);
    }
    default:
        return blockOfRing[a] > blockOfRing[i] ||
               (blockOfRing[a] == blockOfRing[i] && extendedRings.Contains(a) && !extendedRings.Contains(i));
    }
}

void kvRingInfo::SortRings(int first, int last, int mode) {
    // An exchange sort over the inclusive range, where each move goes through SwapRings so that
    // sets and blocks follow the rings. An empty range does nothing.
    for (int a = first; a < last; ++a)
        for (int i = a + 1; i <= last; ++i)
            if (RingComesFirst(i, a, mode)) SwapRings(a, i);
}

void kvRingInfo::SwapRings(int a, int i) {
    std::swap(rings[a], rings[i]);
    for (kvSet* set : {&extendedRings, &fundRings}) {
        // Both flags are read before either is written, or the first write would spoil the second.
        const bool inA = set->Contains(a);
        const bool inI = set->Contains(i);
        set->SetMember(a, inI);
        set->SetMember(i, inA);
    }
    // Within one block both indexes stay members, so nothing changes. This also covers MakeBlocks
    // sorting a later fragment, whose rings all still have -1.
    if (blocks.empty() || blockOfRing[a] == blockOfRing[i]) return;
    const int ba = blockOfRing[a];
    const int bi = blockOfRing[i];
    if (ba >= 0) {
        blocks[ba].Remove(a);
        blocks[ba].Add(i);
    }
    if (bi >= 0) {
        blocks[bi].Remove(i);
        blocks[bi].Add(a);
    }
    std::swap(blockOfRing[a], blockOfRing[i]);
}

// --- Accessors ----------------------------------------------------------

kvSet kvRingInfo::AtomsOfRings(const kvSet& ringSet) const {
    kvSet result(m_atomCount);
    // The upper bound guards against sets that hold indexes beyond the present rings.
    for (int16_t r = ringSet.FirstMember(); r >= 0 && r < NumRings(); r = ringSet.NextMember(r))
        result |= rings[r]->atoms;
    return result;
}

kvSet kvRingInfo::BondsOfRings(const kvSet& ringSet) const {
    kvSet result(m_bondCount);
    for (int16_t r = ringSet.FirstMember(); r >= 0 && r < NumRings(); r = ringSet.NextMember(r))
        result |= rings[r]->bonds;
    return result;
}

int kvRingInfo::FirstRing(const kvSet& ringSet) {
    return ringSet.FirstMember();
}

kvSet kvRingInfo::FusionAtoms() const {
    return m_ctab->AtomsOfBonds(fusionBonds);
}

// With all false only fundamental rings count; the other queries with this flag follow the same
// rule.
kvSet kvRingInfo::RingsOfAtom(int16_t atom, bool all) const {
    kvSet result(NumRings());
    for (int r = 0; r < NumRings(); ++r)
        if ((all || fundRings.Contains(r)) && rings[r]->atoms.Contains(atom)) result.Add(r);
    return result;
}

kvSet kvRingInfo::RingsOfAtoms(const kvSet& atomSet, bool all) const {
    kvSet result(NumRings());
    for (int r = 0; r < NumRings(); ++r)
        if ((all || fundRings.Contains(r)) && rings[r]->atoms.Intersects(atomSet)) result.Add(r);
    return result;
}

kvSet kvRingInfo::RingsOfBond(int16_t bond, bool all) const {
    kvSet result(NumRings());
    for (int r = 0; r < NumRings(); ++r)
        if ((all || fundRings.Contains(r)) && rings[r]->bonds.Contains(bond)) result.Add(r);
    return result;
}

kvSet kvRingInfo::RingsOfBonds(const kvSet& bondSet, bool all) const {
    kvSet result(NumRings());
    for (int r = 0; r < NumRings(); ++r)
        if ((all || fundRings.Contains(r)) && rings[r]->bonds.Intersects(bondSet)) result.Add(r);
    return result;
}

kvSet kvRingInfo::RingsOfSize(int n, bool all) const {
    kvSet result(NumRings());
    for (int r = 0; r < NumRings(); ++r)
        if ((all || fundRings.Contains(r)) && RingSize(r) == n) result.Add(r);
    return result;
}

kvSet kvRingInfo::RingsWithinBonds(const kvSet& bondSet, bool all) const {
    kvSet result(NumRings());
    // The ring must lie wholly inside bondSet; a partial overlap, which suffices for RingsOfBonds,
    // does not count.
    for (int r = 0; r < NumRings(); ++r)
        if ((all || fundRings.Contains(r)) && bondSet.ContainsAll(rings[r]->bonds)) result.Add(r);
    return result;
}

// Extended rings are ignored, so two atoms that meet only in an extended ring give false.
bool kvRingInfo::AtomsShareRing(int16_t a, int16_t b) const {
    for (int r = 0; r < NumRings(); ++r)
        if (fundRings.Contains(r) && rings[r]->atoms.Contains(a) && rings[r]->atoms.Contains(b)) return true;
    return false;
}

bool kvRingInfo::BondsShareRing(int16_t a, int16_t b) const {
    for (int r = 0; r < NumRings(); ++r)
        if (fundRings.Contains(r) && rings[r]->bonds.Contains(a) && rings[r]->bonds.Contains(b)) return true;
    return false;
}

kvSet kvRingInfo::NeighbourRings(int i, bool byBonds, bool sameBlock) {
    // Rings that share a bond are looked for only within the block of ring i, so sameBlock has no
    // effect here.
    if (byBonds) {
        // The cache goes by ring index and is rebuilt only when the number of rings changes, so
        // ask for neighbours after the order is final.
        if (neighbourRingCache.size() != rings.size())
            neighbourRingCache.assign(rings.size(), kvSet(NumRings()));
        kvSet& cached = neighbourRingCache[i];
        // An empty entry means either not yet computed or no neighbours, so a ring without
        // neighbours is searched again on each call.
        if (!cached.IsEmpty()) return cached;
        if (blockOfRing.empty() || blockOfRing[i] < 0) return cached;
        const kvSet& block = blocks[blockOfRing[i]];
        for (int16_t r = block.FirstMember(); r >= 0; r = block.NextMember(r))
            if (r != i && rings[r]->bonds.Intersects(rings[i]->bonds)) cached.Add(r);
        return cached;
    }
    kvSet result(NumRings());
    for (int r = 0; r < NumRings(); ++r) {
        if (r == i || !rings[r]->atoms.Intersects(rings[i]->atoms)) continue;
        if (sameBlock && (blockOfRing.empty() || blockOfRing[r] != blockOfRing[i])) continue;
        result.Add(r);
    }
    return result;
}

// --- Report -------------------------------------------------------------

void kvRingInfo::Dump() const {
    kvLog.Printf("%d ring(s) in %d blocks. %d fundamental; %d extended:\n", NumRings(), NumBlocks(),
                 fundRings.Count(), extendedRings.Count());
    kvLog.Printf("Rng Siz RB Ext\n");
    for (int i = 0; i < NumRings(); ++i) {
        const char extended = extendedRings.Contains(i) ? 'x' : ' ';
        // Without blocks the column stays blank, which also avoids reading blockOfRing before it
        // is filled.
        const std::string block = blocks.empty() ? std::string("   ") : std::to_string(blockOfRing[i]);
        kvLog.Printf("%3d%4d%3s   %c", i, RingSize(i), block, extended);
        rings[i]->bonds.Dump(" Bonds", 0);
        if (NumRings() < 5) rings[i]->atoms.Dump("               Atoms", 0);
    }
    for (int b = 0; b < NumBlocks(); ++b) {
        kvLog.Printf("RBlock #%i contains rings: ", b);
        blocks[b].DumpPlain();
    }
    spiroAtoms.Dump("Spiro atoms", 16);
    bridgedRings.Dump("Bridged rings", 16);
    bridgeheadAtoms.Dump("Bridgehead atoms", 16);
    fusionBonds.Dump("Fusion bonds", -1);
    fundRings.Dump("FundRings()", -1);
    extendedRings.Dump("ExtendedRings()", -1);
    if (!necklaceRings.IsEmpty()) necklaceRings.Dump("NecklaceRings()", 12);
}
