// Test support: what a document window shows as the last step left it, against a fresh redraw of
// the same document. Not part of the program.
#pragma once

#include <algorithm>
#include <cstddef>
#include <ostream>

#include "document/Document.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/tests/WindowShot.h"

#include <windows.h>

namespace analysiswin {

// The pixels that differ between the window as the pending paint leaves it and the window drawn
// afresh from the document (offscreen image dropped, whole window invalidated), and the box
// around them.
struct RedrawDifference {
    size_t pixels = 0;
    RECT box{};
};
inline ::std::ostream& operator<<(::std::ostream& out, const RedrawDifference& d) {
    return out << d.pixels << " pixels in (" << d.box.left << "," << d.box.top << ")-(" << d.box.right << ","
               << d.box.bottom << ")";
}

inline RedrawDifference UnlikeRedraw(Document* document, HWND window) {
    docwin::Pump();
    UpdateWindow(window);
    const WindowPixels shown = Window_CapturePixels(window);
    document->DropOffscreenPort();
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    docwin::Pump();
    const WindowPixels fresh = Window_CapturePixels(window);
    RedrawDifference d;
    if (shown.pixels.size() != fresh.pixels.size()) {
        d.pixels = fresh.pixels.size();
        return d;
    }
    d.box = RECT{fresh.width, fresh.height, 0, 0};
    for (int y = 0; y < fresh.height; ++y)
        for (int x = 0; x < fresh.width; ++x) {
            const size_t i = size_t(y) * size_t(fresh.width) + size_t(x);
            if ((shown.pixels[i] & 0xFFFFFF) == (fresh.pixels[i] & 0xFFFFFF)) continue;
            ++d.pixels;
            d.box = RECT{std::min<LONG>(d.box.left, x), std::min<LONG>(d.box.top, y), std::max<LONG>(d.box.right, x + 1),
                         std::max<LONG>(d.box.bottom, y + 1)};
        }
    return d;
}

} // namespace analysiswin
