// New bonds by dragging through the press dispatch, the drag buffer and the automatic scrolling
// of drags, and the deletion of atoms and bonds with the eraser's milder rule.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/host/host.h"
#include "document/SVGroup.h"
#include "editing/commands/ObjectDeletion.h"
#include "editing/tests/BondToolFixture.h"
#include "editing/tools/NewBond.h"
#include "drawing/BondGeometry.h"
#include "framework/PortDraw.h"
#include "framework/portable/TickCount.h"
#include "document/selection/SelectionKinds.h"

namespace {

using bondfix::BondDragTest;
using bondfix::BondToolTest;
using bondfix::Prefs;
using bondfix::kPi;


using DragTest = BondDragTest;

// Points are written y first, so the drag starts at y 200, x 100. The pointer is let go at an
// arbitrary place, and the checks are on the length and angle of the bond, not on where its end
// lies.
TEST_F(DragTest, FreeBondWithBothConstraintsLiesAtTheBondLengthOnTheFifteenDegreeGrid) {
    SetTool(TypeToolBond, 1);
    Prefs::Lengths() = Prefs::Angles() = true;
    // At this scale one pixel stands for 4 document units, so a 400 pixel window spans the 1600
    // units of the drawing area.
    Page()->View()->scale = 4; // the bond length of the settings fits the window
    doc.SetDrawingArea(DRect{0, 0, 1600, 1600});
    Drag({{200, 100}, {210, 140}, {190, 190}, {170, 230}});
    ASSERT_EQ(Atoms(), 2u);
    SVBond* bond = OnlyBond();
    ASSERT_NE(bond, nullptr);
    const DPoint a = bond->atom1->position, b = bond->atom2->position;
    EXPECT_NEAR(std::hypot(b.y - a.y, b.x - a.x), BondLength(), 1e-6);
    const double degrees = std::atan2(b.y - a.y, b.x - a.x) * 180 / kPi;
    // A multiple of 15 degrees divided by 15 is a whole number (45 gives 3), so its distance to
    // the nearest whole number must be almost 0.
    EXPECT_NEAR(degrees / 15, std::round(degrees / 15), 1e-9) << degrees;
    EXPECT_EQ(Prefs::Lengths(), true) << "the preferences are back";
    EXPECT_EQ(Tool_MissCount(), 0);
    // The drag leaves its records in the pending step; the commit closes that step so that Undo
    // has the complete drag to take back.
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(Atoms(), 0u) << "one undo step takes the whole drag back";
    doc.Redo();
    doc.CommitPendingUndo();
    EXPECT_EQ(Atoms(), 2u);
    EXPECT_EQ(Bonds(), 1u);
}

// The test sets neither preference and counts on both being off at the start. The end can then be
// compared exactly, without a tolerance, with the last point of the drag.
TEST_F(DragTest, FreeBondWithoutConstraintsEndsUnderThePointer) {
    SetTool(TypeToolBond, 1);
    Drag({{200, 100}, {230, 150}, {260, 187}});
    SVBond* bond = OnlyBond();
    ASSERT_NE(bond, nullptr);
    EXPECT_EQ(bond->atom2->position.y, 260);
    EXPECT_EQ(bond->atom2->position.x, 187);
    EXPECT_EQ(doc.LastToolObject(), bond->atom2) << "the end atom is the current atom";
}

// Alt held turns both constraints off while it is down: the end is then exactly under the
// pointer; the preferences are as they were after the drag.
TEST_F(DragTest, AltLetsTheEndFollowThePointerExactly) {
    SetTool(TypeToolBond, 1);
    Prefs::Lengths() = Prefs::Angles() = true;
    Page()->View()->scale = 4;
    doc.SetDrawingArea(DRect{0, 0, 1600, 1600});
    // The key goes down before the press and up only after Drag has returned, so it is held for
    // every move. The last point is 63 pixels down and 87 across from the press, about 36 degrees,
    // which the 15 degree grid could not give.
    script.SetKeyDown(VK_MENU, true);
    Drag({{200, 100}, {230, 150}, {263, 187}});
    script.SetKeyDown(VK_MENU, false);
    SVBond* bond = OnlyBond();
    ASSERT_NE(bond, nullptr);
    EXPECT_EQ(bond->atom2->position.y, 263 * 4);
    EXPECT_EQ(bond->atom2->position.x, 187 * 4);
    EXPECT_TRUE(Prefs::Lengths() && Prefs::Angles()) << "the preferences are back";
}

// A bond whose end lies on the start atom's pixel row (or column) is exactly horizontal (or
// vertical) in the document, also from an atom that does not sit on a whole pixel.
TEST_F(DragTest, BondOnThePixelRowOrColumnOfItsStartIsExact) {
    SetTool(TypeToolBond, 1);
    Page()->View()->scale = 4;
    doc.SetDrawingArea(DRect{0, 0, 1600, 1600});
    // At scale 4 this atom lies at about pixel 200.3, 100.2, so a press on pixel 200, 100 finds
    // it. An end computed from the pixel alone would lie at 800 or 400; the exact comparisons
    // below demand the atom's own 801.3 and 400.7.
    SVAtom* start = Page()->CreateAtom(DPoint{801.3, 400.7}, nullptr, -1);
    doc.CommitPendingUndo();
    Drag({{200, 100}, {200, 140}, {200, 180}});
    ASSERT_EQ(start->bonds.size(), 1u);
    EXPECT_EQ(start->bonds[0]->OtherAtom(start)->position.y, 801.3) << "horizontal";
    Drag({{200, 100}, {240, 100}, {290, 100}});
    ASSERT_EQ(start->bonds.size(), 2u);
    EXPECT_EQ(start->bonds[1]->OtherAtom(start)->position.x, 400.7) << "vertical";
}

TEST_F(DragTest, DragThatComesBackCreatesNothingAndLeavesTheUndoStep) {
    SetTool(TypeToolBond, 1);
    // The committed atom gives the document an undo step of its own, whose depth and code must be
    // the same after the drag.
    SVAtom* other = Page()->CreateAtom(DPoint{50, 50}, nullptr, -1);
    doc.CommitPendingUndo();
    const size_t depth = doc.UndoDepth();
    const int32_t code = doc.UndoCode();
    // The drag goes out and returns over the same points to the press, so the bond shown on the
    // way must leave neither atoms nor records behind.
    Drag({{200, 100}, {230, 160}, {260, 220}, {230, 160}, {200, 100}});
    EXPECT_EQ(Atoms(), 1u);
    EXPECT_TRUE(Page()->Contains(other));
    EXPECT_EQ(doc.PendingUndo(), nullptr);
    // Committing with nothing pending must not add an empty step.
    doc.CommitPendingUndo();
    EXPECT_EQ(doc.UndoDepth(), depth);
    EXPECT_EQ(doc.UndoCode(), code);
}

// What an earlier step of the same message posted stays when the drag makes nothing.
TEST_F(DragTest, DragThatMakesNothingKeepsTheEarlierRecordsOfTheStep) {
    SetTool(TypeToolBond, 1);
    SVAtom* other = Page()->CreateAtom(DPoint{50, 50}, nullptr, -1);
    doc.CommitPendingUndo();
    // The move is deliberately left uncommitted, so the drag starts with one record already
    // pending. It may take back only what it posted itself: one record and the Move code must
    // remain.
    other->MoveTo(DPoint{60, 60});
    ASSERT_NE(doc.PendingUndo(), nullptr);
    Drag({{200, 100}, {260, 220}, {200, 100}});
    ASSERT_NE(doc.PendingUndo(), nullptr);
    EXPECT_EQ(doc.PendingUndo()->records.size(), 1u);
    EXPECT_EQ(doc.UndoCode(), UndoCode::Move);
    EXPECT_EQ(Atoms(), 1u);
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(other->position.x, 50) << "the move is still undoable";
}

TEST_F(DragTest, DraggingOntoABondedAtomCyclesTheOrder) {
    SetTool(TypeToolBond, 1);
    SVBond* bond = Bond(DPoint{200, 100}, DPoint{200, 250});
    doc.CommitPendingUndo();
    // The bond starts at order 1 and each drag raises it by one, to 2, 3 and then 4. The commit
    // inside the loop makes every drag its own undo step; without it the one Undo below could not
    // stop at 3.
    for (int expected : {2, 3, 4}) {
        Drag({{200, 100}, {200, 180}, {200, 250}});
        doc.CommitPendingUndo(); // as the main loop does after the message
        EXPECT_EQ(bond->order, expected);
        EXPECT_EQ(bond->displayType, 0);
        EXPECT_EQ(Bonds(), 1u);
        EXPECT_EQ(Atoms(), 2u);
    }
    doc.Undo();
    EXPECT_EQ(bond->order, 3) << "each drag is one step";
}

// Passing over an atom already bonded to the start shows the bond's next order only while the
// pointer is there: the bond is as it was when the drag ends elsewhere.
TEST_F(DragTest, PassingOverABondedAtomLeavesItsBondAsItWas) {
    SetTool(TypeToolBond, 1);
    SVBond* bond = Bond(DPoint{200, 100}, DPoint{200, 250});
    doc.CommitPendingUndo();
    // The pointer rests on the bonded atom at x 250, where the bond shows as its next order, and
    // then moves on. Order 1 and display type 1 must both come back, and a second bond from the
    // same start atom ends at the release point.
    Drag({{200, 100}, {200, 180}, {200, 250}, {240, 250}, {300, 260}});
    EXPECT_EQ(bond->order, 1);
    EXPECT_EQ(bond->displayType, 1);
    EXPECT_EQ(Bonds(), 2u) << "the new bond ends where the pointer was let go";
    EXPECT_EQ(Atoms(), 3u);
    doc.CommitPendingUndo();
    // The step holds the new bond only, so undoing it must not write an older or newer order into
    // the passed bond.
    doc.Undo();
    EXPECT_EQ(Bonds(), 1u);
    EXPECT_EQ(bond->order, 1) << "undo leaves the passed bond alone";
}

// The order rises as with the plain tool, but the double bond gets display type 64, where the
// plain tool in the cycling test leaves 0.
TEST_F(DragTest, DashedToolOverADashedSingleGivesTheOtherLineDashed) {
    SetTool(TypeToolBond, 2);
    SVBond* bond = Bond(DPoint{200, 100}, DPoint{200, 250});
    bond->displayType = 2;
    Drag({{200, 100}, {200, 250}});
    EXPECT_EQ(bond->order, 2);
    EXPECT_EQ(bond->displayType, 64);
}

TEST_F(DragTest, DraggingOntoAnUnbondedAtomJoinsIt) {
    SetTool(TypeToolBond, 1);
    SVAtom* start = Page()->CreateAtom(DPoint{200, 100}, nullptr, -1);
    SVAtom* end = Page()->CreateAtom(DPoint{120, 300}, nullptr, -1);
    // The release is one pixel off the atom in both directions and still joins it instead of
    // making a third atom. The pressed atom becomes atom1 and the one under the release atom2.
    Drag({{200, 100}, {150, 200}, {121, 299}});
    SVBond* bond = OnlyBond();
    ASSERT_NE(bond, nullptr);
    EXPECT_EQ(bond->atom1, start);
    EXPECT_EQ(bond->atom2, end);
    EXPECT_EQ(Atoms(), 2u);
    EXPECT_EQ(start->bonds.size(), 1u);
    EXPECT_EQ(end->bonds.size(), 1u);
}

TEST_F(DragTest, PassingOverALabelledAtomLeavesItAsItWas) {
    SetTool(TypeToolBond, 1);
    SVAtom* start = Page()->CreateAtom(DPoint{200, 100}, nullptr, -1);
    SVAtom* passed = Page()->CreateAtom(DPoint{200, 200}, nullptr, -1);
    LabelAtom(passed, "OH");
    // Two moves lie on or beside the labelled atom, which makes it the end of the bond for a
    // while. Once the pointer has left, the atom must have its text and no bond, and the end must
    // be a new atom at x 300.
    Drag({{200, 100}, {200, 150}, {200, 200}, {201, 201}, {260, 300}});
    EXPECT_EQ(passed->Label()->Text(), "OH");
    EXPECT_TRUE(passed->bonds.empty());
    SVBond* bond = OnlyBond();
    ASSERT_NE(bond, nullptr);
    EXPECT_EQ(bond->atom1, start);
    EXPECT_NE(bond->atom2, passed);
    EXPECT_EQ(bond->atom2->position.x, 300);
}

// A label whose characters stand in a row, 20 units wide, the first one centred on the atom.
class RowLabel : public editfix::Label {
public:
    using Label::Label;
    // The first character starts 10 units left of the atom. With the atom at x 100, a point at x
    // 121 gives (121 - 90) / 20 = 1.55, so character 1. floor matters left of the row: x 85 gives
    // -0.25, which floor turns into -1, while a plain cast would give 0 and hit the first
    // character.
    int32_t PartAt(const DPoint& p) const override {
        DPoint at;
        GetPosition(at);
        if (std::fabs(p.y - at.y) > 10) return -1;
        const int32_t i = static_cast<int32_t>(std::floor((p.x - (at.x - 10)) / 20));
        return i >= 0 && i < static_cast<int32_t>(Text().size()) ? i : -1;
    }
    // Uses the same 20 unit cells as PartAt, and the two must stay in step. With the atom at x
    // 100, character 1 spans x 110 to 130.
    DRect CharBox(int32_t i) override {
        DPoint at;
        GetPosition(at);
        return DRect{at.y - 10, at.x - 10 + 20.0 * i, at.y + 10, at.x + 10 + 20.0 * i};
    }
};

// A horizontal bond between two labelled atoms at y 200: "NH2" at x 100 and "OH" at x 300. Its
// label indexes start at -1, which stands for the atom itself and not for a character.
class AttachmentDragTest : public BondDragTest {
protected:
    AttachmentDragTest() {
        SetTool(TypeToolBond, 1);
        a = Page()->CreateAtom(DPoint{200, 100}, nullptr, -1);
        b = Page()->CreateAtom(DPoint{200, 300}, nullptr, -1);
        Labelled(a, "NH2");
        Labelled(b, "OH");
        bond = Page()->CreateBond(a, b, 1, 1, -1, -1, -1);
        bond->Update();
        // Closes the step that built the structure, so that Records counts only what a drag posts.
        doc.CommitPendingUndo();
    }
    void Labelled(SVAtom* atom, const std::string& text) {
        auto label = std::make_unique<RowLabel>(Page(), text);
        label->MoveTo(atom->position);
        atom->AttachLabel(std::move(label));
        atom->nodeType = NodeType::LabelAuto;
    }
    // Having no pending step counts as 0 records, so a drag that posts nothing needs no special
    // case in the tests.
    size_t Records() { return doc.PendingUndo() ? doc.PendingUndo()->records.size() : 0; }

    SVAtom* a = nullptr;
    SVAtom* b = nullptr;
    SVBond* bond = nullptr;
};

// A Shift-drag from a bond moves the point where it meets the nearer atom's label to the
// character under the pointer, with one undo record; a drag that comes back records nothing.
TEST_F(AttachmentDragTest, ShiftDragFromABondMovesItsEndToAnotherCharacterOfTheLabel) {
    // The press at x 150 is 50 units from the first atom and 150 from the second, so the first end
    // moves. The pointer passes over the "2" at x 140, (140 - 90) / 20 = 2.5, and is let go over
    // the "H" at x 120, which gives 1.5 and so index 1.
    Drag({{200, 150}, {200, 140}, {200, 121}, {200, 120}}, true);
    EXPECT_EQ(bond->labelIndex1, 1) << "the end at the nearer atom meets the H";
    EXPECT_EQ(bond->labelIndex2, -1);
    EXPECT_EQ(Atoms(), 2u) << "no atom is made";
    ASSERT_EQ(Records(), 1u);
    EXPECT_EQ(doc.PendingUndo()->records[0]->Code(), UndoCode::BondChange);
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(bond->labelIndex1, -1) << "undo puts the end back on the atom";

    doc.CommitPendingUndo();
    const size_t depth = doc.UndoDepth();
    // The pointer visits the "H" and the "2", then ends 50 units below the row, where PartAt
    // returns -1. The index is then the -1 it had before the press, so nothing has changed that
    // would need a record.
    Drag({{200, 150}, {200, 120}, {200, 140}, {250, 150}}, true);
    EXPECT_EQ(bond->labelIndex1, -1) << "back on the atom itself";
    EXPECT_EQ(Records(), 0u) << "a drag that ends where it began records nothing";
    doc.CommitPendingUndo();
    EXPECT_EQ(doc.UndoDepth(), depth);
}

TEST_F(AttachmentDragTest, ExactlyHalfWayTheSecondAtomIsTaken) {
    // The middle is taken between the drawn ends of the bond, not between the atoms. It has to
    // fall on a whole pixel, because the cast to the press point would otherwise shift it towards
    // one end and there would be no tie to test.
    const DPoint mid{(bond->end1.y + bond->end2.y) / 2, (bond->end1.x + bond->end2.x) / 2};
    ASSERT_EQ(mid.x, std::round(mid.x)) << "the press falls on a whole pixel";
    const Point press{static_cast<int32_t>(mid.y), static_cast<int32_t>(mid.x)};
    // Over the second label, x 320 gives (320 - 290) / 20 = 1.5, so index 1, the "H" of "OH".
    Drag({press, {200, 260}, {200, 319}, {200, 320}}, true);
    EXPECT_EQ(bond->labelIndex1, -1);
    EXPECT_EQ(bond->labelIndex2, 1) << "the end at the second atom meets the H";
}

TEST_F(DragTest, ReleaseBeforeTrackingOnALoneAtomAlerts) {
    SetTool(TypeToolBond, 1);
    SVAtom* atom = Page()->CreateAtom(DPoint{200, 100}, nullptr, -1);
    // Calls the tracking directly, with no scripted press or moves. The atom has no bond, so the
    // call ends in the alert and must leave the atom as the only object.
    Tool_TrackNewBond(atom, atom->position);
    EXPECT_EQ(LastAlert(), "To use this tool, you must click an existing atom or bond in your drawing.");
    EXPECT_EQ(Atoms(), 1u);
    EXPECT_EQ(Bonds(), 0u);
}

TEST_F(DragTest, NoBufferShowsTheMemoryAlertAndDrawsNothing) {
    SetTool(TypeToolBond, 1);
    Drag_Services().drawingRect = [](const Document&) { return Rect{}; }; // no port can be made
    SVDragBuffer buffer(&doc);
    EXPECT_FALSE(buffer.IsValid());
    // rfind with position 0 tests whether the alert begins with this sentence; the rest of the
    // message is left open.
    EXPECT_EQ(LastAlert().rfind("Sorry, there's not enough memory to do that.", 0), 0u);
    SVAtom* atom = Page()->CreateAtom(DPoint{200, 100}, nullptr, -1);
    Page()->CreateBond(atom, Page()->CreateAtom(DPoint{200, 200}, nullptr, -1), 1, 1, -1, -1, -1);
    doc.CommitPendingUndo();
    // The replaced service is still in place, so this drag gets no buffer either. The two atoms
    // and the bond made above must be all there is afterwards.
    Drag({{200, 100}, {260, 150}});
    EXPECT_EQ(Atoms(), 2u);
    EXPECT_EQ(Bonds(), 1u);
}

TEST_F(DragTest, BufferRestoresTheImageAndShowsOnlyTheRectangle) {
    Rect full{0, 0, 400, 400};
    Port_SetForeColor(image_.get(), kColorRefBlack);
    // Rectangles are written top, left, bottom, right. Black in the image and white in the window
    // make every copied pixel of the left half visible.
    Port_PaintRect(image_.get(), Rect{0, 0, 400, 200}); // left half black
    Port_SetForeColor(window_.get(), kColorRefWhite);
    Port_PaintRect(window_.get(), full);
    SVDragBuffer buffer(&doc);
    ASSERT_TRUE(buffer.IsValid());
    buffer.Draw(true);
    buffer.Show(Rect{100, 100, 110, 110});
    // The rectangle grows by the line width in pixels and one more on every side.
    const int32_t grown =
        static_cast<int32_t>(std::round(doc.Setting(SVSettingId::LineWidth).doubleValue / Page()->View()->scale)) + 1;
    // The grown rectangle lies within the black half, so all of its pixels must be black. If the
    // line width rounds to 1 pixel, it grows by 2 on each side and covers 14 by 14 pixels.
    const Rect shown{100 - grown, 100 - grown, 110 + grown, 110 + grown};
    EXPECT_EQ(CountPixels(window_.get(), shown, kColorRefBlack), Area(shown));
    // This corner is black in the image too, so copying more than the rectangle would show here.
    EXPECT_EQ(CountPixels(window_.get(), Rect{0, 0, 50, 50}, kColorRefBlack), 0) << "nothing else copied";
}

TEST_F(DragTest, WithoutAnImageTheBackgroundIsDrawnFromTheObjects) {
    Drag_Services().offscreenImage = [](Document&) -> VwPort* { return nullptr; };
    // The bond has to be drawn from its geometry here, since there is no image to copy it from.
    BondGeometry_Install();
    SVBond* bond = Bond(DPoint{100, 50}, DPoint{100, 350});
    bond->Update();
    Port_SetForeColor(window_.get(), kColorRefWhite);
    Port_PaintRect(window_.get(), Rect{0, 0, 400, 400});
    SVDragBuffer buffer(&doc);
    ASSERT_TRUE(buffer.IsValid());
    EXPECT_EQ(Alerts(), 0u);
    buffer.Draw(true);
    // The rectangle straddles y 100 between x 150 and 250, well inside the bond's run from x 50 to
    // 350.
    buffer.Show(Rect{90, 150, 110, 250});
    // Counts the pixels that are not white instead of the black ones, so the shade in which the
    // bond is drawn does not matter.
    EXPECT_GT(Area(Rect{90, 150, 110, 250}) - CountPixels(window_.get(), Rect{90, 150, 110, 250}, kColorRefWhite), 0)
        << "the bond is in the restored background";
    // The hook is static and would otherwise stay installed for the tests that follow.
    SVBond::Geometry() = nullptr;
}

// The automatic scrolling of a drag, with the window's vertical bar at value 100 of 0 to 1000.
class AutoScrollTest : public BondDragTest {
protected:
    AutoScrollTest() {
        // The bar value and the list of steps are statics that outlive a test, so each test has to
        // start by resetting them.
        Bar() = 100;
        Steps().clear();
        Drag_Services().scrollBar = [](Document&, bool vertical, int32_t& value, int32_t& min, int32_t& max) {
            // Reports no horizontal bar, so only vertical scrolling can happen.
            if (!vertical) return false;
            value = Bar();
            min = 0;
            max = 1000;
            return true;
        };
        Drag_Services().scrollTo = [](Document&, int32_t v, int32_t) {
            // The step is the difference to the old value and must be noted before the bar moves;
            // afterwards it would always be 0.
            Steps().push_back(v - Bar());
            Bar() = v;
        };
        doc.SetDrawingArea(DRect{0, 0, 4000, 400});
        Drag_PendingScrollTick() = 0;
    }
    static int32_t& Bar() {
        static int32_t value = 0;
        return value;
    }
    static std::vector<int32_t>& Steps() {
        static std::vector<int32_t> steps;
        return steps;
    }
    // Asks for a scroll at the point once a tick for the given number of ticks.
    void Hold(Point p, int ticks) {
        // The empty selection is only there because the scrolling call asks for one.
        SvSetSelection selection(Page(), false, SVObjectSet{});
        for (int i = 0; i < ticks; ++i) {
            Drag_AutoScrollToPoint(p, selection);
            host::AdvanceFakeClock(17); // a tick

        }
    }
};

TEST_F(AutoScrollTest, StepsNearAndFarBelowTheBottomLine) {
    struct Case {
        int32_t below; // pixels past the line 16 above the bottom of the window port
        int32_t step;
    };
    // The line is at y 384. At 8 pixels below it (y 392) the step is still 1, at 9 (y 393) it is
    // 16, so the cases pin down both sides of the change.
    const Case cases[] = {{5, 1}, {8, 1}, {9, 16}, {20, 16}};
    for (const Case& c : cases) {
        Steps().clear();
        // A request left over from the previous case would let the first call scroll at once; 0
        // means that none is waiting.
        Drag_PendingScrollTick() = 0;
        // Over 7 ticks the first call starts the timer and steps can follow at ticks 3 and 6,
        // hence at most two. The bar starts at 100 and moves by 68 at most over the four cases, so
        // the end of the range never cuts a step.
        Hold(Point{400 - 16 + c.below, 200}, 7);
        ASSERT_FALSE(Steps().empty()) << c.below;
        for (int32_t step : Steps()) EXPECT_EQ(step, c.step) << c.below << " below";
        EXPECT_LE(Steps().size(), 2u) << "steps at least 3 ticks apart, the first only starting the timer";
    }
}

TEST_F(AutoScrollTest, FirstRequestOnlyStartsTheTimerAndTheLastStepIsCut) {
    SvSetSelection selection(Page(), false, SVObjectSet{});
    Point p{400, 200};
    EXPECT_FALSE(Drag_AutoScrollToPoint(p, selection));
    EXPECT_NE(Drag_PendingScrollTick(), 0u);
    EXPECT_TRUE(Steps().empty());
    Point inside{200, 200};
    EXPECT_FALSE(Drag_AutoScrollToPoint(inside, selection));
    EXPECT_EQ(Drag_PendingScrollTick(), 0u) << "back inside clears the request";
    // The pointer at y 400 is 16 pixels below the line, which asks for a step of 16. From 990 that
    // would reach 1006, so only 10 is left up to the maximum of 1000.
    Bar() = 990;
    Hold(Point{400, 200}, 5);
    ASSERT_EQ(Steps().size(), 1u);
    EXPECT_EQ(Steps()[0], 10) << "cut to reach the end of the range";
}

using DeletionTest = BondToolTest;

TEST_F(DeletionTest, OnlyBondTakesBothAtomsAndUndoPutsEachBondBackOnce) {
    SVBond* bond = Bond(DPoint{100, 100}, DPoint{100, 200});
    SVAtom* a = bond->atom1;
    SVAtom* b = bond->atom2;
    doc.CommitPendingUndo();
    // Neither atom has another bond, so both go along with this one.
    Object_DeleteOrReduce(bond, true, true);
    EXPECT_EQ(Atoms(), 0u);
    EXPECT_EQ(Bonds(), 0u);
    EXPECT_EQ(Page()->PendingBonds().count(bond), 0u) << "the crossing grid no longer waits for it";
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(Atoms(), 2u);
    EXPECT_EQ(Bonds(), 1u);
    // Comparing the whole list also catches a bond entered twice, as could happen if undoing the
    // atom and undoing the bond both added it.
    EXPECT_EQ(a->bonds, std::vector<SVBond*>{bond});
    EXPECT_EQ(b->bonds, std::vector<SVBond*>{bond});
}

TEST_F(DeletionTest, MiddleBondOfAChainSplitsTheFragment) {
    std::vector<SVAtom*> atoms;
    for (int i = 0; i < 6; ++i) atoms.push_back(Page()->CreateAtom(DPoint{100, 100.0 + 150 * i}, nullptr, -1));
    std::vector<SVBond*> bonds;
    for (int i = 0; i < 5; ++i) bonds.push_back(Page()->CreateBond(atoms[i], atoms[i + 1], 1, 1, -1, -1, -1));
    doc.CommitPendingUndo();
    ASSERT_EQ(atoms[0]->Parent(), atoms[5]->Parent());
    // bonds[2] joins atoms 2 and 3. Both keep a bond on their other side, so no atom goes and two
    // chains of three remain.
    Object_DeleteOrReduce(bonds[2], true, true);
    EXPECT_EQ(Atoms(), 6u);
    EXPECT_EQ(Bonds(), 4u);
    EXPECT_EQ(atoms[0]->Parent(), atoms[2]->Parent());
    EXPECT_EQ(atoms[3]->Parent(), atoms[5]->Parent());
    EXPECT_NE(atoms[0]->Parent(), atoms[3]->Parent()) << "the half with the second atom has a fragment of its own";
    EXPECT_EQ(bonds[3]->Parent(), atoms[3]->Parent());
    // Checks the split through the exported molfile as well: two separate three-carbon chains,
    // independent of the Parent pointers.
    EXPECT_EQ(bondfix::RDKitSmilesOfExport("hexane_split", bondfix::ExportedMolfile(doc)), "CCC.CCC");
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(Bonds(), 5u);
    EXPECT_EQ(atoms[0]->Parent(), atoms[5]->Parent());
}

TEST_F(DeletionTest, EraserReducesBondsAndTakesLabelsOff) {
    struct Case {
        const char* name;
        int8_t order, type;
        bool remains;
        int8_t newOrder, newType;
    };
    // Each press takes one order off. The display type changes with it: the bold double's 16
    // becomes 6 and the plain double's 0 becomes 1, while a single bond has no lower order and is
    // deleted.
    const Case cases[] = {{"triple", 3, 0, true, 2, 0},
                          {"bold double", 2, 16, true, 1, 6},
                          {"double", 2, 0, true, 1, 1},
                          {"single", 1, 1, false, 0, 0}};
    SetTool(TypeToolDelete, 0);
    for (const Case& c : cases) {
        SVBond* bond = Bond(DPoint{100, 100}, DPoint{100, 400});
        bond->order = c.order;
        bond->displayType = c.type;
        bond->Update();
        // Presses the middle of the bond, away from both atoms, so that the bond is hit.
        Press(100, 250);
        EXPECT_EQ(Page()->Contains(bond), c.remains) << c.name;
        if (c.remains) {
            EXPECT_EQ(bond->order, c.newOrder) << c.name;
            EXPECT_EQ(bond->displayType, c.newType) << c.name;
            // Empties the page for the next case. For the single bond the press must have taken
            // both atoms already, which the count below checks.
            bond->atom1->Delete();
            bond->atom2->Delete();
        }
        EXPECT_EQ(Atoms(), 0u) << c.name;
    }
    SVBond* bond = Bond(DPoint{100, 100}, DPoint{100, 400});
    LabelAtom(bond->atom1, "OH");
    doc.CommitPendingUndo();
    // This press hits the labelled atom itself. Its label goes first, and the node type falls back
    // to Vertex with it.
    Press(100, 100);
    EXPECT_TRUE(Page()->Contains(bond->atom1));
    EXPECT_FALSE(SVAtom::HasLabelText(bond->atom1)) << "a labelled, bonded atom only loses its label";
    EXPECT_EQ(bond->atom1->nodeType, NodeType::Vertex);
    EXPECT_EQ(Bonds(), 1u);
    doc.CommitPendingUndo();
    doc.Undo();
    ASSERT_TRUE(SVAtom::HasLabelText(bond->atom1)) << "undo gives the label back";
    EXPECT_EQ(bond->atom1->Label()->Text(), "OH");
    EXPECT_EQ(bond->atom1->nodeType, NodeType::LabelAuto);
    doc.Redo();
    doc.CommitPendingUndo();
    EXPECT_FALSE(SVAtom::HasLabelText(bond->atom1)) << "redo takes it off again";
    EXPECT_EQ(bond->atom1->nodeType, NodeType::Vertex);
    // The second undo shows that the label survives a full round of undo and redo, not just the
    // first one.
    doc.Undo();
    EXPECT_TRUE(SVAtom::HasLabelText(bond->atom1)) << "and undo once more gives it back";
}

// The eraser takes one atom of a structure on a single press, the whole structure on a double
// press, and an integral group only ever as a whole.
TEST_F(DeletionTest, EraserTakesAnAtomTheStructureOnADoubleClickAndIntegralGroupsWhole) {
    SetTool(TypeToolDelete, 0);
    // Builds five atoms in a row at x 100, 250, 400, 550 and 700 with four bonds, and commits, so
    // that each press below is a step of its own. Returns the first atom.
    const auto chain = [this] {
        SVBond* bond = Bond(DPoint{100, 100}, DPoint{100, 250});
        SVAtom* last = bond->atom2;
        for (double x : {400.0, 550.0, 700.0}) {
            SVAtom* next = Page()->CreateAtom(DPoint{100, x}, nullptr, -1);
            Page()->CreateBond(last, next, 1, 1, -1, -1, -1);
            last = next;
        }
        doc.CommitPendingUndo();
        return bond->atom1;
    };
    chain();
    // Hits the middle atom, which has two bonds: five atoms become four and four bonds become two.
    Press(100, 400);
    EXPECT_EQ(Atoms(), 4u) << "a single press takes the atom and its bonds";
    EXPECT_EQ(Bonds(), 2u);
    doc.CommitPendingUndo();
    doc.Undo();
    ASSERT_EQ(Atoms(), 5u);
    ASSERT_EQ(Bonds(), 4u);

    // The third argument makes this a double press at the same place.
    Press(100, 400, 1);
    EXPECT_EQ(Atoms(), 0u) << "a double press takes the whole structure";
    EXPECT_EQ(Bonds(), 0u);
    doc.CommitPendingUndo();
    doc.Undo();
    ASSERT_EQ(Atoms(), 5u);

    // Works on a copy of the list, because deleting atoms changes the page's own list during the
    // loop.
    for (SVObject* atom : std::vector<SVObject*>(Page()->KindList(SVObjectKind::Atom))) atom->Delete();
    ASSERT_EQ(Atoms(), 0u);
    SVAtom* first = chain();
    SVGroup* group = Page()->CreateGroup(-1);
    // The atom's parent is the fragment of the whole chain, so this puts all five atoms into the
    // group.
    first->Parent()->SetParent(group);
    group->integral = 1;
    doc.CommitPendingUndo();
    Press(100, 400);
    EXPECT_EQ(Atoms(), 0u) << "an integral group goes as a whole, even on a single press";
    EXPECT_EQ(Bonds(), 0u);
    EXPECT_EQ(Tool_MissCount(), 0);
}

TEST_F(DeletionTest, ClearingASelectionKeepsAtomsWithUnchosenBonds) {
    SVBond* first = Bond(DPoint{100, 100}, DPoint{100, 250});
    SVAtom* middle = first->atom2;
    SVAtom* end = Page()->CreateAtom(DPoint{100, 400}, nullptr, -1);
    SVBond* second = Page()->CreateBond(middle, end, 1, 1, -1, -1, -1);
    doc.CommitPendingUndo();
    // The atom at x 100 is not chosen, but its only bond is. It goes with that bond, which is why
    // two of the three atoms remain.
    SvSetSelection selection(Page(), false, SVObjectSet{first, middle});
    Selection_DeleteMembers(selection, 1);
    EXPECT_FALSE(Page()->Contains(first));
    EXPECT_TRUE(Page()->Contains(middle)) << "one of its two bonds is not chosen";
    EXPECT_TRUE(Page()->Contains(second));
    EXPECT_EQ(Atoms(), 2u);
    EXPECT_EQ(doc.UndoCode(), UndoCode::Delete);
    EXPECT_TRUE(Page()->PendingBonds().empty()) << "no deleted bond waits for the crossing grid";
}

// A chosen labelled atom that keeps a bond loses its label, whether some or none of its bonds
// were chosen.
TEST_F(DeletionTest, ClearingALabelledAtomThatStaysTakesItsLabel) {
    SVBond* first = Bond(DPoint{100, 100}, DPoint{100, 250});
    SVAtom* middle = first->atom2;
    LabelAtom(middle, "N");
    SVAtom* end = Page()->CreateAtom(DPoint{100, 400}, nullptr, -1);
    SVBond* second = Page()->CreateBond(middle, end, 1, 1, -1, -1, -1);
    SVAtom* lone = Page()->CreateAtom(DPoint{300, 100}, nullptr, -1);
    SVAtom* labelled = Page()->CreateAtom(DPoint{300, 250}, nullptr, -1);
    LabelAtom(labelled, "O");
    SVBond* third = Page()->CreateBond(lone, labelled, 1, 1, -1, -1, -1);
    doc.CommitPendingUndo();
    // Covers both cases in one call: middle has one chosen and one unchosen bond, while labelled
    // has a single bond that is not chosen. Each keeps a bond and so must stay, without its label.
    SvSetSelection selection(Page(), false, SVObjectSet{first, middle, labelled});
    Selection_DeleteMembers(selection, 1);
    EXPECT_FALSE(Page()->Contains(first));
    ASSERT_TRUE(Page()->Contains(middle)) << "its second bond is not chosen";
    EXPECT_FALSE(SVAtom::HasLabelText(middle)) << "some of its bonds chosen: the label goes";
    EXPECT_TRUE(Page()->Contains(second));
    ASSERT_TRUE(Page()->Contains(labelled));
    EXPECT_FALSE(SVAtom::HasLabelText(labelled)) << "none of its bonds chosen: the label goes";
    EXPECT_TRUE(Page()->Contains(third));
    doc.CommitPendingUndo();
    // One undo must bring back both labels and the deleted bond, since the whole clearing is a
    // single step.
    doc.Undo();
    EXPECT_TRUE(SVAtom::HasLabelText(middle)) << "undo gives the labels back";
    EXPECT_TRUE(SVAtom::HasLabelText(labelled));
    EXPECT_TRUE(Page()->Contains(first));
}

} // namespace
