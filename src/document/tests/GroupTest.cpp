// Groups and fragments: selection that follows the members, integral groups, self-deletion of
// an emptied group with undo, bounds, flagged groups and group numbers.
#include <gtest/gtest.h>

#include "document/SVGroup.h"
#include "document/tests/StructureStandIns.h"

using standin::Box;
using standin::Make;
using standin::StructureTest;

namespace {

// Checks how a group follows its members: its selection is worked out from theirs, and it is
// deleted when the last one leaves. Members join and leave through SetParent, which posts undo
// records. Tests that look at undo therefore commit the setup first, so that the step they examine
// holds only the change itself. The tool state lies outside the document, and a test that depends
// on it sets it.
class GroupTest : public StructureTest {
protected:
    // A partly selected object counts as selected too, since one listed part is enough.
    bool Selected(const SVObject* o) const { return !o->SelectedParts().IsEmpty(); }
};

TEST_F(GroupTest, SelectingTheLastMemberSelectsTheGroup) {
    SVGroup* group = page()->CreateGroup(-1);
    Box* a = Make<Box>(page(), -1);
    Box* b = Make<Box>(page(), -1);
    a->SetParent(group);
    b->SetParent(group);
    a->SetSelected(true);
    EXPECT_FALSE(Selected(group));
    b->SetSelected(true);
    EXPECT_TRUE(Selected(group)) << "all members selected";
    a->SetSelected(false);
    EXPECT_FALSE(Selected(group)) << "unselecting any member";
    EXPECT_TRUE(Selected(b));
}

TEST_F(GroupTest, IntegralGroupSelectsEveryMemberNestedOnesIncluded) {
    SVGroup* outer = page()->CreateGroup(-1);
    SVGroup* inner = page()->CreateGroup(-1);
    Box* a = Make<Box>(page(), -1);
    Box* b = Make<Box>(page(), -1);
    Box* c = Make<Box>(page(), -1);
    a->SetParent(inner);
    b->SetParent(inner);
    inner->SetParent(outer);
    c->SetParent(outer);
    // The flag is set on the outer group only. Selecting a has to climb through the inner group
    // and then come down again to b, c and inner.
    outer->integral = 1;
    EXPECT_EQ(a->GetFlaggedGroup(), outer) << "through the non-integral inner group";
    a->SetSelected(true);
    for (SVObject* o : {static_cast<SVObject*>(b), static_cast<SVObject*>(c), static_cast<SVObject*>(inner),
                        static_cast<SVObject*>(outer)})
        EXPECT_TRUE(Selected(o)) << "member " << o->ID();
    c->SetSelected(false);
    EXPECT_FALSE(Selected(a)) << "unselecting one unselects all";
    EXPECT_FALSE(Selected(outer));
}

TEST_F(GroupTest, LastMemberLeavingDeletesTheGroupWithUndo) {
    SVGroup* group = page()->CreateGroup(-1);
    Box* a = Make<Box>(page(), -1);
    a->SetParent(group);
    doc.CommitPendingUndo();
    Objects_ToolState().type = 6;
    // The group's only member leaves, so the move and the deletion of the group fall into one
    // step, and the single Undo below has to reverse both.
    a->SetParent(nullptr);
    EXPECT_TRUE(group->IsDeleted());
    EXPECT_FALSE(page()->Contains(group));
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_FALSE(group->IsDeleted());
    EXPECT_TRUE(page()->Contains(group));
    EXPECT_EQ(a->Parent(), group);
    EXPECT_EQ(doc.NewSelection().count(group), 1u) << "the restored group joins the new selection";
}

TEST_F(GroupTest, DeletionRecordReselectsOnlyUnderTheSelectionTool) {
    for (int32_t tool : {6, 3}) {
        SVGroup* group = page()->CreateGroup(-1);
        Box* a = Make<Box>(page(), -1);
        a->SetParent(group);
        doc.CommitPendingUndo();
        Objects_ToolState().type = tool;
        a->SetParent(nullptr);
        // Takes the step out of the document, so that the deletion record can be undone by itself,
        // without the other records of the step.
        std::unique_ptr<UndoGroup> step = doc.CloseUndoGroup();
        ASSERT_TRUE(step && !step->records.empty());
        step->records.back()->Undo(); // the deletion record is posted last
        EXPECT_TRUE(page()->Contains(group)) << "tool " << tool;
        EXPECT_EQ(Selected(group), tool == 6) << "tool " << tool;
    }
}

TEST_F(GroupTest, BoundsAndNumbers) {
    SVFragment* fragment = page()->CreateFragment(-1);
    SVGroup* first = page()->CreateGroup(-1);
    SVGroup* second = page()->CreateGroup(-1);
    // Starts non-zero, so that an all-zero result must have been written by the call.
    DRect r{1, 1, 1, 1};
    EXPECT_TRUE(DRect_IsZero(first->GetBounds(r))) << "an empty container";
    Box* a = Make<Box>(page(), -1, DPoint{100, 200}, 10.0);
    a->SetParentNoUndo(first);
    first->GetBounds(r);
    EXPECT_EQ(r.top, 90.0);
    EXPECT_EQ(r.right, 210.0) << "one member's bounds";
    // The fragment has number 0 and uses none up: the groups made after it still count from 1.
    EXPECT_EQ(fragment->GroupNumber(), 0);
    EXPECT_EQ(first->GroupNumber(), 1);
    EXPECT_EQ(second->GroupNumber(), 2);
}

TEST_F(GroupTest, BondJoinsTheFragmentsOfItsAtoms) {
    SVAtom* a = Atom(0, 0);
    SVAtom* b = Atom(100, 0);
    SVAtom* c = Atom(200, 0, b->Parent());
    // Noted before the bond is made. The fragment of b holds two atoms against one for a, so it is
    // the one that must remain.
    SVObject* kept = b->Parent();
    SVBond* bond = Bond(a, b);
    EXPECT_EQ(a->Parent(), kept) << "the smaller fragment moves into the larger";
    EXPECT_EQ(bond->Parent(), kept);
    EXPECT_EQ(c->Parent(), kept);
}

} // namespace
