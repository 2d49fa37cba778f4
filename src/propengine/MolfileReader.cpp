// The positional V2000 molfile reader of the property engine: header, counts
// line, atom block, bond block and the charge lines of the property block, read
// into one new molecule of the model, whose atoms are then typed.
#include "propengine/AtomTypes.h"
#include "propengine/EngineErrors.h"
#include "propengine/LibraryState.h"
#include "propengine/Molecule.h"
#include "propengine/TextUtilities.h"

#include <charconv>
#include <cstring>
#include <string>
#include <vector>

namespace propengine {

namespace {

// Message numbers of the refusals.
constexpr int16_t kMessageUnidentifiedElement = 19;
// Covers bonds with an atom number out of range, an atom bonded to itself, a repeated pair or too
// many neighbours, and also charge entries for an atom that does not exist.
constexpr int16_t kMessageWrongConnectivity = 21;
// The text ended before the header, the counts line or the announced atom and bond lines were
// complete.
constexpr int16_t kMessageNotMolfile = 112;

// Lines of the text; a line ends with LF, optionally preceded by CR. Nothing is
// read past the end of the text.
class LineReader {
public:
    explicit LineReader(std::string_view text) : m_text(text) {}

    // Hands out a view into the text, so the text must outlive the line. A last line without LF
    // still counts, but nothing after a final LF does: "a\r\nb" gives "a" and "b", and "a\n" gives
    // only "a".
    bool Next(std::string_view& line)
    {
        if (m_pos >= m_text.size()) return false;
        const size_t end = m_text.find('\n', m_pos);
        const size_t stop = end == std::string_view::npos ? m_text.size() : end;
        line = m_text.substr(m_pos, stop - m_pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        m_pos = end == std::string_view::npos ? m_text.size() : end + 1;
        return true;
    }

private:
    std::string_view m_text;
    size_t m_pos = 0;
};

// The characters of columns first .. first + width - 1 (counted from 1) that
// the line has.
std::string_view Columns(std::string_view line, int first, int width)
{
    const size_t start = static_cast<size_t>(first - 1);
    // A line that is too short gives an empty or shortened field instead of an error; the
    // conversions decide what that means.
    if (start >= line.size()) return {};
    return line.substr(start, static_cast<size_t>(width));
}

// Drops every character that is neither a digit nor in allowed, including blanks inside the field,
// so " 1 2" becomes "12". The test for a zero byte is needed because strchr also finds the
// terminator of allowed.
std::string Keep(std::string_view field, const char* allowed)
{
    std::string kept;
    for (char c : field)
        if ((c >= '0' && c <= '9') || (c != '\0' && std::strchr(allowed, c))) kept += c;
    return kept;
}

// A decimal integer with an optional sign, nothing else.
int32_t ToInteger(const std::string& kept)
{
    // from_chars accepts a minus but no plus, so the sign is taken off here and put back at the
    // end. The later look at the first character refuses a second sign, as in "--5".
    size_t i = (!kept.empty() && (kept[0] == '+' || kept[0] == '-')) ? 1 : 0;
    int32_t value = 0;
    const char* first = kept.data() + i;
    const char* last = kept.data() + kept.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // An empty field, a point or an overflow ends in EConvertError. Parse and the reading method
    // do not catch it, so it reaches their caller, at a time when the model is still unchanged.
    if (first == last || error != std::errc() || end != last || *first == '-' || *first == '+')
        throw EConvertError("'" + kept + "' is not a valid integer value");
    return (i == 1 && kept[0] == '-') ? -value : value;
}

// Counts-line and bond-line fields: their digits.
int32_t DigitsField(std::string_view line, int first, int width = 3)
{
    // A field without digits is an error and not 0, so blank columns in a counts or bond line stop
    // the reading.
    return ToInteger(Keep(Columns(line, first, width), ""));
}

// Atom-line and property-line integer fields: digits, signs and points.
int32_t SignedField(std::string_view line, int first, int width = 3)
{
    return ToInteger(Keep(Columns(line, first, width), "+-."));
}

// A coordinate: optional sign, digits, optional fraction; 0 when the field is
// not such a number.
double CoordinateField(std::string_view line, int first)
{
    const std::string kept = Keep(Columns(line, first, 10), "+-.");
    size_t i = (!kept.empty() && (kept[0] == '+' || kept[0] == '-')) ? 1 : 0;
    // Unlike the integer fields, an empty coordinate or one with a second sign quietly becomes 0.
    // The fixed format below knows no exponent.
    if (i >= kept.size() || kept[i] == '+' || kept[i] == '-') return 0;
    double value = 0;
    const char* start = kept.data() + i;
    const char* last = kept.data() + kept.size();
    const auto [end, error] = std::from_chars(start, last, value, std::chars_format::fixed);
    if (error != std::errc() || end != last) return 0;
    return kept[0] == '-' ? -value : value;
}

// Codes 1 to 3 stand for charges +3 to +1 and codes 5 to 7 for -1 to -3. All others, 4 included,
// give 0.
int32_t ChargeOfCode(int32_t code)
{
    switch (code) {
    case 1: return 3;
    case 2: return 2;
    case 3: return 1;
    case 5: return -1;
    case 6: return -2;
    case 7: return -3;
    default: return 0;
    }
}

struct ParsedAtom {
    double x = 0, y = 0, z = 0;
    std::string symbol;
    int32_t massDifference = 0;
    int32_t charge = 0;
};

struct ParsedBond {
    int32_t first = 0, second = 0, type = 0, stereo = 0;
};

// Holds the whole molecule between checking and storing, with atom numbers counted from 1 as in
// the text. A refusal can therefore simply drop it.
struct ParsedMolecule {
    std::vector<ParsedAtom> atoms;
    std::vector<ParsedBond> bonds;
    std::vector<std::pair<int32_t, int32_t>> charges; // atom, charge from the property block
};

ParsedAtom ReadAtomLine(std::string_view line)
{
    ParsedAtom atom;
    atom.x = CoordinateField(line, 1);
    atom.y = CoordinateField(line, 11);
    atom.z = CoordinateField(line, 21);
    // Symbols are kept in capitals, so "Cl" becomes "CL".
    for (char c : Columns(line, 31, 3))
        if (c != ' ') atom.symbol += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    // All twelve fields are converted although two are used, so a blank or malformed one anywhere
    // in columns 34 to 69 raises EConvertError.
    for (int field = 0; field < 12; ++field) {
        const int32_t value = SignedField(line, 34 + 3 * field);
        if (field == 0) atom.massDifference = value;
        if (field == 1) atom.charge = ChargeOfCode(value);
    }
    return atom;
}

// Reads and checks the whole text before the model changes. Returns 0 when the
// molecule can be stored, else the message number of the refusal.
int16_t Parse(std::string_view text, int32_t roomForAtoms, ParsedMolecule& parsed)
{
    LineReader lines(text);
    std::string_view line;
    for (int header = 0; header < 3; ++header)
        if (!lines.Next(line)) return kMessageNotMolfile;
    if (!lines.Next(line)) return kMessageNotMolfile;
    int32_t counts[11];
    for (int field = 0; field < 11; ++field) counts[field] = DigitsField(line, 1 + 3 * field);
    const int32_t atomCount = counts[0];
    const int32_t bondCount = counts[1];
    // An empty molecule is not a refusal: the caller sees no atoms and returns false without
    // setting an error code.
    if (atomCount == 0) return 0;
    // Checked before any atom is read. The count cannot be negative, because signs are dropped
    // from counts-line fields.
    if (atomCount > roomForAtoms) return kMessageTooManyAtoms;

    for (int32_t k = 0; k < atomCount; ++k) {
        if (!lines.Next(line)) return kMessageNotMolfile;
        parsed.atoms.push_back(ReadAtomLine(line));
    }
    // The atoms each atom is bonded to so far, kMaxNeighbours a row: a pair
    // bonded twice is refused, since the model keeps one bond a pair and the
    // completion with hydrogens would set the orders of one copy only.
    std::vector<int> neighbours(static_cast<size_t>(atomCount) + 1, 0);
    std::vector<int32_t> partners((static_cast<size_t>(atomCount) + 1) * kMaxNeighbours, 0);
    // Looking through the row of one atom is enough, since each accepted bond is entered in the
    // rows of both.
    auto bonded = [&](int32_t a, int32_t b) {
        for (int k = 0; k < neighbours[a]; ++k)
            if (partners[static_cast<size_t>(a) * kMaxNeighbours + k] == b) return true;
        return false;
    };
    for (int32_t b = 0; b < bondCount; ++b) {
        if (!lines.Next(line)) return kMessageNotMolfile;
        ParsedBond bond;
        bond.first = DigitsField(line, 1);
        bond.second = DigitsField(line, 4);
        bond.type = DigitsField(line, 7);
        bond.stereo = DigitsField(line, 10);
        // Has to come before the tables are used, as both atom numbers serve as indexes into them.
        if (bond.first < 1 || bond.first > atomCount || bond.second < 1 || bond.second > atomCount ||
            bond.first == bond.second)
            return kMessageWrongConnectivity;
        if (bonded(bond.first, bond.second)) return kMessageWrongConnectivity;
        // Keeps each row of partners, and later the neighbour list of each stored atom, within its
        // kMaxNeighbours entries.
        if (neighbours[bond.first] >= kMaxNeighbours || neighbours[bond.second] >= kMaxNeighbours)
            return kMessageWrongConnectivity;
        partners[static_cast<size_t>(bond.first) * kMaxNeighbours + neighbours[bond.first]++] = bond.second;
        partners[static_cast<size_t>(bond.second) * kMaxNeighbours + neighbours[bond.second]++] = bond.first;
        parsed.bonds.push_back(bond);
    }
    // Other property lines are skipped, and a text that stops without "M  END" is accepted.
    while (lines.Next(line)) {
        if (line.substr(0, 6) == "M  END") break;
        if (line.substr(0, 6) != "M  CHG") continue;
        const int32_t entries = SignedField(line, 7);
        for (int32_t e = 0; e < entries; ++e) {
            // Each entry takes eight columns, four for the atom and four for the charge. Entry 0
            // stands in columns 10 to 17 and entry 1 in columns 18 to 25.
            const int32_t atom = SignedField(line, 10 + 8 * e, 4);
            const int32_t charge = SignedField(line, 14 + 8 * e, 4);
            if (atom < 1 || atom > atomCount) return kMessageWrongConnectivity;
            parsed.charges.emplace_back(atom, charge);
        }
    }
    return 0;
}

// Type and colour are set together, so that an atom does not keep the colour of an earlier type.
void SetType(AtomRecord& atom, uint8_t type)
{
    atom.AtomType = type;
    atom.Colour = AtomTypeTable[type].TypeColour;
}

void StoreAtom(const ParsedAtom& parsed, AtomRecord& atom)
{
    // The atom stays untyped unless a type with exactly its symbol is found below.
    SetType(atom, kTypeUntyped);
    atom.Charge = parsed.charge;
    atom.Symbol.Assign(parsed.symbol);
    atom.MassDifference = parsed.massDifference;
    // The loop does not stop at a match: if several types share a symbol, the last one counts.
    for (int t = 1; t < kAtomTypeCount; ++t)
        if (AtomTypeTable[t].TypeSymbol == atom.Symbol.View()) SetType(atom, static_cast<uint8_t>(t));
    std::string letters;
    // Only the letters count for the element, so a symbol such as "N+" is looked up as "N".
    for (char c : parsed.symbol)
        if (c >= 'A' && c <= 'Z') letters += c;
    atom.AtomicNumber = FindElementNumber(letters);
    atom.X = atom.SavedX = Real6::From(parsed.x);
    atom.Y = atom.SavedY = Real6::From(parsed.y);
    atom.Z = atom.SavedZ = Real6::From(parsed.z);
    atom.NeighbourCount = 0;
}

// Only a plain "C" or "N" is renamed. An atom already renamed through an earlier aromatic bond, or
// one of another element, is left alone.
void MakeAromaticSymbol(AtomRecord& atom)
{
    if (atom.Symbol == "C") atom.Symbol.Assign("CAR");
    else if (atom.Symbol == "N") atom.Symbol.Assign("NAR");
}

} // namespace

bool CMolUnit::READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(const char* text)
{
    // A null pointer is read as an empty text, which Parse refuses with kMessageNotMolfile.
    return READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(text ? std::string_view(text) : std::string_view());
}

bool CMolUnit::READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(std::string_view text)
{
    // The text ends at its first zero byte, as a zero-terminated text would.
    text = text.substr(0, text.find('\0'));
    ParsedMolecule parsed;
    // With no molecule number left, the room is 0, so any molecule with atoms is refused as having
    // too many.
    const int32_t room = MoleculeCount >= kMaxMolecules ? 0 : kMaxAtoms - AllocatedAtoms;
    if (const int16_t refusal = Parse(text, room, parsed)) {
        LastErrorCode = refusal;
        return false;
    }
    const int32_t n = static_cast<int32_t>(parsed.atoms.size());
    if (n == 0) return false;

    if (!NewAtom(n)) {
        LastErrorCode = kMessageTooManyAtoms;
        return false;
    }
    ++MoleculeCount;
    MoleculeEnds[MoleculeCount] = MoleculeEnds[MoleculeCount - 1] + n;
    // Atom numbers of the text count from 1 within the molecule; adding base gives their position
    // in the model.
    const int32_t base = MoleculeEnds[MoleculeCount - 1];
    for (int32_t k = 1; k <= n; ++k) StoreAtom(parsed.atoms[k - 1], Atom(base + k));

    for (const ParsedBond& bond : parsed.bonds) {
        AtomRecord& first = Atom(base + bond.first);
        AtomRecord& second = Atom(base + bond.second);
        // A stereo mark shifts the second atom one unit below the first (1) or above it (6). The
        // bonds are taken in the order of the text, so shifts add up: with all atoms at 0, marks
        // of 1 on bonds 1-2 and then 2-3 give -1 and -2.
        if (bond.stereo == 1) second.Z = Real6::From(first.Z.Value() - 1.0L);
        if (bond.stereo == 6) second.Z = Real6::From(first.Z.Value() + 1.0L);
        second.SavedZ = second.Z;
        const int i = ++first.NeighbourCount;
        const int j = ++second.NeighbourCount;
        first.Neighbours[i] = static_cast<int16_t>(base + bond.second);
        second.Neighbours[j] = static_cast<int16_t>(base + bond.first);
        uint8_t order = 1;
        uint8_t type = 1;
        // An aromatic bond is stored with order 1 and bond type 4. Values outside 1 to 4 become
        // plain single bonds.
        if (bond.type == 4) {
            MakeAromaticSymbol(first);
            MakeAromaticSymbol(second);
            type = 4;
        } else if (bond.type >= 1 && bond.type <= 3) {
            order = type = static_cast<uint8_t>(bond.type);
        }
        first.BondOrders[i] = second.BondOrders[j] = order;
        first.BondTypes[i] = second.BondTypes[j] = type;
    }
    // Comes after StoreAtom, so a charge from the property block replaces the one from the atom
    // line. Of several entries for one atom, the last counts.
    for (const auto& [atom, charge] : parsed.charges) Atom(base + atom).Charge = charge;

    // Typing starts only when the symbols, bonds and charges of all atoms are in place.
    URCENIE_TYPOV_PRE_ATOMY();
    CORRECTIONS_OF_TYPES();

    for (int32_t a = base + 1; a <= base + n; ++a) {
        AtomRecord& atom = Atom(a);
        uint8_t hydrogens = 0;
        for (int k = 1; k <= atom.NeighbourCount; ++k)
            if (Atom(atom.Neighbours[k]).AtomicNumber == 1) ++hydrogens;
        atom.HydrogenCount = hydrogens;
    }
    // Reports the first atom left without a type, yet the molecule stays in the model and the
    // result is true. A caller that needs every atom typed must look at LastErrorCode as well.
    for (int32_t a = base + 1; a <= base + n; ++a) {
        if (Atom(a).AtomType != kTypeUntyped) continue;
        LastErrorCode = kMessageUnidentifiedElement;
        LastErrorDetail.Assign(Atom(a).Symbol.View());
        break;
    }
    return true;
}

} // namespace propengine
