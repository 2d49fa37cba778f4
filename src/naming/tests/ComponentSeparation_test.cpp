#include <gtest/gtest.h>

#include <array>
#include <string>

#include "NamingTestSupport.h"
#include "naming/ComponentPair.h"
#include "naming/ComponentSeparation.h"
#include "naming/DictionaryCompiler.h"
#include "naming/MolfileReader.h"
#include "naming/NamingDictionary.h"

using namespace tavlex;
using naming_test::Atoms;
using naming_test::AtomSpec;
using naming_test::MolText;

namespace {

class ComponentSeparationTest : public naming_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(OpenDictionaryFile(SKELVANE_NAMING_DICTIONARY));
    }
    void TearDown() override {
        CloseDictionaryFile();
        EngineTest::TearDown();
    }
    // Reads the molfile, looks up the counter-ion entry and separates.
    bool Separate(const std::string& molfile, int32_t hint = 0) {
        Restart();
        EXPECT_TRUE(ReadMolfile(molfile)) << Engine().ErrorCode;
        EXPECT_EQ(Engine().TwoComponents, 1);
        Engine().NotationChargeHint = hint;
        RingSystemKey key;
        key.bytes.fill(9);
        int32_t entryEnd = 0;
        EXPECT_TRUE(LookupDictionaryEntry(key, entryEnd));
        pair_.Separate();
        return SeparateComponents(pair_, entryEnd, organicPair_);
    }
    ComponentPair pair_;
    bool organicPair_ = false;
};

std::string Elements() {
    std::string out;
    for (int k = 1; k <= Engine().AtomCount; ++k)
        out += std::to_string(Engine().AtomElement[size_t(k)]) + " ";
    return out;
}

// Counter-parts named from the counter-ion entry or by a generic text; the
// other component is left as the working structure.
TEST_F(ComponentSeparationTest, CounterPartsGetTheirTextFlagsAndSign) {
    const std::vector<AtomSpec> acetate = {{"C"}, {"C"}, {"O"}, {"O", 5}};
    struct Case {
        const char* what;
        std::string molfile;
        const char* text;
        std::array<uint8_t, 2> flags;
        uint8_t sign;
        const char* left; // elements of the working structure
    } cases[] = {
        {"sodium acetate",
         MolText({{"C"}, {"C"}, {"O"}, {"O", 5}, {"Na", 3}}, {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}}),
         "sodium; ",
         {1, 0},
         1,
         "6 6 8 8 "},
        {"ethanol hydrate",
         MolText(Atoms({"O", "C", "C", "O"}), {{2, 3, 1}, {3, 4, 1}}),
         "; hydrate",
         {0, 0},
         0,
         "6 6 8 "},
        {"methylammonium chloride",
         MolText({{"C"}, {"N", 3}, {"Cl", 5}}, {{1, 2, 1}}),
         "; chloride",
         {0, 1},
         2,
         "6 7 "},
        {"methylamine and hydrogen chloride",
         MolText(Atoms({"Cl", "C", "N"}), {{2, 3, 1}}),
         "; hydrochloride",
         {0, 0},
         0,
         "6 7 "},
        {"acetic acid and ammonia",
         MolText(Atoms({"C", "C", "O", "O", "N"}), {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}}),
         "; compound with ammonia",
         {0, 0},
         0,
         "6 6 8 8 "},
        {"unmatched anion",
         MolText({{"C"}, {"N", 3}, {"S", 5}}, {{1, 2, 1}}),
         "; GENERIC INORGANIC ANION",
         {0, 1},
         2,
         "6 7 "},
        {"unmatched cation",
         MolText({{"C"}, {"C"}, {"O"}, {"O", 5}, {"Mg", 3}}, {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}}),
         "GENERIC INORGANIC CATION; ",
         {1, 0},
         1,
         "6 6 8 8 "},
        {"uncharged unmatched component",
         MolText(Atoms({"C", "C", "O", "S", "O"}), {{1, 2, 1}, {2, 3, 1}, {4, 5, 1}}),
         "; compound with GENERIC INORGANIC NEUTRAL COMPONENT",
         {0, 0},
         0,
         "6 6 8 "},
        // The larger component is tried when the smaller matches nothing.
        {"water larger than a methyl cation",
         MolText({{"C", 3}, {"O"}, {"H"}, {"H"}}, {{2, 3, 1}, {2, 4, 1}}),
         "; hydrate",
         {0, 0},
         0,
         "6 "},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Separate(c.molfile)) << c.what << " " << Engine().ErrorCode;
        const EngineState& s = Engine();
        EXPECT_FALSE(organicPair_) << c.what;
        EXPECT_EQ(s.NameSuffix.Str(), c.text) << c.what;
        EXPECT_EQ(s.SecondNameSuffix.Str(), c.text) << c.what;
        EXPECT_EQ(s.PairFlags[0], c.flags[0]) << c.what;
        EXPECT_EQ(s.PairFlags[1], c.flags[1]) << c.what;
        EXPECT_EQ(s.ChargeSign2, c.sign) << c.what;
        EXPECT_EQ(Elements(), c.left) << c.what;
    }
}

// An ion drawn in either of its usual forms (charge on either end of a
// pseudohalide, double bonds or separated charges on an oxoanion) gets one
// text; a neutral partner is "compound with".
TEST_F(ComponentSeparationTest, OneTextForEachDrawingOfAnIon) {
    struct Case {
        const char* what;
        std::string molfile;
        const char* text;
    } cases[] = {
        {"thiocyanate, charge on sulfur",
         MolText({{"C"}, {"N", 3}, {"S", 5}, {"C"}, {"N"}}, {{1, 2, 1}, {3, 4, 1}, {4, 5, 3}}), "; thiocyanate"},
        {"thiocyanate, charge on nitrogen",
         MolText({{"C"}, {"N", 3}, {"N", 5}, {"C"}, {"S"}}, {{1, 2, 1}, {3, 4, 2}, {4, 5, 2}}), "; thiocyanate"},
        {"azide", MolText({{"C"}, {"N", 3}, {"N", 5}, {"N", 3}, {"N", 5}}, {{1, 2, 1}, {3, 4, 2}, {4, 5, 2}}),
         "; azide"},
        {"chlorate with double bonds",
         MolText({{"C"}, {"N", 3}, {"Cl"}, {"O"}, {"O"}, {"O", 5}}, {{1, 2, 1}, {3, 4, 2}, {3, 5, 2}, {3, 6, 1}}),
         "; chlorate"},
        {"chlorate with separated charges",
         MolText({{"C"}, {"N", 3}, {"Cl"}, {"O", 5}, {"O", 5}, {"O", 5}}, {{1, 2, 1}, {3, 4, 1}, {3, 5, 1}, {3, 6, 1}},
                 {"M  CHG  1   3   2"}),
         "; chlorate"},
        {"periodate with separated charges",
         MolText({{"C"}, {"N", 3}, {"I"}, {"O", 5}, {"O", 5}, {"O", 5}, {"O", 5}},
                 {{1, 2, 1}, {3, 4, 1}, {3, 5, 1}, {3, 6, 1}, {3, 7, 1}}, {"M  CHG  1   3   3"}),
         "; periodate"},
        {"thiocyanic acid, uncharged", MolText(Atoms({"C", "N", "S", "C", "N"}), {{1, 2, 1}, {3, 4, 1}, {4, 5, 3}}),
         "; compound with thiocyanic acid"},
        {"nitric acid with pentavalent nitrogen",
         MolText(Atoms({"C", "N", "N", "O", "O", "O"}), {{1, 2, 1}, {3, 4, 2}, {3, 5, 2}, {3, 6, 1}}),
         "; compound with nitric acid"},
        {"nitric acid with separated charges",
         MolText({{"C"}, {"N"}, {"N", 3}, {"O"}, {"O", 5}, {"O"}}, {{1, 2, 1}, {3, 4, 2}, {3, 5, 1}, {3, 6, 1}}),
         "; compound with nitric acid"},
        {"hydrazinium", MolText({{"N", 3}, {"N"}, {"C"}, {"C"}, {"O"}, {"O", 5}}, {{1, 2, 1}, {3, 4, 1}, {4, 5, 2},
                                                                                 {4, 6, 1}}),
         "hydrazinium; "},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Separate(c.molfile)) << c.what << " " << Engine().ErrorCode;
        EXPECT_FALSE(organicPair_) << c.what;
        EXPECT_EQ(Engine().NameSuffix.Str(), c.text) << c.what;
    }
}

// A negative charge hint of the line notation: only anion records, charges
// not compared, and an unmatched inorganic component is an anion.
TEST_F(ComponentSeparationTest, NegativeChargeHintTriesAnionsOnly) {
    ASSERT_TRUE(Separate(MolText(Atoms({"C", "N", "O"}), {{1, 2, 1}}), -1));
    EXPECT_EQ(Engine().NameSuffix.Str(), "; hydroxide");
    EXPECT_EQ(Engine().ChargeSign2, 2);
    EXPECT_EQ(Engine().IgnoreCharges, 0);
    ASSERT_TRUE(Separate(MolText(Atoms({"C", "N", "S"}), {{1, 2, 1}}), -1));
    EXPECT_EQ(Engine().NameSuffix.Str(), "; GENERIC INORGANIC ANION");
    EXPECT_EQ(Engine().PairFlags[1], 1);
    // Sodium is no anion record.
    ASSERT_TRUE(Separate(MolText({{"C"}, {"N"}, {"Na", 3}}, {{1, 2, 1}}), -1));
    EXPECT_EQ(Engine().NameSuffix.Str(), "; GENERIC INORGANIC ANION");
}

// Two organic components: anions go second before cations, cations before
// neutral ones, the smaller first at each step; nothing is named or loaded.
TEST_F(ComponentSeparationTest, TheSecondOfTwoOrganicComponents) {
    struct Case {
        const char* what;
        std::string molfile;
        const char* first; // elements of the component named first
    } cases[] = {
        {"small cation, larger anion",
         MolText({{"C"}, {"N", 3}, {"C"}, {"C"}, {"O"}, {"O", 5}},
                 {{1, 2, 1}, {3, 4, 1}, {4, 5, 2}, {4, 6, 1}}),
         "6 7 "},
        {"larger cation, small anion",
         MolText({{"C"}, {"C"}, {"C"}, {"N", 3}, {"C"}, {"O", 5}},
                 {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {5, 6, 1}}),
         "6 6 6 7 "},
        {"small neutral, larger cation",
         MolText({{"C"}, {"O"}, {"C"}, {"C"}, {"N", 3}}, {{1, 2, 1}, {3, 4, 1}, {4, 5, 1}}), "6 8 "},
        {"equal neutral, atom 1 first", MolText(Atoms({"C", "O", "C", "N"}), {{1, 2, 1}, {3, 4, 1}}), "6 8 "},
        {"equal neutral, other order", MolText(Atoms({"C", "N", "C", "O"}), {{1, 2, 1}, {3, 4, 1}}), "6 7 "},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Separate(c.molfile)) << c.what << " " << Engine().ErrorCode;
        EXPECT_TRUE(organicPair_) << c.what;
        EXPECT_EQ(Engine().NameSuffix.Str(), "") << c.what;
        ASSERT_TRUE(pair_.Load(0)) << c.what;
        EXPECT_EQ(Elements(), c.first) << c.what;
    }
}

TEST_F(ComponentSeparationTest, SecondOrganicComponentsTheStepsCannotTake) {
    // C-Ca is the smaller neutral component and goes second.
    EXPECT_FALSE(Separate(MolText(Atoms({"C", "C", "C", "C", "Ca"}), {{1, 2, 1}, {2, 3, 1}, {4, 5, 1}})));
    EXPECT_EQ(Engine().ErrorCode, 210);
    // A doubly charged carbon cation goes second (no anion).
    EXPECT_FALSE(Separate(
        MolText(Atoms({"C", "C", "C", "C", "C"}), {{1, 2, 1}, {2, 3, 1}, {4, 5, 1}}, {"M  CHG  1   4   2"})));
    EXPECT_EQ(Engine().ErrorCode, 214);
    // A component of nothing but hydrogen.
    EXPECT_FALSE(Separate(MolText(Atoms({"C", "C", "H", "H"}), {{1, 2, 1}, {3, 4, 1}})));
    EXPECT_EQ(Engine().ErrorCode, 267);
}

// Classes the shipped entry does not use, from an entry of its own: "(IV)"
// after a class-52 cation, a record of no listed class gives its name alone
// (never its record bytes), an uncharged match of an ammonium record is
// ammonia.
TEST_F(ComponentSeparationTest, RecordClassesOfAHandmadeEntry) {
    const DictionaryCompileResult compiled = CompileDictionary({{"test", R"(section ions
q 52 0 "cerium" | 58 n0 q10
- 200 0 "oddity" | S n0 u0
- 31 0 "ammonium" | N n0 u0
)"}});
    ASSERT_TRUE(compiled.ok) << compiled.error;
    struct Case {
        const char* what;
        std::string molfile;
        const char* text;
        uint8_t cationFlag;
    } cases[] = {
        {"cerium(IV)",
         MolText({{"C"}, {"C"}, {"O"}, {"O", 5}, {"Ce"}}, {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}},
                 {"M  CHG  1   5   4"}),
         "cerium(IV); ", 1},
        {"unlisted class", MolText(Atoms({"C", "C", "O", "S"}), {{1, 2, 1}, {2, 3, 1}}), "oddity", 0},
        {"uncharged ammonium", MolText(Atoms({"C", "C", "O", "N"}), {{1, 2, 1}, {2, 3, 1}}),
         "; compound with ammonia", 0},
    };
    for (const Case& c : cases) {
        UseDictionaryBytes(compiled.bytes);
        ASSERT_TRUE(Separate(c.molfile)) << c.what << " " << Engine().ErrorCode;
        EXPECT_EQ(Engine().NameSuffix.Str(), c.text) << c.what;
        EXPECT_EQ(Engine().PairFlags[0], c.cationFlag) << c.what;
    }
}

} // namespace
