// Natural-product and ring parents named with operators: numbered homo
// terms on steroid skeletons, groups at the imidazole nitrogen of purine
// nucleosides, the lover acid stem before its yl ending, and heteroatom
// replacement in a chain; alpha and beta on steroid skeletons.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/kvCTab.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/tests/LabelledGraph.h"
#include "nametostructure/tests/ShippedLexicon.h"

namespace {

std::unique_ptr<kvMolecule> Convert(const std::string& name, std::string& message) {
    message.clear();
    return ShippedLexicon().ConvertName(name, message, true, true, true);
}

void ExpectSameStructure(const char* name, const char* other) {
    std::string message;
    auto a = Convert(name, message);
    ASSERT_TRUE(a) << name << ": " << message;
    auto b = Convert(other, message);
    ASSERT_TRUE(b) << other << ": " << message;
    EXPECT_TRUE(SameStructure(GraphOfMolecule(*a), GraphOfMolecule(*b))) << name << " / " << other;
}

int NetCharge(kvMolecule& m) {
    int charge = 0;
    for (int16_t i = 0; i < m.GetNA(); ++i)
        charge += m.GetAtom(i)->GetCharge();
    return charge;
}

} // namespace

// A numbered homo term enlarges the ring of its atom: 17a-homo inserts C17a
// between C17 and C13 like D-homo, also on pregnane, whose C20 side chain
// follows C17 in the numbering. The homo word keeps its o before estrane,
// which the British spelling oestrane would otherwise take.
TEST(NaturalParents, NumberedHomoTermsEnlargeTheRingOfTheirAtom) {
    const struct {
        const char* numbered;
        const char* lettered;
    } cases[] = {
        {"17a-homo-5alpha-pregnane", "D-homo-5alpha-pregnane"},
        {"17a-homopregnane", "D-homopregnane"},
        {"17a-homo-5alpha-androstane", "D-homo-5alpha-androstane"},
        {"4a-homo-5alpha-androstane", "A-homo-5alpha-androstane"},
        {"7a-homo-5alpha-androstane", "B-homo-5alpha-androstane"},
        {"D-homoestrane", "D-homo-estrane"},
        {"D-homooestrane", "D-homo-estrane"},
    };
    for (const auto& c : cases)
        ExpectSameStructure(c.numbered, c.lettered);
    std::string message;
    EXPECT_TRUE(Convert("oestradiol", message)) << message;
}

// A group at N7 of a purine nucleoside makes it the purinium cation (its
// other imidazole nitrogen carries the sugar); the ring locants of the base
// are its own, never the sugar's primed ones.
TEST(NaturalParents, GroupsAtTheImidazoleNitrogenOfPurineNucleosides) {
    for (const char* name : {"7-methylguanosine", "7-methyladenosine", "7-methyl-2'-deoxyguanosine"}) {
        std::string message;
        auto m = Convert(name, message);
        ASSERT_TRUE(m) << name << ": " << message;
        EXPECT_EQ(NetCharge(*m), 1) << name;
    }
    std::string message;
    auto plain = Convert("N6-methyladenosine", message);
    ASSERT_TRUE(plain) << message;
    EXPECT_EQ(NetCharge(*plain), 0);
    // N1 of adenosine has no hydrogen either: the methyl never lands on the
    // sugar carbon 1' (refused, or on a nitrogen).
    if (auto n1 = Convert("1-methyladenosine", message)) {
        const kvCTab* table = n1->GetCTab();
        for (int16_t i = 0; i < n1->GetNA(); ++i) {
            if (n1->GetAtom(i)->GetType() == 6 && table->NumNeighbours(i) == 1) {
                EXPECT_EQ(n1->GetAtom(table->NeighbourAtom(i, 0))->GetType(), 7);
            }
        }
    }
}

// A lover acid stem before yl loses its hydroxy oxygen and becomes the
// doubly bondable infix that carries the parent after it; before an acid
// halide word it is left for the acid's ending, and a multiplier before the
// stem that matches one before that word joins the word.
TEST(NaturalParents, LoverAcidStemBeforeItsYlEnding) {
    nomConverter& lexicon = ShippedLexicon();
    const auto resolved = [&](std::initializer_list<const char*> words) {
        nomTree tree(&lexicon);
        for (const char* w : words) {
            const nomToken* token = lexicon.FindExact(w);
            EXPECT_TRUE(token) << w;
            if (token) tree.Append(new LigandNode(*token));
        }
        tree.ResolveAcidDerivers();
        return tree;
    };
    nomTree linked = resolved({"sulfanil", "yl", "urea"});
    ASSERT_EQ(linked.Size(), 2);
    const LigandNode& acyl = *linked.root;
    EXPECT_EQ(acyl.name, "sulfanilyl");
    EXPECT_EQ(acyl.type, kTypeInfix);
    EXPECT_EQ(acyl.subtype, kSubDoubleBondable);
    EXPECT_EQ(acyl.AtomCount(), 10); // 4-aminophenyl and SO2: the hydroxy oxygen is gone
    EXPECT_TRUE(acyl.sites.empty());
    ASSERT_EQ(acyl.freeValences.size(), 1u);
    EXPECT_EQ(acyl.AtomElement(acyl.FirstFreeValenceAtom()), 16);
    EXPECT_EQ(acyl.FirstFreeValenceOrder(), 1);
    EXPECT_TRUE(linked.changed);

    nomTree halide = resolved({"di", "sulfanil", "yl", "di", "chloride"});
    ASSERT_EQ(halide.Size(), 4);
    const LigandNode* stem = halide.root->next;
    EXPECT_EQ(stem->type, kTypeLoverAcid);
    EXPECT_EQ(stem->AtomCount(), 11);
    EXPECT_EQ(halide.Last()->name, "dichloride");

    // Whole names: the acyl group on the nitrogen of the parent after it.
    for (const char* name : {"sulfanilylurea", "N-sulfanilylacetamide", "sulfanilyl chloride"}) {
        std::string message;
        EXPECT_TRUE(Convert(name, message)) << name << ": " << message;
    }
}

// An "a" prefix in a chain puts a neutral heteroatom at its locant.
TEST(NaturalParents, ReplacementInAChainIsUncharged) {
    std::string message;
    auto ether = Convert("3-oxapentane", message);
    ASSERT_TRUE(ether) << message;
    int oxygens = 0;
    for (int16_t i = 0; i < ether->GetNA(); ++i) {
        if (ether->GetAtom(i)->GetType() != 8) continue;
        ++oxygens;
        EXPECT_EQ(ether->GetAtom(i)->GetCharge(), 0);
        EXPECT_EQ(ether->GetCTab()->NumNeighbours(i), 2);
    }
    EXPECT_EQ(oxygens, 1);
    EXPECT_EQ(NetCharge(*ether), 0);
}

// Alpha and beta on steroid skeletons: ring centres are read in the
// skeleton's standard view (also where a double bond changes the layout),
// and a side-chain centre (C20) in the Fischer projection of its chain,
// alpha on the left with the rings at the top. Systematic names give the
// lexicon's whole steroids and the R/S names of the side-chain centre.
TEST(NaturalParents, SteroidAlphaBetaNamesMatchTheirEquivalents) {
    const struct {
        const char* name;
        const char* same;
    } cases[] = {
        {"17beta-hydroxyandrost-4-en-3-one", "testosterone"},
        {"17beta-hydroxyestr-4-en-3-one", "nandrolone"},
        {"3beta-hydroxyandrost-5-en-17-one", "dehydroepiandrosterone"},
        {"cholest-5-en-3beta-ol", "cholesterol"},
        {"pregn-4-ene-3,20-dione", "progesterone"},
        {"11beta,17alpha,21-trihydroxypregn-4-ene-3,20-dione", "cortisol"},
        {"20alpha-hydroxypregn-4-en-3-one", "(20S)-20-hydroxypregn-4-en-3-one"},
        {"20beta-hydroxypregn-4-en-3-one", "(20R)-20-hydroxypregn-4-en-3-one"},
        {"5alpha-pregnan-20alpha-ol", "(20S)-5alpha-pregnan-20-ol"},
    };
    for (const auto& c : cases)
        ExpectSameStructure(c.name, c.same);
}

// The two descriptors of one centre never give one structure.
TEST(NaturalParents, AlphaAndBetaGiveTwoStructures) {
    const char* pairs[][2] = {
        {"5alpha-androstan-3alpha-ol", "5alpha-androstan-3beta-ol"},
        {"17alpha-hydroxy-5alpha-androstane", "17beta-hydroxy-5alpha-androstane"},
        {"pregn-5-en-3alpha-ol", "pregn-5-en-3beta-ol"},
        {"20alpha-hydroxypregn-4-en-3-one", "20beta-hydroxypregn-4-en-3-one"},
        {"L-beta-phenylalanine", "D-beta-phenylalanine"},
    };
    for (const auto& p : pairs) {
        std::string message;
        auto a = Convert(p[0], message);
        ASSERT_TRUE(a) << p[0] << ": " << message;
        auto b = Convert(p[1], message);
        ASSERT_TRUE(b) << p[1] << ": " << message;
        EXPECT_FALSE(SameStructure(GraphOfMolecule(*a), GraphOfMolecule(*b))) << p[0] << " / " << p[1];
    }
}

// The anions of the amino acids keep the acid's configuration and take an ester's group or a
// salt's charge on their acid oxygens, the alpha carboxylate's first.
TEST(NaturalParents, AminoAcidAnionsTakeEsterGroupsAndCharges) {
    ExpectSameStructure("methyl L-alaninate", "methyl (2S)-2-aminopropanoate");
    ExpectSameStructure("ethyl glycinate", "ethyl 2-aminoacetate");
    ExpectSameStructure("methyl L-phenylalaninate", "L-phenylalanine methyl ester");
    ExpectSameStructure("sodium L-glutamate", "disodium (2S)-2-aminopentanedioate");
    ExpectSameStructure("disodium D-aspartate", "disodium (2R)-2-aminobutanedioate");
    ExpectSameStructure("L-theanine", "(2S)-2-amino-5-(ethylamino)-5-oxopentanoic acid");
    ExpectSameStructure("L-pyroglutamic acid", "(2S)-5-oxopyrrolidine-2-carboxylic acid");
    // phospho, the biochemical name of the phosphono group
    ExpectSameStructure("O-phospho-L-serine", "(2S)-2-amino-3-(phosphonooxy)propanoic acid");
}

// Retained and trade names met in catalogues give the structures of their systematic names.
TEST(NaturalParents, RetainedCatalogueNames) {
    ExpectSameStructure("triacetin", "propane-1,2,3-triyl triacetate");
    ExpectSameStructure("cyanuric chloride", "2,4,6-trichloro-1,3,5-triazine");
    ExpectSameStructure("dihydrocoumarin", "3,4-dihydro-2H-chromen-2-one");
    ExpectSameStructure("alpha-terpineol", "2-(4-methylcyclohex-3-en-1-yl)propan-2-ol");
    ExpectSameStructure("alpha-ketoglutaric acid", "2-oxopentanedioic acid");
    ExpectSameStructure("2'-acetonaphthone", "1-(naphthalen-2-yl)ethanone");
    ExpectSameStructure("prismane", "tetracyclo[2.2.0.0~2,6~.0~3,5~]hexane");
    // Rings of 15 to 19 members are cyclo and the chain, not a ring stem before decane.
    ExpectSameStructure("1,4,7,10,13,16-hexaoxacyclooctadecane", "18-crown-6");
    ExpectSameStructure("3-methylcyclopentadecan-1-one", "muscone");
    ExpectSameStructure("cyclohexadecane", "cyclo-hexadecane");
}
