// The busy cursor: only the outermost of a nest counts, and the watch shows only after its
// deadline and a check.
#include <gtest/gtest.h>

#include "core/host/host.h"
#include "framework/Cursor.h"
#include "framework/TestSeams.h"
#include "app/BusyCursor.h"

namespace {

// The fake clock lets a test pass a deadline without waiting. It is global, so each test gives the
// real clock back.
class BusyCursorTest : public ::testing::Test {
protected:
    void SetUp() override { host::SetFakeClock(1000, 0, host::kUnixEpochAsFileTime); }
    void TearDown() override { host::UseRealClock(); }

    // Counts only the changes to the watch, so a restored arrow does not add to the number.
    size_t WatchCount() const {
        size_t n = 0;
        for (const UiEvent& e : recorder_.events)
            if (e.kind == UiEvent::kCursor && e.value == kCursorWait) ++n;
        return n;
    }

    UiRecorder recorder_;
    // Declared after the recorder it refers to, so it is destroyed first.
    ScopedUiRecorder scope_{recorder_};
};

TEST_F(BusyCursorTest, WatchShowsOnlyAfterTheDeadlineAndACheck) {
    // The deadline lies 1000 ms ahead: the check at 900 shows nothing and the one at 1100 shows
    // the watch.
    BusyCursor busy(1.0);
    EXPECT_TRUE(busy.IsActive());
    host::AdvanceFakeClock(900);
    BusyCursor_Check();
    EXPECT_FALSE(BusyCursor_IsShowing()) << "before the deadline";
    host::AdvanceFakeClock(200);
    EXPECT_EQ(WatchCount(), 0u) << "time alone shows nothing";
    BusyCursor_Check();
    EXPECT_EQ(WatchCount(), 1u);
    EXPECT_TRUE(BusyCursor_IsShowing());
    BusyCursor_Check();
    EXPECT_EQ(WatchCount(), 1u) << "shown once";
}

TEST_F(BusyCursorTest, NestedBusyCursorChangesNothing) {
    BusyCursor outer(1.0);
    host::AdvanceFakeClock(500);
    {
        // At 800 ms the inner deadline of 100 has long passed but the outer one of 1000 has not.
        BusyCursor inner(0.1);
        EXPECT_FALSE(inner.IsActive());
        host::AdvanceFakeClock(300);
        BusyCursor_Check();
        EXPECT_FALSE(BusyCursor_IsShowing()) << "the inner deadline does not count";
    }
    EXPECT_TRUE(outer.IsActive()) << "the inner one's end leaves the outer one active";
    EXPECT_EQ(recorder_.Count(UiEvent::kCursor), 0u) << "nor does it restore the cursor";
    host::AdvanceFakeClock(300);
    // No BusyCursor_Check runs after this advance, so the query itself has to notice that 1100 ms
    // is past the outer deadline.
    EXPECT_TRUE(BusyCursor_IsShowing());
}

TEST_F(BusyCursorTest, EndRestoresTheCursorAndTheWatchGoes) {
    {
        BusyCursor busy(1.0);
        host::AdvanceFakeClock(1500);
        BusyCursor_Check();
    }
    EXPECT_FALSE(BusyCursor_IsShowing());
    ASSERT_FALSE(recorder_.events.empty());
    EXPECT_EQ(recorder_.events.back().kind, UiEvent::kCursor);
    EXPECT_EQ(recorder_.events.back().value, kCursorArrow);
}

TEST_F(BusyCursorTest, CursorRequestsKeepTheWatchWhileItShows) {
    BusyCursor busy(1.0);
    host::AdvanceFakeClock(1500);
    BusyCursor_Check();
    // Cleared so that the one event left comes from the request below: an I-beam was asked for and
    // the watch is set instead.
    recorder_.events.clear();
    Cursor_Set(kCursorIBeam);
    ASSERT_EQ(recorder_.events.size(), 1u);
    EXPECT_EQ(recorder_.events[0].value, kCursorWait);
}

} // namespace
