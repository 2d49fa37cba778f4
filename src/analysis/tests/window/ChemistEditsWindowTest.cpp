// A chemist's everyday edits, made with the mouse and the hot keys in a document window of the
// program's frame, keep the chemistry right: a bond clicked onto a typed label leaves no lone
// atom behind, a wrong valence is marked while the user draws, and a label on the left of its
// atom reads towards the atom (H2N-, HO-). After each edit the window shows what a fresh redraw
// shows, and RDKit reads the exported molfile as the structure meant (stored answers of
// tools/refs/chemist_edits_rdkit.py; SKELVANE_UPDATE_CHEMIST_REFS=1 writes the molfiles instead
// of comparing them).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "drawing/DrawPreferences.h"
#include "drawing/portable/ViewMath.h"
#include "editing/commands/FlipCommands.h"
#include "editing/commands/Magnification.h"
#include "palettes/hotkeys/HotKeys.h"
#include "settings/Nicknames.h"
#include "settings/Preferences.h"
#include "shell/AppMain.h"
#include "text/SVText.h"
#include "text/portable/NicknameGroups.h"

#include <windows.h>

namespace {

using analysiswin::Pump;

std::string HotKeysFolder() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "skelvane-chemist-edits\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    std::ifstream in(SKELVANE_HOTKEYS_FILE, std::ios::binary);
    std::ofstream out(folder + "VH Skelvane HotKeys.txt", std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    return folder;
}

// name -> {the SMILES meant, RDKit's canonical SMILES of it, RDKit's reading of the stored molfile}.
std::map<std::string, std::vector<std::string>> RDKitAnswers() {
    std::map<std::string, std::vector<std::string>> answers;
    std::ifstream in(std::string(SKELVANE_ANALYSIS_TEST_DATA) + "/chemist_edits_rdkit.txt", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> columns;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');)
            columns.push_back(field);
        if (columns.size() == 4) answers[columns[0]] = {columns[1], columns[2], columns[3]};
    }
    return answers;
}

// The molfile without its header's program line (it holds the date).
std::string MolfileBody(const std::string& molfile) {
    std::string text;
    for (char c : molfile)
        if (c != '\r') text += c;
    const size_t first = text.find('\n');
    const size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
    return second == std::string::npos ? text : text.substr(second);
}

class ChemistEditsWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    void SetUp() override {
        AnalysisWindowTest::SetUp();
        savedItems = Prefs_App().itemsPath;
        savedWarnings = Prefs_App().showChemicalWarnings;
        savedShown = Drawing_Preferences().warningsToShow;
        savedAutomatic = Prefs_App().automaticAtomLabels;
        Prefs_App().automaticAtomLabels = 1; // as the program starts: labels placed by their bonds
        Prefs_App().itemsPath = HotKeysFolder();
        HotKeys_Table() = HotKeyTable{};
        HotKeys_Install();
        FlipCommands_Install();
        Document_SetTool(document, TypeToolBond, 1);
    }
    void TearDown() override {
        Prefs_App().itemsPath = savedItems;
        Prefs_App().showChemicalWarnings = savedWarnings;
        Drawing_Preferences().warningsToShow = savedShown;
        Prefs_App().automaticAtomLabels = savedAutomatic;
        SVDrawing::CheckStructuresPreference() = false;
        AnalysisWindowTest::TearDown();
    }
    // The main loop with nothing left to do: the messages, the idle step (again while changed
    // objects wait, as the main loop asks for it), the paints it asks for.
    void Settle() {
        for (int pass = 0; pass < 40; ++pass) {
            Pump();
            document->CommitPendingUndo();
            const bool more = App_IdleStep() || !document->CurrentDrawing()->ChangedObjects().empty();
            Pump();
            if (!more && !GetUpdateRect(window, nullptr, FALSE)) return;
        }
        ADD_FAILURE() << "the idle work does not come to an end";
    }
    // The pixels that differ between the window as the edits left it and a fresh redraw (the
    // pointer far from the drawing, so that no hover mark stands in the way).
    int ShownAgainstFresh(const std::string& name) {
        Settle();
        SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(At(590, 490).x, At(590, 490).y));
        Settle();
        const WindowPixels shown = Window_CapturePixels(window);
        Window_SavePng(shown, SKELVANE_ANALYSIS_SHOTS, ("chemist-" + name).c_str());
        Repaint();
        const WindowPixels fresh = Window_CapturePixels(window);
        if (shown.pixels.size() != fresh.pixels.size()) return -1;
        int differing = 0;
        for (size_t i = 0; i < shown.pixels.size(); ++i)
            differing += (shown.pixels[i] & 0xFFFFFF) != (fresh.pixels[i] & 0xFFFFFF);
        if (differing) Window_SavePng(fresh, SKELVANE_ANALYSIS_SHOTS, ("chemist-" + name + "-fresh").c_str());
        return differing;
    }
    // The pointer over the atom and a key typed there, as a user labels an atom.
    void TypeOver(SVAtom* atom, char key) {
        const POINT at = ClientOf(atom->position);
        POINT screen = at;
        ClientToScreen(window, &screen);
        SetCursorPos(screen.x, screen.y);
        ScriptedEventSource pointer;
        pointer.SetCursorPos(screen);
        {
            ScopedEventSource scope(pointer);
            SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
            SendMessageA(window, WM_CHAR, WPARAM(key), 1);
        }
        document->CommitPendingUndo();
        Settle();
    }
    void Click(const DPoint& p) { Mouse(ClientOf(p), ClientOf(p)); }
    // A benzene ring clicked onto the page at the point.
    std::vector<SVAtom*> Benzene(int x, int y) {
        Document_SetTool(document, TypeToolRing, 12);
        Mouse(At(x, y), At(x, y));
        Document_SetTool(document, TypeToolBond, 1);
        return Atoms();
    }
    SVAtom* Extreme(int sideX) const {
        SVAtom* best = nullptr;
        for (SVAtom* atom : Atoms())
            if (!best || sideX * atom->position.x > sideX * best->position.x) best = atom;
        return best;
    }
    // The atom that the drag of the bond tool from the atom by the pixel step ends on.
    SVAtom* BondFrom(SVAtom* atom, int dx, int dy) {
        const POINT from = ClientOf(atom->position);
        Mouse(from, POINT{from.x + dx, from.y + dy});
        SVBond* bond = Bonds().back();
        return bond->OtherAtom(atom);
    }
    static std::string LabelOf(const SVAtom* atom) {
        return SVAtom::HasLabelText(atom) ? atom->Label()->Text() : "";
    }
    std::string Formula() {
        SvSelection* all = Drawing_AllObjects(document->CurrentDrawing(), true);
        all->ForgetCaches();
        auto* analysis = dynamic_cast<ChemicalAnalysis*>(all->Analysis());
        std::string text, faces;
        if (analysis) analysis->GetFormula(text, faces);
        return text;
    }
    // The page's molfile against the stored one, and RDKit's reading of it against the SMILES meant.
    void ExpectRDKitReads(const std::string& name) {
        SvSelection* all = Drawing_AllObjects(document->CurrentDrawing(), true);
        all->ForgetCaches();
        std::string molfile = all->MolfileText();
        if (!molfile.empty() && molfile.back() == '\0') molfile.pop_back();
        const std::string path = std::string(SKELVANE_ANALYSIS_TEST_DATA) + "/chemist_edits/" + name + ".mol";
        if (std::getenv("SKELVANE_UPDATE_CHEMIST_REFS")) {
            std::ofstream(path, std::ios::binary) << molfile;
            return;
        }
        std::ifstream in(path, std::ios::binary);
        std::ostringstream stored;
        stored << in.rdbuf();
        EXPECT_EQ(MolfileBody(molfile), MolfileBody(stored.str())) << name << ": the molfile RDKit read";
        const auto answers = RDKitAnswers();
        const auto found = answers.find(name);
        ASSERT_NE(found, answers.end()) << name << ": no stored RDKit answer";
        EXPECT_EQ(found->second[2], found->second[1]) << name << ": RDKit reads " << found->second[0];
    }
    // Pixels of the warning colour within r pixels of the point.
    int WarningPixelsNear(const DPoint& p, int r) {
        const WindowPixels shot = Window_CapturePixels(window);
        const POINT c = ClientOf(p);
        int red = 0;
        for (int y = c.y - r; y <= c.y + r; ++y)
            for (int x = c.x - r; x <= c.x + r; ++x) {
                if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
                const uint32_t v = shot.pixels[size_t(y) * size_t(shot.width) + size_t(x)];
                const int R = (v >> 16) & 0xFF, G = (v >> 8) & 0xFF, B = v & 0xFF;
                red += R > 0xC0 && G < 0x90 && B < 0x90;
            }
        return red;
    }

    std::string savedItems;
    uint8_t savedWarnings = 0;
    uint32_t savedShown = 0;
    uint8_t savedAutomatic = 0;
};

// Benzene, a substituent bond, "n" typed over its end, then a click on the NH2 label (on its 2)
// with the bond tool: the label becomes NH, the N gets a methyl and nothing else is made.
TEST_F(ChemistEditsWindowTest, AClickOnATypedNitrogenAddsOneBondAndNoLoneAtom) {
    Benzene(200, 200);
    SVAtom* end = BondFrom(Extreme(1), 60, 0);
    TypeOver(end, 'n');
    ASSERT_EQ(LabelOf(end), "NH2");
    ASSERT_EQ(Atoms().size(), 7u);
    const size_t depth = document->UndoDepth();
    const DRect two = end->Label()->CharBox(2);
    Click(DPoint{(two.top + two.bottom) / 2, (two.left + two.right) / 2});
    Settle();
    EXPECT_EQ(Atoms().size(), 8u) << "one new atom, the methyl";
    EXPECT_EQ(Bonds().size(), 8u);
    for (SVAtom* atom : Atoms())
        EXPECT_FALSE(atom->bonds.empty()) << "no atom is left without bonds";
    EXPECT_EQ(LabelOf(end), "NH");
    EXPECT_EQ(document->UndoDepth(), depth + 1) << "the click is one undo step";
    EXPECT_EQ(Formula(), "C7H9N");
    EXPECT_EQ(ShownAgainstFresh("click-on-nitrogen"), 0);
    ExpectRDKitReads("n_methylaniline");
    document->Undo();
    EXPECT_EQ(Atoms().size(), 7u) << "Undo takes the methyl back and leaves nothing behind";
    EXPECT_EQ(Bonds().size(), 7u);
}

// Isobutane drawn with the bond tool, its centre typed "o": a neutral oxygen with three bonds is
// marked at once while the warnings are shown, and not when they are hidden.
TEST_F(ChemistEditsWindowTest, AThreeBondedOxygenIsMarkedWhileTheUserDraws) {
    Prefs_App().showChemicalWarnings = 1;
    Drawing_Preferences().warningsToShow = 0x1FF;
    Mouse(At(200, 200), At(260, 200));
    SVAtom* centre = Atoms().front();
    BondFrom(centre, -40, -50);
    BondFrom(centre, -40, 50);
    ASSERT_EQ(Atoms().size(), 4u);
    Settle();
    EXPECT_TRUE(document->CurrentDrawing()->CheckList().empty()) << "isobutane is fine";
    TypeOver(centre, 'o');
    ASSERT_EQ(LabelOf(centre), "O");
    Settle();
    bool marked = false;
    for (const SVCheckEntry& entry : document->CurrentDrawing()->CheckList())
        marked = marked || entry.object == centre || entry.object == centre->LabelObject();
    EXPECT_TRUE(marked) << "the oxygen's valence is in the drawing's warnings";
    EXPECT_EQ(ShownAgainstFresh("three-bonded-oxygen"), 0);
    EXPECT_GT(WarningPixelsNear(centre->position, 14), 10) << "the window marks the oxygen";
    ExpectRDKitReads("trimethyl_oxygen");
    document->ClearModified();
    document->CurrentDrawing()->CheckListStale() = true;
    Settle();
    EXPECT_FALSE(document->IsModified()) << "checking the structures changes nothing";

    Prefs_App().showChemicalWarnings = 0;
    Repaint();
    EXPECT_EQ(WarningPixelsNear(centre->position, 14), 0) << "hidden warnings leave no mark";
}

// Reduce (F8) down to the smallest step: a sound benzene ring and a chain next to it get no
// "very close" warning at any magnification (the window shows no red), while the end of a bond
// drawn onto a ring bond keeps its warning at every step.
TEST_F(ChemistEditsWindowTest, ReducingTheViewRaisesNoProximityWarnings) {
    Magnification_Install();
    Prefs_App().showChemicalWarnings = 1;
    Drawing_Preferences().warningsToShow = 0x1FF;
    const std::vector<SVAtom*> ring = Benzene(200, 200);
    ASSERT_EQ(ring.size(), 6u);
    SVAtom* chain = BondFrom(Extreme(1), 50, 0);
    BondFrom(chain, 40, -25);
    Settle();
    ASSERT_TRUE(document->CurrentDrawing()->CheckList().empty()) << "benzene and its chain are fine";
    DPoint centre{};
    for (const SVAtom* atom : ring) centre = DPoint{centre.y + atom->position.y / 6, centre.x + atom->position.x / 6};
    const auto closeOnes = [&] {
        std::set<const SVObject*> flagged;
        for (const SVCheckEntry& entry : document->CurrentDrawing()->CheckList())
            if (entry.kind == 8) flagged.insert(entry.object);
        return flagged;
    };
    for (int percent : {75, 50, 25, 12}) {
        SCOPED_TRACE(percent);
        ASSERT_TRUE(Shortcut(VK_F8, {}));
        Settle();
        ASSERT_NEAR(Drawing_ScreenScale() * 100 / document->CurrentDrawing()->View()->scale, percent, 0.5);
        EXPECT_TRUE(closeOnes().empty()) << "no atom is too close at this magnification";
        EXPECT_EQ(WarningPixelsNear(centre, 30), 0) << "and the window shows no warning mark";
    }
    Shot("reduced-12-percent");
    ASSERT_TRUE(Shortcut(VK_F5, {}));
    Settle();

    // An atom 1 pixel (at 100 %) from a ring bond's middle, with a bond of its own.
    SVDrawing* drawing = document->CurrentDrawing();
    SVBond* ringBond = nullptr;
    for (SVBond* bond : Bonds())
        if (std::count(ring.begin(), ring.end(), bond->atom1) && std::count(ring.begin(), ring.end(), bond->atom2))
            ringBond = bond;
    ASSERT_NE(ringBond, nullptr);
    const DPoint middle{(ringBond->atom1->position.y + ringBond->atom2->position.y) / 2,
                        (ringBond->atom1->position.x + ringBond->atom2->position.x) / 2};
    const DPoint out{middle.y + (middle.y - centre.y) * 0.02, middle.x + (middle.x - centre.x) * 0.02};
    SVAtom* onBond = drawing->CreateAtom(out, nullptr, -1);
    SVAtom* outer = drawing->CreateAtom(DPoint{out.y + 2 * (out.y - centre.y), out.x + 2 * (out.x - centre.x)}, nullptr, -1);
    drawing->CreateBond(onBond, outer, 1, 1, -1, -1, -1);
    document->CommitPendingUndo();
    Settle();
    ASSERT_EQ(closeOnes().count(onBond), 1u) << "an atom on another bond is too close at 100 %";
    for (int percent : {75, 50, 25, 12}) {
        SCOPED_TRACE(percent);
        ASSERT_TRUE(Shortcut(VK_F8, {}));
        Settle();
        EXPECT_EQ(closeOnes(), std::set<const SVObject*>{onBond}) << "and at every smaller step, alone";
    }
}

// A label on the left of its atom reads towards the atom: 4-aminophenol's amine is drawn H2N
// with the N on its atom; a phenol's hydroxyl flipped to the left reads HO with the bond on the O.
TEST_F(ChemistEditsWindowTest, ALabelOnTheLeftOfItsAtomReadsTowardsTheAtom) {
    Benzene(250, 200);
    SVAtom* amine = BondFrom(Extreme(-1), -60, 0);
    SVAtom* hydroxyl = BondFrom(Extreme(1), 60, 0);
    TypeOver(amine, 'n');
    TypeOver(hydroxyl, 'o');
    ASSERT_EQ(LabelOf(amine), "NH2") << "the text stays in reading order";
    ASSERT_EQ(LabelOf(hydroxyl), "OH");
    EXPECT_EQ(ShownAgainstFresh("left-amine"), 0);
    const auto centreX = [](const DRect& box) { return (box.left + box.right) / 2; };
    // N H 2 of the text: the N lies over the atom, the H and the 2 to its left, the 2 between.
    SVText* label = dynamic_cast<SVText*>(amine->LabelObject());
    ASSERT_NE(label, nullptr);
    const DRect n = label->CharBox(0), h = label->CharBox(1), two = label->CharBox(2);
    EXPECT_LT(std::fabs(centreX(n) - amine->position.x), (n.right - n.left)) << "the N sits on its atom";
    EXPECT_LT(centreX(h), centreX(two)) << "H2N: the H first";
    EXPECT_LT(centreX(two), centreX(n)) << "H2N: the 2 before the N";
    // The same label with its 2 in the plain face (as the amino-acid templates hold it): the count
    // is no unit of its own, so the label keeps its order rather than read "2HN".
    {
        const std::vector<TextStyleRun> formula = label->StyleRuns();
        TextStyleRun plain = formula.front();
        plain.face &= uint8_t(~0x60); // neither a script nor the formula face
        label->SetStyleRuns({plain});
        label->Relayout();
        Repaint();
        const DRect pn = label->CharBox(0), ph = label->CharBox(1), p2 = label->CharBox(2);
        EXPECT_LT(centreX(pn), centreX(ph)) << "plain NH2: the N first";
        EXPECT_LT(centreX(ph), centreX(p2)) << "plain NH2: the 2 last";
        label->SetStyleRuns(formula);
        label->Relayout();
        Repaint();
    }
    // The hydroxyl on the right reads OH with the O on its atom.
    SVText* oh = dynamic_cast<SVText*>(hydroxyl->LabelObject());
    ASSERT_NE(oh, nullptr);
    EXPECT_LT(centreX(oh->CharBox(0)), centreX(oh->CharBox(1))) << "OH on the right";
    ExpectRDKitReads("aminophenol");

    // Everything flipped: the hydroxyl now on the left reads HO, the bond at its O.
    SelectAll();
    SendMessageA(App_FramePort()->window, WM_COMMAND, kCmdFlipHorizontal, 0);
    Pump();
    document->CommitPendingUndo();
    EXPECT_LT(hydroxyl->position.x, amine->position.x) << "the flip put the hydroxyl on the left";
    EXPECT_EQ(ShownAgainstFresh("flipped-hydroxyl"), 0);
    oh = dynamic_cast<SVText*>(hydroxyl->LabelObject());
    ASSERT_NE(oh, nullptr);
    const DRect o = oh->CharBox(0), hh = oh->CharBox(1);
    EXPECT_LT(centreX(hh), centreX(o)) << "HO: the H on the outside";
    EXPECT_LT(std::fabs(centreX(o) - hydroxyl->position.x), (o.right - o.left)) << "the O sits on its atom";
    ExpectRDKitReads("aminophenol_flipped");
}

// A label typed on the left of its atom with its hydrogen first (HO, as a chemist writes it on
// that side) is shown as typed, its O on the atom where the bond ends; before, the layout turned
// it round as it does "OH" and showed "OH-" with the bond at the H.
TEST_F(ChemistEditsWindowTest, ALabelTypedHydrogenFirstOnTheLeftIsShownAsTyped) {
    Benzene(250, 200);
    SVAtom* hydroxyl = BondFrom(Extreme(-1), -60, 0);
    TypeOver(hydroxyl, '\r'); // Return over the atom opens its label
    for (char c : std::string("HO")) SendMessageA(window, WM_CHAR, WPARAM(c), 1);
    SendMessageA(window, WM_CHAR, WPARAM(27), 1); // Escape ends the editing
    document->CommitPendingUndo();
    Settle();
    ASSERT_EQ(LabelOf(hydroxyl), "HO");
    EXPECT_EQ(Formula(), "C6H6O") << "phenol";
    EXPECT_EQ(ShownAgainstFresh("typed-ho-left"), 0);
    SVText* label = dynamic_cast<SVText*>(hydroxyl->LabelObject());
    ASSERT_NE(label, nullptr);
    const auto centreX = [](const DRect& box) { return (box.left + box.right) / 2; };
    const DRect h = label->CharBox(0), o = label->CharBox(1);
    EXPECT_LT(centreX(h), centreX(o)) << "HO as typed: the H outside";
    EXPECT_LT(std::fabs(centreX(o) - hydroxyl->position.x), (o.right - o.left)) << "the O sits on its atom";
}

// Labels typed on the left of a ring as a chemist writes them there, reading towards the atom
// (HO2C, MeO, Me2N, F3C, NC), mean the group bonded at the letter next to the ring; before, they
// were read from their first letter (HO2C came out as methane and carbon dioxide, MeO as ethane
// and a loose O, NC as an isocyanide). The right-hand forms typed there (CO2H, OMe, NH2) and HO
// keep meaning what they did.
struct LeftHandLabel {
    const char* typed;
    const char* formula; // of the ring and the group
    bool chain = false;  // the group on the end of a two-carbon chain, not on the ring
};

class LeftHandLabelWindowTest : public ChemistEditsWindowTest,
                                public ::testing::WithParamInterface<LeftHandLabel> {
protected:
    // The program's nicknames (Me, Et) from the shipped items folder.
    void SetUp() override {
        ChemistEditsWindowTest::SetUp();
        savedNicknameItems = analysiswin::LoadShippedNicknames();
    }
    void TearDown() override {
        analysiswin::ForgetShippedNicknames(savedNicknameItems);
        ChemistEditsWindowTest::TearDown();
    }
    std::string savedNicknameItems;
};

TEST_P(LeftHandLabelWindowTest, ALabelTypedOnTheLeftReadsTowardsItsAtom) {
    const LeftHandLabel& c = GetParam();
    Benzene(250, 200);
    SVAtom* site = BondFrom(Extreme(-1), -60, 0);
    if (c.chain) site = BondFrom(site, -52, -30); // on the end of a chain, its bond slanting
    TypeOver(site, '\r'); // Return over the atom opens its label
    for (const char* k = c.typed; *k; ++k)
        SendMessageA(window, WM_CHAR, WPARAM(*k), 1);
    SendMessageA(window, WM_CHAR, WPARAM(27), 1); // Escape ends the editing
    document->CommitPendingUndo();
    Settle();
    ASSERT_TRUE(SVAtom::HasLabelText(site)) << c.typed;
    SvSelection* all = Drawing_AllObjects(document->CurrentDrawing(), true);
    all->ForgetCaches();
    const std::string smiles = all->SmilesText().c_str();
    EXPECT_EQ(Formula(), c.formula) << c.typed << " reads " << smiles;
    EXPECT_FALSE(smiles.empty()) << c.typed;
    EXPECT_EQ(smiles.find_first_of(".+-"), std::string::npos) << c.typed << " reads " << smiles;
    const std::string name = std::string("typed-left-") + c.typed + (c.chain ? "-chain" : "");
    EXPECT_EQ(ShownAgainstFresh(name), 0) << c.typed;
}

// A bond started a few pixels beside the atom a bond has just ended on starts at that atom, at
// every magnification: the hit test takes the user's pick tolerance as the program reads it at
// start-up, as the hover box that marks the atom does. Before, the objects kept a tolerance of
// 3 pixels of their own against the preference's 5, and at 200 % a press 4 pixels from the end
// made a second atom beside it (a lone fragment that looks joined).
TEST_F(ChemistEditsWindowTest, ABondStartedBesideAJustDrawnAtomStartsAtIt) {
    const AppPreferences savedPrefs = Prefs_App();
    const int16_t savedTolerance = SVObject::PickTolerance();
    Prefs_ForgetLastUsedLocation();
    Prefs_ReadAll(); // as the program starts
    Prefs_App().fixedLengths = Prefs_App().fixedAngles = 0;
    Document_SetTool(document, TypeToolBond, 1);
    struct Case {
        const char* name;
        double percent;
        int dx, dy;
    };
    const Case cases[] = {
        {"100 %, 4 px right", 100, 4, 0},       {"200 %, 4 px right", 200, 4, 0},
        {"200 %, 4 px above", 200, 0, -4},      {"200 %, 3 px off both ways", 200, 3, 3},
        {"400 %, 4 px left and below", 400, -4, 4},
    };
    for (const Case& c : cases) {
        document->CurrentDrawing()->SetScale(15.0 * 100 / c.percent);
        DocWindow_PageChanged(document);
        DocWindow_LayoutScrollBars(document, 600, 500);
        page = Document_DrawingAreaRect(*document);
        origin = Port_GetOrigin(document->Port());
        Repaint();
        Mouse(At(120, 200), At(220, 200));
        ASSERT_EQ(Bonds().size(), 1u) << c.name;
        SVAtom* end = Bonds().front()->atom2;
        const size_t depth = document->UndoDepth();
        POINT from = ClientOf(end->position);
        from.x += c.dx;
        from.y += c.dy;
        Mouse(from, POINT{from.x + 30, from.y + 80});
        Settle();
        EXPECT_EQ(Atoms().size(), 3u) << c.name << ": no second atom beside the end";
        ASSERT_EQ(Bonds().size(), 2u) << c.name;
        const SVBond* second = Bonds().back();
        EXPECT_TRUE(second->atom1 == end || second->atom2 == end) << c.name << ": the new bond starts at the end";
        EXPECT_EQ(document->UndoDepth(), depth + 1) << c.name;
        EXPECT_EQ(Formula(), "C3H8") << c.name;
        EXPECT_EQ(ShownAgainstFresh("bond-beside-atom"), 0) << c.name;
        if (c.percent == 200 && c.dy == 0) ExpectRDKitReads("propane_near_atom");
        document->Undo();
        EXPECT_EQ(Atoms().size(), 2u) << c.name << ": Undo takes the second bond alone";
        document->Undo();
        EXPECT_EQ(Atoms().size(), 0u) << c.name;
    }
    Prefs_App() = savedPrefs;
    SVObject::PickTolerance() = savedTolerance;
    Prefs_ForgetLastUsedLocation();
}

// A label's edit opened with Return and closed with Escape, nothing typed, leaves no undo step:
// before, it left an "Undo Typing" that changed nothing, opened the edit again and made the text
// tool current. The next Undo takes the typed label back and keeps the bond tool.
TEST_F(ChemistEditsWindowTest, ALabelEditThatChangesNothingLeavesNoUndoStep) {
    Mouse(At(200, 200), At(260, 200));
    SVAtom* end = Bonds().front()->atom2;
    TypeOver(end, 'o');
    ASSERT_EQ(LabelOf(end), "OH");
    const size_t depth = document->UndoDepth();
    const int32_t tool = ToolState().type;
    SendMessageA(window, WM_CHAR, WPARAM(13), 1); // Return over the label opens its edit
    document->CommitPendingUndo();
    Settle();
    ASSERT_NE(document->ActiveText(), nullptr) << "Return opens the label's edit";
    SendMessageA(window, WM_CHAR, WPARAM(27), 1); // Escape closes it
    document->CommitPendingUndo();
    Settle();
    EXPECT_EQ(document->ActiveText(), nullptr);
    EXPECT_EQ(LabelOf(end), "OH");
    EXPECT_EQ(document->UndoDepth(), depth) << "no step for an edit that changed nothing";
    EXPECT_EQ(ShownAgainstFresh("label-edit-unchanged"), 0);
    document->Undo();
    document->CommitPendingUndo();
    Settle();
    EXPECT_EQ(LabelOf(end), "") << "Undo takes the typed label back";
    EXPECT_EQ(document->ActiveText(), nullptr);
    EXPECT_EQ(ToolState().type, tool) << "and leaves the tool as it was";
    EXPECT_EQ(ShownAgainstFresh("label-edit-unchanged-undone"), 0);
}

// The red box of a structure warning around a label leaves the label readable: a CH3 typed on a
// carbon with two bonds is marked, and every pixel of the label's ink (as the window shows it
// with the warnings hidden) is still ink with them shown. Before, the box lay on the label's
// bounds and its 2-pixel pen covered the foot of the C and the side of the subscript 3.
TEST_F(ChemistEditsWindowTest, AWarningBoxLeavesItsLabelReadable) {
    Prefs_App().showChemicalWarnings = 1;
    Drawing_Preferences().warningsToShow = 0x1FF;
    Mouse(At(200, 200), At(260, 200));
    SVAtom* middle = Bonds().front()->atom2;
    BondFrom(middle, 50, 40);
    TypeOver(middle, 'n');
    const POINT at = ClientOf(middle->position);
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    SendMessageA(window, WM_CHAR, WPARAM(13), 1); // Return opens the label, all of it selected
    document->CommitPendingUndo();
    Settle();
    for (char c : std::string("CH3")) SendMessageA(window, WM_CHAR, WPARAM(c), 1);
    SendMessageA(window, WM_CHAR, WPARAM(27), 1);
    document->CommitPendingUndo();
    Settle();
    ASSERT_EQ(LabelOf(middle), "CH3");
    ASSERT_FALSE(document->CurrentDrawing()->CheckList().empty()) << "five bonds to the carbon are a warning";
    EXPECT_EQ(ShownAgainstFresh("warning-box"), 0);
    const Rect bounds = middle->LabelObject()->GetPixelBounds();
    const Point origin = Port_GetOrigin(document->Port());
    const RECT area{bounds.left - origin.h, bounds.top - origin.v, bounds.right - origin.h, bounds.bottom - origin.v};
    const WindowPixels marked = Window_CapturePixels(window);
    EXPECT_GT(WarningPixelsNear(middle->position, 20), 10) << "the label is marked";
    Prefs_App().showChemicalWarnings = 0;
    Repaint();
    const WindowPixels plain = Window_CapturePixels(window);
    ASSERT_EQ(marked.pixels.size(), plain.pixels.size());
    const auto dark = [](uint32_t p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 96; };
    int ink = 0, covered = 0;
    for (LONG y = std::max<LONG>(area.top, 0); y < area.bottom && y < plain.height; ++y)
        for (LONG x = std::max<LONG>(area.left, 0); x < area.right && x < plain.width; ++x) {
            const size_t i = size_t(y) * size_t(plain.width) + size_t(x);
            if (!dark(plain.pixels[i])) continue;
            ++ink;
            covered += !dark(marked.pixels[i]);
        }
    EXPECT_GT(ink, 10) << "the label is drawn";
    EXPECT_EQ(covered, 0) << "ink pixels of the label under the warning box";
}

INSTANTIATE_TEST_SUITE_P(
    Typed, LeftHandLabelWindowTest,
    ::testing::Values(LeftHandLabel{"HO2C", "C7H6O2"}, LeftHandLabel{"MeO", "C7H8O"},
                      LeftHandLabel{"EtO", "C8H10O"}, LeftHandLabel{"Me2N", "C8H11N"},
                      LeftHandLabel{"F3C", "C7H5F3"}, LeftHandLabel{"NC", "C7H5N"},
                      LeftHandLabel{"CO2H", "C7H6O2"}, LeftHandLabel{"OMe", "C7H8O"},
                      LeftHandLabel{"NH2", "C6H7N"}, LeftHandLabel{"HO", "C6H6O"},
                      LeftHandLabel{"HO2C", "C8H8O2", true}, LeftHandLabel{"MeO", "C8H10O", true},
                      LeftHandLabel{"F3C", "C8H7F3", true}, LeftHandLabel{"NC", "C8H7N", true},
                      LeftHandLabel{"CO2H", "C8H8O2", true}, LeftHandLabel{"HO", "C7H8O", true}),
    [](const ::testing::TestParamInfo<LeftHandLabel>& info) {
        return std::string(info.param.typed) + (info.param.chain ? "OnAChain" : "");
    });

} // namespace
