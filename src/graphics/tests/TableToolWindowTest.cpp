// The table tool the way a user works it, through the document window's procedure: a drag on
// empty paper draws a table from the press to the release, a press in the band left of it
// selects a row, a drag of an inner boundary moves it, and Undo takes the table away. The
// window's pixels go under the build folder (graphics-shots).
#include <gtest/gtest.h>

#include <windows.h>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "graphics/SVTable.h"
#include "graphics/TableTool.h"
#include "palettes/tools/ToolState.h"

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
    void Drag(const DPoint& from, const DPoint& to) {
        docwin::Drag(window, docwin::ClientPoint(document, from), docwin::ClientPoint(document, to));
        document->CommitPendingUndo();
    }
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

    // The inner column boundary dragged 600 units to the right.
    const DPoint boundary = table->CornerPoint(0, 1);
    Drag(DPoint{boundary.y + 300, boundary.x}, DPoint{boundary.y + 300, boundary.x + 600});
    EXPECT_NEAR(table->ColumnBoundaries()[1], (b.right - b.left - table->GetLineWidth()) / 2 + 600, pixel);
    table->GetBounds(b);
    EXPECT_NEAR(b.right, 4500, pixel) << "the table keeps its size";
    EXPECT_TRUE(Window_SavePng(Window_CapturePixels(window), SKELVANE_GRAPHICS_SHOTS, "table-tool-boundary"));

    document->Undo();
    document->CommitPendingUndo();
    EXPECT_EQ(OnlyTable(), nullptr) << "Undo takes the table away";
    EXPECT_EQ(recorder.Count(UiEvent::kBeep), 0u);
}

} // namespace
