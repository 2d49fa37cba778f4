// The word steps of the sequence that read stems and endings the lexicon
// does not hold as whole words (cyanic acid stems, bridge prefixes from
// chain stems, the O-numbered inositols), isotope counts, and a few class
// words. Most structures are checked against the reference converter in the
// corpus; these tests pin what the steps themselves decide.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/tests/LabelledGraph.h"
#include "nametostructure/tests/ShippedLexicon.h"

namespace {

std::unique_ptr<kvMolecule> Convert(const std::string& name, std::string& message) {
    return ShippedLexicon().ConvertName(name, message, true, true, true);
}

LabelledGraph GraphOf(const std::string& name) {
    std::string message;
    auto molecule = Convert(name, message);
    EXPECT_TRUE(molecule) << name << ": " << message;
    return molecule ? GraphOfMolecule(*molecule) : LabelledGraph{};
}

} // namespace

// The stem words stand only after their stems: "acetic acid" is not cut
// into acet + ic + acid, nor trioxanonane into a bridge ending.
TEST(WordSteps, StemEndingsStandOnlyAfterTheirStems) {
    const struct {
        const char* text;
        const char* words;
    } cases[] = {
        {"acetic acid", "acetic acid"},
        {"trioxanonane", "tri oxa nonane"},
        {"selenocyanicacid", "selenocyan ic acid"},
        {"pentanonaphthalene", "pent ano naphthalene"},
        {"cyanonaphthalene", "cyano naphthalene"},
    };
    for (const auto& c : cases) {
        nomTree tree = ShippedLexicon().Parse(c.text);
        std::string words;
        for (LigandNode* n = tree.root; n; n = n->next)
            words += (words.empty() ? "" : " ") + n->name;
        EXPECT_EQ(words, c.words) << c.text;
    }
}

// A cyanic acid stem takes "ic acid" or the -ate ending into one parent.
TEST(WordSteps, CyanicStemsJoinTheirEndings) {
    nomTree tree = ShippedLexicon().Parse("isoselenocyanicacid");
    tree.BuildCyanicAcids();
    ASSERT_EQ(tree.Size(), 1);
    EXPECT_EQ(tree.root->name, "isoselenocyanic acid");
    EXPECT_EQ(tree.root->type, kTypeRoot);

    nomTree ate = ShippedLexicon().Parse("selenocyanate");
    ate.BuildCyanicAcids();
    ASSERT_EQ(ate.Size(), 1);
    EXPECT_EQ(ate.root->name, "selenocyanate");
    EXPECT_EQ(ate.root->type, kTypeRoot);
    EXPECT_EQ(ate.root->sites.size(), 1u);

    // After a group with no hydrogen left (chloro) the -ate is no anion of
    // the stem: the stem is re-read, here as an unknown word.
    nomTree complete = ShippedLexicon().Parse("chloroselenocyanate");
    ASSERT_EQ(complete.Size(), 3);
    complete.BuildCyanicAcids();
    ASSERT_EQ(complete.Size(), 3);
    EXPECT_EQ(complete.root->next->type, kTypeUnknown);
    EXPECT_EQ(complete.root->next->next->name, "ate");

    // A lone ending is no acid.
    std::string message;
    EXPECT_FALSE(Convert("ic acid", message));
}

// pent + ano is a bridge with both ends free, counted by a multiplier before
// it (as a whole bridge word is); before a lactone word the chain keeps its
// ends for the lactone.
TEST(WordSteps, ChainStemsBecomeBridges) {
    // "pent" is read as the chain stem, as the sugar steps leave it when no
    // sugar ending follows.
    auto parse = [](const char* text) {
        nomTree tree = ShippedLexicon().Parse(text);
        for (LigandNode* n = tree.root; n; n = n->next)
            if (n->type == kTypeMultSugar) n = tree.ReplaceByAlternative(n);
        tree.BuildBridgeWords();
        return tree;
    };
    nomTree tree = parse("dipentanonaphthalene");
    LigandNode* bridge = tree.root;
    ASSERT_TRUE(bridge);
    EXPECT_EQ(bridge->name, "pentano");
    EXPECT_EQ(bridge->subtype, kSubMethanoBridge);
    EXPECT_EQ(bridge->count, 2);
    ASSERT_EQ(bridge->freeValences.size(), 2u);
    EXPECT_EQ(bridge->freeValences.begin()->first, 0);
    EXPECT_EQ(std::prev(bridge->freeValences.end())->first, 4);

    // A whole bridge word of the lexicon is counted the same way.
    nomTree whole = parse("dimethanonaphthalene");
    ASSERT_EQ(whole.Size(), 2);
    EXPECT_EQ(whole.root->name, "methano");
    EXPECT_EQ(whole.root->count, 2);

    nomTree lactone = parse("pentano5lactone");
    ASSERT_TRUE(lactone.root);
    EXPECT_EQ(lactone.root->subtype, kSubMethanoBridge);
    EXPECT_TRUE(lactone.root->freeValences.empty());

    // Two bridges from one counted word, their ends bonded to the
    // bridgeheads and none left free.
    std::string message;
    auto molecule = Convert("1,4:5,8-dipentanonaphthalene", message);
    ASSERT_TRUE(molecule) << message;
    EXPECT_EQ(molecule->GetNA(), 20);
    for (int16_t i = 0; i < molecule->GetNA(); ++i)
        EXPECT_EQ(molecule->GetAtom(i)->GetRadical(), 0) << i;
}

// The inositols number their oxygens around the ring from the carbon before
// myo-inositol's cis,cis carbon 2, the structures built from the sides of
// the ring each oxygen lies on (tools/refs/inositol_rdkit.py). 1 and 3 of
// myo-inositol are mirror images, so a set of positions and its mirror set
// name different compounds unless they are the same set.
TEST(WordSteps, InositolOxygensAreNumbered) {
    std::ifstream in(SKELVANE_NTS_TEST_DATA "/inositol_rdkit.txt");
    ASSERT_TRUE(in);
    int compared = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::stringstream cut(line);
        for (std::string field; std::getline(cut, field, '\t');)
            f.push_back(field);
        ASSERT_EQ(f.size(), 5u) << line;
        EXPECT_TRUE(SameStructure(GraphOf(f[0]), GraphFromAnswer(f[2], f[3], f[4]))) << f[0] << " is not " << f[1];
        ++compared;
    }
    EXPECT_GE(compared, 10);
    EXPECT_FALSE(SameStructure(GraphOf("1-O-methyl-myo-inositol"), GraphOf("3-O-methyl-myo-inositol")));
    EXPECT_TRUE(SameStructure(GraphOf("1,3-di-O-methyl-myo-inositol"), GraphOf("3,1-di-O-methyl-myo-inositol")));
    EXPECT_TRUE(SameStructure(GraphOf("1-O-methyl-scyllo-inositol"), GraphOf("4-O-methyl-scyllo-inositol")));
}

// A Grignard name bonds the metal: its valence setting matches its bonds,
// so the structure validates without a repair.
TEST(WordSteps, OrganylMetalHalidesValidateAsBuilt) {
    for (const char* name : {"methylmagnesium bromide", "phenylmagnesium chloride", "methylmercury chloride",
                             "magnesium"}) {
        std::string message;
        auto molecule = Convert(name, message);
        ASSERT_TRUE(molecule) << name << ": " << message;
        EXPECT_EQ(message, "") << name;
        for (int16_t i = 0; i < molecule->GetNA(); ++i) {
            const int field = molecule->GetAtom(i)->GetValence();
            EXPECT_TRUE(field == 0 || field - 1 >= molecule->GetCTab()->BondOrderSum(i)) << name << " atom " << i;
        }
    }
}

// An isotope label followed by a number takes it as its count; zero, a text
// with a letter, a count already given and a number beyond 32 bits leave both
// words as they are.
TEST(WordSteps, IsotopeLabelsTakeTheNumberAfterThem) {
    const struct {
        const char* number;
        bool countGiven;
        int count; // 0: the number stays a word of its own
    } cases[] = {
        {"4", false, 4},           {"1", false, 1},          {"0", false, 0},
        {"4a", false, 0},          {"3", true, 0},           {"2147483647", false, 2147483647},
        {"2147483648", false, 0},  {"99999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        nomTree tree(&ShippedLexicon());
        auto* label = new LigandNode(*ShippedLexicon().FindExact("deutero"));
        label->countGiven = c.countGiven;
        tree.Append(label);
        tree.Append(new LigandNode(c.number, kTypeUnknown, kSubUnknown, "x,x"));
        tree.ApplyIsotopeCounts();
        EXPECT_EQ(tree.Size(), c.count ? 1 : 2) << c.number;
        EXPECT_EQ(tree.root->count, c.count ? c.count : 1) << c.number;
        if (c.count) {
            EXPECT_EQ(tree.root->countGiven != 0, c.count == 1) << c.number;
        }
    }
}

// A label on a part of one hydrogen atom makes that atom the isotope: no
// atom is added (hydrogen chloride-d is DCl).
TEST(WordSteps, ALabelledLoneHydrogenIsTheIsotope) {
    std::string message;
    auto molecule = Convert("hydrogen chloride-d", message);
    ASSERT_TRUE(molecule) << message;
    ASSERT_EQ(molecule->GetNA(), 2);
    int deuterium = 0;
    for (int16_t i = 0; i < molecule->GetNA(); ++i)
        deuterium += molecule->GetAtom(i)->GetType() == 1 && molecule->GetAtom(i)->GetMass() == 2;
    EXPECT_EQ(deuterium, 1);
}

// An ester word right after the alcohol part has no acid part to join:
// the ester step leaves both words, and the name is refused.
TEST(WordSteps, AnEsterWordAfterItsAlcoholAloneIsLeft) {
    nomTree tree = ShippedLexicon().Parse("ethyl ester");
    ASSERT_EQ(tree.Size(), 2);
    tree.BuildEsters();
    ASSERT_EQ(tree.Size(), 2);
    EXPECT_EQ(tree.root->next->type, kTypeEster);
    std::string message;
    EXPECT_FALSE(Convert("ethyl ester", message));
    EXPECT_TRUE(Convert("acetic acid ethyl ester", message)) << message;
}
