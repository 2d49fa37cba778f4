// The typed storage: the swap rule, the wire records and the styled-text writer.
#include <gtest/gtest.h>

#include "framework/portable/SvStorage.h"

namespace {

// A Windows-to-Macintosh table of the test: bytes below 0x80 stay, 0xE9 becomes 0x8E, every other
// high byte has no equivalent.
uint8_t TestWindowsToMac(uint8_t byte) {
    // Bytes below 0x80 are returned untouched, so plain ASCII text passes through the conversion
    // unchanged.
    if (byte < 0x80) return byte;
    // The 127 stands for "no equivalent". The test with byte 0x80 relies on it: the writer must
    // answer that result with kUnrepresentableErr instead of storing a 127.
    return byte == 0xE9 ? 0x8E : 127;
}

// Font 9 is the one font whose text must not be converted, so a run in it shows whether the writer
// asks about the font run by run.
bool AnsiUnlessFontNine(int16_t font, int16_t, uint8_t) {
    return font != 9;
}

// Puts the test's two functions into the shared text services for the life of a scope. The
// destructor also runs when an ASSERT leaves the test early, so later tests find the services as
// they were.
struct TextServicesScope {
    // A member initializer runs before the constructor's body, so this copy is taken before the
    // two functions are replaced.
    SvTextServices saved = SvStorage_TextServices();
    TextServicesScope() {
        SvStorage_TextServices().fontIsAnsi = AnsiUnlessFontNine;
        SvStorage_TextServices().windowsToMac = TestWindowsToMac;
    }
    ~TextServicesScope() { SvStorage_TextServices() = saved; }
};

} // namespace

TEST(Storage, SwapReversesEveryMultiByteValueButNotBytes) {
    std::string bytes;
    {
        SvOutStorageString out(bytes, true);
        ASSERT_EQ(out.WriteShort(0x0102), 0);
        ASSERT_EQ(out.WriteLong(0x03040506), 0);
        ASSERT_EQ(out.WriteBytes("\x07\x08", 2), 0);
    }
    EXPECT_EQ(bytes, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    SvInStoragePtr in(bytes.data(), static_cast<uint32_t>(bytes.size()), true);
    int16_t s = 0;
    int32_t l = 0;
    ASSERT_EQ(in.ReadShort(s), 0);
    ASSERT_EQ(in.ReadLong(l), 0);
    EXPECT_EQ(s, 0x0102);
    EXPECT_EQ(l, 0x03040506);
    // Of the 8 bytes, the short took 2 and the long 4. The 2 left over are too few for another
    // long, which must therefore fail with eofErr.
    EXPECT_EQ(in.Remaining(), 2u);
    EXPECT_EQ(in.ReadLong(l), eofErr);
}

TEST(Storage, RecordsRoundTripInBothByteOrders) {
    for (bool swap : {false, true}) {
        SCOPED_TRACE(swap ? "swapped" : "plain");
        std::string bytes;
        SvOutStorageString out(bytes, swap);
        const SvFontStyle font{3, 20, 0x21, 12.75, 4};
        // A start of 70000 does not fit 16 bits, so it comes back whole only if this record stores
        // it as a long. The size of 9.5 loses its fraction and returns as 9.
        const SvTextStyle text{70000, 14, 11, 21, 1, 9.5, RGBColor{1, 2, 65535}};
        ASSERT_EQ(out.WriteRGBColor(RGBColor{10, 20, 30}), 0);
        ASSERT_EQ(out.WritePoint16(Point{-5, 6}), 0);
        ASSERT_EQ(out.WriteRect16(Rect{1, 2, 3, 4}), 0);
        ASSERT_EQ(out.WriteFontStyle(font), 0);
        ASSERT_EQ(out.WriteTextStyle(text), 0);
        ASSERT_EQ(bytes.size(), 6u + 4 + 8 + 10 + 20);
        // The font style begins at 6 + 4 + 8 = 18. Its start and font take two bytes each and the
        // face one, so the pad is at offset 5 of the record, byte 23 of the stream.
        EXPECT_EQ(bytes[6 + 4 + 8 + 5], '\0') << "pad byte of the font style";

        SvInStoragePtr in(bytes.data(), static_cast<uint32_t>(bytes.size()), swap);
        RGBColor color;
        Point point;
        Rect rect;
        SvFontStyle fontBack;
        SvTextStyle textBack;
        ASSERT_EQ(in.ReadRGBColor(color), 0);
        ASSERT_EQ(in.ReadPoint16(point), 0);
        ASSERT_EQ(in.ReadRect16(rect), 0);
        ASSERT_EQ(in.ReadFontStyle(fontBack), 0);
        ASSERT_EQ(in.ReadTextStyle(textBack), 0);
        EXPECT_EQ(color, (RGBColor{10, 20, 30}));
        EXPECT_EQ(point, (Point{-5, 6}));
        EXPECT_EQ(rect, (Rect{1, 2, 3, 4}));
        EXPECT_EQ(fontBack.font, 20);
        EXPECT_EQ(fontBack.face, 0x21);
        EXPECT_EQ(fontBack.size, 12.0) << "sizes travel as whole points";
        EXPECT_EQ(textBack.start, 70000);
        EXPECT_EQ(textBack.size, 9.0);
        EXPECT_EQ(textBack.color, (RGBColor{1, 2, 65535}));
    }
}

TEST(Storage, StyledTextIsConvertedRunByRun) {
    TextServicesScope services;
    std::string bytes;
    SvOutStorageString out(bytes, false);
    // The first run is in an ANSI font and converted; the second, in font 9, is left as it is.
    SvStyledText text{"caf\xE9 \xE9", {{0, 3, 150.0, 0}, {5, 9, 150.0, 0}}};
    // The second run starts at offset 5, the last byte, so the 0xE9 at offset 3 becomes 0x8E while
    // the same byte at offset 5 stays.
    ASSERT_EQ(out.WriteStyledText(text), 0);
    EXPECT_EQ(bytes, "caf\x8E \xE9");
}

TEST(Storage, StyledTextWithoutMacintoshEquivalentWritesNothing) {
    TextServicesScope services;
    std::string bytes = "kept";
    SvOutStorageString out(bytes, false);
    SvStyledText text{"ok \x80 euro", {{0, 3, 150.0, 0}}};
    // The failing byte comes after "ok ", which could be converted. Nothing of it may reach the
    // output, so the whole text has to be converted before the first byte is written.
    EXPECT_EQ(out.WriteStyledText(text), kUnrepresentableErr);
    EXPECT_EQ(bytes, "kept");
}

TEST(Storage, ListsWriteTheirLimitAndPointsTruncate) {
    std::string bytes;
    SvOutStorageString out(bytes, false);
    // The second argument caps the count: the 3 is dropped and no count is written ahead of the
    // values.
    ASSERT_EQ(out.WriteShortList({1, 2, 3}, 2), 0);
    // Truncation goes toward zero: 1.9 gives 1 and -2.9 gives -2, stored as FE FF. Rounding would
    // give 2 and -3.
    ASSERT_EQ(out.WritePointList16({DPoint{1.9, -2.9}}), 0);
    EXPECT_EQ(bytes, std::string("\x01\x00\x02\x00\x01\x00\xFE\xFF", 8));
}

TEST(Storage, PlainStorageTakesStreamsAndTheOthersKeepTheirOwn) {
    VwInStreamPtr stream("ab", 2);
    SvStorage plain;
    EXPECT_TRUE(plain.SetStream(&stream));
    SvInStoragePtr in;
    EXPECT_FALSE(in.SetStream(&stream));
    EXPECT_EQ(in.Remaining(), 0u);
    std::string text;
    SvOutStorageString out(text, false);
    EXPECT_FALSE(out.SetStream(&stream));
}
