// Fused ring systems: names and numberings from the dictionary's ring
// entries, the choice among the numberings, hydro prefixes, the names of
// hydro states and the substituent forms with their prefix marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "naming/FusedRings.h"
#include "naming/GroupPerception.h"
#include "naming/MolfileReader.h"
#include "naming/NamingCall.h"
#include "naming/NamingDictionary.h"
#include "naming/RingClassification.h"
#include "naming/RingPerception.h"
#include "naming/StructureChecks.h"
#include "naming/tests/NamingTestSupport.h"

using namespace tavlex;

namespace {

class FusedRingsTest : public naming_test::EngineTest {
protected:
    void TearDown() override {
        CloseDictionaryFile();
        EngineTest::TearDown();
    }

    // The ring parent of a stored corpus structure, perceived and classified
    // with the shipped dictionary.
    RingParent* Perceived(const std::string& key) {
        const std::string molfile =
            naming_test::ReadFile(std::string(SKELVANE_NAMING_TEST_DATA) + "/names/" + key + ".mol");
        EXPECT_TRUE(OpenDictionaryFile(SKELVANE_NAMING_DICTIONARY));
        EXPECT_TRUE(ReadMolfile(molfile.c_str())) << key;
        EXPECT_TRUE(CheckElementsAndCharges() && PerceiveComponentParent()) << key << " " << Engine().ErrorCode;
        return Engine().RingParentList;
    }
};

std::string Locants(const RingParent& r, size_t slot) {
    std::string out;
    for (size_t i = 0; i < r.atomList.Size(); ++i) {
        const LocantPair p = r.numberings[slot][i];
        out += std::to_string(p.number);
        if (p.letter != kFusedBlankLetter && p.letter != ' ') out += char(p.letter);
        out += ' ';
    }
    return out;
}

TEST_F(FusedRingsTest, DictionaryEntriesGiveNameNumberingAndAlternatives) {
    RingParent* r = Perceived("naphthalene");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ringClass, kDictionaryFused);
    EXPECT_EQ(r->name.Str(), "naphthalene");
    EXPECT_EQ(r->mancude, 1);
    EXPECT_EQ(r->doubleBonds, 5);
    // Naphthalene's four symmetry numberings, each a permutation of the
    // locants 1..8, 4a, 8a over the same atoms.
    int tables = 0;
    for (size_t slot = 0; slot < 16 && r->numberings[slot][0].number; ++slot, ++tables) {
        std::string l = Locants(*r, slot);
        EXPECT_NE(l.find("4a "), std::string::npos) << l;
        EXPECT_NE(l.find("8a "), std::string::npos) << l;
    }
    EXPECT_EQ(tables, 4);
    EXPECT_EQ(r->atomList.Size(), 10u);

    // Quinoline has one numbering.
    Restart();
    r = Perceived("quinoline");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->name.Str(), "quinoline");
    EXPECT_EQ(r->numberings[1][0].number, 0);
}

// Every fused name whose prefixes take the retained mark is a dictionary
// entry that maps onto its structure.
TEST_F(FusedRingsTest, RetainedFusedNamesAreDictionaryEntries) {
    const struct {
        const char* key;
        const char* name;
    } cases[] = {
        {"naphthalene", "naphthalene"},
        {"azulene", "azulene"},
        {"asindacene", "#as-indacene"},
        {"sindacene", "#s-indacene"},
        {"acenaphthylene", "acenaphthylene"},
        {"phenanthrene", "phenanthrene"},
        {"anthracene", "anthracene"},
        {"fluoranthene", "fluoranthene"},
        {"ring_acephenanthrylene", "acephenanthrylene"},
        {"ring_aceanthrylene", "aceanthrylene"},
        {"pyrene", "pyrene"},
        {"chrysene", "chrysene"},
        {"naphthacene", "naphthacene"},
        {"ring_pleiadene", "pleiadene"},
        {"ring_picene", "picene"},
        {"ring_perylene", "perylene"},
        {"ring_rubicene", "rubicene"},
        {"ring_coronene", "coronene"},
        {"pyranthrene", "pyranthrene"},
        {"ovalene", "ovalene"},
        {"thianthrene", "thianthrene"},
        {"isobenzofuran", "isobenzofuran"},
        {"phenoxathiine", "phenoxathiine"},
        {"indolizine", "indolizine"},
        {"isoquinoline", "isoquinoline"},
        {"quinoline", "quinoline"},
        {"phthalazine", "phthalazine"},
        {"naphthyridine18", "1,8-naphthyridine"},
        {"quinoxaline", "quinoxaline"},
        {"quinazoline", "quinazoline"},
        {"cinnoline", "cinnoline"},
        {"pteridine", "pteridine"},
        {"phenanthridine", "phenanthridine"},
        {"acridine", "acridine"},
        {"phenanthroline", "1,10-phenanthroline"},
        {"phenazine", "phenazine"},
        {"dihydrophenarsazine", "phenarsazine"},
    };
    for (const auto& c : cases) {
        Restart();
        RingParent* r = Perceived(c.key);
        ASSERT_TRUE(r) << c.key;
        EXPECT_EQ(r->ringClass, kDictionaryFused) << c.key;
        EXPECT_EQ(r->name.Str(), c.name) << c.key;
        EXPECT_EQ(r->mancude, 1) << c.key;
    }
}

TEST_F(FusedRingsTest, HydroPrefixesIndicatedHydrogenAndHydroStateNames) {
    struct Case {
        const char* key;
        const char* name; // engine text, 14 the letter code of a plain locant
    } cases[] = {
        {"tetralin", "1\x0E,2\x0E,3\x0E,4\x0E-tetrahydro-naphthalene"},
        {"decalin", "decahydro-naphthalene"},
        {"indene", "1\x0E*-indene"},
        {"indane", "indan"},
        {"chromane", "chroman"},
        {"thiochromane", "thiochroman"},
        {"acenaphthene", "acenaphthene"},
        {"indoline", "2\x0E,3\x0E-dihydro-1\x0E*-indole"},
        {"purine9h", "7\x0E*-purine"},
        {"quinoline", "quinoline"},
        // The lambda locant of the sulfonyl sulfur stands behind the hydro text.
        {"hydrochlorothiazide", "1\x0E,2\x0E,3\x0E,4\x0E-tetrahydro-1\x0E\xE0\x1F" "6\x22-1,2,4-benzothiadiazine"},
    };
    for (const Case& c : cases) {
        Restart();
        RingParent* r = Perceived(c.key);
        ASSERT_TRUE(r) << c.key;
        NameParentRing(*r);
        EXPECT_FALSE(Engine().ErrorFlag) << c.key << " " << Engine().ErrorCode;
        EXPECT_EQ(r->name.Str(), c.name) << c.key;
        // Naming the system again gives the same name, not a second hydro text.
        NameParentRing(*r);
        EXPECT_EQ(r->name.Str(), c.name) << c.key;
    }
}

TEST_F(FusedRingsTest, SubstituentFormsAndTheirMarks) {
    struct Case {
        const char* key;
        int listPosition; // of the attachment atom in the atom list
        uint8_t mark;
    } cases[] = {
        {"quinoline", 0, 0xB0},     // retained name
        {"thiochromane", 0, 0xFC},  // thiochroman keeps the plain mark
        {"chromane", 0, 0xB0},      // chroman is retained
        {"tetralin", 0, 0xFB},      // hydro prefixes: in parentheses
        {"dibenzofuran", 0, 0xFC},
        // A name that begins with a locant is enclosed, retained or not.
        {"benzofuran", 0, 0xFB},
        {"naphthyridine18", 0, 0xFB},
    };
    for (const Case& c : cases) {
        Restart();
        RingParent* r = Perceived(c.key);
        ASSERT_TRUE(r) << c.key;
        const uint8_t attach = r->atomList[size_t(c.listPosition)];
        const PrefixList none{};
        AtomSet saturated;
        NameFusedRingSystem(*r, 0, 1, attach, 0, none, saturated, 1);
        ASSERT_FALSE(Engine().ErrorFlag) << c.key << " " << Engine().ErrorCode;
        EXPECT_EQ(r->name[0], c.mark) << c.key << " " << r->name.Str();
        EXPECT_EQ(r->name.View().substr(r->name.Size() - 2), "yl") << c.key;
    }
    // The free valence at locant 1 is cited with its locant.
    Restart();
    RingParent* r = Perceived("naphthalene");
    ASSERT_TRUE(r);
    uint8_t one = 0;
    for (size_t i = 0; i < r->atomList.Size(); ++i)
        if (r->numberings[0][i].number == 1 && r->numberings[0][i].letter == kFusedBlankLetter) one = r->atomList[i];
    const PrefixList none{};
    AtomSet saturated;
    NameFusedRingSystem(*r, 0, 1, one, 0, none, saturated, 1);
    EXPECT_EQ(r->name.Str(), "\xB0naphthalen-1\x0E-yl");
}

// The porphine entry in its usual hydro state is porphyrin; the old name
// stays as the second name.
TEST_F(FusedRingsTest, PorphyrinKeepsThePorphineNameAsItsSecondName) {
    RingParent* r = Perceived("porphyrin");
    ASSERT_TRUE(r);
    Engine().SecondNameWanted = 0;
    NameParentRing(*r);
    ASSERT_FALSE(Engine().ErrorFlag) << Engine().ErrorCode;
    EXPECT_EQ(r->name.Str(), "porphyrin");
    EXPECT_EQ(r->secondName.Str().find("-porphine"), r->secondName.Size() - 9) << r->secondName.Str();
    EXPECT_EQ(Engine().SecondNameWanted, 1);
}

// Heteroatoms of a system named on its carbon analogue are cited by
// replacement prefixes in the numbering's order, a charged one with "onia"
// and one of non-standard valence with its lambda designation; a plain
// dictionary name carries the lambda designation in front.
TEST_F(FusedRingsTest, ReplacementAndLambdaPrefixesOfHeteroatoms) {
    struct Heteroatom {
        int locant, element, chargeValence;
        bool charged;
    };
    const struct {
        const char* what;
        uint8_t ringClass;
        std::vector<Heteroatom> atoms;
        const char* name;
    } cases[] = {
        {"two oxygens", kFusedHeteroBicycle, {{3, 8, 0, false}, {1, 8, 0, false}}, "1\x0E,3\x0E-dioxa-naphthalene"},
        {"charged nitrogen", kFusedHeteroBicycle, {{2, 7, 1, true}}, "2\x0E-azonia-naphthalene"},
        {"oxygen and sulfonium", kFusedHeteroBicycle, {{1, 8, 0, false}, {4, 16, 1, true}},
         "1\x0E-oxa-4\x0E-thionia-naphthalene"},
        {"sulfur of valence four", kFusedHeteroBicycle, {{1, 16, 4, false}},
         "1\x0E\xE0\x1F" "4\x22-thia-naphthalene"},
        {"lambda in a dictionary name", kDictionaryFused, {{1, 16, 4, false}},
         "1\x0E\xE0\x1F" "4\x22-naphthalene"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        RingParent* r = Perceived("naphthalene");
        ASSERT_TRUE(r);
        EngineState& s = Engine();
        r->ringClass = c.ringClass;
        r->mancude = 0; // no hydro step: the elements below are not those drawn
        r->alternatives = 0;
        for (const Heteroatom& h : c.atoms)
            for (size_t i = 0; i < r->atomList.Size(); ++i) {
                if (r->numberings[0][i].number != h.locant || r->numberings[0][i].letter != kFusedBlankLetter)
                    continue;
                const uint8_t atom = r->atomList[i];
                s.AtomElement[atom] = uint8_t(h.element);
                s.AtomChargeValence[atom] = uint8_t(h.chargeValence);
                if (h.charged) {
                    s.ChargedAtom = atom;
                    r->chargedAtom = atom;
                }
            }
        NameParentRing(*r);
        ASSERT_FALSE(s.ErrorFlag) << s.ErrorCode;
        EXPECT_EQ(r->name.Str(), c.name);
    }
}

TEST_F(FusedRingsTest, TripleBondInAPartlyHydrogenatedSystemFails) {
    RingParent* r = Perceived("naphthalene");
    ASSERT_TRUE(r);
    r->tripleBonds = 1;
    NameParentRing(*r);
    EXPECT_EQ(Engine().ErrorCode, 220);
}

// A record of four atoms 1..4 with hand-made numberings.
RingParent Record(std::initializer_list<std::initializer_list<int>> numberings) {
    RingParent r;
    r.ringClass = kDictionaryFused;
    for (int a = 1; a <= 4; ++a)
        r.atomList.Push(uint8_t(a));
    size_t slot = 0;
    for (const auto& table : numberings) {
        size_t i = 0;
        for (int n : table)
            r.numberings[slot][i++] = LocantPair{uint8_t(n), kFusedBlankLetter};
        ++slot;
    }
    return r;
}

TEST_F(FusedRingsTest, NumberingChoiceCriteria) {
    naming_test::SetStructure({8, 6, 8, 6, 6, 6}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 1, 1}, {2, 5, 1}, {4, 6, 1}});
    const AtomSet ring = [] {
        AtomSet s;
        for (int a = 1; a <= 4; ++a)
            s.Add(a);
        return s;
    }();
    AtomSet none, prefixes;
    FusedNumberingInput in;
    in.numberingSet = &ring;
    in.ringAtoms = &ring;
    in.prefixAttachments = &prefixes;
    in.prefixAtoms = &none;
    in.saturatedSet = &none;

    // Heteroatoms of a hetero bicycle: {1,3} beats {1,4}.
    RingParent hetero = Record({{1, 2, 4, 3}, {1, 2, 3, 4}});
    hetero.ringClass = kFusedHeteroBicycle;
    ChooseFusedNumbering(hetero, in);
    EXPECT_EQ(hetero.numberings[0][2].number, 3);
    EXPECT_EQ(hetero.numberings[1][0].number, 0);

    // The prefix's free valence at 2 beats 3.
    RingParent prefix = Record({{1, 3, 2, 4}, {1, 2, 3, 4}});
    in.attachAtom = 2;
    ChooseFusedNumbering(prefix, in);
    EXPECT_EQ(prefix.numberings[0][1].number, 2);
    in.attachAtom = 0;

    // Three prefixes on two atoms compare as a list: {1,1,4} beats {1,4,4}.
    RingParent list = Record({{4, 2, 3, 1}, {1, 2, 3, 4}});
    prefixes.Add(1);
    prefixes.Add(4);
    in.prefixCount = 3;
    Engine().HeteroLocants[1] = 1;
    Engine().HeteroLocants[2] = 1;
    Engine().HeteroLocants[3] = 4;
    ChooseFusedNumbering(list, in);
    EXPECT_EQ(list.numberings[0][0].number, 1);
    EXPECT_EQ(list.numberings[0][3].number, 4);
    prefixes.Clear();
    in.prefixCount = 0;

    // A full tie: the first candidate stays in front, the other follows, and
    // the junction criterion marks the tie; with a template name the note
    // on alphabetical order is raised.
    RingParent tie = Record({{1, 2, 3, 4}, {3, 4, 1, 2}});
    in.resultKind = 0;
    Engine().NoteFlags.fill(0);
    ChooseFusedNumbering(tie, in);
    EXPECT_EQ(tie.numberings[0][0].number, 1);
    EXPECT_EQ(tie.numberings[1][0].number, 3);
    EXPECT_EQ(tie.ambiguous, 1);
    EXPECT_EQ(Engine().NoteFlags[5], 1);
}

// Replacement naming on the carbon skeleton, called for the first ring system
// of a stored structure: the skeleton's name framed by 0xFB, the prefixes
// and "T", or no record when the skeleton has no name that takes prefixes;
// the elements are those of the structure afterwards either way.
TEST_F(FusedRingsTest, ReplacementPrefixesOnTheCarbonSkeletonName) {
    struct Case {
        const char* key;
        bool named;
        std::string name;
    } cases[] = {
        // Two oxygens at 1 and 3 of the indene skeleton.
        {"benzodioxole", true, "\xFB" "1\x0E,3\x0E-dioxa-Tindene"},
        {"dimethylsilafluorene", true, "\xFB" "9\x0E-sila-Tfluorene"},
        // The lowest locants go to the heteroatoms among the skeleton's
        // numberings.
        {"diazatriphenylene", true, "\xFB" "1\x0E,12\x0E-diaza-Ttriphenylene"},
        // A template of the skeleton names part of a whole: no prefixes.
        {"spirooxanefluorene", false, ""},
        // No skeleton entry at all.
        {"spirooxabicycloheptanecyclohexane", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string molfile =
            naming_test::ReadFile(std::string(SKELVANE_NAMING_TEST_DATA) + "/names/" + c.key + ".mol");
        ASSERT_TRUE(OpenDictionaryFile(SKELVANE_NAMING_DICTIONARY));
        ASSERT_TRUE(ReadMolfile(molfile.c_str()));
        ASSERT_TRUE(CheckElementsAndCharges() && PerceiveRingSystems());
        EngineState& s = Engine();
        const auto elements = s.AtomElement;
        ASSERT_TRUE(s.RingSystemList);
        EXPECT_EQ(NameRingSystemByReplacement(*s.RingSystemList, true), c.named);
        EXPECT_EQ(s.AtomElement, elements);
        EXPECT_EQ(s.ErrorFlag, 0);
        if (c.named) {
            ASSERT_TRUE(s.RingParentList);
            EXPECT_EQ(s.RingParentList->name.Str(), c.name);
            EXPECT_EQ(s.RingParentList->ringClass, kDictionaryFused);
            EXPECT_EQ(s.ReplacementNamed, 1);
        } else {
            EXPECT_EQ(s.RingParentList, nullptr);
        }
        CloseDictionaryFile();
        Restart();
    }
}

} // namespace

namespace {

// The placeholder letters of a bridged name settle by the bonds of the
// atoms the entry marks: atom 1, bonded to the ring atoms 2 and 4 (numbered
// 11, 9, 12, 10, 13; atom 5 hangs on 4).
TEST_F(FusedRingsTest, PlaceholderLettersFollowTheBondsOfTheMarkedBridge) {
    const struct {
        const char* what;
        int bridgeBond; // order of the bond 1-2
        bool marked;    // atom 1 in the first atom set
        const char* name;
        const char* settled;
        int second, first, extra;
    } cases[] = {
        {"single bonds", 1, true, "9,10-MethAnoanthracene", "9,10-methanoanthracene", 0, 0, 0},
        // The double-bonded bridge is metheno; the single-bonded end (10)
        // is cited first.
        {"double bond to the bridge", 2, true, "9,10-MethAnoanthracene", "10,9-methenoanthracene", 4, 0, 1},
        {"ethanylylidene", 2, true, "9,10-EthAnoanthracene", "10,9-ethanylylideneanthracene", 4, 0, 1},
        // Unmarked: the first path of three atoms (2-1-4) and what remains.
        {"propano path", 1, false, "PropAno-EthAno", "propano-ethano", 0, 0, 0},
        {"propeno path", 2, false, "PropAno-EthAno", "propeno-ethano", 0, 4, 0},
        {"etheno", 2, false, "EthAno", "etheno", 0, 0, 0},
        // A bridge the entry marks settles the last "A" by its own bonds.
        {"marked etheno", 2, true, "ethAno", "etheno", 0, 0, 0},
        {"marked ethano", 1, true, "ethAno", "ethano", 0, 0, 0},
        {"no letter", 1, true, "anthracene", "anthracene", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        naming_test::SetStructure({6, 6, 6, 6, 6},
                                  {{1, 2, c.bridgeBond}, {1, 4, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}});
        RingParent work;
        work.ringClass = kDictionaryFused;
        const int locants[] = {11, 9, 12, 10, 13};
        for (int a = 1; a <= 5; ++a) {
            work.atomList.Push(uint8_t(a));
            work.numberings[0][size_t(a - 1)] = LocantPair{uint8_t(locants[a - 1]), kFusedBlankLetter};
        }
        if (c.marked) work.atoms.Add(1);
        work.atoms.Add(255);
        work.name.Assign(c.name);
        RingParent* r = AppendRingParent(Engine().RingParentList, work);
        const PlaceholderAtoms atoms = ResolveNamePlaceholders(*r);
        EXPECT_EQ(r->name.Str(), c.settled);
        EXPECT_EQ(atoms.second, c.second);
        EXPECT_EQ(atoms.first, c.first);
        EXPECT_EQ(atoms.extraDoubleBonds, c.extra);
        EXPECT_FALSE(r->atoms.Has(255));
        // The bridge of "M" or "E" leaves the marked set; without the
        // letter it stays.
        const bool letter = std::string_view(c.name).find_first_of("ME") != std::string_view::npos;
        EXPECT_EQ(r->atoms.Has(1), c.marked && !letter);
    }
}

} // namespace

namespace {

// A two-atom bridge that the pattern cannot tell from the equal path of the
// ring: the saturated path is the bridge, marked and numbered 9, 10 in every
// numbering kept, however the pattern first mapped it.
TEST_F(FusedRingsTest, BridgeOfEqualPathsIsTheSaturatedOne) {
    for (const char* key :
         {"dihydroethanonaphthalene", "chlorodihydroethanonaphthalene", "methyldihydroethanonaphthalene"}) {
        SCOPED_TRACE(key);
        Restart();
        RingParent* r = Perceived(key);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->name.Str(), "1,4-ethAnonaphthalene");
        std::vector<size_t> bridge; // positions in the atom list
        for (size_t i = 0; i < r->atomList.Size(); ++i)
            if (r->atoms.Has(r->atomList[i])) bridge.push_back(i);
        ASSERT_EQ(bridge.size(), 2u);
        for (size_t i : bridge)
            for (size_t j = 0; j < r->atomList.Size(); ++j)
                EXPECT_NE(Bond(r->atomList[i], r->atomList[j]), 2) << "the bridge is saturated";
        size_t slot = 0;
        for (; slot < r->numberings.size() && r->numberings[slot][0].number; ++slot) {
            std::vector<int> numbers{r->numberings[slot][bridge[0]].number,
                                     r->numberings[slot][bridge[1]].number};
            std::sort(numbers.begin(), numbers.end());
            EXPECT_EQ(numbers, (std::vector<int>{9, 10})) << "slot " << slot;
        }
        // The mirror numbering stays.
        EXPECT_EQ(slot, 2u);
    }
}

} // namespace
