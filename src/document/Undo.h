// The undo manager's records: UndoCommand (one undoable change), UndoGroup (the records of one
// step with the state to restore around them) and SVUndoSuspender (switches recording off for a
// scope). The stacks and the posting rules live on Document (Undo.cpp).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "document/Document.h"
#include "document/SVSettings.h"
#include "framework/portable/Geometry.h"

class Document;
class SVDrawing;
class SVObject;
class SVText;
struct VwHandle;
struct SVCheckEntry; // one entry of a drawing's structure-check list (SVDrawing.h)

// Action codes: string-table ids of the names the Edit menu shows.
namespace UndoCode {
constexpr int32_t None = 200;
constexpr int32_t BondCrossing = 201;
constexpr int32_t Drawing = 202;
constexpr int32_t Move = 203;
constexpr int32_t AtomLabelChange = 204;
constexpr int32_t Resize = 205;
constexpr int32_t BondChange = 206;
constexpr int32_t Delete = 207;
constexpr int32_t Typing = 210;
constexpr int32_t StyleChange = 211;
constexpr int32_t Grouping = 214;
constexpr int32_t Rotate = 219;
constexpr int32_t Remove = 244; // bond removal, and an object put back into its drawing
constexpr int32_t ColorChange = 222;
constexpr int32_t SettingsChange = 225;
constexpr int32_t VisibilityChange = 250;
constexpr int32_t IndicatorChange = 251;
} // namespace UndoCode

// The name of an action code ("Move" for 203); "not available" for 200 and unknown codes.
const char* UndoCode_Name(int32_t code);

// One undoable change. Undo posts the inverse record into the document, then puts the saved
// state back through the object's ordinary setters.
class UndoCommand {
public:
    UndoCommand(Document* document, int32_t code) : code_(code), document_(document) {}
    virtual ~UndoCommand() = default;
    UndoCommand(const UndoCommand&) = delete;
    UndoCommand& operator=(const UndoCommand&) = delete;

    virtual void Undo() {}

    int32_t Code() const { return code_; }
    Document* GetDocument() const { return document_; }
    // Posts a record into this record's document (the inverse, from Undo).
    void Post(std::unique_ptr<UndoCommand> record) const;
    // True for the record of template page changes, which keeps a reopened group on its drawing.
    virtual bool IsTemplatePageChange() const { return false; }

private:
    int32_t code_;
    Document* document_;
};

// The records posted while one message was handled and the state to restore around them.
struct UndoGroup {
    explicit UndoGroup(Document& document); // captures the state at the start of the step
    ~UndoGroup();
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

    // Performs the records last first with the replay flag set, deleting each, then restores
    // the selection, active text, modified flag and structure-check lists.
    void Perform(Document& document);
    bool HoldsTemplatePageChange() const;

    // What the editing layer adds around a replay: before the records (the tool that goes with
    // the remembered text) and after the selection is restored (the selection tool). None: nothing.
    struct ReplayHooks {
        void (*before)(Document& document, UndoGroup& group) = nullptr;
        void (*after)(Document& document, UndoGroup& group) = nullptr;
    };
    static ReplayHooks& Hooks();

    std::vector<std::unique_ptr<UndoCommand>> records;
    std::set<SVObject*> restoreSelection;
    std::set<SVObject*> selectionAtStart;
    SVText* activeTextAtStart = nullptr;
    SVObject* activeTextObjectAtStart = nullptr;
    Rect dirty{};
    int32_t drawingIndex = 0;
    uint8_t wasModified = 0;
    uint32_t saveCount = 0; // the document's save count when the group was opened
    std::map<SVDrawing*, std::vector<SVCheckEntry>> checkLists;
    std::map<SVDrawing*, uint8_t> checkListsStale;
    int32_t code = UndoCode::None;
};

// Code 225 "Settings Change": the document's settings map, page layout (size, pages, margins),
// print record orientation and window palette colours before a settings change (posted by
// Document::PostSettingsUndo).
class UndoSettingsCommand : public UndoCommand {
public:
    // What the layers above keep with the page: the orientation of the document's print record
    // (kNoOrientation without one), and the work that makes the window take a changed page.
    static constexpr int32_t kNoOrientation = -1;
    struct PageHooks {
        int32_t (*orientation)(const Document& document) = nullptr;
        void (*setOrientation)(Document& document, int32_t orientation) = nullptr;
        void (*pageChanged)(Document& document) = nullptr;
    };
    static PageHooks& Hooks();

    explicit UndoSettingsCommand(Document* document);
    ~UndoSettingsCommand() override;
    void Undo() override;

private:
    std::map<int32_t, SVSettingValue> settings_;
    Document::PageLayout page_;
    int32_t orientation_ = kNoOrientation;
    VwHandle* colors_ = nullptr; // owned colour table, or none
};

// Code 222 "Color Change": the window palette's colours before the palette changes.
class UndoColorTable : public UndoCommand {
public:
    UndoColorTable(Document* document, VwHandle* colors); // takes the table
    ~UndoColorTable() override;
    void Undo() override;

private:
    VwHandle* colors_;
};

// Raises the document's undo suspend counter for its lifetime (lowered once, on Release or
// destruction). A missing document is allowed and changes nothing.
class SVUndoSuspender {
public:
    explicit SVUndoSuspender(Document* document);
    ~SVUndoSuspender() { Release(); }
    SVUndoSuspender(const SVUndoSuspender&) = delete;
    SVUndoSuspender& operator=(const SVUndoSuspender&) = delete;
    void Release();

private:
    Document* document_;
};
