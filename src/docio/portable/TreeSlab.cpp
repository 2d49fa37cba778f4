// Slabs of 64 KB, each aligned to its size so that a block finds its slab from its own address.
#include "docio/portable/TreeSlab.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TREE_SLAB_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TREE_SLAB_OFF 1
#endif
#endif

#ifndef TREE_SLAB_OFF

#ifdef _WIN32
#include <malloc.h>
#endif

namespace {

constexpr size_t kSlabSize = 65536;
constexpr size_t kAlign = 8;

// The head of a slab; its blocks follow it. live counts the blocks not yet freed, and one more
// while the slab is its thread's current one (so that it is not freed while blocks are still cut
// from it).
struct Slab {
    std::atomic<size_t> live{1};
    size_t used = 0;
};
constexpr size_t kHead = (sizeof(Slab) + kAlign - 1) & ~(kAlign - 1);

thread_local Slab* tCurrent = nullptr;
std::atomic<size_t> gSlabs{0};

Slab* NewSlab(size_t bytes) {
#ifdef _WIN32
    void* memory = _aligned_malloc(bytes, kSlabSize);
#else
    void* memory = std::aligned_alloc(kSlabSize, bytes);
#endif
    if (!memory) throw std::bad_alloc();
    gSlabs.fetch_add(1, std::memory_order_relaxed);
    Slab* slab = new (memory) Slab;
    slab->used = kHead;
    return slab;
}

void Release(Slab* slab) {
    if (slab->live.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    slab->~Slab();
#ifdef _WIN32
    _aligned_free(slab);
#else
    std::free(slab);
#endif
    gSlabs.fetch_sub(1, std::memory_order_relaxed);
}

Slab* SlabOf(void* block) {
    return reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(block) & ~uintptr_t{kSlabSize - 1});
}

} // namespace

void* TreeSlab_Allocate(size_t size) {
    if (size > SIZE_MAX - kSlabSize - kHead) throw std::bad_alloc();
    size = size == 0 ? kAlign : (size + kAlign - 1) & ~(kAlign - 1);
    if (size > kSlabSize - kHead) {
        // A slab of its own, whose one block is the only thing alive in it.
        Slab* own = NewSlab((kHead + size + kSlabSize - 1) & ~(kSlabSize - 1));
        own->used = kHead + size;
        return reinterpret_cast<char*>(own) + kHead;
    }
    Slab* slab = tCurrent;
    if (!slab || slab->used + size > kSlabSize) {
        Slab* fresh = NewSlab(kSlabSize);
        tCurrent = fresh;
        // The full slab takes no more blocks: it goes when its last block does.
        if (slab) Release(slab);
        slab = fresh;
    }
    void* block = reinterpret_cast<char*>(slab) + slab->used;
    slab->used += size;
    slab->live.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void TreeSlab_Free(void* block) {
    if (!block) return;
    Slab* slab = SlabOf(block);
    // The thread's current slab, emptied, is cut again from its start.
    if (slab == tCurrent && slab->live.load(std::memory_order_acquire) == 2) {
        slab->live.store(1, std::memory_order_release);
        slab->used = kHead;
        return;
    }
    Release(slab);
}

size_t TreeSlab_SlabsInUse() {
    return gSlabs.load(std::memory_order_relaxed);
}

#else

// Under the address sanitizer every block is a heap block of its own, so that the sanitizer
// sees each block's bounds.
void* TreeSlab_Allocate(size_t size) {
    return ::operator new(size == 0 ? 1 : size);
}

void TreeSlab_Free(void* block) {
    ::operator delete(block);
}

size_t TreeSlab_SlabsInUse() {
    return 0;
}

#endif
