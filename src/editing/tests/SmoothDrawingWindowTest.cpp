// Smooth drawing in a document window: a slanted bond drawn with the bond tool shows grey levels
// along its edges at 100 %, where the aliased drawing shows only black and white; the window
// still equals a fresh redraw after an edit.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/Port.h"
#include "framework/PortCairo.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "text/SVText.h"

namespace smoothtest {

int Level(const WindowPixels& shot, int x, int y) {
    const uint32_t c = shot.pixels[static_cast<size_t>(y) * shot.width + x];
    return static_cast<int>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3;
}

// Pixels within two pixels of the segment a-b, away from its ends, whose grey level lies
// strictly between black and white.
int IntermediateAlong(const WindowPixels& shot, POINT a, POINT b) {
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    int count = 0;
    for (int y = std::min(a.y, b.y) - 3; y <= std::max(a.y, b.y) + 3; ++y)
        for (int x = std::min(a.x, b.x) - 3; x <= std::max(a.x, b.x) + 3; ++x) {
            if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
            const double along = ((x - a.x) * dx + (y - a.y) * dy) / length;
            const double off = std::fabs((x - a.x) * dy - (y - a.y) * dx) / length;
            if (along < 5 || along > length - 5 || off > 2) continue;
            const int level = Level(shot, x, y);
            count += level > 40 && level < 215;
        }
    return count;
}

size_t Differing(const WindowPixels& a, const WindowPixels& b) {
    if (a.pixels.size() != b.pixels.size()) return std::max(a.pixels.size(), b.pixels.size());
    size_t differing = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        differing += (a.pixels[i] & 0xFFFFFF) != (b.pixels[i] & 0xFFFFFF);
    return differing;
}

class SmoothDrawingWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        wasSmooth = Port_SmoothDrawing();
        wasSmoothText = Port_SmoothText();
        Port_SmoothDrawing() = true;
        Port_SmoothText() = true;
        docwin::StartDrawingTest(recorder);
        Text_InstallServices(); // atoms get their labels from the text layer
    }
    void TearDown() override {
        Port_SmoothDrawing() = wasSmooth;
        Port_SmoothText() = wasSmoothText;
        docwin::EndDrawingTest();
    }

    // A new window with one bond dragged from a point of the page by (dx, dy) pixels.
    Document* OneBond(int dx, int dy) {
        Document* document = docwin::NewWindow();
        if (!document) return nullptr;
        const Rect page = Document_DrawingAreaRect(*document);
        const Point origin = Port_GetOrigin(document->Port());
        const POINT from{page.left - origin.h + 100, page.top - origin.v + 150};
        docwin::Drag(document->Port()->window, from, POINT{from.x + dx, from.y + dy});
        document->CommitPendingUndo();
        return document;
    }

    static SVBond* FirstBond(Document* document) {
        for (SVObject* object : document->CurrentDrawing()->KindList(SVObjectKind::Bond))
            return static_cast<SVBond*>(object);
        return nullptr;
    }

    // The intermediate pixels along the document's first bond, freshly drawn at 100 %.
    static int IntermediateOnFirstBond(Document* document, WindowPixels& shot) {
        docwin::Show(document);
        shot = Window_CapturePixels(document->Port()->window);
        SVBond* bond = FirstBond(document);
        if (!bond) return -1;
        return IntermediateAlong(shot, docwin::ClientPoint(document, bond->atom1->position),
                                 docwin::ClientPoint(document, bond->atom2->position));
    }

    UiRecorder recorder;
    bool wasSmooth = false, wasSmoothText = false;
};

TEST_F(SmoothDrawingWindowTest, AThirtyDegreeBondAtOneHundredPercentHasGreyLevelsAlongItsEdges) {
    Document* document = OneBond(87, -50);
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    ASSERT_NE(bond, nullptr) << "the drag drew a bond";
    const DPoint a = bond->atom1->position, b = bond->atom2->position;
    EXPECT_NEAR(std::atan2(a.y - b.y, b.x - a.x) * 180 / 3.14159265358979, 30, 1.5)
        << "the bond rises at 30 degrees";

    WindowPixels smooth, aliased;
    const int grey = IntermediateOnFirstBond(document, smooth);
    ASSERT_TRUE(Window_SavePng(smooth, SKELVANE_EDITING_SHOTS, "smooth-bond-30"));
    Port_SmoothDrawing() = false;
    const int crisp = IntermediateOnFirstBond(document, aliased);
    Port_SmoothDrawing() = true;
    EXPECT_EQ(crisp, 0) << "the aliased drawing has only black and white along the bond";
    // About 90 pixels long: a smooth edge has grey pixels on both sides along most of its length.
    EXPECT_GE(grey, 60) << "grey levels along the smooth bond's edges";
}

TEST_F(SmoothDrawingWindowTest, TheWindowEqualsAFreshRedrawAfterASecondBondIsDrawn) {
    Document* document = OneBond(87, -50);
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    ASSERT_NE(bond, nullptr);
    // A second bond from the first one's end, drawn into the window as a user draws it.
    const POINT end = docwin::ClientPoint(document, bond->atom2->position);
    docwin::Drag(document->Port()->window, end, POINT{end.x + 70, end.y + 40});
    document->CommitPendingUndo();
    docwin::Pump();
    const WindowPixels after = Window_CapturePixels(document->Port()->window);
    docwin::Show(document);
    const WindowPixels fresh = Window_CapturePixels(document->Port()->window);
    EXPECT_EQ(Differing(after, fresh), 0u) << "the window shows the two bonds as a fresh redraw does";
    ASSERT_EQ(document->CurrentDrawing()->KindList(SVObjectKind::Bond).size(), 2u);
    EXPECT_GT(IntermediateAlong(fresh, docwin::ClientPoint(document, bond->atom1->position), end), 0);
}

TEST_F(SmoothDrawingWindowTest, ALabelsGlyphsHaveGreyLevelsWithSmoothText) {
    Document* document = docwin::NewWindow();
    ASSERT_NE(document, nullptr);
    SVDrawing* drawing = document->CurrentDrawing();
    const Rect page = Document_DrawingAreaRect(*document);
    const DPoint at{(page.top + 150) * 15.0, (page.left + 100) * 15.0};
    SVAtom* atom = drawing->CreateAtom(at, nullptr, -1);
    SVAtom* carbon = drawing->CreateAtom(DPoint{at.y - 50 * 15.0, at.x + 87 * 15.0}, nullptr, -1);
    drawing->CreateBond(atom, carbon, 1, 1, -1, -1, -1);
    ASSERT_NE(atom->CreateLabel(nullptr), nullptr);
    atom->Label()->SetText("OH");
    atom->nodeType = NodeType::LabelAuto;
    SVAtom::ReparseLabel(atom, nullptr);
    document->CommitPendingUndo();
    // The grey and the dark pixels in the label's character boxes, freshly drawn.
    const auto count = [&](int& grey, int& dark, const char* shotName) {
        docwin::Show(document);
        const WindowPixels shot = Window_CapturePixels(document->Port()->window);
        if (shotName) {
            EXPECT_TRUE(Window_SavePng(shot, SKELVANE_EDITING_SHOTS, shotName));
        }
        const Point origin = Port_GetOrigin(document->Port());
        const SVViewTransform& view = *document->CurrentDrawing()->View();
        grey = dark = 0;
        for (size_t i = 0; i < 2; ++i) {
            const DRect box = atom->Label()->CharBox(i);
            for (int y = View_DocToPixelY(view, box.top) - origin.v;
                 y < View_DocToPixelY(view, box.bottom) - origin.v; ++y)
                for (int x = View_DocToPixelX(view, box.left) - origin.h;
                     x < View_DocToPixelX(view, box.right) - origin.h; ++x) {
                    if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
                    const int level = Level(shot, x, y);
                    grey += level > 40 && level < 215;
                    dark += level <= 40;
                }
        }
    };
    int grey = 0, dark = 0;
    count(grey, dark, "smooth-label");
    EXPECT_GT(dark, 0) << "the label is drawn";
    EXPECT_GE(grey, 10) << "its glyphs' edges are grey, not black and white";
    Port_SmoothText() = false;
    count(grey, dark, nullptr);
    EXPECT_GT(dark, 0);
    EXPECT_EQ(grey, 0) << "with smooth text off the glyphs are the one-bit mask's";
}

} // namespace smoothtest

namespace smoothtest {

// One notch of the mouse wheel over a window at 400 % scrolls it, and the picture then equals a
// fresh redraw: the strip scrolled into view is drawn smoothly like the rest.
TEST_F(SmoothDrawingWindowTest, AWheelNotchAtFourHundredPercentLeavesTheWindowAsAFreshRedraw) {
    Document* document = docwin::NewWindow();
    ASSERT_NE(document, nullptr);
    SVDrawing* drawing = document->CurrentDrawing();
    docwin::Show(document, 15.0 / 4);
    // A labelled bond a little below the window's bottom edge, that the wheel brings into view.
    const Point origin = Port_GetOrigin(document->Port());
    const Rect page = Document_DrawingAreaRect(*document);
    const double s = drawing->View()->scale;
    const DPoint at{(page.bottom - 20) * s, (page.left + 120) * s};
    SVAtom* atom = drawing->CreateAtom(at, nullptr, -1);
    SVAtom* carbon = drawing->CreateAtom(DPoint{at.y + 30 * s, at.x + 52 * s}, nullptr, -1);
    drawing->CreateBond(atom, carbon, 1, 1, -1, -1, -1);
    ASSERT_NE(atom->CreateLabel(nullptr), nullptr);
    atom->Label()->SetText("OH");
    atom->nodeType = NodeType::LabelAuto;
    SVAtom::ReparseLabel(atom, nullptr);
    document->CommitPendingUndo();
    HWND window = document->Port()->window;
    document->DropOffscreenPort();
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    docwin::Pump();

    // The wheel turned towards the user once, with the pointer over the drawing.
    POINT over{300, 250};
    ClientToScreen(window, &over);
    SetCursorPos(over.x, over.y);
    INPUT wheel{};
    wheel.type = INPUT_MOUSE;
    wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
    wheel.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
    ASSERT_EQ(SendInput(1, &wheel, sizeof wheel), 1u);
    for (int i = 0; i < 50 && Port_GetOrigin(document->Port()).v == origin.v; ++i) {
        Sleep(10);
        docwin::Pump();
    }
    ASSERT_GT(Port_GetOrigin(document->Port()).v, origin.v) << "the wheel scrolled the window";
    UpdateWindow(window);
    docwin::Pump();
    const WindowPixels scrolled = Window_CapturePixels(window);
    EXPECT_TRUE(Window_SavePng(scrolled, SKELVANE_EDITING_SHOTS, "wheel-400-scrolled"));
    document->DropOffscreenPort();
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    docwin::Pump();
    const WindowPixels fresh = Window_CapturePixels(window);
    EXPECT_EQ(Differing(scrolled, fresh), 0u) << "the scrolled window shows what a fresh redraw does";
    EXPECT_GT(IntermediateAlong(scrolled, docwin::ClientPoint(document, atom->position),
                                docwin::ClientPoint(document, carbon->position)),
              0)
        << "the bond scrolled into view is drawn smoothly";
}

} // namespace smoothtest

namespace smoothtest {

// The darkness of the pixels across a horizontal or vertical bond at the middle of its length:
// 0 for white, 1 for black, from 6 pixels on one side to 6 on the other.
std::vector<double> ProfileAcross(const WindowPixels& shot, POINT a, POINT b) {
    const bool horizontal = a.y == b.y;
    const int mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    std::vector<double> profile;
    for (int k = -6; k <= 6; ++k) {
        const int x = horizontal ? mx : mx + k, y = horizontal ? my + k : my;
        profile.push_back(x < 0 || y < 0 || x >= shot.width || y >= shot.height ? 0.0 : (255 - Level(shot, x, y)) / 255.0);
    }
    return profile;
}

// The profile without its white margins: what the line looks like across, wherever it lies.
std::vector<double> Trimmed(std::vector<double> profile) {
    while (!profile.empty() && profile.back() < 0.02) profile.pop_back();
    while (!profile.empty() && profile.front() < 0.02) profile.erase(profile.begin());
    return profile;
}

// Two bonds dragged at 100 % one pixel apart across their length lie half a pixel apart in
// phase at 150 %: each is drawn with the same weight and the same profile across it at every
// magnification, as one line wherever it lies.
TEST_F(SmoothDrawingWindowTest, ABondsWeightAcrossItDoesNotDependOnWhereItLies) {
    struct Case {
        const char* name;
        double scale; // document units per pixel
        bool horizontal;
    } cases[] = {
        {"horizontal at 150 %", 10.0, true},        {"vertical at 150 %", 10.0, false},
        {"horizontal at 175 %", 15.0 / 1.75, true}, {"vertical at 175 %", 15.0 / 1.75, false},
        {"horizontal at 75 %", 20.0, true},
    };
    Document* document = docwin::NewWindow();
    ASSERT_NE(document, nullptr);
    HWND window = document->Port()->window;
    const Rect page = Document_DrawingAreaRect(*document);
    const Point origin = Port_GetOrigin(document->Port());
    // Two bonds 40 and 41 pixels from the first, each dragged 60 pixels long.
    const POINT start{page.left - origin.h + 60, page.top - origin.v + 60};
    for (int i = 0; i < 2; ++i) {
        const int skew = 40 + i;
        POINT from{start.x + skew * i, start.y + skew * i};
        docwin::Drag(window, from, POINT{from.x + 60, from.y});
        docwin::Drag(window, POINT{from.x + 160, from.y - 30}, POINT{from.x + 160, from.y + 30});
    }
    document->CommitPendingUndo();
    std::vector<SVBond*> across[2]; // [horizontal?] the bonds in drawing order
    for (SVObject* object : document->CurrentDrawing()->KindList(SVObjectKind::Bond)) {
        auto* bond = static_cast<SVBond*>(object);
        across[bond->atom1->position.y == bond->atom2->position.y ? 1 : 0].push_back(bond);
    }
    ASSERT_EQ(across[0].size(), 2u);
    ASSERT_EQ(across[1].size(), 2u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        docwin::Show(document, c.scale);
        const WindowPixels shot = Window_CapturePixels(window);
        std::vector<double> profiles[2];
        double ink[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            const SVBond* bond = across[c.horizontal ? 1 : 0][i];
            profiles[i] = Trimmed(ProfileAcross(shot, docwin::ClientPoint(document, bond->atom1->position),
                                                docwin::ClientPoint(document, bond->atom2->position)));
            for (double d : profiles[i]) ink[i] += d;
        }
        EXPECT_GT(ink[0], 0.5) << "the bond is drawn";
        EXPECT_NEAR(ink[0], ink[1], 0.1) << "the same ink across both bonds";
        ASSERT_EQ(profiles[0].size(), profiles[1].size()) << "as wide across at both places";
        for (size_t k = 0; k < profiles[0].size(); ++k)
            EXPECT_NEAR(profiles[0][k], profiles[1][k], 0.1) << "the same profile, pixel " << k;
    }
    docwin::Show(document);
}

} // namespace smoothtest
