/*
 * Checks which properties a bracketed group and its attachments write when fresh, and that filled
 * ones survive a trip through binary and XML. The round trip builds a document with a page, a
 * group, an attachment and a crossing bond, then compares binary output after each conversion.
 * Smaller tests cover the words for the usage, values whose length does not fit their type, and
 * IDs written even when zero.
 */
#include <gtest/gtest.h>

#include "interchange/SVXBond.h"
#include "interchange/SVXBracketedGroup.h"
#include "interchange/SVXError.h"
#include "interchange/tests/SVXStructureTestSupport.h"

using namespace svxtest;
namespace P = SVXProp;

namespace {

// The expected bytes come from the sink's own PutFLOAT64, so the tests below follow whatever byte
// layout it uses.
std::string Float64(double value)
{
    std::ostringstream out;
    SVXostream sink(out);
    sink.PutFLOAT64(value);
    return out.str();
}

const SVXBracketedGroup& GroupOf(const SVXDocument& document)
{
    return OnPage<SVXBracketedGroup>(document, SVXObj::BracketedGroup);
}

}  // namespace

TEST(SVXBracketedGroup, FreshGroupWritesOnlyItsRepeatCount)
{
    SVXBracketedGroup group(4);
    EXPECT_EQ(WriteProperties(group), Prop(P::RepeatCount, Float64(2.0)));
    EXPECT_EQ(AttributesOnOneLine(group), " RepeatCount=\"2\"");

    // A count of 0 is left out of both forms. Since a missing count leaves the fresh value in
    // place, the group read back has 2.
    group.RepeatCount = 0.0;
    EXPECT_EQ(WriteProperties(group), "");
    EXPECT_EQ(AttributesOnOneLine(group), "");
    auto parser = ParseInPage(ToXML(group));
    EXPECT_EQ(GroupOf(*parser->Document()).RepeatCount, 2.0);
}

TEST(SVXBracketedGroup, UsageWords)
{
    struct Case {
        const char* word;
        int32_t usage;
    };
    // The words are matched with their exact case, so "sru" is not SRU. Unknown words give usage 0
    // and raise no error.
    const Case cases[] = {{"SRU", 3}, {"Anypolymer", 18}, {"Monomer", 4}, {"sru", 0}, {"Polymer", 0}};
    for (const Case& c : cases) {
        auto parser = ParseInPage(std::string("<bracketedgroup BracketUsage=\"") + c.word + "\"/>");
        EXPECT_EQ(GroupOf(*parser->Document()).BracketUsage, c.usage) << c.word;
    }
}

TEST(SVXBracketedGroup, EveryMemberSurvivesBothForms)
{
    auto document = std::make_unique<SVXDocument>(0);
    SVXObject* page = document->AddChild(std::make_unique<SVXPage>(1));
    // AddChild takes over ownership and returns a plain pointer to the child, which stays usable
    // because the document keeps the child alive.
    auto* group = static_cast<SVXBracketedGroup*>(page->AddChild(std::make_unique<SVXBracketedGroup>(4)));
    group->BracketedObjectIDs = {1, 2, 3};
    group->BracketUsage = 3;
    group->PolymerRepeatPattern = 2;
    group->PolymerFlipType = 1;
    group->RepeatCount = 3.5;
    group->ComponentOrder = 2;
    // The byte B2 lies above ASCII, so the label also exercises the conversion of text on the way
    // to XML and back.
    group->SRULabel = "n\xB2";
    auto* attachment = group->AddChild(std::make_unique<SVXBracketAttachment>(5));
    auto crossing = std::make_unique<SVXCrossingBond>(6);
    // No object in this document has the ID 7. References are carried as plain numbers and must
    // come back unchanged even so.
    crossing->BondID = 7;
    crossing->InnerAtomID = 1;
    attachment->AddChild(std::move(crossing));

    std::string binary = WriteBinary(*document);
    auto fromBinary = ReadBinary(Bytes().header().raw(binary));
    EXPECT_EQ(WriteBinary(*fromBinary), binary);
    // The XML is made from the copy read from binary, so one comparison covers both conversions in
    // a row. Comparing in hex keeps a failure message readable.
    auto fromXML = ParseXML(ToXML(*fromBinary));
    EXPECT_EQ(SVXBytesToHex(WriteBinary(*fromXML->Document())), SVXBytesToHex(binary));
}

// Six bytes hold one 32-bit ID and 2 left over, which must be skipped for ComponentOrder to be
// read correctly. A list tolerates such a remainder, but a repeat count of 4 bytes instead of 8 is
// an error.
TEST(SVXBracketedGroup, PropertyBoundaries)
{
    auto document = ReadInPage(SVXObj::BracketedGroup, 4,
                               Prop(P::BracketedObjectIDs, Le32(9) + "\x01\x02") +
                                   Prop(P::ComponentOrder, Le16(3)));
    EXPECT_EQ(GroupOf(*document).BracketedObjectIDs, std::vector<int32_t>{9});
    EXPECT_EQ(GroupOf(*document).ComponentOrder, 3);

    bool refused = false;
    try {
        ReadInPage(SVXObj::BracketedGroup, 4, Prop(P::RepeatCount, Le32(2)) + Prop(P::ComponentOrder, Le16(3)));
    } catch (const invalid_svx_error& e) {
        // The exception carries the tag of the property at fault. The flag stays false if nothing
        // is thrown or another property is blamed.
        refused = e.PropertyTag() == P::RepeatCount;
    }
    EXPECT_TRUE(refused) << "a repeat count that is not 8 bytes";
}

// As with the IDs of a crossing bond, a GraphicID of 0 is written in both forms.
TEST(SVXBracketAttachment, AlwaysWritesItsGraphic)
{
    SVXBracketAttachment attachment(5);
    EXPECT_EQ(WriteProperties(attachment), Prop(P::GraphicID, Le32(0)));
    EXPECT_EQ(AttributesOnOneLine(attachment), " GraphicID=\"0\"");
}
