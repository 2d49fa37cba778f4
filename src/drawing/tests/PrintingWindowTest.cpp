// Printing as a user does it, with File > Page Setup and File > Print chosen in the program's
// frame: the system's dialogs are answered by a stand-in printer of the test (a letter sheet at
// 100 dots per inch, a quarter inch unprintable all round) whose pages are bitmaps the test
// reads and saves as PNG. Without a printer the user gets the printer message and nothing
// changes; the page setup is undoable and travels with the document's stored record.
#include <gtest/gtest.h>

#include <windows.h>

#include <cderr.h>

#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "docio/DocumentReading.h"
#include "docio/DocumentWriting.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/DocumentPrinting.h"
#include "drawing/PrintManager.h"
#include "drawing/PrintRecord.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "shell/PrintCommands.h"

namespace {

constexpr WPARAM kCmdPageSetup = 24, kCmdPrint = 25, kCmdUndo = 48;
constexpr int kDpi = 100, kSheetW = 850, kSheetH = 1100, kOffset = 25;

// What the user does in the next system dialog.
struct DialogAnswer {
    bool ok = true;
    bool landscape = false;
    int copies = 1;
    bool collate = false;
    LONG margin = -1; // page setup margins in thousandths of an inch, -1 to keep them
};

struct Sheet {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool Dark(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
        return ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
    }
    int DarkIn(int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += Dark(x, y) ? 1 : 0;
        return n;
    }
};

// The stand-in printer: every context it makes is a memory context on a bitmap of the printable
// area; a page ends by copying that bitmap out.
class StandInPrinter {
public:
    bool installed = true;
    std::deque<DialogAnswer> answers;
    std::vector<Sheet> sheets;
    std::vector<std::string> documentNames;
    int dialogsShown = 0;

    StandInPrinter() {
        active = this;
        PrintSystem& calls = PrMgr_System();
        calls.printDialog = PrintDialog;
        calls.pageSetupDialog = PageSetupDialog;
        calls.dialogError = [] { return active->error; };
        calls.createDC = [](const char*, const char*, const char*, const DEVMODEA* mode) {
            return active->NewContext(mode && (mode->dmFields & DM_ORIENTATION) &&
                                      mode->dmOrientation == DMORIENT_LANDSCAPE);
        };
        calls.startDoc = [](HDC, const DOCINFOA* info) {
            active->documentNames.push_back(info && info->lpszDocName ? info->lpszDocName : "");
            return 1;
        };
        calls.startPage = [](HDC dc) {
            active->Clear(dc);
            return 1;
        };
        calls.endPage = [](HDC dc) {
            active->sheets.push_back(active->Read(dc));
            return 1;
        };
        calls.endDoc = [](HDC) { return 1; };
        calls.deleteDC = [](HDC dc) { return active->Delete(dc); };
        calls.deviceCaps = [](HDC dc, int index) { return active->Caps(dc, index); };
    }
    ~StandInPrinter() {
        PrMgr_ResetSystem();
        for (auto& [dc, context] : contexts_) {
            DeleteDC(dc);
            DeleteObject(context.bitmap);
        }
        active = nullptr;
    }
    StandInPrinter(const StandInPrinter&) = delete;
    StandInPrinter& operator=(const StandInPrinter&) = delete;

    size_t LiveContexts() const { return contexts_.size(); }

private:
    struct Context {
        HBITMAP bitmap = nullptr;
        uint32_t* bits = nullptr;
        bool landscape = false;
    };
    static inline StandInPrinter* active = nullptr;
    DWORD error = 0;
    std::map<HDC, Context> contexts_;

    static int Width(bool landscape) { return (landscape ? kSheetH : kSheetW) - 2 * kOffset; }
    static int Height(bool landscape) { return (landscape ? kSheetW : kSheetH) - 2 * kOffset; }

    HDC NewContext(bool landscape) {
        HDC dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = Width(landscape);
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
        GdiFlush();
        const Context& c = contexts_.at(dc);
        Sheet sheet{Width(c.landscape), Height(c.landscape), {}};
        sheet.pixels.assign(c.bits, c.bits + sheet.width * sheet.height);
        return sheet;
    }
    BOOL Delete(HDC dc) {
        const auto it = contexts_.find(dc);
        if (it == contexts_.end()) return DeleteDC(dc);
        DeleteDC(dc);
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
        case LOGPIXELSY: return kDpi;
        case PHYSICALOFFSETX:
        case PHYSICALOFFSETY: return kOffset;
        case HORZRES: return Width(l);
        case VERTRES: return Height(l);
        case PHYSICALWIDTH: return l ? kSheetH : kSheetW;
        case PHYSICALHEIGHT: return l ? kSheetW : kSheetH;
        default: return GetDeviceCaps(dc, index);
        }
    }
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
        names->wDeviceOffset = sizeof(DEVNAMES) + 9;
        names->wOutputOffset = sizeof(DEVNAMES) + 26;
        names->wDefault = DN_DEFAULTPRN;
        memcpy(reinterpret_cast<char*>(names) + sizeof(DEVNAMES), strings, sizeof strings);
        GlobalUnlock(block);
        return block;
    }
    static void SetOrientation(HGLOBAL block, bool landscape) {
        auto* mode = static_cast<DEVMODEA*>(GlobalLock(block));
        mode->dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        GlobalUnlock(block);
    }
    static bool ModeIsLandscape(HGLOBAL block) {
        auto* mode = static_cast<DEVMODEA*>(GlobalLock(block));
        const bool landscape = mode && mode->dmOrientation == DMORIENT_LANDSCAPE;
        if (mode) GlobalUnlock(block);
        return landscape;
    }
    // The default-printer query and the Print dialog.
    static BOOL PrintDialog(PRINTDLGA* dialog) {
        StandInPrinter& p = *active;
        p.error = 0;
        if (!p.installed) {
            p.error = PDERR_NODEFAULTPRN;
            return FALSE;
        }
        if (dialog->Flags & PD_RETURNDEFAULT) {
            dialog->hDevMode = NewMode(false);
            dialog->hDevNames = NewNames();
            dialog->hDC = p.NewContext(false);
            return TRUE;
        }
        ++p.dialogsShown;
        const DialogAnswer answer = p.answers.empty() ? DialogAnswer{} : p.answers.front();
        if (!p.answers.empty()) p.answers.pop_front();
        if (!answer.ok) return FALSE;
        if (!dialog->hDevMode) dialog->hDevMode = NewMode(false);
        if (!dialog->hDevNames) dialog->hDevNames = NewNames();
        dialog->hDC = p.NewContext(ModeIsLandscape(dialog->hDevMode));
        dialog->nCopies = static_cast<WORD>(answer.copies);
        dialog->Flags = (dialog->Flags & PD_PAGENUMS) | (answer.collate ? PD_COLLATE : 0);
        return TRUE;
    }
    static BOOL PageSetupDialog(PAGESETUPDLGA* dialog) {
        StandInPrinter& p = *active;
        p.error = 0;
        ++p.dialogsShown;
        if (!p.installed) {
            p.error = PDERR_NODEFAULTPRN;
            return FALSE;
        }
        const DialogAnswer answer = p.answers.empty() ? DialogAnswer{} : p.answers.front();
        if (!p.answers.empty()) p.answers.pop_front();
        if (!answer.ok) return FALSE;
        if (!dialog->hDevMode) dialog->hDevMode = NewMode(false);
        if (!dialog->hDevNames) dialog->hDevNames = NewNames();
        SetOrientation(dialog->hDevMode, answer.landscape);
        if (answer.margin >= 0)
            dialog->rtMargin = RECT{answer.margin, answer.margin, answer.margin, answer.margin};
        return TRUE;
    }
};

class PrintingWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        docwin::EnsureFrame();
        PrintCommands_Install();
        Ui_SetRecorder(&recorder);
        Prefs_App().showFooter = 0;
        Prefs_App().units = 1;
    }
    void TearDown() override {
        docwin::CloseDocuments();
        Ui_SetRecorder(nullptr);
        docwin::Pump();
    }
    // A document with a six-membered ring centred two inches from the drawing area's corner.
    Document* RingDocument() {
        Document* document = nullptr;
        EXPECT_EQ(DocWindow_NewDocument(document, nullptr, kWindowDocument, 0), noErr);
        if (!document) return nullptr;
        DocWindow_Select(document->Port());
        SVDrawing* page = document->CurrentDrawing();
        SVAtom* ring[6];
        for (int i = 0; i < 6; ++i) {
            const double a = i * 3.14159265358979 / 3;
            ring[i] = page->CreateAtom(DPoint{2880 + 540 * std::sin(a), 2880 + 540 * std::cos(a)}, nullptr, -1);
        }
        for (int i = 0; i < 6; ++i)
            page->CreateBond(ring[i], ring[(i + 1) % 6], static_cast<int8_t>(i % 2 ? 1 : 2), 1, -1, -1, -1);
        DocWindow_PageChanged(document);
        document->CommitPendingUndo();
        return document;
    }
    static void Command(WPARAM id) {
        SendMessageA(App_FramePort()->window, WM_COMMAND, id, 0);
        docwin::Pump();
    }
    static void Save(const Sheet& sheet, const std::string& name) {
        WindowPixels shot;
        shot.width = sheet.width;
        shot.height = sheet.height;
        shot.pixels = sheet.pixels;
        EXPECT_TRUE(Window_SavePng(shot, SKELVANE_DRAWING_SHOTS, name));
    }
    std::string AlertText() const {
        for (const UiEvent& e : recorder.events)
            if (e.kind == UiEvent::kAlert || e.kind == UiEvent::kMessageBox) return e.text;
        return "";
    }

    UiRecorder recorder;
};

TEST_F(PrintingWindowTest, WithoutPrinterTheUserIsToldAndNothingChanges) {
    StandInPrinter printer;
    printer.installed = false;
    Document* document = RingDocument();
    ASSERT_NE(document, nullptr);
    const DRect area = document->DrawingArea();
    const size_t undo = document->UndoDepth();
    for (WPARAM command : {kCmdPrint, kCmdPageSetup}) {
        recorder.events.clear();
        Command(command);
        EXPECT_NE(AlertText().find("has not detected a printer"), std::string::npos) << command;
        EXPECT_EQ(recorder.Count(UiEvent::kAlert) + recorder.Count(UiEvent::kMessageBox), 1u) << command;
    }
    EXPECT_TRUE(printer.sheets.empty());
    EXPECT_EQ(document->DrawingArea(), area);
    EXPECT_EQ(document->UndoDepth(), undo);
    EXPECT_EQ(PrMgr_NestingCount(), 0);
}

TEST_F(PrintingWindowTest, PrintPutsTheDrawingAndItsHeaderAndFooterOnThePage) {
    StandInPrinter printer;
    Document* document = RingDocument();
    ASSERT_NE(document, nullptr);
    document->Page().header = "&cPage &p";
    document->Page().footer = "&f";
    printer.answers = {DialogAnswer{}, DialogAnswer{}}; // Page Setup (made first), then Print
    Command(kCmdPrint);
    EXPECT_EQ(AlertText(), "");
    EXPECT_EQ(printer.dialogsShown, 2) << "a document without a page setup gets one first";
    ASSERT_EQ(printer.sheets.size(), 1u);
    EXPECT_EQ(printer.documentNames.at(0).rfind(document->GetTitle(), 0), 0u) << "named by the window's title";
    EXPECT_EQ(printer.LiveContexts(), 0u) << "the print document deletes its context";
    const Sheet& sheet = printer.sheets[0];
    Save(sheet, "printed-page");

    // The document area (the printable area less the margins) is centred on the sheet: it starts
    // three quarters of an inch (and a pixel) in from the sheet's edge; the ring's centre is two
    // inches further in, its bonds an inch across.
    const int corner = 75 + 1 - kOffset;
    const int cx = corner + 200, cy = corner + 200;
    EXPECT_GT(sheet.DarkIn(cx - 45, cy - 45, cx + 45, cy + 45), 100) << "the ring's bonds";
    EXPECT_EQ(sheet.DarkIn(cx - 15, cy - 15, cx + 15, cy + 15), 0) << "the ring is hollow";
    EXPECT_GT(sheet.DarkIn(300, 10, 500, 45), 5) << "the centred header at the top margin";
    EXPECT_EQ(sheet.DarkIn(60, 10, 250, 45), 0) << "nothing left of the centred header";
    // Registration marks outside the document area's four corners.
    const int right = corner + 700, bottom = corner + 950;
    const struct {
        int left, top, right, bottom;
    } marks[] = {{corner - 38, corner, corner - 13, corner + 1}, {corner, corner - 38, corner + 1, corner - 13},
                 {right + 13, corner, right + 38, corner + 1},   {right, bottom + 13, right + 1, bottom + 38}};
    for (const auto& m : marks)
        EXPECT_GE(sheet.DarkIn(m.left, m.top, m.right + 1, m.bottom + 1), 20) << m.left << "," << m.top;
    EXPECT_GT(sheet.DarkIn(0, 990, 300, 1030), 5) << "the footer with the title at the left";
    EXPECT_EQ(sheet.DarkIn(300, 990, 740, 1030), 0) << "the footer has no centre or right part";
    EXPECT_EQ(PrMgr_NestingCount(), 0);

    // Two copies, not collated, of a two-page-wide document: each page twice in a row, the ring
    // on the first page only.
    document->Page().widthPages = 2;
    DocWindow_PageChanged(document);
    printer.sheets.clear();
    printer.answers = {DialogAnswer{true, false, 2, false, -1}};
    Command(kCmdPrint);
    ASSERT_EQ(printer.sheets.size(), 4u);
    const auto ring = [&](size_t i) { return printer.sheets[i].DarkIn(0, 100, 800, 900); };
    EXPECT_GT(ring(0), 100);
    EXPECT_GT(ring(1), 100);
    EXPECT_EQ(ring(2), 0);
    EXPECT_EQ(ring(3), 0);

    // A cancelled Print dialog prints nothing and reports nothing.
    recorder.events.clear();
    printer.sheets.clear();
    printer.answers = {DialogAnswer{false}};
    Command(kCmdPrint);
    EXPECT_TRUE(printer.sheets.empty());
    EXPECT_EQ(AlertText(), "");
}

TEST_F(PrintingWindowTest, PageSetupTurnsThePageAndIsUndoneAndStored) {
    StandInPrinter printer;
    Document* document = RingDocument();
    ASSERT_NE(document, nullptr);
    const DRect before = document->DrawingArea();
    const double margin = document->Page().margins[0];
    printer.answers = {DialogAnswer{true, true, 1, false, 250}};
    Command(kCmdPageSetup);
    EXPECT_EQ(AlertText(), "");
    const std::shared_ptr<PrintRecord> record = Document_GetPrintRecord(*document);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->IsLandscape());
    EXPECT_DOUBLE_EQ(document->Page().margins[0], 360.0) << "a quarter inch";
    const DRect turned = document->DrawingArea();
    EXPECT_GT(turned.right - turned.left, turned.bottom - turned.top) << "the page is wider than tall";
    EXPECT_NE(turned, before);
    EXPECT_TRUE(document->IsModified());

    // The document's stored record says landscape, and reading it back gives a landscape page.
    const std::string stored = Docio_WriterHost().printRecord(*document);
    ASSERT_EQ(stored.size(), kMacPrintRecordSize);
    EXPECT_EQ(static_cast<uint8_t>(stored[24]), 0x03);
    EXPECT_EQ(static_cast<uint8_t>(stored[25]), 0x65);
    Document* other = nullptr;
    ASSERT_EQ(DocWindow_NewDocument(other, nullptr, kWindowDocument, 0), noErr);
    Docio_ReaderHost().applyPrintRecord(*other, std::vector<uint8_t>(stored.begin(), stored.end()));
    ASSERT_TRUE(Document_GetPrintRecord(*other));
    EXPECT_TRUE(Document_GetPrintRecord(*other)->IsLandscape());
    EXPECT_EQ(Document_GetPrintRecord(*other)->PageRect(), record->PageRect());
    DocWindow_Select(document->Port());
    docwin::Pump();

    // Edit > Undo brings back the page and margins from before the dialog.
    Command(kCmdUndo);
    EXPECT_EQ(document->DrawingArea(), before);
    EXPECT_DOUBLE_EQ(document->Page().margins[0], margin);

    // A cancelled dialog on a document without a page setup leaves it without one.
    Document_SetPrintRecord(*document, nullptr);
    printer.answers = {DialogAnswer{false}};
    Command(kCmdPageSetup);
    EXPECT_FALSE(Document_GetPrintRecord(*document));
    EXPECT_EQ(AlertText(), "") << "a cancel is never reported";
}

} // namespace
