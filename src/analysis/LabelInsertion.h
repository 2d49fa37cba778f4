// Inserting styled pieces into an atom label: a raised mass number or charge, a radical sign.
// Each keeps the label's other runs where they were and styles the piece from the run it joins.
#pragma once

#include <cstdint>
#include <string>

class SVText;

// Inserts the string at the position (0 for an empty text) with the face (face & ~mask) |
// (bits & mask) and the size of the run it joins times factor. -50 for no text or a position
// outside the text; 0 otherwise.
int16_t Label_InsertStyled(SVText* text, const std::string& piece, int32_t position, uint8_t bits, uint8_t mask,
                           double factor);
// The number in decimal, raised.
int16_t Label_InsertNumber(SVText* text, int16_t number, int32_t position);
// "+" or "-" repeated up to three times, beyond three the sign and the count; raised.
int16_t Label_InsertCharge(SVText* text, int16_t charge, int32_t position);
// One unpaired electron: a bullet at 1.25 times the size; two: ":" at 1.1 times; neither raised
// nor lowered. A code without unpaired electrons inserts nothing.
int16_t Label_InsertRadical(SVText* text, int16_t code, int32_t position);

// The text of a charge as a label shows it ("++", "-", "+4"; empty for 0).
std::string Label_ChargeText(int32_t charge);
// Unpaired electrons of a radical code: 2 one, 1 and 3 two, others none.
int32_t Radical_ToElectrons(int32_t code);
