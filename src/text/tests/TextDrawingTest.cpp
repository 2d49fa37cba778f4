// Drawing texts into ports: the hit mask rendered from the drawn glyphs and copied onto the
// window, hit testing against real ink, several colours drawn directly, shared one-letter
// label masks, and text too small to read drawn as a grey bar.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "framework/AppFrame.h"
#include "framework/BitMap.h"
#include "framework/FontManager.h"
#include "framework/PortDraw.h"
#include "text/SVText.h"
#include "text/TextDrawing.h"
#include "text/portable/TextStyleMaps.h"
#include "text/tests/TextStandIns.h"

namespace {

// Captions and labels are laid out by the real drawing pass at a fixed scale, then drawn into
// 8-bit offscreen ports whose pixels are counted. The page scale of 15 units to a pixel makes
// expected pixel positions easy to work out: 1500 units are 100 pixels.
class TextDrawingTest : public ::testing::Test {
protected:
    TextDrawingTest() {
        App_SetTwipsPerPixel(15.0);
        Text_InstallServices();
        Text_LayoutPass() = Text_DrawingPass;
        // Sizes are in twentieths of a point, so 24 points are 480 units, or 32 pixels at this
        // scale.
        doc.MutableSettings()[SVSettingId::CaptionSize] = SVSettingValue::FromDouble(480.0); // 24 points
        doc.MutableSettings()[SVSettingId::CaptionFont] = SVSettingValue::FromInt(kFontArial);
        page()->View()->scale = 15.0;
        page()->SetExtentRect(DRect{0, 0, 100000, 100000});
    }
    ~TextDrawingTest() override { Text_LayoutPass() = textstandin::LayoutPass; }
    SVDrawing* page() { return doc.Drawings()[0].get(); }
    SVText* Caption(const std::string& characters, DPoint at = DPoint{1500, 1500}) {
        SVText* text = Drawing_CreateText(page(), nullptr, -1);
        // Suspends undo until the function returns, so placing and filling the caption leave no
        // undo steps.
        SVUndoSuspender quiet(&doc);
        text->SetPositionNoUndo(at);
        text->SetText(characters);
        return text;
    }
    // Counts the pixels of an 8-bit offscreen port that are not the background.
    static int InkedPixels(VwPort* port, const Rect& area) {
        // A failed read gives -1 and not 0, so a check that nothing is inked can't pass by
        // accident.
        VwPixels pixels;
        std::vector<RGBColor> colors;
        if (BitMap_ReadPixels(port, pixels, colors) != noErr || pixels.bytes.empty()) return -1;
        // The corner pixel is the reference, so tests erase the port first and keep their text
        // away from the corner.
        const uint8_t background = pixels.bytes[0];
        int count = 0;
        // The area isn't clipped to the port: callers must pass one that lies wholly inside it.
        for (int32_t y = area.top; y < area.bottom; ++y)
            for (int32_t x = area.left; x < area.right; ++x)
                if (pixels.bytes[static_cast<size_t>(y * pixels.rowBytes + x)] != background) ++count;
        return count;
    }

    textstandin::Scope standIns;
    Document doc;
};

TEST_F(TextDrawingTest, HitMaskComesFromTheDrawnGlyphs) {
    SVText* text = Caption("O");
    text->Update();
    ASSERT_FALSE(text->HitMask().empty());
    const DRect frame = text->FrameBox();
    ASSERT_GT(frame.right, frame.left);
    // 480 is the full type size, so a narrower frame shows that the box follows the ink.
    EXPECT_LT(frame.right - frame.left, 480) << "the frame is tightened to the ink";
    const DPoint centre{(frame.top + frame.bottom) / 2, (frame.left + frame.right) / 2};
    // The tolerance is shared by all objects. It is narrowed so that a stroke near the centre
    // doesn't count as a hit in the hole, and restored at the end; only EXPECT checks stand
    // between, so a failure can't skip that.
    const int16_t saved = SVObject::PickTolerance();
    SVObject::PickTolerance() = 1;
    EXPECT_FALSE(text->HitTest(centre)) << "the hole of the O";
    int strokes = 0;
    // Steps of 15 units test one point per pixel, from the frame's left edge to the centre.
    for (double x = frame.left; x < centre.x; x += 15) strokes += text->HitTest(DPoint{centre.y, x}) ? 1 : 0;
    EXPECT_GT(strokes, 0) << "its left stroke";
    SVObject::PickTolerance() = saved;
}

TEST_F(TextDrawingTest, MaskIsCopiedOntoThePort) {
    SVText* text = Caption("Hello");
    text->Update();
    VwPort* port = BitMap_NewPort(nullptr, 8, Rect{0, 0, 200, 300});
    ASSERT_NE(port, nullptr);
    Port_EraseRect(port, Rect{0, 0, 200, 300});
    text->DrawToPort(port, 0);
    const Rect bounds = text->GetPixelBounds();
    EXPECT_GT(InkedPixels(port, bounds), 20);
    // Rect runs top, left, bottom, right: this is the lower right corner, rows 150 to 199 and
    // columns 200 to 299, beyond the end of the word.
    EXPECT_EQ(InkedPixels(port, Rect{150, 200, 200, 300}), 0) << "nothing outside the text";
    text->Erase(port);
    EXPECT_EQ(InkedPixels(port, bounds), 0) << "erasing clears exactly the text's pixels";
    BitMap_DisposePort(port);
}

TEST_F(TextDrawingTest, TwoColourCaptionIsDrawnDirectlyAndKeepsNoMask) {
    SVText* text = Caption("ab");
    // Font and size repeat the fixture's settings, so the colour is what sets this run apart.
    text->ApplyStyle(TextStyleRun{1, kFontArial, 480.0, 0, 5}, 255);
    text->Update(); // lays it out and renders its mask
    VwPort* port = BitMap_NewPort(nullptr, 8, Rect{0, 0, 200, 300});
    ASSERT_NE(port, nullptr);
    Port_EraseRect(port, Rect{0, 0, 200, 300});
    // Update has already filled the mask. Emptying it here means that a mask found after drawing
    // could only have come from DrawToPort.
    text->HitMask().clear();
    text->DrawToPort(port, 0);
    EXPECT_TRUE(text->HitMask().empty()) << "drawn directly on a colour port";
    EXPECT_GT(InkedPixels(port, text->GetPixelBounds()), 10);
    BitMap_DisposePort(port);
}

TEST_F(TextDrawingTest, IdenticalOneLetterLabelsShareTheMask) {
    SVAtom* first = page()->CreateAtom(DPoint{1500, 1500}, nullptr, -1);
    SVAtom* second = page()->CreateAtom(DPoint{3000, 4500}, nullptr, -1);
    auto* a = dynamic_cast<SVText*>(first->CreateLabel(nullptr));
    auto* b = dynamic_cast<SVText*>(second->CreateLabel(nullptr));
    ASSERT_TRUE(a && b);
    a->SetText("N");
    b->SetText("N");
    // The first label is updated before the second, so its mask already exists when the second one
    // needs the same letter.
    a->Update();
    ASSERT_FALSE(a->HitMask().empty());
    b->Update();
    EXPECT_EQ(b->HitMask(), a->HitMask());
    // Anchors are vertical first: x differs by 4500 - 1500 = 3000, y by 3000 - 1500 = 1500.
    EXPECT_DOUBLE_EQ(b->FrameBox().left - a->FrameBox().left, 3000);
    EXPECT_DOUBLE_EQ(b->FrameBox().top - a->FrameBox().top, 1500) << "moved by the anchors' difference";
}

// A turned label's layout box is its frame box moved by d - R(d): d the atom's offset from the
// label's position, R(d) that offset turned by the label's angle. Upright labels and captions
// (which have no atom) keep the frame box.
TEST_F(TextDrawingTest, TurnedLabelsLayoutBoxFollowsTheTurnAboutItsAtom) {
    struct Case {
        const char* name;
        bool label;
        int16_t degrees;
    };
    const Case cases[] = {{"label at 30", true, 30}, {"label at -90", true, -90}, {"label at 135", true, 135},
                          {"upright label", true, 0}, {"turned caption", false, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SVAtom* atom = nullptr;
        SVText* text = nullptr;
        if (c.label) {
            atom = page()->CreateAtom(DPoint{6000, 6000}, nullptr, -1);
            text = dynamic_cast<SVText*>(atom->CreateLabel(nullptr));
            ASSERT_NE(text, nullptr);
            text->SetText("OH");
        } else {
            text = Caption("OH", DPoint{6000, 6000});
        }
        text->SetRotation(c.degrees);
        // The layout made for the upright text must be dropped, or the update could keep boxes
        // from before the turn.
        text->Invalidate();
        text->Update();
        ASSERT_FALSE(text->HitMask().empty());
        const DRect frame = text->FrameBox(), box = text->LayoutBox();
        // Both stay zero for the upright label and the caption, whose layout box must then equal
        // the frame box.
        double dv = 0, dh = 0;
        if (c.label && c.degrees != 0) {
            const DPoint d{atom->position.y - text->Position().y, atom->position.x - text->Position().x};
            // With no offset the turn would move nothing, and the checks below would pass without
            // testing it.
            ASSERT_TRUE(d.y != 0 || d.x != 0) << "the atom lies away from the label's position";
            const double a = c.degrees * 3.14159265358979 / 180, cs = std::cos(a), sn = std::sin(a);
            // At -90 degrees the cosine is 0 and the sine -1. An offset of y 10, x 20 turns into y
            // -20, x 10, so the box moves by dv = 30 and dh = 10.
            dv = d.y - (d.y * cs + d.x * sn);
            dh = d.x - (d.x * cs - d.y * sn);
        }
        EXPECT_NEAR(box.top, frame.top + dv, 0.01);
        EXPECT_NEAR(box.bottom, frame.bottom + dv, 0.01);
        EXPECT_NEAR(box.left, frame.left + dh, 0.01);
        EXPECT_NEAR(box.right, frame.right + dh, 0.01);
    }
}

TEST_F(TextDrawingTest, SmallTextIsAGreyBar) {
    SVText* text = Caption("Hello world, a longer caption", DPoint{3000, 3000});
    // 480 units over 300 to a pixel are 1.6 pixels. The scale changes after the caption was made,
    // so the layout is invalidated before the update.
    page()->View()->scale = 300.0; // 24 points at 5 %: under two pixels
    text->Invalidate();
    text->Update();
    VwPort* port = BitMap_NewPort(nullptr, 8, Rect{0, 0, 100, 100});
    ASSERT_NE(port, nullptr);
    Port_EraseRect(port, Rect{0, 0, 100, 100});
    Text_DeviceMode() = true; // drawn directly, as when printing
    text->DrawToPort(port, 0);
    // Device mode is global, so it is switched off straight after the drawing, before any check
    // can end the test.
    Text_DeviceMode() = false;
    // Joins the cells of all characters into one box, starting from the first, so the list must
    // not be empty.
    DRect cells = text->CharBoxes().front();
    for (const DRect& box : text->CharBoxes())
        cells = DRect{std::min(cells.top, box.top), std::min(cells.left, box.left), std::max(cells.bottom, box.bottom),
                      std::max(cells.right, box.right)};
    Rect bar = page()->View()->DocRectToPixels(cells);
    // Cells under two pixels high may round to no rows at all; the bar keeps at least one.
    bar.bottom = std::max(bar.bottom, bar.top + 1);
    const int inked = InkedPixels(port, bar);
    const int area = (bar.bottom - bar.top) * (bar.right - bar.left);
    EXPECT_GT(inked, area / 2) << "a bar over the characters' cells";
    // Starts two rows below the bar, which leaves room for rounding at its lower edge.
    EXPECT_EQ(InkedPixels(port, Rect{bar.bottom + 2, 0, 100, 100}), 0) << "no glyphs below it";
    BitMap_DisposePort(port);
}

// Text too small to read reaches the port as a 50 % grey bar, not in the text's solid colour,
// whether it is drawn directly (device mode) or copied through its hit mask.
TEST_F(TextDrawingTest, SmallTextIsGreyDirectlyAndThroughItsMask) {
    Pattern_InitStandard(); // as the program's start-up makes them
    for (const bool device : {true, false}) {
        SCOPED_TRACE(device ? "drawn directly" : "through the mask");
        SVText* text = Caption("Hello world, a longer caption", DPoint{3000, 3000});
        page()->View()->scale = 300.0;
        text->Invalidate();
        text->Update();
        VwPort* port = BitMap_NewPort(nullptr, 8, Rect{0, 0, 100, 100});
        ASSERT_NE(port, nullptr);
        Port_EraseRect(port, Rect{0, 0, 100, 100});
        Text_DeviceMode() = device;
        text->DrawToPort(port, 0);
        Text_DeviceMode() = false;
        VwPixels pixels;
        std::vector<RGBColor> colors;
        ASSERT_EQ(BitMap_ReadPixels(port, pixels, colors), noErr);
        int inked = 0, grey = 0;
        for (const uint8_t v : pixels.bytes) {
            if (v == pixels.bytes[0]) continue;
            ++inked;
            // An index beyond the colour table counts as inked but never as grey, so it makes the
            // comparison below fail.
            if (v < colors.size()) {
                const RGBColor c = colors[v];
                // Components have 16 bits, and the accepted band lies evenly around the middle
                // value 0x8000. Equal components make the colour a pure grey.
                grey += c.red >= 0x6000 && c.red <= 0xA000 && c.green == c.red && c.blue == c.red;
            }
        }
        // Without this check a blank port would pass the next one, as 0 equals 0.
        EXPECT_GT(inked, 0) << "the bar is drawn";
        EXPECT_EQ(grey, inked) << "every pixel of the bar a mid grey, none in the text's black";
        BitMap_DisposePort(port);
        // Removes the caption so that the second round starts without the first one's text on the
        // page.
        text->Delete();
    }
}

} // namespace

namespace {

// Writes the pixels of an 8-bit port as a BMP file (for a person to look at).
void WriteBmp(VwPort* port, const std::string& path) {
    VwPixels pixels;
    std::vector<RGBColor> colors;
    if (BitMap_ReadPixels(port, pixels, colors) != noErr || pixels.bytes.empty()) return;
    // The full row length is used as the width. BMP rows fill whole groups of four bytes and no
    // padding is written below, so rowBytes has to be a multiple of four.
    const int32_t width = pixels.rowBytes, height = static_cast<int32_t>(pixels.bytes.size()) / width;
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return;
    // Numbers are written as they lie in memory, which on Windows is the little-endian order that
    // BMP asks for.
    auto put32 = [file](uint32_t v) { fwrite(&v, 4, 1, file); };
    auto put16 = [file](uint16_t v) { fwrite(&v, 2, 1, file); };
    // The pixels start after the 14-byte file header, the 40-byte info header and 256 palette
    // entries of 4 bytes: 1078.
    const uint32_t offset = 14 + 40 + 256 * 4;
    fwrite("BM", 1, 2, file);
    put32(offset + width * height), put32(0), put32(offset);
    put32(40), put32(width), put32(height), put16(1), put16(8), put32(0), put32(width * height);
    put32(2835), put32(2835), put32(256), put32(0);
    for (int i = 0; i < 256; ++i) {
        // The header promises 256 entries, so a shorter colour table is filled up; otherwise the
        // pixels would start at the wrong offset.
        const RGBColor c = i < static_cast<int>(colors.size()) ? colors[i] : RGBColor{};
        // Palette entries are stored blue, green, red, then a zero byte. The shift keeps the high
        // byte of each component: 0x8000 becomes 0x80.
        const uint8_t quad[4] = {static_cast<uint8_t>(c.blue >> 8), static_cast<uint8_t>(c.green >> 8),
                                 static_cast<uint8_t>(c.red >> 8), 0};
        fwrite(quad, 1, 4, file);
    }
    // A positive height in the header means that rows are stored bottom up, so the last row is
    // written first.
    for (int32_t y = height - 1; y >= 0; --y) fwrite(&pixels.bytes[static_cast<size_t>(y * width)], 1, width, file);
    fclose(file);
}

TEST_F(TextDrawingTest, Screenshot) {
    const char* folder = getenv("SKELVANE_TEXT_SHOTS");
    // GTEST_SKIP returns from the test, so ordinary runs write no file. With the folder set, the
    // picture is meant to be judged by eye: no check looks at the pixels.
    if (!folder) GTEST_SKIP() << "set SKELVANE_TEXT_SHOTS to a folder to keep a picture";
    SVText* title = Caption("Caption in Arial", DPoint{600, 300});
    SVText* formula = Caption("CH3COO- NH4+", DPoint{1500, 300});
    // The runs are a copy, so the new face takes effect only once SetStyleRuns hands them back.
    std::vector<TextStyleRun> runs = formula->StyleRuns();
    runs[0].face = TextFace::Formula;
    formula->SetStyleRuns(runs);
    SVText* wrapped = Caption("a caption broken into lines at its blanks", DPoint{2400, 300});
    // 2400 units are 160 pixels at this scale.
    wrapped->SetWrapWidth(2400);
    for (DPoint at : {DPoint{1000, 4500}, DPoint{1000, 5400}, DPoint{2000, 4950}}) {
        SVAtom* atom = page()->CreateAtom(at, nullptr, -1);
        auto* label = dynamic_cast<SVText*>(atom->CreateLabel(nullptr));
        // Only the third point has x 4950, so it gets OH and the other two get N.
        label->SetText(at.x == 4950 ? "OH" : "N");
    }
    VwPort* port = BitMap_NewPort(nullptr, 8, Rect{0, 0, 240, 400});
    ASSERT_NE(port, nullptr);
    Port_EraseRect(port, Rect{0, 0, 240, 400});
    for (SVText* text : {title, formula, wrapped}) text->Render(port, nullptr, 0);
    // Labels belong to their atoms and are reached through them; an atom without a label is passed
    // over.
    for (SVObject* object : page()->KindList(SVObjectKind::Atom))
        if (SVObject* label = static_cast<SVAtom*>(object)->LabelObject()) label->Render(port, nullptr, 0);
    WriteBmp(port, std::string(folder) + "/texts.bmp");
    BitMap_DisposePort(port);
}

} // namespace
