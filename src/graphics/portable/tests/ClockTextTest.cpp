/*
 * Checks both directions between degrees and clock text, at 30 degrees an hour and half a degree a
 * minute.
 */
#include <gtest/gtest.h>

#include <limits>

#include "graphics/portable/ClockText.h"

TEST(ClockText, FormatsDegreesAsTheHandsOfAClock) {
    // -30 wraps to 330 degrees, or 11:00; 735 wraps to 15, which is 0:30, though exactly 0 reads
    // 12:00.
    const std::pair<double, const char*> cases[] = {
        {90, "3:00"},  {45, "1:30"},   {0, "12:00"},  {360, "12:00"}, {-30, "11:00"}, {720 + 15, "0:30"},
        {359, "11:58"}, {1e300, "12:00"}, {std::numeric_limits<double>::quiet_NaN(), "12:00"},
    };
    for (const auto& [degrees, text] : cases) EXPECT_EQ(ObjectTag_FormatClock(degrees), text) << degrees;
}

TEST(ClockText, ReadsHoursAndMinutesButNotAThirdNumber) {
    // Whole turns drop out with the sign kept: -15 hours leave -3, so -90 degrees.
    const std::pair<const char*, double> cases[] = {
        {"3:00", 90}, {"1:30", 45}, {"3", 90}, {"12", 0}, {"1 30", 45}, {"x", 0}, {"-3", -90},
        {"-15", -90}, {"99999999999999999999", 90}, {"1:", 30},
    };
    for (const auto& [text, expected] : cases) {
        // No case expects -1, so an unwritten result shows.
        double degrees = -1;
        ASSERT_TRUE(ObjectTag_ParseClock(text, degrees)) << text;
        EXPECT_DOUBLE_EQ(degrees, expected) << text;
    }
    double degrees = 7;
    for (const char* refused : {"", "1:30:15", "1 2 3"}) {
        EXPECT_FALSE(ObjectTag_ParseClock(refused, degrees)) << refused;
        EXPECT_EQ(degrees, 7) << "a refused text leaves the degrees";
    }
}
