// Retained names of substituents.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "naming/RetainedSubstituentNames.h"

using namespace tavlex;

// Checks ApplyRetainedSubstituentName, which swaps a systematic substituent name for its retained
// one in the caller's string and reports whether it did. The first test shows the rule on a few
// names, including texts that must come back unchanged. The second goes through a full list of
// pairs, where each one has to match.
TEST(RetainedSubstituentNames, SystematicNamesAreReplaced) {
    struct Case {
        std::string text, result;
        // False rows repeat the input as the result: a text without a match may not be altered.
        bool matched;
    } cases[] = {
        {"1-methyl-ethyl", "isopropyl", true},
        {"1-oxo-ethyl", "acetyl", true},
        {"1-thioxo-ethyl", "\xFC" "thioacetyl", true},
        {"4-methyl-phenyl", "#P<tolyl", true},
        {"2-methyl-propyl", "isobutyl", true},
        {"ethyl", "ethyl", false},
        {"1-methyl-ethy", "1-methyl-ethy", false}, // whole texts only
    };
    for (const Case& c : cases) {
        // The call rewrites its argument, so it gets a copy and the message can still show the
        // input.
        std::string text = c.text;
        EXPECT_EQ(ApplyRetainedSubstituentName(text), c.matched) << c.text;
        EXPECT_EQ(text, c.result) << c.text;
    }
}

// Every row of the retained substituent table, in the order of the table.
TEST(RetainedSubstituentNames, EveryRowOfTheTable) {
    // Some inputs are themselves built on a retained name: "1-oxo-propyl" gives "propionyl", and
    // "2-methyl-propionyl" then gives "isobutyryl" in a call of its own. The literals are broken
    // after bytes such as \xFC and \xBC because a hex digit behind them, like the d of
    // "diphenylmethyl", would be read into the escape.
    const std::pair<std::string, std::string> rows[] = {
        {"1-methyl-ethyl", "isopropyl"},
        {"2-methyl-propyl", "isobutyl"},
        {"1-methyl-propyl", "#SEC<butyl"},
        {"1-methyl-propylidene", "#SEC<butylidene"},
        {"1,1-dimethyl-ethyl", "#TERT<butyl"},
        {"1-methyl-vinyl", "isopropenyl"},
        {"1-methyl-ethylidene", "isopropylidene"},
        {"1-oxo-methyl", "carbonyl"},
        {"1-thioxo-methyl", "carbothioyl"},
        {"1-selenoxo-methyl", "carboselenoyl"},
        {"1-telluroxo-methyl", "carbotelluroyl"},
        {"1-imioxo-methyl", "carboximidoyl"},
        {"1-oxo-butyl", "butyryl"},
        {"1-oxo-ethyl", "acetyl"},
        {"1-oxo-allyl", "acryloyl"},
        {"1-oxo-propyl", "propionyl"},
        {"1-thioxo-butyl", "\xFC" "thiobutyryl"},
        {"1-thioxo-ethyl", "\xFC" "thioacetyl"},
        {"1-thioxo-allyl", "\xFC" "thioacryloyl"},
        {"1-thioxo-propyl", "\xFC" "thiopropionyl"},
        {"2-methyl-propylidene", "isobutylidene"},
        {"2-methyl-propionyl", "isobutyryl"},
        {"2-methyl-" "\xFC" "thiopropionyl", "\xFC" "thioisobutyryl"},
        {"2-phenyl-ethyl", "phenethyl"},
        {"\xFC" "diphenylmethyl", "benzhydryl"},
        {"\xFC" "diphenylmethylene", "benzhydrylidene"},
        {"phenylmethyl", "benzyl"},
        {"phenylmethylene", "benzylidene"},
        {"\xFC" "triphenylmethyl", "\xFC" "trityl"},
        {"3-phenyl-acryloyl", "(3-phenyl-acryloyl)"},
        {"2-phenyl-vinyl", "styryl"},
        {"2-phenyl-ethylidene", "phenethylidene"},
        {"2-phenyl-acetyl", "\xFC" "phenylacetyl"},
        {"2,2-diphenyl-acetyl", "\xFC" "diphenylacetyl"},
        {"3-amino-3-oxo-propionyl", "carbamoylacetyl"},
        {"1-selenoxo-ethyl", "\xFC" "selenoacetyl"},
        {"1-telluroxo-ethyl", "\xFC" "telluroacetyl"},
        {"1-selenoxo-propyl", "\xFC" "selenopropionyl"},
        {"1-telluroxo-propyl", "\xFC" "telluropropionyl"},
        {"1-selenoxo-butyl", "\xFC" "selenobutyryl"},
        {"1-telluroxo-butyl", "\xFC" "tellurobutyryl"},
        {"1-selenoxo-allyl", "\xFC" "selenoacryloyl"},
        {"1-telluroxo-allyl", "\xFC" "telluroacryloyl"},
        {"1-imioxo-butyl", "butyrimidoyl"},
        {"1-imioxo-ethyl", "acetimidoyl"},
        {"1-imioxo-allyl", "acrylimidoyl"},
        {"1-imioxo-propyl", "propionimidoyl"},
        {"2-methyl-phenyl", "#O<tolyl"},
        {"3-methyl-phenyl", "#M<tolyl"},
        {"4-methyl-phenyl", "#P<tolyl"},
        {"1-oxo-" "\xB0" "prop" "\xBC" "2" "\xBC" "ynyl", "propynoyl"},
        {"1-thioxo-" "\xB0" "prop" "\xBC" "2" "\xBC" "ynyl", "propynethioyl"},
        {"1-selenoxo-" "\xB0" "prop" "\xBC" "2" "\xBC" "ynyl", "propyneselenoyl"},
        {"1-telluroxo-" "\xB0" "prop" "\xBC" "2" "\xBC" "ynyl", "propynetelluroyl"},
    };
    // The array takes its size from its rows, so a row deleted by accident would go unnoticed
    // without this count. Adding a pair means raising the number too.
    static_assert(sizeof(rows) / sizeof(rows[0]) == 54);
    for (const auto& [systematic, retained] : rows) {
        std::string text = systematic;
        // The return value is checked apart from the text, so that a replacement reported as no
        // match fails as well.
        EXPECT_TRUE(ApplyRetainedSubstituentName(text)) << systematic;
        EXPECT_EQ(text, retained) << systematic;
    }
}
