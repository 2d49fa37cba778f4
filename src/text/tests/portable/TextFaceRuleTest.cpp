// The face commands of the Style menu through the face state.
#include <gtest/gtest.h>

#include "text/portable/TextFaceRule.h"

namespace {

// Runs the commands on a text of face x the way the Style menu does: the state toggles, then the
// rule applies.
uint8_t ApplyCommands(uint8_t x, std::initializer_list<uint8_t> commands) {
    uint8_t state = x;
    for (uint8_t f : commands) {
        state = Text_ToggleFaceState(f, state);
        x = Text_ApplyFaceRule(f, x, state);
    }
    return x;
}

TEST(TextFaceRuleTest, CommandsThroughTheFaceState) {
    struct Case {
        uint8_t face;
        std::initializer_list<uint8_t> commands;
        uint8_t result;
    } cases[] = {
        {0x20, {0x40}, 0x40},       // superscript on subscript text: superscript only
        {0x20, {0x60}, 0x60},       // formula on subscript-only text
        {0x00, {0x01}, 0x01},       // bold
        {0x00, {0x01, 0x01}, 0x00}, // bold twice toggles off
        {0x03, {0x00}, 0x00},       // plain
        {0x02, {0x01}, 0x03},       // bold keeps italic
        {0x40, {0x40}, 0x00},       // superscript again turns it off
        {0x60, {0x20}, 0x20},       // subscript on formula text
    };
    for (const Case& c : cases) EXPECT_EQ(ApplyCommands(c.face, c.commands), c.result) << int(c.face);
}

TEST(TextFaceRuleTest, SizesFromOneToNineHundredNinetyNinePoints) {
    EXPECT_TRUE(Text_SizeInRange(15.0, 15.0));
    EXPECT_TRUE(Text_SizeInRange(999 * 15.0, 15.0));
    EXPECT_FALSE(Text_SizeInRange(1000 * 15.0, 15.0));
    EXPECT_FALSE(Text_SizeInRange(7.0, 15.0));
    EXPECT_FALSE(Text_SizeInRange(-15.0, 15.0));
}

} // namespace
