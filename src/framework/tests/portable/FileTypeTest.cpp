// Lookups of the file-type table by file name, type code, format number and MIME type.
#include "framework/portable/FileType.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

// The parameter is an array of exactly five characters, four for the code and one for the
// terminating zero, so a literal of another length does not compile.
constexpr TypeCode T(const char (&text)[5]) {
    return TypeCode_Make(text);
}

// The lookup result is stored in the case itself, so all lookups of a table have run by the time
// the first comparison is made.
struct InfoCase {
    const char* name;
    FileTypeInfo got;
    FileTypeInfo want;
};

// Codes are compared as text so that a failure prints four readable characters instead of a
// number.
void ExpectInfo(const InfoCase& c) {
    EXPECT_EQ(c.got.extension, c.want.extension) << c.name;
    EXPECT_EQ(TypeCode_ToText(c.got.typeCode), TypeCode_ToText(c.want.typeCode)) << c.name;
    EXPECT_EQ(c.got.formatNumber, c.want.formatNumber) << c.name;
    EXPECT_EQ(TypeCode_ToText(c.got.canonicalCode), TypeCode_ToText(c.want.canonicalCode)) << c.name;
}

TEST(FileTypeCode, BytesInMemorySpellTheCode) {
    // Comparing raw memory pins down the byte order: the first character lies at the lowest
    // address, whatever integer value that gives.
    const TypeCode code = T("PNGf");
    EXPECT_EQ(0, std::memcmp(&code, "PNGf", 4));
    EXPECT_EQ(TypeCode_FromText("PNGf"), code);
    EXPECT_EQ(TypeCode_ToText(code), "PNGf");
}

TEST(FileTypeLookup, ByFileNameTakesTheLastEntryOfARepeatedExtension) {
    // When an extension occurs in several entries the last one wins: "x.eps" answers format 13,
    // although format 7 also has the extension "eps". The name is cut at its last dot and lowered,
    // so the dot in "Dir.v2" does no harm. An unknown extension is still returned, with zeros for
    // the rest.
    const InfoCase cases[] = {
        {"capital MOL in a full path",
         FileType_FromFileName("C:\\Data\\Dir.v2\\A.MOL"),
         {"mol", T("mMOL"), 10, T("mMOL")}},
        {"eps", FileType_FromFileName("x.eps"), {"eps", T("EPSP"), 13, T("EPSP")}},
        {"pct", FileType_FromFileName("x.pct"), {"pct", T("PIC4"), 6, T("PIC4")}},
        {"bare extension", FileType_FromFileName("tiff"), {"tiff", T("TIFF"), 25, T("TIFF")}},
        {"molfile as text", FileType_FromFileName("a.mdl"), {"mdl", T("TEXT"), 10, T("mMOL")}},
        {"no dot: whole name lowered", FileType_FromFileName("SVX"), {"svx", T("SKLS"), 1, T("SKLS")}},
        {"unknown", FileType_FromFileName("notes.DOCX"), {"docx", 0, 0, 0}},
        {"ends in a dot", FileType_FromFileName("a."), {"", 0, 0, 0}},
        {"all files entry answers 0", FileType_FromFileName("*"), {"*", 0, 0, 0}},
    };
    for (const auto& c : cases)
        ExpectInfo(c);
}

TEST(FileTypeLookup, ByTypeCodeAndFormatNumberTakeTheFirstEntry) {
    // Here the first match wins, the reverse of the lookup by name. A canonical code is matched as
    // well: mMOL finds the first molfile entry, whose own type code is TEXT. On a miss the result
    // repeats the code or number asked for and leaves the other fields empty. Neither code 0 nor
    // format 0 is a miss, as both have entries.
    const InfoCase cases[] = {
        {"TEXT gives the first molfile entry",
         FileType_FromTypeCode(T("TEXT")),
         {"mol", T("TEXT"), 10, T("mMOL")}},
        {"EPST", FileType_FromTypeCode(T("EPST")), {"eps", T("EPST"), 7, T("EPSF")}},
        {"MDL~", FileType_FromTypeCode(T("MDL~")), {"mol", T("MDL~"), 10, T("mMOL")}},
        {"canonical code mMOL", FileType_FromTypeCode(T("mMOL")), {"mol", T("TEXT"), 10, T("mMOL")}},
        {"code 0 gives the all-files entry", FileType_FromTypeCode(0), {"*", 0, 0, 0}},
        {"unknown code", FileType_FromTypeCode(T("ABCD")), {"", T("ABCD"), 0, 0}},
        {"format 0 gives skr", FileType_FromFormatNumber(0), {"skr", T("SKLR"), 0, T("SKLR")}},
        {"format 7", FileType_FromFormatNumber(7), {"eps", T("EPSF"), 7, T("EPSF")}},
        {"format 8", FileType_FromFormatNumber(8), {"epi", T("EPSI"), 8, T("EPSI")}},
        {"format 28", FileType_FromFormatNumber(28), {"emf", T("EMFL"), 28, T("EMFL")}},
        {"format 14 unknown", FileType_FromFormatNumber(14), {"", 0, 14, 0}},
    };
    for (const auto& c : cases)
        ExpectInfo(c);
}

TEST(FileTypeLookup, MimeTypes) {
    // MIME types are matched with their case, so "IMAGE/PNG" finds nothing and gives 0. Several
    // names may lead to one code, as both PNG spellings do. The blank in "BMP " is part of the
    // code.
    const struct {
        const char* mime;
        TypeCode want;
    } cases[] = {
        {"image/png", T("PNGf")},
        {"image/x-png", T("PNGf")},
        {"IMAGE/PNG", 0},
        {"chemical/x-skelvane", T("SKLS")},
        {"chemical/x-mdl-molfile", T("mMOL")},
        {"chemical/smiles", T("SMI~")},
        {"chemical/x-questel-f1-query", T("SKFQ")},
        {"application/postscript", T("EPST")},
        {"chemical/x-name", T("nAme")},
        {"image/jpeg", 0},
        {"", 0},
        // Four characters name a type code, but only one a MIME type can give.
        {"TIFF", T("TIFF")},
        {"mMOL", T("mMOL")},
        {"BMP ", T("BMP ")},
        {"WDLL", 0},
        {"SKLH", 0},
        {"SK35", 0},
        {"TEXT", 0},
    };
    // Both sides go through the text form, which also covers the cases that expect 0.
    for (const auto& c : cases)
        EXPECT_EQ(TypeCode_ToText(FileType_FromMimeType(c.mime)), TypeCode_ToText(c.want))
            << '"' << c.mime << '"';
}

} // namespace
