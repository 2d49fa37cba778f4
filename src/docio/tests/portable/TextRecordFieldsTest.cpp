// Interchange text records: style runs with their defaults and sizes, characters, rotation,
// own justification and line height, alignment codes and failures.
#include <gtest/gtest.h>

#include <array>

#include "docio/portable/TextRecordFields.h"
#include "docio/tests/portable/TreeBytes.h"
#include "interchange/SVXTags.h"

using docio_test::Bytes;

namespace {

const SVXTextDefaults kDefaults{4, 0x01, 12.0};
constexpr double kTwipsPerPixel = 15.0; // 96 pixels per inch

// Wraps the properties in one Text object inside a Document; the first end closes the Text, the
// second the Document. The properties must be complete records, since they are inserted as they
// stand.
std::unique_ptr<CSVXObject> TreeOf(const std::string& properties, OSErr* status = nullptr) {
    Bytes b;
    b.header().object(SVXObj::Document, 0).object(SVXObj::Text, 1).raw(properties).end().end();
    return docio_test::ReadTree(b.str(), status);
}

// Reads the single Text of such a tree with the test's defaults. An OSErr thrown by the reader
// passes through to the caller, which the test of short text depends on.
SVXTextFields Read(const std::string& properties) {
    auto tree = TreeOf(properties);
    EXPECT_TRUE(tree);
    return TextRecord_Read(*tree->ChildrenOfTag(SVXObj::Text).begin()->second, kDefaults, kTwipsPerPixel, false);
}

// A Text payload: runs of {start, font, face, size, colour}, then the characters.
std::string Payload(const std::vector<std::array<int, 5>>& runs, const std::string& characters) {
    // The run count leads as a 16-bit value, and each run adds five more, 10 bytes. Masking with
    // 0xFFFF lets a table give -1 for a negative field, which is stored as FF FF.
    Bytes b;
    b.u16(static_cast<unsigned>(runs.size()));
    for (const auto& r : runs)
        for (int v : r) b.u16(static_cast<unsigned>(v) & 0xFFFF);
    return b.raw(characters).str();
}

std::string TextProp(const std::vector<std::array<int, 5>>& runs, const std::string& characters) {
    return Bytes().prop(SVXProp::Text, Payload(runs, characters)).str();
}

TEST(TextRecordFields, RunsTakeTheirDefaultsAndScreenSizes) {
    // A payload without runs still yields one run made of the defaults, and fileRuns tells it from
    // a run that was stored. Its size is the default 12.0 as given, not scaled.
    const SVXTextFields none = Read(TextProp({}, "abc"));
    ASSERT_EQ(none.runs.size(), 1u);
    EXPECT_FALSE(none.fileRuns);
    EXPECT_EQ(none.runs[0].font, 4);
    EXPECT_DOUBLE_EQ(none.runs[0].size, 12.0);
    EXPECT_EQ(none.runs[0].color, 3);

    // In the second stored run every field after the start asks for a default: -1 for font and
    // colour, 0x8000 for face and size. The first has values of its own, its size being 200 * 15 *
    // 0.05 = 150.
    const SVXTextFields late = Read(TextProp({{3, 7, 2, 200, 5}, {5, -1, 0x8000, 0x8000, -1}}, "abcdefg"));
    ASSERT_EQ(late.runs.size(), 3u) << "a first run at 3 gains a default run at 0";
    EXPECT_EQ(late.runs[0].start, 0);
    EXPECT_EQ(late.runs[0].face, 0x01);
    EXPECT_EQ(late.runs[1].start, 3);
    EXPECT_EQ(late.runs[1].font, 7);
    EXPECT_DOUBLE_EQ(late.runs[1].size, 150.0) << "200 twentieths of a point at 96 dpi";
    EXPECT_EQ(late.runs[1].color, 5);
    EXPECT_EQ(late.runs[2].font, 4) << "a negative font is the default one";
    EXPECT_EQ(late.runs[2].face, 0x01);
    // Among stored runs the default size is scaled like a stored one: 12 * 15 * 0.05 = 9, unlike
    // the 12.0 of a text without runs.
    EXPECT_DOUBLE_EQ(late.runs[2].size, 12.0 * kTwipsPerPixel * 0.05);
    EXPECT_EQ(late.runs[2].color, 3);
}

TEST(TextRecordFields, CharactersLoseTrailingWhiteSpaceOnly) {
    // Trimming and blankness follow different rules. A lone tab is trimmed to nothing, yet the
    // text does not count as blank; spaces and line ends alone do, and so does no text at all.
    struct Case {
        const char* name;
        std::string characters;
        std::string kept;
        bool blank;
    } cases[] = {{"trailing", "  CH3 \t\r\n", "  CH3", false},
                 {"blank", " \r\n ", "", true},
                 {"tab is not blank", "\t", "", false},
                 {"none", "", "", true}};
    for (const Case& c : cases) {
        const SVXTextFields fields = Read(TextProp({}, c.characters));
        EXPECT_EQ(fields.characters, c.kept) << c.name;
        EXPECT_EQ(fields.blank, c.blank) << c.name;
    }
}

TEST(TextRecordFields, RotationJustificationAndAlignment) {
    struct Rotation {
        int32_t fixed;
        int32_t degrees;
    } rotations[] = {{static_cast<int32_t>(22.5 * 65536), 23}, {-65536, -1}, {0, 0}, {90 << 16, 90}};
    // Angles are fixed point with 16 fraction bits, so 22.5 degrees is 1474560 and rounds up to
    // 23, while 90 << 16 is exactly 90.
    for (const Rotation& r : rotations) EXPECT_EQ(TextRecord_RoundRotation(r.fixed), r.degrees) << r.fixed;
    EXPECT_EQ(Read(TextProp({}, "a") + Bytes().prop32(SVXProp::RotationAngle, static_cast<uint32_t>(22.5 * 65536)).str())
                  .rotation,
              23);

    // The stored 0xFFFF must be read as a signed 16-bit value to give -1.
    const SVXTextFields right = Read(TextProp({}, "a") + Bytes().prop16(SVXProp::Justification, 0xFFFF).str());
    EXPECT_TRUE(right.ownJustification);
    EXPECT_EQ(right.justification, -1);
    // A CaptionJustification of 0 is enough to clear ownJustification: its presence counts, not
    // its value being other than zero.
    EXPECT_FALSE(Read(TextProp({}, "a") + Bytes().prop16(SVXProp::Justification, 0xFFFF)
                                              .prop16(SVXProp::CaptionJustification, 0).str())
                     .ownJustification)
        << "the setting wins";

    // Codes outside 0 to 5, here 6 and -1, fall back to 15, the same answer as for 0.
    const int32_t codes[][2] = {{0, 15}, {1, 7}, {2, 8}, {3, 9}, {4, 13}, {5, 14}, {6, 15}, {-1, 15}};
    for (const auto& c : codes) EXPECT_EQ(TextRecord_AlignmentCode(c[0]), c[1]) << c[0];
    const SVXTextFields wrapped = Read(TextProp({}, "a") + Bytes().prop16(SVXProp::WordWrapWidth, 100).str());
    // The stored width is multiplied by 20: 100 becomes 2000.
    EXPECT_DOUBLE_EQ(wrapped.wordWrapWidth, 2000.0);
}

TEST(TextRecordFields, MissingOrShortTextFails) {
    // The tree must stay alive as long as noText, which refers to an object inside it.
    auto tree = TreeOf("");
    const CSVXObject& noText = *tree->ChildrenOfTag(SVXObj::Text).begin()->second;
    EXPECT_THROW(TextRecord_Read(noText, kDefaults, kTwipsPerPixel, false), OSErr);
    try {
        // The count promises two runs, 20 bytes, but only the first two fields of one run follow.
        // The status is caught by value so that eofErr can be told from other failures.
        Read(Bytes().prop(SVXProp::Text, Bytes().u16(2).u16(0).u16(1).str()).str());
        ADD_FAILURE() << "a payload ending inside its runs";
    } catch (OSErr status) {
        EXPECT_EQ(status, eofErr);
    }
    // A Text property that is present but empty is accepted and leaves hasText false, whereas a
    // missing one throws.
    EXPECT_FALSE(Read(Bytes().prop(SVXProp::Text, "").str()).hasText) << "an empty payload changes nothing";
}

} // namespace
