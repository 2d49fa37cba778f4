// Inserting styled pieces into an atom label: a raised mass number or charge, a radical sign.
// Each keeps the label's other runs where they were and styles the piece from the run it joins.
#pragma once

#include <cstdint>
#include <string>

class SVAtom;
class SVText;
struct ElementInfo;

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

// Rebuilds the atom's label from the element's symbol (the label's own text without an element)
// and, when asked, its hydrogens: "H" and the count above 1 ("NH2", "OH"), none for 0. The count
// is the atom's explicit one when its stored value v is negative (~v hydrogens), else with an
// element the implicit count the drawing's atoms leave it, else the stored value. Hydrogens
// first put them before the symbol ("H2N") and align the label right (node type 9). -50 for no
// label or no atom.
int16_t Atom_SetLabelWithHydrogens(SVText* label, SVAtom* atom, const ElementInfo* element, bool hydrogensFirst,
                                   bool withHydrogens);

// The text of a charge as a label shows it ("++", "-", "+4"; empty for 0).
std::string Label_ChargeText(int32_t charge);
// Unpaired electrons of a radical code: 2 one, 1 and 3 two, others none.
int32_t Radical_ToElectrons(int32_t code);
