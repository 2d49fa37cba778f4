// The pick region of a graphic: the area in window pixels that counts as a click on it, by the
// kind of shape — rings of plain circles, bands of ovals, frames of boxes, the two strips of a
// bracket pair, discs of symbols, the swept part of an arc's ring and a band along lines.
#include <algorithm>
#include <cmath>

#include "document/AtomGeometry.h"
#include "core/kvRound.h"
#include "drawing/ViewTransform.h"
#include "framework/Region.h"
#include "graphics/SVArrow.h"

namespace {

// Combines two regions into the first and disposes of the second.
void Combine(HRGN into, HRGN other, void (*op)(HRGN, HRGN, HRGN)) {
    // The first operand is also the destination, so a difference takes other away from into, never
    // the reverse.
    op(into, other, into);
    Region_Dispose(other);
}

// Each side moves in by d, so width and height shrink by 2 * d.
Rect Inset(Rect r, int32_t d) { return Rect{r.top + d, r.left + d, r.bottom - d, r.right - d}; }

bool IsBox(int32_t code, uint32_t flags) {
    return (code >= 39 && code <= 45) || (code >= 79 && code <= 82) || code == 103 || code == 104 ||
           (flags & GraphicFlag::Rectangle); // the bold boxes 111, 112, 119 and 120 as well
}

// Lives for one build only: it keeps references to the graphic and its view. The constructor
// dereferences the view, so the caller must have checked that there is one, as GetHitRegion does.
class HitRegionBuilder {
public:
    // Two tolerances are kept apart: e_ is in document units and covers half the line width plus
    // the hit tolerance, while t_ is added to pixel coordinates. A scale of 0 is replaced by 1
    // because s_ is a divisor.
    explicit HitRegionBuilder(const SVArrow& g)
        : g_(g), view_(*g.View()), flags_(g.Flags()), s_(view_.scale != 0 ? view_.scale : 1.0),
          e_(g.GetLineWidth() / 2 + g.GetHitTolerance()), t_(SVObject::PickTolerance()),
          r_(Geom_Distance(g.first, g.second)) {}

    // The first match wins, so the flags decide before the codes, and a graphic with a sweep is an
    // arc only if no earlier test took it. A line is what remains.
    HRGN Build() const {
        const int32_t code = g_.code;
        if (flags_ & GraphicFlag::Circle) return Circle();
        if (flags_ & (GraphicFlag::Oval | GraphicFlag::Orbital)) return Paths();
        if (IsBox(code, flags_)) return Box();
        if (code == 63 || code == 66 || code == 67 || (code >= 75 && code <= 78)) return Symbol();
        if (code >= 98 && code <= 100) return Region_NewRect(PixelBox(g_.bounds));
        if (g_.GetArcSweep() != 0) return Arc();
        return Line();
    }

private:
    // Points are built vertical coordinate first, in pixels as in the document.
    Point Px(const DPoint& p) const { return Point{View_DocToPixelY(view_, p.y), View_DocToPixelX(view_, p.x)}; }
    Rect PixelBox(const DRect& r) const { return View_DocRectToPixels(view_, r); }
    Rect Around(const DPoint& c, double h) const { return PixelBox(DRect{c.y - h, c.x - h, c.y + h, c.x + h}); }

    HRGN Polygon(const std::vector<DPoint>& points) const {
        std::vector<Point> pixels;
        for (const DPoint& p : points) pixels.push_back(Px(p));
        return Region_NewPolygon(pixels.data(), pixels.size());
    }

    // The centre is second and first lies on the rim. With radius 20 and e_ 4 the disc has radius
    // 24; the codes that lose their middle keep the ring from 16 to 24.
    HRGN Circle() const {
        HRGN region = Region_NewOval(Around(g_.second, r_ + e_));
        if (flags_ & GraphicFlag::Shadowed) {
            HRGN shadow = Region_NewOval(Around(g_.second, r_ + e_));
            // The shadow lies four line widths down and right, converted to pixels: width 2 at
            // scale 0.5 gives 16.
            const int32_t shift = kvRound(4 * g_.GetLineWidth() / s_);
            Region_Offset(shadow, shift, shift);
            Combine(region, shadow, Region_Union);
        }
        // The hole is cut after the shadow is added, so it also removes the part of the shadow
        // inside it.
        if (g_.code == 46 || g_.code == 101 || g_.code == 126)
            Combine(region, Region_NewOval(Around(g_.second, r_ - e_)), Region_Difference);
        return region;
    }

    HRGN Paths() const {
        HRGN region = Region_New();
        for (const auto* list : {&g_.outlines, &g_.secondOutlines})
            for (const GraphicOutline& outline : *list) {
                Combine(region, Polygon(outline), Region_Union);
                if (g_.code == 48 || g_.code == 102 || g_.code == 127) {
                    DRect b;
                    PointList_GetBounds(b, outline.data(), outline.size());
                    Combine(region, Region_NewRect(PixelBox(DRect{b.top + e_, b.left + e_, b.bottom - e_, b.right - e_})),
                            Region_Difference);
                }
            }
        return region;
    }

    HRGN Box() const {
        // The two points may be any opposite corners; sorting them makes adding and subtracting e_
        // below grow and shrink the box.
        const DRect box{std::min(g_.first.y, g_.second.y), std::min(g_.first.x, g_.second.x),
                        std::max(g_.first.y, g_.second.y), std::max(g_.first.x, g_.second.x)};
        HRGN region = Region_NewRect(PixelBox(DRect{box.top - e_, box.left - e_, box.bottom + e_, box.right + e_}));
        // A shaded or filled box counts over its whole area, so it returns before the middle is
        // cut out.
        if (flags_ & (GraphicFlag::Shaded | GraphicFlag::Filled)) return region;
        // The band is centred on the edge: a side from 0 to 100 with e_ 4 gives -4 to 104 less 4
        // to 96.
        const Rect inner = PixelBox(DRect{box.top + e_, box.left + e_, box.bottom - e_, box.right - e_});
        Combine(region, Region_NewRect(inner), Region_Difference);
        if (flags_ & GraphicFlag::BracketPair) {
            // The strips reach a sixteenth of the inner height inwards, at least 2 pixels: a
            // height of 160 gives 10.
            const int32_t a = std::max(2, std::abs((inner.bottom - inner.top) / 16));
            // The outer box lies about 2 * e_ / s_ pixels beyond the inner one, so twice that cuts
            // right through the top and bottom bands.
            const int32_t grow = kvRound(4 * e_ / s_);
            Combine(region, Region_NewRect(Rect{inner.top - grow, inner.left + a, inner.bottom + grow, inner.right - a}),
                    Region_Difference);
        }
        return region;
    }

    HRGN Symbol() const {
        // A disc round the first point: with the points 18 apart its radius is 2 for code 63 and 6
        // for the others.
        const double d = r_ * (g_.code == 63 ? 1.0 / 9 : 1.0 / 3);
        Rect box = Around(g_.first, d);
        // The tolerance is added after the conversion to pixels, so a tiny symbol keeps a margin
        // at any zoom.
        box = Rect{box.top - t_, box.left - t_, box.bottom + t_, box.right + t_};
        return Region_NewOval(box);
    }

    // Builds the full ring, keeps the part under the swept sector or an outline, then adds the two
    // ends. The centre is second and the arc starts at first.
    HRGN Arc() const {
        const DPoint& c = g_.second;
        const Rect box{View_DocToPixelY(view_, c.y - r_) - t_, View_DocToPixelX(view_, c.x - r_) - t_,
                       View_DocToPixelY(view_, c.y + r_) + t_, View_DocToPixelX(view_, c.x + r_) + t_};
        HRGN ring = Region_NewOval(box);
        // The outer oval lies t_ pixels outside the rim, so an inset of 2 * t_ puts the hole t_
        // inside it.
        Combine(ring, Region_NewOval(Inset(box, 2 * t_)), Region_Difference);
        const DPoint r{g_.first.y - c.y, g_.first.x - c.x};
        // This is r turned a quarter towards the sweep and doubled. A start 10 to the right of the
        // centre with a positive sweep gives 20 towards larger y.
        const DPoint q = g_.GetArcSweep() > 0 ? DPoint{2 * r.x, -2 * r.y} : DPoint{-2 * r.x, 2 * r.y};
        const auto at = [&](double kr, double kq) { return DPoint{c.y + kr * r.y + kq * q.y, c.x + kr * r.x + kq * q.x}; };
        std::vector<DPoint> sector;
        // The corners lie at least twice the radius out along an axis, so the polygon's outer
        // edges pass beyond the rim. Any sweep other than 90, 120 or 180 takes the three-quarter
        // shape.
        switch (std::abs(g_.GetArcSweep())) {
        case 90: sector = {c, at(2, 0), at(2, 1), at(0, 1), c}; break;
        case 120: sector = {c, at(2, 0), at(2, 1), at(-1, 1), c}; break;
        case 180: sector = {c, at(2, 0), at(2, 1), at(-2, 1), at(-2, 0), c}; break;
        default: sector = {c, at(2, 0), at(2, 1), at(-2, 1), at(-2, -1), at(0, -1), c}; break;
        }
        HRGN covered = Polygon(sector);
        for (const GraphicOutline& outline : g_.outlines) Combine(covered, Polygon(outline), Region_Union);
        Combine(ring, covered, Region_Intersect);
        // The ends lie on the sector's edges: a disc of the tolerance round each keeps them in.
        const double turn = g_.GetArcSweep() * 3.14159265358979323846 / 180;
        // The start turned by the signed sweep: 10 to the right and a sweep of 90 end 10 towards
        // larger y.
        const DPoint farEnd{c.y + r.x * std::sin(turn) + r.y * std::cos(turn), c.x + r.x * std::cos(turn) - r.y * std::sin(turn)};
        for (const DPoint& end : {g_.first, farEnd}) {
            const Point p{View_DocToPixelY(view_, end.y), View_DocToPixelX(view_, end.x)};
            // Added after the intersection, which would otherwise trim them. Right and bottom are
            // exclusive, so t_ 3 gives 9 pixels centred on the end.
            Combine(ring, Region_NewOval(Rect{p.v - t_ - 1, p.h - t_ - 1, p.v + t_ + 2, p.h + t_ + 2}), Region_Union);
        }
        return ring;
    }

    HRGN Line() const {
        const DPoint& p1 = g_.first;
        const DPoint& p2 = g_.second;
        if (p1.x != p2.x && p1.y != p2.y) {
            const double h = g_.GetHitTolerance();
            // A point square to the line from p1, then brought to distance h. From (0, 0) to x 30,
            // y 40 with h 5, the offset o becomes x 4, y -3.
            DPoint o{p1.y + (p1.x - p2.x), p1.x + (p2.y - p1.y)};
            Geom_PlaceAtDistance(o, p1, h);
            o = DPoint{o.y - p1.y, o.x - p1.x};
            // The offset turned to point backwards along the line, here x -3, y -4, so the band
            // also reaches h past both ends.
            const DPoint e{-o.x, o.y};
            const auto add = [](const DPoint& a, const DPoint& b, double k, const DPoint& c, double m) {
                return DPoint{a.y + k * b.y + m * c.y, a.x + k * b.x + m * c.x};
            };
            return Polygon({add(p1, o, 1, e, 1), add(p1, o, -1, e, 1), add(p2, o, -1, e, -1), add(p2, o, 1, e, -1),
                            add(p1, o, 1, e, 1)});
        }
        // Level, upright and zero-length lines come here; the last has no direction to build a
        // band from.
        const Rect box = PixelBox(DRect{std::trunc(std::min(p1.y, p2.y)), std::trunc(std::min(p1.x, p2.x)),
                                        std::trunc(std::max(p1.y, p2.y)), std::trunc(std::max(p1.x, p2.x))});
        // The extra 1 makes up for the exclusive edge: with t_ 3, a box of no height becomes 7
        // pixels high.
        return Region_NewRect(Rect{box.top - t_, box.left - t_, box.bottom + t_ + 1, box.right + t_ + 1});
    }

    const SVArrow& g_;
    const SVViewTransform& view_;
    const uint32_t flags_;
    const double s_;
    const double e_;
    const int32_t t_;
    const double r_;
};

} // namespace

void SVArrow::RegionDeleter::operator()(HRGN__* region) const { Region_Dispose(region); }

// The region is built once and stays owned by the graphic, so callers must not dispose of it.
// Without a view the answer is null.
HRGN SVArrow::GetHitRegion() const {
    if (hitRegion_) return hitRegion_.get();
    if (!View()) return nullptr;
    const_cast<SVArrow*>(this)->Update();
    // The builder reads the outlines and bounds, so stale geometry must be rebuilt before it runs.
    if (IsGeometryStale()) const_cast<SVArrow*>(this)->BuildGeometry();
    hitRegion_.reset(BuildHitRegion());
    return hitRegion_.get();
}

// The caller owns the result and must make sure that a view exists.
HRGN SVArrow::BuildHitRegion() const { return HitRegionBuilder(*this).Build(); }
