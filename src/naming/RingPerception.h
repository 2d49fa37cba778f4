// The rings of the working structure: the smallest set of rings, one per
// ring-closure bond, their ring systems and the composition key by which the
// naming dictionary files each ring system.
#pragma once

#include <cstdint>
#include <vector>

#include "naming/EngineState.h"

namespace tavlex {

struct FoundRing {
    AtomSet atoms;
    uint8_t size = 0;
};

// Most candidate rings one search may create.
constexpr int kMaxRingCandidates = 1200;

// The smallest rings, one per ring-closure bond in closure order, with the
// union of their atoms in ringAtomsOut. Empty with ErrorFlag clear when the
// structure has fewer than three atoms or no ring; empty with ErrorFlag set
// when the search fails (too many candidates, a closure without a ring of its
// own, more rings than the tables hold, an atom of more than seven neighbours).
std::vector<FoundRing> FindSmallestRings(int atomCount, AtomSet& ringAtomsOut);

// Merges, in place, every two sets that share an atom; count drops with each
// merge and the freed slots are cleared.
void MergeRingSystems(std::array<SetPair*, kMaxRings + 1>& sets, uint8_t& count);

// Bytes 1..17 of the key: atoms, carbons and the fifteen element counts.
void CountRingSystemComposition(const AtomSet& set, RingSystemKey& key);

// Rings, ring systems and their descriptors into the engine state; false with
// ErrorCode 216, 224 or 263 on failure.
bool PerceiveRingSystems();

} // namespace tavlex
