/*
 * Checks how object tags and named alternative groups are written to and read from the binary and
 * XML forms. Tables of cases set up an object, write it with the shared helpers and compare the
 * result with bytes built by hand and with the attribute text. The reading tests go the other way,
 * through a small document or a page, and look at the fields that come back. Malformed records
 * must either raise invalid_svx_error or be consumed whole, so that the property after them still
 * reads.
 */
#include <gtest/gtest.h>

#include <functional>

#include "interchange/SVXAltGroup.h"
#include "interchange/SVXError.h"
#include "interchange/SVXObjectTag.h"
#include "interchange/tests/SVXStructureTestSupport.h"

using namespace svxtest;
namespace P = SVXProp;

namespace {

// The expected bytes come from the library's own PutFLOAT64, so the cases below check that a
// double value is written with that encoder, not what its byte layout is.
std::string Float64(double value)
{
    std::ostringstream out;
    SVXostream sink(out);
    sink.PutFLOAT64(value);
    return out.str();
}

// A tag nobody has changed still writes two properties: the type as a 16-bit 0 and the default
// name. Everything else stays out until it differs from its default.
const std::string kFreshTag = Prop(P::TagType, Le16(0)) + Prop(P::Name, "unknown");

}  // namespace

// The object ID 3 appears in neither expected form, because both helpers give only the properties.
TEST(SVXObjectTag, WrittenForms)
{
    struct Case {
        const char* name;
        std::function<void(SVXObjectTag&)> set;
        std::string binary;
        std::string xml;
    };
    // TagType decides how Value is stored: 1 is followed by 8 bytes of a double, 2 by a 32-bit
    // integer and 3 by a string led by two zero bytes. XML shows the same values as plain text. An
    // empty name is still written, unlike a flag at its default.
    const Case cases[] = {
        {"fresh", [](SVXObjectTag&) {}, kFreshTag, " TagType=\"Unknown\" Name=\"unknown\""},
        {"long 7", [](SVXObjectTag& t) { t.SetValue(int32_t{7}); },
         Prop(P::TagType, Le16(2)) + Prop(P::Name, "unknown") + Prop(P::Value, Le32(7)),
         " TagType=\"Long\" Name=\"unknown\" Value=\"7\""},
        {"double 2.5", [](SVXObjectTag& t) { t.SetValue(2.5); },
         Prop(P::TagType, Le16(1)) + Prop(P::Name, "unknown") + Prop(P::Value, Float64(2.5)),
         " TagType=\"Double\" Name=\"unknown\" Value=\"2.5\""},
        {"string", [](SVXObjectTag& t) { t.SetValue(std::string("R")); t.Name = ""; },
         Prop(P::TagType, Le16(3)) + Prop(P::Name, "") + Prop(P::Value, std::string("\0\0R", 3)),
         " TagType=\"String\" Name=\"\" Value=\"R\""},
        {"not persistent", [](SVXObjectTag& t) { t.Persistent = false; },
         Prop(P::TagType, Le16(0)) + Prop(P::Persistent, std::string(1, '\0')) + Prop(P::Name, "unknown"),
         " TagType=\"Unknown\" Name=\"unknown\" Persistent=\"no\""},
        {"placed at an offset",
         [](SVXObjectTag& t) {
             // Coordinates are fixed point with 16 fraction bits, so 1 << 16 (65536) shows as 1 in
             // XML. The binary form puts the second coordinate first, while XML keeps the order 1
             // 2.
             t.PositioningType = 2;
             t.PositioningOffset = {1 << 16, 2 << 16};
         },
         Prop(P::TagType, Le16(0)) + Prop(P::PositioningType, "\x02") +
             Prop(P::PositioningOffset, Le32(2 << 16) + Le32(1 << 16)) + Prop(P::Name, "unknown"),
         " TagType=\"Unknown\" PositioningType=\"offset\" PositioningOffset=\"1 2\" Name=\"unknown\""},
    };
    for (const Case& c : cases) {
        SVXObjectTag tag(3);
        c.set(tag);
        // Comparing as hexadecimal keeps a failure readable, since the records hold zero bytes and
        // other unprintable ones.
        EXPECT_EQ(SVXBytesToHex(WriteProperties(tag)), SVXBytesToHex(c.binary)) << c.name;
        EXPECT_EQ(AttributesOnOneLine(tag), c.xml) << c.name;
    }
}

// The one tag is sent through both forms, and its text holds a byte above 127 to show that neither
// form damages it.
TEST(SVXObjectTag, ValuesReadBackInBothForms)
{
    SVXObjectTag tag(3);
    // The literal is split because a hex escape takes in every hex digit that follows; joined, the
    // 5 would become part of the escape.
    tag.SetValue(std::string("\xB1" "5 ppm"));
    tag.Name = "Shift";
    tag.Tracking = true;
    tag.PositioningAngle = 45 << 16;
    auto document = std::make_unique<SVXDocument>(0);
    // The document owns a clone, which leaves the local tag free to serve as the reference at the
    // end.
    document->AddChild(tag.Clone());

    auto fromBinary = RoundTripBinary(*document);
    const auto& binaryTag = First<SVXObjectTag>(*fromBinary, SVXObj::ObjectTag);
    EXPECT_EQ(binaryTag.StringValue, "\xB1" "5 ppm");
    EXPECT_TRUE(binaryTag.Tracking);

    auto parser = ParseXML(ToXML(*document));
    const auto& xmlTag = First<SVXObjectTag>(*parser->Document(), SVXObj::ObjectTag);
    EXPECT_EQ(xmlTag.StringValue, "\xB1" "5 ppm");
    EXPECT_EQ(xmlTag.Name, "Shift");
    EXPECT_EQ(xmlTag.PositioningAngle, 45 << 16);
    // Comparing the complete binary form also covers fields not compared by name here, such as
    // Tracking.
    EXPECT_EQ(WriteBinary(xmlTag), WriteBinary(tag));
}

TEST(SVXObjectTag, XMLFlagsTakeOnlyYes)
{
    // Tracking starts out false and the word true does not set it. With no TagType attribute the
    // tag stays of type Unknown, so Value has no field to go to and LongValue remains 0.
    auto parser = ParseInPage("<objecttag Tracking=\"true\" Persistent=\"yes\" Value=\"4\"/>");
    const auto& tag = OnPage<SVXObjectTag>(*parser->Document(), SVXObj::ObjectTag);
    EXPECT_FALSE(tag.Tracking);
    EXPECT_TRUE(tag.Persistent);
    EXPECT_EQ(tag.LongValue, 0) << "a value of an Unknown tag is ignored";
}

TEST(SVXObjectTag, BadLengthsAreRefusedAndOddOnesConsumed)
{
    struct Case {
        const char* name;
        std::string record;
        bool refused;
    };
    // A point needs 8 bytes and a double exactly 8, so 6 and 7 are refused. The value of an
    // unknown type and an overlong flag are not errors, but their bytes must be used up. TagType
    // stands before Value because the type decides how the value is read.
    const Case cases[] = {
        {"6-byte offset", Prop(P::PositioningOffset, std::string(6, '\0')), true},
        {"7-byte double", Prop(P::TagType, Le16(1)) + Prop(P::Value, std::string(7, '\0')), true},
        {"value of an unknown tag", Prop(P::Value, "abc"), false},
        {"2-byte tracking", Prop(P::Tracking, std::string("\0\1", 2)), false},
    };
    for (const Case& c : cases) {
        bool refused = false;
        std::unique_ptr<SVXDocument> document;
        try {
            // The name is placed after the tested record on purpose: if too few or too many bytes
            // were taken, the name would not come back as N.
            document = ReadInPage(SVXObj::ObjectTag, 3, c.record + Prop(P::Name, "N"));
        } catch (const invalid_svx_error&) {
            refused = true;
        }
        EXPECT_EQ(refused, c.refused) << c.name;
        // The pointer is still null when reading threw, so the name is checked only for records
        // that were accepted.
        if (document) {
            EXPECT_EQ(OnPage<SVXObjectTag>(*document, SVXObj::ObjectTag).Name, "N") << c.name;
        }
    }
}

TEST(SVXNamedAlternativeGroup, WritesOnlyWhatIsSet)
{
    SVXNamedAlternativeGroup group(2);
    group.Valence = 2;
    EXPECT_EQ(WriteProperties(group), Prop(P::Valence, Le16(2)));
    EXPECT_EQ(AttributesOnOneLine(group), " Valence=\"2\"");

    // Setting only one of the two frames shows that the frame left out comes back without a value
    // rather than as a rectangle of zeros.
    group.TextFrame = SVXRect{1 << 16, 2 << 16, 3 << 16, 4 << 16};
    auto parser = ParseInPage(ToXML(group));
    const auto& back = OnPage<SVXNamedAlternativeGroup>(*parser->Document(), SVXObj::NamedAlternativeGroup);
    EXPECT_EQ(back.TextFrame, group.TextFrame);
    EXPECT_FALSE(back.GroupFrame.has_value());
    EXPECT_EQ(back.Valence, 2);

    bool refused = false;
    try {
        // A rectangle is four 32-bit numbers, 16 bytes, so 12 bytes must be refused with an error
        // that names the GroupFrame property.
        ReadInPage(SVXObj::NamedAlternativeGroup, 2, Prop(P::GroupFrame, std::string(12, '\0')));
    } catch (const invalid_svx_error& e) {
        refused = e.PropertyTag() == P::GroupFrame;
    }
    EXPECT_TRUE(refused);
}
