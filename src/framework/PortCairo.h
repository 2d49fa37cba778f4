// The port's smooth renderer: lines, polylines, polygons, rounded rectangles, ovals, arcs, pies,
// Bézier curves and text drawn anti-aliased through the 2-D library onto a device context whose pixels
// are a 32-bit image in memory (the document's offscreen image, bitmap exports, palette
// pictures), with the pen, brush, clip and origin the context holds. Every other context
// (windows, printers, recorded pictures, 1- and 8-bit images) and every raster operation other
// than a plain copy (XOR feedback, highlighting, bit-clear erasing) keeps the crisp GDI drawing:
// each call answers false and the caller draws with GDI.
#pragma once

#include <windows.h>

#include <cstddef>

// The process-wide switch of smooth drawing: on unless the environment holds
// SKELVANE_SMOOTH_DRAWING=0 (images made while it is off are drawn by GDI alone, for comparison).
bool& Port_SmoothDrawing();
// The switch of smooth text, under the one of smooth drawing: on unless the environment holds
// SKELVANE_SMOOTH_TEXT=0.
bool& Port_SmoothText();
// True where text drawn on the context is drawn smoothly.
bool PortCairo_DrawsText(HDC dc);

// A top-down 32-bit image compatible with the display context, or none when smooth drawing is off
// or the context is not a 32-bit display (the caller then makes a compatible bitmap).
HBITMAP PortCairo_NewImage(HDC like, int width, int height);
// Called before such an image (or one PortCairo_NewDrawnImage made) is deleted.
void PortCairo_ForgetImage(HBITMAP image);

// A top-down 32-bit image like PortCairo_NewImage's, on any context (a display, a printer, none),
// drawn as asked whatever the process-wide switches say: smoothly, text included, or crisp by
// GDI alone. For pictures whose smoothing is the user's choice (bitmap exports, printed bands).
enum class PortCairoDrawing { Smooth, Crisp };
HBITMAP PortCairo_NewDrawnImage(HDC like, int width, int height, PortCairoDrawing drawing);

// True when the context's pixels are drawn smoothly (the switch on, a 32-bit top-down image
// selected, plain copy, no world transform).
bool PortCairo_Draws(HDC dc);

// Each draws what the GDI call of the same name would and answers true, or draws nothing and
// answers false when the context is not drawn smoothly or its pen or brush is not solid.
// Coordinates are the context's logical ones.
bool PortCairo_LineTo(HDC dc, POINT from, POINT to);
bool PortCairo_Polyline(HDC dc, const POINT* points, size_t count);
bool PortCairo_Polygon(HDC dc, const POINT* points, size_t count);
bool PortCairo_Ellipse(HDC dc, const RECT& box);
// A rectangle with rounded corners; false for square ones, which GDI draws exactly.
bool PortCairo_RoundRect(HDC dc, const RECT& box, int cornerWidth, int cornerHeight);
// An arc or a pie of the box's oval between the radials through start and end, in the
// context's arc direction.
bool PortCairo_Arc(HDC dc, const RECT& box, POINT start, POINT end);
bool PortCairo_Pie(HDC dc, const RECT& box, POINT start, POINT end);
// Cubic Bézier segments: a start point and three points for each segment.
bool PortCairo_PolyBezier(HDC dc, const POINT* points, size_t count);
// Text at (x, y) as TextOutA draws it in a transparent background mode (alignment, current
// position, escapement), each glyph's outline filled smoothly at GDI's own glyph positions; false
// for bitmap fonts, underlined or struck-out text and double-byte text.
bool PortCairo_TextOut(HDC dc, int x, int y, const char* text, int length);
