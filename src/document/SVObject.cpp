// The object base class: identity, flags, parts, parent, visibility, attached tags, the default
// bodies of the object protocol and the automation face.
#include "document/SVObject.h"

#include <algorithm>
#include <cmath>

#include "core/kvRound.h"
#include "document/UndoRecords.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "document/ObjectServices.h"
#include "framework/Port.h"

namespace {

constexpr OSErr kNotHandled = -128;

} // namespace

// --- Part sets and references ----------------------------------------------------------------

void SVPartSet::Union(const SVPartSet& other) {
    // Keeps the rule that a set holding all parts lists none singly: {1} with {1, 3} gives {1, 3},
    // but {1} with all parts gives the all flag and an empty list.
    all = (all || other.all) ? 1 : 0;
    if (all)
        parts.clear();
    else
        parts.insert(other.parts.begin(), other.parts.end());
}

SVObjectRef SVObjectRef::Of(SVObject* object) {
    return SVObjectRef{object, object ? object->FirstHotPart() : -1};
}

// Two references without an object are equal whatever their part numbers; otherwise object and
// part must both match.
bool SVObjectRef::operator==(const SVObjectRef& other) const {
    if (!object && !other.object) return true;
    return object == other.object && part == other.part;
}

// --- Construction and destruction ------------------------------------------------------------

namespace {
int64_t g_liveObjects = 0;
}

int64_t SVObject::LiveCount() { return g_liveObjects; }

// The view is taken from the drawing once, here. Without a drawing it stays null, and the pixel
// methods then treat one document unit as one pixel.
SVObject::SVObject(SVDrawing* drawing)
    : drawing_(drawing), view_(drawing ? drawing->View() : nullptr) {
    ++g_liveObjects;
}

// Every place that may hold this address is cleared before the memory goes: the parent's member
// sets, the ID index of each live drawing and the redraw queue. Leaving the parent can delete it
// when this was its last member, so the pointer is not used afterwards.
SVObject::~SVObject() {
    --g_liveObjects;
    if (parent_) parent_->RemoveMember(this);
    parent_ = nullptr;
    SVDrawing::UnindexEverywhere(this);
    Objects_ForgetPendingRedraw(this);
    // Attached objects are owned and die with their owner. The set is emptied first, so that a
    // destructor reaching back to this object cannot change the set being walked.
    SVObjectSet attached;
    attached.swap(attached_);
    for (SVObject* object : attached) delete object;
}

Document* SVObject::GetDocument() const { return drawing_ ? drawing_->GetDocument() : nullptr; }

// --- Automation face -------------------------------------------------------------------------
// The type library and the dispatch plumbing come with the automation layer; until then these
// calls say so instead of pretending to work.

HRESULT SVObject::QueryInterface(REFIID, void** out) {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
}
// No reference count is kept: Release never destroys the object, whose lifetime belongs to the
// drawing and the undo records.
ULONG SVObject::AddRef() { return 1; }
ULONG SVObject::Release() { return 1; }
HRESULT SVObject::GetTypeInfoCount(UINT* count) {
    if (count) *count = 0;
    return E_NOTIMPL;
}
HRESULT SVObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}
HRESULT SVObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
HRESULT SVObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    return E_NOTIMPL;
}
HRESULT SVObject::get_Application(IDispatch** app) {
    if (app) *app = nullptr;
    return E_NOTIMPL;
}
HRESULT SVObject::put_Highlighted(VARIANT_BOOL value) {
    // Only VARIANT_TRUE, which is -1, sets the flag; a plain 1 clears it.
    highlighted_ = (value == VARIANT_TRUE) ? 1 : 0;
    return S_OK;
}
HRESULT SVObject::get_Highlighted(VARIANT_BOOL* value) {
    if (!value) return E_POINTER;
    *value = highlighted_ ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}
HRESULT SVObject::get_ID(LONG* value) {
    if (!value) return E_POINTER;
    *value = id_;
    return S_OK;
}
HRESULT SVObject::get_Parent(IDispatch** parent) {
    if (parent) *parent = nullptr;
    return E_NOTIMPL;
}
HRESULT SVObject::get_Color(COLORREF*) { return E_NOTIMPL; }
HRESULT SVObject::put_Color(COLORREF) { return E_NOTIMPL; }

// --- Selection -------------------------------------------------------------------------------

void SVObject::RefreshSelection() {
    if (!drawing_) return;
    drawing_->NoteSelectionChanged();
    drawing_->NoteTextStyleStale();
}

// Selects or unselects the object as a whole. Visible attached objects lose their own selection
// either way. The parent hears of it last, when this object's state is final, because a container
// may react by selecting or unselecting further objects.
void SVObject::SetSelected(bool select) {
    if (select) {
        selectedParts_.parts.clear();
        selectedParts_.all = 1;
    } else {
        selectedParts_.Clear();
    }
    for (SVObject* object : SVObjectSet(attached_))
        if (object->IsVisible()) object->SetSelected(false);
    RefreshSelection();
    if (parent_) parent_->NoteMemberSelection(this, select);
}

// An object without parts is treated as a whole. Taking {4} from {1, 4} leaves {1}, but if either
// side stands for all parts, unselecting clears everything: with all selected, unselecting part 2
// leaves nothing selected, not all but 2.
void SVObject::SelectParts(const SVPartSet& parts, bool select) {
    if (!HasParts()) {
        SetSelected(select);
        return;
    }
    if (select) {
        selectedParts_.all = (selectedParts_.all || parts.all) ? 1 : 0;
        if (selectedParts_.all)
            selectedParts_.parts.clear();
        else
            selectedParts_.parts.insert(parts.parts.begin(), parts.parts.end());
    } else if (selectedParts_.all || parts.all) {
        selectedParts_.Clear();
    } else {
        for (int32_t part : parts.parts) selectedParts_.parts.erase(part);
    }
    for (SVObject* object : SVObjectSet(attached_))
        if (object->IsVisible()) object->SetSelected(false);
    RefreshSelection();
    if (parent_) parent_->NoteMemberSelection(this, select);
}

// The answer -1 covers two cases, no hot part and all parts hot, so a caller that must tell them
// apart has to look at the set itself.
int32_t SVObject::FirstHotPart() const {
    if (hotParts_.all || hotParts_.parts.empty()) return -1;
    return *hotParts_.parts.begin();
}

void SVObject::AddHotParts(const SVPartSet& parts) { hotParts_.Union(parts); }

// False for an object selected as a whole, since its parts are then not listed singly;
// SelectedPartCount gives 0 in that case for the same reason.
bool SVObject::IsPartSelected(int32_t part) const { return selectedParts_.parts.count(part) != 0; }

int32_t SVObject::SelectedPartCount() const {
    return static_cast<int32_t>(selectedParts_.parts.size());
}

void SVObject::Unselect() {
    selectedParts_.Clear();
    SetSelected(false);
}

// Part -1 stands for the whole object. Unlike SetSelected, this neither tells the parent nor
// unselects attached objects.
void SVObject::SelectPart(int32_t part) {
    if (part == -1) {
        selectedParts_.parts.clear();
        selectedParts_.all = 1;
    } else {
        selectedParts_.parts.insert(part);
    }
    RefreshSelection();
}

void SVObject::UnselectPart(int32_t part) {
    selectedParts_.parts.erase(part);
    RefreshSelection();
}

IndicatorUpdater& Objects_IndicatorUpdater() {
    static IndicatorUpdater updater = nullptr;
    return updater;
}

// Null until a drawing routine is installed, so it must be tested before the call. Being returned
// by reference, the slot serves for both installing and reading.
HoverHighlightDrawer& Objects_HoverHighlightDrawer() {
    static HoverHighlightDrawer drawer = nullptr;
    return drawer;
}

// The hit boxes in the hover highlight, clipped to the drawing area of the document's window;
// drawing them again takes the highlight away.
AssignedHighlighter& Objects_AssignedHighlighter() {
    static AssignedHighlighter highlighter = nullptr;
    return highlighter;
}

namespace {

// The hover boxes drawn again (shown or taken away alike), then the assigned partners shown or
// taken away.
void DrawHover(SVObject& object, bool show) {
    Document* document = object.GetDocument();
    VwPort* port = document ? document->Port() : nullptr;
    if (!port) return;
    VwPortDC dc(port);
    // Saved before ClipToDrawingArea narrows the clip, so that Restore brings back what the port
    // had.
    VwSavedClip clip(port);
    document->ClipToDrawingArea();
    if (Objects_HoverHighlightDrawer()) Objects_HoverHighlightDrawer()(object);
    object.HighlightAssigned(port, show);
    clip.Restore();
}

} // namespace

// Showing and hiding draw the same boxes, so the calls must alternate: a second ShowHover in a row
// would take the boxes away. Only the assigned partners are told which of the two is meant.
void SVObject::ShowHover() { DrawHover(*this, true); }

void SVObject::HideHover() { DrawHover(*this, false); }

void SVObject::HighlightAssigned(VwPort* port, bool show) {
    if (!attached_.empty() && Objects_AssignedHighlighter()) Objects_AssignedHighlighter()(*this, port, show);
}

void SVObject::ShowHoverAllParts() {
    ShowHover();
    AddHotParts(SVPartSet::AllParts());
}

bool SVObject::TestHitBoxes() { return false; }

// --- Groups ----------------------------------------------------------------------------------

SVObject* SVObject::GetGroup(bool outermost) {
    return parent_ ? parent_->GetGroup(outermost) : nullptr;
}

SVObject* SVObject::GetFlaggedGroup() { return parent_ ? parent_->GetFlaggedGroup() : nullptr; }

// Looks at the direct parent only: an object in a fragment gets null even if that fragment lies in
// a group.
SVObject* SVObject::GetParentGroup() const {
    return (parent_ && parent_->IsGroup() && !parent_->IsFragment()) ? parent_ : nullptr;
}

// The old container is left before the new one is entered, and it may be destroyed on the way if
// this was its last member. Answers false when the parent stays the same, else what the last
// container called has answered.
bool SVObject::SetParentNoUndo(SVObject* group) {
    if (group == parent_) return false;
    bool result = true;
    if (parent_) result = parent_->RemoveMember(this);
    parent_ = group;
    if (group) result = group->AddMember(this);
    return result;
}

void SVObject::SetParent(SVObject* group) {
    if (group == parent_) return;
    // Posted while the old parent is still set, since the record is given nothing but the object.
    // If the move empties the old container, its deletion record follows this one.
    PostUndo(std::make_unique<UndoGroupObject>(this));
    SetParentNoUndo(group);
}

void SVObject::AddOutermostToSet(SVObjectSet& set, bool flag) {
    if (parent_)
        parent_->AddOutermostToSet(set, flag);
    else
        set.insert(this);
}

// --- Validity --------------------------------------------------------------------------------

void SVObject::Invalidate() {
    // An object already invalid stops here, so owners and tags that invalidate each other do not
    // loop.
    if (!valid_) return;
    valid_ = 0;
    Document* document = GetDocument();
    for (SVObject* object : SVObjectSet(attached_)) {
        SVAttachedTag* tag = object->AsTag();
        if (!object->IsVisible() || !tag || !tag->IsPlacedRelative()) continue;
        // The area a tag covers now must be repainted, so it is reported before the tag is marked
        // invalid. A tag already invalid is not reported again.
        if (object->IsValid() && document) document->InvalidateRect(object->GetPixelBounds());
        object->Invalidate();
    }
    // The flag is process-wide and asks for recomputing at idle; an object its drawing does not
    // contain, such as one just being built, does not raise it.
    if (drawing_ && drawing_->Contains(this)) Objects_ChangedFlag() = true;
}

// Attached objects are brought up to date before their owner.
void SVObject::Update() {
    if (valid_) return;
    for (SVObject* object : SVObjectSet(attached_))
        if (object->IsVisible()) object->Update();
    // Set before Recompute, so that an Update reached from inside it returns at once.
    valid_ = 1;
    if (!Recompute()) return;
    Document* document = GetDocument();
    if (!document) return;
    Rect bounds = GetDrawnPixelBounds();
    Rect& dirty = document->DirtyExtent();
    Rect_Union(dirty, dirty, bounds);
}

// Unlike Invalidate, this also enters the object in the drawing's changed set for the idle step.
// The object itself is invalidated only if something visible is attached to it.
void SVObject::MarkChanged() {
    bool anyVisible = false;
    for (SVObject* object : SVObjectSet(attached_)) {
        if (SVAttachedTag* tag = object->AsTag()) RefreshTag(tag->TagKind(), false);
        anyVisible = anyVisible || object->IsVisible();
    }
    if (anyVisible) Invalidate();
    if (!drawing_) return;
    drawing_->MarkObjectChanged(this);
    drawing_->NoteMembersChanged();
}

// --- Drawing order and visibility ------------------------------------------------------------

void SVObject::SetZOrder(int32_t n) {
    if (drawing_ && drawing_->Contains(this)) {
        // The set is sorted by this number, so the object must be taken out under the old one and
        // put back under the new. Changing it in place, say from 5 to 2, would leave the object at
        // the wrong spot, where later lookups could miss it.
        drawing_->objects_.erase(this);
        drawOrder_ = n;
        drawing_->objects_.insert(this);
        drawing_->NoteSelectionChanged();
        drawing_->NoteMembershipChanged();
    } else {
        drawOrder_ = n;
    }
}

void SVObject::SetVisible(bool flag) {
    if ((visible_ != 0) == flag) return;
    // Posted before the change, while the object still has its old visibility. ApplyVisibility
    // does the same work without a record.
    PostUndo(std::make_unique<UndoObjectVisibility>(this));
    ApplyVisibility(flag);
}

void SVObject::ApplyVisibility(bool flag) {
    // Unselects first, so that hiding leaves no selection on an object that cannot be seen.
    // Showing it again does not bring the selection back.
    if (!flag && !selectedParts_.IsEmpty()) SetSelected(false);
    visible_ = flag ? 1 : 0;
    if (Document* document = GetDocument()) document->InvalidateRect(GetDrawnPixelBounds());
}

void SVObject::SetIgnoreWarnings(bool flag) {
    ignoreWarnings_ = flag ? 1 : 0;
    RedrawDocumentSelection(false);
}

void SVObject::RedrawDocumentSelection(bool) const {
    if (Document* document = GetDocument()) document->RedrawSelection();
}

// --- Pixels ----------------------------------------------------------------------------------

namespace {

Rect ToPixels(const SVViewTransform* view, const DRect& bounds) {
    Rect r;
    if (!view) {
        r = Rect{kvRound(bounds.top), kvRound(bounds.left), kvRound(bounds.bottom),
                 kvRound(bounds.right)};
    } else {
        r = view->DocRectToPixels(bounds);
    }
    // A box with some width or height keeps at least one pixel. Without a view, left 10.1 and
    // right 10.4 both round to 10, so right becomes 11. A side of exactly zero stays zero.
    if (bounds.right - bounds.left > 0 && r.right <= r.left) r.right = r.left + 1;
    if (bounds.bottom - bounds.top > 0 && r.bottom <= r.top) r.bottom = r.top + 1;
    return r;
}

} // namespace

Rect SVObject::GetPixelBounds() const {
    DRect bounds;
    GetBounds(bounds);
    return ToPixels(view_, bounds);
}

Rect SVObject::GetDrawnPixelBounds() const {
    DRect bounds;
    GetDrawnBounds(bounds);
    return ToPixels(view_, bounds);
}

// Goes to pixels and back, so the result lies on the pixel grid and can differ slightly from
// GetBounds.
DRect SVObject::GetPixelAlignedBounds() const {
    Rect r = GetPixelBounds();
    if (!view_) return DRect{double(r.top), double(r.left), double(r.bottom), double(r.right)};
    return view_->PixelRectToDoc(r);
}

void SVObject::InvalidateView() const {
    if (Document* document = GetDocument()) document->InvalidateRect(GetDrawnPixelBounds());
}

// One value in pixels for all objects; the reference lets callers change it.
int16_t& SVObject::PickTolerance() {
    static int16_t tolerance = 3;
    return tolerance;
}

double SVObject::GetHitTolerance() const {
    // The scale is document units per pixel, so the tolerance looks the same on screen at any
    // zoom: 3 pixels at scale 0.5 are 1.5 units.
    return PickTolerance() * (view_ ? view_->scale : 1.0);
}

// --- Protocol defaults -----------------------------------------------------------------------

OSErr SVObject::Open(int32_t) { return kNotHandled; }

// Default placing: half a bond length from the object's position in the given direction, in
// radians. The second argument is not used here. With a bond length of 30 and direction 0 the
// point lies 15 further along x.
DPoint SVObject::PlaceAround(double direction, const std::vector<double>&) {
    const double twoPi = 2.0 * 3.14159265358979323846;
    if (direction < 0) direction += twoPi;
    DPoint at;
    GetPosition(at);
    const double distance = GetSetting(SVSettingId::BondLength).doubleValue / 2.0;
    at.x += distance * std::cos(direction);
    at.y += distance * std::sin(direction);
    return at;
}

double SVObject::GetBondSpacing() const { return GetSetting(SVSettingId::BondSpacing).doubleValue; }

bool SVObject::HasVisibleAttached() const {
    if (!visible_) return false;
    return std::any_of(attached_.begin(), attached_.end(),
                       [](const SVObject* o) { return o->IsVisible(); });
}

// Updates first, so that drawing works on current geometry. Port and PostScript sink are
// independent, and a null one is skipped. Attached objects come after the object itself and so lie
// on top of it.
void SVObject::Render(VwPort* port, PostScriptSink* sink, int32_t flags) {
    Update();
    if (DrawsItself()) {
        if (port) DrawToPort(port, flags);
        if (sink) DrawToPostScript(sink);
    }
    if (HasVisibleAttached()) {
        if (port) DrawAttachedToPort(port, flags);
        if (sink) DrawAttachedToPostScript(sink);
    }
}

// This body draws nothing of its own; it only passes the call down to visible attached objects, so
// marks appear only where an override makes them.
void SVObject::DrawAttachedToPort(VwPort* port, int32_t flag) {
    for (SVObject* object : attached_)
        if (object->IsVisible()) object->DrawAttachedToPort(port, flag);
}

void SVObject::DrawAttachedToPostScript(PostScriptSink* sink) {
    for (SVObject* object : attached_)
        if (object->IsVisible()) object->DrawAttachedToPostScript(sink);
}

// A null filter lets every visible attached object through; an empty one lets none through. Any
// mode but 1 is passed on as 0.
void SVObject::RenderAttached(VwPort* port, PostScriptSink* sink, int32_t mode,
                              const SVObjectSet* filter) {
    for (SVObject* object : attached_) {
        if (!object->IsVisible()) continue;
        if (filter && !filter->count(object)) continue;
        object->Render(port, sink, mode == 1 ? 1 : 0);
    }
}

// Does nothing while dependent updates are held. Hidden attached objects are erased too, unlike in
// the drawing methods above.
void SVObject::EraseAttached(VwPort* port) {
    if (Objects_DependentUpdateSuspension() > 0) return;
    for (SVObject* object : SVObjectSet(attached_)) object->Erase(port);
}

void SVObject::RemoveFromList() {
    if (drawing_) drawing_->RemoveFromKindList(this);
}

void SVObject::SetColor(int16_t index) {
    for (SVObject* object : attached_) object->SetColor(index);
    if (drawing_) drawing_->NoteTextStyleStale();
}

// --- Undo ------------------------------------------------------------------------------------

bool SVObject::IsUndoSuspended() const {
    // Without a document the answer is false, the same as for a document that is recording.
    Document* document = GetDocument();
    return document && document->IsUndoSuspended();
}

bool SVObject::IsDocumentUndoing() const {
    Document* document = GetDocument();
    return document && document->IsReplaying();
}

// Takes over the record in every case. Without a document it is destroyed on return, together with
// whatever it owns; for a container's deletion record that is the container itself.
void SVObject::PostUndo(std::unique_ptr<UndoCommand> record) {
    Document* document = GetDocument();
    if (document && record) document->AddUndoCommand(std::move(record));
}

// --- Attached tags ---------------------------------------------------------------------------

SVObject* SVObject::FindTag(const std::string& kind) const {
    for (SVObject* object : attached_) {
        SVAttachedTag* tag = object->AsTag();
        if (tag && tag->TagKind() == kind) return object;
    }
    return nullptr;
}

// Only unties the two; the tag is not deleted, and whoever calls this must see to its ownership.
// An object that is not attached is left as it is.
void SVObject::DetachTag(SVObject* tag) {
    if (!attached_.erase(tag)) return;
    if (SVAttachedTag* face = tag->AsTag()) face->SetTagOwner(nullptr);
}

// With insert the tag joins those already there, even of the same kind. Without it the tag
// replaces the first one of that kind, and a null tag just removes the old one. The new tag
// belongs to this object from then on.
void SVObject::AttachTag(const std::string& kind, SVObject* tag, bool insert) {
    // Read once, because the same answer decides both whether a record is posted and who disposes
    // of the old tag.
    const bool suspended = IsUndoSuspended();
    if (!suspended) {
        if (insert)
            PostUndo(std::make_unique<UndoInsertTag>(this, tag, kind));
        else
            PostUndo(std::make_unique<UndoAssignTag>(this, kind, false));
    }
    if (!insert) {
        // With recording on, the assign record posted above holds the old tag from now on.
        if (SVObject* old = FindTag(kind)) {
            DetachTag(old);
            // No record has taken the old tag, so it has to be deleted here.
            if (suspended) delete old;
        }
        if (!tag && kind == "number") ClearNumberText();
        Invalidate();
        if (drawing_) drawing_->NoteAttachedChanged();
    }
    if (tag) {
        if (SVAttachedTag* face = tag->AsTag()) face->SetTagOwner(this);
        attached_.insert(tag);
        Invalidate();
        if (drawing_) drawing_->NoteAttachedChanged();
    }
    if (drawing_) drawing_->NoteAttachedChanged();
}

// Finds the tag by kind and, if it is visible and placed relative to its owner, has it laid out
// again. Its present area is reported for repainting before it is marked invalid. Answers 0 if
// there is no such tag or no swap was asked for, else the result of the swap.
int32_t SVObject::RefreshTag(const std::string& kind, bool swap) {
    SVObject* object = FindTag(kind);
    if (!object) return 0;
    SVAttachedTag* tag = object->AsTag();
    Document* document = GetDocument();
    if (tag->IsPlacedRelative() && object->IsVisible()) {
        if (object->IsValid() && document) document->InvalidateRect(object->GetPixelBounds());
        Invalidate();
        object->Invalidate();
    }
    return swap ? tag->SwapPlacementMode() : 0;
}

void SVObject::RefreshTags(bool swap) {
    bool anyVisible = false;
    for (SVObject* object : SVObjectSet(attached_)) {
        if (SVAttachedTag* tag = object->AsTag()) RefreshTag(tag->TagKind(), swap);
        anyVisible = anyVisible || object->IsVisible();
    }
    // One visible attached object of any sort is enough to invalidate the owner, even if no tag is
    // placed relative to it.
    if (anyVisible) Invalidate();
}
