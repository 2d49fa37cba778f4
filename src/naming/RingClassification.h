// Which nomenclature names each ring system (its class code), the ring parent
// record that the class needs before naming, and the grouping of identical,
// directly bonded ring systems into ring assemblies.
#pragma once

#include <cstdint>

#include "naming/EngineState.h"

namespace tavlex {

// Class codes of ring parents.
enum RingClass : uint8_t {
    kCarbocycle = 0,
    kBridgedBicycle = 1,
    kBridgedHeteroBicycle = 2,
    kBridgedTricycle = 3,
    kBridgedHeteroTricycle = 4,
    kSpiro = 5,
    kHeteroSpiro = 6,
    kDispiro = 7,
    kHeteroDispiro = 8,
    kSmallHeteroMonocycle = 9,
    kLargeHeteroMonocycle = 10,
    kDictionaryFused = 11,
    kFusedBicycle = 12,
    kFusedHeteroBicycle = 13,
};

// Letter codes of stored locants.
constexpr uint8_t kBlankLetter = 32;
constexpr uint8_t kFusedBlankLetter = 14;
constexpr uint8_t kFusionLetter = 97;

// Classifies the ring system and appends its record: to FusedParentList for a
// bridged or spiro system beside other ring systems (to be named at once),
// to RingParentList otherwise. 0 with ErrorCode 240 or 250 (ErrorFlag left
// to the caller) when the system is beyond these classes.
uint8_t ClassifyRingSystem(const RingSystemDescriptor& descriptor, const SetPair& systemSets,
                           int systemNumber, const std::array<SetPair*, kMaxRings + 1>& rings);
// Files the named pending record of FusedParentList in RingParentList.
void CommitPendingRingParent();

// Number of ring-system atoms next to the atom, and the atoms with at least
// threshold neighbours inside the system (refined for spiro atoms at 4).
void FindJunctionAtoms(const SetPair& systemSets, const std::array<SetPair*, kMaxRings + 1>& rings,
                       int& count, AtomSet& junctions, int threshold);

// The hydrocarbon name of two ortho-fused rings with j and k private atoms.
NamePart FusedBicycleName(int j, int k);

// Identity of two ring systems for an assembly (earlier, later).
bool SameRingSystem(const RingParent& earlier, const RingParent& later);
// Members of an assembly hydrogenated unlike (a cyclohexene beside a
// cyclohexane, a pyridine beside a piperidine): whether such members were
// joined as an assembly in this call, and whether they are kept apart, each
// the substituent of the other (the call's second try when the assembly's
// name was refused).
struct UnlikeAssemblyMembers {
    bool joined = false;
    bool keptApart = false;
};
UnlikeAssemblyMembers& UnlikeMembers();
// Largest sum of bond codes from one atom of the list to the others.
int MaxInternalBondSum(const RingParent& record);
// Groups identical, directly bonded ring systems into assemblies; 0 with
// ErrorCode 225, 260 or 261 (linear assemblies of at most 8 systems and 44
// atoms only).
uint8_t FindRingAssemblies();
// One assembly record per assembly in RingParentList; the members in
// AuxParentList get their positions and attachment atoms.
void BuildAssemblyParents();

} // namespace tavlex
