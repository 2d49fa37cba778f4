// After a layout: a centre that the drawing leaves open (four plain bonds, no wedge or hash)
// but that new coordinates put on an upright cross reads as a Fischer projection with R or S.
// The helpers find such crosses and move their centres a little off the crossing, so that a
// layout the user sees keeps the chemistry it was given. The layout's own entry point leaves
// its coordinates alone; the callers that hand a layout to a user run these after it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class kvMolecule;

// Whether the atom's four plain bonds stand on the four arms of an upright cross, the way a
// drawing reads as a Fischer projection: each neighbour lies on one axis within a twentieth of
// its offset, one on each arm.
bool Layout_StandsAsCross(kvMolecule& molecule, int16_t atom);

// One flag an atom: whether it stands as a cross now. A caller notes them before a layout to
// keep the crosses the drawing had (a Fischer projection the user drew).
std::vector<bool> Layout_CrossedCentres(kvMolecule& molecule);

// Moves every atom that stands as a cross, unless kept, off the crossing along a diagonal by
// 0.08 of its bonds' mean length (the other diagonal when the first still reads as a cross).
// Answers how many atoms moved; the molecule's perception is discarded when any did.
int Layout_UncrossOpenCentres(kvMolecule& molecule, const std::function<bool(int16_t)>& kept);
