// Bonds: type and order changes and when they reparse labels, line extents, hit testing, end
// transfer with undo, and removal from the drawing with the crossing sets.
#include <gtest/gtest.h>

#include <cmath>

#include "document/AtomGeometry.h"
#include "document/PropertyChanges.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/Undo.h"
#include "document/tests/ObjectStandIns.h"
#include "document/tests/StructureStandIns.h"

using standin::GiveLabel;
using standin::Script;
using standin::StructureTest;

namespace {

// Checks bonds on a test page, from type changes and outlines to undo and the crossing grid. The
// fixture's builders fill its atoms, and for labelled bonds its bond, while other tests make their
// own. Tests that count undo records or replay them commit the setup first, so that one step holds
// just the change under test. Expected sizes are computed from the bond's own widths and spacing,
// not from fixed numbers, and points are written with the vertical value first.
class BondTest : public StructureTest {
protected:
    // Two labelled atoms whose label parser counts how often it is made.
    void Labelled() {
        a = Atom(0, 0);
        b = Atom(1000, 0);
        GiveLabel(a, "CH3", NodeType::LabelAuto);
        GiveLabel(b, "CH3", NodeType::LabelAuto);
        bond = Bond(a, b);
        Script().needed = 3;
        // Closes the setup step, so the pending count starts at 0 for the tests that use this
        // pair.
        doc.CommitPendingUndo();
    }
    // A chain of four atoms along the x axis, a and b its first two: its bonds a-b, b-c, c-d.
    struct Chain {
        SVAtom *c, *d;
        SVBond *ab, *bc, *cd;
    };
    // Sets the fixture's a and b as a side effect and returns the other two atoms with the three
    // bonds.
    Chain FourAtomChain() {
        Chain chain;
        chain.c = Atom(2000, 0);
        chain.d = Atom(3000, 0);
        a = Atom(0, 0);
        b = Atom(1000, 0);
        chain.ab = Bond(a, b);
        chain.bc = Bond(b, chain.c);
        chain.cd = Bond(chain.c, chain.d);
        return chain;
    }
    SVAtom* a = nullptr;
    SVAtom* b = nullptr;
    SVBond* bond = nullptr;
};

// The cases run in sequence on one bond, each starting from the values the one before left. The
// third starts at order 2 and drops to order 1, yet as a query bond it must not reparse the
// labels.
TEST_F(BondTest, TypeAndOrderChangesReparseOnlyWhenValenceMayChange) {
    Labelled();
    bond->SetTypeAndOrder(1, 1);
    EXPECT_EQ(PendingRecords(), 0u) << "present values post nothing";
    struct Case {
        const char* name;
        int8_t display, order;
        bool reparses;
    } cases[] = {
        {"1 to wedge 7", 7, 1, false},
        {"wedge to order 2", 1, 2, true},
        {"order 2 to query 15 order 1", 15, 1, false},
        {"query to dative 12", 12, 1, true},
        {"dative to plain", 1, 1, true},
    };
    for (const Case& c : cases) {
        // The parser count keeps growing over the cases, so each compares with its value just
        // before the change.
        const int before = Script().made;
        bond->SetTypeAndOrder(c.display, c.order);
        EXPECT_EQ(Script().made > before, c.reparses) << c.name;
        EXPECT_EQ(bond->displayType, c.display) << c.name;
    }
    // Nothing was committed inside the loop, so the five changes form one undo step back to type
    // 1, order 1.
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(bond->displayType, 1);
    EXPECT_EQ(bond->order, 1) << "one step restores the first values";
}

TEST_F(BondTest, SetBuildersGatherTheAtomsOfBondsAndTheBondsOfAtoms) {
    const auto [c, d, ab, bc, cd] = FourAtomChain();
    SVObjectSet atoms;
    Drawing_AtomsOfBonds(SVObjectSet{ab, bc}, atoms);
    EXPECT_EQ(atoms, (SVObjectSet{a, b, c})) << "two bonds sharing an atom add three atoms";
    SVObjectSet bonds;
    // Atom b is the end of one bond and the start of the next, so both are found. The later call
    // with d adds only cd to the same set.
    Drawing_BondsOfAtoms(SVObjectSet{b}, bonds);
    EXPECT_EQ(bonds, (SVObjectSet{ab, bc}));
    Drawing_BondsOfAtoms(SVObjectSet{d}, bonds);
    EXPECT_EQ(bonds, (SVObjectSet{ab, bc, cd})) << "the set grows; nothing is removed";
}

TEST_F(BondTest, RedrawingTheSelectionRefreshesOnlyBondsWithOneSelectedAtom) {
    const auto [c, d, ab, bc, cd] = FourAtomChain();
    a->SetSelected(true);
    b->SetSelected(true);
    // Updated after the selection is set, so that a bond found invalid later was made so by
    // RedrawSelection.
    for (SVObject* object : page()->Objects())
        object->Update();
    ASSERT_TRUE(ab->IsValid() && bc->IsValid() && cd->IsValid());
    doc.RedrawSelection();
    EXPECT_TRUE(ab->IsValid()) << "both atoms selected";
    EXPECT_FALSE(bc->IsValid()) << "one atom selected, its partner not";
    EXPECT_TRUE(cd->IsValid()) << "neither atom selected";
}

TEST_F(BondTest, DrawnBoundsOfAStraightBondCoverAUnitAcrossAndItsShownTags) {
    a = Atom(0, 500);
    b = Atom(1000, 500);
    SVAtom* c = Atom(0, 1500);
    SVBond* across = Bond(a, b);
    SVBond* down = Bond(a, c);
    // A straight bond has no extent across, so its box is first made one unit thick and then grown
    // by m. With m = 2 the horizontal bond covers 498 to 503 vertically and -2 to 1002
    // horizontally.
    const double m = across->GetLineWidth() + 1;
    DRect got;
    EXPECT_EQ(across->GetDrawnBounds(got), (DRect{500 - m, -m, 501 + m, 1000 + m})) << "horizontal";
    EXPECT_EQ(down->GetDrawnBounds(got), (DRect{500 - m, -m, 1500 + m, 1 + m})) << "vertical";
    EXPECT_EQ(across->GetBounds(got), (DRect{500, 0, 500, 1000})) << "the stored extent is the segment";

    auto* tag = new standin::Tag(page(), "stereo", nullptr); // a box of 10 around (0, 0)
    {
        SVUndoSuspender quiet(&doc);
        across->AttachTag("stereo", tag, false);
    }
    // The tag's box joins the union before the margin is added, so its edge at -10 moves out to
    // -10 - m as well.
    EXPECT_EQ(across->GetDrawnBounds(got), (DRect{-10 - m, -10 - m, 501 + m, 1000 + m}));
    tag->SetVisible(false);
    EXPECT_EQ(across->GetDrawnBounds(got), (DRect{500 - m, -m, 501 + m, 1000 + m}));
}

TEST_F(BondTest, LineExtents) {
    SVAtom* p = Atom(0, 0);
    SVAtom* q = Atom(300, 0);
    SVBond* s = Bond(p, q);
    const double w = s->GetLineWidth(), b = s->GetBoldWidth(), g = s->GetBondSpacing();
    // The bond is 300 long, so g is 36; the triple bond then reaches 72 and the quadruple 108 at
    // both ends.
    EXPECT_DOUBLE_EQ(g, 0.12 * 300) << "spacing is a fraction of the bond length";
    struct Case {
        const char* name;
        int8_t order, display;
        double first, second;
    } cases[] = {
        {"bold double", 2, 0x10, g + b, g + b},
        {"double", 2, 0, g, g},
        {"triple", 3, 1, 2 * g, 2 * g},
        {"quadruple", 4, 1, 3 * g, 3 * g},
        {"plain", 1, 1, w, w},
        {"hash", 1, 3, b, b},
        {"wedge begin", 1, 7, w, 1.5 * b},
        {"wedge end", 1, 8, 1.5 * b, w},
        {"dative", 1, 12, 1.5 * b, w},
        {"query", 1, 16, w, w},
    };
    for (const Case& c : cases) {
        // Written directly to the fields, since only the measuring is tested here. Display types 7
        // and 8 mirror each other: the wide end of 1.5 bold widths is the second for 7 and the
        // first for 8.
        s->order = c.order;
        s->displayType = c.display;
        double first = 0, second = 0;
        s->GetLineExtents(first, second);
        EXPECT_DOUBLE_EQ(first, c.first) << c.name;
        EXPECT_DOUBLE_EQ(second, c.second) << c.name;
    }
}

TEST_F(BondTest, HitTestLeavesAtomsToTheAtoms) {
    page()->View()->scale = 1.0;
    SVAtom* p = Atom(0, 0);
    SVAtom* q = Atom(100, 0);
    SVBond* s = Bond(p, q);
    s->Update();
    // At scale 1 the tolerance is 3 and excluded: a point 2 off the line hits and one 3 off
    // misses. The point at x 1 lies on the line but within the 3 units that belong to the atom at
    // the end.
    EXPECT_TRUE(s->HitTest(DPoint{2, 50})) << "near the middle";
    EXPECT_FALSE(s->HitTest(DPoint{3, 50})) << "the distance must be below the tolerance";
    EXPECT_FALSE(s->HitTest(DPoint{0, 1})) << "inside the atom's square";
    EXPECT_FALSE(s->HitTest(DPoint{0, 110})) << "outside the grown box";
}

TEST_F(BondTest, ShortBondHitPolygonCollapsesOntoItsMiddle) {
    page()->View()->scale = 1.0;
    SVAtom* p = Atom(10, 10);
    // The two atoms are about 0.71 apart, less than the tolerance of 3, so no length is left
    // between their squares. The polygon's first two points then coincide, 3 away from the middle
    // at (10.25, 10.25).
    SVAtom* q = Atom(10.5, 10.5);
    SVBond* s = Bond(p, q);
    s->Update();
    const std::vector<DPoint> polygon = s->HitPolygon();
    ASSERT_EQ(polygon.size(), 5u);
    EXPECT_DOUBLE_EQ(polygon[0].x, polygon[1].x);
    EXPECT_DOUBLE_EQ(polygon[0].y, polygon[1].y);
    const double along = std::hypot(polygon[0].x - 10.25, polygon[0].y - 10.25);
    EXPECT_NEAR(along, 3.0, 1e-9) << "widened by the tolerance around the mid-point";
}

TEST_F(BondTest, TransferEndUndoesAndRedoes) {
    SVAtom* p = Atom(0, 0);
    SVAtom* q = Atom(100, 0);
    SVAtom* r = Atom(0, 100);
    // The last two arguments are the label indices of the two ends, 2 and 1.
    SVBond* s = Bond(p, q, 1, 1, 2, 1);
    doc.CommitPendingUndo();
    s->TransferEnd(q, r);
    EXPECT_EQ(s->atom2, r);
    // The transferred end loses its label index, while undo must bring back the 1 along with the
    // old atom and both atoms' bond lists.
    EXPECT_EQ(s->labelIndex2, -1);
    EXPECT_TRUE(q->bonds.empty());
    EXPECT_EQ(r->bonds, std::vector<SVBond*>{s});
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(s->atom1, p);
    EXPECT_EQ(s->atom2, q);
    EXPECT_EQ(s->labelIndex1, 2);
    EXPECT_EQ(s->labelIndex2, 1);
    EXPECT_EQ(q->bonds, std::vector<SVBond*>{s});
    EXPECT_TRUE(r->bonds.empty());
    doc.Redo();
    EXPECT_EQ(s->atom2, r) << "redo transfers again";
}

TEST_F(BondTest, RemovalClearsPartnersAndUndoRestoresTheSet) {
    SVAtom* p = Atom(0, 0);
    SVAtom* q = Atom(100, 0);
    SVBond* s = Bond(p, q);
    SVBond* x = Bond(Atom(50, -50), Atom(50, 50));
    SVBond* y = Bond(Atom(25, -50), Atom(25, 50));
    // The crossings are entered by hand and kept on both sides. Removing s therefore has to take
    // it out of the sets of x and y too, or they would still point to a removed bond.
    Bond_ReplaceCrossings(s, SVBondSet{x, y});
    doc.CommitPendingUndo();
    page()->RemoveObject(s);
    EXPECT_TRUE(s->crossings.empty());
    EXPECT_EQ(x->crossings.count(s), 0u);
    EXPECT_EQ(y->crossings.count(s), 0u);
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(s->crossings, (SVBondSet{x, y}));
    EXPECT_EQ(x->crossings.count(s), 1u) << "the partners' sets are symmetric again";
}

// Emptying a drawing empties its crossing grid and the bonds waiting for it: bonds drawn
// afterwards where the old ones lay meet no dead bond.
TEST_F(BondTest, EmptyingTheDrawingLeavesNoDeadBondsInTheGrid) {
    SVBond* placed = Bond(Atom(0, 0), Atom(1000, 0));
    page()->RefreshCrossingGrid(page()->PendingBonds(), 0);
    ASSERT_TRUE(page()->GridHolds(placed));
    // Made after the refresh, so it is still pending while the first bond is already in the grid;
    // emptying the drawing has to clear both places.
    SVBond* waiting = Bond(Atom(500, -500), Atom(500, 500));
    ASSERT_EQ(page()->PendingBonds().count(waiting), 1u);
    page()->DeleteAllObjects();
    EXPECT_FALSE(page()->GridHolds(placed)); // compares the pointer only
    EXPECT_TRUE(page()->PendingBonds().empty());
    // The same bonds drawn again cross each other, and only each other.
    SVBond* first = Bond(Atom(0, 0), Atom(1000, 0));
    SVBond* second = Bond(Atom(500, -500), Atom(500, 500));
    page()->RefreshCrossingGrid(page()->PendingBonds(), 0);
    const auto candidates = page()->FindBondCrossings(second);
    ASSERT_NE(candidates, nullptr);
    EXPECT_EQ(candidates->count(first), 1u);
    // Bond second may itself be among the candidates. Any other pointer would be one of the
    // deleted bonds.
    for (SVBond* candidate : *candidates)
        EXPECT_TRUE(candidate == first || candidate == second);
}

// The segment runs 10 units along x. Past its ends the distance is taken to the nearer end, so (4,
// 13) is 4 and 3 away from b and gives 5. A segment of zero length counts as a point: 3 and 4 give
// 5 with no division by its length.
TEST_F(BondTest, PointSegmentDistance) {
    const DPoint a{0, 0}, b{0, 10};
    struct Case {
        const char* name;
        DPoint p, a, b;
        double distance;
    } cases[] = {
        {"perpendicular", DPoint{3, 5}, a, b, 3},
        {"beyond b", DPoint{4, 13}, a, b, 5},
        {"beyond a", DPoint{-4, -3}, a, b, 5},
        {"zero-length segment", DPoint{3, 4}, a, a, 5},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Geom_PointSegmentDistance(c.p, c.a, c.b), c.distance, 1e-12) << c.name;
}

} // namespace
