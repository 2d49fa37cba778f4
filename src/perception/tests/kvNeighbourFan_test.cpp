/*
 * Checks the fan, the list of an atom's neighbours sorted by direction around it. Each test places
 * neighbours at known angles, builds the fan and reads back order, angles and swap parity. The fan
 * is stored clockwise, so the entries run from large angles to small ones. A virtual neighbour can
 * be added to the widest gap, which shifts the entries behind it.
 */
#include "core/kvNeighbourFan.h"

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"
#include "core/kvCoordinateSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
constexpr double kFanEps = 1e-9;

// Atom 0 at the origin, bonded to atoms 1.. placed at the given directions
// (degrees) and lengths.
struct Star {
    kvMolecule mol;
    Star(const std::vector<double>& degrees, const std::vector<double>& lengths = {}) {
        if (kvPeriodicTable::Instance().Count() <= 0) kvPeriodicTable::Instance().LoadBuiltIn();
        mol.AddAtom(kvAtom::Create(6, 0.0, 0.0));
        for (size_t i = 0; i < degrees.size(); ++i) {
            const double a = kvDegreesToRadians(degrees[i]);
            const double r = i < lengths.size() ? lengths[i] : 1.0;
            const int16_t n = mol.AddAtom(kvAtom::Create(6, r * std::cos(a), r * std::sin(a)));
            mol.AddBond(kvBond_New(0, n, 1));
        }
    }
    // The coordinate source ends with this call, so the tests rely on the fan keeping its own
    // offsets and angles.
    kvNeighbourFan Fan(int order = 1) {
        kvCoordinateSource_Mol source(mol);
        return kvNeighbourFan(source, 0, order);
    }
};

std::vector<int32_t> Atoms(const kvNeighbourFan& fan) {
    std::vector<int32_t> atoms;
    for (int i = 0; i < fan.Count(); ++i)
        atoms.push_back(fan.AtomAt(i));
    return atoms;
}

// Parity of the fan's order against the order in which entries were added:
// real atoms by ascending number, the virtual one (-1) last.
bool InversionParity(const kvNeighbourFan& fan) {
    // The virtual atom's -1 would sort first, so it is ranked behind the real atoms. That holds as
    // long as atom numbers stay below 1000.
    auto rank = [](int32_t a) { return a < 0 ? 1000 : a; };
    int inversions = 0;
    for (int i = 0; i < fan.Count(); ++i)
        for (int j = i + 1; j < fan.Count(); ++j)
            if (rank(fan.AtomAt(i)) > rank(fan.AtomAt(j))) ++inversions;
    return inversions % 2 == 1;
}

TEST(kvNeighbourFan, BuiltFanIsClockwiseWhateverTheOrderAsked) {
    Star star({0.0, 90.0, 180.0});
    const kvNeighbourFan fan = star.Fan(kvNeighbourFan::kCounterClockwise);
    EXPECT_EQ(fan.Order(), kvNeighbourFan::kClockwise);
    EXPECT_EQ(fan.Centre(), 0);
    // The neighbours are at 0, 90 and 180 degrees, so clockwise the list begins with atom 3 at
    // 180.
    EXPECT_EQ(Atoms(fan), (std::vector<int32_t>{3, 2, 1}));
    EXPECT_TRUE(fan.GetSwapParity()) << "3,2,1 is an odd permutation of 1,2,3";
    EXPECT_EQ(fan.AtomAt(-1), 1) << "negative positions wrap";
    // Position 4 of three entries wraps to 1, which holds atom 2, and position -1 is the last
    // entry.
    EXPECT_EQ(fan.AtomAt(4), 2);
    EXPECT_NEAR(fan.OffsetAt(0).x, -1.0, kFanEps);
}

TEST(kvNeighbourFan, EqualDirectionsKeepTableOrderAndParity) {
    // Both neighbours lie in the same direction and differ only in length. A tie must not count as
    // a swap.
    Star star({0.0, 0.0}, {1.0, 2.0});
    const kvNeighbourFan fan = star.Fan();
    EXPECT_EQ(Atoms(fan), (std::vector<int32_t>{1, 2}));
    EXPECT_FALSE(fan.GetSwapParity());
}

TEST(kvNeighbourFan, RestrictLeavesOutOtherNeighbours) {
    Star star({0.0, 90.0, 180.0});
    kvCoordinateSource_Mol source(star.mol);
    const kvSet only = kvSet::Of(1, 3);
    const kvNeighbourFan fan(source, 0, 1, &only);
    EXPECT_EQ(Atoms(fan), (std::vector<int32_t>{3, 1}));
}

TEST(kvNeighbourFan, RotationTogglesParityOnOddShifts) {
    const struct {
        const char* name;
        std::vector<double> degrees;
        int32_t atom;
        int position;
        bool toggles;
        std::vector<int32_t> atoms;
    } cases[] = {
        {"four by one", {0, 90, 180, 270}, 1, 0, true, {1, 4, 3, 2}},
        {"four by two", {0, 90, 180, 270}, 2, 0, false, {2, 1, 4, 3}},
        {"three by one", {0, 90, 180}, 1, 0, true, {1, 3, 2}},
        {"already there", {0, 90, 180}, 3, 0, false, {3, 2, 1}},
    };
    for (const auto& c : cases) {
        Star star(c.degrees);
        kvNeighbourFan fan = star.Fan();
        const bool before = fan.GetSwapParity();
        // Brings the given atom to the given position by turning the whole list, so the circular
        // order stays: 4,3,2,1 with atom 1 sent to the front becomes 1,4,3,2.
        fan.Rotate(c.atom, c.position);
        EXPECT_EQ(fan.GetSwapParity() != before, c.toggles) << c.name;
        EXPECT_EQ(Atoms(fan), c.atoms) << c.name;
    }
}

TEST(kvNeighbourFan, SectorsSweepsAndGaps) {
    Star star({0.0, 90.0, 270.0}); // clockwise: 3 (270), 2 (90), 1 (0)
    const kvNeighbourFan fan = star.Fan();
    // A sector spans from the entry before to the entry after and contains the entry itself. At
    // position 0 that is 90 degrees from 0 to 270 plus 180 on to 90.
    EXPECT_NEAR(fan.SectorAt(0), kvDegreesToRadians(270), 1e-6) << "from 0 through 270 to 90";
    EXPECT_NEAR(fan.SectorAt(2), kvDegreesToRadians(180), 1e-6) << "from 90 through 0 to 270";
    // Sweep takes atom numbers, not positions, and its last argument switches to counterclockwise.
    // The clockwise sweeps 2 to 1 and 1 to 2 add up to the full circle.
    EXPECT_NEAR(fan.Sweep(2, 1, false), kvDegreesToRadians(90), 1e-6) << "clockwise 90 to 0";
    EXPECT_NEAR(fan.Sweep(1, 2, false), kvDegreesToRadians(270), 1e-6) << "clockwise 0 to 90";
    EXPECT_NEAR(fan.Sweep(1, 2, true), kvDegreesToRadians(90), 1e-6);
    const kvAngleArc gap = fan.GapArc(0); // between 270 and 90 clockwise
    // The gap is walked clockwise from 270 to 90, but the arc is given counterclockwise, so it
    // starts at 90.
    EXPECT_NEAR(gap.start.Value(), kvDegreesToRadians(90), 1e-6);
    EXPECT_NEAR(gap.end.Value(), kvDegreesToRadians(270), 1e-6);
}

TEST(kvNeighbourFan, AddVirtualFillsTheWidestGapAndKeepsParity) {
    const struct {
        const char* name;
        std::vector<double> degrees;
        double expectDegrees;
        int expectPosition;
    } cases[] = {
        {"T shape, appended", {0, 90, 180}, 270, 3},
        {"gap after the first entry", {0, 90, 270}, 180, 1},
        {"gap after the second entry", {0, 200, 270}, 100, 2},
        {"two neighbours", {0, 90}, 225, 2},
    };
    for (const auto& c : cases) {
        Star star(c.degrees, {1.0, 2.0, 3.0});
        kvNeighbourFan fan = star.Fan();
        // Read before the call, because this is the length the new entry must get: 2 for lengths
        // 1, 2 and 3.
        const double mean = fan.MeanLength();
        const int position = fan.AddVirtual(-1);
        EXPECT_EQ(position, c.expectPosition) << c.name;
        EXPECT_NEAR(fan.AngleAt(position).Value(), kvDegreesToRadians(c.expectDegrees), 1e-6) << c.name;
        EXPECT_NEAR(fan.OffsetAt(position).Length(), mean, 1e-9) << c.name;
        // An entry put in front of others adds one swap for each of them. At position 1 of three
        // it passes two, so the parity stays the same.
        EXPECT_EQ(fan.GetSwapParity(), InversionParity(fan)) << c.name;
    }
}

TEST(kvNeighbourFan, AddVirtualToEmptyAndSingleFans) {
    kvNeighbourFan empty;
    EXPECT_EQ(empty.Centre(), -1);
    EXPECT_EQ(empty.MeanLength(), 1.0);
    EXPECT_EQ(empty.AddVirtual(-1), 0);
    // With nothing to measure, the first entry points along x with length 1.
    EXPECT_EQ(empty.OffsetAt(0), kvPoint2(1.0, 0.0));

    Star star({30.0}, {2.0});
    kvNeighbourFan one = star.Fan();
    EXPECT_EQ(one.AddVirtual(-1), 1);
    // A single neighbour has no gap to halve, so the new one is set 120 degrees further on, at
    // 150, rather than opposite.
    EXPECT_NEAR(one.AngleAt(1).Value(), kvDegreesToRadians(150), 1e-6);
    EXPECT_NEAR(one.OffsetAt(1).Length(), 2.0, 1e-9);
}

TEST(kvNeighbourFan, CopiesAreDeep) {
    Star star({0.0, 90.0});
    kvNeighbourFan fan = star.Fan();
    const kvNeighbourFan copy = fan;
    fan.Clear();
    EXPECT_EQ(fan.Count(), 0);
    EXPECT_EQ(copy.Count(), 2);
    // Clockwise order puts atom 2, at 90 degrees, first. An atom that is not in the fan gives -1.
    EXPECT_EQ(copy.IndexOf(2), 0);
    EXPECT_EQ(copy.IndexOf(7), -1);
}
} // namespace
