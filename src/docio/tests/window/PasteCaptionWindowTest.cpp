// Pasted plain text becomes a caption in a document window of the program's frame: centred on
// the paste point, kept left of the drawing area's right edge, wrapped to the area's width when it
// is wider, with the source's style runs, selected and drawn. The window's pixels are saved under
// the build folder (docio-shots).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "docio/PasteCaption.h"
#include "docio/PastePlacement.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/AppFrame.h"
#include "framework/Port.h"
#include "framework/tests/WindowShot.h"
#include "shell/DocWindow.h"
#include "text/SVText.h"

namespace {

// Each test gets its own new document in a frame that the whole suite shares: SetUp makes the
// frame when needed and opens the document, TearDown closes every document, and the frame goes
// once after the last test. The helpers read the live view and drawing area, so expected positions
// follow the current scale instead of being fixed numbers.
class PasteCaptionWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        docwin::EnsureFrame();
        Text_InstallServices(); // the text layout, as the program's start-up installs it
        ASSERT_EQ(DocWindow_NewDocument(document, nullptr, kWindowDocument, 0), noErr);
        ASSERT_NE(document, nullptr);
        DocWindow_Select(document->Port());
        document->CurrentDrawing()->SetScale(15.0);
        DocWindow_PageChanged(document);
        DocWindow_LayoutScrollBars(document, 600, 500);
        docwin::Pump();
    }
    void TearDown() override {
        // The loop ends only when Document_First() returns null, so each close must take its
        // document off that list. The modified flag is cleared first, leaving no unsaved changes
        // for the close to ask about.
        while (Document* d = Document_First()) {
            d->ClearModified();
            DocWindow_Close(d);
        }
        docwin::Pump();
    }
    // Null stands for no text as well as for several, so a non-null result also proves that the
    // paste made exactly one object.
    SVText* OnlyCaption() const {
        const auto& texts = document->CurrentDrawing()->KindList(SVObjectKind::Text);
        return texts.size() == 1 ? static_cast<SVText*>(texts[0]) : nullptr;
    }
    // DPoint takes y before x: bounds with top 100, bottom 300, left 400 and right 1000 give
    // DPoint{200, 700}.
    static DPoint CentreOf(const SVText& text) {
        DRect r;
        text.GetBounds(r);
        return DPoint{(r.top + r.bottom) / 2, (r.left + r.right) / 2};
    }
    // Document units per window pixel; the tests use it as a tolerance of one pixel.
    double Scale() const { return document->CurrentDrawing()->View()->scale; }
    double AreaRight() const {
        return View_PixelToDocX(*document->CurrentDrawing()->View(), document->GetDrawingAreaInWindow().right);
    }
    // A width needs no origin, so the pixel count is just multiplied: 400 pixels at scale 15 are
    // 6000 units.
    double AreaWidth() const {
        const Rect area = document->GetDrawingAreaInWindow();
        return (area.right - area.left) * Scale();
    }

    Document* document = nullptr;
};

TEST_F(PasteCaptionWindowTest, ShortTextIsCentredOnThePasteCentreSelectedAndDrawn) {
    const DPoint centre = Document_GetPasteCenter(*document);
    ASSERT_TRUE(Document_PasteTextAsCaption(*document, "Compound 7 (98%)", nullptr, centre));
    SVText* caption = OnlyCaption();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Characters(), "Compound 7 (98%)");
    EXPECT_FALSE(caption->SelectedParts().IsEmpty());
    EXPECT_EQ(caption->WrapWidth(), 0.0) << "narrower than the area: not wrapped";
    EXPECT_NEAR(CentreOf(*caption).x, centre.x, Scale());
    EXPECT_NEAR(CentreOf(*caption).y, centre.y, Scale());

    HWND window = document->Port()->window;
    document->DropOffscreenPort();
    // UpdateWindow paints only when something is invalid, so the whole client area is invalidated
    // before it.
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    docwin::Pump();
    const WindowPixels shot = Window_CapturePixels(window);
    ASSERT_TRUE(Window_SavePng(shot, SKELVANE_DOCIO_SHOTS, "pasted-caption"));
    DRect bounds;
    caption->GetBounds(bounds);
    const Rect pixels = document->CurrentDrawing()->View()->DocRectToPixels(bounds);
    const Point origin = Port_GetOrigin(document->Port());
    int ink = 0;
    // Subtracting the port's origin turns drawing pixels into columns and rows of the shot: left
    // 130 with origin 100 starts at column 30. Pixels outside the shot are skipped, so a caption
    // out of view counts no ink. The mask ignores the top byte when comparing with white.
    for (int y = pixels.top - origin.v; y < pixels.bottom - origin.v; ++y)
        for (int x = pixels.left - origin.h; x < pixels.right - origin.h; ++x)
            if (x >= 0 && y >= 0 && x < shot.width && y < shot.height &&
                (shot.pixels[static_cast<size_t>(y) * shot.width + x] & 0xFFFFFF) != 0xFFFFFF)
                ++ink;
    EXPECT_GT(ink, 40) << "the caption's characters are drawn";
}

TEST_F(PasteCaptionWindowTest, CaptionStaysLeftOfTheRightEdgeAndWideTextIsWrapped) {
    const DPoint centre = Document_GetPasteCenter(*document);
    ASSERT_TRUE(Document_PasteTextAsCaption(*document, "far right", nullptr, DPoint{centre.y, AreaRight() + 5000}));
    // The paste point lies 5000 units beyond the edge, yet the caption's centre must end 10 pixels
    // inside it, which is 150 units at scale 15. The limit applies to the centre, not to the
    // caption's right side.
    EXPECT_NEAR(CentreOf(*OnlyCaption()).x, AreaRight() - 10 * Scale(), Scale());
    // The first caption must go, or OnlyCaption() would find two texts below and return null.
    document->CurrentDrawing()->DeleteAllObjects();

    std::string wide;
    // 30 copies of 20 characters make 600, far too wide for one line of the area.
    for (int i = 0; i < 30; ++i) wide += "2-methylpropan-1-ol ";
    ASSERT_TRUE(Document_PasteTextAsCaption(*document, wide, nullptr, centre));
    SVText* caption = OnlyCaption();
    ASSERT_NE(caption, nullptr);
    EXPECT_DOUBLE_EQ(caption->WrapWidth(), AreaWidth() - 10 * Scale());
    DRect bounds;
    caption->GetBounds(bounds);
    EXPECT_LE(bounds.right - bounds.left, AreaWidth());
    EXPECT_GT(bounds.bottom - bounds.top, 3 * (bounds.right - bounds.left) / wide.size()) << "several lines";
}

TEST_F(PasteCaptionWindowTest, SourceStyleRunsAreCopied) {
    // The source stands in the drawing that receives the paste, so two texts are expected
    // afterwards and OnlyCaption() cannot be used.
    SVText* source = Drawing_CreateText(document->CurrentDrawing(), nullptr, -1);
    ASSERT_NE(source, nullptr);
    source->SetText("NaCl aq");
    std::vector<TextStyleRun> runs = source->StyleRuns();
    ASSERT_FALSE(runs.empty());
    // Copying the first run keeps its other style fields; the new run starts at index 5, so it
    // covers "aq" of "NaCl aq".
    TextStyleRun bold = runs.front();
    bold.start = 5;
    bold.face = 1;
    runs.push_back(bold);
    source->SetStyleRuns(runs);
    ASSERT_TRUE(Document_PasteTextAsCaption(*document, "NaCl aq", source, Document_GetPasteCenter(*document)));
    const auto& texts = document->CurrentDrawing()->KindList(SVObjectKind::Text);
    ASSERT_EQ(texts.size(), 2u);
    // The order of the list is not relied on: whichever text is not the source is the pasted one.
    const auto* pasted = static_cast<SVText*>(texts[1] == source ? texts[0] : texts[1]);
    ASSERT_EQ(pasted->StyleRuns().size(), 2u);
    EXPECT_EQ(pasted->StyleRuns()[1].start, 5);
    EXPECT_EQ(pasted->StyleRuns()[1].face, 1);
}

} // namespace
