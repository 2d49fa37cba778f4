// The four kind properties of an interchange bond (order, display of the main line, display of
// the second line, second-line position) from a document bond's order and display codes; the
// inverse of BondTypeFromInterchange.
#pragma once

#include <cstdint>

struct SVXBondKind {
    int32_t order = 1;          // 1, 2, 4, 8, 128 (1.5), 256 (2.5), ..., 4096 (dative), 0xFFFF (any)
    int32_t display = 0;
    int32_t doublePosition = 0;
    bool display2 = false;      // the second line dashed
};

// delocalised: the bond lies in a delocalised ring of its drawing.
SVXBondKind BondTypeToInterchange(int32_t order, int32_t display, bool delocalised);
