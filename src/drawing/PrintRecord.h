// PrintRecord: the page setup of one document - the system's printer settings and printer names
// (movable memory blocks), a printer device context while one is held, and the measured page,
// range and copies (PrintSetupValues). The system's Page Setup and Print dialogs run on it, and it
// converts to and from the 120-byte form documents and style sheets store.
#pragma once

#include <windows.h>

#include <cstdint>

#include "drawing/portable/MacPrintRecord.h"
#include "framework/portable/Status.h"

class VwStream;

class PrintRecord {
public:
    PrintRecord() = default;
    ~PrintRecord();
    PrintRecord(const PrintRecord&) = delete;
    PrintRecord& operator=(const PrintRecord&) = delete;

    // Every field zero or none; nothing is freed.
    void Clear();
    // Every value of the source; copies of its two blocks, never its device context. False when
    // a block could not be allocated: the copy then holds neither block.
    bool CopyFrom(const PrintRecord& source);
    // Deletes the device context and frees both blocks.
    void Release();
    // Takes the context as the record's printer context (deleting the previous one) and measures it.
    void SetPrinterDC(HDC dc);

    // The system's dialogs: true when confirmed. Page Setup reads and writes the four margins
    // (top, left, bottom, right, document units). A dialog cancelled or failed leaves the record as
    // it was and sets the print error (-128 for a cancel).
    bool PageSetupDialog(double (&margins)[4]);
    bool RunPrintDialog();
    // The default printer's settings replace the record's (no context kept), or the record's own
    // settings go onto the default printer (its context kept); no window is shown.
    bool TakeDefaultPrinter();
    bool AttachDefaultPrinter();

    int16_t Copies() const;       // the settings' copy count, else 1
    int16_t ScalePercent() const; // the settings' scale, else 100
    Rect PageRect() const { return values_.PageRect(); }
    Rect PaperRect() const { return values_.PaperRect(); }
    bool IsLandscape() const;
    // Only where the settings carry an orientation; a turned page is measured again on its
    // printer (no context kept), so that the record's page and paper are turned too.
    void SetLandscape();
    void SetPortrait();
    // The printer settings the program looks at (all zero without settings).
    PrinterModeValues ModeValues() const;

    MacPrintBytes ToMacPrintRecord() const;
    void FromMacPrintRecord(const uint8_t* bytes);

    // The last Print dialog was told to print to a file ("Print to file"); the print job then
    // asks for the file.
    bool PrintsToFile() const { return printToFile_; }
    PrintSetupValues& Values() { return values_; }
    const PrintSetupValues& Values() const { return values_; }
    HGLOBAL DeviceMode() const { return deviceMode_; }
    HGLOBAL DeviceNames() const { return deviceNames_; }
    HDC PrinterDC() const { return printerDC_; }
    // Gives up the printer context without deleting it (the print document deletes it).
    void ForgetPrinterDC() { printerDC_ = nullptr; }

private:
    enum class DialogMode { kPrint, kDefault, kAttach };
    bool RunDialog(DialogMode mode);
    bool NamesAreDefaultPrinter() const;
    void TakeNames(HGLOBAL names, bool handedOver);
    void SetOrientation(int16_t orientation);
    void MeasureSettings(); // the page and paper of the settings on the record's printer

    HGLOBAL deviceMode_ = nullptr;
    HGLOBAL deviceNames_ = nullptr;
    HDC printerDC_ = nullptr;
    PrintSetupValues values_;
    bool printToFile_ = false;
};

// Writes the empty stored record; -50 without a stream, else the stream's status.
OSErr MacPrintRecord_WriteEmpty(VwStream* stream);

// A device context for the names in a block of printer names (the output port only when asked)
// with the given settings; none when it cannot be made.
HDC PrintRecord_CreateDC(HGLOBAL names, HGLOBAL mode, bool withPort);
