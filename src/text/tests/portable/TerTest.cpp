// The styled text engine without a window: contents and their conversions, keys, word moves,
// the clipboard blocks (written, read back and refused when malformed), style changes and the
// hit testing of its pixel caches.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "text/portable/Ter.h"

namespace {

// Fonts whose ascent is 0.8 and descent 0.2 of the size; one document unit a pixel; bytes 0x81
// to 0x9F lead double-byte characters; a clipboard of its own.
class TestHost : public TerHost {
public:
    void FontMetrics(int16_t, double wholeSize, uint8_t, double& ascent, double& descent) override {
        ascent = wholeSize * 0.8;
        descent = wholeSize * 0.2;
    }
    double SmallerSize(double size) override { return size * 0.9; }
    bool IsEditable() override { return editable; }
    void CannotChange() override { ++alerts; }
    void Beep() override { ++beeps; }
    void PutClipboard(const TerClip& c) override { clip = c; }
    // Each host has its own clipboard, so a test that pastes from one engine into another copies
    // the clip across first.
    TerClip GetClipboard() override { return clip; }
    std::string FontName(int16_t font) override { return font == 0 ? "Arial" : "Times"; }
    // -1 stands for a font this host doesn't know.
    int16_t FontNumber(const std::string& name) override {
        return name == "Arial" ? 0 : name == "Times" ? 1 : -1;
    }
    bool IsLeadByte(uint8_t b) override { return b >= 0x81 && b <= 0x9F; }

    bool editable = true;
    int alerts = 0, beeps = 0;
    TerClip clip;
};

TerStyle PlainStyle(double size = 200) {
    TerStyle s;
    s.size = size;
    return s;
}

// The host is declared before the engine because members are built in that order and the engine
// takes a reference to it. The plain style is set before the contents, which come without runs and
// so appear in it.
struct Engine {
    TestHost host;
    Ter ter{host};
    explicit Engine(const std::string& text = "", const std::vector<int16_t>& starts = {}) {
        ter.ResetStyles(PlainStyle());
        ter.SetContents(text, {}, starts);
    }
    std::string Text() const { return ter.GetText(); }
    void Type(const std::string& keys) {
        // The cast matters for double-byte text: where char is signed, 0x82 would otherwise arrive
        // as a negative key.
        for (char c : keys) ter.Key(static_cast<uint8_t>(c), false, false);
    }
};

TEST(TerTest, ContentsGiveTextLineStartsFlatIndicesAndUnits) {
    Engine one("abc");
    EXPECT_EQ(one.ter.GetLineStarts(), (std::vector<int16_t>{0}));
    EXPECT_EQ(one.Text(), "abc\r") << "the loaded last line keeps a hard line end";
    EXPECT_EQ(one.ter.FlatIndex({0, 3}), 3);
    // Takes the hard end off the last line, as later tests do when they need a text without a
    // closing return.
    one.ter.TrimTrailingSpace();
    EXPECT_EQ(one.Text(), "abc");

    Engine two("ab\rcd");
    ASSERT_EQ(two.ter.LineCount(), 2);
    // Flat indices count the return as one place: a 0, b 1, return 2, c 3.
    EXPECT_EQ(two.ter.FlatIndex({1, 0}), 3);
    EXPECT_EQ(two.ter.GetLineStarts(), (std::vector<int16_t>{0, 3}));
    EXPECT_EQ(two.Text(), "ab\rcd\r");
    EXPECT_EQ(two.ter.PositionOfIndex(3), (TerPosition{1, 0}));
    // An index past the end is held at the end of the last line.
    EXPECT_EQ(two.ter.PositionOfIndex(99), (TerPosition{1, 2}));

    // 0x82 lies in the host's lead-byte range and joins with 0xA0, so three bytes make two units
    // and x is unit 1.
    Engine wide(std::string("\x82\xa0x"));
    EXPECT_EQ(wide.ter.LineLength(0), 2) << "a double-byte character is one unit";
    EXPECT_EQ(wide.Text().size(), 4u); // three bytes and the hard line end
    EXPECT_EQ(wide.ter.UnitIndexOfByte(2), 1);
    EXPECT_EQ(wide.ter.UnitIndexOfByte(1), 1) << "inside a double-byte character: the next unit";
}

TEST(TerTest, LineStartsSplitWhereListedAndNeverBeforeTheFirstCharacter) {
    // The text object's own list holds line ends, the last one the length; the engine's list
    // begins with 0. Neither gives an empty first line.
    Engine ends("abcdef", {3, 6});
    // 6 is the length of the text and opens no empty third line.
    ASSERT_EQ(ends.ter.LineCount(), 2);
    EXPECT_FALSE(ends.ter.HardLineEnd(0)) << "a listed start not after a carriage return is a wrap";
    EXPECT_EQ(ends.ter.LineLength(0), 3);
    // The leading 0 opens no empty first line, so both forms of the list split the text alike.
    Engine starts("abcdef", {0, 3});
    ASSERT_EQ(starts.ter.LineCount(), 2);
    EXPECT_EQ(starts.ter.LineLength(0), 3);
    Engine round("ab\rcd");
    // Text and line starts taken from one engine and loaded into another must give the same text
    // back.
    Engine again(round.Text(), round.ter.GetLineStarts());
    EXPECT_EQ(again.Text(), round.Text());
}

TEST(TerTest, TrimmingRemovesTrailingSpaceAndEmptyLines) {
    // Two spaces and two returns go, and with them the hard end, so no "\r" is left after the "a".
    Engine e("a  \r\r");
    e.ter.TrimTrailingSpace();
    EXPECT_EQ(e.ter.LineCount(), 1);
    EXPECT_EQ(e.Text(), "a");
    EXPECT_FALSE(e.ter.HardLineEnd(0));
    EXPECT_FALSE(Engine(" \r ").ter.HasText());
    EXPECT_TRUE(Engine(" x").ter.HasText());
}

TEST(TerTest, TypingReturnBackspaceAndDelete) {
    Engine empty;
    empty.Type(" ");
    EXPECT_EQ(empty.ter.LineLength(0), 0) << "a leading space is refused";
    empty.Type("ab");
    EXPECT_EQ(empty.ter.Caret(), (TerPosition{0, 2}));

    // Loading keeps leading spaces that typing into an empty text refuses, so this line has an
    // indent of two.
    Engine split("  abxy");
    split.ter.SetCaret(0, 4);
    split.ter.Key(kTerReturn, false, false);
    ASSERT_EQ(split.ter.LineCount(), 2);
    // Return breaks between b and x and repeats the indent on the new line, with the caret behind
    // it at column 2.
    EXPECT_EQ(split.Text(), "  ab\r  xy\r");
    EXPECT_EQ(split.ter.Caret(), (TerPosition{1, 2}));
    split.ter.SetCaret(0, 0);
    split.ter.Key(kTerReturn, false, false);
    EXPECT_EQ(split.ter.LineCount(), 2) << "Return at the very start does nothing";

    Engine join("ab\rcd");
    join.ter.TrimTrailingSpace(); // the second line now ends by wrapping
    join.ter.SetCaret(1, 0);
    join.ter.Key(kTerBackspace, false, false);
    ASSERT_EQ(join.ter.LineCount(), 1);
    EXPECT_EQ(join.Text(), "abcd");
    EXPECT_FALSE(join.ter.HardLineEnd(0)) << "the first line takes the second's flag";

    Engine end("ab");
    end.ter.SetCaret(0, 2);
    // Delete at the end of the last line has nothing to join and leaves the text alone; the
    // Backspace after it takes the b.
    end.ter.Key(kTerDelete, false, false);
    EXPECT_EQ(end.Text(), "ab\r");
    end.ter.Key(kTerBackspace, false, false);
    EXPECT_EQ(end.Text(), "a\r");
}

TEST(TerTest, DeletingSelectionsOverLines) {
    Engine middle("abc\rdef\rghi");
    // b is index 1, the returns are 3 and 7, and i is 10. Everything from b to h goes and three
    // lines become one.
    middle.ter.SetSelection(1, 10); // b .. between h and i
    middle.ter.Key(kTerBackspace, false, false);
    EXPECT_EQ(middle.Text(), "ai\r");
    EXPECT_EQ(middle.ter.Caret(), (TerPosition{0, 1}));

    Engine whole("abc\rdef\rghi");
    whole.ter.TrimTrailingSpace();
    // Both lines go completely and leave no empty line behind, and the first keeps the hard end it
    // had.
    whole.ter.SetSelection(4, 11); // the start of line 2 to the end of line 3
    whole.ter.Key(kTerDelete, false, false);
    EXPECT_EQ(whole.ter.LineCount(), 1);
    EXPECT_EQ(whole.Text(), "abc\r");

    Engine locked("abc");
    locked.host.editable = false;
    locked.ter.Key('x', false, false);
    // Each refused key reports once, hence two alerts, and the arrow below adds none.
    locked.ter.Key(kTerBackspace, false, false);
    EXPECT_EQ(locked.Text(), "abc\r");
    EXPECT_EQ(locked.host.alerts, 2);
    locked.ter.Key(kTerLeft, false, false); // caret moves stay possible
    EXPECT_EQ(locked.host.alerts, 2);
}

TEST(TerTest, ArrowsWordMovesAndShiftSelection) {
    // Columns are a 0, b 1, space 2, x 3, y 4 and the end 5. Control-Right from 1 passes the rest
    // of "ab" and the space to reach 3.
    Engine e("ab xy");
    e.ter.TrimTrailingSpace();
    struct Case {
        int32_t from;
        int32_t key;
        bool control;
        int32_t to;
    } cases[] = {
        {5, kTerRight, true, 3}, // at the end of the last line: back to the start of xy
        {1, kTerRight, true, 3},
        {5, kTerLeft, true, 3},
        {3, kTerLeft, true, 0},
        {2, kTerLeft, false, 1},
        {5, kTerRight, false, 5},
        {3, kTerHome, false, 0},
        {1, kTerEnd, false, 5},
    };
    for (const Case& c : cases) {
        e.ter.SetCaret(0, c.from);
        // The second argument is shift and the third control; both are bool, so swapping them
        // would still compile.
        e.ter.Key(c.key, false, c.control);
        EXPECT_EQ(e.ter.Caret().column, c.to) << "from " << c.from << " key " << c.key;
    }
    e.ter.SetCaret(0, 0);
    e.ter.Key(kTerRight, true, false);
    e.ter.Key(kTerRight, true, false);
    ASSERT_TRUE(e.ter.HasSelection());
    EXPECT_EQ(e.ter.SelectionStart(), 0);
    EXPECT_EQ(e.ter.SelectionEnd(), 2);
    // Right without shift gives up the selection and leaves the caret at its end, column 2,
    // instead of moving on to 3.
    e.ter.Key(kTerRight, false, false);
    EXPECT_FALSE(e.ter.HasSelection());
    EXPECT_EQ(e.ter.Caret().column, 2);
}

TEST(TerTest, CopyWritesTheStyleBlockAndPasteReadsItBack) {
    Engine e("a\rb");
    e.ter.TrimTrailingSpace();
    // a is index 0, the return 1 and b 2, so just the b is turned bold.
    e.ter.SetSelection(2, 3);
    TerStyle bold = PlainStyle();
    bold.face = 1;
    e.ter.SetStyle(kTerFace, bold);
    e.ter.SetSelection(0, 3);
    e.ter.CutOrCopy(false);
    // The engine's single return becomes a return and a line feed on the clipboard.
    EXPECT_EQ(e.host.clip.text, std::string("a\r\nb"));
    TerScrap scrap;
    ASSERT_TRUE(TerScrap_Read(e.host.clip.styl, scrap));
    ASSERT_EQ(scrap.entries.size(), 2u);
    EXPECT_EQ(scrap.text, std::string("a\r\nb"));
    // One style index for each byte of the clip text, the two bytes of the line break included;
    // the bold b is the fourth.
    EXPECT_EQ(scrap.styles, (std::vector<uint8_t>{0, 0, 0, 1}));
    EXPECT_EQ(scrap.entries[1].face, 1);
    // 20 bytes at the front, two entries of 266 and 28 more for the two lines of text: 20 + 532 +
    // 28 = 580.
    EXPECT_EQ(e.host.clip.styl.size(), 20u + 266u * 2u + 2u * (2u * (2u + 2u) + 6u));

    Engine target("xy");
    target.ter.TrimTrailingSpace();
    target.host.clip = e.host.clip;
    target.ter.SetCaret(0, 2);
    target.ter.Paste();
    EXPECT_EQ(target.Text(), "xya\rb\r") << "both lines of a break get hard line ends";
    const std::vector<EditorStyleRun> runs = target.ter.GetRuns();
    ASSERT_EQ(runs.size(), 2u);
    // x 0, y 1, a 2, return 3, b 4: the bold run begins at the b, so the style came through with
    // the text.
    EXPECT_EQ(runs[1].start, 4);
    EXPECT_EQ(runs[1].face, 1);

    const std::vector<EditorStyleRun> clipRuns = Text_EditorRunsFromClip(e.host.clip.styl, e.host);
    ASSERT_EQ(clipRuns.size(), 2u);
    EXPECT_EQ(clipRuns[0].end, 2);
    EXPECT_EQ(clipRuns[1].face, 1);
}

TEST(TerTest, PastingPlainTextBreaksLinesAndDropsLeadingSpacesAtTheStart) {
    Engine e("ab");
    // The line would end by wrapping without the paste, so the hard ends checked below come from
    // the pasted break.
    e.ter.TrimTrailingSpace();
    e.host.clip.text = "x\r\ny";
    e.ter.SetCaret(0, 2);
    e.ter.Paste();
    ASSERT_EQ(e.ter.LineCount(), 2);
    EXPECT_EQ(e.Text(), "abx\ry\r");
    EXPECT_TRUE(e.ter.HardLineEnd(0));
    EXPECT_TRUE(e.ter.HardLineEnd(1));

    Engine start;
    // At the very start the two spaces are dropped and the line they leave empty goes too, which
    // makes "hi" the first line.
    start.host.clip.text = "  \r\nhi";
    start.ter.Paste();
    EXPECT_EQ(start.Text(), "hi\r");
}

TEST(TerTest, MalformedStyleBlocksAreRefusedAndPastedAsPlainText) {
    Engine source("ab");
    source.ter.SetSelection(0, 2);
    source.ter.CutOrCopy(false);
    const std::vector<uint8_t> good = source.host.clip.styl;
    // Overwrites four bytes in a copy of a block that reads well. The good block stays as it is,
    // so each bad one differs from it in a single field.
    auto patched = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> b = good;
        std::memcpy(&b[at], &value, 4);
        return b;
    };
    auto sized = [&](uint16_t size) {
        std::vector<uint8_t> b = good;
        // A 16-bit field inside the first entry: the entries start after 20 bytes, and this one
        // lies 258 bytes into its entry. Both 0 and 20000 must be refused for it.
        std::memcpy(&b[20 + 258], &size, 2);
        return b;
    };
    // The first two are too short, an empty block and one of 19 bytes, one less than the 20 at the
    // front. The others keep the full length and carry one value that doesn't fit.
    const std::vector<std::vector<uint8_t>> bad = {
        {}, std::vector<uint8_t>(good.begin(), good.begin() + 19), patched(4, 0xFFFFFF00u), patched(12, 5000),
        patched(16, 256), patched(16, 3), patched(8, 1), sized(0), sized(20000),
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        TerScrap scrap;
        EXPECT_FALSE(TerScrap_Read(bad[i], scrap)) << "block " << i;
        Engine target;
        target.host.clip.styl = bad[i];
        target.host.clip.text = "ok";
        // A refused style block doesn't stop the paste: the engine falls back on the clip's plain
        // text.
        target.ter.Paste();
        EXPECT_EQ(target.Text(), "ok\r") << "block " << i;
    }
    TerScrap scrap;
    // The unpatched block still reads, so the refusals above come from the patches and not from
    // the block they were made from.
    EXPECT_TRUE(TerScrap_Read(good, scrap));
}

TEST(TerTest, StylesMetricsAndFaceChanges) {
    Engine e("abc");
    const TerStyle plain = e.ter.StyleOf(0);
    TerStyle s = PlainStyle();
    s.face = kTerSuperscript;
    const TerStyle super = e.ter.CreateNewFont(s);
    s.face = kTerSubscript;
    const TerStyle sub = e.ter.CreateNewFont(s);
    // Raising text makes its line taller than plain text of the same size, while the smaller
    // subscript fits in a lower one.
    EXPECT_GT(super.lineHeight, plain.lineHeight);
    EXPECT_GT(super.ascent, plain.ascent);
    EXPECT_LT(sub.lineHeight, plain.lineHeight);
    // Half a unit gives an ascent of 0.5 * 0.8 = 0.4, which leaves nothing as a whole number.
    EXPECT_THROW(e.ter.CreateNewFont(PlainStyle(0.5)), TerFontError) << "an ascent of 0";

    e.ter.SetSelection(0, 3);
    TerStyle face = PlainStyle();
    face.face = kTerSubscript;
    e.ter.SetStyle(kTerFace, face);
    face.face = kTerSuperscript;
    e.ter.SetStyle(kTerFace, face);
    EXPECT_EQ(e.ter.GetRuns()[0].face, kTerSuperscript) << "superscript replaces subscript";
    face.face = 0x60;
    e.ter.SetStyle(kTerFace, face);
    EXPECT_EQ(e.ter.GetRuns()[0].face, 0x60);

    // Bold with no selection, then typing: two bold units; a caret move drops the pending style.
    Engine t("x");
    t.ter.TrimTrailingSpace();
    t.ter.SetCaret(0, 1);
    TerStyle bold = PlainStyle();
    bold.face = 1;
    // With no selection there is no text to change, so the style waits for the characters typed
    // next.
    t.ter.SetStyle(kTerFace, bold);
    t.Type("yz");
    std::vector<EditorStyleRun> runs = t.ter.GetRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].start, 1);
    EXPECT_EQ(runs[1].face, 1);
    // The caret stands after a bold z, so asking for bold again means plain for what comes next;
    // the text already there is not touched.
    t.ter.SetStyle(kTerFace, bold);
    EXPECT_EQ(t.ter.CurrentStyle().face, 0) << "a second press toggles the pending face off";
    // Left and Right bring the caret back to the same place, so what changes here is just the
    // pending style, not the position.
    t.ter.Key(kTerLeft, false, false);
    t.ter.Key(kTerRight, false, false);
    EXPECT_EQ(t.ter.PendingMask(), 0u);
    t.Type("w");
    EXPECT_EQ(t.ter.GetRuns().back().face, 1) << "the style of the character before the caret";
}

// Fonts 0 (character set 0), 1 (128, the system's input-method script), 5 (161, on the font
// menu) and 9 (177, known to the system only).
class KeyboardHost : public TestHost {
public:
    uint8_t FontCharSet(int16_t font) override {
        return font == 1 ? 128 : font == 5 ? 161 : font == 9 ? 177 : 0;
    }
    uint8_t SystemCharSet() override { return 128; }
    // Calls back into the engine while it is still switching, as a system does that reports the
    // language change at once. The engine has to ignore that report, or the switch would change
    // the font that caused it. The ter pointer must be set before any style change that can lead
    // here.
    void FollowCharSet(bool plain) override {
        follows.push_back(plain);
        ter->MatchFontToKeyboard(161); // a language change reported while switching
    }
    // For 161 the two lookups answer differently, 5 here and 6 below, so the font applied shows
    // which one the engine took. 177 is known to the second alone.
    int16_t MenuFontOfCharSet(uint8_t c) override { return c == 161 ? 5 : -1; }
    int16_t FontOfCharSet(uint8_t c) override { return c == 161 || c == 177 ? int16_t(c == 161 ? 6 : 9) : -1; }
    void ApplyFont(int16_t font) override { applied.push_back(font); }

    Ter* ter = nullptr;
    std::vector<bool> follows;
    std::vector<int16_t> applied;
};

TEST(TerTest, KeyboardFollowsTheFontAndTheFontFollowsTheKeyboard) {
    // The engine needs the host when it is built, so the host gets its pointer back to the engine
    // afterwards.
    KeyboardHost host;
    Ter ter(host);
    host.ter = &ter;
    ter.ResetStyles(PlainStyle());
    ter.SetContents("ab", {}, {});
    ter.RememberKeyboardCharSet();
    TerStyle japanese = PlainStyle();
    japanese.font = 1;
    // Puts font 1 among the engine's styles. Both host lookups give -1 for 128, so the 1 expected
    // for it below can just come from there.
    ter.CreateNewFont(japanese);

    // 161 takes the menu's font 5 ahead of 6, 177 falls through to font 9, and for 200 neither
    // lookup has a font.
    const struct {
        uint8_t charSet;
        int16_t font; // -1: nothing applied
    } cases[] = {{128, 1}, {0, -1}, {161, 5}, {177, 9}, {200, -1}};
    for (const auto& c : cases) {
        host.applied.clear();
        ter.MatchFontToKeyboard(c.charSet);
        EXPECT_EQ(host.applied, c.font < 0 ? std::vector<int16_t>{} : std::vector<int16_t>{c.font})
            << int(c.charSet);
    }

    // A font of the input-method script at the insertion point opens the input method once;
    // the language change that the switch itself reports changes no font.
    host.applied.clear();
    ter.SetCaret(0, 2);
    ter.SetStyle(kTerFont, japanese);
    // One call, with false for an input-method script. During it the host reported 161, which in
    // the loop above applied font 5 and here must apply nothing.
    EXPECT_EQ(host.follows, (std::vector<bool>{false}));
    EXPECT_TRUE(host.applied.empty()) << "nothing while the engine switches the keyboard";
    // The mark that shuts out such reports has to be cleared after the switch, or later language
    // changes would be ignored as well.
    EXPECT_FALSE(ter.Busy());
    ter.Key('x', false, false);
    EXPECT_EQ(host.follows.size(), 1u) << "the same character set switches nothing";
    ter.SetStyle(kTerFont, PlainStyle());
    EXPECT_EQ(host.follows, (std::vector<bool>{false, true})) << "a plain layout for font 0";
}

// The byte length is kept between edits instead of counted on every key; after each kind of
// edit it must still be the length of the text, or the cap would let too much in or refuse too
// early.
TEST(TerTest, ByteLengthFollowsEveryKindOfEdit) {
    Engine e("  indented\rsecond line");
    // Compares the kept length with a fresh count of the text. It runs after each kind of edit, so
    // a wrong count is named by the step that caused it.
    const auto expectLength = [&](const char* after) {
        EXPECT_EQ(e.ter.ByteLength(), static_cast<int32_t>(e.Text().size())) << "after " << after;
    };
    expectLength("loading");
    // Column 10 is the end of "  indented", and its two spaces are the indent that the Return
    // below copies, which adds three bytes with the break.
    e.ter.SetCaret(0, 10);
    e.Type("abc");
    expectLength("typing");
    e.ter.Key(kTerReturn, false, false);
    expectLength("a line break that carries the indent");
    e.Type("x\x82\xa0y");
    expectLength("typing a double-byte character");
    // The first takes the y, one byte, and the second the character before it, two bytes for one
    // key.
    e.ter.Key(kTerBackspace, false, false);
    e.ter.Key(kTerBackspace, false, false);
    expectLength("backspaces over a double-byte character");
    e.ter.SetCaret(1, 0);
    // Joining removes no visible character, but the return between the lines no longer counts.
    e.ter.Key(kTerBackspace, false, false);
    expectLength("joining two lines");
    e.ter.SetSelection(2, 9);
    e.Type("Q");
    expectLength("typing over a selection");
    e.host.clip.text = "pasted\r\ntwo lines";
    e.ter.Paste();
    expectLength("pasting");
    // The pasted break lies at index 9, so this selection reaches over it.
    e.ter.SetSelection(3, 20);
    e.ter.Key(kTerDelete, false, false);
    expectLength("deleting a selection across lines");
    // The column is far past the end and is held there, so the spaces typed next are trailing ones
    // for the trim to remove.
    e.ter.SetCaret(e.ter.LineCount() - 1, 0x7FFF);
    e.Type("   ");
    e.ter.TrimTrailingSpace();
    expectLength("trimming");
    e.ter.SetContents("new", {}, {});
    expectLength("new contents");

    // A text two bytes short of the cap takes a line break and one character after it.
    Engine full(std::string(kTerMaxBytes - 2, 'a'));
    // Loading leaves a hard end that counts as a byte; with it gone the text is exactly two bytes
    // short of the cap.
    full.ter.TrimTrailingSpace();
    full.ter.SetCaret(0, kTerMaxBytes);
    full.ter.Key(kTerReturn, false, false);
    // The return took one of the two free bytes and b takes the other, so c is refused with the
    // single beep.
    full.Type("bc");
    EXPECT_EQ(full.ter.ByteLength(), kTerMaxBytes);
    EXPECT_EQ(full.Text().size(), size_t(kTerMaxBytes));
    EXPECT_EQ(full.host.beeps, 1);
}

TEST(TerTest, LongTextsAreCappedAndStyleTablesPastTwoHundredFiftySixEntriesKeepTheirStyles) {
    Engine e(std::string(kTerMaxBytes - 2, 'a'));
    e.ter.TrimTrailingSpace();
    e.ter.SetCaret(0, kTerMaxBytes);
    e.Type("bcd");
    EXPECT_EQ(e.ter.ByteLength(), kTerMaxBytes);
    // b and c fill the last two bytes and d is refused.
    EXPECT_EQ(e.host.beeps, 1);
    e.host.clip.text = "more";
    e.ter.Paste();
    // A paste keeps to the cap as well: nothing of "more" fits.
    EXPECT_EQ(e.ter.ByteLength(), kTerMaxBytes);

    Engine many(std::string(300, 'a'));
    many.ter.TrimTrailingSpace();
    for (int32_t i = 0; i < 300; ++i) {
        many.ter.SetSelection(i, i + 1);
        // Every character gets a size of its own, 100 to 399, so no two neighbours can share a
        // run.
        TerStyle s = PlainStyle(100 + i);
        many.ter.SetStyle(kTerSize, s);
    }
    const std::vector<EditorStyleRun> runs = many.ter.GetRuns();
    ASSERT_EQ(runs.size(), 300u);
    // An index kept in one byte would fold 299 onto 43 and give the last character another's size.
    EXPECT_EQ(runs[299].size, 399.0);
}

TEST(TerTest, HitTestingReadsTheCaches) {
    Engine e("ab\rcd");
    e.ter.frame = Rect{10, 10, 50, 60};
    e.ter.lineTops = {10, 30, 50};
    e.ter.boundaryX = {{10, 20, 30}, {10, 20, 30}};
    e.ter.drawingArea = Rect{0, 0, 400, 400};
    struct Case {
        int32_t y, x;
        TerPosition at;
    } cases[] = {
        {0, 20, {0, 0}},   // more than 4 pixels above the frame
        {60, 5, {1, 2}},   // 4 pixels or more below it: the end of the last line
        {15, 100, {0, 2}}, // right of the line's end
        {15, 15, {0, 0}},  // exactly between two boundaries: the left one
        {35, 21, {1, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(e.ter.PositionAtPoint(c.y, c.x), c.at) << c.y << "," << c.x;
    // The frame counts as hit 4 pixels beyond its edges, with the near side included and the far
    // side not: 6 is 10 - 4 and hits, while 54 is 50 + 4 and misses.
    EXPECT_TRUE(e.ter.HitsFrame(Point{6, 6}));
    EXPECT_FALSE(e.ter.HitsFrame(Point{54, 30}));
    // The handle starts 4 pixels right of the frame's edge at 60 and is 5 wide, so 64 to 69.
    const Rect h = e.ter.HandleRect();
    EXPECT_EQ(h.left, 64);
    EXPECT_EQ(h.right, 69);
    // With the area ending at 66 the handle would stick out by 3 pixels, so it is placed to end at
    // the area's edge.
    e.ter.drawingArea.right = 66; // the frame touches the area's right edge
    const Rect inside = e.ter.HandleRect();
    EXPECT_EQ(inside.right, 66);
    EXPECT_EQ(inside.bottom - inside.top, 10);
    EXPECT_EQ(e.ter.XOfColumn(1, 0, 1), 25);
}

} // namespace
