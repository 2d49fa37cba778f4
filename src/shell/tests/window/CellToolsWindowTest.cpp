// The drawing tools inside the cells of a table, driven as a user does in a document window of the
// program's frame: a press in a cell draws in that cell's drawing (bond, ring and text tools), the
// pointer hovers what lies in the cell, a press that a selected table keeps stays on the page, and
// the selection tool still takes the table itself.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "drawing/ViewTransform.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "drawing/DragBuffer.h"
#include "framework/AppFrame.h"
#include "framework/Event.h"
#include "framework/Port.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "graphics/SVTable.h"
#include "document/selection/DrawingSelections.h"
#include "app/ToolState.h"
#include "text/SVText.h"
#include "text/TextEditing.h"

namespace {

using docwin::IsDark;
using docwin::Pump;

constexpr int kCellPixels = 160;

class CellToolsWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        docwin::StartDrawingTest(recorder);
        Text_InstallServices();
        document = docwin::NewWindow();
        ASSERT_NE(document, nullptr);
        window = document->Port()->window;
        page = document->CurrentDrawing();
        // A 2 x 2 table of 160-pixel cells, not selected, with nothing else on the page.
        const double s = page->View()->scale;
        const Rect area = Document_DrawingAreaRect(*document);
        const DPoint corner{View_PixelToDocY(*page->View(), area.top + 40),
                            View_PixelToDocX(*page->View(), area.left + 40)};
        SVUndoSuspender off(document);
        table = Drawing_CreateTable(page, -1);
        ASSERT_NE(table, nullptr);
        const double w = table->GetLineWidth();
        table->SetBounds(DRect{corner.y, corner.x, corner.y + 2 * kCellPixels * s + w,
                               corner.x + 2 * kCellPixels * s + w});
        document->CommitPendingUndo();
        docwin::Show(document);
    }
    void TearDown() override { docwin::EndDrawingTest(); }

    // Client pixels of a point of the page, and of a point in a cell's own units.
    POINT Client(const DPoint& p) const { return docwin::ClientPoint(document, p); }
    POINT CellClient(int32_t cell, const DPoint& p) const {
        const SVViewTransform& view = *table->Cell(cell)->View();
        const Point origin = Port_GetOrigin(document->Port());
        return POINT{View_DocToPixelX(view, p.x) - origin.h, View_DocToPixelY(view, p.y) - origin.v};
    }
    // A page point inside a cell, at fractions of its height and width.
    DPoint InCell(int32_t cell, double down, double across) const {
        const DRect& e = table->Cell(cell)->Extent();
        return DPoint{e.top + (e.bottom - e.top) * down, e.left + (e.right - e.left) * across};
    }
    // A press at from, a drag to to and the release there, in client pixels.
    void Press(POINT from, POINT to) {
        docwin::Drag(window, from, to);
        Pump();
        document->CommitPendingUndo();
    }
    size_t Count(const SVDrawing* drawing, SVObjectKind kind) const { return drawing->KindList(kind).size(); }
    // What the page holds besides the table.
    size_t PageObjects() const { return page->Objects().size() - 1; }
    // The window as it shows now, without a fresh paint.
    WindowPixels Shot(const char* name) {
        Pump();
        WindowPixels shot = Window_CapturePixels(window);
        EXPECT_TRUE(Window_SavePng(shot, SKELVANE_SHELL_SHOTS, name));
        return shot;
    }

    UiRecorder recorder;
    Document* document = nullptr;
    HWND window = nullptr;
    SVDrawing* page = nullptr;
    SVTable* table = nullptr;
};

// A bond dragged in the top right cell follows the pointer there, starts under the press, lives
// in that cell, is one undo step and shows at once; the pointer over its atom hovers it.
TEST_F(CellToolsWindowTest, TheBondToolDrawsInTheTableCellUnderThePress) {
    SVDrawing* cell = table->Cell(1);
    const DPoint press = InCell(1, 0.3, 0.2), release = InCell(1, 0.6, 0.75);
    const size_t depth = document->UndoDepth();
    static HWND shotWindow;
    static int steps;
    static WindowPixels midway;
    shotWindow = window;
    steps = 0;
    midway = WindowPixels{};
    Drag_Services().drawDecorations = [](Document&, VwPort*) {
        if (++steps == 10) midway = Window_CapturePixels(shotWindow);
    };
    Press(Client(press), Client(release));
    Drag_Services() = DragServices{};

    EXPECT_EQ(PageObjects(), 0u) << "nothing is drawn on the page";
    ASSERT_EQ(Count(cell, SVObjectKind::Bond), 1u) << "the bond is in the cell under the press";
    EXPECT_EQ(Count(cell, SVObjectKind::Atom), 2u);
    for (int32_t other : {0, 2, 3})
        EXPECT_TRUE(table->Cell(other)->Objects().empty()) << "cell " << other;
    auto* bond = static_cast<SVBond*>(cell->KindList(SVObjectKind::Bond)[0]);
    const DPoint start = table->MapPointToCell(1, press);
    const double pixel = cell->View()->scale;
    EXPECT_NEAR(bond->atom1->position.x, start.x, 2 * pixel) << "the bond starts under the press";
    EXPECT_NEAR(bond->atom1->position.y, start.y, 2 * pixel);
    EXPECT_EQ(document->UndoDepth(), depth + 1) << "the bond is one undo step";

    const POINT a = CellClient(1, bond->atom1->position), b = CellClient(1, bond->atom2->position);
    ASSERT_FALSE(midway.pixels.empty());
    ASSERT_TRUE(Window_SavePng(midway, SKELVANE_SHELL_SHOTS, "bond-dragging-in-table-cell"));
    EXPECT_TRUE(IsDark(midway, a.x + (b.x - a.x) / 8, a.y + (b.y - a.y) / 8, 2))
        << "the rubber band shows in the cell";
    const WindowPixels shot = Shot("bond-in-table-cell");
    for (int eighth : {2, 4, 6})
        EXPECT_TRUE(IsDark(shot, a.x + (b.x - a.x) * eighth / 8, a.y + (b.y - a.y) * eighth / 8, 2))
            << "the cell shows the bond at once, " << eighth << "/8 along";

    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(a.x, a.y));
    Pump();
    EXPECT_EQ(document->HoverObject(), bond->atom1) << "the pointer hovers the cell's atom";

    document->Undo();
    document->CommitPendingUndo();
    EXPECT_TRUE(cell->Objects().empty()) << "Undo takes the bond out of the cell";
    EXPECT_EQ(PageObjects(), 0u);
}

// A click of the ring tool centres a benzene ring in the cell under it; a press of the text tool
// begins a caption there that takes the typed text.
TEST_F(CellToolsWindowTest, RingAndTextToolsWorkInTheTableCellUnderThePress) {
    Document_SetTool(document, TypeToolRing, 12); // benzene
    const POINT ringAt = Client(InCell(0, 0.5, 0.5));
    Press(ringAt, ringAt);
    SVDrawing* ringCell = table->Cell(0);
    EXPECT_EQ(Count(ringCell, SVObjectKind::Atom), 6u) << "the ring is in the top left cell";
    EXPECT_EQ(Count(ringCell, SVObjectKind::Bond), 6u);
    EXPECT_EQ(PageObjects(), 0u);

    Document_SetTool(document, TypeToolText, -1);
    const DPoint captionAt = InCell(3, 0.5, 0.3);
    Press(Client(captionAt), Client(captionAt));
    SVText* caption = document->ActiveText();
    ASSERT_NE(caption, nullptr) << "the press begins a caption";
    EXPECT_EQ(caption->GetDrawing(), table->Cell(3)) << "in the bottom right cell";
    for (char c : std::string("Cell"))
        SendMessageA(window, WM_CHAR, c, 1);
    Pump();
    Document_SetTool(document, TypeToolLasso, 0);
    // A click on the page right of the table ends the edit.
    const POINT away = Client(InCell(3, 0.5, 1.5));
    Press(away, away);
    ASSERT_EQ(Count(table->Cell(3), SVObjectKind::Text), 1u);
    EXPECT_EQ(static_cast<SVText*>(table->Cell(3)->KindList(SVObjectKind::Text)[0])->Characters(), "Cell");
    EXPECT_EQ(PageObjects(), 0u) << "the page is otherwise empty";

    const WindowPixels shot = Shot("tools-in-table-cells");
    int ringBondsDrawn = 0;
    for (SVObject* o : ringCell->KindList(SVObjectKind::Bond)) {
        const auto* bond = static_cast<SVBond*>(o);
        const POINT a = CellClient(0, bond->atom1->position), b = CellClient(0, bond->atom2->position);
        ringBondsDrawn += IsDark(shot, (a.x + b.x) / 2, (a.y + b.y) / 2, 3) ? 1 : 0;
    }
    EXPECT_EQ(ringBondsDrawn, 6) << "every ring bond shows in its cell";
    SVDrawing* captionCell = table->Cell(3);
    DRect bounds;
    captionCell->KindList(SVObjectKind::Text)[0]->GetBounds(bounds);
    const Rect text = View_DocRectToPixels(*captionCell->View(), bounds);
    const Point origin = Port_GetOrigin(document->Port());
    int inked = 0;
    for (int y = text.top; y < text.bottom; ++y)
        for (int x = text.left; x < text.right; ++x)
            inked += IsDark(shot, x - origin.h, y - origin.v, 0) ? 1 : 0;
    EXPECT_GT(inked, 20) << "the caption's letters show";
    const Rect cell = captionCell->GetExtentPixels();
    EXPECT_TRUE(text.left >= cell.left && text.right <= cell.right && text.top >= cell.top &&
                text.bottom <= cell.bottom)
        << "the caption sits in the bottom right cell";
}

// Where a bond-tool press goes when the table is selected: a press on the whole selected table or
// on a selected cell is the table's and draws on the page; an unselected cell still takes it.
TEST_F(CellToolsWindowTest, APressThatASelectedTableKeepsStaysOnThePage) {
    const struct {
        const char* name;
        bool whole;
        int32_t pressedCell;
        bool inCell;
    } cases[] = {
        {"whole table selected", true, 1, false},
        {"press on the selected cell", false, 1, false},
        {"press on an unselected cell", false, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document_SetTool(document, TypeToolBond, 1);
        if (c.whole)
            table->SelectParts(SVPartSet::AllParts(), true);
        else
            table->SelectPart(1);
        const POINT from = Client(InCell(c.pressedCell, 0.4, 0.2)),
                    to = Client(InCell(c.pressedCell, 0.4, 0.7));
        Press(from, to);
        EXPECT_EQ(Count(table->Cell(c.pressedCell), SVObjectKind::Bond), c.inCell ? 1u : 0u);
        EXPECT_EQ(Count(page, SVObjectKind::Bond), c.inCell ? 0u : 1u);
        document->Undo();
        document->CommitPendingUndo();
        ASSERT_EQ(PageObjects(), 0u);
        ASSERT_TRUE(table->Cell(c.pressedCell)->Objects().empty());
        document->UnselectAllQuietly();
    }

    // The selection tool works on the table itself: a click in a cell selects the table.
    Document_SetTool(document, TypeToolLasso, 0);
    const POINT inside = Client(InCell(2, 0.5, 0.5));
    Press(inside, inside);
    EXPECT_EQ(Document_Selection(document)->Members().count(table), 1u);
}

} // namespace
