// SVXDataSink: the byte sink the binary writer pushes to, with the
// little-endian writers of every value form; SVXostream writes a std::ostream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "interchange/SVXTypes.h"

class SVXString;

class SVXDataSink {
public:
    virtual ~SVXDataSink() = default;
    virtual void PutBytes(const void* data, size_t n) = 0;

    void PutUINT8(uint8_t value);
    void PutUINT16(uint16_t value);
    void PutUINT32(uint32_t value);
    void PutFLOAT64(double value);
    void PutTag(uint16_t tag) { PutUINT16(tag); }
    // The length of a property value: 2 bytes below 0xFFFF, else 0xFFFF and 4 bytes.
    void PutLength(size_t length);
    void PutFlag(uint16_t tag);

    void PutINT8(uint16_t tag, int8_t value);
    void PutUINT8(uint16_t tag, uint8_t value);
    void PutINT16(uint16_t tag, int16_t value);
    void PutUINT16(uint16_t tag, uint16_t value);
    void PutINT32(uint16_t tag, int32_t value);
    void PutUINT32(uint16_t tag, uint32_t value);
    void Put(uint16_t tag, const SVXPoint& point);
    void Put(uint16_t tag, const SVXRect& rect);
    void Put(uint16_t tag, const SVXTextStyle& style);
    void Put(uint16_t tag, const SVXString& text);
    void PutRaw(uint16_t tag, const std::string& bytes);
};

// An SVXDataSink over a std::ostream that it refers to but does not own; the
// caller checks the stream state afterwards.
class SVXostream : public SVXDataSink {
public:
    explicit SVXostream(std::ostream& out) : out_(out) {}
    void PutBytes(const void* data, size_t n) override;

private:
    std::ostream& out_;
};
