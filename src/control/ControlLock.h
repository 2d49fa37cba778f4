// The one re-entrant lock of the control library. The host may call the library from any of its
// threads (COM calls, the exported data functions), while the engine keeps global state without
// locks of its own; every entry into the engine holds this lock. A thread that holds it may take
// it again; the lock counts its levels. Around calls that may send a message to a window of
// another thread, the holder gives up all its levels and takes them back afterwards.
#pragma once

#include <cstdint>

// Made once by the engine's set-up; a second call keeps the lock and its state.
void Lock_Create();
// Gone after the engine's tear-down; nothing may take it then.
void Lock_Destroy();
bool Lock_Exists();

// Takes one level, waiting as long as another thread holds the lock (the timeout is accepted for
// the callers' sake and has no effect). True once taken; false only when the lock does not exist.
bool Lock_Take(uint32_t timeoutMs = 5000);
// Gives back one level of the calling thread. False, and nothing changes, when the calling thread
// holds no level (another thread's levels are never released).
bool Lock_Give();
// The levels the lock is held with (by whichever thread holds it), and whether the calling thread
// is that thread.
int32_t Lock_Count();
bool Lock_HeldByCaller();

// Gives up every level of the calling thread and answers how many they were. A thread that
// holds none waits until the lock is free (another holder has given up all its levels) and
// answers 0.
int32_t Lock_ReleaseAll();
// Takes n levels again.
void Lock_ReacquireAll(int32_t n);

// The lock held for the extent of a scope.
class CSVSync {
public:
    CSVSync() { taken_ = Lock_Take(5000); }
    ~CSVSync() {
        if (taken_) Lock_Give();
    }
    CSVSync(const CSVSync&) = delete;
    CSVSync& operator=(const CSVSync&) = delete;

private:
    bool taken_ = false;
};

// All levels given up for the extent of a scope and taken back at its end, exceptions included.
class LockReleaseScope {
public:
    LockReleaseScope() : levels_(Lock_ReleaseAll()) {}
    ~LockReleaseScope() { Lock_ReacquireAll(levels_); }
    LockReleaseScope(const LockReleaseScope&) = delete;
    LockReleaseScope& operator=(const LockReleaseScope&) = delete;

private:
    int32_t levels_;
};
