// Angles of the geometry kit: kvAngle (radians kept within one turn of the
// library's own pi), kvAngleArc (a counter-clockwise arc between two angles)
// and the free helpers for bisectors, folded differences and degrees.
#pragma once

#include "core/kvText.h"

#include <cstdint>

// Tolerances of the geometry kit.
constexpr double kvDirectionTolerance = 0.0001;
constexpr double kvVectorTolerance = 1e-30;
// 0.01 degree: arcs whose ends lie closer stand for the full turn.
constexpr double kvArcTolerance = 0.01 * kvDegToRad;

inline double kvDegreesToRadians(double degrees) {
    return degrees * kvDegToRad;
}
// kvRound of the angle in degrees (halves away from zero).
int32_t kvRadToDegRounded(double radians);
// Smallest of three doubles.
double kvMin3(double a, double b, double c);
// True when both flags are true or both are false.
inline bool kvSameTruth(bool a, bool b) {
    return a == b;
}

class kvAngle {
public:
    constexpr kvAngle() = default;
    // Stores the value and normalises it into [0, kvTwoPi).
    kvAngle(double radians) : m_value(radians) { Normalise(); }

    double Value() const { return m_value; }
    // While >= kvTwoPi subtract a turn, then while < 0 add one.
    void Normalise();
    void AddInPlace(double radians);
    kvAngle Added(double radians) const;
    // The angle of minus the value.
    kvAngle Negated() const { return kvAngle(-m_value); }

    // a - b, plus one turn when negative: in [0, kvTwoPi).
    static double Difference(kvAngle a, kvAngle b);
    static bool IsGreater(kvAngle a, kvAngle b) { return a.m_value > b.m_value; }
    static void Swap(kvAngle& a, kvAngle& b);
    // a reflected about m.
    static kvAngle MirrorAbout(kvAngle a, kvAngle m);
    // Equal within the arc tolerance, also across the 0 / kvTwoPi seam.
    static bool NearlyEqual(kvAngle a, kvAngle b);

private:
    double m_value = 0.0;
};

// The arc swept counter-clockwise from start to end; coinciding ends (within
// the arc tolerance) stand for the full turn.
class kvAngleArc {
public:
    kvAngle start;
    kvAngle end;

    constexpr kvAngleArc() = default;
    kvAngleArc(kvAngle s, kvAngle e) : start(s), end(e) {}

    // The arc's sweep; a full turn is kvTwoPi. Without allowReflex a sweep
    // above pi reads as kvTwoPi minus it (so a full turn reads 0).
    double Span(bool allowReflex) const;
    bool Contains(kvAngle a) const;
    void Reverse();
    bool IsFullTurn() const;
    bool IsReverseOf(const kvAngleArc& other) const;
    // The overlap of a and b into out; false (out untouched) when they lie apart.
    static bool Intersect(const kvAngleArc& a, const kvAngleArc& b, kvAngleArc& out);
};

// The middle direction between a and b: with useArc the middle of the
// counter-clockwise arc from a to b, otherwise the middle of the smaller angle.
kvAngle kvBisector(kvAngle a, kvAngle b, bool useArc);
// The smaller angle between a and b, in [0, pi]; *counterClockwise (optional)
// tells whether it is swept counter-clockwise from a to b.
double kvSmallerAngle(kvAngle a, kvAngle b, bool* counterClockwise = nullptr);
