// Rings, chains, the atom and cross-hair drags and the selection tool, driven through their
// routines and the press dispatch on a document whose window is an offscreen port.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "document/tests/ObjectStandIns.h"
#include "editing/tests/BondToolFixture.h"
#include "editing/tools/AtomDrag.h"
#include "editing/tools/Chain.h"
#include "editing/tools/RingBuild.h"
#include "graphics/RingCircle.h"
#include "drawing/RingGeometry.h"
#include "editing/tools/RingTool.h"
#include "editing/tools/SelectionPress.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"

namespace {

using bondfix::BondDragTest;
using bondfix::BondToolTest;
using bondfix::Prefs;
using bondfix::kPi;


// The angle at the corner between the directions to a and b, in degrees. Differences above a half
// turn are folded back: directions of 170 and -170 degrees differ by 340, which gives 20.
double Angle(const DPoint& at, const DPoint& a, const DPoint& b) {
    const double a1 = std::atan2(a.y - at.y, a.x - at.x), a2 = std::atan2(b.y - at.y, b.x - at.x);
    double d = std::fabs(a1 - a2);
    if (d > kPi) d = 2 * kPi - d;
    return d * 180 / kPi;
}

// --- Ring geometry ----------------------------------------------------------------------------

TEST(RingGeometryTest, RegularRingsHaveEqualEdgesAndInteriorAngles) {
    const double length = 450;
    for (int32_t n = 3; n <= 8; ++n) {
        // Only the first two points are input: they fix the first edge. The other seven are filler
        // that has to be overwritten or dropped; with nine entries the array is cut for every n
        // from 3 to 8, while the triangle after the loop shows it growing from two entries to
        // three.
        std::vector<DPoint> points{{0, 0}, {0, length}, {5, 5}, {5, 5}, {5, 5}, {5, 5}, {5, 5}, {5, 5}, {5, 5}};
        Ring_RegularPoints(n, points);
        ASSERT_EQ(points.size(), static_cast<size_t>(n)) << "the array is cut or grown to n";
        for (int32_t i = 0; i < n; ++i) {
            const DPoint& p = points[i];
            const DPoint& q = points[(i + 1) % n];
            // The slack of one unit leaves room for the snapping of nearly equal coordinates,
            // which moves corners slightly off the exact polygon.
            EXPECT_NEAR(std::hypot(p.x - q.x, p.y - q.y), length, 1.0) << n << " edge " << i;
            // The interior angle of a regular n-ring: 60 degrees for n 3, 120 for n 6, 135 for n
            // 8.
            EXPECT_NEAR(Angle(p, points[(i + n - 1) % n], q), 180.0 * (n - 2) / n, 0.2) << n << " corner " << i;
        }
    }
    std::vector<DPoint> triangle{{0, 0}, {0, length}};
    Ring_RegularPoints(3, triangle);
    EXPECT_EQ(triangle.size(), 3u) << "a triangle fills only point 2";
}

TEST(RingGeometryTest, HexagonCoordinatesWithinAPixelLengthSnapExactly) {
    std::vector<DPoint> points{{0, 0}, {0, 450}};
    Ring_RegularPoints(6, points);
    // Point 3 lies above point 0's neighbour line: x equal to point 1's + ... exactly, and
    // points 2 and 4 share a y with nothing, but 3 and 0 share x within rounding.
    EXPECT_EQ(points[3].y, points[2].y - (points[2].y - points[3].y)); // no NaN
    // These comparisons are exact on purpose. Corners computed by turning step by step would
    // normally differ in the last digits, so equality holds because close coordinates are set to
    // one value.
    EXPECT_EQ(points[4].x, points[0].x) << "the edge meant to be vertical is exactly so";
    EXPECT_EQ(points[3].x, points[1].x);
    // With point 1 at y 0 this holds for every finite value and fails only when point 5 is not a
    // number.
    EXPECT_EQ(points[5].y, points[1].y + (points[5].y - points[1].y));
    EXPECT_EQ(points[2].y, points[5].y) << "points level within a pixel length take the same y";
}

TEST(RingGeometryTest, ChairFlipUsesTheTurnsShiftedByOneStep) {
    // Without snapping every step keeps the length of the first edge.
    const double pixel = Ring_PixelLength();
    // The pixel length is a global setting shared with the other ring tests. At 1e-9 practically
    // no two coordinates count as close, so the bare turns of the chair show; the saved value has
    // to go back at the end, or later rings would no longer snap.
    Ring_PixelLength() = 1e-9;
    std::vector<DPoint> plain{{0, 0}, {0, 450}}, flipped{{0, 0}, {0, 450}};
    Ring_ChairPoints(plain, 0, false);
    Ring_ChairPoints(flipped, 0, true);
    ASSERT_EQ(plain.size(), 6u);
    // The first turn of flip 1 is the second of flip 0: the edges 1-2 point different ways.
    const double a0 = std::atan2(plain[2].y - plain[1].y, plain[2].x - plain[1].x);
    const double a1 = std::atan2(flipped[2].y - flipped[1].y, flipped[2].x - flipped[1].x);
    EXPECT_GT(std::fabs(a0 - a1), 0.1);
    for (const auto* chair : {&plain, &flipped})
        for (int i = 0; i < 6; ++i) {
            const DPoint& p = (*chair)[i];
            const DPoint& q = (*chair)[(i + 1) % 6];
            // The closing edge from point 5 back to point 0 is left out: it is whatever the five
            // steps leave over and is not held to the bond length.
            if (i < 5) {
                EXPECT_NEAR(std::hypot(p.x - q.x, p.y - q.y), 450, 2.0) << i;
            }
        }
    Ring_PixelLength() = pixel;
}

TEST(RingGeometryTest, CircleRadiusIsTheInnerRadiusLessFourThirdsOfTheSpacing) {
    std::vector<DPoint> points{{0, 0}, {0, 450}};
    Ring_RegularPoints(6, points);
    DPoint centre;
    double radius = 0;
    Ring_CircleGeometry(0.12, points, centre, radius);
    // The inner radius of a hexagon with edge 450 is 450 * 0.8660 = 389.7. The spacing is a
    // fraction of the edge, and four thirds of 0.12 is 0.16, or 72 units, which leaves a radius of
    // about 317.7.
    EXPECT_NEAR(radius, 450 * (0.8660254 - 0.16), 0.01);
    EXPECT_NEAR(centre.x, 225, 0.5);
    // Here four thirds of the spacing would exceed the inner radius many times over and make the
    // radius negative; the fallback gives 4 * 100 instead.
    Ring_CircleGeometry(100, points, centre, radius);
    EXPECT_DOUBLE_EQ(radius, 400) << "a spacing far above the bond length falls back to 4 spacings";
}

// --- Ring construction and the ring tool's clicks ---------------------------------------------

class RingTest : public BondToolTest {
protected:
    // The fixture starts with a saturated six-ring. Tests that need another kind call Ring, which
    // changes the shared tool state that both Ring_Build and the click routines go by.
    RingTest() {
        SetTool(TypeToolRing, 6);
        Ring(6, false);
    }
    void Ring(int16_t kind, bool unsaturated) {
        ToolState().ringSize = kind;
        ToolState().ringUnsaturated = unsaturated ? 1 : 0;
    }
    // Builds the ring whose first edge runs from a to b. The direction matters: with a on the left
    // and b on the right the ring stands above the edge, and swapping the two puts it below. The
    // result is 0 when something was made or changed, otherwise an alert number.
    int16_t Build(DPoint a, DPoint b, bool flip = false, bool circle = false, bool requireNew = false) {
        return Ring_Build(Page(), nullptr, a, b, flip, circle, requireNew);
    }
    int DoubleBonds() {
        int n = 0;
        for (SVObject* o : Page()->KindList(SVObjectKind::Bond)) n += static_cast<SVBond*>(o)->order == 2;
        return n;
    }
    // Returns the first atom in list order within 2 units of the point, or null. The slack covers
    // rounding and snapping and is far below a bond length of 450, so neighbouring corners are not
    // confused.
    SVAtom* AtomNear(const DPoint& p) {
        for (SVObject* o : Page()->KindList(SVObjectKind::Atom)) {
            auto* atom = static_cast<SVAtom*>(o);
            if (std::hypot(atom->position.x - p.x, atom->position.y - p.y) < 2) return atom;
        }
        return nullptr;
    }
};

TEST_F(RingTest, RingOverAnExistingRingMakesNothingAndAMissingBondIsMadeAlone) {
    const DPoint a{1000, 1000}, b{1000, 1450};
    EXPECT_EQ(Build(a, b), 0);
    EXPECT_EQ(Atoms(), 6u);
    EXPECT_EQ(Bonds(), 6u);
    // The pending step is closed first; otherwise the record of the first ring would still be
    // pending and the null check below could not show that the two refused builds recorded
    // nothing.
    doc.CommitPendingUndo();
    EXPECT_EQ(Build(a, b), kAlertNothingCreated);
    EXPECT_EQ(Build(a, b, false, false, true), kAlertNothingCreated) << "requireNew with every atom present";
    EXPECT_EQ(doc.PendingUndo(), nullptr) << "nothing was recorded";

    SVBond* missing = static_cast<SVBond*>(Page()->KindList(SVObjectKind::Bond)[2]);
    missing->Delete();
    // The deletion becomes a step of its own, so the single Undo further down takes back only the
    // replaced bond and leaves five, rather than restoring the deleted one as well.
    doc.CommitPendingUndo();
    EXPECT_EQ(Build(a, b), 0);
    EXPECT_EQ(Atoms(), 6u);
    EXPECT_EQ(Bonds(), 6u) << "only the missing bond is made";
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(Bonds(), 5u);
}

TEST_F(RingTest, BenzeneFusedOntoBenzeneKeepsOneRingDoubleBondAtEachFusionAtom) {
    Ring(6, true);
    const DPoint a{1000, 1000}, b{1000, 1450};
    ASSERT_EQ(Build(a, b), 0);
    EXPECT_EQ(DoubleBonds(), 3);
    // The second ring on the edge 1-2 of the first, on its outer side.
    std::vector<DPoint> first{a, b};
    Ring_RegularPoints(6, first);
    // The shared edge is passed from corner 2 to corner 1, against its direction in the first
    // ring, which puts the new ring on the outer side. It shares two atoms and one bond: 6 + 4
    // atoms, 6 + 5 bonds, and 3 + 2 double bonds.
    ASSERT_EQ(Build(first[2], first[1]), 0);
    EXPECT_EQ(Atoms(), 10u);
    EXPECT_EQ(Bonds(), 11u);
    EXPECT_EQ(DoubleBonds(), 5);
    for (SVObject* o : Page()->KindList(SVObjectKind::Atom)) {
        int doubles = 0;
        for (SVBond* bond : static_cast<SVAtom*>(o)->bonds) doubles += bond->order == 2;
        EXPECT_LE(doubles, 1) << "no atom carries two double bonds";
    }
    // The export is checked as well, because the right number of double bonds could still be
    // placed so that the molecule is not naphthalene.
    EXPECT_EQ(bondfix::RDKitSmilesOfExport("ring_naphthalene", bondfix::ExportedMolfile(doc)), "c1ccc2ccccc2c1");
}

TEST_F(RingTest, CircleModeOverKekuleBenzeneMakesSingleBondsAndOneCircle) {
    // Static, so that both service functions can reach the list without capturing anything; it is
    // emptied because its contents would survive a second run of the test in the same process.
    static std::vector<DPoint> circles;
    circles.clear();
    Ring_CircleServices().create = [](SVDrawing& drawing, const DPoint& centre, double, SVObject*) -> SVObject* {
        circles.push_back(centre);
        return new standin::Box(&drawing, centre, 5.0, SVObjectKind::Graphic);
    };
    Ring_CircleServices().existsNear = [](SVDrawing&, const DPoint& centre) {
        for (const DPoint& c : circles)
            if (std::hypot(c.x - centre.x, c.y - centre.y) < 3) return true;
        return false;
    };
    Ring(6, true);
    const DPoint a{1000, 1000}, b{1000, 1450};
    ASSERT_EQ(Build(a, b), 0);
    ASSERT_EQ(DoubleBonds(), 3);
    // Every atom and bond is already present, yet the result is 0, since turning the double bonds
    // single and adding the circle both count as changes. The same call again finds single bonds
    // and a circle within 3 units of the centre, and so has nothing left to do.
    EXPECT_EQ(Build(a, b, false, true), 0);
    EXPECT_EQ(DoubleBonds(), 0) << "the ring bonds become single";
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_NEAR(circles[0].x, 1225, 1);
    EXPECT_EQ(Build(a, b, false, true), kAlertNothingCreated) << "no second circle where one sits";
    EXPECT_EQ(circles.size(), 1u);
    // The loop runs over a copy of the list, because deleting an object takes it out of the list
    // being walked.
    for (SVObject* o : std::vector<SVObject*>(Page()->KindList(SVObjectKind::Graphic))) {
        // The clean-up is kept out of the undo record.
        SVUndoSuspender quiet(&doc);
        o->Delete();
    }
    Ring_CircleServices() = RingCircleServices{};
}

TEST_F(RingTest, NearlyEqualXOfAnExistingAtomIsMadeExactWithUndo) {
    // The atom lies 0.6 units right of the square's last corner at y 550, x 1000. That is close
    // enough to be used as the corner, and its x is then set to exactly that of the first corner
    // so that the edge is truly vertical.
    SVAtom* tilted = Page()->CreateAtom(DPoint{1000 - 450, 1000.6}, nullptr, -1); // almost above a
    doc.CommitPendingUndo();
    // A square standing on a; its last corner lies on the tilted atom.
    Ring(4, false);
    ASSERT_EQ(Build(DPoint{1000, 1000}, DPoint{1000, 1450}), 0);
    SVAtom* first = AtomNear(DPoint{1000, 1000});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(tilted->position.x, first->position.x);
    doc.CommitPendingUndo();
    doc.Undo();
    // The atom was there before the ring, so undo must keep it and restore only its position.
    EXPECT_TRUE(Page()->Contains(tilted));
    EXPECT_DOUBLE_EQ(tilted->position.x, 1000.6) << "undo puts the adjusted atom back";
}

TEST_F(RingTest, ClickOnABondFusesOnTheLessCrowdedSideAndTheTieRuleGoesBelowRightToLeft) {
    // A lone horizontal bond, first atom on the left: the edge runs from the second atom to the
    // first, which puts the ring below.
    SVBond* bond = Bond(DPoint{1000, 1000}, DPoint{1000, 1450});
    ASSERT_EQ(Tool_ClickRingOnBond(bond, false, false), 0);
    EXPECT_EQ(Atoms(), 6u);
    for (SVObject* o : Page()->KindList(SVObjectKind::Atom))
        EXPECT_GE(static_cast<SVAtom*>(o)->position.y, 1000 - 1e-6) << "every ring atom lies on or below";

    // A bond with a neighbour above: the ring goes below, away from it.
    const size_t before = Atoms();
    // The second bond lies 1000 units below the first, clear of the first ring. Its extra
    // neighbour sits above the left atom, so the upper side is the crowded one.
    SVBond* middle = Bond(DPoint{2000, 1000}, DPoint{2000, 1450});
    SVAtom* up = Page()->CreateAtom(DPoint{1600, 900}, nullptr, -1);
    Page()->CreateBond(middle->atom1, up, 1, 1, -1, -1, -1);
    // The counts of both directions are added, so the check asks only that the neighbour is seen
    // on some side, not on which one.
    EXPECT_GT(Tool_RingSideCount(Page(), middle->atom2->position, middle->atom1->position, false) +
                  Tool_RingSideCount(Page(), middle->atom1->position, middle->atom2->position, false),
              0);
    ASSERT_EQ(Tool_ClickRingOnBond(middle, false, false), 0);
    const auto& atoms = Page()->KindList(SVObjectKind::Atom);
    // Three atoms come from the bond and its neighbour, four from the ring, which reuses both
    // atoms of the bond. The reference follows the live list, so the new corners start at index
    // before + 3.
    ASSERT_EQ(atoms.size(), before + 7);
    for (size_t i = before + 3; i < atoms.size(); ++i)
        EXPECT_GE(static_cast<SVAtom*>(atoms[i])->position.y, 2000 - 1e-6);

    // Both sides taken: the last try adds nothing and the click says so.
    ASSERT_EQ(Tool_ClickRingOnBond(middle, false, false), 0) << "the other side";
    EXPECT_EQ(Tool_ClickRingOnBond(middle, false, false), kAlertNothingCreated);
}

TEST_F(RingTest, ClickOnALoneAtomPutsTheSecondCornerStraightBelowAndEmptySpaceCentresTheRing) {
    SVAtom* lone = Page()->CreateAtom(DPoint{1000, 1000}, nullptr, -1);
    ASSERT_EQ(Tool_ClickRing(Page(), lone->position, false, false), 0);
    EXPECT_EQ(Atoms(), 6u);
    // Y grows downwards, so one bond length of 450 below y 1000 is y 1450 at the same x.
    EXPECT_NE(AtomNear(DPoint{1450, 1000}), nullptr) << "the second corner lies one bond length below";

    ASSERT_EQ(Tool_ClickRing(Page(), DPoint{2200, 2200}, false, false), 0);
    double my = 0, mx = 0;
    const auto& atoms = Page()->KindList(SVObjectKind::Atom);
    ASSERT_EQ(atoms.size(), 12u);
    // The first six atoms are the earlier ring, so the new one starts at index 6. The mean of the
    // six corners of a regular hexagon is its centre, which has to be the clicked point.
    for (size_t i = 6; i < 12; ++i) {
        my += static_cast<SVAtom*>(atoms[i])->position.y / 6;
        mx += static_cast<SVAtom*>(atoms[i])->position.x / 6;
    }
    EXPECT_NEAR(my, 2200, 1);
    EXPECT_NEAR(mx, 2200, 1);
}

TEST_F(RingTest, ClickOnABondedAtomPutsTheRingOnItsFreeSide) {
    // The end of a horizontal bond: the ring lies beyond it, on the right.
    SVBond* bond = Bond(DPoint{1000, 1000}, DPoint{1000, 1450});
    ASSERT_EQ(Tool_ClickRing(Page(), bond->atom2->position, false, false), 0);
    const auto& atoms = Page()->KindList(SVObjectKind::Atom);
    ASSERT_EQ(atoms.size(), 7u) << "the clicked atom is a corner";
    // The clicked atom is one of the six corners and is counted in by hand. The loop starts at
    // index 2 to leave out both atoms of the original bond, the far one being no corner at all.
    double mx = bond->atom2->position.x / 6;
    for (size_t i = 2; i < atoms.size(); ++i) mx += static_cast<SVAtom*>(atoms[i])->position.x / 6;
    // The centre of a six-ring lies one bond length from each corner, so a ring pointing straight
    // away from the bond has its centre near x 1900. The margin of 200 is enough to tell that from
    // a ring folded back over the bond.
    EXPECT_GT(mx, 1450 + 200);
    // The original bond plus two ring bonds.
    EXPECT_EQ(bond->atom2->bonds.size(), 3u);

    // The middle atom of a bent chain: the ring lies on the open side of the bend.
    SVAtom* middle = Page()->CreateAtom(DPoint{2400, 1400}, nullptr, -1);
    SVAtom* left = Page()->CreateAtom(DPoint{2175, 1010}, nullptr, -1);
    SVAtom* right = Page()->CreateAtom(DPoint{2175, 1790}, nullptr, -1);
    Page()->CreateBond(middle, left, 1, 1, -1, -1, -1);
    Page()->CreateBond(middle, right, 1, 1, -1, -1, -1);
    const size_t before = atoms.size();
    ASSERT_EQ(Tool_ClickRing(Page(), middle->position, false, false), 0);
    ASSERT_EQ(atoms.size(), before + 5);
    double my = middle->position.y / 6;
    for (size_t i = before; i < atoms.size(); ++i) my += static_cast<SVAtom*>(atoms[i])->position.y / 6;
    EXPECT_GT(my, 2400 + 200) << "away from both neighbours, below the atom";
}

// On an atom with three bonds the ring is fused onto the first bond that gives new atoms.
TEST_F(RingTest, ClickOnAnAtomWithThreeBondsFusesOntoItsFirstBond) {
    const DPoint c{2000, 2000};
    SVAtom* centre = Page()->CreateAtom(c, nullptr, -1);
    std::vector<SVAtom*> spokes;
    // Y grows downwards, so -90 degrees points straight up, while 150 and 30 point down to the
    // left and down to the right. The spokes are 120 degrees apart, the interior angle of a
    // hexagon, which is why a ring on the first bond also meets a second spoke's atom.
    for (double degrees : {-90.0, 150.0, 30.0}) {
        const double a = degrees * kPi / 180;
        SVAtom* end = Page()->CreateAtom(DPoint{c.y + 450 * std::sin(a), c.x + 450 * std::cos(a)}, nullptr, -1);
        Page()->CreateBond(centre, end, 1, 1, -1, -1, -1);
        spokes.push_back(end);
    }
    ASSERT_EQ(Tool_ClickRing(Page(), c, false, false), 0);
    EXPECT_EQ(spokes[0]->bonds.size(), 2u) << "the ring runs through the first bond's atom";
    // Four atoms were there. The ring uses the centre and two spoke ends as corners and adds the
    // remaining three.
    EXPECT_EQ(Atoms(), 7u) << "three new atoms; the sixth corner is a spoke's atom";
    EXPECT_EQ(centre->bonds.size(), 3u) << "no second bond to the spoke the ring reuses";
}

TEST_F(RingTest, ShiftGivesTheOtherKekuleForm) {
    Ring(6, true);
    const DPoint a{1000, 1000}, b{1000, 1450};
    // The flip argument is what Shift sets. It moves the three double bonds on by one edge, so the
    // count stays 3 and only the order of the first edge tells the two forms apart.
    ASSERT_EQ(Build(a, b, true), 0);
    SVAtom* first = AtomNear(a);
    SVAtom* second = AtomNear(b);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    SVBond* edge = first->FindBondTo(second, -1, -1);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->order, 1) << "with the flip the first edge is single";
    EXPECT_EQ(DoubleBonds(), 3);
}

TEST_F(RingTest, ControlIsIgnoredForChairs) {
    static int made = 0;
    made = 0;
    Ring_CircleServices().create = [](SVDrawing& drawing, const DPoint& c, double, SVObject*) -> SVObject* {
        ++made;
        return new standin::Box(&drawing, c, 5.0, SVObjectKind::Graphic);
    };
    // Ring kind 9 is a chair. The last argument of the click asks for a circle; for a six-ring it
    // would reach the create service above, so a count of 0 shows that the chair goes its own way
    // while still making its six atoms.
    Ring(9, false);
    ASSERT_EQ(Tool_ClickRing(Page(), DPoint{2000, 2000}, false, true), 0);
    EXPECT_EQ(Atoms(), 6u);
    EXPECT_EQ(made, 0);
    Ring_CircleServices() = RingCircleServices{};
}

// --- Dragged rings and chains -----------------------------------------------------------------

class ToolDragTest : public BondDragTest {
protected:
    // Four document units to a pixel and a page of 1600 units, so the pixels 0 to 400 each way lie
    // on the page.
    ToolDragTest() {
        Page()->View()->scale = 4;
        doc.SetDrawingArea(DRect{0, 0, 1600, 1600});
        Page()->SetExtentRect(DRect{0, 0, 1600, 1600});
    }
    // A window pixel as a document point.
    static DPoint Doc(int32_t v, int32_t h) { return DPoint{v * 4.0, h * 4.0}; }
    // Drags the atom from its own position along the path (window points) to the release.
    void DragAtom(SVAtom* atom, const std::vector<POINT>& path) {
        // The path holds window points with x first, whereas the paths given to Drag have the
        // vertical value first. The mouse is captured around the call because the drag routine is
        // entered directly, without the press dispatch.
        script.ScriptDrag(path);
        Event_Capture(window_.get());
        Tool_DragAtom(Page(), atom, atom->position);
        Event_ReleaseCapture(window_.get());
        MSG m;
        // The queue is emptied so that a release left over from this drag cannot end the next
        // scripted one at its start.
        while (script.Peek(m, nullptr, 0, 0, true)) {
        } // the release the drag saw
    }
};

TEST_F(ToolDragTest, RingDraggedFromAnAtomStandsOnTheEdgeToThePointer) {
    SetTool(TypeToolRing, 6);
    ToolState().ringSize = 6;
    // The press at pixel (200, 100) is y 800, x 400 and the release at (200, 212) is y 800, x 848.
    // The first edge is therefore 448 units long: it follows the pointer and not the bond length
    // of 450.
    Drag({{200, 100}, {200, 150}, {200, 212}});
    EXPECT_EQ(Atoms(), 6u);
    EXPECT_EQ(Bonds(), 6u);
    bool found = false;
    for (SVObject* o : Page()->KindList(SVObjectKind::Atom)) {
        const DPoint p = static_cast<SVAtom*>(o)->position;
        found = found || (p.y == 800 && std::fabs(p.x - 848) < 1e-6);
    }
    EXPECT_TRUE(found) << "a corner lies under the release, on the start's row exactly";
    doc.CommitPendingUndo();
    // The press made the start atom before the ring existed; both must belong to one step, or a
    // lone atom would stay behind after the undo.
    doc.Undo();
    EXPECT_EQ(Atoms(), 0u) << "one undo step takes the ring and its start atom";
}

TEST_F(ToolDragTest, RingPressedAndReleasedOnItsStartAtomIsAClick) {
    SetTool(TypeToolRing, 6);
    ToolState().ringSize = 6;
    SVAtom* start = Page()->CreateAtom(Doc(200, 100), nullptr, -1);
    doc.CommitPendingUndo();
    // The pointer ends one pixel away each way, close enough to count as not having moved. The
    // start atom becomes a corner and five atoms are added, just as for a click on it.
    Drag({{200, 100}, {200, 101}, {201, 101}});
    EXPECT_EQ(Atoms(), 6u) << "a ring at the atom, as a click makes";
    EXPECT_EQ(start->bonds.size(), 2u);
    EXPECT_TRUE(Page()->Contains(start));
}

TEST_F(ToolDragTest, RingReleasedOverTheStartAtomBuildsNothing) {
    SetTool(TypeToolRing, 6);
    ToolState().ringSize = 6;
    SVAtom* start = Page()->CreateAtom(Doc(200, 100), nullptr, -1);
    doc.CommitPendingUndo();
    // The release is on the start atom, as in the test before, but the pointer had been 120 pixels
    // away. Having left the atom turns the press into a drag, so coming back cancels it and does
    // not fall back to a click.
    Drag({{200, 100}, {200, 160}, {200, 220}, {200, 101}, {200, 100}});
    EXPECT_EQ(Atoms(), 1u);
    EXPECT_TRUE(Page()->Contains(start));
    EXPECT_EQ(Alerts(), 0u) << "status 0, no alert";
}

TEST(ChainShapeTest, CountsOfTheThreeWays) {
    // The half turn is what a chain angle of 120 degrees leaves of 180, halved: 30 degrees. A bond
    // of 450 then advances 450 * cos 30 = 389.7 units along the chain, the step in the cases with
    // fixed lengths.
    const double h = 30 * kPi / 180; // chain angle 120
    struct Case {
        double dx, dy;
        bool lengths, angles;
        int32_t count;
        double degrees;
    } cases[] = {
        {100, 10, false, false, 6, 0},     // 17.32 steps along, height 10
        {2, 1, false, false, 0, 0},        // within the tolerance
        {-100, 10, false, false, 6, 180},  // to the left
        {10, 100, false, false, 6, 90},    // downwards
        {0, 40, true, true, 2, 105},       // just beyond the tolerance: two bonds already; below
                                           // the horizontal the step above the angle is taken
        {-40, 0, true, true, 2, 180},      // straight left
        {800, 0, true, true, 2, 0},        // straight right: direction 0
        {800, 1, true, true, 2, 15},       // slightly below: 15 degrees
        {1200, 0, true, true, 3, 0},       // (1200 + 194.9) / 389.7
        {2000, 0, true, false, 5, 0},      // 2000 / 389.7 rounded
    };
    for (const Case& c : cases) {
        // With free lengths the pointer's height sets the step: height 10 gives 10 / tan 30 =
        // 17.32, and 100 / 17.32 = 5.8 is rounded to 6. With both constraints half a step is added
        // and the result cut: (800 + 194.9) / 389.7 = 2.55 gives 2, and a shorter distance beyond
        // the tolerance still gives 2.
        const ChainShape s = Chain_Shape(c.dx, c.dy, 3, h, 450, c.lengths, c.angles);
        EXPECT_EQ(s.count, c.count) << c.dx << "," << c.dy;
        // A count of 0 means no chain, so its direction carries no meaning and is not compared.
        if (c.count) {
            EXPECT_NEAR(s.direction * 180 / kPi, c.degrees, 1e-9) << c.dx << "," << c.dy;
        }
    }
    EXPECT_TRUE(Chain_Shape(100, -10, 3, h, 450, false, false).side) << "a pointer above zig-zags the other way";
    // A chain angle of 0 (half turn 90 degrees) or a bond length near 0 from a document's
    // settings: the step is next to nothing, the count stays that of the longest chain.
    for (const bool lengths : {true, false}) {
        EXPECT_EQ(Chain_Shape(2000, 300, 3, kPi / 2, 450, lengths, false).count, kChainLengthMax) << lengths;
        // With free lengths the bond length plays no part, so even a tiny one is harmless to the
        // count: a height of 300 gives a step of 519.6, and 2000 / 519.6 = 3.85 is rounded to 4.
        EXPECT_EQ(Chain_Shape(2000, 300, 3, h, 1e-300, lengths, false).count, lengths ? kChainLengthMax : 4)
            << lengths;
    }
}

TEST_F(ToolDragTest, ChainDragMakesTheZigZagAndStoresItsLength) {
    SetTool(TypeToolChain, 0);
    // A starting value different from the 6 bonds to come, so that the later check proves the drag
    // stored its own length.
    Tool_ChainLength() = 5;
    // 100 pixels right, 10 down (400 and 40 units): height 40, steps of 69.3 units.
    Drag({{200, 100}, {205, 150}, {210, 200}});
    ASSERT_EQ(Atoms(), 7u) << "a start atom and 6 chain atoms";
    EXPECT_EQ(Bonds(), 6u);
    EXPECT_EQ(Tool_ChainLength(), 6);
    EXPECT_EQ(Tool_ChainCountShown(), 7) << "the number beside the end counts the start atom the press made";
    int up = 0, down = 0;
    for (SVObject* o : Page()->KindList(SVObjectKind::Bond)) {
        auto* b = static_cast<SVBond*>(o);
        EXPECT_EQ(b->order, 1);
        const double dy = std::fabs(b->atom1->position.y - b->atom2->position.y);
        // Every bond climbs or drops by the full height between the press and the release, 10
        // pixels or 40 units. Six bonds zig-zag as three up and three down, hence the equal
        // counts.
        EXPECT_NEAR(dy, 40, 1e-6);
        (b->atom1->position.y > b->atom2->position.y ? up : down)++;
    }
    EXPECT_EQ(up, down);
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(Atoms(), 0u);
}

TEST_F(ToolDragTest, ChainDragShorterThanTheToleranceLeavesNothing) {
    SetTool(TypeToolChain, 0);
    const int32_t length = Tool_ChainLength() = 5;
    // The pointer never gets more than two pixels from the press, so no chain is made. The start
    // atom that the press put down has to go as well, and with nothing left in the pending step
    // the stored length stays at 5.
    Drag({{200, 100}, {201, 101}, {200, 102}});
    EXPECT_EQ(Atoms(), 0u);
    EXPECT_EQ(Tool_ChainLength(), length);
    EXPECT_EQ(doc.PendingUndo(), nullptr);
}

TEST_F(ToolDragTest, ChainFromAnAtomReusesAtomsOnItsPath) {
    SetTool(TypeToolChain, 0);
    Prefs::Lengths() = true;
    Prefs::Angles() = true;
    SVAtom* start = Page()->CreateAtom(Doc(200, 100), nullptr, -1);
    // Where the second chain atom of a chain running right will land.
    const double step = 450 * std::cos(30 * kPi / 180);
    // A zig-zag is back on the starting row at every second atom, so the atom put two steps of
    // 389.7 units to the right lies exactly where chain atom 2 will fall.
    SVAtom* met = Page()->CreateAtom(DPoint{start->position.y, start->position.x + 2 * step}, nullptr, -1);
    doc.CommitPendingUndo();
    Drag({{200, 100}, {200, 250}, {200, 400}});
    EXPECT_EQ(met->bonds.size(), 2u) << "the chain runs through the existing atom";
    // The drag of 300 pixels is 1200 units and gives three bonds. If the atom on the path had been
    // doubled instead of reused, the number of atoms would exceed the bonds by more than one.
    EXPECT_EQ(Bonds() + 1, Atoms());
    EXPECT_EQ(Tool_ChainCountShown(), static_cast<int32_t>(Bonds())) << "from an existing atom: the bonds";
}

// --- The chain tool's click and dialog --------------------------------------------------------

class ChainClickTest : public BondToolTest {
protected:
    ChainClickTest() {
        SetTool(TypeToolChain, 0);
        Document_Link(&doc); // an open document
    }
    // The destructor of the derived fixture runs before the members of its base are destroyed, so
    // the document leaves the list of open ones while it still exists.
    ~ChainClickTest() override { Document_Unlink(&doc); }
};

TEST_F(ChainClickTest, DialogOnEmptySpaceAddsThatManyAtoms) {
    std::string caption, shown;
    // The script must be queued before the click, since the click runs the modal dialog and
    // returns only when it closes. Control 3 holds the length; command 1 is Add and 2 is Cancel.
    // The command is posted so that the dialog's own message loop handles it after the script has
    // returned.
    recorder.modalScripts.push_back([&](HWND dialog) {
        char text[64] = {};
        GetWindowTextA(dialog, text, sizeof text);
        caption = text;
        GetDlgItemTextA(dialog, 3, text, sizeof text);
        shown = text;
        SetDlgItemTextA(dialog, 3, "5");
        PostMessageA(dialog, WM_COMMAND, 1, 0);
    });
    Tool_ChainLength() = 7;
    Tool_ClickChain(Page(), DPoint{1000, 1000}, false);
    EXPECT_EQ(caption, "Add Chain");
    EXPECT_EQ(shown, "7") << "the field shows the last length";
    EXPECT_EQ(Atoms(), 5u);
    EXPECT_EQ(Bonds(), 4u);
    EXPECT_EQ(Tool_ChainLength(), 5);
    EXPECT_EQ(bondfix::RDKitSmilesOfExport("chain_five", bondfix::ExportedMolfile(doc)), "CCCCC");

    // Alt repeats the length at once; on an atom the dialog is the attaching one.
    Tool_ClickChain(Page(), DPoint{3000 - 1000, 1000}, true);
    EXPECT_EQ(Atoms(), 10u);
    recorder.modalScripts.push_back([&](HWND dialog) {
        char text[64] = {};
        GetWindowTextA(dialog, text, sizeof text);
        caption = text;
        PostMessageA(dialog, WM_COMMAND, 2, 0);
    });
    // The point is the start of the first chain, where an atom now stands, and that alone changes
    // the dialog to the attaching one.
    Tool_ClickChain(Page(), DPoint{1000, 1000}, false);
    EXPECT_EQ(caption, "Attach Chain");
    EXPECT_EQ(Atoms(), 10u) << "Cancel adds nothing";
}

TEST_F(ChainClickTest, AttachedChainAddsNNewAtomsAndReusesAtomsWithoutDoubleBonds) {
    SVAtom* start = Page()->CreateAtom(DPoint{1000, 1000}, nullptr, -1);
    Tool_ChainLength() = 3;
    Tool_AddChain(Page(), start->position);
    // From an atom the length counts new atoms: three are added to the start atom, with three
    // bonds. On empty space the same number counts all atoms of the chain, so 5 gave five atoms
    // and four bonds.
    EXPECT_EQ(Atoms(), 4u);
    EXPECT_EQ(Bonds(), 3u);
    // The same chain again from the same atom walks over the atoms already there.
    Tool_AddChain(Page(), start->position);
    EXPECT_EQ(Bonds(), 6u) << "a click bond from an atom goes a new way";
    for (SVObject* o : Page()->KindList(SVObjectKind::Atom)) {
        std::set<SVAtom*> others;
        // The set refuses a partner it already holds, so a failed insert means that two bonds join
        // the same pair of atoms.
        for (SVBond* b : static_cast<SVAtom*>(o)->bonds) EXPECT_TRUE(others.insert(b->OtherAtom(static_cast<SVAtom*>(o))).second);
    }
}

TEST_F(ChainClickTest, LengthsOutOfRangeAreRefusedAndOneAtomIsOneAtom) {
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    } cases[] = {{"5", true, 5}, {" 12 ", true, 12}, {"0", true, 0}, {"-1", false, 0}, {"100000000", false, 0},
                 {"99999999999999999999", false, 0}, {"12a", false, 0}, {"", false, 0}, {"999", true, 999},
                 {"1000", false, 0}};
    for (const Case& c : cases) {
        // The value is compared only for accepted texts. Blanks around the number are ignored, 0
        // and 999 are the ends of the range, and 20 digits must be refused rather than wrap round
        // into a number that looks valid.
        int32_t value = -7;
        EXPECT_EQ(Chain_ParseLength(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    // The dialog keeps an unreadable length: a beep, and Cancel leaves the document as it was.
    bool addEnabled = true;
    recorder.modalScripts.push_back([&](HWND dialog) {
        SetDlgItemTextA(dialog, 3, "-3");
        // The dialog brings its Add button up to date on its timer. Sending the message makes that
        // happen at once, so the button's state can be read on the next line.
        SendMessageA(dialog, WM_TIMER, 0, 0);
        addEnabled = IsWindowEnabled(GetDlgItem(dialog, 1)) != FALSE;
        // Add is posted although the button is disabled, to reach the refusal itself: a beep with
        // the dialog still open. The Cancel posted behind it then closes the dialog; without it
        // the modal loop would not end.
        PostMessageA(dialog, WM_COMMAND, 1, 0);
        PostMessageA(dialog, WM_COMMAND, 2, 0);
    });
    Tool_ChainLength() = 4;
    Tool_ClickChain(Page(), DPoint{1000, 1000}, false);
    EXPECT_FALSE(addEnabled) << "a negative length disables Add";
    EXPECT_GE(Beeps(), 1u) << "Add with an unreadable length beeps and keeps the dialog";
    EXPECT_EQ(Atoms(), 0u);
    EXPECT_EQ(Tool_ChainLength(), 4);

    Tool_ChainLength() = 1;
    Tool_AddChain(Page(), DPoint{1000, 1000});
    EXPECT_EQ(Atoms(), 1u) << "a chain of one atom on empty space is one atom";
    EXPECT_EQ(Bonds(), 0u);
    // The length is a shared setting that outlives the test, so it is set to an ordinary value
    // again.
    Tool_ChainLength() = 5;
}

// --- Atom and cross-hair drags ----------------------------------------------------------------

TEST_F(ToolDragTest, AtomDroppedOnAnAtomMergesAndALabelGoesToAnUnlabelledTarget) {
    SetTool(TypeToolBond, 1);
    SVBond* left = Bond(Doc(200, 100), Doc(200, 150));
    SVBond* right = Bond(Doc(200, 250), Doc(200, 300));
    SVAtom* dragged = left->atom2;
    SVAtom* target = right->atom1;
    LabelAtom(dragged, "N");
    doc.CommitPendingUndo();
    // Window points with x first: the drag runs along row 200 from x 150 to x 250, which is the
    // document point of the target at y 800, x 1000.
    std::vector<POINT> path{{150, 200}, {200, 200}, {250, 200}};
    DragAtom(dragged, path);
    EXPECT_FALSE(Page()->Contains(dragged));
    // The target's own bond and the one taken over from the dragged atom. Of four atoms three
    // remain.
    EXPECT_EQ(target->bonds.size(), 2u) << "the bond went over to the target";
    ASSERT_TRUE(SVAtom::HasLabelText(target));
    EXPECT_EQ(target->Label()->Text(), "N");
    EXPECT_EQ(Atoms(), 3u);
    doc.CommitPendingUndo();
    doc.Undo();
    // The same pointer is used again after the undo: the step brings back the very object that was
    // merged away and does not make a new atom in its place.
    EXPECT_TRUE(Page()->Contains(dragged));
    EXPECT_EQ(dragged->position.x, 600) << "undo puts the atom back where it was";
    EXPECT_EQ(target->bonds.size(), 1u);
}

// An unlabelled atom with two bonds dropped on a labelled atom: the target takes both bonds and
// keeps its own label.
TEST_F(ToolDragTest, AtomWithTwoBondsDroppedOnALabelledAtomGivesItBothBonds) {
    SetTool(TypeToolBond, 1);
    SVBond* left = Bond(Doc(200, 100), Doc(200, 150));
    SVAtom* dragged = left->atom2;
    SVAtom* below = Page()->CreateAtom(Doc(250, 150), nullptr, -1);
    Page()->CreateBond(dragged, below, 1, 1, -1, -1, -1);
    // The target starts without bonds, so both bonds counted later must have come from the dragged
    // atom. Three of the four atoms remain: the left end, the one below and the target.
    SVAtom* target = Page()->CreateAtom(Doc(200, 300), nullptr, -1);
    LabelAtom(target, "O");
    doc.CommitPendingUndo();
    std::vector<POINT> path{{150, 200}, {220, 200}, {300, 200}};
    DragAtom(dragged, path);
    EXPECT_FALSE(Page()->Contains(dragged));
    EXPECT_EQ(target->bonds.size(), 2u) << "both bonds went over to the target";
    ASSERT_TRUE(SVAtom::HasLabelText(target));
    EXPECT_EQ(target->Label()->Text(), "O");
    EXPECT_EQ(Atoms(), 3u);
}

// With both constraints on, a terminal atom moves on the circle of the bond length around its
// neighbour in steps of 15 degrees; with Alt held it follows the pointer.
TEST_F(ToolDragTest, ConstrainedTerminalAtomMovesOnItsBondLengthCircle) {
    SetTool(TypeToolBond, 1);
    Prefs::Lengths() = Prefs::Angles() = true;
    SVBond* bond = Bond(Doc(200, 100), Doc(200, 150));
    SVAtom* end = bond->atom2;
    const DPoint centre = bond->atom1->position;
    doc.CommitPendingUndo();
    // The release at x 190, y 243 lies 360 units right of and 172 below the neighbour, a direction
    // of about 25.5 degrees. That is no multiple of 15, so the atom can pass the check only by
    // being turned to a step. The bond also starts at 200 units and has to reach the full length.
    std::vector<POINT> path{{150, 200}, {170, 215}, {190, 243}};
    DragAtom(end, path);
    const double dy = end->position.y - centre.y, dx = end->position.x - centre.x;
    EXPECT_NEAR(std::hypot(dy, dx), BondLength(), 1e-6);
    const double degrees = std::atan2(dy, dx) * 180 / kPi;
    EXPECT_NEAR(degrees / 15, std::round(degrees / 15), 1e-9) << degrees;
    EXPECT_GT(dy, 0) << "towards the pointer, below the neighbour";

    doc.CommitPendingUndo();
    script.SetKeyDown(VK_MENU, true);
    // The first drag left the atom at a place that depends on the constraints, so the second path
    // is built from its current pixel. The result is compared in pixels too, since a position on
    // the circle need not be a whole number of pixels in document units.
    const Point from{View_DocToPixelY(*Page()->View(), end->position.y), View_DocToPixelX(*Page()->View(), end->position.x)};
    path = {{from.h, from.v}, {from.h + 20, from.v + 5}, {from.h + 31, from.v + 17}};
    DragAtom(end, path);
    script.SetKeyDown(VK_MENU, false);
    EXPECT_EQ(View_DocToPixelX(*Page()->View(), end->position.x), from.h + 31) << "Alt: the atom follows the pointer";
    EXPECT_EQ(View_DocToPixelY(*Page()->View(), end->position.y), from.v + 17);
    // Alt lifts both constraints for one drag only; the settings themselves must read the same
    // afterwards.
    EXPECT_TRUE(Prefs::Lengths() && Prefs::Angles()) << "the preferences are back";
}

TEST_F(ToolDragTest, AtomPressAndReleaseWithoutMovingRecordsNothing) {
    SVBond* bond = Bond(Doc(200, 100), Doc(200, 150));
    doc.CommitPendingUndo();
    DragAtom(bond->atom2, std::vector<POINT>{{150, 200}, {150, 200}});
    // A drag that ends where it began must leave no step behind, or Undo would offer a change
    // nobody can see.
    EXPECT_EQ(doc.PendingUndo(), nullptr);
    EXPECT_EQ(bond->atom2->position.x, 600);
}

TEST_F(ToolDragTest, AtomDroppedExactlyOnAnUnbondedAtomNudgesItUndoably) {
    SVBond* bond = Bond(Doc(200, 100), Doc(200, 150));
    SVAtom* lone = Page()->CreateAtom(Doc(260, 150), nullptr, -1);
    // Hidden, the atom is not taken as a merge target, so the drop puts two atoms at exactly the
    // same point, y 1040 and x 600, which is the case the nudge is for.
    lone->SetVisible(false); // not a merge target
    doc.CommitPendingUndo();
    DragAtom(bond->atom2, std::vector<POINT>{{150, 200}, {150, 230}, {150, 260}});
    EXPECT_EQ(bond->atom2->position.y, 1040);
    // The atom already there gives way by one unit and the dropped one keeps the pointer's
    // position. Both changes belong to the move's step, so one Undo restores x 600 and y 800.
    EXPECT_EQ(lone->position.x, 601) << "the atom under the drop moves one unit right";
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(lone->position.x, 600) << "and back with the undo of the move";
    EXPECT_EQ(bond->atom2->position.y, 800);
}

TEST_F(ToolDragTest, CrossHairFollowsTheDragOnItsLineWithShiftAndRecordsNothing) {
    DocWindowFields* fields = Document_WindowFields(&doc);
    ASSERT_NE(fields, nullptr);
    fields->crossHair = true;
    fields->crossHairCentre = Point{200, 200};
    // The pending step is closed before the depth is read, so an unchanged depth and an empty
    // pending step together show that moving the cross-hair is not a document change.
    doc.CommitPendingUndo();
    const size_t depth = doc.UndoDepth();
    script.SetKeyDown(VK_SHIFT, true);
    script.ScriptDrag({{200, 200}, {200, 200}, {205, 203}, {210, 203}, {210, 203}}); // (x, y)
    Event_Capture(window_.get());
    Tool_DragCrossHair(Page(), Point{200, 200});
    Event_ReleaseCapture(window_.get());
    script.SetKeyDown(VK_SHIFT, false);
    EXPECT_EQ(fields->crossHairCentre.h, 210);
    EXPECT_EQ(fields->crossHairCentre.v, 200) << "a move of 10 right and 3 down stays on the horizontal";
    EXPECT_TRUE(fields->crossHair);
    EXPECT_EQ(doc.PendingUndo(), nullptr);
    EXPECT_EQ(doc.UndoDepth(), depth);
    Document_ForgetWindowFields(&doc);
}

TEST_F(ToolDragTest, ChainInPathModeShrinksWhenThePointerGoesBack) {
    SetTool(TypeToolChain, 0);
    Prefs::Lengths() = Prefs::Angles() = true;
    script.SetKeyDown(VK_CONTROL, true);
    // Out to the right (three bonds), then back towards the start along the chain.
    Drag({{200, 100}, {200, 400}, {200, 380}, {200, 340}, {200, 300}, {200, 260}, {200, 220}, {200, 190}});
    script.SetKeyDown(VK_CONTROL, false);
    EXPECT_GE(Bonds(), 1u);
    EXPECT_LT(Bonds(), 3u) << "the chain followed the pointer back";
    EXPECT_EQ(Atoms(), Bonds() + 1);
}

TEST(CrossHairTest, ShiftKeepsTheLargerMove) {
    const Point press{100, 100};
    struct Case {
        int32_t dh, dv;
        bool horizontal;
    } cases[] = {{10, 3, true}, {3, 10, false}, {5, 5, false}, {-10, 3, true}, {0, -4, false}};
    for (const Case& c : cases) {
        // The axis with the larger distance wins, regardless of sign, so -10 against 3 stays
        // horizontal. Equal moves such as 5 and 5 go to the vertical.
        const Point p = CrossHair_Constrain(Point{press.v + c.dv, press.h + c.dh}, press);
        if (c.horizontal) {
            EXPECT_EQ(p.v, press.v) << c.dh << "," << c.dv;
            EXPECT_EQ(p.h, press.h + c.dh);
        } else {
            EXPECT_EQ(p.h, press.h) << c.dh << "," << c.dv;
            EXPECT_EQ(p.v, press.v + c.dv);
        }
    }
}

// --- The selection tool -----------------------------------------------------------------------

class SelectionTest : public ToolDragTest {
protected:
    SelectionTest() {
        SetTool(TypeToolLasso, 1); // marquee
        bond_ = Bond(Doc(100, 100), Doc(100, 150));
        other_ = Page()->CreateAtom(Doc(300, 300), nullptr, -1);
        // The atoms and the bond made for the fixture are closed as a step of their own, so a
        // pending step found in a test comes from the presses in it.
        doc.CommitPendingUndo();
        Tool_SelectionServices() = SelectionPressServices{};
    }
    ~SelectionTest() override { Tool_SelectionServices() = SelectionPressServices{}; }
    // A path of one point is a click and a longer one a drag, which is also passed on to the press
    // dispatch. The first point is scripted twice, once for the press and once as the first
    // position. Points have the vertical value first and are turned round for the window; clicks
    // is 1 for a double click.
    void Press(const std::vector<Point>& path, bool shift = false, bool option = false, int32_t clicks = 0) {
        std::vector<POINT> screen{POINT{path.front().h, path.front().v}};
        for (const Point& p : path) screen.push_back(POINT{p.h, p.v});
        if (path.size() > 1) screen.push_back(screen.back()); // held there before the release
        script.ScriptDrag(screen);
        Event_Capture(window_.get());
        Tool_MouseDown(&doc, path.front(), clicks, path.size() > 1, shift, option, false);
        Event_ReleaseCapture(window_.get());
        MSG m;
        while (script.Peek(m, nullptr, 0, 0, true)) {
        } // the release the press saw
    }
    // An object counts as selected as soon as any of its parts is.
    static bool Marked(const SVObject* o) { return !o->SelectedParts().IsEmpty(); }
    SVBond* bond_;
    SVAtom* other_;
};

TEST_F(SelectionTest, MarqueeSelectsWhatItEnclosesAndABondNeedsBothAtoms) {
    // The rectangle from (90, 90) to (110, 125) holds the atom at pixel (100, 100) but not the one
    // at (100, 150).
    Press({{90, 90}, {95, 120}, {110, 125}});
    EXPECT_TRUE(Marked(bond_->atom1));
    EXPECT_FALSE(Marked(bond_->atom2));
    EXPECT_FALSE(Marked(bond_)) << "one atom of the bond is not enough";
    // A press inside the selection's frame would drag the selection: this one starts outside it.
    Press({{80, 80}, {110, 160}});
    EXPECT_TRUE(Marked(bond_->atom2));
    EXPECT_TRUE(Marked(bond_));
    EXPECT_FALSE(Marked(other_));
    EXPECT_EQ(doc.PendingUndo(), nullptr) << "selecting records nothing";
}

TEST_F(SelectionTest, MarqueeWithinTheToleranceSelectsNothingAndShiftToggles) {
    // The rectangle does contain the atom at (100, 100), so only its small size keeps the atom
    // unselected; it guards against a shaky click being taken for a marquee.
    Press({{98, 98}, {101, 101}, {102, 103}});
    EXPECT_FALSE(Marked(bond_->atom1)) << "a rectangle no wider than the tolerance selects nothing";
    Press({{90, 90}, {110, 160}});
    ASSERT_TRUE(Marked(bond_));
    // Dragged from the lower right to the upper left, so the corners also have to be put in order.
    // Shift reverses each enclosed object: the selected bond and its atoms go out, the unselected
    // lone atom comes in.
    Press({{310, 310}, {90, 90}}, true); // Shift: both atoms of the bond and the lone atom
    EXPECT_FALSE(Marked(bond_->atom1));
    EXPECT_FALSE(Marked(bond_));
    EXPECT_TRUE(Marked(other_));
}

TEST_F(SelectionTest, OptionSwapsMarqueeAndLasso) {
    // A thin diagonal stroke: as a marquee it spans the atom, as a lasso it encloses nothing.
    const std::vector<Point> stroke{{90, 90}, {100, 100}, {112, 112}};
    Press(stroke, false, true);
    EXPECT_FALSE(Marked(bond_->atom1)) << "marquee tool with Option draws a lasso";
    // The same stroke as a marquee spans the rectangle from (90, 90) to (112, 112), which holds
    // the atom at (100, 100).
    Press(stroke);
    EXPECT_TRUE(Marked(bond_->atom1));
    SetTool(TypeToolLasso, 0);
    Press({{80, 80}, {110, 160}}, false, true);
    EXPECT_TRUE(Marked(bond_)) << "lasso tool with Option draws a marquee";
    // The path has three sides; the lasso closes itself from its last point at (120, 80) back to
    // the first at (80, 80). It begins outside the selection's frame, so it draws a new region and
    // does not drag what is selected.
    Press({{80, 80}, {80, 170}, {120, 170}, {120, 80}});
    EXPECT_TRUE(Marked(bond_)) << "a lasso around the bond";
}

TEST_F(SelectionTest, DraggingAnUnselectedAtomMovesItAloneAndASelectedOneDragsTheSelection) {
    static int dragged = 0;
    dragged = 0;
    Tool_SelectionServices().dragSelection = [](SVDrawing&, Point, bool) { ++dragged; };
    // Nothing is selected yet, so the atom itself is dragged: 60 pixels down take it from y 400 to
    // 640, and the service for dragging a selection is not called.
    Press({{100, 150}, {130, 150}, {160, 150}});
    EXPECT_EQ(bond_->atom2->position.y, 640);
    EXPECT_EQ(bond_->atom1->position.y, 400) << "the other atom stays";
    EXPECT_EQ(dragged, 0);
    doc.CommitPendingUndo();
    Press({{90, 90}, {170, 160}});
    ASSERT_TRUE(Marked(bond_->atom2));
    // The press is at pixel (160, 150), where the first drag left the atom. The atom is now
    // selected, so the press goes to the dragSelection service.
    Press({{160, 150}, {170, 150}});
    EXPECT_EQ(dragged, 1) << "a press on a selected atom drags the selection";
    Press({{160, 150}}, true);
    EXPECT_FALSE(Marked(bond_->atom2)) << "Shift-click deselects";
}

// A double click takes the whole structure; on a selected object it completes a structure that is
// partly selected (Option takes it out instead) and leaves a whole one as it is unless Shift is down.
TEST_F(SelectionTest, DoubleClickTakesTheStructureAndCompletesOnlyAPartOfOne) {
    SVAtom* a = bond_->atom1;
    SVAtom* b = bond_->atom2;
    Press({{100, 100}}, false, false, 1);
    EXPECT_TRUE(Marked(a) && Marked(b) && Marked(bond_)) << "the structure of the atom";
    EXPECT_FALSE(Marked(other_));
    // A single click with Shift takes out just this atom. The other one stays selected, which
    // gives the partly selected structure the next double click starts from.
    Press({{100, 150}}, true);
    ASSERT_FALSE(Marked(b)) << "Shift-click takes one atom out";
    Press({{100, 100}}, false, false, 1);
    EXPECT_TRUE(Marked(b)) << "a double click completes the partly selected structure";
    // Option takes out a structure that is only partly selected. This one is whole, so the press
    // must leave it alone, and the next one shows that Shift is what removes it.
    Press({{100, 100}}, false, true, 1);
    EXPECT_TRUE(Marked(a) && Marked(b) && Marked(bond_)) << "Option on a whole structure changes nothing";
    Press({{100, 100}}, true, false, 1);
    EXPECT_FALSE(Marked(a) || Marked(b) || Marked(bond_)) << "Shift double click takes the structure out";
}

// Pictures and tables are taken by a lasso that meets their bounds.
TEST(SelectionRegionTest, LassoMeetsARectangleItTouches) {
    SelectionRegion lasso;
    // A default region is empty and meets nothing, whatever its path holds, as the last check
    // shows; the flag has to be cleared by hand.
    lasso.empty = false;
    lasso.path = {{100, 100}, {100, 200}, {200, 150}, {100, 100}}; // a triangle, point down
    const struct {
        const char* what;
        Rect r;
        bool meets;
    } cases[] = {
        {"inside the lasso", {120, 140, 130, 160}, true},
        {"around the whole lasso", {50, 50, 250, 250}, true},
        {"over one corner", {90, 190, 110, 210}, true},
        {"across one edge", {140, 100, 150, 130}, true},
        {"beside the slanted edge", {180, 100, 190, 120}, false},
        {"far away", {300, 300, 310, 310}, false},
        {"a huge picture around it", {-100000, -100000, 100000, 100000}, true},
        {"a huge picture beside it", {300, -100000, 100000, 100000}, false},
    };
    // Points and rectangles have the vertical value first. At height 180 the left edge of the
    // triangle has reached 140, so the rectangle from 100 to 120 misses it although it lies inside
    // the lasso's bounding box. At height 140 the edge is at 120 and cuts the one from 100 to 130.
    for (const auto& c : cases) EXPECT_EQ(lasso.Meets(c.r), c.meets) << c.what;
    EXPECT_FALSE(SelectionRegion{}.Meets(Rect{0, 0, 500, 500})) << "an empty region meets nothing";
}

TEST_F(SelectionTest, DoubleClicksOnTheHandlesRunScaleAndRotate) {
    static int scale = 0, rotate = 0;
    scale = rotate = 0;
    Tool_SelectionServices().scaleCommand = [](SVDrawing&) { ++scale; };
    Tool_SelectionServices().rotateCommand = [](SVDrawing&) { ++rotate; };
    // Both queries are answered with yes, so that the double clicks can get as far as the commands
    // counted here.
    Tool_SelectionServices().canScale = [](SVDrawing&) { return true; };
    Tool_SelectionServices().canRotate = [](SVDrawing&) { return true; };
    bond_->SetSelected(true);
    Page()->SelectionFrame() = Rect{90, 90, 110, 160};
    // The frame runs from (90, 90) to (110, 160). The press at (108, 158) is 2 pixels inside the
    // lower right corner, the scaling handle; the one at (91, 158) is by the upper right corner,
    // the rotating handle. Halfway down the right edge, at (100, 158), there is no handle and the
    // hit is 0.
    Press({{108, 158}}, false, false, 1);
    EXPECT_EQ(scale, 1);
    Press({{91, 158}}, false, false, 1);
    EXPECT_EQ(rotate, 1);
    EXPECT_EQ(Drawing_HitSelectionHandle(Page(), Point{100, 158}), 0);
}

} // namespace

namespace {

TEST_F(BondToolTest, PenWithOptionAndNoCurveSaysTheKeysMeanNothing) {
    SetTool(TypeToolSpline, 0);
    Press(100, 100, 0, false, false, true);
    EXPECT_EQ(LastAlert(), "That combination of modifier keys has no meaning here.");
    EXPECT_EQ(Atoms(), 0u);
}

} // namespace
