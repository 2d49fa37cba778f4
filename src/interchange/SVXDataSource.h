// SVXDataSource: the byte source the binary reader pulls from, with the
// little-endian integer readers built on it; SVXistream reads a std::istream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

class SVXDataSource {
public:
    static constexpr uint64_t kUnknownLength = UINT64_MAX;

    virtual ~SVXDataSource() = default;

    // Delivers exactly n bytes or raises std::runtime_error
    // "Unexpected end of input or other read error".
    virtual void GetBytes(void* buffer, size_t n) = 0;
    // Bytes still to come, or kUnknownLength when the source cannot tell.
    virtual uint64_t Remaining() const { return kUnknownLength; }

    uint8_t GetUINT8();
    uint16_t GetUINT16();
    uint32_t GetUINT32();
    int32_t GetINT32() { return static_cast<int32_t>(GetUINT32()); }
    double GetFLOAT64();
    // Integers of a width given by a property length: 1, 2 or 4 bytes, else
    // std::invalid_argument "Invalid integer size".
    uint32_t GetUINT(size_t size);
    int32_t GetINT(size_t size);
    // n bytes as a string. The bytes are read in bounded pieces, so a length
    // that the data does not hold fails before much is allocated.
    std::string GetString(size_t n);
    // Reads and drops n bytes.
    void Skip(size_t n);
    // Fails with the end-of-input error when fewer than n bytes are known to remain.
    void Require(uint64_t n) const;
};

[[noreturn]] void SVXThrowEndOfInput();

// An SVXDataSource over a std::istream that it refers to but does not own.
class SVXistream : public SVXDataSource {
public:
    explicit SVXistream(std::istream& in);
    void GetBytes(void* buffer, size_t n) override;
    uint64_t Remaining() const override;

private:
    std::istream& in_;
    uint64_t length_ = kUnknownLength;  // total bytes from the start position, when known
    uint64_t consumed_ = 0;
};

// An SVXDataSource over bytes held in memory (not owned).
class SVXMemorySource : public SVXDataSource {
public:
    SVXMemorySource(const void* data, size_t size);
    void GetBytes(void* buffer, size_t n) override;
    uint64_t Remaining() const override { return size_ - pos_; }

private:
    const unsigned char* data_;
    size_t size_;
    size_t pos_ = 0;
};
