// Object registration: IDs unique within a document (table cells included), drawing order
// numbers, the per-drawing ID index, bringing an object to the front, and the process-wide
// counters of dependent updates.
#include <algorithm>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "framework/Port.h"

int16_t& Objects_DependentUpdateSuspension() {
    static int16_t counter = 0;
    return counter;
}

int16_t& Objects_CrossingRefreshSuspension() {
    static int16_t counter = 0;
    return counter;
}

bool& Objects_ChangedFlag() {
    static bool changed = false;
    return changed;
}

// --- The operation counter -------------------------------------------------------------------

namespace {

std::vector<HWND>& DeferredPaints() {
    static std::vector<HWND> windows;
    return windows;
}

} // namespace

int32_t& Doc_OperationCounter() {
    static int32_t counter = 0;
    return counter;
}

void Doc_BeginOperation() {
    ++Doc_OperationCounter();
}

void Doc_EndOperation() {
    int32_t& counter = Doc_OperationCounter();
    if (counter > 0) --counter;
    if (counter != 0) return;
    std::vector<HWND> windows;
    windows.swap(DeferredPaints());
    for (HWND window : windows)
        if (IsWindow(window)) InvalidateRect(window, nullptr, FALSE);
}

void Doc_DeferPaint(VwPort* port) {
    if (!port || !port->window) return;
    std::vector<HWND>& windows = DeferredPaints();
    if (std::find(windows.begin(), windows.end(), port->window) == windows.end())
        windows.push_back(port->window);
}

// --- The redraw queue ------------------------------------------------------------------------

namespace {

std::vector<SVObject*>& RedrawQueue() {
    static std::vector<SVObject*> queue;
    return queue;
}

} // namespace

void Objects_QueueRedraw(SVObject* object, VwPort* port) {
    if (!object || Objects_DependentUpdateSuspension() != 0) return;
    std::vector<SVObject*>& queue = RedrawQueue();
    if (std::find(queue.begin(), queue.end(), object) != queue.end()) return;
    if (queue.size() == queue.capacity()) queue.reserve(queue.size() + 256);
    queue.push_back(object);
    object->Erase(port);
}

void Objects_FlushPendingRedraws(VwPort* port) {
    if (Objects_DependentUpdateSuspension() != 0) return;
    std::vector<SVObject*> queue;
    queue.swap(RedrawQueue());
    for (SVObject* object : queue) {
        object->Update();
        object->Render(port, nullptr, 0);
    }
}

void Objects_ForgetPendingRedraw(const SVObject* object) {
    std::vector<SVObject*>& queue = RedrawQueue();
    queue.erase(std::remove(queue.begin(), queue.end(), object), queue.end());
}

size_t Objects_PendingRedrawCount() { return RedrawQueue().size(); }

// --- The ID index ----------------------------------------------------------------------------

// -1 and 0 ask for a new ID: 0 is no ID at all (the writers leave it out, so a bracket, a bond or
// a reference could never name the object in a file), as an object read without one has.
void SVDrawing::RegisterObject(SVObject* object, int32_t requestedID) {
    const bool free = requestedID != -1 && requestedID != 0 &&
                      (document_ ? !document_->IsObjectIDUsed(requestedID)
                                 : !FindObjectByID(requestedID));
    const int32_t fresh = (document_ ? document_->GetMaxObjectID() : GetMaxObjectID()) + 1;
    object->id_ = free ? requestedID : fresh;
    object->drawing_ = this;
    object->view_ = view_.get();
    object->SetZOrder(objects_.empty() ? 1 : SVObject::GetSerial(*objects_.rbegin()) + 1);
    objects_.insert(object);
    idIndex_[object->id_] = object;
    NoteMembershipChanged();
    if (document_ && !document_->IsUndoSuspended()) {
        if (CreationRecord()) document_->AddUndoCommand(CreationRecord()(object));
        document_->AddToNewSelection(object);
    }
    Objects_ChangedFlag() = true;
}

int32_t SVDrawing::GetMaxObjectID() const {
    int32_t highest = baseID_;
    if (!idIndex_.empty()) highest = std::max(highest, idIndex_.rbegin()->first);
    for (const SVObject* table : KindList(SVObjectKind::Table))
        for (const SVDrawing* cell : table->CellDrawings())
            if (cell) highest = std::max(highest, cell->GetMaxObjectID());
    return highest;
}

SVObject* SVDrawing::FindObjectByID(int32_t id) const {
    auto it = idIndex_.find(id);
    if (it != idIndex_.end()) return it->second;
    for (const SVObject* table : KindList(SVObjectKind::Table))
        for (const SVDrawing* cell : table->CellDrawings())
            if (SVObject* found = cell ? cell->FindObjectByID(id) : nullptr) return found;
    return nullptr;
}

bool SVDrawing::IsIndexed(const SVObject* object) const {
    auto it = idIndex_.find(object->ID());
    return it != idIndex_.end() && it->second == object;
}

// --- Over the document -----------------------------------------------------------------------

int32_t Document::GetMaxObjectID() const {
    int32_t highest = 0;
    for (const auto& drawing : Drawings())
        if (drawing) highest = std::max(highest, drawing->GetMaxObjectID());
    return highest;
}

bool Document::IsObjectIDUsed(int32_t id) const {
    for (const auto& drawing : Drawings())
        if (drawing && drawing->FindObjectByID(id)) return true;
    return false;
}

int32_t Document::ResolveObjectID(int32_t requested) const {
    if (requested != -1 && !IsObjectIDUsed(requested)) return requested;
    return GetMaxObjectID() + 1;
}

// --- Drawing order ---------------------------------------------------------------------------

UndoObjIndex::UndoObjIndex(SVObject* object)
    : UndoCommand(object ? object->GetDocument() : nullptr, UndoCode::Move),
      object_(object), order_(SVObject::GetSerial(object)) {}

void UndoObjIndex::Undo() {
    if (!object_) return;
    object_->PostUndo(std::make_unique<UndoObjIndex>(object_));
    object_->SetZOrder(order_);
}

void SVObject::BringToFront() {
    if (!drawing_ || !drawing_->Contains(this)) return;
    PostUndo(std::make_unique<UndoObjIndex>(this));
    const SVDrawOrderSet& all = drawing_->Objects();
    SetZOrder(all.empty() ? 1 : GetSerial(*all.rbegin()) + 1);
    Invalidate();
}
