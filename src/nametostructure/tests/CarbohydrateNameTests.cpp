// Carbohydrate names (carbohydrate_names.txt: stems in both series, ketoses, higher sugars, deoxy
// and amino sugars, ring forms and anomers, glycosides, acids, alditols, glycosyl groups and
// oligosaccharides with their links), each compared, as a labelled graph with CIP labels, with the
// structure the reference converter gave (carbohydrate_names_opsin.txt, written by
// tools/refs/carbohydrate_names_opsin.py). Every name must agree, except those of the family
// "unread" (forms the converter does not read yet), which are counted only.
//
// With SKELVANE_SUGAR_LIST set to a path, every name that does not agree is written there with
// what came back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/kvAtom.h"
#include "core/kvCTab.h"
#include "nametostructure/tests/LabelledGraph.h"
#include "nametostructure/tests/MoleculeDescription.h"
#include "nametostructure/tests/ShippedLexicon.h"
#include "nametostructure/tests/TabRows.h"

TEST(CarbohydrateNames, EachGivesTheReferenceStructure) {
    std::set<std::string> unread;
    for (const auto& row : TestDataRows("carbohydrate_names.txt"))
        if (row.size() >= 2 && row[0] == "unread") unread.insert(row[1]);
    const auto answers = TestDataRows("carbohydrate_names_opsin.txt");
    ASSERT_GE(answers.size(), 100u);
    std::ofstream listing;
    if (const char* path = std::getenv("SKELVANE_SUGAR_LIST")) listing.open(path);
    int agreeing = 0;
    for (const auto& answer : answers) {
        ASSERT_EQ(answer.size(), 7u) << answer[0];
        std::string message;
        auto molecule = ShippedLexicon().ConvertName(answer[0], message, true, true, true);
        const bool agrees =
            molecule && SameStructure(GraphOfMolecule(*molecule), GraphFromAnswer(answer[4], answer[5], answer[6]));
        agreeing += agrees;
        if (!agrees && listing)
            listing << answer[0] << '\t' << answer[3] << '\t'
                    << (molecule ? DescribeMolecule(*molecule, true) : "no structure: " + message) << '\n';
        if (unread.count(answer[0])) {
            if (agrees) std::printf("%s agrees now: it is no longer of the family unread\n", answer[0].c_str());
            continue;
        }
        EXPECT_TRUE(agrees) << answer[0] << ": "
                            << (molecule ? "another structure than " + answer[3] : "no structure: " + message);
    }
    std::printf("%d of %zu carbohydrate names agree\n", agreeing, answers.size());
}

// Residues written by their symbols, and links written with an arrow, a hyphen or without the
// hyphen before the bracket, give the structure of the spelled-out name.
TEST(CarbohydrateNames, AbbreviatedResiduesGiveTheSpelledOutStructure) {
    const std::pair<const char*, const char*> cases[] = {
        {"beta-D-Galp-(1->4)-beta-D-Glcp", "4-O-beta-D-galactopyranosyl-beta-D-glucopyranose"},
        {"alpha-D-Glcp-(1->6)-D-Glcp", "6-O-alpha-D-glucopyranosyl-D-glucopyranose"},
        {"alpha-L-Fucp-(1->2)-D-Galp", "2-O-alpha-L-fucopyranosyl-D-galactopyranose"},
        {"alpha-D-Manp-(1-3)-D-Manp", "3-O-alpha-D-mannopyranosyl-D-mannopyranose"},
        {"beta-D-Xylp(1->4)-D-Xylp", "4-O-beta-D-xylopyranosyl-D-xylopyranose"},
        {"alpha-D-Glcp-(1\xE2\x86\x92" "2)-beta-D-Fruf", "2-O-alpha-D-glucopyranosyl-beta-D-fructofuranose"},
        {"beta-D-GlcpNAc-(1->4)-D-GlcpNAc",
         "4-O-(2-acetamido-2-deoxy-beta-D-glucopyranosyl)-2-acetamido-2-deoxy-D-glucopyranose"},
        {"alpha-D-Glcp-(1->4)-alpha-D-Glcp-(1->4)-D-Glcp",
         "4-O-[4-O-(alpha-D-glucopyranosyl)-alpha-D-glucopyranosyl]-D-glucopyranose"},
        {"methyl beta-D-Galp-(1->4)-beta-D-glucopyranoside",
         "methyl 4-O-beta-D-galactopyranosyl-beta-D-glucopyranoside"},
    };
    for (const auto& [name, spelled] : cases) {
        std::string message, spelledMessage;
        auto ours = ShippedLexicon().ConvertName(name, message, true, true, true);
        auto reference = ShippedLexicon().ConvertName(spelled, spelledMessage, true, true, true);
        ASSERT_TRUE(reference) << spelled << ": " << spelledMessage;
        ASSERT_TRUE(ours) << name << ": " << message;
        EXPECT_TRUE(SameStructure(GraphOfMolecule(*ours), GraphOfMolecule(*reference))) << name;
    }
}

// The trivial names of the sialic acids stand for the ring form of the nonulosonic acid; the
// reference converter knows none of these words.
TEST(CarbohydrateNames, SialicAcidWordsGiveTheNeuraminicAcids) {
    const std::pair<const char*, const char*> pairs[] = {
        {"sialic acid", "N-acetylneuraminic acid"},
        {"Neu5Ac", "5-acetamido-3,5-dideoxy-D-glycero-D-galacto-non-2-ulopyranosonic acid"},
        {"Neu5Gc", "N-glycolylneuraminic acid"},
    };
    for (const auto& [name, other] : pairs) {
        std::string message, otherMessage;
        auto ours = ShippedLexicon().ConvertName(name, message, true, true, true);
        auto reference = ShippedLexicon().ConvertName(other, otherMessage, true, true, true);
        ASSERT_TRUE(ours) << name << ": " << message;
        ASSERT_TRUE(reference) << other << ": " << otherMessage;
        EXPECT_TRUE(SameStructure(GraphOfMolecule(*ours), GraphOfMolecule(*reference))) << name;
        EXPECT_EQ(message, "") << name;
    }
}
