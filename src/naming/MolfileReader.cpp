// Molfile reader of the naming engine.
#include "naming/MolfileReader.h"

#include <cctype>

#include "naming/StructureChecks.h"

namespace tavlex {

namespace {

// Symbols of hydrogen (1) to plutonium (94); the noble gases are left blank,
// so that they are not found.
constexpr const char* kSymbols[95] = {
    "",   "H",  "",   "Li", "Be", "B",  "C",  "N",  "O",  "F",  "",   "Na", "Mg", "Al", "Si", "P",
    "S",  "Cl", "",   "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga",
    "Ge", "As", "Se", "Br", "",   "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag",
    "Cd", "In", "Sn", "Sb", "Te", "I",  "",   "Cs", "Ba", "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu",
    "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au",
    "Hg", "Tl", "Pb", "Bi", "Po", "At", "",   "Fr", "Ra", "Ac", "Th", "Pa", "U",  "Np", "Pu",
};

constexpr size_t kPropertyLineLength = 80;

// Splits the text into lines at CR LF, LF or a lone CR; never reads past its end.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    bool Next(std::string_view& line) {
        if (at_ >= text_.size()) return false;
        size_t end = at_;
        while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r')
            ++end;
        line = text_.substr(at_, end - at_);
        if (end < text_.size() && text_[end] == '\r') {
            ++end;
            if (end < text_.size() && text_[end] == '\n') ++end;
        } else if (end < text_.size()) {
            ++end;
        }
        at_ = end;
        return true;
    }

    void Skip(long count) {
        std::string_view ignored;
        for (long i = 0; i < count && Next(ignored); ++i) {
        }
    }

private:
    std::string_view text_;
    size_t at_ = 0;
};

// Columns column..column+width-1 (1-based) of the line; missing columns are absent.
std::string_view Columns(std::string_view line, size_t column, size_t width) {
    if (column - 1 >= line.size()) return {};
    return line.substr(column - 1, width);
}

// An integer field: blanks around an optional sign and digits; a blank field
// is 0. False for anything else.
bool IntField(std::string_view line, size_t column, size_t width, long& value) {
    std::string_view f = Columns(line, column, width);
    while (!f.empty() && f.front() == ' ')
        f.remove_prefix(1);
    while (!f.empty() && f.back() == ' ')
        f.remove_suffix(1);
    value = 0;
    if (f.empty()) return true;
    bool negative = false;
    if (f.front() == '-' || f.front() == '+') {
        negative = f.front() == '-';
        f.remove_prefix(1);
    }
    if (f.empty()) return false;
    for (char c : f) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    return true;
}

bool StartsWith(std::string_view line, std::string_view start) {
    return line.substr(0, start.size()) == start;
}

constexpr std::string_view kSubstructureLines[] = {
    "M  RBD", "M  UNS", "M  LIN", "M  ALS", "M  APO", "M  RGP", "M  LOG", "M  STY", "M  SST",
    "M  SLB", "M  SCN", "M  SDS", "M  SAL", "M  SBL", "M  SPA", "M  SMT", "M  CRS", "M  SDI",
    "M  SBV", "M  SDT", "M  SDD", "M  SCD", "M  SPL", "M  SNC", "M  SED", "M  SUB",
};

struct ReadState {
    bool hydrogenRead = false;
    int carbons = 0;
    bool unsupportedCharge = false;
    // Atoms whose valence column reads "no valence" (no hydrogens).
    AtomSet noValence;
};

constexpr long kNoValence = 15;

bool IsChargeCode(uint8_t code) {
    return code == 1 || code == 2 || (code >= 8 && code <= 15);
}

// Writers mark a lone ion (Na+, Cl-) with the valence "none": it is read when
// the atom has no bond and carries a charge; on any other atom it breaks the
// valence rules.
void CheckNoValenceAtoms(const ReadState& rs) {
    const EngineState& s = Engine();
    for (int k = 1; k <= s.AtomCount; ++k) {
        if (!rs.noValence.Has(k)) continue;
        bool bonded = false;
        for (int j = 1; j <= s.AtomCount; ++j)
            bonded = bonded || Bond(k, j) != 0;
        if (bonded || !IsChargeCode(s.AtomChargeValence[size_t(k)])) FailOverriding(263);
    }
}

// The valence of an element in its ordinary compounds, 0 for those with
// none the valence codes know.
long NormalValence(uint8_t element) {
    switch (element) {
    case 6:
    case 14:
    case 32:
    case 50:
    case 82:
        return 4;
    case 5:
    case 7:
    case 15:
    case 33:
    case 51:
    case 83:
        return 3;
    default:
        return 0;
    }
}

void ApplyAtomCharge(int k, long charge, long valence, ReadState& rs) {
    EngineState& s = Engine();
    auto set = [&](uint8_t code) {
        s.AtomChargeValence[k] = code;
        s.AtomChargeRead[k] = code;
    };
    switch (charge) {
    case 0:
        // Only the explicit valences 3..7 have a code; 1 and 2 would read as
        // charges, so they are left as the normal valence. A column that
        // states the element's normal valence (as writers do to fix a
        // hydrogen count, [SiH2] in a ring) is no lambda valence either.
        if (valence >= 3 && valence <= 7 && valence != NormalValence(s.AtomElement[k]))
            s.AtomChargeValence[k] = uint8_t(valence);
        else if (valence == kNoValence)
            rs.noValence.Add(k);
        else if (valence >= 8 && valence <= 15)
            FailOverriding(263);
        break;
    case 1:
        set(kPlusThree);
        break;
    case 2:
        set(kPlusTwo);
        break;
    case 3:
        if (s.AtomElement[k] == 9)
            rs.unsupportedCharge = true;
        else
            set(kPlusOne);
        s.ChargedAtom = 255;
        break;
    case 5:
        set(kMinusOne);
        s.ChargedAtom = 255;
        break;
    case 6:
        set(kMinusTwo);
        break;
    case 7:
        set(kMinusThree);
        break;
    default:
        rs.unsupportedCharge = true;
        break;
    }
}

// False when the text ends inside the block or a field is not a number.
bool ReadAtomBlock(LineReader& lines, ReadState& rs) {
    EngineState& s = Engine();
    for (int k = 1; k <= s.AtomCount; ++k) {
        std::string_view line;
        if (!lines.Next(line)) return false;
        std::string_view symbol = Columns(line, 32, 3);
        while (!symbol.empty() && symbol.back() == ' ')
            symbol.remove_suffix(1);
        if (symbol == "L" || symbol == "A" || symbol == "Q" || symbol == "*") {
            Fail(218);
        } else {
            uint8_t element = 1;
            ElementFromSymbol(Columns(line, 32, 3), element);
            s.AtomElement[k] = element;
            rs.hydrogenRead = rs.hydrogenRead || element == 1;
            rs.carbons += element == 6;
        }
        long mass = 0, charge = 0, valence = 0;
        if (!IntField(line, 35, 2, mass) || !IntField(line, 37, 3, charge) || !IntField(line, 49, 3, valence))
            return false;
        if (mass != 0) Fail(213);
        ApplyAtomCharge(k, charge, valence, rs);
    }
    return true;
}

bool ReadBondBlock(LineReader& lines, long bonds) {
    const EngineState& s = Engine();
    for (long b = 0; b < bonds; ++b) {
        std::string_view line;
        long first = 0, second = 0, type = 0;
        if (!lines.Next(line) || !IntField(line, 1, 3, first) || !IntField(line, 4, 3, second) ||
            !IntField(line, 7, 3, type))
            return false;
        if (first < 1 || first > s.AtomCount || second < 1 || second > s.AtomCount) {
            Fail(314);
        } else if (first == second || type < 1 || type > 3) {
            FailOverriding(219);
        } else {
            SetBond(int(first), int(second), uint8_t(type));
        }
    }
    return true;
}

// One "M  CHG" line: its entries replace the charges of the atom block.
void ReadChargeLine(std::string_view line, ReadState& rs) {
    EngineState& s = Engine();
    rs.unsupportedCharge = false;
    s.ChargedAtom = 0;
    long count = 0;
    if (!IntField(line, 7, 3, count) || count < 0 || size_t(9 + 8 * count) > line.size()) {
        Fail(314);
        return;
    }
    for (long e = 0; e < count; ++e) {
        long atom = 0, charge = 0;
        if (!IntField(line, size_t(11 + 8 * e), 3, atom) || !IntField(line, size_t(15 + 8 * e), 3, charge)) {
            Fail(314);
            return;
        }
        if (atom < 1 || atom > s.AtomCount) continue;
        const int k = int(atom);
        uint8_t code = 0;
        bool applies = !rs.unsupportedCharge;
        if (charge == -1 || charge == 0 || charge == 1) applies = true;
        if (charge == -1)
            code = kMinusOne;
        else if (charge == 0)
            code = kNeutral;
        else if (charge == 1 && s.AtomElement[k] != 9)
            code = kPlusOne;
        else if (charge >= 2 && charge <= 4)
            code = uint8_t(kPlusTwo + (charge - 2));
        else if (charge <= -2 && charge >= -4)
            code = uint8_t(kMinusTwo + (-charge - 2));
        else if (charge <= -5 && charge >= -15)
            code = kMinusFiveOrLower;
        else {
            rs.unsupportedCharge = true; // +1 on fluorine, or out of range
            applies = false;
        }
        if (applies) s.AtomChargeValence[k] = code;
        if (charge != 0) s.ChargedAtom = 255;
        if (!rs.unsupportedCharge) s.AtomChargeRead[k] = s.AtomChargeValence[k];
    }
}

// A radical marked on a metal (a complex whose dative bonds were drawn as
// plain ones leaves the metal with an odd valence) is refused for the metal,
// which no name here covers; any other radical as a radical.
int32_t RadicalLineStatus(std::string_view line) {
    const EngineState& s = Engine();
    long count = 0;
    if (!IntField(line, 7, 3, count) || count < 0) return 215;
    for (long e = 0; e < count; ++e) {
        long atom = 0;
        if (!IntField(line, size_t(11 + 8 * e), 3, atom)) break;
        if (atom >= 1 && atom <= s.AtomCount && !InOrganicRange(s.AtomElement[size_t(atom)])) return 210;
    }
    return 215;
}

void ReadPropertyLines(LineReader& lines, ReadState& rs) {
    EngineState& s = Engine();
    std::string_view line;
    while (s.ErrorCode == 0 && lines.Next(line)) {
        line = line.substr(0, kPropertyLineLength);
        if (StartsWith(line, "A") || StartsWith(line, "G")) {
            lines.Skip(1);
        } else if (StartsWith(line, "S  SKP") && line.size() > 6) {
            long count = 0;
            if (!IntField(line, 7, 3, count)) Fail(314);
            lines.Skip(count);
        } else if (StartsWith(line, "M  CHG")) {
            ReadChargeLine(line, rs);
        } else if (StartsWith(line, "M  RAD")) {
            Fail(RadicalLineStatus(line));
        } else if (StartsWith(line, "M  ISO")) {
            Fail(213);
        } else {
            for (std::string_view refused : kSubstructureLines)
                if (StartsWith(line, refused)) Fail(221);
        }
    }
}

void SetValenceCodesFromBondSums() {
    EngineState& s = Engine();
    for (int k = 1; k <= s.AtomCount; ++k) {
        if (s.AtomChargeValence[k] != 0) continue;
        int sum = 0;
        for (int j = 1; j <= s.AtomCount; ++j)
            sum += BondOrderOf(Bond(k, j));
        s.AtomChargeValence[k] = ValenceCodeFromBondSum(s.AtomElement[k], sum);
    }
}

// Number of connected components of the structure.
int CountComponents() {
    const EngineState& s = Engine();
    AtomSet left;
    for (int k = 1; k <= s.AtomCount; ++k)
        left.Add(k);
    int components = 0;
    while (!left.Empty()) {
        AtomSet component;
        MarkComponent(left.Lowest(), left, component);
        for (int k = 1; k <= s.AtomCount; ++k)
            if (component.Has(k)) left.Remove(k);
        ++components;
    }
    return components;
}

void ClearAtoms() {
    EngineState& s = Engine();
    s.AtomElement.fill(0);
    s.AtomChargeValence.fill(0);
    s.AtomChargeRead.fill(0);
    s.InputAtomNumber.fill(0);
    s.HydrogenTally.fill(0);
    s.CentreDescriptor.fill(0);
    s.DoubleBondDescriptor.fill(0);
    s.AtomCount = 0;
    s.InputAtomCount = 0;
    s.TwoComponents = 0;
}

bool Refuse(int32_t code) {
    Fail(code);
    return false;
}

// A text that ends inside a block, or whose fields are not numbers, is not a
// molfile: that verdict replaces any earlier code.
bool RefuseAsNotMolfile() {
    FailOverriding(314);
    return false;
}

} // namespace

bool LookupElementSymbol(std::string_view symbol, uint8_t& element) {
    char key[2] = {' ', ' '};
    for (size_t i = 0; i < 2 && i < symbol.size(); ++i)
        key[i] = char(std::toupper(static_cast<unsigned char>(symbol[i])));
    for (int z = 1; z <= 94; ++z) {
        const char* s = kSymbols[z];
        if (!s[0]) continue;
        const char a = char(std::toupper(static_cast<unsigned char>(s[0])));
        const char b = s[1] ? char(std::toupper(static_cast<unsigned char>(s[1]))) : ' ';
        if (a == key[0] && b == key[1]) {
            element = uint8_t(z);
            return true;
        }
    }
    return false;
}

bool ElementFromSymbol(std::string_view symbol, uint8_t& element) {
    if (LookupElementSymbol(symbol, element)) return true;
    element = 1;
    Fail(210);
    return false;
}

void MarkComponent(int atom, const AtomSet& within, AtomSet& marked) {
    marked.Add(atom);
    const EngineState& s = Engine();
    for (int j = 1; j <= s.AtomCount; ++j)
        if (Bond(atom, j) && within.Has(j) && !marked.Has(j)) MarkComponent(j, within, marked);
}

bool ReadMolfile(std::string_view text) {
    EngineState& s = Engine();
    text = text.substr(0, text.find('\0'));
    ClearAtoms();
    if (text.find("M  END") == std::string_view::npos) return Refuse(314);

    LineReader lines(text);
    lines.Skip(3);
    std::string_view counts;
    long atoms = 0, bonds = 0, lists = 0, stextLines = 0;
    if (!lines.Next(counts) || !IntField(counts, 1, 3, atoms) || !IntField(counts, 4, 3, bonds) ||
        !IntField(counts, 7, 3, lists) || !IntField(counts, 16, 3, stextLines))
        return RefuseAsNotMolfile();
    if (atoms < 1) return Refuse(211);
    if (atoms > kMaxAtoms) return Refuse(212);
    s.AtomCount = uint8_t(atoms);
    if (lists > 0) Fail(221);
    AllocateBondMatrix();

    ReadState rs;
    if (!ReadAtomBlock(lines, rs)) return RefuseAsNotMolfile();
    if (rs.carbons == 0) Fail(266);
    if (!ReadBondBlock(lines, bonds)) return RefuseAsNotMolfile();
    lines.Skip((lists > 0 ? lists : 0) + (stextLines > 0 ? stextLines : 0));
    ReadPropertyLines(lines, rs);
    // The charges are known only when the property lines were read.
    if (s.ErrorCode == 0) CheckNoValenceAtoms(rs);
    if (rs.unsupportedCharge) Fail(214);
    if (s.ErrorCode != 0) {
        s.ErrorFlag = 1;
        return false;
    }
    if (!CheckBondPatterns()) return false;
    SetValenceCodesFromBondSums();

    const int components = CountComponents();
    if (components > 2) return Refuse(217);
    s.TwoComponents = components == 2;

    s.InputAtomCount = s.AtomCount;
    if (components == 1 && rs.hydrogenRead) {
        RemoveHydrogens(AtomSet{});
    } else {
        for (int k = 1; k <= s.AtomCount; ++k)
            s.InputAtomNumber[k] = uint8_t(k);
    }
    return true;
}

} // namespace tavlex
