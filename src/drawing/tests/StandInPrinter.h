// A printer of the tests: it answers the system's printing calls of the print manager with
// memory contexts on bitmaps of the printable area of a letter sheet at 100 dots per inch (a
// quarter inch unprintable all round), answers the system dialogs from a queue the test fills
// and keeps every printed page. Not part of the program.
#pragma once

#include <windows.h>

#include <cderr.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "drawing/PrintManager.h"

namespace printtest {

// Replaces the print manager's table of system calls with functions that draw into bitmaps and
// take dialog answers from a queue. A dialog or a createDC call makes a context, the start of a
// page whitens its bitmap, and the end of a page copies it into the list of sheets. The replaced
// calls find the test's object through one static pointer, so a single instance may live at a
// time. Its destructor restores the table and frees contexts still left.
constexpr int kDpi = 100, kSheetW = 850, kSheetH = 1100, kOffset = 25;

// What the user does in the next system dialog.
struct DialogAnswer {
    // False makes the dialog return FALSE with the error at 0, which is how a cancel looks; the
    // other members are then ignored.
    bool ok = true;
    // Read by Page Setup, not by Print. It is applied in both directions, so a default answer
    // turns a landscape record back to portrait.
    bool landscape = false;
    int copies = 1;
    bool collate = false;
    LONG margin = -1; // page setup margins in thousandths of an inch, -1 to keep them
    bool upright = false; // the Print dialog's user turns the sheet upright (portrait)
};

// One printed page, stored row by row from the top. Pixel 0,0 is the corner of the printable area,
// 25 dots in from the paper's edges.
struct Sheet {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool Dark(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
        // All three channels must be below 0x60, so light greys and pure colours do not count as
        // dark.
        return ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
    }
    // Right and bottom are exclusive: 10,10,12,12 looks at four pixels. Parts outside the sheet
    // add nothing.
    int DarkIn(int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += Dark(x, y) ? 1 : 0;
        return n;
    }
};

// The stand-in printer: every context it makes is a memory context on a bitmap of the printable
// area; a page ends by copying that bitmap out.
class StandInPrinter {
public:
    bool installed = true;
    // A shown dialog takes the front answer; with the queue empty it gets a default one, which is
    // OK. Default-printer queries and dialogs without an installed printer take none.
    std::deque<DialogAnswer> answers;
    std::vector<Sheet> sheets;
    std::vector<std::string> documentNames;
    // Default-printer queries are not counted. Without a printer, Page Setup still counts but
    // Print does not.
    int dialogsShown = 0;
    bool failStartDoc = false;
    RECT marginsGiven{};          // the margins the last Page Setup dialog was handed
    bool namesHandedOver = false; // the last dialog was handed printer names
    std::vector<DWORD> flagsGiven; // the flags each dialog (or default query) was handed
    // Looked up when the technology is asked for, so a test can switch it between two prints.
    bool takesPixels = false;      // a raster printer by its technology (else a display's memory)

    StandInPrinter() {
        active = this;
        PrintSystem& calls = PrMgr_System();
        calls.printDialog = PrintDialog;
        calls.pageSetupDialog = PageSetupDialog;
        calls.dialogError = [] { return active->error; };
        calls.createDC = [](const char*, const char*, const char*, const DEVMODEA* mode) {
            // The orientation counts only if dmFields marks it as set; with no mode, or an
            // unmarked one, the sheet is portrait.
            return active->NewContext(mode && (mode->dmFields & DM_ORIENTATION) &&
                                      mode->dmOrientation == DMORIENT_LANDSCAPE);
        };
        calls.startDoc = [](HDC, const DOCINFOA* info) {
            if (active->failStartDoc) {
                SetLastError(ERROR_NOT_READY);
                return -1;
            }
            active->documentNames.push_back(info && info->lpszDocName ? info->lpszDocName : "");
            return 1;
        };
        calls.startPage = [](HDC dc) {
            // The pages of a document share one bitmap, so without this the ink of the previous
            // page would show on the next.
            active->Clear(dc);
            return 1;
        };
        calls.endPage = [](HDC dc) {
            // The sheet is a copy of the pixels and outlives both the next page and the context.
            active->sheets.push_back(active->Read(dc));
            return 1;
        };
        calls.endDoc = [](HDC) { return 1; };
        calls.deleteDC = [](HDC dc) { return active->Delete(dc); };
        calls.deviceCaps = [](HDC dc, int index) { return active->Caps(dc, index); };
    }
    ~StandInPrinter() {
        // The table is restored first, so that no later call reaches this object through the
        // static pointer.
        PrMgr_ResetSystem();
        for (auto& [dc, context] : contexts_) {
            DeleteDC(dc);
            DeleteObject(context.bitmap);
        }
        active = nullptr;
    }
    StandInPrinter(const StandInPrinter&) = delete;
    StandInPrinter& operator=(const StandInPrinter&) = delete;

    // Contexts made here and not yet deleted through the table; zero after a print shows that the
    // program released its own.
    size_t LiveContexts() const { return contexts_.size(); }

private:
    struct Context {
        HBITMAP bitmap = nullptr;
        // Points into the bitmap's own memory and is valid until the bitmap is deleted.
        uint32_t* bits = nullptr;
        bool landscape = false;
    };
    static inline StandInPrinter* active = nullptr;
    DWORD error = 0;
    std::map<HDC, Context> contexts_;

    // Portrait gives 850 - 50 = 800 dots, landscape 1100 - 50 = 1050; the height is the other way
    // round.
    static int Width(bool landscape) { return (landscape ? kSheetH : kSheetW) - 2 * kOffset; }
    static int Height(bool landscape) { return (landscape ? kSheetW : kSheetH) - 2 * kOffset; }

    HDC NewContext(bool landscape) {
        HDC dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = Width(landscape);
        // A negative height makes the bitmap top-down, so row 0 is the top of the page, as Sheet's
        // indexing expects.
        info.bmiHeader.biHeight = -Height(landscape);
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        Context context;
        void* bits = nullptr;
        context.bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        context.bits = static_cast<uint32_t*>(bits);
        context.landscape = landscape;
        SelectObject(dc, context.bitmap);
        contexts_[dc] = context;
        Clear(dc);
        return dc;
    }
    void Clear(HDC dc) {
        const Context& c = contexts_.at(dc);
        std::fill(c.bits, c.bits + Width(c.landscape) * Height(c.landscape), 0x00FFFFFFu);
    }
    Sheet Read(HDC dc) {
        // GDI may hold drawing calls back in a batch; they must be carried out before the bits are
        // read directly.
        GdiFlush();
        const Context& c = contexts_.at(dc);
        Sheet sheet{Width(c.landscape), Height(c.landscape), {}};
        sheet.pixels.assign(c.bits, c.bits + sheet.width * sheet.height);
        return sheet;
    }
    BOOL Delete(HDC dc) {
        const auto it = contexts_.find(dc);
        // Contexts this printer did not make go to the system's own call.
        if (it == contexts_.end()) return DeleteDC(dc);
        DeleteDC(dc);
        // The bitmap goes after its context, because GDI does not delete a bitmap that is still
        // selected into one.
        DeleteObject(it->second.bitmap);
        contexts_.erase(it);
        return TRUE;
    }
    int Caps(HDC dc, int index) {
        const auto it = contexts_.find(dc);
        if (it == contexts_.end()) return GetDeviceCaps(dc, index);
        const bool l = it->second.landscape;
        switch (index) {
        case LOGPIXELSX:
        case LOGPIXELSY:
            return kDpi;
        case PHYSICALOFFSETX:
        case PHYSICALOFFSETY:
            return kOffset;
        case HORZRES:
            return Width(l);
        case VERTRES:
            return Height(l);
        case TECHNOLOGY:
            // Without takesPixels the answer is that of the memory context itself, which is
            // compatible with the screen.
            return takesPixels ? DT_RASPRINTER : GetDeviceCaps(dc, index);
        case PHYSICALWIDTH:
            return l ? kSheetH : kSheetW;
        case PHYSICALHEIGHT:
            return l ? kSheetW : kSheetH;
        default:
            return GetDeviceCaps(dc, index);
        }
    }
    // Makes a movable block, as the system dialogs do; it passes to whoever receives the dialog
    // structure.
    static HGLOBAL NewMode(bool landscape) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
        auto* mode = static_cast<DEVMODEA*>(GlobalLock(block));
        mode->dmSize = sizeof(DEVMODEA);
        mode->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
        mode->dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        mode->dmPaperSize = DMPAPER_LETTER;
        mode->dmCopies = 1;
        GlobalUnlock(block);
        return block;
    }
    static HGLOBAL NewNames() {
        const char strings[] = "winspool\0Stand-in Printer\0FILE:\0";
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVNAMES) + sizeof strings);
        auto* names = static_cast<DEVNAMES*>(GlobalLock(block));
        names->wDriverOffset = sizeof(DEVNAMES);
        // Offsets count from the start of the structure: "winspool" and its null take 9 bytes, and
        // the 17 of the device name bring the port to 26.
        names->wDeviceOffset = sizeof(DEVNAMES) + 9;
        names->wOutputOffset = sizeof(DEVNAMES) + 26;
        names->wDefault = DN_DEFAULTPRN;
        memcpy(reinterpret_cast<char*>(names) + sizeof(DEVNAMES), strings, sizeof strings);
        GlobalUnlock(block);
        return block;
    }
    // The block must exist, so the dialogs create a missing one before calling this.
    static void SetOrientation(HGLOBAL block, bool landscape) {
        auto* mode = static_cast<DEVMODEA*>(GlobalLock(block));
        mode->dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        GlobalUnlock(block);
    }
    static bool ModeIsLandscape(HGLOBAL block) {
        auto* mode = static_cast<DEVMODEA*>(GlobalLock(block));
        // A null block cannot be locked and counts as portrait.
        const bool landscape = mode && mode->dmOrientation == DMORIENT_LANDSCAPE;
        if (mode) GlobalUnlock(block);
        return landscape;
    }
    // The default-printer query and the Print dialog.
    static BOOL PrintDialog(PRINTDLGA* dialog) {
        StandInPrinter& p = *active;
        p.error = 0;
        p.flagsGiven.push_back(dialog->Flags);
        if (!p.installed) {
            p.error = PDERR_NODEFAULTPRN;
            return FALSE;
        }
        // This query shows no dialog: it hands out new portrait blocks and a context without
        // touching the answers.
        if (dialog->Flags & PD_RETURNDEFAULT) {
            dialog->hDevMode = NewMode(false);
            dialog->hDevNames = NewNames();
            dialog->hDC = p.NewContext(false);
            return TRUE;
        }
        ++p.dialogsShown;
        p.namesHandedOver = dialog->hDevNames != nullptr;
        const DialogAnswer answer = p.answers.empty() ? DialogAnswer{} : p.answers.front();
        if (!p.answers.empty()) p.answers.pop_front();
        if (!answer.ok) return FALSE;
        if (!dialog->hDevMode) dialog->hDevMode = NewMode(false);
        if (!dialog->hDevNames) dialog->hDevNames = NewNames();
        if (answer.upright) SetOrientation(dialog->hDevMode, false);
        // The sheet follows the mode block, so a landscape choice from Page Setup carries into
        // Print unless the answer turns it upright.
        dialog->hDC = p.NewContext(ModeIsLandscape(dialog->hDevMode));
        dialog->nCopies = static_cast<WORD>(answer.copies);
        // Of the incoming flags just the page-range one survives; collation comes from the answer
        // alone.
        dialog->Flags = (dialog->Flags & PD_PAGENUMS) | (answer.collate ? PD_COLLATE : 0);
        return TRUE;
    }
    static BOOL PageSetupDialog(PAGESETUPDLGA* dialog) {
        StandInPrinter& p = *active;
        p.error = 0;
        ++p.dialogsShown;
        p.flagsGiven.push_back(dialog->Flags);
        if (!p.installed) {
            p.error = PDERR_NODEFAULTPRN;
            return FALSE;
        }
        p.namesHandedOver = dialog->hDevNames != nullptr;
        p.marginsGiven = dialog->rtMargin;
        const DialogAnswer answer = p.answers.empty() ? DialogAnswer{} : p.answers.front();
        if (!p.answers.empty()) p.answers.pop_front();
        if (!answer.ok) return FALSE;
        if (!dialog->hDevMode) dialog->hDevMode = NewMode(false);
        if (!dialog->hDevNames) dialog->hDevNames = NewNames();
        SetOrientation(dialog->hDevMode, answer.landscape);
        // Zero is a real margin and is passed on; 250 sets a quarter inch on all four sides, while
        // -1 leaves the margins as they were handed in.
        if (answer.margin >= 0)
            dialog->rtMargin = RECT{answer.margin, answer.margin, answer.margin, answer.margin};
        return TRUE;
    }
};

} // namespace printtest
