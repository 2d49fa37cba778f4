// Clean Up Structure the way a user runs it: a ring drawn and bent with the mouse in a document
// window of the program's frame, selected with the marquee, then Shift+Ctrl+K through the
// program's accelerator table and the frame's window procedure. The document, its undo steps,
// the alerts and the window's pixels are checked; screenshots go under the build folder
// (analysis-shots).
#include "analysis/StructureCleanUp.h"
#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "core/StructRecords.h"
#include "document/SVSettings.h"
#include "palettes/selection/DrawingSelections.h"

namespace {

bool FailingLayout(kvMolecule&, uint32_t, const kvSet*, const kvSet*, double, LayoutRequest*, kvCallbackTimer*,
                   sdgException*) {
    return false;
}

using CleanUpWindowTest = analysiswin::AnalysisWindowTest;

TEST_F(CleanUpWindowTest, ShiftControlKRegularisesABentRingAndOneUndoBendsItBack) {
    // A bond length with a fraction is laid out truncated to whole document units.
    document->SetSetting(SVSettingId::BondLength, SVSettingValue::FromDouble(430.9));
    DrawBentRingAndSelectIt();
    const std::vector<DPoint> before = Positions();
    double shortest = 1e9, longest = 0;
    for (SVBond* b : Bonds()) {
        shortest = std::min(shortest, Length(b));
        longest = std::max(longest, Length(b));
    }
    ASSERT_GT(longest - shortest, 100) << "the drag bent the ring";
    Repaint();
    WindowPixels shot = Window_CapturePixels(window);
    ASSERT_TRUE(Window_SavePng(shot, SKELVANE_ANALYSIS_SHOTS, "cleanup-bent"));
    const size_t steps = document->UndoDepth();

    ASSERT_TRUE(Shortcut('K', {VK_CONTROL, VK_SHIFT}));
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    EXPECT_EQ(document->UndoDepth(), steps + 1) << "one undo step";
    EXPECT_EQ(document->UndoCode(), 228);
    EXPECT_EQ(UndoItemText(), "Undo Structure Clean Up");
    // The ring keeps its own typical bond length (the layout's rule for rings drawn already) and
    // becomes regular: the bent bonds, over 100 units apart before, now agree.
    shortest = 1e9, longest = 0;
    for (SVBond* b : Bonds()) {
        shortest = std::min(shortest, Length(b));
        longest = std::max(longest, Length(b));
    }
    EXPECT_LT(longest - shortest, 0.03 * longest);
    const std::vector<SVAtom*> atoms = Atoms();
    DPoint centre{};
    for (SVAtom* a : atoms) centre = DPoint{centre.y + a->position.y / 6, centre.x + a->position.x / 6};
    double nearest = 1e9, farthest = 0;
    for (SVAtom* a : atoms) {
        const double r = std::hypot(a->position.x - centre.x, a->position.y - centre.y);
        nearest = std::min(nearest, r);
        farthest = std::max(farthest, r);
    }
    EXPECT_LT(farthest - nearest, 0.03 * farthest) << "the atoms lie on one circle";
    int doubles = 0;
    for (SVBond* b : Bonds()) doubles += b->order == 2;
    EXPECT_EQ(doubles, 3);

    Repaint();
    shot = Window_CapturePixels(window);
    ASSERT_TRUE(Window_SavePng(shot, SKELVANE_ANALYSIS_SHOTS, "cleanup-regular"));
    // The ring is drawn where the atoms now are: dark pixels along the middle of every bond.
    for (SVBond* b : Bonds()) EXPECT_GT(InkAtMiddle(shot, b), 0) << "bond drawn at its new place";

    document->Undo();
    EXPECT_EQ(Positions().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(Positions()[i].x, before[i].x) << i;
        EXPECT_EQ(Positions()[i].y, before[i].y) << i;
    }
    EXPECT_EQ(document->UndoDepth(), steps);
}

TEST_F(CleanUpWindowTest, ALayoutFailureShowsItsMessageAndChangesNothing) {
    DrawBentRingAndSelectIt();
    const std::vector<DPoint> before = Positions();
    const size_t steps = document->UndoDepth();
    const std::string undoText = UndoItemText();
    StructRecords_SetLayout(FailingLayout);

    ASSERT_TRUE(Shortcut('K', {VK_CONTROL, VK_SHIFT}));
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    EXPECT_EQ(LastAlertText(), "Sorry, the structure's graph is too complex to be cleaned up.");
    EXPECT_EQ(document->UndoDepth(), steps);
    EXPECT_EQ(UndoItemText(), undoText) << "the Undo menu is as it was";
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(Positions()[i].x, before[i].x) << i;

    // Without the user: the failure is answered with its status, nothing shown, nothing changed.
    SvAllObjects all(document->CurrentDrawing(), false);
    EXPECT_EQ(Cmd_CleanUpStructures(all, CleanUpMode::kCleanup, false, nullptr, nullptr), kMsgCleanUpFailed);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    EXPECT_EQ(document->PendingUndo(), nullptr);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(Positions()[i].y, before[i].y) << i;
}

// A failure in the middle of the write-back (here the bond geometry running out of memory once
// the first atom has moved) is answered with its status and leaves the ring and the undo stack
// as they were.
TEST_F(CleanUpWindowTest, AFailureWhileWritingBackUndoesWhatWasWritten) {
    DrawBentRingAndSelectIt();
    const std::vector<DPoint> before = Positions();
    const size_t steps = document->UndoDepth();
    SVBond::GeometryStep& geometry = SVBond::Geometry();
    const SVBond::GeometryStep saved = geometry;
    geometry = [](SVBond&) { throw MacError(memFullErr); };
    SvAllObjects all(document->CurrentDrawing(), false);
    const OSErr status = Cmd_CleanUpStructures(all, CleanUpMode::kCleanup, false, nullptr, nullptr);
    geometry = saved;
    EXPECT_EQ(status, memFullErr);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(Positions()[i].x, before[i].x) << i;
        EXPECT_EQ(Positions()[i].y, before[i].y) << i;
    }
    EXPECT_EQ(document->UndoDepth(), steps);
    EXPECT_FALSE(document->CanRedo()) << "no redo step of the rollback";
    EXPECT_EQ(document->PendingUndo(), nullptr);
}

// Nodes that stay: a multi-centre node and an atom whose label a bond joins at its second
// character keep their places; a dative bond keeps its style.
TEST_F(CleanUpWindowTest, FixedNodesKeepTheirPlacesAndDativeBondsTheirStyle) {
    SVDrawing* drawing = document->CurrentDrawing();
    document->SetSetting(SVSettingId::BondLength, SVSettingValue::FromDouble(430.9));
    // A bent chain a-b-c-d-e with a multi-centre node m bonded to b.
    std::vector<SVAtom*> chain;
    const double xs[5] = {1000, 1300, 1800, 2000, 2700}, ys[5] = {1000, 1400, 1100, 1600, 1500};
    for (int i = 0; i < 5; ++i) chain.push_back(drawing->CreateAtom(DPoint{ys[i], xs[i]}, nullptr, -1));
    std::vector<SVBond*> bonds;
    for (int i = 0; i < 4; ++i) bonds.push_back(drawing->CreateBond(chain[size_t(i)], chain[size_t(i) + 1], 1, 1, -1, -1, -1));
    bonds[1]->SetTypeAndOrder(12, 1); // dative b->c
    SVAtom* node = drawing->CreateAtom(DPoint{2200, 1300}, nullptr, -1);
    node->nodeType = NodeType::AttachmentPoint;
    drawing->CreateBond(node, chain[1], 1, 1, -1, -1, -1);
    bonds[3]->labelIndex2 = 1; // e is joined at its label's second character
    document->CommitPendingUndo();
    const DPoint nodeAt = node->position, endAt = chain[4]->position, bAt = chain[1]->position;

    SvAllObjects all(drawing, false);
    EXPECT_EQ(Cmd_CleanUpStructures(all, CleanUpMode::kCleanup, true, nullptr, nullptr), noErr);
    document->CommitPendingUndo();
    EXPECT_EQ(node->position.x, nodeAt.x);
    EXPECT_EQ(node->position.y, nodeAt.y);
    EXPECT_EQ(chain[4]->position.x, endAt.x);
    EXPECT_EQ(chain[4]->position.y, endAt.y);
    EXPECT_TRUE(chain[1]->position.x != bAt.x || chain[1]->position.y != bAt.y) << "the rest is laid out";
    // A chain is laid out with the drawing's bond length, 430.9 truncated to whole units.
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(Length(bonds[i]), 430.0, 0.01) << "bond " << i;
    EXPECT_EQ(bonds[1]->displayType, 12);
    EXPECT_EQ(bonds[1]->order, 1);
}

} // namespace
