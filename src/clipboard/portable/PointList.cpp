#include "clipboard/portable/PointList.h"

#include <cmath>
#include <cstddef>

namespace {

bool SamePoint(const DPoint& a, const DPoint& b) {
    return a.y == b.y && a.x == b.x;
}

// The meeting point of the lines through a-b and c-d; true only when they are not parallel and
// the point lies on both segments (parameters within [-1e-9, 1 + 1e-9]).
bool SegmentsMeet(const DPoint& a, const DPoint& b, const DPoint& c, const DPoint& d, DPoint& at) {
    const double ry = b.y - a.y, rx = b.x - a.x;
    const double sy = d.y - c.y, sx = d.x - c.x;
    const double denominator = ry * sx - rx * sy;
    if (denominator == 0) return false;
    const double t = ((c.y - a.y) * sx - (c.x - a.x) * sy) / denominator;
    const double u = ((c.y - a.y) * rx - (c.x - a.x) * ry) / denominator;
    at = {a.y + t * ry, a.x + t * rx};
    constexpr double kSlack = 1e-9;
    return t >= -kSlack && t <= 1 + kSlack && u >= -kSlack && u <= 1 + kSlack;
}

// Farther than 0.01 from p in at least one coordinate.
bool Apart(const DPoint& a, const DPoint& p) {
    return std::fabs(a.y - p.y) > 0.01 || std::fabs(a.x - p.x) > 0.01;
}

enum class Kind { AOutside, AInside, BInside, BOutside, Crossing };

struct Node {
    DPoint point;
    Kind kind;
    std::vector<size_t> links;
    bool used = false;
};

bool Kept(Kind kind) {
    return kind == Kind::AOutside || kind == Kind::BInside || kind == Kind::Crossing;
}

void AddRing(std::vector<Node>& nodes, const std::vector<DPoint>& points, const PointList& other, bool isA) {
    const size_t first = nodes.size();
    for (const DPoint& p : points) {
        const bool inside = other.Contains(p);
        Kind kind = isA ? (inside ? Kind::AInside : Kind::AOutside) : (inside ? Kind::BInside : Kind::BOutside);
        nodes.push_back({p, kind, {}, false});
    }
    const size_t count = points.size();
    for (size_t i = 0; i + 1 < count; ++i) nodes[first + i].links.push_back(first + i + 1);
    if (count > 1 && !SamePoint(points.front(), points.back())) nodes[first + count - 1].links.push_back(first);
}

// Splits crossing edges with new nodes; the edge from a split start is compared again from the
// beginning. Every split shortens an edge, and a point within 0.01 of an end makes no node, so
// the work ends; a generous cap guards degenerate input all the same.
void InsertCrossings(std::vector<Node>& nodes) {
    const size_t cap = nodes.size() * nodes.size() * 4 + 64;
    for (size_t s = 0; s < nodes.size(); ++s) {
        if (nodes[s].kind != Kind::BOutside && nodes[s].kind != Kind::Crossing) continue;
        for (size_t li = 0; li < nodes[s].links.size(); ++li) {
        restart:
            const size_t c = nodes[s].links[li];
            for (size_t f = 0; f < nodes.size(); ++f) {
                if (nodes[f].kind == Kind::BOutside) continue;
                for (size_t lj = 0; lj < nodes[f].links.size(); ++lj) {
                    const size_t g = nodes[f].links[lj];
                    DPoint at;
                    if (!SegmentsMeet(nodes[s].point, nodes[c].point, nodes[f].point, nodes[g].point, at)) continue;
                    if (!Apart(at, nodes[s].point) || !Apart(at, nodes[c].point) || !Apart(at, nodes[f].point) ||
                        !Apart(at, nodes[g].point))
                        continue;
                    if (nodes.size() >= cap) return;
                    const size_t made = nodes.size();
                    nodes.push_back({at, Kind::Crossing, {c, g}, false});
                    nodes[s].links[li] = made;
                    nodes[f].links[lj] = made;
                    goto restart;
                }
            }
        }
    }
}

} // namespace

void PointList::MapRect(const DRect& source, const DRect& target) {
    const double ky = (target.bottom - target.top) / (source.bottom - source.top);
    const double kx = (target.right - target.left) / (source.right - source.left);
    for (DPoint& p : points) {
        p.y = (p.y - source.top) * ky + target.top;
        p.x = (p.x - source.left) * kx + target.left;
    }
}

bool PointList::Contains(const DPoint& point) const {
    bool inside = false;
    const size_t n = points.size();
    for (size_t i = 0, j = n ? n - 1 : 0; i < n; j = i++) {
        const DPoint& current = points[i];
        const DPoint& previous = points[j];
        if ((current.y <= point.y) == (previous.y <= point.y)) continue;
        const double x = current.x + (point.y - current.y) * (previous.x - current.x) / (previous.y - current.y);
        if (x > point.x) inside = !inside;
    }
    return inside;
}

PointListSet PointList::Subtract(const PointList& other) const {
    std::vector<Node> nodes;
    AddRing(nodes, points, other, true);
    std::vector<DPoint> reversed(other.points.rbegin(), other.points.rend());
    AddRing(nodes, reversed, *this, false);
    InsertCrossings(nodes);

    // Edges between kept nodes that run inside the cut polygon are cut.
    for (Node& node : nodes) {
        if (!Kept(node.kind)) continue;
        for (size_t& link : node.links) {
            if (!Kept(nodes[link].kind)) continue;
            const DPoint& a = node.point;
            const DPoint& b = nodes[link].point;
            const DPoint mid{(a.y + b.y) / 2, (a.x + b.x) / 2};
            double dy = a.y - b.y, dx = a.x - b.x;
            for (int k = 0; k < 400 && (std::fabs(dy) > 1 || std::fabs(dx) > 1); ++k) {
                dy /= 10;
                dx /= 10;
            }
            const DPoint left{mid.y - dx, mid.x + dy};
            const DPoint right{mid.y + dx, mid.x - dy};
            if (other.Contains(left) && other.Contains(right)) link = SIZE_MAX;
        }
    }

    PointListSet result;
    for (size_t start = 0; start < nodes.size(); ++start) {
        if (!Kept(nodes[start].kind) || nodes[start].used) continue;
        PointList traced({nodes[start].point}, drawing);
        size_t at = start;
        for (;;) {
            size_t next = SIZE_MAX;
            for (size_t link : nodes[at].links) {
                if (link == SIZE_MAX || !Kept(nodes[link].kind) || nodes[link].used) continue;
                next = link;
                break;
            }
            if (next == SIZE_MAX) break;
            nodes[next].used = true;
            traced.points.push_back(nodes[next].point);
            if (next == start) break;
            at = next;
        }
        if (traced.points.size() >= 2) result.push_back(std::move(traced));
    }
    return result;
}

PointListSet PointList::WidenOutline(double w) const {
    if (points.size() < 2) return {};
    const size_t n = points.size();
    // The normal of segment i (from point i to point i + 1), turned right and of length w.
    auto normal = [&](size_t i) {
        const double dy = points[i + 1].y - points[i].y, dx = points[i + 1].x - points[i].x;
        const double length = std::hypot(dy, dx);
        if (length == 0) return DPoint{0, 0};
        return DPoint{dx / length * w, -dy / length * w};
    };
    // Where the left offset lines of segments `in` and `out` meet at their shared vertex; false
    // when the normals agree or the offset lines are parallel.
    auto corner = [&](size_t in, size_t out, DPoint& meet) {
        const DPoint a0 = normal(in), b0 = normal(out);
        if (a0.y == b0.y && a0.x == b0.x) return false;
        const DPoint a{points[in].y + a0.y, points[in].x + a0.x};
        const DPoint b{points[in + 1].y + a0.y, points[in + 1].x + a0.x};
        const DPoint c{points[out].y + b0.y, points[out].x + b0.x};
        const DPoint d{points[out + 1].y + b0.y, points[out + 1].x + b0.x};
        const double ry = b.y - a.y, rx = b.x - a.x, sy = d.y - c.y, sx = d.x - c.x;
        const double denominator = ry * sx - rx * sy;
        if (denominator == 0) return false;
        const double t = ((c.y - a.y) * sx - (c.x - a.x) * sy) / denominator;
        meet = {a.y + t * ry, a.x + t * rx};
        return true;
    };
    PointList left({}, drawing), right({}, drawing);
    auto addMirrored = [&](const DPoint& vertex, const DPoint& meet) {
        left.points.push_back(meet);
        right.points.push_back({2 * vertex.y - meet.y, 2 * vertex.x - meet.x});
    };
    // A closed polyline (first and last points equal, at least one segment of its own between)
    // turns at its first point as well: both side lines start and end at that corner.
    const bool closed = n > 2 && SamePoint(points.front(), points.back());
    DPoint meet;
    if (closed && corner(n - 2, 0, meet)) {
        addMirrored(points[0], meet);
    } else {
        const DPoint n0 = normal(0);
        addMirrored(points[0], {points[0].y + n0.y, points[0].x + n0.x});
    }
    for (size_t i = 1; i + 1 < n; ++i)
        if (corner(i - 1, i, meet)) addMirrored(points[i], meet);
    if (!closed) {
        const DPoint last = normal(n - 2);
        addMirrored(points.back(), {points.back().y + last.y, points.back().x + last.x});
    }
    if (SamePoint(points.front(), points.back()))
        for (PointList* side : {&left, &right})
            if (!SamePoint(side->points.back(), side->points.front())) side->points.push_back(side->points.front());
    return {left, right};
}
