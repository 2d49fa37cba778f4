/*
 * Parses single sketch records from text and binary data, then checks the decoded fields, the data
 * written back, the bounding boxes and the behaviour on cut-short input. Make insists on the
 * expected class, so a test also proves which class a code maps to. Data() depends on a shared
 * write encoding that stays in force until it is changed; TextData sets it to text, and a test
 * that compares binary output has to set it first.
 */
#include <gtest/gtest.h>

#include "core/tests/LargestAllocation.h"
#include "formats/FormatShared.h"
#include "sketch/MDLSketchRecords.h"
#include "sketch/tests/SketchTestBytes.h"

namespace {

using namespace sketch_test;

template <typename T>
std::unique_ptr<T> Make(int32_t code, const std::string& data, SketchEncoding encoding)
{
    // Ownership moves to the typed pointer after the cast succeeds; on a mismatch the throw leaves
    // record in charge and the object is freed.
    std::unique_ptr<MDLSketchObj> record = MakeSketchRecord(code, data, encoding);
    T* typed = dynamic_cast<T*>(record.get());
    if (!typed) throw std::runtime_error("record of another class");
    record.release();
    return std::unique_ptr<T>(typed);
}

std::string TextData(const MDLSketchFields& record)
{
    SketchSetWriteEncoding(SketchEncoding::Text);
    return record.Data();
}

TEST(SketchRecords, TextNames)
{
    // A name that the code does not accept falls back to that code's own default: "quadruple"
    // under 40 reads as 1 and goes out as "single", "Ring" with a capital under 43 reads as 2,
    // "chain".
    struct Case {
        int32_t code;
        const char* text;
        int32_t value;
        const char* written;
    } cases[] = {
        {40, "aromatic", 4, "aromatic"}, {40, "quadruple", 1, "single"}, {41, "down", 6, "down"},
        {42, "either", 0, "chain"},      {43, "Ring", 2, "chain"},      {44, "make/break&change", 13, "make/break&change"},
        {84, "DASH_DOT", 4, "DASH_DOT"}, {5, "3", 3, "3"},
    };
    for (const Case& c : cases) {
        auto record = Make<MDLSketchByte>(c.code, c.text, SketchEncoding::Text);
        EXPECT_EQ(record->value, c.value) << c.code << " " << c.text;
        EXPECT_EQ(TextData(*record), c.written) << c.code << " " << c.text;
    }
    // Under 42 the value 7 is written as "either", although reading "either" gives 0, so the two
    // directions have separate expectations.
    MDLSketchByte unnamed(42, 7);
    EXPECT_EQ(TextData(unnamed), "either");
}

TEST(SketchRecords, AtomTypeAndDisplayFlags)
{
    // The value packs the last group as group * 1000 + 275, so groups 6 and 7 give 7275 and the 6
    // is lost; writing then lists one group.
    auto type = Make<MDLSketchWord>(23, WordLE(275) + WordLE(2) + WordLE(6) + WordLE(7),
                                    SketchEncoding::BinaryLittleEndian);
    EXPECT_EQ(type->value, 7275);
    SketchSetWriteEncoding(SketchEncoding::BinaryLittleEndian);
    EXPECT_EQ(type->Data(), WordLE(275) + WordLE(1) + WordLE(7));
    EXPECT_EQ(Make<MDLSketchWord>(23, "275 0", SketchEncoding::Text)->value, 275);
    EXPECT_EQ(Make<MDLSketchWord>(23, "6", SketchEncoding::Text)->value, 6);
    // The group number comes from the file: a type beyond a word's range is the
    // plain 275, and a count larger than the data stops with the data (a word
    // past the end reads as -1).
    struct Group {
        const char* text;
        int32_t value;
    } groups[] = {{"275 1 5555555", 275},           {"275 1 -5555555", 275},
                  {"275 1 2147483", 2147483275},    {"275 1 -2147483", -2147482725},
                  {"275 2147483647 3", -725},       {"275 3 4 5", -725}};
    // -2147483 * 1000 + 275 = -2147482725 still fits 32 bits, while 5555555 * 1000 does not. A
    // word past the end counts as group -1, hence -1000 + 275 = -725.
    for (const Group& g : groups) EXPECT_EQ(Make<MDLSketchWord>(23, g.text, SketchEncoding::Text)->value, g.value) << g.text;

    struct Case {
        const char* text;
        int32_t value;
    } flags[] = {{"0010", 16}, {"001C", 28}, {"0A0F", 0xA0F}, {"10", 10}, {"1010", 1010}, {"00100", 100}};
    // Four characters with a leading zero are read as hexadecimal, so "0010" is 16; "10", "1010"
    // and the five-character "00100" are decimal.
    for (const Case& c : flags) EXPECT_EQ(Make<MDLSketchWord>(37, c.text, SketchEncoding::Text)->value, c.value) << c.text;
    struct Write {
        int32_t value;
        const char* text;
    } writes[] = {{16, "0010"}, {24, "0018"}, {28, "001C"}, {0x1ABCD, "ABCD"}};
    // Writing gives four hexadecimal digits and drops higher bits: 0x1ABCD becomes "ABCD".
    for (const Write& w : writes) EXPECT_EQ(TextData(MDLSketchWord(37, w.value)), w.text) << w.value;
}

TEST(SketchRecords, ColoursAndPolygons)
{
    auto big = Make<MDLSketchColor>(88, Bytes({0x00, 0xFF, 0x80, 0x40}), SketchEncoding::BinaryBigEndian);
    auto little = Make<MDLSketchColor>(88, Bytes({0xFF, 0x80, 0x40}), SketchEncoding::BinaryLittleEndian);
    for (const MDLSketchColor* colour : {big.get(), little.get()}) {
        EXPECT_EQ(colour->red, 255);
        EXPECT_EQ(colour->green, 128);
        EXPECT_EQ(colour->blue, 64);
    }

    // The record stream drops the byte-count word before the class reads.
    std::string le = Record(17, WordLE(10) + WordLE(2) + WordLE(50) + WordLE(5) + WordLE(25) + WordLE(12));
    // Big-endian points store y before x, yet both forms decode to x, y pairs. The leading 10 is
    // the byte count: 2 for the point count and 4 for each of the two points.
    std::string be = Record(17, WordBE(10) + WordBE(2) + WordBE(5) + WordBE(50) + WordBE(12) + WordBE(25), true);
    for (bool bigEndian : {false, true}) {
        MDLSketchFile file(Record(1, Bytes({1}), bigEndian) + (bigEndian ? be : le));
        ASSERT_EQ(file.children.size(), 2u);
        const auto& points = dynamic_cast<const MDLSketchCountedPoints&>(*file.children[1]);
        EXPECT_EQ(points.values, (std::vector<int32_t>{50, 5, 25, 12}));
    }
    auto text = Make<MDLSketchCountedPoints>(17, "2 50 5 25 12", SketchEncoding::Text);
    EXPECT_EQ(text->values, (std::vector<int32_t>{50, 5, 25, 12}));
    EXPECT_EQ(TextData(*text), "2 50 5 25 12");

    auto brackets = Make<MDLSketchCountedPointPairs>(242, "", SketchEncoding::BinaryLittleEndian);
    EXPECT_TRUE(brackets->values.empty());
}

TEST(SketchRecords, BoundsAndOffsets)
{
    MDLSketchObjObj object(3, 5);
    object.AddChild(std::make_unique<MDLSketchRect>(13, 10, 20, 30, 40));
    auto polygon = std::make_unique<MDLSketchCountedPoints>(17);
    polygon->values = {50, 5, 25, 12};
    // Taken before the move; it stays valid because object owns the polygon from then on.
    MDLSketchObj* polygonRecord = polygon.get();
    object.AddChild(std::move(polygon));
    object.AddChild(std::make_unique<MDLSketchByte>(5, 1));

    // The box is the union of the children that have one: the polygon's points (50, 5) and (25,
    // 12) pull the top from 10 to 5 and push the right from 40 to 50, and the byte record adds
    // nothing.
    std::unique_ptr<MDLSketchRect> bounds = object.BoundingRect(nullptr);
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->type, 13);
    EXPECT_EQ((std::array<int32_t, 4>{bounds->top, bounds->left, bounds->bottom, bounds->right}),
              (std::array<int32_t, 4>{5, 20, 30, 50}));
    std::set<const MDLSketchObj*> exclude{polygonRecord};
    bounds = object.BoundingRect(&exclude);
    EXPECT_EQ((std::array<int32_t, 4>{bounds->top, bounds->left, bounds->bottom, bounds->right}),
              (std::array<int32_t, 4>{10, 20, 30, 40}));
    EXPECT_FALSE(MDLSketchByte(5, 1).BoundingRect(nullptr));
    // Fractions are cut toward zero, so -3.2 gives -3 and not -4.
    MDLSketchFloatPair atom(22, 12.7, -3.2);
    bounds = atom.BoundingRect(nullptr);
    EXPECT_EQ((std::array<int32_t, 4>{bounds->top, bounds->left, bounds->bottom, bounds->right}),
              (std::array<int32_t, 4>{-3, 12, -3, 12}));

    MDLSketchRect rect(13, 10, 20, 30, 40);
    rect.Offset(3, 7);
    EXPECT_EQ((std::array<int32_t, 4>{rect.top, rect.left, rect.bottom, rect.right}),
              (std::array<int32_t, 4>{17, 23, 37, 43}));
    // Integer coordinates lose the fraction, so 50 shifted by 1.9 ends at 51, while the float pair
    // below keeps its own.
    object.Offset(1.9, -1);
    EXPECT_EQ(dynamic_cast<MDLSketchCountedPoints&>(*polygonRecord).values, (std::vector<int32_t>{51, 4, 26, 11}));
    atom.Offset(0.5, 0.5);
    EXPECT_DOUBLE_EQ(atom.x, 13.2);
}

TEST(SketchRecords, InterchangeRectangles)
{
    SVXRect svx;
    // The corners are reversed here: FromSVXRect sorts them and divides by 6553.6, so 30 * 65536
    // becomes 300 and ends up as the bottom. ToSVXRect returns the sorted box, not the original
    // corner order.
    svx.top = 30 * 65536;
    svx.left = 40 * 65536;
    svx.bottom = 10 * 65536;
    svx.right = -65536;
    std::unique_ptr<MDLSketchRect> rect = MDLSketchRect::FromSVXRect(13, svx);
    EXPECT_EQ((std::array<int32_t, 4>{rect->top, rect->left, rect->bottom, rect->right}),
              (std::array<int32_t, 4>{100, -10, 300, 400}));
    SVXRect back = rect->ToSVXRect();
    EXPECT_EQ(back.top, 10 * 65536);
    EXPECT_EQ(back.left, -65536);
    EXPECT_EQ(back.right, 40 * 65536);
}

TEST(SketchRecords, ListsAndEntries)
{
    // The binary count is one byte; record 68 below has no count and takes the words until the
    // data ends.
    auto list = Make<MDLSketchCountedWords>(24, Bytes({2}) + WordLE(6) + WordLE(7), SketchEncoding::BinaryLittleEndian);
    EXPECT_EQ(list->values, (std::vector<int32_t>{6, 7}));
    EXPECT_EQ(TextData(*list), "2 6 7");
    auto words = Make<MDLSketchWords>(68, "1 2 3", SketchEncoding::Text);
    EXPECT_EQ(words->values, (std::vector<int32_t>{1, 2, 3}));
    auto logic = Make<MDLSketchRLogic>(50, Bytes({1, 4, 2, 'a', 'b', 5, 6}), SketchEncoding::BinaryLittleEndian);
    ASSERT_EQ(logic->entries.size(), 1u);
    EXPECT_EQ(logic->entries[0].text, "ab");
    SketchSetWriteEncoding(SketchEncoding::BinaryLittleEndian);
    // The count byte read at the start is not written back, and here Data() carries the record's
    // header too.
    EXPECT_EQ(logic->Data(), Record(50, Bytes({4, 2, 'a', 'b', 5, 6})));
    auto font = Make<MDLSketchFont>(11, "\"Times New\" 12 1", SketchEncoding::Text);
    EXPECT_EQ(font->name, "Times New");
    EXPECT_EQ(font->size, 12);
    EXPECT_EQ(font->style, 1);
    auto raw = Make<MDLSketchPtr>(21, "\"{\\rtf1}\"", SketchEncoding::Text);
    EXPECT_EQ(raw->data, "{\\rtf1}");
    auto plain = MakeSketchRecord(19, "junk", SketchEncoding::Text);
    EXPECT_EQ(plain->type, 19);
    EXPECT_EQ(typeid(*plain), typeid(MDLSketchObj));
}

} // namespace

// Counted records whose count claims far more than the few bytes that follow
// stop with the data: they read what is there or fail as data cut short, and
// nothing is allocated for the claimed count (a text count of 2^31 - 1 and a
// binary count of 32,767).
TEST(SketchRecords, HugeCountsInTinyRecords)
{
    struct Case {
        const char* what;
        int32_t code;
        std::string data;
        SketchEncoding encoding;
    } cases[] = {
        {"text points", 17, "2147483647 1 2", SketchEncoding::Text},
        {"binary points", 17, WordLE(32767) + WordLE(1) + WordLE(2), SketchEncoding::BinaryLittleEndian},
        {"text words", 24, "2147483647 5", SketchEncoding::Text},
        {"text point pairs", 242, "2147483647 1 2 3 4", SketchEncoding::Text},
        {"text R-group atom type", 23, "275 2147483647 5", SketchEncoding::Text},
        {"binary R-group atom type", 23, WordLE(275) + WordLE(32767) + WordLE(5),
         SketchEncoding::BinaryLittleEndian},
    };
    for (const Case& c : cases) {
        std::string error;
        // An exception other than ffBinaryError leaves the lambda and fails the test.
        const size_t largest = LargestAllocationDuring([&] {
            try {
                MakeSketchRecord(c.code, c.data, c.encoding);
            } catch (const ffBinaryError& e) {
                error = e.what();
            }
        });
        EXPECT_TRUE(error.empty() || error == "Unexpected end of file.") << c.what << ": " << error;
        // The limit of 64 KiB is below what even the binary claim of 32,767 points would take: two
        // int32_t each, 262,136 bytes.
        EXPECT_LE(largest, size_t(1) << 16) << c.what;
    }
}
