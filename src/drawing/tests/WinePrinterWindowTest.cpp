// Printing on a real printer driver of the system: the test installs a PostScript printer whose
// port is a file of the host system and makes it the default printer, then a user chooses File >
// Print; the system's own Page Setup and Print dialogs are answered with the Enter key. The
// printed job is read back from the port's file (and kept in the drawing shots). The printer is
// removed again, so that the other tests keep a system without a printer.
#include <gtest/gtest.h>

#include <windows.h>

#include <winspool.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/DocumentPrinting.h"
#include "drawing/PrintManager.h"
#include "drawing/PrintRecord.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/tests/FileDialogScript.h"
#include "settings/Preferences.h"
#include "shell/AppMain.h"
#include "shell/PrintCommands.h"

namespace {

// A printer is set up through the spooler, the print command is sent to the frame window, a script
// answers the dialogs that come up, and the port's file is then read until the job is complete.
// The order matters: the printer must be the default before the command is sent, and the script
// must exist by then because the command returns only after its dialogs are closed. The test works
// on state outside itself, namely the user's registry, the installed printers and a host file, so
// set-up clears leftovers and tear-down removes the printer and the file even when the test was
// skipped.
constexpr WPARAM kPrintCommand = 25;
constexpr char kPrinter[] = "Skelvane Test PostScript";
// Also looked for in the finished job, where it stands in the Creator comment.
constexpr char kDriver[] = "Wine PostScript Driver";
// The description file is written under this name and the driver entry refers to it by the same
// name, so the two must agree.
constexpr char kPpd[] = "skelvane-test.ppd";

// A letter printer of 300 dots per inch with a quarter inch unprintable all round.
constexpr char kPpdText[] = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "SKTEST.PPD"
*Manufacturer: "Vornhalt"
*Product: "(Test PostScript)"
*ModelName: "Test PostScript"
*ShortNickName: "Test PostScript"
*NickName: "Test PostScript"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*DefaultResolution: 300dpi
*OpenUI *PageSize: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: Letter
*PageSize Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: Letter
*PageRegion Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: Letter
*ImageableArea Letter/US Letter: "18 18 594 774"
*DefaultPaperDimension: Letter
*PaperDimension Letter/US Letter: "612 792"
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
*Font Helvetica: Standard "(001.006S)" Standard ROM
*Font Times-Roman: Standard "(001.007S)" Standard ROM
*Font Symbol: Special "(001.007S)" Special ROM
)ppd";

// A file that does not exist yet gives an empty string, which the waiting loop in the test relies
// on.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The system's PostScript printer on a port that is a host file; false (with the reason) when the
// system cannot install it.
bool InstallPrinter(const std::string& hostFile, std::string& why) {
    char folder[MAX_PATH] = {};
    DWORD size = 0;
    if (!GetPrinterDriverDirectoryA(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(folder), sizeof folder, &size)) {
        why = "no printer driver folder";
        return false;
    }
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the driver that names it is added.
    std::ofstream(std::string(folder) + "\\" + kPpd, std::ios::binary) << kPpdText;
    DRIVER_INFO_3A driver{};
    driver.cVersion = 3;
    driver.pName = const_cast<char*>(kDriver);
    driver.pDriverPath = const_cast<char*>("wineps.drv");
    driver.pDataFile = const_cast<char*>(kPpd);
    driver.pConfigFile = const_cast<char*>("wineps.drv");
    if (!AddPrinterDriverA(nullptr, 3, reinterpret_cast<BYTE*>(&driver))) {
        why = "the PostScript driver cannot be installed: error " + std::to_string(GetLastError());
        return false;
    }
    PRINTER_INFO_2A info{};
    info.pPrinterName = const_cast<char*>(kPrinter);
    // The port is the plain host path, such as "/tmp/skelvane-print-42.ps"; the test reads the
    // same file through its drive path.
    info.pPortName = const_cast<char*>(hostFile.c_str());
    info.pDriverName = const_cast<char*>(kDriver);
    info.pPrintProcessor = const_cast<char*>("WinPrint");
    info.pDatatype = const_cast<char*>("RAW");
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<BYTE*>(&info));
    if (!printer) {
        why = "the printer cannot be added: error " + std::to_string(GetLastError());
        return false;
    }
    // Closes the handle only; the printer stays installed until RemovePrinter.
    ClosePrinter(printer);
    // The test never names a printer to the program, so the job can reach this one only as the
    // default. When this fails the printer is already installed, and TearDown takes it away.
    if (!SetDefaultPrinterA(kPrinter)) {
        why = "the printer cannot be made the default";
        return false;
    }
    return true;
}

// Does nothing when the printer cannot be opened, so it may be called after an installation that
// failed halfway. Deleting needs the full access asked for here; the default access would not do.
void RemovePrinter() {
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSA access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (OpenPrinterA(const_cast<char*>(kPrinter), &printer, &access)) {
        DeletePrinter(printer);
        ClosePrinter(printer);
    }
}

class WinePrinterWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        // Goes before the frame is made, so that settings kept by an earlier run do not reach this
        // one.
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Vornhalt\\Skelvane");
        docwin::EnsureFrame();
        PrintCommands_Install();
        PrMgr_ResetSystem();
        Prefs_App().showFooter = 0;
        Prefs_App().units = 1;
        // The process number keeps test runs at the same time from sharing a file.
        port_ = "/tmp/skelvane-print-" + std::to_string(GetCurrentProcessId()) + ".ps";
        // Wine shows the host's root as drive Z, so "/tmp/a.ps" becomes "Z:\tmp\a.ps" once the
        // slashes are turned.
        local_ = "Z:" + port_;
        for (char& c : local_)
            if (c == '/') c = '\\';
        // An old file with a complete job would end the waiting loop at once and be taken for the
        // new one.
        DeleteFileA(local_.c_str());
    }
    void TearDown() override {
        docwin::CloseDocuments();
        RemovePrinter();
        DeleteFileA(local_.c_str());
        docwin::Pump();
    }
    std::string port_, local_;
};

TEST_F(WinePrinterWindowTest, FilePrintWithTheSystemsDialogsPutsTheDrawingOnThePrinter) {
    std::string why;
    // A system without the driver skips the test instead of failing it; TearDown still runs.
    if (!InstallPrinter(port_, why)) GTEST_SKIP() << "no PostScript printer of the system: " << why;
    Document* document = nullptr;
    ASSERT_EQ(DocWindow_NewDocument(document, nullptr, kWindowDocument, 0), noErr);
    ASSERT_NE(document, nullptr);
    DocWindow_Select(document->Port());
    SVDrawing* page = document->CurrentDrawing();
    SVAtom* ring[6];
    for (int i = 0; i < 6; ++i) {
        // Steps of 60 degrees round the centre 2880, 2880. DPoint takes y first, so atom 0 lies at
        // x 3600, y 2880. In a hexagon the side equals the radius, so neighbours are 720 apart.
        const double a = i * 3.14159265358979 / 3;
        ring[i] = page->CreateAtom(DPoint{2880 + 720 * std::sin(a), 2880 + 720 * std::cos(a)}, nullptr, -1);
    }
    // Even i gives a double bond and odd i a single one: three of each, 3 * 2 + 3 * 1 = 9 lines,
    // the number checked at the end. The remainder joins atom 5 back to atom 0.
    for (int i = 0; i < 6; ++i)
        page->CreateBond(ring[i], ring[(i + 1) % 6], static_cast<int8_t>(i % 2 ? 1 : 2), 1, -1, -1, -1);
    DocWindow_PageChanged(document);
    document->CommitPendingUndo();

    // The user: Enter in Page Setup (the document has no page setup yet), Enter in Print. The
    // system names the first "Page Setup" or "Setup Page".
    std::vector<std::string> titles;
    // Makes one answer for the script: it returns false for a dialog that is not its own and true
    // once it has pressed Enter.
    const auto enter = [&titles](const char* word, const char* name) {
        return [&titles, word, name](HWND dialog) {
            const std::string title = dialog_user::TextOf(dialog);
            const bool pageSetup = title.find("Page") != std::string::npos;
            // Having the word is not enough, as a title could hold both: "Print Page Setup" is
            // refused by the Print answer because it also has "Page".
            if (title.find(word) == std::string::npos || (pageSetup != (std::string(word) == "Page"))) return false;
            titles.push_back(name);
            HWND focus = GetFocus();
            // Enter goes to the focused control when it belongs to this dialog, otherwise to the
            // dialog itself, since the focus may be nowhere or in another window.
            dialog_user::PressKey(focus && IsChild(dialog, focus) ? focus : dialog, VK_RETURN);
            return true;
        };
    };
    {
        dialog_user::DialogScript user({enter("Page", "Page Setup"), enter("Print", "Print")});
        // SendMessage returns after the command has been handled, so both dialogs have come and
        // gone by the next line.
        SendMessageA(App_FramePort()->window, WM_COMMAND, kPrintCommand, 0);
        docwin::Pump();
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Page Setup", "Print"}));
    std::string job;
    // The spooler may still be writing after the command returns. The file is read again every 50
    // ms, up to 100 times or about 5 seconds, until the closing %%EOF shows that the job is whole.
    for (int waited = 0; waited < 100 && job.find("%%EOF") == std::string::npos; ++waited) {
        Sleep(50);
        job = ReadAll(local_);
    }
    ASSERT_FALSE(job.empty()) << "the printer's port got the job";
    // Saved before the checks on its content, so a job that fails them can still be looked at.
    std::ofstream(std::string(SKELVANE_DRAWING_SHOTS) + "/printed-on-the-system-printer.ps", std::ios::binary) << job;
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(job.rfind("%!PS-Adobe-3.0", 0), 0u);
    EXPECT_NE(job.find("%%Creator: " + std::string(kDriver)), std::string::npos);
    EXPECT_NE(job.find("%%Title: " + document->GetTitle()), std::string::npos) << "the job is named by the window";
    EXPECT_NE(job.find("%%Pages: 1"), std::string::npos) << "one page";
    size_t strokes = 0;
    for (size_t at = job.find("stroke"); at != std::string::npos; at = job.find("stroke", at + 1)) ++strokes;
    size_t fills = 0;
    for (size_t at = job.find("fill"); at != std::string::npos; at = job.find("fill", at + 1)) ++fills;
    // The words are counted over the whole job, whatever wrote them, so nine is a lower bound and
    // not an exact count.
    EXPECT_GE(strokes + fills, 9u) << "the ring's nine bond lines are drawn";
    EXPECT_TRUE(Document_GetPrintRecord(*document)) << "the document keeps its page setup";
    // Each opening of the print manager during the command must have been closed again.
    EXPECT_EQ(PrMgr_NestingCount(), 0);
}

} // namespace
