// Stereo neighbour ordering for files: the geometry code and bond order of a wedged stereo
// centre, and the circular ordering of the bonds around a double bond.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/portable/Geometry.h"

// One neighbour of a stereo centre, in the order of the centre's bonds.
struct StereoNeighbour {
    DPoint position;
    int32_t order = 1;
    int32_t display = 1; // as seen from the centre
};

constexpr int32_t kStereoTetrahedral = 7;

// The geometry code (0 or 7) and the neighbour indices (-1 for an implicit neighbour), the
// stereo neighbour first, the others turning clockwise on screen when it points to the viewer.
int32_t Stereo_OrderNeighbours(const DPoint& centre, int32_t nodeType,
                               const std::vector<StereoNeighbour>* neighbours, std::vector<int32_t>& out);

// The interchange writer's tables as the ordering reads them.
struct StereoTableAtom {
    std::vector<int32_t> bonds; // low 16 bits: bond index
    DPoint position;
};
struct StereoTableBond {
    int16_t atom1 = -1;
    int16_t atom2 = -1;
    int8_t order = 1;
    int8_t display = 1;
};
int32_t StereoTable_OrderNeighbours(int32_t atom, const std::vector<StereoTableAtom>& atoms,
                                    const std::vector<StereoTableBond>& bonds, std::vector<int16_t>& out);

// The code of the same bond drawn from its other end (mode 1), or with the lowest bit flipped
// for codes whose AND with 0x0A is 8 (mode 2); other modes keep the code.
int32_t BondType_Reverse(int32_t code, int32_t mode);
// The counterpart of a bond type when the bond is switched to order 1: plain and bold types turn
// into their hashed or wedged forms and back (2 and 10, 3 and 6, 4 and 7, 5 and 8; 11 gives 2);
// other codes stay.
int32_t BondType_Toggle(int32_t code);
