// The window margins of a document: the rulers along the top and left edges with their XOR marks
// that follow the pointer, the cross-hair axes with their grid, the outline of a 35 mm slide, and
// the hit tests of the scroll bars and of the ruler band.
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"

class Document;
class VwControl;
class VwPort;

// Redraw the top and the left ruler when the document shows rulers.
void Document_DrawHorizontalRuler(Document& document);
void Document_DrawVerticalRuler(Document& document);
// Moves the marks of both rulers to column h and row v of the window (-1, or a position outside
// the drawing area, removes a mark).
void Document_TrackCrossHair(Document& document, int32_t h, int32_t v);
// Moves the four ruler marks of the selection to the rectangle's sides (a side outside the drawing
// area, or -1, takes its mark away).
void Document_TrackSelectionMarks(Document& document, const Rect& r);
// The cross-hair axes and grid; false when the document does not show them.
bool Document_DrawCrossHair(Document& document, VwPort* port);
// The slide outline; false when "Slide Guides" is off.
bool Document_DrawSlideGuides(Document& document, VwPort* port);
// The part code of the scroll bar (or pane scroll bar) under a screen point, the bar in out; 0 and
// none when no visible bar holds the point, 254 for an inactive bar.
int16_t Document_FindMarginControl(Document& document, ShortPoint where, VwControl*& out);
// A click (screen point) in the template pane strip or the ruler band: handled (a beep for the
// rulers) and true; false otherwise.
bool Document_ClickInMargin(Document* document, ShortPoint where);
// The measuring units of the rulers: the "Units" preference, inches for any unknown value.
int32_t Rulers_Units();
