/*
 * Checks how a document's own properties are read and written in the binary form and in SVXML, and
 * at the end how objects are created from their tags. Most tests build property bytes by hand,
 * wrap them in a header and a document object, read them, and then compare the fields or the bytes
 * written again. Tests of SVXML write a document as text, parse that text and look at a copy of
 * the result. Malformed input is expected to throw, and the exact message is part of what is
 * checked.
 */
#include <gtest/gtest.h>

#include "interchange/SVXDocument.h"
#include "interchange/SVXObjectDefinition.h"
#include "interchange/SVXObjectFactory.h"
#include "interchange/SVXStandardObjects.h"
#include "interchange/SVXTags.h"
#include "interchange/tests/SVXTestSupport.h"

using namespace svxtest;

namespace {

// The properties go straight into an object of tag 0x8000 with ID 0. That is why the generic
// format errors below speak of object ID 0 and type 32768, which is 0x8000 in decimal.
std::unique_ptr<SVXDocument> ReadDocumentProperties(const std::string& properties)
{
    return ReadBinary(Bytes().header().object(0x8000, 0).raw(properties).end());
}

// Returns a clone because the parser is local and is destroyed on return, so the result must not
// depend on it. The static_cast relies on the clone of a document being an SVXDocument. Null means
// the parser produced no document, which callers test with ASSERT_NE.
std::unique_ptr<SVXDocument> RoundTripXML(const SVXDocument& document)
{
    auto parser = ParseXML(ToXML(document));
    if (!parser->Document())
        return nullptr;
    return std::unique_ptr<SVXDocument>(static_cast<SVXDocument*>(parser->Document()->Clone().release()));
}

}  // namespace

TEST(SVXDocument, FreshDocumentWritesOnlyTheColorTable)
{
    SVXDocument document;
    // Length 14 is the 2-byte count plus two colours of three 16-bit components: 2 + 2 * 6. White
    // comes before black, and no other property may follow, since the whole string is compared.
    EXPECT_EQ(WriteProperties(document),
              Le16(0x0300) + Le16(14) + Le16(2) + Le16(65535) + Le16(65535) + Le16(65535) + Le16(0) + Le16(0) +
                  Le16(0));
    // Line breaks in the written XML come from a setting that this object holds for its scope.
    // Pinning it to "\n" lets the literal below match exactly.
    NewlineScope scope("\n");
    EXPECT_EQ(ToXML(document),
              "<SVXML\n><colortable>\n<color r=\"1\" g=\"1\" b=\"1\"/>\n<color r=\"0\" g=\"0\" b=\"0\"/>\n"
              "</colortable></SVXML>");
}

TEST(SVXDocument, PropertyErrors)
{
    // Each case breaks one length rule. A colour table with count 1 needs 2 + 6 = 8 bytes, so 9 is
    // refused, and a length of 1 cannot even hold the count. A font table starts with two 16-bit
    // words, so 3 bytes are too few. Its fonts must also fill the property exactly: a stray "!"
    // after "ab" is as wrong as a name length of 50 with two bytes left. The attributes 2058 and
    // 2306 in the messages are 0x080A and 0x0902.
    struct Case {
        const char* name;
        std::string properties;
        std::string message;
    } cases[] = {
        {"print record of 119 bytes", Bytes().prop(0x0800, std::string(119, 'x')), "MacPrintInfo wrong size"},
        {"colour table count 1 length 9", Bytes().prop(0x0300, Le16(1) + std::string(7, '\0')), "Bad color table"},
        {"colour table length 1", Bytes().prop(0x0300, "\x01"), "Bad color table"},
        {"font table length 3", Bytes().prop(0x0100, std::string(3, '\0')), "Bad font table"},
        {"font table longer than its fonts", Bytes().prop(0x0100, Le16(0) + Le16(1) + Le16(7) + Le16(0) + Le16(2) + "ab" + "!"),
         "Bad font table"},
        {"font running past its table", Bytes().prop(0x0100, Le16(0) + Le16(1) + Le16(7) + Le16(0) + Le16(50) + "ab"),
         "Bad font table"},
        {"label style of 6 bytes", Bytes().prop(0x080A, std::string(6, '\0')),
         "Invalid SVX format in object ID 0 type 32768 attribute 2058"},
        {"window size of 4 bytes", Bytes().prop(0x0902, std::string(4, '\0')),
         "Invalid SVX format in object ID 0 type 32768 attribute 2306"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf([&] { ReadDocumentProperties(c.properties); }), c.message) << c.name;
}

TEST(SVXDocument, ColorAndFontTablesRead)
{
    // A count of 1 still gives three entries after reading: the table has two entries of its own
    // ahead of the stored ones, so the first stored colour lands at index 2. The white and black
    // of a fresh table are replaced, not extended.
    std::string colors = Bytes().prop(0x0300, Le16(1) + Le16(100) + Le16(200) + Le16(300));
    // After the two leading words, a font is its ID, its character set, the length of its name and
    // then the name without a terminator: 4 + 6 + 5 = 15 bytes for "Arial". The tag and the length
    // of the property add the 4 in the size check below.
    std::string fonts = Bytes().prop(0x0100, Le16(0) + Le16(1) + Le16(3) + Le16(1252) + Le16(5) + "Arial");
    auto document = ReadDocumentProperties(colors + fonts);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->colorTable.colors.size(), 3u);
    EXPECT_EQ(document->colorTable.colors[2], (SVXColor{100, 200, 300}));
    ASSERT_EQ(document->fontTable.fonts.size(), 1u);
    EXPECT_EQ(document->fontTable.FindFont(3), (SVXFontTableEntry{3, 1252, "Arial"}));
    EXPECT_EQ(ErrorOf([&] { document->fontTable.FindFont(4); }), "font not found in font table");
    EXPECT_EQ(fonts.size(), 4u + 15u) << "one font of name length 5 has the length 15";
    // Writing must leave out the two entries ahead of the stored colours, or the count would come
    // back as 3 instead of 1.
    EXPECT_EQ(WriteProperties(*document), colors + fonts);
}

TEST(SVXDocument, ColorTableLookups)
{
    // Black is present twice in a fresh table, at index 0 and at index 3. The flag decides which
    // one is found: true passes over the entry at 0. A colour that is absent gives -1.
    SVXColorTable table;
    EXPECT_EQ(table.FindColor({0, 0, 0}, false), 0);
    EXPECT_EQ(table.FindColor({0, 0, 0}, true), 3);
    EXPECT_EQ(table.FindColor({1, 2, 3}, false), -1);
    EXPECT_EQ(table.FindOrAddColor({1, 2, 3}), 4);
    // The second call must find the colour added by the first; an index of 5 here would mean that
    // a duplicate was appended.
    EXPECT_EQ(table.FindOrAddColor({1, 2, 3}), 4);
}

TEST(SVXDocument, LineHeightsAndJustificationsInBothForms)
{
    // Line heights are stored in twentieths of a point and held as 16.16 fixed point, so 240
    // becomes 12 * 65536. The value 1 is not scaled: it stands for "auto" and stays 1. The chain
    // angle is stored in tenths of a degree, so 1200 becomes 120 * 65536.
    auto document = ReadDocumentProperties(Bytes()
                                               .prop(0x0706, Le16(240))
                                               .prop(0x0707, Le16(1))
                                               .prop(0x0823, "\x01")
                                               .prop(0x080C, "\xFF")
                                               .prop(0x0803, Le16(1200)));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->settings.labelLineHeight, 12 * 65536);
    EXPECT_EQ(document->settings.captionLineHeight, 1);
    EXPECT_EQ(document->settings.chainAngle, 120 * 65536);

    std::string written = WriteProperties(*document);
    // Tag, length and value are searched for together, which proves that 12 * 65536 is turned back
    // into 240 and that the unscaled 1 is left alone.
    EXPECT_NE(written.find(Le16(0x0706) + Le16(2) + Le16(240)), std::string::npos);
    EXPECT_NE(written.find(Le16(0x0707) + Le16(2) + Le16(1)), std::string::npos);
    EXPECT_NE(written.find(Le16(0x0823) + Le16(1) + "\x01"), std::string::npos);

    NewlineScope scope("\n");
    std::string xml = ToXML(*document);
    EXPECT_NE(xml.find(" LabelLineHeight=\"12\"\n"), std::string::npos) << xml;
    EXPECT_NE(xml.find(" CaptionLineHeight=\"auto\"\n"), std::string::npos);
    EXPECT_NE(xml.find(" LabelJustification=\"Center\"\n"), std::string::npos);
    EXPECT_NE(xml.find(" CaptionJustification=\"Right\"\n"), std::string::npos);
    EXPECT_NE(xml.find(" ChainAngle=\"120\"\n"), std::string::npos);
    auto back = RoundTripXML(*document);
    ASSERT_NE(back, nullptr);
    // Comparing bytes covers every property written here at once, including "auto", which has to
    // become 1 again.
    EXPECT_EQ(WriteProperties(*back), written);

    document->settings.labelLineHeight = 0;
    EXPECT_EQ(WriteProperties(*document).find(Le16(0x0706)), std::string::npos) << "0 is not written";
}

TEST(SVXDocument, XMLRoundTripOfSettings)
{
    SVXDocument document;
    document.name = SVXString("Benz & co <1>");
    document.comment = SVXString("line one\rline two");
    document.windowPosition = SVXPoint{100, 200};
    document.settings.bondSpacingAbs = 163840;  // 2.5 points
    document.settings.bondSpacing = 180;
    // The size is in twentieths of a point, so 200 is shown as 10 in XML. The font of the style is
    // left at its default 0xFFFF, which keeps the style out of the binary form although
    // hasLabelStyle is set, while XML still carries the size.
    document.settings.labelStyle.size = 200;
    document.settings.hasLabelStyle = true;
    document.printInfo = std::string(120, '\x5A');
    document.fontTable.AddFont({7, 1252, "Times & Roman"});
    // Character set 4242 has no name in XML, so its number is lost on that trip, as the checks
    // below expect.
    document.fontTable.AddFont({8, 4242, "Odd"});
    document.colorTable.AddColor({65535, 0, 32768});

    std::string binary = WriteProperties(document);
    // The window position is held in whole units but stored as 16.16 values with the vertical one
    // first: {100, 200} is written as 200 and then 100.
    EXPECT_NE(binary.find(Le16(0x0901) + Le16(8) + Le32(200 * 65536) + Le32(100 * 65536)), std::string::npos);
    EXPECT_EQ(binary.find(Le16(0x080A)), std::string::npos) << "a style of font 0xFFFF is not written";
    auto fromBinary = ReadDocumentProperties(binary);
    ASSERT_NE(fromBinary, nullptr);
    EXPECT_EQ(fromBinary->windowPosition, (SVXPoint{100, 200}));

    std::string xml = ToXML(document);
    EXPECT_NE(xml.find(" LabelSize=\"10\""), std::string::npos) << "size only";
    EXPECT_NE(xml.find("name=\"Times &amp; Roman\""), std::string::npos);
    EXPECT_NE(xml.find("charset=\"Unknown\""), std::string::npos);
    auto back = RoundTripXML(document);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->name.str, document.name.str);
    EXPECT_EQ(back->comment.str, document.comment.str) << "CR survives XML";
    EXPECT_EQ(back->settings.bondSpacingAbs, 163840);
    EXPECT_EQ(back->settings.bondSpacing, 180);
    EXPECT_EQ(back->printInfo, document.printInfo);
    EXPECT_EQ(back->windowPosition, (SVXPoint{100, 200}));
    ASSERT_EQ(back->fontTable.fonts.size(), 2u);
    EXPECT_EQ(back->fontTable.fonts[0], (SVXFontTableEntry{7, 1252, "Times & Roman"}));
    EXPECT_EQ(back->fontTable.fonts[1].charSet, 0) << "an unknown charset reads back as 0";
    // Four entries of a fresh table plus the colour added above, which is therefore at index 4.
    ASSERT_EQ(back->colorTable.colors.size(), 5u);
    EXPECT_EQ(back->colorTable.colors[4].red, 65535);
    EXPECT_EQ(back->colorTable.colors[4].blue, 32767) << "four decimals: 0.5 of 65535, truncated";
}

TEST(SVXDocument, PrintRecordInXMLMustHave120Bytes)
{
    // The attribute is in hexadecimal, so 238 digits are 119 bytes, one short of a full record.
    std::string xml = "<SVXML MacPrintInfo=\"" + std::string(238, 'A') + "\"/>";
    EXPECT_EQ(ErrorOf([&] { ParseXML(xml); }), "print record must be exactly 120 bytes");
}

TEST(SVXStandardObjects, CreatorAndRegistration)
{
    // Called directly, the creator throws on a tag it does not know. The factory does not: below,
    // the same tag gives an object named "unknown".
    EXPECT_EQ(ErrorOf([] { SVXCreateStandardObject(0x800C, 1); }),
              "Unrecognized tag in SVXCreateStandardObject");
    SVXObjectFactory factory;
    SVXRegisterStandardObjects(factory);
    struct Case {
        uint16_t tag;
        const char* element;
    } cases[] = {
        {0x8000, "SVXML"}, {0x8001, "page"}, {0x8006, "t"}, {0x800F, "objectdefinition"},
        {0x800C, "unknown"}, {0x800D, "unknown"}, {0x8012, "unknown"}, {0x9000, "unknown"},
    };
    // The fallback object has to keep the tag and ID it was asked for, otherwise an object of an
    // unrecognised kind could not be written back under its own tag.
    for (const Case& c : cases) {
        std::unique_ptr<SVXObject> object = factory.CreateObject(c.tag, 5);
        EXPECT_STREQ(object->XMLElementName(), c.element) << c.tag;
        EXPECT_EQ(object->GetTag(), c.tag);
        EXPECT_EQ(object->GetObjectID(), 5u);
    }
}
