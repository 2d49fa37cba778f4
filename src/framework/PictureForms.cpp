#include "framework/PictureForms.h"

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <string>

#include "framework/portable/MetafileRecords.h"

namespace {

int32_t FormWidth(const Rect& r) {
    return r.right - r.left;
}
int32_t FormHeight(const Rect& r) {
    return r.bottom - r.top;
}

// The picture's size in hundredths of a millimetre as the metafile-picture block gives it.
void BlockExtents(const VwPict* picture, int32_t& x, int32_t& y) {
    if (picture->extent) {
        const double* e = picture->extent;
        x = static_cast<int32_t>(std::lround(static_cast<int32_t>(e[3] - e[1]) * 2540.0 / 1440.0));
        y = static_cast<int32_t>(std::lround(static_cast<int32_t>(e[2] - e[0]) * 2540.0 / 1440.0));
        return;
    }
    const double ppi = Screen_PixelsPerInch();
    x = static_cast<int32_t>(std::lround(FormWidth(picture->frame) * 2540.0 / ppi) / picture->scaleH);
    y = static_cast<int32_t>(std::lround(FormHeight(picture->frame) * 2540.0 / ppi) / picture->scaleV);
}

} // namespace

HGLOBAL Picture_ToMetaFilePict(const VwPict* picture) {
    if (!picture || !picture->metafile) return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(METAFILEPICT));
    if (!block) {
        OSErr_FromFailedCall(480);
        return nullptr;
    }
    auto* record = static_cast<METAFILEPICT*>(GlobalLock(block));
    if (!record) {
        OSErr_FromFailedCall(485);
        GlobalFree(block);
        return nullptr;
    }
    int32_t x = 0, y = 0;
    BlockExtents(picture, x, y);
    record->mm = MM_ANISOTROPIC;
    record->xExt = x;
    record->yExt = y;
    record->hMF = CopyMetaFileW(picture->metafile, nullptr);
    const bool made = record->hMF != nullptr;
    GlobalUnlock(block);
    if (!made) {
        OSErr_FromFailedCall(507);
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

HENHMETAFILE Picture_ToEnhMetaFile(const VwPict* picture) {
    const std::string bits = Picture_GetBits(picture);
    if (bits.empty()) {
        if (picture && picture->metafile) OSErr_FromFailedCall(589);
        return nullptr;
    }
    METAFILEPICT record{MM_ANISOTROPIC, 0, 0, nullptr};
    if (picture->extent) {
        const double* e = picture->extent;
        record.xExt = static_cast<LONG>((e[3] - e[1]) * 2540 / 1440);
        record.yExt = static_cast<LONG>((e[2] - e[0]) * 2540 / 1440);
    } else {
        const double twips = Screen_TwipsPerPixel();
        record.xExt = static_cast<LONG>(FormWidth(picture->frame) / picture->scaleH * twips * 2540 / 1440);
        record.yExt = static_cast<LONG>(FormHeight(picture->frame) / picture->scaleV * twips * 2540 / 1440);
    }
    record.xExt = std::abs(record.xExt);
    record.yExt = std::abs(record.yExt);
    HDC screen = GetDC(nullptr);
    HENHMETAFILE enhanced = SetWinMetaFileBits(static_cast<UINT>(bits.size()),
                                               reinterpret_cast<const BYTE*>(bits.data()), screen, &record);
    if (screen) ReleaseDC(nullptr, screen);
    if (!enhanced) OSErr_FromFailedCall(564);
    return enhanced;
}

bool Picture_FrameOfExtents(int32_t mapMode, int32_t x, int32_t y, int32_t& width, int32_t& height) {
    const double ppi = Screen_PixelsPerInch(), twips = Screen_TwipsPerPixel();
    auto hundredthsMm = [&](int32_t v) { return static_cast<int32_t>(std::lround(ppi * v / 2540)); };
    switch (mapMode) {
    case MM_TEXT:
        width = x, height = y;
        return true;
    case MM_LOMETRIC:
        width = static_cast<int32_t>(std::lround(ppi * x / 254)),
        height = static_cast<int32_t>(std::lround(ppi * y / 254));
        return true;
    case MM_HIMETRIC:
        width = hundredthsMm(x), height = hundredthsMm(y);
        return true;
    case MM_LOENGLISH:
        width = static_cast<int32_t>(x * 1440 / twips * 0.01),
        height = static_cast<int32_t>(y * 1440 / twips * 0.01);
        return true;
    case MM_HIENGLISH:
        width = static_cast<int32_t>(x * 1440 / twips * 0.001),
        height = static_cast<int32_t>(y * 1440 / twips * 0.001);
        return true;
    case MM_TWIPS:
        width = static_cast<int32_t>(x / twips), height = static_cast<int32_t>(y / twips);
        return true;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
        if (x == 0 || y == 0)
            width = 360, height = 360;
        else if (x < 0 || y < 0) // a suggested aspect ratio only; its signs say nothing of the size
            width = 360, height = static_cast<int32_t>(std::llabs(static_cast<int64_t>(y)) * 360 /
                                                        std::llabs(static_cast<int64_t>(x)));
        else
            width = hundredthsMm(x), height = hundredthsMm(y);
        return true;
    default:
        return false;
    }
}

VwPict* Clipboard_GetPicture(VwPort* port, HGLOBAL block) {
    (void)port;
    auto* record = block ? static_cast<const METAFILEPICT*>(GlobalLock(block)) : nullptr;
    if (!record) return nullptr;
    VwPict* picture = nullptr;
    if (GlobalSize(block) < sizeof(METAFILEPICT)) {
        GlobalUnlock(block);
        return nullptr;
    }
    HMETAFILE copy = CopyMetaFileW(record->hMF, nullptr);
    if (!copy) {
        OSErr_FromFailedCall(616);
    } else {
        picture = new VwPict;
        picture->metafile = copy;
        int32_t width = 0, height = 0;
        if (Picture_FrameOfExtents(record->mm, record->xExt, record->yExt, width, height))
            picture->frame = Rect{0, 0, static_cast<int32_t>(height), static_cast<int32_t>(width)};
        else
            Trace_Log('e', "Unhandled map mode !! ");
    }
    GlobalUnlock(block);
    return picture;
}

namespace {

// Where the rows of a packed bitmap start, or 0 when the header is not one this program draws
// or the rows run past the end.
size_t DIBRowsOffset(const BITMAPINFOHEADER& header, size_t size) {
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > size || header.biWidth <= 0 ||
        header.biHeight == 0 || header.biPlanes != 1)
        return 0;
    const uint32_t bits = header.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return 0;
    if (header.biCompression != BI_RGB && !(header.biCompression == BI_BITFIELDS && (bits == 16 || bits == 32)))
        return 0;
    if (header.biWidth > 0x7FFF || header.biHeight > 0x7FFF || header.biHeight < -0x7FFF) return 0;
    uint64_t colours = header.biClrUsed;
    if (bits <= 8 && (colours == 0 || colours > (1u << bits))) colours = 1u << bits;
    if (bits > 8 && colours > 256) return 0;
    uint64_t offset = header.biSize + colours * sizeof(RGBQUAD);
    if (header.biCompression == BI_BITFIELDS && header.biSize == sizeof(BITMAPINFOHEADER)) offset += 3 * sizeof(DWORD);
    const uint64_t stride = ((uint64_t(header.biWidth) * bits + 31) / 32) * 4;
    const uint64_t rows = uint64_t(header.biHeight < 0 ? -int64_t(header.biHeight) : header.biHeight);
    if (offset + stride * rows > size) return 0;
    return size_t(offset);
}

} // namespace

VwPict* Picture_FromDIB(const void* bytes, size_t size) {
    if (!bytes || size < sizeof(BITMAPINFOHEADER)) return nullptr;
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes, sizeof header);
    const size_t rows = DIBRowsOffset(header, size);
    if (rows == 0) return nullptr;
    const int32_t width = header.biWidth, height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    auto* picture = new VwPict;
    picture->frame = Rect{0, 0, height, width};
    HDC context = CreateMetaFileW(nullptr);
    if (!context) {
        OSErr_NoteFailedCall(617);
        delete picture;
        return nullptr;
    }
    Picture_SetFrameMapping(picture, context);
    // The header goes into the metafile with the size of its rows filled in: a metafile record
    // copies as many bytes of rows as the header says (none for a size left at 0).
    std::string info(static_cast<const char*>(bytes), rows);
    auto* copied = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    copied->biSizeImage = DWORD(((uint64_t(width) * header.biBitCount + 31) / 32) * 4 * uint64_t(height));
    const bool drawn = StretchDIBits(context, 0, 0, width, height, 0, 0, width, height,
                                     static_cast<const char*>(bytes) + rows,
                                     reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS,
                                     SRCCOPY) != 0;
    picture->metafile = CloseMetaFile(context);
    if (!drawn || !picture->metafile) {
        OSErr_NoteFailedCall(618);
        Picture_Dispose(picture);
        return nullptr;
    }
    return picture;
}

VwPict* Picture_FromBitmap(HBITMAP bitmap) {
    BITMAP shape{};
    if (!bitmap || !GetObjectA(bitmap, sizeof shape, &shape) || shape.bmWidth <= 0 || shape.bmHeight <= 0)
        return nullptr;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = shape.bmWidth;
    header.biHeight = shape.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    std::string packed(sizeof header + size_t(shape.bmWidth) * size_t(shape.bmHeight) * 4, '\0');
    std::memcpy(packed.data(), &header, sizeof header);
    HDC screen = GetDC(nullptr);
    const int got = GetDIBits(screen, bitmap, 0, UINT(shape.bmHeight), packed.data() + sizeof header,
                              reinterpret_cast<BITMAPINFO*>(packed.data()), DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (got != shape.bmHeight) return nullptr;
    return Picture_FromDIB(packed.data(), packed.size());
}

OSErr Picture_GetPlaceableBits(const VwPict* picture, int32_t unitsPerInch, std::string& out, bool header) {
    out = Picture_GetBits(picture);
    if (out.empty()) return paramErr;
    if (!header) return noErr;
    const uint16_t words[10] = {0xCDD7,
                                0x9AC6,
                                0,
                                static_cast<uint16_t>(picture->frame.left),
                                static_cast<uint16_t>(picture->frame.top),
                                static_cast<uint16_t>(picture->frame.right),
                                static_cast<uint16_t>(picture->frame.bottom),
                                static_cast<uint16_t>(unitsPerInch),
                                0,
                                0};
    uint16_t checksum = 0;
    std::string bytes;
    for (uint16_t word : words) {
        checksum ^= word;
        bytes += static_cast<char>(word & 0xFF);
        bytes += static_cast<char>(word >> 8);
    }
    bytes += static_cast<char>(checksum & 0xFF);
    bytes += static_cast<char>(checksum >> 8);
    out.insert(0, bytes);
    return noErr;
}

OSErr Picture_WriteFile(VwFileSpec& file, const VwPict* picture) {
    if (!picture) return paramErr;
    const std::string bits = Picture_GetBits(picture);
    const int32_t frame[4] = {picture->frame.top, picture->frame.left, picture->frame.bottom, picture->frame.right};
    uint8_t header[12];
    for (int i = 0; i < 4; ++i) {
        header[2 * i] = static_cast<uint8_t>(frame[i]);
        header[2 * i + 1] = static_cast<uint8_t>(frame[i] >> 8);
    }
    const auto count = static_cast<uint32_t>(bits.size());
    for (int i = 0; i < 4; ++i)
        header[8 + i] = static_cast<uint8_t>(count >> (8 * i));
    OSErr status = file.WriteBuffered(header, sizeof header);
    if (count > 0) {
        const OSErr written = file.WriteBuffered(bits.data(), count);
        if (written != noErr) OSErr_FromFailedCall(756); // a short copy of the bits
        if (status == noErr) status = written;
    }
    return status;
}

VwPict* Picture_ReadFile(VwFileSpec& file) {
    uint8_t header[12];
    if (file.ReadBuffered(header, sizeof header) != noErr) return nullptr;
    auto word = [&](int i) { return static_cast<int16_t>(header[2 * i] | header[2 * i + 1] << 8); };
    const Rect frame{word(0), word(1), word(2), word(3)};
    const uint32_t count = uint32_t{header[8]} | uint32_t{header[9]} << 8 | uint32_t{header[10]} << 16 |
                           uint32_t{header[11]} << 24;
    // The count comes from the file: it is believed only as far as the file reaches.
    uint32_t position = 0, size = 0;
    if (file.GetPosition(position) != noErr || file.GetSize(size) != noErr || position > size ||
        count > size - position || count == 0)
        return nullptr;
    std::string bits(count, '\0');
    if (file.ReadBuffered(bits.data(), count) != noErr) return nullptr;
    HMETAFILE metafile = SetMetaFileBitsEx(count, reinterpret_cast<const BYTE*>(bits.data()));
    if (!metafile) {
        OSErr_FromFailedCall(915);
        return nullptr;
    }
    auto* picture = new VwPict;
    picture->metafile = metafile;
    picture->frame = frame;
    return picture;
}

OSErr Picture_SetPlaceableBits(VwPict* picture, const std::string& bytes, int32_t& unitsPerInch) {
    if (!picture) return paramErr;
    const auto* bits = reinterpret_cast<const uint8_t*>(bytes.data());
    Rect frame;
    const int header = Placeable_ReadHeader(bits, bytes.size(), frame, unitsPerInch);
    if (header < 0) return paramErr;
    std::string body = bytes;
    if (header == 1) {
        body.erase(0, kPlaceableHeaderBytes);
    } else {
        const int32_t d = Screen_PixelsPerInch();
        frame = Rect{d, d, 5 * d, 5 * d};
        unitsPerInch = d;
    }
    if (picture->metafile) DeleteMetaFile(picture->metafile);
    picture->metafile =
        SetMetaFileBitsEx(static_cast<UINT>(body.size()), reinterpret_cast<const BYTE*>(body.data()));
    if (!picture->metafile) OSErr_FromFailedCall(915);
    picture->frame = frame;
    return noErr;
}
