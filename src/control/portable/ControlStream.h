// The stream form in which a container keeps the control: a version, the extent, the persisted
// properties as typed values, and a picture of the page. Lengths read from a stream are checked
// before anything is kept: a string longer than kMaxStoredString or of an odd byte count, and an
// object type (which would make the reader create objects of any class), are refused; a picture
// is read in pieces, so a length larger than the stream holds allocates no more than is there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr uint32_t kControlStreamVersion = 0x00000300;
constexpr uint32_t kMaxStoredString = 1u << 20;   // bytes of one string value
constexpr uint32_t kMaxStoredPicture = 64u << 20; // bytes of the picture

// Reads exactly the bytes asked for; false when the stream has fewer or fails.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual bool Read(void* destination, size_t count) = 0;
};

// One stored value: its variant type and, for strings, the UTF-16 text (null for a count of
// 0), else its bytes (1, 2, 4 or 8, little-endian).
struct StoredValue {
    uint16_t type = 0;
    bool isNull = false;
    std::u16string text;
    uint64_t bits = 0;
};

enum class StreamRead { Ok, Failed, NewerVersion, BadValue };

StreamRead ControlStream_ReadVersion(ByteSource& in);
StreamRead ControlStream_ReadUInt32(ByteSource& in, uint32_t& out);
StreamRead ControlStream_ReadValue(ByteSource& in, StoredValue& out);
// The picture part: its length and bytes. False when there is none, it is longer than the
// limit, or it is cut short (what was read is dropped).
bool ControlStream_ReadPicture(ByteSource& in, std::string& out);

void ControlStream_WriteUInt32(std::string& out, uint32_t value);
void ControlStream_WriteString(std::string& out, const std::u16string* text); // null: count 0
void ControlStream_WriteBool(std::string& out, bool value);
void ControlStream_WritePicture(std::string& out, const std::string& bytes);

// A source over bytes in memory.
class MemorySource : public ByteSource {
public:
    MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Read(void* destination, size_t count) override;

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};
