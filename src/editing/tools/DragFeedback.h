// What the drags with live feedback share: growing the area to copy to the window, drawing an
// object into the drag buffer, and the cursor hidden while the dragged end follows the pointer.
#pragma once

#include "document/SVObject.h"
#include "framework/portable/Geometry.h"

class SVDrawing;
class VwPort;

// Grows area by more; a rectangle without height or width counts as empty on either side.
void Drag_WidenRect(Rect& area, const Rect& more);
// The objects of the drawing whose bounds meet the object's, without it: what a drag buffer
// draws again where the object was.
SVObjectSet Drag_ObjectsMeeting(SVDrawing& drawing, const SVObject& object);
// Brings the object up to date and draws it into the port (nothing for no object or port).
void Drag_RenderObject(SVObject* object, VwPort* port);

// The cursor of a drag: hidden on request, shown again at the latest when the drag ends.
class DragCursor {
public:
    DragCursor() = default;
    ~DragCursor() { Hide(false); }
    DragCursor(const DragCursor&) = delete;
    DragCursor& operator=(const DragCursor&) = delete;
    void Hide(bool hide);

private:
    bool hidden_ = false;
};
