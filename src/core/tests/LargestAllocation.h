// The largest single block of memory a call asks for, for the tests that show a
// reader does not allocate from a count it has not checked (a header that
// claims 2^31 atoms in a file of a few bytes). Measured through the address
// sanitizer's allocation hooks, so only in the sanitized native build; other
// builds report 0 and the tests' other checks still run.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's hook (GCC ships no header that declares it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
#define SKELVANE_ALLOCATION_PROBE 1
#endif

namespace largest_allocation {

inline std::atomic<bool>& Watching() {
    static std::atomic<bool> on{false};
    return on;
}

inline std::atomic<size_t>& Largest() {
    static std::atomic<size_t> largest{0};
    return largest;
}

#ifdef SKELVANE_ALLOCATION_PROBE
inline void OnMalloc(const volatile void*, size_t size) {
    if (!Watching().load(std::memory_order_relaxed)) return;
    size_t seen = Largest().load(std::memory_order_relaxed);
    while (size > seen && !Largest().compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}
inline void OnFree(const volatile void*) {}
#endif

// Whether the measure is available in this build.
inline bool Available() {
#ifdef SKELVANE_ALLOCATION_PROBE
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    return installed;
#else
    return false;
#endif
}

} // namespace largest_allocation

// The largest block asked for while call ran (0 where it cannot be measured).
inline size_t LargestAllocationDuring(const std::function<void()>& call) {
    if (!largest_allocation::Available()) {
        call();
        return 0;
    }
    largest_allocation::Largest().store(0);
    largest_allocation::Watching().store(true);
    call();
    largest_allocation::Watching().store(false);
    return largest_allocation::Largest().load();
}
