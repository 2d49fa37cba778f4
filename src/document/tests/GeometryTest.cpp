// Atom geometry and bond placement: the largest gap, the geometry routines, finding bonds by
// their end indices, label characters, and where a new bond drawn from an atom ends.
#include <gtest/gtest.h>

#include <cmath>

#include "document/AtomGeometry.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/tests/StructureStandIns.h"

using standin::GiveLabel;
using standin::StructureTest;

namespace {

// Checks the angle and distance routines directly with worked numbers, then builds atoms and bonds
// on a page and asks an atom where its next bond would end. Coordinates run y downward, so an
// angle of 270 degrees points up. DPoint is written y first, while the fixture's Atom takes x
// first. Placement depends on the bonds an atom already has, so the structure has to be joined up
// before the question is put.
constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;

// The gap written back belongs to the bisector that was chosen, not to the widest gap: for 0 and
// 181 degrees the upward 270.5 wins and the gap is 179, although 181 exists. Results are wrapped
// into 0 to 2 pi, so the bisector of -179 and 0 comes out as 270.5 and not as -89.5.
TEST(LargestGapTest, Cases) {
    struct Case {
        const char* name;
        std::vector<double> angles;
        std::vector<double> preferred;
        double bisector;
        double gap;
    } cases[] = {
        {"one angle a: a + pi with gap 2pi", {0.5}, {}, 0.5 + kPi, 2 * kPi},
        {"one angle near 2pi wraps", {5.0}, {}, 5.0 + kPi - 2 * kPi, 2 * kPi},
        {"two opposite: the upward bisector wins", {0.0, kPi}, {}, 1.5 * kPi, kPi},
        {"a clear largest gap", {0.0, 90 * kDeg, 180 * kDeg}, {}, 270 * kDeg, 180 * kDeg},
        {"near tie with a horizontal first stays",
         {90 * kDeg, 270 * kDeg + 2 * kDeg},
         {},
         181 * kDeg,
         182 * kDeg},
        // Gaps of 181 and 179 degrees: the first bisects downward (90.5), the second upward.
        {"near tie goes up", {0.0, 181 * kDeg}, {}, 270.5 * kDeg, 179 * kDeg},
        // Gaps of 179 and 181 degrees: without a preferred angle the first (bisecting up at
        // 270.5) stays; a double bond at 181 degrees has its opposite (1 degree) in the second.
        {"near tie without preferred", {-179 * kDeg, 0.0}, {}, 270.5 * kDeg, 179 * kDeg},
        {"near tie goes to the preferred opposite",
         {-179 * kDeg, 0.0},
         {181 * kDeg},
         90.5 * kDeg,
         181 * kDeg},
    };
    for (Case& c : cases) {
        // No gap can be negative, so a value that was never written would show.
        double gap = -1;
        const double result = Angles_LargestGap(&gap, c.angles, &c.preferred);
        EXPECT_NEAR(result, c.bisector, 1e-9) << c.name;
        EXPECT_NEAR(gap, c.gap, 1e-9) << c.name;
    }
    std::vector<double> none;
    double untouched = 7;
    EXPECT_EQ(Angles_LargestGap(&untouched, none, nullptr), 0.0);
    EXPECT_EQ(untouched, 7) << "an empty list leaves the gap unwritten";
}

TEST(GeometryRoutineTest, PlaceAtDistanceAndIntersections) {
    DPoint p{5, 5};
    // With both points equal there is no direction to keep, so the routine falls back to straight
    // up: y goes from 5 to 5 - 10 = -5.
    Geom_PlaceAtDistance(p, DPoint{5, 5}, 10);
    EXPECT_EQ(p.y, -5.0) << "p at the origin moves straight up";
    EXPECT_EQ(p.x, 5.0);
    DPoint q{3, 7};
    // The point lies to the right of the origin at x 1, so distance 2 puts it at x 3. The exact
    // comparison on y allows no rounding from a trip through an angle.
    Geom_PlaceAtDistance(q, DPoint{3, 1}, 2);
    EXPECT_EQ(q.y, 3.0) << "a shared y stays exact";
    EXPECT_EQ(q.x, 3.0);

    DPoint out{99, 99};
    // The arguments are y, x pairs: the first line runs along y 0 to x 10, and the second starts
    // at that very end.
    EXPECT_TRUE(Geom_LineIntersection(0, 0, 0, 10, 0, 10, 10, 10, out)) << "touching at an end";
    EXPECT_EQ(out.x, 10.0);
    EXPECT_FALSE(Geom_LineIntersection(0, 0, 0, 10, 0, 5, 0, 20, out)) << "parallel overlap";
    EXPECT_EQ(Geom_Distance(DPoint{0, 3}, DPoint{4, 0}), 5.0);
    EXPECT_EQ(Geom_PointRectDistanceSquared(DPoint{5, 5}, DRect{0, 0, 10, 10}), 0.0);
    // The point is 3 below and 4 to the right of the corner, and 9 + 16 = 25 is returned without
    // taking the root.
    EXPECT_EQ(Geom_PointRectDistanceSquared(DPoint{13, 14}, DRect{0, 0, 10, 10}), 25.0);
    EXPECT_FALSE(Geom_IsNear(DPoint{0, 0}, DPoint{0, 1}, 1)) << "strict";
}

class PlacementTest : public StructureTest {};

// The bond stores -1 at a and 2 at b. A requested -1 accepts any index, a requested 0 accepts a
// stored -1, and other numbers must match exactly.
TEST_F(PlacementTest, FindBondToMatchesStoredMinusOneForZero) {
    SVAtom* a = Atom(0, 0);
    SVAtom* b = Atom(100, 0);
    SVBond* bond = Bond(a, b, 1, 1, -1, 2);
    struct Case {
        const char* name;
        int8_t here, there;
        bool found;
    } cases[] = {{"any, any", -1, -1, true},
                 {"0 finds stored -1", 0, 2, true},
                 {"1 misses -1", 1, 2, false},
                 {"wrong far index", -1, 1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(a->FindBondTo(b, c.here, c.there) == bond, c.found) << c.name;
    // The first index belongs to the atom that is asked, so the pair swaps when b does the asking.
    EXPECT_EQ(b->FindBondTo(a, 2, 0), bond) << "from the other side";
}

TEST_F(PlacementTest, NoBondsGoesStraightDown) {
    SVAtom* a = Atom(100, 100);
    // Starts at a value that is not the answer, so that -1 proves the index was written.
    int8_t index = 5;
    DPoint end;
    a->NextBondPoint(DPoint{100, 100}, 450, index, end, 1);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(end.x, 100.0);
    EXPECT_EQ(end.y, 550.0);
}

// The triple bond arrives along 300 across and 100 down, and the new one must leave in the same
// direction instead of bending as a chain does.
TEST_F(PlacementTest, FromATripleBondContinuesStraightOn) {
    SVAtom* n = Atom(0, 0);
    SVAtom* a = Atom(300, 100);
    Bond(n, a, 3, 1);
    int8_t index = -1;
    DPoint end;
    a->NextBondPoint(a->position, 450, index, end, 1);
    const double angle = std::atan2(end.y - a->position.y, end.x - a->position.x);
    EXPECT_NEAR(angle, std::atan2(100.0, 300.0), 1e-9) << "180 degrees from the triple bond";
    EXPECT_NEAR(Geom_Distance(end, a->position), 450, 1e-9);
}

TEST_F(PlacementTest, DrawnChainZigzags) {
    SVAtom* atoms[6];
    atoms[0] = Atom(0, 0);
    atoms[1] = Atom(390, 225);
    // The first bond, about 450 long, falls at about 30 degrees. It sets the pattern: odd bonds go
    // down and even ones go up.
    Bond(atoms[0], atoms[1]);
    for (int i = 2; i < 6; ++i) {
        int8_t index = -1;
        DPoint end;
        atoms[i - 1]->NextBondPoint(atoms[i - 1]->position, 450, index, end, 1);
        atoms[i] = page()->CreateAtom(end, atoms[i - 1]->Parent(), -1);
        // The bond must exist before the next turn of the loop. An atom without bonds would send
        // its next one straight down, and the zigzag would be lost.
        Bond(atoms[i - 1], atoms[i]);
    }
    for (int i = 1; i < 6; ++i) {
        const double dy = atoms[i]->position.y - atoms[i - 1]->position.y;
        EXPECT_GT(atoms[i]->position.x, atoms[i - 1]->position.x) << "the chain runs on, bond " << i;
        EXPECT_EQ(dy > 0, i % 2 == 1) << "sides alternate, bond " << i;
    }
}

TEST_F(PlacementTest, LabelCharacterAtTheAtomCountsAsTheAtom) {
    SVAtom* a = Atom(1000, 1000);
    GiveLabel(a, "OH", NodeType::LabelLeft);
    int8_t index = 9;
    DPoint centre;
    a->LabelCharAtPoint(DPoint{1000, 1000}, index, &centre);
    EXPECT_EQ(index, -1) << "the first character is the atom itself";
    a->LabelCharAtPoint(DPoint{1000, 1100}, index, &centre);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(centre.x, 1100.0);
    // The attach point of an index agrees with the centre reported for that character, while -1
    // gives the atom's own position.
    EXPECT_EQ(a->GetAttachPoint(1).x, 1100.0);
    EXPECT_EQ(a->GetAttachPoint(1).y, 1000.0);
    EXPECT_EQ(a->GetAttachPoint(-1).x, 1000.0);
}

TEST_F(PlacementTest, MergeParentsOfOneContainerDoesNothing) {
    SVAtom* a = Atom(0, 0);
    SVAtom* b = Atom(100, 0, a->Parent());
    // Closes the step that holds the setup, so the count below covers the merge alone.
    doc.CommitPendingUndo();
    a->MergeParents(b);
    EXPECT_EQ(PendingRecords(), 0u);
    SVAtom* c = Atom(500, 0);
    SVObject* big = a->Parent();
    // The size decides, not the caller: c asks for the merge, but its container holds one atom
    // against two, so c is the one that moves.
    c->MergeParents(a);
    EXPECT_EQ(c->Parent(), big) << "the smaller container's members move";
}

} // namespace
