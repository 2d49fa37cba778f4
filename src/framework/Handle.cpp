// Relocatable handles: record pools, the live and free lists, and movable global memory.
#include "framework/Handle.h"

#include "framework/portable/ExitProcs.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Puts the first character in the lowest byte, so that on a little-endian machine the tag reads as
// text in memory: "Hndl" becomes 0x6C646E48.
constexpr uint32_t FourCharCode(const char (&code)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(code[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(code[3])) << 24;
}

constexpr uint32_t kLiveTag = FourCharCode("Hndl");
constexpr uint32_t kFreeTag = FourCharCode("Xndl");
constexpr int kRecordsPerPool = 100;

// Call sites of the system calls of this module.
constexpr int16_t kSiteDisposeFree = 748;
constexpr int16_t kSiteNewAlloc = 789;
constexpr int16_t kSiteLockResource = 865;
constexpr int16_t kSiteLockMemory = 871;
constexpr int16_t kSiteShrinkFree = 1057;
constexpr int16_t kSiteGrowAlloc = 1065;
constexpr int16_t kSiteGrowRealloc = 1071;

struct HandlePool {
    HandlePool* next = nullptr;
    VwHandle records[kRecordsPerPool];
};

// The state shared by all routines here. A record is linked through its next field into either the
// live or the free list, never both, and its tag says which.
struct HandleState {
    VwHandle* live = nullptr;
    int32_t liveCount = 0;
    VwHandle* free = nullptr;
    HandlePool* pools = nullptr;
    int32_t total = 0;
    OSErr memError = noErr;
    // Set by an unlock without a lock. From then on Handle_Unlock, Handle_Dispose and
    // Handle_SetSize leave every handle as it is, since the lock counts can no longer be relied
    // on.
    bool faulted = false;
    int16_t memoryFull = 0;
    int32_t operationDepth = 0;
};

HandleState gHandles;

void Handle_FreePools() {
    while (HandlePool* pool = gHandles.pools) {
        gHandles.pools = pool->next;
        delete pool;
    }
    // Both lists pointed into the deleted pools, so they are emptied with them; every VwHandle
    // pointer is invalid from here on.
    gHandles.live = nullptr;
    gHandles.free = nullptr;
    gHandles.liveCount = 0;
    gHandles.total = 0;
}

void Handle_ClearRecord(VwHandle& record, uint32_t tag) {
    record.memory = nullptr;
    record.tag = tag;
    record.lockCount = 0;
    record.isResource = 0;
    record.size = 0;
    record.lockedAddress = nullptr;
}

bool Handle_AddPool() {
    auto* pool = new (std::nothrow) HandlePool;
    if (!pool) return false;
    // Registered with the first pool only, as one run of Handle_FreePools deletes them all.
    if (!gHandles.pools) App_AddExitProc(Handle_FreePools);
    pool->next = gHandles.pools;
    gHandles.pools = pool;
    // Runs backwards because each record is pushed on the front of the free list; records[0] ends
    // up first and is handed out first.
    for (int i = kRecordsPerPool - 1; i >= 0; --i) {
        VwHandle& record = pool->records[i];
        Handle_ClearRecord(record, kFreeTag);
        record.next = gHandles.free;
        gHandles.free = &record;
    }
    gHandles.total += kRecordsPerPool;
    return true;
}

VwHandle* Handle_TakeRecord() {
    if (!gHandles.free && !Handle_AddPool()) return nullptr;
    VwHandle* record = gHandles.free;
    gHandles.free = record->next;
    Handle_ClearRecord(*record, kLiveTag);
    record->next = gHandles.live;
    gHandles.live = record;
    ++gHandles.liveCount;
    return record;
}

void Handle_ReleaseRecord(VwHandle* record) {
    // Walking by the address of each link lets the head and an inner record be unlinked the same
    // way. The cost grows with the number of live handles.
    for (VwHandle** link = &gHandles.live; *link; link = &(*link)->next) {
        if (*link == record) {
            *link = record->next;
            break;
        }
    }
    // The free tag is what lets Handle_IsLive turn down a pointer kept after disposal, for as long
    // as the record has not been taken again.
    Handle_ClearRecord(*record, kFreeTag);
    record->next = gHandles.free;
    gHandles.free = record;
    --gHandles.liveCount;
}

bool Handle_IsLive(const VwHandle* h) {
    return h && h->tag == kLiveTag;
}

// Brings the lock count down by one; unlocks the block when it reaches 0.
int32_t Handle_Unlock1(VwHandle* h) {
    if (h->lockCount < 1) {
        gHandles.faulted = true;
        Trace_Log('e', "Handle_Unlock: unlock without a lock");
        return h->lockCount;
    }
    --h->lockCount;
    if (h->lockCount == 0) {
        // One GlobalUnlock is enough, since nested locks share a single GlobalLock. With two calls
        // of Handle_Lock the count is 2; the first unlock leaves 1 and the block locked, the
        // second reaches 0 and unlocks it.
        if (!h->isResource && h->lockedAddress) GlobalUnlock(h->memory);
        h->lockedAddress = nullptr;
    }
    return h->lockCount;
}

} // namespace

VwHandle* Handle_New(uint32_t size) {
    gHandles.memError = noErr;
    VwHandle* h = Handle_TakeRecord();
    if (!h) {
        gHandles.memError = memFullErr;
        return nullptr;
    }
    // A movable GlobalAlloc of 0 bytes would yield a discarded block without memory, so an empty
    // handle gets 1 byte while its recorded size stays 0.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size == 0 ? 1 : size);
    if (!block) {
        gHandles.memError = OSErr_FromFailedCall(kSiteNewAlloc);
        Handle_ReleaseRecord(h);
        return nullptr;
    }
    h->memory = block;
    h->size = size;
    return h;
}

OSErr Handle_NewFromData(const void* source, VwHandle*& out, uint32_t length) {
    out = nullptr;
    if (!source && length > 0) return paramErr;
    VwHandle* h = Handle_New(length);
    if (!h) return gHandles.memError;
    if (length > 0) {
        void* address = Handle_Lock(h);
        if (!address) {
            // The status is saved because Handle_Dispose can overwrite the memory error. The
            // unlock before it is due even though the lock failed, as Handle_Lock has counted it.
            const OSErr status = gHandles.memError;
            Handle_Unlock(h);
            Handle_Dispose(h);
            gHandles.memError = status;
            return status;
        }
        std::memcpy(address, source, length);
        Handle_Unlock(h);
    }
    gHandles.memError = noErr;
    out = h;
    return noErr;
}

VwHandle* Handle_NewForResource(void* loadedResource, uint32_t size) {
    VwHandle* h = Handle_TakeRecord();
    if (!h) {
        gHandles.memError = memFullErr;
        return nullptr;
    }
    // The resource is only noted here; LockResource is called at the first Handle_Lock.
    h->memory = loadedResource;
    h->isResource = 1;
    h->size = size;
    return h;
}

void Handle_Dispose(VwHandle* h) {
    // A stale record (already disposed) is recognised by its tag and left alone.
    if (gHandles.faulted || !Handle_IsLive(h)) return;
    // Outstanding locks are dropped first, so pointers obtained from Handle_Lock end with the
    // handle whatever its count.
    while (h->lockCount > 0)
        Handle_Unlock1(h);
    // GlobalFree answers null on success. If it fails, the error is kept but the record is
    // released all the same.
    if (h->memory && !h->isResource && GlobalFree(h->memory) != nullptr)
        gHandles.memError = OSErr_FromFailedCall(kSiteDisposeFree);
    Handle_ReleaseRecord(h);
}

void* Handle_Lock(VwHandle* h) {
    if (!Handle_IsLive(h)) {
        gHandles.memError = paramErr;
        return nullptr;
    }
    // Counted before the lock is tried, so each call on a live handle needs its Handle_Unlock,
    // even when the answer is none because the size is 0 or the lock failed.
    ++h->lockCount;
    if (h->size == 0) {
        h->lockedAddress = nullptr;
        return nullptr;
    }
    if (h->lockedAddress) return h->lockedAddress;
    void* address = h->isResource ? LockResource(h->memory) : GlobalLock(h->memory);
    if (!address) {
        gHandles.memError = OSErr_FromFailedCall(h->isResource ? kSiteLockResource : kSiteLockMemory);
        return nullptr;
    }
    h->lockedAddress = address;
    return address;
}

int32_t Handle_Unlock(VwHandle* h) {
    if (gHandles.faulted) return 1;
    if (!Handle_IsLive(h)) return 0;
    return Handle_Unlock1(h);
}

bool Handle_IsLocked(const VwHandle* h) {
    return Handle_IsLive(h) && h->lockCount > 0;
}

OSErr Handle_SetSize(VwHandle* h, uint32_t size) {
    gHandles.memError = noErr;
    if (gHandles.faulted) return 1;
    if (!Handle_IsLive(h) || h->lockCount > 0) {
        // A locked block keeps its address: resizing would leave the holder a stale pointer.
        gHandles.memError = paramErr;
        return paramErr;
    }
    if (size == 0) {
        // A handle created empty still has its 1-byte block and returns here; growing it later
        // takes the GlobalReAlloc path.
        if (h->size == 0) return noErr;
        if (h->memory && GlobalFree(h->memory) != nullptr) OSErr_FromFailedCall(kSiteShrinkFree);
        // With the block gone, a later growth has to allocate afresh in the last branch.
        h->memory = nullptr;
    } else if (h->memory) {
        // The block may move, which is why only unlocked handles get this far. On failure
        // GlobalReAlloc leaves the old block valid, so memory and size stay as they were.
        HGLOBAL grown = GlobalReAlloc(h->memory, size, GMEM_MOVEABLE);
        if (grown)
            h->memory = grown;
        else
            gHandles.memError = OSErr_FromFailedCall(kSiteGrowRealloc);
    } else {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
        if (block)
            h->memory = block;
        else
            gHandles.memError = OSErr_FromFailedCall(kSiteGrowAlloc);
    }
    if (gHandles.memError == noErr) h->size = size;
    return gHandles.memError;
}

uint32_t Handle_GetSize(const VwHandle* h) {
    return Handle_IsLive(h) ? h->size : 0;
}

VwHandle* Handle_FindByMemory(void* memory) {
    // Compares the global memory or resource handle, not the locked address.
    for (VwHandle* h = gHandles.live; h; h = h->next)
        if (h->memory == memory) return h;
    return nullptr;
}

HandleLocker::HandleLocker(VwHandle* h) : handle_(h), address_(Handle_Lock(h)) {}

HandleLocker::~HandleLocker() {
    // The test keeps the scope's end from setting the fault flag when the handle was unlocked or
    // disposed of inside the scope.
    if (Handle_IsLocked(handle_)) Handle_Unlock(handle_);
}

HandlePoolStats Handle_GetPoolStats() {
    HandlePoolStats stats;
    stats.total = gHandles.total;
    stats.live = gHandles.liveCount;
    // The free records are counted by walking the list instead of being derived from total and
    // live, so the three numbers can be checked against each other.
    for (const VwHandle* h = gHandles.free; h; h = h->next)
        ++stats.free;
    stats.faulted = gHandles.faulted;
    return stats;
}

void Handle_ResetFaultForTesting() {
    gHandles.faulted = false;
}

OSErr Mem_Error() {
    return gHandles.memError;
}

void Mem_SetError(OSErr status) {
    gHandles.memError = status;
}

void Mem_BeginOperation() {
    ++gHandles.operationDepth;
}

OSErr Mem_EndOperation() {
    --gHandles.operationDepth;
    // Only a flag of 0 is raised; any other value set through Mem_SetFullFlag is kept.
    if (gHandles.memError == memFullErr && gHandles.memoryFull == 0) gHandles.memoryFull = 1;
    return gHandles.memError;
}

int16_t Mem_FullFlag() {
    return gHandles.memoryFull;
}

void Mem_SetFullFlag(int16_t flag) {
    gHandles.memoryFull = flag;
}

uint64_t Mem_AvailablePhysical() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    // 0 stands for a failed query.
    if (!GlobalMemoryStatusEx(&status)) return 0;
    return status.ullAvailPhys;
}

void Mem_FreeSpace(int32_t& total, int32_t& contiguous) {
    total = 300000;
    contiguous = 300000;
}

void* Global_NewFromString(const std::string& bytes) {
    if (bytes.empty()) return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
    if (!block) return nullptr;
    void* address = GlobalLock(block);
    if (!address) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(address, bytes.data(), bytes.size());
    GlobalUnlock(block);
    // The block is handed over unlocked and belongs to the caller.
    return block;
}

namespace {

// The bytes of a block, cut to at most limit; text stops at the first zero byte.
std::string Global_Read(void* block, size_t limit, bool text) {
    if (!block) return {};
    // GlobalSize can exceed the size asked for at allocation, so a caller of Global_ToString who
    // needs the exact bytes must pass their count.
    const size_t size = std::min<size_t>(GlobalSize(block), limit);
    const auto* address = static_cast<const char*>(GlobalLock(block));
    if (!address) return {};
    // strnlen stops at size, so text without a zero byte is not read past the block.
    const size_t length = text ? strnlen(address, size) : size;
    std::string bytes(address, length);
    GlobalUnlock(block);
    return bytes;
}

} // namespace

std::string Global_ToString(void* block, size_t length) {
    return Global_Read(block, length, false);
}

std::string Global_ToText(void* block) {
    return Global_Read(block, SIZE_MAX, true);
}
