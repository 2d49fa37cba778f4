/*
 * Builds little-endian integers, doubles and strings from the bytes that a derived source delivers
 * through GetBytes. A stream source and a memory source supply those bytes, and both raise the
 * same error when data runs out. Remaining lets Require reject an excessive length before any of
 * it is read.
 */
#include "interchange/SVXDataSource.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

void SVXThrowEndOfInput()
{
    throw std::runtime_error("Unexpected end of input or other read error");
}

uint8_t SVXDataSource::GetUINT8()
{
    unsigned char b[1];
    GetBytes(b, 1);
    return b[0];
}

uint16_t SVXDataSource::GetUINT16()
{
    unsigned char b[2];
    GetBytes(b, 2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t SVXDataSource::GetUINT32()
{
    unsigned char b[4];
    GetBytes(b, 4);
    // Each byte is widened to unsigned first, since shifting a promoted int by 24 could reach its
    // sign bit.
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
           (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

double SVXDataSource::GetFLOAT64()
{
    unsigned char b[8];
    GetBytes(b, 8);
    uint64_t bits = 0;
    // Starts with the highest byte, b[7], so that b[0] ends up in the low bits.
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | b[i];
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint32_t SVXDataSource::GetUINT(size_t size)
{
    switch (size) {
    case 1: return GetUINT8();
    case 2: return GetUINT16();
    case 4: return GetUINT32();
    default: throw std::invalid_argument("Invalid integer size");
    }
}

// The narrow signed casts extend the sign: a single byte 0xFE gives -2 here but 254 from GetUINT.
// Other sizes, 0 included, throw before anything is read.
int32_t SVXDataSource::GetINT(size_t size)
{
    switch (size) {
    case 1: return static_cast<int8_t>(GetUINT8());
    case 2: return static_cast<int16_t>(GetUINT16());
    case 4: return static_cast<int32_t>(GetUINT32());
    default: throw std::invalid_argument("Invalid integer size");
    }
}

void SVXDataSource::Require(uint64_t n) const
{
    uint64_t left = Remaining();
    // A source of unknown length passes this test, and a shortage then shows up in GetBytes.
    if (left != kUnknownLength && n > left)
        SVXThrowEndOfInput();
}

std::string SVXDataSource::GetString(size_t n)
{
    // Growing piece by piece ties memory use to data that really arrives, even when the length is
    // unknown. 150000 bytes are read as 65536, 65536 and 18928.
    constexpr size_t kPiece = 64 * 1024;
    Require(n);
    std::string bytes;
    while (bytes.size() < n) {
        size_t piece = std::min(kPiece, n - bytes.size());
        size_t old = bytes.size();
        bytes.resize(old + piece);
        GetBytes(&bytes[old], piece);
    }
    return bytes;
}

void SVXDataSource::Skip(size_t n)
{
    Require(n);
    unsigned char scratch[4096];
    while (n > 0) {
        size_t piece = std::min(n, sizeof scratch);
        GetBytes(scratch, piece);
        n -= piece;
    }
}

SVXistream::SVXistream(std::istream& in) : in_(in)
{
    // Learn the length when the stream can tell it, so that declared lengths
    // can be checked against the data before anything is allocated.
    std::istream::pos_type start = in_.tellg();
    if (start == std::istream::pos_type(-1))
        return;
    in_.seekg(0, std::ios::end);
    std::istream::pos_type end = in_.tellg();
    in_.seekg(start);
    if (end == std::istream::pos_type(-1) || !in_) {
        // The error state must be cleared first, as seeking does not work on a failed stream.
        in_.clear();
        in_.seekg(start);
        return;
    }
    // Counted from the position at construction, as is consumed_, so a stream may be handed over
    // partway through.
    length_ = static_cast<uint64_t>(end - start);
}

void SVXistream::GetBytes(void* buffer, size_t n)
{
    if (n == 0)
        return;
    in_.read(static_cast<char*>(buffer), static_cast<std::streamsize>(n));
    if (!in_ || static_cast<size_t>(in_.gcount()) != n)
        SVXThrowEndOfInput();
    consumed_ += n;
}

uint64_t SVXistream::Remaining() const
{
    if (length_ == kUnknownLength)
        return kUnknownLength;
    // Avoids an unsigned wrap if more was read than the length measured at the start.
    return consumed_ <= length_ ? length_ - consumed_ : 0;
}

// Keeps only the pointer, so the caller's buffer must outlive this source.
SVXMemorySource::SVXMemorySource(const void* data, size_t size)
    : data_(static_cast<const unsigned char*>(data)), size_(size)
{
}

void SVXMemorySource::GetBytes(void* buffer, size_t n)
{
    // Subtracting avoids the overflow that pos_ + n could have with a huge n; it relies on pos_
    // not exceeding size_, which this test maintains.
    if (n > size_ - pos_)
        SVXThrowEndOfInput();
    if (n > 0)
        std::memcpy(buffer, data_ + pos_, n);
    pos_ += n;
}
