// kvBlockCache: keeps the memory of deleted atoms and bonds for the next ones.
// A large molecule allocates tens of thousands of small objects; once they are
// deleted the heap may hand their pages back to the system, so the next
// molecule of that size pays a page fault for every few objects. The cache keeps
// each thread's freed blocks, by size, and hands them out again. Every block is
// a heap block of its own, so a block can always go back to the heap directly
// (after the thread's cache is gone, or when a list is full).
#pragma once

#include <cstddef>
#include <new>

void* kvBlockCache_Allocate(std::size_t size) noexcept;
void kvBlockCache_Release(void* block, std::size_t size) noexcept;

// The allocation functions of a class whose objects come from the cache. The
// class must have a virtual destructor, so that the size given back is the
// size of the object's own class.
#define KV_BLOCK_CACHED_CLASS                                                                  \
    static void* operator new(std::size_t size) {                                             \
        if (void* block = kvBlockCache_Allocate(size)) return block;                          \
        throw std::bad_alloc();                                                               \
    }                                                                                         \
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {             \
        return kvBlockCache_Allocate(size);                                                   \
    }                                                                                         \
    static void operator delete(void* block, std::size_t size) noexcept {                     \
        kvBlockCache_Release(block, size);                                                    \
    }                                                                                         \
    static void operator delete(void* block, const std::nothrow_t&) noexcept {                \
        ::operator delete(block);                                                             \
    }
