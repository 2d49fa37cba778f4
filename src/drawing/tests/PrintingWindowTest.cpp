// Printing as a user does it, with File > Page Setup and File > Print chosen in the program's
// frame: the system's dialogs are answered by a stand-in printer of the test (a letter sheet at
// 100 dots per inch, a quarter inch unprintable all round) whose pages are bitmaps the test
// reads and saves as PNG. Without a printer the user gets the printer message and nothing
// changes; the page setup is undoable and travels with the document's stored record.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <vector>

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

    recorder.answers = {2}; // Cancel
    printer.answers = {DialogAnswer{}};
    Command(kCmdPageSetup);
    document->CommitPendingUndo();
    EXPECT_EQ(document->UndoDepth(), depth) << "a page setup taken back leaves no undo step";
    EXPECT_NE(AlertText().find("outside of the printable area"), std::string::npos);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert) + recorder.Count(UiEvent::kMessageBox), 1u)
        << "the cancel is not reported";
    EXPECT_EQ(document->DrawingArea(), before) << "Cancel puts the page back";
    EXPECT_FALSE(Document_GetPrintRecord(*document));

    recorder.events.clear();
    recorder.answers = {1}; // OK
    printer.answers = {DialogAnswer{}};
    Command(kCmdPageSetup);
    EXPECT_NE(AlertText().find("outside of the printable area"), std::string::npos);
    EXPECT_TRUE(Document_GetPrintRecord(*document)) << "OK keeps the new page";
    EXPECT_LT(document->DrawingArea().right, before.right);
}

} // namespace
