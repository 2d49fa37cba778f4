/*
 * Turns a bond's order and display codes into the four interchange properties. The order picks a
 * helper or a fixed value, and any other order starts from the defaults of SVXBondKind. The
 * delocalised mapping runs last, on the interchange order just found, and leaves the display
 * fields as they are.
 */
#include "docio/portable/BondTypeToInterchange.h"

#include "docio/portable/BondTypeFromInterchange.h"

namespace {

SVXBondKind SingleKind(int32_t display) {
    SVXBondKind k;
    // Codes 12 and 13 both become 4096, which BondTypeFromInterchange reads back as 12.
    if (display >= 2 && display <= 11) k.display = display - 1;
    else if (display == 12 || display == 13) k.order = 4096;
    else if (display == 14) k.order = 0xFFFF;
    else if (display == 15) k.order = 3;
    else if (display == 16) k.order = 130;
    else if (display == 17) k.order = 129;
    return k;
}

SVXBondKind DoubleKind(int32_t display) {
    SVXBondKind k;
    k.order = 2;
    const int32_t placed = DoubleBondBits::Left | DoubleBondBits::Centred;
    if (!(display & placed)) k.doublePosition = 1;
    else if (display & DoubleBondBits::Left) k.doublePosition = 2;
    // Left with UserPlaced, 0x09, gives 2 + 256 = 258, the 0x102 that BondTypeFromInterchange
    // takes apart.
    if (display & DoubleBondBits::UserPlaced) k.doublePosition += 256;
    if (display & (DoubleBondBits::SecondDashed | DoubleBondBits::Dashed)) {
        // A dash in either line turns order 2 into 1.5 and takes precedence over Bold and Wavy.
        k.order = 128;
        if (display & DoubleBondBits::Dashed) k.display = 1;
    } else if (display & DoubleBondBits::Bold) {
        k.display = 5;
    } else if (display & DoubleBondBits::Wavy) {
        k.display = 8;
    }
    k.display2 = (display & DoubleBondBits::SecondDashed) != 0;
    return k;
}

// Takes interchange orders, not document ones: a triple bond arrives as 4 and leaves as 512, while
// 1, 3 and 4096 fall to 128.
int32_t Delocalised(int32_t order) {
    switch (order) {
    case 2: return 256;
    case 4: return 512;
    case 8: return 1024;
    case 16: return 2048;
    case 64: case 128: case 256: case 512: case 1024: case 2048: return order;
    default: return 128;
    }
}

} // namespace

SVXBondKind BondTypeToInterchange(int32_t order, int32_t display, bool delocalised) {
    SVXBondKind k;
    if (order == 1) k = SingleKind(display);
    else if (order == 2) k = DoubleKind(display);
    else if (order == 3) k.order = 4;
    else if (order == 4) k.order = 8;
    if (delocalised) k.order = Delocalised(k.order);
    return k;
}
