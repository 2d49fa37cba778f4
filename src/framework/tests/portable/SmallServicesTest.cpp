// Exit procedures, reference counting and the sixtieth-of-a-second tick count.
#include "framework/portable/ExitProcs.h"
#include "framework/portable/Reference.h"
#include "framework/portable/TickCount.h"

#include "core/host/host.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Tests the exit procedure list, the reference count and the tick arithmetic. The exit procedures
// append a letter to this log, so its text shows which ran and in what order. The log, the
// procedure list, the clock and the start tick outlive a test, so tests must clear or restore
// them.
std::string gExitLog;

void ExitA() {
    gExitLog += 'A';
}
void ExitB() {
    gExitLog += 'B';
}
void ExitLate() {
    gExitLog += 'L';
}
// Registers a procedure while the list is being run; it must still run in that pass.
void ExitAddsLate() {
    gExitLog += 'C';
    App_AddExitProc(ExitLate);
}

TEST(ExitProcsTest, RunNewestFirstOnceEachIncludingLateAdditions) {
    gExitLog.clear();
    App_AddExitProc(ExitA);
    App_AddExitProc(ExitB);
    // The repeat does not move A to the front: it stays the oldest entry and runs last, and L runs
    // as soon as C has added it.
    App_AddExitProc(ExitA); // already registered
    App_AddExitProc(ExitAddsLate);
    App_RunExitProcs();
    EXPECT_EQ(gExitLog, "CLBA");
    App_RunExitProcs();
    EXPECT_EQ(gExitLog, "CLBA") << "the list is empty after a run";
}

class Counted : public VwReference {
public:
    explicit Counted(bool& destroyed) : destroyed_(destroyed) {}
    ~Counted() override { destroyed_ = true; }

private:
    // Refers to the test's own flag, which can still be read after the object is gone.
    bool& destroyed_;
};

TEST(ReferenceTest, ReleaseAtOneDestroysTheObject) {
    bool destroyed = false;
    auto* object = new Counted(destroyed);
    // A new object already counts its creator, so the last of the two releases deletes it and the
    // test must not.
    EXPECT_EQ(object->RefCount(), 1);
    EXPECT_EQ(VwReference::Retain(object), 2);
    EXPECT_EQ(VwReference::Release(object), 1);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(VwReference::Release(object), 0);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(VwReference::Retain(nullptr), 0);
    EXPECT_EQ(VwReference::Release(nullptr), 0);
}

TEST(TickCountTest, SixtiethsBetweenTwoMillisecondTimes) {
    struct Case {
        const char* name;
        uint32_t start, now, expected;
    };
    // 1016 ms give 60.96, cut to 60. 72000000 * 60 exceeds 32 bits, so the product needs a wider
    // type. Across the wrap the unsigned difference is 0x200 = 512 ms, or 30.72 ticks.
    const Case cases[] = {
        {"one second", 0, 1000, 60},
        {"truncated", 0, 1016, 60},
        {"twenty hours (overflows 32-bit products)", 0, 72000000u, 4320000u},
        {"whole 32-bit range", 0, 0xFFFFFFFFu, 257698037u},
        {"across the wrap", 0xFFFFFF00u, 0x100, 30},
        {"from a start tick", 5000, 6000, 60},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Time_TicksBetween(c.start, c.now), c.expected) << c.name;
}

TEST(TickCountTest, CountsFromTheProgramStartTick) {
    host::SetFakeClock(123456, 0);
    const uint32_t savedStart = Time_GetStartTick();
    // The fake clock must be set first, or the start would come from another clock. 2500 ms then
    // make 2500 * 60 / 1000 = 150.
    Time_SetStartTick(host::TickCount());
    host::AdvanceFakeClock(2500);
    EXPECT_EQ(Time_TickCount(), 150u);
    Time_SetStartTick(savedStart);
    host::UseRealClock();
}

} // namespace
