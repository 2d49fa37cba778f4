// Characteristic groups and the principal group, perceived with the staged
// dictionary compiled from data/naming: charges, oxides, amines, whole-name
// groups, attachment checks and the dictionary's own failures.
#include <gtest/gtest.h>

#include "naming/DictionaryCompiler.h"
#include "naming/GroupPerception.h"
#include "naming/MolfileReader.h"
#include "naming/NamingDictionary.h"
#include "naming/RingPerception.h"
#include "naming/tests/NamingTestSupport.h"

using namespace tavlex;
using naming_test::Atoms;
using naming_test::AtomSpec;
using naming_test::BondSpec;
using naming_test::MolText;

namespace {

class GroupPerceptionTest : public naming_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(OpenDictionaryFile(SKELVANE_NAMING_DICTIONARY));
    }
    void TearDown() override {
        CloseDictionaryFile();
        EngineTest::TearDown();
    }
    // Reads the molfile and runs ring and group perception.
    static bool Perceive(const std::vector<AtomSpec>& atoms, const std::vector<BondSpec>& bonds) {
        EXPECT_TRUE(ReadMolfile(MolText(atoms, bonds))) << Engine().ErrorCode;
        EXPECT_TRUE(PerceiveRingSystems()) << Engine().ErrorCode;
        return PerceiveCharacteristicGroups();
    }
};

std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const GroupRecord* g = Engine().GroupList; g; g = g->next)
        out.emplace_back(GroupName(*g));
    return out;
}

AtomSpec Charged(const char* symbol, int chargeColumn) {
    return AtomSpec{symbol, chargeColumn};
}

TEST_F(GroupPerceptionTest, StructuresWithoutAcyclicHeteroatomsReadNoPattern) {
    // Hexane, cyclohexanol's ring alone (cyclohexane).
    EXPECT_TRUE(Perceive(Atoms({"C", "C", "C", "C", "C", "C"}),
                         {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}}));
    EXPECT_EQ(Engine().GroupList, nullptr);
    Restart();
    EXPECT_TRUE(Perceive(Atoms({"C", "C", "C", "C", "C", "C"}),
                         {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 1, 1}}));
    EXPECT_EQ(Engine().GroupList, nullptr);
}

TEST_F(GroupPerceptionTest, ChargeSeparatedNitroIsOneNeutralGroup) {
    // CH3-N+(=O)O-: charge column 3 is +1, 5 is -1.
    ASSERT_TRUE(Perceive({AtomSpec{"C"}, Charged("N", 3), AtomSpec{"O"}, Charged("O", 5)},
                         {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}}))
        << Engine().ErrorCode;
    EXPECT_EQ(Names(), std::vector<std::string>{"%nitro"});
    EXPECT_EQ(Engine().GroupList->parentAtom, 1);
    EXPECT_EQ(Engine().AtomChargeValence[2], 0);
    EXPECT_EQ(Engine().AtomChargeValence[4], 0);
    EXPECT_EQ(Engine().ChargedAtom, 0);
}

TEST_F(GroupPerceptionTest, ChargesBeyondTheRulesFail) {
    struct Case {
        const char* what;
        std::vector<AtomSpec> atoms;
        std::vector<BondSpec> bonds;
    };
    const Case cases[] = {
        {"two ammonium centres",
         {Charged("N", 3), AtomSpec{"C"}, AtomSpec{"C"}, Charged("N", 3)},
         {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}}},
        {"a positive carbon", {AtomSpec{"C"}, Charged("C", 3), AtomSpec{"O"}}, {{1, 2, 1}, {2, 3, 1}}},
        {"a negative nitrogen", {AtomSpec{"C"}, Charged("N", 5)}, {{1, 2, 1}}},
    };
    for (const Case& c : cases) {
        Restart();
        EXPECT_FALSE(Perceive(c.atoms, c.bonds)) << c.what;
        EXPECT_EQ(Engine().ErrorCode, 214) << c.what;
        EXPECT_EQ(Engine().GroupList, nullptr) << c.what;
    }
}

TEST_F(GroupPerceptionTest, AmmoniumCentreIsNamedAsOnium) {
    // Ethylammonium: the charged amine becomes an onium group ahead of all.
    ASSERT_TRUE(Perceive({AtomSpec{"C"}, AtomSpec{"C"}, Charged("N", 3)}, {{1, 2, 1}, {2, 3, 1}}))
        << Engine().ErrorCode;
    EXPECT_EQ(Names(), std::vector<std::string>{"ammonium\xFC!"});
    EXPECT_GE(Engine().GroupList->groupClass, 200);
}

TEST_F(GroupPerceptionTest, OxoOnPhosphorusBecomesAnOxide) {
    // Phospholane 1-oxide: ring P1 C2..C5, O6 double-bonded to P.
    ASSERT_TRUE(Perceive(Atoms({"P", "C", "C", "C", "C", "O"}),
                         {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 1, 1}, {1, 6, 2}}))
        << Engine().ErrorCode;
    ASSERT_NE(Engine().GroupList, nullptr);
    EXPECT_EQ(Names(), std::vector<std::string>{"oxide%oxo"});
    EXPECT_EQ(Engine().GroupList->groupClass, 198);
    EXPECT_EQ(Engine().GroupFlag, 1);

    // On carbon (cyclopentanone) the oxo group stays.
    Restart();
    ASSERT_TRUE(Perceive(Atoms({"C", "C", "C", "C", "C", "O"}),
                         {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 1, 1}, {1, 6, 2}}));
    EXPECT_EQ(Names(), std::vector<std::string>{"one%oxo"});
    EXPECT_EQ(Engine().GroupList->marker, 0);
    EXPECT_EQ(Engine().GroupFlag, 0);
}

TEST_F(GroupPerceptionTest, LoneImineIsCitedAsAmine) {
    // Ethanimine CH3-CH=NH.
    ASSERT_TRUE(Perceive(Atoms({"C", "C", "N"}), {{1, 2, 1}, {2, 3, 2}})) << Engine().ErrorCode;
    EXPECT_EQ(Names(), std::vector<std::string>{"amine!amino"});
    EXPECT_EQ(Engine().GroupList->marker, 'Y');
    EXPECT_EQ(Engine().PrincipalChainFlag, 1);
}

TEST_F(GroupPerceptionTest, GroupsAreOrderedBySeniority) {
    // 2-aminoethanol with a chlorine: HO-C-C(Cl)-N.
    ASSERT_TRUE(Perceive(Atoms({"N", "C", "C", "O", "Cl"}), {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {2, 5, 1}}))
        << Engine().ErrorCode;
    EXPECT_EQ(Names(), (std::vector<std::string>{"ol%hydroxy", "amine!amino", "%chloro"}));
    EXPECT_EQ(Engine().GroupList->multiplicity, 1);
}

TEST_F(GroupPerceptionTest, FormamideNamesTheWholeStructure) {
    ASSERT_TRUE(Perceive(Atoms({"C", "O", "N"}), {{1, 2, 2}, {1, 3, 1}})) << Engine().ErrorCode;
    EXPECT_EQ(Engine().SkipNaming, 1);
    const std::string name = Engine().NameText.Str();
    ASSERT_GE(name.size(), 9u);
    EXPECT_EQ(name.substr(name.size() - 9), "formamide");

    // With a substituent on nitrogen the group does not name the structure.
    Restart();
    ASSERT_TRUE(Perceive(Atoms({"C", "O", "N", "C"}), {{1, 2, 2}, {1, 3, 1}, {3, 4, 1}}));
    EXPECT_EQ(Engine().SkipNaming, 0);
    EXPECT_EQ(Engine().GroupList->groupClass, 154);
}

TEST_F(GroupPerceptionTest, GroupOnAnAcyclicHeteroatomIsUnidentified) {
    // CH3-S-OH: the hydroxy group hangs on sulfur.
    EXPECT_FALSE(Perceive(Atoms({"C", "S", "O"}), {{1, 2, 1}, {2, 3, 1}}));
    EXPECT_EQ(Engine().ErrorCode, 270);
    EXPECT_EQ(Engine().GroupList, nullptr);
}

TEST_F(GroupPerceptionTest, DamagedGroupSectionFailsWithItsOwnCode) {
    std::vector<uint8_t> bytes =
        CompileDictionary({{"t", "section groups\n- 183 0 \"ol%hydroxy\" | O n1 u0 ; R k8\n"}}).bytes;
    bytes[4 + 2 + 1] = 200; // N above 127
    UseDictionaryBytes(bytes);
    EXPECT_FALSE(Perceive(Atoms({"C", "O"}), {{1, 2, 1}}));
    EXPECT_EQ(Engine().ErrorCode, 309);
}

} // namespace
