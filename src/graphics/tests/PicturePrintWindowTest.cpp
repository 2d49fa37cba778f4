// Pictures printed with File > Print chosen in the program's frame, on the tests' stand-in printer
// (a letter sheet at 100 dots per inch): a picture prints; pictures whose metafiles are larger
// than the free memory are left out, the rest of the page prints, and the user is told once. The
// printed sheets go under the build folder (graphics-shots).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/tests/StandInPrinter.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/Picture.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "graphics/SVPictDesc.h"
#include "settings/Preferences.h"
#include "shell/AppMain.h"
#include "shell/PrintCommands.h"

namespace {

using namespace printtest;

constexpr WPARAM kCmdPrint = 25;
constexpr const char* kLeftOut = "A picture was left out of the printout: there is not enough memory to print it.";

// A black square metafile of the pixel size.
VwPict* BlackSquare(int32_t side) {
    HDC dc = CreateMetaFileW(nullptr);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, 0, 0, side, side);
    auto* picture = new VwPict;
    picture->metafile = CloseMetaFile(dc);
    picture->frame = Rect{0, 0, side, side};
    return picture;
}

uint64_t LittleMemory() { return 16; }

class PicturePrintWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Vornhalt\\Skelvane");
        docwin::EnsureFrame();
        PrintCommands_Install();
        Ui_SetRecorder(&recorder);
        Prefs_App().showFooter = 0;
        probe_ = PictDesc_AvailableMemory();
    }
    void TearDown() override {
        PictDesc_AvailableMemory() = probe_;
        docwin::CloseDocuments();
        Ui_SetRecorder(nullptr);
        docwin::Pump();
    }
    // A document with two pictures side by side.
    Document* PicturesDocument() {
        Document* document = nullptr;
        EXPECT_EQ(DocWindow_NewDocument(document, nullptr, kWindowDocument, 0), noErr);
        if (!document) return nullptr;
        DocWindow_Select(document->Port());
        SVDrawing* page = document->CurrentDrawing();
        for (double left : {1440.0, 4320.0}) {
            SVPictDesc* picture = Drawing_PlacePicture(page, BlackSquare(48), 96);
            if (!picture) return nullptr;
            picture->SetFrame(DRect{1440, left, 2160, left + 720});
        }
        DocWindow_PageChanged(document);
        document->CommitPendingUndo();
        return document;
    }
    static void Print() {
        SendMessageA(App_FramePort()->window, WM_COMMAND, kCmdPrint, 0);
        docwin::Pump();
    }
    size_t Alerts(const std::string& text) const {
        size_t n = 0;
        for (const UiEvent& e : recorder.events)
            if ((e.kind == UiEvent::kAlert || e.kind == UiEvent::kMessageBox) && e.text.find(text) != std::string::npos)
                ++n;
        return n;
    }
    static void Save(const Sheet& sheet, const char* name) {
        WindowPixels shot;
        shot.width = sheet.width;
        shot.height = sheet.height;
        shot.pixels = sheet.pixels;
        EXPECT_TRUE(Window_SavePng(shot, SKELVANE_GRAPHICS_SHOTS, name));
    }

    UiRecorder recorder;
    uint64_t (*probe_)() = nullptr;
};

TEST_F(PicturePrintWindowTest, PicturesTooLargeForTheMemoryAreLeftOutAndTheUserIsToldOnce) {
    StandInPrinter printer;
    Document* document = PicturesDocument();
    ASSERT_NE(document, nullptr);
    printer.answers = {DialogAnswer{}, DialogAnswer{}}; // Page Setup (made first), then Print
    Print();
    ASSERT_EQ(printer.sheets.size(), 1u);
    const Sheet& full = printer.sheets[0];
    Save(full, "pictures-printed");
    // The squares lie an inch and a half from the sheet's top and left, three inches apart.
    const int squares = full.DarkIn(100, 100, 450, 250);
    EXPECT_GT(squares, 2 * 40 * 40) << "both half-inch squares print";
    const int marks = full.DarkIn(0, 0, 100, 100);
    EXPECT_GT(marks, 0) << "the page's corner marks";
    EXPECT_EQ(Alerts(kLeftOut), 0u);

    PictDesc_AvailableMemory() = LittleMemory;
    printer.answers = {DialogAnswer{}};
    Print();
    ASSERT_EQ(printer.sheets.size(), 2u);
    const Sheet& without = printer.sheets[1];
    Save(without, "pictures-left-out");
    EXPECT_EQ(without.DarkIn(100, 100, 450, 250), 0) << "neither square prints";
    EXPECT_EQ(without.DarkIn(0, 0, 100, 100), marks) << "the rest of the page does";
    EXPECT_EQ(Alerts(kLeftOut), 1u) << "told once for the two pictures, after the page";
    EXPECT_EQ(printer.LiveContexts(), 0u);

    printer.answers = {DialogAnswer{}};
    Print();
    EXPECT_EQ(Alerts(kLeftOut), 2u) << "and once again for the next printout";
}

} // namespace
