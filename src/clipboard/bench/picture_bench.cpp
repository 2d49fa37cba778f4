// Times the picture writers on a drawing-like picture (lines on a white ground, a few colours)
// and on noise (the worst case of the GIF dictionary, which then refills again and again); every
// writer's cost grows with the number of pixels.
// Usage: picture_bench [side in pixels, default 2000]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "clipboard/portable/ExportBitmap.h"
#include "clipboard/portable/TiffWriter.h"
#include "framework/portable/Stream.h"
#include "perception/kvPerceptionInstall.h"

namespace {

ExportBitmap Square(int32_t side, bool noise) {
    ExportBitmap bitmap;
    bitmap.width = bitmap.height = side;
    bitmap.rowBytes = (side + 3) / 4 * 4;
    bitmap.pixels.assign(size_t(bitmap.rowBytes) * size_t(side), 0);
    uint32_t seed = 7;
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int line = (x + 2 * y) % 97 < 3 ? 1 : (x - y + side) % 131 < 2 ? 2 : 0;
            bitmap.pixels[size_t(y) * size_t(bitmap.rowBytes) + size_t(x)] =
                static_cast<uint8_t>(noise ? (seed >> 16) & 0xFF : line);
        }
    bitmap.colourCount = noise ? 256 : 3;
    for (size_t i = 0; i < 256; ++i)
        bitmap.palette[i] = ExportRGB{uint8_t(255 - i), uint8_t(255 - i), uint8_t(255 - i / 2)};
    return bitmap;
}

class Rows : public TiffRowSource {
public:
    explicit Rows(const ExportBitmap& bitmap) : bitmap_(bitmap) {}
    int32_t Width() const override { return bitmap_.width; }
    int32_t Height() const override { return bitmap_.height; }
    int32_t ColourCount() const override { return 256; }
    const std::array<ExportRGB, 256>& Palette() const override { return bitmap_.palette; }
    const uint8_t* Row(int32_t row) override { return bitmap_.pixels.data() + size_t(row) * size_t(bitmap_.rowBytes); }

private:
    const ExportBitmap& bitmap_;
};

template <typename Write>
void Time(const char* name, long long pixels, Write write) {
    std::string file;
    VwOutStreamString stream(file);
    OSErr status = 0;
    const double ms = Bench_Millis([&] { status = write(stream); });
    std::fprintf(stderr, "%s: %.3f ms, %zu bytes, status %d\n", name, ms, file.size(), status);
    Bench_Line(name, pixels, ms);
}

} // namespace

int main(int argc, char** argv) {
    kvPerception_Install();
    const int32_t side = argc > 1 ? std::atoi(argv[1]) : 2000;
    const long long pixels = (long long)side * side;
    for (bool noise : {false, true}) {
        const ExportBitmap bitmap = Square(side, noise);
        const std::string kind = noise ? "noise" : "lines";
        Time(("clipboard.picture.gif." + kind).c_str(), pixels, [&](VwStream& s) { return Export_WriteGIF(bitmap, s); });
        Time(("clipboard.picture.bmp." + kind).c_str(), pixels, [&](VwStream& s) { return Export_WriteBMP(bitmap, s); });
        Time(("clipboard.picture.png." + kind).c_str(), pixels,
             [&](VwStream& s) { return Export_WritePNGBitmap(bitmap, s); });
        Rows rows(bitmap);
        Time(("clipboard.picture.tiff." + kind).c_str(), pixels,
             [&](VwStream& s) { return Tiff_WriteRows(rows, TiffOptions{2, 2, 300}, s, nullptr); });
    }
    // A smoothly drawn picture's colours (lines with every blend of black, red and blue into the
    // white ground) quantised to the palette of the ground, the inks and their blends.
    std::vector<uint32_t> smooth(size_t(pixels), 0xFFFFFF);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            const int d = (x + 2 * y) % 97, e = (x - y + side) % 131;
            const uint32_t level = uint32_t(d < 6 ? d * 51 : e < 6 ? e * 51 : 0), ink = d < 6 ? 0xFF0000u : 0x0000FFu;
            if (level == 0) continue;
            uint32_t c = 0;
            for (int shift : {16, 8, 0})
                c |= uint32_t(255 - (255 - int(ink >> shift & 0xFF)) * int(level) / 255) << shift;
            smooth[size_t(y) * size_t(side) + size_t(x)] = c ^ (uint32_t(x * 7 + y) & 0x030303);
        }
    ExportBitmap quantised;
    const double ms = Bench_Millis([&] { ExportBitmap_FromSmoothColours(smooth, side, side, 0xFFFFFF, quantised); });
    std::fprintf(stderr, "clipboard.picture.smooth-palette: %.3f ms, %d colours\n", ms, quantised.colourCount);
    Bench_Line("clipboard.picture.smooth-palette", pixels, ms);
    return 0;
}
