// Free curves in a document: the style taken at creation, moves with their undo record, the
// flattened polyline and its merge rule, the hover handle, hit tests, settings and tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "document/tests/StructureStandIns.h"
#include "graphics/tests/HandleLog.h"
#include "graphics/SVSpline.h"

namespace {

// Curves are built from control points in triples, the handle before an anchor, the anchor and the
// handle after it, and read back as style, points, flattened path and bounds. The polyline is a
// cache: GetBounds fills it and Invalidate empties it, so code that writes a field such as style
// directly has to invalidate before it asks for new geometry.
class CurveObjectTest : public standin::StructureTest {
protected:
    CurveObjectTest() { page()->View()->scale = 1; }
    // The default style is shared by all curves and outlives the test, so it is set back to 0 for
    // whichever test runs next.
    ~CurveObjectTest() override { Curves_DefaultType() = 0; }
    SVSpline* Curve(const std::vector<DPoint>& points, uint16_t style = 0) {
        SVSpline* curve = Drawing_CreateSpline(page());
        // Replaces the default style the curve was created with, before there are points to
        // compute geometry from.
        curve->style = style;
        curve->SetPoints(points);
        return curve;
    }
};

// Two anchors on one horizontal line, every handle on its anchor: a straight path.
const std::vector<DPoint> kStraight{{50, 0}, {50, 0}, {50, 0}, {50, 200}, {50, 200}, {50, 200}};
// Three anchors of an arch from (100, 0) over (0, 100) to (100, 200).
const std::vector<DPoint> kArch{{100, 0},  {100, 0},  {50, 0},    {0, 50},    {0, 100},
                                {0, 150},  {50, 200}, {100, 200}, {100, 200}};

TEST_F(CurveObjectTest, ANewCurveTakesTheCurrentStyleAndKeepsIt) {
    Curves_DefaultType() = CurveStyle::Closed | CurveStyle::Bold;
    SVSpline* curve = Drawing_CreateSpline(page());
    // Changed after the curve was made, to show that the curve holds a copy of the style and not a
    // link to the default.
    Curves_DefaultType() = CurveStyle::Dashed;
    EXPECT_EQ(curve->style, CurveStyle::Closed | CurveStyle::Bold);
    EXPECT_EQ(curve->GetColor(), 3);
    EXPECT_EQ(curve->pointCount, 0);
    EXPECT_EQ(page()->KindList(SVObjectKind::Curve).size(), 1u);
    EXPECT_EQ(Drawing_CreateSpline(page())->style, CurveStyle::Dashed);
}

TEST_F(CurveObjectTest, MoveShiftsEveryPointWithOneRecordThatUndoes) {
    SVSpline* curve = Curve({{10, 20}, {12, 30}, {14, 40}});
    const size_t before = PendingRecords();
    // The first control point goes to the given place and the others follow by the same shift,
    // here 5 down: 10, 12, 14 become 15, 17, 19.
    curve->MoveTo(DPoint{15, 20});
    EXPECT_EQ(PendingRecords(), before + 1);
    EXPECT_EQ(curve->UsedPoints(), (std::vector<DPoint>{{15, 20}, {17, 30}, {19, 40}}));
    DPoint at;
    EXPECT_EQ(curve->GetPosition(at), (DPoint{15, 20}));
    // The record takes its copy of points and style when it is built, so it must come before the
    // changes it is to undo.
    UndoChangeSpline record(curve);
    curve->style = CurveStyle::Filled;
    curve->MoveTo(DPoint{0, 0});
    record.Undo();
    EXPECT_EQ(curve->UsedPoints(), (std::vector<DPoint>{{15, 20}, {17, 30}, {19, 40}}));
    EXPECT_EQ(curve->style, 0);
}

TEST_F(CurveObjectTest, AStraightRunFlattensToItsEnds) {
    SVSpline* curve = Curve(kStraight);
    std::vector<DPoint> path;
    curve->AppendPolyline(path);
    // The handles lie on their anchors in one row, so all points between the ends merge away.
    EXPECT_EQ(path, (std::vector<DPoint>{{50, 0}, {50, 200}}));
    DRect b;
    curve->GetBounds(b);
    // The path itself has no height; the bounds are wider by the thickness of the drawn line.
    EXPECT_LT(b.top, 50);
    EXPECT_GT(b.bottom, 50);
    EXPECT_LE(b.left, 0);
    EXPECT_GE(b.right, 200);
}

// Control points of a path through the anchors with every handle on its anchor.
std::vector<DPoint> Triples(const std::vector<DPoint>& anchors) {
    std::vector<DPoint> controls;
    // Anchor i ends up at index 3i + 1. The first anchor is therefore controls[1] and the last is
    // the second from the end.
    for (const DPoint& a : anchors) controls.insert(controls.end(), {a, a, a});
    return controls;
}

TEST_F(CurveObjectTest, TypeChangesKeepFillsApartAndUndo) {
    using namespace CurveStyle;
    // When filled and shaded are asked for together, the one the curve did not have before wins.
    // Becoming filled also takes away dashes and arrowheads but leaves bold, and a filled curve
    // takes on no arrowheads afterwards.
    const struct {
        const char* name;
        uint16_t before, requested, after;
    } cases[] = {
        {"a plain change is taken as asked", Dashed, Dashed | Bold, Dashed | Bold},
        {"shading a filled curve drops the fill", Filled | Closed, Filled | Shaded | Closed, Shaded | Closed},
        {"filling a shaded curve drops the shading", Shaded, Shaded | Filled, Filled},
        {"a fill drops dashes and arrowheads", Dashed | ArrowAtEnd | HalfArrowAtStart | Bold, Dashed | Bold | Filled,
         Bold | Filled},
        {"arrowheads cannot be added to a filled curve", Filled, Filled | ArrowAtStart, Filled},
    };
    for (const auto& c : cases) {
        SVSpline* curve = Curve(kArch, c.before);
        const size_t before = PendingRecords();
        curve->SetCurveType(c.requested);
        EXPECT_EQ(curve->style, c.after) << c.name;
        ASSERT_EQ(PendingRecords(), before + 1) << c.name;
        EXPECT_EQ(doc.PendingUndo()->records.back()->Code(), 217) << c.name;
    }
    SVSpline* curve = Curve(kArch, Bold);
    // Built while the curve is still bold, since that is the style its Undo has to bring back.
    UndoSplineType record(curve);
    curve->SetCurveType(Filled);
    DRect b;
    // Fills the polyline, so that finding it empty at the end shows that Undo dropped it.
    curve->GetBounds(b);
    record.Undo();
    EXPECT_EQ(curve->style, Bold);
    EXPECT_TRUE(curve->polyline.empty()) << "the geometry is stale again";
}

TEST_F(CurveObjectTest, StraightRunsKeepTheirEndsAndBendsTheirTurns) {
    // A segment is cut into eight steps, nine points. With handles at 32 and 64 the steps are an
    // even 12, and merging every second point leaves 0, 24, 48, 72, 96. With the handles on the
    // anchors 0 and 80 the steps grow and shrink; only the two in the middle are equal, 25.3125 to
    // 40 to 54.6875, so one point goes and eight stay. In a row or column uneven steps merge as
    // well.
    const double third = 32; // handles at thirds: even steps of 12
    const struct {
        const char* name;
        std::vector<DPoint> controls;
        size_t points;
    } cases[] = {
        {"one row", Triples({{50, 0}, {50, 200}}), 2},
        {"one column", Triples({{0, 30}, {90, 30}}), 2},
        {"a corner", Triples({{0, 0}, {0, 100}, {100, 100}}), 3},
        {"one triple: the anchor alone", Triples({{7, 9}}), 1},
        {"a diagonal in equal steps of 12: every second one merges", {{0, 0}, {0, 0}, {third, third}, {2 * third, 2 * third}, {96, 96}, {96, 96}}, 5},
        {"a diagonal in unequal steps keeps them", Triples({{0, 0}, {80, 80}}), 8},
    };
    for (const auto& c : cases) {
        std::vector<DPoint> path;
        Curve(c.controls)->AppendPolyline(path);
        ASSERT_EQ(path.size(), c.points) << c.name;
        // The path begins and ends at anchors, not at the outer handles. For a single triple both
        // indices are 1, the same anchor.
        EXPECT_EQ(path.front(), c.controls[1]) << c.name;
        EXPECT_EQ(path.back(), c.controls[c.controls.size() - 2]) << c.name;
    }
}

TEST_F(CurveObjectTest, ArrowheadsPointAwayFromTheCurveAndGrowItsBounds) {
    SVSpline* curve = Curve(kStraight, CurveStyle::ArrowAtEnd);
    // The head measures this from wing tips to point: 27/32 of it lies beyond the anchor and 5/32
    // behind. A length of 32 would put the tip 27 past x = 200 and the wings 5 before it.
    const double length = std::max(8 * curve->GetLineWidth(), 8.0);
    // The end's handles lie on its anchor: the direction is the reflected first anchor, to the right.
    const std::vector<DPoint> head = curve->ArrowheadPolygon(true);
    ASSERT_EQ(head.size(), 4u);
    EXPECT_NEAR(head[0].x, 200 + length * 27 / 32, 1e-9) << "the tip beyond the end";
    EXPECT_NEAR(head[0].y, 50, 1e-9);
    EXPECT_EQ(head[2], (DPoint{50, 200})) << "the notch at the end anchor";
    EXPECT_NEAR(head[1].x, 200 - length * 5 / 32, 1e-9) << "the wings behind it";
    // The two wings together spread 5/8 of the length, 20 for a length of 32, and the extra pixel
    // makes that 21.
    EXPECT_NEAR(std::abs(head[1].y - 50) + std::abs(head[3].y - 50), length * 5 / 8 + 1, 1e-9)
        << "a horizontal head: one wing a pixel further out";
    DRect b;
    curve->GetBounds(b);
    EXPECT_GE(b.right, head[0].x);

    curve->style = CurveStyle::HalfArrowAtStart;
    // The argument chooses the end of the curve: true for the last anchor, false for the first.
    EXPECT_EQ(curve->ArrowheadPolygon(false).size(), 3u) << "a half head drops a wing";
    EXPECT_LT(curve->ArrowheadPolygon(false)[0].x, 0) << "at the start it points left";

    SVSpline* closed = Curve(kStraight, CurveStyle::ArrowAtEnd | CurveStyle::Closed);
    closed->GetBounds(b);
    // Same path as the open curve, so that curve's tip can serve as the limit a head would have
    // reached.
    EXPECT_LT(b.right, head[0].x) << "a closed curve has no arrowheads";
}

// The curve being edited takes its handles into its bounds: the inner ones of an open curve, all
// of a closed one; a curve without points has empty bounds.
TEST_F(CurveObjectTest, AnEditedCurveIncludesItsControlPoints) {
    // The anchors are {100, 100} and {100, 1000}, with the inner handles at -2000 and the outer
    // ones at 5000. The path rises to 100 - 0.75 * 2100 = -1475, which is why -1600 is a bound it
    // must not pass.
    const std::vector<DPoint> bulge{{5000, 100}, {100, 100}, {-2000, 400}, {-2000, 700}, {100, 1000}, {5000, 1000}};
    SVSpline* curve = Curve(bulge);
    DRect b;
    curve->GetBounds(b);
    EXPECT_GT(b.top, -1600) << "the path reaches three quarters of the way to its handles";
    EXPECT_LT(b.bottom, 200);
    // No Invalidate is needed for this one: the next GetBounds takes the handles in although the
    // path is unchanged.
    curve->active = true;
    curve->GetBounds(b);
    EXPECT_EQ(b.top, -2000) << "the inner handles";
    EXPECT_LT(b.bottom, 200) << "not the unused outer ones";
    curve->style = CurveStyle::Closed;
    // The style was written directly, and closing the curve adds a segment to its path, so the old
    // geometry has to go first.
    curve->Invalidate();
    curve->GetBounds(b);
    EXPECT_EQ(b.bottom, 5000) << "a closed curve uses them all";
    curve->active = false;
    SVSpline* empty = Drawing_CreateSpline(page());
    EXPECT_EQ(empty->GetBounds(b), DRect{});
}

TEST_F(CurveObjectTest, AppendPolylineAppendsToTheListEachTime) {
    SVSpline* curve = Curve(kArch);
    // A point already in the list shows that the call adds behind what it finds and neither clears
    // nor changes it.
    std::vector<DPoint> path{{-1, -1}};
    curve->AppendPolyline(path);
    // The length of one copy of the path, without the point put in beforehand.
    const size_t n = path.size() - 1;
    ASSERT_GT(n, 4u) << "a bent path keeps its turns";
    EXPECT_EQ(path[1], (DPoint{100, 0}));
    EXPECT_EQ(path[n], (DPoint{100, 200}));
    curve->AppendPolyline(path);
    ASSERT_EQ(path.size(), 1 + 2 * n);
    EXPECT_EQ(path[0], (DPoint{-1, -1}));
    // The first copy takes indices 1 to n and the second n + 1 to 2n; they must be equal point by
    // point.
    EXPECT_TRUE(std::equal(path.begin() + 1, path.begin() + 1 + n, path.begin() + 1 + n));
}

TEST_F(CurveObjectTest, InvalidateEmptiesTheCurrentPolylineOnlyOnce) {
    SVSpline* curve = Curve(kArch);
    DRect b;
    curve->GetBounds(b);
    ASSERT_FALSE(curve->polyline.empty());
    curve->Invalidate();
    EXPECT_TRUE(curve->polyline.empty());
    // Planted in a curve that is already stale. A second Invalidate that cleared again would
    // remove it, so its survival shows the early return.
    curve->polyline = {Point{1, 2}};
    curve->Invalidate();
    EXPECT_EQ(curve->polyline, (std::vector<Point>{Point{1, 2}})) << "already stale: nothing changes";
}

TEST_F(CurveObjectTest, TheHoverHandleSitsAtTheMiddlePoint) {
    const int32_t t = SVObject::PickTolerance();
    // An odd and an even count with the same middle: (7 - 1) / 2 and (8 - 1) / 2 both give 3 in
    // whole numbers, while 8 / 2 would give 4.
    for (int count : {7, 8}) {
        SVSpline* curve = Curve(kArch);
        curve->polyline.clear();
        // Point i lies at 10i down and 100 + i across, so a box around {30, 103} can only come
        // from index 3.
        for (int i = 0; i < count; ++i) curve->polyline.push_back(Point{10 * i, 100 + i});
        graphicstest::HandleLog log;
        curve->VisitHitBoxes(log);
        ASSERT_EQ(log.boxes.size(), 1u) << count;
        EXPECT_EQ(log.boxes[0], (Rect{30 - t, 103 - t, 30 + t + 1, 103 + t + 1})) << count << " points: index 3";
    }
    graphicstest::HandleLog none;
    EXPECT_FALSE(Drawing_CreateSpline(page())->VisitHitBoxes(none));
    EXPECT_TRUE(none.boxes.empty()) << "no points: no handle";
}

TEST_F(CurveObjectTest, HitTests) {
    // The arch stands on {100, 0} and {100, 200} with its top at {0, 100}. So {100, 100} is the
    // middle of the line between its feet, {50, 100} is inside and {150, 100} below it.
    SVSpline* open = Curve(kArch);
    const double t = open->GetHitTolerance();
    EXPECT_TRUE(open->HitTest(DPoint{0, 100}));
    EXPECT_TRUE(open->HitTest(DPoint{t - 1, 100}));
    EXPECT_FALSE(open->HitTest(DPoint{50, 100})) << "inside an open curve is off it";
    EXPECT_FALSE(open->HitTest(DPoint{100, 100})) << "no closing segment";
    SVSpline* closed = Curve(kArch, CurveStyle::Closed);
    EXPECT_TRUE(closed->HitTest(DPoint{100, 100})) << "the closing segment";
    EXPECT_FALSE(closed->HitTest(DPoint{50, 100}));
    SVSpline* filled = Curve(kArch, CurveStyle::Closed | CurveStyle::Filled);
    EXPECT_TRUE(filled->HitTest(DPoint{50, 100})) << "a filled curve by its area";
    EXPECT_FALSE(filled->HitTest(DPoint{150, 100}));
}

// A doubled curve is hit on the two edges of its band, not on the path between them; filled, also
// inside its inner edge; without a band only near its first anchor.
TEST_F(CurveObjectTest, DoubledCurvesAreHitOnTheEdgesOfTheirBand) {
    // Three equal points per corner leave the sides straight, so the band's edges run exactly half
    // its width from each side.
    std::vector<DPoint> square;
    for (const DPoint& corner : {DPoint{0, 0}, DPoint{0, 300}, DPoint{300, 300}, DPoint{300, 0}})
        square.insert(square.end(), 3, corner);
    SVSpline* doubled = Curve(square, CurveStyle::Closed | CurveStyle::Doubled);
    const double half = doubled->GetBoldWidth() / 2;
    // With a narrower band, the path in the middle would be within the tolerance of both edges,
    // and the miss expected there would prove nothing.
    ASSERT_GT(half, doubled->GetHitTolerance() + 1);
    EXPECT_TRUE(doubled->HitTest(DPoint{-half, 150})) << "the outer edge";
    EXPECT_TRUE(doubled->HitTest(DPoint{half, 150})) << "the inner edge";
    EXPECT_FALSE(doubled->HitTest(DPoint{0, 150})) << "the path between them";
    EXPECT_FALSE(doubled->HitTest(DPoint{150, 150})) << "inside an unfilled band";
    SVSpline* filled = Curve(square, CurveStyle::Closed | CurveStyle::Doubled | CurveStyle::Filled);
    EXPECT_TRUE(filled->HitTest(DPoint{150, 150}));
    // One anchor has no direction, so no band can be laid along it; the hit test falls back on the
    // distance to the anchor.
    SVSpline* dot = Curve({{40, 40}, {40, 40}, {40, 40}}, CurveStyle::Doubled);
    EXPECT_TRUE(dot->HitTest(DPoint{41, 41})) << "no band: near the anchor";
    EXPECT_FALSE(dot->HitTest(DPoint{40, 40 + 2 * doubled->GetHitTolerance() + 2}));
}

TEST_F(CurveObjectTest, SettingsToolsAndDeletion) {
    SVSpline* curve = Curve(kArch);
    const struct {
        int32_t id;
        bool accepted;
    } settings[] = {{SVSettingId::BoldWidth, true},   {SVSettingId::LineWidth, true},
                    {SVSettingId::HashSpacing, true}, {SVSettingId::BondLength, false},
                    {SVSettingId::LabelSize, false}};
    // The accepted settings concern how the line is drawn; those of bonds and labels are refused.
    for (const auto& s : settings) EXPECT_EQ(curve->AcceptsSetting(s.id), s.accepted) << s.id;
    EXPECT_TRUE(curve->AcceptsTool(5));
    EXPECT_TRUE(curve->AcceptsTool(6));
    EXPECT_FALSE(curve->AcceptsTool(8));
    curve->NoteToolKind();
    // Curves note type 8, where the graphics of the other kind note 1.
    EXPECT_EQ(Objects_ToolState().type, 8);
    EXPECT_EQ(Objects_ToolState().variant, 0);
    curve->SetColor(5);
    EXPECT_EQ(curve->GetColor(), 5);
    curve->Delete();
    // Deleted means out of the drawing's list; the object itself is still there to be asked.
    EXPECT_TRUE(curve->IsDeleted());
    EXPECT_TRUE(page()->KindList(SVObjectKind::Curve).empty());
}

} // namespace
