// A document holding every structure class (nodes with labels and tags,
// bonds, fragments nested in nodes, groups, alternative groups, reaction
// steps, bracketed groups with attachments and crossing bonds) survives
// binary -> XML -> binary unchanged.
#include <gtest/gtest.h>

#include "interchange/SVXAltGroup.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXBracketedGroup.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXObjectTag.h"
#include "interchange/SVXReactionStep.h"
#include "interchange/SVXText.h"
#include "interchange/tests/SVXStructureTestSupport.h"

using namespace svxtest;

namespace {

// The parent takes ownership of the new child, and the returned pointer only borrows it, so it
// stays usable as long as the tree keeps that child. AddChild hands back the base type; the static
// cast is valid because the object was created as a T on the same line.
template <typename T>
T* Add(SVXObject& parent, uint32_t id)
{
    return static_cast<T*>(parent.AddChild(std::make_unique<T>(id)));
}

// Both nodes must already exist, so each bond below is added after the nodes it joins.
SVXBond* AddBond(SVXObject& parent, uint32_t id, SVXNode* a, SVXNode* b)
{
    auto* bond = Add<SVXBond>(parent, id);
    bond->Connect(a, b);
    return bond;
}

// Ids must stay unique across the whole tree, because the reaction step and the brackets refer to
// objects in other branches by number alone.
std::unique_ptr<SVXDocument> StructureDocument()
{
    auto document = std::make_unique<SVXDocument>(0);
    auto* page = Add<SVXPage>(*document, 1);

    auto* fragment = Add<SVXFragment>(*page, 10);
    // The rectangle runs top, left, bottom, right in 1/65536 units, so this one is 40 high and 80
    // wide.
    fragment->SetBounds({0, 0, 40 << 16, 80 << 16});
    auto* carbon = Add<SVXNode>(*fragment, 11);
    carbon->SetPosition(0, 0);
    auto* oxygen = Add<SVXNode>(*fragment, 12);
    oxygen->Element = 8;
    oxygen->Charge = -16777216;
    oxygen->SetPosition(30 << 16, 0);
    // The byte 0xAF is not valid UTF-8 on its own, so the XML leg has to convert it on writing and
    // back on parsing for the final bytes to match.
    Add<SVXText>(*oxygen, 13)->Text = SVXString("O\xAF");
    auto* tag = Add<SVXObjectTag>(*oxygen, 14);
    tag->Name = "pKa";
    tag->SetValue(4.75);
    auto* nickname = Add<SVXNode>(*fragment, 15);
    nickname->NodeType = 4;
    nickname->SetPosition(60 << 16, 0);
    auto* inner = Add<SVXFragment>(*nickname, 16);
    // This is a plain list of ids, so it can name node 17 before that node is added.
    inner->ConnectionOrder = {17};
    auto* innerA = Add<SVXNode>(*inner, 17);
    auto* innerB = Add<SVXNode>(*inner, 18);
    innerB->NodeType = 12;
    AddBond(*inner, 19, innerA, innerB);
    AddBond(*fragment, 20, carbon, oxygen)->Order = 2;
    auto* wedge = AddBond(*fragment, 21, oxygen, nickname);
    wedge->MutableDetails().Display = 6;
    wedge->MutableDetails().BondCircularOrdering = {20};
    wedge->MutableDetails().BeginAttach = 0;

    auto* group = Add<SVXGroup>(*page, 30);
    group->Integral = true;
    auto* query = Add<SVXFragment>(*group, 31);
    auto* list = Add<SVXNode>(*query, 32);
    list->NodeType = 2;
    list->MutableDetails().ElementList = {7, 8};
    list->MutableDetails().ElementListExcludes = true;
    list->MutableDetails().RingBondCount = 2;

    auto* alternatives = Add<SVXNamedAlternativeGroup>(*page, 40);
    alternatives->Valence = 1;
    alternatives->GroupFrame = SVXRect{1 << 16, 2 << 16, 3 << 16, 4 << 16};
    Add<SVXFragment>(*alternatives, 41);

    auto* step = Add<SVXReactionStep>(*page, 50);
    step->ReactionStepReactants = {10};
    step->ReactionStepProducts = {31};
    // Pairs atom 11 of fragment 10 with atom 32 of fragment 31, which sits inside the group and
    // not directly on the page.
    step->ReactionStepAtomMap = {{11, 32}};

    auto* brackets = Add<SVXBracketedGroup>(*page, 60);
    brackets->BracketedObjectIDs = {11, 12};
    brackets->BracketUsage = 3;
    brackets->RepeatCount = 10;
    brackets->SRULabel = "n";
    auto* attachment = Add<SVXBracketAttachment>(*brackets, 61);
    // No object in this tree has id 70, so the reference has to survive as a bare number.
    attachment->GraphicID = 70;
    auto* crossing = Add<SVXCrossingBond>(*attachment, 62);
    crossing->BondID = 21;
    crossing->InnerAtomID = 12;
    return document;
}

}  // namespace

TEST(SVXStructureRoundTrip, BinaryXMLBinaryKeepsEveryByte)
{
    // This first record is the baseline for both legs. WriteBinary yields no stream header, which
    // is why one is put in front before reading.
    std::string binary = WriteBinary(*StructureDocument());
    auto fromBinary = ReadBinary(Bytes().header().raw(binary));
    ASSERT_NE(fromBinary, nullptr);
    EXPECT_EQ(WriteBinary(*fromBinary), binary);

    std::string xml = ToXML(*fromBinary);
    auto fromXML = ParseXML(xml);
    ASSERT_NE(fromXML->Document(), nullptr);
    // Compared as hex so that a mismatch prints readably.
    EXPECT_EQ(SVXBytesToHex(WriteBinary(*fromXML->Document())), SVXBytesToHex(binary));
    EXPECT_EQ(ToXML(*fromXML->Document()), xml);
}

TEST(SVXStructureRoundTrip, ReadFragmentsAreConnected)
{
    auto document = RoundTripBinary(*StructureDocument());
    const SVXObject& page = First<SVXObject>(*document, SVXObj::Page);
    const auto& fragment = First<SVXFragment>(page, SVXObj::Fragment);
    // Visits bonds 20 and 21 only; bond 19 is a child of the nested fragment.
    for (const auto& [tag, child] : fragment.FindChildrenByTag(SVXObj::Bond)) {
        const auto& bond = dynamic_cast<const SVXBond&>(*child);
        ASSERT_NE(bond.BeginNode(), nullptr) << bond.GetObjectID();
        EXPECT_EQ(static_cast<int32_t>(bond.BeginNode()->GetObjectID()), bond.B);
        EXPECT_EQ(static_cast<int32_t>(bond.EndNode()->GetObjectID()), bond.E);
    }
    const auto& oxygen = dynamic_cast<const SVXNode&>(*fragment.FindChild(12));
    // Bonds 20 and 21 both touch node 12.
    EXPECT_EQ(oxygen.bonds.size(), 2u);
    const auto& inner = First<SVXFragment>(*fragment.FindChild(15), SVXObj::Fragment);
    EXPECT_EQ(First<SVXNode>(inner, SVXObj::Node).bonds.size(), 1u) << "the nested fragment connects its own bond";
}
