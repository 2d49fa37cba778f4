// Bond kinds of the interchange format mapped to the document's order and display codes.
#include "docio/portable/BondTypeFromInterchange.h"

namespace {

// Interchange values of the bond order and display tables.
enum : int32_t { kDisplaySolid = 0, kDisplayDash = 1, kDisplayBold = 5, kDisplayWavy = 8 };

SVBondCodes Single(int32_t display) {
    SVBondCodes codes;
    // Display 0 and values outside the range keep the default code 1; a wavy line, 8, becomes 9.
    if (display >= 1 && display <= 10) codes.display = static_cast<uint8_t>(display + 1);
    return codes;
}

SVBondCodes Double(int32_t display, int32_t display2, int32_t position) {
    SVBondCodes codes{2, 0};
    // The flag is taken off before the position is compared: 0x102 gives UserPlaced and Left,
    // 0x09. Position 1 sets neither Left nor Centred.
    if (position & 0x100) {
        codes.display |= DoubleBondBits::UserPlaced;
        position &= ~0x100;
    }
    if (position == 2) codes.display |= DoubleBondBits::Left;
    if (position == 0) codes.display |= DoubleBondBits::Centred;
    switch (display) {
    case kDisplaySolid:
        // The second line counts only beside a solid main line; with both dashed the code is
        // Dashed alone.
        if (display2 == kDisplayDash) codes.display |= DoubleBondBits::SecondDashed;
        break;
    case kDisplayDash:
        codes.display |= DoubleBondBits::Dashed;
        break;
    case kDisplayBold:
        codes.display |= DoubleBondBits::Bold;
        break;
    case kDisplayWavy:
        codes.display |= DoubleBondBits::Wavy;
        break;
    default:
        break;
    }
    return codes;
}

SVBondCodes Display(uint8_t code) {
    return SVBondCodes{1, code};
}

} // namespace

SVBondCodes BondTypeFromInterchange(int16_t order, int32_t display, int32_t display2, int32_t position) {
    switch (order) {
    // The order is 16 bits wide, so a stored 0xFFFF arrives here as -1.
    case -1: // any
        return Display(14);
    case 1:
        return Single(display);
    case 2:
        return Double(display, display2, position);
    case 3: // single or double
        return Display(15);
    case 4: // triple
        return SVBondCodes{3, 1};
    case 8: // quadruple
        return SVBondCodes{4, 1};
    case 128: // 1.5
        // One dashed line is enough to make this a double bond: display 0 with display2 1 gives
        // order 2 and SecondDashed. Without a dash it becomes a single bond.
        if (display == kDisplayDash || display2 == kDisplayDash) return Double(display, display2, position);
        return Single(display);
    case 129: // single or 1.5
        return Display(17);
    case 130: // double or 1.5
        return Display(16);
    case 256: // 2.5
        // A nonzero display of either line rounds the order up to 3; two solid lines round it down
        // to 2.
        return SVBondCodes{static_cast<int16_t>(display || display2 ? 3 : 2), 1};
    case 512: // 3.5
        return SVBondCodes{static_cast<int16_t>(display || display2 ? 4 : 3), 1};
    case 4096: // dative
        return Display(12);
    default:
        return SVBondCodes{};
    }
}
