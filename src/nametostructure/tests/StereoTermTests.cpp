// Stereo terms of names: the parsing of one descriptor word, the passes that
// collect and settle terms, the rules that set configuration marks, and
// whole names against the structures a reference converter gives
// (tools/refs/stereo_names_opsin.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvPeriodicTable.h"
#include "nametostructure/FragmentReader.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/StereoRules.h"
#include "nametostructure/TokenCodes.h"
#include "perception/kvCIPLabeler.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"
#include "nametostructure/tests/SubstituentNames.h"
#include "nametostructure/tests/ShippedLexicon.h"

namespace {

nomConverter& Converter() { return ShippedLexicon(); }

// Heavy atoms as element:hydrogens:neighbours, with the CIP label of a
// centre, sorted; then the labels of the double bonds, sorted. Ring double
// bonds count only with largeRings, and then only in rings of eight or more.
std::string Describe(kvMolecule& m, bool mirror = false, bool largeRings = false) {
    kvCIPLabeler labeler(&m, false, false);
    const kvCTab* table = m.GetCTab();
    std::vector<std::string> atoms, bonds;
    for (int16_t i = 0; i < m.GetNA(); ++i) {
        if (m.GetAtom(i)->GetType() == 1) continue;
        int heavy = 0;
        for (int j = 0; j < table->NumNeighbours(i); ++j)
            heavy += m.GetAtom(table->NeighbourAtom(i, j))->GetType() != 1;
        std::string atom = kvPeriodicTable::Instance().SymbolOf(m.GetAtom(i)->GetType()) + ":" +
                           std::to_string(table->TotalHydrogens(i)) + ":" + std::to_string(heavy);
        const int code = labeler.AtomCode(i);
        if (code >= 2 && code <= 5) atom += ":" + std::string(1, "RSrs"[code - 2 + (mirror && code < 4 ? (code == 2 ? 1 : -1) : 0)]);
        atoms.push_back(atom);
    }
    // A double bond in a ring of fewer than eight atoms has no configuration
    // to name (the reference gives none; the labeler reads one from the
    // drawing where a ring atom carries a substituent); in a larger ring it
    // is E or Z like an open-chain one. Lists whose names leave large rings
    // unconfigured skip every ring bond: such a bond is drawn cis and reads
    // as Z from the drawing, which the reference does not give.
    const kvPerception* perception = m.Perceive(kvErr_Discard);
    auto inSmallRing = [&](int16_t b) {
        if (!perception) return false;
        const kvRingInfo& rings = perception->GetRingInfo();
        if (!largeRings) return rings.AllRingBonds().Contains(b);
        const kvSet of = rings.RingsOfBond(b, false);
        for (int16_t r = of.FirstMember(); r >= 0; r = of.NextMember(r))
            if (rings.RingSize(r) < 8) return true;
        return false;
    };
    for (int16_t b = 0; b < m.GetNB(); ++b) {
        if (inSmallRing(b)) continue;
        if (labeler.BondCode(b) == 2 || labeler.BondCode(b) == 3) bonds.push_back(labeler.BondCode(b) == 2 ? "E" : "Z");
    }
    std::sort(atoms.begin(), atoms.end());
    std::sort(bonds.begin(), bonds.end());
    std::string text = "atoms=";
    for (size_t i = 0; i < atoms.size(); ++i)
        text += (i ? "," : "") + atoms[i];
    text += "\tez=";
    for (size_t i = 0; i < bonds.size(); ++i)
        text += (i ? "," : "") + bonds[i];
    return text;
}

// The molecule as a drawing holds it: coordinates and wedges, without the
// configuration marks.
kvMolecule DrawingOnly(const kvMolecule& m) {
    kvMolecule drawn(m);
    for (int16_t a = 0; a < drawn.GetNA(); ++a)
        drawn.GetAtom(a)->SetExtSter(0);
    for (int16_t b = 0; b < drawn.GetNB(); ++b)
        drawn.GetBond(b)->SetExtSter(0);
    drawn.DiscardPerception();
    return drawn;
}

std::unique_ptr<kvMolecule> Convert(const std::string& name, std::string& message) {
    message.clear();
    return Converter().ConvertName(name, message, true, true, true);
}

LigandNode* Word(const std::string& text, int type = kTypeUnknown) {
    return new LigandNode(text, type, type == kTypeUnknown ? kSubUnknown : kSubRoot, "");
}

nomTree Words(std::initializer_list<const char*> texts) {
    nomTree tree;
    for (const char* t : texts)
        tree.Append(Word(t));
    return tree;
}

std::string Texts(const nomTree& tree) {
    std::string text;
    for (const LigandNode* n = tree.root; n; n = n->next)
        text += (text.empty() ? "" : " ") + n->name;
    return text;
}

// A node whose fragment is read from the text, with the locants given as
// (name, atom) pairs.
std::unique_ptr<LigandNode> Fragment(const char* text, std::initializer_list<std::pair<const char*, int>> locants) {
    auto node = std::make_unique<LigandNode>("x", kTypeRoot, kSubRoot, "");
    auto read = ReadFragment(text, 0, nullptr, nullptr, kvErr_Throw);
    node->fragment = *read;
    for (const auto& [name, atom] : locants)
        node->SetLocant(name, static_cast<int16_t>(atom));
    return node;
}

} // namespace

TEST(StereoTerm, ParsesDescriptorWords) {
    const struct {
        const char* text;
        bool strict;
        int kind;
        const char* word;
        const char* locant;
    } cases[] = {
        {"2r", false, 2, "r", "2"},        {"4ar", false, 2, "r", "4a"},     {"1r*", false, 4, "r*", "1"},
        {"17beta", false, 15, "beta", "17"}, {"5a", false, 14, "a", "5"},    {"3e", false, 6, "e", "3"},
        {"2rs", false, 1, "rs", "2"},      {"x", false, 0, "", ""},          {"2,3r", false, 0, "", ""},
        {"cistrans", false, 0, "", ""},    {"trans", true, 9, "trans", ""},  {"2trans", true, 9, "trans", "2"},
        {"cis+trans", true, 10, "cis+trans", ""}, {"meso", true, 13, "meso", ""}, {"endo", true, 1, "endo", ""},
        {"+/-", true, 1, "+/-", ""},       {"r", true, 0, "", ""},           {"e", true, 0, "", ""},
        {"d", true, 0, "", ""},            {"2r", true, 2, "r", "2"},        {"5alpha", true, 0, "", ""},
        {"5a", true, 0, "", ""},           {"r", false, 2, "r", ""},         {"dl", false, 1, "dl", ""},
        {"'r", false, 0, "", ""},          {"2'r", false, 2, "r", "2'"},     {"2z", true, 7, "z", "2"},
        {"", false, 0, "", ""},            {"2sr", false, 1, "sr", "2"},
    };
    for (const auto& c : cases) {
        const StereoObj term(c.text, c.strict);
        EXPECT_EQ(term.kind, c.kind) << c.text << (c.strict ? " strict" : "");
        EXPECT_EQ(term.word, c.word) << c.text;
        EXPECT_EQ(term.locant, c.locant) << c.text;
        EXPECT_EQ(term.atom, -1);
        EXPECT_FALSE(term.used);
    }
    EXPECT_EQ(StereoObj("", 4, "").KindText(), "R*");
    EXPECT_EQ(StereoObj("", 1, "").KindText(), "<unparsable>");
    EXPECT_EQ(StereoObj("", 10, "").KindText(), "cis+trans");
    EXPECT_EQ(StereoObj("", 16, "").KindText(), "");
}

TEST(StereoPasses, CollectsPrefixDescriptors) {
    nomTree both = Words({"cis", "+", "trans"});
    both.NormaliseStereoTerms();
    ASSERT_EQ(both.stereoTerms.size(), 1u);
    EXPECT_EQ(both.stereoTerms[0].kind, 10);
    EXPECT_TRUE(both.IsEmpty());

    // A racemate written as 2R and S is dropped without being reported.
    nomTree racemate = Words({"2r", "s"});
    racemate.NormaliseStereoTerms();
    EXPECT_TRUE(racemate.stereoTerms.empty());
    EXPECT_TRUE(racemate.IsEmpty());

    nomTree alone = Words({"2r"});
    alone.NormaliseStereoTerms();
    ASSERT_EQ(alone.stereoTerms.size(), 1u);
    EXPECT_EQ(alone.stereoTerms[0].locant, "2");

    // A bare r is an R term only where the name holds descriptors alone.
    nomTree bare = Words({"r"});
    bare.NormaliseStereoTerms();
    ASSERT_EQ(bare.stereoTerms.size(), 1u);
    EXPECT_EQ(bare.stereoTerms[0].kind, 2);
    nomTree named = Words({"r"});
    named.Append(Word("butane", kTypeRoot));
    named.NormaliseStereoTerms();
    EXPECT_TRUE(named.stereoTerms.empty());
    EXPECT_EQ(Texts(named), "r butane");

    // A term after the stopword is not collected.
    nomTree stopped = Words({"cis"});
    stopped.Append(Word("grade", kTypeStopword));
    stopped.Append(Word("trans"));
    stopped.NormaliseStereoTerms();
    ASSERT_EQ(stopped.stereoTerms.size(), 1u);
    EXPECT_EQ(stopped.stereoTerms[0].kind, 8);
    EXPECT_EQ(Texts(stopped), "grade trans");
}

TEST(StereoPasses, RelativeTermsTakeTheReferenceSense) {
    std::string message;
    auto relative = Convert("(1r*,2s*)-2-methylcyclohexan-1-ol", message);
    ASSERT_TRUE(relative) << message;
    auto absolute = Convert("(1r,2s)-2-methylcyclohexan-1-ol", message);
    ASSERT_TRUE(absolute) << message;
    EXPECT_EQ(Describe(*relative), Describe(*absolute));
    EXPECT_NE(Describe(*absolute).find(":R"), std::string::npos);
}

TEST(StereoPasses, FailedFirstTermRestoresTheParent) {
    const nomToken* benzene = Converter().FindExact("benzene");
    ASSERT_TRUE(benzene);
    nomTree tree(&Converter());
    tree.Append(new LigandNode(*benzene));
    const kvMolecule before = tree.root->fragment;
    ASSERT_EQ(before.GetBond(0)->GetOrder(), 6);
    tree.stereoTerms.push_back(StereoObj("r", 2, "1"));
    tree.ResolveStereoTerms(0);
    ASSERT_EQ(tree.stereoTerms.size(), 1u);
    EXPECT_EQ(tree.stereoTerms[0].word, "r");
    for (int16_t b = 0; b < before.GetNB(); ++b)
        EXPECT_EQ(tree.root->fragment.GetBond(b)->GetOrder(), before.GetBond(b)->GetOrder());
}

// Descriptor words that fit nothing leave the parent as it was, so its
// labels are made once for all of them and the pending terms (they were made
// again for every word and once more for the terms: for a ring of a
// thousand atoms each was a long labelling).
TEST(StereoPasses, LabelsOfAnUnchangedParentAreMadeOnce) {
    const nomToken* benzene = Converter().FindExact("benzene");
    ASSERT_TRUE(benzene);
    nomTree tree = Words({"e", "z", "e"});
    tree.Append(new LigandNode(*benzene));
    const uint64_t runs = kvCIPLabeler::RunsSoFar();
    tree.ResolveStereoTerms(0);
    EXPECT_EQ(kvCIPLabeler::RunsSoFar() - runs, 1u);
    EXPECT_EQ(Texts(tree), "benzene");
    ASSERT_EQ(tree.stereoTerms.size(), 3u);
    EXPECT_EQ(tree.stereoTerms[1].kind, 7);
}

TEST(StereoRules, MarksFollowTheTerms) {
    // 2R is retried at 2' when atom 2 is no centre.
    auto node = Fragment("CCC(O)Cl", {{"1", 0}, {"2", 1}, {"2'", 2}});
    {
        kvMolecule copy(node->fragment);
        kvCIPLabeler labeler(&copy, true, true);
        StereoObj r("r", 2, "2");
        EXPECT_TRUE(ApplyStereoTerm(r, node.get(), labeler, true));
    }
    EXPECT_FALSE(node->HasStereoParity(1));
    EXPECT_TRUE(node->HasStereoParity(2));
    EXPECT_EQ(kvCIPLabeler(&node->fragment, false, false).AtomCode(2), 2);

    // cis+trans on a chain double bond: either configuration, drawn so.
    auto chain = Fragment("CC=CC", {{"1", 0}, {"2", 1}, {"3", 2}, {"4", 3}});
    {
        kvMolecule copy(chain->fragment);
        kvCIPLabeler labeler(&copy, true, true);
        StereoObj either("cis+trans", 10, "2");
        EXPECT_TRUE(ApplyStereoTerm(either, chain.get(), labeler, true));
    }
    EXPECT_EQ(chain->GetBondStereoMark(1), 3);
    EXPECT_EQ(chain->fragment.GetBond(1)->GetGStereo(), 3);

    // Still to be attached: the term waits in the node, tied to its atom.
    auto open = Fragment("CC(O)CC", {{"1", 0}, {"2", 1}, {"3", 3}});
    open->AddFreeValence(0, 1);
    {
        kvMolecule copy(open->fragment);
        kvCIPLabeler labeler(&copy, true, true);
        StereoObj s("s", 3, "2");
        EXPECT_TRUE(ApplyStereoTerm(s, open.get(), labeler, false));
    }
    ASSERT_EQ(open->stereoTerms.size(), 1u);
    EXPECT_EQ(open->stereoTerms[0].atom, 1);
    EXPECT_FALSE(open->HasStereoParity(1));

    // A rule that gives up changes nothing: alpha at a spiro centre, which
    // has no bond outside its rings, sets no mark.
    auto spiro = Fragment("C12(CC(C)CC1)CC(C)CCC2", {{"5", 0}});
    {
        kvMolecule copy(spiro->fragment);
        kvCIPLabeler labeler(&copy, true, true);
        ASSERT_NE(labeler.AtomCode(0), 1);
        StereoObj alpha("alpha", 14, "5");
        EXPECT_FALSE(ApplyStereoTerm(alpha, spiro.get(), labeler, true));
    }
    EXPECT_FALSE(spiro->HasStereoParity(0));

    StereoObj relative("r*", 4, "2");
    kvCIPLabeler labeler(&node->fragment, true, true);
    EXPECT_FALSE(ApplyStereoTerm(relative, node.get(), labeler, true));
    EXPECT_FALSE(ApplyStereoTerm(relative, nullptr, labeler, true));
}

TEST(StereoRules, UnappliedTermsAreReported) {
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"(r)-propane", "Caution: Stereochemical terms discarded: r"},
        {"meso-2,3,4-trichlorohexane", "Caution: Stereochemical terms discarded: meso"},
        {"endo-butane", "Caution: Stereochemical terms discarded: endo"},
        {"(2e)-butane", "Caution: Stereochemical terms discarded: 2e"},
        // Written as one word, a racemate is a descriptor that is not applied.
        {"(2rs)-butan-2-ol", "Caution: Stereochemical terms discarded: 2rs"},
        {"(1rs,2sr)-2-phenylcyclopropan-1-amine", "Caution: Stereochemical terms discarded: 1rs, 2sr"},
        // An axial descriptor on a biaryl: the labeler sees the axis as an open centre at a ring
        // carbon, where a tetrahedral mark is not kept.
        {"(R)-2,2'-binaphthol", "Caution: Stereochemical terms discarded: r"},
        {"(S)-[1,1'-binaphthalene]-2,2'-diol", "Caution: Stereochemical terms discarded: s"},
        {"(R)-biphenyl-2,2'-diol", "Caution: Stereochemical terms discarded: r"},
        {"(1R)-biphenyl-2,2'-diol", "Caution: Stereochemical terms discarded: 1r"},
        // Written as an axial descriptor, the term is recognised and reported the same way.
        {"(Ra)-2,2'-binaphthol", "Caution: Stereochemical terms discarded: ra"},
        {"(Sa)-[1,1'-binaphthalene]-2,2'-diol", "Caution: Stereochemical terms discarded: sa"},
    };
    for (const auto& c : cases) {
        std::string message;
        EXPECT_TRUE(Convert(c.name, message)) << c.name << ": " << message;
        EXPECT_EQ(message, c.message) << c.name;
    }
    for (const char* name : {"meso-2,3-dichlorobutane", "meso-tartaric acid"}) {
        std::string message;
        auto meso = Convert(name, message);
        ASSERT_TRUE(meso) << name << ": " << message;
        EXPECT_EQ(message, "") << name;
        EXPECT_NE(Describe(*meso).find("C:1:3:R,C:1:3:S"), std::string::npos) << name << ": " << Describe(*meso);
    }
}

// A double bond that could be E or Z but that the name leaves open is marked as either in the
// drawing, so that it is not read back as the configuration the layout happened to draw; one the
// name configures, or one that cannot be E or Z, is left unmarked.
TEST(StereoRules, OpenDoubleBondsAreDrawnAsEither) {
    const struct {
        const char* name;
        int either;
    } cases[] = {
        {"but-2-ene", 1},
        {"(E)-but-2-ene", 0},
        {"(2Z)-but-2-enoic acid", 0},
        {"but-1-ene", 0},
        {"cyclohexene", 0},
        {"3-(oxolan-2-ylidene)propanenitrile", 1},
        {"(3-benzyloxy-propenylsulfinyl)-benzene", 1},
        {"hexa-2,4-diene", 2},
        {"(2E)-hexa-2,4-diene", 1},
        // a bracket of descriptors alone that begins the acid's word of an ester
        {"ethyl (E)-(oxolan-2-ylidene)acetate", 0},
    };
    for (const auto& c : cases) {
        std::string message;
        auto molecule = Convert(c.name, message);
        ASSERT_TRUE(molecule) << c.name << ": " << message;
        int either = 0;
        for (int16_t b = 0; b < molecule->GetNB(); ++b)
            either += molecule->GetBond(b)->GetOrder() == kvBond_Double &&
                      molecule->GetBond(b)->GetGStereo() == kvGStereo_Either;
        EXPECT_EQ(either, c.either) << c.name;
    }
}

// A large ring whose double bonds the name leaves unconfigured keeps the
// layout's cis drawing: only a trans term of the name redraws a ring bond.
// The structure as converted, configuration marks included, reads as drawn:
// a bond the name left open carries no mark of the layout's own.
TEST(StereoRules, UnconfiguredLargeRingsStayDrawnCis) {
    const struct {
        const char* name;
        const char* ez;
    } cases[] = {
        {"cyclooctene", "ez=Z"},
        {"(E)-cyclooctene", "ez=E"},
        {"(Z)-cyclooctene", "ez=Z"},
        {"cyclodecene", "ez=Z"},
        {"cycloocta-1,5-diene", "ez=Z,Z"},
        {"(1Z)-cycloocta-1,5-diene", "ez=Z,Z"},
        {"(1E)-cycloocta-1,5-diene", "ez=E,Z"},
    };
    for (const auto& c : cases) {
        std::string message;
        auto molecule = Convert(c.name, message);
        ASSERT_TRUE(molecule) << c.name << ": " << message;
        kvMolecule drawn = DrawingOnly(*molecule);
        for (kvMolecule* m : {&drawn, molecule.get()}) {
            const std::string described = Describe(*m, false, true);
            EXPECT_EQ(described.substr(described.find("ez=")), c.ez)
                << c.name << (m == &drawn ? " drawn" : " as converted");
        }
    }
}

// R and S terms whose locants name no atom of a trivial parent that carries
// its configuration give the entry when they fit its labels and its mirror
// image when they fit the inverted ones; terms that fit both, or neither,
// leave the entry as it is and are reported.
TEST(StereoRules, TermsOnAConfiguredParentPickTheEntryOrItsMirror) {
    const struct {
        const char* name;
        const char* entry;
        bool mirror;
        const char* message;
    } cases[] = {
        {"(1r)-camphor", "camphor", false, ""},
        {"(1s)-camphor", "camphor", true, ""},
        {"(1s,4s)-camphor", "camphor", true, ""},
        {"(s)-nicotine", "nicotine", false, ""},
        {"(r)-nicotine", "nicotine", true, ""},
        {"(1s,2r,5s)-menthol", "menthol", true, ""},
        {"(1r)-menthol", "menthol", false, "Caution: Stereochemical terms discarded: 1r"},
        {"(1r,4s)-camphor", "camphor", false, "Caution: Stereochemical terms discarded: 1r, 4s"},
        {"(2r,3s)-tartaric acid", "tartaric acid", false, "Caution: Stereochemical terms discarded: 2r, 3s"},
    };
    for (const auto& c : cases) {
        std::string message, plain;
        auto named = Convert(c.name, message);
        auto entry = Convert(c.entry, plain);
        ASSERT_TRUE(named && entry) << c.name << ": " << message;
        EXPECT_EQ(message, c.message) << c.name;
        EXPECT_EQ(Describe(*named), Describe(*entry, c.mirror)) << c.name;
    }
}

// Names of a list against the reference converter's structures:
// constitution, CIP labels of the centres and double bonds. alsoCheck, when
// given, checks each converted structure further against its answer's fields
// before it is described.
void CheckAgainstReference(const std::string& list, int least,
                           const std::function<void(kvMolecule&, const std::vector<std::string>&)>& alsoCheck = {},
                           bool largeRings = false) {
    std::ifstream names(std::string(SKELVANE_NTS_TEST_DATA) + "/" + list + ".txt");
    std::ifstream in(std::string(SKELVANE_NTS_TEST_DATA) + "/" + list + "_opsin.txt");
    ASSERT_TRUE(names && in) << list;
    std::map<std::string, std::string> flags;
    for (std::string line; std::getline(names, line);)
        if (const size_t tab = line.find('\t'); tab != std::string::npos) flags[line.substr(0, tab)] = line.substr(tab + 1);
    int compared = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream cut(line);
        for (std::string field; std::getline(cut, field, '\t');)
            fields.push_back(field);
        if (fields.size() < 4) continue; // the reference converter does not know the name
        std::string message;
        auto molecule = Convert(fields[0], message);
        if (!molecule && RefusedAsSubstituent(message)) message.clear(), molecule = Convert(RadicalName(fields[0]), message);
        EXPECT_TRUE(molecule) << fields[0] << ": " << message;
        if (!molecule) continue;
        if (alsoCheck) alsoCheck(*molecule, fields);
        if (flags[fields[0]] != "racemic" && flags[fields[0]] != "sign") {
            EXPECT_EQ(message, "") << fields[0];
        }
        const std::string expected = fields[2] + "\t" + fields[3];
        // The configuration marks do not go into a drawing: the coordinates
        // and wedges alone must read the same.
        kvMolecule drawn = DrawingOnly(*molecule);
        for (kvMolecule* m : {molecule.get(), &drawn}) {
            const std::string ours = Describe(*m, false, largeRings);
            const char* which = m == &drawn ? " drawn" : "";
            if (flags[fields[0]] == "mirror" && ours != expected)
                EXPECT_EQ(Describe(*m, true, largeRings), expected) << fields[0] << which << " (" << fields[1] << ")";
            else
                EXPECT_EQ(ours, expected) << fields[0] << which << " (" << fields[1] << ")";
        }
        ++compared;
    }
    EXPECT_GE(compared, least) << list;
}

TEST(StereoNames, AgreeWithTheReferenceConverter) { CheckAgainstReference("stereo_names", 90, {}, true); }

TEST(ParentNames, AgreeWithTheReferenceConverter) {
    CheckAgainstReference("parent_names", 10);
    // Indene is held aromatic with its hydrogen at 1 unless the name puts
    // it elsewhere (2H-indene is compared in the ring names).
    std::string message;
    EXPECT_TRUE(Convert("2h-indene", message)) << message;
    EXPECT_TRUE(Convert("1h-indene", message)) << message;
    // More deoxy positions than the sugar has hydroxyls for.
    EXPECT_FALSE(Convert("tetradeoxyadenosine", message));
    EXPECT_EQ(message, "Parse error: Could not understand deoxy multiplier'");
}

// Sugars by their stem, configuration prefix, anomer and ring ending. The
// stems' atoms come in lexicon order: C1, O1, C2, O2, ... (the ketose
// fructose: C1, O1, C2, O2, ...), so the ring bond and the anomeric mark can
// be read off the molecule without a layout.
TEST(Carbohydrates, RingsAndAnomers) {
    const struct {
        const char* name;
        int anomeric;  // atom of the anomeric carbon
        int ringOxygen; // atom of the ring oxygen
        int mark;       // its configuration mark
    } cases[] = {
        {"alpha-d-glucopyranose", 0, 9, 2}, {"beta-d-glucopyranose", 0, 9, 1},
        {"beta-l-glucopyranose", 0, 9, 2},  {"alpha-d-glucose", 0, 9, 2},
        {"beta-d-ribofuranose", 0, 7, 1},    {"beta-d-fructofuranose", 2, 9, 2},
        {"alpha-d-fructopyranose", 2, 11, 1}, {"alpha,beta-d-glucopyranose", 0, 9, 0},
    };
    for (const auto& c : cases) {
        std::string message;
        auto m = Converter().ConvertName(c.name, message, false, true, true);
        ASSERT_TRUE(m) << c.name << ": " << message;
        EXPECT_EQ(message, "") << c.name;
        EXPECT_GE(m->FindBond(static_cast<int16_t>(c.anomeric), static_cast<int16_t>(c.ringOxygen)), 0) << c.name;
        EXPECT_EQ(m->GetAtom(static_cast<int16_t>(c.anomeric))->GetExtSter(), c.mark) << c.name;
    }
    // The open chain keeps its aldehyde.
    std::string message;
    auto open = Converter().ConvertName("d-glucose", message, false, true, true);
    ASSERT_TRUE(open) << message;
    EXPECT_EQ(open->GetBond(open->FindBond(0, 1))->GetOrder(), 2);
}

TEST(Carbohydrates, PrefixesDeoxyAndErrors) {
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"dl-glucose", "Caution: Stereochemical terms discarded: dl-glucose"},
        // The anomer of a disaccharide is not applied.
        {"alpha-lactose", "Caution: Stereochemical terms discarded: alpha-lactose"},
        {"d-erythropyranose", "Parse error: Cannot close cyclosugar"},
        {"d-erythrofuranose", ""},
        {"3-deoxy-d-erythrose", ""},
        {"deoxy-d-fructose", ""},
        {"9-deoxy-d-ribose", "No such locant: Could not find attachment candidate for -d-ribose"},
        {"2-deoxy-d-ribose", ""},
        // A lactone closes on a hydroxy group the acid has.
        {"d-glucono-1,7-lactone", "No such locant: Could not identify locant '7'"},
        {"d-glucono-1,1-lactone", "No such locant: Could not identify locant '1'"},
        // A ketone carbon goes in at the position its locant names, inside
        // the chain; a chain-length word must count the chain the stems make.
        {"d-xylo-hex-3-ulose", ""},
        {"d-xylo-hex-9-ulose", "No such locant: Could not identify locant '9'"},
        // An anhydro bridge needs both its hydroxy groups, and two locants.
        {"1,5-anhydro-d-glucitol", ""},
        {"1,9-anhydro-d-glucitol", "No such locant: Could not find attachment candidate for -d-glucitol"},
        {"6-anhydro-d-glucose", "No such locant: Could not identify locant for -anhydro"},
        {"d-arabino-hexose", "failure"},
        {"d-glycero-d-gulo-octose", "failure"},
    };
    for (const auto& c : cases) {
        std::string message;
        Converter().ConvertName(c.name, message, true, true, true);
        EXPECT_EQ(message, c.message) << c.name;
    }
    // Deoxy: the oxygen at C2 gives way to a hydrogen, no centre is left there.
    std::string message;
    auto deoxy = Converter().ConvertName("2-deoxy-d-ribose", message, true, true, true);
    ASSERT_TRUE(deoxy);
    EXPECT_EQ(Describe(*deoxy), "atoms=C:1:2,C:1:3:R,C:1:3:S,C:2:2,C:2:2,O:0:1,O:1:1,O:1:1,O:1:1\tez=");
}

// The configuration of the alpha carbon as the mark the prefix gives it:
// 1 for L (also without a prefix), 2 for D, none for the racemate; the
// amino group of beta-alanine on carbon 3.
TEST(AminoAcids, PrefixesSetTheAlphaMark) {
    const struct {
        const char* name;
        int mark;
    } cases[] = {{"l-alanine", 1}, {"d-alanine", 2}, {"dl-alanine", 0}, {"alanine", 1}, {"d-threonine", 2}};
    for (const auto& c : cases) {
        std::string message;
        auto m = Converter().ConvertName(c.name, message, false, true, true);
        ASSERT_TRUE(m) << c.name << ": " << message;
        EXPECT_EQ(message, "") << c.name;
        EXPECT_EQ(m->GetAtom(1)->GetExtSter(), c.mark) << c.name;
    }
    std::string message;
    auto beta = Converter().ConvertName("beta-alanine", message, false, true, true);
    ASSERT_TRUE(beta) << message;
    EXPECT_LT(beta->FindBond(0, 1), 0);
    EXPECT_GE(beta->FindBond(0, 2), 0);
}

// The inositols named by their configurational prefixes keep the centres of
// their entries: myo-inositol is (1R,2S,3r,4R,5S,6s), and the six centres of
// the all-trans scyllo-inositol are alike; inositol alone has none.
TEST(ParentNames, InositolPrefixesNameTheirStereoisomers) {
    const std::string hydroxyls = "O:1:1,O:1:1,O:1:1,O:1:1,O:1:1,O:1:1\tez=";
    const struct {
        const char* name;
        std::string described;
    } cases[] = {
        {"myo-inositol", "atoms=C:1:3:R,C:1:3:R,C:1:3:S,C:1:3:S,C:1:3:r,C:1:3:s," + hydroxyls},
        {"scyllo-inositol", "atoms=C:1:3:r,C:1:3:r,C:1:3:r,C:1:3:r,C:1:3:r,C:1:3:r," + hydroxyls},
        {"inositol", "atoms=C:1:3,C:1:3,C:1:3,C:1:3,C:1:3,C:1:3," + hydroxyls},
    };
    for (const auto& c : cases) {
        std::string message;
        auto m = Convert(c.name, message);
        ASSERT_TRUE(m) << c.name << ": " << message;
        EXPECT_EQ(Describe(*m), c.described) << c.name;
    }
}

// R without a locant goes on the unspecified centre the CIP ranking puts
// first, and on that one only.
TEST(StereoRules, UnlocantedTermTakesTheTopRankedCentre) {
    auto node = Fragment("CC(O)C(Cl)CC", {});
    int16_t top = -1;
    {
        kvMolecule copy(node->fragment);
        kvCIPLabeler labeler(&copy, true, true);
        kvSet all(node->AtomCount());
        all.Fill();
        top = labeler.TopUnspecifiedCentre(all);
        ASSERT_TRUE(top == 1 || top == 3) << top;
        StereoObj r("r", 2, "");
        EXPECT_TRUE(ApplyStereoTerm(r, node.get(), labeler, true));
    }
    const int16_t other = top == 1 ? 3 : 1;
    EXPECT_TRUE(node->HasStereoParity(top));
    EXPECT_FALSE(node->HasStereoParity(other));
    EXPECT_EQ(kvCIPLabeler(&node->fragment, false, false).AtomCode(top), 2);
}

// A quaternary centre the name leaves open is drawn off an upright cross, so
// that the structure is not read back as a Fischer projection with an R or S;
// a centre the name configures keeps its descriptor.
TEST(StereoRules, OpenQuaternaryCentresAreNotDrawnAsCrosses) {
    const struct {
        const char* name;
        int labelled;
    } cases[] = {
        {"Cyano-ethoxy-methyl-acetic acid methyl ester", 0},
        {"2-Fluoro-2-methoxy-malonic acid monoethyl ester", 0},
        {"3-Oxo-butyric acid (1-cyano-1-methyl-propyl) ester", 0},
        {"4-Phenyl-2-phenylsulfonylamino-2-trifluoromethyl-pent-4-enoic acid methyl ester", 0},
        {"2,2-dimethylbutane", 0},
        {"(R)-2-cyano-2-ethoxypropanoic acid", 1},
        {"(S)-2-fluoro-2-methoxybutane", 1},
    };
    for (const auto& c : cases) {
        std::string message;
        auto m = Converter().ConvertName(c.name, message, true, true, true);
        ASSERT_TRUE(m) << c.name << ": " << message;
        kvCIPLabeler labeler(m.get(), false, false);
        int labelled = 0;
        for (int16_t i = 0; i < m->GetNA(); ++i)
            labelled += labeler.AtomCode(i) >= 2 && labeler.AtomCode(i) <= 5;
        EXPECT_EQ(labelled, c.labelled) << c.name;
    }
}
