// The indicator tags' commands as a user reaches them: a right click on an atom's number tag
// opens the caption popup with Position... and Hide Indicator; Hide Indicator takes the number
// away in one undo step; the Position Indicators dialog places the tag at an angle or refuses an
// offset that is not a length.
#include "shell/tests/window/ContextWindowFixture.h"

#include <cmath>
#include <functional>

#include "document/SVSettings.h"
#include "editing/commands/FlipCommands.h"
#include "editing/commands/IndicatorDisplay.h"
#include "graphics/AtomNumbers.h"
#include "graphics/SVObjectTag.h"
#include "graphics/TagCommands.h"
#include "shell/ContextMenus.h"
#include "shell/MenuSet.h"
#include "shell/Menus.h"
#include "shell/tests/window/WindowTestSupport.h"

namespace {

using ctxwin::ContextWindowTest;

// Pick returns these two ids from the popup, while the WPARAM constants below are passed to
// Menu(), which runs a command without a popup.
constexpr uint16_t kCmdPosition = 484, kCmdHide = 485;
constexpr WPARAM kMenuClear = 53, kMenuFlipHorizontal = 238, kMenuRotate = 242;
constexpr double kPi = 3.14159265358979323846;

// Stands in for the user at a popup menu: pick decides which command is chosen, and shown keeps
// the menu id of the last popup tracked, 0 if there was none.
struct Popup {
    std::function<uint16_t(::Menu*)> pick;
    int16_t shown = 0;
};
Popup& Shown() {
    static Popup popup;
    return popup;
}
// Installed as the context menu tracker, so a right click gets its answer at once and no real menu
// waits for input. Returning 0 means nothing was chosen, which is also the result when no pick is
// set.
uint16_t Track(::Menu* popup, Point) {
    Shown().shown = popup ? popup->menuId : 0;
    return Shown().pick ? Shown().pick(popup) : 0;
}

// Each test starts with one bond whose atom2 carries the number tag "1", already committed to the
// undo history. The raw pointers are lookups into that document and are not freed here.
class IndicatorTagWindowTest : public ContextWindowTest {
protected:
    void SetUp() override {
        ContextWindowTest::SetUp();
        Menu_ResetIdPools();
        ASSERT_TRUE(Menus_Install());
        ContextMenus_Install();
        IndicatorDisplay_Install();
        TagCommands_Register();
        FlipCommands_Install();
        // The popup record is static and outlives a test, so the pick and id left by the previous
        // one are dropped here.
        Shown() = Popup{};
        ContextMenu_Tracker() = Track;
        document = OneBond();
        ASSERT_NE(document, nullptr);
        atom = FirstBond(document)->atom2;
        SVObjectSet atoms{atom};
        ObjectTag_ShowAtomNumbers(atoms);
        // Closes the numbering as its own undo step, so the depths read later count only what the
        // test itself does.
        document->CommitPendingUndo();
        Show(document);
        tag = SVObjectTag::Of(atom->FindTag("number"));
        ASSERT_NE(tag, nullptr);
        ASSERT_TRUE(tag->IsVisible());
    }
    void TearDown() override {
        ContextMenu_Tracker() = nullptr;
        ContextWindowTest::TearDown();
        Menus_Uninstall();
    }
    // The tag's middle in client pixels.
    POINT TagPoint() const {
        // DPoint takes the vertical coordinate first, so the top and bottom average comes before
        // the left and right one. Swapping them would still compile but would click somewhere
        // else.
        DRect box;
        tag->GetBounds(box);
        return Client(document, DPoint{(box.top + box.bottom) / 2, (box.left + box.right) / 2});
    }
    // The point is passed in instead of being asked of the tag, because callers also check the
    // place where a hidden or cleared tag used to be.
    bool InkAtTag(const POINT& at) {
        Show(document);
        return docwin::IsDark(Window_CapturePixels(document->Port()->window), at.x, at.y, 4);
    }
    // A right click on the tag, choosing the Position... item; the script plays the user's part
    // in the dialog.
    void Position(std::function<void(HWND)> script) {
        // The script must be queued before the click: the dialog is modal, so RightClick does not
        // return until the script has closed it. A script that posts neither 1 (OK) nor 2 (Cancel)
        // would leave the test waiting.
        recorder.modalScripts.push_back(std::move(script));
        Shown().pick = [](::Menu*) -> uint16_t { return kCmdPosition; };
        // The point is worked out again on each call, since an earlier placement may have moved
        // the tag.
        RightClick(document, TagPoint());
        document->CommitPendingUndo();
    }
    static std::string Text(HWND dialog, int item) {
        // The zeroed buffer gives an empty string if the item can't be read; text longer than 63
        // characters is cut.
        char text[64] = {};
        GetDlgItemTextA(dialog, item, text, sizeof text);
        return text;
    }

    Document* document = nullptr;
    SVAtom* atom = nullptr;
    SVObjectTag* tag = nullptr;
};

TEST_F(IndicatorTagWindowTest, HideIndicatorFromTheTagsPopupTakesTheNumberAwayInOneUndoStep) {
    const POINT at = TagPoint();
    ASSERT_TRUE(InkAtTag(at)) << "the number is drawn beside its atom";
    std::string position, hide;
    Shown().pick = [&](::Menu* popup) -> uint16_t {
        position = Menu_GetItemText(popup, kCmdPosition);
        hide = Menu_GetItemText(popup, kCmdHide);
        // A disabled item is not chosen, so the checks on the setting and the undo depth below
        // would fail.
        return Menu_IsItemEnabled(popup, kCmdHide) ? kCmdHide : 0;
    };
    const size_t depth = document->UndoDepth();
    RightClick(document, at);
    document->CommitPendingUndo();
    EXPECT_EQ(Shown().shown, 73) << "the caption popup";
    EXPECT_EQ(position, "&Position...");
    EXPECT_EQ(hide, "&Hide Indicator");
    // Hiding only switches the display setting off; the number text stays on the atom, unlike
    // clearing the tag, which empties it.
    EXPECT_EQ(atom->GetSetting(SVSettingId::ShowAtomNumber).intValue, 0);
    EXPECT_EQ(atom->numberText, "1") << "the atom keeps its number";
    EXPECT_FALSE(InkAtTag(at)) << "the tag is gone from the window";
    EXPECT_EQ(document->UndoDepth(), depth + 1);

    Menu(kMenuUndo);
    EXPECT_NE(atom->GetSetting(SVSettingId::ShowAtomNumber).intValue, 0);
    EXPECT_TRUE(InkAtTag(at)) << "Undo shows the number again";

    // Over the bond the popup is the bond's; over the tag again the items are offered once.
    Shown().pick = [&](::Menu* popup) -> uint16_t {
        EXPECT_EQ(Menu_FindItemByCommand(popup, kCmdHide), Menu_FindItemByCommand(popup, kCmdPosition) + 1);
        int count = 0;
        // Menu items are numbered from 1, so the loop includes the count itself. It would catch
        // items added a second time when the popup is opened again.
        for (int32_t i = 1; i <= Menu_CountItems(popup); ++i) count += Menu_GetItemCommand(popup, i) == kCmdHide;
        EXPECT_EQ(count, 1);
        return 0;
    };
    RightClick(document, at);
    EXPECT_EQ(Shown().shown, 73);
}

TEST_F(IndicatorTagWindowTest, TheDialogPlacesTheTagAtAClockAngleAndUndoPlacesItAutomaticallyAgain) {
    bool automatic = false;
    std::string clock;
    Position([&](HWND dialog) {
        // Read before any typing, because filling in the clock field changes the choice of
        // placement.
        automatic = IsDlgButtonChecked(dialog, 4) == BST_CHECKED;
        SetDlgItemTextA(dialog, 9, "3:00"); // the user types a clock time: the angle follows
        clock = Text(dialog, 8);
        // Posted, not sent, so the script finishes before the dialog handles OK and closes.
        PostMessageA(dialog, WM_COMMAND, 1, 0);
    });
    EXPECT_TRUE(automatic) << "a new tag is placed automatically";
    EXPECT_EQ(clock, "90.00");
    EXPECT_EQ(tag->PositioningType(), SVObjectTag::kPlaceAngle);
    // The dialog counts degrees clockwise from 12 o'clock, while the tag stores radians from 3
    // o'clock. So 3:00 is 3/12 of 360, shown as 90.00, and is stored as 0.
    EXPECT_NEAR(tag->PositioningAngle(), 0.0, 1e-12) << "3 o'clock";
    Show(document);
    DRect box;
    tag->GetBounds(box);
    EXPECT_GT(box.left, atom->position.x) << "right of its atom";
    EXPECT_NEAR((box.top + box.bottom) / 2, atom->position.y, 60.0) << "level with it";
    Window_SavePng(Window_CapturePixels(document->Port()->window), SKELVANE_SHELL_SHOTS, "indicator-at-3-oclock");

    // Opened again, the dialog shows the angle as degrees and as a clock time.
    std::string degrees;
    Position([&](HWND dialog) {
        // The variable is reused: here it holds the state of button 5, the angle choice, not the
        // automatic one.
        automatic = IsDlgButtonChecked(dialog, 5) == BST_CHECKED;
        degrees = Text(dialog, 8);
        clock = Text(dialog, 9);
        // Paints the dialog and its controls at once, since the script runs before the normal
        // paint messages are sure to have been handled.
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Window_SavePng(Window_CapturePixels(dialog), SKELVANE_SHELL_SHOTS, "position-indicators-dialog");
        // Cancel leaves no undo step, so the Undo below takes back the placement made in the first
        // dialog.
        PostMessageA(dialog, WM_COMMAND, 2, 0);
    });
    EXPECT_TRUE(automatic) << "the angle button is on";
    EXPECT_EQ(std::stod(degrees), 90.0);
    EXPECT_EQ(clock, "3:00");

    Menu(kMenuUndo);
    EXPECT_EQ(tag->PositioningType(), SVObjectTag::kPlaceAutomatic);
}

TEST_F(IndicatorTagWindowTest, AnOffsetThatIsNotALengthIsRefusedAndTheDialogStaysOpen) {
    const size_t depth = document->UndoDepth();
    bool offset = false;
    Position([&](HWND dialog) {
        SetDlgItemTextA(dialog, 10, "abc");
        offset = IsDlgButtonChecked(dialog, 6) == BST_CHECKED;
        PostMessageA(dialog, WM_COMMAND, 1, 0); // refused: the dialog stays
        // This Cancel reaches the dialog only because the refused OK left it open; without it the
        // modal loop would not end.
        PostMessageA(dialog, WM_COMMAND, 2, 0);
    });
    EXPECT_TRUE(offset) << "typing an offset chooses the offset button";
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    for (const UiEvent& event : recorder.events) {
        if (event.kind != UiEvent::kAlert) continue;
        EXPECT_NE(event.text.find("\"abc\" is an invalid units designation"), std::string::npos) << event.text;
    }
    EXPECT_EQ(tag->PositioningType(), SVObjectTag::kPlaceAutomatic);
    // The refused entry must leave neither a changed placement nor an empty undo step.
    EXPECT_EQ(document->UndoDepth(), depth);

    // An offset in points moves the tag to that place beside its atom.
    Position([&](HWND dialog) {
        SetDlgItemTextA(dialog, 10, "12 pt");
        SetDlgItemTextA(dialog, 11, "-6 pt");
        PostMessageA(dialog, WM_COMMAND, 1, 0);
    });
    EXPECT_EQ(tag->PositioningType(), SVObjectTag::kPlaceOffset);
    // Document units are 20 to the point, so 12 pt becomes 240 and -6 pt becomes -120. Vertical
    // values grow downwards, which puts this tag above and to the right of the atom.
    EXPECT_NEAR(tag->PositioningOffset().x, 240.0, 1e-6);
    EXPECT_NEAR(tag->PositioningOffset().y, -120.0, 1e-6);
    DPoint at;
    tag->GetPosition(at);
    EXPECT_NEAR(at.x - atom->position.x, 240.0, 0.5);
    EXPECT_NEAR(at.y - atom->position.y, -120.0, 0.5);
    EXPECT_EQ(document->UndoDepth(), depth + 1);
}

// A tag placed at an angle keeps its direction from its atom as the structure turns or mirrors.
TEST_F(IndicatorTagWindowTest, AnAngleTagTurnsWithItsAtomAndMirrorsWithAFlip) {
    Position([](HWND dialog) {
        SetDlgItemTextA(dialog, 9, "3:00");
        PostMessageA(dialog, WM_COMMAND, 1, 0);
    });
    ASSERT_EQ(tag->PositioningType(), SVObjectTag::kPlaceAngle);
    // Gives the tag's middle relative to its atom, vertical part first. The atom's position is
    // read on each call because a flip or turn can move the atom too.
    const auto middle = [&] {
        Show(document);
        DRect box;
        tag->GetBounds(box);
        return DPoint{(box.top + box.bottom) / 2 - atom->position.y, (box.left + box.right) / 2 - atom->position.x};
    };
    Menu(kMenuSelectAll);
    Menu(kMenuFlipHorizontal);
    document->CommitPendingUndo();
    // Mirroring about a vertical line turns an angle a into pi - a, so the stored 0 becomes pi.
    EXPECT_NEAR(tag->PositioningAngle(), kPi, 1e-9) << "9 o'clock after a flip about a vertical line";
    DPoint d = middle();
    EXPECT_LT(d.x, 0) << "left of its atom";
    EXPECT_NEAR(d.y, 0, 60.0);
    Menu(kMenuUndo);
    EXPECT_NEAR(tag->PositioningAngle(), 0.0, 1e-9);

    // Queued for the Rotate dialog, which opens only when the menu command below runs.
    recorder.modalScripts.push_back([](HWND dialog) {
        SetDlgItemTextA(dialog, 3, "90");
        CheckRadioButton(dialog, 5, 6, 5);
        // CheckRadioButton sets the buttons without telling the dialog, so the click notice is
        // posted as well, ahead of OK.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(5, BN_CLICKED), 0);
        PostMessageA(dialog, WM_COMMAND, 1, 0);
    });
    Menu(kMenuSelectAll);
    Menu(kMenuRotate);
    document->CommitPendingUndo();
    d = middle();
    EXPECT_GT(d.y, 0) << "a quarter turn clockwise takes 3 o'clock to 6 o'clock: below its atom";
    EXPECT_NEAR(d.x, 0, 60.0);
    // Either sign is accepted for the quarter turn; the check on d.y above settles that the tag
    // ended up below the atom.
    EXPECT_NEAR(std::fabs(tag->PositioningAngle()), kPi / 2, 1e-9);
}

// A number tag clicked with the selection tool and cleared takes the atom's number with it; Undo
// brings both back.
TEST_F(IndicatorTagWindowTest, ClearingASelectedNumberTagTakesTheAtomsNumberAway) {
    // Taken while the tag still exists, as the same spot is looked at again after the clear and
    // after Undo.
    const POINT at = TagPoint();
    Document_SetTool(document, TypeToolLasso, 1);
    // A drag that starts and ends at the same point is a plain click.
    docwin::Drag(document->Port()->window, at, at);
    docwin::Pump();
    ASSERT_FALSE(tag->SelectedParts().IsEmpty()) << "the click picked the tag";
    // Only the tag may be selected; if the atom were too, Clear could remove it and the atom count
    // below would fail.
    ASSERT_TRUE(atom->SelectedParts().IsEmpty());
    const size_t depth = document->UndoDepth();
    Menu(kMenuClear);
    document->CommitPendingUndo();
    EXPECT_EQ(atom->FindTag("number"), nullptr);
    EXPECT_EQ(atom->numberText, "");
    EXPECT_EQ(Count(document, SVObjectKind::Atom), 2u) << "the atom stays";
    EXPECT_FALSE(InkAtTag(at));
    EXPECT_EQ(document->UndoDepth(), depth + 1);

    Menu(kMenuUndo);
    // Compares pointers: Undo has to bring back the same tag object, not a new one with equal
    // text.
    EXPECT_EQ(atom->FindTag("number"), tag);
    EXPECT_EQ(atom->numberText, "1");
    EXPECT_TRUE(InkAtTag(at)) << "Undo brings the number back";
}

// With the text tool, clicking number tags one after another numbers their atoms on from the
// number given last.
TEST_F(IndicatorTagWindowTest, TheTextToolNumbersTagAfterTagOnFromTheLastNumber) {
    SVAtom* other = FirstBond(document)->atom1;
    SVObjectSet second{other};
    ObjectTag_ShowAtomNumbers(second);
    document->CommitPendingUndo();
    Show(document);
    ASSERT_EQ(atom->numberText, "1");
    ASSERT_EQ(other->numberText, "2") << "numbering goes on from the last number";
    SVObjectTag* otherTag = SVObjectTag::Of(other->FindTag("number"));
    ASSERT_NE(otherTag, nullptr);
    const POINT first = TagPoint();
    DRect box;
    otherTag->GetBounds(box);
    // Both click points are fixed before the first click, while the tags still read 1 and 2.
    const POINT then = Client(document, DPoint{(box.top + box.bottom) / 2, (box.left + box.right) / 2});

    Document_SetTool(document, TypeToolText, 0);
    const size_t captions = Count(document, SVObjectKind::Text);
    docwin::Drag(document->Port()->window, first, first);
    document->CommitPendingUndo();
    Show(document);
    // The last number given was 2, so the first click makes this atom 3 and the next click makes
    // the other atom 4.
    EXPECT_EQ(atom->numberText, "3");
    EXPECT_EQ(tag->Characters(), "3");
    docwin::Drag(document->Port()->window, then, then);
    document->CommitPendingUndo();
    EXPECT_EQ(other->numberText, "4");
    EXPECT_EQ(Count(document, SVObjectKind::Text), captions) << "no caption was made";
    // Each click was committed separately, so one Undo takes the second click back, from 4 to 2.
    Menu(kMenuUndo);
    EXPECT_EQ(other->numberText, "2") << "Undo gives the earlier number back";
}

} // namespace
