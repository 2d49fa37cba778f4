#include "framework/portable/ScreenArea.h"

#include <algorithm>

void ScreenArea_FitTaskBar(ScreenBox& a, const ScreenBox& bar) {
    if (bar.top > (a.top + a.bottom) / 2) a.bottom = bar.top;
    if (bar.left > (a.left + a.right) / 2) a.right = bar.left;
    if (bar.bottom < (a.top + a.bottom) / 2) a.top = bar.bottom;
    if (bar.right < (a.left + a.right) / 2) a.left = bar.right;
}

void ScreenArea_FitWindow(ScreenBox& a, const ScreenBox& w) {
    if (w.bottom >= a.bottom && w.top >= (a.bottom + a.top) / 2 && w.top < a.bottom) a.bottom = w.top;
    if (w.right >= a.right && w.left >= (a.right + a.left) / 2 && w.left < a.right) a.right = w.left;
    if (a.top >= w.top && (a.top + a.bottom) / 2 >= w.bottom && a.top < w.bottom) a.top = w.bottom;
    if (a.left >= w.left && (a.left + a.right) / 2 >= w.right && a.left < w.right) a.left = w.right;
}

CascadePlacement Window_CascadePlacement(const CascadeInput& in) {
    CascadePlacement p;
    p.x = in.x;
    p.width = in.outerWidth - in.x + 16;
    p.height = in.outerHeight - in.y + 16;
    // Never above the area: on a client shorter than 256 pixels the caption went out of reach.
    p.y = std::max(0, std::min(in.y, in.areaHeight - 256));
    p.width = std::min(p.width, in.areaWidth - p.x - 64);
    p.height = std::min(p.height, in.areaHeight - p.y - 64);
    // A client too short, or a cascade run too far right, leaves no room by the rules above: the
    // window then starts at the area's edge with what the area holds.
    if (p.height <= 0) p.height = std::max(1, std::min(in.outerHeight + 16, in.areaHeight - p.y));
    if (p.width <= 0) {
        p.x = 0;
        p.width = std::max(1, std::min(in.outerWidth + 16, in.areaWidth - 64));
    }
    return p;
}
