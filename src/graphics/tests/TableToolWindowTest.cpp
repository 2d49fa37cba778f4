// The table tool the way a user works it, through the document window's procedure: a drag on
// empty paper draws a table from the press to the release, a press in the band left of it
// selects a row, Shift toggles a cell or a row, a drag of an inner boundary moves it (one Undo puts it
// back, the next takes the table away); a right
// click beside a row offers the row commands of the Table popup, and Add Row After adds a row
// that Undo removes. The window's pixels go under the build folder (graphics-shots).
#include <gtest/gtest.h>

#include <windows.h>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "graphics/SVTable.h"
#include "graphics/TableCommands.h"
#include "graphics/TableTool.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "shell/ContextMenus.h"
#include "shell/MenuSet.h"
#include "shell/Menus.h"

namespace {

class TableToolWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        docwin::EnsureFrame();
        TableTool_Install();
        Ui_SetRecorder(&recorder);
        ToolState_Reset();
        ToolState().type = TypeToolTable;
        document = docwin::NewWindow();
        ASSERT_NE(document, nullptr);
        window = document->Port()->window;
    }
    void TearDown() override {
        ToolState_Reset();
        docwin::CloseDocuments();
        Ui_SetRecorder(nullptr);
        docwin::Pump();
    }
    void Drag(const DPoint& from, const DPoint& to, std::initializer_list<int> held = {}) {
        docwin::Drag(window, docwin::ClientPoint(document, from), docwin::ClientPoint(document, to), held);
        document->CommitPendingUndo();
    }
    void ShiftPress(const DPoint& at) { Drag(at, at, {VK_SHIFT}); }
    SVTable* OnlyTable() const {
        const auto& tables = document->CurrentDrawing()->KindList(SVObjectKind::Table);
        return tables.size() == 1 ? static_cast<SVTable*>(tables[0]) : nullptr;
    }

    UiRecorder recorder;
    Document* document = nullptr;
    HWND window = nullptr;
};

TEST_F(TableToolWindowTest, DraggedTableIsDrawnSelectsARowMovesABoundaryAndUndoes) {
    Drag(DPoint{2000, 1500}, DPoint{3200, 4500});
    SVTable* table = OnlyTable();
    ASSERT_NE(table, nullptr) << "the drag made a table";
    EXPECT_EQ(document->UndoDepth(), 1u);
    DRect b;
    table->GetBounds(b);
    const double pixel = document->CurrentDrawing()->View()->scale;
    EXPECT_NEAR(b.top, 2000, pixel + 2);
    EXPECT_NEAR(b.left, 1500, pixel + 2);
    EXPECT_NEAR(b.bottom, 3200, pixel);
    EXPECT_NEAR(b.right, 4500, pixel);
    ASSERT_EQ(table->CellCount(), 4);
    EXPECT_NEAR(table->RowBoundaries()[1] * 2, table->RowBoundaries()[2], 1e-6) << "two equal rows";

    docwin::Show(document);
    const WindowPixels shot = Window_CapturePixels(window);
    EXPECT_TRUE(Window_SavePng(shot, SKELVANE_GRAPHICS_SHOTS, "table-tool-drawn"));
    const DPoint middle{table->CornerPoint(1, 1).y, (b.left + b.right) / 2};
    const POINT inner = docwin::ClientPoint(document, DPoint{middle.y, b.left + 300});
    EXPECT_TRUE(docwin::IsDark(shot, inner.x, inner.y, 1)) << "the line between the rows";

    // A press 5 pixels left of the table, beside the second row, selects that row.
    const double p = Table_PixelUnit();
    Drag(DPoint{table->CornerPoint(1, 0).y + 200, b.left - 5 * p}, DPoint{table->CornerPoint(1, 0).y + 200, b.left - 5 * p});
    EXPECT_EQ(table->SelectedParts().parts, (std::set<int32_t>{2, 3}));
    EXPECT_EQ(table->CellCount(), 4) << "no table was made";

    // Shift inside a cell, away from its boundaries, toggles that cell alone; Shift beside the
    // fully selected row unselects it.
    const DPoint firstCell{(table->CornerPoint(0, 0).y + table->CornerPoint(1, 0).y) / 2,
                           (table->CornerPoint(0, 0).x + table->CornerPoint(0, 1).x) / 2};
    ShiftPress(firstCell);
    EXPECT_EQ(table->SelectedParts().parts, (std::set<int32_t>{0, 2, 3}));
    ShiftPress(firstCell);
    EXPECT_EQ(table->SelectedParts().parts, (std::set<int32_t>{2, 3}));
    ShiftPress(DPoint{table->CornerPoint(1, 0).y + 200, b.left - 5 * p});
    EXPECT_TRUE(table->SelectedParts().parts.empty());
    TableTool_MouseDown(*table->Cell(1), firstCell, true); // pressed with a cell's own drawing
    EXPECT_EQ(table->SelectedParts().parts, (std::set<int32_t>{1}));
    TableTool_MouseDown(*table->Cell(1), firstCell, true);
    EXPECT_TRUE(table->SelectedParts().parts.empty());
    DRect still;
    EXPECT_EQ(table->GetBounds(still), b) << "no press moved the table";
    Drag(DPoint{table->CornerPoint(1, 0).y + 200, b.left - 5 * p}, DPoint{table->CornerPoint(1, 0).y + 200, b.left - 5 * p});

    // The inner column boundary dragged 600 units to the right.
    const DPoint boundary = table->CornerPoint(0, 1);
    Drag(DPoint{boundary.y + 300, boundary.x}, DPoint{boundary.y + 300, boundary.x + 600});
    EXPECT_NEAR(table->ColumnBoundaries()[1], (b.right - b.left - table->GetLineWidth()) / 2 + 600, pixel);
    table->GetBounds(b);
    EXPECT_NEAR(b.right, 4500, pixel) << "the table keeps its size";
    EXPECT_TRUE(Window_SavePng(Window_CapturePixels(window), SKELVANE_GRAPHICS_SHOTS, "table-tool-boundary"));

    EXPECT_EQ(document->UndoDepth(), 2u) << "the drag is a step of its own; the presses made none";
    EXPECT_EQ(document->UndoCode(), 205);
    const std::vector<double> dragged = table->ColumnBoundaries();
    document->Undo();
    document->CommitPendingUndo();
    EXPECT_NEAR(table->ColumnBoundaries()[1], (b.right - b.left - table->GetLineWidth()) / 2, pixel)
        << "Undo puts the boundary back";
    table->GetBounds(still);
    EXPECT_EQ(still, b);
    UpdateWindow(window);
    docwin::Pump();
    const WindowPixels undone = Window_CapturePixels(window);
    EXPECT_TRUE(Window_SavePng(undone, SKELVANE_GRAPHICS_SHOTS, "table-tool-boundary-undone"));
    docwin::Show(document);
    EXPECT_EQ(Window_CapturePixels(window).pixels, undone.pixels) << "the window shows the boundary where Undo put it";
    document->Redo();
    document->CommitPendingUndo();
    EXPECT_EQ(table->ColumnBoundaries(), dragged) << "Redo drags it again";
    document->Undo();
    document->CommitPendingUndo();
    document->Undo();
    document->CommitPendingUndo();
    EXPECT_EQ(OnlyTable(), nullptr) << "the next Undo takes the table away";
    EXPECT_EQ(recorder.Count(UiEvent::kBeep), 0u);
}

// The command the popup's tracker picks, and whether it was enabled.
uint16_t& PickedCommand() {
    static uint16_t id = 0;
    return id;
}
bool& PickedEnabled() {
    static bool enabled = false;
    return enabled;
}

TEST_F(TableToolWindowTest, RightClickBesideARowAddsARowAfterItAndUndoRemovesIt) {
    ASSERT_TRUE(Menus_Install());
    ContextMenus_Install();
    TableCommands_Register();
    ContextMenu_Tracker() = [](Menu* popup, Point) -> uint16_t {
        PickedEnabled() = popup && Menu_IsItemEnabled(popup, PickedCommand());
        return PickedEnabled() ? PickedCommand() : 0;
    };
    Drag(DPoint{2000, 1500}, DPoint{3200, 4500});
    SVTable* table = OnlyTable();
    ASSERT_NE(table, nullptr);
    const double rowHeight = table->RowBoundaries()[1];
    const auto rightClick = [&](const DPoint& at, uint16_t command) {
        PickedCommand() = command;
        const POINT p = docwin::ClientPoint(document, at);
        SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(p.x, p.y));
        SendMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        docwin::Pump();
        document->CommitPendingUndo();
    };
    const DPoint besideLastRow{table->CornerPoint(1, 0).y + 200, table->Origin().x - 4 * Table_PixelUnit()};
    rightClick(besideLastRow, 1041); // Add Row After
    EXPECT_TRUE(PickedEnabled());
    ASSERT_EQ(table->RowCount(), 3);
    EXPECT_NEAR(table->RowBoundaries()[3] - table->RowBoundaries()[2], rowHeight, 1e-6) << "of the average height";
    EXPECT_EQ(document->UndoCode(), 237);
    EXPECT_TRUE(Window_SavePng(Window_CapturePixels(window), SKELVANE_GRAPHICS_SHOTS, "table-row-added"));
    rightClick(DPoint{2500, 2500}, 1041);
    EXPECT_FALSE(PickedEnabled()) << "inside the table no row is beside the click";
    document->Undo();
    document->CommitPendingUndo();
    EXPECT_EQ(table->RowCount(), 2) << "Undo takes the row away";
    ContextMenu_Tracker() = nullptr;
    Menus_Uninstall();
}

// A click that draws nothing asks for the rows and columns: the dialog offers the counts used
// last, an out-of-range count beeps and is mended, and OK places a table of equal cells at the
// click as one undo step; Cancel leaves the document untouched.
TEST_F(TableToolWindowTest, AClickAsksForRowsAndColumnsAndPlacesATableOfEqualCells) {
    Prefs_App().tableRowsDefault = 3;
    Prefs_App().tableColumnsDefault = 2;
    std::string caption, rows, columns, mended;
    recorder.modalScripts.push_back([&](HWND dialog) {
        char text[64] = {};
        GetWindowTextA(dialog, text, sizeof text);
        caption = text;
        GetDlgItemTextA(dialog, 4, text, sizeof text);
        rows = text;
        GetDlgItemTextA(dialog, 7, text, sizeof text);
        columns = text;
        SetDlgItemTextA(dialog, 4, "0");
        GetDlgItemTextA(dialog, 4, text, sizeof text);
        mended = text;
        SetDlgItemTextA(dialog, 7, "5");
        PostMessageA(dialog, WM_COMMAND, 1, 0);
    });
    const DPoint click{1800, 1200};
    Drag(click, click);
    EXPECT_EQ(caption, "Insert Table");
    EXPECT_EQ(rows, "3");
    EXPECT_EQ(columns, "2");
    EXPECT_EQ(mended, "1") << "0 rows is mended to 1";
    EXPECT_EQ(recorder.Count(UiEvent::kBeep), 1u);
    SVTable* table = OnlyTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->RowCount(), 1);
    EXPECT_EQ(table->ColumnCount(), 5);
    const auto& x = table->ColumnBoundaries();
    for (int c = 1; c < 5; ++c) EXPECT_NEAR(x[c + 1] - x[c], x[1] - x[0], 1e-6) << "equal columns";
    DRect b;
    table->GetBounds(b);
    EXPECT_NEAR(b.top, click.y, 1e-6);
    EXPECT_NEAR(b.left, click.x, 1e-6);
    EXPECT_GT(b.right - b.left, 1000) << "the table spans the visible page";
    EXPECT_EQ(Prefs_App().tableRowsDefault, 1);
    EXPECT_EQ(Prefs_App().tableColumnsDefault, 5);
    EXPECT_EQ(document->UndoDepth(), 1u) << "one undo step";
    docwin::Show(document);
    Window_SavePng(Window_CapturePixels(window), SKELVANE_GRAPHICS_SHOTS, "table-inserted");
    document->Undo();
    EXPECT_EQ(OnlyTable(), nullptr);

    recorder.modalScripts.push_back([](HWND dialog) { PostMessageA(dialog, WM_COMMAND, 2, 0); });
    const bool modified = document->IsModified();
    const size_t depth = document->UndoDepth();
    Drag(DPoint{4000, 4000}, DPoint{4000, 4000});
    EXPECT_TRUE(document->CurrentDrawing()->KindList(SVObjectKind::Table).empty()) << "Cancel places nothing";
    EXPECT_EQ(document->UndoDepth(), depth);
    EXPECT_EQ(document->IsModified(), modified);

    // Counts never stored (0, as on the first run) are offered as 1; 150 beeps and becomes 99.
    Prefs_App().tableRowsDefault = 0;
    Prefs_App().tableColumnsDefault = 0;
    rows.clear();
    columns.clear();
    mended.clear();
    recorder.modalScripts.push_back([&](HWND dialog) {
        char text[64] = {};
        GetDlgItemTextA(dialog, 4, text, sizeof text);
        rows = text;
        GetDlgItemTextA(dialog, 7, text, sizeof text);
        columns = text;
        SetDlgItemTextA(dialog, 7, "150");
        GetDlgItemTextA(dialog, 7, text, sizeof text);
        mended = text;
        PostMessageA(dialog, WM_COMMAND, 2, 0);
    });
    const size_t beeps = recorder.Count(UiEvent::kBeep);
    Drag(DPoint{4000, 4000}, DPoint{4000, 4000});
    EXPECT_EQ(rows, "1");
    EXPECT_EQ(columns, "1");
    EXPECT_EQ(mended, "99");
    EXPECT_EQ(recorder.Count(UiEvent::kBeep), beeps + 1);
    EXPECT_TRUE(document->CurrentDrawing()->KindList(SVObjectKind::Table).empty());
}

} // namespace
