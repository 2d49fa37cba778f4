// Typed storage over a stream: the swap rule, the wire records and the styled-text writer.
#include "framework/portable/SvStorage.h"

#include <cmath>

namespace {

// Moves typed values between memory and a VwStream in fixed binary layouts. Records are built from
// the short and long calls, which end in ReadBytes or WriteBytes, where a missing stream is
// caught; swap_ reverses the bytes of each short and long, while single bytes and raw blocks pass
// unchanged. The first nonzero status stops a record, and the stream is not moved back, so earlier
// fields stay consumed or written. Readers and writers of the same record must keep the same field
// order. The functions at the end hand out shared storages that keep their state between uses.
uint16_t Swap16(uint16_t v) {
    return static_cast<uint16_t>((v >> 8) | (v << 8));
}

// Reverses all four bytes: 0x11223344 becomes 0x44332211. Applying it twice gives the value back,
// so reading and writing share it.
uint32_t Swap32(uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

// Drops the fraction towards zero, so 12.75 is stored as 12 and does not come back as 12.75.
int16_t WholePoints(double size) {
    return static_cast<int16_t>(std::trunc(size));
}

} // namespace

// One table for the whole program, handed out by reference so that it can be filled in;
// WriteStyledText checks its two functions for null and converts nothing while either is missing.
SvTextServices& SvStorage_TextServices() {
    static SvTextServices services;
    return services;
}

SvStorage::~SvStorage() = default;

// Answers true because the stream was accepted; the storages bound to a stream of their own
// override this and answer false. Null detaches the stream, after which reads and writes of bytes
// answer -50.
bool SvStorage::SetStream(VwStream* stream) {
    stream_ = stream;
    return true;
}

// Answers 0 for a missing stream, a failed query or a position past the end, so callers see those
// cases as nothing left.
uint32_t SvStorage::Remaining() const {
    if (!stream_) return 0;
    uint32_t position = 0, length = 0;
    if (stream_->GetPosition(position) != noErr || stream_->GetLength(length) != noErr) return 0;
    return length > position ? length - position : 0;
}

OSErr SvStorage::ReadBytes(void* out, uint32_t count) {
    if (!stream_) return paramErr;
    if (count == 0) return noErr;
    return stream_->Read(out, count);
}

OSErr SvStorage::Skip(uint32_t count) {
    if (!stream_) return paramErr;
    // The check has to come before the stream's own Skip, which on a string stream would add zero
    // bytes instead of reporting the end.
    if (count > Remaining()) return eofErr;
    return stream_->Skip(count);
}

// The output is assigned only after a complete read, so a failure leaves the caller's value alone.
OSErr SvStorage::ReadShort(int16_t& out) {
    uint16_t raw = 0;
    if (OSErr status = ReadBytes(&raw, 2)) return status;
    out = static_cast<int16_t>(swap_ ? Swap16(raw) : raw);
    return noErr;
}

OSErr SvStorage::ReadLong(int32_t& out) {
    uint32_t raw = 0;
    if (OSErr status = ReadBytes(&raw, 4)) return status;
    out = static_cast<int32_t>(swap_ ? Swap32(raw) : raw);
    return noErr;
}

// On a failure the elements before it have already been stored.
OSErr SvStorage::ReadShorts(int16_t* out, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        if (OSErr status = ReadShort(out[i])) return status;
    return noErr;
}

OSErr SvStorage::ReadLongs(int32_t* out, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        if (OSErr status = ReadLong(out[i])) return status;
    return noErr;
}

// The channels pass through signed shorts, and the casts restore the unsigned value: 0xFFFF is
// read as -1 and becomes 65535.
OSErr SvStorage::ReadRGBColor(RGBColor& out) {
    int16_t v[3];
    if (OSErr status = ReadShorts(v, 3)) return status;
    out = {static_cast<uint16_t>(v[0]), static_cast<uint16_t>(v[1]), static_cast<uint16_t>(v[2])};
    return noErr;
}

OSErr SvStorage::ReadPoint16(Point& out) {
    int16_t v[2];
    if (OSErr status = ReadShorts(v, 2)) return status;
    out = {v[0], v[1]};
    return noErr;
}

// The fields arrive as top, left, bottom, right, the order in which WriteRect16 sends them.
OSErr SvStorage::ReadRect16(Rect& out) {
    int16_t v[4];
    if (OSErr status = ReadShorts(v, 4)) return status;
    out = {v[0], v[1], v[2], v[3]};
    return noErr;
}

OSErr SvStorage::ReadPoint16AsDouble(DPoint& out) {
    Point p;
    if (OSErr status = ReadPoint16(p)) return status;
    out = {static_cast<double>(p.v), static_cast<double>(p.h)};
    return noErr;
}

// Takes 10 bytes: start, font, face with a pad byte, size and color. The pad byte is read to keep
// the position right and then ignored.
OSErr SvStorage::ReadFontStyle(SvFontStyle& out) {
    int16_t start = 0, font = 0, size = 0, color = 0;
    uint8_t faceAndPad[2] = {};
    if (OSErr status = ReadShort(start)) return status;
    if (OSErr status = ReadShort(font)) return status;
    if (OSErr status = ReadBytes(faceAndPad, 2)) return status;
    if (OSErr status = ReadShort(size)) return status;
    if (OSErr status = ReadShort(color)) return status;
    out = {start, font, faceAndPad[0], static_cast<double>(size), color};
    return noErr;
}

// Takes 20 bytes: a long, three shorts, face and pad, the size, and three color shorts. They are
// gathered in a local, so the output changes only when the whole record was read.
OSErr SvStorage::ReadTextStyle(SvTextStyle& out) {
    SvTextStyle style;
    int16_t size = 0;
    uint8_t faceAndPad[2] = {};
    if (OSErr status = ReadLong(style.start)) return status;
    if (OSErr status = ReadShort(style.lineHeight)) return status;
    if (OSErr status = ReadShort(style.ascent)) return status;
    if (OSErr status = ReadShort(style.font)) return status;
    if (OSErr status = ReadBytes(faceAndPad, 2)) return status;
    if (OSErr status = ReadShort(size)) return status;
    if (OSErr status = ReadRGBColor(style.color)) return status;
    style.face = faceAndPad[0];
    style.size = size;
    out = style;
    return noErr;
}

OSErr SvStorage::WriteBytes(const void* data, uint32_t count) {
    if (!stream_) return paramErr;
    if (count == 0) return noErr;
    return stream_->Write(data, count);
}

OSErr SvStorage::WriteShort(int16_t value) {
    uint16_t raw = static_cast<uint16_t>(value);
    if (swap_) raw = Swap16(raw);
    return WriteBytes(&raw, 2);
}

OSErr SvStorage::WriteLong(int32_t value) {
    uint32_t raw = static_cast<uint32_t>(value);
    if (swap_) raw = Swap32(raw);
    return WriteBytes(&raw, 4);
}

// Writes at most limit values and no count, so a reader must learn the number some other way.
OSErr SvStorage::WriteShortList(const std::vector<int16_t>& values, size_t limit) {
    const size_t n = values.size() < limit ? values.size() : limit;
    for (size_t i = 0; i < n; ++i)
        if (OSErr status = WriteShort(values[i])) return status;
    return noErr;
}

OSErr SvStorage::WriteLongs(const int32_t* values, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        if (OSErr status = WriteLong(values[i])) return status;
    return noErr;
}

OSErr SvStorage::WriteRGBColor(const RGBColor& color) {
    if (OSErr status = WriteShort(static_cast<int16_t>(color.red))) return status;
    if (OSErr status = WriteShort(static_cast<int16_t>(color.green))) return status;
    return WriteShort(static_cast<int16_t>(color.blue));
}

OSErr SvStorage::WritePoint16(const Point& point) {
    if (OSErr status = WriteShort(static_cast<int16_t>(point.v))) return status;
    return WriteShort(static_cast<int16_t>(point.h));
}

OSErr SvStorage::WriteRect16(const Rect& rect) {
    const int32_t v[4] = {rect.top, rect.left, rect.bottom, rect.right};
    // Only the low 16 bits of a coordinate are kept; 70000 would be written as 4464.
    for (int32_t x : v)
        if (OSErr status = WriteShort(static_cast<int16_t>(x))) return status;
    return noErr;
}

// Writes y before x, the vertical-first order of WritePoint16, with fractions cut towards zero, so
// -2.7 becomes -2. No count goes ahead of the points.
OSErr SvStorage::WritePointList16(const std::vector<DPoint>& points) {
    for (const DPoint& p : points) {
        if (OSErr status = WriteShort(static_cast<int16_t>(std::trunc(p.y)))) return status;
        if (OSErr status = WriteShort(static_cast<int16_t>(std::trunc(p.x)))) return status;
    }
    return noErr;
}

OSErr SvStorage::WriteFontStyle(const SvFontStyle& style) {
    // The zero after the face fills the record to whole shorts, which puts the size at byte 6,
    // where ReadFontStyle expects it.
    const uint8_t faceAndPad[2] = {style.face, 0};
    if (OSErr status = WriteShort(style.start)) return status;
    if (OSErr status = WriteShort(style.font)) return status;
    if (OSErr status = WriteBytes(faceAndPad, 2)) return status;
    if (OSErr status = WriteShort(WholePoints(style.size))) return status;
    return WriteShort(style.color);
}

OSErr SvStorage::WriteFontStyles(const SvFontStyle* styles, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        if (OSErr status = WriteFontStyle(styles[i])) return status;
    return noErr;
}

OSErr SvStorage::WriteTextStyle(const SvTextStyle& style) {
    const uint8_t faceAndPad[2] = {style.face, 0};
    if (OSErr status = WriteLong(style.start)) return status;
    if (OSErr status = WriteShort(style.lineHeight)) return status;
    if (OSErr status = WriteShort(style.ascent)) return status;
    if (OSErr status = WriteShort(style.font)) return status;
    if (OSErr status = WriteBytes(faceAndPad, 2)) return status;
    if (OSErr status = WriteShort(WholePoints(style.size))) return status;
    return WriteRGBColor(style.color);
}

// Converts a copy run by run and writes it in one piece at the end, so the caller's text is
// untouched and a character that cannot be converted leaves the stream without any output. The
// runs themselves are not written.
OSErr SvStorage::WriteStyledText(const SvStyledText& text) {
    const SvTextServices& services = SvStorage_TextServices();
    std::string converted = text.bytes;
    const size_t length = converted.size();
    for (size_t r = 0; r < text.runs.size(); ++r) {
        const SvTextRun& run = text.runs[r];
        const int16_t size = static_cast<int16_t>(
            Math_RoundDivToShort(static_cast<int32_t>(std::trunc(run.size)), services.sizeUnit));
        // Bytes of a run whose font does not count as ANSI are passed on unconverted.
        if (!services.fontIsAnsi || !services.windowsToMac || !services.fontIsAnsi(run.font, size, run.face))
            continue;
        const size_t begin = run.start < 0 ? 0 : static_cast<size_t>(run.start);
        // A run reaches to the start of the next, and the last one to the end of the text: starts
        // of 0 and 5 in 8 bytes cover 0 to 4 and 5 to 7.
        const size_t end = r + 1 < text.runs.size() && text.runs[r + 1].start >= 0
                               ? static_cast<size_t>(text.runs[r + 1].start)
                               : length;
        // The second bound guards against a next run that starts beyond the text.
        for (size_t i = begin; i < end && i < length; ++i) {
            const uint8_t mac = services.windowsToMac(static_cast<uint8_t>(converted[i]));
            // A result of 127 is taken as the mark for no equivalent and ends the whole write.
            if (mac == 127) return kUnrepresentableErr;
            converted[i] = static_cast<char>(mac);
        }
    }
    return WriteBytes(converted.data(), static_cast<uint32_t>(converted.size()));
}

// --- storages with their own stream ------------------------------------------------------

SvInStoragePtr::SvInStoragePtr(bool swap) : SvStorage(swap) {
    // The stream pointer refers to a member of this same object, which is why SetStream refuses a
    // replacement.
    stream_ = &in_;
}

SvInStoragePtr::SvInStoragePtr(const void* address, uint32_t length, bool swap) : SvInStoragePtr(swap) {
    in_.Init(address, length);
}

bool SvInStoragePtr::SetStream(VwStream*) {
    return false;
}

// The stream starts at the end of the given string, so existing text is kept and output follows
// it.
SvOutStorageString::SvOutStorageString(std::string& text, bool swap) : SvStorage(swap), out_(text) {
    stream_ = &out_;
}

bool SvOutStorageString::SetStream(VwStream*) {
    return false;
}

// --- program-wide storages ---------------------------------------------------------------

SvStorage& ReadStorage() {
    // Every caller shares this one object, so a stream set here stays attached until the next
    // SetStream and must live as long as it is used.
    static SvStorage storage(true);
    return storage;
}

SvStorage& WriteStorage() {
    static SvStorage storage(true);
    return storage;
}

SvInStoragePtr& PayloadStorage() {
    static SvInStoragePtr storage(true);
    return storage;
}

std::string& StringStorageBytes() {
    static std::string bytes;
    return bytes;
}

SvOutStorageString& StringStorage() {
    // Asking for the bytes here constructs them before the storage, so at program exit they are
    // destroyed after it. The storage keeps its position between uses: emptying the string alone
    // does not rewind it, and the next write would first fill up to the old position with zeros.
    static SvOutStorageString storage(StringStorageBytes(), true);
    return storage;
}
