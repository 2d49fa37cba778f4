// The lock is a critical section with a level count and its owner. Count and owner change only
// under the section, by the thread that holds it; they are atomic so that a thread that does not
// hold the section can still ask whether it is the owner.
#include "control/ControlLock.h"

#include <windows.h>

#include <atomic>

namespace {

struct EngineLock {
    CRITICAL_SECTION section;
    std::atomic<int32_t> count{0};
    std::atomic<DWORD> owner{0};
};

std::atomic<EngineLock*> g_lock{nullptr};
// Serialises Lock_Create and Lock_Destroy themselves.
INIT_ONCE g_guardOnce = INIT_ONCE_STATIC_INIT;
CRITICAL_SECTION g_guard;

BOOL CALLBACK InitGuard(PINIT_ONCE, PVOID, PVOID*) {
    InitializeCriticalSection(&g_guard);
    return TRUE;
}

void EnterGuard() {
    InitOnceExecuteOnce(&g_guardOnce, InitGuard, nullptr, nullptr);
    EnterCriticalSection(&g_guard);
}

} // namespace

void Lock_Create() {
    EnterGuard();
    if (!g_lock.load()) {
        auto* lock = new EngineLock;
        InitializeCriticalSection(&lock->section);
        g_lock.store(lock);
    }
    LeaveCriticalSection(&g_guard);
}

void Lock_Destroy() {
    EnterGuard();
    if (EngineLock* lock = g_lock.exchange(nullptr)) {
        DeleteCriticalSection(&lock->section);
        delete lock;
    }
    LeaveCriticalSection(&g_guard);
}

bool Lock_Exists() { return g_lock.load() != nullptr; }

bool Lock_Take(uint32_t) {
    EngineLock* lock = g_lock.load();
    if (!lock) return false;
    EnterCriticalSection(&lock->section);
    lock->owner.store(GetCurrentThreadId());
    lock->count.fetch_add(1);
    return true;
}

bool Lock_Give() {
    EngineLock* lock = g_lock.load();
    if (!lock) return false;
    // Only the holder may have written its own id; only the holder clears it.
    if (lock->owner.load() != GetCurrentThreadId() || lock->count.load() <= 0) return false;
    if (lock->count.fetch_sub(1) == 1) lock->owner.store(0);
    LeaveCriticalSection(&lock->section);
    return true;
}

int32_t Lock_Count() {
    EngineLock* lock = g_lock.load();
    return lock ? lock->count.load() : 0;
}

bool Lock_HeldByCaller() {
    EngineLock* lock = g_lock.load();
    return lock && lock->count.load() > 0 && lock->owner.load() == GetCurrentThreadId();
}

int32_t Lock_ReleaseAll() {
    EngineLock* lock = g_lock.load();
    if (!lock) return 0;
    if (!Lock_HeldByCaller()) {
        // The caller holds nothing: wait until the holder (if any) has let go.
        if (lock->count.load() > 0) {
            Lock_Take(INFINITE);
            Lock_Give();
        }
        return 0;
    }
    const int32_t n = lock->count.load();
    for (int32_t i = 0; i < n; ++i)
        Lock_Give();
    return n;
}

void Lock_ReacquireAll(int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        Lock_Take(INFINITE);
}
