// The geometry of graphics from their two points and their type.
#include "graphics/portable/ArrowGeometry.h"

#include <algorithm>
#include <cmath>

#include "drawing/portable/BondPieces.h"
#include "drawing/portable/BezierPoints.h"
#include "graphics/portable/GraphicTypes.h"

namespace {

// Angles here are in radians measured from x towards y; sweeps arrive in degrees and are
// multiplied by kPi / 180.
constexpr double kPi = 3.14159265358979323846;

double Distance(const DPoint& a, const DPoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }
// Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3, and v and -v always land on
// opposite values.
double RoundAway(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

// Four zeros mean "no rectangle yet"; Unite relies on this so that such a rectangle does not pull
// the origin into a union.
bool IsEmpty(const DRect& r) { return r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0; }

// Unlike Unite this has no test for an empty rectangle, so r must already cover a real point;
// otherwise the origin stays inside the result.
void AddPoint(DRect& r, const DPoint& p) {
    r.top = std::min(r.top, p.y);
    r.bottom = std::max(r.bottom, p.y);
    r.left = std::min(r.left, p.x);
    r.right = std::max(r.right, p.x);
}

void Unite(DRect& r, const DRect& other) {
    if (IsEmpty(other)) return;
    if (IsEmpty(r)) {
        r = other;
        return;
    }
    r = DRect{std::min(r.top, other.top), std::min(r.left, other.left), std::max(r.bottom, other.bottom),
              std::max(r.right, other.right)};
}

void Grow(DRect& r, double h) { r = DRect{r.top - h, r.left - h, r.bottom + h, r.right + h}; }

// h is half the side: h = 3 gives a square 6 wide. DRect and DPoint both list the vertical value
// first.
DRect Square(const DPoint& c, double h) { return DRect{c.y - h, c.x - h, c.y + h, c.x + h}; }

// Holds the state of one computation: the input by reference, so the input must outlive the
// builder, and the result that the steps of Build fill in turn. Later steps read what earlier ones
// left in out_, above all shaftEnd and bounds.
class Builder {
public:
    explicit Builder(const ArrowGeometryInput& in)
        : in_(in), flags_(GraphicType_Flags(in.code)), s_(in.scale != 0 ? in.scale : 1),
          r_(Distance(in.p1, in.p2)) {
        // The shaft reaches p1 unless BuildArrowHead pulls it back to make room for a head.
        out_.shaftEnd = in.p1;
    }

    // The order matters. FirstBounds assigns the bounds, so the outlines can be merged only after
    // it; Extensions then widens or replaces that union, and the final margin goes round the
    // finished rectangle.
    ArrowGeometry Build() {
        if (flags_ & GraphicFlag::Oval) BuildOvalOutline();
        else if (in_.code == 43) BuildRectangleShadow();
        else if (flags_ & GraphicFlag::Orbital) BuildOrbitalLobes();
        else BuildArrowHead();
        FirstBounds();
        for (const auto* list : {&out_.outlines, &out_.secondOutlines})
            for (const GraphicOutline& outline : *list) {
                DRect b;
                PointList_GetBounds(b, outline.data(), outline.size());
                Unite(out_.bounds, b);
            }
        Extensions();
        Grow(out_.bounds, FinalMargin());
        return out_;
    }

private:
    double Px() const { return s_; }
    bool Bold() const { return flags_ & GraphicFlag::Bold; }

    void AddOutline(std::vector<GraphicOutline>& list, GraphicOutline outline) {
        // A single point draws nothing, so shorter outlines never reach the lists or the bounds.
        if (outline.size() >= 2) list.push_back(std::move(outline));
    }

    // --- Heads ---------------------------------------------------------------------------------

    void BuildArrowHead() {
        // Class 0 has no head: both outline lists stay empty and shaftEnd stays at p1.
        const int32_t headClass = GraphicType_HeadClass(in_.code);
        if (headClass == 0) return;
        const DPoint& p1 = in_.p1;
        const DPoint& p2 = in_.p2;
        const bool curved = flags_ & GraphicFlag::SweepClass;
        double h;
        if (!curved && !(r_ >= Px())) return; // below a pixel (or not a length): no head, the shaft ends at p1
        if (!curved) {
            // The head length u follows the line width but is at least 8 pixels. Class 1 with
            // width 1 and a pixel of 1 gives 1 * 40 / 4 = 10; bold doubles the factor, giving 20.
            double factor = headClass == 1 ? 40 : headClass == 2 ? 60 : 90;
            if (Bold()) factor *= 2;
            double u = std::max(in_.lineWidth * factor / 4, 8 * Px());
            // Short arrows keep at least a third of their length as shaft: for r_ = 6 a head of 10
            // is cut to 4.
            u = std::min(u, 2 * r_ / 3);
            // The shaft stops in the notch of the head, at 7/8 of its length: 8.75 from p1 when u
            // is 10. HeadPolygons multiplies by 8/7 to get u back, so the two factors must change
            // together.
            out_.shaftEnd = DPoint_Add(p1, DPoint_Scale(DPoint_Subtract(p2, p1), 0.875 * u / r_));
            h = 4;
        } else {
            // On an arc the head is measured as a chord o, 27/32 of d. Width 1 and a pixel of 1
            // give d = 8 and o = 6.75.
            const double d = std::max(8 * in_.lineWidth, 8 * Px());
            const double o = 0.84375 * d;
            const double root = r_ * r_ - o * o / 4;
            // The angle that a chord of length o takes up on a circle of radius r_: o = 6.75 and
            // r_ = 50 give about 7.7 degrees. When the chord does not fit the circle, root is not
            // positive and the angle becomes half a turn, which the next line limits.
            double e = 2 * std::atan2(o / 2, root > 0 ? std::sqrt(root) : 0);
            // The head may use at most about 11.6 percent of the sweep, so 90 degrees allow some
            // 10.5 and a sweep of 0 allows none.
            e = std::min(e, std::fabs(double(in_.sweep)) * 0.116355 * kPi / 180);
            // The head reaches back from p1 into the arc, so its angle takes the sign of the
            // sweep.
            if (in_.sweep < 0) e = -e;
            const double c = std::cos(e), sn = std::sin(e);
            // Rotates p1 about the centre p2 by e, which keeps the shaft end on the arc.
            out_.shaftEnd = DPoint{p2.y + c * (p1.y - p2.y) + sn * (p1.x - p2.x),
                                   p2.x + c * (p1.x - p2.x) - sn * (p1.y - p2.y)};
            h = 5;
        }
        HeadPolygons(h);
    }

    // A half-width component moved away from zero, and made one pixel when it is smaller.
    double Widen(double v) const {
        // Zero stays zero because HeadPolygons tests for it to recognise a shaft that runs along
        // an axis.
        if (v == 0) return 0;
        v += v > 0 ? 1 / s_ : -1 / s_;
        if (std::fabs(v) < Px()) v = v > 0 ? Px() : -Px();
        return v;
    }

    // Builds the head from the tip t, the notch n and two rear corners c1 and c2. Needs shaftEnd
    // already set by BuildArrowHead; h sets the half-width in sixteenths of the head length.
    void HeadPolygons(double h) {
        const DPoint& t = in_.p1;
        const DPoint& t2 = in_.p2;
        const DPoint n = out_.shaftEnd;
        // n lies at 7/8 of the head, so 8/7 of the way from the tip is its full length: 8.75
        // becomes 10. The rear corners stand either side of this point.
        const DPoint b0 = DPoint_Add(t, DPoint_Scale(DPoint_Subtract(n, t), 8.0 / 7));
        // (dy, ex) is the axis vector turned by a right angle and scaled. A head 10 long with h =
        // 4 has corners 2.5 off the axis before Widen.
        const double ex = Widen((b0.y - t.y) * h / 16);
        const double dy = Widen(-(b0.x - t.x) * h / 16);
        double d1 = dy, d2 = -dy, e1 = ex, e2 = -ex;
        // For a level or upright shaft the corner on the side of smaller coordinates moves out one
        // more pixel. A level head with half-width 3.5 and a pixel of 1 gets corners at -4.5 and
        // 3.5.
        if (ex == 0) {
            (d1 < 0 ? d1 : d2) -= Px();
        } else if (dy == 0) {
            (e1 < 0 ? e1 : e2) -= Px();
        }
        const DPoint c1{b0.y + d1, b0.x + e1}, c2{b0.y + d2, b0.x + e2};
        // Reflects a point through the middle of the shaft, so t maps to t2 and the head at p1
        // becomes the matching head at p2.
        auto mirror = [&](const DPoint& x) { return DPoint_Subtract(t2, DPoint_Subtract(x, t)); };
        const int32_t code = in_.code;
        const double lw = in_.lineWidth;
        // One path draws both heads: round the head at p1, along the shaft to p2, then round its
        // mirror image.
        if ((code >= 68 && code <= 70)) {
            AddOutline(out_.outlines, {t, c1, n, c2, t, t2, mirror(c1), mirror(n), mirror(c2), t2});
        } else if ((code >= 21 && code <= 23) || (code >= 27 && code <= 30)) {
            // A half head on the c2 side. Tip and notch move by o while c2 stays put; the
            // direction of the arrow in x decides whether o is the plain offset or the one snapped
            // to half pixels.
            const DPoint o = t.x <= t2.x ? Bond_Perp(t, t2, lw) : Arrow_PerpendicularOffset(t, t2, lw, s_);
            AddOutline(out_.outlines,
                       {DPoint_Subtract(t, o), DPoint_Subtract(n, o), c2, DPoint_Subtract(t, o)});
        } else if ((code >= 24 && code <= 26) || (code >= 31 && code <= 34)) {
            // The c1 counterpart: the offset is added instead of subtracted, and the test on x is
            // turned round to match.
            const DPoint o = t.x >= t2.x ? Bond_Perp(t, t2, lw) : Arrow_PerpendicularOffset(t, t2, lw, s_);
            AddOutline(out_.outlines, {DPoint_Add(t, o), c1, DPoint_Add(n, o), DPoint_Add(t, o)});
        } else if (code >= 71 && code <= 73) {
            // Two half heads for codes with one at each end. The first sits at p1 shifted by sA,
            // the second is its mirror image at p2 shifted the opposite way by sB. The snapped and
            // plain offsets swap roles with the direction in x.
            const DPoint q3 = Bond_Perp(t, t2, 3 * lw);
            const DPoint q1a = Arrow_PerpendicularOffset(t, t2, lw, s_), q1b = Bond_Perp(t, t2, lw);
            const DPoint sA = DPoint_Subtract(q3, t.x < t2.x ? q1a : q1b),
                         sB = DPoint_Subtract(q3, t.x < t2.x ? q1b : q1a);
            AddOutline(out_.outlines,
                       {DPoint_Add(t, sA), DPoint_Add(n, sA), DPoint_Add(c2, sA), DPoint_Add(t, sA)});
            AddOutline(out_.outlines, {DPoint_Subtract(t2, sB), DPoint_Subtract(mirror(n), sB),
                                       DPoint_Subtract(mirror(c2), sB), DPoint_Subtract(t2, sB)});
        } else {
            AddOutline(out_.outlines, {t, c1, n, c2, t});
        }
    }

    // --- Orbitals ----------------------------------------------------------------------------

    // The lobe from the nucleus (the second point) along the vector to its round end.
    GraphicOutline Lobe(const DPoint& v, bool narrow = false) const {
        std::vector<DPoint> controls;
        Shape_LobeCurve(in_.p2.y, in_.p2.x, v.x, v.y, narrow, controls);
        GraphicOutline outline;
        Bezier_Flatten(controls, true, 20 * s_, outline);
        return outline;
    }

    // The ring of a dz2 orbital about the centre, across the vector.
    GraphicOutline Ring(const DPoint& w) const {
        // Control points as fractions of the length of w: the first number runs across w, the
        // second along it. For w of length 10 the entry {-0.44556, 0} lands 4.4556 to the side of
        // the centre.
        static constexpr double kRing[24][2] = {
            {-0.44556, -0.07935}, {-0.44556, 0},       {-0.44556, 0.09918}, {-0.14343, 0.13733},
            {0, 0.13733},         {0.14343, 0.13733},  {0.44556, 0.09918},  {0.44556, 0},
            {0.44556, -0.07935},  {0.22125, -0.12207}, {0.14038, -0.12665}, {0.14038, -0.12665},
            {0.14038, -0.12665},  {0.14038, -0.12665}, {0.10681, -0.07935}, {0.07019, 0},
            {0, 0},               {-0.07019, 0},       {-0.10681, -0.07935}, {-0.14038, -0.12665},
            {-0.14038, -0.12665}, {-0.14038, -0.12665}, {-0.14038, -0.12665}, {-0.22125, -0.12207}};
        std::vector<DPoint> controls;
        for (const auto& q : kRing)
            controls.push_back(DPoint{in_.p2.y + q[1] * w.y - q[0] * w.x, in_.p2.x + q[1] * w.x + q[0] * w.y});
        GraphicOutline outline;
        Bezier_Flatten(controls, true, 20 * s_, outline);
        return outline;
    }

    void BuildOrbitalLobes() {
        // v runs from the nucleus p2 to p1. back is the equal lobe opposite, small the opposite
        // lobe at 0.4 of the length.
        const DPoint v = DPoint_Subtract(in_.p1, in_.p2);
        const DPoint back = DPoint_Scale(v, -1), small = DPoint_Scale(v, -0.4);
        auto& a = out_.outlines;
        auto& b = out_.secondOutlines;
        // Except for the ring codes, the second list holds the whole shape and the first a part of
        // it or the same lobe. The ring codes split the shape: ring in the first list, both lobes
        // in the second.
        switch (in_.code) {
        case 54: case 88:
            AddOutline(a, Lobe(small));
            AddOutline(b, Lobe(v));
            AddOutline(b, Lobe(small));
            break;
        case 53: case 89:
            AddOutline(a, Lobe(v));
            AddOutline(b, Lobe(v));
            AddOutline(b, Lobe(small));
            break;
        case 55: case 85: {
            AddOutline(a, Lobe(v, true));
            AddOutline(a, Lobe(back, true));
            // The four lobes are joined into a single outline, so the second list has one entry
            // here instead of four.
            GraphicOutline all;
            for (const DPoint& d : {v, back, DPoint{v.y, -v.x}, DPoint{-v.y, v.x}}) {
                const GraphicOutline lobe = Lobe(d, true);
                all.insert(all.end(), lobe.begin(), lobe.end());
            }
            AddOutline(b, std::move(all));
            break;
        }
        case 56: case 57: case 86: case 87:
            AddOutline(a, Ring(back));
            AddOutline(b, Lobe(v));
            AddOutline(b, Lobe(back));
            break;
        case 52: case 91:
            AddOutline(a, Lobe(v));
            AddOutline(b, Lobe(v));
            AddOutline(b, Lobe(back));
            break;
        default:
            AddOutline(a, Lobe(v));
            AddOutline(b, Lobe(v));
            break;
        }
    }

    // --- Ovals and shadows ------------------------------------------------------------------------

    void BuildOvalOutline() {
        const bool circle = flags_ & GraphicFlag::Circle;
        GraphicOutline outline;
        // p2 is the centre and p1 the end of one semi-axis; the other is equally long for circles
        // and 0.4 times as long for other ovals.
        Outline_Ellipse(outline, in_.p2, DPoint_Subtract(in_.p1, in_.p2), circle ? 1.0 : 0.4, s_);
        // Must come before the outline is moved into the list, because the shadow is cut from its
        // points.
        if (flags_ & GraphicFlag::Shadowed) AddShadow(outline);
        AddOutline(out_.outlines, std::move(outline));
    }

    // Makes a crescent from half of the outline and a copy of that half shifted right and down.
    // The outline must run about p2, from which the angles are taken.
    void AddShadow(const GraphicOutline& outline) {
        if (outline.empty()) return;
        const double c = std::cos(kPi / 4), sn = std::sin(kPi / 4);
        size_t best = 0;
        // Finds the point farthest towards larger x and smaller y, the upper right as y grows
        // downwards. On a circle that is -45 degrees, so the half turn from there covers the right
        // and bottom edges to 135 degrees.
        for (size_t i = 1; i < outline.size(); ++i)
            if (outline[i].x * c - outline[i].y * sn > outline[best].x * c - outline[best].y * sn) best = i;
        const double from = std::atan2(outline[best].y - in_.p2.y, outline[best].x - in_.p2.x);
        GraphicOutline crescent = Outline_AngularRange(in_.p2, outline, from, from + kPi);
        const double shift = 4 * in_.lineWidth;
        // The start index is taken once, before the vector grows, so only the original points are
        // copied. Going backwards turns A B C into A B C C' B' A', which the next step closes with
        // A.
        for (size_t i = crescent.size(); i-- > 0;)
            crescent.push_back(DPoint_Add(crescent[i], DPoint{shift, shift}));
        if (!crescent.empty()) crescent.push_back(crescent.front());
        AddOutline(out_.secondOutlines, std::move(crescent));
    }

    void BuildRectangleShadow() {
        const double y1 = in_.p1.y, x1 = in_.p1.x, y2 = in_.p2.y, x2 = in_.p2.x;
        const double o = 4 * in_.lineWidth;
        // The shadow lies beyond p1, on the side away from p2, whichever corner p1 is. With p1 at
        // x 100, y 50, p2 at the origin and width 1, it is a band 4 wide along the right and
        // bottom edges.
        const double ox = x1 < x2 ? -o : o, oy = y1 < y2 ? -o : o;
        AddOutline(out_.outlines, {{y1, x2}, {y1 + oy, x2 + ox}, {y1 + oy, x1 + ox}, {y2 + oy, x1 + ox},
                                   {y2, x1}, {y1, x1}, {y1, x2}});
        // The two edges that meet at p2, opposite the shadow; the path returns along the last edge
        // to p2 instead of closing across the rectangle.
        AddOutline(out_.secondOutlines, {{y1, x2}, {y2, x2}, {y2, x1}, {y2, x2}});
    }

    // --- Bounds -------------------------------------------------------------------------------

    void FirstBounds() {
        const DPoint& p1 = in_.p1;
        const DPoint& p2 = in_.p2;
        const int32_t code = in_.code;
        const double lw = in_.lineWidth;
        DRect& b = out_.bounds;
        if (flags_ & GraphicFlag::SweepClass) {
            ArcBounds();
        } else if (flags_ & GraphicFlag::Electron) {
            // Width 1 and r_ = 17 give a half side of 2 for code 63 and 4 for the others. Those
            // also cover p2, with 8 there for codes 64 and 65.
            double h = (code == 63 ? 1 : 2) * (lw + r_) / 9;
            b = Square(p1, h);
            if (code != 63) Unite(b, Square(p2, code == 64 || code == 65 ? 2 * h : h));
        } else if (code == 66 || code == 67 || code == 77 || code == 78) {
            const double g = std::max(0.8 * lw, Px());
            double h = std::max(lw + 4 * r_ / 9, 3 * g);
            // Halving comes after the lower limit, so for codes 77 and 78 the limit is 1.5 g
            // instead of 3 g.
            if (code >= 77) h /= 2;
            b = Square(p1, h);
        } else if (code == 75 || code == 76) {
            const double h = lw + 0.2 * r_;
            // Twice as high as wide: width 1 and r_ = 20 give h = 5, a box 10 wide and 20 high.
            b = DRect{p1.y - 2 * h, p1.x - h, p1.y + 2 * h, p1.x + h};
        } else if (code >= 98 && code <= 100) {
            const double margin = std::max(r_, Px()) / 4;
            // The text is centred on p1.x in whole units and stands on p1.y. A width of 21.7 with
            // margin 2 counts as 21 and reaches from 12 left of p1 to 13 right of it.
            const double w = std::trunc(in_.textWidth);
            b.top = p1.y - in_.capHeight - margin;
            b.bottom = p1.y + margin;
            b.left = p1.x - std::trunc(w / 2) - margin;
            b.right = b.left + 2 * margin + w;
        } else {
            SpanBounds();
        }
    }

    // Covers the two ends of the arc and those points straight above, below, left or right of the
    // centre that the sweep passes. From 0 through 100 degrees, the ends alone would miss the
    // lowest point at 90.
    void ArcBounds() {
        const DPoint& p1 = in_.p1;
        const DPoint& p2 = in_.p2;
        DRect& b = out_.bounds;
        b = DRect{p1.y, p1.x, p1.y, p1.x};
        double start = std::atan2(p1.y - p2.y, p1.x - p2.x);
        double end = start + in_.sweep * kPi / 180;
        AddPoint(b, DPoint{p2.y + r_ * std::sin(end), p2.x + r_ * std::cos(end)});
        // A negative sweep is turned round for the range test below. This has to follow the end
        // point above, which needs the unswapped end.
        if (end < start) std::swap(start, end);
        while (start < 0) start += 2 * kPi, end += 2 * kPi;
        while (start > 2 * kPi) start -= 2 * kPi, end -= 2 * kPi;
        const struct {
            double angle;
            DPoint point;
        } extremes[] = {{kPi / 2, {p2.y + r_, p2.x}},     {5 * kPi / 2, {p2.y + r_, p2.x}},
                        {kPi, {p2.y, p2.x - r_}},         {3 * kPi, {p2.y, p2.x - r_}},
                        {3 * kPi / 2, {p2.y - r_, p2.x}}, {2 * kPi, {p2.y, p2.x + r_}}};
        // The comparison is strict since the ends of the arc are already in the bounds.
        for (const auto& e : extremes)
            if (e.angle > start && e.angle < end) AddPoint(b, e.point);
        Grow(b, Bold() ? in_.boldWidth : in_.lineWidth);
    }

    void SpanBounds() {
        const DPoint& p1 = in_.p1;
        const DPoint& p2 = in_.p2;
        DRect& b = out_.bounds;
        b = DRect{std::min(p1.y, p2.y), std::min(p1.x, p2.x), std::max(p1.y, p2.y), std::max(p1.x, p2.x)};
        if (in_.code == 41) {
            // The old right edge is kept because the left edge is measured from it after b.right
            // may have moved. An upright line with r_ = 60 grows 10 to each side; one already
            // wider than 10 is unchanged.
            const double right = b.right;
            b.right = std::max(b.right, b.left + r_ / 6);
            b.left = std::min(b.left, right - r_ / 6);
        } else if (in_.code == 39) {
            b.right += r_ / 16;
            b.left -= r_ / 16;
            b.bottom += 1;
        }
        double h = Bold() ? in_.boldWidth : in_.lineWidth + Px();
        // Only the right and bottom are kept at a full pixel: a plain line of width 0.5 with a
        // pixel of 1 grows by 0.75 at the left and top and by 1 at the right and bottom.
        if (flags_ & GraphicFlag::PlainLine) h /= 2;
        b.top -= h;
        b.left -= h;
        b.right += std::max(h, Px());
        b.bottom += std::max(h, Px());
    }

    void Extensions() {
        const DPoint& p1 = in_.p1;
        const DPoint& p2 = in_.p2;
        const int32_t code = in_.code;
        DRect& b = out_.bounds;
        if (code == 10 || code == 11 || code == 16 || code == 17) {
            // (m, t) is the offset across the shaft. The points at p2 lie one offset to either
            // side; those at p1 lie two offsets to either side and equally far along the shaft. A
            // thin line gives a zero offset, which adds nothing beyond p1 and p2.
            const DPoint o = Arrow_PerpendicularOffset(p1, p2, in_.lineWidth * (code < 16 ? 6 : 12), s_);
            const double m = o.y, t = o.x;
            for (const DPoint& p : {DPoint{p2.y + m, p2.x + t}, DPoint{p2.y - m, p2.x - t},
                                    DPoint{p1.y + 2 * (m - t), p1.x + 2 * (m + t)},
                                    DPoint{p1.y - 2 * (m + t), p1.x - 2 * (t - m)}})
                AddPoint(b, p);
        } else if (code == 40) {
            // Uses the height of the bounds after the outlines were merged: 80 high gives 5 on
            // each side, and small shapes still get 2 pixels.
            const double k = std::max((b.bottom - b.top) / 8, 4 * Px()) / 2;
            b.left -= k;
            b.right += k;
        } else if (code == 61 || code == 74) {
            const double g = (p2.x - p1.x) / 16, v = (p1.y - p2.y) / 16;
            AddPoint(b, DPoint{p1.y + g, p1.x + v});
            AddPoint(b, DPoint{p2.y + g, p2.x + v});
            if (code == 61) AddPoint(b, DPoint{(p1.y + p2.y) / 2 - g, (p1.x + p2.x) / 2 - v});
        } else if (code == 125) {
            ParenthesisExtremes();
        } else if (code == 45) {
            const double o = 3 * in_.lineWidth;
            AddPoint(b, DPoint{p1.y > p2.y ? p1.y + o : p1.y - o, p2.x < p1.x ? p1.x + o : p1.x - o});
        }
        if (flags_ & GraphicFlag::Circle) {
            const double l = Bold() ? in_.boldWidth : in_.lineWidth;
            // Replaces everything gathered so far: a circle is bounded by its radius and half its
            // stroke alone.
            b = Square(p2, r_ + l / 2);
            if (code == 126) {
                // Build has already merged the outlines by now, so what is added here does not
                // enter the bounds; the growth below and to the right, where the shadow falls,
                // stands in for it.
                BuildOvalOutline();
                b.bottom += 4 * l;
                b.right += 4 * l;
            }
        }
    }

    void ParenthesisExtremes() {
        const DPoint& p1 = in_.p1;
        const DPoint v = DPoint_Subtract(in_.p2, p1);
        const double a = kPi / 3;
        // Turns p1 -> p2 by 60 degrees about p1. The centre c forms an equilateral triangle with
        // both points, so the arc has radius r_ and spans 60 degrees.
        const DPoint c{p1.y + v.x * std::sin(a) + v.y * std::cos(a), p1.x + v.x * std::cos(a) - v.y * std::sin(a)};
        // The angle of p1 seen from c, in whole degrees; the next lines bring negative ones into a
        // single turn, so -50 becomes 310.
        int32_t m = static_cast<int32_t>(std::atan2(p1.y - c.y, p1.x - c.x) * 180 / kPi);
        if (m > 360) m = (m - 1) % 360 + 1;
        else if (m < 1) m = 359 - (359 - m) % 360;
        DRect& b = out_.bounds;
        // The arc runs from m to m + 60, so it passes 90 degrees just when m is between 30 and 90.
        // With m = 50 it covers 50 to 110 and the point at 90 is added; the other cases do the
        // same for 180, 270 and 360.
        if (m >= 31 && m <= 89) AddPoint(b, DPoint{c.y + r_, c.x});
        else if (m >= 121 && m <= 179) AddPoint(b, DPoint{c.y, c.x - r_});
        else if (m >= 211 && m <= 269) AddPoint(b, DPoint{c.y - r_, c.x});
        else if (m >= 301 && m <= 359) AddPoint(b, DPoint{c.y, c.x + r_});
    }

    double FinalMargin() const {
        if (in_.code == 59 || in_.code == 128) return in_.boldWidth;
        if (flags_ & GraphicFlag::Electron) return in_.labelSize / 4;
        return in_.lineWidth;
    }

    const ArrowGeometryInput& in_;
    const uint32_t flags_;
    const double s_;
    const double r_;
    ArrowGeometry out_;
};

} // namespace

ArrowGeometry Arrow_BuildGeometry(const ArrowGeometryInput& in) { return Builder(in).Build(); }

DPoint Arrow_PerpendicularOffset(const DPoint& a, const DPoint& b, double distance, double scale) {
    const double s = scale != 0 ? scale : 1;
    // Offsets this small vanish altogether; the half pixel minimum further down applies only above
    // this limit.
    if (distance <= 1.5 * s) return DPoint{};
    const DPoint v = Bond_Perp(a, b, distance);
    // Counts in half pixels: at scale 1 a component of 1.3 becomes 3 halves, or 1.5.
    double ny = RoundAway(2 * v.y / s), nx = RoundAway(2 * v.x / s);
    if (ny == 0 && nx == 0) {
        if (std::fabs(v.y) >= std::fabs(v.x)) ny = v.y < 0 ? -1 : 1;
        else nx = v.x < 0 ? -1 : 1;
    }
    return DPoint{ny * s / 2, nx * s / 2};
}

void Outline_Ellipse(GraphicOutline& out, const DPoint& centre, const DPoint& semiAxis, double ratio, double scale) {
    std::vector<DPoint> controls;
    Ellipse_BezierPoints(centre, DPoint_Add(centre, semiAxis), ratio, controls);
    Bezier_Flatten(controls, true, 20 * (scale != 0 ? scale : 1), out);
    // Drops the repeated closing point, so that callers walking round the outline by index do not
    // meet the same point twice.
    if (!out.empty() && out.back() == out.front()) out.pop_back();
}

GraphicOutline Outline_AngularRange(const DPoint& centre, const GraphicOutline& outline, double from, double to) {
    while (from < 0) from += 2 * kPi;
    while (to < from) to += 2 * kPi;
    std::vector<double> angles;
    for (const DPoint& p : outline) {
        // Lifts each angle to from or above, so that one comparison with to decides membership
        // even where the range crosses zero.
        double a = std::atan2(p.y - centre.y, p.x - centre.x);
        while (a < from) a += 2 * kPi;
        angles.push_back(a);
    }
    // Starting outside the range keeps the result in one unbroken run. For points at 90, 180, 270
    // and 0 degrees and the range 315 to 495, the walk starts at 180 and yields 0, 90 instead of
    // 90, 0.
    size_t first = outline.size();
    for (size_t i = 0; i < outline.size(); ++i)
        if (angles[i] > to) {
            first = i;
            break;
        }
    // No point lies outside the range, or there are no points: the outline comes back as it is.
    if (first == outline.size()) return outline;
    GraphicOutline range;
    for (size_t k = 0; k < outline.size(); ++k) {
        const size_t i = (first + k) % outline.size();
        if (angles[i] <= to) range.push_back(outline[i]);
    }
    return range;
}
