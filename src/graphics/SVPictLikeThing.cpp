/*
 * Gives frame-bound objects their shared behaviour: centring on the paste point, moving,
 * transforming, hit testing, deletion and output as a PostScript image. An edit posts an undo
 * record that captures the old state first, then changes the frame between two invalidations, so
 * that both the old and the new area are drawn again. Undoing posts the opposite record before it
 * restores anything, which is what makes redo work. A deleted object passes from the drawing to
 * its undo record and back again. The paste point and the bitmap rows come from replaceable
 * functions in one shared table.
 */
#include "graphics/SVPictLikeThing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/Document.h"
#include "document/ObjectServices.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "document/ObjectHighlighter.h"
#include "drawing/ViewTransform.h"
#include "drawing/portable/PostScriptSink.h"
#include "graphics/PictureServices.h"
#include "graphics/portable/PictureImageRows.h"
#include "document/selection/SelectionKinds.h"
#include "app/AppPreferences.h"

namespace {

constexpr int32_t kPictSelectionTools = 6;
constexpr int32_t kImageMemoryBudget = 0x200000;
constexpr int32_t kFallbackResolution = 300;

// Keeps a centre coordinate whose half extent would reach past 0 or the extent's size inside.
double KeptInside(double centre, double half, double size) {
    // The low edge is tested first and wins when the object is larger than the extent: half 60 in
    // size 100 gives centre 60, so the object spans 0 to 120. Otherwise centre 950 with half 100
    // in size 1000 becomes 900.
    if (centre - half < 0) return half;
    if (centre + half > size) return size - half;
    return centre;
}

} // namespace

// One table serves the whole program, and its functions may be unset, so callers test them before
// the call.
PictureServices& Picture_Services() {
    static PictureServices services;
    return services;
}

// --- Placement -------------------------------------------------------------------------------

void SVPictLikeThing::CentreAtPastePoint() {
    SVDrawing* drawing = GetDrawing();
    Document* document = GetDocument();
    if (!drawing || !document) return;
    auto pasteCenter = Picture_Services().pasteCenter;
    const DPoint centre = pasteCenter ? pasteCenter(*document) : DPoint{};
    const DRect& extent = drawing->Extent();
    const double a = (frame_.right - frame_.left) / 2, b = (frame_.bottom - frame_.top) / 2;
    const double x = KeptInside(centre.x, a, extent.right - extent.left);
    const double y = KeptInside(centre.y, b, extent.bottom - extent.top);
    // Rectangles are given as top, left, bottom, right, so y comes before x.
    SetFrame(DRect{y - b, x - a, y + b, x + a});
    InvalidateIfVisible();
}

void SVPictLikeThing::InvalidateIfVisible() {
    if (IsVisible()) InvalidateView();
}

// The point is the new top left corner; the size stays as it was.
void SVPictLikeThing::MoveTo(const DPoint& where) {
    PostUndo(std::make_unique<UndoMoveObject>(this));
    InvalidateView();
    SetFrame(DRect{where.y, where.x, where.y + frame_.bottom - frame_.top, where.x + frame_.right - frame_.left});
    InvalidateView();
    MarkChanged();
}

// Only the frame's centre is mapped, and the frame stays upright around it, so a rotation shifts
// the object without tilting its frame. A frame 40 wide and 20 high whose centre maps to x 100, y
// 50 moves to left 80, top 40.
void SVPictLikeThing::Transform(const VwTransform& t) {
    PostUndo(std::make_unique<UndoTransformPictLikeThing>(this));
    const double width = frame_.right - frame_.left, height = frame_.bottom - frame_.top;
    DPoint centre;
    Transform_MapPoint(t, centre, DPoint{(frame_.top + frame_.bottom) / 2, (frame_.left + frame_.right) / 2});
    MoveTo(DPoint{centre.y - height / 2, centre.x - width / 2});
    if (Transform_IsScaling(t)) {
        double sx = 1, sy = 1;
        Transform_GetScaleFactors(t, sx, sy);
        InvalidateView();
        SetFrame(DRect{frame_.top, frame_.left, frame_.top + height * sy, frame_.left + width * sx});
        InvalidateView();
    }
    SVObject::Transform(t);
}

// --- Hits and highlights ---------------------------------------------------------------------

bool SVPictLikeThing::HitTest(const DPoint& p) const {
    const double t = GetHitTolerance();
    // The tolerance widens the frame on all sides, with the right and bottom edges excluded: 100
    // to 200 with tolerance 5 takes 95 but not 205.
    return frame_.left - t <= p.x && p.x < frame_.right + t && frame_.top - t <= p.y && p.y < frame_.bottom + t;
}

bool SVPictLikeThing::VisitHitBoxes(ObjectHighlighter& highlighter) {
    if (SVObject* group = GetParentGroup()) group->VisitHitBoxes(highlighter);
    if (SVDrawing* drawing = GetDrawing(); drawing && View()) highlighter.HighlightRectOutline(drawing, GetPixelBounds());
    return false;
}

// --- Deletion --------------------------------------------------------------------------------

void SVPictLikeThing::Delete() {
    // A second call must not post another record, since each record would delete the same object.
    if (IsDeleted()) return;
    MarkDeleted();
    if (!IsDocumentUndoing()) InvalidateView();
    // The record reads the object's document and drawing as it is built, so it is made before the
    // object leaves the drawing.
    if (!IsUndoSuspended()) PostUndo(std::make_unique<UndoDeletePictLikeThing>(this));
    if (SVDrawing* drawing = GetDrawing()) drawing->RemoveObject(this);
}

// --- PostScript image ------------------------------------------------------------------------

void SVPictLikeThing::DrawToPostScript(PostScriptSink* sink) {
    // Only a sink that writes a file takes images.
    if (!sink || !dynamic_cast<PostScriptStreamSink*>(sink) || !View()) return;
    const AppPreferences& prefs = Prefs_App();
    // A stored resolution of 0 means no settings: the colour choice is then ignored too, and the
    // image is one bit at the fallback resolution.
    const bool stored = prefs.epsResolution != 0;
    const ImageColorMode mode = stored ? ImageRows_ModeOf(prefs.epsColors) : ImageColorMode::OneBit;
    const int32_t resolution = stored ? prefs.epsResolution : kFallbackResolution;
    const int32_t x = View_DocToPixelX(*View(), frame_.left), y = View_DocToPixelY(*View(), frame_.top);
    const int32_t n = ImageRows_Components(mode);

    SvSpecificObject alone(this);
    Document* document = GetDocument();
    auto render = Picture_Services().renderRows;
    // Leaving here, before the first token, keeps a half-written image out of the file.
    if (!render) return;
    const std::unique_ptr<PictureRowSource> bitmap =
        render(document ? document->Port() : nullptr, resolution, kImageMemoryBudget, true, alone);
    const int32_t w = bitmap->Width(), h = bitmap->Height();

    const PostScriptGraphicsState state = sink->GSave();
    sink->EmitToken("/picstr ");
    // The string holds one row of samples, so each run of the reading procedure below takes in one
    // row.
    sink->EmitReal(ImageRows_RowBytes(mode, w));
    sink->EmitToken("string def ");
    sink->EmitChar('\r');
    sink->EmitMatrix(Point{y, x});
    sink->EmitToken("translate ");
    sink->EmitChar('\r');
    // PostScript paints an image into the unit square, which this scale stretches to the frame's
    // width and height.
    sink->EmitReal(frame_.right - frame_.left);
    sink->EmitReal(frame_.bottom - frame_.top);
    sink->EmitToken("scale ");
    sink->EmitChar('\r');
    sink->EmitReal(w);
    sink->EmitReal(h);
    sink->EmitReal(ImageRows_BitsPerComponent(mode));
    sink->EmitChar('\r');
    sink->EmitToken("[");
    // The matrix maps the unit square to samples: with w 300 and h 200, the corner (1, 1) falls on
    // (300, 200).
    for (int32_t v : {w, 0, 0, h, 0, 0}) sink->EmitReal(v);
    sink->EmitToken("]");
    sink->EmitChar('\r');
    // The samples are read from the program file itself, so the hex rows must directly follow the
    // image operator. The pop drops the flag that readhexstring leaves on the stack.
    sink->EmitToken("{currentfile picstr readhexstring pop} ");
    sink->EmitChar('\r');
    if (n == 1) {
        sink->EmitToken("image ");
    } else {
        // The false tells colorimage that one source delivers the components interleaved; their
        // number follows.
        sink->EmitToken("false ");
        sink->EmitReal(n);
        sink->EmitChar('\r');
        sink->EmitToken("colorimage ");
    }
    sink->EmitChar('\r');
    for (int32_t row = 0; row < h; ++row) {
        const std::string bytes = ImageRows_Encode(mode, bitmap->Row(row));
        for (const std::string& line : ImageRows_HexLines(bytes)) {
            sink->EmitToken(line);
            sink->EmitChar('\r');
        }
    }
    sink->GRestore(state);
}

// --- Undo records ----------------------------------------------------------------------------

UndoTransformPictLikeThing::UndoTransformPictLikeThing(SVPictLikeThing* object)
    : UndoCommand(object->GetDocument(), UndoCode::Move), object_(object), frame_(object->Frame()) {}

void UndoTransformPictLikeThing::Undo() {
    // Built before the frame is set back, this record copies the current frame, so undoing it
    // brings the transformed frame back.
    Post(std::make_unique<UndoTransformPictLikeThing>(object_));
    object_->InvalidateView();
    object_->SetFrame(frame_);
    object_->InvalidateView();
    object_->MarkChanged();
}

UndoDeletePictLikeThing::UndoDeletePictLikeThing(SVObject* object)
    : UndoCommand(object->GetDocument(), UndoCode::Delete), object_(object), drawing_(object->GetDrawing()) {}

// While the deletion stands, the record owns the object; after an undo the pointer is null and
// nothing is deleted.
UndoDeletePictLikeThing::~UndoDeletePictLikeThing() { delete object_; }

void UndoDeletePictLikeThing::Undo() {
    SVObject* object = object_;
    if (!object || !drawing_) return;
    // Ownership goes back to the drawing, so destroying this record must no longer free the
    // object.
    object_ = nullptr;
    if (auto record = SVDrawing::CreationRecord()) Post(record(object));
    // With the mark left on, a later Delete would return at once.
    object->ClearDeleted();
    drawing_->AddObject(object);
    object->SetSelected(Objects_ToolState().type == kPictSelectionTools);
    if (Document* document = object->GetDocument()) document->AddToNewSelection(object);
    object->MarkChanged();
    object->InvalidateView();
}
