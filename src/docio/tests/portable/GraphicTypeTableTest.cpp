// Graphic type codes written as interchange properties and read back, the quantising of head
// sizes and sweeps a reader applies to other programs' values, and curve types as read.
#include <gtest/gtest.h>

#include "docio/portable/GraphicTypeTable.h"

// Both directions go through the table, so two codes in 0 to 128 that were written with the same
// properties would fail here: the reader could give back just one of them.
TEST(GraphicTypeTable, EveryCodeReadsBackAsWritten) {
    for (int32_t code = 0; code <= 128; ++code)
        EXPECT_EQ(GraphicTypeTable_CodeOf(GraphicTypeTable_PropertiesOf(code)), code) << code;
}

TEST(GraphicTypeTable, WrittenProperties) {
    const SVXGraphicProperties rectangle = GraphicTypeTable_PropertiesOf(42);
    EXPECT_EQ(rectangle.graphicType, 3);
    EXPECT_EQ(rectangle.kindType, 0);
    const SVXGraphicProperties plain = GraphicTypeTable_PropertiesOf(58);
    EXPECT_EQ(plain.graphicType, 1);
    EXPECT_FALSE(plain.hasArrowType) << "a line without a head writes neither ArrowType nor HeadSize";
    const SVXGraphicProperties arc = GraphicTypeTable_PropertiesOf(6);
    // Sweeps are in tenths of a degree and the sign gives the direction: -2700 is 270 degrees.
    EXPECT_EQ(arc.angularSize, -2700);
    EXPECT_EQ(arc.arrowType, 2);
    EXPECT_EQ(arc.headSize, 800);
    const SVXGraphicProperties bracket = GraphicTypeTable_PropertiesOf(39);
    EXPECT_EQ(bracket.kindType, 1);
    EXPECT_EQ(bracket.lipSize, 60);
    EXPECT_EQ(GraphicTypeTable_PropertiesOf(121).lineType, 3);
    EXPECT_EQ(GraphicTypeTable_PropertiesOf(500).graphicType, 3) << "an unknown code writes a plain rectangle";
}

// A value between the table's own is accepted: a sweep of -2300 with a head reads as code 6, which
// is itself written with -2700.
TEST(GraphicTypeTable, ReadingQuantisesOtherValues) {
    struct Case {
        const char* name;
        SVXGraphicProperties properties;
        int32_t code;
    };
    // The arrow type is marked as present even when it is 0. That flag alone separates the case
    // expecting 42 from the line without an arrow type, which gives 58.
    auto line = [](int32_t lineType, int32_t arrow, int32_t head) {
        SVXGraphicProperties p;
        p.graphicType = 1;
        p.lineType = lineType;
        p.hasArrowType = true;
        p.arrowType = arrow;
        p.headSize = head;
        return p;
    };
    // Without a head the arc states no arrow type at all, unlike the line helper above.
    auto arc = [](int32_t angular, bool arrow, int32_t lineType) {
        SVXGraphicProperties p;
        p.graphicType = 2;
        p.angularSize = angular;
        p.lineType = lineType;
        p.hasArrowType = arrow;
        p.arrowType = arrow ? 2 : 0;
        return p;
    };
    SVXGraphicProperties noArrowType;
    noArrowType.graphicType = 1;
    SVXGraphicProperties oval;
    oval.graphicType = 4;
    oval.kindType = 6;
    SVXGraphicProperties undefined;
    const Case cases[] = {
        {"full head 1200", line(0, 2, 1200), 1},
        {"bold full head 2400", line(2, 2, 2400), 4},
        {"half head -1000", line(0, 1, -1000), 26},
        {"retrosynthetic 800", line(0, 32, 800), 16},
        {"retrosynthetic 500", line(0, 32, 500), 10},
        {"no head but an arrow type", line(0, 0, 0), 42},
        {"no arrow type", noArrowType, 58},
        {"arc 110 degrees", arc(1100, false, 0), 37},
        {"arc -230 degrees with a head", arc(-2300, true, 0), 6},
        {"arc dashed and bold", arc(2700, false, 3), 121},
        {"shaded and filled oval", oval, 42},
        {"undefined", undefined, 42},
    };
    for (const Case& c : cases) EXPECT_EQ(GraphicTypeTable_CodeOf(c.properties), c.code) << c.name;
}

// 0x0109 is 0x0100, 0x0008 and 0x0001 together. With the arrowhead bit 0x0008 set, the other two
// are dropped. 0x0181 carries both of them without 0x0008 and so passes unchanged, as does 0x0016.
TEST(GraphicTypeTable, CurveTypesAsRead) {
    EXPECT_EQ(CurveType_FromInterchange(0x0109), 0x0008) << "closed, arrow at the end, shaded";
    EXPECT_EQ(CurveType_FromInterchange(0x0181), 0x0181) << "no arrowhead: kept";
    EXPECT_EQ(CurveType_FromInterchange(0x0016), 0x0016);
}
