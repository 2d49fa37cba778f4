// Dative and wavy bonds drawn as a user draws them, with the bond tool dragged across a document
// window of the program's own frame, through the window's procedure, beside graphics of the page
// (an arrow, a box, a filled circle, a bracket pair, a shaded p orbital, a shaded oval and a
// stereo flag). The window's pixels show the dative bond's head, the wave off the bond's axis and
// the graphics, and are saved as PNG; so do a wave with the gap where a newer bond crosses it,
// rank indicators at a labelled atom, the dashed shapes, a brace and a shadow, and free curves,
// open and closed and filled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/Document.h"
#include "text/SVAltGroup.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/BondDrawing.h"
#include "drawing/DrawPreferences.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/Event.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "graphics/SVSpline.h"
#include "app/ToolState.h"
#include "text/SVText.h"
#include "text/TextEditing.h"

namespace {

struct Shot {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    bool Dark(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return false;
        const uint32_t p = pixels[static_cast<size_t>(y) * w + x];
        return ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
    }
    // Pixels neither dark nor white: the grades of a shading.
    int Grey(int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const uint32_t g = pixels[static_cast<size_t>(y) * w + x] & 0xFF;
                n += !Dark(x, y) && g < 0xF0 ? 1 : 0;
            }
        return n;
    }
    int DarkIn(int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += Dark(x, y) ? 1 : 0;
        return n;
    }
};

class GraphicWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        docwin::EnsureFrame();
        Ui_SetRecorder(&recorder);
        ToolState_Reset();
        Prefs_App().fixedLengths = 0;
        Prefs_App().fixedAngles = 0;
    }
    void TearDown() override {
        Event_SetSource(nullptr);
        docwin::CloseDocuments();
        Ui_SetRecorder(nullptr);
        docwin::Pump();
    }
    Document* NewDocument() {
        Document* document = nullptr;
        EXPECT_EQ(DocWindow_NewDocument(document, nullptr, kWindowDocument, 0), noErr);
        if (!document) return nullptr;
        DocWindow_Select(document->Port());
        document->CurrentDrawing()->SetScale(7.5); // 200 %
        DocWindow_PageChanged(document);
        DocWindow_LayoutScrollBars(document, 600, 500);
        return document;
    }
    static void Repaint(Document* document) {
        document->DropOffscreenPort();
        InvalidateRect(document->Port()->window, nullptr, FALSE);
        UpdateWindow(document->Port()->window);
        docwin::Pump();
    }
    // Drags the bond tool of the variant from one client point to another.
    static void DragBond(Document* document, int32_t variant, POINT from, POINT to) {
        HWND window = document->Port()->window;
        Document_SetTool(document, TypeToolBond, variant);
        std::vector<POINT> path;
        for (int i = 0; i <= 12; ++i) {
            POINT p{from.x + (to.x - from.x) * i / 12, from.y + (to.y - from.y) * i / 12};
            ClientToScreen(window, &p);
            path.push_back(p);
        }
        path.insert(path.begin() + 1, path.back());
        ScriptedEventSource script(5000, 10);
        Event_SetSource(&script);
        script.ScriptDrag(path, window);
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        Event_SetSource(nullptr);
    }
    // Client pixel of a document point.
    static POINT Client(Document* document, const DPoint& p) {
        const SVViewTransform& view = *document->CurrentDrawing()->View();
        const Point origin = Port_GetOrigin(document->Port());
        return POINT{View_DocToPixelX(view, p.x) - origin.h, View_DocToPixelY(view, p.y) - origin.v};
    }
    // Document point of a client pixel.
    static DPoint Doc(Document* document, POINT c) {
        const SVViewTransform& view = *document->CurrentDrawing()->View();
        const Point origin = Port_GetOrigin(document->Port());
        return DPoint{View_PixelToDocY(view, c.y + origin.v), View_PixelToDocX(view, c.x + origin.h)};
    }
    // The client point 60 pixels inside the top-left corner of the page, where the tests draw.
    static POINT DrawingCorner(Document* document) {
        const Rect page = Document_DrawingAreaRect(*document);
        const Point origin = Port_GetOrigin(document->Port());
        return POINT{page.left - origin.h + 60, page.top - origin.v + 60};
    }
    // Gives the atom a label of the text layer with the text, as typing it leaves it.
    static void GiveLabel(SVAtom* atom, const std::string& text) {
        Text_InstallServices();
        SVAtomLabel* label = atom->CreateLabel(nullptr);
        ASSERT_NE(label, nullptr);
        if (auto* object = dynamic_cast<SVText*>(label->Object())) Text_MakeLabelOf(object, atom);
        label->SetText(text);
        atom->nodeType = NodeType::LabelAuto;
        atom->Invalidate();
        atom->RefreshLabel();
    }
    static SVArrow* Graphic(Document* document, int32_t code, POINT first, POINT second) {
        SVArrow* g = Drawing_CreateGraphic(document->CurrentDrawing(), code);
        if (g) g->SetPoints(Doc(document, first), Doc(document, second));
        return g;
    }
    static Shot Capture(HWND window, const std::string& name) {
        const WindowPixels pixels = Window_CapturePixels(window);
        EXPECT_TRUE(Window_SavePng(pixels, SKELVANE_DRAWING_SHOTS, name));
        return Shot{pixels.pixels, pixels.width, pixels.height};
    }

    UiRecorder recorder;
};

TEST_F(GraphicWindowTest, DativeAndWavyBondsAndGraphicsShowInTheWindow) {
    Document* document = NewDocument();
    ASSERT_NE(document, nullptr);
    HWND window = document->Port()->window;
    const Point origin = Port_GetOrigin(document->Port());
    const POINT corner = DrawingCorner(document);
    const int x0 = corner.x, y0 = corner.y;

    // Two bonds drawn with the mouse: dative from left to right, wavy below it.
    const POINT dativeFrom{x0, y0}, dativeTo{x0 + 120, y0};
    const POINT wavyFrom{x0, y0 + 80}, wavyTo{x0 + 120, y0 + 80};
    DragBond(document, 12, dativeFrom, dativeTo);
    DragBond(document, 9, wavyFrom, wavyTo);
    document->CommitPendingUndo();
    const auto& bonds = document->CurrentDrawing()->KindList(SVObjectKind::Bond);
    ASSERT_EQ(bonds.size(), 2u);
    const auto* dative = static_cast<const SVBond*>(bonds[0]);
    const auto* wavy = static_cast<const SVBond*>(bonds[1]);
    EXPECT_EQ(dative->displayType, 12);
    EXPECT_EQ(wavy->displayType, 9);

    // Graphics of the page to the right: an arrow pointing right, a box, a filled circle and a
    // pair of square brackets.
    const int gx = x0 + 200;
    Graphic(document, 1, POINT{gx + 120, y0}, POINT{gx, y0});
    Graphic(document, 42, POINT{gx, y0 + 50}, POINT{gx + 60, y0 + 110});
    Graphic(document, 83, POINT{gx + 120, y0 + 80}, POINT{gx + 100, y0 + 80});
    Graphic(document, 39, POINT{gx + 160, y0 + 40}, POINT{gx + 220, y0 + 120});
    // Below them a shaded p orbital standing upright and a shaded tilted oval.
    Graphic(document, 52, POINT{gx + 40, y0 + 150}, POINT{gx + 40, y0 + 200});
    Graphic(document, 49, POINT{gx + 190, y0 + 170}, POINT{gx + 150, y0 + 200});
    // And the stereo flag "Abs" with its baseline on its point, 14 pixels high.
    SVArrow* flag = Graphic(document, 99, POINT{gx + 270, y0 + 200}, POINT{gx + 270, y0 + 186});
    Repaint(document);
    const Shot shot = Capture(window, "graphics-and-bonds");

    // The dative head: tall near its point at the second atom, the shaft thin near the first.
    const POINT tip = Client(document, static_cast<const SVBond*>(dative)->end2);
    const int head = shot.DarkIn(tip.x - 8, tip.y - 8, tip.x - 7, tip.y + 9);
    const int shaft = shot.DarkIn(x0 + 40, y0 - 8, x0 + 41, y0 + 9);
    EXPECT_GE(shaft, 1) << "the shaft";
    EXPECT_GE(head, shaft + 2) << "the filled head at the second atom is wider than the shaft";
    // The wave swings to both sides of its axis.
    EXPECT_GT(shot.DarkIn(x0 + 10, y0 + 80 - 8, x0 + 110, y0 + 80 - 2), 5) << "above the axis";
    EXPECT_GT(shot.DarkIn(x0 + 10, y0 + 80 + 3, x0 + 110, y0 + 80 + 9), 5) << "below the axis";
    // The graphics.
    EXPECT_GE(shot.DarkIn(gx + 110, y0 - 5, gx + 111, y0 + 6), 4) << "the arrowhead";
    EXPECT_GT(shot.DarkIn(gx + 10, y0 - 1, gx + 80, y0 + 2), 30) << "the arrow's shaft";
    EXPECT_GT(shot.DarkIn(gx - 1, y0 + 55, gx + 2, y0 + 105), 40) << "the box's left side";
    EXPECT_EQ(shot.DarkIn(gx + 20, y0 + 70, gx + 40, y0 + 90), 0) << "the box is hollow";
    EXPECT_GT(shot.DarkIn(gx + 90, y0 + 70, gx + 110, y0 + 90), 350) << "the filled circle";
    EXPECT_GT(shot.DarkIn(gx + 158, y0 + 50, gx + 163, y0 + 110), 50) << "the left bracket";
    EXPECT_GT(shot.DarkIn(gx + 218, y0 + 50, gx + 223, y0 + 110), 50) << "the right bracket";
    EXPECT_EQ(shot.DarkIn(gx + 175, y0 + 60, gx + 205, y0 + 100), 0) << "nothing between the brackets";
    EXPECT_GT(shot.DarkIn(gx + 25, y0 + 148, gx + 56, y0 + 200), 30) << "the upper lobe, dark at its rim";
    EXPECT_GT(shot.DarkIn(gx + 20, y0 + 205, gx + 60, y0 + 250), 10) << "the lower lobe's outline";
    EXPECT_GT(shot.Grey(gx + 20, y0 + 150, gx + 60, y0 + 200), 5) << "graded toward the highlight";
    EXPECT_GT(shot.Grey(gx + 130, y0 + 170, gx + 210, y0 + 230), 5) << "the shaded oval";
    EXPECT_GT(shot.DarkIn(gx + 250, y0 + 188, gx + 290, y0 + 201), 15) << "the flag's text";
    const Rect frame = View_DocRectToPixels(*document->CurrentDrawing()->View(), flag->bounds);
    EXPECT_GT(frame.right - frame.left, 20) << "the frame holds the measured text";
    EXPECT_GT(shot.DarkIn(frame.left - origin.h - 1, y0 + 190, frame.left - origin.h + 2, y0 + 198), 3)
        << "the rounded frame's left side";
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
}

// A plain bond dragged across a wavy one: the wave, the older bond, leaves a gap where the plain
// bond passes over it, and the plain bond runs through.
TEST_F(GraphicWindowTest, AWavyBondCrossedByANewerBondLeavesAGap) {
    Document* document = NewDocument();
    ASSERT_NE(document, nullptr);
    HWND window = document->Port()->window;
    const POINT corner = DrawingCorner(document);
    const int x0 = corner.x, y0 = corner.y;
    DragBond(document, 9, POINT{x0, y0 + 60}, POINT{x0 + 160, y0 + 60});
    DragBond(document, 1, POINT{x0 + 80, y0}, POINT{x0 + 80, y0 + 120});
    document->CommitPendingUndo();
    const auto& bonds = document->CurrentDrawing()->KindList(SVObjectKind::Bond);
    ASSERT_EQ(bonds.size(), 2u);
    const auto* wavy = static_cast<const SVBond*>(bonds[0]);
    EXPECT_EQ(wavy->crossings.size(), 1u) << "the new bond crosses the wave";
    Repaint(document);
    const Shot shot = Capture(window, "wavy-bond-crossed");
    const auto* plain = static_cast<const SVBond*>(bonds[1]);
    const POINT cross = Client(document, DPoint{wavy->atom1->position.y, plain->atom1->position.x});
    EXPECT_GT(shot.DarkIn(cross.x - 1, cross.y - 10, cross.x + 2, cross.y + 11), 15)
        << "the plain bond runs through";
    EXPECT_EQ(shot.DarkIn(cross.x - 6, cross.y - 10, cross.x - 2, cross.y + 11), 0) << "the gap left of it";
    EXPECT_EQ(shot.DarkIn(cross.x + 3, cross.y - 10, cross.x + 7, cross.y + 11), 0) << "the gap right of it";
    EXPECT_GT(shot.DarkIn(cross.x - 70, cross.y - 10, cross.x - 20, cross.y + 11), 20)
        << "the wave left of the gap";
    EXPECT_GT(shot.DarkIn(cross.x + 20, cross.y - 10, cross.x + 70, cross.y + 11), 20)
        << "the wave right of it";
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
}

// Three bonds drawn from one atom, which is then labelled N: with "Show Attachment Rank
// Indicators" on, each bond shows a filled marker next to the label with its rank, 1 to 3 in
// the order the bonds were drawn, in the background colour.
TEST_F(GraphicWindowTest, RankIndicatorsShowNextToALabelledAtom) {
    Document* document = NewDocument();
    ASSERT_NE(document, nullptr);
    HWND window = document->Port()->window;
    const POINT corner = DrawingCorner(document);
    const POINT centre{corner.x + 100, corner.y + 100};
    DragBond(document, 1, centre, POINT{centre.x + 100, centre.y});
    DragBond(document, 1, centre, POINT{centre.x - 60, centre.y - 80});
    DragBond(document, 1, centre, POINT{centre.x - 60, centre.y + 80});
    document->CommitPendingUndo();
    const auto& bonds = document->CurrentDrawing()->KindList(SVObjectKind::Bond);
    ASSERT_EQ(bonds.size(), 3u);
    SVAtom* n = static_cast<SVBond*>(bonds[0])->atom1;
    ASSERT_EQ(n->bonds.size(), 3u) << "the three bonds share their first atom";
    GiveLabel(n, "N");
    for (SVBond* bond : n->bonds)
        bond->Invalidate();
    Drawing_Preferences().showAttachmentRankIndicators = 1;
    Repaint(document);
    const Shot shot = Capture(window, "rank-indicators");
    Drawing_Preferences().showAttachmentRankIndicators = 0;
    for (size_t i = 0; i < 3; ++i) {
        auto* bond = static_cast<SVBond*>(bonds[i]);
        EXPECT_EQ(Bond_AttachmentRank(*n, *bond), static_cast<int32_t>(i) + 1) << "bond " << i;
        const POINT at = Client(document, Bond_RankIndicatorPoint(*n, *bond));
        const int dark = shot.DarkIn(at.x - 6, at.y - 6, at.x + 7, at.y + 7);
        EXPECT_GT(dark, 80) << "bond " << i << ": the filled marker";
        EXPECT_LT(dark, 169) << "bond " << i << ": its number in the background colour";
    }
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
}

// The shapes drawn as temporary curves: a dashed circle, a dashed box, a dashed rounded box, a
// dashed arc, a brace and a rounded box with its shadow. The dashed ones are broken along their
// sides; the brace is whole, and the shadow lies on the side of the box's first point.
TEST_F(GraphicWindowTest, DashedShapesBracesAndShadowsShowInTheWindow) {
    Document* document = NewDocument();
    ASSERT_NE(document, nullptr);
    HWND window = document->Port()->window;
    const POINT corner = DrawingCorner(document);
    const int x0 = corner.x, y0 = corner.y;
    Graphic(document, 101, POINT{x0 + 40, y0}, POINT{x0 + 40, y0 + 40});         // circle of radius 40
    Graphic(document, 104, POINT{x0 + 120, y0}, POINT{x0 + 200, y0 + 80});       // box
    Graphic(document, 103, POINT{x0 + 240, y0}, POINT{x0 + 320, y0 + 80});       // rounded box
    Graphic(document, 106, POINT{x0 + 40, y0 + 130}, POINT{x0 + 40, y0 + 170});  // arc
    Graphic(document, 61, POINT{x0 + 160, y0 + 210}, POINT{x0 + 160, y0 + 130}); // brace
    Graphic(document, 45, POINT{x0 + 240, y0 + 130}, POINT{x0 + 320, y0 + 210}); // shadowed box
    Repaint(document);
    const Shot shot = Capture(window, "dashed-graphics");
    // Columns along a side alternate between dashes and gaps.
    const auto runs = [&shot](int left, int right, int top, int bottom) {
        int n = 0;
        bool was = false;
        for (int x = left; x < right; ++x) {
            const bool dark = shot.DarkIn(x, top, x + 1, bottom) > 0;
            n += dark && !was ? 1 : 0;
            was = dark;
        }
        return n;
    };
    EXPECT_GE(runs(x0 + 20, x0 + 61, y0 - 3, y0 + 4), 2) << "the circle's top is dashed";
    EXPECT_GE(runs(x0 + 130, x0 + 191, y0 - 3, y0 + 3), 3) << "the box's top is dashed";
    EXPECT_GE(runs(x0 + 255, x0 + 306, y0 - 3, y0 + 3), 2) << "the rounded box's top is dashed";
    EXPECT_GT(shot.DarkIn(x0, y0 + 120, x0 + 90, y0 + 220), 20) << "the arc";
    EXPECT_GT(shot.DarkIn(x0 + 140, y0 + 130, x0 + 180, y0 + 211), 60) << "the brace";
    EXPECT_EQ(runs(x0 + 150, x0 + 170, y0 + 168, y0 + 173), 1) << "the brace's point is whole";
    // The first point is the box's top left corner: the shadow runs along the top and the left.
    EXPECT_GT(shot.DarkIn(x0 + 250, y0 + 124, x0 + 310, y0 + 130), 150) << "the shadow along the top";
    EXPECT_GT(shot.DarkIn(x0 + 234, y0 + 140, x0 + 240, y0 + 200), 150) << "and along the left";
    EXPECT_EQ(shot.DarkIn(x0 + 250, y0 + 213, x0 + 310, y0 + 220), 0) << "none below the box";
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
}

// An atom labelled with the title of an alternative group but not bound to it (as a file may
// leave it) is bound when its bond is next drawn.
TEST_F(GraphicWindowTest, ALabelNamingAGroupIsBoundWhenItsBondIsDrawn) {
    Document* document = NewDocument();
    ASSERT_NE(document, nullptr);
    SVDrawing* drawing = document->CurrentDrawing();
    const POINT corner = DrawingCorner(document);
    Text_InstallServices();
    SVAltGroup* group = Drawing_CreateAltGroupAt(drawing, Doc(document, POINT{corner.x + 200, corner.y}), -1);
    ASSERT_NE(group, nullptr);
    group->SetText("R1");
    SVAtom* a = drawing->CreateAtom(Doc(document, corner), nullptr, -1);
    SVAtom* r = drawing->CreateAtom(Doc(document, POINT{corner.x + 60, corner.y}), nullptr, -1);
    SVBond* bond = drawing->CreateBond(a, r, 1, 1, -1, -1, -1);
    GiveLabel(r, "R1");
    document->CommitPendingUndo();
    r->altGroup = nullptr;
    bond->Invalidate();
    Repaint(document);
    EXPECT_TRUE(bond->IsValid()) << "drawn";
    EXPECT_EQ(r->altGroup, group) << "bound to the group its label names";
    EXPECT_EQ(a->altGroup, nullptr) << "the unlabelled end stays unbound";
}

TEST_F(GraphicWindowTest, CurvesShowInTheWindow) {
    Document* document = NewDocument();
    ASSERT_NE(document, nullptr);
    HWND window = document->Port()->window;
    const POINT corner = DrawingCorner(document);
    const int x0 = corner.x, y0 = corner.y;
    // An arch through the anchors (x0, y0 + 100), (x0 + 100, y0), (x0 + 200, y0 + 100), its handles
    // along the axes, with an arrowhead at its end; closed and filled, the same arch 250 pixels to
    // the right; closed and shaded, the same arch 150 pixels below.
    const auto arch = [&](int dx, int dy = 0) {
        std::vector<DPoint> points;
        const POINT c[] = {{x0, y0 + 100},       {x0, y0 + 100},       {x0, y0 + 50},
                           {x0 + 50, y0},        {x0 + 100, y0},       {x0 + 150, y0},
                           {x0 + 200, y0 + 50},  {x0 + 200, y0 + 100}, {x0 + 200, y0 + 100}};
        for (POINT p : c) points.push_back(Doc(document, POINT{p.x + dx, p.y + dy}));
        return points;
    };
    SVSpline* open = Drawing_CreateSpline(document->CurrentDrawing());
    open->style = CurveStyle::ArrowAtEnd;
    open->SetPoints(arch(0));
    SVSpline* shaded = Drawing_CreateSpline(document->CurrentDrawing());
    shaded->style = CurveStyle::Closed | CurveStyle::Shaded;
    shaded->SetPoints(arch(0, 150));
    SVSpline* filled = Drawing_CreateSpline(document->CurrentDrawing());
    filled->style = CurveStyle::Closed | CurveStyle::Filled;
    filled->SetPoints(arch(250));
    Repaint(document);
    const Shot shot = Capture(window, "curves");

    EXPECT_GE(shot.DarkIn(x0 + 95, y0 - 2, x0 + 106, y0 + 3), 8) << "the top of the open arch";
    EXPECT_GE(shot.DarkIn(x0 - 2, y0 + 80, x0 + 4, y0 + 95), 10) << "its left foot";
    EXPECT_EQ(shot.DarkIn(x0 + 60, y0 + 40, x0 + 140, y0 + 95), 0) << "an open arch is hollow";
    EXPECT_EQ(shot.DarkIn(x0 + 20, y0 + 103, x0 + 180, y0 + 110), 0) << "and not closed along its feet";
    EXPECT_GE(shot.DarkIn(x0 + 196, y0 + 102, x0 + 205, y0 + 108), 10) << "the arrowhead below the end";
    EXPECT_GT(shot.DarkIn(x0 + 310, y0 + 40, x0 + 390, y0 + 95), 4000) << "the closed curve is filled";
    EXPECT_GT(shot.Grey(x0 + 20, y0 + 170, x0 + 180, y0 + 250), 100) << "the shaded curve is graded";
    EXPECT_GT(shot.DarkIn(x0 + 20, y0 + 249, x0 + 180, y0 + 252), 100) << "and framed along its closing line";
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
}

} // namespace
