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
#include "drawing/SelectionFrame.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "editing/commands/FlipCommands.h"
#include "editing/commands/FlipObjects.h"
#include "editing/commands/RotateDialog.h"
#include "editing/commands/RotateObjects.h"
#include "editing/commands/RotationDrag.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "editing/tools/SelectionPress.h"
#include "framework/AppFrame.h"
#include "framework/Event.h"
#include "framework/Port.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "graphics/SVSpline.h"
#include "palettes/selection/DrawingSelections.h"
#include "palettes/selection/SvSelection.h"
#include "palettes/tools/ToolState.h"
#include "settings/Preferences.h"
#include "shell/MenuSet.h"
#include "shell/MenuState.h"
#include "shell/Menus.h"
#include "shell/TextStyleMenus.h"
#include "shell/SelectionMover.h"
#include "text/SVText.h"

namespace fliptest {

constexpr WPARAM kMenuUndo = 48, kMenuSelectAll = 54;
constexpr double kPi = 3.14159265358979323846;

using docwin::IsDark;

// A scripted drag that saves the window's pixels when the pointer is read for the given time.
class CapturingSource : public ScriptedEventSource {
public:
    CapturingSource(HWND window, int32_t at) : ScriptedEventSource(5000, 10), window_(window), at_(at) {}
    POINT CursorPos() override {
        if (++reads_ == at_) shot = Window_CapturePixels(window_);
        return ScriptedEventSource::CursorPos();
    }
    WindowPixels shot;

private:
    HWND window_;
    int32_t at_;
    int32_t reads_ = 0;
};

class FlipRotateWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        docwin::StartDrawingTest(recorder);
        Clipboard_InstallCommands();
        Text_InstallServices();
        SelectionMover_Install();
        FlipCommands_Install();
    }
    void TearDown() override {
        Event_SetSource(nullptr);
        docwin::CloseDocuments();
        Ui_SetRecorder(nullptr);
        // The element table stays loaded: the suites after this one draw with it.
        docwin::Pump();
    }
    static HWND Frame() { return App_FramePort()->window; }
    static void Menu(WPARAM command) {
        SendMessageA(Frame(), WM_COMMAND, command, 0);
        docwin::Pump();
    }
    static void Show(Document* document) { docwin::Show(document); }
    static std::vector<POINT> Path(HWND window, POINT from, POINT to) {
        std::vector<POINT> path;
        for (int i = 0; i <= 12; ++i) {
            POINT p{from.x + (to.x - from.x) * i / 12, from.y + (to.y - from.y) * i / 12};
            ClientToScreen(window, &p);
            path.push_back(p);
        }
        path.insert(path.begin() + 1, path.back());
        return path;
    }
    static void Press(HWND window, POINT from, ScriptedEventSource& script, const std::vector<POINT>& path) {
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
        const SVViewTransform& view = *document->CurrentDrawing()->View();
        const Point origin = Port_GetOrigin(document->Port());
        return POINT{View_DocToPixelX(view, p.x) - origin.h, View_DocToPixelY(view, p.y) - origin.v};
    }
    // A new window with a chain of three bonds drawn by the bond tool: down-right, right, up-right.
    Document* DrawnChain() {
        Document* document = docwin::NewWindow();
        if (!document) return nullptr;
        const Rect page = Document_DrawingAreaRect(*document);
        const Point origin = Port_GetOrigin(document->Port());
        POINT p{page.left - origin.h + 80, page.top - origin.v + 100};
        for (POINT step : {POINT{60, 40}, POINT{70, 0}, POINT{60, -40}}) {
            const POINT q{p.x + step.x, p.y + step.y};
            Drag(document->Port()->window, p, q);
            document->CommitPendingUndo();
            p = q;
        }
        return document;
    }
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
        ASSERT_EQ(now.size(), expected.size()) << what;
        for (size_t i = 0; i < now.size(); ++i) {
            EXPECT_NEAR(now[i].x, expected[i].x, 1e-6) << what << ", atom " << i;
            EXPECT_NEAR(now[i].y, expected[i].y, 1e-6) << what << ", atom " << i;
        }
    }
    static bool SameBondDirection(const SVBond* bond, double angle, double tolerance) {
        const double a = std::atan2(bond->atom2->position.y - bond->atom1->position.y,
                                    bond->atom2->position.x - bond->atom1->position.x);
        return std::fabs(std::remainder(a - angle, 2 * kPi)) < tolerance;
    }
    static double Direction(const SVBond* bond) {
        return std::atan2(bond->atom2->position.y - bond->atom1->position.y,
                          bond->atom2->position.x - bond->atom1->position.x);
    }

    UiRecorder recorder;
};

TEST_F(FlipRotateWindowTest, FlipHorizontalMirrorsTheStructureAsOneUndoableFlip) {
    Document* document = DrawnChain();
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(Bonds(document).size(), 3u);
    SVBond* wedge = Bonds(document)[0];
    wedge->SetTypeAndOrder(7, 1);
    document->CommitPendingUndo();
    Menu(kMenuSelectAll);
    const std::vector<DPoint> before = Positions(document);
    const DRect b = Document_Selection(document)->BoundsWithAttached();
    const size_t depth = document->UndoDepth();

    Menu(kCmdFlipHorizontal);
    document->CommitPendingUndo();
    std::vector<DPoint> mirrored = before;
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
        EXPECT_TRUE(IsDark(shot, at.x, at.y, 2)) << "the bond is drawn at its mirrored place";
    }

    Menu(kMenuUndo);
    ExpectPositions(document, before, "Undo puts every atom back");
}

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
        wedge->SetTypeAndOrder(7, 1);
        document->CommitPendingUndo();
        {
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
    const int8_t table[][2] = {{1, 1}, {2, 10}, {3, 6}, {4, 7}, {5, 8}, {6, 3}, {7, 4},
                               {8, 5}, {9, 9}, {10, 2}, {11, 2}, {12, 12}};
    for (const auto& row : table) EXPECT_EQ(Bond_FlipStereoType(row[0]), row[1]) << "type " << int(row[0]);
    Document* document = DrawnChain();
    ASSERT_NE(document, nullptr);
    SVBond* bond = Bonds(document)[1];
    Menu(kMenuSelectAll);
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
    const DPoint hingeAt = hinge->position, rest = bonds[1]->atom1->position;
    // The last bond and its outer atom selected with the marquee, the attachment atom with them.
    Document_SetTool(document, TypeToolLasso, 1);
    const POINT a = Client(document, hinge->position), t = Client(document, tip->position);
    Drag(document->Port()->window, POINT{a.x - 8, t.y - 8}, POINT{t.x + 8, a.y + 8});
    SvSelection* selection = Document_Selection(document);
    ASSERT_EQ(selection->SelectedBonds().count(last), 1u);
    ASSERT_EQ(selection->SelectedBonds().size(), 1u) << "only the last bond is selected";
    const double length = std::hypot(tip->position.x - hingeAt.x, tip->position.y - hingeAt.y);
    const double toRest = std::atan2(rest.y - hingeAt.y, rest.x - hingeAt.x);
    const double before = std::atan2(tip->position.y - hingeAt.y, tip->position.x - hingeAt.x);

    Menu(kCmdFlipHorizontal);
    document->CommitPendingUndo();
    EXPECT_NEAR(hinge->position.x, hingeAt.x, 1e-6) << "the attachment atom stays where it was";
    EXPECT_NEAR(hinge->position.y, hingeAt.y, 1e-6);
    EXPECT_NEAR(std::hypot(tip->position.x - hingeAt.x, tip->position.y - hingeAt.y), length, 1e-6);
    const double after = std::atan2(tip->position.y - hingeAt.y, tip->position.x - hingeAt.x);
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
    const std::vector<double> directions = [&] {
        std::vector<double> d;
        for (SVBond* bond : Bonds(document)) d.push_back(Direction(bond));
        return d;
    }();
    std::string caption, shown;
    bool rotateEnabled = true, clockwise = false, labelsEnabled = true;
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
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(6, BN_CLICKED), 0);
        PostMessageA(dialog, WM_COMMAND, 1, 0);
    });
    RotateDialog_Values() = RotateDialogValues{};
    const size_t depth = document->UndoDepth();
    Menu(kCmdRotate);
    document->CommitPendingUndo();
    EXPECT_EQ(caption, "Rotate Objects");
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
    Menu(kCmdRotate);
    EXPECT_EQ(std::stod(shown.empty() ? "0" : shown), 90.0) << "the next use offers the last angle";
    EXPECT_FALSE(clockwise) << "and the last direction";
    Menu(kMenuUndo);
    for (size_t i = 0; i < bonds.size(); ++i)
        EXPECT_TRUE(SameBondDirection(bonds[i], directions[i], 1e-9)) << "Undo turns bond " << i << " back";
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
    const POINT handle{frame.right - 2 - origin.h, frame.top + 2 - origin.v};
    const int32_t radius = SelectionFrame_HandleSide();
    const POINT arc{frame.right - 1 - origin.h - radius * 7 / 10, frame.top + 1 - origin.v + radius * 7 / 10};
    const POINT centre{(frame.left + frame.right) / 2 - origin.h, (frame.top + frame.bottom) / 2 - origin.v};
    const WindowPixels framed = Window_CapturePixels(document->Port()->window);
    EXPECT_TRUE(IsDark(framed, arc.x, arc.y, 1)) << "the rotate handle shows at the frame's top right";
    // A quarter turn clockwise: the handle's offset from the centre turned by 90 degrees.
    const POINT to{centre.x - (handle.y - centre.y), centre.y + (handle.x - centre.x)};
    const double expected = std::atan2(to.y - centre.y, to.x - centre.x) -
                            std::atan2(handle.y - centre.y, handle.x - centre.x);
    std::vector<double> directions;
    for (SVBond* bond : Bonds(document)) directions.push_back(Direction(bond));
    const SVBond* flat = Bonds(document)[1];
    const POINT middle = Client(document, DPoint{(flat->atom1->position.y + flat->atom2->position.y) / 2,
                                                 (flat->atom1->position.x + flat->atom2->position.x) / 2});
    const std::vector<POINT> path = Path(document->Port()->window, handle, to);
    CapturingSource script(document->Port()->window, static_cast<int32_t>(path.size()));
    Press(document->Port()->window, handle, script, path);
    document->CommitPendingUndo();

    ASSERT_TRUE(Window_SavePng(script.shot, SKELVANE_EDITING_SHOTS, "rotation-drag-feedback"));
    EXPECT_FALSE(IsDark(script.shot, middle.x, middle.y, 1)) << "while dragging the structure is not left behind";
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
    Document_SetTool(document, TypeToolText, -1);
    const POINT at = Client(document, chain.tip->position);
    Drag(document->Port()->window, at, at);
    ASSERT_NE(document->ActiveText(), nullptr);
    for (char c : std::string("OH")) SendMessageA(document->Port()->window, WM_CHAR, c, 1);
    Prefs_App().labelOptionReturn = 1;
    SendMessageA(document->Port()->window, WM_CHAR, 13, 1);
    docwin::Pump();
    chain.label = dynamic_cast<SVText*>(chain.tip->LabelObject());
    ASSERT_NE(chain.label, nullptr) << "the atom has its label";
    chain.label->SetAlignment(7);
    chain.caption = Drawing_CreateText(document->CurrentDrawing(), nullptr, -1);
    ASSERT_NE(chain.caption, nullptr);
    chain.caption->SetText("flipped");
    chain.caption->MoveTo(DPoint{chain.tip->position.y + 900, chain.tip->position.x});
    chain.caption->SetJustificationSetting(0);
    document->CommitPendingUndo();
    Document_SetTool(document, TypeToolLasso, 1);
    Menu(kMenuSelectAll);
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
    SVArrow* arc = Drawing_CreateGraphic(drawing, 35);
    ASSERT_TRUE(arrow && bracket && arc);
    const DPoint base = Bonds(document)[0]->atom1->position;
    arrow->SetPoints(DPoint{base.y + 1500, base.x + 300}, DPoint{base.y + 1500, base.x + 1500});
    bracket->SetPoints(DPoint{base.y + 2000, base.x + 200}, DPoint{base.y + 2600, base.x + 200});
    arc->SetPoints(DPoint{base.y + 2200, base.x + 2600}, DPoint{base.y + 2200, base.x + 2000});
    ASSERT_NE(arc->GetArcSweep(), 0) << "code 35 is a plain arc";
    ASSERT_TRUE((arc->Flags() & GraphicFlag::SweepClass) && !(arc->Flags() & GraphicFlag::HeadClass));
    document->CommitPendingUndo();
    Menu(kMenuSelectAll);
    const DRect b = Document_Selection(document)->BoundsWithAttached();
    const double sum = b.left + b.right;
    const auto mirror = [&](DPoint p) { return DPoint{p.y, sum - p.x}; };
    const DPoint arrowFirst = arrow->first, bracketFirst = bracket->first, bracketSecond = bracket->second;
    const DPoint arcStart = arc->first, arcCentre = arc->second;
    const double r = std::hypot(arcStart.y - arcCentre.y, arcStart.x - arcCentre.x);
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
    EXPECT_NEAR(bracket->first.y, mirror(bracketSecond).y, 1e-6) << "and exchanges its two points";
    EXPECT_NEAR(bracket->second.y, mirror(bracketFirst).y, 1e-6);
    EXPECT_NEAR(bracket->first.x, mirror(bracketSecond).x, 1e-6);
    EXPECT_EQ(arc->code, 35) << "a plain arc keeps its sweep";
    EXPECT_NEAR(arc->second.x, mirror(arcCentre).x, 1e-6) << "its centre is mirrored";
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

// Rotates the selection by the dialog, clockwise by the angle.
void RotateByDialog(UiRecorder& recorder, const char* angle) {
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
    Drag(document->Port()->window, POINT{a.x - 8, a.y - 25}, POINT{t.x + 8, t.y + 20});
    ASSERT_EQ(Document_Selection(document)->SelectedBonds().size(), 1u);
    ASSERT_EQ(Document_Selection(document)->SelectedAtoms().size(), 2u);
    RotateByDialog(recorder, "90");
    document->CommitPendingUndo();
    const double pixel = document->CurrentDrawing()->View()->scale;
    EXPECT_NEAR((middle->atom1->position.x + middle->atom2->position.x) / 2, m.x, pixel);
    EXPECT_NEAR((middle->atom1->position.y + middle->atom2->position.y) / 2, m.y, pixel);
    EXPECT_TRUE(SameBondDirection(middle, kPi / 2, 1e-6)) << "the horizontal bond now points down the screen";
    EXPECT_NEAR(bonds[0]->atom1->position.x, Positions(document)[0].x, 1e-9) << "the rest stays";
}

TEST_F(FlipRotateWindowTest, ADragOfTheRotateHandleBackToItsStartTurnsNothing) {
    Document* document = DrawnChain();
    ASSERT_NE(document, nullptr);
    Menu(kMenuSelectAll);
    Show(document);
    const Rect frame = document->CurrentDrawing()->SelectionFrame();
    const Point origin = Port_GetOrigin(document->Port());
    const POINT handle{frame.right - 2 - origin.h, frame.top + 2 - origin.v};
    const std::vector<DPoint> before = Positions(document);
    const size_t depth = document->UndoDepth();
    std::vector<POINT> path = Path(document->Port()->window, handle, POINT{handle.x - 60, handle.y + 80});
    const std::vector<POINT> back = Path(document->Port()->window, POINT{handle.x - 60, handle.y + 80}, handle);
    path.insert(path.end(), back.begin() + 2, back.end());
    ScriptedEventSource script(5000, 10);
    Press(document->Port()->window, handle, script, path);
    document->CommitPendingUndo();
    ExpectPositions(document, before, "a drag that ends where it began turns nothing");
    EXPECT_EQ(document->UndoDepth(), depth) << "and records nothing";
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
    Tool_SelectionServices().rotateCommand(*document->CurrentDrawing());
    EXPECT_EQ(caption, "Rotate Objects");
    ExpectPositions(document, before, "Cancel turns nothing");
}

// The program's menus for one test.
struct InstalledMenus {
    InstalledMenus() {
        Menu_ResetIdPools();
        installed = Menus_Install();
    }
    ~InstalledMenus() {
        Menus_Uninstall();
        TextStyleMenus_Reset();
    }
    bool installed = false;
};

TEST_F(FlipRotateWindowTest, TheObjectMenuOffersTheCommandsAndShiftCtrlHFlipsAsUndoFlip) {
    InstalledMenus menus;
    ASSERT_TRUE(menus.installed);
    Document* document = DrawnChain();
    ASSERT_NE(document, nullptr);
    const auto enabled = [&](uint16_t id) {
        Menus_Update(document);
        const UINT state = GetMenuState(GetMenu(Frame()), id, MF_BYCOMMAND);
        return state != UINT(-1) && !(state & (MF_GRAYED | MF_DISABLED));
    };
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
    held[VK_CONTROL] = held[VK_SHIFT] = 0x80;
    SetKeyboardState(held);
    HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
    MSG msg{document->Port()->window, WM_KEYDOWN, 'H', 1, 0, {}};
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
    for (int i = 0; i < 6; ++i) drawn.push_back(DPoint{base.y + 1500 + 150 * (i % 3), base.x + 300 * i});
    curve->SetPoints(drawn);
    document->CommitPendingUndo();
    Menu(kMenuSelectAll);
    curve->active = true;
    const std::vector<DPoint> atoms = Positions(document), points = curve->UsedPoints();
    DRect b;
    curve->GetBounds(b);

    Menu(kCmdFlipVertical);
    document->CommitPendingUndo();
    ExpectPositions(document, atoms, "the structure stays while a curve is edited");
    ASSERT_EQ(curve->UsedPoints().size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(curve->controlPoints[i].y, b.top + b.bottom - points[i].y, 1e-6) << "point " << i;
        EXPECT_NEAR(curve->controlPoints[i].x, points[i].x, 1e-9) << "point " << i;
    }
    EXPECT_EQ(document->UndoCode(), UndoCode::Flip);
    Menu(kMenuUndo);
    EXPECT_NEAR(curve->controlPoints[0].y, points[0].y, 1e-9) << "Undo puts the points back";

    curve->GetBounds(b);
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

TEST(RotationAngleTest, AnglesComeIntoTheHalfOpenTurn) {
    struct Case {
        double a0, a, degrees;
    } const cases[] = {{0, kPi, 180.0}, {kPi, 0, 180.0}, {0, -kPi / 2, -90.0}, {3, -3, 360 - 6 * 57.29577951308232},
                       {0, 0, 0.0}};
    for (const Case& c : cases) EXPECT_NEAR(RotationDrag_Angle(c.a0, c.a), c.degrees, 1e-9) << c.a0 << " to " << c.a;
    const int32_t turns[][2] = {{190, -170}, {-190, 170}, {180, 180}, {-180, -180}, {10, 10}, {900, 180}, {-545, 175}};
    for (const auto& t : turns) EXPECT_EQ(Rotation_Normalise(t[0]), t[1]) << t[0];
}

} // namespace fliptest
