/*
 * Checks the engine's lock, which one thread may take several times and must give back as often.
 * The lock is shared by the whole process, so each test has to end with no level held, and the
 * fixture gives back what a failed test left. Worker threads signal through atomics, and short
 * sleeps give a thread that should be waiting the time to go wrong.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <thread>

#include "control/ControlLock.h"

namespace {

class ControlLockTest : public ::testing::Test {
protected:
    void SetUp() override { Lock_Create(); }
    // A failed assertion can leave a test early with levels held, which would block the worker
    // threads of later tests.
    void TearDown() override {
        while (Lock_HeldByCaller()) Lock_Give();
    }
};

TEST_F(ControlLockTest, LevelsCountUpAndDownWhileAnotherThreadWaits) {
    std::atomic<bool> otherHas{false};
    std::vector<int32_t> counts;
    Lock_Take();
    counts.push_back(Lock_Count());
    std::thread other([&] {
        Lock_Take();
        otherHas = true;
        Lock_Give();
    });
    Lock_Take();
    counts.push_back(Lock_Count());
    Lock_Take();
    counts.push_back(Lock_Count());
    Sleep(100);
    EXPECT_FALSE(otherHas.load()) << "the second thread must wait while the first holds levels";
    for (int i = 0; i < 3; ++i) {
        Lock_Give();
        counts.push_back(Lock_Count());
        // After the third Give the lock is free and the other thread may already have it, so its
        // flag is checked only for the first two.
        if (i < 2) {
            EXPECT_FALSE(otherHas.load());
        }
    }
    other.join();
    EXPECT_TRUE(otherHas.load());
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 3, 2, 1, 0}));
}

TEST_F(ControlLockTest, FullReleaseGivesTheLevelsAndTakesThemBack) {
    EXPECT_EQ(Lock_ReleaseAll(), 0) << "nothing held, the lock free: 0 at once";
    for (int i = 0; i < 3; ++i)
        Lock_Take();
    // The number returned is what Lock_ReacquireAll needs to restore the same depth.
    EXPECT_EQ(Lock_ReleaseAll(), 3);
    EXPECT_EQ(Lock_Count(), 0);
    EXPECT_FALSE(Lock_HeldByCaller());
    Lock_ReacquireAll(3);
    EXPECT_EQ(Lock_Count(), 3);
    EXPECT_TRUE(Lock_HeldByCaller());
    Lock_ReleaseAll();
}

TEST_F(ControlLockTest, AThreadThatHoldsNothingReleasesNothingOfAnother) {
    std::atomic<bool> held{false}, done{false};
    // -1 is no possible count of levels, so it shows that Lock_ReleaseAll has not returned yet.
    std::atomic<int32_t> released{-1};
    std::thread holder([&] {
        Lock_Take();
        Lock_Take();
        held = true;
        while (!done) Sleep(5);
        Lock_Give();
        Lock_Give();
    });
    while (!held) Sleep(5);
    // Former holders, and any other thread, are turned away: the holder keeps its levels.
    EXPECT_FALSE(Lock_Give());
    EXPECT_EQ(Lock_Count(), 2);
    std::thread releaser([&] { released = Lock_ReleaseAll(); });
    Sleep(100);
    EXPECT_EQ(released.load(), -1) << "waits until the holder has let go";
    done = true;
    holder.join();
    releaser.join();
    EXPECT_EQ(released.load(), 0);
    EXPECT_EQ(Lock_Count(), 0);
}

TEST_F(ControlLockTest, AWaiterSucceedsAfterAHolderKeepsItLongerThanTheTimeout) {
    std::atomic<bool> held{false};
    std::thread holder([&] {
        Lock_Take();
        held = true;
        Sleep(5300);
        Lock_Give();
    });
    while (!held) Sleep(5);
    // The holder was seen at most a few milliseconds after it began its 5300 ms, so about 300 ms
    // of waiting remain once the 5000 ms have passed. The call must still return true, with the
    // lock held.
    const DWORD start = GetTickCount();
    EXPECT_TRUE(Lock_Take(5000));
    EXPECT_GE(GetTickCount() - start, 5000u);
    Lock_Give();
    holder.join();
}

TEST_F(ControlLockTest, ASecondCreateKeepsTheLockAndItsCount) {
    Lock_Take();
    Lock_Take();
    Lock_Create();
    EXPECT_EQ(Lock_Count(), 2);
    EXPECT_TRUE(Lock_HeldByCaller());
    {
        // The object holds one level for the length of its scope, on top of the two taken by hand.
        CSVSync sync;
        EXPECT_EQ(Lock_Count(), 3);
    }
    EXPECT_EQ(Lock_Count(), 2);
    Lock_Give();
    Lock_Give();
}

} // namespace
