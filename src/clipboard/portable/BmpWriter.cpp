// The Windows bitmap file of a rendered picture: file and information headers, a 256-entry
// colour table and the rows bottom first, each padded to four bytes. The width field is the
// picture's own: a reader pads every row to four bytes itself, so stating the padded width would
// show up to three columns of padding as part of the picture.
#include "clipboard/portable/ExportBitmap.h"

#include <string>

#include "framework/portable/Stream.h"

namespace {

constexpr uint32_t kPixelOffset = 14 + 40 + 256 * 4;

void Put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

OSErr Export_WriteBMP(const ExportBitmap& bitmap, VwStream& out) {
    if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.pixels.size() < size_t(bitmap.rowBytes) * size_t(bitmap.height) ||
        bitmap.rowBytes < bitmap.width)
        return paramErr;
    const uint32_t pad = (4 - bitmap.width % 4) % 4;
    const uint32_t rowLength = static_cast<uint32_t>(bitmap.width) + pad;
    const uint32_t imageSize = rowLength * static_cast<uint32_t>(bitmap.height);
    std::string header = "BM";
    Put(header, imageSize + kPixelOffset, 4);
    Put(header, 0, 2);
    Put(header, 0, 2);
    Put(header, kPixelOffset, 4);
    Put(header, 40, 4);
    Put(header, static_cast<uint32_t>(bitmap.width), 4);
    Put(header, static_cast<uint32_t>(bitmap.height), 4);
    Put(header, 1, 2);
    Put(header, 8, 2);
    Put(header, 0, 4);
    Put(header, imageSize, 4);
    const uint32_t perMetre = ExportBitmap_PixelsPerMetre(bitmap.resolution);
    Put(header, perMetre, 4);
    Put(header, perMetre, 4);
    Put(header, 256, 4);
    Put(header, 256, 4);
    for (const ExportRGB& colour : bitmap.palette) {
        header += static_cast<char>(colour.blue);
        header += static_cast<char>(colour.green);
        header += static_cast<char>(colour.red);
        header += '\0';
    }
    if (const OSErr status = out.Write(header.data(), static_cast<uint32_t>(header.size()))) return status;
    std::string row(rowLength, '\0');
    for (int32_t y = bitmap.height - 1; y >= 0; --y) {
        row.replace(0, static_cast<size_t>(bitmap.width),
                    reinterpret_cast<const char*>(bitmap.pixels.data()) + size_t(y) * size_t(bitmap.rowBytes),
                    static_cast<size_t>(bitmap.width));
        if (const OSErr status = out.Write(row.data(), rowLength)) return status;
    }
    return noErr;
}
