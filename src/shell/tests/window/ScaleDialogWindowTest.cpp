// The Scale dialog (Object > Scale..., Ctrl+K) as a user drives it: clicks and typing in its
// fields and Enter for Scale; the test checks what it offers, the scaled drawing, its undo step,
// the alerts of refused factors and of a length that is no length, and Repeat.
#include "shell/tests/window/ContextWindowFixture.h"

#include <cmath>

#include "app/AppPreferences.h"
#include "app/CommandRegistry.h"
#include "editing/commands/ScaleDialog.h"
#include "shell/tests/window/WindowTestSupport.h"

namespace {

using ctxwin::MenusWindowTest;

// The command number that Menu sends to open the dialog.
constexpr WPARAM kMenuScale = 243;

// A click on a dialog item, as the pointer gives it.
void Click(HWND dialog, int item) {
    // Messages go to the control by its item number, so nothing here depends on where the dialog
    // stands on the screen.
    HWND control = GetDlgItem(dialog, item);
    // Posting queues the click and returns at once, so a script can line up a click, some typing
    // and Enter, and the dialog's own message loop then takes them in that order. The point (3, 3)
    // is in the control's client pixels, just inside its corner.
    PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    PostMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
}
// Typing into the item that has the focus: its text is replaced by the characters.
void Type(HWND dialog, int item, const char* text) {
    HWND control = GetDlgItem(dialog, item);
    // Start 0 with end -1 selects the whole text, so the first character typed replaces what the
    // field offered.
    PostMessageA(control, EM_SETSEL, 0, -1);
    for (const char* c = text; *c; ++c) PostMessageA(control, WM_CHAR, static_cast<WPARAM>(*c), 1);
}
// Posts a press and release of a key that has to pass through the dialog's message loop. A sent
// message would go straight to the control's window procedure, and the loop could not turn Enter
// into the default button.
void Key(HWND dialog, int item, WPARAM key) {
    HWND control = GetDlgItem(dialog, item);
    PostMessageA(control, WM_KEYDOWN, key, 1);
    // The low word is a repeat count of 1. The two top bits say that the key was down before and
    // is now going up, as a real WM_KEYUP carries them.
    PostMessageA(control, WM_KEYUP, key, 0xC0000001);
}

// The timer callbacks below are lambdas without captures, as SetTimer needs a plain function
// pointer. They cannot reach the test's locals and leave their findings in statics such as this
// one.
bool& StillOpen() {
    static bool open = false;
    return open;
}
bool& FocusOnLength() {
    static bool focus = false;
    return focus;
}

// The distance between the bond's two atoms in document units, of which 1440 make an inch. The
// tests compare ratios of it, or convert it to centimetres.
double Length(const SVBond* bond) {
    return std::hypot(bond->atom2->position.x - bond->atom1->position.x,
                      bond->atom2->position.y - bond->atom1->position.y);
}

using ScaleDialogWindowTest = MenusWindowTest;

TEST_F(ScaleDialogWindowTest, ASelectionWithoutBondsOffersAPercentageOf100WithTheFocusOnIt) {
    Document* document = NewWindow();
    ASSERT_NE(document, nullptr);
    SVDrawing* drawing = document->CurrentDrawing();
    // A DPoint takes y before x, so the two atoms lie side by side, 1500 units apart, with no bond
    // between them.
    drawing->CreateAtom(DPoint{3000, 3000}, nullptr, -1);
    drawing->CreateAtom(DPoint{3000, 4500}, nullptr, -1);
    Menu(kMenuSelectAll);
    // Each starts at the value that fails its check below, so a script that did not run cannot
    // pass for a correct dialog.
    bool by = false, focused = false, anyBondItem = true;
    std::string percent, caption;
    // The script has to be queued before the menu command, because the dialog is modal and Menu
    // does not return until it has closed. The locals captured by reference are still alive then.
    recorder.modalScripts.push_back([&](HWND dialog) {
        char text[64] = {};
        GetWindowTextA(dialog, text, sizeof text);
        caption = text;
        by = IsDlgButtonChecked(dialog, 7) == BST_CHECKED;
        GetDlgItemTextA(dialog, 4, text, sizeof text);
        percent = text;
        focused = GetFocus() == GetDlgItem(dialog, 4);
        anyBondItem = false;
        // One enabled item among the four is enough to make this true.
        for (int item : {5, 10, 6, 3}) anyBondItem = anyBondItem || IsWindowEnabled(GetDlgItem(dialog, item));
        const WindowPixels shot = Window_CapturePixels(dialog);
        Window_SavePng(shot, SKELVANE_SHELL_SHOTS, "scale-dialog-no-bonds");
        // Cancel is posted, so the dialog closes after the script has finished reading it. Without
        // it the dialog would stay open and Menu would not return.
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    Menu(kMenuScale);
    EXPECT_EQ(caption, "Scale Objects");
    EXPECT_TRUE(by) << "Scale by is chosen";
    // Compared as a number, so the way the field writes its decimals does not matter.
    EXPECT_EQ(std::atof(percent.c_str()), 100.0) << percent;
    EXPECT_TRUE(focused) << "the focus is in the percentage";
    EXPECT_FALSE(anyBondItem) << "the two bond choices and the length field are disabled";
}

// The lengths are those of the Units preference: centimetres show and read as centimetres, and a
// typed length without a unit is taken in them.
TEST_F(ScaleDialogWindowTest, LengthsAreShownAndReadInTheUnitsPreference) {
    const int8_t savedUnits = Prefs_App().units;
    Prefs_App().units = 2; // centimetres
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    // Gives the fixed length a known value, from which the text expected below is worked out.
    document->SetSetting(SVSettingId::BondLength, SVSettingValue::FromDouble(450));
    Menu(kMenuSelectAll);
    SVBond* bond = FirstBond(document);
    std::string fixed, median;
    recorder.modalScripts.push_back([&](HWND dialog) {
        char text[128] = {};
        GetDlgItemTextA(dialog, 10, text, sizeof text);
        fixed = text;
        GetDlgItemTextA(dialog, 3, text, sizeof text);
        median = text;
        Click(dialog, 3);
        Type(dialog, 3, "1");
        Key(dialog, 3, VK_RETURN);
    });
    Menu(kMenuScale);
    document->CommitPendingUndo();
    // Both texts are captured and the scaling is committed by now, so the checks below no longer
    // depend on the preference.
    Prefs_App().units = savedUnits;
    // 450 units / 1440 = 0.3125 inch, and 0.3125 * 2.54 = 0.79375, shown as 0.794 cm.
    EXPECT_NE(fixed.find("(0.794 cm)"), std::string::npos) << fixed;
    // Just the unit is checked here, since the median length comes from the bond as it was drawn.
    EXPECT_NE(median.find(" cm"), std::string::npos) << median;
    // One centimetre is 1440 / 2.54 = 566.93 units. Read as an inch, the same "1" would give 1440.
    EXPECT_NEAR(Length(bond), 1440 / 2.54, 0.01) << "1 is read as 1 cm";
}

TEST_F(ScaleDialogWindowTest, PercentagesScaleTheSelectionOrAreRefusedWithTheWindowAlert) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    struct Case {
        const char* percent;
        bool accepted;
    };
    // 5000 % would be within the factor's bounds but carries the bond beyond the page.
    const Case cases[] = {{"100", true}, {"1", false}, {"10001", false}, {"2", true}, {"300", true}, {"5000", false}};
    for (const Case& c : cases) {
        // Each pass selects everything anew instead of relying on what the dialog or the Undo
        // before it left selected.
        Menu(kMenuSelectAll);
        const double before = Length(bond);
        const size_t depth = document->UndoDepth();
        const size_t alerts = recorder.Count(UiEvent::kAlert);
        bool median = false;
        recorder.modalScripts.push_back([&](HWND dialog) {
            // Read before the click below is handled, because typing a percentage moves the choice
            // away from the median length.
            median = IsDlgButtonChecked(dialog, 6) == BST_CHECKED;
            Click(dialog, 4); // the percentage field: typing there chooses Scale by
            Type(dialog, 4, c.percent);
            Key(dialog, 4, VK_RETURN);
        });
        Menu(kMenuScale);
        document->CommitPendingUndo();
        EXPECT_TRUE(median) << "a selection with bonds starts on the median bond's length";
        // The expected ratio of new to old length: "300" gives 3.0, "2" gives 0.02, and a refused
        // factor gives 1.0 because the bond must stay as it was.
        const double expected = c.accepted ? std::atof(c.percent) * 0.01 : 1.0;
        EXPECT_NEAR(Length(bond) / before, expected, 1e-9) << c.percent;
        std::string alert;
        for (size_t i = alerts; i < recorder.events.size(); ++i)
            if (recorder.events[i].kind == UiEvent::kAlert) alert = recorder.events[i].text;
        const std::string refusal = "Sorry, scaled objects must stay within the bounds of the window.";
        if (c.accepted) {
            EXPECT_NE(alert, refusal) << c.percent;
        } else {
            EXPECT_EQ(alert, refusal) << c.percent;
            EXPECT_EQ(document->UndoDepth(), depth) << "nothing scaled: " << c.percent;
        }
        // Without a new step there is nothing to take back, as after a refusal. An Undo here would
        // reach back to an earlier step, such as the drawing of the bond.
        if (document->UndoDepth() == depth) continue;
        EXPECT_EQ(document->UndoDepth(), depth + 1) << "one undo step: " << c.percent;
        // Returns the bond to its first length, so the next percentage is applied to the same
        // drawing.
        Menu(kMenuUndo);
        document->CommitPendingUndo();
        EXPECT_NEAR(Length(bond), before, 1e-6) << "Undo takes the scaling back: " << c.percent;
    }
}

TEST_F(ScaleDialogWindowTest, ALengthThatIsNoLengthBeepsAndAlertsAndKeepsTheDialogOpen) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    Menu(kMenuSelectAll);
    SVBond* bond = FirstBond(document);
    const double before = Length(bond);
    const size_t beeps = recorder.Count(UiEvent::kBeep), alerts = recorder.Count(UiEvent::kAlert);
    // The statics outlive a test, so they are cleared first. A timer that did not fire then leaves
    // them false and the checks fail.
    StillOpen() = FocusOnLength() = false;
    recorder.modalScripts.push_back([&](HWND dialog) {
        Click(dialog, 3);
        Type(dialog, 3, "abc");
        Key(dialog, 3, VK_RETURN);
        // Once the refusal has been shown the dialog is still there, with the focus on the
        // length; the user cancels.
        SetTimer(dialog, 77, 300, [](HWND window, UINT, UINT_PTR id, DWORD) {
            // A timer repeats until it is killed, and one look is enough.
            KillTimer(window, id);
            StillOpen() = IsWindowVisible(window) != FALSE;
            FocusOnLength() = GetFocus() == GetDlgItem(window, 3);
            PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
        });
    });
    Menu(kMenuScale);
    EXPECT_EQ(recorder.Count(UiEvent::kBeep), beeps + 1);
    // The text compared below means something only if an alert was raised, so the test stops here
    // otherwise.
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), alerts + 1);
    std::string alert;
    for (const UiEvent& e : recorder.events)
        if (e.kind == UiEvent::kAlert) alert = e.text;
    // Compares the first line of the alert. Without a carriage return, find gives npos and substr
    // keeps the whole text.
    EXPECT_EQ(alert.substr(0, alert.find('\r')), "\"abc\" is an invalid units designation.");
    EXPECT_TRUE(StillOpen()) << "the refusal keeps the dialog open";
    EXPECT_TRUE(FocusOnLength()) << "with the focus on the length";
    EXPECT_NEAR(Length(bond), before, 1e-9) << "nothing was scaled";
}

TEST_F(ScaleDialogWindowTest, RepeatAppliesTheSameFactorToTheNewSelection) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    Menu(kMenuSelectAll);
    SVBond* bond = FirstBond(document);
    const double before = Length(bond);
    recorder.modalScripts.push_back([&](HWND dialog) {
        Click(dialog, 4);
        Type(dialog, 4, "150");
        // The dialog as the user sees it after typing, then Enter.
        SetTimer(dialog, 78, 300, [](HWND window, UINT, UINT_PTR id, DWORD) {
            KillTimer(window, id);
            // Paints the dialog and its controls now, so the picture includes the typed text
            // without waiting for a paint message.
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            Window_SavePng(Window_CapturePixels(window), SKELVANE_SHELL_SHOTS, "scale-dialog");
            // Enter comes from the timer rather than the script, so the picture is taken while the
            // dialog is still open.
            Key(window, 4, VK_RETURN);
        });
    });
    Menu(kMenuScale);
    document->CommitPendingUndo();
    ASSERT_NEAR(Length(bond) / before, 1.5, 1e-9);
    EXPECT_EQ(CommandHandler_LastCommandId(), kCmdRepeatResize);

    // A second bond, drawn and selected alone, gets the same factor from Repeat.
    const Rect page = Document_DrawingAreaRect(*document);
    // The page rectangle less the port's origin gives client pixels, which is what Drag takes.
    const Point origin = Port_GetOrigin(document->Port());
    const POINT from{page.left - origin.h + 60, page.top - origin.v + 300};
    Document_SetTool(document, TypeToolBond, 1);
    Drag(document->Port()->window, from, POINT{from.x + 100, from.y});
    document->CommitPendingUndo();
    const auto& bonds = document->CurrentDrawing()->KindList(SVObjectKind::Bond);
    ASSERT_EQ(bonds.size(), 2u);
    // The order of the list is not assumed: the second bond is whichever one is not the first.
    SVBond* second = static_cast<SVBond*>(bonds[1] == bond ? bonds[0] : bonds[1]);
    document->UnselectAllQuietly();
    // The bond and both its atoms are marked, and the drawing is told once after the last of them,
    // so it sees the finished selection.
    second->SetSelected(true);
    second->atom1->SetSelected(true);
    second->atom2->SetSelected(true);
    document->CurrentDrawing()->NoteSelectionChanged();
    // Measured after the first scaling, so the first bond is already 1.5 times its drawn length
    // here and must stay at that.
    const double first = Length(bond), other = Length(second);
    const size_t depth = document->UndoDepth();
    Menu(kMenuRepeat);
    document->CommitPendingUndo();
    EXPECT_NEAR(Length(second) / other, 1.5, 1e-9) << "Repeat scales the new selection by 150 %";
    EXPECT_NEAR(Length(bond), first, 1e-9) << "the first bond is not in the selection";
    EXPECT_EQ(document->UndoDepth(), depth + 1);
    ExpectShowsTheDocument(document, "scale-repeat");
}

} // namespace
