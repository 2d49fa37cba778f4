// The device-free arithmetic of printing: the order of the printed sheets with ranges and copies,
// where the document area falls on each sheet, the header and footer box and the registration
// marks of the corner pages.
#include <gtest/gtest.h>

#include "drawing/portable/PrintLayout.h"

#include <string>
#include <vector>

namespace {

// Joins the numbers with no separator, so a result is unambiguous only while each page number has
// one digit.
std::string Numbers(const std::vector<PrintedPage>& pages) {
    std::string text;
    for (const PrintedPage& p : pages)
        text += std::to_string(p.number);
    return text;
}

// A letter sheet at 300 dots per inch (s = 4.8), printable area inset by 75 pixels.
PagePlacementInput Letter(int32_t across, int32_t down) {
    PagePlacementInput in;
    in.unitsPerPixel = 4.8;
    // Rect lists top, left, bottom, right. The origin is the corner of the printable area, so the
    // sheet of 3300 by 2550 pixels starts at -75 on both axes.
    in.paper = Rect{-75, -75, 3300 - 75, 2550 - 75};
    for (double& m : in.margins)
        m = 720.0;
    in.across = across;
    in.down = down;
    // 12240 / 4.8 = 2550 and 15840 / 4.8 = 3300, so the document covers the given number of sheets
    // exactly and leaves nothing to centre.
    in.documentWidth = 12240.0 * across;
    in.documentHeight = 15840.0 * down;
    in.pageWidth = in.documentWidth;
    in.pageHeight = in.documentHeight;
    return in;
}

TEST(PrintPageSequence, RangesAndCopies) {
    // Pages are numbered row by row: in a grid of 2 by 2, page 2 is column 1 of row 0 and page 3
    // is column 0 of row 1.
    const auto range = PrintLayout_PageSequence(2, 2, 2, 3, 1, false);
    ASSERT_EQ(range.size(), 2u);
    EXPECT_EQ(range[0].column, 1);
    EXPECT_EQ(range[0].row, 0);
    EXPECT_EQ(range[1].column, 0);
    EXPECT_EQ(range[1].row, 1);
    EXPECT_EQ(Numbers(PrintLayout_PageSequence(2, 2, 1, 4, 2, true)), "12341234");
    EXPECT_EQ(Numbers(PrintLayout_PageSequence(2, 2, 1, 4, 2, false)), "11223344");
    EXPECT_EQ(Numbers(PrintLayout_PageSequence(1, 1, 1, 9999, 0, false)), "1") << "no copies count as one";
    EXPECT_TRUE(PrintLayout_PageSequence(2, 1, 3, 9, 1, true).empty()) << "a range beyond the grid";
}

TEST(PrintPagePlacement, OnePageDocumentFillsTheSheet) {
    const PagePlacementInput in = Letter(1, 1);
    const PagePlacement p = PrintLayout_PlacePage(in, 0, 0);
    EXPECT_EQ(p.portOrigin, (Point{74, 74})) << "coordinates measured from the sheet's edge";
    EXPECT_DOUBLE_EQ(p.viewOriginX, 0.0);
    EXPECT_DOUBLE_EQ(p.viewOriginY, 0.0);
    EXPECT_EQ(p.clip, (Rect{0, 0, 3300, 2550})) << "no centring margins for an exactly fitting document";
    EXPECT_EQ(p.marginsPixels, (Rect{150, 150, 150, 150}));
}

TEST(PrintPagePlacement, SmallerDocumentIsCentredAndLaterPagesScroll) {
    PagePlacementInput in = Letter(2, 1);
    in.documentWidth = 2 * 12240.0 - 2400.0; // 2400 units (500 pixels) narrower than the two sheets
    in.overlap = 480.0;                      // 100 pixels
    const PagePlacement first = PrintLayout_PlacePage(in, 0, 0);
    // Two sheets give 5100 pixels, less 100 of overlap 5000. The document takes 22080 / 4.8 =
    // 4600, which leaves 400, or 200 on each side.
    const int32_t hx = (500 - 100) / 2; // the overlap shrinks the whole printed area
    EXPECT_EQ(first.portOrigin, (Point{74, 74 - hx}));
    EXPECT_EQ(first.clip, (Rect{0, 0, 3300, 2550 - hx}));
    const PagePlacement second = PrintLayout_PlacePage(in, 1, 0);
    EXPECT_EQ(second.portOrigin, (Point{74, 74}));
    // The second sheet starts at document pixel 2450 - 200 = 2250, while the first ended at 2550 -
    // 200 = 2350, so the 100 pixels of overlap appear on both.
    EXPECT_DOUBLE_EQ(second.viewOriginX, (2550 - 100) * 4.8 - hx * 4.8);
    EXPECT_EQ(second.clip.right, 2550 - hx) << "the last column keeps its centring margin free";

    in.poster = true;
    const PagePlacement poster = PrintLayout_PlacePage(in, 1, 0);
    // Letter set pageWidth and the test left it alone, so half of it is 12240 units, whatever the
    // narrower documentWidth.
    EXPECT_DOUBLE_EQ(poster.viewOriginX, in.pageWidth / 2);
    EXPECT_EQ(poster.clip, (Rect{0, 0, 3300, 2550}));
    EXPECT_EQ(poster.portOrigin, (Point{-(-75 + 150 + 1), -(-75 + 150 + 1)}));
}

TEST(PrintHeaderFooterBox, SpansTheWholePrintedAreaLessMargins) {
    const PagePlacementInput in = Letter(2, 1);
    const PagePlacement p = PrintLayout_PlacePage(in, 1, 0);
    const HeaderFooterBox box = PrintLayout_HeaderFooterBox(in, p, 1, 0);
    // 300 is the left and right margin together. The box is placed relative to the current sheet,
    // so in column 1 it starts one sheet's inner width, 2250 pixels, to the left.
    EXPECT_EQ(box.left, -(2550 - 300));
    EXPECT_EQ(box.right, box.left + 2 * 2550 - 2 * 300);
    EXPECT_EQ(box.bottom, 3300 - 300);
    EXPECT_EQ(box.portOrigin, (Point{-76, -76}));
}

TEST(PrintRegistrationMarks, OnlyOnCornerPages) {
    EXPECT_EQ(PrintLayout_RegistrationMarks(0, 0, 1, 1, 113, 38, 2000, 3000).size(), 8u)
        << "a single page is all four corners";
    EXPECT_TRUE(PrintLayout_RegistrationMarks(1, 1, 3, 3, 113, 38, 2000, 3000).empty());
    // Column 2 of row 0 touches the corner at h = 2000, v = 0. Its two marks lie outside that
    // corner, running from 113 pixels away to 38 pixels away.
    const auto topRight = PrintLayout_RegistrationMarks(2, 0, 3, 3, 113, 38, 2000, 3000);
    ASSERT_EQ(topRight.size(), 2u);
    EXPECT_EQ(topRight[0].from, (Point{0, 2113}));
    EXPECT_EQ(topRight[0].to, (Point{0, 2038}));
    EXPECT_EQ(topRight[1].from, (Point{-113, 2000}));
}

} // namespace
