// Where a press or the pointer falls in a template document's grid pane, its scroll range and
// steps, and the limits of the splitter and corner drags.
#include <gtest/gtest.h>

#include "palettes/templates/portable/TemplatePaneGeometry.h"

namespace {

// 2 rows, 3 columns of 80 x 60 cells in a pane of 125 pixels.
constexpr TemplatePaneGrid kPaneGrid{125, 2, 3, 80, 60};

// The grid is 240 pixels wide and 120 high, so the square covers 115 to 119 down and 235 to 239
// across. The scroll is added to the vertical position: at 30, a point at 89 stands for 119.
TEST(TemplatePaneGeometryTest, TheCornerSquareIsTheLastFivePixelsOfBothAxesAndFollowsTheScroll) {
    struct Case {
        int scroll, v, h;
        bool hit;
    } cases[] = {
        {0, 119, 239, true},  {0, 115, 235, true},  {0, 119, 240, false}, {0, 120, 239, false},
        {0, 114, 239, false}, {0, 119, 234, false}, {30, 89, 239, true},  {30, 119, 239, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TemplatePane_HitCorner(kPaneGrid, c.scroll, c.v, c.h), c.hit) << c.scroll << " " << c.v << "," << c.h;
}

// The splitter band wins over the corner. In the 100-pixel pane it begins at 95, so the point
// 116,238 gives the splitter although it also lies in the corner square.
TEST(TemplatePaneGeometryTest, ThePointerIsTheArrowOverCellsTheCornerCursorOnTheCornerAndTheSplitterBelow) {
    EXPECT_EQ(TemplatePane_CursorAt(kPaneGrid, 0, 30, 40), 0);
    EXPECT_EQ(TemplatePane_CursorAt(kPaneGrid, 0, 119, 239), kCursorTemplateCorner);
    EXPECT_EQ(TemplatePane_CursorAt(kPaneGrid, 0, 119, 300), 0);
    EXPECT_EQ(TemplatePane_CursorAt(kPaneGrid, 0, 120, 100), kCursorTemplateSplitter) << "the band begins 5 above the pane's end";
    EXPECT_EQ(TemplatePane_CursorAt(kPaneGrid, 0, 124, 100), kCursorTemplateSplitter);
    // A pane lower than the grid: the band covers the corner.
    EXPECT_EQ(TemplatePane_CursorAt(TemplatePaneGrid{100, 2, 3, 80, 60}, 0, 116, 238), kCursorTemplateSplitter);
}

// Cells count from 0, as row times columns plus column: 119,239 is row 1, column 2, so 1 * 3 + 2 =
// 5. With a scroll of 40, a press at 30 stands for 70 and falls in row 1.
TEST(TemplatePaneGeometryTest, APressFindsItsCellRowByRowAndNoneBesideOrBelowTheGrid) {
    struct Case {
        int scroll, v, h, cell;
    } cases[] = {
        {0, 0, 0, 0},     {0, 59, 79, 0},  {0, 30, 80, 1},   {0, 30, 239, 2},  {0, 60, 0, 3},
        {0, 119, 239, 5}, {0, 30, 240, -1}, {0, 120, 10, -1}, {40, 30, 10, 3}, {40, 90, 10, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TemplatePane_CellAt(kPaneGrid, c.scroll, c.v, c.h), c.cell) << c.scroll << " " << c.v << "," << c.h;
    EXPECT_EQ(TemplatePane_CellAt(TemplatePaneGrid{125, 0, 3, 80, 60}, 0, 1, 1), -1) << "no rows";
}

TEST(TemplatePaneGeometryTest, TheScrollRangeAndPageFollowTheCellsThatFitThePane) {
    // The grid's height plus the 5-pixel band, less the pane, is 120 + 5 - 200 = -75, which is
    // held at 0.
    EXPECT_EQ(TemplatePane_ScrollMaximum(TemplatePaneGrid{200, 2, 3, 80, 60}), 0) << "it would be -75";
    EXPECT_EQ(TemplatePane_ScrollMaximum(TemplatePaneGrid{61, 2, 3, 80, 60}), 64);
    // Four cells of 48 take 192 of the 200 pixels, yet a page moves only three, so a row stays in
    // view.
    EXPECT_EQ(TemplatePane_PageStep(TemplatePaneGrid{200, 4, 3, 80, 48}), 144) << "3 cells of 48";
    EXPECT_EQ(TemplatePane_PageStep(TemplatePaneGrid{61, 2, 3, 80, 60}), 60) << "at least one cell";
}

TEST(TemplatePaneGeometryTest, TheSplitterStaysBetween61AndTheWindowsBottomLess72AndCellsAtLeast16) {
    // The pane grows by the pointer's travel: 125 + (162 - 122) = 165.
    EXPECT_EQ(TemplatePane_DraggedPaneHeight(125, 122, 162, 0, 500), 165);
    EXPECT_EQ(TemplatePane_DraggedPaneHeight(125, 122, 2, 0, 500), 61);
    // The upper limit is 500 - 72 = 428. For a window of 100 it would be 28, and there the lower
    // limit of 61 wins.
    EXPECT_EQ(TemplatePane_DraggedPaneHeight(125, 122, 490, 0, 500), 428);
    EXPECT_EQ(TemplatePane_DraggedPaneHeight(125, 122, 490, 0, 100), 61) << "a window too low keeps the least";
    EXPECT_EQ(TemplatePane_DraggedCellSize(250, 3), 83) << "10 pixels more over 3 columns: 3 each";
    EXPECT_EQ(TemplatePane_DraggedCellSize(241, 3), 80);
    EXPECT_EQ(TemplatePane_DraggedCellSize(10, 3), 16);
}

} // namespace
