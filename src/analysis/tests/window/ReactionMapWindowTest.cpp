// Reaction mapping as the user drives it: Map Reaction Atoms and Clear Reaction Map chosen from
// the Structure menu (WM_COMMAND to the program's frame), Undo through its shortcut, and drags and
// clicks of the reaction map tool through the document window's procedure.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <chrono>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "docio/ReactionMap.h"
#include "analysis/ReactionMapDisplay.h"
#include "analysis/ReactionMapTool.h"
#include "analysis/ReactionMapping.h"
#include "docio/ReactionStepFinder.h"
#include "text/SVAltGroup.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "graphics/SVTable.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "analysis/tests/window/RedrawCheck.h"
#include "document/ObjectServices.h"
#include "document/SVGroup.h"
#include "drawing/HitTesting.h"
#include "drawing/ObjectDrawing.h"
#include "drawing/portable/PostScriptSink.h"
#include "framework/AppFrame.h"
#include "framework/FontManager.h"
#include "framework/portable/Stream.h"
#include "settings/Preferences.h"
#include "drawing/portable/TextSizes.h"

#include <windows.h>

namespace {

using analysiswin::Pump;

constexpr double kBond = 420;

class ReactionMapWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    void SetUp() override {
        AnalysisWindowTest::SetUp();
        savedAutomatic = Prefs_App().automaticReactionMapping;
        savedDisplay = Prefs_App().displayReactionMapping;
        Prefs_App().automaticReactionMapping = 0;
        Prefs_App().displayReactionMapping = 0;
    }
    void TearDown() override {
        Prefs_App().automaticReactionMapping = savedAutomatic;
        Prefs_App().displayReactionMapping = savedDisplay;
        AnalysisWindowTest::TearDown();
    }

    // A chain of atoms from (y, x) to the right, one bond length apart, with the bond orders given
    // and a label for every atom that has one ("" for carbon).
    std::vector<SVAtom*> Chain(double y, double x, std::vector<int8_t> orders, std::vector<const char*> labels = {}) {
        SVDrawing* drawing = document->CurrentDrawing();
        std::vector<SVAtom*> atoms;
        for (size_t i = 0; i <= orders.size(); ++i) {
            SVAtom* atom = drawing->CreateAtom(DPoint{y, x + kBond * double(i)}, nullptr, -1);
            if (i < labels.size() && *labels[i])
                if (SVAtomLabel* label = atom->CreateLabel(nullptr)) label->SetText(labels[i]);
            atoms.push_back(atom);
        }
        for (size_t i = 0; i < orders.size(); ++i)
            drawing->CreateBond(atoms[i], atoms[i + 1], orders[i], orders[i], -1, -1, -1);
        document->CommitPendingUndo();
        return atoms;
    }
    void SelectAll() {
        document->UnselectAllQuietly();
        for (SVObject* o : document->CurrentDrawing()->Objects()) o->SetSelected(true);
    }
    void Command(uint16_t id) {
        SendMessageA(App_FramePort()->window, WM_COMMAND, id, 0);
        Pump();
        document->CommitPendingUndo();
    }
    // Edit > Undo and Redo as the main loop runs them (the menu items have no handler here).
    void Undo() {
        document->Undo();
        Pump();
    }
    void Redo() {
        document->Redo();
        Pump();
    }
    SVReactionMap* Map() const { return SVReactionMap::Of(document->CurrentDrawing()); }
    const std::vector<AtomMapPair>& Automatic() const { return Map()->pairs.Automatic(); }
    static SVBond* BondBetween(SVAtom* a, SVAtom* b) {
        for (SVBond* bond : a->bonds)
            if (bond->OtherAtom(a) == b) return bond;
        return nullptr;
    }
    static std::set<SVAtom*> SetOf(std::initializer_list<std::vector<SVAtom*>> parts) {
        std::set<SVAtom*> all;
        for (const auto& part : parts) all.insert(part.begin(), part.end());
        return all;
    }
    // Every automatic pair leads from the reactant atoms to the product atoms.
    void ExpectPairsFromTo(const std::set<SVAtom*>& reactants, const std::set<SVAtom*>& products, const char* layout) {
        ASSERT_NE(Map(), nullptr) << layout;
        EXPECT_FALSE(Automatic().empty()) << layout;
        for (const AtomMapPair& pair : Automatic()) {
            EXPECT_TRUE(reactants.count(pair.first)) << layout << ": pair " << pair.number << " starts in a reactant";
            EXPECT_TRUE(products.count(pair.second)) << layout << ": pair " << pair.number << " ends in a product";
        }
    }
    // A press on the atom with the map tool that moves to the point, or a click there.
    void MapDrag(SVAtom* from, POINT to) { Mouse(ClientOf(from->position), to); }
    size_t Beeps(int32_t ms) const {
        size_t n = 0;
        for (const UiEvent& e : recorder.events) n += e.kind == UiEvent::kBeep && e.value == ms;
        return n;
    }
    // Ink of the map number colours (mid grey) within the rectangle of window pixels.
    static int GreyPixels(const WindowPixels& shot, const Rect& r) {
        int n = 0;
        for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, shot.height); ++y)
            for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, shot.width); ++x) {
                const uint32_t p = shot.pixels[size_t(y) * size_t(shot.width) + size_t(x)];
                const int red = int(p >> 16 & 0xFF), green = int(p >> 8 & 0xFF), blue = int(p & 0xFF);
                n += red > 0x60 && red < 0xA0 && green > 0x60 && green < 0xA0 && blue > 0x60 && blue < 0xA0;
            }
        return n;
    }

    static int BlackPixels(const WindowPixels& shot, const Rect& r) {
        int n = 0;
        for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, shot.height); ++y)
            for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, shot.width); ++x) {
                const uint32_t p = shot.pixels[size_t(y) * size_t(shot.width) + size_t(x)];
                n += int(p >> 16 & 0xFF) < 0x40 && int(p >> 8 & 0xFF) < 0x40 && int(p & 0xFF) < 0x40;
            }
        return n;
    }

    // What the atom writes to a PostScript sink.
    std::string PostScriptOf(SVAtom* atom) {
        std::string text;
        VwOutStreamString out(text);
        PostScriptStreamSink sink(out, false);
        sink.SetLineEnding("\n");
        Object_Render(atom, nullptr, &sink, 0);
        sink.FlushLine();
        return text;
    }
    // The window pixels of an atom's number box.
    Rect BoxPixels(const SVAtom* atom) const {
        const Rect r = View_DocRectToPixels(*document->CurrentDrawing()->View(), ReactionMap_NumberBox(*atom));
        return Rect{r.top - origin.v, r.left - origin.h, r.bottom - origin.v, r.right - origin.h};
    }
    static int InkIn(const WindowPixels& shot, const Rect& r) {
        int n = 0;
        for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, shot.height); ++y)
            for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, shot.width); ++x)
                n += (shot.pixels[size_t(y) * size_t(shot.width) + size_t(x)] & 0xFF) < 0x40;
        return n;
    }

    uint8_t savedAutomatic = 0, savedDisplay = 0;
};

TEST_F(ReactionMapWindowTest, MapReactionAtomsSplitsTheStructuresByPosition) {
    struct Layout {
        const char* name;
        DPoint reactant, product, third; // third.x 0: no third structure (a second reactant)
    };
    const Layout layouts[] = {
        {"side by side", {3000, 1500}, {3000, 4500}, {0, 0}},
        {"stacked", {1500, 2500}, {4500, 2500}, {0, 0}},
        {"three in a row", {3000, 1500}, {3000, 6000}, {3000, 3600}},
    };
    for (const Layout& layout : layouts) {
        document->CurrentDrawing()->DeleteAllObjects();
        const std::vector<SVAtom*> propene = Chain(layout.reactant.y, layout.reactant.x, {1, 2});
        const std::vector<SVAtom*> propane = Chain(layout.product.y, layout.product.x, {1, 1, 1});
        std::vector<SVAtom*> water;
        if (layout.third.x != 0) water = Chain(layout.third.y, layout.third.x, {}, {"O"});
        SelectAll();
        Command(kCmdMapReactionAtoms);
        ExpectPairsFromTo(SetOf({propene, water}), SetOf({propane}), layout.name);
    }
}

TEST_F(ReactionMapWindowTest, MappingMarksTheBondsAndUndoRestoresAndPicksTheMapTool) {
    const std::vector<SVAtom*> propene = Chain(3000, 1500, {1, 2});
    const std::vector<SVAtom*> propane = Chain(3000, 4500, {1, 1});
    SelectAll();
    const size_t steps = document->UndoDepth();
    Command(kCmdMapReactionAtoms);
    ASSERT_NE(Map(), nullptr);
    EXPECT_EQ(Automatic().size(), 3u) << "every propene atom has its propane partner";
    EXPECT_FALSE(Map()->display) << "the command does not switch the numbers on";
    EXPECT_EQ(BondBetween(propene[1], propene[2])->reactionParticipation, 3) << "the double bond changes type";
    EXPECT_EQ(BondBetween(propene[0], propene[1])->reactionParticipation, 0) << "the unchanged bond";
    EXPECT_EQ(BondBetween(propane[0], propane[1])->reactionParticipation, 0);
    EXPECT_EQ(document->UndoDepth(), steps + 1) << "one step";
    EXPECT_EQ(UndoItemText(), "Undo Change Reaction Mapping");

    Undo();
    EXPECT_TRUE(Map()->pairs.Manual().empty());
    EXPECT_TRUE(Automatic().empty()) << "the map as it was";
    EXPECT_EQ(BondBetween(propene[1], propene[2])->reactionParticipation, 0) << "the mark undone";
    Redo();
    EXPECT_EQ(Automatic().size(), 3u) << "redo brings the pairs back";
    EXPECT_EQ(BondBetween(propene[1], propene[2])->reactionParticipation, 3);
}

// A pair the user drew decides the sides and holds; mapping again keeps the numbers.
TEST_F(ReactionMapWindowTest, AManualPairLeadsTheMappingAndMappingAgainKeepsTheNumbers) {
    const std::vector<SVAtom*> propene = Chain(3000, 1500, {1, 2});
    const std::vector<SVAtom*> propane = Chain(3000, 4500, {1, 1});
    Document_SetTool(document, kToolReactionMap, 0);
    MapDrag(propene[0], ClientOf(propane[2]->position)); // the chain read the other way round
    ASSERT_EQ(Map()->pairs.Manual().size(), 1u);
    SelectAll();
    Command(kCmdMapReactionAtoms);
    ASSERT_EQ(Map()->pairs.Manual().size(), 1u);
    EXPECT_EQ(ReactionMap_PartnerOf(*propene[0]), propane[2]) << "the manual pair holds";
    EXPECT_EQ(ReactionMap_NumberOf(*propene[0]), 1);
    EXPECT_EQ(ReactionMap_PartnerOf(*propene[2]), propane[0]) << "the rest follows its direction";
    ASSERT_EQ(Automatic().size(), 2u);
    const std::vector<AtomMapPair> before = Automatic();
    Command(kCmdMapReactionAtoms);
    EXPECT_EQ(Automatic(), before) << "unchanged pairs keep their numbers";
}

// A label that stands for several atoms is mapped as those atoms: the acid drawn as "CO2H" meets
// the acid drawn atom by atom, and its C=O and C-O bonds stay unchanged.
TEST_F(ReactionMapWindowTest, ALabelIsMappedAsTheAtomsItStandsFor) {
    const std::vector<SVAtom*> label = Chain(3000, 1500, {1}, {"", "CO2H"});
    const std::vector<SVAtom*> drawn = Chain(3000, 4500, {1, 2}, {"", "", "O"});
    SVDrawing* drawing = document->CurrentDrawing();
    SVAtom* hydroxyl = drawing->CreateAtom(DPoint{3000 + kBond, 4500 + kBond}, nullptr, -1);
    if (SVAtomLabel* text = hydroxyl->CreateLabel(nullptr)) text->SetText("OH");
    drawing->CreateBond(drawn[1], hydroxyl, 1, 1, -1, -1, -1);
    document->CommitPendingUndo();
    SelectAll();
    Command(kCmdMapReactionAtoms);
    EXPECT_EQ(ReactionMap_PartnerOf(*label[1]), drawn[1]) << "the label's carbon is the carboxyl carbon";
    EXPECT_EQ(ReactionMap_PartnerOf(*label[0]), drawn[0]);
    EXPECT_EQ(ReactionMap_PartnerOf(*drawn[2]), nullptr) << "its partner only exists in the label";
    EXPECT_EQ(BondBetween(drawn[1], drawn[2])->reactionParticipation, 0) << "C=O is not made";
    EXPECT_EQ(BondBetween(drawn[1], hydroxyl)->reactionParticipation, 0) << "nor C-O";
}

// A molecule written as one label with no bond drawn to it ("CH3CH2OH") is mapped as the atoms it
// stands for: its label meets a carbon of the ethanol drawn atom by atom, whose C-C and C-O bonds
// the reaction then neither makes nor breaks.
TEST_F(ReactionMapWindowTest, ALoneLabelIsMappedAsTheMoleculeItStandsFor) {
    const std::vector<SVAtom*> label = Chain(3000, 1500, {}, {"CH3CH2OH"});
    const std::vector<SVAtom*> drawn = Chain(3000, 4500, {1, 1}, {"", "", "OH"});
    SelectAll();
    const size_t steps = document->UndoDepth();
    Command(kCmdMapReactionAtoms);
    EXPECT_EQ(document->UndoDepth(), steps + 1);
    EXPECT_EQ(UndoItemText(), "Undo Change Reaction Mapping");
    SVAtom* partner = ReactionMap_PartnerOf(*label[0]);
    EXPECT_TRUE(partner == drawn[0] || partner == drawn[1]) << "the label's first atom is one of the carbons";
    EXPECT_EQ(BondBetween(drawn[0], drawn[1])->reactionParticipation, 0) << "C-C is not made";
    EXPECT_EQ(BondBetween(drawn[1], drawn[2])->reactionParticipation, 0) << "nor C-O";
    Map()->display = true;
    Repaint();
    EXPECT_TRUE(Window_SaveShot(window, SKELVANE_ANALYSIS_SHOTS, "reaction-map-lone-label"));
    Undo();
    EXPECT_EQ(ReactionMap_PartnerOf(*label[0]), nullptr) << "undo takes the pair back";
}

// Half of the product selected: the product still counts as a structure of its own for the sides,
// but only its selected atoms are mapped.
TEST_F(ReactionMapWindowTest, OnlyTheSelectedAtomsOfAPartlySelectedStructureAreMapped) {
    const std::vector<SVAtom*> propene = Chain(3000, 1500, {1, 2});
    const std::vector<SVAtom*> propane = Chain(3000, 4500, {1, 1});
    document->UnselectAllQuietly();
    for (SVAtom* atom : propene) atom->SetSelected(true);
    for (SVBond* bond : Bonds())
        if (std::count(propene.begin(), propene.end(), bond->atom1)) bond->SetSelected(true);
    propane[0]->SetSelected(true);
    propane[1]->SetSelected(true);
    BondBetween(propane[0], propane[1])->SetSelected(true);
    Command(kCmdMapReactionAtoms);
    ExpectPairsFromTo(SetOf({propene}), SetOf({{propane[0], propane[1]}}), "partly selected product");
    EXPECT_EQ(ReactionMap_PartnerOf(*propane[2]), nullptr) << "the unselected atom takes no part";
    EXPECT_EQ(BondBetween(propane[1], propane[2])->reactionParticipation, 0) << "nor its bond";
}

// A shown number moves with its atom: the mapped product nudged away leaves no number behind, in
// the paint of what the moves invalidated.
TEST_F(ReactionMapWindowTest, NudgedAwayAMappedStructureTakesItsNumbersAlong) {
    Prefs_App().displayReactionMapping = 1;
    Chain(3000, 1500, {1, 2});
    const std::vector<SVAtom*> propane = Chain(3000, 4500, {1, 1});
    SelectAll();
    Command(kCmdMapReactionAtoms);
    ASSERT_EQ(Automatic().size(), 3u);
    document->UnselectAllQuietly();
    for (SVAtom* atom : propane) atom->SetSelected(true);
    for (SVAtom* atom : propane)
        for (SVBond* bond : atom->bonds) bond->SetSelected(true);
    Repaint();
    std::vector<Rect> before;
    for (SVAtom* atom : propane) before.push_back(BoxPixels(atom));
    const WindowPixels shown = Window_CapturePixels(window);
    for (const Rect& r : before) ASSERT_GT(GreyPixels(shown, r), 0) << "the numbers are shown";

    Document_SetTool(document, TypeToolLasso, 1);
    for (int i = 0; i < 40; ++i) { // the down arrow nudges the selection a pixel at a time
        SendMessageA(window, WM_KEYDOWN, VK_DOWN, 1);
        document->CommitPendingUndo();
    }
    UpdateWindow(window); // the paint of what the moves invalidated, the image kept
    Pump();
    const WindowPixels after = Window_CapturePixels(window);
    Window_SavePng(after, SKELVANE_ANALYSIS_SHOTS, "reaction-map-moved");
    for (size_t i = 0; i < propane.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_GT(BoxPixels(propane[i]).top, before[i].bottom) << "moved below the old place";
        EXPECT_EQ(GreyPixels(after, before[i]), 0) << "nothing left where the number was";
        EXPECT_GT(GreyPixels(after, BoxPixels(propane[i])), 0) << "the number at the new place";
    }
}

// One mapped end atom nudged away alone: its number, which stands beside it outside its bond,
// goes with it and leaves nothing behind (the atom's drawn bounds take the number in).
TEST_F(ReactionMapWindowTest, ANudgedMappedEndAtomLeavesNoNumberBehind) {
    Prefs_App().displayReactionMapping = 1;
    Chain(3000, 1500, {1, 1});
    const std::vector<SVAtom*> propane = Chain(3000, 4500, {1, 1});
    SelectAll();
    Command(kCmdMapReactionAtoms);
    ASSERT_EQ(Automatic().size(), 3u);
    SVAtom* end = propane[2];
    DRect drawn;
    end->GetDrawnBounds(drawn);
    const DRect number = ReactionMap_NumberBox(*end);
    EXPECT_TRUE(drawn.left <= number.left && drawn.right >= number.right && drawn.top <= number.top &&
                drawn.bottom >= number.bottom)
        << "the drawn bounds hold the number";
    document->UnselectAllQuietly();
    end->SetSelected(true);
    Repaint();
    const Rect before = BoxPixels(end);
    ASSERT_GT(GreyPixels(Window_CapturePixels(window), before), 0) << "the number is shown";

    Document_SetTool(document, TypeToolLasso, 1);
    for (int i = 0; i < 40; ++i) {
        SendMessageA(window, WM_KEYDOWN, VK_DOWN, 1);
        document->CommitPendingUndo();
    }
    UpdateWindow(window);
    Pump();
    const WindowPixels after = Window_CapturePixels(window);
    ASSERT_GT(BoxPixels(end).top, before.bottom) << "moved below the old place";
    EXPECT_EQ(GreyPixels(after, before), 0) << "nothing left where the number was";
    EXPECT_GT(GreyPixels(after, BoxPixels(end)), 0) << "the number at the new place";
}

// A hydrogen drawn as an atom in the reactant and left implicit in the product is accounted for by
// its carbon's implicit hydrogens: its bond is shown as unmapped, not as a bond the reaction breaks.
TEST_F(ReactionMapWindowTest, ADrawnHydrogenThatBecomesImplicitIsNotABrokenBond) {
    const std::vector<SVAtom*> reactant = Chain(3000, 1500, {1, 1}, {"", "", "H"});
    const std::vector<SVAtom*> product = Chain(3000, 4500, {1});
    SelectAll();
    Command(kCmdMapReactionAtoms);
    ASSERT_NE(Map(), nullptr);
    EXPECT_EQ(ReactionMap_PartnerOf(*reactant[1]), product[1]);
    EXPECT_EQ(ReactionMap_PartnerOf(*reactant[2]), nullptr) << "the hydrogen has no drawn partner";
    EXPECT_EQ(BondBetween(reactant[1], reactant[2])->reactionParticipation, 7)
        << "the C-H bond is not broken: the product's carbon has the hydrogen implicitly";
    EXPECT_EQ(BondBetween(reactant[0], reactant[1])->reactionParticipation, 0);
}

TEST_F(ReactionMapWindowTest, ASingleStructureGivesAnUndoStepAndNoPairs) {
    Chain(3000, 1500, {1, 2});
    SelectAll();
    const size_t steps = document->UndoDepth();
    Command(kCmdMapReactionAtoms);
    ASSERT_NE(Map(), nullptr);
    EXPECT_EQ(Map()->pairs.Count(), 0u);
    EXPECT_EQ(document->UndoDepth(), steps + 1);
    EXPECT_EQ(UndoItemText(), "Undo Change Reaction Mapping");
}

TEST_F(ReactionMapWindowTest, ClearReactionMapRemovesTheSelectedPairsAndMarks) {
    const std::vector<SVAtom*> propene = Chain(3000, 1500, {1, 2});
    Chain(3000, 4500, {1, 1});
    SelectAll();
    Command(kCmdMapReactionAtoms);
    ASSERT_EQ(Automatic().size(), 3u);
    Menus_Update(document);
    EXPECT_TRUE(GetMenuState(GetMenu(App_FramePort()->window), kCmdClearReactionMap, MF_BYCOMMAND) == MF_ENABLED)
        << "Clear is offered while mapped atoms are selected";
    const size_t steps = document->UndoDepth();
    Command(kCmdClearReactionMap);
    EXPECT_EQ(Map()->pairs.Count(), 0u);
    EXPECT_EQ(BondBetween(propene[1], propene[2])->reactionParticipation, 0);
    EXPECT_EQ(document->UndoDepth(), steps + 1);
    EXPECT_EQ(UndoItemText(), "Undo Clear Reaction Mapping");
    Menus_Update(document);
    EXPECT_NE(GetMenuState(GetMenu(App_FramePort()->window), kCmdClearReactionMap, MF_BYCOMMAND) & MF_GRAYED, 0u)
        << "nothing left to clear";
    Undo();
    EXPECT_EQ(Automatic().size(), 3u);
    EXPECT_EQ(BondBetween(propene[1], propene[2])->reactionParticipation, 3);
}

// With the numbers shown by the preference, a mapped, painted and copied reaction whose changed
// bond carries its "Rxn" tag is cleared from the menu: the paint and the copy that follow recompute
// the bonds, which drops the tag, and the window matches a fresh redraw. Undo brings the pairs,
// the mark, the tag and the numbers back on screen.
TEST_F(ReactionMapWindowTest, ClearingAShownMapRepaintsAndUndoBringsTheNumbersBack) {
    Prefs_App().displayReactionMapping = 1;
    const std::vector<SVAtom*> propene = Chain(3000, 1500, {1, 2});
    const std::vector<SVAtom*> propane = Chain(3000, 4500, {1, 1});
    SelectAll();
    Command(kCmdMapReactionAtoms);
    ASSERT_EQ(Automatic().size(), 3u);
    Repaint();
    ASSERT_TRUE(Shortcut('C', {VK_CONTROL})); // a copy recomputes the objects: the tags are made
    SVBond* changed = BondBetween(propene[1], propene[2]);
    ASSERT_EQ(changed->reactionParticipation, 3);
    ASSERT_EQ(changed->Attached().size(), 1u) << "the changed bond shows its tag";
    std::vector<Rect> boxes;
    for (SVAtom* atom : propane) boxes.push_back(BoxPixels(atom));
    auto numbersShown = [&](const WindowPixels& shot) {
        int n = 0;
        for (const Rect& r : boxes) n += GreyPixels(shot, r) > 0;
        return n;
    };
    ASSERT_EQ(numbersShown(Window_CapturePixels(window)), 3);

    const size_t steps = document->UndoDepth();
    Command(kCmdClearReactionMap);
    UpdateWindow(window); // the paint the clear asked for
    Pump();
    ASSERT_TRUE(Shortcut('C', {VK_CONTROL})); // Edit > Copy of the selection
    EXPECT_EQ(Map()->pairs.Count(), 0u);
    EXPECT_EQ(changed->reactionParticipation, 0);
    EXPECT_TRUE(changed->Attached().empty()) << "no mark, no tag";
    EXPECT_EQ(document->UndoDepth(), steps + 1);
    EXPECT_EQ(UndoItemText(), "Undo Clear Reaction Mapping");
    // Empty paper: no selection outline. The selection tool clicks there, whatever tool the tests
    // before this one left current (a drawing tool's click would draw and leave an undo step).
    Document_SetTool(document, TypeToolLasso, 1);
    Mouse(At(20, 20), At(20, 20));
    EXPECT_EQ(numbersShown(Window_CapturePixels(window)), 0) << "the numbers are gone from the window";
    EXPECT_EQ(analysiswin::UnlikeRedraw(document, window).pixels, 0u);
    Window_SaveShot(window, SKELVANE_ANALYSIS_SHOTS, "reaction-map-cleared");

    Undo(); // the click left no step: this undoes the clear
    EXPECT_EQ(Automatic().size(), 3u);
    EXPECT_EQ(changed->reactionParticipation, 3);
    UpdateWindow(window);
    Pump();
    Document_SetTool(document, TypeToolLasso, 1); // Undo picked the map tool; the preference shows the numbers
    Mouse(At(20, 20), At(20, 20));
    EXPECT_EQ(changed->Attached().size(), 1u) << "the tag comes back with the mark";
    EXPECT_EQ(numbersShown(Window_CapturePixels(window)), 3) << "the numbers are painted again";
    EXPECT_EQ(analysiswin::UnlikeRedraw(document, window).pixels, 0u);
    EXPECT_TRUE(Window_SaveShot(window, SKELVANE_ANALYSIS_SHOTS, "reaction-map-clear-undone"));
}

// Undoing a change of the map makes the map tool current, which shows the numbers. (After the
// mapping command the restored selection then brings the selection tool back.)
TEST_F(ReactionMapWindowTest, UndoOfAPairMakesTheMapToolCurrent) {
    const std::vector<SVAtom*> a = Chain(3000, 1500, {1});
    const std::vector<SVAtom*> b = Chain(3000, 4500, {1});
    Document_SetTool(document, TypeToolBond, 1);
    ReactionMap_SetPartner(*a[0], b[0]); // as the interchange reader sets a pair
    document->CommitPendingUndo();
    ASSERT_EQ(Map()->pairs.Manual().size(), 1u);
    EXPECT_FALSE(Map()->display);
    Undo();
    EXPECT_EQ(Map()->pairs.Count(), 0u);
    EXPECT_EQ(ToolState().type, kToolReactionMap);
    EXPECT_TRUE(Map()->display) << "the tool shows the numbers";
    Redo();
    EXPECT_EQ(ReactionMap_PartnerOf(*a[0]), b[0]);
}

// Deleting the drawing's objects destroys its map; an undo record of the map that names the
// deleted atoms (by ID) then finds none and restores nothing, even when new atoms have come.
TEST_F(ReactionMapWindowTest, UndoAfterTheAtomsAreGoneRestoresNothing) {
    const std::vector<SVAtom*> a = Chain(3000, 1500, {1});
    const std::vector<SVAtom*> b = Chain(3000, 4500, {1});
    Document_SetTool(document, kToolReactionMap, 0);
    MapDrag(a[0], ClientOf(b[0]->position));
    MapDrag(a[1], ClientOf(b[1]->position));
    ASSERT_EQ(Map()->pairs.Count(), 2u);
    document->CurrentDrawing()->DeleteAllObjects();
    EXPECT_EQ(Map(), nullptr) << "the map went with the objects";
    {
        SVUndoSuspender quiet(document);
        Chain(3000, 1500, {1, 1, 1});
    }
    Undo();
    ASSERT_NE(Map(), nullptr);
    EXPECT_EQ(Map()->pairs.Count(), 0u) << "no pair names a destroyed atom";
}

TEST_F(ReactionMapWindowTest, DeletingAMappedAtomRemovesItsPairWithUndo) {
    const std::vector<SVAtom*> propene = Chain(3000, 1500, {1, 2});
    Chain(3000, 4500, {1, 1});
    SelectAll();
    Command(kCmdMapReactionAtoms);
    ASSERT_EQ(Automatic().size(), 3u);
    SVAtom* end = propene[2];
    SVAtom* partner = ReactionMap_PartnerOf(*end);
    ASSERT_NE(partner, nullptr);
    document->UnselectAllQuietly();
    Document_SetTool(document, TypeToolDelete, 0);
    Mouse(ClientOf(end->position), ClientOf(end->position)); // the eraser
    ASSERT_FALSE(document->CurrentDrawing()->Contains(end)) << "the atom is erased";
    EXPECT_EQ(Automatic().size(), 2u) << "the pair of the deleted atom went";
    EXPECT_EQ(Automatic()[0].number, 1);
    EXPECT_EQ(Automatic()[1].number, 2) << "the rest renumbered";
    Undo();
    EXPECT_TRUE(document->CurrentDrawing()->Contains(end)) << "the atom is back";
    EXPECT_EQ(Automatic().size(), 3u);
    EXPECT_EQ(ReactionMap_PartnerOf(*end), partner) << "and so is its pair";
}

// File input names atoms by ID: a pair is set only when both IDs name atoms of this drawing.
TEST_F(ReactionMapWindowTest, APairNamedByIDsNeedsTwoAtomsOfTheDrawing) {
    const std::vector<SVAtom*> a = Chain(3000, 1500, {1});
    SVBond* bond = a[0]->bonds[0];
    const struct {
        const char* name;
        int32_t first, second;
        bool set;
    } cases[] = {
        {"a bond", a[0]->ID(), bond->ID(), false},
        {"no object", a[0]->ID(), 999999, false},
        {"itself", a[0]->ID(), a[0]->ID(), false},
        {"two atoms", a[0]->ID(), a[1]->ID(), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReactionMap_SetPartnerByIDs(*document->CurrentDrawing(), c.first, c.second), c.set) << c.name;
        EXPECT_EQ(ReactionMap_PairCount(*document->CurrentDrawing()), c.set ? 1 : 0) << c.name;
    }
}

TEST_F(ReactionMapWindowTest, DraggingBetweenDifferentElementsAsksFirst) {
    const std::vector<SVAtom*> reactant = Chain(3000, 1500, {1});
    const std::vector<SVAtom*> product = Chain(3000, 4500, {1}, {"", "N"});
    Document_SetTool(document, kToolReactionMap, 0);
    const size_t steps = document->UndoDepth();
    recorder.answers.push_back(2); // Cancel
    MapDrag(reactant[0], ClientOf(product[1]->position));
    EXPECT_NE(LastAlertText().find("You have dragged between atoms with different element types."), std::string::npos)
        << LastAlertText();
    EXPECT_EQ(Beeps(83), 1u) << "declining beeps (5 ticks)";
    EXPECT_EQ(Map()->pairs.Count(), 0u) << "nothing changed";
    EXPECT_EQ(document->UndoDepth(), steps) << "no undo record";

    recorder.answers.push_back(1); // Continue
    MapDrag(reactant[0], ClientOf(product[1]->position));
    ASSERT_EQ(Map()->pairs.Manual().size(), 1u);
    EXPECT_EQ(Map()->pairs.Manual()[0].first, reactant[0]);
    EXPECT_EQ(Map()->pairs.Manual()[0].second, product[1]);
    EXPECT_EQ(document->UndoDepth(), steps + 1);
    EXPECT_EQ(UndoItemText(), "Undo Change Reaction Mapping");

    const size_t alerts = recorder.Count(UiEvent::kAlert);
    MapDrag(reactant[1], ClientOf(product[0]->position));
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), alerts) << "two carbons never ask";
    EXPECT_EQ(Map()->pairs.Manual().size(), 2u);
}

// An event source that takes a picture of the window when the drag reads the pointer for the
// given time (the line of the pass before is on the screen then).
class ShotDuringDrag : public ScriptedEventSource {
public:
    ShotDuringDrag(HWND w, int read) : ScriptedEventSource(5000, 10), window(w), shotAt(read) {}
    POINT CursorPos() override {
        if (++reads == shotAt) shot = Window_CapturePixels(window);
        return ScriptedEventSource::CursorPos();
    }
    HWND window;
    int shotAt;
    int reads = 0;
    WindowPixels shot;
};

TEST_F(ReactionMapWindowTest, DraggingShowsALineFromTheAtom) {
    const std::vector<SVAtom*> reactant = Chain(3000, 1500, {1});
    const std::vector<SVAtom*> product = Chain(3000, 4500, {1});
    Document_SetTool(document, kToolReactionMap, 0);
    Repaint();
    const POINT from = ClientOf(reactant[1]->position), to = ClientOf(product[0]->position);
    std::vector<POINT> path;
    for (int i = 0; i <= 12; ++i) {
        POINT p{from.x + (to.x - from.x) * i / 12, from.y + (to.y - from.y) * i / 12};
        ClientToScreen(window, &p);
        path.push_back(p);
    }
    path.insert(path.begin() + 1, path.back());
    ShotDuringDrag script(window, int(path.size()));
    Event_SetSource(&script);
    script.ScriptDrag(path, window);
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    Event_SetSource(nullptr);
    document->CommitPendingUndo();
    ASSERT_GT(script.shot.width, 0);
    const POINT middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
    int dark = 0;
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            dark += (script.shot.pixels[size_t(middle.y + dy) * size_t(script.shot.width) + size_t(middle.x + dx)] & 0xFF) < 0x60;
    EXPECT_GT(dark, 0) << "the line between the structures while dragging";
    Window_SavePng(script.shot, SKELVANE_ANALYSIS_SHOTS, "reaction-map-drag");
    EXPECT_EQ(ReactionMap_PartnerOf(*reactant[1]), product[0]);
    Repaint();
    const WindowPixels after = Window_CapturePixels(window);
    int left = 0;
    for (int dx = -2; dx <= 2; ++dx)
        left += (after.pixels[size_t(middle.y) * size_t(after.width) + size_t(middle.x + dx)] & 0xFF) < 0x60;
    EXPECT_EQ(left, 0) << "gone after the release";
}

TEST_F(ReactionMapWindowTest, ClickingAMappedAtomRemovesItsPair) {
    const std::vector<SVAtom*> reactant = Chain(3000, 1500, {1});
    const std::vector<SVAtom*> product = Chain(3000, 4500, {1});
    Document_SetTool(document, kToolReactionMap, 0);
    MapDrag(reactant[0], ClientOf(product[0]->position));
    MapDrag(reactant[1], ClientOf(product[1]->position));
    ASSERT_EQ(Map()->pairs.Count(), 2u);
    const size_t steps = document->UndoDepth();
    MapDrag(reactant[0], ClientOf(reactant[0]->position));
    ASSERT_EQ(Map()->pairs.Count(), 1u);
    EXPECT_EQ(Map()->pairs.Manual()[0].first, reactant[1]);
    EXPECT_EQ(Map()->pairs.Manual()[0].number, 1) << "renumbered";
    EXPECT_EQ(document->UndoDepth(), steps + 1);
    Undo();
    EXPECT_EQ(Map()->pairs.Count(), 2u);
    EXPECT_EQ(ReactionMap_PartnerOf(*reactant[0]), product[0]);
}

// An atom in a table cell on the page belongs to the cell's own drawing: releasing over it is
// releasing over nothing, so the start atom's pair goes, without the element warning.
TEST_F(ReactionMapWindowTest, ReleasingOverAnAtomOfATableCellCountsAsNothing) {
    const std::vector<SVAtom*> reactant = Chain(3000, 1500, {1});
    const std::vector<SVAtom*> product = Chain(3000, 4500, {1});
    SVTable* table = nullptr;
    SVAtom* inCell = nullptr;
    {
        SVUndoSuspender quiet(document);
        table = Drawing_CreateTable(document->CurrentDrawing(), -1);
        ASSERT_NE(table, nullptr);
        table->SetBounds(DRect{4500, 1500, 6500, 3500});
        SVDrawing* cell = table->Cell(0);
        const DRect& e = cell->Extent();
        const DPoint middle = table->MapPointToCell(0, DPoint{(e.top + e.bottom) / 2, (e.left + e.right) / 2});
        inCell = cell->CreateAtom(middle, nullptr, -1);
        if (SVAtomLabel* label = inCell->CreateLabel(nullptr)) label->SetText("N");
    }
    document->CommitPendingUndo();
    Repaint();
    const SVViewTransform& cellView = *inCell->GetDrawing()->View();
    const POINT cellAtom{View_DocToPixelX(cellView, inCell->position.x) - origin.h,
                         View_DocToPixelY(cellView, inCell->position.y) - origin.v};
    // The release point is on the cell's atom, as the cell's own hit test sees it.
    const DPoint released{View_PixelToDocY(cellView, cellAtom.y + origin.v), View_PixelToDocX(cellView, cellAtom.x + origin.h)};
    ASSERT_EQ(Drawing_FindObjectAt(*inCell->GetDrawing(), released, nullptr), inCell);

    Document_SetTool(document, kToolReactionMap, 0);
    MapDrag(reactant[0], ClientOf(product[0]->position));
    ASSERT_EQ(Map()->pairs.Count(), 1u);
    const size_t alerts = recorder.Count(UiEvent::kAlert), steps = document->UndoDepth();
    MapDrag(reactant[0], cellAtom);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), alerts) << "no element warning: the cell's N is no target";
    EXPECT_EQ(Map()->pairs.Count(), 0u) << "the start atom's pair went";
    EXPECT_EQ(ReactionMap_PairCount(*inCell->GetDrawing()), 0) << "nothing mapped in the cell";
    EXPECT_EQ(document->UndoDepth(), steps + 1);
    EXPECT_EQ(UndoItemText(), "Undo Change Reaction Mapping");
}

// Shown numbers stand beside their atoms: a number's box holds neither its atom's place nor any
// of its label, for bare carbons and for labelled atoms alike.
TEST_F(ReactionMapWindowTest, ShownNumbersStandBesideTheirAtoms) {
    const std::vector<SVAtom*> left = Chain(3000, 1500, {1, 1}, {"", "", "OH"});
    const std::vector<SVAtom*> right = Chain(3000, 4500, {1, 1}, {"", "", "OH"});
    SelectAll();
    Command(kCmdMapReactionAtoms);
    Map()->display = true;
    Repaint();
    EXPECT_TRUE(Window_SaveShot(window, SKELVANE_ANALYSIS_SHOTS, "reaction-map-numbers-beside"));
    int numbered = 0;
    for (const std::vector<SVAtom*>* chain : {&left, &right})
        for (SVAtom* atom : *chain) {
            if (!ReactionMap_HasVisibleNumber(*atom)) continue;
            ++numbered;
            const DRect box = ReactionMap_NumberBox(*atom);
            const DPoint& p = atom->position;
            EXPECT_FALSE(p.x > box.left && p.x < box.right && p.y > box.top && p.y < box.bottom)
                << "the number of the atom at " << p.x << "," << p.y << " covers it";
            if (SVObject* label = atom->LabelObject()) {
                DRect own;
                label->GetBounds(own);
                EXPECT_TRUE(box.left >= own.right || box.right <= own.left || box.top >= own.bottom ||
                            box.bottom <= own.top)
                    << "the number covers the label " << (atom->Label() ? atom->Label()->Text() : std::string());
            }
        }
    EXPECT_EQ(numbered, 6);
}

TEST_F(ReactionMapWindowTest, WithAutomaticMappingOneDrawnPairCompletesTheMap) {
    Prefs_App().automaticReactionMapping = 1;
    const std::vector<SVAtom*> propene = Chain(3000, 1500, {1, 2});
    const std::vector<SVAtom*> propane = Chain(3000, 4500, {1, 1});
    Document_SetTool(document, kToolReactionMap, 0);
    const size_t steps = document->UndoDepth();
    MapDrag(propene[0], ClientOf(propane[0]->position));
    ASSERT_EQ(Map()->pairs.Manual().size(), 1u);
    EXPECT_EQ(Automatic().size(), 2u) << "the other two atoms found by the mapper";
    EXPECT_EQ(ReactionMap_PartnerOf(*propene[2]), propane[2]);
    EXPECT_EQ(BondBetween(propene[1], propene[2])->reactionParticipation, 3);
    EXPECT_EQ(document->UndoDepth(), steps + 1) << "one step for the drag";
    EXPECT_TRUE(Map()->display);
    Repaint();
    EXPECT_TRUE(Window_SaveShot(window, SKELVANE_ANALYSIS_SHOTS, "reaction-map-tool"));
    const WindowPixels shot = Window_CapturePixels(window);
    EXPECT_GT(GreyPixels(shot, BoxPixels(propane[2])), 0) << "an automatic number is drawn in grey";
    // Smooth edges blend either colour with the white page: black shows as black only in the
    // manual number, and grey never gets darker than itself.
    EXPECT_EQ(BlackPixels(shot, BoxPixels(propane[2])), 0) << "nothing of the automatic number in black";
    EXPECT_GT(BlackPixels(shot, BoxPixels(propane[0])), 0) << "the manual one in the atom's colour";
    EXPECT_GT(InkIn(shot, BoxPixels(propane[0])), 0);

    // In PostScript both kinds of pair take the atom's colour: the two numbers are written alike.
    const std::string manualPs = PostScriptOf(propane[0]), automaticPs = PostScriptOf(propane[2]);
    EXPECT_NE(manualPs.find("dR"), std::string::npos) << "the rounded frame:\n" << manualPs;
    EXPECT_EQ(manualPs.find("dR"), manualPs.rfind("dR")) << "written once:\n" << manualPs;
    EXPECT_LT(manualPs.find("dR"), manualPs.find("show")) << "the frame before the digits:\n" << manualPs;
    EXPECT_NE(automaticPs.find("show"), std::string::npos) << "the digits:\n" << automaticPs;
    const std::regex digits("[0-9]+");
    EXPECT_EQ(std::regex_replace(manualPs, digits, "#"), std::regex_replace(automaticPs, digits, "#"))
        << manualPs << "\n" << automaticPs;

    // The digits are set two size steps below the label size, as script characters are: the box
    // holds the smaller font's line with 3G above and below.
    const SVAtom& numbered = *propane[2];
    const auto font = int16_t(numbered.GetSetting(SVSettingId::LabelFont).intValue);
    const auto face = uint8_t(numbered.GetSetting(SVSettingId::LabelFace).intValue & 0x9F);
    const auto labelSize = int32_t(numbered.GetSetting(SVSettingId::LabelSize).doubleValue);
    auto lineHeight = [&](double size) {
        VwFontRecord* record = Font_Get(font, size, face);
        return record ? Font_GetAscent(record) + Font_GetDescent(record) + Font_GetLeading(record) : 0.0;
    };
    const DRect box = ReactionMap_NumberBox(numbered);
    const double textHeight = box.bottom - box.top - 6 * ReactionMap_PixelUnit();
    EXPECT_NEAR(textHeight, lineHeight(Text_ScriptSize(labelSize, App_TwipsPerPixel())), 1e-6);
    EXPECT_LT(textHeight, lineHeight(labelSize)) << "smaller than the label's own line";

    // Another tool hides the numbers (the preference is off): the atom's own bounds again.
    Document_SetTool(document, TypeToolBond, 1);
    EXPECT_FALSE(ReactionMap_HasVisibleNumber(*propane[2]));
    DRect own;
    propane[2]->GetBounds(own);
    const DRect bounds = ReactionMap_NumberBounds(*propane[2]);
    EXPECT_EQ(bounds.left, own.left);
    EXPECT_EQ(bounds.right, own.right);
    Repaint();
    EXPECT_EQ(GreyPixels(Window_CapturePixels(window), BoxPixels(propane[2])), 0) << "no number drawn";
}

// A large drawn reaction (two long chains of rings) returns within the budget plus the time of
// the conversion and the write-back, with the pairs found so far written.
TEST_F(ReactionMapWindowTest, ALargeReactionReturnsWithinTheBudget) {
    for (int row = 0; row < 12; ++row) {
        Chain(600 + 500.0 * row, 600, std::vector<int8_t>(12, 1));
        Chain(600 + 500.0 * row, 9000, std::vector<int8_t>(12, 1));
    }
    SelectAll();
    const auto start = std::chrono::steady_clock::now();
    Command(kCmdMapReactionAtoms);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(ms, kReactionMapBudgetMs + 3000) << "budget and overhead";
    ASSERT_NE(Map(), nullptr);
    EXPECT_GT(Automatic().size(), 0u) << "pairs found so far";
}

// The reaction step of the interchange writer, recognised from the longest straight arrow.
class ReactionStepTest : public ReactionMapWindowTest {
protected:
    // A two-atom structure in a fragment of its own, centred at (y, x).
    SVObject* Structure(double y, double x, double width = kBond) {
        SVDrawing* drawing = document->CurrentDrawing();
        SVFragment* fragment = drawing->CreateFragment(-1);
        SVAtom* a = drawing->CreateAtom(DPoint{y, x - width / 2}, fragment, -1);
        SVAtom* b = drawing->CreateAtom(DPoint{y, x + width / 2}, fragment, -1);
        drawing->CreateBond(a, b, 1, 1, -1, -1, -1);
        return fragment;
    }
    // A four-atom ring whose box is the rectangle given.
    SVObject* Frame(double top, double left, double bottom, double right) {
        SVDrawing* drawing = document->CurrentDrawing();
        SVFragment* fragment = drawing->CreateFragment(-1);
        std::vector<SVAtom*> corners;
        for (DPoint p : {DPoint{top, left}, DPoint{top, right}, DPoint{bottom, right}, DPoint{bottom, left}})
            corners.push_back(drawing->CreateAtom(p, fragment, -1));
        for (size_t i = 0; i < 4; ++i) drawing->CreateBond(corners[i], corners[(i + 1) % 4], 1, 1, -1, -1, -1);
        return fragment;
    }
    static int32_t StraightArrowCode() {
        for (int32_t code = 0; code < 128; ++code)
            if (GraphicType_Flags(code) & GraphicFlag::StraightArrow) return code;
        return -1;
    }
    SVArrow* Arrow(DPoint tail, DPoint head, int32_t code = StraightArrowCode()) {
        SVArrow* arrow = Drawing_CreateGraphic(document->CurrentDrawing(), code);
        arrow->SetPoints(head, tail);
        arrow->BuildGeometry();
        return arrow;
    }
    std::unique_ptr<ReactionStepFinder> Find() {
        document->CommitPendingUndo();
        SvSelection* all = Drawing_AllObjects(document->CurrentDrawing(), true);
        all->ForgetCaches();
        return std::make_unique<ReactionStepFinder>(*all);
    }
};

TEST_F(ReactionStepTest, TheArrowDecidesReactantsAndProducts) {
    SVObject* left = Structure(3000, 1500);
    SVObject* right = Structure(3000, 6000);
    SVArrow* arrow = Arrow({3000, 2500}, {3000, 4500});
    auto step = Find();
    ASSERT_EQ(step->Status(), noErr);
    ASSERT_EQ(step->Members().size(), 2u);
    EXPECT_EQ(step->ReactantCount(), 1);
    EXPECT_EQ(step->ProductCount(), 1);
    EXPECT_EQ(step->Members()[0].object, left) << "left of a left-to-right arrow: the reactant";
    EXPECT_EQ(step->Members()[1].object, right);
    EXPECT_EQ(step->Arrow(), arrow);

    arrow->SetPoints({3000, 2500}, {3000, 4500}); // the head now points left
    arrow->BuildGeometry();
    step = Find();
    ASSERT_EQ(step->Members().size(), 2u);
    EXPECT_EQ(step->Members()[0].object, right) << "reversed, they swap";
    EXPECT_EQ(step->Members()[1].object, left);
}

TEST_F(ReactionStepTest, WithoutAnArrowTheStatusIs561) {
    Structure(3000, 1500);
    Structure(3000, 6000);
    auto step = Find();
    EXPECT_EQ(step->Status(), kStatusNoReactionArrow);
    EXPECT_TRUE(step->Members().empty());
}

TEST_F(ReactionStepTest, AStructureAroundTheArrowTakesNoPart) {
    SVObject* left = Structure(3000, 1500);
    Frame(2200, 2200, 3800, 4800); // around the arrow
    SVObject* right = Structure(3000, 6000);
    Arrow({3000, 2500}, {3000, 4500});
    auto step = Find();
    ASSERT_EQ(step->Members().size(), 2u);
    EXPECT_EQ(step->Members()[0].object, left);
    EXPECT_EQ(step->Members()[1].object, right);
}

TEST_F(ReactionStepTest, AnAlternativeInsideAGroupsBoxTakesNoPart) {
    SVObject* left = Structure(3000, 1500);
    SVObject* right = Structure(3000, 6000);
    Structure(6000, 1500); // below and left of the head: a product, were it not an alternative
    Structure(6000, 6000);
    SVAltGroup* group = Drawing_CreateAltGroupAt(document->CurrentDrawing(), DPoint{5000, 500}, -1);
    ASSERT_NE(group, nullptr);
    group->ContentBox() = DRect{5200, 500, 6800, 7000};
    Arrow({3000, 2500}, {3000, 4500});
    auto step = Find();
    ASSERT_EQ(step->Status(), noErr);
    ASSERT_EQ(step->Members().size(), 2u);
    EXPECT_EQ(step->Members()[0].object, left);
    EXPECT_EQ(step->Members()[1].object, right);

    group->ContentBox() = DRect{5200, 500, 6800, 3000}; // now holds the first one only
    step = Find();
    ASSERT_EQ(step->Members().size(), 3u);
    EXPECT_EQ(step->ProductCount(), 2) << "the one left out of the box is a product again";
}

// Acetic acid and ethanol give ethyl acetate and water, with a benzene ring drawn below the
// arrow, all selected: the step's sides are the sides of the mapping. The ring, a product of
// the step by where it stands, shares no atom with the reactants and gets no number; with the
// sides split by position it was a reactant, and the ester's ethyl carbons took its numbers.
TEST_F(ReactionStepTest, MappingTakesTheSidesOfTheSelectedReactionStep) {
    struct Atom {
        double y, x;
        const char* label;
    };
    auto molecule = [this](double y, double x, std::vector<Atom> atoms, std::vector<std::array<int, 3>> bonds) {
        SVDrawing* drawing = document->CurrentDrawing();
        SVFragment* fragment = drawing->CreateFragment(-1);
        std::vector<SVAtom*> made;
        for (const Atom& a : atoms) {
            SVAtom* atom = drawing->CreateAtom(DPoint{y + a.y, x + a.x}, fragment, -1);
            if (*a.label)
                if (SVAtomLabel* label = atom->CreateLabel(nullptr)) label->SetText(a.label);
            made.push_back(atom);
        }
        for (const auto& b : bonds)
            drawing->CreateBond(made[size_t(b[0])], made[size_t(b[1])], int8_t(b[2]), int8_t(b[2]), -1, -1, -1);
        return made;
    };
    const double h = kBond * 0.866, w = kBond / 2;
    const auto acid = molecule(3000, 1000, {{h / 2, 0, ""}, {0, 2 * w, ""}, {-h, 2 * w, "O"}, {h / 2, 4 * w, "O"}},
                               {{0, 1, 1}, {1, 2, 2}, {1, 3, 1}});
    const auto ethanol = molecule(3000, 2600, {{0, 0, "O"}, {h / 2, 2 * w, ""}, {0, 4 * w, ""}}, {{0, 1, 1}, {1, 2, 1}});
    Arrow({3000, 3700}, {3000, 5000});
    const auto ester = molecule(3000, 5600,
                                {{h / 2, 0, ""}, {0, 2 * w, ""}, {-h, 2 * w, "O"}, {h / 2, 4 * w, "O"}, {0, 6 * w, ""}, {h / 2, 8 * w, ""}},
                                {{0, 1, 1}, {1, 2, 2}, {1, 3, 1}, {3, 4, 1}, {4, 5, 1}});
    const auto water = molecule(3000, 8400, {{0, 0, "O"}}, {});
    std::vector<Atom> ring;
    for (int i = 0; i < 6; ++i)
        ring.push_back({kBond * std::sin(i * 3.14159265 / 3), kBond * std::cos(i * 3.14159265 / 3), ""});
    const auto benzene = molecule(5600, 4300, ring, {{0, 1, 2}, {1, 2, 1}, {2, 3, 2}, {3, 4, 1}, {4, 5, 2}, {5, 0, 1}});
    document->CommitPendingUndo();
    SelectAll();
    Command(kCmdMapReactionAtoms);

    ExpectPairsFromTo(SetOf({acid, ethanol}), SetOf({ester, water}), "the step's sides");
    for (SVAtom* atom : benzene) EXPECT_EQ(Map()->pairs.NumberOf(atom), -1) << "the ring is mapped to nothing";
    EXPECT_EQ(Map()->pairs.PartnerOf(ethanol[1]), ester[4]) << "ethanol's CH2 is the ester's OCH2";
    EXPECT_EQ(Map()->pairs.PartnerOf(ethanol[2]), ester[5]);
    std::set<int32_t> numbers;
    for (const AtomMapPair& pair : Automatic()) EXPECT_TRUE(numbers.insert(pair.number).second) << pair.number;
}

TEST_F(ReactionStepTest, OnTheNextRowBelowAndLeftOfAHorizontalHeadIsAProduct) {
    SVObject* reactant = Structure(3000, 1500);
    SVObject* below = Structure(5000, 1500);
    Arrow({3000, 2500}, {3000, 4500});
    auto step = Find();
    ASSERT_EQ(step->Members().size(), 2u);
    EXPECT_EQ(step->ReactantCount(), 1);
    EXPECT_EQ(step->ProductCount(), 1);
    EXPECT_EQ(step->Members()[0].object, reactant);
    EXPECT_EQ(step->Members()[1].object, below) << "the scheme goes on in the next row";
}

} // namespace

