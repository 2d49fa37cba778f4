// Dispatch by object tag and the containers: groups, fragments, attachment nodes, reaction steps.
#include <gtest/gtest.h>

#include "docio/ReactionMap.h"
#include "docio/tests/ReadStandIns.h"

using docio_test::Bytes;
using standin::Begin;
using standin::End;
using standin::PointAt;

namespace {

class Conversion : public standin::ReadFixture {};

} // namespace

TEST_F(Conversion, ColoursBelowFourAndBeyondTheMapBecomeThree) {
    struct Case {
        uint32_t file;
        int16_t document;
    };
    // The fixture's map turns file index n into 100 + n up to 7. Indices 0 to 3 give 3 although
    // they lie inside the map, and 8 is the first index beyond it.
    const Case cases[] = {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 104}, {7, 107}, {8, 3}, {500, 3}};
    for (const Case& c : cases) EXPECT_EQ(context_->MapColor(static_cast<int32_t>(c.file)), c.document) << c.file;

    Bytes b = Begin();
    b.object(SVXObj::Fragment, 2).object(SVXObj::Node, 3).prop(SVXProp::p, PointAt(10, 10)).prop16(SVXProp::color, 5).end();
    b.object(SVXObj::Node, 4).prop(SVXProp::p, PointAt(10, 40)).prop16(SVXProp::color, 2).end();
    // The three objects cover the three outcomes through the converter: 5 is mapped to 105, 2 is
    // below four, and 9 is beyond the map.
    b.object(SVXObj::Bond, 5).prop32(SVXProp::B, 3).prop32(SVXProp::E, 4).prop16(SVXProp::color, 9).end().end();
    ASSERT_EQ(ConvertPage(End(b)), 0);
    EXPECT_EQ(Atom(3)->GetColor(), 105);
    EXPECT_EQ(Atom(4)->GetColor(), 3);
    EXPECT_EQ(Bond(5)->GetColor(), 3);
}

TEST_F(Conversion, GroupFragmentsFirstAndNodesBeforeBonds) {
    Bytes b = Begin();
    b.object(SVXObj::Group, 1).prop16(SVXProp::Integral, 1);
    // A nested group sorts before the fragment (lower tag) but is converted after it.
    b.object(SVXObj::Group, 2).object(SVXObj::Fragment, 20).object(SVXObj::Node, 21).end().end().end();
    b.object(SVXObj::Text, 7).end();
    b.object(SVXObj::Fragment, 50);
    // The bond also stands ahead of its nodes in the stream, so neither stream order nor ID order
    // would have its ends ready; the nodes have to be converted first.
    b.object(SVXObj::Bond, 3).prop32(SVXProp::B, 10).prop32(SVXProp::E, 11).end(); // bond ID below its atoms
    b.object(SVXObj::Node, 10).prop(SVXProp::p, PointAt(0, 0)).end();
    b.object(SVXObj::Node, 11).prop(SVXProp::p, PointAt(0, 30)).end();
    b.end().end();
    ASSERT_EQ(ConvertPage(End(b)), 0);
    ASSERT_TRUE(Bond(3));
    EXPECT_EQ(Bond(3)->atom1, Atom(10));
    EXPECT_EQ(Bond(3)->atom2, Atom(11));
    auto* group = dynamic_cast<SVGroup*>(context_->containerIndex.at(1));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->integral, 1);
    SVObject* fragment = context_->containerIndex.at(50);
    SVObject* nested = context_->containerIndex.at(2);
    EXPECT_EQ(fragment->Parent(), group);
    EXPECT_EQ(nested->Parent(), group);
    EXPECT_EQ(context_->containerIndex.at(20)->Parent(), nested);
    EXPECT_EQ(Atom(10)->Parent(), fragment);
    // Together the three comparisons fix the order atom 10, atom 11, bond 3, nested group 2,
    // whereas the stream has the nested group first and the bond before its atoms.
    EXPECT_LT(Atom(11)->DrawOrder(), nested->DrawOrder()) << "the group's fragment before its other children";
    EXPECT_LT(Atom(10)->DrawOrder(), Atom(11)->DrawOrder());
    EXPECT_LT(Atom(11)->DrawOrder(), Bond(3)->DrawOrder());
    EXPECT_EQ(standin::Seen().texts, std::vector<int32_t>{7});
    EXPECT_EQ(standin::Seen().tagOwners.front(), 1) << "the group's tags first";
}

TEST_F(Conversion, PageLevelObjectTagsAndUnknownRecordsCreateNothing) {
    Bytes b = Begin();
    b.object(SVXObj::ObjectTag, 1).prop(SVXProp::Name, "stray").end();
    b.object(SVXObj::ReactionStep, 2).end();
    // All three records are passed over without an error: the read returns 0 and the drawing stays
    // empty.
    b.object(0x8F00, 3).end();
    ASSERT_EQ(ConvertPage(End(b)), 0);
    EXPECT_EQ(Drawing().CountObjects(), 0);
    EXPECT_TRUE(standin::Seen().tagOwners.empty());
}

TEST_F(Conversion, ReactionStepMapsAtomPairsAndIgnoresAnOddLastID) {
    Bytes b = Begin();
    b.object(SVXObj::Fragment, 2);
    for (int id : {3, 4, 5}) b.object(SVXObj::Node, id).prop(SVXProp::p, PointAt(0, id * 20)).end();
    // The first end closes the fragment and the other two close what Begin left open, so the
    // stream is passed on without End.
    b.end().end().end();
    ASSERT_EQ(ConvertPage(b.str()), 0);
    Bytes step;
    step.header().object(SVXObj::Document, 0).object(SVXObj::ReactionStep, 9);
    // The map is a flat list of 32-bit IDs taken two at a time: (3, 4), (99, 5) and a last 3
    // without a partner. An unusable pair is skipped and does not fail the step.
    step.prop(SVXProp::ReactionStepAtomMap, Bytes().u32(3).u32(4).u32(99).u32(5).u32(3).str()).end().end();
    auto tree = docio_test::ReadTree(step.str());
    ASSERT_TRUE(tree);
    context_->ConvertReactionStep(*tree->FindChild(SVXObj::ReactionStep, 9), false, Drawing());
    const auto& mapped = standin::Seen().mapped;
    ASSERT_EQ(mapped.size(), 1u) << "(99, 5) names an unknown atom; the odd 3 is ignored";
    EXPECT_EQ(mapped[0].first, Atom(3));
    EXPECT_EQ(mapped[0].second, Atom(4));
}

// Without an installed mapper the pairs become manual pairs of the drawing's reaction map, in file
// order. A pair that names a bond, an atom twice or an atom of another drawing is ignored.
TEST_F(Conversion, ReactionStepPairsJoinTheDrawingsMapAndNeedTwoAtomsOfIt) {
    Docio_ReadServices().mapAtoms = nullptr;
    Bytes b = Begin();
    b.object(SVXObj::Fragment, 2);
    for (int id : {3, 4, 5, 7}) b.object(SVXObj::Node, id).prop(SVXProp::p, PointAt(0, id * 20)).end();
    b.object(SVXObj::Bond, 6).prop32(SVXProp::B, 3).prop32(SVXProp::E, 4).end();
    b.end().end().end();
    ASSERT_EQ(ConvertPage(b.str()), 0);
    Document other;
    other.SuspendUndo();
    // The foreign atom is entered in the index by hand under ID 8. The ID therefore resolves, and
    // the pair has to be refused because of the drawing the atom belongs to.
    context_->atomIndex[8] = other.CurrentDrawing()->CreateAtom(DPoint{0, 0}, nullptr, -1);
    Bytes step;
    step.header().object(SVXObj::Document, 0).object(SVXObj::ReactionStep, 9);
    // The pairs are (5, 7), (6, 3), (4, 4), (8, 3) and (3, 4). Only the first and last are
    // accepted, and the refused ones leave atoms 3 and 4 free for the last.
    step.prop(SVXProp::ReactionStepAtomMap,
              Bytes().u32(5).u32(7).u32(6).u32(3).u32(4).u32(4).u32(8).u32(3).u32(3).u32(4).str());
    step.end().end();
    auto tree = docio_test::ReadTree(step.str());
    ASSERT_TRUE(tree);
    context_->ConvertReactionStep(*tree->FindChild(SVXObj::ReactionStep, 9), false, Drawing());
    ASSERT_EQ(ReactionMap_PairCount(Drawing()), 2);
    EXPECT_EQ(ReactionMap_AtomWithNumber(Drawing(), 1), Atom(5));
    EXPECT_EQ(ReactionMap_PartnerOf(*Atom(5)), Atom(7));
    // Refused pairs use up no number: (3, 4) is fifth in the file but gets number 2.
    EXPECT_EQ(ReactionMap_AtomWithNumber(Drawing(), 2), Atom(3));
    EXPECT_EQ(ReactionMap_PartnerOf(*Atom(3)), Atom(4));
    EXPECT_TRUE(ReactionMap_MappedAtoms(Drawing(), true).count(Atom(7))) << "a manual pair";
    EXPECT_EQ(ReactionMap_PairCount(*other.CurrentDrawing()), 0);
}

TEST_F(Conversion, AttachmentNodesCollectTheirAtoms) {
    Bytes b = Begin();
    b.object(SVXObj::Fragment, 2);
    b.object(SVXObj::Node, 3).prop(SVXProp::p, PointAt(0, 0)).end();
    b.object(SVXObj::Node, 4).prop(SVXProp::p, PointAt(0, 30)).end();
    b.object(SVXObj::Node, 5).prop(SVXProp::p, PointAt(20, 15)).prop16(SVXProp::NodeType, 11);
    // Attachments holds a 16-bit count followed by that many 32-bit node IDs, and the atoms are
    // expected in the order listed.
    b.prop(SVXProp::Attachments, Bytes().u16(2).u32(3).u32(4).str()).end();
    b.end();
    ASSERT_EQ(ConvertPage(End(b)), 0);
    SVAtom* point = Atom(5);
    EXPECT_EQ(point->nodeType, NodeType::AttachmentPoint);
    ASSERT_TRUE(point->attachment);
    EXPECT_EQ(point->attachment->variable, 1);
    EXPECT_EQ(point->attachment->atoms, (std::vector<SVAtom*>{Atom(3), Atom(4)}));
}

TEST_F(Conversion, MultiCentreNodeNamingAMissingNodeEndsTheRead) {
    struct Case {
        const char* name;
        std::string attachments;
    };
    const Case cases[] = {
        {"names a missing node", Bytes().prop(SVXProp::Attachments, Bytes().u16(2).u32(3).u32(77).str()).str()},
        {"has no Attachments", ""},
    };
    for (const Case& c : cases) {
        SetUp();
        Bytes b = Begin();
        b.object(SVXObj::Fragment, 2).object(SVXObj::Node, 3).prop(SVXProp::p, PointAt(0, 0)).end();
        b.object(SVXObj::Node, 5).prop16(SVXProp::NodeType, 10).raw(c.attachments).end().end();
        EXPECT_EQ(ConvertPage(End(b)), paramErr) << c.name;
        // The atom itself is still there after the failed read, but its type and attachment are
        // set only once the whole list has been resolved.
        EXPECT_EQ(Atom(5)->nodeType, NodeType::Vertex) << c.name << ": nothing half-applied";
        EXPECT_FALSE(Atom(5)->attachment) << c.name;
        TearDown();
    }
}

TEST_F(Conversion, ConnectionOrderStacksBondsLastUntilAZIsSeen) {
    Bytes b = Begin();
    b.object(SVXObj::Fragment, 2).prop(SVXProp::ConnectionOrder, Bytes().u32(4).u32(3).str());
    b.object(SVXObj::Node, 3).prop(SVXProp::p, PointAt(0, 0)).end();
    b.object(SVXObj::Node, 4).prop(SVXProp::p, PointAt(0, 30)).end();
    b.object(SVXObj::Bond, 5).prop32(SVXProp::B, 3).prop32(SVXProp::E, 4).end().end();
    b.object(SVXObj::Fragment, 6).prop(SVXProp::ConnectionOrder, Bytes().u32(7).str());
    b.object(SVXObj::Node, 7).prop(SVXProp::p, PointAt(50, 0)).prop32(SVXProp::Z, 1).end();
    b.object(SVXObj::Node, 8).prop(SVXProp::p, PointAt(50, 30)).end();
    b.object(SVXObj::Bond, 9).prop32(SVXProp::B, 7).prop32(SVXProp::E, 8).end().end();
    ASSERT_EQ(ConvertPage(End(b)), 0);
    std::vector<std::pair<int32_t, SVObject*>> notes(context_->orderNotes.begin(), context_->orderNotes.end());
    // The first fragment's bond goes at N - n + i with N = 4 objects (fragment, two atoms, bond):
    // 2 for atom 4 and 3 for atom 3. The second fragment follows a Z value and notes nothing.
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0], (std::pair<int32_t, SVObject*>{1, Atom(7)}));
    // The index i counts from 0 in the ConnectionOrder list 4, 3, with n = 2 entries: 4 - 2 + 0 =
    // 2 for atom 4 and 4 - 2 + 1 = 3 for atom 3. Both notes name bond 5 because it is the one bond
    // at either atom.
    EXPECT_EQ(notes[1], (std::pair<int32_t, SVObject*>{2, Bond(5)}));
    EXPECT_EQ(notes[2], (std::pair<int32_t, SVObject*>{3, Bond(5)}));
}

TEST_F(Conversion, DeeplyNestedGroupsConvertAndKeepTheParentStackBalanced) {
    constexpr int kDepth = 200;
    Bytes b = Begin();
    for (int i = 0; i < kDepth; ++i) b.object(SVXObj::Group, 100 + i);
    b.object(SVXObj::Fragment, 2).object(SVXObj::Node, 3).prop(SVXProp::p, PointAt(0, 0)).end().end();
    for (int i = 0; i < kDepth; ++i) b.end();
    // This fragment follows the closed groups at page level, so a container left on the parent
    // stack would show up as its parent.
    b.object(SVXObj::Fragment, 4).object(SVXObj::Node, 5).prop(SVXProp::p, PointAt(0, 0)).end().end();
    ASSERT_EQ(ConvertPage(End(b)), 0);
    // The 200 groups have the IDs 100 to 299, which stay clear of the fragments 2 and 4; the two
    // fragments make up the rest of the count.
    EXPECT_EQ(context_->containerIndex.size(), size_t{kDepth} + 2);
    EXPECT_EQ(context_->containerIndex.at(2)->Parent(), context_->containerIndex.at(100 + kDepth - 1));
    EXPECT_EQ(context_->containerIndex.at(4)->Parent(), nullptr) << "the stack was emptied again";
    EXPECT_EQ(context_->TopContainer(), nullptr);
}
