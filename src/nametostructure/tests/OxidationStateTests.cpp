// Complex anions named by ligand prefixes, a metal stem and -ate: the
// ligands bond to the central atom, whose charge follows from the oxidation
// state (written, or the element's highest) less the ligands' valences.
#include <gtest/gtest.h>

#include "core/kvAtom.h"
#include "core/kvCTab.h"
#include "nametostructure/tests/ShippedLexicon.h"

namespace {

struct Centre {
    int charge = 0, bonds = -1, cations = 0;
};

Centre CentreOf(kvMolecule& m, int element, int cation) {
    Centre c;
    const kvCTab* table = m.GetCTab();
    for (int16_t i = 0; i < m.GetNA(); ++i) {
        const kvAtom* a = m.GetAtom(i);
        if (a->GetType() == element) {
            c.charge = a->GetCharge();
            c.bonds = table->NumNeighbours(i);
        }
        c.cations += a->GetType() == cation && a->GetCharge() == 1;
    }
    return c;
}

} // namespace

TEST(OxidationStates, AteWordsGiveTheCentralAtomItsCharge) {
    const struct {
        const char* name;
        int element, charge, bonds, cation, cations;
    } cases[] = {
        {"potassium hexacyanoferrate(III)", 26, -3, 6, 19, 3},
        {"potassium hexacyanoferrate(II)", 26, -4, 6, 19, 4},
        // An explicit charge number in place of the oxidation state.
        {"potassium hexacyanoferrate(4-)", 26, -4, 6, 19, 4},
        // Without a numeral: the element's highest state (gold 3, platinum 4).
        {"sodium tetrachloroaurate", 79, -1, 4, 11, 1},
        {"sodium hexachloroplatinate", 78, -2, 6, 11, 2},
        {"potassium tetrachloroplatinate(II)", 78, -2, 4, 19, 2},
        // A state that the ligands balance (III, three chlorines) is
        // lowered by 2 until the word names an anion.
        {"potassium trichloroferrate(III)", 26, -2, 3, 19, 2},
        // Stems that also replace carbon in parent hydrides (stannane).
        {"potassium hexachlorostannate(IV)", 50, -2, 6, 19, 2},
        {"potassium hexafluorogermanate", 32, -2, 6, 19, 2},
        {"potassium hexachloroplumbate(IV)", 82, -2, 6, 19, 2},
    };
    for (const auto& c : cases) {
        std::string message;
        auto molecule = ShippedLexicon().ConvertName(c.name, message, true, true, true);
        ASSERT_TRUE(molecule) << c.name << ": " << message;
        const Centre centre = CentreOf(*molecule, c.element, c.cation);
        EXPECT_EQ(centre.charge, c.charge) << c.name;
        EXPECT_EQ(centre.bonds, c.bonds) << c.name;
        EXPECT_EQ(centre.cations, c.cations) << c.name;
    }
    // The ending joins an element stem only: chloroformate stays a formate.
    std::string message;
    auto ester = ShippedLexicon().ConvertName("ethyl chloroformate", message, true, true, true);
    ASSERT_TRUE(ester) << message;
    EXPECT_EQ(ester->GetNA(), 6);
}
