// Style scraps of imported text become engine runs.
#include <gtest/gtest.h>

#include "text/portable/EditorStyleRun.h"

namespace {

TEST(EditorStyleRunTest, ScrapElementsBecomeRunsEndingBeforeTheNext) {
    std::vector<TextStyleScrapElement> scrap(2);
    scrap[0].start = 0, scrap[0].font = 4, scrap[0].size = 180, scrap[0].face = 1;
    scrap[1].start = 5, scrap[1].font = 5, scrap[1].size = 240, scrap[1].color = RGBColor{0xFFFF, 0, 0};
    const std::vector<EditorStyleRun> runs = Text_EditorRunsFromScrap(scrap);
    ASSERT_EQ(runs.size(), 2u);
    // A run's end is inclusive and comes from the next element's start, 5 - 1 = 4; the last run
    // has no successor and takes the largest signed 32-bit value. An empty scrap gives no runs.
    EXPECT_EQ(runs[0].end, 4);
    EXPECT_EQ(runs[1].end, 0x7FFFFFFF) << "the last run reaches to the end";
    EXPECT_EQ(runs[0].size, 180.0);
    EXPECT_EQ(runs[1].color, (RGBColor{0xFFFF, 0, 0}));
    EXPECT_TRUE(Text_EditorRunsFromScrap({}).empty());
}

} // namespace
