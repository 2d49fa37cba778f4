/*
 * Makes offscreen ports, each a memory device context with its own bitmap, and moves pixels
 * between ports, bitmap records and plain memory. A new port belongs to its caller until
 * BitMap_DisposePort. BitMap_CopyBits and BitMap_CopyMask build on each other through temporary
 * ports, and their pixels reach the device through BitMap_Blit. Functions that exchange bits with
 * memory first take the port's bitmap out of its context with a BitmapOut. Failed system calls are
 * noted with a site number, often while the work goes on.
 */
#include "framework/BitMap.h"

#include "framework/AppFrame.h"
#include "framework/PortCairo.h"
#include "framework/Window.h"

#include <algorithm>
#include <cstring>

namespace {

int32_t Width(const Rect& r) {
    return r.right - r.left;
}
int32_t Height(const Rect& r) {
    return r.bottom - r.top;
}
// Rows of a device-independent bitmap end on 4-byte boundaries: 33 pixels of 1 bit need (33 + 31)
// / 32 * 4 = 8 bytes, 32 pixels need 4.
int32_t DibRowBytes(int32_t width, int32_t bits) {
    return (bits * width + 31) / 32 * 4;
}

// The port an offscreen port is made from: the given one unless it is none or invisible.
VwPort* CompatibleSource(VwPort* port) {
    // Without a frame port the answer is null, and NewPort then works from the screen's context.
    if (!port || port->windowKind == kWindowInvisible) return App_FramePort();
    return port;
}

bool IsRecordingDevice(HDC dc) {
    const DWORD type = GetObjectType(dc);
    if (type == OBJ_METADC || type == OBJ_ENHMETADC) return true;
    const int tech = GetDeviceCaps(dc, TECHNOLOGY);
    // Raster printers count here but not in IsMetafile: BitMap_CopyBits avoids the masked copy on
    // both, while BitMap_Blit still uses StretchBlt on a printer.
    return tech == DT_METAFILE || tech == DT_RASPRINTER;
}

bool IsMetafile(HDC dc) {
    const DWORD type = GetObjectType(dc);
    return type == OBJ_METADC || type == OBJ_ENHMETADC || GetDeviceCaps(dc, TECHNOLOGY) == DT_METAFILE;
}

// While alive, a 1 x 1 monochrome bitmap stands in the port's context so that its own bitmap can
// be read or written as device-independent bits.
class BitmapOut {
public:
    // GetDIBits and SetDIBits need a bitmap that is not selected into a device context. Callers
    // must test ok(), and must not draw through port->dc while the object lives, since drawing
    // would land on the 1 x 1 bitmap.
    BitmapOut(VwPort* port, int16_t selectSite, int16_t replacedSite, int16_t backSite, int16_t deleteSite)
        : port_(port), backSite_(backSite), deleteSite_(deleteSite) {
        stand_ = CreateBitmap(1, 1, 1, 1, nullptr);
        HGDIOBJ old = stand_ ? SelectObject(port->dc, stand_) : nullptr;
        if (!old || old == HGDI_ERROR) {
            OSErr_NoteFailedCall(selectSite);
            return;
        }
        ok_ = true;
        // An unexpected earlier bitmap is noted but does not stop the work, because the destructor
        // selects offscreenBitmap whatever was there before.
        if (old != port->offscreenBitmap) OSErr_NoteFailedCall(replacedSite);
    }
    ~BitmapOut() {
        if (ok_ && !SelectObject(port_->dc, port_->offscreenBitmap)) OSErr_NoteFailedCall(backSite_);
        if (stand_ && !DeleteObject(stand_)) OSErr_NoteFailedCall(deleteSite_);
    }
    BitmapOut(const BitmapOut&) = delete;
    BitmapOut& operator=(const BitmapOut&) = delete;
    bool ok() const { return ok_; }

private:
    VwPort* port_;
    HBITMAP stand_ = nullptr;
    bool ok_ = false;
    int16_t backSite_, deleteSite_;
};

// A 1-bit device-independent description of the port's bitmap with the given colour table.
struct MonoInfo {
    BITMAPINFOHEADER header{};
    // BITMAPINFO declares one colour, but a 1-bit image has two. Keeping both right behind the
    // header lets a MonoInfo be passed where GDI expects a BITMAPINFO.
    RGBQUAD colors[2]{};
};

// The order of the two colours decides what a bit means. BitMap_CopyFromPort asks for 0 as black
// and 1 as white and then hands the rows to BitMap_RowsFromDib; WriteRows sends 0 as white and 1
// as black.
MonoInfo MakeMonoInfo(int32_t width, int32_t height, RGBQUAD zero, RGBQUAD one) {
    MonoInfo info;
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;
    info.colors[0] = zero;
    info.colors[1] = one;
    return info;
}

constexpr RGBQUAD kBlackQuad{0, 0, 0, 0};
constexpr RGBQUAD kWhiteQuad{255, 255, 255, 0};

bool BitmapSize(HBITMAP bitmap, int32_t& width, int32_t& height) {
    BITMAP bm{};
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm)) return false;
    width = bm.bmWidth;
    height = bm.bmHeight;
    return true;
}

} // namespace

// --- Offscreen ports -------------------------------------------------------------------------------

namespace {

// 0: the image BitMap_NewPort makes; 1: a 32-bit image drawn smoothly; 2: one drawn crisp.
VwPort* NewPort(VwPort* given, int32_t depth, const Rect& bounds, int drawn) {
    VwPort* source = CompatibleSource(given);
    VwPortDC scope(source);
    HDC screen = nullptr;
    // The memory context is modelled on savedDC while the source is recording, else on its dc; the
    // bitmap is modelled on savedDC whenever there is one. If neither gives a context, the
    // screen's is borrowed, and both the failing and the normal path have to release it.
    HDC context = source ? (source->recording && source->savedDC ? source->savedDC : source->dc) : nullptr;
    HDC bitmapContext = source && source->savedDC ? source->savedDC : context;
    if (!context) context = screen = GetDC(nullptr);
    if (!bitmapContext) bitmapContext = context;
    auto* port = new VwPort;
    HDC memory = CreateCompatibleDC(context);
    if (!memory) {
        Trace_Log('e', "Unable to create DC for bitmap");
        if (screen) ReleaseDC(nullptr, screen);
        delete port;
        return nullptr;
    }
    // Empty or inverted bounds still give an image of at least 1 x 1, so a port can be made for
    // them.
    const int32_t w = std::max(Width(bounds), 1), h = std::max(Height(bounds), 1);
    if (depth == 0) depth = 8;
    // On a 32-bit display the image is a 32-bit top-down image in memory, which the smooth
    // renderer draws on as GDI does.
    HBITMAP bitmap = drawn         ? PortCairo_NewDrawnImage(bitmapContext, w, h,
                                                             drawn == 1 ? PortCairoDrawing::Smooth : PortCairoDrawing::Crisp)
                     : depth == 1 ? CreateBitmap(w, h, 1, 1, nullptr)
                                  : PortCairo_NewImage(bitmapContext, w, h);
    // The bitmap is not made from the new memory context: that one starts with a 1 x 1 monochrome
    // bitmap, and a bitmap compatible with it would be monochrome too. Drawn images have no such
    // fallback, so without PortCairo's image the port is not made.
    if (!bitmap && depth != 1 && !drawn) bitmap = CreateCompatibleBitmap(bitmapContext, w, h);
    if (screen) ReleaseDC(nullptr, screen);
    if (!bitmap) {
        OSErr_NoteFailedCall(313);
        DeleteDC(memory);
        delete port;
        return nullptr;
    }
    port->kind = kPortBitmap;
    port->penLocation = Point{};
    // BitMap_ResizePort later finds the parent port through this window.
    port->parentWindow = source ? source->window : nullptr;
    // Bounds starting at top 40 and left 30 give an origin of v 40, h 30, which BitMap_CopyToPort
    // subtracts to turn port coordinates into image rows.
    port->origin = Point{bounds.top, bounds.left};
    port->width = w; // the size of the image, which its users compare with the area they need
    port->height = h;
    port->dc = memory;
    port->offscreenBitmap = bitmap;
    if (!SelectObject(memory, bitmap)) OSErr_NoteFailedCall(327);
    // A new GDI bitmap need not start with defined pixels, so it is filled with the port's
    // background. BackgroundThroughSource depends on this, as it copies from a new port without
    // drawing in it first.
    if (HBRUSH back = CreateSolidBrush(port->backColor)) {
        const RECT all{0, 0, w, h};
        if (!FillRect(memory, &all, back)) OSErr_NoteFailedCall(337);
        if (!DeleteObject(back)) OSErr_NoteFailedCall(339);
    }
    Port_SetupDC(port);
    if (source && source->GetDepth() > 1 && source->palette) {
        Port_SetPalette(port, source->palette, kPaletteBackground);
        Port_RealizePalette(port);
    }
    return port;
}

} // namespace

VwPort* BitMap_NewPort(VwPort* given, int32_t depth, const Rect& bounds) {
    return NewPort(given, depth, bounds, 0);
}

VwPort* BitMap_NewImagePort(VwPort* given, const Rect& bounds, bool smooth) {
    return NewPort(given, 32, bounds, smooth ? 1 : 2);
}

// Frees the context, the bitmap and the port object, so no pointer to the port may be used
// afterwards; null does nothing. The context goes before the bitmap, because GDI does not delete a
// bitmap that is still selected. PortCairo is told before the bitmap is deleted, since GDI may
// give the same handle value to a later one.
void BitMap_DisposePort(VwPort* port) {
    if (!port) return;
    if (port->dc) {
        Port_ReleaseGdiObjects(port->dc);
        if (!DeleteDC(port->dc)) OSErr_NoteFailedCall(376);
        port->dc = nullptr;
    }
    if (port->offscreenBitmap) PortCairo_ForgetImage(port->offscreenBitmap);
    if (port->offscreenBitmap && !DeleteObject(port->offscreenBitmap)) OSErr_NoteFailedCall(379);
    port->offscreenBitmap = nullptr;
    delete port;
}

// --- Copies ----------------------------------------------------------------------------------------

namespace {

bool BlitMetafile(HDC destination, int32_t dx, int32_t dy, int32_t dw, int32_t dh, HDC source, int32_t sx,
                  int32_t sy, int32_t sw, int32_t sh, uint32_t rop) {
    // GetDIBits needs the source's bitmap out of its context, so a 1 x 1 bitmap takes its place
    // until the bits have been read and sent.
    HBITMAP stand = CreateBitmap(1, 1, 1, 1, nullptr);
    auto bitmap = static_cast<HBITMAP>(SelectObject(source, stand));
    bool ok = false;
    if (bitmap && bitmap != HGDI_ERROR) {
        std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
        bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        // biBitCount is still 0 here, which makes GetDIBits fill in the header alone. The second
        // call then reads the pixels, and any colour table, in that format.
        if (GetDIBits(source, bitmap, 0, 0, nullptr, bi, DIB_RGB_COLORS)) {
            BITMAPINFOHEADER& hdr = bi->bmiHeader;
            // BI_RGB asks for GDI's standard pixel layout, which needs no colour masks behind the
            // header. Above 8 bits a pixel holds its colour itself, so no table entries are
            // counted.
            if (hdr.biCompression == BI_BITFIELDS) hdr.biCompression = BI_RGB;
            if (hdr.biBitCount > 8) hdr.biClrUsed = 0;
            hdr.biSizeImage =
                static_cast<DWORD>(std::abs(hdr.biHeight) * DibRowBytes(hdr.biWidth, hdr.biBitCount));
            std::vector<uint8_t> bits(hdr.biSizeImage);
            const int32_t height = std::abs(hdr.biHeight);
            if (GetDIBits(source, bitmap, 0, static_cast<UINT>(height), bits.data(), bi, DIB_RGB_COLORS)) {
                // The source rectangle's position is honoured: DIB rows count from the bottom.
                const int32_t dibY = height - (sy + sh);
                ok = StretchDIBits(destination, dx, dy, dw, dh, sx, dibY, sw, sh, bits.data(), bi,
                                   DIB_RGB_COLORS, rop) != static_cast<int>(GDI_ERROR);
            }
        }
        SelectObject(source, bitmap);
    }
    if (stand) DeleteObject(stand);
    if (!ok) OSErr_NoteFailedCall(1579);
    return ok;
}

} // namespace

bool BitMap_Blit(HDC destination, int32_t dx, int32_t dy, int32_t dw, int32_t dh, HDC source, int32_t sx,
                 int32_t sy, int32_t sw, int32_t sh, uint32_t rop) {
    // A null context gives false without a note from here. PlainCopy adds its own site to a false
    // answer, so one failed StretchBlt leaves two notes.
    if (!destination || !source) return false;
    if (IsMetafile(destination))
        return BlitMetafile(destination, dx, dy, dw, dh, source, sx, sy, sw, sh, rop);
    if (StretchBlt(destination, dx, dy, dw, dh, source, sx, sy, sw, sh, rop)) return true;
    OSErr_NoteFailedCall(1579);
    return false;
}

namespace {

void PlainCopy(VwPort* source, VwPort* destination, const Rect& s, const Rect& d, uint32_t rop) {
    VwPortDC from(source);
    VwPortDC to(destination);
    if (!BitMap_Blit(to.Get(), d.left, d.top, Width(d), Height(d), from.Get(), s.left, s.top, Width(s),
                     Height(s), rop))
        OSErr_NoteFailedCall(596);
}

bool IndexTwoIsWhite(VwPort* port) {
    RGBColor c;
    Port_GetIndexedColor(port, c, 2);
    // Components have 16 bits, and a high byte of 255 is enough: 0xFF00 and 0xFFFF both count as
    // white.
    return c.red >= 0xFF00 && c.green >= 0xFF00 && c.blue >= 0xFF00;
}

// Mode 1 on a screen: everything but the source's background goes over the destination.
bool TransparentCopy(VwPort* source, VwPort* destination, const Rect& s, const Rect& d) {
    VwPort* mask = BitMap_NewPort(source, 1, s);
    // False means that nothing has been drawn yet, so BitMap_CopyBits can still fall back to a
    // plain copy.
    if (!mask) return false;
    Port_SetBackColor(mask, source->backColor);
    // The mask is filled with kSrcCopy, which does not lead back into TransparentCopy.
    BitMap_CopyBits(source, mask, s, s, kSrcCopy);
    BitMap_CopyMask(source, mask, destination, s, s, d);
    BitMap_DisposePort(mask);
    return true;
}

// Mode 3 when index 2 is not white: the destination's background painted where the source is black.
void BackgroundThroughSource(VwPort* source, VwPort* destination, const Rect& s, const Rect& d) {
    VwPort* back = BitMap_NewPort(nullptr, 1, s);
    if (!back) return;
    BitMap_CopyMask(back, source, destination, s, s, d);
    BitMap_DisposePort(back);
}

} // namespace

void BitMap_CopyBits(VwPort* source, VwPort* destination, const Rect& s, const Rect& d, int32_t mode) {
    if (!source || !destination) return;
    if (mode == kSrcOr) {
        VwPortDC to(destination);
        if (to.Get() && !IsRecordingDevice(to.Get()) && TransparentCopy(source, destination, s, d)) return;
    }
    if (mode == kSrcBic && !IndexTwoIsWhite(destination))
        return BackgroundThroughSource(source, destination, s, d);
    // Also reached by kSrcOr on metafiles and printers, and when no mask could be made; the raster
    // operation then has to express the mode by itself.
    PlainCopy(source, destination, s, d, CopyMode_RasterOp(mode, destination->foreColor));
}

namespace {

struct SavedColors {
    ColorRef fore, back;
};

SavedColors SetColors(VwPort* port, ColorRef fore, ColorRef back) {
    const SavedColors saved{port->foreColor, port->backColor};
    Port_SetForeColor(port, fore);
    Port_SetBackColor(port, back);
    return saved;
}

bool SameSize(const Rect& a, const Rect& b) {
    return Width(a) == Width(b) && Height(a) == Height(b);
}

void MaskedCopySameSize(VwPort* source, VwPort* mask, VwPort* destination, const Rect& s, const Rect& m,
                        const Rect& d) {
    // Both work ports cover the destination's rectangle. The first takes the source and the second
    // the present destination; each is combined with the mask, then the first is merged into the
    // second. The destination is written once, at the end, so the stages in between do not show on
    // it.
    VwPort* first = BitMap_NewPort(destination, 0, d);
    VwPort* second = first ? BitMap_NewPort(destination, 0, d) : nullptr;
    // Without both ports the work is reduced to one blit of the mask onto the destination, and a
    // first port that was made is given back.
    if (!second) {
        if (first) BitMap_DisposePort(first);
        VwPortDC from(mask), to(destination);
        if (!BitMap_Blit(to.Get(), d.left, d.top, Width(d), Height(d), from.Get(), m.left, m.top, Width(m),
                         Height(m), kRopSrcAnd))
            OSErr_NoteFailedCall(695);
        return;
    }
    for (VwPort* p : {first, second})
        SetColors(p, destination->foreColor, destination->backColor);
    // GDI expands a monochrome bitmap in the text and background colours of the context it is
    // copied to. Black and white keep the mask and the stages free of the destination's own
    // colours, which are put back after the last copy.
    const SavedColors saved = SetColors(destination, kColorRefBlack, kColorRefWhite);
    BitMap_CopyBits(source, first, s, d, kSrcCopy);
    BitMap_CopyBits(destination, second, d, d, kSrcCopy);
    SetColors(first, kColorRefBlack, kColorRefWhite);
    BitMap_CopyBits(mask, first, m, d, kMaskErase);
    BitMap_CopyBits(mask, second, m, d, kMaskAnd);
    BitMap_CopyBits(first, second, d, d, kNotSrcBic);
    BitMap_DisposePort(first);
    BitMap_CopyBits(second, destination, d, d, kSrcCopy);
    BitMap_DisposePort(second);
    SetColors(destination, saved.fore, saved.back);
}

void MaskedCopyStretched(VwPort* source, VwPort* mask, VwPort* destination, const Rect& s, const Rect& m,
                         const Rect& d) {
    RGBColor index2;
    Port_GetIndexedColor(destination, index2, 2);
    if (Color_ToColorRef(index2) != destination->backColor)
        Trace_Log('w', "BitMap_CopyMask: background of dest is off");
    VwPortDC dst(destination), src(source), msk(mask);
    auto blit = [&](HDC to, const Rect& tr, HDC from, const Rect& fr, uint32_t rop, int16_t site) {
        if (!BitMap_Blit(to, tr.left, tr.top, Width(tr), Height(tr), from, fr.left, fr.top, Width(fr),
                         Height(fr), rop))
            OSErr_NoteFailedCall(site);
    };
    // On a white background the source is first ORed with the mask in a work port, and the result
    // is ANDed onto the destination. A white mask pixel turns the work pixel white, so the AND
    // keeps the destination; a black one lets the source value through to the AND.
    if (IndexTwoIsWhite(destination)) {
        VwPort* work = BitMap_NewPort(destination, 0, d);
        if (!work) return blit(dst.Get(), d, msk.Get(), m, kRopSrcAnd, 759);
        blit(work->dc, d, src.Get(), s, kRopSrcCopy, 769);
        blit(work->dc, d, msk.Get(), m, kRopSrcPaint, 785);
        blit(dst.Get(), d, work->dc, d, kRopSrcAnd, 798);
        BitMap_DisposePort(work);
        return;
    }
    // XOR, AND, XOR puts the source in where the mask is black, without a work port. With
    // destination 0xC and source 0xA the first step gives 0x6. A white mask keeps 0x6, and the
    // last XOR restores 0xC; a black mask gives 0, and the last XOR gives 0xA.
    blit(dst.Get(), d, src.Get(), s, kRopSrcInvert, 810);
    // The mask has to arrive as all zeros or all ones for the AND, so black and white are set for
    // this step, and the old colours return before the source is used again.
    const SavedColors saved = SetColors(destination, kColorRefBlack, kColorRefWhite);
    blit(dst.Get(), d, msk.Get(), m, kRopSrcAnd, 820);
    SetColors(destination, saved.fore, saved.back);
    blit(dst.Get(), d, src.Get(), s, kRopSrcInvert, 830);
}

} // namespace

void BitMap_CopyMask(VwPort* source, VwPort* mask, VwPort* destination, const Rect& s, const Rect& m,
                     const Rect& d) {
    if (!source || !mask || !destination) return;
    // Equal sizes go through work ports in destination coordinates; if one size differs, the blits
    // scale the source and mask rectangles to the destination's.
    if (SameSize(s, m) && SameSize(s, d))
        MaskedCopySameSize(source, mask, destination, s, m, d);
    else
        MaskedCopyStretched(source, mask, destination, s, m, d);
}

// --- Images and records ----------------------------------------------------------------------------

OSErr BitMap_CopyFromPort(VwPort* port, VwBitMap& bitmap) {
    if (!port || port->kind != kPortBitmap || !port->dc || !port->offscreenBitmap)
        return kStatusSystemFailure;
    const OSErrRecord before = OSErr_LastErrorRecord(); // failures recorded from here on are ours
    int32_t portWidth = 0, portHeight = 0;
    if (!BitmapSize(port->offscreenBitmap, portWidth, portHeight)) return OSErr_FromFailedCall(927);
    {
        // The inner block ends this object's life before the error count is compared below, so a
        // failure to put the bitmap back is reported too.
        BitmapOut out(port, 914, 922, 1007, 1010);
        if (!out.ok()) return kStatusSystemFailure;
        Rect portRect;
        Port_GetPortRect(port, portRect);
        const int32_t firstRow = bitmap.bounds.top - portRect.top;
        const int32_t rows = Height(bitmap.bounds);
        const int32_t wanted = DibRowBytes(portWidth, 1) * rows;
        // The record has to lie within the port's rows and use the row size of the whole image,
        // because GetDIBits writes full rows straight into its memory. For an image 100 pixels
        // wide and a record of 20 rows, rowBytes must be 16 and imageSize 320. Otherwise the
        // record is left as it was.
        if (!bitmap.baseAddress || rows <= 0 || firstRow < 0 || firstRow + rows > portHeight ||
            bitmap.imageSize != wanted || bitmap.rowBytes != DibRowBytes(portWidth, 1)) {
            Trace_Log('e', "Asking to read more image than there is data space in the bitmap");
            return noErr;
        }
        MonoInfo info = MakeMonoInfo(portWidth, portHeight, kBlackQuad, kWhiteQuad);
        // Scan lines count from the bottom: for 20 rows from row 10 of a 50-row image the first
        // scan line is 50 - 30 = 20.
        const UINT startScan = static_cast<UINT>(portHeight - (firstRow + rows));
        if (!GetDIBits(port->dc, port->offscreenBitmap, startScan, static_cast<UINT>(rows),
                       bitmap.baseAddress, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS))
            OSErr_NoteFailedCall(961);
        else
            BitMap_RowsFromDib(bitmap.baseAddress, bitmap.rowBytes, rows, Width(bitmap.bounds));
    }
    const OSErrRecord& after = OSErr_LastErrorRecord();
    return after.count != before.count ? OSErr_FromWin32(after.systemError) : noErr;
}

namespace {

// Writes rows (top first, DIB row size of the bitmap's width) at bitmap rows y0.. in one call.
bool WriteRows(VwPort* port, int32_t width, int32_t height, int32_t y0, const std::vector<uint8_t>& topFirst,
               int32_t count, int16_t site) {
    const int32_t stride = DibRowBytes(width, 1);
    std::vector<uint8_t> bottomUp(topFirst.size());
    // A positive height in the header means bottom row first, so the rows are turned over: of 3
    // rows, row 0 goes to place 2.
    for (int32_t r = 0; r < count; ++r)
        std::memcpy(&bottomUp[static_cast<size_t>((count - 1 - r) * stride)],
                    &topFirst[static_cast<size_t>(r * stride)], static_cast<size_t>(stride));
    MonoInfo info = MakeMonoInfo(width, height, kWhiteQuad, kBlackQuad);
    const UINT startScan = static_cast<UINT>(height - (y0 + count));
    if (SetDIBits(port->dc, port->offscreenBitmap, startScan, static_cast<UINT>(count), bottomUp.data(),
                  reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS))
        return true;
    OSErr_NoteFailedCall(site);
    return false;
}

// Rounds down, where C++ division rounds towards zero: -3 by 8 gives -1, not 0. This keeps the bit
// shift in BitMap_CopyToPort between 0 and 7. The divisor has to be positive.
int32_t FloorDiv(int32_t a, int32_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

OSErr BitMap_CopyToPort(VwPort* port, const VwBitMap& bitmap) {
    if (!port || port->kind != kPortBitmap || !port->dc || !port->offscreenBitmap)
        return kStatusSystemFailure;
    if (!bitmap.baseAddress || bitmap.rowBytes <= 0) return paramErr;
    int32_t width = 0, height = 0;
    if (!BitmapSize(port->offscreenBitmap, width, height)) return OSErr_FromFailedCall(1227);
    BitmapOut out(port, 1209, 1214, 1292, 1295);
    if (!out.ok()) return kStatusSystemFailure;
    const Point o = port->origin;
    // Keeps the rows that the record and the image share. With origin v 10, an image of 20 rows
    // and a record from 5 to 25, y runs from 0 to 15, and image row 0 takes record row 10 + 0 - 5
    // = 5. No shared row is not an error.
    const int32_t y0 = std::max(0, bitmap.bounds.top - o.v);
    const int32_t y1 = std::min(height, bitmap.bounds.bottom - o.v);
    if (y1 <= y0) return noErr;
    const int32_t stride = DibRowBytes(width, 1);
    const int32_t count = y1 - y0;
    std::vector<uint8_t> rows(static_cast<size_t>(stride * count));
    // The horizontal distance is split into whole bytes and remaining bits. With the origin at 0
    // and the record starting at 3, the shift is -3, which becomes byte offset -1 and bit shift 5.
    const int32_t shiftBits = o.h - bitmap.bounds.left;
    const int32_t byteOffset = FloorDiv(shiftBits, 8), bitShift = shiftBits - byteOffset * 8;
    for (int32_t y = y0; y < y1; ++y) {
        const int32_t recordRow = o.v + y - bitmap.bounds.top;
        const uint8_t* src = bitmap.baseAddress + static_cast<int64_t>(recordRow) * bitmap.rowBytes;
        BitMap_ShiftRow(src, bitmap.rowBytes, byteOffset, bitShift,
                        &rows[static_cast<size_t>((y - y0) * stride)], stride);
    }
    // Both cases write the same rows in the same way; this just picks the site number noted on
    // failure.
    const bool direct = bitmap.bounds.left == o.h && bitmap.rowBytes == stride;
    return WriteRows(port, width, height, y0, rows, count, direct ? 1288 : 1272) ? noErr
                                                                                 : kStatusSystemFailure;
}

OSErr BitMap_CopyBitMaps(const VwBitMap& source, VwBitMap& destination, const Rect& s, const Rect& d,
                         int32_t mode) {
    VwPort* first = BitMap_NewPort(nullptr, 1, source.bounds);
    if (!first) return paramErr;
    Rect bounds = destination.bounds, moved = d;
    // Moves a destination with negative coordinates so that it starts at 0, and moves the target
    // rectangle with it: top -5 and bottom 10 become 0 and 15. Coordinates that are not negative
    // stay as they are.
    const int32_t dv = bounds.top < 0 ? -bounds.top : 0, dh = bounds.left < 0 ? -bounds.left : 0;
    bounds = Rect{bounds.top + dv, bounds.left + dh, bounds.bottom + dv, bounds.right + dh};
    moved = Rect{moved.top + dv, moved.left + dh, moved.bottom + dv, moved.right + dh};
    VwPort* second = BitMap_NewPort(nullptr, 1, bounds);
    if (second) {
        BitMap_CopyToPort(first, source);
        VwBitMap movedRecord = destination;
        movedRecord.bounds = bounds;
        // The destination's present bits go in first, because a mode may combine with them, and
        // because pixels outside the target rectangle are read back along with the rest.
        BitMap_CopyToPort(second, movedRecord);
        BitMap_CopyBits(first, second, s, moved, mode);
        BitMap_CopyFromPort(second, movedRecord);
        BitMap_DisposePort(second);
    }
    BitMap_DisposePort(first);
    return noErr;
}

OSErr BitMap_ReadPixels(VwPort* port, VwPixels& out, std::vector<RGBColor>& colors) {
    out = VwPixels{};
    if (!port || port->kind != kPortBitmap || !port->dc || !port->offscreenBitmap)
        return kStatusSystemFailure;
    BitmapOut swap(port, 1052, 1066, 1162, 1165);
    if (!swap.ok()) return kStatusSystemFailure;
    // Leaves room for a full table of 256 colours, since GetDIBits writes the table of an 8-bit
    // image behind the header.
    std::vector<uint8_t> infoBytes(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(infoBytes.data());
    int32_t width = 0, height = 0;
    BitmapSize(port->offscreenBitmap, width, height);
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = width;
    info->bmiHeader.biHeight = height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 8;
    info->bmiHeader.biCompression = BI_RGB;
    info->bmiHeader.biClrUsed = 256;
    // Without a buffer GetDIBits just completes the header, including the image size. If that size
    // is still 0, it is worked out from the row size and height.
    if (!GetDIBits(port->dc, port->offscreenBitmap, 0, 0, nullptr, info, DIB_RGB_COLORS))
        return OSErr_FromFailedCall(1095);
    out.rowBytes = DibRowBytes(width, 8);
    out.imageSize = info->bmiHeader.biSizeImage ? static_cast<int32_t>(info->bmiHeader.biSizeImage)
                                                : out.rowBytes * height;
    if (height > 0) out.rowBytes = out.imageSize / height;
    out.bytes.resize(static_cast<size_t>(out.imageSize));
    if (!GetDIBits(port->dc, port->offscreenBitmap, 0, static_cast<UINT>(height), out.bytes.data(), info,
                   DIB_RGB_COLORS)) {
        out = VwPixels{};
        return OSErr_FromFailedCall(1123);
    }
    // The rows arrive bottom first; exchanging them in pairs from both ends puts the top row
    // first. With an odd height the middle row stays in place.
    for (int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(out.bytes.begin() + top * out.rowBytes, out.bytes.begin() + (top + 1) * out.rowBytes,
                         out.bytes.begin() + bottom * out.rowBytes);
    const uint32_t used = info->bmiHeader.biClrUsed ? info->bmiHeader.biClrUsed : 256;
    colors.resize(std::min<uint32_t>(used, 256));
    for (size_t i = 0; i < colors.size(); ++i) {
        const RGBQUAD& q = info->bmiColors[i];
        // Multiplying by 257 spreads 8 bits over the full 16-bit range: 0 stays 0, 128 gives 32896
        // and 255 gives 65535.
        colors[i] = RGBColor{static_cast<uint16_t>(q.rgbRed * 257), static_cast<uint16_t>(q.rgbGreen * 257),
                             static_cast<uint16_t>(q.rgbBlue * 257)};
    }
    return noErr;
}

OSErr BitMap_ReadColours(VwPort* port, std::vector<uint32_t>& out, int32_t& width, int32_t& height) {
    out.clear();
    width = height = 0;
    if (!port || port->kind != kPortBitmap || !port->dc || !port->offscreenBitmap)
        return kStatusSystemFailure;
    BitmapOut swap(port, 1052, 1066, 1162, 1165);
    if (!swap.ok()) return kStatusSystemFailure;
    if (!BitmapSize(port->offscreenBitmap, width, height) || width <= 0 || height <= 0) return kStatusSystemFailure;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    out.resize(size_t(width) * size_t(height));
    // GetDIBits answers the number of rows it read, so a partly read image counts as a failure and
    // leaves the vector empty; width and height keep the image's size.
    if (GetDIBits(port->dc, port->offscreenBitmap, 0, static_cast<UINT>(height), out.data(), &info, DIB_RGB_COLORS) !=
        height) {
        out.clear();
        return OSErr_FromFailedCall(1124);
    }
    // The fourth byte of a 32-bit BI_RGB pixel has no defined value. Clearing it leaves
    // 0x00RRGGBB, so equal colours compare as equal numbers.
    for (uint32_t& pixel : out) pixel &= 0xFFFFFF;
    return noErr;
}

// --- Resizing --------------------------------------------------------------------------------------

int32_t BitMap_ResizePort(VwPort*& port, int32_t depth, Point size) {
    if (!port) return static_cast<int32_t>(kResizeFailed);
    Rect old;
    Port_GetPortRect(port, old);
    uint32_t flags = 0;
    if (Height(old) != size.v || Width(old) != size.h) flags |= kResizeSizeChanged;
    // Depth 0 asks for the frame port's depth, or 1 when there is no frame port.
    if (depth == 0) depth = App_FramePort() ? App_FramePort()->GetDepth() : 1;
    const int16_t current = port->offscreenBitmap ? port->GetDepth() : 0;
    if (depth != current) flags |= kResizeDepthChanged;
    if (!flags) return 0;
    VwPort* parent = Port_FromWindow(port->parentWindow);
    if (!parent) {
        Trace_Log('e', " Bitmap has no parent");
        return paramErr;
    }
    VwPort* fresh = BitMap_NewPort(parent, depth, Rect{0, 0, size.v, size.h});
    if (!fresh || !fresh->offscreenBitmap) {
        if (fresh) BitMap_DisposePort(fresh);
        return static_cast<int32_t>(kResizeFailed);
    }
    // The same rectangle on both sides keeps the picture at its size instead of scaling it to the
    // new one.
    BitMap_CopyBits(port, fresh, old, old, kSrcCopy);
    BitMap_DisposePort(port);
    // The caller's pointer is changed and the old port is gone, so other pointers to it become
    // invalid. On the failing returns above, the caller keeps the old port unchanged.
    port = fresh;
    return static_cast<int32_t>(flags);
}

void HandleOwner::Release() {
    // Clearing the handle afterwards makes a second release do nothing.
    if (handle_) Handle_Dispose(handle_);
    handle_ = nullptr;
}

void HandleOwner_Release(HandleOwner& owner) {
    owner.Release();
}
