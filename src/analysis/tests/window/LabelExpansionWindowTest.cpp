// Expand Label chosen from the Structure menu (WM_COMMAND to the program's frame): a methoxy
// label on a ring grows out of its place, two labels expand in one undo step "Label Expansion",
// an unreadable label stays, and Stop in the warnings dialog cancels everything.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/ChemicalAnalysis.h"
#include "analysis/LabelExpansion.h"
#include "analysis/WarningsWalk.h"
#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "text/SVText.h"

#include <windows.h>

namespace {

using analysiswin::Pump;

constexpr double kPi = 3.14159265358979323846;

class LabelExpansionWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    // A six-ring of bond length 420 around (3000, 3000) with a labelled atom on ring atom 0.
    SVAtom* RingWithLabel(const char* text, double cx = 3000) {
        SVDrawing* drawing = document->CurrentDrawing();
        std::vector<SVAtom*> ring;
        for (int i = 0; i < 6; ++i)
            ring.push_back(drawing->CreateAtom(DPoint{3000 + 420 * std::sin(i * kPi / 3), cx + 420 * std::cos(i * kPi / 3)},
                                               nullptr, -1));
        for (int i = 0; i < 6; ++i)
            drawing->CreateBond(ring[size_t(i)], ring[size_t((i + 1) % 6)], i % 2 ? 1 : 2, i % 2 ? 1 : 2, -1, -1, -1);
        SVAtom* labelled = drawing->CreateAtom(DPoint{3000, cx + 840}, nullptr, -1);
        drawing->CreateBond(ring[0], labelled, 1, 1, -1, -1, -1);
        if (SVAtomLabel* label = labelled->CreateLabel(nullptr)) label->SetText(text);
        ringAtom = ring[0];
        document->CommitPendingUndo();
        return labelled;
    }
    void Select(std::initializer_list<SVObject*> objects) {
        document->UnselectAllQuietly();
        for (SVObject* o : objects)
            o->SetSelected(true);
    }
    // Chooses Expand Label; warnings dialogs that come up are passed over with Ignore unless the
    // test queued its own answers first (dialogs shown are counted).
    void ExpandLabel() {
        for (int i = 0; i < 8; ++i)
            recorder.modalScripts.push_back([this](HWND dialog) {
                ++ignored;
                PostMessageA(dialog, WM_COMMAND, kProblemIgnore, 0);
            });
        SendMessageA(App_FramePort()->window, WM_COMMAND, kCmdExpandLabel, 0);
        recorder.modalScripts.clear();
        Pump();
        document->CommitPendingUndo();
    }
    static std::string LabelOf(const SVAtom* a) { return a->Label() ? a->Label()->Text() : std::string(); }

    SVAtom* ringAtom = nullptr;
    int ignored = 0;
};

TEST_F(LabelExpansionWindowTest, AMethoxyLabelGrowsOutOfItsPlace) {
    SVAtom* labelled = RingWithLabel("OCH3");
    const DPoint where = labelled->position;
    Select({labelled});
    const size_t steps = document->UndoDepth();
    ExpandLabel();
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    EXPECT_EQ(ignored, 0) << "no warning for a readable label";
    SVAtom* oxygen = nullptr;
    SVAtom* methyl = nullptr;
    for (SVAtom* a : Atoms()) {
        if (LabelOf(a) == "O") oxygen = a;
        if (a != ringAtom && a->bonds.size() == 1 && LabelOf(a).empty()) methyl = a;
    }
    ASSERT_NE(oxygen, nullptr) << "the O of the expansion";
    ASSERT_NE(methyl, nullptr) << "the methyl carbon";
    EXPECT_EQ(Atoms().size(), 8u) << "the labelled atom is gone";
    EXPECT_DOUBLE_EQ(oxygen->position.x, where.x);
    EXPECT_DOUBLE_EQ(oxygen->position.y, where.y);
    ASSERT_EQ(oxygen->bonds.size(), 2u);
    bool toRing = false;
    for (SVBond* b : oxygen->bonds) toRing = toRing || b->OtherAtom(oxygen) == ringAtom;
    EXPECT_TRUE(toRing) << "the old bond now ends at O";
    const double length = std::hypot(methyl->position.x - oxygen->position.x, methyl->position.y - oxygen->position.y);
    EXPECT_NEAR(length, 420, 30) << "the methyl placed by the layout at the drawing's bond length";
    EXPECT_GT(std::hypot(methyl->position.x - ringAtom->position.x, methyl->position.y - ringAtom->position.y), 500)
        << "away from the ring";
    EXPECT_FALSE(oxygen->SelectedParts().IsEmpty()) << "the new atoms are selected";
    EXPECT_EQ(document->UndoDepth(), steps + 1);
    EXPECT_EQ(document->UndoCode(), kUndoLabelExpansion);
    Repaint();
    EXPECT_TRUE(Window_SaveShot(window, SKELVANE_ANALYSIS_SHOTS, "label-expansion"));
}

TEST_F(LabelExpansionWindowTest, TwoLabelsExpandInOneUndoStepAndAnUnreadableOneStays) {
    SVAtom* first = RingWithLabel("OCH3", 2000);
    SVAtom* second = RingWithLabel("COOH", 5000);
    SVAtom* unreadable = RingWithLabel("Qzx", 8000);
    Select({first, second, unreadable});
    const size_t atomsBefore = Atoms().size();
    const size_t steps = document->UndoDepth();
    ExpandLabel();
    EXPECT_EQ(document->UndoDepth(), steps + 1) << "one step";
    EXPECT_EQ(LabelOf(unreadable), "Qzx") << "the unreadable label stays";
    EXPECT_FALSE(unreadable->IsDeleted());
    EXPECT_EQ(Atoms().size(), atomsBefore - 2 + 2 + 3);
    document->Undo();
    EXPECT_EQ(Atoms().size(), atomsBefore) << "undo gives both labels back";
    int labelled = 0;
    for (SVAtom* a : Atoms()) labelled += !LabelOf(a).empty();
    EXPECT_EQ(labelled, 3);
}

TEST_F(LabelExpansionWindowTest, StopInTheWarningsDialogCancelsEverything) {
    SVAtom* labelled = RingWithLabel("OCH3");
    // Two atoms on top of each other: a warning that is not a valence problem.
    SVDrawing* drawing = document->CurrentDrawing();
    SVAtom* a = drawing->CreateAtom(DPoint{6000, 6000}, nullptr, -1);
    SVAtom* b = drawing->CreateAtom(DPoint{6000, 6010}, nullptr, -1);
    SVAtom* c = drawing->CreateAtom(DPoint{6000, 6430}, nullptr, -1);
    drawing->CreateBond(a, c, 1, 1, -1, -1, -1);
    drawing->CreateBond(b, c, 1, 1, -1, -1, -1);
    document->CommitPendingUndo();
    Select({labelled, a, b, c, a->bonds[0], b->bonds[0]});
    auto* analysis = dynamic_cast<ChemicalAnalysis*>(Document_Selection(document)->Analysis());
    ASSERT_NE(analysis, nullptr);
    ASSERT_FALSE(analysis->HasOnlyProblemsOfKinds({AnalysisKind::Valence})) << "a warning of another kind";
    const size_t atomsBefore = Atoms().size();
    const size_t steps = document->UndoDepth();
    bool shown = false;
    recorder.modalScripts.push_back([&](HWND dialog) {
        shown = true;
        PostMessageA(dialog, WM_COMMAND, kProblemStop, 0);
    });
    ExpandLabel();
    EXPECT_TRUE(shown);
    EXPECT_EQ(ignored, 0) << "one dialog, and Stop ended the walk";
    EXPECT_EQ(Atoms().size(), atomsBefore);
    EXPECT_EQ(LabelOf(labelled), "OCH3");
    EXPECT_EQ(document->UndoDepth(), steps);
}

} // namespace
