// The borders of selected table cells as the Table Borders dialog sees and sets them: which sides
// are outer edges of a whole or partly selected table, the six lines gathered from the cells and
// what one value of them shows, the setting buttons, the diagram's toggles, and OK setting the
// cells' borders (shared sides on both cells, mixed fields left alone).
#include <gtest/gtest.h>

#include <set>

#include "editing/commands/TableBorders.h"
#include "editing/tests/EditingFixture.h"
#include "graphics/SVTable.h"

namespace {

class TableBordersTest : public editfix::EditingTest {
protected:
    TableBordersTest() {
        doc.MutableSettings()[SVSettingId::LineWidth] = SVSettingValue::FromDouble(20);
        table = Drawing_CreateTable(Page(), -1);
        table->AddRow(2, -1);
        table->AddColumn(2, -1); // 3 x 3, cells 0 to 8 row by row
        doc.CommitPendingUndo();
        doc.ClearModified();
    }
    SvSelection& Selection() { return *Drawing_UserSelection(Page(), true); }
    void SelectCells(const std::set<int32_t>& cells) {
        table->SetSelected(false);
        for (int32_t cell : cells)
            table->SelectPart(cell);
    }
    void SelectWhole() {
        table->SetSelected(false);
        table->SetSelected(true);
    }
    static SVCellBorder Border(double width, int32_t style, int32_t colour) {
        SVCellBorder b;
        b.width = width;
        b.lineType = style;
        b.colorIndex = colour;
        return b;
    }

    SVTable* table = nullptr;
};

TEST_F(TableBordersTest, OuterEdgesOfWholeAndPartlySelectedTables) {
    const struct {
        const char* name;
        std::set<int32_t> selected; // empty: the whole table
        int32_t cell, side;
        bool outer;
    } cases[] = {
        {"whole: the table's top edge", {}, 1, kCellTop, true},
        {"whole: the left edge", {}, 3, kCellLeft, true},
        {"whole: between two cells", {}, 0, kCellRight, false},
        {"whole: the centre cell's bottom", {}, 4, kCellBottom, false},
        {"one cell: every side faces an unselected cell", {4}, 4, kCellTop, true},
        {"one cell: its right side", {4}, 4, kCellRight, true},
        {"one cell: a side of an unselected cell", {4}, 1, kCellBottom, false},
        {"a pair: the side between them", {0, 1}, 0, kCellRight, false},
        {"a pair: the side below, facing an unselected cell", {0, 1}, 0, kCellBottom, true},
        {"a pair: the far side of the second", {0, 1}, 1, kCellRight, true},
        {"a pair: the table's edge", {0, 1}, 1, kCellTop, true},
    };
    for (const auto& c : cases) {
        if (c.selected.empty())
            SelectWhole();
        else
            SelectCells(c.selected);
        EXPECT_EQ(TableBorders_IsOuterEdge(Selection(), *table, c.cell, c.side), c.outer) << c.name;
    }
    table->SetSelected(false);
    EXPECT_FALSE(TableBorders_IsOuterEdge(Selection(), *table, 1, kCellTop)) << "a table not selected";
}

TEST_F(TableBordersTest, GatheredLinesShowWhatTheSelectedCellsShare) {
    SelectWhole();
    TableBorderLines lines = TableBorders_Gather(Selection());
    for (const CellBorderAccumulator& line : lines) {
        EXPECT_TRUE(line.holds);
        EXPECT_EQ(line.border.width, 20) << "new cells draw the drawing's line width";
        EXPECT_EQ(line.border.colorIndex, 3);
        EXPECT_EQ(line.border.lineType, 1);
    }
    EXPECT_EQ(TableBorders_Common(lines).width, 20);

    // A red top on the middle of the first row and a wide line under the first cell mix those lines.
    table->SetCellBorder(1, kCellTop, Border(20, 1, 4));
    table->SetCellBorder(0, kCellBottom, Border(60, 1, 3));
    lines = TableBorders_Gather(Selection());
    EXPECT_EQ(lines[kOuterTop].border.colorIndex, kBorderColorMixed);
    EXPECT_EQ(lines[kOuterTop].border.width, 20);
    EXPECT_EQ(lines[kInnerHorizontal].border.width, kBorderWidthMixed);
    EXPECT_EQ(lines[kInnerHorizontal].border.colorIndex, 3);
    EXPECT_EQ(lines[kOuterBottom].border.colorIndex, 3);
    const SVCellBorder common = TableBorders_Common(lines);
    EXPECT_EQ(common.colorIndex, kBorderColorMixed);
    EXPECT_EQ(common.width, kBorderWidthMixed);
    EXPECT_EQ(common.lineType, 1);

    // One cell: its four sides are the outer lines; the inner lines get nothing and keep the default.
    SelectCells({0});
    lines = TableBorders_Gather(Selection());
    EXPECT_EQ(lines[kOuterBottom].border.width, 60);
    EXPECT_FALSE(lines[kInnerHorizontal].holds);
    EXPECT_EQ(lines[kInnerHorizontal].border.width, 20);
    EXPECT_EQ(TableBorders_Common(lines).width, kBorderWidthMixed) << "60 below, 20 elsewhere";
}

TEST_F(TableBordersTest, SettingButtonsAndDiagramToggles) {
    SelectWhole();
    TableBorderLines lines = TableBorders_Gather(Selection());
    const SVCellBorder red = Border(60, 0, 4);
    TableBorders_ApplySetting(lines, 5, red); // Box
    for (TableBorderLine l : {kOuterTop, kOuterBottom, kOuterLeft, kOuterRight})
        EXPECT_EQ(lines[l].border.colorIndex, 4) << l;
    EXPECT_EQ(lines[kInnerVertical].border.colorIndex, 3) << "Box leaves the inner lines";
    TableBorders_ApplySetting(lines, 6, red); // All
    EXPECT_EQ(lines[kInnerVertical].border.width, 60);
    EXPECT_EQ(lines[kInnerVertical].border.lineType, 0);
    TableBorders_ApplySetting(lines, 4, red); // None
    for (const CellBorderAccumulator& line : lines) {
        EXPECT_EQ(line.border.width, 0);
        EXPECT_EQ(line.border.colorIndex, 4) << "None keeps the colours";
    }

    // A line clicked twice with one value goes on and then off; a mixed colour keeps the line's.
    CellBorderAccumulator& top = lines[kOuterTop];
    TableBorders_Toggle(top, red);
    EXPECT_EQ(top.border.width, 60);
    EXPECT_EQ(top.border.value, 1) << "marked changed";
    TableBorders_Toggle(top, red);
    EXPECT_EQ(top.border.width, 0);
    TableBorders_Toggle(top, Border(40, 1, kBorderColorMixed));
    EXPECT_EQ(top.border.width, 40);
    EXPECT_EQ(top.border.lineType, 1);
    EXPECT_EQ(top.border.colorIndex, 4);
}

TEST_F(TableBordersTest, OkSetsTheSidesOfTheSelectedCellsOnBothCellsOfASharedSide) {
    // The centre cell with a box: its four sides, and the facing sides of its neighbours.
    SelectCells({4});
    TableBorderLines lines = TableBorders_Gather(Selection());
    TableBorders_ApplySetting(lines, 5, Border(80, 0, 5));
    TableBorders_Apply(Selection(), lines);
    for (int32_t side : {kCellTop, kCellLeft, kCellBottom, kCellRight})
        EXPECT_EQ(table->GetCellBorder(4, side).width, 80) << side;
    EXPECT_EQ(table->GetCellBorder(1, kCellBottom).colorIndex, 5) << "the cell above shares the side";
    EXPECT_EQ(table->GetCellBorder(5, kCellLeft).lineType, 0);
    EXPECT_EQ(table->GetCellBorder(1, kCellTop).width, 20) << "other sides stay";
    EXPECT_TRUE(doc.IsModified()) << "the change is to be saved";
    EXPECT_EQ(doc.PendingUndo() ? doc.PendingUndo()->records.size() : 0u, 1u) << "one record of the table's borders";

    // The whole table with mixed widths and a new colour: the colours change, the widths stay.
    SelectWhole();
    lines = TableBorders_Gather(Selection());
    TableBorders_ApplySetting(lines, 6, Border(kBorderWidthMixed, kBorderStyleMixed, 6));
    TableBorders_Apply(Selection(), lines);
    EXPECT_EQ(table->GetCellBorder(4, kCellTop).width, 80);
    EXPECT_EQ(table->GetCellBorder(4, kCellTop).lineType, 0);
    EXPECT_EQ(table->GetCellBorder(0, kCellTop).width, 20);
    EXPECT_EQ(table->GetCellBorder(0, kCellTop).lineType, 1);
    for (int32_t cell = 0; cell < table->CellCount(); ++cell)
        EXPECT_EQ(table->GetCellBorder(cell, kCellRight).colorIndex, 6) << cell;

    // None: every width 0, colours and styles kept.
    lines = TableBorders_Gather(Selection());
    TableBorders_ApplySetting(lines, 4, Border(20, 1, 3));
    TableBorders_Apply(Selection(), lines);
    for (int32_t cell = 0; cell < table->CellCount(); ++cell)
        for (int32_t side : {kCellTop, kCellLeft, kCellBottom, kCellRight}) {
            EXPECT_EQ(table->GetCellBorder(cell, side).width, 0) << cell << " " << side;
            EXPECT_EQ(table->GetCellBorder(cell, side).colorIndex, 6);
        }
    EXPECT_EQ(table->GetCellBorder(4, kCellTop).lineType, 0);
}

} // namespace
