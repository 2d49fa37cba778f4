/*
 * Computes lengths, directions and rescaling for 2D and 3D vectors, and builds them from atom
 * positions, Between running from the first atom to the second.
 */
#include "core/kvPoint.h"

#include "core/kvAtom.h"

#include <cmath>

namespace {
// The library's full turn: twice its pi of 3.1415927.
constexpr double kTurn = 6.2831854;
constexpr double kDirectionTolerance = 0.0001;
constexpr double kVectorTolerance = 1e-30;
} // namespace

double kvDirection(double y, double x, bool* degenerate) {
    // Both components must be within 0.0001 of zero; the negated test also makes two NaN
    // components degenerate.
    const bool tiny = !(std::fabs(y) > kDirectionTolerance || std::fabs(x) > kDirectionTolerance);
    if (degenerate) *degenerate = tiny;
    if (tiny) return 0.0;
    double a = std::atan2(y, x);
    // atan2 gives -pi to pi; adding a turn makes x = 0, y = -1 about 4.712 instead of -1.571.
    if (a < 0.0) a += kTurn;
    return a;
}

double kvPoint2::Length() const {
    if (y == 0.0) return std::fabs(x);
    if (x == 0.0) return std::fabs(y);
    return std::sqrt(x * x + y * y);
}

double kvPoint2::Direction() const {
    return kvDirection(y, x);
}

void kvPoint2::SetLength(double length) {
    const double current = Length();
    // Too short a vector has no usable direction, so it becomes zero, which also avoids dividing
    // by zero below.
    if (current < kVectorTolerance) {
        Zero();
        return;
    }
    ScaleInPlace(length / current);
}

kvPoint2 kvPoint2::Of(const kvAtom& atom) {
    return {atom.GetX(), atom.GetY()};
}

kvPoint2 kvPoint2::Between(const kvAtom& first, const kvAtom& second) {
    return Of(second) - Of(first);
}

double kvPoint3::Length() const {
    return std::sqrt(SquaredLength());
}

bool kvPoint3::SetLengthOrFail(double length) {
    const double current = Length();
    if (current < kVectorTolerance) {
        Clear();
        return false;
    }
    ScaleInPlace(length / current);
    return true;
}

kvPoint3 kvPoint3::Of(const kvAtom& atom) {
    return atom.GetPosition3D();
}

kvPoint3 kvPoint3::Between(const kvAtom& first, const kvAtom& second) {
    return Of(second) - Of(first);
}
