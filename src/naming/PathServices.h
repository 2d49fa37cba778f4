// Paths through the structure (shortest paths, ring paths around an atom, the
// bridges of a bicycle), connected parts of an atom set, and the lowest-locant
// choice among candidate numberings of a ring system or chain.
#pragma once

#include <cstdint>
#include <vector>

#include "naming/EngineState.h"

namespace tavlex {

// The path from one atom to another, bond codes weighting the steps. False
// with ErrorCode 226 when the path would hold more than 44 atoms; false with
// an empty path (and no error) when the target cannot be reached.
bool ShortestPath(int from, int to, AtomText& path);
// Bond codes between consecutive atoms of the path; unless open, the code of
// the bond from the last atom back to the first follows.
void PathBondCodes(bool open, const AtomText& path, AtomText& out);
// The two ways around a ring from atom, through its first two bonded atoms in
// the list; returns the code of the bond to the second one.
uint8_t RingPathsAroundAtom(int atom, const AtomText& atoms, AtomText& path1, AtomText& path2);
// The three branches between two bridgeheads, one through each of the head's
// first three bonded atoms in the list.
void BridgePaths(int head, int otherHead, const AtomText& atoms, AtomText& path3, AtomText& path2,
                 AtomText& path1);
// Splits the set (emptied) into its connected parts, appended to the list:
// every part (mode 0) or only the part holding atom (mode 1).
void SplitConnectedSets(AtomSet& set, AtomSetNode*& list, int mode, int atom);
// Classes of the structure's atoms (indexed by atom, entry 0 unused) that the
// constitution alone cannot tell apart: element and charge, refined by the
// classes and bond orders of the neighbours until no class splits further.
// The bonds of the atoms of cut are left out and the atoms of marked start in
// a class of their own (what two ends of a group carry, compared without the
// group, from the atoms bonded to it).
std::vector<uint64_t> ConstitutionalClasses(const AtomSet& cut = AtomSet{}, const AtomSet& marked = AtomSet{});

enum LocantSetKind { kAtomLocants = 0, kBondLocants = 1, kSubstituentLocants = 2, kChargeLocants = 4 };
// The locant set of every candidate numbering for one criterion; ok becomes
// false as soon as one set is empty.
void BuildLocantSets(const AtomSet& setA, const AtomSet& setB, const AtomSet& criterion, NumberingSlots& sets,
                     bool& ok, int kind, const NumberingSlots& candidates, const AtomSet& excluded);
// Compares the locant sets of two numberings: false when they differ (the
// lower one is copied to chosen), true when they are equal.
bool CompareNumberings(const AtomText& first, const AtomText& second, int kind, AtomText& chosen,
                       const AtomSet& excluded, const AtomSet& criterion, const AtomSet& setA,
                       const AtomSet& setB);
// Writes the candidates into the main and up to 16 alternative tables.
void FillNumberingTables(RingParent& parent, const NumberingSlots& candidates, uint8_t letter);
void SortDescending(int32_t* values, int count);
// senior: the atoms of the most senior replacement element present; hetero:
// every atom that is not carbon or hydrogen and can be named.
void HeteroAtomSets(const AtomText& atoms, AtomSet& senior, AtomSet& hetero);
// Narrows the numbering tables of a ring parent by lowest locants of the
// atoms, then of each heteroelement in seniority order.
void ChooseNumbering(RingParent& parent, AtomSet& scratch, const AtomSet& atoms);

} // namespace tavlex
