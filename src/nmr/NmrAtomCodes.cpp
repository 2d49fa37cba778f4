/*
 * Translates between atom labels, the engine's atom codes, atomic numbers and default valences. A
 * label first loses its hydrogens, then the rest is looked up among the special and charged forms
 * and finally in a letter table built once from the built-in periodic table. That table is filled
 * through NMR_CodeOfElement, and NMR_AtomCodeName and NMR_AtomicNumber reverse the same numbering,
 * so the offsets in these functions must change together.
 */
#include "nmr/NmrAtomCodes.h"

#include "core/kvPeriodicTableData.h"

#include <cstring>
#include <string>

namespace {

// Codes that name no element of their own.
struct SpecialCode {
    int16_t code;
    const char* symbol;
};
constexpr SpecialCode kSpecial[] = {
    {kNmrCodeAny, "R"},     {kNmrCodeH, "H"},       {kNmrCodeD, "D"},
    {kNmrCodeCPlus, "Cp"},  {kNmrCodeCMinus, "Cn"}, {kNmrCodeNPlus, "Np"},
    {kNmrCodeNMinus, "Nn"}, {kNmrCodeOPlus, "Op"},  {kNmrCodeOMinus, "On"},
};

// Charged forms written with a sign.
struct SignedForm {
    std::string_view text;
    int16_t code;
};
// Each charge can be written with the sign on either side or with the letter p or n, the form
// NMR_AtomCodeName gives back.
constexpr SignedForm kSigned[] = {
    {"+C", kNmrCodeCPlus},  {"C+", kNmrCodeCPlus},  {"Cp", kNmrCodeCPlus},  {"-C", kNmrCodeCMinus},
    {"C-", kNmrCodeCMinus}, {"Cn", kNmrCodeCMinus}, {"+N", kNmrCodeNPlus},  {"N+", kNmrCodeNPlus},
    {"Np", kNmrCodeNPlus},  {"-N", kNmrCodeNMinus}, {"N-", kNmrCodeNMinus}, {"Nn", kNmrCodeNMinus},
    {"+O", kNmrCodeOPlus},  {"O+", kNmrCodeOPlus},  {"Op", kNmrCodeOPlus},  {"-O", kNmrCodeOMinus},
    {"O-", kNmrCodeOMinus}, {"On", kNmrCodeOMinus},
};

// Rows are taken by position, so the built-in table must list the elements in order of atomic
// number from 1. Numbers outside it give null.
const char* ElementSymbol(int z) {
    size_t count = 0;
    const kvBuiltInElement* rows = kvBuiltInElements(count);
    if (z < 1 || size_t(z) > count) return nullptr;
    return rows[z - 1].symbol;
}

// A capital, then nothing or a small letter.
bool Shaped(std::string_view text) {
    // Slot computes its indexes from the letters without a check, so text must pass this test
    // first.
    return !text.empty() && text.size() <= 2 && text[0] >= 'A' && text[0] <= 'Z' &&
           (text.size() == 1 || (text[1] >= 'a' && text[1] <= 'z'));
}

// The codes of the element symbols by their letters (the second 0 for a
// one-letter symbol), 111 for the letters of no element.
struct SymbolCodes {
    // First index the capital, second the small letter plus one: "Cl" is at [2][12], "C" at
    // [2][0].
    int16_t codes[26][27];

    SymbolCodes() {
        for (auto& row : codes)
            for (int16_t& code : row)
                code = kNmrCodeUnknown;
        size_t count = 0;
        const kvBuiltInElement* rows = kvBuiltInElements(count);
        // Backwards, so that the first row of a symbol stands.
        for (size_t i = count; i-- > 0;) {
            const std::string_view symbol = rows[i].symbol;
            if (Shaped(symbol)) Slot(symbol) = NMR_CodeOfElement(rows[i].number);
        }
    }
    int16_t& Slot(std::string_view shaped) {
        return codes[shaped[0] - 'A'][shaped.size() == 1 ? 0 : shaped[1] - 'a' + 1];
    }
};

// The order of the tests matters. "Np" and "Cn" also have the shape of element symbols, so the
// charged forms must be tried before the table.
int16_t CodeOfSymbol(std::string_view text) {
    if (text.empty()) return kNmrCodeH; // a bare "H"
    if (text == "R") return kNmrCodeAny;
    if (text == "D") return kNmrCodeD;
    for (const SignedForm& form : kSigned)
        if (text == form.text) return form.code;
    if (!Shaped(text)) return kNmrCodeUnknown;
    static SymbolCodes table;
    return table.Slot(text);
}

// Symbols that begin with a capital H and are not hydrogen.
bool IsHydrogenSplit(std::string_view label, size_t at) {
    // An H at the end of the label, or before any letter but the four below, counts as hydrogen:
    // "CH3" splits at its H, "Hg" does not.
    if (label[at] != 'H') return false;
    if (at + 1 >= label.size()) return true;
    const char next = label[at + 1];
    return !(next == 'g' || next == 'e' || next == 'f' || next == 'o');
}

} // namespace

// Codes 2, 8, 9, 11, 12, 14 and 15 are taken by deuterium and the charged forms, so the distance
// to the atomic number grows from 1 for helium to 7 from fluorine on. Chlorine, 17, becomes 24.
int16_t NMR_CodeOfElement(int z) {
    if (z == 1) return kNmrCodeH;
    if (z >= 2 && z <= 5) return int16_t(z + 1);
    if (z == 6) return kNmrCodeC;
    if (z == 7) return kNmrCodeN;
    if (z == 8) return kNmrCodeO;
    if (z == 9) return kNmrCodeF;
    if (z >= 10 && z <= 103) return int16_t(z + 7);
    return 0;
}

// Cuts out the first hydrogen group and looks up what remains: "CH3" gives carbon with 3
// hydrogens, "H3C" the same, and "OH" oxygen with 1. A count is read from a single digit 2 to 5;
// without one it is 1. The hydrogens pointer may be null.
int16_t NMR_AtomCodeFromLabel(std::string_view label, int16_t* hydrogens) {
    int16_t count = 0;
    std::string_view joined = label;
    // Both buffers live as long as the function because joined may view either of them until the
    // final lookup.
    char shortJoin[16];
    std::string longJoin;
    for (size_t at = 0; at < label.size(); ++at) {
        if (!IsHydrogenSplit(label, at)) continue;
        std::string_view behind = label.substr(at + 1);
        count = 1;
        if (!behind.empty() && behind[0] >= '2' && behind[0] <= '5') {
            count = int16_t(behind[0] - '0');
            behind.remove_prefix(1);
        }
        // The label without its hydrogens; a short one needs no allocation.
        if (at + behind.size() <= sizeof shortJoin) {
            std::memcpy(shortJoin, label.data(), at);
            std::memcpy(shortJoin + at, behind.data(), behind.size());
            joined = std::string_view(shortJoin, at + behind.size());
        } else {
            longJoin = std::string(label.substr(0, at)) + std::string(behind);
            joined = longJoin;
        }
        break;
    }
    if (hydrogens) *hydrogens = count;
    return CodeOfSymbol(joined);
}

// The special codes go first, as they have no element row of their own. A code that fits no range
// leaves z at 0, which ElementSymbol refuses, and so gives "?".
const char* NMR_AtomCodeName(int16_t code) {
    for (const SpecialCode& entry : kSpecial)
        if (entry.code == code) return entry.symbol;
    int z = 0;
    if (code >= 3 && code <= 6)
        z = code - 1;
    else if (code == kNmrCodeC)
        z = 6;
    else if (code == kNmrCodeN)
        z = 7;
    else if (code == kNmrCodeO)
        z = 8;
    else if (code >= kNmrCodeF && code <= kNmrCodeLast)
        z = code - 7;
    const char* symbol = ElementSymbol(z);
    return symbol ? symbol : "?";
}

// Elements without a case give 0, which leaves them no free valence in a definition unless its
// atom line states a valence.
int16_t NMR_DefaultValence(int16_t code) {
    switch (code) {
    case kNmrCodeD:
    case kNmrCodeOMinus:
    case kNmrCodeF:
    case kNmrCodeCl:
    case kNmrCodeBr:
    case kNmrCodeI:
        return 1;
    case kNmrCodeNMinus:
    case kNmrCodeO:
    case kNmrCodeS:
        return 2;
    case kNmrCodeCPlus:
    case kNmrCodeCMinus:
    case kNmrCodeN:
    case kNmrCodeOPlus:
        return 3;
    case kNmrCodeC:
    case kNmrCodeNPlus:
    case kNmrCodeSi:
        return 4;
    default:
        return 0;
    }
}

// The charged codes fold back onto their element. "R" and "D" get numbers of their own, above
// those of the elements that have a code.
int16_t NMR_AtomicNumber(int16_t code) {
    if (code == kNmrCodeAny) return 106;
    if (code == kNmrCodeH) return 1;
    if (code == kNmrCodeD) return 104;
    if (code >= 3 && code <= 6) return int16_t(code - 1);
    if (code >= kNmrCodeC && code <= kNmrCodeCMinus) return 6;
    if (code >= kNmrCodeN && code <= kNmrCodeNMinus) return 7;
    if (code >= kNmrCodeO && code <= kNmrCodeOMinus) return 8;
    return int16_t(code - 7);
}
