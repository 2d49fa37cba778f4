// A small structure drawn through the pipeline into an offscreen port: benzene with a hydroxy
// group whose label clips its bond. The pixels are saved as PNG under the build folder so that a
// person can look at them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "drawing/tests/DrawingFixture.h"
#include "framework/tests/WindowShot.h"
#include "drawing/ViewTransform.h"

using drawfix::DrawingTest;
using standin::GiveLabel;

namespace {

// Draws one labelled molecule into a square offscreen port, checks it by coordinates and by counts
// of inked pixels, then writes the port out as a PNG. The fixture constructor puts its own label
// class and label mask in place first, because the test's labels are made and the bonds trimmed
// through those hooks. Pixels are read back one by one after the drawing call.
constexpr int32_t kSize = 200;

// A label stand-in that draws its text centred on its box.
class DrawnLabel : public standin::Label {
public:
    using standin::Label::Label;
    // The pen goes to the left end of the baseline: a text 18 wide and 15 high in a box centred on
    // pixel 100,100 starts at 91,105.
    void DrawAttachedToPort(VwPort* port, int32_t) override {
        DRect box;
        GetBounds(box);
        const Rect r = View_DocRectToPixels(*GetDrawing()->View(), box);
        SIZE extent{};
        {
            VwPortDC dc(port);
            GetTextExtentPoint32A(dc.Get(), Text().c_str(), static_cast<int>(Text().size()), &extent);
        }
        port->SetForeIndex(0);
        port->MoveTo((r.left + r.right - extent.cx) / 2, (r.top + r.bottom) / 2 + extent.cy / 3);
        port->DrawString(Text().c_str(), static_cast<int32_t>(Text().size()));
    }
};

bool SavePng(VwPort* port, const std::string& path) {
    WindowPixels shot;
    shot.width = shot.height = kSize;
    for (int32_t v = 0; v < kSize; ++v)
        for (int32_t h = 0; h < kSize; ++h) {
            const ColorRef c = PixelAt(port, h, v); // 0x00BBGGRR
            // Swaps red and blue, since the shot wants 0x00RRGGBB: pure red 0x000000FF becomes
            // 0x00FF0000.
            shot.pixels.push_back(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
        }
    const size_t slash = path.find_last_of('/');
    const std::string name = path.substr(slash + 1);
    // The path needs a slash and a four-character extension, which is cut off here.
    return Window_SavePng(shot, path.substr(0, slash), name.substr(0, name.size() - 4));
}

class ScreenshotTest : public DrawingTest {
protected:
    ScreenshotTest() : DrawingTest(kSize) {
        Objects_LabelServices().makeLabel = [](SVDrawing* drawing, SVAtomLabel* templ) {
            return std::unique_ptr<SVAtomLabel>(new DrawnLabel(drawing, templ ? templ->Text() : ""));
        };
        Bond_LabelMaskSource() = drawfix::SolidLabelMask;
        Clear();
    }
};

TEST_F(ScreenshotTest, BenzeneWithAHydroxyLabel) {
    SVViewTransform& view = *page()->View();
    view.scale = 10; // 150 %
    const double cx = 1800, cy = 2100, r = 450;
    // Puts the ring's centre at pixel 100,115, a little below the middle, to leave room above for
    // the label: the oxygen at y 1200 lands on row 25.
    view.originX = cx - 100 * view.scale;
    view.originY = cy - 115 * view.scale;
    SVAtom* ring[6];
    for (int i = 0; i < 6; ++i) {
        const double a = (-90 + 60 * i) * 3.14159265358979323846 / 180; // clockwise on the page from the top
        ring[i] = Atom(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    // Bonds 0, 2 and 4 are double, the others single; the modulo closes the ring.
    for (int i = 0; i < 6; ++i) Bond(ring[i], ring[(i + 1) % 6], i % 2 ? 1 : 2, i % 2 ? 1 : 0x08);
    SVAtom* oxygen = Atom(cx, cy - r - 450);
    GiveLabel(oxygen, "OH", NodeType::LabelLeft);
    SVBond* toOxygen = Bond(ring[0], oxygen, 1, 1, -1, 0);
    ASSERT_EQ(Drawing_DrawAll(page(), port(), nullptr, nullptr, nullptr, 0), 0);
    EXPECT_FALSE(SelectColorCalls().empty());
    EXPECT_EQ(Bond_Pieces(*toOxygen).size(), 1u);
    EXPECT_TRUE(toOxygen->IsVisible());

    // The untrimmed bond would end at the oxygen, y 1200; the mask must stop it between 1300 and
    // 1350.
    EXPECT_LT(toOxygen->end2.y, oxygen->position.y + 150) << "the bond stops below the label";
    EXPECT_GT(toOxygen->end2.y, oxygen->position.y + 100);
    const Rect ringArea = View_DocRectToPixels(view, DRect{cy - r, cx - r, cy + r, cx + r});
    EXPECT_GT(Inked(ringArea), 200) << "the ring and its inner double-bond lines";
    const Rect labelArea = View_DocRectToPixels(view, DRect{oxygen->position.y - 100, cx - 50, oxygen->position.y + 100, cx + 150});
    EXPECT_GT(Inked(labelArea), 10) << "the label text";
    const std::string path = std::string(SKELVANE_DRAWING_SHOTS) + "/benzene-hydroxy.png";
    CreateDirectoryA(SKELVANE_DRAWING_SHOTS, nullptr);
    EXPECT_TRUE(SavePng(port(), path)) << path;
}

} // namespace
