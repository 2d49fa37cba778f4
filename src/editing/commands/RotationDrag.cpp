// The rotation drag and its feedback.
#include "editing/commands/RotationDrag.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/Document.h"
#include "text/SVAltGroup.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/GraphicServices.h"
#include "drawing/SelectionFrame.h"
#include "drawing/ViewTransform.h"
#include "editing/commands/RotateObjects.h"
#include "drawing/DragBuffer.h"
#include "editing/tools/DragFeedback.h"
#include "editing/tools/MouseDown.h"
#include "framework/Event.h"
#include "framework/FontManager.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "graphics/SVArrow.h"
#include "graphics/SVSpline.h"
#include "document/selection/DrawingSelections.h"
#include "app/ToolInfo.h"
#include "document/selection/SelectionKinds.h"
#include "document/selection/SvSelection.h"
#include "graphics/TransformSelection.h"
#include "text/SVText.h"

namespace {

// Runs a rotation drag from press to release: the selection is shown turned in a drag buffer, and
// the document gets its real rotation at the end. RotationDrag builds one RotationTracker and
// calls Prepare, Track and Finish in that order, because Prepare fills the sets, the centre and
// the buffer that the others use. Track hands changed mouse offsets or label modes to Step, which
// works out the angle, builds one transform and passes it to the Draw methods. These gather their
// pixel extent in area_, and shown_ carries what is on the screen into the next step so that it
// gets covered.
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr int16_t kOutlineColor = 0, kAngleTextColor = 3;
constexpr char kDegreeSign = static_cast<char>(176);

// Tells the moving end of an attachment bond from the staying one in SharedEnd, and in Restore
// picks out the bonds that have no selected part themselves.
bool IsMarkedForDrag(const SVObject* object) { return !object->SelectedParts().IsEmpty(); }

// Takes its first rectangle by value, so Step can join shown_ and area_ without changing either.
Rect Unite(Rect a, const Rect& b) {
    Drag_WidenRect(a, b);
    return a;
}

// The marked atom all attachment bonds share, or none.
SVAtom* SharedEnd(const SVObjectSet& attachments) {
    // Stays null for an empty set. Two bonds that hang on different marked atoms also give null,
    // and the centre then falls back to the selection frame.
    SVAtom* shared = nullptr;
    for (SVObject* object : attachments) {
        const auto* bond = static_cast<const SVBond*>(object);
        SVAtom* end = IsMarkedForDrag(bond->atom1) ? bond->atom1 : bond->atom2;
        if (shared && end != shared) return nullptr;
        shared = end;
    }
    return shared;
}

// One drag of the rotation handle: the working sets and the feedback drawn at each step.
class RotationTracker {
public:
    // Dereferences the drawing's view and keeps a reference to it, so the drawing must have a view
    // and keep it for the whole drag; RotationDrag tests for it first.
    RotationTracker(SVDrawing* drawing, Point press)
        : drawing_(drawing), document_(drawing->GetDocument()), view_(*drawing->View()),
          selection_(*Drawing_UserSelection(drawing, true)), press_(press) {}

    bool Prepare();
    void Track();
    void Finish();

private:
    // Point holds the vertical coordinate first and the horizontal second, the same order as
    // DPoint's y and x.
    Point Pixel(const DPoint& p) const { return Point{View_DocToPixelY(view_, p.y), View_DocToPixelX(view_, p.x)}; }
    void ChooseCentre();
    void PrepareBuffer();
    void Step(const Point& mouse, bool labels);
    void DrawGraphics(const VwTransform& w);
    void DrawCurves(const VwTransform& w);
    void DrawBoxes(const VwTransform& w, bool labels);
    void DrawBonds(const VwTransform& w);
    void DrawQuad(const DRect& box, const VwTransform& t);
    void DrawUprightGroup(const SVAltGroup& group, const VwTransform& t);
    void DrawAngleText();
    void Restore();

    SVDrawing* drawing_;
    Document* document_;
    const SVViewTransform& view_;
    SvSelection& selection_;
    Point press_;
    // movingBonds_ holds the rigid bonds and also the attachments, until ChooseCentre takes the
    // latter out. In DrawBonds, movingAtoms_ decides which ends of a bond turn.
    SVObjectSet movingBonds_, attachments_, movingAtoms_, texts_, boxes_;
    std::vector<SVArrow*> graphics_;
    std::vector<SVSpline*> curves_;
    std::unique_ptr<SVDragBuffer> buffer_;
    Point centre_{};
    // The press direction a0_ is in radians, angle_ in degrees; centre_ is in window pixels, like
    // the mouse.
    double a0_ = 0.0, angle_ = 0.0;
    bool labels_ = false;
    Rect shown_{}, area_{};
};

void RotationTracker::ChooseCentre() {
    if (SVAtom* atom = selection_.SingleLabeledAtom()) {
        centre_ = Pixel(atom->position);
        return;
    }
    if (SVAtom* shared = attachments_.empty() ? nullptr : SharedEnd(attachments_)) {
        centre_ = Pixel(shared->position);
        // The shared atom lies on the centre and the other end does not turn, so these bonds stay
        // where they are. Taking them out lets PrepareBuffer treat them as background, and with
        // attachments_ empty Finish has no stretched bond to refresh.
        for (SVObject* bond : attachments_) movingBonds_.erase(bond);
        attachments_.clear();
        return;
    }
    const Rect& f = drawing_->SelectionFrame();
    centre_ = Point{(f.top + f.bottom) / 2, (f.left + f.right) / 2};
}

void RotationTracker::PrepareBuffer() {
    buffer_ = std::make_unique<SVDragBuffer>(document_);
    // With everything selected the buffer keeps no background: its rectangle is the whole area.
    if (selection_.IsEverything()) {
        buffer_->SetRect(Document_DocRectToPixels(*document_, document_->DrawingArea()));
        return;
    }
    Rect rect = drawing_->SelectionFrame();
    // Attachment bonds can reach outside the selection frame, so the buffer is widened to take
    // them in.
    for (SVObject* bond : movingBonds_) Drag_WidenRect(rect, bond->GetPixelBounds());
    buffer_->SetRect(rect);
    SvObjectsIntersectingRect behind(drawing_, View_PixelRectToDoc(view_, drawing_->SelectionFrame()), false);
    SVObjectSet redraw;
    // Selected objects and moving bonds are kept out of the background; otherwise they would show
    // at their old place beneath the turned picture.
    for (SVObject* object : behind.Members())
        if (!selection_.Contains(object) && !movingBonds_.count(object)) redraw.insert(object);
    buffer_->SetRedrawSet(redraw);
}

bool RotationTracker::Prepare() {
    // The frame is read below for the centre, the buffer and the first shown_, so it has to be
    // current before any of them.
    if (drawing_->SelectionFrameStale()) Drawing_RecomputeSelectionFrame(drawing_);
    const TransformSplit split = Selection_SplitForTransform(selection_);
    movingBonds_ = split.rigid;
    attachments_ = split.stretched;
    movingBonds_.insert(attachments_.begin(), attachments_.end());
    movingAtoms_ = split.moving;
    SVObjectSet attachedToGraphics;
    for (SVObject* object : selection_.SelectedArrows()) {
        if (auto* graphic = dynamic_cast<SVArrow*>(object)) graphics_.push_back(graphic);
        // Texts attached to a selected arrow are remembered here and left out of texts_, so that
        // DrawBoxes gives them no box.
        attachedToGraphics.insert(object->Attached().begin(), object->Attached().end());
    }
    for (SVObject* text : selection_.AllTexts())
        if (!attachedToGraphics.count(text)) texts_.insert(text);
    for (SVObject* object : selection_.SelectedCurves())
        if (auto* curve = dynamic_cast<SVSpline*>(object)) curves_.push_back(curve);
    boxes_ = selection_.SelectedTables();
    boxes_.insert(selection_.SelectedPictures().begin(), selection_.SelectedPictures().end());
    // Must come before PrepareBuffer, which reads movingBonds_ after the attachments may have been
    // removed from it.
    ChooseCentre();
    PrepareBuffer();
    if (!buffer_->IsValid()) return false;
    // The first Show then also covers the frame where the selection stood before the drag.
    shown_ = drawing_->SelectionFrame();
    // With y growing downwards, atan2 of the vertical and horizontal offsets grows clockwise on
    // the screen, which matches the sign that RotateSelection expects.
    a0_ = std::atan2(press_.v - centre_.v, press_.h - centre_.h);
    return true;
}

// Graphics draw turned from their own points, which are put back at once (no undo).
void RotationTracker::DrawGraphics(const VwTransform& w) {
    for (SVArrow* graphic : graphics_) {
        // The points are mapped from their undragged position at each step, because the transform
        // holds the whole angle since the press and not the change since the last step.
        const DPoint first = graphic->first, second = graphic->second;
        graphic->Invalidate();
        DPoint a = first, b = second;
        if (graphic->Flags() & GraphicFlag::Rectangle) {
            Transform_MapBox(w, a, b);
        } else {
            Transform_MapPoint(w, a, first);
            Transform_MapPoint(w, b, second);
        }
        graphic->SetPoints(a, b);
        Drag_RenderObject(graphic, buffer_->Port());
        Drag_WidenRect(area_, graphic->GetPixelBounds());
        graphic->SetPoints(first, second);
        graphic->Invalidate();
    }
}

void RotationTracker::DrawCurves(const VwTransform& w) {
    for (SVSpline* curve : curves_) {
        // The copy is both the source of the mapping and what is put back after drawing, so
        // repeated steps add no rounding error to the curve.
        const std::vector<DPoint> saved = curve->controlPoints;
        for (size_t i = saved.size(); i-- > 0;) Transform_MapPoint(w, curve->controlPoints[i], saved[i]);
        curve->Invalidate();
        Drag_RenderObject(curve, buffer_->Port());
        Drag_WidenRect(area_, curve->GetPixelBounds());
        curve->controlPoints = saved;
        curve->Invalidate();
    }
}

// The four corners of a box mapped by t, filled grey and framed.
void RotationTracker::DrawQuad(const DRect& box, const VwTransform& t) {
    VwPolygon polygon;
    polygon.drawing = drawing_;
    Rect bounds{};
    // The first corner is repeated at the end to close the outline for the framing call.
    for (DPoint corner : {DPoint{box.top, box.left}, DPoint{box.top, box.right}, DPoint{box.bottom, box.right},
                          DPoint{box.bottom, box.left}, DPoint{box.top, box.left}}) {
        Transform_MapPoint(t, corner, corner);
        polygon.points.push_back(corner);
        const Point p = Pixel(corner);
        // The extra pixel gives a single point an area, since right and bottom edges lie outside a
        // rectangle.
        Drag_WidenRect(bounds, Rect{p.v, p.h, p.v + 1, p.h + 1});
    }
    VwPort* port = buffer_->Port();
    Port_PenNormal(port);
    Port_SelectColor(port, kOutlineColor, false);
    Port_FillPoly(port, &polygon, Pattern_Gray());
    Port_FramePoly(port, &polygon);
    Drag_WidenRect(area_, bounds);
}

// An alternative group's frame stays upright: the box framed where its corners go, the caption
// moved with the box's first corner, filled grey and framed.
void RotationTracker::DrawUprightGroup(const SVAltGroup& group, const VwTransform& t) {
    const DRect& box = group.ContentBox();
    DPoint a{box.top, box.left}, b{box.bottom, box.right};
    Transform_MapBox(t, a, b);
    // After a turn the mapped corners can change places: at 180 degrees the old top left becomes
    // the bottom right. The minimum finds the new top left, so a box whose top goes from 10 to 15
    // moves its caption down by 5.
    const double dy = std::min(a.y, b.y) - box.top, dx = std::min(a.x, b.x) - box.left;
    const DRect& title = group.TitleBox();
    const auto pixels = [&](double top, double left, double bottom, double right) {
        const Point p = Pixel(DPoint{top, left}), q = Pixel(DPoint{bottom, right});
        // Keeps a box at least one pixel high and wide, however small the view makes it.
        return Rect{p.v, p.h, std::max(q.v, p.v + 1), std::max(q.h, p.h + 1)};
    };
    const Rect frame = pixels(std::min(a.y, b.y), std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x));
    const Rect caption = pixels(title.top + dy, title.left + dx, title.bottom + dy, title.right + dx);
    VwPort* port = buffer_->Port();
    Port_PenNormal(port);
    Port_SelectColor(port, kOutlineColor, false);
    Port_FrameRect(port, frame);
    Port_FillRect(port, caption, Pattern_Gray());
    Port_FrameRect(port, caption);
    Drag_WidenRect(area_, frame);
    Drag_WidenRect(area_, caption);
}

// A label that does not turn keeps upright: its box only follows its anchor.
void RotationTracker::DrawBoxes(const VwTransform& w, bool labels) {
    // Reads the angle back from the matrix, in radians, so that labels can be turned against it.
    const double turn = std::atan2(w.b, w.a);
    for (SVObject* object : texts_) {
        if (const auto* group = dynamic_cast<const SVAltGroup*>(object)) {
            DrawUprightGroup(*group, w);
            continue;
        }
        auto* text = dynamic_cast<SVText*>(object);
        DPoint anchor;
        if (text && text->IsLabel()) anchor = text->OwnerAtom()->position;
        else object->GetPosition(anchor);
        VwTransform y;
        Transform_Translate(y, -anchor.x, -anchor.y);
        // Without the counter-turn the two translations cancel and the box simply follows w. With
        // it, a drag of 30 degrees first turns the label by -30 about its atom and then by 30 with
        // the selection, leaving it upright at the atom's new place.
        if (text && text->IsLabel() && !labels) {
            // A label index above 0 at this atom's end means that the bond attaches inside the
            // label; such a label turns with the bond even when labels are not asked for.
            bool inside = false;
            for (const SVBond* bond : text->OwnerAtom()->bonds)
                inside |= (bond->atom1 == text->OwnerAtom() ? bond->labelIndex1 : bond->labelIndex2) > 0;
            if (!inside) Transform_Rotate(y, -turn);
        }
        Transform_Translate(y, anchor.x, anchor.y);
        Transform_Concat(y, w);
        DRect box;
        DrawQuad(object->GetBounds(box), y);
    }
    for (SVObject* object : boxes_) {
        DRect box;
        DrawQuad(object->GetBounds(box), w);
    }
}

void RotationTracker::DrawBonds(const VwTransform& w) {
    VwPort* port = buffer_->Port();
    for (SVObject* object : movingBonds_) {
        auto* bond = static_cast<SVBond*>(object);
        bond->Recompute();
        DPoint e1 = bond->end1, e2 = bond->end2;
        // Ends are mapped one by one: a rigid bond turns whole, while an attachment bond keeps its
        // staying end and is drawn stretched.
        if (movingAtoms_.count(bond->atom1)) Transform_MapPoint(w, e1, e1);
        if (movingAtoms_.count(bond->atom2)) Transform_MapPoint(w, e2, e2);
        Port_PenNormal(port);
        // Thin lines in a small view could round to a width of 0, so at least one pixel is used.
        port->PenSize(std::max(1, Drag_LineWidthPixels(bond->GetLineWidth(), view_.scale)));
        Port_SelectColor(port, bond->colorIndex, false);
        const Point p1 = Pixel(e1), p2 = Pixel(e2);
        port->MoveTo(p1.h, p1.v);
        port->LineTo(p2.h, p2.v);
        // A level or upright line would give a rectangle without area; the added pixel avoids
        // that.
        Drag_WidenRect(area_, Rect{std::min(p1.v, p2.v), std::min(p1.h, p2.h), std::max(p1.v, p2.v) + 1,
                                   std::max(p1.h, p2.h) + 1});
    }
}

// The angle beside the feedback, kept inside the drawing area.
void RotationTracker::DrawAngleText() {
    // Draws straight to the document's port and not to the buffer, so Step calls it after Show,
    // which would otherwise paint over it.
    VwPort* port = document_->Port();
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%c", angle_, kDegreeSign);
    VwFontRecord* previous = Port_SetFontRecord(port, Font_GetSystemFont());
    const int32_t width = Port_StringWidth(port, text);
    const int32_t cap = std::max(1, static_cast<int32_t>(Port_GetFontCapHeight(port)));
    const Rect limit = Drag_DrawingRect(*document_);
    const int32_t base = std::max(area_.top, limit.top + cap);
    // With the limit's right edge at 500, a text 40 wide and feedback ending at 480, the text
    // starts at 460 and so ends at the edge.
    const int32_t x = std::min(area_.right, limit.right - width);
    Port_SelectColor(port, kAngleTextColor, false);
    port->MoveTo(x, base);
    port->DrawString(text);
    if (previous) Port_SetFontRecord(port, previous);
    // Adds the text to shown_ so that the next Show covers it with background.
    Drag_WidenRect(shown_, Rect{base - cap, x, base + 1, x + width});
}

void RotationTracker::Step(const Point& mouse, bool labels) {
    angle_ = RotationDrag_Angle(a0_, std::atan2(mouse.v - centre_.v, mouse.h - centre_.h));
    labels_ = labels;
    // The pixel centre is converted back to document units, so the drawing turns about the same
    // point from which the mouse angle is measured.
    const DPoint d{View_PixelToDocY(view_, centre_.v), View_PixelToDocX(view_, centre_.h)};
    VwTransform w;
    Transform_Translate(w, -d.x, -d.y);
    Transform_Rotate(w, angle_ / kDegreesPerRadian);
    Transform_Translate(w, d.x, d.y);
    buffer_->Draw(false);
    area_ = Rect{};
    DrawGraphics(w);
    DrawCurves(w);
    DrawBoxes(w, labels);
    DrawBonds(w);
    // Covers both the old and the new feedback; showing area_ alone would leave traces of the
    // previous step.
    buffer_->Show(Unite(shown_, area_));
    shown_ = area_;
    DrawAngleText();
    // The tool display takes radians, whereas angle_ is in degrees.
    ToolInfo_ShowAngle(angle_ / kDegreesPerRadian);
}

void RotationTracker::Track() {
    Point last{press_.v - centre_.v, press_.h - centre_.h};
    bool lastLabels = false, first = true;
    const bool single = selection_.SingleLabeledAtom() != nullptr;
    while (Event_StillDown()) {
        Point mouse;
        Port_GetMouse(document_->Port(), mouse);
        // Control reverses the default: a lone labelled atom turns its label unless Control is
        // down, any other selection turns labels while it is down.
        const bool labels = Event_IsKeyDown(kMacControlKey) != single;
        const Point offset{mouse.v - centre_.v, mouse.h - centre_.h};
        // The picture depends on the offset and the label mode alone, so an unchanged pair needs
        // no redraw. The first pass is drawn even without movement, so the feedback appears at
        // once.
        if (!first && offset == last && labels == lastLabels) continue;
        first = false;
        last = offset;
        lastLabels = labels;
        Step(mouse, labels);
    }
    if (first) labels_ = single;
}

void RotationTracker::Restore() {
    buffer_->Draw(false);
    Rect r = drawing_->SelectionFrame();
    // Attachment bonds outside the selection were left out of the background too, so their area
    // must be redrawn as well.
    for (SVObject* bond : movingBonds_)
        if (!IsMarkedForDrag(bond)) Drag_WidenRect(r, bond->GetPixelBounds());
    Drag_WidenRect(r, shown_);
    buffer_->Show(Drag_DrawingRect(*document_));
    document_->InvalidateRect(r);
}

void RotationTracker::Finish() {
    // No movement, or a return to the exact start direction, leaves the document unchanged and
    // calls no RotateSelection.
    if (angle_ == 0.0) return Restore();
    RotateSelection(&selection_, angle_, true, labels_);
    drawing_->SelectionFrameStale() = true;
    document_->InvalidateRect(document_->GetDrawingAreaInWindow());
    // One end of these bonds has moved and the other has not, so their geometry is refreshed after
    // the rotation, not before.
    for (SVObject* object : attachments_) {
        auto* bond = static_cast<SVBond*>(object);
        bond->RefreshWithAtoms();
        bond->MarkChanged();
    }
}

} // namespace

double RotationDrag_Angle(double a0, double a) {
    // The difference can leave the range where atan2 jumps: from 170 to -170 degrees it is -340,
    // which becomes 20, the short way round. Exactly -180 becomes 180.
    double angle = (a - a0) * kDegreesPerRadian;
    while (angle <= -180.0) angle += 360.0;
    while (angle > 180.0) angle -= 360.0;
    return angle;
}

void RotationDrag(SVDrawing* drawing, int32_t y, int32_t x) {
    // The tracker's constructor and Prepare use the document and view unchecked, so the test has
    // to come before it is built.
    if (!drawing || !drawing->GetDocument() || !drawing->GetDocument()->Port() || !drawing->View()) return;
    RotationTracker tracker(drawing, Point{y, x});
    if (!tracker.Prepare()) return;
    tracker.Track();
    tracker.Finish();
}
