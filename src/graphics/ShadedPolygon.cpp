// Graded fills of polygons on a port.
#include "graphics/ShadedPolygon.h"

#include "drawing/DrawServices.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "framework/Region.h"
#include "framework/portable/Color.h"
#include "graphics/portable/PolygonShading.h"

#include <vector>

// Paints the whole polygon in the fore colour first and then lays the further step outlines over
// it, each in its own mix of fore and back. With a level count of 1 only the plain fill remains.
void Port_PaintShadedPoly(const VwPolygon& polygon, VwPort* port, double levels) {
    if (!port || polygon.points.size() < 2) return;
    if (BlackAndWhiteOutput() > 0) return Port_PaintPoly(port, &polygon);
    RGBColor fore, back;
    Color_FromColorRef(fore, port->foreColor);
    Color_FromColorRef(back, port->backColor);
    // The copies stay inside the outline: clip to it within the clip already set.
    std::vector<Point> pixels;
    // Point takes the vertical coordinate first, and the casts drop fractions toward zero.
    for (const DPoint& p : polygon.points) pixels.push_back(Point{int32_t(p.y), int32_t(p.x)});
    HRGN area = Region_NewPolygon(pixels.data(), pixels.size());
    VwSavedClip saved(port);
    if (HRGN clip = Port_GetClip(port)) {
        Region_Intersect(area, clip, area);
        Region_Dispose(clip);
    }
    Port_SetClip(port, area);
    Region_Dispose(area);
    Port_PaintPoly(port, &polygon);
    const ShadeHighlight highlight = Shade_ComputeHighlight(polygon.points);
    const int32_t n = Shade_LevelCount(levels);
    for (int32_t i = 1; i < n; ++i) {
        // The weight t * t falls quickly at first: with n = 4, a fore channel of 40000 over a back
        // of 0 gives 22500, 10000 and 2500, so the last step stays short of the back colour.
        const double t = 1 - double(i) / n;
        const auto channel = [t](uint16_t a, uint16_t b) {
            return static_cast<uint16_t>(b + (double(a) - double(b)) * t * t);
        };
        port->SetForeRGB(RGBColor{channel(fore.red, back.red), channel(fore.green, back.green),
                                  channel(fore.blue, back.blue)});
        VwPolygon step;
        step.points = Shade_StepOutline(polygon.points, highlight, i, n);
        Port_PaintPoly(port, &step);
    }
    port->SetForeRGB(fore);
    saved.Restore();
}
