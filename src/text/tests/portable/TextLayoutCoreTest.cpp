// The layout steps over a measurer of fixed widths: advances with pair kerning and script
// scaling, the width cache, available width, line breaking, stored lines, line heights and
// the frame box.
#include <gtest/gtest.h>

#include <cstring>

#include "text/portable/TextLayoutCore.h"
#include "text/portable/TextStyleMaps.h"

namespace {

// Every byte is size / 15 wide (10 units at size 150); letters have ink up to 0.7 of the
// size, "p", "g" and "y" down to -0.2 of it.
class FixedMeasurer : public TextMeasurer {
public:
    double StringWidth(const TextFontKey& key, const char* text, int32_t length) override {
        // Only width requests are counted; Metrics and GlyphExtents leave the counter alone, so
        // the cache test sees nothing but widths.
        ++calls;
        (void)text;
        return length * key.size / 15.0;
    }
    TextFontMetrics Metrics(const TextFontKey& key) override {
        // At size 150 these are 120, 30 and 105; the 105 is the cap height the box tests expect.
        return TextFontMetrics{0.8 * key.size, 0.2 * key.size, 0.7 * key.size};
    }
    bool GlyphExtents(const TextFontKey& key, const char* text, int32_t length, double& top,
                      double& bottom) override {
        top = 0.7 * key.size;
        bottom = 0.0;
        // One descending letter anywhere in the piece lowers the bottom of the whole piece, to -30
        // at size 150.
        for (int32_t i = 0; i < length; ++i)
            if (std::strchr("pgy", text[i])) bottom = -0.2 * key.size;
        // The extents are filled in even when failure is reported, so a caller has to check the
        // result to notice it.
        return !fail;
    }
    int calls = 0;
    bool fail = false;
};

TextStyleRun Plain(int16_t start = 0, uint8_t face = 0) {
    TextStyleRun run;
    run.start = start, run.font = 4, run.size = 150.0, run.face = face;
    return run;
}

// Owns the text, runs, classes, measurer and cache, while the layout input holds pointers to them.
// A copied fixture would therefore still point into the one it was copied from.
struct LayoutFixture {
    explicit LayoutFixture(std::string characters, std::vector<TextStyleRun> styles = {Plain()})
        : text(std::move(characters)), runs(std::move(styles)) {
        // The lead byte predicate is declared last, but its default initializer has run before the
        // constructor body starts, so it can be used here. The classes are computed once; changing
        // the text or runs later would leave them stale.
        classes = Text_ClassifyCharacters(text, runs, '.', isLead);
        in.characters = &text, in.runs = &runs, in.classes = &classes;
        in.measurer = &measurer, in.cache = &cache, in.twipsPerPixel = 15.0, in.isLead = isLead;
    }
    std::vector<double> Advances() { return Text_MeasureAdvances(in); }
    TextLines Break(double available, int32_t justification = 0) {
        return Text_BreakLines(in, Advances(), available, justification);
    }

    std::string text;
    std::vector<TextStyleRun> runs;
    std::vector<uint8_t> classes;
    FixedMeasurer measurer;
    TextWidthCache cache;
    TextLayoutInput in;
    LeadBytePredicate isLead = [](uint8_t c) { return c >= 0x81 && c <= 0x9F; };
};

TEST(TextAdvancesTest, ScriptsAndCache) {
    LayoutFixture f("AVA", {Plain()});
    // Width grows in proportion to length, so a pair is exactly as wide as its two characters and
    // kerning has nothing to change.
    EXPECT_EQ(f.Advances(), (std::vector<double>{10, 10, 10}));
    const int calls = f.measurer.calls;
    f.Advances();
    EXPECT_EQ(f.measurer.calls, calls) << "every piece comes from the width cache the second time";

    LayoutFixture formula("CH3", {Plain(0, TextFace::Formula)});
    const std::vector<double> advances = formula.Advances();
    // The digit after a letter is set as a subscript in a formula: size 150 goes down to 120, and
    // 120 / 15 gives 8 units.
    EXPECT_DOUBLE_EQ(advances[2], 10.0 * 120.0 / 150.0) << "the count is set two sizes smaller";
    EXPECT_DOUBLE_EQ(advances[0], 10.0);
}

TEST(TextAdvancesTest, DoubleByteCharactersCountOnce) {
    // The literal is split because a "b" directly after \xA0 would be read as a further hex digit
    // of the escape.
    LayoutFixture f("a\x82\xA0" "b");
    // The lead byte carries the width of both bytes and the trail byte gets 0, so advances stay
    // indexed by byte.
    EXPECT_EQ(f.Advances(), (std::vector<double>{10, 20, 0, 10}));
}

TEST(TextBreakTest, Lines) {
    // Ends are byte offsets one past each line, and the blank, dash or return that ends a line
    // belongs to it. At 45, "ab cd" needs 50, so the first line ends at 3. Trailing blanks may
    // overrun: "ab" with three blanks is 50 wide, yet stays on one line at 35.
    struct Case {
        const char* name;
        std::string text;
        double available;
        std::vector<int16_t> ends;
    } cases[] = {
        {"breaks at blanks", "ab cd ef", 45, {3, 6, 8}},
        {"everything fits", "ab cd ef", 500, {8}},
        {"a word too wide breaks between characters", "abcdefgh", 35, {3, 6, 8}},
        {"the wide word after a blank starts a line", "ab abcdefgh", 35, {3, 6, 9, 11}},
        {"carriage returns end lines", "ab\rcd", 500, {3, 5}},
        {"blanks after a soft break are passed", "ab   cd", 35, {5, 7}},
        {"after a dash", "ab-cd", 35, {3, 5}},
        {"double-byte text breaks anywhere", "\x82\xA0\x82\xA0\x82\xA0", 45, {4, 6}},
    };
    for (const Case& c : cases) {
        LayoutFixture f(c.text);
        EXPECT_EQ(f.Break(c.available).ends, c.ends) << c.name;
    }
    LayoutFixture widths("ab cd ef");
    const TextLines lines = widths.Break(45);
    EXPECT_EQ(lines.widths, (std::vector<double>{20, 20, 20})) << "trailing blanks do not count";
    EXPECT_EQ(lines.widest, 20);
}

TEST(TextBreakTest, StoredLineStartsAreClamped) {
    LayoutFixture f("ab cd");
    // The starts name the second line onwards. The 99 is cut to the text length of 5, and no empty
    // third line results.
    const TextLines lines = Text_LinesFromStarts(f.in, f.Advances(), {3, 99});
    EXPECT_EQ(lines.ends, (std::vector<int16_t>{3, 5}));
    EXPECT_EQ(lines.widths, (std::vector<double>{20, 20}));
}

TEST(TextBreakTest, AvailableWidth) {
    AvailableWidthInput in;
    // The sides make a whole diagonal: the root of 300 * 300 + 400 * 400 is 500. One view scale of
    // 15 is added to the computed widths, but not to a wrap width or to the object tag value.
    in.areaWidth = 300, in.areaHeight = 400, in.extentWidth = 300, in.viewScale = 15;
    in.position = DPoint{-10, -10};
    EXPECT_DOUBLE_EQ(Text_AvailableWidth(in), 500 + 15) << "outside the area: its diagonal";
    in.position = DPoint{100, 100};
    EXPECT_DOUBLE_EQ(Text_AvailableWidth(in), 200 + 15) << "left justified: up to the right edge";
    // The same input is changed step by step, so the justification stays 1 for the checks that
    // follow. Position 100 leaves 100 on one side and 200 on the other, hence 2 * 100.
    in.justification = 1;
    EXPECT_DOUBLE_EQ(Text_AvailableWidth(in), 2 * 100 + 15) << "centred: twice the nearer side";
    in.wrapWidth = 50;
    EXPECT_DOUBLE_EQ(Text_AvailableWidth(in), 50);
    in.wrapWidth = 0, in.isObjectTag = true;
    EXPECT_DOUBLE_EQ(Text_AvailableWidth(in), 9999999);
}

TEST(TextLineMetricsTest, LineHeightSettings) {
    LayoutFixture f("ab\rpq");
    const TextLines lines = f.Break(500);
    ASSERT_EQ(lines.ends.size(), 2u);
    // The last argument is the line height setting: 300 is taken as the height itself, 1 gives the
    // lines one common height, and 0 lets each line have its own.
    const auto fixed = Text_ComputeLineMetrics(f.in, lines, 300);
    EXPECT_EQ(fixed[0].height, 300);
    EXPECT_EQ(fixed[1].height, 300);
    const auto same = Text_ComputeLineMetrics(f.in, lines, 1);
    EXPECT_EQ(same[0].height, same[1].height);
    const auto own = Text_ComputeLineMetrics(f.in, lines, 0);
    // The "p" reaches 30 below the baseline, while "ab" ends on it.
    EXPECT_GT(own[1].height, own[0].height) << "the descender of the second line counts";

    LayoutFixture blank("   ");
    const TextLines one = blank.Break(500);
    const auto records = Text_ComputeLineMetrics(blank.in, one, 0);
    ASSERT_EQ(records.size(), one.ends.size()) << "a text of spaces still gets its line records";
    EXPECT_EQ(records[0].height, records[0].ascent);
}

TEST(TextLineMetricsTest, FailingGlyphsLeaveTheFontMetrics) {
    LayoutFixture f("ab");
    f.measurer.fail = true;
    // Breaking is unaffected by the failure flag, because StringWidth does not look at it.
    const TextLines lines = f.Break(500);
    double h = 0, a = 0;
    Text_RunMetrics(f.in, f.runs[0], h, a);
    EXPECT_EQ(Text_ComputeLineMetrics(f.in, lines, 0)[0].height, h);
}

TEST(TextFrameTest, JustificationPlacesTheBox) {
    TextLines lines;
    lines.ends = {2}, lines.widths = {100}, lines.widest = 100;
    const std::vector<TextLineMetric> metrics{{50, 40}};
    // The box is relative to the anchor on the first baseline, in the order top, left, bottom,
    // right, with 80 around the text. Top is -40 - 80 = -120 and bottom is 50 - 40 + 80 = 90; left
    // justified text spans 0 to 100, giving -80 and 180.
    EXPECT_EQ(Text_FrameBox(lines, metrics, 0, 1, 0), (DRect{-120, -80, 90, 180}));
    EXPECT_EQ(Text_FrameBox(lines, metrics, 1, 1, 0), (DRect{-120, -130, 90, 130}));
    EXPECT_EQ(Text_FrameBox(lines, metrics, -1, 1, 0), (DRect{-120, -180, 90, 80}));
}

} // namespace

namespace {

TEST(TextBoxesTest, CellsFollowTheLines) {
    LayoutFixture f("ab\rcd");
    const TextLines lines = f.Break(500);
    const std::vector<TextLineMetric> metrics{{200, 120}, {200, 120}};
    // The point is vertical first: 1000 is the baseline and 500 the left edge. Each byte gets a
    // box, the carriage return included.
    const auto boxes = Text_CharacterBoxes(f.in, lines, metrics, f.Advances(), 0, DPoint{1000, 500}, 1, 0);
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0], (DRect{1000 - 105, 500, 1000, 510})) << "baseline to cap height";
    EXPECT_EQ(boxes[1], (DRect{895, 510, 1000, 520}));
    EXPECT_EQ(boxes[2], (DRect{895, 520, 1000, 520})) << "the line end is zero-wide after the box before";
    EXPECT_EQ(boxes[3], (DRect{1200 - 105, 500, 1200, 510})) << "next baseline one line height down";

    const auto centred = Text_CharacterBoxes(f.in, lines, metrics, f.Advances(), 1, DPoint{1000, 500}, 1, 0);
    EXPECT_EQ(centred[0].left, 490) << "centred lines start half their width back";
}

TEST(TextBoxesTest, FullJustificationSpreadsAllButTheLastLine) {
    LayoutFixture f("a b cdefg h");
    // The line breaks after "a b ", which measures 30 without its trailing blank; "cdefg h"
    // measures 70. The one inner blank of the first line takes the whole difference, 10 + 40 = 50.
    TextLines lines = f.Break(75);
    ASSERT_EQ(lines.ends.size(), 2u);
    const std::vector<TextLineMetric> metrics{{200, 120}, {200, 120}};
    const auto boxes = Text_CharacterBoxes(f.in, lines, metrics, f.Advances(), 2, DPoint{0, 0}, 1, 0);
    EXPECT_EQ(boxes[1].right - boxes[1].left, 10 + (lines.widest - lines.widths[0]) / 1);
    EXPECT_EQ(boxes[9].right - boxes[9].left, 10) << "the last line is not spread";
}

} // namespace

namespace {

TEST(TextAdvancesTest, NoKerningIntoALineEnd) {
    LayoutFixture f("ab\rc");
    // The measurer gives a carriage return 10 units like any other byte, so its width would show
    // here if it were added to the "b".
    const std::vector<double> advances = f.Advances();
    EXPECT_EQ(advances[1], 10) << "the character before a carriage return keeps its width";
}

} // namespace
