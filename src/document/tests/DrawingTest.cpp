// The drawing container and object registration: IDs over the whole document, drawing order,
// the ID index when objects move between drawings, content alignment and the idle step.
#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "document/tests/ObjectStandIns.h"

using standin::Box;
using standin::Make;

namespace {

// Exercises registration and bookkeeping in a drawing against a fresh document per test, with its
// first drawing as the page. Objects come from Make, which enters them in the kind list and then
// registers them under a requested ID, so the tests read back IDs, order numbers and the ID index.
// An object taken out with RemoveObject belongs to the test, which must put it back or delete it.
// The creation record, analysis and preference hooks and the redraw suspension count are reached
// without the fixture's document, so a test that changes one puts it back before it ends.
class DrawingTest : public ::testing::Test {
protected:
    Document doc;
    SVDrawing* page() { return doc.Drawings()[0].get(); }
};

TEST_F(DrawingTest, FirstObjectGetsIdTwoAndOrderOne) {
    // Asking reserves nothing: the box made next still receives 2.
    EXPECT_EQ(doc.ResolveObjectID(-1), 2) << "a new document resolves -1 to 2";
    Box* first = Make<Box>(page(), -1);
    EXPECT_EQ(first->ID(), 2);
    EXPECT_EQ(first->DrawOrder(), 1);
    Box* second = Make<Box>(page(), -1);
    EXPECT_EQ(second->DrawOrder(), 2);
    EXPECT_EQ(page()->FindObjectByID(2), first);
    EXPECT_EQ(page()->FindObjectByID(99), nullptr);
}

// A fresh number comes from above the highest ID in use, not from the first gap. After 10 and 5,
// both a repeated 10 and a -1 give 11, although 6 to 9 are free.
TEST_F(DrawingTest, RequestedIdsAreKeptUnlessTheyCollide) {
    struct Case {
        std::vector<int32_t> requested;
        std::vector<int32_t> expected;
        const char* name;
    } cases[] = {
        {{10, 5, 10}, {10, 5, 11}, "a repeated file ID gets a fresh number"},
        {{10, 5, -1}, {10, 5, 11}, "-1 after 10 and 5 gives 11"},
        {{1, -1}, {1, 2}, "a file ID below the base ID is kept"},
        {{0, 0, 5}, {2, 3, 5}, "0 is no ID: each gets a new number, never 0, which no file can name"},
    };
    for (const Case& c : cases) {
        // Each case needs its own document, because IDs registered by an earlier case would count
        // as used: the 10 of the second case would otherwise collide with the first.
        Document fresh;
        SVDrawing* drawing = fresh.Drawings()[0].get();
        std::vector<int32_t> got;
        for (int32_t id : c.requested) got.push_back(Make<Box>(drawing, id)->ID());
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// IDs are unique over the page and the drawings nested in its tables. With 40 taken in a cell, the
// page's request for 40 becomes 41, and the next query for 40 answers 42. The free 7 is returned
// as it is, even though higher IDs exist.
TEST_F(DrawingTest, IdInsideATableCellCountsAsUsedEverywhere) {
    auto* table = Make<standin::Table>(page(), -1, 2);
    Box* inCell = Make<Box>(table->Cell(1), 40);
    EXPECT_TRUE(doc.IsObjectIDUsed(40));
    EXPECT_EQ(page()->FindObjectByID(40), inCell) << "lookup descends into cell drawings";
    EXPECT_EQ(Make<Box>(page(), 40)->ID(), 41) << "the page may not reuse a cell's ID";
    EXPECT_EQ(doc.ResolveObjectID(40), 42);
    EXPECT_EQ(doc.ResolveObjectID(7), 7);
}

TEST_F(DrawingTest, RegistrationPostsAndSelectsOnlyWhileRecording) {
    static int made = 0;
    // The initialiser of a static runs only once, so the count is set again here in case the test
    // is repeated in one process.
    made = 0;
    SVDrawing::CreationRecord() = [](SVObject* object) -> std::unique_ptr<UndoCommand> {
        ++made;
        return std::make_unique<UndoCommand>(object->GetDocument(), UndoCode::Drawing);
    };
    {
        SVUndoSuspender quiet(&doc);
        Box* silent = Make<Box>(page(), -1);
        EXPECT_EQ(silent->ID(), 2) << "IDs are given while suspended";
        EXPECT_TRUE(doc.NewSelection().empty());
    }
    Box* recorded = Make<Box>(page(), -1);
    // The hook is not part of the fixture's document. Left in place, it would go on making records
    // and counting for objects of later tests.
    SVDrawing::CreationRecord() = nullptr;
    EXPECT_EQ(made, 1) << "no creation record while suspended";
    EXPECT_EQ(doc.UndoCode(), UndoCode::Drawing);
    EXPECT_EQ(doc.NewSelection().count(recorded), 1u);
    // Order 2 shows that the box registered while suspended took order 1: suspension holds back
    // the record and the new selection, but not the numbering.
    EXPECT_EQ(recorded->DrawOrder(), 2);
}

TEST_F(DrawingTest, RemovedObjectKeepsItsIdReserved) {
    Box* box = Make<Box>(page(), 10);
    // Removal takes the box out of the drawing and its kind list but leaves its entry in the ID
    // index. That entry is why the lookup still finds it and why the next request for 10 gets 11.
    page()->RemoveObject(box);
    EXPECT_FALSE(page()->Contains(box));
    EXPECT_TRUE(page()->KindList(SVObjectKind::Graphic).empty());
    EXPECT_EQ(page()->FindObjectByID(10), box) << "an undo record may bring it back";
    EXPECT_EQ(Make<Box>(page(), 10)->ID(), 11);
    delete box;
    EXPECT_EQ(page()->FindObjectByID(10), nullptr) << "destruction drops the entry";
}

TEST_F(DrawingTest, IdEntryMovesWithTheObjectBetweenDrawings) {
    doc.Drawings().push_back(std::make_unique<SVDrawing>(&doc, nullptr));
    SVDrawing* other = doc.Drawings()[1].get();
    Box* box = Make<Box>(page(), 10);
    // Taking the box out leaves its index entry with the page. Adding it to the other drawing is
    // what moves the entry, so exactly one of the two indexes may hold it afterwards.
    page()->RemoveObject(box);
    other->AddObject(box);
    EXPECT_EQ(box->GetDrawing(), other);
    EXPECT_EQ(box->ID(), 10) << "moving keeps the ID";
    EXPECT_TRUE(other->IsIndexed(box));
    EXPECT_FALSE(page()->IsIndexed(box)) << "the old drawing keeps no entry";
    other->RemoveObject(box);
    EXPECT_EQ(other->FindObjectByID(10), box) << "reserved while a record may bring it back";
    delete box; // as a deleting undo record would
    EXPECT_EQ(page()->FindObjectByID(10), nullptr);
    EXPECT_EQ(other->FindObjectByID(10), nullptr);
    EXPECT_FALSE(doc.IsObjectIDUsed(10));
}

// Covers the lifetime order in which the drawing dies first. The box still has an ID reserved
// there when the drawing goes, so that link has to be cut from the drawing's side before the box
// is destroyed.
TEST_F(DrawingTest, ObjectMayOutliveTheDrawingItWasRemovedFrom) {
    doc.Drawings().push_back(std::make_unique<SVDrawing>(&doc, nullptr));
    SVDrawing* doomed = doc.Drawings()[1].get();
    Box* box = Make<Box>(doomed, 30);
    doomed->RemoveObject(box);
    doomed->AddObject(box);
    doomed->AddObject(box); // a second add changes nothing
    EXPECT_EQ(doomed->KindList(SVObjectKind::Graphic).size(), 1u);
    // The box is taken out again so that the test, and not the drawing about to be destroyed, is
    // left owning it.
    doomed->RemoveObject(box);
    doc.Drawings().pop_back();
    EXPECT_FALSE(doc.IsObjectIDUsed(30));
    delete box; // its drawing is gone: the destructor must not reach it
    EXPECT_EQ(page()->FindObjectByID(30), nullptr);
}

// Each drawing counts its order numbers from 1, so a moved object can meet an equal number. If the
// set compared order numbers alone, the second box would be taken for a duplicate and the count
// would stay at 1.
TEST_F(DrawingTest, ObjectsWithEqualOrderNumbersStayApart) {
    doc.Drawings().push_back(std::make_unique<SVDrawing>(&doc, nullptr));
    SVDrawing* other = doc.Drawings()[1].get();
    Box* here = Make<Box>(page(), -1);
    Box* there = Make<Box>(other, -1);
    ASSERT_EQ(here->DrawOrder(), there->DrawOrder());
    page()->RemoveObject(here);
    other->AddObject(here);
    EXPECT_EQ(other->CountObjects(), 2) << "both objects are in the drawing-order set";
}

TEST_F(DrawingTest, AddObjectJoinsItsParentGroup) {
    auto* group = Make<standin::Group>(page(), -1);
    Box* box = Make<Box>(page(), -1);
    box->SetParentNoUndo(group);
    page()->RemoveObject(box);
    EXPECT_EQ(box->Parent(), nullptr) << "removal leaves the parent";
    EXPECT_EQ(group->members.count(box), 0u);
    box->SetParentNoUndo(group);
    // The box still names the group as its parent while the group has lost it. AddObject has to
    // enter it again from the box's side.
    group->members.clear();
    page()->AddObject(box);
    EXPECT_EQ(group->members.count(box), 1u);
}

// Rectangles are top, left, bottom, right, and points are y before x. The two boxes together span
// 100 to 140 down and 100 to 190 across, in a cell 500 high and 1000 wide. Left therefore shifts
// by 288 - 100 = 188, right by 1000 - 190 - 288 = 522 and bottom by 500 - 140 - 288 = 72.
TEST_F(DrawingTest, AlignContentsMovesByTheCodes) {
    struct Case {
        int32_t horizontal, vertical;
        double dx, dy;
        const char* name;
    } cases[] = {
        {kAlignLeft, 0, 188, 0, "left: 288 minus the left edge"},
        {kAlignRight, 0, 1000 - 190 - 288, 0, "right: width minus right edge minus 288"},
        {kAlignCentre, kAlignMiddle, 500 - 145, 250 - 120, "centred both ways"},
        {kAlignTop, kAlignBottom, 0, 500 - 140 - 288, "top is a vertical code only"},
        {175, 182, 0, 0, "other codes leave the contents"},
    };
    for (const Case& c : cases) {
        Document fresh;
        SVDrawing* cell = fresh.Drawings()[0].get();
        cell->SetExtentRect(DRect{0, 0, 500, 1000});
        Box* a = Make<Box>(cell, -1, DPoint{110, 110}, 10.0); // box 100..120
        Make<Box>(cell, -1, DPoint{130, 180}, 10.0);          // box 120..140 x 170..190
        cell->SetAlignment(c.horizontal, c.vertical);
        cell->AlignContents();
        DPoint at;
        // One box is enough to read the shift: under the left code it goes from x 110 to 298. Its
        // distance from the edge depends on the joint bounds, not on its own box.
        a->GetPosition(at);
        EXPECT_DOUBLE_EQ(at.x, 110 + c.dx) << c.name;
        EXPECT_DOUBLE_EQ(at.y, 110 + c.dy) << c.name;
    }
    SVDrawing* empty = page();
    empty->SetAlignment(kAlignLeft, kAlignTop);
    empty->AlignContents(); // nothing to move
    EXPECT_EQ(empty->CountObjects(), 0);
}

// FlushChanges empties the changed set whatever the preference says, and calls the analysis only
// when the preference is on.
TEST_F(DrawingTest, FlushChangesRebuildsChecksOnlyWithThePreference) {
    static int analyses = 0;
    analyses = 0;
    SVDrawing::Analysis() = [](SVDrawing& d) {
        ++analyses;
        std::vector<SVCheckEntry> out;
        for (SVObject* o : d.Objects()) out.push_back(SVCheckEntry{o, 1, "warning"});
        return out;
    };
    Box* box = Make<Box>(page(), -1);
    box->MarkChanged();
    ASSERT_EQ(page()->ChangedObjects().size(), 1u);

    SVDrawing::CheckStructuresPreference() = false;
    page()->FlushChanges();
    EXPECT_TRUE(page()->ChangedObjects().empty());
    EXPECT_TRUE(page()->CheckListStale());
    EXPECT_EQ(analyses, 0) << "preference off: the list stays stale";

    SVDrawing::CheckStructuresPreference() = true;
    // Nothing has changed since the first flush, so the set is empty here. The rebuild must still
    // happen, because the list was left stale.
    page()->FlushChanges();
    EXPECT_EQ(analyses, 1);
    EXPECT_FALSE(page()->CheckListStale());
    // The analysis above gives one entry per object, and the page holds one box.
    EXPECT_EQ(page()->CheckList().size(), 1u);
    SVDrawing::CheckStructuresPreference() = false;
    SVDrawing::Analysis() = nullptr;
}

// The scale is set on the page's view, and the cell, which is given none here, is expected to
// convert with it. At 10 units to a pixel, a top of 200 becomes 20, a left of 100 becomes 10 and a
// right of 300 becomes 30.
TEST_F(DrawingTest, PixelExtentOfACellIncludesTheEnclosingOffsets) {
    page()->View()->scale = 10.0;
    auto* table = Make<standin::Table>(page(), -1, 1);
    SVDrawing* cell = table->Cell(0);
    cell->SetExtentRect(DRect{200, 100, 400, 300});
    const Point offset = cell->GetPixelOffset();
    EXPECT_EQ(offset.v, 20);
    EXPECT_EQ(offset.h, 10);
    const Rect local = cell->GetExtentPixelsLocal();
    EXPECT_EQ(local.top, 20);
    EXPECT_EQ(local.right, 30);
    const Rect page0 = page()->GetExtentPixels();
    EXPECT_EQ(page0.bottom, 0) << "a page has no offset of its own";
}

// The centre is looked for first in the new selection, then in the bounds of the objects, then in
// the page. The page is 1000 high and 2000 wide, so its centre is x 1000, y 500.
TEST_F(DrawingTest, MagnifyCenter) {
    page()->SetExtentRect(DRect{0, 0, 1000, 2000});
    DPoint c = page()->MagnifyCenter();
    EXPECT_DOUBLE_EQ(c.x, 1000) << "no objects: the centre of the page";
    EXPECT_DOUBLE_EQ(c.y, 500);
    {
        SVUndoSuspender quiet(&doc); // keeps the new-selection set empty
        // The box runs from x 1930 to 2030 and is cut at the page edge of 2000, which gives 1965
        // instead of 1980.
        Make<Box>(page(), -1, DPoint{100, 1980}, 50.0); // sticks out on the right
    }
    c = page()->MagnifyCenter();
    EXPECT_DOUBLE_EQ(c.x, (1930 + 2000) / 2.0) << "bounds clipped to the page";
    EXPECT_DOUBLE_EQ(c.y, 100);
    Make<Box>(page(), -1, DPoint{400, 300}, 10.0); // recorded: joins the new selection
    c = page()->MagnifyCenter();
    EXPECT_DOUBLE_EQ(c.x, 300) << "the new selection comes first";
}

// Counts erasures and paints. Render still goes on to the base class, so counting does not replace
// the normal paint.
class Painted : public Box {
public:
    using Box::Box;
    void Erase(VwPort*) override { ++erased; }
    void Render(VwPort* port, PostScriptSink* sink, int32_t flags) override {
        ++drawn;
        SVObject::Render(port, sink, flags);
    }
    int erased = 0, drawn = 0;
};

TEST_F(DrawingTest, RedrawQueueErasesOnceAndRedrawsInOrder) {
    auto* a = Make<Painted>(page(), -1);
    auto* b = Make<Painted>(page(), -1);
    // The suspension is a count, so each increment needs its decrement; left raised, it would hold
    // back redraws in later tests.
    ++Objects_DependentUpdateSuspension();
    Objects_QueueRedraw(a, nullptr);
    EXPECT_EQ(Objects_PendingRedrawCount(), 0u) << "held while dependent updates are suspended";
    --Objects_DependentUpdateSuspension();
    // The request made during the suspension was dropped, not kept for later, so the object has to
    // be queued again.
    Objects_QueueRedraw(a, nullptr);
    Objects_QueueRedraw(a, nullptr);
    Objects_QueueRedraw(b, nullptr);
    EXPECT_EQ(a->erased, 1) << "an object is queued and erased once";
    EXPECT_EQ(Objects_PendingRedrawCount(), 2u);
    page()->RemoveObject(b);
    // The queue refers to objects it does not own. If the destructor left b in it, the flush below
    // would paint a freed object.
    delete b; // a destroyed object leaves the queue
    Objects_FlushPendingRedraws(nullptr);
    EXPECT_EQ(a->drawn, 1);
    EXPECT_TRUE(a->IsValid());
    EXPECT_EQ(Objects_PendingRedrawCount(), 0u);
}

// The group and its member die in one sweep, in whichever order the drawing takes them, so neither
// may reach the other once it is freed. The tag is not registered in the drawing, so only its
// owner can destroy it, and the count must be exactly 1.
TEST_F(DrawingTest, DestroyingTheDocumentDeletesObjectsWithTheirGroups) {
    auto doc2 = std::make_unique<Document>();
    SVDrawing* d = doc2->Drawings()[0].get();
    auto* group = Make<standin::Group>(d, -1);
    Box* member = Make<Box>(d, -1);
    member->SetParentNoUndo(group);
    int destroyed = 0;
    auto* tag = new standin::Tag(d, "number", &destroyed);
    {
        // With recording off, no undo record can hold the tag. The block also ends the suspender
        // while its document still exists.
        SVUndoSuspender quiet(doc2.get());
        member->AttachTag("number", tag, false);
    }
    doc2.reset(); // under the sanitizers: no use of a freed group or tag
    EXPECT_EQ(destroyed, 1);
}

} // namespace

namespace {

TEST_F(DrawingTest, ObjectsWithTagAreTheOwnersOfEqualTags) {
    SVDrawing* d = page();
    Box* a = Make<Box>(d, -1);
    Box* b = Make<Box>(d, -1);
    Box* c = Make<Box>(d, -1);
    Make<Box>(d, -1); // no tag at all
    {
        SVUndoSuspender quiet(&doc);
        a->AttachTag("number", new standin::Tag(d, "number", nullptr), false);
        b->AttachTag("stereo", new standin::Tag(d, "stereo", nullptr), false);
        b->AttachTag("number", new standin::Tag(d, "number", nullptr), false);
        c->AttachTag("query", new standin::Tag(d, "query", nullptr), false);
    }
    // The probe is attached to nothing and serves only as the kind to compare with. Box b carries
    // two tags, of which one matches, and it must appear in the result once.
    standin::Tag probe(d, "number", nullptr);
    EXPECT_EQ(d->ObjectsWithTag(probe), (SVObjectSet{a, b})) << "each owner once, tags themselves not";
    standin::Tag none(d, "/VH/SV/assign", nullptr);
    EXPECT_TRUE(d->ObjectsWithTag(none).empty());
}

} // namespace
