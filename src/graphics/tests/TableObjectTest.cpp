// Tables in a document without a window: the grid and its layout, the margin bands, snaps and
// cursors of the table tool, flipping, transforms and deletion with undo, drawing by pass, and
// the grid edits (rows and columns, shared borders, alignment) with their undo records.
#include <gtest/gtest.h>

#include "document/ObjectServices.h"
#include "document/tests/StructureStandIns.h"
#include "drawing/ViewTransform.h"
#include "drawing/portable/PostScriptSink.h"
#include "editing/undo/UndoReplay.h"
#include "framework/PortDraw.h"
#include "framework/tests/PortTestSupport.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "graphics/InnermostDrawing.h"
#include "graphics/SVTable.h"

namespace {

// An object that says when it is destroyed.
class Sentinel : public SVObject {
public:
    // The flag belongs to the caller. It is written only in the destructor, so it must stay valid
    // for as long as the document or an undo record can still hold the object.
    Sentinel(SVDrawing* drawing, bool* gone) : SVObject(drawing), gone_(gone) {}
    ~Sentinel() override { *gone_ = true; }
    DRect& GetBounds(DRect& out) const override { return out = DRect{10, 10, 20, 20}; }
    DPoint& GetPosition(DPoint& out) const override { return out = DPoint{10, 10}; }
    void MoveTo(const DPoint&) override {}
    // Only marks the object: its memory stays until its owner lets go of it, so the flag tells
    // destruction apart from deletion.
    void Delete() override { MarkDeleted(); }
    bool HitTest(const DPoint&) const override { return false; }
    bool VisitHitBoxes(ObjectHighlighter&) override { return false; }
    bool AcceptsTool(int32_t) const override { return false; }
    void OnFlip(bool) override {}
    int16_t GetColor() const override { return color; }
    void SetColor(int16_t index) override { color = index; }
    void Activate() override {}
    void NoteToolKind() override {}
    void WriteInterchange(SVXObject&) override {}
    int16_t color = 3;

private:
    bool* gone_;
};

class TableObjectTest : public standin::StructureTest {
protected:
    TableObjectTest() {
        // The flag is static and the previous test's document may have set it while being torn
        // down, so each test starts by clearing it.
        gone = false;
        Editing_InstallUndo();
        Graphics_RegisterTypes();
        Drawing_ScreenScale() = 15;
        // With both scales at 15, one pixel is 15 document units, so 1500 units cover 100 pixels.
        page()->View()->scale = 15;
        page()->SetExtentRect(DRect{0, 0, 15000, 15000});
        table = Drawing_CreateTable(page(), -1);
        // Closes the step that created the table. Without this, the first edit of a test would
        // share that step, and one Undo could take the table away together with the edit.
        doc.CommitPendingUndo();
    }
    // The flag outlives every sentinel: the document goes after the test body.
    Sentinel* PutSentinel(int32_t cell) {
        // The sentinel is built with the cell as its drawing, then put in the cell's kind list and
        // registered there. From then on it lives and dies with the cell, which is how a test sees
        // whether cells were destroyed or are kept in a record.
        auto* s = new Sentinel(table->Cell(cell), &gone);
        table->Cell(cell)->AppendToKindList(s);
        table->Cell(cell)->RegisterObject(s, -1);
        return s;
    }
    // A table of nrows x ncols cells of 300 x 600 at (top, left) = (1000, 2000), grown from the
    // 2 x 2 one with the editing operations and undo switched off.
    void Grid(int32_t nrows, int32_t ncols) {
        // The suspender lasts to the end of the function, so growing and sizing leave no undo
        // record behind. The loops only add, so a count below 2 keeps the two rows or columns the
        // table starts with.
        SVUndoSuspender off(&doc);
        while (table->RowCount() < nrows) table->AddRow(table->RowCount(), -1);
        while (table->ColumnCount() < ncols) table->AddColumn(table->ColumnCount(), -1);
        // The bounds of a table hold the line width once on top of its cells. Adding w here leaves
        // exactly 300 per row: for 2 rows the bottom is 1600 + w and the boundaries are 0, 300 and
        // 600.
        const double w = table->GetLineWidth();
        table->SetBounds(DRect{1000, 2000, 1000 + 300.0 * nrows + w, 2000 + 600.0 * ncols + w});
    }
    // Returned by value, so a copy taken before a flip keeps the old order to compare with.
    std::vector<SVDrawing*> Cells() const { return table->CellDrawings(); }
    double P() const { return Table_PixelUnit(); }

    static inline bool gone = false;
    SVTable* table = nullptr;
};

TEST_F(TableObjectTest, NewTableIsTwoByTwoUnitsWithDefaultBordersAndColour) {
    const double w = table->GetLineWidth();
    DRect b;
    // Rectangles are written top, left, bottom, right. Two rows and two columns of one unit plus
    // the line width give 2 + w, while the cell extents checked next leave the line width out.
    EXPECT_EQ(table->GetBounds(b), (DRect{0, 0, 2 + w, 2 + w}));
    ASSERT_EQ(table->CellCount(), 4);
    EXPECT_EQ(table->Cell(3)->Extent(), (DRect{1, 1, 2, 2})) << "row-major: the last cell is bottom right";
    for (SVDrawing* cell : Cells()) {
        EXPECT_EQ(cell->Owner(), table);
        EXPECT_EQ(cell->BackgroundColor(), 2);
        for (const SVCellBorder& border : cell->Borders()) {
            EXPECT_EQ(border.lineType, 1);
            EXPECT_EQ(border.width, w);
            EXPECT_EQ(border.colorIndex, 3);
        }
    }
    EXPECT_EQ(table->GetColor(), 3);
    EXPECT_EQ(Table_OfCell(table->Cell(2)), table);
    EXPECT_TRUE(table->HasCellDrawing(table->Cell(1)));
    EXPECT_FALSE(table->HasCellDrawing(page()));
    EXPECT_FALSE(table->CanRotate());
    EXPECT_TRUE(table->AcceptsTool(14) && table->AcceptsTool(6) && table->AcceptsTool(5) && !table->AcceptsTool(1));
}

TEST_F(TableObjectTest, SetColorRecoloursEveryBorderAndObjectAndNoCellsAnswersThree) {
    Sentinel* inside = PutSentinel(2);
    table->SetColor(7);
    EXPECT_EQ(table->GetColor(), 7);
    EXPECT_EQ(inside->color, 7);
    for (SVDrawing* cell : Cells())
        for (const SVCellBorder& border : cell->Borders()) EXPECT_EQ(border.colorIndex, 7);
    // Undo is not suspended here, yet no record keeps the cells: ClearCells destroys them
    // outright. The table itself stays usable with no cells, which the two calls after it rely on.
    table->ClearCells();
    EXPECT_TRUE(gone) << "the cells' objects go with them";
    EXPECT_EQ(table->GetColor(), 3);
    table->Layout(); // no columns: nothing to lay out
}

TEST_F(TableObjectTest, SetBoundsKeepsProportionsAndMoveLaysTheCellsOut) {
    SVUndoSuspender off(&doc);
    // Boundaries are running offsets from the table's origin and start at 0. Here the rows are 1
    // and 2 units high and the columns 2 and 1 wide. Stretching to 900 by 1200 gives 300 per row
    // unit and 400 per column unit, hence 0, 300, 900 and 0, 800, 1200.
    table->SetBoundaries({0, 1, 3}, {0, 2, 3});
    const double w = table->GetLineWidth();
    table->SetBounds(DRect{100, 200, 100 + 900 + w, 200 + 1200 + w});
    EXPECT_EQ(table->RowBoundaries(), (std::vector<double>{0, 300, 900}));
    EXPECT_EQ(table->ColumnBoundaries(), (std::vector<double>{0, 800, 1200}));
    EXPECT_EQ(table->Cell(1)->Extent(), (DRect{100, 1000, 400, 1400}));
    // Moving changes the origin but not the boundaries. Cell 2 is row 1, column 0, so from the
    // origin (0, 0) it runs from 300 to 900 down and from 0 to 800 across.
    table->MoveTo(DPoint{0, 0});
    EXPECT_EQ(table->Cell(2)->Extent(), (DRect{300, 0, 900, 800}));
    DPoint position;
    EXPECT_EQ(table->GetPosition(position), (DPoint{0, 0}));
    EXPECT_EQ(table->CellAt(DPoint{300, 799}), 2);
    EXPECT_EQ(table->CellAt(DPoint{300, 800}), 3) << "a cell holds its top and left edges";
    EXPECT_EQ(table->CellAt(DPoint{900, 10}), -1);
}

TEST_F(TableObjectTest, HitTestBandsAndBoundarySnapsCountInScreenPixels) {
    Grid(2, 2); // rows 1000..1600, columns 2000..3200
    DRect b;
    table->GetBounds(b);
    // The margin around the bounds is 6 pixels and half open: exactly 6 still hits at the top and
    // left but misses at the right and bottom. The bounds include the line width, so the right
    // edge is counted from 3200 + w.
    EXPECT_TRUE(table->HitTest(DPoint{b.top - 5 * P(), b.left - 5 * P()}));
    EXPECT_TRUE(table->HitTest(DPoint{b.top - 6 * P(), b.left - 6 * P()}));
    EXPECT_FALSE(table->HitTest(DPoint{1200, b.right + 6 * P()})) << "strict on the right";
    EXPECT_FALSE(table->HitTest(DPoint{b.bottom + 6 * P(), 2500})) << "strict at the bottom";

    // The margin bands begin just beyond 1 pixel outside the table and end at 9 pixels inclusive.
    // The field row serves both checks: 1400 down lies in row 1 and 2700 across lies in column 1,
    // so one expected index fits both.
    struct Band {
        double outside;
        int32_t row;
    } bands[] = {{P(), -1}, {P() + 0.01, 1}, {9 * P(), 1}, {9 * P() + 0.01, -1}};
    for (const Band& band : bands) {
        EXPECT_EQ(table->RowAtMargin(DPoint{1400, 2000 - band.outside}), band.row) << band.outside;
        EXPECT_EQ(table->ColumnAtMargin(DPoint{1000 - band.outside, 2700}), band.row) << band.outside;
    }
    // A boundary catches points less than 6 pixels away: at 5 the inner one, index 1 at 1300, is
    // found, at exactly 6 none is.
    EXPECT_EQ(table->NearestRowBoundary(DPoint{1300 + 5 * P(), 0}), 1);
    EXPECT_EQ(table->NearestRowBoundary(DPoint{1300 + 6 * P(), 0}), -1);
    SVUndoSuspender off(&doc);
    // Rows this thin put two boundaries within reach of one point. 1030 lies 30 below the origin,
    // as far from offset 0 as from offset 60, so a later boundary must be strictly nearer to
    // replace an earlier one.
    table->SetBoundaries({0, 60, 120}, {0, 600, 1200});
    EXPECT_EQ(table->NearestRowBoundary(DPoint{1030, 0}), 0) << "equal distances: the lower index";
}

// The drawing under a point: a cell's drawing inside a cell, the table's own drawing within 6
// pixels of a grid line unless the grid is ignored.
TEST_F(TableObjectTest, APointNearAGridLineStaysInTheTablesDrawing) {
    Grid(2, 2);
    const SVViewTransform& view = *page()->View();
    // Drawing_FindTextAt takes window pixels, so the document positions have to pass through the
    // page's view first.
    const auto pixel = [&](double y, double x) { return Point{View_DocToPixelY(view, y), View_DocToPixelX(view, x)}; };
    const double px = view.scale; // document units per pixel
    DPoint out;
    EXPECT_EQ(Drawing_FindTextAt(*page(), pixel(1150, 2300), out, false), table->Cell(0)) << "inside the first cell";
    // At 15 units a pixel this is x = 2525, well inside the first cell, yet the answer is the
    // page: near a line the press is meant for the table's grid and not for the cell's content.
    EXPECT_EQ(Drawing_FindTextAt(*page(), pixel(1150, 2600 - 5 * px), out, false), page())
        << "5 pixels from the column line";
    EXPECT_EQ(Drawing_FindTextAt(*page(), pixel(1150, 2600 - 5 * px), out, true), table->Cell(0)) << "grid ignored";
    EXPECT_EQ(Drawing_FindTextAt(*page(), pixel(1300 + 5 * px, 2900), out, false), page()) << "near a row line";
    EXPECT_EQ(Drawing_FindTextAt(*page(), pixel(1450, 2900), out, false), table->Cell(3));
}

TEST_F(TableObjectTest, ToolCursorNamesBandsEdgesCornersAndCrossings) {
    Grid(2, 2);
    const SVViewTransform& view = *page()->View();
    const auto at = [&](double y, double x) {
        return table->CursorAt(Point{View_DocToPixelY(view, y), View_DocToPixelX(view, x)});
    };
    // Where a row line and a column line meet, the crossing wins over either edge: (1300, 2600)
    // lies on both and gives 313, not 311 or 312. Opposite corners share a cursor, so top left and
    // bottom right give 313 and the other two 314.
    struct Case {
        double y, x;
        int32_t cursor;
        const char* name;
    } cases[] = {
        {1450, 2000 - 5 * P(), 316, "row band"},
        {1000 - 5 * P(), 2300, 315, "column band"},
        {1150, 2300, 2, "inside a cell"},
        {1150, 2600, 311, "column edge"},
        {1300, 2300, 312, "row edge"},
        {1000, 3200, 314, "top right"},
        {1600, 2000, 314, "bottom left"},
        {1000, 2000, 313, "top left"},
        {1600, 3200, 313, "bottom right"},
        {1300, 2600, 313, "inner crossing"},
    };
    for (const Case& c : cases) EXPECT_EQ(at(c.y, c.x), c.cursor) << c.name;
}

TEST_F(TableObjectTest, FlippingTwiceRestoresCellOrderAndWidths) {
    Grid(2, 3);
    SVUndoSuspender off(&doc);
    // Three different widths, 100, 200 and 300, make the mirroring visible: reversed they are 300,
    // 200 and 100, so the boundaries become 0, 300, 500, 600. Equal columns would hide a flip that
    // moved the cells but not their widths.
    table->SetBoundaries({0, 300, 600}, {0, 100, 300, 600});
    table->Layout();
    const std::vector<SVDrawing*> before = Cells();
    table->OnFlip(true);
    EXPECT_EQ(table->ColumnBoundaries(), (std::vector<double>{0, 300, 500, 600}));
    EXPECT_EQ(Cells()[0], before[2]);
    // A left-right flip reverses the cells within each row, so the last place of row 1 holds what
    // was its first cell, index 3.
    EXPECT_EQ(Cells()[5], before[3]);
    EXPECT_EQ(Cells()[0]->Extent().left, 2000) << "laid out again";
    table->OnFlip(true);
    EXPECT_EQ(Cells(), before);
    EXPECT_EQ(table->ColumnBoundaries(), (std::vector<double>{0, 100, 300, 600}));
    // The other direction swaps whole rows and keeps the order within them: index 0 now holds the
    // old index 3, and index 4, the middle of row 1, the old index 1.
    table->OnFlip(false);
    EXPECT_EQ(Cells()[0], before[3]);
    EXPECT_EQ(Cells()[4], before[1]);
}

TEST_F(TableObjectTest, FlipAndBorderChangesUndoAndRedo) {
    Grid(2, 3);
    table->SetBoundaries({0, 300, 600}, {0, 100, 300, 600});
    table->Layout();
    // Ends any step still open from the setup, so that the flip is recorded alone and one Undo
    // returns to exactly these boundaries.
    doc.CommitPendingUndo();
    const std::vector<SVDrawing*> before = Cells();
    table->Flip(true);
    doc.CommitPendingUndo();
    EXPECT_EQ(doc.UndoCode(), 218);
    EXPECT_EQ(Cells()[0], before[2]);
    doc.Undo();
    EXPECT_EQ(Cells(), before);
    EXPECT_EQ(table->ColumnBoundaries(), (std::vector<double>{0, 100, 300, 600}));
    doc.Redo();
    EXPECT_EQ(Cells()[0], before[2]) << "redo flips again";
    doc.Undo();

    const SVCellBorder left = table->GetCellBorder(1, kCellLeft);
    // The record has to be posted before the border changes, since it must take down the old
    // widths for Undo to restore.
    table->PostBordersUndo();
    SVCellBorder none = left;
    none.width = 0;
    table->SetCellBorder(1, kCellLeft, none);
    doc.CommitPendingUndo();
    EXPECT_EQ(doc.UndoCode(), 211);
    EXPECT_EQ(table->GetCellBorder(0, kCellRight).width, 0) << "both copies of the shared border";
    doc.Undo();
    EXPECT_EQ(table->GetCellBorder(1, kCellLeft).width, left.width);
    EXPECT_EQ(table->GetCellBorder(0, kCellRight).width, left.width);
    doc.Redo();
    EXPECT_EQ(table->GetCellBorder(0, kCellRight).width, 0);
}

TEST_F(TableObjectTest, ScalingStretchesFromTheMovedCornerAndUndoRestores) {
    Grid(2, 2);
    DRect before;
    table->GetBounds(before);
    VwTransform t;
    Transform_SetIdentity(t);
    // Doubles across and leaves the height alone. The bounds run from 2000 to 3200 + w, so their
    // centre 2600 + w/2 maps to 5200 + w. Moving the table there unstretched puts its left edge at
    // 4600 + w/2, and the doubling then grows it to the right from that edge.
    Transform_ScaleXY(t, 2, 1);
    table->Transform(t);
    doc.CommitPendingUndo();
    DRect after;
    table->GetBounds(after);
    EXPECT_NEAR(after.right - after.left, 2 * (before.right - before.left), 1e-6);
    EXPECT_NEAR(after.bottom - after.top, before.bottom - before.top, 1e-6);
    EXPECT_NEAR(after.left, before.left + before.right - (before.right - before.left) / 2, 1e-6)
        << "moved around the mapped centre, then stretched from its left edge";
    EXPECT_EQ(doc.UndoCode(), 203);
    doc.Undo();
    table->GetBounds(after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(table->ColumnBoundaries(), (std::vector<double>{0, 600, 1200}));
}

TEST_F(TableObjectTest, DeleteUndoRedoAndDeleteWhileSuspendedDestroysAtOnce) {
    PutSentinel(0);
    // Keeps adding the sentinel out of the step that deletes the table.
    doc.CommitPendingUndo();
    Objects_ToolState().type = 6;
    table->Delete();
    doc.CommitPendingUndo();
    EXPECT_TRUE(page()->KindList(SVObjectKind::Table).empty());
    EXPECT_FALSE(gone) << "the record holds the table";
    EXPECT_EQ(doc.UndoCode(), 252);
    doc.Undo();
    ASSERT_EQ(page()->KindList(SVObjectKind::Table).size(), 1u);
    EXPECT_EQ(page()->KindList(SVObjectKind::Table)[0], table);
    EXPECT_FALSE(table->IsDeleted());
    doc.Redo();
    EXPECT_TRUE(page()->KindList(SVObjectKind::Table).empty());
    // Brings the table back once more so that it can be deleted again, this time with no record to
    // hold it.
    doc.Undo();
    {
        SVUndoSuspender off(&doc);
        table->Delete();
    }
    // With undo suspended nothing keeps the table, so it is destroyed with its cells inside
    // Delete. The pointer table dangles from here on, and only the page may be asked.
    EXPECT_TRUE(gone);
    EXPECT_TRUE(page()->KindList(SVObjectKind::Table).empty());
    // The tool state outlives the test, so type 6 must not carry over into the next one.
    Objects_ToolState() = SVToolState{};
}

TEST_F(TableObjectTest, RenderDrawsOnlyTheCellsOfItsPassWithTheirBorders) {
    Grid(2, 2);
    {
        SVUndoSuspender off(&doc);
        table->SetBounds(DRect{0, 0, 1500, 1500}); // 100 pixels square at scale 15
    }
    OffscreenPort port = MakeOffscreen(Rect{0, 0, 200, 200});
    // Counts the pixels that are not white after one pass: 0 draws the cells whatever their
    // selection, 1 the selected ones and 2 the unselected ones. The port keeps its pixels between
    // calls, so it is painted white first, or the ink of an earlier pass would be counted again.
    const auto inked = [&](int32_t pass) {
        Port_SetForeColor(port.get(), kColorRefWhite);
        Port_PaintRect(port.get(), Rect{0, 0, 200, 200});
        Port_SetForeColor(port.get(), kColorRefBlack);
        table->Render(port.get(), nullptr, pass);
        return 200 * 200 - CountPixels(port.get(), Rect{0, 0, 200, 200}, kColorRefWhite);
    };
    EXPECT_EQ(inked(1), 0) << "pass 1 without selected cells draws nothing";
    EXPECT_GT(inked(0), 4 * 100) << "the four borders of the cells";
    EXPECT_EQ(inked(3), 0) << "unknown pass";
    table->SetSelected(true);
    // Selecting the table as a whole counts as selecting each of its cells, which leaves nothing
    // for the unselected pass.
    EXPECT_EQ(inked(2), 0) << "whole table selected: no unselected cell";
    table->SetSelected(false);
    table->SelectPart(0);
    const int32_t one = inked(1);
    EXPECT_GT(one, 0);
    EXPECT_LT(one, inked(0));
    // The port now holds pass 0 from the comparison just above, so this covers the whole table and
    // not just the selected cell. The table ends near pixel 100, and the square from 120 to 200
    // must have stayed white.
    EXPECT_EQ(CountPixels(port.get(), Rect{120, 120, 200, 200}, kColorRefWhite), 80 * 80) << "nothing outside";
    // Writes the widths straight into the cells, without SetCellBorder. Going through every cell
    // reaches both copies of each shared border; a single copy left wide would still be drawn.
    for (SVDrawing* cell : Cells())
        for (SVCellBorder& border : cell->Borders()) border.width = 0;
    EXPECT_EQ(inked(0), 0) << "borders of width 0 are not drawn";
}

// What the table writes to PostScript: per cell a clip to its rectangle around its objects, then
// its borders, each a line of the border's width.
TEST_F(TableObjectTest, PostScriptClipsEachCellAndStrokesItsBorders) {
    // Gathers the output in a string. The prolog is left empty so that the searches and the size
    // comparison see only what the table writes.
    struct Collected : PostScriptSink {
        void WriteText(const std::string& text) override { out += text; }
        void WriteProlog() override {}
        bool DrawsAttachedObjects() const override { return true; }
        std::string out;
    } sink;
    Grid(1, 2);
    table->DrawToPostScript(&sink);
    sink.FlushLine();
    size_t clips = 0;
    for (size_t at = sink.out.find("clip np"); at != std::string::npos; at = sink.out.find("clip np", at + 1)) {
        ++clips;
        // Searching back from just before the match skips the np that belongs to the clip itself
        // and finds the one that opened its path. An st between the two would mean that the path
        // was stroked before it became the clip.
        const size_t pathStart = sink.out.rfind("np", at - 1);
        ASSERT_NE(pathStart, std::string::npos);
        EXPECT_EQ(sink.out.substr(pathStart, at - pathStart).find("st"), std::string::npos)
            << "the clip path is not stroked: " << sink.out;
    }
    EXPECT_EQ(clips, Cells().size()) << "one clip a cell: " << sink.out;
    for (SVDrawing* cell : Cells())
        for (SVCellBorder& border : cell->Borders()) border.width = 0;
    // The clips are the same in both outputs, so the shorter text can only come from the missing
    // border lines.
    Collected none;
    table->DrawToPostScript(&none);
    none.FlushLine();
    EXPECT_LT(none.out.size(), sink.out.size()) << "no border lines without widths";
}

TEST_F(TableObjectTest, AddRowTakesTheTemplateBordersAndUndoRemovesIt) {
    Grid(2, 2);
    SVCellBorder dashed;
    dashed.lineType = 0;
    dashed.width = 45;
    dashed.colorIndex = 5;
    table->SetCellBorder(2, kCellBottom, dashed); // bottom of the last row
    table->SetCellBorder(0, kCellTop, dashed);    // top of the first row
    EXPECT_EQ(table->GetCellBorder(0, kCellTop).colorIndex, 5);

    // Inserts at index 2, behind the last row, with row 1 as the template. The two rows add up to
    // 600, so the new one gets 300 and starts at 1600. Its first cell has index 4, which is row 2
    // times 2 columns.
    table->AddRow(2, 1); // "Add Row After" on the last row
    doc.CommitPendingUndo();
    ASSERT_EQ(table->RowCount(), 3);
    EXPECT_EQ(table->RowBoundaries(), (std::vector<double>{0, 300, 600, 900})) << "the average height";
    EXPECT_EQ(table->GetCellBorder(4, kCellBottom).colorIndex, 5) << "new last row has the old bottom border";
    EXPECT_EQ(table->GetCellBorder(4, kCellBottom).lineType, 0);
    EXPECT_EQ(table->Cell(4)->Extent(), (DRect{1600, 2000, 1900, 2600}));
    EXPECT_EQ(doc.UndoCode(), 237);
    doc.Undo();
    EXPECT_EQ(table->RowCount(), 2);
    EXPECT_EQ(table->CellCount(), 4);

    table->AddRow(0, 1); // "Add Row Before" on row 0
    doc.CommitPendingUndo();
    EXPECT_EQ(table->GetCellBorder(0, kCellTop).colorIndex, 5) << "old top border on the new first row";
    EXPECT_EQ(table->GetCellBorder(0, kCellTop).width, 45);
}

TEST_F(TableObjectTest, AddColumnAndDeleteColumnKeepTheGridAndUndoBringsCellsBack) {
    Grid(2, 2);
    PutSentinel(3); // row 1, column 1
    // Inserting at index 1 pushes the old second column to index 2. The cell with the sentinel
    // goes from index 3 to 5, that is 1 * 3 + 2, without being rebuilt.
    table->AddColumn(1, 0);
    doc.CommitPendingUndo();
    ASSERT_EQ(table->ColumnCount(), 3);
    EXPECT_EQ(table->ColumnBoundaries(), (std::vector<double>{0, 600, 1200, 1800}));
    EXPECT_EQ(table->Cell(5)->CountObjects(), 1) << "the old cell (1, 1) is now (1, 2)";
    table->DeleteColumn(2);
    doc.CommitPendingUndo();
    EXPECT_EQ(table->CellCount(), 4);
    EXPECT_EQ(doc.UndoCode(), 240);
    EXPECT_FALSE(gone) << "the record holds the deleted cells";
    doc.Undo();
    ASSERT_EQ(table->CellCount(), 6);
    EXPECT_EQ(table->Cell(5)->CountObjects(), 1) << "the cell comes back with its object";
    EXPECT_EQ(table->Cell(5)->Owner(), table);
}

TEST_F(TableObjectTest, DeletingARowUndoesWithItsCellsObjectsBordersAndFormerHeight) {
    Grid(3, 2);
    // The middle row is 600 high among rows of 300, so Undo must restore a stored height: one
    // worked out from the average of the remaining rows would give 300.
    table->SetBoundaries({0, 300, 900, 1200}, {0, 600, 1200});
    table->Layout();
    PutSentinel(2); // row 1
    SVCellBorder red;
    red.lineType = 2;
    red.width = -1.0;
    red.colorIndex = 4;
    table->SetCellBorder(2, kCellLeft, red);
    doc.CommitPendingUndo();
    table->DeleteRow(1);
    doc.CommitPendingUndo();
    EXPECT_EQ(table->RowBoundaries(), (std::vector<double>{0, 300, 600})) << "the rows below move up";
    EXPECT_EQ(doc.UndoCode(), 238);
    doc.Undo();
    ASSERT_EQ(table->RowCount(), 3);
    EXPECT_EQ(table->RowBoundaries(), (std::vector<double>{0, 300, 900, 1200})) << "its own height, 600";
    EXPECT_EQ(table->Cell(2)->CountObjects(), 1);
    EXPECT_EQ(table->GetCellBorder(2, kCellLeft).colorIndex, 4);
    EXPECT_EQ(table->Cell(2)->Extent(), (DRect{1300, 2000, 1900, 2600}));
    doc.Redo();
    EXPECT_EQ(table->RowCount(), 2);
    doc.CommitPendingUndo();
    // After the Redo two rows are left, hence three row boundaries. The columns of 200 and 1000 do
    // for widths what the uneven rows did for heights.
    table->SetBoundaries({0, 300, 600}, {0, 200, 1200});
    table->DeleteColumn(0);
    doc.CommitPendingUndo();
    EXPECT_EQ(table->ColumnBoundaries(), (std::vector<double>{0, 1000}));
    doc.Undo();
    EXPECT_EQ(table->ColumnBoundaries(), (std::vector<double>{0, 200, 1200})) << "a column keeps its width too";
    {
        SVUndoSuspender off(&doc);
        table->DeleteRow(0);
        // The first call leaves one row and this one is refused, so a table never loses its last
        // row this way.
        table->DeleteRow(0);
    }
    EXPECT_EQ(table->RowCount(), 1) << "the last row stays";
}

TEST_F(TableObjectTest, SharedBordersStayEqualAndMixedFieldsAreLeftAlone) {
    Grid(2, 2);
    // Only the width is a real value here. A mixed field means that it should not be touched, so
    // both copies of the shared border take 60 and keep their own line type and colour.
    SVCellBorder wide;
    wide.lineType = kBorderStyleMixed;
    wide.width = 60;
    wide.colorIndex = kBorderColorMixed;
    table->SetCellBorder(0, kCellRight, wide);
    EXPECT_EQ(table->GetCellBorder(1, kCellLeft).width, 60) << "the facing border of the neighbour";
    EXPECT_EQ(table->GetCellBorder(1, kCellLeft).colorIndex, 3) << "mixed colour leaves it";
    EXPECT_EQ(table->GetCellBorder(0, kCellRight).lineType, 1);
    table->SetCellBorder(0, kCellBottom, wide);
    EXPECT_EQ(table->GetCellBorder(2, kCellTop).width, 60);
    // Row 0 has nothing above it, so there is no neighbour and -1 is the answer. To the left of
    // row 1, column 1 lies index 1 * 2 + 0 = 2.
    EXPECT_EQ(table->NeighbourCell(0, 0, kCellTop), -1);
    EXPECT_EQ(table->NeighbourCell(1, 1, kCellLeft), 2);
    EXPECT_EQ(table->GetCellBorder(0, 7).width, table->GetLineWidth()) << "no side: a fresh default";
}

TEST_F(TableObjectTest, CellAlignmentSetsTargetedCellsWithUndoAndReportsRowState) {
    Grid(2, 2);
    table->SelectPart(1);
    table->SetCellAlignment(177);
    doc.CommitPendingUndo();
    EXPECT_EQ(table->Cell(1)->HorizontalAlignment(), 177);
    EXPECT_EQ(table->Cell(0)->HorizontalAlignment(), 0);
    EXPECT_EQ(table->RowAlignmentState(0, 177), 0) << "the first cell has none";
    // The answer goes by the first cell of the line. Column 1 starts with the cell just set and
    // answers 1, although the cell below it was not selected.
    EXPECT_EQ(table->ColumnAlignmentState(1, 177), 1);
    EXPECT_EQ(table->ColumnAlignmentState(1, 180), 0);
    EXPECT_EQ(doc.UndoCode(), 216);
    doc.Undo();
    EXPECT_EQ(table->Cell(1)->HorizontalAlignment(), 0);
    table->SetSelected(false);
    // The number itself decides which of the two alignments is set: 177 went to the horizontal one
    // and 181 goes to the vertical one. 0 clears both.
    table->SetCellAlignment(181); // nothing selected: every cell
    for (SVDrawing* cell : Cells()) EXPECT_EQ(cell->VerticalAlignment(), 181);
    table->SetCellAlignment(0);
    for (SVDrawing* cell : Cells()) EXPECT_EQ(cell->VerticalAlignment() + cell->HorizontalAlignment(), 0);
}

TEST(CellBorderTest, ApplyAndMergeHonourMixedValues) {
    SVCellBorder target;
    target.width = 20;
    // The last field of the target, value, tells whether anything was copied: it stays 0 when all
    // three fields are mixed and becomes 1 as soon as one real field is taken over.
    CellBorder_Apply(target, SVCellBorder{kBorderStyleMixed, kBorderWidthMixed, kBorderColorMixed, 0});
    EXPECT_EQ(target.width, 20);
    EXPECT_EQ(target.value, 0) << "nothing copied, nothing changed";
    CellBorder_Apply(target, SVCellBorder{0, kBorderWidthMixed, kBorderColorMixed, 0});
    EXPECT_EQ(target.lineType, 0);
    EXPECT_EQ(target.value, 1);

    CellBorderAccumulator all;
    CellBorder_Merge(all, SVCellBorder{1, 20, 3, 0});
    // Widths 0.4 apart count as equal and the first one, 20, is kept. The next merge brings 21, a
    // full unit away, with another line type and colour, so all three fields turn mixed.
    CellBorder_Merge(all, SVCellBorder{1, 20.4, 3, 0});
    EXPECT_EQ(all.border.width, 20) << "within half a unit";
    CellBorder_Merge(all, SVCellBorder{0, 21, 4, 0});
    EXPECT_EQ(all.border.width, kBorderWidthMixed);
    EXPECT_EQ(all.border.colorIndex, kBorderColorMixed);
    EXPECT_EQ(all.border.lineType, kBorderStyleMixed);
}

} // namespace
