// The Kekule form of a molfile connection table's aromatic bonds (type 4):
// single and double bonds that give every aromatic atom the bonds its
// element and charge need, a nitrogen of two ring bonds taking a hydrogen
// (pyrrole, indole) where the system needs it to have none of its double
// bonds.
#pragma once

#include <cstdint>
#include <vector>

class MDLConnTab;

// Per bond (by number - 1): 1 or 2 for an aromatic bond of the Kekule form,
// 0 for every other bond. Empty when the table has no aromatic bond, or when
// its aromatic bonds have no Kekule form (a query, a fragment of a ring):
// they are then kept as aromatic bonds.
std::vector<int32_t> MDL_KekuleBondTypes(const MDLConnTab& table);
