// Clean Up Structure the way a user runs it: a ring drawn and bent with the mouse in a document
// window of the program's frame, selected with the marquee, then Shift+Ctrl+K through the
// program's accelerator table and the frame's window procedure. The document, its undo steps,
// the alerts and the window's pixels are checked; screenshots go under the build folder
// (analysis-shots).
#include <map>

#include "analysis/StructureCleanUp.h"
#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "core/StructRecords.h"
#include "core/kvMolecule.h"
#include "core/kvSet.h"
#include "document/AtomGeometry.h"
#include "document/SVSettings.h"
#include "drawing/portable/ViewMath.h"
#include "graphics/ArrowFactory.h"
#include "document/SVGroup.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"

namespace {

bool FailingLayout(kvMolecule&, uint32_t, const kvSet*, const kvSet*, double, LayoutRequest*, kvCallbackTimer*,
                   sdgException*) {
    return false;
}

// What the layout was handed: atoms and bonds of the molecule, and how many of each to place.
struct LayoutCall {
    int atoms = -1, bonds = -1, atomsToPlace = -1, bondsToPlace = -1;
};
LayoutCall& LastLayoutCall() {
    static LayoutCall call;
    return call;
}
bool NotingLayout(kvMolecule& molecule, uint32_t, const kvSet* atoms, const kvSet* bonds, double, LayoutRequest*,
                  kvCallbackTimer*, sdgException*) {
    LastLayoutCall() = LayoutCall{molecule.GetNA(), molecule.GetNB(), atoms ? atoms->Count() : -1,
                                  bonds ? bonds->Count() : -1};
    return false;
}

using CleanUpWindowTest = analysiswin::AnalysisWindowTest;

TEST_F(CleanUpWindowTest, ShiftControlKRegularisesABentRingAndOneUndoBendsItBack) {
    // A bond length with a fraction is laid out truncated to whole document units.
    document->SetSetting(SVSettingId::BondLength, SVSettingValue::FromDouble(430.9));
    DrawBentRingAndSelectIt();
    const std::vector<DPoint> before = Positions();
    double shortest = 1e9, longest = 0;
    for (SVBond* b : Bonds()) {
        shortest = std::min(shortest, Length(b));
        longest = std::max(longest, Length(b));
    }
    ASSERT_GT(longest - shortest, 100) << "the drag bent the ring";
    Repaint();
    WindowPixels shot = Window_CapturePixels(window);
    ASSERT_TRUE(Window_SavePng(shot, SKELVANE_ANALYSIS_SHOTS, "cleanup-bent"));
    const size_t steps = document->UndoDepth();

    ASSERT_TRUE(Shortcut('K', {VK_CONTROL, VK_SHIFT}));
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    EXPECT_EQ(document->UndoDepth(), steps + 1) << "one undo step";
    EXPECT_EQ(document->UndoCode(), 228);
    EXPECT_EQ(UndoItemText(), "Undo Structure Clean Up");
    // The ring keeps its own typical bond length (the layout's rule for rings drawn already) and
    // becomes regular: the bent bonds, over 100 units apart before, now agree.
    shortest = 1e9, longest = 0;
    for (SVBond* b : Bonds()) {
        shortest = std::min(shortest, Length(b));
        longest = std::max(longest, Length(b));
    }
    EXPECT_LT(longest - shortest, 0.03 * longest);
    const std::vector<SVAtom*> atoms = Atoms();
    DPoint centre{};
    for (SVAtom* a : atoms) centre = DPoint{centre.y + a->position.y / 6, centre.x + a->position.x / 6};
    double nearest = 1e9, farthest = 0;
    for (SVAtom* a : atoms) {
        const double r = std::hypot(a->position.x - centre.x, a->position.y - centre.y);
        nearest = std::min(nearest, r);
        farthest = std::max(farthest, r);
    }
    EXPECT_LT(farthest - nearest, 0.03 * farthest) << "the atoms lie on one circle";
    int doubles = 0;
    for (SVBond* b : Bonds()) doubles += b->order == 2;
    EXPECT_EQ(doubles, 3);

    Repaint();
    shot = Window_CapturePixels(window);
    ASSERT_TRUE(Window_SavePng(shot, SKELVANE_ANALYSIS_SHOTS, "cleanup-regular"));
    // The ring is drawn where the atoms now are: dark pixels along the middle of every bond.
    for (SVBond* b : Bonds()) EXPECT_GT(InkAtMiddle(shot, b), 0) << "bond drawn at its new place";

    document->Undo();
    EXPECT_EQ(Positions().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(Positions()[i].x, before[i].x) << i;
        EXPECT_EQ(Positions()[i].y, before[i].y) << i;
    }
    EXPECT_EQ(document->UndoDepth(), steps);
}

TEST_F(CleanUpWindowTest, ALayoutFailureShowsItsMessageAndChangesNothing) {
    DrawBentRingAndSelectIt();
    const std::vector<DPoint> before = Positions();
    const size_t steps = document->UndoDepth();
    const std::string undoText = UndoItemText();
    StructRecords_SetLayout(FailingLayout);

    ASSERT_TRUE(Shortcut('K', {VK_CONTROL, VK_SHIFT}));
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    EXPECT_EQ(LastAlertText(), "Sorry, the structure's graph is too complex to be cleaned up.");
    EXPECT_EQ(document->UndoDepth(), steps);
    EXPECT_EQ(UndoItemText(), undoText) << "the Undo menu is as it was";
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(Positions()[i].x, before[i].x) << i;

    // Without the user: the failure is answered with its status, nothing shown, nothing changed.
    SvAllObjects all(document->CurrentDrawing(), false);
    EXPECT_EQ(Cmd_CleanUpStructures(all, CleanUpMode::kCleanup, false, nullptr, nullptr), kMsgCleanUpFailed);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    EXPECT_EQ(document->PendingUndo(), nullptr);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(Positions()[i].y, before[i].y) << i;
}

// A failure in the middle of the write-back (here the bond geometry running out of memory once
// the first atom has moved) is answered with its status and leaves the ring and the undo stack
// as they were.
TEST_F(CleanUpWindowTest, AFailureWhileWritingBackUndoesWhatWasWritten) {
    DrawBentRingAndSelectIt();
    const std::vector<DPoint> before = Positions();
    const size_t steps = document->UndoDepth();
    SVBond::GeometryStep& geometry = SVBond::Geometry();
    const SVBond::GeometryStep saved = geometry;
    geometry = [](SVBond&) { throw MacError(memFullErr); };
    SvAllObjects all(document->CurrentDrawing(), false);
    const OSErr status = Cmd_CleanUpStructures(all, CleanUpMode::kCleanup, false, nullptr, nullptr);
    geometry = saved;
    EXPECT_EQ(status, memFullErr);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(Positions()[i].x, before[i].x) << i;
        EXPECT_EQ(Positions()[i].y, before[i].y) << i;
    }
    EXPECT_EQ(document->UndoDepth(), steps);
    EXPECT_FALSE(document->CanRedo()) << "no redo step of the rollback";
    EXPECT_EQ(document->PendingUndo(), nullptr);
}

// The same failure inside another command's step (as Expand Label runs the clean-up): only the
// clean-up's own changes are undone; the command's records stay in the step, which undoes them.
TEST_F(CleanUpWindowTest, AFailureWhileWritingBackInsideAnotherStepKeepsThatStepsRecords) {
    DrawBentRingAndSelectIt();
    document->CommitPendingUndo();
    const std::vector<SVAtom*> ring = Atoms();
    const std::vector<DPoint> before = Positions();
    const size_t steps = document->UndoDepth();
    SVObjectSet members;
    for (SVObject* object : document->CurrentDrawing()->Objects()) members.insert(object);
    SVAtom* added = document->CurrentDrawing()->CreateAtom(DPoint{5000, 5000}, nullptr, -1);
    ASSERT_NE(document->PendingUndo(), nullptr);
    const size_t records = document->PendingUndo()->records.size();
    ASSERT_GT(records, 0u);
    SVBond::GeometryStep& geometry = SVBond::Geometry();
    const SVBond::GeometryStep saved = geometry;
    geometry = [](SVBond&) { throw MacError(memFullErr); };
    SvSetSelection target(document->CurrentDrawing(), false, members);
    const OSErr status = Cmd_CleanUpStructures(target, CleanUpMode::kCleanup, false, nullptr, nullptr);
    geometry = saved;
    EXPECT_EQ(status, memFullErr);
    ASSERT_NE(document->PendingUndo(), nullptr) << "the step in progress is kept";
    EXPECT_EQ(document->PendingUndo()->records.size(), records) << "with its own records only";
    EXPECT_FALSE(added->IsDeleted());
    for (size_t i = 0; i < ring.size(); ++i) {
        EXPECT_EQ(ring[i]->position.x, before[i].x) << i;
        EXPECT_EQ(ring[i]->position.y, before[i].y) << i;
    }
    EXPECT_FALSE(document->CanRedo());
    document->CommitPendingUndo();
    EXPECT_EQ(document->UndoDepth(), steps + 1);
    document->Undo();
    EXPECT_EQ(Atoms().size(), ring.size()) << "undo takes the added atom away";
    for (size_t i = 0; i < ring.size(); ++i) EXPECT_EQ(ring[i]->position.x, before[i].x) << i;
}

// Nodes that stay: a multi-centre node and an atom whose label a bond joins at its second
// character keep their places; a dative bond keeps its style.
TEST_F(CleanUpWindowTest, FixedNodesKeepTheirPlacesAndDativeBondsTheirStyle) {
    SVDrawing* drawing = document->CurrentDrawing();
    document->SetSetting(SVSettingId::BondLength, SVSettingValue::FromDouble(430.9));
    // A bent chain a-b-c-d-e with a multi-centre node m bonded to b.
    std::vector<SVAtom*> chain;
    const double xs[5] = {1000, 1300, 1800, 2000, 2700}, ys[5] = {1000, 1400, 1100, 1600, 1500};
    for (int i = 0; i < 5; ++i) chain.push_back(drawing->CreateAtom(DPoint{ys[i], xs[i]}, nullptr, -1));
    std::vector<SVBond*> bonds;
    for (int i = 0; i < 4; ++i) bonds.push_back(drawing->CreateBond(chain[size_t(i)], chain[size_t(i) + 1], 1, 1, -1, -1, -1));
    bonds[1]->SetTypeAndOrder(12, 1); // dative b->c
    SVAtom* node = drawing->CreateAtom(DPoint{2200, 1300}, nullptr, -1);
    node->nodeType = NodeType::AttachmentPoint;
    drawing->CreateBond(node, chain[1], 1, 1, -1, -1, -1);
    bonds[3]->labelIndex2 = 1; // e is joined at its label's second character
    document->CommitPendingUndo();
    const DPoint nodeAt = node->position, endAt = chain[4]->position, bAt = chain[1]->position;

    SvAllObjects all(drawing, false);
    EXPECT_EQ(Cmd_CleanUpStructures(all, CleanUpMode::kCleanup, true, nullptr, nullptr), noErr);
    document->CommitPendingUndo();
    EXPECT_EQ(node->position.x, nodeAt.x);
    EXPECT_EQ(node->position.y, nodeAt.y);
    EXPECT_EQ(chain[4]->position.x, endAt.x);
    EXPECT_EQ(chain[4]->position.y, endAt.y);
    EXPECT_TRUE(chain[1]->position.x != bAt.x || chain[1]->position.y != bAt.y) << "the rest is laid out";
    // A chain is laid out with the drawing's bond length, 430.9 truncated to whole units.
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(Length(bonds[i]), 430.0, 0.01) << "bond " << i;
    EXPECT_EQ(bonds[1]->displayType, 12);
    EXPECT_EQ(bonds[1]->order, 1);
}

// A caller that names part of a group (automation or DDE; the window selects whole groups): the
// group's other atoms and the bonds to them go to the layout as context, not to be placed.
TEST_F(CleanUpWindowTest, TheRestOfAGroupGoesToTheLayoutWithoutBeingPlaced) {
    SVDrawing* drawing = document->CurrentDrawing();
    std::vector<SVAtom*> chain;
    for (int i = 0; i < 5; ++i) chain.push_back(drawing->CreateAtom(DPoint{1000.0 + (i % 2) * 300, 1000.0 + 380 * i}, nullptr, -1));
    std::vector<SVBond*> bonds;
    for (int i = 0; i < 4; ++i) bonds.push_back(drawing->CreateBond(chain[size_t(i)], chain[size_t(i) + 1], 1, 1, -1, -1, -1));
    SVGroup* group = drawing->CreateGroup(-1);
    for (SVAtom* atom : chain) atom->SetParentNoUndo(group);
    for (SVBond* bond : bonds) bond->SetParentNoUndo(group);
    document->CommitPendingUndo();
    StructRecords_SetLayout(NotingLayout);
    SvSetSelection part(drawing, false, SVObjectSet{chain[0], chain[1], chain[2], bonds[0], bonds[1]});
    EXPECT_EQ(Cmd_CleanUpStructures(part, CleanUpMode::kCleanup, false, nullptr, nullptr), kMsgCleanUpFailed);
    EXPECT_EQ(LastLayoutCall().atoms, 5);
    EXPECT_EQ(LastLayoutCall().bonds, 4);
    EXPECT_EQ(LastLayoutCall().atomsToPlace, 3);
    EXPECT_EQ(LastLayoutCall().bondsToPlace, 2);
}

// A bent chain ending in a "CO2H" label, all selected with the marquee: the label goes to the
// layout as the carboxyl's three atoms, and Shift+Ctrl+K lays the chain out around it in one step
// that Undo takes back.
TEST_F(CleanUpWindowTest, ALabelGoesToTheLayoutAsTheAtomsItStandsFor) {
    document->SetSetting(SVSettingId::BondLength, SVSettingValue::FromDouble(430.9));
    const std::vector<SVAtom*> chain =
        DrawLabelledChain({DPoint{2000, 1400}, DPoint{2500, 1800}, DPoint{1900, 2300}, DPoint{2300, 2700}}, "CO2H");
    SVAtom* acid = chain.back();
    SelectAll();
    Shot("cleanup-label-bent");
    const std::vector<DPoint> before = Positions();
    const size_t steps = document->UndoDepth();
    const SDG_RunFunction real = StructRecords_SetLayout(NotingLayout);
    ASSERT_TRUE(Shortcut('K', {VK_CONTROL, VK_SHIFT}));
    EXPECT_EQ(LastLayoutCall().atoms, 6) << "three drawn carbons and C, O, O of the label";
    EXPECT_EQ(LastLayoutCall().bonds, 5);
    EXPECT_EQ(LastLayoutCall().atomsToPlace, 4) << "the drawn atoms";
    EXPECT_EQ(LastLayoutCall().bondsToPlace, 3) << "the drawn bonds";
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    EXPECT_EQ(document->UndoDepth(), steps);
    StructRecords_SetLayout(real);

    ASSERT_TRUE(Shortcut('K', {VK_CONTROL, VK_SHIFT}));
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 1u) << "the real layout succeeds";
    EXPECT_EQ(document->UndoDepth(), steps + 1);
    EXPECT_EQ(UndoItemText(), "Undo Structure Clean Up");
    EXPECT_EQ(Atoms().size(), 4u) << "the label stays one atom in the drawing";
    ASSERT_TRUE(SVAtom::HasLabelText(acid));
    EXPECT_EQ(acid->Label()->Text(), "CO2H");
    for (SVBond* b : Bonds()) EXPECT_NEAR(Length(b), 430.0, 1.0) << "every drawn bond a bond length long";
    Shot("cleanup-label-regular");

    document->Undo();
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(Positions()[i].x, before[i].x) << i;
        EXPECT_EQ(Positions()[i].y, before[i].y) << i;
    }
}

// A bent zigzag chain a-b-c-d drawn in code, with the drawing's bond length 430.9.
class CleanUpCrossingsWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    std::vector<SVAtom*> DrawZigzag() {
        SVDrawing* drawing = document->CurrentDrawing();
        document->SetSetting(SVSettingId::BondLength, SVSettingValue::FromDouble(430.9));
        std::vector<SVAtom*> chain;
        const double xs[4] = {1000, 1300, 1700, 2100}, ys[4] = {1000, 1400, 1000, 1500};
        for (int i = 0; i < 4; ++i) chain.push_back(drawing->CreateAtom(DPoint{ys[i], xs[i]}, nullptr, -1));
        for (int i = 0; i < 3; ++i) drawing->CreateBond(chain[size_t(i)], chain[size_t(i) + 1], 1, 1, -1, -1, -1);
        document->CommitPendingUndo();
        Repaint();
        return chain;
    }
    // Positive on the graphic's first side: to the right of the way from its first point.
    static double Side(const SVArrow& g, const DPoint& p) {
        return (g.second.x - g.first.x) * (p.y - g.first.y) - (g.second.y - g.first.y) * (p.x - g.first.x);
    }
    static DPoint Middle(const SVBond* b) {
        return DPoint{(b->atom1->position.y + b->atom2->position.y) / 2, (b->atom1->position.x + b->atom2->position.x) / 2};
    }
};

// A line drawn with the graphic tool across the three bonds of a bent chain: after Clean Up it is
// one mark across each bond again (two of them new), a bond length long at the bond's middle with
// the same atoms on its first side; Undo leaves the one line where it was drawn.
TEST_F(CleanUpCrossingsWindowTest, ALineAcrossBondsIsPutBackAcrossEachOfThem) {
    const std::vector<SVAtom*> chain = DrawZigzag();
    Document_SetTool(document, TypeToolArrow, 58);
    Mouse(ClientOf(DPoint{1200, 850}), ClientOf(DPoint{1200, 2250}));
    ASSERT_EQ(Graphics().size(), 1u);
    SVArrow* line = Graphics()[0];
    const DPoint drawnFirst = line->first, drawnSecond = line->second;
    std::map<SVBond*, SVAtom*> firstSide;
    for (SVBond* b : Bonds()) {
        ASSERT_NE(Side(*line, b->atom1->position) > 0, Side(*line, b->atom2->position) > 0) << "the line crosses it";
        firstSide[b] = Side(*line, b->atom1->position) > 0 ? b->atom1 : b->atom2;
    }
    const std::vector<DPoint> before = Positions();
    SelectAll();
    const size_t steps = document->UndoDepth();
    ASSERT_TRUE(Shortcut('K', {VK_CONTROL, VK_SHIFT}));
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << LastAlertText();
    EXPECT_EQ(document->UndoDepth(), steps + 1) << "one undo step";
    EXPECT_GT(Geom_Distance(chain[3]->position, before[3]), 50.0) << "the layout moved the chain";
    ASSERT_EQ(Graphics().size(), 3u) << "one mark per crossed bond";
    for (SVBond* b : Bonds()) {
        SVArrow* mark = nullptr;
        for (SVArrow* g : Graphics())
            if (!mark || Geom_Distance(DPoint{(g->first.y + g->second.y) / 2, (g->first.x + g->second.x) / 2}, Middle(b)) <
                             Geom_Distance(DPoint{(mark->first.y + mark->second.y) / 2, (mark->first.x + mark->second.x) / 2}, Middle(b)))
                mark = g;
        EXPECT_EQ(mark->code, 58);
        const DPoint m = Middle(b);
        EXPECT_NEAR((mark->first.x + mark->second.x) / 2, m.x, 0.5);
        EXPECT_NEAR((mark->first.y + mark->second.y) / 2, m.y, 0.5);
        EXPECT_NEAR(Geom_Distance(mark->first, mark->second), 430.9, 0.01) << "a bond length long";
        const bool steep = std::fabs(b->atom1->position.y - b->atom2->position.y) > std::fabs(b->atom1->position.x - b->atom2->position.x);
        EXPECT_EQ(mark->first.y == mark->second.y, steep) << "across the bond";
        EXPECT_GT(Side(*mark, firstSide[b]->position), 0) << "the same atom on its first side";
    }
    Shot("cleanup-line-across-bonds");
    document->Undo();
    ASSERT_EQ(Graphics().size(), 1u);
    EXPECT_EQ(line->first.x, drawnFirst.x);
    EXPECT_EQ(line->first.y, drawnFirst.y);
    EXPECT_EQ(line->second.x, drawnSecond.x);
    EXPECT_EQ(line->second.y, drawnSecond.y);
}

// Square brackets beside a bent chain, crossing none of its bonds: after Clean Up they stand
// along the left and right sides of the box round the atoms, the left one running up and the
// right one down, each as tall as the box; Undo puts them back.
TEST_F(CleanUpCrossingsWindowTest, BracketsBesideAChainStandAlongItsBoxAgain) {
    DrawZigzag();
    SVDrawing* drawing = document->CurrentDrawing();
    SVArrow* left = Drawing_CreateGraphic(drawing, 74, -1);
    SVArrow* right = Drawing_CreateGraphic(drawing, 74, -1);
    left->SetPoints(DPoint{1700, 800}, DPoint{800, 800});
    right->SetPoints(DPoint{800, 2300}, DPoint{1700, 2300});
    for (SVArrow* g : {left, right}) g->Recompute();
    document->CommitPendingUndo();
    SelectAll();
    ASSERT_TRUE(Shortcut('K', {VK_CONTROL, VK_SHIFT}));
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << LastAlertText();
    double top = 1e9, bottom = -1e9, leftmost = 1e9, rightmost = -1e9;
    for (SVAtom* a : Atoms()) {
        top = std::min(top, a->position.y);
        bottom = std::max(bottom, a->position.y);
        leftmost = std::min(leftmost, a->position.x);
        rightmost = std::max(rightmost, a->position.x);
    }
    const double margin = (SVObject::PickTolerance() + SVObject::PickTolerance() / 2) * Drawing_ScreenScale();
    const double height = bottom - top + 2 * margin, widen = height / 16 + left->GetLineWidth() / 2;
    EXPECT_NEAR(left->first.x, leftmost - margin - widen, 0.5);
    EXPECT_EQ(left->first.x, left->second.x);
    EXPECT_NEAR(left->first.y, bottom + margin, 0.5) << "runs up from the bottom";
    EXPECT_NEAR(left->second.y, top - margin, 0.5);
    EXPECT_NEAR(right->first.x, rightmost + margin + widen, 0.5);
    EXPECT_NEAR(right->first.y, top - margin, 0.5) << "runs down from the top";
    EXPECT_NEAR(right->second.y, bottom + margin, 0.5);
    Shot("cleanup-brackets-beside-chain");
    document->Undo();
    EXPECT_EQ(left->first.y, 1700);
    EXPECT_EQ(right->second.x, 2300);
}

// Brackets across the end bonds of a repeating unit stay across them after Clean Up, at the
// bonds' middles and still facing the unit.
TEST_F(CleanUpCrossingsWindowTest, BracketsAcrossBondsKeepFacingTheUnit) {
    const std::vector<SVAtom*> chain = DrawZigzag();
    SVDrawing* drawing = document->CurrentDrawing();
    SVArrow* left = Drawing_CreateGraphic(drawing, 74, -1);
    SVArrow* right = Drawing_CreateGraphic(drawing, 74, -1);
    left->SetPoints(DPoint{1400, 1150}, DPoint{1000, 1150});
    right->SetPoints(DPoint{1050, 1900}, DPoint{1450, 1900});
    for (SVArrow* g : {left, right}) g->Recompute();
    document->CommitPendingUndo();
    ASSERT_GT(Side(*left, chain[1]->position), 0);
    ASSERT_GT(Side(*right, chain[2]->position), 0);
    SelectAll();
    ASSERT_TRUE(Shortcut('K', {VK_CONTROL, VK_SHIFT}));
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << LastAlertText();
    ASSERT_EQ(Graphics().size(), 2u);
    const std::vector<SVBond*> bonds = Bonds();
    const struct {
        SVArrow* bracket;
        SVBond* bond;
        SVAtom* inside;
    } cases[] = {{left, bonds[0], chain[1]}, {right, bonds[2], chain[2]}};
    for (const auto& c : cases) {
        const DPoint m = Middle(c.bond);
        EXPECT_NEAR((c.bracket->first.x + c.bracket->second.x) / 2, m.x, 0.5);
        EXPECT_NEAR((c.bracket->first.y + c.bracket->second.y) / 2, m.y, 0.5);
        EXPECT_GT(Side(*c.bracket, c.inside->position), 0) << "facing the unit";
    }
    Shot("cleanup-brackets-across-bonds");
}

} // namespace
