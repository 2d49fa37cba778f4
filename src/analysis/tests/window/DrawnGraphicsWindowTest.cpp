// The chemistry of graphics drawn with the graphic tool in a document window of the program's
// frame: a circle drawn inside a cyclohexane skeleton makes it benzene (formula, Check Structure,
// Convert Structure to Name with the build's library), a "+" drawn beside a nitrogen makes a
// cation, and a multiple-group bracket with a repeat count multiplies what it encloses.
// Screenshots go under the build folder (analysis-shots).
#include "graphics/BracketAnalysis.h"
#include "graphics/ChargeSymbolMap.h"
#include "analysis/CheckStructureCommand.h"
#include "analysis/StructureToName.h"
#include "analysis/StructureToNameLibrary.h"
#include "analysis/WarningsWalk.h"
#include "clipboard/CopyPaste.h"
#include "editing/commands/GroupCommands.h"
#include "shell/SelectionMover.h"
#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "document/AtomGeometry.h"
#include "graphics/SVArrow.h"
#include "graphics/SVObjectTag.h"
#include "document/selection/DrawingSelections.h"
#include "text/SVText.h"

namespace {

class DrawnGraphicsWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    void TearDown() override {
        StructureToName_SetSearchFoldersForTests(nullptr);
        AnalysisWindowTest::TearDown();
    }
    std::vector<SVText*> Captions() const {
        std::vector<SVText*> texts;
        for (SVObject* o : document->CurrentDrawing()->KindList(SVObjectKind::Text))
            if (auto* text = dynamic_cast<SVText*>(o); text && !text->OwnerAtom()) texts.push_back(text);
        return texts;
    }
    ChemicalAnalysis* Analysis() {
        SvSelection* selection = Document_Selection(document);
        return selection ? dynamic_cast<ChemicalAnalysis*>(selection->Analysis()) : nullptr;
    }
    std::string Formula() {
        ChemicalAnalysis* analysis = Analysis();
        if (!analysis) return "(no analysis)";
        std::string text, faces;
        analysis->GetFormula(text, faces);
        return text;
    }
    std::string Problems() {
        std::string out;
        if (ChemicalAnalysis* analysis = Analysis())
            for (const AnalysisProblem& p : analysis->Problems()) out += std::to_string(p.kind) + " " + p.text + "\n";
        return out;
    }
    // A cyclohexane skeleton clicked with the ring tool and a circle dragged from its centre.
    SVArrow* DrawRingWithCircle(int ringVariant) {
        Document_SetTool(document, TypeToolRing, ringVariant);
        Mouse(At(250, 220), At(250, 220));
        EXPECT_EQ(Atoms().size(), 6u);
        DPoint centre{0, 0};
        for (SVAtom* atom : Atoms()) centre = DPoint{centre.y + atom->position.y / 6, centre.x + atom->position.x / 6};
        const double apothem = 420 * std::sqrt(3.0) / 2;
        Document_SetTool(document, TypeToolArrow, 46);
        const POINT c = ClientOf(centre);
        const POINT rim = ClientOf(DPoint{centre.y, centre.x + apothem * 0.6});
        Mouse(c, rim);
        EXPECT_EQ(Graphics().size(), 1u);
        return Graphics().empty() ? nullptr : Graphics()[0];
    }
    // Edit > Select All, as the menu sends it.
    void SelectAllFromTheMenu() {
        Menus_Update(document);
        SendMessageA(App_FramePort()->window, WM_COMMAND, kCmdSelectAll, 0);
        analysiswin::Pump();
        ASSERT_FALSE(document->SelectedObjects().empty()) << "Select All selected the drawing";
    }
    // Check Structure from the Structure menu; the number of warnings dialogs it brought up.
    int CheckStructureDialogs() {
        int dialogs = 0;
        for (int i = 0; i < 4; ++i)
            recorder.modalScripts.push_back([&dialogs](HWND dialog) {
                ++dialogs;
                PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(kProblemIgnore), 0);
            });
        Menus_Update(document);
        SendMessageA(App_FramePort()->window, WM_COMMAND, kCmdCheckStructure, 0);
        recorder.modalScripts.clear();
        analysiswin::Pump();
        return dialogs;
    }
};

TEST_F(DrawnGraphicsWindowTest, ACircleInACyclohexaneSkeletonMakesItBenzene) {
    SVArrow* circle = DrawRingWithCircle(6);
    ASSERT_NE(circle, nullptr);
    for (SVBond* bond : Bonds()) ASSERT_EQ(bond->order, 1) << "a skeleton of single bonds";
    SelectAll();
    EXPECT_EQ(Formula(), "C6H6") << Problems();
    EXPECT_EQ(circle->associated.size(), 6u) << "the circle stands for the six ring bonds";
    EXPECT_EQ(Document_Selection(document)->Fragments().size(), 6u);

    EXPECT_EQ(CheckStructureDialogs(), 0);
    EXPECT_EQ(LastAlertText(), "No errors found.");

    // The build's naming engine answers that it names no delocalised systems: the program says so.
    NamingSearchFolders folders;
    folders.programFolder = std::string(SKELVANE_TAVLEX_STAGE) + "\\";
    folders.itemsFolder = "stage\\no-such-folder\\";
    StructureToName_SetSearchFoldersForTests(&folders);
    ASSERT_TRUE(Shortcut('N', {VK_CONTROL, VK_SHIFT, VK_MENU}));
    EXPECT_EQ(LastAlertText(), "Delocalized aromatic systems not supported. Please redraw your structure with "
                               "alternating single and double bonds");
    EXPECT_TRUE(Captions().empty());
    Shot("graphics-ring-circle-benzene");
}

TEST_F(DrawnGraphicsWindowTest, APlusDrawnBesideANitrogenMakesACation) {
    SVAtom* nitrogen = DrawLabelledChain({{3250, 2200}, {3000, 2630}, {3250, 3060}}, "NH3").back();
    SelectAll();
    EXPECT_EQ(Formula(), "C2H8N") << Problems();

    Document_SetTool(document, TypeToolArrow, 77); // plus
    const POINT on = ClientOf(DRect_Centre(nitrogen->Label()->CharBox(0)));
    Mouse(on, on);
    ASSERT_EQ(Graphics().size(), 1u);
    SelectAll();
    SVChargeSymbolMap* map = Selection_ChargeSymbolMap(*Document_Selection(document));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->TotalCharge(nitrogen), 1) << "the plus belongs to the nitrogen";
    EXPECT_EQ(map->TotalCharge(nitrogen->LabelObject()), 1) << "its label stands for it";
    EXPECT_EQ(Formula(), "C2H8N+") << Problems();
    EXPECT_EQ(CheckStructureDialogs(), 0) << Problems();
    Shot("graphics-plus-beside-nitrogen");
}

// A plus nudged with the arrow keys from one nitrogen to another belongs to the one it now
// stands beside: the charge goes with the symbol, in the selection's chemistry at once.
TEST_F(DrawnGraphicsWindowTest, APlusNudgedToAnotherNitrogenChargesThatOne) {
    Clipboard_InstallCommands(); // the Edit menu's Select All
    SVAtom* first = DrawLabelledChain({{3250, 2200}, {3000, 2630}, {3250, 3060}}, "NH3").back();
    SVAtom* second = DrawLabelledChain({{3250, 5700}, {3000, 5270}, {3250, 4860}}, "NH3").back();
    Document_SetTool(document, TypeToolArrow, 77); // plus
    const POINT n = ClientOf(first->position);
    Mouse(POINT{n.x + 3, n.y - 9}, POINT{n.x + 3, n.y - 9});
    ASSERT_EQ(Graphics().size(), 1u);
    SVArrow* plus = Graphics()[0];
    SelectAllFromTheMenu();
    SVChargeSymbolMap* map = Selection_ChargeSymbolMap(*Document_Selection(document));
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->TotalCharge(first), 1) << "the plus belongs to the first nitrogen";
    EXPECT_EQ(Formula(), "C4H16N2+");
    EXPECT_EQ(map->TotalCharge(second), 0);

    // The plus alone in a marquee, then the right arrow key 120 times: a pixel each.
    Document_SetTool(document, TypeToolLasso, 1);
    Mouse(At(590, 490), At(590, 490)); // a click on empty paper unselects
    ASSERT_TRUE(document->SelectedObjects().empty());
    DRect box{};
    plus->GetBounds(box);
    const POINT a = ClientOf(DPoint{box.top, box.left}), b = ClientOf(DPoint{box.bottom, box.right});
    Mouse(POINT{a.x - 2, a.y - 3}, POINT{b.x + 3, b.y + 1});
    ASSERT_EQ(document->SelectedObjects().size(), 1u);
    ASSERT_EQ(document->SelectedObjects().count(plus), 1u) << "the plus alone is selected";
    const double from = plus->first.x;
    for (int i = 0; i < 120; ++i) {
        SendMessageA(window, WM_KEYDOWN, VK_RIGHT, 1);
        document->CommitPendingUndo();
    }
    ASSERT_NEAR(plus->first.x - from, 120 * 15.0, 1) << "nudged 120 pixels";
    ASSERT_LT(std::fabs(plus->first.x - second->position.x), std::fabs(plus->first.x - first->position.x))
        << "the plus now stands beside the second nitrogen";
    SelectAllFromTheMenu();
    map = Selection_ChargeSymbolMap(*Document_Selection(document));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->TotalCharge(second), 1) << "the charge went with the plus";
    EXPECT_EQ(map->TotalCharge(first), 0) << "and left the first nitrogen";
    EXPECT_EQ(Formula(), "C4H16N2+");
    Shot("graphics-plus-nudged");
}

// A plus grouped with its nitrogen's structure and nudged with the arrow keys to a nitrogen of
// another structure leaves the group; a later drag of that structure leaves the plus, and its
// charge, with the nitrogen it now stands beside.
TEST_F(DrawnGraphicsWindowTest, APlusNudgedOutOfItsGroupStaysWithItsNewNitrogen) {
    Clipboard_InstallCommands(); // the Edit menu's Select All
    GroupCommands_Install();
    SelectionMover_Install(); // a press on the selection drags it
    std::vector<SVAtom*> chain = DrawLabelledChain({{3250, 2200}, {3000, 2630}, {3250, 3060}}, "NH3");
    SVAtom* first = chain.back();
    SVAtom* second = DrawLabelledChain({{3250, 5700}, {3000, 5270}, {3250, 4860}}, "NH3").back();
    Document_SetTool(document, TypeToolArrow, 77); // plus
    const POINT n = ClientOf(first->position);
    Mouse(POINT{n.x + 3, n.y - 9}, POINT{n.x + 3, n.y - 9});
    ASSERT_EQ(Graphics().size(), 1u);
    SVArrow* plus = Graphics()[0];

    // The first structure and its plus in a marquee, then Object > Group.
    Document_SetTool(document, TypeToolLasso, 1);
    Mouse(ClientOf(DPoint{2700, 2000}), ClientOf(DPoint{3500, 3500}));
    ASSERT_EQ(document->SelectedObjects().count(plus), 1u);
    Menus_Update(document);
    SendMessageA(App_FramePort()->window, WM_COMMAND, kCmdGroup, 0);
    analysiswin::Pump();
    document->CommitPendingUndo();
    SVObject* group = plus->GetGroup(true);
    ASSERT_NE(group, nullptr) << "the plus is grouped";
    ASSERT_EQ(first->GetGroup(true), group) << "with the first structure";

    // The plus alone in a marquee, nudged 120 pixels to the right: beside the second nitrogen.
    Mouse(At(590, 490), At(590, 490));
    DRect box{};
    plus->GetBounds(box);
    const POINT a = ClientOf(DPoint{box.top, box.left}), b = ClientOf(DPoint{box.bottom, box.right});
    Mouse(POINT{a.x - 2, a.y - 3}, POINT{b.x + 3, b.y + 1});
    ASSERT_EQ(document->SelectedObjects().size(), 1u);
    ASSERT_EQ(document->SelectedObjects().count(plus), 1u) << "the plus alone is selected";
    for (int i = 0; i < 120; ++i) {
        SendMessageA(window, WM_KEYDOWN, VK_RIGHT, 1);
        document->CommitPendingUndo();
    }
    EXPECT_EQ(plus->GetGroup(true), nullptr) << "the plus left the group of the nitrogen it left";
    EXPECT_EQ(first->GetGroup(true), group) << "the group keeps the first structure";

    // The first structure dragged down: the plus stays beside the second nitrogen.
    Mouse(At(590, 490), At(590, 490));
    const DPoint at = plus->first;
    const POINT middle = ClientOf(DPoint{(chain[0]->position.y + chain[1]->position.y) / 2,
                                         (chain[0]->position.x + chain[1]->position.x) / 2});
    Mouse(ClientOf(DPoint{2700, 2000}), ClientOf(DPoint{3500, 3500}));
    ASSERT_EQ(document->SelectedObjects().count(first), 1u) << "the first structure is selected";
    Mouse(middle, POINT{middle.x, middle.y + 60});
    ASSERT_GT(first->position.y, 3250 + 30 * 15.0) << "the group moved";
    EXPECT_EQ(plus->first.y, at.y) << "the plus stays where it was nudged to";
    SelectAllFromTheMenu();
    SVChargeSymbolMap* map = Selection_ChargeSymbolMap(*Document_Selection(document));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->TotalCharge(second), 1) << "the charge stays with the second nitrogen";
    EXPECT_EQ(map->TotalCharge(first), 0);
    Shot("graphics-plus-out-of-its-group");
}

TEST_F(DrawnGraphicsWindowTest, ARepeatCountOnABracketMultipliesWhatItEncloses) {
    // Me-Si-Me, one methyl drawn in brackets crossed by its bond to the silicon.
    SVDrawing* drawing = document->CurrentDrawing();
    SVAtom* outer = drawing->CreateAtom(DPoint{3250, 1970}, nullptr, -1);
    SVAtom* silicon = drawing->CreateAtom(DPoint{3000, 2400}, nullptr, -1);
    SVAtom* methyl = drawing->CreateAtom(DPoint{3250, 2830}, nullptr, -1);
    drawing->CreateBond(outer, silicon, 1, 1, -1, -1, -1);
    drawing->CreateBond(silicon, methyl, 1, 1, -1, -1, -1);
    ASSERT_NE(silicon->CreateLabel(nullptr), nullptr);
    silicon->Label()->SetText("Si");
    silicon->MarkChanged();
    document->CommitPendingUndo();
    Repaint();
    Document_SetTool(document, TypeToolArrow, 39); // square brackets, drawn as a pair and split
    const POINT m = ClientOf(methyl->position);
    Mouse(POINT{m.x - 14, m.y - 20}, POINT{m.x + 14, m.y + 20});
    ASSERT_EQ(Graphics().size(), 2u);
    SelectAll();
    EXPECT_EQ(Formula(), "C2H6Si") << "a bracket without a count changes nothing";

    BracketAnalysis* analysis = Selection_BracketAnalysis(*Document_Selection(document));
    ASSERT_NE(analysis, nullptr);
    ASSERT_EQ(analysis->Groups().size(), 1u);
    const BracketGroup& group = *analysis->Groups()[0];
    EXPECT_EQ(group.memberSides.size(), 2u);
    ASSERT_EQ(group.crossings.size(), 1u);
    EXPECT_EQ(group.crossings[0].innerAtom, methyl);
    EXPECT_TRUE(group.singleCrossingSide);
    EXPECT_EQ(group.memberSides[0]->groupAtoms, std::set<SVAtom*>{methyl});

    // A multiple group with the count 3, as a document brings it: Me-Si(Me)3.
    for (SVArrow* bracket : Graphics()) bracket->SetBracketUsage(16);
    // Each bracket of the pair shows the usage tag, so each carries the count.
    for (SVArrow* bracket : Graphics())
        bracket->AttachTag("bracketusage", SVObjectTag::MakeStringTag(drawing, "bracketusage", "3"), false);
    document->CommitPendingUndo();
    Document_Selection(document)->ForgetCaches();
    EXPECT_EQ(Formula(), "C4H12Si") << Problems();
    Shot("graphics-bracket-count");
}

} // namespace
