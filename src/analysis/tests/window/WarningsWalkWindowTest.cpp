// The warnings walk in its real dialog: three over-bonded carbons walked with Ignore, Ignore All
// and Stop (the dialog's buttons pressed by a script, its pixels saved), the object a label
// problem is shown on, and the view rule of the display area.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "analysis/ChemicalAnalysis.h"
#include "analysis/WarningsWalk.h"
#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "framework/TestSeams.h"
#include "framework/ToolboxShims.h"
#include "framework/portable/Color.h"
#include "framework/tests/WindowShot.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"

#include <windows.h>

namespace {

using analysiswin::Pump;

class WarningsWalkWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    // A carbon with five bonds to five carbons around it: one "too many bonds" problem.
    SVAtom* OverBondedCarbon(double x, double y) {
        SVDrawing* drawing = document->CurrentDrawing();
        SVAtom* centre = drawing->CreateAtom(DPoint{y, x}, nullptr, -1);
        for (int i = 0; i < 5; ++i) {
            const double a = i * 6.2831853 / 5;
            SVAtom* end = drawing->CreateAtom(DPoint{y + 420 * std::sin(a), x + 420 * std::cos(a)}, nullptr, -1);
            drawing->CreateBond(centre, end, 1, 1, -1, -1, -1);
        }
        return centre;
    }
    std::unique_ptr<ChemicalAnalysis> Analyse() {
        SVObjectSet all;
        for (SVObject* o : document->CurrentDrawing()->Objects())
            all.insert(o);
        selection = std::make_unique<SvSetSelection>(document->CurrentDrawing(), true, all);
        return std::make_unique<ChemicalAnalysis>(*selection, false);
    }
    // Answers the walk's dialogs in turn with the given items, noting each message.
    void Answer(std::vector<int> items) {
        for (int item : items)
            recorder.modalScripts.push_back([this, item](HWND dialog) {
                char text[256] = {};
                GetDlgItemTextA(dialog, 4, text, sizeof text);
                messages.push_back(text);
                if (messages.size() == 1) {
                    UpdateWindow(dialog);
                    Pump();
                    shotSaved = Window_SaveShot(dialog, SKELVANE_ANALYSIS_SHOTS, "warnings-dialog");
                }
                PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(item), 0);
            });
    }

    // The display area's pixels of each dialog of a walk answered with Ignore, painted once the
    // document window has painted too (which makes the document's image); with drawn set, the
    // image is dropped first, so that the area is drawn directly. The first dialog's whole shot
    // is saved under the name when one is given.
    std::vector<WindowPixels> DisplayAreas(ChemicalAnalysis& analysis, bool drawn, const char* shotName = nullptr) {
        std::vector<WindowPixels> areas;
        imageUsed.clear();
        for (size_t i = 0; i < analysis.ProblemCount(); ++i)
            recorder.modalScripts.push_back([this, &areas, drawn, shotName](HWND dialog) {
                Pump();
                if (drawn) document->DropOffscreenPort();
                imageUsed.push_back(document->IsOffscreenImageValid());
                RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                const WindowPixels shot = Window_CapturePixels(dialog);
                if (shotName && areas.empty()) Window_SavePng(shot, SKELVANE_ANALYSIS_SHOTS, shotName);
                RECT r;
                GetWindowRect(GetDlgItem(dialog, kProblemDisplayArea), &r);
                MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
                WindowPixels area;
                area.width = r.right - r.left;
                area.height = r.bottom - r.top;
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x)
                        area.pixels.push_back(shot.pixels[size_t(y) * size_t(shot.width) + size_t(x)] & 0xFFFFFF);
                areas.push_back(area);
                PostMessageA(dialog, WM_COMMAND, kProblemIgnore, 0);
            });
        EXPECT_FALSE(analysis.ShowWarnings(kProblemDialog));
        EXPECT_TRUE(recorder.modalScripts.empty());
        return areas;
    }
    // Paints a small red square into the document's offscreen image, in window pixels.
    void MarkImage(int x, int y) {
        VwPort* image = document->OffscreenPort();
        const ColorRef fore = image->foreColor;
        Port_SetForeColor(image, Color_MakeRef(255, 0, 0));
        Port_PaintRect(image, Rect{y, x, y + 6, x + 6});
        Port_SetForeColor(image, fore);
    }
    POINT PixelOf(const SVAtom* atom) const {
        const SVViewTransform& view = *document->CurrentDrawing()->View();
        return POINT{View_DocToPixelX(view, atom->position.x), View_DocToPixelY(view, atom->position.y)};
    }

    std::unique_ptr<SvSetSelection> selection;
    std::vector<std::string> messages;
    std::vector<bool> imageUsed; // per dialog: whether the document's image was valid for it
    bool shotSaved = false;
};

int RedPixels(const WindowPixels& area) {
    int red = 0;
    for (uint32_t p : area.pixels)
        red += (p & 0xFFFFFF) == 0xFF0000;
    return red;
}
int InkPixels(const WindowPixels& area) {
    int ink = 0;
    for (uint32_t p : area.pixels)
        ink += (p & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60;
    return ink;
}

TEST_F(WarningsWalkWindowTest, IgnoreIgnoreAllAndStop) {
    OverBondedCarbon(2000, 2000);
    SVAtom* second = OverBondedCarbon(5000, 2000);
    OverBondedCarbon(8000, 2000);
    std::unique_ptr<ChemicalAnalysis> analysis = Analyse();
    ASSERT_EQ(analysis->ProblemCount(), 3u);

    Answer({kProblemIgnore, kProblemIgnore, kProblemIgnore});
    EXPECT_FALSE(analysis->ShowWarnings(kProblemDialog));
    EXPECT_EQ(messages.size(), 3u) << "three dialogs";
    EXPECT_EQ(messages[0], analysis->ProblemAt(0).text);
    EXPECT_FALSE(analysis->ignoreAll);
    EXPECT_TRUE(shotSaved);

    messages.clear();
    Answer({kProblemIgnoreAll});
    EXPECT_FALSE(analysis->ShowWarnings(kProblemDialog));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(analysis->ignoreAll);

    for (SVObject* o : document->CurrentDrawing()->Objects())
        o->SetSelected(true);
    messages.clear();
    Answer({kProblemIgnore, kProblemStop});
    EXPECT_TRUE(analysis->ShowWarnings(kProblemDialog));
    EXPECT_EQ(messages.size(), 2u);
    const std::set<SVObject*> selected = document->SelectedObjects();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(*selected.begin(), analysis->ProblemAt(1).object);
    EXPECT_EQ(analysis->ProblemAt(1).object, second);
}

// The display area copies the document's offscreen image: the same pixels as the objects drawn
// directly, one image made by the window's paint and reused by every dialog of the walk, which
// makes and keeps no image or port of its own.
TEST_F(WarningsWalkWindowTest, TheDisplayAreaCopiesTheDocumentsOffscreenImage) {
    std::vector<SVAtom*> carbons{OverBondedCarbon(2000, 2000), OverBondedCarbon(5000, 2000), OverBondedCarbon(8000, 2000)};
    std::unique_ptr<ChemicalAnalysis> analysis = Analyse();
    ASSERT_EQ(analysis->ProblemCount(), 3u);

    const std::vector<WindowPixels> direct = DisplayAreas(*analysis, true);
    EXPECT_EQ(imageUsed, std::vector<bool>(3, false));

    Repaint();
    ASSERT_TRUE(document->IsOffscreenImageValid());
    VwPort* image = document->OffscreenPort();
    const size_t ports = Port_LiveCount();
    const std::vector<WindowPixels> copied = DisplayAreas(*analysis, false, "warnings-display-area-copied");
    EXPECT_EQ(imageUsed, std::vector<bool>(3, true));
    ASSERT_EQ(direct.size(), 3u);
    ASSERT_EQ(copied.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(InkPixels(direct[i]), 100) << "the over-bonded carbon is drawn";
        EXPECT_TRUE(copied[i].pixels == direct[i].pixels) << "copied pixels are the drawn ones";
        EXPECT_EQ(RedPixels(direct[i]), 0);
    }
    EXPECT_EQ(document->OffscreenPort(), image) << "one image for the whole walk";
    EXPECT_EQ(Port_LiveCount(), ports) << "no image or port of the walk's left";

    // A mark in the image beside each carbon (outside its highlight) shows in every dialog: the
    // area is the image's, not drawn again, and the image is not rendered anew between them.
    for (SVAtom* carbon : carbons) {
        const POINT p = PixelOf(carbon);
        MarkImage(p.x + 45, p.y + 45);
    }
    const std::vector<WindowPixels> marked = DisplayAreas(*analysis, false);
    ASSERT_EQ(marked.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_GE(RedPixels(marked[i]), 36) << "dialog " << i << ": its carbon's mark at least";
    EXPECT_EQ(document->OffscreenPort(), image);
}

// An object at the edge of the window's drawing area: the image gives what lies inside it, the
// strip beyond is drawn directly; together the same pixels as all drawn directly.
TEST_F(WarningsWalkWindowTest, BeyondTheWindowsDrawingAreaTheObjectsAreDrawnDirectly) {
    const Rect area = document->GetDrawingAreaInWindow();
    const DRect docArea = document->CurrentDrawing()->View()->PixelRectToDoc(area);
    SVAtom* carbon = OverBondedCarbon(docArea.left + 3000, docArea.bottom - 150);
    std::unique_ptr<ChemicalAnalysis> analysis = Analyse();
    ASSERT_EQ(analysis->ProblemCount(), 1u);
    Repaint();
    ASSERT_TRUE(document->IsOffscreenImageValid());
    const POINT p = PixelOf(carbon);
    ASSERT_LT(p.y, area.bottom);
    MarkImage(p.x + 45, p.y - 50);
    // The image covers the page beyond the window; marked there too, it must not show.
    MarkImage(p.x - 60, area.bottom + 20);
    const std::vector<WindowPixels> copied = DisplayAreas(*analysis, false, "warnings-display-area-edge");
    EXPECT_EQ(imageUsed, std::vector<bool>{true});
    const std::vector<WindowPixels> direct = DisplayAreas(*analysis, true);
    ASSERT_EQ(copied.size(), 1u);
    ASSERT_EQ(direct.size(), 1u);
    EXPECT_EQ(RedPixels(copied[0]), 36) << "the mark inside the drawing area only";
    size_t differing = 0;
    for (size_t i = 0; i < direct[0].pixels.size(); ++i)
        differing += copied[0].pixels[i] != direct[0].pixels[i];
    EXPECT_EQ(differing, 36u) << "only the mark differs";
    // Ink below the drawing area's edge: the bonds that leave it are drawn in the strip.
    const int edgeRow = direct[0].height / 2 + (area.bottom - p.y);
    int below = 0;
    for (int y = edgeRow + 2; y < direct[0].height; ++y)
        for (int x = 0; x < direct[0].width; ++x)
            below += (direct[0].pixels[size_t(y) * size_t(direct[0].width) + size_t(x)] & 0xFF) < 0x60;
    EXPECT_GT(below, 10);
}

TEST_F(WarningsWalkWindowTest, WithoutProblemsNothingIsShown) {
    document->CurrentDrawing()->CreateAtom(DPoint{1000, 1000}, nullptr, -1);
    std::unique_ptr<ChemicalAnalysis> analysis = Analyse();
    ASSERT_EQ(analysis->ProblemCount(), 0u);
    EXPECT_FALSE(analysis->ShowWarnings(kProblemDialog));
    EXPECT_TRUE(messages.empty());
}

TEST_F(WarningsWalkWindowTest, ALabelProblemIsShownOnItsAtom) {
    SVAtom* atom = document->CurrentDrawing()->CreateAtom(DPoint{1000, 1000}, nullptr, -1);
    SVAtomLabel* label = atom->CreateLabel(nullptr);
    ASSERT_NE(label, nullptr);
    label->SetText("Xq");
    EXPECT_EQ(Problem_ShownObject(label->Object()), atom);
    EXPECT_EQ(Problem_ShownObject(atom), atom);
    EXPECT_EQ(Problem_ShownObject(nullptr), nullptr);
}

// An isolated bond's dialog shows the bond under its highlight: its ink stays dark there (the
// highlight, laid over by inverting against its colour, turned the bond's black and grey into
// colours near the highlight's, and the area showed a plain blue square).
TEST_F(WarningsWalkWindowTest, TheHighlightedBondStaysDarkInTheDisplayArea) {
    SVDrawing* drawing = document->CurrentDrawing();
    SVAtom* left = drawing->CreateAtom(DPoint{3000, 3000}, nullptr, -1);
    SVAtom* right = drawing->CreateAtom(DPoint{3000, 3600}, nullptr, -1);
    drawing->CreateBond(left, right, 1, 1, -1, -1, -1);
    Repaint();
    std::unique_ptr<ChemicalAnalysis> analysis = Analyse();
    ASSERT_EQ(analysis->ProblemCount(), 1u);
    const std::vector<WindowPixels> areas = DisplayAreas(*analysis, false, "warnings-display-area-bond");
    ASSERT_EQ(areas.size(), 1u);
    const COLORREF hilite = Color_ToColorRef(Color_GetHiliteColor());
    const uint32_t hiliteRgb = (uint32_t(GetRValue(hilite)) << 16) | (uint32_t(GetGValue(hilite)) << 8) | GetBValue(hilite);
    // The highlight's bounds, then the dark pixels within them (the area's frame lies outside).
    const WindowPixels& area = areas[0];
    RECT box{area.width, area.height, 0, 0};
    int highlighted = 0;
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
            if ((area.pixels[size_t(y) * size_t(area.width) + size_t(x)] & 0xFFFFFF) == hiliteRgb) {
                ++highlighted;
                box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                           std::max<LONG>(box.bottom, y + 1)};
            }
    ASSERT_GT(highlighted, 100) << "the bond's place is highlighted";
    int dark = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const uint32_t p = area.pixels[size_t(y) * size_t(area.width) + size_t(x)];
            dark += std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}) < 0x60;
        }
    EXPECT_GT(dark, 10) << "the bond is drawn dark in the highlight";
}

TEST(DisplayAreaView, KeepsTheObjectInViewAndStaysNearTheUnion) {
    const Rect area{0, 0, 200, 300};
    struct Case {
        const char* name;
        Rect object, all, view;
    } cases[] = {
        // A small union: centred on the union.
        {"small union", {90, 140, 110, 160}, {50, 100, 150, 200}, {0, 0, 200, 300}},
        // A large union: centred on the object, but no more than 5 pixels beyond the union.
        {"object at the union's left edge", {500, 0, 520, 20}, {0, 0, 1000, 2000}, {410, -5, 610, 295}},
        {"object in the middle", {500, 1000, 520, 1020}, {0, 0, 1000, 2000}, {410, 860, 610, 1160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect v = DisplayArea_View(area, c.object, c.all);
        EXPECT_EQ(v.top, c.view.top);
        EXPECT_EQ(v.left, c.view.left);
        EXPECT_EQ(v.bottom, c.view.bottom);
        EXPECT_EQ(v.right, c.view.right);
        EXPECT_LE(v.left, c.object.left - 5);
        EXPECT_GE(v.right, c.object.right + 5);
    }
}

} // namespace
