// Interchange data pasted into a document window of the program's frame, not dropped: a
// structure whose stored page lies in the visible part of the drawing keeps its positions; one
// whose page lies far outside comes with its page centred on the middle of the drawing area. The window's pixels are saved
// under the build folder (docio-shots).
#include <gtest/gtest.h>

#include <windows.h>

#include <utility>
#include <string>

#include "docio/DocumentReading.h"
#include "docio/DocumentWriting.h"
#include "docio/PastePlacement.h"
#include "docio/tests/window/SaveOpenDialogs.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "framework/portable/Stream.h"
#include "framework/tests/WindowShot.h"
#include "document/selection/DrawingSelections.h"
#include "shell/DocWindow.h"

namespace {

// A document window of the program's frame, 600 by 500 pixels at 100 %; every document is closed
// afterwards.
class PastePlacementWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        docwin::EnsureFrame();
        ASSERT_EQ(DocWindow_NewDocument(document, nullptr, kWindowDocument, 0), noErr);
        ASSERT_NE(document, nullptr);
        DocWindow_Select(document->Port());
        docio_window::RedrawnPixels(*document);
    }
    void TearDown() override { docio_window::CloseUnasked(); }

    Document* document = nullptr;
};

// The interchange bytes of a document whose page lies at the extent given (none: the page its
// window would give it), holding one bond from (y, x - 300) to (y, x + 300). The stream's page
// box is the page: where it lies decides the placement of a paste.
std::string BondAt(double y, double x, const DRect* page) {
    Document source;
    source.SuspendUndo();
    SVDrawing& drawing = *source.CurrentDrawing();
    if (page)
        drawing.SetExtent(*page);
    else
        Document_ComputeExtent(&source);
    drawing.CreateBond(drawing.CreateAtom(DPoint{y, x - 300}, nullptr, -1), drawing.CreateAtom(DPoint{y, x + 300}, nullptr, -1),
                       1, 1, -1, -1, 0);
    std::string bytes;
    VwOutStreamString stream(bytes);
    EXPECT_EQ(Document_WriteSVXStream(Drawing_AllObjects(&drawing, false), &stream, nullptr), noErr);
    return bytes;
}

TEST_F(PastePlacementWindowTest, PasteInViewKeepsItsPlaceAndOneOutOfViewComesToTheMiddle) {
    const DRect farPage{90000, 120000, 91500, 123000};
    const DPoint inView{1500, 1800}, beyond{90750, 121500}; // the middles of the bonds in the sources
    const std::string sources[] = {BondAt(inView.y, inView.x, nullptr), BondAt(beyond.y, beyond.x, &farPage)};
    SVDrawing& drawing = *document->CurrentDrawing();
    drawing.CreateAtom(DPoint{6000, 6000}, nullptr, -1);
    const Rect area = document->GetDrawingAreaInWindow();
    ASSERT_GT(area.right - area.left, 100);

    const struct {
        const char* name;
        const std::string& bytes;
        DPoint stored;
        bool keepsPlace;
    } cases[] = {
        {"page in view", sources[0], inView, true},
        {"page far beyond the view", sources[1], beyond, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = drawing.KindList(SVObjectKind::Atom).size();
        ASSERT_EQ(Document_ReadSVXBytes(&drawing, c.bytes, kReadAdoptBondLength), noErr);
        const auto& atoms = drawing.KindList(SVObjectKind::Atom);
        ASSERT_EQ(atoms.size(), before + 2);
        DPoint left = static_cast<SVAtom*>(atoms[before])->position;
        DPoint right = static_cast<SVAtom*>(atoms[before + 1])->position;
        if (right.x < left.x) std::swap(left, right);
        EXPECT_NEAR(right.x - left.x, 600.0, 1e-6) << "the same bond length: not scaled";
        const DPoint middle{left.y, (left.x + right.x) / 2};
        if (c.keepsPlace) {
            EXPECT_NEAR(middle.y, c.stored.y, 1e-6);
            EXPECT_NEAR(middle.x, c.stored.x, 1e-6);
        } else {
            const SVViewTransform& view = *drawing.View();
            EXPECT_NEAR(view.DocToPixelX(middle.x), (area.left + area.right) / 2, 1);
            EXPECT_NEAR(view.DocToPixelY(middle.y), (area.top + area.bottom) / 2, 1);
        }
    }
    EXPECT_TRUE(Window_SavePng(docio_window::RedrawnPixels(*document), SKELVANE_DOCIO_SHOTS, "paste-placement"));
}

// Without a drop location the paste point is the middle of the drawing area in the window.
TEST_F(PastePlacementWindowTest, PasteCentreIsTheMiddleOfTheDrawingArea) {
    const DrawingAreaQuery saved = Document_DrawingAreaQuery();
    Document_DrawingAreaQuery() = [](const Document&) { return Rect{0, 0, 400, 600}; };
    const DPoint centre = Document_GetPasteCenter(*document);
    Document_DrawingAreaQuery() = saved;
    const SVViewTransform& view = *document->CurrentDrawing()->View();
    EXPECT_EQ(view.DocToPixelY(centre.y), 200);
    EXPECT_EQ(view.DocToPixelX(centre.x), 300);
}

} // namespace
