// Printing on the machine's print system: the test runner starts a CUPS daemon of its own with a
// PDF printer (tools/print-system) and hands this program its socket (CUPS_SERVER), so that Wine's
// spooler lists that printer as the default one. A user chooses File > Print and answers the
// system's Page Setup and Print dialogs; the printed PDF is turned into pixels by pdftoppm and
// compared with what the document window shows. Printed to a file, the job is the printer's
// PostScript, which Ghostscript renders alike. Not part of the program.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "docio/DocumentReading.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/DocumentPrinting.h"
#include "drawing/PrintManager.h"
#include "drawing/PrintRecord.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/FileSpec.h"
#include "framework/tests/FileDialogScript.h"
#include "framework/tests/HostPrograms.h"
#include "framework/tests/WindowShot.h"
#include "settings/Preferences.h"
#include "shell/AppMain.h"
#include "shell/PrintCommands.h"

namespace {

constexpr WPARAM kPrintCommand = 25;
constexpr int kPrintCheckbox = 0x410; // "Print to file" of the system's Print dialog (chx1)

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Local(const std::string& host) {
    std::string path = "Z:" + host;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA((folder + "\\*.pdf").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do
        names.insert(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Ink on a grey picture: the dark pixels, their bounds, and the share of inked cells of a coarse
// grid laid over those bounds.
struct Ink {
    int width = 0, height = 0;
    std::vector<bool> dark;
    int left = 0, top = 0, right = -1, bottom = -1; // bounds of the dark pixels, inclusive

    // A printed sheet's ink, but for a border of the given width (where the registration marks
    // stand at the corners of the document's area).
    static Ink FromGrey(const hostprog::GreyPicture& picture, int border) {
        Ink ink;
        ink.width = picture.width;
        ink.height = picture.height;
        ink.dark.resize(size_t(picture.width) * size_t(picture.height));
        for (int y = border; y < picture.height - border; ++y)
            for (int x = border; x < picture.width - border; ++x)
                ink.Set(x, y, picture.Dark(x, y));
        return ink;
    }
    static Ink FromPixels(const WindowPixels& shot, RECT area) {
        Ink ink;
        ink.width = shot.width;
        ink.height = shot.height;
        ink.dark.resize(size_t(shot.width) * size_t(shot.height));
        for (int y = std::max<int>(0, area.top); y < std::min<int>(shot.height, area.bottom); ++y)
            for (int x = std::max<int>(0, area.left); x < std::min<int>(shot.width, area.right); ++x) {
                const uint32_t p = shot.pixels[size_t(y) * size_t(shot.width) + size_t(x)];
                const int grey = (((p >> 16) & 0xFF) * 3 + ((p >> 8) & 0xFF) * 6 + (p & 0xFF)) / 10;
                ink.Set(x, y, grey < 0x80);
            }
        return ink;
    }
    void Set(int x, int y, bool on) {
        dark[size_t(y) * size_t(width) + size_t(x)] = on;
        if (!on) return;
        if (right < left) {
            left = right = x;
            top = bottom = y;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    bool Any() const { return right >= left; }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    // Whether the cell (column, row) of an n x n grid over the bounds holds ink.
    bool Inked(int column, int row, int n) const {
        const int x0 = left + Width() * column / n, x1 = left + Width() * (column + 1) / n;
        const int y0 = top + Height() * row / n, y1 = top + Height() * (row + 1) / n;
        for (int y = y0; y < std::max(y1, y0 + 1); ++y)
            for (int x = x0; x < std::max(x1, x0 + 1); ++x)
                if (dark[size_t(y) * size_t(width) + size_t(x)]) return true;
        return false;
    }
};

// The share of the cells of an n x n grid over both pictures' ink that are inked in both or in
// neither, and a map of the cells ("#" both, "." neither, "s" only on the screen, "p" only on the
// page).
double Agreement(const Ink& screen, const Ink& page, int n, std::string& map) {
    int same = 0;
    map.clear();
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            const bool a = screen.Inked(column, row, n), b = page.Inked(column, row, n);
            same += a == b ? 1 : 0;
            map += a && b ? '#' : a ? 's' : b ? 'p' : '.';
        }
        map += '\n';
    }
    return double(same) / double(n * n);
}

class PrintSystemWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Vornhalt\\Skelvane");
        // The program's element table and its commands and services, as it installs them at start;
        // alerts are recorded instead of shown.
        docwin::StartDrawingTest(recorder_);
        App_InstallCommands();
        PrMgr_ResetSystem();
        Prefs_App().showFooter = 0;
        Prefs_App().units = 1;
        pdfFolder_ = Env("SKELVANE_PRINTED_PDF");
        ASSERT_FALSE(pdfFolder_.empty()) << "the test runner names the PDF printer's folder (tools/print-system)";
        ASSERT_FALSE(Env("CUPS_SERVER").empty()) << "the test runner starts the print system (tools/print-system)";
        work_ = "/tmp/skelvane-print-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(Local(work_).c_str(), nullptr);
    }
    void TearDown() override {
        docwin::EndDrawingTest();
        const std::string done = Local(work_ + ".done");
        hostprog::RunHostScript("rm -rf '" + work_ + "'", done);
        DeleteFileA(done.c_str());
    }

    // A document window on the file, shown at the screen's scale (15 twips a pixel, 96 dpi).
    static Document* Open(const std::string& path) {
        Document* document = nullptr;
        if (DocWindow_NewDocument(document, nullptr, kWindowDocument, 0) != noErr || !document) return nullptr;
        VwFileSpec spec;
        spec.SetPath(path);
        spec.SetTypeFromExtension();
        if (Document_OpenFile(document, spec, false, 0, true) != noErr) return nullptr;
        DocWindow_Select(document->Port());
        docwin::Show(document, 15.0);
        document->UnselectAllQuietly();
        docwin::Show(document, 15.0);
        // The reaction's row is wider than the usual 600 pixels of drawing area: the window is
        // widened (within the test frame's 900) so that it shows the whole row at this scale.
        DocWindow_LayoutScrollBars(document, 860, 500);
        document->DropOffscreenPort();
        InvalidateRect(document->Port()->window, nullptr, FALSE);
        UpdateWindow(document->Port()->window);
        docwin::Pump();
        return document;
    }

    // The ink of the document window inside the drawing's objects (with a margin).
    static Ink ScreenInk(Document* document, const std::string& shotName) {
        const DRect bounds = document->CurrentDrawing()->ObjectsBounds();
        const POINT a = docwin::ClientPoint(document, DPoint{.y = bounds.top, .x = bounds.left});
        const POINT b = docwin::ClientPoint(document, DPoint{.y = bounds.bottom, .x = bounds.right});
        const WindowPixels shot = Window_CapturePixels(document->Port()->window);
        Window_SavePng(shot, SKELVANE_SHELL_SHOTS, shotName);
        return Ink::FromPixels(shot, RECT{std::min(a.x, b.x) - 12, std::min(a.y, b.y) - 12,
                                          std::max(a.x, b.x) + 12, std::max(a.y, b.y) + 12});
    }

    // A host command's picture of a page as grey PGM, rendered at 96 dpi.
    Ink Rendered(const std::string& command, const std::string& pgm) {
        const int code = hostprog::RunHostScript(command, Local(work_ + "/render.done"));
        EXPECT_EQ(code, 0) << command;
        hostprog::GreyPicture picture;
        EXPECT_TRUE(hostprog::ReadPgm(ReadAll(Local(pgm)), picture)) << pgm;
        return Ink::FromGrey(picture, 96);
    }

    // The same drawing at the same size on the page as on the screen, its bonds and labels in the
    // same cells of a coarse grid.
    static void ExpectAlike(const Ink& screen, const Ink& page, const std::string& what) {
        ASSERT_TRUE(screen.Any()) << what << ": the window shows the drawing";
        ASSERT_TRUE(page.Any()) << what << ": the page holds ink";
        EXPECT_NEAR(double(page.Width()) / screen.Width(), 1.0, 0.08)
            << what << ": printed " << page.Width() << " px wide at 96 dpi, shown " << screen.Width();
        EXPECT_NEAR(double(page.Height()) / screen.Height(), 1.0, 0.08)
            << what << ": printed " << page.Height() << " px high at 96 dpi, shown " << screen.Height();
        std::string map;
        const double agreement = Agreement(screen, page, 12, map);
        EXPECT_GE(agreement, 0.9) << what << ": the cells of a 12 x 12 grid that differ\n" << map;
    }

    // File > Print: Enter in Page Setup (a document without a page setup is asked for one first),
    // then the Print dialog, where the user may tick "Print to file" and then name the file in the
    // program's "Print to File" dialog.
    static std::vector<std::string> PrintWithDialogs(const std::string& toFile) {
        std::vector<std::string> seen;
        const auto pageSetup = [&seen](HWND dialog) {
            const std::string title = dialog_user::TextOf(dialog);
            if (title.find("Page") == std::string::npos) return false;
            seen.push_back("Page Setup");
            dialog_user::PressKey(GetFocus() && IsChild(dialog, GetFocus()) ? GetFocus() : dialog, VK_RETURN);
            return true;
        };
        const auto print = [&seen, toFile](HWND dialog) {
            const std::string title = dialog_user::TextOf(dialog);
            if (title.find("Print") == std::string::npos || title.find("Page") != std::string::npos) return false;
            seen.push_back("Print");
            if (!toFile.empty()) {
                HWND box = GetDlgItem(dialog, kPrintCheckbox);
                if (!box) return false;
                SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kPrintCheckbox, BN_CLICKED), reinterpret_cast<LPARAM>(box));
            }
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            return true;
        };
        const auto fileName = [&seen, toFile](HWND dialog) {
            const std::string title = dialog_user::TextOf(dialog);
            if (title != "Print to File" || !dialog_user::NameEdit(dialog)) return false;
            seen.push_back(title);
            dialog_user::TypeName(dialog, toFile);
            dialog_user::PressKey(dialog_user::NameEdit(dialog), VK_RETURN);
            return true;
        };
        std::vector<dialog_user::DialogScript::Step> steps{pageSetup, print};
        if (!toFile.empty()) steps.push_back(fileName);
        dialog_user::DialogScript user(steps);
        SendMessageA(App_FramePort()->window, WM_COMMAND, kPrintCommand, 0);
        docwin::Pump();
        return seen;
    }

    // The PDF that the printer made since the names were taken; empty after half a minute.
    std::string NewPdf(const std::set<std::string>& before) {
        for (int waited = 0; waited < 300; ++waited) {
            for (const std::string& name : FilesIn(Local(pdfFolder_)))
                if (!before.count(name)) {
                    const std::string path = pdfFolder_ + "/" + name;
                    const std::string bytes = ReadAll(Local(path));
                    if (bytes.find("%%EOF") != std::string::npos) return path;
                }
            Sleep(100);
        }
        return "";
    }

    UiRecorder recorder_;
    std::string pdfFolder_, work_;
};

struct PrintedCase {
    const char* name;
    const char* file;
};

constexpr PrintedCase kPrinted[] = {
    {"aspirin", "aspirin.mol"},
    {"esterification", "esterification.rxn"},
};

TEST_F(PrintSystemWindowTest, PrintOnThePdfPrinterPutsWhatTheWindowShowsOnThePage) {
    for (const PrintedCase& c : kPrinted) {
        SCOPED_TRACE(c.name);
        Document* document = Open(SKELVANE_PRINT_TEST_DATA "/" + std::string(c.file));
        ASSERT_NE(document, nullptr) << c.file;
        const Ink screen = ScreenInk(document, std::string("printed-") + c.name + "-screen");
        const std::set<std::string> before = FilesIn(Local(pdfFolder_));
        EXPECT_EQ(PrintWithDialogs(""), (std::vector<std::string>{"Page Setup", "Print"}));
        const std::string pdf = NewPdf(before);
        ASSERT_FALSE(pdf.empty()) << "the PDF printer wrote no file in " << pdfFolder_;
        const std::string kept = std::string(SKELVANE_SHELL_SHOTS) + "/printed-" + c.name + ".pdf";
        CopyFileA(Local(pdf).c_str(), kept.c_str(), FALSE);
        const std::string pgm = work_ + "/" + c.name + ".pgm";
        const Ink page = Rendered("pdftoppm -r 96 -gray -singlefile '" + pdf + "' '" + work_ + "/" + c.name +
                                      "'",
                                  pgm);
        ExpectAlike(screen, page, c.name);
        DeleteFileA(Local(pdf).c_str());
        EXPECT_EQ(PrMgr_NestingCount(), 0);
        docwin::CloseDocuments();
    }
}

TEST_F(PrintSystemWindowTest, PrintToFileWritesPostScriptThatGhostscriptRendersAsTheWindowShows) {
    Document* document = Open(SKELVANE_PRINT_TEST_DATA "/aspirin.mol");
    ASSERT_NE(document, nullptr);
    const Ink screen = ScreenInk(document, "printed-to-file-screen");
    const std::string ps = work_ + "/aspirin.ps";
    const std::vector<std::string> seen = PrintWithDialogs(Local(ps));
    EXPECT_EQ(seen, (std::vector<std::string>{"Page Setup", "Print", "Print to File"}));
    std::string job;
    for (int waited = 0; waited < 300 && job.find("%%EOF") == std::string::npos; ++waited) {
        Sleep(100);
        job = ReadAll(Local(ps));
    }
    ASSERT_EQ(job.rfind("%!PS-Adobe-3.0", 0), 0u) << "PostScript in " << ps;
    std::ofstream(std::string(SKELVANE_SHELL_SHOTS) + "/printed-to-file.ps", std::ios::binary) << job;
    const std::string pgm = work_ + "/to-file.pgm";
    const Ink page = Rendered("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r96 -sOutputFile='" + pgm + "' '" +
                                  ps + "'",
                              pgm);
    ExpectAlike(screen, page, "print to file");
}

} // namespace
