// The parent of the name: the senior ring system among ring candidates, the
// choice between ring, chain and the principal group itself, the principal
// chain, and the completion of the chosen parent (principal groups attached,
// chain-end groups split, the chain numbered).
#pragma once

#include <array>
#include <cstdint>

#include "naming/EngineState.h"

namespace tavlex {

constexpr int kRingCandidateSlots = 36;
using RingCandidates = std::array<RingParent*, kRingCandidateSlots>;

// Applies the ring seniority criteria until one candidate is left in the
// first slot; false when they still tie (the caller fails with 265).
// Candidates that remain fully identical ring systems with equal attachments
// (diphenyl ether, diphenylmethane) give the same name either way: the first
// is taken.
bool RankRingCandidates(RingCandidates& candidates, RingCandidates& scratch);

// Parent kinds.
enum ParentKindCode : uint8_t {
    kRingWithGroup = 0,
    kRingByGroups = 1,
    kChainWithGroup = 2,
    kChainByGroups = 3,
    kChainWithoutGroup = 4,
    kRingWithoutGroup = 5,
    kGroupAsParent = 18,
};

// Most chain candidates the chain table takes (its last slot stays empty).
constexpr int kChainTableTaken = 35;
// Most chain candidates generated in one selection: paths between chain ends
// grow with the square of the ends of a branched acyclic part; beyond this
// the rest are not generated and NoteFlags[1] is raised.
constexpr int kMaxChainPaths = 4096;

// Chooses the parent: ParentKind, PrincipalAtoms, ParentRing and the one
// chain left in ChainCandidateList; ErrorFlag with 265 or 270 on failure.
void SelectParent();

// Finishes the chosen parent before the name is assembled.
void CompleteParent();

// An acid beside an amide that perception took together as an amic acid:
// whether that was done in this call, and whether the two groups are kept
// apart (the call's second try when the amic acid, which only its retained
// name can tell, carried substituents that name cannot cite).
struct AmicAcidGrouping {
    bool formed = false;
    bool keptApart = false;
};
AmicAcidGrouping& AmicAcidGroups();

// Locant texts of the chain's positions for a numbering criterion, forward
// and reverse: mode 0 atoms in set, 1 bonds with a code in set, 2 flagged
// positions, 3 amine links. Returns 1 while the directions are equal.
int NumberChain(ChainCandidate& chain, int mode, const AtomSet& set);

// True when a nitrogen atom of the group, not an attachment, is singly
// bonded to the atom.
bool GroupNitrogenSinglyBonded(int atom, const GroupRecord& group);

} // namespace tavlex
