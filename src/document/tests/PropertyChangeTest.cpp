// Atom and bond property changes: node-type changes with their records, hydrogen rewriting in
// labels with the parser's answers, and the choice of a label's alignment.
#include <gtest/gtest.h>

#include <string>

#include "core/kvIsotopes.h"
#include "document/PropertyChanges.h"
#include "document/tests/StructureStandIns.h"

using standin::GiveLabel;
using standin::Label;
using standin::Script;
using standin::StructureTest;

namespace {

// A few elements in the format of the element table: symbol, number, mass, three valences,
// then one isotope line each.
const char kElements[] = "H\t1\t1.00794\t1\t0\t0\n1.007825032\t99.9885\n"
                         "C\t6\t12.0107\t4\t0\t0\n12\t98.93\n"
                         "N\t7\t14.0067\t3\t5\t0\n14.003074\t99.632\n"
                         "O\t8\t15.9994\t2\t0\t0\n15.99491462\t99.757\n"
                         "S\t16\t32.065\t2\t4\t6\n31.97207100\t94.93\n"
                         "Cl\t17\t35.453\t1\t0\t0\n34.96885268\t75.78\n";

// Stands in for reading the table from a file: it hands over the text above, sets the force flag
// and returns 0, the same value SetUp expects from Elements_Load.
int16_t ReadElements(bool* force, std::string* text) {
    *text = kElements;
    *force = true;
    return 0;
}

class PropertyChangeTest : public StructureTest {
protected:
    // The host must be in place before Elements_Load, which gets its text through it. Clearing
    // first keeps elements loaded by an earlier test out of this one.
    void SetUp() override {
        kvIsotopeTableHost host;
        host.readIfNewer = ReadElements;
        Elements_SetHost(host);
        Elements_Clear();
        ASSERT_EQ(Elements_Load(), 0);
    }
    // Table and host outlive the fixture, so both are put back to empty for the tests that follow.
    void TearDown() override {
        Elements_Clear();
        Elements_SetHost(kvIsotopeTableHost{});
    }
};

TEST_F(PropertyChangeTest, ConnectionPointNeedsOneBondButResetsValuesAnyway) {
    SVAtom* atom = Atom(0, 0);
    Bond(atom, Atom(100, 0));
    Bond(atom, Atom(0, 100));
    atom->charge = 2;
    atom->isotope = 13;
    // Closes the step that built the atom, so that the Undo below reverses only the node-type
    // change.
    doc.CommitPendingUndo();
    atom->SetNodeType(NodeType::ConnectionPoint);
    EXPECT_EQ(atom->nodeType, NodeType::Vertex) << "two bonds: the node type stays";
    EXPECT_EQ(atom->charge, 0);
    EXPECT_EQ(atom->isotope, 0);
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(atom->charge, 2) << "the values record restores the values";
    EXPECT_EQ(atom->isotope, 13);
}

// The name of the step comes from what SetNodeType takes away: going from a labelled node type to
// a bare vertex drops the label and marks the pending step as a deletion. Undo brings the labelled
// node type back.
TEST_F(PropertyChangeTest, RemovingTheLabelNamesTheStepDeleteAndUndoes) {
    SVAtom* atom = Atom(0, 0);
    GiveLabel(atom, "N", NodeType::LabelAuto);
    doc.CommitPendingUndo();
    atom->SetNodeType(NodeType::Vertex);
    EXPECT_EQ(atom->Label(), nullptr);
    EXPECT_EQ(doc.UndoCode(), UndoCode::Delete) << "labelled atom to a bare vertex";
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(atom->nodeType, NodeType::LabelAuto);
}

TEST_F(PropertyChangeTest, RemovingTheLabelDeletesADuplicateBond) {
    SVAtom* atom = Atom(0, 0);
    SVAtom* other = Atom(500, 0);
    GiveLabel(atom, "O", NodeType::LabelAuto);
    GiveLabel(other, "CH2", NodeType::LabelAuto);
    // Three bonds join the same two atoms and differ only in the label character they start from.
    // Index -1 counts as character 0, so the first two become equal once the label of the first
    // atom is gone, and one is deleted. The third ends at character 2 of the other label and is
    // kept.
    Bond(atom, other, 1, 1, -1, 0);
    Bond(atom, other, 1, 1, 0, -1);
    Bond(atom, other, 1, 1, -1, 2);
    atom->SetNodeType(NodeType::Vertex);
    ASSERT_EQ(atom->bonds.size(), 2u) << "the second bond at character 0 goes";
    EXPECT_EQ(atom->bonds[1]->labelIndex2, 2) << "a bond to another character stays";
}

TEST_F(PropertyChangeTest, LeavingAnAttachmentPointIsANamedStep) {
    SVAtom* atom = Atom(0, 0);
    atom->nodeType = NodeType::AttachmentPoint;
    // The atom owns the attachment. Changing the node type moves it into the undo record, so the
    // atom's pointer is null until Undo moves it back, marked as in use.
    atom->attachment = std::make_unique<SVAttachmentRecord>();
    doc.CommitPendingUndo();
    atom->SetNodeType(NodeType::Vertex);
    EXPECT_EQ(atom->attachment, nullptr) << "the record took the attachment";
    EXPECT_STRNE(UndoCode_Name(doc.UndoCode()), "not available") << "the step has a name";
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(atom->nodeType, NodeType::AttachmentPoint);
    ASSERT_NE(atom->attachment, nullptr);
    EXPECT_EQ(atom->attachment->inUse, 1);
}

// A bond must stay on its character when the hydrogen count changes the length of the text. In
// CH2Cl with one hydrogen needed the digit goes, so the bond on Cl moves from 3 to 2. In CHCl with
// two needed a digit comes in and the bond moves from 2 to 3. In OH the digit is added behind the
// bond's character, so index 1 stays.
TEST_F(PropertyChangeTest, HydrogenRewriting) {
    struct Case {
        const char* name;
        const char* text;
        int32_t element, needed;
        const char* rewritten;
        int8_t bondIndex, movedIndex;
    } cases[] = {
        {"CH3 needs 2", "CH3", 6, 2, "CH2", 2, 2},
        {"CH2Cl needs 1", "CH2Cl", 6, 1, "CHCl", 3, 2},
        {"CHCl needs 2: the chlorine moves on", "CHCl", 6, 2, "CH2Cl", 2, 3},
        {"OH needs 2", "OH", 8, 2, "OH2", 1, 1},
        {"nothing to do", "OH", 8, 1, "OH", 1, 1},
    };
    for (const Case& c : cases) {
        SVAtom* atom = Atom(0, 0);
        SVAtom* neighbour = Atom(900, 0);
        Label* label = GiveLabel(atom, c.text, NodeType::LabelAuto);
        SVBond* bond = Bond(atom, neighbour, 1, 1, c.bondIndex, -1);
        // The parser reads the script at each query, so setting it after the label was made still
        // works. The position is left at 0 for every case.
        Script().element = c.element;
        Script().needed = c.needed;
        // A text record may be posted only if the text really changes, so the last case must leave
        // the counter alone.
        const int records = label->textRecords;
        EXPECT_FALSE(SVAtom::ReparseLabel(atom, nullptr)) << c.name;
        EXPECT_EQ(label->Text(), c.rewritten) << c.name;
        EXPECT_EQ(label->textRecords > records, std::string(c.text) != c.rewritten) << c.name;
        EXPECT_EQ(bond->labelIndex1, c.movedIndex) << c.name;
    }
}

TEST_F(PropertyChangeTest, ReparseWithAnIndexMovesOnlyTheIndex) {
    SVAtom* atom = Atom(0, 0);
    Label* label = GiveLabel(atom, "CH2Cl", NodeType::LabelAuto);
    // One hydrogen would turn the text into CHCl and move Cl from 3 to 2. With an index passed in,
    // only that index takes the move; the label keeps its digit.
    Script().needed = 1;
    int8_t index = 3;
    EXPECT_FALSE(SVAtom::ReparseLabel(atom, &index));
    EXPECT_EQ(label->Text(), "CH2Cl");
    EXPECT_EQ(index, 2);
}

TEST_F(PropertyChangeTest, NotAFormulaOrNotAutomatic) {
    SVAtom* atom = Atom(0, 0);
    Label* label = GiveLabel(atom, "Ph", NodeType::LabelAuto);
    // Result 2 makes ReparseLabel return true. The script stays the same for the second call, so
    // the false there comes from the node type alone.
    Script().result = 2;
    EXPECT_TRUE(SVAtom::ReparseLabel(atom, nullptr)) << "the parser does not see a formula";
    atom->nodeType = NodeType::LabelLeft;
    EXPECT_FALSE(SVAtom::ReparseLabel(atom, nullptr)) << "only automatic labels are rewritten";
    EXPECT_EQ(label->Text(), "Ph");
}

// Code 9 needs both the formula style and a digit behind the hydrogen. Taking away either one, as
// the second and third rows do, gives 7. The choice is returned and also stored in the label.
TEST_F(PropertyChangeTest, LabelAlignment) {
    struct Case {
        const char* name;
        const char* text;
        uint8_t face;
        int32_t expected;
    } cases[] = {{"OH2 in formula style", "OH2", 0x60, 9}, {"OH", "OH", 0x60, 7}, {"OH2 plain", "OH2", 0, 7}};
    for (const Case& c : cases) {
        SVAtom* atom = Atom(0, 0);
        Label* label = GiveLabel(atom, c.text, NodeType::LabelAuto);
        label->runs = {SVLabelRun{0, c.face}};
        EXPECT_EQ(atom->ChooseLabelAlignment(), c.expected) << c.name;
        EXPECT_EQ(label->alignment, c.expected) << c.name << ": stored";
    }
}

TEST_F(PropertyChangeTest, TwoLetterLabelInANarrowGapIsCentred) {
    SVAtom* atom = Atom(1000, 1000);
    GiveLabel(atom, "Si", NodeType::LabelAuto);
    // Seen from the atom, two bonds run 500 sideways and 200 down, about 22 degrees below the
    // horizontal on either side, and the third goes straight up. With bonds on both sides neither
    // left nor right is free for the text, so it is centred.
    Bond(atom, Atom(1500, 1200));
    Bond(atom, Atom(500, 1200));
    Bond(atom, Atom(1000, 500));
    EXPECT_EQ(atom->ChooseLabelAlignment(), NodeType::LabelCentre);
    // A second atom far from the first, with a single bond, shows the simple case where the side
    // of the bond decides.
    SVAtom* single = Atom(3000, 3000);
    GiveLabel(single, "OMe", NodeType::LabelAuto);
    Bond(single, Atom(3500, 3000));
    EXPECT_EQ(single->ChooseLabelAlignment(), NodeType::LabelRight) << "bond to the right";
}

} // namespace
