/*
 * Reads one element token or one run of charge signs from a label, using absolute positions and
 * one face per character. Label_ScanElementToken reads signs, mass number, symbol, oxidation
 * state, hydrogens and further signs in that order, adds what LabelMarks reports for the same
 * range, and fills the LabelAtom last. A length of 0 means that no element starts there, while a
 * charge out of range or an unknown isotope throws ParseError. Label_CreateElementGroup turns the
 * scanned atom into a LabelGroupElement, and Label_ElementTokenLength drops the oxidation state.
 */
#include "text/portable/LabelTokenizer.h"

#include <cstring>

#include "core/kvIsotopes.h"
#include "text/portable/FormulaClasses.h"
#include "text/portable/NicknameGroups.h"

namespace {

int32_t SymbolLength(const ElementInfo& entry) {
    return static_cast<int32_t>(std::strlen(entry.symbol));
}

bool HasIsotope(const ElementInfo& entry, int32_t massNumber) {
    for (const IsotopeInfo& isotope : entry.isotopes)
        if (isotope.massNumber == massNumber) return true;
    return false;
}

char Lower(uint8_t c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
}

// Lowercase and uppercase forms alternate, so index r stands for r / 2 + 1: "III" is at index 5
// and gives 3. Mixed case finds no entry.
const char* const kRoman[] = {"i", "I", "ii", "II", "iii", "III", "iv",   "IV",
                              "v", "V", "vi", "VI", "vii", "VII", "viii", "VIII"};

// The oxidation state written as "(III)" at i, or -1; close receives the position after it.
int32_t BracketedRoman(const LabelChars& chars, int32_t i, int32_t end, int32_t& close) {
    // With no closing bracket, the text up to end is compared instead and close becomes end.
    int32_t k = i + 1;
    while (k < end && chars.At(k) != ')')
        ++k;
    const std::string inner = chars.text->substr(size_t(i + 1), size_t(k - i - 1));
    for (int32_t r = 0; r < 16; ++r)
        if (inner == kRoman[r]) {
            close = k < end ? k + 1 : end;
            return r / 2 + 1;
        }
    return -1;
}

// Superscript roman letters at i, read greedily; -1 when none.
int32_t SuperscriptRoman(const LabelChars& chars, int32_t i, int32_t end, int32_t& after) {
    auto letter = [&](int32_t k, char c) { return k < end && chars.IsSuper(k) && Lower(chars.At(k)) == c; };
    // Stops at 3 for i and at 8 for v, and takes a v after a single i as 4, so "iiii" reads as 3
    // and leaves the last letter.
    int32_t value = -1, k = i;
    if (letter(k, 'i')) {
        value = 1;
        ++k;
        while (value < 3 && letter(k, 'i'))
            ++value, ++k;
        if (value == 1 && letter(k, 'v')) value = 4, ++k;
    } else if (letter(k, 'v')) {
        value = 5;
        ++k;
        while (value < 8 && letter(k, 'i'))
            ++value, ++k;
    }
    after = k;
    return value;
}

// Superscript digits at i as a mass number; i moves past them and a metastable "m".
int32_t ReadMassNumber(const LabelChars& chars, int32_t& i, int32_t end) {
    int32_t m = 0;
    while (i < end && chars.IsSuper(i) && Label_IsDigit(chars.At(i))) {
        // Stops growing at six digits so that a long run cannot overflow; further digits are still
        // skipped.
        if (m < 100000) m = m * 10 + (chars.At(i) - '0');
        ++i;
    }
    if (m != 0 && i < end && chars.IsSuper(i) && chars.At(i) == 'm') ++i;
    return m;
}

} // namespace

bool LabelChars::NicknameAt(int32_t i, int32_t length) const {
    return nicknames && nicknames->MatchLength(text->data() + i, static_cast<size_t>(length)) > 0;
}

bool Label_IsPlus(uint8_t c) {
    return c == '+';
}
bool Label_IsMinus(uint8_t c) {
    return c == 0x2D || c == 0x96 || c == 0x97;
}
bool Label_IsRadicalDot(uint8_t c) {
    return IsDot(c);
}
bool Label_IsDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}

void Label_ScanSignRun(const LabelChars& chars, int32_t start, int32_t length, int32_t& consumed,
                       int32_t& charge, int32_t& radicals) {
    consumed = 0;
    const int32_t end = start + length;
    // The superscript form with the digit first, such as "2-", sets the charge to -2 and ends the
    // run after two characters.
    if (length >= 2 && chars.At(start) >= '1' && chars.At(start) <= '9' &&
        (Label_IsPlus(chars.At(start + 1)) || Label_IsMinus(chars.At(start + 1))) && chars.IsSuper(start) &&
        chars.IsSuper(start + 1)) {
        consumed = 2;
        charge = chars.At(start) - '0';
        if (Label_IsMinus(chars.At(start + 1))) charge = -charge;
        return;
    }
    int32_t i = start;
    // Signs are counted as a size first and turned negative at the end, so from a charge of 0 "--"
    // counts to 2 and gives -2.
    bool negative = false;
    for (; i < end; ++i) {
        const uint8_t c = chars.At(i);
        if (Label_IsPlus(c))
            ++charge;
        else if (Label_IsMinus(c))
            ++charge, negative = true;
        else if (c == ':')
            radicals += 2;
        else if (Label_IsRadicalDot(c))
            radicals += 1;
        else
            break;
        if (charge > kLabelMaxCharge || charge < -kLabelMaxCharge || radicals > kLabelMaxCharge)
            throw ParseError(*chars.text, i, LabelStatus::Charges);
    }
    // A single superscript sign may be followed by its number, as in "+2", which then replaces the
    // count of 1. The digit limit is tested before value grows, so value cannot overflow ahead of
    // the range check.
    if ((charge == 1 || charge == -1) && i > start && i < end && chars.At(i) >= '1' && chars.At(i) <= '9' &&
        chars.IsSuper(i) && chars.IsSuper(i - 1)) {
        int32_t value = 0, digits = 0;
        while (i < end && Label_IsDigit(chars.At(i))) {
            if (++digits > kLabelMaxChargeDigits) throw ParseError(*chars.text, i, LabelStatus::Charges);
            value = value * 10 + (chars.At(i) - '0');
            ++i;
        }
        if (value > kLabelMaxCharge) throw ParseError(*chars.text, i, LabelStatus::Charges);
        charge = value;
    }
    if (negative) charge = -charge;
    consumed = i - start;
}

int32_t Label_ScanElementToken(const LabelChars& chars, int32_t start, int32_t length, LabelAtom& atom,
                               int32_t& oxidation, bool allowHydrogenPrefix) {
    oxidation = -1;
    const int32_t n = start + length; // positions below are absolute, n the range end
    int32_t charge = 0, radicals = 0, used = 0;
    Label_ScanSignRun(chars, start, length, used, charge, radicals);
    int32_t p = start + used;
    int32_t m = ReadMassNumber(chars, p, n);
    if (p >= n) return 0;
    const ElementInfo* entry = Elements_FindSymbolPrefix(chars.text->data() + p, unsigned(n - p));
    if (!entry) return 0;
    if (m != 0) {
        if (!HasIsotope(*entry, m)) {
            ParseError error(*chars.text, start, LabelStatus::Isotope);
            error.position = 0;
            error.count = 0;
            throw error;
        }
    } else {
        // An element entry can carry a mass number of its own, which applies when none is written.
        m = entry->massNumber;
    }
    int32_t end = p + SymbolLength(*entry);
    // A bracket that holds no roman numeral is left alone, and the token ends before it. For
    // "Fe(III)" end moves from 2 to 7 and oxidation becomes 3.
    if (end < n && chars.At(end) == '(') {
        int32_t close = end;
        const int32_t value = BracketedRoman(chars, end, n, close);
        if (value > 0) oxidation = value, end = close;
    } else if (end < n && chars.IsSuper(end)) {
        int32_t after = end;
        const int32_t value = SuperscriptRoman(chars, end, n, after);
        if (value > 0) oxidation = value, end = after;
    }
    int32_t hydrogens = 0;
    const ElementInfo* element = entry;
    // Hydrogens written first are merged into the atom after them: for H3C, h is 3, e moves to 2,
    // and the token becomes carbon with length 3. The temporaries are taken over only if an
    // element follows; a nickname there leaves the hydrogen unmerged.
    if (allowHydrogenPrefix && entry->atomicNumber == 1 && m == 0 && end < n) {
        int32_t e = end, h = 1;
        if (!chars.IsSuper(e) && chars.At(e) >= '1' && chars.At(e) <= '9') h = chars.At(e++) - '0';
        const int32_t mass = ReadMassNumber(chars, e, n);
        const ElementInfo* next = e < n && !chars.NicknameAt(e, n - e)
                                      ? Elements_FindSymbolPrefix(chars.text->data() + e, unsigned(n - e))
                                      : nullptr;
        if (next) {
            // The mass number written before the merged element is checked like any other.
            if (mass != 0 && !HasIsotope(*next, mass))
                throw ParseError(*chars.text, start, LabelStatus::Isotope);
            element = next;
            hydrogens = h;
            m = mass;
            end = e + SymbolLength(*next);
        }
    }
    Label_ScanSignRun(chars, end, n - end, used, charge, radicals);
    end += used;
    // Hydrogens after the symbol are read only if none were merged in front and no sign run came
    // between, so CH3 gives 3 while N+H2 ends after the plus.
    if (hydrogens == 0 && used == 0 && end < n && !chars.NicknameAt(end, n - end)) {
        const ElementInfo* h = Elements_FindSymbolPrefix(chars.text->data() + end, unsigned(n - end));
        if (h && h->atomicNumber == 1 && h->massNumber == 0) {
            end += SymbolLength(*h);
            hydrogens = 1;
            if (end < n && !chars.IsSuper(end) && chars.At(end) >= '1' && chars.At(end) <= '9')
                hydrogens = chars.At(end++) - '0';
        }
    }
    Label_ScanSignRun(chars, end, n - end, used, charge, radicals);
    end += used;
    // The marks add to the written signs, so the sums are checked again before they are narrowed
    // to int8_t.
    int32_t markCharge = 0, markRadicals = 0;
    if (chars.marks) chars.marks->ChargeAndRadicalOfRange(start, end - start, markCharge, markRadicals);
    charge += markCharge;
    radicals += markRadicals;
    if (charge > kLabelMaxCharge || charge < -kLabelMaxCharge || radicals < 0 || radicals > kLabelMaxCharge)
        throw ParseError(*chars.text, start, LabelStatus::Charges);
    // Comes after the last check, so atom stays untouched when the scan returns 0 or throws.
    atom = LabelAtom{};
    atom.symbol = element->Symbol();
    atom.atomicNumber = static_cast<int16_t>(element->atomicNumber);
    atom.isotope = static_cast<int16_t>(m);
    atom.hydrogens = static_cast<int16_t>(hydrogens);
    atom.radicals = static_cast<int8_t>(radicals);
    atom.charge = static_cast<int8_t>(charge);
    return end - start;
}

int32_t Label_ElementTokenLength(const LabelChars& chars, int32_t start, int32_t length, LabelAtom& atom,
                                 bool allowHydrogenPrefix) {
    int32_t oxidation = -1;
    return Label_ScanElementToken(chars, start, length, atom, oxidation, allowHydrogenPrefix);
}

std::unique_ptr<LabelGroupElement> Label_CreateElementGroup(LabelBuildContext& context,
                                                            const LabelChars& chars, int32_t start,
                                                            int32_t length, int32_t& end, int32_t endMode,
                                                            int32_t attributeCount) {
    LabelAtom atom;
    int32_t oxidation = -1;
    // end is a length counted from start, not an absolute position, which is why it can be
    // compared with length below.
    end = Label_ScanElementToken(chars, start, length, atom, oxidation, true);
    if (end == 0) return nullptr;
    LabelGroupElement::Values v;
    v.atomicNumber = atom.atomicNumber;
    v.hydrogens = atom.hydrogens;
    v.charge = atom.charge;
    v.radicals = atom.radicals;
    v.pairMarks = chars.marks ? chars.marks->ZeroRadicalsOfRange(start, end) : 0;
    v.isotope = atom.isotope;
    v.oxidation = oxidation;
    v.position = start;
    if (end == length && endMode >= 1 && endMode <= 3) {
        v.attribute = attributeCount;
        v.strict = endMode == 3;
    }
    return std::make_unique<LabelGroupElement>(context, v);
}
