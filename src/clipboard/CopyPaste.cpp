/*
 * Carries drawing objects to and from the Windows clipboard and runs the Edit commands on them. A
 * copy goes out as a picture object, through the OLE layer or as formats made at once, and the
 * last of these shares Clipboard_PutAll with the picture case. A paste notes which objects exist,
 * lets the format readers insert with the clipboard's picture as fallback, and then treats
 * whatever is new as its result: recorded for undo, selected and, for a drop, moved. The command
 * handlers at the end choose between the text being edited and the objects.
 */
#include "clipboard/CopyPaste.h"

#include <windows.h>

#include <memory>
#include <vector>

#include "clipboard/Clipboard.h"
#include "clipboard/ExportByType.h"
#include "clipboard/PictureScrap.h"
#include "clipboard/ScrapFormats.h"
#include "clipboard/portable/SharedExportTree.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "framework/ColorTable.h"
#include "framework/Picture.h"
#include "framework/Port.h"
#include "framework/ResourceStrings.h"
#include "graphics/SVPictDesc.h"
#include "app/ProgressWindow.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "app/BusyCursor.h"
#include "app/CommandRegistry.h"
#include "app/ContextClick.h"
#include "app/DocumentWindows.h"
#include "app/DocumentBinding.h"
#include "app/MenuStateServices.h"
#include "app/Messages.h"
#include "text/SVText.h"
#include "text/TextEditing.h"

namespace {

constexpr int32_t kUndoPaste = 212;
constexpr int16_t kMsgClipboardEmpty = 557;
constexpr int16_t kStrCopying = 23, kStrCutting = 29;

// Message 557 for the report of an empty clipboard.
OSErr StoreClipboardEmpty() {
    std::string text;
    return Err_SetMessageText(Rsrc_GetString(text, kMsgClipboardEmpty));
}

// Centres the new objects on the drop point.
void MoveToDropPoint(SVDrawing& drawing, const SVObjectSet& objects, const DPoint& drop) {
    SvSetSelection set(&drawing, true, objects);
    // The bounds of the whole set are taken once, before anything moves, so the objects keep their
    // places relative to each other. With left 10, right 30 and a drop at x 100, everything shifts
    // by 100 - 20 = 80.
    const DRect bounds = set.Bounds();
    VwTransform t;
    Transform_SetIdentity(t);
    Transform_Translate(t, drop.x - (bounds.left + bounds.right) / 2, drop.y - (bounds.top + bounds.bottom) / 2);
    for (SVObject* object : set.OrderedObjects())
        object->Transform(t);
}

void InvalidateSelection(Document& document, SVDrawing& drawing) {
    // Marked stale even when there is no selection or view to invalidate below.
    drawing.SelectionFrameStale() = true;
    if (SvLassoedOnly* selection = Drawing_UserSelection(&drawing, true); selection && drawing.View())
        document.InvalidateRect(drawing.View()->DocRectToPixels(selection->BoundsWithAttached()));
}

// The drawing under the mouse counts only when it belongs to this document; a hit in another
// window falls back to the current drawing. The result can be null, which callers have to handle.
SVDrawing* TargetDrawing(Document* document) {
    if (auto mouse = CommandHandler_Services().mouseDrawing)
        if (SVDrawing* drawing = mouse(); drawing && drawing->GetDocument() == document) return drawing;
    return document->CurrentDrawing();
}

void SelectAll(Document* document) {
    Document_SetTool(document, TypeToolLasso, -1);
    SVDrawing* drawing = TargetDrawing(document);
    if (!drawing) return;
    // An empty drawing has nothing to show selected: only its frame is taken again.
    drawing->SelectionFrameStale() = true;
    if (drawing->Objects().empty()) return;
    for (SVObject* object : drawing->Objects())
        object->SetSelected(true);
    // Told once, after all the flags are set, rather than for each object.
    drawing->NoteSelectionChanged();
    if (document->Port()) InvalidateRect(document->Port()->window, nullptr, FALSE);
}

// Shared by Cut and Copy. With nothing selected it answers noErr and leaves the clipboard alone.
OSErr CopyWithProgress(Document* document, int16_t textId, bool cut) {
    SvLassoedOnly* selection = Document_Selection(document);
    if (!selection || selection->Members().empty()) return noErr;
    std::string text;
    Progress_Begin(Rsrc_GetString(text, textId), 2 * selection->CountMembers(), 0);
    // A cut deletes only after this succeeds, so a failed or cancelled copy leaves the objects in
    // the drawing.
    const OSErr status = Document_CopySelection(document);
    Progress_End(noErr);
    // The editing layer's deletion of the members, through the selection.
    if (status == noErr && cut) selection->SvSelection::DeleteMembers(1);
    return status;
}

// The last resort of a paste: the clipboard's picture placed as a picture object. Like the
// readers it records nothing itself; the paste posts the creation of what it made.
bool PastePictureItself(SVDrawing* drawing, int16_t mode) {
    SvPictureScrapData picture;
    // Without a picture the paste has found nothing at all, and Document_Paste goes on to its
    // failure path.
    if (!picture.Fetch()) return false;
    SVUndoSuspender suspended(drawing->GetDocument());
    return picture.InsertPicture(drawing, mode, true, 0);
}

} // namespace

// Finds the new objects by comparing the drawing with the earlier set, and sorts them into atoms,
// bonds and the rest. New objects met as bond, arrow, atom are recorded and returned as atom,
// bond, arrow.
std::vector<SVObject*> Paste_RecordCreatedObjects(SVDrawing& drawing, const SVObjectSet& before) {
    // What hangs on atoms and bonds goes first on undo, atom labels with their atoms.
    std::vector<SVObject*> atoms, bonds, others;
    for (SVObject* object : drawing.Objects()) {
        if (before.count(object)) continue;
        // A label gets no record, no place in the new selection and no entry in the returned list.
        if (const auto* text = dynamic_cast<const SVText*>(object); text && text->IsLabel()) continue;
        (object->Kind() == SVObjectKind::Atom ? atoms : object->Kind() == SVObjectKind::Bond ? bonds : others)
            .push_back(object);
    }
    atoms.insert(atoms.end(), bonds.begin(), bonds.end());
    atoms.insert(atoms.end(), others.begin(), others.end());
    for (SVObject* object : atoms) {
        // The record maker may be unset; the objects are then still selected and returned, but no
        // undo record is posted.
        if (auto record = SVDrawing::CreationRecord()) object->PostUndo(record(object));
        if (Document* document = drawing.GetDocument()) document->AddToNewSelection(object);
    }
    return atoms;
}

OSErr Document_CopySelection(Document* document) {
    SvLassoedOnly* selection = document ? Document_Selection(document) : nullptr;
    if (!selection) return paramErr;
    // Runs before this function puts anything on the clipboard; a nonzero status, such as the
    // user's stop, ends the copy here.
    if (auto check = Export_Services().checkBeforeCopy; check && Prefs_App().checkStructure)
        if (const OSErr status = check(*selection)) return status;
    // Lives until the function returns, so it spans whichever of the three ways of copying is
    // taken.
    ExportTreeHold hold;
    // A single picture object goes as that picture and the interchange data alone.
    if (selection->CountMembers() == 1)
        if (const auto* only = dynamic_cast<const SVPictDesc*>(*selection->Members().begin());
            only && only->Picture()) {
            // The clipboard gets a copy because the VwPict is disposed of below, while the
            // drawing's object keeps its own.
            VwPict* copy = new VwPict(*only->Picture());
            std::unique_ptr<ScrapList> list = ScrapList_SVX();
            list->ProduceAll(*selection, true);
            const OSErr status = Clipboard_PutAll(copy, *list, true);
            Picture_Dispose(copy);
            return status;
        }
    // Through the OLE layer's data object the formats are made when another program asks.
    if (Clipboard_Ole().copy && Clipboard_Ole().copy(document) == noErr) return noErr;
    // Otherwise the formats and the picture, with the structure formats inside it, are made now
    // and put at once.
    const bool text = selection->SingleLabeledAtom() || selection->SingleText();
    std::unique_ptr<ScrapList> list = ScrapList_Copy(text);
    // Stays null if rendering yields no picture; Clipboard_PutAll then puts the list alone.
    VwPict* picture = nullptr;
    Selection_RenderPicture(*selection, &picture, *list, false, 0);
    const OSErr status = Clipboard_PutAll(picture, *list, true);
    Picture_Dispose(picture);
    return status;
}

// The first failure is the one reported: picture, then list, then closing. If the picture
// succeeds, the list fails with -108 and closing fails too, the answer is -108.
OSErr Clipboard_PutAll(VwPict* picture, ScrapList& list, bool open) {
    // With open false the caller must already hold the clipboard open, and closing it stays with
    // the caller. If opening fails there is nothing to close.
    if (open)
        if (const OSErr status = Clipboard_Open()) return status;
    const OSErr drawn = picture ? Clipboard_PutPicture(picture) : noErr;
    // Tried even when the picture failed, so the other formats can still arrive.
    const OSErr listed = list.PutAll(true, false);
    const OSErr put = drawn != noErr ? drawn : listed;
    const OSErr closed = open ? Clipboard_Close() : noErr;
    return put != noErr ? put : closed;
}

bool Clipboard_CanPaste() {
    VwPasteContext* context = Clipboard_Access().currentContext ? Clipboard_Access().currentContext() : nullptr;
    // With no context to ask, Paste stays enabled, and the paste itself finds out whether there is
    // anything to insert.
    if (!context) return true;
    const bool offered = ScrapList_Paste()->IsAnyOffered(context);
    VwReference::Release(context);
    return offered;
}

bool Document_Paste(SVDrawing* drawing, int16_t mode, const DPoint* dropPoint) {
    if (!drawing || !drawing->GetDocument()) return false;
    Document& document = *drawing->GetDocument();
    BusyCursor busy(1.0);
    // An earlier step still pending is committed first; otherwise the discard after a failed paste
    // would take it away too.
    if (document.PendingUndo()) document.CommitPendingUndo();
    document.UnselectAllQuietly();
    Document_EndTextEditing(&document);
    document.SetUndoCode(kUndoPaste);
    // Emptied so that ApplyNewSelection below selects what this paste made and nothing from an
    // earlier command.
    document.ClearNewSelection();

    // Must be taken before any reader runs: an object missing from this set counts as pasted. With
    // 5 objects before and 8 after, 3 are new.
    const SVObjectSet before(drawing->Objects().begin(), drawing->Objects().end());
    std::unique_ptr<ScrapList> list = ScrapList_Paste();
    bool inserted = list->PasteFirstAvailable(drawing, mode);
    if (!inserted) inserted = PastePictureItself(drawing, mode);
    if (!inserted) {
        // Modes other than 4 fail without an alert, and the caller learns of it from the false
        // result.
        if (mode == 4) Err_ReportIfError(kAlertStop, StoreClipboardEmpty(), drawing);
        document.DiscardPendingUndo();
        return false;
    }
    // Has to precede ApplyNewSelection, since it fills the new selection.
    const std::vector<SVObject*> created = Paste_RecordCreatedObjects(*drawing, before);

    Document_SetTool(&document, TypeToolLasso, -1);
    document.UnselectAllQuietly();
    document.ApplyNewSelection();
    // A reader can report success and yet add nothing but labels, leaving no created objects to
    // centre.
    if (dropPoint && !created.empty()) {
        const SVObjectSet objects(created.begin(), created.end());
        MoveToDropPoint(*drawing, objects, *dropPoint);
    }
    drawing->NoteSelectionChanged();
    InvalidateSelection(document, *drawing);
    if (document.Port()) InvalidateRect(document.Port()->window, nullptr, FALSE);
    // Closed last, so that the creation records and the move to the drop point fall within one
    // group.
    document.EndUndoGroup();
    return true;
}

OSErr Document_NewFromScrap(Document* source, Document*& out, SvScrapData& scrap) {
    if (!source) return paramErr;
    Document* made = nullptr;
    if (const OSErr status = DocWindows_NewDocument(made, nullptr, kWindowInvisible, 0)) return status;
    if (!made) return memFullErr;
    made->MutableSettings() = source->Settings();
    // The inserted objects are the new document's starting content, so they leave no step to undo.
    made->SuspendUndo();
    const bool inserted = scrap.Insert(made->CurrentDrawing(), 1);
    made->ResumeUndo();
    if (!inserted) {
        made->ClearModified();
        DocWindows_Close(made);
        return memFullErr;
    }
    VwPalette* from = source->Port() ? source->Port()->palette : nullptr;
    VwPalette* into = made->Port() ? made->Port()->palette : nullptr;
    // Either document may lack a window, and the colours are then skipped without failing. Each
    // index must exist in both palettes: if one has 3 entries, index 2 is copied and index 3 is
    // not.
    if (from && into)
        for (int32_t index : {3, 2})
            if (index < Palette_GetCount(from) && index < Palette_GetCount(into)) {
                RGBColor colour;
                Palette_SetEntry(into, index, Palette_GetEntry(from, index, colour));
            }
    out = made;
    return noErr;
}

// Commands that alter the document first ask Document_CanChange, and a refusal answers noErr, as
// if done. Copy and Select All skip that question.
OSErr Document_EditCommand(Document* document, int32_t command) {
    if (!document) return noErr;
    switch (command) {
    case 50:
        if (!Document_CanChange(document)) return noErr;
        return CopyWithProgress(document, kStrCutting, true);
    case 51:
        return CopyWithProgress(document, kStrCopying, false);
    case 52:
        if (!Document_CanChange(document)) return noErr;
        // The result is dropped because mode 4 has already told the user about a failure.
        Document_Paste(TargetDrawing(document), 4, nullptr);
        return noErr;
    case 53: {
        if (!Document_CanChange(document)) return noErr;
        SvLassoedOnly* selection = Document_Selection(document);
        // A tag picked on its own is no member, but it goes too.
        if (selection && !selection->AllMembers().empty()) {
            // The qualified name calls SvSelection's own version, whatever the lasso selection's
            // class may override.
            selection->SvSelection::DeleteMembers(1);
            if (document->Port()) InvalidateRect(document->Port()->window, nullptr, FALSE);
        }
        return noErr;
    }
    case 54:
        SelectAll(document);
        return noErr;
    case 63: // Insert Graphic: the chosen files' objects go into the current drawing
        if (!Document_CanChange(document)) return noErr;
        return DocWindows_OpenCommand(document, true);
    default:
        return noErr;
    }
}

namespace {

// Cut, Copy, Paste, Clear and Select All go to the text being edited when there is one.
OSErr EditCommands_Handle(Document* document, CommandId id) {
    if (!document) return noErr;
    if (SVText* text = document->ActiveText()) {
        Drawing_TextEditCommand(text->GetDrawing(), id);
        return noErr;
    }
    return Document_EditCommand(document, id);
}

// Select All chosen from a context menu opened on the paper outside the text being edited there
// (beyond its frame, widened by 4 pixels) is meant for the objects: the edit is committed first.
// Otherwise, and from the menu bar, it goes where the other Edit commands go.
OSErr SelectAll_Handle(Document* document, CommandId id) {
    if (!document) return noErr;
    // Each lookup depends on the one before, and a null anywhere leads straight to the ordinary
    // handling at the end.
    SVDrawing* clicked = Mouse_GetDrawing();
    SvAllObjects* all = clicked ? Drawing_AllObjects(clicked, true) : nullptr;
    SVText* text = all ? all->ActiveText() : nullptr;
    Ter* engine = text ? Document_TextEngine(document) : nullptr;
    if (engine && clicked->View()) {
        DPoint at;
        Mouse_GetDocPoint(at);
        const SVViewTransform& view = *clicked->View();
        // Point takes the vertical coordinate first, hence y before x.
        if (!engine->HitsFrame(Point{View_DocToPixelY(view, at.y), View_DocToPixelX(view, at.x)}))
            Drawing_CommitTextEdit(text->GetDrawing());
    }
    // After a commit there should be no active text left, so this same call then reaches the
    // objects.
    return EditCommands_Handle(document, id);
}

} // namespace

void Clipboard_InstallCommands() {
    Clipboard_Install();
    // An id that already has a handler keeps it. No pointer to a new handler is kept here;
    // SetOwned hands over its lifetime.
    for (CommandId id : {50, 51, 52, 53})
        if (!CommandHandler_IsRegistered(id)) (new OSErrCommandHandlerDocCmd(id, EditCommands_Handle))->SetOwned(true);
    if (!CommandHandler_IsRegistered(54)) (new OSErrCommandHandlerDocCmd(54, SelectAll_Handle))->SetOwned(true);
    MenuState_Services().canPaste = Clipboard_CanPaste;
    MenuState_Services().clipboardHasText = [] { return Clipboard_HasFormat(TypeCode_Make("TEXT")); };
}
