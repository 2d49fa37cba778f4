// Laying texts out in their drawing: captions broken for their wrap width and keeping their
// lines, labels centred on their atoms, character boxes for bonds and clicks, and the result
// captions of commands.
#include <gtest/gtest.h>

#include <windows.h>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "document/ObjectHighlighter.h"
#include "document/ObjectServices.h"
#include "framework/AppFrame.h"
#include "framework/Port.h"
#include "framework/FontManager.h"
#include "text/FontTextMeasurer.h"
#include "text/RunFonts.h"
#include "text/SVText.h"
#include "text/tests/TextStandIns.h"

namespace {

// Lays texts out with the services' geometry pass over a measurer of fixed widths, so line breaks,
// character boxes and label positions can be worked out by hand and compared exactly. A test
// builds a text, calls Update to lay it out, then reads the results; after a change it calls
// Invalidate before the next Update. Captions stand free on the page, while labels are created
// through an atom and get their position from it. The tests of the font measurer do without this
// fixture and ask the system's real fonts.
class TextLayoutTest : public ::testing::Test {
protected:
    TextLayoutTest() {
        Text_InstallServices();
        Text_LayoutPass() = Text_GeometryPass; // geometry only: the fixed widths draw no glyphs
        // At size 150 every character is 10 units wide (150 / 15), which is the base of the
        // expected numbers in the tests.
        doc.MutableSettings()[SVSettingId::CaptionSize] = SVSettingValue::FromDouble(150.0);
        doc.MutableSettings()[SVSettingId::CaptionFont] = SVSettingValue::FromInt(4);
        // At scale 1 a document unit is a pixel, so pixel values can be compared with document
        // values directly.
        page()->View()->scale = 1.0;
        page()->SetExtentRect(DRect{0, 0, 10000, 10000});
    }
    SVDrawing* page() { return doc.Drawings()[0].get(); }
    SVText* Caption(const std::string& characters, double wrap = 0) {
        SVText* text = Drawing_CreateText(page(), nullptr, -1);
        // The suspender lasts until the function returns, so placing and filling the caption
        // leaves no undo records behind.
        SVUndoSuspender quiet(&doc);
        text->SetPositionNoUndo(DPoint{1000, 1000});
        text->SetWrapWidth(wrap);
        text->SetText(characters);
        return text;
    }

    textstandin::Scope standIns;
    textstandin::MeasuringScope measuring;
    Document doc;
};

TEST_F(TextLayoutTest, CaptionBreaksForItsWrapWidthAndKeepsItsLines) {
    // "ab cd" needs 50 units and the limit is 45, so the text breaks after each blank. A line
    // start entry is the index where the next line begins, and the last entry is the length of the
    // text: 3, 6, 8.
    SVText* text = Caption("ab cd ef", 45);
    text->Update();
    EXPECT_EQ(text->LineStarts(), (std::vector<int16_t>{3, 6, 8}));
    EXPECT_EQ(text->LineHeights().size(), 3u);
    // A width of 0 sets no limit. The text would then fit on one line, so the three lines can only
    // come from the stored line starts.
    text->SetWrapWidth(0);
    text->Invalidate();
    text->Update();
    EXPECT_EQ(text->LineStarts(), (std::vector<int16_t>{3, 6, 8})) << "stored lines that fit are kept";
    DRect bounds;
    text->GetBounds(bounds);
    // The widest line counts 20 units, two characters without the blank that ends it. With a
    // margin of 80 on both sides the box runs from 920 to 1100.
    EXPECT_EQ(bounds.left, 1000 - 80) << "the frame box holds the lines and a margin";
    EXPECT_EQ(bounds.right, 1000 + 20 + 80);
}

TEST_F(TextLayoutTest, CharacterBoxesServeClicks) {
    SVText* text = Caption("ab");
    text->Update();
    ASSERT_EQ(text->CharBoxes().size(), 2u);
    // Rectangles are given as top, left, bottom, right and points as y, x. The position is on the
    // baseline: the box reaches up by the cap height of 105 (0.7 of 150), and the second character
    // starts 10 units to the right of the first.
    EXPECT_EQ(text->CharBox(1), (DRect{1000 - 105, 1010, 1000, 1020}));
    EXPECT_EQ(text->PartAt(DPoint{950, 1015}), 1);
    // At x 1500 the point is to the right of both boxes, and the second box, ending at 1020, is
    // the closer one.
    EXPECT_EQ(text->PartAt(DPoint{950, 1500}), 1) << "the nearer box";
    EXPECT_EQ(text->CharBox(7), text->FrameBox()) << "out of range: the frame box";
}

TEST_F(TextLayoutTest, OneLetterLabelIsCentredOnItsAtom) {
    // The point is y 2000, x 3000, so the label's x is checked against 3000 and its y against
    // 2000.
    SVAtom* atom = page()->CreateAtom(DPoint{2000, 3000}, nullptr, -1);
    auto* label = dynamic_cast<SVText*>(atom->CreateLabel(nullptr));
    ASSERT_NE(label, nullptr);
    label->SetText("N");
    label->Update();
    EXPECT_EQ(label->JustificationSetting(), 0) << "a one-letter label is left justified";
    // The ink starts 1 unit into the character and is 9 wide, so its centre is 5.5 from the start
    // and the label begins at 2994.5.
    EXPECT_DOUBLE_EQ(label->Position().x, 3000 - (0.9 * 10 / 2 + 0.1 * 10)) << "the ink centre over the atom";
    // Y grows downwards, so a baseline at 2052.5 puts capitals of height 105 between 1947.5 and
    // 2052.5, evenly around the atom.
    EXPECT_DOUBLE_EQ(label->Position().y, 2000 + 105 / 2.0) << "half the cap height below";
    const DRect box = label->CharBox(0);
    // The box spans the full width of the character and not just its ink, so its centre is about
    // half a unit off the atom; the tolerance allows for that.
    EXPECT_NEAR((box.left + box.right) / 2, 3000, 1.0);
}

// The fixed widths with bearings: every character of 10 units has its ink from 3 to 8 (a left
// bearing of 3, ink 5 wide, a right bearing of 2), so its ink centre lies 5.5 from its start.
class BearingMeasurer : public textstandin::FixedMeasurer {
public:
    bool CharABC(const TextFontKey& key, char, double& left, double& ink, double& right) override {
        const double width = key.size / 15.0;
        left = 0.3 * width, ink = 0.5 * width, right = 0.2 * width;
        return true;
    }
};

TEST_F(TextLayoutTest, LabelCentresTheInkOfItsAtomSymbolByTheFontsBearings) {
    BearingMeasurer bearings;
    // The measurer is held by pointer and asked during Update, so it has to be set before the
    // first label is laid out and must stay alive through the loop.
    Text_Measurer() = &bearings;
    struct Case {
        const char* name;
        const char* characters;
        int32_t atomType;
        double x; // the label's position for an atom at 3000
    };
    // A left label is placed by its start: the ink centre is 5.5 in, giving 2994.5, and a leading
    // blank adds its 10 units, giving 2984.5. A right label is placed by its end: the ink centre
    // of the last character is 2.5 + 2 = 4.5 before the end, giving 3004.5.
    const Case cases[] = {
        {"one letter: its own ink centre", "N", NodeType::LabelLeft, 3000 - (3 + 5 / 2.0)},
        {"left: the first character", "OH", NodeType::LabelLeft, 3000 - (3 + 5 / 2.0)},
        {"left: a leading blank is passed over", " N", NodeType::LabelLeft, 3000 - (10 + 3 + 5 / 2.0)},
        {"right: the last character, from the end", "HO", NodeType::LabelRight, 3000 + (5 / 2.0 + 2)},
    };
    for (const Case& c : cases) {
        SVAtom* atom = page()->CreateAtom(DPoint{2000, 3000}, nullptr, -1);
        // The node type decides which end of the label belongs to the atom, so it is set before
        // the label is created and laid out.
        atom->nodeType = c.atomType;
        auto* label = dynamic_cast<SVText*>(atom->CreateLabel(nullptr));
        ASSERT_NE(label, nullptr) << c.name;
        label->SetText(c.characters);
        label->Update();
        EXPECT_DOUBLE_EQ(label->Position().x, c.x) << c.name;
    }
}

TEST_F(TextLayoutTest, ResultCaptionKeepsTheLinesOfTheWindowWidth) {
    // A popup without a border has no frame, so its client area is the full 200 pixels wide.
    HWND window = CreateWindowA("STATIC", "doc", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    VwPort port;
    port.window = window;
    doc.SetPort(&port);
    doc.SetDrawingArea(DRect{0, 0, 10000, 10000});
    App_SetHostWindow(window);

    // The 48 characters take about 480 units at scale 1, more than twice the width of the window,
    // so the caption has to be broken.
    SVText* text = Drawing_AddResultCaption(page(), "one two three four five six seven eight nine ten", {},
                                            DPoint{500, 1000});
    ASSERT_NE(text, nullptr);
    // The window's width is used only for breaking and is not stored as a wrap width, so later
    // layouts depend on the stored line starts.
    EXPECT_EQ(text->WrapWidth(), 0.0);
    EXPECT_GT(text->LineStarts().size(), 1u) << "wider than the window: several lines";
    EXPECT_EQ(text->JustificationSetting(), 1);
    EXPECT_TRUE(text->SelectedParts().all);
    EXPECT_EQ(Objects_ToolState().type, 6) << "the selection tool is current";
    const size_t lines = text->LineStarts().size();
    // This discards the layout; the same number of lines afterwards shows that the break was not
    // lost with it.
    text->Invalidate();
    text->Update();
    EXPECT_EQ(text->LineStarts().size(), lines) << "the lines survive the next layout";

    // The document outlives the local port, so the port is detached from it before the function
    // ends. The window is destroyed last, when neither the application nor the port refers to it.
    App_SetHostWindow(nullptr);
    doc.SetPort(nullptr);
    port.window = nullptr;
    DestroyWindow(window);
}

} // namespace

namespace {

TEST(FontTextMeasurerTest, WidthsAndMetricsInDocumentUnits) {
    FontTextMeasurer fonts;
    const TextFontKey arial{5, 240.0, 0}; // 12 points
    // The last argument is the number of characters to measure.
    const double wide = fonts.StringWidth(arial, "W", 1), narrow = fonts.StringWidth(arial, "i", 1);
    EXPECT_GT(narrow, 0.0);
    EXPECT_GT(wide, 2 * narrow) << "a proportional font";
    TextFontKey twice = arial;
    twice.size = 480.0;
    // Glyph widths are rounded for each size, so twice the size gives twice the width only to
    // within a unit.
    EXPECT_NEAR(fonts.StringWidth(twice, "W", 1), 2 * wide, 1.0) << "widths scale with the size";
    const TextFontMetrics m = fonts.Metrics(arial);
    EXPECT_GT(m.ascent, m.capHeight);
    EXPECT_GT(m.capHeight, 0.0);
    double top = 0, bottom = 0;
    // Extents are measured from the baseline with up as positive: the H gives a top above 0 and
    // the p a bottom below 0.
    ASSERT_TRUE(fonts.GlyphExtents(arial, "Hp", 2, top, bottom));
    EXPECT_GT(top, 0.0);
    EXPECT_LT(bottom, 0.0) << "the descender of p";
}

} // namespace

namespace {

TEST_F(TextLayoutTest, RunsBetweenTextAndEngine) {
    // A run lists its start, font, size, face and colour. It has no end, because it reaches as far
    // as the start of the next run.
    std::vector<TextStyleRun> runs{TextStyleRun{0, 4, 150.0, 0, 3}, TextStyleRun{4, 5, 150.0, 1, 5}};
    const std::vector<EditorStyleRun> engine = Text_EditorRunsFromText(page(), runs);
    ASSERT_EQ(engine.size(), 2u);
    // The engine's ends are inclusive: the second run starts at 4, so the first ends at 3. The
    // last run has no successor and is left open with the largest 32-bit value.
    EXPECT_EQ(engine[0].end, 3);
    EXPECT_EQ(engine[1].end, 0x7FFFFFFF);
    EXPECT_EQ(engine[0].ascent, 120) << "the run's ascent in pixels at scale 1";
    EXPECT_EQ(engine[0].lineHeight, 120 + 30 + 1);

    std::vector<EditorStyleRun> back = engine;
    // The size is cleared before the run is copied, so both runs at start 4 lack one and either
    // would have to fall back to the caption size.
    back[1].size = 0;
    back.push_back(back[1]); // a run at the same start replaces the one before
    back[2].face = 2;
    const std::vector<TextStyleRun> text = Text_RunsFromEditor(&doc, back);
    ASSERT_EQ(text.size(), 2u);
    // Face 2 was set only on the later of the two runs at the same start, so finding it here shows
    // that the later one won.
    EXPECT_EQ(text[1].face, 2);
    EXPECT_EQ(text[1].size, 150.0) << "no size: the caption size";
    EXPECT_EQ(text[1].color, 3) << "no colour port: the default colour";
}

} // namespace

namespace {

// Keeps the rectangles it is given.
class RecordingHighlighter : public ObjectHighlighter {
public:
    // Polygons and outlines are ignored, so the number of stored rectangles counts filled
    // rectangle areas alone.
    void HighlightPolygonArea(SVDrawing*, const VwPolygon&) override {}
    void HighlightRectArea(SVDrawing*, const Rect& rect) override { rects.push_back(rect); }
    void HighlightPolygonOutline(SVDrawing*, const VwPolygon&) override {}
    void HighlightRectOutline(SVDrawing*, const Rect&) override {}
    std::vector<Rect> rects;
};

TEST_F(TextLayoutTest, HighlighterGetsTheBoundsOrTheMarkedCharacter) {
    SVText* caption = Caption("ab");
    RecordingHighlighter whole;
    caption->VisitHitBoxes(whole);
    ASSERT_EQ(whole.rects.size(), 1u);
    EXPECT_EQ(whole.rects[0], caption->GetPixelBounds());

    SVAtom* atom = page()->CreateAtom(DPoint{2000, 3000}, nullptr, -1);
    auto* label = dynamic_cast<SVText*>(atom->CreateLabel(nullptr));
    label->SetText("OH");
    label->Update();
    // Marks the second character, the H, as the selected part; with a bond tool current that
    // character is highlighted and not the whole label.
    label->SelectedParts().parts = {1};
    // The tool state is shared by the whole process, so it is copied here and put back right after
    // the visit, before an assertion can leave the test.
    const SVToolState saved = Objects_ToolState();
    Objects_ToolState().type = 2; // a bond tool
    RecordingHighlighter character;
    label->VisitHitBoxes(character);
    Objects_ToolState() = saved;
    ASSERT_EQ(character.rects.size(), 1u);
    const Rect box = page()->View()->DocRectToPixels(label->CharBox(1));
    // The character's box is converted to pixels first and then widened by 2 on each side, so the
    // margin does not depend on the scale.
    EXPECT_EQ(character.rects[0], (Rect{box.top - 2, box.left - 2, box.bottom + 2, box.right + 2}));
}

} // namespace

namespace {

// The bearings of a glyph add up to its width, and the ink of "O" starts after a left bearing.
TEST(FontTextMeasurerTest, BearingsAddUpToTheWidth) {
    FontTextMeasurer fonts;
    const TextFontKey arial{5, 240.0, 0};
    for (char c : {'O', 'N', 'C', 'l'}) {
        double left = 0, ink = 0, right = 0;
        ASSERT_TRUE(fonts.CharABC(arial, c, left, ink, right)) << c;
        EXPECT_GT(ink, 0.0) << c;
        // The address of a single character is not a terminated string, so the length of 1 is
        // essential. The tolerance of 15 units is one pixel.
        EXPECT_NEAR(left + ink + right, fonts.StringWidth(arial, &c, 1), 15.0) << c << ": within a pixel";
    }
    double left = 0, ink = 0, right = 0;
    ASSERT_TRUE(fonts.CharABC(arial, 'O', left, ink, right));
    EXPECT_GT(left, 0.0);
    EXPECT_LT(ink, fonts.StringWidth(arial, "O", 1));
}

// A bitmap font (Wine's own small bitmap face, added for this process) is told from outline fonts
// by its text metrics.
TEST(FontTextMeasurerTest, BitmapFontsAreToldFromOutlineFonts) {
    // The call returns the number of fonts added, so 0 means failure. Without this font GDI would
    // silently choose a substitute for the face name, and the test would look at another font.
    ASSERT_GT(AddFontResourceExA("Z:\\usr\\share\\wine\\fonts\\smalle.fon", FR_PRIVATE, nullptr), 0);
    auto recordOf = [](const char* face) {
        VwFontRecord record;
        // A negative height asks for the height of the characters rather than of the cell.
        HFONT font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        GetTextMetricsA(dc, &record.metrics);
        // A font must not be deleted while a device context has it selected, so the old one is
        // selected back before both are released.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(font);
        return record;
    };
    const VwFontRecord bitmap = recordOf("Small Fonts"), outline = recordOf("Arial");
    EXPECT_TRUE(Text_IsBitmapFont(&bitmap));
    EXPECT_FALSE(Text_IsBitmapFont(&outline));
    EXPECT_FALSE(Text_IsBitmapFont(nullptr));
    // A private font has to be removed with the same path and flags it was added with.
    RemoveFontResourceExA("Z:\\usr\\share\\wine\\fonts\\smalle.fon", FR_PRIVATE, nullptr);
}

} // namespace
