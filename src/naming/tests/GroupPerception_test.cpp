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
        {"three ammonium centres",
         {Charged("N", 3), AtomSpec{"C"}, Charged("N", 3), AtomSpec{"C"}, Charged("N", 3)},
         {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}}},
        {"an ammonium centre and a positive sulfur",
         {Charged("N", 3), AtomSpec{"C"}, AtomSpec{"C"}, Charged("S", 3), AtomSpec{"C"}},
         {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}}},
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

    // Ethane-1,2-diammonium: the last charged nitrogen is the centre, the
    // other's amine its ammonio prefix.
    Restart();
    ASSERT_TRUE(Perceive({Charged("N", 3), AtomSpec{"C"}, AtomSpec{"C"}, Charged("N", 3)},
                         {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}}))
        << Engine().ErrorCode;
    EXPECT_EQ(Names(), (std::vector<std::string>{"ammonium\xFC!", "%ammonio"}));
    EXPECT_EQ(Engine().ChargedAtom, 4);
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

    // Propane-1,3-diol: the first of the two hydroxy groups counts both.
    Restart();
    ASSERT_TRUE(Perceive(Atoms({"O", "C", "C", "C", "O"}), {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"ol%hydroxy", "ol%hydroxy"}));
    EXPECT_EQ(Engine().GroupList->multiplicity, 2);
    EXPECT_EQ(Engine().GroupList->next->multiplicity, 1);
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

TEST_F(GroupPerceptionTest, GroupRecordWithoutANameIsDamage) {
    // An empty index and one oxygen group record whose text holds only its
    // flag and class: refused as damage, and nothing is left built.
    UseDictionaryBytes({4, 0, 0, 0, 0, 17, 0, 1, 0, 0, 0, 0, 8, 0, 1, 1, 0, 0, 2, 0, 183, 0, 0});
    EXPECT_FALSE(Perceive(Atoms({"C", "O"}), {{1, 2, 1}}));
    EXPECT_EQ(Engine().ErrorCode, 309);
    EXPECT_EQ(Engine().GroupList, nullptr);
}

TEST_F(GroupPerceptionTest, AnionsOfAcids) {
    // Acetate: the acid group carries the charge and goes ahead of the rest.
    ASSERT_TRUE(Perceive({AtomSpec{"C"}, AtomSpec{"C"}, AtomSpec{"O"}, Charged("O", 5)},
                         {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}}))
        << Engine().ErrorCode;
    ASSERT_NE(Engine().GroupList, nullptr);
    EXPECT_EQ(Engine().GroupList->groupClass, 203);
    EXPECT_EQ(Engine().PairFlags[0], 1);
    EXPECT_EQ(Engine().ChargedAtom, 0);

    // The oxalate dianion names the whole structure.
    Restart();
    ASSERT_TRUE(Perceive(
        {AtomSpec{"C"}, AtomSpec{"C"}, AtomSpec{"O"}, Charged("O", 5), AtomSpec{"O"}, Charged("O", 5)},
        {{1, 2, 1}, {1, 3, 2}, {1, 4, 1}, {2, 5, 2}, {2, 6, 1}}))
        << Engine().ErrorCode;
    EXPECT_EQ(Engine().NameText.Str(), "oxalic acid");
    EXPECT_EQ(Engine().SkipNaming, 1);

    // An alkoxide: the hydroxy group carries the charge.
    Restart();
    ASSERT_TRUE(Perceive({AtomSpec{"C"}, AtomSpec{"C"}, Charged("O", 5)}, {{1, 2, 1}, {2, 3, 1}}));
    EXPECT_EQ(Engine().GroupList->groupClass, 203);

    // A negative chalcogen that no acid group holds (here a peroxide's) is
    // too complex.
    Restart();
    EXPECT_FALSE(Perceive({AtomSpec{"C"}, AtomSpec{"O"}, Charged("O", 5)}, {{1, 2, 1}, {2, 3, 1}}));
    EXPECT_EQ(Engine().ErrorCode, 214);
}

TEST_F(GroupPerceptionTest, LonePhosphanylNamesTheParentHydrideUnlessARingHoldsNitrogen) {
    // Trimethylphosphane.
    ASSERT_TRUE(Perceive(Atoms({"C", "P", "C", "C"}), {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}}))
        << Engine().ErrorCode;
    ASSERT_NE(Engine().GroupList, nullptr);
    EXPECT_EQ(Names(), std::vector<std::string>{"phosphane%"});
    EXPECT_EQ(Engine().GroupList->groupClass, 199);
    EXPECT_EQ(Engine().GroupList->marker, 'Y');
    EXPECT_EQ(Engine().PrincipalChainFlag, 1);

    // 3-(dimethylphosphanyl)pyridine with a five-valent phosphorus: no
    // parent hydride; the substituent name takes the lambda designation.
    Restart();
    ASSERT_TRUE(ReadMolfile(MolText(Atoms({"N", "C", "C", "C", "C", "C", "P", "C", "C"}), {{1, 2, 2},
                                                                                           {2, 3, 1},
                                                                                           {3, 4, 2},
                                                                                           {4, 5, 1},
                                                                                           {5, 6, 2},
                                                                                           {6, 1, 1},
                                                                                           {3, 7, 1},
                                                                                           {7, 8, 1},
                                                                                           {7, 9, 1}})));
    ASSERT_TRUE(PerceiveRingSystems());
    Engine().AtomChargeValence[7] = 5;
    ASSERT_TRUE(PerceiveCharacteristicGroups()) << Engine().ErrorCode;
    EXPECT_EQ(Names(), std::vector<std::string>{"%\xFC\xE0\x1F"
                                                "5\x22-phosphanyl"});
    EXPECT_EQ(Engine().GroupList->groupClass, 0);
}

// Groups put straight into an ordered list, for the rules that the small
// dictionary has no records of.
GroupRecord Group(int groupClass, std::string_view name, std::initializer_list<int> atoms, int parent,
                  std::initializer_list<int> attachments = {}) {
    GroupRecord g;
    g.groupClass = uint8_t(groupClass);
    g.name.Assign(name);
    for (int a : atoms)
        g.atoms[g.atomCount++] = uint8_t(a);
    for (int a : attachments) {
        g.attachments[g.attachmentCount++] = uint8_t(a);
        g.atoms[g.atomCount++] = uint8_t(a);
    }
    g.parentAtom = g.parentAtomCopy = uint8_t(parent);
    g.multiplicity = 1;
    return g;
}

TEST_F(GroupPerceptionTest, HydroxamicGroupSplitsItsChalcogenOff) {
    // CH3-C(=O)-NH-OH, the whole hydroxamic group on C1: C2, O3, N4, O5.
    naming_test::SetStructure({6, 6, 8, 7, 8}, {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}, {4, 5, 1}});
    GroupRecord* ordered = nullptr;
    AppendGroup(ordered, Group(150, std::string("\0=hydroxamic acid%x", 19), {2, 3, 4, 5}, 1));
    ASSERT_TRUE(ChoosePrincipalGroup(ordered)) << Engine().ErrorCode;
    std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "?hydroxamic acid%x");
    EXPECT_EQ(names[1], "%hydroxy");
    const GroupRecord& split = *Engine().GroupList->next;
    EXPECT_EQ(split.atoms[0], 5);
    EXPECT_EQ(split.parentAtom, 4);
    EXPECT_EQ(Engine().GroupList->order, 3);
    EXPECT_EQ(Engine().GroupList->attachments[0], 5);
}

TEST_F(GroupPerceptionTest, SeveralOxoGroupsOnHeteroatomsBecomeOxides) {
    // Two oxo groups: O3 on carbon 1, O4 on phosphorus 2 of the ring P2 C5 C6 C7.
    naming_test::SetStructure({6, 15, 8, 8, 6, 6, 6},
                              {{1, 2, 1}, {1, 3, 2}, {2, 4, 2}, {2, 5, 1}, {5, 6, 1}, {6, 7, 1}, {7, 2, 1}});
    ASSERT_TRUE(PerceiveRingSystems());
    GroupRecord* ordered = nullptr;
    AppendGroup(ordered, Group(179, std::string("\0one%oxo", 8), {3}, 1));
    AppendGroup(ordered, Group(179, std::string("\0one%oxo", 8), {4}, 2));
    ASSERT_TRUE(ChoosePrincipalGroup(ordered)) << Engine().ErrorCode;
    EXPECT_EQ(Names(), (std::vector<std::string>{"one%oxo", "oxide%oxo"}));
    EXPECT_EQ(Engine().GroupList->multiplicity, 1);
    EXPECT_EQ(Engine().GroupList->next->groupClass, 198);
    EXPECT_EQ(Engine().GroupFlag, 0);
}

TEST_F(GroupPerceptionTest, OniumFormWithoutChargeBreaksTheValenceRules) {
    naming_test::SetStructure({6, 16}, {{1, 2, 1}});
    GroupRecord* ordered = nullptr;
    AppendGroup(ordered, Group(150, std::string("\x96sulfonium%", 11), {2}, 1));
    EXPECT_FALSE(ChoosePrincipalGroup(ordered));
    EXPECT_EQ(Engine().ErrorCode, 263);
    EXPECT_EQ(Engine().GroupList, nullptr);
}

TEST_F(GroupPerceptionTest, SulfoniumCentre) {
    // Trimethylsulfonium: three bonds from the charged sulfur.
    ASSERT_TRUE(Perceive({AtomSpec{"C"}, Charged("S", 3), AtomSpec{"C"}, AtomSpec{"C"}},
                         {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}}))
        << Engine().ErrorCode;
    EXPECT_EQ(Names(), std::vector<std::string>{"\xFCsulfonium\xFC!"});
    EXPECT_EQ(Engine().GroupList->groupClass, 200);
    EXPECT_EQ(Engine().GroupList->marker, 'Z');
}

TEST_F(GroupPerceptionTest, SiliconBoundOxygenNamesSilanols) {
    // Trimethylsilanol: Si1 on C2, with C3, C4 and O5.
    naming_test::SetStructure({14, 6, 6, 6, 8}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}});
    GroupRecord* ordered = nullptr;
    AppendGroup(ordered, Group(0, std::string("\x1F%silyl"), {1, 5}, 2, {3, 4}));
    ASSERT_TRUE(ChoosePrincipalGroup(ordered)) << Engine().ErrorCode;
    EXPECT_EQ(Names(), std::vector<std::string>{"silanol%hydroxysilanyl"});
    EXPECT_EQ(Engine().GroupList->groupClass, 183);
    EXPECT_EQ(Engine().GroupList->marker, 'Y');

    // Methoxy(methyl)silanol: O6 carries C7 and is split off as "oxy" on the
    // silicon, the bond back to a single bond after the checks.
    Restart();
    naming_test::SetStructure({14, 6, 6, 8, 6, 8, 6},
                              {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 6, 1}, {6, 7, 1}});
    ordered = nullptr;
    AppendGroup(ordered, Group(0, std::string("\x1F%silyl"), {1, 4, 6}, 2, {3, 7}));
    ASSERT_TRUE(ChoosePrincipalGroup(ordered)) << Engine().ErrorCode;
    EXPECT_EQ(Names(), (std::vector<std::string>{"silanol%hydroxysilanyl", "%oxy"}));
    const GroupRecord& oxy = *Engine().GroupList->next;
    EXPECT_EQ(oxy.atoms[0], 6);
    EXPECT_EQ(oxy.parentAtom, 1);
    EXPECT_EQ(oxy.attachments[0], 7);
    EXPECT_EQ(Bond(1, 6), 1);

    // Two free hydroxy oxygens: a silanediol.
    Restart();
    naming_test::SetStructure({14, 6, 6, 8, 8}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}});
    ordered = nullptr;
    AppendGroup(ordered, Group(0, std::string("\x1F%silyl"), {1, 4, 5}, 2, {3}));
    ASSERT_TRUE(ChoosePrincipalGroup(ordered)) << Engine().ErrorCode;
    EXPECT_EQ(Names(), std::vector<std::string>{"silanediol%dihydroxysilanyl"});
}

// Each class below is moved to "pattern" by records of its own: a stored
// corpus structure of the class must be perceived with a group of that
// class, so that a record taken over by an earlier, more general one (an
// azide read as the azido prefix, a phosphoric ester halide as a phosphonic
// ester) shows up here, not only as a changed name.
TEST_F(GroupPerceptionTest, ClassRecordsFindTheirGroups) {
    struct Case {
        const char* key; // src/naming/tests/data/names/<key>.mol
        int groupClass;
    };
    const Case cases[] = {
        {"diethylphosphonate", 20},
        {"smethylthiocarbonate", 30},
        {"oethylthionocarbonate", 30},
        {"hydrazinecarboxylicacid", 41},
        {"ethylcarbazate", 41},
        {"dimethylcarbamicacid", 56},
        {"methylphenylcarbamicacid", 56},
        {"dimethylthiocarbamicOacid", 58},
        {"dimethylselenocarbamicacid", 60},
        {"dimethyltellurocarbamicacid", 62},
        {"diethyldithiocarbamicacid", 64},
        {"dimethylsulfamicacid", 72},
        {"dimethylthiosulfamicacid", 74},
        {"dimethylsulfinamicacid", 81},
        {"dimethylthiosulfinamicacid", 83},
        {"selenophosphoricacidtrimethylester", 86},
        {"tellurophosphoricacidtrimethylester", 87},
        {"methylphosphorimidicacid", 88},
        {"methylphosphorimidothioicacid", 90},
        {"trithiophosphoricacidtrimethylester", 91},
        {"tributylphosphorotrithioate", 92},
        {"diethylphosphorofluoridate", 93},
        {"diethylchlorophosphate", 94},
        {"phenyldichlorophosphate", 94},
        {"diethylbromophosphate", 95},
        {"diethyliodophosphate", 96},
        {"diethylphosphorocyanatidate", 97},
        {"diethylphosphorothiocyanatidate", 98},
        {"diphenylphosphorylazide", 99},
        {"diethylphosphoroisocyanatidate", 100},
        {"diethylphosphoroisothiocyanatidate", 101},
        {"diethylphosphorohydrazidate", 102},
        {"phenylphosphoramidicacid", 103},
        {"diethylphosphoramidate", 103},
        {"methylphosphonicdihydrazide", 108},
        {"methylphosphonicdiamide", 109},
        {"methylphosphinicfluoride", 110},
        {"methylphosphinicchloride", 111},
        {"phenylphosphinicbromide", 112},
        {"ethylphosphiniciodide", 113},
        {"phenylphosphinichydrazide", 114},
        {"methylphosphinicamide", 115},
        {"methylphosphonousdichloride", 116},
        {"phenylphosphonousacid", 117},
        {"methylphosphonousdiamide", 118},
        {"methylphosphonousdicyanide", 119},
        {"methylphosphonamidouschloride", 120},
        {"diethylphosphorochloridite", 121},
        {"diethylphosphoramidite", 122},
        {"ethaneselenoylchloride", 125},
        {"ethanetelluroylchloride", 126},
        {"ethanimidoylchloride", 127},
        {"acetylcyanide", 128},
        {"propionylisocyanide", 133},
        {"methylcyanate", 134},
        {"benzylthiocyanate", 135},
        {"methylselenocyanate", 136},
        {"methyltellurocyanate", 137},
        {"methylazide", 138},
        {"phenylisocyanate", 139},
        {"benzylisothiocyanate", 140},
        {"methylisoselenocyanate", 141},
        {"methylisotellurocyanate", 142},
        {"tertbutylisocyanide", 143},
        {"dimethylacetamidine", 148},
        {"methylsulfonylaminobenzoicacid", 149},
        {"methanesulfonothioamide", 150},
        {"nmethylhydroxylamine", 184},
        {"methanedithioperoxol", 192},
    };
    for (const Case& c : cases) {
        Restart();
        const std::string mol =
            naming_test::ReadFile(std::string(SKELVANE_NAMING_TEST_DATA) + "/names/" + c.key + ".mol");
        ASSERT_TRUE(ReadMolfile(mol)) << c.key;
        ASSERT_TRUE(PerceiveRingSystems()) << c.key;
        ASSERT_TRUE(PerceiveCharacteristicGroups()) << c.key << " " << Engine().ErrorCode;
        bool found = false;
        for (const GroupRecord* g = Engine().GroupList; g; g = g->next)
            found = found || g->groupClass == c.groupClass;
        EXPECT_TRUE(found) << c.key << ": no group of class " << c.groupClass;
    }
}

} // namespace
