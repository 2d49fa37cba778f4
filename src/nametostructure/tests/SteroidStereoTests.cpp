// Alpha and beta on steroid skeletons: systematic names give the same
// structures as the lexicon's whole steroids and as the R/S names of the
// side-chain centres.
#include <gtest/gtest.h>

#include "nametostructure/tests/LabelledGraph.h"
#include "nametostructure/tests/ShippedLexicon.h"

namespace {

LabelledGraph Graph(const char* name) {
    std::string message;
    auto molecule = ShippedLexicon().ConvertName(name, message, true, true, true);
    EXPECT_TRUE(molecule) << name << ": " << message;
    EXPECT_EQ(message, "") << name;
    return molecule ? GraphOfMolecule(*molecule) : LabelledGraph{};
}

} // namespace

// Ring centres are read in the skeleton's standard view (also where a double
// bond changes the layout), and a side-chain centre (C20) in the Fischer
// projection of its chain: alpha on the left, the rings at the top.
TEST(SteroidStereo, SystematicNamesMatchTheirEquivalents) {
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
        EXPECT_TRUE(SameStructure(Graph(c.name), Graph(c.same))) << c.name << " / " << c.same;
}

// The two descriptors of one centre never give one structure.
TEST(SteroidStereo, AlphaAndBetaDiffer) {
    const char* pairs[][2] = {
        {"5alpha-androstan-3alpha-ol", "5alpha-androstan-3beta-ol"},
        {"17alpha-hydroxy-5alpha-androstane", "17beta-hydroxy-5alpha-androstane"},
        {"pregn-5-en-3alpha-ol", "pregn-5-en-3beta-ol"},
        {"20alpha-hydroxypregn-4-en-3-one", "20beta-hydroxypregn-4-en-3-one"},
        {"L-beta-phenylalanine", "D-beta-phenylalanine"},
    };
    for (const auto& p : pairs)
        EXPECT_FALSE(SameStructure(Graph(p[0]), Graph(p[1]))) << p[0] << " / " << p[1];
}
