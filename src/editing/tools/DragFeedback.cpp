// Shared pieces of the drags' feedback.
#include "editing/tools/DragFeedback.h"

#include "document/SVDrawing.h"
#include "document/SVObject.h"
#include "document/Undo.h"
#include "drawing/ObjectDrawing.h"
#include "framework/Cursor.h"

// Gives the drags their common feedback: growing a dirty rectangle without letting empty ones
// stretch it, finding objects whose bounds meet another's, drawing one object up to date, and
// hiding the cursor in balanced pairs.
void Drag_WidenRect(Rect& area, const Rect& more) {
    if (more.bottom <= more.top || more.right <= more.left) return;
    if (area.bottom <= area.top || area.right <= area.left) {
        area = more;
        return;
    }
    Rect_Union(area, area, more);
}

SVObjectSet Drag_ObjectsMeeting(SVDrawing& drawing, const SVObject& object) {
    DRect bounds;
    object.GetBounds(bounds);
    SVObjectSet set;
    for (SVObject* other : drawing.Objects()) {
        if (other == &object) continue;
        DRect b;
        other->GetBounds(b);
        // Bounds that merely touch count as meeting.
        if (b.top <= bounds.bottom && bounds.top <= b.bottom && b.left <= bounds.right && bounds.left <= b.right)
            set.insert(other);
    }
    return set;
}

void Drag_RenderObject(SVObject* object, VwPort* port) {
    if (!object || !port) return;
    object->Update();
    Object_Render(object, port, nullptr, 0);
}

void DragCursor::Hide(bool hide) {
    // Repeated requests are dropped, so each Cursor_Hide made here is matched by at most one
    // Cursor_Show.
    if (hide == hidden_) return;
    if (hide)
        Cursor_Hide();
    else
        Cursor_Show();
    hidden_ = hide;
}
