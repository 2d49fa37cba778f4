// The Analysis palette as a user meets it: Show Analysis Window (command 87) from the menu shows
// it beside the frame; a bond drawn with the mouse is analysed on the palette's idle pass (the
// formula drawn in its own item, the exact mass, weight, main peaks and elemental analysis in
// the others); the decimals follow the edit field; Paste puts the checked values into the drawing
// as one caption, which one undo step takes back. The palette's pixels are saved under the build
// folder (analysis-shots).
#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "clipboard/CopyPaste.h"
#include "document/selection/SelectionKinds.h"
#include "document/SVSettings.h"
#include "framework/ToolBar.h"
#include "graphics/ChargeSymbolMap.h"
#include "graphics/SVArrow.h"
#include "palettes/toolbars/AnalysisToolBar.h"
#include "palettes/toolbars/PaletteCommands.h"
#include "palettes/hotkeys/HotKeys.h"
#include "palettes/toolbars/ToolBarCollection.h"
#include "app/ToolState.h"

#include <cstdio>
#include <cstdlib>
#include <map>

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
        Clipboard_InstallCommands(); // Paste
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
    // Shows the palette unless the placement the last test saved shows it already.
    void ShowPalette() {
        if (!Palette()->IsActive()) SendMessageA(App_FramePort()->window, WM_COMMAND, kAnalysisToolBarCommand, 0);
        Pump();
        ASSERT_TRUE(Palette()->IsActive());
    }
    void Decimals(const char* typed) {
        SetWindowTextA(Item(kDecimals), typed);
        Idle();
    }
    // Pastes a structure from the clipboard with Control+V (it comes selected) and analyses it.
    void PasteMolfile(const std::string& name) {
        std::ifstream in(std::string(SKELVANE_ANALYSIS_TEST_DATA) + "/palette_" + name + ".mol", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string molfile;
        for (char c : text.str()) {
            if (c == '\n') molfile += '\r';
            molfile += c;
        }
        ASSERT_FALSE(molfile.empty()) << name;
        analysiswin::PutMolfileOnClipboard(molfile);
        ASSERT_TRUE(Shortcut('V', {VK_CONTROL}));
        ASSERT_FALSE(Atoms().empty()) << name << ": pasted";
        Idle();
    }
    std::vector<SVText*> Captions() const {
        std::vector<SVText*> out;
        for (SVObject* o : document->CurrentDrawing()->KindList(SVObjectKind::Text))
            if (auto* t = dynamic_cast<SVText*>(o); t && !t->IsLabel()) out.push_back(t);
        return out;
    }
};

// Two ethylammonium ions, each with a circled plus clicked beside its NH3 label with the graphic
// tool, and a third one clicked on empty paper: the two within reach of a nitrogen are its charge
// and lie beside its label, the far one belongs to no atom and counts for nothing; the palette
// shows the 2+ ion and its m/e, the masses over the two charges.
TEST_F(AnalysisPaletteWindowTest, AChargeSymbolFarFromEveryAtomCountsForNoneAndMOverEIsPerCharge) {
    ShowPalette();
    SVDrawing* page = document->CurrentDrawing();
    std::vector<SVAtom*> nitrogens = {
        DrawLabelledChain({{2250, 1600}, {2000, 2030}, {2250, 2460}}, "NH3").back(),
        DrawLabelledChain({{4250, 1600}, {4000, 2030}, {4250, 2460}}, "NH3").back()};
    const double reach = Drawing_NearestAtomReach(*page, 1);
    Document_SetTool(document, TypeToolArrow, 66); // circled plus
    for (SVAtom* nitrogen : nitrogens) {
        DRect box;
        nitrogen->LabelObject()->GetBounds(box);
        const POINT beside = ClientOf(DPoint{(box.top + box.bottom) / 2, box.right + reach / 2});
        Mouse(beside, beside);
    }
    const POINT paper = ClientOf(DPoint{6000, 6500});
    Mouse(paper, paper);
    ASSERT_EQ(Graphics().size(), 3u);
    SelectAll();
    SVChargeSymbolMap* map = Selection_ChargeSymbolMap(*Document_Selection(document));
    ASSERT_NE(map, nullptr);
    for (SVAtom* nitrogen : nitrogens)
        EXPECT_EQ(map->TotalCharge(nitrogen), 1) << "the plus beside its label";
    SVArrow* stray = nullptr;
    for (SVArrow* graphic : Graphics())
        if (map->EntriesOfSymbol(graphic).empty()) stray = graphic;
    ASSERT_NE(stray, nullptr) << "the plus on empty paper belongs to no atom";
    EXPECT_GT(stray->first.x - 2460, 2 * reach) << "it lies beyond the reach";
    // The symbols that belong lie within the reach of their labels: beside them on the screen.
    for (SVArrow* graphic : Graphics()) {
        if (graphic == stray) continue;
        const auto entries = map->EntriesOfSymbol(graphic);
        ASSERT_EQ(entries.size(), 1u);
        DRect label, symbol;
        static_cast<SVAtom*>(entries[0]->target)->LabelObject()->GetBounds(label);
        graphic->GetBounds(symbol);
        EXPECT_LT(symbol.left - label.right, reach) << "drawn next to its nitrogen";
        EXPECT_LT(std::fabs((symbol.top + symbol.bottom) / 2 - (label.top + label.bottom) / 2), reach);
    }
    Idle();
    EXPECT_EQ(Palette()->Record().formula, "C4H16N22+") << "two charges, not three";
    const double mass = Palette()->Record().exactMass;
    const double mOverE = std::strtod(Text(kPeaks).c_str(), nullptr);
    EXPECT_NEAR(mOverE, mass / 2, 0.006) << Text(kPeaks) << " for an exact mass of " << mass;
    Shot("analysis-charge-symbols-far-and-near");
}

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

// RDKit's formula, exact mass and molecular weight of the fixtures (tests/data/analysis_rdkit.txt).
std::map<std::string, std::vector<std::string>> RDKitAnswers() {
    std::map<std::string, std::vector<std::string>> rows;
    std::ifstream in(SKELVANE_ANALYSIS_TEST_DATA "/analysis_rdkit.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::vector<std::string> row;
        for (std::string f; std::getline(fields, f, '\t');) row.push_back(f);
        if (row.size() >= 6) rows[row[0]] = row;
    }
    return rows;
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Caffeine and dichloromethane pasted from RDKit's molfiles show RDKit's formula and masses at
// the chosen decimals. The molecular weight is compared at two decimals: the program's atomic
// weights (IUPAC 1995) and RDKit's differ in the third.
TEST_F(AnalysisPaletteWindowTest, FormulaAndMassesOfPastedStructuresAgreeWithRDKit) {
    const auto rdkit = RDKitAnswers();
    ShowPalette();
    for (const char* name : {"caffeine", "dichloromethane"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(rdkit.count(name), 1u);
        const std::vector<std::string>& row = rdkit.at(name);
        PasteMolfile(name);
        EXPECT_EQ(Palette()->Record().formula, row[1]);
        for (int decimals : {2, 4}) {
            Decimals(std::to_string(decimals).c_str());
            EXPECT_EQ(Text(kExactMass), Fixed(std::stod(row[4]), decimals)) << decimals;
        }
        Decimals("2");
        EXPECT_EQ(Text(kWeight), Fixed(std::stod(row[5]), 2));
        PaletteShot((std::string("analysis-palette-") + name).c_str());
        for (int step = 0; step < 3 && !Atoms().empty(); ++step) ASSERT_TRUE(Shortcut('Z', {VK_CONTROL}));
        ASSERT_TRUE(Atoms().empty());
    }
}

// The pattern of CH2Cl2 is that of its two chlorines: with the published abundances of 35Cl and
// 37Cl (75.78 and 24.22 %, IUPAC 1997) the M+2 peak is 2r and the M+4 peak r squared of the
// molecular ion, r = 24.22 / 75.78; the M+1 peak of carbon-13 is the fourth listed.
TEST_F(AnalysisPaletteWindowTest, DichloromethaneShowsTheChlorineIsotopePattern) {
    ShowPalette();
    Decimals("0");
    PasteMolfile("dichloromethane");
    const double r = 24.22 / 75.78;
    EXPECT_EQ(Text(kPeaks), "84 (100.0%), 86 (" + Fixed(200 * r, 1) + "%), 88 (" + Fixed(100 * r * r, 1) +
                                "%), 85 (1.1%)");
    const auto& peaks = Palette()->Record().peaks;
    ASSERT_GE(peaks.size(), 3u);
    const double m = peaks.begin()->second;
    EXPECT_NEAR(peaks.at(86.0) / m, 2 * r, 1e-3);
    EXPECT_NEAR(peaks.at(88.0) / m, r * r, 1e-3);
    Decimals("1");
    EXPECT_EQ(Text(kPeaks).rfind("84.0 (100.0%), 86.0 (" + Fixed(200 * r, 1) + "%)", 0), 0u) << Text(kPeaks);
    const WindowPixels shot = PaletteShot("analysis-palette-dichloromethane-pattern");
    EXPECT_GT(InkIn(shot, kPattern), 20) << "the peaks are drawn";
}

// The decimals field: above 5 becomes 5, below 0 becomes 0, and the field shows the value used.
TEST_F(AnalysisPaletteWindowTest, DecimalsAreClampedToZeroToFive) {
    ShowPalette();
    Document_SetTool(document, TypeToolBond, 1);
    Mouse(At(200, 200), At(300, 200));
    Idle();
    struct Case {
        const char* typed;
        const char* shown;
        const char* exactMass;
    };
    const Case cases[] = {{"9", "5", "30.04695"}, {"-1", "0", "30"}, {"3", "3", "30.047"}};
    for (const Case& c : cases) {
        Decimals(c.typed);
        EXPECT_EQ(Text(kDecimals), c.shown) << c.typed;
        EXPECT_EQ(Text(kExactMass), c.exactMass) << c.typed;
    }
}

// A query (an atom list "Cl,Br" as a label) leaves no formula: the palette is emptied and Paste
// disabled.
TEST_F(AnalysisPaletteWindowTest, AQueryEmptiesThePalette) {
    ShowPalette();
    DrawLabelledChain({DPoint{3000, 3000}, DPoint{3000, 3420}, DPoint{3000, 3840}}, "OH");
    Idle();
    ASSERT_EQ(Palette()->Record().formula, "C2H6O");
    ASSERT_FALSE(Text(kWeight).empty());
    Atoms().back()->Label()->SetText("Cl,Br");
    Atoms().back()->MarkChanged();
    document->CommitPendingUndo();
    Idle();
    EXPECT_EQ(Palette()->Record().formula, "");
    for (int32_t item : {kExactMass, kWeight, kPeaks, kElemental}) EXPECT_EQ(Text(item), "") << item;
    EXPECT_TRUE(Palette()->Record().peaks.empty());
    EXPECT_FALSE(IsWindowEnabled(Item(kPaste)));
}

// Paste with the molecular weight alone gives one line; with all five boxes the lines come as
// formula, exact mass, weight, peaks, elemental analysis, joined by CR. The caption is centred
// under the structure and the selection tool is current afterwards.
TEST_F(AnalysisPaletteWindowTest, PastedCaptionsHoldTheCheckedLinesInOrder) {
    ShowPalette();
    Decimals("2");
    Document_SetTool(document, TypeToolBond, 1);
    Mouse(At(200, 200), At(300, 200));
    Idle();
    const auto check = [&](int32_t box, bool on) {
        if ((SendMessageA(Item(box), BM_GETCHECK, 0, 0) == BST_CHECKED) != on) Click(box);
    };
    for (int32_t box : {kFormulaBox, kExactMassBox, kPeaksBox, kAnalysisBox}) check(box, false);
    check(kWeightBox, true);
    EXPECT_EQ(Prefs_App().analyzeProperties, 4);
    Idle();
    Click(kPaste);
    document->CommitPendingUndo();
    ASSERT_EQ(Captions().size(), 1u);
    EXPECT_EQ(Captions()[0]->Characters(), "Mol. Wt.: 30.07");
    EXPECT_EQ(ToolState().type, TypeToolLasso) << "the selection tool is current";
    ASSERT_TRUE(Shortcut('Z', {VK_CONTROL}));
    ASSERT_TRUE(Captions().empty());

    for (int32_t box : {kFormulaBox, kExactMassBox, kWeightBox, kPeaksBox, kAnalysisBox}) check(box, true);
    EXPECT_EQ(Prefs_App().analyzeProperties, 31);
    Document_SetTool(document, TypeToolBond, 1);
    Idle();
    const AnalysisRecord shown = Palette()->Record();
    ASSERT_FALSE(shown.peakList.empty());
    ASSERT_FALSE(shown.elementalAnalysis.empty());
    Click(kPaste);
    document->CommitPendingUndo();
    ASSERT_EQ(Captions().size(), 1u);
    SVText* caption = Captions()[0];
    EXPECT_EQ(caption->Characters(), "C2H6\rExact Mass: 30.05\rMol. Wt.: 30.07\rm/e: " + shown.peakList + "\r" +
                                         shown.elementalAnalysis);
    EXPECT_EQ(caption->JustificationSetting(), 1) << "centred";
    const double middle = (Atoms()[0]->position.x + Atoms()[1]->position.x) / 2;
    DRect box;
    caption->GetBounds(box);
    EXPECT_NEAR((box.left + box.right) / 2, middle, 30.0) << "centred under the bond";
    EXPECT_GT(box.top, Atoms()[0]->position.y);
    EXPECT_EQ(ToolState().type, TypeToolLasso);
    document->UnselectAllQuietly();
    Repaint();
    Shot("analysis-paste-all-five");
}

// The caption goes twice the label size below the structure, or right at its bottom when that
// would lie below the window's visible area.
TEST_F(AnalysisPaletteWindowTest, ACaptionBelowTheVisibleAreaStaysAtTheStructuresBottom) {
    ShowPalette();
    const double lower = 2 * document->CurrentDrawing()->Setting(SVSettingId::LabelSize).doubleValue;
    RECT client;
    GetClientRect(window, &client);
    const int bottom = client.bottom - GetSystemMetrics(SM_CYHSCROLL);
    struct Case {
        int y;      // client pixels
        double gap; // caption position below the bond
    };
    double offset = 0; // the caption's reference point beyond the one it was given
    for (const Case c : {Case{200, lower}, Case{bottom - 8, 0.0}}) {
        SCOPED_TRACE(c.y);
        Document_SetTool(document, TypeToolBond, 1);
        Mouse(POINT{200, c.y}, POINT{300, c.y});
        ASSERT_EQ(Bonds().size(), 1u);
        Idle();
        DRect bounds;
        Bonds()[0]->GetBounds(bounds);
        Click(kPaste);
        document->CommitPendingUndo();
        ASSERT_EQ(Captions().size(), 1u);
        const double below = Captions()[0]->Position().y - bounds.bottom;
        if (c.gap > 0) offset = below - c.gap;
        EXPECT_NEAR(below, c.gap + offset, 1.0);
        ASSERT_TRUE(Shortcut('Z', {VK_CONTROL}));
        ASSERT_TRUE(Shortcut('Z', {VK_CONTROL}));
        ASSERT_TRUE(Bonds().empty());
    }
}

// The isotope pattern item: a single peak stands at left + 5 on the base line 5 pixels above
// the bottom, as tall as the item less 5 pixels; two peaks span the width less 10 pixels.
TEST(AnalysisPatternDrawing, PeaksStandOnTheBaseLine) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 60, -40, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT r{0, 0, 60, 40};
    const auto ink = [&](int x, int y) {
        const uint32_t p = static_cast<const uint32_t*>(bits)[y * 60 + x] & 0xFFFFFF;
        return p != (GetSysColor(COLOR_BTNFACE) & 0xFFFFFF) && p != 0xFFFFFF;
    };
    const auto column = [&](int x) {
        int n = 0;
        for (int y = 0; y < 35; ++y) n += ink(x, y);
        return n;
    };
    struct Case {
        std::map<double, double> peaks;
        std::vector<std::pair<int, int>> lines; // x, pixels above the base line
    };
    // A line's end pixel is not drawn: a peak of height 35 ink 34 pixels above the base line.
    const Case cases[] = {{{{84.0, 7.0}}, {{5, 34}}}, {{{84.0, 10.0}, {86.0, 5.0}}, {{5, 34}, {55, 16}}}};
    for (const Case& c : cases) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        Analysis_DrawIsotopePattern(dc, r, c.peaks, true);
        EXPECT_TRUE(ink(0, 35) && ink(59, 35)) << "the base line";
        for (const auto& [x, height] : c.lines) {
            EXPECT_EQ(column(x), height) << "peak at x " << x;
            EXPECT_EQ(column(x + 1), 0) << x;
        }
        EXPECT_EQ(column(4), 0);
    }
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    Analysis_DrawIsotopePattern(dc, RECT{0, 0, 9, 40}, {{84.0, 1.0}}, true);
    EXPECT_FALSE(ink(0, 35)) << "nothing in an item 9 pixels wide";
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// The peak list: peaks at or below 1 % of the largest are dropped, the rest listed by falling
// abundance (ties: the lower mass first) as "mass (percent%)" joined by ", ".
TEST(AnalysisPeakList, MainPeaksByFallingAbundance) {
    struct Case {
        std::map<double, double> peaks;
        int decimals;
        const char* list;
    };
    const Case cases[] = {
        {{{100.0, 100.0}, {101.0, 1.0}, {102.0, 0.5}}, 0, "100 (100.0%)"},
        {{{100.0, 50.0}, {101.0, 0.51}}, 1, "100.0 (100.0%), 101.0 (1.0%)"},
        {{{30.0, 2.0}, {31.0, 4.0}, {32.0, 2.0}}, 2, "31.00 (100.0%), 30.00 (50.0%), 32.00 (50.0%)"},
        {{}, 2, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Analysis_PeakList(c.peaks, c.decimals), c.list) << c.list;
}

// Whether the first window lies above the second among the top-level windows.
bool Above(HWND upper, HWND lower) {
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == upper) return true;
        if (w == lower) return false;
    }
    return false;
}

// The palette stays in sight above the frame after a dialog: after the end of a modal dialog the
// frame came over its floating palettes (under Wine), which stayed ticked in the View menu but
// out of sight until the user ticked them twice.
TEST_F(AnalysisPaletteWindowTest, ThePaletteStaysAboveTheFrameAfterADialog) {
    ShowPalette();
    HWND frame = App_FramePort()->window;
    HWND palette = Palette()->FrameWindow();
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(Palette()->IsFloating());
    SetActiveWindow(frame);
    Pump();
    EXPECT_TRUE(Above(palette, frame)) << "shown from the menu";
    int shown = 0;
    recorder.modalScripts.push_back([&shown](HWND dialog) {
        ++shown;
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    VwDialog dialog(283); // "Possible Error in Drawing", as Explain This Warning shows it
    dialog.RunModal(false, 0);
    recorder.modalScripts.clear();
    Pump();
    App_IdleStep(); // the main loop's idle step, when no message waits
    Pump();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(IsWindowVisible(palette));
    EXPECT_TRUE(Palette()->IsActive()) << "still ticked";
    EXPECT_TRUE(Above(palette, frame)) << "and still in sight after the dialog";
}

} // namespace

// A labelled atom picked with the marquee (its label alone, none of its bonds) and deleted with
// the Delete key loses its label and becomes a carbon of the ring; with nothing selected the
// palette then shows the new structure, and after Ctrl+Z the old one again: paracetamol's
// hydroxyl gives 4-methylacetanilide, bromobenzene's bromine toluene (RDKit's formulas and
// weights). Each time the palette agrees with an analysis made afresh of the whole page. The
// palette keeps its idle refresh going between the keys, as it does while the user works; one
// Undo takes the whole deletion back.
TEST_F(AnalysisPaletteWindowTest, FollowsALabelDeletedWithTheDeleteKeyAndItsUndo) {
    struct Case {
        const char* fixture;
        const char* label;
        const char* formula;
        const char* weight;
        const char* formulaAfter;
        const char* weightAfter;
    } const cases[] = {
        {"paracetamol", "O", "C8H9NO2", "151.16", "C9H11NO", "149.19"},
        {"bromobenzene", "Br", "C6H5Br", "157.01", "C7H8", "92.14"},
    };
    ShowPalette();
    Decimals("2");
    const auto clickPaper = [&] {
        Document_SetTool(document, TypeToolLasso, 1);
        Mouse(At(8, 8), At(8, 8));
        Idle();
    };
    const auto freshFormula = [&] {
        SvAllObjects page(document->CurrentDrawing(), true);
        auto* analysis = dynamic_cast<ChemicalAnalysis*>(page.AnalysisWithOption());
        std::string text, faces;
        if (analysis) analysis->GetFormula(text, faces);
        return text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        PasteMolfile(c.fixture);
        clickPaper();
        ASSERT_EQ(Palette()->Record().formula, c.formula);
        EXPECT_EQ(Text(kWeight), c.weight);
        SVAtom* labelled = nullptr;
        for (SVAtom* atom : Atoms())
            if (atom->Label() && atom->bonds.size() == 1 && atom->bonds[0]->order == 1 &&
                atom->Label()->Text().find(c.label) != std::string::npos)
                labelled = atom;
        ASSERT_NE(labelled, nullptr);
        const std::string labelText = labelled->Label()->Text();
        DRect box{};
        labelled->LabelObject()->GetBounds(box);
        const POINT a = ClientOf(DPoint{box.top, box.left}), b = ClientOf(DPoint{box.bottom, box.right});
        Mouse(POINT{b.x + 3, a.y - 3}, POINT{a.x - 3, b.y + 3});
        ASSERT_EQ(Document_Selection(document)->SelectedAtoms().size(), 1u) << "the labelled atom alone";
        ASSERT_TRUE(Document_Selection(document)->SelectedBonds().empty());
        Idle();

        Menus_Update(document);
        SendMessageA(window, WM_KEYDOWN, VK_DELETE, 1);
        document->CommitPendingUndo();
        Pump();
        Idle();
        EXPECT_EQ(labelled->Label(), nullptr) << "the label is gone";
        EXPECT_EQ(UndoItemText(), "Undo Delete");
        clickPaper();
        EXPECT_EQ(freshFormula(), c.formulaAfter);
        EXPECT_EQ(Palette()->Record().formula, c.formulaAfter) << "the palette shows what the page holds";
        EXPECT_EQ(Text(kWeight), c.weightAfter);
        EXPECT_EQ(UndoItemText(), "Undo Delete") << "nothing else came after the deletion";

        ASSERT_TRUE(Shortcut('Z', {VK_CONTROL}));
        ASSERT_NE(labelled->Label(), nullptr) << "one Undo gives the label back";
        EXPECT_EQ(labelled->Label()->Text(), labelText);
        EXPECT_NE(UndoItemText(), "Undo Delete");
        Idle();
        clickPaper();
        EXPECT_EQ(freshFormula(), c.formula);
        EXPECT_EQ(Palette()->Record().formula, c.formula) << "after Undo";
        EXPECT_EQ(Text(kWeight), c.weight);
        PaletteShot((std::string("analysis-palette-after-undo-") + c.fixture).c_str());

        SelectAll();
        Menus_Update(document);
        SendMessageA(window, WM_KEYDOWN, VK_DELETE, 1);
        document->CommitPendingUndo();
        Pump();
        ASSERT_TRUE(Atoms().empty());
    }
}

// "b" typed with the pointer on the end of a drawn bond labels it Br; Ctrl+Z (Undo Typing) takes
// the label away, and the palette goes back to ethane.
TEST_F(AnalysisPaletteWindowTest, FollowsALabelTypedOverAnAtomAndItsUndo) {
    char path[MAX_PATH + 1] = {};
    std::string items(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
    items = items.substr(0, items.find_last_of('\\'));
    items = items.substr(0, items.find_last_of('\\') + 1) + "stage\\Skelvane\\Skelvane Items\\";
    const std::string savedItems = Prefs_App().itemsPath;
    Prefs_App().itemsPath = items;
    HotKeys_Table() = HotKeyTable{};
    HotKeys_Install(); // the keys typed over atoms, read from the shipped hot-key file

    ShowPalette();
    Decimals("2");
    Document_SetTool(document, TypeToolBond, 1);
    Mouse(At(200, 200), At(300, 200));
    ASSERT_EQ(Atoms().size(), 2u);
    Idle();
    EXPECT_EQ(Palette()->Record().formula, "C2H6");
    SVAtom* end = Atoms()[0]->position.x > Atoms()[1]->position.x ? Atoms()[0] : Atoms()[1];
    const POINT p = ClientOf(end->position);
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    SendMessageA(window, WM_CHAR, 'b', 1);
    document->CommitPendingUndo();
    Pump();
    ASSERT_NE(end->Label(), nullptr);
    EXPECT_EQ(end->Label()->Text(), "Br");
    Idle();
    EXPECT_EQ(Palette()->Record().formula, "CH3Br");
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(p.x + 150, p.y + 150));

    ASSERT_TRUE(Shortcut('Z', {VK_CONTROL}));
    EXPECT_EQ(end->Label(), nullptr) << "Undo Typing takes the label away";
    Idle();
    EXPECT_EQ(Palette()->Record().formula, "C2H6") << "the palette follows the undo";
    EXPECT_EQ(Text(kWeight), "30.07");

    HotKeys_Table() = HotKeyTable{};
    Prefs_App().itemsPath = savedItems;
}
