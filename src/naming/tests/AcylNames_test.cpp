// Acyl names of substituents with an oxo-type group on the attachment carbon.
#include <gtest/gtest.h>

#include <string>

#include "naming/AcylNames.h"

using namespace tavlex;

// Each test hands a substituent name to the acyl functions as a mutable string and compares the
// rewritten text exactly. The tables pin whole strings, hyphens and locants included. The first
// two tests work on bare text, while the last two run the conversion on a parent's prefix slots,
// tag, name and count together.
TEST(AcylNames, SubstituentNamesWithACarbonylTypeEnding) {
    struct Case {
        std::string ending, text;
        int benzeneMode;
        bool fusedOrHetero;
        std::string result;
    } cases[] = {
        // Groups with one free valence that a converter reads back: not the
        // diacyl "oxalyl", nor "aminooxalyl" or "ethoxyoxalyl".
        {"carbonyl", "carbamoyl", 1, false, "carbamoylcarbonyl"},
        {"carbonyl", "methylcarbamoyl", 1, false, "methylcarbamoylcarbonyl"},
        {"carbonyl", "carboxy", 1, false, "carboxycarbonyl"},
        {"carbonyl", "ethoxycarbonyl", 1, false, "ethoxy-oxo-acetyl"},
        {"carbothioyl", "carbonyl", 1, false, "thioxoacetyl"},
        {"carbonyl", "2H-pyran-3-yl", 1, true, "2H-pyran-3-carbonyl"},
        {"carbonyl", "#P<tolyl", 1, false, "4-methyl-benzoyl"},
        {"carbothioyl", "#O<tolyl", 1, false, "2-methyl-thiobenzoyl"},
        {"carbonyl", "phenyl", 1, false, "benzoyl"},
        {"carboximidoyl", "phenyl", 1, false, "benzimidoyl"},
        {"carbonyl", "4-chloro-phenyl", 1, false, "4-chloro-benzoyl"},
        {"carbonyl", "4-chloro-phenyl", 0, false, "4-chloro-benzenecarbonyl"},
        {"carbonyl", "naphthalen-2-yl", 1, false, "naphthalene-2-carbonyl"},
        {"carbonyl", "pyridin-3-yl", 1, true, "pyridine-3-carbonyl"},
        {"carbonyl", "cyclohexa-2,5-dien-1-yl", 1, false, "cyclohexa-2,5-diene-1-carbonyl"},
        {"carbonyl", "cyclohexyl", 1, false, "cyclohexanecarbonyl"},
        {"carbonyl", "ethenyl", 1, false, "ethenecarbonyl"},
        {"carbonyl", "\xFCthiocarboxy", 1, false, "oxothioacetyl"},
        {"carbonyl", "methylthiocarbonyl", 1, false, "methyloxothioacetyl"},
        {"carbonyl", "ureido", 1, false, "ureidocarbonyl"},
    };
    for (const Case& c : cases) {
        // The call rewrites its argument in place, so each row works on a copy and c.text stays
        // intact for the failure message.
        std::string text = c.text;
        // The mode matters for phenyl: "4-chloro-phenyl" with "carbonyl" gives "4-chloro-benzoyl"
        // in mode 1 but "4-chloro-benzenecarbonyl" in mode 0.
        FormAcylName(c.ending, text, c.benzeneMode, c.fusedOrHetero);
        EXPECT_EQ(text, c.result) << c.text << " + " << c.ending;
    }
}

TEST(AcylNames, MergingIntoAcetylNeedsTheWholeWindow) {
    std::string text = "carboxy"; // seven characters: never the 8-character window
    EXPECT_TRUE(MergeAcylIntoAcetyl("thioxo", text));
    EXPECT_EQ(text, "thioxoacetyl");
    // One letter short of "carbonyl": the merge must report false and leave the text untouched.
    text = "arbonyl";
    EXPECT_FALSE(MergeAcylIntoAcetyl("oxo", text));
    EXPECT_EQ(text, "arbonyl");
    // The "seleno" part survives and lands between the new prefix and "acetyl".
    text = "selenocarbamoyl";
    EXPECT_TRUE(MergeAcylIntoAcetyl("oxo", text));
    EXPECT_EQ(text, "oxoselenoacetyl");
}

TEST(AcylNames, OxoPrefixOnAChainParent) {
    struct Case {
        std::string parent, prefix, result;
    } cases[] = {
        {"pentyl", "1-oxo", "pentanoyl"},
        {"hex-2-enyl", "1-thioxo", "hex-2-enethioyl"},
        {"hex-2-enyl", "1-selenoxo", "hex-2-enselenoyl"},
        {"hexyl", "1-imioxo", "hexanimidoyl"},
    };
    for (const Case& c : cases) {
        PrefixTexts prefixes{};
        PrefixAtoms atoms{};
        prefixes[0] = "3-chloro";
        prefixes[1] = c.prefix;
        // Slots run in parallel: atoms[k] is the locant of prefixes[k], so both must be cleared
        // together.
        atoms[0] = 3;
        atoms[1] = 1;
        std::string tag = c.parent, name = c.parent;
        // Starting at -1 shows that the call itself sets the count, here to the slot index passed
        // in.
        int count = -1;
        ConvertOxoPrefixToAcyl({prefixes, atoms, tag, name, count}, 1, false, false, c.prefix + "-" + c.parent);
        EXPECT_EQ(name, c.result);
        // The tag keeps at most 15 characters: "hex-2-enselenoyl" has 16, so its tag ends in
        // "selenoy" while the name stays whole.
        EXPECT_EQ(tag, c.result.substr(0, 15));
        EXPECT_EQ(count, 1);
        // Only the converted slot is emptied; the other prefix is neither moved nor changed.
        EXPECT_EQ(prefixes[0], "3-chloro");
        EXPECT_EQ(prefixes[1], "");
        EXPECT_EQ(atoms[1], 0);
    }
}

TEST(AcylNames, OneCarbonParentTakesItsOtherPrefixIntoTheAcylName) {
    PrefixTexts prefixes{};
    PrefixAtoms atoms{};
    prefixes[0] = "1-oxo";
    prefixes[1] = "1-phenyl";
    // Both prefixes sit on the parent's single carbon.
    atoms[0] = atoms[1] = 1;
    std::string tag = "methyl", name = "methyl";
    int count = -1;
    ConvertOxoPrefixToAcyl({prefixes, atoms, tag, name, count}, 0, false, true, "carbonyl");
    // The phenyl from slot 1 joins "carbonyl" as "benzoyl" and takes over the oxo slot, leaving
    // its own slot empty.
    EXPECT_EQ(prefixes[0], "benzoyl");
    EXPECT_EQ(prefixes[1], "");
    EXPECT_EQ(name, "CARBONYL");
    EXPECT_EQ(tag, "CARBONYL");
    EXPECT_EQ(count, 0);
}
