// Printing as a user does it, with File > Page Setup and File > Print chosen in the program's
// frame: the system's dialogs are answered by a stand-in printer of the test (a letter sheet at
// 100 dots per inch, a quarter inch unprintable all round) whose pages are bitmaps the test
// reads and saves as PNG. Without a printer the user gets the printer message and nothing
// changes; the page setup is undoable and travels with the document's stored record.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ProgressWindow.h"
#include "core/host/host.h"
#include "docio/DocumentReading.h"
#include "docio/DocumentWriting.h"
#include "document/Document.h"
#include "clipboard/DocumentWriter.h"
#include "document/SVDrawing.h"
#include "drawing/DocumentPrinting.h"
#include "drawing/PrintManager.h"
#include "drawing/PrintRecord.h"
#include "drawing/tests/StandInPrinter.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "shell/AppMain.h"
#include "shell/PrintCommands.h"

namespace {

using namespace printtest;

constexpr WPARAM kCmdPageSetup = 24, kCmdPrint = 25, kCmdUndo = 48;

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
            ring[i] =
                page->CreateAtom(DPoint{2880 + 540 * std::sin(a), 2880 + 540 * std::cos(a)}, nullptr, -1);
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
    EXPECT_EQ(printer.documentNames.at(0).rfind(document->GetTitle(), 0), 0u)
        << "named by the window's title";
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
    } marks[] = {{corner - 38, corner, corner - 13, corner + 1},
                 {corner, corner - 38, corner + 1, corner - 13},
                 {right + 13, corner, right + 38, corner + 1},
                 {right, bottom + 13, right + 1, bottom + 38}};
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

// A printer that takes pixels gets each page drawn smoothly in bands of the page: the same
// drawing, header and registration marks where the crisp drawing puts them, with grey levels on
// the bonds' edges that the drawing straight onto the context (crisp, by GDI) does not have.
TEST_F(PrintingWindowTest, APrinterThatTakesPixelsGetsThePageDrawnSmoothly) {
    StandInPrinter printer;
    Document* document = RingDocument();
    ASSERT_NE(document, nullptr);
    document->Page().header = "&cPage &p";
    printer.answers = {DialogAnswer{}, DialogAnswer{}};
    Command(kCmdPrint);
    ASSERT_EQ(printer.sheets.size(), 1u);
    printer.takesPixels = true;
    printer.answers = {DialogAnswer{}};
    Command(kCmdPrint);
    EXPECT_EQ(AlertText(), "");
    ASSERT_EQ(printer.sheets.size(), 2u);
    const Sheet& crisp = printer.sheets[0];
    const Sheet& smooth = printer.sheets[1];
    Save(smooth, "printed-page-smooth");
    ASSERT_EQ(smooth.width, crisp.width);
    ASSERT_EQ(smooth.height, crisp.height);
    // Ink (darker than the middle grey) in 10-pixel cells: every cell inked in one sheet is inked
    // in the other or beside it.
    const auto inked = [](const Sheet& sheet, int cx, int cy) {
        for (int y = cy * 10; y < cy * 10 + 10 && y < sheet.height; ++y)
            for (int x = cx * 10; x < cx * 10 + 10 && x < sheet.width; ++x)
                if ((sheet.pixels[size_t(y) * size_t(sheet.width) + size_t(x)] & 0xFF) < 0x80) return true;
        return false;
    };
    const int columns = (crisp.width + 9) / 10, rows = (crisp.height + 9) / 10;
    int cells = 0;
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < columns; ++cx)
            for (const auto& [one, other] : {std::pair{&crisp, &smooth}, std::pair{&smooth, &crisp}}) {
                if (!inked(*one, cx, cy)) continue;
                ++cells;
                bool beside = false;
                for (int dy = -1; dy <= 1 && !beside; ++dy)
                    for (int dx = -1; dx <= 1 && !beside; ++dx) beside = inked(*other, cx + dx, cy + dy);
                EXPECT_TRUE(beside) << "cell " << cx << "," << cy;
            }
    EXPECT_GT(cells, 40) << "the ring, the header and the marks";
    // Grey pixels about the ring (its centre two inches into the document area).
    const int centre = 75 + 1 - kOffset + 200;
    const auto greys = [centre](const Sheet& sheet) {
        int n = 0;
        for (int y = centre - 45; y < centre + 45; ++y)
            for (int x = centre - 45; x < centre + 45; ++x) {
                const uint32_t p = sheet.pixels[size_t(y) * size_t(sheet.width) + size_t(x)], b = p & 0xFF;
                n += b > 0x20 && b < 0xE0 && (p >> 8 & 0xFF) == b && (p >> 16 & 0xFF) == b ? 1 : 0;
            }
        return n;
    };
    EXPECT_GT(greys(smooth), 100) << "grey levels on the bonds' edges";
    EXPECT_EQ(greys(crisp), 0) << "the drawing straight onto the context is crisp";
    EXPECT_EQ(printer.LiveContexts(), 0u);
    EXPECT_EQ(PrMgr_NestingCount(), 0);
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

TEST_F(PrintingWindowTest, DocumentsNamedAtStartArePrintedOneAfterTheOther) {
    StandInPrinter printer;
    Document* document = RingDocument();
    ASSERT_NE(document, nullptr);
    const std::string path = std::string(SKELVANE_DRAWING_SHOTS) + "/PrintAtStart.svx";
    ASSERT_EQ(Doc_SaveToPath(document, path, 0, 0, 0, 0), noErr);
    docwin::CloseDocuments();

    App_ResetLaunchState();
    LaunchList& list = App_LaunchList();
    list.mode = 2;
    list.entries = {LaunchEntry{path, 0}, LaunchEntry{std::string(SKELVANE_DRAWING_SHOTS) + "/notes.txt", 0},
                    LaunchEntry{path, 0}};
    printer.answers = {DialogAnswer{}, DialogAnswer{}, DialogAnswer{}, DialogAnswer{}};
    EXPECT_FALSE(Print_LaunchDocuments());
    ASSERT_EQ(printer.sheets.size(), 2u) << "each structure file on its own sheet";
    for (const Sheet& sheet : printer.sheets)
        EXPECT_GT(sheet.DarkIn(0, 100, 800, 900), 100);
    EXPECT_NE(AlertText().find("\"notes.txt\" is not a Skelvane Quellon structure file."), std::string::npos);
    EXPECT_TRUE(list.entries[0].path.empty()) << "a printed entry leaves the list";
    EXPECT_FALSE(list.entries[1].path.empty());
    App_ResetLaunchState();
}

TEST_F(PrintingWindowTest, LandscapePagesAndPostersPrintWhatTheWindowShows) {
    StandInPrinter printer;
    Document* document = RingDocument();
    ASSERT_NE(document, nullptr);
    document->Page().printTrimMarks = 0;
    printer.answers = {DialogAnswer{true, true, 1, false, -1}, DialogAnswer{}};
    Command(kCmdPageSetup);
    Command(kCmdPrint);
    ASSERT_EQ(printer.sheets.size(), 1u);
    const Sheet& turned = printer.sheets[0];
    EXPECT_GT(turned.width, turned.height) << "printed on a landscape sheet";
    Save(turned, "printed-landscape");
    EXPECT_GT(turned.DarkIn(0, 100, 500, 400), 100) << "the ring near the top left";

    // A poster two sheets wide: the document's own size divided between them, the ring on the
    // left sheet only, and no registration marks.
    document->Page().separatePages = 0;
    document->Page().widthPages = 2;
    document->Page().pageWidth = 2 * 10800.0;
    document->Page().printTrimMarks = 1;
    DocWindow_PageChanged(document);
    printer.sheets.clear();
    printer.answers = {DialogAnswer{}};
    Command(kCmdPrint);
    ASSERT_EQ(printer.sheets.size(), 2u);
    EXPECT_GT(printer.sheets[0].DarkIn(0, 100, 600, 400), 100);
    EXPECT_EQ(printer.sheets[1].DarkIn(0, 0, printer.sheets[1].width, printer.sheets[1].height), 0)
        << "the right half is empty: no ring and no marks";
    Save(printer.sheets[0], "printed-poster-left");
}

// Alert 302 as the user sees it: its message and buttons are read, then one is clicked.
struct OutsideAlertScript {
    int click = 1;
    std::string message;
    std::vector<std::string> buttons;
    void operator()(HWND dialog) {
        char text[512] = {};
        GetDlgItemTextA(dialog, 4, text, sizeof text);
        message = text;
        buttons.clear();
        for (int item : {1, 2, 3}) {
            GetDlgItemTextA(dialog, item, text, sizeof text);
            buttons.push_back(text);
        }
        PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(click), 0);
    }
};

TEST_F(PrintingWindowTest, ASmallerPageWarnsOfObjectsOutsideIt) {
    StandInPrinter printer;
    Document* document = RingDocument();
    ASSERT_NE(document, nullptr);
    // A second ring near the right edge of the 7.5 inch page: the printer's 7 inches cut it.
    SVDrawing* page = document->CurrentDrawing();
    SVAtom* a = page->CreateAtom(DPoint{2880, 10300}, nullptr, -1);
    SVAtom* b = page->CreateAtom(DPoint{2880, 10700}, nullptr, -1);
    page->CreateBond(a, b, 1, 1, -1, -1, -1);
    document->CommitPendingUndo();
    const DRect before = document->DrawingArea();
    const size_t depth = document->UndoDepth();

    OutsideAlertScript cancel;
    cancel.click = 2;
    recorder.modalScripts.push_back(std::ref(cancel));
    printer.answers = {DialogAnswer{}};
    Command(kCmdPageSetup);
    EXPECT_EQ(cancel.message,
              "Warning: some objects are outside of the printable area of the page for the selected printer.");
    EXPECT_EQ(cancel.buttons, (std::vector<std::string>{"OK", "Cancel", "&Page Setup"}));
    EXPECT_EQ(AlertText(), "") << "the cancel is not reported";
    document->CommitPendingUndo();
    EXPECT_EQ(document->UndoDepth(), depth) << "a page setup taken back leaves no undo step";
    EXPECT_EQ(document->DrawingArea(), before) << "Cancel puts the page back";
    EXPECT_FALSE(Document_GetPrintRecord(*document));

    OutsideAlertScript keep;
    recorder.modalScripts.push_back(std::ref(keep));
    printer.answers = {DialogAnswer{}};
    Command(kCmdPageSetup);
    EXPECT_FALSE(keep.message.empty()) << "the alert was shown";
    EXPECT_TRUE(Document_GetPrintRecord(*document)) << "OK keeps the new page";
    EXPECT_LT(document->DrawingArea().right, before.right);

    // A landscape page holds both rings; the Print dialog's portrait printer cuts them again, and
    // "Page Setup" in the alert lets the user turn the page back before anything else.
    printer.answers = {DialogAnswer{true, true, 1, false, -1}};
    Command(kCmdPageSetup);
    const DRect wide = document->DrawingArea();
    ASSERT_GT(wide.right, 10700.0);
    OutsideAlertScript again;
    again.click = 3;
    recorder.modalScripts.push_back(std::ref(again));
    printer.sheets.clear();
    const int dialogs = printer.dialogsShown;
    printer.answers = {DialogAnswer{true, false, 1, false, -1, true}, DialogAnswer{true, true, 1, false, -1}}; // Print, then Page Setup
    Command(kCmdPrint);
    EXPECT_EQ(again.buttons, (std::vector<std::string>{"OK", "Cancel", "&Page Setup"}));
    EXPECT_EQ(printer.dialogsShown, dialogs + 2) << "the Print dialog, then Page Setup from the alert";
    EXPECT_FALSE(printer.sheets.empty()) << "the confirmed print went out first";
    EXPECT_EQ(document->DrawingArea(), wide) << "the second Page Setup turned the page back";
    EXPECT_EQ(AlertText(), "");

    // Cancel in the alert after Print: the record from before the Print dialog comes back.
    OutsideAlertScript back;
    back.click = 2;
    recorder.modalScripts.push_back(std::ref(back));
    printer.answers = {DialogAnswer{true, false, 1, false, -1, true}};
    Command(kCmdPrint);
    EXPECT_FALSE(back.message.empty());
    EXPECT_EQ(document->DrawingArea(), wide);
    EXPECT_TRUE(Document_GetPrintRecord(*document)->IsLandscape());
}

// Where the progress window stands while a page prints, and whether it is shown; the clock moves
// on a second and more with every page, so that the window appears at the second page. At the
// first page the user may bring another document window to the front.
struct ProgressSeen {
    bool shown = false;
    RECT rect{};
};
struct PrintWatch {
    std::vector<ProgressSeen> pages;
    int (*startPage)(HDC) = nullptr;
    VwPort* raiseAtFirstPage = nullptr;
};
PrintWatch& Watch() {
    static PrintWatch watch;
    return watch;
}

// File > Print of a document of four pages: when another document window comes to the front
// while it prints, the progress window appears centred under that window's bottom edge, not over
// it; otherwise where it was placed, by the printed document's window.
TEST_F(PrintingWindowTest, TheProgressWindowWaitsUnderAnotherWindowBroughtToTheFront) {
    StandInPrinter printer;
    PrintSystem& calls = PrMgr_System();
    Watch() = PrintWatch{};
    Watch().startPage = calls.startPage;
    calls.startPage = [](HDC dc) {
        if (Watch().pages.empty() && Watch().raiseAtFirstPage) DocWindow_Select(Watch().raiseAtFirstPage);
        host::AdvanceFakeClock(1100);
        return Watch().startPage(dc);
    };
    calls.endPage = [](HDC) {
        HWND progress = Progress_Window();
        ProgressSeen seen;
        seen.shown = progress && IsWindowVisible(progress);
        if (progress) GetWindowRect(progress, &seen.rect);
        Watch().pages.push_back(seen);
        return 1;
    };
    host::SetFakeClock(100000, 0);
    host::SetFakeSleep(true);
    Document* other = RingDocument();
    ASSERT_NE(other, nullptr);
    MoveWindow(other->Port()->window, 40, 30, 400, 300, TRUE);
    Document* printed = RingDocument();
    ASSERT_NE(printed, nullptr);
    MoveWindow(printed->Port()->window, 200, 100, 500, 400, TRUE);
    printed->Page().widthPages = 2;
    printed->Page().heightPages = 2;
    printer.answers = {DialogAnswer{}};
    Command(kCmdPageSetup);

    struct Case {
        const char* label;
        bool raiseOther;
    } const cases[] = {{"another window brought to the front", true},
                       {"the printed window stays in front", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DocWindow_Select(printed->Port());
        docwin::Pump();
        ASSERT_EQ(Wind_Front(), printed->Port());
        Watch().pages.clear();
        Watch().raiseAtFirstPage = c.raiseOther ? other->Port() : nullptr;
        printer.answers = {DialogAnswer{}};
        Command(kCmdPrint);
        EXPECT_EQ(AlertText(), "");
        ASSERT_EQ(Watch().pages.size(), 4u);
        EXPECT_FALSE(Watch().pages[0].shown) << "nothing in the first second";
        ASSERT_TRUE(Watch().pages[1].shown) << "a second on, a quarter done";
        RECT under{};
        GetWindowRect(other->Port()->window, &under);
        const RECT& r = Watch().pages[1].rect;
        const bool below =
            r.top == under.bottom && std::abs((r.left + r.right) / 2 - (under.left + under.right) / 2) <= 1;
        EXPECT_EQ(below, c.raiseOther)
            << "progress at " << r.left << "," << r.top << "; the other window's bottom " << under.bottom
            << " from " << under.left << " to " << under.right;
    }
    host::UseRealClock();
    calls.startPage = Watch().startPage;
}

// A template document prints its grid lines and every cell's drawing inside its own cell.
TEST_F(PrintingWindowTest, ATemplateDocumentPrintsItsGridWithEachDrawingInItsCell) {
    StandInPrinter printer;
    Document* document = RingDocument();
    ASSERT_NE(document, nullptr);
    document->Template() = {100, 1, 2, 200, 150}; // one row of two cells of 200 x 150 pixels
    auto cell = std::make_unique<SVDrawing>(document, nullptr);
    cell->SetExtent(document->CurrentDrawing()->Extent());
    SVDrawing* second = cell.get();
    document->Drawings().push_back(std::move(cell));
    second->CreateBond(second->CreateAtom(DPoint{1000, 1000}, nullptr, -1),
                       second->CreateAtom(DPoint{1000, 4000}, nullptr, -1), 1, 1, -1, -1, -1);
    printer.answers = {DialogAnswer{}, DialogAnswer{}};
    Command(kCmdPrint);
    ASSERT_EQ(printer.sheets.size(), 1u);
    const Sheet& sheet = printer.sheets[0];
    Save(sheet, "printed-template-grid");
    // The grid: runs of columns and rows that are dark over most of a cell's height or width.
    const auto lines = [](int count, int length, int least, auto dark) {
        std::vector<int> found;
        for (int i = 0; i < count; ++i) {
            int n = 0;
            for (int j = 0; j < length; ++j) n += dark(i, j) ? 1 : 0;
            if (n >= least && (found.empty() || found.back() < i - 2)) found.push_back(i);
        }
        return found;
    };
    const std::vector<int> across =
        lines(sheet.width, sheet.height, 200, [&](int x, int y) { return sheet.Dark(x, y); });
    const std::vector<int> down = lines(sheet.height, sheet.width, 500, [&](int y, int x) { return sheet.Dark(x, y); });
    ASSERT_EQ(across.size(), 3u) << "three vertical grid lines";
    ASSERT_EQ(down.size(), 2u) << "two horizontal grid lines";
    EXPECT_NEAR(across[2] - across[0], 2 * (across[1] - across[0]), 2) << "two cells of one width";
    for (int k = 0; k < 2; ++k)
        EXPECT_GT(sheet.DarkIn(across[k] + 3, down[0] + 3, across[k + 1] - 2, down[1] - 2), 20)
            << "cell " << k << " holds its drawing";
}

// A record whose printer blocks cannot be copied: Print says memory is short instead of
// printing without a way back, and nothing is printed or changed.
TEST_F(PrintingWindowTest, PrintWithoutMemoryForTheRecordsCopyStopsAndSaysSo) {
    StandInPrinter printer;
    Document* document = RingDocument();
    ASSERT_NE(document, nullptr);
    printer.answers = {DialogAnswer{}};
    Command(kCmdPageSetup);
    ASSERT_TRUE(Document_GetPrintRecord(*document));
    const DRect area = document->DrawingArea();
    const size_t undo = document->UndoDepth();
    recorder.events.clear();
    PrMgr_System().allocBlock = [](UINT, SIZE_T) -> HGLOBAL { return nullptr; };
    printer.answers = {DialogAnswer{}};
    const int dialogs = printer.dialogsShown;
    EXPECT_EQ(Document_PrintCommand(document), memFullErr);
    PrMgr_System().allocBlock = GlobalAlloc;
    EXPECT_EQ(printer.dialogsShown, dialogs) << "no Print dialog";
    EXPECT_TRUE(printer.sheets.empty());
    EXPECT_EQ(document->DrawingArea(), area);
    EXPECT_EQ(document->UndoDepth(), undo);
    EXPECT_TRUE(Document_GetPrintRecord(*document)->DeviceMode()) << "the record itself is kept whole";
}

} // namespace
