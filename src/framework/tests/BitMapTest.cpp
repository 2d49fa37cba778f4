// Offscreen ports, copies with transfer modes, and images moved between ports and records.
#include "PortTestSupport.h"

#include "framework/PortDraw.h"

#include <vector>

namespace {

constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kBlack = 0x000000;
// Owns the buffer that bm.baseAddress points into. A copy of the fixture would have a bm still
// pointing at the first one's bytes, and resizing bytes after construction would leave the address
// stale.
struct RecordFixture {
    std::vector<uint8_t> bytes;
    VwBitMap bm;
    explicit RecordFixture(const Rect& bounds, uint8_t fill = 0) {
        // The bounds must be set before the size is computed from them. The returned value sizes
        // the whole buffer, not one row: the tests index it by row times bm.rowBytes.
        BitMap_SetBounds(bm, bounds);
        bytes.assign(static_cast<size_t>(BitMap_ComputeRowBytes(bm)), fill);
        bm.baseAddress = bytes.data();
    }
};

TEST(BitMapNewPort, OneBitPortOfTheBounds) {
    // Rect is ordered top, left, bottom, right and Point is vertical first. {10, 20, 30, 60} is
    // therefore 20 rows of 40 pixels, 800 in all, with its origin at 10 down and 20 across.
    auto port = MakeOffscreen({10, 20, 30, 60}, 1);
    ASSERT_TRUE(port);
    EXPECT_EQ(port->kind, kPortBitmap);
    EXPECT_EQ(port->GetDepth(), 1);
    EXPECT_EQ(Port_GetOrigin(port.get()), (Point{10, 20}));
    Rect r;
    EXPECT_EQ(Port_GetPortRect(port.get(), r), (Rect{10, 20, 30, 60})) << "40 wide, 20 high at the origin";
    EXPECT_EQ(CountPixels(port.get(), r, kWhite), 800) << "all white";
}

TEST(BitMapRecords, AllBlackPortRoundTripsThroughARecord) {
    const Rect bounds{0, 0, 3, 10};
    auto port = MakeOffscreen(bounds, 1);
    Port_PaintRect(port.get(), bounds);
    // The 0x5A fill differs from every expected byte, so a byte the copy fails to write shows up,
    // padding included.
    RecordFixture rec(bounds, 0x5A);
    ASSERT_EQ(BitMap_CopyFromPort(port.get(), rec.bm), noErr);
    // A set bit is black and the leftmost pixel is the highest bit. Ten black pixels fill one byte
    // and the top two bits of the next (0xC0); zeros pad the row to four bytes.
    const std::vector<uint8_t> row = {0xFF, 0xC0, 0x00, 0x00};
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(std::vector<uint8_t>(rec.bytes.begin() + r * 4, rec.bytes.begin() + r * 4 + 4), row)
            << "row " << r;

    // A new port starts white, so the 30 black pixels (3 rows of 10) can only have come from the
    // record.
    auto fresh = MakeOffscreen(bounds, 1);
    ASSERT_EQ(BitMap_CopyToPort(fresh.get(), rec.bm), noErr);
    EXPECT_EQ(CountPixels(fresh.get(), bounds, kBlack), 30) << "written back all black";
}

TEST(BitMapRecords, OnePixelKeepsItsPlaceAndInkBounds) {
    const Rect bounds{4, 8, 20, 24};
    RecordFixture rec(bounds);
    // Byte 1 holds columns 8 to 15, and 0x40 is its second bit from the left, hence column 9.
    // Added to the bounds' top left (4, 8), the pixel lies at vertical 6, horizontal 17; PixelAt
    // takes the horizontal value first.
    rec.bytes[static_cast<size_t>(2 * rec.bm.rowBytes + 1)] = 0x40; // row 2, column 9
    auto port = MakeOffscreen(bounds, 1);
    ASSERT_EQ(BitMap_CopyToPort(port.get(), rec.bm), noErr);
    EXPECT_EQ(PixelAt(port.get(), 8 + 9, 4 + 2), kBlack);
    EXPECT_EQ(CountPixels(port.get(), bounds, kBlack), 1);
    RecordFixture back(bounds);
    ASSERT_EQ(BitMap_CopyFromPort(port.get(), back.bm), noErr);
    // Both buffers start zeroed, so comparing them whole also checks that no stray bit is set
    // elsewhere or in the padding.
    EXPECT_EQ(back.bytes, rec.bytes);
    Rect ink;
    // The far edges are exclusive: a single pixel at row 6, column 17 gives bottom 7 and right 18.
    EXPECT_EQ(BitMap_GetInkBounds(ink, back.bm), (Rect{6, 17, 7, 18}));
}

TEST(BitMapRecords, RecordOfAnotherSizeIsLeftUntouched) {
    // The port is 40 pixels wide and the record 70, so their rows differ in length. Only the
    // record's bytes are checked here, not the status returned.
    auto port = MakeOffscreen({0, 0, 4, 40}, 1);
    RecordFixture rec({0, 0, 4, 70}, 0x77);
    const std::vector<uint8_t> before = rec.bytes;
    BitMap_CopyFromPort(port.get(), rec.bm);
    EXPECT_EQ(rec.bytes, before);
    VwPort window;
    EXPECT_EQ(BitMap_CopyFromPort(&window, rec.bm), -1) << "not an offscreen port";
    EXPECT_EQ(BitMap_CopyToPort(&window, rec.bm), -1);
}

TEST(BitMapCopyBits, ModesOnColourPorts) {
    const Rect r{0, 0, 10, 10};
    auto source = MakeOffscreen(r);
    Port_SetForeColor(source.get(), kPureRed);
    Port_PaintRect(source.get(), Rect{0, 0, 10, 5}); // left half red, right half white

    auto dest = MakeOffscreen(r);
    Port_SetForeColor(dest.get(), kBlack);
    Port_PaintRect(dest.get(), r);
    // Pixel (2, 2) lies in the red half and (7, 7) in the white half, which is the source's back
    // colour. The destination is painted black first, so a skipped pixel can be told from a copied
    // white one.
    BitMap_CopyBits(source.get(), dest.get(), r, r, kSrcOr);
    EXPECT_EQ(PixelAt(dest.get(), 2, 2), kPureRed) << "srcOr copies what is not the source's back colour";
    EXPECT_EQ(PixelAt(dest.get(), 7, 7), kBlack) << "and leaves the rest of the destination";

    auto copy = MakeOffscreen(r);
    BitMap_CopyBits(source.get(), copy.get(), r, r, kSrcCopy);
    EXPECT_EQ(PixelAt(copy.get(), 2, 2), kPureRed);
    // This goes over the plain copy just made: white 0xFFFFFF at (7, 7) must turn into 0x000000.
    BitMap_CopyBits(source.get(), copy.get(), r, r, kNotSrcCopy);
    EXPECT_EQ(PixelAt(copy.get(), 7, 7), kBlack) << "notSrcCopy inverts white";

    auto stretched = MakeOffscreen({0, 0, 20, 20});
    BitMap_CopyBits(source.get(), stretched.get(), r, Rect{0, 0, 20, 20}, kSrcCopy);
    // At twice the size, x 4 comes from source column 2, which is red. Row 15 lies beyond the
    // source's ten rows, so it is red only if the height was stretched too.
    EXPECT_EQ(PixelAt(stretched.get(), 4, 15), kPureRed) << "stretched to twice the size";
    EXPECT_EQ(PixelAt(stretched.get(), 15, 4), kWhite);
}

TEST(BitMapCopyBitMaps, CopiesBetweenRecords) {
    const Rect bounds{0, 0, 8, 16};
    RecordFixture source(bounds), dest(bounds);
    // The two marks are the first pixel of row 0 and the last pixel, column 15, of row 5, so a
    // shift or a cut at either end of a row would show.
    source.bytes[0] = 0x80;
    source.bytes[static_cast<size_t>(5 * source.bm.rowBytes + 1)] = 0x01;
    EXPECT_EQ(BitMap_CopyBitMaps(source.bm, dest.bm, bounds, bounds, kSrcCopy), noErr);
    EXPECT_EQ(dest.bytes, source.bytes);
}

TEST(BitMapResizePort, SameSizeKeepsThePortAndAnotherSizeNeedsAParent) {
    auto port = MakeOffscreen({0, 0, 10, 20}, 1);
    VwPort* p = port.get();
    // The size is given as height, then width, so {10, 20} matches the port's bounds. Comparing p
    // with port after each call shows that the port was not replaced.
    EXPECT_EQ(BitMap_ResizePort(p, 1, Point{10, 20}), 0);
    EXPECT_EQ(p, port.get());
    EXPECT_EQ(BitMap_ResizePort(p, 1, Point{12, 20}), -50) << "no parent window to make the new one for";
    EXPECT_EQ(p, port.get());
    VwPort* none = nullptr;
    // The result is compared as unsigned because 0x80000000 has the sign bit set.
    EXPECT_EQ(static_cast<uint32_t>(BitMap_ResizePort(none, 1, Point{1, 1})), 0x80000000u);
}

TEST(BitMapReadPixels, EightBitPixelsTopRowFirst) {
    auto port = MakeOffscreen({0, 0, 3, 5}, 1);
    Port_PaintRect(port.get(), Rect{0, 0, 1, 5});
    VwPixels pixels;
    std::vector<RGBColor> colors;
    ASSERT_EQ(BitMap_ReadPixels(port.get(), pixels, colors), noErr);
    // Five one-byte pixels are padded to the next multiple of four, giving 8 bytes a row.
    ASSERT_EQ(pixels.rowBytes, 8);
    ASSERT_GE(colors.size(), 2u);
    // The pixel bytes are indexes into colors. Looking the colours up keeps the test independent
    // of the order in which the table lists them.
    const RGBColor top = colors[pixels.bytes[0]];
    const RGBColor bottom = colors[pixels.bytes[static_cast<size_t>(2 * pixels.rowBytes)]];
    EXPECT_EQ(top, (RGBColor{0, 0, 0})) << "black row first";
    EXPECT_EQ(bottom, (RGBColor{0xFFFF, 0xFFFF, 0xFFFF}));
}

TEST(BitMapBlit, CopyIntoARecordingPortStoresTheBitsInThePicture) {
    auto source = MakeOffscreen({0, 0, 8, 8});
    Port_SetForeColor(source.get(), kPureRed);
    Port_PaintRect(source.get(), Rect{0, 0, 8, 8});
    VwPort recording;
    recording.dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(recording.dc, nullptr);
    recording.recording = 1;
    recording.kind = kPortBitmap;
    BitMap_CopyBits(source.get(), &recording, Rect{0, 0, 8, 8}, Rect{0, 0, 8, 8}, kSrcCopy);
    HENHMETAFILE picture = CloseEnhMetaFile(recording.dc);
    // Closing the metafile ends its device context, so the port must not go on holding the handle.
    recording.dc = nullptr;
    ASSERT_NE(picture, nullptr);
    int dibRecords = 0;
    EnumEnhMetaFile(
        nullptr, picture,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) -> int {
            *reinterpret_cast<int*>(data) += record->iType == EMR_STRETCHDIBITS;
            // A nonzero result keeps the enumeration going, so the count covers all the records of
            // the picture.
            return 1;
        },
        &dibRecords, nullptr);
    EXPECT_EQ(dibRecords, 1) << "recorded as device-independent bits";
    auto target = MakeOffscreen({0, 0, 8, 8});
    // RECT is ordered left, top, right, bottom, unlike Rect. The picture is scaled to this frame
    // when played.
    const RECT frame{0, 0, 8, 8};
    PlayEnhMetaFile(target->dc, picture, &frame);
    EXPECT_EQ(PixelAt(target.get(), 4, 4), kPureRed) << "played back from the picture";
    DeleteEnhMetaFile(picture);
}

} // namespace
