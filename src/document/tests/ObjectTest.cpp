// The object base class: parts, parent, visibility, drawing order, attached tags with their undo,
// validity bookkeeping, pixel bounds and the automation face.
#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "document/tests/ObjectStandIns.h"

using standin::Box;
using standin::Make;
using standin::Tag;

namespace {

// Follows single objects through selection, parenting, visibility, order, tags and validity,
// together with the undo records these changes post. A typical test ends the step that built its
// objects, makes one change, checks the pending record, then commits and undoes it. Attached tags
// belong to their owner, and detached ones to the undo or redo record that can bring them back.
// The destruction counters show that each tag is freed once, and when.
class ObjectTest : public ::testing::Test {
protected:
    Document doc;
    SVDrawing* page() { return doc.Drawings()[0].get(); }
    // Commits the pending step as the main loop does after each message.
    void EndStep() { doc.CommitPendingUndo(); }
};

// Reporting parts is what makes SelectParts keep a list; a plain Box turns the same call into a
// selection of the whole.
class PartsBox : public Box {
public:
    using Box::Box;
    bool HasParts() const override { return true; }
};

TEST_F(ObjectTest, PartSelection) {
    Box* whole = Make<Box>(page(), -1);
    SVPartSet some;
    some.parts = {3, 5};
    whole->SelectParts(some, true);
    EXPECT_TRUE(whole->SelectedParts().all) << "an object without parts is selected whole";
    EXPECT_FALSE(whole->IsPartSelected(3));

    PartsBox* cells = Make<PartsBox>(page(), -1);
    cells->SelectParts(some, true);
    EXPECT_TRUE(cells->IsPartSelected(5));
    EXPECT_EQ(cells->SelectedPartCount(), 2);
    SVPartSet three;
    three.parts = {3};
    cells->SelectParts(three, false);
    EXPECT_EQ(cells->SelectedPartCount(), 1) << "unselecting removes only the given parts";
    // Part 5 was still listed. The all flag replaces the list instead of joining it, so the count
    // falls to 0 and part 5 no longer answers as selected.
    cells->SelectPart(-1);
    EXPECT_TRUE(cells->SelectedParts().all);
    EXPECT_EQ(cells->SelectedPartCount(), 0) << "-1 stands for all parts, not a listed part";
    EXPECT_FALSE(cells->IsPartSelected(5));
    cells->UnselectPart(7);
    EXPECT_TRUE(cells->SelectedParts().all) << "unselecting one part keeps the all flag";
    cells->SelectParts(three, false);
    EXPECT_TRUE(cells->SelectedParts().IsEmpty()) << "an all flag on either side clears all";
}

TEST_F(ObjectTest, HotParts) {
    Box* box = Make<Box>(page(), -1);
    EXPECT_EQ(box->FirstHotPart(), -1);
    SVPartSet parts;
    parts.parts = {8, 4};
    box->AddHotParts(parts);
    // The first hot part is the lowest number, not the first one given, and a reference made from
    // the object carries the same part.
    EXPECT_EQ(box->FirstHotPart(), 4);
    EXPECT_EQ(SVObjectRef::Of(box).part, 4);
    box->AddHotParts(SVPartSet::AllParts());
    EXPECT_EQ(box->FirstHotPart(), -1) << "all parts hot: no first part";
    EXPECT_TRUE(box->HotParts().parts.empty()) << "the union with all empties the set";
    EXPECT_TRUE(SVObjectRef{} == SVObjectRef::Of(nullptr));
}

TEST_F(ObjectTest, SetParentPostsOnlyOnChangeAndUndoes) {
    auto* group = Make<standin::Group>(page(), -1);
    Box* box = Make<Box>(page(), -1);
    EndStep();
    // Taken after the commit, so that the later depth + 1 counts the parent change alone.
    const size_t depth = doc.UndoDepth();
    box->SetParent(nullptr);
    EXPECT_EQ(doc.PendingUndo(), nullptr) << "the current parent: nothing posted";
    box->SetParent(group);
    EXPECT_EQ(doc.UndoCode(), UndoCode::Grouping);
    EXPECT_EQ(group->members.count(box), 1u);
    EndStep();
    ASSERT_EQ(doc.UndoDepth(), depth + 1);
    doc.Undo();
    EXPECT_EQ(box->Parent(), nullptr);
    EXPECT_EQ(group->members.count(box), 0u);
    doc.Redo();
    EXPECT_EQ(box->Parent(), group);
    EXPECT_EQ(box->GetParentGroup(), group);
}

TEST_F(ObjectTest, HidingUnselectsAndPostsOnce) {
    Box* box = Make<Box>(page(), -1);
    box->SetSelected(true);
    EndStep();
    // Setting the value an object already has must leave no record, or the user would meet an undo
    // step that does nothing.
    box->SetVisible(true);
    EXPECT_EQ(doc.PendingUndo(), nullptr) << "already visible: no record";
    box->SetVisible(false);
    EXPECT_FALSE(box->IsVisible());
    // Otherwise the selection would contain an object that cannot be seen.
    EXPECT_TRUE(box->SelectedParts().IsEmpty()) << "hiding a selected object unselects it";
    EXPECT_EQ(doc.UndoCode(), UndoCode::VisibilityChange);
    EXPECT_FALSE(box->Recompute()) << "an invisible object needs no redraw";
    EndStep();
    doc.Undo();
    EXPECT_TRUE(box->IsVisible());
}

TEST_F(ObjectTest, BringToFrontRenumbersWithUndo) {
    Box* low = Make<Box>(page(), -1);
    Box* top = Make<Box>(page(), -1);
    EndStep();
    // The numbers start at 1 and 2. Each call takes the next one above the highest, so top gets 3
    // and low gets 4, and gaps remain behind them.
    top->BringToFront();
    EXPECT_EQ(top->DrawOrder(), 3) << "the topmost object still gets the next number";
    EXPECT_EQ(doc.UndoCode(), UndoCode::Move);
    low->BringToFront();
    EXPECT_EQ(low->DrawOrder(), 4);
    EXPECT_EQ(*page()->Objects().rbegin(), low) << "the drawing-order set follows";
    EndStep();
    // Both calls fell into one step, so a single Undo brings back 1 and 2. The set has to be
    // sorted again as well, which the check of its first element shows.
    doc.Undo();
    EXPECT_EQ(low->DrawOrder(), 1);
    EXPECT_EQ(top->DrawOrder(), 2);
    EXPECT_EQ(*page()->Objects().begin(), low);
}

// Follows one tag through its holders: the owner, the redo record after Undo, the owner again
// after Redo. The raw pointer stays valid throughout because the object is handed over and never
// copied.
TEST_F(ObjectTest, UndoneTagInsertionLivesInTheRedoRecord) {
    Box* owner = Make<Box>(page(), -1);
    EndStep();
    int destroyed = 0;
    auto* tag = new Tag(page(), "stereo", &destroyed);
    owner->AttachTag("stereo", tag, true);
    EXPECT_EQ(tag->TagOwner(), owner);
    EXPECT_EQ(doc.UndoCode(), UndoCode::IndicatorChange);
    EndStep();

    doc.Undo();
    EXPECT_EQ(owner->FindTag("stereo"), nullptr);
    EXPECT_EQ(tag->TagOwner(), nullptr);
    EXPECT_EQ(destroyed, 0) << "the redo record keeps the detached tag";

    doc.Redo();
    EndStep();
    EXPECT_EQ(owner->FindTag("stereo"), tag) << "redo attaches the very same tag";
    EXPECT_EQ(tag->TagOwner(), owner);

    doc.Undo();
    ASSERT_TRUE(doc.CanRedo());
    // At this point the redo record is the tag's only holder, so discarding the record has to
    // destroy it.
    doc.ClearUndo(); // discards the redo stack holding the detached tag
    EXPECT_EQ(destroyed, 1) << "destroyed exactly once";
}

TEST_F(ObjectTest, UndoneTagReplacementRestoresThePreviousTag) {
    Box* owner = Make<Box>(page(), -1);
    int destroyed = 0;
    auto* first = new Tag(page(), "stereo", &destroyed);
    owner->AttachTag("stereo", first, false);
    // Ends the first assignment as a step of its own, so that the two can be undone one at a time.
    EndStep();
    auto* second = new Tag(page(), "stereo", &destroyed);
    owner->AttachTag("stereo", second, false);
    EXPECT_EQ(owner->FindTag("stereo"), second);
    EXPECT_EQ(owner->Attached().size(), 1u) << "one tag of a kind";
    EndStep();
    // The tags change places: the first returns from its record to the owner, and the second goes
    // into the redo record. The second Undo sends the first there too, which is why clearing
    // destroys two.
    doc.Undo();
    EXPECT_EQ(owner->FindTag("stereo"), first) << "the previous object, not a copy";
    EXPECT_EQ(destroyed, 0);
    doc.Undo();
    EXPECT_EQ(owner->FindTag("stereo"), nullptr) << "undoing the first assignment removes it";
    doc.ClearUndo();
    EXPECT_EQ(destroyed, 2) << "each redo record destroys the tag it holds";
}

TEST_F(ObjectTest, AssigningWhileSuspendedDeletesTheOldTag) {
    Box* owner = Make<Box>(page(), -1);
    int destroyed = 0;
    SVUndoSuspender quiet(&doc);
    owner->AttachTag("number", new Tag(page(), "number", &destroyed), false);
    // Assigning null removes the tag. With recording suspended no record can take it over, so it
    // has to be deleted at once, and its entry must go as well.
    owner->AttachTag("number", nullptr, false);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(owner->Attached().empty());
}

TEST_F(ObjectTest, DestroyingAnObjectDestroysOnlyAttachedTags) {
    Box* owner = Make<Box>(page(), -1);
    int destroyed = 0;
    auto* held = new Tag(page(), "query", &destroyed);
    owner->AttachTag("query", held, true);
    owner->AttachTag("number", new Tag(page(), "number", &destroyed), true);
    EndStep();
    doc.Undo(); // the last step detaches both; the redo record holds them
    EXPECT_TRUE(owner->Attached().empty());
    // Takes the owner out of the drawing first, so that the delete below is the only one.
    page()->RemoveObject(owner);
    delete owner;
    EXPECT_EQ(destroyed, 0) << "tags held by a record survive their owner";
    doc.ClearUndo();
    EXPECT_EQ(destroyed, 2);
}

TEST_F(ObjectTest, TransformReachesAttachedTags) {
    Box* owner = Make<Box>(page(), -1);
    auto* tag = new Tag(page(), "number", nullptr);
    SVUndoSuspender quiet(&doc);
    owner->AttachTag("number", tag, true);
    VwTransform shift;
    Transform_Translate(shift, 5, 5);
    // The tag was never registered in the drawing, so it can be reached only through its owner,
    // and it must be moved exactly once.
    owner->Transform(shift);
    EXPECT_EQ(tag->transforms, 1);
}

TEST_F(ObjectTest, UpdateGrowsTheDirtyExtentOnce) {
    // At one unit to a pixel the box around 50 with half size 10 covers pixels 40 to 60, which are
    // the edges expected below.
    page()->View()->scale = 1.0;
    Box* box = Make<Box>(page(), -1, DPoint{50, 50}, 10.0);
    box->Update();
    EXPECT_TRUE(box->IsValid());
    const Rect dirty = doc.DirtyExtent();
    EXPECT_EQ(dirty.top, 40);
    EXPECT_EQ(dirty.right, 60);
    // The flag is shared state that earlier calls may have set. It is cleared so that the check
    // proves Invalidate raised it.
    Objects_ChangedFlag() = false;
    box->Invalidate();
    EXPECT_FALSE(box->IsValid());
    EXPECT_TRUE(Objects_ChangedFlag()) << "a registered object asks for idle work";
    box->MarkChanged();
    EXPECT_EQ(page()->ChangedObjects().count(box), 1u);
}

// At 15 units to a pixel, a half size of 1 gives a height of 2 units, far less than a pixel, and
// it is raised to 1 so that the line does not vanish. A box with no height at all stays at 0.
TEST_F(ObjectTest, PixelBoundsOfThinLines) {
    page()->View()->scale = 15.0;
    struct Case {
        double half;
        int32_t height;
        const char* name;
    } cases[] = {
        {0.0, 0, "a zero-height box keeps a zero height"},
        {1.0, 1, "a thin positive height becomes one pixel"},
    };
    for (const Case& c : cases) {
        Box* line = Make<Box>(page(), -1, DPoint{300, 300}, c.half);
        const Rect r = line->GetPixelBounds();
        EXPECT_EQ(r.bottom - r.top, c.height) << c.name;
    }
}

TEST_F(ObjectTest, AutomationFace) {
    Box* box = Make<Box>(page(), 12);
    LONG id = 0;
    EXPECT_EQ(box->get_ID(&id), S_OK);
    EXPECT_EQ(id, 12);
    EXPECT_EQ(box->put_Highlighted(VARIANT_TRUE), S_OK);
    VARIANT_BOOL lit = 0;
    box->get_Highlighted(&lit);
    EXPECT_EQ(lit, VARIANT_TRUE);
    // Points at a real object beforehand, so that the check can tell that the failed query cleared
    // it. COM callers rely on a null result after a failure.
    void* out = box;
    EXPECT_EQ(box->QueryInterface(IID_IUnknown, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    UINT count = 5;
    EXPECT_EQ(box->GetTypeInfoCount(&count), E_NOTIMPL) << "no type library yet";
    EXPECT_EQ(box->put_Color(0), E_NOTIMPL);
    EXPECT_EQ(box->Open(0), -128);
}

} // namespace
