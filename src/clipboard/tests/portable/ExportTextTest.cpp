// The structure and text branch of the export, the shared export tree, the end-of-line choice
// and the type-code groups, over trees read from SMILES.
#include <gtest/gtest.h>

#include "clipboard/tests/portable/ExportTestSupport.h"

#include "clipboard/portable/ExportCodes.h"
#include "clipboard/portable/ExportOptionsValues.h"
#include "clipboard/portable/ExportText.h"
#include "clipboard/portable/SharedExportTree.h"
#include "core/kvIsotopes.h"
#include "formats/SmilesConnTab.h"
#include "interchange/SVXBinaryStream.h"
#include "interchange/SVXDataSink.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXMLParser.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXTags.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

using cliptest::ReadFile;
using cliptest::ReadShippedTable;
using cliptest::BytesOf;

// Writes trees made from SMILES through Export_TreeText under many type codes and checks the
// status, the text and what happens to the caller's string on failure. TreeOf makes the trees in
// memory, and the fixture loads the element table and puts the process-wide end-of-line choice at
// a known value before each of its tests. The shared tree tests pass serialized trees to the
// SharedExportTree singleton and follow its read and hold counts, so each of them has to end with
// no hold left. The last two tests need no tree: they check the type-code groups and the
// resolution choices against tables.
std::unique_ptr<SVXDocument> TreeOf(const std::string& smiles) {
    LinearConnTab table;
    table.ReadSMILESText(smiles);
    return table.MakeSVXDocument();
}

// The end-of-line choice outlives a test, so it is set to 2 (carriage return and line feed) on
// both sides of each one. TearDown also runs after a failed ASSERT, so a test that stops halfway
// with another choice does not pass it on.
class ExportTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvIsotopeTableHost host;
        // The host must be set before Elements_Load, because the table comes in through its
        // readIfNewer.
        host.readIfNewer = ReadShippedTable;
        Elements_SetHost(host);
        // A fatal failure in SetUp keeps the test body from running, so no export is tried without
        // the element table.
        ASSERT_EQ(Elements_Load(), 0);
        ExportOptions_SetEOL(2);
    }
    void TearDown() override { ExportOptions_SetEOL(2); }
};

TEST_F(ExportTextTest, EveryTreeFormatWritesItsOwnText) {
    const auto tree = TreeOf("OC(=O)c1ccccc1");
    struct Case {
        const char* code;
        OSErr status;
        const char* contains; // a text the output holds ("" for an empty output)
    };
    // Benzoic acid has nine heavy atoms and nine bonds, six in the ring and three outside it,
    // which gives the counts "  9  9" in fields of three columns.
    const Case cases[] = {
        {"mMOL", 0, "  9  9  0  0  0  0  0  0  0  0999 V2000\r\n"},
        {"MDL~", 0, "M  END\r\n"},
        {"SMI~", 0, "c1ccccc1"},
        {"SLN~", 0, "C"},
        {"TEXT", 0, "\r\n"},
        {"SvCt", 0, "\r\n"},
        {"msiM", 0, "\r\n"},
        {"cSmd", 0, "\r\n"},
        {"SKF1", 0, ""},
        {"SKFQ", 0, ""},
        {"SvxM", 0, "<fragment"},
        // A tree without a reaction has no reaction file.
        {"mRXN", kMsgNoReactionCenter, nullptr},
        {"mSKC", 0, ""},
        {"mTGF", 0, ""},
        // A format whose writer this program lacks is refused, never written empty.
        {"nAme", kMsgTypeNotSupported, nullptr},
        // A code no branch knows writes nothing and fails, so a save of it keeps the earlier file.
        {"XXXX", paramErr, nullptr},
        {"GIFf", paramErr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The string starts with other text, so a refused code has to be seen clearing it and not
        // just leaving it alone.
        std::string out = "earlier";
        EXPECT_EQ(Export_TreeText(TypeCode_FromText(c.code), *tree, out), c.status);
        // A null text marks the codes that must fail with nothing written. It differs from "",
        // which stands in rows that succeed.
        if (!c.contains) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        EXPECT_FALSE(out.empty());
        // An empty string is found at position 0 of any text, so for the rows with "" only the
        // check above counts: something was written.
        EXPECT_NE(out.find(c.contains), std::string::npos) << out;
    }
}

TEST_F(ExportTextTest, ReactionFileOfAReaction) {
    const auto tree = TreeOf("CCO>>CC=O");
    std::string out;
    ASSERT_EQ(Export_TreeText(TypeCode_Make("mRXN"), *tree, out), noErr);
    // rfind with position 0 can match only at the very start, so this is a prefix test and does
    // not search the whole file.
    EXPECT_EQ(out.rfind("$RXN\r\n", 0), 0u) << out;
    // One reactant and one product, each counted in a field of three columns.
    EXPECT_NE(out.find("  1  1\r\n"), std::string::npos) << out;
}

TEST_F(ExportTextTest, XmlDocumentStartsWithItsDeclarationAndReadsBack) {
    // A single line feed as line end, which the expected head and the search for the second line
    // break both rely on.
    ExportOptions_SetEOL(1);
    const auto tree = TreeOf("OCC=O");
    std::string out;
    ASSERT_EQ(Export_TreeText(TypeCode_Make("SvxM"), *tree, out), noErr);
    // The text stops just inside the opening quote of the system identifier, so the identifier
    // itself is not compared.
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<!DOCTYPE SVXML SYSTEM \"";
    EXPECT_EQ(out.substr(0, head.size()), head);
    // The search starts behind the head and so finds the end of the DOCTYPE line; the root element
    // must follow it directly.
    const size_t second = out.find('\n', head.size());
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(out.compare(second, 7, "\n<SVXML"), 0) << out.substr(0, 200);

    SVXMLParser parser;
    ASSERT_TRUE(parser.Parse(out.data(), out.size(), true));
    ASSERT_NE(parser.Document(), nullptr);
    std::string again;
    // The tree read back is compared through its SMILES, so a difference in the structure shows
    // without comparing two XML texts.
    ASSERT_EQ(Export_TreeText(TypeCode_Make("SMI~"), *parser.Document(), again), noErr);
    std::string direct;
    ASSERT_EQ(Export_TreeText(TypeCode_Make("SMI~"), *tree, direct), noErr);
    EXPECT_EQ(again, direct);
}

// A structure the user grouped (with its caption, say) is a group's child in the tree; every
// structure format writes it as it writes the same structure ungrouped (they wrote nothing: a
// molfile of "0 0").
TEST_F(ExportTextTest, AGroupedStructureIsWrittenAsTheSameStructureUngrouped) {
    ExportOptions_SetEOL(1);
    std::string xml;
    ASSERT_EQ(Export_TreeText(TypeCode_Make("SvxM"), *TreeOf("CC(=O)Oc1ccccc1C(=O)O"), xml), noErr);
    std::string groupedXml = xml;
    // The first opening tag and the last closing tag are taken, so the group encloses everything
    // from the first fragment to the end of the last.
    const size_t open = groupedXml.find("<fragment");
    const size_t close = groupedXml.rfind("</fragment>");
    ASSERT_NE(open, std::string::npos);
    ASSERT_NE(close, std::string::npos);
    // The closing tag goes in first. Inserting at the earlier position first would move the text
    // behind it and make the stored close position wrong.
    groupedXml.insert(close + std::string("</fragment>").size(), "</group>");
    groupedXml.insert(open, "<group id=\"9999\">");
    SVXMLParser loose, grouped;
    ASSERT_TRUE(loose.Parse(xml.data(), xml.size(), true));
    ASSERT_TRUE(grouped.Parse(groupedXml.data(), groupedXml.size(), true));
    ASSERT_NE(loose.Document(), nullptr);
    ASSERT_NE(grouped.Document(), nullptr);
    // Without the date line of a molfile's header, which may change between the two writes.
    const auto withoutDate = [](std::string text) {
        // Erasing from the first line break up to the second removes line two and keeps one break:
        // "a\nb\nc" becomes "a\nc". A text with fewer than two line feeds stays whole. The same
        // cut is made in every format compared, so a second line is left out there too.
        const size_t first = text.find('\n');
        const size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
        if (second != std::string::npos) text.erase(first, second - first);
        return text;
    };
    for (const char* code : {"mMOL", "SMI~", "TEXT", "cSmd", "msiM"}) {
        SCOPED_TRACE(code);
        std::string fromGroup, fromPage;
        ASSERT_EQ(Export_TreeText(TypeCode_FromText(code), *grouped.Document(), fromGroup), noErr);
        ASSERT_EQ(Export_TreeText(TypeCode_FromText(code), *loose.Document(), fromPage), noErr);
        EXPECT_EQ(withoutDate(fromGroup), withoutDate(fromPage));
    }
    // Equal texts alone would also pass if both sides lacked the structure, so the counts are
    // checked as well: aspirin has 13 heavy atoms and, with its one ring, 13 bonds.
    std::string molfile;
    ASSERT_EQ(Export_TreeText(TypeCode_Make("mMOL"), *grouped.Document(), molfile), noErr);
    EXPECT_NE(molfile.find(" 13 13  0  0  0  0  0  0  0  0999 V2000"), std::string::npos) << molfile;
}

TEST_F(ExportTextTest, EndOfLineChoiceReachesEveryTextFormat) {
    const auto tree = TreeOf("CC");
    struct Case {
        int32_t value;
        const char* eol;
    };
    // 7 is no choice: the string stays what the case before made it.
    for (const Case& c : {Case{0, "\r"}, Case{1, "\n"}, Case{2, "\r\n"}, Case{7, "\r\n"}, Case{1, "\n"},
                          Case{-1, "\n"}}) {
        // The cases build on each other, since nothing resets the choice between them: -1 expects
        // a line feed only because the case before it chose 1. Reordering the list changes the
        // expected values.
        SCOPED_TRACE(c.value);
        ExportOptions_SetEOL(c.value);
        EXPECT_EQ(ExportOptions_EOL(), c.eol);
        std::string molfile;
        ASSERT_EQ(Export_TreeText(TypeCode_Make("mMOL"), *tree, molfile), noErr);
        const std::string end = std::string("M  END") + c.eol;
        // The final line must carry the chosen end and be the last thing in the file.
        EXPECT_EQ(molfile.substr(molfile.size() - end.size()), end);
        // No other line end slips in.
        const std::string other = std::string(c.eol) == "\n" ? "\r" : (std::string(c.eol) == "\r" ? "\n" : "");
        // With carriage return and line feed together both characters belong in the file, so there
        // is no foreign one to look for.
        if (!other.empty()) {
            EXPECT_EQ(molfile.find(other), std::string::npos);
        }
    }
}

TEST_F(ExportTextTest, WriterErrorsPassAndLeaveNothing) {
    // More than 999 atoms do not fit a V2000 table.
    std::string chain;
    // 1001 atoms need four digits, while a count in the table has three columns.
    for (int i = 0; i < 1001; ++i) chain += 'C';
    const auto tree = TreeOf(chain);
    std::string out = "earlier";
    // This failure arrives as an exception and not as a status, so the string must already be
    // cleared when the exception leaves the call.
    EXPECT_THROW(Export_TreeText(TypeCode_Make("mMOL"), *tree, out), std::runtime_error);
    EXPECT_TRUE(out.empty());
}

TEST_F(ExportTextTest, OneHoldReadsTheSelectionOnce) {
    SharedExportTree& shared = SharedExportTree::Instance();
    const std::string first = BytesOf(*TreeOf("CCO"));
    const std::string second = BytesOf(*TreeOf("CCCl"));
    // Only the addresses matter: they tell the two selections apart, and the values are never
    // looked at.
    const int selection = 0, other = 0;
    // The singleton's count runs on through the whole program, so the test compares differences
    // and not absolute values.
    const uint32_t before = shared.ReadCount();
    {
        ExportTreeHold hold;
        std::string smiles, molfile;
        const SVXDocument* tree = shared.TreeFor(&selection, first);
        ASSERT_NE(tree, nullptr);
        ASSERT_EQ(Export_TreeText(TypeCode_Make("SMI~"), *tree, smiles), noErr);
        {
            ExportTreeHold nested; // a nested holder (the export itself) keeps the same tree
            ASSERT_EQ(shared.TreeFor(&selection, first), tree);
            ASSERT_EQ(Export_TreeText(TypeCode_Make("mMOL"), *tree, molfile), noErr);
        }
        // Two requests with the same selection and the same bytes, one of them under the nested
        // hold, cost one read. The end of the nested hold must not drop the tree while the outer
        // one lives.
        EXPECT_EQ(shared.ReadCount() - before, 1u);
        EXPECT_TRUE(shared.HoldsTree());
        // The same selection after a change, and another selection: each reads its own tree.
        const SVXDocument* changed = shared.TreeFor(&selection, second);
        ASSERT_NE(changed, nullptr);
        std::string text;
        ASSERT_EQ(Export_TreeText(TypeCode_Make("SMI~"), *changed, text), noErr);
        EXPECT_NE(text.find("Cl"), std::string::npos);
        ASSERT_NE(shared.TreeFor(&other, second), nullptr);
        EXPECT_EQ(shared.ReadCount() - before, 3u);
    }
    // The block above has ended the outer hold, and with the last hold the tree goes too.
    EXPECT_EQ(shared.HoldCount(), 0);
    EXPECT_FALSE(shared.HoldsTree());
}

TEST_F(ExportTextTest, BadInterchangeBytesReleaseTheHold) {
    SharedExportTree& shared = SharedExportTree::Instance();
    const int selection = 0;
    std::string bytes = BytesOf(*TreeOf("CCO"));
    // Dropping the last five bytes leaves a stream that starts well and breaks off before its end.
    bytes.resize(bytes.size() - 5);
    try {
        // The hold lives inside the try block, so unwinding destroys it before the handler runs
        // and the counts below can be checked.
        ExportTreeHold hold;
        shared.TreeFor(&selection, bytes);
        ADD_FAILURE() << "a cut stream reads";
    } catch (const std::exception&) {
    }
    EXPECT_EQ(shared.HoldCount(), 0);
    EXPECT_FALSE(shared.HoldsTree());
    ExportTreeHold hold;
    // No bytes at all means no tree, reported as null without an exception; a stream of eight
    // characters and nothing more is an error and throws.
    EXPECT_EQ(shared.TreeFor(&selection, std::string()), nullptr);
    EXPECT_THROW(shared.TreeFor(&selection, std::string("VjSV0100", 8)), std::exception);
}

TEST(ExportCodesTest, GroupsOfTheDocumentWriter) {
    struct Case {
        const char* code;
        bool document, complete, writable;
        const char* fileType;
    };
    // The three flags are independent: PIC4 counts as a complete document format but cannot be
    // written, while SLN~ can be written but is no document format. Several text codes share the
    // file type TEXT, PIC4 takes PICT, and the unknown XXXX keeps its own code with all flags
    // false.
    const Case cases[] = {
        {"SKLS", true, true, true, "SKLS"}, {"SvxM", true, true, true, "TEXT"}, {"WMFL", true, true, true, "WMFL"},
        {"PIC4", true, true, false, "PICT"}, {"PICT", true, true, false, "PICT"}, {"mMOL", true, false, true, "mMOL"},
        {"MDL~", true, false, true, "TEXT"}, {"SMI~", true, false, true, "TEXT"}, {"SLN~", false, false, true, "TEXT"},
        {"GIFf", false, false, true, "GIFf"}, {"STRU", true, false, false, "STRU"}, {"DX  ", true, false, false, "DX  "},
        {"SK21", true, false, false, "SK21"}, {"mSKC", true, false, true, "mSKC"}, {"XXXX", false, false, false, "XXXX"},
        {"EPSF", false, false, true, "EPSF"}, {"EPSI", false, false, true, "EPSI"}, {"PNGf", false, false, true, "PNGf"},
        {"BMP ", false, false, true, "BMP "}, {"TIFF", false, false, true, "TIFF"}, {"SK35", true, false, true, "SK35"},
        {"EMFL", false, false, true, "EMFL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const TypeCode code = TypeCode_FromText(c.code);
        EXPECT_EQ(ExportCode_IsDocumentFormat(code), c.document);
        EXPECT_EQ(ExportCode_IsCompleteFormat(code), c.complete);
        EXPECT_EQ(ExportCode_CanWrite(code), c.writable);
        EXPECT_EQ(ExportCode_FileType(code), TypeCode_FromText(c.fileType));
    }
}

TEST(ExportOptionValuesTest, ResolutionListChoices) {
    const std::vector<std::string> list = {"72",  "90",  "120", "144", "180", "200", "240", "288",
                                           "300", "360", "480", "600", "720", "1200", "1440"};
    struct Case {
        int32_t value, index;
    };
    // 300 stands at index 8. A value missing from the list does not go to its nearest neighbour:
    // 100 lies between 90 and 120 and still gives 0. Above the last entry the last index is taken,
    // and zero or a negative value gives the first.
    for (const Case& c : {Case{300, 8}, Case{72, 0}, Case{1440, 14}, Case{100, 0}, Case{2400, 14}, Case{0, 0},
                          Case{-5, 0}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ExportOptions_ResolutionIndex(list, c.value), c.index);
    }
    // An empty list has no index to fall back on, so the answer is -1.
    EXPECT_EQ(ExportOptions_ResolutionIndex({}, 300), -1);
    struct Text {
        const char* text;
        int32_t value;
    };
    // The number is held between 72 and 1440, so 71 rises to 72 and 1441 drops to 1440. A number
    // too long for 32 bits still ends at the upper limit, an empty text gives the lower one, and
    // text behind the digits is ignored.
    for (const Text& t : {Text{"300", 300}, Text{"71", 72}, Text{"", 72}, Text{"99999999999999", 1440},
                          Text{"1441", 1440}, Text{"600 dpi", 600}}) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(ExportOptions_ResolutionFromText(t.text), t.value);
    }
}

} // namespace
