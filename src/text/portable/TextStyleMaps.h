// Fixed maps of the text object: face bytes to and from their stored 16-bit words, and the
// justification values of texts to and from the label alignment codes of atoms.
#pragma once

#include <cstdint>

// Face bits of style runs.
namespace TextFace {
constexpr uint8_t Bold = 0x01;
constexpr uint8_t Italic = 0x02;
constexpr uint8_t Underline = 0x04;
constexpr uint8_t Outline = 0x08;
constexpr uint8_t Shadow = 0x10;
constexpr uint8_t Subscript = 0x20;
constexpr uint8_t Superscript = 0x40;
constexpr uint8_t Formula = 0x60; // both script bits
constexpr uint8_t ScriptBits = 0x60;
} // namespace TextFace

// Justification values of texts.
namespace Justification {
constexpr int32_t Left = 0;
constexpr int32_t Center = 1;
constexpr int32_t Right = -1;
constexpr int32_t Full = 2;
constexpr int32_t Above = 3;
constexpr int32_t Below = 4;
constexpr int32_t Auto = 5;
} // namespace Justification

uint16_t Text_FaceToStored(uint8_t face);
uint8_t Text_FaceFromStored(uint16_t word);

// Justification value -> atom label alignment code (7, 8, 9, 13, 15); unknown values give 7.
int32_t Text_AtomTypeOfJustification(int32_t justification);
// Atom label alignment code -> justification value; codes without an entry give 0.
int32_t Text_JustificationOf(int32_t atomType);
// The interchange name of a justification value ("Left", ..., "Auto"); none for others.
const char* Text_JustificationName(int32_t justification);
