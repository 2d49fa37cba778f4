// The object transform of texts: the anchor is mapped and the text moved by the difference, with
// the move recorded for undo. A label is moved by its atom, so only its own settings take part.
#include "document/Document.h"
#include "document/Undo.h"
#include "framework/portable/Geometry.h"
#include "text/SVText.h"

void SVText::Transform(const VwTransform& t) {
    SVObject::Transform(t);
    if (IsLabel()) return;
    const Document* document = GetDocument();
    const bool resizing = document && document->UndoCode() == UndoCode::Resize;
    if (resizing && wrapWidth_ > 0 && !Objects_ScaleStylesFlag()) return; // a fixed width stays put
    DPoint mapped;
    Transform_MapPoint(t, mapped, position_);
    if (mapped.x == position_.x && mapped.y == position_.y) return;
    Invalidate();
    MoveTo(mapped);
    Invalidate();
}
