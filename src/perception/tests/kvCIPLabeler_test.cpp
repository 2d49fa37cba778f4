// The CIP labeler: drawn centres and double bonds, unspecified ones, the
// stage-5 r/s centre, allene, cumulene, biaryl and Fischer centres,
// sulfoxides and phosphines, the budget and the queries.
#include "perception/kvCIPLabeler.h"

#include "core/host/host.h"
#include "core/kvBond.h"
#include "core/kvMolecule.h"
#include "core/kvSet.h"
#include "perception/tests/kvCIPFixtures.h"
#include "perception/tests/kvStereoFixtures.h"
#include "perception/tests/kvTestSmiles.h"

#include <gtest/gtest.h>

#include <cmath>

using kvtest::Drawing;

namespace {

constexpr int H = 1, C = 6, O = 8, F = 9, Cl = 17, Br = 35;

// Butan-2-ol: C2 at the origin, O north (wedged with the given code),
// methyl lower left, ethyl lower right.
Drawing Butanol(int oxygenWedge) {
    Drawing d;
    const int16_t c1 = d.Atom(C, -0.87, -0.5);
    const int16_t c2 = d.Atom(C, 0, 0);
    const int16_t o = d.Atom(O, 0, 1);
    const int16_t c3 = d.Atom(C, 0.87, -0.5);
    const int16_t c4 = d.Atom(C, 1.74, 0);
    d.Bond(c2, c1);
    d.Bond(c2, o, 1, oxygenWedge);
    d.Bond(c2, c3);
    d.Bond(c3, c4);
    return d;
}

// But-2-ene with the far methyl up (cis) or down (trans).
Drawing Butene(bool cis) {
    Drawing d;
    const int16_t c0 = d.Atom(C, -0.5, 0.87);
    const int16_t c1 = d.Atom(C, 0, 0);
    const int16_t c2 = d.Atom(C, 1, 0);
    const int16_t c3 = d.Atom(C, 1.5, cis ? 0.87 : -0.87);
    d.Bond(c0, c1);
    d.Bond(c1, c2, 2);
    d.Bond(c2, c3);
    return d;
}

// A regular hexagon of atoms around (cx, cy), first vertex at angle a0.
std::vector<int16_t> Hexagon(Drawing& d, double cx, double cy, double a0, int type = C) {
    std::vector<int16_t> atoms;
    for (int i = 0; i < 6; ++i) {
        const double a = a0 + i * 3.1415927 / 3;
        atoms.push_back(d.Atom(type, cx + std::cos(a), cy + std::sin(a)));
    }
    return atoms;
}

TEST(CIPLabeler, CoreTable) {
    struct Case {
        const char* name;
        Drawing drawing;
        bool reportUnspecified;
        int16_t index;
        bool bond;
        int expected;
    } cases[] = {
        {"butanol, O wedged: R", Butanol(kvGStereo_Up), false, 1, false, 2},
        {"butanol, O hashed: S", Butanol(kvGStereo_Down), false, 1, false, 3},
        {"butanol methyl carbon", Butanol(kvGStereo_Up), false, 0, false, 1},
        {"butanol methylene carbon", Butanol(kvGStereo_Up), false, 3, false, 1},
        {"butanol without wedge, unspecified reported", Butanol(0), true, 1, false, 6},
        {"butanol without wedge, not reported", Butanol(0), false, 1, false, 1},
        {"trans but-2-ene: E", Butene(false), false, 1, true, 2},
        {"cis but-2-ene: Z", Butene(true), false, 1, true, 3},
    };
    for (Case& c : cases) {
        kvCIPLabeler labeler(c.drawing.mol.get(), c.reportUnspecified, false);
        EXPECT_EQ(c.bond ? labeler.BondCode(c.index) : labeler.AtomCode(c.index), c.expected) << c.name;
    }
}

TEST(CIPLabeler, MoleculeKeepsOneLabelerUntilItsPerceptionIsDropped) {
    Drawing a = Butanol(kvGStereo_Up);
    kvCIPLabeler* first = a.mol->GetCIPLabeler();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->AtomCode(1), 2);
    EXPECT_EQ(a.mol->GetCIPLabeler(), first) << "a second request answers from the cache";
    a.mol->GetBond(1)->SetGStereo(kvGStereo_Down); // the wedge becomes a hash
    a.mol->DiscardPerception();
    EXPECT_EQ(a.mol->GetCIPLabeler()->AtomCode(1), 3) << "rebuilt after the drop";
}

TEST(CIPLabeler, UnspecifiedCentreHasAWouldBeCodeButNoText) {
    Drawing a = Butanol(0);
    kvCIPLabeler labeler(a.mol.get(), true, false);
    const int code = labeler.AtomCode(1);
    EXPECT_TRUE(code == 6 || code == 7) << code;
    EXPECT_EQ(labeler.AtomText(1), "");
}

TEST(CIPLabeler, RingDoubleBondIsForcedZ) {
    Drawing d;
    const std::vector<int16_t> ring = Hexagon(d, 0, 0, 0);
    for (int i = 0; i < 6; ++i)
        d.Bond(ring[size_t(i)], ring[size_t((i + 1) % 6)], i == 0 ? 2 : 1);
    kvCIPLabeler labeler(d.mol.get(), false, false);
    EXPECT_EQ(labeler.BondCode(0), 6);
    EXPECT_EQ(labeler.BondText(0), "(Z)");
    EXPECT_EQ(kvCIP_BondCodeLetter(labeler.BondCode(0)), 'z');
}

TEST(CIPLabeler, TwoIdenticalSubstituentsGiveNoDescriptor) {
    // 2-methylbut-2-ene: one end carries two methyls.
    Drawing d;
    const int16_t c1 = d.Atom(C, 0, 0);
    const int16_t c2 = d.Atom(C, 1, 0);
    d.Bond(c1, d.Atom(C, -0.5, 0.87));
    d.Bond(c1, d.Atom(C, -0.5, -0.87));
    d.Bond(c1, c2, 2);
    d.Bond(c2, d.Atom(C, 1.5, 0.87));
    kvCIPLabeler labeler(d.mol.get(), false, false);
    EXPECT_EQ(labeler.BondCode(2), 1);
    EXPECT_FALSE(labeler.AnyPending());
}

TEST(CIPLabeler, PseudoAsymmetricCentresAreDecidedAtStageFive) {
    struct Case {
        const char* name;
        int16_t centre;
        int expected;
    } cases[] = {
        {"pentanetriol_r", 3, 5}, // the names are those of the fixtures, the codes the reference's
        {"pentanetriol_s", 3, 4},
        {"trihydroxyglutaric_r", 5, 4},
        {"trihydroxyglutaric_s", 5, 5},
    };
    for (const Case& c : cases) {
        auto mol = kvtest::CIPReferenceMolecule(c.name);
        ASSERT_TRUE(mol) << c.name;
        kvCIPLabeler labeler(mol.get(), false, false);
        EXPECT_EQ(labeler.AtomCode(c.centre), c.expected) << c.name;
    }
}

TEST(CIPLabeler, SulfoxideAndPhosphineLabelledWithTheirLonePair) {
    // A drawn sulfoxide or phosphine is a centre whose lone pair takes the lowest place, whether or
    // not unspecified centres are reported as well.
    struct Case {
        const char* name;
        bool reportUnspecified;
        int expected;
    } cases[] = {
        {"methyl_sulfoxide", false, 3}, // the reference's (S)
        {"methyl_sulfoxide", true, 3},
        {"phosphine", false, 2}, // the reference's (R)
        {"phosphine", true, 2},
    };
    for (const Case& c : cases) {
        auto mol = kvtest::CIPReferenceMolecule(c.name);
        ASSERT_TRUE(mol) << c.name;
        kvCIPLabeler labeler(mol.get(), c.reportUnspecified, false);
        EXPECT_EQ(labeler.AtomCode(1), c.expected) << c.name << " reportUnspecified=" << c.reportUnspecified;
    }
}

// Penta-2,3-diene along x with the last methyl wedged by code.
Drawing Allene(int wedge) {
    Drawing d;
    const int16_t c0 = d.Atom(C, -1.5, 0.87);
    const int16_t c1 = d.Atom(C, -1, 0);
    const int16_t c2 = d.Atom(C, 0, 0);
    const int16_t c3 = d.Atom(C, 1, 0);
    const int16_t c4 = d.Atom(C, 1.5, 0.87);
    d.Bond(c0, c1);
    d.Bond(c1, c2, 2);
    d.Bond(c2, c3, 2);
    d.Bond(c3, c4, 1, wedge);
    return d;
}

TEST(CIPLabeler, AlleneCentreCarriesTheAxis) {
    Drawing up = Allene(kvGStereo_Up), down = Allene(kvGStereo_Down);
    kvCIPLabeler a(up.mol.get(), false, false), b(down.mol.get(), false, false);
    // Seen along the axis from C1: methyl up, H down, and the far methyl
    // toward the viewer on the right: counter-clockwise, (S).
    EXPECT_EQ(a.AtomCode(2), 3);
    EXPECT_EQ(b.AtomCode(2), 2);
    ASSERT_NE(a.SubstituentList(2), nullptr);
    EXPECT_EQ(a.SubstituentList(2)->size(), 4u);
    for (int16_t other : {0, 1, 3, 4})
        EXPECT_EQ(a.AtomCode(other), 1) << "atom " << other;
}

// Hexa-2,3,4-triene: the middle bond (2) carries E/Z.
Drawing Butatriene(bool cis) {
    Drawing d;
    const int16_t c0 = d.Atom(C, -2, 0.87);
    const int16_t c1 = d.Atom(C, -1.5, 0);
    const int16_t c2 = d.Atom(C, -0.5, 0);
    const int16_t c3 = d.Atom(C, 0.5, 0);
    const int16_t c4 = d.Atom(C, 1.5, 0);
    const int16_t c5 = d.Atom(C, 2, cis ? 0.87 : -0.87);
    d.Bond(c0, c1);
    d.Bond(c1, c2, 2);
    d.Bond(c2, c3, 2);
    d.Bond(c3, c4, 2);
    d.Bond(c4, c5);
    return d;
}

TEST(CIPLabeler, CumuleneMiddleBondIsJudgedAtItsTerminals) {
    Drawing cis = Butatriene(true), trans = Butatriene(false);
    kvCIPLabeler z(cis.mol.get(), false, false), e(trans.mol.get(), false, false);
    EXPECT_EQ(z.BondCode(2), 3);
    EXPECT_EQ(e.BondCode(2), 2);
    EXPECT_EQ(z.BondEnd1(2), 1);
    EXPECT_EQ(z.BondEnd2(2), 4);
    EXPECT_EQ(z.BondCode(1), 1);
    EXPECT_EQ(z.BondCode(3), 1);
}

// 2-chloro-2'-bromobiphenyl with the bromine wedged; bridgeAtoms > 0 joins
// the two lower ortho atoms by a chain of that many carbons.
Drawing Biaryl(int wedge, int bridgeAtoms) {
    Drawing d;
    const std::vector<int16_t> a = Hexagon(d, -1.5, 0, 0);          // a[0] is the axis atom
    const std::vector<int16_t> b = Hexagon(d, 1.5, 0, 3.1415927);   // b[0] is the axis atom
    for (int i = 0; i < 6; ++i) {
        d.Bond(a[size_t(i)], a[size_t((i + 1) % 6)], i % 2 ? 1 : 2);
        d.Bond(b[size_t(i)], b[size_t((i + 1) % 6)], i % 2 ? 1 : 2);
    }
    const int16_t axis = d.Bond(a[0], b[0]);
    d.Bond(a[1], d.Atom(Cl, -0.5, 1.73));
    d.Bond(b[5], d.Atom(Br, 0.5, 1.73), 1, wedge);
    int16_t previous = a[5];
    for (int k = 0; k < bridgeAtoms; ++k) {
        const int16_t atom = d.Atom(C, -0.6 + 1.2 * (k + 0.5) / bridgeAtoms, -1.8);
        d.Bond(previous, atom);
        previous = atom;
    }
    if (bridgeAtoms > 0) d.Bond(previous, b[1]);
    EXPECT_EQ(axis, 12);
    return d;
}

TEST(CIPLabeler, BiarylAxisIsReportedOnItsFirstAtom) {
    struct Case {
        const char* name;
        int bridge;
        bool axis;
    } cases[] = {
        {"open biaryl", 0, true},
        {"biaryl in a 7-ring", 3, true},
        {"biaryl in a 6-ring", 2, false},
        {"biaryl in an 8-ring", 4, false},
    };
    for (const Case& c : cases) {
        Drawing up = Biaryl(kvGStereo_Up, c.bridge), down = Biaryl(kvGStereo_Down, c.bridge);
        kvCIPLabeler a(up.mol.get(), false, false), b(down.mol.get(), false, false);
        const int ca = a.AtomCode(0), cb = b.AtomCode(0);
        if (c.axis) {
            // Seen from the chlorinated ring: its C-Cl ortho carbon up, the
            // far C-Br toward the viewer on the right: counter-clockwise, (S).
            EXPECT_EQ(ca, 3) << c.name;
            EXPECT_EQ(cb, 2) << c.name;
        } else {
            EXPECT_EQ(ca, 1) << c.name;
            EXPECT_EQ(cb, 1) << c.name;
        }
    }
}

// A carbon with four plain bonds along the axes: CHO north, CH2OH south,
// OH east, H west (D-glyceraldehyde as a Fischer projection). With wedged
// the horizontal bonds are drawn as wedges instead.
Drawing Glyceraldehyde(bool wedged, double skew = 0.0) {
    Drawing d;
    const int16_t c = d.Atom(C, 0, 0);
    const int16_t cho = d.Atom(C, skew, 1);
    const int16_t ch2 = d.Atom(C, 0, -1);
    const int16_t oh = d.Atom(O, 1, 0);
    const int16_t h = d.Atom(H, -1, 0);
    d.Bond(c, cho);
    d.Bond(c, ch2);
    d.Bond(c, oh, 1, wedged ? kvGStereo_Up : 0);
    d.Bond(c, h, 1, wedged ? kvGStereo_Up : 0);
    d.Bond(cho, d.Atom(O, 0.87, 1.5), 2);
    d.Bond(ch2, d.Atom(O, 0.87, -1.5));
    return d;
}

TEST(CIPLabeler, FischerCrossIsACentre) {
    Drawing fischer = Glyceraldehyde(false), wedged = Glyceraldehyde(true), skewed = Glyceraldehyde(false, 0.1);
    kvCIPLabeler f(fischer.mol.get(), false, false), w(wedged.mol.get(), false, false);
    kvCIPLabeler s(skewed.mol.get(), false, false);
    EXPECT_EQ(f.AtomCode(0), 2) << "D-glyceraldehyde is (R)";
    EXPECT_EQ(w.AtomCode(0), f.AtomCode(0)) << "the same configuration drawn with wedges";
    EXPECT_EQ(s.AtomCode(0), 1) << "an arm 0.1 off its axis is no cross";
}

// A cross on a ring atom: north and west neighbours are ring atoms of a ring
// of size ringSize; a methyl on the north atom makes the two ring ways differ.
Drawing RingCross(int ringSize) {
    Drawing d;
    const int16_t c = d.Atom(C, 0, 0);
    const int16_t north = d.Atom(C, 0, 1);
    const int16_t west = d.Atom(C, -1, 0);
    d.Bond(c, north);
    d.Bond(c, west);
    d.Bond(c, d.Atom(F, 1, 0));
    d.Bond(c, d.Atom(Cl, 0, -1));
    d.Bond(north, d.Atom(C, 0.5, 1.8));
    int16_t previous = north;
    for (int k = 0; k < ringSize - 3; ++k) {
        const int16_t atom = d.Atom(C, -0.5 - 0.3 * k, 1.3 - 0.3 * k);
        d.Bond(previous, atom);
        previous = atom;
    }
    d.Bond(previous, west);
    return d;
}

TEST(CIPLabeler, FischerCrossInSmallRingsIsNoCentre) {
    struct Case {
        int ringSize;
        bool centre;
    } cases[] = {{5, false}, {4, false}, {6, true}};
    for (const Case& c : cases) {
        Drawing d = RingCross(c.ringSize);
        kvCIPLabeler labeler(d.mol.get(), false, false);
        const int code = labeler.AtomCode(0);
        EXPECT_EQ(code == 2 || code == 3, c.centre) << "ring of " << c.ringSize << ": code " << code;
    }
}

// Ethyl 6-ethyl-4-ethylidene-3,6-dihydroxydecanoate drawn flat, as record
// 4979 of the shift data has it: no wedge anywhere, the carbinol atom 5 beside
// the double bond 6=7 (bond 8), the quaternary carbinol atom 10 with its four
// bonds along the axes. A double bond's geometry configures no centre; only
// the cross is read, as a Fischer projection, and turning the drawing by
// 30 degrees leaves no cross. The methyl on atom 7 reflected across the
// bond's line draws the double bond E instead of Z.
TEST(CIPLabeler, FlatDrawingConfiguresACentreOnlyAtAFischerCross) {
    constexpr int16_t kAllylicCarbinol = 4, kCross = 9, kDoubleBond = 8, kMethyl = 7;
    struct Case {
        bool turned, reflected;
        int crossCode, bondCode;
    } cases[] = {{false, false, 2, 3}, {true, false, 1, 3}, {false, true, 2, 2}, {true, true, 1, 2}};
    for (const Case& c : cases) {
        auto mol = kvtest::MolfileDrawing("cip/flat_quaternary_carbinol.mol");
        ASSERT_TRUE(mol);
        if (c.reflected) {
            const kvPoint2 a = mol->AtomPos(5), b = mol->AtomPos(6), p = mol->AtomPos(kMethyl);
            const double dx = b.x - a.x, dy = b.y - a.y;
            const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
            mol->GetAtom(kMethyl)->SetX(2 * (a.x + t * dx) - p.x);
            mol->GetAtom(kMethyl)->SetY(2 * (a.y + t * dy) - p.y);
        }
        if (c.turned)
            for (int16_t i = 0; i < mol->GetNA(); ++i) {
                const kvPoint2 p = mol->AtomPos(i);
                const double co = std::cos(0.5236), si = std::sin(0.5236);
                mol->GetAtom(i)->SetX(co * p.x - si * p.y);
                mol->GetAtom(i)->SetY(si * p.x + co * p.y);
            }
        kvCIPLabeler labeler(mol.get(), false, false);
        const std::string name = std::string(c.turned ? "turned" : "on the axes") + (c.reflected ? ", E" : ", Z");
        for (int16_t a = 0; a < mol->GetNA(); ++a)
            EXPECT_EQ(labeler.AtomCode(a), a == kCross ? c.crossCode : 1) << name << ": atom " << a + 1;
        EXPECT_EQ(labeler.AtomCode(kAllylicCarbinol), 1) << name;
        EXPECT_EQ(labeler.BondCode(kDoubleBond), c.bondCode) << name;
    }
}

// --- Budget -------------------------------------------------------------------------------------

class CIPBudget : public ::testing::Test {
protected:
    void TearDown() override {
        kvCIPLabeler::SetTimerStartHook(nullptr);
        host::UseRealClock();
    }
};

TEST_F(CIPBudget, ExhaustedBudgetEndsTheRunQuietly) {
    host::SetFakeClock(1000, 1000);
    kvCIPLabeler::SetTimerStartHook([] { host::AdvanceFakeClock(1500); });
    Drawing d = Butanol(kvGStereo_Up);
    std::unique_ptr<kvCIPLabeler> labeler;
    ASSERT_NO_THROW(labeler = std::make_unique<kvCIPLabeler>(d.mol.get(), false, false));
    EXPECT_TRUE(labeler->AnyPending());
    EXPECT_TRUE(labeler->TimedOut());
    EXPECT_EQ(labeler->AtomCode(1), 0);
    EXPECT_EQ(kvCIP_AtomCodeLetter(labeler->AtomCode(1)), 'U');
    EXPECT_EQ(labeler->AtomCode(0), 1) << "decided before the budget ran out";
}

TEST_F(CIPBudget, FrozenClockRunsToTheEnd) {
    host::SetFakeClock(1000, 1000);
    Drawing d = Butanol(kvGStereo_Up);
    kvCIPLabeler labeler(d.mol.get(), false, false);
    EXPECT_FALSE(labeler.TimedOut());
    EXPECT_FALSE(labeler.AnyPending());
    EXPECT_EQ(labeler.AtomCode(1), 2);
}

TEST(CIPLabeler, NothingStereoMeansAllOnesAndNoTree) {
    auto mol = kvtest::FromSmiles("CC(O)CC1CCCCC1");
    kvCIPLabeler labeler(mol.get(), false, false);
    for (int16_t a = 0; a < mol->GetNA(); ++a)
        EXPECT_EQ(labeler.AtomCode(a), 1) << "atom " << a;
    for (int16_t b = 0; b < mol->GetNB(); ++b)
        EXPECT_EQ(labeler.BondCode(b), 1) << "bond " << b;
    EXPECT_TRUE(labeler.m_digraphs.empty());
    EXPECT_EQ(labeler.Timer(), nullptr);
    EXPECT_FALSE(labeler.AnyPending());
    EXPECT_FALSE(labeler.TimedOut());
}

TEST(CIPLabeler, OddMoleculesEndCleanly) {
    const char* const cases[] = {
        "",                      // no atoms
        "C",                     // one atom
        "C=C",                   // a double bond without substituents
        "CC#CC",                 // triple bond: duplicates twice
        "C$C",                   // quadruple bond
        "CC(=O)[O-].[Na+]",      // two fragments
        "C[N+](C)(C)C",          // charged centre
        "FS(F)(F)(F)(F)F",       // six neighbours
        "C=C=C=C=C",             // terminal cumulene without substituents
        "C1=CC=C1",              // four-ring of double bonds
        "CC(C)=C(C)C",           // tetrasubstituted, symmetric
        "[#230]C=CC",            // pseudo-element type
    };
    for (const char* smiles : cases) {
        auto mol = kvtest::FromSmiles(smiles);
        for (bool report : {false, true}) {
            kvCIPLabeler labeler(mol.get(), report, report);
            EXPECT_FALSE(labeler.TimedOut()) << smiles << " report=" << report;
            EXPECT_EQ(labeler.m_atomCodes.size(), size_t(mol->GetNA())) << smiles;
            EXPECT_EQ(labeler.m_bondCodes.size(), size_t(mol->GetNB())) << smiles;
        }
    }
    kvCIPLabeler none(nullptr, false, false);
    EXPECT_EQ(none.AtomCode(0), 1);
    EXPECT_FALSE(none.AnyPending());
}

// --- Queries -----------------------------------------------------------------------------------

TEST(CIPLabeler, QueriesOutsideTheTablesAreNeutral) {
    Drawing d = Butanol(kvGStereo_Up);
    kvCIPLabeler labeler(d.mol.get(), false, false);
    for (int16_t i : {int16_t(-1), int16_t(99)}) {
        EXPECT_EQ(labeler.AtomCode(i), 1) << i;
        EXPECT_EQ(labeler.BondCode(i), 1) << i;
        EXPECT_EQ(labeler.AtomParity(i), 0) << i;
        EXPECT_EQ(labeler.BondParity(i), 0) << i;
        EXPECT_EQ(labeler.ImplicitHCount(i), 0) << i;
        EXPECT_EQ(labeler.SubstituentList(i), nullptr) << i;
        EXPECT_EQ(labeler.BondEnd1(i), -1) << i;
        EXPECT_EQ(labeler.BondEnd2(i), -1) << i;
        EXPECT_EQ(labeler.BondStereoElement(i), nullptr) << i;
    }
    EXPECT_EQ(labeler.AtomText(1), "(R)");
    EXPECT_EQ(labeler.AtomText(0), "");
}

TEST(CIPLabeler, CodeLetters) {
    EXPECT_EQ(std::string({kvCIP_AtomCodeLetter(0), kvCIP_AtomCodeLetter(1), kvCIP_AtomCodeLetter(2),
                           kvCIP_AtomCodeLetter(3), kvCIP_AtomCodeLetter(4), kvCIP_AtomCodeLetter(5),
                           kvCIP_AtomCodeLetter(6), kvCIP_AtomCodeLetter(7), kvCIP_AtomCodeLetter(8),
                           kvCIP_AtomCodeLetter(-1)}),
              "U-RSrsxy??");
    EXPECT_EQ(std::string({kvCIP_BondCodeLetter(0), kvCIP_BondCodeLetter(1), kvCIP_BondCodeLetter(2),
                           kvCIP_BondCodeLetter(3), kvCIP_BondCodeLetter(4), kvCIP_BondCodeLetter(5),
                           kvCIP_BondCodeLetter(6), kvCIP_BondCodeLetter(7)}),
              "U-EZxyz?");
}

TEST(CIPLabeler, UnspecifiedCentreQueries) {
    // 3-methylhexan-2-ol without wedges: two would-be centres.
    auto mol = kvtest::FromSmiles("CC(O)C(C)CCC");
    kvCIPLabeler labeler(mol.get(), true, true);
    EXPECT_TRUE(labeler.AtomCode(1) == 6 || labeler.AtomCode(1) == 7);
    EXPECT_TRUE(labeler.AtomCode(3) == 6 || labeler.AtomCode(3) == 7);
    kvSet candidates;
    candidates.Add(1);
    candidates.Add(3);
    candidates.Add(5);
    EXPECT_EQ(labeler.TopUnspecifiedCentre(candidates), 1) << "the carbinol carbon ranks highest";
    kvSet none;
    none.Add(5);
    EXPECT_EQ(labeler.TopUnspecifiedCentre(none), -1);
    // Three chain bonds at the carbinol carbon: no single one is singled out.
    EXPECT_EQ(labeler.WedgeBondFor(1), -1);
}

TEST(CIPLabeler, HydrogensDifferOnlyWhereTheirCarriersDo) {
    // A deuterium atom is a full node and outranks the implicit hydrogen.
    auto deuterated = kvtest::FromSmiles("CC([2H])O");
    kvCIPLabeler a(deuterated.get(), true, false);
    EXPECT_TRUE(a.HydrogensDiffer(1));
    auto propanol = kvtest::FromSmiles("CCCO");
    kvCIPLabeler b(propanol.get(), true, false);
    EXPECT_FALSE(b.HydrogensDiffer(1)) << "two implicit hydrogens of one carbon";
}

TEST(CIPLabeler, BondReferencePairNamesTheMatchingSubstituents) {
    // 1,2-dichloroethene: the chlorines at the two ends match (1); in
    // but-2-ene both are terminal carbons, which do not count (0).
    Drawing dichloro;
    const int16_t c1 = dichloro.Atom(C, 0, 0), c2 = dichloro.Atom(C, 1, 0);
    dichloro.Bond(dichloro.Atom(Cl, -0.5, 0.87), c1);
    dichloro.Bond(c1, c2, 2);
    dichloro.Bond(c2, dichloro.Atom(Cl, 1.5, 0.87));
    Drawing butene = Butene(true);
    kvCIPLabeler a(dichloro.mol.get(), false, false), b(butene.mol.get(), false, false);
    EXPECT_EQ(a.BondCode(1), 3);
    EXPECT_EQ(a.BondReferencePair(1), 1);
    EXPECT_EQ(b.BondReferencePair(1), 0);
    EXPECT_EQ(a.BondReferencePair(0), 0) << "a single bond";
}

// A large ring of double bonds (an annulene in one Kekule form): the ends of
// each bond have one substituent besides each other, so its E or Z needs no
// ranking, and the run grows no tree for them (it grew one of some fifty
// nodes at every atom: seconds for a ring of a thousand under the
// sanitizers). A tree asked for afterwards is grown then.
TEST(CIPLabeler, DoubleBondsWithNothingToRankGrowNoTrees) {
    const int atoms = 60;
    std::string smiles = "C1";
    for (int i = 1; i < atoms; ++i)
        smiles += i % 2 ? "=C" : "C";
    smiles += "1";
    auto mol = kvtest::FromSmiles(smiles);
    ASSERT_EQ(mol->GetNA(), atoms);
    const uint64_t runs = kvCIPLabeler::RunsSoFar(), nodes = kvCIPLabeler::NodesSoFar();
    kvCIPLabeler labeler(mol.get(), true, true);
    EXPECT_EQ(kvCIPLabeler::RunsSoFar() - runs, 1u);
    EXPECT_LT(kvCIPLabeler::NodesSoFar() - nodes, uint64_t(atoms));
    for (int16_t b = 0; b < mol->GetNB(); ++b) {
        const int code = labeler.BondCode(b);
        if (mol->GetBond(b)->GetOrder() == 2)
            EXPECT_TRUE(code == 4 || code == 5) << "bond " << b << " code " << code;
        else
            EXPECT_EQ(code, 1) << "bond " << b;
    }
    EXPECT_FALSE(labeler.HydrogensDiffer(1));
    EXPECT_GT(kvCIPLabeler::NodesSoFar() - nodes, 1u) << "the tree asked for is grown";
    EXPECT_EQ(labeler.BondReferencePair(0), 1) << "the ring atoms on the same side";
}

TEST(CIPLabeler, WedgeBondForPrefersTheOnlyChainBond) {
    auto mol = kvtest::FromSmiles("CC1CCCCC1");
    kvCIPLabeler labeler(mol.get(), true, false);
    EXPECT_EQ(labeler.WedgeBondFor(1), 0);
    EXPECT_EQ(labeler.WedgeBondFor(-1), -1);
}

} // namespace
