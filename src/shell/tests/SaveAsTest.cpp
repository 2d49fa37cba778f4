// Save As: the proposed name, folder and type; the refusals and the order of their checks; the
// data-loss warnings through their dialogs; a document closed while the dialog is up.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "framework/Alert.h"
#include "framework/FileSpec.h"
#include "framework/TestSeams.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/selection/SelectionServices.h"
#include "settings/Preferences.h"
#include "app/CommandRegistry.h"
#include "app/DocumentBinding.h"
#include "shell/FileCommands.h"
#include "app/Messages.h"
#include "shell/SaveAs.h"
#include "framework/DialogHelp.h"
#include "framework/FileDialog.h"
#include "framework/tests/FileDialogScript.h"
#include "framework/tests/TempFolder.h"

namespace {

// Drives saving with the program's dialog and writer replaced by lambdas: the dialog notes what it
// was offered and answers with a scripted path, and the writer counts its calls. Both meet the
// test in one static record, which SetUp clears. A test opens a document, sets the answer, saves,
// and compares status, offer and number of writes. Where a test sets a service to nullptr, the
// program's own writer or the system's dialog runs instead. TearDown deletes the documents still
// open and puts the default services back.
struct Dialog {
    std::string proposedName, proposedFolder;
    TypeCode proposedType = 0;
    int16_t helpNumber = 0; // the dialog's help topic while it is up
    std::string chosen;  // full path; empty: cancelled
    Document* closeDuring = nullptr;
    int writes = 0;
};
// One static record, because the service lambdas capture nothing and need something they can reach
// by name.
Dialog& D() {
    static Dialog dialog;
    return dialog;
}

// The user's preference for optional warnings, read and written through the two functions that
// SetUp hands to the alerts.
bool g_warnings = true;

class SaveAsTest : public ::testing::Test {
protected:
    void SetUp() override {
        D() = Dialog{};
        g_warnings = true;
        Selections_Install();
        SaveAs_ResetDefaultFolder();
        // Defaults first, so that a service replaced by an earlier test does not linger and those
        // not set below keep their default.
        SaveAs_Services() = SaveAsServices{};
        SaveAs_Services().documentsFolder = [] { return std::string("C:\\Users\\chemist\\Documents"); };
        SaveAs_Services().saveDialog = [](const std::string&, const std::string& name, VwFileSpec& spec, bool&) {
            D().proposedName = name;
            // The spec carries the proposal in and the choice out, so folder and type must be
            // noted before SetPath overwrites them.
            D().proposedFolder = spec.GetFolder();
            D().proposedType = spec.GetTypeCode();
            D().helpNumber = Dialog_HelpNumber();
            if (D().closeDuring) {
                // Unlinked before it is deleted, so the list of open documents does not keep a
                // freed one. The pointer is cleared afterwards, as the record outlives the
                // document.
                Document_Unlink(D().closeDuring);
                delete D().closeDuring;
                D().closeDuring = nullptr;
            }
            // A cancelled dialog leaves the spec as it was proposed.
            if (D().chosen.empty()) return userCanceledErr;
            spec.SetPath(D().chosen);
            // The type follows from the name's extension, so a test picks the type by the path
            // alone: grid.svx against grid.skp.
            spec.SetTypeFromExtension();
            return noErr;
        };
        // Succeeds without touching the disk; a refused save is recognised by the count staying at
        // 0.
        SaveAs_Services().writeFile = [](Document*, SvSelection*, TypeCode, VwFileSpec&, bool) {
            ++D().writes;
            return noErr;
        };
        Alert_SetOptionalWarningPreference({[] { return g_warnings; }, [](bool on) { g_warnings = on; }});
    }
    void TearDown() override {
        // Asks for the first document anew in each round, since the body deletes it. Binding and
        // link go before the object they refer to.
        while (Document* d = Document_First()) {
            Document_ForgetBinding(d);
            Document_Unlink(d);
            delete d;
        }
        SaveAs_Services() = SaveAsServices{};
        Alert_SetOptionalWarningPreference({});
    }
    // The document stays in the list of open documents, and TearDown deletes it unless the test
    // does so itself. Without a path it is untitled.
    Document* Open(const char* boundTo = nullptr) {
        auto* document = new Document;
        Document_Link(document);
        if (boundTo) {
            VwFileSpec spec;
            spec.SetPath(boundTo);
            document->SetFileSpec(std::make_unique<VwFileSpec>(spec));
        }
        return document;
    }
    static void MakeTemplate(Document* document) { document->Template() = {100, 1, 3, 60, 60}; }
};

TEST_F(SaveAsTest, UntitledDocumentIsProposedAsUntitledSvxInTheDocumentsFolder) {
    Document* document = Open();
    // One atom is enough to make the document count as a drawing; the next test leaves it empty
    // and is offered another type and folder.
    document->Drawings()[0]->CreateAtom(DPoint{0, 0}, nullptr, -1);
    // The chosen path is still empty, so the dialog records the offer and cancels; nothing needs
    // to be written to check it.
    EXPECT_EQ(Doc_Save(document, false, false, 0), userCanceledErr);
    EXPECT_EQ(D().proposedName, "untitled.svx");
    EXPECT_EQ(D().proposedFolder, "C:\\Users\\chemist\\Documents\\");
    EXPECT_EQ(D().proposedType, TypeCode_Make("SKLS"));
    EXPECT_EQ(D().helpNumber, 12306) << "the Save dialog's help topic";
}

TEST_F(SaveAsTest, EmptyUntitledDocumentSavedThroughSaveIsAStyleSheetInTheItemsFolder) {
    Document* document = Open();
    // Sent as command 21 and not by a direct Doc_Save, so the arguments are those that the command
    // itself passes.
    EXPECT_EQ(CommandHandler_Dispatch(21, document), userCanceledErr);
    EXPECT_EQ(D().proposedType, TypeCode_Make("sKLS"));
    // The proposed folder ends in a backslash while the preference may lack one, so it is added
    // only where missing. back() needs a folder that is not empty.
    EXPECT_EQ(D().proposedFolder, Prefs_ItemsFolder().back() == '\\' ? Prefs_ItemsFolder() : Prefs_ItemsFolder() + "\\");
}

// The file dialog's refusal of a name too long for a file reaches the user as the alert that
// names the limit (it was dropped as no message of the table, and the dialog said nothing).
TEST_F(SaveAsTest, TheDialogsRefusalOfANameTooLongShowsTheLimit) {
    UiRecorder recorder;
    ScopedUiRecorder scope(recorder);
    const FileDialogSetup setup = Shell_FileDialogSetup(true);
    ASSERT_NE(setup.reportStatus, nullptr);
    setup.reportStatus(9739);
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    // 259 is MAX_PATH, 260, less the terminating zero.
    EXPECT_NE(recorder.events.back().text.find("at most 259 characters"), std::string::npos)
        << recorder.events.back().text;
    setup.reportStatus(-54);  // a read-only file: the table's message, as before
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 2u);
}

TEST_F(SaveAsTest, RefusalsComeAfterTheCancelCheck) {
    // The fourth row fixes the order: a template with a cancelled dialog answers userCanceledErr,
    // where a template check made earlier would have answered kMsgTemplatesDocument.
    const struct {
        const char* name;
        bool templateDocument;
        const char* chosen;
        OSErr status;
        int writes;
    } cases[] = {
        {"template as a document", true, "C:\\t\\grid.svx", kMsgTemplatesDocument, 0},
        {"document as a template", false, "C:\\t\\grid.skp", kMsgNotATemplatesDocument, 0},
        {"template as a template", true, "C:\\t\\grid.skp", noErr, 1},
        {"cancelled template", true, "", userCanceledErr, 0},
        {"another open document's file", false, "C:\\t\\other.svx", kMsgSaveOverOpenDocument, 0},
        {"its own file", false, "C:\\t\\mine.svx", noErr, 1},
    };
    // Stays open through all rows, which is what makes other.svx a conflict in the fifth one.
    Open("C:\\t\\other.svx");
    for (const auto& c : cases) {
        // A fresh document for each row, so neither the template mark nor the path of an earlier
        // save carries over.
        Document* document = Open("C:\\t\\mine.svx");
        if (c.templateDocument) MakeTemplate(document);
        D().chosen = c.chosen;
        // SetUp clears the record once for the whole test, not between rows.
        D().writes = 0;
        EXPECT_EQ(Doc_Save(document, false, false, 0), c.status) << c.name;
        EXPECT_EQ(D().writes, c.writes) << c.name;
        // Without this the next row would open a second document bound to mine.svx, and the last
        // row would no longer be about a document's own file.
        Document_ForgetBinding(document);
        Document_Unlink(document);
        delete document;
    }
}

TEST_F(SaveAsTest, LossyTypesAskFirstUnlessWarningsAreOff) {
    UiRecorder recorder;
    ScopedUiRecorder scope(recorder);
    std::string shown;
    // Queues the reply to one coming dialog, so it has to be called before the save. The button is
    // captured by value because the parameter is gone when the script runs; the text goes out
    // through the reference.
    auto answer = [&](int32_t button) {
        recorder.modalScripts.push_back([&shown, button](HWND dialog) {
            char text[512] = {};
            GetDlgItemTextA(dialog, 4, text, sizeof text);
            shown = text;
            // Posted, not sent, so the dialog handles the button after the script has returned and
            // not in the middle of it.
            PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(button), 0);
        });
    };
    Document* document = Open();
    // A Molfile is not lossless but can be read back, which selects the "not a native file"
    // wording; the PNG further down fails both tests and gets "cannot be reopened".
    D().chosen = "C:\\t\\benzene.mol";
    answer(IDCANCEL);
    EXPECT_EQ(Doc_Save(document, false, false, 0), userCanceledErr);
    EXPECT_EQ(shown, "\"benzene.mol\" is not a native Skelvane Quellon file. Some aspects of your drawing might not be "
                     "saved accurately. Continue saving anyway?");
    // Cancelling the warning ends the save before the writer is called, although the file dialog
    // itself was confirmed.
    EXPECT_EQ(D().writes, 0);

    D().chosen = "C:\\t\\picture.png";
    answer(IDOK);
    EXPECT_EQ(Doc_Save(document, false, false, 0), noErr);
    EXPECT_EQ(shown, "\"picture.png\" cannot be reopened by Skelvane Quellon. Continue saving anyway?");
    EXPECT_EQ(D().writes, 1);

    g_warnings = false;
    // Emptied so that the text of the PNG warning cannot be mistaken for a new one.
    shown.clear();
    D().chosen = "C:\\t\\benzene.mol";
    EXPECT_EQ(Doc_Save(document, false, false, 0), noErr);
    EXPECT_TRUE(shown.empty()) << "no dialog while the warnings are off";
    EXPECT_EQ(D().writes, 2);

    D().chosen = "C:\\t\\kept.svx";
    g_warnings = true;
    EXPECT_EQ(Doc_Save(document, false, false, 0), noErr) << "native types need no warning";
    // Both queued replies were used up by the two warnings above.
    EXPECT_TRUE(recorder.modalScripts.empty());
}

TEST_F(SaveAsTest, DocumentClosedWhileTheDialogIsUpIsCancelled) {
    Document* document = Open();
    // The dialog deletes this document and still answers noErr with a path, so the cancelled
    // status must come from Doc_Save finding the document gone. The local pointer must not be used
    // after the call.
    D().closeDuring = document;
    D().chosen = "C:\\t\\gone.svx";
    EXPECT_EQ(Doc_Save(document, false, false, 0), userCanceledErr);
    EXPECT_EQ(D().writes, 0);
}

TEST(SaveAsTypes, LosslessAndReadableTypes) {
    for (const char* code : {"SKLS", "sKLS", "SKLT", "sKLT", "SvxM", "PICT", "PIC4", "WMFL"})
        EXPECT_TRUE(FileType_IsLossless(TypeCode_FromText(code))) << code;
    // mMOL appears here and again among the readable types below, while PNGf fails both checks:
    // the two cases that LossyTypesAskFirstUnlessWarningsAreOff sees as different warnings.
    for (const char* code : {"mMOL", "PNGf", "TEXT"})
        EXPECT_FALSE(FileType_IsLossless(TypeCode_FromText(code))) << code;
    // The structure formats File > Open reads back; pictures it does not.
    for (const char* code : {"mMOL", "mRXN", "SvCt", "SKF1", "SKFQ", "msiM", "cSmd", "SK35"})
        EXPECT_TRUE(FileType_IsReadable(TypeCode_FromText(code))) << code;
    for (const char* code : {"PNGf", "GIFf", "TIFF", "EPSF"})
        EXPECT_FALSE(FileType_IsReadable(TypeCode_FromText(code))) << code;
}

} // namespace

namespace {

TEST_F(SaveAsTest, NativeSaveWritesTheInterchangeFormThroughATemporaryFile) {
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "menus-saveas-benzene.svx";
    // A file left by an earlier run could otherwise satisfy the header check without anything
    // having been written.
    DeleteFileA(path.c_str());
    Document* document = Open();
    SVDrawing* page = document->Drawings()[0].get();
    SVAtom* a = page->CreateAtom(DPoint{0, 0}, nullptr, -1);
    SVAtom* b = page->CreateAtom(DPoint{0, 450}, nullptr, -1);
    page->CreateBond(a, b, 1, 1, -1, -1, -1);
    // Set so that the later check on IsModified shows that the save cleared it.
    document->SetModified();
    SaveAs_Services().writeFile = nullptr; // the program's own writer
    D().chosen = path;
    ASSERT_EQ(Doc_Save(document, false, false, 0), noErr);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char header[8] = {};
    DWORD got = 0;
    ReadFile(file, header, sizeof header, &got, nullptr);
    CloseHandle(file);
    // Built with the count of bytes read, because the eight header bytes fill the array and leave
    // no terminating zero.
    EXPECT_EQ(std::string(header, got), "VjSV0100");
    EXPECT_EQ(Document_GetStorageState(document), kStorageFile);
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(document->FileSpec()->GetFullPath(), path);
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA((std::string(folder) + "SV_Temp.*").c_str(), &found);
    // FindFirstFile fails when nothing matches, so the invalid handle is the wanted result; only a
    // valid one has to be closed.
    EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "no temporary file is left";
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
    Document_ForgetBinding(document);
    Document_Unlink(document);
    delete document;
    DeleteFileA(path.c_str());
}

} // namespace

namespace {

using namespace dialog_user;

// The whole way through the system's Save dialog: the user picks the Molfile filter, sets line
// feeds in its Options..., types a bare name and saves; the writer gets the Molfile type and name.
TEST_F(SaveAsTest, TheFormatAndOptionsChosenInTheSystemDialogReachTheWriter) {
    TempFolder folder;
    char startFolder[MAX_PATH] = {};
    // The system's file dialog can change the current directory of the process, so it is noted
    // here and set back after the save.
    GetCurrentDirectoryA(MAX_PATH, startFolder);
    const int32_t lineEnds = Prefs_App().textFileEol;
    // Starts from a value other than the expected 1, so the result can only come from the choice
    // made in the options dialog.
    Prefs_App().textFileEol = 2;
    // A Molfile is a lossy type: with warnings on, its warning would take the script meant for the
    // options dialog.
    g_warnings = false;
    Document* document = Open();
    SaveAs_Services().saveDialog = nullptr; // the system's dialog
    // Static, so the writer's lambda can reach them without a capture. They keep their values
    // between repeated runs and are therefore cleared by hand.
    static TypeCode writtenType = 0;
    static std::string writtenPath;
    writtenType = 0;
    writtenPath.clear();
    SaveAs_Services().writeFile = [](Document*, SvSelection*, TypeCode type, VwFileSpec& spec, bool) {
        writtenType = type;
        writtenPath = spec.GetFullPath();
        return noErr;
    };

    UiRecorder recorder;
    ScopedUiRecorder scope(recorder);
    std::string optionsTitle;
    // Queued beforehand, because the options dialog is modal and opens while the Save dialog is
    // still running inside Doc_Save.
    recorder.modalScripts.push_back([&](HWND options) {
        optionsTitle = TextOf(options);
        Click(GetDlgItem(options, 5)); // "Line Feed"
        Click(GetDlgItem(options, IDOK));
    });
    // No extension is typed; ".mol" has to be added because of the chosen filter, which the last
    // check looks at.
    const std::string base = folder.Path() + "ethane";
    OSErr status = noErr;
    {
        // The steps run in this order with waits between them: the filter comes before Options...,
        // since the chosen format decides which options open. The comma operator makes each step
        // answer true whatever its helper returns.
        DialogScript script({[](HWND d) { return PickFilter(d, "MDL Molfile (*.mol)"), true; }, Wait(3),
                             [](HWND d) { return Click(TemplateButton(d, kFileDialogOptionsButton)), true; }, Wait(4),
                             [&](HWND d) { return TypeName(d, base), true; }, Wait(2),
                             [](HWND d) { return Click(Control(d, IDOK)), true; }});
        status = Doc_Save(document, false, false, 0);
    }
    SetCurrentDirectoryA(startFolder);
    // Copied and put back before the first ASSERT, which leaves the test on failure and would pass
    // the changed preference on to later tests.
    const int32_t chosenLineEnds = Prefs_App().textFileEol;
    Prefs_App().textFileEol = lineEnds;
    ASSERT_EQ(status, noErr);
    EXPECT_EQ(optionsTitle, "Text File Options") << "Options... opens the Molfile's options";
    EXPECT_EQ(chosenLineEnds, 1) << "line feeds chosen there";
    EXPECT_EQ(writtenType, TypeCode_FromText("mMOL"));
    EXPECT_EQ(writtenPath, base + ".mol");
}

} // namespace
