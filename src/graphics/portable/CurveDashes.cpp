// The dash walk of dashed curves.
#include "graphics/portable/CurveDashes.h"

#include <cmath>
#include <cstdlib>

namespace {

// Whole pixels of an amount in hundredths, halves away from zero; the rest stays in carry.
int32_t WholePixels(double hundredths, double& carry) {
    const double total = hundredths + carry;
    // A total of 250 rounds to 3 and leaves a carry of -50, so the next 250 gives 2: five pixels
    // for 500 hundredths.
    const int32_t whole = static_cast<int32_t>(std::trunc((total + (total >= 0 ? 50 : -50)) / 100));
    carry = total - whole * 100.0;
    return whole;
}

} // namespace

int32_t Curve_DashLength(double hashSpacing, double scale, bool bold, double boldWidth, double lineWidth) {
    const double spacing = scale != 0 ? hashSpacing * 100 / scale : hashSpacing * 100;
    int32_t d = static_cast<int32_t>(std::lround(spacing));
    if (bold && lineWidth > 0) d = static_cast<int32_t>(std::trunc(d * boldWidth / lineWidth));
    return d;
}

std::vector<DashMove> Curve_DashWalk(const std::vector<Point>& polyline, int32_t dash) {
    std::vector<DashMove> moves;
    // Besides having nothing to draw, a dash of 0 would keep the walk below from ever advancing.
    if (polyline.size() < 2 || dash <= 0) return moves;
    const double d = dash;
    Point pen = polyline[0];
    bool inDash = true;
    double left = d; // of the dash or gap under way
    for (size_t i = 1; i < polyline.size(); ++i) {
        const Point to = polyline[i];
        const int32_t dh = to.h - pen.h, dv = to.v - pen.v;
        // Repeated points are skipped, which also avoids dividing by a zero length.
        if (dh == 0 && dv == 0) continue;
        const double length = std::hypot(dh, dv) * 100;
        // The vector of one whole dash along the step.
        const double vh = dh == 0 ? 0 : dv == 0 ? (dh > 0 ? d : -d) : d * dh * 100 / length;
        const double vv = dv == 0 ? 0 : dh == 0 ? (dv > 0 ? d : -d) : d * dv * 100 / length;
        double carryH = 0, carryV = 0, walked = 0;
        // With a dash of 300 and a step of 10 pixels, moves end at 3, 6 and 9; the last pixel
        // begins a gap with 200 left for the next step.
        while (walked + left <= length) {
            pen.h += WholePixels(vh * left / d, carryH);
            pen.v += WholePixels(vv * left / d, carryV);
            moves.push_back(DashMove{pen, inDash});
            walked += left;
            inDash = !inDash;
            left = d;
        }
        if (!(pen == to)) moves.push_back(DashMove{to, inDash});
        // The pen restarts exactly on the corner, so rounding carries need not pass from step to
        // step.
        pen = to;
        left -= length - walked;
        // The loop leaves a positive remainder; this catches one that rounding has brought to 0.
        if (left <= 0) {
            inDash = !inDash;
            left = d;
        }
    }
    return moves;
}
