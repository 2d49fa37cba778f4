// Flipping and rotating a drawn structure as a user does in a document window: the Object menu's
// Flip Horizontal and Flip Vertical (with Alt, and the two always-swapping ids, stereo bonds take
// their mirror type), a substituent flipped back onto the atom it hangs on, the Rotate dialog,
// and the rotation handle dragged with live feedback; each is one undo step.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "clipboard/CopyPaste.h"
#include "clipboard/ExportByType.h"
#include "core/kvCore.h"
#include "core/kvIsotopes.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "drawing/SelectionFrame.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "editing/commands/FlipCommands.h"
#include "editing/commands/FlipObjects.h"
#include "editing/commands/RotateDialog.h"
#include "editing/commands/RotateObjects.h"
#include "editing/commands/RotationDrag.h"
#include "graphics/TransformSelection.h"
#include "editing/tests/BondToolFixture.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "editing/tools/SelectionPress.h"
#include "framework/AppFrame.h"
#include "framework/Event.h"
#include "framework/Port.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "text/SVAltGroup.h"
#include "graphics/ArrowFactory.h"
#include "graphics/Indicators.h"
#include "graphics/SVObjectTag.h"
#include "graphics/SVPictDesc.h"
#include "graphics/SVArrow.h"
#include "graphics/SVSpline.h"
#include "graphics/SVTable.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "shell/MenuSet.h"
#include "shell/MenuState.h"
#include "shell/Menus.h"
#include "shell/TextStyleMenus.h"
#include "shell/SelectionMover.h"
#include "text/SVText.h"

namespace fliptest {

// Drives the flip, scale and rotate commands through a document window and compares atom
// positions, object types, undo history and window pixels with values worked out beforehand. The
// tests draw a structure with scripted mouse drags, select it, then run a command from the menu,
// through a dialog script, by dragging the frame's handle or by a direct call. A change stays
// pending until CommitPendingUndo, so a test commits before it reads the undo depth or chooses
// Undo. Dialog scripts and alert answers are queued in the shared recorder before the command
// runs. Dialog values and the style-scaling flag outlive a document, so tests that depend on them
// reset them.
constexpr WPARAM kMenuUndo = 48, kMenuSelectAll = 54;

using bondfix::kPi;
using docwin::IsDark;

// A scripted drag that saves the window's pixels when the pointer is read for the given time.
class CapturingSource : public ScriptedEventSource {
public:
    // Reads are counted from 1, because the counter is raised before it is compared. Passing 0
    // therefore takes no picture, which the Ctrl drag test uses when it needs the scripted keys
    // but no screenshot.
    CapturingSource(HWND window, int32_t at) : ScriptedEventSource(5000, 10), window_(window), at_(at) {}
    POINT CursorPos() override {
        // The picture is taken before this read's position is handed out, so it shows the feedback
        // drawn for the earlier reads while the drag is still open.
        if (++reads_ == at_) shot = Window_CapturePixels(window_);
        return ScriptedEventSource::CursorPos();
    }
    // Stays empty if the pointer is read fewer times than asked for. Look at it after the press
    // has returned, because the drag runs inside that call.
    WindowPixels shot;

private:
    HWND window_;
    int32_t at_;
    int32_t reads_ = 0;
};

// Each test gets its own recorder and its own documents, while the application frame is shared by
// the whole suite. The static helpers keep no state, so whatever a test must carry from one step
// to the next lives in its own locals.
class FlipRotateWindowTest : public ::testing::Test {
protected:
    // The frame is destroyed once, after the last test of the suite. Closing the documents after
    // each test is left to TearDown.
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        docwin::StartDrawingTest(recorder);
        // The installs run before every test, after StartDrawingTest has taken the recorder, so no
        // test relies on an earlier one having put the commands in place.
        Clipboard_InstallCommands();
        Text_InstallServices();
        SelectionMover_Install();
        FlipCommands_Install();
    }
    void TearDown() override {
        // The order matters. The event source goes first, since the scripts are locals of test
        // bodies that have already ended. The recorder is detached after the documents are closed,
        // so that a question raised by closing would still reach it, and before the recorder
        // itself is destroyed with the fixture.
        Event_SetSource(nullptr);
        docwin::CloseDocuments();
        Ui_SetRecorder(nullptr);
        // The element table stays loaded: the suites after this one draw with it.
        docwin::Pump();
    }
    static HWND Frame() { return App_FramePort()->window; }
    static void Menu(WPARAM command) {
        // SendMessage returns when the command has finished, including a modal dialog it opens.
        // Answers and modal scripts must therefore be queued before Menu is called. The pump
        // afterwards handles what the command left in the queue, such as repainting.
        SendMessageA(Frame(), WM_COMMAND, command, 0);
        docwin::Pump();
    }
    static void Show(Document* document) { docwin::Show(document); }
    // Gives the pointer positions of a drag in screen coordinates, while both arguments are client
    // coordinates. There are 14 points: the 13 evenly spaced ones and one extra copy of the end
    // point.
    static std::vector<POINT> Path(HWND window, POINT from, POINT to) {
        std::vector<POINT> path;
        for (int i = 0; i <= 12; ++i) {
            // Multiplying before dividing keeps the integer steps even and makes step 12 land
            // exactly on the end. From 0 to 70 the steps are 0, 5, 11, 17 and so on up to 70,
            // whereas dividing first would stop at 60.
            POINT p{from.x + (to.x - from.x) * i / 12, from.y + (to.y - from.y) * i / 12};
            ClientToScreen(window, &p);
            path.push_back(p);
        }
        // Puts the end point second, so the pointer jumps to the end at once, returns near the
        // start and then glides. A drag from 0 to 120 visits 0, 120, 10, 20 and so on to 120. Code
        // that joins two paths has to allow for this extra entry.
        path.insert(path.begin() + 1, path.back());
        return path;
    }
    static void Press(HWND window, POINT from, ScriptedEventSource& script, const std::vector<POINT>& path) {
        // The source must be in place before the button goes down, because the whole drag is
        // tracked inside the SendMessage call below and reads its pointer from the script. It is
        // removed straight afterwards, since the script belongs to the caller. The press position
        // is in client coordinates, while the path is in screen coordinates.
        Event_SetSource(&script);
        script.ScriptDrag(path, window);
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        Event_SetSource(nullptr);
        docwin::Pump();
    }
    static void Drag(HWND window, POINT from, POINT to) {
        docwin::Drag(window, from, to);
        docwin::Pump();
    }
    static void Char(Document* document, WPARAM c) {
        SendMessageA(document->Port()->window, WM_CHAR, c, 1);
        docwin::Pump();
    }
    static POINT Client(Document* document, const DPoint& p) {
        // The view transform gives port coordinates, and subtracting the port's origin turns them
        // into client pixels. DPoint holds y before x, while POINT holds x first. The result is a
        // whole pixel, so pixel checks made with it allow a small reach.
        const SVViewTransform& view = *document->CurrentDrawing()->View();
        const Point origin = Port_GetOrigin(document->Port());
        return POINT{View_DocToPixelX(view, p.x) - origin.h, View_DocToPixelY(view, p.y) - origin.v};
    }
    // A new window with a chain of three bonds drawn by the bond tool: down-right, right, up-right.
    Document* DrawnChain(std::initializer_list<POINT> steps = {POINT{60, 40}, POINT{70, 0}, POINT{60, -40}}) {
        Document* document = docwin::NewWindow();
        // A window that cannot be made gives null, which is why the callers assert the result
        // before using it.
        if (!document) return nullptr;
        const Rect page = Document_DrawingAreaRect(*document);
        const Point origin = Port_GetOrigin(document->Port());
        // The chain starts 80 pixels right of and 100 below the drawing area's corner, in client
        // coordinates. With the default steps the pointer goes through (80, 100), (140, 140),
        // (210, 140) and (270, 100) relative to that corner, as y grows downwards.
        POINT p{page.left - origin.h + 80, page.top - origin.v + 100};
        for (POINT step : steps) {
            const POINT q{p.x + step.x, p.y + step.y};
            // Every drag starts on the pixel where the one before ended, so the tool joins the new
            // bond to the existing atom. The tests rely on this: the second atom of one bond is
            // the first atom of the next.
            Drag(document->Port()->window, p, q);
            // Committing after each bond makes each its own undo step, so a later Undo of a flip
            // cannot take a bond away with it.
            document->CommitPendingUndo();
            p = q;
        }
        return document;
    }
    // The tests count on the list following the order of drawing: index 0 is the first bond drawn
    // and the last entry is the newest. Inserting a bond earlier in a test shifts these indices.
    static std::vector<SVBond*> Bonds(Document* document) {
        std::vector<SVBond*> bonds;
        for (SVObject* object : document->CurrentDrawing()->KindList(SVObjectKind::Bond))
            bonds.push_back(static_cast<SVBond*>(object));
        return bonds;
    }
    static std::vector<DPoint> Positions(Document* document) {
        std::vector<DPoint> points;
        for (SVObject* object : document->CurrentDrawing()->KindList(SVObjectKind::Atom))
            points.push_back(static_cast<SVAtom*>(object)->position);
        return points;
    }
    static void ExpectPositions(Document* document, const std::vector<DPoint>& expected, const char* what) {
        const std::vector<DPoint> now = Positions(document);
        // A fatal failure here ends this helper but not the test that called it. It is needed
        // because the loop reads both lists by the same index, and a shorter list of expected
        // points would be read past its end.
        ASSERT_EQ(now.size(), expected.size()) << what;
        for (size_t i = 0; i < now.size(); ++i) {
            EXPECT_NEAR(now[i].x, expected[i].x, 1e-6) << what << ", atom " << i;
            EXPECT_NEAR(now[i].y, expected[i].y, 1e-6) << what << ", atom " << i;
        }
    }
    static bool SameBondDirection(const SVBond* bond, double angle, double tolerance) {
        const double a = std::atan2(bond->atom2->position.y - bond->atom1->position.y,
                                    bond->atom2->position.x - bond->atom1->position.x);
        // The remainder brings the difference into half a turn either way, so directions on both
        // sides of the wrap compare as close: 179 and -179 degrees differ by 2, not 358. The
        // direction runs from atom1 to atom2, so a bond whose ends were exchanged does not match.
        return std::fabs(std::remainder(a - angle, 2 * kPi)) < tolerance;
    }
    static double Direction(const SVBond* bond) {
        // With y growing downwards a positive angle points down the screen and a growing angle
        // turns clockwise. Hence the tests add a quarter turn for clockwise and subtract it for
        // counter-clockwise.
        return std::atan2(bond->atom2->position.y - bond->atom1->position.y,
                          bond->atom2->position.x - bond->atom1->position.x);
    }
    // A bond drawn by the bond tool from the atom by the pixel step; the newest bond.
    static SVBond* BondFrom(Document* document, const SVAtom* atom, POINT step) {
        // The press lands on the atom's own pixel, so that the new bond attaches to it. The result
        // is simply the last bond in the list, and callers check its end atoms before building on
        // it.
        const POINT p = Client(document, atom->position);
        Drag(document->Port()->window, p, POINT{p.x + step.x, p.y + step.y});
        document->CommitPendingUndo();
        return Bonds(document).back();
    }
    // The user's selection becomes the given objects.
    static void SelectOnly(Document* document, const SVObjectSet& objects) {
        SVDrawing* drawing = document->CurrentDrawing();
        // Everything is deselected first, then the given objects are selected, and the drawing is
        // told once at the end. Because no mouse is involved, this can make selections a marquee
        // would not, such as three atoms without the bonds between them.
        for (SVObject* object : drawing->Objects()) object->SetSelected(false);
        for (SVObject* object : objects) object->SetSelected(true);
        drawing->NoteSelectionChanged();
    }
    // The label typed on the atom with the text tool; the tool is the lasso afterwards.
    static SVText* TypeLabel(Document* document, SVAtom* atom, const std::string& label) {
        Document_SetTool(document, TypeToolText, -1);
        const POINT at = Client(document, atom->position);
        // A drag of no length is a click on the atom, which opens its label for typing. If no text
        // becomes active, the helper gives null before any key is sent.
        Drag(document->Port()->window, at, at);
        if (!document->ActiveText()) return nullptr;
        for (char c : label) SendMessageA(document->Port()->window, WM_CHAR, c, 1);
        Prefs_App().labelOptionReturn = 1;
        SendMessageA(document->Port()->window, WM_CHAR, 13, 1);
        docwin::Pump();
        document->CommitPendingUndo();
        Document_SetTool(document, TypeToolLasso, 1);
        // The label is read back from the atom, not kept from the active text. The cast also gives
        // null when the atom has no label object or one of another class, so callers assert the
        // pointer.
        return dynamic_cast<SVText*>(atom->LabelObject());
    }
    // The molfile the document exports; the element table stays loaded for the suites after.
    static std::string Molfile(Document* document) {
        const std::string molfile = bondfix::ExportedMolfile(*document);
        EXPECT_EQ(docwin::LoadElementTable(), 0);
        return molfile;
    }

    // Collects alerts and beeps as events and supplies the replies. In these tests an answer of 1
    // accepts an offer and 2 declines it, and each modal script is handed the window of the dialog
    // it drives.
    UiRecorder recorder;
};

TEST_F(FlipRotateWindowTest, FlipHorizontalMirrorsTheStructureAsOneUndoableFlip) {
    Document* document = DrawnChain();
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(Bonds(document).size(), 3u);
    SVBond* wedge = Bonds(document)[0];
    // The wedge is set and committed before the depth is read, so the depth measured later grows
    // by the flip alone.
    wedge->SetTypeAndOrder(7, 1);
    document->CommitPendingUndo();
    Menu(kMenuSelectAll);
    const std::vector<DPoint> before = Positions(document);
    // The bounds must be taken before the flip, as they define the mirror line: the command works
    // with the box that includes attached objects, not just the selected ones.
    const DRect b = Document_Selection(document)->BoundsWithAttached();
    const size_t depth = document->UndoDepth();

    Menu(kCmdFlipHorizontal);
    document->CommitPendingUndo();
    std::vector<DPoint> mirrored = before;
    // Mirroring across the middle of the box is left + right - x. With a box from 100 to 300, an
    // atom at 120 goes to 280 and one at 200 stays.
    for (DPoint& p : mirrored) p.x = b.left + b.right - p.x;
    ExpectPositions(document, mirrored, "each atom is mirrored across the selection's centre line");
    EXPECT_EQ(wedge->displayType, 7) << "without Alt a wedge stays a wedge: the drawing shows the mirror image";
    EXPECT_EQ(document->UndoDepth(), depth + 1) << "the flip is one undo step";
    EXPECT_EQ(document->UndoCode(), UndoCode::Flip);
    Show(document);
    const WindowPixels shot = Window_CapturePixels(document->Port()->window);
    ASSERT_TRUE(Window_SavePng(shot, SKELVANE_EDITING_SHOTS, "flip-horizontal"));
    for (SVBond* bond : Bonds(document)) {
        const DPoint m{(bond->atom1->position.y + bond->atom2->position.y) / 2,
                       (bond->atom1->position.x + bond->atom2->position.x) / 2};
        const POINT at = Client(document, m);
        // A mirrored position in the model does not prove that the window was drawn from it, so
        // the middle of each bond is also looked up in the picture. The reach of 2 allows for
        // rounding to whole pixels.
        EXPECT_TRUE(IsDark(shot, at.x, at.y, 2)) << "the bond is drawn at its mirrored place";
    }

    Menu(kMenuUndo);
    ExpectPositions(document, before, "Undo puts every atom back");
}

// The text of the newest alert the recorder took, and how many it took.
std::pair<std::string, size_t> LastAlert(const UiRecorder& recorder) {
    // Each alert overwrites the text of the one before, so the newest is left, or an empty string
    // with a count of 0. Comparing the count is how the tests prove that a command asked nothing
    // new.
    std::string text;
    for (const UiEvent& event : recorder.events)
        if (event.kind == UiEvent::kAlert) text = event.text;
    return {text, recorder.Count(UiEvent::kAlert)};
}

// Scaling the selection: (1, 1) changes nothing, a scaling that would carry it out of the window
// is refused with its alert, a corner-anchored scaling keeps the top-left corner of the bounds in
// place as one "Resize" step, and the drawing and text settings follow only when the user agrees.
TEST_F(FlipRotateWindowTest, ScalingKeepsItsCornerStaysInTheWindowAndScalesSettingsOnlyWhenAsked) {
    // The flag belongs to the program, not the document, and accepting the offer below sets it. It
    // is cleared here and again at the end, since otherwise transforms in other tests would scale
    // styles too.
    Objects_ScaleStylesFlag() = false;
    Document* document = DrawnChain();
    ASSERT_NE(document, nullptr);
    Menu(kMenuSelectAll);
    SvSelection* selection = Document_Selection(document);
    ASSERT_NE(selection, nullptr);
    const std::vector<DPoint> before = Positions(document);
    const DRect b = selection->Bounds();
    const size_t depth = document->UndoDepth();

    Objects_ScaleSelection(*selection, 1.0, 1.0, false);
    document->CommitPendingUndo();
    ExpectPositions(document, before, "scaling by (1, 1) moves nothing");
    EXPECT_EQ(document->UndoDepth(), depth);

    // Forty times the size cannot fit in the window. The refusal must cover the whole operation:
    // one alert, no atom moved and no undo step, even after the commit.
    Objects_ScaleSelection(*selection, 40.0, 40.0, false);
    document->CommitPendingUndo();
    EXPECT_EQ(LastAlert(recorder), std::make_pair(std::string("Sorry, scaled objects must stay within the bounds of the window."), size_t{1}));
    ExpectPositions(document, before, "a scaling out of the window is refused");
    EXPECT_EQ(document->UndoDepth(), depth) << "a refused scaling leaves no undo step";

    // Non-uniform: no offer; the top-left corner stays where it was.
    Objects_ScaleSelection(*selection, 2.0, 1.5, false);
    document->CommitPendingUndo();
    EXPECT_EQ(LastAlert(recorder).second, 1u) << "a non-uniform scaling asks nothing";
    const DRect scaled = selection->Bounds();
    EXPECT_NEAR(scaled.left, b.left, 1e-6);
    EXPECT_NEAR(scaled.top, b.top, 1e-6);
    // The first factor is horizontal and the second vertical. Using 2.0 and 1.5 makes exchanged
    // axes visible, and together with the unmoved left and top it shows that the scaling is
    // anchored at the corner, not the centre.
    EXPECT_NEAR(scaled.right - scaled.left, 2.0 * (b.right - b.left), 1e-6);
    EXPECT_NEAR(scaled.bottom - scaled.top, 1.5 * (b.bottom - b.top), 1e-6);
    EXPECT_EQ(document->UndoDepth(), depth + 1) << "the scaling is one undo step";
    EXPECT_EQ(document->UndoCode(), UndoCode::Resize);
    Show(document);
    const WindowPixels shot = Window_CapturePixels(document->Port()->window);
    ASSERT_TRUE(Window_SavePng(shot, SKELVANE_EDITING_SHOTS, "scale-selection"));
    for (SVBond* bond : Bonds(document)) {
        const DPoint m{(bond->atom1->position.y + bond->atom2->position.y) / 2,
                       (bond->atom1->position.x + bond->atom2->position.x) / 2};
        const POINT at = Client(document, m);
        EXPECT_TRUE(IsDark(shot, at.x, at.y, 2)) << "the bond is drawn at its scaled place";
    }
    Menu(kMenuUndo);
    ExpectPositions(document, before, "Undo puts every atom back");

    // Uniform over the whole drawing: the settings offer; declining changes no setting.
    int32_t styleId = -1;
    // Any scaled style will do, and the loop keeps the last one it meets. It must not be zero,
    // because zero times 1.5 is still zero and the check after accepting would prove nothing.
    for (const auto& [id, value] : document->Settings())
        if (Settings_IsScaledStyle(id) && value.doubleValue != 0.0) styleId = id;
    ASSERT_NE(styleId, -1) << "a new document has scaled style settings";
    const double style = document->Setting(styleId).doubleValue;
    // The offer comes with an equal factor in both directions over the whole drawing. The answer
    // has to be queued first, as the alert is raised inside the scaling call.
    recorder.answers.push_back(2);
    Objects_ScaleSelection(*selection, 1.5, 1.5, false);
    document->CommitPendingUndo();
    const auto offer = LastAlert(recorder);
    EXPECT_EQ(offer.second, 2u);
    // Searching backwards from position 0 can match at the start alone, so this tests a prefix and
    // leaves the rest of the wording free.
    EXPECT_EQ(offer.first.rfind("Do you want to scale the document's Drawing and Text Settings", 0), 0u) << offer.first;
    EXPECT_FALSE(Objects_ScaleStylesFlag());
    EXPECT_EQ(document->Setting(styleId).doubleValue, style) << "declining leaves the settings";

    recorder.answers.push_back(1);
    Objects_ScaleSelection(*selection, 1.5, 1.5, false);
    document->CommitPendingUndo();
    EXPECT_EQ(LastAlert(recorder).second, 3u);
    EXPECT_TRUE(Objects_ScaleStylesFlag()) << "accepting scales styles in every later transform";
    // The value is compared with the style before either uniform scaling. Since the declined one
    // left it alone, exactly one factor of 1.5 is expected, not 2.25.
    EXPECT_NEAR(document->Setting(styleId).doubleValue, style * 1.5, 1e-9);
    Objects_ScaleStylesFlag() = false;
}

// One way of flipping a bond that starts as type 7, a wedge: the command, whether Alt is held, and
// the type expected afterwards.
struct StereoCase {
    uint16_t command;
    bool alt;
    int8_t expected;
    const char* name;
};

TEST_F(FlipRotateWindowTest, StereoBondsTakeTheirMirrorTypeWithAltOrTheSwappingIds) {
    const StereoCase cases[] = {{kCmdFlipHorizontal, false, 7, "238 without Alt keeps the wedge"},
                                {kCmdFlipHorizontal, true, 4, "238 with Alt makes it hashed"},
                                {kCmdFlipVertical, true, 4, "239 with Alt makes it hashed"},
                                {kCmdFlipHorizontalStereo, false, 4, "240 always swaps"},
                                {kCmdFlipVerticalStereo, false, 4, "241 always swaps"}};
    Document* document = DrawnChain();
    ASSERT_NE(document, nullptr);
    SVBond* wedge = Bonds(document)[1];
    Menu(kMenuSelectAll);
    for (const StereoCase& c : cases) {
        // Every round starts from a committed wedge, so the Undo at the end of the round has to
        // bring back type 7 and cannot reach into the round before.
        wedge->SetTypeAndOrder(7, 1);
        document->CommitPendingUndo();
        {
            // The scripted keys live in this block so that they apply to the flip alone, and the
            // commit and the Undo below run without them. The flip is called directly, with the
            // command id choosing both the axis and the stereo rule.
            ScriptedEventSource keys(5000, 10);
            keys.SetKeyDown(VK_MENU, c.alt);
            ScopedEventSource scope(keys);
            Selection_Flip(Document_Selection(document), c.command);
        }
        document->CommitPendingUndo();
        EXPECT_EQ(wedge->displayType, c.expected) << c.name;
        Menu(kMenuUndo);
        EXPECT_EQ(wedge->displayType, 7) << c.name << ": Undo gives the wedge back";
    }
}

TEST_F(FlipRotateWindowTest, StereoFlipTableAndDoubleBondSides) {
    // Types 3 and 6, 4 and 7, and 5 and 8 are partners, and the others map to themselves. The
    // second check in the loop requires the table to be its own inverse, without which flipping
    // twice would not restore a drawing.
    const int8_t table[][2] = {{1, 1}, {2, 2}, {3, 6}, {4, 7}, {5, 8}, {6, 3}, {7, 4},
                               {8, 5}, {9, 9}, {10, 10}, {11, 11}, {12, 12}};
    for (const auto& row : table) {
        EXPECT_EQ(Bond_FlipStereoType(row[0]), row[1]) << "type " << int(row[0]);
        EXPECT_EQ(Bond_FlipStereoType(Bond_FlipStereoType(row[0])), row[0])
            << "two flips give type " << int(row[0]) << " back (a hollow wedge keeps its direction)";
    }
    Document* document = DrawnChain();
    ASSERT_NE(document, nullptr);
    SVBond* bond = Bonds(document)[1];
    Menu(kMenuSelectAll);
    // With bond order 2 the same numbers follow another rule: 8 and 9 change places, although as
    // single bond types 8 becomes 5 and 9 stays. The swap happens on a plain flip without Alt,
    // because the second line must stay on the same side of the mirrored structure.
    const int8_t sides[][2] = {{8, 9}, {9, 8}, {10, 10}, {1, 1}};
    for (const auto& side : sides) {
        bond->SetTypeAndOrder(side[0], 2);
        document->CommitPendingUndo();
        Menu(kCmdFlipVertical);
        EXPECT_EQ(bond->displayType, side[1]) << "double bond type " << int(side[0]);
    }
}

TEST_F(FlipRotateWindowTest, AFlippedSubstituentStaysOnTheAtomItHangsOn) {
    Document* document = DrawnChain();
    ASSERT_NE(document, nullptr);
    const std::vector<SVBond*> bonds = Bonds(document);
    SVBond* last = bonds[2];
    SVAtom* hinge = last->atom1;
    SVAtom* tip = last->atom2;
    // Both points are copied before the flip, as the comparisons need the old places while the
    // atoms themselves move.
    const DPoint hingeAt = hinge->position, rest = bonds[1]->atom1->position;
    // The last bond and its outer atom selected with the marquee, the attachment atom with them.
    Document_SetTool(document, TypeToolLasso, 1);
    const POINT a = Client(document, hinge->position), t = Client(document, tip->position);
    // The last bond rises to the right, so its box runs from the first atom's x to the tip's x and
    // from the tip's y to the first atom's y, widened by 8 pixels. With ends at (210, 140) and
    // (270, 100) it covers (202, 92) to (278, 148), which leaves the rest of the chain outside.
    Drag(document->Port()->window, POINT{a.x - 8, t.y - 8}, POINT{t.x + 8, a.y + 8});
    SvSelection* selection = Document_Selection(document);
    ASSERT_EQ(selection->SelectedBonds().count(last), 1u);
    ASSERT_EQ(selection->SelectedBonds().size(), 1u) << "only the last bond is selected";
    const double length = std::hypot(tip->position.x - hingeAt.x, tip->position.y - hingeAt.y);
    // Both directions are measured from the hinge, one towards the rest of the chain and one
    // towards the tip. The flip is then expected to reverse the angle between them.
    const double toRest = std::atan2(rest.y - hingeAt.y, rest.x - hingeAt.x);
    const double before = std::atan2(tip->position.y - hingeAt.y, tip->position.x - hingeAt.x);

    Menu(kCmdFlipHorizontal);
    document->CommitPendingUndo();
    EXPECT_NEAR(hinge->position.x, hingeAt.x, 1e-6) << "the attachment atom stays where it was";
    EXPECT_NEAR(hinge->position.y, hingeAt.y, 1e-6);
    EXPECT_NEAR(std::hypot(tip->position.x - hingeAt.x, tip->position.y - hingeAt.y), length, 1e-6);
    const double after = std::atan2(tip->position.y - hingeAt.y, tip->position.x - hingeAt.x);
    // A mirror across the line to the rest gives after - toRest = -(before - toRest). With the
    // rest at 180 degrees and the tip at -34, the difference is -214, so the tip ends at 394,
    // which is 34: it pointed up to the right and now points down to the right.
    EXPECT_NEAR(std::remainder(after - toRest + (before - toRest), 2 * kPi), 0.0, 1e-6)
        << "the substituent is mirrored across the line of the bond it hangs on";
    EXPECT_EQ(document->UndoCode(), UndoCode::Flip);
    Menu(kMenuUndo);
    EXPECT_NEAR(std::atan2(tip->position.y - hingeAt.y, tip->position.x - hingeAt.x), before, 1e-9);
}

TEST_F(FlipRotateWindowTest, TheRotateDialogTurnsBy90CounterClockwiseAndRemembersItsValues) {
    Document* document = DrawnChain();
    ASSERT_NE(document, nullptr);
    Menu(kMenuSelectAll);
    // The directions are stored before the dialog runs, because the bonds are changed in place and
    // the same pointers are read again afterwards.
    const std::vector<double> directions = [&] {
        std::vector<double> d;
        for (SVBond* bond : Bonds(document)) d.push_back(Direction(bond));
        return d;
    }();
    std::string caption, shown;
    // Each flag starts with the value that would fail its check, so a script that did not run
    // cannot pass unnoticed.
    bool rotateEnabled = true, clockwise = false, labelsEnabled = true;
    // The script runs while the dialog is open and writes to locals of the test, which are still
    // alive because Menu does not return until the dialog has closed. Item 1 is Rotate, 2 Cancel,
    // 3 the angle, 4 the label option, 5 clockwise and 6 counter-clockwise.
    recorder.modalScripts.push_back([&](HWND dialog) {
        char text[64] = {};
        GetWindowTextA(dialog, text, sizeof text);
        caption = text;
        GetDlgItemTextA(dialog, 3, text, sizeof text);
        shown = text;
        rotateEnabled = IsWindowEnabled(GetDlgItem(dialog, 1));
        clockwise = IsDlgButtonChecked(dialog, 5) == BST_CHECKED;
        labelsEnabled = IsWindowEnabled(GetDlgItem(dialog, 4));
        SetDlgItemTextA(dialog, 3, "90");
        CheckRadioButton(dialog, 5, 6, 6);
        // Checking a radio button from code sends no click, so the click is posted as well. Both
        // messages are posted, not sent, and are handled in this order once the script has
        // returned: first the direction, then Rotate.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(6, BN_CLICKED), 0);
        PostMessageA(dialog, WM_COMMAND, 1, 0);
    });
    // The dialog remembers its last values beyond a test, so they are put back to the defaults
    // before anything is checked about the first use.
    RotateDialog_Values() = RotateDialogValues{};
    const size_t depth = document->UndoDepth();
    Menu(kCmdRotate);
    document->CommitPendingUndo();
    EXPECT_EQ(caption, "Rotate Objects");
    // Converting an empty string would throw and end the test. An empty field is therefore
    // replaced by a number that fails the comparison, and the later check against 90 does the same
    // with 0.
    EXPECT_EQ(std::stod(shown.empty() ? "1" : shown), 0.0) << "the first use offers 0";
    EXPECT_FALSE(rotateEnabled) << "Rotate waits for a non-zero angle";
    EXPECT_TRUE(clockwise) << "clockwise is chosen first";
    EXPECT_FALSE(labelsEnabled) << "no labelled atoms: the label option is disabled";
    const std::vector<SVBond*> bonds = Bonds(document);
    for (size_t i = 0; i < bonds.size(); ++i)
        EXPECT_TRUE(SameBondDirection(bonds[i], directions[i] - kPi / 2, 1e-6))
            << "bond " << i << " turned a quarter counter-clockwise on the screen";
    EXPECT_EQ(document->UndoDepth(), depth + 1);
    EXPECT_EQ(document->UndoCode(), UndoCode::Rotate);
    EXPECT_EQ(Transform_RepeatValues().lastCommand, 707);

    recorder.modalScripts.push_back([&](HWND dialog) {
        char text[64] = {};
        GetDlgItemTextA(dialog, 3, text, sizeof text);
        shown = text;
        clockwise = IsDlgButtonChecked(dialog, 5) == BST_CHECKED;
        PostMessageA(dialog, WM_COMMAND, 2, 0);
    });
    // This second dialog is cancelled and leaves no undo step, so the Undo that follows reverses
    // the rotation made by the first one.
    Menu(kCmdRotate);
    EXPECT_EQ(std::stod(shown.empty() ? "0" : shown), 90.0) << "the next use offers the last angle";
    EXPECT_FALSE(clockwise) << "and the last direction";
    Menu(kMenuUndo);
    for (size_t i = 0; i < bonds.size(); ++i)
        EXPECT_TRUE(SameBondDirection(bonds[i], directions[i], 1e-9)) << "Undo turns bond " << i << " back";
}

// The angle typed into the Rotate dialog and Return pressed, as the keyboard sends them to the
// focused field: the dialog closes and the selection turns. Every item's text fits its item.
TEST_F(FlipRotateWindowTest, ReturnInTheRotateDialogRotatesAndItsTextsFit) {
    Document* document = DrawnChain();
    ASSERT_NE(document, nullptr);
    Menu(kMenuSelectAll);
    std::vector<double> directions;
    for (SVBond* bond : Bonds(document))
        directions.push_back(Direction(bond));
    // Measurements are collected inside the dialog and reported after it has closed, so that one
    // item that is too narrow does not hide the others.
    struct Clipped {
        int id;
        int needed, width;
    };
    std::vector<Clipped> clipped;
    recorder.modalScripts.push_back([&](HWND dialog) {
        // The texts of the radio buttons and the check box against their items' widths.
        HDC dc = GetDC(dialog);
        for (int id : {4, 5, 6}) {
            HWND item = GetDlgItem(dialog, id);
            char text[64] = {};
            GetWindowTextA(item, text, sizeof text);
            std::string shown;
            // The ampersand marks the access key and takes no width when drawn, so it is left out
            // before measuring.
            for (const char* c = text; *c; ++c)
                if (*c != '&') shown += *c;
            // Text is measured in whatever font the device context holds, so the item's own font
            // is selected first. The old one is selected again before the context is released.
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(item, WM_GETFONT, 0, 0)));
            SIZE size{};
            GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
            SelectObject(dc, old);
            RECT r{};
            GetClientRect(item, &r);
            // The text shares the item with the check mark or radio circle, so the system's mark
            // width and a gap of 4 pixels are added. A text of 80 pixels with a 15 pixel mark
            // needs 99.
            const int needed = size.cx + GetSystemMetrics(SM_CXMENUCHECK) + 4;
            if (needed > r.right) clipped.push_back({id, needed, static_cast<int>(r.right)});
        }
        ReleaseDC(dialog, dc);
        // Forces the painting now. The script holds up the dialog's message loop, so a capture
        // without this could show a dialog that is not fully drawn.
        UpdateWindow(dialog);
        Window_SavePng(Window_CapturePixels(dialog), SKELVANE_EDITING_SHOTS, "rotate-dialog");
        HWND angle = GetDlgItem(dialog, 3);
        SetFocus(angle);
        // Selects the whole field, so the typed digits replace the offered angle and are not added
        // to it.
        SendMessageA(angle, EM_SETSEL, 0, -1);
        for (char c : std::string("90")) {
            // For digits the virtual-key code equals the character code, so the character can be
            // posted as a key. The dialog's own loop turns it into typed text, which exercises the
            // keyboard path that setting the text directly would skip.
            PostMessageA(angle, WM_KEYDOWN, static_cast<WPARAM>(c), 1);
            PostMessageA(angle, WM_KEYUP, static_cast<WPARAM>(c), 0xC0000001);
        }
        // Return at once, as a quick typist presses it; should Return be lost, Cancel ends the
        // dialog after a while.
        PostMessageA(angle, WM_KEYDOWN, VK_RETURN, 0x001C0001);
        PostMessageA(angle, WM_KEYUP, VK_RETURN, 0xC01C0001);
        // The callback captures nothing, as a timer procedure must be a plain function. It removes
        // its timer first so that Cancel is posted once, and if Return has closed the dialog the
        // timer goes with the window.
        SetTimer(dialog, 77, 1500, [](HWND w, UINT, UINT_PTR, DWORD) {
            KillTimer(w, 77);
            PostMessageA(w, WM_COMMAND, 2, 0);
        });
    });
    RotateDialog_Values() = RotateDialogValues{};
    // Beeps are compared with the count before the dialog, because earlier steps of the test may
    // already have added some.
    const size_t beeps = recorder.Count(UiEvent::kBeep);
    Menu(kCmdRotate);
    document->CommitPendingUndo();
    for (const Clipped& c : clipped)
        ADD_FAILURE() << "item " << c.id << " needs " << c.needed << " pixels for its text, has " << c.width;
    EXPECT_EQ(document->UndoCode(), UndoCode::Rotate) << "Return rotated";
    EXPECT_EQ(recorder.Count(UiEvent::kBeep), beeps) << "Return found Rotate enabled";
    const std::vector<SVBond*> bonds = Bonds(document);
    // The direction was not touched in the dialog, so the default clockwise applies and each angle
    // grows by a quarter turn.
    for (size_t i = 0; i < bonds.size(); ++i)
        EXPECT_TRUE(SameBondDirection(bonds[i], directions[i] + kPi / 2, 1e-6))
            << "bond " << i << " turned by 90 degrees";
}

TEST_F(FlipRotateWindowTest, DraggingTheRotateHandleTurnsTheSelectionWithLiveFeedback) {
    Document* document = DrawnChain();
    ASSERT_NE(document, nullptr);
    Menu(kMenuSelectAll);
    Show(document);
    SVDrawing* drawing = document->CurrentDrawing();
    const Rect frame = drawing->SelectionFrame();
    ASSERT_GT(frame.right, frame.left);
    const Point origin = Port_GetOrigin(document->Port());
    // Two pixels inside the frame's top right corner, brought from port to client coordinates, is
    // where the drag takes hold of the handle.
    const POINT handle{frame.right - 2 - origin.h, frame.top + 2 - origin.v};
    const int32_t radius = SelectionFrame_HandleSide();
    // Seven tenths approximates the cosine of 45 degrees, so this is the point of the handle's arc
    // on the diagonal into the frame. With a radius of 10 it lies 7 pixels left of and 7 below the
    // corner.
    const POINT arc{frame.right - 1 - origin.h - radius * 7 / 10, frame.top + 1 - origin.v + radius * 7 / 10};
    const POINT centre{(frame.left + frame.right) / 2 - origin.h, (frame.top + frame.bottom) / 2 - origin.v};
    const WindowPixels framed = Window_CapturePixels(document->Port()->window);
    EXPECT_TRUE(IsDark(framed, arc.x, arc.y, 1)) << "the rotate handle shows at the frame's top right";
    // A quarter turn clockwise: the handle's offset from the centre turned by 90 degrees.
    const POINT to{centre.x - (handle.y - centre.y), centre.y + (handle.x - centre.x)};
    // The expected turn is worked out from the same whole pixels the drag sees. The difference of
    // two arc tangents may be off by a full turn, which the direction check removes.
    const double expected = std::atan2(to.y - centre.y, to.x - centre.x) -
                            std::atan2(handle.y - centre.y, handle.x - centre.x);
    std::vector<double> directions;
    for (SVBond* bond : Bonds(document)) directions.push_back(Direction(bond));
    const SVBond* flat = Bonds(document)[1];
    // The middle of the horizontal bond is located before the drag. The bond is well away from
    // this spot after a quarter turn, so a dark pixel here during the drag would mean the old
    // drawing was not erased.
    const POINT middle = Client(document, DPoint{(flat->atom1->position.y + flat->atom2->position.y) / 2,
                                                 (flat->atom1->position.x + flat->atom2->position.x) / 2});
    const std::vector<POINT> path = Path(document->Port()->window, handle, to);
    // The picture is taken at the read whose number equals the length of the path, late enough for
    // the pointer to be near its end but before the button is released.
    CapturingSource script(document->Port()->window, static_cast<int32_t>(path.size()));
    Press(document->Port()->window, handle, script, path);
    document->CommitPendingUndo();

    ASSERT_TRUE(Window_SavePng(script.shot, SKELVANE_EDITING_SHOTS, "rotation-drag-feedback"));
    EXPECT_FALSE(IsDark(script.shot, middle.x, middle.y, 1)) << "while dragging the structure is not left behind";
    // The wide reach of 12 pixels is needed because the picture precedes the last pointer position
    // and the feedback near the pointer is made of thin lines.
    EXPECT_TRUE(IsDark(script.shot, to.x, to.y, 12)) << "the turned feedback follows the pointer";
    const std::vector<SVBond*> bonds = Bonds(document);
    for (size_t i = 0; i < bonds.size(); ++i)
        EXPECT_TRUE(SameBondDirection(bonds[i], directions[i] + expected, 1e-6))
            << "bond " << i << " turned with the pointer";
    EXPECT_EQ(document->UndoCode(), UndoCode::Rotate);
    Show(document);
    ASSERT_TRUE(Window_SavePng(Window_CapturePixels(document->Port()->window), SKELVANE_EDITING_SHOTS,
                               "rotation-drag-done"));
    Menu(kMenuUndo);
    for (size_t i = 0; i < bonds.size(); ++i)
        EXPECT_TRUE(SameBondDirection(bonds[i], directions[i], 1e-9)) << "Undo turns bond " << i << " back";
}

// The label "OH" typed on the chain's last atom, and a caption beside the chain.
struct LabelledChain {
    SVAtom* tip = nullptr;
    SVText* label = nullptr;
    SVText* caption = nullptr;
};

TEST_F(FlipRotateWindowTest, LabelsAndCaptionsFollowTheFlipAndTurnOnlyWhenAsked) {
    Document* document = DrawnChain();
    ASSERT_NE(document, nullptr);
    LabelledChain chain;
    chain.tip = Bonds(document)[2]->atom2;
    chain.label = TypeLabel(document, chain.tip, "OH");
    ASSERT_NE(chain.label, nullptr) << "the atom has its label";
    // The test gives the label a known side, so that the flip must change 7 into 9 whatever side
    // typing chose.
    chain.label->SetAlignment(7);
    chain.caption = Drawing_CreateText(document->CurrentDrawing(), nullptr, -1);
    ASSERT_NE(chain.caption, nullptr);
    chain.caption->SetText("flipped");
    // The first coordinate is y, so the caption sits 900 units below the tip, clear of the chain
    // but inside the selection that is flipped.
    chain.caption->MoveTo(DPoint{chain.tip->position.y + 900, chain.tip->position.x});
    chain.caption->SetJustificationSetting(0);
    document->CommitPendingUndo();
    Document_SetTool(document, TypeToolLasso, 1);
    Menu(kMenuSelectAll);
    // The bounds are read with the label and the caption in place. Both can widen the box and so
    // move the mirror line on which the expected anchor depends.
    const DRect b = Document_Selection(document)->BoundsWithAttached();
    const DPoint captionAt = chain.caption->Position();

    Menu(kCmdFlipHorizontal);
    document->CommitPendingUndo();
    EXPECT_EQ(chain.label->Alignment(), 9) << "a left-aligned label becomes right-aligned";
    EXPECT_EQ(chain.caption->JustificationSetting(), -1) << "a left-justified caption becomes right-justified";
    EXPECT_NEAR(chain.caption->Position().x, b.left + b.right - captionAt.x, 1e-6) << "its anchor is mirrored";
    EXPECT_NEAR(chain.caption->Position().y, captionAt.y, 1e-6);
    Show(document);
    ASSERT_TRUE(Window_SavePng(Window_CapturePixels(document->Port()->window), SKELVANE_EDITING_SHOTS,
                               "flip-labels"));
    Menu(kMenuUndo);
    EXPECT_EQ(chain.label->Alignment(), 7) << "Undo gives the label its side back";
    // Position and justification have to come back together: with one restored and not the other,
    // the caption's text would lie on the wrong side of its anchor.
    EXPECT_EQ(chain.caption->JustificationSetting(), 0);
    EXPECT_NEAR(chain.caption->Position().x, captionAt.x, 1e-6);

    // Rotate with and without the label option: the caption always turns, the label only when asked.
    for (const bool turnLabels : {false, true}) {
        bool labelsEnabled = false;
        recorder.modalScripts.push_back([&, turnLabels](HWND dialog) {
            labelsEnabled = IsWindowEnabled(GetDlgItem(dialog, 4));
            SetDlgItemTextA(dialog, 3, "30");
            CheckDlgButton(dialog, 4, turnLabels ? BST_CHECKED : BST_UNCHECKED);
            CheckRadioButton(dialog, 5, 6, 5);
            PostMessageA(dialog, WM_COMMAND, 1, 0);
        });
        // The values are reset in each round, so the angle and the label choice of the round
        // before cannot carry over into this dialog.
        RotateDialog_Values() = RotateDialogValues{};
        Menu(kCmdRotate);
        document->CommitPendingUndo();
        EXPECT_TRUE(labelsEnabled) << "with a labelled atom the label option is offered";
        EXPECT_EQ(chain.caption->Rotation(), 30) << "the caption turns";
        EXPECT_EQ(chain.label->Rotation(), turnLabels ? 30 : 0) << "the label turns only when asked";
        Menu(kMenuUndo);
        EXPECT_EQ(chain.caption->Rotation(), 0) << "Undo gives the caption its angle back";
        EXPECT_EQ(chain.label->Rotation(), 0);
    }
}

TEST_F(FlipRotateWindowTest, GraphicsMirrorTheirPointsAndArrowsTurnTheOtherWay) {
    Document* document = DrawnChain();
    ASSERT_NE(document, nullptr);
    SVDrawing* drawing = document->CurrentDrawing();
    SVArrow* arrow = Drawing_CreateGraphic(drawing, 21);
    SVArrow* bracket = Drawing_CreateGraphic(drawing, 61);
    SVArrow* arc = Drawing_CreateGraphic(drawing, 38); // a plain quarter arc
    ASSERT_TRUE(arrow && bracket && arc);
    const DPoint base = Bonds(document)[0]->atom1->position;
    arrow->SetPoints(DPoint{base.y + 1500, base.x + 300}, DPoint{base.y + 1500, base.x + 1500});
    bracket->SetPoints(DPoint{base.y + 2000, base.x + 200}, DPoint{base.y + 2600, base.x + 200});
    // For an arc the first point is where it starts and the second is its centre. Here the start
    // lies 600 units to the right of the centre.
    arc->SetPoints(DPoint{base.y + 2200, base.x + 2600}, DPoint{base.y + 2200, base.x + 2000});
    ASSERT_EQ(arc->GetArcSweep(), -90) << "code 38 is a plain arc of 90 degrees";
    ASSERT_TRUE((arc->Flags() & GraphicFlag::SweepClass) && !(arc->Flags() & GraphicFlag::HeadClass));
    document->CommitPendingUndo();
    Menu(kMenuSelectAll);
    const DRect b = Document_Selection(document)->BoundsWithAttached();
    const double sum = b.left + b.right;
    // The mirrored place of a point: x becomes left + right - x and y is kept. The arguments of
    // the result are in DPoint's order, y first.
    const auto mirror = [&](DPoint p) { return DPoint{p.y, sum - p.x}; };
    const DPoint arrowFirst = arrow->first, bracketFirst = bracket->first, bracketSecond = bracket->second;
    const DPoint arcStart = arc->first, arcCentre = arc->second;
    const double r = std::hypot(arcStart.y - arcCentre.y, arcStart.x - arcCentre.x);
    // The arc's end is not stored, so it is found by turning the start about the centre by the
    // sweep. From 600 units to the right, -90 degrees leads to 600 units straight above the
    // centre.
    const double end = std::atan2(arcStart.y - arcCentre.y, arcStart.x - arcCentre.x) + arc->GetArcSweep() * kPi / 180;
    const DPoint arcEnd{arcCentre.y + r * std::sin(end), arcCentre.x + r * std::cos(end)};

    Show(document);
    ASSERT_TRUE(Window_SavePng(Window_CapturePixels(document->Port()->window), SKELVANE_EDITING_SHOTS,
                               "flip-graphics-before"));
    Menu(kCmdFlipHorizontal);
    document->CommitPendingUndo();
    EXPECT_EQ(arrow->code, 24) << "a straight arrow becomes its partner";
    EXPECT_NEAR(arrow->first.x, mirror(arrowFirst).x, 1e-6) << "and its head end is mirrored";
    EXPECT_EQ(bracket->code, 61) << "a straight bracket keeps its code";
    // A horizontal flip changes no y, so the two y values changing places shows that the points
    // were exchanged. Mirroring x alone would leave the first point at its old height.
    EXPECT_NEAR(bracket->first.y, mirror(bracketSecond).y, 1e-6) << "and exchanges its two points";
    EXPECT_NEAR(bracket->second.y, mirror(bracketFirst).y, 1e-6);
    EXPECT_NEAR(bracket->first.x, mirror(bracketSecond).x, 1e-6);
    EXPECT_EQ(arc->code, 38) << "a plain arc keeps its code and so its sweep";
    EXPECT_NEAR(arc->second.x, mirror(arcCentre).x, 1e-6) << "its centre is mirrored";
    // Mirroring reverses the sense of a sweep, but the code and so the -90 degrees stay. The arc
    // must therefore start at its mirrored end: from above the centre, -90 degrees leads to the
    // left, where the old start is mirrored to.
    EXPECT_NEAR(arc->first.x, mirror(arcEnd).x, 1e-6) << "and it starts where the mirrored arc starts";
    EXPECT_NEAR(arc->first.y, mirror(arcEnd).y, 1e-6);
    Show(document);
    ASSERT_TRUE(Window_SavePng(Window_CapturePixels(document->Port()->window), SKELVANE_EDITING_SHOTS,
                               "flip-graphics"));

    Menu(kMenuUndo);
    EXPECT_EQ(arrow->code, 21) << "Undo gives the arrow its code back";
    EXPECT_NEAR(arrow->first.x, arrowFirst.x, 1e-9);
    EXPECT_NEAR(bracket->first.y, bracketFirst.y, 1e-9);
    EXPECT_NEAR(arc->first.x, arcStart.x, 1e-9);
}

TEST_F(FlipRotateWindowTest, ATableFlipsTheOrderOfItsColumnsInPlaceAndUndoes) {
    Document* document = DrawnChain();
    ASSERT_NE(document, nullptr);
    SVTable* table = Drawing_CreateTable(document->CurrentDrawing(), -1);
    ASSERT_NE(table, nullptr);
    table->AddColumn(2, -1);
    // Row boundaries come first, then column boundaries: two rows of 600 and three columns 300,
    // 600 and 900 wide. Three different widths make a reversal visible that equal columns would
    // hide.
    table->SetBoundaries({0, 600, 1200}, {0, 300, 900, 1800});
    table->SetOrigin(DPoint{4000, 1000});
    table->Layout();
    // The cell drawings are remembered by pointer, row by row, so that the checks can tell cells
    // moved within the table from cells made anew.
    const std::vector<SVDrawing*> cells = table->CellDrawings();
    document->CommitPendingUndo();
    Menu(kMenuSelectAll);
    DRect before;
    table->GetBounds(before);

    Menu(kCmdFlipHorizontal);
    document->CommitPendingUndo();
    DRect after;
    EXPECT_EQ(table->GetBounds(after), before) << "the table stays where it is";
    // The widths now run 900, 600, 300, which gives the boundaries 0, 900, 1500 and 1800. The
    // outer width is unchanged, so the table keeps its bounds.
    EXPECT_EQ(table->ColumnBoundaries(), (std::vector<double>{0, 900, 1500, 1800})) << "widths reversed";
    EXPECT_EQ(table->Cell(0), cells[2]);
    // Cells are numbered along the rows, three to a row. Reversing the second row, 3 4 5, puts the
    // old cell 3 in place 5, and the rows themselves keep their order.
    EXPECT_EQ(table->Cell(5), cells[3]);
    EXPECT_EQ(document->UndoCode(), 218);

    Menu(kMenuUndo);
    EXPECT_EQ(table->CellDrawings(), cells) << "Undo gives the cells their order back";
    EXPECT_EQ(table->ColumnBoundaries(), (std::vector<double>{0, 300, 900, 1800}));
    EXPECT_EQ(table->Cell(2)->Extent().left, 1000 + 900) << "and lays them out again";
}

// Rotates the selection by the dialog, clockwise by the angle.
void RotateByDialog(UiRecorder& recorder, const char* angle) {
    // The script keeps the pointer to the angle's text, not a copy, and it runs inside the
    // SendMessage below. The label option is left as the dialog offers it, so a caller that
    // depends on it has to set it itself.
    recorder.modalScripts.push_back([angle](HWND dialog) {
        SetDlgItemTextA(dialog, 3, angle);
        CheckRadioButton(dialog, 5, 6, 5);
        PostMessageA(dialog, WM_COMMAND, 1, 0);
    });
    SendMessageA(App_FramePort()->window, WM_COMMAND, kCmdRotate, 0);
    docwin::Pump();
}

TEST_F(FlipRotateWindowTest, ASubstituentTurnsAboutItsAttachmentAtomAndASegmentAboutItsFrame) {
    Document* document = DrawnChain();
    ASSERT_NE(document, nullptr);
    const std::vector<SVBond*> bonds = Bonds(document);
    SVAtom* hinge = bonds[2]->atom1;
    SVAtom* tip = bonds[2]->atom2;
    const DPoint hingeAt = hinge->position, tipAt = tip->position;
    Document_SetTool(document, TypeToolLasso, 1);
    POINT a = Client(document, hinge->position), t = Client(document, tip->position);
    // The same marquee as for a flipped substituent: it takes in the last bond with its two atoms
    // and nothing of the rest. That leaves one attachment atom, which becomes the centre of the
    // turn.
    Drag(document->Port()->window, POINT{a.x - 8, t.y - 8}, POINT{t.x + 8, a.y + 8});
    ASSERT_EQ(Document_Selection(document)->SelectedBonds().size(), 1u);

    RotateByDialog(recorder, "90");
    document->CommitPendingUndo();
    EXPECT_NEAR(hinge->position.x, hingeAt.x, 1e-6) << "the substituent turns about the atom it hangs on";
    EXPECT_NEAR(hinge->position.y, hingeAt.y, 1e-6);
    // Clockwise on the screen: (dx, dy) becomes (-dy, dx) with y growing downwards.
    EXPECT_NEAR(tip->position.x - hingeAt.x, -(tipAt.y - hingeAt.y), 1e-6);
    EXPECT_NEAR(tip->position.y - hingeAt.y, tipAt.x - hingeAt.x, 1e-6);
    Menu(kMenuUndo);
    EXPECT_NEAR(tip->position.x, tipAt.x, 1e-9);

    // The middle bond alone hangs on both neighbours: it turns about its frame's centre.
    SVBond* middle = bonds[1];
    const DPoint m{(middle->atom1->position.y + middle->atom2->position.y) / 2,
                   (middle->atom1->position.x + middle->atom2->position.x) / 2};
    a = Client(document, middle->atom1->position), t = Client(document, middle->atom2->position);
    // The outer atoms lie about 40 pixels above the middle bond and 60 to its sides, so a box
    // reaching 25 up, 20 down and 8 sideways takes in the middle bond alone.
    Drag(document->Port()->window, POINT{a.x - 8, a.y - 25}, POINT{t.x + 8, t.y + 20});
    ASSERT_EQ(Document_Selection(document)->SelectedBonds().size(), 1u);
    ASSERT_EQ(Document_Selection(document)->SelectedAtoms().size(), 2u);
    RotateByDialog(recorder, "90");
    document->CommitPendingUndo();
    // The centre of the frame is known in whole pixels only, so the bond's middle may shift by up
    // to one pixel. The view's scale expresses that pixel in document units.
    const double pixel = document->CurrentDrawing()->View()->scale;
    EXPECT_NEAR((middle->atom1->position.x + middle->atom2->position.x) / 2, m.x, pixel);
    EXPECT_NEAR((middle->atom1->position.y + middle->atom2->position.y) / 2, m.y, pixel);
    EXPECT_TRUE(SameBondDirection(middle, kPi / 2, 1e-6)) << "the horizontal bond now points down the screen";
    EXPECT_NEAR(bonds[0]->atom1->position.x, Positions(document)[0].x, 1e-9) << "the rest stays";
}

TEST_F(FlipRotateWindowTest, ADragOfTheRotateHandleBackToItsStartTurnsNothing) {
    Document* document = DrawnChain();
    ASSERT_NE(document, nullptr);
    // A picture turns with the feedback as an outline only: the drag posts nothing for it.
    auto* picture = new SVPictDesc(document->CurrentDrawing());
    document->CurrentDrawing()->AddObject(picture);
    const DPoint base = Bonds(document)[0]->atom1->position;
    // The rectangle lists top, left, bottom, right, so the picture lies 300 to 700 units below the
    // first atom and is 600 wide.
    const DRect frame0{base.y + 300, base.x, base.y + 700, base.x + 600};
    picture->SetFrame(frame0);
    document->CommitPendingUndo();
    Menu(kMenuSelectAll);
    Show(document);
    const Rect frame = document->CurrentDrawing()->SelectionFrame();
    const Point origin = Port_GetOrigin(document->Port());
    const POINT handle{frame.right - 2 - origin.h, frame.top + 2 - origin.v};
    const std::vector<DPoint> before = Positions(document);
    const size_t depth = document->UndoDepth();
    std::vector<POINT> path = Path(document->Port()->window, handle, POINT{handle.x - 60, handle.y + 80});
    const std::vector<POINT> back = Path(document->Port()->window, POINT{handle.x - 60, handle.y + 80}, handle);
    // The way back leaves out its first two entries: the turning point, which the way out already
    // ends with, and the extra jump to the end. Of 14 points 12 are added, and the pointer glides
    // back to where it began.
    path.insert(path.end(), back.begin() + 2, back.end());
    ScriptedEventSource script(5000, 10);
    Press(document->Port()->window, handle, script, path);
    // This must be checked before the commit, which closes the pending step. Having no pending
    // step and having one without records both count as nothing posted.
    EXPECT_TRUE(!document->PendingUndo() || document->PendingUndo()->records.empty())
        << "the feedback posts no undo records, not even for the picture";
    document->CommitPendingUndo();
    ExpectPositions(document, before, "a drag that ends where it began turns nothing");
    EXPECT_EQ(document->UndoDepth(), depth) << "and records nothing";
    EXPECT_DOUBLE_EQ(picture->Frame().left, frame0.left) << "the picture stays";
    EXPECT_DOUBLE_EQ(picture->Frame().top, frame0.top);
}

// The rotate handle is drawn where a press turns the selection: a drag from the handle's drawn arc
// (the dark pixel of the corner farthest inside the frame's edges) rotates instead of starting a
// marquee, and the window then shows what a fresh redraw shows.
TEST_F(FlipRotateWindowTest, APressOnTheDrawnRotateHandleTurnsTheSelection) {
    // Down-right, right, down-right: nothing but the handle at the frame's top right corner.
    Document* document = DrawnChain({POINT{60, 40}, POINT{70, 0}, POINT{60, 40}});
    ASSERT_NE(document, nullptr);
    Menu(kMenuSelectAll);
    Show(document);
    HWND window = document->Port()->window;
    const Rect frame = document->CurrentDrawing()->SelectionFrame();
    const Point origin = Port_GetOrigin(document->Port());
    const WindowPixels shown = Window_CapturePixels(window);
    ASSERT_TRUE(Window_SavePng(shown, SKELVANE_EDITING_SHOTS, "rotate-handle-drawn"));
    // The arc's pixels around the corner, off the frame's own outline.
    const int32_t reach = SelectionFrame_HandleSide() + 3;
    // The right edge of a rectangle is the first column outside it, so the outline's last column
    // is one less, while the top row is already inside.
    const POINT corner{frame.right - 1 - origin.h, frame.top - origin.v};
    POINT arc{-1, -1};
    int32_t best = -1;
    for (int y = corner.y - reach; y <= corner.y + reach; ++y)
        for (int x = corner.x - reach; x <= corner.x + reach; ++x) {
            // The smaller of the two distances tells how far a pixel is from both outlines that
            // meet at the corner. A pixel 5 to the left and 3 down scores 3. Scores below 2 are
            // skipped as outline, and the highest score is the arc's point deepest in the
            // diagonal.
            const int32_t off = std::min(std::abs(x - corner.x), std::abs(y - corner.y));
            if (off > best && off >= 2 && IsDark(shown, x, y, 0)) best = off, arc = POINT{x, y};
        }
    ASSERT_GE(best, 2) << "the rotate handle is drawn at the frame's top right corner";
    // The hit test works in port coordinates with the vertical one first, so the origin is added
    // back and the order exchanged. The 2 it returns is the number of the rotate handle.
    const Point hit{arc.y + origin.v, arc.x + origin.h};
    EXPECT_EQ(Drawing_HitSelectionHandle(document->CurrentDrawing(), hit), 2)
        << "the drawn arc at " << arc.x << "," << arc.y << " is the handle a press finds";
    std::vector<double> directions;
    for (SVBond* bond : Bonds(document))
        directions.push_back(Direction(bond));
    const POINT to{arc.x - 40, arc.y + 90};
    ScriptedEventSource script(5000, 10);
    Press(window, arc, script, Path(window, arc, to));
    document->CommitPendingUndo();
    EXPECT_EQ(document->UndoCode(), UndoCode::Rotate) << "the press rotated";
    EXPECT_FALSE(SameBondDirection(Bonds(document)[0], directions[0], 1e-3)) << "the chain turned";
    EXPECT_EQ(Bonds(document).size(), 3u);
    for (SVObject* object : document->CurrentDrawing()->Objects())
        EXPECT_FALSE(object->SelectedParts().IsEmpty()) << "the selection stays whole, no marquee chose anew";
    // The window is captured as the drag left it, before Show redraws it. In the opposite order
    // two fresh drawings would be compared and leftovers of the feedback would go unseen.
    const WindowPixels after = Window_CapturePixels(window);
    Show(document);
    const WindowPixels fresh = Window_CapturePixels(window);
    // Pictures of different sizes cannot be compared pixel by pixel, so the count starts at a
    // number that fails. The loop keeps to the shorter length and ignores each pixel's top byte,
    // which holds no colour.
    size_t differing = after.pixels.size() == fresh.pixels.size() ? 0 : fresh.pixels.size();
    for (size_t i = 0; i < std::min(after.pixels.size(), fresh.pixels.size()); ++i)
        differing += (after.pixels[i] & 0xFFFFFF) != (fresh.pixels[i] & 0xFFFFFF);
    EXPECT_EQ(differing, 0u) << "the window shows the turned chain as a fresh redraw does";
}

// The selection tool's double click on the handle runs the Rotate command for the drawing.
TEST_F(FlipRotateWindowTest, ADoubleClickOnTheRotateHandleAsksForTheAngle) {
    Document* document = DrawnChain();
    ASSERT_NE(document, nullptr);
    Menu(kMenuSelectAll);
    const std::vector<DPoint> before = Positions(document);
    ASSERT_NE(Tool_SelectionServices().rotateCommand, nullptr);
    RotateDialog_Values() = RotateDialogValues{};
    std::string caption;
    recorder.modalScripts.push_back([&](HWND dialog) {
        char text[64] = {};
        GetWindowTextA(dialog, text, sizeof text);
        caption = text;
        PostMessageA(dialog, WM_COMMAND, 2, 0);
    });
    // The command is called through the service the selection tool uses, so neither a real double
    // click nor its timing is needed. The drawing is passed in and need not be looked up by the
    // command.
    Tool_SelectionServices().rotateCommand(*document->CurrentDrawing());
    EXPECT_EQ(caption, "Rotate Objects");
    ExpectPositions(document, before, "Cancel turns nothing");
}

using docwin::InstalledMenus;

TEST_F(FlipRotateWindowTest, TheObjectMenuOffersTheCommandsAndShiftCtrlHFlipsAsUndoFlip) {
    InstalledMenus menus;
    ASSERT_TRUE(menus.installed);
    Document* document = DrawnChain();
    ASSERT_NE(document, nullptr);
    const auto enabled = [&](uint16_t id) {
        Menus_Update(document);
        // The menu is brought up to date before its state is read. An id the menu does not contain
        // gives -1, which must be tested for separately: all its bits are set and it says nothing
        // about a real item.
        const UINT state = GetMenuState(GetMenu(Frame()), id, MF_BYCOMMAND);
        return state != UINT(-1) && !(state & (MF_GRAYED | MF_DISABLED));
    };
    // Character 27 is Escape, which clears the selection that drawing may have left, so that the
    // commands have nothing to work on.
    Char(document, 27);
    EXPECT_FALSE(enabled(kCmdFlipHorizontal)) << "nothing selected: nothing to flip";
    Menu(kMenuSelectAll);
    EXPECT_TRUE(enabled(kCmdFlipHorizontal));
    EXPECT_TRUE(enabled(kCmdFlipVertical));
    EXPECT_TRUE(enabled(kCmdRotate));
    const std::vector<DPoint> before = Positions(document);

    // Shift+Ctrl+H through the program's accelerator table.
    Menus_Update(document);
    BYTE saved[256] = {};
    GetKeyboardState(saved);
    BYTE held[256];
    std::copy(std::begin(saved), std::end(saved), std::begin(held));
    // The accelerator lookup reads Ctrl and Shift from the thread's keyboard state, where the high
    // bit means held. The saved state is put back right after the lookup, or later messages would
    // still see both keys down.
    held[VK_CONTROL] = held[VK_SHIFT] = 0x80;
    SetKeyboardState(held);
    HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
    MSG msg{document->Port()->window, WM_KEYDOWN, 'H', 1, 0, {}};
    // The message is built by hand and does not pass through the queue. A shortcut whose menu item
    // is grayed would send no command, which is why the menus are updated before this step.
    const bool translated = table && TranslateAcceleratorA(Frame(), table, &msg);
    SetKeyboardState(saved);
    docwin::Pump();
    document->CommitPendingUndo();
    ASSERT_TRUE(translated);
    EXPECT_NE(Positions(document)[0].x, before[0].x) << "the shortcut flips the selection";
    Menus_Update(document);
    char text[64] = {};
    GetMenuStringA(GetMenu(Frame()), 48, text, sizeof text, MF_BYCOMMAND);
    EXPECT_NE(std::string(text).find("Flip"), std::string::npos) << "the Edit menu offers to undo the Flip: " << text;
}

TEST_F(FlipRotateWindowTest, ACurveInPointEditingTurnsAndMirrorsOnlyItsOwnPoints) {
    Document* document = DrawnChain();
    ASSERT_NE(document, nullptr);
    SVSpline* curve = Drawing_CreateSpline(document->CurrentDrawing());
    ASSERT_NE(curve, nullptr);
    const DPoint base = Bonds(document)[0]->atom1->position;
    std::vector<DPoint> drawn;
    // The heights repeat 0, 150, 300 while x grows by 300, so the curve is symmetric in neither
    // direction and a mirror across the wrong axis would show.
    for (int i = 0; i < 6; ++i) drawn.push_back(DPoint{base.y + 1500 + 150 * (i % 3), base.x + 300 * i});
    curve->SetPoints(drawn);
    document->CommitPendingUndo();
    Menu(kMenuSelectAll);
    // Everything stays selected while the curve is in point editing. The commands must then leave
    // the rest of the selection alone and work on this curve's points.
    curve->active = true;
    const std::vector<DPoint> atoms = Positions(document), points = curve->UsedPoints();
    DRect b;
    curve->GetBounds(b);

    Menu(kCmdFlipVertical);
    document->CommitPendingUndo();
    ExpectPositions(document, atoms, "the structure stays while a curve is edited");
    ASSERT_EQ(curve->UsedPoints().size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        // The mirror line is the middle of the curve's own bounds, not of the selection: each y
        // becomes top + bottom - y and x is kept.
        EXPECT_NEAR(curve->controlPoints[i].y, b.top + b.bottom - points[i].y, 1e-6) << "point " << i;
        EXPECT_NEAR(curve->controlPoints[i].x, points[i].x, 1e-9) << "point " << i;
    }
    EXPECT_EQ(document->UndoCode(), UndoCode::Flip);
    Menu(kMenuUndo);
    EXPECT_NEAR(curve->controlPoints[0].y, points[0].y, 1e-9) << "Undo puts the points back";

    curve->GetBounds(b);
    // The bounds are read again after the Undo, and their centre is the centre of the turn. As
    // elsewhere, a clockwise quarter turn takes the offset (x, y) to (-y, x).
    const DPoint c{(b.top + b.bottom) / 2, (b.left + b.right) / 2};
    RotateSelection(Document_Selection(document), 90, true, false);
    document->CommitPendingUndo();
    ExpectPositions(document, atoms, "the structure stays while a curve is turned");
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(curve->controlPoints[i].x - c.x, -(points[i].y - c.y), 1e-6) << "point " << i;
        EXPECT_NEAR(curve->controlPoints[i].y - c.y, points[i].x - c.x, 1e-6) << "point " << i;
    }
    curve->active = false;
}

// Each kind mirrored by its own operation: an atom and its label side, a stereo bond, a picture
// that moves without mirroring, and captions that keep a centred or vertical justification.
TEST_F(FlipRotateWindowTest, EachKindFlipsByItsOwnRule) {
    Document* document = DrawnChain();
    ASSERT_NE(document, nullptr);
    SVDrawing* drawing = document->CurrentDrawing();
    SVAtom* tip = Bonds(document)[2]->atom2;
    SVText* label = TypeLabel(document, tip, "OH");
    ASSERT_NE(label, nullptr);
    label->SetAlignment(7);
    const DPoint at = tip->position;
    const double sum = 2 * (at.x + 500);
    // These calls flip a single object without the command around it, so no attachment atom pulls
    // the object back. The arguments after the object are the axis, true for vertical, then the
    // sum, and whether stereo bonds swap.
    Object_Flip(tip, false, sum, false);
    EXPECT_NEAR(tip->position.x, sum - at.x, 1e-9) << "one flip mirrors the atom";
    EXPECT_EQ(label->Alignment(), 9) << "and puts its label on the other side";
    Object_Flip(tip, false, sum, false);
    EXPECT_NEAR(tip->position.x, at.x, 1e-9) << "a second flip brings it back";
    EXPECT_NEAR(tip->position.y, at.y, 1e-9);
    EXPECT_EQ(label->Alignment(), 7);

    SVBond* wedge = Bonds(document)[0];
    wedge->SetTypeAndOrder(7, 1);
    Object_Flip(wedge, false, sum, true);
    EXPECT_EQ(wedge->displayType, 4) << "a wedge flipped with stereo swapping becomes hashed";
    Object_Flip(wedge, false, sum, true);
    EXPECT_EQ(wedge->displayType, 7) << "and a second flip makes it a wedge again";
    wedge->SetTypeAndOrder(11, 1);
    Object_Flip(wedge, false, sum, true);
    Object_Flip(wedge, false, sum, true);
    EXPECT_EQ(wedge->displayType, 11) << "a hollow wedge keeps its direction over two flips";

    auto* picture = new SVPictDesc(drawing);
    drawing->AddObject(picture);
    picture->SetFrame(DRect{500, 100, 530, 140});
    Object_Flip(picture, false, 400, false);
    // The box from 100 to 140 is mirrored with sum 400: its right edge gives 400 - 140 = 260 and
    // its left edge 300. Left and right have to be exchanged, or the frame would have a negative
    // width.
    EXPECT_DOUBLE_EQ(picture->Frame().left, 260) << "a picture 40 wide at 100 ends at 260";
    EXPECT_DOUBLE_EQ(picture->Frame().right, 300);
    EXPECT_DOUBLE_EQ(picture->Frame().top, 500) << "a horizontal flip keeps its height";
    Object_Flip(picture, true, 1000, false);
    EXPECT_DOUBLE_EQ(picture->Frame().top, 470) << "a vertical flip puts its bottom at the mirrored top";

    struct Case {
        int8_t justification;
        bool vertical;
        int32_t expected;
        // 0 is left, -1 right, 1 centred and 2 full. A horizontal flip exchanges the first two,
        // while the others have no side to change, and a vertical flip has no effect on a
        // justification.
        const char* name;
    } const cases[] = {{0, false, -1, "left becomes right"},
                       {-1, false, 0, "right becomes left"},
                       {1, false, 1, "centred stays"},
                       {2, false, 2, "full stays"},
                       {0, true, 0, "a vertical flip keeps left"}};
    for (const Case& c : cases) {
        SVText* caption = Drawing_CreateText(drawing, nullptr, -1);
        ASSERT_NE(caption, nullptr);
        caption->SetText("caption");
        caption->MoveTo(DPoint{at.y + 900, at.x});
        caption->SetJustificationSetting(c.justification);
        Object_Flip(caption, c.vertical, sum, false);
        EXPECT_EQ(caption->JustificationSetting(), c.expected) << c.name;
    }
    document->CommitPendingUndo();
}

// Where the flip command puts the mirrored part back, by the number of atoms it hangs on.
TEST_F(FlipRotateWindowTest, TheFlipPutsAPartBackOntoTheAtomsItHangsOn) {
    Document* document = DrawnChain();
    ASSERT_NE(document, nullptr);
    const std::vector<SVBond*> chain = Bonds(document);
    SVAtom* a = chain[0]->atom1;
    SVAtom* b = chain[0]->atom2;
    SVAtom* c = chain[1]->atom2;
    SVAtom* d = chain[2]->atom2;
    // The branch makes b the meeting point of three bonds, so b can have an unselected bond while
    // one of its other bonds is selected.
    SVBond* branch = BondFrom(document, b, POINT{0, 70});
    SVAtom* e = branch->atom2;
    ASSERT_NE(e, b);
    const std::vector<DPoint> before = Positions(document);
    // These are copies in the order a, b, c, d, e. They are what each of the three flips is
    // measured against, as each is undone before the next.
    const DPoint at[] = {a->position, b->position, c->position, d->position, e->position};

    // The middle bond with its two atoms hangs on both sides: both stay where they were.
    SelectOnly(document, SVObjectSet{b, c, chain[1]});
    // Mirroring across the bounds moves the part, and it is then put back so that both attachment
    // atoms are where they were. The unselected bonds to a, d and e therefore keep their lengths.
    Menu(kCmdFlipVertical);
    document->CommitPendingUndo();
    EXPECT_NEAR(b->position.x, at[1].x, 1e-6) << "two attachment atoms: the first stays";
    EXPECT_NEAR(b->position.y, at[1].y, 1e-6);
    EXPECT_NEAR(c->position.x, at[2].x, 1e-6) << "and so does the second";
    EXPECT_NEAR(c->position.y, at[2].y, 1e-6);
    Menu(kMenuUndo);

    // Three atoms selected without their bonds, each bonded to the rest: mirrored in place.
    SelectOnly(document, SVObjectSet{a, b, c});
    // With three attachment atoms no single placement can keep all of them, so the expected result
    // is the plain mirror across this box, which is read before the flip.
    const DRect box = Document_Selection(document)->BoundsWithAttached();
    Menu(kCmdFlipHorizontal);
    document->CommitPendingUndo();
    for (int i = 0; i < 3; ++i) {
        SVAtom* atom = (SVAtom*[]){a, b, c}[i];
        EXPECT_NEAR(atom->position.x, box.left + box.right - at[i].x, 1e-6) << "three attachments: atom " << i;
        EXPECT_NEAR(atom->position.y, at[i].y, 1e-6) << "three attachments: atom " << i;
    }
    EXPECT_NEAR(d->position.x, at[3].x, 1e-9) << "the unselected rest stays";
    Menu(kMenuUndo);

    // b is listed twice (it has an unselected bond, and it ends the selected bond to c): only
    // the translation back onto b happens, so a is mirrored across the vertical line through b.
    SelectOnly(document, SVObjectSet{a, b, chain[0], chain[1]});
    Menu(kCmdFlipHorizontal);
    document->CommitPendingUndo();
    EXPECT_NEAR(b->position.x, at[1].x, 1e-6) << "a duplicated attachment atom stays";
    EXPECT_NEAR(b->position.y, at[1].y, 1e-6);
    // Mirroring and then moving b back onto itself equals a mirror across the vertical line
    // through b, 2 * b.x - a.x. With b at 140 and a at 80, a lands at 200.
    EXPECT_NEAR(a->position.x, 2 * at[1].x - at[0].x, 1e-6) << "and the rest is only mirrored and moved";
    EXPECT_NEAR(a->position.y, at[0].y, 1e-6) << "not turned";
    Menu(kMenuUndo);
    ExpectPositions(document, before, "every flip is undone");
}

// The CIP label that RDKit reads from the flipped drawing's molfile (data/flip/flip_rdkit.txt,
// made by tools/refs/flip_rdkit.py from the fixtures this test exports).
std::string RDKitAnswer(const std::string& name, const std::string& molfile, int column) {
    const std::string dir = std::string(SKELVANE_EDITING_TEST_DATA) + "/flip";
    const std::string path = dir + "/" + name + ".mol";
    // With the variable set, the fixture is rewritten and no answer is looked up. The caller
    // receives an empty string, so the comparisons of such a run say nothing about the flip.
    if (std::getenv("SKELVANE_UPDATE_EDITING_REFS")) {
        std::ofstream(path, std::ios::binary) << molfile;
        return {};
    }
    // The answers were computed from the fixtures, so they apply to this drawing only if its
    // export equals the fixture. If the molfile changes, both the fixture and the answer table
    // have to be made again.
    EXPECT_EQ(bondfix::MolfileBody(molfile), bondfix::MolfileBody(bondfix::ReadFile(path)))
        << name << ": the export matches its fixture";
    std::istringstream answers(bondfix::ReadFile(dir + "/flip_rdkit.txt"));
    std::string line;
    while (std::getline(answers, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        // The first tab-separated field is the fixture's name. A row that lacks the wanted column
        // gives an empty string, while a missing row gives the message below, so the two cases can
        // be told apart in a failure.
        if (!fields.empty() && fields[0] == name) return column < int(fields.size()) ? fields[column] : "";
    }
    return "(no answer for " + name + ")";
}

// The labels of a CIP answer without their atom numbers ("3:R" gives "R").
std::string CIPLetters(const std::string& answer) {
    std::string letters;
    std::istringstream split(answer);
    // Items are separated by commas and an item without a colon is taken whole: "3:R,5:S" gives
    // "RS". Dropping the atom numbers keeps the comparison independent of the order in which atoms
    // were drawn.
    for (std::string item; std::getline(split, item, ',');)
        letters += item.substr(item.find(':') == std::string::npos ? 0 : item.find(':') + 1);
    return letters;
}

TEST_F(FlipRotateWindowTest, FlippingADrawnStereocentreKeepsRDKitsLabelOnlyWhenStereoBondsSwap) {
    // (R)-3-methylhexane: a zigzag of five bonds and a hashed wedge to the methyl on the third atom.
    Document* document = docwin::NewWindow();
    ASSERT_NE(document, nullptr);
    const Rect page = Document_DrawingAreaRect(*document);
    const Point origin = Port_GetOrigin(document->Port());
    POINT p{page.left - origin.h + 80, page.top - origin.v + 120};
    std::vector<SVAtom*> atoms;
    for (int i = 0; i < 5; ++i) {
        // Even steps go up and odd ones down, so the third atom is a low point of the zigzag. The
        // methyl can then be drawn straight down from it without meeting either neighbour.
        const POINT q{p.x + 60, p.y + (i % 2 ? 35 : -35)};
        Drag(document->Port()->window, p, q);
        document->CommitPendingUndo();
        p = q;
    }
    ASSERT_EQ(Bonds(document).size(), 5u);
    SVAtom* centre = Bonds(document)[1]->atom2;
    SVBond* methyl = BondFrom(document, centre, POINT{0, 70});
    // A wedge says something about the atom at its first end. If the drag had made the methyl that
    // end, the centre would have no configuration and the labels below could not be read.
    ASSERT_EQ(methyl->atom1, centre) << "the wedge starts at the centre";
    methyl->SetTypeAndOrder(4, 1);
    document->CommitPendingUndo();
    Menu(kMenuSelectAll);
    EXPECT_EQ(RDKitAnswer("flip_drawn", Molfile(document), 1), "CCC[C@H](C)CC");
    EXPECT_EQ(CIPLetters(RDKitAnswer("flip_drawn", Molfile(document), 2)), "R") << "the drawn centre is (R)";

    // Mirroring the drawing reverses the configuration, and exchanging hashed and solid wedges
    // reverses it again. With both the centre stays R, with the mirror alone it becomes S.
    struct Case {
        uint16_t command;
        bool alt;
        const char* fixture;
        const char* label;
        const char* name;
    } const cases[] = {{kCmdFlipHorizontalStereo, false, "flip_240", "R", "240 keeps the configuration"},
                       {kCmdFlipHorizontal, true, "flip_238_alt", "R", "238 with Alt keeps it"},
                       {kCmdFlipHorizontal, false, "flip_238", "S", "238 without Alt mirrors it"}};
    for (const Case& c : cases) {
        {
            ScriptedEventSource keys(5000, 10);
            keys.SetKeyDown(VK_MENU, c.alt);
            ScopedEventSource scope(keys);
            Selection_Flip(Document_Selection(document), c.command);
        }
        document->CommitPendingUndo();
        EXPECT_EQ(CIPLetters(RDKitAnswer(c.fixture, Molfile(document), 2)), c.label) << c.name;
        Show(document);
        ASSERT_TRUE(Window_SavePng(Window_CapturePixels(document->Port()->window), SKELVANE_EDITING_SHOTS,
                                   c.fixture));
        // Each case has to start from the drawn R form. Without the Undo the second flip would act
        // on the result of the first and its label would depend on the order of the cases.
        Menu(kMenuUndo);
    }
}

// The rotation's own rules for caption angles, whatever angle a caller passes.
TEST_F(FlipRotateWindowTest, CaptionAnglesTurnInWholeDegreesWithinAHalfTurnEachWay) {
    Document* document = docwin::NewWindow();
    ASSERT_NE(document, nullptr);
    SVText* caption = Drawing_CreateText(document->CurrentDrawing(), nullptr, -1);
    ASSERT_NE(caption, nullptr);
    caption->SetText("turned");
    const Rect page = Document_DrawingAreaRect(*document);
    const SVViewTransform& view = *document->CurrentDrawing()->View();
    // The place is 100 pixels inside the page's corner, converted to document units with y first,
    // as DPoint requires.
    caption->MoveTo(DPoint{View_PixelToDocY(view, page.top + 100), View_PixelToDocX(view, page.left + 100)});
    document->CommitPendingUndo();
    Menu(kMenuSelectAll);
    // The starting angle, the turn, the angle expected and whether the caption must move. False in
    // the last field means that the move is not checked, not that there is none.
    struct Case {
        int16_t from;
        double degrees;
        int16_t expected;
        bool moves;
        // 170 + 20 is 190, which is a full turn too much and becomes -170. In the row with -725.5,
        // two full turns come off, the remaining -5.5 loses its fraction and 30 - 5 gives 25;
        // dropping the fraction after adding would give 24.
        const char* name;
    } const cases[] = {{170, 20, -170, true, "170 + 20"},
                       {-170, -20, 170, true, "-170 - 20"},
                       {10, 0.9, 10, true, "the fraction of 10 + 0.9 is dropped, the position still turns"},
                       {10, 1e300, 10, false, "a huge angle comes into the half turn without overflow"},
                       {30, -725.5, 25, true, "-725.5 from 30"},
                       {10, std::nan(""), 10, false, "NaN turns nothing"},
                       {10, HUGE_VAL, 10, false, "infinity turns nothing"}};
    for (const Case& c : cases) {
        // The angle is set afresh because the caption keeps the turn of the case before. Its
        // position is not reset, so each case compares with the place it started from.
        caption->SetRotation(c.from);
        const DPoint before = caption->Position();
        RotateSelection(Document_Selection(document), c.degrees, true, false);
        document->CommitPendingUndo();
        if (std::isfinite(c.degrees) && std::fabs(c.degrees) < 1e6) {
            EXPECT_EQ(caption->Rotation(), c.expected) << c.name;
        } else if (std::isfinite(c.degrees)) {
            // For a huge angle the test asks only that the result lies within half a turn, and the
            // row's expected value is not compared. The range is what protects the 16-bit angle
            // from overflowing.
            EXPECT_GE(caption->Rotation(), -180) << c.name;
            EXPECT_LE(caption->Rotation(), 180) << c.name;
        } else {
            EXPECT_EQ(caption->Rotation(), c.expected) << c.name;
            // A turn that is not a number would spoil the coordinates if it reached the transform,
            // so the place has to stay exactly the same, without a tolerance.
            EXPECT_EQ(caption->Position().x, before.x) << c.name;
        }
        EXPECT_TRUE(std::isfinite(caption->Position().x) && std::isfinite(caption->Position().y)) << c.name;
        if (c.moves) {
            EXPECT_NE(caption->Position().x, before.x) << c.name << ": the caption's place turns";
        }
        EXPECT_EQ(Transform_RepeatValues().lastCommand, 707) << c.name;
    }
    RotateSelection(Document_Selection(document), 15, true, true);
    EXPECT_EQ(Transform_RepeatValues().horizontal, 15.0) << "the repeat command turns by the same angle";
    // Two calls that differ in the last argument alone give 3 and 2, so that argument accounts for
    // the flag of 1 which tells a repeat to turn the labels too.
    EXPECT_EQ(Transform_RepeatValues().vertical, 3.0) << "flags 2 + 1 with labels";
    RotateSelection(Document_Selection(document), 15, true, false);
    EXPECT_EQ(Transform_RepeatValues().vertical, 2.0) << "flags 2 without";
    document->CommitPendingUndo();
}

// A lone labelled atom: the dialog offers its label ticked, the atom turns about itself, and the
// rotation drag turns the label unless Ctrl is held. A label with a bond inside it always turns.
TEST_F(FlipRotateWindowTest, ALoneLabelledAtomTurnsAboutItselfAndCtrlKeepsItsLabelUpright) {
    Document* document = DrawnChain();
    ASSERT_NE(document, nullptr);
    SVBond* last = Bonds(document)[2];
    SVAtom* tip = last->atom2;
    SVText* label = TypeLabel(document, tip, "OH");
    ASSERT_NE(label, nullptr);
    const DPoint at = tip->position;
    // The atom is selected without its bond, which makes it a lone labelled atom. Selecting the
    // bond as well would turn it into a substituent hanging on its neighbour.
    SelectOnly(document, SVObjectSet{tip});
    ASSERT_EQ(Document_Selection(document)->SingleLabeledAtom(), tip);

    bool ticked = false, enabled = false;
    recorder.modalScripts.push_back([&](HWND dialog) {
        ticked = IsDlgButtonChecked(dialog, 4) == BST_CHECKED;
        enabled = IsWindowEnabled(GetDlgItem(dialog, 4));
        SetDlgItemTextA(dialog, 3, "40");
        CheckRadioButton(dialog, 5, 6, 5);
        PostMessageA(dialog, WM_COMMAND, 1, 0);
    });
    RotateDialog_Values() = RotateDialogValues{};
    Menu(kCmdRotate);
    document->CommitPendingUndo();
    EXPECT_TRUE(enabled && ticked) << "a lone labelled atom is offered with its label ticked";
    EXPECT_NEAR(tip->position.x, at.x, 1e-9) << "it turns about itself";
    EXPECT_NEAR(tip->position.y, at.y, 1e-9);
    EXPECT_EQ(label->Rotation(), 40) << "and its label turns";
    Menu(kMenuUndo);
    EXPECT_EQ(label->Rotation(), 0);

    // The drag: the rotate handle turned a quarter about the atom, with and without Ctrl.
    for (const bool ctrl : {false, true}) {
        SelectOnly(document, SVObjectSet{tip});
        Show(document);
        const Rect frame = document->CurrentDrawing()->SelectionFrame();
        const Point origin = Port_GetOrigin(document->Port());
        const POINT handle{frame.right - 2 - origin.h, frame.top + 2 - origin.v};
        const POINT c = Client(document, at);
        // The quarter turn is taken about the atom's pixel, not the frame's centre. The label
        // widens the frame to one side, so the two differ, and the atom is the point that has to
        // stay.
        const POINT to{c.x - (handle.y - c.y), c.y + (handle.x - c.x)};
        // The 0 means that no picture is taken. The script is used here for its pointer path and
        // for the state of the Ctrl key, which the drag reads from the same source.
        CapturingSource script(document->Port()->window, 0);
        script.SetKeyDown(VK_CONTROL, ctrl);
        Press(document->Port()->window, handle, script, Path(document->Port()->window, handle, to));
        document->CommitPendingUndo();
        EXPECT_NEAR(tip->position.x, at.x, 1e-9) << "the drag turns the atom about itself, ctrl " << ctrl;
        if (ctrl) {
            EXPECT_EQ(label->Rotation(), 0) << "with Ctrl the label stays upright";
        } else {
            EXPECT_NE(label->Rotation(), 0) << "without Ctrl the label turns";
        }
        Menu(kMenuUndo);
        EXPECT_EQ(label->Rotation(), 0) << "Undo, ctrl " << ctrl;
    }

    // A bond attached at a character after the first turns the label with the structure.
    Menu(kMenuSelectAll);
    // The label option is off in this call and in the next one, so the different outcomes come
    // from the character the bond is attached to.
    RotateSelection(Document_Selection(document), 30, true, false);
    document->CommitPendingUndo();
    EXPECT_EQ(label->Rotation(), 0) << "a label bonded at its first character keeps upright";
    Menu(kMenuUndo);
    (last->atom1 == tip ? last->labelIndex1 : last->labelIndex2) = 2;
    // The index set above counts from 0, so 2 is the third character. Such a label has to turn
    // with the structure, or the bond would no longer meet the character it is attached to.
    RotateSelection(Document_Selection(document), 30, true, false);
    document->CommitPendingUndo();
    EXPECT_EQ(label->Rotation(), 30) << "a label bonded at its third character turns with the structure";
    Menu(kMenuUndo);
}

// Angles the dialog refuses keep Rotate disabled, and Return then does nothing; a document
// closed while the dialog is open is not turned.
TEST_F(FlipRotateWindowTest, TheRotateDialogRefusesNonFiniteAndHugeAnglesAndAClosedDocument) {
    const struct {
        // The accepted -3600 and the refused 3600.5 show that the limit applies to the size of the
        // angle and that its sign does not matter. Zero is refused because it would turn nothing.
        double degrees;
        bool accepted;
    } table[] = {{90, true}, {-3600, true}, {0, false}, {3600.5, false}, {1e300, false},
                 {std::nan(""), false}, {HUGE_VAL, false}, {-HUGE_VAL, false}};
    for (const auto& row : table) EXPECT_EQ(RotateDialog_AcceptsAngle(row.degrees), row.accepted) << row.degrees;

    Document* document = DrawnChain();
    ASSERT_NE(document, nullptr);
    Menu(kMenuSelectAll);
    const std::vector<DPoint> before = Positions(document);
    const size_t depth = document->UndoDepth();
    for (const char* typed : {"nan", "inf", "-inf", "1e300", "0"}) {
        // Both start with the value that fails, so the checks after the dialog also prove that the
        // script ran.
        bool enabled = true, stayed = false;
        recorder.modalScripts.push_back([&, typed](HWND dialog) {
            SetDlgItemTextA(dialog, 3, typed);
            Sleep(300); // the dialog's idle step runs on its 250 ms timer
            // While the script runs, the dialog's own loop does not, so the timer message is
            // fetched and dispatched here. Without this the button would still show the state from
            // before the text was set.
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            enabled = IsWindowEnabled(GetDlgItem(dialog, 1));
            // Sent and not posted, so the refusal has already happened when the next line looks at
            // the window. Cancel is then posted to end the dialog, which Return must have left
            // open.
            SendMessageA(dialog, WM_COMMAND, 1, 0);
            stayed = IsWindow(dialog) && IsWindowVisible(dialog);
            PostMessageA(dialog, WM_COMMAND, 2, 0);
        });
        Menu(kCmdRotate);
        document->CommitPendingUndo();
        EXPECT_FALSE(enabled) << typed << ": Rotate stays disabled";
        EXPECT_TRUE(stayed) << typed << ": Return leaves the dialog open";
        ExpectPositions(document, before, typed);
        EXPECT_EQ(document->UndoDepth(), depth) << typed << ": nothing recorded";
    }

    // Closed through automation while the dialog is up: the document is no longer open.
    recorder.modalScripts.push_back([&](HWND dialog) {
        SetDlgItemTextA(dialog, 3, "45");
        // Unlinking takes the document out of the open ones without destroying it, so the pointer
        // can still be used for the checks. It is linked again after the command, so that TearDown
        // can close it with the others.
        Document_Unlink(document);
        PostMessageA(dialog, WM_COMMAND, 1, 0);
    });
    Menu(kCmdRotate);
    Document_Link(document);
    document->CommitPendingUndo();
    ExpectPositions(document, before, "a closed document is not turned");
    EXPECT_EQ(document->UndoDepth(), depth);
}

// Every kind passes the flip on to the indicators attached to it, once each; an alternative
// group moves across the middle of its frame without mirroring it.
TEST_F(FlipRotateWindowTest, IndicatorsFollowTheFlipOfEveryKindAndAnAlternativeGroupMovesWhole) {
    Document* document = docwin::NewWindow();
    ASSERT_NE(document, nullptr);
    SVDrawing* drawing = document->CurrentDrawing();
    SVSpline* curve = Drawing_CreateSpline(drawing);
    ASSERT_NE(curve, nullptr);
    // The owners are placed one below the other so that none covers another. Each flip is called
    // for one object, so the spacing has no effect on the angles.
    curve->SetPoints({DPoint{1000, 1000}, DPoint{1100, 1200}, DPoint{1200, 1400}});
    SVArrow* arrow = Drawing_CreateGraphic(drawing, 21);
    ASSERT_NE(arrow, nullptr);
    arrow->SetPoints(DPoint{1500, 1000}, DPoint{1500, 1600});
    auto* picture = new SVPictDesc(drawing);
    drawing->AddObject(picture);
    picture->SetFrame(DRect{2000, 1000, 2300, 1400});
    SVText* caption = Drawing_CreateText(drawing, nullptr, -1);
    ASSERT_NE(caption, nullptr);
    caption->SetText("caption");
    caption->MoveTo(DPoint{2600, 1000});
    SVAltGroup* group = Drawing_CreateAltGroupAt(drawing, DPoint{3200, 1000}, -1);
    ASSERT_NE(group, nullptr);
    document->CommitPendingUndo();

    const double sum = 6000;
    for (SVObject* owner : std::vector<SVObject*>{curve, arrow, picture, caption, group}) {
        SVObjectTag* tag = Object_CreateOrUpdateTag(*owner, nullptr, "flip test", "1");
        ASSERT_NE(tag, nullptr);
        tag->SetPositioning(SVObjectTag::kPlaceAngle, 0.5, DPoint{});
        // The indicator is committed before its owner is flipped. The two flips then form a step
        // of their own, and one Undo brings back the angle without removing the indicator.
        document->CommitPendingUndo();
        Object_Flip(owner, false, sum, false);
        // A horizontal flip turns the angle 0.5 into pi - 0.5, about 2.64. Passing the flip on
        // twice would give 0.5 again, so this also catches an indicator reached by two routes. The
        // vertical flip then changes the sign.
        EXPECT_NEAR(tag->PositioningAngle(), kPi - 0.5, 1e-9) << "the indicator of kind " << int(owner->Kind())
                                                             << " is flipped once with its owner";
        Object_Flip(owner, true, sum, false);
        EXPECT_NEAR(tag->PositioningAngle(), 0.5 - kPi, 1e-9) << "and once by a vertical flip";
        document->CommitPendingUndo();
        Menu(kMenuUndo);
        EXPECT_NEAR(tag->PositioningAngle(), 0.5, 1e-9) << "Undo puts the indicator back";
    }

    const DRect frame = group->ContentBox();
    // The title can reach farther right than the frame, and the group is mirrored with the wider
    // of the two. With a frame from 1000 to 1400, a title ending at 1500 and a sum of 6000, the
    // frame starts at 4500 and ends at 4900.
    const double right = std::max(frame.right, group->TitleBox().right);
    Object_Flip(group, false, sum, false);
    document->CommitPendingUndo();
    EXPECT_NEAR(group->ContentBox().left, sum - right, 1e-9) << "the group moves across its middle";
    EXPECT_NEAR(group->ContentBox().right - group->ContentBox().left, frame.right - frame.left, 1e-9)
        << "its frame keeps its size";
    EXPECT_NEAR(group->ContentBox().top, frame.top, 1e-9) << "a horizontal flip keeps its height";
    Menu(kMenuUndo);
    EXPECT_NEAR(group->ContentBox().left, frame.left, 1e-9) << "Undo puts the group back";
}

// While the rotation handle is dragged an alternative group's frame is shown upright, where the
// corners of its turned frame reach, not turned with the structure.
TEST_F(FlipRotateWindowTest, TheRotationFeedbackKeepsAnAlternativeGroupsFrameUpright) {
    Document* document = DrawnChain();
    ASSERT_NE(document, nullptr);
    const DPoint base = Bonds(document)[0]->atom1->position;
    SVAltGroup* group = Drawing_CreateAltGroupAt(document->CurrentDrawing(), DPoint{base.y + 1400, base.x}, -1);
    ASSERT_NE(group, nullptr);
    document->CommitPendingUndo();
    Menu(kMenuSelectAll);
    Show(document);
    const Rect frame = document->CurrentDrawing()->SelectionFrame();
    const Point origin = Port_GetOrigin(document->Port());
    const POINT handle{frame.right - 2 - origin.h, frame.top + 2 - origin.v};
    const POINT c{(frame.left + frame.right) / 2 - origin.h, (frame.top + frame.bottom) / 2 - origin.v};
    // An eighth of a turn clockwise.
    const double r = std::hypot(handle.x - c.x, handle.y - c.y);
    const double start = std::atan2(handle.y - c.y, handle.x - c.x);
    // Whole pixels cannot hit an eighth of a turn exactly, so the target is rounded and the real
    // turn is computed from it again below. Using 45 degrees for the expected corner would add an
    // avoidable error.
    const POINT to{c.x + static_cast<LONG>(std::lround(r * std::cos(start + kPi / 4))),
                   c.y + static_cast<LONG>(std::lround(r * std::sin(start + kPi / 4)))};
    const double turn = std::atan2(to.y - c.y, to.x - c.x) - start;
    const SVViewTransform& view = *document->CurrentDrawing()->View();
    // The drag turns about the frame's centre in pixels, which is brought into document units
    // here. The origin is added first because the view works in port coordinates.
    const DPoint d{View_PixelToDocY(view, c.y + origin.v), View_PixelToDocX(view, c.x + origin.h)};
    const DRect box = group->ContentBox();
    double top = 1e300, left = 1e300;
    for (const DPoint& corner : {DPoint{box.top, box.left}, DPoint{box.top, box.right}, DPoint{box.bottom, box.left},
                                 DPoint{box.bottom, box.right}}) {
        const double y = corner.y - d.y, x = corner.x - d.x;
        // Each corner is turned about the centre and the smallest y and x are kept, which gives
        // the top left corner of the upright box around the turned frame. Corners 0 to 40 across
        // and 0 to 20 down, turned a quarter, reach from -20 to 0 and from 0 to 40.
        top = std::min(top, d.y + x * std::sin(turn) + y * std::cos(turn));
        left = std::min(left, d.x + x * std::cos(turn) - y * std::sin(turn));
    }
    const POINT corner = Client(document, DPoint{top, left});
    const std::vector<POINT> path = Path(document->Port()->window, handle, to);
    CapturingSource script(document->Port()->window, static_cast<int32_t>(path.size()));
    Press(document->Port()->window, handle, script, path);
    document->CommitPendingUndo();
    ASSERT_TRUE(Window_SavePng(script.shot, SKELVANE_EDITING_SHOTS, "rotation-drag-alternative-group"));
    // The point looked at is one pixel inside the computed corner, with a reach of 2, since the
    // outline is drawn in whole pixels while the corner was computed in document units.
    EXPECT_TRUE(IsDark(script.shot, corner.x + 1, corner.y + 1, 2))
        << "the upright frame's corner is drawn at (" << corner.x << ", " << corner.y << ")";
    EXPECT_EQ(group->Rotation(), 0) << "the group's frame gets no angle";
    Menu(kMenuUndo);
}

// Needs no window and so no fixture: the two functions are checked with numbers alone. One gives
// the turn between two directions of a drag, the other brings whole degrees into range.
TEST(RotationAngleTest, AnglesComeIntoTheHalfOpenTurn) {
    struct Case {
        // Start and end in radians and the turn expected in degrees. Half a turn gives 180 in both
        // directions, not -180. From 3 to -3 the difference is -6 radians or about -343.8 degrees,
        // which becomes 16.2, the short way round.
        double a0, a, degrees;
    } const cases[] = {{0, kPi, 180.0}, {kPi, 0, 180.0}, {0, -kPi, 180.0}, {kPi / 2, -kPi / 2, 180.0}, {0, -kPi / 2, -90.0}, {3, -3, 360 - 6 * 57.29577951308232},
                       {0, 0, 0.0}};
    for (const Case& c : cases) EXPECT_NEAR(RotationDrag_Angle(c.a0, c.a), c.degrees, 1e-9) << c.a0 << " to " << c.a;
    // Full turns are added or removed until the angle lies within 180 either way: 900 - 720 = 180
    // and -545 + 720 = 175. Unlike the drag's angle, -180 is kept as it is.
    const int32_t turns[][2] = {{190, -170}, {-190, 170}, {180, 180}, {-180, -180}, {10, 10}, {900, 180}, {-545, 175}};
    for (const auto& t : turns) EXPECT_EQ(Rotation_Normalise(t[0]), t[1]) << t[0];
}

} // namespace fliptest
