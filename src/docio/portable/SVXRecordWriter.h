// SVXRecordWriter: the record primitives of a binary interchange stream written straight to a
// storage - the header, object begin and end, properties of every value form - and the scratch
// buffer in which values of several parts are built before they are written as one property.
// Every write raises the status of a failing stream write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/portable/SvStorage.h"
#include "framework/portable/Geometry.h"

// Document lengths (twips) as stream coordinates (1/65536 point), truncated toward zero.
int32_t ToSVXCoordinate(double twips);
// The eight bytes of an IEEE double, little-endian as the stream holds them.
void AppendSVXDouble(std::string& out, double value);

class SVXRecordWriter {
public:
    explicit SVXRecordWriter(SvStorage& storage);

    // "VjSV0100", the byte-order mark and sixteen reserved bytes.
    void WriteHeader();
    void BeginObject(uint16_t tag, uint32_t id);
    void EndObject();

    // A length above 0xFFFE goes out as 0xFFFF followed by the 32-bit length.
    void WriteProperty(uint16_t tag, const void* bytes, uint32_t length);
    void WriteProperty(uint16_t tag, const std::string& bytes);
    void WriteFlag(uint16_t tag) { WriteProperty(tag, nullptr, 0); }
    void WriteInt8(uint16_t tag, int32_t value);
    void WriteInt16(uint16_t tag, int32_t value); // the low 16 bits
    void WriteInt32(uint16_t tag, int32_t value);
    void WriteDouble(uint16_t tag, double value); // 8 bytes
    void WritePoint(uint16_t tag, int32_t a, int32_t b);
    void WriteRect(uint16_t tag, int32_t a, int32_t b, int32_t c, int32_t d);
    // A document point (y, x) and rectangle (top, left, bottom, right) in stream coordinates.
    void WritePosition(uint16_t tag, const DPoint& point);
    void WriteRect(uint16_t tag, const DRect& rect);
    // A styled string without style runs; nothing for an empty text.
    void WriteString(uint16_t tag, const std::string& text);
    // UINT32 values.
    void WriteIDs(uint16_t tag, const std::vector<int32_t>& ids);

    // The scratch buffer: emptied by Scratch(), filled through the returned storage (which has
    // the writer's byte order), written by WriteScratch.
    SvStorage& Scratch();
    void WriteScratch(uint16_t tag);

private:
    SvStorage& storage_;
    std::string scratchBytes_;
    SvOutStorageString scratch_;
};
