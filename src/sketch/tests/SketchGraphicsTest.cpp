/*
 * Builds small sketches from bytes, converts them to interchange documents and checks the
 * graphics, curves, texts and bracket tags that come out. Drawn runs a sketch through the reader
 * and the converter, then gathers the objects of one tag from the page's fragments. Sketch
 * coordinates come out multiplied by 6553.6, so 10 units become 65536, and the expected boxes rest
 * on that factor. The pointers the tests look at belong to the converted document, which has to
 * outlive them.
 */
#include <gtest/gtest.h>

#include "interchange/SVXCurve.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXGraphic.h"
#include "interchange/SVXObjectTag.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXTags.h"
#include "interchange/SVXText.h"
#include "sketch/SketchToSVXConverter.h"
#include "sketch/tests/SketchTestBytes.h"

namespace {

using namespace sketch_test;

// The arguments follow the top, left, bottom, right order of Box, while the record stores left,
// top, right, bottom, so the words are swapped here.
std::string Rect(int32_t top, int32_t left, int32_t bottom, int32_t right)
{
    return Record(13, WordLE(left) + WordLE(top) + WordLE(right) + WordLE(bottom));
}
std::string Words(int32_t code, std::initializer_list<int32_t> values)
{
    std::string data;
    for (int32_t value : values) data += WordLE(value);
    return Record(code, data);
}

// The drawn objects of the page's top-level fragment with that tag.
template <typename T>
std::vector<T*> Drawn(const std::string& objects, uint16_t tag, std::unique_ptr<SVXDocument>& document)
{
    // The file is a local and dies on return, while the document goes back through the parameter
    // so that the raw pointers in the result stay valid.
    MDLSketchFile file(Byte(1, 1) + objects);
    document = ConvertSketchToSVX(file);
    std::vector<T*> out;
    for (const auto& [pageTag, page] : document->FindChildrenByTag(SVXObj::Page))
        for (const auto& [fragmentTag, fragment] : page->FindChildrenByTag(SVXObj::Fragment))
            for (const auto& [childTag, child] : fragment->FindChildrenByTag(tag)) out.push_back(static_cast<T*>(child.get()));
    return out;
}

std::array<int32_t, 4> Box(const SVXGraphicObject& object)
{
    return {object.Bounds()->top, object.Bounds()->left, object.Bounds()->bottom, object.Bounds()->right};
}

TEST(SketchGraphics, LinesArrowsAndRectangles)
{
    std::unique_ptr<SVXDocument> document;
    // Seven objects go in and five graphics come out: the type 4 object with Byte(9, 1) and the
    // one without a rectangle add nothing, whereas the same Byte(9, 1) on object type 2 gives
    // RectangleType 8.
    std::vector<SVXGraphic*> graphics = Drawn<SVXGraphic>(
        Object(4, Rect(10, 20, 30, 40)) + Object(14, Rect(10, 20, 30, 40) + Byte(56, 1)) +
            Object(14, Rect(1, 1, 2, 2) + Byte(56, 1) + Byte(220, 2) + Record(229, WordLE(8) + WordLE(0) + Bytes({0, 0}))) +
            Object(19, Rect(10, 20, 30, 40)) + Object(2, Rect(1, 1, 2, 2) + Byte(9, 1) + Record(89, Bytes({200, 0, 255}))) +
            Object(4, Rect(1, 1, 2, 2) + Byte(9, 1)) + Object(4, Byte(5, 1)),
        SVXObj::Graphic, document);
    ASSERT_EQ(graphics.size(), 5u);
    EXPECT_EQ(Box(*graphics[0]), (std::array<int32_t, 4>{65536, 131072, 196608, 262144}));
    EXPECT_EQ(graphics[0]->GraphicType, 1);
    // The arrow's box runs the opposite way to its record: top and left take 30 and 40, bottom and
    // right take 10 and 20.
    EXPECT_EQ(Box(*graphics[1]), (std::array<int32_t, 4>{196608, 262144, 65536, 131072}));
    EXPECT_EQ(graphics[1]->ArrowType, 2);
    EXPECT_EQ(graphics[2]->ArrowType, 32);
    EXPECT_EQ(graphics[2]->HeadSize, 160);
    // The symbol keeps just the top left corner, used for both ends of its box.
    EXPECT_EQ(Box(*graphics[3]), (std::array<int32_t, 4>{65536, 131072, 65536, 131072}));
    EXPECT_EQ(graphics[3]->SymbolType, 11);
    EXPECT_EQ(graphics[4]->RectangleType, 8);
    ASSERT_TRUE(graphics[4]->ForegroundColor());
    // A colour byte b widens to b * 256 + 255, so 200 gives 51200 + 255 = 51455, but 0 stays 0.
    EXPECT_EQ(document->colorTable.colors.at(*graphics[4]->ForegroundColor()), (SVXColor{51455, 0, 65535}));
}

TEST(SketchGraphics, Arcs)
{
    struct Case {
        std::string direction;
        int16_t angularSize;
        std::array<int32_t, 4> box;
    } cases[] = {
        {"", 900, {65536, 131072, 65536, 65536}},
        {Byte(56, 2), 900, {0, 65536, 65536, 65536}},
        {Byte(56, 1), -900, {65536, 131072, 65536, 65536}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<SVXDocument> document;
        // Record 16 holds the points (20, 10) and (10, 0) on the circle whose rectangle spans 0 to
        // 20. The centre (10, 10) goes to the box's bottom and right, one of the two points to its
        // top and left. Byte(56, 2) picks the second point, and Byte(56, 1) keeps the first but
        // turns the sign: the quarter turn is 900 or -900.
        std::vector<SVXGraphic*> arcs = Drawn<SVXGraphic>(
            Object(7, Rect(0, 0, 20, 20) + c.direction + Words(16, {20, 10, 10, 0})), SVXObj::Graphic, document);
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_EQ(arcs[0]->AngularSize, c.angularSize) << c.direction.size();
        EXPECT_EQ(Box(*arcs[0]), c.box) << c.direction.size();
    }
}

TEST(SketchGraphics, Curves)
{
    std::unique_ptr<SVXDocument> document;
    // Record 17 opens with its byte count, then the point count: four points take 4 * 4 + 2 = 18
    // bytes and five take 22. The empty record 18 is what makes the first polygon smooth.
    std::vector<SVXCurve*> curves = Drawn<SVXCurve>(
        Object(6, Rect(0, 0, 100, 200)) + Object(5, Words(17, {18, 4, 0, 0, 100, 0, 100, 100, 0, 100}) + Record(18, "")) +
            Object(5, Words(17, {22, 5, 0, 0, 10, 0, 10, 10, 0, 10, 5, 5})) + Object(8, Byte(56, 1)),
        SVXObj::Curve, document);
    ASSERT_EQ(curves.size(), 4u);
    const SVXCurve& ellipse = *curves[0];
    EXPECT_EQ(ellipse.CurveType, 1);
    ASSERT_EQ(ellipse.CurvePoints.size(), 12u);
    // Interchange rectangle: top 0, left 0, bottom 655360, right 1310720.
    int32_t cy = 327680, ky = static_cast<int32_t>(655360 * 0.275985);
    int32_t cx = 655360, kx = static_cast<int32_t>(1310720 * 0.275985);
    EXPECT_EQ(ellipse.CurvePoints[0].x, 0);
    EXPECT_EQ(ellipse.CurvePoints[0].y, cy + ky);
    EXPECT_EQ(ellipse.CurvePoints[3].x, cx - kx);
    EXPECT_EQ(ellipse.CurvePoints[3].y, 0);

    const SVXCurve& smoothed = *curves[1];
    ASSERT_EQ(smoothed.CurvePoints.size(), 12u);
    EXPECT_EQ(smoothed.CurveType, 1);
    // The vertices stay; their neighbours move along the other diagonal.
    EXPECT_EQ(smoothed.CurvePoints[1].x, 0);
    EXPECT_EQ(smoothed.CurvePoints[4].x, 655360);
    int32_t offset = static_cast<int32_t>(327680 * 0.55197);
    EXPECT_EQ(smoothed.CurvePoints[0].x, -offset);
    EXPECT_EQ(smoothed.CurvePoints[0].y, offset);
    EXPECT_EQ(smoothed.CurvePoints[2].x, offset);
    EXPECT_EQ(curves[2]->CurvePoints.size(), 15u);
    EXPECT_EQ(curves[3]->CurveType, 8);
    EXPECT_TRUE(curves[3]->CurvePoints.empty());
}

TEST(SketchGraphics, RGroupLabels)
{
    std::unique_ptr<SVXDocument> document;
    // The second object has a colour but no record 49, so it yields no text.
    std::vector<SVXText*> texts = Drawn<SVXText>(
        Object(17, Byte(49, 3) + Record(11, Bytes({5, 'A', 'r', 'i', 'a', 'l'}) + WordLE(12) + Bytes({1}))) +
            Object(17, Record(88, Bytes({200, 0, 255}))),
        SVXObj::Text, document);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->Text.str, "R3");
    ASSERT_EQ(texts[0]->Text.runs.size(), 1u);
    EXPECT_EQ(texts[0]->Text.runs[0].face, 1);
    EXPECT_EQ(texts[0]->Text.runs[0].size, 24);
    EXPECT_EQ(texts[0]->Text.runs[0].color, 0);
    EXPECT_EQ(document->fontTable.fonts.at(texts[0]->Text.runs[0].font).name, "Arial");
}

TEST(SketchGraphics, BracketGroups)
{
    // Two brackets, each right, bottom, left, top; the second lies further right.
    std::string brackets = Record(242, Bytes({2}) + WordLE(20) + WordLE(40) + WordLE(10) + WordLE(0) + WordLE(90) +
                                           WordLE(40) + WordLE(80) + WordLE(0));
    struct Case {
        std::string properties;
        const char* tagValue;
    } cases[] = {
        {Byte(54, 3) + Record(248, Bytes({1, 'n'})), "n"},
        {Byte(54, 4) + Record(244, WordLE(3)), "3"},
        {Byte(54, 5) + Record(245, WordLE(2)), "c2"},
        {Byte(54, 5) + Record(245, WordLE(0)), "c"},
        {Byte(54, 6), nullptr},
    };
    for (const Case& c : cases) {
        // The brackets hang directly below the page and not in a fragment, so Drawn would not find
        // them.
        MDLSketchFile file(Byte(1, 1) + Object(34, c.properties + brackets));
        std::unique_ptr<SVXDocument> document = ConvertSketchToSVX(file);
        const SVXObject& page = *document->FindChildrenByTag(SVXObj::Page).begin()->second;
        std::vector<SVXGraphic*> graphics;
        for (const auto& [tag, child] : page.FindChildrenByTag(SVXObj::Graphic)) graphics.push_back(static_cast<SVXGraphic*>(child.get()));
        ASSERT_EQ(graphics.size(), 2u);
        EXPECT_EQ(graphics[0]->BracketType, 3);
        EXPECT_EQ(graphics[0]->Bounds()->right, 20 * 6553.6);
        // The expected usage is the fourth byte of the property string, so Byte(54, ...) has to
        // stay first in each case.
        EXPECT_EQ(graphics[1]->BracketUsage, graphics[1]->GraphicType == 6 ? c.properties[3] : -1);
        // Of the pair, the bracket further right alone may carry the tag, and a usage of 6 gives
        // it none.
        EXPECT_EQ(graphics[0]->FindChildrenByTag(SVXObj::ObjectTag).size(), 0u);
        auto tags = graphics[1]->FindChildrenByTag(SVXObj::ObjectTag);
        if (!c.tagValue) {
            EXPECT_EQ(tags.size(), 0u);
            continue;
        }
        ASSERT_EQ(tags.size(), 1u);
        const auto& tag = static_cast<const SVXObjectTag&>(*tags.begin()->second);
        EXPECT_EQ(tag.Name, "bracketusage");
        EXPECT_EQ(tag.StringValue, c.tagValue);
    }
}

} // namespace
