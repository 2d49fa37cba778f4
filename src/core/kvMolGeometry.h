// Distances, bond lengths, bond directions and turn angles on the atoms of a
// molecule. The molecule's own transforms (translate, rotate, flip) are
// operations of kvMolecule.
#pragma once

#include <cstdint>

class kvAtom;
class kvMolecule;

// z takes part only with use3D.
double kvDistance(const kvAtom& a, const kvAtom& b, bool use3D);
double kvSquaredDistance(const kvAtom& a, const kvAtom& b, bool use3D);
double kvBondLength(const kvMolecule& molecule, int16_t bond, bool use3D);
double kvSquaredBondLength(const kvMolecule& molecule, int16_t bond, bool use3D);
// Direction from atom a to atom b, in [0, kvTwoPi).
double kvBondDirection(const kvMolecule& molecule, int16_t a, int16_t b);
// The turn made at b walking a -> b -> c, in [0, kvTwoPi).
double kvTurnAngle(const kvMolecule& molecule, int16_t a, int16_t b, int16_t c);
inline int32_t kvAbs(int32_t v) {
    return v < 0 ? -v : v;
}
