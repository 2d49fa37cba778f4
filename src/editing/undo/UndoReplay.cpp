// The editing layer's steps around the replay of an undo group, and their installation.
#include "editing/undo/UndoReplay.h"

#include <memory>
#include <string>
#include <vector>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "editing/commands/ObjectDeletion.h"
#include "editing/undo/ObjectUndoRecords.h"
#include "text/TextUndoRecords.h"
#include "document/selection/DrawingSelections.h"
#include "app/ToolState.h"
#include "app/BusyCursor.h"
#include "app/CommandRegistry.h"
#include "app/DocumentWindows.h"
#include "document/Undo.h"
#include "drawing/DocumentPrinting.h"
#include "drawing/PrintRecord.h"
#include "text/SVText.h"
#include "text/TextStyleCommands.h"
#include "framework/CommandIds.h"

namespace {

bool IsAlternativeGroup(SVText* text) {
    const SelectionServices& services = Selection_Services();
    // A missing service counts as "not an alternative group", so the caller falls back to the text
    // tool.
    if (!text || !services.textObject || !services.alternativeGroup) return false;
    SVObject* object = services.textObject(text);
    // Only there to receive the name the service hands back; the answer rests on the returned
    // pointer alone.
    std::string name;
    return object && services.alternativeGroup(object, name) != nullptr;
}

// The busy cursors of the replays in progress (one a replay).
std::vector<std::unique_ptr<BusyCursor>>& ReplayCursors() {
    static std::vector<std::unique_ptr<BusyCursor>> cursors;
    return cursors;
}

// The selection goes quietly before the records run; its frame is redrawn.
void UnselectBeforeReplay(Document& document) {
    // Works on a copy, so the loop below does not depend on the document's own set while objects
    // are being deselected.
    const std::set<SVObject*> selected = document.SelectedObjects();
    if (selected.empty()) return;
    // The frame must be read while the objects are still selected. The drawing of the first
    // selected object supplies it.
    if (SVDrawing* drawing = (*selected.begin())->GetDrawing())
        document.InvalidateRect(drawing->SelectionFrame());
    for (SVObject* object : selected)
        object->SetSelected(false);
}

} // namespace

void UndoReplay_Before(Document& document, UndoGroup& group) {
    // Pushed ahead of the early return for a group without a remembered text, because
    // UndoReplay_After pops one cursor whether or not there was a text.
    ReplayCursors().push_back(std::make_unique<BusyCursor>(1.0));
    UnselectBeforeReplay(document);
    SVText* text = group.activeTextAtStart;
    if (!text) return;
    // The tool is compared by type first, so a tool that already fits is not set again and keeps
    // its state.
    const int32_t type = ToolState().type;
    if (IsAlternativeGroup(text)) {
        if (type != TypeToolAltGroup) Document_SetTool(&document, TypeToolAltGroup, 0);
    } else if (type != TypeToolText) {
        Document_SetTool(&document, TypeToolText, 0);
    }
}

void UndoReplay_After(Document& document, UndoGroup&) {
    if (!document.SelectedObjects().empty() && ToolState().type != TypeToolLasso)
        Document_SetTool(&document, TypeToolLasso, -1);
    // The tool state is read afresh, so a switch to the lasso made just above counts as well.
    if (ToolState().type == TypeToolLasso) document.MarkDrawingsLayoutStale();
    document.InvalidateRect(document.UpdateArea());
    // Destroys the cursor of the replay begun last, which ends the busy state. The test keeps a
    // call without a matching UndoReplay_Before from popping an empty vector.
    if (!ReplayCursors().empty()) ReplayCursors().pop_back();
}

namespace {


// With no document the command does nothing and still reports success.
OSErr UndoCommand_Undo(Document* document) {
    if (document) document->Undo();
    return noErr;
}

OSErr UndoCommand_Redo(Document* document) {
    if (document) document->Redo();
    return noErr;
}

// The page a settings undo record keeps beside the settings: the print record's orientation
// (1 landscape, 0 portrait) and the window's page, which follows a page put back.
int32_t PageOrientation(const Document& document) {
    const std::shared_ptr<PrintRecord> record = Document_GetPrintRecord(document);
    // A document without a print record has no orientation to remember, which is kept distinct
    // from portrait (0).
    if (!record) return UndoSettingsCommand::kNoOrientation;
    return record->IsLandscape() ? 1 : 0;
}

void SetPageOrientation(Document& document, int32_t orientation) {
    const std::shared_ptr<PrintRecord> record = Document_GetPrintRecord(document);
    // Leaves the print record untouched when it already has the wanted orientation; 1 means
    // landscape and any other value portrait.
    if (!record || (orientation == 1) == record->IsLandscape()) return;
    if (orientation == 1)
        record->SetLandscape();
    else
        record->SetPortrait();
}

void PageChanged(Document& document) { DocWindows_PageChanged(&document); }

} // namespace

// The command handlers are created only if their IDs are still free, so an earlier registration
// stays in force. The rest are plain assignments to hook slots: a later assignment to the same
// slot replaces the one made here.
void Editing_InstallUndo() {
    // Edit > Undo (Ctrl+Z) and Redo (Ctrl+Shift+Z) of the front document.
    if (!CommandHandler_IsRegistered(kCmdUndo))
        (new OSErrCommandHandlerDoc(kCmdUndo, UndoCommand_Undo))->SetOwned(true);
    if (!CommandHandler_IsRegistered(kCmdRedo))
        (new OSErrCommandHandlerDoc(kCmdRedo, UndoCommand_Redo))->SetOwned(true);
    SVDrawing::CreationRecord() = &Editing_CreationRecord;
    Objects_DeletionRecord() = &Editing_DeletionRecord;
    UndoGroup::Hooks().before = &UndoReplay_Before;
    UndoGroup::Hooks().after = &UndoReplay_After;
    UndoSettingsCommand::Hooks() = {&PageOrientation, &SetPageOrientation, &PageChanged};
    Text_WidthRecord() = &Editing_TextWidthRecord;
    Text_LineHeightRecord() = &Editing_LineHeightRecord;
    Text_JustificationRecord() = &Editing_TextJustRecord;
    Text_CharactersRecord() = &Editing_TitleTextRecord;
    // A constructor has no address to store, so a lambda without captures stands in for the
    // factory function.
    Text_ColorRecord() = [](SVObject* object) -> std::unique_ptr<UndoCommand> {
        return std::make_unique<UndoColorObject>(object);
    };
    Selection_Services().deleteMembers = &Selection_DeleteMembers;
}
