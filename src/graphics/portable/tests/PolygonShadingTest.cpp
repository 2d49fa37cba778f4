// The graded fill's geometry: a highlight toward the upper left and copies shrinking toward it.
#include <gtest/gtest.h>

#include "graphics/portable/PolygonShading.h"

namespace {

TEST(PolygonShading, HighlightLiesTowardTheUpperLeftAndStepsShrinkTowardIt) {
    // y comes first, so the outline starts at the upper left and runs along the top.
    const std::vector<DPoint> square{{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    const ShadeHighlight h = Shade_ComputeHighlight(square);
    EXPECT_EQ(h.centre, (DPoint{50, 50}));
    EXPECT_LT(h.offset.x, 0);
    EXPECT_LT(h.offset.y, 0);
    EXPECT_EQ(h.offset.x, h.offset.y) << "along the diagonal";
    const std::vector<DPoint> first = Shade_StepOutline(square, h, 0, 8);
    EXPECT_EQ(first, square) << "step 0 is the outline itself";
    // The last step still has a size: 100 / 8 = 12.5. Centred on 50, its left edge would be at
    // 43.75; lying further left shows the shift.
    const std::vector<DPoint> last = Shade_StepOutline(square, h, 8, 8);
    EXPECT_NEAR(last[1].x - last[0].x, 12.5, 1e-9) << "an eighth of the size";
    EXPECT_LT(last[0].x, 50 - 6.25) << "moved toward the highlight";
    // Fractions are cut off, with the result held between 1 and 32.
    EXPECT_EQ(Shade_LevelCount(0.5), 1);
    EXPECT_EQ(Shade_LevelCount(12.9), 12);
    EXPECT_EQ(Shade_LevelCount(400), 32);
}

} // namespace
