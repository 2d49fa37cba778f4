// Stereo neighbour ordering: a table of centres, the ordering of an atom's bonds, the circular
// ordering of double bonds, and a check of handedness and cis/trans against stored RDKit
// answers for the fixtures in data/stereo (tools/refs/stereo_order_rdkit.py writes them).
#include <gtest/gtest.h>

#include <algorithm>

#include "document/StereoOrdering.h"
#include "document/tests/StructureStandIns.h"

using standin::StructureTest;

namespace {

// Four neighbours around the origin: up, right, down-left, left (y grows downward).
StereoNeighbour N(double x, double y, int32_t display = 1, int32_t order = 1) {
    // The order of the arguments changes twice here: DPoint holds y before x, and the neighbour
    // holds the bond order before the display code.
    return StereoNeighbour{DPoint{y, x}, order, display};
}

// Drawing a bond from its other end twice gives the bond back; the mode-2 flip and the order-1
// counterpart exchange only their pairs.
TEST(BondTypeCodesTest, ReverseAndToggle) {
    for (int32_t code = 0; code <= 17; ++code)
        EXPECT_EQ(BondType_Reverse(BondType_Reverse(code, 1), 1), code) << code;
    // Mode 1 exchanges codes such as 4 with 5 and 10 with 11 and leaves 9 alone. Mode 2 exchanges
    // 8 with 9 and 12 with 13 and leaves 4 alone, as mode 3 does.
    EXPECT_EQ(BondType_Reverse(4, 1), 5);
    EXPECT_EQ(BondType_Reverse(11, 1), 10);
    EXPECT_EQ(BondType_Reverse(9, 1), 9);
    EXPECT_EQ(BondType_Reverse(8, 2), 9);
    EXPECT_EQ(BondType_Reverse(13, 2), 12);
    EXPECT_EQ(BondType_Reverse(4, 2), 4);
    EXPECT_EQ(BondType_Reverse(4, 3), 4);
    // The position is the code going in, the entry the code coming out. Codes 3, 4 and 5 trade
    // places with 6, 7 and 8, and 2 with 10. Code 11 also goes to 2, so toggling it twice ends at
    // 10, not at 11.
    const int32_t toggled[18] = {0, 1, 10, 6, 7, 8, 3, 4, 5, 9, 2, 2, 12, 13, 14, 15, 16, 17};
    for (int32_t code = 0; code <= 17; ++code) EXPECT_EQ(BondType_Toggle(code), toggled[code]) << code;
}

// Code 7 means an ordering was found, 0 that there is none. A narrow-end wedge, display 7, leads
// the list; a wide-end one, display 8, is used only when there is no narrow one, and the flag
// refuses it unless another mark, such as the bold bond in row six, is present. Between a wedge
// and a wavy bond the earlier neighbour wins: wavy at 1 before the wedge at 2 gives 0, the wedge
// at 0 before wavy at 1 gives 7.
TEST(StereoOrderTest, Table) {
    struct Case {
        const char* name;
        int32_t nodeType;
        std::vector<StereoNeighbour> neighbours;
        bool suppressWideEnd;
        int32_t code;
        int32_t first; // L[0] when the code is 7
    } cases[] = {
        {"two neighbours", 1, {N(0, -1, 7), N(1, 0)}, false, 0, 0},
        {"five neighbours", 1, {N(0, -1, 7), N(1, 0), N(0, 1), N(-1, 0), N(1, 1)}, false, 0, 0},
        {"narrow-end wedge third", 1, {N(0, -1), N(1, 0), N(-1, 1, 7), N(-1, -0.3)}, false, 7, 2},
        {"wide-end wedge falls back", 1, {N(0, -1), N(1, 0, 8), N(-1, 1), N(-1, -0.3)}, false, 7, 1},
        {"wide-end only, suppressed", 1, {N(0, -1), N(1, 0, 8), N(-1, 1), N(-1, -0.3)}, true, 0, 0},
        {"wide-end and bold, suppressed", 1, {N(0, -1, 6), N(1, 0, 8), N(-1, 1), N(-1, -0.3)}, true, 7, 1},
        {"wavy first", 1, {N(0, -1, 5), N(1, 0, 9), N(-1, 1, 7), N(-1, -0.3)}, false, 0, 0},
        {"narrow-end before wavy", 1, {N(0, -1, 7), N(1, 0, 9), N(-1, 1), N(-1, -0.3)}, false, 7, 0},
        {"double bonds do not count", 1, {N(0, -1, 7, 2), N(1, 0), N(-1, 1), N(-1, -0.3)}, false, 0, 0},
        {"zero vector", 1, {N(0, -1, 7), N(0, 0), N(-1, 1), N(-1, -0.3)}, false, 0, 0},
        {"hydrogen dot", 10, {N(0, -1), N(1, 0.5), N(-1, 0.5)}, false, 7, -1},
    };
    for (const Case& c : cases) {
        // The flag is process-wide, so every row sets it, and it is put back to false after the
        // loop for the tests that follow.
        Objects_SuppressWideEndOnlyStereo() = c.suppressWideEnd;
        // The vector starts with a stale entry to show that a found ordering replaces the contents
        // instead of adding to them.
        std::vector<int32_t> order{42};
        const int32_t code = Stereo_OrderNeighbours(DPoint{}, c.nodeType, &c.neighbours, order);
        EXPECT_EQ(code, c.code) << c.name;
        if (c.code == 7 && code == 7) {
            ASSERT_EQ(order.size(), 4u) << c.name;
            EXPECT_EQ(order[0], c.first) << c.name;
        }
    }
    Objects_SuppressWideEndOnlyStereo() = false;
    std::vector<int32_t> untouched{42};
    EXPECT_EQ(Stereo_OrderNeighbours(DPoint{}, 1, nullptr, untouched), 0);
    EXPECT_EQ(untouched, std::vector<int32_t>{42}) << "no list: L is left as it was";
}

// The ordering has four places even for three neighbours, with -1 standing for the missing one.
// With a wedge the wedge leads and -1 closes the list. For node type 11 no bond needs a mark: the
// implied hydrogen is itself the lead and takes place 0.
TEST(StereoOrderTest, ThreeNeighboursHaveAnEmptyPlace) {
    const std::vector<StereoNeighbour> three{N(0, -1, 7), N(1, 0.5), N(-1, 0.5)};
    std::vector<int32_t> order;
    ASSERT_EQ(Stereo_OrderNeighbours(DPoint{}, 1, &three, order), 7);
    EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2, -1})) << "the empty place comes last";
    const std::vector<StereoNeighbour> plain{N(0, -1), N(1, 0.5), N(-1, 0.5)};
    ASSERT_EQ(Stereo_OrderNeighbours(DPoint{}, 11, &plain, order), 7);
    EXPECT_EQ(order[0], -1) << "node type 11: the hydrogen comes first";
}

class StereoDrawingTest : public StructureTest {
protected:
    // Each row of bonds holds the two atom indices, the bond order and the display type. With kind
    // 0 the target is an index into the atoms and the answer a handedness; otherwise it is an
    // index into the bonds, the answer is +1 for cis or -1 for trans, and stereoA and stereoB are
    // the atoms it refers to.
    struct Fixture {
        const char* name;
        int atomCount;
        double atoms[8][2];
        int bondCount;
        int bonds[8][4];
        int kind;
        int target;
        int answer;
        int stereoA, stereoB;
    };

    // The two vectors map fixture indices to objects, so atoms and bonds have to be made in
    // fixture order. Clearing them drops only the pointers; the drawings of earlier fixtures stay
    // on the page, unconnected to the new one.
    void Build(const Fixture& f) {
        atoms.clear();
        bonds.clear();
        for (int i = 0; i < f.atomCount; ++i)
            atoms.push_back(Atom(f.atoms[i][0], f.atoms[i][1]));
        for (int i = 0; i < f.bondCount; ++i)
            bonds.push_back(Bond(atoms[size_t(f.bonds[i][0])], atoms[size_t(f.bonds[i][1])],
                                 int8_t(f.bonds[i][2]), int8_t(f.bonds[i][3])));
    }

    int Index(const SVAtom* atom) const {
        // An atom that is not in the fixture gives atoms.size(), which is no valid index.
        return int(std::find(atoms.begin(), atoms.end(), atom) - atoms.begin());
    }

    std::vector<SVAtom*> atoms;
    std::vector<SVBond*> bonds;
};

// +1 for an even permutation of 0..n-1, -1 for an odd one.
int Parity(std::vector<int> p) {
    // Each swap puts the value p[i] into its own place, so the loop ends after at most n - 1
    // swaps, and every swap turns the sign. {1,2,0} becomes {2,1,0} and then {0,1,2}: two swaps,
    // so +1. The values must be a permutation of 0..n-1; a repeated value would keep the loop
    // running.
    int sign = 1;
    for (size_t i = 0; i < p.size(); ++i)
        while (p[i] != int(i)) {
            std::swap(p[i], p[size_t(p[i])]);
            sign = -sign;
        }
    return sign;
}

TEST_F(StereoDrawingTest, AgreesWithRdkit) {
    static const Fixture kFixtures[] = {
#include "document/tests/data/stereo_order_rdkit.inc"
    };
    for (const Fixture& f : kFixtures) {
        Build(f);
        if (f.kind == 0) {
            SVAtom* centre = atoms[size_t(f.target)];
            std::vector<SVBond*> list;
            ASSERT_EQ(SVAtom::ComputeStereoOrdering(centre, list), 7) << f.name;
            std::vector<int> places;
            // Expresses the list as places in the centre's own bond order, the order the stored
            // answer refers to. An empty entry is not found and gets bonds.size(), which is 3 for
            // a centre with three bonds and so still completes a permutation of four.
            for (SVBond* bond : list)
                places.push_back(
                    int(std::find(centre->bonds.begin(), centre->bonds.end(), bond) - centre->bonds.begin()));
            EXPECT_EQ(Parity(places), f.answer) << f.name << ": clockwise from L[1] seen from L[0]";
            continue;
        }
        SVBond* bond = bonds[size_t(f.target)];
        std::vector<SVBond*> ring;
        ASSERT_TRUE(SVBond::ComputeCircularOrdering(bond, ring)) << f.name;
        ASSERT_EQ(ring.size(), 4u) << f.name;
        // Around the bond the list alternates: places 0 and 2 (or 1 and 3) lie trans, places
        // 0 and 3 (or 1 and 2) cis.
        int placeA = -1, placeB = -1;
        for (int i = 0; i < 4; ++i) {
            // A bent end with one substituent leaves a place empty. Places 0 and 1 belong to atom1
            // and places 2 and 3 to atom2, which decides from which end the far atom is taken.
            if (!ring[size_t(i)]) continue;
            const int farAtom = Index(ring[size_t(i)]->OtherAtom(i < 2 ? bond->atom1 : bond->atom2));
            if (farAtom == f.stereoA || farAtom == f.stereoB) (i < 2 ? placeA : placeB) = i;
        }
        ASSERT_TRUE(placeA >= 0 && placeB >= 0) << f.name << ": RDKit's stereo atoms are listed";
        // The parity of the sum tells the two relations apart: places 0 and 3, or 1 and 2, add up
        // to 3 and mean cis; 0 and 2, or 1 and 3, add up to an even number and mean trans.
        const int relation = (placeA + placeB) % 2 ? 1 : -1;
        EXPECT_EQ(relation, f.answer) << f.name << ": +1 cis, -1 trans";
    }
}

TEST_F(StereoDrawingTest, CircularOrderingNeedsBentEnds) {
    SVAtom* p = Atom(0, 0);
    SVAtom* q = Atom(1000, 0);
    SVBond* bond = Bond(p, q, 2, 0);
    // Only P has a substituent so far, and Q ends the chain, so there is nothing to order at that
    // end.
    Bond(p, Atom(-500, -870));
    std::vector<SVBond*> ring;
    EXPECT_FALSE(SVBond::ComputeCircularOrdering(bond, ring)) << "a terminal atom";
    // The new bond leaves Q 50 down over 1000 across, some 3 degrees off the line of the double
    // bond. That is too straight to say on which side it lies.
    Bond(q, Atom(2000, 50));
    EXPECT_FALSE(SVBond::ComputeCircularOrdering(bond, ring)) << "almost straight on at Q";
    SVBond* single = Bond(Atom(0, 500), Atom(500, 500));
    EXPECT_FALSE(SVBond::ComputeCircularOrdering(single, ring)) << "not a double bond";
}

TEST(StereoTableTest, OrdersWriterTables) {
    std::vector<StereoTableAtom> atoms(5);
    atoms[0].position = DPoint{0, 0};
    const double at[4][2] = {{0, -1}, {1, 0.3}, {-0.8, 0.6}, {-0.9, -0.35}};
    std::vector<StereoTableBond> bonds;
    for (int i = 0; i < 4; ++i) {
        atoms[size_t(i + 1)].position = DPoint{at[i][1], at[i][0]};
        // Every bond runs from the neighbour to atom 0, so the centre is its second atom. Display
        // 8 on bond 2 therefore has to be turned round before it is judged, which makes it the
        // leading wedge.
        bonds.push_back(StereoTableBond{int16_t(i + 1), 0, 1, int8_t(i == 2 ? 8 : 1)});
        // The entry carries other bits above the bond index. The result below is the plain index
        // 2, so the upper bits have to be masked off before the bond table is used.
        atoms[0].bonds.push_back(i | 0x70000);
    }
    std::vector<int16_t> out;
    EXPECT_EQ(StereoTable_OrderNeighbours(0, atoms, bonds, out), 7);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], 2) << "WedgeEnd seen from the centre at its end is a narrow-end wedge";
    bonds[1].atom1 = -1;
    EXPECT_EQ(StereoTable_OrderNeighbours(0, atoms, bonds, out), 0) << "a negative atom index";
}

} // namespace
