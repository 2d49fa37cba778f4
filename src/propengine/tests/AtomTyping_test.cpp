/*
 * Checks the atom types, charges and colours that reading a molfile assigns, with no separate
 * typing call. The first test puts one centre atom among chosen neighbours and covers the rules
 * that depend on its own bonds and charge. The other two build larger structures, because amide
 * and planar nitrogens depend on what lies beyond the direct neighbours. Bond order in the molfile
 * matters there, as it decides the order of the neighbour slots.
 */
#include "propengine/AtomTypes.h"
#include "propengine/Molecule.h"
#include "propengine/tests/MolfileText.h"

#include <gtest/gtest.h>

using namespace propengine;
using namespace propengine_test;

namespace {

// One atom around the centre of a Star; bondType is the molfile bond type, where 1 to 3 are single
// to triple and 4 is aromatic.
struct Neighbour {
    const char* symbol;
    int bondType;
};

// A centre atom (atom 1) bonded to the given neighbours.
std::string Star(const char* centre, int chargeCode, std::vector<Neighbour> neighbours)
{
    // chargeCode is the charge code of the molfile atom line, not the charge itself: 3 means +1, 5
    // means -1 and 0 means none.
    std::vector<AtomLine> atoms = {{centre, chargeCode}};
    std::vector<BondLine> bonds;
    for (const Neighbour& n : neighbours) {
        atoms.push_back({n.symbol});
        // The atom has just been added, so the list size is its 1-based number: the first
        // neighbour is atom 2. Taking the size before push_back would bond the centre to itself.
        bonds.push_back({1, static_cast<int>(atoms.size()), n.bondType});
    }
    return MolfileText(atoms, bonds);
}

} // namespace

TEST(AtomTyping, TypesByBondsAndCharge)
{
    // The expected charge is an output of typing as well as of reading: a nitrogen with four
    // single bonds becomes +1 although its code is 0, and a phosphorus with two single and two
    // double bonds becomes -1. Valences need not be complete, as a nitrogen with only two single
    // bonds is still kTypeN3. Neighbour elements can decide too: a sulfur with one double bond is
    // kTypeS2 towards carbon but kTypeSO towards oxygen. Bond sets that fit no rule, such as one
    // aromatic and three single on carbon, give kTypeUntyped.
    const struct {
        const char* name;
        std::string text;
        int type;
        int charge;
    } cases[] = {
        {"C four single", Star("C", 0, {{"H", 1}, {"H", 1}, {"H", 1}, {"H", 1}}), kTypeC3, 0},
        {"C no bonds", Star("C", 0, {}), kTypeC3, 0},
        {"C double and two single", Star("C", 0, {{"O", 2}, {"H", 1}, {"H", 1}}), kTypeC2, 0},
        {"C two double", Star("C", 0, {{"O", 2}, {"O", 2}}), kTypeC22, 0},
        {"C triple and single", Star("C", 0, {{"N", 3}, {"H", 1}}), kTypeC1, 0},
        {"C two aromatic and single", Star("C", 0, {{"C", 4}, {"C", 4}, {"H", 1}}), kTypeCAR, 0},
        {"C one aromatic, three single", Star("C", 0, {{"C", 4}, {"H", 1}, {"H", 1}, {"H", 1}}), kTypeUntyped, 0},
        {"C charge -1", Star("C", 5, {{"H", 1}, {"H", 1}, {"H", 1}}), kTypeUntyped, -1},
        {"C charge +1", Star("C", 3, {{"H", 1}, {"H", 1}, {"H", 1}}), kTypeC3Plus, 1},
        {"N four single", Star("N", 0, {{"H", 1}, {"H", 1}, {"H", 1}, {"C", 1}}), kTypeN3Plus, 1},
        {"N+ four single", Star("N", 3, {{"H", 1}, {"H", 1}, {"H", 1}, {"C", 1}}), kTypeN3Plus, 1},
        {"N two single", Star("N", 0, {{"H", 1}, {"C", 1}}), kTypeN3, 0},
        {"N double", Star("N", 0, {{"C", 2}}), kTypeN2, 0},
        {"N triple", Star("N", 0, {{"C", 3}}), kTypeN1, 0},
        {"N two aromatic", Star("N", 0, {{"C", 4}, {"C", 4}}), kTypeNAR, 0},
        {"nitro N", Star("N", 0, {{"C", 1}, {"O", 2}, {"O", 2}}), kTypeNPL3, 0},
        {"N two double", Star("N", 0, {{"O", 2}, {"O", 2}}), kTypeN22Plus, 1},
        {"O two single", Star("O", 0, {{"H", 1}, {"C", 1}}), kTypeO3, 0},
        {"O double", Star("O", 0, {{"C", 2}}), kTypeO2, 0},
        {"O- single", Star("O", 5, {{"C", 1}}), kTypeO3Minus, -1},
        {"O three single", Star("O", 0, {{"C", 1}, {"C", 1}, {"C", 1}}), kTypeO3Plus, 1},
        {"P three single", Star("P", 0, {{"C", 1}, {"C", 1}, {"C", 1}}), kTypeP3, 0},
        {"phosphate P", Star("P", 0, {{"O", 1}, {"O", 1}, {"O", 1}, {"O", 2}}), kTypeP3D2, 0},
        {"P two single, two double", Star("P", 0, {{"O", 1}, {"O", 1}, {"O", 2}, {"O", 2}}), kTypeP3DMinus, -1},
        {"S two single", Star("S", 0, {{"C", 1}, {"C", 1}}), kTypeS3, 0},
        {"S double to C", Star("S", 0, {{"C", 2}}), kTypeS2, 0},
        {"S double to O", Star("S", 0, {{"O", 2}}), kTypeSO, 0},
        {"sulfoxide S", Star("S", 0, {{"C", 1}, {"C", 1}, {"O", 2}}), kTypeSO, 0},
        {"sulfone S", Star("S", 0, {{"C", 1}, {"C", 1}, {"O", 2}, {"O", 2}}), kTypeSO2, 0},
        {"S charge +1", Star("S", 3, {{"C", 1}}), kTypeUntyped, 1},
        {"boron", Star("B", 5, {{"C", 2}, {"C", 4}}), kTypeB3, -1},
        {"halogen", Star("Br", 0, {{"C", 1}}), 25, 0},
    };
    for (const auto& c : cases) {
        CDrawAction m;
        ASSERT_TRUE(m.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(c.text.c_str())) << c.name;
        EXPECT_EQ(m.Atom(1).AtomType, c.type) << c.name;
        EXPECT_EQ(m.Atom(1).Charge, c.charge) << c.name;
        // The colour follows the final type, and this holds for untyped atoms too.
        EXPECT_EQ(m.Atom(1).Colour, AtomTypeTable[c.type].TypeColour) << c.name;
    }
}

TEST(AtomTyping, AmideNitrogenKeepsItsColour)
{
    // Acetamide: C-C(=O)-N.
    CDrawAction m;
    // No hydrogens are drawn, so the nitrogen has a single bond to carbon 2 and nothing else; the
    // double bond from that carbon to oxygen 3 is what makes it an amide.
    ASSERT_TRUE(m.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(
        MolfileText(Atoms({"C", "C", "O", "N"}), {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}}).c_str()));
    EXPECT_EQ(m.Atom(2).AtomType, kTypeC2);
    EXPECT_EQ(m.Atom(3).AtomType, kTypeO2);
    EXPECT_EQ(m.Atom(4).AtomType, kTypeNAM);
    // The colour is compared with a fixed number here, not with the table entry of the type as in
    // TypesByBondsAndCharge.
    EXPECT_EQ(m.Atom(4).Colour, 9);
    int32_t found = 0;
    EXPECT_EQ(m.Carbonyl_group_is_connected(1, 4, found), 1);
    // The atom reported is the carbonyl carbon, not its oxygen.
    EXPECT_EQ(found, 2);
}

TEST(AtomTyping, PlanarNitrogenByItsLastCarbonNeighbour)
{
    // N1 bonded to the C2 carbon 2 (=C3) and to the CAR carbon 4 of the aromatic
    // triangle 4-5-6. Only the last CAR or C2 neighbour in slot order is looked at:
    // when it is 4, whose neighbours 5 and 6 are bonded, the nitrogen is planar.
    const std::vector<BondLine> ring = {{2, 3, 2}, {4, 5, 4}, {4, 6, 4}, {5, 6, 4}};
    // Both cases describe the same structure and differ only in the order of the nitrogen's two
    // bonds. With carbon 2 last, the only other neighbour looked at is carbon 3, so there is no
    // bonded pair and the type stays kTypeN3.
    const struct {
        const char* name;
        std::vector<BondLine> nitrogen;
        int type;
    } cases[] = {
        {"triangle carbon last", {{1, 2, 1}, {1, 4, 1}}, kTypeNPL3},
        {"triangle carbon first", {{1, 4, 1}, {1, 2, 1}}, kTypeN3},
    };
    for (const auto& c : cases) {
        // The nitrogen's bonds keep their listed order, which fills its neighbour slots; the
        // shared ring bonds do not touch atom 1 and cannot disturb it.
        std::vector<BondLine> bonds = c.nitrogen;
        bonds.insert(bonds.end(), ring.begin(), ring.end());
        CDrawAction m;
        ASSERT_TRUE(m.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(
            MolfileText(Atoms({"N", "C", "C", "C", "C", "C"}), bonds).c_str()));
        // The slot rule considers only CAR and C2 neighbours, so these two types must hold before
        // the nitrogen's type says anything about it.
        ASSERT_EQ(m.Atom(2).AtomType, kTypeC2) << c.name;
        ASSERT_EQ(m.Atom(4).AtomType, kTypeCAR) << c.name;
        EXPECT_EQ(m.Atom(1).AtomType, c.type) << c.name;
    }
    // Kekule pyrrole: the last carbon neighbour of N has no two bonded CAR or C2
    // neighbours, so the nitrogen stays N3.
    CDrawAction pyrrole;
    // The bond from 5 to 1 is listed last, so carbon 5 is the nitrogen's last neighbour. Besides
    // the nitrogen it is bonded only to carbon 4, one carbon where the rule needs two.
    ASSERT_TRUE(pyrrole.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(
        MolfileText(Atoms({"N", "C", "C", "C", "C"}), {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}, {4, 5, 2}, {5, 1, 1}})
            .c_str()));
    EXPECT_EQ(pyrrole.Atom(1).AtomType, kTypeN3);
}
