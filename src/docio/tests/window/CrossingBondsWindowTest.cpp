// Two bonds drawn across each other in a document window of the program's frame, saved by
// File > Save As (SVX and SVXML), closed and opened again by File > Open: the bond drawn later
// still passes over the earlier one, whose line keeps its gap where they cross. The window's
// pixels are saved under the build folder (docio-shots).
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "docio/tests/window/SaveOpenDialogs.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "framework/tests/WindowShot.h"
#include "shell/DocWindow.h"

namespace {

using docio_window::InkIn;

using CrossingBondsWindowTest = docio_window::SaveOpenWindowTest;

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
        Document* opened = docio_window::SaveAsAndOpenAgain(document, files.Path(name));
        ASSERT_NE(opened, nullptr) << "saved and opened again";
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
