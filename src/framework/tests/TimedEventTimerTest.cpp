// The global timed-event list behind TimedEvent_Create, ticked with the host's fake clock.
#include "framework/TimedEventTimer.h"

#include "core/host/host.h"

#include <gtest/gtest.h>

namespace {

// Drives the shared timed-event list by hand instead of waiting for its timer. SetUp installs a
// fake clock and zeroes the counter, Tick moves that clock on by 100 and runs the list, and the
// callbacks record what fired. The list is global, so a test empties it before it ends.
int gFired = 0;
// Starts as a non-null marker, so the later null check proves that the callback ran and stored its
// answer.
TimedEvent* gCreatedInCallback = reinterpret_cast<TimedEvent*>(1);

void Count(TimedEvent&) {
    ++gFired;
}

void CreateFromCallback(TimedEvent&) {
    ++gFired;
    gCreatedInCallback = TimedEvent_Create(kOneShotEvent, 0, Count);
}

class TimedEventTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::SetFakeClock(50000, 0);
        gFired = 0;
    }
    void TearDown() override { host::UseRealClock(); }

    static void Tick() {
        host::AdvanceFakeClock(100);
        TimedEvent_GlobalList()->Tick(host::TickCount());
    }
};

TEST_F(TimedEventTimerTest, CreateAddsToTheGlobalListAndRemoveTakesOut) {
    // Kind 3 is refused with null, so only the next call adds an event.
    EXPECT_EQ(TimedEvent_Create(3, 20, Count), nullptr);
    TimedEvent* event = TimedEvent_Create(kSpacedEvent, 20, Count);
    ASSERT_NE(event, nullptr);
    ASSERT_NE(TimedEvent_GlobalList(), nullptr);
    EXPECT_NE(TimedEvent_GlobalList()->TimerId(), 0u) << "the 100 ms thread timer runs";
    EXPECT_EQ(TimedEventList::FindByTimer(TimedEvent_GlobalList()->TimerId()), TimedEvent_GlobalList());
    Tick();
    Tick();
    // One firing per pass through the list.
    EXPECT_EQ(gFired, 2);
    TimedEvent_Remove(event);
    Tick();
    EXPECT_EQ(gFired, 2);
    EXPECT_EQ(TimedEvent_GlobalList()->Count(), 0) << "removal compacts the list";
}

TEST_F(TimedEventTimerTest, CreatingFromACallbackAnswersNone) {
    ASSERT_NE(TimedEvent_Create(kOneShotEvent, 0, CreateFromCallback), nullptr);
    Tick();
    EXPECT_EQ(gFired, 1);
    EXPECT_EQ(gCreatedInCallback, nullptr);
    Tick();
    EXPECT_EQ(gFired, 1) << "nothing was created";
    // Drops the spent one-shot before the count is checked.
    TimedEvent_GlobalList()->Compact();
    EXPECT_EQ(TimedEvent_GlobalList()->Count(), 0);
}

} // namespace
