/*
 * Checks distances, directions and the moves of atoms on a bent path of three atoms. The
 * coordinates form 3-4-5 triangles, so lengths come out whole both in the plane and in space. The
 * transforms change the molecule in place, and the later expectations in a test build on the
 * positions the earlier calls left.
 */
#include "core/kvMolGeometry.h"

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"
#include "core/kvAngle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr double kGeometryEps = 1e-9;

// Three atoms: (0,0,0), (3,0,4), (3,4,1), bonds 0-1 and 1-2.
struct Path {
    kvMolecule mol;
    Path() {
        // Bond 0-1 is 3 long in the plane and 5 in space, and bond 1-2 is 4 and 5.
        const double xyz[3][3] = {{0, 0, 0}, {3, 0, 4}, {3, 4, 1}};
        for (const auto& p : xyz) {
            const int16_t a = mol.AddAtom(kvAtom::Create(6, p[0], p[1]));
            // Create takes only x and y, so z has to be set afterwards.
            mol.GetAtom(a)->SetZ(p[2]);
        }
        mol.AddBond(kvBond_New(0, 1, 1));
        mol.AddBond(kvBond_New(1, 2, 1));
    }
    kvPoint3 At(int16_t i) const { return mol.AtomPosition3D(i); }
};

TEST(kvMolGeometry, DistancesAndDirections) {
    Path p;
    EXPECT_DOUBLE_EQ(kvDistance(*p.mol.GetAtom(0), *p.mol.GetAtom(1), false), 3.0);
    EXPECT_DOUBLE_EQ(kvDistance(*p.mol.GetAtom(0), *p.mol.GetAtom(1), true), 5.0);
    EXPECT_DOUBLE_EQ(kvSquaredBondLength(p.mol, 1, true), 25.0);
    EXPECT_DOUBLE_EQ(kvBondLength(p.mol, 1, false), 4.0);
    EXPECT_NEAR(kvBondDirection(p.mol, 1, 0), kvPi, 1e-6);
    EXPECT_NEAR(kvTurnAngle(p.mol, 0, 1, 2), kvPi / 2, 1e-6) << "left turn";
    // Swapping the outer atoms gives the rest of the full circle: π/2 becomes 3π/2.
    EXPECT_NEAR(kvTurnAngle(p.mol, 2, 1, 0), 3 * kvPi / 2, 1e-6) << "right turn";
    EXPECT_EQ(kvAbs(-7), 7);
}

TEST(kvMolGeometry, TransformsMoveOnlyTheSelectedAtoms) {
    Path p;
    const kvSet some = kvSet::Of(1, 2);
    p.mol.TranslateAtoms(1.0, 0.0, -1.0, &some);
    EXPECT_EQ(p.At(0), kvPoint3(0, 0, 0));
    EXPECT_EQ(p.At(1), kvPoint3(4, 0, 3));

    // Relative to the centre atom 2 is at (0,4), and a quarter turn counterclockwise takes it to
    // (-4,0), which is (0,0) again in molecule coordinates.
    p.mol.RotateAtoms({4, 0}, kvPi / 2, &some); // 2 at (4,4) swings to (0,0)
    EXPECT_NEAR(p.At(2).x, 0.0, 1e-6);
    EXPECT_NEAR(p.At(2).y, 0.0, 1e-6);
    EXPECT_EQ(p.At(2).z, 0.0) << "z is translated, never rotated";
    EXPECT_EQ(p.At(1), kvPoint3(4, 0, 3)) << "the centre stays";

    const kvPoint3 before = p.At(2);
    p.mol.RotateAtoms({100, 100}, 0.0);
    EXPECT_EQ(p.At(2), before) << "angle 0 moves nothing";

    // Without a set all atoms move. The mirror is the line x = 1, so atom 1 goes from 4 to 2*1-4 =
    // -2.
    p.mol.FlipAtomsHorizontally({1, 0});
    EXPECT_NEAR(p.At(1).x, -2.0, kGeometryEps);
    EXPECT_NEAR(p.At(1).y, 0.0, kGeometryEps);
    p.mol.FlipAtomsVertically({0, 5});
    EXPECT_NEAR(p.At(0).y, 10.0, kGeometryEps);
    // The x of 2 comes from the horizontal flip before; the vertical one changes only y.
    EXPECT_NEAR(p.At(0).x, 2.0, kGeometryEps);
    EXPECT_EQ(p.At(1).z, 3.0);
}

TEST(kvMolGeometry, TransformsSkipEmptySlots) {
    Path p;
    // The slot stays in the table as a null pointer, and the transforms have to step over it.
    p.mol.RemoveAtom(1);
    p.mol.TranslateAtoms(1.0, 1.0, 1.0);
    p.mol.RotateAtoms({0, 0}, 1.0);
    EXPECT_EQ(p.mol.GetAtom(1), nullptr);
    EXPECT_NEAR(p.At(0).z, 1.0, kGeometryEps);
}
} // namespace
