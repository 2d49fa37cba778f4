// The view transform of drawings: a table cell's drawing adds the pixel position of its extent in
// the owning drawing; the document's rectangles follow the page scale; the restoring scopes; port
// rectangles taken to the screen.
#include <gtest/gtest.h>
#include <windows.h>

#include "drawing/ViewTransform.h"
#include "drawing/tests/DrawingFixture.h"

using drawfix::DrawingTest;
using drawfix::Probe;

namespace {

class ViewTransformTest : public DrawingTest {};

TEST_F(ViewTransformTest, NestedDrawingAddsItsExtentInTheOwnersView) {
    Probe* owner = AddProbe(DRect{0, 0, 10, 10}, SVObjectKind::Table);
    SVDrawing cell(&doc, owner);
    cell.SetExtentRect(DRect{300, 150, 900, 600}); // at pixel (20, 10) of the page at scale 15
    cell.View()->scale = 15;
    const SVViewTransform& view = *cell.View();
    EXPECT_EQ(View_DocToPixelX(view, 150), 10 + 10);
    EXPECT_EQ(View_DocToPixelY(view, 150), 20 + 10);
    EXPECT_EQ(View_DocToViewX(view, 150), 10) << "without the offset";
    EXPECT_DOUBLE_EQ(View_PixelToDocX(view, 20), 150.0);
    EXPECT_EQ(View_DocToPixelX(*page()->View(), 150), 10) << "a top-level drawing adds nothing";
}

TEST_F(ViewTransformTest, DocumentRectanglesFollowThePageScale) {
    doc.Page().printScale = 2;
    EXPECT_EQ(Document_DocRectToPixels(doc, DRect{0, 0, 300, 600}), (Rect{0, 0, 10, 20})) << "half size";
    const DRect back = Document_PixelRectToDoc(doc, Rect{0, 0, 10, 20});
    EXPECT_DOUBLE_EQ(back.bottom, 300.0);
    doc.Page().printScale = 0;
    EXPECT_EQ(Document_DocRectToPixels(doc, DRect{0, 0, 300, 600}), (Rect{0, 0, 20, 40})) << "0 acts as 1";
    EXPECT_DOUBLE_EQ(Document_PixelRectToDoc(doc, Rect{0, 0, 20, 40}).bottom, 300.0) << "both ways";
    doc.Page().printScale = 1;
}

TEST_F(ViewTransformTest, ScopesRestoreScaleAndOrigin) {
    {
        ViewScaleScope scope(page());
        page()->SetScale(8);
        EXPECT_EQ(page()->View()->scale, 8.0);
    }
    EXPECT_EQ(page()->View()->scale, 15.0);
    Port_SetOrigin(port(), 0, 0);
    {
        PortOriginScope scope(port());
        Port_SetOrigin(port(), 5, 7);
    }
    EXPECT_EQ(Port_GetOrigin(port()), (Point{0, 0}));
}

// A port's local rectangle on the screen: the port origin comes off, the window's place on the
// screen goes on; a port without a window keeps its local coordinates less the origin.
TEST_F(ViewTransformTest, ConvertRectGoesFromPortToScreen) {
    HWND window =
        CreateWindowExA(0, "STATIC", "", WS_POPUP, 100, 50, 200, 150, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    VwPort onScreen;
    onScreen.window = window;
    Port_SetOrigin(&onScreen, 10, 20);
    const ShortRect r = Port_ConvertRect(&onScreen, Rect{30, 40, 50, 60});
    EXPECT_EQ(r.top, 50 + 30 - 20);
    EXPECT_EQ(r.left, 100 + 40 - 10);
    EXPECT_EQ(r.bottom, 50 + 50 - 20);
    EXPECT_EQ(r.right, 100 + 60 - 10);
    onScreen.window = nullptr;
    DestroyWindow(window);
    Port_SetOrigin(port(), 10, 20);
    const ShortRect offscreen = Port_ConvertRect(port(), Rect{30, 40, 50, 60});
    EXPECT_EQ(offscreen.top, 10);
    EXPECT_EQ(offscreen.left, 30);
    Port_SetOrigin(port(), 0, 0);
}

} // namespace
