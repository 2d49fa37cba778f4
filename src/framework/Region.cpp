// Windows regions in the toolbox manner.
#include "framework/Region.h"

#include "framework/portable/Status.h"

#include <vector>

namespace {

// Call sites of the system calls of this module.
constexpr int16_t kSiteSetEmpty = 275;
constexpr int16_t kSiteOffset = 299;
constexpr int16_t kSiteIntersect = 328;
constexpr int16_t kSiteUnion = 352;
constexpr int16_t kSiteDispose = 401;
constexpr int16_t kSiteCopy = 425;
constexpr int16_t kSiteDifference = 449;
constexpr int16_t kSiteIsEmpty = 473;
constexpr int16_t kSiteNewRect = 490;
constexpr int16_t kSiteNewOval = 491;
constexpr int16_t kSiteNewRoundRect = 492;
constexpr int16_t kSiteNew = 498;
constexpr int16_t kSiteBounds = 532;

HRGN Region_Checked(HRGN region, int16_t site) {
    if (!region) OSErr_FromFailedCall(site);
    return region;
}

void Region_Combine(HRGN result, HRGN a, HRGN b, int mode, int16_t site) {
    if (CombineRgn(result, a, b, mode) == ERROR) OSErr_FromFailedCall(site);
}

} // namespace

HRGN Region_New() {
    return Region_Checked(CreateRectRgn(0, 0, 0, 0), kSiteNew);
}

HRGN Region_NewRect(const Rect& r) {
    return Region_Checked(CreateRectRgn(r.left, r.top, r.right, r.bottom), kSiteNewRect);
}

HRGN Region_NewOval(const Rect& r) {
    return Region_Checked(CreateEllipticRgn(r.left, r.top, r.right, r.bottom), kSiteNewOval);
}

HRGN Region_NewRoundRect(const Rect& r, int32_t cornerWidth, int32_t cornerHeight) {
    return Region_Checked(CreateRoundRectRgn(r.left, r.top, r.right, r.bottom, cornerWidth, cornerHeight),
                          kSiteNewRoundRect);
}

HRGN Region_NewPolygon(const Point* points, size_t count) {
    HRGN region = nullptr;
    if (points && count > 0 && count <= INT32_MAX) {
        std::vector<POINT> corners(count);
        for (size_t i = 0; i < count; ++i)
            corners[i] = POINT{points[i].h, points[i].v};
        region = CreatePolygonRgn(corners.data(), static_cast<int>(count), ALTERNATE);
    }
    return region ? region : Region_New();
}

void Region_SetRect(HRGN region, const Rect& r) {
    if (!region) return;
    if (!SetRectRgn(region, r.left, r.top, r.right, r.bottom)) Trace_Text("Error: SetRectRgn");
}

void Region_SetEmpty(HRGN region) {
    if (region && !SetRectRgn(region, 0, 0, 0, 0)) OSErr_FromFailedCall(kSiteSetEmpty);
}

void Region_Offset(HRGN region, int32_t dx, int32_t dy) {
    if (OffsetRgn(region, dx, dy) == ERROR) OSErr_FromFailedCall(kSiteOffset);
}

void Region_Intersect(HRGN a, HRGN b, HRGN result) {
    Region_Combine(result, a, b, RGN_AND, kSiteIntersect);
}

void Region_Union(HRGN a, HRGN b, HRGN result) {
    Region_Combine(result, a, b, RGN_OR, kSiteUnion);
}

void Region_Difference(HRGN a, HRGN b, HRGN result) {
    Region_Combine(result, a, b, RGN_DIFF, kSiteDifference);
}

void Region_CopyTo(HRGN source, HRGN destination) {
    Region_Combine(destination, source, nullptr, RGN_COPY, kSiteCopy);
}

bool Region_PtIn(int32_t v, int32_t h, HRGN region) {
    return region && PtInRegion(region, h, v);
}

bool Region_RectIn(const Rect& r, HRGN region) {
    if (!region) return false;
    const RECT bounds{r.left, r.top, r.right, r.bottom};
    return RectInRegion(region, &bounds) != FALSE;
}

bool Rgn_IsEmpty(HRGN region) {
    if (!region) return true;
    RECT bounds;
    const int kind = GetRgnBox(region, &bounds);
    if (kind == ERROR) OSErr_FromFailedCall(kSiteIsEmpty);
    return kind == NULLREGION;
}

Rect Region_GetBounds(HRGN region) {
    RECT bounds;
    if (!region) return Rect{};
    if (GetRgnBox(region, &bounds) == ERROR) {
        OSErr_FromFailedCall(kSiteBounds);
        return Rect{};
    }
    return Rect{bounds.top, bounds.left, bounds.bottom, bounds.right};
}

void Region_Dispose(HGDIOBJ object) {
    if (object && !DeleteObject(object)) OSErr_FromFailedCall(kSiteDispose);
}
