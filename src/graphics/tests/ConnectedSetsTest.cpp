// The objects that go with an object: fragments and groups whole, and the side of a structure
// that a barrier of atoms cuts off, with the graphics and curves that belong to it.
#include <gtest/gtest.h>

#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/tests/StructureStandIns.h"
#include "graphics/ArrowFactory.h"
#include "graphics/ConnectedSets.h"
#include "graphics/SVArrow.h"
#include "graphics/SVSpline.h"

namespace {

// Each test starts from one small chain of atoms and asks which objects go along with a given one.
// The second argument of the collecting calls is the barrier: null takes the fragment whole, while
// a set stops the walk at its atoms. Graphics and curves are put into the same fragment to see
// when they are taken along.
class ConnectedSetsTest : public standin::StructureTest {
protected:
    // The chain a-b-c-d in one fragment.
    void SetUp() override {
        // The first atom brings the fragment that the others are placed in through its parent, so
        // it has to be made before them.
        a = Atom(1000, 1000);
        b = Atom(1500, 1000, a->Parent());
        c = Atom(2000, 1000, a->Parent());
        d = Atom(2500, 1000, a->Parent());
        ab = Bond(a, b);
        bc = Bond(b, c);
        cd = Bond(c, d);
        fragment = a->Parent();
    }
    // Belonging to an object and being in the fragment are set separately, so an arrow can be in
    // the fragment and yet belong to nothing, or to something elsewhere.
    SVArrow* Arrow(int32_t code, SVObject* associatedWith, bool inFragment = true) {
        SVArrow* arrow = Drawing_CreateGraphic(page(), code);
        arrow->SetPoints(DPoint{800, 900}, DPoint{800, 1100});
        if (associatedWith) arrow->associated.insert(associatedWith);
        if (inFragment) arrow->SetParentNoUndo(fragment);
        return arrow;
    }

    SVAtom *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    SVBond *ab = nullptr, *bc = nullptr, *cd = nullptr;
    SVObject* fragment = nullptr;
};

TEST_F(ConnectedSetsTest, WithoutABarrierAnObjectGoesWithItsWholeFragment) {
    ASSERT_TRUE(fragment && fragment->IsFragment());
    // It belongs to nothing, but without a barrier being in the fragment is enough.
    SVArrow* free = Arrow(1, nullptr);
    SVObjectSet expected{a, b, c, d, ab, bc, cd, free};
    EXPECT_EQ(Objects_CollectDependents(b, nullptr), expected) << "all members, unfiltered";
    expected.insert(fragment);
    EXPECT_EQ(Objects_CollectDependents(fragment, nullptr), expected) << "a fragment gives itself and its members";

    SVArrow* lone = Arrow(1, nullptr, false);
    EXPECT_EQ(Objects_CollectDependents(lone, nullptr), SVObjectSet{lone}) << "an object in no fragment";
    EXPECT_TRUE(Objects_CollectDependents(nullptr, nullptr).empty());
}

TEST_F(ConnectedSetsTest, ABarrierCutsTheStructureAndABondAcrossItGoesWithNeitherSide) {
    const SVObjectSet atC{c}, atB{b};
    // The walk from b reaches a and stops at c. The bond bc has one end in the barrier and is left
    // out, though b itself is taken.
    EXPECT_EQ(Objects_CollectDependents(b, &atC), (SVObjectSet{a, b, ab}));
    EXPECT_EQ(Objects_CollectDependents(d, &atB), (SVObjectSet{c, d, cd}));
    EXPECT_EQ(Objects_CollectDependents(a, &atC), (SVObjectSet{a, b, ab}));
    EXPECT_EQ(Objects_CollectDependents(c, &atB).count(bc), 0u);
    // The only bond of a ends in the barrier atom b, so nothing but a remains.
    EXPECT_EQ(Objects_CollectDependents(a, &atB), SVObjectSet{a}) << "a bond into the barrier goes too";
    // The bond in the barrier changes nothing: the result is the same as with c alone.
    const SVObjectSet atCAndBond{c, bc};
    EXPECT_EQ(Objects_CollectDependents(a, &atCAndBond), (SVObjectSet{a, b, ab}))
        << "members of the barrier that are no atoms stop nothing";
}

TEST_F(ConnectedSetsTest, GraphicsAndCurvesStayOnlyWithWhatTheyBelongTo) {
    SVArrow* free = Arrow(1, nullptr);
    SVArrow* onA = Arrow(1, a);
    SVArrow* onD = Arrow(1, d);
    // In the fragment by its parent, but belonging to an atom that is not.
    SVArrow* outside = Arrow(1, Atom(9000, 9000));
    SVSpline* curve = Drawing_CreateSpline(page());
    curve->associated.insert(b);
    curve->SetParentNoUndo(fragment);
    SVSpline* farCurve = Drawing_CreateSpline(page());
    // The bond cd lies beyond the barrier at c, as d does, so neither is collected themselves;
    // what belongs to them still is.
    farCurve->associated.insert(cd);
    farCurve->SetParentNoUndo(fragment);

    const SVObjectSet atC{c};
    const SVObjectSet got = Objects_CollectDependents(a, &atC);
    // A graphic or curve stays while it belongs to anything of the fragment, on either side.
    EXPECT_EQ(got, (SVObjectSet{a, b, ab, onA, onD, curve, farCurve}));
    EXPECT_FALSE(got.count(free)) << "a free arrow of the fragment is dropped";
    EXPECT_FALSE(got.count(outside)) << "an arrow of something outside the fragment is dropped";
}

TEST_F(ConnectedSetsTest, UnionsBondsAndAtomsOfSets) {
    SVAtom* e = Atom(5000, 5000);
    SVAtom* f = Atom(5500, 5000, e->Parent());
    SVBond* ef = Bond(e, f);
    // The sets of a and d are the same fragment, which enters the union once; e adds the second
    // one.
    const SVObjectSet all = Objects_CollectAllDependents({a, d, e}, nullptr);
    EXPECT_EQ(all, (SVObjectSet{a, b, c, d, ab, bc, cd, e, f, ef}));
    const SVObjectSet atC{c};
    // From d the walk stops at once: cd ends in the barrier, so d comes without a bond.
    EXPECT_EQ(Objects_CollectAllDependents({a, d}, &atC), (SVObjectSet{a, b, ab, d}))
        << "each side stops at the barrier";

    // The bond bc is in the lists of both atoms and appears once.
    EXPECT_EQ(Objects_CollectBonds({b, c}), (SVObjectSet{ab, bc, cd}));
    EXPECT_EQ(Objects_CollectBonds({ab}), SVObjectSet{}) << "a bond has no bond list";
    // The fragment in the set is not opened: b and c, which are in it, don't appear.
    EXPECT_EQ(Objects_AtomsOf({a, ab, d, fragment}), (SVObjectSet{a, d}));
}

} // namespace
