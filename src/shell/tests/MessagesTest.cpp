// Status messages and alerts: the message texts, which statuses alert and how often, the
// stored and the composed file messages, and the alert position.
#include <gtest/gtest.h>

#include <string>

#include "framework/FileSpec.h"
#include "framework/ResourceStrings.h"
#include "framework/TestSeams.h"
#include "shell/AppMain.h"
#include "app/Messages.h"

#include <windows.h>

namespace {

class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Err_ResetForTesting();
        OSErr_ClearLastError();
    }
    void TearDown() override { Err_ResetForTesting(); }

    std::vector<std::string> Alerts() const {
        std::vector<std::string> texts;
        for (const UiEvent& e : recorder_.events)
            if (e.kind == UiEvent::kAlert) texts.push_back(e.text);
        return texts;
    }

    UiRecorder recorder_;
    ScopedUiRecorder scope_{recorder_};
};

struct TextCase {
    OSErr status;
    const char* text;
};

TEST_F(MessagesTest, MessageTextOfStatus) {
    const TextCase cases[] = {
        {-43, "That file could not be found."},
        {-1, "An unexpected error occurred (#-1)."},
        {128, "An unexpected error occurred (#128)."},
        {-12345, "An unexpected error occurred (#-12345)."},
        {-108, "Out of Memory."},
        {-47, "That document is already open and modified, perhaps by another application."},
        {-44, "That disk is protected against writing.  Check the write-protect tab on the disk."},
        {-42, "Too many files are open.\r\nTry closing another document."},
        {-37, "Sorry, that is not a legal name for a file.  Filenames cannot contain a ':',  '/', or  '\\'."},
        {-4101,
         "Laser printer not connected.  Make sure the laser printer is turned on and connected properly, "
         "and check the Print Setup command."},
        {531, "The following file could not be ^1 because ^2:\r\n^0"},
        {746, "There's no selection."},
        {798, ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Err_GetMessageText(c.status), c.text) << "status " << c.status;
}

TEST_F(MessagesTest, StoredMessageIsReadNotConsumed) {
    EXPECT_EQ(Err_SetMessageText("first"), 741);
    EXPECT_EQ(Err_GetMessageText(741), "first");
    EXPECT_EQ(Err_GetMessageText(741), "first");
    Err_SetMessageText("second");
    EXPECT_EQ(Err_GetStoredMessage(), "second");
}

struct AlertCase {
    OSErr status;
    size_t alerts;
    const char* text; // of the alert, when one shows
};

TEST_F(MessagesTest, WhichStatusesAlert) {
    Err_SetMessageText("Stored words.");
    const AlertCase cases[] = {
        {0, 0, ""},
        {128, 0, ""},
        {-128, 0, ""},
        {900, 0, ""},
        {12, 0, ""},
        {746, 1, "There's no selection."},
        {741, 1, "Stored words."},
        {-43, 1, "That file could not be found."},
    };
    for (const AlertCase& c : cases) {
        recorder_.events.clear();
        Err_Alert(kAlertStop, c.status);
        const auto alerts = Alerts();
        ASSERT_EQ(alerts.size(), c.alerts) << "status " << c.status;
        if (c.alerts) {
            EXPECT_EQ(alerts[0], c.text) << "status " << c.status;
        }
    }
}

TEST_F(MessagesTest, AlertPutsTheArrowCursorBack) {
    Err_Alert(kAlertStop, -43);
    ASSERT_FALSE(recorder_.events.empty());
    EXPECT_EQ(recorder_.events.front().kind, UiEvent::kCursor);
    EXPECT_EQ(recorder_.events.front().value, 0) << "arrow";
}

TEST_F(MessagesTest, PrinterMessageShowsOncePerRun) {
    Err_Alert(kAlertStop, 592);
    Err_Alert(kAlertStop, 592);
    Err_ReportIfError(kAlertStop, 592);
    EXPECT_EQ(Alerts().size(), 1u);
}

TEST_F(MessagesTest, ReportIfError) {
    EXPECT_FALSE(Err_ReportIfError(kAlertStop, 0));
    EXPECT_TRUE(Err_ReportIfError(kAlertStop, -128)) << "cancelled is an error, never shown";
    EXPECT_TRUE(Alerts().empty());
    EXPECT_TRUE(Err_ReportIfError(kAlertNote, -43));
    ASSERT_EQ(recorder_.Count(UiEvent::kAlert), 1u);
    EXPECT_EQ(recorder_.events.back().value, kAlertNote) << "the kind reaches the alert";
}

TEST_F(MessagesTest, ReportIfErrorClearsTheErrorContext) {
    OSErr_RecordSystemError(5, 1234);
    Err_ReportIfError(kAlertStop, -43);
    EXPECT_EQ(OSErr_LastErrorRecord().count, 0);
    EXPECT_EQ(Alerts().at(0), "That file could not be found.");
}

// The diagnostics of a recorded failure go on a line of their own, never after a byte 1 (which
// the alert box takes as the start of the button texts).
TEST_F(MessagesTest, DiagnosticsFollowTheMessageOnTheirOwnLine) {
    OSErr_RecordSystemError(5, 1234);
    Err_Alert(kAlertStop, -43);
    const std::string text = Alerts().at(0);
    EXPECT_EQ(text.find('\x01'), std::string::npos);
    EXPECT_EQ(text, "That file could not be found.\r\n\r\n(1234, 5, 1)");
    OSErr_ClearLastError();
}

TEST_F(MessagesTest, FileOperationFailedComposesMessage531) {
    VwFileSpec spec;
    spec.SetPath("C:\\Data\\Benzene.svs");
    EXPECT_EQ(Err_FileOperationFailed(spec, kMsgVerbOpened, -43), 741);
    EXPECT_EQ(Err_GetStoredMessage(), "The following file could not be opened because that file could not be "
                                      "found:\r\nC:\\Data\\Benzene.svs");
    EXPECT_EQ(Err_FileOperationFailedForPath("x.svs", kMsgVerbRead, -1), 741);
    EXPECT_EQ(Err_GetStoredMessage(),
              "The following file could not be read because an unexpected error occurred (#-1):\r\nx.svs");
}

TEST_F(MessagesTest, FileOperationFailedPassesSuccessAndCancelUnchanged) {
    Err_SetMessageText("kept");
    EXPECT_EQ(Err_FileOperationFailedForPath("a", kMsgVerbOpened, 0), 0);
    EXPECT_EQ(Err_FileOperationFailedForPath("a", kMsgVerbOpened, -128), -128);
    EXPECT_EQ(Err_GetStoredMessage(), "kept");
}

TEST_F(MessagesTest, FileOperationWithAStoredMessageKeepsItAndAddsThePathOnce) {
    Err_SetMessageText("Error reading SVXML document at line 7: unclosed token");
    EXPECT_EQ(Err_FileOperationFailedForPath("C:\\Data\\cut.svxml", kMsgVerbRead, 741), 741);
    const std::string named = "Error reading SVXML document at line 7: unclosed token\r\nC:\\Data\\cut.svxml";
    EXPECT_EQ(Err_GetStoredMessage(), named);
    EXPECT_EQ(Err_FileOperationFailedForPath("C:\\Data\\cut.svxml", kMsgVerbRead, 741), 741);
    EXPECT_EQ(Err_GetStoredMessage(), named) << "a message that names the file is kept as it is";
}

TEST_F(MessagesTest, PathWithMarkersIsNotSubstitutedAgain) {
    Err_FileOperationFailedForPath("C:\\^1^2.svs", kMsgVerbOpened, -43);
    EXPECT_EQ(Err_GetStoredMessage(),
              "The following file could not be opened because that file could not be found:\r\nC:\\^1^2.svs");
}

// A failed save names the reason the user can act on; other statuses give their own message, and
// success, cancel and messages of their own pass unchanged.
TEST_F(MessagesTest, DocumentNotSavedSaysWhy) {
    const struct {
        OSErr status;
        const char* reason;
    } cases[] = {
        {-54, "you do not have permission to write to that file"},
        {-125, "you do not have permission to write to that folder"},
        {-45, "that file is read only"},
        {-34, "there is not enough free space left on the disk"},
        {-49, "that file is in use by another program"},
        {-37, "that is not a legal name for a file"},
        {-120, "that folder does not exist"},
        {-36, "the disk could not be written (a hard input/output error)"},
        {-1, "an unexpected error occurred (#-1)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Err_DocumentNotSaved("C:\\Data\\Benzene.svx", c.status), 741);
        EXPECT_EQ(Err_GetStoredMessage(),
                  "The document was not saved because " + std::string(c.reason) + ":\r\nC:\\Data\\Benzene.svx");
    }
    Err_SetMessageText("kept");
    for (OSErr unchanged : {OSErr(0), OSErr(-128), OSErr(561), OSErr(741)})
        EXPECT_EQ(Err_DocumentNotSaved("a", unchanged), unchanged);
    EXPECT_EQ(Err_GetStoredMessage(), "kept");
}

TEST_F(MessagesTest, CommandFailedNamesTheCommandAndTheReason) {
    EXPECT_EQ(Err_CommandFailed("Clean Up Structure", Err_UnexpectedErrorReason("vector::at\x01Quit")), 741);
    EXPECT_EQ(Err_GetStoredMessage(), "\"Clean Up Structure\" could not be completed because an unexpected error "
                                      "occurred (vector::at Quit).  The document is as it was before the command.");
    EXPECT_EQ(Err_UnexpectedErrorReason(""), "an unexpected error occurred");
    EXPECT_EQ(Err_ReasonText(-108), "out of memory");
}

TEST_F(MessagesTest, DataFileLineErrorShowsMessage530) {
    Alert_IsotopeTableLineError(17, "Xx 1 2\x01", 7);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0], "Problem reading \"Isotopes Table.txt\" at line 17:\r\n\r\nXx 1 2 \r\n\r\n");
    EXPECT_EQ(recorder_.events.back().value, kAlertStop);
}

struct PositionCase {
    const char* name;
    ShortRect rect, area, expected;
};

TEST_F(MessagesTest, AlertPosition) {
    const PositionCase cases[] = {
        {"centred across, a third down", {0, 0, 100, 200}, {0, 0, 700, 1000}, {200, 400, 300, 600}},
        {"area not at the origin", {5, 5, 105, 205}, {100, 50, 400, 450}, {166, 150, 266, 350}},
        {"wider and taller than the area", {0, 0, 900, 1200}, {0, 0, 600, 800}, {0, 0, 900, 1200}},
        {"odd free space truncates", {0, 0, 10, 11}, {0, 0, 20, 20}, {3, 4, 13, 15}},
    };
    for (const PositionCase& c : cases) {
        ShortRect r = c.rect;
        Window_AlertPositionIn(r, c.area);
        EXPECT_TRUE(r.top == c.expected.top && r.left == c.expected.left && r.bottom == c.expected.bottom &&
                    r.right == c.expected.right)
            << c.name << ": got " << r.top << "," << r.left << "," << r.bottom << "," << r.right;
    }
}

TEST_F(MessagesTest, AlertPositionOnTheScreenIsNeverNegative) {
    ShortRect r{0, 0, 30000, 30000};
    Window_AlertPosition(r);
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
}

TEST_F(MessagesTest, PendingStatusPrefersTheResourceError) {
    EXPECT_EQ(Err_PendingStatus(-39), -39);
    std::string missing;
    Rsrc_GetIndString(missing, 31999, 1);
    EXPECT_NE(Err_PendingStatus(-39), -39) << "a missing string list is pending";
    EXPECT_EQ(Err_PendingStatus(-39), -39) << "reading it cleared it";
}

TEST_F(MessagesTest, FileOperationWithAMessageIdAsReason) {
    EXPECT_EQ(Err_FileOperationFailedForPath("p.svx", kMsgVerbRead, 746), 741);
    EXPECT_EQ(Err_GetStoredMessage(),
              "The following file could not be read because there's no selection:\r\np.svx");
    EXPECT_EQ(Err_FileOperationFailedForPath("p.skm", kMsgVerbRead, 535), 741);
    EXPECT_EQ(Err_GetStoredMessage(),
              "The following file could not be read because this file appears to be damaged:\r\np.skm");
}

// The program has one name in what it says: every string-table text and every dialog that names
// the program calls it by the name of the alerts' caption (list 6, entry 1), "Skelvane Quellon";
// "VH Skelvane" stays only in the names of the data files the program reads.
TEST(ProgramName, MessagesAndDialogsUseOneName) {
    VwStringList product;
    Rsrc_GetStringList(product, 6);
    ASSERT_FALSE(product.empty());
    EXPECT_EQ(product[0], "Skelvane Quellon");
    const auto fileName = [](const std::string& text, size_t at) {
        const size_t end = text.find_first_of("\"", at);
        const std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        return word.size() > 4 && (word.substr(word.size() - 4) == ".txt" || word.substr(word.size() - 4) == ".dat");
    };
    HMODULE module = GetModuleHandleA(nullptr);
    for (int id = 1; id < 32768; ++id) {
        char buffer[1024] = {};
        if (LoadStringA(module, static_cast<UINT>(id), buffer, sizeof buffer) <= 0) continue;
        const std::string text = buffer;
        for (size_t at = text.find("VH Skelvane"); at != std::string::npos; at = text.find("VH Skelvane", at + 1))
            EXPECT_TRUE(fileName(text, at)) << "string " << id << ": " << text;
    }
    EXPECT_EQ(App_NotAStructureFileText("a.png"), "\"a.png\" is not a Skelvane Quellon structure file.");
    // The dialogs' texts: the data-loss warnings and the save-format question.
    for (int dialog : {305, 315, 316}) {
        HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(dialog), reinterpret_cast<LPCSTR>(RT_DIALOG));
        if (!found) continue;
        const auto* bytes = static_cast<const wchar_t*>(LockResource(LoadResource(module, found)));
        const size_t count = SizeofResource(module, found) / sizeof(wchar_t);
        const std::wstring raw(bytes, count);
        EXPECT_EQ(raw.find(L"VH Skelvane"), std::wstring::npos) << "dialog " << dialog;
    }
}

} // namespace
