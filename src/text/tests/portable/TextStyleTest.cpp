// Size steps, the stored forms of faces, the justification maps and the run list of texts.
#include <gtest/gtest.h>

#include "drawing/portable/TextSizes.h"
#include "text/portable/TextStyleMaps.h"
#include "text/portable/TextStyleRun.h"

namespace {

// An inch has 1440 twips, and 1440 / 96 = 15.
constexpr double kScreen96 = 15.0; // twips per pixel at 96 dpi

TEST(TextSizeTest, StepsOfUnitOne) {
    struct Case {
        int32_t size, smaller, larger;
    } cases[] = {
        {12, 10, 14}, {10, 9, 12}, {24, 20, 28}, {9, 8, 10}, {20, 18, 24}, {2, 2, 3},
    };
    // The steps are uneven, so both directions are checked from each size. The smallest case, 2,
    // stays at 2 when made smaller.
    for (const Case& c : cases) {
        EXPECT_EQ(Text_SmallerSize(c.size, kScreen96), c.smaller) << c.size;
        EXPECT_EQ(Text_LargerSize(c.size, kScreen96), c.larger) << c.size;
    }
}

TEST(TextSizeTest, LargeSizesStepByWholePixels) {
    // 10 points at 96 dpi: 150 units, steps of 15 units (one pixel).
    EXPECT_EQ(Text_SmallerSize(150, kScreen96), 135);
    // The step up is two pixels here: 150 / 15 = 10, which goes up to 12 as in the unit-one cases,
    // and 12 * 15 = 180.
    EXPECT_EQ(Text_LargerSize(150, kScreen96), 180);
    EXPECT_EQ(Text_ScriptSize(150, kScreen96), 120);
    EXPECT_GT(Text_SmallerSize(150, 0.5), 0) << "a screen scale below one unit still steps";
}

TEST(TextFaceTest, StoredFormRoundTrips) {
    struct Case {
        uint8_t face;
        uint16_t stored;
    } cases[] = {{0, 0x100}, {0x01, 0x01}, {0x40, 0x40}, {0x60, 0x200}, {0x65, 0x205}};
    // Plain is stored as 0x100 rather than zero, and the pair 0x60 becomes 0x200 while the other
    // bits stay: 0x65 is 0x60 with 0x05, stored as 0x205.
    for (const Case& c : cases) {
        EXPECT_EQ(Text_FaceToStored(c.face), c.stored) << int(c.face);
        EXPECT_EQ(Text_FaceFromStored(c.stored), c.face) << int(c.face);
    }
}

TEST(TextJustificationTest, AtomTypesBothWays) {
    struct Case {
        int32_t justification, atomType;
    } toAtom[] = {{0, 7}, {1, 8}, {-1, 9}, {2, 7}, {3, 13}, {4, 7}, {5, 15}};
    // The two maps are not inverses: 2 and 4 both give atom type 7, which comes back as 0.
    for (const Case& c : toAtom) EXPECT_EQ(Text_AtomTypeOfJustification(c.justification), c.atomType);
    struct Back {
        int32_t atomType, justification;
    } back[] = {{7, 0}, {8, 1}, {9, -1}, {13, 3}, {14, 4}, {15, 5}, {1, 0}, {12, 0}};
    for (const Back& c : back) EXPECT_EQ(Text_JustificationOf(c.atomType), c.justification) << c.atomType;
    EXPECT_STREQ(Text_JustificationName(-1), "Right");
    // A value without a name gives null, so callers must check before using the text.
    EXPECT_EQ(Text_JustificationName(6), nullptr);
}

// The defaults make runs with equal faces differ only in their start, which is what the merging
// checks rely on.
TextStyleRun MakeRun(int16_t start, uint8_t face, int16_t font = 4, double size = 150.0, int16_t color = 3) {
    TextStyleRun run;
    run.start = start, run.face = face, run.font = font, run.size = size, run.color = color;
    return run;
}

TEST(TextRunsTest, ApplyStyle) {
    std::vector<TextStyleRun> runs;
    Runs_ApplyStyle(runs, MakeRun(0, 0), 255);
    ASSERT_EQ(runs.size(), 1u);

    Runs_ApplyStyle(runs, MakeRun(4, 0), 255);
    EXPECT_EQ(runs.size(), 1u) << "a run like the last one is not appended";
    Runs_ApplyStyle(runs, MakeRun(4, 0x01), 255);
    ASSERT_EQ(runs.size(), 2u);
    Runs_ApplyStyle(runs, MakeRun(2, 0x01), 255);
    ASSERT_EQ(runs.size(), 2u) << "the following run of the same style takes the earlier start";
    EXPECT_EQ(runs[1].start, 2);
    Runs_ApplyStyle(runs, MakeRun(2, 0x02), 255);
    ASSERT_EQ(runs.size(), 2u) << "a run at the same start is overwritten";
    EXPECT_EQ(runs[1].face, 0x02);
    Runs_ApplyStyle(runs, MakeRun(1, 0x40), 255);
    ASSERT_EQ(runs.size(), 3u) << "inserted before the next run";
    EXPECT_EQ(runs[1].start, 1);
    // The mask 0x9F leaves out the bits 0x20 and 0x40, so under it the old face 0x40 and the new
    // 0x00 look alike.
    Runs_ApplyStyle(runs, MakeRun(1, 0x00, 5), 0x9F);
    EXPECT_EQ(runs[1].font, 5) << "overwritten: the font differs";
    EXPECT_EQ(Runs_IndexAt(runs, 0), 0u);
    // Position 3 lies past the last start, 2, so the last run covers it.
    EXPECT_EQ(Runs_IndexAt(runs, 3), 2u);
}

TEST(TextRunsTest, LineStartsLoseAdjacentDuplicates) {
    // The list is not sorted or made unique: the second 3 survives because 7 stands between.
    std::vector<int16_t> starts{3, 3, 7, 3, 9, 9};
    LineStarts_Normalize(starts);
    EXPECT_EQ(starts, (std::vector<int16_t>{3, 7, 3, 9}));
}

} // namespace
