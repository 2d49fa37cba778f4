// Documents recognised by their first bytes, data embedded in pictures, AppleSingle data forks
// and SVXML turned into binary interchange streams.
#include <gtest/gtest.h>

#include <algorithm>

#include "docio/portable/ContentSniffing.h"
#include "docio/tests/portable/TreeBytes.h"
#include "interchange/SVXTags.h"

using docio_test::Bytes;

namespace {

// Builds an AppleSingle header of 50 bytes: 8 of magic and version, 16 of filler, 2 for the entry
// count and two entries of 12. Data appended to the result therefore starts at offset 50, the
// value the tests pass for a valid fork. The literals hold zero bytes, so they need explicit
// lengths.
std::string AppleSingle(uint32_t offset, uint32_t length, uint32_t entryId = 1) {
    std::string bytes = std::string("\x00\x05\x16\x00\x00\x02\x00\x00", 8) + std::string(16, '\0');
    bytes += std::string("\x00\x02", 2);
    // An unrelated entry with id 9 comes first, so a reader has to go past it to reach the entry
    // under test.
    bytes += Bytes(true).u32(9).u32(0).u32(0).u32(entryId).u32(offset).u32(length).str();
    return bytes;
}

// The version code rows sit on both sides of the accepted range: V1 and Va are in, V0 and Vb are
// out.
TEST(ContentSniffing, InterchangeContentIsKnownByItsFirstBytes) {
    // This head is 22 bytes long. With 228 spaces after it the six characters of the opening tag
    // end exactly at byte 256; with 231 only three of them fit, and the text must be refused.
    const std::string xmlHead = "<?xml version=\"1.0\"?>\n";
    struct Case {
        const char* name;
        std::string bytes;
        bool expected;
    } cases[] = {
        {"interchange magic", "VjSV0100rest", true},
        {"magic cut short", "VjSV010", false},
        {"version code V1", "V1xx", true},
        {"version code Va", "Vaxx", true},
        {"after Va", "Vbxx", false},
        {"before V1", "V0xx", false},
        {"SVXML near the start", xmlHead + "<SVXML>", true},
        {"SVXML ending at byte 256", xmlHead + std::string(256 - xmlHead.size() - 6, ' ') + "<SVXML", true},
        {"SVXML beyond byte 256", xmlHead + std::string(256 - xmlHead.size() - 3, ' ') + "<SVXML", false},
        {"other XML", xmlHead + "<html>", false},
        {"case matters", "vjsv0100", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsInterchangeContent(c.bytes), c.expected) << c.name;
}

// Both formats are judged by layout: the connection table by its counts line and the atom lines
// that must follow it, the F1 file by its header, a block count and the end mark.
TEST(ContentSniffing, ConnectionTableTextAndDarcF1AreKnownByTheirShape) {
    const std::string atom = "    0.0000    0.0000    0.0000 C\n";
    struct Case {
        const char* name;
        std::string bytes;
        bool expected;
    } texts[] = {
        {"two atoms", "title\n2 1\n" + atom + "    1.5000    0.0000    0.0000 O--\n1 2  1  1\n", true},
        {"CR LF line ends", "title\r\n1 0\r\n    1.0 2.0 0.0 Na+\r\n", true},
        {"no atoms", "title\n0 0\n", false},
        {"counts line with more", "title\n1 0 V2000\n" + atom, false},
        {"atom line without symbol", "title\n1 0\n    0.0000    0.0000    0.0000\n", false},
        {"fewer atom lines", "title\n2 0\n" + atom, false},
        {"a word", "caffeine\n", false},
    };
    for (const Case& c : texts) EXPECT_EQ(IsConnectionTableText(c.bytes), c.expected) << c.name;

    // Three fields of 12 characters: program, name and a date of digits. The explicit length 36
    // makes a miscounted literal easier to notice.
    const std::string header("SKELVANE 4.5aspirin     261231120000", 36);
    const std::string plain = header + std::string(12, '\0') + "$$$$";
    // Starts as true so that the check below proves the call writes false, not that it left the
    // variable alone.
    bool query = true;
    EXPECT_TRUE(IsDarcF1File(plain, query));
    EXPECT_FALSE(query);
    // The two bytes after the header are a count with the low byte first. 2 sets the query flag
    // here, and 0x16 below is 22, one above the limit.
    EXPECT_TRUE(IsDarcF1File(header + std::string("\2\0", 2) + std::string(10, '\0') + "$$$$", query));
    EXPECT_TRUE(query);
    EXPECT_FALSE(IsDarcF1File(header + std::string("\x16\0", 2) + std::string(10, '\0') + "$$$$", query))
        << "more than 21 blocks";
    EXPECT_FALSE(IsDarcF1File(header + std::string(12, '\0'), query)) << "no end mark";
    EXPECT_FALSE(IsDarcF1File(std::string("SKELVANE 4.5aspirin     26123112000x", 36) + std::string(12, '\0') + "$$$$",
                              query))
        << "the date is digits";
}

TEST(ContentSniffing, SmilesFilesGiveTheirStructures) {
    // Only the first word of a line is taken, whether a space or a tab ends it, and the blank line
    // adds nothing. The structures are joined with dots, so the salt's own dot looks the same as a
    // joining one.
    EXPECT_EQ(SmilesOfText("CCO ethanol\r\n\nc1ccccc1\tbenzene\n[Na+].[Cl-]\n"), "CCO.c1ccccc1.[Na+].[Cl-]");
    EXPECT_EQ(SmilesOfText("C/C=C\\C\n"), "C/C=C\\C");
    EXPECT_EQ(SmilesOfText("caffeine, a drug\n"), "");
    EXPECT_EQ(SmilesOfText("1234\n"), "") << "no atom";
    EXPECT_EQ(SmilesOfText(""), "");
}

// The two kinds of data come back differently: interchange data without the signature in front of
// it, native data with its signature still included.
TEST(ContentSniffing, EmbeddedDataIsFoundInsideAPicture) {
    const std::string svx = "VjSV0100" + std::string(20, 'd');
    std::string out;
    bool interchange = false;

    // Inside a picture comment of kind 100 the comment's length bounds the data.
    const std::string payload = std::string("SVIF", 4) + '\0' + svx;
    // The length written here is 33: 5 bytes of signature with its zero and 28 of stream. It ends
    // just before the tail, which must not appear in the result.
    std::string picture = std::string(10, 'p') + std::string("\x00\xA1\x00\x64", 4) +
                          Bytes(true).u16(static_cast<unsigned>(payload.size())).str() + payload + "tail";
    ASSERT_TRUE(FindEmbeddedDocument(picture, out, interchange));
    EXPECT_TRUE(interchange);
    EXPECT_EQ(out, svx);

    // Without the comment header everything after the signature is taken.
    ASSERT_TRUE(FindEmbeddedDocument("xx" + payload + "tail", out, interchange));
    EXPECT_EQ(out, svx + "tail");

    const std::string native = std::string("SKLV\0\0STR", 9) + std::string(12, 'n');
    ASSERT_TRUE(FindEmbeddedDocument("abc" + native, out, interchange));
    EXPECT_FALSE(interchange);
    EXPECT_EQ(out, native);

    EXPECT_FALSE(FindEmbeddedDocument(std::string(40, 'z'), out, interchange));
    // The output still held the native data of the previous call, so this shows that a failed
    // search clears it.
    EXPECT_TRUE(out.empty());
    // The cut keeps the whole signature, the magic and three data bytes, so it is the length alone
    // that makes the search fail.
    EXPECT_FALSE(FindEmbeddedDocument(payload.substr(0, 16), out, interchange)) << "16 bytes are too few";
}

// With 30 data bytes the file is 80 long. A fork at 50 of length 30 ends exactly at the end and is
// accepted; length 31 would need byte 81. The short header stops after the first entry's id and
// gives eofErr, not paramErr.
TEST(ContentSniffing, AppleSingleDataForkMustLieInsideTheFile) {
    const std::string data(30, 'd');
    struct Case {
        const char* name;
        std::string bytes;
        OSErr expected;
        uint32_t offset;
    } cases[] = {
        {"data fork after the entries", AppleSingle(50, 30) + data, noErr, 50},
        {"no entry 1", AppleSingle(50, 30, 2) + data, paramErr, 0},
        {"fork at the header", AppleSingle(0, 30) + data, paramErr, 0},
        {"fork beyond the end", AppleSingle(50, 31) + data, paramErr, 0},
        {"header cut short", AppleSingle(50, 30).substr(0, 30), eofErr, 0},
    };
    for (const Case& c : cases) {
        VwInStreamPtr stream(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        uint32_t offset = 0;
        EXPECT_EQ(AppleSingle_DataForkOffset(stream, offset), c.expected) << c.name;
        // The offset is compared on success only; the zeros in the failing rows are placeholders.
        if (c.expected == noErr) {
            EXPECT_EQ(offset, c.offset) << c.name;
        }
    }
}

TEST(ContentSniffing, SVXMLBecomesABinaryStreamOrALineNumberedError) {
    const std::string xml =
        docio_test::ReadFile(docio_test::PathOf(SKELVANE_DOCIO_TEST_DATA, "structure.svxml"));
    // Guards the test data: a smaller file would still convert but would no longer exercise
    // reading across a chunk border.
    ASSERT_GT(xml.size(), 512u) << "read in more than one chunk";
    VwInStreamPtr stream(xml.data(), static_cast<uint32_t>(xml.size()));
    std::string binary, message;
    ASSERT_EQ(SVXMLToBinary(stream, binary, message), noErr);
    EXPECT_EQ(binary.substr(0, 12), std::string("VjSV0100\x04\x03\x02\x01", 12));
    OSErr status = noErr;
    // Reading the result back shows that the stream is complete and well formed, which the first
    // bytes alone cannot.
    auto tree = docio_test::ReadTree(binary, &status);
    ASSERT_EQ(status, noErr);
    EXPECT_EQ(tree->Tag(), SVXObj::Document);
    EXPECT_EQ(tree->CountChildren(SVXObj::Page), 1);

    std::string bad = "<?xml version=\"1.0\"?>\n<SVXML>\n";
    for (int line = 3; line < 12; ++line) bad += "<page>\n";
    bad += "<<\n";
    VwInStreamPtr badStream(bad.data(), static_cast<uint32_t>(bad.size()));
    EXPECT_EQ(SVXMLToBinary(badStream, binary, message), 741);
    // rfind with position 0 matches only at the start, so the reason after the line number stays
    // free to vary.
    EXPECT_EQ(message.rfind("Error reading SVXML document at line 12: ", 0), 0u) << message;
    // The buffer held the good stream from the first conversion; an error must not leave it there.
    EXPECT_TRUE(binary.empty());

    // A text the library refuses while reading it is refused with the line and the reason, not
    // as a bare failure.
    std::string deep = "<?xml version=\"1.0\"?>\n<SVXML>\n";
    for (int level = 0; level < 300; ++level) deep += "<group>";
    VwInStreamPtr deepStream(deep.data(), static_cast<uint32_t>(deep.size()));
    EXPECT_EQ(SVXMLToBinary(deepStream, binary, message), 741);
    EXPECT_EQ(message.rfind("Error reading SVXML document at line 3: ", 0), 0u) << message;
    EXPECT_NE(message.find("nested too deeply"), std::string::npos) << message;
    EXPECT_TRUE(binary.empty());

    // Well-formed XML with another root element is a wrong kind of file, not a syntax error, hence
    // paramErr instead of 741.
    const std::string notSVXML = "<?xml version=\"1.0\"?>\n<html/>";
    VwInStreamPtr other(notSVXML.data(), static_cast<uint32_t>(notSVXML.size()));
    EXPECT_EQ(SVXMLToBinary(other, binary, message), paramErr);
}

// A real document cut short is refused in both forms, at every point: SVXML with the line the
// reader stopped on (the last tag begun, or the end), the binary stream with -39.
TEST(ContentSniffing, ADocumentCutShortIsRefusedInBothForms) {
    const std::string xml =
        docio_test::ReadFile(docio_test::PathOf(SKELVANE_DOCIO_TEST_DATA, "drawn_document.svxml"));
    // The binary form is made from the same XML, so both readers are tested on one document.
    const std::string svx = docio_test::StreamFromXML(xml);
    ASSERT_GT(xml.size(), 4000u);
    // Gives the line, counted from 1, that holds the given position: one more than the line breaks
    // before it.
    const auto lineAt = [](const std::string& text, size_t at) {
        return 1 + static_cast<unsigned long>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
    };
    // A negative fraction marks the cut that drops just one byte, which a fraction could not
    // express for files of different sizes.
    const struct Cut {
        const char* name;
        double fraction;
    } cuts[] = {{"a tenth", 0.1}, {"a quarter", 0.25}, {"half", 0.5}, {"80 %", 0.8}, {"95 %", 0.95},
                {"all but the last byte", -1}};
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        const auto keep = [&](const std::string& whole) {
            return cut.fraction < 0 ? whole.size() - 1 : static_cast<size_t>(whole.size() * cut.fraction);
        };
        const std::string text = xml.substr(0, keep(xml));
        VwInStreamPtr stream(text.data(), static_cast<uint32_t>(text.size()));
        std::string binary, message;
        EXPECT_EQ(SVXMLToBinary(stream, binary, message), 741);
        EXPECT_TRUE(binary.empty());
        const std::string head = "Error reading SVXML document at line ";
        ASSERT_EQ(message.rfind(head, 0), 0u) << message;
        // stoul stops at the colon after the number, so the rest of the message does not matter.
        const unsigned long line = std::stoul(message.substr(head.size()));
        // The reader may report the line of the last tag begun or that of the end of the text, so
        // the number is checked against this range and not one value.
        EXPECT_GE(line, lineAt(text, text.rfind('<'))) << message;
        EXPECT_LE(line, lineAt(text, text.size())) << message;

        // The same fraction is taken of the binary stream's own length, so the cut falls at a
        // different place in the content.
        EXPECT_EQ(docio_test::StatusOf(svx.substr(0, keep(svx))), -39);
    }
}

} // namespace
