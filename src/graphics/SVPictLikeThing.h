// The base of the objects that occupy a rectangular frame of a drawing and show a picture in it:
// plain pictures, embedded items and spectra. The frame is moved and scaled, never flipped or
// rotated; in PostScript the object is written as a bitmap image of itself.
#pragma once

#include "document/SVDrawing.h"
#include "document/SVObject.h"
#include "document/Undo.h"

class SVPictLikeThing : public SVObject {
public:
    explicit SVPictLikeThing(SVDrawing* drawing) : SVObject(drawing) {}

    // --- Own operations. ---
    const DRect& Frame() const { return frame_; }
    // Stores the frame (document units); no undo.
    virtual void SetFrame(const DRect& frame) { frame_ = frame; }
    // Centres the frame, its size kept, on the paste point, inside the drawing's extent.
    virtual void CentreAtPastePoint();
    virtual void InvalidateIfVisible();

    // --- Object protocol. ---
    SVObjectKind Kind() const override { return SVObjectKind::PictureLike; }
    DRect& GetBounds(DRect& out) const override { return out = frame_; }
    DPoint& GetPosition(DPoint& out) const override { return out = DPoint{frame_.top, frame_.left}; }
    // Puts the frame's top-left corner at the point (undoable, code 203).
    void MoveTo(const DPoint& where) override;
    bool CanFlip() const override { return false; }
    bool CanRotate() const override { return false; }
    bool HitTest(const DPoint& where) const override;
    bool VisitHitBoxes(ObjectHighlighter& highlighter) override;
    bool AcceptsTool(int32_t toolType) const override { return toolType == 5 || toolType == 6; }
    void OnFlip(bool) override {}
    // The frame's centre follows the transform; the frame keeps its edges upright and is scaled
    // about its top-left corner by the transform's scale factors.
    void Transform(const VwTransform& t) override;
    // Into its undo record (code 207), which owns it until undone.
    void Delete() override;
    void Activate() override {}
    void NoteToolKind() override {}
    // The bitmap image of the object, rendered at the EPS resolution in the EPS colour mode.
    void DrawToPostScript(PostScriptSink* sink) override;

private:
    DRect frame_{0, 0, 0, 0};
};

// Code 203: the frame before a change; undoing posts the frame of the moment and puts it back.
class UndoTransformPictLikeThing : public UndoCommand {
public:
    explicit UndoTransformPictLikeThing(SVPictLikeThing* object);
    void Undo() override;

private:
    SVPictLikeThing* object_;
    DRect frame_;
};

// Code 207: a deleted picture-like object, owned while it is out of its drawing; undo puts it
// back, selected when the selection tool is current, and posts its creation record.
class UndoDeletePictLikeThing : public UndoCommand {
public:
    explicit UndoDeletePictLikeThing(SVObject* object);
    ~UndoDeletePictLikeThing() override;
    UndoDeletePictLikeThing(const UndoDeletePictLikeThing&) = delete;
    UndoDeletePictLikeThing& operator=(const UndoDeletePictLikeThing&) = delete;
    void Undo() override;

private:
    SVObject* object_;
    SVDrawing* drawing_;
};

// A new picture-like object of the kind, last in its drawing's picture list and registered with
// the ID asked for when it is free; none without a drawing. The drawing owns it.
template <class Kind> Kind* Drawing_NewPictLike(SVDrawing* drawing, int32_t requestedID) {
    if (!drawing) return nullptr;
    auto* object = new Kind(drawing);
    drawing->AppendToKindList(object);
    drawing->RegisterObject(object, requestedID);
    return object;
}
