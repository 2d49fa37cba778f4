/*
 * Exercises text and page objects, the graphic properties they carry, and the enum name tables.
 * Input comes from hand-built property records or XML snippets wrapped in a document and page, and
 * results are read from the parsed tree or from the bytes and XML written again. Byte-for-byte
 * comparison of the written properties stands in for comparing field by field. The references
 * returned by the lookup helpers point into a document or parser that the test must keep alive.
 */
#include <gtest/gtest.h>

#include "interchange/SVXPage.h"
#include "interchange/SVXTags.h"
#include "interchange/SVXText.h"
#include "interchange/tests/SVXTestSupport.h"

using namespace svxtest;

namespace {

// A text read from binary: a document, a page and the text with these properties.
std::unique_ptr<SVXDocument> ReadText(const std::string& properties, uint32_t id = 9)
{
    // The three closing end records belong to the text, the page and the document, in that order.
    return ReadBinary(Bytes()
                          .header()
                          .object(0x8000, 0)
                          .object(0x8001, 1)
                          .object(0x8006, id)
                          .raw(properties)
                          .end()
                          .end()
                          .end());
}

// Takes the first text of the first page and dereferences both without checking, so the document
// must contain them. The result refers into the document and must not outlive it.
const SVXText& TextOf(const SVXDocument& document)
{
    const SVXObject& page = *document.FindChildrenByTag(0x8001).begin()->second;
    return dynamic_cast<const SVXText&>(*page.FindChildrenByTag(0x8006).begin()->second);
}

std::unique_ptr<SVXMLParser> ParseText(const std::string& element)
{
    return ParseXML("<SVXML><page>" + element + "</page></SVXML>");
}

// The parser holds the document, so it has to stay alive while the text is in use.
const SVXText& TextOf(const SVXMLParser& parser)
{
    return TextOf(*parser.Document());
}

}  // namespace

TEST(SVXGraphicObject, FreshObjectWritesNothingOfItsOwn)
{
    SVXText text(5);
    EXPECT_EQ(WriteProperties(text), "");
    NewlineScope scope("\n");
    // An empty text still gets one empty s element, while none of the graphic properties appear.
    EXPECT_EQ(ToXML(text), "<t\n id=\"5\"\n><s></s></t>");
}

// Each case feeds a single property, and for several of them the length of the value selects the
// unit. A 2-byte chain angle of 1200 is 120 degrees, stored as 120 * 65536 = 7864320, whereas the
// 4-byte form is taken unchanged. A 2-byte line height of 240 is 12 points, or 786432, but the
// value 1 means automatic and is not scaled.
TEST(SVXGraphicObject, BinaryReadingRules)
{
    struct Case {
        const char* name;
        std::string properties;
        std::function<bool(const SVXText&)> check;
    } cases[] = {
        {"2-byte ChainAngle in tenths", Bytes().prop(0x0803, Le16(1200)),
         [](const SVXText& t) { return t.Settings().chainAngle == 7864320; }},
        {"4-byte ChainAngle as is", Bytes().prop(0x0803, Le32(1200)),
         [](const SVXText& t) { return t.Settings().chainAngle == 1200; }},
        {"2-byte LabelLineHeight in 1/20 point", Bytes().prop(0x0706, Le16(240)),
         [](const SVXText& t) { return t.Settings().labelLineHeight == 786432; }},
        {"LabelLineHeight 1 is automatic", Bytes().prop(0x0706, Le16(1)),
         [](const SVXText& t) { return t.Settings().labelLineHeight == 1; }},
        {"zero-length Visible hides", Bytes().prop(0x0011, ""), [](const SVXText& t) { return !t.Visible(); }},
        {"Visible 1 shows", Bytes().prop(0x0011, "\x01"), [](const SVXText& t) { return t.Visible(); }},
        {"Z of one byte", Bytes().prop(0x000A, "\x07"), [](const SVXText& t) { return t.Z() == 7; }},
        {"point is y then x", Bytes().prop(0x0200, Le32(2 << 16) + Le32(1 << 16)),
         [](const SVXText& t) { return t.Position() == SVXPoint{1 << 16, 2 << 16}; }},
        {"represents appended", Bytes().prop(0x000E, Le32(4) + Le16(0x0421) + Le32(5) + Le16(0x0402)),
         [](const SVXText& t) { return t.Represents() == std::vector<SVXRepresent>{{4, 0x0421}, {5, 0x0402}}; }},
        {"label style", Bytes().prop(0x080A, Le16(3) + Le16(1) + Le16(200) + Le16(4)),
         [](const SVXText& t) { return t.Settings().hasLabelStyle && t.Settings().labelStyle == SVXTextStyle{3, 1, 200, 4}; }},
        {"label alignment 13 is Above", Bytes().prop(0x0705, "\x0D"), [](const SVXText& t) { return t.LabelAlignment == 4; }},
        {"label alignment 4 stays", Bytes().prop(0x0705, "\x04"), [](const SVXText& t) { return t.LabelAlignment == 4; }},
        {"2-byte WordWrapWidth in points", Bytes().prop(0x0703, Le16(300)),
         [](const SVXText& t) { return t.WordWrapWidth == 300 * 65536; }},
        {"line starts", Bytes().prop(0x0704, Le16(2) + Le16(0) + Le16(5)),
         [](const SVXText& t) { return t.LineStarts == std::vector<uint16_t>{0, 5}; }},
        {"unknown property kept", Bytes().prop(0x0999, "raw"),
         [](const SVXText& t) { return t.KeptAttributes().Find(0x0999) != nullptr; }},
    };
    for (const Case& c : cases) {
        auto document = ReadText(c.properties);
        // Stops the test here, since the check below dereferences the document.
        ASSERT_NE(document, nullptr) << c.name;
        EXPECT_TRUE(c.check(TextOf(*document))) << c.name;
    }
}

// Tags appear in decimal in the messages: 32774 is 0x8006, the text object, and 1796 is 0x0704,
// the line starts. The integer size error carries no object or attribute. The line starts case
// with a count of 2 fails because only one entry follows.
TEST(SVXGraphicObject, BinaryErrors)
{
    struct Case {
        const char* name;
        std::string properties;
        std::string message;
    } cases[] = {
        {"point of 4 bytes", Bytes().prop(0x0200, Le32(0)), "Invalid SVX format in object ID 9 type 32774 attribute 512"},
        {"xyz of 8 bytes", Bytes().prop(0x0201, std::string(8, '\0')), "Invalid SVX format in object ID 9 type 32774 attribute 513"},
        {"represents of 7 bytes", Bytes().prop(0x000E, std::string(7, '\0')), "Invalid SVX format in object ID 9 type 32774 attribute 14"},
        {"caption style of 9 bytes", Bytes().prop(0x080B, std::string(9, '\0')), "Invalid SVX format in object ID 9 type 32774 attribute 2059"},
        {"flag of 3 bytes", Bytes().prop(0x000F, "abc"), "Invalid integer size"},
        {"line starts of wrong length", Bytes().prop(0x0704, Le16(2) + Le16(0)), "Invalid SVX format in object ID 9 type 32774 attribute 1796"},
        {"line starts of 1 byte", Bytes().prop(0x0704, "\x01"), "Invalid SVX format in object ID 9 type 32774 attribute 1796"},
    };
    // ErrorOf returns an empty string when nothing is thrown, so a record that is wrongly accepted
    // also shows up as a mismatch.
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf([&] { ReadText(c.properties); }), c.message) << c.name;
}

TEST(SVXGraphicObject, WrittenValuesReadBackInBothForms)
{
    SVXText text(9, "OH");
    // The arguments are x then y; -98304 is -1.5 * 65536, which covers a negative, fractional
    // coordinate.
    text.SetPosition(65536, -98304);
    text.SetPosition3D({1 << 16, 2 << 16, -3 << 16});
    text.SetForegroundColor(4);
    text.SetZ(12);
    text.SetVisible(false);
    text.SetIgnoreWarnings(true);
    text.MutableWarningText() = SVXString("Unusual valence");
    text.MutableRepresents().push_back({3, 0x0421});
    text.SetShowAtomNumber(true);
    // Twelve points is a whole number of twentieths, so it fits the 2-byte form as 240 without
    // loss.
    text.MutableSettings().labelLineHeight = 12 * 65536;
    text.MutableSettings().labelJustification = -1;
    text.MutableSettings().captionStyle = {2, 1, 240, 5};
    text.MutableSettings().hasCaptionStyle = true;
    text.MutableSettings().lineWidth = 65536;
    text.Justification = 1;
    text.LineHeight = 1;
    text.WordWrapWidth = 300 * 65536;
    text.LineStarts = {0, 1};
    text.RotationAngle = 5;
    std::string binary = WriteProperties(text);
    // Searches for the complete record of tag, length 2 and value, so a 4-byte form of the same
    // height would not match.
    EXPECT_NE(binary.find(Le16(0x0706) + Le16(2) + Le16(240)), std::string::npos) << "12 points as 240";
    EXPECT_NE(binary.find(Le16(0x0703) + Le16(2) + Le16(300)), std::string::npos);
    // Hidden is expressed by a record of zero length, the counterpart of the reading rule tested
    // above.
    EXPECT_NE(binary.find(Le16(0x0011) + Le16(0)), std::string::npos);

    auto fromBinary = ReadText(binary);
    ASSERT_NE(fromBinary, nullptr);
    EXPECT_EQ(WriteProperties(TextOf(*fromBinary)), binary);

    std::string xml = ToXML(text);
    EXPECT_NE(xml.find(" Visible=\"no\""), std::string::npos);
    EXPECT_EQ(xml.find("<represent"), std::string::npos) << "a text's represents list is binary only";
    auto parser = ParseText(xml);
    // The XML form drops the represents list, so the expectation is a clone with that list
    // cleared. Comparing with the text itself would fail on that one property.
    std::unique_ptr<SVXObject> expected = text.Clone();
    static_cast<SVXText&>(*expected).MutableRepresents().clear();
    EXPECT_EQ(WriteProperties(TextOf(*parser)), WriteProperties(*expected)) << xml;
}

TEST(SVXGraphicObject, StyleColour3AndRepresentsInXML)
{
    SVXText text(1);
    text.MutableSettings().labelStyle = {0xFFFF, 0, 0, 3};
    text.MutableSettings().hasLabelStyle = true;
    EXPECT_EQ(ToXML(text).find("LabelColor"), std::string::npos) << "colour 3 is not written";
    // The attribute name is translated to its tag, so Charge becomes 0x0421, and an element
    // without attributes still adds an entry of zeros.
    auto parser = ParseText("<t><represent attribute=\"Charge\" object=\"3\"/><represent/></t>");
    EXPECT_EQ(TextOf(*parser).Represents(), (std::vector<SVXRepresent>{{3, 0x0421}, {0, 0}}));
}

TEST(SVXGraphicObject, BoundingBoxFromPositionBoundsAndChildren)
{
    SVXText alone(1);
    EXPECT_FALSE(alone.BoundingBox().has_value());
    alone.SetPosition(10, 20);
    // A position alone gives an empty rectangle at that point. In top, left, bottom, right order,
    // x 10 and y 20 become 20, 10, 20, 10.
    EXPECT_EQ(alone.BoundingBox(), (SVXRect{20, 10, 20, 10}));
    auto* child = static_cast<SVXText*>(alone.AddChild(std::make_unique<SVXText>(2)));
    child->SetBounds({0, 15, 30, 40});
    // The union with the child takes the smaller top and left and the larger bottom and right: top
    // is min(20, 0) = 0, left is min(10, 15) = 10, bottom is max(20, 30) = 30 and right is max(10,
    // 40) = 40.
    EXPECT_EQ(alone.BoundingBox(), (SVXRect{0, 10, 30, 40}));
}

TEST(SVXEnumTable, UnknownValuesAndNames)
{
    // Lookups do not fail: an unlisted value gets a usable name, and an unlisted name gets the
    // value 0.
    EXPECT_STREQ(SVXJustificationTable().NameOf(42), "Left") << "a value missing from its table";
    EXPECT_EQ(SVXJustificationTable().ValueOf("right"), 0) << "names are case-sensitive";
    EXPECT_EQ(SVXLabelAlignmentTable().ValueOf("Best"), 6);
    EXPECT_EQ(SVXPageDefinitionTable().ValueOf("nonsense"), 0);
}

TEST(SVXText, StyledRunsInXML)
{
    SVXText text(0, "CH3");
    // A run holds start, font, face, size in twentieths of a point, and colour. The first covers C
    // and the second H3, since each ends where the next begins or the text stops. The third starts
    // at 7, beyond the three characters, and becomes an element without content. Size 200 is
    // written as 10, while colour 3 and face 0 are omitted.
    text.Text.runs = {{0, 3, 0, 200, 3}, {1, 4, 32, 240, 5}, {7, 4, 0, 240, 3}};
    EXPECT_EQ(ToXML(text).substr(ToXML(text).find("<s")),
              "<s font=\"3\" size=\"10\">C</s><s font=\"4\" size=\"12\" color=\"5\" face=\"32\">H3</s>"
              "<s font=\"4\" size=\"12\"/></t>");
}

// Each s element starts its run at the length of the text collected so far, here 0 and then 1.
// Size 10 becomes 200, a missing size stays 0 and a missing colour becomes 3, matching the colour
// that is omitted on writing.
TEST(SVXText, SElementsAppendRunsInDocumentOrder)
{
    auto parser = ParseXML(
        "<SVXML><fonttable><font id=\"3\" charset=\"iso-8859-1\" name=\"Arial\"/>"
        "<font id=\"4\" name=\"Symbol\"/></fonttable>"
        "<page><t><s font=\"3\" size=\"10\">C</s><s font=\"4\" color=\"2\">H</s></t></page></SVXML>");
    const SVXText& text = TextOf(*parser);
    EXPECT_EQ(text.Text.str, "CH");
    ASSERT_EQ(text.Text.runs.size(), 2u);
    EXPECT_EQ(text.Text.runs[0], (SVXStyleRun{0, 3, 0, 200, 3}));
    EXPECT_EQ(text.Text.runs[1], (SVXStyleRun{1, 4, 0, 0, 2}));
}

TEST(SVXText, NonAsciiTextRoundTripsThroughXML)
{
    // With runs and without: the text is converted from UTF-8 either way.
    SVXText plain(1, "Caf\xE9\rna\xEFve");
    // A hex escape in a C++ literal swallows every hex digit after it, so the character following
    // one must not be 0-9 or a-f; g is fine here.
    SVXText styled(2, "\xB5g");
    styled.Text.runs = {{0, 3, 0, 200, 3}};
    for (SVXText* text : {&plain, &styled}) {
        SVXDocument document;
        // Registers the font that the styled run refers to, with code page 1252; the plain text
        // has no run and so names no font.
        document.fontTable.AddFont({3, 1252, "Arial"});
        SVXObject* page = document.AddChild(std::make_unique<SVXPage>(0));
        // The tree takes ownership of its children, while these texts live on the stack, so a
        // clone is added.
        page->AddChild(text->Clone());
        auto parser = ParseXML(ToXML(document));
        // An XML parser normalises a bare carriage return to a line feed, so equality also
        // requires the line break to come back as a carriage return.
        EXPECT_EQ(TextOf(*parser).Text.str, text->Text.str) << text->GetObjectID();
    }
}

TEST(SVXPage, PropertiesInBothForms)
{
    SVXPage page(1);
    EXPECT_EQ(WriteProperties(page), "");
    page.SetBoundingBox({0, 0, 100 << 16, 200 << 16});
    page.Width = 200 << 16;
    page.Header = SVXString("Seite \xFC");
    page.DrawingSpace = 1;
    // 250.5 * 65536 is a whole number, so the cast loses nothing and the XML can show exactly
    // 250.5.
    page.SplitterPositions = {100 << 16, static_cast<int32_t>(250.5 * 65536)};
    page.PageDefinition = 2;
    page.PrintTrimMarks = true;
    page.HeightPages = 2;
    std::string binary = WriteProperties(page);

    // The searches below include the newline after an attribute, so the newline text must be fixed
    // before the page is written.
    NewlineScope scope("\n");
    std::string xml = ToXML(page);
    EXPECT_NE(xml.find(" SplitterPositions=\"100 250.5\"\n"), std::string::npos) << xml;
    EXPECT_NE(xml.find(" DrawingSpace=\"poster\"\n"), std::string::npos);
    EXPECT_NE(xml.find(" PageDefinition=\"TL4\"\n"), std::string::npos);
    // A page alone is not a document, so it is wrapped in the root element before parsing.
    auto parser = ParseXML("<SVXML>" + xml + "</SVXML>");
    const SVXObject& back = *parser->Document()->FindChildrenByTag(0x8001).begin()->second;
    EXPECT_EQ(WriteProperties(back), binary);

    auto fromBinary = ReadBinary(Bytes().header().object(0x8000, 0).object(0x8001, 1).raw(binary).end().end());
    ASSERT_NE(fromBinary, nullptr);
    EXPECT_EQ(WriteProperties(*fromBinary->FindChildrenByTag(0x8001).begin()->second), binary);
}

TEST(SVXPage, ReadingRules)
{
    // The document dies when the lambda returns, so the page is cloned and the clone handed out.
    // Releasing and rewrapping the pointer turns an owner of the base type into an owner of a
    // page.
    auto read = [](const std::string& properties) {
        auto document = ReadBinary(Bytes().header().object(0x8000, 0).object(0x8001, 1).raw(properties).end().end());
        return std::unique_ptr<SVXPage>(
            static_cast<SVXPage*>(document->FindChildrenByTag(0x8001).begin()->second->Clone().release()));
    };
    EXPECT_EQ(read(Bytes().prop(0x1FF1, "\x03\x09\x09"))->PageDefinition, 3) << "extra bytes skipped";
    // Tag 0x0204 is 516 in decimal and the page object 0x8001 is 32769; 12 bytes are not a
    // complete rectangle of four 4-byte values.
    EXPECT_EQ(ErrorOf([&] { read(Bytes().prop(0x0204, std::string(12, '\0'))); }),
              "Invalid SVX format in object ID 1 type 32769 attribute 516");
    // An empty attribute gives an empty list and not a single position of zero.
    auto parser = ParseXML("<SVXML><page DrawingSpace=\"pages\" SplitterPositions=\"\"/></SVXML>");
    const auto& page = dynamic_cast<const SVXPage&>(*parser->Document()->FindChildrenByTag(0x8001).begin()->second);
    EXPECT_EQ(page.DrawingSpace, 0);
    EXPECT_TRUE(page.SplitterPositions.empty());
}
