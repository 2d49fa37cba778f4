// The click of the current context menu.
#include "app/ContextClick.h"

ContextClick& ContextMenu_Click() {
    static ContextClick click;
    return click;
}

SVDrawing* Mouse_GetDrawing() {
    return ContextMenu_Click().drawing;
}

DPoint& Mouse_GetDocPoint(DPoint& out) {
    out = ContextMenu_Click().point;
    return out;
}
