// Decoding JCAMP-DX ordinates: plain, packed, squeezed, difference and duplicate forms, check values,
// factors, pages and malformed tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/portable/SpectrumLabels.h"
#include "graphics/spectra/JcampOrdinates.h"

namespace {

JcampLabelTable XyBlock(const std::string& table, const std::string& yFactor = "1") {
    JcampLabelTable block;
    block.Add("YFACTOR", yFactor);
    block.Add("XYDATA", table);
    return block;
}

std::vector<double> Decode(const std::string& table, int32_t count, const std::string& yFactor = "1") {
    std::vector<double> values;
    EXPECT_TRUE(DecodeOrdinates(XyBlock(table, yFactor), values, count, false, 0)) << table;
    return values;
}

TEST(JcampOrdinates, LinesOfEachForm) {
    struct Case {
        const char* lines;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"90 @\n100 A12jk", {0, 112, 111, 109}},  // after a squeezed line nothing is dropped
        {"100 A12T", {112, 112}},
        {"100 AJU", {1, 2, 3, 4}},
        {"400 10 -20 30", {10, -20, 30}},
        {"400+10-20+30?", {10, -20, 30, 0}},
        {"1 J5K", {15, 17}},  // a leading difference is taken from 0
        {"1 AJ\n2 BJ", {1, 2, 3}},  // the check value after a difference line is dropped
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(std::string("(X++(Y..Y))\n") + c.lines, static_cast<int32_t>(c.expected.size())),
                  c.expected)
            << c.lines;
}

TEST(JcampOrdinates, OneSeriesDecodesAlikeFromEveryForm) {
    const std::vector<double> series = {10, 12, 15, 15, 15, 11, -3, -3, 0, 4};
    const char* forms[] = {
        "1 10 12 15 15 15\r\n6 11 -3 -3 0 4",  // plain
        "1+10+12+15+15+15\n6+11-3-3+0+4",      // packed
        "1 A0A2A5A5A5\n6 A1cc@D",              // squeezed
        "1 A0KL%%\n5 A5mj4%LM",                // difference, with the check value
        "1 A0KL%T\n5 A5mj4%LM",                // difference and duplicate
    };
    for (const char* form : forms)
        EXPECT_EQ(Decode(std::string("(x++(y..y))\n") + form, 10), series) << form;
}

TEST(JcampOrdinates, FactorScalesAndCountBoundsTheValues) {
    EXPECT_EQ(Decode("(X++(Y..Y))\n1 10 20 30 40", 3, "0.5"), (std::vector<double>{5, 10, 15}));
    // A table that ends early gives what it holds; nothing is made up for the rest.
    EXPECT_EQ(Decode("(X++(Y..Y))\n1 10 20\n3 30", 5), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(Decode("(X++(Y..Y))\n1 A0S9", 4194304), std::vector<double>(19, 10));
    EXPECT_EQ(Decode("(X++(Y..Y))\n1 As999999999", 3), (std::vector<double>{1, 1, 1}));
}

TEST(JcampOrdinates, MalformedTablesFail) {
    const char* tables[] = {
        "",
        " (X++(Y..Y))\n1 10",
        "(XY..XY)\n1 10 20",
        "(X++(Y..Y))\n1 A1234567890123456789012345678901234",
        "(X++(Y..Y))\n1 J8000000000000000000 J8000000000000000000",
    };
    for (const char* table : tables) {
        std::vector<double> values;
        EXPECT_FALSE(DecodeOrdinates(XyBlock(table), values, 2, false, 0)) << table;
    }
}

TEST(JcampOrdinates, PagesUseTheirVariablesFactor) {
    JcampLabelTable block;
    block.Add("SYMBOL", "X, R, I");
    block.Add("FACTOR", "0.1, 2.0, 1.0");
    block.Add("PAGE=N=2", "DATA TABLE= (X++(R..R)), XYDATA\n1 A0J\n");
    std::vector<double> values;
    ASSERT_TRUE(DecodeOrdinates(block, values, 2, true, 1));
    EXPECT_EQ(values, (std::vector<double>{20, 22}));
    EXPECT_FALSE(DecodeOrdinates(block, values, 2, true, 0));
}

}  // namespace
