// A molfile's connection table as a core molecule and back: elements, coordinates, charges,
// isotopes, radicals, bond orders and the wedges that carry the configurations. For the layout
// driver and the tests that take molecules through files; query columns are not carried.
#pragma once

#include <memory>
#include <string>

#include "formats/MolfileModel.h"

class kvMolecule;

// Atoms and bonds of the table in file order (atom k of the file is index k - 1). Wedge codes
// (1 up, 6 down, 4 either) become the bonds' graphical stereo from their first atom. A symbol
// the periodic table does not know, or a bond to a missing atom, raises std::runtime_error.
std::unique_ptr<kvMolecule> Molfile_ToMolecule(const MDLConnTab& table);

// The molecule as a V2000 molfile with the given name line, coordinates as they are.
MDLMolFile Molfile_FromMolecule(const kvMolecule& molecule, const std::string& name);
