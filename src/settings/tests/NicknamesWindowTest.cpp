// The program's nickname table as a user meets it: the nickname file of the items folder read
// at start, re-read only when it changed, written back safely; and nicknames typed as atom
// labels in a document window expanding to their groups in the structure's formula.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "analysis/ChemicalAnalysis.h"
#include "analysis/tests/window/RedrawCheck.h"
#include "clipboard/CopyPaste.h"
#include "clipboard/ExportByType.h"
#include "core/kvIsotopes.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "drawing/ViewTransform.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/Event.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "palettes/hotkeys/HotKeys.h"
#include "document/selection/SelectionKinds.h"
#include "app/ToolState.h"
#include "analysis/DefineNickname.h"
#include "settings/NicknameCommands.h"
#include "settings/NicknameListDialog.h"
#include "settings/Nicknames.h"
#include "settings/Preferences.h"
#include "settings/tools/NicknameSource.h"
#include "app/CommandRegistry.h"
#include "text/LabelParser.h"
#include "text/SVText.h"
#include "text/TextEditing.h"
#include "text/portable/NicknameGroups.h"

namespace {

// Tests the global nickname table from two sides: through its file, which is read, merged and
// written back, and through a document window that receives real window messages. One fixture
// brings the table, the file, the element data and the items folder to a known state; a second
// builds on it with the frame, the commands and an open document. Dialogs are modal, so a test
// queues a function in recorder.modalScripts before sending the command that opens one. Alerts
// collect in recorder.events, and recorder.answers supplies the replies. Much of this state is
// global, so TearDown has to put it back.
int16_t ReadIsotopes(bool* force, std::string* text) {
    // Binary mode hands the bytes over without line-end conversion. If the file does not open, the
    // text is empty and the result is still 0.
    std::ifstream in(SKELVANE_ISOTOPES_TABLE, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    *text = out.str();
    *force = true;
    return 0;
}

std::string TempItemsFolder() {
    char buffer[MAX_PATH];
    GetTempPathA(MAX_PATH, buffer);
    // The name ends with a backslash, so callers can append a file name directly.
    const std::string folder = std::string(buffer) + "settings_tests nicknames\\";
    // Fails when the folder is already there, which is as good as creating it, so the result is
    // ignored.
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// The table, its file and the items folder of one test: the shipped file copied in (or not).
class NicknameFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvIsotopeTableHost host;
        host.readIfNewer = ReadIsotopes;
        // The host supplies the table's text, so it has to be set before Elements_Load asks for
        // it. Formulas and element symbols in labels depend on these elements.
        Elements_SetHost(host);
        Elements_Clear();
        ASSERT_EQ(Elements_Load(), 0);
        savedItems_ = Prefs_App().itemsPath;
        folder_ = TempItemsFolder();
        // Set before the first use of Nicknames_FilePath, which names a file in the items folder;
        // otherwise the delete below would hit the user's own nickname file.
        Prefs_App().itemsPath = folder_;
        DeleteFileA(Nicknames_FilePath().c_str());
        Nicknames_Table().Clear();
        // Emptying the table is not enough: the tests also count on the unchanged-file check and
        // the message told once a run starting afresh.
        Nicknames_ResetForTest();
        Ui_SetRecorder(&recorder);
    }
    void TearDown() override {
        // The recorder is a member of this fixture, so the global pointer to it must go before the
        // fixture does.
        Ui_SetRecorder(nullptr);
        // Done while itemsPath still names the test folder. The folder can be removed only once
        // this file is gone, and the user's path comes back after both.
        DeleteFileA(Nicknames_FilePath().c_str());
        RemoveDirectoryA(folder_.c_str());
        Prefs_App().itemsPath = savedItems_;
        Nicknames_Table().Clear();
        Nicknames_ResetForTest();
        // This refers to a global pointer; cleared, it cannot carry this test's nickname table
        // into a later test.
        Labels_NicknameTable() = nullptr;
        Elements_Clear();
        Elements_SetHost(kvIsotopeTableHost{});
    }
    void InstallShippedFile() {
        // FALSE lets the copy replace an existing file, so this also works after WriteFile has put
        // other bytes there.
        ASSERT_TRUE(CopyFileA(SKELVANE_NICKNAME_FILE, Nicknames_FilePath().c_str(), FALSE));
    }
    void WriteFile(const std::string& bytes) {
        // The unnamed stream closes at the end of the statement, so the bytes are written out
        // before the caller touches or reads the file.
        std::ofstream(Nicknames_FilePath(), std::ios::binary | std::ios::trunc) << bytes;
    }
    // Moves the file's write time, as another instance's save does.
    void Touch(int seconds) {
        HANDLE h = CreateFileA(Nicknames_FilePath().c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        // An ASSERT in a helper returns from the helper alone; the calling test goes on with its
        // next line.
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        FILETIME t{};
        GetFileTime(h, nullptr, nullptr, &t);
        // A FILETIME is two 32-bit halves counting 100-nanosecond steps. Joining them lets the
        // addition carry into the high half; one second is 10,000,000 steps, so Touch(5) adds
        // 50,000,000.
        ULARGE_INTEGER v{{t.dwLowDateTime, t.dwHighDateTime}};
        v.QuadPart += uint64_t(seconds) * 10000000;
        t.dwLowDateTime = v.LowPart, t.dwHighDateTime = v.HighPart;
        SetFileTime(h, nullptr, nullptr, &t);
        CloseHandle(h);
    }
    size_t Alerts() const { return recorder.Count(UiEvent::kAlert); }

    UiRecorder recorder;
    std::string folder_, savedItems_;
};

TEST_F(NicknameFileTest, TheFileIsReadWhenItChangedAndMergedIntoTheTable) {
    EXPECT_EQ(Nicknames_ReadIfChanged(), -43) << "no file yet";
    EXPECT_EQ(Alerts(), 0u) << "a missing file is silent";
    InstallShippedFile();
    ASSERT_EQ(Nicknames_ReadIfChanged(), 0);
    // Kept for the count after writing: Ph is erased and merged back, which leaves the number as
    // it was, and Mx adds one.
    const uint32_t shipped = Nicknames_Table().Count();
    EXPECT_GE(shipped, 30u);
    ASSERT_NE(Nicknames_Table().Find("Ph"), nullptr);
    NicknameDefinition found;
    // The search takes the longest name that begins the text: in "TBSO" that is "TBS", with the O
    // left over for the label to read on its own.
    ASSERT_TRUE(Nicknames_FindLongestPrefix("TBSO", &found));
    EXPECT_EQ(found.name, "TBS");

    // Unchanged file: nothing is read, so an erased entry stays erased until the file changes.
    Nicknames_Table().Erase("Ph");
    EXPECT_EQ(Nicknames_ReadIfChanged(), 0);
    EXPECT_EQ(Nicknames_Table().Find("Ph"), nullptr);
    // Five seconds is far more than the file system's time resolution, so the file surely counts
    // as changed.
    Touch(5);
    EXPECT_EQ(Nicknames_ReadIfChanged(), 0);
    EXPECT_NE(Nicknames_Table().Find("Ph"), nullptr) << "a changed file is merged in";
    EXPECT_EQ(Alerts(), 0u);

    // Writing replaces the file whole; what another instance reads back is the table.
    Nickname mine = *Nicknames_Table().Find("Me");
    // Works on a copy, so "Me" stays in the table and the renamed entry is an addition.
    mine.definition.name = "Mx";
    Nicknames_Table().Insert(mine);
    ASSERT_EQ(Nicknames_Write(), 0);
    NicknameStore other;
    std::ifstream in(Nicknames_FilePath(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string file = bytes.str();
    // Parsed into a separate store, as another instance would, so the comparison does not lean on
    // the table that was just written.
    EXPECT_EQ(NicknameFile_Read(reinterpret_cast<const uint8_t*>(file.data()), file.size(), other.MutableEntries()).status, 0);
    EXPECT_EQ(other.Count(), shipped + 1);
    EXPECT_NE(other.Find("Mx"), nullptr);
    // The write uses a ".new" file beside the real one; finding it afterwards would mean the
    // replacement was not completed.
    EXPECT_EQ(GetFileAttributesA((Nicknames_FilePath() + ".new").c_str()), INVALID_FILE_ATTRIBUTES)
        << "no temporary file is left";
}

TEST_F(NicknameFileTest, CorruptAndLockedFilesAreToldAndLoseNothing) {
    WriteFile("");
    EXPECT_EQ(Nicknames_ReadIfChanged(), 0) << "an empty file holds no nicknames";
    EXPECT_EQ(Alerts(), 0u);

    WriteFile("SKLVXXXX\0\0\0\0");
    // Moves the time so that the rewritten file differs from the one read just before, even if
    // both writes fell within the same clock step.
    Touch(10);
    EXPECT_EQ(Nicknames_ReadIfChanged(), 657);
    ASSERT_EQ(Alerts(), 1u);
    EXPECT_EQ(recorder.events.back().text, "The Nicknames file appears to be corrupted.");
    // The same bad contents with a new time: the file is read again and gives 657 again, but the
    // alert count stays at 1.
    Touch(20);
    EXPECT_EQ(Nicknames_ReadIfChanged(), 657);
    EXPECT_EQ(Alerts(), 1u) << "a wrong header is told once a run";

    // A cut record: the records before it stay, and it is told every time.
    InstallShippedFile();
    std::ifstream in(Nicknames_FilePath(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The reader is closed before WriteFile truncates and rewrites the same path.
    in.close();
    WriteFile(bytes.str().substr(0, bytes.str().size() / 2));
    Touch(30);
    EXPECT_EQ(Nicknames_ReadIfChanged(), 657);
    EXPECT_EQ(Alerts(), 2u);
    // No earlier file in this test held nicknames, so these entries come from the whole records in
    // front of the cut.
    EXPECT_GT(Nicknames_Table().Count(), 5u);

    // A file another program holds open without sharing cannot be written: message 658.
    HANDLE held = CreateFileA(Nicknames_FilePath().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(Nicknames_CheckWritable());
    ASSERT_EQ(Alerts(), 3u);
    EXPECT_EQ(recorder.events.back().text,
              "\"VH Skelvane Nicknames.dat\" file is locked or cannot be written.  Changes will not be saved.");
    EXPECT_NE(Nicknames_Write(), 0) << "the failure is the result";
    // Releasing the handle is the one thing that changes between the refused check and the
    // accepted one.
    CloseHandle(held);
    EXPECT_TRUE(Nicknames_CheckWritable());
    // With no file at all the check must still say yes, since a first save creates the file.
    DeleteFileA(Nicknames_FilePath().c_str());
    EXPECT_TRUE(Nicknames_CheckWritable());
    EXPECT_EQ(GetFileAttributesA(Nicknames_FilePath().c_str()), INVALID_FILE_ATTRIBUTES)
        << "the check leaves no file behind";
}

// Labels typed with the text tool on atoms drawn in a document window of the frame.
class NicknameLabelWindowTest : public NicknameFileTest {
protected:
    // The frame is shared by the tests of this suite: each SetUp makes sure that it exists, and it
    // is destroyed once, after the last test.
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        // The base goes first, because it points the items folder at the test's own. The services
        // and commands come before the document, and the shipped file is in place before
        // Nicknames_Install, which reads it as at program start.
        NicknameFileTest::SetUp();
        docwin::EnsureFrame();
        Text_InstallServices();
        Export_InstallServices();
        Clipboard_InstallCommands();
        NicknameCommands_Install();
        DefineNickname_Install();
        ToolState_Reset();
        InstallShippedFile();
        Nicknames_Install(); // as the program's start does
        document = docwin::NewWindow();
        // The lines below dereference the document. TearDown still runs after a failure here, so
        // it checks for null.
        ASSERT_NE(document, nullptr);
        Document_SetTool(document, TypeToolText, 0);
        window = document->Port()->window;
        page = Document_DrawingAreaRect(*document);
        origin = Port_GetOrigin(document->Port());
    }
    void TearDown() override {
        // Undone in reverse: text editing ends while its document is still open, the documents
        // close, Pump handles messages still queued, and only then does the base empty the table
        // that their labels were read with.
        Event_SetSource(nullptr);
        if (document) Document_EndTextEditing(document);
        docwin::CloseDocuments();
        docwin::Pump();
        NicknameFileTest::TearDown();
    }
    // The port's origin turns a point of the client area into a drawing pixel, and the view turns
    // that into document units. DPoint takes the vertical value first, the reverse of POINT.
    DPoint DocOf(POINT client) const {
        const SVViewTransform& view = *document->CurrentDrawing()->View();
        return DPoint{View_PixelToDocY(view, client.y + origin.v), View_PixelToDocX(view, client.x + origin.h)};
    }
    void Click(POINT client) {
        POINT screen = client;
        // The scripted source works in screen coordinates, while the button-down message carries
        // client ones.
        ClientToScreen(window, &screen);
        ScriptedEventSource script(5000, 10);
        Event_SetSource(&script);
        script.SetCursorPos(screen);
        // The release is queued before the press is sent. SendMessageA returns only when the press
        // has been handled, so a handler that follows the mouse until release must find the
        // release already waiting.
        script.Post(WM_LBUTTONUP, window, screen);
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
        // The script is a local object, so the global source must stop pointing at it before this
        // function returns.
        Event_SetSource(nullptr);
        document->CommitPendingUndo();
    }
    void Type(const std::string& keys) {
        // Each character is cast to an unsigned byte when sent; a plain char above 127 could
        // otherwise be sign-extended into a different WPARAM.
        for (char c : keys)
            SendMessageA(window, WM_CHAR, static_cast<uint8_t>(c), 1);
        SendMessageA(window, WM_CHAR, 27, 1); // Escape ends the edit
        document->CommitPendingUndo();
    }
    // Two atoms at the window points, bonded by a single bond, and shown.
    std::pair<SVAtom*, SVAtom*> BondedPair(POINT a, POINT b) {
        SVDrawing* drawing = document->CurrentDrawing();
        // Atoms start as carbons, so a fresh pair with a single bond reads as ethane until a label
        // changes it.
        SVAtom* first = drawing->CreateAtom(DocOf(a), nullptr, -1);
        SVAtom* second = drawing->CreateAtom(DocOf(b), nullptr, -1);
        // Without both atoms no bond is made; the pair is still returned, so a caller can test it
        // for null.
        if (first && second) drawing->CreateBond(first, second, 1, 1, -1, -1, -1);
        document->CommitPendingUndo();
        docwin::Show(document);
        return {first, second};
    }
    // Types the label on the given atom with the text tool.
    void Label(SVAtom* atom, POINT at, const std::string& text) {
        Click(at);
        // Makes sure that the click opened an edit on this very atom; otherwise the keys would go
        // to another label or be taken as hot keys.
        ASSERT_EQ(document->ActiveText() ? document->ActiveText()->OwnerAtom() : nullptr, atom);
        Type(text);
    }
    // The nickname typed as the label of a methyl's neighbour drawn below the window point: the
    // pair's formula, and how many problems its analysis finds.
    std::string FormulaOnMethyl(POINT a, const std::string& nickname, size_t* problems = nullptr) {
        // Earlier steps may have left a fragment selected and the lasso active, so both are reset
        // before the label is typed.
        document->UnselectAllQuietly();
        Document_SetTool(document, TypeToolText, 0);
        // 120 pixels below the given point, which keeps the new pair clear of what the test drew
        // there.
        const POINT d1{a.x, a.y + 120}, d2{a.x + 50, a.y + 120};
        const auto [methyl, group] = BondedPair(d1, d2);
        Label(group, d2, nickname);
        // The selection holds just the two atoms and the methyl's bonds, so the rest of the
        // drawing adds nothing to the formula.
        SVObjectSet pair{methyl, group};
        for (SVBond* bond : methyl->bonds) pair.insert(bond);
        SvSetSelection selection(document->CurrentDrawing(), true, pair);
        ChemicalAnalysis analysis(selection, false);
        std::string formula, faces;
        analysis.GetFormula(formula, faces);
        // Asked after GetFormula, on the same analysis object, so the count belongs to the formula
        // returned.
        if (problems) *problems = analysis.ProblemCount();
        return formula;
    }
    // Analyses every object of the current drawing. Hydrogens that are not drawn are counted too,
    // so two bare bonded carbons give C2H6.
    std::string Formula() {
        SVObjectSet all;
        for (SVObject* o : document->CurrentDrawing()->Objects())
            all.insert(o);
        SvSetSelection selection(document->CurrentDrawing(), true, all);
        ChemicalAnalysis analysis(selection, false);
        std::string text, faces;
        analysis.GetFormula(text, faces);
        return text;
    }

    Document* document = nullptr;
    HWND window = nullptr;
    Rect page;
    Point origin;
};

TEST_F(NicknameLabelWindowTest, TypedNicknamesExpandToTheirGroupsInTheFormula) {
    // Two bonded carbons: the left one becomes Ph, the right one NMe2, whose bond meets its N
    // (N,N-dimethylaniline, C8H11N).
    const POINT a{page.left - origin.h + 220, page.top - origin.v + 160};
    const POINT b{a.x + 60, a.y};
    SVDrawing* drawing = document->CurrentDrawing();
    const auto [left, right] = BondedPair(a, b);
    ASSERT_TRUE(left && right);
    // The starting point: each carbon is filled up with three hydrogens.
    EXPECT_EQ(Formula(), "C2H6");

    // The right carbon's label replaces it by N with two methyls; with the left methyl that makes
    // C3H9N.
    Label(right, b, "NMe2");
    EXPECT_EQ(Formula(), "C3H9N");
    Label(left, a, "Ph");
    // A nickname is expanded for the analysis, not in the drawing, which keeps its two atoms and
    // one bond.
    EXPECT_EQ(drawing->KindList(SVObjectKind::Bond).size(), 1u);
    EXPECT_EQ(drawing->KindList(SVObjectKind::Atom).size(), 2u);
    for (SVAtom* atom : {left, right}) {
        auto* text = dynamic_cast<SVText*>(atom->LabelObject());
        ASSERT_NE(text, nullptr);
        // A label may have no parser at this moment; updating the atom makes it read its text
        // again. Status 0 then means that the whole label was understood.
        if (!text->Parser()) atom->Update();
        auto* parser = dynamic_cast<LabelParser*>(text->Parser());
        ASSERT_NE(parser, nullptr);
        EXPECT_EQ(parser->GetStatus(), 0) << text->Characters();
    }
    EXPECT_EQ(Formula(), "C8H11N") << "N,N-dimethylaniline";
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    docwin::Show(document);
    ASSERT_TRUE(Window_SavePng(Window_CapturePixels(window), SKELVANE_SETTINGS_SHOTS, "nickname-labels-ph"));

    // Another nickname on the same atom: tert-butyldimethylsilyl-N,N-dimethylamine.
    Label(left, a, "TBS");
    // TBS brings C6H15Si and the NMe2 side C2H6N, which together make C8H21NSi.
    EXPECT_EQ(Formula(), "C8H21NSi");
    docwin::Show(document);
    ASSERT_TRUE(Window_SavePng(Window_CapturePixels(window), SKELVANE_SETTINGS_SHOTS, "nickname-labels-tbs"));
}

// What the user does in the list dialog: select a row, then press buttons in turn.
struct ListScript {
    std::string select;           // name of the row to select (none: keep the dialog's choice)
    std::vector<int32_t> presses; // items pressed in turn
    // The rows as they were when the dialog opened, before the presses.
    std::vector<std::string> rows;
    bool deleteEnabled = false, pasteEnabled = false;
    std::string shot;
    // Stays false if the dialog never came up, which tells a missing dialog apart from an empty
    // list.
    bool ran = false;
    // After the presses: the rows and buttons as the user then sees them.
    int rowsAfter = -1;
    // Begin as true, and the row count as -1, so a test expecting disabled buttons and no rows
    // fails if Look never ran.
    bool deleteAfter = true, pasteAfter = true;
    void Look(HWND dialog) {
        rowsAfter = int(SendMessageA(GetDlgItem(dialog, kNicknameListItem), LB_GETCOUNT, 0, 0));
        deleteAfter = IsWindowEnabled(GetDlgItem(dialog, kNicknameDeleteItem));
        pasteAfter = IsWindowEnabled(GetDlgItem(dialog, kNicknamePasteItem));
    }
    // Called while the dialog is open. It notes the rows, selects one, notes the buttons, takes
    // the picture if asked, and then presses the buttons.
    void operator()(HWND dialog) {
        ran = true;
        HWND list = GetDlgItem(dialog, kNicknameListItem);
        const int count = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // LB_GETTEXT copies the whole row without a length limit, so the names listed must be
            // shorter than 80 characters.
            char text[80] = {};
            SendMessageA(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
            rows.push_back(text);
        }
        // With an empty or unknown name nothing matches, and the row the dialog chose itself stays
        // selected.
        const auto at = std::find(rows.begin(), rows.end(), select);
        if (at != rows.end()) {
            SendMessageA(list, LB_SETCURSEL, WPARAM(at - rows.begin()), 0);
            // LB_SETCURSEL changes the selection without telling the parent, so the notification a
            // user's click would cause is sent by hand.
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kNicknameListItem, LBN_SELCHANGE), LPARAM(list));
        }
        deleteEnabled = IsWindowEnabled(GetDlgItem(dialog, kNicknameDeleteItem));
        pasteEnabled = IsWindowEnabled(GetDlgItem(dialog, kNicknamePasteItem));
        // The window is painted at once, so the picture shows the new selection.
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        if (!shot.empty()) Window_SavePng(Window_CapturePixels(dialog), SKELVANE_SETTINGS_SHOTS, shot);
        // Items 1, 2 and Paste end the dialog, so they are posted and handled after this function
        // has returned. Delete is sent directly, so its effect is complete when Look runs below.
        for (int32_t item : presses)
            if (item == 1 || item == 2 || item == kNicknamePasteItem)
                PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(dialog, item)));
            else
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(dialog, item)));
        Look(dialog);
    }
};

TEST_F(NicknameLabelWindowTest, ListNicknamesDeletesANicknameAndPastesOne) {
    const POINT a{page.left - origin.h + 220, page.top - origin.v + 160};
    SVDrawing* drawing = document->CurrentDrawing();
    // The left atom gets the label; its neighbour stays a carbon and counts as a methyl.
    SVAtom* atom = BondedPair(a, POINT{a.x + 60, a.y}).first;
    Label(atom, a, "Ph");
    EXPECT_EQ(Formula(), "C7H8") << "toluene";

    // Delete "Ph": confirmed, the table loses it, the label no longer reads, the file follows.
    ListScript deletion;
    deletion.select = "Ph";
    deletion.presses = {kNicknameDeleteItem, 1}; // Delete, then Done
    deletion.shot = "nickname-list";
    // std::ref, because the queue would otherwise hold a copy, and rows, ran and the button states
    // would be lost to the test.
    recorder.modalScripts.push_back(std::ref(deletion));
    // Handled by the frame as a menu choice would be; the call comes back after the modal dialog
    // has closed.
    SendMessageA(App_FramePort()->window, WM_COMMAND, kCmdListNicknames, 0);
    docwin::Pump();
    EXPECT_TRUE(deletion.ran);
    // The rows were collected before the deletion, so there is one more than the table holds now.
    EXPECT_EQ(deletion.rows.size(), size_t(Nicknames_Table().Count() + 1));
    EXPECT_TRUE(deletion.deleteEnabled);
    EXPECT_TRUE(deletion.pasteEnabled) << "a document is open";
    // Searches from the end, so it finds the latest alert even when other events were recorded
    // after it.
    const auto alert = std::find_if(recorder.events.rbegin(), recorder.events.rend(),
                                    [](const UiEvent& e) { return e.kind == UiEvent::kAlert; });
    ASSERT_NE(alert, recorder.events.rend());
    EXPECT_EQ(alert->text, "Are you sure you want to delete the nickname \"Ph\"?");
    EXPECT_EQ(Nicknames_Table().Find("Ph"), nullptr);
    auto* parser = dynamic_cast<LabelParser*>(static_cast<SVText*>(atom->LabelObject())->Parser());
    ASSERT_NE(parser, nullptr);
    EXPECT_NE(parser->GetStatus(), 0) << "the label is read again without the nickname";
    NicknameStore written;
    std::ifstream in(Nicknames_FilePath(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string file = bytes.str();
    NicknameFile_Read(reinterpret_cast<const uint8_t*>(file.data()), file.size(), written.MutableEntries());
    EXPECT_EQ(written.Find("Ph"), nullptr);
    // Equal counts show that the file lost just the deleted entry and kept the others.
    EXPECT_EQ(written.Count(), Nicknames_Table().Count());

    // Paste "Et": the dialog ends, the name goes on the clipboard as text and the Paste command
    // brings it into the document.
    const size_t before = drawing->Objects().size();
    ListScript paste;
    paste.select = "Et";
    paste.presses = {kNicknamePasteItem};
    recorder.modalScripts.push_back(std::ref(paste));
    // Cleared first, so the 52 found below cannot be left over from an earlier command.
    CommandHandler_SetLastCommandId(0);
    SendMessageA(App_FramePort()->window, WM_COMMAND, kCmdListNicknames, 0);
    docwin::Pump();
    EXPECT_EQ(CommandHandler_LastCommandId(), 52) << "the Paste command ran";
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE clip = GetClipboardData(CF_TEXT);
    // GetClipboardData may give null, which must not be locked; the comparison then fails on an
    // empty text instead of crashing.
    const char* clipText = clip ? static_cast<const char*>(GlobalLock(clip)) : nullptr;
    EXPECT_STREQ(clipText ? clipText : "", "Et") << "the name is on the clipboard as text";
    if (clipText) GlobalUnlock(clip);
    CloseClipboard();
    EXPECT_GT(drawing->Objects().size(), before) << "Paste put the name into the document";
    // The name may arrive as an atom's label or as a free text object, so both kinds are searched
    // and either one counts.
    bool pasted = false;
    for (SVObject* o : drawing->KindList(SVObjectKind::Atom))
        if (auto* text = dynamic_cast<SVText*>(static_cast<SVAtom*>(o)->LabelObject()))
            pasted = pasted || text->Characters() == "Et";
    for (SVObject* o : drawing->KindList(SVObjectKind::Text))
        pasted = pasted || static_cast<SVText*>(o)->Characters() == "Et";
    EXPECT_TRUE(pasted) << "the pasted text is the name";
    docwin::Show(document);
    ASSERT_TRUE(Window_SavePng(Window_CapturePixels(window), SKELVANE_SETTINGS_SHOTS, "nickname-pasted"));
    // The list index remembers the row last used; it is compared with the position of "Et" among
    // the rows the dialog showed.
    EXPECT_EQ(Nicknames_ListIndex(), int32_t(std::find(paste.rows.begin(), paste.rows.end(), "Et") - paste.rows.begin()));
}

TEST_F(NicknameFileTest, DeletingTheLastNicknameLeavesAnEmptyListAndTheChooseDialogAnswersItsName) {
    Nickname only = NicknameSource_Fragment("Qq", "CC", 20.0);
    Nicknames_Table().Insert(only);
    // Row 0 is the single nickname, so the script can leave its selection empty and still delete
    // the right one.
    Nicknames_ListIndex() = 0;
    ListScript deletion;
    deletion.presses = {kNicknameDeleteItem, 1};
    recorder.modalScripts.push_back(std::ref(deletion));
    std::string name;
    // The result 1 is the Done button posted by the script after Delete.
    EXPECT_EQ(NicknameDialog_Run(kNicknameListDialog, name), 1);
    EXPECT_EQ(deletion.rows, std::vector<std::string>{"Qq"});
    // Look runs after Delete and before the posted Done is handled, so this is the list as the
    // user sees it in the open dialog.
    EXPECT_EQ(deletion.rowsAfter, 0);
    EXPECT_FALSE(deletion.deleteAfter);
    EXPECT_FALSE(deletion.pasteAfter);
    EXPECT_EQ(Nicknames_Table().Count(), 0u);

    // Inserted again, because the deletion above emptied the table and the choose dialog needs a
    // row to offer.
    Nicknames_Table().Insert(only);
    ListScript cancel;
    cancel.select = "Qq";
    cancel.presses = {2};
    recorder.modalScripts.push_back(std::ref(cancel));
    // The row was selected before the cancel, so an empty answer shows that the button decides and
    // not the selection.
    EXPECT_EQ(Nicknames_Choose(), "") << "cancelled: no name";
    ListScript ok;
    ok.select = "Qq";
    ok.presses = {1};
    recorder.modalScripts.push_back(std::ref(ok));
    EXPECT_EQ(Nicknames_Choose(), "Qq");
}

// The "=" hot key over an atom asks for a nickname in the choose dialog and puts it on the atom
// under the pointer, one undo step named "Nickname"; a cancelled choice changes nothing.
TEST_F(NicknameLabelWindowTest, TheEqualsHotKeyPutsTheChosenNicknameOnTheAtomUnderThePointer) {
    const std::string hotKeys = folder_ + "VH Skelvane HotKeys.txt";
    ASSERT_TRUE(CopyFileA(SKELVANE_HOTKEY_FILE, hotKeys.c_str(), FALSE));
    struct Cleanup {
        std::string path;
        // Runs at the end of the test body, before TearDown, so the folder is empty when
        // RemoveDirectoryA is called. The global table is reset as well, so these keys do not
        // reach later tests.
        ~Cleanup() {
            DeleteFileA(path.c_str());
            HotKeys_Table() = HotKeyTable{};
        }
    } cleanup{hotKeys};
    // Comes after the copy, since the key definitions are to be read from the test's items folder.
    HotKeys_Install();
    // Replaces the text tool set by SetUp; with no label being edited, the "=" is taken as a hot
    // key and not as typed text.
    Document_SetTool(document, TypeToolBond, 1);
    const POINT a{page.left - origin.h + 220, page.top - origin.v + 160};
    const POINT b{a.x + 60, a.y};
    const auto [left, right] = BondedPair(a, b);
    ASSERT_TRUE(left && right);
    auto labelOf = [](SVAtom* atom) { return SVAtom::HasLabelText(atom) ? atom->Label()->Text() : std::string(); };

    ListScript cancel;
    cancel.select = "Ph";
    cancel.presses = {2};
    recorder.modalScripts.push_back(std::ref(cancel));
    // The hot key acts on the object under the pointer, so the move has to set the hover object
    // before the key is sent.
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(b.x, b.y));
    ASSERT_EQ(document->HoverObject(), right) << "the pointer rests on the right atom";
    SendMessageA(window, WM_CHAR, '=', 1);
    EXPECT_FALSE(cancel.rows.empty()) << "the choose dialog listed the nicknames";
    EXPECT_EQ(labelOf(right), "");
    // Formula and label are both checked, so a cancelled choice that still changed the atom would
    // be noticed.
    EXPECT_EQ(Formula(), "C2H6");

    ListScript choose;
    choose.select = "Ph";
    choose.presses = {1};
    recorder.modalScripts.push_back(std::ref(choose));
    // Sent again, so the second key does not depend on the hover object having outlived the first
    // dialog.
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(b.x, b.y));
    SendMessageA(window, WM_CHAR, '=', 1);
    document->CommitPendingUndo();
    EXPECT_EQ(labelOf(right), "Ph");
    EXPECT_EQ(labelOf(left), "") << "only the atom under the pointer";
    // The right carbon is now C6H5 and the left one is still CH3.
    EXPECT_EQ(Formula(), "C7H8") << "toluene";
    EXPECT_EQ(document->UndoCode(), 241) << "Undo Nickname";
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    docwin::Show(document);
    ASSERT_TRUE(Window_SavePng(Window_CapturePixels(window), SKELVANE_SETTINGS_SHOTS, "nickname-hot-key"));
    // A single Undo brings back the empty label and C2H6, so the whole change was one step.
    document->Undo();
    EXPECT_EQ(labelOf(right), "");
    EXPECT_EQ(Formula(), "C2H6");
}

// The list dialog draws the selected nickname in its preview: its atoms and bonds, an attachment
// point where it bonds, fitted into the item; another row draws another structure.
TEST_F(NicknameLabelWindowTest, TheListDialogPreviewsTheSelectedNickname) {
    struct Seen {
        size_t atoms = 0, bonds = 0, attachments = 0;
        int ink = 0;
        bool fits = false;
    };
    // Built here instead of being opened by a command, so the script can ask this object for its
    // preview drawing while it runs.
    EditShortCutDialog dialog(kNicknameListDialog);
    std::map<std::string, Seen> seen;
    // Selects one row by name and records what the preview holds and shows. It is called once for
    // each nickname inside the same open dialog.
    auto look = [&](HWND window, const std::string& name) {
        HWND list = GetDlgItem(window, kNicknameListItem);
        // The start index -1 searches the whole list, and the exact form keeps "Et" from matching
        // a longer name that begins with it.
        const LRESULT row = SendMessageA(list, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name.c_str()));
        // A failed ASSERT leaves the lambda but not the dialog script, which goes on to the next
        // name and still closes the dialog.
        ASSERT_NE(row, LB_ERR) << name;
        SendMessageA(list, LB_SETCURSEL, WPARAM(row), 0);
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(kNicknameListItem, LBN_SELCHANGE), LPARAM(list));
        HWND item = GetDlgItem(window, kNicknamePreviewItem);
        RedrawWindow(item, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        Seen& s = seen[name];
        SVDrawing* drawing = dialog.PreviewDrawing();
        ASSERT_NE(drawing, nullptr);
        for (SVObject* o : drawing->KindList(SVObjectKind::Atom)) {
            ++s.atoms;
            // The attachment point is an atom of the drawing too, so it is counted in atoms as
            // well as here.
            if (static_cast<SVAtom*>(o)->nodeType == 16) ++s.attachments;
        }
        s.bonds = drawing->KindList(SVObjectKind::Bond).size();
        // Measures what reached the screen, not only the drawing's objects: each dark pixel of the
        // item counts as ink.
        const WindowPixels shot = Window_CapturePixels(item);
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                s.ink += docwin::IsDark(shot, x, y, 0) ? 1 : 0;
        RECT r{};
        GetClientRect(item, &r);
        Rect bounds{};
        bool any = false;
        for (SVObject* o : drawing->Objects()) {
            const Rect b = o->GetPixelBounds();
            // The first object's bounds are taken as they are; joining them to the zero rectangle
            // would stretch the result to the corner at 0, 0.
            bounds = any ? Rect{std::min(bounds.top, b.top), std::min(bounds.left, b.left),
                                std::max(bounds.bottom, b.bottom), std::max(bounds.right, b.right)}
                         : b;
            any = true;
        }
        // Compares sizes, not positions, and asks for at least 10 pixels to spare in width and
        // height.
        s.fits = bounds.right - bounds.left <= r.right - 10 && bounds.bottom - bounds.top <= r.bottom - 10;
        Window_SavePng(shot, SKELVANE_SETTINGS_SHOTS, "nickname-preview-" + name);
    };
    recorder.modalScripts.push_back([&](HWND window) {
        look(window, "Ph");
        look(window, "Et");
        look(window, "TBS");
        // Posted, so the dialog closes after the script has returned and not while it is still
        // looking.
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(kItemOK, BN_CLICKED), 0);
    });
    EXPECT_EQ(dialog.RunModal(false, 0), kItemOK);
    EXPECT_EQ(seen["Ph"].atoms, 7u) << "six ring atoms and the attachment point";
    // Six bonds in the ring and one to the attachment point.
    EXPECT_EQ(seen["Ph"].bonds, 7u);
    EXPECT_EQ(seen["Ph"].attachments, 1u);
    EXPECT_EQ(seen["Et"].atoms, 3u);
    // One bond between the two carbons and one to the attachment point.
    EXPECT_EQ(seen["Et"].bonds, 2u);
    EXPECT_EQ(seen["TBS"].atoms, 8u) << "silicon, six carbons and the attachment point";
    for (const auto& [name, s] : seen) {
        EXPECT_GT(s.ink, 20) << name << " is drawn";
        EXPECT_TRUE(s.fits) << name << " fits the preview";
    }
    EXPECT_GT(seen["Ph"].ink, seen["Et"].ink) << "a ring has more ink than a two-carbon chain";
}

// Define Nickname on a drawn CH2-OH hanging off a carbon: the dialog shows the fragment's formula,
// keeps OK off for a name that starts badly, refuses a name inside a selected label and an element
// symbol the user does not override; the accepted nickname expands in a label typed afterwards.
TEST_F(NicknameLabelWindowTest, DefineNicknameMakesTheSelectedFragmentANicknameThatLabelsUse) {
    const POINT a{page.left - origin.h + 160, page.top - origin.v + 160};
    const POINT b{a.x + 50, a.y}, c{a.x + 100, a.y};
    SVDrawing* drawing = document->CurrentDrawing();
    // Drawn as a chain of outside, carbon and oxygen. The first atom brings a new parent, and the
    // other two join it through outside->Parent().
    SVAtom* outside = drawing->CreateAtom(DocOf(a), nullptr, -1);
    SVAtom* carbon = drawing->CreateAtom(DocOf(b), outside->Parent(), -1);
    SVAtom* oxygen = drawing->CreateAtom(DocOf(c), outside->Parent(), -1);
    drawing->CreateBond(outside, carbon, 1, 1, -1, -1, -1);
    SVBond* inner = drawing->CreateBond(carbon, oxygen, 1, 1, -1, -1, -1);
    document->CommitPendingUndo();
    docwin::Show(document);
    // The third atom is a plain carbon until this label makes it an OH; before that the chain
    // would read as propane.
    Label(oxygen, c, "OH");
    EXPECT_EQ(Formula(), "C2H6O");
    Document_SetTool(document, TypeToolLasso, 0);
    // The first atom and its bond stay unselected; that bond crosses the edge of the selection and
    // becomes the nickname's attachment.
    for (SVObject* object : std::initializer_list<SVObject*>{carbon, oxygen, inner})
        object->SetSelected(true);

    struct Seen {
        // Each flag starts as the opposite of what is expected, so a script that never ran fails
        // all three checks.
        bool okAtFirst = true, okForDash = true, okForName = false;
    } seen;
    recorder.answers = {1, 2}; // the label message, then "Enter another" for the element symbol
    recorder.modalScripts.push_back([&](HWND dialog) {
        auto ok = [&] { return IsWindowEnabled(GetDlgItem(dialog, kItemOK)) != FALSE; };
        // Sent, not posted: after a refused name the call returns with the dialog still open, and
        // the next name can be tried at once.
        auto press = [&] { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kItemOK, BN_CLICKED), 0); };
        seen.okAtFirst = ok();
        SetDlgItemTextA(dialog, kDefineNicknameNameItem, "-x");
        seen.okForDash = ok();
        SetDlgItemTextA(dialog, kDefineNicknameNameItem, "OH");
        seen.okForName = ok();
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Window_SavePng(Window_CapturePixels(dialog), SKELVANE_SETTINGS_SHOTS, "define-nickname");
        press(); // inside the selected label "OH": refused
        SetDlgItemTextA(dialog, kDefineNicknameNameItem, "Co");
        press(); // cobalt, not overridden: refused
        SetDlgItemTextA(dialog, kDefineNicknameNameItem, "Hm");
        press();
    });
    SendMessageA(App_FramePort()->window, WM_COMMAND, kCmdDefineNickname, 0);
    docwin::Pump();
    EXPECT_FALSE(seen.okAtFirst) << "no name yet";
    EXPECT_FALSE(seen.okForDash);
    EXPECT_TRUE(seen.okForName);
    std::vector<std::string> alerts;
    // Keeps the message up to its first \x01 character, so the comparison is with the leading text
    // alone.
    for (const UiEvent& e : recorder.events)
        if (e.kind == UiEvent::kAlert) alerts.push_back(e.text.substr(0, e.text.find('\x01')));
    // Two refusals and nothing for "Hm", which is taken without a question.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0], "Sorry, one of the labels in the nickname contains that string.");
    EXPECT_EQ(alerts[1].rfind("The name you have given is the same as an element symbol.", 0), 0u);
    EXPECT_EQ(Nicknames_Table().Find("Co"), nullptr);

    const Nickname* made = Nicknames_Table().Find("Hm");
    ASSERT_NE(made, nullptr);
    const NicknameDefinition& d = made->definition;
    ASSERT_EQ(d.items.size(), 2u) << "the carbon and the label's oxygen";
    EXPECT_EQ(d.items[0].element, 6);
    // The fragment holds the atoms that come with the item's element, here the two hydrogens of
    // CH2.
    EXPECT_EQ(d.items[0].fragment.atoms.size(), 2u) << "CH2";
    EXPECT_EQ(d.items[1].element, 8);
    // One link joins the two items; the bond to the outside is not a link but is counted in
    // attachmentCount.
    ASSERT_EQ(d.links.size(), 1u);
    EXPECT_EQ(d.attachmentCount, 1);
    EXPECT_EQ(d.attachmentItems[0], 0) << "the carbon bonds to the outside";
    // The file is read back into its own store, to show that defining saves at once and does not
    // wait for the program's end.
    NicknameStore written;
    std::ifstream in(Nicknames_FilePath(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string file = bytes.str();
    NicknameFile_Read(reinterpret_cast<const uint8_t*>(file.data()), file.size(), written.MutableEntries());
    EXPECT_NE(written.Find("Hm"), nullptr) << "the file has the new nickname";

    // The new nickname in a label: Hm on a methyl's neighbour reads as ethanol's CH2OH.
    EXPECT_EQ(FormulaOnMethyl(a, "Hm"), "C2H6O") << "CH3-Hm: ethanol";
}

// A phenyl defined as "Ph" in one document window: the names another instance saved meanwhile
// are merged into the table before the definition and written back with it, and the label "Ph"
// that another open document could not read is read again as the new nickname, its window
// painted to match.
TEST_F(NicknameLabelWindowTest, PhDefinedInOneDocumentExpandsInAnotherAndKeepsAnotherInstancesNames) {
    // Reads the file as it is now into a separate store, leaving the global table alone.
    const auto fileStore = [] {
        std::ifstream in(Nicknames_FilePath(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string file = bytes.str();
        NicknameStore store;
        NicknameFile_Read(reinterpret_cast<const uint8_t*>(file.data()), file.size(), store.MutableEntries());
        return store;
    };
    // The shipped file has its own Ph, which has to leave both the table and the file; otherwise
    // the label would read from the start, or a later merge would bring the entry back.
    ASSERT_TRUE(Nicknames_Table().Erase("Ph"));
    ASSERT_EQ(Nicknames_Write(), 0);
    ASSERT_EQ(Nicknames_ReadIfChanged(), 0);

    // The label "Ph" in this document reads as nothing yet.
    const POINT a{page.left - origin.h + 220, page.top - origin.v + 160};
    SVAtom* labelled = BondedPair(a, POINT{a.x + 60, a.y}).first;
    Label(labelled, a, "Ph");
    auto parserOf = [](SVAtom* atom) {
        auto* text = dynamic_cast<SVText*>(atom->LabelObject());
        if (text && !text->Parser()) atom->Update();
        return text ? dynamic_cast<LabelParser*>(text->Parser()) : nullptr;
    };
    ASSERT_NE(parserOf(labelled), nullptr);
    EXPECT_NE(parserOf(labelled)->GetStatus(), 0) << "no nickname Ph yet";

    // Another instance saves the file with a nickname of its own.
    {
        // Starts from the file's present names and adds one, as another running instance would,
        // and writes past this process's own table.
        NicknameStore other = fileStore();
        other.Insert(NicknameSource_Fragment("Zq", "CC", 20.0));
        const std::string bytes = NicknameFile_Write(other.Entries());
        WriteFile(bytes);
        // Gives the file a later time, so the define command sees it as changed and reads it
        // before saving.
        Touch(30);
    }
    // Not merged yet; the table learns of Zq only through the command below.
    ASSERT_EQ(Nicknames_Table().Find("Zq"), nullptr);

    // A second window: a benzene ring bonded to a carbon; the ring is selected and defined.
    Document* second = docwin::NewWindow();
    ASSERT_NE(second, nullptr);
    const Point secondOrigin = Port_GetOrigin(second->Port());
    // The second window has its own origin and view, so the fixture's DocOf, which works with the
    // first document, would give wrong places.
    const auto at = [&](POINT client) {
        const SVViewTransform& view = *second->CurrentDrawing()->View();
        return DPoint{View_PixelToDocY(view, client.y + secondOrigin.v), View_PixelToDocX(view, client.x + secondOrigin.h)};
    };
    SVDrawing* drawing = second->CurrentDrawing();
    const POINT c{page.left - secondOrigin.h + 120, page.top - secondOrigin.v + 160};
    SVAtom* outside = drawing->CreateAtom(at(c), nullptr, -1);
    std::vector<SVAtom*> ring;
    const double pi = std::acos(-1.0);
    // The angles start at 180 degrees in steps of 60. Atom 0 lies at 90 - 40 = 50 pixels to the
    // right of the outside carbon, the nearest of the ring, and is the one bonded to it.
    for (int i = 0; i < 6; ++i)
        ring.push_back(drawing->CreateAtom(at(POINT{LONG(c.x + 90 + std::lround(40 * std::cos(pi * (1 + i / 3.0)))),
                                                    LONG(c.y + std::lround(40 * std::sin(pi * (1 + i / 3.0))))}),
                                           outside->Parent(), -1));
    std::vector<SVBond*> ringBonds;
    // The remainder closes the ring, from atom 5 back to atom 0. Even bonds are double and odd
    // ones single, giving three of each.
    for (int i = 0; i < 6; ++i)
        ringBonds.push_back(drawing->CreateBond(ring[size_t(i)], ring[size_t((i + 1) % 6)], int8_t(i % 2 ? 1 : 2),
                                                int8_t(i % 2 ? 1 : 0), -1, -1, -1));
    drawing->CreateBond(outside, ring[0], 1, 1, -1, -1, -1);
    second->CommitPendingUndo();
    docwin::Show(second);
    Document_SetTool(second, TypeToolLasso, 0);
    // Just the ring's atoms and bonds are selected; the bond to the outside carbon is left out and
    // becomes the attachment.
    for (SVAtom* atom : ring) atom->SetSelected(true);
    for (SVBond* bond : ringBonds) bond->SetSelected(true);
    bool asked = false;
    recorder.modalScripts.push_back([&](HWND dialog) {
        asked = true;
        SetDlgItemTextA(dialog, kDefineNicknameNameItem, "Ph");
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kItemOK, BN_CLICKED), 0);
    });
    SendMessageA(App_FramePort()->window, WM_COMMAND, kCmdDefineNickname, 0);
    docwin::Pump();
    EXPECT_TRUE(asked);
    // No question about a name in use, since Ph was removed from the table and from the file
    // beforehand.
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    const Nickname* made = Nicknames_Table().Find("Ph");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->definition.items.size(), 6u) << "six ring carbons";
    EXPECT_EQ(made->definition.attachmentCount, 1);
    EXPECT_NE(Nicknames_Table().Find("Zq"), nullptr) << "the other instance's nickname is merged first";
    const NicknameStore written = fileStore();
    EXPECT_NE(written.Find("Ph"), nullptr) << "the file has the new nickname";
    EXPECT_NE(written.Find("Zq"), nullptr) << "and keeps the other instance's";
    // Equal counts show that neither side holds a name the other lacks after merge, definition and
    // save.
    EXPECT_EQ(written.Count(), Nicknames_Table().Count());

    // The first document's label reads as phenyl now: toluene.
    ASSERT_NE(parserOf(labelled), nullptr);
    EXPECT_EQ(parserOf(labelled)->GetStatus(), 0) << "the label is read again";
    EXPECT_EQ(Formula(), "C7H8") << "toluene";

    // The first document comes to the front and handles its waiting messages, so the comparison
    // sees the window after its own repainting.
    DocWindow_Select(document->Port());
    docwin::Pump();
    // Selection marks are taken away, so they cannot count as differences from the fresh redraw.
    document->UnselectAllQuietly();
    EXPECT_EQ(analysiswin::UnlikeRedraw(document, window).pixels, 0u) << "the window matches a fresh redraw";
    ASSERT_TRUE(Window_SavePng(Window_CapturePixels(window), SKELVANE_SETTINGS_SHOTS, "nickname-ph-defined-elsewhere"));
}

// Define Nickname as the user meets its questions: a name that is an element symbol asks 654
// (Override takes it, and the label then stands for the nickname); the same name again asks 655
// as well, where "Enter another" keeps the dialog open for a new name; a selection holding a
// multi-centre attachment point is refused with 653 before any name is asked for.
TEST_F(NicknameLabelWindowTest, DefineNicknameAsksAboutElementSymbolsAndNamesInUse) {
    const POINT a{page.left - origin.h + 160, page.top - origin.v + 160};
    SVDrawing* drawing = document->CurrentDrawing();
    SVAtom* outside = drawing->CreateAtom(DocOf(a), nullptr, -1);
    SVAtom* carbon = drawing->CreateAtom(DocOf(POINT{a.x + 50, a.y}), outside->Parent(), -1);
    // Never given a label, so despite its variable name this atom is a carbon and the fragment is
    // an ethyl.
    SVAtom* oxygen = drawing->CreateAtom(DocOf(POINT{a.x + 100, a.y}), outside->Parent(), -1);
    drawing->CreateBond(outside, carbon, 1, 1, -1, -1, -1);
    SVBond* inner = drawing->CreateBond(carbon, oxygen, 1, 1, -1, -1, -1);
    document->CommitPendingUndo();
    docwin::Show(document);
    Document_SetTool(document, TypeToolLasso, 0);
    const auto select = [&](std::initializer_list<SVObject*> objects) {
        document->UnselectAllQuietly();
        for (SVObject* object : objects) object->SetSelected(true);
    };
    // Runs the command once and enters the names in turn, pressing OK after each. Returns whether
    // the dialog opened at all.
    const auto define = [&](std::vector<std::string> names) {
        bool asked = false;
        // The names are copied into the script, while asked is a reference to a local, which works
        // because the dialog runs before this lambda returns.
        recorder.modalScripts.push_back([names, &asked](HWND dialog) {
            asked = true;
            for (const std::string& name : names) {
                SetDlgItemTextA(dialog, kDefineNicknameNameItem, name.c_str());
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kItemOK, BN_CLICKED), 0);
            }
        });
        SendMessageA(App_FramePort()->window, WM_COMMAND, kCmdDefineNickname, 0);
        docwin::Pump();
        // A refused command never uses its script; left in the queue it would be played at the
        // next dialog, with a reference to a local that is gone.
        recorder.modalScripts.clear();
        return asked;
    };
    // Turns the alerts since the last call into their message numbers, with 0 for a text it does
    // not know, so an unexpected alert makes the comparison fail.
    const auto alerts = [&] {
        std::vector<int> ids;
        for (const UiEvent& e : recorder.events) {
            if (e.kind != UiEvent::kAlert) continue;
            if (e.text.rfind("The name you have given is the same as an element symbol.", 0) == 0) ids.push_back(654);
            else if (e.text.rfind("That name is already in use by another nickname.", 0) == 0) ids.push_back(655);
            else if (e.text.rfind("Sorry, structures with multi-center", 0) == 0) ids.push_back(653);
            else ids.push_back(0);
        }
        // Emptied after each look, so the next call reports just the alerts that came after this
        // one.
        recorder.events.clear();
        return ids;
    };

    select({carbon, oxygen, inner});
    recorder.answers = {1}; // Override
    EXPECT_TRUE(define({"Br"}));
    EXPECT_EQ(alerts(), std::vector<int>{654});
    EXPECT_NE(Nicknames_Table().Find("Br"), nullptr) << "the element symbol is overridden";
    // The methyl adds CH3 to the nickname's C2H5, which gives C3H8.
    EXPECT_EQ(FormulaOnMethyl(a, "Br"), "C3H8") << "CH3-Br now reads as the nickname's ethyl, not bromomethane";

    // Again: Override, then "Enter another" at 655; the next name is taken.
    select({carbon, oxygen, inner});
    // The answers are used in order: 1 overrides the element symbol, 2 turns down the name in use.
    // The dialog stays open, and "Hx" raises no alert.
    recorder.answers = {1, 2};
    EXPECT_TRUE(define({"Br", "Hx"}));
    EXPECT_EQ(alerts(), (std::vector<int>{654, 655}));
    EXPECT_NE(Nicknames_Table().Find("Hx"), nullptr);

    // A multi-centre attachment point in the selection: refused at once.
    oxygen->nodeType = NodeType::AttachmentPoint;
    select({carbon, oxygen, inner});
    const uint32_t count = Nicknames_Table().Count();
    EXPECT_FALSE(define({"Hy"})) << "no name is asked for";
    EXPECT_EQ(alerts(), std::vector<int>{653});
    EXPECT_EQ(Nicknames_Table().Count(), count);
    // Put back, so the document is closed with the node types it was drawn with.
    oxygen->nodeType = NodeType::Vertex;
}

// A selected group without a bond to the outside is refused with a message: written, it would be
// a record that every reader takes for a damaged file, losing the nicknames after it.
TEST_F(NicknameLabelWindowTest, DefineNicknameRefusesAGroupWithoutAnAttachingBond) {
    const POINT a{page.left - origin.h + 160, page.top - origin.v + 160};
    const auto [carbon, oxygen] = BondedPair(a, POINT{a.x + 50, a.y});
    Document_SetTool(document, TypeToolLasso, 0);
    // The pair and its one bond are everything in the drawing, so no bond leads out of the
    // selection.
    for (SVObject* object : std::initializer_list<SVObject*>{carbon, oxygen, carbon->bonds.front()})
        object->SetSelected(true);
    const uint32_t count = Nicknames_Table().Count();
    bool asked = false;
    // Should the dialog open after all, the script cancels it, so the test fails on asked instead
    // of waiting in a modal dialog.
    recorder.modalScripts.push_back([&](HWND dialog) {
        asked = true;
        SendMessageA(dialog, WM_COMMAND, kItemCancel, 0);
    });
    SendMessageA(App_FramePort()->window, WM_COMMAND, kCmdDefineNickname, 0);
    docwin::Pump();
    EXPECT_FALSE(asked) << "no name is asked for";
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    EXPECT_EQ(recorder.events.back().text.rfind("Sorry, a nickname needs a bond to the rest of the structure.", 0), 0u);
    EXPECT_EQ(Nicknames_Table().Count(), count);
    // The unused script refers to the local variable asked, so it must not stay queued after the
    // test body ends.
    recorder.modalScripts.clear();
}

// Define Nickname on a benzene ring drawn with delocalised bonds and hanging off a carbon: the
// ring's bonds stay delocalised in the nickname and each ring carbon keeps the one hydrogen its
// delocalised bonds leave, so the nickname typed on a methyl's neighbour reads as toluene.
TEST_F(NicknameLabelWindowTest, DefineNicknameKeepsADelocalisedRingAromatic) {
    const POINT a{page.left - origin.h + 120, page.top - origin.v + 160};
    SVDrawing* drawing = document->CurrentDrawing();
    SVAtom* outside = drawing->CreateAtom(DocOf(a), nullptr, -1);
    std::vector<SVAtom*> ring;
    const double pi = std::acos(-1.0);
    // The first ring atom lies 50 pixels to the right of the outside carbon, and the others follow
    // in steps of 60 degrees.
    for (int i = 0; i < 6; ++i) {
        const POINT p{LONG(a.x + 90 + std::lround(40 * std::cos(pi * (1 + i / 3.0)))),
                      LONG(a.y + std::lround(40 * std::sin(pi * (1 + i / 3.0))))};
        ring.push_back(drawing->CreateAtom(DocOf(p), outside->Parent(), -1));
    }
    std::vector<SVBond*> ringBonds;
    // All six bonds get order 2 and kind 0x40. There are no alternating single bonds, so the
    // hydrogen count has to follow from the kind and not from the order alone.
    for (int i = 0; i < 6; ++i) ringBonds.push_back(drawing->CreateBond(ring[size_t(i)], ring[size_t((i + 1) % 6)], 2, 0x40, -1, -1, -1));
    // An ordinary single bond, left unselected below; it gives the nickname its one attachment, of
    // order 1.
    drawing->CreateBond(outside, ring[0], 1, 1, -1, -1, -1);
    document->CommitPendingUndo();
    docwin::Show(document);
    // Checks the drawing before anything is defined, so a wrong formula at the end can be put down
    // to the nickname.
    EXPECT_EQ(Formula(), "C7H8") << "toluene as drawn";
    Document_SetTool(document, TypeToolLasso, 0);
    for (SVAtom* atom : ring) atom->SetSelected(true);
    for (SVBond* bond : ringBonds) bond->SetSelected(true);
    recorder.modalScripts.push_back([&](HWND dialog) {
        SetDlgItemTextA(dialog, kDefineNicknameNameItem, "Arx");
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kItemOK, BN_CLICKED), 0);
    });
    SendMessageA(App_FramePort()->window, WM_COMMAND, kCmdDefineNickname, 0);
    docwin::Pump();
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    const Nickname* made = Nicknames_Table().Find("Arx");
    ASSERT_NE(made, nullptr);
    const NicknameDefinition& d = made->definition;
    ASSERT_EQ(d.items.size(), 6u);
    size_t withHydrogen = 0;
    for (const NicknameItem& item : d.items) {
        EXPECT_EQ(item.element, 6);
        // The comparison adds 1 for an item with one hydrogen and 0 otherwise. The check below it
        // rules out two or more, so a count of 5 leaves one carbon without any.
        withHydrogen += item.fragment.atoms.size() == 1;
        EXPECT_LE(item.fragment.atoms.size(), 1u);
    }
    EXPECT_EQ(withHydrogen, 5u) << "every ring carbon but the one bonded outside has one hydrogen";
    // Six links close the ring; an open chain of six carbons would have five.
    ASSERT_EQ(d.links.size(), 6u);
    for (const NicknameLink& link : d.links) {
        EXPECT_EQ(link.order, 2);
        EXPECT_EQ(link.kind, 0x40) << "delocalised";
    }
    ASSERT_EQ(d.attachmentCount, 1);
    EXPECT_EQ(d.attachmentOrders[0], 1);

    // The nickname on a methyl's neighbour: methylbenzene.
    size_t problems = 1;
    EXPECT_EQ(FormulaOnMethyl(a, "Arx", &problems), "C7H8") << "CH3-Arx: toluene";
    EXPECT_EQ(problems, 0u);
    docwin::Show(document);
    ASSERT_TRUE(Window_SavePng(Window_CapturePixels(window), SKELVANE_SETTINGS_SHOTS, "nickname-delocalised-ring"));
}

} // namespace
