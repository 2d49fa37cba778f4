// The view transform of drawings: a table cell's drawing adds the pixel position of its extent in
// the owning drawing; the document's rectangles follow the page scale; the restoring scopes.
#include <gtest/gtest.h>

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

} // namespace
