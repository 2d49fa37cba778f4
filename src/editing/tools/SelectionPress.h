// The press of the selection tool (lasso and marquee): handles of the selection frame scale or
// rotate the selection, a press on an object selects it (Shift adds or removes, a double click
// takes its related objects too) and a held press drags the selection or a lone atom; a press on
// empty space selects by a lasso path or a marquee rectangle.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/portable/Geometry.h"

class SVDrawing;
class SVObject;

void Tool_SelectionPress(SVDrawing* drawing, Point where, int32_t clickCount, bool stillDown, bool shift,
                         bool option, bool control);

// A region of window pixels made by the lasso or the marquee.
struct SelectionRegion {
    bool empty = true;
    bool isRect = false;
    Rect rect{};
    std::vector<Point> path; // the lasso from the start, closed back to it
    bool Contains(Point p) const;
    bool Meets(const Rect& r) const;
};

SelectionRegion Tool_TrackLasso(SVDrawing* drawing, Point start);
SelectionRegion Tool_TrackMarquee(SVDrawing* drawing, Point start);
// Selects (or deselects) the object's highlighted parts, with related its structure; then the
// drawing's layout is stale and the window is brought up to date.
void Tool_SelectObject(SVObject* object, bool select, bool related);
// Selects the objects of the drawing in the region; with shift each one changes its state.
void Tool_SelectInRegion(SVDrawing* drawing, const SelectionRegion& region, bool shift);
// 1 on the scale handle (bottom-right corner of the selection frame), 2 on the rotation handle
// (top-right), else 0.
int32_t Drawing_HitSelectionHandle(SVDrawing* drawing, Point where);

// What the press needs of the shell's selection operations. Empty entries: nothing happens.
struct SelectionPressServices {
    // Drags the selection (a copy with copy set); its own tracking and undo.
    void (*dragSelection)(SVDrawing& drawing, Point where, bool copy) = nullptr;
    // Resizes the selection by its handle.
    void (*dragScale)(SVDrawing& drawing, Point where, bool copy) = nullptr;
    // The Scale and Rotate commands for the selection, and the drag of the rotation handle.
    void (*scaleCommand)(SVDrawing& drawing) = nullptr;
    void (*rotateCommand)(SVDrawing& drawing) = nullptr;
    void (*rotationDrag)(SVDrawing& drawing, Point where) = nullptr;
    // Whether the selection can be scaled or rotated (none: asks the selected objects).
    bool (*canScale)(SVDrawing& drawing) = nullptr;
    bool (*canRotate)(SVDrawing& drawing) = nullptr;
};
SelectionPressServices& Tool_SelectionServices();
