// The port's smooth renderer: lines, polylines and filled polygons drawn anti-aliased through the
// 2-D library onto a device context whose pixels are a 32-bit image in memory (the document's
// offscreen image, bitmap exports), with the pen, brush, clip and origin the context holds. Every
// other context (windows, printers, recorded pictures, 1- and 8-bit images) and every raster
// operation other than a plain copy (XOR feedback, highlighting, bit-clear erasing) keeps the
// crisp GDI drawing: each call answers false and the caller draws with GDI.
#pragma once

#include <windows.h>

#include <cstddef>

// The process-wide switch of smooth drawing: on unless the environment holds
// SKELVANE_ALIASED_DRAWING (for comparing the two renderings).
bool& Port_SmoothDrawing();

// A top-down 32-bit image compatible with the display context, or none when the context is not a
// 32-bit display (the caller then makes a compatible bitmap).
HBITMAP PortCairo_NewImage(HDC like, int width, int height);
// Called before such an image is deleted.
void PortCairo_ForgetImage(HBITMAP image);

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
