// 1H-NMR Shifts and 13C-NMR Shifts chosen from the Structure menu (WM_COMMAND to the program's
// frame) with the program's own prediction and its compiled data: the selected structure's
// annotated copy opens as a new untitled document in front, the drawn document keeps its undo
// stack, nothing selected does nothing, and a missing data folder is a stop alert.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/NmrShiftCommand.h"
#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "settings/Preferences.h"
#include "shell/DocWindow.h"
#include "shell/MenuSet.h"
#include "shell/tests/StatusBarProbe.h"
#include "app/DocumentBinding.h"
#include "text/SVText.h"

#include <windows.h>

namespace {

using analysiswin::Pump;

class NmrShiftWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    void SetUp() override {
        AnalysisWindowTest::SetUp();
        savedItems = Prefs_App().itemsPath;
        // The data folder "Ravlen" lies beside the items folder the preferences name.
        Prefs_App().itemsPath = std::string(SKELVANE_TAVLEX_STAGE) + "\\Skelvane Items";
    }
    void TearDown() override {
        Prefs_App().itemsPath = savedItems;
        AnalysisWindowTest::TearDown();
    }
    // Propane drawn on the page (bond length 420) and selected.
    void DrawPropaneAndSelectIt() {
        SVDrawing* drawing = document->CurrentDrawing();
        SVAtom* a = drawing->CreateAtom(DPoint{3000, 2600}, nullptr, -1);
        SVAtom* b = drawing->CreateAtom(DPoint{2790, 2964}, nullptr, -1);
        SVAtom* c = drawing->CreateAtom(DPoint{3000, 3328}, nullptr, -1);
        drawing->CreateBond(a, b, 1, 1, -1, -1, -1);
        drawing->CreateBond(b, c, 1, 1, -1, -1, -1);
        document->CommitPendingUndo();
        for (SVAtom* atom : Atoms()) atom->SetSelected(true);
        for (SVBond* bond : Bonds()) bond->SetSelected(true);
        Repaint();
    }
    void Choose(uint16_t command) {
        SendMessageA(App_FramePort()->window, WM_COMMAND, command, 0);
        Pump();
    }
    // The texts of a document's drawing, in drawing order.
    static std::vector<std::string> Texts(Document* d) {
        std::vector<std::string> texts;
        for (SVObject* o : d->CurrentDrawing()->KindList(SVObjectKind::Text))
            texts.push_back(static_cast<SVText*>(o)->Text());
        return texts;
    }
    static bool HasNumberNear(const std::vector<std::string>& texts, double value, double within) {
        for (const std::string& t : texts) {
            const char* s = t.c_str();
            while (*s) {
                char* end = nullptr;
                const double v = std::strtod(s, &end);
                if (end != s && std::abs(v - value) <= within) return true;
                s = end != s ? end : s + 1;
            }
        }
        return false;
    }
    Document* FrontDocument() const { return Document_FindByWindow(Doc_GetFrontWindow()); }

    std::string savedItems;
};

TEST_F(NmrShiftWindowTest, CarbonShiftsOfPropaneOpenAsANewUntitledDocumentInFront) {
    DrawPropaneAndSelectIt();
    const size_t steps = document->UndoDepth();
    Choose(kCmdCarbonShifts);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << LastAlertText();
    Document* result = FrontDocument();
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result, document) << "the prediction opens in a document of its own";
    EXPECT_TRUE(result->IsModified());
    EXPECT_GE(result->CurrentDrawing()->KindList(SVObjectKind::Atom).size(), 3u) << "the structure is copied";
    const std::vector<std::string> texts = Texts(result);
    ASSERT_FALSE(texts.empty());
    // Propane's methyl carbons near 16 ppm, its methylene near 16 as well (measured 15.8/16.3).
    EXPECT_TRUE(HasNumberNear(texts, 16.0, 2.5)) << texts.front();
    EXPECT_EQ(document->UndoDepth(), steps) << "the drawn document is not changed";
    EXPECT_EQ(Atoms().size(), 3u);

    // The new window shows ink: the structure and its shift labels.
    result->DropOffscreenPort();
    HWND shown = result->Port()->window;
    InvalidateRect(shown, nullptr, FALSE);
    UpdateWindow(shown);
    Pump();
    const WindowPixels shot = Window_CapturePixels(shown);
    int dark = 0;
    for (uint32_t p : shot.pixels) dark += (p & 0xFF) < 0x60;
    EXPECT_GT(dark, 200);
    EXPECT_TRUE(Window_SaveShot(shown, SKELVANE_ANALYSIS_SHOTS, "nmr-propane-c13"));
}

TEST_F(NmrShiftWindowTest, ProtonShiftsGiveAlkylProtonValues) {
    DrawPropaneAndSelectIt();
    Choose(kCmdProtonShifts);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << LastAlertText();
    Document* result = FrontDocument();
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result, document);
    const std::vector<std::string> texts = Texts(result);
    ASSERT_FALSE(texts.empty());
    EXPECT_TRUE(HasNumberNear(texts, 0.9, 0.4)) << "methyl protons";
    EXPECT_TRUE(HasNumberNear(texts, 1.35, 0.4)) << "methylene protons";
    EXPECT_FALSE(HasNumberNear(texts, 7.3, 0.5)) << "no aromatic value for an alkane";
}

TEST_F(NmrShiftWindowTest, NothingSelectedDoesNothingAndAMissingDataFolderIsAStopAlert) {
    DrawPropaneAndSelectIt();
    document->UnselectAllQuietly();
    Choose(kCmdCarbonShifts);
    EXPECT_EQ(FrontDocument(), document) << "no structure, no new document";
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);

    for (SVAtom* atom : Atoms()) atom->SetSelected(true);
    Prefs_App().itemsPath = "Z:\\no such folder\\Skelvane Items";
    Choose(kCmdCarbonShifts);
    EXPECT_EQ(FrontDocument(), document) << "a failed prediction opens nothing";
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    EXPECT_FALSE(LastAlertText().empty());
    EXPECT_EQ(Atoms().size(), 3u);
}

// The status bar while an item of the Structure menu is highlighted: Expand Label has its prompt,
// the two NMR commands have none of their own and show the Structure menu's.
TEST_F(NmrShiftWindowTest, TheStructureMenuPromptsOfExpandLabelAndTheShiftCommands) {
    StatusBarProbe bar(App_FramePort()->window);
    ASSERT_TRUE(bar.IsValid());
    const struct {
        uint16_t command;
        const char* prompt;
    } cases[] = {
        {357, "Expand the selected atom label(s) into individual atoms and bonds"},
        {kCmdProtonShifts, "Commands of structures"},
        {kCmdCarbonShifts, "Commands of structures"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bar.PromptOf(Menus_Get(kMenuStructure)->handle, c.command), c.prompt) << "command " << c.command;
}

} // namespace
