// The arithmetic of the view transform: the one rounding rule from document units to pixels, the
// conversions that need no drawing (unmagnified screen pixels, screen-scale rectangles), the
// inclusive point-near test and the document-rectangle helpers of the drawing code.
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"

// The plain values of a view transform: origin, scale (document units per pixel; 0 means one unit
// per pixel) and the pixel offset of a drawing nested in another one ((0, 0) at the top level).
struct ViewValues {
    double originX = 0.0;
    double originY = 0.0;
    double scale = 15.0;
    Point offset;
};

// R(d): d / scale (d itself for scale 0) plus a half of the sign of d, truncated toward zero.
int32_t View_RoundToPixels(double distance, double scale);

int32_t View_DocToPixelX(const ViewValues& v, double x); // offset h + R(x - origin x)
int32_t View_DocToPixelY(const ViewValues& v, double y); // offset v + R(y - origin y)
int32_t View_DocToViewX(const ViewValues& v, double x);  // R(x - origin x)
int32_t View_DocToViewY(const ViewValues& v, double y);  // R(y - origin y)
double View_PixelToDocX(const ViewValues& v, int32_t h);  // not rounded
double View_PixelToDocY(const ViewValues& v, int32_t row);
Rect View_DocRectToPixels(const ViewValues& v, const DRect& r); // field by field, no normalising
Rect View_DocRectToView(const ViewValues& v, const DRect& r);
DRect View_PixelRectToDoc(const ViewValues& v, const Rect& r);
// A view rectangle in pixels of the unmagnified screen: unchanged at the screen scale, otherwise
// each field times scale / screen scale plus 0.5, truncated (also for negative fields).
Rect View_RectToScreenScale(const Rect& r, double scale, double screenScale);

// The screen scale: document units per screen pixel at 100 % (1440 / logical pixels per inch).
// The shell sets it once at start-up; 15 until then.
double& Drawing_ScreenScale();

// A document rectangle at the screen scale without a view: each truncated coordinate divided by
// the truncated screen scale, halves away from zero, clamped to -32768..32767.
Rect Rect_FromDocRect(const DRect& r);
DRect Rect_ToDocRect(const Rect& r); // each field times the screen scale, not rounded

// 1 when (x, y) lies within tolerance of the centre on both axes, bounds included, else 0.
int32_t Geom_PointNear(double x, double y, double centreX, double centreY, double tolerance);

bool DocRect_Equal(const DRect& a, const DRect& b);
// Intersection whose height and width are never negative (empty when the two do not meet).
DRect DocRect_Intersect(const DRect& a, const DRect& b);
