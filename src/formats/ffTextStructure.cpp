/*
 * Reads three text structure formats into one list of atoms and bonds, numbered from 1, and hands
 * it on as a ParsedAtomTable. The constructor picks a reader by mode and runs it to completion;
 * each reader pulls lines from an ffLineReader and appends through NewAtom and NewBond, so bonds
 * refer to atoms by position. Clean-up follows: hydrogen folding for connection-table text, then
 * carbon labels for every mode. Input that a reader refuses leaves the constructor as an
 * ffTextError.
 */
#include "formats/ffTextStructure.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <utility>
#include <vector>

#include "core/kvIsotopes.h"
#include "formats/ffLineReader.h"

namespace {

const char kTextUnexpectedEnd[] = "Unexpected end of file.";
const char kTextBondAtomRange[] = "Atom number in bond record is out of range.";
const char kTextBadCount[] = "Number of atoms or bonds must be at least 1 but less than 10000.";
const char kBadPower[] = "The coordinate scale power must not be negative.";
constexpr int64_t kTextMaxCount = 10000;

struct ChemNoteBondType {
    int32_t type, order, display;
};

const ChemNoteBondType kChemNoteBonds[] = {
    {2, 2, 0}, {3, 4, 0}, {4, 1, 6}, {5, 1, 3}, {7, 0x80, 1}, {13, 1, 1}, {14, 1, 2}, {18, 1, 8}, {19, 1, 5},
};

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// A computed field value held in the int32 record, out-of-range values pinned
// to the ends of the range.
int32_t SaturatedInt32(double value)
{
    // The negated comparison also catches NaN; converting NaN or an out-of-range double to int32_t
    // is undefined behaviour.
    if (!(value > double(INT32_MIN))) return INT32_MIN;
    if (value >= double(INT32_MAX)) return INT32_MAX;
    return int32_t(value);
}

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Reads two declared counts; negative or too large counts are refused.
void ReadCounts(ffLineReader& r, const std::string& text, int32_t& atoms, int32_t& bonds)
{
    std::istringstream fields(text);
    int64_t a = 0, b = 0;
    fields >> a >> b;
    if (a < 0 || b < 0 || a >= kTextMaxCount || b >= kTextMaxCount) r.Fail(kTextBadCount);
    atoms = int32_t(a);
    bonds = int32_t(b);
}

// Turns the type and flags of a bond record into order and display. Flags are a plain number for
// single bonds but a set of bits for double bonds; types 3 to 6 ignore them, and an unlisted type
// leaves the bond as NewBond made it.
void ApplyConnTabBondType(ffTextBond& bond, int32_t type, int32_t flags)
{
    switch (type) {
    case 1:
        bond.order = 1;
        // Flags 1 to 11 are stored one lower, so 4 gives display 3; 12 to 17 change the order
        // instead.
        if (flags >= 1 && flags <= 11)
            bond.display = flags - 1;
        else if (flags == 12 || flags == 13)
            bond.order = 0x1000;
        else if (flags == 14)
            bond.order = -1;
        else if (flags == 15)
            bond.order = 3;
        else if (flags == 16)
            bond.order = 0x82;
        else if (flags == 17)
            bond.order = 0x81;
        // Flags 13 shares its order with 12 but trades the ends, which the caller has already
        // range-checked.
        if (flags == 13) std::swap(bond.atom1, bond.atom2);
        break;
    case 2:
        bond.order = 2;
        // The bit of value 1 wins over 2, and 8 is added afterwards: flags 9 gives 2 + 8 = 10,
        // flags 2 gives 0.
        bond.doublePosition = (flags & 1) ? 2 : (flags & 2) ? 0 : 1;
        if (flags & 8) bond.doublePosition += 8;
        if (flags & 4) {
            bond.display = 0;
            bond.display2 = 1;
        } else if (flags & 0x10) {
            bond.display = 5;
        } else if (flags & 0x20) {
            bond.display = 8;
        } else if (flags & 0x40) {
            bond.order = 0x80;
            bond.display = 1;
        } else {
            // The bits 4, 16, 32 and 64 are known to be clear here, so flags below 128 give
            // display 0.
            bond.display = flags & ~(1 | 2 | 8);
        }
        break;
    case 3: bond.order = 4; break;
    case 4: bond.order = 8; break;
    case 5: bond.order = 0x10; break;
    case 6: bond.order = 0x20; break;
    default: break;
    }
}

bool IsElementSymbol(const std::string& symbol)
{
    char length = 0;
    const int number = Elements_LookupSymbol(symbol.c_str(), int(symbol.size()), &length, false);
    return number != 0 && size_t(length) == symbol.size();
}

// A connection-table atom text that is no element symbol but a label of one
// ("OH", "NH2", "CH3"): the element and its hydrogens. False for any other
// text ("OMe").
bool SplitHydrogenLabel(const std::string& text, std::string& symbol, int32_t& hydrogens)
{
    char length = 0;
    const int number = Elements_LookupSymbol(text.c_str(), int(text.size()), &length, false);
    if (number == 0 || length <= 0 || size_t(length) >= text.size() || text[size_t(length)] != 'H') return false;
    const std::string digits = text.substr(size_t(length) + 1);
    // At most one digit may follow the H: "NH2" passes with 2, "CH10" does not. The cast keeps
    // isdigit defined for negative char values.
    if (digits.size() > 1 || (digits.size() == 1 && !std::isdigit((unsigned char)digits[0]))) return false;
    symbol = text.substr(0, size_t(length));
    if (!IsElementSymbol(symbol)) return false;
    hydrogens = digits.empty() ? 1 : digits[0] - '0';
    return true;
}

} // namespace

ffTextStructure::ffTextStructure(std::istream& in, int mode)
{
    ffLineReader reader(in);
    if (mode == kChemNote)
        ReadChemNote(reader);
    else if (mode == kConnTabText) {
        ReadConnTabText(reader);
        // Must come before FixCarbonLabels: methane listed with four hydrogens has to lose them
        // first, so that its carbon has no bonds left and gets the label CH4.
        FoldTerminalHydrogens();
    } else
        ReadSMD(reader);
    FixCarbonLabels();
}

// Appends an atom numbered by its position and keeps atomCount in step. The reference holds until
// the next NewAtom, since the growing vector may move its elements.
ffTextAtom& ffTextStructure::NewAtom()
{
    atoms.emplace_back();
    atoms.back().number = int32_t(atoms.size());
    atomCount = int32_t(atoms.size());
    return atoms.back();
}

ffTextBond& ffTextStructure::NewBond()
{
    bonds.emplace_back();
    bonds.back().number = int32_t(bonds.size());
    bondCount = int32_t(bonds.size());
    return bonds.back();
}

// Reads the atom block, then the bond block; each ends at a line starting with an asterisk or at
// the end of the file. A file without the atom header is refused.
void ffTextStructure::ReadChemNote(ffLineReader& r)
{
    do {
        if (!r.ReadLine()) r.Fail(kTextUnexpectedEnd);
    } while (!(r.Line().size() >= 7 && StartsWith(r.Line(), "* Atom#")));
    while (r.ReadLine() && !StartsWith(r.Line(), "*")) {
        ffTextAtom& atom = NewAtom();
        std::istringstream fields(r.Line());
        int32_t ignored = 0, ix = 0, iy = 0, iz = 0, charge = 0, isotope = 0;
        double x = 0, y = 0, partial = 0;
        std::string type;
        fields >> ignored >> atom.symbol >> type >> x >> y >> ix >> iy >> iz >> ignored >> partial >>
            charge >> ignored >> isotope;
        // The lone-pair, chirality and ring columns, then the radical ("frad").
        int32_t radical = 0;
        fields >> ignored >> ignored >> ignored >> radical;
        if (radical >= 1 && radical <= 3) atom.radical = radical;
        if (x == 0 && y == 0 && (ix != 0 || iy != 0 || iz != 0)) {
            x = ix;
            y = iy;
        }
        // Scales by a hundredth and turns the y axis over: 150, 200 becomes 1.5, -2.
        atom.x = x * 0.01;
        atom.y = y * -0.01;
        atom.charge = charge;
        atom.isotope = isotope;
    }
    r.ReadLine(); // the column header under "* Bond List"
    while (r.ReadLine() && !StartsWith(r.Line(), "*")) {
        ffTextBond& bond = NewBond();
        std::istringstream fields(r.Line());
        int32_t ignored = 0, type = 0;
        fields >> ignored >> type >> bond.atom1 >> bond.atom2;
        // A type without a row in the table stays a single bond; type 5 gets order 1 and display
        // 3.
        bond.order = 1;
        for (const ChemNoteBondType& row : kChemNoteBonds)
            if (row.type == type) {
                bond.order = row.order;
                bond.display = row.display;
            }
    }
}

// Reads the title, the counts, then the declared atom and bond lines. Atoms must come first,
// because each bond is checked against their number.
void ffTextStructure::ReadConnTabText(ffLineReader& r)
{
    r.ReadLine();
    title = r.Line();
    r.ReadLine();
    int32_t declaredAtoms = 0, declaredBonds = 0;
    ReadCounts(r, r.Line(), declaredAtoms, declaredBonds);
    for (int32_t i = 0; i < declaredAtoms; ++i) {
        r.ReadLine();
        ffTextAtom& atom = NewAtom();
        atom.x = r.RealAt(0, 10);
        atom.y = r.RealAt(10, 10);
        atom.z = r.RealAt(20, 10);
        atom.symbol = Trim(r.Substring(31));
        // A line with no text from index 31 on is read again as fields separated by white space,
        // which replace the coordinates taken from the fixed columns.
        if (atom.symbol.empty()) {
            std::istringstream fields(r.Line());
            fields >> atom.x >> atom.y >> atom.z >> atom.symbol;
        }
        if (atom.symbol.empty()) throw ffTextError(kTextUnexpectedEnd, r.LineNumber(), r.Line());
        // Trailing signs are charges and come off before the symbol is looked up: "O--" becomes O
        // with charge -2. The size test keeps a lone sign from leaving an empty symbol.
        while (atom.symbol.size() > 1 && atom.symbol.back() == '+') {
            atom.symbol.pop_back();
            ++atom.charge;
        }
        while (atom.symbol.size() > 1 && atom.symbol.back() == '-') {
            atom.symbol.pop_back();
            --atom.charge;
        }
        // "NH3" becomes N with three hydrogens; a text of neither form, such as "OMe", is kept as
        // the label of an atom stored as C.
        if (!IsElementSymbol(atom.symbol)) {
            std::string symbol;
            int32_t hydrogens = 0;
            if (SplitHydrogenLabel(atom.symbol, symbol, hydrogens)) {
                atom.symbol = symbol;
                atom.hydrogens = hydrogens;
            } else {
                atom.label = atom.symbol;
                atom.symbol = "C";
            }
        }
    }
    r.expectedCount = declaredAtoms;
    for (int32_t i = 0; i < declaredBonds; ++i) {
        if (r.AtEnd()) {
            r.ReadLine();
            r.Fail(kTextUnexpectedEnd);
        }
        r.ReadLine();
        ffTextBond& bond = NewBond();
        std::istringstream fields(r.Line());
        int32_t type = 0, flags = 0;
        fields >> bond.atom1 >> bond.atom2 >> type >> flags;
        // FoldTerminalHydrogens relies on this check: it indexes its tables by bond ends without
        // testing them when it rebuilds the bonds.
        if (bond.atom1 < 1 || bond.atom1 > r.expectedCount || bond.atom2 < 1 ||
            bond.atom2 > r.expectedCount || bond.atom1 == bond.atom2)
            r.Fail(kTextBondAtomRange);
        ApplyConnTabBondType(bond, type, flags);
    }
}

// Reads one table of counts, atoms and bonds. offset is the number of atoms from earlier
// structures; adding it turns the table's own numbers into positions in the joint list, so atom 2
// at offset 5 becomes 7.
void ffTextStructure::ReadSMDTable(ffLineReader& r, int32_t offset)
{
    r.ReadLine();
    int32_t declaredAtoms = 0, declaredBonds = 0;
    ReadCounts(r, r.Line(), declaredAtoms, declaredBonds);
    for (int32_t i = 0; i < declaredAtoms; ++i) {
        // A table that ends before its declared atoms is cut short (a count of
        // 9,999 in a file of a few bytes made as many atoms of nothing).
        if (!r.ReadLine()) r.Fail(kTextUnexpectedEnd);
        ffTextAtom& atom = NewAtom();
        const std::string& line = r.Line();
        // Takes two characters when the second is lower case, otherwise one; the number fields
        // start at index 2 either way.
        atom.symbol = line.substr(0, line.size() > 1 && std::islower((unsigned char)line[1]) ? 2 : 1);
        if (!IsElementSymbol(atom.symbol)) {
            atom.label = Trim(atom.symbol);
            atom.symbol = "C";
        }
        if (line.size() <= 2) continue;
        std::istringstream fields(line.substr(2));
        int32_t hydrogens = atom.hydrogens, ignored = 0, charge = 0, radical = 0, difference = 0;
        fields >> hydrogens >> ignored >> charge >> radical >> difference;
        atom.hydrogens = hydrogens;
        atom.charge = charge;
        atom.radical = SaturatedInt32(2.0 * radical); // a huge field must not overflow
        if (difference != 0) {
            char length = 0;
            const int number =
                Elements_LookupSymbol(atom.symbol.c_str(), int(atom.symbol.size()), &length, false);
            // The field is a difference from the main isotope. Adding 0.5 before the floor rounds
            // to the nearest whole mass: 12 with difference 1 gives floor(13.5) = 13.
            atom.isotope = SaturatedInt32(std::floor(Elements_MainIsotopeMass(number) + difference + 0.5));
        }
    }
    for (int32_t i = 0; i < declaredBonds; ++i) {
        if (r.AtEnd()) {
            r.ReadLine();
            r.Fail(kTextUnexpectedEnd);
        }
        r.ReadLine();
        ffTextBond& bond = NewBond();
        std::istringstream fields(r.Line());
        int32_t type = 0, stereo = 0;
        fields >> bond.atom1 >> bond.atom2 >> type >> stereo;
        // Numbers count within the structure; a huge one must not overflow.
        bond.atom1 = SaturatedInt32(double(bond.atom1) + offset);
        bond.atom2 = SaturatedInt32(double(bond.atom2) + offset);
        if (type == 1) {
            bond.order = 1;
            bond.display = stereo == 1 ? 6 : stereo == 4 ? 8 : stereo == 6 ? 3 : 0;
        } else if (type == 2) {
            bond.order = 2;
        } else if (type == 3) {
            bond.order = 4;
        }
    }
}

// A negative power would make the divisor 0; such files are refused.
void ffTextStructure::ReadSMDCoordinates(ffLineReader& r, int32_t offset)
{
    r.ReadLine();
    std::istringstream head(r.Line());
    int32_t power = 0;
    head >> power;
    if (power < 0) r.Fail(kBadPower);
    double divisor = 1.0;
    // The cap at 308 keeps the divisor finite, as 10^309 exceeds a double. Power 4 gives 10000, so
    // a stored 15000 reads as 1.5.
    for (int32_t i = 0; i < power && i < 308; ++i)
        divisor *= 10.0;
    // One line is read per atom since the latest >STRT, so the atom table has to come before this
    // block.
    for (size_t i = size_t(offset); i < atoms.size(); ++i) {
        r.ReadLine();
        std::istringstream fields(r.Line());
        fields >> atoms[i].x >> atoms[i].y >> atoms[i].z;
        atoms[i].x /= divisor;
        atoms[i].y /= divisor;
        atoms[i].z /= divisor;
    }
}

// Attaches "number: text" lines to atoms of the current structure. The first line that does not
// fit stays current in the reader, and ReadSMD goes on from it.
void ffTextStructure::ReadSMDLabels(ffLineReader& r, int32_t offset)
{
    r.ReadLine(); // count and format
    while (r.ReadLine()) {
        const std::string& line = r.Line();
        const size_t colon = line.find(':');
        if (StartsWith(line, ">") || colon == std::string::npos) return;
        std::istringstream number(line.substr(0, colon));
        int32_t n = 0;
        number >> n;
        // 64-bit arithmetic keeps a huge number from overflowing. At offset 3, label number 2 goes
        // to index 4; numbers outside the list are dropped.
        const int64_t index = int64_t(offset) + n - 1;
        if (n >= 1 && index < int64_t(atoms.size()))
            atoms[size_t(index)].label = Trim(line.substr(colon + 1));
    }
}

// Walks the blocks of the file, with r.Line() as the line to examine at the top of each turn.
// Several structures may follow one another in one list; without a >STRT line the result is empty
// and no error is raised.
void ffTextStructure::ReadSMD(ffLineReader& r)
{
    do {
        if (!r.ReadLine()) return;
    } while (!(r.Line().size() > 4 && StartsWith(r.Line(), ">STRT")));
    int32_t offset = 0;
    bool more = r.ReadLine();
    while (more) {
        const std::string line = r.Line();
        if (!StartsWith(line, ">")) {
            more = r.ReadLine();
        } else if (StartsWith(line, ">STRT")) {
            offset = int32_t(atoms.size());
            more = r.ReadLine();
        } else if (StartsWith(line, ">CT")) {
            ReadSMDTable(r, offset);
            more = r.ReadLine();
        } else if (StartsWith(line, ">CO")) {
            ReadSMDCoordinates(r, offset);
            more = r.ReadLine();
        } else if (StartsWith(line, ">LB")) {
            ReadSMDLabels(r, offset);
            // ReadSMDLabels has already read one line ahead, so another ReadLine here would skip
            // the next block's header. The loop ends once that line is empty and the stream is
            // exhausted.
            more = !r.Line().empty() || !r.AtEnd();
        } else {
            // Another block: its header line is passed over here, and any data lines
            // that follow it are passed over as lines that do not begin with ">".
            // A header that carries its data on the same line (">DTCR ...") is
            // therefore followed directly by the next block.
            more = r.ReadLine();
        }
    }
}

namespace {

// The hydrogens an atom's usual valence leaves after the given bonds; -1 when
// the element has no valence or every usual valence is already passed.
int32_t UsualHydrogens(const ffTextAtom& atom, int32_t bonds)
{
    char length = 0;
    const int number = Elements_LookupSymbol(atom.symbol.c_str(), int(atom.symbol.size()), &length, false);
    if (number < 1 || size_t(length) != atom.symbol.size() || atom.charge < -8 || atom.charge > 8) return -1;
    // The charge shifts the atomic number: N with charge 1 gives 7 - 1 = 6. A result outside 1 to
    // 109 is answered with -1 before any valence is looked up.
    const int shifted = number - atom.charge;
    if (shifted < 1 || shifted > 109) return -1;
    // The first listed valence that covers the bonds decides: with 2, 4 and 6 listed and three
    // bonds, the answer is 4 - 3 = 1.
    const ElementValences& usual = Elements_GetByNumber(number).Valences(atom.charge);
    for (int i = 0; i < usual.count && i < ElementValences::kMaxValues; ++i)
        if (usual.values[i] >= bonds) return usual.values[i] - bonds;
    return -1;
}

} // namespace

// Hydrogen atoms that end a plain single bond become their neighbour's
// hydrogen count, so that a file listing every hydrogen opens as the structure
// drawn with labels. A carbon's count is left to its valence when that gives
// the same number; one the valence does not give is kept (the format has no
// radical field: a neutral carbon one hydrogen short is a radical).
void ffTextStructure::FoldTerminalHydrogens()
{
    std::vector<int32_t> degree(atoms.size() + 1, 0);
    for (const ffTextBond& bond : bonds)
        for (int32_t end : {bond.atom1, bond.atom2})
            if (end >= 1 && end <= int32_t(atoms.size())) ++degree[size_t(end)];
    // A hydrogen with a charge, isotope, radical, label or second bond has to stay an atom, since
    // a bare count could not hold that.
    auto plainHydrogen = [&](int32_t n) {
        const ffTextAtom& a = atoms[size_t(n - 1)];
        return a.symbol == "H" && a.label.empty() && a.charge == 0 && a.isotope == 0 && a.radical == 0 &&
               degree[size_t(n)] == 1;
    };
    std::vector<bool> folded(atoms.size() + 1, false);
    std::vector<int32_t> foldedOn(atoms.size() + 1, 0);
    for (const ffTextBond& bond : bonds) {
        // A bond with a display of its own carries drawing information that would be lost with the
        // hydrogen.
        if (bond.order != 1 || bond.display != 0 || bond.display2 != 0) continue;
        for (auto [h, other] : {std::pair{bond.atom1, bond.atom2}, std::pair{bond.atom2, bond.atom1}}) {
            if (h < 1 || other < 1 || h > int32_t(atoms.size()) || other > int32_t(atoms.size())) continue;
            // A neighbour that is itself H is passed over, so molecular hydrogen stays two atoms.
            if (!plainHydrogen(h) || atoms[size_t(other - 1)].symbol == "H" || folded[size_t(other)]) continue;
            folded[size_t(h)] = true;
            ++foldedOn[size_t(other)];
            ffTextAtom& heavy = atoms[size_t(other - 1)];
            // A negative count is taken as 0, so the two hydrogens of water give 1, then 2. Carbon
            // waits for the valence comparison below.
            if (heavy.symbol != "C") heavy.hydrogens = std::max(heavy.hydrogens, 0) + 1;
            break;
        }
    }
    // The bond valence of each carbon that got hydrogens, without those; -1
    // when a bond's order is not a plain single, double or triple one.
    std::vector<int32_t> valence(atoms.size() + 1, 0);
    for (const ffTextBond& bond : bonds) {
        if (bond.atom1 < 1 || bond.atom2 < 1 || bond.atom1 > int32_t(atoms.size()) ||
            bond.atom2 > int32_t(atoms.size()) || folded[size_t(bond.atom1)] || folded[size_t(bond.atom2)])
            continue;
        const int32_t order = bond.order == 1 ? 1 : bond.order == 2 ? 2 : bond.order == 4 ? 3 : -1;
        // -1 sticks: after one bond of another order, later bonds do not bring the sum back.
        for (int32_t end : {bond.atom1, bond.atom2})
            if (valence[size_t(end)] >= 0) valence[size_t(end)] = order < 0 ? -1 : valence[size_t(end)] + order;
    }
    for (size_t n = 1; n <= atoms.size(); ++n) {
        ffTextAtom& carbon = atoms[n - 1];
        if (foldedOn[n] == 0 || carbon.symbol != "C" || !carbon.label.empty() || valence[n] < 0) continue;
        const int32_t usual = UsualHydrogens(carbon, valence[n]);
        // A methyl carbon has one bond left, so valence 4 gives 3; that matches three folded
        // hydrogens and the count stays unstated.
        if (usual == foldedOn[n]) continue;
        carbon.hydrogens = foldedOn[n];
        // With two folded hydrogens that methyl carbon is one short of 3 and becomes a radical. A
        // lone carbon with two is two short of 4 and gets the count alone.
        if (usual == foldedOn[n] + 1 && carbon.charge == 0 && carbon.radical == 0 && carbon.isotope == 0)
            carbon.radical = 2; // doublet
    }
    // Maps old atom numbers to new ones, 0 for a folded atom. With C, H, O and the H folded, O
    // moves from 3 to 2 and a bond 1-3 becomes 1-2.
    std::vector<int32_t> renumber(atoms.size() + 1, 0);
    std::vector<ffTextAtom> kept;
    for (size_t i = 0; i < atoms.size(); ++i) {
        if (folded[i + 1]) continue;
        kept.push_back(atoms[i]);
        kept.back().number = int32_t(kept.size());
        renumber[i + 1] = int32_t(kept.size());
    }
    if (kept.size() == atoms.size()) return;
    std::vector<ffTextBond> keptBonds;
    for (ffTextBond bond : bonds) {
        if (folded[size_t(bond.atom1)] || folded[size_t(bond.atom2)]) continue;
        bond.atom1 = renumber[size_t(bond.atom1)];
        bond.atom2 = renumber[size_t(bond.atom2)];
        bond.number = int32_t(keptBonds.size()) + 1;
        keptBonds.push_back(bond);
    }
    atoms = std::move(kept);
    bonds = std::move(keptBonds);
    atomCount = int32_t(atoms.size());
    bondCount = int32_t(bonds.size());
}

// Writes out labels for two kinds of neutral carbon: one without bonds becomes CH4, and one with
// exactly two bonds, both double, as in the middle of allene, becomes C. Any other label already
// present is kept.
void ffTextStructure::FixCarbonLabels()
{
    std::vector<int32_t> degree(atoms.size(), 0);
    std::vector<bool> allDouble(atoms.size(), true);
    // Ends outside the atom list are skipped here, since the connection-table reader alone has
    // checked them.
    for (const ffTextBond& bond : bonds)
        for (int32_t end : {bond.atom1, bond.atom2})
            if (end >= 1 && end <= int32_t(atoms.size())) {
                ++degree[size_t(end - 1)];
                if (bond.order != 2) allDouble[size_t(end - 1)] = false;
            }
    for (size_t i = 0; i < atoms.size(); ++i) {
        ffTextAtom& atom = atoms[i];
        // A stated count (a carbene read with its two hydrogens) is no methane.
        if (atom.symbol != "C" || atom.charge != 0 || atom.radical != 0 || atom.isotope != 0 ||
            atom.hydrogens >= 0)
            continue;
        if (degree[i] == 0 && (atom.label.empty() || atom.label == "C"))
            atom.label = "CH4";
        else if (degree[i] == 2 && allDouble[i] && atom.label.empty())
            atom.label = "C";
    }
}

// Copies the atoms and bonds into parser records in the same order. Numbers stay one-based, so
// begin and end still match the number field of the atom records.
ParsedAtomTable ffTextStructure::AtomTable() const
{
    ParsedAtomTable table;
    for (const ffTextAtom& a : atoms) {
        ParsedAtomRecord record;
        record.number = a.number;
        record.x = a.x;
        record.y = a.y;
        record.z = a.z;
        record.symbol = a.symbol;
        record.isotope = int16_t(a.isotope);
        record.charge = a.charge;
        record.radical = a.radical;
        record.hydrogens = int16_t(a.hydrogens);
        record.label = a.label;
        table.atoms.push_back(record);
    }
    for (const ffTextBond& b : bonds) {
        ParsedBondRecord record;
        record.number = b.number;
        record.begin = b.atom1;
        record.end = b.atom2;
        record.order = b.order;
        record.display = b.display;
        record.display2 = b.display2;
        record.doublePosition = b.doublePosition;
        table.bonds.push_back(record);
    }
    return table;
}
