// The document's offscreen image of its drawing area: making, resizing and checking the
// offscreen port the window's update routine draws through.
#include <algorithm>
#include <climits>
#include <cmath>

#include "document/Document.h"
#include "core/kvRound.h"
#include "document/SVDrawing.h"
#include "framework/BitMap.h"
#include "framework/Handle.h"
#include "framework/Port.h"
#include "framework/Window.h"

namespace {

constexpr int64_t kFixedAreaByteLimit = 4194304; // 4 MiB

int32_t Width(const Rect& r) { return r.right - r.left; }
int32_t Height(const Rect& r) { return r.bottom - r.top; }

// One axis of the drawing area in the window: the page centred when the window has room.
void PlaceAxis(int32_t wLow, int32_t wHigh, int32_t pLow, int32_t pHigh, int32_t& low, int32_t& high) {
    int32_t slack = (wHigh - wLow) - (pHigh - pLow);
    if (slack > 0) {
        low = wLow + slack / 2;
        high = low + pHigh;
    } else if (wLow < pLow) {
        low = pLow;
        high = wHigh;
    } else {
        low = wLow;
        high = std::min(wHigh, pHigh);
    }
}

} // namespace

DrawingAreaQuery& Document_DrawingAreaQuery() {
    static DrawingAreaQuery query = nullptr;
    return query;
}

bool& Document_OffscreenImageValid() {
    static bool valid = false;
    return valid;
}

Rect Document::GetDrawingAreaInWindow() const {
    Rect area;
    if ((App_IsMainWindowHidden() && !IsInPlaceActive()) || !port_ || !port_->window) return area;
    SVDrawing* drawing = CurrentDrawing();
    if (!drawing) return area;
    if (Document_DrawingAreaQuery()) return Document_DrawingAreaQuery()(*this);
    RECT client{};
    GetClientRect(port_->window, &client);
    Rect page = drawing->View()->DocRectToPixels(drawingArea_);
    PlaceAxis(client.left, client.right, page.left, page.right, area.left, area.right);
    PlaceAxis(client.top, client.bottom, page.top, page.bottom, area.top, area.bottom);
    return area;
}

Rect Document::NeededOffscreenArea() const {
    if (fixedDrawingArea_) {
        SVDrawing* drawing = CurrentDrawing();
        return drawing ? drawing->View()->DocRectToPixels(drawingArea_) : Rect{};
    }
    return GetDrawingAreaInWindow();
}

void Document::SyncOffscreenPalette() {
    if (offscreen_ && port_ && offscreen_->palette != port_->palette)
        Port_SetPalette(offscreen_, port_->palette, kPaletteBackground);
}

int32_t Document::EnsureOffscreenPort(bool create) {
    if (!port_ || Wind_Front() != port_) return offscreen_ ? 0 : -1;
    Rect needed = NeededOffscreenArea();
    if (offscreen_ && (offscreen_->width != Width(needed) || offscreen_->height != Height(needed)))
        DropOffscreenPort();
    int32_t result = 0;
    Point noted;
    if (offscreen_) {
        noted = Port_GetOrigin(offscreen_);
        Port_SetOrigin(offscreen_, 0, 0);
        Mem_BeginOperation();
        int32_t resized = BitMap_ResizePort(offscreen_, 0, Point{Height(needed), Width(needed)});
        Mem_EndOperation();
        if (resized < 0) return resized;
        result = resized != 0 ? 1 : 0;
    } else if (create) {
        updateArea_ = needed;
        offscreen_ = BitMap_NewPort(port_, 0, needed);
        if (!offscreen_) return INT32_MIN;
        noted = Port_GetOrigin(offscreen_);
    } else {
        return -1;
    }
    offscreenArea_ = needed;
    Port_SetOrigin(offscreen_, needed.left, needed.top);
    if (result != 0) return result;
    if (Port_GetOrigin(offscreen_) == noted) return 0;
    updateArea_ = needed;
    return 1;
}

bool Document::CanUseOffscreen() {
    SVDrawing* drawing = CurrentDrawing();
    double scale = drawing ? drawing->View()->scale : 1.0;
    if (scale == 0.0) scale = 1.0;
    int64_t width = kvRound((drawingArea_.right - drawingArea_.left) / scale);
    int64_t height = kvRound((drawingArea_.bottom - drawingArea_.top) / scale);
    int64_t depth = port_ ? port_->GetDepth() : 1;
    if (fixedDrawingArea_ && width * height * depth / 8 > kFixedAreaByteLimit) return false;
    return EnsureOffscreenPort(true) >= 0;
}

bool Document::IsOffscreenImageValid() {
    SyncOffscreenPalette();
    if (!offscreen_) return false;
    if (updateArea_.bottom != 0) return false;
    if (Document_OffscreenImageValid()) return true;
    if (EnsureOffscreenPort(false) < 0) return false;
    // An image that has just been moved to a scrolled area (or resized) holds the old picture
    // until it is drawn again.
    if (updateArea_.bottom != 0) return false;
    Rect area = NeededOffscreenArea();
    if (area == offscreenArea_) {
        Document_OffscreenImageValid() = true;
        return true;
    }
    updateArea_ = area;
    return false;
}

bool Document::BeginOffscreenDrawing() {
    int32_t result = EnsureOffscreenPort(true);
    if (result < 0) return false;
    if (result > 0) updateArea_ = offscreenArea_;
    Port_ClearClip(offscreen_);
    return true;
}

void Document::DropOffscreenPort() {
    if (offscreen_) BitMap_DisposePort(offscreen_);
    offscreen_ = nullptr;
}
