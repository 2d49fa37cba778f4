/*
 * Turns values into little-endian bytes and passes them to PutBytes, which a derived sink
 * supplies. The overloads with a tag write a whole property: tag, length, then value. The lengths
 * of fixed-size forms are written as constants, so they must match the bytes that follow, or a
 * reader would lose its place.
 */
#include "interchange/SVXDataSink.h"

#include <cstring>

#include "interchange/SVXString.h"

void SVXDataSink::PutUINT8(uint8_t value)
{
    PutBytes(&value, 1);
}

void SVXDataSink::PutUINT16(uint16_t value)
{
    unsigned char b[2] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
    PutBytes(b, 2);
}

void SVXDataSink::PutUINT32(uint32_t value)
{
    unsigned char b[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                          static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    PutBytes(b, 4);
}

void SVXDataSink::PutFLOAT64(double value)
{
    uint64_t bits;
    // Copies the bit pattern into an integer, so that the shifts below give the same byte order on
    // any host.
    std::memcpy(&bits, &value, sizeof bits);
    unsigned char b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<unsigned char>(bits >> (8 * i));
    PutBytes(b, 8);
}

void SVXDataSink::PutLength(size_t length)
{
    // 0xFFFF itself takes the long form because it is the mark for it. A length of 70000 is
    // written as FF FF 70 11 01 00.
    if (length < 0xFFFF) {
        PutUINT16(static_cast<uint16_t>(length));
    } else {
        PutUINT16(0xFFFF);
        PutUINT32(static_cast<uint32_t>(length));
    }
}

// Writes a property with no value bytes; its presence alone carries the information.
void SVXDataSink::PutFlag(uint16_t tag)
{
    PutTag(tag);
    PutUINT16(0);
}

// The cast keeps the bit pattern, so -2 is written as 0xFE.
void SVXDataSink::PutINT8(uint16_t tag, int8_t value) { PutUINT8(tag, static_cast<uint8_t>(value)); }

void SVXDataSink::PutUINT8(uint16_t tag, uint8_t value)
{
    PutTag(tag);
    PutUINT16(1);
    PutUINT8(value);
}

void SVXDataSink::PutINT16(uint16_t tag, int16_t value) { PutUINT16(tag, static_cast<uint16_t>(value)); }

void SVXDataSink::PutUINT16(uint16_t tag, uint16_t value)
{
    PutTag(tag);
    PutUINT16(2);
    PutUINT16(value);
}

void SVXDataSink::PutINT32(uint16_t tag, int32_t value) { PutUINT32(tag, static_cast<uint32_t>(value)); }

void SVXDataSink::PutUINT32(uint16_t tag, uint32_t value)
{
    PutTag(tag);
    PutUINT16(4);
    PutUINT32(value);
}

void SVXDataSink::Put(uint16_t tag, const SVXPoint& point)
{
    PutTag(tag);
    PutUINT16(8);
    // y goes before x, and in a rectangle top before left.
    PutUINT32(static_cast<uint32_t>(point.y));
    PutUINT32(static_cast<uint32_t>(point.x));
}

void SVXDataSink::Put(uint16_t tag, const SVXRect& rect)
{
    PutTag(tag);
    PutUINT16(16);
    PutUINT32(static_cast<uint32_t>(rect.top));
    PutUINT32(static_cast<uint32_t>(rect.left));
    PutUINT32(static_cast<uint32_t>(rect.bottom));
    PutUINT32(static_cast<uint32_t>(rect.right));
}

void SVXDataSink::Put(uint16_t tag, const SVXTextStyle& style)
{
    PutTag(tag);
    PutUINT16(8);
    PutUINT16(style.font);
    PutUINT16(style.face);
    PutUINT16(style.size);
    PutUINT16(style.color);
}

void SVXDataSink::Put(uint16_t tag, const SVXString& text)
{
    PutTag(tag);
    // The length is written before the text, so EncodedLength must equal the number of bytes that
    // Write then puts.
    PutLength(text.EncodedLength());
    text.Write(*this);
}

void SVXDataSink::PutRaw(uint16_t tag, const std::string& bytes)
{
    PutTag(tag);
    // An empty string still writes its tag and a zero length, so the property is not lost.
    PutLength(bytes.size());
    if (!bytes.empty())
        PutBytes(bytes.data(), bytes.size());
}

void SVXostream::PutBytes(const void* data, size_t n)
{
    out_.write(static_cast<const char*>(data), static_cast<std::streamsize>(n));
}
