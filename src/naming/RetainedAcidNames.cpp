/*
 * Swaps a systematic parent ending and its suffix for a retained name found by table lookup, so
 * "2-chloro-benzene" with "carboxylic acid" becomes "2-chloro-benzoic acid". ApplyRetainedAcidName
 * picks the path: the carbamoyl classes go to the amic acids alone, a call with no functional
 * class tries the acid halides first, and otherwise the end of the parent selects a table. Both
 * strings are edited in place, and a true result means that parent now holds the whole name and
 * suffix is empty. A missing name travels through the helpers as null or empty text until a
 * replace function turns it into false.
 */
#include "naming/RetainedAcidNames.h"

#include <string_view>

namespace tavlex {

namespace {

// A suffix and its acid form (functional classes 0 and 6) and amide form
// (class 1); an empty form leaves the pair as it is.
struct RetainedForm {
    const char* suffix;
    const char* acid;
    const char* amide;
};

// The locant is part of the key, because position 3 gives the nicotinic names and position 4 the
// isonicotinic ones. A suffix at position 2 matches no row and the systematic name stays.
constexpr RetainedForm kPyridine[] = {
    {"-3-carboxylic acid", "nicotinic acid", "nicotinamide"},
    {"-3-carbothioic acid", "thionicotinic acid", "thionicotinamide"},
    {"-4-carboxylic acid", "isonicotinic acid", "isonicotinamide"},
    {"-4-carbothioic acid", "thioisonicotinic acid", "thioisonicotinamide"},
    {"-3-carboximidic acid", "nicotinimidic acid", ""},
    {"-4-carboximidic acid", "isonicotinimidic acid", ""},
    {"-3-carboximidothioic acid", "thionicotinimidic acid", ""},
    {"-4-carboximidothioic acid", "thioisonicotinimidic acid", ""},
    {"-3-carboxamidine", "nicotinamidine", ""},
    {"-4-carboxamidine", "isonicotinamidine", ""},
    {"-3-carbonitrile", "nicotinonitrile", ""},
    {"-3-carbonitrile /-oxide", "nicotinonitrile /-oxide", ""},
    {"-4-carbonitrile", "isonicotinonitrile", ""},
    {"-4-carbonitrile /-oxide", "isonicotinonitrile /-oxide", ""},
    {"-3-carbodithioic acid", "dithionicotinic acid", ""},
    {"-4-carbodithioic acid", "dithioisonicotinic acid", ""},
};

// Suffixes with one group carry no locant here, while those with two need theirs to tell phthalic,
// isophthalic and terephthalic apart. The "sulfonic acid" row has an empty acid form, so the acid
// keeps its name and just the amide is rewritten, to "benzenesulfonamide".
constexpr RetainedForm kBenzene[] = {
    {"ol", "phenol", ""},
    {"olate", "phenolate", ""},
    {"carboxylic acid", "benzoic acid", "benzamide"},
    {"sulfonic acid", "", "benzenesulfonamide"},
    {"thiosulfonic^acid", "thiosulfonic acid", ""},
    {"-1,2-dicarboxylic acid", "phthalic acid", "phthalamide"},
    {"-1,2-dicarbonitrile", "phthalonitrile", ""},
    {"-1,2-dicarbonitrile /,/'-dioxide", "phthalonitrile /,/'-dioxide", ""},
    {"-1,3-dicarboxylic acid", "isophthalic acid", "isophthalamide"},
    {"-1,3-dicarbonitrile", "isophthalonitrile", ""},
    {"-1,3-dicarbonitrile /,/'-dioxide", "isophthalonitrile /,/'-dioxide", ""},
    {"-1,4-dicarboxylic acid", "terephthalic acid", "terephthalamide"},
    {"-1,4-dicarbonitrile", "terephthalonitrile", ""},
    {"-1,4-dicarbonitrile /,/'-dioxide", "terephthalonitrile /,/'-dioxide", ""},
    {"carbaldehyde", "benzaldehyde", ""},
    {"carbothioic acid", "thiobenzoic acid", "thiobenzamide"},
    {"carboselenoic acid", "selenobenzoic acid", "selenobenzamide"},
    {"carbotelluroic acid", "tellurobenzoic acid", "tellurobenzamide"},
    {"-1,2-dicarboximidic acid", "phthalodiimidic acid", ""},
    {"-1,3-dicarboximidic acid", "isophthalodiimidic acid", ""},
    {"-1,4-dicarboximidic acid", "terephthalodiimidic acid", ""},
    {"carboximidic acid", "benzimidic acid", ""},
    {"carboximidothioic acid", "thiobenzimidic acid", ""},
    {"carboximidoselenoic acid", "selenobenzimidic acid", ""},
    {"carboximidotelluroic acid", "tellurobenzimidic acid", ""},
    {"carboxamidine", "benzamidine", ""},
    {"carbodithioic acid", "dithiobenzoic acid", ""},
    {"carbonitrile", "benzonitrile", ""},
    {"carbonitrile /-oxide", "benzonitrile /-oxide", ""},
};

// The chain scheme: one row per suffix, a form for each parent.
struct ChainRow {
    const char* suffix;
    // The suffix inside these forms stays empty because the row's own suffix is the key. Their
    // order is also the order of the initializers below, so moving a member silently shifts names
    // to another parent.
    RetainedForm propane, isobutane, ethane, butane, propene;
};
// clang-format off
constexpr ChainRow kChainScheme[] = {
    {"oic acid", {"", "propionic acid", "propionamide"}, {"", "isobutyric acid", "isobutyramide"},
     {"", "acetic acid", "acetamide"}, {"", "butyric acid", "butyramide"}, {"", "acrylic acid", "acrylamide"}},
    {"dithioic acid", {"", "dithiopropionic acid", ""}, {"", "dithioisobutyric acid", ""},
     {"", "dithioacetic acid", ""}, {"", "dithiobutyric acid", ""}, {"", "dithioacrylic acid", ""}},
    {"thioic acid", {"", "thiopropionic acid", "thiopropionamide"}, {"", "thioisobutyric acid", "thioisobutyramide"},
     {"", "thioacetic acid", "thioacetamide"}, {"", "thiobutyric acid", "thiobutyramide"},
     {"", "thioacrylic acid", "thioacrylamide"}},
    {"selenoic acid", {"", "selenopropionic acid", "selenopropionamide"},
     {"", "selenoisobutyric acid", "selenoisobutyramide"}, {"", "selenoacetic acid", "selenoacetamide"},
     {"", "selenobutyric acid", "selenobutyramide"}, {"", "selenoacrylic acid", "selenoacrylamide"}},
    {"telluroic acid", {"", "telluropropionic acid", "telluropropionamide"},
     {"", "telluroisobutyric acid", "telluroisobutyramide"}, {"", "telluroacetic acid", "telluroacetamide"},
     {"", "tellurobutyric acid", "tellurobutyramide"}, {"", "telluroacrylic acid", "telluroacrylamide"}},
    {"imidic acid", {"", "propionimidic acid", ""}, {"", "isobutyrimidic acid", ""}, {"", "acetimidic acid", ""},
     {"", "butyrimidic acid", ""}, {"", "acrylimidic acid", ""}},
    {"imidothioic acid", {"", "thiopropionimidic acid", ""}, {"", "thioisobutyrimidic acid", ""},
     {"", "thioacetimidic acid", ""}, {"", "thiobutyrimidic acid", ""}, {"", "thioacrylimidic acid", ""}},
    {"imidoselenoic acid", {"", "selenopropionimidic acid", ""}, {"", "selenoisobutyrimidic acid", ""},
     {"", "selenoacetimidic acid", ""}, {"", "selenobutyrimidic acid", ""}, {"", "selenoacrylimidic acid", ""}},
    {"imidotelluroic acid", {"", "telluropropionimidic acid", ""}, {"", "telluroisobutyrimidic acid", ""},
     {"", "telluroacetimidic acid", ""}, {"", "tellurobutyrimidic acid", ""}, {"", "telluroacrylimidic acid", ""}},
    {"amidine", {"", "propionamidine", ""}, {"", "isobutyramidine", ""}, {"", "acetamidine", ""},
     {"", "butyramidine", ""}, {"", "acrylamidine", ""}},
    {"al", {"", "propionaldehyde", ""}, {"", "", ""}, {"", "acetaldehyde", ""}, {"", "butyraldehyde", ""},
     {"", "", ""}},
    {"nitrile", {"", "propionitrile", ""}, {"", "isobutyronitrile", ""}, {"", "acetonitrile", ""},
     {"", "butyronitrile", ""}, {"", "acrylonitrile", ""}},
    {"nitrile /-oxide", {"", "propionitrile /-oxide", ""}, {"", "isobutyronitrile /-oxide", ""},
     {"", "acetonitrile /-oxide", ""}, {"", "butyronitrile /-oxide", ""}, {"", "acrylonitrile /-oxide", ""}},
    {"dioic acid", {"", "malonic acid", "malonamide"}, {"", "", ""}, {"", "oxalic acid", "oxalamide"},
     {"", "succinic acid", "succinamide"}, {"", "", ""}},
    {"-bis-thioic acid", {"", "dithiomalonic acid", "dithiomalonamide"}, {"", "", ""},
     {"", "dithiooxalic acid", "dithiooxalamide"}, {"", "dithiosuccinic acid", "dithiosuccinamide"}, {"", "", ""}},
    {"-bis-selenoic acid", {"", "", "diselenomalonamide"}, {"", "", ""}, {"", "", "diselenooxalamide"},
     {"", "", "diselenosuccinamide"}, {"", "", ""}},
    {"-bis-telluroic acid", {"", "", "ditelluromalonamide"}, {"", "", ""}, {"", "", "ditellurooxalamide"},
     {"", "", "ditellurosuccinamide"}, {"", "", ""}},
    {"diimidic acid", {"", "malonodiimidic acid", ""}, {"", "", ""}, {"", "oxalodiimidic acid", ""},
     {"", "succinodiimidic acid", ""}, {"", "", ""}},
    {"diimidothioic acid", {"", "dithiomalonodiimidic acid", ""}, {"", "", ""},
     {"", "dithiooxalodiimidic acid", ""}, {"", "dithiosuccinodiimidic acid", ""}, {"", "", ""}},
    {"dial", {"", "malonaldehyde", ""}, {"", "", ""}, {"", "", ""}, {"", "succinaldehyde", ""}, {"", "", ""}},
    {"dinitrile", {"", "malononitrile", ""}, {"", "", ""}, {"", "oxalonitrile", ""}, {"", "succinonitrile", ""},
     {"", "", ""}},
    {"dinitrile /,/'-dioxide", {"", "malononitrile /,/'-dioxide", ""}, {"", "", ""},
     {"", "oxalonitrile /,/'-dioxide", ""}, {"", "succinonitrile /,/'-dioxide", ""}, {"", "", ""}},
};
// clang-format on

enum ChainParent { kPropane, kIsobutane, kEthane, kButane, kPropene };

bool EndsWith(const std::string& t, std::string_view end) {
    // The length test must come first: with a shorter t the unsigned subtraction would wrap and
    // substr would throw.
    return t.size() >= end.size() && std::string_view(t).substr(t.size() - end.size()) == end;
}

// The form for the class, or nullptr when the row has none.
const char* FormFor(const RetainedForm& f, int functionalClass) {
    // Every class other than kAmideForm reads the acid column.
    const char* form = functionalClass == kAmideForm ? f.amide : f.acid;
    return *form ? form : nullptr;
}

bool Replace(std::string& parent, std::string& suffix, std::string_view ending, const char* name) {
    // A null name means the row has no form for this class, and both strings must then stay as
    // they were so that the systematic name survives.
    if (!name) return false;
    // Cuts by length alone, so the caller must already have checked that parent ends with ending;
    // a shorter parent would wrap the position. Substituent prefixes in front of the ending are
    // kept.
    parent.replace(parent.size() - ending.size(), ending.size(), name);
    suffix.clear();
    return true;
}

template <size_t N>
bool FromTable(const RetainedForm (&table)[N], std::string& parent, std::string& suffix,
               std::string_view ending, int functionalClass) {
    // Suffixes are compared whole, so "carbothioic acid" cannot be taken for "carbodithioic acid"
    // and the order of rows is free. The first match decides: if its form is empty, the search
    // ends with false.
    for (const RetainedForm& f : table)
        if (suffix == f.suffix) return Replace(parent, suffix, ending, FormFor(f, functionalClass));
    return false;
}

bool FromChainScheme(ChainParent which, std::string& parent, std::string& suffix, std::string_view ending,
                     int functionalClass) {
    for (const ChainRow& row : kChainScheme) {
        if (suffix != row.suffix) continue;
        // Indexed by ChainParent, so this list has to follow the order of that enum: kEthane picks
        // the third entry, and "ethane" with "oic acid" gives "acetic acid".
        const RetainedForm* forms[] = {&row.propane, &row.isobutane, &row.ethane, &row.butane, &row.propene};
        return Replace(parent, suffix, ending, FormFor(*forms[which], functionalClass));
    }
    return false;
}

// A chain parent ending that is not the end of a cyclo name.
bool ChainEnding(const std::string& parent, std::string_view ending) {
    // "cyclobutane" also ends in "butane", and without the second test its ring would be given a
    // butyric name.
    return EndsWith(parent, ending) && !EndsWith(parent, std::string("cyclo") + std::string(ending));
}

// The amic acids: a bare parent, the suffix of its one acid group and the
// name for each carbamoyl form (2, 3, 4; empty where there is none).
struct AmicAcid {
    const char* parent;
    const char* suffix;
    const char* names[3];
};
constexpr AmicAcid kAmicAcids[] = {
    {"benzene", "carboxylic acid", {"phthalamic acid", "isophthalamic acid", "terephthalamic acid"}},
    {"propane", "oic acid", {"malonamic acid", "", ""}},
    {"ethane", "oic acid", {"oxalamic acid", "", ""}},
    {"butane", "oic acid", {"succinamic acid", "", ""}},
};

bool ApplyAmicAcidName(std::string& parent, std::string& suffix, int form) {
    for (const AmicAcid& a : kAmicAcids) {
        const std::string_view ending = a.parent;
        // The parent must equal the table entry, not just end with it, so a substituted benzene
        // gets no amic acid name. That also means the replacement below covers the whole parent.
        if (suffix != a.suffix || parent != ending) continue;
        // The caller guarantees a form from kCarbamoylForm2 to kCarbamoylForm4, which maps to
        // index 0 to 2. On benzene the lowest gives "phthalamic acid" and the highest
        // "terephthalamic acid"; any other value would read outside the array.
        const char* name = a.names[form - kCarbamoylForm2];
        return *name && Replace(parent, suffix, ending, name);
    }
    return false;
}

// Acid halides: the acyl word that replaces a parent with the carbonyl part
// of the suffix; the halide follows it ("acetyl chloride", "phthaloyl
// dichloride").
struct AcylForm {
    const char* carbonyl;
    const char* acyl;
};

constexpr AcylForm kBenzeneAcyl[] = {
    {"carbonyl", "benzoyl"},
    {"-1,2-dicarbonyl", "phthaloyl"},
    {"-1,3-dicarbonyl", "isophthaloyl"},
    {"-1,4-dicarbonyl", "terephthaloyl"},
};

constexpr AcylForm kPyridineAcyl[] = {
    {"-3-carbonyl", "nicotinoyl"},
    {"-4-carbonyl", "isonicotinoyl"},
};

// One row per carbonyl part on a chain, an acyl word for each parent.
struct ChainAcylRow {
    const char* carbonyl;
    const char* forms[5]; // propane, 2-methyl-propane, ethane, butane, propene
};

constexpr ChainAcylRow kChainAcyl[] = {
    {"oyl", {"propionyl", "isobutyryl", "acetyl", "butyryl", "acryloyl"}},
    {"dioyl", {"malonyl", "", "oxalyl", "succinyl", ""}},
};

// Splits "-1,4-dicarbonyl dichloride" into its carbonyl part and its halide
// part; false for a suffix that names no acid halide.
bool SplitAcidHalide(const std::string& suffix, std::string& carbonyl, std::string& halide) {
    // The last blank is the split point, so with two halide words the first stays in the carbonyl
    // part. "oyl bromide chloride" leaves "oyl bromide", which ends in no known acyl word and is
    // turned down later by OxoCarbonylPart.
    const size_t blank = suffix.rfind(' ');
    if (blank == std::string::npos) return false;
    std::string_view tail = std::string_view(suffix).substr(blank + 1);
    // The multiplier is dropped just for this check; halide receives the tail with it, as in
    // "dichloride". A suffix such as "oic acid" leaves "acid" here and is refused before either
    // output is written.
    const std::string_view word = tail.starts_with("di") ? tail.substr(2) : tail;
    if (word != "fluoride" && word != "chloride" && word != "bromide" && word != "iodide") return false;
    carbonyl = suffix.substr(0, blank);
    halide = std::string(tail);
    return true;
}

// The acyl kinds of an acid halide by the word that ends its carbonyl part,
// on a ring and on a chain. The chalcogen analogues cite their element
// before the acyl word of the oxo acid ("thioacetyl chloride",
// "selenobenzoyl chloride"; with the multiplier of their groups before a
// diacyl word, "dithiomalonyl dichloride"); the imidoyl halides have acyl
// words of their own ("acetimidoyl chloride").
struct AcylKind {
    std::string_view ring;
    std::string_view chain;
    // Three cases: an element goes in front of the oxo acyl word, empty text leaves that word
    // unchanged, and null sends AcylWordOfKind to kImidoylForms.
    const char* element;
};
// The oxo kind must stay first, since OxoCarbonylPart takes its two words from entry 0 to spell
// the normalized part.
constexpr AcylKind kAcylKinds[] = {
    {"carbonyl", "oyl", ""},
    {"carbothioyl", "thioyl", "thio"},
    {"carboselenoyl", "selenoyl", "seleno"},
    {"carbotelluroyl", "telluroyl", "telluro"},
    {"carbonimidoyl", "imidoyl", nullptr},
};

// The imidoyl word of each oxo acyl word. The diacids' diimidoyl words
// ("malonodiimidoyl") are not formed: the reference converter reads none
// of them, and the systematic name ("propanediimidoyl dichloride") stays.
constexpr AcylForm kImidoylForms[] = {
    {"acetyl", "acetimidoyl"},         {"propionyl", "propionimidoyl"},
    {"isobutyryl", "isobutyrimidoyl"}, {"butyryl", "butyrimidoyl"},
    {"acryloyl", "acrylimidoyl"},      {"benzoyl", "benzimidoyl"},
    {"nicotinoyl", "nicotinimidoyl"},  {"isonicotinoyl", "isonicotinimidoyl"},
};

// The carbonyl part in its oxo form ("-1,4-dicarbothioyl" as
// "-1,4-dicarbonyl", "dithioyl" as "dioyl"), its kind and whether its
// groups are multiplied; false for a part no kind ends.
bool OxoCarbonylPart(std::string& carbonyl, const AcylKind*& kind, bool& multiplied) {
    for (const AcylKind& k : kAcylKinds)
        for (const std::string_view word : {k.ring, k.chain}) {
            if (!EndsWith(carbonyl, word)) continue;
            std::string stem = carbonyl.substr(0, carbonyl.size() - word.size());
            // Written even for a candidate that is rejected just below, so the value has meaning
            // only when the function returns true.
            multiplied = EndsWith(stem, "di");
            // "oyl" ends every chain word: the stem left before it must be
            // a locant or a multiplier.
            if (!stem.empty() && !multiplied && stem.back() != '-') continue;
            // Ring parts are rebuilt with "carbonyl" and chain parts with "oyl", so the acyl
            // tables need oxo rows alone. For "thioyl", the word "oyl" leaves the stem "thi" and
            // is rejected; "thioyl" then matches with an empty stem and the part becomes "oyl".
            // "-1,4-dicarbothioyl" leaves "-1,4-di" and becomes "-1,4-dicarbonyl", multiplied.
            carbonyl = stem + std::string(word == k.ring ? kAcylKinds[0].ring : kAcylKinds[0].chain);
            kind = &k;
            return true;
        }
    return false;
}

// The acyl word of a kind, from the acyl word of the oxo acid; empty when
// the kind has none.
std::string AcylWordOfKind(const AcylKind& kind, bool multiplied, const char* oxo) {
    // An empty word is a parent without a retained diacyl name, such as 2-methyl-propane in the
    // "dioyl" row.
    if (!oxo || !*oxo) return "";
    // "di" is added only in front of a real element: "phthaloyl" stays as it is for the oxo kind
    // and becomes "dithiophthaloyl" for the thio kind.
    if (kind.element) return (multiplied && *kind.element ? "di" : "") + std::string(kind.element) + oxo;
    if (multiplied) return "";
    for (const AcylForm& f : kImidoylForms)
        if (std::string_view(oxo) == f.carbonyl) return f.acyl;
    return "";
}

// Has the same precondition as Replace: parent must end with ending. The halide moves into parent
// with the acyl word, so "benzene" with "carbonyl chloride" becomes "benzoyl chloride".
bool ReplaceByAcyl(std::string& parent, std::string& suffix, std::string_view ending, const std::string& acyl,
                   const std::string& halide) {
    if (acyl.empty()) return false;
    parent.replace(parent.size() - ending.size(), ending.size(), acyl + " " + halide);
    suffix.clear();
    return true;
}

// The carbonyl part is taken by value because it is rewritten to its oxo form for the lookup. The
// caller's suffix therefore survives a failed match.
template <size_t N>
bool FromAcylTable(const AcylForm (&table)[N], std::string& parent, std::string& suffix,
                   std::string_view ending, std::string carbonyl, const std::string& halide) {
    // Set only when OxoCarbonylPart succeeds, so the early return has to stay ahead of the
    // dereference.
    const AcylKind* kind = nullptr;
    bool multiplied = false;
    if (!OxoCarbonylPart(carbonyl, kind, multiplied)) return false;
    for (const AcylForm& f : table)
        if (carbonyl == f.carbonyl)
            return ReplaceByAcyl(parent, suffix, ending, AcylWordOfKind(*kind, multiplied, f.acyl), halide);
    return false;
}

bool FromChainAcyl(ChainParent which, std::string& parent, std::string& suffix, std::string_view ending,
                   std::string carbonyl, const std::string& halide) {
    const AcylKind* kind = nullptr;
    bool multiplied = false;
    if (!OxoCarbonylPart(carbonyl, kind, multiplied)) return false;
    for (const ChainAcylRow& row : kChainAcyl)
        if (carbonyl == row.carbonyl)
            return ReplaceByAcyl(parent, suffix, ending, AcylWordOfKind(*kind, multiplied, row.forms[which]),
                                 halide);
    return false;
}

bool ApplyRetainedAcylName(std::string& parent, std::string& suffix) {
    std::string carbonyl, halide;
    if (!SplitAcidHalide(suffix, carbonyl, halide)) return false;
    // The literal is split because a hex escape takes in every hex digit after it: "2" and the
    // first "e" of "ene" would otherwise become part of the escapes. The same ending is spelled in
    // ApplyRetainedAcidName, and the two must agree.
    static const std::string kPropeneEnding = "prop\xBC"
                                              "2\xBC"
                                              "ene";
    if (EndsWith(parent, kPropeneEnding))
        return FromChainAcyl(kPropene, parent, suffix, kPropeneEnding, carbonyl, halide);
    if (EndsWith(parent, "pyridine"))
        return FromAcylTable(kPyridineAcyl, parent, suffix, "pyridine", carbonyl, halide);
    if (EndsWith(parent, "benzene"))
        return FromAcylTable(kBenzeneAcyl, parent, suffix, "benzene", carbonyl, halide);
    // Must be tested before plain "propane", which this ending also satisfies; in the other order
    // isobutyryl names would come out as propionyl ones.
    if (EndsWith(parent, "2-methyl-propane"))
        return FromChainAcyl(kIsobutane, parent, suffix, "2-methyl-propane", carbonyl, halide);
    if (ChainEnding(parent, "propane"))
        return FromChainAcyl(kPropane, parent, suffix, "propane", carbonyl, halide);
    // "methane" ends in "ethane" too, so it has to be ruled out by name.
    if (EndsWith(parent, "ethane") && !EndsWith(parent, "methane")) {
        // The chain rows have no locant for a single group. Only the local copy is shortened here,
        // so suffix is intact if no acyl word is found.
        if (carbonyl.starts_with("-1-")) carbonyl.erase(0, 3);
        return FromChainAcyl(kEthane, parent, suffix, "ethane", carbonyl, halide);
    }
    if (ChainEnding(parent, "butane"))
        return FromChainAcyl(kButane, parent, suffix, "butane", carbonyl, halide);
    return false;
}

} // namespace

bool ApplyRetainedAcidName(std::string& parent, std::string& suffix, int functionalClass) {
    // Returns whatever the amic acid lookup says, so a carbamoyl class without such a name never
    // falls through to the plain acid tables.
    if (functionalClass >= kCarbamoylForm2 && functionalClass <= kCarbamoylForm4)
        return ApplyAmicAcidName(parent, suffix, functionalClass);
    // Trying this first is harmless to the steps below, because a failed attempt leaves both
    // strings unchanged.
    if (functionalClass == kNoFunctionalClass && ApplyRetainedAcylName(parent, suffix)) return true;
    static const std::string kPropeneEnding = "prop\xBC"
                                              "2\xBC"
                                              "ene";
    if (EndsWith(parent, kPropeneEnding))
        return FromChainScheme(kPropene, parent, suffix, kPropeneEnding, functionalClass);
    if (EndsWith(parent, "pyridine"))
        return FromTable(kPyridine, parent, suffix, "pyridine", functionalClass);
    if (EndsWith(parent, "benzene")) return FromTable(kBenzene, parent, suffix, "benzene", functionalClass);
    if (EndsWith(parent, "2-methyl-propane"))
        return FromChainScheme(kIsobutane, parent, suffix, "2-methyl-propane", functionalClass);
    if (ChainEnding(parent, "propane"))
        return FromChainScheme(kPropane, parent, suffix, "propane", functionalClass);
    if (EndsWith(parent, "methane")) {
        // Only the bare carbonyl carbon is formaldehyde: a methanone with
        // substituents keeps its name ("diphenyl-methanone").
        if (suffix == "one" && parent == "methane") return Replace(parent, suffix, "methane", "formaldehyde");
        // One carbon has nothing to number: "methanediamine", not
        // "methane-1,1-diamine".
        std::string bare;
        // Drops every digit, hyphen and comma, so "-1,1-diamine" becomes "diamine" and the parent
        // "methanediamine".
        for (char ch : suffix)
            if (!(ch >= '0' && ch <= '9') && ch != '-' && ch != ',') bare += ch;
        if (functionalClass == kAmideClass && bare == "sulfonic acid") bare = "sulfonamide";
        // Nothing was removed or renamed, so the name is already in its shortest form. This also
        // covers an empty suffix.
        if (bare == suffix) return false;
        parent += bare;
        suffix.clear();
        return true;
    }
    // The extra "m" test keeps one-carbon parents out, as "methane" ends in "ethane". The matched
    // ending is handed on so that exactly this text is cut from parent.
    for (std::string_view ending : {"ethane", "ethene", "ethyne"})
        if (EndsWith(parent, ending) && !EndsWith(parent, std::string("m") + std::string(ending))) {
            // This edits the caller's suffix before the lookup, so the locant stays removed even
            // when the result is false: "-1-sulfonic acid" comes back as "sulfonic acid". A suffix
            // starting with "-1,2-" is not affected.
            if (suffix.starts_with("-1-")) suffix.erase(0, 3);
            return FromChainScheme(kEthane, parent, suffix, ending, functionalClass);
        }
    if (ChainEnding(parent, "butane"))
        return FromChainScheme(kButane, parent, suffix, "butane", functionalClass);
    return false;
}

} // namespace tavlex
