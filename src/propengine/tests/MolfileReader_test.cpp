/*
 * Checks the reading of V2000 molfile text into a model: symbols, types, charges, bonds and
 * coordinates, and the ways a text can be turned down. A read ends in one of three ways: true with
 * the molecule appended, false with LastErrorCode set for most bad texts, or EConvertError when a
 * number field does not convert. After either failure the model must hold exactly what it held
 * before. Most texts come from MolfileText; the damaged ones are edited copies of kEthanol.
 */
#include "propengine/AtomTypes.h"
#include "propengine/EngineErrors.h"
#include "propengine/LibraryState.h"
#include "propengine/Molecule.h"
#include "propengine/tests/MolfileText.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

using namespace propengine;
using namespace propengine_test;

namespace {

// The fields stand in fixed columns, and later tests find and replace pieces of this text, so
// changing a blank here can break their searches.
const char kEthanol[] = "ethanol\n"
                        "  engine test\n"
                        "\n"
                        "  3  2  0  0  0  0  0  0  0  0999 V2000\n"
                        "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                        "    1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                        "    2.5981   -0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
                        "  1  2  1  0  0  0  0\n"
                        "  2  3  1  0  0  0  0\n"
                        "M  END\n";

// Every bond of the model is stored at both of its atoms with equal orders.
::testing::AssertionResult BondsAtBothEnds(const CMolUnit& m)
{
    // For each entry k of atom a, the other atom must hold an entry that points back to a with the
    // same order. Entries run from 1 to NeighbourCount.
    for (int32_t a = 1; a <= m.AllocatedAtoms; ++a) {
        const AtomRecord& atom = m.Atom(a);
        for (int k = 1; k <= atom.NeighbourCount; ++k) {
            const AtomRecord& other = m.Atom(atom.Neighbours[k]);
            int found = 0;
            for (int j = 1; j <= other.NeighbourCount; ++j)
                if (other.Neighbours[j] == a && other.BondOrders[j] == atom.BondOrders[k]) ++found;
            if (found == 0) return ::testing::AssertionFailure() << "bond " << a << "-" << atom.Neighbours[k];
        }
    }
    return ::testing::AssertionSuccess();
}

// Two models are compared through this text: atom data first, then neighbour/order/type for each
// bond in slot order. A changed order of bonds therefore shows up as a difference.
std::string Describe(const CMolUnit& m)
{
    std::ostringstream out;
    for (int32_t a = 1; a <= m.AllocatedAtoms; ++a) {
        const AtomRecord& atom = m.Atom(a);
        out << atom.Symbol.View() << ' ' << int(atom.AtomType) << ' ' << atom.Charge << ' '
            << static_cast<double>(atom.X.Value()) << ' ' << static_cast<double>(atom.Z.Value()) << ':';
        for (int k = 1; k <= atom.NeighbourCount; ++k)
            out << ' ' << atom.Neighbours[k] << '/' << int(atom.BondOrders[k]) << '/' << int(atom.BondTypes[k]);
        out << '\n';
    }
    return out.str();
}

std::string Benzene(int bondType)
{
    std::vector<BondLine> ring;
    // i % 6 + 1 closes the ring: atom 1 is bonded to 2, and atom 6 to 6 % 6 + 1 = 1.
    for (int i = 1; i <= 6; ++i) ring.push_back({i, i % 6 + 1, bondType});
    return MolfileText(Atoms({"C", "C", "C", "C", "C", "C"}), ring);
}

} // namespace

TEST(MolfileReader, ReadsEthanol)
{
    CDrawAction m;
    ASSERT_TRUE(m.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(kEthanol));
    EXPECT_EQ(m.MoleculeCount, 1);
    EXPECT_EQ(m.MoleculeEnds[1], 3);
    EXPECT_EQ(m.AllocatedAtoms, 3);
    EXPECT_EQ(m.Pocet_vazieb_v_molekule(1), 2);
    EXPECT_TRUE(BondsAtBothEnds(m));
    EXPECT_EQ(m.Atom(2).NeighbourCount, 2);
    // Both ends of a bond are filled, although the bond line names the oxygen only as the second
    // atom.
    EXPECT_EQ(m.Atom(3).Neighbours[1], 2);
    EXPECT_EQ(m.Atom(1).AtomType, kTypeC3);
    EXPECT_EQ(m.Atom(3).AtomType, kTypeO3);
    EXPECT_EQ(m.Atom(3).AtomicNumber, 8);
    EXPECT_EQ(m.Atom(3).Colour, 4);
    EXPECT_NEAR(static_cast<double>(m.Atom(2).X.Value()), 1.299, 1e-9);
    // The coordinates are also kept in the Saved fields, which equal the working ones right after
    // a read.
    EXPECT_EQ(m.Atom(2).SavedY, m.Atom(2).Y);
}

TEST(MolfileReader, AromaticBenzene)
{
    CDrawAction m;
    // Bond type 4 is split in two: BondOrders gets 1 while BondTypes keeps 4. It also turns the
    // symbol C into CAR, with carbon's atomic number unchanged.
    ASSERT_TRUE(m.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(Benzene(4).c_str()));
    for (int a = 1; a <= 6; ++a) {
        const AtomRecord& atom = m.Atom(a);
        EXPECT_EQ(atom.Symbol.View(), "CAR") << a;
        EXPECT_EQ(atom.AtomType, kTypeCAR) << a;
        EXPECT_EQ(atom.AtomicNumber, 6) << a;
        ASSERT_EQ(atom.NeighbourCount, 2) << a;
        for (int k = 1; k <= 2; ++k) {
            EXPECT_EQ(atom.BondOrders[k], 1) << a;
            EXPECT_EQ(atom.BondTypes[k], 4) << a;
        }
    }
}

TEST(MolfileReader, SymbolsAndUnidentifiedElements)
{
    CDrawAction m;
    LastErrorCode = 0;
    ASSERT_TRUE(m.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(
        MolfileText(Atoms({"Cl", "C"}), {{1, 2, 1}}).c_str()));
    // Symbols are stored in capitals, so Cl finds the type CL with code 24 and element 17.
    EXPECT_EQ(m.Atom(1).Symbol.View(), "CL");
    EXPECT_EQ(m.Atom(1).AtomType, 24);
    EXPECT_EQ(m.Atom(1).AtomicNumber, 17);
    EXPECT_EQ(LastErrorCode, 0);

    m.DelAllAtoms();
    ASSERT_TRUE(m.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(
        MolfileText(Atoms({"C", "D", "Xx"}), {{1, 2, 1}, {1, 3, 1}}).c_str()));
    // An unidentified symbol does not fail the read. The atom stays untyped, the error code is 19
    // and the detail names D, the first of the two unknown symbols.
    EXPECT_EQ(m.Atom(2).AtomType, kTypeUntyped);
    EXPECT_EQ(m.Atom(2).AtomicNumber, 0);
    EXPECT_EQ(LastErrorCode, 19);
    EXPECT_EQ(LastErrorDetail.View(), "D");

    // A symbol that matches several types takes the highest code.
    m.DelAllAtoms();
    ASSERT_TRUE(m.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(MolfileText(Atoms({"DU", "Na"}), {}).c_str()));
    EXPECT_EQ(m.Atom(1).AtomType, 182);
    EXPECT_EQ(m.Atom(2).AtomType, 111);
    EXPECT_EQ(m.Atom(2).AtomicNumber, 11);
}

TEST(MolfileReader, ChargeCodes)
{
    // Codes 1 to 7 stand for 4 - code: 1 gives 3 and 7 gives -3, with code 4 giving 0. Codes 0 and
    // 8 give no charge.
    const int charges[] = {0, 3, 2, 1, 0, -1, -2, -3, 0};
    for (int code = 0; code <= 8; ++code) {
        CDrawAction m;
        ASSERT_TRUE(m.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(MolfileText({{"H", code}}, {}).c_str()));
        EXPECT_EQ(m.Atom(1).Charge, charges[code]) << "code " << code;
    }
}

TEST(MolfileReader, ChargeLinesOfThePropertyBlock)
{
    // Acetate with its charge on an "M  CHG" line only.
    CDrawAction m;
    ASSERT_TRUE(m.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(
        MolfileText(Atoms({"C", "C", "O", "O"}), {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}},
                    "M  CHG  1   4  -1\nM  END\nM  CHG  1   1   1\n")
            .c_str()));
    EXPECT_EQ(m.Atom(4).Charge, -1);
    // The type must take the charge from the property block into account: an uncharged
    // single-bonded oxygen would not be kTypeO3Minus.
    EXPECT_EQ(m.Atom(4).AtomType, kTypeO3Minus);
    EXPECT_EQ(m.Atom(1).Charge, 0); // lines after "M  END" are not read
}

TEST(MolfileReader, WedgeAndHashMoveZ)
{
    // Z starts at 0.5 so that setting it can be told from shifting it: stereo 1 ends at -1.0, not
    // at 0.5 - 1 = -0.5. Codes 0 and 4 leave Z alone.
    const struct {
        int stereo;
        double z;
    } cases[] = {{1, -1.0}, {6, 1.0}, {0, 0.5}, {4, 0.5}};
    for (const auto& c : cases) {
        CDrawAction m;
        std::vector<AtomLine> atoms = {{"C"}, {"O"}};
        atoms[1].z = 0.5;
        ASSERT_TRUE(
            m.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(MolfileText(atoms, {{1, 2, 1, c.stereo}}).c_str()));
        EXPECT_EQ(static_cast<double>(m.Atom(2).Z.Value()), c.z) << c.stereo;
        // The saved coordinate is the moved one, not the one in the file.
        EXPECT_EQ(m.Atom(2).SavedZ, m.Atom(2).Z) << c.stereo;
    }
}

TEST(MolfileReader, CrLfReadsAsLf)
{
    const std::vector<AtomLine> atoms = {{"C", 0, 1.5, -2.0}, {"N", 3}, {"O"}};
    const std::vector<BondLine> bonds = {{1, 2, 2}, {2, 3, 1, 1}};
    CDrawAction lf, crlf;
    ASSERT_TRUE(lf.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(MolfileText(atoms, bonds).c_str()));
    ASSERT_TRUE(crlf.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(
        MolfileText(atoms, bonds, "M  END\r\n", "\r\n").c_str()));
    // The atoms include a charge, a decimal pair and a wedge, so a stray carriage return that
    // shifted a field would change the description.
    EXPECT_EQ(Describe(lf), Describe(crlf));
}

TEST(MolfileReader, NoAtomsGivesFalse)
{
    CDrawAction m;
    // A count of zero atoms gives false without an exception, and no empty molecule is entered.
    EXPECT_FALSE(m.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(MolfileText({}, {}).c_str()));
    EXPECT_EQ(m.MoleculeCount, 0);
    EXPECT_EQ(m.AllocatedAtoms, 0);
}

TEST(MolfileReader, ConversionFailures)
{
    // Each of the five texts has one number field that is blank, cut off or not an integer. In the
    // V3000 counts line the fourth field is blank.
    const std::string v3000 = "\n  test\n\n  0  0  0     0  0            999 V3000\nM  V30 BEGIN CTAB\n";
    std::string blankSeventh = kEthanol;
    blankSeventh.replace(blankSeventh.find("  3  2  0  0  0  0  0"), 21, "  3  2  0  0  0  0   ");
    std::string pointInCharge = kEthanol;
    // The second number after the symbol is the charge field; .5 fills its three columns but is
    // not an integer.
    pointInCharge.replace(pointInCharge.find(" C   0  0  0"), 12, " C   0 .5  0");
    std::string blankBondType = kEthanol;
    blankBondType.replace(blankBondType.find("  2  3  1  0"), 12, "  2  3     0");
    std::string shortAtomLine = kEthanol;
    // Removing these 18 characters takes the last six fields off the oxygen's line. The bond line
    // in the search text picks that line out, as the other atom lines end alike.
    shortAtomLine.replace(shortAtomLine.find("  0  0  0  0  0  0\n  1  2"), 18, "");
    for (const std::string& text : {v3000, blankSeventh, pointInCharge, blankBondType, shortAtomLine}) {
        CDrawAction m;
        // A field that does not convert raises an exception instead of returning false, and
        // callers need to handle both. No atoms may be left behind.
        EXPECT_THROW(m.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(text.c_str()), EConvertError) << text;
        EXPECT_EQ(m.AllocatedAtoms, 0);
        EXPECT_EQ(m.MoleculeCount, 0);
    }
}

TEST(MolfileReader, HostileTextsAreRefused)
{
    std::string endsInAtoms = kEthanol;
    // The counts line still announces three atoms, but the text stops before the third.
    endsInAtoms.resize(endsInAtoms.find("    2.5981"));
    std::string endsInBonds = kEthanol;
    endsInBonds.resize(endsInBonds.find("  2  3  1"));
    // Atom 1 takes part in nine bonds and eight is the most an atom can hold. The ninth names it
    // as the second atom, so the limit has to hold at both ends of a bond line.
    std::string nineBonds = MolfileText(Atoms({"C", "H", "H", "H", "H", "H", "H", "H", "H", "H"}),
                                        {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}, {1, 6, 1}, {1, 7, 1},
                                         {1, 8, 1}, {1, 9, 1}, {10, 1, 1}});
    std::string manyBonds = MolfileText(Atoms({"C", "C", "C"}), {{1, 2, 1}, {2, 3, 1}}, "");
    // The columns now read 3 atoms and 256 bonds, with only two bond lines present. A count kept
    // in one byte would become 0 and the text would read; taken whole, it runs out of text.
    manyBonds.replace(manyBonds.find("  3  2  0"), 9, "  3256  0");
    // Error 21 goes with texts whose bonds or charges do not fit the atoms, and 112 with texts
    // that end too early.
    const struct {
        const char* name;
        std::string text;
        int16_t error;
    } cases[] = {
        {"bond to atom 0", MolfileText(Atoms({"C", "O"}), {{0, 2, 1}}), 21},
        {"bond to atom n+1", MolfileText(Atoms({"C", "O"}), {{1, 3, 1}}), 21},
        {"bond to itself", MolfileText(Atoms({"C", "O"}), {{2, 2, 1}}), 21},
        {"ninth bond", nineBonds, 21},
        {"pair bonded twice", MolfileText(Atoms({"C", "C", "O"}), {{1, 2, 1}, {2, 3, 1}, {2, 1, 2}}), 21},
        {"pair bonded twice in the same order", MolfileText(Atoms({"C", "O"}), {{1, 2, 1}, {1, 2, 1}}), 21},
        {"charge of atom n+1", MolfileText(Atoms({"C"}), {}, "M  CHG  1   2   1\n"), 21},
        {"text ends in the atom block", endsInAtoms, 112},
        {"text ends in the bond block", endsInBonds, 112},
        {"256 bonds announced", manyBonds, 112},
        {"header only", "a\nb\nc\n", 112},
        {"empty text", "", 112},
    };
    for (const auto& c : cases) {
        CDrawAction m;
        // The code is a global that outlives a read, so it is cleared to show that this case set
        // it.
        LastErrorCode = 0;
        EXPECT_FALSE(m.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(c.text.c_str())) << c.name;
        EXPECT_EQ(LastErrorCode, c.error) << c.name;
        EXPECT_EQ(m.AllocatedAtoms, 0) << c.name;
        EXPECT_EQ(m.MoleculeCount, 0) << c.name;
    }
    CDrawAction m;
    EXPECT_FALSE(m.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(static_cast<const char*>(nullptr)));
}

TEST(MolfileReader, ModelLimitOf2000Atoms)
{
    // 999 is the largest count three columns can hold, so the limit is reached by appending: two
    // reads give 1998 atoms and the third would give 2997. It is refused with code 2 and both
    // earlier molecules stay.
    std::vector<AtomLine> atoms(999, AtomLine{"C"});
    const std::string text = MolfileText(atoms, {});
    CDrawAction m;
    ASSERT_TRUE(m.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(text.c_str()));
    ASSERT_TRUE(m.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(text.c_str()));
    EXPECT_EQ(m.AllocatedAtoms, 1998);
    LastErrorCode = 0;
    EXPECT_FALSE(m.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(text.c_str()));
    EXPECT_EQ(LastErrorCode, 2);
    EXPECT_EQ(m.AllocatedAtoms, 1998);
    EXPECT_EQ(m.MoleculeCount, 2);
    EXPECT_EQ(m.MoleculeEnds[2], 1998);
}

TEST(MolfileReader, BondCountsOf256AndMoreAreReadWhole)
{
    // A ladder of 70 atoms, each bonded to the next four: 270 bonds, 8 neighbours at most.
    std::vector<BondLine> bonds;
    // Atoms 1 to 66 have four bonds forward, 264 in all, and atoms 67 to 69 add 3 + 2 + 1, which
    // makes 270. A middle atom has four bonds back and four forward, the limit of eight. A
    // one-byte count would give 14.
    for (int i = 1; i <= 70; ++i)
        for (int d = 1; d <= 4 && i + d <= 70; ++d) bonds.push_back({i, i + d, 1});
    CDrawAction m;
    ASSERT_TRUE(m.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(
        MolfileText(std::vector<AtomLine>(70, AtomLine{"C"}), bonds).c_str()));
    EXPECT_EQ(m.Pocet_vazieb_v_molekule(1), 270);
    EXPECT_TRUE(BondsAtBothEnds(m));
}

TEST(MolfileReader, AppendsToWhatTheModelHolds)
{
    CDrawAction m;
    ASSERT_TRUE(m.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(kEthanol));
    ASSERT_TRUE(m.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(kEthanol));
    EXPECT_EQ(m.MoleculeCount, 2);
    EXPECT_EQ(m.MoleculeEnds[2], 6);
    // The atom numbers of the second text are shifted by the three atoms already held: its atom 2
    // becomes 5, with neighbours 4 and 6 instead of 1 and 3.
    EXPECT_EQ(m.Atom(5).Neighbours[1], 4);
    EXPECT_EQ(m.Atom(5).Neighbours[2], 6);
}
