// The byte stream base and its memory-block and string implementations.
#include "framework/portable/Stream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

// Implements positioned byte access over a borrowed memory block and over a caller's string, plus
// the helpers that any stream inherits. Skip, AtEnd and AtStart work only through the virtual
// position and length calls, so they follow each stream's own rules. The two streams differ at the
// end of their data: the block refuses to move past it, while the string grows. Neither owns its
// bytes, which must outlive the stream.
VwStream::~VwStream() = default;

// Turns a relative move into an absolute one: at position 10, a count of 5 seeks to 15. Past the
// end the result is that of SetPosition, so a memory block answers -39 and a string is lengthened.
OSErr VwStream::Skip(uint32_t count) {
    uint32_t position = 0;
    GetPosition(position);
    // The 64-bit sum cannot wrap, and the limit below exists because SetPosition takes a signed
    // 32-bit offset.
    const uint64_t target = uint64_t{position} + count;
    if (target > uint64_t{std::numeric_limits<int32_t>::max()}) return eofErr;
    return SetPosition(static_cast<int32_t>(target), kStreamFromStart);
}

bool VwStream::AtEnd() {
    uint32_t position = 0;
    uint32_t length = 0;
    GetPosition(position);
    GetLength(length);
    return position == length;
}

bool VwStream::AtStart() {
    uint32_t position = 0;
    GetPosition(position);
    return position == 0;
}

// --- memory block ---------------------------------------------------------------------

void VwInStreamPtr::Init(const void* address, uint32_t length) {
    start_ = static_cast<const uint8_t*>(address);
    // A null address forces the length to 0, so any later read of one byte or more ends at the -39
    // test before the pointer is used.
    length_ = start_ ? length : 0;
    offset_ = 0;
}

OSErr VwInStreamPtr::GetPosition(uint32_t& position) {
    position = offset_;
    return noErr;
}

OSErr VwInStreamPtr::SetPosition(int32_t offset, int16_t mode) {
    // Offsets, not addresses, so that no out-of-range pointer is ever formed.
    int64_t target = offset_;
    switch (mode) {
    case kStreamFromStart:
        target = offset;
        break;
    case kStreamFromCurrent:
        target = int64_t{offset_} + offset;
        break;
    case kStreamFromEnd:
        // With a length of 100, an offset of 10 gives position 90; a negative offset would lie
        // past the end and is refused below.
        target = int64_t{length_} - offset;
        break;
    // An unknown mode leaves the target at the current position and succeeds.
    default:
        break;
    }
    // A target equal to the length is valid and means the end; keeping offset_ in this range is
    // what stops Remaining from wrapping below 0.
    if (target < 0 || target > int64_t{length_}) return eofErr;
    offset_ = static_cast<uint32_t>(target);
    return noErr;
}

OSErr VwInStreamPtr::GetLength(uint32_t& length) {
    length = length_;
    return noErr;
}

OSErr VwInStreamPtr::SetLength(uint32_t) {
    return noErr;
}

OSErr VwInStreamPtr::Read(void* destination, uint32_t count) {
    if (count == 0) return noErr;
    // In a 10-byte block at position 8, reading 4 bytes copies nothing, moves to 10 and answers
    // -39. This test precedes the null check, so it also applies without a destination.
    if (count > Remaining()) {
        offset_ = length_;
        return eofErr;
    }
    if (!destination) return paramErr;
    std::memcpy(destination, start_ + offset_, count);
    offset_ += count;
    return noErr;
}

OSErr VwInStreamPtr::Write(const void*, uint32_t) {
    return noErr;
}

OSErr VwInStreamPtr::CopyTo(VwStream* target, uint32_t count) {
    if (!target || count > Remaining()) return paramErr;
    const OSErr status = target->Write(start_ + offset_, count);
    offset_ += count;
    return status;
}

// --- string ---------------------------------------------------------------------------

VwOutStreamString::VwOutStreamString(std::string& text)
    : text_(&text), position_(static_cast<uint32_t>(text.size())) {}

// The caller may shorten the string behind the stream's back, so a position past the end counts as
// 0 bytes left instead of wrapping.
uint32_t VwOutStreamString::Remaining() const {
    return position_ < text_->size() ? static_cast<uint32_t>(text_->size() - position_) : 0;
}

// Allocation failures become -108 here because stream operations report by status and do not
// throw. Lengths stay within 32 bits, as positions do.
OSErr VwOutStreamString::Resize(uint64_t length) {
    if (length > std::numeric_limits<uint32_t>::max()) return memFullErr;
    try {
        text_->resize(static_cast<size_t>(length), '\0');
    } catch (const std::bad_alloc&) {
        return memFullErr;
    } catch (const std::length_error&) {
        return memFullErr;
    }
    return noErr;
}

OSErr VwOutStreamString::GetPosition(uint32_t& position) {
    position = position_;
    return noErr;
}

OSErr VwOutStreamString::SetPosition(int32_t offset, int16_t mode) {
    int64_t target = position_;
    switch (mode) {
    case kStreamFromStart:
        target = offset;
        break;
    case kStreamFromCurrent:
        target = int64_t{position_} + offset;
        break;
    case kStreamFromEnd:
        target = static_cast<int64_t>(text_->size()) - offset;
        break;
    default:
        break;
    }
    if (target < 0) target = 0;
    // Seeking to 10 in a 4-byte string appends 6 zero bytes. If that fails, the position stays
    // where it was.
    if (static_cast<uint64_t>(target) > text_->size()) {
        const OSErr status = Resize(static_cast<uint64_t>(target));
        if (status != noErr) return status;
    }
    position_ = static_cast<uint32_t>(target);
    return noErr;
}

OSErr VwOutStreamString::GetLength(uint32_t& length) {
    length = static_cast<uint32_t>(text_->size());
    return noErr;
}

OSErr VwOutStreamString::SetLength(uint32_t length) {
    const OSErr status = Resize(length);
    if (status != noErr) return status;
    // After a cut the position is pulled back to the new end, so the next write does not pad the
    // string out again.
    if (position_ > length) position_ = length;
    return noErr;
}

OSErr VwOutStreamString::Read(void* destination, uint32_t count) {
    if (count == 0) return noErr;
    if (count > Remaining()) return eofErr;
    if (!destination) return paramErr;
    std::memcpy(destination, text_->data() + position_, count);
    position_ += count;
    return noErr;
}

OSErr VwOutStreamString::Write(const void* source, uint32_t count) {
    if (count == 0) return noErr;
    if (!source) return paramErr;
    if (uint64_t{position_} + count > std::numeric_limits<uint32_t>::max()) return memFullErr;
    // Reached when the string was shortened from outside; the gap up to the position is filled
    // with zeros first.
    if (position_ > text_->size()) {
        const OSErr status = Resize(position_);
        if (status != noErr) return status;
    }
    try {
        // replace() copes with a source inside the string itself (a copy onto itself).
        const size_t overwritten = std::min<size_t>(count, text_->size() - position_);
        // Overwrites what lies under the new bytes and appends the rest: 5 bytes at position 4 of
        // a 6-byte string replace 2 and leave it 9 long.
        text_->replace(position_, overwritten, static_cast<const char*>(source), count);
    } catch (const std::bad_alloc&) {
        return memFullErr;
    } catch (const std::length_error&) {
        return memFullErr;
    }
    position_ += count;
    return noErr;
}

OSErr VwOutStreamString::CopyTo(VwStream* target, uint32_t count) {
    if (!target) return paramErr;
    if (count > Remaining()) return eofErr;
    const OSErr status = target->Write(text_->data() + position_, count);
    if (status == noErr) position_ += count;
    return status;
}
