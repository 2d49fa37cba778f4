/*
 * Builds SVX binary data piece by piece with the Bytes helper, reads it back through
 * SVXReadDocument, and compares the resulting objects or the exact error text. Input arrives
 * through a memory source, a seekable stream or a stream of unknown length, which decides how
 * early a false length can be noticed. Malformed input is also checked for what it costs: nesting
 * depth, object budget, and the largest block allocated. The remaining tests work below the
 * document level, on integers, styled strings, and the sink that writes tags, lengths and values.
 */
#include <gtest/gtest.h>

#include <functional>

#include "interchange/SVXBinaryStream.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXCurve.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXGraphic.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXObjectTag.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXString.h"
#include "interchange/SVXTags.h"
#include "interchange/SVXText.h"
#include "interchange/tests/SVXTestSupport.h"
#include "core/tests/LargestAllocation.h"

using namespace svxtest;

TEST(SVXReadDocument, EmptyDocumentRecord)
{
    // An object starts with a 2-byte tag and a 4-byte ID and is closed by a 2-byte end, the sizes
    // the budget test further down counts with.
    auto document = ReadBinary(Bytes().header().object(0x8000, 0).end());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetObjectID(), 0u);
    EXPECT_TRUE(document->ChildRange().empty());
}

TEST(SVXReadDocument, ImplicitDocumentWhenAPropertyFollowsTheHeader)
{
    SVXString program("Skelvane");
    // A styled string value starts with a 16-bit count of style runs. Zero runs means the text
    // follows at once.
    std::string value = Le16(0) + program.str;
    auto document = ReadBinary(Bytes().header().prop(0x0003, value).end());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->creationProgram.str, "Skelvane");
}

// The expected texts are compared whole, so changing a message in the reader means changing it
// here. The limit case declares 0x10000001 bytes, one more than is accepted. The string shorter
// than its runs claims one run, which needs 2 + 10 bytes, but has only 6. In the rectangle message
// 32768 is the object tag 0x8000 and 516 is the property tag 0x0204, both printed in decimal.
TEST(SVXReadDocument, InputErrors)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"wrong magic", Bytes().raw("VjSV0101").raw(std::string(20, '\0')).object(0x8000, 0).end(),
         "Not a SVX file"},
        {"length above the limit",
         Bytes().header().object(0x8000, 0).u16(0x0777).u16(0xFFFF).u32(0x10000001).end(),
         "SVX data format error"},
        {"cut inside a value", Bytes().header().object(0x8000, 0).u16(0x0777).u16(10).raw("abc"),
         "Unexpected end of input or other read error"},
        {"cut inside the header", std::string("VjSV0100"), "Unexpected end of input or other read error"},
        {"integer of length 3", Bytes().header().object(0x8000, 0).prop(0x080E, "abc").end(),
         "Invalid integer size"},
        {"styled string of length 1", Bytes().header().object(0x8000, 0).prop(0x0008, "a").end(),
         "SVXString::Read - too short"},
        {"styled string shorter than its runs",
         Bytes().header().object(0x8000, 0).prop(0x0008, Le16(1) + "abcd").end(), "SVXString::Read - too short"},
        {"wrong rectangle length", Bytes().header().object(0x8000, 7).prop(0x0204, std::string(12, '\0')).end(),
         "Invalid SVX format in object ID 7 type 32768 attribute 516"},
    };
    for (const Case& c : cases) {
        // The second argument chooses how a failure is reported: with true the exception reaches
        // the caller, with false the same input gives a null document.
        EXPECT_EQ(ErrorOf([&] { ReadBinary(c.bytes, true); }), c.message) << c.name;
        EXPECT_EQ(ReadBinary(c.bytes, false), nullptr) << c.name << " without rethrow";
    }
}

TEST(SVXReadDocument, LengthAtTheLimitPassesTheCheck)
{
    // 0x10000000 is accepted by the limit; the data then runs out.
    std::string bytes = Bytes().header().object(0x8000, 0).u16(0x0777).u16(0xFFFF).u32(0x10000000).end();
    EXPECT_EQ(ErrorOf([&] { ReadBinary(bytes); }), "Unexpected end of input or other read error");
}

// The length 0x0FFFFFFF is one below the accepted limit, so the limit check lets it through and
// the refusal has to come from the data running out.
TEST(SVXReadDocument, DeclaredLengthIsComparedWithTheDataLeftBeforeAllocating)
{
    // Through a std::istream too, whose length the source learns.
    std::string bytes = Bytes().header().object(0x8000, 0).u16(0x0777).u16(0xFFFF).u32(0x0FFFFFFF).end();
    std::istringstream in(bytes);
    SVXistream source(in);
    EXPECT_EQ(ErrorOf([&] { SVXReadDocument(source, true); }), "Unexpected end of input or other read error");
}

TEST(SVXReadDocument, RootThatIsNotADocumentGivesNoneWithoutError)
{
    // The root here is a page, tag 0x8001. Callers have to test for null even when they asked for
    // errors to be thrown, because this case throws nothing.
    std::string bytes = Bytes().header().object(0x8001, 3).end();
    EXPECT_EQ(ReadBinary(bytes, true), nullptr);
}

TEST(SVXReadDocument, LongLengthFormAndZeroLengthProperty)
{
    // The marker 0xFFFF in the 16-bit length field says that a 32-bit length follows. The reader
    // accepts this form for short values too, here 5 bytes.
    auto document = ReadBinary(
        Bytes().header().object(0x8000, 0).u16(0x0777).u16(0xFFFF).u32(5).raw("12345").prop(0x0778, "").end());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->KeptAttributes().Find(0x0777)->bytes, "12345");
    // A property of length zero is present with an empty value, which differs from an absent one,
    // for which Find returns null.
    ASSERT_NE(document->KeptAttributes().Find(0x0778), nullptr);
    EXPECT_EQ(document->KeptAttributes().Find(0x0778)->bytes, "");
}

TEST(SVXReadDocument, NestingDeeperThanTheLimitIsAFormatError)
{
    // The document counts as the first level, so the loop that opens objects starts at 1 while the
    // closing loop starts at 0. A depth of 3 gives the document, two nested objects and three
    // ends.
    auto nested = [](int depth) {
        Bytes bytes;
        bytes.header().object(0x8000, 0);
        for (int i = 1; i < depth; ++i)
            bytes.object(0x8012, static_cast<uint32_t>(i));
        for (int i = 0; i < depth; ++i)
            bytes.end();
        return bytes.str();
    };
    // The limit is inclusive: exactly kMaxReadDepth levels are read and one more is refused. The
    // run with 100000 levels shows that very deep data ends in the same ordinary error.
    EXPECT_NE(ReadBinary(nested(SVXObject::kMaxReadDepth)), nullptr);
    EXPECT_EQ(ErrorOf([&] { ReadBinary(nested(SVXObject::kMaxReadDepth + 1)); }), "SVX data format error");
    EXPECT_EQ(ErrorOf([&] { ReadBinary(nested(100000)); }), "SVX data format error");
}

// A page of nodes: the document, the page and count nodes are objects.
std::string PageOfNodes(int count)
{
    // The result holds count + 2 objects, because the document and the page count as well. The
    // budget test relies on this sum.
    Bytes bytes;
    bytes.header().object(0x8000, 0).object(0x8001, 1);
    for (int i = 0; i < count; ++i)
        bytes.object(0x8004, uint32_t(10 + i)).end();
    return bytes.end().end().str();
}

// Tiny data whose lengths claim far more than it holds fails before anything is
// allocated for the claim: a string, a spectrum's values and a length past the
// limit, each a few dozen bytes.
TEST(SVXReadDocument, HugeLengthsInTinyDataAllocateNothingForThem)
{
    // The spectrum's length 0x0FFFFFF8 is a multiple of 8, so it would divide evenly into 33554431
    // values of 8 bytes. The refusal therefore comes from the missing data and not from an odd
    // size.
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"string of 256 MB", Bytes().header().object(0x8000, 0).u16(0x0003).u16(0xFFFF).u32(0x0FFFFFFF).raw("ab"),
         "Unexpected end of input or other read error"},
        {"spectrum of 33 million values",
         Bytes().header().object(0x8000, 0).object(0x8010, 1).u16(0x0A86).u16(0xFFFF).u32(0x0FFFFFF8).raw("12345678"),
         "Unexpected end of input or other read error"},
        {"length past the limit", Bytes().header().object(0x8000, 0).u16(0x0003).u16(0xFFFF).u32(0xFFFFFFFF).end(),
         "SVX data format error"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The error is stored outside the measured lambda so that it can be checked afterwards.
        // The bound of 65536 bytes leaves room for ordinary small allocations while staying far
        // below the lengths claimed.
        const size_t largest = LargestAllocationDuring([&] {
            SVXMemorySource source(c.bytes.data(), c.bytes.size());
            error = ErrorOf([&] { SVXReadDocument(source, true); });
        });
        EXPECT_EQ(error, c.message) << c.name;
        EXPECT_LE(largest, size_t(1) << 16) << c.name;
    }
}

TEST(SVXReadDocument, DataOfMoreObjectsThanTheBudgetIsRefusedBeforeTheRest)
{
    // With the document and the page added, these hold 10, 11 and 1002 objects against a budget of
    // 10.
    const std::string fits = PageOfNodes(8), over = PageOfNodes(9), far = PageOfNodes(1000);
    for (const std::string* data : {&fits, &over, &far}) {
        SVXMemorySource source(data->data(), data->size());
        const std::string error = ErrorOf([&] { SVXReadDocument(source, true, 10); });
        if (data == &fits) {
            EXPECT_EQ(error, "") << "ten objects";
        } else {
            EXPECT_EQ(error, "The SVX data has more than 10 objects; at most 10 can be read");
            // The bytes consumed are the header, 6 for the start of the document, 6 for the page,
            // 8 nodes of 8 bytes each, and the 6-byte start of the ninth node. The position is the
            // same for 11 and for 1002 objects, so the reader stops at the first object over the
            // budget.
            EXPECT_EQ(source.Remaining(), data->size() - (kSVXHeaderSize + 6 + 6 + 8 * 8 + 6)) << "read no further";
        }
    }
}

TEST(SVXReadDocument, ObjectsOfAStructureFitTheBytesTheBudgetCountsForThem)
{
    // Each object a read makes: the object, the allocator's header and rounding, and its place
    // among its parent's children; a node keeps the first two of its bonds itself.
    constexpr size_t kAllocation = 16;
    // The place in the parent's child list is added to the allocation because it is paid for once
    // per object as well. If a class grows past the sum, kSVXBytesPerReadObject no longer covers
    // what an object costs in memory.
    constexpr size_t kHeld = kAllocation + sizeof(SVXChildEntry);
    const struct {
        const char* name;
        size_t bytes;
    } cases[] = {
        {"node", sizeof(SVXNode)},          {"bond", sizeof(SVXBond)},         {"text", sizeof(SVXText)},
        {"fragment", sizeof(SVXFragment)},  {"group", sizeof(SVXGroup)},       {"graphic", sizeof(SVXGraphic)},
        {"curve", sizeof(SVXCurve)},        {"object tag", sizeof(SVXObjectTag)},
    };
    for (const auto& c : cases)
        EXPECT_LE(c.bytes + kHeld, kSVXBytesPerReadObject) << c.name;
    // Atoms and bonds, most of a structure, each fit one 80-byte heap block.
    EXPECT_LE(sizeof(SVXNode), 72u);
    // With an 8-byte block header, 72 bytes come to exactly 80, so another pointer-sized member in
    // either class would push it out of that block size.
    EXPECT_LE(sizeof(SVXBond), 72u);
}

TEST(SVXReadDocument, PropertyOfTagZeroIsNotKept)
{
    // Header followed by 0: an implicit document whose first property has tag 0.
    auto document = ReadBinary(Bytes().header().u16(0).u16(2).raw("ab").prop(0x0777, "x").end());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->KeptAttributes().Find(0), nullptr);
    // WriteBinary gives no file header, so one is put in front before reading again. Writing the
    // reread document must give the same bytes.
    EXPECT_EQ(WriteBinary(*document), WriteBinary(*ReadBinary(Bytes().header().raw(WriteBinary(*document)))));
}

TEST(SVXUnknownObject, UnregisteredTagRoundTripsByteForByte)
{
    // Properties given out of order; the writer puts them in ascending tag order.
    std::string value70k(70000, 'q');
    // This is the expected output: tags 0x0111, 0x0555, 0x0666, then the child object. The
    // 70000-byte value does not fit a 16-bit length, so it takes the long form.
    std::string sorted = Bytes()
                             .object(0x8012, 44)
                             .prop(0x0111, "")
                             .prop(0x0555, "zz")
                             .u16(0x0666).u16(0xFFFF).u32(70000).raw(value70k)
                             .object(0x800C, 45)
                             .prop(0x0001, "r")
                             .end()
                             .end();
    // The input: the long property first, the others out of order.
    std::string input = Bytes()
                            .object(0x8012, 44)
                            .u16(0x0666).u16(0xFFFF).u32(70000).raw(value70k)
                            .prop(0x0555, "zz")
                            .prop(0x0111, "")
                            .object(0x800C, 45)
                            .prop(0x0001, "r")
                            .end()
                            .end();
    std::string documentBytes = Bytes().header().object(0x8000, 0).raw(input).end();
    auto document = ReadBinary(documentBytes);
    ASSERT_NE(document, nullptr);
    SVXChildRange range = document->FindChildrenByTag(0x8012);
    ASSERT_EQ(range.size(), 1u);
    const SVXObject& object = *range.begin()->second;
    // No class is registered for 0x8012, so the object is held generically, with its property
    // bytes and its child kept for writing.
    EXPECT_NE(dynamic_cast<const SVXUnknownObject*>(&object), nullptr);
    EXPECT_EQ(WriteBinary(object), sorted);

    std::string xml = ToXML(object);
    // Searching with rfind at position 0 tests only for a prefix. Each attribute is named after
    // its tag in four hex digits, and its value is the mark |x| followed by the bytes in hex, so
    // "zz" becomes 7A7A and an empty value leaves the mark alone.
    EXPECT_EQ(xml.rfind("<unknown\r\n id=\"44\"\r\n attrib0111=\"|x|\"\r\n attrib0555=\"|x|7A7A\"\r\n", 0), 0u)
        << xml.substr(0, 80);
}

TEST(SVXDataSource, IntegersBySize)
{
    // Integers are little-endian, and the signed read extends the sign from the size given: FE FF
    // is 0xFFFE unsigned and -2 signed. Strings containing zero bytes are built with an explicit
    // length, since a plain literal would end at the first zero.
    struct Case {
        std::string bytes;
        size_t size;
        uint32_t unsignedValue;
        int32_t signedValue;
    } cases[] = {
        {"\xFF", 1, 255, -1},
        {std::string("\x7F", 1), 1, 127, 127},
        {"\xFE\xFF", 2, 0xFFFE, -2},
        {std::string("\x01\x00\x00\x80", 4), 4, 0x80000001u, INT32_MIN + 1},
    };
    for (const Case& c : cases) {
        // Reading moves a source forward, so the signed and unsigned reads each get a source of
        // their own.
        SVXMemorySource a(c.bytes.data(), c.bytes.size());
        SVXMemorySource b(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(a.GetUINT(c.size), c.unsignedValue) << "size " << c.size;
        EXPECT_EQ(b.GetINT(c.size), c.signedValue) << "size " << c.size;
    }
    SVXMemorySource source("abc", 3);
    EXPECT_EQ(ErrorOf([&] { source.GetUINT(3); }), "Invalid integer size");
}

TEST(SVXString, ReadForms)
{
    // A run takes 10 bytes after the 2-byte count, so a value of exactly 12 bytes with count 1 is
    // complete and has empty text.
    struct Case {
        const char* name;
        std::string value;
        std::string text;
        size_t runs;
    } cases[] = {
        {"plain", std::string("\0\0AB", 4), "AB", 0},
        {"one run, no text", Le16(1) + std::string(10, '\x01'), "", 1},
    };
    for (const Case& c : cases) {
        SVXMemorySource source(c.value.data(), c.value.size());
        SVXString string;
        string.Read(source, c.value.size());
        EXPECT_EQ(string.str, c.text) << c.name;
        EXPECT_EQ(string.runs.size(), c.runs) << c.name;
    }
}

TEST(SVXString, AppendShiftsTheOtherRuns)
{
    SVXString a("AB"), b("CD");
    a.runs.push_back({0, 3, 0, 240, 3});
    b.runs.push_back({0, 4, 1, 200, 5});
    a.Append(b);
    EXPECT_EQ(a.str, "ABCD");
    ASSERT_EQ(a.runs.size(), 2u);
    EXPECT_EQ(a.runs[0].start, 0);
    // The appended run started at 0 in "CD". It moves by the two bytes of "AB" so that it still
    // covers the same letters, and its font is unchanged.
    EXPECT_EQ(a.runs[1].start, 2);
    EXPECT_EQ(a.runs[1].font, 4);
}

TEST(SVXDataSink, ValueForms)
{
    // A point is written y first, so y=2 (131072) comes before x=1 (65536). A raw value of 0xFFFE
    // bytes is the longest with a 16-bit length, because 0xFFFF is the marker for the 32-bit form.
    // The styled string takes 2 + 10 + 2 = 14 bytes: count, one run, text.
    struct Case {
        const char* name;
        std::function<void(SVXDataSink&)> write;
        std::string bytes;
    } cases[] = {
        {"point x=1 y=2", [](SVXDataSink& s) { s.Put(0x0200, SVXPoint{65536, 131072}); },
         Le16(0x0200) + Le16(8) + std::string("\0\0\2\0\0\0\1\0", 8)},
        {"flag", [](SVXDataSink& s) { s.PutFlag(0x0011); }, Le16(0x0011) + Le16(0)},
        {"raw of 0xFFFE bytes", [](SVXDataSink& s) { s.PutRaw(0x0777, std::string(0xFFFE, 'a')); },
         Le16(0x0777) + Le16(0xFFFE) + std::string(0xFFFE, 'a')},
        {"raw of 0xFFFF bytes", [](SVXDataSink& s) { s.PutRaw(0x0777, std::string(0xFFFF, 'a')); },
         Le16(0x0777) + Le16(0xFFFF) + Le32(0xFFFF) + std::string(0xFFFF, 'a')},
        {"styled string", [](SVXDataSink& s) { SVXString t("OH"); t.runs.push_back({0, 3, 0, 200, 3}); s.Put(0x0700, t); },
         Le16(0x0700) + Le16(14) + Le16(1) + Le16(0) + Le16(3) + Le16(0) + Le16(200) + Le16(3) + "OH"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        SVXostream sink(out);
        c.write(sink);
        EXPECT_EQ(out.str(), c.bytes) << c.name;
    }
}

namespace {

// A stream that can only be read forward and cannot tell its length.
class ForwardOnlyBuffer : public std::streambuf {
public:
    // Seeking is not overridden, and the base class reports failure for it, which is how the
    // length stays unknown. The bytes are moved into the member before setg, since the read
    // pointers must refer to the buffer's own copy.
    explicit ForwardOnlyBuffer(std::string bytes) : bytes_(std::move(bytes))
    {
        setg(bytes_.data(), bytes_.data(), bytes_.data() + bytes_.size());
    }

private:
    std::string bytes_;
};

}  // namespace

TEST(SVXistream, StreamOfUnknownLength)
{
    std::string good = Bytes().header().object(0x8000, 0).prop(0x0777, "abc").end();
    ForwardOnlyBuffer goodBuffer(good);
    std::istream goodStream(&goodBuffer);
    SVXistream goodSource(goodStream);
    // Without a length there is nothing to compare a declared size with in advance, so callers of
    // Remaining have to treat kUnknownLength as a separate answer and not as a byte count.
    EXPECT_EQ(goodSource.Remaining(), SVXDataSource::kUnknownLength);
    auto document = SVXReadDocument(goodSource, true);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->KeptAttributes().Find(0x0777)->bytes, "abc");

    // A declared 256 MiB with a few bytes behind it fails once the data ends,
    // having read (and allocated) no more than what was there plus one piece.
    std::string cut = Bytes().header().object(0x8000, 0).u16(0x0777).u16(0xFFFF).u32(0x10000000).raw("xyz");
    ForwardOnlyBuffer cutBuffer(cut);
    std::istream cutStream(&cutBuffer);
    SVXistream cutSource(cutStream);
    EXPECT_EQ(ErrorOf([&] { SVXReadDocument(cutSource, true); }), "Unexpected end of input or other read error");
}
