/*
 * Forwards position reads and writes to the molecule; the 3D write goes through the atom object
 * itself, so its index must name an existing atom.
 */
#include "core/kvCoordinateSource.h"

#include "core/kvMolecule.h"

kvPoint2 kvCoordinateSource_Mol::AtomPoint(int16_t atom) const {
    return m_molecule->AtomPos(atom);
}

kvPoint3 kvCoordinateSource_Mol::AtomPosition3(int16_t atom) const {
    return m_molecule->AtomPosition3D(atom);
}

void kvCoordinateSource_Mol::SetAtomPoint(int16_t atom, const kvPoint2& p) {
    m_molecule->SetAtomPos(atom, p);
}

void kvCoordinateSource_Mol::SetAtomPosition3(int16_t atom, const kvPoint3& p) {
    m_molecule->GetAtom(atom)->SetPosition3D(p);
}
