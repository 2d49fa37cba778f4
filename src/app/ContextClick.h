// The right click that opened the current context menu: the drawing under it (none outside a
// context menu) and the point in that drawing's document units. The shell's context menu sets
// it; the commands the menu runs read it.
#pragma once

#include "framework/portable/Geometry.h"

class SVDrawing;

struct ContextClick {
    SVDrawing* drawing = nullptr;
    DPoint point{};
};
ContextClick& ContextMenu_Click();

SVDrawing* Mouse_GetDrawing();
DPoint& Mouse_GetDocPoint(DPoint& out);
