// Suffixes of the principal groups and the functional-class parts of names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "naming/NameAssembly.h"
#include "naming/NameSuffixes.h"
#include "naming/NameTables.h"

using namespace tavlex;

// Pins how the text of a group entry becomes the ending of a name: the entry is split into suffix
// and functional class, the suffix is multiplied and given its sorted locants, ester parts are
// merged behind the acid, and the suffix is joined to its parent. Each step is fed literal text
// directly, so a wrong step shows by itself. The tests that multiply suffixes or join class parts
// call LoadNameTables first; those for entry splitting and elision do not.
TEST(NameAssemblyTest, GroupEntriesSetTheirFunctionalClass) {
    const GroupEntry ol = ReadGroupEntry("ol%hydroxy");
    EXPECT_EQ(ol.suffix, "ol");
    EXPECT_EQ(ol.separator, '%');
    EXPECT_EQ(ol.functionalClass, kNoFunctionalClass);
    EXPECT_EQ(ReadGroupEntry("carboxylic acid?carbamoyl").functionalClass, kAmideClass);
    // The optional second argument replaces the class that '?' gives by default. The separator
    // alone decides in the other entries: '%' gives no class, ':' the hydrazide class and '@' the
    // oxime class.
    EXPECT_EQ(ReadGroupEntry("carboxylic acid?carbamoyl", kAmideForm).functionalClass, kAmideForm);
    EXPECT_EQ(ReadGroupEntry("hydrazide:hydrazino").functionalClass, kHydrazideClass);
    EXPECT_EQ(ReadGroupEntry("oxime@hydroxyimino").functionalClass, kOximeClass);
    // Without a separator the whole text is the suffix and the separator is reported as 0.
    const GroupEntry bare = ReadGroupEntry("one");
    EXPECT_EQ(bare.suffix, "one");
    EXPECT_EQ(bare.separator, 0);
}

TEST(NameAssemblyTest, SuffixesOfOneAndSeveralGroups) {
    LoadNameTables();
    // Locants go in unsorted and come back ordered by number, then letter: 10, 9, 2 gives
    // "2,9,10", where plain text order would put 10 first, and 4 precedes 4a. An empty locant
    // still counts as a group, so two of them give an empty list but a doubled suffix.
    struct Case {
        std::string suffix;
        std::vector<std::string> locants;
        bool formed;
        std::string locantList, multiplied;
    } cases[] = {
        {"ol", {"2"}, true, "2", "ol"},
        {"ol", {""}, true, "", "ol"},
        {"ol", {"4", "1"}, true, "1,4", "diol"},
        {"dione", {"10", "9", "2"}, true, "2,9,10", "tridione"},
        {"carboxylic acid", {"4a", "4", "2"}, true, "2,4,4a", "tricarboxylic acid"},
        {"oic acid", {"", ""}, true, "", "dioic acid"},
        {"hydroperoxide", {"1", "2", "3"}, true, "1,2,3", "tris-hydroperoxide"},
        {"hydroperoxide", {"1", "2", "3", "4"}, true, "1,2,3,4", "tetrakis-hydroperoxide"},
        {"disulfane", {"1", "2"}, true, "1,2", "bis-disulfane"},
        // The thio, seleno and telluro acids of a chain take the "bis" form
        // set off by hyphens; on a ring the plain multiplier.
        {"thioic acid", {"", ""}, true, "", "-bis-thioic acid"},
        {"thioic^acid", {"", ""}, true, "", "-bis-thioic^acid"},
        {"dithioic acid", {"", ""}, true, "", "-bis-dithioic acid"},
        {"selenoic acid", {"", "", ""}, true, "", "-tris-selenoic acid"},
        {"telluroic acid", {"", "", "", ""}, true, "", "-tetrakis-telluroic acid"},
        {"thioic acid", {"1", "4"}, true, "1,4", "bis-thioic acid"},
        {"carbothioic^acid", {"4"}, true, "4", "carbothioic^acid"},
        {"carbothioic^acid", {"4", "1"}, true, "1,4", "dicarbothioic^acid"},
        {"sulfonothioic=acid", {"1", "3"}, true, "1,3", "disulfonothioic=acid"},
        {"carbonitrile oxide", {"3"}, true, "3", "carbonitrile /-oxide"},
        {"carbonitrile oxide", {"4", "1"}, true, "1,4", "dicarbonitrile /,/'-dioxide"},
        {"nitrile oxide", {"1", "2", "3"}, true, "1,2,3", "trinitrile /,/',/''-trioxide"},
        // Acid halides multiply the halide too.
        {"carbonyl chloride", {"1", "4"}, true, "1,4", "dicarbonyl dichloride"},
        {"sulfonyl fluoride", {"1", "3", "5"}, true, "1,3,5", "trisulfonyl trifluoride"},
        {"oyl chloride", {"", ""}, true, "", "dioyl dichloride"},
        {"carbonyl chloride", {"2"}, true, "2", "carbonyl chloride"},
    };
    for (const Case& c : cases) {
        std::string list, multiplied;
        // For "carbonitrile oxide" at 4 and 1 the count of two puts "di" before both words, and
        // the '/' locant is repeated once per group with one more prime each time, which gives
        // "/,/'" before "dioxide".
        EXPECT_EQ(BuildSuffix(c.suffix, c.locants, list, multiplied), c.formed) << c.suffix;
        if (!c.formed) continue;
        EXPECT_EQ(list, c.locantList) << c.suffix;
        EXPECT_EQ(multiplied, c.multiplied) << c.suffix;
    }
    std::string list, multiplied;
    // No locants at all means no groups, and that is refused; a list holding one empty locant is a
    // valid single group.
    EXPECT_FALSE(BuildSuffix("ol", {}, list, multiplied));
}

TEST(NameAssemblyTest, EsterPartsAfterTheAcid) {
    LoadNameTables();
    // With false as the second argument the locants are left out of the text.
    EXPECT_EQ(JoinClassParts({{"1", "ethyl ester"}}, false), " ethyl ester");
    EXPECT_EQ(JoinClassParts({{"4", "methyl ester"}, {"1", "ethyl ester"}}, false), " ethyl ester methyl ester");
    // Equal parts merge into one multiplied part. A plain name takes "di" directly, a bracketed
    // one takes "bis-".
    EXPECT_EQ(JoinClassParts({{"1", "ethyl ester"}, {"4", "ethyl ester"}}, false), " diethyl ester");
    EXPECT_EQ(JoinClassParts({{"1", "(2-chloro-ethyl) ester"}, {"4", "(2-chloro-ethyl) ester"}}, false),
              " bis-(2-chloro-ethyl) ester");
    // A substituted part without locants is bracketed when multiplied, not alone.
    EXPECT_EQ(JoinClassParts({{"1", "chloromethyl ester", true}, {"3", "chloromethyl ester", true}}, false),
              " bis-(chloromethyl) ester");
    EXPECT_EQ(JoinClassParts({{"1", "chloromethyl ester", true}}, false), " chloromethyl ester");
    EXPECT_EQ(JoinClassParts({{"4", "ethyl ester"}}, true), " 4-ethyl ester");
    // Merged parts pool their locants in sorted order, so 3 and 1 become "1,3-" although 3 was
    // given first.
    EXPECT_EQ(JoinClassParts({{"3", "ethyl ester"}, {"1", "ethyl ester"}}, true), " 1,3-diethyl ester");
    // An unbranched alkyl that could take the locant as its own is enclosed;
    // one shorter than the locant cannot, nor can a branched or ring part.
    EXPECT_EQ(JoinClassParts({{"1", "#P<tolyl ester"}, {"2", "#P<tolyl ester"}, {"3", "#P<tolyl ester"}}, false),
              " tri-#P<tolyl ester");
    EXPECT_EQ(JoinClassParts({{"1", "#SEC<butyl ester"}, {"2", "#SEC<butyl ester"}}, false), " di-#SEC<butyl ester");
    // Butyl has four carbons, so locant 4 falls within its chain and brackets are needed. Locant 5
    // lies beyond butyl, and propyl has only three carbons for locant 4, so both of those stay
    // plain.
    EXPECT_EQ(JoinClassParts({{"4", "butyl ester"}}, true), " 4-(butyl) ester");
    EXPECT_EQ(JoinClassParts({{"4", "hexyl ester"}}, true), " 4-(hexyl) ester");
    EXPECT_EQ(JoinClassParts({{"5", "butyl ester"}}, true), " 5-butyl ester");
    EXPECT_EQ(JoinClassParts({{"4", "propyl ester"}}, true), " 4-propyl ester");
    EXPECT_EQ(JoinClassParts({{"4", "isobutyl ester"}}, true), " 4-isobutyl ester");
    EXPECT_EQ(JoinClassParts({{"4", "phenyl ester"}}, true), " 4-phenyl ester");
    // Locant 1 stays plain although it lies within butyl's four carbons, so chain length alone
    // does not decide the brackets.
    EXPECT_EQ(JoinClassParts({{"1", "butyl ester"}}, true), " 1-butyl ester");
    EXPECT_EQ(MonoClassPart("ethyl ester"), "monoethyl ester");
    // The prefix "mono" needs a hyphen before a bracket or an italic mark, but runs straight into
    // a plain name.
    EXPECT_EQ(MonoClassPart("(2-chloro-ethyl) ester"), "mono-(2-chloro-ethyl) ester");
    EXPECT_EQ(MonoClassPart("#tert!-butyl ester"), "mono-#tert!-butyl ester");
}

TEST(NameAssemblyTest, EsterPartsCitedByTheElementOfTheirBond) {
    LoadNameTables();
    const struct {
        std::vector<ClassPart> parts;
        const char* joined;
    } cases[] = {
        // Primes in the order of the elements, then of the parts' names.
        {{{"=", "(4-nitro-phenyl) ester"}, {"=", "ethyl ester"}, {"=", "ethyl ester"}},
         " =,='-diethyl ester =''-(4-nitro-phenyl) ester"},
        {{{"^", "methyl ester"}, {"=", "methyl ester"}, {"=", "methyl ester"}}, " =,=',^-trimethyl ester"},
        {{{"^", "propyl ester"}, {"=", "methyl ester"}, {"=", "ethyl ester"}},
         " =-ethyl ester ='-methyl ester ^-propyl ester"},
        {{{"^", "propyl ester"}, {"^", "propyl ester"}, {"=", "ethyl ester"}},
         " =-ethyl ester ^,^'-dipropyl ester"},
        {{{"=", "(2-chloro-ethyl) ester"}, {"=", "(2-chloro-ethyl) ester"}, {"=", "(2-chloro-ethyl) ester"}},
         " =,=',=''-tris-(2-chloro-ethyl) ester"},
    };
    for (const auto& c : cases) {
        std::vector<ClassPart> parts = c.parts;
        // Priming rewrites the locants in place, hence the copy, and must come before the join
        // that merges equal parts. In the first case both ethyl parts take = and =', leaving =''
        // for the nitrophenyl part, although that was listed first and a plain byte comparison
        // would put its bracket before any letter.
        PrimeRepeatedElementLocants(parts);
        EXPECT_EQ(JoinClassParts(parts, true), c.joined);
    }
    EXPECT_TRUE(IsElementLocant('='));
    // The code lies above 127, so it is negative where char is signed; the check has to work for
    // either signedness.
    EXPECT_TRUE(IsElementLocant(char(178)));
    EXPECT_FALSE(IsElementLocant('1'));
}

TEST(NameAssemblyTest, ParentAndSuffixJoinWithElision) {
    // The parent's final "e" drops before a suffix starting with a vowel, as in "ethanol" and
    // "hexanoic acid", and stays before the "d" of "diol" and "dione".
    EXPECT_EQ(JoinSuffix("ethane", "", "ol"), "ethanol");
    EXPECT_EQ(JoinSuffix("butane", "1,4", "diol"), "butane-1,4-diol");
    EXPECT_EQ(JoinSuffix("cyclohexane", "1,3", "dione"), "cyclohexane-1,3-dione");
    EXPECT_EQ(JoinSuffix("hexane", "", "oic acid"), "hexanoic acid");
    std::string suffix = "carboxylic acid";
    // The suffix is rewritten in place to the form used on a chain, and the result tells whether
    // there was such a form; "ol" has none.
    EXPECT_TRUE(ChainSuffixForm(suffix));
    EXPECT_EQ(suffix, "oic acid");
    suffix = "carbonitrile oxide";
    EXPECT_TRUE(ChainSuffixForm(suffix));
    EXPECT_EQ(suffix, "nitrile oxide");
    suffix = "ol";
    EXPECT_FALSE(ChainSuffixForm(suffix));
}
