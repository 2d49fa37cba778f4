// The PNG file of a rendered picture through libpng: an interlaced 8-bit palette image whose
// transparency chunk makes the transparent index see-through.
#include "clipboard/portable/ExportBitmap.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <vector>

#include "framework/portable/Stream.h"

namespace {

struct PngOutput {
    VwStream* stream;
    OSErr status;
};

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
    output->status = output->stream->Write(data, static_cast<uint32_t>(length));
    // png_error does not return: it jumps back to the setjmp in WriteImage, so nothing more is
    // written after a failed write.
    if (output->status != noErr) png_error(png, "the output stream refused the bytes");
}

// With a null flush function libpng may fall back to its own, which takes the io pointer for a
// FILE; here it is a PngOutput.
void FlushNothing(png_structp) {}

// Everything between the library's jump point and its return lives in plain arrays the caller
// owns, so that a jump back leaves nothing undestroyed.
bool WriteImage(png_structp png, png_infop info, const ExportBitmap& bitmap, png_color* palette,
                png_byte* alpha, int alphaCount, png_bytep* rows, PngOutput* output) {
    // An error in a libpng call below lands here with a nonzero value and becomes a plain false,
    // so the caller still reaches its cleanup.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, output, WriteBytes, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width), static_cast<png_uint_32>(bitmap.height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, 256);
    if (alphaCount > 0) png_set_tRNS(png, info, alpha, alphaCount, nullptr);
    // A zero density leaves the pHYs chunk out.
    if (const uint32_t perMetre = ExportBitmap_PixelsPerMetre(bitmap.resolution))
        png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    // Runs all the Adam7 passes itself, going over the rows repeatedly, which is why every row
    // pointer must be ready beforehand.
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

} // namespace

OSErr Export_WritePNGBitmap(const ExportBitmap& bitmap, VwStream& out) {
    // rowBytes may exceed the width; the size test keeps every row pointer built below inside the
    // pixel buffer.
    if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.rowBytes < bitmap.width ||
        bitmap.pixels.size() < size_t(bitmap.rowBytes) * size_t(bitmap.height))
        return paramErr;
    std::vector<png_color> palette(256);
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = png_color{bitmap.palette[i].red, bitmap.palette[i].green, bitmap.palette[i].blue};
    // tRNS lists alpha from index 0 up, and entries past its end count as opaque. Transparent
    // index 3 thus gives a count of 4 with alphas 255, 255, 255, 0; a negative index gives 0 and
    // no chunk.
    const int alphaCount = bitmap.transparentIndex < 0 ? 0 : std::min(bitmap.transparentIndex, 255) + 1;
    std::vector<png_byte> alpha(static_cast<size_t>(alphaCount) + 1, 255);
    if (alphaCount > 0) alpha[static_cast<size_t>(alphaCount - 1)] = 0;
    std::vector<png_bytep> rows(static_cast<size_t>(bitmap.height));
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = const_cast<png_bytep>(bitmap.pixels.data()) + i * size_t(bitmap.rowBytes);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return paramErr;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return paramErr;
    }
    PngOutput output{&out, noErr};
    const bool written = WriteImage(png, info, bitmap, palette.data(), alpha.data(), alphaCount, rows.data(), &output);
    // Reached after success and after a jump alike, so both structures are freed either way.
    png_destroy_write_struct(&png, &info);
    return written ? noErr : paramErr;
}
