/*
 * Checks that tables, splitters and template grids keep their values when copied through the
 * binary and the XML form. Most tests fill an object, copy it and compare fields or written
 * property bytes, while fresh objects are compared with the exact output expected. Hand-built
 * records cover what a writer would not produce, such as overlong or truncated values, and the
 * errors these must raise.
 */
#include <gtest/gtest.h>

#include "interchange/SVXError.h"
#include "interchange/SVXTable.h"
#include "interchange/SVXTags.h"
#include "interchange/tests/SVXDrawnTestSupport.h"

using namespace svxtest;

namespace {

// The length is given explicitly because a string built from a literal of NUL bytes would end at
// the first one.
const std::string kZeroPoint(8, '\0');

}  // namespace

TEST(SVXTable, HasOnlyTheDrawnObjectProperties)
{
    SVXTable table(6);
    table.SetBounds({0, 0, 10 << 16, 20 << 16});
    table.SetZ(3);
    auto copy = BinaryCopy(table);
    EXPECT_EQ(copy->Bounds(), table.Bounds());
    EXPECT_EQ(copy->Z(), table.Z());
    EXPECT_EQ(WriteProperties(*copy), WriteProperties(table));

    // An empty newline text puts the whole element on one line; the scope restores the former text
    // when the test ends.
    NewlineScope scope("");
    // Bounds are held as top, left, bottom, right but written as left, top, right, bottom, so a
    // bottom of 10 and a right of 20 appear as 20 10.
    EXPECT_EQ(ToXML(table), "<table id=\"6\" BoundingBox=\"0 0 20 10\" Z=\"3\"/>");
}

TEST(SVXSplitter, FreshSplitterWritesItsPosition)
{
    SVXSplitter splitter(8);
    // The position is written even at zero, unlike values that are left out while they hold their
    // default.
    EXPECT_EQ(WriteProperties(splitter), Bytes().prop(0x0200, kZeroPoint).str());
    EXPECT_EQ(AttributesOf(splitter), " p=\"0 0\"");
}

TEST(SVXSplitter, PositionAndPageDefinitionInBothForms)
{
    SVXSplitter splitter(8);
    splitter.position = {1 << 16, 5 << 16};
    splitter.PageDefinition = 2;
    // Bound by reference because the copies are unique pointers inside an initializer list and
    // cannot be copied out.
    for (const auto& copy : {BinaryCopy(splitter), XMLCopy(splitter)}) {
        EXPECT_EQ(copy->position, splitter.position);
        EXPECT_EQ(copy->PageDefinition, 2);
    }
}

TEST(SVXSplitter, BinaryReading)
{
    // A 2-byte page definition keeps its first byte and the next record still reads.
    auto document = ReadOne(SVXObj::Splitter, Bytes()
                                                  .prop(0x1FF1, "\x03\x09")
                                                  .prop(0x0200, Le32(7 << 16) + Le32(4 << 16)));
    const SVXSplitter& splitter = FirstOf<SVXSplitter>(*document, SVXObj::Splitter);
    EXPECT_EQ(splitter.PageDefinition, 3);
    // The record stores y before x: 7 then 4 reads as the point x 4, y 7.
    EXPECT_EQ(splitter.position, (SVXPoint{4 << 16, 7 << 16}));

    struct Case {
        const char* name;
        uint16_t tag;
        std::string value;
    } bad[] = {
        {"7-byte position", 0x0200, std::string(7, '\0')},
        {"12-byte position", 0x0200, std::string(12, '\0')},
        {"empty page definition", 0x1FF1, ""},
    };
    // A position of 7 or 12 bytes is refused, and a page definition needs at least one byte
    // although surplus bytes are tolerated.
    for (const Case& c : bad) {
        try {
            ReadOne(SVXObj::Splitter, Bytes().prop(c.tag, c.value));
            ADD_FAILURE() << c.name << ": no error";
        } catch (const invalid_svx_error& e) {
            EXPECT_EQ(e.ObjectTag(), SVXObj::Splitter) << c.name;
            EXPECT_EQ(e.PropertyTag(), c.tag) << c.name;
        }
    }
}

// Zeros are written too, and the comparison fixes the order of the four records as well as their
// values.
TEST(SVXTemplateGrid, WritesAllFourAlways)
{
    SVXTemplateGrid grid(9);
    EXPECT_EQ(WriteProperties(grid), Bytes()
                                         .prop(0x1000, Le32(0))
                                         .prop(0x1001, Le16(0))
                                         .prop(0x1002, Le16(0))
                                         .prop(0x0202, kZeroPoint)
                                         .str());
    EXPECT_EQ(AttributesOf(grid), " PaneHeight=\"0\" NumRows=\"0\" NumColumns=\"0\" extent=\"0 0\"");
}

TEST(SVXTemplateGrid, SurvivesBothForms)
{
    SVXTemplateGrid grid(9);
    grid.PaneHeight = 100 << 16;
    grid.NumRows = 3;
    grid.NumColumns = 4;
    grid.extent = {50 << 16, 25 << 16};
    EXPECT_TRUE(Contains(AttributesOf(grid), "PaneHeight=\"6553600\"")) << "the raw value, not points";
    for (const auto& copy : {BinaryCopy(grid), XMLCopy(grid)})
        EXPECT_EQ(WriteProperties(*copy), WriteProperties(grid));

    // A 4-byte extent holds one coordinate where two are needed, so reading it must fail.
    EXPECT_THROW(ReadOne(SVXObj::TemplateGrid, Bytes().prop(0x0202, std::string(4, '\0'))),
                 invalid_svx_error);
}
