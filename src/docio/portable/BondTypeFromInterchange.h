// The document bond's order and display codes from the four kind properties of an interchange
// bond (order, display of the main line, display of the second line, second-line position).
#pragma once

#include <cstdint>

struct SVBondCodes {
    int16_t order = 1;
    uint8_t display = 1;
    friend bool operator==(const SVBondCodes&, const SVBondCodes&) = default;
};

// Display bits of a double bond (order code 2).
namespace DoubleBondBits {
constexpr uint8_t Left = 0x01;
constexpr uint8_t Centred = 0x02;
constexpr uint8_t SecondDashed = 0x04;
constexpr uint8_t UserPlaced = 0x08;
constexpr uint8_t Bold = 0x10;
constexpr uint8_t Wavy = 0x20;
constexpr uint8_t Dashed = 0x40;
} // namespace DoubleBondBits

SVBondCodes BondTypeFromInterchange(int16_t order, int32_t display, int32_t display2, int32_t position);
