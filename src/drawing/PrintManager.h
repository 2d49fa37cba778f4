// The print manager: one process-wide printing state (a nesting count and the print error) in
// the manner of a printing manager - a caller enters, runs one step after another reading the
// print error after each, then leaves - the default printer, and the printing port with its
// document and page brackets. The system's printing calls go through PrintSystem, which a test
// replaces to print into a device context of its own and to answer the system dialogs.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include <cstdint>
#include <string>

#include "framework/Port.h"
#include "framework/portable/Status.h"

class PrintRecord;

// Status of PrMgr_Enter and PrMgr_Open when the system has no default printer.
constexpr OSErr kNoPrinterStatus = 593;

// The system's printing calls; the defaults are the system's own.
struct PrintSystem {
    BOOL (*printDialog)(PRINTDLGA* dialog) = nullptr;
    BOOL (*pageSetupDialog)(PAGESETUPDLGA* dialog) = nullptr;
    DWORD (*dialogError)() = nullptr;
    HDC (*createDC)(const char* driver, const char* device, const char* port, const DEVMODEA* mode) = nullptr;
    int (*startDoc)(HDC dc, const DOCINFOA* info) = nullptr;
    int (*startPage)(HDC dc) = nullptr;
    int (*endPage)(HDC dc) = nullptr;
    int (*endDoc)(HDC dc) = nullptr;
    BOOL (*deleteDC)(HDC dc) = nullptr;
    int (*deviceCaps)(HDC dc, int index) = nullptr;
    HGLOBAL (*allocBlock)(UINT flags, SIZE_T size) = nullptr; // the printer blocks of a record
};
PrintSystem& PrMgr_System(); // every entry filled
void PrMgr_ResetSystem();    // back to the system's own calls

// Opens a bracket: 0, or kNoPrinterStatus (count unchanged) when no default printer is found.
OSErr PrMgr_Enter();
void PrMgr_Leave(); // never below 0
// The same test as PrMgr_Enter without keeping a bracket.
OSErr PrMgr_Open();
int16_t PrMgr_NestingCount();
void PrMgr_ClearError();
OSErr PrMgr_GetError();
void PrMgr_SetError(OSErr status);

// Asks for the default printer without showing anything; the information context goes to the
// caller when asked for (else it is deleted). 0, or the dialog's status (print error -1).
OSErr Printer_QueryDefault(HDC* context);
HDC Printer_GetDefaultIC(); // none when the print error is not 0 afterwards
void Printer_DeleteIC(HDC context);
// The status of a failed system dialog: its extended error, -128 when it has none.
OSErr PrMgr_DialogFailure();

// The printing port: a port of kind 2 on the record's printer context.
class TPPrPortRec : public VwPort {
public:
    explicit TPPrPortRec(PrintRecord* record);
    PrintRecord* record;
};

// True for a printer that takes pixels rather than PostScript (a raster printer, by its
// technology, that answers none of the PostScript escapes): its pages are drawn smoothly in bands
// and sent to it as images. A PostScript printer, and so every file of PostScript, gets the
// drawing itself.
bool PrMgr_TakesPixels(HDC dc);

// The file the next print documents are written to instead of the printer ("Print to file"):
// empty for the printer itself. The caller that sets it clears it again.
void PrMgr_SetOutputFile(const std::string& path);

// Starts a print document on the record's printer context, named by the window's title; none
// (with the print error set) without a context or when the document cannot be started, which
// also deletes the context.
TPPrPortRec* PrMgr_OpenDoc(PrintRecord& record, VwPort* windowPort);
// Begins a page: drawing coordinates become pixels of the measured record; an optional clip.
OSErr PrMgr_OpenPage(TPPrPortRec* port, const Rect* clip);
OSErr PrMgr_ClosePage(TPPrPortRec* port);
// Ends the print document, deletes the printer context and destroys the port; then tells the
// user, once each, what was left out of the printout.
void PrMgr_CloseDoc(TPPrPortRec* port);
// Notes that something was left out of the print document being printed (the message's id in
// the string table); told once, however often it is noted, when the document is closed.
void PrMgr_NoteLeftOut(int16_t messageId);
