/*
 * Reads and writes the control's stored form as little-endian fields, whatever the byte order of
 * the machine. Each reader takes its bytes from a ByteSource through ReadLE or Read and moves it
 * forward, so the calls must follow the order in which the parts were written. Nothing is put back
 * after a failure: the source may then stand in the middle of a value. The writers append to a
 * string and cannot fail in this way.
 */
#include "control/portable/ControlStream.h"

#include <algorithm>
#include <cstring>

namespace {

// The variant types a stored value may have, and the bytes of each fixed-size one.
constexpr uint16_t kI2 = 2, kI4 = 3, kR4 = 4, kR8 = 5, kCy = 6, kDate = 7, kBstr = 8, kError = 10, kBool = 11,
                   kI1 = 16, kUi1 = 17, kUi2 = 18, kUi4 = 19, kInt = 22, kUint = 23;

// 0 means that the type has no fixed size; ControlStream_ReadValue then accepts only a string.
int FixedSize(uint16_t type) {
    switch (type) {
    case kI1: case kUi1: return 1;
    case kI2: case kBool: case kUi2: return 2;
    case kI4: case kR4: case kError: case kUi4: case kInt: case kUint: return 4;
    case kR8: case kCy: case kDate: return 8;
    default: return 0;
    }
}

// The size must be 1 to 8, the room in the buffer. The last byte is taken first, as it is the
// highest: 00 03 00 00 gives 0x300.
bool ReadLE(ByteSource& in, int size, uint64_t& out) {
    uint8_t bytes[8] = {};
    if (!in.Read(bytes, static_cast<size_t>(size))) return false;
    out = 0;
    for (int i = size - 1; i >= 0; --i)
        out = (out << 8) | bytes[i];
    return true;
}

void WriteLE(std::string& out, uint64_t value, int size) {
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

bool MemorySource::Read(void* destination, size_t count) {
    // at_ never passes size_, so the subtraction cannot wrap, while at_ + count could. A refused
    // read leaves the position where it was.
    if (count > size_ - at_) return false;
    if (count) std::memcpy(destination, data_ + at_, count);
    at_ += count;
    return true;
}

StreamRead ControlStream_ReadUInt32(ByteSource& in, uint32_t& out) {
    uint64_t v = 0;
    if (!ReadLE(in, 4, v)) return StreamRead::Failed;
    out = static_cast<uint32_t>(v);
    return StreamRead::Ok;
}

StreamRead ControlStream_ReadVersion(ByteSource& in) {
    uint32_t version = 0;
    if (ControlStream_ReadUInt32(in, version) != StreamRead::Ok) return StreamRead::Failed;
    // Older versions are accepted like the current one.
    return version > kControlStreamVersion ? StreamRead::NewerVersion : StreamRead::Ok;
}

StreamRead ControlStream_ReadValue(ByteSource& in, StoredValue& out) {
    out = StoredValue{};
    uint64_t type = 0;
    if (!ReadLE(in, 2, type)) return StreamRead::Failed;
    out.type = static_cast<uint16_t>(type);
    if (const int size = FixedSize(out.type)) return ReadLE(in, size, out.bits) ? StreamRead::Ok : StreamRead::Failed;
    if (out.type != kBstr) return StreamRead::BadValue; // objects and everything else
    uint32_t count = 0;
    if (ControlStream_ReadUInt32(in, count) != StreamRead::Ok) return StreamRead::Failed;
    // Null and empty differ in the stream: ControlStream_WriteString stores null as count 0, but
    // an empty text as count 2, its NUL alone.
    if (count == 0) {
        out.isNull = true;
        return StreamRead::Ok;
    }
    // Checked before the buffer is made, so that a false count cannot ask for a huge allocation.
    if (count > kMaxStoredString || count % 2 != 0) return StreamRead::BadValue;
    std::string bytes(count, '\0');
    if (!in.Read(bytes.data(), count)) return StreamRead::Failed;
    out.text.resize(count / 2);
    for (size_t i = 0; i < out.text.size(); ++i)
        out.text[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                            (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    // The stored count includes the terminating NUL.
    if (!out.text.empty() && out.text.back() == u'\0') out.text.pop_back();
    return StreamRead::Ok;
}

bool ControlStream_ReadPicture(ByteSource& in, std::string& out) {
    out.clear();
    uint32_t length = 0;
    if (ControlStream_ReadUInt32(in, length) != StreamRead::Ok || length == 0 || length > kMaxStoredPicture)
        return false;
    // In pieces: the memory kept grows only with the bytes that are really there.
    constexpr size_t kPiece = 64 * 1024;
    while (out.size() < length) {
        // A length of 150000 is read as 65536, 65536 and 18928 bytes.
        const size_t n = std::min(kPiece, static_cast<size_t>(length) - out.size());
        const size_t at = out.size();
        out.resize(at + n);
        if (!in.Read(out.data() + at, n)) {
            out.clear();
            return false;
        }
    }
    return true;
}

void ControlStream_WriteUInt32(std::string& out, uint32_t value) { WriteLE(out, value, 4); }

void ControlStream_WriteString(std::string& out, const std::u16string* text) {
    WriteLE(out, kBstr, 2);
    if (!text) {
        WriteLE(out, 0, 4);
        return;
    }
    // The count is in bytes and includes the NUL: "AB" gives 2 * 2 + 2 = 6.
    WriteLE(out, 2 * text->size() + 2, 4);
    for (char16_t c : *text)
        WriteLE(out, c, 2);
    WriteLE(out, 0, 2);
}

void ControlStream_WriteBool(std::string& out, bool value) {
    WriteLE(out, kBool, 2);
    // True is stored with all 16 bits set, the VARIANT_TRUE of Windows.
    WriteLE(out, value ? 0xFFFF : 0, 2);
}

void ControlStream_WritePicture(std::string& out, const std::string& bytes) {
    // An empty picture is written as length 0, which ControlStream_ReadPicture reports as no
    // picture.
    WriteLE(out, bytes.size(), 4);
    out += bytes;
}
