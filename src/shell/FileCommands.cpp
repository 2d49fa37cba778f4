// The file commands and the quit routine.
#include "shell/FileCommands.h"
#include "shell/FolderMenus.h"

#include "clipboard/Clipboard.h"
#include "clipboard/DocumentWriter.h"
#include "document/Document.h"
#include "framework/AppFrame.h"
#include "framework/FileSpec.h"
#include "framework/Port.h"
#include "framework/Window.h"
#include "settings/Preferences.h"
#include "shell/AppMain.h"
#include "app/CommandRegistry.h"
#include "shell/DocWindow.h"
#include "app/DocumentBinding.h"
#include "shell/MenuState.h"
#include "shell/Menus.h"
#include "shell/SaveAs.h"
#include "framework/CommandIds.h"

#include <windows.h>

#include <map>

namespace {

constexpr int16_t kStrQuitting = 16; // "quitting"
constexpr TypeCode kStyleSheet = TypeCode_Make("sKLS");

// Set while App_Quit is closing documents. A call that arrives during that time returns noErr at
// once, so noErr from a nested call doesn't mean that the documents are closed.
bool g_quitting = false;

FileCommandServices& S() {
    return FileCommands_Services();
}

// A query that isn't installed counts as "no".
bool Has(bool (*query)()) {
    return query && query();
}

// Text editing ends before the pending undo is looked at, so an undo that the end of editing
// leaves pending is committed too.
void EndEditing(Document* document) {
    if (!document) return;
    if (S().endTextEditing) S().endTextEditing(document);
    if (document->PendingUndo()) document->CommitPendingUndo();
}

OSErr CloseWithPrompt(Document* document, uint32_t option) {
    if (S().closeWithPrompt) return S().closeWithPrompt(document, kStrQuitting, option);
    return Document_CloseWithPrompt(document, kStrQuitting, option);
}

// The built-in way starts from a document's port, so with no front document there is nothing to
// close and the result is noErr.
OSErr CloseAll(Document* front) {
    if (S().closeAll) return S().closeAll(front);
    return front ? DocWindow_CloseAll(front->Port()) : noErr;
}

// The order of the tests decides who saves. An embedding service that answers true has handled the
// document, and its status is the result; on false the next way is tried. An installed saveCommand
// takes over everything after that, the DDE and untitled cases included.
OSErr Save(Document* document) {
    if (!document) return noErr;
    OSErr status = noErr;
    if (S().embeddingSave && S().embeddingSave(document, status)) return status;
    if (S().saveCommand) return S().saveCommand(document);
    if (Document_GetStorageState(document) == kStorageDdeClient) {
        if (S().ddeReturnDocument) S().ddeReturnDocument(document);
        return noErr;
    }
    // An untitled document with 0 objects passes true as the second argument, one with 3 objects
    // passes false.
    if (!Document_HasFileSpec(document))
        return Doc_Save(document, document->CountObjects() == 0, Prefs_App().checkStructure != 0, 0);
    return Doc_SaveCommand(document);
}

OSErr SaveAs(Document* document) {
    if (!document) return noErr;
    OSErr status = noErr;
    if (S().embeddingSaveCopyAs && S().embeddingSaveCopyAs(document, status)) return status;
    status = Doc_Save(document, false, Prefs_App().checkStructure != 0, 0);
    if (status == noErr && Document_GetStorageState(document) == kStorageDdeClient) {
        // The document counts as changed just while it is handed back. Afterwards it is
        // unmodified, as its file has been written by then.
        document->SetModified();
        if (S().ddeReturnDocument) S().ddeReturnDocument(document);
        document->ClearModified();
        // The file now holds the document: its name is the title.
        if (const VwFileSpec* spec = document->FileSpec()) document->SetTitle(spec->GetFileName());
    }
    return status;
}

OSErr Revert(Document* document) {
    if (!document) return noErr;
    OSErr status = noErr;
    // The embedding service is asked before the modified test, so it can act on an unchanged
    // document too. Otherwise an unchanged document returns noErr and keeps its contents.
    if (S().embeddingRevert && S().embeddingRevert(document, status)) return status;
    if (!document->IsModified()) return noErr;
    return S().revert ? S().revert(document) : Document_Revert(document);
}

void SetUserControl(bool control, bool show) {
    if (S().setUserControl) S().setUserControl(control, show);
}

OSErr Exit() {
    // What a copy left on the OLE clipboard is rendered there now, while its drawing is whole, and
    // the program lets go of it: otherwise the copy's own drawing would count as a client that
    // keeps the program running.
    VwClipboard::Instance().FlushOleClipboard();
    // Remembered because user control is dropped before the documents are closed; a quit that
    // fails or is cancelled puts it back.
    const bool hadControl = Has(S().userControl);
    SetUserControl(false, false);
    const OSErr status = App_Quit(kQuitAsk);
    if (status != noErr) {
        SetUserControl(hadControl, hadControl);
        return status;
    }
    if (Has(S().holdsExternalLock)) {
        // The lock goes under user control; the user then lets go of the program.
        SetUserControl(true, false);
        if (S().releaseExternalLock) S().releaseExternalLock();
        SetUserControl(false, false);
        AddIns_ReleaseAll();
    }
    // The documents are closed by now, but a remaining client or renewed user control keeps the
    // program running. The quit request that App_Quit made is taken back, the frame is hidden
    // rather than destroyed, and userCanceledErr tells the caller that the program isn't leaving.
    if (Has(S().clientsAlive) || Has(S().userControl)) {
        App_SetQuitRequested(false);
        if (VwPort* frame = App_FramePort())
            if (frame->window) ShowWindow(frame->window, SW_HIDE);
        return userCanceledErr;
    }
    return noErr;
}

// The file commands run with the front document or with none (New, Open and Exit need none).
class FileCommandHandler : public CommandHandler {
public:
    // The callback also receives the command id, so one function can serve several commands.
    FileCommandHandler(CommandId id, OSErr (*callback)(Document*, uint16_t)) : CommandHandler(id), callback_(callback) {}
    OSErr ExecuteForDocument(Document* document) override {
        NoteLastCommand();
        return callback_(document, Id());
    }
    // Without a front document the callback gets null, so each registered callback has to accept
    // that.
    OSErr Execute() override { return ExecuteForDocument(nullptr); }

private:
    OSErr (*callback_)(Document*, uint16_t);
};

// The registrations, made before the program's main routine runs.
struct Registrations {
    Registrations() {
        for (uint16_t id : {kCmdNew, kCmdOpen, kCmdClose, kCmdCloseAll, kCmdSave, kCmdSaveAs, kCmdRevert, kCmdExit})
            handlers.push_back(std::make_unique<FileCommandHandler>(id, FileCommands_Handle));
        // This id has its own route: OpenSpecial_Handle looks it up in the item map and returns
        // noErr when no file belongs to it.
        handlers.push_back(std::make_unique<FileCommandHandler>(160, OpenSpecial_Handle));
    }
    std::vector<std::unique_ptr<CommandHandler>> handlers;
};
Registrations g_registrations;

} // namespace

// Unlike the Save command, this doesn't end text editing or commit a pending undo first; a caller
// that needs that must do it beforehand.
OSErr FileCommands_Save(Document* document) {
    return Save(document);
}

// EndEditing runs ahead of the switch, so even an unknown id, which ends in paramErr, has settled
// the document's edits.
OSErr FileCommands_Handle(Document* document, uint16_t commandId) {
    EndEditing(document);
    switch (commandId) {
    case kCmdNew: {
        // Doc_New writes through its out pointer without a test, so it needs a real variable even
        // though the new document isn't used here.
        Document* made = nullptr;
        return Doc_New(&made, 0);
    }
    case kCmdOpen:
        return S().openCommand ? S().openCommand(document) : DocWindow_OpenCommand(document, false);
    case kCmdClose: {
        // Alt turns Close into Close All, as the menu text shows while the key is held. The high
        // bit of GetKeyState means that the key is down.
        const bool alt = S().altDown ? S().altDown() : (GetKeyState(VK_MENU) & 0x8000) != 0;
        if (alt) return CloseAll(document);
        if (S().closeCommand) return S().closeCommand(document);
        return document ? DocWindow_CloseCommand(document->Port()) : noErr;
    }
    case kCmdCloseAll:
        return CloseAll(document);
    case kCmdSave:
        return Save(document);
    case kCmdSaveAs:
        return SaveAs(document);
    case kCmdRevert:
        return Revert(document);
    case kCmdExit:
        return Exit();
    default:
        return paramErr;
    }
}

int16_t App_Quit(uint32_t saveOption) {
    // Stands before the nested-call test, so palette placements are saved by a nested call as
    // well. They are saved when the launch mode is 0 or no service tells it.
    if ((!S().launchMode || S().launchMode() == 0) && S().savePalettePlacements) S().savePalettePlacements();
    if (g_quitting) return noErr;
    g_quitting = true;
    // The destructor clears the flag on both ways out below; left set, it would make later quits
    // return without closing anything.
    struct Reset {
        ~Reset() { g_quitting = false; }
    } reset;
    if (S().flushClipboard) S().flushClipboard();
    OSErr status = noErr;
    // The first document is fetched anew each round, because a close takes it off the list. A
    // close that reported noErr and left its document there would repeat without end.
    while (Document* document = Document_First()) {
        if (S().endTextEditing) S().endTextEditing(document);
        OSErr embedded = noErr;
        // Only true together with noErr skips the prompt. If the service declines or fails, the
        // document goes through the normal close, and the service's error is dropped.
        if (S().embeddingCloseForQuit && S().embeddingCloseForQuit(document, embedded) && embedded == noErr) continue;
        status = CloseWithPrompt(document, saveOption);
        if (status != noErr) {
            if (App_QuitRequested() && S().destroyPalettes) S().destroyPalettes();
            return status;
        }
    }
    // Reached only with no document left; a failed or cancelled close returns above without making
    // the request.
    App_SetQuitRequested(true);
    if (S().destroyPalettes) S().destroyPalettes();
    return status;
}

bool Stationery_GetLastUsed(VwFileSpec& out) {
    if (S().lastUsedStationery) return S().lastUsedStationery(out);
    const VwFileSpec* last = Prefs_LastUsedLocation();
    if (!last || last->GetFileName().empty()) return false;
    // The check works on a copy, and out is written only once the file is known to exist.
    VwFileSpec probe(*last);
    if (probe.Exists() != noErr) return false;
    out = probe;
    return true;
}

// Tries the last used stationery first and makes a blank document if there is none or it doesn't
// open. In that case the blank document's status replaces the failed open's.
OSErr Doc_New(Document** out, int32_t mode) {
    *out = nullptr;
    VwFileSpec stationery;
    OSErr status = noErr;
    if (Stationery_GetLastUsed(stationery)) {
        status = S().openFile ? S().openFile(out, stationery, mode, kStyleSheet)
                              : DocWindow_OpenFile(*out, stationery, mode, kStyleSheet);
        if (status != noErr) *out = nullptr;
    }
    if (!*out) {
        // Mode 2 makes an invisible document: it passes 0 on as the mode, and skips both user
        // control and selection.
        const int32_t kind = mode == 2 ? kWindowKindInvisible : kWindowKindDocument;
        if (mode != 2) SetUserControl(true, true);
        if (S().newDocument) {
            status = S().newDocument(out, kind, mode == 2 ? 0 : mode);
            if (*out) Document_UpdateWindowTitle(*out, kMsgUntitledTemplate);
        } else {
            // Made with its untitled title already: titling it again would skip a number.
            status = DocWindow_NewDocument(*out, nullptr, static_cast<int16_t>(kind), mode == 2 ? 0 : mode);
        }
        if (*out) {
            if (mode != 2) {
                if (S().select)
                    S().select(*out);
                else if ((*out)->Port())
                    DocWindow_Select((*out)->Port());
            }
        }
    }
    // The menus are brought up to date after a failure too; *out is null then.
    Menus_Invalidate();
    Menus_Update(*out);
    return status;
}

OSErr OpenSpecial_Handle(Document*, uint16_t commandId) {
    const VwFileSpec* file = FolderItem_File(commandId);
    if (!file) return noErr; // "Empty", or an item of an older listing
    Document* open = Document_FindByFileSpec(*file);
    if (!open) {
        Document* opened = nullptr;
        return DocWindow_OpenFile(opened, *file, 0, file->GetTypeCode());
    }
    OSErr status = noErr;
    VwPort* port = open->Port();
    // A document that is open without a visible window becomes an ordinary document window before
    // it is brought forward.
    if (!port || port->windowKind == kWindowInvisible || port->windowKind == 0)
        status = DocWindow_ChangeKind(open, kWindowDocument, file->GetFileName().c_str());
    // The port is fetched again, since the one read above was null or belonged to the invisible
    // window when the kind was changed.
    if (open->Port()) DocWindow_Select(open->Port());
    return status;
}
