// Bond crossings: the segment test, crossings of bonds that share atoms or label characters,
// the grid (including bonds outside the extent and extents not at the origin), refreshes,
// extent changes and the undo of a recorded crossing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "document/AtomGeometry.h"
#include "document/SVBond.h"
#include "document/tests/StructureStandIns.h"

using standin::GiveLabel;
using standin::StructureTest;

namespace {

// Each row names two segments and a tolerance. Segment a always runs from (0, 0) to (0, 10), so
// only b and t decide the result. Collinear and parallel rows expect false even though b lies
// within the tolerance of a: closeness counts only where an end meets the other segment's
// interior.
TEST(SegmentsCrossTest, Table) {
    struct Case {
        const char* name;
        DPoint a1, a2, b1, b2;
        // In the unit of the coordinates: with t = 1 an end 0.5 away from the other segment still
        // counts as touching it, an end 2 away does not.
        double t;
        bool cross;
    } cases[] = {
        {"proper crossing", {0, 0}, {0, 10}, {-5, 5}, {5, 5}, 0, true},
        {"shared end point", {0, 0}, {0, 10}, {0, 10}, {5, 15}, 1, false},
        {"end within tolerance of the interior", {0, 0}, {0, 10}, {0.5, 5}, {5, 5}, 1, true},
        {"end outside the tolerance", {0, 0}, {0, 10}, {2, 5}, {5, 5}, 1, false},
        {"collinear overlapping", {0, 0}, {0, 10}, {0, 5}, {0, 15}, 1, false},
        {"parallel close", {0, 0}, {0, 10}, {0.5, 0}, {0.5, 10}, 1, false},
        {"touching ends with zero tolerance", {0, 0}, {0, 10}, {0, 10}, {0, 20}, 0, false},
        {"apart", {0, 0}, {0, 10}, {20, 0}, {30, 10}, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Geom_SegmentsCross(c.a1, c.a2, c.b1, c.b2, c.t), c.cross) << c.name;
}

class CrossingTest : public StructureTest {
protected:
    // With the extent fixed at 0 to 10000 both ways, the coordinates alone tell whether a line
    // lies inside the grid or beyond it.
    void SetUp() override { page()->SetExtent(DRect{0, 0, 10000, 10000}); }
    // Takes x before y and makes two new atoms, so lines made here share no atom and the rule for
    // bonds at one atom does not apply to them.
    SVBond* Line(double x1, double y1, double x2, double y2) { return Bond(Atom(x1, y1), Atom(x2, y2)); }
};

// The lines meet at x 2000, y 1000. The test asks for no refresh before it looks, so the crossing
// has to be there once the second bond is made.
TEST_F(CrossingTest, NewBondsFindTheirCrossings) {
    SVBond* a = Line(1000, 1000, 3000, 1000);
    SVBond* b = Line(2000, 0, 2000, 2000);
    EXPECT_EQ(a->crossings.count(b), 1u);
    EXPECT_EQ(b->crossings.count(a), 1u) << "kept symmetric";
    SVBond* c = Line(5000, 5000, 6000, 6000);
    EXPECT_TRUE(c->crossings.empty());
}

TEST_F(CrossingTest, BondsAtOneAtomCrossOnlyAtDifferentCharacters) {
    SVAtom* centre = Atom(2000, 2000);
    GiveLabel(centre, "NH", NodeType::LabelAuto);
    SVAtom* far1 = Atom(2000, 4000);
    SVAtom* far2 = Atom(1800, 4000);
    SVBond* a = Bond(centre, far1, 1, 1, 0, -1);
    SVBond* b = Bond(centre, far2, 1, 1, 0, -1);
    EXPECT_TRUE(a->crossings.empty()) << "same atom, same character";
    // This bond starts at the second character, right of where a and b start, but ends at x 1900,
    // left of a's end at 2000, so it must change sides with a. The end of b at 1800 stays left of
    // it, so those two do not meet.
    SVBond* c = Bond(centre, Atom(1900, 4000), 1, 1, 1, -1);
    EXPECT_EQ(c->crossings.count(a), 1u) << "at another character the lines may cross";
    EXPECT_EQ(c->crossings.count(b), 0u) << "parallel to it";
}

TEST_F(CrossingTest, GridCoversBondsOutsideAndShiftedExtents) {
    SVBond* a = Line(-3000, -2000, -1000, -2000);
    SVBond* b = Line(-2000, -3000, -2000, -1000);
    EXPECT_EQ(a->crossings.count(b), 1u) << "negative coordinates: a square beyond the extent holds both";
    page()->SetExtent(DRect{20000, 20000, 30000, 30000});
    std::set<SVBond*>& pending = page()->PendingBonds();
    // Clears what the extent change left pending before new bonds are made; the set is passed by
    // reference and shrinks as bonds are renewed.
    page()->RefreshCrossingGrid(pending, 0);
    SVBond* c = Line(24000, 21000, 26000, 21000);
    SVBond* d = Line(25000, 20500, 25000, 22000);
    EXPECT_EQ(c->crossings.count(d), 1u) << "an extent that does not start at the origin";
    // DPoint takes the vertical coordinate first, unlike Line: this is y 21000, x 25000, a point
    // on c.
    auto nearby = page()->FindBondsNearPoint(DPoint{21000, 25000});
    ASSERT_NE(nearby, nullptr);
    EXPECT_EQ(nearby->count(c), 1u);
    EXPECT_EQ(page()->FindBondCrossings(nullptr), nullptr) << "no bond";
}

TEST_F(CrossingTest, RefreshCountsAndExtentChanges) {
    SVBond* a = Line(100, 100, 200, 200);
    SVBond* b = Line(300, 300, 400, 400);
    std::set<SVBond*> pending{a, b};
    // The set is ordered by address, so which of the two bonds is renewed first is not fixed; only
    // the size can be checked here. A count of 0, below, sets no limit.
    page()->RefreshCrossingGrid(pending, 1);
    EXPECT_EQ(pending.size(), 1u) << "count 1 renews exactly one bond";
    page()->RefreshCrossingGrid(pending, 0);
    EXPECT_TRUE(pending.empty());
    EXPECT_TRUE(page()->GridHolds(a));
    page()->SetExtent(page()->Extent());
    EXPECT_TRUE(page()->GridHolds(a)) << "the same extent changes nothing";
    page()->SetExtent(DRect{0, 0, 5000, 5000});
    EXPECT_FALSE(page()->GridHolds(a)) << "a new extent empties the grid";
    EXPECT_FALSE(page()->GridHolds(b));
}

// A new extent places the bonds already drawn again, also those not yet brought up to date, so
// that a later bond still meets them; so does turning to another page of the document, whose
// extent the page takes.
TEST_F(CrossingTest, BondsFromBeforeAnExtentChangeAreStillMet) {
    SVBond* a = Line(1000, 1000, 3000, 1000);
    // Puts a in the grid first, so that the extent change has to place again a bond it already
    // held, not just one still waiting.
    page()->RefreshCrossingGrid(page()->PendingBonds(), 0);
    ASSERT_TRUE(page()->GridHolds(a));
    // The right end of a, at x 3000, now lies outside, while its crossing with b at x 2000, y 1000
    // is inside.
    page()->SetExtent(DRect{0, 0, 2500, 2500});
    SVBond* b = Line(2000, 0, 2000, 2000);
    EXPECT_EQ(b->crossings.count(a), 1u) << "after SetExtent";

    doc.Drawings().push_back(std::make_unique<SVDrawing>(&doc, nullptr));
    SVDrawing* second = doc.Drawings().back().get();
    second->SetExtent(DRect{0, 0, 40000, 40000});
    // Here c repeats the course of a, and d below that of b, this time on the second drawing;
    // points are given as y, x.
    SVAtom* p1 = second->CreateAtom(DPoint{1000, 1000}, nullptr, -1);
    SVAtom* p2 = second->CreateAtom(DPoint{1000, 3000}, nullptr, -1);
    SVBond* c = second->CreateBond(p1, p2, 1, 1, -1, -1, -1);
    second->RefreshCrossingGrid(second->PendingBonds(), 0);
    // Turning the page replaces the second drawing's extent of 40000 by the 2500 of the first,
    // which is an extent change without a direct call of SetExtent.
    doc.SetCurrentDrawing(1);
    ASSERT_EQ(second->Extent().right, page()->Extent().right) << "the page takes the extent";
    SVAtom* q1 = second->CreateAtom(DPoint{0, 2000}, nullptr, -1);
    SVAtom* q2 = second->CreateAtom(DPoint{2000, 2000}, nullptr, -1);
    SVBond* d = second->CreateBond(q1, q2, 1, 1, -1, -1, -1);
    EXPECT_EQ(d->crossings.count(c), 1u) << "after turning the page";
}

TEST_F(CrossingTest, UndoOfARecordedCrossingRestoresTheSet) {
    SVBond* a = Line(1000, 1000, 3000, 1000);
    doc.CommitPendingUndo();
    // While suspended, making b records no crossing with a, which leaves the crossing to be
    // entered later as a step of its own. The counter does not belong to the document, so it is
    // set back right after.
    Objects_CrossingRefreshSuspension() = 1;
    SVBond* b = Line(2000, 0, 2000, 2000);
    Objects_CrossingRefreshSuspension() = 0;
    EXPECT_TRUE(a->crossings.empty());
    // Closes the step that made b. Without this the undo below would take back the making of b
    // together with the crossing.
    doc.CommitPendingUndo();
    a->AddCrossingIfIntersects(b);
    ASSERT_EQ(a->crossings.count(b), 1u);
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_TRUE(a->crossings.empty()) << "undo restores this bond's set";
    EXPECT_EQ(b->crossings.count(a), 0u);
}

// Beyond the extent the grid is cut into squares: a query there meets the bonds nearby, not
// every bond outside; bonds too long for the squares still meet, and are met by, every box.
TEST_F(CrossingTest, BeyondTheExtentQueriesMeetOnlyNearbyBonds) {
    std::vector<SVBond*> chain;
    SVAtom* last = Atom(20000, 20000);
    for (int i = 1; i <= 200; ++i) {
        // The chain zigzags between x 20000 and 20150, 260 further down for each bond, so chain[k]
        // runs from y 20000 + 260k to 20000 + 260(k + 1), all of it beyond the extent.
        SVAtom* next = Atom(20000 + (i % 2) * 150, 20000 + i * 260.0);
        chain.push_back(Bond(last, next));
        last = next;
    }
    page()->RefreshCrossingGrid(page()->PendingBonds(), 0);
    // The point is y 46000, x 20000, the atom shared by chain[99] and chain[100], so both must be
    // among the bonds returned.
    auto nearby = page()->FindBondsNearPoint(DPoint{20000 + 100 * 260.0, 20000});
    ASSERT_NE(nearby, nullptr);
    EXPECT_EQ(nearby->count(chain[99]), 1u);
    EXPECT_EQ(nearby->count(chain[100]), 1u);
    EXPECT_LT(nearby->size(), 20u) << "only the bonds around the point";

    // At y 46130, halfway down chain[100], which passes x 20075 there; the line from 19900 to
    // 20300 therefore cuts it.
    SVBond* across = Line(19900, 20000 + 100.5 * 260, 20300, 20000 + 100.5 * 260);
    EXPECT_EQ(across->crossings.count(chain[100]), 1u) << "a crossing beyond the extent is found";
    // At y 33130, within the span of chain[50] from 33000 to 33260.
    SVBond* longOne = Line(-1e7, 20000 + 50.5 * 260, 1e7, 20000 + 50.5 * 260);
    EXPECT_EQ(longOne->crossings.count(chain[50]), 1u) << "a bond wider than the squares meets what it crosses";
    // It spans the same 33000 to 33260 but at x 5000000, far from the chain, so it can meet only
    // the long bond.
    SVBond* late = Line(5e6, 20000 + 50 * 260, 5e6, 20000 + 51 * 260);
    EXPECT_EQ(late->crossings.count(longOne), 1u) << "and is met by bonds made after it";
    page()->RefreshCrossingGrid(page()->PendingBonds(), 0);
    EXPECT_TRUE(page()->GridHolds(longOne));

    chain[100]->atom2->MoveTo(DPoint{9e5, 9e5});
    // The test marks the grid stale and queues the moved bond itself, so the refresh has to enter
    // chain[100] again with its new, very long course.
    page()->GridStale() = true;
    page()->PendingBonds().insert(chain[100]);
    page()->RefreshCrossingGrid(page()->PendingBonds(), 0);
    nearby = page()->FindBondsNearPoint(DPoint{20000 + 100 * 260.0, 20000});
    EXPECT_EQ(nearby->count(chain[100]), 1u) << "its first atom stayed";
    page()->SetExtent(DRect{0, 0, 5000, 5000});
    EXPECT_FALSE(page()->GridHolds(chain[0])) << "a new extent empties the squares too";
}

// Not a timed assertion: the cost of entering and testing lattices of crossing lines of growing
// size, printed for the record.
TEST_F(CrossingTest, LatticesOfCrossingLines) {
    for (int n : {10, 20, 40}) {
        // A new document for each size keeps the bonds of the smaller lattices out of both the
        // count and the time.
        Document lattice;
        SVDrawing* drawing = lattice.Drawings()[0].get();
        drawing->SetExtent(DRect{0, 0, 10000, 10000});
        const double step = 9600.0 / n;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 2 * n; ++i) {
            // For n = 10 the step is 960 and the lines lie at 200 to 8840; for n = 40 it is 240
            // and they end at 9560. All stay between 50 and 9950, so each vertical line crosses
            // each horizontal one.
            const double at = 200 + (i % n) * step;
            const bool vertical = i < n;
            SVAtom* a = drawing->CreateAtom(vertical ? DPoint{50, at} : DPoint{at, 50}, nullptr, -1);
            SVAtom* b = drawing->CreateAtom(vertical ? DPoint{9950, at} : DPoint{at, 9950}, nullptr, -1);
            drawing->CreateBond(a, b, 1, 1, -1, -1, -1);
        }
        // Taken before the counting loop, so the figure covers only making the atoms and bonds.
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        size_t crossings = 0;
        for (SVObject* object : drawing->KindList(SVObjectKind::Bond))
            crossings += static_cast<SVBond*>(object)->crossings.size();
        // There are n * n crossing points and both bonds of a pair hold an entry: 200 for n = 10.
        EXPECT_EQ(crossings, size_t(2 * n * n)) << n << " by " << n;
        std::printf("[ timing ] %3d bonds, %5zu crossing entries: %7.1f ms\n", 2 * n, crossings, ms);
    }
}

} // namespace

