// The file commands through the command registry: Exit with a cancelled save prompt, Exit while
// automation clients hold the program, the commands without a document, Close with Alt, and Save
// As of a document held for a DDE client.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <vector>

#include "document/Document.h"
#include "framework/AppFrame.h"
#include "framework/FileSpec.h"
#include "framework/Port.h"
#include "shell/AppMain.h"
#include "app/CommandRegistry.h"
#include "app/DocumentBinding.h"
#include "shell/FileCommands.h"
#include "shell/SaveAs.h"
#include "framework/CommandIds.h"

namespace {

// What the fake services have seen and what they are to answer. Tests set the answers before they
// dispatch a command and read the results afterwards.
struct Record {
    std::vector<Document*> closed;
    Document* refuse = nullptr; // the document whose save prompt is cancelled
    int closeAllCalls = 0;
    bool clientsAlive = false;
    bool userControl = false;
};
// One record for the whole process, reachable from plain functions and captureless lambdas. SetUp
// replaces it, so nothing carries over between tests.
Record& R() {
    static Record record;
    return record;
}

// Stands in for closing with a save prompt. The refusal comes first, so a refused document is
// neither recorded nor unlinked. Otherwise the document leaves the list before it is deleted, and
// its address stays in `closed` for comparison; it must not be dereferenced there.
OSErr FakeClose(Document* document, int16_t, uint32_t) {
    if (document == R().refuse) return userCanceledErr;
    R().closed.push_back(document);
    Document_Unlink(document);
    delete document;
    return noErr;
}

class FileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        R() = Record{};
        FileCommandServices& s = FileCommands_Services();
        // Clears hooks an earlier test may have set, such as altDown, before the fakes go in.
        s = FileCommandServices{};
        s.closeWithPrompt = FakeClose;
        s.closeAll = [](Document*) {
            // Counts without closing anything; CloseWithAltClosesAll relies on its document
            // surviving this call.
            ++R().closeAllCalls;
            return noErr;
        };
        s.closeCommand = [](Document* document) { return FakeClose(document, 15, 0); };
        s.clientsAlive = [] { return R().clientsAlive; };
        s.userControl = [] { return R().userControl; };
        s.setUserControl = [](bool control, bool) { R().userControl = control; };
        s.lastUsedStationery = [](VwFileSpec&) { return false; };
        s.newDocument = [](Document** out, int32_t, int32_t kind) {
            *out = new Document(kind);
            Document_Link(*out);
            return noErr;
        };
        // Documents left open by other suites would be closed by Exit too and spoil the lists the
        // tests compare. Unlinking moves Document_First on to the next one.
        while (Document* d = Document_First()) {
            Document_Unlink(d);
            delete d;
        }
        App_SetQuitRequested(false);
        WNDCLASSA type{};
        type.lpfnWndProc = DefWindowProcA;
        type.hInstance = GetModuleHandleA(nullptr);
        type.lpszClassName = "FileCommandsFrame";
        // From the second test on the class already exists and this call fails, which does no
        // harm: the window is created from the class registered first.
        RegisterClassA(&type);
        frame_ = CreateWindowExA(0, type.lpszClassName, "frame", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                 nullptr, type.hInstance, nullptr);
        port_.window = frame_;
        previousFrame_ = App_FramePort();
        App_SetFramePort(&port_);
    }
    void TearDown() override {
        while (Document* d = Document_First()) {
            // The binding is dropped while the document still exists.
            Document_ForgetBinding(d);
            Document_Unlink(d);
            delete d;
        }
        FileCommands_Services() = FileCommandServices{};
        SaveAs_Services() = SaveAsServices{};
        App_SetQuitRequested(false);
        App_SetFramePort(previousFrame_); // another suite's frame, if it made one
        DestroyWindow(frame_);
    }
    // The caller does not own the result: FakeClose deletes it, or TearDown does if it is still in
    // the list.
    Document* Open(bool modified) {
        auto* document = new Document;
        Document_Link(document);
        if (modified) document->SetModified();
        return document;
    }
    static bool IsOpen(const Document* document) { return Document_IsOpen(document); }

    HWND frame_ = nullptr;
    VwPort port_;
    VwPort* previousFrame_ = nullptr;
};

TEST_F(FileCommandsTest, ExitStopsAtTheCancelledPromptAndKeepsRunning) {
    // The list is newest first: closing starts with `third`.
    Document* first = Open(true);
    Document* second = Open(true);
    Document* third = Open(false);
    R().refuse = second;
    R().userControl = true;
    // Exit closes `third`, is refused at `second` and returns that error without reaching `first`.
    EXPECT_EQ(CommandHandler_Dispatch(kCmdExit, third), userCanceledErr);
    // Compares addresses; `third` itself has been deleted by now.
    EXPECT_EQ(R().closed, std::vector<Document*>{third}) << "the documents before the cancelled one are closed";
    EXPECT_TRUE(IsOpen(second));
    EXPECT_TRUE(IsOpen(first)) << "the documents after it stay open";
    EXPECT_FALSE(App_QuitRequested()) << "the program keeps running";
    EXPECT_TRUE(R().userControl) << "the user-control flag comes back";
}

// Nothing is refused here, so the modified document closes like the other, and Exit works with a
// null document.
TEST_F(FileCommandsTest, ExitClosesEverythingAndEndsTheLoop) {
    Open(false);
    Open(true);
    EXPECT_EQ(CommandHandler_Dispatch(kCmdExit, nullptr), noErr);
    EXPECT_EQ(Document_First(), nullptr);
    EXPECT_TRUE(App_QuitRequested());
}

TEST_F(FileCommandsTest, ExitWithAutomationClientsHidesTheFrame) {
    // Marked visible without being mapped (a shown window costs the tests seconds under Wine).
    SetWindowLongPtrA(frame_, GWL_STYLE, GetWindowLongPtrA(frame_, GWL_STYLE) | WS_VISIBLE);
    R().clientsAlive = true;
    // The cancel code is returned although no prompt was refused: it tells the caller that the
    // program goes on, with its frame hidden.
    EXPECT_EQ(CommandHandler_Dispatch(kCmdExit, nullptr), userCanceledErr);
    EXPECT_FALSE(App_QuitRequested()) << "the program stays for its clients";
    EXPECT_FALSE(GetWindowLongPtrA(frame_, GWL_STYLE) & WS_VISIBLE);
}

// Command 22 is Save As, which would need a document; a null one must give noErr and not an error.
TEST_F(FileCommandsTest, CommandsWithoutADocumentDoNothing) {
    for (uint16_t id : {21, 22, 23})
        EXPECT_EQ(CommandHandler_Dispatch(id, nullptr), noErr) << "command " << id;
}

// Sends the same command twice. With Alt down it goes to closeAll, which leaves the document open,
// so the second dispatch still has something to close through closeCommand.
TEST_F(FileCommandsTest, CloseWithAltClosesAll) {
    Document* document = Open(false);
    FileCommands_Services().altDown = [] { return true; };
    EXPECT_EQ(CommandHandler_Dispatch(19, document), noErr);
    EXPECT_EQ(R().closeAllCalls, 1);
    EXPECT_TRUE(IsOpen(document));
    FileCommands_Services().altDown = [] { return false; };
    EXPECT_EQ(CommandHandler_Dispatch(19, document), noErr);
    EXPECT_FALSE(IsOpen(document));
}

TEST_F(FileCommandsTest, NewDocumentIsUntitledAndShown) {
    EXPECT_EQ(CommandHandler_Dispatch(16, nullptr), noErr);
    ASSERT_NE(Document_First(), nullptr);
    // Finding the word at position 0 tests the start of the title, so whatever follows "Untitled"
    // is accepted.
    EXPECT_EQ(Document_First()->GetTitle().rfind("Untitled", 0), 0u) << Document_First()->GetTitle();
    EXPECT_TRUE(R().userControl);
}

TEST_F(FileCommandsTest, SaveAsOfADocumentHeldForDdeTakesTheFileName) {
    Document* document = Open(true);
    Document_SetStorageState(document, kStorageDdeClient);
    // Static so that the captureless lambda can reach it, and set to zero below because it
    // outlives a repeated run of the test.
    static int returned = 0;
    returned = 0;
    FileCommands_Services().ddeReturnDocument = [](Document*) { ++returned; };
    SaveAs_Services().saveDialog = [](const std::string&, const std::string&, VwFileSpec& spec, bool&) {
        spec.SetPath("C:\\menus-tests\\Held.svx");
        spec.SetTypeCode(TypeCode_Make("SKLS"));
        return noErr;
    };
    // Nothing reaches the disk. The fake sets just the file spec, so the title and the cleared
    // modified flag checked below have to follow from that and from the command itself.
    SaveAs_Services().writeFile = [](Document* doc, SvSelection*, TypeCode, VwFileSpec& spec, bool) {
        doc->SetFileSpec(std::make_unique<VwFileSpec>(spec));
        return noErr;
    };
    EXPECT_EQ(CommandHandler_Dispatch(22, document), noErr);
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(document->GetTitle(), "Held.svx") << "the title is the file's name, not empty";
    EXPECT_FALSE(document->IsModified());
}

} // namespace
