// Aromaticity perception of one ring system: every elementary cycle built from
// its smallest rings by symmetric differences, and the pi-electron count of
// each; an aromatic cycle has its bonds recoded 4, or 5 at a lone-pair donor or
// charged ring carbon.
#include "propengine/LibraryState.h"
#include "propengine/Molecule.h"
#include "propengine/RingBondWalk.h"
#include "propengine/TextUtilities.h"

#include <vector>

namespace propengine {

namespace {
// Slots count from 1. Filling slot 254 moves the counter to 255 and already reports the table as
// full, so at most 253 cycles pass without overflow.
constexpr int kCycleSlots = 255;

// Accepts 4n + 2 electrons from 6 to 42: 6, 10 and 14 pass, 8 does not, and 2 lies below the
// range.
bool IsHueckelCount(int electrons) { return electrons >= 6 && electrons <= 42 && (electrons - 2) % 4 == 0; }

bool IsChargedRingCarbon(const AtomRecord& atom, int32_t charge)
{
    return atom.Symbol == "C" && atom.Charge == charge && (atom.HydrogenCount == 1 || atom.NeighbourCount == 3);
}

void SetBondCode(AtomRecord& from, int32_t to, uint8_t code)
{
    // A bond's code is stored with both of its atoms, so whoever recodes one end calls this for
    // the other.
    for (int k = 1; k <= from.NeighbourCount; ++k)
        if (from.Neighbours[k] == to) from.BondTypes[k] = code;
}
} // namespace

// Adds the rings one by one and combines each with all cycles stored before it. For two fused
// six-membered rings, the first takes slot 1, the ten-bond outline slot 2 and the second ring slot
// 3, all valid.
void CBaseFunc::GIBS(uint8_t& overflow)
{
    const int t = SystemRingCount;
    ValidCycles.Clear();
    int j = 1;
    // Stores a cycle in the next slot; false when the table is full.
    auto store = [&](const ByteSet& cycle, bool valid) {
        Cycles[j] = cycle;
        if (valid) ValidCycles.Include(j);
        ++j;
        if (j < kCycleSlots) return true;
        LastErrorCode = kMessageTooManyRings;
        overflow = 1;
        return false;
    };
    for (int i = 1; i <= t; ++i) {
        const ByteSet& ring = SystemRings[i];
        if (i > 1 && j > 1) {
            // Fixed before the loop, so that cycles made with this ring are not combined with it
            // again.
            const int before = j - 1;
            for (int k = 1; k <= before; ++k) {
                const ByteSet shared = ring & Cycles[k];
                const ByteSet w = Cycles[k] ^ ring;
                // Without a shared bond the difference is just two separate cycles side by side.
                bool rejected = shared.Empty();
                if (!rejected) {
                    for (int c = before + 1; c <= j && c < kCycleSlots; ++c) {
                        if (!ValidCycles.Contains(c)) continue;
                        // A combination that contains a valid cycle of this round is not
                        // elementary and is turned down. In the opposite case, below, the larger
                        // one stored earlier loses its validity.
                        if (Cycles[c].SubsetOf(w)) {
                            rejected = true;
                            break;
                        }
                        if (w.SubsetOf(Cycles[c])) ValidCycles.Exclude(c);
                    }
                }
                if (!rejected) {
                    if (!store(w, true)) return;
                } else if (i < t) {
                    if (!store(w, false)) return;
                }
            }
        }
        if (!store(ring, true)) return;
    }
}

// Works in two stages: atoms on double or aromatic bonds give one electron each, then the others
// must qualify as donors. Bond codes change only once the whole cycle has passed. A non-zero
// electronSwitch skips the electron count rule but not the donor rule.
void CBaseFunc::Analyza_Cyklu(const ByteSet& cycle, uint8_t electronSwitch)
{
    int electrons = 0;
    ByteSet cycleAtoms;
    ByteSet covered;
    // Covered atoms: atoms of a double or aromatic bond of the cycle.
    ForEachRingBond([&](int32_t i, int slot, int32_t nb, uint8_t b) {
        if (!cycle.Contains(b)) return;
        cycleAtoms.Include(RingRelative(i));
        cycleAtoms.Include(RingRelative(nb));
        const uint8_t code = Atom(i).BondTypes[slot];
        if (code != 2 && code != 4) return;
        for (const int32_t x : {i, nb}) {
            // Each atom counts once, though two bonds of the cycle meet in it. A carbon with
            // charge +1 is left for the second stage, where it adds nothing.
            if (covered.Contains(RingRelative(x)) || IsChargedRingCarbon(Atom(x), +1)) continue;
            covered.Include(RingRelative(x));
            ++electrons;
        }
    });
    ByteSet rest = cycleAtoms - covered;
    if (rest.Empty()) {
        // Benzene has six covered atoms and passes with 6; cyclooctatetraene has 8 and keeps its
        // bond codes.
        if (electronSwitch == 0 && !IsHueckelCount(electrons)) return;
        ForEachRingBond([&](int32_t i, int slot, int32_t nb, uint8_t b) {
            if (!cycle.Contains(b)) return;
            Atom(i).BondTypes[slot] = 4;
            SetBondCode(Atom(nb), i, 4);
        });
        return;
    }

    // The atoms left must each give a lone pair or be a charged ring carbon.
    std::vector<int32_t> donors;
    for (int32_t i = RingMoleculeStart + 1; i <= RingMoleculeEnd; ++i) {
        if (!rest.Contains(RingRelative(i))) continue;
        const AtomRecord& atom = Atom(i);
        // The value -1 marks an atom that cannot take part, while 0 is a real contribution, that
        // of a positively charged carbon. Pyrrole gets 4 + 2 = 6 electrons and the tropylium ion 6
        // + 0 = 6.
        int gained = -1;
        if (atom.AtomicNumber == 7 && atom.Charge == 0 && atom.NeighbourCount <= 3) gained = 2;
        else if ((atom.AtomicNumber == 8 || atom.AtomicNumber == 16) && atom.Charge == 0 && atom.NeighbourCount == 2)
            gained = 2;
        else if (IsChargedRingCarbon(atom, -1)) gained = 2;
        else if (IsChargedRingCarbon(atom, +1)) gained = 0;
        if (gained < 0) continue;
        electrons += gained;
        rest.Exclude(RingRelative(i));
        donors.push_back(i);
    }
    // One atom left over breaks the conjugation and ends the attempt.
    if (!rest.Empty()) return;
    if (electronSwitch == 0 && !IsHueckelCount(electrons)) return;

    for (const int32_t x : donors) {
        AtomRecord& donor = Atom(x);
        for (int k = 1; k <= donor.NeighbourCount; ++k) {
            const int32_t y = donor.Neighbours[k];
            // Bonds from a donor to substituents outside the cycle keep their codes.
            if (!cycleAtoms.Contains(RingRelative(y))) continue;
            donor.BondTypes[k] = 5;
            SetBondCode(Atom(y), x, 5);
        }
    }
    ForEachRingBond([&](int32_t i, int slot, int32_t nb, uint8_t b) {
        // The donors' bonds were given code 5 just before and must not be overwritten by 4; this
        // also preserves a 5 set by an earlier cycle.
        if (!cycle.Contains(b) || Atom(i).BondTypes[slot] == 5) return;
        Atom(i).BondTypes[slot] = 4;
        SetBondCode(Atom(nb), i, 4);
    });
}

} // namespace propengine
