/*
 * Reads a bond from both its binary and its XML form inside a page and checks that the two agree
 * on ends, order bits, double bond position and attachments. Properties left at their unset value
 * are checked to be missing from the output, so that reading it back restores the same state.
 * Other tests tie bonds and nodes together in memory through Connect, which fills the node's bond
 * list and neighbours that the later checks read. Clones are checked to keep IDs and details but
 * none of those ties.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "interchange/SVXBond.h"
#include "interchange/SVXNode.h"
#include "interchange/tests/SVXStructureTestSupport.h"

using namespace svxtest;
namespace P = SVXProp;

namespace {

// Both ends are written as 32-bit IDs, begin first. Many expectations below start with this pair
// because a bond writes it ahead of its optional properties.
std::string Ends(uint32_t b, uint32_t e)
{
    return Prop(P::B, Le32(b)) + Prop(P::E, Le32(e));
}

// The reference points into the document, so the caller has to keep the document alive while using
// it.
const SVXBond& BondOf(const SVXDocument& document)
{
    return OnPage<SVXBond>(document, SVXObj::Bond);
}

}  // namespace

// The ends are checked as part of reading, with the same message from both forms. An empty
// expected error means that nothing was thrown.
TEST(SVXBond, EndsAreChecked)
{
    struct Case {
        const char* name;
        std::string binary;
        std::string xml;
        std::string error;
    };
    const Case cases[] = {
        {"same begin and end", Ends(5, 5), "<b B=\"5\" E=\"5\"/>", "Bonds must have a distinct Begin and End"},
        {"no end", Prop(P::B, Le32(5)), "<b B=\"5\"/>", "Bonds must have a Begin and an End"},
        {"no ends", "", "<b/>", "Bonds must have a Begin and an End"},
        {"two ends", Ends(5, 6), "<b B=\"5\" E=\"6\"/>", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf([&] { ReadInPage(SVXObj::Bond, 9, c.binary); }), c.error) << c.name << " (binary)";
        EXPECT_EQ(ErrorOf([&] { ParseInPage(c.xml); }), c.error) << c.name << " (XML)";
    }
}

// An order is a set of bits, so "2 3" is 2 | 4 = 6, a bond that may be double or triple. The word
// "any" stands for -1, and a stored value of 1 or 2 bytes is sign-extended, so FF and FF FF both
// give it.
TEST(SVXBond, OrderBitsInBothForms)
{
    struct Case {
        const char* name;
        std::string binary;  // the Order value read
        int32_t order;
        std::string xml;
    };
    const Case cases[] = {
        {"double or triple", Le16(6), 6, "2 3"},
        {"2-byte any", Le16(0xFFFF), -1, "any"},
        {"1-byte any", "\xFF", -1, "any"},
        {"4-byte value", Le32(0x1000), 4096, "dative"},
        {"aromatic-like", Le16(128), 128, "1.5"},
    };
    for (const Case& c : cases) {
        auto document = ReadInPage(SVXObj::Bond, 9, Ends(1, 2) + Prop(P::Order, c.binary));
        const SVXBond& bond = BondOf(*document);
        EXPECT_EQ(bond.Order, c.order) << c.name;
        EXPECT_EQ(SVXFormatBondOrder(bond.Order), c.xml) << c.name;
        EXPECT_EQ(SVXParseBondOrder(c.xml), c.order) << c.name;
    }
    SVXBond any(1);
    any.Order = SVXBond::kAnyOrder;
    // The value -1 is written back in 2 bytes, whichever width it was read from.
    EXPECT_NE(WriteProperties(any).find(Prop(P::Order, Le16(0xFFFF))), std::string::npos);
    // The 2 contributes bit 2 and the unknown word contributes bit 1, which gives 3.
    EXPECT_EQ(SVXParseBondOrder("2 bogus"), 3) << "an unknown word counts as single";
}

// The side chosen automatically goes into SVXML under a word of its own, so that the reader
// tells it from the side the user chose; the automatic centre is the attribute's absence.
TEST(SVXBond, AutomaticDoublePositionHasItsOwnWordsInXML)
{
    SVXBond bond(1);
    bond.B = 1;
    bond.E = 2;
    bond.DoublePosition = 1;
    EXPECT_EQ(WriteProperties(bond), Ends(1, 2) + Prop(P::DoublePosition, Le16(1)));
    // Values 0 to 2 are the automatic centre, right and left; adding 256 gives the same side
    // chosen by the user, so 257 is Right and 1 is AutoRight. Position 0 writes no attribute, and
    // a missing attribute reads back as 0.
    const struct {
        uint16_t position;
        const char* attributes;
    } cases[] = {
        {0, " B=\"1\" E=\"2\""},
        {1, " B=\"1\" E=\"2\" DoublePosition=\"AutoRight\""},
        {2, " B=\"1\" E=\"2\" DoublePosition=\"AutoLeft\""},
        {256, " B=\"1\" E=\"2\" DoublePosition=\"Center\""},
        {257, " B=\"1\" E=\"2\" DoublePosition=\"Right\""},
        {258, " B=\"1\" E=\"2\" DoublePosition=\"Left\""},
    };
    for (const auto& c : cases) {
        bond.DoublePosition = c.position;
        EXPECT_EQ(AttributesOnOneLine(bond), c.attributes) << c.position;
        // The expected attribute text is parsed again, so a word that can be written but not read
        // would fail here.
        auto parser = ParseInPage(std::string("<b") + c.attributes + "/>");
        EXPECT_EQ(BondOf(*parser->Document()).DoublePosition, c.position) << c.attributes;
    }

    auto parser = ParseInPage("<b B=\"1\" E=\"2\" DoublePosition=\"Right\" BeginAttach=\"0\"/>");
    EXPECT_EQ(BondOf(*parser->Document()).DoublePosition, 257);
    EXPECT_EQ(BondOf(*parser->Document()).Details().BeginAttach, 0);
}

TEST(SVXBond, UnknownAttachmentIsWrittenInNeitherForm)
{
    SVXBond bond(1);
    bond.B = 1;
    bond.E = 2;
    EXPECT_EQ(WriteProperties(bond), Ends(1, 2));
    // Zero is a real attachment index and must be written, unlike the unset state checked just
    // before. Code that tests the value for truth would lose it.
    bond.MutableDetails().EndAttach = 0;
    EXPECT_EQ(WriteProperties(bond), Ends(1, 2) + Prop(P::EndAttach, std::string(1, '\0')));
    EXPECT_EQ(AttributesOnOneLine(bond), " B=\"1\" E=\"2\" EndAttach=\"0\"");
}

TEST(SVXBond, BondsOfANodeKeepTheirOrderPastTheTwoItHoldsItself)
{
    // A centre with five bonds, one of them to itself: the list grows out of the node twice.
    SVXNode centre(1);
    std::vector<std::unique_ptr<SVXNode>> others;
    std::vector<std::unique_ptr<SVXBond>> bonds;
    std::vector<SVXBond*> expectedBonds;
    std::vector<SVXNode*> expectedNeighbours;
    for (uint32_t i = 0; i < 5; ++i) {
        others.push_back(std::make_unique<SVXNode>(10 + i));
        bonds.push_back(std::make_unique<SVXBond>(20 + i));
        // The fourth bond runs from the centre to itself. A node is still created for that turn,
        // so that others[i] keeps matching bond i.
        SVXNode* other = i == 3 ? &centre : others.back().get();
        if (i % 2 == 0)
            bonds.back()->Connect(&centre, other);
        else
            bonds.back()->Connect(other, &centre);
        expectedBonds.push_back(bonds.back().get());
        // A bond to itself is entered twice, once for each end, and the centre then appears twice
        // among its own neighbours. Five bonds therefore give six entries, with indices 0 to 5.
        if (other == &centre) expectedBonds.push_back(bonds.back().get());
        expectedNeighbours.push_back(other);
        if (other == &centre) expectedNeighbours.push_back(other);
        ASSERT_EQ(centre.bonds, expectedBonds) << i + 1 << " bonds";
        ASSERT_EQ(centre.Neighbors(), expectedNeighbours) << i + 1 << " bonds";
    }
    EXPECT_EQ(centre.bonds.front(), bonds[0].get());
    EXPECT_EQ(centre.bonds.back(), bonds[4].get());
    EXPECT_EQ(centre.Neighbors().at(5), others[4].get());
    EXPECT_THROW(centre.bonds.at(6), std::out_of_range);
    EXPECT_THROW(centre.Neighbors().at(6), std::out_of_range);
    EXPECT_EQ(others[1]->Neighbors(), std::vector<SVXNode*>{&centre});
    // The list holds pointers to bonds that name the original node, so a copy starts with an empty
    // one.
    EXPECT_TRUE(dynamic_cast<SVXNode&>(*centre.Clone()).bonds.empty()) << "a copy is tied to no bond";
}

TEST(SVXBond, ConnectTiesBothNodes)
{
    SVXNode a(1), b(2);
    SVXBond bond(3);
    bond.MutableDetails().BondCircularOrdering = {4, 5};
    // Connect sets the bond's B and E from the IDs of the nodes and enters the bond in both nodes'
    // lists.
    bond.Connect(&a, &b);
    EXPECT_EQ(bond.B, 1);
    EXPECT_EQ(bond.E, 2);
    EXPECT_EQ(a.bonds, std::vector<SVXBond*>{&bond});
    EXPECT_EQ(b.bonds, std::vector<SVXBond*>{&bond});
    EXPECT_EQ(a.Neighbors(), std::vector<SVXNode*>{&b});
    EXPECT_EQ(b.Neighbors(), std::vector<SVXNode*>{&a});

    auto copy = bond.Clone();
    auto& clone = dynamic_cast<SVXBond&>(*copy);
    EXPECT_EQ(clone.Details().BondCircularOrdering, (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(clone.B, 1);
    // The clone keeps the ID 1 in B but has no node pointers, so code that copies a structure has
    // to connect the cloned bonds to the cloned nodes itself.
    EXPECT_EQ(clone.BeginNode(), nullptr);
    EXPECT_EQ(clone.EndNode(), nullptr);
}

// The value is 7 bytes long: one 32-bit ID and 3 bytes that make no further ID. If those 3 were
// left unread, the next property would start in the wrong place, which the check of E would
// reveal.
TEST(SVXBond, CircularOrderingRemainderIsConsumed)
{
    auto document = ReadInPage(SVXObj::Bond, 9,
                               Prop(P::BondCircularOrdering, Le32(7) + "\x01\x02\x03") + Ends(1, 2));
    EXPECT_EQ(BondOf(*document).Details().BondCircularOrdering, std::vector<int32_t>{7});
    EXPECT_EQ(BondOf(*document).E, 2);
}

// Here zero is written for both IDs, so an unset crossing bond still has both properties.
TEST(SVXCrossingBond, AlwaysWritesBothIDs)
{
    SVXCrossingBond crossing(4);
    EXPECT_EQ(WriteProperties(crossing), Prop(P::BondID, Le32(0)) + Prop(P::InnerAtomID, Le32(0)));
    EXPECT_EQ(AttributesOnOneLine(crossing), " BondID=\"0\" InnerAtomID=\"0\"");
}
