/*
 * Runs print jobs on one shared state: a bracket count, the last print error and the messages of
 * what was left out. Opening a document wraps the record's printer context in a port, each page
 * sets up its own mapping, and closing deletes the context and makes the record forget it. Most
 * system calls go through a replaceable table, and failures end up in the shared error, which
 * callers read between steps.
 */
#include "drawing/PrintManager.h"

#include <float.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "drawing/PrintRecord.h"
#include "framework/Alert.h"

namespace {

struct PrintState {
    int16_t nesting = 0;
    int32_t error = 0;
    std::vector<int16_t> leftOut; // messages of what the print document being printed left out
};

PrintState& State() {
    static PrintState state;
    return state;
}

PrintSystem SystemCalls() {
    PrintSystem calls;
    calls.printDialog = PrintDlgA;
    calls.pageSetupDialog = PageSetupDlgA;
    calls.dialogError = CommDlgExtendedError;
    calls.createDC = CreateDCA;
    calls.startDoc = StartDocA;
    calls.startPage = StartPage;
    calls.endPage = EndPage;
    calls.endDoc = EndDoc;
    calls.deleteDC = DeleteDC;
    calls.deviceCaps = GetDeviceCaps;
    calls.allocBlock = GlobalAlloc;
    return calls;
}

// The site number tells the recorded failures apart. Call it directly after the system call,
// before another call can overwrite the last error.
void Note(bool ok, int16_t site) {
    if (!ok) OSErr_FromLastError(site);
}

// Deletes a context of the print manager, noting a failure at the call site.
void DeleteContext(HDC dc, int16_t site) {
    if (dc) Note(PrMgr_System().deleteDC(dc) != 0, site);
}

// The print manager's bracket test; keeps a bracket only when asked.
OSErr EnterOrTest(bool keep) {
    PrintState& state = State();
    // Inside an open bracket without an error the printer is not asked for again. Otherwise the
    // query below sets the error afresh, to 0 or -1, so a printer that is found also clears an
    // older error.
    if (state.nesting > 0 && state.error == 0) {
        if (keep) ++state.nesting;
        return noErr;
    }
    Printer_QueryDefault(nullptr);
    if (state.error != 0) return kNoPrinterStatus;
    if (keep) ++state.nesting;
    return noErr;
}

} // namespace

PrintSystem& PrMgr_System() {
    static PrintSystem calls = SystemCalls();
    return calls;
}

void PrMgr_ResetSystem() {
    PrMgr_System() = SystemCalls();
}

OSErr PrMgr_Enter() {
    return EnterOrTest(true);
}

void PrMgr_Leave() {
    if (State().nesting > 0) --State().nesting;
}

OSErr PrMgr_Open() {
    return EnterOrTest(false);
}

int16_t PrMgr_NestingCount() {
    return State().nesting;
}

void PrMgr_ClearError() {
    State().error = 0;
}

OSErr PrMgr_GetError() {
    return static_cast<OSErr>(State().error);
}

void PrMgr_SetError(OSErr status) {
    State().error = status;
}

OSErr PrMgr_DialogFailure() {
    // The common dialogs return FALSE both for a cancel and for a failure; only a cancel leaves
    // the extended error at 0.
    const DWORD code = PrMgr_System().dialogError();
    return code != 0 ? static_cast<OSErr>(code) : userCanceledErr;
}

OSErr Printer_QueryDefault(HDC* context) {
    if (context) *context = nullptr;
    // Zeroed because PD_RETURNDEFAULT requires both block handles to be null on entry.
    PRINTDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.Flags = PD_RETURNDEFAULT | PD_RETURNIC;
    const BOOL ok = PrMgr_System().printDialog(&dialog);
    // A printer driver runs inside this process and may change the floating-point control word;
    // this restores it before the program computes again.
    _fpreset();
    if (!ok) {
        const OSErr status = OSErr_RecordSystemError(PrMgr_System().dialogError(), 440);
        State().error = -1;
        return status;
    }
    // GlobalFree returns null on success. The two blocks belong to the caller of the dialog, and
    // only the context is of use here.
    if (dialog.hDevMode) Note(GlobalFree(dialog.hDevMode) == nullptr, 496);
    if (dialog.hDevNames) Note(GlobalFree(dialog.hDevNames) == nullptr, 499);
    if (context)
        *context = dialog.hDC;
    else
        DeleteContext(dialog.hDC, 502);
    State().error = 0;
    return noErr;
}

HDC Printer_GetDefaultIC() {
    HDC context = nullptr;
    Printer_QueryDefault(&context);
    if (State().error != 0) {
        DeleteContext(context, 401);
        return nullptr;
    }
    return context;
}

void Printer_DeleteIC(HDC context) {
    DeleteContext(context, 401);
}

// The port borrows the record's context, so both hold the same handle. Whoever deletes it through
// the port must also call ForgetPrinterDC, or the record would delete it a second time.
TPPrPortRec::TPPrPortRec(PrintRecord* printRecord) : record(printRecord) {
    tag = kPortTagOwned;
    kind = kPortPrinter;
    dc = printRecord ? printRecord->PrinterDC() : nullptr;
}

bool PrMgr_TakesPixels(HDC dc) {
    if (!dc || PrMgr_System().deviceCaps(dc, TECHNOLOGY) != DT_RASPRINTER) return false;
    // A positive answer means that the driver supports the escape; one is enough to treat the
    // printer as PostScript.
    for (int escape : {POSTSCRIPT_PASSTHROUGH, POSTSCRIPT_DATA, POSTSCRIPT_IGNORE, ENCAPSULATED_POSTSCRIPT})
        if (Escape(dc, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), nullptr) > 0) return false;
    return true;
}

namespace {
std::string& OutputFile() {
    static std::string path;
    return path;
}
} // namespace

void PrMgr_SetOutputFile(const std::string& path) {
    OutputFile() = path;
}

TPPrPortRec* PrMgr_OpenDoc(PrintRecord& record, VwPort* windowPort) {
    // The context must already be on the record; none is created here.
    if (!record.PrinterDC()) {
        State().error = -1;
        return nullptr;
    }
    State().leftOut.clear();
    auto* port = new TPPrPortRec(&record);
    Port_SetupDC(port);
    Port_UpdateDepth(port);
    char title[256] = {};
    if (windowPort && windowPort->window && GetWindowTextA(windowPort->window, title, sizeof title) == 0)
        OSErr_FromLastError(1064);
    DOCINFOA info{};
    info.cbSize = sizeof info;
    info.lpszDocName = title;
    // The pointer refers to the static string, which outlives the call. Without it the output goes
    // to the printer.
    if (!OutputFile().empty()) info.lpszOutput = OutputFile().c_str();
    const int job = PrMgr_System().startDoc(port->dc, &info);
    _fpreset();
    if (job <= 0) {
        State().error = OSErr_FromFailedCall(1077);
        Port_ReleaseGdiObjects(port->dc);
        DeleteContext(port->dc, 998);
        port->dc = nullptr;
        // The context was deleted just above, so the record must not keep the handle.
        record.ForgetPrinterDC();
        delete port;
        return nullptr;
    }
    return port;
}

OSErr PrMgr_OpenPage(TPPrPortRec* port, const Rect* clip) {
    if (!port || !port->dc) return paramErr;
    if (PrMgr_System().startPage(port->dc) <= 0) {
        const OSErr status = OSErr_FromFailedCall(1134);
        State().error = status;
        return status;
    }
    const PrintSetupValues& values = port->record->Values();
    HDC dc = port->dc;
    // The extents take effect only in a mapping mode that uses them. With a horizontalSize of 4800
    // and 2400 printer pixels across, x = 100 lands on pixel 50.
    Note(SetMapMode(dc, MM_ANISOTROPIC) != 0, 362);
    Note(SetWindowExtEx(dc, values.horizontalSize, values.verticalSize, nullptr) != 0, 365);
    Note(SetViewportExtEx(dc, PrMgr_System().deviceCaps(dc, HORZRES), PrMgr_System().deviceCaps(dc, VERTRES),
                          nullptr) != 0,
         367);
    Port_SetupDC(port);
    if (clip) Port_ClipRect(port, *clip);
    return noErr;
}

OSErr PrMgr_ClosePage(TPPrPortRec* port) {
    if (!port || !port->dc) return paramErr;
    if (PrMgr_System().endPage(port->dc) < 0) {
        const OSErr status = OSErr_FromFailedCall(1168);
        State().error = status;
        return status;
    }
    return noErr;
}

void PrMgr_CloseDoc(TPPrPortRec* port) {
    if (!port) return;
    if (port->dc && PrMgr_System().endDoc(port->dc) <= 0) State().error = OSErr_FromFailedCall(1106);
    Port_ReleaseGdiObjects(port->dc);
    DeleteContext(port->dc, 998);
    port->dc = nullptr;
    if (port->record) port->record->ForgetPrinterDC();
    delete port;
    // The list is moved out before the first alert, so nothing that happens while an alert is up
    // can disturb the loop, and the next document starts with an empty list.
    const std::vector<int16_t> leftOut = std::exchange(State().leftOut, {});
    for (int16_t message : leftOut) Alert_ShowString(2, message); // a caution
}

void PrMgr_NoteLeftOut(int16_t messageId) {
    std::vector<int16_t>& leftOut = State().leftOut;
    // Messages keep the order in which they were first noted; an id noted three times is stored
    // once.
    if (std::find(leftOut.begin(), leftOut.end(), messageId) == leftOut.end()) leftOut.push_back(messageId);
}
