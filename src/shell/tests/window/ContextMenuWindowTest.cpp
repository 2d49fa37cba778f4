// Right clicks in a document window as a user makes them: the popup of the object under the
// pointer opens with that object selected and its items marked for it; the chosen item changes
// the document as one undo step; a dismissed popup changes nothing.
#include "shell/tests/window/ContextWindowFixture.h"

#include <functional>

#include "document/SVSettings.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "graphics/SVTable.h"
#include "shell/ContextMenus.h"
#include "shell/AppMain.h"
#include "shell/GenericLabelMenu.h"
#include "shell/Help.h"
#include "shell/MenuSet.h"
#include "shell/Menus.h"

namespace {

using ctxwin::ContextWindowTest;

constexpr WPARAM kMenuUndo = 48, kMenuSelectAll = 54;

// What the popup showed, and the item the scripted user picks from it.
struct Scripted {
    std::function<uint16_t(Menu*)> pick;
    int16_t shown = 0;
    int calls = 0;
    SVDrawing* clickDrawing = nullptr;
};
Scripted& Script() {
    static Scripted script;
    return script;
}
uint16_t ScriptedTracker(Menu* popup, Point) {
    Scripted& s = Script();
    ++s.calls;
    s.shown = popup ? popup->menuId : 0;
    s.clickDrawing = Mouse_GetDrawing();
    return s.pick ? s.pick(popup) : 0;
}

// Saves the popup menu Windows shows under a name, then ends the menu.
std::string& ShotName() {
    static std::string name;
    return name;
}
void CALLBACK ShootAndDismiss(HWND, UINT, UINT_PTR id, DWORD) {
    HWND popup = FindWindowA("#32768", nullptr);
    if (!popup || !IsWindowVisible(popup)) return;
    KillTimer(nullptr, id);
    const WindowPixels shot = Window_CapturePixels(popup);
    Window_SavePng(shot, SKELVANE_SHELL_SHOTS, ShotName().c_str());
    Script().calls = shot.width > 0 && shot.height > 0 ? 1 : -1;
    EndMenu();
}
// Shows a menu as Windows draws it over the frame and saves its picture.
void ShootMenu(::Menu* menu, const std::string& name) {
    ShotName() = name;
    SetTimer(nullptr, 0, 50, ShootAndDismiss);
    TrackPopupMenu(menu->handle, TPM_LEFTBUTTON, 200, 200, 0, App_FramePort()->window, nullptr);
}

class ContextMenuWindowTest : public ContextWindowTest {
protected:
    void SetUp() override {
        ContextWindowTest::SetUp();
        Menu_ResetIdPools();
        ASSERT_TRUE(Menus_Install());
        ContextMenus_Install();
        Script() = Scripted{};
        ContextMenu_Tracker() = ScriptedTracker;
    }
    void TearDown() override {
        ContextMenu_Tracker() = nullptr;
        GenericLabelMenu_Reset();
        ContextWindowTest::TearDown();
        Menus_Uninstall();
    }
    static uint8_t Mark(int16_t menu, uint16_t id) { return Menu_GetItemMark(Menus_Get(menu), id); }
    static bool Enabled(int16_t menu, uint16_t id) { return Menu_IsItemEnabled(Menus_Get(menu), id); }
    static bool Selected(const SVObject* object) { return !object->SelectedParts().IsEmpty(); }
};

TEST_F(ContextMenuWindowTest, ARightClickOnABondOffersItsKindsAndMakesItDoubleInOneUndoStep) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    const size_t depth = document->UndoDepth();
    bool selectedDuring = false;
    Script().pick = [&](::Menu*) -> uint16_t {
        selectedDuring = Selected(bond) && Selected(bond->atom1) && Selected(bond->atom2);
        EXPECT_EQ(Mark(79, 576), kMarkCheck) << "Single Plain is checked for a plain single bond";
        EXPECT_EQ(Mark(80, 592), kMarkNone);
        EXPECT_FALSE(Enabled(84, 656)) << "Bond Position needs a double bond";
        EXPECT_TRUE(Enabled(97, 720)) << "Topology is offered for a selected bond";
        return 592; // Double, Plain
    };
    RightClick(document, Middle(document, bond));
    EXPECT_EQ(Script().shown, 72) << "the Bond popup";
    EXPECT_TRUE(selectedDuring) << "the bond and its unlabelled atoms are what the command acts on";
    EXPECT_EQ(Script().clickDrawing, document->CurrentDrawing());
    EXPECT_EQ(Mouse_GetDrawing(), nullptr) << "outside the popup there is no click drawing";
    document->CommitPendingUndo();
    EXPECT_EQ(bond->order, 2);
    EXPECT_EQ(document->UndoDepth(), depth + 1) << "one undo step";
    EXPECT_TRUE(Document_Selection(document)->Members().empty()) << "with the bond tool the selection goes again";
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);

    // The pointer moved off the bond, whose hover highlight would cover the lines looked at.
    POINT aside = Middle(document, bond);
    aside.y += 80;
    POINT screen = aside;
    ClientToScreen(document->Port()->window, &screen);
    SetCursorPos(screen.x, screen.y);
    SendMessageA(document->Port()->window, WM_MOUSEMOVE, 0, MAKELPARAM(aside.x, aside.y));
    Show(document);
    const WindowPixels shot = Window_CapturePixels(document->Port()->window);
    ASSERT_TRUE(Window_SavePng(shot, SKELVANE_SHELL_SHOTS, "context-bond-double"));
    // A double bond drawn beside the centre line shows a second line a few pixels off it.
    const POINT mid = Middle(document, bond);
    int dark = 0;
    for (int dy = -20; dy <= 20; ++dy)
        dark += ctxwin::IsDark(shot, mid.x, mid.y + dy, 0) && !ctxwin::IsDark(shot, mid.x, mid.y + dy - 1, 0);
    EXPECT_EQ(dark, 2) << "two lines cross the column through the bond's middle";

    Script().pick = [&](::Menu*) -> uint16_t {
        EXPECT_EQ(Mark(80, 592), kMarkCheck) << "now Double Plain is checked";
        EXPECT_EQ(Mark(84, 656), kMarkCheck) << "in the automatic position";
        return 0;
    };
    RightClick(document, Middle(document, bond));
    Menu(kMenuUndo);
    EXPECT_EQ(bond->order, 1) << "Undo makes it single again";
}

// Inside a table cell the click is the cell drawing's: its bond's popup, and the change is made
// there as one undo step.
TEST_F(ContextMenuWindowTest, ARightClickOnABondInATableCellActsInTheCell) {
    Document* document = NewWindow();
    ASSERT_NE(document, nullptr);
    SVDrawing* page = document->CurrentDrawing();
    const Rect area = Document_DrawingAreaRect(*document);
    const double s = Scale(document);
    const DPoint corner{View_PixelToDocY(*page->View(), area.top + 60), View_PixelToDocX(*page->View(), area.left + 60)};
    SVTable* table = nullptr;
    SVBond* bond = nullptr;
    const DPoint a{corner.y + 200 * s, corner.x + 210 * s}, b{corner.y + 240 * s, corner.x + 290 * s};
    {
        SVUndoSuspender off(document);
        table = Drawing_CreateTable(page, -1);
        ASSERT_NE(table, nullptr);
        table->SetBounds(DRect{corner.y, corner.x, corner.y + 320 * s, corner.x + 320 * s});
        SVDrawing* cell = table->Cell(3);
        ASSERT_NE(cell, nullptr);
        SVAtom* first = cell->CreateAtom(table->MapPointToCell(3, a), nullptr, -1);
        SVAtom* second = cell->CreateAtom(table->MapPointToCell(3, b), nullptr, -1);
        bond = cell->CreateBond(first, second, 1, 1, -1, -1, -1);
    }
    ASSERT_NE(bond, nullptr);
    document->CommitPendingUndo();
    const size_t depth = document->UndoDepth();
    Script().pick = [](::Menu*) -> uint16_t { return 592; }; // Double, Plain
    Show(document); // drawn as the user sees it before the click
    RightClick(document, Client(document, DPoint{(a.y + b.y) / 2, (a.x + b.x) / 2}));
    EXPECT_EQ(Script().shown, 72) << "the Bond popup";
    EXPECT_EQ(Script().clickDrawing, table->Cell(3)) << "the click drawing is the cell's";
    document->CommitPendingUndo();
    EXPECT_EQ(bond->order, 2);
    EXPECT_EQ(document->UndoDepth(), depth + 1);
    Menu(kMenuUndo);
    EXPECT_EQ(bond->order, 1) << "Undo makes it single again";
}

TEST_F(ContextMenuWindowTest, AnAtomsQueryValueIsSetOnceAndTheSameValueAgainPostsNothing) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    SVAtom* atom = bond->atom1;
    atom->substituentMode = 3;
    atom->substituentCount = 2;
    Script().pick = [&](::Menu*) -> uint16_t {
        EXPECT_TRUE(Selected(atom));
        EXPECT_FALSE(Selected(bond->atom2)) << "only the atom under the pointer";
        EXPECT_EQ(Mark(89, 765), kMarkCheck) << "Exactly: 2";
        EXPECT_EQ(Mark(89, 752), kMarkNone);
        EXPECT_EQ(Mark(96, 881), kMarkCheck) << "Abnormal Valence lists Not Allowed first";
        return 757; // Free Sites: 4
    };
    const size_t depth = document->UndoDepth();
    RightClick(document, Client(document, atom->position));
    document->CommitPendingUndo();
    EXPECT_EQ(Script().shown, 71) << "the popup of an atom without a label";
    EXPECT_EQ(atom->substituentMode, 1);
    EXPECT_EQ(atom->substituentCount, 4);
    ASSERT_EQ(document->UndoDepth(), depth + 1);
    EXPECT_EQ(document->UndoCode(), 213) << "Atom Properties";

    Script().pick = [](::Menu*) -> uint16_t { return 757; };
    RightClick(document, Client(document, atom->position));
    document->CommitPendingUndo();
    EXPECT_EQ(document->UndoDepth(), depth + 1) << "choosing the value it has posts nothing";

    Menu(kMenuUndo);
    EXPECT_EQ(atom->substituentMode, 3) << "Undo brings back the earlier query value";
    EXPECT_EQ(atom->substituentCount, 2);
}

TEST_F(ContextMenuWindowTest, InsideTheFrameOfASelectionTheSelectionPopupMarksMixedValuesAndSetsAll) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    bond->atom1->ringBondCount = 2;
    bond->atom2->ringBondCount = 4;
    Document_SetTool(document, TypeToolLasso, -1);
    Menu(kMenuSelectAll);
    Show(document);
    Script().pick = [&](::Menu*) -> uint16_t {
        EXPECT_EQ(Mark(91, 803), kMarkMixed) << "Simple Ring on one atom";
        EXPECT_EQ(Mark(91, 805), kMarkMixed) << "Spiro or Higher on the other";
        EXPECT_EQ(Mark(91, 800), kMarkNone);
        EXPECT_FALSE(Enabled(78, 235)) << "no two atoms lie on each other: no Join";
        ShootMenu(Menus_Get(91), "context-ring-bond-count-mixed");
        return 801; // No Ring Bonds
    };
    const size_t depth = document->UndoDepth();
    RightClick(document, Client(document, bond->atom2->position));
    document->CommitPendingUndo();
    EXPECT_EQ(Script().shown, 78) << "over an atom of a larger selection: the Selection popup";
    EXPECT_EQ(bond->atom1->ringBondCount, 0);
    EXPECT_EQ(bond->atom2->ringBondCount, 0);
    EXPECT_EQ(document->UndoDepth(), depth + 1) << "both atoms change in one undo step";
    EXPECT_TRUE(Selected(bond)) << "with the selection tool the selection stays";
}

TEST_F(ContextMenuWindowTest, SelectInTheMoleculeSubmenuSelectsTheWholeMoleculeWithTheSelectionTool) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    Script().pick = [&](::Menu*) -> uint16_t {
        EXPECT_TRUE(Enabled(85, 675)) << "an atom goes with the selection: the Molecule items are offered";
        return 675;
    };
    RightClick(document, Client(document, bond->atom2->position));
    EXPECT_EQ(Script().shown, 71);
    EXPECT_EQ(ToolState().type, TypeToolLasso);
    EXPECT_TRUE(Selected(bond) && Selected(bond->atom1) && Selected(bond->atom2)) << "the whole molecule";
}

TEST_F(ContextMenuWindowTest, EmptyPaperShowsTheDocumentPopupAndDismissingItChangesNothing) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    const size_t depth = document->UndoDepth();
    Script().pick = [&](::Menu*) -> uint16_t {
        EXPECT_FALSE(Enabled(76, 50)) << "nothing selected: no Cut";
        EXPECT_TRUE(Enabled(76, 54)) << "Select All";
        return 0;
    };
    const Rect page = Document_DrawingAreaRect(*document);
    const Point origin = Port_GetOrigin(document->Port());
    RightClick(document, POINT{page.left - origin.h + 400, page.top - origin.v + 350});
    EXPECT_EQ(Script().shown, 76);
    EXPECT_EQ(document->UndoDepth(), depth);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << "a dismissed popup shows no alert";
}

TEST_F(ContextMenuWindowTest, AGenericLabelFromTheFileLabelsTheAtom) {
    const std::string path = std::string(SKELVANE_SHELL_SHOTS) + "/generic-labels.txt";
    {
        std::ofstream out(path, std::ios::binary);
        out << "# generic labels\r\nR\tany substituent\r\n-Halogens\r\nH;al\thalogen\r\n";
    }
    GenericLabelMenu_Reset();
    GenericLabelMenu_Path() = path;
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVAtom* atom = FirstBond(document)->atom1;
    uint16_t chosen = 0;
    Script().pick = [&](::Menu*) -> uint16_t {
        ::Menu* generic = Menus_Get(kMenuGenericLabel);
        EXPECT_EQ(Menu_CountItems(generic), 2) << "one label and one submenu";
        chosen = Menu_GetItemCommand(generic, 1);
        EXPECT_EQ(Menu_GetItemText(generic, chosen), "R");
        return chosen;
    };
    RightClick(document, Client(document, atom->position));
    ASSERT_NE(chosen, 0);
    ASSERT_NE(atom->Label(), nullptr);
    EXPECT_EQ(atom->Label()->Text(), "R") << "the part after the tab only describes the label";

    Script().pick = [&](::Menu*) -> uint16_t {
        ::Menu* halogens = Menu_FindByHandle(GetSubMenu(Menus_Get(kMenuGenericLabel)->handle, 1));
        EXPECT_NE(halogens, nullptr) << "a line \"-Halogens\" makes a submenu";
        return halogens ? Menu_GetItemCommand(halogens, 1) : 0;
    };
    RightClick(document, Client(document, atom->position));
    GenericLabelMenu_Path().clear();
    EXPECT_EQ(Script().shown, 70) << "a labelled atom has the popup with the text submenus";
    ASSERT_NE(atom->Label(), nullptr);
    EXPECT_EQ(atom->Label()->Text(), "Hal") << "the semicolon is not inserted";
    const std::vector<SVLabelRun> runs = atom->Label()->Runs();
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back().start, 1) << "the style changes where the semicolon stood";
    EXPECT_EQ(runs.back().face & 0x40, 0x40);
    GenericLabelMenu_Reset();
}

TEST_F(ContextMenuWindowTest, ABracketsUsageAndKindChangeFromItsPopupAndUndoTogether) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    const DPoint top{bond->atom1->position.y - 300, bond->atom2->position.x + 900};
    SVArrow* bracket = Drawing_CreateGraphic(document->CurrentDrawing(), 74);
    ASSERT_NE(bracket, nullptr);
    bracket->SetPoints(top, DPoint{top.y + 1200, top.x});
    document->CommitPendingUndo();
    Show(document);
    Script().pick = [&](::Menu*) -> uint16_t {
        EXPECT_EQ(Mark(101, 1056), kMarkCheck) << "Brackets";
        EXPECT_EQ(Mark(102, 1072), kMarkCheck) << "usage unspecified";
        EXPECT_FALSE(Enabled(104, 1121)) << "no two bonds cross it: no flip type";
        return 1075; // Copolymer (co)
    };
    const size_t depth = document->UndoDepth();
    RightClick(document, Client(document, DPoint{top.y + 600, top.x}));
    document->CommitPendingUndo();
    ASSERT_EQ(Script().shown, 101) << "the Bracket popup";
    EXPECT_EQ(bracket->bracketUsage, 6);
    EXPECT_EQ(document->UndoDepth(), depth + 1);

    Script().pick = [](::Menu*) -> uint16_t { return 1057; }; // Parentheses
    RightClick(document, Client(document, DPoint{top.y + 600, top.x}));
    document->CommitPendingUndo();
    EXPECT_EQ(bracket->code, 125);
    Menu(kMenuUndo);
    EXPECT_EQ(bracket->code, 74) << "Undo gives the brackets back";
    Menu(kMenuUndo);
    EXPECT_EQ(bracket->bracketUsage, 0) << "and then the usage";
}

TEST_F(ContextMenuWindowTest, AnAtomWithAWarningOffersToHideItsWarningForThisShowingOnly) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVAtom* atom = FirstBond(document)->atom1;
    Prefs_App().showChemicalWarnings = 1;
    document->CurrentDrawing()->SetCheckList({SVCheckEntry{atom, 1, "Unusual valence."}});
    ::Menu* popup = Menus_Get(71);
    const int32_t items = Menu_CountItems(popup);
    Script().pick = [&](::Menu* shown) -> uint16_t {
        EXPECT_EQ(Menu_GetItemText(shown, Menu_GetItemCommand(shown, 1)), "Display Warnings");
        EXPECT_EQ(Menu_GetItemText(shown, Menu_GetItemCommand(shown, 2)), "Explain This Warning");
        EXPECT_TRUE(Menu_IsSeparator(shown, 3));
        EXPECT_EQ(Menu_GetItemMark(shown, Menu_GetItemCommand(shown, 1)), kMarkCheck) << "its warning shows";
        return Menu_GetItemCommand(shown, 1);
    };
    RightClick(document, Client(document, atom->position));
    Prefs_App().showChemicalWarnings = 0;
    EXPECT_TRUE(atom->IgnoresWarnings()) << "Display Warnings turned the atom's warning marks off";
    EXPECT_EQ(Menu_CountItems(popup), items) << "the warning items live for one showing";
}

TEST_F(ContextMenuWindowTest, InHelpModeTheChosenItemShowsHelpAndChangesNothing) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    const HtmlHelpFunction savedHelp = Help_HtmlHelp();
    const HelpFolders savedFolders = Help_Folders();
    static std::vector<DWORD_PTR> topics;
    topics.clear();
    Help_HtmlHelp() = [](HWND, const char*, UINT, DWORD_PTR data) -> HWND {
        topics.push_back(data);
        return reinterpret_cast<HWND>(1);
    };
    const std::string folder = std::string(SKELVANE_SHELL_SHOTS) + "\\";
    Help_Folders() = HelpFolders{folder, folder};
    { std::ofstream(folder + "SkelvaneQuellonHelp.chm") << "help"; }
    const size_t depth = document->UndoDepth();
    App_HelpMode = true;
    Script().pick = [](::Menu*) -> uint16_t { return 592; };
    RightClick(document, Middle(document, bond));
    Help_HtmlHelp() = savedHelp;
    Help_Folders() = savedFolders;
    EXPECT_FALSE(App_HelpMode) << "the choice ends help mode";
    EXPECT_EQ(bond->order, 1) << "nothing is executed";
    EXPECT_EQ(document->UndoDepth(), depth);
    ASSERT_FALSE(topics.empty());
    EXPECT_EQ(topics.front(), 592u) << "the help topic of the chosen command";
}

TEST_F(ContextMenuWindowTest, ShowAtomNumberTurnsOnThenOffAndEditLabelOpensTheAtomsLabel) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVAtom* atom = FirstBond(document)->atom2;
    const POINT at = Client(document, atom->position);
    Script().pick = [](::Menu*) -> uint16_t {
        EXPECT_EQ(Mark(71, 429), kMarkNone) << "atom numbers are not shown yet";
        return 429;
    };
    RightClick(document, at);
    document->CommitPendingUndo();
    EXPECT_TRUE(atom->GetSetting(SVSettingId::ShowAtomNumber).intValue != 0);
    EXPECT_EQ(document->UndoCode(), 225) << "Settings Change";
    Script().pick = [](::Menu*) -> uint16_t {
        EXPECT_EQ(Mark(71, 429), kMarkCheck);
        return 429;
    };
    RightClick(document, at);
    EXPECT_FALSE(atom->GetSetting(SVSettingId::ShowAtomNumber).intValue != 0) << "chosen while checked: off";

    Script().pick = [](::Menu*) -> uint16_t { return 416; };
    RightClick(document, at);
    ASSERT_NE(document->ActiveText(), nullptr) << "Edit Label edits the atom's new label in place";
    EXPECT_EQ(document->ActiveText()->OwnerAtom(), atom);
}

TEST_F(ContextMenuWindowTest, DoubleBondStylesAndPositionsKeepOrDropTheirBitsAsOffered) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    struct Case {
        int8_t before;
        uint16_t command;
        int8_t after;
        const char* what;
    };
    // 0x10 bold, 0x20 either, 0x08 explicit position, 0x02 centred.
    const Case cases[] = {
        {0x10 | 0x08 | 0x02, 593, 0x10 | 0x08 | 0x02, "Bold on a bold bond keeps its position"},
        {0x08 | 0x02, 593, 0x10, "Bold on a plain positioned bond resets the position"},
        {0x20, 658, 0x08 | 0x02, "a position drops the either style"},
        {0x10, 656, 0x10, "Automatic keeps the bold style"},
    };
    for (const Case& c : cases) {
        bond->displayType = c.before;
        bond->order = 2;
        Script().pick = [&](::Menu*) -> uint16_t { return c.command; };
        RightClick(document, Middle(document, bond));
        document->CommitPendingUndo();
        EXPECT_EQ(bond->displayType, c.after) << c.what;
        EXPECT_EQ(bond->order, 2) << c.what;
    }
}

TEST_F(ContextMenuWindowTest, TwoSelectedAtomsDroppedOntoEachOtherOfferJoin) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    const double tolerance = bond->atom1->GetHitTolerance();
    ASSERT_GT(tolerance, 0.0);
    bond->atom2->position = DPoint{bond->atom1->position.y + tolerance / 2, bond->atom1->position.x + tolerance / 2};
    bond->atom2->MarkChanged();
    Document_SetTool(document, TypeToolLasso, -1);
    Menu(kMenuSelectAll);
    Show(document);
    bool offered = false;
    Script().pick = [&](::Menu*) -> uint16_t {
        offered = Enabled(78, 235);
        return 0;
    };
    RightClick(document, Client(document, bond->atom1->position));
    ASSERT_EQ(Script().shown, 78);
    EXPECT_TRUE(offered) << "Join";
}

// The popup as Windows shows it: tracked over the frame at the pointer, dismissed by the user.
TEST_F(ContextMenuWindowTest, ThePopupIsTrackedAtThePointerAndDismissingItRunsNothing) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    ContextMenu_Tracker() = nullptr;
    ShotName() = "context-bond-popup";
    SetTimer(nullptr, 0, 50, ShootAndDismiss);
    RightClick(document, Middle(document, bond));
    EXPECT_EQ(Script().calls, 1) << "the popup showed";
    EXPECT_EQ(bond->order, 1);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
}

} // namespace
