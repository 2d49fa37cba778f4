// The place of a mapped atom's number: beside a shown charge sign or where a one-character label
// would go, centred on it vertically, with a 3G frame around the text.
#include <gtest/gtest.h>

#include "analysis/portable/MapNumberBox.h"

namespace {

constexpr double kG = 15.0; // twips per pixel at 96 dpi
const DRect kAtom{1000, 1000, 1200, 1200};

DRect Text(const DRect& box) {
    return DRect{box.top + 3 * kG, box.left + 3 * kG, box.bottom - 3 * kG, box.right - 3 * kG};
}

} // namespace

TEST(MapNumberBox, TheNumberSitsBesideTheChargeSignOrTheLabelPlace) {
    const struct {
        const char* place;
        DRect reference;
        bool attached;
        double textWidth;
        double left; // of the text
    } cases[] = {
        {"charge sign to the right: right of it, G away", {980, 1210, 1080, 1300}, true, 100, 1300 + kG},
        {"charge sign to the left: left of it, G away", {980, 900, 1080, 990}, true, 100, 900 - kG - 100},
        {"label place right of the atom: from its left less G", {1000, 1250, 1200, 1350}, false, 100, 1250 - kG},
        {"label place over the atom's right edge: centred on it", {1000, 1150, 1200, 1350}, false, 100, 1250 - 50},
        {"label place inside: its right edge plus G is the text's right", {1000, 1050, 1200, 1150}, false, 100,
         1150 + kG - 100},
        {"two digits widen the box", {980, 1210, 1080, 1300}, true, 200, 1300 + kG},
    };
    for (const auto& c : cases) {
        MapNumberPlace place{kAtom, c.reference, c.attached, c.textWidth, 120, kG};
        const DRect text = Text(MapNumber_Box(place));
        EXPECT_DOUBLE_EQ(text.left, c.left) << c.place;
        EXPECT_DOUBLE_EQ(text.right - text.left, c.textWidth) << c.place;
        EXPECT_DOUBLE_EQ(text.bottom - text.top, 120) << c.place;
        EXPECT_DOUBLE_EQ((text.top + text.bottom) / 2, (c.reference.top + c.reference.bottom) / 2)
            << c.place << ": centred on the reference vertically";
    }
}
