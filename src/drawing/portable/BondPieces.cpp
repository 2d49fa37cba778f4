// The pure geometry of a bond's pieces.
#include "drawing/portable/BondPieces.h"

#include <algorithm>
#include <cmath>

namespace {

// Computes the shapes that make up a bond line. A width from Bond_EndWidths fits Bond_Perp, whose
// half-width vectors Bond_PlainCorners turns into four corners; Bond_BuildLinePieces fills these
// with one outline, dashes or hash marks, and Bond_SubtractBand cuts a piece where a band crosses
// it. Bond_ClipAtMask and Bond_InsetHashEnds move line ends, so they belong before the corners are
// made. Nothing is kept between calls, and the functions that produce pieces append to the
// caller's vector.
double Len2(const DPoint& a) { return a.x * a.x + a.y * a.y; }
double Len(const DPoint& a) { return std::sqrt(Len2(a)); }
DPoint Unit(const DPoint& a) {
    const double l = Len(a);
    return l != 0 ? DPoint_Scale(a, 1.0 / l) : DPoint{};
}

// Distance with the exact difference on horizontal and vertical lines.
double Distance(const DPoint& p, const DPoint& q) {
    if (p.x == q.x) return std::fabs(p.y - q.y);
    if (p.y == q.y) return std::fabs(p.x - q.x);
    return Len(DPoint_Subtract(q, p));
}

// A line is cut into at most this many dashes or hash marks, whatever its settings say.
constexpr double kMaxMarks = 10000.0;

} // namespace

DPoint Bond_Perp(const DPoint& p, const DPoint& q, double w) {
    DPoint n{q.x - p.x, p.y - q.y}; // y: dx, x: -dy
    // Keeps l above zero for coincident points; the result is then w / 2 along x.
    if (p == q) n = DPoint{0.0, 1000.0};
    // Here the result grows with the line: a length of 48 gives a vector of length 2.
    if (w == 0) return DPoint_Scale(n, 1.0 / 24.0);
    const double l = Len(n);
    // For q 30 right of and 40 below p with w 10, n is x -40, y 30 with length 50, and the result
    // is x -4, y 3.
    return DPoint_Scale(n, (w / 2) / l);
}

// The order decides before the display code: bit 0x10 is looked at only for order 2, and the
// switch is reached only for orders up to 1. Codes 4, 7 and 10 widen toward the second end,
// unlisted codes toward the first; with a bold width of 4 the wide end is 6.
BondEndWidths Bond_EndWidths(int32_t order, uint8_t display, double lineWidth, double boldWidth) {
    if (order == 2 && (display & 0x10)) return {boldWidth, boldWidth};
    if (order > 1) return {lineWidth, lineWidth};
    switch (display) {
    case 1:
    case 2:
    case 14:
    case 15:
    case 16:
    case 17:
        return {lineWidth, lineWidth};
    case 3:
    case 6:
    case 9:
        return {boldWidth, boldWidth};
    case 4:
    case 7:
    case 10:
        return {lineWidth, boldWidth * 3 / 2};
    default:
        return {boldWidth * 3 / 2, lineWidth};
    }
}

DPoint Bond_ClipAtMask(const DPoint& P, const DPoint& Q, const LabelMask& mask, double pixelSize,
                       double margin, double endWidth) {
    const double d = Distance(P, Q);
    const double dy = Q.y - P.y, dx = Q.x - P.x;
    const double r = margin + endWidth / 2;
    // Starting at 0 ignores pixels behind P. Without a hit the end still moves by the margin.
    double best = 0;
    // A mask without bytes or rows, or with fewer bytes than rows, counts as empty; this also
    // keeps rowBytes at 1 or more.
    if (mask.bytes && mask.rows > 0 && mask.byteCount >= static_cast<size_t>(mask.rows)) {
        const size_t rowBytes = mask.byteCount / static_cast<size_t>(mask.rows);
        for (int32_t k = 0; k < mask.rows; ++k) {
            const uint8_t* row = mask.bytes + static_cast<size_t>(k) * rowBytes;
            const double y = mask.bounds.top + k * pixelSize - P.y;
            for (size_t b = 0; b < rowBytes; ++b) {
                if (!row[b]) continue; // eight clear pixels at once
                for (int bit = 0; bit < 8; ++bit) {
                    if (!(row[b] & (0x80 >> bit))) continue;
                    const double x = mask.bounds.left + static_cast<double>(b * 8 + bit) * pixelSize - P.x;
                    const double proj = (x * dx + y * dy) / d;
                    // proj is the pixel's distance along the line, and by Pythagoras the
                    // difference is its squared distance from the line. The pixel is measured at
                    // its upper left corner.
                    if (proj > best && x * x + y * y - proj * proj < r * r) best = proj;
                }
            }
        }
    }
    // With d 100, best 20 and margin 2 the end lies 22 from P. The fraction is not limited to 1,
    // so a label reaching past Q puts the end beyond Q.
    const double k = (best + margin) / d;
    return DPoint{P.y + k * dy, P.x + k * dx};
}

void Bond_InsetHashEnds(DPoint& p1, DPoint& p2, double hashSpacing, bool insetFirst, bool insetSecond) {
    // A line shorter than 1 gives 0 and is left alone, which also avoids the division. Length 12.6
    // with spacing 3 moves an end by 3 / 12 of the line, 3.15.
    const double n = std::trunc(Distance(p1, p2));
    if (n == 0) return;
    const DPoint a = p1, b = p2;
    if (insetFirst) p1 = DPoint_Add(a, DPoint_Scale(DPoint_Subtract(b, a), hashSpacing / n));
    if (insetSecond) p2 = DPoint_Add(b, DPoint_Scale(DPoint_Subtract(a, b), hashSpacing / n));
}

LineCorners Bond_PlainCorners(const DPoint& p1, const DPoint& p2, DPoint W1, DPoint W2) {
    // Opposed vectors would put c1 and c4 on different sides, and the outline would cross itself.
    if (W1.x * W2.x + W1.y * W2.y < 0) W2 = DPoint_Scale(W2, -1);
    LineCorners c;
    c.c1 = DPoint_Add(p1, W1);
    c.c2 = DPoint_Subtract(p1, W1);
    c.c3 = DPoint_Subtract(p2, W2);
    c.c4 = DPoint_Add(p2, W2);
    return c;
}

namespace {

// Squares the ends of a dashed line: the offsets of the first and last dash and the usable length.
struct DashEnds {
    // E1 runs from c4 to c1 and E2 from c3 to c2, less the offsets. O4 and O1 are cut from edge 1
    // at the second and first end, O3 and O2 from edge 2; at each end only one edge is cut.
    DPoint O1, O2, O3, O4, E1, E2;
    double L = 0;
};

// The law of cosines projects the width of each end onto edge 2, which tells how far one corner is
// ahead of the other. The edge that reaches further out is shortened by that amount, so that the
// cuts between dashes run straight across.
DashEnds SquareEnds(const LineCorners& c, double d) {
    DashEnds e;
    e.E1 = DPoint_Subtract(c.c1, c.c4);
    e.E2 = DPoint_Subtract(c.c2, c.c3);
    double k2 = 0, k1 = 0;
    const double lenE2 = Len(e.E2);
    if (lenE2 != 0)
        k2 = (Len2(e.E2) + Len2(DPoint_Subtract(c.c4, c.c3)) - Len2(DPoint_Subtract(c.c2, c.c4))) /
             (2 * lenE2);
    // Positive when c4 lies nearer the first end than c3, so edge 2 has to start later.
    if (k2 > 0) {
        e.O3 = DPoint_Scale(Unit(e.E2), k2);
        e.E2 = DPoint_Subtract(e.E2, e.O3);
    } else {
        e.O4 = DPoint_Scale(Unit(e.E1), -k2);
        e.E1 = DPoint_Subtract(e.E1, e.O4);
    }
    // Measured from the corners again, since E2 may already have lost O3.
    const double base = Len(DPoint_Subtract(c.c3, c.c2));
    if (base != 0)
        k1 = (Len2(DPoint_Subtract(c.c3, c.c2)) + Len2(DPoint_Subtract(c.c1, c.c2)) -
              Len2(DPoint_Subtract(c.c3, c.c1))) /
             (2 * base);
    if (k1 > 0) {
        e.O2 = DPoint_Scale(Unit(e.E2), k1);
        e.E2 = DPoint_Subtract(e.E2, e.O2);
    } else {
        e.O1 = DPoint_Scale(Unit(e.E1), -k1);
        e.E1 = DPoint_Subtract(e.E1, e.O1);
    }
    // With d 20 and offsets of 3 and 2 the dashes share 15. At 0 or less the line stays in one
    // piece.
    e.L = d - std::fabs(k1) - std::fabs(k2);
    return e;
}

} // namespace

void Bond_BuildLinePieces(const DPoint& p1, const DPoint& p2, const LineCorners& c, const LineStyle& s,
                          std::vector<BondPiece>& out) {
    const double d = Distance(p1, p2);
    if (d == 0) return;
    DashEnds e;
    if (s.dashed) {
        e = SquareEnds(c, d);
    } else {
        e.E1 = DPoint_Subtract(c.c1, c.c4);
        e.E2 = DPoint_Subtract(c.c2, c.c3);
        e.L = d;
    }
    const DPoint A = DPoint_Subtract(p1, p2);
    const double L = e.L;
    int32_t n = 1;
    double f = 1, g = 0;
    if (L > 0 && (s.dashed || s.hashed) && s.hashSpacing > 0) {
        double h;
        if (s.dashed) {
            h = s.hashSpacing;
            // n dashes and n - 1 gaps of one spacing fill (2n - 1) * h, solved for n and rounded:
            // L 20 and spacing 3 give 4 dashes, with gaps stretched to 2.67. Capping before the
            // cast keeps the value within int32_t.
            n = static_cast<int32_t>(std::min((h + L) / (2 * h) + 0.5, kMaxMarks));
        } else {
            h = s.lineWidth;
            // Marks are as wide as the line and about one spacing apart: L 20, line width 1 and
            // spacing 3 give 7 marks with a pitch of 3.17.
            n = static_cast<int32_t>(std::min((L - s.lineWidth + s.hashSpacing / 2) / s.hashSpacing + 0.5, kMaxMarks));
        }
        f = h / L;
        // Too short for a single mark, so the line is drawn whole.
        if (n < 1) {
            n = 1;
            f = 1;
        } else if (n > 1) {
            // Shares the rest out evenly so that the last mark ends at t = 1. A single mark skips
            // this, as n - 1 would be 0.
            g = ((L - n * h) / (n - 1)) / L;
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        const double t0 = i * (f + g), t1 = (i + 1) * f + i * g;
        DPoint s3 = DPoint_Add(c.c3, DPoint_Scale(e.E2, t0)), s4 = DPoint_Add(c.c4, DPoint_Scale(e.E1, t0));
        // The first dash starts on c3 and c4 themselves and so keeps the slanted end; later dashes
        // start beyond the offsets.
        if (i > 0) {
            s3 = DPoint_Add(s3, e.O3);
            s4 = DPoint_Add(s4, e.O4);
        }
        DPoint e3 = DPoint_Add(DPoint_Add(c.c3, e.O3), DPoint_Scale(e.E2, t1)),
               e4 = DPoint_Add(DPoint_Add(c.c4, e.O4), DPoint_Scale(e.E1, t1));
        // Adding back the offsets of the first end brings the last piece to c2 and c1 when t1 is
        // 1.
        if (i == n - 1) {
            e3 = DPoint_Add(e3, e.O2);
            e4 = DPoint_Add(e4, e.O1);
        }
        BondPiece piece;
        piece.outline.push_back(s3);
        // A joined end passes through the centre point between its corners, unless that would
        // repeat c3.
        if (c.joined2 && i == 0 && !(p2 == c.c3)) piece.outline.push_back(p2);
        piece.outline.push_back(s4);
        piece.outline.push_back(e4);
        if (c.joined1 && i == n - 1 && !(p1 == c.c2)) piece.outline.push_back(p1);
        piece.outline.push_back(e3);
        if (s.hashed) {
            // The centre line of a hash mark runs across the bond, from edge 1 to edge 2.
            piece.start = DPoint_Scale(DPoint_Add(s4, e4), 0.5);
            piece.end = DPoint_Scale(DPoint_Add(s3, e3), 0.5);
            piece.width = s.lineWidth;
        } else {
            piece.start = DPoint_Add(p2, DPoint_Scale(A, t0));
            piece.end = DPoint_Add(p2, DPoint_Scale(A, t1));
            piece.width = std::max({s.widthA, s.widthB, s.minWidth});
        }
        out.push_back(std::move(piece));
    }
}

namespace {

double Cross(const DPoint& a, const DPoint& b, const DPoint& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Keeps the part of the polygon where side * Cross(a, b, p) >= 0.
std::vector<DPoint> ClipPolygon(const std::vector<DPoint>& poly, const DPoint& a, const DPoint& b, double side) {
    std::vector<DPoint> out;
    for (size_t i = 0; i < poly.size(); ++i) {
        const DPoint& p = poly[i];
        const DPoint& q = poly[(i + 1) % poly.size()];
        const double fp = side * Cross(a, b, p), fq = side * Cross(a, b, q);
        // Points exactly on the line are kept for either side, so both halves of a split share the
        // cut.
        if (fp >= 0) out.push_back(p);
        if ((fp >= 0) != (fq >= 0)) {
            // The signs differ here, so the divisor is not 0; fp 3 and fq -1 give t 0.75.
            const double t = fp / (fp - fq);
            out.push_back(DPoint{p.y + t * (q.y - p.y), p.x + t * (q.x - p.x)});
        }
    }
    return out;
}

// Keeps the part of the segment where side * Cross(a, b, p) >= 0; false when nothing is left.
bool ClipSegment(DPoint& s, DPoint& e, const DPoint& a, const DPoint& b, double side) {
    const double fs = side * Cross(a, b, s), fe = side * Cross(a, b, e);
    if (fs < 0 && fe < 0) return false;
    if (fs >= 0 && fe >= 0) return true;
    // Only the outside end moves to the crossing, so the segment keeps its direction.
    const double t = fs / (fs - fe);
    const DPoint m{s.y + t * (e.y - s.y), s.x + t * (e.x - s.x)};
    (fs < 0 ? s : e) = m;
    return true;
}

// The sign is positive when the vertices turn from +x toward +y; Bond_SubtractBand uses it to find
// the inner side of the band's edges.
double Area(const std::vector<DPoint>& poly) {
    double a = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const DPoint& p = poly[i];
        const DPoint& q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

} // namespace

namespace {

bool InsideBand(const DPoint (&band)[4], double orientation, const DPoint& p) {
    for (size_t k = 0; k < 4; ++k)
        if (orientation * Cross(band[k], band[(k + 1) % 4], p) < 0) return false;
    return true;
}

// A curve piece of control-point triples (incoming handle, anchor, outgoing handle): the
// segments with a point in the band are dropped, and every run of the others is a curve piece.
void CutCurve(const BondPiece& piece, const DPoint (&band)[4], double orientation,
              std::vector<BondPiece>& out) {
    const std::vector<DPoint>& c = piece.outline;
    const size_t anchors = c.size() / 3;
    if (anchors < 2) {
        out.push_back(piece);
        return;
    }
    constexpr size_t kNone = static_cast<size_t>(-1);
    // The anchor where the current run of kept segments begins, or kNone between runs.
    size_t first = kNone;
    const auto keep = [&](size_t last) { // the segments from anchor first to anchor last
        BondPiece kept;
        kept.outline.assign(c.begin() + static_cast<std::ptrdiff_t>(3 * first),
                            c.begin() + static_cast<std::ptrdiff_t>(3 * last + 3));
        kept.start = c[3 * first + 1];
        kept.end = c[3 * last + 1];
        kept.width = piece.width;
        kept.curve = piece.curve;
        out.push_back(std::move(kept));
    };
    for (size_t k = 0; k + 1 < anchors; ++k) {
        bool cut = false;
        // Segment k has the points 3k + 1 to 3k + 4. With five anchors and only segment 1 cut, the
        // results span anchors 0 to 1 and 2 to 4.
        for (size_t i = 3 * k + 1; i <= 3 * k + 4 && !cut; ++i)
            cut = InsideBand(band, orientation, c[i]);
        if (!cut && first == kNone) first = k;
        if (cut && first != kNone) {
            keep(k);
            first = kNone;
        }
    }
    if (first != kNone) keep(anchors - 1);
}

} // namespace

// The piece must not be an element of out, since it is read again after out has grown.
void Bond_SubtractBand(const BondPiece& piece, const DPoint (&band)[4], std::vector<BondPiece>& out) {
    const std::vector<DPoint> g(std::begin(band), std::end(band));
    const double orientation = Area(g) >= 0 ? 1.0 : -1.0; // inside: orientation * Cross >= 0
    if (piece.curve) return CutCurve(piece, band, orientation, out);
    if (piece.outline.size() < 3) {
        out.push_back(piece);
        return;
    }
    // Lets the area limit for slivers grow with the piece, but never fall below 1e-9.
    const double scale = std::max(1.0, std::fabs(Area(piece.outline)));
    // P \ G as disjoint convex parts: outside edge i and inside the edges before it.
    for (size_t i = 0; i < 4; ++i) {
        std::vector<DPoint> part = piece.outline;
        DPoint s = piece.start, e = piece.end;
        bool line = true;
        // Part 2, for example, is clipped to the inside of edges 0 and 1 and then to the outside
        // of edge 2.
        for (size_t k = 0; k < i && !part.empty(); ++k) {
            part = ClipPolygon(part, band[k], band[(k + 1) % 4], orientation);
            line = line && ClipSegment(s, e, band[k], band[(k + 1) % 4], orientation);
        }
        if (part.empty()) continue;
        part = ClipPolygon(part, band[i], band[(i + 1) % 4], -orientation);
        line = line && ClipSegment(s, e, band[i], band[(i + 1) % 4], -orientation);
        if (part.size() < 3 || std::fabs(Area(part)) <= 1e-9 * scale) continue;
        BondPiece kept;
        kept.start = line ? s : piece.start;
        // When the centre line misses this part, start and end coincide.
        kept.end = line ? e : piece.start;
        kept.width = piece.width;
        kept.outline = std::move(part);
        out.push_back(std::move(kept));
    }
}
