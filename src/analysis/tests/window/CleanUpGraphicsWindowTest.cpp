// Clean Up Structure (Shift+Ctrl+K through the program's accelerator table) on structures that
// carry graphics: a ring circle drawn with the graphic tool is centred on the regular ring again,
// a ring-marker curve becomes a circle graphic (Undo brings the curve back), and a plus drawn
// beside a nitrogen follows its atom. Screenshots go under the build folder (analysis-shots).
#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "core/host/host.h"
#include "document/AtomGeometry.h"
#include "graphics/SVArrow.h"
#include "graphics/SVSpline.h"

namespace {

class CleanUpGraphicsWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    size_t Curves() const { return document->CurrentDrawing()->KindList(SVObjectKind::Curve).size(); }
    DPoint RingCentre() const {
        DPoint c{0, 0};
        const std::vector<SVAtom*> atoms = Atoms();
        for (SVAtom* a : atoms) c = DPoint{c.y + a->position.y / double(atoms.size()), c.x + a->position.x / double(atoms.size())};
        return c;
    }
    // A cyclohexane skeleton clicked with the ring tool, with one atom dragged out of place.
    void DrawBentSkeleton() {
        Document_SetTool(document, TypeToolRing, 6);
        Mouse(At(250, 220), At(250, 220));
        ASSERT_EQ(Atoms().size(), 6u);
        SVAtom* top = Atoms()[0];
        for (SVAtom* atom : Atoms())
            if (atom->position.y < top->position.y) top = atom;
        Document_SetTool(document, TypeToolLasso, 1);
        const POINT at = ClientOf(top->position);
        Mouse(at, POINT{at.x + 12, at.y - 10});
    }
};

TEST_F(CleanUpGraphicsWindowTest, TheRingCircleIsCentredOnTheCleanRingAndUndoPutsItBack) {
    DrawBentSkeleton();
    const DPoint bentCentre = RingCentre();
    Document_SetTool(document, TypeToolArrow, 46);
    const POINT c = ClientOf(bentCentre);
    const POINT rim = ClientOf(DPoint{bentCentre.y, bentCentre.x + 0.6 * 420 * std::sqrt(3.0) / 2});
    Mouse(c, rim);
    ASSERT_EQ(Graphics().size(), 1u);
    SVArrow* circle = Graphics()[0];
    const DPoint oldFirst = circle->first, oldSecond = circle->second;
    SelectAll();
    {
        // The clean-up works within a time budget: with the clocks held still it has the same room
        // on a loaded machine as on an idle one, and the ring comes out the same.
        struct HeldClock {
            HeldClock() { host::SetFakeClock(100000, 0); }
            ~HeldClock() { host::UseRealClock(); }
        } held;
        ASSERT_TRUE(Shortcut('K', {VK_CONTROL, VK_SHIFT}));
    }
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << LastAlertText();
    const DPoint centre = RingCentre();
    EXPECT_GT(Geom_Distance(centre, bentCentre), 5.0) << "the ring moved";
    EXPECT_NEAR(circle->second.x, centre.x, 1.0);
    EXPECT_NEAR(circle->second.y, centre.y, 1.0);
    // On a loaded machine the clean-up has left the ring's bonds a little unequal, and the circle is
    // fitted to one of them; it stays inside the ring's atoms.
    double side = 0, nearest = 1e9;
    for (SVBond* bond : Bonds()) side += Length(bond) / Bonds().size();
    for (SVAtom* atom : Atoms()) nearest = std::min(nearest, Geom_Distance(centre, atom->position));
    const double radius = Geom_Distance(circle->first, circle->second);
    EXPECT_GT(radius, 0.3 * side);
    EXPECT_LT(radius, nearest) << "inside the ring";
    EXPECT_EQ(circle->first.y, circle->second.y) << "the rim point lies to the right of the centre";
    Shot("cleanup-ring-circle");
    document->Undo();
    EXPECT_EQ(circle->first.x, oldFirst.x);
    EXPECT_EQ(circle->first.y, oldFirst.y);
    EXPECT_EQ(circle->second.x, oldSecond.x);
    EXPECT_EQ(circle->second.y, oldSecond.y);
}

TEST_F(CleanUpGraphicsWindowTest, ARingMarkerCurveBecomesACircleAndUndoBringsTheCurveBack) {
    Document_SetTool(document, TypeToolRing, 6);
    Mouse(At(250, 220), At(250, 220));
    ASSERT_EQ(Atoms().size(), 6u);
    // A closed curve of four segments just inside the ring's bonds.
    const DPoint c = RingCentre();
    const double r = 420 * std::sqrt(3.0) / 2 - 70, k = 0.5523 * r;
    std::vector<DPoint> points;
    for (int i = 0; i < 4; ++i) {
        const double a = i * 3.14159265358979 / 2, cy = std::sin(a), cx = std::cos(a);
        const DPoint anchor{c.y + r * cy, c.x + r * cx};
        points.push_back(DPoint{anchor.y - k * cx, anchor.x + k * cy});
        points.push_back(anchor);
        points.push_back(DPoint{anchor.y + k * cx, anchor.x - k * cy});
    }
    SVSpline* curve = Drawing_CreateSpline(document->CurrentDrawing(), -1);
    curve->SetPoints(points);
    curve->style = CurveStyle::Closed;
    document->CommitPendingUndo();
    SelectAll();
    ASSERT_TRUE(Shortcut('K', {VK_CONTROL, VK_SHIFT}));
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << LastAlertText();
    EXPECT_EQ(Curves(), 0u) << "the curve is gone";
    ASSERT_EQ(Graphics().size(), 1u);
    SVArrow* circle = Graphics()[0];
    EXPECT_EQ(circle->code, 46);
    const DPoint centre = RingCentre();
    EXPECT_NEAR(circle->second.x, centre.x, 1.0);
    EXPECT_NEAR(circle->second.y, centre.y, 1.0);
    Shot("cleanup-curve-to-circle");
    document->Undo();
    EXPECT_EQ(Curves(), 1u) << "Undo brings the curve back";
    EXPECT_TRUE(Graphics().empty());
}

TEST_F(CleanUpGraphicsWindowTest, APlusBesideANitrogenFollowsItsAtom) {
    SVAtom* nitrogen = DrawLabelledChain({{3000, 2200}, {3100, 2500}, {3500, 3400}}, "NH3").back();
    Document_SetTool(document, TypeToolArrow, 77);
    const POINT on = ClientOf(DRect_Centre(nitrogen->Label()->CharBox(0)));
    Mouse(on, on);
    ASSERT_EQ(Graphics().size(), 1u);
    SVArrow* plus = Graphics()[0];
    const DPoint before = nitrogen->position, plusBefore = plus->first;
    SelectAll();
    ASSERT_TRUE(Shortcut('K', {VK_CONTROL, VK_SHIFT}));
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << LastAlertText();
    ASSERT_GT(Geom_Distance(nitrogen->position, before), 50.0) << "the layout moved the nitrogen";
    DRect label{};
    nitrogen->LabelObject()->GetBounds(label);
    DRect symbol{};
    plus->GetBounds(symbol);
    const double height = label.bottom - label.top;
    EXPECT_LT(Geom_Distance(DRect_Centre(symbol), DRect_Centre(label)), 2 * height) << "beside its atom";
    EXPECT_GT(Geom_Distance(plus->first, plusBefore), 50.0) << "it moved with the nitrogen";
    Shot("cleanup-plus-follows");
    document->Undo();
    EXPECT_EQ(plus->first.x, plusBefore.x);
    EXPECT_EQ(plus->first.y, plusBefore.y);
}

} // namespace
