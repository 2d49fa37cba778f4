// Atom cycles along the outside of ring systems: the perimeter of a fused
// system in walking order, and turning a cycle to start at a chosen atom in
// a chosen direction. A cycle is read cyclically: after the last atom comes
// the first.
#pragma once

#include <cstdint>
#include <vector>

class kvMolecule;
class kvSet;

using AtomCycle = std::vector<int16_t>;
using CycleList = std::vector<AtomCycle>;

// The perimeter of the molecule's ring systems: the bonds that lie in an odd
// number of rings, walked from the lowest atom by the first neighbour in
// table order; a further ring system continues the cycle from its lowest
// atom. The molecule is perceived (errors thrown).
void RingPerimeter(AtomCycle& cycle, kvMolecule& molecule);
// The same walk over given perimeter atoms and bonds of a perceived molecule.
void WalkPerimeter(AtomCycle& cycle, kvMolecule& molecule, kvSet atoms, const kvSet& bonds);
// The bonds of the molecule's fundamental rings that lie in an odd number of
// them (for fused systems, the perimeter).
kvSet PerimeterBonds(kvMolecule& molecule);

// The position of the atom in the cycle, -1 when absent.
int CycleIndexOf(const AtomCycle& cycle, int16_t atom);
// Rotates the cycle so that the atom comes first (an atom not in the cycle
// leaves it unchanged); always true.
bool RotateCycle(AtomCycle& cycle, int16_t atom);
// False when either atom is absent; otherwise reverses the cycle when that
// makes the second atom the shorter way forward from the first, then rotates
// it to start at the first atom; true.
bool OrientCycle(AtomCycle& cycle, int16_t first, int16_t second);
// Sorts a list of cycles by their index sequences.
void SortCycles(CycleList& list);
// Keeps the first cycle and every later one that differs from the one before.
void RemoveRepeatedCycles(CycleList& list);
