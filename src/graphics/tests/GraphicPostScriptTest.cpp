// The PostScript of graphics and curves, as the text a sink collects: the curve operator's
// segments written backwards, repaired arrowhead handles, the shape operator by code, the shaded
// curve's graded copies inside its clip.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "document/tests/StructureStandIns.h"
#include "drawing/portable/PostScriptSink.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "graphics/SVSpline.h"

namespace {

class TextSink : public PostScriptSink {
public:
    void WriteText(const std::string& text) override { out += text; }
    void WriteProlog() override {}
    bool DrawsAttachedObjects() const override { return true; }
    std::string Text() {
        FlushLine();
        return out;
    }
    std::string out;
};

class GraphicPostScriptTest : public standin::StructureTest {
protected:
    GraphicPostScriptTest() {
        page()->View()->scale = 1;
        Graphics_RegisterTypes();
        sink.SetColorTable({RGBColor{0, 0, 0}, RGBColor{65535, 65535, 65535}, RGBColor{0, 0, 0},
                            RGBColor{0, 0, 0}, RGBColor{65535, 0, 0}});
    }
    // The text written between the object's bracket, lines joined by spaces.
    std::string Written(SVObject* object) {
        object->DrawToPostScript(&sink);
        std::string text = sink.Text();
        for (char& c : text)
            if (c == '\r' || c == '\n') c = ' ';
        std::string squeezed;
        for (char c : text)
            if (!(c == ' ' && !squeezed.empty() && squeezed.back() == ' ')) squeezed += c;
        return squeezed;
    }
    SVSpline* Curve(std::vector<DPoint> points, uint16_t style) {
        SVSpline* curve = Drawing_CreateSpline(page());
        curve->style = style;
        curve->SetPoints(points);
        return curve;
    }
    static std::string Op(int16_t n) { return PostScript_Operator(n); }

    TextSink sink;
};

// Points (y, x) whose pixels read "x y".
const std::vector<DPoint> kSix{{10, 1}, {20, 2}, {30, 3}, {40, 4}, {50, 5}, {60, 6}};

TEST_F(GraphicPostScriptTest, CurvesWriteTheirSegmentsBackwardsForTheCurveOperator) {
    const struct {
        uint16_t style;
        std::string segments;
    } cases[] = {
        {0, "4 40 3 30 2 20 1 5 50 0 "},                                  // open: one segment
        {CurveStyle::Closed, "1 10 6 60 5 50 4 40 3 30 2 20 2 5 50 1 "}, // closed: the closing one first
    };
    for (const auto& c : cases) {
        SVSpline* curve = Curve(kSix, c.style);
        const std::string text = Written(curve);
        EXPECT_NE(text.find(c.segments + Op(14)), std::string::npos) << text;
        EXPECT_EQ(text.rfind(Op(2), 0), 0u) << "a saved state brackets the curve: " << text;
        EXPECT_NE(text.find(Op(1)), std::string::npos);
        sink.out.clear();
    }
}

TEST_F(GraphicPostScriptTest, ArrowheadAtAnEndWhoseHandleLiesOnTheAnchorPointsAlongTheNextPoint) {
    // The last anchor (point 4) has its incoming handle (point 3) on it; its outgoing handle lies
    // 100 to the right: the head points that way, filled as the window draws it, and the curve is
    // written without the procedure set's own head.
    std::vector<DPoint> points{{0, 0}, {0, 0}, {0, 50}, {0, 100}, {0, 100}, {0, 200}};
    SVSpline* curve = Curve(points, CurveStyle::ArrowAtEnd);
    const std::string text = Written(curve);
    EXPECT_NE(text.find("100 0 50 0 0 0 1 100 0 0 " + Op(14)), std::string::npos) << text;
    EXPECT_NE(text.find("np 201 0 M 81 39 l 100 0 l 81 -38 l cp f"), std::string::npos) << text;
    sink.out.clear();
    // One anchor only: written as two anchors on one place.
    SVSpline* dot = Curve({{5, 5}, {5, 5}, {5, 5}}, 0);
    EXPECT_NE(Written(dot).find("5 5 5 5 5 5 1 5 5 0 " + Op(14)), std::string::npos);
}

TEST_F(GraphicPostScriptTest, GraphicsCallTheShapeOperatorByCode) {
    const struct {
        int32_t code;
        DPoint second;
        std::string expected; // empty: nothing but the state bracket... or nothing at all
    } cases[] = {
        {1, {0, 100}, "cp f gs"}, // an arrow: its head filled, then its shaft
        {42, {40, 100}, "10 20 100 40 42 " + Op(3)},
        {104, {40, 100}, "10 20 100 40 " + Op(15) + " 42 " + Op(3)}, // dashed rectangle
        {113, {40, 100}, " 4 " + Op(14)},                            // a bold 270-degree arc: a bold curve
        {63, {20, 10}, "10 20 10 20 63 " + Op(3)},                   // a sign: even on one point
        {42, {20, 10}, ""},                                          // a box on one point: nothing
    };
    for (const auto& c : cases) {
        SVArrow* g = Drawing_CreateGraphic(page(), c.code);
        g->SetPoints(DPoint{20, 10}, c.second);
        std::string expected = c.expected;
        if (const size_t at = expected.find('@'); at != std::string::npos)
            expected.replace(at, 1, std::to_string(std::lround(g->GetBoldWidth())));
        const std::string text = Written(g);
        if (c.expected.empty())
            EXPECT_EQ(text, "") << c.code;
        else
            EXPECT_NE(text.find(expected), std::string::npos) << c.code << ": " << text;
        sink.out.clear();
    }
}

TEST_F(GraphicPostScriptTest, ShadedCurveFillsGradedCopiesInsideItsClipThenStrokesItsOutline) {
    std::vector<DPoint> square{{0, 0},   {0, 0},   {0, 0},   {0, 100},   {0, 100},   {0, 100},
                               {100, 100}, {100, 100}, {100, 100}, {100, 0}, {100, 0}, {100, 0}};
    SVSpline* curve = Curve(square, CurveStyle::Closed | CurveStyle::Shaded);
    curve->colorIndex = 4;
    const std::string text = Written(curve);
    const size_t clip = text.find("cp clip np");
    ASSERT_NE(clip, std::string::npos) << text;
    size_t fills = 0;
    for (size_t at = text.find(" 129 " + Op(14)); at != std::string::npos; at = text.find(" 129 " + Op(14), at + 1))
        ++fills;
    EXPECT_EQ(fills, 33u) << "32 levels for a curve 100 across, and the first at full colour";
    EXPECT_NE(text.find(" 1 " + Op(14), clip), std::string::npos) << "the outline stroked at the end";
}

TEST_F(GraphicPostScriptTest, DoubledCurveWritesTheTwoEdgesOfItsBandTheInnerOneFilled) {
    std::vector<DPoint> square;
    for (const DPoint& corner : {DPoint{0, 0}, DPoint{0, 300}, DPoint{300, 300}, DPoint{300, 0}})
        square.insert(square.end(), 3, corner);
    SVSpline* curve = Curve(square, CurveStyle::Closed | CurveStyle::Doubled | CurveStyle::Filled);
    const std::string text = Written(curve);
    const std::string stroke = " " + Op(16) + " ", fill = " f ";
    EXPECT_NE(text.find(stroke), std::string::npos) << "the outer edge stroked: " << text;
    EXPECT_NE(text.find(fill), std::string::npos) << "the inner edge filled: " << text;
    EXPECT_EQ(text.find(Op(14)), std::string::npos) << "no curve operator: the band is two outlines";
}

} // namespace
