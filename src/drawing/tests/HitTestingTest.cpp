// Searches for the object under a point: drawing order, labelled atoms first, the kinds never
// returned, and the answer cache that must not outlive a change.
#include <gtest/gtest.h>

#include "drawing/HitTesting.h"
#include "drawing/tests/DrawingFixture.h"

using drawfix::DrawingTest;
using drawfix::Probe;
using standin::GiveLabel;

namespace {

// Stacks objects on one point and asks the search functions which of them lies there. The fixture
// installs the answer cache and empties it, so every test begins with a fresh search. Many checks
// repeat a question after changing the drawing, because a repeated question is the one the cache
// could answer wrongly. Probes count their hit tests, which shows whether a search walked the
// objects at all.
class HitTestingTest : public DrawingTest {
protected:
    HitTestingTest() {
        HitCache_Install();
        // The cache outlives a single test, so an answer kept from an earlier drawing must not
        // reach this one.
        HitCache_ForgetDocument();
    }
    // The hook is global and would otherwise stay set for tests that do not use this fixture.
    ~HitTestingTest() override { Document_InvalidationHook() = nullptr; }
    const DPoint at{100, 100};
};

TEST_F(HitTestingTest, LabelledAtomBeatsAHigherUnlabelledOne) {
    SVAtom* labelled = Atom(100, 100);
    GiveLabel(labelled, "N", NodeType::LabelAuto);
    SVAtom* plain = Atom(100, 100);
    // The labelled atom was made first and lies lower. If this order did not hold, the next check
    // would pass by draw order alone and prove nothing about labels.
    EXPECT_GT(plain->DrawOrder(), labelled->DrawOrder());
    EXPECT_EQ(Drawing_FindObjectAt(*page(), at, nullptr), labelled);
    EXPECT_EQ(Drawing_FindObjectAt(*page(), at, labelled), plain) << "skipping the labelled one";
    SVAtom* upper = Atom(100, 100);
    GiveLabel(upper, "O", NodeType::LabelAuto);
    EXPECT_EQ(Drawing_FindObjectAt(*page(), at, nullptr), upper) << "among labelled atoms the top one";
}

TEST_F(HitTestingTest, ConnectionPointsAndInvisibleObjectsAreNeverFound) {
    SVAtom* point = Atom(100, 100);
    point->nodeType = NodeType::ConnectionPoint;
    EXPECT_EQ(Drawing_FindObjectAt(*page(), at, nullptr), nullptr) << "node type 16, the only atom there";
    Probe* hidden = AddProbe(DRect{0, 0, 200, 200}, SVObjectKind::Text);
    hidden->SetVisible(false);
    EXPECT_EQ(Drawing_FindTextObjectAt(*page(), at), nullptr);
    // The two searches differ here: Drawing_FindObjectAt refuses the connection point, while this
    // one returns it.
    EXPECT_EQ(Drawing_FindNextObjectAt(*page(), at, nullptr), point) << "the hidden text above is passed over";
    SVAtom* other = Atom(100, 100);
    other->SetVisible(false);
    // The same question was answered with the connection point before the second atom existed.
    // Forgetting that answer forces a search that meets the hidden atom.
    HitCache_ForgetDocument();
    EXPECT_EQ(Drawing_FindObjectAt(*page(), at, nullptr), nullptr);
    EXPECT_EQ(Drawing_FindNextObjectAt(*page(), at, nullptr), point);
}

TEST_F(HitTestingTest, SearchesByKind) {
    Probe* curve = AddProbe(DRect{0, 0, 200, 200}, SVObjectKind::Curve);
    Probe* text = AddProbe(DRect{0, 0, 200, 200}, SVObjectKind::Text);
    Probe* upperText = AddProbe(DRect{0, 0, 200, 200}, SVObjectKind::Text);
    EXPECT_EQ(Drawing_FindCurveAt(*page(), at), curve);
    EXPECT_EQ(Drawing_FindTextObjectAt(*page(), at), upperText);
    EXPECT_EQ(Drawing_FindTextObjectAt(*page(), DPoint{500, 500}), nullptr);
    // Taken after the curve and text searches, which may test objects, so that only the table
    // search can change the sum.
    const int before = curve->hitTests + text->hitTests + upperText->hitTests;
    EXPECT_EQ(Drawing_FindTableAt(*page(), at), nullptr);
    EXPECT_EQ(curve->hitTests + text->hitTests + upperText->hitTests, before)
        << "a drawing without tables answers without walking its objects";
    Probe* table = AddProbe(DRect{0, 0, 200, 200}, SVObjectKind::Table);
    EXPECT_EQ(Drawing_FindTableAt(*page(), at), table);
}

TEST_F(HitTestingTest, CachedAnswerFollowsSkipAndDeletions) {
    SVAtom* lower = Atom(100, 100);
    SVAtom* upper = Atom(100, 100);
    EXPECT_EQ(Drawing_FindNextObjectAt(*page(), at, nullptr), upper);
    EXPECT_EQ(Drawing_FindNextObjectAt(*page(), at, upper), lower) << "another skip object asks again";
    // Repeats the first question after one with a skip object. A cache that ignored the skip
    // object would return the lower atom.
    EXPECT_EQ(Drawing_FindNextObjectAt(*page(), at, nullptr), upper);
    // A deletion while dependent updates are suspended (bulk work) invalidates nothing visible,
    // yet the deleted object must not come back from the cache.
    Objects_DependentUpdateSuspension() = 1;
    // The last question left this very atom as the cached answer, so the deletion hits the entry
    // that the next search would use.
    upper->Delete();
    Objects_DependentUpdateSuspension() = 0;
    EXPECT_EQ(Drawing_FindNextObjectAt(*page(), at, nullptr), lower);
}

// An object moved off the point, or hidden, is not the answer there any more: what changes the
// window makes the cache search again.
TEST_F(HitTestingTest, CachedAnswerDoesNotOutliveAMoveOrAHide) {
    SVAtom* atom = Atom(100, 100);
    EXPECT_EQ(Drawing_FindNextObjectAt(*page(), at, nullptr), atom);
    atom->MoveTo(DPoint{900, 900});
    EXPECT_EQ(Drawing_FindNextObjectAt(*page(), at, nullptr), nullptr) << "moved away";
    // Besides finding the atom at its new place, this makes it the cached answer there, which the
    // hiding below must then overturn.
    EXPECT_EQ(Drawing_FindNextObjectAt(*page(), DPoint{900, 900}, nullptr), atom);
    atom->SetVisible(false);
    EXPECT_EQ(Drawing_FindNextObjectAt(*page(), DPoint{900, 900}, nullptr), nullptr) << "hidden";
}

TEST_F(HitTestingTest, CacheIsPerDrawing) {
    SVAtom* here = Atom(100, 100);
    EXPECT_EQ(Drawing_FindNextObjectAt(*page(), at, nullptr), here);
    // The new drawing is empty, so an answer other than null could only come from the first
    // drawing's cached entry.
    SVDrawing second(&doc, nullptr);
    EXPECT_EQ(Drawing_FindNextObjectAt(second, at, nullptr), nullptr) << "same document and point, other drawing";
}

} // namespace
