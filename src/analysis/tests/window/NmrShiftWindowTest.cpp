// 1H-NMR Shifts and 13C-NMR Shifts chosen from the Structure menu (WM_COMMAND to the program's
// frame) with the program's own prediction and its compiled data: the selected structure's
// annotated copy opens as a new untitled document in front, the drawn document keeps its undo
// stack, nothing selected does nothing, and a missing data folder is a stop alert.
#include <gtest/gtest.h>

#include <cmath>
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
    const int untitled = Document_UntitledCounter();
    Choose(kCmdCarbonShifts);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << LastAlertText();
    Document* result = FrontDocument();
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result, document) << "the prediction opens in a document of its own";
    EXPECT_TRUE(result->IsModified());
    // It takes the next untitled number, and one only: the next new document gets the one after.
    EXPECT_EQ(result->GetTitle().rfind("Untitled Document-" + std::to_string(untitled + 1), 0), 0u)
        << result->GetTitle();
    EXPECT_EQ(Document_UntitledCounter(), untitled + 1);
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

// Ethyl acetate's carbon shifts, each written beside its own carbon: the label of a shift is
// nearer to its carbon than to any other atom, and within a bond length of it (171 at the
// carbonyl carbon, 60 at the O-CH2, 21 at the acetyl methyl, 14 at the ethyl methyl).
TEST_F(NmrShiftWindowTest, EachCarbonShiftOfEthylAcetateIsWrittenBesideItsOwnCarbon) {
    SVDrawing* drawing = document->CurrentDrawing();
    // CH3-C(=O)-O-CH2-CH3 as a zigzag with bond length 420, the oxo O above the carbonyl C.
    const DPoint points[] = {{3210, 2000}, {3000, 2364}, {2580, 2364}, {3210, 2728}, {3000, 3092}, {3210, 3456}};
    const char* labels[] = {nullptr, nullptr, "O", "O", nullptr, nullptr};
    std::vector<SVAtom*> atoms;
    for (size_t i = 0; i < 6; ++i) {
        atoms.push_back(drawing->CreateAtom(points[i], nullptr, -1));
        if (labels[i] && atoms.back()->CreateLabel(nullptr)) atoms.back()->Label()->SetText(labels[i]);
    }
    drawing->CreateBond(atoms[0], atoms[1], 1, 1, -1, -1, -1);
    drawing->CreateBond(atoms[1], atoms[2], 2, 2, -1, -1, -1);
    drawing->CreateBond(atoms[1], atoms[3], 1, 1, -1, -1, -1);
    drawing->CreateBond(atoms[3], atoms[4], 1, 1, -1, -1, -1);
    drawing->CreateBond(atoms[4], atoms[5], 1, 1, -1, -1, -1);
    for (SVAtom* atom : atoms) atom->MarkChanged();
    document->CommitPendingUndo();
    for (SVAtom* atom : Atoms()) atom->SetSelected(true);
    for (SVBond* bond : Bonds()) bond->SetSelected(true);
    Repaint();
    Choose(kCmdCarbonShifts);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << LastAlertText();
    Document* result = FrontDocument();
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result, document);

    // The carbons of the result by what they are bonded to: the carbonyl carbon has three
    // neighbours, the O-CH2 an oxygen and a carbon, the methyls one carbon each.
    std::vector<SVAtom*> shown;
    for (SVObject* o : result->CurrentDrawing()->KindList(SVObjectKind::Atom)) shown.push_back(static_cast<SVAtom*>(o));
    const auto isOxygen = [](const SVAtom* a) { return a->Label() && a->Label()->Text() == "O"; };
    const auto neighbours = [](const SVAtom* a) {
        std::vector<SVAtom*> out;
        for (SVBond* b : a->bonds) out.push_back(b->atom1 == a ? b->atom2 : b->atom1);
        return out;
    };
    SVAtom *carbonyl = nullptr, *methylene = nullptr, *acetyl = nullptr, *ethyl = nullptr;
    for (SVAtom* a : shown)
        if (!isOxygen(a) && neighbours(a).size() == 3) carbonyl = a;
    for (SVAtom* a : shown) {
        if (isOxygen(a) || a == carbonyl) continue;
        const std::vector<SVAtom*> n = neighbours(a);
        if (n.size() == 2) methylene = a;
        if (n.size() == 1 && n[0] == carbonyl) acetyl = a;
    }
    for (SVAtom* a : shown)
        if (!isOxygen(a) && neighbours(a).size() == 1 && neighbours(a)[0] == methylene) ethyl = a;
    ASSERT_TRUE(carbonyl && methylene && acetyl && ethyl) << "ethyl acetate is copied";
    const double bond = std::hypot(carbonyl->position.x - acetyl->position.x, carbonyl->position.y - acetyl->position.y);

    const struct {
        double shift;
        SVAtom* atom;
        const char* name;
    } cases[] = {{171, carbonyl, "C=O"}, {60.5, methylene, "OCH2"}, {21, acetyl, "acetyl CH3"}, {14, ethyl, "ethyl CH3"}};
    for (const auto& c : cases) {
        SVText* label = nullptr;
        for (SVObject* o : result->CurrentDrawing()->KindList(SVObjectKind::Text)) {
            auto* text = static_cast<SVText*>(o);
            const double value = std::atof(text->Text().c_str());
            if (text->Text().find('\r') == std::string::npos && std::abs(value - c.shift) < 4) label = text;
        }
        ASSERT_NE(label, nullptr) << "a label near " << c.shift << " ppm";
        DRect box;
        label->GetBounds(box);
        const DPoint middle{(box.top + box.bottom) / 2, (box.left + box.right) / 2};
        const auto distance = [&](const SVAtom* a) { return std::hypot(a->position.x - middle.x, a->position.y - middle.y); };
        SVAtom* nearest = shown.front();
        for (SVAtom* a : shown)
            if (distance(a) < distance(nearest)) nearest = a;
        EXPECT_EQ(nearest, c.atom) << label->Text() << " is written beside " << c.name;
        EXPECT_LT(distance(c.atom), bond) << label->Text() << " lies within a bond length of " << c.name;
    }
    EXPECT_TRUE(Window_SaveShot(result->Port()->window, SKELVANE_ANALYSIS_SHOTS, "nmr-ethyl-acetate-c13"));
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
