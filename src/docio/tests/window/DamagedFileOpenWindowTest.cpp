// A document saved by File > Save As (SVX and SVXML) and then cut short, as a copy broken off or
// a disk filled up leaves it: File > Open of the damaged file shows the reader's error with the
// file's path and makes no document window; the whole file still opens.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>

#include "app/DocumentBinding.h"
#include "docio/tests/window/SaveOpenDialogs.h"
#include "document/Document.h"
#include "document/SVDrawing.h"

namespace {

using docio_window::ChosenPath;
using docio_window::FileText;
using docio_window::FrameCommand;
using docio_window::kMenuOpen;
using docio_window::kMenuSaveAs;


int OpenDocuments() {
    int n = 0;
    for (Document* d = Document_First(); d; d = d->Next()) ++n;
    return n;
}

class DamagedFileOpenWindowTest : public docio_window::SaveOpenWindowTest {};

TEST_F(DamagedFileOpenWindowTest, ADocumentCutShortIsAnErrorNamingTheFileAndOpensNothing) {
    // The drawn document of the reader's tests, opened and saved in both forms.
    const std::string source = files.Path("damaged-source.svxml");
    std::ofstream(source, std::ios::binary)
        << FileText(std::string(SKELVANE_DOCIO_TEST_DATA) + "/drawn_document.svxml");
    ChosenPath() = source;
    FrameCommand(kMenuOpen);
    Document* opened = Document_First();
    ASSERT_NE(opened, nullptr);
    const int32_t objects = opened->CurrentDrawing()->CountObjects();
    ASSERT_GT(objects, 10);
    const std::string saved[] = {files.Path("damaged-whole.svx"), files.Path("damaged-whole.svxml")};
    for (const std::string& path : saved) {
        ChosenPath() = path;
        FrameCommand(kMenuSaveAs);
        ASSERT_FALSE(FileText(path).empty()) << path;
    }
    docio_window::CloseUnasked();
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 0u);

    const std::string eof = "The following file could not be read because the end of the file was reached "
                            "unexpectedly:\r\n";
    const std::string xmlError = "Error reading SVXML document at line ";
    struct Case {
        const char* name;
        const std::string& whole;
        double kept;
        const std::string& message;
    } cases[] = {{"damaged-50.svx", saved[0], 0.5, eof},
                 {"damaged-80.svx", saved[0], 0.8, eof},
                 {"damaged-50.svxml", saved[1], 0.5, xmlError},
                 {"damaged-80.svxml", saved[1], 0.8, xmlError}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string whole = FileText(c.whole);
        const std::string path = files.Path(c.name);
        std::ofstream(path, std::ios::binary) << whole.substr(0, static_cast<size_t>(whole.size() * c.kept));
        recorder.events.clear();
        ChosenPath() = path;
        FrameCommand(kMenuOpen);
        EXPECT_EQ(OpenDocuments(), 0) << "no document window was made";
        ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
        const std::string& text = recorder.events.back().text;
        EXPECT_EQ(text.rfind(c.message, 0), 0u) << text;
        const std::string named = "\r\n" + path;
        EXPECT_TRUE(text.size() > named.size() && text.compare(text.size() - named.size(), named.size(), named) == 0)
            << text;
    }

    // The whole files open as before, to the same objects.
    for (const std::string& path : saved) {
        recorder.events.clear();
        ChosenPath() = path;
        FrameCommand(kMenuOpen);
        Document* whole = Document_First();
        ASSERT_NE(whole, nullptr) << path;
        EXPECT_EQ(whole->CurrentDrawing()->CountObjects(), objects) << path;
        EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << path;
        docio_window::CloseUnasked();
    }
}

TEST_F(DamagedFileOpenWindowTest, AMolfileCutShortSaysWhereWithoutAnEmptyQuotedLine) {
    // Three atoms announced, two given: the file ends where line 7 was wanted. With no line to
    // quote, the error follows the heading after one blank line; a line that is there is quoted
    // between blank lines. The window made for the file is never shown and keeps no untitled number.
    const std::string head = "\n  test\n\n  3  2  0  0  0  0  0  0  0  0999 V2000\n"
                             "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                             "    1.0000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n";
    const std::string badBond = "  1  9  1  0\n";
    struct Case {
        const char* name;
        std::string data;
        std::string after;
    } cases[] = {{"cut.mol", head, " at line 7:\r\n\r\nUnexpected end of file."},
                 {"bad-bond.mol",
                  "\n  test\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n" + head.substr(head.find("    0.0")) + badBond,
                  " at line 7:\r\n\r\n  1  9  1  0\r\n\r\nAtom number in bond record is out of range."}};
    const int16_t untitled = Document_UntitledCounter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = files.Path(c.name);
        std::ofstream(path, std::ios::binary) << c.data;
        recorder.events.clear();
        ChosenPath() = path;
        FrameCommand(kMenuOpen);
        EXPECT_EQ(OpenDocuments(), 0) << "no document window was made";
        ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
        EXPECT_EQ(recorder.events.back().text, "Problem reading \"" + path + "\"" + c.after);
        EXPECT_EQ(Document_UntitledCounter(), untitled) << "the window that was never shown took no untitled number";
    }
}

} // namespace
