// Names as the program's namer writes them (namer_names.txt: aldehydes on both chain ends,
// chains of two or three chalcogen atoms, hydroperoxy and borono groups, seleno and telluro
// acids, acyl and imidoyl halides of diacids and retained acids, nitrile oxides of dinitriles,
// ring ketones without a locant on a ring numbered from its nitrogen, ylideneamino groups and
// groups on sulfanyl written without brackets after a locant or before a link, compound groups
// before the alkyl group of an amine, groups on phosphinoyl, E and Z written inside an ylidene
// word, groups with locants before a group joined to a linking infix, amide words counted by
// bis and their N-groups counted by bis, esters of the parent acid beside a carboxy group,
// groups on methoxycarbonyl, hydro prefixes on lambda rings, replacement prefixes cited with the
// heteroatom of a lexicon ring,
// R and S of a group joined to sulfanyl or oxy, E and Z of a double bond beside a small ring,
// alkyl groups at locants of a ring group joined to sulfanyl),
// each compared, as a labelled graph with CIP labels, with the structure the reference converter
// gave (namer_names_opsin.txt, written by tools/refs/namer_names_opsin.py). Every name must
// agree: a name the namer writes that comes back as another structure is a fault of one side.
#include <gtest/gtest.h>

#include <string>

#include "nametostructure/tests/LabelledGraph.h"
#include "nametostructure/tests/MoleculeDescription.h"
#include "nametostructure/tests/ShippedLexicon.h"
#include "nametostructure/tests/TabRows.h"

TEST(NamerNames, EachGivesTheReferenceStructure) {
    const auto answers = TestDataRows("namer_names_opsin.txt");
    ASSERT_GE(answers.size(), 50u);
    for (const auto& answer : answers) {
        ASSERT_EQ(answer.size(), 7u) << answer[0];
        std::string message;
        auto molecule = ShippedLexicon().ConvertName(answer[0], message, true, true, true);
        if (!molecule) {
            ADD_FAILURE() << answer[0] << ": no structure: " << message;
            continue;
        }
        EXPECT_TRUE(SameStructure(GraphOfMolecule(*molecule), GraphFromAnswer(answer[4], answer[5], answer[6])))
            << answer[0] << ": " << DescribeMolecule(*molecule, true) << ", the reference " << answer[3];
    }
}
