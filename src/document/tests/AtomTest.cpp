// Atoms: creation into fragments, hit testing, tool acceptance, moving with the label, settings
// passed to the label, number text and stereo descriptor, and the walks over connected atoms.
#include <gtest/gtest.h>

#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVGroup.h"
#include "document/tests/StructureStandIns.h"

using standin::GiveLabel;
using standin::Label;
using standin::StructureTest;

namespace {

class AtomTest : public StructureTest {};

TEST_F(AtomTest, NewAtomHasTheStartValuesAndAFragment) {
    SVAtom* atom = Atom(10, 20);
    EXPECT_EQ(atom->nodeType, 1);
    EXPECT_EQ(atom->colorIndex, 3);
    EXPECT_EQ(atom->ringBondCount, -1);
    EXPECT_EQ(atom->connectionNumber, -1);
    EXPECT_EQ(atom->implicitHydrogens, 1);
    ASSERT_NE(atom->Parent(), nullptr);
    EXPECT_TRUE(atom->Parent()->IsFragment());

    SVGroup* group = page()->CreateGroup(-1);
    SVAtom* other = Atom(0, 0, group);
    EXPECT_NE(other->Parent(), group) << "a group given as fragment gets a new fragment";
    EXPECT_TRUE(other->Parent()->IsFragment());
    SVAtom* third = Atom(0, 0, atom->Parent());
    EXPECT_EQ(third->Parent(), atom->Parent());
}

TEST_F(AtomTest, BareVertexIsASquareOfTwiceTheTolerance) {
    page()->View()->scale = 1.0;
    SVAtom* atom = Atom(100, 100);
    struct Case {
        const char* name;
        DPoint at;
        bool hit;
    } cases[] = {
        {"corner (103, 97)", DPoint{97, 103}, true},
        {"just outside (103.5, 100)", DPoint{100, 103.5}, false},
        {"centre", DPoint{100, 100}, true},
        {"edge (97, 103)", DPoint{103, 97}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(atom->HitTest(c.at), c.hit) << c.name;
}

TEST_F(AtomTest, ToolAcceptance) {
    SVAtom* atom = Atom(0, 0);
    SVAtom* point = Atom(100, 0);
    Bond(point, Atom(200, 0));
    point->SetNodeType(NodeType::ConnectionPoint);
    ASSERT_EQ(point->nodeType, NodeType::ConnectionPoint);
    for (int32_t tool = 0; tool <= 14; ++tool)
        EXPECT_EQ(point->AcceptsTool(tool), tool == 5 || tool == 6) << "connection point, tool " << tool;
    struct Case {
        int32_t tool;
        int32_t variant;
        bool accepted;
    } cases[] = {{3, 0, true}, {4, 0, true},   {8, 0, false}, {11, 0, false}, {12, 0, true},
                 {2, 0, true}, {2, 16, false}, {1, 62, true}, {1, 70, false}};
    for (const Case& c : cases) {
        Objects_ToolState().variant = c.variant;
        EXPECT_EQ(atom->AcceptsTool(c.tool), c.accepted) << "tool " << c.tool << " variant " << c.variant;
    }
    Objects_GraphicTypeFlags() = [](int32_t type) -> uint32_t { return type == 70 ? 0x800 : 0; };
    Objects_ToolState().variant = 70;
    EXPECT_TRUE(atom->AcceptsTool(1)) << "graphic type with flag 0x800";
}

TEST_F(AtomTest, MovingMovesTheLabelExceptDuringReplay) {
    SVAtom* atom = Atom(100, 100);
    Label* label = GiveLabel(atom, "OH", NodeType::LabelAuto);
    ASSERT_NE(label, nullptr);
    label->MoveTo(DPoint{100, 100});
    doc.CommitPendingUndo();
    atom->MoveTo(DPoint{150, 130});
    DPoint at;
    EXPECT_EQ(label->GetPosition(at).x, 130.0);
    EXPECT_EQ(label->GetPosition(at).y, 150.0);
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(atom->position.x, 100.0) << "undo moves the atom back";
    EXPECT_EQ(label->GetPosition(at).x, 130.0) << "the label's own record restores it, not the atom";
}

TEST_F(AtomTest, LabelSettingsStayWithTheLabel) {
    SVAtom* atom = Atom(0, 0);
    Label* label = GiveLabel(atom, "N", NodeType::LabelAuto);
    atom->SetSetting(SVSettingId::LabelSize, SVSettingValue::FromDouble(240));
    EXPECT_EQ(atom->OwnSettings().count(SVSettingId::LabelSize), 0u);
    EXPECT_EQ(label->OwnSettings().count(SVSettingId::LabelSize), 0u)
        << "the stand-in label keeps no label styles of its own";
    atom->SetSetting(SVSettingId::ChainAngle, SVSettingValue::FromInt(90));
    EXPECT_EQ(atom->OwnSettings().count(SVSettingId::ChainAngle), 1u);
}

TEST_F(AtomTest, NumberTextPostsOnlyOnChange) {
    SVAtom* atom = Atom(0, 0);
    auto* tag = new standin::Tag(page(), "number", nullptr);
    atom->AttachTag("number", tag, true);
    doc.CommitPendingUndo();
    atom->SetNumberText("");
    EXPECT_EQ(PendingRecords(), 0u) << "the present text posts nothing";
    atom->SetNumberText("12");
    EXPECT_EQ(PendingRecords(), 1u);
    atom->SetSetting(SVSettingId::ShowAtomNumber, SVSettingValue::FromInt(1));
    EXPECT_TRUE(tag->IsVisible());
    doc.CommitPendingUndo();
    atom->SetNumberText("");
    EXPECT_FALSE(tag->IsVisible()) << "an empty text hides the number tag";
    EXPECT_EQ(atom->GetSetting(SVSettingId::ShowAtomNumber).intValue, 0);
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(atom->numberText, "12");
    EXPECT_TRUE(tag->IsVisible()) << "undo shows the tag again";
}

TEST_F(AtomTest, StereoDescriptorClearsCheckEntries) {
    SVAtom* atom = Atom(0, 0);
    page()->SetCheckList({SVCheckEntry{atom, 1, "x"}});
    atom->SetStereoDescriptor(0);
    EXPECT_EQ(page()->CheckList().size(), 1u);
    atom->SetStereoDescriptor(2);
    EXPECT_EQ(atom->stereoDescriptor, 2);
    EXPECT_TRUE(page()->CheckList().empty());
}

TEST_F(AtomTest, CollectConnectedWalksARingOnceAndStopsAtExcluded) {
    SVAtom* ring[5];
    for (int i = 0; i < 5; ++i)
        ring[i] = Atom(i * 100.0, (i % 2) * 50.0);
    for (int i = 0; i < 5; ++i)
        Bond(ring[i], ring[(i + 1) % 5]);
    SVAtom* lone = Atom(900, 900);
    SVAtomSet set;
    ring[0]->CollectConnected(set, nullptr);
    EXPECT_EQ(set.size(), 5u);
    EXPECT_EQ(set.count(lone), 0u);

    SVBond* cut = ring[2]->FindBondTo(ring[3], -1, -1);
    cut->Delete();
    SVAtomSet excluded{ring[1]};
    SVAtomSet walk;
    ring[0]->CollectConnected(walk, &excluded);
    EXPECT_EQ(walk, (SVAtomSet{ring[0], ring[4], ring[3]})) << "not through the excluded neighbour";
}

TEST_F(AtomTest, DeletingAnAtomDeletesItsBondsWithUndo) {
    SVAtom* a = Atom(0, 0);
    SVAtom* b = Atom(100, 0);
    SVBond* bond = Bond(a, b);
    doc.CommitPendingUndo();
    a->Delete();
    EXPECT_TRUE(a->IsDeleted());
    EXPECT_TRUE(bond->IsDeleted());
    EXPECT_TRUE(b->bonds.empty());
    EXPECT_FALSE(page()->Contains(a));
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_TRUE(page()->Contains(a));
    EXPECT_TRUE(page()->Contains(bond));
    EXPECT_EQ(b->bonds, std::vector<SVBond*>{bond});
}

} // namespace
