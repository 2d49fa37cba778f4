// Graphic objects in a document: the class made for each code, moves and transforms with their
// undo records, line-style changes, hit tests and parts.
#include <gtest/gtest.h>

#include <cmath>

#include <map>
#include <string>

#include "document/AtomGeometry.h"
#include "document/tests/StructureStandIns.h"
#include "graphics/tests/HandleLog.h"
#include "graphics/ArrowFactory.h"
#include "graphics/GraphicClasses.h"

namespace {

class ArrowObjectTest : public standin::StructureTest {
protected:
    ArrowObjectTest() {
        // One document unit to the pixel, so that handle boxes in pixels and points in document
        // units have the same numbers.
        page()->View()->scale = 1;
        Graphics_RegisterTypes(); // the stand-in services of an earlier test took the flag table away
    }
    // Points are written with the vertical coordinate first and grow downwards: {0, 100} lies 100
    // to the right of the origin. A code without a factory gives null, which is passed on
    // untouched.
    SVArrow* Graphic(int32_t code, DPoint first, DPoint second) {
        SVArrow* g = Drawing_CreateGraphic(page(), code);
        if (g) g->SetPoints(first, second);
        return g;
    }
};

// The first cast that succeeds names the class, so a class derived from another in this list would
// have to be asked for before its base. A null pointer fails each cast and gives "none".
std::string ClassOf(const SVArrow* g) {
    if (dynamic_cast<const SVGraphicStraight*>(g)) return "straight";
    if (dynamic_cast<const SVGraphicRectangle*>(g)) return "rectangle";
    if (dynamic_cast<const SVGraphicArc*>(g)) return "arc";
    if (dynamic_cast<const SVGraphicOval*>(g)) return "oval";
    if (dynamic_cast<const SVGraphicCircle*>(g)) return "circle";
    if (dynamic_cast<const SVGraphicOrbital*>(g)) return "orbital";
    if (dynamic_cast<const SVGraphicCharge*>(g)) return "charge";
    return "none";
}

TEST_F(ArrowObjectTest, EveryCodeMakesItsClassAndEntersTheDrawing) {
    std::map<std::string, int> counts;
    for (int32_t code = 0; code < kGraphicTypeCount; ++code) {
        SVArrow* g = Drawing_CreateGraphic(page(), code);
        ASSERT_NE(g, nullptr) << code;
        EXPECT_EQ(g->code, code);
        EXPECT_EQ(g->GetColor(), 3);
        ++counts[ClassOf(g)];
    }
    // The seven class counts below add up to the same 129, so no code falls through to "none", and
    // the codes run from 0 to 128.
    EXPECT_EQ(page()->KindList(SVObjectKind::Graphic).size(), 129u);
    EXPECT_EQ(counts["straight"], 32);
    EXPECT_EQ(counts["rectangle"], 17);
    EXPECT_EQ(counts["arc"], 32);
    EXPECT_EQ(counts["oval"], 10);
    EXPECT_EQ(counts["circle"], 10);
    EXPECT_EQ(counts["orbital"], 15);
    EXPECT_EQ(counts["charge"], 13);
    EXPECT_EQ(Drawing_CreateGraphic(page(), 129), nullptr) << "no factory: no object";
    EXPECT_EQ(Drawing_CreateGraphic(page(), -1), nullptr);
    EXPECT_EQ(Objects_FlagsOfGraphicType(46), 0x200u) << "the flag table reaches the object layer";
}

TEST_F(ArrowObjectTest, ALaterRegistrationReplacesTheFirst) {
    // Register gets the address of the factory, so both are static: the address stays valid after
    // the test body has ended.
    static const ArrowFactory<SVGraphicCircle> circles;
    ArrowFactoryBase::Register(58, &circles);
    // The smart pointer returned here dies with the statement. ClassOf is done with the graphic by
    // then and returns a string of its own.
    EXPECT_EQ(ClassOf(ArrowFactoryBase::CreateGraphic(page(), 58).get()), "circle");
    static const ArrowFactory<SVGraphicStraight> straight;
    // This leaves code 58 making straight graphics, which is what the other tests use it for.
    ArrowFactoryBase::Register(58, &straight);
    EXPECT_EQ(ClassOf(ArrowFactoryBase::CreateGraphic(page(), 58).get()), "straight");
}

TEST_F(ArrowObjectTest, MoveShiftsBothPointsWithOneRecord) {
    SVArrow* g = Graphic(58, {10, 20}, {30, 60});
    const size_t before = PendingRecords();
    // MoveTo names the new place of the first point; the second follows by the same shift. Here 10
    // becomes 15 vertically, a shift of 5, so 30 becomes 35.
    g->MoveTo(DPoint{15, 20});
    EXPECT_EQ(PendingRecords(), before + 1);
    EXPECT_EQ(g->first, (DPoint{15, 20}));
    EXPECT_EQ(g->second, (DPoint{35, 60}));
    g->MoveTo(g->first);
    EXPECT_EQ(PendingRecords(), before + 2) << "a move to its own point still records";
    EXPECT_EQ(g->second, (DPoint{35, 60}));
}

TEST_F(ArrowObjectTest, StyleChangesRecordTheOldCodeAndUndoRestoresIt) {
    SVArrow* g = Graphic(117, {0, 50}, {0, 0});
    const size_t before = PendingRecords();
    g->SetFilled(true);
    EXPECT_EQ(g->code, 83);
    EXPECT_EQ(PendingRecords(), before + 1);
    // Filling led from 117 to 83, and 83 no longer tells which unfilled code came before it. Only
    // an undo record can bring 117 back.
    g->SetFilled(false);
    EXPECT_EQ(g->code, 46) << "not back to bold dashed";
    g->SetShaded(false);
    // The two records are those of the SetFilled calls; the graphic is already at 46, unshaded,
    // when SetShaded(false) comes.
    EXPECT_EQ(PendingRecords(), before + 2) << "an unchanged code posts nothing";
    // The record is handed the code to go back to, not the current one, and is never posted: Undo
    // is called on it directly, without the document's undo list.
    UndoChangeArrowType record(g, 117);
    record.Undo();
    EXPECT_EQ(g->code, 117);
}

TEST_F(ArrowObjectTest, GeometryIsStaleUntilRecomputedAndAfterEveryChange) {
    SVArrow* g = Graphic(1, {0, 0}, {0, 100});
    EXPECT_TRUE(g->IsGeometryStale());
    DRect b;
    // Asking for the bounds is what computes the geometry, the outlines included.
    g->GetBounds(b);
    EXPECT_FALSE(g->IsGeometryStale());
    EXPECT_EQ(g->outlines.size(), 1u) << "the head";
    // The left bound lies beyond the points' smallest x, 0, so bounds can't be worked out from the
    // two points alone.
    EXPECT_LT(b.left, 0);
    g->MoveTo(DPoint{0, 10});
    EXPECT_TRUE(g->IsGeometryStale());
    // A move drops the outlines at once instead of shifting them; the next request builds them
    // anew.
    EXPECT_TRUE(g->outlines.empty());
}

TEST_F(ArrowObjectTest, HitTests) {
    const double t = SVObject::PickTolerance();
    // The second point is the centre and the first lies on the circle, here with radius 100. A
    // point t - 1 further out is still within the tolerance.
    SVArrow* ring = Graphic(46, {0, 100}, {0, 0});
    EXPECT_TRUE(ring->HitTest(DPoint{0, 100 + t - 1}));
    EXPECT_FALSE(ring->HitTest(DPoint{0, 0})) << "a plain circle is not hit at its centre";
    SVArrow* disc = Graphic(83, {0, 100}, {0, 0});
    EXPECT_TRUE(disc->HitTest(DPoint{0, 0})) << "a filled circle is";
    // Nothing has asked for this line's bounds yet, so the first hit test meets it without
    // geometry.
    SVArrow* line = Graphic(58, {0, 0}, {0, 100});
    EXPECT_TRUE(line->HitTest(DPoint{t - 1, 50})) << "a fresh line by its segment";
    EXPECT_FALSE(line->HitTest(DPoint{t + 1, 50}));
    EXPECT_TRUE(line->HitTest(DPoint{1, 50})) << "and after its geometry is computed";
    EXPECT_FALSE(line->HitTest(DPoint{40, 50}));
    // The segment has length 0, so there is no direction to measure a distance along; the point
    // itself must still be hit.
    SVArrow* dot = Graphic(63, {50, 50}, {50, 50});
    EXPECT_TRUE(dot->HitTest(DPoint{50, 50})) << "two coincident points";
}

TEST_F(ArrowObjectTest, PickRegionsFollowTheDrawnShape) {
    // With the vertical coordinate first, the box is 200 wide and 100 high: {50, 1} is one unit
    // from its left side and {50, 100} its centre. The arc has radius 100 about the origin; {-71,
    // 71} and {71, 71} are both 100.4 from it, but the first is up to the right, on the sweep, and
    // the second below. Of the points beside the slanted line, {50, 51} is 0.7 away and {50, 60}
    // 7.1.
    const struct {
        const char* name;
        int32_t code;
        DPoint first, second, at;
        bool hit;
    } cases[] = {
        {"box side", 42, {0, 0}, {100, 200}, {50, 1}, true},
        {"box inside", 42, {0, 0}, {100, 200}, {50, 100}, false},
        {"filled box inside", 81, {0, 0}, {100, 200}, {50, 100}, true},
        {"bold box side", 112, {0, 0}, {100, 200}, {99, 100}, true},
        {"bold box inside", 112, {0, 0}, {100, 200}, {50, 100}, false},
        {"bracket strip", 39, {0, 0}, {160, 200}, {80, 1}, true},
        {"bracket pair top edge", 39, {0, 0}, {160, 200}, {0, 100}, false},
        {"bracket pair inside", 39, {0, 0}, {160, 200}, {80, 100}, false},
        {"quarter arc on its sweep", 38, {0, 100}, {0, 0}, {-71, 71}, true},
        {"quarter arc off its sweep", 38, {0, 100}, {0, 0}, {71, 71}, false},
        {"slanted line on it", 58, {0, 0}, {100, 100}, {50, 51}, true},
        {"slanted line beside it", 58, {0, 0}, {100, 100}, {50, 60}, false},
        {"slanted line past its end", 58, {0, 0}, {100, 100}, {101, 101}, true},
        {"circled plus inside", 66, {50, 50}, {50, 140}, {50, 60}, true},
        {"horizontal arrow beside its shaft", 1, {0, 0}, {0, 100}, {2, 50}, true},
        {"horizontal arrow past the band", 1, {0, 0}, {0, 100}, {5, 50}, false},
        {"p orbital inside its far lobe", 52, {0, 300}, {0, 0}, {0, -200}, true},
        {"p orbital beside its lobes", 52, {0, 300}, {0, 0}, {150, 0}, false},
    };
    for (const auto& c : cases) {
        // The graphics pile up on the page at the same place. That does no harm, since HitTest
        // asks this one object and not the drawing.
        SVArrow* g = Graphic(c.code, c.first, c.second);
        EXPECT_EQ(g->HitTest(c.at), c.hit) << c.name;
    }
}

TEST_F(ArrowObjectTest, PartsThroughTheClasses) {
    const double t = SVObject::PickTolerance() + 1; // the part tests' tolerance
    SVArrow* circle = Graphic(46, {0, 100}, {0, 0});
    // A circle's part tells the angle: straight right is 720, and straight up, a quarter turn
    // counter-clockwise, is 720 - 90 = 630. GetHandlePoint goes the other way, from part to point.
    EXPECT_EQ(circle->PartAt(DPoint{0, 100}), 720);
    EXPECT_EQ(circle->PartAt(DPoint{-100, 0}), 630);
    const DPoint handle = circle->GetHandlePoint(720);
    EXPECT_NEAR(handle.x, 100, 1e-9);
    SVArrow* box = Graphic(42, {0, 0}, {100, 200});
    // The corner at {0, 200} answers for t units down the right side; half a unit further on, the
    // same side gives 6 instead.
    EXPECT_EQ(box->PartAt(DPoint{t - 0.5, 200}), 2);
    EXPECT_EQ(box->PartAt(DPoint{t + 0.5, 200}), 6);
    SVArrow* same = Graphic(58, {5, 5}, {5, 5});
    // Both ends match here, and part 0, the first point, has to be preferred to the second.
    EXPECT_EQ(same->PartAt(DPoint{5, 5}), 0) << "the first point wins";
}

// Each kind of graphic whose first point lies on its outline is hit there and has its end part
// there, so that a Shift-press of the graphic tool can take that end.
TEST_F(ArrowObjectTest, EveryKindIsHitAtItsFirstPointWhereItsEndPartIs) {
    // At 15 units to the pixel the graphics below measure 1500 by 3000 units, that is 100 by 200
    // pixels, so their two ends lie well apart.
    page()->View()->scale = 15;
    for (int32_t code : {1, 6, 36, 42, 50, 58, 74, 125, 128}) {
        SVArrow* g = Graphic(code, {3000, 3000}, {4500, 6000});
        EXPECT_TRUE(g->HitTest(g->first)) << code;
        EXPECT_EQ(g->PartAt(g->first), 0) << code;
    }
}

TEST_F(ArrowObjectTest, SplittingBracketPairs) {
    // Each pair code comes with the code of the single bracket it splits into and the distance of
    // that bracket's ends from the box's side. For 41 the distance equals the box height times (1
    // - cos 30 degrees): 100 * 0.13397 = 13.397.
    const struct {
        int32_t code, single;
        double inset;
    } cases[] = {{41, 125, 13.397459621556135}, {39, 74, 0}, {40, 61, 0}};
    for (const auto& c : cases) {
        SVArrow* pair = Graphic(c.code, {0, 0}, {100, 300});
        // Selected before the split, because the selection has to pass from the pair to both new
        // brackets.
        pair->SetSelected(true);
        SVArrow* left = nullptr;
        SVArrow* right = nullptr;
        ASSERT_TRUE(pair->SplitBracketPair(&left, &right)) << c.code;
        EXPECT_TRUE(pair->IsDeleted());
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(left->code, c.single);
        EXPECT_NEAR(left->first.x, c.inset, 1e-9) << c.code;
        EXPECT_EQ(left->first.y, 100) << "the left bracket runs up from the bottom";
        EXPECT_EQ(left->second.y, 0);
        EXPECT_NEAR(right->first.x, 300 - c.inset, 1e-9);
        EXPECT_EQ(right->first.y, 0) << "the right one down from the top";
        EXPECT_EQ(Geom_Distance(left->first, left->second), 100) << "as long as the box is high";
        EXPECT_FALSE(left->SelectedParts().IsEmpty()) << "a selected pair leaves both selected";
    }
    SVArrow* box = Graphic(42, {0, 0}, {10, 10});
    // A plain box is no bracket pair: the call returns false and keeps the box. Both outputs are
    // null here, so a refusal must not write through them.
    EXPECT_FALSE(box->SplitBracketPair(nullptr, nullptr));
    EXPECT_FALSE(box->IsDeleted());
}

TEST_F(ArrowObjectTest, LabelSizeScalesChargeSymbolsOnly) {
    page()->View()->scale = 0.01; // pixels far below the sizes used
    SVArrow* plus = Graphic(77, {100, 100}, {100, 190});
    SVArrow* line = Graphic(58, {100, 100}, {100, 190});
    // The document's 200 serves as the old size. The new 400 gives the factor 400 / 200 = 2, which
    // stretches the symbol from 90 to 180.
    doc.MutableSettings()[SVSettingId::LabelSize] = SVSettingValue::FromDouble(200);
    for (SVArrow* g : {plus, line}) g->SetSetting(SVSettingId::LabelSize, SVSettingValue::FromDouble(400));
    EXPECT_NEAR(Geom_Distance(plus->first, plus->second), 180, 1e-6) << "the symbol doubles";
    EXPECT_NEAR(plus->first.x, 100, 1e-6) << "about the centre of its bounds, its own point";
    EXPECT_NEAR(plus->first.y, 100, 1e-6);
    EXPECT_EQ(line->second, (DPoint{100, 190})) << "a line keeps its points";

    // Sizes of 0 or less, or not a number, as a file may bring them, scale nothing either way.
    for (double bad : {0.0, -400.0, std::nan("")}) {
        plus->SetPoints(DPoint{100, 100}, DPoint{100, 190});
        // Used as it comes, 0 would shrink the symbol to a point, -400 would turn it over at twice
        // the size, and NaN would spoil its points.
        plus->SetSetting(SVSettingId::LabelSize, SVSettingValue::FromDouble(bad));
        EXPECT_EQ(plus->second, (DPoint{100, 190})) << "to " << bad;
        // Now the bad value is the old size, the divisor: 400 / 0 would be infinite.
        doc.MutableSettings()[SVSettingId::LabelSize] = SVSettingValue::FromDouble(bad);
        plus->SetSetting(SVSettingId::LabelSize, SVSettingValue::FromDouble(400));
        EXPECT_EQ(plus->second, (DPoint{100, 190})) << "from " << bad;
        // Gives the next bad value a valid old size to be tried against.
        doc.MutableSettings()[SVSettingId::LabelSize] = SVSettingValue::FromDouble(200);
    }
}

TEST_F(ArrowObjectTest, KeepsItsOwnLineAndBoldWidthsWithUndoButNoMarginWidth) {
    doc.MutableSettings()[SVSettingId::LineWidth] = SVSettingValue::FromDouble(20);
    doc.MutableSettings()[SVSettingId::BoldWidth] = SVSettingValue::FromDouble(40);
    SVArrow* line = Graphic(58, {0, 0}, {0, 1000});
    DRect thin;
    // Measured while the line still uses the document's widths, as the reference for both later
    // comparisons.
    line->GetBounds(thin);
    const struct {
        int32_t id;
        double value;
        bool kept;
    } cases[] = {{SVSettingId::LineWidth, 60, true},    {SVSettingId::BoldWidth, 120, true},
                 {SVSettingId::HashSpacing, 50, true},  {SVSettingId::CaptionFont, 4, true},
                 {SVSettingId::CaptionSize, 240, true}, {SVSettingId::CaptionFace, 1, true},
                 {SVSettingId::MarginWidth, 90, false}, {SVSettingId::LabelSize, 300, false},
                 {SVSettingId::BondLength, 700, false}};
    for (const auto& c : cases) {
        const size_t before = PendingRecords();
        line->SetSetting(c.id, SVSettingValue::FromDouble(c.value));
        EXPECT_EQ(line->OwnSettings().count(c.id), c.kept ? 1u : 0u) << c.id;
        // A setting that the line doesn't keep must not leave a record either, or Undo would gain
        // a step without effect.
        EXPECT_EQ(PendingRecords(), before + (c.kept ? 1 : 0)) << c.id;
    }
    EXPECT_EQ(line->GetSetting(SVSettingId::LineWidth).doubleValue, 60);
    DRect wide;
    line->GetBounds(wide);
    EXPECT_NEAR(thin.top - wide.top, 60, 1e-6) << "the line is drawn and bounded with its own width";

    // The six kept settings have gathered in one pending entry. Committing closes it, so that the
    // single Undo takes all of them back.
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_TRUE(line->OwnSettings().empty()) << "Undo gives the document's values back";
    EXPECT_EQ(line->GetSetting(SVSettingId::LineWidth).doubleValue, 20);
    line->GetBounds(wide);
    // Compared exactly: with the document's width back in force, the bounds are computed from the
    // same values as before.
    EXPECT_EQ(wide.top, thin.top);
}

TEST_F(ArrowObjectTest, HandlesForTheHighlighter) {
    const int32_t t = SVObject::PickTolerance();
    const struct {
        const char* name;
        int32_t code;
        size_t boxes;
    } cases[] = {{"line: both ends, the first as the marked part", 58, 2},
                 {"bracket pair: also the other corners", 39, 4},
                 {"plus sign: the marked part only", 77, 1},
                 {"radical cation: both handles", 64, 2}};
    for (const auto& c : cases) {
        SVArrow* g = Graphic(c.code, {10, 20}, {110, 220});
        graphicstest::HandleLog log;
        g->VisitHitBoxes(log);
        ASSERT_EQ(log.boxes.size(), c.boxes) << c.name;
        // The box runs t pixels to either side of the first point's pixel, and its far edges are
        // one more, making it 2t + 1 wide. With t = 3 it would go from 7 to 14 vertically and from
        // 17 to 24 horizontally. The first point has to be visited first, as box 0 is the marked
        // part.
        EXPECT_EQ(log.boxes[0], (Rect{10 - t, 20 - t, 10 + t + 1, 20 + t + 1})) << c.name;
    }
}

TEST_F(ArrowObjectTest, ToolsAndDeletion) {
    SVArrow* g = Graphic(42, {0, 0}, {10, 10});
    EXPECT_TRUE(g->AcceptsTool(5));
    EXPECT_TRUE(g->AcceptsTool(6));
    EXPECT_FALSE(g->AcceptsTool(3));
    // Writes the graphic's kind and code into the tool state, which is reached through a free
    // function and not held by the object.
    g->NoteToolKind();
    EXPECT_EQ(Objects_ToolState().type, 1);
    EXPECT_EQ(Objects_ToolState().variant, 42);
    g->Delete();
    // The object can still be asked after Delete: it has left the drawing's list but has not been
    // freed.
    EXPECT_TRUE(g->IsDeleted());
    EXPECT_TRUE(page()->KindList(SVObjectKind::Graphic).empty());
}

} // namespace
