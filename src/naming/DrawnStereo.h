// The configurations a molfile draws, as the descriptor codes of the engine's
// atoms: the coordinates and wedges are read as a core molecule and its CIP
// labels become CentreDescriptor (1 S, 2 R) and DoubleBondDescriptor (10 Z,
// 18 E on both atoms of the bond).
#pragma once

#include <string_view>

namespace tavlex {

// Called after the engine's molfile reader has taken the text: sets the codes
// of the atoms it kept (InputAtomNumber ties them to the file's atoms).
// Tetrahedral centres without double bonds (where a wedge or hash starts, at
// a Fischer cross that draws a hydrogen, or anywhere in a 3-D drawing) and
// double bonds outside rings of fewer than eight atoms, whose ends have no
// second double bond, are coded; drawn pseudo-asymmetric centres are counted in DrawnPseudoCentres;
// a text the core cannot read, or labels it cannot decide, leave the codes 0.
void SetDrawnStereoCodes(std::string_view molfile);

} // namespace tavlex
