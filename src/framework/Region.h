// Wrappers of Windows regions in the toolbox manner. A none region is allowed where stated;
// failing system calls are recorded in the last-error record and the operation goes on.
#pragma once

#include "framework/portable/Geometry.h"

#include <windows.h>

#include <cstddef>

HRGN Region_New(); // empty
HRGN Region_NewRect(const Rect& r);
HRGN Region_NewOval(const Rect& r);
HRGN Region_NewRoundRect(const Rect& r, int32_t cornerWidth, int32_t cornerHeight);
// A polygon of port pixels, filled alternately; an empty region when it cannot be made.
HRGN Region_NewPolygon(const Point* points, size_t count);

void Region_SetRect(HRGN region, const Rect& r); // nothing for none
void Region_SetEmpty(HRGN region);               // nothing for none
void Region_Offset(HRGN region, int32_t dx, int32_t dy);
void Region_Intersect(HRGN a, HRGN b, HRGN result);
void Region_Union(HRGN a, HRGN b, HRGN result);
void Region_Difference(HRGN a, HRGN b, HRGN result);
void Region_CopyTo(HRGN source, HRGN destination);

bool Region_PtIn(int32_t v, int32_t h, HRGN region); // false for none
bool Region_RectIn(const Rect& r, HRGN region);      // false for none
bool Rgn_IsEmpty(HRGN region);                       // true for none
Rect Region_GetBounds(HRGN region);                  // all zero for none or on failure

// Deletes a region or any other drawing object; nothing for none.
void Region_Dispose(HGDIOBJ object);
