// Conjugation classes, rings, aromaticity and chair cyclohexanes of the
// molecule graph.
#include "NmrTestSupport.h"

#include "nmr/NmrAtomCodes.h"

#include <algorithm>
#include <cmath>

using namespace nmrtest;

namespace {

class NmrRings : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadElements(); }
    void SetUp() override { NMR_ClearMessage(); }
};

// Requires class 400 on each atom and order 4 on the bond to the next ring atom; the modulo brings
// the last atom back to the first. Bonds that leave the ring are not looked at, so substituents do
// not affect the answer.
bool AllAromatic(const NmrGraph& g, const NmrRing& ring) {
    for (size_t k = 0; k < ring.atoms.size(); ++k) {
        const NmrGraphAtom& atom = g.atoms[size_t(ring.atoms[k])];
        if (atom.conjugation != 400) return false;
        const int16_t next = ring.atoms[(k + 1) % ring.atoms.size()];
        for (int j = 0; j < atom.neighbourCount; ++j)
            if (atom.neighbours[j] == next && atom.orders[j] != 4) return false;
    }
    return true;
}

// All three groups hang on one saturated carbon, atom 0. In the expected values the hundreds
// follow the highest bond order at the atom: 100 for single bonds only, 2xx with a double bond,
// 3xx with a triple bond. The carbons of the nitrile (310) and the carbonyl (213) differ from
// their heteroatoms (307 and 207).
TEST_F(NmrRings, ConjugationClasses) {
    // Acetonitrile, acetaldehyde's carbonyl, a vinyl group.
    Typed t = Type(Molfile({{"C"}, {"C"}, {"N"}, {"C"}, {"O"}, {"C"}, {"C"}},
                           {{1, 2, 1}, {2, 3, 3}, {1, 4, 1}, {4, 5, 2}, {1, 6, 1}, {6, 7, 2}}));
    ASSERT_EQ(t.status, kNmrOk);
    const int16_t expected[] = {100, 310, 307, 213, 207, 207, 207};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(t.graph.atoms[size_t(i)].conjugation, expected[i]) << "atom " << i;
    EXPECT_EQ(t.graph.RingCount(), 0);
}

TEST_F(NmrRings, KekuleBenzeneBecomesAromatic) {
    Typed t = Type(Molfile(Polygon({"C", "C", "C", "C", "C", "C"}), RingBonds({1, 2, 1, 2, 1, 2})));
    ASSERT_EQ(t.status, kNmrOk);
    ASSERT_EQ(t.graph.RingCount(), 1);
    EXPECT_TRUE(AllAromatic(t.graph, t.graph.rings[0]));
    for (const NmrGraphAtom& atom : t.graph.atoms) {
        EXPECT_EQ(atom.ringCount, 1);
        EXPECT_EQ(atom.smallestRing, 6);
        // The ring bonds now have order 4, yet each carbon must keep the single hydrogen that its
        // drawn single and double bonds imply.
        EXPECT_EQ(atom.hydrogens, 1);
    }
}

TEST_F(NmrRings, FiveAndSixMemberedAromaticity) {
    // The k-th order belongs to the bond from atom k to the next, and the last one closes the
    // ring. In cyclopentadiene atom 4 has two single bonds and breaks the conjugation; in furan,
    // pyrrole and thiophene the atom with two single bonds is the heteroatom, and the ring is
    // aromatic. Tetrahydrofuran shows that a heteroatom without double bonds is not enough.
    const struct {
        const char* name;
        std::vector<std::string> labels;
        std::vector<int> orders;
        bool aromatic;
    } cases[] = {
        {"cyclopentadiene", {"C", "C", "C", "C", "C"}, {1, 2, 1, 1, 2}, false},
        {"furan", {"O", "C", "C", "C", "C"}, {1, 2, 1, 2, 1}, true},
        {"pyrrole", {"N", "C", "C", "C", "C"}, {1, 2, 1, 2, 1}, true},
        {"thiophene", {"S", "C", "C", "C", "C"}, {1, 2, 1, 2, 1}, true},
        {"pyridine", {"N", "C", "C", "C", "C", "C"}, {2, 1, 2, 1, 2, 1}, true},
        {"cyclohexene", {"C", "C", "C", "C", "C", "C"}, {2, 1, 1, 1, 1, 1}, false},
        {"tetrahydrofuran", {"O", "C", "C", "C", "C"}, {1, 1, 1, 1, 1}, false},
    };
    for (const auto& c : cases) {
        Typed t = Type(Molfile(Polygon(c.labels), RingBonds(c.orders)));
        ASSERT_EQ(t.status, kNmrOk) << c.name;
        ASSERT_EQ(t.graph.RingCount(), 1) << c.name;
        EXPECT_EQ(AllAromatic(t.graph, t.graph.rings[0]), c.aromatic) << c.name;
    }
}

TEST_F(NmrRings, KekuleNaphthaleneFindsBothSixRingsAndThePerimeter) {
    std::vector<MolAtom> atoms = Polygon({"C", "C", "C", "C", "C", "C", "C", "C", "C", "C"});
    std::vector<MolBond> bonds = RingBonds({1, 2, 1, 2, 1, 1, 2, 1, 2, 1});
    // The shared bond between atoms 1 and 6 is drawn double, so single and double bonds alternate
    // in both six-membered rings. Around the perimeter they do not: two single bonds meet at atom
    // 1 and again at atom 6.
    bonds.push_back({1, 6, 2});
    Typed t = Type(Molfile(atoms, bonds));
    ASSERT_EQ(t.status, kNmrOk);
    std::vector<int16_t> sizes;
    for (const NmrRing& ring : t.graph.rings)
        sizes.push_back(ring.Size());
    // Sorted so that the test does not depend on the order in which the rings are found.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<int16_t>{6, 6, 10}));
    for (const NmrGraphAtom& atom : t.graph.atoms)
        EXPECT_EQ(atom.conjugation, 400);
    // Atom 0 is a fusion carbon and lies in both six-membered rings and the perimeter; atom 1 lies
    // in one six-membered ring and the perimeter.
    EXPECT_EQ(t.graph.atoms[0].ringCount, 3);
    EXPECT_EQ(t.graph.atoms[1].ringCount, 2);
}

// A cyclohexane drawn as a chair (and, shifted by one atom, as a flat hexagon).
const std::vector<MolAtom> kChair = {{"C", 1.5, 0.369},   {"C", 0.75, -0.144}, {"C", -0.75, 0.596},
                                     {"C", -1.5, -0.369}, {"C", -0.75, 0.144}, {"C", 0.75, -0.9}};

TEST_F(NmrRings, ChairCyclohexaneGetsAxialAndEquatorialHydrogens) {
    Typed flat = Type(Molfile(Polygon({"C", "C", "C", "C", "C", "C"}), RingBonds({1, 1, 1, 1, 1, 1})));
    ASSERT_EQ(flat.status, kNmrOk);
    EXPECT_EQ(flat.graph.estimates.size(), 6u);
    for (const NmrGraphAtom& atom : flat.graph.atoms)
        EXPECT_EQ(atom.chair, 0);

    Typed chair = Type(Molfile(kChair, RingBonds({1, 1, 1, 1, 1, 1})));
    ASSERT_EQ(chair.status, kNmrOk);
    const NmrGraph& g = chair.graph;
    // Two estimates per carbon instead of one. They are stored next to each other, the equatorial
    // at the atom's estimate index and the axial directly after it.
    ASSERT_EQ(g.estimates.size(), 12u);
    for (int16_t a = 0; a < 6; ++a) {
        const NmrGraphAtom& atom = g.atoms[size_t(a)];
        EXPECT_EQ(atom.chair, 1);
        const NmrEstimate& first = g.estimates[size_t(atom.estimate)];
        const NmrEstimate& second = g.estimates[size_t(atom.estimate + 1)];
        EXPECT_EQ(first.atom, a);
        EXPECT_EQ(second.atom, a);
        EXPECT_EQ(first.kind, kNmrEstimateEquatorial);
        EXPECT_EQ(second.kind, kNmrEstimateAxial);
        // The atom's second point is where the axial hydrogen is drawn, and the axial estimate
        // must carry the same position.
        EXPECT_FLOAT_EQ(second.x, atom.x2);
        EXPECT_FLOAT_EQ(second.y, atom.y2);
        // Axial bonds are as long as a ring bond and alternate up and down.
        const double length = std::hypot(atom.x2 - atom.x, atom.y2 - atom.y);
        // The drawn ring bonds differ in length, so the reference bond matters: from atom 1 to
        // atom 2 it is 1.5 across and 0.74 up, about 1.67, while atom 0 to atom 1 is only about
        // 0.91.
        EXPECT_NEAR(length, std::hypot(kChair[2].x - kChair[1].x, kChair[2].y - kChair[1].y), 1e-3);
        const NmrGraphAtom& next = g.atoms[size_t((a + 1) % 6)];
        // A negative product means that the axial bonds of two neighbours point in opposite
        // vertical directions. The modulo also compares atom 5 with atom 0.
        EXPECT_LT((atom.y2 - atom.y) * (next.y2 - next.y), 0);
    }

    // 13C: the chair is perceived, the estimates stay one per carbon.
    Typed carbon = Type(Molfile(kChair, RingBonds({1, 1, 1, 1, 1, 1})), kNmrNucleusC13);
    ASSERT_EQ(carbon.status, kNmrOk);
    EXPECT_EQ(carbon.graph.estimates.size(), 6u);
    EXPECT_EQ(carbon.graph.atoms[0].chair, 1);
}

TEST_F(NmrRings, MethylDirectionDecidesTheRingHydrogen) {
    // The plain chair is typed first only to learn where the axial point of atom 0 lies; the
    // reference below stays valid because this result lives to the end of the test.
    Typed ring = Type(Molfile(kChair, RingBonds({1, 1, 1, 1, 1, 1})));
    ASSERT_EQ(ring.status, kNmrOk);
    const NmrGraphAtom& c0 = ring.graph.atoms[0];
    // Atom 0's equatorial point: p0 + (p5 - p4).
    const double eqx = kChair[0].x + kChair[5].x - kChair[4].x, eqy = kChair[0].y + kChair[5].y - kChair[4].y;
    const struct {
        const char* name;
        double x, y;
        int16_t kind;
    } cases[] = {
        {"axial methyl", c0.x2, c0.y2, kNmrEstimateEquatorial},
        {"equatorial methyl", eqx, eqy, kNmrEstimateAxial},
    };
    for (const auto& c : cases) {
        std::vector<MolAtom> atoms = kChair;
        atoms.push_back({"C", c.x, c.y});
        std::vector<MolBond> bonds = RingBonds({1, 1, 1, 1, 1, 1});
        bonds.push_back({1, 7, 1});
        Typed t = Type(Molfile(atoms, bonds));
        ASSERT_EQ(t.status, kNmrOk) << c.name;
        const NmrEstimate* e = t.graph.EstimateOf(0);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->kind, c.kind) << c.name;
        // With a single hydrogen left on the carbon there must be no second estimate.
        EXPECT_EQ(t.graph.SecondEstimate(0), nullptr) << c.name;
    }
}

TEST_F(NmrRings, CageOfMoreThanFiveHundredCyclesIsRefused) {
    // The four-dimensional hypercube: 16 carbons, four bonds each, thousands of cycles.
    std::vector<MolAtom> atoms;
    for (int i = 0; i < 16; ++i)
        atoms.push_back({"C", double(i % 4), double(i / 4)});
    std::vector<MolBond> bonds;
    for (int i = 0; i < 16; ++i)
        for (int b = 0; b < 4; ++b)
            if ((i ^ (1 << b)) > i) bonds.push_back({i + 1, (i ^ (1 << b)) + 1, 1});
    Typed t = Type(Molfile(atoms, bonds));
    EXPECT_EQ(t.status, kNmrRingSystem);
    EXPECT_EQ(NMR_ErrorString(kNmrRingSystem, kNmrNucleusH1),
              "Ravlen can't handle this complex ring system in a appropriate way");

    // A cube (cubane) is well within the limit.
    atoms.resize(8);
    bonds.clear();
    for (int i = 0; i < 8; ++i)
        for (int b = 0; b < 3; ++b)
            if ((i ^ (1 << b)) > i) bonds.push_back({i + 1, (i ^ (1 << b)) + 1, 1});
    Typed cube = Type(Molfile(atoms, bonds));
    ASSERT_EQ(cube.status, kNmrOk);
    // The six faces are the least that must be found; longer cycles around the cube may be counted
    // as well, so no exact number is asked for.
    EXPECT_GE(cube.graph.RingCount(), 6);
    for (const NmrGraphAtom& atom : cube.graph.atoms)
        EXPECT_EQ(atom.smallestRing, 4);
}

} // namespace
