/*
 * Parses sketch streams built byte by byte, in binary and text form, and compares the record tree,
 * the error message or the rewritten bytes with values worked out by hand. MDLSketchFile turns a
 * byte string into a tree and WriteSketchStream turns a tree back into bytes, so several tests
 * close the loop between the two. As() reaches the class-specific fields of a record, and
 * ErrorOf() reduces a parse to its message. The Encode functions take no encoding argument: they
 * follow the last SketchSetWriteEncoding call, so the order of those calls matters.
 */
#include <gtest/gtest.h>

#include "formats/FormatShared.h"
#include "sketch/MDLSketchRecords.h"
#include "sketch/tests/SketchTestBytes.h"

namespace {

using namespace sketch_test;

// Throws on a class mismatch instead of handing back null, so a wrongly typed record ends the test
// with a message rather than a null dereference. The reference points into the tree and lives as
// long as the file that owns the record.
template <typename T>
const T& As(const MDLSketchObj& record)
{
    const T* typed = dynamic_cast<const T*>(&record);
    if (!typed) throw std::runtime_error("record of another class");
    return *typed;
}

// An empty result means the bytes parsed without an error. Only ffBinaryError is turned into text;
// an exception of another type leaves the helper and fails the calling test.
std::string ErrorOf(const std::string& bytes)
{
    try {
        MDLSketchFile file(bytes);
    } catch (const ffBinaryError& error) {
        return error.what();
    }
    return "";
}

TEST(SketchStream, DetectsEncoding)
{
    // The first two cases are the same record, type 1 with one data byte. Its length word is 3,
    // two for the word itself and one for the data, so it reads 3, 0 in little-endian order and 0,
    // 3 in big-endian order.
    struct Case {
        std::string bytes;
        SketchEncoding expected;
    } cases[] = {
        {Bytes({1, 3, 0, 1}), SketchEncoding::BinaryLittleEndian},
        {Bytes({1, 0, 3, 1}), SketchEncoding::BinaryBigEndian},
        {"$Version: 1", SketchEncoding::Text},
        {Bytes({0x10, 0x01, 0x02}), SketchEncoding::Text}, // big-endian length of 256 or more
        {Bytes({0x41, 0x42, 0x24}), SketchEncoding::Text},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(DetectSketchEncoding(c.bytes)), static_cast<int>(c.expected));
    EXPECT_EQ(MDLSketchFile(Bytes({1, 3, 0, 1})).encoding, SketchEncoding::BinaryLittleEndian);
    EXPECT_EQ(MDLSketchFile(Bytes({1, 0, 3, 1})).encoding, SketchEncoding::BinaryBigEndian);
}

TEST(SketchStream, ValueCodecs)
{
    // Two type-2 records: the first has length 4 and the data 0xFFFF, the second has length 2 and
    // no data at all.
    MDLSketchFile file(Record(2, Bytes({0xFF, 0xFF})) + Record(2, ""));
    ASSERT_EQ(file.children.size(), 2u);
    // Words are signed 16-bit values, so 0xFFFF reads as -1. That is also the end-of-data value,
    // so the value alone does not tell the two records apart.
    EXPECT_EQ(As<MDLSketchWord>(*file.children[0]).value, -1);
    // A length-2 record has no data: its word reads the end-of-data value.
    EXPECT_EQ(As<MDLSketchWord>(*file.children[1]).value, -1);

    // This setting stays in force for the Encode calls below until the next SketchSetWriteEncoding
    // call.
    SketchSetWriteEncoding(SketchEncoding::BinaryLittleEndian);
    EXPECT_EQ(EncodeWord(-1), Bytes({0xFF, 0xFF}));
    EXPECT_EQ(EncodeWord(0x1234), Bytes({0x34, 0x12}));
    // Only the low byte is written: 300 - 256 = 44.
    EXPECT_EQ(EncodeByte(300), Bytes({44}));
    std::string longText(300, 'x');
    // The count in front of a string is a single byte, so 300 characters are cut to 255 and the
    // count agrees with what follows it.
    EXPECT_EQ(EncodeString(longText), Bytes({255}) + std::string(255, 'x'));
    SketchSetWriteEncoding(SketchEncoding::BinaryBigEndian);
    EXPECT_EQ(EncodeWord(0x1234), Bytes({0x12, 0x34}));
    SketchSetWriteEncoding(SketchEncoding::Text);
    EXPECT_EQ(EncodeFloat(1.5), "1.50000");
    EXPECT_EQ(EncodeWord(-1), "-1");
    // Text keeps the sign of a byte, unlike the binary form, which writes the low eight bits.
    EXPECT_EQ(EncodeByte(-1), "-1");
    // A word is reduced to 16 bits in text as well: 70000 - 65536 = 4464.
    EXPECT_EQ(EncodeWord(70000), "4464");

    MDLSketchFile high;
    high.AddChild(std::make_unique<MDLSketchByte>(1, 1));
    high.AddChild(std::make_unique<MDLSketchObj>(300));
    std::string bytes = WriteSketchStream(high, SketchEncoding::BinaryLittleEndian);
    // Codes above 254 take two bytes, 255 and then the code less 254: 300 - 254 = 46 = 0x2E. The
    // length 2 that follows says the record has no data.
    EXPECT_EQ(bytes, Bytes({1, 3, 0, 1, 0xFF, 0x2E, 0x02, 0x00}));
    MDLSketchFile back(bytes);
    ASSERT_EQ(back.children.size(), 2u);
    EXPECT_EQ(back.children[1]->type, 300);
}

TEST(SketchStream, FloatsInEveryEncoding)
{
    // 10.0 and 20.0 as IEEE single precision.
    std::string le = Record(22, Bytes({0, 0, 0x20, 0x41, 0, 0, 0xA0, 0x41}));
    MDLSketchFile little(le);
    ASSERT_EQ(little.children.size(), 1u);
    EXPECT_EQ(As<MDLSketchFloatPair>(*little.children[0]).x, 10.0);
    EXPECT_EQ(As<MDLSketchFloatPair>(*little.children[0]).y, 20.0);
    // Record's last argument turns only the length word, so the two floats are spelled high byte
    // first by hand.
    MDLSketchFile big(Record(22, Bytes({0x41, 0x20, 0, 0, 0x41, 0xA0, 0, 0}), true));
    EXPECT_EQ(As<MDLSketchFloatPair>(*big.children[0]).y, 20.0);
    // Text floats may carry an exponent: -2e1 is -20. Exact comparison works here because 10.5 and
    // -20 have exact binary forms.
    MDLSketchFile text("$Atom_coords: 10.5 -2e1");
    EXPECT_EQ(As<MDLSketchFloatPair>(*text.children[0]).x, 10.5);
    EXPECT_EQ(As<MDLSketchFloatPair>(*text.children[0]).y, -20.0);
    EXPECT_EQ(WriteSketchStream(little, SketchEncoding::BinaryLittleEndian), le);
}

TEST(SketchStream, ReadingPastTheEnd)
{
    SketchDataStream in(Bytes({5}), SketchEncoding::BinaryLittleEndian);
    EXPECT_EQ(in.ReadByte(), 5);
    // The first read past the end is tolerated: it returns -1 and sets RanOut(). The next one
    // throws.
    EXPECT_EQ(in.ReadByte(), -1);
    EXPECT_TRUE(in.RanOut());
    try {
        in.ReadByte();
        // FAIL() returns from the test, so the checks below it run only when the read really
        // threw.
        FAIL() << "no error on the second read past the end";
    } catch (const ffBinaryError& error) {
        EXPECT_STREQ(error.what(), "Unexpected end of file.");
    }

    // A colour with one byte of data: the second read past the end throws.
    EXPECT_EQ(ErrorOf(Record(88, Bytes({1}))), "Unexpected end of file.");
    // Word lists and attachment lists end at the end of their data and keep
    // what they read; a value or entry the data ends inside is dropped.
    MDLSketchFile lists(Record(68, Bytes({1, 0, 2, 0, 9})) + Record(164, Bytes({1, 2, 3, 0, 4, 0, 5, 6, 7, 8, 0})));
    // The list of five bytes gives the words 1 and 2 and leaves a lone 9. The attachment data of
    // eleven bytes is two leading bytes, one entry of seven (the words 3 and 4, the bytes 5, 6, 7)
    // and two left over, too few for a second entry.
    ASSERT_EQ(lists.children.size(), 2u);
    EXPECT_EQ(As<MDLSketchWords>(*lists.children[0]).values, (std::vector<int32_t>{1, 2}));
    const auto& attach = As<MDLSketchSGroupNewAtch>(*lists.children[1]);
    EXPECT_EQ(attach.bytes[0], 1);
    EXPECT_EQ(attach.bytes[1], 2);
    ASSERT_EQ(attach.entries.size(), 1u);
    EXPECT_EQ(attach.entries[0].words[1], 4);
    EXPECT_EQ(attach.entries[0].bytes[2], 7);
}

TEST(SketchStream, DamagedStreams)
{
    // The first case promises four data bytes (length 6) and has two. In the last case the record
    // is whole, but its string counts 9 characters where one follows. A length of 0x8000 gets a
    // message of its own.
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"data cut short", Bytes({2, 6, 0, 1, 2}), "Unexpected end of file."},
        {"length word cut", Bytes({2, 6, 0, 1, 0, 5}), "Unexpected end of file."},
        {"escaped code cut", Record(2, Bytes({1, 0})) + Bytes({255}), "Unexpected end of file."},
        {"length 0x8000 or more", Record(2, Bytes({1, 0})) + Bytes({2, 0x00, 0x80, 1, 2}),
         "The sketch holds a damaged record length."},
        {"string longer than its data", Record(25, Bytes({9, 'a'})), "Unexpected end of file."},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.bytes), c.message) << c.what;

    std::string deep;
    // Each turn opens a sub-sketch without closing it, so the stream goes one level deeper every
    // time and must be stopped by the nesting limit.
    for (int32_t i = 0; i < 10000; ++i) deep += Record(3, Bytes({10})) + Record(19, "");
    EXPECT_EQ(ErrorOf(deep), "The sketch nests sub-sketches too deeply.");
    std::string textDeep;
    for (int32_t i = 0; i < 10000; ++i) textDeep += "$Obj: subsketch $BegSketch: ";
    EXPECT_EQ(ErrorOf(textDeep), "The sketch nests sub-sketches too deeply.");
    // Nesting within the limit reads.
    std::string shallow;
    // Exactly kSketchMaxNesting levels are still accepted. None of them is closed, so a missing
    // end record is not an error either.
    for (int32_t i = 0; i < kSketchMaxNesting; ++i) shallow += Record(3, Bytes({10})) + Record(19, "");
    EXPECT_EQ(ErrorOf(shallow), "");

    EXPECT_TRUE(MDLSketchFile(std::string()).children.empty());
    // Two bytes are one short of a type byte and its length word. They give an empty tree rather
    // than an error, just as empty input does.
    EXPECT_TRUE(MDLSketchFile(Bytes({1, 3})).children.empty());
}

TEST(SketchStream, NestingRules)
{
    // obj(mol) { begin { obj(atom) coords, obj(atom) }, end }, obj(rect), obj(text)
    std::string bytes = Record(3, Bytes({12})) + Record(19, "") + Record(3, Bytes({33})) +
                        Record(22, std::string(8, '\0')) + Record(3, Bytes({33})) + Record(20, "") +
                        Record(3, Bytes({2})) + Record(3, Bytes({9}));
    MDLSketchFile file(bytes);
    // The stream is flat; the tree comes from the order of the records. A property or sub-sketch
    // goes under the object before it, while a further object becomes its sibling, which leaves
    // three objects here.
    ASSERT_EQ(file.children.size(), 3u);
    const MDLSketchObj& mol = *file.children[0];
    EXPECT_EQ(As<MDLSketchObjObj>(mol).objectType, 12);
    ASSERT_EQ(mol.children.size(), 1u);
    const MDLSketchObj& sub = *mol.children[0];
    ASSERT_EQ(sub.type, 19);
    // Two atoms and the end record, which is kept as the last child so that writing the tree gives
    // it back.
    ASSERT_EQ(sub.children.size(), 3u);
    EXPECT_EQ(sub.children[0]->children.size(), 1u);
    EXPECT_EQ(sub.children[1]->children.size(), 0u);
    EXPECT_EQ(sub.children[2]->type, 20);
    EXPECT_TRUE(file.children[1]->children.empty());
    EXPECT_EQ(file.FindObjectOfKind(9), file.children[2].get());
    EXPECT_EQ(sub.FindChildOfType(20), sub.children[2].get());
    EXPECT_EQ(WriteSketchStream(file, SketchEncoding::BinaryLittleEndian), bytes);

    // An end record met at the top level ends the stream and is kept last.
    MDLSketchFile ended(Record(1, Bytes({1})) + Record(20, "") + Record(1, Bytes({2})));
    // The record after the end record is not read, so two remain out of three.
    ASSERT_EQ(ended.children.size(), 2u);
    EXPECT_EQ(ended.children[1]->type, 20);
}

TEST(SketchStream, TextLayout)
{
    MDLSketchFile file(Record(1, Bytes({1})) + Record(3, Bytes({2})) + Record(13, WordLE(1) + WordLE(2) + WordLE(3) +
                                                                                       WordLE(4)) +
                       Record(20, ""));
    // Each record starts on a new line, and an object or end record has a blank line before it as
    // well. Nothing follows the last record, not even a line break.
    EXPECT_EQ(WriteSketchStream(file, SketchEncoding::Text),
              "\r\n$Version: 1\r\n\r\n$Obj: rect\r\n$Obj_coords: 1 2 3 4\r\n\r\n$EndSketch: ");
}

TEST(SketchStream, TextRecords)
{
    MDLSketchFile file("$Version: 2\r\n$Atom_alias: \"a$b\"\r\n$Unheard: 5 $Totobjs:   7  ");
    // Four records are spelled out, but the "$" inside the alias starts a fifth. Records end at
    // the next "$" and not at the line break, so $Unheard and $Totobjs can share a line.
    ASSERT_EQ(file.children.size(), 5u);
    EXPECT_EQ(As<MDLSketchByte>(*file.children[0]).value, 2);
    // A "$" inside quotes still ends the record.
    EXPECT_EQ(As<MDLSketchString>(*file.children[1]).text, "\"a");
    // The rest of the split alias, b", is taken for a record name. Unknown names are kept as type
    // 0 rather than rejected.
    EXPECT_EQ(file.children[2]->type, 0);
    EXPECT_EQ(file.children[3]->type, 0);
    EXPECT_EQ(As<MDLSketchWord>(*file.children[4]).value, 7);

    // Quotes and backslashes are escaped on writing and read back.
    MDLSketchFile quoted;
    quoted.AddChild(std::make_unique<MDLSketchString>(25, "C\"H\\2"));
    std::string text = WriteSketchStream(quoted, SketchEncoding::Text);
    EXPECT_EQ(text, "\r\n$Atom_alias: \"C\\\"H\\\\2\"");
    MDLSketchFile back(text);
    // With both quotes present, the reader strips them and undoes the escapes; the cut alias above
    // kept its opening quote.
    EXPECT_EQ(As<MDLSketchString>(*back.children[0]).text, "C\"H\\2");
}

TEST(SketchStream, RoundTrips)
{
    // The floats 10, 20 and 1.5 have short exact decimal forms, so they survive the trip through
    // text unchanged. A value that needs more decimals than the text holds would break the last
    // comparison.
    std::string bytes = Record(1, Bytes({1})) + Record(3, Bytes({12})) + Record(19, "") + Record(3, Bytes({33})) +
                        Record(22, Bytes({0, 0, 0x20, 0x41, 0, 0, 0xA0, 0x41})) + Record(23, WordLE(6)) +
                        Record(25, Bytes({3, 'C', 'H', '3'})) + Record(27, Bytes({15})) + Record(3, Bytes({32})) +
                        Record(39, WordLE(1) + WordLE(2)) + Record(40, Bytes({4})) + Record(20, "") +
                        Record(3, Bytes({5})) + Record(17, WordLE(10) + WordLE(2) + WordLE(1) + WordLE(2) +
                                                               WordLE(3) + WordLE(4)) +
                        Record(88, Bytes({200, 0, 255})) + Record(11, Bytes({5, 'A', 'r', 'i', 'a', 'l'}) +
                                                                         WordLE(10) + Bytes({1})) +
                        Record(242, Bytes({1}) + WordLE(1) + WordLE(2) + WordLE(3) + WordLE(4)) +
                        Record(230, Bytes({0, 0, 0xC0, 0x3F, 2})) + Record(229, WordLE(5) + WordLE(6) + Bytes({7, 8}));
    MDLSketchFile file(bytes);
    EXPECT_EQ(WriteSketchStream(file, SketchEncoding::BinaryLittleEndian), bytes);
    std::string text = WriteSketchStream(file, SketchEncoding::Text);
    MDLSketchFile fromText(text);
    EXPECT_EQ(WriteSketchStream(fromText, SketchEncoding::Text), text);
    // Going from binary to text and back to the same bytes shows that the text form loses nothing
    // from these records.
    EXPECT_EQ(WriteSketchStream(fromText, SketchEncoding::BinaryLittleEndian), bytes);
}

} // namespace
