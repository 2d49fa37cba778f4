// The print manager's brackets and the print record's dialogs, copies and print documents, on
// the tests' stand-in printer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "drawing/PrintManager.h"
#include "drawing/portable/MacPrintRecord.h"
#include "drawing/PrintRecord.h"
#include "drawing/tests/StandInPrinter.h"
#include "framework/AppFrame.h"
#include "framework/Port.h"
#include "settings/Preferences.h"

namespace {

using namespace printtest;

class PrintManagerTest : public ::testing::Test {
protected:
    void SetUp() override { PrMgr_ClearError(); }
    void TearDown() override {
        // A check that ends a test early can leave brackets open, and the count would carry over
        // into the next test.
        while (PrMgr_NestingCount() > 0)
            PrMgr_Leave();
        PrMgr_ClearError();
        Prefs_App().units = 1;
    }
    StandInPrinter printer;
};

TEST_F(PrintManagerTest, BracketsNestAndNeverGoBelowZero) {
    EXPECT_EQ(PrMgr_Enter(), noErr);
    EXPECT_EQ(PrMgr_Enter(), noErr);
    EXPECT_EQ(PrMgr_NestingCount(), 2);
    EXPECT_EQ(PrMgr_Open(), noErr);
    EXPECT_EQ(PrMgr_NestingCount(), 2) << "a test keeps no bracket";
    // Two brackets are open and three are closed. The third must do nothing, leaving 0 and not -1.
    for (int i = 0; i < 3; ++i)
        PrMgr_Leave();
    EXPECT_EQ(PrMgr_NestingCount(), 0);
    EXPECT_EQ(PrMgr_Open(), noErr);
    EXPECT_EQ(PrMgr_NestingCount(), 0);

    printer.installed = false;
    EXPECT_EQ(PrMgr_Enter(), kNoPrinterStatus);
    EXPECT_EQ(PrMgr_GetError(), -1);
    // A failed PrMgr_Enter leaves no bracket, so a caller that gets an error has nothing to leave.
    EXPECT_EQ(PrMgr_NestingCount(), 0);
    EXPECT_EQ(PrMgr_Open(), kNoPrinterStatus);
}

TEST_F(PrintManagerTest, PageSetupWorksInTheUsersUnits) {
    const struct {
        int8_t units;
        LONG handed;
    } cases[] = {{1, 500}, {2, 1270}};
    for (const auto& c : cases) {
        Prefs_App().units = c.units;
        PrintRecord record;
        ASSERT_TRUE(record.TakeDefaultPrinter());
        double margins[4] = {720, 720, 720, 720};
        printer.answers = {DialogAnswer{}};
        ASSERT_TRUE(record.PageSetupDialog(margins));
        EXPECT_EQ(printer.marginsGiven.left, c.handed) << int(c.units);
        EXPECT_FALSE(printer.namesHandedOver) << "the default printer's names start on the current default";
        // The way back must be exact too: 500 * 1.44 and 1270 * 1440 / 2540 both give 720, so
        // accepting the dialog unchanged does not shift a margin.
        EXPECT_DOUBLE_EQ(margins[0], 720.0) << int(c.units);
        EXPECT_EQ(record.PageRect(), (Rect{0, 0, 1050, 800})) << "measured on the chosen printer";
        EXPECT_EQ(record.PrinterDC(), nullptr) << "the measuring context is not kept";
    }
    EXPECT_EQ(printer.LiveContexts(), 0u);
}

TEST_F(PrintManagerTest, CancelledDialogsLeaveTheRecord) {
    PrintRecord record;
    ASSERT_TRUE(record.TakeDefaultPrinter());
    record.Values().firstPage = 1;
    record.Values().lastPage = 4;
    // Kept so that the handle itself can be compared afterwards; an equal block under a new handle
    // would count as a change.
    HGLOBAL mode = record.DeviceMode();
    // One answer for each dialog in the order they run, both cancelling.
    printer.answers = {DialogAnswer{false}, DialogAnswer{false}};
    EXPECT_FALSE(record.RunPrintDialog());
    EXPECT_EQ(PrMgr_GetError(), userCanceledErr);
    double margins[4] = {100, 200, 300, 400};
    // Otherwise the second check for a cancel could pass on the error left by the Print dialog.
    PrMgr_ClearError();
    EXPECT_FALSE(record.PageSetupDialog(margins));
    EXPECT_EQ(PrMgr_GetError(), userCanceledErr);
    EXPECT_EQ(record.DeviceMode(), mode);
    EXPECT_EQ(record.Values().lastPage, 4);
    EXPECT_DOUBLE_EQ(margins[3], 400.0);
    EXPECT_EQ(record.PrinterDC(), nullptr);
}

TEST_F(PrintManagerTest, CopiesHoldNoContextAndNoBlocksOfBadNames) {
    PrintRecord record;
    ASSERT_TRUE(record.TakeDefaultPrinter());
    // The 3 and the true after it come back as copies and collate.
    printer.answers = {DialogAnswer{true, false, 3, true, -1}};
    ASSERT_TRUE(record.RunPrintDialog());
    EXPECT_NE(record.PrinterDC(), nullptr) << "the Print dialog's context is kept";
    EXPECT_EQ(record.Values().copies, 3);
    EXPECT_TRUE(record.Values().collate);
    PrintRecord copy;
    copy.CopyFrom(record);
    // A device context has one owner. Two records holding the same handle would both have it to
    // delete.
    EXPECT_EQ(copy.PrinterDC(), nullptr);
    ASSERT_NE(copy.DeviceMode(), nullptr);
    // The copy must have its own memory block, not a second reference to the record's.
    EXPECT_NE(copy.DeviceMode(), record.DeviceMode());
    EXPECT_EQ(copy.PageRect(), record.PageRect());
    EXPECT_FALSE(copy.IsLandscape());

    auto* names = static_cast<DEVNAMES*>(GlobalLock(record.DeviceNames()));
    // Offsets in DEVNAMES count characters from the start of the block. With this one the names
    // are refused, and the device mode is dropped with them, since the two blocks are kept
    // together or not at all.
    names->wOutputOffset = 1001;
    GlobalUnlock(record.DeviceNames());
    PrintRecord bad;
    bad.CopyFrom(record);
    EXPECT_EQ(bad.DeviceMode(), nullptr);
    EXPECT_EQ(bad.DeviceNames(), nullptr);
    EXPECT_EQ(bad.PageRect(), record.PageRect()) << "the measured values are copied all the same";
}

TEST_F(PrintManagerTest, ACopyWithoutMemoryHoldsNeitherBlock) {
    PrintRecord record;
    ASSERT_TRUE(record.TakeDefaultPrinter());
    // Static because a lambda without captures has to reach it, and assigned on its own line
    // because a static's initializer runs only once.
    static int allowed;
    allowed = 1; // the device mode's copy is made, the names' is not
    PrMgr_System().allocBlock = [](UINT flags, SIZE_T size) -> HGLOBAL {
        // The first call finds 1 and allocates, leaving 0; the second finds 0 and returns null, as
        // a failed GlobalAlloc does.
        return allowed-- > 0 ? GlobalAlloc(flags, size) : nullptr;
    };
    PrintRecord copy;
    EXPECT_FALSE(copy.CopyFrom(record));
    // Put back at once, since the second copy below needs both blocks.
    PrMgr_System().allocBlock = GlobalAlloc;
    EXPECT_EQ(copy.DeviceMode(), nullptr) << "no half copy";
    EXPECT_EQ(copy.DeviceNames(), nullptr);
    // The same target is used again: a failed copy leaves the record fit for another try.
    EXPECT_TRUE(copy.CopyFrom(record));
    EXPECT_NE(copy.DeviceNames(), nullptr);
}

// The flags the dialogs are handed are the system's documented combinations (checked against the
// numbers themselves, so a change of the system headers or of the code shows).
TEST_F(PrintManagerTest, DialogFlagsAreTheSystemsCombinations) {
    // These hold at compile time, so a header with other values stops the build before a test
    // runs.
    static_assert((PD_RETURNDEFAULT | PD_RETURNIC) == 0x600);
    static_assert((PD_PAGENUMS | PD_NOSELECTION | PD_COLLATE | PD_RETURNDC) == 0x116);
    static_assert((PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES) == 0x06);
    static_assert((PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS) == 0x0A);
    PrintRecord record;
    ASSERT_TRUE(record.TakeDefaultPrinter());
    double margins[4] = {720, 720, 720, 720};
    // Three answers for the three dialogs below. Asking for the default printer uses up none.
    printer.answers = {DialogAnswer{}, DialogAnswer{}, DialogAnswer{}};
    ASSERT_TRUE(record.RunPrintDialog());
    Prefs_App().units = 1;
    ASSERT_TRUE(record.PageSetupDialog(margins));
    Prefs_App().units = 2;
    ASSERT_TRUE(record.PageSetupDialog(margins));
    // Four entries for three dialogs: the first comes from TakeDefaultPrinter, which calls the
    // print dialog with the flags that return the default.
    EXPECT_EQ(printer.flagsGiven, (std::vector<DWORD>{0x600, 0x116, 0x06, 0x0A}));
}

// The sheet table against the system's paper codes and the published sheet sizes (ISO 216 and
// 269 in millimetres, ANSI in inches) at 120 to the inch, within a unit of rounding.
TEST(PaperSizeTable, CodesAreTheSystemsAndSizesThePublishedOnes) {
    // Height comes before width, as in the table entries, so Ledger is the 11x17 sheet with its
    // sides exchanged.
    const struct {
        const char* form;
        int code;
        double heightMm, widthMm;
    } sheets[] = {
        {"Letter", DMPAPER_LETTER, 11 * 25.4, 8.5 * 25.4},
        {"Legal", DMPAPER_LEGAL, 14 * 25.4, 8.5 * 25.4},
        {"11x17", DMPAPER_11X17, 17 * 25.4, 11 * 25.4},
        {"Tabloid", DMPAPER_TABLOID, 17 * 25.4, 11 * 25.4},
        {"Ledger", DMPAPER_LEDGER, 11 * 25.4, 17 * 25.4},
        {"Executive", DMPAPER_EXECUTIVE, 10.5 * 25.4, 7.25 * 25.4},
        {"Statement", DMPAPER_STATEMENT, 8.5 * 25.4, 5.5 * 25.4},
        {"A2", DMPAPER_A2, 594, 420},
        {"A3", DMPAPER_A3, 420, 297},
        {"A4", DMPAPER_A4, 297, 210},
        {"A4 Small", DMPAPER_A4SMALL, 297, 210},
        {"A5", DMPAPER_A5, 210, 148},
        {"B4", DMPAPER_B4, 364, 257}, // the system's B4 and B5 are the JIS sheets
        {"B5", DMPAPER_B5, 257, 182},
        {"B4 (ISO)", DMPAPER_ISO_B4, 353, 250},
        {"Envelope C5", DMPAPER_ENV_C5, 229, 162},
        {"Envelope C4", DMPAPER_ENV_C4, 324, 229},
        {"Envelope DL", DMPAPER_ENV_DL, 220, 110},
        {"Envelope #10", DMPAPER_ENV_10, 9.5 * 25.4, 4.125 * 25.4},
        {"Envelope Monarch", DMPAPER_ENV_MONARCH, 7.5 * 25.4, 3.875 * 25.4},
        {"Folio", DMPAPER_FOLIO, 13 * 25.4, 8.5 * 25.4},
        {"10x14 in", DMPAPER_10X14, 14 * 25.4, 10 * 25.4},
        {"Note", DMPAPER_NOTE, 11 * 25.4, 8.5 * 25.4},
    };
    size_t count = 0;
    const PaperSizeEntry* table = PaperSize_Table(count);
    for (const auto& sheet : sheets) {
        const PaperSizeEntry* entry = nullptr;
        for (size_t i = 0; i < count; ++i)
            if (std::string(table[i].formName) == sheet.form) entry = &table[i];
        // Stops at a missing name, because the lines below dereference the entry.
        ASSERT_NE(entry, nullptr) << sheet.form;
        EXPECT_EQ(entry->code, sheet.code) << sheet.form;
        // A4 as an example: 297 * 120 / 25.4 is 1403.1 high and 210 * 120 / 25.4 is 992.1 wide, so
        // 1403 and 992 pass.
        EXPECT_NEAR(entry->height, sheet.heightMm * 120 / 25.4, 1.0) << sheet.form;
        EXPECT_NEAR(entry->width, sheet.widthMm * 120 / 25.4, 1.0) << sheet.form;
    }
    // The codes above are compared with the header's own names; this ties four of them to plain
    // numbers.
    static_assert(DMPAPER_LETTER == 1 && DMPAPER_A4 == 9 && DMPAPER_11X17 == 17 && DMPAPER_ISO_B4 == 42);
}

TEST_F(PrintManagerTest, PrintDocumentThatCannotStartKeepsNoContext) {
    PrintRecord record;
    // A fresh record has no printer context, so opening fails before any document is started.
    EXPECT_EQ(PrMgr_OpenDoc(record, nullptr), nullptr) << "no printer context";
    EXPECT_EQ(PrMgr_GetError(), -1);
    ASSERT_TRUE(record.TakeDefaultPrinter());
    printer.answers = {DialogAnswer{}};
    // Gives the record the context that the next attempt needs to get as far as starting the
    // document.
    ASSERT_TRUE(record.RunPrintDialog());
    printer.failStartDoc = true;
    // The first failure left -1, which would satisfy the error check below by itself.
    PrMgr_ClearError();
    EXPECT_EQ(PrMgr_OpenDoc(record, nullptr), nullptr);
    EXPECT_NE(PrMgr_GetError(), noErr);
    // The context is given up even though the document never started, so another attempt needs the
    // Print dialog again.
    EXPECT_EQ(record.PrinterDC(), nullptr);
    EXPECT_EQ(printer.LiveContexts(), 0u);
}

} // namespace

// --- F1 while the Page Setup or Print dialog runs --------------------------------------------

namespace {

// Global because a window procedure is handed no test object.
int g_helpPressed = 0;

LRESULT CALLBACK HelpKeyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == 1038) ++g_helpPressed;
    return DefWindowProcA(window, message, wParam, lParam);
}

void PumpUntilHelp(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    // The difference is unsigned and stays right when the tick count wraps. A press ends the wait
    // early, so the full time is spent only when none arrives.
    while (GetTickCount() - start < milliseconds && g_helpPressed == 0) {
        MSG msg;
        // Messages must be fetched and dispatched on this thread, or neither the typed key nor the
        // command would reach a window.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
}

// A stand-in system dialog: in front with the focus while F1 is typed into it.
BOOL TypeF1IntoADialog(DWORD wait = 1500) {
    HWND dialog = CreateWindowExA(0, "SkelvaneHelpKeyTest", "dialog", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 240,
                                  140, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    // SendInput types into whichever window has the focus, so the dialog has to be in front first.
    SetForegroundWindow(dialog);
    SetActiveWindow(dialog);
    SetFocus(dialog);
    // Lets the messages of showing and activating the window run before the keys are sent.
    PumpUntilHelp(150);
    INPUT keys[2] = {};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = VK_F1;
        key.ki.wScan = static_cast<WORD>(MapVirtualKeyA(VK_F1, MAPVK_VK_TO_VSC));
    }
    // The second event releases the key. Without it F1 would stay down for the whole desktop.
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof keys[0]);
    PumpUntilHelp(wait);
    DestroyWindow(dialog);
    // FALSE is how both system dialogs report a cancel, so the record's methods return false in
    // the test below.
    return FALSE;
}

} // namespace

// F1 in the Page Setup and Print dialogs presses their Help button (which asks the frame for the
// dialog's topic) while the frame is disabled behind them; outside them F1 does nothing of the kind.
TEST_F(PrintManagerTest, F1InThePrintDialogsPressesTheirHelpButton) {
    WNDCLASSA type{};
    type.lpfnWndProc = HelpKeyWindowProc;
    type.hInstance = GetModuleHandleA(nullptr);
    type.lpszClassName = "SkelvaneHelpKeyTest";
    // Has to come before the first CreateWindowExA, and under the name that TypeF1IntoADialog
    // uses.
    RegisterClassA(&type);
    VwPort frame;
    frame.window = CreateWindowExA(0, type.lpszClassName, "frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                                   nullptr, type.hInstance, nullptr);
    ASSERT_NE(frame.window, nullptr);
    EnableWindow(frame.window, FALSE);
    App_SetFramePort(&frame);
    // Both hooks type F1 from inside the call, while the print manager still regards its dialog as
    // running.
    PrMgr_System().pageSetupDialog = [](PAGESETUPDLGA*) { return TypeF1IntoADialog(); };
    PrMgr_System().printDialog = [](PRINTDLGA*) { return TypeF1IntoADialog(); };

    PrintRecord record;
    double margins[4] = {720, 720, 720, 720};
    // More than bookkeeping: PumpUntilHelp returns at once when the count is not 0, so a leftover
    // press would keep the next keys from being dispatched.
    g_helpPressed = 0;
    EXPECT_FALSE(record.PageSetupDialog(margins));
    EXPECT_EQ(g_helpPressed, 1) << "Page Setup";
    g_helpPressed = 0;
    EXPECT_FALSE(record.RunPrintDialog());
    EXPECT_EQ(g_helpPressed, 1) << "Print";
    g_helpPressed = 0;
    // Called directly, outside the print manager. A press that must not come can only be waited
    // out, so the time is shorter.
    TypeF1IntoADialog(300);
    EXPECT_EQ(g_helpPressed, 0) << "no dialog of the print manager runs";

    // The frame port is a local variable, so the application has to let go of it before its window
    // and the port itself are gone.
    App_SetFramePort(nullptr);
    DestroyWindow(frame.window);
    // The port is destroyed after this and must not hold the handle of a window that no longer
    // exists.
    frame.window = nullptr;
}
