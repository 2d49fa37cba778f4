/*
 * Tests how a fragment ties its bonds to its nodes once its children have been read, and how
 * groups and fragments carry their flag and connection order. Bonds arrive with the IDs of their
 * ends; after reading, these have become pointers, and each node lists its bonds. The connected
 * case is run from binary and from XML against the same helper, while the refused cases expect one
 * common message.
 */
#include <gtest/gtest.h>

#include "interchange/SVXBond.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"
#include "interchange/tests/SVXStructureTestSupport.h"

using namespace svxtest;
namespace P = SVXProp;

namespace {

// The ends are stored as 32-bit object IDs, not as pointers, so they mean nothing until the
// fragment has resolved them.
std::string BondRecord(uint32_t id, uint32_t b, uint32_t e)
{
    return Bytes().object(SVXObj::Bond, id).prop(P::B, Le32(b)).prop(P::E, Le32(e)).end();
}

// The optional content goes inside the node's own record, which lets a test nest a whole fragment
// in a node.
std::string NodeRecord(uint32_t id, const std::string& inside = std::string())
{
    return Bytes().object(SVXObj::Node, id).raw(inside).end();
}

// Expects node 1 joined to node 2 by a single bond. The ASSERT lines guard the dereferences below;
// they end this helper, not the calling test, so the form is printed with each failure.
void ExpectConnected(const SVXFragment& fragment, const char* form)
{
    const auto& bond = First<SVXBond>(fragment, SVXObj::Bond);
    ASSERT_NE(bond.BeginNode(), nullptr) << form;
    ASSERT_NE(bond.EndNode(), nullptr) << form;
    EXPECT_EQ(bond.BeginNode()->GetObjectID(), 1u) << form;
    EXPECT_EQ(bond.EndNode()->GetObjectID(), 2u) << form;
    // Links must run both ways: from the bond to the node and from the node back to the bond. The
    // const_cast serves just to match the pointer type for the comparison.
    EXPECT_EQ(bond.BeginNode()->bonds, std::vector<SVXBond*>{const_cast<SVXBond*>(&bond)}) << form;
    EXPECT_EQ(bond.EndNode()->Neighbors(), std::vector<SVXNode*>{bond.BeginNode()}) << form;
}

}  // namespace

TEST(SVXFragment, ConnectsItsBondsAfterReading)
{
    auto document = ReadInPage(SVXObj::Fragment, 10, "", NodeRecord(1) + NodeRecord(2) + BondRecord(3, 1, 2));
    ExpectConnected(OnPage<SVXFragment>(*document, SVXObj::Fragment), "binary");

    auto parser = ParseInPage("<fragment id=\"10\"><n id=\"1\"/><n id=\"2\"/>"
                              "<b id=\"3\" B=\"1\" E=\"2\"/></fragment>");
    ExpectConnected(OnPage<SVXFragment>(*parser->Document(), SVXObj::Fragment), "XML");
}

TEST(SVXFragment, BondEndsMustBeItsOwnNodes)
{
    // Fragment 20 is put inside node 1 and holds node 2. The ID 2 therefore exists in the
    // document, but not among the nodes of fragment 10, so a lookup that also searched nested
    // objects would wrongly accept the bond.
    std::string inner = Bytes().object(SVXObj::Fragment, 20).raw(NodeRecord(2)).end();
    struct Case {
        const char* name;
        std::string children;
    };
    // The other two cases separate an ID that belongs to an object of the wrong kind from an ID
    // that nobody has. All three must end in the same error.
    const Case cases[] = {
        {"end inside a node's fragment", NodeRecord(1, inner) + BondRecord(3, 1, 2)},
        {"end is a text", NodeRecord(1) + Bytes().object(SVXObj::Text, 2).end().str() + BondRecord(3, 1, 2)},
        {"end is missing", NodeRecord(1) + BondRecord(3, 1, 7)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf([&] { ReadInPage(SVXObj::Fragment, 10, "", c.children); }),
                  "IDs at ends of bond do not represent atoms")
            << c.name;
    }
}

TEST(SVXFragment, ObjectWithBondTagMustBeABond)
{
    SVXFragment fragment(1);
    // A generic object can carry the bond tag without being an SVXBond. It is added by hand, and
    // FinishReading is called directly because no reader runs here.
    fragment.AddChild(std::make_unique<SVXUnknownObject>(SVXObj::Bond, 3));
    EXPECT_EQ(ErrorOf([&] { fragment.FinishReading(); }), "Object with bond tag is not a bond");
}

TEST(SVXGroupOrFragment, IntegralFlag)
{
    struct Case {
        const char* name;
        std::string xml;
        bool integral;
    };
    // The XML reader takes "yes" as the flag; "true" gives false without an error.
    const Case cases[] = {
        {"yes", "<group Integral=\"yes\"/>", true},
        {"true is not accepted", "<group Integral=\"true\"/>", false},
    };
    for (const Case& c : cases) {
        auto parser = ParseInPage(c.xml);
        EXPECT_EQ(OnPage<SVXGroup>(*parser->Document(), SVXObj::Group).Integral, c.integral) << c.name;
    }

    // A wider value is read whole; the next property is read as written.
    auto document = ReadInPage(SVXObj::Group, 4,
                               Prop(P::Integral, std::string("\0\1", 2)) +
                                   Prop(P::ConnectionOrder, Le32(8) + "\x01"));
    const SVXGroup& group = OnPage<SVXGroup>(*document, SVXObj::Group);
    // The stored value has a zero byte first and a 1 in the second, so reading just the first byte
    // would give false.
    EXPECT_TRUE(group.Integral);
    // The list property holds 5 bytes: one complete 32-bit ID, 8, and a leftover byte, which is
    // dropped.
    EXPECT_EQ(group.ConnectionOrder, std::vector<int32_t>{8});
    // Written again, both properties take their regular size: 4 bytes for the single ID and 1 byte
    // for the flag.
    EXPECT_EQ(WriteProperties(group), Prop(P::ConnectionOrder, Le32(8)) + Prop(P::Integral, "\x01"));
    EXPECT_EQ(AttributesOnOneLine(group), " ConnectionOrder=\"8\" Integral=\"yes\"");
}

TEST(SVXGroupOrFragment, CloneKeepsListAndFlag)
{
    SVXFragment fragment(2);
    fragment.ConnectionOrder = {5, 6};
    fragment.Integral = true;
    fragment.AddChild(std::make_unique<SVXNode>(5));
    auto copy = fragment.Clone();
    // The cast to a reference throws if the clone is not a full SVXFragment, so a copy made as a
    // base class fails here.
    auto& clone = dynamic_cast<SVXFragment&>(*copy);
    EXPECT_EQ(clone.ConnectionOrder, (std::vector<int32_t>{5, 6}));
    EXPECT_TRUE(clone.Integral);
    EXPECT_EQ(clone.FindChildrenByTag(SVXObj::Node).size(), 1u);
}
