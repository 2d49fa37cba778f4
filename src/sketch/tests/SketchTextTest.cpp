// Text objects of sketches: the edit-text record in its two binary layouts and its rich-text
// form, read into interchange texts with their runs, line starts, justification and position.
#include <gtest/gtest.h>

#include <stdexcept>

#include "interchange/SVXFragment.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXTags.h"
#include "interchange/SVXText.h"
#include "sketch/SketchToSVXConverter.h"
#include "sketch/tests/SketchTestBytes.h"

namespace {

using namespace sketch_test;

// The little-endian edit-text data of "Hi" in one run (Arial, 12 points, bold) with the given
// justification word, as the program writes it.
std::string LittleEndianHi(int32_t justification, int32_t fontIndexOfI = 0) {
    // The first word, 2, is the number of characters and the last is the justification under test.
    std::string body = WordLE(2) + WordLE(0) + WordLE(1) + WordLE(0) + WordLE(0xC000) + WordLE(0) + WordLE(justification);
    std::string name = "Arial";
    // The name fills a fixed field of 32 bytes, padded with zeros. A shorter field would shift the
    // style, the size and the characters after it.
    name.resize(32, '\0');
    // After the name come the style byte, the size in tenths of a point (120 for 12 points) and
    // one pair of bytes for each character: the character and its font index. Only the index of
    // "i" can be varied.
    body += name + Bytes({1}) + WordLE(120) + Bytes({'H', 0, 'i', fontIndexOfI});
    std::string header(14, '\0');
    const size_t total = header.size() + body.size();
    // The first word counts the bytes after itself, low byte first. Here the header is 14 bytes
    // and the body 53, so it holds 67 - 2 = 65.
    header[0] = static_cast<char>((total - 2) & 0xFF);
    header[1] = static_cast<char>((total - 2) >> 8);
    return header + body;
}

// Wraps the edit text as a property of a text object that also has a box. The flag sets the byte
// order of the records and the box only; editText must already be in the same order.
std::string TextObject(const std::string& editText, bool bigEndian = false) {
    auto word = [&](int32_t v) { return bigEndian ? WordBE(v) : WordLE(v); };
    // Box: left 20, top 10, right 60, bottom 30 (tenths), so 65536 units a tenth times 6553.6.
    return Record(3, Bytes({9}), bigEndian) + Record(13, word(20) + word(10) + word(60) + word(30), bigEndian) +
           Record(21, editText, bigEndian);
}

// The returned pointers belong to the document, so they are valid until the caller reuses or drops
// it. The sketch itself is gone on return.
std::vector<SVXText*> Texts(const std::string& bytes, std::unique_ptr<SVXDocument>& document) {
    MDLSketchFile file(bytes);
    document = ConvertSketchToSVX(file);
    std::vector<SVXText*> out;
    // Only texts in a fragment placed directly on a page are collected; one put anywhere else
    // would show up as a missing text.
    for (const auto& [pageTag, page] : document->FindChildrenByTag(SVXObj::Page))
        for (const auto& [fragmentTag, fragment] : page->FindChildrenByTag(SVXObj::Fragment))
            for (const auto& [childTag, child] : fragment->FindChildrenByTag(SVXObj::Text))
                out.push_back(static_cast<SVXText*>(child.get()));
    return out;
}

// The box edges in document units, 6553.6 to a tenth: 20 * 6553.6 = 131072 for the left edge and
// 60 * 6553.6 = 393216 for the right.
constexpr int32_t kLeft = 131072, kTop = 65536, kRight = 393216, kBottom = 196608;

TEST(SketchText, LittleEndianRunsPositionAndJustification) {
    // The justification also picks the anchor: the left edge, the middle or the right edge of the
    // box. For the word 18 that is (131072 + 393216) / 2 = 262144.
    struct Case {
        int32_t word;
        int32_t justification;
        int32_t x;
    } cases[] = {{17, 0, kLeft}, {18, 1, (kLeft + kRight) / 2}, {20, -1, kRight}};
    for (const Case& c : cases) {
        std::unique_ptr<SVXDocument> document;
        const std::vector<SVXText*> texts = Texts(Record(1, Bytes({1})) + TextObject(LittleEndianHi(c.word)), document);
        ASSERT_EQ(texts.size(), 1u) << c.word;
        const SVXText& t = *texts[0];
        EXPECT_EQ(t.Text.str, "Hi");
        // This layout gives each character a run of its own, even when two neighbours share font,
        // size and face.
        ASSERT_EQ(t.Text.runs.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(t.Text.runs[size_t(i)].start, i);
            EXPECT_EQ(t.Text.runs[size_t(i)].face, 1);
            // Run sizes are in twentieths of a point, so the stored 120 tenths become 240.
            EXPECT_EQ(t.Text.runs[size_t(i)].size, 240);
            EXPECT_EQ(document->fontTable.fonts.at(t.Text.runs[size_t(i)].font).name, "Arial");
        }
        // The list holds where lines end: a single line is listed by the text length, 2, and not
        // by 0.
        EXPECT_EQ(t.LineStarts, (std::vector<uint16_t>{2}));
        EXPECT_EQ(t.Justification, c.justification) << c.word;
        ASSERT_TRUE(t.PositionIfKnown()) << c.word;
        EXPECT_EQ(t.PositionIfKnown()->x, c.x) << c.word;
        // The first run's size, 240 twentieths of a point, below the box's top.
        EXPECT_EQ(t.PositionIfKnown()->y, kTop + 240 * 65536 / 20);
        EXPECT_EQ(t.LineHeight, 1);
        EXPECT_EQ(t.WordWrapWidth, 0);
    }
    // A character naming a font beyond the table takes the first font.
    std::unique_ptr<SVXDocument> document;
    const std::vector<SVXText*> texts = Texts(Record(1, Bytes({1})) + TextObject(LittleEndianHi(17, 9)), document);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->Text.runs[1].font, texts[0]->Text.runs[0].font);
}

// Big-endian: one run, wrapped, line starts at the carriage returns.
std::string BigEndianText(int32_t wrapWord) {
    // Eighteen bytes come before the character count.
    std::string d = WordBE(0) + std::string(16, '\0');
    // The count of 4 includes the carriage return.
    d += WordBE(4) + "ab\rc";
    const std::string a = WordBE(1) + WordBE(1) + std::string(16, '\0') + WordBE(0) + WordBE(0);
    // Each block is preceded by its byte count, 24 for this one. The count is taken from the
    // string, so a change to the block keeps it right.
    d += WordBE(int32_t(a.size())) + a;
    // The style block holds the face 2, the size of 12 points (240 twentieths when read) and three
    // colour words. A red of 0xFF00 comes out as 65535.
    const std::string b = std::string(6, '\0') + WordBE(2) + WordBE(12) + WordBE(0xFF00) + WordBE(0) + WordBE(0);
    d += WordBE(int32_t(b.size())) + b;
    d += WordBE(0) + WordBE(0) + WordBE(2) + WordBE(0) + WordBE(wrapWord);
    return d;
}

TEST(SketchText, BigEndianWrapWidthAndCarriageReturns) {
    // Only the wrap word differs between the two passes. With 0x2000 the width is that of the box,
    // 393216 - 131072 = 262144; with 0x4000 the text does not wrap and the width is 0.
    for (const int32_t wrap : {0x2000, 0x4000}) {
        std::unique_ptr<SVXDocument> document;
        const std::vector<SVXText*> texts =
            Texts(Record(1, Bytes({1}), true) + TextObject(BigEndianText(wrap), true), document);
        ASSERT_EQ(texts.size(), 1u) << wrap;
        const SVXText& t = *texts[0];
        EXPECT_EQ(t.Text.str, "ab\rc");
        EXPECT_EQ(t.LineStarts, (std::vector<uint16_t>{2, 4})) << "the carriage return's own offset, then the end";
        ASSERT_EQ(t.Text.runs.size(), 1u);
        EXPECT_EQ(t.Text.runs[0].face, 2);
        EXPECT_EQ(t.Text.runs[0].size, 240);
        EXPECT_EQ(document->colorTable.colors.at(t.Text.runs[0].color), (SVXColor{65535, 0, 0}));
        EXPECT_EQ(t.Justification, 1);
        EXPECT_EQ(t.WordWrapWidth, wrap == 0x2000 ? kRight - kLeft : 0) << wrap;
    }
    // Cut short: the import ends with the reader's message.
    const std::string cut = BigEndianText(0x2000).substr(0, 30);
    // Thirty bytes end four bytes into the first block, which promises 24. The record around them
    // is still whole, as its length comes from the cut string, so the parse here succeeds and the
    // error comes from the conversion.
    MDLSketchFile file(Record(1, Bytes({1}), true) + TextObject(cut, true));
    try {
        ConvertSketchToSVX(file);
        ADD_FAILURE() << "a truncated edit text was read";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unexpected end of file.");
    }
}

TEST(SketchText, RichTextForm) {
    // Font numbers are labels, not positions, and may be negative: \f-3 selects Courier. \fs
    // counts half points, so 24 becomes 240 twentieths. \par is recognised even with text right
    // behind it.
    const std::string rtf = "1 17\r\n{\\rtf1\\defformat\\pc\r\n{\\fonttbl\r\n{\\f0\\nil Arial;}\r\n{\\f-3\\nil Courier;}\r\n}\r\n"
                            "\\plain\r\n\\f-3\\fs24\\b ab\\parcd\r\n\\plain\r\n\\f0\\fs20 z\\'e9\r\n}\r\n";
    std::unique_ptr<SVXDocument> document;
    const std::vector<SVXText*> texts =
        Texts("$Version: 1\r\n$Obj: text\r\n$Obj_coords: 20 10 60 30\r\n$MDLEdittext: " + rtf, document);
    ASSERT_EQ(texts.size(), 1u);
    const SVXText& t = *texts[0];
    // Neither the line breaks of the source nor \par leave a character in the text, and \'e9
    // becomes the single byte 0xE9.
    EXPECT_EQ(t.Text.str, "abcdz\xE9");
    ASSERT_EQ(t.Text.runs.size(), 2u);
    EXPECT_EQ(document->fontTable.fonts.at(t.Text.runs[0].font).name, "Courier");
    EXPECT_EQ(t.Text.runs[0].size, 240);
    EXPECT_EQ(t.Text.runs[0].face, 1);
    EXPECT_EQ(t.Text.runs[1].start, 4);
    EXPECT_EQ(document->fontTable.fonts.at(t.Text.runs[1].font).name, "Arial");
    EXPECT_EQ(t.Text.runs[1].size, 200);
    // \plain drops the bold of the first run.
    EXPECT_EQ(t.Text.runs[1].face, 0);
    // \par ends a line at offset 2, and 6 is the end of the text.
    EXPECT_EQ(t.LineStarts, (std::vector<uint16_t>{2, 6}));
    EXPECT_EQ(t.WordWrapWidth, 0);

    // Without the font table the object is not converted; without edit text neither.
    EXPECT_TRUE(Texts("$Version: 1\r\n$Obj: text\r\n$MDLEdittext: 1 17 {\\rtf1 {\\colortbl}\r\n", document).empty());
    // A box alone does not make a text.
    EXPECT_TRUE(Texts("$Version: 1\r\n$Obj: text\r\n$Obj_coords: 20 10 60 30\r\n", document).empty());
}

TEST(SketchText, EmptyEditTextSitsAtTheBoxBottom) {
    std::string d = WordBE(0) + std::string(16, '\0') + WordBE(0);
    // The same layout as in BigEndianText with zero runs, so this block shrinks to 20 bytes and
    // the style block after it to none.
    const std::string a = WordBE(0) + WordBE(0) + std::string(16, '\0');
    d += WordBE(int32_t(a.size())) + a + WordBE(0) + WordBE(0) + WordBE(0) + WordBE(0) + WordBE(0) + WordBE(0);
    std::unique_ptr<SVXDocument> document;
    const std::vector<SVXText*> texts = Texts(Record(1, Bytes({1}), true) + TextObject(d, true), document);
    ASSERT_EQ(texts.size(), 1u);
    ASSERT_TRUE(texts[0]->PositionIfKnown());
    // Without a run there is no size to go down from the top, so the text sits on the lower edge
    // of the box: 30 * 6553.6 = 196608.
    EXPECT_EQ(texts[0]->PositionIfKnown()->y, kBottom);
    EXPECT_EQ(texts[0]->LineStarts, (std::vector<uint16_t>{0}));
}

} // namespace
