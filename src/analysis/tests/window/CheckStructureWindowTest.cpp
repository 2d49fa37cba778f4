// Check Structure chosen from the Structure menu (WM_COMMAND to the program's frame): a clean
// structure gives "No errors found.", a carbon with five bonds brings up "Possible Error in
// Drawing", and Stop there selects the problem's atom alone. Nothing in the drawing changes.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/CheckStructureCommand.h"
#include "analysis/WarningsWalk.h"
#include "analysis/tests/window/AnalysisWindowFixture.h"

#include <windows.h>

namespace {

using analysiswin::Pump;

class CheckStructureWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    // A centre carbon with the given number of single-bonded carbon neighbours, all selected.
    SVAtom* DrawStarAndSelectIt(int arms) {
        SVDrawing* drawing = document->CurrentDrawing();
        SVAtom* centre = drawing->CreateAtom(DPoint{3000, 3000}, nullptr, -1);
        for (int i = 0; i < arms; ++i) {
            const double angle = i * 2 * 3.14159265358979 / arms;
            SVAtom* arm = drawing->CreateAtom(DPoint{3000 + 420 * std::sin(angle), 3000 + 420 * std::cos(angle)},
                                              nullptr, -1);
            drawing->CreateBond(centre, arm, 1, 1, -1, -1, -1);
        }
        document->CommitPendingUndo();
        Document_SetTool(document, TypeToolLasso, 1);
        Mouse(At(20, 20), At(560, 460));
        return centre;
    }
    // Chooses Check Structure; each warnings dialog that comes up is answered with the item.
    int CheckAnswering(int32_t item) {
        int dialogs = 0;
        for (int i = 0; i < 4; ++i)
            recorder.modalScripts.push_back([&dialogs, item](HWND dialog) {
                ++dialogs;
                PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(item), 0);
            });
        Menus_Update(document);
        SendMessageA(App_FramePort()->window, WM_COMMAND, kCmdCheckStructure, 0);
        recorder.modalScripts.clear();
        Pump();
        return dialogs;
    }
    bool MenuItemEnabled(uint16_t id) {
        Menus_Update(document);
        const UINT state = GetMenuState(GetMenu(App_FramePort()->window), id, MF_BYCOMMAND);
        return state != UINT(-1) && !(state & (MF_GRAYED | MF_DISABLED));
    }
};

TEST_F(CheckStructureWindowTest, ACleanStructureIsReportedFree) {
    EXPECT_FALSE(MenuItemEnabled(kCmdCheckStructure)) << "nothing selected";
    DrawStarAndSelectIt(3);
    EXPECT_TRUE(MenuItemEnabled(kCmdCheckStructure));
    const size_t steps = document->UndoDepth();
    EXPECT_EQ(CheckAnswering(kProblemIgnore), 0);
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    EXPECT_EQ(LastAlertText(), "No errors found.");
    EXPECT_EQ(document->UndoDepth(), steps);
}

TEST_F(CheckStructureWindowTest, AFiveBondedCarbonIsShownAndStopSelectsIt) {
    SVAtom* centre = DrawStarAndSelectIt(5);
    const size_t steps = document->UndoDepth();
    EXPECT_EQ(CheckAnswering(kProblemIgnore), 1) << "one problem, passed over";
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << "no all-clear after a problem";

    EXPECT_EQ(CheckAnswering(kProblemStop), 1);
    EXPECT_FALSE(centre->SelectedParts().IsEmpty());
    size_t selected = 0;
    for (SVAtom* atom : Atoms()) selected += !atom->SelectedParts().IsEmpty();
    EXPECT_EQ(selected, 1u) << "Stop leaves the problem's atom selected alone";
    EXPECT_EQ(Atoms().size(), 6u);
    EXPECT_EQ(document->UndoDepth(), steps);
}

// What callers see: 0 for a clean structure, silently when the all-clear flag is off; -128
// when the user stops at a problem, so that a caller checking before its own action gives up;
// 0 when the problems are passed over.
TEST_F(CheckStructureWindowTest, TheCheckAnswersStopWithMinus128AndIsQuietWithoutTheFlag) {
    DrawStarAndSelectIt(3);
    SvSelection* selection = Document_Selection(document);
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(CheckStructure(*selection, false), 0);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << "nothing shown without the flag";
    EXPECT_EQ(CheckStructure(*selection, true), 0);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    EXPECT_EQ(LastAlertText(), "No errors found.");

    document->CurrentDrawing()->DeleteAllObjects();
    document->CommitPendingUndo();
    DrawStarAndSelectIt(5);
    selection = Document_Selection(document);
    struct Case {
        int32_t answer;
        bool allClear;
        OSErr status;
    };
    for (const Case c : {Case{kProblemStop, true, -128}, Case{kProblemStop, false, -128},
                         Case{kProblemIgnore, false, 0}, Case{kProblemIgnoreAll, true, 0}}) {
        int dialogs = 0;
        recorder.modalScripts.push_back([&dialogs, c](HWND dialog) {
            ++dialogs;
            PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(c.answer), 0);
        });
        EXPECT_EQ(CheckStructure(*selection, c.allClear), c.status) << c.answer;
        recorder.modalScripts.clear();
        Pump();
        EXPECT_EQ(dialogs, 1) << "the problem is shown whatever the flag";
        Document_SetTool(document, TypeToolLasso, 1);
        Mouse(At(20, 20), At(560, 460)); // the whole star again (Stop selects the problem's atom)
        selection = Document_Selection(document);
    }
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 1u) << "no all-clear after a problem";
}

} // namespace
