// The Info palette as a user meets it: Show Info Window (command 89) from the menu shows it; a
// selection dragged in a document window shows the distance and angle of the move; the numbers
// the program hands it fill the pointer, selection and other fields in the user's unit; a click
// on the reference-point selector moves the selection's X and Y to that point at once; a hover
// right after a drag does not overwrite the drag's numbers for two seconds.
#include <gtest/gtest.h>

#include "core/host/host.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/Dialog.h"
#include "framework/tests/WindowShot.h"
#include "palettes/toolbars/InfoToolBar.h"
#include "palettes/toolbars/PaletteCommands.h"
#include "palettes/toolbars/ToolBarCollection.h"
#include "app/ToolState.h"
#include "shell/MenuSet.h"
#include "shell/Menus.h"
#include "shell/SelectionMover.h"
#include "text/portable/NumberText.h"

namespace {

class InfoPaletteWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { Palettes_ShutDown(); }
    void SetUp() override {
        docwin::EnsureFrame();
        Ui_SetRecorder(&recorder);
        NumberText_Environment().units = LengthUnit::Points;
        Menu_ResetIdPools();
        ASSERT_TRUE(Menus_Install());
        Palettes_StartUp();
        SelectionMover_Install();
        Info_ReferencePoint() = 0;
        Info_Clear(false);
        document = docwin::NewWindow(); // the palette commands act for the front document
        ASSERT_NE(document, nullptr);
    }
    void TearDown() override {
        if (Palette() && Palette()->IsActive()) Palette()->Show(false);
        host::UseRealClock();
        Event_SetSource(nullptr);
        docwin::CloseDocuments();
        Menus_Uninstall();
        Ui_SetRecorder(nullptr);
        docwin::Pump();
    }
    static InfoToolBar* Palette() {
        return dynamic_cast<InfoToolBar*>(Palette_FindByCommand(App_MdiClient(), kInfoToolBarCommand));
    }
    static void ChooseShowInfo() {
        SendMessageA(App_FramePort()->window, WM_COMMAND, kInfoToolBarCommand, 0);
        docwin::Pump();
    }
    static std::string Text(int32_t item) { return Window_GetText(GetDlgItem(Palette()->Window(), item)); }
    UiRecorder recorder;
    Document* document = nullptr;
};

TEST_F(InfoPaletteWindowTest, ShowsAMoveOfTheSelectionAndTheNumbersInTheUsersUnit) {
    ASSERT_NE(Palette(), nullptr);
    EXPECT_FALSE(Palette()->IsActive());
    ChooseShowInfo();
    ASSERT_TRUE(Palette()->IsActive());
    EXPECT_EQ(Palette()->Title(), "Info");

    // A bond drawn, selected and dragged 90 pixels right: 90 pixels at 100 % are 67.5 points.
    HWND window = document->Port()->window;
    const Rect page = Document_DrawingAreaRect(*document);
    const Point origin = Port_GetOrigin(document->Port());
    const auto at = [&](int x, int y) { return POINT{page.left - origin.h + x, page.top - origin.v + y}; };
    Document_SetTool(document, TypeToolBond, 1);
    docwin::Drag(window, at(200, 200), at(300, 200));
    document->CommitPendingUndo();
    Document_SetTool(document, TypeToolLasso, 1);
    docwin::Drag(window, at(150, 150), at(350, 250));
    document->CommitPendingUndo();
    ASSERT_FALSE(document->SelectedObjects().empty());
    docwin::Drag(window, at(250, 200), at(340, 200));
    document->CommitPendingUndo();
    EXPECT_EQ(document->UndoCode(), UndoCode::Move) << "the drag moved the selection";
    EXPECT_EQ(Text(10), "67.5 pt") << "the distance of the move";
    EXPECT_EQ(Text(9), "0.0\xB0") << "straight to the right";
    EXPECT_EQ(Text(1), "");

    // The pointer, the movement and the selection's top left corner as the program hands them.
    const InfoLine line{DPoint{1440.0, 720.0}, DPoint{2880.0, 2160.0}}; // (y, x)
    const DRect bounds{2000.0, 1000.0, 3000.0, 3000.0};
    Info_Show(line, InfoLine{}, bounds, InfoShow::Pointer | InfoShow::Movement | InfoShow::Angle, true);
    EXPECT_EQ(Text(1), "36 pt");
    EXPECT_EQ(Text(2), "72 pt");
    EXPECT_EQ(Text(3), "72 pt");
    EXPECT_EQ(Text(4), "72 pt");
    EXPECT_EQ(Text(9), "45.0\xB0");
    EXPECT_EQ(Text(5), "50 pt") << "left";
    EXPECT_EQ(Text(6), "100 pt") << "top";
    EXPECT_EQ(Text(7), "100 pt");
    EXPECT_EQ(Text(8), "50 pt");
    EXPECT_EQ(Text(10), "") << "not asked for";

    // A click on the bottom right square of the selector: X and Y show that corner at once.
    HWND selector = GetDlgItem(Palette()->Window(), 12);
    RECT client{};
    GetClientRect(selector, &client);
    POINT corner{client.right - 5, client.bottom - 5};
    ASSERT_EQ(Palette()->ReferencePointAt(corner), 8);
    ClientToScreen(selector, &corner);
    SetCursorPos(corner.x, corner.y);
    POINT local{client.right - 5, client.bottom - 5};
    SendMessageA(selector, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(local.x, local.y));
    SendMessageA(selector, WM_LBUTTONUP, 0, MAKELPARAM(local.x, local.y));
    docwin::Pump();
    EXPECT_EQ(Info_ReferencePoint(), 8);
    EXPECT_EQ(Text(5), "150 pt") << "right";
    EXPECT_EQ(Text(6), "150 pt") << "bottom";

    // Empty bounds leave the selection fields empty, not 0.
    Info_Show(line, InfoLine{}, DRect{}, InfoShow::Pointer, true);
    EXPECT_EQ(Text(5), "");
    EXPECT_EQ(Text(8), "");

    RedrawWindow(Palette()->Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    docwin::Pump();
    Window_SavePng(Window_CapturePixels(Palette()->Window()), SKELVANE_PALETTES_SHOTS, "info-palette");

    ChooseShowInfo();
    EXPECT_FALSE(Palette()->IsActive()) << "the command again hides it";
}

TEST_F(InfoPaletteWindowTest, AHoverRightAfterADragLeavesTheDragsNumbersForTwoSeconds) {
    ChooseShowInfo();
    ASSERT_TRUE(Palette()->IsActive());
    host::SetFakeClock(1000, 0, host::kUnixEpochAsFileTime);
    InfoBar_ShowGeometry(DPoint{0.0, 0.0}, DPoint{200.0, 0.0}); // 10 pt straight down
    EXPECT_EQ(Text(9), "90.0\xB0");
    EXPECT_EQ(Text(10), "10 pt");
    const InfoLine pointer{DPoint{1440.0, 1440.0}, DPoint{}};
    host::AdvanceFakeClock(1500);
    Info_Show(pointer, InfoLine{}, DRect{}, InfoShow::Pointer, false);
    EXPECT_EQ(Text(1), "") << "within two seconds of the drag";
    EXPECT_EQ(Text(10), "10 pt");
    host::AdvanceFakeClock(600);
    Info_Show(pointer, InfoLine{}, DRect{}, InfoShow::Pointer, false);
    EXPECT_EQ(Text(1), "72 pt");
    EXPECT_EQ(Text(10), "");

    Info_ShowScale(1.5);
    EXPECT_EQ(Text(11), "150.0%");
    EXPECT_EQ(Text(1), "");
    ChooseShowInfo();
    Info_ShowAngle(0.5);
    EXPECT_EQ(Info_Text(9), "") << "nothing changes while the palette is hidden";
    EXPECT_EQ(Info_Text(11), "150.0%");
}

} // namespace
