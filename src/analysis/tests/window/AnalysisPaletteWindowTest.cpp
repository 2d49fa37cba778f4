// The Analysis palette as a user meets it: Show Analysis Window (command 87) from the menu shows
// it beside the frame; a bond drawn with the mouse is analysed on the palette's idle pass (the
// formula drawn in its own item, the exact mass, weight, main peaks and elemental analysis in
// the others); the decimals follow the edit field; Paste puts the checked values into the drawing
// as one caption, which one undo step takes back. The palette's pixels are saved under the build
// folder (analysis-shots).
#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "framework/ToolBar.h"
#include "palettes/toolbars/AnalysisToolBar.h"
#include "palettes/toolbars/PaletteCommands.h"
#include "palettes/toolbars/ToolBarCollection.h"

namespace {

using analysiswin::Pump;

enum : int32_t { kPaste = 1, kFormulaBox = 2, kExactMassBox = 3, kWeightBox = 4, kPeaksBox = 5,
                 kAnalysisBox = 6, kFormula = 7, kExactMass = 8, kWeight = 9, kDecimals = 11, kPeaks = 13,
                 kPattern = 14, kElemental = 15 };

class AnalysisPaletteWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    void SetUp() override {
        AnalysisWindowTest::SetUp();
        Prefs_App().analyzeProperties = 1 | 2 | 4; // formula, exact mass, weight
        Prefs_App().analyzeDecimalPlaces = 2;
        Palettes_StartUp();
    }
    void TearDown() override {
        Palettes_DestroyAll();
        AnalysisWindowTest::TearDown();
    }
    AnalysisToolBar* Palette() const {
        return dynamic_cast<AnalysisToolBar*>(Palette_FindByCommand(App_MdiClient(), kAnalysisToolBarCommand));
    }
    HWND Item(int32_t item) const { return GetDlgItem(Palette()->Window(), item); }
    std::string Text(int32_t item) const { return Window_GetText(Item(item)); }
    void Idle() {
        SendMessageA(Palette()->Window(), WM_TIMER, kDialogIdleTimer, 0);
        Pump();
    }
    void Click(int32_t item) {
        HWND w = Item(item);
        RECT r;
        GetClientRect(w, &r);
        const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
        SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(w, WM_LBUTTONUP, 0, at);
        Pump();
    }
    // Dark pixels inside an item of the palette's shot.
    int InkIn(const WindowPixels& shot, int32_t item) const {
        return analysiswin::InkInItem(shot, Item(item), Palette()->Window());
    }
    WindowPixels PaletteShot(const char* name) {
        RedrawWindow(Palette()->Window(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Pump();
        WindowPixels shot = Window_CapturePixels(Palette()->Window());
        Window_SavePng(shot, SKELVANE_ANALYSIS_SHOTS, name);
        return shot;
    }
    std::vector<SVText*> Captions() const {
        std::vector<SVText*> out;
        for (SVObject* o : document->CurrentDrawing()->KindList(SVObjectKind::Text))
            if (auto* t = dynamic_cast<SVText*>(o); t && !t->IsLabel()) out.push_back(t);
        return out;
    }
};

TEST_F(AnalysisPaletteWindowTest, ShowsTheAnalysisOfADrawnBondAndPastesItAsACaption) {
    ASSERT_NE(Palette(), nullptr) << "the collection holds the palette";
    EXPECT_FALSE(Palette()->IsActive()) << "hidden until asked for";
    SendMessageA(App_FramePort()->window, WM_COMMAND, kAnalysisToolBarCommand, 0);
    Pump();
    ASSERT_TRUE(Palette()->IsActive());
    EXPECT_TRUE(IsWindowVisible(Palette()->Window()));
    EXPECT_EQ(Palette()->Title(), "Analysis");
    Idle();
    EXPECT_EQ(Palette()->Record().formula, "") << "an empty page";
    EXPECT_EQ(Text(kExactMass), "");
    EXPECT_FALSE(IsWindowEnabled(Item(kPaste)));

    // One bond with the solid bond tool: ethane.
    Document_SetTool(document, TypeToolBond, 1);
    Mouse(At(200, 200), At(300, 200));
    ASSERT_EQ(Bonds().size(), 1u);
    Idle();
    EXPECT_EQ(Palette()->Record().formula, "C2H6");
    EXPECT_EQ(Text(kExactMass), "30.05");
    EXPECT_EQ(Text(kWeight), "30.07");
    EXPECT_EQ(Text(kElemental), Palette()->Record().elementalAnalysis);
    EXPECT_NE(Palette()->Record().elementalAnalysis.find("C, 79.8"), std::string::npos)
        << Palette()->Record().elementalAnalysis;
    EXPECT_EQ(Text(kPeaks).rfind("30.05 (100.0%)", 0), 0u) << Text(kPeaks);
    EXPECT_TRUE(IsWindowEnabled(Item(kPaste)));
    EXPECT_EQ(SendMessageA(Item(kFormulaBox), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(Item(kAnalysisBox), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    const WindowPixels shot = PaletteShot("analysis-palette-ethane");
    EXPECT_GT(InkIn(shot, kFormula), 20) << "the formula is drawn";
    EXPECT_GT(InkIn(shot, kPattern), 10) << "the isotope pattern is drawn";

    // Four decimals typed into the field.
    SetWindowTextA(Item(kDecimals), "4");
    Idle();
    EXPECT_EQ(Text(kExactMass), "30.0470");
    EXPECT_EQ(Prefs_App().analyzeDecimalPlaces, 4) << "kept for the next session";
    SetWindowTextA(Item(kDecimals), "9");
    Idle();
    EXPECT_EQ(Text(kDecimals), "5") << "at most five decimals";

    // Paste: one caption under the structure with the checked lines; one undo takes it back.
    SetWindowTextA(Item(kDecimals), "2");
    Idle();
    Click(kPaste);
    document->CommitPendingUndo();
    std::vector<SVText*> captions = Captions();
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0]->Characters(), "C2H6\rExact Mass: 30.05\rMol. Wt.: 30.07");
    EXPECT_GT(captions[0]->Position().y, Atoms()[0]->position.y) << "below the bond";
    Shot("analysis-paste");
    document->Undo();
    EXPECT_TRUE(Captions().empty());
    EXPECT_EQ(Bonds().size(), 1u) << "the bond stays";

    // Unchecking every box leaves nothing to paste.
    for (int32_t box : {kFormulaBox, kExactMassBox, kWeightBox}) Click(box);
    EXPECT_EQ(Prefs_App().analyzeProperties, 0);
    Idle();
    EXPECT_FALSE(IsWindowEnabled(Item(kPaste)));

    // The command again hides it.
    SendMessageA(App_FramePort()->window, WM_COMMAND, kAnalysisToolBarCommand, 0);
    Pump();
    EXPECT_FALSE(Palette()->IsActive());
}

// A new document's window does not take the palette away: it stays shown, in front of the
// frame, its menu item checked, and analyses the new front document.
TEST_F(AnalysisPaletteWindowTest, StaysShownWhenANewDocumentOpens) {
    // The placement the last test saved may show it already.
    if (!Palette()->IsActive()) SendMessageA(App_FramePort()->window, WM_COMMAND, kAnalysisToolBarCommand, 0);
    Pump();
    ASSERT_TRUE(Palette()->IsActive());
    Document* second = nullptr;
    ASSERT_EQ(DocWindow_NewDocument(second, nullptr, kWindowDocument, 0), noErr);
    DocWindow_Select(second->Port());
    Pump();
    EXPECT_TRUE(Palette()->IsActive()) << "still shown";
    EXPECT_TRUE(IsWindowVisible(Palette()->Window()));
    HWND top = GetAncestor(Palette()->Window(), GA_ROOT);
    RECT r;
    GetWindowRect(Palette()->Window(), &r);
    const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    EXPECT_EQ(GetAncestor(WindowFromPoint(middle), GA_ROOT), top) << "nothing in front of it";
    Menus_Update(second);
    EXPECT_TRUE(GetMenuState(GetMenu(App_FramePort()->window), kAnalysisToolBarCommand, MF_BYCOMMAND) & MF_CHECKED);
    Idle();
    EXPECT_EQ(Palette()->Record().formula, "") << "the new document's empty page";
    PaletteShot("analysis-palette-after-new-document");
}

} // namespace
