// The estimation drivers: each clears its group in the results record, checks
// that it serves the requested method, prepares the molecule (explicit
// hydrogens, completed double bonds, fragment marks), refuses atoms in a
// valence state the methods do not know and runs its group's methods.
#pragma once

#include "propengine/Molecule.h"

#include <cstdint>
#include <string>

namespace propengine {

// A structure with this many atoms or more, hydrogens included, is not estimated.
constexpr int32_t kDriverAtomLimit = 100;

// The sorted neighbour codes of an atom: per neighbour the perceived bond
// order digit and the atomic number in two columns; at most 18 characters.
std::string BuildNeighbourCodes(const CBaseFunc& molecule, int32_t a);
// True when the atom's neighbour pattern is accepted for its type.
bool CheckAtomValence(const CBaseFunc& molecule, int32_t a);
// True when every atom of component m passes; the valence mark of each
// rejected atom stays set, the others are cleared.
bool CheckComponentValences(CBaseFunc& molecule, uint8_t m);

// The preparation shared by the drivers: hydrogens, the atom limit, double-bond
// completion, fragment marks and the valence check. False when the group is
// not to be estimated.
bool PrepareForEstimation(CDrawAction& molecule, uint8_t m);

// Henry's law constant (selectors 1 to 6, 16, 17, 18): 8 not served, 7 not
// estimable, 0 done, 1 done with a message.
uint8_t EstimateHenryConstant(uint8_t m, CDrawAction& molecule, uint8_t method, std::string& report);
// The Joback set (any selector): 0 done, 7 not estimable (preparation, too
// many atoms or rings), 2 a missing fragment, 1 any other failure.
uint8_t EstimateJobackProperties(uint8_t m, CDrawAction& molecule, uint8_t method, std::string& report);

} // namespace propengine
