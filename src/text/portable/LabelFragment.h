// The expansion of an atom label: the atoms and bonds that a label stands for, and the
// exception that label reading throws when a label cannot be read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One atom of a label's expansion.
struct LabelAtom {
    std::string symbol;         // element symbol, nickname text or alternative-group name
    int16_t atomicNumber = 0;   // 1..109 elements, 110 generic nickname, 111 alternative group
    double x = 0.0, y = 0.0;    // position in document units
    std::vector<int32_t> bonds; // indices into the fragment's bonds
    int16_t isotope = 0;        // mass number, 0 for the natural element
    int16_t hydrogens = 0;
    int8_t radicals = 0; // radical electrons
    int8_t charge = 0;
};

// One bond of the expansion. A negative first atom stands for the structure outside the
// label (-1 minus the attachment's number).
struct LabelBond {
    int16_t first = -1;
    int16_t second = -1;
    uint8_t order = 1;
    uint8_t kind = 1; // 1 a single bond; 0 other bonds; 12 an outside bond that may be double
};

struct LabelFragment {
    std::vector<LabelAtom> atoms;
    std::vector<LabelBond> bonds;
    void Clear() {
        atoms.clear();
        bonds.clear();
    }
};

// Why a label could not be read. The codes are the statuses of a parse.
namespace LabelStatus {
constexpr int32_t Valence = 1;    // "An atom in this label has an invalid valence."
constexpr int32_t Unreadable = 2; // "... can't interpret this label."
constexpr int32_t Brackets = 3;   // "Parentheses don't match."
constexpr int32_t Charges = 4;    // "This label has conflicting or unassignable charges."
constexpr int32_t Binding = 5;    // "An unknown error occurred in the label interpreter."
constexpr int32_t Isotope = 6;    // "This label has an unrecognized isotopic mass."
} // namespace LabelStatus

// The exception of label reading.
struct ParseError {
    std::string text;      // the label, a special group's text or a nickname's name; may be empty
    int32_t offset = 0;    // character at which reading failed
    int32_t code = 0;      // a LabelStatus code
    int32_t position = -1; // token position of the offending group, -1 none
    int32_t count = -1;    // number that goes with the code (hydrogens that would fit), -1 none

    ParseError() = default;
    ParseError(int32_t c, int32_t pos = -1, int32_t n = -1) : code(c), position(pos), count(n) {}
    ParseError(std::string t, int32_t off, int32_t c) : text(std::move(t)), offset(off), code(c) {}
};

// The built-in texts of the label messages: parse statuses 1 to 6, then the structure check's
// warnings 7 to 13; 0, 9 and unknown numbers give the message of status 5.
const char* Label_StatusMessageText(int32_t status);
