// Galactic SPC files written byte by byte from the published layout, for the reader's tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// Each setter returns the object, so that writes can be chained by offset. The order of the writes
// does not matter unless they overlap, because the buffer grows as needed and gaps stay zero.
class SpcBytes {
public:
    explicit SpcBytes(size_t size) : bytes_(size, 0) {}
    SpcBytes& U8(size_t at, uint8_t v) { return Put(at, &v, 1); }
    // The low byte goes first whatever the host's byte order: 0x1234 is stored as 34 12. The wider
    // setters build on this one.
    SpcBytes& U16(size_t at, uint16_t v) { return U8(at, v & 0xFF).U8(at + 1, v >> 8); }
    SpcBytes& U32(size_t at, uint32_t v) { return U16(at, v & 0xFFFF).U16(at + 2, v >> 16); }
    SpcBytes& F32(size_t at, float v) {
        uint32_t bits;
        // Copying the bits with memcpy avoids reading a float through an integer pointer, which
        // the language does not define.
        std::memcpy(&bits, &v, 4);
        return U32(at, bits);
    }
    SpcBytes& F64(size_t at, double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return U32(at, static_cast<uint32_t>(bits)).U32(at + 4, static_cast<uint32_t>(bits >> 32));
    }
    SpcBytes& Pad(size_t size) {
        // Padding extends the buffer and never cuts it.
        if (bytes_.size() < size) bytes_.resize(size, 0);
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    SpcBytes& Put(size_t at, const uint8_t* p, size_t n) {
        if (bytes_.size() < at + n) bytes_.resize(at + n, 0);
        std::memcpy(bytes_.data() + at, p, n);
        return *this;
    }
    std::vector<uint8_t> bytes_;
};

// A newer-header file: 512-byte header, then per subfile a 32-byte header and 16-bit values
// value(subfile, i) = 100 * subfile + i.
inline std::vector<uint8_t> NewerSpc(uint8_t experiment, uint8_t xUnits, uint32_t points, double firstX,
                                     double lastX, uint32_t subfiles = 1, uint8_t flags = 0x01,
                                     uint8_t exponent = 16) {
    SpcBytes spc(512);
    spc.U8(0, flags).U8(1, 'K').U8(2, experiment).U8(3, exponent).U32(4, points).F64(8, firstX).F64(16, lastX);
    spc.U32(24, subfiles).U8(28, xUnits);
    // Bit 0x01 of the flags selects 16-bit values, and without it each value takes four bytes.
    const size_t width = (flags & 0x01) ? 2 : 4;
    size_t at = 512;
    for (uint32_t s = 0; s < subfiles; ++s) {
        spc.U8(at, 0);  // subfile flags
        at += 32;
        for (uint32_t i = 0; i < points; ++i, at += width) {
            // Point 3 of subfile 2 is 203. In the 16-bit form, values above 65535 would wrap.
            const int32_t v = static_cast<int32_t>(100 * s + i);
            if (width == 2)
                spc.U16(at, static_cast<uint16_t>(v));
            else
                spc.U32(at, static_cast<uint32_t>(v));
        }
    }
    // With zero points, just the first byte of the subfile header has been written, so padding to
    // the running offset supplies the rest. The bytes are returned as a copy because the builder
    // ends here.
    return spc.Pad(at).Bytes();
}
