// The undo manager: records, groups, the undo and redo stacks, and the rules of posting,
// naming, committing, reopening and clearing; the Undo and Redo commands.
#include "document/Undo.h"

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVAtomLabel.h"
#include "document/SVDrawing.h"
#include "document/SVObject.h"

namespace {

struct UndoName {
    int32_t code;
    const char* name;
};

const UndoName kUndoNames[] = {
    {200, "not available"},
    {201, "Bond Crossing"},
    {202, "Drawing"},
    {203, "Move"},
    {204, "Atom Label Change"},
    {205, "Resize"},
    {206, "Bond Change"},
    {207, "Delete"},
    {208, "Arrow Change"},
    {209, "Duplicate"},
    {210, "Typing"},
    {211, "Style Change"},
    {212, "Paste"},
    {213, "Atom Properties"},
    {214, "Grouping"},
    {215, "Ungrouping"},
    {216, "Alignment"},
    {217, "Curve Change"},
    {218, "Flip"},
    {219, "Rotate"},
    {220, "Join"},
    {221, "Justification Change"},
    {222, "Color Change"},
    {223, "Caption Width Change"},
    {224, "Line Spacing Change"},
    {225, "Settings Change"},
    {226, "Distribution"},
    {227, "Magnification Change"},
    {228, "Structure Clean Up"},
    {229, "Caption Change"},
    {232, "Label Expansion"},
    {233, "Change Reaction Mapping"},
    {237, "Add Row"},
    {238, "Delete Row"},
    {239, "Add Column"},
    {240, "Delete Column"},
    {241, "Nickname"},
    {242, "Make Spectrum Structure Assignment"},
    {243, "Contract Label"},
    {244, "Remove"},
    {245, "Clear Spectrum Structure Assignment"},
    {249, "Clear Reaction Mapping"},
    {250, "Visibility Change"},
    {251, "Indicator Change"},
    {253, "Label Change"},
    {254, "Bracket Change"},
    {256, "Caption Change"},
    {257, "Color Change"},
    {259, "Bond Change"},
    {261, "Label Change"},
};

// Every drawing of the document, with the drawings of table cells at any depth.
std::set<SVDrawing*> LiveDrawings(const Document& document) {
    std::set<SVDrawing*> live;
    std::vector<SVDrawing*> work;
    for (const auto& drawing : document.Drawings()) work.push_back(drawing.get());
    while (!work.empty()) {
        SVDrawing* drawing = work.back();
        work.pop_back();
        if (!live.insert(drawing).second) continue;
        for (SVObject* table : drawing->KindList(SVObjectKind::Table))
            for (SVDrawing* cell : table->CellDrawings()) work.push_back(cell);
    }
    return live;
}

// Objects that still sit in a drawing of the document. Saved selections may name objects that
// were destroyed since; only these are touched.
std::set<SVObject*> LiveObjects(const std::set<SVDrawing*>& drawings) {
    std::set<SVObject*> live;
    for (SVDrawing* drawing : drawings)
        for (SVObject* object : drawing->Objects()) {
            live.insert(object);
            live.insert(object->Attached().begin(), object->Attached().end());
        }
    return live;
}

// Whether the text edited when a step began is still in the document: a caption of a live
// drawing, or the label of a live atom. A step that made the text takes it away again, and the
// edit is not reopened on what is gone. A text known only by its text pointer is kept.
bool IsLiveText(SVObject* text, const std::set<SVObject*>& live) {
    if (!text || live.count(text)) return true;
    for (SVObject* object : live)
        if (object->Kind() == SVObjectKind::Atom)
            if (SVAtomLabel* label = static_cast<SVAtom*>(object)->Label())
                if (label->Object() == text) return true;
    return false;
}

} // namespace

const char* UndoCode_Name(int32_t code) {
    for (const UndoName& entry : kUndoNames)
        if (entry.code == code) return entry.name;
    return kUndoNames[0].name;
}

// --- UndoCommand ---------------------------------------------------------------------------

void UndoCommand::Post(std::unique_ptr<UndoCommand> record) const {
    if (document_) document_->AddUndoCommand(std::move(record));
}

// --- UndoGroup -----------------------------------------------------------------------------

UndoGroup::UndoGroup(Document& document) {
    selectionAtStart = document.SelectedObjects();
    activeTextAtStart = document.ActiveText();
    activeTextObjectAtStart = document.ActiveTextObject();
    drawingIndex = document.CurrentDrawingIndex();
    wasModified = document.IsModified() ? 1 : 0;
    saveCount = document.SaveCount();
    for (SVDrawing* drawing : document.SpannedDrawings()) {
        checkListsStale[drawing] = drawing->CheckListStale() ? 1 : 0;
        checkLists[drawing] = drawing->CheckList();
    }
}

UndoGroup::~UndoGroup() {
    for (auto& record : records) record.reset(); // in posting order
}

bool UndoGroup::HoldsTemplatePageChange() const {
    for (const auto& record : records)
        if (record && record->IsTemplatePageChange()) return true;
    return false;
}

UndoGroup::ReplayHooks& UndoGroup::Hooks() {
    static ReplayHooks hooks;
    return hooks;
}

void UndoGroup::Perform(Document& document) {
    if (Hooks().before) Hooks().before(document, *this);
    document.SetReplaying(true);
    ++Objects_DependentUpdateSuspension();
    while (!records.empty()) {
        std::unique_ptr<UndoCommand> record = std::move(records.back());
        records.pop_back();
        record->Undo();
    }
    // What the step changed on the screen changes back.
    document.RepaintArea(dirty);
    std::set<SVDrawing*> drawings = LiveDrawings(document);
    std::set<SVObject*> live = LiveObjects(drawings);
    for (SVObject* object : document.SelectedObjects()) object->SetSelected(false);
    for (SVObject* object : selectionAtStart)
        if (live.count(object)) object->SetSelected(true);
    if (IsLiveText(activeTextObjectAtStart, live))
        document.SetActiveText(activeTextAtStart, activeTextObjectAtStart);
    else
        document.SetActiveText(nullptr);
    if (Hooks().after) Hooks().after(document, *this);
    // Clean only when the group was opened on the state the file holds now: a save made since
    // means the state it brings back is not the file's.
    if (wasModified || saveCount != document.SaveCount())
        document.SetModified();
    else
        document.ClearModified();
    for (auto& [drawing, list] : checkLists) {
        if (!drawings.count(drawing)) continue;
        drawing->SetCheckList(list);
        drawing->CheckListStale() = checkListsStale[drawing] != 0;
    }
    --Objects_DependentUpdateSuspension();
    document.SetReplaying(false);
}

// --- SVUndoSuspender ---------------------------------------------------------------------------

SVUndoSuspender::SVUndoSuspender(Document* document) : document_(document) {
    if (document_) document_->SuspendUndo();
}

void SVUndoSuspender::Release() {
    if (document_) document_->ResumeUndo();
    document_ = nullptr;
}

// --- Posting and naming ------------------------------------------------------------------------

void Document::AddUndoCommand(std::unique_ptr<UndoCommand> record) {
    if (!record || IsUndoSuspended()) return; // deleted here
    if (!pending_) BeginUndoGroup();
    // A step begun on another drawing is committed as a step of its own before the record
    // opens a fresh one, so that no change drops out of the history.
    if (pending_ && pending_->drawingIndex != currentDrawing_) BeginUndoGroup();
    if (!pending_) return;
    if (pending_->code == UndoCode::None) SetUndoCode(record->Code());
    pending_->records.push_back(std::move(record));
}

void Document::SetUndoCode(int32_t code) {
    if (IsUndoSuspended()) return;
    if (!pending_) BeginUndoGroup();
    if (pending_) pending_->code = code;
}

int32_t Document::UndoCode() const {
    if (pending_) return pending_->code;
    if (!undoStack_.empty()) return undoStack_.back()->code;
    return UndoCode::None;
}

int32_t Document::RedoCode() const {
    return redoStack_.empty() ? UndoCode::None : redoStack_.back()->code;
}

bool Document::CanUndo() const { return pending_ || !undoStack_.empty(); }
bool Document::CanRedo() const { return !redoStack_.empty(); }

// --- Groups ----------------------------------------------------------------------------------

void Document::BeginUndoGroup() {
    if (IsUndoSuspended()) return;
    if (pending_) {
        // The step in progress becomes a step of its own; while a group is performed it
        // cannot be closed, and records keep going into it.
        std::unique_ptr<UndoGroup> previous = CloseUndoGroup();
        if (!previous) return;
        undoStack_.push_back(std::move(previous));
    }
    ClearRedoStack();
    pending_ = std::make_unique<UndoGroup>(*this);
    lastToolObject_ = nullptr;
}

void Document::ClearRedoStack() {
    if (IsUndoSuspended()) return;
    while (!redoStack_.empty()) redoStack_.pop_back();
}

std::unique_ptr<UndoGroup> Document::CloseUndoGroup() {
    if (replaying_ || !pending_) return nullptr;
    pending_->dirty = undoDirty_;
    pending_->restoreSelection = newSelection_;
    undoDirty_ = Rect{};
    return std::move(pending_);
}

void Document::CommitPendingUndo() {
    if (!pending_) return;
    if (std::unique_ptr<UndoGroup> group = CloseUndoGroup()) undoStack_.push_back(std::move(group));
}

void Document::CommitPendingAsRedo() {
    if (!pending_) return;
    if (std::unique_ptr<UndoGroup> group = CloseUndoGroup()) redoStack_.push_back(std::move(group));
}

void Document::EndUndoGroup() {
    if (IsUndoSuspended() || replaying_) return;
    CommitPendingUndo();
}

bool Document::TakeBackLastGroup(bool& fromRedo) {
    if (pending_ || replaying_) return false;
    fromRedo = !redoStack_.empty();
    std::vector<std::unique_ptr<UndoGroup>>& stack = fromRedo ? redoStack_ : undoStack_;
    if (stack.empty() || stack.back()->drawingIndex != currentDrawing_) return false;
    pending_ = std::move(stack.back());
    stack.pop_back();
    return true;
}

void Document::PutBackGroup(bool fromRedo) {
    if (!pending_) return;
    Rect_Union(pending_->dirty, pending_->dirty, dirtyExtent_);
    (fromRedo ? redoStack_ : undoStack_).push_back(std::move(pending_));
}

std::unique_ptr<UndoGroup> Document::PopUndo() {
    if (undoStack_.empty()) return nullptr;
    std::unique_ptr<UndoGroup> group = std::move(undoStack_.back());
    undoStack_.pop_back();
    return group;
}

std::unique_ptr<UndoGroup> Document::PopRedo() {
    if (redoStack_.empty()) return nullptr;
    std::unique_ptr<UndoGroup> group = std::move(redoStack_.back());
    redoStack_.pop_back();
    return group;
}

void Document::ReopenUndoGroup(std::unique_ptr<UndoGroup> group) {
    if (!group) return;
    CommitPendingUndo(); // never drop a step in progress
    pending_ = std::move(group);
    UndoGroup& g = *pending_;
    if (g.drawingIndex >= 0 && g.drawingIndex != currentDrawing_ && !g.HoldsTemplatePageChange()) {
        uint8_t wasReplaying = replaying_;
        replaying_ = 1;
        SetCurrentDrawing(g.drawingIndex);
        replaying_ = wasReplaying;
    }
    Rect_Union(undoDirty_, undoDirty_, g.dirty);
    newSelection_ = g.restoreSelection;
}

void Document::DiscardPendingUndo() { pending_.reset(); }

void Document::ClearUndo() {
    pending_.reset();
    while (!undoStack_.empty()) undoStack_.pop_back();
    while (!redoStack_.empty()) redoStack_.pop_back();
}

// --- Undo and Redo commands ------------------------------------------------------------------

int32_t Document::Undo() {
    if (!CanUndo()) return 0;
    if (!pending_) {
        if (activeText_ && !undoStack_.empty() && !undoStack_.back()->activeTextAtStart) {
            SVUndoSuspender quiet(this);
            SetActiveText(nullptr); // ends text editing without recording
        }
        if (!pending_) ReopenUndoGroup(PopUndo());
    }
    if (!pending_) return 0;
    std::unique_ptr<UndoGroup> g = std::move(pending_);
    pending_ = std::make_unique<UndoGroup>(*this);
    pending_->code = g->code;
    g->Perform(*this);
    if (!undoStack_.empty()) newSelection_ = undoStack_.back()->restoreSelection;
    CommitPendingAsRedo();
    if (!redoStack_.empty() && redoStack_.back() != g) redoStack_.back()->restoreSelection = g->restoreSelection;
    return 0;
}

int32_t Document::Redo() {
    if (!CanRedo()) return 0;
    CommitPendingUndo();
    ReopenUndoGroup(PopRedo());
    if (!pending_) return 0;
    std::unique_ptr<UndoGroup> g = std::move(pending_);
    pending_ = std::make_unique<UndoGroup>(*this);
    pending_->code = g->code;
    g->Perform(*this);
    newSelection_ = g->restoreSelection;
    return 0;
}
