// Timed events and their list, driven by explicit tick times over the host's fake clock.
#include "framework/portable/TimedEvent.h"

#include "core/host/host.h"

#include <gtest/gtest.h>

namespace {

int gFired = 0;
TimedEventList* gList = nullptr;
// Starts out true, so the tests see false only when a callback's Add was really refused.
bool gAddAnswer = true;

void CountFiring(TimedEvent&) {
    ++gFired;
}

// Marks the event finished at the second firing. It compares the shared counter, so it counts
// right only while no other event fires in the same test.
void FinishAfterTwo(TimedEvent& event) {
    if (++gFired == 2) event.SetFinished(true);
}

// Tries to grow the list while the list is calling it. The extra event would raise gFired on a
// later tick if it were accepted, so the counter shows a wrongly accepted add as well.
void AddFromCallback(TimedEvent&) {
    ++gFired;
    auto extra = TimedEvent_New(kOneShotEvent, 0, CountFiring);
    gAddAnswer = gList->Add(extra);
}

void RemoveSelfFromCallback(TimedEvent& event) {
    ++gFired;
    gList->Remove(&event);
}

class TimedEventTest : public ::testing::Test {
protected:
    // Every test starts at tick 1000, and the literal times in the tests count from there. The
    // callbacks are plain functions without a context argument, so they reach the fixture's list
    // through gList.
    void SetUp() override {
        host::SetFakeClock(1000, 0);
        gFired = 0;
        gList = &list;
        gAddAnswer = true;
    }
    // The list dies with the fixture, so the global pointer is cleared, and the real clock comes
    // back for tests that run later in the same program.
    void TearDown() override {
        gList = nullptr;
        host::UseRealClock();
    }

    // Advances the clock by one 100 ms timer period and ticks the list at the new time.
    void TimerTick() {
        host::AdvanceFakeClock(100);
        list.Tick(host::TickCount());
    }

    TimedEvent* Add(int32_t kind, uint32_t period, TimedEventProc callback) {
        auto event = TimedEvent_New(kind, period, callback);
        // The raw pointer is taken before Add, which receives the owning pointer by reference. It
        // may be used only while the list still holds the event, so tests that let an event finish
        // look at the slot instead.
        TimedEvent* raw = event.get();
        EXPECT_TRUE(list.Add(event));
        return raw;
    }

    TimedEventList list;
};

TEST_F(TimedEventTest, OneShotOfZeroFiresAtTheNextTickAndIsGone) {
    Add(kOneShotEvent, 0, CountFiring);
    // The event is due at 1000 + 0 = 1000, and a tick at exactly that time does not fire it: the
    // time must be later than the due time. The next tick, at 1100, does.
    list.Tick(1000);
    EXPECT_EQ(gFired, 0) << "not past its due time yet";
    TimerTick();
    EXPECT_EQ(gFired, 1);
    EXPECT_EQ(list.At(0), nullptr) << "finished and deleted in the same tick";
    TimerTick();
    EXPECT_EQ(gFired, 1);
}

TEST_F(TimedEventTest, RegularEventFiresOncePerTickAndFallsBehind) {
    TimedEvent* event = Add(kRegularEvent, 20, CountFiring);
    for (int i = 0; i < 5; ++i)
        TimerTick();
    EXPECT_EQ(gFired, 5);
    // The ticks run from 1100 to 1500 while the due time moves only from 1020 to 1120, so missed
    // periods are not made up within a tick.
    EXPECT_EQ(event->Due(), 1000u + 20u + 5u * 20u) << "one period per firing";
}

TEST_F(TimedEventTest, SpacedEventFiresOncePerTickCountingFromTheFiring) {
    TimedEvent* event = Add(kSpacedEvent, 20, CountFiring);
    for (int i = 0; i < 5; ++i)
        TimerTick();
    EXPECT_EQ(gFired, 5);
    // The last firing is at 1500, so the next due time is 1520. The regular event above stands at
    // 1120 after the same five ticks.
    EXPECT_EQ(event->Due(), host::TickCount() + 20u);
}

TEST_F(TimedEventTest, PeriodZeroRepeatingEventsNeverFireAndAreGoneAfterATick) {
    for (int32_t kind : {kRegularEvent, kSpacedEvent}) {
        auto event = TimedEvent_New(kind, 0, CountFiring);
        // Such an event is finished from its creation, yet the list still accepts it; the tick
        // then empties the slot without calling the callback.
        EXPECT_TRUE(event->IsFinished()) << "kind " << kind;
        ASSERT_TRUE(list.Add(event));
    }
    TimerTick();
    EXPECT_EQ(gFired, 0);
    EXPECT_EQ(list.At(0), nullptr);
    EXPECT_EQ(list.At(1), nullptr);
}

TEST_F(TimedEventTest, DueTimesAreComparedAcrossTheTickWrap) {
    struct Case {
        const char* name;
        uint32_t created;
        uint32_t period;
        uint32_t now;
        bool fires;
    };
    // In the first two cases the due time is 0xFFFFFFC0 + 0x80 = 0x40 after the wrap. At
    // 0xFFFFFFE0 the event is still 96 ticks early although the plain number is larger; at 0x50 it
    // is 16 ticks late. The last two cases pin the edge: due at 150, it fires at 151 and not at
    // 150.
    const Case cases[] = {
        {"due wrapped past 0, now still before the wrap", 0xFFFFFFC0u, 0x80, 0xFFFFFFE0u, false},
        {"due wrapped past 0, now after it", 0xFFFFFFC0u, 0x80, 0x50, true},
        {"due before the wrap, now after it", 0xFFFFFFE0u, 0x10, 0x10, true},
        {"plain, not due", 100, 50, 150, false},
        {"plain, due", 100, 50, 151, true},
    };
    for (const Case& c : cases) {
        // The due time is taken from the clock at creation, so the clock is set first. Check then
        // gets its time as an argument and needs no list.
        host::SetFakeClock(c.created, 0);
        auto event = TimedEvent_New(kOneShotEvent, c.period, CountFiring);
        gFired = 0;
        event->Check(c.now);
        EXPECT_EQ(gFired == 1, c.fires) << c.name;
    }
}

TEST_F(TimedEventTest, CallbackEndsItsOwnRegularEvent) {
    Add(kRegularEvent, 20, FinishAfterTwo);
    for (int i = 0; i < 4; ++i)
        TimerTick();
    EXPECT_EQ(gFired, 2);
    EXPECT_EQ(list.At(0), nullptr);
}

TEST_F(TimedEventTest, CallbacksCannotAddOrRemoveEvents) {
    Add(kOneShotEvent, 0, AddFromCallback);
    TimedEvent* remover = Add(kRegularEvent, 20, RemoveSelfFromCallback);
    // At 1100 both events are due and both callbacks run, which accounts for the count of 2.
    TimerTick();
    EXPECT_EQ(gFired, 2);
    EXPECT_FALSE(gAddAnswer) << "adding during a tick is refused";
    EXPECT_EQ(list.At(1), remover) << "removing during a tick is ignored";
    EXPECT_FALSE(list.IsBusy());
    TimerTick();
    // An accepted extra event would have been due at 1100 and fired at 1200 too, giving 4.
    EXPECT_EQ(gFired, 3) << "only the regular event is left";
}

TEST_F(TimedEventTest, AddReusesEmptySlotsAndCompactKeepsOrder) {
    TimedEvent* first = Add(kRegularEvent, 1000, CountFiring);
    TimedEvent* second = Add(kRegularEvent, 1000, CountFiring);
    TimedEvent* third = Add(kRegularEvent, 1000, CountFiring);
    list.Remove(first);
    // Count includes empty slots: a removal leaves a hole and does not move the later events.
    EXPECT_EQ(list.Count(), 3);
    TimedEvent* reused = Add(kRegularEvent, 1000, CountFiring);
    EXPECT_EQ(list.At(0), reused) << "the first empty slot is taken";

    list.Remove(second);
    // Compact has to drop both sorts of leftover here, the slot emptied by Remove and the event
    // that is finished but still in place.
    third->SetFinished(true);
    list.Compact();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.At(0), reused);

    auto outside = TimedEvent_New(kOneShotEvent, 0, nullptr);
    list.Remove(outside.get());
    EXPECT_EQ(list.Count(), 1) << "removing an event that is not in the list changes nothing";
    EXPECT_EQ(list.At(0), reused);
}

TEST_F(TimedEventTest, UnknownKindMakesNothing) {
    EXPECT_EQ(TimedEvent_New(3, 10, CountFiring), nullptr);
    EXPECT_EQ(TimedEvent_New(-1, 10, CountFiring), nullptr);
    std::unique_ptr<TimedEvent> none;
    EXPECT_FALSE(list.Add(none));
}

TEST_F(TimedEventTest, ListsAreFoundByTheirTimer) {
    TimedEventList other(77);
    EXPECT_EQ(TimedEventList::FindByTimer(77), &other);
    EXPECT_EQ(TimedEventList::FindByTimer(78), nullptr);
}

} // namespace
