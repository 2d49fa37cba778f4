// Contract Label chosen from the Structure menu (WM_COMMAND to the program's frame): the carboxyl
// group of benzoic acid becomes one atom labelled CO2H that holds the group, the formula stays,
// Undo and Redo take the group out and back, and Expand Label restores a held group.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#define SKELVANE_ANALYSIS_SHOTS SKELVANE_EDITING_SHOTS
#include "analysis/LabelExpansion.h"
#include "analysis/WarningsWalk.h"
#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "editing/commands/ContractLabel.h"
#include "editing/commands/LabelCommands.h"
#include "editing/tests/BondToolFixture.h"
#include "editing/undo/ContractionUndoRecords.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "graphics/portable/GraphicTypes.h"
#include "settings/Preferences.h"
#include "text/LabelParser.h"
#include "text/SVText.h"

#include <windows.h>

namespace {

using analysiswin::Pump;

// Answers the label prompt with the text (or Cancel) and remembers what it offered.
struct LabelPrompt {
    explicit LabelPrompt(std::string answer, bool cancelIt = false) : text(std::move(answer)), cancel(cancelIt) {}
    std::string text;
    bool cancel = false;
    std::string title, prompt, initial;
    int shown = 0;
    void operator()(HWND dialog) {
        ++shown;
        char buffer[256] = {};
        GetWindowTextA(dialog, buffer, sizeof buffer);
        title = buffer;
        GetDlgItemTextA(dialog, 4, buffer, sizeof buffer);
        prompt = buffer;
        GetDlgItemTextA(dialog, 3, buffer, sizeof buffer);
        initial = buffer;
        if (!cancel) SetDlgItemTextA(dialog, 3, text.c_str());
        PostMessageA(dialog, WM_COMMAND, cancel ? 2 : 1, 0);
    }
};

class ContractLabelWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    void SetUp() override {
        AnalysisWindowTest::SetUp();
        LabelCommands_Install();
        LastContractText().clear();
    }
    // Benzoic acid: a six-ring of bond length 420 with C(=O)OH on ring atom 0, on the right of
    // the ring (side 1) or on its left (side -1).
    void DrawBenzoicAcid(int side = 1) {
        SVDrawing* drawing = document->CurrentDrawing();
        for (int i = 0; i < 6; ++i)
            ring.push_back(drawing->CreateAtom(
                DPoint{3000 + 420 * std::sin(i * std::numbers::pi / 3), 3000 + side * 420 * std::cos(i * std::numbers::pi / 3)}, nullptr, -1));
        for (int i = 0; i < 6; ++i)
            drawing->CreateBond(ring[size_t(i)], ring[size_t((i + 1) % 6)], i % 2 ? 1 : 2, i % 2 ? 1 : 2, -1, -1, -1);
        carbon = drawing->CreateAtom(DPoint{3000, 3000 + side * 840.0}, nullptr, -1);
        oxo = drawing->CreateAtom(DPoint{3000 - 364, 3000 + side * 1050.0}, nullptr, -1);
        hydroxy = drawing->CreateAtom(DPoint{3000 + 364, 3000 + side * 1050.0}, nullptr, -1);
        ringBond = drawing->CreateBond(ring[0], carbon, 1, 1, -1, -1, -1);
        group = {carbon, oxo, hydroxy, drawing->CreateBond(carbon, oxo, 2, 2, -1, -1, -1),
                 drawing->CreateBond(carbon, hydroxy, 1, 1, -1, -1, -1)};
        for (auto [atom, text] : {std::pair{oxo, "O"}, std::pair{hydroxy, "OH"}}) {
            if (SVAtomLabel* label = atom->CreateLabel(nullptr)) label->SetText(text);
            atom->MarkChanged();
        }
        document->CommitPendingUndo();
        Repaint();
    }
    void Select(const std::vector<SVObject*>& objects) {
        document->UnselectAllQuietly();
        for (SVObject* o : objects) o->SetSelected(true);
    }
    // The formula of everything on the page.
    std::string Formula() {
        SvSelection* all = Drawing_AllObjects(document->CurrentDrawing(), true);
        auto* analysis = all ? dynamic_cast<ChemicalAnalysis*>(all->Analysis()) : nullptr;
        if (!analysis) return "(no analysis)";
        std::string text, faces;
        analysis->GetFormula(text, faces);
        return text;
    }
    // Chooses the command with the prompt answered; warnings dialogs are passed over (or the
    // first one stopped).
    void Command(uint16_t id, LabelPrompt* prompt, bool stop = false) {
        if (prompt) recorder.modalScripts.push_back(std::ref(*prompt));
        for (int i = 0; i < 4; ++i)
            recorder.modalScripts.push_back([this, stop](HWND dialog) {
                ++warnings;
                PostMessageA(dialog, WM_COMMAND, stop ? kProblemStop : kProblemIgnore, 0);
            });
        SendMessageA(App_FramePort()->window, WM_COMMAND, id, 0);
        recorder.modalScripts.clear();
        Pump();
        document->CommitPendingUndo();
    }
    // The molfile the page exports (the program's export of all objects).
    std::string PageMolfile() {
        SvSelection* all = Drawing_AllObjects(document->CurrentDrawing(), true);
        all->ForgetCaches();
        std::string text = all->MolfileText();
        if (!text.empty() && text.back() == '\0') text.pop_back();
        return text;
    }
    SVAtom* LabelAtom() const {
        for (SVAtom* a : Atoms())
            if (a->Label() && a->Label()->Text() == "CO2H") return a;
        return nullptr;
    }
    static LabelParserContracted* Held(const SVAtom* atom) {
        return atom && atom->Label() ? dynamic_cast<LabelParserContracted*>(atom->Label()->Parser()) : nullptr;
    }
    // The group drawn as it was: in the drawing, owned by nothing, the ring bond on its carbon.
    void ExpectGroupDrawn() {
        const SVDrawing* drawing = document->CurrentDrawing();
        for (SVObject* o : group) {
            EXPECT_TRUE(drawing->Contains(o));
            EXPECT_EQ(o->ContractionOwner(), nullptr);
        }
        EXPECT_EQ(ringBond->OtherAtom(ring[0]), carbon);
        EXPECT_EQ(Atoms().size(), 9u);
        EXPECT_EQ(LabelAtom(), nullptr);
    }

    std::vector<SVAtom*> ring;
    SVAtom* carbon = nullptr;
    SVAtom* oxo = nullptr;
    SVAtom* hydroxy = nullptr;
    SVBond* ringBond = nullptr;
    std::vector<SVObject*> group;
    int warnings = 0;
};

TEST_F(ContractLabelWindowTest, TheCarboxylGroupBecomesOneLabelThatHoldsIt) {
    DrawBenzoicAcid();
    ASSERT_EQ(Formula(), "C7H6O2");
    Select(group);
    LabelPrompt prompt("CO2H");
    const size_t steps = document->UndoDepth();
    Command(kCmdContractLabel, &prompt);
    EXPECT_EQ(prompt.shown, 1);
    EXPECT_EQ(prompt.title, "Contract Label");
    EXPECT_EQ(prompt.prompt, "Enter atom label to contract to:");
    SVAtom* label = LabelAtom();
    ASSERT_NE(label, nullptr) << "one atom labelled CO2H";
    EXPECT_EQ(Atoms().size(), 7u);
    EXPECT_DOUBLE_EQ(label->position.x, carbon->position.x) << "where the group's carbon was";
    EXPECT_EQ(ringBond->OtherAtom(ring[0]), label) << "the ring bond now ends at the label";
    LabelParserContracted* held = Held(label);
    ASSERT_NE(held, nullptr);
    SVObjectSet inside;
    held->GetObjects(inside);
    for (SVObject* o : group) {
        EXPECT_TRUE(inside.count(o)) << "the parser holds the group";
        EXPECT_FALSE(document->CurrentDrawing()->Contains(o));
        EXPECT_EQ(o->ContractionOwner(), label);
    }
    EXPECT_EQ(Formula(), "C7H6O2") << "the chemistry still sees the group";
    EXPECT_EQ(document->UndoDepth(), steps + 1);
    EXPECT_EQ(document->UndoCode(), UndoCode::ContractLabel);
    EXPECT_EQ(UndoItemText(), "Undo Contract Label");
    EXPECT_TRUE(Window_SaveShot(window, SKELVANE_ANALYSIS_SHOTS, "contract-label"));

    document->Undo();
    ExpectGroupDrawn();
    EXPECT_EQ(Formula(), "C7H6O2");
    document->Redo();
    document->CommitPendingUndo();
    label = LabelAtom();
    ASSERT_NE(label, nullptr) << "redo contracts again";
    EXPECT_EQ(Held(label), held) << "the same parser with the same objects";
    held->GetObjects(inside);
    EXPECT_EQ(inside.size(), group.size() + 2) << "the group, its end atom and the bond to it";
    EXPECT_EQ(carbon->ContractionOwner(), label);
    EXPECT_EQ(Formula(), "C7H6O2");
}

// The carboxyl group on the left of the ring contracted to "CO2H": the label is placed as a
// typed one, by its bond, so it reads towards its atom (HO2C) with the C on the atom, and its 2
// is a subscript in the formula face. Before, the label kept the bare atom's node type and a
// plain face: "CO2H" unreversed, the 2 on the line, the bond meeting the middle of the text.
TEST_F(ContractLabelWindowTest, AGroupOnTheLeftContractsToALabelThatReadsTowardsItsAtom) {
    const int automatic = Prefs_App().automaticAtomLabels;
    Prefs_App().automaticAtomLabels = 1;
    DrawBenzoicAcid(-1);
    Select(group);
    LabelPrompt prompt("CO2H");
    Command(kCmdContractLabel, &prompt);
    SVAtom* label = LabelAtom();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->nodeType, NodeType::LabelAuto) << "placed by its bond, as a typed label";
    auto* text = dynamic_cast<SVText*>(label->LabelObject());
    ASSERT_NE(text, nullptr);
    ASSERT_FALSE(text->StyleRuns().empty());
    EXPECT_EQ(text->StyleRuns().front().face & 0x60, 0x60) << "the formula face: digits are subscripts";
    Repaint();
    const WindowPixels shown = Window_CapturePixels(window);
    Window_SavePng(shown, SKELVANE_ANALYSIS_SHOTS, "contract-label-left");
    Repaint();
    const WindowPixels fresh = Window_CapturePixels(window);
    EXPECT_EQ(shown.pixels, fresh.pixels) << "the window shows what a fresh redraw shows";
    const auto centreX = [](const DRect& box) { return (box.left + box.right) / 2; };
    const DRect c = text->CharBox(0), o = text->CharBox(1), two = text->CharBox(2), h = text->CharBox(3);
    EXPECT_LT(std::fabs(centreX(c) - label->position.x), c.right - c.left) << "the C sits on its atom";
    EXPECT_LT(centreX(h), centreX(o)) << "HO2C: the H outside";
    EXPECT_LT(centreX(o), centreX(c)) << "HO2C: the O between H and C";
    EXPECT_GT(two.bottom, o.bottom) << "the 2 is set below the line";
    EXPECT_EQ(Formula(), "C7H6O2");
    Prefs_App().automaticAtomLabels = automatic;
}

TEST_F(ContractLabelWindowTest, TheSecondPromptOffersTheFirstTextAndCancelChangesNothing) {
    DrawBenzoicAcid();
    Select(group);
    LabelPrompt first("CO2H");
    Command(kCmdContractLabel, &first);
    ASSERT_NE(LabelAtom(), nullptr);
    document->Undo();
    Select(group);
    LabelPrompt cancel("", true);
    const size_t steps = document->UndoDepth();
    Command(kCmdContractLabel, &cancel);
    EXPECT_EQ(cancel.initial, "CO2H") << "the last text is the default";
    ExpectGroupDrawn();
    EXPECT_EQ(document->UndoDepth(), steps);
}

TEST_F(ContractLabelWindowTest, AChargeSymbolGoesWithItsAtom) {
    DrawBenzoicAcid();
    int32_t minus = -1;
    for (int32_t code = 0; code < 129 && minus < 0; ++code)
        if (GraphicType_Flags(code) & GraphicFlag::MinusSign) minus = code;
    ASSERT_GE(minus, 0);
    hydroxy->Label()->SetText("O");
    hydroxy->MarkChanged();
    SVArrow* charge = Drawing_CreateGraphic(document->CurrentDrawing(), minus, 0);
    ASSERT_NE(charge, nullptr);
    charge->SetPoints(DPoint{hydroxy->position.y - 120, hydroxy->position.x + 120},
                      DPoint{hydroxy->position.y - 120, hydroxy->position.x + 120});
    document->CommitPendingUndo();
    const std::string anion = Formula();
    ASSERT_EQ(anion.rfind("C7H5O2", 0), 0u) << anion;
    ASSERT_EQ(anion.back(), '-') << anion;
    Select(group);
    LabelPrompt prompt("CO2");
    Command(kCmdContractLabel, &prompt);
    SVAtom* label = nullptr;
    for (SVAtom* a : Atoms())
        if (a->Label() && a->Label()->Text() == "CO2") label = a;
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(document->CurrentDrawing()->Contains(charge)) << "the symbol is held with its oxygen";
    EXPECT_EQ(charge->ContractionOwner(), label);
    EXPECT_EQ(Formula(), anion) << "the charge is still counted";
    document->Undo();
    EXPECT_TRUE(document->CurrentDrawing()->Contains(charge));
    EXPECT_EQ(Formula(), anion);
}

// A charge drawn beside an atom without a label is held and counted as well: the ethyl cation
// on a ring (its end carbon bare, a plus sign beside it), contracted as one group and as the end
// carbon alone.
TEST_F(ContractLabelWindowTest, AChargeOfABareAtomIsCountedInTheContractedLabel) {
    int32_t plus = -1;
    for (int32_t code = 0; code < 129 && plus < 0; ++code)
        if (GraphicType_Flags(code) & GraphicFlag::PlusSign) plus = code;
    ASSERT_GE(plus, 0);
    for (const bool both : {true, false}) {
        SCOPED_TRACE(both ? "CH2CH2 contracted" : "the end CH2 contracted");
        document->CurrentDrawing()->DeleteAllObjects();
        ring.clear();
        DrawBenzoicAcid();
        SVDrawing* drawing = document->CurrentDrawing();
        for (SVObject* o : {group[3], group[4]}) o->Delete();
        oxo->Delete();
        hydroxy->Delete();
        SVAtom* end = drawing->CreateAtom(DPoint{3000 - 364, 3000 + 1050.0}, nullptr, -1);
        SVBond* inner = drawing->CreateBond(carbon, end, 1, 1, -1, -1, -1);
        SVArrow* charge = Drawing_CreateGraphic(drawing, plus, 0);
        ASSERT_NE(charge, nullptr);
        charge->SetPoints(DPoint{end->position.y - 120, end->position.x + 120},
                          DPoint{end->position.y - 120, end->position.x + 120});
        document->CommitPendingUndo();
        const std::string cation = Formula();
        ASSERT_EQ(cation.rfind("C8H", 0), 0u) << cation;
        ASSERT_EQ(cation.back(), '+') << cation;
        if (both)
            Select({carbon, end, inner});
        else
            Select({end});
        LabelPrompt prompt(both ? "CH2CH2" : "CH2");
        Command(kCmdContractLabel, &prompt);
        EXPECT_FALSE(drawing->Contains(end)) << "contracted";
        EXPECT_EQ(Formula(), cation) << "the charge is still counted";
        document->Undo();
        EXPECT_EQ(Formula(), cation);
    }
}

TEST_F(ContractLabelWindowTest, ABondWhoseAtomsStayIsNotHidden) {
    DrawBenzoicAcid();
    SVBond* distant = ring[3]->bonds.front();
    std::vector<SVObject*> selected = group;
    selected.push_back(distant);
    Select(selected);
    LabelPrompt prompt("CO2H");
    Command(kCmdContractLabel, &prompt);
    ASSERT_NE(LabelAtom(), nullptr);
    EXPECT_TRUE(document->CurrentDrawing()->Contains(distant));
    EXPECT_EQ(distant->ContractionOwner(), nullptr);
    EXPECT_EQ(Formula(), "C7H6O2");
}

TEST_F(ContractLabelWindowTest, StopAtAStructureWarningChangesNothing) {
    DrawBenzoicAcid();
    // An atom on top of the hydroxy oxygen: a warning of the structure check.
    SVDrawing* drawing = document->CurrentDrawing();
    SVAtom* close = drawing->CreateAtom(DPoint{hydroxy->position.y, hydroxy->position.x + 10}, nullptr, -1);
    SVBond* extra = drawing->CreateBond(carbon, close, 1, 1, -1, -1, -1);
    document->CommitPendingUndo();
    std::vector<SVObject*> selected = group;
    selected.push_back(close);
    selected.push_back(extra);
    Select(selected);
    LabelPrompt prompt("CO2H");
    const size_t atoms = Atoms().size();
    Command(kCmdContractLabel, &prompt, true);
    EXPECT_EQ(warnings, 1) << "the walk stopped at the first warning";
    EXPECT_EQ(LabelAtom(), nullptr);
    EXPECT_EQ(Atoms().size(), atoms);
    EXPECT_EQ(ringBond->OtherAtom(ring[0]), carbon);
    EXPECT_TRUE(drawing->Contains(close));
    EXPECT_EQ(close->ContractionOwner(), nullptr);
}

TEST_F(ContractLabelWindowTest, ExpandLabelPutsAHeldGroupBack) {
    DrawBenzoicAcid();
    Select(group);
    LabelPrompt prompt("CO2H");
    Command(kCmdContractLabel, &prompt);
    SVAtom* label = LabelAtom();
    ASSERT_NE(label, nullptr);
    Held(label)->SetKeepContracted(false); // as a contracted label read from a file
    Select({label});
    Command(kCmdExpandLabel, nullptr);
    ExpectGroupDrawn();
    EXPECT_EQ(ringBond->displayType, 1);
    EXPECT_EQ(carbon->bonds.size(), 3u) << "no end atom left on the carbon";
    EXPECT_FALSE(carbon->SelectedParts().IsEmpty()) << "the group comes back selected";
    EXPECT_EQ(Formula(), "C7H6O2");
    EXPECT_EQ(document->UndoCode(), kUndoLabelExpansion);
    EXPECT_TRUE(Window_SaveShot(window, SKELVANE_ANALYSIS_SHOTS, "contract-label-expanded"));

    document->Undo();
    label = LabelAtom();
    ASSERT_NE(label, nullptr) << "undo contracts the group again";
    EXPECT_EQ(carbon->ContractionOwner(), label);
    EXPECT_EQ(ringBond->OtherAtom(ring[0]), label);
    EXPECT_EQ(Formula(), "C7H6O2");
}

// A caption selected with the group gives its text to the label without a prompt, and goes
// into the label with the group; undo gives both back.
TEST_F(ContractLabelWindowTest, ASelectedCaptionsTextBecomesTheLabelWithoutAPrompt) {
    DrawBenzoicAcid();
    SVText* caption = Drawing_CreateText(document->CurrentDrawing(), nullptr, -1);
    ASSERT_NE(caption, nullptr);
    caption->SetText("CO2H");
    caption->MoveTo(DPoint{3600, 3840});
    document->CommitPendingUndo();
    std::vector<SVObject*> selected = group;
    selected.push_back(caption);
    Select(selected);
    LabelPrompt prompt("unused");
    Command(kCmdContractLabel, &prompt);
    EXPECT_EQ(prompt.shown, 0) << "no prompt";
    SVAtom* label = LabelAtom();
    ASSERT_NE(label, nullptr) << "the caption's text is the label";
    EXPECT_EQ(LastContractText(), "CO2H") << "and the default of the next prompt";
    EXPECT_FALSE(document->CurrentDrawing()->Contains(caption)) << "the caption goes into the label";
    EXPECT_EQ(caption->ContractionOwner(), label);
    document->Undo();
    ExpectGroupDrawn();
    EXPECT_TRUE(document->CurrentDrawing()->Contains(caption));
    EXPECT_EQ(caption->Characters(), "CO2H");
}

// A molfile as its atoms (the atom lines) and its bonds (the two atom lines, sorted, and the
// bond's order and stereo columns), independent of the order the export lists them in.
std::multiset<std::string> MolfileGraph(const std::string& molfile) {
    std::istringstream in(molfile);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    std::multiset<std::string> graph;
    if (lines.size() < 4) return graph;
    const size_t atoms = std::stoul(lines[3].substr(0, 3)), bonds = std::stoul(lines[3].substr(3, 3));
    if (lines.size() < 4 + atoms + bonds) return graph;
    for (size_t i = 0; i < atoms; ++i) graph.insert("atom " + lines[4 + i]);
    for (size_t i = 0; i < bonds; ++i) {
        const std::string& bond = lines[4 + atoms + i];
        std::string a = lines[3 + std::stoul(bond.substr(0, 3))], b = lines[3 + std::stoul(bond.substr(3, 3))];
        if (b < a) std::swap(a, b);
        graph.insert("bond " + a + " | " + b + " | " + bond.substr(6, 6));
    }
    return graph;
}

// Contracting and expanding again gives back the structure: the page's molfile after the
// expansion holds the same atoms at the same places with the same bonds as before the
// contraction, whose molfile (the fixture data/contract_benzoic_before.mol) RDKit reads as
// benzoic acid (data/bonds_rdkit.txt), so RDKit's canonical SMILES of both are one.
TEST_F(ContractLabelWindowTest, ExpandingAContractedGroupGivesBackTheSameMolecule) {
    DrawBenzoicAcid();
    const std::string molfile = PageMolfile();
    const std::string smiles = bondfix::RDKitSmilesOfExport("contract_benzoic_before", molfile);
    Select(group);
    LabelPrompt prompt("CO2H");
    Command(kCmdContractLabel, &prompt);
    SVAtom* label = LabelAtom();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(MolfileGraph(PageMolfile()), MolfileGraph(molfile)) << "the label exports the group it holds";
    Held(label)->SetKeepContracted(false);
    Select({label});
    Command(kCmdExpandLabel, nullptr);
    ExpectGroupDrawn();
    const std::multiset<std::string> expanded = MolfileGraph(PageMolfile());
    EXPECT_EQ(expanded.size(), 18u) << "nine atoms and nine bonds";
    EXPECT_EQ(expanded, MolfileGraph(molfile));
    if (!std::getenv("SKELVANE_UPDATE_EDITING_REFS")) {
        EXPECT_EQ(smiles, "O=C(O)c1ccccc1");
    }
}

// The command's status: -128 when the user cancels the prompt or stops at a structure warning,
// and the drawing unchanged; 0 when the group is contracted.
TEST_F(ContractLabelWindowTest, CancelAndStopAnswerMinus128) {
    DrawBenzoicAcid();
    SVDrawing* drawing = document->CurrentDrawing();
    SVAtom* close = drawing->CreateAtom(DPoint{hydroxy->position.y, hydroxy->position.x + 10}, nullptr, -1);
    SVBond* extra = drawing->CreateBond(carbon, close, 1, 1, -1, -1, -1);
    document->CommitPendingUndo();
    struct Case {
        bool cancel, stop, withWarning;
        OSErr status;
    };
    for (const Case c : {Case{true, false, false, -128}, Case{false, true, true, -128}, Case{false, false, false, 0}}) {
        std::vector<SVObject*> selected = group;
        if (c.withWarning) selected.insert(selected.end(), {close, extra});
        Select(selected);
        LabelPrompt prompt("CO2H", c.cancel);
        recorder.modalScripts.push_back(std::ref(prompt));
        recorder.modalScripts.push_back([c](HWND dialog) {
            PostMessageA(dialog, WM_COMMAND, c.stop ? kProblemStop : kProblemIgnore, 0);
        });
        const size_t atoms = Atoms().size();
        EXPECT_EQ(ContractLabelCommand(Document_Selection(document)), c.status) << c.cancel << c.stop;
        recorder.modalScripts.clear();
        Pump();
        document->CommitPendingUndo();
        if (c.status != 0) {
            EXPECT_EQ(LabelAtom(), nullptr);
            EXPECT_EQ(Atoms().size(), atoms) << "nothing changed";
            EXPECT_EQ(ringBond->OtherAtom(ring[0]), carbon);
        } else {
            EXPECT_NE(LabelAtom(), nullptr);
        }
    }
}

} // namespace
