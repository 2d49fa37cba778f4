// Naming of ring parents that need no dictionary entry: the hydrogen-position
// analysis of partly saturated rings, carbocyclic monocycles, bridged
// (von Baeyer) bicycles and tricycles, and spiro systems of monocycles. Each
// entry numbers the ring by its cascade of lowest-locant criteria, stores the
// numbering tables and writes the name text with its marker bytes.
#pragma once

#include <array>
#include <cstdint>

#include "naming/EngineState.h"

namespace tavlex {

// The substituent prefixes of a name, 1-based, ending at the first empty entry.
using PrefixList = std::array<GroupRecord*, kMaxChain + 1>;

// Hydrogen-position analysis.

// The atoms of set bonded to more than two atoms of set.
void BranchAtoms(AtomSet& result, const AtomSet& set);
// True when the atom has a bond of code 2 to another atom of set (marked
// double bonds, code 8, do not count).
bool HasDoubleBondInto(int atom, const AtomSet& set);
// Subtracts from v the bond order from atom to each atom of set.
void SubtractBondsInto(int& v, int atom, const AtomSet& set);
// The ring atoms that are saturated positions. False with 264 when a ring atom
// has double bonds to two other atoms of the ring.
bool SaturatedPositions(const RingParent& parent, const AtomSet& s1, const AtomSet& s2, AtomSet& result,
                        const AtomSet& excluded, int link, const AtomSet& s3, const AtomSet& s4);
// The ring atoms that can carry added or indicated hydrogen.
void AddedHydrogenPositions(const RingParent& parent, int bondRef, int attachAtom, AtomSet& extra,
                            AtomSet& result, const AtomSet& r, const AtomSet& s3, const AtomSet& sa,
                            const AtomSet& sb, const AtomSet& ringSet, bool perAtomMode, bool skipAttachments,
                            int anchor);
// Greedy count of the double bonds that fit into set (which shrinks): mode 0
// stops as soon as best is reached, mode 1 raises best to the largest count.
void MancudeCount(const AtomText& atoms, AtomSet& set, int mode, int& count, int& best);
// The largest greedy double-bond count over the ring atoms of s outside the
// fusion atoms and outside d.
void MancudeCountOutside(const RingParent& parent, const AtomSet& d, const AtomSet& s, int& count);

// The substituent prefixes of a parent ring: the ring atoms that carry them
// (also written to HeteroLocants, one entry per prefix) and their atoms. With
// adjustValences and GroupFlag set, the valence codes 4 to 6 of the carrying
// atoms are reset as the principal group's suffix needs.
struct PrefixSets {
    AtomSet substituted;
    AtomSet atoms;
    int count = 0;
};
PrefixSets CollectPrefixes(bool parent, const PrefixList& prefixes, bool adjustValences);

// Ring names. The arguments are shared: firstPart 1 for the parent hydride,
// bondToParent the order of a substituent's free valence, attachmentAtom the
// ring atom that carries it, partnerAtom the atom outside it is bonded to,
// prefixes the substituents of a parent ring, forcedStart/startAtom a start
// that must get locant 1, standalone 0 for a member of a ring assembly.

void NameCarbocycle(RingParent& ring, uint8_t& firstPart, uint8_t& bondToParent, uint8_t& attachmentAtom,
                    uint8_t& partnerAtom, const PrefixList& prefixes, uint8_t forcedStart, uint8_t& startAtom,
                    uint8_t standalone);
void NameVonBaeyerSystem(RingParent& ring, uint8_t& firstPart, uint8_t& bondToParent, uint8_t& attachmentAtom,
                         uint8_t& partnerAtom, const PrefixList& prefixes, uint8_t forced, uint8_t& startAtom,
                         uint8_t standalone);
void NameSpiroSystem(RingParent& ring, uint8_t& firstPart, uint8_t& bondToParent, uint8_t& attachmentAtom,
                     uint8_t& partnerAtom, const PrefixList& prefixes, uint8_t standalone);

// The error of a partly hydrogenated ring whose hydro prefixes and indicated
// hydrogen cannot be placed (267 is the two-component error of the host's table).
constexpr int32_t kHydroPositionsError = 268;
// A structure the engine cannot name (no parent it can assign).
constexpr int32_t kNotAssignable = 274;

// Heteromonocycles: Hantzsch-Widman names (class 9) with retained names and
// the older second name, or replacement names on a "cyclo" stem (class 10);
// hydro prefixes and indicated hydrogen for a standalone class 9 ring.
// fusedMode 1 for the half of a two-ring fused result; componentDoubleBonds
// the assembly's double bonds (0 from a node call).
void NameHeteroMonocycle(RingParent& ring, uint8_t& firstPart, uint8_t& bondToParent, uint8_t& attachmentAtom,
                         uint8_t& partnerAtom, const PrefixList& prefixes, uint8_t fusedMode,
                         uint8_t& startAtom, uint8_t standalone, const AtomSet& usedSetB,
                         const AtomSet& usedSetA, uint8_t componentDoubleBonds, AtomSet& saturatedSet,
                         AtomSet& excludedSet, AtomSet& addedHydrogenSet);
// Replaces a Hantzsch-Widman name by its retained name; true when it changed.
// hydroForm is set for names whose hydro forms take "tetrahydro" and the
// like, retained for names that are retained in the strict sense.
bool ApplyRetainedHeteroName(NamePart& name, uint8_t& hydroForm, uint8_t& retained);

// Names a classified ring parent as a whole name, the ring alone, by its class; a system named
// when it was filed beside others keeps its name; 274 for a class without a standalone name.
void NameParentRing(RingParent& ring);

// The free valence of a ring assembly named as a substituent: the ring atom
// that carries it, the atom outside it is bonded to, the bond order (1 yl,
// 2 ylidene, 3 ylidyne).
struct AssemblyPrefix {
    int attachment = 0;
    int partner = 0;
    int order = 1;
};

// Names a ring assembly record of identical ring systems joined by single
// bonds (two members also by a double bond) as a parent or, with prefix, as
// a substituent: benzene, cycloalkane, heteromonocycle, bicyclo and tricyclo
// members (biphenyl, bicyclohexylidene, 2,2'-bipyridinyl, biadamantyl,
// biphenyl-4-yl; carbocycle, bicyclo and spiro members with their double
// bonds: bicyclohexyl-1-ene): its name texts and its numberings, member
// after member; false when the assembly is not of that kind. The atoms of
// principal (when given) carry the principal groups, which take the lowest
// locants before the double bonds and the other outer bonds; a prefix's
// attachment takes them before all.
bool NameRingAssembly(RingParent& assembly, const AtomSet* principal = nullptr,
                      const AssemblyPrefix* prefix = nullptr);

// Removes every "!", "#", "%" and "&" of a name text.
void StripNameMarkers(NamePart& text);

} // namespace tavlex
