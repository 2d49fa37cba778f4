// Style sheets as a user meets them in the program's frame: a document's settings saved as a style
// sheet by File > Save As, File > New Document making a document from it, and its settings applied
// to another document by Object > Apply Object Settings from > Other... (the drawn bonds take the
// new length, one Undo takes everything back) and File > Apply Document Settings from > Other...
// (the defaults change, the drawing and the selection stay). A file that is no settings file is
// told and changes nothing. The window's pixels are saved under the build folder (settings-shots).
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "clipboard/CopyPaste.h"
#include "docio/tests/window/SaveOpenDialogs.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/WindowFields.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/AppFrame.h"
#include "framework/ColorTable.h"
#include "framework/FileSpec.h"
#include "framework/Port.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "app/ToolState.h"
#include "settings/ApplySettings.h"
#include "settings/Preferences.h"
#include "settings/SettingsByKey.h"
#include "docio/StyleSheets.h"
#include "shell/ApplySettingsCommands.h"
#include "app/DocumentBinding.h"

namespace {

constexpr WPARAM kMenuNew = 16, kMenuSaveAs = 22, kMenuUndo = 48, kMenuSelectAll = 54;
constexpr int32_t kAnswerFirstButton = 1, kAnswerSecondButton = 2;

using docio_window::ChosenPath;
using docio_window::TempPath;

// The settings dialog answered with the test's chosen file.
OSErr ChooseSettingsFile(VwFileSpec& chosen) {
    chosen.SetPath(ChosenPath());
    return chosen.SetTypeFromExtension();
}

double Length(const SVBond& bond) {
    return std::hypot(bond.atom2->position.x - bond.atom1->position.x, bond.atom2->position.y - bond.atom1->position.y);
}

std::vector<double> BondLengths(Document* document) {
    std::vector<double> lengths;
    for (SVObject* object : document->CurrentDrawing()->KindList(SVObjectKind::Bond))
        lengths.push_back(Length(*static_cast<SVBond*>(object)));
    return lengths;
}

// The drawn bonds' lengths agree with the expected ones to a millionth of a twip.
::testing::AssertionResult LengthsAre(Document* document, const std::vector<double>& expected) {
    const std::vector<double> lengths = BondLengths(document);
    bool same = lengths.size() == expected.size();
    for (size_t i = 0; same && i < lengths.size(); ++i) same = std::fabs(lengths[i] - expected[i]) <= 1e-6;
    if (same) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure() << "bond lengths";
    for (double length : lengths) failure << ' ' << length;
    return failure;
}

double BondLengthSetting(Document* document) {
    return document->Setting(SVSettingId::BondLength).doubleValue;
}

class StyleSheetWindowTest : public ::testing::Test {
protected:
    // The frame goes, and with it the program's record of it, so that later dialogs have no
    // destroyed owner.
    static void TearDownTestSuite() {
        docwin::DestroyFrame();
        App_SetFramePort(nullptr);
    }
    void SetUp() override {
        docwin::EnsureFrame();
        ApplySettingsCommands_Install();
        Clipboard_InstallCommands(); // Select All
        Ui_SetRecorder(&recorder);
        dialogs_ = std::make_unique<docio_window::AnsweredFileDialogs>();
        savedSettingsDialog_ = StyleSheet_FileDialog();
        StyleSheet_FileDialog() = ChooseSettingsFile;
        Prefs_App().promptForComment = 0;
        Prefs_App().checkStructure = 0;
        Prefs_App().fixedLengths = 1; // a click with the bond tool draws a bond of the document's length
        Prefs_App().fixedAngles = 1;
        ToolState_Reset();
        Document_SetTool(nullptr, TypeToolBond, 1);
        Prefs_ForgetLastUsedLocation();
        ChosenPath() = Written("Wide Bonds.svs");
    }
    void TearDown() override {
        Event_SetSource(nullptr);
        docio_window::CloseUnasked();
        StyleSheet_FileDialog() = savedSettingsDialog_;
        dialogs_.reset();
        Prefs_ForgetLastUsedLocation();
        Ui_SetRecorder(nullptr);
        for (const std::string& path : written_) DeleteFileA(path.c_str());
        docwin::Pump();
    }
    std::string Written(const std::string& name) {
        const std::string path = TempPath(name);
        DeleteFileA(path.c_str());
        written_.push_back(path);
        return path;
    }
    static void Menu(WPARAM command) {
        docio_window::FrameCommand(command);
        if (Document* front = Document_First()) front->CommitPendingUndo(); // as the main loop does
    }
    // A click with the bond tool at the client point of the document's page.
    static void ClickBond(Document* document, int x, int y) {
        Document_SetTool(document, TypeToolBond, 1); // Select All took the selection tool
        const Rect page = Document_DrawingAreaRect(*document);
        const Point origin = Port_GetOrigin(document->Port());
        const POINT at{page.left - origin.h + x, page.top - origin.v + y};
        docwin::Drag(document->Port()->window, at, at);
        document->CommitPendingUndo();
    }
    // A new document window in front with one bond drawn by a click.
    Document* DocumentWithABond() {
        Document* document = docwin::NewWindow();
        if (!document) return nullptr;
        ClickBond(document, 120, 120);
        return document;
    }
    void Shot(Document* document, const std::string& name) {
        EXPECT_TRUE(Window_SavePng(docio_window::RedrawnPixels(*document), SKELVANE_SETTINGS_SHOTS, name));
    }
    size_t Alerts() const { return recorder.Count(UiEvent::kAlert); }
    std::string LastAlert() const {
        for (auto e = recorder.events.rbegin(); e != recorder.events.rend(); ++e)
            if (e->kind == UiEvent::kAlert) return e->text;
        return {};
    }

    UiRecorder recorder;
    std::vector<std::string> written_;
    std::unique_ptr<docio_window::AnsweredFileDialogs> dialogs_;
    SettingsFileDialog savedSettingsDialog_ = nullptr;
};

// A longer bond length saved in a style sheet comes back in the document that New makes from it.
TEST_F(StyleSheetWindowTest, SavedStyleSheetGivesItsSettingsToANewDocument) {
    Document* drawn = DocumentWithABond();
    ASSERT_NE(drawn, nullptr);
    ASSERT_TRUE(LengthsAre(drawn, {450})) << "the factory bond length";
    ASSERT_EQ(DocSetting_SetByKey(drawn, "Vornhalt:FixedLength", Bytes_FromInt32(720)), noErr);
    ASSERT_DOUBLE_EQ(BondLengthSetting(drawn), 720);

    Menu(kMenuSaveAs);
    ASSERT_NE(GetFileAttributesA(ChosenPath().c_str()), INVALID_FILE_ATTRIBUTES) << "Save As wrote the style sheet";
    EXPECT_EQ(Alerts(), 0u);
    SettingsRecord read;
    VwFileSpec saved;
    saved.SetPath(ChosenPath());
    ASSERT_EQ(StyleSheet_ReadFile(saved, &read), noErr) << "the file reads back as a settings file";
    EXPECT_DOUBLE_EQ(read.settings[SVSettingId::BondLength].doubleValue, 720);

    Menu(kMenuNew);
    Document* made = Document_First();
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made, drawn);
    EXPECT_TRUE(made->IsUntitled()) << "a document made from a style sheet is untitled";
    EXPECT_FALSE(Document_HasFileSpec(made)) << "Save does not write over the style sheet";
    EXPECT_DOUBLE_EQ(BondLengthSetting(made), 720);
    docwin::Show(made);
    const size_t before = BondLengths(made).size();
    ClickBond(made, 300, 300);
    const std::vector<double> lengths = BondLengths(made);
    ASSERT_EQ(lengths.size(), before + 1);
    EXPECT_NEAR(lengths.back(), 720, 1e-6) << "a bond drawn there takes the style sheet's length";
    EXPECT_EQ(Alerts(), 0u);
}

// The style sheet's settings applied to the selected bonds of another document: they take its
// length as one undo step, and the document's own defaults follow when the user agrees.
TEST_F(StyleSheetWindowTest, AppliedObjectSettingsLengthenTheBondsAndUndoRestoresThem) {
    Document* source = DocumentWithABond();
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(DocSetting_SetByKey(source, "Vornhalt:FixedLength", Bytes_FromInt32(720)), noErr);
    Menu(kMenuSaveAs);
    ASSERT_NE(GetFileAttributesA(ChosenPath().c_str()), INVALID_FILE_ATTRIBUTES);

    struct Case {
        const char* name;
        int32_t answer;
        double setting;
    } cases[] = {{"Set defaults", kAnswerFirstButton, 720}, {"Don't set defaults", kAnswerSecondButton, 450}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document* target = DocumentWithABond();
        ASSERT_NE(target, nullptr);
        ClickBond(target, 400, 200);
        ASSERT_TRUE(LengthsAre(target, {450, 450}));
        Menu(kMenuSelectAll);
        ASSERT_FALSE(Document_Selection(target)->AllMembers().empty());
        const size_t depth = target->UndoDepth();
        const size_t alerts = Alerts();
        recorder.answers.push_back(c.answer);

        Menu(kCmdApplyObjectSettingsOther);
        ASSERT_EQ(Alerts(), alerts + 1) << "the question about the defaults";
        EXPECT_EQ(LastAlert(),
                  "Set defaults for \"" + target->GetTitle() + "\"?\x01Set defaults\x01" "Don't set defaults");
        for (double length : BondLengths(target)) EXPECT_NEAR(length, 720, 1e-6);
        EXPECT_DOUBLE_EQ(BondLengthSetting(target), c.setting);
        EXPECT_EQ(target->UndoDepth(), depth + 1) << "one undo step";
        if (c.answer == kAnswerFirstButton) Shot(target, "style-sheet-applied");

        Menu(kMenuUndo);
        for (double length : BondLengths(target)) EXPECT_NEAR(length, 450, 1e-6);
        EXPECT_DOUBLE_EQ(BondLengthSetting(target), 450);
        EXPECT_EQ(Alerts(), alerts + 1);
    }
}

// Document settings change the defaults only; the drawing and the selection stay as they were. A
// file that is no settings file is told with its message and changes nothing.
TEST_F(StyleSheetWindowTest, DocumentSettingsKeepTheDrawingAndBadFilesChangeNothing) {
    Document* source = DocumentWithABond();
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(DocSetting_SetByKey(source, "Vornhalt:FixedLength", Bytes_FromInt32(720)), noErr);
    Menu(kMenuSaveAs);
    const std::string styleSheet = ChosenPath();

    Document* target = DocumentWithABond();
    ASSERT_NE(target, nullptr);
    Menu(kMenuSelectAll);
    const size_t selected = Document_Selection(target)->AllMembers().size();
    ASSERT_GT(selected, 0u);
    Menu(kCmdApplyDocumentSettingsOther);
    EXPECT_EQ(Alerts(), 0u) << "document settings are applied without asking";
    EXPECT_DOUBLE_EQ(BondLengthSetting(target), 720);
    EXPECT_TRUE(LengthsAre(target, {450})) << "the drawn bond keeps its length";
    EXPECT_EQ(Document_Selection(target)->AllMembers().size(), selected) << "the same objects are selected";
    ClickBond(target, 400, 300);
    EXPECT_NEAR(BondLengths(target).back(), 720, 1e-6) << "new bonds take the new default";

    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"not a document", std::string("\x55\x55 plain text, not a settings file", 34),
         "That does not appear to be a Skelvane Quellon document."},
        {"later version", std::string("\x56\x62\0\0", 4),
         "Sorry, but this version of Skelvane Quellon can't read that file.  It appears to have been created by a "
         "later version of Skelvane Quellon."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChosenPath() = Written("Damaged.svs");
        std::ofstream(ChosenPath(), std::ios::binary) << c.bytes;
        const size_t depth = target->UndoDepth();
        const size_t alerts = Alerts();
        const std::vector<double> lengths = BondLengths(target);
        Menu(kCmdApplyDocumentSettingsOther);
        ASSERT_EQ(Alerts(), alerts + 1) << "the failure is told";
        EXPECT_EQ(LastAlert(), c.message);
        EXPECT_DOUBLE_EQ(BondLengthSetting(target), 720);
        EXPECT_EQ(BondLengths(target), lengths);
        EXPECT_EQ(target->UndoDepth(), depth) << "nothing to undo";
    }
    (void)styleSheet;
}

// "New Document.svs" of the items folder gives new documents their settings: a change of the file
// is noticed by its time, and without the file new documents take the factory settings.
TEST_F(StyleSheetWindowTest, NewDocumentsFollowTheDefaultSettingsFile) {
    const std::string items = TempPath("skelvane-style-items\\");
    CreateDirectoryA(items.c_str(), nullptr);
    const std::string defaults = items + "New Document.svs";
    DeleteFileA(defaults.c_str());
    const std::string savedItems = Prefs_App().itemsPath;
    const DefaultSettingsFill savedFill = Document_DefaultSettingsFill();
    Prefs_App().itemsPath = items;
    StyleSheet_InstallDocumentDefaults();

    Document* source = DocumentWithABond();
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(DocSetting_SetByKey(source, "Vornhalt:FixedLength", Bytes_FromInt32(720)), noErr);
    ChosenPath() = defaults;
    Menu(kMenuSaveAs);
    ASSERT_NE(GetFileAttributesA(defaults.c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_EQ(DocSetting_SetByKey(source, "Vornhalt:FixedLength", Bytes_FromInt32(900)), noErr);
    ChosenPath() = Written("Wider Bonds.svs");
    Menu(kMenuSaveAs);
    Prefs_ForgetLastUsedLocation(); // New makes a plain new document, not one from the last style sheet

    // The new document's length after the file was replaced by the one at path (none: deleted).
    auto newDocumentLength = [&](const char* replacement) {
        if (replacement) {
            EXPECT_TRUE(CopyFileA(replacement, defaults.c_str(), FALSE));
            HANDLE file = CreateFileA(defaults.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            FILETIME now;
            GetSystemTimeAsFileTime(&now);
            ULARGE_INTEGER later{{now.dwLowDateTime, now.dwHighDateTime}};
            later.QuadPart += 10'000'000ull * 10; // ten seconds on: a time of its own
            const FILETIME time{later.LowPart, later.HighPart};
            SetFileTime(file, nullptr, nullptr, &time);
            CloseHandle(file);
        }
        Menu(kMenuNew);
        Document* made = Document_First();
        EXPECT_NE(made, source);
        return made && made != source ? BondLengthSetting(made) : 0.0;
    };
    EXPECT_DOUBLE_EQ(newDocumentLength(nullptr), 720);
    Document* made = Document_First();
    docwin::Show(made);
    ClickBond(made, 300, 300);
    EXPECT_NEAR(BondLengths(made).back(), 720, 1e-6) << "a bond drawn there takes the file's length";
    EXPECT_DOUBLE_EQ(newDocumentLength(ChosenPath().c_str()), 900) << "the changed file";
    DeleteFileA(defaults.c_str());
    EXPECT_DOUBLE_EQ(newDocumentLength(nullptr), 450) << "no file: the factory length";
    EXPECT_EQ(Alerts(), 0u);

    Document_DefaultSettingsFill() = savedFill;
    Prefs_App().itemsPath = savedItems;
    RemoveDirectoryA(items.c_str());
}

// Current Document gives the selected objects the document's own settings: the drawn bonds take
// the document's new length, the window shows them so at once, and Undo takes them back.
TEST_F(StyleSheetWindowTest, CurrentDocumentSettingsRedrawTheSelectionAsOneUndo) {
    Document* target = DocumentWithABond();
    ASSERT_NE(target, nullptr);
    ClickBond(target, 400, 200);
    ASSERT_EQ(DocSetting_SetByKey(target, "Vornhalt:FixedLength", Bytes_FromInt32(720)), noErr);
    ASSERT_TRUE(LengthsAre(target, {450, 450})) << "a changed default leaves drawn bonds";
    Menu(kMenuSelectAll);
    const WindowPixels before = docio_window::RedrawnPixels(*target);
    const size_t depth = target->UndoDepth();
    recorder.answers.push_back(kAnswerSecondButton);

    Menu(kCmdApplyObjectSettingsCurrent);
    EXPECT_EQ(Alerts(), 1u) << "the question about the defaults";
    for (double length : BondLengths(target)) EXPECT_NEAR(length, 720, 1e-6);
    EXPECT_EQ(target->UndoDepth(), depth + 1);
    const WindowPixels shown = Window_CapturePixels(target->Port()->window);
    EXPECT_NE(shown.pixels, before.pixels) << "the window was redrawn without being asked";
    EXPECT_EQ(shown.pixels, docio_window::RedrawnPixels(*target).pixels) << "and shows the document as it is";
    Shot(target, "current-document-applied");

    Menu(kMenuUndo);
    for (double length : BondLengths(target)) EXPECT_NEAR(length, 450, 1e-6);
    EXPECT_DOUBLE_EQ(BondLengthSetting(target), 720) << "the document's own length stays";
}

// Document settings bring the style sheet's page colour: the window repaints in it by itself, and
// Undo gives the white page back.
TEST_F(StyleSheetWindowTest, DocumentSettingsBringTheStyleSheetsPageColour) {
    constexpr RGBColor kCream{0xFFFF, 0xF0F0, 0xC0C0};
    constexpr uint32_t kCreamPixel = 0xFFF0C0, kWhitePixel = 0xFFFFFF;
    Document* source = DocumentWithABond();
    ASSERT_NE(source, nullptr);
    ColorTable_SetEntry(Port_GetColorTable(source->Port()), 2, kCream);
    Menu(kMenuSaveAs);
    SettingsRecord read;
    VwFileSpec saved;
    saved.SetPath(ChosenPath());
    ASSERT_EQ(StyleSheet_ReadFile(saved, &read), noErr);
    ASSERT_EQ(read.background, kCream) << "the style sheet keeps the page colour";

    Document* target = DocumentWithABond();
    ASSERT_NE(target, nullptr);
    HWND window = target->Port()->window;
    // A point of the page away from the bond.
    const size_t at = static_cast<size_t>(400) * docio_window::RedrawnPixels(*target).width + 300;
    ASSERT_EQ(docio_window::RedrawnPixels(*target).pixels.at(at), kWhitePixel);
    Menu(kCmdApplyDocumentSettingsOther);
    EXPECT_EQ(Window_CapturePixels(window).pixels.at(at), kCreamPixel) << "repainted without being asked";
    Shot(target, "document-settings-page-colour");
    Menu(kMenuUndo);
    EXPECT_EQ(Window_CapturePixels(window).pixels.at(at), kWhitePixel) << "Undo repaints the white page";
}

} // namespace
