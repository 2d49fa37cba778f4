/*
 * Converts text between Windows code pages, UTF-16 units and UTF-8, and checks the bytes, the
 * errors and the code page chosen. The current ANSI code page is state shared by the tests:
 * several expect 1252, so the test that changes it puts it back. The last test runs a file of
 * reference samples through decoding, encoding and the automatic choice of page.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "interchange/SVXCodePage.h"
#include "interchange/SVXMLForm.h"
#include "interchange/tests/SVXTestSupport.h"

using namespace svxtest;

TEST(SVXCodePage, ConversionsInCodePage1252)
{
    // The expectations below hold for 1252 alone, so the test stops here if another page is set.
    // In it E9 is U+00E9, in UTF-8 C3 A9, and 80 is the euro sign U+20AC, in UTF-8 E2 82 AC.
    ASSERT_EQ(SVXAnsiCodePage(), 1252);
    EXPECT_EQ(SVXConvertFromUTF8Text("\xC3\xA9"), "\xE9");
    EXPECT_EQ(SVXConvertToUTF8("\xE9\x80"), "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(SVXConvertToUTF8("\x81"), "\xC2\x81") << "an unassigned byte keeps its value";
    EXPECT_EQ(SVXConvertFromUTF8Text("\xC2\x81"), "\x81");
    EXPECT_EQ(SVXConvertFromUTF8Text(""), "");
}

// The message depends on where decoding fails. A two- or three-byte sequence with a bad or missing
// following byte is reported as UTF-8, while a first byte that starts neither form is reported as
// UTF-16.
TEST(SVXCodePage, InvalidUTF8)
{
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"wrong following byte", "\xC3\x41", "Invalid UTF-8 text"},
        {"missing following byte", "\xE2\x82", "Invalid UTF-8 text"},
        {"four-byte lead", "\xF0\x9F\x98\x80", "Invalid UTF-16 text"},
        {"lone continuation", "\x80", "Invalid UTF-16 text"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf([&] { SVXConvertFromUTF8Text(c.text); }), c.message) << c.name;
}

TEST(SVXCodePage, TextNoCandidateHoldsUsesTheFewestReplacements)
{
    // Hebrew and Cyrillic together: no single code page has both; 1255 holds
    // the Hebrew letters and replaces one Cyrillic letter, and comes first.
    auto [text, codePage] = SVXConvertFromUTF8("\xD7\xA9\xD7\x9C\xD0\x96");
    EXPECT_EQ(codePage, 1255);
    // The two Hebrew letters become F9 and EC, and the Cyrillic one becomes a question mark. Page
    // 1251 would keep the Cyrillic letter but lose both Hebrew ones.
    EXPECT_EQ(text, "\xF9\xEC?");
}

TEST(SVXCodePage, AnsiCodePageCanBeSetToSupportedPagesOnly)
{
    // A refused page leaves the current one in force, as the next check shows.
    EXPECT_FALSE(SVXSetAnsiCodePage(437));
    EXPECT_EQ(SVXAnsiCodePage(), 1252);
    ASSERT_TRUE(SVXSetAnsiCodePage(1251));
    EXPECT_EQ(SVXConvertToUTF8("\xC6"), "\xD0\x96");
    // The setting outlasts this test, so 1252 has to be restored for the others.
    EXPECT_TRUE(SVXSetAnsiCodePage(1252));
}

namespace {

struct Sample {
    int codePage;
    std::string bytes, utf8;
    // The page picked when converting from UTF-8, which may differ from codePage when another
    // candidate also holds the text.
    int chosen;
};

// A sample line has four fields separated by blanks: the code page, the bytes in hex, the UTF-8 in
// hex, and the page expected to be chosen. If the file cannot be opened the list is empty, which
// the size check in the test below catches.
std::vector<Sample> LoadSamples()
{
    std::ifstream in(SKELVANE_INTERCHANGE_TEST_DATA "/codepage_samples.txt");
    std::vector<Sample> samples;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        Sample s;
        std::string bytes, utf8;
        fields >> s.codePage >> bytes >> utf8 >> s.chosen;
        s.bytes = SVXHexToBytes(bytes);
        s.utf8 = SVXHexToBytes(utf8);
        samples.push_back(s);
    }
    return samples;
}

// Each unit is encoded separately, so surrogate pairs are not joined and the samples have to stay
// within single units. For example 20AC takes the three-byte branch and gives E2 82 AC.
std::string UnitsToUTF8(const std::vector<uint16_t>& units)
{
    // Through the 1252 path would lose characters; encode directly.
    std::string out;
    for (uint16_t u : units) {
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

}  // namespace

TEST(SVXCodePage, AgreesWithTheReferenceSamples)
{
    std::vector<Sample> samples = LoadSamples();
    ASSERT_GE(samples.size(), 13u);
    for (const Sample& s : samples) {
        std::string name = std::to_string(s.codePage) + " " + SVXBytesToHex(s.utf8).substr(0, 24);
        std::vector<uint16_t> units = SVXCodePageToUTF16(s.codePage, s.bytes);
        EXPECT_EQ(UnitsToUTF8(units), s.utf8) << "decode " << name;
        // Starting from 99 shows that the call really sets the count, since a success has to
        // report 0.
        size_t replaced = 99;
        EXPECT_EQ(SVXUTF16ToCodePage(s.codePage, units, '?', &replaced), s.bytes) << "encode " << name;
        EXPECT_EQ(replaced, 0u) << name;
        auto [text, chosen] = SVXConvertFromUTF8(s.utf8);
        EXPECT_EQ(chosen, s.chosen) << "chosen code page " << name;
        // The sample's bytes are in its own code page, so they can be compared only when that page
        // was chosen.
        if (chosen == s.codePage) {
            EXPECT_EQ(text, s.bytes) << "from UTF-8 " << name;
        }
    }
}
