// The bytes and hexadecimal lines of a picture's PostScript image rows in each EPS colour mode.
#include <gtest/gtest.h>

#include "graphics/portable/PictureImageRows.h"

namespace {

constexpr ImagePixel kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0};

// Joins the hex lines again, so an expected text needs no regard for where lines are cut.
std::string Hex(ImageColorMode mode, const std::vector<ImagePixel>& row) {
    std::string all;
    for (const std::string& line : ImageRows_HexLines(ImageRows_Encode(mode, row))) all += line;
    return all;
}

TEST(PictureImageRows, EachModeEncodesPixelsAsThePrinterReadsThem) {
    struct Case {
        const char* name;
        ImageColorMode mode;
        std::vector<ImagePixel> row;
        const char* hex;
    };
    // White is a set bit, so white, black, then white starts 10111111, or bf. Grey: (30 + 60 + 91)
    // / 3 = 60, or 3c. Black has m = 0, which the CMYK division cannot use, and its row must be K
    // alone.
    const Case cases[] = {
        // Ten pixels: white, black, then white; the six bits after the row's end stay 0.
        {"one bit, ten pixels", ImageColorMode::OneBit,
         {kWhite, kBlack, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite}, "bfc0"},
        // 690 is white, 689 is not.
        {"one bit, the threshold", ImageColorMode::OneBit, {{230, 230, 230}, {230, 230, 229}}, "80"},
        {"grey is the channels' mean", ImageColorMode::Grey, {{30, 60, 91}, kWhite}, "3cff"},
        {"rgb", ImageColorMode::RGB, {kRed, {1, 2, 3}}, "ff0000010203"},
        {"cmyk black", ImageColorMode::CMYK, {kBlack}, "000000ff"},
        {"cmyk white", ImageColorMode::CMYK, {kWhite}, "00000000"},
        {"cmyk red", ImageColorMode::CMYK, {kRed}, "00ffff00"},
        // m = 200: C' = (0 x 255 + 127) / 200 = 0, M = (100 x 255 + 127) / 200 = 128, K = 55.
        {"cmyk rounds", ImageColorMode::CMYK, {{200, 100, 200}}, "00800037"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(c.mode, c.row), c.hex);
        // The size announced by ImageRows_RowBytes must equal the bytes encoded, also where a
        // one-bit row ends inside a byte.
        EXPECT_EQ(ImageRows_Encode(c.mode, c.row).size(),
                  static_cast<size_t>(ImageRows_RowBytes(c.mode, static_cast<int32_t>(c.row.size()))));
    }
}

TEST(PictureImageRows, RowSizesAndBitsFollowTheMode) {
    // Ten one-bit pixels need a second, partly used byte; sixteen fill two exactly.
    EXPECT_EQ(ImageRows_RowBytes(ImageColorMode::OneBit, 10), 2);
    EXPECT_EQ(ImageRows_RowBytes(ImageColorMode::OneBit, 16), 2);
    EXPECT_EQ(ImageRows_RowBytes(ImageColorMode::Grey, 10), 10);
    EXPECT_EQ(ImageRows_RowBytes(ImageColorMode::RGB, 10), 30);
    EXPECT_EQ(ImageRows_RowBytes(ImageColorMode::CMYK, 10), 40);
    EXPECT_EQ(ImageRows_BitsPerComponent(ImageColorMode::OneBit), 1);
    // Counted per ink, so CMYK gives 8 although a pixel takes 32 bits.
    EXPECT_EQ(ImageRows_BitsPerComponent(ImageColorMode::CMYK), 8);
    EXPECT_EQ(ImageRows_ModeOf(0), ImageColorMode::OneBit);
    // 5 selects no mode of its own and ends up as OneBit, like 0.
    EXPECT_EQ(ImageRows_ModeOf(5), ImageColorMode::OneBit);
    EXPECT_EQ(ImageRows_ModeOf(3), ImageColorMode::RGB);
}

TEST(PictureImageRows, HexIsCutIntoLinesOf48Digits) {
    // 25 bytes make 50 digits, 48 on the first line and 2 on the second. A byte of 0xAB is
    // negative where char is signed, yet must give just two digits.
    const std::vector<std::string> lines = ImageRows_HexLines(std::string(25, '\xAB'));
    ASSERT_EQ(lines.size(), 2u);
    std::string full;
    for (int i = 0; i < 24; ++i) full += "ab";
    EXPECT_EQ(lines[0], full);
    EXPECT_EQ(lines[1], "ab");
    EXPECT_TRUE(ImageRows_HexLines("").empty());
}

} // namespace
