// Streams over movable global memory.
#include "framework/GlobalStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

VwInStreamHGLOBAL::VwInStreamHGLOBAL(HGLOBAL memory) : memory_(memory) {
    void* address = memory ? GlobalLock(memory) : nullptr;
    // Remembers whether the lock succeeded, so that the destructor unlocks only what was locked
    // here.
    locked_ = address != nullptr;
    const SIZE_T size = locked_ ? GlobalSize(memory) : 0;
    // A block that is none or can't be locked gives an empty stream.
    Init(address, static_cast<uint32_t>(std::min<SIZE_T>(size, std::numeric_limits<uint32_t>::max())));
}

VwInStreamHGLOBAL::~VwInStreamHGLOBAL() {
    if (locked_) GlobalUnlock(memory_);
}

VwInStreamHGLOBALText::VwInStreamHGLOBALText(HGLOBAL memory) : VwInStreamHGLOBAL(memory) {
    uint32_t length = 0;
    GetLength(length);
    if (length == 0) return;
    const void* zero = std::memchr(Start(), 0, length);
    // Narrows the stream over the same locked bytes: "abc" and a zero in a 16-byte block leaves
    // length 3.
    if (zero) Init(Start(), static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - Start()));
}
