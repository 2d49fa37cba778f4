/*
 * Does the arithmetic of directions and counter-clockwise arcs in radians. Angles built from a
 * double or changed by AddInPlace pass through Normalise, and Difference relies on that range: one
 * added turn is enough to mend a negative result. Difference returns a plain double, which
 * converts back to a kvAngle without a cast where an angle is expected. Span and Intersect build
 * on it to measure sweeps from a chosen start.
 */
#include "core/kvAngle.h"

#include "core/kvRound.h"

#include <algorithm>
#include <cmath>

int32_t kvRadToDegRounded(double radians) {
    return kvRound(radians * 180.0 / kvPi);
}

double kvMin3(double a, double b, double c) {
    return std::min(a, std::min(b, c));
}

// --- kvAngle ---------------------------------------------------------------

void kvAngle::Normalise() {
    while (m_value >= kvTwoPi)
        m_value -= kvTwoPi;
    while (m_value < 0.0)
        m_value += kvTwoPi;
}

void kvAngle::AddInPlace(double radians) {
    m_value += radians;
    Normalise();
}

kvAngle kvAngle::Added(double radians) const {
    kvAngle result = *this;
    result.AddInPlace(radians);
    return result;
}

double kvAngle::Difference(kvAngle a, kvAngle b) {
    double d = a.m_value - b.m_value;
    if (d < 0.0) d += kvTwoPi;
    return d;
}

void kvAngle::Swap(kvAngle& a, kvAngle& b) {
    std::swap(a, b);
}

kvAngle kvAngle::MirrorAbout(kvAngle a, kvAngle m) {
    // This is 2m - a modulo a turn. For a at 30 and m at 100 degrees the inner difference is 290
    // and the outer 100 - 290 + 360 = 170.
    return Difference(m, Difference(a, m));
}

bool kvAngle::NearlyEqual(kvAngle a, kvAngle b) {
    const double d = b.m_value - a.m_value;
    return std::fabs(d) < kvArcTolerance || std::fabs(d + kvTwoPi) < kvArcTolerance;
}

// --- kvAngleArc ------------------------------------------------------------

double kvAngleArc::Span(bool allowReflex) const {
    double d = kvAngle::Difference(end, start);
    if (d < kvArcTolerance) d = kvTwoPi;
    if (!allowReflex && d > kvPi) return kvTwoPi - d;
    return d;
}

bool kvAngleArc::Contains(kvAngle a) const {
    const double s = start.Value(), e = end.Value(), v = a.Value();
    if (s <= v && v <= e) return true;
    // A start above the end means the arc crosses zero: from 350 to 10 degrees it holds 355 by the
    // first test and 5 by the second.
    return s > e && (v >= s || v <= e);
}

void kvAngleArc::Reverse() {
    kvAngle::Swap(start, end);
}

bool kvAngleArc::IsFullTurn() const {
    const double d = end.Value() - start.Value();
    return std::fabs(d) < kvArcTolerance || std::fabs(d - kvTwoPi) < kvArcTolerance;
}

bool kvAngleArc::IsReverseOf(const kvAngleArc& other) const {
    return kvAngle::NearlyEqual(start, other.end) && kvAngle::NearlyEqual(end, other.start);
}

bool kvAngleArc::Intersect(const kvAngleArc& a, const kvAngleArc& b, kvAngleArc& out) {
    if (a.IsFullTurn()) {
        out = b;
        return true;
    }
    if (b.IsFullTurn()) {
        out = a;
        return true;
    }
    // Everything measured counter-clockwise from a.start.
    const double S = kvAngle::Difference(a.end, a.start);
    double E = kvAngle::Difference(b.end, a.start);
    double B = kvAngle::Difference(b.start, a.start);
    // b passes over a.start, so its start moves below zero to keep B <= E. With a from 0 to 90 and
    // b from 300 to 30 degrees, B becomes -60 and the overlap runs from 0 to 30.
    if (B > E) B -= kvTwoPi;
    const double t = kvArcTolerance;
    const double origin = a.start.Value();
    // A b that ends at a.start is moved up a turn, so touching there is not taken for an overlap.
    if (E < t && B < t) {
        E += kvTwoPi;
        B += kvTwoPi;
    }
    if (B <= t && E + t >= 0.0) {
        out = kvAngleArc(a.start, origin + std::min(S, E));
    } else if (E + t >= S && B - t <= S) {
        out = kvAngleArc(origin + B, a.end);
    } else if (-t <= B && B <= S + t) {
        out = kvAngleArc(b.start, origin + std::min(E, S));
    } else if (-t <= E && E <= S + t) {
        out = kvAngleArc(origin + std::max(0.0, B), b.end);
    } else {
        return false;
    }
    return true;
}

// --- Free helpers ----------------------------------------------------------

kvAngle kvBisector(kvAngle a, kvAngle b, bool useArc) {
    // Coinciding a and b span a full turn here, so the result points opposite to a.
    if (useArc) return kvAngle(a.Value() + kvAngleArc(a, b).Span(true) / 2.0);
    double d = b.Value() - a.Value();
    if (d < 0.0) d += kvTwoPi;
    if (d > kvPi) {
        double r = a.Value() - (kvTwoPi - d) / 2.0;
        if (r < 0.0) r += kvTwoPi;
        return kvAngle(r);
    }
    double r = a.Value() + d / 2.0;
    if (r > kvTwoPi) r -= kvTwoPi;
    return kvAngle(r);
}

double kvSmallerAngle(kvAngle a, kvAngle b, bool* counterClockwise) {
    const double d = kvAngle::Difference(b, a);
    // Exactly opposite directions give pi and report false.
    const bool ccw = d < kvPi;
    if (counterClockwise) *counterClockwise = ccw;
    return ccw ? d : kvTwoPi - d;
}
