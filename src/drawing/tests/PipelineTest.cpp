// The drawing pipeline: what DrawObjects draws, skips and erases, the PostScript picture
// brackets, the memory-full stop, time-sliced jobs and the one deferred picture.
#include <gtest/gtest.h>

#include "drawing/tests/DrawingFixture.h"
#include "framework/Handle.h"

using drawfix::Chosen;
using drawfix::DrawingTest;
using drawfix::Probe;

namespace {

// Runs Drawing_DrawObjects over probes that record each rendering and erasing, while hooks in
// Drawing_Services count picture brackets, cancel the progress or report a waiting message. The
// deferred-picture tests go through the same members in slices: Start hands over a selection and a
// client, Step draws, and the client counts what it was asked to produce and deliver. The hooks
// are lambdas without captures, so what they record sits in function statics that the fixtures
// reset. The last tests swap the probe selections for those of the selection layer and record a
// real picture.
struct Brackets {
    int begun = 0, ended = 0;
};
Brackets& Seen() {
    static Brackets b;
    return b;
}

// Any address serves as the sink: the probes write no PostScript.
PostScriptSink* FakeSink() {
    // The bracket hooks set by the fixture ignore the sink, so they never read this int as one.
    static int sink;
    return reinterpret_cast<PostScriptSink*>(&sink);
}

class PipelineTest : public DrawingTest {
protected:
    PipelineTest() {
        // The counts are static and would otherwise carry over from the test before.
        Seen() = Brackets{};
        Drawing_Services().beginPicture = [](PostScriptSink*, VwPort*, Document*, const Rect*) { ++Seen().begun; };
        Drawing_Services().endPicture = [](PostScriptSink*) { ++Seen().ended; };
    }
};

TEST_F(PipelineTest, NothingToDrawWritesNoPicture) {
    Probe* a = AddProbe(DRect{0, 0, 100, 100});
    Chosen none(page(), {});
    EXPECT_EQ(Drawing_DrawObjects(page(), port(), FakeSink(), none, nullptr, nullptr, 0), 0);
    // The selection now has a member, so the scale alone is the reason that nothing is drawn.
    page()->View()->scale = 0;
    Chosen one(page(), {a});
    EXPECT_EQ(Drawing_DrawObjects(page(), port(), FakeSink(), one, nullptr, nullptr, 0), 0) << "scale 0";
    EXPECT_TRUE(a->drawn.empty());
    EXPECT_EQ(Seen().begun, 0) << "no PostScript prolog";
    // The same call with a usable scale draws and brackets once, which shows that the zero counts
    // above did not come from hooks that never run.
    page()->View()->scale = 15;
    EXPECT_EQ(Drawing_DrawObjects(page(), port(), FakeSink(), one, nullptr, nullptr, 0), 0);
    EXPECT_EQ(a->drawn.size(), 1u);
    EXPECT_EQ(Seen().begun, 1);
    EXPECT_EQ(Seen().ended, 1);
}

TEST_F(PipelineTest, ClipTestAndItsEdges) {
    Probe* inside = AddProbe(DRect{10, 10, 50, 50});
    // Lies outside the 3000 by 3000 extent as well, so being drawn in the first pass proves that
    // no clip test was made.
    Probe* distant = AddProbe(DRect{5000, 5000, 5100, 5100});
    Probe* edge = AddProbe(DRect{0, 100, 50, 200}); // touches the clip {0, 0, 100, 100} on its right side
    Chosen all(page(), {inside, distant, edge});
    const DRect extent{0, 0, 3000, 3000};
    EXPECT_EQ(Drawing_DrawObjects(page(), port(), nullptr, all, &extent, nullptr, 0), 0);
    EXPECT_EQ(distant->drawn.size(), 1u) << "a clip equal to the extent at the origin turns the test off";
    const DRect clip{0, 0, 100, 100};
    EXPECT_EQ(Drawing_DrawObjects(page(), port(), nullptr, all, &clip, nullptr, 0), 0);
    // The counts run on from the first pass: the inside probe has 1 + 1 = 2, while the other two
    // keep the 1 they got when the test was off.
    EXPECT_EQ(inside->drawn.size(), 2u);
    EXPECT_EQ(distant->drawn.size(), 1u) << "outside the clip";
    EXPECT_EQ(edge->drawn.size(), 1u) << "touching only along an edge is skipped";
    // Rectangles are top, left, bottom, right, so this one is a line at 40 across, from 20 to 80
    // down. Its overlap with the clip has no area, yet it must be drawn, unlike the edge probe.
    // The difference is that 40 lies strictly between 0 and 100, while the edge probe begins
    // exactly at 100.
    Probe* vertical = AddProbe(DRect{20, 40, 80, 40}); // a vertical bond's bounds have no width
    Probe* beside = AddProbe(DRect{20, 140, 80, 140});
    Chosen lines(page(), {vertical, beside});
    EXPECT_EQ(Drawing_DrawObjects(page(), port(), nullptr, lines, &clip, nullptr, 0), 0);
    EXPECT_EQ(vertical->drawn.size(), 1u) << "a line inside the clip is drawn";
    EXPECT_TRUE(beside->drawn.empty()) << "a line outside it is not";
}

TEST_F(PipelineTest, MaskModeErasesNonMembersAndFlagsMembers) {
    Probe* member = AddProbe(DRect{0, 0, 10, 10});
    // Both probes share one rectangle, so only membership in the selection can make them differ.
    Probe* other = AddProbe(DRect{0, 0, 10, 10});
    Chosen one(page(), {member});
    // The final 1 turns on mask mode, in which objects outside the selection are visited too, to
    // be erased.
    EXPECT_EQ(Drawing_DrawObjects(page(), port(), nullptr, one, nullptr, nullptr, 1), 0);
    ASSERT_EQ(member->drawn.size(), 1u);
    EXPECT_EQ(member->drawn[0], 1) << "rendered with the mask flag";
    EXPECT_TRUE(other->drawn.empty());
    EXPECT_EQ(other->erased, 1);
    other->SetVisible(false);
    Drawing_DrawObjects(page(), port(), nullptr, one, nullptr, nullptr, 1);
    EXPECT_EQ(other->erased, 1) << "invisible objects are not visited";
}

TEST_F(PipelineTest, MemoryFullStopsBeforeDrawing) {
    Probe* a = AddProbe(DRect{0, 0, 10, 10});
    Chosen one(page(), {a});
    const int16_t saved = Mem_FullFlag();
    // The flag is global. It is put back right after the call, ahead of the last check, so that
    // later tests do not find memory full.
    Mem_SetFullFlag(1);
    EXPECT_EQ(Drawing_DrawObjects(page(), port(), nullptr, one, nullptr, nullptr, 0), -108);
    Mem_SetFullFlag(saved);
    EXPECT_TRUE(a->drawn.empty());
}

TEST_F(PipelineTest, CancelledProgressEndsTheLoopWithItsStatus) {
    Probe* a = AddProbe(DRect{0, 0, 10, 10});
    Probe* b = AddProbe(DRect{0, 0, 10, 10});
    // Cancels at the first step. Nothing is drawn even for the first member, so progress is asked
    // before an object is rendered, and the hook's status comes back unchanged.
    Drawing_Services().progressStep = [](int32_t) -> OSErr { return -128; };
    Chosen both(page(), {a, b});
    EXPECT_EQ(Drawing_DrawObjects(page(), port(), nullptr, both, nullptr, nullptr, 0), -128);
    EXPECT_TRUE(a->drawn.empty());
}

// A client of a deferred picture that counts what it was asked.
struct ClientLog {
    // Kept apart from the client, so the counts can still be read once a job has destroyed it.
    int produced = 0, delivered = 0, destroyed = 0;
};
class CountingClient : public DrawJobClient {
public:
    explicit CountingClient(ClientLog& log) : log_(log) {}
    ~CountingClient() override { ++log_.destroyed; }
    OSErr Produce(DrawSelection&, VwPort*) override {
        // Returning 0 reports success, and the job then goes on to Deliver.
        ++log_.produced;
        return 0;
    }
    OSErr Deliver(VwPict*) override {
        ++log_.delivered;
        return 0;
    }

private:
    ClientLog& log_;
};

std::vector<Document*>& ClosedWindows() {
    static std::vector<Document*> closed;
    return closed;
}

class DeferredPictureTest : public PipelineTest {
protected:
    DeferredPictureTest() {
        ClosedWindows().clear();
        // Only notes the document instead of closing anything, so a test can check how often and
        // for which document a close was asked.
        Drawing_Services().closeWindow = [](Document* d) { ClosedWindows().push_back(d); };
        // A message that is always waiting interrupts a timed slice at its first chance. Slices
        // therefore end after one member, however fast the machine is.
        Drawing_Services().messageWaiting = [] { return true; };
        doc.SetPort(port());
    }
    ~DeferredPictureTest() override {
        // The job is dropped while the document still has its port.
        DeferredPicture_Clear();
        doc.SetPort(nullptr);
    }
    // A std::set sorts pointers by address, which need not follow creation, so the order a, b, c
    // that the tests expect cannot come from this argument.
    void Start(std::set<SVObject*> members, ClientLog& log) {
        DeferredPicture_Start(std::make_unique<Chosen>(page(), std::move(members)), DRect{0, 0, 3000, 3000},
                              std::make_unique<CountingClient>(log), nullptr, page());
    }
};

TEST_F(DeferredPictureTest, TimedSlicesAlwaysDrawOneMemberThenFinish) {
    Probe* a = AddProbe(DRect{0, 0, 10, 10});
    Probe* b = AddProbe(DRect{0, 0, 10, 10});
    Probe* c = AddProbe(DRect{0, 0, 10, 10});
    ClientLog log;
    Start({a, b, c}, log);
    // True asks for a timed slice, which a waiting message may cut short. False, used further
    // down, runs through to the end despite the message.
    DeferredPicture_Step(true);
    DrawJob* job = DeferredPicture_Current();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->DrawnCount(), 1) << "a message waits, yet the first member is drawn";
    EXPECT_TRUE(job->WasInterrupted());
    EXPECT_FALSE(job->IsDone());
    DeferredPicture_Step(true);
    EXPECT_EQ(job->DrawnCount(), 2);
    EXPECT_EQ(b->drawn.size(), 1u) << "the next slice resumes where the last one stopped";
    // Still 1 after two slices: resuming does not draw the earlier member again.
    EXPECT_EQ(a->drawn.size(), 1u);
    DeferredPicture_Step(false);
    EXPECT_TRUE(job->IsDone());
    EXPECT_EQ(c->drawn.size(), 1u);
    // Three steps were taken, yet the client is asked to produce and to deliver once for the whole
    // job.
    EXPECT_EQ(log.produced, 1);
    EXPECT_EQ(log.delivered, 1);
    ASSERT_EQ(ClosedWindows().size(), 1u) << "the hidden window is closed when the job finishes";
    EXPECT_EQ(ClosedWindows()[0], &doc);
    DeferredPicture_Step(false);
    EXPECT_EQ(log.delivered, 1) << "a finished job is not stepped again";
}

TEST_F(DeferredPictureTest, ASecondJobDiscardsTheFirstAndClosesItsWindow) {
    Probe* a = AddProbe(DRect{0, 0, 10, 10});
    Probe* b = AddProbe(DRect{0, 0, 10, 10});
    ClientLog first, second;
    Start({a, b}, first);
    DeferredPicture_Step(true);
    // The first job has drawn one of its two members, so it is replaced while unfinished.
    Start({a}, second);
    EXPECT_EQ(first.delivered, 0) << "nothing of the first job goes to the clipboard";
    EXPECT_EQ(first.destroyed, 1) << "its data objects are released";
    // The second job has not been stepped yet, so this one closing can only belong to the
    // discarded job.
    ASSERT_EQ(ClosedWindows().size(), 1u) << "and its hidden window is not left behind";
    DeferredPicture_Step(false);
    EXPECT_EQ(second.delivered, 1);
}

TEST_F(DeferredPictureTest, AJobWhoseResumeObjectWentAwayDrawsNothingMore) {
    Probe* a = AddProbe(DRect{0, 0, 10, 10});
    Probe* b = AddProbe(DRect{0, 0, 10, 10});
    ClientLog log;
    Start({a, b}, log);
    DeferredPicture_Step(true);
    // The first slice drew a and stopped before b, so b is the object at which the next slice
    // would resume. It leaves the drawing but stays allocated.
    page()->RemoveObject(b);
    DeferredPicture_Step(true);
    EXPECT_TRUE(DeferredPicture_Current()->IsDone());
    EXPECT_TRUE(b->drawn.empty());
    // The job counts as finished, not failed, and what had been drawn by then is still delivered.
    EXPECT_EQ(log.delivered, 1);
    // Once removed, the probe no longer belongs to the drawing, so the test frees it.
    delete b;
}

// Members given as a list, whether or not they are in the drawing.
class Listed : public DrawSelection {
public:
    Listed(SVDrawing* drawing, std::vector<SVObject*> members) : drawing_(drawing), members_(std::move(members)) {}
    size_t MemberCount() override { return members_.size(); }
    // Makes no lookup, so the answer holds only where the objects asked about are in the list.
    bool IsMember(SVObject*) override { return true; }
    // The order of the given vector is the drawing order, and the drawing itself is not consulted.
    std::vector<SVObject*> OrderedMembers() override { return members_; }
    const SVObjectSet* MembersWithAttached() override { return nullptr; }
    SVDrawing* Drawing() override { return drawing_; }

private:
    SVDrawing* drawing_;
    std::vector<SVObject*> members_;
};

TEST_F(DeferredPictureTest, DrawnCountIsNotSixteenBits) {
    std::vector<std::unique_ptr<Probe>> probes;
    std::vector<SVObject*> members;
    // 33000 is just past the 16-bit limit; a signed 16-bit count would read 33000 - 65536 =
    // -32536.
    for (int i = 0; i < 33000; ++i) {
        // Made without a drawing, so these probes are owned by the vector and not by the page.
        probes.push_back(std::make_unique<Probe>(nullptr, DRect{0, 0, 1, 1}));
        members.push_back(probes.back().get());
    }
    // With no hook there is nothing to report a waiting message.
    Drawing_Services().messageWaiting = nullptr;
    ClientLog log;
    DeferredPicture_Start(std::make_unique<Listed>(page(), members), DRect{0, 0, 3000, 3000},
                          std::make_unique<CountingClient>(log), nullptr, page());
    DeferredPicture_Step(false);
    EXPECT_EQ(log.delivered, 1);
    ASSERT_TRUE(DeferredPicture_Current()->IsDone());
    EXPECT_EQ(DeferredPicture_Current()->DrawnCount(), 33000) << "past 32,767 the count stays positive";
    // The job's selection holds bare pointers to probes that die with this function, so the job
    // has to go first. The fixture's destructor would run too late.
    DeferredPicture_Clear();
}

TEST_F(PipelineTest, NestedDrawingBracketsNoPicture) {
    Probe* owner = AddProbe(DRect{0, 0, 10, 10});
    // Giving the drawing an owner object is what makes it a nested one.
    SVDrawing cell(&doc, owner);
    // Set by hand, because a drawing with scale 0 draws nothing and the bracket check would then
    // pass for the wrong reason.
    cell.View()->scale = 15;
    auto* inCell = new Probe(&cell, DRect{0, 0, 10, 10});
    cell.AppendToKindList(inCell);
    cell.RegisterObject(inCell, -1);
    DrawAllObjects all(&cell);
    EXPECT_EQ(Drawing_DrawObjects(&cell, port(), FakeSink(), all, nullptr, nullptr, 0), 0);
    EXPECT_EQ(inCell->drawn.size(), 1u);
    // A sink was passed and the probe was drawn, so the missing brackets come from the nesting
    // alone.
    EXPECT_EQ(Seen().begun + Seen().ended, 0);
}

} // namespace

#include "drawing/SelectionDrawing.h"
#include "document/selection/SelectionKinds.h"

namespace {

TEST_F(PipelineTest, SelectionsOfTheSelectionLayerDrawTheirMembers) {
    Probe* a = AddProbe(DRect{0, 0, 10, 10});
    Probe* b = AddProbe(DRect{0, 0, 10, 10});
    SvAllObjects all(page(), false);
    EXPECT_EQ(Drawing_DrawObjects(page(), port(), nullptr, all, nullptr, nullptr, 0), 0);
    EXPECT_EQ(a->drawn.size(), 1u);
    EXPECT_EQ(b->drawn.size(), 1u);
    // Nothing has been lassoed, so this selection is empty although the page holds two objects.
    SvLassoedOnly none(page(), false);
    EXPECT_EQ(Drawing_DrawObjects(page(), port(), nullptr, none, nullptr, nullptr, 0), 0);
    EXPECT_EQ(a->drawn.size(), 1u) << "nothing selected, nothing drawn";
}

} // namespace

#include "drawing/PictureRecording.h"
#include "framework/Picture.h"

namespace {

// A picture of the drawing at 600 dots per inch: eight units a pixel, 2.5 pixels a point, the
// selection's bounds as its extent; the bond drawn into it comes back when the picture is drawn.
// A port that records already gives none.
TEST_F(PipelineTest, PictureOfASelectionRecordsAtTheResolutionAndDrawsBack) {
    SVAtom* a = Atom(300, 600);
    SVAtom* b = Atom(1500, 1200);
    Bond(a, b);
    doc.SetPort(port());
    SvAllObjects all(page(), false);
    DRect bounds{};
    VwPict* picture = Drawing_MakePicture(page(), all, &bounds, 600);
    ASSERT_NE(picture, nullptr);
    // The page's scale and the picture's must agree: 8 units a pixel times 2.5 pixels a point
    // gives 20 units a point. The call leaves the page at this scale.
    EXPECT_DOUBLE_EQ(page()->View()->scale, 8);
    EXPECT_EQ(Drawing_PictureRecording(), 1);
    EXPECT_TRUE(port()->recording);
    EXPECT_DOUBLE_EQ(picture->scaleH, 2.5);
    // The bounds have to hold both atoms, at 300 and 1500 across, and may reach beyond them.
    EXPECT_LE(bounds.left, 300);
    EXPECT_GE(bounds.right, 1500);
    ASSERT_NE(picture->extent, nullptr);
    // The extent runs top, left, bottom, right, so 1 and 3 are the sides.
    EXPECT_DOUBLE_EQ(picture->extent[1], bounds.left);
    EXPECT_DOUBLE_EQ(picture->extent[3], bounds.right);
    EXPECT_EQ(Drawing_MakePicture(page(), all, nullptr, 600), nullptr) << "one picture at a time";
    // Drawing_MakePicture only opens the recording. This call, made while the port records, puts
    // the bond into the picture.
    EXPECT_EQ(Drawing_DrawObjects(page(), port(), nullptr, all, nullptr, nullptr, 0), 0);
    // Ending the recording is the caller's task: close the port's picture, drop the recording
    // flag, then return the page to its scale of 15.
    Picture_Close(port());
    Drawing_PictureRecording() = 0;
    page()->SetScale(15);
    EXPECT_GT(Picture_GetDataSize(picture), 0u);
    // The port is wiped so that the ink counted below can only come from playing the picture back.
    Clear();
    Port_ClipRect(port(), Rect{0, 0, 200, 200}); // the picture's clip is the caller's to undo
    ASSERT_EQ(Picture_Draw(picture, port(), Rect{20, 20, 120, 180}), noErr);
    EXPECT_GT(Inked(Rect{20, 20, 120, 180}), 10) << "the bond is in the picture";
    // The picture belongs to the caller, who disposes of it.
    Picture_Dispose(picture);
    doc.SetPort(nullptr);
}

} // namespace
