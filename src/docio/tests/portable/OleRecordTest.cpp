// The compound-file header test that an embedded object's block must pass before the system's
// storage reader sees it: both header versions, and the fields a damaged block gets wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "docio/portable/OleRecord.h"

namespace {

std::vector<uint8_t> Header(uint16_t major, uint16_t shift, size_t size) {
    // The buffer has at least 0x22 bytes while the fields are filled in, the last of them ending
    // at 0x21. Only afterwards is it cut to the requested size, so a short header never causes a
    // write out of bounds.
    std::vector<uint8_t> bytes(std::max<size_t>(size, 0x22), 0);
    const uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::copy(signature, signature + 8, bytes.begin());
    // Fields are stored low byte first, so the byte order mark 0xFFFE lies in the block as FE FF.
    const auto put = [&](size_t at, uint16_t v) {
        bytes[at] = static_cast<uint8_t>(v);
        bytes[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    put(0x1A, major);
    put(0x1C, 0xFFFE);
    put(0x1E, shift);
    put(0x20, 6);
    bytes.resize(size);
    return bytes;
}

TEST(OleRecord, HeaderIsSoundOnlyForWholeHeadersOfEitherVersion) {
    std::vector<uint8_t> wrongOrder = Header(3, 9, 1024);
    wrongOrder[0x1C] = 0xFF;
    std::vector<uint8_t> wrongMini = Header(3, 9, 1024);
    wrongMini[0x20] = 7;
    std::vector<uint8_t> wrongSignature = Header(3, 9, 1024);
    // Spoiling the last of the eight signature bytes shows that the comparison covers them all.
    wrongSignature[7] = 0;
    // The shift is a power of two: 9 means 512-byte sectors and 12 means 4096. A sound block holds
    // the header sector and at least one more, so 1024 bytes suffice for version 3, while 4608 are
    // too few for version 4.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool sound;
    } cases[] = {
        {"version 3, 512-byte sectors", Header(3, 9, 1024), true},
        {"version 4, 4096-byte sectors", Header(4, 12, 8192), true},
        {"version 3 with 4096-byte sectors", Header(3, 12, 8192), false},
        {"sector shift out of range", Header(3, 30, 1024), false},
        {"header sector only", Header(3, 9, 512), false},
        {"version 4 shorter than two sectors", Header(4, 12, 4096 + 512), false},
        {"byte order", wrongOrder, false},
        {"mini sector size", wrongMini, false},
        {"signature", wrongSignature, false},
        {"shorter than a header", Header(3, 9, 100), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OleStorage_HeaderIsSound(c.bytes.data(), c.bytes.size()), c.sound) << c.name;
    EXPECT_FALSE(OleStorage_HeaderIsSound(nullptr, 0));
}

} // namespace
