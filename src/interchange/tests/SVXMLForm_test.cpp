/*
 * Checks the text forms of SVXML values: numbers, geometry, hex bytes, line ends, escaped text and
 * the layout of attributes. Tables pair inputs with exact expected strings. Escaped text also goes
 * through expat by way of Capture, so the check covers what an XML parser hands back. Where the
 * result depends on the line end, a NewlineScope sets it first.
 */
#include <gtest/gtest.h>

#include "interchange/SVXMLForm.h"
#include "interchange/expatpp.h"
#include "interchange/tests/SVXTestSupport.h"

using namespace svxtest;

// Fixed values have 16 fraction bits, so 98304 / 65536 gives 1.5. Trailing zeros after the point
// are dropped but those of 100 stay, and -0.001 rounded to two places keeps its sign as -0.
TEST(SVXMLForm, NumberForms)
{
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {SVXFormatFixed(98304), "1.5"},
        {SVXFormatFixed(65536), "1"},
        {SVXFormatFixed(-16384), "-0.25"},
        {SVXFormatFixed(0), "0"},
        {SVXFormatNumber(2, 2), "2"},
        {SVXFormatNumber(0.25, 2), "0.25"},
        {SVXFormatNumber(-0.001, 2), "-0"},
        {SVXFormatNumber(100, 0), "100"},
        {SVXFormatNumber(1.0 / 3, 4), "0.3333"},
        {SVXFormatDefault(12.5), "12.5"},
        {SVXFormatDefault(1234567), "1.23457e+06"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected) << c.expected;
}

TEST(SVXMLForm, ParseGeometry)
{
    // The text gives left before top while the struct holds top first: the 1 lands in the second
    // member as 65536, the 2 in the first as 131072.
    SVXRect rect = SVXParseRect("1 2 3 4");
    EXPECT_EQ(rect, (SVXRect{131072, 65536, 262144, 196608})) << "left top right bottom";
    EXPECT_EQ(SVXParsePoint("  2.5"), (SVXPoint{163840, 0})) << "missing y";
    EXPECT_EQ(SVXParsePoint("1 junk 3"), (SVXPoint{65536, 0})) << "stops at what does not parse";
    EXPECT_EQ(SVXParsePoint3D("-1 +2\t3"), (SVXPoint3D{-65536, 131072, 196608}));
    EXPECT_EQ(SVXParsePoint("1e30 -1e30"), (SVXPoint{INT32_MAX, INT32_MIN})) << "saturates";
    EXPECT_EQ(SVXAtoi(" -42x"), -42);
    EXPECT_EQ(SVXAtoi("99999999999"), INT32_MAX);
    EXPECT_EQ(SVXAtof("nonsense"), 0.0);
}

TEST(SVXMLForm, HexBytes)
{
    EXPECT_EQ(SVXHexToBytes("0aFf"), std::string("\x0A\xFF", 2));
    EXPECT_EQ(SVXHexToBytes(""), "");
    EXPECT_EQ(ErrorOf([] { SVXHexToBytes("abc"); }), "hex strings must have an even number of characters");
    EXPECT_EQ(SVXBytesToHex(std::string("\x00\x7A\xFF", 3)), "007AFF");
    // Other characters are not rejected: 'g' counts as 16.
    EXPECT_EQ(SVXHexToBytes("0g"), std::string("\x10", 1));
}

TEST(SVXMLForm, LineEnds)
{
    // CR, LF and CR LF each count as one line end, so CR LF becomes a single LF and is not doubled
    // where CR LF is already the wanted form.
    struct Case {
        const char* newline;
        std::string text;
        std::string expected;
    } cases[] = {
        {"\r\n", "A\nB\rC", "A\r\nB\r\nC"},
        {"\r\n", "A\r\nB", "A\r\nB"},
        {"\n", "A\r\nB", "A\nB"},
        {"\n", "A\rB", "A\nB"},
        {"\r", "A\nB\r\nC", "A\rB\rC"},
        {"\r", "\n\n", "\r\r"},
    };
    for (const Case& c : cases) {
        NewlineScope scope(c.newline);
        std::string text = c.text;
        SVXConvertLineEnds(text);
        EXPECT_EQ(text, c.expected) << "newline " << SVXBytesToHex(c.newline) << " text " << SVXBytesToHex(c.text);
    }
}

namespace {

// Captures the attribute "v" and the character data of a one-element text.
class Capture : public expatpp {
public:
    void StartElement(const XML_Char*, const XML_Char** attributes) override
    {
        // expat passes names and values alternately and ends them with a null name, hence the step
        // of two.
        for (const XML_Char** a = attributes; a[0]; a += 2)
            attribute = a[1];
    }
    // expat may deliver one text in several calls, and the pieces are not null-terminated.
    void CharacterData(const XML_Char* text, int length) override { content.append(text, length); }
    std::string attribute, content;
};

}  // namespace

TEST(SVXMLForm, EscapingKeepsEveryCharacter)
{
    // An XML parser would normalize literal line ends and tabs, so they are written as character
    // references. A bell has no XML 1.0 form, which turns the whole text into hex after |x|. Text
    // that itself begins with |x| becomes hex too, or reading would decode it.
    struct Case {
        std::string text;
        std::string written;
    } cases[] = {
        {"a\"b&c<d>e'f", "a&quot;b&amp;c&lt;d&gt;e&apos;f"},
        {"line\rbreak\nand\ttab", "line&#13;break&#10;and&#9;tab"},
        {"line\r\nbreak", "line&#13;&#10;break"},
        {"bell\x07", "|x|62656C6C07"},
        {"|x|41", "|x|7C787C3431"},
        {"caf\xE9", "caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        SVXWriteTextValue(out, c.text);
        EXPECT_EQ(out.str(), c.written) << SVXBytesToHex(c.text);
        // Through expat, as an attribute and as content, the text comes back whole.
        Capture capture;
        std::string xml = "<a v=\"" + out.str() + "\">" + out.str() + "</a>";
        ASSERT_TRUE(capture.Parse(xml.data(), xml.size(), true)) << capture.ErrorText();
        EXPECT_EQ(SVXReadTextValue(capture.attribute), c.text) << "attribute " << SVXBytesToHex(c.text);
        EXPECT_EQ(SVXReadTextValue(capture.content), c.text) << "content " << SVXBytesToHex(c.text);
    }
}

TEST(SVXMLForm, AttributeLayout)
{
    NewlineScope scope("\n");
    std::ostringstream out;
    SVXWritePointAttribute(out, 0x0200, SVXPoint{98304, -16384});
    SVXWriteRectAttribute(out, 0x0204, SVXRect{1 << 16, 2 << 16, 3 << 16, 4 << 16});
    SVXWriteFlagAttribute(out, 0x0011);
    EXPECT_EQ(out.str(), " p=\"1.5 -0.25\"\n BoundingBox=\"2 1 4 3\"\n Visible=\"yes\"\n");
}
