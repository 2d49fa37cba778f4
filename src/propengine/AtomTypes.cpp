/*
 * Builds the engine's constant atom tables and looks elements up by symbol. The type table and the
 * coordination table are computed at compile time: codes 0 to 52 come from explicit rows, and the
 * higher codes are derived by arithmetic, with code minus 100 as the atomic number. The element
 * table is filled on its first request from the list of masses and symbols that also names the
 * generic types. LoadTypeTables and ReleaseTypeTables manage separately allocated state, and the
 * constant tables depend on neither call.
 */
#include "propengine/AtomTypes.h"
#include "propengine/ContributionTables.h"

#include "propengine/LibraryState.h"

namespace propengine {

namespace {

// The position of a row in kElements is its atomic number, so inserting or reordering rows would
// renumber the elements after them. The symbol views point at string literals, which last for the
// whole program.
struct ElementData {
    std::string_view symbol;
    long double mass;
};

// Standard atomic weights as the IUPAC Commission on Atomic Weights and
// Isotopic Abundances tabulated them in the early 1990s (Pure Appl. Chem. 63,
// 975 (1991) and its 1993 revision); for the elements without a stable isotope,
// the relative atomic mass of a long-lived isotope. Entry 0, the lone pair,
// carries the mass of hydrogen; 104 is written Ku.
constexpr ElementData kElements[kElementCount] = {
    {"LP", 1.00794L},     {"H", 1.00794L},      {"He", 4.0026L},      {"Li", 6.941L},
    {"Be", 9.0128L},      {"B", 10.811L},       {"C", 12.011L},       {"N", 14.00674L},
    {"O", 15.9994L},      {"F", 18.9984032L},   {"Ne", 20.1797L},     {"Na", 22.989768L},
    {"Mg", 24.305L},      {"Al", 26.981539L},   {"Si", 28.0855L},     {"P", 30.973762L},
    {"S", 32.066L},       {"Cl", 35.4527L},     {"Ar", 39.948L},      {"K", 39.0983L},
    {"Ca", 40.078L},      {"Sc", 44.95591L},    {"Ti", 47.88L},       {"V", 50.9415L},
    {"Cr", 51.9961L},     {"Mn", 54.93805L},    {"Fe", 55.847L},      {"Co", 58.9332L},
    {"Ni", 58.69L},       {"Cu", 63.546L},      {"Zn", 65.39L},       {"Ga", 69.723L},
    {"Ge", 72.61L},       {"As", 74.92159L},    {"Se", 78.96L},       {"Br", 79.904L},
    {"Kr", 83.8L},        {"Rb", 85.4678L},     {"Sr", 87.62L},       {"Y", 88.90585L},
    {"Zr", 91.224L},      {"Nb", 92.90638L},    {"Mo", 95.94L},       {"Tc", 98.9063L},
    {"Ru", 101.07L},      {"Rh", 102.9055L},    {"Pd", 106.42L},      {"Ag", 107.8682L},
    {"Cd", 112.411L},     {"In", 114.82L},      {"Sn", 118.71L},      {"Sb", 121.75L},
    {"Te", 127.6L},       {"I", 126.90447L},    {"Xe", 131.29L},      {"Cs", 132.90543L},
    {"Ba", 137.327L},     {"La", 138.9055L},    {"Ce", 140.15L},      {"Pr", 140.90765L},
    {"Nd", 144.24L},      {"Pm", 146.9151L},    {"Sm", 150.36L},      {"Eu", 151.965L},
    {"Gd", 157.25L},      {"Tb", 158.92534L},   {"Dy", 162.5L},       {"Ho", 164.93032L},
    {"Er", 167.26L},      {"Tm", 168.93421L},   {"Yb", 173.04L},      {"Lu", 174.967L},
    {"Hf", 178.49L},      {"Ta", 180.9479L},    {"W", 183.85L},       {"Re", 186.207L},
    {"Os", 190.2L},       {"Ir", 192.22L},      {"Pt", 195.08L},      {"Au", 196.96654L},
    {"Hg", 200.59L},      {"Tl", 204.3833L},    {"Pb", 207.2L},       {"Bi", 208.98037L},
    {"Po", 208.9824L},    {"At", 209.9871L},    {"Rn", 222.0176L},    {"Fr", 223.0197L},
    {"Ra", 226.0254L},    {"Ac", 227.0278L},    {"Th", 232.0381L},    {"Pa", 231.0359L},
    {"U", 238.0289L},     {"Np", 237.0482L},    {"Pu", 244.0642L},    {"Am", 243.0614L},
    {"Cm", 247.0704L},    {"Bk", 247.0703L},    {"Cf", 251.0796L},    {"Es", 252.0829L},
    {"Fm", 257.0951L},    {"Md", 258.0986L},    {"No", 259.1009L},    {"Lr", 260.1053L},
    {"Ku", 261.1087L},
};

// Codes 0 to 52: symbol, atomic number, colour, neighbours with all hydrogens.
struct TypeRow {
    std::string_view symbol;
    uint8_t atomicNumber;
    uint8_t colour;
    uint8_t neighbours;
};

// The row index is the type code and has to agree with AtomTypeCode: row 12, NAM, is kTypeNAM.
// Symbols are not unique, as code 15 and several metals share DU, so the code identifies a type
// and the symbol does not. The size 53 recurs as a literal in both builders below and must change
// together with them.
constexpr TypeRow kNamedTypes[53] = {
    {"", 6, 10, 0},      {"C3", 6, 7, 4},     {"O3", 8, 4, 2},     {"N3", 7, 9, 3},
    {"H", 1, 3, 1},      {"CAR", 6, 7, 3},    {"C2", 6, 7, 3},     {"C1", 6, 7, 2},
    {"O2", 8, 4, 1},     {"N2", 7, 9, 2},     {"N1", 7, 9, 1},     {"NAR", 7, 9, 2},
    {"NAM", 7, 9, 3},    {"NPL3", 7, 9, 3},   {"N3+", 7, 9, 4},    {"DU", 0, 13, 0},
    {"P3", 15, 6, 3},    {"P3D-", 15, 6, 4},  {"P4", 15, 6, 5},    {"S3", 16, 14, 2},
    {"S2", 16, 14, 1},   {"SO", 16, 14, 3},   {"SO2", 16, 14, 4},  {"F", 9, 2, 1},
    {"CL", 17, 2, 1},    {"BR", 35, 2, 1},    {"I", 53, 5, 1},     {"DU", 19, 13, 3},
    {"DU", 11, 13, 1},   {"DU", 26, 13, 6},   {"DU", 3, 13, 1},    {"DU", 13, 3, 4},
    {"SI", 14, 14, 4},   {"DU", 20, 13, 2},   {"LP", 0, 13, 1},    {"~", 0, 12, 1},
    {"*", 0, 10, 1},     {"N2+", 7, 9, 3},    {"B3", 5, 14, 4},    {"O3+", 8, 4, 3},
    {"C22", 6, 7, 2},    {"N22+", 7, 9, 2},   {"O3-", 8, 4, 1},    {"P3D2", 15, 6, 4},
    {"N1+", 7, 9, 2},    {"P3+", 15, 6, 4},   {"C3+", 6, 7, 3},    {"C3.", 6, 7, 3},
    {"GE", 32, 14, 4},   {"SN", 50, 14, 4},   {"PB", 82, 14, 4},   {"SE", 34, 14, 2},
    {"TE", 52, 14, 2},
};

// Elements with types of their own among codes 0 to 52: no generic type.
constexpr bool HasOwnType(int z)
{
    // Metals whose named row is called DU are not listed, so they get a generic type as well: iron
    // has row 29 and also code 126, FE. Hydrogen is not listed either; the builder leaves it out
    // by starting at Z = 2.
    switch (z) {
    case 5: case 6: case 7: case 8: case 9: case 14: case 15: case 16: case 17:
    case 32: case 34: case 35: case 50: case 52: case 53: case 82:
        return true;
    default:
        return false;
    }
}

// Changes the ASCII letters a to z alone, without the locale that std::toupper consults, and can
// run at compile time.
constexpr char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The text needs no terminator because length says how many characters are in use. Element symbols
// have one or two letters, so UpperCased stays within the five places.
struct UpperSymbol {
    char text[5] = {};
    int length = 0;
};

constexpr UpperSymbol UpperCased(std::string_view symbol)
{
    UpperSymbol u;
    for (char c : symbol) u.text[u.length++] = Upper(c);
    return u;
}

constexpr std::array<AtomTypeEntry, kAtomTypeCount> BuildAtomTypeTable()
{
    std::array<AtomTypeEntry, kAtomTypeCount> table{};
    for (int code = 0; code < kAtomTypeCount; ++code) {
        AtomTypeEntry& entry = table[code];
        if (code < 53) {
            entry.TypeSymbol.Assign(kNamedTypes[code].symbol);
            entry.TypeAtomicNumber = kNamedTypes[code].atomicNumber;
            entry.TypeColour = kNamedTypes[code].colour;
            continue;
        }
        // Codes 53 to 99 give a negative z and end as DU, as do 100 and 101. Code 117 gives z =
        // 17, chlorine, which has a row of its own, so it is DU too; code 126 gives z = 26 and
        // becomes FE. The DU entries made here keep atomic number 0.
        const int z = code - kTypeGeneric;
        entry.TypeColour = 13;
        if (z >= 2 && z <= 92 && !HasOwnType(z)) {
            const UpperSymbol u = UpperCased(kElements[z].symbol);
            entry.TypeSymbol.Assign(std::string_view(u.text, u.length));
            entry.TypeAtomicNumber = static_cast<uint8_t>(z);
        } else {
            entry.TypeSymbol.Assign("DU");
        }
    }
    return table;
}

constexpr std::array<uint8_t, kAtomTypeCount> BuildCoordinationTable()
{
    std::array<uint8_t, kAtomTypeCount> table{};
    for (int code = 0; code < kAtomTypeCount; ++code) {
        // Above the named rows, codes 53 to 100 get 0 and codes 101 to 192 get 4, including those
        // that the type table calls DU, such as 106.
        if (code < 53)
            table[code] = kNamedTypes[code].neighbours;
        else
            table[code] = (code <= 100) ? 0 : 4;
    }
    return table;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    // Comparing the sizes first keeps the loop inside b and stops a prefix from matching: C does
    // not equal CL.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

} // namespace

// The extern declarations in the header give these two arrays external linkage; without them a
// constexpr variable at namespace scope would be local to this file. As compile-time constants
// they can be read even during static initialisation.
constexpr std::array<AtomTypeEntry, kAtomTypeCount> AtomTypeTable = BuildAtomTypeTable();
constexpr std::array<uint8_t, kAtomTypeCount> CoordinationTable = BuildCoordinationTable();

const std::array<ElementEntry, kElementCount>& ElementTable()
{
    // The lambda runs once, on the first call, and concurrent first callers wait until it is done.
    // Callers share this one table by reference. Symbols keep their mixed case here, Fe, where the
    // type table has FE.
    static const std::array<ElementEntry, kElementCount> table = [] {
        std::array<ElementEntry, kElementCount> t{};
        for (int z = 0; z < kElementCount; ++z) {
            t[z].Mass = Real6::From(kElements[z].mass);
            t[z].Symbol.Assign(kElements[z].symbol);
        }
        return t;
    }();
    return table;
}

void LoadTypeTables()
{
    // A repeated call keeps the existing results record and its contents, while the contribution
    // tables are filled on every call.
    if (!EstimationResults) EstimationResults = std::make_unique<EstimationResultsRecord>();
    FillContributionTables();
}

void ReleaseTypeTables()
{
    // The pointer is null after this, which is what the check in LoadTypeTables needs to allocate
    // a new record on a later load.
    EstimationResults.reset();
    FreeContributionTables();
}

uint8_t FindElementNumber(std::string_view symbol)
{
    if (EqualIgnoringCase(symbol, "CAR") || EqualIgnoringCase(symbol, "NAR")) return 0;
    if (symbol.empty()) return 0;
    // Starting at 1 keeps LP from matching, so the lone pair gives 0 just as an unknown symbol
    // does. For example, cl matches entry 17. The highest result, 104, fits in uint8_t.
    for (int z = 1; z < kElementCount; ++z)
        if (EqualIgnoringCase(symbol, kElements[z].symbol)) return static_cast<uint8_t>(z);
    return 0;
}

} // namespace propengine
