/*
 * Copies a selection to the clipboard as line notation text and pastes notation or names back as
 * objects. A copy first widens the selection to whole structures where a context drawing is given,
 * then checks it, exports it into a string and puts that string on the clipboard. A paste ends
 * text editing, inserts into the current drawing and closes one undo group. The command adapters
 * at the end of the unnamed namespace lead into the two handle functions.
 */
#include "shell/TextNotationCommands.h"

#include <memory>
#include <string>

#include "analysis/CheckStructureCommand.h"
#include "analysis/ChemicalAnalysis.h"
#include "clipboard/Clipboard.h"
#include "clipboard/CopyPaste.h"
#include "clipboard/ExportByType.h"
#include "clipboard/ScrapFormats.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "framework/Port.h"
#include "framework/portable/Stream.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "app/BusyCursor.h"
#include "app/CommandRegistry.h"
#include "app/DocumentBinding.h"
#include "text/SVText.h"
#include "text/TextEditing.h"

namespace {

constexpr int32_t kUndoPaste = 212;
constexpr int32_t kWarningsDialog = 284;

// The structure warnings before a copy: the analysis status, or -128 when the user stops (or,
// strict, whenever there are warnings).
OSErr CheckBeforeCopy(SvSelection& selection, bool strict) {
    // With the preference off even a strict copy goes ahead unchecked. With it on, a strict copy
    // with one problem shows the warnings and still ends in userCanceledErr, whereas the other
    // mode leaves the decision to CheckStructure.
    if (!Prefs_App().checkStructure) return noErr;
    if (!strict) return CheckStructure(selection, false);
    ChemicalAnalysis analysis(selection, false);
    if (const OSErr status = analysis.Status()) return status;
    if (analysis.ProblemCount() == 0) return noErr;
    analysis.ShowWarnings(kWarningsDialog);
    return userCanceledErr;
}

// Puts the same text under both types, whichever notation it holds. Once the clipboard is open it
// is closed on every path, even after a failed put, and the first error wins: if the first put
// gives -108 and the close gives 0, the second put is skipped and -108 is returned.
OSErr PutNotation(const std::string& text) {
    if (const OSErr status = Clipboard_Open()) return status;
    OSErr status = Clipboard_PutData(text, TypeCode_Make("TEXT"));
    if (status == noErr) status = Clipboard_PutData(text, TypeCode_Make("SLN "));
    const OSErr closed = Clipboard_Close();
    return status != noErr ? status : closed;
}

// From a context menu over a drawing, whole structures are copied: the outermost group of every
// selected object is selected for the copy, and the selection before comes back afterwards.
class WholeStructures {
public:
    // A null drawing or a missing selection leaves changed_ false, which is what keeps the
    // destructor from touching drawing_. before_ is a copy of the members, so selecting more
    // objects below does not alter what will be restored.
    explicit WholeStructures(SVDrawing* drawing) : drawing_(drawing) {
        SvSelection* selection = drawing_ ? Drawing_UserSelection(drawing_, true) : nullptr;
        if (!selection) return;
        before_ = selection->Members();
        SVObjectSet outermost;
        for (SVObject* object : before_)
            object->AddOutermostToSet(outermost, true);
        if (outermost.size() == before_.size()) return;
        changed_ = true;
        for (SVObject* object : outermost)
            object->SetSelected(true);
        drawing_->NoteSelectionChanged();
    }
    // Everything in the drawing is unselected first, because the constructor only added to the
    // selection; reselecting before_ alone would leave the added groups selected. The drawing must
    // therefore outlive this object.
    ~WholeStructures() {
        if (!changed_) return;
        for (SVObject* object : drawing_->Objects())
            object->SetSelected(false);
        for (SVObject* object : before_)
            object->SetSelected(true);
        drawing_->NoteSelectionChanged();
        drawing_->SelectionFrameStale() = true;
        if (Document* document = drawing_->GetDocument(); document && document->Port())
            InvalidateRect(document->Port()->window, nullptr, FALSE);
    }

private:
    SVDrawing* drawing_;
    SVObjectSet before_;
    bool changed_ = false;
};

OSErr CopyAsTextCommand(SvSelection* selection, CommandId id) {
    return CopyAsText_Handle(id, selection, false);
}

OSErr PasteSpecialTextCommand(Document* document, CommandId id) {
    return PasteSpecialText_Handle(document, id);
}

} // namespace

OSErr CopyAsText_Handle(int32_t command, SvSelection* selection, bool strict) {
    if (command != kCmdCopyAsSmiles && command != kCmdCopyAsSln) return paramErr;
    if (!selection) return paramErr;
    SVDrawing* contextDrawing = nullptr;
    if (auto mouse = CommandHandler_Services().mouseDrawing) contextDrawing = mouse();
    // Must stay a named local ahead of the check: the widened selection then holds through both
    // the check and the export, and the destructor restores the old one on every return below,
    // errors included.
    WholeStructures whole(contextDrawing);
    if (const OSErr status = CheckBeforeCopy(*selection, strict)) return status;
    std::string text;
    OSErr status;
    {
        // The inner block ends the stream's life before text is read, so nothing is still writing
        // to the string when it is tested and copied.
        VwOutStreamString stream(text);
        status = Document_ExportByType(TypeCode_Make(command == kCmdCopyAsSmiles ? "SMI~" : "SLN~"),
                                       selection, stream, 0, 0);
    }
    // An export that succeeds with no text leaves the clipboard as it was and still returns noErr.
    if (status == noErr && !text.empty()) status = PutNotation(text);
    return status;
}

OSErr PasteSpecialText_Handle(Document* document, int32_t command) {
    if (command != kCmdPasteSmiles && command != kCmdPasteName) return paramErr;
    if (!document || !Document_CanChange(document)) return noErr;
    BusyCursor busy(1.0);
    document->UnselectAllQuietly();
    Document_EndTextEditing(document);
    document->SetUndoCode(kUndoPaste);
    document->ClearNewSelection();
    SVDrawing* drawing = document->CurrentDrawing();
    if (!drawing) return noErr;
    // Has to be taken before the insertion, as a copy: it is the baseline against which the
    // objects created by the paste are told from those already there.
    const SVObjectSet before(drawing->Objects().begin(), drawing->Objects().end());
    auto text = std::make_unique<SvTextScrapData>(command == kCmdPasteSmiles ? 1 : 2);
    // Insert runs only when Fetch succeeded. If either fails, the pending undo is dropped and the
    // command still returns noErr, so callers cannot learn from the status whether anything was
    // pasted.
    const bool inserted = text->Fetch() && text->Insert(drawing, 0);
    if (!inserted) {
        document->DiscardPendingUndo();
        return noErr;
    }
    Paste_RecordCreatedObjects(*drawing, before);
    // Tool, selection and repaint matter only for a window that can be seen. A document without a
    // port, or with an invisible window, skips them but still has its undo group closed below.
    if (document->Port() && document->Port()->windowKind != kWindowInvisible) {
        Document_SetTool(document, TypeToolLasso, -1);
        document->ApplyNewSelection();
        drawing->NoteSelectionChanged();
        drawing->SelectionFrameStale() = true;
        InvalidateRect(document->Port()->window, nullptr, FALSE);
    }
    document->EndUndoGroup();
    return noErr;
}

// Ids that already have a handler are passed over, so calling this again adds nothing. Each
// handler receives the id it was registered with, which lets one adapter serve both copy commands
// and another both paste commands.
void TextNotationCommands_Register() {
    for (CommandId id : {kCmdCopyAsSmiles, kCmdCopyAsSln})
        if (!CommandHandler_IsRegistered(id)) (new OSErrCommandHandlerWhichobjCmd(id, CopyAsTextCommand))->SetOwned(true);
    for (CommandId id : {kCmdPasteSmiles, kCmdPasteName})
        if (!CommandHandler_IsRegistered(id))
            (new OSErrCommandHandlerDocCmd(id, PasteSpecialTextCommand))->SetOwned(true);
}
