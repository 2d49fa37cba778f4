// Line helpers shared by the drawing of graphics, bonds and curves: the port's pen width from a
// width in document units, and wide and dashed wide lines painted as polygons.
#pragma once

class SVDrawing;
class VwPort;

// Pen size in pixels from a width in document units: less 0.0001 on a printing port, divided by
// the view scale, halves away from zero, at least 1.
void Drawing_SetPortPenWidth(const SVDrawing& drawing, VwPort* port, double width);

// A line of the width between two document points (x first): one pixel wide up to 1.5 pixels,
// else the quadrilateral of the segment widened by half the width to each side, its offset
// snapped to half pixels, over a one-pixel centre line pulled in by 1.5 pixels at the ends.
void Drawing_DrawWideLine(const SVDrawing& drawing, VwPort* port, double x1, double y1, double x2, double y2,
                          double width);

// Dashes and gaps of the dash length alternate from the first point; each dash is a wide line,
// the one that reaches the second point ends there. Nothing for a line of no length.
void Drawing_DrawDashedWideLine(const SVDrawing& drawing, VwPort* port, double x1, double y1, double x2,
                                double y2, double width, double dashLength);
