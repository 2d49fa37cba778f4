// The identifier rule of sequence texts, the numbered form and the one-line rule.
#include <gtest/gtest.h>

#include "graphics/portable/SequenceText.h"

namespace {

TEST(SequenceTextTest, IdentifierEndsAtTheFirstSpaceBeforeADigit) {
    const struct {
        const char* text;
        const char* identifier;
        bool numbered;
    } cases[] = {
        {"Compound 3", "Compound", true},
        {"A 7", "A", true},
        {"A", "A", false},
        {"A7", "A7", false}, // a digit without a space is part of the identifier
        {"Scheme 2 step 4", "Scheme", true},
        {"Table A 12", "Table A", true}, // a space before a letter does not end it
        {" 1", "", true},
        {"A ", "A ", false}, // a trailing space is followed by nothing
        {"", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sequence_IdentifierOf(c.text), c.identifier) << '"' << c.text << '"';
        EXPECT_EQ(Sequence_IsNumbered(c.text), c.numbered) << '"' << c.text << '"';
    }
}

TEST(SequenceTextTest, NumberedFormJoinsWithOneSpace) {
    EXPECT_EQ(Sequence_FormatNumbered("Compound", 12), "Compound 12");
    EXPECT_EQ(Sequence_FormatNumbered("", 1), " 1");
}

TEST(SequenceTextTest, OnlyALastLineEndIsAccepted) {
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"Compound 1", true},  {"Compound 1\r", true},    {"Compound 1\n", true}, {"", true},
        {"Com\rpound", false}, {"Compound 1\r\n", false}, {"\n\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sequence_AcceptsText(c.text), c.accepted) << testing::PrintToString(c.text);
}

} // namespace
