// Texts written to a PostScript sink: the text block at the text's position, script runs with their
// face bits, underlines stroked back along the shown string inside a save and restore, and fully
// justified lines spread with "ws" except their last line.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/portable/PostScriptSink.h"
#include "framework/AppFrame.h"
#include "framework/FontManager.h"
#include "framework/portable/Stream.h"
#include "text/SVText.h"
#include "text/TextDrawing.h"
#include "text/TextPostScript.h"
#include "text/portable/TextStyleMaps.h"
#include "text/tests/TextStandIns.h"

namespace {

// Writes captions through the real drawing pass into a PostScript sink and searches the resulting
// string for the expected operators. A caption goes through DrawToPostScript into the sink, on to
// the string stream and from there into one output string. That string keeps growing within a
// test, so it has to be cleared before a second text is judged by itself. Tests change the runs or
// settings of a caption before writing it, since the output reflects its state at that moment.
class TextPostScriptTest : public ::testing::Test {
protected:
    TextPostScriptTest() : out(output), sink(out, false) {
        App_SetTwipsPerPixel(15.0);
        Text_InstallServices();
        Text_LayoutPass() = Text_DrawingPass;
        doc.MutableSettings()[SVSettingId::CaptionSize] = SVSettingValue::FromDouble(240.0);
        doc.MutableSettings()[SVSettingId::CaptionFont] = SVSettingValue::FromInt(kFontArial);
        // With 15 document units to a pixel, a position of 1500 is written as 100 and one of 3000
        // as 200.
        page()->View()->scale = 15.0;
        page()->SetExtentRect(DRect{0, 0, 100000, 100000});
        // A fixed line ending lets the tests search for operators together with their line breaks.
        sink.SetLineEnding("\n");
    }
    ~TextPostScriptTest() override { Text_LayoutPass() = textstandin::LayoutPass; }
    SVDrawing* page() { return doc.Drawings()[0].get(); }
    SVText* Caption(const std::string& characters, DPoint at = DPoint{1500, 1500}) {
        SVText* text = Drawing_CreateText(page(), nullptr, -1);
        SVUndoSuspender quiet(&doc);
        text->SetPositionNoUndo(at);
        text->SetText(characters);
        return text;
    }
    std::string Written(SVText* text) {
        text->DrawToPostScript(&sink);
        // The sink holds back an unfinished line; without the flush the end of the output would be
        // missing from the string.
        sink.FlushLine();
        return output;
    }
    // Counts plain substrings that do not overlap, not whole operators, so a caption must not
    // contain the operator names being counted.
    static size_t Count(const std::string& text, const std::string& word) {
        size_t n = 0;
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
        return n;
    }

    textstandin::Scope standIns;
    Document doc;
    // The order matters: the stream is built on this string and the sink on the stream, and
    // members are initialised in the order of their declaration.
    std::string output;
    VwOutStreamString out;
    PostScriptStreamSink sink;
};

TEST_F(TextPostScriptTest, ATextBlockAtThePositionWithItsRuns) {
    SVText* text = Caption("CH3", DPoint{1500, 3000});
    std::vector<TextStyleRun> runs = text->StyleRuns();
    // With this face the text is split by its characters: the letters form one run and the digit
    // after them becomes a subscript.
    runs[0].face = TextFace::Formula;
    text->SetStyleRuns(runs);
    const std::string ps = Written(text);
    // Searching backwards from index 0 can match only at the very start, so this checks what the
    // output begins with. The point was given as y 1500, x 3000, while the output has x first.
    EXPECT_EQ(ps.rfind("0 200 100 ts\n", 0), 0u) << ps; // angle, then the position's pixels x y
    EXPECT_NE(ps.find("(CH)"), std::string::npos) << ps;
    EXPECT_NE(ps.find("32 12 0 tx"), std::string::npos) << "the 3 as a subscript run:\n" << ps;
    EXPECT_NE(ps.find("(3)"), std::string::npos) << ps;
    EXPECT_EQ(ps.substr(ps.size() - 3), "gr\n") << ps;
}

TEST_F(TextPostScriptTest, AnUnderlineIsStrokedBackAlongTheString) {
    SVText* text = Caption("Ab");
    std::vector<TextStyleRun> runs = text->StyleRuns();
    runs[0].face = 0x04;
    text->SetStyleRuns(runs);
    const std::string ps = Written(text);
    const size_t show = ps.find("(Ab)");
    ASSERT_NE(show, std::string::npos) << ps;
    // Searching starts at the shown string, so operators written before it cannot satisfy the
    // checks.
    const std::string after = ps.substr(show);
    const size_t gs = after.find("gs"), sl = after.find("sl"), rm = after.find("rmoveto"),
                 rl = after.find("rlineto"), st = after.find("st\n"), gr = after.find("gr", rl);
    ASSERT_NE(gr, std::string::npos) << ps;
    // A word that is not found yields npos, the largest value, which breaks the chain of
    // comparisons; the order check therefore also proves that each operator is present.
    EXPECT_TRUE(gs < sl && sl < rm && rm < rl && rl < st && st < gr) << ps;
    // Showing a string leaves the current point at its end, so the stroke first moves down by 2
    // and then runs back with a negative x.
    EXPECT_NE(after.find("\n0 2 rmoveto\n-"), std::string::npos) << "down from the end of the string:\n" << ps;
    EXPECT_NE(after.find(" 0 rlineto"), std::string::npos) << "a horizontal stroke back to the start:\n" << ps;
}

TEST_F(TextPostScriptTest, FullyJustifiedLinesSpreadTheirBlanksButNotTheLast) {
    SVText* text = Caption("spread words over several lines here, and a last one");
    // The width is 120 pixels, far too narrow for the sentence, so it takes several lines.
    text->SetWrapWidth(1800);
    {
        SVUndoSuspender quiet(&doc);
        text->SetJustificationSetting(2);
    }
    const std::string ps = Written(text);
    ASSERT_GE(Count(ps, "nl"), 2u) << ps;
    EXPECT_GE(Count(ps, "ws"), 2u) << "lines narrower than the widest are spread:\n" << ps;
    // A line is written with either "ws" or "show", and "nl" stands only between lines. Three
    // lines, for example, have two "nl" and three segments.
    EXPECT_EQ(Count(ps, "ws") + Count(ps, "show"), Count(ps, "nl") + 1) << "one segment a line:\n" << ps;
    EXPECT_NE(ps.find("(last one)show"), std::string::npos) << "the last line is not spread:\n" << ps;

    // The output still holds the first caption, whose spread lines would otherwise be counted
    // again.
    output.clear();
    SVText* one = Caption("unbroken", DPoint{6000, 1500});
    one->SetWrapWidth(1800);
    EXPECT_EQ(Count(Written(one), "ws"), 0u) << "a line without inner blanks is not spread";
}

TEST_F(TextPostScriptTest, NothingForAnInvisibleText) {
    SVText* text = Caption("hidden");
    text->SetVisible(false);
    // Not even the opening and closing of a text block are written.
    EXPECT_EQ(Written(text), "");
}

} // namespace
