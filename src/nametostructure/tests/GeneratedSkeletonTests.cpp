// Parents generated from the numbers of a name: chains from numerical terms,
// crown ethers, annulenes and acenes, against stored reference answers
// (tools/refs/generated_names_opsin.py, generated_names.txt), the joins of
// numerical terms, lambda terms, and sizes that are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/tests/ShippedLexicon.h"

// Defined beside the ring-name comparison.
void CheckNeighboursAgainstReference(const std::string& list, int least);

namespace {

// The tree of a name after the transform sequence.
nomTree Transformed(const std::string& name) {
    nomTree tree = ShippedLexicon().Parse(name);
    tree.JoinLexiconPhrases();
    tree.Transform();
    return tree;
}

// A list of lexicon words, in order, as a tree.
nomTree Words(const std::vector<std::string>& words) {
    nomTree tree(&ShippedLexicon());
    for (const std::string& w : words) {
        const nomToken* token = ShippedLexicon().FindExact(w);
        EXPECT_TRUE(token) << w;
        if (token) tree.Append(new LigandNode(*token));
    }
    return tree;
}

} // namespace

TEST(GeneratedSkeletons, AgreeWithTheReferenceConverter) { CheckNeighboursAgainstReference("generated_names", 65); }

// Acyl groups named by the oyl suffix on chains (group_names.txt): the oxo
// oxygen and the free valence on the chain end (butanoyl chloride was a
// butyl chloride while the ending was dropped), in class names and prefixes.
TEST(GeneratedSkeletons, AcylSuffixesAgreeWithTheReferenceConverter) {
    CheckNeighboursAgainstReference("group_names", 16);
}

// The ring atoms a crown's oxygens take, and the chain a combined term gives.
TEST(GeneratedSkeletons, AtomsWhereTheNameSaysThem) {
    nomTree crown = Transformed("18-crown-6");
    ASSERT_TRUE(crown.root && !crown.root->next);
    EXPECT_EQ(crown.root->name, "18-crown-6");
    ASSERT_EQ(crown.root->AtomCount(), 18);
    std::vector<int> oxygens;
    for (int16_t a = 0; a < 18; ++a)
        if (crown.root->AtomElement(a) == 8) oxygens.push_back(a);
    EXPECT_EQ(oxygens, (std::vector<int>{0, 3, 6, 9, 12, 15}));

    nomTree chain = Transformed("hentriacontane");
    ASSERT_TRUE(chain.root && !chain.root->next);
    EXPECT_EQ(chain.root->AtomCount(), 31);
    EXPECT_EQ(chain.root->FindLocant("omega", false, false), 30);
    EXPECT_EQ(chain.root->FindLocant("31", false, false), 30);
    EXPECT_EQ(chain.root->FindLocant("alpha", false, false), 0);

    nomTree ring = Transformed("[10]annulene");
    ASSERT_TRUE(ring.root);
    EXPECT_EQ(ring.root->name, "[10]annulene");
    EXPECT_EQ(ring.root->AtomCount(), 10);
}

// Numerical terms join lower before higher only; a count before "kis", "bi"
// before cyclo at a descriptor and "di" before spiro become one word.
TEST(GeneratedSkeletons, NumericalTermsJoinInOrderOfMagnitude) {
    nomTree joined = Words({"hen", "triaconta"});
    joined.CombineNumeralPrefixes();
    ASSERT_TRUE(joined.root && !joined.root->next);
    EXPECT_EQ(joined.root->value, 31);
    EXPECT_EQ(joined.root->name, "hentriaconta");
    EXPECT_EQ(joined.root->subtype, kSubPrefix);

    nomTree hundreds = Words({"hen", "triaconta", "hecta"});
    hundreds.CombineNumeralPrefixes();
    ASSERT_TRUE(hundreds.root && !hundreds.root->next);
    EXPECT_EQ(hundreds.root->value, 131);

    nomTree units = Words({"tetra", "triaconta"});
    units.CombineNumeralPrefixes();
    ASSERT_TRUE(units.root && !units.root->next);
    EXPECT_EQ(units.root->value, 34);

    // "di" multiplies a group; the unit 2 of a number is "do".
    nomTree di = Words({"di", "triaconta"});
    di.CombineNumeralPrefixes();
    EXPECT_EQ(di.Size(), 2);

    nomTree reversed = Words({"triaconta", "hen"});
    reversed.CombineNumeralPrefixes();
    ASSERT_TRUE(reversed.root && reversed.root->next);
    EXPECT_EQ(reversed.root->value, 30);
    EXPECT_EQ(reversed.root->next->value, 1);

    nomTree kis = Words({"triaconta"});
    kis.Append(new LigandNode("kis", kTypePrefix, kSubKis, "0"));
    kis.CombineNumeralPrefixes();
    ASSERT_TRUE(kis.root && !kis.root->next);
    EXPECT_EQ(kis.root->subtype, kSubKis);
    EXPECT_EQ(kis.root->name, "triacontakis");

    nomTree spiro = Words({"di", "spiro"});
    spiro.CombineNumeralPrefixes();
    ASSERT_TRUE(spiro.root && !spiro.root->next);
    EXPECT_EQ(spiro.root->name, "dispiro");
    EXPECT_EQ(spiro.root->count, 2);

    // "di" before cyclo and a word is a multiplier (dicyclohexyl).
    nomTree cyclo = Words({"di", "cyclo", "hexyl"});
    cyclo.CombineNumeralPrefixes();
    EXPECT_EQ(cyclo.Size(), 3);
}

// Sizes a name can ask for that give no structure are refused with a
// message, before anything of that size is made.
TEST(GeneratedSkeletons, ImpossibleOrOversizedSkeletonsAreRefused) {
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"0-crown-0", "Invalid multicyclic system: Contradictory crown definition: '0-crown-0'"},
        {"18-crown-0", "Invalid multicyclic system: Contradictory crown definition: '18-crown-0'"},
        {"6-crown-7", "Invalid multicyclic system: Contradictory crown definition: '6-crown-7'"},
        {"100000-crown-6", "Invalid multicyclic system: Ring system too large: '100000-crown-6' (at most 1000 atoms)"},
        {"[100000]annulene", "Invalid multicyclic system: Ring system too large: '[100000]annulene' (at most 1000 atoms)"},
        {"[2]annulene", "Invalid multicyclic system: Contradictory annulene definition: '[2]annulene'"},
        {"bicyclo[99999.2.1]heptane", "Invalid multicyclic system: Contradictory multicyclic definition: "
                                      "'bicyclo[99999.2.1]heptane'"},
        {"spiro[99999.5]decane", "Invalid multicyclic system: Contradictory spirocyclic definition: "
                                 "'spiro[99999.5]decane'"},
    };
    for (const auto& c : cases) {
        std::string message;
        EXPECT_FALSE(ShippedLexicon().ConvertName(c.name, message, true, true, true)) << c.name;
        EXPECT_EQ(message, c.message) << c.name;
    }
}

// A lambda term gives the atom its locant names, else the atom named 1, else
// atom 0, the valence written (the field holds it plus one), and is written
// in front of the parent.
TEST(GeneratedSkeletons, LambdaTermsSetTheValenceOfTheirAtom) {
    const struct {
        const char* locant;    // before the lambda word, or none
        const char* numbering; // the parent's definition
        int atom;
        const char* name;
    } cases[] = {
        {"2", "S,1,C,2,C,3", 1, "2lambda4-chain"},
        {nullptr, "C,2,S,1,C,3", 1, "lambda4-chain"},
        {nullptr, "S,x,C,x", 0, "lambda4-chain"},
        {"9", "C,2,S,1", 1, "9lambda4-chain"},
    };
    for (const auto& c : cases) {
        nomTree tree(&ShippedLexicon());
        if (c.locant) tree.Append(new LigandNode(c.locant, kTypeUnknown, kSubUnknown, "x,x"));
        tree.Append(new LigandNode("lambda", kTypeLambda, kSubUnknown, "x,x"));
        tree.Append(new LigandNode("4", kTypeUnknown, kSubUnknown, "x,x"));
        auto* parent = new LigandNode("chain", kTypeRoot, kSubRoot, c.numbering);
        tree.Append(parent);
        tree.ApplyLambdaLocants(parent);
        ASSERT_EQ(tree.Size(), 1) << c.name;
        EXPECT_EQ(parent->name, c.name);
        EXPECT_EQ(parent->AtomValence(static_cast<int16_t>(c.atom)), 5) << c.name;
    }
}
