// The host layer: fake clocks and sleep for tests, local time with the offset
// of each date, system error texts, pinned punctuation and the debug sink.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "core/host/host.h"

namespace {

// File times count in units of 100 ns, so a second is 10000000 of them and a millisecond is 10000.
constexpr uint64_t kSecond = 10000000;

class FakeClockTest : public ::testing::Test {
protected:
    // Runs even when an assertion ends the test early, so a fake clock does not carry over into
    // the next test.
    void TearDown() override { host::UseRealClock(); }
};

} // namespace

TEST_F(FakeClockTest, SetAndAdvanceMoveEveryClockTogether) {
    // The tick count starts 16 below 2^32, so 32 ms take it past zero to 16. The processor clock
    // goes from 500 to 532, and the file time moves by 32 * 10000 units.
    host::SetFakeClock(0xFFFFFFF0u, 500, host::kUnixEpochAsFileTime);
    EXPECT_TRUE(host::IsClockFake());
    EXPECT_EQ(host::TickCount(), 0xFFFFFFF0u);
    host::AdvanceFakeClock(32);
    EXPECT_EQ(host::TickCount(), 16u) << "the tick count wraps";
    EXPECT_EQ(host::ProcessorClock(), 532u);
    EXPECT_EQ(host::FileTimeNow(), host::kUnixEpochAsFileTime + 32 * 10000);
}

TEST_F(FakeClockTest, FakeSleepAdvancesTheClockWithoutWaiting) {
    host::SetFakeClock(1000, 0);
    host::SetFakeSleep(true);
    host::Sleep(70);
    host::Sleep(0);
    // Zero and negative sleeps add nothing: the clock stands at 1000 + 70, and the total slept
    // stays 70.
    host::Sleep(-5);
    EXPECT_EQ(host::TickCount(), 1070u);
    EXPECT_EQ(host::FakeSleptMilliseconds(), 70u);
    host::UseRealClock();
    EXPECT_FALSE(host::IsClockFake());
}

TEST(HostClock, RealClocksMove) {
    // Kept unsigned, so the difference below stays right even if the count wraps between the two
    // readings.
    const uint32_t before = host::TickCount();
    host::Sleep(60);
    // Wine's tick count moves in steps of 10-16 ms; ask only that it moved.
    EXPECT_GT(host::TickCount() - before, 0u);
    const uint64_t now = host::FileTimeNow();
    EXPECT_GT(now, host::kUnixEpochAsFileTime + 50ULL * 365 * 86400 * kSecond) << "after 2020";
}

TEST(HostLocalTime, FixedZoneFieldsAndWeekday) {
    struct Case {
        const char* name;
        uint64_t fileTime;
        int offset;
        host::LocalTime expected; // year, month, day, hour, minute, second, ms, weekday, offset
    };
    // Weekdays count from Sunday as 0, so the epoch is Thursday, 4, and five hours west it is
    // still Wednesday, 3. Milliseconds are cut, not rounded: 1234567 units are 123.4567 ms and
    // give 123. The year 2000 is a leap year because it divides by 400.
    const Case cases[] = {
        {"Unix epoch, one hour east", host::kUnixEpochAsFileTime, 60, {1970, 1, 1, 1, 0, 0, 0, 4, 60}},
        {"Unix epoch, five hours west",
         host::kUnixEpochAsFileTime,
         -300,
         {1969, 12, 31, 19, 0, 0, 0, 3, -300}},
        {"file-time origin", 0, 0, {1601, 1, 1, 0, 0, 0, 0, 1, 0}},
        {"leap day with milliseconds",
         host::kUnixEpochAsFileTime + 951782400ULL * kSecond + 1234567,
         0,
         {2000, 2, 29, 0, 0, 0, 123, 2, 0}},
        {"2001-11-27",
         host::kUnixEpochAsFileTime + 1006819200ULL * kSecond,
         0,
         {2001, 11, 27, 0, 0, 0, 0, 2, 0}},
    };
    for (const Case& c : cases) {
        // The zone has to be set before the conversion, as the expected fields already include its
        // offset.
        host::SetFixedTimeZone(c.offset);
        host::LocalTime t;
        ASSERT_TRUE(host::LocalTimeFromFileTime(c.fileTime, &t)) << c.name;
        const host::LocalTime& e = c.expected;
        // Comparing the fields as one vector prints them all when a single one differs.
        EXPECT_EQ(std::vector<int>({t.year, t.month, t.day, t.hour, t.minute, t.second, t.milliseconds,
                                    t.dayOfWeek, t.utcOffsetMinutes}),
                  std::vector<int>({e.year, e.month, e.day, e.hour, e.minute, e.second, e.milliseconds,
                                    e.dayOfWeek, e.utcOffsetMinutes}))
            << c.name;
    }
    host::SetFixedTimeZone(-300);
    host::LocalTime untouched;
    untouched.year = 7;
    // Five hours before the origin would fall in 1600, which is refused without writing to the
    // result.
    EXPECT_FALSE(host::LocalTimeFromFileTime(0, &untouched)) << "before the origin with offset -300";
    EXPECT_EQ(untouched.year, 7);
    host::ClearFixedTimeZone();
}

TEST(HostLocalTime, UnrepresentableValuesAreRefused) {
    host::LocalTime t;
    t.year = 7;
    EXPECT_FALSE(host::LocalTimeFromFileTime(0x8000000000000000ULL, &t));
    // The origin lies 11644473600 seconds before the Unix epoch, so -20000000000 is earlier than a
    // file time can express.
    EXPECT_FALSE(host::LocalTimeFromUnix(-20000000000LL, &t));
    EXPECT_EQ(t.year, 7);
    EXPECT_TRUE(host::LocalTimeFromUnix(0, &t));
}

// Local time applies the offset in force at each date: a winter and a summer
// date of one zone get their own offsets, and the fields agree with them.
TEST(HostLocalTime, EachDateUsesItsOwnOffset) {
#ifndef _WIN32
    const char* saved = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer from getenv.
    const std::string savedTz = saved ? saved : "";
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
#endif
    const int64_t january = 1705320000; // 2024-01-15 12:00:00 UTC
    const int64_t july = 1721044800;    // 2024-07-15 12:00:00 UTC
    host::LocalTime winter, summer;
    ASSERT_TRUE(host::LocalTimeFromUnix(january, &winter));
    ASSERT_TRUE(host::LocalTimeFromUnix(july, &summer));
    for (const host::LocalTime* t : {&winter, &summer}) {
        // Noon UTC is minute 720. With an offset of 840 the sum is 1560, which wraps to 120, or
        // 02:00 the next day; adding 1440 before the second remainder keeps a negative sum in
        // range. This check needs no known zone, so it runs on Windows too.
        const int minutes = 12 * 60 + t->utcOffsetMinutes;
        EXPECT_EQ(t->hour * 60 + t->minute, ((minutes % 1440) + 1440) % 1440)
            << "offset " << t->utcOffsetMinutes;
    }
#ifndef _WIN32
    // Exact offsets can be expected only where the test chose the zone itself.
    EXPECT_EQ(winter.utcOffsetMinutes, 60);
    EXPECT_EQ(summer.utcOffsetMinutes, 120);
    EXPECT_EQ(summer.hour, 14);
    if (saved)
        setenv("TZ", savedTz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
#endif
}

TEST(HostErrors, TextsAreNeverEmpty) {
    EXPECT_FALSE(host::ErrnoText(ENOENT).empty());
    EXPECT_FALSE(host::ErrnoText(99999).empty());
    EXPECT_FALSE(host::SystemErrorText(2).empty());
    // A code without a system message still gets a text, and one that does not end in a line
    // break.
    const std::string unknown = host::SystemErrorText(0x7FFFFFF0);
    EXPECT_FALSE(unknown.empty());
    EXPECT_NE(unknown.back(), '\n');
    // Set directly before it is read, because a library call in between could change errno.
    errno = EACCES;
    EXPECT_EQ(host::LastErrno(), EACCES);
}

TEST(HostPunctuation, PinnedValuesWinUntilCleared) {
    // Read before pinning, since the unpinned value depends on the user's locale.
    const char decimal = host::DecimalPoint();
    host::PinPunctuation(',', ' ', 4);
    EXPECT_EQ(host::DecimalPoint(), ',');
    EXPECT_EQ(host::ThousandsSeparator(), ' ');
    EXPECT_EQ(host::GroupingSize(), 4);
    host::ClearPinnedPunctuation();
    EXPECT_EQ(host::DecimalPoint(), decimal);
}

TEST(HostDebug, SinkReceivesDebugTextAndMessageBoxes) {
    std::vector<std::string> seen;
    // The sink holds a reference to seen, so it must be removed before this function returns.
    host::SetDebugSink([&](const std::string& s) { seen.push_back(s); });
    host::DebugOutput("tree\n");
    host::ShowMessageBox("text", "Warning");
    host::SetDebugSink(nullptr);
    // Debug text arrives unchanged with its line break; a message box arrives as its title, a
    // colon and its text.
    EXPECT_EQ(seen, (std::vector<std::string>{"tree\n", "Warning: text"}));
}

TEST(HostRandomSeed, KeptForTheProcessUntilFixed) {
    const uint32_t drawn = host::RandomSeed();
    EXPECT_EQ(host::RandomSeed(), drawn) << "drawn once";
    host::SetRandomSeed(12345);
    EXPECT_EQ(host::RandomSeed(), 12345u);
    // Puts the first seed back, so later tests in the process still see the value that was drawn.
    host::SetRandomSeed(drawn);
}
