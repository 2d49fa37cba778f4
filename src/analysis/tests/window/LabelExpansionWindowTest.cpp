// Expand Label chosen from the Structure menu (WM_COMMAND to the program's frame): a methoxy
// label on a ring grows out of its place, two labels expand in one undo step "Label Expansion",
// an unreadable label stays, a contracted label of an opened file gives back the atoms it holds,
// and Stop in the warnings dialog cancels everything.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/ChemicalAnalysis.h"
#include "analysis/LabelExpansion.h"
#include "analysis/WarningsWalk.h"
#include "core/StructRecords.h"
#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "docio/DocumentWriting.h"
#include "docio/SVXReadContext.h"
#include "framework/FileSpec.h"
#include "graphics/portable/GraphicTypes.h"
#include "graphics/SVArrow.h"
#include "graphics/ArrowFactory.h"
#include "framework/portable/Stream.h"
#include "document/selection/DrawingSelections.h"
#include "shell/DocWindow.h"
#include "text/LabelParser.h"
#include "text/SVText.h"
#include "settings/Nicknames.h"
#include "text/portable/NicknameGroups.h"
#include "settings/Preferences.h"

#include <windows.h>

namespace {

using analysiswin::Pump;

constexpr double kPi = 3.14159265358979323846;

class LabelExpansionWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    // A six-ring of bond length 420 around (3000, 3000) with a labelled atom on ring atom 0 (a
    // bare carbon without text).
    SVAtom* RingWithLabel(const char* text, double cx = 3000) {
        SVDrawing* drawing = document->CurrentDrawing();
        std::vector<SVAtom*> ring;
        for (int i = 0; i < 6; ++i)
            ring.push_back(drawing->CreateAtom(DPoint{3000 + 420 * std::sin(i * kPi / 3), cx + 420 * std::cos(i * kPi / 3)},
                                               nullptr, -1));
        for (int i = 0; i < 6; ++i)
            drawing->CreateBond(ring[size_t(i)], ring[size_t((i + 1) % 6)], i % 2 ? 1 : 2, i % 2 ? 1 : 2, -1, -1, -1);
        SVAtom* labelled = drawing->CreateAtom(DPoint{3000, cx + 840}, nullptr, -1);
        drawing->CreateBond(ring[0], labelled, 1, 1, -1, -1, -1);
        if (SVAtomLabel* label = text ? labelled->CreateLabel(nullptr) : nullptr) label->SetText(text);
        ringAtom = ring[0];
        document->CommitPendingUndo();
        return labelled;
    }
    void Select(std::initializer_list<SVObject*> objects) {
        document->UnselectAllQuietly();
        for (SVObject* o : objects)
            o->SetSelected(true);
    }
    // Chooses Expand Label; warnings dialogs that come up are passed over with Ignore unless the
    // test queued its own answers first (dialogs shown are counted).
    void ExpandLabel() {
        for (int i = 0; i < 8; ++i)
            recorder.modalScripts.push_back([this](HWND dialog) {
                ++ignored;
                PostMessageA(dialog, WM_COMMAND, kProblemIgnore, 0);
            });
        SendMessageA(App_FramePort()->window, WM_COMMAND, kCmdExpandLabel, 0);
        recorder.modalScripts.clear();
        Pump();
        document->CommitPendingUndo();
    }
    static std::string LabelOf(const SVAtom* a) { return a->Label() ? a->Label()->Text() : std::string(); }
    // A ring with a carboxyl group drawn on it (the carbon at x = cx + 840, O and OH beyond it),
    // contracted to one atom labelled CO2H.
    SVAtom* ContractedCarboxyl(double cx) {
        SVDrawing* drawing = document->CurrentDrawing();
        SVAtom* carbon = RingWithLabel(nullptr, cx);
        SVAtom* oxo = drawing->CreateAtom(DPoint{3000 - 364, cx + 1050}, nullptr, -1);
        SVAtom* hydroxy = drawing->CreateAtom(DPoint{3000 + 364, cx + 1050}, nullptr, -1);
        for (auto [atom, text] : {std::pair{oxo, "O"}, std::pair{hydroxy, "OH"}}) {
            if (SVAtomLabel* label = atom->CreateLabel(nullptr)) label->SetText(text);
            atom->MarkChanged();
        }
        const SVObjectSet group{carbon, oxo, hydroxy, drawing->CreateBond(carbon, oxo, 2, 2, -1, -1, -1),
                                drawing->CreateBond(carbon, hydroxy, 1, 1, -1, -1, -1)};
        EXPECT_EQ(SVText::ContractObjects("CO2H", group, false), noErr);
        document->CommitPendingUndo();
        return Labelled("CO2H");
    }
    // No two atoms on or near each other, and every bond about the drawing's bond length of 420.
    void ExpectRegularGeometry() const {
        const std::vector<SVAtom*> atoms = Atoms();
        for (size_t i = 0; i < atoms.size(); ++i)
            for (size_t j = i + 1; j < atoms.size(); ++j)
                EXPECT_GT(std::hypot(atoms[i]->position.x - atoms[j]->position.x,
                                     atoms[i]->position.y - atoms[j]->position.y), 250)
                    << LabelOf(atoms[i]) << " at " << atoms[i]->position.x << "," << atoms[i]->position.y << " and "
                    << LabelOf(atoms[j]) << " at " << atoms[j]->position.x << "," << atoms[j]->position.y;
        for (SVBond* b : Bonds()) EXPECT_NEAR(Length(b), 420, 60);
    }
    SVAtom* AtomAt(double y, double x) const {
        for (SVAtom* a : Atoms())
            if (std::fabs(a->position.x - x) < 1 && std::fabs(a->position.y - y) < 1) return a;
        return nullptr;
    }
    SVAtom* Labelled(const std::string& text) const {
        for (SVAtom* a : Atoms())
            if (LabelOf(a) == text) return a;
        return nullptr;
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
    // Writes the document to a file and opens it in a window of its own, which the test goes on
    // with, as the program reads it: contracted labels keep their structures.
    void SaveAndReopen(const char* name) {
        std::string bytes;
        VwOutStreamString stream(bytes);
        ASSERT_EQ(Document_WriteSVXStream(Drawing_AllObjects(document->CurrentDrawing(), false), &stream, nullptr), 0);
        CreateDirectoryA(SKELVANE_ANALYSIS_SHOTS, nullptr);
        const std::string path = std::string(SKELVANE_ANALYSIS_SHOTS) + "/" + name;
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        const SVXReadServices saved = Docio_ReadServices();
        Docio_ReadServices().makeContractedParser = Text_MakeContractedParser;
        Docio_ReadServices().isContractedParser = Text_IsContractedParser;
        VwFileSpec spec;
        spec.SetPath(path);
        spec.SetTypeFromExtension();
        Document* opened = nullptr;
        const OSErr status = DocWindow_OpenFile(opened, spec, 0, 0);
        Docio_ReadServices() = saved;
        ASSERT_EQ(status, noErr);
        ASSERT_NE(opened, nullptr);
        document = opened;
        document->CurrentDrawing()->SetScale(15.0);
        DocWindow_PageChanged(document);
        DocWindow_LayoutScrollBars(document, 600, 500);
        window = document->Port()->window;
        page = Document_DrawingAreaRect(*document);
        origin = Port_GetOrigin(document->Port());
        Repaint();
    }

    SVAtom* ringAtom = nullptr;
    int ignored = 0;
};

TEST_F(LabelExpansionWindowTest, AMethoxyLabelGrowsOutOfItsPlace) {
    SVAtom* labelled = RingWithLabel("OCH3");
    const DPoint where = labelled->position;
    Select({labelled});
    const size_t steps = document->UndoDepth();
    ExpandLabel();
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    EXPECT_EQ(ignored, 0) << "no warning for a readable label";
    SVAtom* oxygen = nullptr;
    SVAtom* methyl = nullptr;
    for (SVAtom* a : Atoms()) {
        if (LabelOf(a) == "O") oxygen = a;
        if (a != ringAtom && a->bonds.size() == 1 && LabelOf(a).empty()) methyl = a;
    }
    ASSERT_NE(oxygen, nullptr) << "the O of the expansion";
    ASSERT_NE(methyl, nullptr) << "the methyl carbon";
    EXPECT_EQ(Atoms().size(), 8u) << "the labelled atom is gone";
    EXPECT_DOUBLE_EQ(oxygen->position.x, where.x);
    EXPECT_DOUBLE_EQ(oxygen->position.y, where.y);
    ASSERT_EQ(oxygen->bonds.size(), 2u);
    bool toRing = false;
    for (SVBond* b : oxygen->bonds) toRing = toRing || b->OtherAtom(oxygen) == ringAtom;
    EXPECT_TRUE(toRing) << "the old bond now ends at O";
    const double length = std::hypot(methyl->position.x - oxygen->position.x, methyl->position.y - oxygen->position.y);
    EXPECT_NEAR(length, 420, 30) << "the methyl placed by the layout at the drawing's bond length";
    EXPECT_GT(std::hypot(methyl->position.x - ringAtom->position.x, methyl->position.y - ringAtom->position.y), 500)
        << "away from the ring";
    // Bent at O by the chain angle, as a chemist draws an ether, not straight on.
    const double bend = std::atan2(methyl->position.y - oxygen->position.y, methyl->position.x - oxygen->position.x) -
                        std::atan2(ringAtom->position.y - oxygen->position.y, ringAtom->position.x - oxygen->position.x);
    EXPECT_NEAR(std::fabs(std::remainder(bend, 2 * kPi)) * 180 / kPi, 120, 3);
    EXPECT_FALSE(oxygen->SelectedParts().IsEmpty()) << "the new atoms are selected";
    EXPECT_EQ(document->UndoDepth(), steps + 1);
    EXPECT_EQ(document->UndoCode(), kUndoLabelExpansion);
    Repaint();
    EXPECT_TRUE(Window_SaveShot(window, SKELVANE_ANALYSIS_SHOTS, "label-expansion"));
}

TEST_F(LabelExpansionWindowTest, TwoLabelsExpandInOneUndoStepAndAnUnreadableOneStays) {
    SVAtom* first = RingWithLabel("OCH3", 2000);
    SVAtom* second = RingWithLabel("COOH", 5000);
    SVAtom* unreadable = RingWithLabel("Qzx", 8000);
    Select({first, second, unreadable});
    const size_t atomsBefore = Atoms().size();
    const size_t steps = document->UndoDepth();
    ExpandLabel();
    EXPECT_EQ(document->UndoDepth(), steps + 1) << "one step";
    EXPECT_EQ(LabelOf(unreadable), "Qzx") << "the unreadable label stays";
    EXPECT_FALSE(unreadable->IsDeleted());
    EXPECT_EQ(Atoms().size(), atomsBefore - 2 + 2 + 3);
    ExpectRegularGeometry();
    Repaint();
    EXPECT_TRUE(Window_SaveShot(window, SKELVANE_ANALYSIS_SHOTS, "label-expansion-two"));
    document->Undo();
    EXPECT_EQ(Atoms().size(), atomsBefore) << "undo gives both labels back";
    int labelled = 0;
    for (SVAtom* a : Atoms()) labelled += !LabelOf(a).empty();
    EXPECT_EQ(labelled, 3);
}

// The atoms of several expansions are made in the order their labels are drawn, whatever the
// labelled atoms' places in memory, so a saved or exported structure lists its atoms the same way
// on every run. Both memory orders are tried: the label at the lower address is drawn last.
TEST_F(LabelExpansionWindowTest, ExpansionsAreMadeInTheLabelsDrawingOrder) {
    double cx = 2000;
    for (const bool lowerFirst : {false, true}) {
        SCOPED_TRACE(lowerFirst ? "lower address drawn first" : "lower address drawn last");
        SVAtom* a = RingWithLabel("OCH3", cx);
        SVAtom* b = RingWithLabel("N(CH3)2", cx + 3000);
        cx += 6000;
        SVAtom* low = std::less<SVAtom*>()(a, b) ? a : b;
        SVAtom* high = low == a ? b : a;
        SVAtom* drawnLast = lowerFirst ? high : low;
        const int32_t top = (*document->CurrentDrawing()->Objects().rbegin())->DrawOrder();
        drawnLast->SetZOrder(top + 1);
        if (SVObject* label = drawnLast->LabelObject()) label->SetZOrder(top + 2);
        const double firstX = (drawnLast == a ? b : a)->position.x;
        const std::vector<SVAtom*> before = Atoms();
        Select({a, b});
        ExpandLabel();
        // Every atom made from the first-drawn label comes before every atom of the other one.
        int32_t lastOfFirst = -1, firstOfLast = INT32_MAX;
        int made = 0;
        for (SVAtom* atom : Atoms()) {
            if (std::find(before.begin(), before.end(), atom) != before.end()) continue;
            ++made;
            if (std::fabs(atom->position.x - firstX) < 1500)
                lastOfFirst = std::max(lastOfFirst, atom->DrawOrder());
            else
                firstOfLast = std::min(firstOfLast, atom->DrawOrder());
        }
        EXPECT_EQ(made, 2 + 3) << "O, C and N, C, C made";
        EXPECT_LT(lastOfFirst, firstOfLast);
    }
}

TEST_F(LabelExpansionWindowTest, AContractedLabelOfAnOpenedFileGivesBackItsAtomsBesideAnExpandedLabel) {
    // A carboxyl group drawn on one ring and contracted to CO2H; OCH3 typed on another.
    ASSERT_NE(ContractedCarboxyl(2000), nullptr);
    RingWithLabel("OCH3", 5000);
    const std::string formula = Formula();
    EXPECT_EQ(formula, "C14H14O3");

    SaveAndReopen("contracted-label.svx");
    SVAtom* contracted = Labelled("CO2H");
    SVAtom* methoxy = Labelled("OCH3");
    ASSERT_NE(contracted, nullptr);
    ASSERT_NE(methoxy, nullptr);
    auto* parser = dynamic_cast<LabelParserContracted*>(contracted->Label()->Parser());
    ASSERT_NE(parser, nullptr) << "the opened label holds its structure";
    EXPECT_FALSE(parser->KeepContracted());
    ASSERT_EQ(Atoms().size(), 14u);
    const DPoint labelAt = contracted->position, methoxyAt = methoxy->position;
    EXPECT_EQ(Formula(), formula);

    Select({contracted, methoxy});
    const size_t steps = document->UndoDepth();
    ExpandLabel();
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    EXPECT_EQ(Labelled("CO2H"), nullptr);
    EXPECT_EQ(Labelled("OCH3"), nullptr);
    ASSERT_EQ(Atoms().size(), 17u) << "two rings, C, O, OH and O, CH3";
    for (SVAtom* a : Atoms()) EXPECT_NE(a->nodeType, NodeType::ConnectionPoint) << "no end atom left";
    // The held atoms come back where they were drawn, not laid out anew.
    SVAtom* restoredO = AtomAt(3000 - 364, 3050);
    SVAtom* restoredOH = AtomAt(3000 + 364, 3050);
    SVAtom* carbon = AtomAt(labelAt.y, labelAt.x);
    ASSERT_TRUE(restoredO && restoredOH && carbon);
    EXPECT_EQ(LabelOf(restoredO), "O");
    EXPECT_EQ(LabelOf(restoredOH), "OH");
    EXPECT_EQ(carbon->bonds.size(), 3u) << "the ring bond ends at the carboxyl carbon again";
    ASSERT_EQ(restoredOH->bonds.size(), 1u);
    EXPECT_EQ(restoredOH->bonds[0]->OtherAtom(restoredOH), carbon);
    // The methoxy label is expanded from its text beside it: O in its place, bonded to two.
    SVAtom* ether = AtomAt(methoxyAt.y, methoxyAt.x);
    ASSERT_NE(ether, nullptr);
    EXPECT_EQ(LabelOf(ether), "O");
    EXPECT_EQ(ether->bonds.size(), 2u);
    ExpectRegularGeometry();
    EXPECT_EQ(Formula(), formula);
    EXPECT_FALSE(carbon->SelectedParts().IsEmpty()) << "the restored group is selected";
    EXPECT_EQ(document->UndoDepth(), steps + 1) << "one step";
    EXPECT_EQ(document->UndoCode(), kUndoLabelExpansion);
    Repaint();
    EXPECT_TRUE(Window_SaveShot(window, SKELVANE_ANALYSIS_SHOTS, "label-expansion-contracted"));

    document->Undo();
    ASSERT_NE(Labelled("CO2H"), nullptr) << "undo contracts the group again";
    ASSERT_NE(Labelled("OCH3"), nullptr);
    EXPECT_EQ(Atoms().size(), 14u);
    EXPECT_EQ(Formula(), formula);
}

TEST_F(LabelExpansionWindowTest, ALabelContractedInThisSessionIsExpandedFromItsStructure) {
    SVAtom* contracted = ContractedCarboxyl(3000);
    ASSERT_NE(contracted, nullptr);
    auto* parser = dynamic_cast<LabelParserContracted*>(contracted->Label()->Parser());
    ASSERT_NE(parser, nullptr);
    ASSERT_TRUE(parser->KeepContracted()) << "kept until the document is read from a file";
    const std::string formula = Formula();
    EXPECT_EQ(formula, "C7H6O2");
    const DPoint where = contracted->position;
    Select({contracted});
    const size_t steps = document->UndoDepth();
    ExpandLabel();
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    EXPECT_EQ(Labelled("CO2H"), nullptr);
    EXPECT_EQ(Atoms().size(), 9u) << "the ring and C, O, O";
    for (SVAtom* a : Atoms()) EXPECT_NE(a->nodeType, NodeType::ConnectionPoint);
    SVAtom* carbon = AtomAt(where.y, where.x);
    ASSERT_NE(carbon, nullptr) << "the attachment atom where the label was";
    EXPECT_EQ(carbon->bonds.size(), 3u);
    ExpectRegularGeometry();
    EXPECT_EQ(Formula(), formula);
    EXPECT_EQ(document->UndoDepth(), steps + 1);
    EXPECT_EQ(document->UndoCode(), kUndoLabelExpansion);
    Repaint();
    EXPECT_TRUE(Window_SaveShot(window, SKELVANE_ANALYSIS_SHOTS, "label-expansion-session-contracted"));

    document->Undo();
    contracted = Labelled("CO2H");
    ASSERT_NE(contracted, nullptr) << "undo gives the label back";
    EXPECT_EQ(Atoms().size(), 7u);
    EXPECT_EQ(Formula(), formula);
    document->Redo();
    EXPECT_EQ(Labelled("CO2H"), nullptr);
    EXPECT_EQ(Formula(), formula);
}

// A contracted label of an opened file gives its atoms back in the drawing order they had,
// whatever their places in memory: the oxygen at the higher address is numbered first here.
TEST_F(LabelExpansionWindowTest, AContractedLabelGivesItsAtomsBackInTheirDrawingOrder) {
    ASSERT_NE(ContractedCarboxyl(2000), nullptr);
    SaveAndReopen("contracted-label-order.svx");
    SVAtom* contracted = Labelled("CO2H");
    ASSERT_NE(contracted, nullptr);
    auto* parser = dynamic_cast<LabelParserContracted*>(contracted->Label()->Parser());
    ASSERT_NE(parser, nullptr);
    SVObjectSet held;
    parser->GetObjects(held);
    std::vector<SVAtom*> oxygens;
    for (SVObject* o : held)
        if (auto* a = dynamic_cast<SVAtom*>(o); a && (LabelOf(a) == "O" || LabelOf(a) == "OH")) oxygens.push_back(a);
    ASSERT_EQ(oxygens.size(), 2u);
    SVAtom* low = std::less<SVAtom*>()(oxygens[0], oxygens[1]) ? oxygens[0] : oxygens[1];
    SVAtom* high = low == oxygens[0] ? oxygens[1] : oxygens[0];
    const int32_t lowOrder = low->DrawOrder(), highOrder = high->DrawOrder();
    low->SetZOrder(std::max(lowOrder, highOrder));
    high->SetZOrder(std::min(lowOrder, highOrder));
    ASSERT_LT(high->DrawOrder(), low->DrawOrder());
    const std::string firstText = LabelOf(high), lastText = LabelOf(low);

    Select({contracted});
    ExpandLabel();
    ASSERT_EQ(Labelled("CO2H"), nullptr);
    ASSERT_FALSE(high->IsDeleted() || low->IsDeleted()) << "the oxygens come back as themselves";
    EXPECT_LT(high->DrawOrder(), low->DrawOrder()) << firstText << " was drawn before " << lastText;
}

// A contracted ethyl cation (its end carbon bare, a plus sign beside it) stays a cation through
// a save and an open, and when the opened label is expanded again.
TEST_F(LabelExpansionWindowTest, AContractedCationKeepsItsChargeThroughTheFile) {
    SVDrawing* drawing = document->CurrentDrawing();
    SVAtom* carbon = RingWithLabel(nullptr, 3000);
    SVAtom* end = drawing->CreateAtom(DPoint{3000 - 364, 3000 + 1050.0}, nullptr, -1);
    SVBond* inner = drawing->CreateBond(carbon, end, 1, 1, -1, -1, -1);
    int32_t plus = -1;
    for (int32_t code = 0; code < 129 && plus < 0; ++code)
        if (GraphicType_Flags(code) & GraphicFlag::PlusSign) plus = code;
    ASSERT_GE(plus, 0);
    SVArrow* charge = Drawing_CreateGraphic(drawing, plus, 0);
    ASSERT_NE(charge, nullptr);
    charge->SetPoints(DPoint{end->position.y - 120, end->position.x + 120}, DPoint{end->position.y - 120, end->position.x + 120});
    document->CommitPendingUndo();
    const std::string cation = Formula();
    ASSERT_EQ(cation.back(), '+') << cation;
    ASSERT_EQ(SVText::ContractObjects("CH2CH2", SVObjectSet{carbon, end, inner}, false), noErr);
    document->CommitPendingUndo();
    ASSERT_NE(Labelled("CH2CH2"), nullptr);
    EXPECT_EQ(Formula(), cation);

    SaveAndReopen("contracted-cation.svx");
    SVAtom* contracted = Labelled("CH2CH2");
    ASSERT_NE(contracted, nullptr);
    EXPECT_EQ(Formula(), cation) << "the opened label holds the charge";
    Select({contracted});
    ExpandLabel();
    EXPECT_EQ(Labelled("CH2CH2"), nullptr);
    EXPECT_EQ(Formula(), cation) << "the expanded atoms have it";
}

// Clean Up Structure gives a contracted label read from a file its atoms back before it lays the
// structure out (one undo step); a label contracted in this session stays contracted.
TEST_F(LabelExpansionWindowTest, CleanUpExpandsAContractedLabelReadFromAFileOnly) {
    ASSERT_NE(ContractedCarboxyl(2000), nullptr);
    const std::string formula = Formula();
    auto cleanUp = [this] {
        SVDrawing* drawing = document->CurrentDrawing();
        document->UnselectAllQuietly();
        for (SVObject* o : drawing->Objects()) o->SetSelected(true);
        for (int i = 0; i < 8; ++i)
            recorder.modalScripts.push_back([](HWND dialog) { PostMessageA(dialog, WM_COMMAND, kProblemIgnore, 0); });
        SendMessageA(App_FramePort()->window, WM_COMMAND, kCmdCleanUpStructure, 0);
        recorder.modalScripts.clear();
        Pump();
        document->CommitPendingUndo();
    };
    cleanUp();
    EXPECT_NE(Labelled("CO2H"), nullptr) << "the user's own contraction stays";
    EXPECT_EQ(Atoms().size(), 7u);

    SaveAndReopen("contracted-label-cleanup.svx");
    ASSERT_NE(Labelled("CO2H"), nullptr);
    const size_t steps = document->UndoDepth();
    cleanUp();
    EXPECT_EQ(Labelled("CO2H"), nullptr) << "the label read from the file is expanded";
    EXPECT_EQ(Atoms().size(), 9u) << "the ring and C, O, OH";
    for (SVAtom* a : Atoms()) EXPECT_NE(a->nodeType, NodeType::ConnectionPoint);
    EXPECT_EQ(Formula(), formula);
    ExpectRegularGeometry();
    EXPECT_EQ(document->UndoDepth(), steps + 1) << "one step";
    Repaint();
    EXPECT_TRUE(Window_SaveShot(window, SKELVANE_ANALYSIS_SHOTS, "label-cleanup-expanded"));
    document->Undo();
    EXPECT_NE(Labelled("CO2H"), nullptr) << "undo contracts it again";
    EXPECT_EQ(Atoms().size(), 7u);
    EXPECT_EQ(Formula(), formula);
}

// The program's layout for the first run of an expansion (its placing), a refusal for the
// clean-up's run after it.
struct RefusingCleanUp {
    static inline SDG_RunFunction real = nullptr;
    static inline int calls = 0;
    static bool Layout(kvMolecule& molecule, uint32_t mode, const kvSet* atoms, const kvSet* bonds, double length,
                       LayoutRequest* request, kvCallbackTimer* timer, sdgException* error) {
        return ++calls == 1 && real(molecule, mode, atoms, bonds, length, request, timer, error);
    }
};

// A clean-up that fails inside Expand Label leaves the expansion where it was placed, in one undo
// step that gives the label back (the failure once threw the step's records away).
TEST_F(LabelExpansionWindowTest, AFailedCleanUpKeepsTheExpansionUndoable) {
    SVAtom* labelled = RingWithLabel("OCH3");
    Select({labelled});
    const size_t atomsBefore = Atoms().size(), steps = document->UndoDepth();
    RefusingCleanUp::real = StructRecords_SetLayout(RefusingCleanUp::Layout);
    ExpandLabel();
    StructRecords_SetLayout(RefusingCleanUp::real);
    EXPECT_EQ(RefusingCleanUp::calls, 2) << "placed, then the clean-up";
    EXPECT_TRUE(labelled->IsDeleted());
    SVAtom* oxygen = Labelled("O");
    ASSERT_NE(oxygen, nullptr);
    EXPECT_EQ(oxygen->bonds.size(), 2u) << "the methyl stays where it was placed";
    EXPECT_EQ(document->UndoDepth(), steps + 1);
    EXPECT_EQ(document->UndoCode(), kUndoLabelExpansion);
    document->Undo();
    EXPECT_EQ(Atoms().size(), atomsBefore);
    EXPECT_EQ(LabelOf(labelled), "OCH3") << "undo gives the label back";
    EXPECT_FALSE(labelled->IsDeleted());
    document->Redo();
    EXPECT_EQ(Atoms().size(), atomsBefore + 1);
}

TEST_F(LabelExpansionWindowTest, StopInTheWarningsDialogCancelsEverything) {
    SVAtom* labelled = RingWithLabel("OCH3");
    // Two atoms on top of each other: a warning that is not a valence problem.
    SVDrawing* drawing = document->CurrentDrawing();
    SVAtom* a = drawing->CreateAtom(DPoint{6000, 6000}, nullptr, -1);
    SVAtom* b = drawing->CreateAtom(DPoint{6000, 6010}, nullptr, -1);
    SVAtom* c = drawing->CreateAtom(DPoint{6000, 6430}, nullptr, -1);
    drawing->CreateBond(a, c, 1, 1, -1, -1, -1);
    drawing->CreateBond(b, c, 1, 1, -1, -1, -1);
    document->CommitPendingUndo();
    Select({labelled, a, b, c, a->bonds[0], b->bonds[0]});
    auto* analysis = dynamic_cast<ChemicalAnalysis*>(Document_Selection(document)->Analysis());
    ASSERT_NE(analysis, nullptr);
    ASSERT_FALSE(analysis->HasOnlyProblemsOfKinds({AnalysisKind::Valence})) << "a warning of another kind";
    const size_t atomsBefore = Atoms().size();
    const size_t steps = document->UndoDepth();
    bool shown = false;
    recorder.modalScripts.push_back([&](HWND dialog) {
        shown = true;
        PostMessageA(dialog, WM_COMMAND, kProblemStop, 0);
    });
    ExpandLabel();
    EXPECT_TRUE(shown);
    EXPECT_EQ(ignored, 0) << "one dialog, and Stop ended the walk";
    EXPECT_EQ(Atoms().size(), atomsBefore);
    EXPECT_EQ(LabelOf(labelled), "OCH3");
    EXPECT_EQ(document->UndoDepth(), steps);
}

} // namespace

namespace {

constexpr double kPiNear = 3.14159265358979323846;

// Two bonds cross when their segments meet away from a shared atom.
bool Cross(const SVBond* p, const SVBond* q) {
    if (p->atom1 == q->atom1 || p->atom1 == q->atom2 || p->atom2 == q->atom1 || p->atom2 == q->atom2) return false;
    const auto side = [](const DPoint& a, const DPoint& b, const DPoint& c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    const DPoint &a = p->atom1->position, &b = p->atom2->position, &c = q->atom1->position, &d = q->atom2->position;
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

class ExpansionOverlapWindowTest : public LabelExpansionWindowTest {
protected:
    // The program's nicknames (Me, Ph, OMe) from the shipped items folder.
    void SetUp() override {
        LabelExpansionWindowTest::SetUp();
        savedItems = analysiswin::LoadShippedNicknames();
    }
    void TearDown() override {
        analysiswin::ForgetShippedNicknames(savedItems);
        LabelExpansionWindowTest::TearDown();
    }
    std::string savedItems;

    // The closest two atoms and the closest atom to a bond it is not part of, and the crossings.
    struct Crowding {
        double atoms = 1e9, atomToBond = 1e9;
        int crossings = 0;
    };
    Crowding Measure() const {
        Crowding c;
        const std::vector<SVAtom*> atoms = Atoms();
        const std::vector<SVBond*> bonds = Bonds();
        for (size_t i = 0; i < atoms.size(); ++i)
            for (size_t j = i + 1; j < atoms.size(); ++j)
                c.atoms = std::min(c.atoms, std::hypot(atoms[i]->position.x - atoms[j]->position.x,
                                                       atoms[i]->position.y - atoms[j]->position.y));
        for (SVAtom* a : atoms)
            for (SVBond* b : bonds) {
                if (b->atom1 == a || b->atom2 == a) continue;
                const DPoint &p = b->atom1->position, &q = b->atom2->position;
                const double dx = q.x - p.x, dy = q.y - p.y, l2 = dx * dx + dy * dy;
                const double t = l2 > 0 ? std::clamp(((a->position.x - p.x) * dx + (a->position.y - p.y) * dy) / l2, 0.0, 1.0) : 0;
                c.atomToBond = std::min(c.atomToBond, std::hypot(a->position.x - p.x - t * dx, a->position.y - p.y - t * dy));
            }
        for (size_t i = 0; i < bonds.size(); ++i)
            for (size_t j = i + 1; j < bonds.size(); ++j) c.crossings += Cross(bonds[i], bonds[j]);
        return c;
    }
};

// Me, Ph and OMe on three neighbouring atoms of a benzene ring, expanded together and then
// cleaned up: no two atoms closer than half a bond, no atom on a bond, no bonds crossing.
TEST_F(ExpansionOverlapWindowTest, ExpandedMePhAndOMeAndTheirCleanUpOverlapNothing) {
    SVDrawing* drawing = document->CurrentDrawing();
    std::vector<SVAtom*> ring;
    for (int i = 0; i < 6; ++i)
        ring.push_back(drawing->CreateAtom(DPoint{3000 + 420 * std::sin(i * kPiNear / 3), 3000 + 420 * std::cos(i * kPiNear / 3)},
                                           nullptr, -1));
    for (int i = 0; i < 6; ++i)
        drawing->CreateBond(ring[size_t(i)], ring[size_t((i + 1) % 6)], i % 2 ? 1 : 2, i % 2 ? 1 : 2, -1, -1, -1);
    std::vector<SVObject*> labelled;
    const char* texts[] = {"Me", "Ph", "OMe"};
    for (int i = 0; i < 3; ++i) {
        const double angle = i * kPiNear / 3;
        SVAtom* atom = drawing->CreateAtom(DPoint{3000 + 840 * std::sin(angle), 3000 + 840 * std::cos(angle)}, nullptr, -1);
        drawing->CreateBond(ring[size_t(i)], atom, 1, 1, -1, -1, -1);
        if (SVAtomLabel* label = atom->CreateLabel(nullptr)) label->SetText(texts[i]);
        labelled.push_back(atom);
    }
    document->CommitPendingUndo();
    document->UnselectAllQuietly();
    for (SVObject* o : labelled) o->SetSelected(true);
    ExpandLabel();
    EXPECT_EQ(Atoms().size(), 6u + 1 + 6 + 2);
    Crowding c = Measure();
    Repaint();
    EXPECT_TRUE(Window_SaveShot(window, SKELVANE_ANALYSIS_SHOTS, "label-expansion-me-ph-ome"));
    EXPECT_GT(c.atoms, 0.5 * 420) << "after Expand Label";
    EXPECT_GT(c.atomToBond, 0.3 * 420) << "after Expand Label";
    EXPECT_EQ(c.crossings, 0) << "after Expand Label";

    Document_SetTool(document, TypeToolLasso, 1);
    Mouse(At(10, 10), At(590, 470)); // the marquee round everything
    ASSERT_TRUE(Shortcut('K', {VK_CONTROL, VK_SHIFT}));
    c = Measure();
    Repaint();
    EXPECT_TRUE(Window_SaveShot(window, SKELVANE_ANALYSIS_SHOTS, "label-expansion-me-ph-ome-cleaned"));
    EXPECT_GT(c.atoms, 0.5 * 420) << "after Clean Up";
    EXPECT_GT(c.atomToBond, 0.3 * 420) << "after Clean Up";
    EXPECT_EQ(c.crossings, 0) << "after Clean Up";
}

// Toluene, dimethyl ether, ethane and a methylammonium drawn side by side and cleaned up
// together: the structures stay apart, no atom on another or on a bond, no bonds crossing.
TEST_F(ExpansionOverlapWindowTest, CleanUpOfSeveralStructuresKeepsThemApart) {
    SVDrawing* drawing = document->CurrentDrawing();
    const auto chain = [&](std::vector<DPoint> points, std::vector<const char*> labels) {
        std::vector<SVAtom*> atoms;
        for (size_t i = 0; i < points.size(); ++i) {
            atoms.push_back(drawing->CreateAtom(points[i], nullptr, -1));
            if (labels[i] && atoms.back()->CreateLabel(nullptr)) atoms.back()->Label()->SetText(labels[i]);
        }
        for (size_t i = 1; i < atoms.size(); ++i) drawing->CreateBond(atoms[i - 1], atoms[i], 1, 1, -1, -1, -1);
        return atoms;
    };
    std::vector<SVAtom*> ring;
    for (int i = 0; i < 6; ++i)
        ring.push_back(drawing->CreateAtom(DPoint{3000 + 420 * std::sin(i * kPiNear / 3), 2000 + 420 * std::cos(i * kPiNear / 3)},
                                           nullptr, -1));
    for (int i = 0; i < 6; ++i)
        drawing->CreateBond(ring[size_t(i)], ring[size_t((i + 1) % 6)], i % 2 ? 1 : 2, i % 2 ? 1 : 2, -1, -1, -1);
    SVAtom* methyl = drawing->CreateAtom(DPoint{3000, 2840}, nullptr, -1);
    drawing->CreateBond(ring[0], methyl, 1, 1, -1, -1, -1);
    chain({{3000, 3400}, {2790, 3764}, {3000, 4128}}, {nullptr, "O", nullptr});
    chain({{3600, 3400}, {3600, 3820}}, {nullptr, nullptr});
    chain({{3600, 4400}, {3600, 4820}}, {nullptr, "NH3+"});
    for (SVAtom* a : Atoms()) a->MarkChanged();
    document->CommitPendingUndo();
    Document_SetTool(document, TypeToolLasso, 1);
    Mouse(At(10, 10), At(590, 470));
    ASSERT_TRUE(Shortcut('K', {VK_CONTROL, VK_SHIFT}));
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << LastAlertText();
    const Crowding c = Measure();
    Repaint();
    EXPECT_TRUE(Window_SaveShot(window, SKELVANE_ANALYSIS_SHOTS, "cleanup-four-structures"));
    EXPECT_GT(c.atoms, 0.5 * 420);
    EXPECT_GT(c.atomToBond, 0.3 * 420);
    EXPECT_EQ(c.crossings, 0);
}

// An ester label on a ring expands into bonds of the drawing's bond length: the clean-up of its
// OEt piece once moved the piece away from the carbonyl carbon, so the C-O bond came out 2.5
// times as long.
TEST_F(ExpansionOverlapWindowTest, AnExpandedEsterKeepsTheBondLength) {
    for (const char* text : {"CO2Et", "CO2Me", "COOEt"}) {
        SCOPED_TRACE(text);
        document->UnselectAllQuietly();
        for (SVAtom* a : Atoms())
            if (!a->IsDeleted()) a->Delete();
        document->CommitPendingUndo();
        SVAtom* labelled = RingWithLabel(text);
        Select({labelled});
        ExpandLabel();
        EXPECT_TRUE(labelled->IsDeleted());
        ExpectRegularGeometry();
        const Crowding c = Measure();
        EXPECT_GT(c.atoms, 0.5 * 420);
        EXPECT_EQ(c.crossings, 0);
    }
    Repaint();
    EXPECT_TRUE(Window_SaveShot(window, SKELVANE_ANALYSIS_SHOTS, "label-expansion-ester"));
}

} // namespace
