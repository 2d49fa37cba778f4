// The drawing pipeline: the member loop, time-sliced drawing jobs and the deferred picture.
#include "drawing/DrawPipeline.h"

#include <windows.h>

#include <algorithm>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/DrawServices.h"
#include "drawing/GraphicServices.h"
#include "drawing/ObjectDrawing.h"
#include "drawing/ViewTransform.h"
#include "framework/Handle.h"
#include "framework/Port.h"
#include "framework/portable/TickCount.h"

namespace {

constexpr int32_t kFractionalWidths = 2061;
constexpr uint32_t kSliceTicks = 60;
constexpr int32_t kForegroundIndex = 3;

// Any message queued for this thread counts when the service entry is empty. PM_NOREMOVE leaves
// the message in the queue, so the normal message loop still receives it after the slice ends.
bool MessageWaiting() {
    if (auto waiting = Drawing_Services().messageWaiting) return waiting();
    MSG msg;
    return PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) != 0;
}

OSErr ProgressStep(int32_t count) {
    auto step = Drawing_Services().progressStep;
    return step ? step(count) : noErr;
}

// A clip that equals the whole extent, moved to the origin, turns the per-object test off. For an
// extent with top 10, left 20, bottom 110 and right 220 that clip is {0, 0, 100, 200}.
bool ClipTestOn(const SVDrawing* drawing, const DRect* clip) {
    if (!clip) return false;
    const DRect& e = drawing->Extent();
    return !DocRect_Equal(*clip, DRect{0, 0, e.bottom - e.top, e.right - e.left});
}

// An object whose bounds only touch the clip along an edge is skipped; bounds without width or
// height (a vertical or horizontal bond) meet the clip when they lie on it.
bool MissesClip(SVObject* object, const DRect& clip) {
    DRect b;
    object->GetBounds(b);
    // Flat bounds would always give an empty intersection, so they are compared edge by edge
    // instead. With the clip's right edge at 100, a vertical bond at x = 100 is drawn, while a box
    // from 100 to 150 meets the clip with width 0 and is skipped.
    if (b.left == b.right || b.top == b.bottom)
        return b.left > clip.right || clip.left > b.right || b.top > clip.bottom || clip.top > b.bottom;
    const DRect meet = DocRect_Intersect(clip, b);
    return !(meet.bottom - meet.top > 0) || !(meet.right - meet.left > 0);
}

bool IsNested(const SVDrawing* drawing) { return drawing->Owner() != nullptr; }

} // namespace

DrawServices& Drawing_Services() {
    static DrawServices services;
    return services;
}

GraphicServices& Graphic_Services() {
    static GraphicServices services;
    return services;
}

// The colorSelected hook runs before the port check, so it hears of the colour even when there is
// no port. Black-and-white output is tested first and therefore overrides the highlight red.
void Port_SelectColor(VwPort* port, int16_t colorIndex, bool highlighted) {
    if (auto selected = Drawing_Services().colorSelected) selected(colorIndex, highlighted);
    if (!port) return;
    if (BlackAndWhiteOutput() > 0)
        port->SetForeIndex(0);
    else if (highlighted)
        port->SetForeRGB(RGBColor{65535, 0, 0});
    else
        port->SetForeIndex(colorIndex);
}

void Drawing_DrawTemporaryCurve(const SVObject& owner, VwPort* port, const std::vector<DPoint>& controls,
                                uint16_t flags, bool render) {
    if (auto draw = Graphic_Services().drawTemporaryCurve) draw(owner, port, controls, flags, render);
}

// Answers false when the table entry is empty; outlines and shaftEnd are then left as the caller
// passed them.
bool Bond_DativeArrowHead(SVBond& bond, const DPoint& head, const DPoint& tail,
                          std::vector<std::vector<DPoint>>& outlines, DPoint& shaftEnd) {
    auto make = Graphic_Services().dativeArrowHead;
    return make && make(bond, head, tail, outlines, shaftEnd);
}

void AltGroup_BindBondAtoms(SVBond* bond) {
    if (auto bind = Graphic_Services().bindAltGroupAtoms) bind(bond);
}

int16_t& BlackAndWhiteOutput() {
    static int16_t counter = 0;
    return counter;
}

uint8_t& Drawing_PictureRecording() {
    static uint8_t flag = 0;
    return flag;
}

// --- Selections --------------------------------------------------------------------------------

size_t DrawAllObjects::MemberCount() { return drawing_ ? drawing_->Objects().size() : 0; }

std::vector<SVObject*> DrawAllObjects::OrderedMembers() {
    if (!drawing_) return {};
    return std::vector<SVObject*>(drawing_->Objects().begin(), drawing_->Objects().end());
}

// --- Fractional widths -------------------------------------------------------------------------

FractionalWidthsScope::FractionalWidthsScope(const SVDrawing* drawing) {
    const DrawServices& services = Drawing_Services();
    if (!drawing || !services.fractionalWidths || !services.setFractionalWidths) return;
    saved_ = services.fractionalWidths();
    const uint8_t wanted = drawing->Setting(kFractionalWidths).intValue != 0 ? 1 : 0;
    // Only a real difference is written and later undone. The wanted value is 0 or 1, so a saved
    // flag of 0 with a nonzero setting is set to 1 here and put back to 0 by the destructor.
    if (wanted == saved_) return;
    services.setFractionalWidths(wanted);
    changed_ = true;
}

FractionalWidthsScope::~FractionalWidthsScope() {
    if (changed_) Drawing_Services().setFractionalWidths(saved_);
}

// --- The member loop ---------------------------------------------------------------------------

OSErr Drawing_RenderMembers(SVDrawing* drawing, VwPort* port, PostScriptSink* sink, DrawSelection& selection,
                            const DRect* clip, DrawJob* job, int32_t mode) {
    const bool clipTest = ClipTestOn(drawing, clip);
    // Checked once per call, before anything is drawn. For a job this status is a failure, so Step
    // finishes the job and does not retry it.
    if (Mem_FullFlag()) return memFullErr;
    const std::vector<SVObject*> order =
        mode == 1 ? std::vector<SVObject*>(drawing->Objects().begin(), drawing->Objects().end())
                  : selection.OrderedMembers();
    auto it = order.begin();
    // A job goes on from the object where the last slice stopped. If that object is no longer in
    // the order, find answers the end and the loop draws nothing more.
    if (job) it = std::find(order.begin(), order.end(), job->resume_);
    const SVObjectSet* attachedMembers = selection.MembersWithAttached();
    int32_t visited = 0; // members of this slice: every slice draws at least one
    for (; it != order.end(); ++it) {
        SVObject* object = *it;
        if (!object->IsVisible()) continue;
        const bool member = selection.IsMember(object);
        if (member || mode == 1) {
            if (job && job->timed_) {
                const bool late = Time_TickCount() > job->deadline_ || MessageWaiting();
                // The visited test guarantees progress: without it, a steady stream of messages
                // would stop every slice at the same object. The object stored here has not been
                // counted or drawn yet, so the next slice starts with it and counts it once.
                if (late && visited > 0) {
                    job->resume_ = object;
                    job->interrupted_ = true;
                    return noErr;
                }
            }
            // Counted before the clip test, so members outside the clip also advance the progress
            // count and drawn_.
            ++visited;
            if (job) ++job->drawn_;
            if (const OSErr status = ProgressStep(1)) return status;
            if (clipTest && MissesClip(object, *clip)) continue;
            // A member that passes the clip test is rendered and the loop moves on. In mode 1 a
            // non-member is erased first and then has its attached members rendered; in mode 0 a
            // non-member in the order goes straight to its attached members, without a clip test.
            if (member) {
                Object_Render(object, port, sink, mode == 1 ? 1 : 0);
                continue;
            }
            Object_EraseFromPort(object, port);
        }
        Object_RenderAttachedMembers(object, port, sink, mode, attachedMembers);
    }
    return noErr;
}

OSErr Drawing_DrawObjects(SVDrawing* drawing, VwPort* port, PostScriptSink* sink, DrawSelection& selection,
                          const DRect* clip, DrawJob* job, int32_t mode) {
    // An empty selection returns here in mode 1 too, so nothing is erased in that case. A scale of
    // 0 also ends the call before any conversion to pixels.
    if (!drawing || selection.MemberCount() == 0 || drawing->View()->scale == 0) return noErr;
    if (port) Port_SelectColor(port, kForegroundIndex, false);
    FractionalWidthsScope widths(drawing);
    const DrawServices& services = Drawing_Services();
    const bool bracket = sink && !IsNested(drawing);
    // The picture is opened once per job: each interrupted slice has drawn at least one member, so
    // DrawnCount is above 0 when the next slice arrives. A nested drawing opens no picture of its
    // own.
    if (bracket && (!job || job->DrawnCount() == 0) && services.beginPicture) {
        Rect pixels;
        if (clip) pixels = View_DocRectToPixels(*drawing->View(), *clip);
        services.beginPicture(sink, port, drawing->GetDocument(), clip ? &pixels : nullptr);
    }
    const OSErr status = Drawing_RenderMembers(drawing, port, sink, selection, clip, job, mode);
    // An interrupted slice leaves the picture open for the next one. A failed slice is not marked
    // interrupted, so its picture is still closed.
    if (bracket && (!job || !job->WasInterrupted()) && services.endPicture) services.endPicture(sink);
    return status;
}

OSErr Drawing_DrawAll(SVDrawing* drawing, VwPort* port, PostScriptSink* sink, const DRect* clip, DrawJob* job,
                      int32_t mode) {
    DrawAllObjects all(drawing);
    return Drawing_DrawObjects(drawing, port, sink, all, clip, job, mode);
}

// --- Drawing jobs ------------------------------------------------------------------------------

DrawJob::DrawJob(std::unique_ptr<DrawSelection> selection, const DRect& clip, std::unique_ptr<DrawJobClient> client,
                 VwPict* picture, SVDrawing* drawing)
    : selection_(std::move(selection)), clip_(clip), drawing_(drawing),
      port_(drawing ? drawing->Port() : nullptr), client_(std::move(client)), picture_(picture) {
    if (selection_) {
        // The first member in drawing order is the starting point of the first slice. With no
        // members resume_ stays null, and the first Step finishes the job because
        // Drawing_DrawObjects returns at once.
        const std::vector<SVObject*> members = selection_->OrderedMembers();
        if (!members.empty()) resume_ = members.front();
    }
}

DrawJob::~DrawJob() = default;

void DrawJob::Step(bool timed) {
    interrupted_ = false;
    timed_ = timed ? 1 : 0;
    const DrawServices& services = Drawing_Services();
    bool progress = false;
    if (timed) {
        deadline_ = Time_TickCount() + kSliceTicks;
    } else if (services.progressBegin) {
        const int32_t total = selection_ ? static_cast<int32_t>(selection_->MemberCount()) : 0;
        progress = services.progressBegin("Imaging Clipboard...", total) == noErr;
        // An untimed step may follow timed ones, so the window is first moved to what is already
        // drawn. With 1000 members and 400 drawn, the total is 1000 and the count starts at 400.
        if (progress && services.progressStep) services.progressStep(drawn_);
    }
    const uint8_t savedRecording = Drawing_PictureRecording();
    // The flag is put back only after Finish, so the client's Produce and Deliver run with the
    // job's recording value as well.
    Drawing_PictureRecording() = recording_;
    OSErr status = noErr;
    if (drawing_ && selection_) {
        status = Drawing_DrawObjects(drawing_, port_, nullptr, *selection_, &clip_, this, 0);
        // Drawing_RenderMembers reports an interruption as noErr, so interrupted_ is what tells a
        // paused slice from a completed one.
        done_ = status != noErr || !interrupted_;
    } else {
        done_ = true;
    }
    if (done_) Finish(status);
    Drawing_PictureRecording() = savedRecording;
    if (progress && services.progressEnd) services.progressEnd(status);
}

// The order matters: Produce needs the selection and the port, so it runs before the recording
// ends and the window closes, and the picture is delivered last. Clearing drawing_ makes a second
// call return at once.
void DrawJob::Finish(OSErr status) {
    if (!drawing_) return;
    const DrawServices& services = Drawing_Services();
    OSErr first = status;
    if (client_ && selection_) {
        const OSErr produced = client_->Produce(*selection_, port_);
        // The earliest error is kept for the report. If drawing gave -108 and Produce then fails
        // with another status, -108 is still the one reported.
        if (!first) first = produced;
    }
    if (services.closePicture) services.closePicture(port_);
    // Fetched before drawing_ is cleared, since closing the window needs the document.
    Document* document = drawing_->GetDocument();
    drawing_ = nullptr;
    selection_.reset(); // it refers to objects of the window about to close
    if (services.closeWindow) services.closeWindow(document);
    if (client_) {
        const OSErr delivered = client_->Deliver(picture_);
        if (!first) first = delivered;
    }
    if (first && services.reportError) services.reportError(first);
    client_.reset();
    picture_ = nullptr;
}

void DrawJob::Discard() {
    // After Finish drawing_ is null, so discarding a completed job does not close the window a
    // second time.
    Document* document = drawing_ ? drawing_->GetDocument() : nullptr;
    drawing_ = nullptr;
    selection_.reset();
    client_.reset(); // releases the clipboard data objects; nothing is delivered
    picture_ = nullptr;
    done_ = true;
    if (document && Drawing_Services().closeWindow) Drawing_Services().closeWindow(document);
}

// --- The deferred picture ----------------------------------------------------------------------

namespace {

std::unique_ptr<DrawJob>& CurrentJob() {
    static std::unique_ptr<DrawJob> job;
    return job;
}

} // namespace

void DeferredPicture_Start(std::unique_ptr<DrawSelection> selection, const DRect& clip,
                           std::unique_ptr<DrawJobClient> client, VwPict* picture, SVDrawing* drawing) {
    // The old job is discarded, and its window closed, before the new one is built.
    DeferredPicture_Clear();
    CurrentJob() = std::make_unique<DrawJob>(std::move(selection), clip, std::move(client), picture, drawing);
}

void DeferredPicture_Step(bool timed) {
    DrawJob* job = CurrentJob().get();
    // A finished job stays current until the next Start or Clear, so DeferredPicture_Current can
    // return one that is done.
    if (job && !job->IsDone()) job->Step(timed);
}

DrawJob* DeferredPicture_Current() { return CurrentJob().get(); }

void DeferredPicture_Clear() {
    // The job is moved out of the slot first. A call that comes back here while its window is
    // closing finds no current job and does nothing.
    std::unique_ptr<DrawJob> job = std::move(CurrentJob());
    if (job) job->Discard();
}

// --- Port helpers ------------------------------------------------------------------------------

void Port_SetContrastGray(VwPort* port, bool light) {
    if (!port) return;
    uint16_t gray = light ? 0xC000 : 0x8000;
    if (port->GetDepth() > 1 && port->palette) {
        RGBColor background;
        Port_GetIndexedColor(port, background, 2);
        // Lightness is the midpoint of the strongest and weakest channels. Red 60000 with green
        // and blue 40000 gives 50000, which lies between 45056 and 53248, so a request for light
        // gray becomes 0x8000. A white background gives 65535 and leaves the choice alone.
        const int32_t lightness = (std::max({background.red, background.green, background.blue}) +
                                   std::min({background.red, background.green, background.blue})) / 2;
        if (lightness > 0xC000 - 0x1000 && lightness < 0xC000 + 0x1000) gray = light ? 0x8000 : 0xC000;
    }
    port->SetForeRGB(RGBColor{gray, gray, gray});
}

void Port_TogglePenCache(VwPort* port) {
    PenFreezeState& state = Port_PenFreeze();
    state.frozen = !state.frozen;
    // Width and mode are taken again on every switch, whether on or off; without a port they
    // become 1 and 0.
    state.width = port ? static_cast<int32_t>(port->penRecord.elpWidth) : 1;
    state.mode = port ? port->penMode : 0;
}
