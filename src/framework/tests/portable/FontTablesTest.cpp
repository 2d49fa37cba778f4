// The byte conversion between Mac OS Roman and code page 1252 (against the reference of
// Python's codecs), the font name table, PostScript names and a document's font table.
#include "framework/portable/DocFontTable.h"
#include "framework/portable/FontNameTable.h"
#include "framework/portable/MacRoman.h"
#include "framework/portable/PostScriptFontNames.h"
#include "framework/portable/Stream.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

// The program's deliberate choices where it departs from the published mappings.
const std::map<int, int> kFromMacChoices = {
    {0xDB, 0xA4}, {0xAD, 0xAD}, {0xC3, 0xC3}, {0xC5, 0xC5}, {0xD7, 0xD7}, {0xDA, 0xDA},
    {0xDE, 0xDE}, {0xDF, 0xDF}, {0xF0, 0xF0}, {0xF5, 0x90}, {0xFA, 0xFA}, {0xFB, 0xBA},
};
// The keys are Windows bytes and the values Mac bytes, the reverse of the table above. Letters
// that Mac OS Roman lacks become plain look-alikes, such as 0x8A to 'S'. The two tables are not
// inverses: 0xB0 becomes 0xFB here, while 0xFB becomes 0xBA there.
const std::map<int, int> kToMacChoices = {
    {0x80, 0x7F}, {0xA4, 0xDB}, {0xB0, 0xFB}, {0x8A, 'S'}, {0x9A, 's'}, {0xA6, '|'},
    {0xAD, '-'},  {0xD0, 'D'},  {0xD7, 'x'},  {0xDD, 'Y'}, {0xF0, 'd'}, {0xFD, 'y'},
};

// The environment variable overrides the folder. The fallback is a relative path, so it is found
// only when the test runs from the directory that holds src.
std::string ReferencePath() {
    const char* folder = std::getenv("SKELVANE_TEST_DATA");
    return std::string(folder ? folder : "src/framework/tests/data") + "/MacRomanReference.txt";
}

TEST(MacRomanTest, TablesAgreeWithTheCodecsExceptForTheChoices) {
    std::ifstream in(ReferencePath());
    ASSERT_TRUE(in) << ReferencePath();
    std::string line;
    int compared = 0;
    // Each data line holds a direction, a byte and the expected answer, the last two in
    // hexadecimal. The direction "mac" means Mac to Windows; anything else is taken as Windows to
    // Mac.
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string direction, byteText, answerText;
        fields >> direction >> byteText >> answerText;
        const int byte = std::stoi(byteText, nullptr, 16);
        const bool fromMac = direction == "mac";
        const auto& choices = fromMac ? kFromMacChoices : kToMacChoices;
        const int ours = fromMac ? MacRoman_ToWindowsByte(static_cast<uint8_t>(byte))
                                 : MacRoman_FromWindowsByte(static_cast<uint8_t>(byte));
        // "--" in the reference stands for a byte without counterpart and must be handled before
        // std::stoi, which throws on text that is not a number.
        int expected = answerText == "--" ? kNoCounterpart : std::stoi(answerText, nullptr, 16);
        // A deliberate choice replaces the reference's answer, even a "--", so this has to come
        // after the answer is read.
        if (auto choice = choices.find(byte); choice != choices.end()) expected = choice->second;
        EXPECT_EQ(ours, expected) << line;
        ++compared;
    }
    // The count covers both directions together. Without it, an empty or shortened reference file
    // would pass unnoticed.
    EXPECT_EQ(compared, 256);
}

TEST(MacRomanTest, InPlaceConversionReportsLosses) {
    // A byte without counterpart is overwritten with 127 and the call reports the loss, but the
    // rest of the text is still converted. The length is passed in and leaves out the terminating
    // zero.
    char pi[] = "a\xB9";
    EXPECT_EQ(MacRoman_ToWindows(pi, 2), kCharsNotRepresentable);
    EXPECT_EQ(static_cast<uint8_t>(pi[1]), 127);
    char bullet[] = "\xA5";
    EXPECT_EQ(MacRoman_ToWindows(bullet, 1), noErr);
    EXPECT_EQ(static_cast<uint8_t>(bullet[0]), 0x95);
    // The hexadecimal escape ends before the x, which is no hex digit, so this is the byte 0x80
    // followed by a letter.
    char euro[] = "\x80x";
    EXPECT_EQ(MacRoman_FromWindows(euro, 2), kCharsNotRepresentable);
    EXPECT_EQ(std::string(euro), "\x7Fx");
    char ascii[] = "plain";
    EXPECT_EQ(MacRoman_FromWindows(ascii, 5), noErr);
    EXPECT_EQ(std::string(ascii), "plain");
}

TEST(FontNameTableTest, StandardPairsAndUnknownNames) {
    // The name map is shared state that lookups can extend, so the test resets it before use and
    // again at the end.
    Font_NameMapReset();
    std::string out;
    EXPECT_EQ(Font_NameMapToWindows(out, "Geneva"), "MS Sans Serif");
    EXPECT_EQ(Font_NameMapToWindows(out, "Zapf Dingbats"), "Wingdings");
    const size_t before = Font_NameMapSize();
    // An unknown Mac name falls back to Arial, and the lookup itself adds that pair to the map.
    // From then on Arial has two Mac partners, Helvetica and Chicago, which the reverse lookup
    // below has to choose between.
    EXPECT_EQ(Font_NameMapToWindows(out, "Chicago"), "Arial");
    EXPECT_EQ(Font_NameMapSize(), before + 1) << "the unknown name is remembered";
    EXPECT_EQ(Font_NameMapToMac(out, "Arial"), "Helvetica") << "the earlier pair wins";
    // In this direction an unknown name comes back unchanged instead of being replaced by a
    // default.
    EXPECT_EQ(Font_NameMapToMac(out, "Verdana"), "Verdana");
    // An explicit pair keeps Verdana from falling back to Arial as Chicago did.
    Font_NameMapAdd("Verdana", "Verdana");
    EXPECT_EQ(Font_NameMapToWindows(out, "Verdana"), "Verdana");
    Font_NameMapReset();
    // The reset drops the learned and added pairs and leaves the six standard ones.
    EXPECT_EQ(Font_NameMapSize(), 6u);
}

TEST(PostScriptNamesTest, TableByFaceAndStyle) {
    // The style is a set of bits: 1 is bold, 2 is oblique, and 3 gives both. Style 4 does not
    // change the name. Faces match without regard to case, Symbol has one name for all its styles,
    // and Wingdings falls back to Times.
    const struct {
        const char* face;
        uint8_t style;
        const char* name;
    } cases[] = {
        {"Arial", 3, "Helvetica-BoldOblique"}, {"arial", 0, "Helvetica"},
        {"Courier New", 2, "Courier-Oblique"}, {"Wingdings", 1, "Times-Bold"},
        {"Symbol", 3, "Symbol"},               {"Times New Roman", 4, "Times-Roman"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Font_PostScriptNameFromTable(c.face, c.style), c.name) << c.face << " " << int(c.style);
}

// A face the table lacks takes the names of its kind of family: the sans-serif face a system
// shows in place of Arial is written as Helvetica, not as Times.
TEST(PostScriptNamesTest, FaceNotInTheTableByItsKindOfFamily) {
    // The upper hex digit of pitchAndFamily decides for a face the table lacks: 0x22 and 0x20 lead
    // to Helvetica, 0x31 to Courier, 0x12 to Times. A face in the table ignores it, so Arial with
    // 0x12 stays Helvetica.
    const struct {
        const char* face;
        uint8_t style, pitchAndFamily;
        const char* name;
    } cases[] = {
        {"Liberation Sans", 0, 0x22, "Helvetica"},   {"Tahoma", 1, 0x20, "Helvetica-Bold"},
        {"Lucida Console", 2, 0x31, "Courier-Oblique"}, {"Liberation Serif", 0, 0x12, "Times-Roman"},
        {"Wingdings", 1, 0x52, "Times-Bold"},        {"Arial", 0, 0x12, "Helvetica"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Font_PostScriptNameFromTable(c.face, c.style, c.pitchAndFamily), c.name) << c.face;
}

// Font names known to the stand-in font manager and the code pages of their families.
int16_t StandInNumber(const std::string& name, int16_t preferred) {
    // Helvetica and Times are absent on purpose of the tests below: they resolve only after the
    // name map has turned them into Windows names. An unknown name gives -1.
    const std::map<std::string, int16_t> known = {{"Arial", 5}, {"Times New Roman", 4}, {"Symbol", 7}};
    auto found = known.find(name);
    if (found == known.end()) return -1;
    return preferred == found->second ? preferred : found->second;
}
// Symbol, number 7, is the one font here without the Western code page.
uint32_t StandInCodePage(int16_t number) {
    return number == 7 ? 0 : 1252;
}

class DocFontTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        Font_NameMapReset();
        DocFontTable_SetResolver({StandInNumber, StandInCodePage});
    }
    void TearDown() override { DocFontTable_SetResolver({}); }
};

// Writes the low 16 bits, high byte first. 60000 is 0xEA60 and becomes the bytes EA 60.
std::string BigEndianShort(int value) {
    return std::string{static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

TEST_F(DocFontTableTest, TableWithCodePages) {
    // After a leading short comes the number of entries. Each entry then has its id, code page,
    // name length and the characters of the name, without a terminating zero.
    std::string data = BigEndianShort(1) + BigEndianShort(3);
    data += BigEndianShort(3) + BigEndianShort(10000) + BigEndianShort(9) + "Helvetica";
    data += BigEndianShort(20) + BigEndianShort(1252) + BigEndianShort(5) + "Arial";
    data += BigEndianShort(21) + BigEndianShort(1252) + BigEndianShort(7) + "Nowhere";
    VwInStreamPtr stream(data.data(), static_cast<uint32_t>(data.size()));
    DocFontTable table(true);
    // The second argument has to match the layout of the data: true for entries with code pages,
    // false for the older form.
    ASSERT_EQ(table.Read(stream, true), noErr);
    // The font manager does not know Helvetica, so the map supplies Arial, which is number 5.
    // "Nowhere" is unknown to both and ends at Arial through the map's default.
    EXPECT_EQ(table.GetFontNumber(3), 5) << "mapped Mac name";
    EXPECT_EQ(table.GetFontNumber(20), 5);
    EXPECT_EQ(table.GetFontNumber(21), 5) << "unknown even after mapping";
    EXPECT_EQ(table.GetFontNumber(99), 5) << "an id not in the table";
    EXPECT_TRUE(table.IsWesternCodePage(3));
    EXPECT_FALSE(table.IsWesternCodePage(99));

    char text[] = "\xB9r\xA5";
    // Entry 3 was stored with code page 10000, so its text is converted from Mac bytes in place.
    // 0xB9 has no counterpart and becomes 0x7F, which the table remembers as a loss; 0xA5 becomes
    // 0x95.
    table.ConvertText(3, text, 3);
    EXPECT_EQ(std::string(text), "\x7Fr\x95");
    EXPECT_TRUE(table.LostCharacters());
    char same[] = "\xB9";
    table.ConvertText(20, same, 1);
    EXPECT_EQ(static_cast<uint8_t>(same[0]), 0xB9) << "same code page: unchanged";
}

TEST_F(DocFontTableTest, OlderTableAndEmptyTable) {
    // The older layout is little-endian: a two-byte count, then for each entry a two-byte id, a
    // one-byte name length and the name. The explicit lengths are needed because the literals
    // contain zero bytes, at which a plain conversion to std::string would stop.
    std::string data = std::string("\x02\x00", 2);
    data += std::string("\x02\x00\x05", 3) + "Times" + std::string("\x04\x00\x06", 3) + "Symbol";
    VwInStreamPtr stream(data.data(), static_cast<uint32_t>(data.size()));
    DocFontTable table(false);
    ASSERT_EQ(table.Read(stream, false), noErr);
    // "Times" is not known directly and reaches Times New Roman, number 4, through the name map;
    // Symbol is found under its own name.
    EXPECT_EQ(table.GetFontNumber(2), 4);
    EXPECT_EQ(table.GetFontNumber(4), 7);
    EXPECT_FALSE(table.IsWesternCodePage(2)) << "older tables store no code page";

    DocFontTable empty(true);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.GetFontNumber(42), 42) << "an empty table with code pages answers the id";
}

TEST_F(DocFontTableTest, TruncatedDataEndsReadingWithTheError) {
    // The data ends inside the count, inside a name that claims 60000 characters but has two, and
    // before the second of two announced entries.
    const struct {
        const char* name;
        std::string data;
    } cases[] = {
        {"no count", std::string("\x00", 1)},
        {"name shorter than its length", BigEndianShort(0) + BigEndianShort(1) + BigEndianShort(1) +
                                             BigEndianShort(1252) + BigEndianShort(60000) + "Ar"},
        {"entry missing", BigEndianShort(0) + BigEndianShort(2) + BigEndianShort(1) + BigEndianShort(1252) +
                              BigEndianShort(5) + "Arial"},
    };
    for (const auto& c : cases) {
        VwInStreamPtr stream(c.data.data(), static_cast<uint32_t>(c.data.size()));
        DocFontTable table(true);
        EXPECT_EQ(table.Read(stream, true), eofErr) << c.name;
        // Whatever stays in the table after the error must have a resolved font number; -1 would
        // be an entry left unresolved. The loop also accepts a table that kept nothing.
        for (const auto& entry : table.Entries())
            EXPECT_NE(entry.fontNumber, -1) << c.name;
    }
}

} // namespace
