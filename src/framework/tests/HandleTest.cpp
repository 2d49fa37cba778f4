// Handle records, locking, resizing, disposal and raw global blocks.
#include "framework/Handle.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Each tag packs four characters with the first in the lowest byte, so memory on a little-endian
// machine reads "Xndl" or "Hndl". Only the first letter tells a freed record from a live one.
constexpr uint32_t kFreeTag = 'X' | 'n' << 8 | 'd' << 16 | 'l' << 24;
constexpr uint32_t kLiveTag = 'H' | 'n' << 8 | 'd' << 16 | 'l' << 24;

class HandleTest : public ::testing::Test {
protected:
    // The fault flag outlives a test. Left set, it would turn the disposals of every later test
    // into no-ops, so the test that raises it must also reset it.
    void TearDown() override {
        ASSERT_FALSE(Handle_GetPoolStats().faulted) << "a test left the fault flag set";
    }
};

TEST_F(HandleTest, SizeZeroHandleHoldsAByteAndLocksNothing) {
    VwHandle* h = Handle_New(0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Mem_Error(), 0);
    EXPECT_EQ(h->tag, kLiveTag);
    EXPECT_EQ(Handle_GetSize(h), 0u);
    ASSERT_NE(h->memory, nullptr);
    EXPECT_GE(GlobalSize(h->memory), 1u);
    // A null address is not a failure here: the lock counts in the record, although the block is
    // not locked.
    EXPECT_EQ(Handle_Lock(h), nullptr);
    EXPECT_TRUE(Handle_IsLocked(h));
    EXPECT_EQ(GlobalFlags(h->memory) & GMEM_LOCKCOUNT, 0u) << "the block itself stays unlocked";
    EXPECT_EQ(Handle_Unlock(h), 0);
    EXPECT_FALSE(Handle_IsLocked(h));
    Handle_Dispose(h);
}

TEST_F(HandleTest, APoolOfAHundredIsAddedWhenTheFreeListRunsOut) {
    VwHandle* first = Handle_New(4); // makes sure a pool exists
    const HandlePoolStats before = Handle_GetPoolStats();
    std::vector<VwHandle*> handles;
    // The first before.free handles empty the list and the last one forces a new pool. With 7
    // free, 8 handles are made: the total grows by 100, 99 stay free and 8 more are live.
    for (int32_t i = 0; i < before.free + 1; ++i)
        handles.push_back(Handle_New(4));
    const HandlePoolStats after = Handle_GetPoolStats();
    EXPECT_EQ(after.total, before.total + 100);
    EXPECT_EQ(after.free, 99);
    EXPECT_EQ(after.live, before.live + before.free + 1);
    for (VwHandle* h : handles)
        Handle_Dispose(h);
    Handle_Dispose(first);
    // The earlier count was taken with the first handle live, so with that one gone too the result
    // is one lower.
    EXPECT_EQ(Handle_GetPoolStats().live, before.live - 1);
}

TEST_F(HandleTest, TheRecordFreedLastIsHandedOutNext) {
    VwHandle* a = Handle_New(8);
    VwHandle* b = Handle_New(8);
    Handle_Dispose(a);
    EXPECT_EQ(a->tag, kFreeTag);
    // The size plays no part in the choice of record: 16 bytes get the record that held 8.
    VwHandle* c = Handle_New(16);
    EXPECT_EQ(c, a);
    Handle_Dispose(b);
    // This is also the record of a, so a must not be disposed of separately.
    Handle_Dispose(c);
}

TEST_F(HandleTest, DataIsCopiedAndKeptAcrossGrowth) {
    const char bytes[] = "abcdef";
    VwHandle* h = nullptr;
    ASSERT_EQ(Handle_NewFromData(bytes, h, 6), 0);
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(Handle_IsLocked(h));
    ASSERT_EQ(Handle_SetSize(h, 4096), 0);
    EXPECT_EQ(Handle_GetSize(h), 4096u);
    {
        // The address is fetched after the resize, since growing may move the block. The locker
        // gives its lock back at the closing brace, as the check after it shows.
        HandleLocker lock(h);
        ASSERT_NE(lock.Address(), nullptr);
        EXPECT_EQ(std::memcmp(lock.Address(), bytes, 6), 0);
    }
    EXPECT_FALSE(Handle_IsLocked(h));
    EXPECT_EQ(Handle_FindByMemory(h->memory), h);
    Handle_Dispose(h);
    // Starts as a non-null value so that the test can see the failing call clear it.
    VwHandle* none = reinterpret_cast<VwHandle*>(1);
    EXPECT_EQ(Handle_NewFromData(nullptr, none, 3), paramErr);
    EXPECT_EQ(none, nullptr);
}

TEST_F(HandleTest, DisposingALockedHandleUnlocksAndFreesIt) {
    VwHandle* h = Handle_New(32);
    // The block is noted while the record is live; afterwards it serves to show that no record is
    // found for it any more.
    HGLOBAL block = static_cast<HGLOBAL>(h->memory);
    ASSERT_NE(Handle_Lock(h), nullptr);
    ASSERT_NE(Handle_Lock(h), nullptr);
    const int32_t live = Handle_GetPoolStats().live;
    Handle_Dispose(h);
    EXPECT_EQ(Handle_GetPoolStats().live, live - 1);
    // The record can still be read after disposal because it goes back to the pool's free list
    // instead of being released.
    EXPECT_EQ(h->tag, kFreeTag);
    EXPECT_EQ(Handle_FindByMemory(block), nullptr);
}

TEST_F(HandleTest, ALockedHandleIsNotResized) {
    VwHandle* h = Handle_New(16);
    void* address = Handle_Lock(h);
    EXPECT_EQ(Handle_SetSize(h, 1 << 20), paramErr);
    EXPECT_EQ(Handle_GetSize(h), 16u);
    EXPECT_EQ(Handle_Lock(h), address) << "the kept address stays the block's";
    // Two locks were taken, so only the second unlock makes the handle resizable again.
    Handle_Unlock(h);
    Handle_Unlock(h);
    EXPECT_EQ(Handle_SetSize(h, 1 << 20), 0);
    Handle_Dispose(h);
}

TEST_F(HandleTest, AHandleResizedToZeroIsStillReleased) {
    VwHandle* h = Handle_New(64);
    ASSERT_EQ(Handle_SetSize(h, 0), 0);
    // Unlike a handle created with size 0, which holds a block, one resized to 0 has none.
    // Disposal must therefore not take a null block as a sign that the record is already free.
    EXPECT_EQ(h->memory, nullptr);
    const HandlePoolStats before = Handle_GetPoolStats();
    Handle_Dispose(h);
    const HandlePoolStats after = Handle_GetPoolStats();
    EXPECT_EQ(after.live, before.live - 1) << "no record is left live for ever";
    Handle_Dispose(h); // a second disposal of the stale record is harmless
    EXPECT_EQ(Handle_GetPoolStats().live, after.live);
    EXPECT_EQ(Handle_GetPoolStats().free, after.free);
}

TEST_F(HandleTest, DisposingAResourceHandleKeepsTheResource) {
    HGLOBAL resource = GlobalAlloc(GMEM_MOVEABLE, 10);
    VwHandle* h = Handle_NewForResource(resource, 10);
    ASSERT_NE(h, nullptr);
    const int32_t live = Handle_GetPoolStats().live;
    Handle_Dispose(h);
    EXPECT_EQ(Handle_GetPoolStats().live, live - 1);
    EXPECT_NE(GlobalFlags(resource), static_cast<UINT>(GMEM_INVALID_HANDLE))
        << "the resource memory is not freed";
    EXPECT_EQ(GlobalSize(resource), 10u);
    GlobalFree(resource);
}

TEST_F(HandleTest, LockerDoesNotUnlockTwice) {
    VwHandle* h = Handle_New(8);
    {
        HandleLocker lock(h);
        // The count is zero before the locker's destructor runs. Were it to unlock regardless,
        // that would be the unbalanced unlock that raises the fault flag.
        Handle_Unlock(h); // someone else balances the lock first
    }
    EXPECT_FALSE(Handle_GetPoolStats().faulted);
    Handle_Dispose(h);
}

TEST_F(HandleTest, AnUnbalancedUnlockFreezesTheBookkeeping) {
    VwHandle* h = Handle_New(8);
    Handle_Unlock(h);
    EXPECT_TRUE(Handle_GetPoolStats().faulted);
    const int32_t live = Handle_GetPoolStats().live;
    Handle_Dispose(h);
    EXPECT_EQ(Handle_GetPoolStats().live, live) << "disposal does nothing after a fault";
    EXPECT_EQ(h->tag, kLiveTag);
    // While the fault lasts, resizing and unlocking answer 1 and disposal leaves the record live.
    EXPECT_EQ(Handle_SetSize(h, 100), 1);
    EXPECT_EQ(Handle_Unlock(h), 1);
    // Without the reset the handle could not be released, and TearDown would report the flag.
    Handle_ResetFaultForTesting();
    Handle_Dispose(h);
    EXPECT_EQ(Handle_GetPoolStats().live, live - 1);
}

TEST_F(HandleTest, EndOfAGuardedOperationRaisesTheMemoryFullFlag) {
    // The flag is shared state, so its value is kept here and put back before the test ends.
    const int16_t saved = Mem_FullFlag();
    Mem_SetFullFlag(0);
    Mem_BeginOperation();
    Mem_SetError(memFullErr);
    EXPECT_EQ(Mem_EndOperation(), memFullErr);
    EXPECT_NE(Mem_FullFlag(), 0);
    Mem_SetError(noErr);
    Mem_BeginOperation();
    EXPECT_EQ(Mem_EndOperation(), noErr);
    EXPECT_NE(Mem_FullFlag(), 0) << "the flag stays raised";
    Mem_SetFullFlag(saved);
    int32_t total = 0, contiguous = 0;
    Mem_FreeSpace(total, contiguous);
    EXPECT_EQ(total, 300000);
    EXPECT_EQ(contiguous, 300000);
    EXPECT_GT(Mem_AvailablePhysical(), 0u);
}

TEST_F(HandleTest, GlobalBlocksGiveBackWhatWasStored) {
    EXPECT_EQ(Global_NewFromString(""), nullptr);
    EXPECT_EQ(Global_ToString(nullptr, 4), "");
    EXPECT_EQ(Global_ToText(nullptr), "");

    // The explicit length keeps the zero byte and the "cd" after it in the string; the literal
    // alone would end at "ab".
    const std::string stored("ab\0cd", 5);
    void* block = Global_NewFromString(stored);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Global_ToString(block, stored.size()), stored) << "the stored length, not the block's size";
    EXPECT_EQ(Global_ToString(block, 2), "ab");
    EXPECT_EQ(Global_ToText(block), "ab") << "text stops at the terminator";
    GlobalFree(block);

    // GMEM_FIXED returns a plain pointer, so the bytes are copied without a lock. The block may be
    // larger than the 3 bytes asked for, so only the first three characters are compared and the
    // length is held against GlobalSize.
    HGLOBAL unterminated = GlobalAlloc(GMEM_FIXED, 3);
    std::memcpy(unterminated, "xyz", 3);
    EXPECT_EQ(Global_ToText(unterminated).substr(0, 3), "xyz");
    EXPECT_LE(Global_ToText(unterminated).size(), GlobalSize(unterminated)) << "never past the block";
    GlobalFree(unterminated);
}

} // namespace
