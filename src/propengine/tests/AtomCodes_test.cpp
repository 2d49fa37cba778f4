#include "propengine/AtomCodes.h"
#include "propengine/AtomTypes.h"
#include "propengine/tests/MolfileText.h"
#include "propengine/tests/PerceptionFixtures.h"

#include <gtest/gtest.h>

using namespace propengine;
using namespace propengine_test;

namespace {

// Reads a molfile text, completes it with hydrogens and prepares the working
// bond codes as the estimation methods do before they build codes.
void Prepare(CDrawAction& m, const std::string& text)
{
    ASSERT_TRUE(ReadOne(m, text)) << text;
    ASSERT_GE(m.AddHydrogens_2D(1), 0);
    PrepareWorkingBondCodes(m, 1);
    m.MarkNitroBonds(1);
    ASSERT_EQ(Perceive(m), 0);
}

// CH3-NO2 with both N=O bonds drawn double.
std::string Nitromethane()
{
    return MolfileText({{"C"}, {"N"}, {"O"}, {"O"}}, {{1, 2, 1}, {2, 3, 2}, {2, 4, 2}});
}

// Kekule benzene (atoms 1-6) with a nitro group on atom 1 (N 7, O 8 and 9).
std::string Nitrobenzene()
{
    return MolfileText({{"C"}, {"C"}, {"C"}, {"C"}, {"C"}, {"C"}, {"N"}, {"O"}, {"O"}},
                       {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}, {1, 7, 1}, {7, 8, 2},
                        {7, 9, 2}});
}

// Pyrrole (C 1-4, N 5) with a formyl group on the nitrogen (C 6, O 7).
std::string FormylPyrrole()
{
    return MolfileText({{"C"}, {"C"}, {"C"}, {"C"}, {"N"}, {"C"}, {"O"}},
                       {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 1, 1}, {5, 6, 1}, {6, 7, 2}});
}

// The first hydrogen bonded to atom a.
int32_t HydrogenOn(const CDrawAction& m, int32_t a)
{
    const AtomRecord& atom = m.Atom(a);
    for (int k = 1; k <= atom.NeighbourCount; ++k)
        if (AtomElement(m, atom.Neighbours[k]) == 1) return atom.Neighbours[k];
    return 0;
}

} // namespace

TEST(AtomCodes, AtomClassCodes)
{
    struct Case {
        std::string text;
        int atom;        // heavy atom of the molfile
        bool hydrogenOf; // code the first hydrogen on that atom instead
        const char* code;
    } cases[] = {
        {Estimation("methane"), 1, false, "C 1H1H1H1H"},
        {Estimation("methane"), 1, true, "H 40"},
        {Estimation("ethane"), 1, true, "H 40"},
        {Estimation("ethanol"), 1, true, "H 401"},
        {Estimation("ethanol"), 2, true, "H 41"},
        {Estimation("ethanol"), 3, true, "H X"},
        {Estimation("acetone"), 1, true, "H &"},
        {Estimation("acetone"), 2, false, "C 1&1&2X"},
        {Estimation("acetone"), 4, false, "O 2R"},
        {Estimation("fluoromethane"), 2, false, "F 41"},
        {Estimation("phenol"), 1, false, "O 1%1H"},
        {Estimation("toluene"), 2, false, "C 1&4R4R"},
        {Estimation("benzene"), 1, true, "H 30"},
        {Estimation("styrene"), 2, false, "C 1%1H2R"},
        // The acid oxygen's carbon is "+" because its hydrogen is its second neighbour.
        {Estimation("acetic_acid"), 4, false, "O 1+1H"},
        {FixtureText("perception/ethyl_acetate.mol"), 3, false, "O 1&1@"},
        {Nitromethane(), 2, false, "N 1&6X6X"},
        {Nitromethane(), 3, false, "O 6X"},
        {Nitrobenzene(), 7, false, "N 1%6X6X"},
        // A carbon never sees a nitrogen neighbour as "%", aromatic or not.
        {FormylPyrrole(), 6, false, "C 1H1X2X"},
        {MolfileText({{"B"}}, {}), 1, false, "XXXX"},
    };
    for (const Case& c : cases) {
        CDrawAction m;
        Prepare(m, c.text);
        const int32_t a = c.hydrogenOf ? HydrogenOn(m, c.atom) : c.atom;
        ASSERT_GT(a, 0) << c.code;
        EXPECT_EQ(AtomClassCode(m, a), c.code) << c.code;
    }
}

TEST(AtomCodes, FragmentCodes)
{
    struct Case {
        std::string text;
        int atom;
        const char* code;
    } cases[] = {
        {Estimation("benzene"), 1, "C 55"},      {Estimation("toluene"), 2, "C 551"},
        {Estimation("methane"), 1, "C "},        {Estimation("ethanol"), 3, "O 1(C1)"},
        {Estimation("acetone"), 4, "O 2(C11)"},  {Estimation("diethyl_ether"), 3, "O 1(C1)1(C1)"},
        {Estimation("acetic_acid"), 2, "C 211"}, {Nitromethane(), 2, "N 6(Z)6(Z)1(C)"},
        {Nitrobenzene(), 7, "N 6(Z)6(Z)1(C55)"}, {FormylPyrrole(), 5, "N 5(C5)5(C5)1(C2)"},
    };
    for (const Case& c : cases) {
        CDrawAction m;
        Prepare(m, c.text);
        EXPECT_EQ(FragmentCode(m, c.atom), c.code) << c.code;
    }
}

TEST(AtomCodes, WorkingBondCodes)
{
    CDrawAction m;
    Prepare(m, Nitromethane());
    // Both N=O bonds read 6 from either end; the C-N bond stays single.
    EXPECT_EQ(BondCode(m, 2, 3), 6);
    EXPECT_EQ(BondCode(m, 2, 4), 6);
    EXPECT_EQ(BondCode(m, 3, 2), 6);
    EXPECT_EQ(BondCode(m, 1, 2), 1);
    EXPECT_EQ(CarbonOxidationNumber(m, 1), 1);

    // A second preparation of the same molecule gives the same codes, also for
    // aromatic bonds read as single.
    CDrawAction ring;
    Prepare(ring, FixtureText("molweight/benzene_aromatic.mol"));
    const std::string first = AtomClassCode(ring, 1) + FragmentCode(ring, 1);
    PrepareWorkingBondCodes(ring, 1);
    ASSERT_EQ(Perceive(ring), 0);
    EXPECT_EQ(AtomClassCode(ring, 1) + FragmentCode(ring, 1), first);
    EXPECT_EQ(first, "C 1H4R4RC 55");
}
