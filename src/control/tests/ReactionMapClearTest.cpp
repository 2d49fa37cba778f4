#include <gtest/gtest.h>

#include "docio/ReactionMap.h"
#include "analysis/ReactionMapping.h"
#include "app/AppPreferences.h"
#include "clipboard/ExportRaster.h"
#include "control/tests/ControlTestSupport.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"

namespace {

using controltest::Embedded;
using controltest::Pump;
using controltest::ReadFixture;

int32_t MappedAtoms(SvSelection& all) {
    int32_t n = 0;
    for (SVObject* object : all.SelectedAtoms())
        if (ReactionMap_NumberOf(*static_cast<SVAtom*>(object)) > 0) ++n;
    return n;
}

// The bonds that carry a tag: the changed carbon-oxygen bonds show "Rxn" while they are marked.
int32_t TaggedBonds(SvSelection& all) {
    int32_t n = 0;
    for (SVObject* bond : all.SelectedBonds())
        if (!bond->Attached().empty()) ++n;
    return n;
}

// A reaction in the control mapped while the numbers are shown, rendered (which recomputes the
// objects and gives the marked bonds their tags), then cleared: the next recomputation drops the
// tags and must not touch them afterwards.
TEST(ReactionMapClearTest, ClearingARenderedMapLeavesTheObjectsRecomputable) {
    controltest::StartEngine();
    HWND container = controltest::MakeTopWindow(400, 300);
    HWND site = controltest::MakeSite(container, 10, 10, 360, 260);
    Embedded e;
    ASSERT_EQ(e.Create({{"DATAURL", "data:chemical/x-mdl-rxn," + ReadFixture("oxidation.rxn")}}), kPlNoError);
    ASSERT_EQ(e.Show(site), kPlNoError);
    Document* document = e.Doc();
    ASSERT_NE(document, nullptr);
    SvSelection* all = Drawing_AllObjects(document->CurrentDrawing(), false);
    ASSERT_NE(all, nullptr);
    ASSERT_EQ(all->SelectedAtoms().size(), 6u);

    const uint8_t wasShown = Prefs_App().displayReactionMapping;
    Prefs_App().displayReactionMapping = 1;
    Cmd_MapReactionAtoms(all);
    document->CommitPendingUndo(); // each command is a step of its own, as after a message
    EXPECT_EQ(MappedAtoms(*all), 6);
    ExportBitmap bitmap;
    EXPECT_EQ(Export_RenderBitmap(*all, bitmap, 1.0), noErr);
    EXPECT_EQ(TaggedBonds(*all), 2);

    Cmd_ClearReactionMap(all);
    EXPECT_EQ(MappedAtoms(*all), 0);
    all->RecomputeMembers();
    EXPECT_EQ(TaggedBonds(*all), 0);
    EXPECT_EQ(Export_RenderBitmap(*all, bitmap, 1.0), noErr);
    Pump();

    // Undo of the clear brings the numbers and the marks back, and the objects still recompute.
    document->CommitPendingUndo();
    document->Undo();
    EXPECT_EQ(MappedAtoms(*all), 6);
    all->RecomputeMembers();
    EXPECT_EQ(TaggedBonds(*all), 2);
    Prefs_App().displayReactionMapping = wasShown;

    e.Destroy();
    DestroyWindow(container);
    Pump();
}

} // namespace
