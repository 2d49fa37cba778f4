// The palette entries that the colours of a read stream take.
#include <gtest/gtest.h>

#include "docio/portable/ColorMapping.h"

namespace {

RGBColor Grey(uint16_t level) {
    return RGBColor{level, level, level};
}

std::vector<RGBColor> SixteenEntries() {
    std::vector<RGBColor> palette;
    for (uint16_t i = 0; i < 16; ++i) palette.push_back(Grey(static_cast<uint16_t>(i * 4000)));
    return palette;
}

TEST(ColorMapping, FixedEntriesKeepTheirPlaceAndKnownColoursAreFound) {
    std::vector<RGBColor> palette = SixteenEntries();
    // File entries 2 and 3 differ from the palette's: the fixed entries are mapped all the same.
    const std::vector<RGBColor> file{Grey(0), Grey(65535), Grey(1), Grey(2), Grey(7 * 4000), Grey(4 * 4000)};
    EXPECT_EQ(ColorMap_Build(file, palette), (std::vector<int16_t>{0, 1, 2, 3, 7, 4}));
    EXPECT_EQ(palette.size(), 16u) << "nothing is added for colours the palette holds";
}

TEST(ColorMapping, NewColoursFillThePaletteToTwentyThenTakeTheNearest) {
    std::vector<RGBColor> palette = SixteenEntries();
    std::vector<RGBColor> file(4);
    const RGBColor added[] = {{65535, 0, 0}, {0, 65535, 0}, {0, 0, 65535}, {65535, 65535, 0}};
    for (const RGBColor& c : added) file.push_back(c);
    file.push_back(RGBColor{65000, 100, 200});   // near the red just added
    file.push_back(RGBColor{30000, 30000, 30000}); // near grey 8 (32000) and 7 (28000)
    const std::vector<int16_t> map = ColorMap_Build(file, palette);
    EXPECT_EQ(map, (std::vector<int16_t>{0, 1, 2, 3, 16, 17, 18, 19, 16, 7}));
    ASSERT_EQ(palette.size(), 20u);
    EXPECT_EQ(palette[19], (RGBColor{65535, 65535, 0})) << "entry 19 keeps the colour its objects use";
}

TEST(ColorMapping, PaletteWithoutTheFixedEntriesGivesNoMap) {
    std::vector<RGBColor> palette{Grey(0), Grey(65535), Grey(0)};
    EXPECT_TRUE(ColorMap_Build({Grey(0), Grey(65535), Grey(1), Grey(2), Grey(3)}, palette).empty());
    EXPECT_EQ(palette.size(), 3u);
}

} // namespace
