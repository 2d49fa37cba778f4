// The Object and General palettes as a user meets them: Show Object ToolBar (86) and Show
// General ToolBar (84) show them; their buttons are enabled as the menus would be and a click
// runs the button's command for the front document (Group, Undo, Magnify); the magnification
// box sets a typed percentage, refuses one out of range with the alert and asks for a free one
// with the Other Magnification dialog.
#include "palettes/tests/PaletteWindowSupport.h"

#include <cmath>

#include "palettes/toolbars/GeneralCommandsToolBar.h"
#include "palettes/toolbars/ObjectCommandsToolBar.h"

namespace {

class CommandPalettesWindowTest : public palwin::PaletteWindowTest {
protected:
    void SetUp() override {
        PaletteWindowTest::SetUp();
        object = palwin::PaletteOf<ObjectCommandsToolBar>(kObjectToolBarCommand);
        general = palwin::PaletteOf<GeneralCommandsToolBar>(kGeneralToolBarCommand);
        ASSERT_NE(object, nullptr);
        ASSERT_NE(general, nullptr);
    }
    size_t Groups() const {
        size_t n = 0;
        for (SVObject* o : document->CurrentDrawing()->KindList(SVObjectKind::Group)) n += o->IsGroup() ? 1 : 0;
        return n;
    }
    std::string LastAlert() const {
        for (auto e = recorder.events.rbegin(); e != recorder.events.rend(); ++e)
            if (e->kind == UiEvent::kAlert) return e->text;
        return {};
    }
    int32_t Percent() const { return Magnification_PercentOf(document, true); }
    ObjectCommandsToolBar* object = nullptr;
    GeneralCommandsToolBar* general = nullptr;
};

TEST_F(CommandPalettesWindowTest, ObjectButtonsFollowTheSelectionAndGroupIt) {
    EXPECT_FALSE(object->IsActive());
    palwin::Command(kObjectToolBarCommand);
    ASSERT_TRUE(object->IsActive());
    EXPECT_EQ(object->Title(), "Object");
    object->OnIdle();
    for (int32_t item = 5100; item <= 5109; ++item) EXPECT_FALSE(object->ItemEnabled(item)) << item;

    SVBond* first = palwin::DrawBond(document, 150, 150, 100, 0);
    SVBond* second = palwin::DrawBond(document, 150, 300, 100, 40);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, first);
    palwin::SelectOnly(document, {first});
    object->OnIdle();
    EXPECT_FALSE(object->ItemEnabled(5100)) << "one object: nothing to align";
    EXPECT_FALSE(object->ItemEnabled(5108));
    EXPECT_TRUE(object->ItemEnabled(5106));
    EXPECT_FALSE(object->ItemEnabled(5109)) << "not in a group";

    palwin::SelectOnly(document, {first, second});
    object->OnIdle();
    for (int32_t item : {5100, 5105, 5108, 5106}) EXPECT_TRUE(object->ItemEnabled(item)) << item;

    palwin::Click(*object, 5108);
    EXPECT_EQ(Groups(), 1u);
    document->CommitPendingUndo();
    ASSERT_NE(first->Parent(), nullptr);
    palwin::SelectOnly(document, {first->Parent()});
    object->OnIdle();
    EXPECT_TRUE(object->ItemEnabled(5109)) << "the selected structure is in a group now";

    // Undo from the General palette takes the group away.
    palwin::Command(kGeneralToolBarCommand);
    ASSERT_TRUE(general->IsActive());
    general->OnIdle();
    ASSERT_TRUE(general->ItemEnabled(5205));
    EXPECT_FALSE(general->ItemEnabled(5206));
    EXPECT_TRUE(general->ItemEnabled(5207)) << "Cut with a selection";
    palwin::Click(*general, 5205);
    EXPECT_EQ(Groups(), 0u);
    general->OnIdle();
    EXPECT_TRUE(general->ItemEnabled(5206)) << "Redo after Undo";

    object->Float(true);
    object->MoveTo(40, 560);
    object->OnIdle();
    palwin::Shot(*object, "object-palette");
}

TEST_F(CommandPalettesWindowTest, TheMagnificationBoxShowsAndSetsTheMagnification) {
    palwin::Command(kGeneralToolBarCommand);
    ASSERT_TRUE(general->IsActive());
    EXPECT_EQ(general->Title(), "General");
    general->OnIdle();
    const int32_t start = Percent();
    EXPECT_EQ(general->GetItemText(kGeneralMagnification), std::to_string(start) + "%");

    palwin::TypeIntoCombo(*general, kGeneralMagnification, "200");
    EXPECT_EQ(Percent(), 200);
    document->CommitPendingUndo();
    SetFocus(document->Port()->window);
    general->OnIdle();
    EXPECT_EQ(general->GetItemText(kGeneralMagnification), "200%");

    // Out of range: the alert, and the magnification stays.
    for (const char* text : {"0%", "1200"}) {
        const size_t alerts = recorder.Count(UiEvent::kAlert);
        palwin::TypeIntoCombo(*general, kGeneralMagnification, text);
        ASSERT_EQ(recorder.Count(UiEvent::kAlert), alerts + 1) << text;
        EXPECT_EQ(LastAlert(), "The magnification level must be between 1 and 999, inclusive.");
        EXPECT_EQ(Percent(), 200) << text;
    }

    // "Other...": the dialog shows the current percentage; Cancel changes nothing, a value out of
    // range keeps the dialog open with the alert, 150 and OK set it.
    std::string shown;
    recorder.modalScripts.push_back([&](HWND dialog) {
        char text[32] = {};
        GetDlgItemTextA(dialog, 3, text, sizeof text);
        shown = text;
        PostMessageA(dialog, WM_COMMAND, 2, 0);
    });
    palwin::TypeIntoCombo(*general, kGeneralMagnification, "Other...");
    EXPECT_EQ(shown, "200");
    EXPECT_EQ(Percent(), 200);
    const size_t alerts = recorder.Count(UiEvent::kAlert);
    recorder.modalScripts.push_back([](HWND dialog) {
        SetDlgItemTextA(dialog, 3, "1000");
        PostMessageA(dialog, WM_COMMAND, 1, 0); // refused: the alert, the dialog stays
        PostMessageA(dialog, WM_COMMAND, 2, 0);
    });
    palwin::TypeIntoCombo(*general, kGeneralMagnification, "Other...");
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), alerts + 1);
    EXPECT_EQ(Percent(), 200);
    recorder.modalScripts.push_back([](HWND dialog) {
        SetDlgItemTextA(dialog, 3, "150");
        PostMessageA(dialog, WM_COMMAND, 1, 0);
    });
    palwin::TypeIntoCombo(*general, kGeneralMagnification, "Other...");
    EXPECT_EQ(Percent(), 150);
    document->CommitPendingUndo();

    // Magnify by its button: the next step above.
    SetFocus(document->Port()->window);
    palwin::Click(*general, 5210);
    EXPECT_EQ(Percent(), 200) << "the step above 150";
    general->OnIdle();
    EXPECT_EQ(general->GetItemText(kGeneralMagnification), std::to_string(Percent()) + "%");

    general->Float(true);
    general->MoveTo(40, 300);
    general->OnIdle();
    palwin::Shot(*general, "general-palette");
}


// An out-of-range magnification is refused by a real message box. While it waits for its answer
// the floating palettes are disabled with the frame, so the box cannot be typed into again and
// the refusals cannot pile up; the palettes come back when it is answered.
struct MessageBoxProbe {
    HWND frame = nullptr;
    int boxes = 0;
    bool frameEnabledDuringBox = true;
};
MessageBoxProbe& Probe() {
    static MessageBoxProbe probe;
    return probe;
}
BOOL CALLBACK CloseMessageBox(HWND window, LPARAM) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::string(name) != "#32770" || !IsWindowVisible(window)) return TRUE;
    ++Probe().boxes;
    Probe().frameEnabledDuringBox = IsWindowEnabled(Probe().frame) != FALSE;
    PostMessageA(window, WM_COMMAND, IDOK, 0);
    return FALSE;
}
void CALLBACK AnswerTheBox(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), CloseMessageBox, 0);
}

TEST_F(CommandPalettesWindowTest, TheRefusalOfAMagnificationHoldsThePalettesUntilAnswered) {
    palwin::Command(kGeneralToolBarCommand);
    ASSERT_TRUE(general->IsActive());
    general->Float(true);
    general->MoveTo(40, 300);
    general->OnIdle();
    ASSERT_NE(general->FrameWindow(), nullptr);
    const int32_t start = Percent();

    Probe() = MessageBoxProbe{general->FrameWindow()};
    Ui_SetRecorder(nullptr); // the box is shown for real
    const UINT_PTR timer = SetTimer(nullptr, 0, 150, AnswerTheBox);
    palwin::TypeIntoCombo(*general, kGeneralMagnification, "1200");
    KillTimer(nullptr, timer);
    Ui_SetRecorder(&recorder);

    EXPECT_EQ(Probe().boxes, 1);
    EXPECT_FALSE(Probe().frameEnabledDuringBox) << "the palette stays usable under the box";
    EXPECT_TRUE(IsWindowEnabled(general->FrameWindow())) << "the palette is back after the answer";
    EXPECT_EQ(Percent(), start);
}

} // namespace
