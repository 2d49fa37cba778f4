// The drawing pipeline: every picture of a drawing (window, offscreen image, clipboard picture,
// mask, PostScript) walks the members of a selection in drawing order and renders each one; a
// drawing job does it in time slices; the deferred clipboard picture is one such job.
#pragma once

#include <cstdint>
#include <memory>

#include "drawing/DrawSelection.h"
#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

class Document;
class PostScriptSink;
class SVDrawing;
class SVObject;
class VwPort;
struct VwPict;
class DrawJob;

// Draws the members of the selection (mode 0) or visits every object of the drawing, rendering
// members with the mask flag and erasing the others (mode 1). 0, -108 while memory is full, or
// the status of a cancelled progress step.
OSErr Drawing_DrawObjects(SVDrawing* drawing, VwPort* port, PostScriptSink* sink, DrawSelection& selection,
                          const DRect* clip, DrawJob* job, int32_t mode);
OSErr Drawing_DrawAll(SVDrawing* drawing, VwPort* port, PostScriptSink* sink, const DRect* clip, DrawJob* job,
                      int32_t mode);

// What a deferred picture hands on when its job finishes: the clipboard data objects of the copy
// produce their data and take the port's, then go to the clipboard with the picture. Destroying
// the client releases them (and the picture) whether they were delivered or not.
class DrawJobClient {
public:
    virtual ~DrawJobClient() = default;
    virtual OSErr Produce(DrawSelection& selection, VwPort* port) = 0;
    virtual OSErr Deliver(VwPict* picture) = 0;
};

// One time-sliced drawing in progress.
class DrawJob {
public:
    DrawJob(std::unique_ptr<DrawSelection> selection, const DRect& clip, std::unique_ptr<DrawJobClient> client,
            VwPict* picture, SVDrawing* drawing);
    ~DrawJob();
    DrawJob(const DrawJob&) = delete;
    DrawJob& operator=(const DrawJob&) = delete;

    // One slice: timed, at most a second (at least one member); untimed, to the end with the
    // progress window. The job is done after a slice that reached the end or failed.
    void Step(bool timed);
    void Finish(OSErr status);

    // Leaves the job without finishing it: nothing goes to the clipboard and the hidden window
    // that holds its drawing is closed.
    void Discard();

    bool IsDone() const { return done_; }
    bool WasInterrupted() const { return interrupted_; }
    int32_t DrawnCount() const { return drawn_; }
    SVDrawing* Drawing() const { return drawing_; }

private:
    friend OSErr Drawing_RenderMembers(SVDrawing*, VwPort*, PostScriptSink*, DrawSelection&, const DRect*,
                                       DrawJob*, int32_t);
    uint32_t deadline_ = 0;
    bool interrupted_ = false;
    int32_t timed_ = 1;
    uint8_t recording_ = 1;
    std::unique_ptr<DrawSelection> selection_;
    DRect clip_;
    SVObject* resume_ = nullptr;
    int32_t drawn_ = 0; // 32 bits: a drawing may hold more than 32,767 objects
    bool done_ = false;
    SVDrawing* drawing_ = nullptr;
    VwPort* port_ = nullptr;
    std::unique_ptr<DrawJobClient> client_;
    VwPict* picture_ = nullptr;
};

// The member loop of Drawing_DrawObjects.
OSErr Drawing_RenderMembers(SVDrawing* drawing, VwPort* port, PostScriptSink* sink, DrawSelection& selection,
                            const DRect* clip, DrawJob* job, int32_t mode);

// The one deferred clipboard picture: Start makes a new job current (a job still current is
// discarded); Step runs a slice of it while it is not done.
void DeferredPicture_Start(std::unique_ptr<DrawSelection> selection, const DRect& clip,
                           std::unique_ptr<DrawJobClient> client, VwPict* picture, SVDrawing* drawing);
void DeferredPicture_Step(bool timed);
DrawJob* DeferredPicture_Current();
void DeferredPicture_Clear(); // at exit: the job is discarded

// Makes the font manager's fractional-widths flag follow the drawing's "FractionalWidths" setting
// for a scope, and restores the flag when it ends.
class FractionalWidthsScope {
public:
    explicit FractionalWidthsScope(const SVDrawing* drawing);
    ~FractionalWidthsScope();
    FractionalWidthsScope(const FractionalWidthsScope&) = delete;
    FractionalWidthsScope& operator=(const FractionalWidthsScope&) = delete;

private:
    uint8_t saved_ = 0;
    bool changed_ = false;
};

// The port's fore colour becomes light gray (0xC000) or middle gray (0x8000); on a colour port
// whose background lies within 0x1000 of 0xC000 in lightness the two are swapped.
void Port_SetContrastGray(VwPort* port, bool light);
// Switches the pen-change filter on or off, taking the port's pen width and mode as remembered.
void Port_TogglePenCache(VwPort* port);
