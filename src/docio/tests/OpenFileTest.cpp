// Files opened into a document by their type code, their content or their name: documents whose
// content names them whatever their type, foreign formats handed to the import in the order of
// the content tests, and content nothing reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "docio/DocumentReading.h"
#include "docio/tests/ReadStandIns.h"
#include "framework/FileSpec.h"
#include "app/Messages.h"

using docio_test::Bytes;

namespace {

// Log of the type codes offered to the import, in the order of the tries. It is a function-local
// static because RecordImport is installed as a plain function and can't reach the fixture. It
// outlives a test, so SetUp clears it, and the tables that open several files clear it again where
// it matters.
std::vector<std::string>& Imports() {
    static std::vector<std::string> types;
    return types;
}

// An import that accepts only the formats named in the accepted list.
std::string& Accepted() {
    // Codes are looked up here by substring search, so the list may hold one code or several
    // separated by blanks. The blank after JDX also serves as the fourth character of "JDX ".
    // While the list is empty, every import is refused.
    static std::string accepted;
    return accepted;
}

// Logs the code before deciding, so a refused try shows in Imports() as well as an accepted one.
// Refusal returns 536, and acceptance leaves one atom at the origin as the trace of a reader that
// took the data.
OSErr RecordImport(SVDrawing& drawing, const std::string&, const std::string&, uint32_t type, int) {
    const std::string text = TypeCode_ToText(type);
    Imports().push_back(text);
    if (Accepted().find(text) == std::string::npos) return 536;
    drawing.CreateAtom(DPoint{0, 0}, nullptr, -1);
    return 0;
}

// Runs the opens with undo recording on. The base fixture suspends undo for its own reads, and
// these tests have to see that an open ends the suspension it began, which the fixture's
// suspension would hide.
class OpenFile : public standin::ReadFixture {
protected:
    void SetUp() override {
        ReadFixture::SetUp();
        // Copied before the import is replaced, since the host is shared by the whole program and
        // TearDown puts this copy back.
        savedHost_ = Docio_ReaderHost();
        Docio_ReaderHost().importStream = RecordImport;
        Imports().clear();
        Accepted().clear();
        document_->ResumeUndo();
    }
    void TearDown() override {
        for (const auto& path : paths_) std::remove(path.c_str());
        // Pairs with the ResumeUndo of SetUp, so the base class gets the document back in the
        // state it left it in.
        document_->SuspendUndo();
        Docio_ReaderHost() = savedHost_;
        ReadFixture::TearDown();
    }
    VwFileSpec File(const std::string& name, const std::string& bytes) {
        const std::string path = (std::filesystem::temp_directory_path() / name).string();
        // Binary mode keeps null bytes and line ends as given. The stream is a temporary, so the
        // file is closed and complete at the end of this statement, before the spec is handed out.
        std::ofstream(path, std::ios::binary) << bytes;
        paths_.push_back(path);
        VwFileSpec spec;
        spec.SetPath(path);
        return spec;
    }
    // The smallest document that leaves a visible trace: one page with one node at y 10, x 20
    // points. The three ends close node, page and document in turn.
    static std::string Document() {
        Bytes b;
        b.header().object(SVXObj::Document, 0).object(SVXObj::Page, 1).object(SVXObj::Node, 2);
        return b.prop(SVXProp::p, standin::PointAt(10, 20)).end().end().end().str();
    }

private:
    SVXReaderHost savedHost_;
    std::vector<std::string> paths_;
};

TEST_F(OpenFile, InterchangeContentOpensWhateverTheTypeOrName) {
    const std::string xml = docio_test::ReadFile(docio_test::PathOf(SKELVANE_DOCIO_TEST_DATA, "structure.svxml"));
    ASSERT_EQ(docio_test::LoadShippedElements(), 0);
    struct Case {
        const char* name;
        std::string bytes;
        uint32_t type;
    } cases[] = {{"typed TEXT.txt", Document(), TypeCode_Make("TEXT")},
                 {"untyped.dat", Document(), 0},
                 {"svxml without type.xml", xml, 0}};
    for (const Case& c : cases) {
        // The cases share one document and an open adds to its drawing, so each case compares with
        // the count just before it and not with a fixed number.
        const size_t before = Drawing().KindList(SVObjectKind::Atom).size();
        EXPECT_EQ(Document_OpenFile(document_.get(), File(c.name, c.bytes), true, c.type, true), 0) << c.name;
        EXPECT_GT(Drawing().KindList(SVObjectKind::Atom).size(), before) << c.name;
        EXPECT_EQ(document_->FileType(), TypeCode_Make("SKLS")) << c.name;
        EXPECT_FALSE(document_->IsModified()) << c.name;
        EXPECT_FALSE(document_->IsUndoSuspended()) << c.name << ": the suspension ends with the open";
        EXPECT_TRUE(Imports().empty()) << c.name;
    }
}

// In each row the accepted code is the last one in the tried list, so the import succeeds there
// and the log shows every format refused before it. For the SMILES row, JDX, mMOL and mTGF each
// get 536 before SMI~ is taken.
TEST_F(OpenFile, ContentTestsChooseTheImportInOrder) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string accepted;
        std::vector<std::string> tried;
    } cases[] = {
        {"$Version before the molfile", "$Version 2\n", "mTGF", {"mTGF"}},
        {"$RXN", "$RXN\n", "mRXN", {"mRXN"}},
        {"plain text", "caffeine\n", "mTGF", {"JDX ", "mMOL", "mTGF"}},
        {"SMILES file", "CCO ethanol\nc1ccccc1\tbenzene\n", "SMI~", {"JDX ", "mMOL", "mTGF", "SMI~"}},
        {"binary", std::string("x\0\0yz", 5), "mSKC", {"JDX ", "mSKC"}},
        {"binary, not sketch", std::string("x\0\0yz", 5), "SKFQ", {"JDX ", "mSKC", "SKFQ"}},
        {"connection-table text", "aspirin\n2 1\n    0.0000    0.0000    0.0000 C\n    1.5000    0.0000    0.0000 O\n1 2  1  1\n",
         "SvCt", {"SvCt"}},
        {"DARC-F1", std::string("SKELVANE 4.5aspirin     261231120000", 36) + std::string(12, '\0') + "$$$$", "SKF1",
         {"SKF1"}},
        {"DARC-F1 query", std::string("SKELVANE 4.5aspirin #02 261231120000", 36) + std::string("\1\0", 2) +
                              std::string(10, '\0') + "$$$$",
         "SKFQ", {"SKFQ"}},
    };
    for (const Case& c : cases) {
        Imports().clear();
        Accepted() = c.accepted;
        // The row's index makes the name unique, as content0.zzq for the first. With this
        // extension and type 0, only the bytes are left to choose the format.
        const std::string name = std::string("content") + std::to_string(&c - cases) + ".zzq";
        EXPECT_EQ(Document_OpenFile(document_.get(), File(name, c.bytes), true, 0, true), 0) << c.name;
        // Compares the whole list, so an extra try, a missing one or a changed order fails the
        // row.
        EXPECT_EQ(Imports(), c.tried) << c.name;
    }
}

TEST_F(OpenFile, UnknownContentIsReportedAsNotUnderstood) {
    VwFileSpec spec = File("unknown.txt", "nothing here\n");
    spec.SetTypeCode(TypeCode_Make("ZZZZ")); // a type no reader takes: the content is tried
    EXPECT_EQ(Document_OpenFile(document_.get(), spec, true, 0, true), 741);
    // Reason 536 comes from the program's string table.
    const std::string message = Err_GetStoredMessage();
    // Searching backwards from position 0 can only match at 0, so this is a test for the start of
    // the message.
    EXPECT_EQ(message.rfind("The following file could not be read because ", 0), 0u) << message;
    EXPECT_EQ(message.substr(message.size() - spec.GetFullPath().size() - 2), "\r\n" + spec.GetFullPath());
    EXPECT_EQ(Drawing().CountObjects(), 0);
    EXPECT_FALSE(document_->IsUndoSuspended());
}

// A real document cut short, in either form, is refused with its reader's error and the file's
// path; no other reader is tried on its text (one that takes anything would leave an object
// behind in an untitled document).
TEST_F(OpenFile, ADocumentCutShortIsRefusedWithTheReadersErrorAndItsPath) {
    const std::string xml = docio_test::ReadFile(docio_test::PathOf(SKELVANE_DOCIO_TEST_DATA, "drawn_document.svxml"));
    const std::string svx = docio_test::StreamFromXML(xml);
    const std::string eof = "The following file could not be read because the end of the file was reached "
                            "unexpectedly:\r\n";
    struct Case {
        const char* name;
        // Refers to the local xml or svx string instead of copying it; both are declared before
        // the table and outlive it.
        const std::string& whole;
        // Fraction of the bytes written to the file: 0.8 of a 1000-byte document keeps the first
        // 800.
        double kept;
        uint32_t type;
        std::string message; // the start of the message; the path follows on the last line
    } cases[] = {{"cut50.svxml", xml, 0.5, 0, "Error reading SVXML document at line "},
                 {"cut80.svxml", xml, 0.8, 0, "Error reading SVXML document at line "},
                 {"cut80 typed TEXT.xml", xml, 0.8, TypeCode_Make("TEXT"), "Error reading SVXML document at line "},
                 {"cut50.svx", svx, 0.5, 0, eof},
                 {"cut80.svx", svx, 0.8, 0, eof}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Imports().clear();
        // Accepts several formats on purpose: if the open wrongly went on to one of these imports,
        // it would succeed and change the status. A format not listed here would still be caught
        // by the log.
        Accepted() = "mMOL mTGF JDX SKFQ mSKC";
        const VwFileSpec spec = File(c.name, c.whole.substr(0, static_cast<size_t>(c.whole.size() * c.kept)));
        EXPECT_EQ(Document_OpenFile(document_.get(), spec, true, c.type, true), 741);
        const std::string message = Err_GetStoredMessage();
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
        const std::string path = "\r\n" + spec.GetFullPath();
        // Guards the subtraction below, which would wrap round for a message shorter than the path
        // and make substr throw.
        ASSERT_GT(message.size(), path.size());
        EXPECT_EQ(message.substr(message.size() - path.size()), path) << message;
        // The first and the last occurrence coincide only when the path appears once.
        EXPECT_EQ(message.find(spec.GetFullPath()), message.rfind(spec.GetFullPath())) << "named once: " << message;
        EXPECT_TRUE(Imports().empty()) << "no reader of another format was tried";
        EXPECT_FALSE(document_->IsUndoSuspended());
    }
}

TEST_F(OpenFile, EmbeddedInterchangeDataInAPictureIsInserted) {
    const std::string picture = std::string(12, 'p') + std::string("SVIF", 4) + '\0' + Document();
    EXPECT_EQ(Document_OpenFile(document_.get(), File("picture.zzq", picture), true, 0, true), 0);
    EXPECT_EQ(Drawing().KindList(SVObjectKind::Atom).size(), 1u);
}

} // namespace
