// Searches for the object under a document point: from the top of the drawing order down, each
// object's own hit test decides, so the object drawn last is found first.
#pragma once

#include "framework/portable/Geometry.h"

class SVDrawing;
class SVObject;

SVObject* Drawing_FindTextObjectAt(const SVDrawing& drawing, const DPoint& point);
SVObject* Drawing_FindAttachedAt(const SVDrawing& drawing, const DPoint& point);
SVObject* Drawing_FindTableAt(const SVDrawing& drawing, const DPoint& point);
SVObject* Drawing_FindCurveAt(const SVDrawing& drawing, const DPoint& point);
// The topmost visible atom hit, not the skipped object and never an external connection point;
// atoms with a label win over unlabelled ones wherever they lie in the drawing order.
SVObject* Drawing_FindObjectAt(const SVDrawing& drawing, const DPoint& point, const SVObject* skip);
// The topmost visible object of any kind hit and not skipped. The last answer is kept for the
// same point, drawing, skipped object and state of the drawing's objects.
SVObject* Drawing_FindNextObjectAt(const SVDrawing& drawing, const DPoint& point, const SVObject* skip);
// The next FindNextObjectAt searches again (the window or one of its rectangles was invalidated,
// or an object was deleted).
void HitCache_ForgetDocument();
// Makes every invalidation of a document's window or of a rectangle of it forget the cache.
void HitCache_Install();
