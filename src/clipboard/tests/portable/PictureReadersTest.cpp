// The picture writers' files read by readers nobody here wrote: Pillow (python3-pil), giftopnm
// (netpbm), pngcheck and tiffinfo (libtiff-tools). Each file is written to a temporary folder,
// handed to the tool as another program, and what the tool reads is compared with the pixels the
// file was made from. A test skips when its tool is not installed (and under Wine, where the
// host's programs cannot be waited for from here).
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "clipboard/portable/ExportBitmap.h"
#include "clipboard/tests/portable/ExportTestSupport.h"
#include "clipboard/tests/portable/TestPicture.h"
#include "clipboard/portable/TiffWriter.h"
#include "framework/portable/Stream.h"

namespace {

using cliptest::ReadFile;

// Makes palette bitmaps in memory, runs them through the GIF, BMP, PNG and TIFF writers, and
// checks the decoded result from outside programs pixel by pixel or by their reports. A test first
// probes for its tools, then collects the written file in a string, stores it in a shared folder
// and starts the reader through RunCommand. Pillow's answer comes back as a file that
// ReadWithPillow takes apart, while the other tools leave a pixel map or a report that the test
// reads itself. Picture names double as file names in that folder, so a later run overwrites the
// files of an earlier one.
constexpr const char* kPython = "/usr/bin/python3";

// Pillow's reading of a picture: a first line "format mode width height transparency dpi
// compression", then the pixel bytes as Pillow holds them (palette indices, or c, m, y, k).
constexpr const char* kPillowReader = R"(
import sys
from PIL import Image
image = Image.open(sys.argv[1])
image.load()
transparency = image.info.get('transparency', -1)
if isinstance(transparency, bytes):
    transparency = transparency.index(0) if 0 in transparency else -1
dpi = image.info.get('dpi', (0, 0))[0]
with open(sys.argv[2], 'wb') as out:
    out.write(('%s %s %d %d %d %d %s\n' % (image.format, image.mode, image.width, image.height,
               transparency, round(float(dpi)), image.info.get('compression', '-'))).encode())
    out.write(image.tobytes())
)";

// The result ends in a slash, so callers append a bare file name. An error in creating the folder
// is dropped here; the files then cannot be written, and the reader's failure shows it.
std::string Folder() {
    const std::string folder = (std::filesystem::path(testing::TempDir()) / "skelvane-picture-readers").string() + "/";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

// The temporary stream closes at the end of the statement, so all bytes are on disk before another
// program opens the file. Binary mode keeps line feed bytes in the picture from being translated.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The exit status of a command of the shell.
int RunCommand(const std::string& command) {
#ifdef _WIN32
    (void)command;
    // No command can report 0 here, so the probes find no tool and the tests skip.
    return -1;
#else
    // system returns a wait status and not the exit code: on Linux a program that exits with 1
    // gives 256. The code is taken out only after a normal exit, and a program ended by a signal
    // counts as -1, which no caller takes for success.
    const int status = std::system(command.c_str());
    return status == -1 || !WIFEXITED(status) ? -1 : WEXITSTATUS(status);
#endif
}

bool HavePillow() {
    // Importing the package is the probe, because an interpreter without Pillow is of no use here
    // and exits with an error.
    return RunCommand(std::string(kPython) + " -c 'import PIL' >/dev/null 2>&1") == 0;
}

bool HaveProgram(const char* name) {
    // The shell only looks the name up and does not start the program.
    return RunCommand(std::string("command -v ") + name + " >/dev/null 2>&1") == 0;
}

// While ok is false the other fields must not be relied on. A transparency of -1 means that the
// picture has none, as in the script.
struct PillowView {
    bool ok = false;
    std::string format, mode, compression;
    int width = 0, height = 0, transparency = -1, dpi = 0;
    std::string pixels;
};

PillowView ReadWithPillow(const std::string& name, const std::string& file) {
    const std::string folder = Folder(), picture = folder + name, script = folder + "pillow-reader.py",
                      answer = folder + name + ".pillow";
    WriteFile(picture, file);
    WriteFile(script, kPillowReader);
    // An answer left by an earlier run must go first, or it could be read as the result of this
    // one.
    std::remove(answer.c_str());
    PillowView view;
    // The quotes keep a temporary folder with spaces in its name in one piece. The script's error
    // output is not redirected, so a Python error appears in the test log.
    if (RunCommand(std::string(kPython) + " '" + script + "' '" + picture + "' '" + answer + "'") != 0) return view;
    const std::string text = ReadFile(answer);
    // Only the first line feed ends the header; later ones may be pixel bytes and belong to the
    // picture.
    const size_t line = text.find('\n');
    if (line == std::string::npos) return view;
    std::istringstream head(text.substr(0, line));
    // ok becomes true only if all seven fields can be read. The script writes "-" for a missing
    // compression so that the last field is never empty.
    view.ok = static_cast<bool>(head >> view.format >> view.mode >> view.width >> view.height >> view.transparency >>
                                view.dpi >> view.compression);
    view.pixels = text.substr(line + 1);
    return view;
}

// Random 8-bit pixels: far more strings than the 4096 codes of one dictionary.
ExportBitmap Noise(int32_t width, int32_t height, uint32_t seed) {
    // The lambda changes the seed by reference, so each call continues the sequence, and the same
    // seed and size give the same picture in every run.
    return Picture(width, height, 256, [&seed](int, int) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after very few steps, so bits 16 to 23 are used.
        // With seed 7 the first call gives 108.
        return (seed >> 16) & 0xFF;
    });
}

// The palette indices row by row, without the padding.
std::string Indices(const ExportBitmap& bitmap) {
    std::string out;
    // Rows start rowBytes apart but contribute only width bytes. This needs one byte per pixel, so
    // the packed black and white bitmap of the TIFF test does not go through here.
    for (int32_t y = 0; y < bitmap.height; ++y)
        out.append(reinterpret_cast<const char*>(bitmap.pixels.data()) + size_t(y) * size_t(bitmap.rowBytes),
                   size_t(bitmap.width));
    return out;
}

// The colours of the pixels, red, green and blue row by row.
std::string Colours(const ExportBitmap& bitmap) {
    std::string out;
    // The index must be unsigned: where char is signed, entries from 128 up would become negative
    // subscripts.
    for (unsigned char index : Indices(bitmap)) {
        const ExportRGB& c = bitmap.palette[index];
        out += static_cast<char>(c.red);
        out += static_cast<char>(c.green);
        out += static_cast<char>(c.blue);
    }
    return out;
}

template <typename Writer>
std::string Written(const ExportBitmap& bitmap, Writer writer) {
    std::string file;
    VwOutStreamString stream(file);
    // ASSERT cannot be used in a function that returns a value, so after a failed write the test
    // goes on with whatever the string holds.
    EXPECT_EQ(writer(bitmap, stream), noErr);
    return file;
}

TEST(PictureReadersTest, PillowAndGiftopnmDecodeEveryGif) {
    const bool pillow = HavePillow(), netpbm = HaveProgram("giftopnm");
    if (!pillow && !netpbm) GTEST_SKIP() << "neither Pillow (python3-pil) nor giftopnm (netpbm) is installed";
    ExportBitmap transparent = Picture(33, 9, 3, [](int x, int y) { return (x + y) % 3; });
    transparent.transparentIndex = 2;
    // The pictures reach for the limits of the coder. Noise of 300 by 200 gives 60000 pixels with
    // little repetition, and the 640 by 480 pattern gives long runs of one value. 129 colours are
    // one more than seven bits can number, and a single pixel of one colour is the smallest
    // picture.
    const struct {
        const char* name;
        ExportBitmap bitmap;
    } cases[] = {
        {"noise-300x200.gif", Noise(300, 200, 7)},
        {"noise-1021x37.gif", Noise(1021, 37, 99)},
        {"one-pixel.gif", Picture(1, 1, 1, [](int, int) { return 0; })},
        {"129-colours.gif", Picture(129, 5, 129, [](int x, int y) { return (x + y) % 129; })},
        {"long-runs.gif", Picture(640, 480, 2, [](int x, int y) { return (x / 40 + y / 30) % 2; })},
        {"transparent.gif", transparent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Written(c.bitmap, Export_WriteGIF);
        if (pillow) {
            const PillowView view = ReadWithPillow(c.name, file);
            ASSERT_TRUE(view.ok);
            EXPECT_EQ(view.format, "GIF");
            EXPECT_EQ(view.mode, "P");
            EXPECT_EQ(view.width, c.bitmap.width);
            EXPECT_EQ(view.height, c.bitmap.height);
            EXPECT_EQ(view.transparency, c.bitmap.transparentIndex);
            // Comparing inside EXPECT_TRUE keeps a mismatch from printing the raw pixel bytes into
            // the log.
            EXPECT_TRUE(view.pixels == Indices(c.bitmap)) << "Pillow decodes other pixels";
        }
        if (netpbm) {
            const std::string picture = Folder() + c.name, ppm = picture + ".ppm";
            WriteFile(picture, file);
            ASSERT_EQ(RunCommand("giftopnm '" + picture + "' >'" + ppm + "' 2>/dev/null"), 0);
            std::istringstream in(ReadFile(ppm));
            std::string magic;
            // The pixel map starts with a text header of four items: its magic, the width, the
            // height and the largest sample value.
            int width = 0, height = 0, maximum = 0;
            in >> magic >> width >> height >> maximum;
            // Exactly one whitespace byte separates the header from the samples. Skipping more
            // would swallow samples whose values are 10 or 32.
            in.get();
            ASSERT_EQ(magic, "P6");
            EXPECT_EQ(width, c.bitmap.width);
            EXPECT_EQ(height, c.bitmap.height);
            // Buffer iterators hand over each byte as it is, where formatted reading would drop
            // the whitespace values.
            std::string rgb((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_TRUE(rgb == Colours(c.bitmap)) << "giftopnm decodes other colours";
        }
    }
}

TEST(PictureReadersTest, PillowOpensTheBitmapWithItsOwnWidth) {
    if (!HavePillow()) GTEST_SKIP() << "Pillow (python3-pil) is not installed";
    // BMP rows are padded to a multiple of four bytes, so these widths need two, no and three
    // bytes of padding: 10 becomes 12, 12 stays, and 13 becomes 16.
    for (int32_t width : {10, 12, 13}) {
        SCOPED_TRACE(width);
        // The index rises by 11 along a row and by 37 from one row to the next, so a shifted
        // column or a reversed row order changes the pixels.
        const ExportBitmap bitmap = Picture(width, 7, 256, [](int x, int y) { return 3 + x * 11 + y * 37; });
        const PillowView view = ReadWithPillow("picture-" + std::to_string(width) + ".bmp", Written(bitmap, Export_WriteBMP));
        ASSERT_TRUE(view.ok);
        EXPECT_EQ(view.format, "BMP");
        EXPECT_EQ(view.mode, "P");
        EXPECT_EQ(view.width, width) << "no padding columns";
        EXPECT_EQ(view.height, 7);
        EXPECT_TRUE(view.pixels == Indices(bitmap)) << "the rows come back top first";
    }
}

TEST(PictureReadersTest, PngcheckAndPillowAcceptThePng) {
    const bool pillow = HavePillow(), pngcheck = HaveProgram("pngcheck");
    if (!pillow && !pngcheck) GTEST_SKIP() << "neither Pillow (python3-pil) nor pngcheck is installed";
    ExportBitmap bitmap = Noise(97, 61, 5);
    // The transparent index has to be set before the palette is compacted, since compacting
    // renumbers the entries in place. The file and the expected indices below both use the new
    // numbering, in which this entry is expected at 0.
    bitmap.transparentIndex = bitmap.pixels[0];
    ExportBitmap_CompactPalette(bitmap);
    const std::string file = Written(bitmap, Export_WritePNGBitmap);
    if (pngcheck) {
        const std::string picture = Folder() + "noise.png", report = picture + ".pngcheck";
        WriteFile(picture, file);
        // Errors go into the same report as the normal output, so a failure prints all that the
        // tool said.
        EXPECT_EQ(RunCommand("pngcheck -v '" + picture + "' >'" + report + "' 2>&1"), 0) << ReadFile(report);
        const std::string text = ReadFile(report);
        EXPECT_NE(text.find("8-bit palette"), std::string::npos) << text;
        EXPECT_NE(text.find("interlaced"), std::string::npos) << text;
        // The word searched for above is also part of "non-interlaced", so only both checks
        // together prove an interlaced file.
        EXPECT_EQ(text.find("non-interlaced"), std::string::npos) << text;
        EXPECT_NE(text.find("chunk tRNS"), std::string::npos) << text;
    }
    if (pillow) {
        const PillowView view = ReadWithPillow("noise.png", file);
        ASSERT_TRUE(view.ok);
        EXPECT_EQ(view.format, "PNG");
        EXPECT_EQ(view.mode, "P");
        EXPECT_EQ(view.width, 97);
        EXPECT_EQ(view.height, 61);
        EXPECT_EQ(view.transparency, 0) << "the transparent entry is the top-left pixel's here";
        EXPECT_TRUE(view.pixels == Indices(bitmap));
    }
}

// Rows of a bitmap for the TIFF writer.
class BitmapRows : public TiffRowSource {
public:
    // Only a reference is kept, so the bitmap must outlive this object and stay unchanged while
    // the writer reads from it.
    explicit BitmapRows(const ExportBitmap& bitmap) : bitmap_(bitmap) {}
    int32_t Width() const override { return bitmap_.width; }
    int32_t Height() const override { return bitmap_.height; }
    int32_t ColourCount() const override { return bitmap_.colourCount; }
    const std::array<ExportRGB, 256>& Palette() const override { return bitmap_.palette; }
    // Hands out a pointer into the bitmap without copying. The step is rowBytes and not the width,
    // so packed one-bit rows work as well as rows with a byte per pixel.
    const uint8_t* Row(int32_t row) override { return bitmap_.pixels.data() + size_t(row) * size_t(bitmap_.rowBytes); }

private:
    const ExportBitmap& bitmap_;
};

TEST(PictureReadersTest, TiffinfoAndPillowReadTheTagsAndThePixels) {
    const bool pillow = HavePillow(), tiffinfo = HaveProgram("tiffinfo");
    if (!pillow && !tiffinfo) GTEST_SKIP() << "neither Pillow (python3-pil) nor tiffinfo (libtiff-tools) is installed";
    // 1-bit rows: set bits black.
    ExportBitmap mono = Picture(45, 20, 2, [](int, int) { return 0; });
    // 45 one-bit pixels fill six bytes, and rows of eight leave two spare, so the writer has to
    // tell the row's width from its spacing. The new pixels replace the rows that Picture made
    // with a byte per pixel.
    mono.rowBytes = 8;
    mono.pixels.assign(8 * 20, 0);
    // The leftmost pixel is the highest bit of its byte. Pixel 10 of row 0 is set, for instance,
    // since 10 divides by 5: it lies in byte 1 under the mask 0x80 >> 2, which is 0x20.
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 45; ++x)
            if ((x + y) % 5 == 0 || x == y) mono.pixels[size_t(y) * 8 + size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
    const ExportBitmap colour = Noise(37, 23, 11);
    const struct {
        const char* name;
        const ExportBitmap* bitmap;
        // The three numbers are the colour mode, the compression and the resolution. In the rows
        // below mode 1 gives black and white, 2 a palette, and 3 and 4 both give CMYK.
        TiffOptions options;
        const char* compression; // as tiffinfo names it
        const char* photometric;
        const char* pillowMode;
        const char* pillowCompression;
    } cases[] = {
        {"fax4.tif", &mono, {1, 4, 300}, "CCITT Group 4", "min-is-white", "1", "group4"},
        {"fax3.tif", &mono, {1, 3, 150}, "CCITT Group 3", "min-is-white", "1", "group3"},
        {"palette.tif", &colour, {2, 2, 300}, "PackBits", "palette color", "P", "packbits"},
        {"palette-deflate.tif", &colour, {2, 5, 72}, "Deflate", "palette color", "P", "tiff_deflate"},
        {"cmyk.tif", &colour, {4, 1, 300}, "None", "separated", "CMYK", "raw"},
        {"cmyk-planes.tif", &colour, {3, 2, 1440}, "PackBits", "separated", "CMYK", "packbits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapRows rows(*c.bitmap);
        std::string file;
        VwOutStreamString stream(file);
        ASSERT_EQ(Tiff_WriteRows(rows, c.options, stream, nullptr), noErr);
        if (tiffinfo) {
            const std::string picture = Folder() + c.name, report = picture + ".tiffinfo";
            WriteFile(picture, file);
            EXPECT_EQ(RunCommand("tiffinfo '" + picture + "' >'" + report + "' 2>&1"), 0);
            const std::string text = ReadFile(report);
            EXPECT_NE(text.find("Compression Scheme: " + std::string(c.compression)), std::string::npos) << text;
            EXPECT_NE(text.find("Photometric Interpretation: " + std::string(c.photometric)), std::string::npos) << text;
            const std::string dpi = std::to_string(c.options.resolution);
            // The same number must appear for both directions.
            EXPECT_NE(text.find("Resolution: " + dpi + ", " + dpi + " pixels/inch"), std::string::npos) << text;
            EXPECT_NE(text.find("Image Width: " + std::to_string(c.bitmap->width)), std::string::npos) << text;
        }
        if (!pillow) continue;
        const PillowView view = ReadWithPillow(c.name, file);
        ASSERT_TRUE(view.ok);
        EXPECT_EQ(view.format, "TIFF");
        EXPECT_EQ(view.mode, c.pillowMode);
        EXPECT_EQ(view.width, c.bitmap->width);
        EXPECT_EQ(view.height, c.bitmap->height);
        EXPECT_EQ(view.dpi, c.options.resolution);
        EXPECT_EQ(view.compression, c.pillowCompression);
        std::string expected;
        // The address tells which picture the case uses. Six bytes are expected from each row, and
        // the last is masked: 45 % 8 leaves five pixels, so 0xFF << 3 keeps the upper five bits
        // and clears the three behind the picture's edge, which the inversion would otherwise have
        // set.
        if (c.bitmap == &mono) {
            // Pillow's "1" rows are packed, set bits white: the file's black bits read as clear.
            for (int32_t y = 0; y < mono.height; ++y)
                for (int32_t i = 0; i < (mono.width + 7) / 8; ++i)
                    expected += static_cast<char>(~mono.pixels[size_t(y) * 8 + size_t(i)] &
                                                  (i == mono.width / 8 ? 0xFF << (8 - mono.width % 8) : 0xFF));
        } else if (c.options.colors == 2) {
            expected = Indices(colour);
        } else {
            // Both CMYK cases expect the four inks of a pixel side by side, whatever the layout in
            // the file. The inks come from the program's own conversion, so this checks how they
            // are stored and not how they are chosen.
            for (unsigned char index : Indices(colour))
                for (uint8_t ink : Tiff_CmykFromRgb(colour.palette[index])) expected += static_cast<char>(ink);
        }
        EXPECT_TRUE(view.pixels == expected) << "Pillow reads other pixels";
    }
}

} // namespace
