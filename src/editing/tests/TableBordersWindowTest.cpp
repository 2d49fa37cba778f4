// The Table Borders dialog the way a user works it: a right click on a table's edge, Borders on
// the Table popup, a width typed, a colour picked in the dialog's palette, All, a click on a line
// of the diagram and OK; the cells' borders and the window's pixels are checked (and again after
// Undo takes them back), a width with an unknown unit is refused with the alert, and borders that
// differ show as mixed. The dialog's and the window's pixels go under the build folder
// (editing-shots).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "editing/commands/AlignCommands.h"
#include "palettes/toolbars/TableBordersDialog.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/ColorTable.h"
#include "framework/TestSeams.h"
#include "framework/ToolBar.h"
#include "framework/tests/WindowShot.h"
#include "graphics/SVTable.h"
#include "graphics/TableCommands.h"
#include "shell/ContextMenus.h"
#include "shell/MenuSet.h"
#include "shell/Menus.h"

namespace {

// Holds only the 24 colour bits, so it matches what PixelAt returns after masking off the top
// byte.
constexpr uint32_t kRed = 0xFF0000; // as the screen holds it

// The tracker lambda captures nothing, so its answer reaches the test body through this shared
// flag. OpenBorders clears it before the click, so a true left by an earlier test cannot pass for
// this one.
bool& BordersEnabled() {
    static bool enabled = false;
    return enabled;
}

std::string ItemText(HWND dialog, int item) {
    char text[128] = {};
    GetDlgItemTextA(dialog, item, text, sizeof text);
    return text;
}

// A press and release at a point of a control (its client pixels), as the mouse gives them.
void ClickAt(HWND control, POINT at) {
    // SendMessage returns only when the control has handled the press, so a script can read the
    // outcome on its next line without pumping messages.
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

void Click(HWND control) {
    RECT r{};
    GetClientRect(control, &r);
    ClickAt(control, POINT{r.right / 2, r.bottom / 2});
}

// Finds the palette by its type, not by its parent window; the first match wins, and null means
// that no such palette exists at the moment.
TableBordersColorBar* DialogColours() {
    for (VwToolBar* palette : Palette_All())
        if (auto* colours = dynamic_cast<TableBordersColorBar*>(palette)) return colours;
    return nullptr;
}

// The diagram's area (the item inset by 12 pixels) in the diagram item's and the dialog's pixels.
RECT DiagramArea(HWND dialog, bool inDialog) {
    HWND diagram = GetDlgItem(dialog, 19);
    RECT r{};
    GetClientRect(diagram, &r);
    // With a count of 2, MapWindowPoints takes the RECT as two points, its top left and bottom
    // right corners. The inset has to follow, so that both coordinate systems give the same area.
    if (inDialog) MapWindowPoints(diagram, dialog, reinterpret_cast<POINT*>(&r), 2);
    InflateRect(&r, -12, -12);
    return r;
}

uint32_t PixelAt(const WindowPixels& shot, int x, int y) {
    // The value for a point outside the shot has its top byte set, which no masked pixel can have,
    // so such a point never counts as red or black.
    if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) return 0xFFFFFFFF;
    return shot.pixels[static_cast<size_t>(y) * shot.width + x] & 0xFFFFFF;
}

// The dialog as it shows now, painted fresh with its palette and saved.
WindowPixels DialogShot(HWND dialog, const char* name) {
    // RDW_UPDATENOW paints before the call returns and RDW_ALLCHILDREN takes in the palette;
    // otherwise the capture could hold pixels from before the script's last click.
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    WindowPixels shot = Window_CapturePixels(dialog);
    EXPECT_TRUE(Window_SavePng(shot, SKELVANE_EDITING_SHOTS, name));
    return shot;
}

// Each dialog test queues a script in recorder.modalScripts, calls OpenBorders and then checks
// what the script stored. An emptied queue shows that the dialog came up, so the tests assert it
// before trusting the stored results.
class TableBordersWindowTest : public ::testing::Test {
protected:
    // The frame is shared by the tests of this suite and goes once, after the last of them;
    // documents are closed after each test in TearDown.
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        docwin::EnsureFrame();
        Ui_SetRecorder(&recorder);
        ToolState_Reset();
        ASSERT_TRUE(Menus_Install());
        ContextMenus_Install();
        TableCommands_Register();
        TableBorders_Register();
        // Stands in for the popup's tracking, which would wait for a user: it returns the command
        // that would be chosen, or 0 for nothing when Borders is disabled, so a disabled item
        // cannot open the dialog.
        ContextMenu_Tracker() = [](Menu* popup, Point) -> uint16_t {
            BordersEnabled() = popup && Menu_IsItemEnabled(popup, kCmdTableBorders);
            return BordersEnabled() ? kCmdTableBorders : 0;
        };
        document = docwin::NewWindow();
        ASSERT_NE(document, nullptr);
        window = document->Port()->window;
        table = Drawing_CreateTable(document->CurrentDrawing(), -1);
        table->AddRow(2, -1);
        table->AddColumn(2, -1);
        table->SetBounds(DRect{1500, 1500, 4500, 6000});
        // Committing and clearing here keeps the table's creation out of what the tests measure:
        // undo depths are counted from this point and IsModified starts false.
        document->CommitPendingUndo();
        document->ClearModified();
        docwin::Show(document);
    }
    // The recorder is a member of the fixture, so it must be unhooked before the fixture is
    // destroyed. It stays hooked while the documents close and the menus are removed.
    void TearDown() override {
        ContextMenu_Tracker() = nullptr;
        ToolState_Reset();
        docwin::CloseDocuments();
        Menus_Uninstall();
        Ui_SetRecorder(nullptr);
        docwin::Pump();
    }
    // A right click on the table's top edge, above the first cell, choosing Borders.
    void OpenBorders() {
        BordersEnabled() = false;
        const DPoint corner = table->CornerPoint(0, 0);
        // DPoint takes the vertical coordinate first, so this is a point on the top edge, 400
        // drawing units to the right of the corner.
        const POINT p = docwin::ClientPoint(document, DPoint{corner.y, corner.x + 400});
        SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(p.x, p.y));
        // The script runs before OpenBorders returns, which is why it may capture the test's
        // locals by reference. The commit below closes the dialog's changes into an undo step
        // before the test looks at the depth.
        SendMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        docwin::Pump();
        document->CommitPendingUndo();
        UpdateWindow(window);
        docwin::Pump();
    }
    // Four entries a cell, in the order top, left, bottom, right: 36 for the 3 x 3 table, with the
    // right side of cell 4 at 4 * 4 + 3 = 19. A side shared by two cells appears twice, once from
    // each, so a change to just one of them is noticed.
    std::vector<SVCellBorder> AllBorders() const {
        std::vector<SVCellBorder> all;
        for (int32_t cell = 0; cell < table->CellCount(); ++cell)
            for (int32_t side : {kCellTop, kCellLeft, kCellBottom, kCellRight})
                all.push_back(table->GetCellBorder(cell, side));
        return all;
    }
    // Compares what is drawn: width, colour and style. The value field, which TableBorders_Toggle
    // uses to mark a changed line, is left out.
    static bool Same(const std::vector<SVCellBorder>& a, const std::vector<SVCellBorder>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].width != b[i].width || a[i].colorIndex != b[i].colorIndex ||
                a[i].lineType != b[i].lineType)
                return false;
        return true;
    }
    // Red pixels in the column of window pixels x from y - 8 to y + 8.
    static int RedRun(const WindowPixels& shot, int x, int y) {
        // Samples 17 pixels and counts the red ones wherever they lie, so for a horizontal line
        // crossing the column the count is its thickness.
        int count = 0;
        for (int dy = -8; dy <= 8; ++dy)
            count += PixelAt(shot, x, y + dy) == kRed ? 1 : 0;
        return count;
    }

    UiRecorder recorder;
    Document* document = nullptr;
    HWND window = nullptr;
    SVTable* table = nullptr;
};

TEST_F(TableBordersWindowTest, ThreePointRedBordersOnEveryLineButTheClickedOneAndUndo) {
    const size_t undoDepth = document->UndoDepth();
    const std::vector<SVCellBorder> original = AllBorders();
    std::string caption, shownWidth;
    bool paletteFound = false, customAfterClick = false, redTopInDiagram = false, innerVerticalOff = false;
    recorder.modalScripts.push_back([&](HWND dialog) {
        char title[64] = {};
        GetWindowTextA(dialog, title, sizeof title);
        caption = title;
        // Read before the next line overwrites it; this is the width the dialog gathered from the
        // cells.
        shownWidth = ItemText(dialog, 17);
        SetDlgItemTextA(dialog, 17, "3 pt");
        TableBordersColorBar* colours = DialogColours();
        paletteFound = colours && GetParent(colours->Window()) == dialog;
        // Width and colour come before All, because TableBorders_ApplySetting copies the value it
        // is given into the lines. The later click in the diagram meets a line that already has
        // that value and so turns it off.
        if (colours) Click(colours->ItemWindow(11501)); // red
        Click(GetDlgItem(dialog, 6));                   // All
        const RECT area = DiagramArea(dialog, false);
        const int middleX = (area.left + area.right) / 2, middleY = (area.top + area.bottom) / 2;
        // A quarter of the way down, clear of the inner horizontal line that crosses at the
        // middle: for an area from 0 to 80 the middle is 40 and the click falls at 20.
        ClickAt(GetDlgItem(dialog, 19), POINT{middleX, (area.top + middleY) / 2}); // the inner vertical line
        customAfterClick = IsDlgButtonChecked(dialog, 7) == BST_CHECKED;
        const WindowPixels shot = DialogShot(dialog, "table-borders-dialog");
        const RECT inDialog = DiagramArea(dialog, true);
        // The same quarter height in the dialog's pixels, so the sample below is taken where the
        // click landed.
        const int quarterY = (inDialog.top + (inDialog.top + inDialog.bottom) / 2) / 2;
        redTopInDiagram = PixelAt(shot, inDialog.left + 20, inDialog.top) == kRed;
        innerVerticalOff = PixelAt(shot, (inDialog.left + inDialog.right) / 2, quarterY) != kRed;
        // Posted, not sent, so that OK is handled after the script has returned and the dialog
        // does not close underneath it.
        PostMessageA(dialog, WM_COMMAND, 1, 0);
    });
    OpenBorders();
    EXPECT_TRUE(BordersEnabled()) << "Borders is offered for the table";
    ASSERT_TRUE(recorder.modalScripts.empty()) << "the dialog ran";
    EXPECT_EQ(caption, "Table Borders");
    EXPECT_FALSE(shownWidth.empty()) << "the cells' common width";
    EXPECT_TRUE(paletteFound) << "the colour palette sits in the dialog";
    EXPECT_TRUE(customAfterClick) << "a click in the diagram makes the setting Custom";
    EXPECT_TRUE(redTopInDiagram);
    EXPECT_TRUE(innerVerticalOff) << "the clicked line went off";

    // RGBColor has 16 bits a channel, so full red is 65535 here and 0xFF in the captured pixels.
    const int16_t red = ColorTable_IndexFrom3(document->Port()->palette, RGBColor{65535, 0, 0});
    ASSERT_GT(red, 0) << "the picked colour is in the document's colour table";
    // Cells count row by row, cell = row * 3 + column, so the bottom of 4 and the top of 7 are one
    // line held by both cells. Widths are 20 units a point: 3 pt gives 60. Switching a line off
    // sets only its width to 0, so the clicked side is still expected to be red and solid.
    const struct {
        const char* name;
        int32_t cell, side;
        double width;
    } cases[] = {{"the table's top", 1, kCellTop, 60},
                 {"the table's left", 3, kCellLeft, 60},
                 {"between rows", 4, kCellBottom, 60},
                 {"the row below, shared", 7, kCellTop, 60},
                 {"between columns: clicked off", 4, kCellRight, 0},
                 {"the table's right", 8, kCellRight, 60}};
    for (const auto& c : cases) {
        const SVCellBorder b = table->GetCellBorder(c.cell, c.side);
        EXPECT_EQ(b.width, c.width) << c.name;
        EXPECT_EQ(b.colorIndex, red) << c.name;
        EXPECT_EQ(b.lineType, 1) << c.name;
    }
    EXPECT_TRUE(document->IsModified()) << "the change is kept for saving";
    document->CommitPendingUndo();
    EXPECT_EQ(document->UndoDepth(), undoDepth + 1) << "the borders are one undo step";
    EXPECT_EQ(document->UndoCode(), 211);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);

    docwin::Show(document);
    const WindowPixels shot = Window_CapturePixels(window);
    EXPECT_TRUE(Window_SavePng(shot, SKELVANE_EDITING_SHOTS, "table-borders-applied"));
    // CornerPoint takes the row first: (0, 1) gives the x of the first line between columns, (1,
    // 0) the y of the first line between rows.
    const DPoint top = table->CornerPoint(0, 0), second = table->CornerPoint(0, 1),
                 below = table->CornerPoint(1, 0);
    const POINT onTop = docwin::ClientPoint(document, DPoint{top.y, (top.x + second.x) / 2});
    // At 96 dots an inch, 3 points are 3 * 96 / 72 = 4 pixels.
    EXPECT_EQ(RedRun(shot, onTop.x, onTop.y), 4) << "3 points are 4 pixels at 100 %";
    // Halfway down the first row, away from the red horizontal lines above and below that would
    // spoil the test for an empty spot.
    const POINT onInner = docwin::ClientPoint(document, DPoint{(top.y + below.y) / 2, second.x});
    EXPECT_FALSE(docwin::IsDark(shot, onInner.x, onInner.y, 1) || PixelAt(shot, onInner.x, onInner.y) == kRed)
        << "no line between the columns";

    document->Undo();
    document->CommitPendingUndo();
    EXPECT_TRUE(Same(AllBorders(), original)) << "Undo gives every cell its borders back";
    UpdateWindow(window);
    docwin::Pump();
    // Captured before Show draws the window again, so it holds only what Undo itself caused to be
    // repainted. The comparison with the later capture finds pixels that Undo left stale.
    const WindowPixels undone = Window_CapturePixels(window);
    EXPECT_NE(RedRun(undone, onTop.x, onTop.y), 4) << "the red top line is gone";
    docwin::Show(document);
    EXPECT_EQ(Window_CapturePixels(window).pixels, undone.pixels) << "the window is as a fresh redraw";
    document->Redo();
    document->CommitPendingUndo();
    EXPECT_EQ(table->GetCellBorder(4, kCellRight).width, 0) << "Redo sets them again";
}

TEST_F(TableBordersWindowTest, AWidthWithAnUnknownUnitIsRefusedAndNothingChanges) {
    const std::vector<SVCellBorder> before = AllBorders();
    std::vector<std::string> alerts;
    bool focusOnWidth = false, openAfterOk = false;
    recorder.modalScripts.push_back([&](HWND dialog) {
        SetDlgItemTextA(dialog, 17, "3 qq");
        const RECT area = DiagramArea(dialog, false);
        ClickAt(GetDlgItem(dialog, 19), POINT{(area.left + area.right) / 2, area.top});
        // Collected before OK is sent, so this list holds the alert of the diagram click alone;
        // the list gathered after the dialog closes holds both.
        for (const UiEvent& e : recorder.events)
            if (e.kind == UiEvent::kAlert) alerts.push_back(e.text);
        focusOnWidth = GetFocus() == GetDlgItem(dialog, 17);
        // Sent, not posted, so that OK has been refused by the time the next line asks whether the
        // dialog is still visible. Cancel is posted afterwards to end it.
        SendMessageA(dialog, WM_COMMAND, 1, 0);
        openAfterOk = IsWindowVisible(dialog) != FALSE;
        PostMessageA(dialog, WM_COMMAND, 2, 0);
    });
    OpenBorders();
    ASSERT_TRUE(recorder.modalScripts.empty());
    const std::string message =
        "\"3 qq\" is an invalid units designation.\r\nValid designations are in, cm, pt, and iu.";
    ASSERT_EQ(alerts.size(), 1u) << "the click in the diagram";
    EXPECT_EQ(alerts[0], message);
    EXPECT_TRUE(focusOnWidth);
    std::vector<std::string> all;
    for (const UiEvent& e : recorder.events)
        if (e.kind == UiEvent::kAlert) all.push_back(e.text);
    EXPECT_EQ(all, (std::vector<std::string>{message, message})) << "and again for OK";
    EXPECT_TRUE(openAfterOk) << "OK keeps the dialog open";
    EXPECT_TRUE(Same(AllBorders(), before)) << "nothing applied";
    EXPECT_FALSE(document->IsModified());
}

TEST_F(TableBordersWindowTest, BordersThatDifferShowAsMixed) {
    SVCellBorder dashedPiece = table->GetCellBorder(1, kCellTop);
    dashedPiece.lineType = 0;
    table->SetCellBorder(1, kCellTop, dashedPiece); // a dashed piece of the solid top edge
    SVCellBorder wide = table->GetCellBorder(4, kCellRight);
    wide.width += 40;
    table->SetCellBorder(4, kCellRight, wide); // a wider piece of a line between the columns
    // Taken after the two pieces are changed, so the Cancel check compares with the mixed borders
    // and not with the new table's.
    const std::vector<SVCellBorder> before = AllBorders();
    std::string width;
    UINT dashed = 0;
    int32_t chosenColour = 0;
    bool topGrey = false, bottomDark = false;
    recorder.modalScripts.push_back([&](HWND dialog) {
        width = ItemText(dialog, 17);
        dashed = IsDlgButtonChecked(dialog, 13);
        // Stays 0 if the palette is not found, which fails the check for 11500 below.
        if (TableBordersColorBar* colours = DialogColours()) chosenColour = colours->ChosenItem();
        const WindowPixels shot = DialogShot(dialog, "table-borders-mixed");
        const RECT area = DiagramArea(dialog, true);
        int black = 0; // in the band 4 pixels high and 16 long on the top line
        for (int y = area.top - 2; y < area.top + 2; ++y)
            for (int x = area.left + 20; x < area.left + 36; ++x)
                black += PixelAt(shot, x, y) == 0 ? 1 : 0;
        // The band has 4 * 16 = 64 pixels and an even check pattern blackens about 32. The range
        // allows 8 either way for where the pattern starts, while a solid black band would give 64
        // and a blank one 0.
        topGrey = black >= 24 && black <= 40;
        bottomDark = docwin::IsDark(shot, area.left + 21, area.bottom, 0);
        PostMessageA(dialog, WM_COMMAND, 2, 0);
    });
    OpenBorders();
    ASSERT_TRUE(recorder.modalScripts.empty());
    EXPECT_EQ(width, "") << "the widths differ";
    EXPECT_EQ(dashed, static_cast<UINT>(BST_INDETERMINATE)) << "solid and dashed";
    EXPECT_EQ(chosenColour, 11500) << "one colour, black";
    EXPECT_TRUE(topGrey) << "the mixed top line is a band of grey checks";
    EXPECT_TRUE(bottomDark) << "the bottom line is plain black";
    EXPECT_TRUE(Same(AllBorders(), before)) << "Cancel changes nothing";
}

TEST_F(TableBordersWindowTest, AlignFromTheTablesMenuAlignsTheCellsAndLeavesTheTableInPlace) {
    AlignCommands_Install();
    // Replaces the tracker from SetUp for this test and chooses Align Right without looking at the
    // menu; TearDown clears it.
    ContextMenu_Tracker() = [](Menu*, Point) -> uint16_t { return kCmdAlignRight; };
    DRect before{};
    table->GetBounds(before);
    const size_t depth = document->UndoDepth();
    const DPoint corner = table->CornerPoint(0, 0);
    const POINT p = docwin::ClientPoint(document, DPoint{corner.y, corner.x + 400});
    SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    docwin::Pump();
    document->CommitPendingUndo();
    // The click is on the table's edge, so all nine cells are expected to change, not just the one
    // below the pointer. The command's id doubles as the stored alignment value.
    for (int32_t i = 0; i < table->CellCount(); ++i)
        EXPECT_EQ(table->Cell(i)->HorizontalAlignment(), kCmdAlignRight) << "cell " << i;
    DRect after{};
    table->GetBounds(after);
    EXPECT_EQ(after.left, before.left) << "the table itself does not move";
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(document->UndoDepth(), depth + 1);
    document->Undo();
    for (int32_t i = 0; i < table->CellCount(); ++i)
        EXPECT_NE(table->Cell(i)->HorizontalAlignment(), kCmdAlignRight) << "Undo, cell " << i;
}

} // namespace
