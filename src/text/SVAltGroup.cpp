// The named alternative group: its boxes, drawing, hit test, moves and resizes with undo, the
// collection of its alternatives and the binding of atom labels to group titles.
#include "text/SVAltGroup.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "framework/Port.h"
#include "document/selection/DrawingSelections.h"
#include "text/SVTextLayout.h"

namespace {

// The ids that AcceptsSetting says yes to; it refuses every other one.
constexpr int32_t kGroupSettings[] = {SVSettingId::LabelLineHeight, SVSettingId::CaptionLineHeight,
                                      SVSettingId::LineWidth,       2060,
                                      SVSettingId::LabelFont,       SVSettingId::CaptionFont,
                                      SVSettingId::LabelSize,       SVSettingId::CaptionSize,
                                      SVSettingId::LabelFace,       SVSettingId::CaptionFace,
                                      SVSettingId::LabelJustification};

void Offset(DRect& r, double dx, double dy) {
    r.left += dx, r.right += dx, r.top += dy, r.bottom += dy;
}

// A negative amount shrinks the box, which HitTest uses to cut the interior out of the content
// box's border.
DRect Grown(DRect r, double by) {
    r.top -= by, r.left -= by, r.bottom += by, r.right += by;
    return r;
}

bool Inside(const DRect& r, const DPoint& p) {
    return p.y >= r.top && p.y <= r.bottom && p.x >= r.left && p.x <= r.right;
}

// Edges count as inside, so an object that exactly fills the content box still belongs to it.
bool Within(const DRect& inner, const DRect& outer) {
    return inner.top >= outer.top && inner.left >= outer.left && inner.bottom <= outer.bottom &&
           inner.right <= outer.right;
}

// The title text's width and largest line height from a fresh layout; without a font measurer
// the label size stands for the height.
void MeasureTitle(SVAltGroup& group, double& width, double& height) {
    // Both results get their fallback before the early return, so an empty title measures zero
    // wide and one label size high.
    width = 0.0;
    height = group.GetSetting(SVSettingId::LabelSize).doubleValue;
    if (!Text_Measurer() || group.Characters().empty()) return;
    SVTextLayout layout(&group);
    layout.Compute();
    // The layout is a local object, but its results are read back from the group it was computed
    // for.
    const DRect& frame = group.FrameBox();
    width = std::max(0.0, frame.right - frame.left);
    if (group.MaxLineHeight() > 0) height = group.MaxLineHeight();
}

// The connected objects of one candidate: an atom's structure with its bonds, a bond's with its
// atoms, anything else by itself.
SVObjectSet ConnectedObjects(SVObject* object) {
    SVObjectSet fragment;
    SVAtom* start = nullptr;
    if (object->Kind() == SVObjectKind::Atom) start = static_cast<SVAtom*>(object);
    // One end of the bond is enough, since the walk over connected atoms reaches the other end.
    if (object->Kind() == SVObjectKind::Bond) start = static_cast<SVBond*>(object)->atom1;
    if (!start) {
        fragment.insert(object);
        return fragment;
    }
    SVAtomSet atoms;
    start->CollectConnected(atoms, nullptr);
    // The start atom is added explicitly so that a lone atom yields itself; the set absorbs a
    // duplicate. In the same way a bond met from both of its atoms is held once.
    atoms.insert(start);
    for (SVAtom* atom : atoms) {
        fragment.insert(atom);
        for (SVBond* bond : atom->bonds) fragment.insert(bond);
    }
    return fragment;
}

DRect BoundsOf(const SVObjectSet& objects) {
    DRect all{}, r;
    bool first = true;
    for (SVObject* object : objects) {
        object->GetBounds(r);
        // The first object seeds the union; starting from the zero rectangle would stretch the
        // result to the origin. An empty set does return that zero rectangle.
        if (first) all = r, first = false;
        all.top = std::min(all.top, r.top), all.left = std::min(all.left, r.left);
        all.bottom = std::max(all.bottom, r.bottom), all.right = std::max(all.right, r.right);
    }
    return all;
}

} // namespace

// --- Construction ------------------------------------------------------------------------------

SVAltGroup::SVAltGroup(SVDrawing* drawing, const SVAltGroup* templ) : SVText(drawing, templ) {
    // A copy takes its boxes and outline colour from the template and skips the default style run
    // below, which would otherwise replace the style of the title.
    if (templ) {
        titleBox_ = templ->titleBox_;
        contentBox_ = templ->contentBox_;
        color_ = templ->color_;
        return;
    }
    TextStyleRun run;
    run.start = 0;
    run.font = static_cast<int16_t>(GetSetting(SVSettingId::LabelFont).intValue);
    run.size = GetSetting(SVSettingId::LabelSize).doubleValue;
    run.face = static_cast<uint8_t>(GetSetting(SVSettingId::LabelFace).intValue | 0x60);
    run.color = 3;
    SetStyleRuns({run});
}

SVAltGroup* Drawing_CreateAltGroup(SVDrawing* drawing, const SVAltGroup* templ, int32_t requestedID) {
    if (!drawing) return nullptr;
    SVAltGroup* group = nullptr;
    try {
        group = new SVAltGroup(drawing, templ);
    } catch (...) {
        // Any exception during construction becomes a null result, and at that point the drawing
        // has not been told of the group.
        return nullptr;
    }
    // Until a group exists no text names one: the selections learn the query with the first.
    if (!Selection_Services().alternativeGroup)
        Selection_Services().alternativeGroup = [](SVObject* text, std::string& name) -> SVAltGroup* {
            // The name is written only when the text is a group; otherwise the caller's string is
            // left as it was.
            auto* group = dynamic_cast<SVAltGroup*>(text);
            if (group) name = group->Characters();
            return group;
        };
    // The group enters the kind list and the registry before the caches of both all-objects
    // selections are dropped, so that a later rebuild from the drawing can find it.
    drawing->AppendToKindList(group);
    drawing->RegisterObject(group, requestedID);
    for (bool deep : {false, true})
        if (SvSelection* all = Drawing_AllObjects(drawing, deep)) all->ForgetCaches();
    return group;
}

SVAltGroup* Drawing_CreateAltGroupAt(SVDrawing* drawing, const DPoint& p, int32_t requestedID) {
    SVAltGroup* group = Drawing_CreateAltGroup(drawing, nullptr, requestedID);
    if (!group) return nullptr;
    const double w = group->GetLineWidth() / 2;
    double width = 0.0, height = 0.0;
    MeasureTitle(*group, width, height);
    const double descent = height / 4;
    group->SetPositionNoUndo(DPoint{p.y - (height - descent) - 100 - w, p.x + 100 + w});
    // The point is the corner the two boxes share: bottom left of the title, top left of the
    // content. With a line height of 400 and a line width of 20, the title box is 400 + 200 + 20 =
    // 620 high, and the content box becomes a square of twice that, 1240.
    group->TitleBox() = DRect{p.y - height - 200 - 2 * w, p.x, p.y, p.x + width + 200 + 2 * w};
    const double h = group->TitleBox().bottom - group->TitleBox().top;
    group->ContentBox() = DRect{p.y, p.x, p.y + 2 * h, p.x + 2 * h};
    group->MarkChanged();
    return group;
}

// --- Boxes -------------------------------------------------------------------------------------

double SVAltGroup::RightEdge() const { return std::max(titleBox_.right, contentBox_.right); }

// The title box is a parameter so that FitFrame can ask for the area before and after a change.
// The bottom gets no hit tolerance, unlike the other three sides.
DRect SVAltGroup::FrameArea(const DRect& title) const {
    const double h = GetLineWidth() / 2, t = GetHitTolerance();
    return DRect{title.top - t - h, title.left - t - h, title.bottom + h,
                 std::max(title.right, contentBox_.right) + t + h};
}

// Refits the title box to its text while its bottom left corner stays fixed, so the box grows
// upwards and to the right and remains joined to the content box. It must run after anything that
// changes the title's text, style or box.
void SVAltGroup::FitFrame() {
    const double h = GetLineWidth() / 2;
    const DRect oldArea = FrameArea(titleBox_);
    double width = 0.0, height = 0.0;
    MeasureTitle(*this, width, height);
    // The baseline a quarter of the line above the box's inner bottom edge, on a whole unit.
    const DPoint place{std::round(titleBox_.bottom - 100 - h - height / 4), titleBox_.left + 100 + h};
    // The call is qualified on purpose: the group's own OffsetBy would also shift both boxes, and
    // here only the text moves within its box.
    if (place.x != Position().x || place.y != Position().y)
        SVText::OffsetBy(place.x - Position().x, place.y - Position().y);
    // A wrap width that is set takes the place of the measured width, so the box keeps its width
    // however short the lines are.
    if (WrapWidth() != 0) width = WrapWidth();
    DRect box = titleBox_;
    // With the bottom at 1000, a line height of 400 and a line width of 20, the top lands at 1000
    // - 200 - 400 - 20 = 380.
    box.top = box.bottom - 200 - height - GetLineWidth();
    box.right = box.left + 200 + width + GetLineWidth();
    if (box.top == titleBox_.top && box.right == titleBox_.right) return;
    titleBox_ = box;
    // During an undo the box is still refitted, but the repaint request is left out.
    if (IsDocumentUndoing()) return;
    SVDrawing* drawing = GetDrawing();
    Document* document = GetDocument();
    if (!drawing || !drawing->View() || !document) return;
    document->InvalidateRect(drawing->View()->DocRectToPixels(oldArea));
    document->InvalidateRect(drawing->View()->DocRectToPixels(FrameArea(titleBox_)));
}

// Content box and text follow the shift of the title box's top left corner, so a box that changes
// only in width or in its bottom edge moves neither. The base OffsetBy is used because the title
// box already has its new value.
void SVAltGroup::SetTitleBox(const DRect& box) {
    const double dx = box.left - titleBox_.left, dy = box.top - titleBox_.top;
    titleBox_ = box;
    Offset(contentBox_, dx, dy);
    SVText::OffsetBy(dx, dy);
}

// Sets the content box from two opposite corners in either order. The title box keeps its size and
// follows the top left corner; the shift has to be taken before the old content box is
// overwritten.
void SVAltGroup::SetFrame(const DPoint& first, const DPoint& second) {
    const DRect box{std::min(first.y, second.y), std::min(first.x, second.x), std::max(first.y, second.y),
                    std::max(first.x, second.x)};
    const double dx = box.left - contentBox_.left, dy = box.top - contentBox_.top;
    if (dx != 0 || dy != 0) {
        Offset(titleBox_, dx, dy);
        SVText::OffsetBy(dx, dy);
    }
    contentBox_ = box;
    Invalidate();
}

DRect SVAltGroup::GetPickBounds() const {
    const double h = GetLineWidth() / 2, t = GetHitTolerance();
    return DRect{titleBox_.top - t - h, titleBox_.left - t - h, titleBox_.bottom + h, RightEdge() + t + h};
}

// --- Object protocol ---------------------------------------------------------------------------

void SVAltGroup::SetText(const std::string& text) {
    const bool changed = text != Characters();
    SVText::SetText(text);
    // The second comparison makes sure the base really holds the text as given; labels are bound
    // again only after a change that took effect.
    if (changed && text == Characters()) AltGroup_OnTextChanged(this);
}

void SVAltGroup::OffsetBy(double dx, double dy) {
    SVText::OffsetBy(dx, dy);
    Offset(titleBox_, dx, dy);
    Offset(contentBox_, dx, dy);
}

void SVAltGroup::TransformFrame(const VwTransform& transform) {
    SVText::TransformFrame(transform);
    DRect mapped;
    titleBox_ = Transform_MapRect(transform, mapped, titleBox_);
    contentBox_ = Transform_MapRect(transform, mapped, contentBox_);
    // Mapping may leave the title box at a size that no longer matches its text, so it is fitted
    // again. No undo is posted here, unlike in Transform.
    FitFrame();
}

void SVAltGroup::Transform(const VwTransform& t) {
    // The undo record copies the boxes and the position when it is built, so it must be posted
    // before anything below changes them.
    if (!IsUndoSuspended()) PostResizeUndo(UndoCode::Resize);
    // The text base moves its position (and its frame); the boxes follow the transform.
    DRect title = titleBox_, content = contentBox_, mapped;
    // The boxes are mapped from the copies taken above, so anything this call does to them is
    // overwritten and the transform is not applied to them twice.
    SVText::Transform(t);
    titleBox_ = Transform_MapRect(t, mapped, title);
    contentBox_ = Transform_MapRect(t, mapped, content);
    FitFrame();
}

void SVAltGroup::PostResizeUndo(int32_t code) { PostUndo(std::make_unique<UndoResizeAltGroup>(this, code)); }

void SVAltGroup::DeleteText() {
    // The group may be destroyed by its deletion (undo suspended): only the drawing is kept.
    SVDrawing* drawing = GetDrawing();
    if (!IsDocumentUndoing()) RedrawDocumentSelection(true);
    SVText::DeleteText();
    if (!drawing) return;
    // The labels bound to this group lose it once it has left the drawing's lists.
    for (bool deep : {false, true})
        if (SvSelection* all = Drawing_AllObjects(drawing, deep)) all->ForgetCaches();
    // This comes after the caches are dropped, since binding against a stale list could still
    // match the group that has just been deleted.
    AltGroup_BindAllLabels(drawing);
}

bool SVAltGroup::AcceptsSetting(int32_t id) const {
    return std::find(std::begin(kGroupSettings), std::end(kGroupSettings), id) != std::end(kGroupSettings);
}

DRect& SVAltGroup::GetBounds(DRect& out) const {
    // The bounds run from the top of the title to the bottom of the content. With wrapping on,
    // they also reach to the full wrap width, even if the boxes end earlier.
    double right = RightEdge();
    if (WrapWidth() > 0) right = std::max(right, Position().x + 200 + WrapWidth());
    const DRect r{titleBox_.top, titleBox_.left, contentBox_.bottom, right};
    return out = Grown(r, GetLineWidth() / 2 + 1);
}

void SVAltGroup::DrawToPort(VwPort* port, int32_t flags) {
    if (!IsVisible() || !port) return;
    SVText::DrawToPort(port, flags);
    SVDrawing* drawing = GetDrawing();
    if (!drawing || !drawing->View()) return;
    // A negative half line width, added to each coordinate, shifts the whole outline up and to the
    // left by that amount.
    const double s = -GetLineWidth() / 2;
    const double right = RightEdge() + s;
    const DRect t = Grown(titleBox_, 0), c = contentBox_;
    // One polyline of seven points draws both boxes: around the title from its bottom left, then
    // from its top left down to the bottom of the content, along that bottom and up the right
    // side. The shared edge is drawn once, out to the wider box's right edge.
    const std::vector<DPoint> outline = {
        {t.bottom + s, t.left + s}, {t.bottom + s, right}, {t.top + s, right},   {t.top + s, t.left + s},
        {c.bottom + s, c.left + s}, {c.bottom + s, c.right + s}, {t.bottom + s, c.right + s}};
    port->SetForeIndex(color_);
    drawing->DrawPolyline(port, outline);
}

void SVAltGroup::DrawAttachedToPort(VwPort* port, int32_t flag) {
    if (IsVisible()) SVObject::DrawAttachedToPort(port, flag);
}

bool SVAltGroup::HitTest(const DPoint& where) const {
    const double t = GetHitTolerance();
    DRect title = titleBox_;
    // The title strip is hit anywhere, out to the wider box's right edge. The content box answers
    // only within the tolerance of its border, so a point well inside it is left to the
    // alternatives drawn there.
    title.right = RightEdge();
    if (Inside(Grown(title, t), where)) return true;
    return Inside(Grown(contentBox_, t), where) && !Inside(Grown(contentBox_, -t), where);
}

bool SVAltGroup::AcceptsTool(int32_t toolType) const {
    if (IsBeingEdited()) return false;
    return toolType == 5 || toolType == 6 || toolType == 10 || toolType == 11;
}

void SVAltGroup::SetColor(int16_t index) {
    // This copy colours the outline in DrawToPort, while the base colours the title; both are set
    // so that they match.
    color_ = index;
    SVText::SetColor(index);
}

// --- Undo --------------------------------------------------------------------------------------

UndoResizeAltGroup::UndoResizeAltGroup(SVAltGroup* group, int32_t code)
    : UndoCommand(group->GetDocument(), code), group_(group), titleBox_(group->TitleBox()),
      contentBox_(group->ContentBox()), position_(group->Position()) {}

void UndoResizeAltGroup::Undo() {
    // The opposite command is posted first, while the group still has its current boxes and
    // position, because the new record copies them; after the restore it would hold the old state
    // and redo would do nothing.
    Post(std::make_unique<UndoResizeAltGroup>(group_, Code()));
    group_->SetPositionNoUndo(position_);
    group_->TitleBox() = titleBox_;
    group_->ContentBox() = contentBox_;
    group_->Invalidate();
}

// --- Alternatives ------------------------------------------------------------------------------

int32_t AltGroup_AttachmentValence(const SVObjectSet& objects) {
    int32_t valence = 0;
    for (SVObject* object : objects) {
        if (object->Kind() != SVObjectKind::Atom) continue;
        const auto* atom = static_cast<const SVAtom*>(object);
        if (atom->nodeType != NodeType::ConnectionPoint) continue;
        // Bond orders are added up over all connection points: two points with orders 1 and 2 give
        // 3. A bond joining two connection points is counted from both ends.
        for (const SVBond* bond : atom->bonds) valence += static_cast<uint8_t>(bond->order);
    }
    return valence;
}

// Gathers the structures that lie wholly in the content box and reports through status: 681 for a
// structure without attachment, 682 for one whose valence differs from the first, 683 when none
// qualifies, 684 when some were skipped but others kept. On 681 or 682 the fragments found so far
// stay in the list, so check status before using them.
AltGroupMembers::AltGroupMembers(SVAltGroup* group) {
    if (!group || !group->GetDrawing()) {
        status = -50;
        return;
    }
    document = group->GetDocument();
    try {
        // Candidates in drawing order, so that the alternatives come in the order drawn. (The
        // within-rectangle selection takes a point-sized object outside the box for one inside.)
        std::vector<SVObject*> candidates;
        DRect bounds;
        for (SVObject* object : group->GetDrawing()->Objects())
            if (object != group && object->Kind() != SVObjectKind::Group &&
                Within(object->GetBounds(bounds), group->ContentBox()))
                candidates.push_back(object);
        bool skipped = false;
        SVObjectSet taken;
        for (SVObject* candidate : candidates) {
            if (taken.count(candidate)) continue;
            SVObjectSet fragment = ConnectedObjects(candidate);
            // The structure is marked as taken before it is judged, so its remaining atoms and
            // bonds do not bring it up again, even if it is rejected.
            taken.insert(fragment.begin(), fragment.end());
            // A candidate inside the box can be bonded to atoms outside it, so the whole structure
            // is tested again and left out if any part sticks out.
            if (!Within(BoundsOf(fragment), group->ContentBox())) {
                skipped = true;
                continue;
            }
            const int32_t v = AltGroup_AttachmentValence(fragment);
            if (v == 0) {
                status = 681;
                return;
            }
            // The first accepted structure sets the valence that the later ones must match.
            if (fragments.empty()) valence = static_cast<int16_t>(v);
            if (v != valence) {
                status = 682;
                return;
            }
            fragments.push_back(std::make_unique<SVObjectSet>(std::move(fragment)));
        }
        // An empty result takes precedence: if every structure was skipped the status is 683, not
        // 684.
        status = fragments.empty() ? 683 : skipped ? 684 : 0;
    } catch (const std::bad_alloc&) {
        status = -108;
    }
}

// --- Name binding ------------------------------------------------------------------------------

namespace {

SvSelection* AllObjectsOf(SVObject* object) {
    SVDrawing* drawing = object ? object->GetDrawing() : nullptr;
    return drawing ? Drawing_AllObjects(drawing, false) : nullptr;
}

} // namespace

void AltGroup_BindAtom(SVAtom* atom) {
    if (!atom) return;
    // An atom without a label cannot name a group, so its binding is cleared directly; otherwise
    // the drawing's selection does the matching.
    if (!atom->LabelObject()) {
        atom->altGroup = nullptr;
        return;
    }
    if (SvSelection* all = AllObjectsOf(atom)) all->BindLabel(atom->LabelObject());
}

void AltGroup_BindAtomsOfBond(SVBond* bond) {
    if (!bond) return;
    AltGroup_BindAtom(bond->atom1);
    AltGroup_BindAtom(bond->atom2);
}

void AltGroup_OnTextChanged(SVText* text) {
    SvSelection* all = AllObjectsOf(text);
    if (!all) return;
    if (text->IsAltGroup()) all->ForgetCaches(); // the titles' length range changes
    // With no group in the drawing there is nothing to bind to. A changed title can affect any
    // label, so all are bound again, whereas a changed label affects only itself; a caption
    // without an owner atom needs neither.
    if (all->AlternativeGroups().empty()) return;
    if (text->IsAltGroup())
        all->BindAtomLabels();
    else if (text->OwnerAtom())
        all->BindLabel(text);
}

void AltGroup_FitIfGroup(SVObject* object) {
    if (auto* group = dynamic_cast<SVAltGroup*>(object)) group->FitFrame();
}

// Unlike AltGroup_OnTextChanged, this does not stop when no group is left, so DeleteText can rely
// on it after the last group has gone.
void AltGroup_BindAllLabels(SVDrawing* drawing) {
    if (!drawing) return;
    if (SvSelection* all = Drawing_AllObjects(drawing, false)) all->BindAtomLabels();
}
