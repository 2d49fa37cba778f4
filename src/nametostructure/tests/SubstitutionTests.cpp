// Substituent prefixes on parents of the shipped lexicon and the completion
// of the last node: locants that name no atom, default positions, radicals
// of lone free valences and diatomic elements.
#include <gtest/gtest.h>

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "nametostructure/NameConverter.h"

namespace {

nomConverter& Lexicon() {
    static nomConverter converter;
    if (!converter.IsLoaded()) {
        EXPECT_TRUE(converter.LoadLexicon(SKELVANE_NTS_LEXICON));
    }
    return converter;
}

int CountElement(const kvMolecule& m, int element) {
    int n = 0;
    for (int16_t i = 0; i < m.GetNA(); ++i)
        n += m.GetAtom(i)->GetType() == element;
    return n;
}

} // namespace

TEST(Substitution, LocantsChooseTheAtom) {
    std::string message;
    // The chlorine of 2-chloropyridine sits on a carbon bonded to the nitrogen.
    auto molecule = Lexicon().ConvertName("2-chloropyridine", message, true, true, true);
    ASSERT_TRUE(molecule) << message;
    const kvCTab* table = molecule->GetCTab();
    int16_t chlorine = -1, nitrogen = -1;
    for (int16_t i = 0; i < molecule->GetNA(); ++i) {
        if (molecule->GetAtom(i)->GetType() == 17) chlorine = i;
        if (molecule->GetAtom(i)->GetType() == 7) nitrogen = i;
    }
    ASSERT_GE(chlorine, 0);
    ASSERT_EQ(table->NumNeighbours(chlorine), 1);
    const int16_t carbon = table->NeighbourAtom(chlorine, 0);
    EXPECT_GE(table->BondBetween(carbon, nitrogen), 0);
    // A locant the parent lacks is not used up: the name stays two words.
    EXPECT_FALSE(Lexicon().ConvertName("7-chloropyridine", message, true, true, true));
    EXPECT_EQ(message, "failure");
    // Two prefixes, and upper case.
    molecule = Lexicon().ConvertName("1-Bromo-4-Chlorobenzene", message, true, true, true);
    ASSERT_TRUE(molecule) << message;
    EXPECT_EQ(CountElement(*molecule, 35), 1);
    EXPECT_EQ(CountElement(*molecule, 17), 1);
}

TEST(Substitution, LoneFreeValencesAndElements) {
    const struct {
        const char* name;
        int atoms;
        int bondOrder; // of the first bond, 0 when none
        int radical;   // of atom 0
    } cases[] = {
        {"methyl", 1, 0, 1},   {"nitrogen", 2, 3, 0}, {"oxygen", 2, 2, 0},
        {"chlorine", 2, 1, 0}, {"hydrogen", 2, 1, 0}, {"sodium", 1, 0, 0},
    };
    for (const auto& c : cases) {
        std::string message;
        auto molecule = Lexicon().ConvertName(c.name, message, true, true, true);
        ASSERT_TRUE(molecule) << c.name << ": " << message;
        EXPECT_EQ(message, "") << c.name;
        EXPECT_EQ(molecule->GetNA(), c.atoms) << c.name;
        EXPECT_EQ(molecule->GetNB() ? molecule->GetBond(0)->GetOrder() : 0, c.bondOrder) << c.name;
        EXPECT_EQ(molecule->GetAtom(0)->GetRadical(), c.radical) << c.name;
    }
    // The lone metal keeps no hydrogens.
    std::string message;
    auto sodium = Lexicon().ConvertName("sodium", message, true, true, true);
    ASSERT_TRUE(sodium);
    EXPECT_EQ(sodium->GetCTab()->TotalHydrogens(0), 0);
}

TEST(Substitution, MultipliersCountTheirWord) {
    std::string message;
    auto molecule = Lexicon().ConvertName("2,4,6-trichlorophenol", message, true, true, true);
    ASSERT_TRUE(molecule) << message;
    EXPECT_EQ(CountElement(*molecule, 17), 3);
    // A multiplier on a word that already has a count.
    EXPECT_FALSE(Lexicon().ConvertName("dibis(chloro)benzene", message, true, true, true));
    EXPECT_EQ(message, "Parse error: Could not interpret doubled repeatcount");
    EXPECT_FALSE(Lexicon().ConvertName("dibis(chloro)benzene", message, true, false, true));
    EXPECT_EQ(message, "failure");
}
