// Documents with their windows: making them, opening files into them, activating, closing with
// the save prompt, and re-reading them from their files.
#include "shell/DocWindow.h"

#include "docio/DocumentReading.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/DrawPipeline.h"
#include "drawing/Rulers.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowUpdate.h"
#include "framework/AppFrame.h"
#include "framework/Alert.h"
#include "framework/Control.h"
#include "framework/ColorTable.h"
#include "framework/Cursor.h"
#include "framework/DialogHelp.h"
#include "framework/FileDialog.h"
#include "framework/FileSpec.h"
#include "framework/portable/FileType.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "framework/ResourceStrings.h"
#include "framework/Resources.h"
#include "framework/TestSeams.h"
#include "framework/Window.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "settings/SettingsRecord.h"
#include "docio/StyleSheets.h"
#include "ole/DdeServer.h"
#include "shell/AppMain.h"
#include "shell/DragDropServing.h"
#include "shell/PrintCommands.h"
#include "app/CommandRegistry.h"
#include "app/DocumentBinding.h"
#include "app/Messages.h"
#include "shell/SaveAs.h"
#include "text/TextEditing.h"
#include "text/portable/NicknameGroups.h"

#include <shlobj.h>

#include <memory>
#include <new>
#include <set>
#include <string>

namespace {

constexpr int16_t kAppNameList = 6;
constexpr uint32_t kStyleSheetType = TypeCode_Make("sKLS");
constexpr uint32_t kTemplateSheetType = TypeCode_Make("sKLT");
constexpr int32_t kStorageEmbedded = 4;
constexpr int16_t kOpenDialogHelp = 12305;

// The settings of a new document: the factory's, with the map and margins that new documents
// take (the default-settings file's once the settings layer is installed).
SettingsRecord& DefaultSettings() {
    // The record is static and refilled on each call, so settings and margins from an earlier call
    // do not carry over. The reference returned shows whatever the latest call put there; a caller
    // that needs the values for longer must copy them, as DocWindow_CreateDocument does with the
    // map and the four margins.
    static SettingsRecord record;
    record.SetDefaults();
    if (DefaultSettingsFill fill = Document_DefaultSettingsFill()) fill(record.settings, record.margins);
    return record;
}

// The settings of the last used stationery, when it exists and reads as a settings file.
bool StationerySettings(SettingsRecord& record) {
    const VwFileSpec* last = Prefs_LastUsedLocation();
    if (!last || last->GetFileName().empty()) return false;
    VwFileSpec spec(*last);
    if (spec.Exists() != noErr) return false;
    record.SetDefaults();
    if (StyleSheet_ReadFile(spec, &record) == noErr) return true;
    record.ReleasePrintRecord();
    return false;
}

// The horizontal centre leaves 16 pixels out at the right, and the vertical one lies halfway
// between the pane and the bottom edge. A port rectangle from 0,0 to 616 wide and 400 high with a
// pane of 100 gives h = (616 - 16) / 2 = 300 and v = (400 + 100) / 2 = 250. The port must exist.
void CentreCrossHair(Document* document) {
    Rect r;
    Port_GetPortRect(document->Port(), r);
    DocWindowFields* f = Document_WindowFields(document);
    f->crossHairCentre.h = (r.left + r.right - 16) / 2;
    f->crossHairCentre.v = (r.top + r.bottom + document->Template().paneHeight) / 2;
}

// A document made from a style sheet stays untitled: it remembers the file it came from and is
// titled after it, and a style sheet becomes the last used stationery.
void NoteStationery(Document* document, const VwFileSpec& spec, uint32_t type) {
    // A document that already has a file of its own is left alone, so the caller must settle the
    // file spec before coming here. Both sheet types make the document untitled, but only
    // kStyleSheetType goes on to replace the last used stationery below.
    if ((type != kStyleSheetType && type != kTemplateSheetType) || Document_HasFileSpec(document)) return;
    Document_SetStationerySpec(document, &spec);
    // The window was given its untitled number when it was made: it keeps that number.
    --Document_UntitledCounter();
    Document_UpdateWindowTitle(document, kMsgUntitledTemplate);
    if (type == kStyleSheetType) Prefs_SetLastUsedLocation(spec);
}

// IsWindowVisible also requires the parent windows to be visible, so no document counts as shown
// while the frame is hidden. A minimised window still counts.
bool IsShownDocumentWindow(const VwPort* port) {
    return port && port->window && port->windowKind == kWindowDocument && IsWindowVisible(port->window);
}

Document* DocumentOf(const VwPort* port) {
    return Document_FindByWindow(port);
}

// The document's window, shown and made the active MDI child.
void ShowAndActivate(Document* document) {
    if (document && document->Port()) DocWindow_Select(document->Port());
}

// The pointer is overwritten at each match, so it names the sole visible document only when the
// result is 1. With a result of 0 it is not written at all, and the caller has to initialise it.
int32_t CountVisibleDocuments(Document** only) {
    int32_t count = 0;
    for (Document* d = Document_First(); d; d = d->Next()) {
        if (!IsShownDocumentWindow(d->Port())) continue;
        ++count;
        *only = d;
    }
    return count;
}

// The folder lasts as long as the program runs and starts empty, which DocWindow_OpenCommand takes
// as the sign to look up the documents folder. The reference lets that command store the new
// folder directly.
std::string& RememberedOpenFolder() {
    static std::string folder;
    return folder;
}

// The system's open dialog with the read-only box (not for an insert) and the Help button.
OSErr SystemOpenDialog(const std::string& folder, bool insert, VwFileSpec& chosen, bool& readOnly) {
    // Cleared first because an insert passes no pointer for the box, and the caller still gets a
    // definite answer.
    readOnly = false;
    chosen.SetFolder(folder);
    const FileDialogSetup setup = Shell_FileDialogSetup(false);
    return FileDialog_Open(std::string(), false, insert ? nullptr : &readOnly, chosen, setup);
}

constexpr int16_t kDocumentColorTable = 128;
constexpr int32_t kPaletteSelect = 0xC000;
constexpr int32_t kPaletteReset = 0x8000;

// The document's colours: colour table 128 with the settings' background as entry 2 and their
// foreground as entry 3, selected into the port and realised.
void GiveDocumentPalette(VwPort* port, const SettingsRecord& settings) {
    // Entries 2 and 3 are written, so the table needs at least four colours; a shorter one leaves
    // the port without a palette, which TakePalette accepts. Once selected, the palette stays with
    // the port until TakePalette removes it, and whoever takes it has to dispose of it or give it
    // to another port.
    VwColorTable table = Rsrc_GetColorTable(kDocumentColorTable);
    const int32_t count = ColorTable_GetCount(table);
    if (count <= 3) return;
    VwPalette* palette = Palette_New(count, table);
    if (!palette) return;
    Palette_SetEntry(palette, 2, settings.background);
    Palette_SetEntry(palette, 3, settings.foreground);
    VwPortDC dc(port);
    Port_SetPalette(port, palette, kPaletteSelect);
    Port_RealizePalette(port);
}

// Takes the document palette away from a port that is going; the caller disposes of it.
VwPalette* TakePalette(VwPort* port) {
    // Has to run before Wind_Dispose, since it needs the port and its device context. The palette
    // is selected out before it is handed over, because GDI cannot properly delete a palette that
    // is still selected into a device context.
    if (!port || !port->palette) return nullptr;
    VwPalette* palette = port->palette;
    VwPortDC dc(port);
    Port_SetPalette(port, nullptr, kPaletteReset);
    return palette;
}

} // namespace

DocWindowFileServices& DocWindow_FileServices() {
    static DocWindowFileServices services;
    return services;
}

// Only visible document windows get a tool from the preferences. An openTool outside 1 to 3 keeps
// the current tool, and the result is 0 in every case, so it tells the caller nothing.
int16_t Document_SelectDefaultTool(Document* document, int16_t windowKind) {
    if (windowKind != kWindowDocument) return 0;
    switch (Prefs_App().openTool) {
    case 1:
        Document_SetTool(document, TypeToolLasso, 0);
        break;
    case 2:
        Document_SetTool(document, TypeToolLasso, 1);
        break;
    case 3:
        Document_SetTool(document, TypeToolBond, 1);
        break;
    default:
        break;
    }
    return 0;
}

// Gives the document a new window in place of the one it may have. Without a placement the size
// follows the drawing area: an area reaching 540 across and 720 down in view pixels becomes 571 by
// 751 with rulers (16) and scroll bars (15). If the new window cannot be made, the document is
// left with no port, so callers must check Port() afterwards. Null settings give the window no
// palette.
void DocWindow_CreateWindow(Document* document, const ShortRect* placement, int16_t windowKind,
                            const char* title, const SettingsRecord* settings) {
    if (!document) return;
    Document_DrawingAreaQuery() = Document_DrawingAreaRect;
    ShortRect bounds;
    if (placement) {
        bounds = *placement;
    } else {
        Document_ComputeExtent(document);
        const SVViewTransform& view = *document->CurrentDrawing()->View();
        const DRect extent = document->DrawingArea();
        int32_t height = View_DocToViewY(view, extent.bottom), width = View_DocToViewX(view, extent.right);
        const DocWindowFields* f = Document_WindowFields(document);
        if (f->rulers) {
            height += 16;
            width += 16;
        }
        if (Document_HasScrollBars(document)) {
            height += 15;
            width += 15;
        }
        // ShortRect holds 16-bit values, which end at 32767; without the limit a very large
        // drawing would wrap to a negative size.
        bounds = ShortRect{0, 0, static_cast<int16_t>(std::min(height, 32000)),
                           static_cast<int16_t>(std::min(width, 32000))};
    }
    if (VwPort* old = document->Port()) {
        // The drop target and the palette are taken off while the old port still exists, and the
        // document's pointer is cleared after the disposal, so a failure of Wind_New cannot leave
        // it pointing to a dead window.
        DragDropHolder_Detach(document);
        Palette_Dispose(TakePalette(old));
        Wind_Dispose(old);
        document->SetPort(nullptr);
    }
    VwPort* port = Wind_New(bounds, title ? title : "", false, App_FramePort(), windowKind, 0);
    document->SetPort(port);
    if (!port) return;
    port->windowKind = windowKind;
    if (settings) GiveDocumentPalette(port, *settings);
    // A visible document window takes drops from any OLE drag source.
    if (windowKind == kWindowDocument) DragDropHolder_Attach(document);
}

// Builds the document in the order its parts depend on: settings and window fields first, then the
// window, whose computed size reads the rulers flag, then the extent, cross hair and scroll bars,
// which need the port. Until all of it has succeeded out stays null. An invisible window gets no
// content size and no scroll bars.
OSErr DocWindow_CreateDocument(Document*& out, const ShortRect* placement, int16_t windowKind,
                               int32_t documentKind, const SettingsRecord* settings) {
    out = nullptr;
    std::unique_ptr<Document> made(new (std::nothrow) Document(documentKind));
    if (!made) return memFullErr;
    Document* document = made.release();
    if (settings) {
        for (const auto& entry : settings->settings)
            document->MutableSettings()[entry.first] = entry.second;
        for (int i = 0; i < 4; ++i)
            document->Page().margins[i] = settings->margins[i];
    }
    DocWindowFields* f = Document_WindowFields(document);
    f->rulers = Prefs_App().showRulers != 0;
    f->crossHair = Prefs_App().showXHair != 0;
    Document_Link(document);
    Document_UpdateWindowTitle(document, kMsgUntitledTemplate);
    DocWindow_CreateWindow(document, placement, windowKind, document->GetTitle().c_str(), settings);
    // The document is already in the list and has window fields by now, so both are removed before
    // the delete; otherwise the list would keep a pointer to freed memory.
    if (!document->Port()) {
        Document_Unlink(document);
        Document_ForgetWindowFields(document);
        delete document;
        return memFullErr;
    }
    Document_ComputeExtent(document);
    if (windowKind != kWindowInvisible) {
        Point size;
        DocWindow_ComputeMaxContentSize(size, document->Port());
    }
    CentreCrossHair(document);
    if (windowKind != kWindowInvisible) {
        DocWindow_CreateScrollBars(document);
        DocWindow_UpdateScrollBars(document);
    }
    if (windowKind == kWindowDocument) Document_SelectDefaultTool(document, windowKind);
    out = document;
    return noErr;
}

OSErr DocWindow_NewDocument(Document*& out, const ShortRect* placement, int16_t windowKind, int32_t documentKind) {
    return DocWindow_CreateDocument(out, placement, windowKind, documentKind, &DefaultSettings());
}

// Stationery that is missing or unreadable is no error: the document is then made with the default
// settings. The print record can be released straight after, because the new document takes only
// the settings map, the margins and two palette colours from the record.
OSErr DocWindow_NewFromStyleSheet(Document*& out, const ShortRect* placement, int16_t windowKind,
                                  int32_t documentKind) {
    SettingsRecord stationery;
    const OSErr status = StationerySettings(stationery)
                             ? DocWindow_CreateDocument(out, placement, windowKind, documentKind, &stationery)
                             : DocWindow_NewDocument(out, placement, windowKind, documentKind);
    stationery.ReleasePrintRecord();
    if (status == noErr && windowKind == kWindowDocument) Document_SelectDefaultTool(out, windowKind);
    return status;
}

// A window's kind is changed by replacing the window, while the document and its contents stay.
// Any VwPort pointer a caller obtained earlier is invalid after this, and the port must be read
// from the document again.
OSErr DocWindow_ChangeKind(Document* document, int16_t newKind, const char* title) {
    if (!document || !document->Port() || (newKind != kWindowDocument && newKind != kWindowInvisible)) return paramErr;
    // The controls belong to the window that is about to be disposed of. Clearing the pointers
    // keeps later code, such as the scroll reset in Document_Revert, from using dead controls; a
    // visible window gets new ones below, an invisible one stays without.
    Document_WindowFields(document)->hScroll = nullptr;
    Document_WindowFields(document)->vScroll = nullptr;
    Document_WindowFields(document)->paneScroll = nullptr;
    document->DropOffscreenPort();
    // Taken out before DocWindow_CreateWindow, which disposes of any palette it still finds on the
    // old port. From here to the Port_SetPalette below the palette is owned by this function,
    // hence the disposal when no window could be made.
    VwPalette* palette = TakePalette(document->Port()); // the new window keeps the colours
    DocWindow_CreateWindow(document, nullptr, newKind, title, nullptr);
    if (!document->Port()) {
        Palette_Dispose(palette);
        return memFullErr;
    }
    if (palette) {
        VwPortDC dc(document->Port());
        Port_SetPalette(document->Port(), palette, kPaletteBackground);
    }
    if (newKind == kWindowDocument) {
        Document_ComputeExtent(document);
        Point size;
        DocWindow_ComputeMaxContentSize(size, document->Port());
        DocWindow_CreateScrollBars(document);
        DocWindow_UpdateScrollBars(document);
        Document_SelectDefaultTool(document, newKind);
    }
    return noErr;
}

OSErr DocWindow_OpenFile(Document*& out, const VwFileSpec& spec, int32_t mode, uint32_t assumedType) {
    out = nullptr;
    // A file that is already open is not read into a second document. In modes 0 and 1 a hidden
    // document is first turned into a visible one, and a visible one with changes is offered a
    // revert; if the user cancels that, the document keeps its edits and the opening still
    // succeeds. Mode 2 neither shows nor rereads it.
    if (Document* open = Document_FindByFileSpec(spec)) {
        if (open->Port() && open->Port()->windowKind == kWindowInvisible && mode != 2) {
            DocWindow_ChangeKind(open, kWindowDocument, spec.GetFileName().c_str());
            ShowAndActivate(open);
        } else if (mode != 2) {
            ShowAndActivate(open);
            if (open->IsModified()) Document_Revert(open);
        }
        open->ClearNewSelection();
        out = open;
        return noErr;
    }
    // The document's labels read the generic nicknames as they are now: a changed file is read
    // again (a file that cannot be read keeps the list and does not stop the opening).
    Labels_LoadDefinitions();
    const int16_t windowKind = mode == 2 ? kWindowInvisible : kWindowDocument;
    const uint32_t type = spec.GetTypeCode();
    // A lone empty untitled window gives way to the file.
    Document* replaced = nullptr;
    Document* only = nullptr;
    // The order of the tests matters: the pointer is set only if at least one document was
    // counted, so the count must be compared with 1 before anything is read through it. Style and
    // template sheets do not replace the empty window, nor is a document held for a DDE client or
    // embedded ever replaced.
    if (windowKind == kWindowDocument && CountVisibleDocuments(&only) == 1 && type != kStyleSheetType &&
        type != kTemplateSheetType && only->Template().paneHeight == 0 &&
        Document_GetStorageState(only) != kStorageDdeClient && Document_GetStorageState(only) != kStorageEmbedded &&
        only->CountObjects() == 0 && only->IsUntitled()) {
        replaced = only;
        Wind_Hide(replaced->Port());
    }
    auto giveBack = [&]() {
        if (replaced) ShowAndActivate(replaced);
    };
    // A file that cannot be read leaves no window behind: the untitled number its window took is
    // given back, so that the next new document does not skip it.
    const int16_t untitled = Document_UntitledCounter();
    Document* document = nullptr;
    OSErr status = DocWindow_NewFromStyleSheet(document, nullptr, windowKind, mode);
    if (status != noErr) {
        Document_UntitledCounter() = untitled;
        giveBack();
        return status;
    }
    {
        // The suspension is a counter, so it may nest, and each increment needs its decrement. It
        // is lowered before the status is examined, so that a failed read cannot leave the updates
        // suspended. The block also ends the life of the device context before the window may be
        // closed.
        ++Objects_DependentUpdateSuspension();
        VwPortDC dc(document->Port());
        status = Document_OpenFile(document, spec, false, assumedType, true);
        --Objects_DependentUpdateSuspension();
    }
    if (status != noErr) {
        DocWindow_Close(document);
        Document_UntitledCounter() = untitled;
        giveBack();
        return status;
    }
    Document_SetFileSpec(document, document->FileSpec()); // the window takes the file's name
    // The type code of the file itself wins; the assumed type counts only when the file has none.
    // This follows the setting of the file spec because NoteStationery skips documents that have
    // one.
    NoteStationery(document, spec, type ? type : assumedType);
    if (mode == 2) {
        document->ClearNewSelection();
        out = document;
        return noErr;
    }
    // The empty window is given up only now that the file has been read. Although the option is to
    // ask, no question appears: the window was hidden above, and Document_CloseWithPrompt asks
    // only for visible ones.
    if (replaced) Document_CloseWithPrompt(replaced, kMsgClosingWindow, kSaveAsk);
    Document_ComputeExtent(document);
    Point size;
    DocWindow_ComputeMaxContentSize(size, document->Port());
    // Mode 1 needs a front window to stay behind. The new window is then shown without activation
    // and put at the bottom of the stacking order; with no front window, mode 1 acts like mode 0.
    if (mode == 1 && Doc_GetFrontWindow()) {
        ShowWindow(document->Port()->window, SW_SHOWNOACTIVATE);
        SetWindowPos(document->Port()->window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else {
        ShowAndActivate(document);
    }
    DocWindow_Relayout(document);
    document->ClearNewSelection();
    out = document;
    return noErr;
}

OSErr DocWindow_OpenCommand(Document* document, bool insert) {
    // A reference, so the assignment after the dialog changes the remembered folder itself. A
    // cancelled dialog leaves it as it was, while a chosen file updates it even if opening that
    // file fails afterwards. If the system cannot name the documents folder, the dialog gets an
    // empty one.
    std::string& folder = RememberedOpenFolder();
    if (folder.empty()) {
        char path[MAX_PATH] = {};
        if (SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path) == S_OK)
            folder = std::string(path) + "\\";
    }
    Cursor_Init();
    VwFileSpec chosen;
    bool readOnly = false;
    Dialog_HelpNumber() = kOpenDialogHelp;
    OSErr status = DocWindow_OpenDialog()(folder, insert, chosen, readOnly);
    if (status != noErr) return status;
    folder = chosen.GetFolder();
    Document* opened = nullptr;
    if (!insert) {
        status = DocWindow_OpenFile(opened, chosen, 0, 0);
        if (status == noErr && opened) Document_SetReadOnly(opened, readOnly);
        return status;
    }
    SVDrawing* target = document ? document->CurrentDrawing() : nullptr;
    if (!target) return paramErr;
    // Emptied before the read, so that earlier entries are not taken for inserted objects when the
    // new selection is collected below.
    document->ClearNewSelection();
    status = DocWindow_OpenFile(opened, chosen, 2, 0);
    if (status != noErr || !opened) return status;
    // The objects travel as a string of bytes held here, so the target's copies are built from
    // data that does not depend on the opened document still existing.
    const std::string bytes = Drawing_AllObjects(opened->CurrentDrawing(), true)->InterchangeData();
    DocWindow_Close(opened);
    status = Document_ReadSVXBytes(target, bytes, 0);
    Document_SetTool(document, TypeToolLasso, -1);
    // A copy of the set, so the lasso step works on a fixed list even if the document's own new
    // selection changes meanwhile.
    const std::set<SVObject*> inserted = document->NewSelection();
    Document_AutoLassoNewObjects(document, &inserted);
    document->MarkDrawingsLayoutStale();
    return status;
}

OpenDialogFunction& DocWindow_OpenDialog() {
    static OpenDialogFunction function = SystemOpenDialog;
    return function;
}

// Reads the document again from its file or, for an untitled one, from the stationery it was made
// from. With neither there is nothing to return to and the result is fnfErr. The question comes
// before anything is deleted, so cancelling changes nothing.
OSErr Document_Revert(Document* document) {
    if (!document) return paramErr;
    const VwFileSpec* source = Document_HasFileSpec(document) ? document->FileSpec() : Document_StationerySpec(document);
    if (!source || source->GetFileName().empty()) return fnfErr;
    // A copy is needed: Doc_DeleteContents takes the file spec away from the document, and the
    // pointer obtained above could not be relied on for the read.
    const VwFileSpec spec = *source;
    if (Alert_ShowString(kAlertCaution, kMsgDiscardChanges, spec.GetFileName()) != 1) return userCanceledErr;
    SVDrawing* drawing = document->CurrentDrawing();
    const double scale = drawing ? drawing->View()->scale : 0;
    Doc_DeleteContents(document);
    document->DropOffscreenPort();
    const OSErr status = Document_OpenFile(document, spec, true, 0, true);
    Document_ComputeExtent(document);
    Point size;
    DocWindow_ComputeMaxContentSize(size, document->Port());
    DocWindow_Relayout(document);
    if (document->Port()) Port_InvalAll(document->Port());
    // The layout depends on the view scale. If the drawing stood at 1.0 and the file brings 0.5,
    // the layouts are marked stale; with an equal scale they are kept.
    if (drawing && drawing->View()->scale != scale) document->MarkDrawingsLayoutStale();
    document->ClearModified();
    DocWindowFields* f = Document_WindowFields(document);
    if (f->hScroll) f->hScroll->SetValue(0);
    if (f->vScroll) f->vScroll->SetValue(0);
    DocWindow_ApplyScrollOrigin(document);
    return status;
}

// Invisible windows are refused, so a document opened for printing or automation cannot be brought
// up by accident. To show one, DocWindow_ChangeKind must first give it a document window.
void DocWindow_Select(VwPort* port) {
    if (!port || port->windowKind == 0 || port->windowKind == kWindowInvisible) return;
    Wind_Show(port);
    DocWindow_Activate(port);
}

void DocWindow_Activate(VwPort* port) {
    Document* document = DocumentOf(port);
    if (document) {
        // Only the document coming forward may keep its offscreen image; the others drop theirs
        // here. A port without a document skips all this and just has the menus refreshed.
        for (Document* other = Document_First(); other; other = other->Next())
            if (other != document) other->DropOffscreenPort();
        if (port->window) InvalidateRect(port->window, nullptr, FALSE);
        // A document coming to the front brings its pending edits into its undo list.
        if (Doc_GetFrontWindow() != port && document->PendingUndo()) document->CommitPendingUndo();
        if (!Wind_IsIconic(port) && Wind_IsVisible(port)) {
            DocWindow_ResetFrameClip(document, true);
            DocWindow_DrawFrame(document);
            // A document with selected objects comes up with the lasso, whichever tool was in use
            // before.
            if (!document->SelectedObjects().empty()) Document_SetTool(document, TypeToolLasso, -1);
        }
    }
    CommandHandler_InvalidateMenus();
}

void DocWindow_Deactivate(VwPort* port) {
    Document* document = DocumentOf(port);
    if (document) document->SetHoverObject(nullptr);
    if (port) Port_PenNormal(port);
    DocWindow_DrawInactive(port);
    Cursor_Init();
}

// DocWindow_Deactivate by itself does not end a text edit. Here the edit is ended first, so that
// its text is settled before the window draws itself inactive and the menus are brought up to
// date.
void DocWindow_DeactivateFront(VwPort* port) {
    if (!port) return;
    if (Document* document = DocumentOf(port)) Document_EndTextEditing(document);
    DocWindow_Deactivate(port);
    CommandHandler_InvalidateMenus();
}

void DocWindow_DrawInactive(VwPort* port) {
    Document* document = DocumentOf(port);
    if (!document || !Document_HasScrollBars(document) || Wind_IsIconic(port)) return;
    const DocWindowFields* f = Document_WindowFields(document);
    if (f->rulers) Document_TrackCrossHair(*document, -1, -1);
    DocWindow_ResetFrameClip(document, false);
    if (DocWindow_BarShown(f->hScroll) || DocWindow_BarShown(f->vScroll)) Wind_DrawGrowBox(port);
}

int32_t Document_AskSaveChanges(Document* document, int16_t actionStringId) {
    if (!document) return IDNO;
    std::string action, text, caption;
    Rsrc_GetString(action, actionStringId);
    Rsrc_GetString(text, kMsgSaveChanges, document->GetTitle(), action);
    Rsrc_GetIndString(caption, kAppNameList, 1);
    Cursor_Init();
    VwPort* frame = App_FramePort();
    const int32_t answer = Ui_MessageBox(frame ? frame->window : nullptr, text.c_str(), caption.c_str(),
                                         MB_YESNOCANCEL | MB_ICONWARNING);
    // Anything but a clear yes or no counts as cancel, including the 0 that a message box returns
    // when it cannot be shown, so changes are not dropped for want of an answer.
    return answer == IDYES ? IDYES : answer == IDNO ? IDNO : IDCANCEL;
}

// The user is asked only about a modified document in a visible window, and only if the option is
// not kSaveNo. The saveWithoutAsking field turns an ask into a yes but does not override kSaveNo.
// A cancel, a failed save or a missing save service returns its error and leaves the document
// open.
OSErr Document_CloseWithPrompt(Document* document, int16_t actionStringId, uint32_t savingOption) {
    if (!document) return paramErr;
    OSErr status = noErr;
    const DocWindowFields* f = Document_WindowFields(document);
    if (document->IsModified() && document->Port() && Wind_IsVisible(document->Port()) && savingOption != kSaveNo) {
        const bool yes = f->saveWithoutAsking || savingOption == kSaveYes;
        const int32_t answer = yes ? IDYES : Document_AskSaveChanges(document, actionStringId);
        if (answer == IDCANCEL) {
            CommandHandler_InvalidateMenus();
            return userCanceledErr;
        }
        if (answer == IDYES)
            status = DocWindow_FileServices().save ? DocWindow_FileServices().save(document) : paramErr;
    }
    // This normally deletes the document, so neither it nor its window fields may be touched from
    // here on.
    if (status == noErr) DocWindow_Close(document);
    CommandHandler_InvalidateMenus();
    return status;
}

OSErr DocWindow_CloseCommand(VwPort* port) {
    Document* document = DocumentOf(port);
    if (!document) return paramErr;
    const OSErr status = Document_CloseWithPrompt(document, kMsgClosingWindow, kSaveAsk);
    CommandHandler_InvalidateMenus();
    return status;
}

OSErr DocWindow_CloseAll(VwPort* port) {
    if (!port) return paramErr;
    const int16_t kind = port->windowKind;
    // The windows of the same kind, front to back, taken before any of them closes.
    std::vector<VwPort*> order{port};
    HWND client = App_MdiClient();
    for (HWND w = client ? GetWindow(client, GW_CHILD) : nullptr; w; w = GetWindow(w, GW_HWNDNEXT)) {
        VwPort* other = Port_FromWindow(w);
        if (other && other != port && other->windowKind == kind && IsWindowVisible(w)) order.push_back(other);
    }
    for (VwPort* each : order) {
        // Closing one window may take others with it, so each pointer is checked before use.
        if (!Port_IsLive(each)) continue;
        // The first cancel or failure ends the run, and what is already closed stays closed. With
        // three windows and a cancel at the second, the first is gone and the other two remain.
        const OSErr status = DocWindow_CloseCommand(each);
        if (status != noErr) return status;
    }
    return noErr;
}

// Empties the document but keeps it, its drawings and its window, so that Document_Revert can read
// into it again and DocWindow_Close can go on to delete it.
void Doc_DeleteContents(Document* document) {
    if (!document) return;
    // The old undo steps go first, and recording stays suspended so the deletions below do not
    // become new steps. Pending edits are discarded before recording resumes; the suspension must
    // be lifted on every way out after this point.
    document->ClearUndo();
    document->SuspendUndo();
    if (VwFileSpec* spec = document->FileSpec()) {
        // A file that fails to close is reported, but the emptying goes on.
        if (spec->IsOpen()) Err_ReportIfError(kAlertStop, spec->Close());
    }
    for (auto& drawing : document->Drawings())
        drawing->DeleteAllObjects();
    Document_SetFileSpec(document, nullptr);
    Document_SetStorageState(document, kStorageUntitled);
    if (document->Port() && Wind_IsVisible(document->Port())) {
        Port_InvalAll(document->Port());
        CentreCrossHair(document);
    }
    document->ClearNewSelection();
    document->DiscardPendingUndo();
    document->ResumeUndo();
}

// Closes without asking or saving; whoever calls it has already decided about changes. A pointer
// that is null or no longer among the open documents is accepted and ignored, which makes a second
// close harmless. Because of the deferred picture, noErr does not prove that the document is gone.
OSErr DocWindow_Close(Document* document) {
    if (!document || !Document_IsOpen(document)) return noErr;
    // The deferred clipboard picture still draws this document: it stays open for now.
    if (DrawJob* job = DeferredPicture_Current())
        if (!job->IsDone() && job->Drawing() && job->Drawing()->GetDocument() == document) return noErr;
    VwPort* port = document->Port();
    // Noted before the window is hidden, because the end of the function needs to know whether a
    // visible window went away.
    const bool wasVisible = port && port->window && IsWindowVisible(port->window);
    document->ClearModified();
    if (wasVisible && port->windowKind != kWindowInvisible) {
        Wind_Hide(port);
        document->SetHoverObject(nullptr);
        Port_PenNormal(port);
        Cursor_Init();
    }
    Doc_DeleteContents(document);
    document->DropOffscreenPort();
    // Compared while the port still exists; otherwise the application would go on naming a
    // disposed port as its front window.
    if (App_ExplicitFrontPort() == port) App_SetExplicitFrontPort(nullptr);
    VwPalette* palette = TakePalette(port);
    DragDropHolder_Detach(document);
    if (port) {
        Wind_Dispose(port);
        document->SetPort(nullptr);
    }
    Palette_Dispose(palette);
    // A document held for a DDE client leaves its conversation.
    if (Document_GetStorageState(document) == kStorageDdeClient) DDE_DetachDocument(document);
    // What is kept elsewhere for this document has to be dropped while the pointer is still valid,
    // so these calls stay ahead of the delete.
    Document_ForgetBinding(document);
    Document_ForgetWindowFields(document);
    Document_Unlink(document);
    delete document;
    // Only the loss of a visible window calls for a new front document. Closing a hidden one
    // leaves the active window undisturbed.
    if (wasVisible)
        if (VwPort* front = Doc_GetFrontWindow()) DocWindow_Activate(front);
    CommandHandler_InvalidateMenus();
    return noErr;
}

void DocWindow_InstallServices() {
    // The table is shared, so the entries set here replace earlier ones for every caller. Layers
    // that open or close windows through it depend on this having run first.
    DocumentWindowServices& services = DocWindows_Services();
    services.newDocument = DocWindow_NewDocument;
    services.openFile = DocWindow_OpenFile;
    services.openCommand = DocWindow_OpenCommand;
    services.select = DocWindow_Select;
    services.close = DocWindow_Close;
    services.updateScrollBars = DocWindow_UpdateScrollBars;
    services.pageChanged = DocWindow_PageChanged;
    services.applyScrollOrigin = DocWindow_ApplyScrollOrigin;
    services.printAllPages = Document_PrintAllPages;
}
