// The bond tools: the constraint of dragged points, the atom mark, the tool's type and order,
// the pen of a press, click bonds on empty space and the change rules of a clicked bond, the
// dispatch of presses with its edges, and the misses that beep and then alert.
#include <gtest/gtest.h>

#include <cmath>

#include "editing/tests/BondToolFixture.h"

namespace {

using bondfix::BondToolTest;
using bondfix::Prefs;
using bondfix::kPi;


// The page's y grows downward, so a positive angle turns clockwise on the screen and a line that
// rises to the right has a negative one. The answer lies between -180 and 180.
double Degrees(const DPoint& from, const DPoint& to) {
    return std::atan2(to.y - from.y, to.x - from.x) * 180 / kPi;
}

// Only the angle constraint is on here; the fixture switched fixed lengths off. The 172.6 case
// also needs a constrained y that does not fall below the origin's, since Degrees would then
// answer about -180 instead of 180.
TEST_F(BondToolTest, FixedAnglesRoundToTheNearestFifteenDegrees) {
    struct Case {
        double degrees;
        double expected;
    };
    // The pairs straddle the half step of 7.5 degrees: 7.4 falls back to 0 and 7.6 goes on to 15,
    // with the negative angles as their mirror image. -97.6 is 6.51 steps below zero, so it rounds
    // to seven steps, -105.
    const Case cases[] = {{7.4, 0}, {7.6, 15}, {-7.6, -15}, {-7.4, 0}, {44, 45}, {172.6, 180}, {-97.6, -105}};
    Prefs::Angles() = true;
    const DPoint origin{100, 200};
    for (const Case& c : cases) {
        DPoint p{origin.y + 50 * std::sin(c.degrees * kPi / 180), origin.x + 50 * std::cos(c.degrees * kPi / 180)};
        // The length of 999 must have no effect while fixed lengths are off: the point has to stay
        // 50 units from the origin, and a constraint that used the length anyway would fail the
        // second check.
        Geom_ConstrainPoint(p, origin, 999);
        EXPECT_NEAR(Degrees(origin, p), c.expected, 1e-9) << c.degrees << " degrees";
        EXPECT_NEAR(std::hypot(p.y - origin.y, p.x - origin.x), 50, 1e-9) << "length kept, " << c.degrees;
    }
}

// The point starts 30 down and 40 right of the origin, a distance of 50. Fixing the length at 100
// doubles both offsets to 60 and 80, which gives (160, 280).
TEST_F(BondToolTest, FixedLengthKeepsTheDirectionAndThePointOnTheOriginStays) {
    Prefs::Lengths() = true;
    const DPoint origin{100, 200};
    DPoint p{130, 240};
    Geom_ConstrainPoint(p, origin, 100);
    EXPECT_NEAR(p.y, 160, 1e-9);
    EXPECT_NEAR(p.x, 280, 1e-9);
    // With both constraints on, a point equal to the origin has no direction to round or scale.
    // The exact comparisons demand that it comes back untouched, neither pushed 100 units out nor
    // turned into NaN by a division by zero.
    Prefs::Angles() = true;
    DPoint same = origin;
    Geom_ConstrainPoint(same, origin, 100);
    EXPECT_EQ(same.y, origin.y);
    EXPECT_EQ(same.x, origin.x);
}

TEST_F(BondToolTest, SubtypeGivesOrderAndDisplayType) {
    struct Case {
        int16_t subtype;
        int32_t order, type, reversed;
    };
    // The subtypes 0xF200 and 0xF300 carry the order, 2 and 3, and give display type 0. The others
    // make single bonds whose type is the low byte: 0x0204 gives 4. Reversing turns 7 into 8, 12
    // into 13 and 4 into 5, but leaves 1 and 0 alone. The casts are needed because 0xF200 does not
    // fit a signed 16-bit value in a braced list.
    const Case cases[] = {{static_cast<int16_t>(0xF200), 2, 0, 0}, {7, 1, 7, 8}, {1, 1, 1, 1},
                          {static_cast<int16_t>(0xF300), 3, 0, 0}, {12, 1, 12, 13}, {0x0204, 1, 4, 5}};
    for (const Case& c : cases) {
        SetTool(TypeToolBond, c.subtype);
        EXPECT_EQ(Tool_BondOrder(), c.order) << std::hex << c.subtype;
        EXPECT_EQ(Tool_BondDisplayType(false), c.type) << std::hex << c.subtype;
        EXPECT_EQ(Tool_BondDisplayType(true), c.reversed) << std::hex << c.subtype;
    }
}

// With a tolerance of 4 the square runs from 4 pixels before the atom to 5 after it: 100 gives 96
// and 105. The far edges are exclusive, so the square is 9 pixels wide with the atom in its middle
// pixel.
TEST_F(BondToolTest, HighlightOfAnUnlabelledAtomIsTheToleranceSquare) {
    SVObject::PickTolerance() = 4;
    SVAtom* carbon = Page()->CreateAtom(DPoint{100, 200}, nullptr, -1);
    const Rect r = Atom_HighlightRect(carbon, -1);
    EXPECT_EQ(r, (Rect{96, 196, 105, 205}));
    // This atom lies 400 units from the first, so the two marks cannot be confused. Its node type
    // alone switches the mark from the tolerance square to the atom's own bounds.
    SVAtom* point = Page()->CreateAtom(DPoint{100, 600}, nullptr, -1);
    point->nodeType = NodeType::ConnectionPoint;
    EXPECT_EQ(Atom_HighlightRect(point, -1), point->GetPixelBounds()) << "an attachment point by its bounds";
}

TEST_F(BondToolTest, PenOfAPressIsTheLineWidthInPixels) {
    struct Case {
        double width, scale;
        int32_t pixels;
    };
    // The width is divided by the scale, rounded and held between 1 and 32767: 22.5 / 15 is 1.5
    // and gives 2. A scale of 0 gives the same result as a scale of 1. Negative and NaN widths end
    // at 1, and 1e300 / 1e-300, which overflows to infinity, ends at 32767, so no such value may
    // reach an integer conversion unchecked.
    const Case cases[] = {{0.5, 1, 1},   {2.6, 1, 3},    {2.6, 0, 3},   {0.2, 1, 1},   {30, 15, 2},
                          {22.5, 15, 2}, {1e300, 1, 32767}, {-4, 1, 1}, {NAN, 1, 1}, {1e300, 1e-300, 32767}};
    for (const Case& c : cases)
        EXPECT_EQ(Tool_PenWidthPixels(c.width, c.scale), c.pixels) << c.width << " at scale " << c.scale;
}

TEST_F(BondToolTest, ClickOnEmptySpaceMakesABondRisingThirtyDegrees) {
    SetTool(TypeToolBond, 1);
    // Press takes y before x, and its defaults describe a single click whose button is already up,
    // so no drag decides the length or the direction of the bond.
    Press(1500, 1000);
    ASSERT_EQ(Atoms(), 2u);
    SVBond* bond = OnlyBond();
    ASSERT_NE(bond, nullptr);
    const DPoint a = bond->atom1->position, b = bond->atom2->position;
    EXPECT_EQ(a.y, 1500);
    EXPECT_EQ(a.x, 1000);
    EXPECT_NEAR(std::hypot(b.y - a.y, b.x - a.x), BondLength(), 1e-9);
    EXPECT_NEAR(Degrees(a, b), -30, 1e-9) << "up and to the right on the screen";
    EXPECT_EQ(bond->order, 1);
    EXPECT_EQ(bond->displayType, 1);
    EXPECT_EQ(doc.UndoCode(), UndoCode::Drawing);
    // The export is first compared with the stored molfile, without its header lines, and only
    // then is the SMILES recorded for that fixture compared with CC.
    EXPECT_EQ(bondfix::RDKitSmilesOfExport("click_bond", bondfix::ExportedMolfile(doc)), "CC");
}

TEST_F(BondToolTest, ClickOnAnAtomUsesTheMedianBondLength) {
    struct Case {
        std::vector<double> lengths;
        double expected;
    };
    // An even number of bonds takes the upper of the two middle lengths, not their mean: 10 and 20
    // give 20, where a mean would give 15.
    const Case cases[] = {{{10, 20, 40}, 20}, {{10, 20}, 20}, {{35}, 35}};
    for (const Case& c : cases) {
        SVAtom* centre = Page()->CreateAtom(DPoint{1000, 1000}, nullptr, -1);
        for (size_t i = 0; i < c.lengths.size(); ++i) {
            // The neighbours are set 120 degrees apart, so the bonds of one centre never lie on
            // each other.
            const double angle = 2 * kPi * static_cast<double>(i) / 3;
            SVAtom* other = Page()->CreateAtom(
                DPoint{1000 + c.lengths[i] * std::sin(angle), 1000 + c.lengths[i] * std::cos(angle)}, nullptr, -1);
            Page()->CreateBond(centre, other, 1, 1, -1, -1, -1);
        }
        EXPECT_NEAR(Atom_MedianBondLength(centre), c.expected, 1e-9) << c.lengths.size() << " bonds";
        centre->Delete();
    }
}

// Each case: the tool, the bond before the click and after it.
TEST_F(BondToolTest, ClickRulesChangeTheClickedBond) {
    struct Case {
        const char* name;
        int16_t tool;
        int8_t order, type;
        int8_t newOrder, newType;
    };
    // A tool that matches a single bond usually makes it double: solid on 1/1 gives 2/0. The wedge
    // keeps the order and swaps types 7 and 8, which turns it round. The tools with an order in
    // their subtype set that order, so the triple tool takes 2/0 to 3/0. A solid click on a triple
    // bond goes back to single.
    const Case cases[] = {
        {"solid on single solid", 1, 1, 1, 2, 0},
        {"dashed on dashed single", 2, 1, 2, 2, 4},
        {"bold on bold single", 6, 1, 6, 2, 16},
        {"wedge on the same wedge", 7, 1, 7, 1, 8},
        {"wedge on the reversed wedge", 7, 1, 8, 1, 7},
        {"solid on triple", 1, 3, 1, 1, 1},
        {"solid on dashed double", 1, 2, 4, 2, 0},
        {"dashed on dashed double", 2, 2, 4, 2, 64},
        {"bold on double", 6, 2, 0, 2, 16},
        {"wavy on double", 9, 2, 1, 2, 33},
        {"double tool on single", static_cast<int16_t>(0xF200), 1, 1, 2, 0},
        {"triple tool on double", static_cast<int16_t>(0xF300), 2, 0, 3, 0},
    };
    for (const Case& c : cases) {
        SetTool(TypeToolBond, c.tool);
        SVBond* bond = Bond(DPoint{1000, 1000}, DPoint{1000, 1600});
        bond->order = c.order;
        bond->displayType = c.type;
        // The rules are called directly with the midpoint of the bond, so this test does not
        // depend on how a press finds its target.
        Tool_ClickBond(bond, DPoint{1000, 1300});
        EXPECT_EQ(bond->order, c.newOrder) << c.name;
        EXPECT_EQ(bond->displayType, c.newType) << c.name;
        EXPECT_EQ(doc.NewSelection().count(bond), 1u) << c.name;
        // The atoms go after each case because the next one builds its bond between the same two
        // points.
        bond->atom1->Delete();
        bond->atom2->Delete();
    }
    // Each row changes its bond, so none may count as a click without effect.
    EXPECT_EQ(Beeps(), 0u);
}

// The low two bits hold the position and the result has bit 8 added. Unflipped, the position runs
// 0, 1, 2 and back to 0; flipped, it runs 0, 2, 1 and back to 0. Position 3 goes to 0 either way.
// The bits above must survive: 64 | 16 | 2 flipped becomes 64 | 16 | 9.
TEST_F(BondToolTest, DoubleBondPositionCyclesByTheTable) {
    struct Case {
        int32_t type;
        bool flipped;
        int32_t next;
    };
    // Flipped: the atoms lie so that (x1 - x2) < (y2 - y1).
    const Case cases[] = {{0, false, 9}, {1, false, 10}, {2, false, 8},  {3, false, 8},
                          {0, true, 10}, {1, true, 8},   {2, true, 9},   {3, true, 8},
                          {4 | 1, false, 4 | 10},        {64 | 16 | 2, true, 64 | 16 | 9}};
    // Both atoms have y 0, so the test in the table comes down to x1 - x2 < 0. Starting from a it
    // is 100 < 0, not flipped; starting from b it is -100 < 0, flipped.
    SVAtom* a = Page()->CreateAtom(DPoint{0, 100}, nullptr, -1);
    SVAtom* b = Page()->CreateAtom(DPoint{0, 0}, nullptr, -1);
    for (const Case& c : cases) {
        SVAtom* first = c.flipped ? b : a;
        SVAtom* second = c.flipped ? a : b;
        EXPECT_EQ(Bond_CyclePosition(c.type, first, second), c.next) << c.type << (c.flipped ? " flipped" : "");
    }
}

// A wedge does not apply to a double bond. Such clicks beep once and alert from the second on,
// whereas the misses of the other tools beep twice first. The fixture resets the count, so the
// first click here is the first one counted.
TEST_F(BondToolTest, ClickThatChangesNothingBeepsThenAlerts) {
    SetTool(TypeToolBond, 7);
    SVBond* bond = Bond(DPoint{1000, 1000}, DPoint{1000, 1600});
    bond->order = 2;
    bond->displayType = 0;
    // Closing any pending step first makes the later checks speak of the clicks alone: they may
    // leave neither a pending step nor a deeper undo stack.
    doc.CommitPendingUndo();
    const size_t depth = doc.UndoDepth();
    Tool_ClickBond(bond, DPoint{1000, 1300});
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(Alerts(), 0u);
    Tool_ClickBond(bond, DPoint{1000, 1300});
    EXPECT_EQ(Alerts(), 1u);
    EXPECT_EQ(LastAlert(), "That bond type is not appropriate for this bond.");
    Tool_ClickBond(bond, DPoint{1000, 1300});
    EXPECT_EQ(Alerts(), 2u) << "every later such click alerts";
    EXPECT_EQ(bond->order, 2);
    EXPECT_EQ(bond->displayType, 0);
    EXPECT_EQ(doc.PendingUndo(), nullptr);
    EXPECT_EQ(doc.UndoDepth(), depth);
}

// Types 12 and 13 are the two directions of the same bond. The tool asks for 12, which is kept
// when the second atom is the metal; when the first atom is, the click must store 13.
TEST_F(BondToolTest, DativeBondPointsToTheLabelledMetal) {
    SetTool(TypeToolBond, 12);
    for (bool metalFirst : {false, true}) {
        SVBond* bond = Bond(DPoint{1000, 1000}, DPoint{1000, 1600});
        LabelAtom(metalFirst ? bond->atom1 : bond->atom2, "Fe");
        Tool_ClickBond(bond, DPoint{1000, 1300});
        EXPECT_EQ(bond->order, 1);
        EXPECT_EQ(bond->displayType, metalFirst ? 13 : 12) << (metalFirst ? "metal first" : "metal second");
    }
}

TEST_F(BondToolTest, ClickOnABondThroughTheDispatch) {
    SetTool(TypeToolBond, 1);
    SVBond* bond = Bond(DPoint{1000, 1000}, DPoint{1000, 1600});
    // The bond is brought up to date first because the press has to find it by position, unlike
    // the tests that hand the bond to Tool_ClickBond.
    bond->Update();
    Press(1000, 1300);
    EXPECT_EQ(bond->order, 2);
    EXPECT_EQ(bond->displayType, 0);
    EXPECT_EQ(Atoms(), 2u);
    // The step must be committed before Undo can take it back. The same bond pointer is read
    // afterwards, so undo has to restore the order and type in place.
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(bond->order, 1);
    EXPECT_EQ(bond->displayType, 1);
}

// A double click on a bond that another bond covers brings it and its atoms to the front first;
// the next double click, with nothing above it, changes it by the click rules.
TEST_F(BondToolTest, DoubleClickOnACoveredBondRaisesItBeforeChangingIt) {
    SetTool(TypeToolBond, 1);
    SVBond* under = Bond(DPoint{1000, 1000}, DPoint{1000, 1600});
    SVBond* over = Bond(DPoint{700, 1300}, DPoint{1300, 1300});
    // The crossing is entered by hand on both bonds. The one made first has the lower serial and
    // so lies underneath, which the assertion below confirms before the press relies on it.
    under->crossings.insert(over);
    over->crossings.insert(under);
    under->Update();
    over->Update();
    ASSERT_LT(SVObject::GetSerial(under), SVObject::GetSerial(over));
    doc.CommitPendingUndo();
    // A click count of 1 means a double click. The point is 200 units from the crossing at x 1300,
    // so only the lower bond is under it.
    Press(1000, 1100, 1);
    EXPECT_GT(SVObject::GetSerial(under), SVObject::GetSerial(over)) << "the bond is raised";
    EXPECT_GT(SVObject::GetSerial(under->atom1), SVObject::GetSerial(over));
    EXPECT_GT(SVObject::GetSerial(under->atom2), SVObject::GetSerial(over));
    EXPECT_EQ(under->order, 1) << "raising does not change the bond";
    ASSERT_NE(doc.PendingUndo(), nullptr);
    ASSERT_EQ(doc.PendingUndo()->records.size(), 3u) << "the bond and its two atoms";
    for (const auto& record : doc.PendingUndo()->records) EXPECT_EQ(record->Code(), UndoCode::Move);
    // The raise is closed as a step of its own, so that the change of order does not join its
    // three records.
    doc.CommitPendingUndo();
    Press(1000, 1100, 1);
    EXPECT_EQ(under->order, 2) << "the second double click makes it double";
}

// A bond to an attachment point is never pressed as a bond: the bond tool draws a new bond as on
// empty space and the ring tool places a ring of its own.
TEST_F(BondToolTest, BondToAnAttachmentPointIsPressedAsEmptySpace) {
    const struct {
        const char* what;
        // The counts include the two atoms of the existing bond: the bond tool adds 2 for 4, and
        // the six-membered ring adds 6 for 8. A ring fused onto the bond would share its atoms and
        // give fewer.
        int32_t type;
        size_t atoms;
    } cases[] = {{"bond tool", TypeToolBond, 4}, {"ring tool", TypeToolRing, 8}};
    for (const auto& c : cases) {
        SVBond* bond = Bond(DPoint{1000, 1000}, DPoint{1000, 1600});
        bond->atom2->nodeType = NodeType::ConnectionPoint;
        bond->Update();
        SetTool(c.type, 1);
        ToolState().ringSize = 6;
        Press(1000, 1300);
        EXPECT_EQ(Atoms(), c.atoms) << c.what;
        EXPECT_EQ(bond->order, 1) << c.what << ": the bond itself is left as it was";
        EXPECT_EQ(bond->atom1->bonds.size(), 1u) << c.what << ": nothing is fused onto it";
        // The loop runs over a copy of the page's atom list, because deleting an atom changes the
        // list itself.
        for (SVObject* atom : std::vector<SVObject*>(Page()->KindList(SVObjectKind::Atom))) atom->Delete();
        ToolState_Reset();
    }
}

// Both refusals are silent: no atom and no beep. Each service is set back to null before the next
// step, so that one refusal cannot hide the other.
TEST_F(BondToolTest, ViewOnlyOrUnchangeableDocumentIgnoresPresses) {
    SetTool(TypeToolBond, 1);
    Tool_PressServices().viewOnly = [](const Document&) { return true; };
    Press(1500, 1000);
    EXPECT_EQ(Atoms(), 0u);
    EXPECT_EQ(Beeps(), 0u);
    Tool_PressServices().viewOnly = nullptr;
    Tool_PressServices().confirmEditable = [](Document&) { return false; }; // a locked file, no copy
    Press(1500, 1000);
    EXPECT_EQ(Atoms(), 0u);
    EXPECT_EQ(Beeps(), 0u);
    Tool_PressServices().confirmEditable = nullptr;
    Press(1500, 1000);
    EXPECT_EQ(Atoms(), 2u) << "an untitled document may be changed";
}

TEST_F(BondToolTest, PressesOnTheEdgesOfTheDrawingArea) {
    struct Case {
        const char* name;
        int32_t y, x;
        bool acts;
    };
    // The area contains its left and top edges but not its right and bottom ones: 0 acts and 3000,
    // the size of the area, does not.
    const Case cases[] = {{"left edge", 1500, 0, true},    {"top edge", 0, 1500, true},
                          {"right edge", 1500, 3000, false}, {"bottom edge", 3000, 1500, false},
                          {"outside", -5, 1500, false}};
    SetTool(TypeToolBond, 1);
    for (const Case& c : cases) {
        recorder.events.clear();
        // The atoms of earlier cases stay on the page, so each case compares with the count just
        // before its own press.
        const size_t before = Atoms();
        Press(c.y, c.x);
        EXPECT_EQ(Atoms() > before, c.acts) << c.name;
        EXPECT_EQ(Beeps(), c.acts ? 0u : 1u) << c.name;
        if (!recorder.events.empty()) {
            // The recorded value is in milliseconds: 5 ticks of a sixtieth of a second are 83.3,
            // cut to 83.
            EXPECT_EQ(recorder.events[0].value, 83) << c.name << ": 5 ticks";
        }
    }
}

// The fixture's tolerance is 3. An offset of 2 both ways grabs the cross-hair; an offset of 3 in x
// alone already leaves the press to the tool.
TEST_F(BondToolTest, CrossHairIsGrabbedOnlyStrictlyWithinTheTolerance) {
    SetTool(TypeToolBond, 1);
    Tool_PressServices().crossHair = [](const Document&, Point& centre) {
        centre = Point{1500, 1000};
        return true;
    };
    Press(1502, 1002);
    EXPECT_EQ(Atoms(), 0u) << "within the tolerance: the cross-hair";
    Press(1500, 1003);
    EXPECT_EQ(Atoms(), 2u) << "at the tolerance: the tool";
}

TEST_F(BondToolTest, MissesBeepTwiceThenAlertUntilAUse) {
    SetTool(TypeToolFreeSite, 0);
    // The four misses give four events in all, so an alert comes in place of the beep and not
    // along with it.
    for (int i = 0; i < 4; ++i) Press(1500, 1000);
    ASSERT_EQ(Shown().size(), 4u);
    EXPECT_EQ(Shown()[0].kind, UiEvent::kBeep);
    EXPECT_EQ(Shown()[1].kind, UiEvent::kBeep);
    EXPECT_EQ(Shown()[2].kind, UiEvent::kAlert);
    EXPECT_EQ(Shown()[2].text, "To use this tool, you must click an existing atom in your drawing.");
    EXPECT_EQ(Shown()[3].kind, UiEvent::kAlert) << "the fourth miss alerts again";

    // A mapping success leaves the count; a free-site success resets it.
    SVAtom* atom = Page()->CreateAtom(DPoint{500, 500}, nullptr, -1);
    SetTool(TypeToolRxnMap, 0);
    // An empty handler is enough for the press to count as handled. The count of 4 must still
    // stand afterwards, and only the free-site press below clears it.
    Tool_PressServices().mappingPress = [](Document&, Point, SVAtom&) {};
    Press(500, 500);
    EXPECT_EQ(Tool_MissCount(), 4);
    SetTool(TypeToolFreeSite, 0);
    Press(500, 500);
    EXPECT_EQ(Tool_MissCount(), 0);
    EXPECT_EQ(atom->substituentMode, 1);
    recorder.events.clear();
    Press(1500, 1000);
    EXPECT_EQ(Beeps(), 1u);

    SetTool(TypeToolDelete, 0);
    // Starting at 2 makes the next miss the third, which alerts at once and shows that the wording
    // depends on the tool.
    Tool_SetMissCount(2);
    Press(1500, 1000);
    EXPECT_EQ(LastAlert(), "To use this tool, you must click an existing object in your drawing.");
}

TEST_F(BondToolTest, FreeSitesRiseFallAndStopAtNine) {
    SetTool(TypeToolFreeSite, 0);
    SVAtom* atom = Page()->CreateAtom(DPoint{500, 500}, nullptr, -1);
    atom->substituentMode = 2;
    atom->substituentCount = 5;
    struct Step {
        bool option;
        int32_t kind, count;
    };
    // The first press finds mode 2 with a count of 5 and starts over at mode 1 with 1, ignoring
    // the old count. With Option the count falls to 0 first, and only the next press drops the
    // mode to 0, where further presses change nothing.
    const Step steps[] = {{false, 1, 1}, {true, 1, 0}, {true, 0, 0}, {true, 0, 0}};
    for (const Step& s : steps) {
        Press(500, 500, 0, false, false, s.option);
        EXPECT_EQ(atom->substituentMode, s.kind);
        EXPECT_EQ(atom->substituentCount, s.count);
    }
    // Ten presses from zero would reach 10 without the limit.
    for (int i = 0; i < 10; ++i) Press(500, 500);
    EXPECT_EQ(atom->substituentCount, 9);

    // A press that changes nothing posts nothing: no empty undo step.
    atom->substituentMode = 2;
    doc.CommitPendingUndo();
    const size_t depth = doc.UndoDepth();
    Press(500, 500, 0, false, false, true);
    // This second commit would deepen the undo stack if the press had posted even an empty step.
    doc.CommitPendingUndo();
    EXPECT_EQ(doc.UndoDepth(), depth);
    EXPECT_EQ(atom->substituentMode, 2);
}

TEST_F(BondToolTest, DoubleClicksWithTheBondTool) {
    SetTool(TypeToolBond, 1);
    // The handler captures nothing, so the list it fills is static, and it is cleared because it
    // would outlive one run of the test.
    static std::vector<bool> edits;
    edits.clear();
    Tool_PressServices().editAtomLabel = [](SVAtom&, const DPoint&, bool lastTyped) {
        edits.push_back(lastTyped);
        return true;
    };
    SVBond* lower = Bond(DPoint{1000, 1000}, DPoint{1000, 1600});
    SVBond* upper = Bond(DPoint{800, 1300}, DPoint{1200, 1300});
    lower->crossings.insert(upper);
    upper->crossings.insert(lower);
    lower->Update();
    upper->Update();
    // The point is the first atom of the lower bond. Click counts 1 and 2 stand for a double and a
    // triple click, and neither may draw a bond from the atom.
    Press(1000, 1000, 1);
    Press(1000, 1000, 2);
    EXPECT_EQ(edits, (std::vector<bool>{false, true})) << "a double click edits the label, a triple gives the last";
    EXPECT_EQ(Bonds(), 2u);
    Press(1000, 1150, 1);
    EXPECT_GT(lower->DrawOrder(), upper->DrawOrder()) << "a covered bond is raised above its crossing";
    EXPECT_EQ(lower->order, 1);
    Press(1000, 1150, 1);
    EXPECT_EQ(lower->order, 2) << "once on top, the double click changes it";
}

TEST_F(BondToolTest, ShiftDragFromABondWithoutLabelsBeeps) {
    SetTool(TypeToolBond, 1);
    SVBond* bond = Bond(DPoint{1000, 1000}, DPoint{1000, 1600});
    bond->Update();
    // The button is still down and Shift is held, so this press begins a drag and not a click.
    // With no labels on the bond it must end in the short beep, 16 ms for one tick, with both
    // label indexes still at -1.
    Press(1000, 1300, 0, true, true);
    ASSERT_EQ(Beeps(), 1u);
    EXPECT_EQ(Shown()[0].value, 16) << "a beep of one tick";
    EXPECT_EQ(bond->labelIndex1, -1);
    EXPECT_EQ(bond->labelIndex2, -1);
}

// A press that starts a new text places the caret in it once, and does not start text after text.
TEST_F(BondToolTest, TextPressThatStartsATextReentersOnce) {
    SetTool(TypeToolText, 0);
    static int starts = 0, caretPresses = 0;
    // The counters are static so that the handlers can reach them without captures, and are set to
    // zero here for a repeated run.
    starts = caretPresses = 0;
    Tool_PressServices().textPress = [](SVDrawing&, const DPoint&, int32_t, bool) {
        ++starts;
        return true;
    };
    Tool_PressServices().pressInEditedText = [](SVDrawing&, Point, int32_t, bool) {
        ++caretPresses;
        // Answering false sends the repeated press past the edited text. That is where a second
        // text could start, so the single start counted below proves the dispatch goes round only
        // once.
        return false; // outside the new text's frame
    };
    Press(1500, 1000, 0, true);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(caretPresses, 1);
    Press(1500, 1000, 0, false);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(caretPresses, 1) << "a released press does not drag a selection";
}

} // namespace
