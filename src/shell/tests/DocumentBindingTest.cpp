// Document file binding: storage states, untitled titles, lookups and the change check with its
// alerts for a lost file and for a file that cannot be written.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/Document.h"
#include "framework/FileSpec.h"
#include "framework/Port.h"
#include "framework/TestSeams.h"
#include "framework/tests/TempFolder.h"
#include "app/DocumentBinding.h"

namespace {

// Checks how a document is tied to its file, mostly by asking whether the document may be changed.
// Tests make documents through the fixture, which owns and links them, then bind a file of the
// temporary folder or set a storage state directly. The change check opens the file or raises an
// alert, which the recorder stores and answers from a scripted list. Tests then compare the result
// with the storage state, title and recorded alerts. Error state and the untitled counter outlive
// a single test, so both are reset before each one.
class DocumentBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Err_ResetForTesting();
        Document_UntitledCounter() = 0;
    }
    // Runs while the fixture's members are still alive, so files left open by a change check are
    // closed before the folder object goes. Forgetting and unlinking take raw pointers, so both
    // must happen before documents_ frees the objects.
    void TearDown() override {
        for (auto& d : documents_) {
            if (d->FileSpec() && d->FileSpec()->IsOpen()) d->FileSpec()->Close();
            Document_ForgetBinding(d.get());
            Document_Unlink(d.get());
        }
    }

    // The fixture keeps ownership. Holding each document by unique_ptr keeps its address fixed
    // when the vector grows, so pointers returned earlier and those already linked stay valid.
    Document* NewDocument() {
        documents_.push_back(std::make_unique<Document>());
        Document_Link(documents_.back().get());
        return documents_.back().get();
    }
    // With create false the path is built but the disk is left alone, which lets a lookup name a
    // file that was never written. The name is appended without a separator, so the folder's path
    // has to end in one.
    VwFileSpec SpecOf(const std::string& name, bool create = true) {
        if (create) folder_.Write(name, {1, 2, 3});
        VwFileSpec spec;
        spec.SetPath(folder_.Path() + name);
        return spec;
    }
    // A document bound to a file of the temporary folder, titled with the file's name.
    Document* BoundDocument(const std::string& name) {
        Document* doc = NewDocument();
        const VwFileSpec spec = SpecOf(name);
        Document_SetFileSpec(doc, &spec);
        doc->SetTitle(name);
        return doc;
    }
    // Alerts pile up over the whole test. A count that is still 1 after a second check therefore
    // proves that the second check showed nothing.
    std::vector<std::string> Alerts() const {
        std::vector<std::string> texts;
        for (const UiEvent& e : recorder_.events)
            if (e.kind == UiEvent::kAlert) texts.push_back(e.text);
        return texts;
    }
    // The title appears twice in the text. Each \x01 escape ends where it does because P and - are
    // not hex digits; a word starting with A to F in that place would be absorbed into the escape.
    std::string AskText(const std::string& title) const {
        return "\"" + title +
               "\" cannot be changed because that file is locked or cannot be written.  Do you want "
               "to proceed with a copy of \"" +
               title + "\"?\x01Proceed\x01-1";
    }

    TempFolder folder_;
    std::vector<std::unique_ptr<Document>> documents_;
    UiRecorder recorder_;
    // Holds a reference to recorder_, so it must be declared after it: members are destroyed in
    // reverse order, and the scope ends while the recorder still exists.
    ScopedUiRecorder scope_{recorder_};
};

// The same document is retitled three times, showing that each update takes a new number even when
// the document already has an untitled title.
TEST_F(DocumentBindingTest, UntitledTitlesCountUp) {
    Document* doc = NewDocument();
    const char* expected[] = {"Untitled Document-1", "Untitled Document-2", "Untitled Document-3"};
    for (const char* title : expected) {
        Document_UpdateWindowTitle(doc, kMsgUntitledTemplate);
        EXPECT_EQ(doc->GetTitle(), title);
    }
}

// A leading "New " in either case and the last extension are dropped, so "New Report.svs" gives
// "Report" and then "Untitled Report-1". "New .svs" leaves no name, so the space goes too and the
// title is "Untitled-5". The counter is shared by all rows, so inserting or reordering rows shifts
// the expected numbers.
TEST_F(DocumentBindingTest, StationeryNameGivesTheUntitledTitle) {
    struct Case {
        const char* stationery;
        const char* title;
    } cases[] = {
        {"New Report.svs", "Untitled Report-1"},
        {"new lab notes.svs", "Untitled lab notes-2"},
        {"Plain.v1.svs", "Untitled Plain.v1-3"},
        {"Sheet #2.svs", "Untitled Sheet #2-4"},
        {"New .svs", "Untitled-5"},
    };
    for (const Case& c : cases) {
        Document* doc = NewDocument();
        VwFileSpec stationery;
        stationery.SetPath(std::string("C:\\Items\\") + c.stationery);
        Document_SetStationerySpec(doc, &stationery);
        Document_UpdateWindowTitle(doc, kMsgUntitledTemplate);
        EXPECT_EQ(doc->GetTitle(), c.title) << c.stationery;
    }
}

TEST_F(DocumentBindingTest, StorageStates) {
    Document* plain = NewDocument();
    Document* fromStationery = NewDocument();
    VwFileSpec stationery;
    stationery.SetPath("C:\\Items\\New Report.svs");
    Document_SetStationerySpec(fromStationery, &stationery);
    Document* bound = BoundDocument("a.svx");
    Document* dde = NewDocument();
    Document_SetStorageState(dde, kStorageDdeClient);
    // The states are written as plain numbers, so renumbering the constants fails here. A null
    // document reads as 0, the same as an untitled one.
    const struct {
        const char* name;
        const Document* doc;
        int32_t state;
    } cases[] = {{"none", nullptr, 0},
                 {"untitled", plain, 0},
                 {"stationery", fromStationery, 1},
                 {"file", bound, 2},
                 {"dde", dde, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(Document_GetStorageState(c.doc), c.state) << c.name;
    Document_SetStorageState(nullptr, 2); // nothing happens
}

TEST_F(DocumentBindingTest, ChangeCheckWithoutAFileToCheck) {
    Document* plain = NewDocument();
    EXPECT_EQ(Document_CheckChangeable(plain, &Err_ReportIfError), 0);
    EXPECT_TRUE(Document_CanChange(plain));
    EXPECT_FALSE(Document_CanChange(nullptr));
    // 7 lies outside the states 0 to 3. The check returns an error for it even though a report
    // routine is passed.
    Document_SetStorageState(plain, 7);
    EXPECT_EQ(Document_CheckChangeable(plain, &Err_ReportIfError), -50);
    EXPECT_TRUE(Alerts().empty()) << "an impossible state is refused silently";
}

// A successful check leaves the file open with write access, so a repeated check must accept a
// file that is already open.
TEST_F(DocumentBindingTest, WritableFileIsOpenedForWriting) {
    Document* doc = BoundDocument("w.svx");
    EXPECT_TRUE(Document_CanChange(doc));
    ASSERT_NE(doc->FileSpec(), nullptr);
    EXPECT_TRUE(doc->FileSpec()->IsOpen());
    EXPECT_TRUE(doc->FileSpec()->HasWriteAccess());
    EXPECT_TRUE(Document_CanChange(doc)) << "the second check finds it open";
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(DocumentBindingTest, DeletedFileShowsMessage559AndRefusesTheChange) {
    Document* doc = BoundDocument("Gone.svx");
    // Deleted after binding, so the document still counts as file-bound when the check looks for
    // it.
    ASSERT_TRUE(DeleteFileA((folder_.Path() + "Gone.svx").c_str()));
    EXPECT_FALSE(Document_CanChange(doc));
    // Stops the test when no alert was recorded, so the index below never reaches into an empty
    // list.
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0],
              "The file \"Gone.svx\" is no longer available.  Its window will be converted to an "
              "untitled document.\r\nID = -43");
    EXPECT_FALSE(doc->IsModified()) << "the document is left unchanged";
    EXPECT_EQ(doc->GetTitle(), "Untitled Document-1");
    EXPECT_EQ(GetFileAttributesA((folder_.Path() + "Gone.svx").c_str()), INVALID_FILE_ATTRIBUTES)
        << "no empty file is made in its place";
}

// Forces the file state with no file behind it. The name in the alert is then empty, and the
// returned code, 741, differs from the ID -43 that the alert shows.
TEST_F(DocumentBindingTest, BoundStateWithoutAFileShowsMessage559) {
    Document* doc = NewDocument();
    Document_SetStorageState(doc, kStorageFile);
    EXPECT_EQ(Document_CheckChangeable(doc, &Err_ReportIfError), 741);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0],
              "The file \"\" is no longer available.  Its window will be converted to an untitled "
              "document.\r\nID = -43");
}

TEST_F(DocumentBindingTest, ReadOnlyDocumentProceedsAsAnUntitledCopy) {
    Document* doc = BoundDocument("Locked.svx");
    Document_SetReadOnly(doc, true);
    recorder_.answers = {1}; // Proceed
    EXPECT_TRUE(Document_CanChange(doc));
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0], AskText("Locked.svx"));
    EXPECT_FALSE(Document_HasFileSpec(doc));
    EXPECT_EQ(Document_GetStorageState(doc), kStorageUntitled);
    // A read-only document ignores invalidation, as the last test shows, so a modified flag that
    // sticks here means the copy has left that state behind.
    doc->SetModified();
    EXPECT_TRUE(doc->IsModified()) << "the untitled copy records its changes";
    EXPECT_TRUE(Document_CanChange(doc)) << "and asks no more";
    EXPECT_EQ(Alerts().size(), 1u);
}

// Cancel keeps the binding, so the next check is refused as well. That one passes no report
// routine and returns -45, and the alert count stays at 1.
TEST_F(DocumentBindingTest, ReadOnlyDocumentCancelStopsTheChange) {
    Document* doc = BoundDocument("Locked.svx");
    Document_SetReadOnly(doc, true);
    recorder_.answers = {2}; // Cancel
    EXPECT_FALSE(Document_CanChange(doc));
    EXPECT_TRUE(Document_HasFileSpec(doc));
    EXPECT_EQ(Document_CheckChangeable(doc, nullptr), -45) << "without a report routine nothing is asked";
    EXPECT_EQ(Alerts().size(), 1u);
}

TEST_F(DocumentBindingTest, UnwritableFileAsksToProceedWithACopy) {
    Document* doc = BoundDocument("Shared.svx");
    // Another program holds the file open for reading and lets nobody else write it.
    const std::string path = folder_.Path() + "Shared.svx";
    const HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    recorder_.answers = {2};
    const OSErr refused = Document_CheckChangeable(doc, &Err_ReportIfError);
    // Only a nonzero result is required, so the test does not depend on which error the failed
    // open yields.
    EXPECT_NE(refused, 0) << "cancel answers the failed write open";
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0], AskText("Shared.svx"));
    EXPECT_TRUE(Document_HasFileSpec(doc));
    // The refusal left the document bound, so it can be asked again. Proceeding returns 0 although
    // the holder still blocks the file, because the document no longer needs it.
    recorder_.answers = {1};
    EXPECT_EQ(Document_CheckChangeable(doc, &Err_ReportIfError), 0);
    EXPECT_EQ(Document_GetStorageState(doc), kStorageUntitled);
    EXPECT_FALSE(Document_HasFileSpec(doc));
    CloseHandle(holder);
}

TEST_F(DocumentBindingTest, FindByWindowAndByFile) {
    EXPECT_EQ(Document_FindByWindow(nullptr), nullptr);
    Document* doc = BoundDocument("Find.svx");
    // A second linked document without file or window, which the lookups must pass over.
    NewDocument();
    VwPort port;
    doc->SetPort(&port);
    EXPECT_EQ(Document_FindByWindow(&port), doc);
    // A separate spec built from the same path, so the match has to rest on the file it names and
    // not on the spec's address.
    const VwFileSpec same = SpecOf("Find.svx", false);
    EXPECT_EQ(Document_FindByFileSpec(same), doc);
    EXPECT_EQ(Document_FindByFileSpec(SpecOf("Other.svx", false)), nullptr);
    // The port is a local that dies before TearDown runs, so the document must let go of it first.
    doc->SetPort(nullptr);
}

TEST_F(DocumentBindingTest, RebindingClosesTheOldFile) {
    Document* doc = BoundDocument("One.svx");
    // Opens One.svx for writing, without which the deletion below would say nothing about closing.
    ASSERT_TRUE(Document_CanChange(doc));
    ASSERT_TRUE(doc->FileSpec()->IsOpen());
    const VwFileSpec two = SpecOf("Two.svx");
    Document_SetFileSpec(doc, &two);
    EXPECT_EQ(doc->FileSpec()->GetFileName(), "Two.svx");
    EXPECT_TRUE(DeleteFileA((folder_.Path() + "One.svx").c_str())) << "the old file was closed";
    Document_SetFileSpec(doc, nullptr);
    EXPECT_FALSE(Document_HasFileSpec(doc));
}

// Only a known extension at the very end is removed: "a.b.svs" keeps its inner dot and gives
// "a.b", while an unknown extension, a bare trailing dot or no dot leaves the name as it is.
TEST_F(DocumentBindingTest, StripKnownExtension) {
    const struct {
        const char* name;
        const char* stripped;
    } cases[] = {{"Benzene.svx", "Benzene"},
                 {"Notes.xyz", "Notes.xyz"},
                 {"Trailing.", "Trailing."},
                 {"NoDot", "NoDot"},
                 {"a.b.svs", "a.b"}};
    for (const auto& c : cases)
        EXPECT_EQ(FileName_StripKnownExtension(c.name), c.stripped) << c.name;
}

TEST_F(DocumentBindingTest, InvalidationMarksModified) {
    Document* doc = NewDocument();
    doc->InvalidateRect(Rect{0, 0, 10, 10});
    EXPECT_TRUE(doc->IsModified());
    // A fresh document for each route, so a flag set by the earlier call cannot hide a failure of
    // this one.
    Document* other = NewDocument();
    Document_InvalidateWindow(other, 1);
    EXPECT_TRUE(other->IsModified());
    Document* readOnly = NewDocument();
    Document_SetReadOnly(readOnly, true);
    Document_InvalidateWindow(readOnly, 1);
    EXPECT_FALSE(readOnly->IsModified()) << "a read-only document is never marked modified";
}

} // namespace
