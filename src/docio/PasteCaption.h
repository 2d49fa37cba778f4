// Pasted plain text as a caption: made in the document's current drawing, centred on a point and
// kept inside the visible drawing area, wrapped to the area's width when it is wider.
#pragma once

#include <string>

#include "framework/portable/Geometry.h"

class Document;
class SVText;

// The caption of the text (the style runs of source when given) centred on the point (document
// units), its centre kept left of the drawing area's right edge less 10 pixels; a text wider than
// the area less 10 pixels is wrapped to that width. Laid out, refreshed and selected. False when
// no caption could be made.
bool Document_PasteTextAsCaption(Document& document, const std::string& text, const SVText* source,
                                 const DPoint& point);
