// One drawing area of a document (a page, or one cell of a table): the objects in per-kind
// lists and in drawing order, the index from object ID to object, the extent and view transform,
// the changed-object bookkeeping of the idle step and the structure-check list.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/SVObject.h"
#include "document/SVSettings.h"
#include "document/Undo.h"
#include "framework/portable/Geometry.h"

class Document;
class VwPort;
class SVDrawing;
class SVAtom;
class SVBond;
class SVGroup;
class SVFragment;

// Mapping between document units and window pixels of one drawing: a pixel is
// (value - origin) / scale, rounded half away from zero (the difference as it is for scale 0).
struct SVViewTransform {
    double originX = 0.0;
    double originY = 0.0;
    double scale = 1.0; // document units per pixel
    SVDrawing* drawing = nullptr;

    int32_t DocToPixelX(double x) const;
    int32_t DocToPixelY(double y) const;
    Rect DocRectToPixels(const DRect& r) const; // without enclosing cell offsets
    DRect PixelRectToDoc(const Rect& r) const;
    static double& DefaultScale(); // the program's current default scale for new drawings
};

// Orders objects by their drawing order number (a missing object counts as -1).
// Objects with equal numbers (one moved in from another drawing) are kept apart by address.
struct SVDrawOrderLess {
    bool operator()(const SVObject* a, const SVObject* b) const {
        const int32_t sa = SVObject::GetSerial(a), sb = SVObject::GetSerial(b);
        return sa != sb ? sa < sb : std::less<const SVObject*>()(a, b);
    }
};
using SVDrawOrderSet = std::set<SVObject*, SVDrawOrderLess>;

// One warning of the structure check.
struct SVCheckEntry {
    SVObject* object = nullptr;
    int32_t kind = 0;
    std::string text;
};

// Border of one side of a table cell.
struct SVCellBorder {
    int32_t lineType = 1;
    double width = 0.0;
    int32_t colorIndex = 3;
    int32_t value = 0;
};

// What the selections embedded in a drawing hear of it (the selection layer's cache drops).
enum class SVSelectionEvent : int32_t {
    Membership, // objects added, registered or removed
    Selection,  // an object selected or unselected, wholly or in parts
    Members,    // an object marked changed
    Attached,   // attached objects changed
    LabelCaches, // the drawing's label caches are stale
    Emptied,    // every object deleted, or the drawing order changed
    Geometry,   // an atom, bond or ring circle moved, or a bond changed its length
};

// The selections a drawing embeds. The selection layer implements them and installs the factory;
// they are made on first use and destroyed before the drawing's objects.
class SVEmbeddedSelections {
public:
    virtual ~SVEmbeddedSelections() = default;
    virtual void Note(SVSelectionEvent event) = 0;
};

// The reaction atom map a drawing carries (the analysis layer defines it). The drawing owns it:
// deleting all objects destroys it, and an atom about to be deleted is first forgotten by it.
class SVDrawingReactionMap {
public:
    virtual ~SVDrawingReactionMap() = default;
    virtual void ForgetAtom(SVAtom& atom) = 0;
};

// Content alignment codes of table cells.
enum : int32_t {
    kAlignLeft = 176, kAlignCentre = 177, kAlignRight = 178,
    kAlignTop = 179, kAlignMiddle = 180, kAlignBottom = 181
};

class SVDrawing {
public:
    SVDrawing(Document* document, SVObject* owner);
    ~SVDrawing();
    SVDrawing(const SVDrawing&) = delete;
    SVDrawing& operator=(const SVDrawing&) = delete;

    Document* GetDocument() const { return document_; }
    SVObject* Owner() const { return owner_; }
    // The drawing's own ID in its document: a read page's ID, else -1 (none given).
    int32_t ID() const { return id_; }
    void SetID(int32_t id) { id_ = id; }
    VwPort* Port() const;
    SVViewTransform* View() const { return view_.get(); }
    const SVSettingValue& Setting(int32_t id) const;

    // Containment. AddObject and RemoveObject keep the object's ID.
    void AddObject(SVObject* object);
    void RemoveObject(SVObject* object);
    // Takes an object deleted while no undo record could own it (recording suspended): it stays
    // alive, for callers that still hold it, until the drawing goes.
    void KeepDeleted(SVObject* object);
    void RemoveFromKindList(SVObject* object);
    void AppendToKindList(SVObject* object); // creation: the list first, then RegisterObject
    void DeleteAllObjects(); // with undo recording suspended; the drawing's objects are destroyed
    const SVDrawOrderSet& Objects() const { return objects_; }
    const std::vector<SVObject*>& KindList(SVObjectKind kind) const;
    int32_t CountObjects() const { return static_cast<int32_t>(objects_.size()); }
    bool Contains(const SVObject* object) const;
    // Every object of the drawing with an attached tag equal to the given one.
    SVObjectSet ObjectsWithTag(const SVAttachedTag& tag) const;
    // Refreshes, with their atoms, the bonds whose one atom is selected and the other not, so
    // that a selection change draws them again; bonds with both or neither atom selected stay.
    void RefreshBondsAcrossSelection();

    // The reaction atom map: none until first use.
    SVDrawingReactionMap* ReactionMap() const { return reactionMap_.get(); }
    void SetReactionMap(std::unique_ptr<SVDrawingReactionMap> map) { reactionMap_ = std::move(map); }
    void DeleteReactionMap() { reactionMap_.reset(); }

    // Structure objects (StructureCreation.cpp). Each is appended to its list and registered.
    SVAtom* CreateAtom(const DPoint& position, SVObject* fragment, int32_t requestedID);
    SVBond* CreateBond(SVAtom* first, SVAtom* second, int8_t order, int8_t type, int8_t firstIndex,
                       int8_t secondIndex, int32_t requestedID);
    SVGroup* CreateGroup(int32_t requestedID);
    SVFragment* CreateFragment(int32_t requestedID);

    // Bond crossings (BondCrossings.cpp): the grid over the extent, squares beyond it for what
    // reaches outside, and the bonds whose grid entries must be renewed.
    void PlaceBondInGrid(SVBond* bond, bool enter);
    std::unique_ptr<std::set<SVBond*>> FindBondCrossings(const SVBond* bond) const;
    std::unique_ptr<std::set<SVBond*>> FindBondsNearPoint(const DPoint& point) const;
    void RefreshCrossingGrid(std::set<SVBond*>& bonds, int32_t count);
    void SetExtent(const DRect& extent);
    std::set<SVBond*>& PendingBonds() { return pendingBonds_; }
    // Attachment points lost their numbers: AttachmentNumbering renumbers them when next asked.
    bool renumberAttachmentPoints = false;
    bool& GridStale() { return gridStale_; }
    bool GridHolds(const SVBond* bond) const;

    // Scale and drawing (DocumentState.cpp).
    void SetScale(double scale);
    void DrawPolyline(VwPort* port, const std::vector<DPoint>& points);
    void MarkLayoutStale() { selectionFrameStale_ = true; }

    // Object IDs: registration gives an object its ID, drawing order and index entry.
    void RegisterObject(SVObject* object, int32_t requestedID);
    int32_t GetMaxObjectID() const;
    int32_t BaseID() const { return baseID_; }
    SVObject* FindObjectByID(int32_t id) const;
    // Drops every index entry that refers to this very object, in every live drawing (an object
    // moved between drawings leaves no entry behind).
    static void UnindexEverywhere(const SVObject* object);
    bool IsIndexed(const SVObject* object) const;

    // Extent, pixels and alignment.
    const DRect& Extent() const { return extent_; }
    void SetExtentRect(const DRect& extent) { extent_ = extent; }
    Point GetPixelOffset() const;
    Rect GetExtentPixels() const;
    Rect GetExtentPixelsLocal() const;
    DPoint MagnifyCenter() const;
    int32_t HorizontalAlignment() const { return hAlign_; }
    int32_t VerticalAlignment() const { return vAlign_; }
    void SetAlignment(int32_t horizontal, int32_t vertical) { hAlign_ = horizontal; vAlign_ = vertical; }
    void AlignContents();
    DRect ObjectsBounds() const; // union of the bounds of all objects; all zero when empty

    // Selection frame (window pixels) and its stale flag.
    Rect& SelectionFrame() { return selectionFrame_; }
    bool& SelectionFrameStale() { return selectionFrameStale_; }

    // Idle bookkeeping.
    void MarkObjectChanged(SVObject* object) { changed_.insert(object); }
    const std::set<SVObject*>& ChangedObjects() const { return changed_; }
    void FlushChanges();
    void RebuildCheckErrors();
    const std::vector<SVCheckEntry>& CheckList() const { return checkList_; }
    void SetCheckList(const std::vector<SVCheckEntry>& list) { checkList_ = list; }
    // Drops the check-list entries of one object (its descriptor has been settled).
    void RemoveCheckEntriesOf(const SVObject* object) {
        checkList_.erase(std::remove_if(checkList_.begin(), checkList_.end(),
                                        [object](const SVCheckEntry& e) { return e.object == object; }),
                         checkList_.end());
    }
    bool& CheckListStale() { return checkListStale_; }
    void InvalidateLabelCaches();

    // Notifications to the drawing's cached selections (user and all-objects). They count
    // so that tests can see them; the selection layer hooks in here.
    void NoteMembershipChanged();   // membership of the all-objects set changed
    void NoteSelectionChanged();    // cached subsets of the user selection are stale
    void NoteMembersChanged();      // members changed (atoms, bonds, texts)
    void NoteGeometryChanged() { NoteSelections(SVSelectionEvent::Geometry); } // bond lengths
    void NoteAttachedChanged();     // attached objects changed
    void NoteTextStyleStale();      // the text-style summary is stale
    int32_t NotificationCount() const { return notifications_; }
    // The embedded selections: made through the installed factory on first use (none without
    // one, or while the drawing is being destroyed).
    SVEmbeddedSelections* EmbeddedSelections();
    using SelectionsFactory = std::unique_ptr<SVEmbeddedSelections> (*)(SVDrawing& drawing);
    static SelectionsFactory& SelectionsMaker();

    // Table cell fields.
    int16_t BackgroundColor() const { return bgColor_; }
    void SetBackgroundColor(int16_t index) { bgColor_ = index; }
    std::array<SVCellBorder, 4>& Borders() { return borders_; }

    // The structure-check seam: the analysis of all objects, used to rebuild the check list.
    using CheckAnalysis = std::vector<SVCheckEntry> (*)(SVDrawing& drawing);
    static CheckAnalysis& Analysis();
    static bool& CheckStructuresPreference();
    // The editing layer's structure update of a set of changed objects.
    using StructureUpdate = void (*)(SVDrawing& drawing, const SVObjectSet& objects);
    static StructureUpdate& StructureUpdater();
    // The graphics layer's collection of an object and the objects depending on it.
    using DependentsCollector = SVObjectSet (*)(SVObject* object);
    static DependentsCollector& Dependents();
    // The editing layer's record of a new object (posted by RegisterObject); none: nothing.
    using CreationRecordFactory = std::unique_ptr<UndoCommand> (*)(SVObject* object);
    static CreationRecordFactory& CreationRecord();

private:
    friend class SVObject; // SetZOrder re-sorts the object in the drawing-order set
    std::vector<SVObject*>& ListFor(SVObjectKind kind);
    std::vector<SVCheckEntry> AnalyseChecks();

    Document* document_ = nullptr;
    SVObject* owner_ = nullptr;
    int32_t id_ = -1;
    int32_t baseID_ = 1;
    std::array<std::vector<SVObject*>, static_cast<size_t>(SVObjectKind::Other) + 1> lists_;
    SVDrawOrderSet objects_;
    std::map<int32_t, SVObject*> idIndex_;
    int32_t vAlign_ = 0;
    int32_t hAlign_ = 0;
    DRect extent_;
    std::unique_ptr<SVViewTransform> view_;
    Rect selectionFrame_;
    bool selectionFrameStale_ = false;
    int16_t bgColor_ = 2;
    std::array<SVCellBorder, 4> borders_;
    std::set<SVObject*> changed_;
    std::set<SVObject*> keptDeleted_;
    std::vector<SVCheckEntry> checkList_;
    bool checkListStale_ = true;
    int32_t notifications_ = 0;
    static constexpr size_t kGridCells = 256;
    // The cells over the extent; the last one holds boxes that reach too many squares beyond it.
    std::array<std::unique_ptr<std::set<SVBond*>>, kGridCells + 1> grid_;
    // Beyond the extent the plane is cut into squares, keyed by column and row counted from the
    // extent's top left corner; a square exists once a bond has reached it.
    std::map<std::pair<int64_t, int64_t>, std::unique_ptr<std::set<SVBond*>>> outerCells_;
    bool gridStale_ = false;
    std::set<SVBond*> pendingBonds_;
    std::unique_ptr<SVEmbeddedSelections> selections_;
    std::unique_ptr<SVDrawingReactionMap> reactionMap_;
    bool dying_ = false;

    void NoteSelections(SVSelectionEvent event) {
        if (selections_) selections_->Note(event);
    }
    // The cells a box meets (create: squares beyond the extent are made as it reaches them).
    template <class Self, class Visit> static void VisitCells(Self& self, DPoint a, DPoint b, bool create, Visit visit);
    template <class Self, class Visit>
    static void VisitOuterCells(Self& self, double xlo, double xhi, double ylo, double yhi, bool create, Visit visit);
    template <class Self, class Visit> static void ForEachCell(Self& self, Visit visit);
    void ClearCrossingGrid();
    std::unique_ptr<std::set<SVBond*>> CollectCells(const DPoint& a, const DPoint& b) const;
};

// Undo record of a drawing order change (code 203): the object and its previous number.
class UndoObjIndex : public UndoCommand {
public:
    explicit UndoObjIndex(SVObject* object);
    void Undo() override;
    SVObject* Object() const { return object_; }
    int32_t SavedOrder() const { return order_; }

private:
    SVObject* object_;
    int32_t order_;
};

// Process-wide counters of the object layer: the dependent-update suspension counter (raised
// during bulk work such as performing undo records) and the crossing refresh suspend counter.
int16_t& Objects_DependentUpdateSuspension();
int16_t& Objects_CrossingRefreshSuspension();
// Process-wide flag that objects changed and must be recomputed at idle.
bool& Objects_ChangedFlag();

// The operation counter: raised while a command sent by another program runs (the DDE server
// raises it around each command). While it is not 0 a document window is not painted: its
// painting returns at once and is noted; when the counter is back at 0 the windows noted are
// painted again, once, with what the command left.
int32_t& Doc_OperationCounter();
void Doc_BeginOperation();
// Lowers the counter (not below 0); at 0 it asks the noted windows to paint again.
void Doc_EndOperation();
// Notes a window whose painting waits for the counter to come back to 0.
void Doc_DeferPaint(VwPort* port);

// The redraw queue: objects erased from the window during the current edit that must be
// recomputed and drawn again. Nothing is queued or flushed while dependent updates are held.
// Queueing erases the object from the port at once; an object already queued is left alone.
void Objects_QueueRedraw(SVObject* object, VwPort* port);
// Queues the bonds of an atom or bond other than the given bond, and the crossing partners
// lower in the drawing order of the given bond (StructureCreation.cpp).
void Objects_QueueRedrawAround(SVObject* object, SVBond* bond);
// Recomputes and draws every queued object into the port, in queue order, and empties the queue.
void Objects_FlushPendingRedraws(VwPort* port);
// Forgets a queued object (it is being destroyed).
void Objects_ForgetPendingRedraw(const SVObject* object);
size_t Objects_PendingRedrawCount();
