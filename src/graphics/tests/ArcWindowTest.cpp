// Quarter arcs, plain and dashed, in a document window: their ink (black or the grey of a smooth
// edge) follows the circle they belong to all along, the middle of the sweep as well as its ends, and a fresh
// redraw paints the same. The window's pixels go under the build folder (graphics-shots).
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/tests/WindowShot.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "graphics/portable/GraphicTypes.h"

namespace {

class ArcWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Vornhalt\\Skelvane");
        docwin::EnsureFrame();
        document = docwin::NewWindow();
        ASSERT_NE(document, nullptr);
        window = document->Port()->window;
    }
    void TearDown() override {
        docwin::CloseDocuments();
        docwin::Pump();
    }

    Document* document = nullptr;
    HWND window = nullptr;
};

// The ink of a pixel: how much darker than white it is (0 to 255), ignoring the faintest grey of
// a smooth edge.
int InkAt(const WindowPixels& shot, int x, int y) {
    if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) return 0;
    const uint32_t c = shot.pixels[static_cast<size_t>(y) * shot.width + x];
    const int ink = 255 - static_cast<int>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3;
    return ink > 32 ? ink : 0;
}

// The radial distance in pixels of the ink along the ray from the centre at the angle (degrees,
// counter-clockwise from straight right), between the two radii: its mean weighted by the ink
// of each pixel (a smooth line spreads over two pixels in grey), or -1 where there is none.
double DarkRadius(Document* document, const WindowPixels& shot, const DPoint& centre, double degrees,
                  double from, double to) {
    const double a = degrees * 3.14159265358979323846 / 180;
    double sum = 0, weight = 0;
    const double pixel = document->CurrentDrawing()->View()->scale;
    for (double r = from; r <= to; r += pixel / 4) {
        const POINT p = docwin::ClientPoint(document, DPoint{centre.y - r * std::sin(a), centre.x + r * std::cos(a)});
        const int ink = InkAt(shot, p.x, p.y);
        sum += ink * r / pixel;
        weight += ink;
    }
    return weight > 0 ? sum / weight : -1;
}

TEST_F(ArcWindowTest, QuarterArcsLieOnTheirCircleAndRedrawTheSame) {
    // Quarter arcs of radius 200 pixels about (100, 300): from straight right of the centre up to
    // straight above it; the dashed one is drawn from its curve's control points.
    const DPoint centre{4500, 1500};
    const double radius = 3000, pixel = 15;
    const int32_t dashed = GraphicType_Restyled(38, GraphicStyle::Dashed, true);
    ASSERT_NE(dashed, 38);
    for (int32_t code : {38, dashed}) {
        SCOPED_TRACE(code);
        SVArrow* arc = Drawing_CreateGraphic(document->CurrentDrawing(), code);
        ASSERT_NE(arc, nullptr);
        arc->SetPoints(DPoint{centre.y, centre.x + radius}, centre);
        arc->Invalidate();
        docwin::Show(document, pixel);
        const WindowPixels shot = Window_CapturePixels(window);
        EXPECT_TRUE(Window_SavePng(shot, SKELVANE_GRAPHICS_SHOTS, code == 38 ? "quarter-arc" : "quarter-arc-dashed"));

        int found = 0;
        for (double degrees = 5; degrees <= 85; degrees += 2.5) {
            const double r = DarkRadius(document, shot, centre, degrees, 0.95 * radius, 1.05 * radius);
            if (r < 0) continue; // between two dashes
            ++found;
            EXPECT_NEAR(r, radius / pixel, 1.0) << degrees << " degrees";
        }
        EXPECT_GE(found, 16) << "the arc is drawn along its sweep";
        EXPECT_LT(DarkRadius(document, shot, centre, 315, 0.3 * radius, 1.05 * radius), 0) << "nothing off its sweep";

        docwin::Show(document, pixel);
        const WindowPixels again = Window_CapturePixels(window);
        EXPECT_EQ(again.pixels, shot.pixels) << "a fresh redraw paints the same";
        arc->Delete();
        document->CommitPendingUndo();
    }
}

} // namespace
