// The cells of a template palette's grid: their count across and down, the cell under a point
// (the frame's right and bottom edges outside, a pull-out's drag strip first taken off) and the
// rectangle of a cell, row by row for a template and column by column for the list of palettes.
#include <gtest/gtest.h>

#include "palettes/templates/portable/TemplatePaletteGeometry.h"

namespace {

// A grid picture of 240 x 120 pixels in cells of 60: 4 columns, 2 rows.
constexpr TemplatePaletteGrid kGrid{240, 120, 60, 60, false, true};

TEST(TemplatePaletteGeometryTest, CellsAcrossAndDownRoundUpAndACellSizeBelowOneGivesNone) {
    EXPECT_EQ(TemplatePalette_Columns(kGrid), 4);
    EXPECT_EQ(TemplatePalette_Rows(kGrid), 2);
    TemplatePaletteGrid partial = kGrid;
    partial.width = 241; // a frame a pixel wider
    EXPECT_EQ(TemplatePalette_Columns(partial), 5);
    TemplatePaletteGrid zero = kGrid;
    zero.cellWidth = 0;
    EXPECT_EQ(TemplatePalette_Columns(zero), 0);
    EXPECT_EQ(TemplatePalette_CellAt(zero, 10, 10), -1) << "a damaged cell size divides nothing";
}

TEST(TemplatePaletteGeometryTest, TheCellUnderAPointWithTheEdgesOutsideAndThePullOutStripTakenOff) {
    struct Case {
        bool pullOut;
        int v, h, cell;
    } cases[] = {
        {false, 0, 0, 1},    {false, 59, 59, 1},  {false, 0, 60, 2},  {false, 60, 0, 5},   {false, 119, 239, 8},
        {false, 120, 10, -1}, {false, 10, 240, -1}, {false, -1, 10, -1}, {true, 10, 0, 1},  {true, 5, 0, -1},
        {true, 70, 0, 5},    {true, 129, 239, 8}, {true, 130, 0, -1},
    };
    for (const Case& c : cases) {
        TemplatePaletteGrid grid = kGrid;
        grid.pullOut = c.pullOut;
        EXPECT_EQ(TemplatePalette_CellAt(grid, c.v, c.h), c.cell) << c.pullOut << " " << c.v << "," << c.h;
    }
}

TEST(TemplatePaletteGeometryTest, CellRectanglesRowByRowAndColumnByColumn) {
    const Rect sixth = TemplatePalette_CellRect(kGrid, 6);
    EXPECT_EQ(sixth.top, 60);
    EXPECT_EQ(sixth.left, 60);
    EXPECT_EQ(sixth.bottom, 119);
    EXPECT_EQ(sixth.right, 119);
    TemplatePaletteGrid list = kGrid;
    list.inRows = false;
    list.pullOut = true;
    const Rect third = TemplatePalette_CellRect(list, 3);
    EXPECT_EQ(third.top, 10) << "down the first column, then the next";
    EXPECT_EQ(third.left, 60);
    EXPECT_EQ(TemplatePalette_CellAt(list, 15, 70), 3);
}

TEST(TemplatePaletteGeometryTest, TemplatesListRunsDownColumnsOfBoundedLength) {
    const struct {
        int32_t entries, room, rows, columns;
    } cases[] = {
        {45, 40, 23, 2}, // room above 30 loses 10: 30 a column, so two columns share the 45
        {4, 40, 4, 1},   {1, 3, 1, 1},    {25, 5, 9, 3}, // room below 10 counts as 10
        {30, 30, 30, 1}, {31, 30, 16, 2}, {0, 40, 0, 0},
    };
    for (const auto& c : cases) {
        const TemplatesListLayout layout = TemplatesList_Layout(c.entries, c.room);
        EXPECT_EQ(layout.rows, c.rows) << c.entries << " in " << c.room;
        EXPECT_EQ(layout.columns, c.columns) << c.entries << " in " << c.room;
    }
}

} // namespace
