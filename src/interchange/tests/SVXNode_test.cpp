/*
 * Checks how SVXNode members travel between memory, binary properties and XML attributes, and what
 * Clone copies. Prop builds one property record; ReadNode puts such records into a node on a page
 * and reads the whole as binary, and NodeOf finds that node again. The writing tests go the other
 * way and compare the property bytes of a node with records built by hand. References from NodeOf
 * point into the document, so each test keeps the document or its parser in a variable while it
 * uses them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "interchange/SVXBond.h"
#include "interchange/SVXError.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"
#include "interchange/tests/SVXStructureTestSupport.h"

using namespace svxtest;
namespace P = SVXProp;

namespace {

// Errors raised by the reader pass through to the caller, so tests of bad input wrap this call in
// ErrorOf or a try block.
std::unique_ptr<SVXDocument> ReadNode(const std::string& properties)
{
    return ReadInPage(SVXObj::Node, 5, properties);
}

const SVXNode& NodeOf(const SVXDocument& document)
{
    return OnPage<SVXNode>(document, SVXObj::Node);
}

}  // namespace

TEST(SVXNode, WritesOnlyMembersAwayFromTheirDefaults)
{
    // A member at its default leaves no record, so the untouched node writes nothing and the link
    // node writes its high count but no low one. Node type 5 suppresses the element even though it
    // was set to 7. A flag is an empty record whose presence means true. SubstituentKind is itself
    // the property tag under which the count is written.
    struct Case {
        const char* name;
        std::function<void(SVXNode&)> set;
        std::string bytes;
    };
    const Case cases[] = {
        {"fresh carbon", [](SVXNode&) {}, ""},
        {"nitrogen", [](SVXNode& n) { n.Element = 7; }, Prop(P::Element, Le16(7))},
        {"fragment node keeps no element",
         [](SVXNode& n) { n.NodeType = 5; n.Element = 7; }, Prop(P::NodeType, Le16(5))},
        {"link node counts",
         [](SVXNode& n) { n.NodeType = 13; n.MutableDetails().LinkCountHigh = 4; },
         Prop(P::NodeType, Le16(13)) + Prop(P::LinkCountHigh, Le16(4))},
        {"charge in 4 bytes", [](SVXNode& n) { n.Charge = -16777216; }, Prop(P::Charge, Le32(0xFF000000))},
        {"radical in 1 byte", [](SVXNode& n) { n.MutableDetails().Radical = 2; }, Prop(P::Radical, "\x02")},
        {"flags carry no bytes", [](SVXNode& n) { n.MutableDetails().ImplicitHydrogens = true; n.MutableDetails().RxnChange = true; },
         Prop(P::ImplicitHydrogens, "") + Prop(P::RxnChange, "")},
        {"substituent under its own tag",
         [](SVXNode& n) { n.MutableDetails().SubstituentKind = P::SubstituentsUpTo; n.MutableDetails().SubstituentCount = 3; },
         Prop(P::SubstituentsUpTo, "\x03")},
        {"nickname with an empty run count",
         [](SVXNode& n) { n.MutableDetails().GenericNickname = "R1"; }, Prop(P::GenericNickname, std::string("\0\0R1", 4))},
        {"attachments with a count", [](SVXNode& n) { n.MutableDetails().Attachments = {4, 9}; },
         Prop(P::Attachments, Le16(2) + Le32(4) + Le32(9))},
        {"hydrogen dot", [](SVXNode& n) { n.MutableDetails().HydrogenDotOrDash = P::HDot; }, Prop(P::HDot, "")},
    };
    for (const Case& c : cases) {
        // A new node for each case keeps the settings of one case out of the bytes of the next.
        SVXNode node(1);
        c.set(node);
        EXPECT_EQ(SVXBytesToHex(WriteProperties(node)), SVXBytesToHex(c.bytes)) << c.name;
    }
}

TEST(SVXNode, OneByteChargeIsAWholeCharge)
{
    // The byte 0xFF is -1 in whole charges, while the member counts in units of 1/2^24: -1 *
    // 16777216 = -16777216. Writing uses the four-byte form whatever form was read, and XML shows
    // the whole number again.
    auto document = ReadNode(Prop(P::Charge, "\xFF"));
    const SVXNode& node = NodeOf(*document);
    EXPECT_EQ(node.Charge, -16777216);
    EXPECT_EQ(WriteProperties(node), Prop(P::Charge, Le32(0xFF000000)));
    EXPECT_NE(AttributesOnOneLine(node).find(" Charge=\"-1\""), std::string::npos) << AttributesOnOneLine(node);
}

TEST(SVXNode, ExclusiveElementListInBothForms)
{
    // The first 16 bits are a signed count. 0xFFFE is -2: two elements follow, and the minus sign
    // marks the list as one of excluded elements. XML says the same with the word NOT.
    auto document = ReadNode(Prop(P::ElementList, Le16(0xFFFE) + Le16(7) + Le16(8)));
    const SVXNode& node = NodeOf(*document);
    EXPECT_TRUE(node.Details().ElementListExcludes);
    EXPECT_EQ(node.Details().ElementList, (std::vector<int16_t>{7, 8}));
    EXPECT_EQ(WriteProperties(node), Prop(P::ElementList, Le16(0xFFFE) + Le16(7) + Le16(8)));
    EXPECT_NE(AttributesOnOneLine(node).find(" ElementList=\"NOT 7 8\""), std::string::npos);

    auto parser = ParseInPage("<n ElementList=\"NOT 7 8\"/>");
    const SVXNode& fromXML = NodeOf(*parser->Document());
    EXPECT_TRUE(fromXML.Details().ElementListExcludes);
    EXPECT_EQ(fromXML.Details().ElementList, (std::vector<int16_t>{7, 8}));
}

TEST(SVXNode, AttachmentsWithAndWithoutCount)
{
    // Two IDs take 8 bytes, or 10 with the 16-bit count in front. Ten bytes with a count of 3 are
    // refused, since three IDs would need 2 + 3 * 4 = 14.
    const std::string kCountError = "kSVXProp_Node_Attachments: size does not match count";
    struct Case {
        const char* name;
        std::string value;
        std::string error;
        std::vector<int32_t> ids;
    };
    const Case cases[] = {
        {"length 10, count 2", Le16(2) + Le32(4) + Le32(9), "", {4, 9}},
        {"length 10, count 3", Le16(3) + Le32(4) + Le32(9), kCountError, {}},
        {"length 8, no count", Le32(4) + Le32(9), "", {4, 9}},
        {"negative count", Le16(0xFFFF) + Le32(4) + Le32(9), kCountError, {}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<SVXDocument> document;
        std::string error = ErrorOf([&] { document = ReadNode(Prop(P::Attachments, c.value)); });
        EXPECT_EQ(error, c.error) << c.name;
        // After a refused read there is no document, and only the error is compared.
        if (document) {
            EXPECT_EQ(NodeOf(*document).Details().Attachments, c.ids) << c.name;
        }
    }
}

// Whatever a property's value holds, reading it ends at its boundary: the
// isotope that follows is read as written.
TEST(SVXNode, EveryPropertyEndsAtItsLength)
{
    struct Case {
        const char* name;
        std::string record;
    };
    // Surplus bytes are tolerated. Bond ordering gets one 4-byte ID and two bytes left over; the
    // element list counts 1 but holds 7 and 8.
    const Case cases[] = {
        {"flag with a value", Prop(P::ImplicitHydrogens, "\x01")},
        {"flag with two bytes", Prop(P::AbnormalValence, "\x00\x01")},
        {"bond ordering with a remainder", Prop(P::BondOrdering, Le32(3) + "\x07\x07")},
        {"attachments with a remainder", Prop(P::Attachments, Le32(3) + "\x07")},
        {"element list longer than its count", Prop(P::ElementList, Le16(1) + Le16(7) + Le16(8))},
        {"hydrogen dash with a value", Prop(P::HDash, "\x01")},
    };
    for (const Case& c : cases) {
        std::unique_ptr<SVXDocument> document;
        // If the reader stopped short of a property's end or ran past it, it would look for the
        // next tag at the wrong byte and the isotope would not come out as 13.
        std::string error = ErrorOf([&] { document = ReadNode(c.record + Prop(P::Isotope, Le16(13))); });
        ASSERT_EQ(error, "") << c.name;
        EXPECT_EQ(NodeOf(*document).Details().Isotope, 13) << c.name;
    }
}

TEST(SVXNode, ElementListCountBeyondItsLengthIsRefused)
{
    // Too few bytes are an error, unlike too many. A count of 3 needs 2 + 3 * 2 = 8 bytes and the
    // property has 6, so the third element would otherwise come out of the isotope record.
    std::string record = Prop(P::ElementList, Le16(3) + Le16(7) + Le16(8)) + Prop(P::Isotope, Le16(13));
    bool refused = false;
    try {
        ReadNode(record);
    } catch (const invalid_svx_error& e) {
        // The tag in the exception shows that the element list itself was refused, not the
        // property after it.
        refused = e.PropertyTag() == P::ElementList;
    }
    EXPECT_TRUE(refused);
}

TEST(SVXNode, NicknameTexts)
{
    struct Case {
        const char* name;
        std::string value;
        std::string text;
    };
    // The stored form is a 16-bit run count, 10 bytes for each run, then the characters: with one
    // run, Boc starts at byte 12. A count of 5 would need 50 bytes where two remain, and the
    // result is an empty text instead of an error. Ph has no count in front and is taken as it
    // stands.
    const Case cases[] = {
        {"as this library writes it", std::string("\0\0R1", 4), "R1"},
        {"plain characters", "Ph", "Ph"},
        {"one style run before the text", std::string("\x01\0", 2) + std::string(10, '\x03') + "Boc", "Boc"},
        {"run count beyond the text", std::string("\x05\0ab", 4), ""},
        {"negative run count", std::string("\xFF\0ab", 4), ""},
    };
    for (const Case& c : cases) {
        auto document = ReadNode(Prop(P::GenericNickname, c.value));
        EXPECT_EQ(NodeOf(*document).Details().GenericNickname, c.text) << c.name;
    }
}

TEST(SVXNode, LastSubstituentPropertyWins)
{
    // The substituent tags share one kind and one count, so the second record overwrites both
    // values of the first, and a single property is written back.
    auto document = ReadNode(Prop(P::FreeSites, "\x02") + Prop(P::SubstituentsExactly, "\x04"));
    const SVXNode& node = NodeOf(*document);
    EXPECT_EQ(node.Details().SubstituentKind, P::SubstituentsExactly);
    EXPECT_EQ(node.Details().SubstituentCount, 4);
    EXPECT_EQ(WriteProperties(node), Prop(P::SubstituentsExactly, "\x04"));
}

TEST(SVXNode, XMLWordsAndFlags)
{
    // An unrecognized word does not stop the parse: Bogus leaves the node type at 0, and maybe
    // does not set the hydrogen dash. A flag takes true as set and no as unset. The charge 0.5
    // becomes 0.5 * 2^24 = 8388608.
    auto parser = ParseInPage(
        "<n NodeType=\"Bogus\" RxnChange=\"true\" AbnormalValence=\"no\" HDash=\"maybe\" "
        "Geometry=\"Tetrahedral\" RingBondCount=\"Fusion\" Charge=\"0.5\"/>");
    const SVXNode& node = NodeOf(*parser->Document());
    EXPECT_EQ(node.NodeType, 0) << "an unknown word gives Unspecified";
    EXPECT_TRUE(node.Details().RxnChange);
    EXPECT_FALSE(node.Details().AbnormalValence);
    EXPECT_EQ(node.Details().HydrogenDotOrDash, 0);
    EXPECT_EQ(node.Details().Geometry, 7);
    EXPECT_EQ(node.Details().RingBondCount, 3);
    EXPECT_EQ(node.Charge, 8388608);
}

TEST(SVXNode, EveryMemberSurvivesBothForms)
{
    auto document = std::make_unique<SVXDocument>(0);
    // AddChild takes ownership and returns a plain pointer to the stored child, which stays usable
    // while the document lives.
    SVXObject* page = document->AddChild(std::make_unique<SVXPage>(1));
    auto* node = static_cast<SVXNode*>(page->AddChild(std::make_unique<SVXNode>(5)));
    node->NodeType = 13;
    node->Element = 17;
    node->NumHydrogens = 2;
    node->Charge = 2 << 24;
    node->MutableDetails().Radical = 3;
    node->MutableDetails().Isotope = 37;
    node->MutableDetails().SubstituentKind = P::FreeSites;
    node->MutableDetails().SubstituentCount = -1;
    node->MutableDetails().RingBondCount = 0;
    node->MutableDetails().UnsaturatedBonds = 2;
    node->MutableDetails().RxnStereo = 1;
    node->MutableDetails().Translation = 3;
    node->MutableDetails().ImplicitHydrogens = node->MutableDetails().AbnormalValence = node->MutableDetails().RxnChange = true;
    node->MutableDetails().Geometry = 16;
    node->MutableDetails().AS = 6;
    node->MutableDetails().AltGroupID = 40;
    node->MutableDetails().BondOrdering = {7, 8};
    node->MutableDetails().LabelDisplay = 3;
    // The byte E9 is outside ASCII, so the nickname also tests the conversion to UTF-8 and back on
    // the way through XML.
    node->MutableDetails().GenericNickname = "Alk\xE9";
    node->MutableDetails().AtomNumber = "12";
    node->MutableDetails().Attachments = {1, 2, 3};
    node->MutableDetails().ElementList = {9, 17};
    node->MutableDetails().HydrogenDotOrDash = P::HDash;
    node->MutableDetails().LinkCountLow = 2;
    node->MutableDetails().LinkCountHigh = 5;
    node->SetPosition(10 << 16, 20 << 16);

    std::string binary = WriteBinary(*document);
    // WriteBinary gives the objects without the file header that the reader expects, so the header
    // is put in front here.
    auto fromBinary = ReadBinary(Bytes().header().raw(binary));
    EXPECT_EQ(WriteBinary(*fromBinary), binary);
    // The XML is made from the document that was read from binary, so the last comparison covers
    // both forms one after the other.
    auto fromXML = ParseXML(ToXML(*fromBinary));
    EXPECT_EQ(SVXBytesToHex(WriteBinary(*fromXML->Document())), SVXBytesToHex(binary));
}

TEST(SVXNode, CloneCopiesMembersButNoBonds)
{
    SVXNode a(1), b(2);
    a.Element = 8;
    a.MutableDetails().BondOrdering = {3};
    SVXBond bond(3);
    // Gives the original a bond and a neighbor; without them the empty lists of the clone would
    // prove nothing.
    bond.Connect(&a, &b);
    auto copy = a.Clone();
    auto& clone = dynamic_cast<SVXNode&>(*copy);
    EXPECT_EQ(clone.Element, 8);
    // The bond ordering is a plain list of IDs and is copied as a value, although the clone has no
    // bond 3 of its own.
    EXPECT_EQ(clone.Details().BondOrdering, std::vector<int32_t>{3});
    EXPECT_TRUE(clone.bonds.empty());
    EXPECT_TRUE(clone.Neighbors().empty());
}

TEST(SVXNode, CopiedDetailsAndDrawnValuesAreTheCopysOwn)
{
    SVXNode node(1);
    node.SetPosition(5, 6);
    node.SetZ(7);
    node.SetBounds(SVXRect{1, 2, 3, 4});
    node.SetForegroundColor(4);
    node.MutableDetails().AS = 2;
    node.MutableDetails().AtomNumber = "12";
    auto copy = node.Clone();
    auto& clone = dynamic_cast<SVXNode&>(*copy);
    // From here on only the clone changes. If the two nodes shared their details or drawn values,
    // the checks on the original below would see 3, 13, an empty rectangle or color 5.
    clone.MutableDetails().AS = 3;
    clone.MutableDetails().AtomNumber = "13";
    clone.SetBounds(SVXRect{});
    clone.SetForegroundColor(5);
    clone.ClearZ();
    EXPECT_EQ(node.Details().AS, 2);
    EXPECT_EQ(node.Details().AtomNumber, "12");
    EXPECT_EQ(node.Bounds(), (SVXRect{1, 2, 3, 4}));
    EXPECT_EQ(node.ForegroundColor(), 4);
    EXPECT_EQ(node.Z(), 7);
    // The position was not touched on the clone, so it still shows the value that was copied. Z
    // was cleared there and tests as unset, while the original keeps its 7.
    EXPECT_EQ(clone.Position(), (SVXPoint{5, 6}));
    EXPECT_FALSE(clone.Z());
}
