// Offscreen bitmaps: ports of kind 1 whose context holds a bitmap of their own, copies between
// ports with the Mac transfer modes, masked copies, and moving images between offscreen ports and
// VwBitMap records (1 = black, top row first, rows padded to 4 bytes).
#pragma once

#include "framework/Handle.h"
#include "framework/Port.h"
#include "framework/portable/BitMapRecord.h"
#include "framework/portable/TransferModes.h"

#include <vector>

// A new offscreen port of the bounds' size, filled with its back colour, whose origin is the
// bounds' top-left; compatible with the port (none: the main port, or the screen without one).
// Depth 0 means 8; depth 1 makes a monochrome bitmap. None when it cannot be made.
VwPort* BitMap_NewPort(VwPort* port, int32_t depth, const Rect& bounds);
// A new offscreen port like BitMap_NewPort's over a 32-bit image drawn smoothly (lines, shapes and
// text anti-aliased) or crisp as asked, whatever the process-wide smooth drawing switch says.
VwPort* BitMap_NewImagePort(VwPort* port, const Rect& bounds, bool smooth);
void BitMap_DisposePort(VwPort* port);
// Copies, stretching when the sizes differ; failures are recorded.
void BitMap_CopyBits(VwPort* source, VwPort* destination, const Rect& s, const Rect& d, int32_t mode);
// Copies the source onto the destination where the mask is black.
void BitMap_CopyMask(VwPort* source, VwPort* mask, VwPort* destination, const Rect& s, const Rect& m,
                     const Rect& d);
// Image of a 1-bit offscreen port to and from a record; -1 for a port of another kind.
OSErr BitMap_CopyFromPort(VwPort* port, VwBitMap& bitmap);
OSErr BitMap_CopyToPort(VwPort* port, const VwBitMap& bitmap);
// BitMap_CopyBits between two records through offscreen ports; -50 when no port can be made.
OSErr BitMap_CopyBitMaps(const VwBitMap& source, VwBitMap& destination, const Rect& s, const Rect& d,
                         int32_t mode);

// 8-bit pixels of an offscreen port, top row first, and its colours.
struct VwPixels {
    std::vector<uint8_t> bytes; // empty on failure
    int32_t rowBytes = 0;
    int32_t imageSize = 0;
};
OSErr BitMap_ReadPixels(VwPort* port, VwPixels& out, std::vector<RGBColor>& colors);
// The colours of an offscreen port's pixels as drawn, 0x00RRGGBB, top row first, width x height
// of them: no palette stands between what was drawn and what is read.
OSErr BitMap_ReadColours(VwPort* port, std::vector<uint32_t>& out, int32_t& width, int32_t& height);

// Block transfer between contexts; into a metafile the source bitmap is recorded as
// device-independent bits. True when the transfer succeeded.
bool BitMap_Blit(HDC destination, int32_t dx, int32_t dy, int32_t dw, int32_t dh, HDC source, int32_t sx,
                 int32_t sy, int32_t sw, int32_t sh, uint32_t rasterOp);

// Result flags of BitMap_ResizePort.
constexpr uint32_t kResizeSizeChanged = 0x100000;
constexpr uint32_t kResizeDepthChanged = 0x120000;
constexpr uint32_t kResizeFailed = 0x80000000;
// Replaces an offscreen port by one of the size {height, width} and depth (0: the main port's)
// when either differs, copying the old image; answers the flags, 0 when nothing changed.
int32_t BitMap_ResizePort(VwPort*& port, int32_t depth, Point size);

// Holder of a handle that disposes of it at the end of its scope.
class HandleOwner {
public:
    explicit HandleOwner(VwHandle* handle = nullptr) : handle_(handle) {}
    ~HandleOwner() { Release(); }
    HandleOwner(const HandleOwner&) = delete;
    HandleOwner& operator=(const HandleOwner&) = delete;
    VwHandle* Get() const { return handle_; }
    void Release();

private:
    VwHandle* handle_;
};
void HandleOwner_Release(HandleOwner& owner);
