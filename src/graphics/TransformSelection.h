// Moving and reshaping several objects at once: which atoms a transform of a selection carries,
// which bonds keep their shape and which stretch, with the bond crossings kept consistent and
// every change recorded for one undo; and the scaling of a selection about a fixed point.
#pragma once

#include "document/SVObject.h"
#include "framework/portable/Geometry.h"

class Document;
class SVDrawing;
class SvSelection;

// The selection's atoms that move, the bonds both of whose atoms move (rigid) and the bonds with
// one moving and one still atom (stretched).
struct TransformSplit {
    SVObjectSet rigid, stretched, moving;
};
TransformSplit Selection_SplitForTransform(SvSelection& selection);

// Applies the transform to the selection's objects (the undo group is "Move" unless something
// named it before); bond crossings are refreshed afterwards.
void Objects_TransformSelection(SvSelection& selection, const VwTransform& transform);
void Objects_TransformSet(const VwTransform& transform, const SVObjectSet& objects);
void Objects_UpdateCrossingsAfterTransform(SVDrawing* drawing, const TransformSplit& split);

// Scales the selection by sx and sy (sy 0: uniformly by sx about a lone labelled atom or a
// fixed-point graphic); refused with a message when it would carry the selection out of the
// window. Quiet: no offer to scale the document's settings with the drawing.
void Objects_ScaleSelection(SvSelection& selection, double sx, double sy, bool quiet);
// After a uniform scaling of a whole drawing: asks whether the document's drawing and text
// settings scale by the same factor.
void Document_OfferSettingsScale(Document* document, SvSelection& selection, double factor);

// True when the rectangle lies within the outer one.
bool Rect_IsInside(const Rect& r, const Rect& outer);
