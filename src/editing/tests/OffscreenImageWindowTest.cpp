// The document window's offscreen image from update to update: at 100 % it holds the whole page,
// which is larger than the window; it is kept (not made and cleared anew for every update) and
// still drawn as a fresh redraw draws it; a change of magnification makes the image the new view
// needs.
#include <gtest/gtest.h>

#include <windows.h>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/Port.h"
#include "framework/tests/WindowShot.h"
#include "shell/DocWindow.h"

namespace offscreentest {

class OffscreenImageWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override { docwin::StartDrawingTest(recorder); }
    void TearDown() override { docwin::EndDrawingTest(); }

    // The whole window invalidated and painted, as after an edit that touches everything.
    static void Update(Document* document) {
        Rect port;
        Port_GetPortRect(document->Port(), port);
        document->RepaintArea(port);
        UpdateWindow(document->Port()->window);
        docwin::Pump();
    }

    UiRecorder recorder;
};

TEST_F(OffscreenImageWindowTest, AtOneHundredPercentThePagesImageIsKeptAndDrawnAsAFreshRedraw) {
    Document* document = docwin::NewWindow();
    ASSERT_NE(document, nullptr);
    SVDrawing* drawing = document->CurrentDrawing();
    const Rect visible = Document_DrawingAreaRect(*document);
    const Rect page = View_DocRectToPixels(*drawing->View(), document->DrawingArea());
    ASSERT_GT(page.bottom - page.top, visible.bottom - visible.top) << "the page is taller than the window";

    // A bond near the page's corner, in view.
    const DPoint a{(visible.top + 60) * 15.0, (visible.left + 60) * 15.0};
    drawing->CreateBond(drawing->CreateAtom(a, nullptr, -1),
                        drawing->CreateAtom(DPoint{a.y + 25 * 15.0, a.x + 43 * 15.0}, nullptr, -1), 1, 1, -1, -1,
                        -1);
    document->CommitPendingUndo();
    Update(document);
    VwPort* image = document->OffscreenPort();
    ASSERT_NE(image, nullptr);
    const HBITMAP bitmap = image->offscreenBitmap;
    EXPECT_EQ(image->height, page.bottom - page.top) << "the image holds the whole page";

    for (int i = 0; i < 3; ++i) Update(document);
    EXPECT_EQ(document->OffscreenPort(), image);
    EXPECT_EQ(document->OffscreenPort()->offscreenBitmap, bitmap) << "the page's image is kept between updates";

    // A second bond drawn and the window updated: the kept image shows both as a fresh one does.
    const DPoint b{a.y - 40 * 15.0, a.x + 200 * 15.0};
    drawing->CreateBond(drawing->CreateAtom(b, nullptr, -1),
                        drawing->CreateAtom(DPoint{b.y + 30 * 15.0, b.x - 20 * 15.0}, nullptr, -1), 2, 1, -1, -1,
                        -1);
    document->CommitPendingUndo();
    Update(document);
    const WindowPixels shown = Window_CapturePixels(document->Port()->window);
    docwin::Show(document); // a new image, all of it drawn
    const WindowPixels fresh = Window_CapturePixels(document->Port()->window);
    ASSERT_EQ(shown.pixels.size(), fresh.pixels.size());
    EXPECT_TRUE(shown.pixels == fresh.pixels) << "the kept image is drawn as a fresh redraw";
}

TEST_F(OffscreenImageWindowTest, AChangeOfMagnificationMakesTheImageTheNewViewNeeds) {
    Document* document = docwin::NewWindow();
    ASSERT_NE(document, nullptr);
    SVDrawing* drawing = document->CurrentDrawing();
    Update(document);
    ASSERT_NE(document->OffscreenPort(), nullptr);
    // 400 %: no more the page (four times the window's size each way) but the visible area.
    drawing->SetScale(3.75);
    DocWindow_PageChanged(document);
    DocWindow_LayoutScrollBars(document, 600, 500);
    Update(document);
    const Rect visible = Document_DrawingAreaRect(*document);
    ASSERT_NE(document->OffscreenPort(), nullptr);
    EXPECT_EQ(document->OffscreenPort()->width, visible.right - visible.left);
    EXPECT_EQ(document->OffscreenPort()->height, visible.bottom - visible.top);
    // And back to 100 %: the whole page again.
    drawing->SetScale(15.0);
    DocWindow_PageChanged(document);
    DocWindow_LayoutScrollBars(document, 600, 500);
    Update(document);
    const Rect page = View_DocRectToPixels(*drawing->View(), document->DrawingArea());
    ASSERT_NE(document->OffscreenPort(), nullptr);
    EXPECT_EQ(document->OffscreenPort()->height, page.bottom - page.top);
}

} // namespace offscreentest
