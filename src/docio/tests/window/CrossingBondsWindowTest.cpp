// Two bonds drawn across each other in a document window of the program's frame, saved by
// File > Save As (SVX and SVXML), closed and opened again by File > Open: the bond drawn later
// still passes over the earlier one, whose line keeps its gap where they cross. The window's
// pixels are saved under the build folder (docio-shots).
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "clipboard/ExportByType.h"
#include "docio/tests/window/SaveOpenDialogs.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "settings/Preferences.h"
#include "shell/DocWindow.h"
#include "shell/MenuSet.h"
#include "shell/Menus.h"
#include "text/SVText.h"

namespace {

constexpr WPARAM kMenuSaveAs = 22;

using docio_window::ChosenPath;
using docio_window::InkIn;
using docio_window::TempPath;

class CrossingBondsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        docwin::EnsureFrame();
        if (!Menus_Get(kMenuFile)) {
            ASSERT_TRUE(Menus_Install());
        }
        Export_InstallServices(); // the SVXML writer
        Text_InstallServices();
        Ui_SetRecorder(&recorder);
        Prefs_App().promptForComment = 0;
        Prefs_App().checkStructure = 0;
        dialogs_ = std::make_unique<docio_window::AnsweredFileDialogs>();
    }
    void TearDown() override {
        docio_window::CloseUnasked();
        dialogs_.reset();
        Ui_SetRecorder(nullptr);
        for (const char* name : {"crossing-window.svx", "crossing-window.svxml"}) DeleteFileA(TempPath(name).c_str());
        docwin::Pump();
    }

    UiRecorder recorder;
    std::unique_ptr<docio_window::AnsweredFileDialogs> dialogs_;
};

// The ink of the lower bond near the crossing, left and right of the upper bond, and of the
// whole drawing.
struct CrossingInk {
    int nearCrossing = 0;
    int all = 0;
};

CrossingInk InkOf(Document& document) {
    const WindowPixels shot = docio_window::RedrawnPixels(document);
    // The lower bond runs along y = 2000 from x = 1500 to 3500; the upper one along x = 2500.
    return CrossingInk{InkIn(shot, document, DRect{1960, 2400, 2040, 2600}),
                       InkIn(shot, document, DRect{1400, 1400, 2600, 3600})};
}

TEST_F(CrossingBondsWindowTest, TheUpperBondStillCrossesTheLowerAfterSaveCloseAndOpen) {
    Document* drawn = nullptr;
    ASSERT_EQ(DocWindow_NewDocument(drawn, nullptr, kWindowDocument, 0), noErr);
    ASSERT_NE(drawn, nullptr);
    DocWindow_Select(drawn->Port());
    SVDrawing& drawing = *drawn->CurrentDrawing();
    SVBond* lower = drawing.CreateBond(drawing.CreateAtom(DPoint{2000, 1500}, nullptr, -1),
                                       drawing.CreateAtom(DPoint{2000, 3500}, nullptr, -1), 1, 1, -1, -1, 0);
    SVBond* upper = drawing.CreateBond(drawing.CreateAtom(DPoint{1500, 2500}, nullptr, -1),
                                       drawing.CreateAtom(DPoint{2500, 2500}, nullptr, -1), 1, 1, -1, -1, 0);
    ASSERT_EQ(lower->crossings.count(upper), 1u);
    drawn->CommitPendingUndo();
    drawn->UnselectAllQuietly();
    drawn->SetModified();
    const CrossingInk before = InkOf(*drawn);
    EXPECT_TRUE(Window_SavePng(docio_window::RedrawnPixels(*drawn), SKELVANE_DOCIO_SHOTS, "crossing-drawn"));
    ASSERT_GT(before.all, 0);

    Document* document = drawn;
    for (const char* name : {"crossing-window.svx", "crossing-window.svxml"}) {
        SCOPED_TRACE(name);
        DocWindow_Select(document->Port());
        ChosenPath() = TempPath(name);
        DeleteFileA(ChosenPath().c_str());
        docio_window::FrameCommand(kMenuSaveAs);
        ASSERT_NE(GetFileAttributesA(ChosenPath().c_str()), INVALID_FILE_ATTRIBUTES) << "Save wrote the file";
        Document* opened = docio_window::CloseAndOpenAgain();
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
        EXPECT_EQ(opened->UndoDepth(), 0u) << "opening posts nothing to undo";
        const auto& bonds = opened->CurrentDrawing()->KindList(SVObjectKind::Bond);
        ASSERT_EQ(bonds.size(), 2u);
        EXPECT_EQ(static_cast<SVBond*>(bonds[0])->crossings.size(), 1u) << "the bonds cross again";
        const CrossingInk after = InkOf(*opened);
        EXPECT_EQ(after.nearCrossing, before.nearCrossing) << "the gap in the lower bond";
        EXPECT_EQ(after.all, before.all) << "drawn as before";
        document = opened;
    }
    EXPECT_TRUE(Window_SavePng(docio_window::RedrawnPixels(*document), SKELVANE_DOCIO_SHOTS, "crossing-reopened"));
}

} // namespace
