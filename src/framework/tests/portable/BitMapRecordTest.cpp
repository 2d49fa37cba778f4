// Row bytes, ink bounds and the row conversions of 1-bit image records.
#include "framework/portable/BitMapRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

::testing::AssertionResult SameRect(const Rect& got, const Rect& want) {
    if (got == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got {" << got.top << "," << got.left << "," << got.bottom << "," << got.right << "} want {"
           << want.top << "," << want.left << "," << want.bottom << "," << want.right << "}";
}

TEST(BitMapComputeRowBytes, RoundsRowsUpToFourBytes) {
    struct Case {
        const char* name;
        Rect bounds;
        int32_t rowBytes, imageSize;
    } cases[] = {
        {"width 33, height 10", {0, 0, 10, 33}, 8, 80},
        {"width 32", {0, 0, 1, 32}, 4, 4},
        {"width 1", {0, 0, 1, 1}, 4, 4},
        {"offset bounds", {5, 10, 7, 43}, 8, 16},
    };
    // A width of 33 needs 5 bytes, rounded up to 8, and 10 rows make 80. The offset bounds are 43
    // - 10 = 33 wide too, with 2 rows, hence 16.
    for (const auto& c : cases) {
        VwBitMap bm;
        BitMap_SetBounds(bm, c.bounds);
        // The call answers the image size and also stores it in the record with the row bytes.
        EXPECT_EQ(BitMap_ComputeRowBytes(bm), c.imageSize) << c.name;
        EXPECT_EQ(bm.rowBytes, c.rowBytes) << c.name;
        EXPECT_EQ(bm.imageSize, c.imageSize) << c.name;
    }
}

// A cleared bitmap whose record points into the fixture's own byte vector, so the record is valid
// only while the fixture lives.
struct InkFixture {
    std::vector<uint8_t> bytes;
    VwBitMap bm;
    explicit InkFixture(const Rect& bounds) {
        BitMap_SetBounds(bm, bounds);
        // The bounds must be set first; this call also fills in rowBytes, which Set relies on.
        bytes.assign(static_cast<size_t>(BitMap_ComputeRowBytes(bm)), 0);
        bm.baseAddress = bytes.data();
    }
    void Set(int32_t v, int32_t h) { // local to the bounds
        // The leftmost pixel is the high bit: h = 9 is byte 1, mask 0x40.
        bytes[static_cast<size_t>(v * bm.rowBytes + h / 8)] |= static_cast<uint8_t>(0x80 >> (h % 8));
    }
};

TEST(BitMapGetInkBounds, BoundsOfSetPixels) {
    Rect out;
    InkFixture blank({0, 0, 8, 16});
    EXPECT_TRUE(SameRect(BitMap_GetInkBounds(out, blank.bm), Rect{})) << "all clear";

    InkFixture single({0, 0, 8, 16});
    single.Set(2, 9);
    EXPECT_TRUE(SameRect(BitMap_GetInkBounds(out, single.bm), Rect{2, 9, 3, 10})) << "one pixel";

    InkFixture spread({10, 20, 30, 100}); // rows of 12 bytes, bounds not at the origin
    spread.Set(3, 7);
    spread.Set(15, 70);
    spread.Set(9, 0);
    // Rows 3 to 15 and columns 0 to 70, moved by (10, 20); bottom and right are exclusive, so 10 +
    // 15 + 1 = 26 and 20 + 70 + 1 = 91.
    EXPECT_TRUE(SameRect(BitMap_GetInkBounds(out, spread.bm), Rect{13, 20, 26, 91}))
        << "three pixels, offset";
}

TEST(BitMapRowsFromDib, InvertsClearsPaddingAndPutsTopRowFirst) {
    // Two rows of 4 bytes, width 10: a DIB row of all zero bits reads as black.
    std::vector<uint8_t> rows = {0x00, 0x00, 0x12, 0x34,  // bottom row in the DIB: all black
                                 0xFF, 0x7F, 0x56, 0x78}; // top row: white but for pixel 8
    // The top row FF 7F inverts to 00 80 and moves to the front. The bottom row 00 00 inverts to
    // FF FF, and keeping 10 pixels leaves FF C0.
    BitMap_RowsFromDib(rows.data(), 4, 2, 10);
    const std::vector<uint8_t> want = {0x00, 0x80, 0x00, 0x00, 0xFF, 0xC0, 0x00, 0x00};
    EXPECT_EQ(rows, want);
}

TEST(BitMapShiftRow, ShiftsAcrossByteBoundaries) {
    const uint8_t row[4] = {0x0F, 0xF0, 0xAA, 0x00};
    uint8_t out[3] = {};
    // Four bits to the left: the low half of 0F joins the high half of F0 as FF, then 0 and A give
    // 0A.
    BitMap_ShiftRow(row, 4, 0, 4, out, 3);
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(out[1], 0x0A);
    EXPECT_EQ(out[2], 0xA0);
    BitMap_ShiftRow(row, 4, 3, 1, out, 3);
    EXPECT_EQ(out[0], 0x00) << "bytes past the row count as zero";
    EXPECT_EQ(out[2], 0x00);
}

} // namespace
