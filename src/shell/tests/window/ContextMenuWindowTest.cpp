// Right clicks in a document window as a user makes them: the popup of the object under the
// pointer opens with that object selected and its items marked for it; the chosen item changes
// the document as one undo step; a dismissed popup changes nothing.
#include "shell/tests/window/ContextWindowFixture.h"

#include <functional>

#include "document/SVSettings.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "graphics/SVTable.h"
#include "analysis/ChemicalAnalysis.h"
#include "clipboard/Clipboard.h"
#include "document/SVGroup.h"
#include "framework/FileSpec.h"
#include "shell/ContextMenus.h"
#include "shell/AppMain.h"
#include "app/DocumentBinding.h"
#include "shell/GenericLabelMenu.h"
#include "shell/Help.h"
#include "shell/MenuSet.h"
#include "shell/Menus.h"
#include "shell/TextNotationCommands.h"
#include "shell/tests/window/WindowTestSupport.h"

namespace {

using ctxwin::ContextWindowTest;

// Ids like this one travel the same path as a popup's choice: the test sends them through Menu(),
// as it does kMenuUndo.
constexpr WPARAM kMenuPasteSmiles = 336;

// What the popup showed, and the item the scripted user picks from it.
struct Scripted {
    // Runs while the popup counts as open, so expectations inside it see the selection and the
    // marks of that moment. It returns the chosen command id. An id of 0, or leaving the function
    // unset, stands for a dismissed popup.
    std::function<uint16_t(Menu*)> pick;
    int16_t shown = 0;
    // The scripted tracker counts up here. ShootAndDismiss overwrites the count with 1 for a
    // picture with a size and -1 for an empty one.
    int calls = 0;
    // Taken while the popup is open, because after it closes Mouse_GetDrawing() is null again and
    // the test could no longer tell which drawing was clicked.
    SVDrawing* clickDrawing = nullptr;
};
// One shared static, because the tracker and the timer callback are plain functions that cannot
// capture a test's locals. It outlives each test, so SetUp assigns a fresh Scripted before use.
Scripted& Script() {
    static Scripted script;
    return script;
}
// Takes the place of Windows' own menu tracking while the fixture has it installed: nothing is
// drawn and no message loop runs. The shown menu and click drawing are recorded before pick is
// called, so pick may already read them. A null popup is recorded as menu 0.
uint16_t ScriptedTracker(Menu* popup, Point) {
    Scripted& s = Script();
    ++s.calls;
    s.shown = popup ? popup->menuId : 0;
    s.clickDrawing = Mouse_GetDrawing();
    return s.pick ? s.pick(popup) : 0;
}

// Declared ahead because the warning test uses it before the helpers further down are defined.
int32_t FreeCommandIds();

// Saves the popup menu Windows shows under a name, then ends the menu.
std::string& ShotName() {
    static std::string name;
    return name;
}
// A timer procedure that runs inside the menu's own modal loop, which goes on dispatching timer
// messages while TrackPopupMenu blocks. "#32768" is the window class Windows gives its popup
// menus.
void CALLBACK ShootAndDismiss(HWND, UINT, UINT_PTR id, DWORD) {
    HWND popup = FindWindowA("#32768", nullptr);
    // The menu may not be on screen at the first tick. Returning without stopping the timer makes
    // the next tick, 50 ms later, look again.
    if (!popup || !IsWindowVisible(popup)) return;
    // The timer belongs to no window, so it is stopped by the id handed to this callback. Left
    // running, it would go on ticking and dismiss a menu opened later.
    KillTimer(nullptr, id);
    const WindowPixels shot = Window_CapturePixels(popup);
    Window_SavePng(shot, SKELVANE_SHELL_SHOTS, ShotName().c_str());
    // A verdict rather than a count: ThePopupIsTrackedAtThePointerAndDismissingItRunsNothing
    // expects 1 here. A value of 0 would mean that the callback never found a popup.
    Script().calls = shot.width > 0 && shot.height > 0 ? 1 : -1;
    // Ends the modal loop so that the blocked TrackPopupMenu call returns with nothing chosen.
    // Without it the test would wait for a user.
    EndMenu();
}
// Shows a menu as Windows draws it over the frame and saves its picture.
void ShootMenu(::Menu* menu, const std::string& name) {
    // The name and the timer must both be in place before TrackPopupMenu, which does not return
    // until the menu is closed. The picture and the closing both happen in ShootAndDismiss during
    // that call.
    ShotName() = name;
    SetTimer(nullptr, 0, 50, ShootAndDismiss);
    TrackPopupMenu(menu->handle, TPM_LEFTBUTTON, 200, 200, 0, App_FramePort()->window, nullptr);
}

class ContextMenuWindowTest : public ContextWindowTest {
protected:
    // The script is emptied before the tracker is installed, so no pick of an earlier test,
    // holding references to that test's dead locals, can be called. A failed Menus_Install ends
    // SetUp at once, and the test body is then skipped, while TearDown still runs.
    void SetUp() override {
        ContextWindowTest::SetUp();
        Menu_ResetIdPools();
        ASSERT_TRUE(Menus_Install());
        ContextMenus_Install();
        TextNotationCommands_Register();
        Script() = Scripted{};
        ContextMenu_Tracker() = ScriptedTracker;
    }
    // A null tracker gives tracking back to Windows, which
    // ThePopupIsTrackedAtThePointerAndDismissingItRunsNothing also relies on.
    void TearDown() override {
        ContextMenu_Tracker() = nullptr;
        GenericLabelMenu_Reset();
        ContextWindowTest::TearDown();
        Menus_Uninstall();
    }
    // Looks the menu up by its id among the installed ones, so a pick can read a submenu that is
    // not the popup itself, for example items of menu 79 while popup 72 is shown.
    static uint8_t Mark(int16_t menu, uint16_t id) { return Menu_GetItemMark(Menus_Get(menu), id); }
    static bool Enabled(int16_t menu, uint16_t id) { return Menu_IsItemEnabled(Menus_Get(menu), id); }
    // Any selected part counts, not only the whole object.
    static bool Selected(const SVObject* object) { return !object->SelectedParts().IsEmpty(); }
};

// Drives one full round: the popup marks the present kind, the pick changes it, the window shows
// two lines, a second popup marks the new kind, and Undo takes it back. The second popup is
// dismissed, so the step on top of the undo stack is still the change to a double bond.
TEST_F(ContextMenuWindowTest, ARightClickOnABondOffersItsKindsAndMakesItDoubleInOneUndoStep) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    const size_t depth = document->UndoDepth();
    bool selectedDuring = false;
    Script().pick = [&](::Menu*) -> uint16_t {
        // Stored from inside the popup because the bond tool drops the selection once the command
        // is done. Read after the click, it would be false.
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
    // Closes the step still being gathered, so that UndoDepth counts it. The tests do this before
    // they compare the depth with the value taken before the click.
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
    // The real cursor is moved as well as the message sent, so code that asks Windows for the
    // pointer and code that reads the message both find it 80 pixels below the bond's middle.
    SetCursorPos(screen.x, screen.y);
    SendMessageA(document->Port()->window, WM_MOUSEMOVE, 0, MAKELPARAM(aside.x, aside.y));
    Show(document);
    const WindowPixels shot = Window_CapturePixels(document->Port()->window);
    ASSERT_TRUE(Window_SavePng(shot, SKELVANE_SHELL_SHOTS, "context-bond-double"));
    // A double bond drawn beside the centre line shows a second line a few pixels off it.
    const POINT mid = Middle(document, bond);
    int dark = 0;
    // Counts the places where a light pixel is followed by a dark one below it, so a line several
    // pixels thick counts once. With dark rows at -1 to 1 and at 6 to 7 the count is 2: one at -1
    // and one at 6.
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
    // Points are given as y, then x. In a table 320 pixels wide and high the cells meet at 160, so
    // 200 to 240 down and 210 to 290 across both lie in the bottom right cell, which is cell 3.
    const DPoint a{corner.y + 200 * s, corner.x + 210 * s}, b{corner.y + 240 * s, corner.x + 290 * s};
    {
        // Keeps the table and its bond from becoming undo steps of their own. The scope closes
        // before the depth is taken, so the command chosen in the popup is recorded as usual.
        SVUndoSuspender off(document);
        table = Drawing_CreateTable(page, -1);
        ASSERT_NE(table, nullptr);
        table->SetBounds(DRect{corner.y, corner.x, corner.y + 320 * s, corner.x + 320 * s});
        SVDrawing* cell = table->Cell(3);
        ASSERT_NE(cell, nullptr);
        SVAtom* first = cell->CreateAtom(table->MapPointToCell(3, a), nullptr, -1);
        // An atom in a cell is placed in the cell's own units, so the page point is mapped first.
        // The click further down uses the unmapped page points, as a pointer over the page would.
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
    // Mode and count together decide the marked item. In these tests mode 1 with count n is item
    // 753 + n and mode 3 with count n is item 763 + n: count 2 in mode 3 is marked at 765, and
    // choosing 757 gives mode 1 and count 4.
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

    // Choosing the present value must not even leave an empty step. The Undo below would then take
    // back that empty step and the query value would stay at 1 and 4.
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
    // Menu 91 puts a count n at item 801 + n, so these two counts are marked at 803 and 805, and
    // choosing 801 sets both atoms to 0. Item 800 stays unmarked because neither atom holds its
    // value.
    bond->atom1->ringBondCount = 2;
    bond->atom2->ringBondCount = 4;
    // The selection tool must be set first: with the bond tool the selection would be dropped
    // after the command, and the last expectation needs it kept.
    Document_SetTool(document, TypeToolLasso, -1);
    Menu(kMenuSelectAll);
    Show(document);
    Script().pick = [&](::Menu*) -> uint16_t {
        EXPECT_EQ(Mark(91, 803), kMarkMixed) << "Simple Ring on one atom";
        EXPECT_EQ(Mark(91, 805), kMarkMixed) << "Spiro or Higher on the other";
        EXPECT_EQ(Mark(91, 800), kMarkNone);
        EXPECT_FALSE(Enabled(78, 235)) << "no two atoms lie on each other: no Join";
        // Called from within the pick, while the marks set for this popup are still on the menu.
        // It also overwrites Script().calls, which this test does not read.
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

// The click starts with the bond tool and with only the atom under the pointer in play. The
// command must both switch the tool and widen the selection to the bond and its other atom.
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
    // Counts 400 pixels right and 350 down from the corner of the drawing area, to land on paper
    // away from the bond. Subtracting the port's origin turns the area's coordinates into client
    // pixels.
    RightClick(document, POINT{page.left - origin.h + 400, page.top - origin.v + 350});
    EXPECT_EQ(Script().shown, 76);
    EXPECT_EQ(document->UndoDepth(), depth);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << "a dismissed popup shows no alert";
}

TEST_F(ContextMenuWindowTest, AGenericLabelFromTheFileLabelsTheAtom) {
    const std::string path = std::string(SKELVANE_SHELL_SHOTS) + "/generic-labels.txt";
    {
        // Binary mode writes the line ends exactly as given. The enclosing scope closes the
        // stream, so the whole file is on disk before the popup reads it.
        std::ofstream out(path, std::ios::binary);
        out << "# generic labels\r\nR\tany substituent\r\n-Halogens\r\nH;al\thalogen\r\n";
    }
    // Forgets what an earlier showing built, so that the next popup reads the file named on the
    // following line.
    GenericLabelMenu_Reset();
    GenericLabelMenu_Path() = path;
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVAtom* atom = FirstBond(document)->atom1;
    // Stays 0 unless the pick ran and found a command, which the assertion after the click checks
    // before the label is looked at.
    uint16_t chosen = 0;
    Script().pick = [&](::Menu*) -> uint16_t {
        ::Menu* generic = Menus_Get(kMenuGenericLabel);
        // Four lines give two items: the line starting with # gives none, "R" gives one,
        // "-Halogens" opens a submenu, and the line after that goes into the submenu.
        EXPECT_EQ(Menu_CountItems(generic), 2) << "one label and one submenu";
        chosen = Menu_GetItemCommand(generic, 1);
        EXPECT_EQ(Menu_GetItemText(generic, chosen), "R");
        return chosen;
    };
    RightClick(document, Client(document, atom->position));
    ASSERT_NE(chosen, 0);
    ASSERT_NE(atom->Label(), nullptr);
    EXPECT_EQ(atom->Label()->Text(), "R") << "the part after the tab only describes the label";

    // Windows counts positions from 0, so GetSubMenu with 1 is the second item, the submenu.
    // Menu_GetItemCommand counts from 1, so its 1 is the first entry. If no submenu is found the
    // pick returns 0 and the popup is dismissed, leaving the expectations to report it.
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
    // "H;al" becomes "Hal". The semicolon stood after one character, so the last run starts at 1
    // and covers "al".
    EXPECT_EQ(runs.back().start, 1) << "the style changes where the semicolon stood";
    EXPECT_EQ(runs.back().face & 0x40, 0x40);
    GenericLabelMenu_Reset();
}

TEST_F(ContextMenuWindowTest, ABracketsUsageAndKindChangeFromItsPopupAndUndoTogether) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    // A vertical bracket 900 units right of the bond's second atom and 1200 units long. No bond
    // reaches it, which is why Flip Type is greyed, and the clicks at 600 units down hit its
    // middle.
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
    // The two popups make two separate steps, so the two Undo commands at the end take back the
    // kind first and the usage second. Code 74 is the pair of brackets and 125 the parentheses.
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
    // Counted before any showing, as the measure for whether the inserted warning items were taken
    // out again.
    const int32_t items = Menu_CountItems(popup);
    // A first showing builds the generic-label menu, whose items keep their ids for the run.
    RightClick(document, Client(document, atom->position));
    // Taken only after a first, dismissed showing. Counted earlier, the ids that the generic-label
    // menu keeps would look like ids the warning items had failed to give back.
    const int32_t freeIds = FreeCommandIds();
    Script().pick = [&](::Menu* shown) -> uint16_t {
        EXPECT_EQ(Menu_GetItemText(shown, Menu_GetItemCommand(shown, 1)), "Display Warnings");
        EXPECT_EQ(Menu_GetItemText(shown, Menu_GetItemCommand(shown, 2)), "Explain This Warning");
        EXPECT_TRUE(Menu_IsSeparator(shown, 3));
        EXPECT_EQ(Menu_GetItemMark(shown, Menu_GetItemCommand(shown, 1)), kMarkCheck) << "its warning shows";
        return Menu_GetItemCommand(shown, 1);
    };
    RightClick(document, Client(document, atom->position));
    // The preference is shared by the whole program, so it is put back before the expectations and
    // not left on for later tests.
    Prefs_App().showChemicalWarnings = 0;
    EXPECT_TRUE(atom->IgnoresWarnings()) << "Display Warnings turned the atom's warning marks off";
    EXPECT_EQ(Menu_CountItems(popup), items) << "the warning items live for one showing";
    EXPECT_EQ(FreeCommandIds(), freeIds) << "and give their ids back";
}

TEST_F(ContextMenuWindowTest, InHelpModeTheChosenItemShowsHelpAndChangesNothing) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    // The help function and the folders are program-wide, so they are kept here and put back
    // straight after the click, before any assertion can leave the test.
    const HtmlHelpFunction savedHelp = Help_HtmlHelp();
    const HelpFolders savedFolders = Help_Folders();
    // Static because the replacement below must convert to a plain function pointer and so cannot
    // capture. It is cleared next, as a static would carry topics over when the test is repeated
    // in one run.
    static std::vector<DWORD_PTR> topics;
    topics.clear();
    Help_HtmlHelp() = [](HWND, const char*, UINT, DWORD_PTR data) -> HWND {
        topics.push_back(data);
        // A null result from HtmlHelp means failure, so a made-up handle that is not null lets the
        // caller take the help window as opened.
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
    // Worked out once and used for all three clicks, since neither showing the number nor editing
    // the label moves the atom.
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
    // The item is a switch: the same command 429 that turned the number on in the first showing
    // turns it off when the item is already checked.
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
    // In numbers, the rows go from 0x1A to 0x1A, from 0x0A to 0x10, from 0x20 to 0x0A and from
    // 0x10 to 0x10. The first two choose the same command, so only the bold bit decides whether
    // the position bits survive.
    for (const Case& c : cases) {
        // Both fields are written afresh in every round, so a row does not depend on the result of
        // the row before it.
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
    // Half the tolerance on each axis leaves the atoms about 0.7 of the tolerance apart: with a
    // tolerance of 10 they are 5 and 5 away, a distance of about 7.1. They count as lying on each
    // other without being at the same point.
    bond->atom2->position = DPoint{bond->atom1->position.y + tolerance / 2, bond->atom1->position.x + tolerance / 2};
    // The position was written directly into the atom, so the change has to be announced by hand
    // before the window is shown again.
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
    // Takes out the scripted tracker, so this test goes through the real menu loop and
    // Script().pick is not asked.
    ContextMenu_Tracker() = nullptr;
    ShotName() = "context-bond-popup";
    // Set before the click because RightClick does not come back while the popup is open. The
    // callback runs in between and closes it.
    SetTimer(nullptr, 0, 50, ShootAndDismiss);
    RightClick(document, Middle(document, bond));
    EXPECT_EQ(Script().calls, 1) << "the popup showed";
    EXPECT_EQ(bond->order, 1);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
}

// Ids the run-time pool can still hand out.
int32_t FreeCommandIds() {
    std::vector<uint16_t> taken;
    // Drains the pool: an id of 0 says that none is left, and the number taken is the number that
    // was free.
    while (const uint16_t id = Menu_AllocCommandId())
        taken.push_back(id);
    // Every id goes back, the last one taken first, so a pool that hands out the most recently
    // returned id next ends up in the order it started with.
    for (auto id = taken.rbegin(); id != taken.rend(); ++id)
        Menu_FreeCommandId(*id);
    return static_cast<int32_t>(taken.size());
}

// A second bond dragged below the first one.
SVBond* DragSecondBond(Document* document) {
    // Draws with whatever tool is current, so it has to be called while the bond tool is still
    // set. The tests that use it switch to the selection tool only afterwards.
    const Rect page = Document_DrawingAreaRect(*document);
    const Point origin = Port_GetOrigin(document->Port());
    const POINT from{page.left - origin.h + 80, page.top - origin.v + 260};
    docwin::Drag(document->Port()->window, from, POINT{from.x + 120, from.y + 30});
    docwin::Pump();
    document->CommitPendingUndo();
    // Leaves nothing selected, so that the next right click decides by itself what is under the
    // pointer.
    document->UnselectAllQuietly();
    const auto& bonds = document->CurrentDrawing()->KindList(SVObjectKind::Bond);
    // Null unless the drawing now holds exactly two bonds, for instance when the drag drew
    // nothing. The callers assert on it before using the bond.
    return bonds.size() == 2 ? static_cast<SVBond*>(bonds[1]) : nullptr;
}

// A group of a bond with its atoms, made as the Group command leaves it.
SVGroup* GroupOf(Document* document, SVBond* bond) {
    // The group is part of the test's setting, so no undo step is made for it and the depth taken
    // later counts only the command.
    SVUndoSuspender off(document);
    SVGroup* group = document->CurrentDrawing()->CreateGroup(-1);
    if (!group) return nullptr;
    // The atoms are added by name as well as the bond, so membership does not depend on whether
    // adding a bond would bring its atoms along.
    for (SVObject* member : {static_cast<SVObject*>(bond->atom1), static_cast<SVObject*>(bond->atom2),
                             static_cast<SVObject*>(bond)})
        group->AddMember(member);
    return group;
}

// The array parameter accepts only four characters and the closing zero, so a shorter code fails
// to compile. That is why "SLN " is written with its trailing space.
std::string ClipboardBytes(const char (&type)[5]) {
    return VwClipboard::Instance().GetData(TypeCode_Make(type));
}

// A document whose file is locked cannot be changed: every right click shows the Molecule popup,
// which copies but neither cuts nor clears.
TEST_F(ContextMenuWindowTest, AnUnchangeableDocumentOffersOnlyTheMoleculePopupWithoutCutOrClear) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    const std::string path = std::string(SKELVANE_SHELL_SHOTS) + "/locked-context.svx";
    { std::ofstream(path, std::ios::binary) << "locked"; }
    VwFileSpec spec;
    spec.SetPath(path);
    Document_SetFileSpec(document, &spec);
    Document_SetReadOnly(document, true);
    // Checks the setting itself: if the document could still be changed, the greyed items below
    // would prove nothing about a locked file.
    ASSERT_NE(Document_CheckChangeable(document, nullptr), noErr);
    const size_t depth = document->UndoDepth();
    int offered = 0;
    Script().pick = [&](::Menu*) -> uint16_t {
        EXPECT_TRUE(Enabled(85, 673)) << "Copy";
        EXPECT_FALSE(Enabled(85, 672)) << "no Cut";
        EXPECT_FALSE(Enabled(85, 674)) << "no Clear";
        ++offered;
        // Returns a greyed command on purpose, to show that the command itself refuses and does
        // not merely rely on the menu.
        return 674; // chosen anyway (a key): the command refuses
    };
    recorder.answers = {2}; // asked to go on with a copy: Cancel
    RightClick(document, Client(document, bond->atom1->position));
    EXPECT_EQ(Script().shown, 85);
    const Rect page = Document_DrawingAreaRect(*document);
    const Point origin = Port_GetOrigin(document->Port());
    // A new pick that does not count, so offered stays at 1 and shows that the first pick ran
    // exactly once.
    Script().pick = [&](::Menu*) -> uint16_t { return 0; };
    RightClick(document, POINT{page.left - origin.h + 400, page.top - origin.v + 350});
    EXPECT_EQ(Script().shown, 85) << "empty paper too";
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(Count(document, SVObjectKind::Bond), 1u) << "nothing was cleared";
    EXPECT_EQ(document->UndoDepth(), depth);
    // Gives the document back as an untitled one that can be changed, with no tie to the file on
    // disk, before the fixture ends the test.
    Document_SetReadOnly(document, false);
    Document_SetFileSpec(document, nullptr);
    Document_SetStorageState(document, kStorageUntitled);
    recorder.events.clear();
}

// Beside a table's left edge a right click selects the row, above its top edge the column; a
// one-row table offers no Delete Row; Size to Fit Contents centres every cell and gives each row
// and column its largest content plus 200.
TEST_F(ContextMenuWindowTest, TheHeaderStripOfATableSelectsARowOrAColumnAndSizeToFitMakesRoom) {
    Document* document = NewWindow();
    ASSERT_NE(document, nullptr);
    SVDrawing* page = document->CurrentDrawing();
    const Rect area = Document_DrawingAreaRect(*document);
    const double s = Scale(document);
    const DPoint corner{View_PixelToDocY(*page->View(), area.top + 60), View_PixelToDocX(*page->View(), area.left + 60)};
    SVTable* table = nullptr;
    {
        SVUndoSuspender off(document);
        table = Drawing_CreateTable(page, -1);
        ASSERT_NE(table, nullptr);
        table->SetBounds(DRect{corner.y, corner.x, corner.y + 320 * s, corner.x + 320 * s});
        SVDrawing* cell = table->Cell(0);
        SVAtom* a = cell->CreateAtom(table->MapPointToCell(0, DPoint{corner.y + 60 * s, corner.x + 40 * s}), nullptr, -1);
        SVAtom* b = cell->CreateAtom(table->MapPointToCell(0, DPoint{corner.y + 90 * s, corner.x + 120 * s}), nullptr, -1);
        ASSERT_NE(cell->CreateBond(a, b, 1, 1, -1, -1, -1), nullptr);
    }
    document->CommitPendingUndo();
    Show(document);
    // Both points lie 4 pixels outside the table. With rows and columns of 160 pixels, 240 down is
    // in the second row and 80 across is in the first column.
    const DPoint rowHeader{corner.y + 240 * s, corner.x - 4 * s}, columnHeader{corner.y - 4 * s, corner.x + 80 * s};
    Script().pick = [&](::Menu*) -> uint16_t {
        EXPECT_TRUE(table->IsCellSelected(2) && table->IsCellSelected(3)) << "the second row";
        EXPECT_FALSE(table->IsCellSelected(0) || table->IsCellSelected(1));
        EXPECT_TRUE(Enabled(100, 1044)) << "Delete Row with two rows";
        EXPECT_FALSE(Enabled(100, 1045)) << "a row header offers no column commands";
        return 0;
    };
    RightClick(document, Client(document, rowHeader));
    EXPECT_EQ(Script().shown, 100);
    Script().pick = [&](::Menu*) -> uint16_t {
        EXPECT_TRUE(table->IsCellSelected(0) && table->IsCellSelected(2)) << "the first column";
        EXPECT_FALSE(table->IsCellSelected(1) || table->IsCellSelected(3));
        EXPECT_TRUE(Enabled(100, 1045));
        return 0;
    };
    RightClick(document, Client(document, columnHeader));
    EXPECT_EQ(Script().shown, 100);

    {
        SVUndoSuspender off(document);
        // Rows count from 0, so this removes the second row. The bond sits in cell 0 and stays, to
        // give the first column its contents later.
        table->DeleteRow(1);
    }
    document->UnselectAllQuietly();
    Show(document);
    ASSERT_EQ(table->RowCount(), 1);
    Script().pick = [&](::Menu*) -> uint16_t {
        EXPECT_FALSE(Enabled(100, 1044)) << "one row: no Delete Row";
        EXPECT_TRUE(Enabled(100, 1041)) << "Add Row After";
        return 0;
    };
    RightClick(document, Client(document, DPoint{corner.y + 80 * s, corner.x - 4 * s}));

    // A click in the margin right of the table selects it whole; Size to Fit Contents.
    Script().pick = [&](::Menu*) -> uint16_t {
        EXPECT_TRUE(table->SelectedParts().all) << "the whole table";
        return 1046;
    };
    // Read after the row was deleted, so the click lands 3 pixels right of the table's present
    // right edge.
    DRect bounds;
    table->GetBounds(bounds);
    RightClick(document, Client(document, DPoint{corner.y + 80 * s, bounds.right + 3 * s}));
    document->CommitPendingUndo();
    EXPECT_EQ(Script().shown, 100);
    // The expected sizes are rebuilt from what the cells hold after the command. The row takes the
    // larger of the two heights and each column its own width: contents 340 wide ask for 540, and
    // an empty cell asks for 200.
    double height = 0, widths[2] = {0, 0};
    for (int32_t i = 0; i < 2; ++i) {
        SVDrawing* cell = table->Cell(i);
        EXPECT_EQ(cell->HorizontalAlignment(), 177) << "centred across, cell " << i;
        EXPECT_EQ(cell->VerticalAlignment(), 180) << "and down";
        const DRect box = cell->ObjectsBounds();
        height = std::max(height, box.bottom - box.top + 200);
        widths[i] = box.right - box.left + 200;
    }
    EXPECT_GT(widths[0], 400.0) << "the bond's cell is the wider";
    const auto& rows = table->RowBoundaries();
    const auto& columns = table->ColumnBoundaries();
    // The boundaries include both outer edges, so one row has 2 of them and two columns have 3. A
    // size is the difference between neighbours.
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_NEAR(rows[1] - rows[0], height, 0.01);
    EXPECT_NEAR(columns[1] - columns[0], widths[0], 0.01);
    EXPECT_NEAR(columns[2] - columns[1], 200.0, 0.01) << "an empty cell asks for 200";
    EXPECT_TRUE(document->IsModified());
    // The window shows the sized table as a fresh redraw of the document does.
    HWND window = document->Port()->window;
    docwin::Pump();
    const WindowPixels seen = Window_CapturePixels(window);
    // The first picture was taken without asking for a paint. Dropping the offscreen port and
    // invalidating the window now force the document to be drawn anew, so the second picture
    // cannot simply repeat the first.
    document->DropOffscreenPort();
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    docwin::Pump();
    const WindowPixels fresh = Window_CapturePixels(window);
    EXPECT_TRUE(seen.pixels == fresh.pixels) << "the window was repainted to match the document";
    ASSERT_TRUE(Window_SavePng(seen, SKELVANE_SHELL_SHOTS, "context-table-size-to-fit"));
}

// Values that differ among the selected atoms and bonds show the mixed mark on each value present;
// a mixed "Show Atom Number" turns the numbers on for all.
TEST_F(ContextMenuWindowTest, MixedValuesOfTheSelectionAreMarkedAndAMixedShowFlagTurnsOn) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVBond* first = FirstBond(document);
    SVBond* second = DragSecondBond(document);
    ASSERT_NE(second, nullptr);
    // Each value gets its own item: mode 1 with count 2 is item 755, mode 3 with count 0 is item
    // 763, and the second bond's untouched atoms answer to 752. All three are present, so all
    // three are marked mixed.
    first->atom1->substituentMode = 1;
    first->atom1->substituentCount = 2;
    first->atom2->substituentMode = 3;
    first->atom2->substituentCount = 0;
    second->displayType = 2; // dashed
    {
        // Turning the number on for one atom is preparation, not something the user did, and is
        // kept off the undo stack.
        SVUndoSuspender off(document);
        first->atom1->SetSetting(SVSettingId::ShowAtomNumber, SVSettingValue::FromBool(true));
    }
    Document_SetTool(document, TypeToolLasso, -1);
    Menu(kMenuSelectAll);
    Show(document);
    Script().pick = [&](::Menu*) -> uint16_t {
        EXPECT_EQ(Mark(89, 755), kMarkMixed) << "Free Sites: 2";
        EXPECT_EQ(Mark(89, 763), kMarkMixed) << "Exactly: 0";
        EXPECT_EQ(Mark(89, 752), kMarkMixed) << "Unspecified, on the second bond's atoms";
        EXPECT_EQ(Mark(89, 758), kMarkNone);
        EXPECT_EQ(Mark(79, 576), kMarkMixed) << "Single Plain";
        EXPECT_EQ(Mark(79, 577), kMarkMixed) << "Single Dashed";
        EXPECT_EQ(Mark(79, 578), kMarkNone);
        EXPECT_EQ(Mark(71, 429), kMarkMixed) << "one atom shows its number";
        return 429;
    };
    RightClick(document, Client(document, first->atom2->position));
    document->CommitPendingUndo();
    ASSERT_EQ(Script().shown, 78);
    for (SVAtom* atom : {first->atom1, first->atom2, second->atom1, second->atom2})
        EXPECT_TRUE(atom->GetSetting(SVSettingId::ShowAtomNumber).intValue != 0) << "mixed turns it on";
}

// "Integral" on one integral and one plain group makes both integral, undoably and with the
// document marked changed; then Ungroup is greyed.
TEST_F(ContextMenuWindowTest, IntegralMakesBothGroupsIntegralInOneUndoStepAndThenUngroupIsGreyed) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVBond* second = DragSecondBond(document);
    ASSERT_NE(second, nullptr);
    SVGroup* integral = GroupOf(document, FirstBond(document));
    SVGroup* plain = GroupOf(document, second);
    ASSERT_TRUE(integral && plain);
    integral->integral = 1;
    document->CommitPendingUndo();
    // Clears the flag that drawing and grouping may have set, so that IsModified() below can only
    // be true because of the command.
    document->ClearModified();
    Document_SetTool(document, TypeToolLasso, -1);
    Menu(kMenuSelectAll);
    Show(document);
    const size_t depth = document->UndoDepth();
    Script().pick = [&](::Menu*) -> uint16_t {
        EXPECT_EQ(Mark(99, 688), kMarkMixed);
        EXPECT_TRUE(Enabled(99, 234)) << "a plain group can be ungrouped";
        return 688;
    };
    RightClick(document, Client(document, second->atom1->position));
    document->CommitPendingUndo();
    ASSERT_EQ(Script().shown, 78);
    EXPECT_EQ(plain->integral, 1);
    EXPECT_EQ(integral->integral, 1);
    EXPECT_EQ(document->UndoDepth(), depth + 1) << "one undo step";
    EXPECT_TRUE(document->IsModified()) << "closing it asks to save";

    // After the command both groups hold the same value, so the mark turns from mixed to checked.
    // This popup is dismissed, and the Undo that follows therefore meets the step of the first
    // one. The group that was integral from the start stays so.
    Script().pick = [&](::Menu*) -> uint16_t {
        EXPECT_EQ(Mark(99, 688), kMarkCheck);
        EXPECT_FALSE(Enabled(99, 234)) << "every group is integral: no Ungroup";
        return 0;
    };
    RightClick(document, Client(document, second->atom1->position));
    Menu(kMenuUndo);
    EXPECT_EQ(plain->integral, 0) << "Undo makes the plain group plain again";
    EXPECT_EQ(integral->integral, 1);
}

// Without the generic-labels file the submenu holds one greyed item; "Repeat Last Label" waits
// until some label was edited and then repeats it.
TEST_F(ContextMenuWindowTest, WithoutTheLabelsFileTheGenericMenuIsGreyedAndRepeatWaitsForALabel) {
    GenericLabelMenu_Reset();
    GenericLabelMenu_Path() = std::string(SKELVANE_SHELL_SHOTS) + "/no-such-generic-labels.txt";
    // A global pointer that an earlier test may have set. Repeat Last Label must start from no
    // label at all for its greyed state to be checked.
    Label_LastEditedAtom() = nullptr;
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    Script().pick = [&](::Menu*) -> uint16_t {
        ::Menu* generic = Menus_Get(kMenuGenericLabel);
        EXPECT_EQ(Menu_CountItems(generic), 1);
        const uint16_t only = Menu_GetItemCommand(generic, 1);
        EXPECT_EQ(Menu_GetItemText(generic, only), "No Generic Nicknames Found");
        EXPECT_FALSE(Menu_IsItemEnabled(generic, only));
        EXPECT_FALSE(Enabled(71, 417)) << "no label edited yet";
        EXPECT_EQ(Menu_GetItemText(Menus_Get(71), 417), "&Repeat Last Label");
        return 0;
    };
    RightClick(document, Client(document, bond->atom1->position));
    GenericLabelMenu_Path().clear();

    // Builds the label by hand in place of an edit in the window: the text is set, the atom is
    // made a labelled node, and its label is refreshed. Naming the atom as the last edited one is
    // what lets the next popup offer it.
    SVAtomLabel* label = bond->atom2->CreateLabel(nullptr);
    ASSERT_NE(label, nullptr);
    label->SetText("OH");
    bond->atom2->SetNodeType(NodeType::LabelAuto);
    bond->atom2->RefreshLabel();
    Label_LastEditedAtom() = bond->atom2;
    document->CommitPendingUndo();
    Script().pick = [&](::Menu*) -> uint16_t {
        EXPECT_TRUE(Enabled(71, 417));
        EXPECT_EQ(Menu_GetItemText(Menus_Get(71), 417), "&Repeat \"OH\" Label");
        return 417;
    };
    RightClick(document, Client(document, bond->atom1->position));
    // The pointer refers to an atom of this document, so it must not stay behind once the test and
    // its document are gone.
    Label_LastEditedAtom() = nullptr;
    ASSERT_NE(bond->atom1->Label(), nullptr);
    EXPECT_EQ(bond->atom1->Label()->Text(), "OH");
    GenericLabelMenu_Reset();
}

// Copy As SMILES from the popup of one atom of a group copies the whole group, as plain text and
// as SLN data with the same bytes, and gives back the selection of the one atom.
TEST_F(ContextMenuWindowTest, CopyAsSmilesFromOneAtomOfAGroupCopiesTheGroupAndSelectsTheAtomAgain) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    ASSERT_NE(GroupOf(document, bond), nullptr);
    document->CommitPendingUndo();
    Document_SetTool(document, TypeToolLasso, -1);
    // Selects only this atom, though it belongs to a group, so the copy has to widen the selection
    // by itself and narrow it again afterwards. The selection is set directly on the atom, hence
    // the note to the drawing on the next line.
    bond->atom1->SetSelected(true);
    document->CurrentDrawing()->NoteSelectionChanged();
    Show(document);
    Script().pick = [&](::Menu*) -> uint16_t {
        EXPECT_TRUE(Enabled(86, 320));
        return 320;
    };
    Clipboard_Open();
    Clipboard_Close();
    const size_t depth = document->UndoDepth();
    RightClick(document, Client(document, bond->atom1->position));
    EXPECT_EQ(Script().shown, 71);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    const std::string text = ClipboardBytes("TEXT");
    // Two carbons joined by a single bond read "CC" in SMILES, while a copy of the clicked atom
    // alone would give a single "C". Comparing only the first two characters leaves room for
    // anything that follows the structure.
    EXPECT_EQ(text.substr(0, 2), "CC") << "both atoms of the group: " << text;
    EXPECT_EQ(ClipboardBytes("SLN "), text) << "the same bytes as SLN data";
    EXPECT_TRUE(Selected(bond->atom1)) << "the atom alone is selected again";
    EXPECT_FALSE(Selected(bond->atom2));
    EXPECT_FALSE(Selected(bond));
    EXPECT_EQ(document->UndoDepth(), depth) << "a copy changes nothing";

    // Paste Special SMILES with nothing on the clipboard leaves no undo step.
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Empties what the copy above left there. Windows allows this only between opening and closing
    // the clipboard, which is why the open is asserted first.
    EmptyClipboard();
    CloseClipboard();
    Menu(kMenuPasteSmiles);
    document->CommitPendingUndo();
    EXPECT_EQ(document->UndoDepth(), depth);
    EXPECT_EQ(Count(document, SVObjectKind::Atom), 2u);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
}

// With "Check Structure" on, a lone bond's warning comes up before the copy; Stop copies nothing.
TEST_F(ContextMenuWindowTest, StopInTheWarningsBeforeACopyCopiesNothing) {
    Analysis_Install();
    Prefs_App().checkStructure = 1;
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    int shown = 0;
    // Called with the warning dialog while it is up. The button press is posted, not sent, so the
    // dialog handles it in its own message loop after this function has returned.
    recorder.modalScripts.push_back([&](HWND dialog) {
        ++shown;
        PostMessageA(dialog, WM_COMMAND, 2, 0); // Stop
    });
    Script().pick = [](::Menu*) -> uint16_t { return 320; };
    RightClick(document, Middle(document, bond));
    Prefs_App().checkStructure = 0;
    EXPECT_EQ(shown, 1) << "dialog 284 showed the warning";
    // The clipboard was emptied before the click, so an empty result shows that nothing was put
    // there, not even for a moment that lasted past the dialog.
    EXPECT_EQ(ClipboardBytes("TEXT"), "") << "nothing copied";
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << "a stopped copy is no error";
}

// A selection of a pair of brackets and a pair of parentheses marks both kinds mixed; choosing
// Braces makes both braces in one undo step.
TEST_F(ContextMenuWindowTest, BracketsAndParenthesesTogetherAreMarkedMixedAndBecomeBracesTogether) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    const DPoint top{bond->atom1->position.y - 300, bond->atom2->position.x + 900};
    SVArrow* brackets = Drawing_CreateGraphic(document->CurrentDrawing(), 74);
    SVArrow* parentheses = Drawing_CreateGraphic(document->CurrentDrawing(), 125);
    ASSERT_TRUE(brackets && parentheses);
    brackets->SetPoints(top, DPoint{top.y + 1200, top.x});
    // Stands 900 units right of the brackets, at the same height, so the two pairs do not overlap
    // and the click on the brackets' line is clear.
    parentheses->SetPoints(DPoint{top.y, top.x + 900}, DPoint{top.y + 1200, top.x + 900});
    document->CommitPendingUndo();
    Document_SetTool(document, TypeToolLasso, -1);
    Menu(kMenuSelectAll);
    Show(document);
    Script().pick = [&](::Menu*) -> uint16_t {
        EXPECT_EQ(Mark(101, 1056), kMarkMixed) << "Brackets";
        EXPECT_EQ(Mark(101, 1057), kMarkMixed) << "Parentheses";
        EXPECT_EQ(Mark(101, 1058), kMarkNone) << "Braces";
        return 1058;
    };
    const size_t depth = document->UndoDepth();
    RightClick(document, Client(document, DPoint{top.y + 600, top.x}));
    document->CommitPendingUndo();
    ASSERT_EQ(Script().shown, 78) << "inside the selection's frame";
    // Both codes, 74 and 125, become 61. As the change is one step, a single Undo has to bring
    // back two different values.
    EXPECT_EQ(brackets->code, 61);
    EXPECT_EQ(parentheses->code, 61);
    EXPECT_EQ(document->UndoDepth(), depth + 1);
    Menu(kMenuUndo);
    EXPECT_EQ(brackets->code, 74);
    EXPECT_EQ(parentheses->code, 125);
}

// Flip Type is offered only for a bracket that exactly two bonds cross; then Flip sets it, and
// Undo gives the bracket its earlier values back.
TEST_F(ContextMenuWindowTest, FlipTypeIsOfferedForABracketThatTwoBondsCross) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVBond* first = FirstBond(document);
    SVBond* second = DragSecondBond(document);
    ASSERT_NE(second, nullptr);
    // The bracket is a vertical line through the middle of the first bond, so its lower end alone
    // decides how many bonds it crosses.
    const double x = (first->atom1->position.x + first->atom2->position.x) / 2;
    const double firstY = (first->atom1->position.y + first->atom2->position.y) / 2;
    const double secondY = (second->atom1->position.y + second->atom2->position.y) / 2;
    SVArrow* bracket = Drawing_CreateGraphic(document->CurrentDrawing(), 74);
    ASSERT_NE(bracket, nullptr);
    struct Case {
        double bottom;
        bool offered;
        const char* what;
    };
    // With the first bond at 1000 and the second at 3000, the bracket runs from 700 to 2000 in the
    // first row and crosses one bond. In the second row it runs from 700 to 3300 and crosses both.
    const Case cases[] = {
        {(firstY + secondY) / 2, false, "one bond crosses the bracket"},
        {secondY + 300, true, "two bonds cross it"},
    };
    for (const Case& c : cases) {
        bracket->SetPoints(DPoint{firstY - 300, x}, DPoint{c.bottom, x});
        bracket->MarkChanged();
        document->CommitPendingUndo();
        document->UnselectAllQuietly();
        Show(document);
        bool offered = false;
        Script().pick = [&](::Menu*) -> uint16_t {
            offered = Enabled(104, 1122);
            // Chooses Flip only when it is offered. In the first row the popup is dismissed, which
            // is why neither the flip type nor the depth may change there.
            return offered ? 1122 : 0; // Flip
        };
        const size_t depth = document->UndoDepth();
        // Halfway between the bracket's top and the first bond, 150 units from each, so the
        // pointer is over the bracket and not over a bond.
        RightClick(document, Client(document, DPoint{firstY - 150, x}));
        document->CommitPendingUndo();
        ASSERT_EQ(Script().shown, 101) << c.what;
        EXPECT_EQ(offered, c.offered) << c.what;
        EXPECT_EQ(bracket->flipType, c.offered ? 2 : 0) << c.what;
        EXPECT_EQ(document->UndoDepth(), depth + (c.offered ? 1 : 0)) << c.what;
    }
    Menu(kMenuUndo);
    EXPECT_EQ(bracket->flipType, 0) << "Undo gives the bracket its earlier flip type";
}

// Explain Warnings of the Selection popup is offered while a shown warning names a selected
// object, and explains it in "Possible Error in Drawing".
TEST_F(ContextMenuWindowTest, ExplainWarningsOfTheSelectionShowsTheWarningOfASelectedAtom) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    Prefs_App().showChemicalWarnings = 1;
    Document_SetTool(document, TypeToolLasso, -1);
    Menu(kMenuSelectAll);
    Show(document);
    struct Case {
        bool warned;
        const char* what;
    };
    for (const Case c : {Case{false, "no warning"}, Case{true, "a warning on the first atom"}}) {
        // Replaces the drawing's whole list in each round: empty first, then with one entry for
        // the first atom. The click is on the second atom, so the offer has to come from the
        // selection and not from the object under the pointer.
        document->CurrentDrawing()->SetCheckList(
            c.warned ? std::vector<SVCheckEntry>{SVCheckEntry{bond->atom1, 1, "Unusual valence."}}
                     : std::vector<SVCheckEntry>{});
        std::vector<std::string> explained;
        // Notes the text the dialog shows and closes it with OK. In the round without a warning no
        // dialog opens and this script is left unused.
        recorder.modalScripts.push_back([&](HWND dialog) {
            char text[256] = {};
            GetDlgItemTextA(dialog, 4, text, sizeof text);
            explained.push_back(text);
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        bool offered = false;
        Script().pick = [&](::Menu*) -> uint16_t {
            offered = Enabled(78, 545);
            EXPECT_EQ(Mark(78, 544), kMarkCheck) << "every selected object shows its warnings";
            return offered ? 545 : 0;
        };
        RightClick(document, Client(document, bond->atom2->position));
        ASSERT_EQ(Script().shown, 78) << c.what;
        EXPECT_EQ(offered, c.warned) << c.what;
        EXPECT_EQ(explained, c.warned ? std::vector<std::string>{"Unusual valence."} : std::vector<std::string>{})
            << c.what;
        // A script left over from the first round refers to that round's explained list, which
        // ends with the round. It has to go before the next dialog could run it.
        recorder.modalScripts.clear();
    }
    Prefs_App().showChemicalWarnings = 0;
}

} // namespace
