// Molecule utilities shared across the library: the record of a superatom
// expansion run, selections, ring counting, and small predicates and set
// builders over atoms and bonds.
#pragma once

#include "core/kvSet.h"

#include <cstdint>

class kvAtom;
class kvBond;
class kvMolecule;

// One superatom expanded by kvMolecule::ExpandAllSuperatoms.
struct kvExpansionRecord {
    int16_t m_atom = -1; // the superatom's number at the start of the run; -1 when it was not an atom then
    kvSet m_newAtoms;    // atoms its expansion created, numbered as at the end of the run
    kvSet m_newBonds;    // bonds its expansion created, likewise
};

// With a set: the atoms of the set and the bonds among them; without: every
// atom and every bond.
void kvSelectionAtomsAndBonds(const kvMolecule& molecule, const kvSet* atomSet, kvSet& atoms, kvSet& bonds);
// Some atom carries a reaction mapping number.
bool kvHasMappedAtoms(const kvMolecule& molecule);
// Fundamental rings when the molecule is perceived, otherwise the circuit
// rank (bonds - atoms + pieces).
int kvRingCount(kvMolecule& molecule);
// Query atoms and atoms of a query or generic type.
bool kvIsQueryLikeAtom(const kvAtom& atom);
// Query bonds and bonds of order 7 or 0.
bool kvIsQueryLikeBond(const kvBond& bond);
kvSet kvQueryLikeAtoms(const kvMolecule& molecule);
kvSet kvQueryLikeBonds(const kvMolecule& molecule);
// A plain hydrogen (no mass, charge or radical) with one neighbour that is
// not itself a hydrogen, deuterium or tritium.
bool kvIsRemovableHydrogen(kvMolecule& molecule, int16_t i);
