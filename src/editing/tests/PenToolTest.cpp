// The pen tool through the press dispatch, on a stand-in curve object (the graphics layer has no
// curves yet): the hit codes, new and extended curves, dragged points, inserted and removed
// anchors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "editing/tests/BondToolFixture.h"
#include "editing/tests/PenCurveStandIn.h"

namespace {

using bondfix::BondDragTest;
using pentest::PenCurve;
using pentest::State;

class PenTest : public BondDragTest {
protected:
    PenTest() {
        Page()->View()->scale = 4;
        doc.SetDrawingArea(DRect{0, 0, 1600, 1600});
        Page()->SetExtentRect(DRect{0, 0, 1600, 1600});
        SetTool(TypeToolSpline, 0);
        pentest::Install();
    }
    ~PenTest() override { pentest::Uninstall(); }
    // A curve in editing with anchors at the given pixels, each control 10 pixels left and right.
    PenCurve* Editing(const std::vector<Point>& anchors) {
        // The create service registers the curve with the page, but it also raises State().made
        // and fills in three points at zero, so those are cleared before the wanted triples go in.
        // Editing posts no undo itself; undoPosts therefore counts only what the test does
        // afterwards.
        auto* curve = static_cast<PenCurve*>(Pen_CurveServices().create(*Page()));
        curve->points.clear();
        for (const Point& a : anchors) {
            const DPoint at = Doc(a);
            curve->points.push_back(DPoint{at.y, at.x - 40});
            curve->points.push_back(at);
            curve->points.push_back(DPoint{at.y, at.x + 40});
        }
        State().editing = curve;
        return curve;
    }
    // Both types hold the vertical value first: pixel {150, 200} becomes y 600, x 800.
    static DPoint Doc(const Point& pixel) { return DPoint{pixel.v * 4.0, pixel.h * 4.0}; }
    void Click(const Point& at, bool shift = false, bool option = false) {
        Tool_MouseDown(&doc, at, 0, false, shift, option, false);
    }
};

TEST_F(PenTest, HitCodesOfThePress) {
    // Anchors at x 100 and 300 (units), controls 40 either side, all at y 100.
    const std::vector<DPoint> p{{100, 60}, {100, 100}, {100, 140}, {100, 260}, {100, 300}, {100, 340}};
    // Six points are two triples, so the anchors have index 1 and 4; extending at the end reports
    // 4, at the start 1. In the last row the press lies 12 units from the anchor at 100, which is
    // exactly 3 pixels at 4 units each, and that is already a miss.
    struct Case {
        const char* name;
        bool none;
        int16_t mode;
        DPoint at;
        bool shift, option;
        int32_t code, index;
    } cases[] = {
        {"no curve", true, 0, {100, 100}, false, false, 0, -1},
        {"no curve, Option", true, 0, {100, 100}, false, true, -1, -1},
        {"empty space", false, 0, {500, 500}, false, false, 1, -1},
        {"empty space, extending", false, 2, {500, 500}, false, false, 2, 4},
        {"empty space, extending at the start", false, 1, {500, 500}, false, false, 2, 1},
        {"anchor", false, 0, {101, 299}, false, false, 3, 4},
        {"control", false, 0, {100, 140}, false, false, 3, 2},
        {"first anchor's incoming control is skipped", false, 0, {100, 60}, false, false, 1, -1},
        {"last anchor's outgoing control while extending at the end",
         false,
         2,
         {100, 340},
         false,
         false,
         3,
         5},
        {"Option on an anchor", false, 0, {100, 300}, false, true, 4, 4},
        {"Option on a control", false, 0, {100, 260}, false, true, -1, -1},
        {"Option on empty space", false, 0, {500, 500}, false, true, -1, -1},
        {"Option on a point while extending", false, 2, {100, 100}, false, true, 2, 4},
        {"Shift and Option on an anchor", false, 0, {100, 100}, true, true, 5, 1},
        {"just beyond 3 pixels", false, 0, {100, 112}, false, false, 1, -1},
    };
    for (const Case& c : cases) {
        const PenHit hit = Pen_HitTest(c.none ? nullptr : &p, false, c.mode, c.at, 4.0, c.shift, c.option);
        EXPECT_EQ(hit.code, c.code) << c.name;
        // Rows with index -1 check the code alone.
        if (c.index >= 0) {
            EXPECT_EQ(hit.index, c.index) << c.name;
        }
    }
}

// A press without a drag leaves both controls on the anchor, so each triple is one point three
// times over: (400, 400) for the first click, (600, 800) for the second. The undo count of 1
// belongs to the extension; making the curve does not go through postChangeUndo.
TEST_F(PenTest, ClickMakesAThreePointCurveAndTheNextPressExtendsIt) {
    Click(Point{100, 100});
    ASSERT_EQ(State().made, 1);
    auto* curve = static_cast<PenCurve*>(State().editing);
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->points.size(), 3u);
    for (const DPoint& p : curve->points) {
        EXPECT_EQ(p.y, 400);
        EXPECT_EQ(p.x, 400);
    }
    EXPECT_EQ(Pen_ExtensionMode(), 2) << "a new curve is extended at its end";
    Click(Point{150, 200});
    EXPECT_EQ(State().made, 1) << "no second curve";
    ASSERT_EQ(curve->points.size(), 6u);
    for (size_t i = 3; i < 6; ++i) {
        EXPECT_EQ(curve->points[i].y, 600);
        EXPECT_EQ(curve->points[i].x, 800);
    }
    EXPECT_EQ(State().undoPosts, 1) << "the extension records the points once";
}

TEST_F(PenTest, DraggedControlKeepsTheOppositeControlOnItsLineAtItsOldDistance) {
    PenCurve* curve = Editing({{100, 100}, {100, 200}});
    // The outgoing control of the first anchor (pixel 100, 110) is dragged to (130, 140).
    Drag({{100, 110}, {115, 125}, {130, 140}});
    const DPoint anchor = curve->points[1], moved = curve->points[2], opposite = curve->points[0];
    EXPECT_EQ(moved.y, 520);
    EXPECT_EQ(moved.x, 560);
    // The dragged control ends 120 below and 160 right of the anchor at (400, 400), a distance of
    // 200. The opposite one keeps its 40 units and so lands 24 above and 32 left, at y 376, x 368.
    EXPECT_NEAR(std::hypot(opposite.x - anchor.x, opposite.y - anchor.y), 40, 1e-9) << "the old distance";
    const double cross =
        (moved.x - anchor.x) * (opposite.y - anchor.y) - (moved.y - anchor.y) * (opposite.x - anchor.x);
    EXPECT_NEAR(cross, 0, 1e-6) << "on the line through the anchor";
    // The zero cross product would also hold if both controls lay on the same side of the anchor;
    // the negative product of their x offsets rules that out.
    EXPECT_LT((moved.x - anchor.x) * (opposite.x - anchor.x), 0) << "on the other side";
    EXPECT_EQ(State().undoPosts, 1);

    // An anchor dragged takes both its controls along.
    const DPoint in = curve->points[3], out = curve->points[5];
    // Twenty pixels down are 80 units. The controls were copied before this drag, so the checks
    // show that they moved by the same amount as the anchor and kept their own offsets.
    Drag({{100, 200}, {110, 200}, {120, 200}});
    EXPECT_EQ(curve->points[4].y, 480);
    EXPECT_EQ(curve->points[3].y, in.y + 80);
    EXPECT_EQ(curve->points[5].y, out.y + 80);
}

TEST_F(PenTest, ControlDroppedNearItsAnchorLandsOnIt) {
    PenCurve* curve = Editing({{100, 100}, {100, 200}});
    // The release at pixel (101, 102) is y 404, x 408, about 9 units or a little over 2 pixels
    // from the anchor at (400, 400). The control takes the anchor's exact coordinates, not those
    // of the pointer.
    Drag({{100, 110}, {100, 105}, {101, 102}});
    EXPECT_EQ(curve->points[2].x, curve->points[1].x);
    EXPECT_EQ(curve->points[2].y, curve->points[1].y);
}

TEST_F(PenTest, NewAnchorDraggedOutPullsBothHandlesSymmetrically) {
    PenCurve* curve = Editing({{100, 100}, {100, 200}});
    Pen_ExtensionMode() = 2;
    Drag({{200, 300}, {210, 320}, {220, 340}});
    ASSERT_EQ(curve->points.size(), 9u);
    const DPoint in = curve->points[6], anchor = curve->points[7], out = curve->points[8];
    EXPECT_EQ(anchor.y, 800) << "the new anchor stays at the press";
    EXPECT_EQ(anchor.x, 1200);
    // The release at pixel (220, 340) puts the outgoing control at (880, 1360), 80 below and 160
    // right of the anchor; the incoming one is its mirror image at (720, 1040).
    EXPECT_EQ(out.y, 880);
    EXPECT_EQ(out.x, 1360);
    EXPECT_DOUBLE_EQ(in.y, 2 * anchor.y - out.y);
    EXPECT_DOUBLE_EQ(in.x, 2 * anchor.x - out.x);
}

TEST_F(PenTest, OptionOnAnInnerAnchorInsertsOneMidwayAndShiftOptionRemovesAnchors) {
    PenCurve* curve = Editing({{100, 100}, {100, 200}, {100, 300}});
    Click(Point{100, 200}, false, true);
    // The anchors stand at x 400, 800 and 1200. The new triple goes in behind the pressed one, so
    // its anchor gets index 7 at x 1000, and the old last anchor moves from index 7 to 10.
    ASSERT_EQ(curve->points.size(), 12u);
    EXPECT_EQ(curve->points[4].x, 800) << "the pressed anchor stays";
    EXPECT_EQ(curve->points[7].x, 1000) << "the new one lies midway to the next";
    EXPECT_EQ(curve->points[7].y, 400);
    EXPECT_EQ(curve->points[8].x, 1040) << "its controls move with it";
    EXPECT_EQ(curve->points[10].x, 1200);

    Click(Point{100, 250}, true, true);
    EXPECT_EQ(curve->points.size(), 9u) << "Shift and Option remove the anchor with its controls";
    Click(Point{100, 200}, true, true);
    ASSERT_EQ(curve->points.size(), 6u);
    // One post for the insertion and one for each of the two removals.
    EXPECT_EQ(State().undoPosts, 3);
    Click(Point{100, 300}, true, true);
    EXPECT_TRUE(curve->IsDeleted()) << "a curve of two anchors goes as a whole";
    EXPECT_EQ(State().editing, nullptr);
}

TEST_F(PenTest, OptionOnAnEndAnchorExtendsThereAndAClickOnAPointBeeps) {
    PenCurve* curve = Editing({{100, 100}, {100, 200}});
    Click(Point{100, 100}, false, true);
    EXPECT_EQ(Pen_ExtensionMode(), 1) << "the first anchor: extending at the start";
    Click(Point{300, 50});
    ASSERT_EQ(curve->points.size(), 9u);
    EXPECT_EQ(curve->points[1].y, 1200) << "the new anchor comes first";
    EXPECT_EQ(curve->points[1].x, 200);
    // Extension is switched off because a plain press on a point could otherwise be taken as part
    // of it, and the events are cleared so that the one beep counted comes from this click.
    Pen_ExtensionMode() = 0;
    recorder.events.clear();
    Click(Point{100, 200});
    EXPECT_EQ(Beeps(), 1u) << "a click on a point changes nothing";
    EXPECT_EQ(curve->points.size(), 9u);
}

} // namespace
