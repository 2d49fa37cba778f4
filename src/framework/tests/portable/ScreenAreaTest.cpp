// The palette area of the screen and the cascade placement of document windows.
#include "framework/portable/ScreenArea.h"

#include <gtest/gtest.h>

namespace {

// Checks how task bars and palettes shrink the usable screen area and where a new document window
// is placed in its client area. Same compares boxes edge by edge for the area test, in which one
// box is passed through several calls. The cascade cases are independent of each other.
bool Same(const ScreenBox& a, const ScreenBox& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(ScreenAreaFit, TaskBarAndDockedPalette) {
    ScreenBox area{0, 0, 1024, 768};
    // The box is changed in place, so the steps build on each other: the bottom goes from 768 to
    // 738 and then to 700.
    ScreenArea_FitTaskBar(area, ScreenBox{0, 738, 1024, 768});
    EXPECT_TRUE(Same(area, ScreenBox{0, 0, 1024, 738})) << "task bar at the bottom";
    ScreenArea_FitWindow(area, ScreenBox{0, 700, 1024, 740});
    EXPECT_TRUE(Same(area, ScreenBox{0, 0, 1024, 700})) << "palette docked along the bottom edge";
    ScreenArea_FitWindow(area, ScreenBox{400, 300, 500, 400});
    EXPECT_TRUE(Same(area, ScreenBox{0, 0, 1024, 700})) << "a palette in the middle changes nothing";

    ScreenBox left{0, 0, 1024, 768};
    ScreenArea_FitTaskBar(left, ScreenBox{0, 0, 60, 768});
    EXPECT_TRUE(Same(left, ScreenBox{60, 0, 1024, 768})) << "task bar at the left";
}

TEST(WindowCascadePlacement, CutToTheAvailableArea) {
    // Sizes grow by 16 and shrink by the offset: 300 + 16 - 24 = 292. The limits are the client
    // size less 64, so 3000 becomes 936 and 736. A start at 600 is pulled up to 800 - 256 = 544,
    // leaving 736 - 544 = 192. A client of 40 is below the margin, and its full height is used.
    // Past the right edge x returns to 0 while y stays 30.
    struct Case {
        const char* name;
        CascadeInput in;
        CascadePlacement want;
    } cases[] = {
        {"small window, first", {0, 0, 300, 200, 1000, 800}, {0, 0, 316, 216}},
        {"small window, cascaded", {24, 30, 300, 200, 1000, 800}, {24, 30, 292, 186}},
        {"larger than the client", {0, 0, 3000, 3000, 1000, 800}, {0, 0, 936, 736}},
        {"cascade near the bottom", {10, 600, 300, 1000, 1000, 800}, {10, 544, 306, 192}},
        {"client shorter than 256: not above it", {0, 0, 300, 200, 1000, 150}, {0, 0, 316, 86}},
        {"client shorter than the margin", {0, 0, 300, 200, 1000, 40}, {0, 0, 316, 40}},
        {"cascade past the right edge starts again", {990, 30, 300, 200, 1000, 800}, {0, 30, 316, 186}},
    };
    for (const auto& c : cases) {
        const CascadePlacement p = Window_CascadePlacement(c.in);
        EXPECT_EQ(p.x, c.want.x) << c.name;
        EXPECT_EQ(p.y, c.want.y) << c.name;
        EXPECT_EQ(p.width, c.want.width) << c.name;
        EXPECT_EQ(p.height, c.want.height) << c.name;
    }
}

} // namespace
