// Retained names of acids and their derivatives.
#include <gtest/gtest.h>

#include <string>

#include "naming/RetainedAcidNames.h"

using namespace tavlex;

// Feeds a table of parent and suffix pairs to ApplyRetainedAcidName and compares what is left of
// both strings. The function edits its arguments in place: on a match the parent becomes the whole
// retained name and the suffix is emptied, otherwise the parent stays as it was and a suffix
// remains. The rows that must not match matter as much as the others, since they mark where a
// retained name ends and the systematic one has to stay.
TEST(RetainedAcidNames, ParentAndSuffixPairs) {
    // Rows come in near pairs that differ in one respect. "propane" with "dinitrile" gives
    // "malononitrile", but "cyclopropane" does not match although it ends in the same letters, so
    // a parent word counts only when it stands alone or after a hyphen, as in "3-chloro-propane".
    // Some names also need a bare parent: "methane" with "one" is "formaldehyde", while
    // "diphenyl-methane" stays.
    struct Case {
        // Rows fill the members by position, so a new member belongs at the end or needs a value
        // in each row. A suffix may carry its locants in front, and they can decide the name: on
        // pyridine "-3-carboxylic acid" gives "nicotinic acid", the same acid at 2 gives no match.
        // The propene texts are broken up after \xBC because the 2 and the first e of "ene" are
        // hex digits and would be read as part of the escape.
        std::string parent, suffix;
        // The same two texts give different names by this value: benzene with "carboxylic acid" is
        // "benzoic acid" without a class, "benzamide" as kAmideForm and "phthalamic acid" as
        // kCarbamoylForm2. It can also decide whether there is a match at all: methane with
        // "sulfonic acid" matches as kAmideClass and not as kNoFunctionalClass.
        int functionalClass;
        // Substituents in front of the parent word are kept, so "4-nitro-benzene" with
        // "carbotelluroyl chloride" becomes "4-nitro-tellurobenzoyl chloride": the element goes
        // before the acyl word, not before the whole name. In rows without a match this repeats
        // the parent.
        std::string result; // the parent afterwards; the suffix empties on a match
        // Serves twice, as the expected return value and as the expected emptiness of the suffix.
        bool matched;
    } cases[] = {
        {"benzene", "carboxylic acid", kNoFunctionalClass, "benzoic acid", true},
        {"benzene", "carboxylic acid", kAmideForm, "benzamide", true},
        // Amic acids: of a bare parent only.
        {"benzene", "carboxylic acid", kCarbamoylForm2, "phthalamic acid", true},
        {"benzene", "carboxylic acid", kCarbamoylForm4, "terephthalamic acid", true},
        {"4-chloro-benzene", "carboxylic acid", kCarbamoylForm2, "4-chloro-benzene", false},
        {"butane", "oic acid", kCarbamoylForm2, "succinamic acid", true},
        {"ethane", "oic acid", kCarbamoylForm2, "oxalamic acid", true},
        {"methane", "oic acid", kCarbamoylForm2, "methane", false},
        {"propane", "oic acid", kCarbamoylForm3, "propane", false},
        {"4-methyl-benzene", "carboxylic acid", kNoFunctionalClass, "4-methyl-benzoic acid", true},
        {"benzene", "ol", kNoFunctionalClass, "phenol", true},
        {"benzene", "sulfonic acid", kNoFunctionalClass, "benzene", false},
        {"pyridine", "-3-carboxylic acid", kNoFunctionalClass, "nicotinic acid", true},
        {"pyridine", "-4-carboxylic acid", kAmideForm, "isonicotinamide", true},
        {"pyridine", "-2-carboxylic acid", kNoFunctionalClass, "pyridine", false},
        {"propane", "dinitrile", kNoFunctionalClass, "malononitrile", true},
        {"cyclopropane", "dinitrile", kNoFunctionalClass, "cyclopropane", false},
        {"propane", "oic acid", kNoFunctionalClass, "propionic acid", true},
        {"2-methyl-propane", "oic acid", kNoFunctionalClass, "isobutyric acid", true},
        {"3-chloro-propane", "oic acid", kNoFunctionalClass, "3-chloro-propionic acid", true},
        {"ethane", "oic acid", kNoFunctionalClass, "acetic acid", true},
        {"ethane", "oic acid", kAmideForm, "acetamide", true},
        {"ethene", "-1-nitrile", kNoFunctionalClass, "acetonitrile", true},
        {"butane", "dioic acid", kNoFunctionalClass, "succinic acid", true},
        {"cyclobutane", "dioic acid", kNoFunctionalClass, "cyclobutane", false},
        {"prop\xBC"
         "2\xBC"
         "ene",
         "oic acid", kNoFunctionalClass, "acrylic acid", true},
        {"methane", "one", kNoFunctionalClass, "formaldehyde", true},
        {"diphenyl-methane", "one", kNoFunctionalClass, "diphenyl-methane", false},
        {"methane", "oic acid", kNoFunctionalClass, "methane", false},
        // One carbon cites no locants.
        {"methane", "-1,1-diamine", kNoFunctionalClass, "methanediamine", true},
        {"tetramethyl-methane", "-1,1-diamine", kNoFunctionalClass, "tetramethyl-methanediamine", true},
        {"methane", "sulfonic acid", kAmideClass, "methanesulfonamide", true},
        {"methane", "sulfonic acid", kNoFunctionalClass, "methane", false},
        {"hexane", "oic acid", kNoFunctionalClass, "hexane", false},
        // Nitrile oxides of diacids keep the italic N locants their suffix
        // gives each oxide.
        {"benzene", "-1,4-dicarbonitrile /,/'-dioxide", kNoFunctionalClass, "terephthalonitrile /,/'-dioxide",
         true},
        {"butane", "dinitrile /,/'-dioxide", kNoFunctionalClass, "succinonitrile /,/'-dioxide", true},
        {"benzene", "-1,2-dicarbonitrile", kNoFunctionalClass, "phthalonitrile", true},
        // Acid halides take the acyl word, the halide after it.
        {"ethane", "oyl chloride", kNoFunctionalClass, "acetyl chloride", true},
        {"dichloro-ethane", "oyl chloride", kNoFunctionalClass, "dichloro-acetyl chloride", true},
        {"2-methyl-propane", "oyl bromide", kNoFunctionalClass, "isobutyryl bromide", true},
        {"prop\xBC"
         "2\xBC"
         "ene",
         "oyl chloride", kNoFunctionalClass, "acryloyl chloride", true},
        {"butane", "dioyl dichloride", kNoFunctionalClass, "succinyl dichloride", true},
        {"cyclobutane", "oyl chloride", kNoFunctionalClass, "cyclobutane", false},
        {"hexane", "dioyl dichloride", kNoFunctionalClass, "hexane", false},
        {"4-methyl-benzene", "carbonyl chloride", kNoFunctionalClass, "4-methyl-benzoyl chloride", true},
        {"benzene", "-1,3-dicarbonyl dichloride", kNoFunctionalClass, "isophthaloyl dichloride", true},
        {"benzene", "sulfonyl chloride", kNoFunctionalClass, "benzene", false},
        {"pyridine", "-3-carbonyl fluoride", kNoFunctionalClass, "nicotinoyl fluoride", true},
        {"pyridine", "-2-carbonyl chloride", kNoFunctionalClass, "pyridine", false},
        // The chalcogen analogues put their element before the acyl word,
        // with the multiplier of their groups before a diacyl word; the
        // imidoyl halides have acyl words of their own.
        {"ethane", "thioyl chloride", kNoFunctionalClass, "thioacetyl chloride", true},
        {"ethane", "-1-selenoyl fluoride", kNoFunctionalClass, "selenoacetyl fluoride", true},
        {"butane", "telluroyl chloride", kNoFunctionalClass, "tellurobutyryl chloride", true},
        {"prop\xBC"
         "2\xBC"
         "ene",
         "thioyl chloride", kNoFunctionalClass, "thioacryloyl chloride", true},
        {"propane", "dithioyl dichloride", kNoFunctionalClass, "dithiomalonyl dichloride", true},
        {"ethane", "diselenoyl dichloride", kNoFunctionalClass, "diselenooxalyl dichloride", true},
        {"benzene", "carbothioyl chloride", kNoFunctionalClass, "thiobenzoyl chloride", true},
        {"4-nitro-benzene", "carbotelluroyl chloride", kNoFunctionalClass, "4-nitro-tellurobenzoyl chloride",
         true},
        {"benzene", "-1,4-dicarbothioyl dichloride", kNoFunctionalClass, "dithioterephthaloyl dichloride",
         true},
        {"pyridine", "-4-carbothioyl chloride", kNoFunctionalClass, "thioisonicotinoyl chloride", true},
        {"ethane", "imidoyl chloride", kNoFunctionalClass, "acetimidoyl chloride", true},
        {"2-methyl-propane", "imidoyl chloride", kNoFunctionalClass, "isobutyrimidoyl chloride", true},
        {"prop\xBC"
         "2\xBC"
         "ene",
         "imidoyl chloride", kNoFunctionalClass, "acrylimidoyl chloride", true},
        {"benzene", "carbonimidoyl chloride", kNoFunctionalClass, "benzimidoyl chloride", true},
        {"pyridine", "-3-carbonimidoyl chloride", kNoFunctionalClass, "nicotinimidoyl chloride", true},
        // The diimidoyl words are not formed: the reference converter does
        // not read them, so the systematic name stays.
        {"propane", "diimidoyl dichloride", kNoFunctionalClass, "propane", false},
        {"benzene", "-1,2-dicarbonimidoyl dichloride", kNoFunctionalClass, "benzene", false},
        {"hexane", "dithioyl dichloride", kNoFunctionalClass, "hexane", false},
        {"pyridine", "-2-carbothioyl chloride", kNoFunctionalClass, "pyridine", false},
    };
    for (const Case& c : cases) {
        // Work on copies, because the call changes both strings and the failure messages below
        // still have to print the pair that went in.
        std::string parent = c.parent, suffix = c.suffix;
        // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the streamed
        // texts tell which row it was.
        EXPECT_EQ(ApplyRetainedAcidName(parent, suffix, c.functionalClass), c.matched)
            << c.parent << c.suffix;
        EXPECT_EQ(parent, c.result) << c.parent << c.suffix;
        // Words that follow the acid part, such as "chloride" or an oxide ending, must have moved
        // into the parent by now, or the suffix would not be empty. Without a match this asks just
        // that something is left in it.
        EXPECT_EQ(suffix.empty(), c.matched) << c.parent << c.suffix;
    }
}
