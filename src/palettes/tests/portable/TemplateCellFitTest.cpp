// A template cell's scale and picture rectangle: the drawing fits inside the cell's two-pixel
// margin along its longer axis and is centred along the other.
#include <gtest/gtest.h>

#include <vector>

#include "palettes/templates/portable/TemplateCellFit.h"

namespace {

TEST(TemplateCellFit, ScaleOfTheLongerAxisAndNotBelowTheMinimum) {
    struct Case {
        double width, height;
        int32_t cellWidth, cellHeight;
        double minimum, scale;
    };
    for (const Case& c : {Case{1200, 600, 64, 64, 0, 21}, Case{600, 1200, 64, 34, 0, 41},
                          Case{0, 0, 64, 64, 0, 1}, Case{0, 0, 64, 64, 7.5, 7.5},
                          Case{300, 300, 3, 2, 0, 301}}) { // a cell of no inner room: one pixel
        SCOPED_TRACE(c.width);
        EXPECT_DOUBLE_EQ(TemplateCell_Scale(c.width, c.height, c.cellWidth, c.cellHeight, c.minimum), c.scale);
    }
    // The fitted drawing leaves the margin.
    const double scale = TemplateCell_Scale(5000, 100, 100, 100, 0);
    EXPECT_LE(5000 / scale, 96.0);
}

TEST(TemplateCellFit, SmallerBoundsAreCentredInACellSizedRectangle) {
    struct Case {
        Rect bounds;
        Rect picture;
    };
    for (const Case& c : {Case{{10, 20, 40, 50}, {-5, 5, 55, 65}}, Case{{0, 0, 60, 20}, {0, -20, 60, 40}},
                          Case{{0, 0, 0, 0}, {-30, -30, 30, 30}}, Case{{5, 5, 95, 95}, {5, 5, 65, 65}}}) {
        const Rect r = TemplateCell_PictureRect(c.bounds, 60, 60);
        EXPECT_EQ((std::vector<int32_t>{r.top, r.left, r.bottom, r.right}),
                  (std::vector<int32_t>{c.picture.top, c.picture.left, c.picture.bottom, c.picture.right}))
            << c.bounds.top << "," << c.bounds.left;
    }
}

} // namespace
