/*
 * Checks 64-bit file times: adding seconds, reading the host clock, splitting into local fields
 * and formatting as date and time texts, plus the text for a Mac error code. Values are built from
 * raw tick counts and compared with fixed strings, so the result depends on the time zone and
 * locale held by the host layer. The fixture sets both before a test and clears them after it;
 * tests outside the fixture must set and restore what they change themselves.
 */
#include "core/FileTime.h"

#include "core/host/datetime.h"
#include "core/host/host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Ticks of 100 ns from 1601-01-01 to 1970-01-01, which is 11644473600 seconds.
constexpr uint64_t kUnixEpoch = 116444736000000000ULL;
constexpr uint64_t kNov27_2001_140509 = 126513435090000000ULL;  // 2001-11-27 14:05:09 UTC

// Local time in a fixed zone and English formats for the length of a test.
class FileTimeText : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Offset 0 makes local time equal UTC, so expected texts can be read straight off the
        // constants.
        host::SetFixedTimeZone(0);
        host::PinDateLocale(host::EnglishDateLocale());
    }
    void TearDown() override
    {
        host::ClearPinnedDateLocale();
        host::ClearFixedTimeZone();
    }
};

std::string Fields(const LocalTimeFields& f)
{
    // Numbers are not padded, so one o'clock reads "1:0:0".
    return std::to_string(f.year) + "-" + std::to_string(f.month) + "-" + std::to_string(f.day) + " " +
           std::to_string(f.hour) + ":" + std::to_string(f.minute) + ":" + std::to_string(f.second) + " dow " +
           std::to_string(f.dayOfWeek);
}

}  // namespace

TEST(FileTime, AddSecondsCarriesAndWraps)
{
    EXPECT_EQ(600000000u, FileTime().AddSeconds(60).Value());
    // The low word comes first, so this is the largest value before a carry into the high word.
    const FileTime full(0xFFFFFFFFu, 0);
    const FileTime later = full.AddSeconds(1);
    EXPECT_EQ(1u, later.High());
    // 4294967295 + 10000000 is 4304967295; taking off the 2^32 that went to the high word leaves
    // 9999999.
    EXPECT_EQ(uint32_t(0xFFFFFFFFull + 10000000 - 0x100000000ull), later.Low());
    EXPECT_EQ(0xFFFFFFFFu, full.Low()) << "the value itself is unchanged";
    EXPECT_EQ(full.Value(), full.AddSeconds(0).Value());
    EXPECT_EQ(9999999u, FileTime(~0ULL).AddSeconds(1).Value()) << "wraps modulo 2^64";
}

TEST(FileTime, NowReadsTheHostClock)
{
    host::SetFakeClock(0, 0, kNov27_2001_140509);
    EXPECT_EQ(kNov27_2001_140509, FileTime_Now().Value());
    // The fake clock belongs to the whole process, so it must go before the real time can be read
    // here and in later tests.
    host::UseRealClock();
    EXPECT_GT(FileTime_Now().Value(), kNov27_2001_140509);
}

TEST_F(FileTimeText, EpochInAZoneOneHourEast)
{
    host::SetFixedTimeZone(60);
    LocalTimeFields fields;
    ASSERT_TRUE(FileTime(kUnixEpoch).ToLocalFields(fields));
    // Weekdays count from Sunday as 0, so Thursday is 4; the offset is given in minutes east of
    // UTC.
    EXPECT_EQ("1970-1-1 1:0:0 dow 4", Fields(fields));
    host::SetFixedTimeZone(0);
    ASSERT_TRUE(FileTime(kUnixEpoch).ToLocalFields(fields));
    EXPECT_EQ("1970-1-1 0:0:0 dow 4", Fields(fields));
}

TEST_F(FileTimeText, UnconvertibleValuesLeaveTheFieldsAlone)
{
    LocalTimeFields fields;
    fields.year = 1234;
    // A value with the top bit set is refused, and the fields are not written.
    EXPECT_FALSE(FileTime(1ULL << 63).ToLocalFields(fields));
    EXPECT_EQ(1234, fields.year);
    std::string text = "old";
    // Unlike the fields, the caller's text is changed on failure: "old" becomes empty.
    EXPECT_EQ("", FileTime(1ULL << 63).DateText(text, 0));
    EXPECT_EQ("", FileTime(~0ULL).TimeText(text, 1));
}

TEST_F(FileTimeText, DateAndTimeTextsInEnglish)
{
    const FileTime t(kNov27_2001_140509);
    std::string text;
    struct Case {
        const char* name;
        std::string actual;
        const char* expected;
    };
    // All calls write to the same text, but each row copies its result into a std::string before
    // the next call overwrites it. Kind 7 falls back to the short date, and 0x80 shows that any
    // set bit asks for seconds.
    const Case cases[] = {
        {"short date", t.DateText(text, 0), "11/27/2001"},
        {"long date", t.DateText(text, 1), "Tuesday, November 27, 2001"},
        {"fixed picture", t.DateText(text, 2), "Tue, Nov 27 01"},
        {"other kind", t.DateText(text, 7), "11/27/2001"},
        {"time with seconds", t.TimeText(text, 1), "2:05:09 PM"},
        {"any non-zero byte", t.TimeText(text, 0x80), "2:05:09 PM"},
        {"time without seconds", t.TimeText(text, 0), "2:05 PM"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.actual) << c.name;
    EXPECT_EQ(&text, &t.DateText(text, 0)) << "the text is the result";
}

TEST_F(FileTimeText, PicturesOfOtherLocales)
{
    struct Case {
        const char* date;
        const char* time;
        const char* expectedDate;
        const char* expectedTime;
        const char* expectedShortTime;
    };
    // The short time is the time picture without its seconds and the separator before them:
    // "HH.mm.ss" style pictures give "14.05", and a picture without seconds stays as it is. Quoted
    // text is copied as it stands, with a doubled quote giving one apostrophe.
    const Case cases[] = {
        {"dd.MM.yyyy", "HH:mm:ss", "27.11.2001", "14:05:09", "14:05"},
        {"d/M/yy", "H.mm.ss", "27/11/01", "14.05.09", "14.05"},
        {"yyyy'-'MM'-'dd", "hh:mm:ss t", "2001-11-27", "02:05:09 P", "02:05 P"},
        {"dddd d MMMM", "'It''s' h:mm", "Tuesday 27 November", "It's 2:05", "It's 2:05"},
    };
    const FileTime t(kNov27_2001_140509);
    for (const Case& c : cases) {
        host::DateLocale locale = host::EnglishDateLocale();
        locale.shortDate = c.date;
        locale.time = c.time;
        host::PinDateLocale(locale);
        std::string text;
        EXPECT_EQ(c.expectedDate, t.DateText(text, 0)) << c.date;
        EXPECT_EQ(c.expectedTime, t.TimeText(text, 1)) << c.time;
        EXPECT_EQ(c.expectedShortTime, t.TimeText(text, 0)) << c.time;
    }
}

TEST(FileTimeUserLocale, TextsInTheUsersFormatsAreFilled)
{
    host::SetFixedTimeZone(0);
    const FileTime t(kNov27_2001_140509);
    std::string date, withSeconds, withoutSeconds;
    for (int kind = 0; kind <= 2; ++kind)
        EXPECT_FALSE(t.DateText(date, kind).empty()) << kind;
    t.TimeText(withSeconds, 1);
    t.TimeText(withoutSeconds, 0);
    host::ClearFixedTimeZone();
    // The user's formats are unknown, so only the digits are checked: in 14:05:09 neither the
    // hour, as 14 or 2, nor the minute yields "09", so it can only come from the seconds.
    EXPECT_NE(std::string::npos, withSeconds.find("09")) << withSeconds;
    EXPECT_EQ(std::string::npos, withoutSeconds.find("09")) << withoutSeconds;
    EXPECT_LT(withoutSeconds.size(), withSeconds.size());
}

TEST_F(FileTimeText, MorningAndMidnightOnTheTwelveHourClock)
{
    std::string text;
    // Hour 0 is shown as 12 AM, and hour 12 stays 12 but turns to PM.
    EXPECT_EQ("12:00:00 AM", FileTime(kUnixEpoch).TimeText(text, 1));
    EXPECT_EQ("1/1/1970", FileTime(kUnixEpoch).DateText(text, 0));
    EXPECT_EQ("12:00:00 PM", FileTime(kUnixEpoch).AddSeconds(12 * 3600).TimeText(text, 1));
}

#ifndef _WIN32
// Each date is converted with the daylight-saving offset in force on that
// date, not with today's.
TEST(FileTimeZone, EachDateUsesItsOwnDaylightSavingOffset)
{
    const char* saved = std::getenv("TZ");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    const std::string savedTz = saved ? saved : "";
    // In a POSIX zone string the sign is reversed: -1 means one hour east. Summer time runs from
    // the last Sunday of March to the last Sunday of October.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    LocalTimeFields winter, summer;
    const bool ok = FileTime(132551856000000000ULL).ToLocalFields(winter) &&  // 2021-01-15 12:00 UTC
                    FileTime(132708240000000000ULL).ToLocalFields(summer);    // 2021-07-15 12:00 UTC
    if (saved)
        setenv("TZ", savedTz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    // Asserted only after TZ is restored, since a failed assertion leaves the test at once.
    ASSERT_TRUE(ok);
    EXPECT_EQ(13, winter.hour);
    EXPECT_EQ(14, summer.hour);
}
#endif

TEST(MacErrorStatusText, PrefixAndDecimalCode)
{
    struct Case {
        int16_t code;
        const char* expected;
    };
    const Case cases[] = {
        {-128, "Mac OS error -128"}, {0, "Mac OS error 0"},         {-108, "Mac OS error -108"},
        {32767, "Mac OS error 32767"}, {-32768, "Mac OS error -32768"},
    };
    // Both the returned text and the caller's string are checked, up to the two ends of the
    // int16_t range.
    for (const Case& c : cases) {
        std::string text;
        EXPECT_EQ(c.expected, MacError_StatusText(text, c.code)) << c.code;
        EXPECT_EQ(c.expected, text) << c.code;
    }
}
