// Ring perception: pruning of tree parts, numbering of the ring-system bonds,
// fundamental cycles by elimination over the two-element field, ring systems,
// the smallest rings of each system and the call of aromaticity perception;
// plus the two graph walks that the splitting into molecules also uses.
#include "propengine/LibraryState.h"
#include "propengine/Molecule.h"
#include "propengine/RingBondWalk.h"
#include "propengine/TextUtilities.h"

#include <array>
#include <utility>
#include <vector>

namespace propengine {

namespace {
constexpr int kMaxRingAtoms = 100;
constexpr int kMaxCycles = 40;
constexpr int kMaxSystemRings = 20;
constexpr int kMaxRingBonds = 255;
} // namespace

// Takes each bond from its lower-numbered atom and ignores the marks, so the total covers at least
// the bonds that ForEachRingBond numbers. RingSearch relies on that when it derives its bound for
// bond numbers.
int32_t CBaseFunc::Pocet_vazieb_v_molekule(uint8_t m) const
{
    int32_t count = 0;
    for (int32_t i = FirstAtom(m); i <= LastAtom(m); ++i) {
        const AtomRecord& atom = Atom(i);
        for (int k = 1; k <= atom.NeighbourCount; ++k)
            if (i < atom.Neighbours[k]) ++count;
    }
    return count;
}

// Breadth-first walk, one generation of neighbours per pass, that leaves the reached atoms at Mark
// 1 and their number in count. Atoms marked beforehand stop the walk, so marks must be cleared
// before a component is measured. Start 0 gives a count of 0.
void CBaseFunc::Prechod_cez_graf(int32_t start, int32_t& count)
{
    count = 0;
    if (start == 0) return;
    // The lists grow with the structure: every atom enters one list at most once.
    std::vector<int32_t> current;
    std::vector<int32_t> next;
    Atom(start).Mark = 1;
    count = 1;
    current.push_back(start);
    while (!current.empty()) {
        next.clear();
        for (int32_t atom : current) {
            const AtomRecord& record = Atom(atom);
            for (int k = 1; k <= record.NeighbourCount; ++k) {
                AtomRecord& neighbour = Atom(record.Neighbours[k]);
                if (neighbour.Mark != 0) continue;
                // Marking on discovery, not on the later visit, matters at ring closures: two
                // atoms of one generation with a common neighbour would otherwise queue and count
                // it twice.
                neighbour.Mark = 1;
                ++count;
                next.push_back(record.Neighbours[k]);
            }
        }
        current.swap(next);
    }
}

uint8_t CBaseFunc::CountElements(const ByteSet& set, uint8_t upTo)
{
    uint8_t count = 0;
    for (int n = 1; n <= upTo; ++n)
        if (set.Contains(n)) ++count;
    return count;
}

// Peels the molecule from its ends. For a two-atom tail on a ring, the outer atom is marked first,
// then the inner one; the ring atom keeps two unmarked neighbours and stays. Mark 0 does not prove
// ring membership: a chain linking two rings also stays unmarked. Its bonds get numbers but enter
// no fundamental cycle.
void CBaseFunc::Oznacenie_atomov_v_cykloch(uint8_t m)
{
    std::vector<int32_t> current;
    for (int32_t i = FirstAtom(m); i <= LastAtom(m); ++i) {
        AtomRecord& atom = Atom(i);
        atom.Mark = 0;
    }
    for (int32_t i = FirstAtom(m); i <= LastAtom(m); ++i) {
        AtomRecord& atom = Atom(i);
        if (atom.NeighbourCount != 1) continue;
        atom.Mark = 1;
        current.push_back(i);
    }
    std::vector<int32_t> next;
    while (!current.empty()) {
        next.clear();
        for (int32_t r : current) {
            const AtomRecord& atom = Atom(r);
            for (int k = 1; k <= atom.NeighbourCount; ++k) {
                const int32_t x = atom.Neighbours[k];
                AtomRecord& candidate = Atom(x);
                if (candidate.Mark != 0) continue;
                int unmarked = 0;
                for (int j = 1; j <= candidate.NeighbourCount; ++j)
                    if (Atom(candidate.Neighbours[j]).Mark == 0) ++unmarked;
                // One unmarked neighbour means the atom has just become an end itself. With two or
                // more it still connects remaining parts.
                if (unmarked != 1) continue;
                candidate.Mark = 1;
                next.push_back(x);
            }
        }
        current.swap(next);
    }
}

// The order of steps is fixed: molecule bounds, pruning marks, bond numbers, ring search,
// conversion to atoms. ForEachRingBond reads the bounds and the marks, so both must stay as they
// are until ConvertRingsToAtoms has walked the same bonds under the same numbers.
void CBaseFunc::Analyza_najmensich_cyklov(uint8_t m, uint8_t& overflow, uint8_t electronSwitch)
{
    RingSystemCount = 0;
    RingOverflow = 0;
    if (m < 1 || m > MoleculeCount) {
        RingCount = 0;
        overflow = 1;
        RingOverflow = 1;
        return;
    }
    // The start is the atom before the molecule's first one. With ends 12 and 20 for molecules 1
    // and 2, molecule 2 has atoms 13 to 20 and n is 8.
    RingMoleculeStart = MoleculeEnds[m - 1];
    RingMoleculeEnd = MoleculeEnds[m];
    BondCount = Pocet_vazieb_v_molekule(m);
    const int32_t n = RingMoleculeEnd - RingMoleculeStart;
    // Also clears the pruning marks, so that a refused molecule leaves none behind.
    auto fail = [&](int16_t message) {
        overflow = 1;
        RingOverflow = 1;
        for (int32_t i = FirstAtom(m); i <= LastAtom(m); ++i) Atom(i).Mark = 0;
        LastErrorCode = message;
    };
    // The per-atom tables hold 100 atoms: a larger molecule is refused before
    // anything is written to them.
    if (n > kMaxRingAtoms) {
        RingCount = 0;
        fail(kMessageRingAtomLimit);
        return;
    }

    Oznacenie_atomov_v_cykloch(m);
    RingAtoms.Clear();
    RingBonds.Clear();
    ValidCycles.Clear();
    for (int32_t i = FirstAtom(m); i <= LastAtom(m); ++i)
        if (Atom(i).Mark == 0) RingAtoms.Include(RingRelative(i));
    for (int32_t r = 1; r <= n; ++r) AtomRingBonds[r].Clear();

    // Bond numbers are bytes: more than 255 ring-system bonds do not fit.
    int32_t ringBondTotal = 0;
    // Counts in a 32-bit variable because the bond number handed to the visitor is a byte and
    // could not show a total above 255.
    ForEachRingBond([&](int32_t, int, int32_t, uint8_t) { ++ringBondTotal; });
    if (ringBondTotal > kMaxRingBonds) {
        RingCount = 0;
        fail(kMessageTooManyRings);
        return;
    }
    // Entering each bond in the rows of both its atoms builds the atom-bond incidence matrix that
    // RingSearch reduces.
    ForEachRingBond([&](int32_t i, int, int32_t nb, uint8_t b) {
        RingBonds.Include(b);
        AtomRingBonds[RingRelative(i)].Include(b);
        AtomRingBonds[RingRelative(nb)].Include(b);
    });

    for (int c = 1; c <= 255; ++c) Cycles[c].Clear();
    RingSearch(electronSwitch, n);

    overflow = RingOverflow;
    if (RingOverflow != 0) {
        fail(kMessageTooManyRings);
        return;
    }
    ConvertRingsToAtoms();
}

// Replaces each ring's bond set by its atom set and counts the atoms. Two bonds of a ring meet in
// an atom, so the membership test keeps it from counting twice: bonds 1-2, 1-3 and 2-3 give size
// 3. Run it once per search, since Rings holds atom numbers afterwards.
void CBaseFunc::ConvertRingsToAtoms()
{
    for (int r = 1; r <= RingCount; ++r) {
        ByteSet atoms;
        RingSizes[r] = 0;
        const ByteSet bonds = Rings[r];
        ForEachRingBond([&](int32_t i, int, int32_t nb, uint8_t b) {
            if (!bonds.Contains(b)) return;
            for (const int32_t x : {i, nb}) {
                if (atoms.Contains(RingRelative(x))) continue;
                atoms.Include(RingRelative(x));
                ++RingSizes[r];
            }
        });
        Rings[r] = atoms;
    }
}

// Treats bond sets as vectors over the two-element field, with ^ as addition. AtomRingBonds is the
// work space: on return it holds reduced rows, no longer the bonds of each atom.
void CBaseFunc::RingSearch(uint8_t electronSwitch, int32_t n)
{
    // Every walk over bond numbers stops at the last ring-system bond; with
    // up to 255 of them that is the byte of the bond count the tables use.
    const uint8_t bondBound = static_cast<uint8_t>(BondCount > 255 ? 255 : BondCount);
    const uint8_t atomBound = static_cast<uint8_t>(n);
    for (int c = 1; c <= kMaxCycles; ++c) FundamentalCycles[c].Clear();
    ByteSet uneliminated = RingAtoms;
    ByteSet pivots = RingBonds; // bonds not yet used as pivots
    std::array<uint8_t, kMaxRingAtoms + 1> pivot{};

    // Spanning forest: elimination of the atom-bond incidence rows.
    for (uint8_t b = NextElement(RingBonds, 0, bondBound); b != 0; b = NextElement(RingBonds, b, bondBound)) {
        // Looks for a row without a pivot that still holds b. If there is none, b closes a cycle
        // with bonds already in the forest and stays in pivots.
        uint8_t u = NextElement(uneliminated, 0, atomBound);
        while (u != 0 && !AtomRingBonds[u].Contains(b)) u = NextElement(uneliminated, u, atomBound);
        if (u == 0) continue;
        pivot[u] = b;
        uneliminated.Exclude(u);
        pivots.Exclude(b);
        // Rows that already have a pivot are cleared of b too; this full reduction is what lets
        // cycles be read straight off the rows. Triangle with bonds 1 (atoms 1-2), 2 (1-3) and 3
        // (2-3): bonds 1 and 2 take rows 1 and 2, row 3 becomes empty, and rows 1 and 2 end as
        // {1,3} and {2,3}.
        for (uint8_t w = NextElement(RingAtoms, 0, atomBound); w != 0; w = NextElement(RingAtoms, w, atomBound))
            if (w != u && AtomRingBonds[w].Contains(b)) AtomRingBonds[w] = AtomRingBonds[w] ^ AtomRingBonds[u];
    }

    // One fundamental cycle for each bond outside the forest.
    RingCount = 0;
    // In the triangle bond 3 is left over. Rows 1 and 2 both hold it, so their pivots 1 and 2 join
    // it and the cycle is {1,2,3}.
    for (uint8_t b = NextElement(pivots, 0, bondBound); b != 0; b = NextElement(pivots, b, bondBound)) {
        ++RingCount;
        if (RingCount > kMaxCycles) {
            RingOverflow = 1;
            return;
        }
        ByteSet& cycle = FundamentalCycles[RingCount];
        cycle.Include(b);
        for (uint8_t u = NextElement(RingAtoms, 0, atomBound); u != 0; u = NextElement(RingAtoms, u, atomBound))
            if (AtomRingBonds[u].Contains(b) && pivot[u] != 0) cycle.Include(pivot[u]);
    }

    // Ring systems: fundamental cycles that share bonds, transitively.
    ByteSet open;
    for (int c = 1; c <= RingCount; ++c) open.Include(c);
    int k = 0;
    // Cycle c stays in open, but the search resumes after it. Rings that meet in a single atom
    // share no bond and form separate systems.
    for (uint8_t c = NextElement(open, 0, bondBound); c != 0; c = NextElement(open, c, bondBound)) {
        ++k;
        RingSystems[k].Clear();
        RingSystems[k].Include(c);
        ByteSet bonds = FundamentalCycles[c];
        bool changed = true;
        // Repeats because a cycle that joins late may link one already passed over. If cycle 2
        // touches only 3, and 3 touches 1, the first pass takes 3 and the second takes 2.
        while (changed) {
            changed = false;
            for (uint8_t j = NextElement(open, c, bondBound); j != 0; j = NextElement(open, j, bondBound)) {
                if ((bonds & FundamentalCycles[j]).Empty()) continue;
                RingSystems[k].Include(j);
                open.Exclude(j);
                bonds = bonds | FundamentalCycles[j];
                changed = true;
            }
        }
    }
    RingSystemCount = static_cast<uint8_t>(k);
    if (k == 0) return;

    int g = 0;
    for (int s = 1; s <= k; ++s) {
        for (int r = 1; r <= kMaxSystemRings; ++r) SystemRings[r].Clear();
        SystemRingCount = CountElements(RingSystems[s], bondBound);
        if (SystemRingCount > kMaxCycles) {
            RingOverflow = 1;
            return;
        }
        int t = 0;
        for (uint8_t c = NextElement(RingSystems[s], 0, bondBound); c != 0;
             c = NextElement(RingSystems[s], c, bondBound)) {
            if (++t > kMaxSystemRings) {
                RingOverflow = 1;
                return;
            }
            SystemRings[t] = FundamentalCycles[c];
        }

        // Of ring i, ring j and their symmetric difference the two smallest survive.
        bool changed = t >= 2;
        // Ends because each replacement lowers the total number of bonds. Cycles of 6 and 10 bonds
        // sharing 5 have a difference of 6 bonds, which replaces the 10: two fused six-membered
        // rings remain.
        while (changed) {
            changed = false;
            for (int i = 1; i <= t - 1; ++i) {
                int si = CountElements(SystemRings[i], bondBound);
                for (int j = i + 1; j <= t; ++j) {
                    const int sj = CountElements(SystemRings[j], bondBound);
                    ByteSet d = SystemRings[i] ^ SystemRings[j];
                    int v = CountElements(d, bondBound);
                    if (v < sj) {
                        changed = true;
                        // After the swap d is the displaced ring j and v its size, so the next
                        // test can still offer it the place of ring i.
                        std::swap(SystemRings[j], d);
                        v = sj;
                    }
                    if (v < si) {
                        changed = true;
                        SystemRings[i] = d;
                        si = v;
                    }
                }
            }
        }
        // Each fundamental cycle belongs to one system, so g ends at RingCount, the range
        // ConvertRingsToAtoms walks.
        for (int r = 1; r <= t; ++r) Rings[++g] = SystemRings[r];

        if (PerceiveAromaticity != 0) {
            GIBS(RingOverflow);
            const int passes = RingCount > 2 ? 2 : 1;
            for (int pass = 0; pass < passes; ++pass)
                for (uint8_t c = NextElement(ValidCycles, 0, 255); c != 0; c = NextElement(ValidCycles, c, 255))
                    Analyza_Cyklu(Cycles[c], electronSwitch);
        }
    }
}

} // namespace propengine
