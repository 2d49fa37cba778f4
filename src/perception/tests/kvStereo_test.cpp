// Stereo elements: parities from wedge drawings and 3-D coordinates, the
// element rules, double bonds, the caches and trans ring double bonds.
#include "perception/kvStereo.h"

#include "core/kvCTab.h"
#include "core/kvText.h"
#include "core/kvMolecule.h"
#include "perception/tests/kvStereoFixtures.h"
#include "perception/tests/kvTestSmiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <streambuf>

using kvtest::Drawing;

namespace {

constexpr int C = 6, N = 7, O = 8, F = 9, S = 16, Cl = 17, Br = 35, I = 53;

// Codes 1 and 2 are the two configurations, 3 is a centre left without a definite one, and 0 is
// not a centre. A molecule that yields no candidates gives -1, which is outside those codes.
int CentreCode(Drawing& d, int16_t centre) {
    kvStereoCandidates* cand = d->GetStereoCandidates(kvErr_Discard);
    return cand ? cand->AtomParity(centre) : -1;
}

// Centre at the origin with F, Cl, Br, I (ascending index) at east, north,
// west, south; the bond to F drawn with the given code.
Drawing FourNeighbours(int firstCode, int secondCode = 0, int16_t second = -1) {
    // The centre is atom 0 and the neighbours are atoms 1 to 4, on bonds 0 to 3. The parameter
    // second is an atom number: 3 is Br, opposite F, and 2 is Cl, beside it; the default -1
    // matches none.
    Drawing d;
    const int16_t c = d.Atom(C, 0, 0);
    const int16_t n[4] = {d.Atom(F, 1, 0), d.Atom(Cl, 0, 1), d.Atom(Br, -1, 0), d.Atom(I, 0, -1)};
    for (int i = 0; i < 4; ++i)
        d.Bond(c, n[i], 1, i == 0 ? firstCode : n[i] == second ? secondCode : 0);
    return d;
}

Drawing ThreeNeighbours(int code) {
    Drawing d;
    const int16_t c = d.Atom(C, 0, 0);
    const int16_t n[3] = {d.Atom(F, 0, 1), d.Atom(Cl, -0.87, -0.5), d.Atom(Br, 0.87, -0.5)};
    for (int16_t a : n)
        d.Bond(c, a, 1, code);
    return d;
}

TEST(StereoCentre, WorkedTwoDimensionalExamples) {
    struct Case {
        const char* name;
        Drawing drawing;
        int expected;
    } cases[] = {
        {"four neighbours, one wedge", FourNeighbours(kvGStereo_Up), 2},
        {"four neighbours, one hash", FourNeighbours(kvGStereo_Down), 1},
        {"three neighbours all wedged", ThreeNeighbours(kvGStereo_Up), 2},
        {"three neighbours all hashed", ThreeNeighbours(kvGStereo_Down), 1},
        {"wedge plus opposite hash", FourNeighbours(kvGStereo_Up, kvGStereo_Down, 3), 3},
        {"wedge plus opposite wedge", FourNeighbours(kvGStereo_Up, kvGStereo_Up, 3), 2},
        {"wedge plus adjacent hash", FourNeighbours(kvGStereo_Up, kvGStereo_Down, 2), 2},
    };
    for (Case& c : cases)
        EXPECT_EQ(CentreCode(c.drawing, 0), c.expected) << c.name;
}

TEST(StereoCentre, WorkedThreeDimensionalExampleAndPlanarCentre) {
    Drawing d;
    const int16_t c = d.Atom(C, 0, 0, 0);
    // No bond has a drawing code here, so the z values decide. F at east is raised above the
    // others, the same arrangement as FourNeighbours with F wedged, hence 2.
    const int16_t n[4] = {d.Atom(F, 0.5, 0, 0.866), d.Atom(Cl, 0, 1, -0.2), d.Atom(Br, -1, 0, -0.2),
                          d.Atom(I, 0, -1, -0.2)};
    for (int16_t a : n)
        d.Bond(c, a);
    EXPECT_EQ(CentreCode(d, c), 2);

    Drawing flat;
    const int16_t fc = flat.Atom(C, 0, 0, 0);
    // A z of 0.001 is enough for Drawing::Atom to mark the molecule as having z coordinates, yet
    // the centre is too flat to read. That gives 3 without a warning, unlike contradictory wedges.
    const int16_t m[4] = {flat.Atom(F, 1, 0, 0.001), flat.Atom(Cl, 0, 1, 0), flat.Atom(Br, -1, 0, 0),
                          flat.Atom(I, 0, -1, 0)};
    for (int16_t a : m)
        flat.Bond(fc, a);
    kvtest::LoggerCapture log;
    EXPECT_EQ(CentreCode(flat, fc), 3);
    EXPECT_EQ(log.Text(), "");
}

// The mirror image in 3-D gives the other code, and the 2-D drawing of the
// same configuration agrees with the 3-D reading.
TEST(StereoCentre, ThreeDimensionalMirrorImage) {
    Drawing d;
    const int16_t c = d.Atom(C, 0, 0, 0);
    const int16_t n[4] = {d.Atom(F, 0.5, 0, -0.866), d.Atom(Cl, 0, 1, 0.2), d.Atom(Br, -1, 0, 0.2),
                          d.Atom(I, 0, -1, 0.2)};
    for (int16_t a : n)
        d.Bond(c, a);
    EXPECT_EQ(CentreCode(d, c), 1);
}

TEST(StereoCentre, ImplicitHydrogenGoesIntoTheWiderGap) {
    // F wedged at north; Cl and Br below, the gap from Br round to F wider.
    auto drawn = [](bool explicitFourth) {
        Drawing d;
        const int16_t c = d.Atom(C, 0, 0);
        const int16_t f = d.Atom(F, 0, 1);
        const int16_t cl = d.Atom(Cl, -0.94, -0.34);
        const int16_t br = d.Atom(Br, -0.34, -0.94);
        d.Bond(c, f, 1, kvGStereo_Up);
        d.Bond(c, cl);
        d.Bond(c, br);
        // F stands at 90 degrees, Cl near 200 and Br near 250, which leaves gaps of about 110, 50
        // and 200. The iodine, near 342, falls into the widest, where the implicit hydrogen is
        // expected to count.
        if (explicitFourth) d.Bond(c, d.Atom(I, 0.9, -0.3));
        return d;
    };
    Drawing implicitH = drawn(false), explicitI = drawn(true);
    const int code = CentreCode(implicitH, 0);
    // Without this check, two drawings that both came out as 3 would also compare equal.
    EXPECT_TRUE(code == 1 || code == 2);
    EXPECT_EQ(code, CentreCode(explicitI, 0));
}

TEST(StereoCentre, ContradictionsAreLoggedAndLeaveCodeThree) {
    {
        // Atom 2 is Cl, next to F, so both wedges point up where the faces should alternate.
        Drawing d = FourNeighbours(kvGStereo_Up, kvGStereo_Up, 2);
        kvtest::LoggerCapture log;
        EXPECT_EQ(CentreCode(d, 0), 3);
        EXPECT_NE(log.Text().find("$Warning: Stereocenter atom 0 has conflicting stereobonds"),
                  std::string::npos)
            << log.Text();
        EXPECT_TRUE(d->GetStereoCandidates()->problemCentres.Contains(0));
    }
    {
        Drawing d;
        const int16_t c = d.Atom(C, 0, 0);
        d.Bond(c, d.Atom(F, 0, 1), 1, kvGStereo_Up);
        // ThreeNeighbours reads all wedges as 2 and all hashes as 1, so one of each pulls towards
        // different codes.
        d.Bond(c, d.Atom(Cl, -0.87, -0.5), 1, kvGStereo_Down);
        d.Bond(c, d.Atom(Br, 0.87, -0.5));
        kvtest::LoggerCapture log;
        EXPECT_EQ(CentreCode(d, c), 3);
        EXPECT_NE(log.Text().find("$Warning: Atom 0 has ambiguous stereochemistry as drawn"),
                  std::string::npos)
            << log.Text();
    }
}

TEST(StereoCentre, ElementRules) {
    // Nitrogen: a bridgehead of a bicycle, or a plain amine.
    auto amine = [](bool bridgehead) {
        // Both nitrogens get a wedge on bond 0. A plain amine inverts readily, while a bridgehead
        // nitrogen is held by its rings and can keep a configuration.
        std::unique_ptr<kvMolecule> m = kvtest::FromSmiles(bridgehead ? "N12CCC(CC1)CC2" : "N(C)(CC)CCC");
        const double xy[][2] = {{0, 0},        {0, 1},      {1, 1.5},     {2, 1},
                                {-0.87, -0.5}, {-1.5, 0.5}, {0.87, -0.5}, {2, 0}};
        for (int16_t i = 0; i < m->GetNA(); ++i)
            m->SetAtomPos(i, {xy[i][0], xy[i][1]});
        m->GetBond(0)->SetGStereo(kvGStereo_Up);
        return m;
    };
    EXPECT_TRUE(kvStereo_IsTetrahedralType(amine(true)->GetStereoCandidates()->AtomParity(0)))
        << "bridgehead nitrogen";
    EXPECT_EQ(amine(false)->GetStereoCandidates()->AtomParity(0), 3) << "plain amine";

    // Sulfur with three neighbours: a centre only with a double bond.
    auto sulfur = [](int oxygenOrder) {
        Drawing d;
        const int16_t s = d.Atom(S, 0, 0);
        if (oxygenOrder == 1) d->GetAtom(s)->SetCharge(1);
        d.Bond(s, d.Atom(C, 0, 1), 1, kvGStereo_Up);
        d.Bond(s, d.Atom(N, -0.87, -0.5));
        d.Bond(s, d.Atom(O, 0.87, -0.5), oxygenOrder);
        return CentreCode(d, s);
    };
    EXPECT_TRUE(kvStereo_IsTetrahedralType(sulfur(2))) << "sulfoxide";
    EXPECT_EQ(sulfur(1), 3) << "sulfonium-like sulfur without a double bond";
}

TEST(StereoCentre, HydrogenRules) {
    // One implicit and one explicit plain hydrogen pass; two implicit do not.
    Drawing d;
    const int16_t c = d.Atom(C, 0, 0);
    d.Bond(c, d.Atom(F, 1, 0), 1, kvGStereo_Up);
    d.Bond(c, d.Atom(Cl, -0.5, 0.87));
    d.Bond(c, d.Atom(1, -0.5, -0.87));
    // The code need only differ from 0: two hydrogens, one of them drawn, do not rule the centre
    // out at this stage.
    EXPECT_NE(CentreCode(d, c), 0);
    Drawing two;
    const int16_t c2 = two.Atom(C, 0, 0);
    two.Bond(c2, two.Atom(F, 1, 0), 1, kvGStereo_Up);
    two.Bond(c2, two.Atom(Cl, -0.5, 0.87));
    EXPECT_EQ(CentreCode(two, c2), 0);
}

TEST(StereoCentre, WedgeCodeForReproducesTheCode) {
    for (int code : {1, 2}) {
        Drawing d = FourNeighbours(0);
        kvStereo_sp3 element(d.mol.get(), 0, code);
        for (int16_t n = 1; n <= 4; ++n) {
            Drawing probe = FourNeighbours(0);
            // Each neighbour gets a fresh copy of the element, so one call cannot affect the next.
            // Because the faces alternate, code 2 needs a wedge to atoms 1 and 3 but a hash to 2
            // and 4.
            const int wedge = kvStereo_sp3(element).WedgeCodeFor(probe.mol.get(), n);
            probe->GetBond(probe->GetCTab()->BondBetween(0, n))->SetGStereo(wedge, 0);
            EXPECT_EQ(CentreCode(probe, 0), code) << "code " << code << " wedge to " << n;
        }
    }
}

// Ethene drawn with substituents at the given ends.
Drawing Ethene(double y1, double y2, int gstereo = 0, bool hydrogenAtFirst = false) {
    Drawing d;
    // The double bond is bond 0 and lies along the x axis; the substituents are atoms 2 and 3.
    // Equal signs of y1 and y2 are cis, different ones trans, and 0 puts a chlorine on the axis,
    // where it has no side.
    const int16_t a = d.Atom(C, 0, 0), b = d.Atom(C, 1, 0);
    d.Bond(a, b, 2, gstereo);
    d.Bond(a, d.Atom(hydrogenAtFirst ? 1 : Cl, -0.5, y1));
    d.Bond(b, d.Atom(Cl, 1.5, y2));
    return d;
}

TEST(StereoDoubleBond, Codes) {
    // For bonds, 1 is cis, 2 trans, 3 undetermined and 0 no stereo at all. The hydrogen case gives
    // 0 because that carbon's other substituent is an implicit hydrogen, so its two sides are
    // equal.
    struct Case {
        const char* name;
        Drawing drawing;
        int expected;
    } cases[] = {
        {"cis", Ethene(0.87, 0.87), 1},
        {"trans", Ethene(0.87, -0.87), 2},
        {"drawn either", Ethene(0.87, 0.87, kvGStereo_Either), 3},
        {"lone hydrogen substituent", Ethene(0.87, 0.87, 0, true), 0},
        {"collinear substituent", Ethene(0.0, 0.87), 3},
    };
    for (Case& c : cases) {
        kvStereoCandidates* cand = c.drawing->GetStereoCandidates();
        ASSERT_NE(cand, nullptr) << c.name;
        EXPECT_EQ(cand->BondParity(0), c.expected) << c.name;
    }
}

TEST(StereoDoubleBond, RelationFollowsTheSlots) {
    Drawing d = Ethene(0.87, -0.87);
    kvStereo_sp2 trans(d.mol.get(), 0, 2);
    EXPECT_EQ(trans.Relation(2, 3), kvStereo_OppositeSides);
    EXPECT_EQ(trans.Relation(3, 2), kvStereo_OppositeSides);
    // The drawing is trans, yet an element given code 1 answers same side: the relation comes from
    // the code handed in, not from the coordinates.
    kvStereo_sp2 cis(d.mol.get(), 0, 1);
    EXPECT_EQ(cis.Relation(2, 3), kvStereo_SameSide);
}

TEST(StereoResult, FalseCentresAndTransRingBonds) {
    // Isopropyl chloride drawn with a wedge: the two methyls are equal.
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CC(C)Cl");
    const double xy[][2] = {{-0.87, -0.5}, {0, 0}, {0.87, -0.5}, {0, 1}};
    for (int16_t i = 0; i < 4; ++i)
        m->SetAtomPos(i, {xy[i][0], xy[i][1]});
    m->GetBond(2)->SetGStereo(kvGStereo_Up, 1);
    // The wedged centre still has a tetrahedral code among the candidates. PerceiveStereo then
    // reduces it to 0, because exchanging the two methyls gives the same molecule.
    ASSERT_TRUE(kvStereo_IsTetrahedralType(m->GetStereoCandidates()->AtomParity(1)));
    kvStereoResult* r = m->PerceiveStereo();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->AtomStereo(1), 0);
    EXPECT_FALSE(r->stereoAtoms.Contains(1));

    // Cyclooctene, drawn cis and drawn trans.
    for (bool trans : {false, true}) {
        Drawing d;
        int16_t ring[8];
        for (int i = 0; i < 8; ++i) {
            const double a = kvTwoPi * i / 8;
            ring[i] = d.Atom(C, std::cos(a), std::sin(a));
        }
        // On the circle, atoms 2 and 7 lie on the same side of the double bond 0-1, which is cis.
        // Moving atom 2 from (0, 1) to (1.3, 0.8) takes it across the line through that bond,
        // which makes it trans.
        if (trans) d->SetAtomPos(ring[2], {1.3, 0.8});
        d.Bond(ring[0], ring[1], 2);
        for (int i = 1; i < 8; ++i)
            d.Bond(ring[i], ring[(i + 1) % 8]);
        kvStereoResult* res = d->PerceiveStereo();
        ASSERT_NE(res, nullptr);
        EXPECT_EQ(res->BondStereo(0), trans ? 2 : 1) << (trans ? "trans" : "cis");
        EXPECT_EQ(res->TransRingDoubleBonds().Contains(0), trans) << (trans ? "trans" : "cis");
    }
}

TEST(StereoResult, CandidatesGiveTheSameResultUnlessACodeOrDefinedElementDiffers) {
    // The result reads the codes and the defined and unspecified elements; where wedges start,
    // problems and confirmations may differ.
    Drawing d = FourNeighbours(kvGStereo_Up);
    const kvStereoCandidates* read = d->GetStereoCandidates();
    ASSERT_NE(read, nullptr);
    kvStereoCandidates other(*read);
    other.wedgeOriginAtoms.Add(1);
    other.problemCentres.Add(2);
    other.problemDoubleBonds.Add(1);
    other.confirmedAtoms.Add(3);
    other.confirmedBonds.Add(2);
    EXPECT_TRUE(other.GiveSameResultAs(*read));
    const kvStereoResult fromRead(d.mol.get(), *read), fromOther(d.mol.get(), other);
    EXPECT_EQ(fromOther.atomCodes, fromRead.atomCodes);
    EXPECT_EQ(fromOther.bondCodes, fromRead.bondCodes);
    EXPECT_TRUE(fromOther.stereoAtoms == fromRead.stereoAtoms);

    const std::function<void(kvStereoCandidates&)> changes[] = {
        [](kvStereoCandidates& c) { c.atomCodes[0] = c.atomCodes[0] == 1 ? 2 : 1; },
        [](kvStereoCandidates& c) { c.bondCodes[1] = 3; },
        [](kvStereoCandidates& c) { c.definedCentres.Remove(0); },
        [](kvStereoCandidates& c) { c.definedDoubleBonds.Add(0); },
        [](kvStereoCandidates& c) { c.unspecifiedDoubleBonds.Add(0); },
    };
    // Each change starts from a fresh copy, so a single difference has to be noticed, and the
    // comparison is tried both ways round.
    for (size_t i = 0; i < std::size(changes); ++i) {
        kvStereoCandidates changed(*read);
        changes[i](changed);
        EXPECT_FALSE(changed.GiveSameResultAs(*read)) << "change " << i;
        EXPECT_FALSE(read->GiveSameResultAs(changed)) << "change " << i;
    }
}

TEST(StereoResult, CachesLastUntilDiscarded) {
    Drawing d = FourNeighbours(kvGStereo_Up);
    kvStereoResult* first = d->PerceiveStereo();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->AtomStereo(0), 2);
    EXPECT_EQ(d->PerceiveStereo(), first);
    d->GetBond(0)->SetGStereo(kvGStereo_Down);
    // After this call the hash on F is read and the code goes from 2 to 1. The pointer first is
    // not used again, as its result belonged to the discarded perception.
    d->DiscardPerception();
    ASSERT_NE(d->PerceiveStereo(), nullptr);
    EXPECT_EQ(d->PerceiveStereo()->AtomStereo(0), 1);
}

// A log target that asks for the stereo result again while the molecule is
// still building it (from the warning its candidates write).
class ReenteringBuffer : public std::streambuf {
public:
    explicit ReenteringBuffer(kvMolecule* m) : mol(m) {}
    kvMolecule* mol;
    // This doubles as a once-only flag: the refused call sets it, and later newlines no longer
    // call back.
    kvErr* error = nullptr;
    // The start value is non-null and is not dereferenced, so a null afterwards shows that the
    // nested call ran and returned nothing.
    kvStereoResult* answer = reinterpret_cast<kvStereoResult*>(1);

protected:
    // No put area is set up, so characters arrive here one at a time. The newline ends the
    // warning, which is written while the outer PerceiveStereo is still running.
    int overflow(int c) override {
        if (c == '\n' && !error) answer = mol->PerceiveStereo(&error);
        return c;
    }
};

TEST(StereoResult, ReentryIsRefused) {
    Drawing d = FourNeighbours(kvGStereo_Up, kvGStereo_Up, 2);
    ReenteringBuffer buffer(d.mol.get());
    kvLogger.AddBuffer(&buffer);
    kvStereoResult* outer = d->PerceiveStereo();
    // The logger holds a pointer to a local buffer, so it must be removed before the test returns.
    kvLogger.RemoveBuffer(&buffer);
    EXPECT_NE(outer, nullptr);
    EXPECT_EQ(buffer.answer, nullptr);
    ASSERT_NE(buffer.error, nullptr);
    EXPECT_EQ(buffer.error->Code(), 2020);
    EXPECT_EQ(buffer.error->Text(), "Recursing in stereo");
    // The error object passes to the caller, which has to delete it.
    delete buffer.error;
}

} // namespace
