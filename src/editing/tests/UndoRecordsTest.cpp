// Undo records of atoms, bonds and objects: property snapshots, creation and deletion with the
// ownership of deleted objects, crossings, colour and label transfer, each undone and redone
// through the document's Undo and Redo.
#include <gtest/gtest.h>

#include <algorithm>

#include "document/Document.h"
#include "document/PropertyChanges.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/tests/DocumentFixture.h"
#include "editing/tests/EditingFixture.h"
#include "editing/undo/ObjectUndoRecords.h"
#include "app/ToolState.h"

namespace {

using editfix::EditingTest;
using editfix::Label;

using UndoRecordsTest = EditingTest;

// A copy of the atom's values, independent of later changes to the atom. A property added here
// must also go into Of and operator==, or a failure to restore it passes unnoticed.
struct AtomState {
    int16_t color;
    DPoint position;
    int16_t isotope;
    int8_t charge;
    int32_t substituentMode;
    int8_t substituentCount;
    int8_t ringBondCount;
    int32_t stereo;

    // The values are matched to the fields by position, so their order must follow the
    // declarations above.
    static AtomState Of(const SVAtom* a) {
        return {a->colorIndex, a->position, a->isotope, a->charge, a->substituentMode,
                a->substituentCount, a->ringBondCount, a->stereoDescriptor};
    }
    // Coordinates are compared exactly, without tolerance: undo has to put back the saved numbers,
    // not numbers close to them.
    bool operator==(const AtomState& o) const {
        return color == o.color && position.x == o.position.x && position.y == o.position.y &&
               isotope == o.isotope && charge == o.charge && substituentMode == o.substituentMode &&
               substituentCount == o.substituentCount && ringBondCount == o.ringBondCount &&
               stereo == o.stereo;
    }
};

TEST_F(UndoRecordsTest, AtomPropertiesUndoAndRedoExactly) {
    SVAtom* atom = Page()->CreateAtom(DPoint{100, 200}, nullptr, -1);
    atom->stereoDescriptor = 2;
    doc.CommitPendingUndo();
    const AtomState before = AtomState::Of(atom);
    // The record is made before the properties change and so holds the old values, such as stereo
    // descriptor 2, which becomes 3 below.
    atom->PostUndo(std::make_unique<UndoAtomProperties>(atom));
    atom->colorIndex = 5;
    atom->position = DPoint{333.25, 444.5};
    atom->isotope = 13;
    atom->charge = -1;
    atom->substituentMode = 1;
    atom->substituentCount = 4;
    atom->ringBondCount = 2;
    atom->stereoDescriptor = 3;
    doc.CommitPendingUndo();
    const AtomState after = AtomState::Of(atom);
    // The second round shows that a redo leaves behind a step that can be undone again with the
    // same result.
    for (int round = 0; round < 2; ++round) {
        doc.Undo();
        EXPECT_TRUE(AtomState::Of(atom) == before) << "undo, round " << round;
        doc.Redo();
        // Closes whatever the redo left pending, so the next Undo starts from a finished group.
        doc.CommitPendingUndo();
        EXPECT_TRUE(AtomState::Of(atom) == after) << "redo, round " << round;
    }
}

// A values record of an attachment node copies its record: the node keeps it, also while
// recording is suspended (when the record is dropped at once).
TEST_F(UndoRecordsTest, PropertyRecordLeavesTheAttachmentRecordInPlace) {
    SVAtom* node = Page()->CreateAtom(DPoint{0, 0}, nullptr, -1);
    SVAtom* target = Page()->CreateAtom(DPoint{0, 300}, nullptr, -1);
    node->nodeType = NodeType::AttachmentPoint;
    node->attachment = std::make_unique<SVAttachmentRecord>();
    node->attachment->atoms.push_back(target);
    doc.CommitPendingUndo();
    node->PostUndo(std::make_unique<UndoAtomProperties>(node));
    ASSERT_NE(node->attachment, nullptr) << "posting keeps the record";
    EXPECT_EQ(node->attachment->inUse, 1);
    {
        // Recording is off until the closing brace. The record posted here is destroyed in this
        // block, and the node's own attachment record must survive that.
        SVUndoSuspender quiet(&doc);
        node->PostUndo(std::make_unique<UndoAtomProperties>(node));
    }
    ASSERT_NE(node->attachment, nullptr) << "a dropped record takes nothing with it";
    // Emptying the node's list shows that the posted record has a list of its own: Undo has to
    // bring back the target from there.
    node->attachment->atoms.clear();
    doc.CommitPendingUndo();
    doc.Undo();
    ASSERT_NE(node->attachment, nullptr);
    EXPECT_EQ(node->attachment->atoms, std::vector<SVAtom*>{target}) << "undo brings the saved record back";
}

TEST_F(UndoRecordsTest, CrossingsAreReplacedByTheSavedSetBothWays) {
    // Three bonds lying well apart; the crossings between them are set by hand, so the test
    // depends on the sets and not on the geometry.
    SVBond* moved = Bond({0, 0}, {0, 100});
    SVBond* before = Bond({1000, 0}, {1000, 100});
    SVBond* after = Bond({2000, 0}, {2000, 100});
    Bond_ReplaceCrossings(moved, SVBondSet{before});
    doc.CommitPendingUndo();
    moved->PostUndo(std::make_unique<UndoChangeCrossings>(moved));
    // Changes three sets: that of the moved bond, and those of the two others, one of which loses
    // it while the other gains it. Undo has to reverse all three.
    Bond_ReplaceCrossings(moved, SVBondSet{after});
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(moved->crossings, SVBondSet{before});
    EXPECT_EQ(before->crossings.count(moved), 1u) << "symmetric";
    EXPECT_EQ(after->crossings.count(moved), 0u) << "no stale crossing with a bond no longer crossed";
    doc.Redo();
    EXPECT_EQ(moved->crossings, SVBondSet{after});
    EXPECT_EQ(before->crossings.count(moved), 0u);
}

TEST_F(UndoRecordsTest, CreationIsUndoneByDeletionAndRedoneByItsRecord) {
    // No record is posted by the test: creating the atom records itself, as the code checked next
    // shows.
    SVAtom* atom = Page()->CreateAtom(DPoint{0, 0}, nullptr, -1);
    EXPECT_EQ(doc.UndoCode(), UndoCode::Drawing);
    doc.CommitPendingUndo();
    doc.Undo();
    // The atom is still read through its pointer here, so an undone creation must keep the object
    // alive for the redo.
    EXPECT_TRUE(atom->IsDeleted());
    EXPECT_FALSE(Page()->Contains(atom));
    doc.Redo();
    EXPECT_FALSE(atom->IsDeleted());
    EXPECT_TRUE(Page()->Contains(atom));
}

TEST_F(UndoRecordsTest, DeletedAtomComesBackWithEachBondOnce) {
    SVBond* bond = Bond({0, 0}, {0, 100});
    // Both ends are noted while the bond is attached, for the checks on each side after the
    // deletion.
    SVAtom* atom = bond->atom1;
    SVAtom* other = bond->atom2;
    doc.CommitPendingUndo();
    atom->Delete();
    EXPECT_FALSE(Page()->Contains(atom));
    EXPECT_FALSE(Page()->Contains(bond));
    EXPECT_TRUE(other->bonds.empty());
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_TRUE(Page()->Contains(atom));
    EXPECT_TRUE(Page()->Contains(bond));
    // Atom and bond both come back and could each enter the link between them; comparing the whole
    // list catches a bond entered twice, which a mere search would miss.
    EXPECT_EQ(atom->bonds, std::vector<SVBond*>{bond});
    EXPECT_EQ(other->bonds, std::vector<SVBond*>{bond});
    EXPECT_FALSE(atom->IsDeleted());
    doc.Redo();
    doc.CommitPendingUndo();
    EXPECT_FALSE(Page()->Contains(atom)) << "redo deletes again";
    doc.Undo();
    EXPECT_EQ(atom->bonds, std::vector<SVBond*>{bond}) << "still once after a second round";
}

// The record's own choice; a replay then puts back the selection its group remembers.
TEST_F(UndoRecordsTest, RestoredAtomIsSelectedOnlyUnderTheSelectionTool) {
    for (const int32_t tool : {TypeToolLasso, TypeToolBond}) {
        SVAtom* atom = Page()->CreateAtom(DPoint{0, 0}, nullptr, -1);
        doc.CommitPendingUndo();
        atom->Delete();
        // The closed group is handed to the test, which can then run one record by itself instead
        // of replaying the group through the document.
        std::unique_ptr<UndoGroup> group = doc.CloseUndoGroup();
        ASSERT_TRUE(group);
        // The record is looked up by its type, so its place in the group doesn't matter.
        auto deletion = std::find_if(group->records.begin(), group->records.end(), [](const auto& r) {
            return dynamic_cast<UndoDeleteAtom*>(r.get()) != nullptr;
        });
        ASSERT_NE(deletion, group->records.end());
        // The tool is set after the deletion, so it is the tool at the time of the undo that
        // decides.
        ToolState().type = tool;
        (*deletion)->Undo();
        EXPECT_TRUE(Page()->Contains(atom));
        // With the lasso both sides are false, as the atom is selected; with the bond tool both
        // are true. The new selection has the atom in either case.
        EXPECT_EQ(atom->SelectedParts().IsEmpty(), tool != TypeToolLasso) << "tool " << tool;
        EXPECT_EQ(doc.NewSelection().count(atom), 1u) << "tool " << tool;
        group->records.erase(deletion); // it gave the atom back
        // Drops what the direct undo may have recorded, so that the second tool starts with
        // nothing pending.
        doc.DiscardPendingUndo();
        atom->SetSelected(false);
    }
}

TEST_F(UndoRecordsTest, DeletionWhileSuspendedRemovesTheObject) {
    SVBond* bond = Bond({0, 0}, {0, 100});
    doc.CommitPendingUndo();
    {
        // With recording off the deletion must still take the bond off the page, and it must not
        // open a group.
        SVUndoSuspender quiet(&doc);
        bond->Delete();
    }
    EXPECT_FALSE(Page()->Contains(bond));
    EXPECT_EQ(doc.PendingUndo(), nullptr);
}

TEST_F(UndoRecordsTest, ColourUndoAndRedo) {
    SVAtom* atom = Page()->CreateAtom(DPoint{0, 0}, nullptr, -1);
    doc.CommitPendingUndo();
    atom->PostUndo(std::make_unique<UndoColorObject>(atom));
    atom->SetColor(7);
    EXPECT_EQ(doc.UndoCode(), 222);
    doc.CommitPendingUndo();
    doc.Undo();
    // 3 is the colour the atom had from its creation; the test never sets it.
    EXPECT_EQ(atom->GetColor(), 3);
    doc.Redo();
    EXPECT_EQ(atom->GetColor(), 7);
}

TEST_F(UndoRecordsTest, LabelTransferGoesBackAndForth) {
    SVAtom* a = Page()->CreateAtom(DPoint{0, 0}, nullptr, -1);
    SVAtom* b = Page()->CreateAtom(DPoint{0, 300}, nullptr, -1);
    auto label = std::make_unique<Label>(Page(), "OH");
    // The atom takes over ownership below, so a plain pointer is kept to check that the same label
    // object moves and no copy is made.
    Label* text = label.get();
    {
        // Attached with recording off, so that the transfer record is the only step that Undo
        // finds for the label.
        SVUndoSuspender quiet(&doc);
        a->AttachLabel(std::move(label));
    }
    a->nodeType = NodeType::LabelRight;
    doc.CommitPendingUndo();
    // The label is still on a when the record is added, and nothing is moved beforehand. Undo
    // therefore carries it from a to b, and Redo from b back to a.
    doc.AddUndoCommand(std::make_unique<UndoTransferLabel>(a, b));
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(a->Label(), nullptr);
    EXPECT_EQ(b->Label(), text);
    // The label's link to its atom has to move along with the ownership.
    EXPECT_EQ(text->OwnerAtom(), b);
    EXPECT_EQ(b->nodeType, NodeType::LabelRight);
    EXPECT_EQ(a->nodeType, NodeType::Vertex) << "a plain element atom";
    EXPECT_EQ(doc.RedoCode(), UndoCode::AtomLabelChange);
    doc.Redo();
    EXPECT_EQ(a->Label(), text);
    EXPECT_EQ(a->nodeType, NodeType::LabelRight);
    EXPECT_EQ(b->nodeType, NodeType::Vertex);
}

} // namespace
