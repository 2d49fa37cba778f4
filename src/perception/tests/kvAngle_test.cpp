/*
 * Checks angle arithmetic in radians: wrapping into one turn, directed differences, reflection,
 * arcs and bisectors. The wrapping table spells the turn as 6.2831854, not the full-precision
 * value, and the tolerance is tight enough to tell the two apart. Differences and arcs run
 * counter-clockwise, so swapping two arguments changes the answer, and pairs on either side of
 * zero exercise the wrap. The tests share nothing but the tolerance.
 */
#include "core/kvAngle.h"

#include <gtest/gtest.h>

namespace {
// Has to stay below the gap between 6.2831854 and the exact 2*pi, about 9.3e-8; at 1e-6 a wrap by
// the exact value would pass as well.
constexpr double kEps = 1e-9;

// One whole turn must come out as 0.0, so the range includes zero and excludes the turn. The rows
// two turns away need more than a single addition or subtraction.
TEST(kvAngle, NormalisesWithTheLibraryTurn) {
    const struct {
        const char* name;
        double in;
        double out;
    } cases[] = {
        {"just below zero", -0.0001, 6.2830854},
        {"one library turn", 6.2831854, 0.0},
        {"two turns and a bit", 2 * 6.2831854 + 0.5, 0.5},
        {"minus two turns", -2 * 6.2831854 + 0.25, 0.25},
        {"inside", 3.0, 3.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(kvAngle(c.in).Value(), c.out, kEps) << c.name;
}

TEST(kvAngle, DifferenceMirrorAndNearlyEqual) {
    // The difference is first minus second, wrapped to be non-negative: 0.5 - 6.0 = -5.5 becomes
    // 0.7831854, while the swapped call gives a plain 5.5.
    EXPECT_NEAR(kvAngle::Difference(0.5, 6.0), 0.5 + kvTwoPi - 6.0, kEps);
    EXPECT_NEAR(kvAngle::Difference(6.0, 0.5), 5.5, kEps);
    EXPECT_NEAR(kvAngle::MirrorAbout(1.0, 1.5).Value(), 2.0, kEps) << "1.0 reflected about 1.5";
    EXPECT_NEAR(kvAngle::MirrorAbout(0.2, 6.2).Value(), 6.2 - (0.2 + kvTwoPi - 6.2), kEps)
        << "across the seam";
    // The gap across zero is 0.00015 and counts as equal; 0.001 on the next line does not, so the
    // tolerance lies between them.
    EXPECT_TRUE(kvAngle::NearlyEqual(kvTwoPi - 0.0001, 0.00005)) << "across the seam";
    EXPECT_FALSE(kvAngle::NearlyEqual(1.0, 1.001));
    EXPECT_NEAR(kvAngle(0.0).Negated().Value(), 0.0, kEps);
    EXPECT_NEAR(kvAngle(1.0).Negated().Value(), kvTwoPi - 1.0, kEps);
    EXPECT_EQ(kvRadToDegRounded(kvPi / 2), 90);
    // Rounding by floor(x + 0.5) would give -45 here. The negative result also shows that degrees
    // are not wrapped into a turn.
    EXPECT_EQ(kvRadToDegRounded(kvDegreesToRadians(-45.5)), -46) << "halves away from zero";
}

TEST(kvAngleArc, SpanOfCoincidingEndsIsAFullTurnOrNothing) {
    const kvAngleArc arc(1.0, 1.0);
    EXPECT_NEAR(arc.Span(true), kvTwoPi, kEps);
    EXPECT_NEAR(arc.Span(false), 0.0, kEps);
    EXPECT_NEAR(kvAngleArc(0.5, 4.0).Span(false), kvTwoPi - 3.5, kEps) << "reflex folded";
    EXPECT_NEAR(kvAngleArc(6.0, 0.5).Span(true), 0.5 + kvTwoPi - 6.0, kEps) << "through zero";
    EXPECT_TRUE(arc.IsFullTurn());
}

TEST(kvAngleArc, ContainsAcrossZero) {
    const kvAngleArc wrap(6.0, 0.5);
    EXPECT_TRUE(wrap.Contains(6.1));
    EXPECT_TRUE(wrap.Contains(0.2));
    EXPECT_FALSE(wrap.Contains(3.0));
    EXPECT_TRUE(kvAngleArc(1.0, 2.0).Contains(1.5));
    EXPECT_FALSE(kvAngleArc(1.0, 2.0).Contains(2.5));
    EXPECT_TRUE(kvAngleArc(1.0, 2.0).IsReverseOf(kvAngleArc(2.0, 1.0)));
}

TEST(kvAngleArc, Intersect) {
    const struct {
        const char* name;
        kvAngleArc a, b;
        bool meets;
        double start, end;
    } cases[] = {
        {"overlap at the end of a", {0.5, 1.5}, {1.0, 2.0}, true, 1.0, 1.5},
        {"apart", {0.5, 1.0}, {2.0, 3.0}, false, 0, 0},
        {"b inside a", {0.5, 3.0}, {1.0, 2.0}, true, 1.0, 2.0},
        {"b covers the start of a", {1.0, 2.0}, {0.5, 1.5}, true, 1.0, 1.5},
        {"across zero", {6.0, 1.0}, {0.5, 2.0}, true, 0.5, 1.0},
        {"a is a full turn", {1.0, 1.0}, {2.0, 3.0}, true, 2.0, 3.0},
        {"b is a full turn", {2.0, 3.0}, {4.0, 4.0}, true, 2.0, 3.0},
    };
    for (const auto& c : cases) {
        kvAngleArc out(-1.0, -1.0);
        // The no-overlap rows compare with this copy, so the check does not depend on how -1.0 is
        // stored.
        const kvAngleArc untouched = out;
        ASSERT_EQ(kvAngleArc::Intersect(c.a, c.b, out), c.meets) << c.name;
        if (c.meets) {
            EXPECT_NEAR(out.start.Value(), c.start, kEps) << c.name;
            EXPECT_NEAR(out.end.Value(), c.end, kEps) << c.name;
        } else {
            EXPECT_EQ(out.start.Value(), untouched.start.Value()) << c.name;
        }
    }
}

TEST(kvAngle, BisectorAndSmallerAngle) {
    EXPECT_NEAR(kvBisector(1.0, 1.0, true).Value(), 1.0 + kvPi, kEps) << "full arc: opposite";
    EXPECT_NEAR(kvBisector(0.1, 6.1, true).Value(), 3.1, kEps) << "middle of the ccw arc";
    EXPECT_NEAR(kvBisector(0.1, 6.1, false).Value(), kvTwoPi - 0.0415927, kEps)
        << "middle of the smaller angle";
    EXPECT_NEAR(kvBisector(1.0, 2.0, false).Value(), 1.5, kEps);
    bool ccw = true;
    // Counter-clockwise from 0.1 to 6.1 is 6.0, more than half a turn, so the short way is
    // clockwise. The flag starts true and is then flipped back, which proves both calls write it.
    EXPECT_NEAR(kvSmallerAngle(0.1, 6.1, &ccw), 0.2831854, kEps);
    EXPECT_FALSE(ccw);
    EXPECT_NEAR(kvSmallerAngle(6.1, 0.1, &ccw), 0.2831854, kEps);
    EXPECT_TRUE(ccw);
}
} // namespace
