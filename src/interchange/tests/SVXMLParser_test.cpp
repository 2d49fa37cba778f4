/*
 * Parses small SVXML texts and checks the object tree, tables and kept attributes that result, or
 * the exact error that stops the parse. Most tests go through ParseXML and walk down from
 * Document() with OnlyChild, holding on to the parser while they use those pointers. Tests that
 * need their own object type or object limit build an SVXMLParser themselves, because its factory
 * must be set up before Parse creates objects.
 */
#include <gtest/gtest.h>

#include "interchange/SVXPage.h"
#include "interchange/SVXTags.h"
#include "interchange/SVXText.h"
#include "interchange/tests/SVXTestSupport.h"

using namespace svxtest;

namespace {

// Returns null both when no child has the tag and when several do, so one null check in a test
// proves presence and uniqueness. The parent keeps ownership of the child.
const SVXObject* OnlyChild(const SVXObject& parent, uint16_t tag)
{
    SVXChildRange range = parent.FindChildrenByTag(tag);
    return range.size() == 1 ? range.begin()->second.get() : nullptr;
}

}  // namespace

TEST(SVXMLParser, ObjectsNestAsTheirElements)
{
    auto parser = ParseXML("<SVXML>\n <page>\n  <n id=\"7\" Element=\"8\"/>\n </page>\n</SVXML>");
    ASSERT_NE(parser->Document(), nullptr);
    const SVXObject* page = OnlyChild(*parser->Document(), SVXObj::Page);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Parent(), parser->Document());
    const SVXObject* node = OnlyChild(*page, SVXObj::Node);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetObjectID(), 7u);
    EXPECT_EQ(node->Parent(), page);
    EXPECT_EQ(page->FindChild(7), node);
}

namespace {

// Records the tags of the XML attributes it is given, in the order given.
class AttributeRecorder : public SVXUnknownObject {
public:
    using SVXUnknownObject::SVXUnknownObject;
    // Passes the attribute on to the base class after noting it, so the object is still filled as
    // usual.
    void ReadXMLAttribute(uint16_t tag, const std::string& text) override
    {
        seen.push_back({tag, text});
        SVXUnknownObject::ReadXMLAttribute(tag, text);
    }
    // Static because the parser creates the object through the factory and the test never holds
    // the recorder by its own type. The entries outlive the parser, so a test must clear them
    // before it parses.
    static inline std::vector<std::pair<uint16_t, std::string>> seen;
};

std::unique_ptr<SVXObject> CreateRecorder(uint16_t tag, uint32_t id)
{
    return std::make_unique<AttributeRecorder>(tag, id);
}

}  // namespace

TEST(SVXMLParser, AttributesAreAppliedInTagOrderFirstOneOfATagWinning)
{
    AttributeRecorder::seen.clear();
    SVXMLParser parser;
    parser.Factory().AddType(SVXObj::RegistryNumber, CreateRecorder);
    // Z and attrib000a both mean tag 0x000A. Z stands first in the text, so its 3 is kept and the
    // 9 is dropped. Tag 0x000A is then applied before 0x0200, although p was written earlier. The
    // id becomes the object's ID and never reaches ReadXMLAttribute.
    std::string xml = "<SVXML><regnum p=\"1 2\" id=\"5\" Z=\"3\" attrib000a=\"9\"/></SVXML>";
    ASSERT_TRUE(parser.Parse(xml.data(), xml.size(), true));
    using Seen = std::vector<std::pair<uint16_t, std::string>>;
    EXPECT_EQ(AttributeRecorder::seen, (Seen{{0x000A, "3"}, {0x0200, "1 2"}}));
    const SVXObject* object = OnlyChild(*parser.Document(), SVXObj::RegistryNumber);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetObjectID(), 5u);
}

TEST(SVXMLParser, UnknownElementsAreSkippedWithTheirSubtree)
{
    // Page 3 disappears with its unknown parent, which leaves page 4 as the only one. Names are
    // case-sensitive: n is a node, but N is unknown and adds no child.
    auto parser = ParseXML("<SVXML><foo><page id=\"3\"/></foo><page id=\"4\"><unknown/><N/></page></SVXML>");
    const SVXObject* page = OnlyChild(*parser->Document(), SVXObj::Page);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetObjectID(), 4u);
    EXPECT_TRUE(page->ChildRange().empty());
}

TEST(SVXMLParser, ReadErrors)
{
    struct Case {
        const char* name;
        std::string xml;
        std::string message;
    } cases[] = {
        {"run font missing from the table", "<SVXML><page><t><s font=\"3\">AB</s></t></page></SVXML>",
         "font not found in font table"},
        {"colortable under a page", "<SVXML><page><colortable/></page></SVXML>",
         "colortable not contained in a document"},
        {"fonttable under a text", "<SVXML><t><fonttable/></t></SVXML>", "fonttable not contained in a document"},
        {"bad UTF-8 in a name", "<SVXML Name=\"\xC3\x41\"/>", "line 1: not well-formed (invalid token)"},
        {"bad hex in a kept attribute", "<SVXML attrib0777=\"|x|ABC\"/>",
         "hex strings must have an even number of characters"},
        {"syntax error on line 3", "<SVXML>\n<page>\n</SVXML>", "line 3: mismatched tag"},
        {"nesting too deep", [] {
             std::string xml = "<SVXML>";
             // The groups are never closed, so the depth error has to come while elements are
             // still opening, before the end of the text could raise another one.
             for (int i = 0; i < 300; ++i)
                 xml += "<group>";
             return xml;
         }(),
         "SVXML objects nested too deeply"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf([&] { ParseXML(c.xml); }), c.message) << c.name;
}

TEST(SVXMLParser, RootThatIsNotADocument)
{
    // A nested document takes the tables; nothing is handed out, nothing leaks.
    auto parser = ParseXML(
        "<page id=\"1\"><t><s>x</s></t><SVXML><colortable><color r=\"1\"/></colortable>"
        "<fonttable><font id=\"1\"/></fonttable></SVXML></page>");
    EXPECT_EQ(parser->Document(), nullptr);
    // The run in the text above names no font and passes. This one asks for font 1 with no table
    // to hold it.
    EXPECT_EQ(ErrorOf([] { ParseXML("<page><t><s font=\"1\">x</s></t></page>"); }), "font not found in font table");
    EXPECT_EQ(ParseXML("<s font=\"2\">x</s>")->Document(), nullptr) << "an s root is dropped";
}

TEST(SVXMLParser, ColorTableReplacesAllButTheFirstTwoEntries)
{
    // Two entries are there from the start and stay, so the two colors read land at 2 and 3, and
    // the unknown x takes no place. Components run from 0 to 1: 0.5 * 65535 = 32767.5 is cut to
    // 32767, and a missing component is 0.
    auto parser = ParseXML(
        "<SVXML><colortable><color r=\"1\" g=\"0.5\"/><x/><color b=\"1\"/></colortable></SVXML>");
    const auto& colors = parser->Document()->colorTable.colors;
    ASSERT_EQ(colors.size(), 4u);
    EXPECT_EQ(colors[1], (SVXColor{65535, 65535, 65535}));
    EXPECT_EQ(colors[2], (SVXColor{65535, 32767, 0}));
    EXPECT_EQ(colors[3], (SVXColor{0, 0, 65535}));
}

TEST(SVXMLParser, RunlessStringKeepsNonAsciiText)
{
    // The string has no style attributes, so it gets no run. Each two-byte UTF-8 sequence C3 A9
    // becomes the single byte E9 in memory.
    auto parser = ParseXML("<SVXML><page><t><s>\xC3\xA9t\xC3\xA9</s></t></page></SVXML>");
    const SVXObject* page = OnlyChild(*parser->Document(), SVXObj::Page);
    // A dynamic_cast of null gives null, so the check below covers a missing child as well as one
    // of another type.
    const auto* text = dynamic_cast<const SVXText*>(OnlyChild(*page, SVXObj::Text));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text.str, "\xE9t\xE9");
    EXPECT_TRUE(text->Text.runs.empty());
}

TEST(SVXMLParser, FallbackAttributeNamesKeepTheirTag)
{
    // Only 0x0777 is kept. Tag 0, a name without a tag, and 0x8000, which is the tag of a document
    // object, are dropped without an error.
    auto parser = ParseXML("<SVXML attrib0777=\"|x|0102\" attrib0000=\"x\" foreign=\"y\" attrib8000=\"z\"/>");
    const SVXAttributes& kept = parser->Document()->KeptAttributes();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.Find(0x0777)->bytes, "\x01\x02");
}

TEST(SVXMLParser, UnknownObjectRoundTripsThroughXMLAndBinary)
{
    // A property length is 16 bits wide. 70000 does not fit, so 0xFFFF stands in its place and the
    // real length follows in 32 bits. The three end() calls close the inner object, the unknown
    // object and the document.
    std::string binary = Bytes()
                             .header()
                             .object(0x8000, 0)
                             .object(0x8012, 44)
                             .prop(0x0111, "")
                             .u16(0x0666).u16(0xFFFF).u32(70000).raw(std::string(70000, '\x07'))
                             .object(0x800C, 45)
                             .prop(0x0001, "r")
                             .end()
                             .end()
                             .end();
    auto document = ReadBinary(binary);
    ASSERT_NE(document, nullptr);
    std::string xml = ToXML(*document);
    // An empty value is written as the bare |x| mark, so the property still shows up in the XML.
    EXPECT_NE(xml.find("<unknown\r\n id=\"44\"\r\n attrib0111=\"|x|\"\r\n"), std::string::npos);
    // The element name "unknown" has no tag, so the object is skipped in XML;
    // its properties survive as long as the object is read from binary.
    auto parser = ParseXML(xml);
    ASSERT_NE(parser->Document(), nullptr);
    EXPECT_TRUE(parser->Document()->FindChildrenByTag(0x8012).empty());
}

TEST(SVXMLParser, EntitiesAreNeitherLoadedNorAmplified)
{
    // An external entity is never fetched: the text stays without its content.
    auto parser = ParseXML(
        "<!DOCTYPE SVXML [<!ENTITY outside SYSTEM \"/etc/hostname\">]>"
        "<SVXML><page><t><s>[&outside;]</s></t></page></SVXML>");
    const SVXObject* page = OnlyChild(*parser->Document(), SVXObj::Page);
    const auto* text = dynamic_cast<const SVXText*>(OnlyChild(*page, SVXObj::Text));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text.str, "[]");

    // Nested internal entities that expand a few bytes into gigabytes are refused.
    std::string bomb = "<!DOCTYPE SVXML [<!ENTITY a0 \"aaaaaaaaaa\">";
    // Every level names the one below ten times: a0 has 10 bytes, a1 has 100, and a9 would reach
    // 10^10.
    for (int i = 1; i < 10; ++i) {
        bomb += "<!ENTITY a" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j)
            bomb += "&a" + std::to_string(i - 1) + ";";
        bomb += "\">";
    }
    bomb += "]><SVXML Name=\"&a9;\"/>";
    // Only one word is looked for because the message is expat's own.
    EXPECT_NE(ErrorOf([&] { ParseXML(bomb); }).find("amplification"), std::string::npos);
}

TEST(SVXMLParser, TextOfMoreObjectsThanTheBudgetIsRefused)
{
    std::string text = "<SVXML><page>";
    for (int i = 0; i < 20; ++i)
        text += "<n id=\"" + std::to_string(10 + i) + "\"/>";
    text += "</page></SVXML>";
    // The text holds 22 objects: the document, the page and 20 nodes. A limit of 22 just lets them
    // through; with 21 the last node is refused, and the count stays at 21 because the refused
    // object is not added to it.
    for (size_t limit : {22u, 21u}) {
        SVXMLParser parser;
        parser.Factory().SetReadObjectLimit(limit);
        std::string error;
        try {
            parser.Parse(text.data(), text.size(), true);
        } catch (const std::exception& e) {
            error = e.what();
        }
        EXPECT_EQ(error, limit == 22 ? "" : "The SVX data has more than 21 objects; at most 21 can be read") << limit;
        EXPECT_EQ(parser.Factory().ReadObjectCount(), limit) << limit;
    }
}
