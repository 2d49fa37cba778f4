// A table drawn in a document window of the program's frame, with a caption and a structure in
// two of its cells, saved by File > Save As (SVX and SVXML), closed and opened again by File >
// Open: the table comes back with its grid, borders and cell contents and is drawn where it was.
// The window's pixels are saved under the build folder (docio-shots).
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "docio/tests/window/SaveOpenDialogs.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "framework/tests/WindowShot.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVTable.h"
#include "shell/DocWindow.h"
#include "text/SVText.h"

namespace {

using docio_window::InkIn;

SVTable* OnlyTable(Document* document) {
    const auto& list = document->CurrentDrawing()->KindList(SVObjectKind::Table);
    return list.size() == 1 ? dynamic_cast<SVTable*>(list[0]) : nullptr;
}

class TableSaveOpenWindowTest : public docio_window::SaveOpenWindowTest {
protected:
    void SetUp() override {
        SaveOpenWindowTest::SetUp();
        Graphics_RegisterTypes();
    }
    // Two rows of three cells at (2000, 1500): a caption in the first cell, ethanol's skeleton in
    // the last, and the border between the first two cells dashed and three times as wide.
    static SVTable* DrawTable(Document& document) {
        SVTable* table = Drawing_CreateTable(document.CurrentDrawing(), -1);
        table->AddColumn(2, 1);
        table->SetBoundaries({0, 600, 1400}, {0, 1500, 2700, 4200});
        table->MoveTo(DPoint{2000, 1500});
        SVText* caption = Drawing_CreateText(table->Cell(0), nullptr, -1);
        caption->SetText("Entry 1");
        caption->SetPositionNoUndo(DPoint{350, 300});
        SVDrawing& cell = *table->Cell(5);
        SVAtom* a = cell.CreateAtom(DPoint{450, 300}, nullptr, -1);
        SVAtom* b = cell.CreateAtom(DPoint{250, 650}, a->Parent(), -1);
        SVAtom* c = cell.CreateAtom(DPoint{450, 1000}, a->Parent(), -1);
        cell.CreateBond(a, b, 1, 1, -1, -1, 0);
        cell.CreateBond(b, c, 1, 1, -1, -1, 0);
        SVCellBorder dashed;
        dashed.lineType = 0;
        dashed.width = 3 * table->GetCellBorder(0, kCellRight).width;
        table->SetCellBorder(0, kCellRight, dashed);
        return table;
    }
};

TEST_F(TableSaveOpenWindowTest, TableIsDrawnAndComesBackThroughSaveCloseAndOpen) {
    Document* drawn = nullptr;
    ASSERT_EQ(DocWindow_NewDocument(drawn, nullptr, kWindowDocument, 0), noErr);
    ASSERT_NE(drawn, nullptr);
    DocWindow_Select(drawn->Port());
    SVTable* table = DrawTable(*drawn);
    drawn->CommitPendingUndo();
    drawn->UnselectAllQuietly();
    drawn->SetModified();
    DRect bounds;
    table->GetBounds(bounds);
    const std::vector<double> rows = table->RowBoundaries(), columns = table->ColumnBoundaries();
    const WindowPixels before = docio_window::RedrawnPixels(*drawn);
    EXPECT_TRUE(Window_SavePng(before, SKELVANE_DOCIO_SHOTS, "table-drawn"));
    const int drawnInk = InkIn(before, *drawn, bounds);
    EXPECT_GT(drawnInk, 2 * 300) << "the grid lines of the table";
    const DRect lastCell = table->Cell(5)->Extent();
    const int structureInk = InkIn(before, *drawn, DRect{lastCell.top + 100, lastCell.left + 100, lastCell.bottom - 100,
                                                       lastCell.right - 100});
    EXPECT_GT(structureInk, 20) << "the bonds inside the last cell";
    const DRect firstCell = table->Cell(0)->Extent();
    const DRect captionArea{firstCell.top + 60, firstCell.left + 60, firstCell.bottom - 60, firstCell.right - 60};
    EXPECT_GT(InkIn(before, *drawn, captionArea), 20) << "the caption inside the first cell, where it lies";

    Document* document = drawn;
    for (const char* name : {"table-window.svx", "table-window.svxml"}) {
        SCOPED_TRACE(name);
        Document* opened = docio_window::SaveAsAndOpenAgain(document, files.Path(name));
        ASSERT_NE(opened, nullptr) << "saved and opened again";
        EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
        EXPECT_EQ(opened->UndoDepth(), 0u) << "opening posts nothing to undo";
        SVTable* reopened = OnlyTable(opened);
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->RowBoundaries(), rows);
        EXPECT_EQ(reopened->ColumnBoundaries(), columns);
        EXPECT_EQ(reopened->Origin().y, 2000);
        EXPECT_EQ(reopened->GetCellBorder(1, kCellLeft).lineType, 0) << "the dashed border, on both cells";
        EXPECT_EQ(reopened->Cell(5)->KindList(SVObjectKind::Bond).size(), 2u);
        ASSERT_EQ(reopened->Cell(0)->KindList(SVObjectKind::Text).size(), 1u);
        EXPECT_EQ(static_cast<SVText*>(reopened->Cell(0)->KindList(SVObjectKind::Text)[0])->Characters(), "Entry 1");
        const WindowPixels after = docio_window::RedrawnPixels(*opened);
        EXPECT_NEAR(InkIn(after, *opened, bounds), drawnInk, drawnInk / 20) << "drawn as before";
        EXPECT_GT(InkIn(after, *opened, captionArea), 20);
        document = opened;
    }
    EXPECT_TRUE(Window_SavePng(docio_window::RedrawnPixels(*document), SKELVANE_DOCIO_SHOTS, "table-reopened"));
}

} // namespace
