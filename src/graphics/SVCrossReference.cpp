/*
 * Gives a text caption widened bounds and a jump to the sequence it repeats, and makes new ones
 * registered with their drawing.
 */
#include "graphics/SVCrossReference.h"

#include <new>

#include "document/SVDrawing.h"
#include "graphics/WordLink.h"

SVCrossReference::SVCrossReference(SVDrawing* drawing) : SVText(drawing, nullptr) {}

DRect& SVCrossReference::GetBounds(DRect& out) const {
    SVText::GetBounds(out);
    out.top -= 40;
    out.left -= 20;
    out.right += 40;
    return out;
}

void SVCrossReference::GoToReference() {
    try {
        WordLink_GoToReference(*this);
    } catch (const WordLinkError&) {
        // the link's failure ends the jump; what it wrote of the history stays
    }
}

// Answers 0 even when the jump ended early, because GoToReference keeps the link's error to
// itself.
OSErr SVCrossReference::Open(int32_t) {
    GoToReference();
    return 0;
}

SVCrossReference* Drawing_CreateCrossReference(SVDrawing* drawing, int32_t requestedID) {
    if (!drawing) return nullptr;
    // A failed allocation gives null here instead of throwing.
    SVCrossReference* reference = new (std::nothrow) SVCrossReference(drawing);
    if (!reference) return nullptr;
    drawing->AppendToKindList(reference);
    drawing->RegisterObject(reference, requestedID);
    return reference;
}
