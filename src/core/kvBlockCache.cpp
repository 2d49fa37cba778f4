#include "core/kvBlockCache.h"

#include <cstdint>
#include <thread>

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 32;          // blocks of up to 512 bytes are kept
constexpr std::uint32_t kMaxKept = 1u << 16;  // per size and thread

struct FreeBlock {
    FreeBlock* next;
};

// Trivially destructible, so that it stays readable until the thread ends,
// after the releaser below has emptied it.
struct Lists {
    FreeBlock* head[kClasses];
    std::uint32_t count[kClasses];
    bool watched;
    bool gone;
};
thread_local Lists t_lists;

// Gives every kept block back to the heap when the thread ends.
struct Releaser {
    Releaser() = default;
    Releaser(const Releaser&) = delete;
    Releaser& operator=(const Releaser&) = delete;
    ~Releaser() {
        for (std::size_t c = 0; c < kClasses; ++c) {
            while (FreeBlock* block = t_lists.head[c]) {
                t_lists.head[c] = block->next;
                ::operator delete(static_cast<void*>(block));
            }
            t_lists.count[c] = 0;
        }
        t_lists.gone = true;
    }
};
thread_local Releaser t_releaser;

// Blocks are kept only in builds without the address sanitizer, which must see
// every use of a deleted object.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeep = false;
#else
constexpr bool kKeep = true;
#endif

// Whether this thread keeps freed blocks. With the Windows toolchain, a thread's
// emulated thread-local storage is freed and its thread-local destructors run
// in no fixed order when the thread ends, so the releaser could walk lists that
// were already freed (heap corruption at the end of a worker thread that had
// made and deleted molecules). There blocks are kept only on the first thread
// that keeps any, the program's user-interface thread, whose lists last until
// the process ends; other threads take and give memory straight from the heap.
#if defined(_WIN32)
bool KeepsOnThisThread() {
    static const std::thread::id keeper = std::this_thread::get_id();
    return std::this_thread::get_id() == keeper;
}
#else
constexpr bool KeepsOnThisThread() {
    return true;
}
#endif

// The size class of a size, or kClasses when blocks of the size are not kept.
std::size_t ClassOf(std::size_t size) {
    const std::size_t c = (size + kGrain - 1) / kGrain;
    return c >= 1 && c <= kClasses ? c - 1 : kClasses;
}

} // namespace

void* kvBlockCache_Allocate(std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (!kKeep || c == kClasses) return ::operator new(size, std::nothrow);
    Lists* lists = KeepsOnThisThread() ? &t_lists : nullptr;
    if (FreeBlock* block = lists ? lists->head[c] : nullptr) {
        lists->head[c] = block->next;
        --lists->count[c];
        return block;
    }
    // A fresh block has the whole size of its class, so that any object of the class can reuse it
    // (a block made on another thread may be kept by the keeping thread).
    return ::operator new((c + 1) * kGrain, std::nothrow);
}

void kvBlockCache_Release(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = ClassOf(size);
    if (!kKeep || c == kClasses || !KeepsOnThisThread()) {
        ::operator delete(block);
        return;
    }
    Lists& lists = t_lists;
    if (lists.gone || lists.count[c] >= kMaxKept) {
        ::operator delete(block);
        return;
    }
    if (!lists.watched) {
        lists.watched = true;
        (void)&t_releaser; // constructs the thread's releaser, which empties the lists at its end
    }
    auto* free = static_cast<FreeBlock*>(block);
    free->next = lists.head[c];
    lists.head[c] = free;
    ++lists.count[c];
}
