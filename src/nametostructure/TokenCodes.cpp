// The "Token Types" and "Token Subtypes" code-name tables.
#include "nametostructure/TokenCodes.h"

// Ties the numeric token codes to their names in both directions. Two constant arrays feed two
// name tables, each built on the first call of its accessor and then shared for the rest of the
// program; the code lookups go through these accessors and one common helper. The numbers in the
// arrays are written out by hand, so they must be kept in step with the enums in the header. The
// asserts here stop the build when an enumerator is added or removed ahead of a checked one, but
// do not notice two that are swapped.
static_assert(kTypeLambda == 66 && kTypeTypo == 99);
// The last subtype; a new one appended behind it passes this check and still needs its own row in
// kSubtypeTable.
static_assert(kSubTritio == 127);

namespace {

// The numbers jump from 66 to 97, as in the enum, so a code is not an index into this array. The
// entry with the null name closes the list.
const kvCodeNamesMap<long>::Entry kTypeTable[] = {
    {1, "unknown"}, {2, "stopword"}, {3, "root"}, {4, "suffix"}, {5, "infix"}, {6, "prefix"},
    {7, "ordinal"}, {8, "replacement"}, {9, "nothandled"}, {10, "cyclo"}, {11, "roman"}, {12, "tert"},
    {13, "permult"}, {14, "counterion"}, {15, "carbeth"}, {16, "glycol"}, {17, "acid"}, {18, "oin"},
    {19, "glycerin"}, {20, "heterocyc"}, {21, "part2acid"}, {22, "deriveracid"}, {23, "deriverdiacid"},
    {24, "loveracid"}, {25, "ester"}, {26, "thio"}, {27, "peracid"}, {28, "imide"}, {29, "ylene"},
    {30, "toluene"}, {31, "toluidide"}, {32, "imine"}, {33, "azo"}, {34, "chargegiver"}, {35, "salt"},
    {36, "organometallicanion"}, {37, "aminoacid"}, {38, "enderaminoacid"}, {39, "reqineaminoacid"},
    {40, "aminodiacid"}, {41, "spiro"}, {42, "hydroh"}, {43, "hydrolocant"}, {44, "opfuser"},
    {45, "benzo"}, {46, "acene"}, {47, "sugar"}, {48, "endersugar"}, {49, "annulene"}, {50, "crown"},
    {51, "methanomaker"}, {52, "cyanic"}, {53, "endercyanic"}, {54, "basic"}, {55, "tailderiverdiacid"},
    {56, "pyranose"}, {57, "structsugarender"}, {58, "multsugar"}, {59, "deoxy"}, {60, "nucleotide"},
    {61, "pseudosugar"}, {62, "natderiver"}, {63, "radical"}, {64, "innersalt"}, {65, "isotope"},
    {66, "lambda"}, {97, "notthisversion"}, {98, "buildable"}, {99, "typo"}, {0, nullptr},
};

// Subtype codes are a separate series from type codes: 12 is "acid" here but "tert" among the
// types. A code must therefore be read with the table it came from.
const kvCodeNamesMap<long>::Entry kSubtypeTable[] = {
    {1, "unknown"}, {2, "root"}, {3, "alkane"}, {4, "suffix"}, {5, "infix"}, {6, "prefix"},
    {7, "ordinal"}, {8, "replacement"}, {9, "nothandled"}, {10, "cyclo"}, {11, "tert"}, {12, "acid"},
    {13, "heterocyc"}, {14, "bondchange"}, {15, "ignore"}, {16, "yl"}, {17, "counterion"},
    {18, "chainable"}, {19, "kis"}, {20, "iso"}, {21, "sec"}, {22, "neo"}, {23, "ane"}, {24, "ine"},
    {25, "inine"}, {26, "inane"}, {27, "althet"}, {28, "makefree"}, {29, "nitrile"}, {30, "ic"},
    {31, "ous"}, {32, "ite"}, {33, "lactone"}, {34, "esterwith"}, {35, "oxime"}, {36, "trivial"},
    {37, "diacid"}, {38, "polyacid"}, {39, "toend"}, {40, "percent"}, {41, "oline"}, {42, "peracid"},
    {43, "hypoacid"}, {44, "anhydride"}, {45, "ylene"}, {46, "bridge"}, {47, "closed"},
    {48, "loveracidderiver"}, {49, "doublebondable"}, {50, "toluene"}, {51, "cumene"}, {52, "cymene"},
    {53, "anisidine"}, {54, "thioanisidine"}, {55, "phenetidine"}, {56, "xylidine"}, {57, "ketone"},
    {58, "ether"}, {59, "ofether"}, {60, "oxide"}, {61, "ionable"}, {62, "permult"}, {63, "ringmult"},
    {64, "glycol"}, {65, "diazo"}, {66, "metal"}, {67, "nonmetal"}, {68, "saltof"}, {69, "namedcharge"},
    {70, "hydrochloride"}, {71, "aminoacid"}, {72, "nprotect"}, {73, "hydroroot"}, {74, "phosphor"},
    {75, "benzo"}, {76, "acene"}, {77, "aphene"}, {78, "quinone"}, {79, "pentose"}, {80, "hexose"},
    {81, "oside"}, {82, "methanobridge"}, {83, "metheno"}, {84, "cyanic"}, {85, "heterolover"},
    {86, "chloroform"}, {87, "amide"}, {88, "ing"}, {89, "ate"}, {90, "olsuffix"}, {91, "reqcarbon"},
    {92, "azine"}, {93, "carbonyl"}, {94, "ose"}, {95, "dialdo"}, {96, "ulose"}, {97, "itol"},
    {98, "on"}, {99, "uron"}, {100, "ar"}, {101, "nucleotide"}, {102, "steroid"}, {103, "macromolecule"},
    {104, "mixture"}, {105, "bulksolid"}, {106, "color"}, {107, "inorgcomplex"}, {108, "isotope"},
    {109, "polymer"}, {110, "picoline"}, {111, "hemi"}, {112, "grade"}, {113, "tolarsanil"},
    {114, "disugar"}, {115, "coumar"}, {116, "fullerene"}, {117, "setvalence"}, {118, "natural"},
    {119, "nathomo"}, {120, "natnor"}, {121, "natseco"}, {122, "natabeo"}, {123, "natarrow"},
    {124, "phenyl"}, {125, "branchedalk"}, {126, "deutero"}, {127, "tritio"}, {0, nullptr},
};

// By the matching rule given in the header, shortened names are accepted and the lowest code wins:
// "deriver" agrees with both "deriveracid" and "deriverdiacid" and gives 22.
int CodeOrUnknown(const kvCodeNamesMap<long>& table, const std::string& name) {
    const auto code = table.CodeOf(name, true, 2);
    // 1 is the unknown code in both enums, so one fallback serves both tables. A caller cannot
    // tell a name without a match from the name "unknown". The narrowing to int loses nothing, as
    // the largest code is 127.
    return code ? static_cast<int>(*code) : 1;
}

} // namespace

const kvCodeNamesMap<long>& TokenTypeNames() {
    // A function-local static is initialised once, even with several threads calling, and is ready
    // for callers that run during the start-up of other source files. The returned reference stays
    // valid until program exit.
    static const kvCodeNamesMap<long> table("Token Types", kTypeTable, 0);
    return table;
}

const kvCodeNamesMap<long>& TokenSubtypeNames() {
    static const kvCodeNamesMap<long> table("Token Subtypes", kSubtypeTable, 0);
    return table;
}

// The same word can have a code in each series: "acid" gives 17 here and 12 from TokenSubtypeCode.
int TokenTypeCode(const std::string& name) { return CodeOrUnknown(TokenTypeNames(), name); }

int TokenSubtypeCode(const std::string& name) { return CodeOrUnknown(TokenSubtypeNames(), name); }
