/*
 * Drives the timer classes by moving a fake clock by hand, so elapsed times are exact and no test
 * really waits. The fixture sets the clock and swaps in a recording sleep hook before a test, then
 * puts the saved hook and the real clock back. The hook and the callback are plain functions, so
 * their results go to file-wide variables. The fixture empties g_sleeps, while tests that count
 * callbacks must zero g_calls themselves.
 */
#include "core/kvTimer.h"

#include "core/host/host.h"
#include "core/kvErr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> g_sleeps;

void RecordSleep(int milliseconds)
{
    // Moving the clock by the requested time makes a sleep look real to the caller, which would
    // otherwise see no time pass.
    g_sleeps.push_back(milliseconds);
    host::AdvanceFakeClock(uint32_t(milliseconds));
}

// Timers on a fake clock that starts near the end of the tick range, so
// that every test also crosses the 32-bit wrap.
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 256 ms are left before the wall clock wraps to 0. The second value starts the processor
        // clock.
        host::SetFakeClock(0xFFFFFF00u, 5000);
        g_sleeps.clear();
        m_savedSleep = kvHost_Sleep;
        kvHost_Sleep = RecordSleep;
    }
    void TearDown() override
    {
        kvHost_Sleep = m_savedSleep;
        host::UseRealClock();
    }
    static void Wait(uint32_t ms) { host::AdvanceFakeClock(ms); }

private:
    kvHost_SleepFn m_savedSleep = nullptr;
};

int g_calls = 0;

bool CountCall(kvCallbackTimer*)
{
    ++g_calls;
    return true;
}

}  // namespace

TEST_F(TimerTest, TimerWithoutLimitNeverExpires)
{
    const kvTimer timer(0, 0);
    Wait(100000);
    EXPECT_FALSE(timer.IsExpired());
    EXPECT_DOUBLE_EQ(0, timer.FractionUsed());
    EXPECT_EQ(100000u, timer.ElapsedSinceStart());
}

TEST_F(TimerTest, TimerExpiresAtItsLimit)
{
    kvTimer timer(1000, 0);
    Wait(999);
    EXPECT_FALSE(timer.IsExpired());
    EXPECT_EQ(1, timer.Remaining());
    Wait(1);
    EXPECT_TRUE(timer.IsExpired());
    EXPECT_EQ(0, timer.Remaining());
    EXPECT_DOUBLE_EQ(1.0, timer.FractionUsed());
    Wait(500);
    // Remaining is signed: 1000 - 1500 gives -500, not a huge unsigned number.
    EXPECT_EQ(-500, timer.Remaining());

    timer.Restart();
    EXPECT_EQ(1000u, timer.Limit()) << "a restart without a limit keeps it";
    EXPECT_FALSE(timer.IsExpired());
    timer.Restart(200, -1);
    Wait(200);
    EXPECT_TRUE(timer.IsExpired());
}

TEST_F(TimerTest, ModeChoosesTheClock)
{
    const kvTimer processor(100, 1);
    const kvTimer wall(100, -1);
    // Setting both clocks outright lets them drift apart: 700 ms of wall time against 30 ms of
    // processor time.
    host::SetFakeClock(0xFFFFFF00u + 700, 5000 + 30);
    EXPECT_EQ(30u, processor.ElapsedSinceStart());
    // A mode passed to the call overrides the timer's own, so the timer must have noted the start
    // on both clocks.
    EXPECT_EQ(700u, processor.ElapsedSinceStart(0));
    EXPECT_FALSE(processor.IsExpired());
    EXPECT_EQ(0, wall.Mode()) << "mode -1 keeps the wall clock";
    EXPECT_TRUE(wall.IsExpired());
}

TEST_F(TimerTest, CallbackTimerWithoutIntervalFiresAtEveryCheck)
{
    g_calls = 0;
    kvCallbackTimer timer(0, CountCall);
    EXPECT_TRUE(timer.Check());
    EXPECT_TRUE(timer.Check());
    EXPECT_EQ(2, g_calls);
    EXPECT_EQ(2, timer.Firings());
}

TEST_F(TimerTest, InactiveCallbackTimerAlwaysGoesOn)
{
    kvCallbackTimer timer(0, nullptr);
    EXPECT_FALSE(timer.IsActive());
    Wait(10000);
    EXPECT_FALSE(timer.IsDue());
    EXPECT_TRUE(timer.Check(false));
    EXPECT_TRUE(timer.Check(true));
}

TEST_F(TimerTest, IntervalWithoutCallbackStopsAfterTheInterval)
{
    kvCallbackTimer timer(2000, nullptr);
    for (int t = 0; t < 2000; t += 250) {
        EXPECT_TRUE(timer.Check()) << t << " ms";
        Wait(250);
    }
    EXPECT_TRUE(timer.Check()) << "exactly 2000 ms is not past the interval";
    Wait(1);
    EXPECT_FALSE(timer.Check());
}

TEST_F(TimerTest, CallbackFiresOncePerInterval)
{
    g_calls = 0;
    kvCallbackTimer timer(1000, CountCall);
    std::vector<int> firedAt;
    for (int t = 10; t <= 2100; t += 10) {
        Wait(10);
        const int before = timer.Firings();
        timer.Check();
        if (timer.Firings() != before)
            firedAt.push_back(t);
    }
    // A firing needs more than 1000 ms, so with steps of 10 the first comes at 1010. The next
    // interval counts from there: 2010 is exactly 1000 later and too early, so 2020 follows.
    EXPECT_EQ((std::vector<int>{1010, 2020}), firedAt);
    EXPECT_EQ(2, g_calls);

    timer.Restart();
    EXPECT_EQ(0, timer.Firings());
    EXPECT_FALSE(timer.IsDue());
}

TEST_F(TimerTest, StandardCallbackThrowsTimeout)
{
    kvCallbackTimer timer(1000, kvTimer_ThrowTimeout);
    Wait(1000);
    EXPECT_TRUE(timer.Check());
    Wait(1);
    try {
        timer.Check();
        FAIL() << "no timeout";
    } catch (const kvTimer::Timeout& e) {
        EXPECT_STREQ("timeout", e.what());
    }
    // The firing is recorded although the callback throws. The clock has not moved since, so the
    // next check is not due.
    EXPECT_EQ(1, timer.Firings());
    EXPECT_NO_THROW(timer.Check()) << "the throwing check counts as the last firing";
}

TEST_F(TimerTest, PacerSleepsEarlyTicksAndStopsAfterItsBudget)
{
    kvPacer pacer(100, 1000);
    EXPECT_TRUE(pacer.Tick());
    EXPECT_TRUE(g_sleeps.empty()) << "the first tick does not sleep";
    Wait(30);
    EXPECT_TRUE(pacer.Tick());
    // The second tick comes 30 ms after the first and sleeps the missing 100 - 30 = 70 ms, which
    // puts the clock at 100.
    EXPECT_EQ(std::vector<int>{70}, g_sleeps);
    Wait(500);
    EXPECT_TRUE(pacer.Tick());
    EXPECT_EQ(std::vector<int>{70}, g_sleeps) << "later ticks are not paced";
    // 100 + 500 + 400 makes exactly 1000 ms; the budget ends only beyond that.
    Wait(400);
    EXPECT_TRUE(pacer.Tick()) << "1000 ms is still within the budget";
    Wait(1);
    EXPECT_FALSE(pacer.Tick());
}

TEST_F(TimerTest, PacerWithoutSleepCallbackDoesNotSleep)
{
    kvHost_Sleep = nullptr;
    kvPacer pacer(100, 1000);
    pacer.Tick();
    EXPECT_TRUE(pacer.Tick());
    EXPECT_TRUE(g_sleeps.empty());
}
