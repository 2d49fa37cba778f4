// The Chemical Properties palette the way a user works with it: the palettes start as the
// program's do (the collection makes the palette while the property interface is bound), command
// 88 from the menu shows it over the program's frame, a ring is drawn and selected in a document window with the mouse
// and the keyboard, and on the palette's idle passes its rows show the estimates of the build's
// own request interface and estimation library (staged beside the program's folder). Rows,
// check boxes, buttons, the menus' check marks, the pasted caption, the report file and the
// editor's command line (through a stand-in launcher) and the palette's pixels are checked.
// Screenshots go under the build folder (analysis-shots).
#include "analysis/ClogPLibrary.h"
#include "app/AppPreferences.h"
#include "palettes/toolbars/NalvexToolBar.h"
#include "analysis/PropertyInterfaceBinding.h"
#include "analysis/PropertyReport.h"
#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "framework/ToolBar.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/toolbars/PaletteCommands.h"
#include "palettes/toolbars/ToolBarCollection.h"
#include "app/CommandRegistry.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

using analysiswin::Pump;

std::string FullPath(const char* relative) {
    char full[MAX_PATH];
    const DWORD n = GetFullPathNameA(relative, MAX_PATH, full, nullptr);
    return std::string(full, n) + "\\";
}

struct Launch {
    int count = 0;
    std::string editor, commandLine;
};
Launch& Launched() {
    static Launch launch;
    return launch;
}
bool RecordLaunch(const std::string& editor, const std::string& commandLine) {
    ++Launched().count;
    Launched().editor = editor;
    Launched().commandLine = commandLine;
    return true;
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class PropertyPaletteWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    void SetUp() override {
        const std::string stage = FullPath(SKELVANE_TAVLEX_STAGE);
        PropertyInterface_SetProgramFolderForTests(&stage);
        const std::string none;
        ClogP_SetFolderForTests(&none);
        PropertyPalette_ChoiceMask() = 0x0FFF;
        PropertyReport_SetLauncherForTests(RecordLaunch);
        Launched() = Launch{};
        AnalysisWindowTest::SetUp();
    }
    void TearDown() override {
        Palettes_DestroyAll();
        PropertyReport_RemoveFiles();
        PropertyReport_SetLauncherForTests(nullptr);
        ClogP_SetFolderForTests(nullptr);
        PropertyInterface_SetProgramFolderForTests(nullptr);
        AnalysisWindowTest::TearDown();
    }
    HWND Frame() const { return App_FramePort()->window; }
    // The palettes as the program starts them, once for the test; the palette starts hidden
    // whatever placement an earlier test left in the preferences.
    void StartPalettes() {
        if (Palettes_ForWindow(Frame())) return;
        Palettes_StartUp();
        if (Palette() && Palette()->IsActive()) Palette()->Show(false);
    }
    // Command 88 as the menu item sends it to the frame.
    void ChooseShowChemicalProperties() {
        StartPalettes();
        SendMessageA(Frame(), WM_COMMAND, kCmdShowChemicalProperties, 0);
        Pump();
    }
    NalvexToolBar* Palette() const { return PropertyPalette_Get(); }
    HWND Item(int32_t item) const { return GetDlgItem(Palette()->Window(), item); }
    // One idle pass of the palette: its idle timer's message.
    void Idle() {
        SendMessageA(Palette()->Window(), WM_TIMER, kDialogIdleTimer, 0);
        Pump();
    }
    std::string Row(int32_t row) const { return Window_GetText(Item(PropertyRow_ValueItem(row))); }
    static bool Checked(int16_t menuId, uint16_t command) {
        return GetMenuState(Menus_Get(menuId)->handle, command, MF_BYCOMMAND) & MF_CHECKED;
    }
    static bool Holds(int16_t menuId, uint16_t command) {
        return GetMenuState(Menus_Get(menuId)->handle, command, MF_BYCOMMAND) != static_cast<UINT>(-1);
    }
    // A click on a palette item with the mouse, through the item's own window procedure.
    void Click(int32_t item) {
        HWND w = Item(item);
        RECT r;
        GetClientRect(w, &r);
        const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
        SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(w, WM_LBUTTONUP, 0, at);
        Pump();
    }
    void Space(int32_t item) {
        SendMessageA(Item(item), WM_KEYDOWN, VK_SPACE, 0x00390001);
        SendMessageA(Item(item), WM_KEYUP, VK_SPACE, 0xC0390001);
        Pump();
    }
    void DrawRing(int x, int y) {
        Document_SetTool(document, TypeToolRing, 12);
        Mouse(At(x, y), At(x, y));
        Document_SetTool(document, TypeToolLasso, 1);
    }
    void ClickEmptyPage() { Mouse(At(520, 420), At(520, 420)); }
    // Dark pixels inside an item of the palette's shot: its text is drawn.
    int InkIn(const WindowPixels& shot, int32_t item) const {
        return analysiswin::InkInItem(shot, Item(item), Palette()->Window());
    }
    // The rows the interface's own answer gives for a molfile text.
    static PropertyRowTexts RowsOfAnswer(const std::string& molfile) {
        PropertyRowTexts rows;
        const PropertyInterfaceEntries* e = PropertyInterface_Entries();
        std::istringstream in(molfile);
        int handle = 0;
        EXPECT_EQ(e->postFull(&in, &handle), 0);
        propinterface::RecordList<propinterface::PropertyResult>* results = nullptr;
        EXPECT_EQ(e->queryFull(handle, &results), 0);
        PropertyRows_FromResults(results, 2, NumberText_Environment().separators, rows);
        e->cancel(handle);
        return rows;
    }
};

TEST_F(PropertyPaletteWindowTest, WithoutTheInterfaceCommand88LeavesBothMenus) {
    EXPECT_TRUE(Holds(kMenuView, kCmdShowChemicalProperties));
    EXPECT_TRUE(Holds(kMenuToolBars, kCmdShowChemicalProperties));
    Menus_Uninstall();
    const std::string missing = FullPath("analysis-no-such-folder");
    PropertyInterface_SetProgramFolderForTests(&missing);
    Menu_ResetIdPools();
    ASSERT_TRUE(Menus_Install());
    EXPECT_FALSE(EnsurePropertyInterface());
    EXPECT_FALSE(Holds(kMenuView, kCmdShowChemicalProperties));
    EXPECT_FALSE(Holds(kMenuToolBars, kCmdShowChemicalProperties));
    EXPECT_TRUE(Holds(kMenuView, 89)) << "the other palette commands stay";
    ChooseShowChemicalProperties();
    EXPECT_EQ(Palette(), nullptr) << "no palette without the interface";
    EXPECT_EQ(Palette_FindByCommand(App_MdiClient(), kCmdShowChemicalProperties), nullptr)
        << "command 88 finds no palette and does nothing";
    EXPECT_NE(Palette_FindByCommand(App_MdiClient(), 89), nullptr) << "the other palettes are built";
}

// The palettes start after the property commands, as in the program: command 88 has one owner,
// the palette collection, whose hidden Chemical Properties palette View > Show Chemical
// Properties Window shows when chosen from the keyboard (Alt, V, H) through the frame's menu bar.
TEST_F(PropertyPaletteWindowTest, AfterThePalettesStartTheViewMenuOpensTheWindowByKeys) {
    // As at the program's start: the analysis commands are registered (by the fixture), then the
    // palettes start (an earlier test's start left its handlers behind).
    CommandHandler_Unregister(kCmdShowChemicalProperties);
    CommandHandler_EndStartUpConflicts();
    CommandHandler_NoteConflicts();
    Palettes_StartUp();
    const std::vector<CommandId> taken = CommandHandler_EndStartUpConflicts();
    EXPECT_EQ(std::count(taken.begin(), taken.end(), kCmdShowChemicalProperties), 0)
        << "command 88 is registered once";
    ASSERT_TRUE(CommandHandler_IsRegistered(kCmdShowChemicalProperties));
    ASSERT_NE(Palette(), nullptr) << "the collection holds the palette";
    EXPECT_FALSE(Palette()->IsActive()) << "hidden until asked for";
    // Alt+V opens the View menu; once it is open the menu loop reads the H typed into it. A
    // timer ends the menu should the key not choose anything.
    SetForegroundWindow(Frame());
    const UINT_PTR type = SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        PostMessageA(App_FramePort()->window, WM_CHAR, 'h', 0);
    });
    const UINT_PTR guard = SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) { EndMenu(); });
    SendMessageA(Frame(), WM_SYSCOMMAND, SC_KEYMENU, 'v');
    KillTimer(nullptr, guard);
    KillTimer(nullptr, type);
    Pump();
    EXPECT_TRUE(Palette()->IsActive()) << "the menu's command showed the palette";
    EXPECT_EQ(Palette()->Title(), "Chemical Properties");
    EXPECT_TRUE(Checked(kMenuView, kCmdShowChemicalProperties));
    DrawRing(200, 200);
    Idle();
    EXPECT_FALSE(Row(0).empty()) << "the ring's boiling point";
    Repaint();
    RedrawWindow(Palette()->Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    ASSERT_TRUE(Window_SavePng(Window_CapturePixels(GetDesktopWindow()), SKELVANE_ANALYSIS_SHOTS,
                               "property-palette-from-view-menu"));
    ChooseShowChemicalProperties(); // and the same command hides it
    EXPECT_FALSE(Palette()->IsActive());
    EXPECT_FALSE(Checked(kMenuView, kCmdShowChemicalProperties));
    Palettes_ShutDown();
}

TEST_F(PropertyPaletteWindowTest, ShowsEstimatesOfTheSelectedRingAndFollowsTheSelection) {
    ChooseShowChemicalProperties();
    ASSERT_NE(Palette(), nullptr);
    EXPECT_TRUE(Palette()->IsActive());
    EXPECT_EQ(Palette()->Title(), "Chemical Properties");
    ASSERT_TRUE(Palette()->IsFloating());
    EXPECT_EQ(GetWindow(Palette()->FrameWindow(), GW_OWNER), Frame()) << "it floats over the frame";
    EXPECT_EQ(SendMessageA(Palette()->FrameWindow(), WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(Frame()),
                           MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_NOACTIVATE)
        << "a click on the palette leaves the document active";
    SetActiveWindow(Palette()->FrameWindow());
    SendMessageA(window, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(Frame()),
                 MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    Pump();
    EXPECT_EQ(GetActiveWindow(), Frame());
    EXPECT_TRUE(Palette()->IsActive());
    bool paletteFirst = false;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == Palette()->FrameWindow()) paletteFirst = true;
        if (w == Palette()->FrameWindow() || w == Frame()) break;
    }
    EXPECT_TRUE(paletteFirst) << "the frame brought to the front stays under its palette";
    EXPECT_TRUE(Checked(kMenuView, kCmdShowChemicalProperties));
    EXPECT_TRUE(Checked(kMenuToolBars, kCmdShowChemicalProperties));
    Idle();
    for (int32_t row = 0; row < kPropertyRowCount; ++row)
        EXPECT_EQ(Row(row), "") << "an empty page: row " << row;
    EXPECT_FALSE(IsWindowEnabled(Item(kItemPropertyReport)));
    EXPECT_FALSE(IsWindowEnabled(Item(kItemPropertyPaste)));

    // A ring, selected with Ctrl+A: its estimates fill the rows.
    DrawRing(200, 200);
    ASSERT_EQ(Atoms().size(), 6u);
    ASSERT_TRUE(Shortcut('A', {VK_CONTROL}));
    Idle();
    const std::string molfile = Palette()->EvaluatedMolfile();
    ASSERT_FALSE(molfile.empty());
    const std::regex kelvin(R"(\d{3}\.\d{2} \[K\])");
    EXPECT_TRUE(std::regex_match(Row(0), kelvin)) << Row(0);
    const double boiling = std::stod(Row(0));
    EXPECT_GT(boiling, 320.0) << "a six-ring boils near 350 K";
    EXPECT_LT(boiling, 390.0);
    // The shipped database holds one measured log P of benzene (2.13): a single database value is
    // not shown, the first estimate (Crippen's) is.
    EXPECT_EQ(Row(6), "2.29");
    const PropertyRowTexts expected = RowsOfAnswer(molfile);
    for (int32_t row = 0; row < 10; ++row) {
        EXPECT_EQ(Row(row), expected[size_t(row)]) << "row " << row;
        EXPECT_FALSE(Row(row).empty()) << "row " << row;
    }
    EXPECT_TRUE(IsWindowEnabled(Item(kItemPropertyReport)));
    EXPECT_TRUE(IsWindowEnabled(Item(kItemPropertyPaste)));
    EXPECT_FALSE(IsWindowVisible(Item(PropertyRow_ValueItem(kPropertyRowClogP)))) << "no ClogP library";
    InvalidateRect(Palette()->Window(), nullptr, TRUE);
    UpdateWindow(Palette()->Window());
    Pump();
    const WindowPixels shown = Window_CapturePixels(Palette()->Window());
    EXPECT_GT(InkIn(shown, PropertyRow_ValueItem(0)), 20) << "the boiling point is drawn";
    ASSERT_TRUE(Window_SavePng(shown, SKELVANE_ANALYSIS_SHOTS, "property-palette"));
    ASSERT_TRUE(Window_SavePng(Window_CapturePixels(GetDesktopWindow()), SKELVANE_ANALYSIS_SHOTS,
                               "property-palette-screen"));

    // An unchanged structure is not asked for again; with the selection gone the whole drawing,
    // the same ring, is evaluated.
    Idle();
    ClickEmptyPage();
    Idle();
    EXPECT_EQ(Row(0), expected[0]);

    // A second ring: each structure is estimated on its own and every row shows both values,
    // from left to right.
    DrawRing(420, 200);
    ClickEmptyPage();
    Idle();
    ASSERT_EQ(Document_AllObjects(document)->StructureCount(), 2);
    const PropertyRowTexts ring = RowsOfAnswer(molfile);
    EXPECT_FALSE(Palette()->EvaluatedMolfile().empty()) << "Report covers both structures";
    for (int32_t row = 0; row < 10; ++row) {
        const std::string shown = Row(row);
        EXPECT_EQ(shown, ring[size_t(row)] + "; " + ring[size_t(row)]) << "row " << row;
    }
    EXPECT_TRUE(IsWindowEnabled(Item(kItemPropertyReport)));
    InvalidateRect(Palette()->Window(), nullptr, TRUE);
    UpdateWindow(Palette()->Window());
    Pump();
    const WindowPixels both = Window_CapturePixels(Palette()->Window());
    EXPECT_GT(InkIn(both, PropertyRow_ValueItem(0)), 20);
    ASSERT_TRUE(Window_SavePng(both, SKELVANE_ANALYSIS_SHOTS, "property-palette-two-structures"));

    // The menu command hides it again, the check marks go.
    ChooseShowChemicalProperties();
    EXPECT_FALSE(Palette()->IsActive());
    EXPECT_FALSE(Checked(kMenuView, kCmdShowChemicalProperties));
    EXPECT_FALSE(Checked(kMenuToolBars, kCmdShowChemicalProperties));
}

// The Analysis window and the Chemical Properties window float over the same corner of the
// page: the one the View menu shows last comes out in front of the other, and showing the
// first again brings it back to the front.
TEST_F(PropertyPaletteWindowTest, TheWindowShownLastIsInFrontOfTheOtherPalettes) {
    StartPalettes();
    VwToolBar* analysis = Palette_FindByCommand(App_MdiClient(), kCmdShowAnalysisWindow);
    ASSERT_NE(analysis, nullptr);
    ASSERT_NE(Palette(), nullptr);
    if (analysis->IsActive()) analysis->Show(false);
    // Which of the two frames a point of the screen shows, the other when it is covered.
    auto front = [&](HWND a, HWND b) {
        for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
            if (w == a || w == b) return w;
        return HWND(nullptr);
    };
    SendMessageA(Frame(), WM_COMMAND, kCmdShowAnalysisWindow, 0);
    Pump();
    ChooseShowChemicalProperties();
    ASSERT_TRUE(analysis->IsActive());
    ASSERT_TRUE(Palette()->IsActive());
    HWND mine = Palette()->FrameWindow(), other = analysis->FrameWindow();
    RECT a{}, b{}, common{};
    GetWindowRect(mine, &a);
    GetWindowRect(other, &b);
    ASSERT_TRUE(IntersectRect(&common, &a, &b)) << "the two start over one corner of the page";
    EXPECT_EQ(front(mine, other), mine) << "Chemical Properties, shown last, is in front";
    const POINT inside{(common.left + common.right) / 2, (common.top + common.bottom) / 2};
    EXPECT_EQ(GetAncestor(WindowFromPoint(inside), GA_ROOT), mine);
    ASSERT_TRUE(Window_SavePng(Window_CapturePixels(GetDesktopWindow()), SKELVANE_ANALYSIS_SHOTS,
                               "property-palette-over-analysis"));

    SendMessageA(Frame(), WM_COMMAND, kCmdShowAnalysisWindow, 0); // hides it
    Pump();
    SendMessageA(Frame(), WM_COMMAND, kCmdShowAnalysisWindow, 0); // and shows it again
    Pump();
    EXPECT_EQ(front(mine, other), other) << "the Analysis window, shown again, comes to the front";
    SendMessageA(Frame(), WM_COMMAND, kCmdShowAnalysisWindow, 0);
    Pump();
}

TEST_F(PropertyPaletteWindowTest, CheckBoxesChooseTheRowsAndEnableTheButtons) {
    DrawRing(200, 200);
    ChooseShowChemicalProperties();
    Idle();
    ASSERT_FALSE(Row(0).empty());
    Click(PropertyRow_CheckItem(6)); // Log P off
    EXPECT_EQ(PropertyPalette_ChoiceMask(), 0x0FFF & ~0x0040);
    Space(PropertyRow_CheckItem(6)); // and on again from the keyboard
    EXPECT_EQ(PropertyPalette_ChoiceMask(), 0x0FFF);
    for (int32_t row = 0; row < 10; ++row)
        Click(PropertyRow_CheckItem(row));
    EXPECT_EQ(PropertyPalette_ChoiceMask(), 0x0C00) << "the hidden ClogP rows keep their bits";
    EXPECT_FALSE(IsWindowEnabled(Item(kItemPropertyReport))) << "the last checked row with a value went";
    EXPECT_FALSE(IsWindowEnabled(Item(kItemPropertyPaste)));
    Click(PropertyRow_CheckItem(0));
    Click(PropertyRow_CheckItem(6));
    EXPECT_TRUE(IsWindowEnabled(Item(kItemPropertyPaste)));

    // Paste: the two chosen rows as one caption below the ring, in item order.
    const size_t textsBefore = document->CurrentDrawing()->KindList(SVObjectKind::Text).size();
    // The rows as pasted: the paste selects the new caption, and the palette may be filling its
    // rows again for that selection when they are read afterwards.
    const std::string pasted = "Boiling Point: " + Row(0) + "\rLog P: " + Row(6);
    Click(kItemPropertyPaste);
    const auto& texts = document->CurrentDrawing()->KindList(SVObjectKind::Text);
    ASSERT_EQ(texts.size(), textsBefore + 1);
    auto* caption = static_cast<SVText*>(texts.back());
    EXPECT_EQ(caption->Text(), pasted);
    double lowest = -1e9;
    for (SVAtom* atom : Atoms())
        lowest = std::max(lowest, atom->position.y);
    EXPECT_GT(caption->Position().y, lowest) << "below the ring";
    Repaint();
    ASSERT_TRUE(Window_SaveShot(window, SKELVANE_ANALYSIS_SHOTS, "property-palette-paste"));
    document->CommitPendingUndo(); // as the main loop does
    document->Undo();
    EXPECT_EQ(document->CurrentDrawing()->KindList(SVObjectKind::Text).size(), textsBefore) << "Undo takes the caption away";
}

// The choice of rows is the "Chemical Properties" preference: a palette made in a later run
// checks the rows the user left checked, and each check box changes the preference.
TEST_F(PropertyPaletteWindowTest, TheChosenRowsAreThePreference) {
    Prefs_App().chemicalProperties = 0x0041; // Boiling Point and Log P, as a stored preference reads
    ChooseShowChemicalProperties();
    std::vector<int32_t> checked;
    for (int32_t row = 0; row < kPropertyRowCount; ++row)
        if (SendMessageA(Item(PropertyRow_CheckItem(row)), BM_GETCHECK, 0, 0) == BST_CHECKED) checked.push_back(row);
    EXPECT_EQ(checked, (std::vector<int32_t>{0, 6}));
    Click(PropertyRow_CheckItem(1));
    EXPECT_EQ(Prefs_App().chemicalProperties, 0x0043u);
}

TEST_F(PropertyPaletteWindowTest, ReportFileAndEditorCommandLine) {
    ChooseShowChemicalProperties();
    Palette()->ShowReport();
    EXPECT_EQ(Launched().count, 0) << "nothing evaluated yet: no report";

    DrawRing(200, 200);
    Idle();
    ASSERT_TRUE(IsWindowEnabled(Item(kItemPropertyReport)));
    Click(kItemPropertyReport);
    ASSERT_EQ(Launched().count, 1);
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    EXPECT_EQ(Launched().editor, std::string(system) + "\\notepad.exe")
        << "the system's editor by its full path";
    const std::regex quoted("\"([^\"]+)\" \"([^\"]+)\"");
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(Launched().commandLine, parts, quoted)) << Launched().commandLine;
    EXPECT_EQ(parts[1].str(), Launched().editor);
    const std::string file = parts[2].str();
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    EXPECT_EQ(file.rfind(temp, 0), 0u) << file << " in the temporary folder";
    const std::string name = file.substr(file.rfind('\\') + 1);
    EXPECT_EQ(name.substr(0, 2), "CP");
    EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
    const std::string report = FileText(file);
    const std::string header = "*** Physical Property Report Generated By VH Nalvex ***\n";
    ASSERT_EQ(report.substr(0, header.size()), header);
    EXPECT_GT(report.size(), header.size() + 200) << "the library's report follows";
    EXPECT_NE(report.find("Crippen"), std::string::npos);

    // A second report gets a file of its own; both go when the program ends.
    Click(kItemPropertyReport);
    ASSERT_EQ(Launched().count, 2);
    std::regex_match(Launched().commandLine, parts, quoted);
    const std::string second = parts[2].str();
    EXPECT_NE(second, file);
    PropertyReport_RemoveFiles();
    EXPECT_EQ(GetFileAttributesA(file.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(second.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(PropertyPaletteWindowTest, ClogPRowsOnlyWithTheLibrary) {
    // Without the library: ten rows, and the buttons sit directly below "Heat of Form:".
    ChooseShowChemicalProperties();
    RECT tenRows, heat, report;
    GetWindowRect(Palette()->Window(), &tenRows);
    GetWindowRect(Item(PropertyRow_ValueItem(9)), &heat);
    GetWindowRect(Item(kItemPropertyReport), &report);
    for (int32_t item = 23; item <= 26; ++item)
        EXPECT_FALSE(IsWindowVisible(Item(item))) << item;
    EXPECT_GE(report.top, heat.bottom) << "below the tenth row";
    EXPECT_LT(report.top - heat.bottom, 20) << "directly below it, not below the hidden rows";
    RECT paste;
    GetWindowRect(Item(kItemPropertyPaste), &paste);
    EXPECT_EQ(paste.top, report.top) << "both buttons moved up";
    Palettes_DestroyAll();

    // A folder that is no full path would resolve from the current directory: not used.
    const std::string relative = SKELVANE_CLOGP_STUB;
    ClogP_SetFolderForTests(&relative);
    EXPECT_FALSE(LoadClogPLibrary());
    const std::string stub = FullPath(SKELVANE_CLOGP_STUB);
    ClogP_SetFolderForTests(&stub);
    ChooseShowChemicalProperties();
    ASSERT_NE(Palette(), nullptr);
    RECT twelveRows, withRows;
    GetWindowRect(Palette()->Window(), &twelveRows);
    GetWindowRect(Item(kItemPropertyReport), &withRows);
    RECT cmr;
    GetWindowRect(Item(PropertyRow_ValueItem(kPropertyRowCmr)), &cmr);
    EXPECT_EQ(withRows.top - report.top, cmr.bottom - heat.bottom);
    for (int32_t item = 23; item <= 26; ++item)
        EXPECT_TRUE(IsWindowVisible(Item(item))) << item;
    DrawRing(200, 200);
    char before[MAX_PATH], after[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, before);
    Idle();
    GetCurrentDirectoryA(MAX_PATH, after);
    EXPECT_STREQ(after, before) << "the ClogP calls leave the current directory alone";
    EXPECT_EQ(Row(kPropertyRowClogP), "2.125");
    EXPECT_EQ(Row(kPropertyRowCmr), "2.6093");
    auto last = reinterpret_cast<const char* (*)()>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("bb-clogp.dll"), "ClogPStub_LastSmiles")));
    ASSERT_NE(last, nullptr);
    EXPECT_NE(std::string(last()).find('1'), std::string::npos) << "a ring's SMILES: " << last();
    ASSERT_TRUE(Window_SaveShot(Palette()->Window(), SKELVANE_ANALYSIS_SHOTS, "property-palette-clogp"));
}

TEST_F(PropertyPaletteWindowTest, ValuesUseTheUsersDecimalSeparator) {
    NumberSeparators& separators = NumberText_Environment().separators;
    const NumberSeparators kept = separators;
    separators = NumberSeparators{',', '.', ';'};
    DrawRing(200, 200);
    ChooseShowChemicalProperties();
    Idle();
    separators = kept;
    EXPECT_TRUE(std::regex_match(Row(0), std::regex(R"(\d{3},\d{2} \[K\])"))) << Row(0);
}

} // namespace
