// Relocatable memory handles over movable global memory (or a loaded resource), with records
// taken from pools of 100, nesting lock counts and the process-wide memory error.
#pragma once

#include "framework/portable/Status.h"

#include <cstddef>
#include <cstdint>
#include <string>

// One handle record. The handle's user treats it as opaque and goes through the routines below.
struct VwHandle {
    void* memory = nullptr;   // the global memory handle, or the loaded resource handle
    VwHandle* next = nullptr; // link in the live list or the free list
    uint32_t tag = 0;         // "Hndl" while live, "Xndl" while free (bytes in memory order)
    int8_t lockCount = 0;
    uint8_t isResource = 0; // locked with the resource lock, never freed or unlocked
    uint32_t size = 0;      // the byte count asked for (0 allowed)
    void* lockedAddress = nullptr;
};

// New handle of size bytes (zero-initialised), or none; sets the memory error.
VwHandle* Handle_New(uint32_t size);
// Status 0 and a new handle holding a copy of the bytes in out; on failure out is none and the
// memory error is answered.
OSErr Handle_NewFromData(const void* source, VwHandle*& out, uint32_t length);
// A handle that wraps a loaded resource of the given size; the resource is never freed by it.
VwHandle* Handle_NewForResource(void* loadedResource, uint32_t size);
// Frees the block (not for resources) and releases the record; nothing for none, or after an
// unbalanced unlock has set the fault flag.
void Handle_Dispose(VwHandle* h);
// The locked address; none for a size-0 handle (nothing is locked) and when the lock fails, the
// failure status then being the memory error.
void* Handle_Lock(VwHandle* h);
// The remaining lock count (1 once the fault flag is set).
int32_t Handle_Unlock(VwHandle* h);
bool Handle_IsLocked(const VwHandle* h);
// Status 0 or the memory error; a locked handle is not resized (-50).
OSErr Handle_SetSize(VwHandle* h, uint32_t size);
uint32_t Handle_GetSize(const VwHandle* h);
// The live record that wraps a memory handle, or none.
VwHandle* Handle_FindByMemory(void* memory);

// Scope lock: locks on construction, unlocks on destruction when the handle is still locked.
class HandleLocker {
public:
    explicit HandleLocker(VwHandle* h);
    ~HandleLocker();
    HandleLocker(const HandleLocker&) = delete;
    HandleLocker& operator=(const HandleLocker&) = delete;
    void* Address() const { return address_; }

private:
    VwHandle* handle_;
    void* address_;
};

// Bookkeeping of the record pools, for diagnostics and tests.
struct HandlePoolStats {
    int32_t total = 0; // records created (a multiple of 100)
    int32_t live = 0;
    int32_t free = 0;
    bool faulted = false; // an unbalanced unlock was seen
};
HandlePoolStats Handle_GetPoolStats();
// Clears the fault flag; for tests only (the program keeps it for good once set).
void Handle_ResetFaultForTesting();

// Process-wide memory error: the status of the last allocation.
OSErr Mem_Error();
void Mem_SetError(OSErr status);
void Mem_BeginOperation();
OSErr Mem_EndOperation(); // raises the memory-full flag on -108; answers the memory error
// The memory-full flag stays raised once set; a caller that must not be affected by its own work
// saves it first and puts the saved value back afterwards.
int16_t Mem_FullFlag();
void Mem_SetFullFlag(int16_t flag);
uint64_t Mem_AvailablePhysical();
void Mem_FreeSpace(int32_t& total, int32_t& contiguous); // both 300000

// Raw global blocks handed across the process boundary (exported data functions, clipboard).
// A new movable zero-initialised block holding a copy of the bytes; none for an empty string or
// when allocation fails.
void* Global_NewFromString(const std::string& bytes);
// The first length bytes of a block (fewer when the block is smaller); empty for none.
std::string Global_ToString(void* block, size_t length);
// The text of a block up to its first zero byte (or its whole size without one); empty for none.
std::string Global_ToText(void* block);
