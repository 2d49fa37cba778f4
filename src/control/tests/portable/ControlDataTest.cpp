/*
 * Checks three groups of text helpers against fixed inputs: splitting a data address into type,
 * base64 flag and contents, deriving a file name from a given name or an address, and base64 in
 * plain and line-broken form. The address cases run from a table, with the address printed on
 * failure. The base64 test encodes byte strings of chosen lengths, decodes them again and walks
 * the line structure of the output.
 */
#include <gtest/gtest.h>

#include <string>

#include "control/portable/ControlData.h"

TEST(ControlDataTest, DataAddressesSplitAtTheFirstComma) {
    struct Case {
        const char* address;
        bool ok;
        const char* type;
        bool base64;
        const char* contents;
    } cases[] = {
        {"data:chemical/x-mdl-molfile,line 1,still", true, "chemical/x-mdl-molfile", false, "line 1,still"},
        {"data:chemical/x-svx;base64,AAAA", true, "chemical/x-svx", true, "AAAA"},
        {"data:,", true, "", false, ""},
        {"data:chemical/x-svx", false, "", false, ""},       // no comma: an ordinary address
        {"DATA:chemical/x-svx,abc", false, "", false, ""},   // the prefix is compared exactly
        {"http://example/a,b", false, "", false, ""},
    };
    for (const Case& c : cases) {
        DataAddress d;
        // A marker value, so that a refused address can be shown to leave the caller's type as it
        // was.
        d.type = "untouched";
        ASSERT_EQ(DataAddress_Parse(c.address, d), c.ok) << c.address;
        if (!c.ok) {
            EXPECT_EQ(d.type, "untouched") << c.address;
            continue;
        }
        EXPECT_EQ(d.type, c.type) << c.address;
        EXPECT_EQ(d.base64, c.base64) << c.address;
        EXPECT_EQ(d.contents, c.contents) << c.address;
    }
}

TEST(ControlDataTest, StreamFileNamesComeFromTheAddress) {
    EXPECT_EQ(Stream_FileNameFor("", "file:///C|/dir/a%20b.skm"), "C:/dir/a b.skm");
    EXPECT_EQ(Stream_FileNameFor("given.skm", "file:///C|/x.skm"), "given.skm");
    EXPECT_EQ(Stream_FileNameFor("", "relative%41.skm"), "relativeA.skm");
    EXPECT_EQ(Stream_FileNameFor("", "a%00b%4"), "a%00b%4"); // a first digit 0, and a cut-off escape
    EXPECT_EQ(Stream_FileNameFor("", "%4"), "%4");           // two characters or fewer: as they stand
    // Unescaped, the given name is x, three backslashes, then server; the expected name starts at
    // the second backslash.
    EXPECT_EQ(Stream_FileNameFor("x\\\\\\server\\a.skm", ""), "\\\\server\\a.skm");
    // Addresses longer than any fixed buffer are handled whole.
    const std::string longName(5000, 'a');
    EXPECT_EQ(Stream_FileNameFor("", "file:///" + longName), longName);
}

TEST(ControlDataTest, Base64RoundTripsInBothLayouts) {
    std::string bytes;
    for (int i = 0; i < 200; ++i)
        bytes += static_cast<char>(i * 7);
    // Lengths 0 to 3 cover the padding cases; 47, 48 and 49 lie around one full line, since 48
    // bytes make 64 characters.
    for (size_t n : {size_t(0), size_t(1), size_t(2), size_t(3), size_t(47), size_t(48), size_t(49), size_t(200)}) {
        const std::string part = bytes.substr(0, n);
        const std::string plain = Data_EncodeText(part, false);
        EXPECT_EQ(plain.find('\n'), std::string::npos);
        EXPECT_EQ(Data_DecodeText(plain), part) << n;
        const std::string lined = Data_EncodeText(part, true);
        EXPECT_EQ(Data_DecodeText(lined), part) << n;
        // Lines of 64 characters, each (the last too) ended by CR LF.
        size_t start = 0;
        while (start < lined.size()) {
            const size_t end = lined.find("\r\n", start);
            ASSERT_NE(end, std::string::npos) << n;
            EXPECT_LE(end - start, 64u);
            // Only the last line may be shorter than 64: there end + 2 equals the size.
            if (end + 2 < lined.size()) {
                EXPECT_EQ(end - start, 64u);
            }
            start = end + 2;
        }
    }
    EXPECT_EQ(Data_EncodeText("Man", false), "TWFu");
    EXPECT_EQ(Data_EncodeText("Ma", false), "TWE=");
    EXPECT_EQ(Data_DecodeText("!!!!"), "");  // nothing of the alphabet: no bytes
    EXPECT_EQ(Data_DecodeText("TW Fu\r\n"), "Man");
}
