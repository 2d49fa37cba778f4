/*
 * Checks the text properties of sequences and cross references and the data blocks of embedded
 * objects, in both forms. Objects are written and compared with exact bytes or attributes, or
 * copied through one form and compared again. In binary, a text is a styled string with a leading
 * count of style runs, and a block is raw bytes; in XML, a text is escaped UTF-8 and a block is
 * hexadecimal. Texts and blocks too long for a 16-bit length take a longer header.
 */
#include <gtest/gtest.h>

#include "interchange/SVXEmbeddedObject.h"
#include "interchange/SVXSequence.h"
#include "interchange/SVXTags.h"
#include "interchange/tests/SVXDrawnTestSupport.h"

using namespace svxtest;

TEST(SVXSequence, IdentifierIsAStyledStringWithoutRuns)
{
    SVXSequence sequence(5);
    sequence.SequenceIdentifier = "Fig";
    // The value is 5 bytes: a 16-bit run count of 0, then the three letters.
    EXPECT_EQ(WriteProperties(sequence), Bytes().prop(0x0E00, std::string("\0\0Fig", 5)).str());
    EXPECT_EQ(BinaryCopy(sequence)->SequenceIdentifier, "Fig");
}

TEST(SVXSequence, BinaryIdentifierForms)
{
    // A run takes 10 bytes, so a count of 1 skips 10 and leaves Fig. In "AB" the second byte is
    // not 0, so the value is taken as text without a count. A count of 3 would need 30 bytes where
    // 3 remain, which gives an empty text. A single byte cannot hold a count and is text as well.
    struct Case {
        const char* name;
        std::string value;
        std::string expected;
    } cases[] = {
        {"one style run dropped", Bytes().u16(1).raw(std::string(10, '\x05')).raw("Fig"), "Fig"},
        {"second byte not 0: plain text", "AB", "AB"},
        {"runs longer than the value", Bytes().u16(3).raw("xyz"), ""},
        {"one byte", "A", "A"},
    };
    for (const Case& c : cases) {
        // A second record follows the identifier; its value 4 arrives in Z only if the identifier
        // consumed exactly its own length.
        auto document = ReadOne(SVXObj::Sequence, Bytes().prop(0x0E00, c.value).prop(0x000A, "\x04"));
        const SVXSequence& sequence = FirstOf<SVXSequence>(*document, SVXObj::Sequence);
        EXPECT_EQ(sequence.SequenceIdentifier, c.expected) << c.name;
        EXPECT_EQ(sequence.Z(), 4) << c.name << ": the next record still reads";
    }
}

TEST(SVXSequence, TextsBeyondASixteenBitLength)
{
    SVXSequence sequence(5);
    sequence.SequenceIdentifier = std::string(70000, 'q');
    std::string bytes = WriteProperties(sequence);
    // The value is 70000 letters plus the 2-byte run count, 70002 bytes, which is over 65535. The
    // 16-bit length is then 0xFFFF and the true length follows in 32 bits.
    EXPECT_EQ(bytes.substr(0, 8), Le16(0x0E00) + Le16(0xFFFF) + Le32(70002));
    EXPECT_EQ(BinaryCopy(sequence)->SequenceIdentifier, sequence.SequenceIdentifier);
}

TEST(SVXSequence, NonASCIITextsStayWellFormedXML)
{
    SVXSequence sequence(5);
    // Each accented letter is one byte in memory and two in the UTF-8 output: 0xE9 becomes C3 A9.
    // The angle brackets must be escaped, or the attribute would not be well-formed XML.
    sequence.SequenceIdentifier = "Abb. \xE9\xFC <1>";  // code page 1252
    std::string attributes = AttributesOf(sequence);
    EXPECT_TRUE(Contains(attributes, "SequenceIdentifier=\"Abb. \xC3\xA9\xC3\xBC &lt;1&gt;\"")) << attributes;
    EXPECT_EQ(XMLCopy(sequence)->SequenceIdentifier, sequence.SequenceIdentifier);
}

TEST(SVXCrossReference, WritesOnlyTheTextsItHas)
{
    SVXCrossReference reference(6);
    // The three texts left empty are not written, and after reading they are empty again.
    reference.CrossReferenceDocument = "doc.svx";
    EXPECT_EQ(WriteProperties(reference), Bytes().prop(0x0F01, std::string("\0\0doc.svx", 9)).str());
    EXPECT_EQ(AttributesOf(reference), " CrossReferenceDocument=\"doc.svx\"");

    auto copy = XMLCopy(reference);
    EXPECT_EQ(copy->CrossReferenceDocument, "doc.svx");
    EXPECT_EQ(copy->CrossReferenceContainer, "");
    EXPECT_EQ(copy->CrossReferenceIdentifier, "");
    EXPECT_EQ(copy->CrossReferenceSequence, "");
}

TEST(SVXCrossReference, AllFourTextsInBothForms)
{
    SVXCrossReference reference(6);
    reference.CrossReferenceContainer = "box";
    reference.CrossReferenceDocument = "doc";
    reference.CrossReferenceIdentifier = "Fig";
    // The literal is split because the digit 2 would otherwise be read as part of the hex escape.
    reference.CrossReferenceSequence = "\xA7" "2";
    std::string record = WriteBinary(reference);
    // The record starts with the object's own tag, low byte first.
    EXPECT_EQ(record.substr(0, 2), Le16(0x8014));
    for (const auto& copy : {BinaryCopy(reference), XMLCopy(reference)})
        EXPECT_EQ(WriteProperties(*copy), WriteProperties(reference));
}

TEST(SVXEmbeddedObject, BlocksInBinary)
{
    SVXEmbeddedObject object(7);
    object.MacPICT = "pict";
    object.OLEObject = std::string(70000, '\x01');
    std::string bytes = WriteProperties(object);
    // The short block takes 2 bytes of tag, 2 of length and 4 of data, 8 in all. The long one has
    // an 8-byte header before its 70000 bytes, so the total of 16 + 70000 also proves that the
    // unset metafile wrote nothing.
    EXPECT_EQ(bytes.substr(0, 8), Bytes().prop(0x0A62, "pict").str());
    EXPECT_EQ(bytes.substr(8, 8), Le16(0x0A64) + Le16(0xFFFF) + Le32(70000));
    EXPECT_EQ(bytes.size(), 16u + 70000u);

    auto copy = BinaryCopy(object);
    EXPECT_EQ(copy->MacPICT, "pict");
    EXPECT_EQ(copy->WindowsMetafile, "");
    EXPECT_EQ(copy->OLEObject, object.OLEObject);
}

TEST(SVXEmbeddedObject, BlocksInXMLAreHexadecimal)
{
    SVXEmbeddedObject object(7);
    object.WindowsMetafile = "\x0A\xFF";
    EXPECT_EQ(AttributesOf(object), " WindowsMetafile=\"0AFF\"");
    EXPECT_EQ(XMLCopy(object)->WindowsMetafile, "\x0A\xFF");

    // Two hex digits make one byte, so three digits cannot be decoded and the whole element is
    // refused.
    EXPECT_EQ(ErrorOf([] { ParseOne("<embeddedobject id=\"7\" OLEObject=\"ABC\"/>"); }),
              "hex strings must have an even number of characters");
}
