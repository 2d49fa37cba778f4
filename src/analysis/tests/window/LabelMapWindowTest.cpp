// The label map of a selection drawn in a document: labels that read as one group stand as their
// expansion, blank labels as plain carbons, atoms outside the selection as one negative number
// each, attachment points and hydrogen marks only when asked for.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/LabelMap.h"
#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "document/selection/SelectionKinds.h"

namespace {

class LabelMapWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    SVAtom* At(double y, double x, const char* label = nullptr) {
        SVAtom* atom = document->CurrentDrawing()->CreateAtom(DPoint{y, x}, nullptr, -1);
        if (label)
            if (SVAtomLabel* made = atom->CreateLabel(nullptr)) made->SetText(label);
        return atom;
    }
    SVBond* Link(SVAtom* a, SVAtom* b, int8_t order = 1) {
        return document->CurrentDrawing()->CreateBond(a, b, order, order, -1, -1, -1);
    }
    SVLabelMap MapOf(const SVObjectSet& objects, uint32_t options) {
        document->CommitPendingUndo();
        SvSetSelection selection(document->CurrentDrawing(), true, objects);
        return SVLabelMap(selection, options);
    }
};

// CH3-C(=O)OH drawn as a carbon and a "CO2H" label: the label is the carboxyl's three atoms, its
// carbon where the label is drawn and bonded to the methyl; no undo step is left behind.
TEST_F(LabelMapWindowTest, ALabelOfOneGroupStandsAsItsAtomsAtTheLabel) {
    SVAtom* methyl = At(3000, 2000);
    SVAtom* acid = At(3000, 2400, "CO2H");
    SVBond* bond = Link(methyl, acid);
    document->CommitPendingUndo();
    const size_t steps = document->UndoDepth();
    const SVLabelMap map = MapOf({methyl, acid, bond}, 0);
    ASSERT_EQ(map.atoms.size(), 4u) << "the methyl and C, O, O";
    const int32_t carbon = map.IndexOf(acid);
    ASSERT_GE(carbon, 0);
    ASSERT_GE(map.IndexOf(methyl), 0);
    EXPECT_NE(carbon, map.IndexOf(methyl));
    EXPECT_EQ(map.atoms[size_t(carbon)].element, 6);
    EXPECT_DOUBLE_EQ(map.atoms[size_t(carbon)].position.x, 2400) << "the bonded atom sits at the label";
    int oxygens = 0;
    for (const LabelMapAtom& entry : map.atoms) oxygens += entry.element == 8;
    EXPECT_EQ(oxygens, 2);
    EXPECT_EQ(map.atomOfEntry.at(carbon), acid);
    EXPECT_EQ(map.bonds.size(), 3u) << "C=O, C-O and the drawn bond";
    EXPECT_EQ(map.bondOfEntry.back(), bond);
    const ConnTable table = map.Table();
    ASSERT_EQ(table.atoms.size(), 4u);
    EXPECT_EQ(table.atoms[size_t(map.IndexOf(methyl))].hydrogens, -1) << "the drawn carbon's from its valence";
    EXPECT_EQ(document->UndoDepth(), steps) << "the parser is attached without an undo step";
}

TEST_F(LabelMapWindowTest, BlankLabelsOutsideAtomsConnectionPointsAndHydrogenMarks) {
    SVAtom* blank = At(3000, 2000, "  \t");
    SVAtom* inside = At(3000, 2400);
    SVAtom* outside = At(3000, 2800);
    SVAtom* point = At(2600, 2400);
    point->nodeType = NodeType::ConnectionPoint;
    SVAtom* dot = At(3400, 2400);
    dot->nodeType = NodeType::HydrogenDot;
    SVBond* b1 = Link(blank, inside);
    SVBond* b2 = Link(inside, outside);
    SVBond* b3 = Link(blank, outside);
    SVBond* b4 = Link(inside, point);
    SVBond* b5 = Link(inside, dot);
    const SVObjectSet selected{blank, inside, point, dot, b1, b2, b3, b4, b5};

    const SVLabelMap plain = MapOf(selected, 0);
    EXPECT_EQ(plain.atoms[size_t(plain.IndexOf(blank))].element, 6) << "a label of blanks is no label";
    EXPECT_EQ(plain.IndexOf(point), -1) << "no attachment points without the option";
    EXPECT_EQ(plain.IndexOf(outside), -1);
    ASSERT_EQ(plain.outsideIndex.size(), 2u) << "the unselected atom, and the left-out attachment point";
    ASSERT_EQ(plain.outsideIndex.count(outside), 1u);
    const int32_t number = plain.outsideIndex.at(outside);
    EXPECT_LT(number, 0);
    EXPECT_NE(plain.outsideIndex.at(point), number) << "one number for each outside atom";
    EXPECT_EQ(plain.outsideAtom.at(number), outside);
    int toOutside = 0;
    for (const LabelMapBond& bond : plain.bonds) toOutside += bond.second == number || bond.first == number;
    EXPECT_EQ(toOutside, 2) << "both bonds to the outside atom name it by the same number";
    for (const LabelMapBond& bond : plain.bonds) EXPECT_GE(bond.first, 0) << "the selected end comes first";
    EXPECT_EQ(plain.atoms.size(), 3u) << "blank, inside and the dot's atom";

    const SVLabelMap all = MapOf(selected, LabelMapOption::AttachmentPoints | LabelMapOption::HydrogenMarks);
    EXPECT_GE(all.IndexOf(point), 0) << "attachment points with the option";
    ASSERT_EQ(all.atoms.size(), 5u) << "and an entry for the hydrogen dot";
    const LabelMapAtom& hydrogen = all.atoms.back();
    EXPECT_EQ(hydrogen.element, 1);
    EXPECT_DOUBLE_EQ(hydrogen.position.x, dot->position.x + 10);
    ASSERT_EQ(hydrogen.neighbours.size(), 1u);
    EXPECT_EQ(hydrogen.neighbours[0], all.IndexOf(dot));
    EXPECT_EQ(all.bonds.back().display, 6);
    EXPECT_EQ(all.bondOfEntry.back(), nullptr);
    EXPECT_EQ(all.IndicesOf({blank, outside, point}), (std::set<int32_t>{all.IndexOf(blank), all.IndexOf(point)}));
}

// The table keeps what a double bond's drawing says (here the "either" mark, cis or trans), and
// a multi-centre node is an atom of the graph like any other; only connection points wait for
// the option.
TEST_F(LabelMapWindowTest, TheTableKeepsDrawnDoubleBondStylesAndMultiCentreNodes) {
    SVAtom* a = At(3000, 2000);
    SVAtom* b = At(3000, 2400);
    SVAtom* node = At(2600, 2400);
    node->nodeType = NodeType::AttachmentPoint;
    SVBond* either = document->CurrentDrawing()->CreateBond(a, b, 2, 0x20, -1, -1, -1);
    SVBond* wedge = document->CurrentDrawing()->CreateBond(b, node, 1, 5, -1, -1, -1);
    const SVLabelMap map = MapOf({a, b, node, either, wedge}, 0);
    EXPECT_GE(map.IndexOf(node), 0);
    const ConnTable table = map.Table();
    ASSERT_EQ(table.bonds.size(), 2u);
    EXPECT_EQ(table.bonds[0].order, 2);
    EXPECT_EQ(table.bonds[0].style, 0x20);
    EXPECT_EQ(table.bonds[1].style, 5) << "a single bond's style";
}

} // namespace
