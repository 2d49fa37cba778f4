// The base transform: styles follow a scaling only with the scale-styles flag, by the larger
// factor (the smaller when the larger is exactly 1); and the box mappings.
#include <gtest/gtest.h>

#include <cmath>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "document/UndoRecords.h"
#include "document/tests/ObjectStandIns.h"

using standin::Box;
using standin::Make;

namespace {

// The fixture gives each test one box with a line width of 10 and a chain angle of 120 of its own,
// and turns on the scale-styles flag. That flag is global, so the destructor clears it again and
// tests that run later do not inherit it.
class TransformTest : public ::testing::Test {
protected:
    TransformTest() {
        box = Make<Box>(doc.Drawings()[0].get(), -1);
        box->accepted = {SVSettingId::LineWidth, SVSettingId::ChainAngle, SVSettingId::LabelSize};
        box->SetSetting(SVSettingId::LineWidth, SVSettingValue::FromDouble(10.0));
        box->SetSetting(SVSettingId::ChainAngle, SVSettingValue::FromDouble(120.0));
        // Setting values posts records too. Dropping them here lets a test read a null PendingUndo
        // as proof that Transform posted nothing.
        doc.ClearUndo();
        Objects_ScaleStylesFlag() = true;
    }
    ~TransformTest() override { Objects_ScaleStylesFlag() = false; }
    // Reads the object's own map and not GetSetting, so a value inherited from the document cannot
    // stand in for a missing own entry.
    double Own(int32_t id) const { return box->OwnSettings().at(id).doubleValue; }

    Document doc;
    Box* box = nullptr;
};

// The factor is the larger of sx and sy unless that larger one is exactly 1: (1, 0.5) halves the
// width to 5, while (1, 1.5) gives 15. The angle must stay at 120 throughout, since only lengths
// scale.
TEST_F(TransformTest, StylesFollowTheChosenFactor) {
    struct Case {
        double sx, sy, factor;
        const char* name;
    } cases[] = {
        {2.0, 1.0, 2.0, "(2, 1): the larger"},
        {1.0, 0.5, 0.5, "(1, 0.5): the larger is exactly 1, so the smaller"},
        {1.0, 1.5, 1.5, "(1, 1.5): the larger"},
    };
    for (const Case& c : cases) {
        // The previous case left the width scaled, 20 after the first one, so each case starts
        // again from 10.
        box->SetAllSettings({{SVSettingId::LineWidth, SVSettingValue::FromDouble(10.0)},
                             {SVSettingId::ChainAngle, SVSettingValue::FromDouble(120.0)}});
        // Without this the undo code checked below could come from the preparation instead of from
        // Transform.
        doc.ClearUndo();
        VwTransform t;
        Transform_ScaleXY(t, c.sx, c.sy);
        box->Transform(t);
        EXPECT_DOUBLE_EQ(Own(SVSettingId::LineWidth), 10.0 * c.factor) << c.name;
        EXPECT_DOUBLE_EQ(Own(SVSettingId::ChainAngle), 120.0) << c.name << ": not a style";
        EXPECT_EQ(doc.UndoCode(), UndoCode::StyleChange) << c.name;
    }
}

TEST_F(TransformTest, NoScalingNoRecord) {
    VwTransform move;
    Transform_Translate(move, 100, -40);
    box->Transform(move);
    EXPECT_EQ(doc.PendingUndo(), nullptr) << "a translation posts nothing";
    VwTransform turn;
    Transform_Rotate(turn, 0.7);
    box->Transform(turn);
    EXPECT_EQ(doc.PendingUndo(), nullptr) << "a rotation keeps lengths";
    // Cleared only now, because the translation and the rotation above must post nothing even with
    // the flag set. The last transform then scales by 3 and is held back by the flag alone.
    Objects_ScaleStylesFlag() = false;
    VwTransform grow;
    Transform_Scale(grow, 3.0);
    box->Transform(grow);
    EXPECT_EQ(doc.PendingUndo(), nullptr) << "flag clear: styles never change";
    EXPECT_DOUBLE_EQ(Own(SVSettingId::LineWidth), 10.0);
}

// A setting stored as text is converted before it is scaled: "12" becomes 12 and then 24. The text
// markers must be cleared and both number fields filled, or a reader could still pick up the old
// text.
TEST_F(TransformTest, StringSettingBecomesANumber) {
    box->SetSetting(SVSettingId::LabelSize, SVSettingValue("12"));
    VwTransform t;
    Transform_Scale(t, 2.0);
    box->Transform(t);
    const SVSettingValue& size = box->OwnSettings().at(SVSettingId::LabelSize);
    EXPECT_FALSE(size.isString);
    EXPECT_FALSE(size.textValid);
    EXPECT_DOUBLE_EQ(size.doubleValue, 24.0);
    EXPECT_EQ(size.intValue, 24);
}

// The label size comes from the document and the box has no own entry, so scaling must not create
// one. The own line width goes from 10 to 20 and back to 10 on undo.
TEST_F(TransformTest, UndoRestoresTheOwnMapAndInheritedStylesStayUnscaled) {
    doc.MutableSettings()[SVSettingId::LabelSize] = SVSettingValue::FromDouble(10.0);
    VwTransform t;
    Transform_Scale(t, 2.0);
    box->Transform(t);
    EXPECT_EQ(box->OwnSettings().count(SVSettingId::LabelSize), 0u) << "inherited: not copied";
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_DOUBLE_EQ(Own(SVSettingId::LineWidth), 10.0);
}

// The step is recorded even when the own map is empty, and the map stays empty afterwards.
TEST_F(TransformTest, ObjectWithoutOwnSettingsGetsAnEmptyRecord) {
    Box* plain = Make<Box>(doc.Drawings()[0].get(), -1);
    VwTransform t;
    Transform_Scale(t, 2.0);
    plain->Transform(t);
    EXPECT_EQ(doc.UndoCode(), UndoCode::StyleChange);
    EXPECT_TRUE(plain->OwnSettings().empty());
}

// Points are written y first. The flip maps x from 0..20 to -20..0, so the mapped corners swap
// sides; MapBox then hands the edges back so that p1 keeps the side it had before.
TEST(TransformBoxTest, MapBoxKeepsTheCornersOrientation) {
    VwTransform flip;
    Transform_ScaleXY(flip, -1.0, 1.0);
    struct Case {
        DPoint p1, p2, want1, want2;
        const char* name;
    } cases[] = {
        {{0, 0}, {10, 20}, {0, -20}, {10, 0}, "p1 left of p2 stays left"},
        {{10, 20}, {0, 0}, {10, 0}, {0, -20}, "p1 right of p2 stays right"},
    };
    for (const Case& c : cases) {
        DPoint p1 = c.p1, p2 = c.p2;
        Transform_MapBox(flip, p1, p2);
        EXPECT_DOUBLE_EQ(p1.x, c.want1.x) << c.name;
        EXPECT_DOUBLE_EQ(p1.y, c.want1.y) << c.name;
        EXPECT_DOUBLE_EQ(p2.x, c.want2.x) << c.name;
        EXPECT_DOUBLE_EQ(p2.y, c.want2.y) << c.name;
    }
    // A square of side 10 has a diagonal of 14.14, so after a turn of 45 degrees its box is that
    // wide, whichever way the turn goes. The tolerance allows for rounding in the sine and cosine.
    VwTransform turn;
    Transform_Rotate(turn, 3.14159265358979323846 / 4);
    DPoint a{0, 0}, b{10, 10};
    Transform_MapBox(turn, a, b);
    EXPECT_NEAR(b.x - a.x, 10 * std::sqrt(2.0), 1e-9) << "the bounding box of the turned square";
}

// The box grows from 10 by 10 to 20 wide and 30 high, so dh is 20 - 10 = 10 and dv is 30 - 10 =
// 20. The rectangle is moved by these amounts and not scaled itself: its left edge goes from 100
// to 110 and its bottom from 200 to 220, where scaling would give 200 and 600.
TEST(TransformBoxTest, MapRectWithDeltaShiftsByTheChange) {
    VwTransform t;
    Transform_ScaleXY(t, 2.0, 3.0);
    DRect rect{100, 100, 200, 300};
    DRect box{0, 0, 10, 10};
    double dh = 0, dv = 0;
    Transform_MapRectWithDelta(t, rect, box, &dh, &dv);
    EXPECT_DOUBLE_EQ(dh, 10.0);
    EXPECT_DOUBLE_EQ(dv, 20.0);
    EXPECT_DOUBLE_EQ(rect.left, 110.0);
    EXPECT_DOUBLE_EQ(rect.bottom, 220.0);
    Transform_MapRectWithDelta(t, rect, box, nullptr, nullptr); // outputs may be omitted
}

} // namespace
