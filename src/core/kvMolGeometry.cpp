/*
 * Measures lengths and directions from atom positions; the length functions take the root of their
 * squared versions, which order lengths the same way without it. Atom and bond indexes are used
 * unchecked, so each must name an occupied slot.
 */
#include "core/kvMolGeometry.h"

#include "core/kvMolecule.h"
#include "core/kvAngle.h"

#include <cmath>

double kvSquaredDistance(const kvAtom& a, const kvAtom& b, bool use3D) {
    const kvPoint3 d = kvPoint3::Between(a, b);
    return d.x * d.x + d.y * d.y + (use3D ? d.z * d.z : 0.0);
}

double kvDistance(const kvAtom& a, const kvAtom& b, bool use3D) {
    return std::sqrt(kvSquaredDistance(a, b, use3D));
}

double kvSquaredBondLength(const kvMolecule& molecule, int16_t bond, bool use3D) {
    const kvBond* b = molecule.GetBond(bond);
    return kvSquaredDistance(*molecule.GetAtom(b->GetAtom1()), *molecule.GetAtom(b->GetAtom2()), use3D);
}

double kvBondLength(const kvMolecule& molecule, int16_t bond, bool use3D) {
    return std::sqrt(kvSquaredBondLength(molecule, bond, use3D));
}

double kvBondDirection(const kvMolecule& molecule, int16_t a, int16_t b) {
    return (molecule.AtomPos(b) - molecule.AtomPos(a)).Direction();
}

// The outgoing direction goes first and the incoming one second; walking straight on passes two
// equal directions.
double kvTurnAngle(const kvMolecule& molecule, int16_t a, int16_t b, int16_t c) {
    return kvAngle::Difference(kvBondDirection(molecule, b, c), kvBondDirection(molecule, a, b));
}
