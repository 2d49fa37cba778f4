#include "docio/portable/SVXRecordWriter.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

void Raise(OSErr status) {
    OSErr_Check(status);
}

} // namespace

int32_t ToSVXCoordinate(double twips) {
    const double value = std::trunc(twips * 3276.8);
    if (!(value == value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

void AppendSVXDouble(std::string& out, double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

SVXRecordWriter::SVXRecordWriter(SvStorage& storage)
    : storage_(storage), scratch_(scratchBytes_, storage.Swap()) {}

void SVXRecordWriter::WriteHeader() {
    Raise(storage_.WriteBytes("VjSV0100", 8));
    Raise(storage_.WriteLong(0x01020304));
    for (int i = 0; i < 4; ++i) Raise(storage_.WriteLong(0));
}

void SVXRecordWriter::BeginObject(uint16_t tag, uint32_t id) {
    Raise(storage_.WriteShort(static_cast<int16_t>(tag)));
    Raise(storage_.WriteLong(static_cast<int32_t>(id)));
}

void SVXRecordWriter::EndObject() {
    Raise(storage_.WriteShort(0));
}

void SVXRecordWriter::WriteProperty(uint16_t tag, const void* bytes, uint32_t length) {
    Raise(storage_.WriteShort(static_cast<int16_t>(tag)));
    if (length > 0xFFFE) {
        Raise(storage_.WriteShort(static_cast<int16_t>(0xFFFF)));
        Raise(storage_.WriteLong(static_cast<int32_t>(length)));
    } else {
        Raise(storage_.WriteShort(static_cast<int16_t>(length)));
    }
    if (length) Raise(storage_.WriteBytes(bytes, length));
}

void SVXRecordWriter::WriteProperty(uint16_t tag, const std::string& bytes) {
    WriteProperty(tag, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void SVXRecordWriter::WriteInt8(uint16_t tag, int32_t value) {
    const uint8_t byte = static_cast<uint8_t>(value & 0xFF);
    WriteProperty(tag, &byte, 1);
}

void SVXRecordWriter::WriteInt16(uint16_t tag, int32_t value) {
    Raise(storage_.WriteShort(static_cast<int16_t>(tag)));
    Raise(storage_.WriteShort(2));
    Raise(storage_.WriteShort(static_cast<int16_t>(value & 0xFFFF)));
}

void SVXRecordWriter::WriteInt32(uint16_t tag, int32_t value) {
    Raise(storage_.WriteShort(static_cast<int16_t>(tag)));
    Raise(storage_.WriteShort(4));
    Raise(storage_.WriteLong(value));
}

void SVXRecordWriter::WriteDouble(uint16_t tag, double value) {
    std::string bytes;
    AppendSVXDouble(bytes, value);
    WriteProperty(tag, bytes);
}

void SVXRecordWriter::WritePoint(uint16_t tag, int32_t a, int32_t b) {
    Raise(storage_.WriteShort(static_cast<int16_t>(tag)));
    Raise(storage_.WriteShort(8));
    Raise(storage_.WriteLong(a));
    Raise(storage_.WriteLong(b));
}

void SVXRecordWriter::WriteRect(uint16_t tag, int32_t a, int32_t b, int32_t c, int32_t d) {
    Raise(storage_.WriteShort(static_cast<int16_t>(tag)));
    Raise(storage_.WriteShort(16));
    for (int32_t v : {a, b, c, d}) Raise(storage_.WriteLong(v));
}

void SVXRecordWriter::WritePosition(uint16_t tag, const DPoint& point) {
    WritePoint(tag, ToSVXCoordinate(point.y), ToSVXCoordinate(point.x));
}

void SVXRecordWriter::WriteRect(uint16_t tag, const DRect& rect) {
    WriteRect(tag, ToSVXCoordinate(rect.top), ToSVXCoordinate(rect.left), ToSVXCoordinate(rect.bottom),
              ToSVXCoordinate(rect.right));
}

void SVXRecordWriter::WriteString(uint16_t tag, const std::string& text) {
    if (text.empty()) return;
    SvStorage& s = Scratch();
    Raise(s.WriteShort(0));
    Raise(s.WriteBytes(text.data(), static_cast<uint32_t>(text.size())));
    WriteScratch(tag);
}

void SVXRecordWriter::WriteIDs(uint16_t tag, const std::vector<int32_t>& ids) {
    SvStorage& s = Scratch();
    for (int32_t id : ids) Raise(s.WriteLong(id));
    WriteScratch(tag);
}

SvStorage& SVXRecordWriter::Scratch() {
    VwStream* stream = scratch_.Stream();
    stream->SetLength(0);
    stream->SetPosition(0, kStreamFromStart);
    scratch_.SetSwap(storage_.Swap());
    return scratch_;
}

void SVXRecordWriter::WriteScratch(uint16_t tag) {
    WriteProperty(tag, scratchBytes_);
}
