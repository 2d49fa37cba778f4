// The drawing container: adding and removing objects, lookups in pixels, content alignment of
// table cells and the idle bookkeeping of changed objects and structure checks.
#include "document/SVDrawing.h"

#include <algorithm>

#include "core/kvRound.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/Undo.h"

namespace {

bool IsZero(const DRect& r) { return r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0; }

DRect UnionOf(const DRect& a, const DRect& b) {
    if (IsZero(a)) return b;
    if (IsZero(b)) return a;
    return DRect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
                 std::max(a.right, b.right)};
}

DPoint CentreOf(const DRect& r) { return DPoint{(r.top + r.bottom) / 2, (r.left + r.right) / 2}; }

// Every drawing alive in the process; objects leave the ID index of each of their document's.
std::set<SVDrawing*>& LiveDrawings() {
    static std::set<SVDrawing*> drawings;
    return drawings;
}

} // namespace

// --- View transform --------------------------------------------------------------------------

int32_t SVViewTransform::DocToPixelX(double x) const {
    const double d = x - originX;
    return kvRound(scale != 0 ? d / scale : d);
}

int32_t SVViewTransform::DocToPixelY(double y) const {
    const double d = y - originY;
    return kvRound(scale != 0 ? d / scale : d);
}

Rect SVViewTransform::DocRectToPixels(const DRect& r) const {
    return Rect{DocToPixelY(r.top), DocToPixelX(r.left), DocToPixelY(r.bottom),
                DocToPixelX(r.right)};
}

DRect SVViewTransform::PixelRectToDoc(const Rect& r) const {
    const double s = scale != 0 ? scale : 1.0;
    return DRect{r.top * s + originY, r.left * s + originX, r.bottom * s + originY,
                 r.right * s + originX};
}

double& SVViewTransform::DefaultScale() {
    static double scale = 15.0; // twips per pixel at 96 pixels per inch
    return scale;
}

// --- Construction ----------------------------------------------------------------------------

SVDrawing::SVDrawing(Document* document, SVObject* owner)
    : document_(document), owner_(owner), view_(std::make_unique<SVViewTransform>()) {
    baseID_ = (document ? document->GetMaxObjectID() : 0) + 1;
    view_->scale = SVViewTransform::DefaultScale();
    view_->drawing = this;
    const double lineWidth = Setting(SVSettingId::LineWidth).doubleValue;
    for (SVCellBorder& border : borders_) border.width = lineWidth;
    LiveDrawings().insert(this);
}

SVDrawing::~SVDrawing() {
    dying_ = true;
    selections_.reset();
    DeleteAllObjects();
    LiveDrawings().erase(this);
}

void SVDrawing::DeleteAllObjects() {
    SVUndoSuspender suspend(document_);
    DeleteReactionMap(); // it names the objects about to go
    std::vector<SVObject*> doomed(objects_.begin(), objects_.end());
    for (auto& list : lists_)
        for (SVObject* object : list)
            if (!objects_.count(object)) doomed.push_back(object);
    for (SVObject* object : keptDeleted_)
        if (std::find(doomed.begin(), doomed.end(), object) == doomed.end()) doomed.push_back(object);
    keptDeleted_.clear();
    if (document_) {
        for (SVObject* object : doomed) {
            if (document_->LastToolObject() == object) document_->SetLastToolObject(nullptr);
            if (document_->HoverObject() == object) document_->SetHoverReference(nullptr, -1);
            if (document_->LastHoverObject() == object) document_->SetLastHoverObject(nullptr);
        }
    }
    // Group links between objects that die together are cut first, so no destructor reaches a
    // group that is already gone.
    for (SVObject* object : doomed) object->parent_ = nullptr;
    for (SVObject* object : doomed) object->ForgetPeers();
    objects_.clear();
    for (auto& list : lists_) list.clear();
    changed_.clear();
    checkList_.clear();
    // The objects are deleted without leaving their lists one by one, so the bond-crossing grid
    // and the bonds waiting for it are emptied here; a later bond would meet the dead ones.
    ClearCrossingGrid();
    pendingBonds_.clear();
    for (SVObject* object : doomed) delete object;
    NoteSelections(SVSelectionEvent::Emptied);
}

void SVDrawing::UnindexEverywhere(const SVObject* object) {
    // Every live drawing is asked, comparing pointers only: the object's own drawing may be gone
    // already (an object held by an undo record outlives a deleted page or cell).
    for (SVDrawing* drawing : LiveDrawings()) {
        // An object's ID never changes once indexed, so its entries sit under that key.
        auto it = drawing->idIndex_.find(object->ID());
        if (it != drawing->idIndex_.end() && it->second == object) drawing->idIndex_.erase(it);
    }
}

// --- Lookups ---------------------------------------------------------------------------------

VwPort* SVDrawing::Port() const { return document_ ? document_->Port() : nullptr; }

const SVSettingValue& SVDrawing::Setting(int32_t id) const {
    static const SVSettingValue none;
    if (!document_) return none;
    auto it = document_->Settings().find(id);
    return it != document_->Settings().end() ? it->second : none;
}

const std::vector<SVObject*>& SVDrawing::KindList(SVObjectKind kind) const {
    return lists_[static_cast<size_t>(kind)];
}

std::vector<SVObject*>& SVDrawing::ListFor(SVObjectKind kind) {
    return lists_[static_cast<size_t>(kind)];
}

bool SVDrawing::Contains(const SVObject* object) const {
    auto it = objects_.find(const_cast<SVObject*>(object));
    return it != objects_.end() && *it == object;
}

void SVDrawing::RefreshBondsAcrossSelection() {
    const auto selected = [](const SVAtom* atom) { return atom && !atom->SelectedParts().IsEmpty(); };
    for (SVObject* object : KindList(SVObjectKind::Bond)) {
        auto* bond = static_cast<SVBond*>(object);
        if (!bond->IsDeleted() && selected(bond->atom1) != selected(bond->atom2)) bond->RefreshWithAtoms();
    }
}

SVObjectSet SVDrawing::ObjectsWithTag(const SVAttachedTag& tag) const {
    SVObjectSet found;
    for (SVObject* object : objects_) {
        for (SVObject* attached : object->Attached()) {
            const SVAttachedTag* other = attached->AsTag();
            if (other && tag.EqualsTag(*other)) {
                found.insert(object);
                break;
            }
        }
    }
    return found;
}

// --- Containment -----------------------------------------------------------------------------

void SVDrawing::KeepDeleted(SVObject* object) {
    if (object && !Contains(object)) keptDeleted_.insert(object);
}

void SVDrawing::AddObject(SVObject* object) {
    if (!object || Contains(object)) return;
    keptDeleted_.erase(object);
    AppendToKindList(object);
    if (object->Kind() == SVObjectKind::Text) object->DetachDerivedLabelParser();
    object->drawing_ = this;
    object->view_ = view_.get();
    // The ID entry moves with the object: no other drawing keeps a pointer to it.
    UnindexEverywhere(object);
    if (object->id_ != 0) idIndex_[object->id_] = object;
    objects_.insert(object);
    object->InvalidateView();
    if (SVObject* parent = object->Parent()) parent->AddMember(object);
    NoteMembershipChanged();
}

void SVDrawing::RemoveObject(SVObject* object) {
    if (!object) return;
    object->SetSelected(false);
    if (object->Parent()) object->SetParent(nullptr);
    if (document_) document_->RemoveFromNewSelection(object);
    changed_.erase(object);
    if (Contains(object)) {
        object->RemoveFromList();
        objects_.erase(object);
        if (document_ && document_->HoverObject() == object) document_->SetHoverReference(nullptr, -1);
        if (document_ && document_->LastHoverObject() == object) document_->SetLastHoverObject(nullptr);
    }
    checkListStale_ = true;
    NoteMembershipChanged();
}

void SVDrawing::AppendToKindList(SVObject* object) { ListFor(object->Kind()).push_back(object); }

void SVDrawing::RemoveFromKindList(SVObject* object) {
    auto& list = ListFor(object->Kind());
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
}

// --- Pixels ----------------------------------------------------------------------------------

Point SVDrawing::GetPixelOffset() const {
    Point offset;
    for (const SVDrawing* d = this; d->owner_ && d->owner_->GetDrawing();) {
        const SVDrawing* holder = d->owner_->GetDrawing();
        offset.v += holder->view_->DocToPixelY(d->extent_.top);
        offset.h += holder->view_->DocToPixelX(d->extent_.left);
        d = holder;
    }
    return offset;
}

Rect SVDrawing::GetExtentPixelsLocal() const {
    const SVDrawing* holder = (owner_ && owner_->GetDrawing()) ? owner_->GetDrawing() : this;
    return holder->view_->DocRectToPixels(extent_);
}

Rect SVDrawing::GetExtentPixels() const {
    Rect r = GetExtentPixelsLocal();
    const SVDrawing* holder = (owner_ && owner_->GetDrawing()) ? owner_->GetDrawing() : this;
    const Point offset = holder->GetPixelOffset();
    r.top += offset.v;
    r.bottom += offset.v;
    r.left += offset.h;
    r.right += offset.h;
    return r;
}

DRect SVDrawing::ObjectsBounds() const {
    DRect bounds;
    for (const SVObject* object : objects_) {
        DRect b;
        object->GetBounds(b);
        bounds = UnionOf(bounds, b);
    }
    return bounds;
}

DPoint SVDrawing::MagnifyCenter() const {
    const bool anySelected = std::any_of(objects_.begin(), objects_.end(), [](const SVObject* o) {
        return !o->SelectedParts().IsEmpty();
    });
    if (anySelected) {
        const DRect frame = view_->PixelRectToDoc(selectionFrame_);
        if (!Rect_IsEmpty(selectionFrame_) && !IsZero(frame)) return CentreOf(frame);
    }
    if (document_ && !document_->NewSelection().empty() &&
        (*document_->NewSelection().begin())->GetDrawing() == this) {
        DRect bounds;
        for (const SVObject* object : document_->NewSelection()) {
            DRect b;
            object->GetBounds(b);
            bounds = UnionOf(bounds, b);
        }
        return CentreOf(bounds);
    }
    const double height = extent_.bottom - extent_.top;
    const double width = extent_.right - extent_.left;
    const DRect page{0, 0, height, width};
    const DRect all = ObjectsBounds();
    DRect clip{std::max(all.top, 0.0), std::max(all.left, 0.0), std::min(all.bottom, height),
               std::min(all.right, width)};
    if (clip.bottom < clip.top) clip.bottom = clip.top;
    if (clip.right < clip.left) clip.right = clip.left;
    return CentreOf(IsZero(clip) ? page : clip);
}

void SVDrawing::AlignContents() {
    const DRect box = ObjectsBounds();
    if (IsZero(box)) return;
    const double height = extent_.bottom - extent_.top;
    const double width = extent_.right - extent_.left;
    const DPoint centre = CentreOf(box);
    double dx = 0, dy = 0;
    switch (hAlign_) {
    case kAlignLeft: dx = 288 - box.left; break;
    case kAlignCentre: dx = width / 2 - centre.x; break;
    case kAlignRight: dx = width - box.right - 288; break;
    default: break;
    }
    switch (vAlign_) {
    case kAlignTop: dy = 288 - box.top; break;
    case kAlignMiddle: dy = height / 2 - centre.y; break;
    case kAlignBottom: dy = height - box.bottom - 288; break;
    default: break;
    }
    const std::vector<SVObject*> inOrder(objects_.begin(), objects_.end());
    for (SVObject* object : inOrder) {
        DPoint at;
        object->GetPosition(at);
        object->MoveTo(DPoint{at.y + dy, at.x + dx});
    }
    if (document_) document_->InvalidateRect(view_->DocRectToPixels(ObjectsBounds()));
}

// --- Notifications ---------------------------------------------------------------------------

void SVDrawing::NoteMembershipChanged() {
    ++notifications_;
    NoteSelections(SVSelectionEvent::Membership);
}
void SVDrawing::NoteSelectionChanged() {
    ++notifications_;
    selectionFrameStale_ = true;
    NoteSelections(SVSelectionEvent::Selection);
}
void SVDrawing::NoteMembersChanged() {
    ++notifications_;
    NoteSelections(SVSelectionEvent::Members);
}
void SVDrawing::NoteAttachedChanged() {
    ++notifications_;
    NoteSelections(SVSelectionEvent::Attached);
}
void SVDrawing::NoteTextStyleStale() { ++notifications_; }
void SVDrawing::InvalidateLabelCaches() {
    ++notifications_;
    NoteSelections(SVSelectionEvent::LabelCaches);
}

SVEmbeddedSelections* SVDrawing::EmbeddedSelections() {
    if (!selections_ && !dying_ && SelectionsMaker()) selections_ = SelectionsMaker()(*this);
    return selections_.get();
}

SVDrawing::SelectionsFactory& SVDrawing::SelectionsMaker() {
    static SelectionsFactory factory = nullptr;
    return factory;
}

// --- Idle bookkeeping ------------------------------------------------------------------------

SVDrawing::CheckAnalysis& SVDrawing::Analysis() {
    static CheckAnalysis analysis = nullptr;
    return analysis;
}

bool& SVDrawing::CheckStructuresPreference() {
    static bool check = false;
    return check;
}

SVDrawing::StructureUpdate& SVDrawing::StructureUpdater() {
    static StructureUpdate update = nullptr;
    return update;
}

SVDrawing::DependentsCollector& SVDrawing::Dependents() {
    static DependentsCollector collect = nullptr;
    return collect;
}

SVDrawing::CreationRecordFactory& SVDrawing::CreationRecord() {
    static CreationRecordFactory factory = nullptr;
    return factory;
}

std::vector<SVCheckEntry> SVDrawing::AnalyseChecks() {
    std::vector<SVCheckEntry> kept;
    if (!Analysis()) return kept;
    for (SVCheckEntry& entry : Analysis()(*this)) {
        const bool emptyLabel = entry.kind == 2 && entry.object &&
                                entry.object->Kind() == SVObjectKind::Text &&
                                !entry.object->HasLabelParserText();
        if (!emptyLabel) kept.push_back(std::move(entry));
    }
    return kept;
}

void SVDrawing::RebuildCheckErrors() {
    checkList_ = AnalyseChecks();
    checkListStale_ = false;
}

void SVDrawing::FlushChanges() {
    if (!changed_.empty()) {
        SVUndoSuspender suspend(document_);
        SVObject* first = *changed_.begin();
        SVObjectSet collected = Dependents() ? Dependents()(first) : SVObjectSet{first};
        collected.insert(first);
        if (StructureUpdater()) StructureUpdater()(*this, collected);
        for (SVObject* object : collected) changed_.erase(object);
        if (changed_.empty()) checkListStale_ = true;
    }
    if (objects_.empty() && !checkList_.empty()) checkListStale_ = true;
    if (checkListStale_ && CheckStructuresPreference() && changed_.empty()) {
        RebuildCheckErrors();
        // The warning marks are drawn again; the document itself did not change.
        if (document_ && Port()) document_->RepaintArea(GetExtentPixels());
        if (document_ && document_->HoverObject()) document_->SetHoverReference(nullptr, -1);
    }
}
