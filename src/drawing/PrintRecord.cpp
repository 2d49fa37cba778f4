/*
 * Keeps a document's printer settings, printer names and printer context together with the page
 * measured from them. The dialogs, the default-printer calls and a change of orientation all
 * replace blocks or context and then measure the page through SetPrinterDC. The record owns its
 * handles: each is freed once, or passes to a system dialog or a print document and is then
 * replaced or forgotten. Block contents are read under a scoped lock, with offsets and lengths
 * checked against the block's real size.
 */
#include "drawing/PrintRecord.h"

#include <float.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "drawing/PrintManager.h"
#include "framework/AppFrame.h"
#include "framework/Dialog.h"
#include "framework/DialogHelp.h"
#include "framework/portable/Stream.h"
#include "app/AppPreferences.h"

namespace {

constexpr int16_t kPageSetupHelp = 12307;
constexpr int16_t kPrintHelp = 12308;
constexpr uint32_t kImportedModeSize = 148;
constexpr WORD kDevModeVersion = 0x0400;
constexpr size_t kMaxNamesOffset = 1000;

// A locked view of a movable block, unlocked at the end of the scope.
template <typename T> class Locked {
public:
    // A null block or a failed lock gives a null view, so users test the object before reading.
    // The lock must end before the block is freed, which is why some users put it in an inner
    // scope.
    explicit Locked(HGLOBAL block)
        : block_(block), data_(block ? static_cast<T*>(GlobalLock(block)) : nullptr) {}
    ~Locked() {
        if (data_) GlobalUnlock(block_);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    T* operator->() const { return data_; }
    T* get() const { return data_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    HGLOBAL block_;
    T* data_;
};

// Takes the handle by reference and clears it even when the freeing fails, so no member keeps a
// handle that might be freed twice.
void FreeBlock(HGLOBAL& block, int16_t site) {
    if (block && GlobalFree(block) != nullptr) OSErr_FromLastError(site);
    block = nullptr;
}

// Zero-filled, which others rely on: bytes that are not copied or set read as 0, and strings cut
// short stay terminated.
HGLOBAL NewBlock(size_t size) {
    return PrMgr_System().allocBlock(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
}

// A copy of the first bytes of a block into a new block of the given size; none when the block
// cannot be made or filled.
HGLOBAL Duplicate(HGLOBAL source, size_t size) {
    HGLOBAL copy = NewBlock(size);
    if (!copy) return nullptr;
    {
        Locked<uint8_t> from(source), to(copy);
        if (from && to) {
            // Copies no more than the source really holds, even if its own header claims a larger
            // size; the rest of the copy stays zero.
            std::memcpy(to.get(), from.get(), std::min<size_t>(size, GlobalSize(source)));
            return copy;
        }
    }
    GlobalFree(copy);
    return nullptr;
}

// The driver's private data follows the public part directly and must be copied with it: a dmSize
// of 156 and a dmDriverExtra of 1000 give 1156 bytes. 0 means that the block could not be read.
size_t DevModeSize(HGLOBAL mode) {
    Locked<DEVMODEA> dm(mode);
    return dm ? static_cast<size_t>(dm->dmSize) + dm->dmDriverExtra : 0;
}

// The size of a printer-names block up to the end of its last string; 0 when an offset lies
// beyond 1000 or outside the block.
size_t DevNamesSize(HGLOBAL names) {
    Locked<char> bytes(names);
    const size_t total = names ? GlobalSize(names) : 0;
    if (!bytes || total < sizeof(DEVNAMES)) return 0;
    const auto* dn = reinterpret_cast<const DEVNAMES*>(bytes.get());
    // The string that starts last also ends last. With offsets 8, 17 and 30 and "LPT1:" at 30, the
    // size is 30 + 5 + 1 = 36.
    const size_t m = std::max({dn->wDriverOffset, dn->wDeviceOffset, dn->wOutputOffset});
    if (m > kMaxNamesOffset || m >= total) return 0;
    const size_t length = strnlen(bytes.get() + m, total - m);
    // An unterminated last string gives one byte more than the block; Duplicate then leaves that
    // byte zero, which terminates it. The lower limit of 8 keeps the whole header, as for a block
    // whose offsets are all 0.
    return std::max<size_t>(m + length + 1, 8);
}

// One string of a printer-names block, empty when it lies outside the block.
std::string NamesString(HGLOBAL names, WORD DEVNAMES::*which) {
    Locked<char> bytes(names);
    const size_t total = names ? GlobalSize(names) : 0;
    if (!bytes || total < sizeof(DEVNAMES)) return {};
    // The member pointer picks the driver, device or output offset, which counts from the start of
    // the block.
    const size_t offset = reinterpret_cast<const DEVNAMES*>(bytes.get())->*which;
    if (offset >= total) return {};
    return std::string(bytes.get() + offset, strnlen(bytes.get() + offset, total - offset));
}

HWND FrameWindow() {
    VwPort* frame = App_FramePort();
    return frame ? frame->window : nullptr;
}

// Counts a system dialog as modal while it runs; with helpKey, F1 shows the dialog's help topic
// meanwhile.
class ModalScope {
public:
    explicit ModalScope(bool helpKey) {
        ++Dialog_ModalDepth();
        // The hook covers this thread only. If it cannot be set, the dialog still runs, just
        // without F1 help.
        if (helpKey) hook_ = SetWindowsHookExA(WH_KEYBOARD, Dialog_HelpKeyHook, nullptr, GetCurrentThreadId());
    }
    ~ModalScope() {
        if (hook_) UnhookWindowsHookEx(hook_);
        --Dialog_ModalDepth();
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    HHOOK hook_ = nullptr;
};

// Each bit stands for one measurement that fell back, and each is recorded under its own site
// number, so several can be noted from one measuring.
void NoteFallbacks(uint32_t fellBack) {
    static const struct {
        uint32_t bit;
        int16_t site;
    } kSites[] = {{kFellBackOffset, 718}, {kFellBackResolutionV, 726}, {kFellBackResolutionH, 733},
                  {kFellBackSizeV, 740},  {kFellBackSizeH, 748},       {kFellBackPhysical, 763}};
    for (const auto& s : kSites)
        if (fellBack & s.bit) OSErr_FromLastError(s.site);
}

} // namespace

HDC PrintRecord_CreateDC(HGLOBAL names, HGLOBAL mode, bool withPort) {
    const std::string driver = NamesString(names, &DEVNAMES::wDriverOffset);
    const std::string device = NamesString(names, &DEVNAMES::wDeviceOffset);
    const std::string port = withPort ? NamesString(names, &DEVNAMES::wOutputOffset) : std::string();
    // A device name is the one thing required; a missing driver, port or settings block is passed
    // on as null.
    if (device.empty()) return nullptr;
    Locked<DEVMODEA> dm(mode);
    return PrMgr_System().createDC(driver.empty() ? nullptr : driver.c_str(), device.c_str(),
                                   withPort && !port.empty() ? port.c_str() : nullptr, dm.get());
}

OSErr MacPrintRecord_WriteEmpty(VwStream* stream) {
    if (!stream) return paramErr;
    const MacPrintBytes bytes = MacPrintRecord_Empty();
    return stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

PrintRecord::~PrintRecord() {
    Release();
}

void PrintRecord::Clear() {
    deviceMode_ = nullptr;
    deviceNames_ = nullptr;
    printerDC_ = nullptr;
    values_ = PrintSetupValues{};
}

bool PrintRecord::CopyFrom(const PrintRecord& source) {
    // Needed because Release would free the very blocks that are to be copied.
    if (&source == this) return true;
    Release();
    values_ = source.values_;
    // Without both blocks in readable form, only the measured values are copied, and that counts
    // as success.
    if (!source.deviceMode_ || !source.deviceNames_) return true;
    const size_t namesSize = DevNamesSize(source.deviceNames_);
    const size_t modeSize = DevModeSize(source.deviceMode_);
    if (namesSize == 0 || modeSize == 0) return true;
    deviceMode_ = Duplicate(source.deviceMode_, modeSize);
    deviceNames_ = Duplicate(source.deviceNames_, namesSize);
    if (deviceMode_ && deviceNames_) return true;
    // Both blocks or neither: a copy with one printer block would print on settings of another.
    FreeBlock(deviceMode_, 1367);
    FreeBlock(deviceNames_, 1373);
    return false;
}

// The measured values stay; only the handles go.
void PrintRecord::Release() {
    if (printerDC_ && !PrMgr_System().deleteDC(printerDC_)) OSErr_FromLastError(1361);
    printerDC_ = nullptr;
    FreeBlock(deviceMode_, 1367);
    FreeBlock(deviceNames_, 1373);
}

void PrintRecord::SetPrinterDC(HDC dc) {
    // Passing the context already held measures it again without deleting it. Passing null just
    // deletes the held one and leaves the measured values alone.
    if (printerDC_ && printerDC_ != dc && !PrMgr_System().deleteDC(printerDC_)) OSErr_FromLastError(709);
    printerDC_ = dc;
    if (!dc) return;
    auto cap = [dc](int index) { return PrMgr_System().deviceCaps(dc, index); };
    PrinterCapabilities caps;
    caps.physicalOffsetX = cap(PHYSICALOFFSETX);
    caps.physicalOffsetY = cap(PHYSICALOFFSETY);
    caps.logPixelsY = cap(LOGPIXELSY);
    caps.logPixelsX = cap(LOGPIXELSX);
    caps.verticalRes = cap(VERTRES);
    caps.horizontalRes = cap(HORZRES);
    caps.physicalWidth = cap(PHYSICALWIDTH);
    caps.physicalHeight = cap(PHYSICALHEIGHT);
    NoteFallbacks(values_.Measure(caps));
}

bool PrintRecord::NamesAreDefaultPrinter() const {
    Locked<DEVNAMES> names(deviceNames_);
    return names && (names->wDefault & DN_DEFAULTPRN) != 0;
}

void PrintRecord::TakeNames(HGLOBAL names, bool handedOver) {
    // Names handed to the dialog are the dialog's to reuse or replace, so the old handle may no
    // longer be valid and is not freed here. Names that were kept back are still the record's and
    // are freed, unless the same handle came back.
    if (!handedOver && deviceNames_ != names) FreeBlock(deviceNames_, 1373);
    deviceNames_ = names;
    // Rectangles set for the previous printer no longer apply.
    values_.paperRectSet = values_.pageRectSet = false;
}

bool PrintRecord::PageSetupDialog(double (&margins)[4]) {
    const bool metric = Prefs_App().units == 2;
    // Margins are kept in 1440ths of an inch, the dialog's in thousandths of an inch or hundredths
    // of a millimetre. A margin of 720 becomes 500, or 1270 in metric units, and converts back to
    // 720.
    const double units = metric ? 2540.0 : 1000.0;
    PAGESETUPDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = FrameWindow();
    dialog.Flags = PSD_MARGINS | (metric ? PSD_INHUNDREDTHSOFMILLIMETERS : PSD_INTHOUSANDTHSOFINCHES);
    // Names of the default printer are not handed over, so the dialog starts from whichever
    // printer is the default now, not when the names were stored.
    const bool handOver = deviceNames_ && !NamesAreDefaultPrinter();
    dialog.hDevMode = deviceMode_;
    dialog.hDevNames = handOver ? deviceNames_ : nullptr;
    dialog.rtMargin.top = static_cast<LONG>(units * margins[0] / 1440);
    dialog.rtMargin.left = static_cast<LONG>(units * margins[1] / 1440);
    dialog.rtMargin.bottom = static_cast<LONG>(units * margins[2] / 1440);
    dialog.rtMargin.right = static_cast<LONG>(units * margins[3] / 1440);
    Dialog_HelpNumber() = kPageSetupHelp;
    BOOL ok = FALSE;
    {
        ModalScope modal(true);
        ok = PrMgr_System().pageSetupDialog(&dialog);
    }
    if (ok) {
        // Not freed first: the old block went into the dialog, which may have reallocated it, and
        // the returned handle takes its place.
        deviceMode_ = dialog.hDevMode;
        TakeNames(dialog.hDevNames, handOver);
        MeasureSettings();
        margins[0] = dialog.rtMargin.top * 1440.0 / units;
        margins[1] = dialog.rtMargin.left * 1440.0 / units;
        margins[2] = dialog.rtMargin.bottom * 1440.0 / units;
        margins[3] = dialog.rtMargin.right * 1440.0 / units;
    } else {
        PrMgr_SetError(PrMgr_DialogFailure());
    }
    _fpreset();
    return ok != 0;
}

bool PrintRecord::RunPrintDialog() {
    return RunDialog(DialogMode::kPrint);
}
bool PrintRecord::TakeDefaultPrinter() {
    return RunDialog(DialogMode::kDefault);
}
bool PrintRecord::AttachDefaultPrinter() {
    return RunDialog(DialogMode::kAttach);
}

// One path for three uses: the Print dialog shown to the user, the default printer's settings
// taken over, and the record's own settings put on the default printer. The last two ask silently
// with PD_RETURNDEFAULT. Nothing in the record changes until the call has succeeded.
bool PrintRecord::RunDialog(DialogMode mode) {
    PRINTDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    bool handOver = false;
    if (mode == DialogMode::kPrint) {
        dialog.hwndOwner = FrameWindow();
        dialog.Flags = PD_PAGENUMS | PD_NOSELECTION | PD_COLLATE | PD_RETURNDC;
        // The stored range is both the preset and the limit, so the user cannot choose a page
        // outside it.
        dialog.nFromPage = dialog.nMinPage = static_cast<WORD>(values_.firstPage);
        dialog.nToPage = dialog.nMaxPage = static_cast<WORD>(values_.lastPage);
        handOver = deviceNames_ && !NamesAreDefaultPrinter();
        dialog.hDevMode = deviceMode_;
        dialog.hDevNames = handOver ? deviceNames_ : nullptr;
        dialog.hInstance = GetModuleHandleA(nullptr);
        Dialog_HelpNumber() = kPrintHelp;
    } else {
        dialog.Flags = PD_RETURNDEFAULT | PD_RETURNIC;
    }
    BOOL ok = FALSE;
    {
        ModalScope modal(mode == DialogMode::kPrint);
        ok = PrMgr_System().printDialog(&dialog);
    }
    if (!ok) {
        PrMgr_SetError(PrMgr_DialogFailure());
        _fpreset();
        return false;
    }
    PrMgr_ClearError();
    switch (mode) {
    case DialogMode::kAttach:
        // Pairs the default printer's names with the record's own settings. The names block is
        // still the dialog's here; TakeNames adopts it further down.
        if (HDC dc = PrintRecord_CreateDC(dialog.hDevNames, deviceMode_, true)) SetPrinterDC(dc);
        // The context and settings the dialog returned are not used in this mode, so they are
        // released here.
        if (dialog.hDC && !PrMgr_System().deleteDC(dialog.hDC)) OSErr_FromLastError(916);
        if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
        break;
    case DialogMode::kPrint:
        SetPrinterDC(dialog.hDC);
        deviceMode_ = dialog.hDevMode;
        break;
    case DialogMode::kDefault:
        // The context is held just long enough to measure the page. It is then deleted and the
        // member cleared, so that Release does not delete it again.
        SetPrinterDC(dialog.hDC);
        if (dialog.hDC && !PrMgr_System().deleteDC(dialog.hDC)) OSErr_FromLastError(928);
        printerDC_ = nullptr;
        FreeBlock(deviceMode_, 1367);
        deviceMode_ = dialog.hDevMode;
        break;
    }
    TakeNames(dialog.hDevNames, handOver);
    // Only the Print dialog can ask for a file; the other modes reset the choice.
    printToFile_ = mode == DialogMode::kPrint && (dialog.Flags & PD_PRINTTOFILE) != 0;
    // On return this flag means that the user chose a page range. Otherwise the stored range stays
    // as it was.
    if (dialog.Flags & PD_PAGENUMS) {
        values_.firstPage = static_cast<int16_t>(dialog.nFromPage);
        values_.lastPage = static_cast<int16_t>(dialog.nToPage);
    }
    // With this flag the printer settings carry the copies, so the program itself prints one.
    // Counting them in both places would turn 3 copies into 9.
    if (dialog.Flags & PD_USEDEVMODECOPIESANDCOLLATE) {
        values_.copies = 1;
        values_.collate = true;
    } else {
        values_.copies = static_cast<int16_t>(dialog.nCopies);
        values_.collate = (dialog.Flags & PD_COLLATE) != 0;
    }
    _fpreset();
    return true;
}

PrinterModeValues PrintRecord::ModeValues() const {
    PrinterModeValues values;
    Locked<DEVMODEA> dm(deviceMode_);
    if (!dm) return values;
    values.fields = dm->dmFields;
    values.orientation = dm->dmOrientation;
    values.paperSize = dm->dmPaperSize;
    values.scale = dm->dmScale;
    values.copies = dm->dmCopies;
    const char* form = reinterpret_cast<const char*>(dm->dmFormName);
    // A form name that fills its whole array has no terminator, so the length is bounded.
    values.formName.assign(form, strnlen(form, CCHFORMNAME));
    return values;
}

int16_t PrintRecord::Copies() const {
    const PrinterModeValues mode = ModeValues();
    // A settings field means something only when its bit in fields is set; without settings no bit
    // is set and the default applies. The scale and orientation below are read the same way.
    return (mode.fields & kDmCopies) ? mode.copies : 1;
}

int16_t PrintRecord::ScalePercent() const {
    const PrinterModeValues mode = ModeValues();
    return (mode.fields & kDmScale) ? mode.scale : 100;
}

bool PrintRecord::IsLandscape() const {
    const PrinterModeValues mode = ModeValues();
    return (mode.fields & kDmOrientation) && mode.orientation == kOrientationLandscape;
}

void PrintRecord::SetLandscape() { SetOrientation(DMORIENT_LANDSCAPE); }

void PrintRecord::SetPortrait() { SetOrientation(DMORIENT_PORTRAIT); }

void PrintRecord::SetOrientation(int16_t orientation) {
    {
        Locked<DEVMODEA> dm(deviceMode_);
        // Settings without an orientation, or already turned the right way, are left alone and
        // cost no new measuring.
        if (!dm || !(dm->dmFields & DM_ORIENTATION) || dm->dmOrientation == orientation) return;
        dm->dmOrientation = orientation;
    }
    MeasureSettings();
}

// Measures through a temporary context made from the current names and settings. If none can be
// made, the old measurements stay. A printer context held before is deleted on the way, and the
// record ends up with none.
void PrintRecord::MeasureSettings() {
    HDC measuring = PrintRecord_CreateDC(deviceNames_, deviceMode_, false);
    if (!measuring) return;
    values_.paperRectSet = values_.pageRectSet = false; // the rectangles the settings had before
    SetPrinterDC(measuring);
    if (!PrMgr_System().deleteDC(measuring)) OSErr_FromLastError(653);
    printerDC_ = nullptr;
}

MacPrintBytes PrintRecord::ToMacPrintRecord() const {
    // A null pointer tells the export that there are no printer settings, as opposed to settings
    // whose fields are all zero.
    if (!deviceMode_) return MacPrintRecord_Export(values_, nullptr);
    const PrinterModeValues mode = ModeValues();
    return MacPrintRecord_Export(values_, &mode);
}

void PrintRecord::FromMacPrintRecord(const uint8_t* bytes) {
    Release();
    PrinterModeValues mode;
    // When the bytes are not accepted, the record is left without blocks, since the old ones are
    // already released.
    if (!MacPrintRecord_Import(bytes, values_, mode)) return;
    deviceMode_ = NewBlock(kImportedModeSize);
    // An all-zero header names no printer: NamesString finds an empty device name, so no context
    // can be made from it. It still lets CopyFrom treat the record as having both blocks, because
    // DevNamesSize returns 8 for it.
    deviceNames_ = NewBlock(8);
    Locked<DEVMODEA> dm(deviceMode_);
    if (!dm) return;
    dm->dmSpecVersion = kDevModeVersion;
    // With dmDriverExtra left at 0, DevModeSize gives 148, exactly the block's size, so a later
    // copy is complete.
    dm->dmSize = kImportedModeSize;
    dm->dmFields = mode.fields;
    dm->dmOrientation = mode.orientation;
    dm->dmPaperSize = mode.paperSize;
    dm->dmScale = mode.scale;
    // At most 31 of the 32 characters are written; the last stays zero and terminates the name.
    std::memcpy(dm->dmFormName, mode.formName.c_str(),
                std::min<size_t>(mode.formName.size(), CCHFORMNAME - 1));
}
