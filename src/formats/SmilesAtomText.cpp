// Atom and bond texts of the SMILES and SLN writer: symbols, query forms,
// brackets, chirality, hydrogens, charges and reaction maps.
#include "formats/SmilesWriter.h"

#include "core/kvIsotopes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Valence codes an atom is written with outside brackets; "noH" values only
// without hydrogens, "aromatic" values only for an aromatic atom, both marks
// together only for an aromatic atom without hydrogens.
struct PlainValenceRow {
    const char* symbol;
    int normal;
    // This is the bitwise complement: a normal valence of 3 pairs with -4.
    int abnormalCode; // the complement of the normal valence, accepted too
    int noH[3];
    int aromatic[2];
    int aromaticNoH[2];
};

constexpr PlainValenceRow kPlainValences[] = {
    {"F", 1, -2, {3, 5, 7}, {0, 0}, {0, 0}},  {"Cl", 1, -2, {3, 5, 7}, {0, 0}, {0, 0}},
    {"Br", 1, -2, {3, 5, 7}, {0, 0}, {0, 0}}, {"I", 1, -2, {3, 5, 7}, {0, 0}, {0, 0}},
    {"O", 2, -3, {0, 0, 0}, {3, 0}, {0, 0}},  {"S", 2, -3, {4, 6, 0}, {0, 0}, {3, 5}},
    {"B", 3, -4, {0, 0, 0}, {4, 0}, {0, 0}},  {"N", 3, -4, {5, 0, 0}, {0, 0}, {4, 6}},
    {"P", 3, -4, {5, 0, 0}, {0, 0}, {4, 6}},  {"C", 4, -5, {0, 0, 0}, {0, 0}, {0, 0}},
};

// Zero pads the unused places of the table's lists, so a code of 0 must never count as found.
bool Contains(const int* values, size_t count, int value) {
    return value != 0 && std::find(values, values + count, value) != values + count;
}

// Returns false for a symbol outside the table, which includes list and wildcard texts. An
// aromatic S with code 3 passes with 0 hydrogens and fails with 1. A negative hydrogen count is
// not 0, so it does not open the "noH" lists.
bool PlainValence(const std::string& symbol, int code, int hydrogens, bool aromatic) {
    for (const PlainValenceRow& row : kPlainValences) {
        if (symbol != row.symbol) continue;
        if (code == row.normal || code == row.abnormalCode) return true;
        if (hydrogens == 0 && Contains(row.noH, 3, code)) return true;
        if (aromatic && Contains(row.aromatic, 2, code)) return true;
        return aromatic && hydrogens == 0 && Contains(row.aromaticNoH, 2, code);
    }
    return false;
}

bool IsOrganicSymbol(const std::string& s) {
    static const char* const kOrganic[] = {"B", "C", "N", "O", "Cl", "P", "S", "F", "I", "Br"};
    return std::any_of(std::begin(kOrganic), std::end(kOrganic), [&s](const char* o) { return s == o; });
}

bool WrittenLowerCase(const std::string& s) {
    static const char* const kAromatic[] = {"B", "C", "N", "O", "P", "S", "Se", "As", "Te"};
    return std::any_of(std::begin(kAromatic), std::end(kAromatic), [&s](const char* o) { return s == o; });
}

// Gives an empty string for 0 and for negative numbers, which SymbolText turns into the any-atom
// text.
std::string ElementSymbol(int32_t element) {
    return element > 0 ? Elements_GetByNumber(element).Symbol() : std::string();
}

// An element list takes precedence over a label, and a label over the element. Elements 7 and 8
// become "#7,#8" in SMILES, or "!#7&!#8" when negated, and "Any[is=N,O]" in SLN.
std::string SymbolText(const LinearConnAtom& q, LinearMode mode) {
    const bool sln = mode == LinearMode::SLN;
    if (!q.elementList.empty()) {
        std::string text;
        if (sln) {
            text = q.elementListNegated ? "Any[not=" : "Any[is=";
            for (size_t i = 0; i < q.elementList.size(); ++i)
                text += (i ? "," : "") + ElementSymbol(q.elementList[i]);
            return text + "]";
        }
        for (size_t i = 0; i < q.elementList.size(); ++i) {
            // Excluded elements must be joined with "and": with "," an atom would pass as soon as
            // it differed from one of them.
            if (i) text += q.elementListNegated ? "&" : ",";
            text += (q.elementListNegated ? "!#" : "#") + std::to_string(q.elementList[i]);
        }
        return text;
    }
    if (q.label == "A") return sln ? "Any" : "*";
    if (q.label == "X") return sln ? "Any[is=F,Cl,Br,I]" : "F,Cl,Br,I";
    // A label other than "A" and "X" gives SLN a condition that no atom can meet, while SMILES
    // takes the label text as it is.
    if (!q.label.empty()) return sln ? "Any[is=C&not=C]" : q.label;
    const std::string symbol = ElementSymbol(q.element);
    if (symbol.empty()) return sln ? "Any" : "*";
    return symbol;
}

// Parity of a sequence by the exchanges that sort it.
bool OddPermutation(std::vector<int32_t> values) {
    // The list is a copy, so sorting leaves the caller's order alone. The sequence 3, 1, 2 needs
    // two exchanges and is even. Equal values are not exchanged.
    int exchanges = 0;
    for (size_t i = 0; i < values.size(); ++i)
        for (size_t j = 0; j + 1 < values.size() - i; ++j)
            if (values[j] > values[j + 1]) {
                std::swap(values[j], values[j + 1]);
                ++exchanges;
            }
    return exchanges % 2 == 1;
}

} // namespace

// Where a neighbour stands in the written neighbour order of an atom: the
// bond, or for a ring closure the ring mark written at the atom.
int32_t LinearFragBuilder::NeighbourPosition(int32_t atom, int32_t bond) const {
    // A negative bond stands for an implicit neighbour, which takes the place of the atom itself.
    // The position maps must be filled before this call, since at() throws for an atom that has no
    // position.
    if (bond < 0) return m_atomPos.at(atom);
    // The key holds the atom as well as the bond because a ring closure has a mark at each of its
    // two ends, and each end needs its own position.
    const auto closure = m_closurePos.find({bond, atom});
    if (closure != m_closurePos.end()) return closure->second;
    const auto found = m_bondPos.find(bond);
    return found == m_bondPos.end() ? m_atomPos.at(atom) : found->second;
}

// Compares the stored neighbour order with the written one. Positions 4, 2, 7, 9 need one
// exchange, so they are odd and give "@" in SMILES; an even order gives "@@".
std::string LinearFragBuilder::ChiralityText(const LinearConnAtom& q, LinearMode mode) const {
    std::vector<int32_t> positions;
    for (int32_t b : q.stereoList)
        positions.push_back(NeighbourPosition(q.index, b));
    const bool odd = OddPermutation(positions);
    if (mode == LinearMode::SLN) return odd ? "S=I" : "S=N";
    return odd ? "@" : "@@";
}

bool LinearFragBuilder::HasAromaticBond(int32_t atom) const {
    const LinearConnAtom& q = m_tab.Atom(atom);
    return std::any_of(q.bondList.begin(), q.bondList.end(),
                       [this](int32_t b) { return b >= 0 && m_tab.Bond(b).type == LinearBond::kAromatic; });
}

std::string LinearFragBuilder::AtomText(int32_t index, bool needsID, LinearMode mode) const {
    const LinearConnAtom& q = m_tab.Atom(index);
    const bool sln = mode == LinearMode::SLN;
    const std::string id = (sln && needsID) ? std::to_string(index + 1) : std::string();
    std::string symbol = SymbolText(q, mode);
    const bool aromatic = !sln && HasAromaticBond(index);
    // The valence test needs the symbol in its capital form, so it has to come before the
    // lower-casing further down.
    const bool valenceBrackets = sln || !PlainValence(symbol, q.valenceCode, q.hydrogenCount, aromatic);

    // A carbon with a double, triple or aromatic bond is no stereocentre, whatever
    // ordering the drawing gave it (the far end of a wedge from a ring atom).
    const bool multiplyBondedCarbon =
        q.element == 6 && std::any_of(q.bondList.begin(), q.bondList.end(), [this](int32_t b) {
            const int32_t type = b >= 0 ? m_tab.Bond(b).type : LinearBond::kSingle;
            return type == LinearBond::kDouble || type == LinearBond::kTriple || type == LinearBond::kAromatic;
        });
    std::string chirality;
    if (q.geometry == 7 && !q.stereoList.empty() && !(symbol == "N" && q.valenceCode == 3) && !multiplyBondedCarbon)
        chirality = ChiralityText(q, mode);
    std::string ring;
    // A restriction of 0 excludes rings and is written in SMILES alone; 3 and 4 are written in SLN
    // alone. The SMILES forms carry their own ";" because they are appended after the rest of the
    // atom.
    if (q.ringBondRestriction == 0 && !sln)
        ring = ";!R";
    else if (q.ringBondRestriction == 2)
        ring = sln ? "r" : ";R1";
    else if ((q.ringBondRestriction == 3 || q.ringBondRestriction == 4) && sln)
        ring = "r";
    const std::string substituents =
        q.substituentLimit >= 0 ? ";" + std::to_string(int(q.substituentLimit)) : "";

    // This must also run before the lower-casing: "c" is not in the list of organic symbols, so
    // every aromatic carbon would end up in brackets.
    bool brackets = !IsOrganicSymbol(symbol) || !chirality.empty() || !ring.empty() || !substituents.empty();
    // Changes the first letter alone, so "Se" becomes "se".
    if (aromatic && WrittenLowerCase(symbol)) symbol[0] = char(symbol[0] - 'A' + 'a');
    const std::string isotope = q.isotope != 0 ? (sln ? "I=" : "") + std::to_string(q.isotope) : "";
    // A size of one is left unsaid: +1 gives "+" and -2 gives "-2".
    std::string charge;
    if (q.charge != 0)
        charge = std::string(q.charge > 0 ? "+" : "-") +
                 (std::abs(q.charge) > 1 ? std::to_string(std::abs(q.charge)) : "");
    // Map number 0 is written; a negative number means no map.
    const std::string map = q.mapNumber >= 0 ? ":" + std::to_string(q.mapNumber) : "";
    brackets = brackets || !isotope.empty() || !charge.empty() || !map.empty();

    int32_t m = q.hydrogenCount;
    // Decodes a negative carbon count for SLN: -4 becomes 3 and -1 becomes 0.
    if (sln && q.element == 6 && q.label.empty() && m < 0) m = -1 - m;
    std::string hydrogens;
    // A count of 0 writes no "H" but still asks for brackets, since a bare SMILES atom would be
    // read with implied hydrogens. A negative count writes nothing and does not ask for brackets
    // by itself.
    if (m >= 0 && (valenceBrackets || brackets)) {
        if (m >= 1) hydrogens = "H" + (m > 1 ? std::to_string(m) : std::string());
        brackets = true;
    }

    if (!sln) {
        // SMILES fixes the order of these parts inside the brackets: a nitrogen with three
        // hydrogens and charge +1 gives "[NH3+]".
        const std::string inner =
            isotope + symbol + chirality + hydrogens + charge + map + ring + substituents;
        return brackets ? "[" + inner + "]" : inner;
    }
    if (id.empty() && isotope.empty() && chirality.empty() && charge.empty()) return symbol + hydrogens;
    // The ID stands apart from the attributes with ":", they from each other with ";".
    std::string inner = id;
    // With ID 3, charge +1 and isotope 13 a carbon becomes "C[3:+;I=13]"; without the ID it is
    // "C[+;I=13]". Hydrogens follow the closing bracket.
    const std::string* parts[] = {&charge, &isotope, &chirality, &ring};
    bool first = true;
    for (const std::string* part : parts) {
        if (part->empty()) continue;
        if (!inner.empty()) inner += first && !id.empty() ? ":" : ";";
        inner += *part;
        first = false;
    }
    return symbol + "[" + inner + "]" + hydrogens;
}

namespace {

struct BondTextRow {
    int32_t type;
    const char* smiles;
    const char* sln;
};

// An empty text means the bond is left unsaid. An aromatic bond is silent in SMILES because
// lower-case atoms imply it, while SLN writes ":". Bond directions have no text in the SLN column.
constexpr BondTextRow kBondTexts[] = {
    {LinearBond::kSingle, "", ""},
    {LinearBond::kDouble, "=", "="},
    {LinearBond::kTriple, "#", "#"},
    {LinearBond::kUp, "/", ""},
    {LinearBond::kDown, "\\", ""},
    {LinearBond::kUpOrUnspecified, "/?", ""},
    {LinearBond::kDownOrUnspecified, "\\?", ""},
    {LinearBond::kSingleOrDouble, "-,=", "-="},
    {LinearBond::kSingleOrAromatic, "-,:", "-:"},
    {LinearBond::kDoubleOrAromatic, "=,:", "=:"},
    {LinearBond::kAromatic, "", ":"},
    {LinearBond::kAny, "~", "~"},
    {LinearBond::kAnyInRing, "@", "~[R]"},
    {LinearBond::kDoubleWavy, "=", "="},
};

} // namespace

// The table gives the base text, the special cases adjust it, and the ring or chain condition
// comes last because its form depends on whether any text stands before it.
std::string LinearFragBuilder::BondText(const LinearFragBond& node, LinearMode mode) const {
    const LinearConnBond& bond = m_tab.Bond(node.bond);
    const bool sln = mode == LinearMode::SLN;
    std::string text;
    for (const BondTextRow& row : kBondTexts)
        if (row.type == bond.type) text = sln ? row.sln : row.smiles;
    if (sln && bond.type == LinearBond::kSingle && node.toHydrogen) text = "-";
    if (sln && bond.type == LinearBond::kDouble) text += node.extra;
    // A single bond between two atoms written in lower case must be said,
    // or it reads as aromatic (the bonds between the rings of biphenylene).
    if (!sln && bond.type == LinearBond::kSingle && text.empty() && HasAromaticBond(bond.atom1) &&
        HasAromaticBond(bond.atom2))
        text = "-";
    // This text already ends in "[R]"; going on with topology 1 would write the ring condition
    // twice.
    if (bond.type == LinearBond::kAnyInRing && sln) return text;
    // The ";" joins the condition to a bond text already there: a double bond in a ring gives
    // "=;@" in SMILES, and an unsaid single bond gives "@".
    if (bond.topology == 1)
        text += sln ? "[R]" : (text.empty() ? "@" : ";@");
    else if (bond.topology == 2)
        text += sln ? "[!R]" : (text.empty() ? "!@" : ";!@");
    return text;
}
