// VwStream: the byte stream through which readers, writers, the clipboard and export move
// data, with its memory-block and string implementations (file and global-memory streams
// live in the Win32 layer). Every operation returns a status; none throws.
#pragma once

#include <cstdint>
#include <string>

#include "framework/portable/Status.h"

// Positioning modes of SetPosition.
enum : int16_t { kStreamFromStart = 0, kStreamFromCurrent = 1, kStreamFromEnd = 2 };

class VwStream {
public:
    virtual ~VwStream();

    virtual OSErr GetPosition(uint32_t& position) = 0;
    virtual OSErr SetPosition(int32_t offset, int16_t mode) = 0;
    virtual OSErr GetLength(uint32_t& length) = 0;
    virtual OSErr SetLength(uint32_t length) = 0;
    virtual OSErr Read(void* destination, uint32_t count) = 0;
    virtual OSErr Write(const void* source, uint32_t count) = 0;
    // Reads count bytes and writes them to the target; -50 without a target.
    virtual OSErr CopyTo(VwStream* target, uint32_t count) = 0;

    // Shared by every stream, built on the operations above.
    virtual OSErr Skip(uint32_t count);
    virtual bool AtEnd();
    virtual bool AtStart();
};

// Read-only stream over a memory block it does not own. Write and SetLength do nothing.
class VwInStreamPtr : public VwStream {
public:
    VwInStreamPtr() = default;
    VwInStreamPtr(const void* address, uint32_t length) { Init(address, length); }

    void Init(const void* address, uint32_t length);

    OSErr GetPosition(uint32_t& position) override;
    // Mode 2 counts the offset back from the end. A target outside the block gives -39
    // and leaves the position where it was.
    OSErr SetPosition(int32_t offset, int16_t mode) override;
    OSErr GetLength(uint32_t& length) override;
    OSErr SetLength(uint32_t length) override;
    // Past the end: the position moves to the end, nothing is copied, -39.
    OSErr Read(void* destination, uint32_t count) override;
    OSErr Write(const void* source, uint32_t count) override;
    // Past the end: -50 and nothing happens; otherwise the position advances whatever
    // the target answers, and the target's status is returned.
    OSErr CopyTo(VwStream* target, uint32_t count) override;

protected:
    const uint8_t* Start() const { return start_; }

private:
    uint32_t Remaining() const { return length_ - offset_; }

    const uint8_t* start_ = nullptr;
    uint32_t length_ = 0;
    uint32_t offset_ = 0; // always within [0, length_]
};

// Stream over a byte string owned by the caller; starts at the string's end, so that
// writes append. Positioning past the end lengthens the string with zero bytes.
class VwOutStreamString : public VwStream {
public:
    explicit VwOutStreamString(std::string& text);

    OSErr GetPosition(uint32_t& position) override;
    // Mode 2 counts the offset back from the end; a negative result becomes 0. Always 0
    // (-108 when the string cannot grow).
    OSErr SetPosition(int32_t offset, int16_t mode) override;
    OSErr GetLength(uint32_t& length) override;
    OSErr SetLength(uint32_t length) override;
    // Past the end: -39, nothing copied, the position unchanged.
    OSErr Read(void* destination, uint32_t count) override;
    OSErr Write(const void* source, uint32_t count) override;
    // Past the end: -39; the position advances only when the target answers 0.
    OSErr CopyTo(VwStream* target, uint32_t count) override;

private:
    uint32_t Remaining() const;
    OSErr Resize(uint64_t length);

    std::string* text_;
    uint32_t position_;
};
