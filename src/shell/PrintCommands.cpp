#include "shell/PrintCommands.h"

#include <float.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "docio/DocumentReading.h"
#include "docio/DocumentWriting.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "drawing/DocumentPrinting.h"
#include "drawing/PrintManager.h"
#include "drawing/PrintRecord.h"
#include "drawing/portable/WindowGeometry.h"
#include "framework/Alert.h"
#include "framework/AlertDialog.h"
#include "framework/ResourceStrings.h"
#include "framework/FileSpec.h"
#include "framework/Window.h"
#include "framework/portable/FileType.h"
#include "shell/AppMain.h"
#include "app/BusyCursor.h"
#include "app/CommandRegistry.h"
#include "shell/DocWindow.h"
#include "app/DocumentBinding.h"
#include "app/Messages.h"
#include "framework/CommandIds.h"

namespace {


using Margins = double[4];

void CopyMargins(const double (&from)[4], double (&to)[4]) {
    std::copy(std::begin(from), std::end(from), to);
}

// A copy of a record; none when there is none or its printer blocks could not be copied.
std::shared_ptr<PrintRecord> CopyOf(const std::shared_ptr<PrintRecord>& record) {
    if (!record) return nullptr;
    auto copy = std::make_shared<PrintRecord>();
    if (!copy->CopyFrom(*record)) return nullptr;
    return copy;
}

// A document's page setup and margins put back; the page of its window follows.
void PutBack(Document& document, std::shared_ptr<PrintRecord> record, const double (&margins)[4]) {
    Document_SetPrintRecord(document, std::move(record));
    CopyMargins(margins, document.Page().margins);
    Document_UpdatePageScale(document);
    DocWindow_PageChanged(&document);
}

// The page setup and margins from before a change; undoing it posts the setup it replaces.
class UndoPageSetup : public UndoCommand {
public:
    UndoPageSetup(Document* document, std::shared_ptr<PrintRecord> record, const double (&margins)[4])
        : UndoCommand(document, UndoCode::SettingsChange), record_(std::move(record)) {
        CopyMargins(margins, margins_);
    }
    void Undo() override {
        Document* document = GetDocument();
        if (!document) return;
        Post(std::make_unique<UndoPageSetup>(document, Document_GetPrintRecord(*document),
                                             document->Page().margins));
        PutBack(*document, record_, margins_);
    }

private:
    std::shared_ptr<PrintRecord> record_;
    Margins margins_{};
};

// The record posted (none while undo is suspended).
const UndoCommand* PostPageSetupUndo(Document& document, std::shared_ptr<PrintRecord> before,
                                     const double (&margins)[4]) {
    document.SetUndoCode(UndoCode::SettingsChange);
    auto record = std::make_unique<UndoPageSetup>(&document, std::move(before), margins);
    const UndoCommand* posted = record.get();
    document.AddUndoCommand(std::move(record));
    const UndoGroup* group = document.PendingUndo();
    return group && !group->records.empty() && group->records.back().get() == posted ? posted : nullptr;
}

// Takes back the page setup record just posted, and the step with it when it held nothing else,
// so that a page setup the user took back leaves no undo step that does nothing.
void WithdrawPageSetupUndo(Document& document, const UndoCommand* posted) {
    UndoGroup* group = document.PendingUndo();
    if (!posted || !group || group->records.empty() || group->records.back().get() != posted) return;
    group->records.pop_back();
    if (group->records.empty()) document.DiscardPendingUndo();
}

Document* PrintFrontDocument() {
    return Document_FindByWindow(Doc_GetFrontWindow());
}

bool ChangedFront(Document* document, bool wasFront) {
    return wasFront && PrintFrontDocument() != document;
}

bool SameArea(const DRect& a, const DRect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// True when the page no longer holds every object of the current drawing.
bool ObjectsOutside(Document& document) {
    SVDrawing* drawing = document.CurrentDrawing();
    if (!drawing || drawing->CountObjects() == 0) return false;
    const DRect bounds = drawing->ObjectsBounds();
    const DRect area = document.DrawingArea();
    return area.right < bounds.right || area.bottom < bounds.bottom;
}

// The warning of objects outside the new page; the user keeps the page, goes back, or sets it up.
enum class OutsideAnswer { Keep = 1, GoBack = 2, PageSetup = 3 };
OutsideAnswer AskAboutObjectsOutside() {
    std::string message;
    Rsrc_GetString(message, kMsgObjectsOutsidePage);
    VwAlert alert(kMsgObjectsOutsidePage);
    alert.ParamText(message, "", "", "");
    const int16_t item = alert.RunModal(false, 0);
    return item == 3 ? OutsideAnswer::PageSetup : item == 1 ? OutsideAnswer::Keep : OutsideAnswer::GoBack;
}

OSErr PageSetupHandler(Document* document) {
    return PageSetup_Command(document);
}

OSErr PrintHandler(Document* document) {
    return Document_PrintCommand(document);
}

std::string StoredPrintRecord(const Document& document) {
    const std::shared_ptr<PrintRecord> record = Document_GetPrintRecord(document);
    if (!record) return {};
    const MacPrintBytes bytes = record->ToMacPrintRecord();
    return std::string(bytes.begin(), bytes.end());
}

// The record's range becomes every page of the document's grid.
void RangeOfAllPages(Document& document, PrintRecord& record) {
    const Document::PageLayout& page = document.Page();
    record.Values().firstPage = 1;
    record.Values().lastPage =
        static_cast<int16_t>(std::clamp<int32_t>(page.widthPages, 1, kMaxPagesPerAxis) *
                             std::clamp<int32_t>(page.heightPages, 1, kMaxPagesPerAxis));
}

// The structure files printing at start-up reads.
bool IsPrintableType(TypeCode type) {
    for (const char* code : {"SK20", "SK21", "SK35", "SKLS", "STRU"})
        if (type == TypeCode_FromText(code)) return true;
    return false;
}

// Reads one launch document into the document and prints it; the document is emptied again.
OSErr PrintLaunchEntry(Document& document, LaunchEntry& entry) {
    const TypeCode type = entry.typeCode ? entry.typeCode : FileType_FromFileName(entry.path).typeCode;
    if (!IsPrintableType(type)) {
        Alert_Show(kAlertStop, App_NotAStructureFileText(App_FileNameOf(entry.path)));
        return noErr;
    }
    VwFileSpec spec;
    spec.SetPath(entry.path);
    spec.SetTypeFromExtension();
    OSErr status = Document_OpenFile(&document, spec, false, type, false);
    if (status != noErr) return status;
    DocWindow_Select(document.Port());
    status = Document_PrintAllPages(&document);
    Wind_Hide(document.Port());
    entry.path.clear();
    Doc_DeleteContents(&document);
    return status;
}

// The file a print to file goes to, named by the user in a save dialog (proposing the
// document's title as a PostScript file); -128 when the user cancels. The program asks itself:
// a spooler handed the port "FILE:" may write a file of that name in the current folder without
// asking.
OSErr AskPrintFile(Document& document, std::string& path) {
    std::string proposed = document.GetTitle();
    const size_t dot = proposed.find_last_of('.');
    if (dot != std::string::npos && dot > 0) proposed.resize(dot);
    for (char& c : proposed)
        if (std::strchr("\\/:*?\"<>|", c)) c = '_';
    proposed += ".ps";
    char file[MAX_PATH] = {};
    lstrcpynA(file, proposed.c_str(), MAX_PATH);
    static const char kFilter[] = "PostScript Files (*.ps)\0*.ps\0Printer Files (*.prn)\0*.prn\0All Files (*.*)\0*.*\0";
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = App_FramePort() ? App_FramePort()->window : nullptr;
    dialog.lpstrFilter = kFilter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrTitle = "Print to File";
    dialog.lpstrDefExt = "ps";
    dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    const BOOL chosen = GetSaveFileNameA(&dialog);
    _fpreset();
    if (!chosen) return CommDlgExtendedError() ? PrMgr_DialogFailure() : userCanceledErr;
    path = file;
    return noErr;
}

// The print job on the record's printer, or into the file the user names when the Print dialog
// was told to print to a file.
OSErr PrintJob(Document& document) {
    const std::shared_ptr<PrintRecord> record = Document_GetPrintRecord(document);
    if (!record || !record->PrintsToFile()) return Document_Print(document);
    std::string path;
    if (const OSErr asked = AskPrintFile(document, path)) return asked;
    PrMgr_SetOutputFile(path);
    const OSErr status = Document_Print(document);
    PrMgr_SetOutputFile("");
    return status;
}

void ReadPrintRecord(Document& document, const std::vector<uint8_t>& bytes) {
    if (bytes.size() < kMacPrintRecordSize) return;
    auto record = std::make_shared<PrintRecord>();
    record->FromMacPrintRecord(bytes.data());
    Document_SetPrintRecord(document, record->DeviceMode() ? std::move(record) : nullptr);
    Document_UpdatePageScale(document);
}

} // namespace

OSErr PageSetup_Run(Document* document) {
    if (!document) return paramErr;
    // Without a printer the user is told so, rather than of the failure of the dialog.
    if (const OSErr noPrinter = PrMgr_Open()) return noPrinter;
    const std::shared_ptr<PrintRecord> own = Document_GetPrintRecord(*document);
    std::shared_ptr<PrintRecord> saved = CopyOf(own);
    if (own && !saved) return Err_PendingStatus(memFullErr);
    if (saved) {
        PrMgr_ClearError();
    } else {
        Document_MakePrintRecord(*document);
        if (!Document_GetPrintRecord(*document)) return Err_PendingStatus(memFullErr);
    }
    Margins savedMargins;
    CopyMargins(document->Page().margins, savedMargins);
    const DRect area = document->DrawingArea();
    const bool wasFront = PrintFrontDocument() == document;

    // The record stays alive through the dialog even if its document goes meanwhile.
    const std::shared_ptr<PrintRecord> record = Document_GetPrintRecord(*document);
    Margins margins;
    CopyMargins(document->Page().margins, margins);
    const bool accepted = record->PageSetupDialog(margins);
    if (!Document_IsOpen(document)) return userCanceledErr;
    if (!accepted) {
        if (ChangedFront(document, wasFront)) return userCanceledErr;
        const OSErr status = PrMgr_GetError();
        Document_SetPrintRecord(*document, saved);
        Document_UpdatePageScale(*document);
        return status != noErr ? status : userCanceledErr;
    }
    CopyMargins(margins, document->Page().margins);
    const UndoCommand* posted = PostPageSetupUndo(*document, saved, savedMargins);
    Document_UpdatePageScale(*document);
    DocWindow_PageChanged(document);
    if (SameArea(area, document->DrawingArea()) || !ObjectsOutside(*document)) return noErr;
    switch (AskAboutObjectsOutside()) {
    case OutsideAnswer::Keep: return noErr;
    case OutsideAnswer::GoBack: break;
    case OutsideAnswer::PageSetup: {
        const OSErr again = PageSetup_Run(document);
        if (again == noErr) {
            document->RedrawSelection(true);
            document->SetModified();
        }
        if (again != userCanceledErr || !Document_IsOpen(document)) return again;
        break;
    }
    }
    // Taken back: no undo step that does nothing is left.
    WithdrawPageSetupUndo(*document, posted);
    PutBack(*document, saved, savedMargins);
    return userCanceledErr;
}

OSErr PageSetup_Command(Document* document) {
    if (!document) return noErr;
    const OSErr status = PageSetup_Run(document);
    if (status == noErr) {
        document->RedrawSelection(true);
        document->SetModified();
    }
    return status;
}

OSErr Document_PrintCommand(Document* document) {
    if (!document) return paramErr;
    document->UnselectAllQuietly();
    if (!Document_GetPrintRecord(*document)) {
        const OSErr status = PageSetup_Command(document);
        if (status != noErr || !Document_GetPrintRecord(*document)) return status;
    }
    if (const OSErr entered = PrMgr_Enter()) return entered;
    PrMgr_ClearError();
    PrMgr_Leave();

    const DRect area = document->DrawingArea();
    const std::shared_ptr<PrintRecord> record = Document_GetPrintRecord(*document);
    std::shared_ptr<PrintRecord> kept = CopyOf(record);
    if (!kept) return Err_PendingStatus(memFullErr);
    const bool wasFront = PrintFrontDocument() == document;
    RangeOfAllPages(*document, *record);
    OSErr status = noErr;
    if (record->RunPrintDialog()) {
        if (!Document_IsOpen(document)) return userCanceledErr;
        Document_UpdatePageScale(*document);
        DocWindow_PageChanged(document);
        if (!ChangedFront(document, wasFront)) status = PrintJob(*document);
    }
    if (!Document_IsOpen(document) || ChangedFront(document, wasFront)) return userCanceledErr;
    if (SameArea(area, document->DrawingArea())) return status;
    // A printer with another page: the change is one undoable step, and the user may go back or
    // set the page up once more.
    if (ObjectsOutside(*document)) switch (AskAboutObjectsOutside()) {
        case OutsideAnswer::Keep: break;
        case OutsideAnswer::GoBack: PutBack(*document, kept, document->Page().margins); return userCanceledErr;
        case OutsideAnswer::PageSetup: status = PageSetup_Command(document); break;
        }
    PostPageSetupUndo(*document, kept, document->Page().margins);
    return status;
}

OSErr Document_PrintAllPages(Document* document) {
    if (!document) return paramErr;
    if (!Document_GetPrintRecord(*document)) {
        const OSErr status = PageSetup_Command(document);
        if (!Document_GetPrintRecord(*document))
            return status != noErr ? status : Err_PendingStatus(memFullErr);
    }
    if (const OSErr entered = PrMgr_Enter()) return entered;
    PrMgr_ClearError();
    PrMgr_Leave();
    BusyCursor busy;
    const std::shared_ptr<PrintRecord> record = Document_GetPrintRecord(*document);
    RangeOfAllPages(*document, *record);
    if (!record->RunPrintDialog() || !Document_IsOpen(document)) return userCanceledErr;
    Document_UpdatePageScale(*document);
    DocWindow_PageChanged(document);
    PrMgr_ClearError();
    return PrintJob(*document);
}

bool Print_LaunchDocuments() {
    OSErr status = PrMgr_Open();
    Document* document = nullptr;
    if (status == noErr) status = DocWindow_NewDocument(document, nullptr, kWindowDocument, 0);
    if (status == noErr && document)
        for (LaunchEntry& entry : App_LaunchList().entries)
            if (!entry.path.empty()) Err_ReportIfError(kAlertStop, PrintLaunchEntry(*document, entry));
    return Err_ReportIfError(kAlertStop, status);
}

void PrintCommands_Install() {
    if (!CommandHandler_IsRegistered(kCmdPageSetup))
        (new OSErrCommandHandlerDoc(kCmdPageSetup, PageSetupHandler))->SetOwned(true);
    if (!CommandHandler_IsRegistered(kCmdPrint))
        (new OSErrCommandHandlerDoc(kCmdPrint, PrintHandler))->SetOwned(true);
    Docio_WriterHost().printRecord = StoredPrintRecord;
    Docio_ReaderHost().applyPrintRecord = ReadPrintRecord;
}
