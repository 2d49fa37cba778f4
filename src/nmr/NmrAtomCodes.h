// The engine's own atom codes: one per element (built from the atomic
// number), with extra codes for C, N and O carrying a charge of +1 or -1, "R"
// for any atom and "D" for deuterium. The data files use the same codes.
#pragma once

#include <cstdint>
#include <string_view>

enum : int16_t {
    kNmrCodeAny = 0, // "R"
    kNmrCodeH = 1,
    kNmrCodeD = 2,
    kNmrCodeB = 6,
    kNmrCodeC = 7,
    kNmrCodeCPlus = 8,  // "Cp"
    kNmrCodeCMinus = 9, // "Cn"
    kNmrCodeN = 10,
    kNmrCodeNPlus = 11,  // "Np"
    kNmrCodeNMinus = 12, // "Nn"
    kNmrCodeO = 13,
    kNmrCodeOPlus = 14,  // "Op"
    kNmrCodeOMinus = 15, // "On"
    kNmrCodeF = 16,
    kNmrCodeSi = 21,
    kNmrCodeS = 23,
    kNmrCodeCl = 24,
    kNmrCodeBr = 42,
    kNmrCodeI = 60,
    kNmrCodeLast = 110, // Lr
    kNmrCodeUnknown = 111,
};

// The code of a label and the hydrogens it writes (the characters behind the
// first capital H, which is no part of Hg, He, Hf or Ho); 111 when no element
// is recognised.
int16_t NMR_AtomCodeFromLabel(std::string_view label, int16_t* hydrogens);
// The symbol of a code, "?" outside the table.
const char* NMR_AtomCodeName(int16_t code);
// The code of an element number 1..103 (0 outside).
int16_t NMR_CodeOfElement(int atomicNumber);
int16_t NMR_DefaultValence(int16_t code);
int16_t NMR_AtomicNumber(int16_t code);
