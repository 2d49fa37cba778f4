// The document record: construction and teardown, drawings and their counts, title and
// modified state, settings with their clamped ranges, change listeners and the idle step.
#include "document/Document.h"

#include <algorithm>

#include "core/host/host.h"
#include "document/SVDrawing.h"
#include "document/SVObject.h"
#include "document/Undo.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "framework/FileSpec.h"
#include "framework/Port.h"
#include "framework/Window.h"

namespace {

// The next serial number to hand out. It belongs to the process, so documents are told apart by
// creation order and not by their place in the list.
uint32_t gSerialCounter = 0;
// While this is zero, the lower bound for BondLength is zero too, since that bound is four times
// this length.
double gMinimumLength = 0.0;

constexpr int32_t kKindFitToContents = 3;

// The drawing and, depth first, the drawings of the cells of its tables.
void CollectSpanned(SVDrawing* drawing, std::vector<SVDrawing*>& out) {
    // A null drawing adds nothing, so callers can pass CurrentDrawing() without testing it first.
    if (!drawing) return;
    out.push_back(drawing);
    for (SVObject* table : drawing->KindList(SVObjectKind::Table))
        for (SVDrawing* cell : table->CellDrawings()) CollectSpanned(cell, out);
}

// Objects inside table cells count as well as those on the drawing itself: if CountObjects gives 4
// for a page and 3 and 0 for the two cells of its table, the result is 7.
int32_t CountSpanned(SVDrawing* drawing) {
    std::vector<SVDrawing*> spanned;
    CollectSpanned(drawing, spanned);
    int32_t count = 0;
    for (SVDrawing* d : spanned) count += d->CountObjects();
    return count;
}

} // namespace

// One instance serves the whole process and is built at the first call. The reference lets the
// shell fill it in place, and Idle reads it afresh at each step.
AutoSavePrefs& Document_AutoSavePrefs() {
    static AutoSavePrefs prefs;
    return prefs;
}

DefaultSettingsFill& Document_DefaultSettingsFill() {
    static DefaultSettingsFill fill = nullptr;
    return fill;
}

void Document_SetSerialCounter(uint32_t value) { gSerialCounter = value; }
uint32_t Document_SerialCounter() { return gSerialCounter; }
double Document_MinimumLength() { return gMinimumLength; }
void Document_SetMinimumLength(double length) { gMinimumLength = length; }

Document::Document(int32_t kind) {
    fitToContents_ = kind == kKindFitToContents ? 1 : 0;
    // The settings and margins are filled before the first drawing is built, because that drawing
    // is given this document and may look them up.
    if (DefaultSettingsFill fill = Document_DefaultSettingsFill()) fill(settings_, page_.margins);
    // currentDrawing_ starts at 0, so this drawing is the current one from the start.
    drawings_.push_back(std::make_unique<SVDrawing>(this, nullptr));
    storageState_ = 0;
    SetFileSpec(nullptr);
    // All three times start equal. NotifyChangeListeners compares the first two, so it stays
    // silent until SetModified moves modificationTime_.
    modificationTime_ = host::FileTimeNow();
    listenerTime_ = modificationTime_;
    firstChangeTime_ = modificationTime_;
    // The document takes the present value and the counter moves on: seeded with 5, this document
    // gets 5 and the following one 6.
    serial_ = gSerialCounter++;
}

// The order matters: the closing hook and listeners run while the drawings and objects still
// exist, and the undo records go before the drawings they may refer to.
Document::~Document() {
    if (Document_ClosingHook()) Document_ClosingHook()(*this);
    Document_TellClosingListeners(*this);
    Document_Unlink(this); // the shell unlinks first; a document never outlives its entry
    listeners_.clear();
    // Groups left by a close path that skipped ClearUndo still own their records.
    ClearUndo();
    // The drawings go one at a time, with the vector keeping its size. reset() empties the slot
    // before it deletes, so CurrentDrawing() returns null while that drawing's destructor runs
    // instead of a half-destroyed object.
    for (size_t i = 0; i < drawings_.size(); ++i) {
        currentDrawing_ = static_cast<int32_t>(i);
        drawings_[i].reset();
    }
    drawings_.clear();
    DropOffscreenPort();
}

// --- Drawings ---------------------------------------------------------------------------

SVDrawing* Document::CurrentDrawing() const {
    if (currentDrawing_ < 0 || currentDrawing_ >= static_cast<int32_t>(drawings_.size())) return nullptr;
    return drawings_[static_cast<size_t>(currentDrawing_)].get();
}

void Document::SetCurrentDrawing(int32_t index) {
    // Choosing the drawing that is already current does nothing, so the pending undo group stays
    // open in that case.
    if (index < 0 || index >= static_cast<int32_t>(drawings_.size()) || index == currentDrawing_) return;
    // The commit must come before currentDrawing_ changes, so that the pending group is closed
    // while the drawing it was recorded on is still current.
    if (!replaying_) CommitPendingUndo();
    lastToolObject_ = nullptr;
    SVDrawing* old = CurrentDrawing();
    SVDrawing* next = drawings_[static_cast<size_t>(index)].get();
    if (old) next->SetExtent(old->Extent()); // its crossing grid follows the new extent
    currentDrawing_ = index;
    // The leading :: selects the Win32 function; without it the member InvalidateRect would be
    // found instead. This call does not mark the document modified.
    if (port_ && port_->window) ::InvalidateRect(port_->window, nullptr, FALSE);
}

std::vector<SVDrawing*> Document::SpannedDrawings() const {
    std::vector<SVDrawing*> spanned;
    CollectSpanned(CurrentDrawing(), spanned);
    return spanned;
}

// An attached object is looked at only when the object it hangs on has selected parts itself. The
// set removes duplicates and is ordered by pointer, not by drawing order.
std::set<SVObject*> Document::SelectedObjects() const {
    std::set<SVObject*> members;
    for (SVDrawing* drawing : SpannedDrawings()) {
        for (SVObject* object : drawing->Objects()) {
            if (object->SelectedParts().IsEmpty()) continue;
            members.insert(object);
            for (SVObject* attached : object->Attached())
                if (!attached->SelectedParts().IsEmpty()) members.insert(attached);
        }
    }
    return members;
}

bool Document::IsEmpty() const {
    // The current drawing is asked first; the walk over all drawings is needed only when it and
    // its cells hold nothing.
    if (CountSpanned(CurrentDrawing()) > 0) return false;
    return CountObjects() == 0;
}

int32_t Document::CountObjects() const {
    int32_t count = 0;
    for (const auto& drawing : drawings_) count += CountSpanned(drawing.get());
    return count;
}

std::vector<SVDrawing*> Document::CollectCellDrawings() const {
    std::vector<SVDrawing*> cells;
    for (const auto& drawing : drawings_)
        for (SVObject* table : drawing->KindList(SVObjectKind::Table))
            for (SVDrawing* cell : table->CellDrawings()) cells.push_back(cell);
    return cells;
}

// With IDs 1, 2 and 5 in use, a request for 3 returns 3, while a request for 2 or for -1 returns
// 6. Gaps are not searched for.
int32_t Document::NewDrawingID(int32_t requested, const SVDrawing* except) const {
    std::vector<const SVDrawing*> all;
    for (const auto& drawing : drawings_) all.push_back(drawing.get());
    for (const SVDrawing* cell : CollectCellDrawings()) all.push_back(cell);
    // Starting at -1 makes the first free ID 0 when there is no other drawing.
    int32_t highest = -1;
    bool taken = false;
    for (const SVDrawing* drawing : all) {
        if (drawing == except) continue;
        highest = std::max(highest, drawing->ID());
        taken = taken || drawing->ID() == requested;
    }
    return requested != -1 && !taken ? requested : highest + 1;
}

Rect Document::TemplatePane(int32_t drawingIndex) const {
    Rect pane;
    // Without columns the division below would be by zero, so the empty rectangle is returned.
    if (template_.columns <= 0) return pane;
    // Integer division gives the row and the remainder the column. With 3 columns and cells 50
    // wide and 40 high, index 7 is row 2, column 1: top 80, left 50, bottom 119, right 99. The
    // bottom and right edges are the cell's last pixels.
    pane.top = (drawingIndex / template_.columns) * template_.cellHeight;
    pane.left = (drawingIndex % template_.columns) * template_.cellWidth;
    pane.bottom = pane.top + template_.cellHeight - 1;
    pane.right = pane.left + template_.cellWidth - 1;
    return pane;
}

// --- Title, file and modified state -------------------------------------------------------

void Document::SetTitle(const std::string& title) {
    // The comparison needs the old title, so it comes before the assignment; setting the same
    // title again keeps the derived data.
    if (title != title_) ForgetWrittenProperties();
    title_ = title;
    RefreshWindowTitle();
}

void Document::SetComment(const std::string& text) {
    if (text != comment_) ForgetWrittenProperties();
    comment_ = text;
}

// The interchange data the drawings' selections keep (and the molfile and SMILES texts made from
// it) carry the document's name and comment: a change of either makes them again.
void Document::ForgetWrittenProperties() {
    for (const auto& drawing : drawings_)
        for (bool deep : {false, true}) {
            // The shallow and the deep selection are separate objects with their own derived data,
            // and either may be absent.
            if (SvSelection* user = Drawing_UserSelection(drawing.get(), deep)) user->ForgetDerived();
            if (SvSelection* all = Drawing_AllObjects(drawing.get(), deep)) all->ForgetDerived();
        }
}

void Document::RefreshWindowTitle() {
    if (!port_) return;
    std::string text = title_;
    // The mark is added only to the window text; title_ itself never carries it. A modified
    // document titled Notes shows as "Notes *".
    if (modified_) text += " *";
    Wind_SetTitle(port_, text.c_str());
}

void Document::SetModified() {
    // With tracking off the modification time stays put too, so change listeners are not told of
    // such a change either.
    if (trackingOff_) return;
    modificationTime_ = host::FileTimeNow();
    if (modified_) return;
    // Only the step from unmodified to modified sets this time; later changes move
    // modificationTime_ alone. Idle measures the automatic save period from here, so steady
    // editing does not postpone the save.
    firstChangeTime_ = modificationTime_;
    modified_ = 1;
    RefreshWindowTitle();
}

void Document::NoteSavedWithLoss() {
    if (!replaying_) ++saveCount_;
}

void Document::ClearModified() {
    // A save counts even when the document was not modified. An undo replay that returns to the
    // saved state also comes through here, and it is not a save.
    if (!replaying_) ++saveCount_;
    if (modified_) {
        modified_ = 0;
        RefreshWindowTitle();
    }
    firstChangeTime_ = host::FileTimeNow();
}

void Document::SetFileSpec(std::unique_ptr<VwFileSpec> spec) {
    // A null spec is replaced by an empty one, so FileSpec() is not null after this call and
    // IsUntitled() answers true.
    fileSpec_ = spec ? std::move(spec) : std::make_unique<VwFileSpec>();
    RefreshWindowTitle();
}

bool Document::IsUntitled() const { return !fileSpec_ || fileSpec_->GetFileName().empty(); }

namespace {
InPlaceQuery& InPlaceActiveQuery() {
    static InPlaceQuery query = nullptr;
    return query;
}
} // namespace

void Document_SetInPlaceQuery(InPlaceQuery query) {
    InPlaceActiveQuery() = query;
}

bool Document::IsInPlaceActive() const {
    return InPlaceActiveQuery() && InPlaceActiveQuery()(this);
}

// --- Settings -------------------------------------------------------------------------------

SVSettingValue Document::Setting(int32_t id) const {
    auto it = settings_.find(id);
    return it == settings_.end() ? SVSettingValue() : it->second;
}

void Document::SetSetting(int32_t id, const SVSettingValue& value) {
    bool present = settings_.count(id) != 0;
    settings_[id] = value;
    // An ID that was absent is only stored; the objects are visited only when an existing value is
    // replaced.
    if (!present) return;
    for (const auto& drawing : drawings_) {
        std::vector<SVDrawing*> spanned;
        CollectSpanned(drawing.get(), spanned);
        for (SVDrawing* d : spanned) {
            // The loop runs over a copy, so it stays valid should SetSetting on an object alter
            // the drawing's list.
            std::vector<SVObject*> objects(d->Objects().begin(), d->Objects().end());
            for (SVObject* object : objects) {
                // An object with its own value for this ID is handed that value again; the others
                // get the document's new one.
                auto own = object->OwnSettings().find(id);
                object->SetSetting(id, own != object->OwnSettings().end() ? own->second : value);
            }
        }
    }
}

namespace {

// The bounds are functions and not numbers because some depend on other settings of the same
// document at the time of the check.
struct SettingRange {
    int32_t id;
    double (*lower)(const Document&);
    double (*upper)(const Document&);
};

double Current(const Document& d, int32_t id) { return d.Setting(id).doubleValue; }

const SettingRange kRanges[] = {
    {SVSettingId::ChainAngle, [](const Document&) { return 1.0; }, [](const Document&) { return 179.0; }},
    {SVSettingId::BondSpacing, [](const Document&) { return 0.01; }, [](const Document&) { return 1.0; }},
    {SVSettingId::BondLength, [](const Document&) { return 4.0 * Document_MinimumLength(); },
     [](const Document&) { return 14399.0; }},
    {SVSettingId::BoldWidth, [](const Document& d) { return Current(d, SVSettingId::LineWidth); },
     [](const Document&) { return 1439.0; }},
    {SVSettingId::LineWidth, [](const Document&) { return 1.0; },
     [](const Document& d) { return Current(d, SVSettingId::BoldWidth); }},
    {SVSettingId::MarginWidth, [](const Document&) { return 0.0; },
     [](const Document& d) { return Current(d, SVSettingId::BondLength) - 1.0; }},
    {SVSettingId::HashSpacing, [](const Document&) { return 1.0; },
     [](const Document& d) { return Current(d, SVSettingId::BondLength) - 1.0; }},
};

SVSettingValue Clamped(const Document& document, int32_t id, const SVSettingValue& value) {
    for (const SettingRange& range : kRanges) {
        if (range.id != id) continue;
        double lower = range.lower(document), upper = range.upper(document);
        // An empty range leaves the value as it is. If BoldWidth is absent it reads as 0, so
        // LineWidth would have the range 1 to 0 and is not clamped.
        if (!(lower < upper)) return value;
        if (value.doubleValue < lower) return SVSettingValue::FromDouble(lower);
        if (value.doubleValue > upper) return SVSettingValue::FromDouble(upper);
        return value;
    }
    return value;
}

} // namespace

bool Document::SetSettingChecked(int32_t id, const SVSettingValue& value) {
    SVSettingValue clamped = Clamped(*this, id, value);
    auto it = settings_.find(id);
    // The clamped value is compared, not the requested one: asking for a ChainAngle of 200 when it
    // is already 179 changes nothing and returns false.
    if (it != settings_.end() && it->second.Equals(clamped)) return false;
    if (!IsUndoSuspended()) BeginUndoGroup();
    SetModified();
    // This is posted while the old value is still in the map; after SetSetting it would be gone.
    PostSettingsUndo();
    SetSetting(id, clamped);
    RedrawSelection();
    if (!SelectedObjects().empty()) MarkDrawingsLayoutStale();
    EndUndoGroup();
    return true;
}

// --- Listeners and idle -----------------------------------------------------------------------

int32_t Document::AddChangeListener(std::function<void(Document&)> callback) {
    // The new ID is one above the highest in use. With 1, 2 and 3 registered, removing 2 leads to
    // 4 next, but removing 3 gives out 3 again, so a caller must drop an ID once it has removed
    // it.
    int32_t id = listeners_.empty() ? 1 : listeners_.rbegin()->first + 1;
    listeners_[id] = std::move(callback);
    return id;
}

void Document::RemoveChangeListener(int32_t id) { listeners_.erase(id); }

void Document::NotifyChangeListeners() {
    if (modificationTime_ == listenerTime_) return;
    auto copy = listeners_; // a callback may add or remove listeners
    for (auto& entry : copy) entry.second(*this);
    // Set after the callbacks, so a change made by a callback counts as already told and does not
    // start another round.
    listenerTime_ = modificationTime_;
}

void Document::Idle() {
    // A document without a visible window gets neither the flush nor the automatic save.
    if (!port_ || !Wind_IsVisible(port_)) return;
    for (SVDrawing* drawing : SpannedDrawings()) drawing->FlushChanges();
    // Automatic save. The history stays: the save routine clears undo and redo when it saves,
    // so both stacks and the pending step are held aside around it. Untitled documents are
    // skipped: saving them would ask for a name from the idle loop.
    AutoSavePrefs& prefs = Document_AutoSavePrefs();
    if (!prefs.enabled || !modified_ || !prefs.save || IsUntitled() || IsInPlaceActive()) return;
    uint64_t now = host::FileTimeNow();
    // The clock counts in units of 100 nanoseconds, ten million to the second: 5 minutes become
    // 3,000,000,000. A negative preference counts as 0.
    uint64_t period = uint64_t(std::max<int32_t>(prefs.periodMinutes, 0)) * 60ull * 10000000ull;
    if (firstChangeTime_ + period >= now) return;
    auto undo = std::move(undoStack_);
    auto redo = std::move(redoStack_);
    auto pending = std::move(pending_);
    // A moved-from vector has no guaranteed contents, so both stacks are emptied explicitly before
    // the save routine sees them.
    undoStack_.clear();
    redoStack_.clear();
    prefs.save(*this);
    ClearUndo(); // whatever the save routine left
    undoStack_ = std::move(undo);
    redoStack_ = std::move(redo);
    pending_ = std::move(pending);
    // The period starts anew whatever the save did, so a document that is still modified waits a
    // full period before the next attempt.
    firstChangeTime_ = host::FileTimeNow();
}

// --- Window bookkeeping ----------------------------------------------------------------------

void Document::InvalidateRect(const Rect& area) {
    // Every change of the drawing shows itself through here, so this is where the document
    // becomes modified; a replay settles the mark itself when it ends.
    if (!replaying_) SetModified();
    RepaintArea(area);
}

bool Document::FlushDirtyExtent() {
    if (dirtyExtent_.left == dirtyExtent_.right) return false;
    const Rect area = dirtyExtent_;
    // The extent is emptied before the repaint, so whatever is added to it from then on is kept
    // for the next idle step.
    dirtyExtent_ = Rect{};
    RepaintArea(area);
    return true;
}

DocumentInvalidationHook& Document_InvalidationHook() {
    static DocumentInvalidationHook hook = nullptr;
    return hook;
}

void Document::RepaintArea(const Rect& area) {
    // The hook runs before any of the early returns, so kept answers are dropped even for a hidden
    // window or an empty area.
    if (DocumentInvalidationHook hook = Document_InvalidationHook()) hook();
    // A hidden window records nothing, while a document without a port still collects its update
    // area and undo rectangle.
    if (port_ && !Wind_IsVisible(port_)) return;
    if (area.left >= area.right || area.top >= area.bottom) return;
    Rect_Union(updateArea_, updateArea_, area);
    if (!replaying_) Rect_Union(undoDirty_, undoDirty_, area);
    if (port_ && port_->window) {
        // Port pixels are client pixels shifted by the port's origin (the scroll position).
        const Point o = port_->origin;
        // With the origin at 100 across, an area starting at 150 is invalidated from client pixel
        // 50.
        RECT r{area.left - o.h, area.top - o.v, area.right - o.h, area.bottom - o.v};
        ::InvalidateRect(port_->window, &r, FALSE);
    }
}

void Document::RedrawSelection(bool wholeWindow) {
    // This comes before the window tests, so the bonds are refreshed for a document without a
    // window too.
    if (SVDrawing* drawing = CurrentDrawing()) drawing->RefreshBondsAcrossSelection();
    if (!port_ || !port_->window || !Wind_IsVisible(port_)) return;
    if (port_->windowKind == 0 || port_->windowKind == 12) return;
    if (wholeWindow) {
        if (DocumentInvalidationHook hook = Document_InvalidationHook()) hook();
        ::InvalidateRect(port_->window, nullptr, FALSE);
        SetModified();
    }
    if (SVDrawing* drawing = CurrentDrawing()) drawing->SelectionFrameStale() = true;
}

// Unlike the end of RedrawSelection, this reaches the cell drawings as well and needs no window.
void Document::MarkDrawingsLayoutStale() {
    for (SVDrawing* drawing : SpannedDrawings()) drawing->SelectionFrameStale() = true;
}

void Document::ApplyNewSelection() {
    // The set is moved into a local, so SetSelected may add to or clear newSelection_ without
    // disturbing the loop; anything added meanwhile waits for the next call.
    const std::set<SVObject*> objects = std::move(newSelection_);
    newSelection_.clear();
    for (SVObject* object : objects)
        object->SetSelected(true);
}

void Document::UnselectAllQuietly() {
    // SelectedObjects returns a set of its own, so unselecting its members does not upset the
    // loop. It covers the current drawing and its cells.
    for (SVObject* object : SelectedObjects())
        object->SetSelected(false);
}

void Document::AddToNewSelection(SVObject* object) {
    if (!object) return;
    // The set only ever holds objects of one drawing, so its first member tells which (asking
    // every member made creating many objects quadratic).
    if (!newSelection_.empty() && (*newSelection_.begin())->GetDrawing() != object->GetDrawing())
        newSelection_.clear();
    newSelection_.insert(object);
}

bool Document_IsTemplate(Document* document) {
    // Without a document the default grid stands in. Its pane height of 0 ends the test below
    // before the null pointer is used.
    const Document::TemplateGrid& grid = document ? document->Template() : Document::TemplateGrid{};
    return grid.paneHeight != 0 && grid.columns > 0 && !document->Drawings().empty();
}
