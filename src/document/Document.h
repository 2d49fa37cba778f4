// Document: one open document - its drawings, title and modified state, file spec,
// page layout and settings, window port, undo manager and the caches the editing tools share.
// Open documents form one process-wide list, newest first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/SVSettings.h"
#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

class SVDrawing;
class SVObject;
class SVText;
class VwPort;
class VwFileSpec;
class UndoCommand;
struct UndoGroup;

class Document;

// The automatic save of the idle step: the shell's preference and the routine that saves.
struct AutoSavePrefs {
    bool enabled = false;
    int32_t periodMinutes = 0;
    // Saves the document; installed by the shell. None: nothing is saved.
    std::function<OSErr(Document&)> save;
};
AutoSavePrefs& Document_AutoSavePrefs();

// Fills a new document's settings map and print margins with the factory defaults; the settings
// layer installs it. None: an empty map and margins of 720.
using DefaultSettingsFill = void (*)(SVSettingsMap& settings, double (&margins)[4]);
DefaultSettingsFill& Document_DefaultSettingsFill();

class Document {
public:
    // kind 3 asks that magnification changes fit the drawing area to the contents.
    explicit Document(int32_t kind = 0);
    virtual ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // --- Drawings -----------------------------------------------------------------------
    std::vector<std::unique_ptr<SVDrawing>>& Drawings() { return drawings_; }
    const std::vector<std::unique_ptr<SVDrawing>>& Drawings() const { return drawings_; }
    int32_t CurrentDrawingIndex() const { return currentDrawing_; }
    SVDrawing* CurrentDrawing() const; // none when the index is out of range
    // Makes another drawing current: commits the pending undo group unless replaying.
    void SetCurrentDrawing(int32_t index);
    // The drawings the current drawing spans: itself, then the drawings of its tables' cells.
    std::vector<SVDrawing*> SpannedDrawings() const;
    // Members of the current drawing's deep user selection: the objects of the spanned drawings
    // with selected parts, with their selected attached objects.
    std::set<SVObject*> SelectedObjects() const;
    bool IsEmpty() const;
    int32_t CountObjects() const;
    std::vector<SVDrawing*> CollectCellDrawings() const;
    // An ID for a drawing: the requested one when it is not -1 and no other drawing of the
    // document (pages and table cells, `except` left out) has it, else the highest plus one.
    int32_t NewDrawingID(int32_t requested, const SVDrawing* except = nullptr) const;

    // --- Object IDs over the document (object creation) ---------------------------------
    int32_t GetMaxObjectID() const;
    bool IsObjectIDUsed(int32_t id) const;
    int32_t ResolveObjectID(int32_t requested) const;

    // --- Title and modified state --------------------------------------------------------
    const std::string& GetTitle() const { return title_; }
    void SetTitle(const std::string& title);
    bool IsModified() const { return modified_ != 0; }
    void SetModified();
    void ClearModified();
    void SetModificationTrackingOff(bool off) { trackingOff_ = off ? 1 : 0; }
    // Counts the saves (ClearModified outside an undo replay, or NoteSavedWithLoss): an undo
    // group opened before the last save cannot bring the document back to the state of its file.
    uint32_t SaveCount() const { return saveCount_; }
    // A save into a format that keeps only part of the document: it stays modified, and no state
    // from before the save counts as the state of its file any more.
    void NoteSavedWithLoss();
    uint64_t FirstChangeTime() const { return firstChangeTime_; }
    uint64_t ModificationTime() const { return modificationTime_; }
    uint32_t SerialNumber() const { return serial_; }
    bool FitsDrawingAreaToContents() const { return fitToContents_ != 0; }
    // The document's comment, saved with it and read back on open.
    std::string GetComment() const { return comment_; }
    void SetComment(const std::string& text);
    // The extent an in-place container fixed for the document (two lengths, first and second as
    // the file stores them; both 0 when none), read back on open and saved with the document.
    const double* FixInPlaceExtent() const { return fixInPlaceExtent_; }
    void SetFixInPlaceExtent(double first, double second) {
        fixInPlaceExtent_[0] = first;
        fixInPlaceExtent_[1] = second;
    }
    // Set while the word-processor link activates the document to show a marker it holds: an
    // activation then shows the drawing instead of following a lone cross-reference onward.
    bool InLinkActivation() const { return linkActivation_ != 0; }
    void SetLinkActivation(bool on) { linkActivation_ = on ? 1 : 0; }

    // --- Window, file and page -----------------------------------------------------------
    VwPort* Port() const { return port_; }
    void SetPort(VwPort* port) { port_ = port; }
    VwFileSpec* FileSpec() const { return fileSpec_.get(); }
    void SetFileSpec(std::unique_ptr<VwFileSpec> spec); // none: an empty file spec
    bool IsUntitled() const;                            // no file name yet
    uint32_t FileType() const { return fileType_; }
    void SetFileType(uint32_t type) { fileType_ = type; }
    int32_t StorageState() const { return storageState_; }
    void SetStorageState(int32_t state) { storageState_ = state; }
    bool IsInPlaceActive() const;
    const DRect& DrawingArea() const { return drawingArea_; }
    void SetDrawingArea(const DRect& area) { drawingArea_ = area; }

    struct PageLayout {
        double printScale = 1.0;
        double margins[4] = {720.0, 720.0, 720.0, 720.0};
        int16_t heightPages = 1, widthPages = 1;
        double pageHeight = 14400.0, pageWidth = 10800.0, pageOverlap = 0.0;
        uint8_t separatePages = 1, printTrimMarks = 1;
        double headerPosition = 720.0, footerPosition = 720.0;
        std::string header, footer;
        bool operator==(const PageLayout&) const = default;
    };
    PageLayout& Page() { return page_; }
    const PageLayout& Page() const { return page_; }

    // A template document: its drawings are the cells of a grid, row by row, shown at cellWidth ×
    // cellHeight pixels in a pane of paneHeight pixels (splitter included) above the current cell.
    // An ordinary document has a pane height of 0.
    struct TemplateGrid {
        int16_t paneHeight = 0, rows = 0, columns = 0, cellWidth = 0, cellHeight = 0;
    };
    TemplateGrid& Template() { return template_; }
    Rect TemplatePane(int32_t drawingIndex) const;

    // --- Settings ------------------------------------------------------------------------
    const SVSettingsMap& Settings() const { return settings_; }
    SVSettingsMap& MutableSettings() { return settings_; }
    SVSettingValue Setting(int32_t id) const; // all parts zero when absent
    void SetSetting(int32_t id, const SVSettingValue& value);
    bool SetSettingChecked(int32_t id, const SVSettingValue& value);

    // --- Change listeners and idle -------------------------------------------------------
    int32_t AddChangeListener(std::function<void(Document&)> callback);
    void RemoveChangeListener(int32_t id);
    void NotifyChangeListeners();
    void Idle();

    // --- Window bookkeeping used by the objects ------------------------------------------
    void InvalidateRect(const Rect& area); // window pixels; marks the document modified and grows the undo dirty rectangle
    // The same without marking the document modified: the area shows something else now (an
    // object's old place, a display that follows a tool) though the document did not change.
    void RepaintArea(const Rect& area);
    const Rect& UpdateArea() const { return updateArea_; }
    void ClearUpdateArea() { updateArea_ = Rect{}; } // the offscreen image is complete
    Rect& DirtyExtent() { return dirtyExtent_; }
    // The idle step's move of the dirty extent (where objects were drawn when they were last
    // recomputed) into the update area and the undo dirty rectangle; false when it was empty.
    bool FlushDirtyExtent();
    void RedrawSelection(bool wholeWindow = false);
    // One step of the moving selection outline of the current drawing in the port (the drawing
    // layer paints it: defined with the selection frame).
    void AnimateSelection(VwPort* port);
    void MarkDrawingsLayoutStale();
    // The hover reference (DocumentHover.cpp): the object under the pointer whose hit boxes are
    // highlighted on the window, and the part it was highlighted with (-1 the whole object).
    SVObject* HoverObject() const { return hoverObject_; }
    int32_t HoverPart() const { return hoverPart_; }
    // Moves the highlight to the object (none: takes it away); an object also becomes the last
    // hovered object.
    void SetHoverObject(SVObject* object);
    // Hides the highlight of the hovered object and shows the object's; nothing when the
    // reference already names the object with its present hot part. Without a window port only
    // the reference changes.
    void ChangeHover(SVObject* object);
    // Sets the reference without drawing: for a repaint that draws the highlight itself, and for
    // an object that leaves its drawing (its area is redrawn anyway).
    void SetHoverReference(SVObject* object, int32_t part);
    // The object the pointer was last over: kept when the hover is cleared (a key typed), dropped
    // when the object leaves its drawing.
    SVObject* LastHoverObject() const { return lastHoverObject_; }
    void SetLastHoverObject(SVObject* object) { lastHoverObject_ = object; }
    // The point of the last press in the window (port coordinates) while the pointer has not yet
    // left it: near it the pointer is the arrow and nothing is hovered, so the object a click just
    // made or changed is not highlighted under the resting pointer.
    bool HasDragOrigin() const { return hasDragOrigin_; }
    Point DragOrigin() const { return dragOrigin_; }
    void SetDragOrigin(Point where) {
        dragOrigin_ = where;
        hasDragOrigin_ = true;
    }
    void ClearDragOrigin() { hasDragOrigin_ = false; }
    // True while the point is within 5 pixels of the press in both directions; further away the
    // press is forgotten, and returning there later is like anywhere else.
    bool NearDragOrigin(Point where) {
        constexpr int32_t kSlop = 5;
        if (hasDragOrigin_ && where.h - dragOrigin_.h < kSlop && dragOrigin_.h - where.h < kSlop &&
            where.v - dragOrigin_.v < kSlop && dragOrigin_.v - where.v < kSlop)
            return true;
        hasDragOrigin_ = false;
        return false;
    }

    // --- New selection -------------------------------------------------------------------
    const std::set<SVObject*>& NewSelection() const { return newSelection_; }
    void AddToNewSelection(SVObject* object);
    void ClearNewSelection() { newSelection_.clear(); }
    void RemoveFromNewSelection(const SVObject* object) { newSelection_.erase(const_cast<SVObject*>(object)); }
    // Selects the objects collected for selection and empties the set.
    void ApplyNewSelection();
    // Unselects every selected object of the document's drawings without redrawing the window.
    void UnselectAllQuietly();

    // --- Undo manager (Undo.cpp) ---------------------------------------------------------
    void AddUndoCommand(std::unique_ptr<UndoCommand> record);
    void SetUndoCode(int32_t code);
    int32_t UndoCode() const;
    int32_t RedoCode() const;
    bool CanUndo() const;
    bool CanRedo() const;
    void BeginUndoGroup();
    std::unique_ptr<UndoGroup> CloseUndoGroup();
    void CommitPendingUndo();
    void CommitPendingAsRedo();
    void EndUndoGroup();
    std::unique_ptr<UndoGroup> PopUndo();
    std::unique_ptr<UndoGroup> PopRedo();
    void ReopenUndoGroup(std::unique_ptr<UndoGroup> group);
    void DiscardPendingUndo();
    // Tag changes made after a step was committed join that step: the newest group of the redo
    // stack, else of the undo stack, becomes the pending group until PutBackGroup returns it to
    // the stack it came from, its dirty area widened by the document's. False, changing nothing,
    // while a group is pending, when both stacks are empty or when the group belongs to another
    // drawing than the current one.
    bool TakeBackLastGroup(bool& fromRedo);
    void PutBackGroup(bool fromRedo);
    void ClearUndo();
    void ClearRedoStack(); // the redo part of BeginUndoGroup alone; nothing while suspended
    int32_t Undo();        // the Undo command; 0
    int32_t Redo();        // the Redo command; 0
    void PostSettingsUndo();
    void PostColorTableUndo();

    UndoGroup* PendingUndo() const { return pending_.get(); }
    size_t UndoDepth() const { return undoStack_.size(); }
    size_t RedoDepth() const { return redoStack_.size(); }
    bool IsUndoSuspended() const { return suspendCount_ > 0; }
    bool IsReplaying() const { return replaying_ != 0; }
    void SetReplaying(bool replaying) { replaying_ = replaying ? 1 : 0; }
    void SuspendUndo() { ++suspendCount_; }
    void ResumeUndo() { --suspendCount_; }
    const Rect& UndoDirtyRect() const { return undoDirty_; }
    SVObject* LastToolObject() const { return lastToolObject_; }
    void SetLastToolObject(SVObject* object) { lastToolObject_ = object; }

    // Text being edited in place in the current drawing, or none; the text layer keeps it. It is
    // kept as an object of the drawing too, for the layers below the text that clip or draw
    // around it. The one-argument form is instantiated where the text's type is complete.
    SVText* ActiveText() const { return activeText_; }
    SVObject* ActiveTextObject() const { return activeTextObject_; }
    template <class Text>
    void SetActiveText(Text* text) { SetActiveText(text, text); }
    void SetActiveText(std::nullptr_t) { SetActiveText(nullptr, nullptr); }
    void SetActiveText(SVText* text, SVObject* asObject) {
        activeText_ = text;
        activeTextObject_ = asObject;
    }

    // --- Offscreen image -----------------------------------------------------------------
    void SyncOffscreenPalette();
    int32_t EnsureOffscreenPort(bool create);
    bool CanUseOffscreen();
    bool IsOffscreenImageValid();
    bool BeginOffscreenDrawing();
    void DropOffscreenPort();
    VwPort* OffscreenPort() const { return offscreen_; }
    // The drawing area in window pixels, the page centred when the window has room; all zero
    // while the main window is hidden and the document is not active in place.
    Rect GetDrawingAreaInWindow() const;
    void ClipToDrawingArea(); // clips the window port to the drawing area
    void SetFixedDrawingArea(bool fixed) { fixedDrawingArea_ = fixed ? 1 : 0; }
    // True while the offscreen image holds the whole page rather than the visible area.
    bool HasFixedDrawingArea() const { return fixedDrawingArea_ != 0; }
    // The whole offscreen image is to be drawn again at the next update.
    void DirtyWholeOffscreen() { updateArea_ = offscreenArea_; }

    // --- List of open documents ----------------------------------------------------------
    Document* Next() const { return next_; }

private:
    friend void Document_Link(Document* document);
    friend void Document_Unlink(Document* document);
    friend struct UndoGroup;

    Rect NeededOffscreenArea() const;
    void RefreshWindowTitle();
    void ForgetWrittenProperties();

    uint8_t modified_ = 0;
    uint32_t saveCount_ = 0;
    std::string title_;
    std::string comment_;
    double fixInPlaceExtent_[2] = {0.0, 0.0};
    uint8_t linkActivation_ = 0;
    uint8_t trackingOff_ = 0;
    VwPort* port_ = nullptr;
    DRect drawingArea_{};
    int32_t storageState_ = 0;
    PageLayout page_;
    std::unique_ptr<VwFileSpec> fileSpec_;
    uint32_t fileType_ = 0;
    Document* next_ = nullptr;
    std::vector<std::unique_ptr<SVDrawing>> drawings_;
    int32_t currentDrawing_ = 0;
    uint64_t firstChangeTime_ = 0;
    uint64_t modificationTime_ = 0;
    uint32_t serial_ = 0;
    uint8_t fixedDrawingArea_ = 0;
    Rect updateArea_{};
    VwPort* offscreen_ = nullptr;
    Rect offscreenArea_{};
    Rect undoDirty_{};
    SVSettingsMap settings_;
    TemplateGrid template_;
    SVObject* lastToolObject_ = nullptr;
    Rect dirtyExtent_{};
    SVObject* hoverObject_ = nullptr;
    SVObject* lastHoverObject_ = nullptr;
    int32_t hoverPart_ = -1;
    Point dragOrigin_{};
    bool hasDragOrigin_ = false;
    std::set<SVObject*> newSelection_;
    std::vector<std::unique_ptr<UndoGroup>> undoStack_;
    std::vector<std::unique_ptr<UndoGroup>> redoStack_;
    std::unique_ptr<UndoGroup> pending_;
    uint8_t fitToContents_ = 0;
    uint8_t replaying_ = 0;
    int32_t suspendCount_ = 0;
    std::map<int32_t, std::function<void(Document&)>> listeners_;
    uint64_t listenerTime_ = 0;
    SVText* activeText_ = nullptr;
    SVObject* activeTextObject_ = nullptr;
};

// Called first when a document is destroyed, while its drawings and objects still exist, so that
// a layer above that keeps state per document (the text being edited) forgets it with the document.
using DocumentClosingHook = void (*)(Document& document);
DocumentClosingHook& Document_ClosingHook();
// Further routines told of every document that goes, after the hook above, in the order they
// were added (the automation layer cuts its clients off there).
void Document_AddClosingListener(DocumentClosingHook listener);
void Document_TellClosingListeners(Document& document);

// Called whenever a document's window or a rectangle of it is invalidated, so that answers kept
// about what the window shows (the drawing layer's hit cache) never outlive a change that is
// shown.
using DocumentInvalidationHook = void (*)();
DocumentInvalidationHook& Document_InvalidationHook();

// The list of open documents. The shell links a new document at the head and unlinks it on close.
void Document_Link(Document* document);
void Document_Unlink(Document* document);
bool Document_IsOpen(const Document* document);
Document* Document_First();
// Seeds the serial counter (the shell does it at start-up) and reads it.
void Document_SetSerialCounter(uint32_t value);
uint32_t Document_SerialCounter();
// The drawing area of a document window in port pixels, as the window layer computes it (the
// visible drawing rectangle where it meets the page). None installed: the page centred in the
// window's client area.
using DrawingAreaQuery = Rect (*)(const Document& document);
DrawingAreaQuery& Document_DrawingAreaQuery();
// Set once the offscreen image is known to match the window; the window layer clears it.
bool& Document_OffscreenImageValid();
// The process-wide minimum bond length; BondLength is kept at four times it or more.
double Document_MinimumLength();
void Document_SetMinimumLength(double length);
// A template document: its template grid holds at least one row.
bool Document_IsTemplate(Document* document);
// Whether a document is edited in place in a container, as the OLE server answers it; the shell
// installs it. None installed: no document is.
using InPlaceQuery = bool (*)(const Document* document);
void Document_SetInPlaceQuery(InPlaceQuery query);
