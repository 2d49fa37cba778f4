// Drawing primitives of VwPort: frame, paint, fill, erase, invert and highlight of rectangles,
// rounded rectangles, ovals, arcs, regions and polygons; text; scrolling and invalidation; and
// the 8 x 8 pattern bitmaps. Each maps to fixed Windows calls with a fixed pen and brush.
#pragma once

#include "framework/Port.h"
#include "framework/portable/PortDrawMath.h"

#include <vector>

class SVDrawing;

// Points in document units; with a drawing its view transform maps them to pixels, without one
// each coordinate is truncated toward zero.
struct VwPolygon {
    std::vector<DPoint> points;
    const SVDrawing* drawing = nullptr;
};

// How the document layer maps a drawing's coordinates to pixels (x when isY is false).
using PolygonPixelMapper = int32_t (*)(const SVDrawing* drawing, double value, bool isY);
void Polygon_SetPixelMapper(PolygonPixelMapper mapper);

// The operations below draw on the context the port holds unless their comment says otherwise.
void Port_FrameRect(VwPort* port, const Rect& r);
void Port_PaintRect(VwPort* port, const Rect& r);
void Port_FillRect(VwPort* port, const Rect& r, VwPattern pattern);
void Port_EraseRect(VwPort* port, const Rect& r);  // fetches a context for the call
void Port_InvertRect(VwPort* port, const Rect& r); // fetches a context and keeps it
void Port_HiliteRect(VwPort* port, const Rect& r);
void Port_PaintCaptionRect(VwPort* port, const Rect& r, bool active);
void Port_DrawRaisedBox(VwPort* port, const Rect& r, bool thin); // fetches a context for the call
void Port_FrameRoundRect(VwPort* port, const Rect& r, int32_t ovalWidth, int32_t ovalHeight);
void Port_PaintRoundRect(VwPort* port, const Rect& r, int32_t ovalWidth, int32_t ovalHeight);
void Port_FillRoundRect(VwPort* port, const Rect& r, int32_t ovalWidth, int32_t ovalHeight,
                        VwPattern pattern);
void Port_FrameOval(VwPort* port, const Rect& r);
void Port_PaintOval(VwPort* port, const Rect& r); // nothing without height or width
void Port_EraseOval(VwPort* port, const Rect& r);
void Port_FillOval(VwPort* port, const Rect& r, VwPattern pattern);
void Port_FrameArc(VwPort* port, const Rect& r, int16_t startAngle, int16_t arcAngle);
void Port_PaintArc(VwPort* port, const Rect& r, int16_t startAngle, int16_t arcAngle);
void Port_FrameRgn(VwPort* port, HRGN region);
void Port_PaintRgn(VwPort* port, HRGN region);
void Port_EraseRgn(VwPort* port, HRGN region);
void Port_InvertRgn(VwPort* port, HRGN region); // fetches a context for the call
void Port_HiliteRgn(VwPort* port, HRGN region);
void Port_FramePoly(VwPort* port, const VwPolygon* polygon);
void Port_PaintPoly(VwPort* port, const VwPolygon* polygon);
void Port_FillPoly(VwPort* port, const VwPolygon* polygon, VwPattern pattern);
void Port_ErasePoly(VwPort* port, const VwPolygon* polygon);

void Port_DrawChar(VwPort* port, char c);

// Adds a local rectangle or region to the window's update area without erasing.
void Port_InvalRect(VwPort* port, const Rect& r);
void Port_InvalRgn(VwPort* port, HRGN region);
// Invalidates the whole port rectangle.
void Port_InvalAll(VwPort* port);
// Scrolls the pixels of r by (dh, dv); updateRegion (the caller's) becomes the exposed strips of
// the port rectangle in local coordinates.
void Port_ScrollRect(VwPort* port, const Rect& r, int32_t dh, int32_t dv, HRGN updateRegion);

VwPattern Pattern_New(const uint8_t bytes[8]);
void Pattern_Dispose(VwPattern pattern);
// The first byte of each row, as stored (the complement of the bytes the pattern was made of).
void Pattern_GetBytes(VwPattern pattern, uint8_t bytes[8]);
void Pattern_InitStandard();
void Pattern_DisposeStandard();
VwPattern Pattern_Gray();
VwPattern Pattern_LightGray();
VwPattern Pattern_DarkGray();

// First step of the shell's start-up once the frame window exists: the standard patterns, then
// the list of open documents emptied (through the routine the document layer registers).
void Toolbox_Init();
void Toolbox_SetDocumentListReset(void (*reset)());
