// Labels and captions drawn smoothly keep their layout from redraw to redraw; a change of what
// the layout is made from (the characters, the style, the font size, the atom's place and bonds,
// the magnification, the document's settings) lays the text out anew, so that the window shows
// what a redraw with every layout made afresh shows.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "drawing/WindowFields.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/Port.h"
#include "framework/PortCairo.h"
#include "framework/tests/WindowShot.h"
#include "text/SVText.h"
#include "text/SVTextLayout.h"
#include "text/portable/TextStyleMaps.h"

namespace textredrawtest {

// Counts the pixels whose low 24 bits differ; the top byte is masked off, so a difference there
// alone counts as none. Images of unequal pixel count can't be matched up, so the larger count is
// returned: 100 against 120 pixels gives 120, which a check for 0 fails.
size_t Differing(const WindowPixels& a, const WindowPixels& b) {
    if (a.pixels.size() != b.pixels.size()) return std::max(a.pixels.size(), b.pixels.size());
    size_t differing = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) differing += (a.pixels[i] & 0xFFFFFF) != (b.pixels[i] & 0xFFFFFF);
    return differing;
}

class TextRedrawWindowTest : public ::testing::Test {
protected:
    // The frame is shared by the tests of the suite and goes away once, after the last of them.
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        // Both switches are reached by reference and outlast a test, so their values are kept here
        // and put back in TearDown.
        wasSmooth = Port_SmoothDrawing();
        wasSmoothText = Port_SmoothText();
        Port_SmoothDrawing() = Port_SmoothText() = true;
        docwin::StartDrawingTest(recorder);
        Text_InstallServices();
    }
    void TearDown() override {
        Port_SmoothDrawing() = wasSmooth;
        Port_SmoothText() = wasSmoothText;
        docwin::EndDrawingTest();
    }

    // Every text's kept layout.
    static std::vector<SVText*> Texts(Document* document) {
        // Labels are reached through their atoms. The dynamic_cast gives null for an atom without
        // a label or with a label object of another class, and such atoms are skipped.
        std::vector<SVText*> texts;
        SVDrawing* drawing = document->CurrentDrawing();
        for (SVObject* object : drawing->KindList(SVObjectKind::Atom))
            if (auto* label = dynamic_cast<SVText*>(static_cast<SVAtom*>(object)->LabelObject())) texts.push_back(label);
        for (SVObject* object : drawing->KindList(SVObjectKind::Text)) texts.push_back(static_cast<SVText*>(object));
        return texts;
    }

    // The whole window invalidated and painted, as after an edit that touches everything.
    static WindowPixels Updated(Document* document) {
        // The layout caches are left alone here, so a stale layout would show in the picture.
        // UpdateWindow has the invalid area painted before it returns, and the capture comes after
        // the remaining messages are handled.
        Rect port;
        Port_GetPortRect(document->Port(), port);
        document->RepaintArea(port);
        UpdateWindow(document->Port()->window);
        docwin::Pump();
        return Window_CapturePixels(document->Port()->window);
    }

    // A redraw from a new offscreen image with every text laid out afresh.
    static WindowPixels Fresh(Document* document, double scale) {
        // The caches must be emptied before Show draws; otherwise the reference picture could
        // itself come from a kept layout.
        for (SVText* text : Texts(document)) text->LayoutCache().reset();
        docwin::Show(document, scale);
        return Window_CapturePixels(document->Port()->window);
    }

    UiRecorder recorder;
    bool wasSmooth = false, wasSmoothText = false;
};

TEST_F(TextRedrawWindowTest, AChangedTextIsLaidOutAnewAndAnUnchangedOneKeepsItsLayout) {
    Document* document = docwin::NewWindow();
    ASSERT_NE(document, nullptr);
    SVDrawing* drawing = document->CurrentDrawing();
    const Rect page = Document_DrawingAreaRect(*document);
    // DPoint takes y first, then x. The offsets are multiplied by 15: with a page corner at 0 the
    // atom lies at 150 * 15 = 2250 both ways, and the carbon 60 * 15 = 900 further along x.
    const DPoint at{(page.top + 150) * 15.0, (page.left + 150) * 15.0};
    SVAtom* atom = drawing->CreateAtom(at, nullptr, -1);
    SVAtom* carbon = drawing->CreateAtom(DPoint{at.y, at.x + 60 * 15.0}, nullptr, -1);
    drawing->CreateBond(atom, carbon, 1, 1, -1, -1, -1);
    ASSERT_NE(atom->CreateLabel(nullptr), nullptr);
    atom->Label()->SetText("OH");
    // The node type is set by hand before the reparse, which therefore runs with both the new
    // characters and the final type in place.
    atom->nodeType = NodeType::LabelAuto;
    SVAtom::ReparseLabel(atom, nullptr);
    SVText* caption = Drawing_CreateText(drawing, nullptr, -1);
    ASSERT_NE(caption, nullptr);
    caption->ResetStyleToSettings(DPoint{(page.top + 260) * 15.0, (page.left + 120) * 15.0});
    // The carriage return gives the caption a second line, so the later change of line height has
    // something to move.
    caption->SetText("Step\rtwo");
    document->CommitPendingUndo();
    auto* label = dynamic_cast<SVText*>(atom->LabelObject());
    ASSERT_NE(label, nullptr);

    double scale = 15.0;
    WindowPixels before = Fresh(document, scale);
    // Fresh emptied the caches, so a layout found after this second redraw was made and kept by
    // drawing.
    Updated(document);
    ASSERT_TRUE(label->LayoutCache()) << "the label's layout is kept after a redraw";
    ASSERT_TRUE(caption->LayoutCache());
    // Only the address is kept, for comparison: a layout object replaced during the next redraw
    // would show as another pointer. It is not read through later, when changes may have replaced
    // the layout.
    const TextLayoutCache* kept = label->LayoutCache().get();
    EXPECT_EQ(Differing(Updated(document), before), 0u);
    EXPECT_EQ(label->LayoutCache().get(), kept) << "an unchanged label keeps its layout";

    // One way to make a kept layout out of date: the name goes into the failure trace, and the
    // closure makes the change when the loop reaches it.
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up, each made on top of those before it. The closures capture by reference,
    // so the last one writes the local scale that the loop below reads; it stands last so that the
    // others are compared at 15.
    const std::vector<Change> changes{
        {"characters", [&] { label->SetText("NH2"), SVAtom::ReparseLabel(atom, nullptr); }},
        {"face", [&] {
             // The first run is copied and moved to start 0, and the bold bit is added to its
             // face, so the other face bits stay as they were.
             TextStyleRun bold = label->StyleRuns().front();
             bold.start = 0, bold.face |= TextFace::Bold;
             label->ApplyStyle(bold, TextFace::Bold);
         }},
        {"size", [&] {
             TextStyleRun larger = caption->StyleRuns().front();
             larger.start = 0, larger.size *= 1.5;
             caption->ApplyStyle(larger, 0);
         }},
        {"the atom's place", [&] { atom->position.y += 30 * 15.0; }},
        {"a bond on the label's other side",
         [&] { drawing->CreateBond(atom, drawing->CreateAtom(DPoint{at.y + 30 * 15.0, at.x - 60 * 15.0}, nullptr, -1), 1, 1, -1, -1, -1); }},
        {"the document's line height",
         [&] { document->SetSetting(SVSettingId::CaptionLineHeight, SVSettingValue::FromInt(600)); }},
        {"the magnification", [&] { scale = 7.5; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        document->CommitPendingUndo();
        // False for every change but the last, since scale stays 15 until then. For 7.5 the view
        // is rescaled directly and not through Show, so that Updated below is the first to be
        // captured at the new magnification with the caches still in place.
        if (scale != 15.0 && drawing->View()->scale != scale) {
            drawing->SetScale(scale);
            DocWindow_PageChanged(document);
            DocWindow_LayoutScrollBars(document, 600, 500);
        }
        const WindowPixels shown = Updated(document);
        // Without this check a change that alters nothing visible would pass the next comparison
        // even with a stale layout.
        EXPECT_NE(Differing(shown, before), 0u) << "the change shows";
        // Taken after the updated picture, because Fresh throws away the very layouts that picture
        // is meant to test.
        const WindowPixels fresh = Fresh(document, scale);
        EXPECT_EQ(Differing(shown, fresh), 0u) << "the window shows the text laid out anew";
        // The next change is measured against the state that includes this one.
        before = fresh;
    }
}

} // namespace textredrawtest
