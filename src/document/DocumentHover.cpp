// The hover reference of a document: which object under the pointer is highlighted, with which
// part, and the moves of the highlight from one object to the next.
#include "document/Document.h"

#include "document/SVDrawing.h"
#include "document/SVObject.h"
#include "document/Undo.h"
#include "framework/Port.h"

void Document::SetHoverObject(SVObject* object) {
    ChangeHover(object);
    if (object) lastHoverObject_ = object;
}

void Document::SetHoverReference(SVObject* object, int32_t part) {
    hoverObject_ = object;
    hoverPart_ = object ? part : -1;
}

void Document::ChangeHover(SVObject* object) {
    if (object ? hoverObject_ == object && hoverPart_ == object->FirstHotPart() : !hoverObject_) return;
    if (!port_) return SetHoverReference(object, object ? object->FirstHotPart() : -1);
    VwPortDC dc(port_);
    if (SVObject* shown = hoverObject_) {
        // The highlight goes with the parts it was shown with.
        const SVPartSet present = shown->HotParts();
        shown->HotParts() = SVPartSet::OfPart(hoverPart_);
        shown->HideHover();
        shown->HotParts() = present;
        SetHoverReference(nullptr, -1);
    }
    if (object) {
        object->ShowHover();
        SetHoverReference(object, object->FirstHotPart());
    }
}
