/*
 * Carries out the commands that DDE clients send and looks after the document a conversation
 * holds. RegisterCommands files the handlers under topic and word, and RunHandler runs them with
 * structure checking turned off. A handler splits the request's arguments into words and answers
 * with an error text, or with an empty string for success. Opening or reading a file can outlast
 * the conversation or its document, so handlers raise the busy count first, look the document up
 * again through BoundDocument and finish with DDE_Release. OPEN and EDIT leave a document bound to
 * the conversation, and WriteBack later writes its changes to the linked file.
 */
#include "shell/DdeCommands.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "analysis/StructureCleanUp.h"
#include "app/AppPreferences.h"
#include "app/CommandRegistry.h"
#include "app/DocumentBinding.h"
#include "app/FileCommandServices.h"
#include "app/FrontWindow.h"
#include "app/MenuStateServices.h"
#include "app/Messages.h"
#include "app/TransformRepeat.h"
#include "clipboard/CopyPaste.h"
#include "editing/commands/DependentUpdates.h"
#include "clipboard/DocumentWriter.h"
#include "clipboard/PictureScrap.h"
#include "clipboard/portable/ScrapData.h"
#include "docio/DocumentReading.h"
#include "docio/ImportByType.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/PropertyChanges.h"
#include "document/SVObject.h"
#include "document/selection/DrawingSelections.h"
#include "drawing/DocumentPrinting.h"
#include "drawing/PrintManager.h"
#include "drawing/PrintRecord.h"
#include "drawing/WindowFields.h"
#include "graphics/TransformSelection.h"
#include "framework/Alert.h"
#include "framework/AppFrame.h"
#include "framework/Picture.h"
#include "framework/PictureForms.h"
#include "framework/Window.h"
#include "ole/portable/DdeText.h"
#include "settings/ApplySettings.h"
#include "settings/SettingsRecord.h"
#include "docio/StyleSheets.h"
#include "shell/DocWindow.h"
#include "shell/Extensions.h"
#include "shell/FileCommands.h"
#include "shell/MenuState.h"
#include "shell/RecentFiles.h"
#include "shell/RepeatCommands.h"
#include "shell/TextNotationCommands.h"
#include "text/TextEditing.h"

namespace {

constexpr const char* kBadParameter = "Bad parameter";
constexpr const char* kCouldNotOpen = "Couldn't open file";
constexpr const char* kNoCurrentDocument = "No current document";
constexpr const char* kDisabled = "Command disabled";
constexpr int16_t kStrNoRecognizableExtension = 537;
// The constructor of DDEcf picks one of these from the topic name. Any topic but SYSTEM and XCALL,
// so OSWIN too, counts as kTopicOther.
constexpr int32_t kTopicSystem = 3, kTopicXCall = 2, kTopicOther = 1;

// The one instance without a client, made on first use. It is handed to DDE_Start, and
// DDE_IsQuietDocument must leave it out.
DDEcf& Server() {
    static DDEcf server;
    return server;
}

// The cast relies on NewConversation, which makes conversations as DDEcf objects.
DDEcf* Conversation(DDERequest& request) { return static_cast<DDEcf*>(request.conversation); }

// The conversation's document while it is still open.
Document* BoundDocument(DDEcf* conversation) {
    if (!conversation || !DDE_IsLive(conversation)) return nullptr;
    // A document the user has closed is forgotten here, so callers get null instead of a dangling
    // pointer and must test for it.
    if (conversation->document && !Document_IsOpen(conversation->document)) conversation->document = nullptr;
    return conversation->document;
}

bool SameIgnoringCase(const std::string& a, const char* b) {
    const std::string other = b;
    if (a.size() != other.size()) return false;
    // The casts to unsigned char matter: toupper is undefined for negative char values, which
    // letters outside ASCII can have.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(other[i])))
            return false;
    return true;
}

// Only makes the frame visible. Its position, size and place in the window order stay as they are,
// and nothing happens while there is no frame window.
void ShowFrameForClient() {
    if (VwPort* frame = App_FramePort())
        if (frame->window)
            SetWindowPos(frame->window, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

void UpdateMenusForFront() {
    Menus_Invalidate();
    Menus_Update(Document_FindByWindow(Doc_GetFrontWindow()));
}

// Opens the path into a new window (mode 0 visible, 2 hidden); the alert of the failure is shown.
bool DDE_OpenFile(Document*& document, const std::string& path, int32_t mode, VwFileSpec* linked) {
    document = nullptr;
    VwFileSpec spec;
    spec.SetPath(path);
    // The type comes from the extension alone, so an unknown extension fails before any window is
    // made.
    if (spec.SetTypeFromExtension() != noErr) {
        Alert_ShowString(kAlertStop, kStrNoRecognizableExtension, spec.GetFileName());
        return false;
    }
    const OSErr status = DocWindow_OpenFile(document, spec, mode, 0);
    // Success without a document also counts as failure, but only a real status brings up an
    // alert. The pointer is null whenever false is returned.
    if (status != noErr || !document) {
        if (status != noErr) Err_Alert(kAlertStop, status);
        document = nullptr;
        return false;
    }
    if (linked) linked->Assign(spec);
    return true;
}

// A new hidden document window with the default document settings.
Document* NewHiddenDocument() {
    Document* document = nullptr;
    if (DocWindow_NewDocument(document, nullptr, kWindowInvisible, 0) != noErr) return nullptr;
    return document;
}

// Drops unsaved changes: the modified flag is cleared first, so the close finds nothing to save.
// The caller's pointer ends up null even if the document was already closed.
void CloseDocument(Document*& document) {
    if (document && Document_IsOpen(document)) {
        document->ClearModified();
        DocWindow_Close(document);
    }
    document = nullptr;
}

// Writes the current drawing to the path in the type of its extension.
OSErr WriteToPath(Document* document, const std::string& path) {
    return Doc_SaveToPath(document, path, 0, 0, 0, 0);
}

std::string FileNameOfPath(const std::string& path) {
    // "C:\docs\a.cdx" gives "a.cdx", and the colon covers "C:a.cdx". A path that ends in a
    // separator gives an empty name, which DDECmd_Open replaces with a title of its own.
    const size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// --- OPEN, EDIT, PRINT --------------------------------------------------------------------

// Prints every page of the document on the default printer, one copy, without a dialog.
OSErr PrintOnDefaultPrinter(Document* document) {
    if (const OSErr status = PrMgr_Open()) return status;
    if (!Document_GetPrintRecord(*document)) Document_MakePrintRecord(*document);
    const std::shared_ptr<PrintRecord> record = Document_GetPrintRecord(*document);
    if (!record) return memFullErr;
    // Cleared so that an error read below belongs to the two printer steps. If they fail without
    // recording one, kNoPrinterStatus is returned, so the failure can't pass for noErr.
    PrMgr_ClearError();
    // The default printer's settings, then its context for them.
    if (!record->TakeDefaultPrinter() || !record->AttachDefaultPrinter())
        return PrMgr_GetError() ? PrMgr_GetError() : kNoPrinterStatus;
    // The range covers all pages, whatever an earlier print left in the record; with 5 printed
    // pages it runs from 1 to 5.
    record->Values().firstPage = 1;
    record->Values().lastPage = Document_PrintedPageCount(*document);
    record->Values().copies = 1;
    return Document_Print(*document);
}

std::string DDECmd_Print(DDERequest& request) {
    DDEcf* conversation = Conversation(request);
    std::string word;
    size_t next = 0;
    if (!request.hasArguments || !DdeText_NextWord(request.arguments, 0, word, next)) return kBadParameter;
    // The "-p" is optional here. DDECmd_Open has already cut it off when it passes a request on,
    // while a client's own PRINT may still carry it.
    if (SameIgnoringCase(word, "-p") && !DdeText_NextWord(request.arguments, next, word, next)) return kBadParameter;
    conversation->filePath = word;
    ++conversation->busy;
    const bool opened = conversation->OpenDocument("DDE Print Request", true);
    OSErr printed = noErr;
    // The conversation may have ended during the opening, so it is touched only while it is live.
    if (opened && DDE_IsLive(conversation)) {
        Document* document = BoundDocument(conversation);
        conversation->filePath.clear();
        // The conversation lets go of the document before printing and closing, so it never holds
        // a pointer to a closed one.
        conversation->document = nullptr;
        if (document) {
            Document_SetStorageState(document, 0);
            printed = PrintOnDefaultPrinter(document);
            CloseDocument(document);
        }
    }
    DDE_Release(conversation);
    // The release above comes before these answers, so the busy count is balanced on failure too.
    if (!opened) return kCouldNotOpen;
    // A print that failed is no success for the client.
    if (printed != noErr) return "Couldn't print file";
    return {};
}

std::string DDECmd_Open(DDERequest& request) {
    DDEcf* conversation = Conversation(request);
    // For editing, the document stays bound to the client. That holds for the word EDIT and for
    // OPEN under a topic such as OSWIN; OPEN under SYSTEM merely opens the file for the user.
    const bool edit = conversation->TopicKind() == kTopicOther || request.word == "EDIT";
    std::string word;
    size_t next = 0;
    if (!request.hasArguments || !DdeText_NextWord(request.arguments, 0, word, next)) return kBadParameter;
    if (SameIgnoringCase(word, "-p")) {
        conversation->printRequest = true;
        // The print handler gets a copy of the request without the "-p", so its first word is the
        // path.
        DDERequest print = request;
        print.arguments = request.arguments.substr(next);
        return DDECmd_Print(print);
    }
    // The flag stays on the conversation, where DDE_IsQuietDocument reads it. The path is then the
    // next word.
    if (SameIgnoringCase(word, "Q")) {
        conversation->quiet = true;
        if (!DdeText_NextWord(request.arguments, next, word, next)) return kBadParameter;
    }
    const std::string path = word;
    conversation->filePath = path;
    std::string title;
    // What follows the path is the title, cut to 511 characters: "Q C:\a.cdx My drawing" opens
    // C:\a.cdx quietly under the title "My drawing". Without a title, an edited document gets a
    // fixed one and an opened one its file name.
    const size_t rest = request.arguments.find_first_not_of(' ', next);
    if (rest != std::string::npos) title = request.arguments.substr(rest, 511);
    else title = edit ? "From Foreign Application" : FileNameOfPath(path);
    if (title.empty()) title = "Structure";

    // Raised before the opening and given back by DDE_Release below. The path between them has no
    // early return, which would leave the count too high.
    ++conversation->busy;
    const bool opened = conversation->OpenDocument(title, true);
    Document* document = opened ? BoundDocument(conversation) : nullptr;
    if (opened && edit && document) {
        // This state marks the document as held for the client. WriteBack writes only documents
        // that carry it.
        Document_SetStorageState(document, kStorageDdeClient);
        if (DocWindowFields* fields = Document_WindowFields(document)) fields->saveWithoutAsking = true;
        // Only a file the client left among the temporary files is taken away once it is read.
        if (!DDE_KeepTemporaryFiles() && DDE_IsTemporaryFile(path)) DeleteFileA(path.c_str());
        // Steps the counter of untitled documents back by one, but not below zero.
        if (Document_UntitledCounter() > 0) --Document_UntitledCounter();
    } else if (DDE_IsLive(conversation)) {
        // An opened document that is not for editing belongs to the user from here on, so the
        // conversation forgets both path and document. A failed opening ends here too, with
        // document null.
        conversation->filePath.clear();
        if (document) Document_SetStorageState(document, 0);
        conversation->document = nullptr;
    }
    DDE_Release(conversation);
    if (!opened) return kCouldNotOpen;
    // The document is tested again because it may have been closed since it was opened.
    if (document && Document_IsOpen(document) && document->Port()) DocWindow_Activate(document->Port());
    Menus_Invalidate();
    Menus_Update(document && Document_IsOpen(document) ? document : nullptr);
    ShowFrameForClient();
    return {};
}

std::string DDECmd_Activate(DDERequest& request) {
    Document* document = BoundDocument(Conversation(request));
    if (!document) {
        // A new document made here is not bound to the conversation. If none can be made, the
        // command still shows the frame and answers with success.
        Document* made = nullptr;
        if (Doc_New(&made, 0) == noErr) document = made; // from the last used stationery, if any
    }
    if (document && document->Port()) DocWindow_Activate(document->Port());
    Menus_Invalidate();
    ShowFrameForClient();
    return {};
}

std::string DDECmd_Close(DDERequest& request) {
    DDEcf* conversation = Conversation(request);
    if (Document* document = BoundDocument(conversation)) {
        // Unbound before it is closed, so nothing that runs during the close finds it through the
        // conversation. Unsaved changes are dropped by CloseDocument.
        conversation->document = nullptr;
        Document_SetStorageState(document, 0);
        CloseDocument(document);
    }
    UpdateMenusForFront();
    return {};
}

// --- Saving and converting ------------------------------------------------------------------

// The preference that lets clients have files written where they name them.
bool MayWriteFiles() { return Prefs_App().ddeWritesFiles != 0; }

std::string DDECmd_SaveAs(DDERequest& request) {
    // The preference is tested before the arguments, so a client without the right to write learns
    // nothing else about its request.
    if (!MayWriteFiles()) return kDisabled;
    const std::vector<std::string> tokens = DdeText_Tokens(request.arguments);
    if (tokens.empty()) return kBadParameter;
    // A second word other than CLOSE is ignored, and the document then stays open.
    const bool close = tokens.size() > 1 && SameIgnoringCase(tokens[1], "CLOSE");
    DDEcf* conversation = Conversation(request);
    Document* document = BoundDocument(conversation);
    if (!document) return "No documents to save";
    if (WriteToPath(document, tokens[0]) != noErr) return "Couldn't save file";
    // Reached only after a successful save, because closing discards whatever was not written.
    if (close) DDECmd_Close(request);
    return {};
}

std::string DDECmd_Transcribe(DDERequest& request) {
    if (!MayWriteFiles()) return kDisabled;
    std::string from, to, extra;
    size_t next = 0;
    // Exactly two paths are taken. The last test asks for a third word and refuses the request if
    // there is one.
    if (!request.hasArguments || !DdeText_NextWord(request.arguments, 0, from, next) ||
        !DdeText_NextWord(request.arguments, next, to, next) || DdeText_NextWord(request.arguments, next, extra, next))
        return kBadParameter;
    Document* document = nullptr;
    const char* failure = "Error opening or writing a file";
    // Mode 2 keeps the window hidden. The document is local to this command and is closed below
    // whether or not the writing succeeds.
    if (!DDE_OpenFile(document, from, 2, nullptr)) return failure;
    VwFileSpec target;
    target.SetPath(to);
    OSErr status = target.SetTypeFromExtension();
    if (status == noErr && document->CurrentDrawing())
        status = Doc_WriteFile(document, Drawing_AllObjects(document->CurrentDrawing(), false), target.GetTypeCode(),
                               target, false, 0, 0);
    CloseDocument(document);
    return status == noErr ? std::string() : failure;
}

std::string DDECmd_FromSmiles(DDERequest& request) {
    if (!MayWriteFiles()) return kDisabled;
    const std::vector<std::string> tokens = DdeText_Tokens(request.arguments);
    // The first token is the SMILES text and the second the path to write; further tokens are
    // ignored.
    if (tokens.size() < 2) return kBadParameter;
    Document* document = NewHiddenDocument();
    if (!document) return "Error creating document";
    std::string message;
    if (Document_ImportStream(document->CurrentDrawing(), tokens[0], "<dde>", TypeCode_Make("SMI~"), false, 0) !=
        noErr)
        message = "Error parsing SMILES";
    else if (WriteToPath(document, tokens[1]) != noErr)
        message = "Couldn't save file";
    // Reached after success and after both failures, so the hidden document never stays behind.
    CloseDocument(document);
    return message;
}

std::string DDECmd_Flush(DDERequest&) {
    DDE_UpdateAll(false);
    UpdateMenusForFront();
    return {};
}

std::string DDECmd_SpareTemp(DDERequest&) {
    // A toggle: sending the command twice restores the first state. While it is on, DDECmd_Open
    // doesn't delete the temporary files it has read for editing.
    DDE_KeepTemporaryFiles() = !DDE_KeepTemporaryFiles();
    return {};
}

// The word is registered but refused whatever its arguments are.
std::string DDECmd_LogFile(DDERequest&) { return kDisabled; }

// --- Settings and scaling -------------------------------------------------------------------

std::string DDECmd_Apply(DDERequest& request) {
    DDEcf* conversation = Conversation(request);
    std::string path;
    size_t next = 0;
    if (!request.hasArguments || !DdeText_NextWord(request.arguments, 0, path, next)) return kBadParameter;
    // A missing file and an unknown extension are both refused before the conversation is changed.
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return kBadParameter;
    VwFileSpec spec;
    spec.SetPath(path);
    if (spec.SetTypeFromExtension() != noErr) return kBadParameter;
    Document* document = BoundDocument(conversation);
    if (!document) return kNoCurrentDocument;
    conversation->filePath = path;
    ++conversation->busy;
    SettingsRecord record;
    // The record starts from the document's own values, and only its settings list is emptied
    // before the file is read into it.
    record.CopyFrom(document);
    record.settings.clear();
    const OSErr read = StyleSheet_ReadFile(spec, &record);
    // Looked up again, since the document may have been closed during the reading. The settings
    // are applied only if it is still there and the file was read.
    document = BoundDocument(conversation);
    if (read == noErr && document) Document_ApplySettings(document, record, true, true, 0, 0);
    record.ReleasePrintRecord();
    DDE_Release(conversation);
    // A file that could not be read changed nothing, and the client hears so.
    if (read != noErr) return "Couldn't read settings file";
    return document ? std::string() : kNoCurrentDocument;
}

std::string DDECmd_Scale(DDERequest& request) {
    std::string word;
    size_t next = 0;
    if (!request.hasArguments || !DdeText_NextWord(request.arguments, 0, word, next)) return kBadParameter;
    double factor = 1.0;
    if (!DdeScale_Factor(word, factor)) return kBadParameter;
    Document* document = BoundDocument(Conversation(request));
    if (!document || !document->CurrentDrawing()) return kNoCurrentDocument;
    SvLassoedOnly* selection = Document_Selection(document);
    if (!selection) return kNoCurrentDocument;
    // Noted before the selecting below, after which the answer would be lost. With nothing
    // selected the whole drawing is scaled, and that selection is undone afterwards.
    const bool selectedAll = selection->Members().empty();
    if (selectedAll) {
        for (SVObject* object : document->CurrentDrawing()->Objects()) object->SetSelected(true);
        document->CurrentDrawing()->NoteSelectionChanged();
    }
    // A single labelled atom gets 0 as its second factor; otherwise both directions use the same
    // one. A factor of 1.5 gives 1.5 and 1.5, or 1.5 and 0 for such an atom.
    const double second = selection->SingleLabeledAtom() ? 0.0 : factor;
    TransformRepeat& repeat = Transform_RepeatValues();
    // The factors are stored together with the command id, so that repeating the last command
    // applies this scaling again.
    repeat.horizontal = factor;
    repeat.vertical = second;
    CommandHandler_SetLastCommandId(kCmdRepeatResize);
    // A reference to a shared flag, not a copy. It is set for this scaling only and must get its
    // old value back below.
    bool& labels = Objects_ScaleStylesFlag();
    const bool savedLabels = labels;
    labels = true;
    {
        // Labels, brackets and captions that follow the scaled atoms are brought up to date
        // once, after the scaling, not one by one as each atom moves.
        DependentUpdatesQuiet quiet;
        Objects_ScaleSelection(*selection, factor, second, true);
        if (selectedAll) document->UnselectAllQuietly();
    }
    labels = savedLabels;
    if (document->Port() && document->Port()->window) InvalidateRect(document->Port()->window, nullptr, FALSE);
    return {};
}

// --- The picture of a file (OSWIN) ----------------------------------------------------------

HGLOBAL DDE_RenderFileAsMetafile(const std::string& path) {
    // Returns null on failure. Otherwise the caller owns both the global block and the metafile
    // named in it, and has to release the two separately, as DDECmd_MakeMetafile does.
    ScopedGlobalFlag recording(false);
    Document* document = NewHiddenDocument();
    if (!document) return nullptr;
    VwFileSpec spec;
    spec.SetPath(path);
    HGLOBAL block = nullptr;
    static const int32_t kTaken[] = {1, 2, 3, 10, 17, 18, 23};
    bool taken = false;
    if (spec.SetTypeFromExtension() == noErr)
        for (int32_t number : kTaken) taken = taken || spec.GetFormatNumber() == number;
    // Only the listed format numbers are opened. For other files the block stays null and the
    // hidden document is still closed below.
    if (taken && Document_OpenFile(document, spec, false, spec.GetTypeCode(), false) == noErr &&
        document->CurrentDrawing()) {
        SvAllObjects* all = Drawing_AllObjects(document->CurrentDrawing(), false);
        VwPict* picture = nullptr;
        ScrapList comments;
        if (all && Selection_RenderPicture(*all, &picture, comments, true, 0) == noErr && picture)
            block = Picture_ToMetaFilePict(picture);
        Picture_Dispose(picture);
    }
    CloseDocument(document);
    return block;
}

void PutLittleEndian(std::vector<unsigned char>& bytes, uint32_t value) {
    // The lowest byte goes first: 0x01020304 is stored as 04 03 02 01, whatever the byte order of
    // the machine.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<unsigned char>(value >> shift));
}

std::string DDECmd_MakeMetafile(DDERequest& request) {
    const std::vector<std::string> tokens = DdeText_Tokens(request.arguments);
    if (tokens.size() != 1) return kBadParameter;
    HGLOBAL block = DDE_RenderFileAsMetafile(tokens[0]);
    if (!block) return "Couldn't create picture from file";
    auto* record = static_cast<METAFILEPICT*>(GlobalLock(block));
    if (!record) {
        GlobalFree(block);
        return "Couldn't grab a chunk of memory";
    }
    // Called without a buffer, GetMetaFileBitsEx returns the size it needs.
    const UINT size = GetMetaFileBitsEx(record->hMF, 0, nullptr);
    std::vector<unsigned char> bytes;
    bytes.reserve(16 + size);
    // The reply is a header of four 32-bit values followed by the metafile's bits. With 100 bytes
    // of bits it is 116 bytes long, and the bits start at offset 16.
    PutLittleEndian(bytes, static_cast<uint32_t>(record->mm));
    PutLittleEndian(bytes, static_cast<uint32_t>(record->xExt));
    PutLittleEndian(bytes, static_cast<uint32_t>(record->yExt));
    PutLittleEndian(bytes, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(record->hMF)));
    bytes.resize(16 + size);
    if (size) GetMetaFileBitsEx(record->hMF, size, bytes.data() + 16);
    // The handle is read while the block is still locked. Freeing the block doesn't free the
    // metafile, so that is deleted by its own call.
    const HMETAFILE metafile = record->hMF;
    GlobalUnlock(block);
    GlobalFree(block);
    DeleteMetaFile(metafile);
    request.replyData = std::move(bytes);
    return {};
}

std::string DDECmd_XCall(DDERequest& request) {
    // XCALL is registered with an empty word, so the whole request is passed on instead of the
    // arguments alone.
    return Extensions_CallByName(request.whole) ? std::string() : "Menu operation failed";
}

// --- PIPE and CLEAN ---------------------------------------------------------------------------

bool DDE_NewTransferDocument(Document*& document, bool hidden) {
    document = nullptr;
    if (hidden) {
        document = NewHiddenDocument();
    } else if (DocWindow_NewDocument(document, nullptr, kWindowDocument, 0) == noErr && document) {
        if (document->Port()) DocWindow_Activate(document->Port());
    }
    // Both kinds of document get the same title. The caller must close the document unless it is
    // meant to stay open.
    if (document) document->SetTitle("Untitled Window");
    return document != nullptr;
}

std::string DDE_Transfer(DDERequest& request, bool clean) {
    TransferSpec source, destination;
    if (!request.hasArguments || !DDE_ParseTransfer(request.arguments, source, destination)) return kBadParameter;
    // Says whether the document outlives the command. The client's own document is kept, and so is
    // a new one with kTransferDocument among its destinations. From kTransferFile to
    // kTransferClipboard, for example, the document stays hidden and is closed at the end.
    bool keep = source.codes[0] == kTransferDocument;
    bool visible = false;
    for (int32_t code : destination.codes) {
        if (code == kTransferDocument) visible = keep = true;
        // The destinations are all checked before a document is made or opened, so a refused
        // request leaves nothing behind.
        if (code == kTransferFile && !MayWriteFiles()) return kDisabled;
    }
    const bool hidden = !visible;
    Document* document = nullptr;
    std::string message;
    const std::string& value = source.values[0];
    switch (source.codes[0]) {
    case kTransferClipboard:
        if (!DDE_NewTransferDocument(document, hidden)) return "Couldn't create document";
        // The paste is kept out of the undo list, and undo is resumed even if the paste fails.
        document->SuspendUndo();
        if (!Document_Paste(document->CurrentDrawing(), 1, nullptr)) message = "Paste failed";
        document->ResumeUndo();
        break;
    case kTransferFile:
        if (!DDE_OpenFile(document, value, hidden ? 2 : 0, nullptr)) return kCouldNotOpen;
        break;
    case kTransferDocument:
        document = BoundDocument(Conversation(request));
        // The returns inside this switch happen only while there is no document to close. Later
        // failures set the message instead and run on to the close at the end.
        if (!document) return kNoCurrentDocument;
        break;
    case kTransferClipSmiles:
        if (!DDE_NewTransferDocument(document, hidden)) return "Couldn't create document";
        // A paste that reports no error but leaves the document without objects counts as a
        // parsing error as well.
        if (PasteSpecialText_Handle(document, kCmdPasteSmiles) != noErr || document->CountObjects() == 0)
            message = "Error parsing SMILES";
        break;
    case kTransferTextSmiles:
        if (!DDE_NewTransferDocument(document, hidden)) return "Couldn't create document";
        if (Document_ImportStream(document->CurrentDrawing(), value, "<dde>", TypeCode_Make("SMI~"), false, 0) != noErr)
            message = "Error parsing SMILES";
        break;
    default: // SLN text has no reader here, and FILE_SMILES was never made
        return "Operation not implemented";
    }
    // The clean-up needs a document that was read without error. If it fails, the loop below
    // doesn't run, so nothing is delivered.
    if (message.empty() && clean) {
        SvAllObjects* all = Document_AllObjects(document);
        if (!all || Cmd_CleanUpStructures(*all, CleanUpMode::kCleanup, false, nullptr, nullptr) != noErr) message = "Cleanup failed.";
    }
    // Codes and values belong together by index. The first failure stops the loop, but
    // destinations already served keep what they got.
    for (size_t i = 0; message.empty() && i < destination.codes.size(); ++i) {
        const std::string& target = destination.values[i];
        switch (destination.codes[i]) {
        case kTransferClipboard:
            Document_EditCommand(document, 54);
            if (Document_CopySelection(document) != noErr) message = "Copy to clipboard failed";
            // The copy works on the selection, which is dropped again afterwards, also if the copy
            // failed.
            document->UnselectAllQuietly();
            break;
        case kTransferFile:
            if (WriteToPath(document, target) != noErr) message = "Document was not written to file";
            break;
        case kTransferDocument:
            // Nothing to deliver: the checks at the start have already made this document visible
            // and marked it to be kept.
            break;
        case kTransferClipSmiles:
        case kTransferClipSln: {
            SvAllObjects* all = Document_AllObjects(document);
            const int32_t command =
                destination.codes[i] == kTransferClipSmiles ? kCmdCopyAsSmiles : kCmdCopyAsSln;
            if (!all || CopyAsText_Handle(command, all, true) != noErr) message = "Copy to clipboard failed";
            break;
        }
        case kTransferTextSmiles:
            // Plain SMILES text can serve only as a source, so as a destination it is a bad
            // parameter.
            message = kBadParameter;
            break;
        default:
            message = "Operation not implemented";
            break;
        }
    }
    // Runs after failures too, so a temporary document is closed in any case.
    if (!keep) CloseDocument(document);
    return message;
}

std::string DDECmd_Pipe(DDERequest& request) { return DDE_Transfer(request, false); }
std::string DDECmd_Clean(DDERequest& request) { return DDE_Transfer(request, true); }

// --- Hooks of the documents held for a client -------------------------------------------------

void ReturnDocument(Document* document) { DDE_NotifyDocumentSaved(document); }
// The save counts as successful whatever the notification did.
OSErr SendBack(Document* document) {
    DDE_NotifyDocumentSaved(document);
    return noErr;
}

} // namespace

DDEcf::DDEcf() : DDE_VHK(std::string(), std::string(), nullptr, 0) {}

DDEcf::DDEcf(const std::string& topicName_, const std::string& connectionTopic_, HCONV conversation_,
             int32_t topicNumber_)
    : DDE_VHK(topicName_, connectionTopic_, conversation_, topicNumber_) {
    // The comparison is exact, so the topic name has to arrive in capitals. RunHandler and
    // DDECmd_Open choose their behaviour by the result.
    topicKind = topicName == "SYSTEM" ? kTopicSystem : topicName == "XCALL" ? kTopicXCall : kTopicOther;
}

DDEcf::~DDEcf() {
    if (Document* bound = BoundDocument(this)) {
        // The binding is cleared before the close, so the close can't reach this half-destroyed
        // object through it. Changes that WriteBack has not written by now are lost.
        document = nullptr;
        Document_EndTextEditing(bound);
        bound->ClearModified();
        Document_SetStorageState(bound, 0);
        DocWindow_Close(bound);
    }
    document = nullptr;
    // Skipped for the server instance, which has no conversation handle.
    if (conversation) Menus_Invalidate();
}

// Returns true only if the linked file was written. False covers no document, no changes, a
// document no longer held for the client, and a failed write.
bool DDEcf::WriteBack() {
    Document* bound = BoundDocument(this);
    if (!bound) return false;
    // Ending the editing first lets text still being typed count as a change in the test below.
    Document_EndTextEditing(bound);
    if (!bound->IsModified()) return false;
    if (Document_GetStorageState(bound) != kStorageDdeClient) {
        DDE_Release(this);
        return false;
    }
    if (!bound->CurrentDrawing()) return false;
    // The writer gets a copy, so the conversation's own link to the file stays as it was.
    VwFileSpec target(linkedFile);
    const OSErr status = Doc_WriteFile(bound, Drawing_AllObjects(bound->CurrentDrawing(), false),
                                       target.GetTypeCode(), target, false, 0, 0);
    // The modified flag is left set, so a later call tries to write again.
    if (status != noErr) return false;
    // The writer binds a document to the file it wrote; the document stays the client's, under
    // the title the client gave it.
    Document_SetStorageState(bound, kStorageDdeClient);
    bound->SetTitle(windowTitle);
    bound->ClearModified();
    return true;
}

bool DDEcf::OpenDocument(const std::string& title, bool show) {
    Document* opened = nullptr;
    VwFileSpec linked;
    // On failure the link, the title and the binding keep their earlier values. The path must
    // already be in filePath.
    if (!DDE_OpenFile(opened, filePath, 0, &linked)) return false;
    linkedFile.Assign(linked);
    windowTitle = title;
    opened->SetTitle(title);
    if (show) RecentFiles_Add(linkedFile);
    document = opened;
    // Cleared after the title is set, so that WriteBack acts only on changes made after the
    // opening.
    opened->ClearModified();
    if (show) {
        if (VwPort* frame = App_FramePort()) {
            ShowFrameForClient();
            // SendMessage returns only after the message is handled, so the frame deals with it
            // before the document's window is shown.
            if (frame->window) SendMessageA(frame->window, WM_PAINT, 0, 0);
        }
        if (opened->Port()) Wind_Show(opened->Port());
    }
    return true;
}

void DDEcf::RegisterCommands() {
    DDECommandTable& table = DDECommandTable::Instance();
    // OPEN and EDIT share one handler, which tells them apart by the word in the request.
    table.Add("SYSTEM", 1, "OPEN", DDECmd_Open);
    table.Add("SYSTEM", 1, "EDIT", DDECmd_Open);
    table.Add("SYSTEM", 1, "ACTIVATE", DDECmd_Activate);
    table.Add("SYSTEM", 1, "FROM_SMILES", DDECmd_FromSmiles);
    table.Add("SYSTEM", 1, "TRANSCRIBE", DDECmd_Transcribe);
    table.Add("SYSTEM", 1, "PIPE", DDECmd_Pipe);
    table.Add("SYSTEM", 1, "FLUSH", DDECmd_Flush);
    table.Add("SYSTEM", 1, "CLEAN", DDECmd_Clean);
    table.Add("SYSTEM", 1, "SPARE_TEMP", DDECmd_SpareTemp);
    table.Add("SYSTEM", 1, "LOG_FILE", DDECmd_LogFile);
    table.Add("SYSTEM", 1, "PRINT", DDECmd_Print);
    table.Add("SYSTEM", 1, "APPLY", DDECmd_Apply);
    table.Add("SYSTEM", 1, "SCALE", DDECmd_Scale);
    table.Add("SYSTEM", 1, "CLOSE", DDECmd_Close);
    table.Add("SYSTEM", 1, "SAVEAS", DDECmd_SaveAs);
    table.Add("OSWIN", 0, "MAKE_METAFILE", DDECmd_MakeMetafile);
    table.Add("OSWIN", 1, "OPEN", DDECmd_Open);
    table.Add("XCALL", 1, "", DDECmd_XCall);
}

DDE_VHK* DDEcf::NewConversation(const std::string& topicName_, const std::string& connectionTopic_,
                                HCONV conversation_, int32_t topicNumber_) {
    return new DDEcf(topicName_, connectionTopic_, conversation_, topicNumber_);
}

std::string DDEcf::RunHandler(const DDEHandler& handler, DDERequest& request) {
    AppPreferences& prefs = Prefs_App();
    // Saved here and put back on both ways out. The preference is shared by the whole application,
    // so a handler that throws must not leave it at 0.
    const uint8_t checkStructure = prefs.checkStructure;
    prefs.checkStructure = 0;
    Doc_BeginOperation();
    std::string message;
    try {
        if (TopicKind() == kTopicSystem) {
            message = DDE_VHK::RunHandler(handler, request);
        } else {
            // For topics other than SYSTEM a flag is held false until the handler returns or
            // throws.
            ScopedGlobalFlag recording(false);
            message = DDE_VHK::RunHandler(handler, request);
        }
    } catch (...) {
        // Ends the operation and restores the preference before the exception travels on, as the
        // normal way out does below.
        Doc_EndOperation();
        prefs.checkStructure = checkStructure;
        throw;
    }
    Doc_EndOperation();
    prefs.checkStructure = checkStructure;
    return message;
}

void DDEcf::MenusChanged() {
    Menus_Invalidate();
    Menus_Update(Document_FindByWindow(Doc_GetFrontWindow()));
}

void DdeServer_Start() { DDE_Start(&Server()); }

void DdeServer_Stop() { DDE_Stop(); }

void DdeServer_InstallHooks() {
    // These hooks let the file commands and the document writer notify the DDE side without
    // calling this code by name.
    FileCommands_Services().ddeReturnDocument = ReturnDocument;
    DocumentWriter_Services().ddeSendBack = SendBack;
    // The labels of a document opened with OPEN Q stay as they were read.
    Objects_HydrogenRewriteOff() = DDE_IsQuietDocument;
}

bool DDE_IsQuietDocument(const Document* document) {
    const DDE_VHK* conversation = DDE_FindDocumentConversation(document);
    // The order of the tests matters: the null test guards the cast, and the server instance is
    // ruled out before the flag is read. A document without a conversation is not quiet.
    return conversation && conversation != &Server() && static_cast<const DDEcf*>(conversation)->quiet;
}

bool& DDE_KeepTemporaryFiles() {
    // Off at the start and shared by the whole process. The function returns a reference, so
    // callers can change the value as well as read it.
    static bool keep = false;
    return keep;
}

bool DDE_IsTemporaryFile(const std::string& path) {
    char temp[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(sizeof temp, temp);
    // These functions return the needed size when the buffer is too small, so a length over
    // MAX_PATH means the text is not usable. The answer is then false, and DDECmd_Open leaves the
    // file alone.
    if (length == 0 || length > MAX_PATH) return false;
    auto full = [](const char* in, std::string& out) {
        char buffer[MAX_PATH + 1] = {};
        // The full form resolves relative parts, so "C:\Temp\..\a.cdx" becomes "C:\a.cdx" and
        // doesn't count as temporary. Lower case follows, because Windows file names ignore case.
        const DWORD n = GetFullPathNameA(in, sizeof buffer, buffer, nullptr);
        if (n == 0 || n > MAX_PATH) return false;
        out.assign(buffer, n);
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return true;
    };
    std::string folder, file;
    if (!full(temp, folder) || !full(path.c_str(), file)) return false;
    // The closing backslash keeps neighbouring folders apart: "c:\temp\a.cdx" starts with
    // "c:\temp\", while "c:\temp2\a.cdx" does not. The length test below rules out the folder
    // itself.
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return file.size() > folder.size() && file.compare(0, folder.size(), folder) == 0;
}
