// The picture writers of the raster exports: the palette compaction, the Windows bitmap file,
// the GIF file decoded again by a reader of the test's own, and the PNG and TIFF files read back
// with libpng and libtiff.
#include <gtest/gtest.h>

#include <png.h>
#include <tiffio.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "clipboard/portable/ExportBitmap.h"
#include "clipboard/tests/portable/TestPicture.h"
#include "clipboard/portable/TiffWriter.h"
#include "framework/portable/Stream.h"

namespace {

// Reads a little-endian number: the bytes 0x36 0x04 give 0x36 + 0x04 * 256 = 1078. The cast to
// uint8_t must come first, because a plain char may be signed and 0x80 or more would then fill the
// upper bits with ones. The count may be at most 4, and the caller sees to it that the bytes
// exist.
uint32_t Little(const std::string& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value |= uint32_t(static_cast<uint8_t>(bytes[at + size_t(i)])) << (8 * i);
    return value;
}

// Steps by rowBytes, not by width, so the padding at a row's end is never taken for a pixel. It
// expects one byte a pixel and does not fit the packed one-bit picture of the TIFF test.
uint8_t At(const ExportBitmap& bitmap, int32_t x, int32_t y) {
    return bitmap.pixels[size_t(y) * size_t(bitmap.rowBytes) + size_t(x)];
}

// A string stream whose writes fail once the given number of bytes is reached.
class FailingStream : public VwOutStreamString {
public:
    // The reference is to the same string the base class is given, so the size seen in Write is
    // what the stream has stored so far.
    FailingStream(std::string& text, size_t limit) : VwOutStreamString(text), text_(text), limit_(limit) {}
    // A write that would cross the limit is refused whole and leaves the string as it was; one
    // that ends exactly on the limit passes. The count is added to the string's full size, so a
    // write after a seek back is charged as if it appended.
    OSErr Write(const void* source, uint32_t count) override {
        if (text_.size() + count > limit_) return dskFulErr;
        return VwOutStreamString::Write(source, count);
    }

private:
    std::string& text_;
    size_t limit_;
};

// A string stream that, like a file with a write buffer, counts in its length only the bytes it
// has passed on: those before its last change of position.
class BufferedLengthStream : public VwOutStreamString {
public:
    explicit BufferedLengthStream(std::string& text) : VwOutStreamString(text), text_(text) {}
    // The length is taken before the move, so whatever was written since the last change of
    // position counts as passed on from here.
    OSErr SetPosition(int32_t offset, int16_t mode) override {
        passedOn_ = text_.size();
        return VwOutStreamString::SetPosition(offset, mode);
    }
    // After a Write with no SetPosition behind it this is too short by the bytes just written. A
    // writer that takes its offsets from the length would store wrong ones, which the TIFF test
    // below would show.
    OSErr GetLength(uint32_t& length) override {
        length = static_cast<uint32_t>(passedOn_);
        return noErr;
    }

private:
    std::string& text_;
    size_t passedOn_ = 0;
};

// --- A GIF reader ----------------------------------------------------------------------------

struct DecodedGif {
    std::string version;
    // A transparent value of -1 means that no extension block with its transparency flag set was
    // met; 0 is a valid index.
    int32_t width = 0, height = 0, tableSize = 0, minimumCodeSize = 0, transparent = -1;
    std::vector<ExportRGB> table;
    std::vector<uint8_t> pixels; // width x height, no padding
    // Clear and end codes are counted here too, so the front entry is the size of the opening
    // code.
    std::vector<int> codeSizes;  // the size each code was read at
    // The second count is a part of the first: a clear code read at 12 bits raises both.
    int clears = 0, clearsAtTwelveBits = 0;
    // endCode stays false when the data run out or a code cannot be resolved, so it tells a
    // complete decode from one that broke off.
    bool endCode = false, trailer = false;
};

// Reads the file's blocks and decodes its LZW data as a reader of the format does: the code
// size grows when the next free code reaches the size's limit, a clear code starts again.
DecodedGif DecodeGif(const std::string& file) {
    // Works by fixed offsets and expects a global colour table and at most one extension block
    // before the image, which is the layout these tests look for. It reports nothing itself: what
    // it could not read keeps its default, and the tests check the fields.
    DecodedGif gif;
    gif.version = file.substr(0, 6);
    gif.width = static_cast<int32_t>(Little(file, 6, 2));
    gif.height = static_cast<int32_t>(Little(file, 8, 2));
    const uint8_t packed = static_cast<uint8_t>(file[10]);
    // The low three bits hold n for a table of 2^(n+1) colours: 0xF1 gives n = 1 and so 4 entries
    // of 3 bytes.
    gif.tableSize = 1 << ((packed & 7) + 1);
    // The signature takes 6 bytes and the screen descriptor 7, so the colour table starts at 13.
    size_t at = 13;
    for (int i = 0; i < gif.tableSize; ++i, at += 3)
        gif.table.push_back(ExportRGB{uint8_t(file[at]), uint8_t(file[at + 1]), uint8_t(file[at + 2])});
    // The graphic control extension is 8 bytes long: two of introducer, a length, the flags at 3,
    // two of delay, the index at 6 and a closing zero. The index means something only when the
    // lowest flag bit is set.
    if (uint8_t(file[at]) == 0x21 && uint8_t(file[at + 1]) == 0xF9) {
        if (uint8_t(file[at + 3]) & 1) gif.transparent = uint8_t(file[at + 6]);
        at += 8;
    }
    // Without an image descriptor the pixels stay empty and endCode false, which fails the
    // caller's checks.
    if (uint8_t(file[at]) != 0x2C) return gif;
    at += 10;
    gif.minimumCodeSize = uint8_t(file[at++]);
    std::string data;
    // The sub-blocks, of up to 255 bytes, are joined before decoding because a code may begin in
    // one and end in the next.
    while (at < file.size() && file[at] != 0) {
        const size_t length = uint8_t(file[at]);
        data += file.substr(at + 1, length);
        at += length + 1;
    }
    // Here the position is on the zero-length block. The trailer must follow directly and be the
    // file's last byte, so stray bytes after it count as a failure.
    gif.trailer = at + 1 < file.size() && uint8_t(file[at + 1]) == 0x3B && at + 2 == file.size();
    // For a minimum code size of 2 the colours are 0 to 3, clear is 4, end is 5 and the first free
    // code is 6.
    const int clear = 1 << gif.minimumCodeSize, end = clear + 1;
    std::vector<std::string> strings;
    auto resetTable = [&] {
        // The clear and end codes get empty places so that a string's position equals its code,
        // and strings.size() is then the next free code. The assignment also drops all strings
        // learnt before.
        strings.assign(size_t(end) + 1, std::string());
        for (int i = 0; i < clear; ++i) strings[size_t(i)] = std::string(1, char(i));
    };
    resetTable();
    int size = gif.minimumCodeSize + 1;
    size_t bit = 0;
    std::string previous;
    bool first = true;
    std::string out;
    // Stops when fewer bits are left than a whole code needs, so the lookup below never reads past
    // the data.
    while (bit + size_t(size) <= data.size() * 8) {
        int code = 0;
        // Codes are packed from the low bit of each byte upwards and may span bytes: at 3 bits,
        // the third code takes bits 6 and 7 of one byte and bit 0 of the next.
        for (int i = 0; i < size; ++i, ++bit) code |= ((uint8_t(data[bit / 8]) >> (bit % 8)) & 1) << i;
        gif.codeSizes.push_back(size);
        if (code == clear) {
            ++gif.clears;
            // Must look at the size before it is reset below, or no clear would ever be counted at
            // 12 bits.
            if (size == 12) ++gif.clearsAtTwelveBits;
            resetTable();
            size = gif.minimumCodeSize + 1;
            // The first code after a clear has no predecessor, so it must not add a string to the
            // table.
            first = true;
            continue;
        }
        if (code == end) {
            gif.endCode = true;
            break;
        }
        // A code equal to the next free one names the string about to be added: the previous
        // string plus its own first pixel. Three pixels of colour 0 at minimum size 2 can come as
        // 4, 0, 6, 5; when 6 is read the table ends at 5, and it stands for two zeros.
        std::string entry;
        if (code < int(strings.size()) && !(code > end && strings[size_t(code)].empty()))
            entry = strings[size_t(code)];
        else if (code == int(strings.size()) && !first)
            entry = previous + previous[0];
        else
            break; // a code the table does not hold
        out += entry;
        // At 4096 strings the 12-bit codes are used up. The table then stands still and codes stay
        // at 12 bits until a clear.
        if (!first && strings.size() < 4096) {
            strings.push_back(previous + entry[0]);
            // The check follows the push. At 3 bits the eighth string fills codes 0 to 7, so the
            // next code may be 8 and has to be read at 4 bits.
            if (strings.size() == (size_t(1) << size) && size < 12) ++size;
        }
        previous = entry;
        first = false;
    }
    gif.pixels.assign(out.begin(), out.end());
    return gif;
}

// Gives the pixels row after row without padding, the form in which both the GIF decoder and the
// PNG reader return theirs.
std::vector<uint8_t> Unpadded(const ExportBitmap& bitmap) {
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < bitmap.height; ++y)
        for (int32_t x = 0; x < bitmap.width; ++x) out.push_back(At(bitmap, x, y));
    return out;
}

TEST(ExportBitmapTest, CompactionNumbersColoursInOrderOfAppearance) {
    ExportBitmap white = Picture(5, 3, 256, [](int, int) { return 255; });
    for (size_t i = 0; i < white.pixels.size(); ++i) white.pixels[i] = 255; // padding too
    white.transparentIndex = 255;
    ExportBitmap_CompactPalette(white);
    EXPECT_EQ(white.colourCount, 1) << "an empty picture compacts to one colour";
    EXPECT_EQ(white.transparentIndex, 0);
    EXPECT_EQ(white.palette[0].red, 255);

    // The top row is 200, 199, 200, 199 and the lower row all 7, so the order of appearance gives
    // 200 the index 0, 199 the index 1 and 7 the index 2.
    ExportBitmap mixed = Picture(4, 2, 256, [](int x, int y) { return y == 0 ? 200 - x % 2 : 7; });
    mixed.transparentIndex = 7; // the ground, met last
    ExportBitmap_CompactPalette(mixed);
    EXPECT_EQ(mixed.colourCount, 3);
    EXPECT_EQ(At(mixed, 0, 0), 0);
    EXPECT_EQ(At(mixed, 1, 0), 1);
    EXPECT_EQ(At(mixed, 0, 1), 2);
    // The reds expected are the old indices, which shows that the palette entries moved together
    // with the pixels that use them.
    EXPECT_EQ(mixed.palette[0].red, 200);
    EXPECT_EQ(mixed.palette[1].red, 199);
    EXPECT_EQ(mixed.palette[2].red, 7);
    EXPECT_EQ(mixed.transparentIndex, 2) << "the transparent colour keeps its colour, not the top-left's";
    mixed.transparentIndex = 2;
    // Turns the pixels of index 2 into 1, so that the transparent index names a colour without
    // pixels when the picture is compacted again.
    for (uint8_t& value : mixed.pixels) value = value == 2 ? 1 : value;
    ExportBitmap_CompactPalette(mixed);
    EXPECT_EQ(mixed.transparentIndex, -1) << "a colour no pixel has any more";
}

// The ground's index is found by its colour among the pixels' values, whatever the top-left
// pixel is: a picture whose corner lies on a stroke keeps that stroke's colour opaque.
TEST(ExportBitmapTest, TheGroundIsFoundByItsColour) {
    // Only the diagonal (0,0), (1,1), (2,2) holds 30, so the corner is stroke and its right
    // neighbour is ground. Compaction must therefore turn 30 into 0 and 80 into 1.
    ExportBitmap bitmap = Picture(6, 3, 256, [](int x, int y) { return x == y ? 30 : 80; });
    bitmap.palette[30] = ExportRGB{0, 0, 0};
    bitmap.palette[80] = ExportRGB{255, 255, 255};
    bitmap.palette[81] = ExportRGB{255, 255, 255}; // the same white, used by no pixel
    EXPECT_EQ(ExportBitmap_IndexOfColour(bitmap, ExportRGB{255, 255, 255}), 80);
    EXPECT_EQ(ExportBitmap_IndexOfColour(bitmap, ExportRGB{0, 0, 0}), 30);
    EXPECT_EQ(ExportBitmap_IndexOfColour(bitmap, ExportRGB{1, 2, 3}), -1);
    bitmap.transparentIndex = 80;
    ExportBitmap_CompactPalette(bitmap);
    EXPECT_EQ(At(bitmap, 0, 0), 0) << "the stroke in the corner comes first";
    EXPECT_EQ(bitmap.transparentIndex, 1) << "the ground, not the corner, is transparent";
    std::string file;
    VwOutStreamString stream(file);
    ASSERT_EQ(Export_WriteGIF(bitmap, stream), noErr);
    // A transparent index calls for the extension block, which came with the 89a version; pictures
    // without one are expected as GIF87a further down.
    EXPECT_EQ(file.substr(0, 6), "GIF89a");
}

TEST(ExportBitmapTest, WindowsBitmapPadsItsRowsAndPutsTheBottomRowFirst) {
    // The first column holds 1, 2, 3 from the top down, so the first byte of a stored row tells
    // which row it is.
    const ExportBitmap bitmap = Picture(10, 3, 3, [](int x, int y) { return x == 0 ? y + 1 : 0; });
    std::string file;
    VwOutStreamString stream(file);
    ASSERT_EQ(Export_WriteBMP(bitmap, stream), noErr);
    // Each 10-pixel row is padded to 12 bytes. Before the rows come a 14-byte file header, a
    // 40-byte info header and 256 colours of 4 bytes: 14 + 40 + 1024 = 1078. The size is asserted
    // because the reads below index the string unchecked.
    ASSERT_EQ(file.size(), 12u * 3 + 1078);
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(Little(file, 2, 4), file.size());
    EXPECT_EQ(Little(file, 10, 4), 1078u);
    EXPECT_EQ(Little(file, 18, 4), 10u) << "the picture's width: the padding is no part of it";
    EXPECT_EQ(Little(file, 22, 4), 3u);
    EXPECT_EQ(Little(file, 28, 2), 8u);
    EXPECT_EQ(Little(file, 34, 4), 36u);
    EXPECT_EQ(Little(file, 38, 4), 0u) << "no resolution known";
    // The table is written and stated in full although the picture uses 3 colours; the pixel
    // offset of 1078 depends on that.
    EXPECT_EQ(Little(file, 46, 4), 256u);
    // The colour table: blue, green, red, 0.
    EXPECT_EQ(uint8_t(file[54 + 4 * 2]), bitmap.palette[2].blue);
    EXPECT_EQ(uint8_t(file[54 + 4 * 2 + 2]), bitmap.palette[2].red);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const size_t start = 1078 + size_t(row) * 12;
        // For row 0 of the file the expected value is 3, the picture's last row; for row 2 it is
        // 1.
        EXPECT_EQ(uint8_t(file[start]), 3 - row) << "bottom row first";
        EXPECT_EQ(file.substr(start + 10, 2), std::string(2, '\0')) << "two zero bytes of padding";
    }
    std::string partial;
    // The limit lies past the 1078 bytes of headers and table and short of the full 1114, so space
    // runs out among the pixel rows.
    FailingStream failing(partial, 1100);
    EXPECT_EQ(Export_WriteBMP(bitmap, failing), dskFulErr);
}

// A picture's colours as a bitmap: each colour drawn its own entry, in order of appearance, while
// there are at most 256; more (a smoothed picture) fall to the nearest of a fixed palette.
TEST(ExportBitmapTest, ColoursDrawnBecomeThePalette) {
    const std::vector<uint32_t> drawn = {0xFFFFFF, 0xFF0000, 0xFFFFFF, 0x0000FF, 0x000000, 0xFF0000};
    ExportBitmap bitmap;
    ExportBitmap_FromColours(drawn, 3, 2, bitmap);
    ASSERT_EQ(bitmap.width, 3);
    ASSERT_EQ(bitmap.height, 2);
    EXPECT_EQ(bitmap.rowBytes, 4);
    EXPECT_EQ(bitmap.colourCount, 4);
    EXPECT_EQ(bitmap.transparentIndex, -1);
    // White is 0, red 1, blue 2 and black 3. Each row of three pixels ends in one zero byte that
    // brings it to rowBytes.
    EXPECT_EQ(bitmap.pixels, (std::vector<uint8_t>{0, 1, 0, 0, 2, 3, 1, 0}));
    EXPECT_EQ(bitmap.palette[1].red, 255);
    EXPECT_EQ(bitmap.palette[1].green, 0);
    EXPECT_EQ(bitmap.palette[2].blue, 255);
    EXPECT_EQ(bitmap.palette[3].red + bitmap.palette[3].green + bitmap.palette[3].blue, 0);

    std::vector<uint32_t> smooth(300);
    for (size_t i = 0; i < smooth.size(); ++i) // 300 shades between red and yellow
        smooth[i] = 0xFF0000 | uint32_t(i % 256) << 8 | uint32_t(i / 256) * 10;
    // The same bitmap is passed again, so the call has to replace the earlier palette, size and
    // pixels.
    ExportBitmap_FromColours(smooth, 30, 10, bitmap);
    EXPECT_EQ(bitmap.colourCount, 256);
    for (size_t i : {size_t(0), size_t(150), size_t(299)}) {
        // A width of 30 is padded to 32 bytes, so pixel 150, the first of row 5, lies at 5 * 32 =
        // 160.
        const ExportRGB& shown = bitmap.palette[bitmap.pixels[i / 30 * 32 + i % 30]];
        SCOPED_TRACE(i);
        EXPECT_EQ(shown.red, 255);
        // Six levels from 0 to 255 are 51 apart, so the nearest is at most 25.5 away. Green 150
        // falls to 153, and pixel 299, with green 43, falls to 51; its blue of 10 falls to 0.
        EXPECT_LE(std::abs(int(shown.green) - int(i & 0xFF)), 26) << "the nearest of six levels";
        EXPECT_EQ(shown.blue, 0);
    }
    // Six colours cannot fill 4 x 2 pixels. The pixels of the call before must be gone too, not
    // left in place.
    ExportBitmap_FromColours(drawn, 4, 2, bitmap);
    EXPECT_TRUE(bitmap.pixels.empty()) << "fewer colours than pixels";
}

// A smoothly drawn picture of more than 256 colours keeps its ground and inks exactly and its
// edges as blends of the ground and each ink: the grey levels of a black edge stay grey and many,
// a red edge's tints stay pink (a fixed cube of colours would give six levels and tinted greys).
TEST(ExportBitmapTest, ASmoothPictureKeepsItsInksAndTheirBlends) {
    const uint32_t ground = 0xFFFFFF;
    // Mixes each channel on its own in signed numbers, since the ink is often darker than the
    // ground and the difference negative. Towards black the result is exactly 255 - level: level
    // 100 gives 155.
    const auto blend = [&](uint32_t ink, int level) { // level 0 the ground, 255 the ink
        uint32_t out = 0;
        for (int shift : {16, 8, 0}) {
            const int g = int(ground >> shift & 0xFF), k = int(ink >> shift & 0xFF);
            out |= uint32_t(g + (k - g) * level / 255) << shift;
        }
        return out;
    };
    // Rows of 256: the ground, then every blend towards black, red and blue, then solid inks.
    std::vector<uint32_t> drawn;
    for (int i = 0; i < 256; ++i) drawn.push_back(ground);
    for (uint32_t ink : {0x000000u, 0xFF0000u, 0x0000FFu})
        for (int level = 0; level < 256; ++level) drawn.push_back(blend(ink, level));
    for (uint32_t ink : {0x000000u, 0xFF0000u, 0x0000FFu})
        for (int i = 0; i < 256; ++i) drawn.push_back(ink);
    // The three ramps share the ground and hold 3 * 255 + 1 = 766 colours, far more than a palette
    // takes, so the call has to choose among the blends.
    ExportBitmap bitmap;
    ExportBitmap_FromSmoothColours(drawn, 256, 7, ground, bitmap);
    ASSERT_EQ(bitmap.width, 256);
    ASSERT_LE(bitmap.colourCount, 256);
    const auto shown = [&](int x, int y) { return bitmap.palette[At(bitmap, x, y)]; };
    // These are the rows of one colour: the ground and the solid black, red and blue. One column
    // can therefore stand for the whole row, and no tolerance is allowed.
    for (int y : {0, 4, 5, 6}) {
        const uint32_t want = drawn[size_t(y) * 256];
        const ExportRGB c = shown(10, y);
        EXPECT_EQ(uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue, want) << "row " << y << " exact";
    }
    std::map<int, int> greys;
    for (int x = 0; x < 256; ++x) {
        SCOPED_TRACE(x);
        const ExportRGB grey = shown(x, 1), red = shown(x, 2), blue = shown(x, 3);
        EXPECT_EQ(grey.red, grey.green);
        EXPECT_EQ(grey.green, grey.blue);
        // The drawn grey in column x is 255 - x, so the palette may miss it by two levels at most.
        EXPECT_LE(std::abs(int(grey.red) - (255 - x)), 2);
        ++greys[grey.red];
        EXPECT_EQ(red.red, 255);
        // A tint of red keeps red at 255 while green and blue fall together; if they differed, the
        // pink would have shifted in hue.
        EXPECT_EQ(red.green, red.blue);
        EXPECT_LE(std::abs(int(red.green) - (255 - x)), 2);
        EXPECT_EQ(blue.blue, 255);
        EXPECT_EQ(blue.red, blue.green);
    }
    // The tolerance of 2 alone could be met with 52 greys, each serving five neighbouring columns,
    // so this asks for a finer ramp than the loop does.
    EXPECT_GE(greys.size(), 64u) << "the edge's grey levels";

    // A picture of at most 256 colours keeps each of them, as the crisp picture does.
    const std::vector<uint32_t> few = {0xFFFFFF, 0x808080, 0x000000, 0xFFFFFF};
    // Comparing the pixels checks the numbering as well: both calls must give white 0, grey 1 and
    // black 2.
    ExportBitmap exact, crisp;
    ExportBitmap_FromSmoothColours(few, 2, 2, ground, exact);
    ExportBitmap_FromColours(few, 2, 2, crisp);
    EXPECT_EQ(exact.pixels, crisp.pixels);
    EXPECT_EQ(exact.colourCount, 3);
}

// The inks of a smooth picture are its drawn colours, not its blends, however many pixels a blend
// has; colours near the ground and single pixels are none.
TEST(ExportBitmapTest, InksAreTheColoursBlendsLeadTo) {
    // Grey 0x808080 lies on the way from white to black and 0xFF8080 on the way from white to red,
    // so neither is an ink, even with 900 pixels. 0xF4F4F4 is just 11 below white in each channel.
    // Green fails with its single pixel, while blue passes with three.
    const struct {
        const char* what;
        ExportColourCounts counts;
        std::vector<uint32_t> inks;
    } cases[] = {
        {"a grey commoner than its black", {{0x808080, 900}, {0x000000, 40}, {0xFF0000, 500}}, {0x000000, 0xFF0000}},
        {"a pink commoner than its red", {{0xFF8080, 900}, {0xFF0000, 40}}, {0xFF0000}},
        {"near the ground or one pixel", {{0xF4F4F4, 900}, {0x00FF00, 1}, {0x0000FF, 3}}, {0x0000FF}},
        {"red and blue beside black", {{0x000000, 90}, {0xFF0000, 80}, {0x0000FF, 70}}, {0x000000, 0xFF0000, 0x0000FF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The order is compared too, and it is not that of the pixel counts: in the first case
        // black with 40 stands before red with 500.
        EXPECT_EQ(ExportBitmap_Inks(c.counts, 0xFFFFFF), c.inks);
    }
}

// The resolution a picture was drawn at, in pixels per metre as the two files state it.
TEST(ExportBitmapTest, BitmapAndPngFilesStateTheResolution) {
    // An inch is 0.0254 m, so 72 an inch are 2834.6 a metre, rounded to 2835. Zero stands for an
    // unknown resolution and stays zero.
    EXPECT_EQ(ExportBitmap_PixelsPerMetre(0), 0u);
    EXPECT_EQ(ExportBitmap_PixelsPerMetre(72), 2835u);
    EXPECT_EQ(ExportBitmap_PixelsPerMetre(300), 11811u);
    EXPECT_EQ(ExportBitmap_PixelsPerMetre(1200), 47244u);
    ExportBitmap bitmap = Picture(5, 4, 2, [](int x, int) { return x % 2; });
    bitmap.resolution = 300;
    std::string bmp;
    VwOutStreamString bmpStream(bmp);
    ASSERT_EQ(Export_WriteBMP(bitmap, bmpStream), noErr);
    EXPECT_EQ(Little(bmp, 38, 4), 11811u) << "horizontal";
    EXPECT_EQ(Little(bmp, 42, 4), 11811u) << "vertical";
    std::string png;
    VwOutStreamString pngStream(png);
    ASSERT_EQ(Export_WritePNGBitmap(bitmap, pngStream), noErr);
    const size_t at = png.find("pHYs");
    // Has to stop the test here, as the offsets below are counted from the position found.
    ASSERT_NE(at, std::string::npos) << "a physical-size chunk";
    // PNG stores its numbers with the high byte first, so Little cannot be used. After the four
    // letters of the chunk's name come the horizontal value, the vertical value and one byte for
    // the unit.
    const auto big = [&](size_t from) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i) value = value << 8 | uint8_t(png[from + i]);
        return value;
    };
    EXPECT_EQ(big(at + 4), 11811u);
    EXPECT_EQ(big(at + 8), 11811u);
    EXPECT_EQ(png[at + 12], 1) << "in metres";
    bitmap.resolution = 0;
    std::string unknown;
    VwOutStreamString unknownStream(unknown);
    ASSERT_EQ(Export_WritePNGBitmap(bitmap, unknownStream), noErr);
    EXPECT_EQ(unknown.find("pHYs"), std::string::npos) << "no chunk for an unknown resolution";
}

TEST(GifWriterTest, EveryPictureDecodesBackToItsPixels) {
    struct Case {
        const char* what;
        ExportBitmap bitmap;
        // The bits a pixel needs, but at least 2, the smallest code size GIF allows: 1 and 2
        // colours give 2, 5 colours give 3 and 129 give 8.
        int depth;
    };
    uint32_t seed = 12345;
    // A fixed seed makes the noise the same in every run. Neighbouring pixels rarely repeat a
    // known string, so the dictionary fills quickly.
    const auto noise = [&seed](int, int) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0xFF;
    };
    const Case cases[] = {
        {"two colours", Picture(37, 11, 2, [](int x, int y) { return (x / 3 + y) % 2; }), 2},
        {"five colours", Picture(64, 64, 5, [](int x, int y) { return (x * y) % 5; }), 3},
        {"a single pixel", Picture(1, 1, 1, [](int, int) { return 0; }), 2},
        {"129 colours", Picture(129, 3, 129, [](int x, int) { return x; }), 8},
        {"noise that fills the dictionary again and again", Picture(300, 200, 256, noise), 8},
        {"one colour, long runs", Picture(500, 400, 1, [](int, int) { return 0; }), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file;
        VwOutStreamString stream(file);
        ASSERT_EQ(Export_WriteGIF(c.bitmap, stream), noErr);
        const DecodedGif gif = DecodeGif(file);
        EXPECT_EQ(gif.version, "GIF87a");
        EXPECT_EQ(gif.width, c.bitmap.width);
        EXPECT_EQ(gif.height, c.bitmap.height);
        EXPECT_EQ(gif.tableSize, 1 << c.depth);
        EXPECT_EQ(gif.minimumCodeSize, c.depth);
        // The low three bits state the table size less one; the upper ones flag a global table and
        // a colour resolution of 8 bits. Five colours at depth 3 give 0xF2.
        EXPECT_EQ(uint8_t(file[10]), (c.depth - 1) | 0xF0);
        // Stops here on a broken decode, since codeSizes could be empty and the front() below
        // would then have nothing to read.
        ASSERT_TRUE(gif.endCode);
        EXPECT_TRUE(gif.trailer) << "a zero-length block, then the trailer, then nothing";
        EXPECT_EQ(gif.pixels, Unpadded(c.bitmap));
        // Entry 1 exists even for a picture of one colour, because the table has at least four
        // entries, and it is filled from the palette beyond colourCount.
        EXPECT_EQ(gif.table[1].red, c.bitmap.palette[1].red);
        EXPECT_EQ(gif.codeSizes.front(), c.depth + 1);
    }
    // The noise fills the table: a 12-bit clear code, and codes of size n + 1 after it.
    std::string file;
    VwOutStreamString stream(file);
    ASSERT_EQ(Export_WriteGIF(cases[4].bitmap, stream), noErr);
    const DecodedGif noisy = DecodeGif(file);
    EXPECT_GT(noisy.clearsAtTwelveBits, 0);
    // The one clear that is not at 12 bits is the code that opens the data, read at 9 bits. Any
    // further clear must wait until the table is full.
    EXPECT_EQ(noisy.clears, noisy.clearsAtTwelveBits + 1);
}

TEST(GifWriterTest, ASinglePixelIsClearPixelEndAtThreeBits) {
    ExportBitmap dot = Picture(1, 1, 2, [](int, int) { return 1; });
    std::string file;
    VwOutStreamString stream(file);
    ASSERT_EQ(Export_WriteGIF(dot, stream), noErr);
    // After the header (6), screen (7), table (12) and image descriptor (10): minimum code size 2,
    // one sub-block of 2 bytes: clear 4, pixel 1, end 5 at 3 bits, low bits first.
    const uint32_t bits = 4 | (1 << 3) | (5 << 6);
    // The three codes make 4 + 8 + 320 = 332, or 0x14C, so the data bytes are 0x4C and 0x01. The
    // strings with a zero byte are given their length, or they would end at it.
    EXPECT_EQ(file.substr(35), std::string("\x02\x02", 2) + char(bits & 0xFF) + char(bits >> 8) + std::string("\0\x3B", 2));
}

// One colour, one pixel: the whole file, byte for byte.
TEST(GifWriterTest, OnePixelOfOneColourIsFortyOneBytes) {
    ExportBitmap dot = Picture(1, 1, 1, [](int, int) { return 0; });
    // All four entries of the smallest table reach the file, so the palette is cleared first;
    // otherwise the test picture's own colours would stand where nine zero bytes are expected.
    dot.palette = {};
    dot.palette[0] = ExportRGB{0x12, 0x34, 0x56}; // the other three as a fresh bitmap has them, black
    std::string file;
    VwOutStreamString stream(file);
    ASSERT_EQ(Export_WriteGIF(dot, stream), noErr);
    // Clear 4, pixel 0, end 5, three bits each, low bits first: 0x44 0x01.
    const std::string expected = std::string("GIF87a\x01\x00\x01\x00\xF1\x00\x00", 13) + "\x12\x34\x56" +
                                 std::string(9, '\0') + std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10) +
                                 std::string("\x02\x02\x44\x01\x00\x3B", 6);
    // The parts are 13 bytes of header and screen, 12 of table, 10 of image descriptor and 6 of
    // code size, data block, terminator and trailer.
    EXPECT_EQ(file.size(), 41u);
    EXPECT_EQ(file, expected);
}

TEST(GifWriterTest, ATransparentIndexMakesAnExtensionBlockAndWritesFailAtOnce) {
    ExportBitmap bitmap = Picture(8, 8, 3, [](int x, int) { return x % 3; });
    bitmap.transparentIndex = 2;
    std::string file;
    VwOutStreamString stream(file);
    ASSERT_EQ(Export_WriteGIF(bitmap, stream), noErr);
    EXPECT_EQ(file.substr(0, 6), "GIF89a");
    // Three colours need a table of four, 12 bytes, so the extension starts at 25, ahead of the
    // image. Its flag byte 1 marks the index 2 as valid.
    EXPECT_EQ(file.substr(13 + 12, 8), std::string("\x21\xF9\x04\x01\x00\x00\x02\x00", 8));
    EXPECT_EQ(DecodeGif(file).transparent, 2);
    EXPECT_EQ(DecodeGif(file).pixels, Unpadded(bitmap));
    // The three limits fall in the signature, in the image descriptor, which spans bytes 33 to 42,
    // and on the trailer, so the status of the very last write must be passed on as well.
    for (size_t limit : {size_t(3), size_t(40), file.size() - 1}) {
        std::string partial;
        FailingStream failing(partial, limit);
        EXPECT_EQ(Export_WriteGIF(bitmap, failing), dskFulErr) << limit;
    }
    // The columns hold 0, 2, 4 and 6, while two colours give a table of four entries. The check
    // has to come before the first write, as the string must stay empty.
    ExportBitmap outside = Picture(4, 4, 2, [](int x, int) { return 2 * x; });
    std::string none;
    VwOutStreamString unused(none);
    EXPECT_EQ(Export_WriteGIF(outside, unused), paramErr) << "pixel values beyond the colour table";
    EXPECT_TRUE(none.empty());
}

// --- PNG and TIFF read back -----------------------------------------------------------------

struct PngInput {
    // The string is borrowed, so it must outlive the reading.
    const std::string* bytes;
    size_t at;
};

// libpng's read callback must deliver exactly the length asked or not return. png_error jumps back
// to the setjmp in ReadPngInto, so the copy is never reached for a file that is too short.
void ReadPng(png_structp png, png_bytep out, png_size_t length) {
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    if (input->at + length > input->bytes->size()) png_error(png, "short");
    std::memcpy(out, input->bytes->data() + input->at, length);
    input->at += length;
}

struct ReadBackPng {
    // Set from ReadPngInto's result, which is true only when the file was read through to its end
    // chunk.
    bool ok = false;
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0, interlace = 0, paletteCount = 0, alphaCount = 0;
    // Stays empty when the file has no transparency chunk.
    std::vector<png_byte> alpha;
    std::vector<png_color> palette;
    std::vector<uint8_t> pixels;
};

bool ReadPngInto(png_structp png, png_infop info, PngInput* input, ReadBackPng* out) {
    // An error inside libpng comes back here with a nonzero value. Returning false leaves the
    // clean-up to ReadBack, which does it in the same way after success and failure.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, input, ReadPng);
    png_read_info(png, info);
    png_get_IHDR(png, info, &out->width, &out->height, &out->depth, &out->colourType, &out->interlace, nullptr, nullptr);
    png_colorp palette = nullptr;
    png_get_PLTE(png, info, &palette, &out->paletteCount);
    // The palette and alpha pointers lead into memory that libpng owns and frees with the info
    // structure, so their contents are copied while it still exists.
    out->palette.assign(palette, palette + out->paletteCount);
    png_bytep alpha = nullptr;
    png_get_tRNS(png, info, &alpha, &out->alphaCount, nullptr);
    if (alpha) out->alpha.assign(alpha, alpha + out->alphaCount);
    // One byte a pixel fits the 8-bit palette images written here; other depths or colour types
    // would need longer rows.
    out->pixels.resize(size_t(out->width) * out->height);
    std::vector<png_bytep> rows(out->height);
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = out->pixels.data() + i * out->width;
    // An interlaced image comes in seven passes that each fill in some of the pixels, so libpng
    // needs all row pointers at once.
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

ReadBackPng ReadBack(const std::string& bytes) {
    ReadBackPng out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    PngInput input{&bytes, 0};
    out.ok = ReadPngInto(png, info, &input, &out);
    png_destroy_read_struct(&png, &info, nullptr);
    return out;
}

TEST(PngWriterTest, APaletteImageInterlacedWithTheTopLeftColourTransparent) {
    // The corner pixel is 9, its neighbour 200, and 4 first appears in row 8 at column 23, so
    // compaction numbers them 0, 1 and 2.
    ExportBitmap bitmap = Picture(24, 17, 256, [](int x, int y) { return x == y ? 9 : (x + y > 30 ? 4 : 200); });
    bitmap.transparentIndex = 9;
    ExportBitmap_CompactPalette(bitmap);
    ASSERT_EQ(bitmap.colourCount, 3);
    std::string file;
    VwOutStreamString stream(file);
    ASSERT_EQ(Export_WritePNGBitmap(bitmap, stream), noErr);
    const ReadBackPng png = ReadBack(file);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 24u);
    EXPECT_EQ(png.height, 17u);
    EXPECT_EQ(png.depth, 8);
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(png.interlace, PNG_INTERLACE_ADAM7);
    // The palette is written with all 256 entries, whatever colourCount says.
    EXPECT_EQ(png.paletteCount, 256);
    EXPECT_EQ(png.alpha, std::vector<png_byte>{0}) << "one entry, 0, at the transparent index";
    EXPECT_EQ(png.pixels, Unpadded(bitmap));
    EXPECT_EQ(png.palette[1].red, 200);
    EXPECT_EQ(png.palette[2].red, 4) << "the lower right corner's colour came last";

    bitmap.transparentIndex = 2;
    std::string second;
    VwOutStreamString secondStream(second);
    ASSERT_EQ(Export_WritePNGBitmap(bitmap, secondStream), noErr);
    // The transparency chunk counts from index 0 and entries left out are opaque. Index 2 thus
    // needs two opaque entries before its own, where index 0 needed no others.
    EXPECT_EQ(ReadBack(second).alpha, (std::vector<png_byte>{255, 255, 0}));

    std::string partial;
    // The palette alone takes 768 bytes, so 100 cannot hold the file. Unlike the BMP and GIF
    // writers, this one does not hand on the stream's own dskFulErr.
    FailingStream failing(partial, 100);
    EXPECT_EQ(Export_WritePNGBitmap(bitmap, failing), paramErr) << "a failed write is a library failure";
}

// Serves a bitmap in memory as the rows Tiff_WriteRows asks for, and can fail at a chosen row as a
// renderer might.
class MemoryRows : public TiffRowSource {
public:
    // Keeps its own copy, so the test's pictures can be used for several sources.
    MemoryRows(ExportBitmap bitmap) : bitmap_(std::move(bitmap)) {}
    int32_t Width() const override { return bitmap_.width; }
    int32_t Height() const override { return bitmap_.height; }
    int32_t ColourCount() const override { return bitmap_.colourCount; }
    const std::array<ExportRGB, 256>& Palette() const override { return bitmap_.palette; }
    // The pointer leads into the copy held here and is valid as long as this object lives. The
    // failure is thrown, since the return value has no room for a status.
    const uint8_t* Row(int32_t row) override {
        if (row == failAt) throw MacError(-108);
        return bitmap_.pixels.data() + size_t(row) * size_t(bitmap_.rowBytes);
    }
    // No row has the number -1, so nothing fails unless a test sets this.
    int32_t failAt = -1;

private:
    ExportBitmap bitmap_;
};

struct TiffMemory {
    const std::string* bytes;
    toff_t at = 0;
};

// Lets libtiff read from a string through callbacks. The handle is the address of the caller's
// TiffMemory, which must therefore outlive the TIFF, as must the string. Without the two mapping
// callbacks at the end, the data come through the read callback.
TIFF* OpenForReading(TiffMemory& memory) {
    return TIFFClientOpen(
        "memory", "r", &memory,
        [](thandle_t h, tdata_t out, tsize_t n) -> tsize_t {
            auto* m = static_cast<TiffMemory*>(h);
            const tsize_t left = static_cast<tsize_t>(m->bytes->size() - m->at);
            // A read near the end is cut to what is left, so libtiff sees a short count, as from a
            // file.
            const tsize_t count = n < left ? n : left;
            std::memcpy(out, m->bytes->data() + m->at, size_t(count));
            m->at += toff_t(count);
            return count;
        },
        [](thandle_t, tdata_t, tsize_t) -> tsize_t { return 0; },
        [](thandle_t h, toff_t offset, int origin) -> toff_t {
            auto* m = static_cast<TiffMemory*>(h);
            // The last case is SEEK_END, where the offset counts from the string's size.
            m->at = origin == SEEK_SET ? offset : origin == SEEK_CUR ? m->at + offset : m->bytes->size() + offset;
            return m->at;
        },
        [](thandle_t) { return 0; }, [](thandle_t h) -> toff_t { return static_cast<TiffMemory*>(h)->bytes->size(); },
        nullptr, nullptr);
}

TEST(TiffWriterTest, EachLayoutReadsBackWithItsTagsAndPixels) {
    // 1-bit rows: a black stripe in the left 9 columns of every other row.
    ExportBitmap mono = Picture(21, 6, 2, [](int, int) { return 0; });
    for (int y = 0; y < 6; y += 2) {
        // The high bit is the leftmost pixel, so 0xFF and the top bit of 0x80 make 8 + 1 = 9 black
        // columns.
        mono.pixels[size_t(y) * 4] = 0xFF;
        mono.pixels[size_t(y) * 4 + 1] = 0x80;
    }
    // The test picture was made with a byte a pixel. 21 pixels of one bit need 3 bytes, padded to
    // 4, so the buffer is cut to 4 * 6 bytes to match.
    mono.rowBytes = 4;
    mono.pixels.resize(4 * 6);
    ExportBitmap colour = Picture(30, 7, 256, [](int x, int y) { return (x + 2 * y) % 4; });
    colour.palette[1] = ExportRGB{255, 0, 0};
    struct Case {
        const char* what;
        const ExportBitmap* bitmap;
        // The first number picks the layout: 3 gives CMYK in separate planes, 4 interleaved CMYK,
        // and 2 one-bit or palette rows depending on the picture. The second is the compression
        // asked for and the third the resolution.
        TiffOptions options;
        uint16_t compression, photometric, samples, planar, bits;
    };
    // Fax group 4 codes black and white rows only, so the palette picture that asks for it is
    // expected with PackBits instead.
    const Case cases[] = {
        {"black and white, fax group 4", &mono, {2, 4, 300}, COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISWHITE, 1, 1, 1},
        {"black and white, PackBits", &mono, {1, 2, 150}, COMPRESSION_PACKBITS, PHOTOMETRIC_MINISWHITE, 1, 1, 1},
        {"palette, fax asked: PackBits", &colour, {2, 4, 300}, COMPRESSION_PACKBITS, PHOTOMETRIC_PALETTE, 1, 1, 8},
        {"palette, Deflate", &colour, {2, 5, 72}, COMPRESSION_DEFLATE, PHOTOMETRIC_PALETTE, 1, 1, 8},
        {"CMYK in planes", &colour, {3, 1, 300}, COMPRESSION_NONE, PHOTOMETRIC_SEPARATED, 4, 2, 8},
        {"CMYK interleaved", &colour, {4, 2, 300}, COMPRESSION_PACKBITS, PHOTOMETRIC_SEPARATED, 4, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryRows rows(*c.bitmap);
        std::string file;
        VwOutStreamString stream(file);
        int steps = 0;
        ASSERT_EQ(Tiff_WriteRows(rows, c.options, stream, [&] { ++steps; return noErr; }), noErr);
        // Progress is reported once a row, also when the four planes are stored separately.
        EXPECT_EQ(steps, c.bitmap->height);
        TiffMemory memory{&file};
        TIFF* tiff = OpenForReading(memory);
        ASSERT_NE(tiff, nullptr);
        uint32_t width = 0, height = 0;
        // TIFFGetField takes untyped arguments and writes through them, so each variable must have
        // exactly the type libtiff uses for its tag; the compiler would not catch a wrong one.
        uint16_t compression = 0, photometric = 0, samples = 0, planar = 0, bits = 0, unit = 0;
        float xres = 0;
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
        TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
        TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
        TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
        TIFFGetField(tiff, TIFFTAG_PLANARCONFIG, &planar);
        TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &xres);
        TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
        EXPECT_EQ(width, uint32_t(c.bitmap->width));
        EXPECT_EQ(height, uint32_t(c.bitmap->height));
        EXPECT_EQ(compression, c.compression);
        EXPECT_EQ(photometric, c.photometric);
        EXPECT_EQ(samples, c.samples);
        EXPECT_EQ(planar, c.planar);
        EXPECT_EQ(bits, c.bits);
        EXPECT_EQ(xres, float(c.options.resolution));
        EXPECT_EQ(unit, RESUNIT_INCH);
        // With separate planes this is the size of one plane's row, with interleaved samples that
        // of all four, so the same buffer serves either layout.
        std::vector<uint8_t> line(size_t(TIFFScanlineSize(tiff)));
        for (uint32_t y = 0; y < height; ++y) {
            if (c.planar == 2) {
                // Plane 1 (magenta) of the palette's red pixels is full.
                ASSERT_EQ(TIFFReadScanline(tiff, line.data(), y, 1), 1);
                for (int32_t x = 0; x < c.bitmap->width; ++x)
                    EXPECT_EQ(line[size_t(x)], At(*c.bitmap, x, int32_t(y)) == 1 ? 255 : Tiff_CmykFromRgb(c.bitmap->palette[At(*c.bitmap, x, int32_t(y))])[1]);
                continue;
            }
            ASSERT_EQ(TIFFReadScanline(tiff, line.data(), y, 0), 1);
            if (c.bits == 1) {
                // A set bit is black in the file as in the bitmap, because the photometric tag
                // says that zero is white; the bytes come back unchanged.
                EXPECT_EQ(line[0], y % 2 == 0 ? 0xFF : 0x00) << y;
                EXPECT_EQ(line[1], y % 2 == 0 ? 0x80 : 0x00) << y;
            } else if (c.samples == 1) {
                for (int32_t x = 0; x < c.bitmap->width; ++x) EXPECT_EQ(line[size_t(x)], At(*c.bitmap, x, int32_t(y)));
            } else {
                for (int32_t x = 0; x < c.bitmap->width; ++x)
                    for (size_t s = 0; s < 4; ++s)
                        EXPECT_EQ(line[4 * size_t(x) + s], Tiff_CmykFromRgb(c.bitmap->palette[At(*c.bitmap, x, int32_t(y))])[s]);
            }
        }
        if (c.photometric == PHOTOMETRIC_PALETTE) {
            uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
            ASSERT_EQ(TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue), 1);
            // The colour map has 16 bits a value. Multiplying by 257 stretches 0 to 255 over the
            // full range: 255 * 257 = 65535.
            EXPECT_EQ(red[1], 255 * 257);
            EXPECT_EQ(green[1], 0);
            EXPECT_EQ(blue[3], c.bitmap->palette[3].blue * 257);
        }
        // The colour map pointers above belong to the open file, so it is closed after they have
        // been read.
        TIFFClose(tiff);
    }
}

// The scale a resolution draws at, the resolution the file then states, and the bands a picture
// is drawn in.
TEST(TiffWriterTest, ResolutionsScalesAndBands) {
    // The scale is 1440 divided by the resolution, held between 1 and 40: 300 gives 4.8. For 20 it
    // would be 72, so 40 is used and the file states 1440 / 40 = 36; for 2000 the scale stays 1
    // and the file states 1440.
    const struct {
        int32_t resolution;
        double scale;
        int32_t stated;
    } resolutions[] = {{300, 4.8, 300}, {20, 40, 36}, {2000, 1, 1440}, {1440, 1, 1440}, {72, 20, 72}};
    for (const auto& r : resolutions) {
        EXPECT_DOUBLE_EQ(Tiff_ViewScale(r.resolution), r.scale) << r.resolution;
        EXPECT_EQ(Tiff_DrawnResolution(r.resolution), r.stated) << "the pixels' own resolution: " << r.resolution;
    }
    // A colour picture of 3000 x 2000 pixels in 2 MiB: 699 rows a band, three bands.
    const int32_t band = Tiff_BandHeight(3000, 2000, 0x200000);
    EXPECT_EQ(band, 699);
    EXPECT_EQ((2000 + band - 1) / band, 3);
    EXPECT_EQ(Tiff_BandHeight(3000, 600, 0x200000), 600) << "a picture that fits is one band";
    // One row of 3000000 pixels is larger than the memory, and the division gives 0; without the
    // lower bound no band would ever make progress.
    EXPECT_EQ(Tiff_BandHeight(3000000, 10, 0x200000), 1) << "at least one row";
}

TEST(TiffWriterTest, ColoursCompressionsAndFailures) {
    // Black is 255 less the largest channel, and the others are scaled by that channel. For {100,
    // 50, 0} black is 155, magenta (100 - 50) * 255 / 100 = 127.5, rounded to 128, and yellow 255.
    // Pure black has a largest channel of 0 to divide by and is expected with no other ink.
    EXPECT_EQ(Tiff_CmykFromRgb({0, 0, 0}), (std::array<uint8_t, 4>{0, 0, 0, 255}));
    EXPECT_EQ(Tiff_CmykFromRgb({255, 0, 0}), (std::array<uint8_t, 4>{0, 255, 255, 0}));
    EXPECT_EQ(Tiff_CmykFromRgb({255, 255, 255}), (std::array<uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(Tiff_CmykFromRgb({100, 50, 0}), (std::array<uint8_t, 4>{0, 128, 255, 155}));
    const struct {
        int32_t preference;
        bool monochrome;
        // The two fax codings hold for monochrome pictures and give way to PackBits, 32773, for
        // colour. An unknown preference such as 9 falls back to PackBits as well.
        uint16_t tag;
    } tags[] = {{1, false, 1}, {2, true, 32773}, {3, true, 3}, {3, false, 32773}, {4, true, 4},
                {4, false, 32773}, {5, false, 32946}, {9, true, 32773}};
    for (const auto& t : tags) EXPECT_EQ(Tiff_CompressionTag(t.preference, t.monochrome), t.tag) << t.preference;

    const ExportBitmap colour = Picture(40, 30, 256, [](int x, int y) { return x ^ y; });
    {
        MemoryRows rows(colour);
        // Row throws in the middle of the picture, and Tiff_WriteRows is expected to return the
        // error's number instead of letting the exception out.
        rows.failAt = 12;
        std::string file;
        VwOutStreamString stream(file);
        EXPECT_EQ(Tiff_WriteRows(rows, TiffOptions{2, 2, 300}, stream, nullptr), -108) << "the renderer's status";
    }
    {
        MemoryRows rows(colour);
        std::string file;
        VwOutStreamString stream(file);
        int steps = 0;
        // The fifth call of the progress function asks to stop, and its status must come back
        // unchanged.
        EXPECT_EQ(Tiff_WriteRows(rows, TiffOptions{2, 1, 300}, stream, [&] { return ++steps == 5 ? userCanceledErr : noErr; }),
                  userCanceledErr) << "the progress window's stop";
    }
    // A file's length leaves out what waits in its buffer: the file is the same all the same.
    for (const TiffOptions& options : {TiffOptions{2, 1, 300}, TiffOptions{2, 5, 72}, TiffOptions{3, 2, 150}}) {
        std::string plain, buffered;
        // Two sources of the same picture, one for each stream, so that the streams are the only
        // difference between the two runs.
        MemoryRows rows(colour), again(colour);
        VwOutStreamString plainStream(plain);
        BufferedLengthStream bufferedStream(buffered);
        ASSERT_EQ(Tiff_WriteRows(rows, options, plainStream, nullptr), noErr);
        ASSERT_EQ(Tiff_WriteRows(again, options, bufferedStream, nullptr), noErr);
        // The mark of a little-endian TIFF file, checked on its own because a wrong offset could
        // overwrite the start of the file. The length 4 keeps the closing zero byte.
        EXPECT_EQ(buffered.substr(0, 4), std::string("II*\0", 4));
        EXPECT_EQ(buffered, plain) << options.colors << " " << options.compression;
    }
    // The limits stop the writer in the 8-byte header and later on. Uncompressed, the file holds
    // 1200 bytes of pixels and 1536 of colour map, so 1500 is still too little. Here the stream's
    // own status is handed on, unlike with PNG.
    for (size_t limit : {size_t(2), size_t(600), size_t(1500)}) {
        MemoryRows rows(colour);
        std::string file;
        FailingStream failing(file, limit);
        EXPECT_EQ(Tiff_WriteRows(rows, TiffOptions{2, 1, 300}, failing, nullptr), dskFulErr) << limit;
    }
}

} // namespace
