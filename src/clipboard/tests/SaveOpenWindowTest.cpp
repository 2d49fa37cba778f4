// A document drawn, saved, closed and opened again the way a user does it: a bond dragged with
// the bond tool in a document window of the program's frame, then the File menu's Save (the
// Save dialog answered with a path), Close and Open (the Open dialog answered with the same
// path), each sent to the frame as the menu sends it. The reopened window shows the same bond
// at the same place in the same colour (one the window's palette did not hold before), at the
// magnification it was saved at, and its document is bound to the file and unmodified. The windows' pixels are saved under the build
// folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/ChemicalAnalysis.h"
#include "clipboard/DocumentComment.h"
#include "clipboard/DocumentWriter.h"
#include "clipboard/ExportByType.h"
#include "docio/DocumentWriting.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/AppFrame.h"
#include "framework/ColorTable.h"
#include "framework/Event.h"
#include "framework/FileSpec.h"
#include "framework/Port.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "palettes/selection/DrawingSelections.h"
#include "palettes/tools/ToolState.h"
#include "settings/Preferences.h"
#include "shell/DocWindow.h"
#include "shell/DocumentBinding.h"
#include "shell/MenuSet.h"
#include "shell/MenuState.h"
#include "shell/Menus.h"
#include "shell/RecentFiles.h"
#include "shell/SaveAs.h"
#include "shell/tests/MenuShot.h"

namespace {

constexpr WPARAM kMenuOpen = 17, kMenuClose = 19, kMenuSave = 21;

void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_SYSCOMMAND) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

std::string& ChosenPath() {
    static std::string path;
    return path;
}

OSErr AnswerSaveDialog(const std::string&, const std::string&, VwFileSpec& spec, bool& readOnly) {
    spec.SetPath(ChosenPath());
    readOnly = false;
    return spec.SetTypeFromExtension();
}

OSErr AnswerOpenDialog(const std::string&, bool, VwFileSpec& chosen, bool& readOnly) {
    chosen.SetPath(ChosenPath());
    readOnly = false;
    return chosen.SetTypeFromExtension();
}

constexpr RGBColor kBrown{0x9000, 0x4800, 0x1000};

// Points along the segment between two client points with a pixel of about the colour nearby.
int ColouredAlong(const WindowPixels& shot, POINT a, POINT b, const RGBColor& colour) {
    auto matches = [](uint32_t channel, uint16_t wanted) {
        const int d = static_cast<int>(channel & 0xFF) - (wanted >> 8);
        return d > -0x30 && d < 0x30;
    };
    int hits = 0;
    for (int i = 4; i <= 16; ++i) {
        const int x = a.x + (b.x - a.x) * i / 20, y = a.y + (b.y - a.y) * i / 20;
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy)
            for (int dx = -1; dx <= 1 && !found; ++dx) {
                const uint32_t p = shot.pixels[static_cast<size_t>(y + dy) * shot.width + x + dx];
                found = matches(p >> 16, colour.red) && matches(p >> 8, colour.green) && matches(p, colour.blue);
            }
        hits += found ? 1 : 0;
    }
    return hits;
}

class SaveOpenWindowTest : public ::testing::Test {
protected:
    // The frame goes with the suite; the suites after it run without one, as before it.
    static void TearDownTestSuite() {
        if (App_FramePort() && App_FramePort()->window) DestroyWindow(App_FramePort()->window);
        Pump();
        App_SetFramePort(nullptr);
    }
    void SetUp() override {
        docwin::EnsureFrame();
        Ui_SetRecorder(&recorder);
        ToolState_Reset();
        Document_SetTool(nullptr, TypeToolBond, 1);
        Prefs_App().fixedLengths = 0;
        Prefs_App().fixedAngles = 0;
        Prefs_App().promptForComment = 0;
        Prefs_App().checkStructure = 0;
        char folder[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, folder);
        ChosenPath() = std::string(folder) + "save-open-window.svx";
        DeleteFileA(ChosenPath().c_str());
        SaveAs_Services() = SaveAsServices{};
        SaveAs_Services().saveDialog = AnswerSaveDialog;
        previousOpenDialog_ = DocWindow_OpenDialog();
        DocWindow_OpenDialog() = AnswerOpenDialog;
    }
    void TearDown() override {
        Event_SetSource(nullptr);
        while (Document* d = Document_First()) {
            d->ClearModified();
            DocWindow_Close(d);
        }
        SaveAs_Services() = SaveAsServices{};
        DocWindow_OpenDialog() = previousOpenDialog_;
        DocumentWriter_Services() = DocumentWriterServices{};
        Selection_Services().analysis = nullptr;
        Docio_WriterHost().warning = nullptr;
        Docio_WriterHost().isDelocalised = nullptr;
        Prefs_App().checkStructure = 0;
        RecentFiles_ResetForTests();
        Ui_SetRecorder(nullptr);
        DeleteFileA(ChosenPath().c_str());
        Pump();
    }
    static HWND Frame() { return App_FramePort()->window; }
    static void Menu(WPARAM command) {
        SendMessageA(Frame(), WM_COMMAND, command, 0);
        Pump();
    }
    static void Show(Document* document) {
        document->CurrentDrawing()->SetScale(15.0);
        DocWindow_PageChanged(document);
        DocWindow_LayoutScrollBars(document, 600, 500);
        document->DropOffscreenPort();
        InvalidateRect(document->Port()->window, nullptr, FALSE);
        UpdateWindow(document->Port()->window);
        Pump();
    }
    // Drags the bond tool from one client point to another.
    static void DragBond(HWND window, POINT from, POINT to) {
        std::vector<POINT> path;
        for (int i = 0; i <= 12; ++i) {
            POINT p{from.x + (to.x - from.x) * i / 12, from.y + (to.y - from.y) * i / 12};
            ClientToScreen(window, &p);
            path.push_back(p);
        }
        path.insert(path.begin() + 1, path.back());
        ScriptedEventSource script(5000, 10);
        Event_SetSource(&script);
        script.ScriptDrag(path, window);
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        Event_SetSource(nullptr);
    }
    static SVBond* OnlyBond(Document* document) {
        const auto& bonds = document->CurrentDrawing()->KindList(SVObjectKind::Bond);
        return bonds.size() == 1 ? static_cast<SVBond*>(bonds[0]) : nullptr;
    }
    static RGBColor ColourOf(Document* document, int16_t index) {
        RGBColor colour;
        return Palette_GetEntry(document->Port()->palette, index, colour);
    }

    // A new document window with one bond dragged in it.
    static Document* DrawnDocument(POINT& from, POINT& to) {
        Document* drawn = nullptr;
        if (DocWindow_NewDocument(drawn, nullptr, kWindowDocument, 0) != noErr || !drawn) return nullptr;
        DocWindow_Select(drawn->Port());
        Show(drawn);
        const Rect page = Document_DrawingAreaRect(*drawn);
        const Point origin = Port_GetOrigin(drawn->Port());
        from = POINT{page.left - origin.h + 80, page.top - origin.v + 80};
        to = POINT{from.x + 120, from.y + 60};
        DragBond(drawn->Port()->window, from, to);
        drawn->CommitPendingUndo();
        return drawn;
    }

    UiRecorder recorder;
    OpenDialogFunction previousOpenDialog_ = nullptr;
};

TEST_F(SaveOpenWindowTest, DrawnBondIsSavedClosedAndOpenedAgainAtItsPlace) {
    Document* drawn = nullptr;
    ASSERT_EQ(DocWindow_NewDocument(drawn, nullptr, kWindowDocument, 0), noErr);
    ASSERT_NE(drawn, nullptr);
    DocWindow_Select(drawn->Port());
    Show(drawn);
    HWND window = drawn->Port()->window;
    const Rect page = Document_DrawingAreaRect(*drawn);
    const Point origin = Port_GetOrigin(drawn->Port());
    const POINT from{page.left - origin.h + 80, page.top - origin.v + 80};
    const POINT to{from.x + 120, from.y + 60};
    DragBond(window, from, to);
    drawn->CommitPendingUndo();
    SVBond* bond = OnlyBond(drawn);
    ASSERT_NE(bond, nullptr);
    const DPoint start = bond->atom1->position, end = bond->atom2->position;
    ASSERT_TRUE(drawn->IsModified());
    // A colour of the user's own, added to the window's palette, for the bond.
    VwPalette* palette = drawn->Port()->palette;
    ASSERT_NE(palette, nullptr);
    const int32_t custom = Palette_GetCount(palette);
    ASSERT_LT(custom, 20);
    Palette_Resize(palette, custom + 1);
    Palette_SetEntry(palette, custom, kBrown);
    bond->SetColor(static_cast<int16_t>(custom));

    // Zoomed in to 200 % when saved; drawing marks the document changed, so that closing it
    // would ask to save it.
    drawn->CurrentDrawing()->SetScale(7.5);
    Menu(kMenuSave);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    ASSERT_NE(GetFileAttributesA(ChosenPath().c_str()), INVALID_FILE_ATTRIBUTES) << "Save wrote the file";
    EXPECT_FALSE(drawn->IsModified());
    ASSERT_TRUE(Document_HasFileSpec(drawn));
    EXPECT_EQ(drawn->FileSpec()->GetFullPath(), ChosenPath());

    Menu(kMenuClose);
    EXPECT_EQ(Document_First(), nullptr) << "Close of a saved document asks nothing and closes it";

    Menu(kMenuOpen);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    Document* opened = Document_First();
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(opened->IsModified());
    ASSERT_TRUE(Document_HasFileSpec(opened));
    EXPECT_EQ(opened->FileSpec()->GetFullPath(), ChosenPath());
    EXPECT_EQ(opened->CurrentDrawing()->KindList(SVObjectKind::Atom).size(), 2u);
    const SVBond* reopened = OnlyBond(opened);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(ColourOf(opened, reopened->GetColor()), kBrown) << "entry " << reopened->GetColor();
    constexpr double kTolerance = 1.0 / 3276.8;
    EXPECT_NEAR(reopened->atom1->position.x, start.x, kTolerance);
    EXPECT_NEAR(reopened->atom1->position.y, start.y, kTolerance);
    EXPECT_NEAR(reopened->atom2->position.x, end.x, kTolerance);
    EXPECT_NEAR(reopened->atom2->position.y, end.y, kTolerance);

    EXPECT_DOUBLE_EQ(opened->CurrentDrawing()->View()->scale, 7.5) << "opened at the magnification it was saved at";

    // The reopened window shows the bond where it was drawn.
    DocWindow_Select(opened->Port());
    Show(opened);
    const Point reopenedOrigin = Port_GetOrigin(opened->Port());
    const SVViewTransform& view = *opened->CurrentDrawing()->View();
    const POINT a{View_DocToPixelX(view, reopened->atom1->position.x) - reopenedOrigin.h,
                  View_DocToPixelY(view, reopened->atom1->position.y) - reopenedOrigin.v};
    const POINT b{View_DocToPixelX(view, reopened->atom2->position.x) - reopenedOrigin.h,
                  View_DocToPixelY(view, reopened->atom2->position.y) - reopenedOrigin.v};
    EXPECT_EQ(b.x - a.x, to.x - from.x);
    EXPECT_EQ(b.y - a.y, to.y - from.y);
    const WindowPixels shot = Window_CapturePixels(opened->Port()->window);
    ASSERT_TRUE(Window_SavePng(shot, SKELVANE_CLIPBOARD_SHOTS, "bond-reopened"));
    EXPECT_GE(ColouredAlong(shot, a, b, kBrown), 12) << "the reopened bond is drawn in its colour";
}

// The user in "Possible Error in Drawing": notes the message, saves the dialog's pixels once,
// and clicks the item.
struct ProblemAnswer {
    int shown = 0;
    std::string message;
    int click = 1;
    std::string shot;
    void operator()(HWND dialog) {
        ++shown;
        char text[512] = {};
        GetDlgItemTextA(dialog, 4, text, sizeof text);
        message = text;
        if (!shot.empty()) {
            RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            GdiFlush();
            Window_SaveShot(dialog, SKELVANE_CLIPBOARD_SHOTS, shot);
            shot.clear();
        }
        PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(click), 0);
    }
};

std::string FileBytes(const std::string& path) {
    std::string bytes;
    if (FILE* file = fopen(path.c_str(), "rb")) {
        char chunk[4096];
        for (size_t n; (n = fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, n);
        fclose(file);
    }
    return bytes;
}

constexpr int kProblemIgnore = 1, kProblemStop = 2;

// With "Check Structure" on, File > Save shows the drawing's problems first (a lone bond is one)
// in "Possible Error in Drawing"; Stop there writes nothing, leaves the document as it was and
// selects the bond; Ignore saves it.
TEST_F(SaveOpenWindowTest, SaveStoppedInTheStructureWarningsWritesNothing) {
    Analysis_Install();
    Prefs_App().checkStructure = 1;
    POINT from{}, to{};
    Document* drawn = DrawnDocument(from, to);
    ASSERT_NE(drawn, nullptr);
    SVBond* bond = OnlyBond(drawn);
    ASSERT_NE(bond, nullptr);
    const std::string title = drawn->GetTitle();
    const std::string kLoneBond = "This isolated bond is probably not intended to have chemical significance.";

    ProblemAnswer stop;
    stop.click = kProblemStop;
    stop.shot = "possible-error-284";
    recorder.modalScripts.push_back(std::ref(stop));
    Menu(kMenuSave);
    EXPECT_EQ(stop.shown, 1);
    EXPECT_EQ(stop.message, kLoneBond);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << "a stopped save is no error";
    EXPECT_EQ(GetFileAttributesA(ChosenPath().c_str()), INVALID_FILE_ATTRIBUTES) << "nothing written";
    EXPECT_TRUE(drawn->IsModified());
    EXPECT_FALSE(Document_HasFileSpec(drawn));
    EXPECT_EQ(drawn->GetTitle(), title);
    EXPECT_TRUE(bond->SelectedParts().all) << "Stop selects the bond";

    ProblemAnswer ignore;
    ignore.click = kProblemIgnore;
    recorder.modalScripts.push_back(std::ref(ignore));
    Menu(kMenuSave);
    EXPECT_EQ(ignore.shown, 1);
    ASSERT_NE(GetFileAttributesA(ChosenPath().c_str()), INVALID_FILE_ATTRIBUTES) << "Ignore saves";
    EXPECT_FALSE(drawn->IsModified());
    ASSERT_TRUE(Document_HasFileSpec(drawn));
    const std::string saved = FileBytes(ChosenPath());

    // The Save of a document that has its file: a change, then Stop keeps the saved file.
    bond->SetColor(3);
    drawn->SetModified();
    ProblemAnswer again;
    again.click = kProblemStop;
    recorder.modalScripts.push_back(std::ref(again));
    Menu(kMenuSave);
    EXPECT_EQ(again.shown, 1);
    EXPECT_EQ(FileBytes(ChosenPath()), saved) << "the saved file is untouched";
    EXPECT_TRUE(drawn->IsModified());

    // Without "Check Structure" nothing is asked.
    Prefs_App().checkStructure = 0;
    ProblemAnswer unasked;
    recorder.modalScripts.push_back(std::ref(unasked));
    Menu(kMenuSave);
    EXPECT_EQ(unasked.shown, 0);
    recorder.modalScripts.clear();
    EXPECT_NE(FileBytes(ChosenPath()), saved);
    EXPECT_FALSE(drawn->IsModified());
}

// The user in the comment prompt: notes what it shows, saves its pixels once, types a comment
// and clicks OK, or clicks Cancel.
struct CommentAnswer {
    std::string typed;
    bool cancel = false;
    bool keep = false; // OK on the text as shown
    int shown = 0;
    std::string title, prompt, initial;
    void operator()(HWND dialog) {
        ++shown;
        char text[256] = {};
        GetWindowTextA(dialog, text, sizeof text);
        title = text;
        GetDlgItemTextA(dialog, 4, text, sizeof text);
        prompt = text;
        GetDlgItemTextA(dialog, 3, text, sizeof text);
        initial = text;
        if (!cancel && !keep) SetDlgItemTextA(dialog, 3, typed.c_str());
        if (shown == 1) {
            RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            GdiFlush();
            Window_SaveShot(dialog, SKELVANE_CLIPBOARD_SHOTS, "comment-prompt");
        }
        PostMessageA(dialog, WM_COMMAND, cancel ? 2 : 1, 0);
    }
};

// With "Prompt For Comment" on, File > Save of a new document asks for its comment first; the
// comment typed there is saved and is the document's comment again after Close and Open.
// Cancel in the prompt writes nothing.
TEST_F(SaveOpenWindowTest, CommentTypedBeforeSavingComesBackWithTheFile) {
    Export_InstallServices();
    SaveAs_Services().saveDialog = AnswerSaveDialog;
    Prefs_App().promptForComment = 1;
    POINT from{}, to{};
    Document* drawn = DrawnDocument(from, to);
    ASSERT_NE(drawn, nullptr);

    CommentAnswer cancelled;
    cancelled.cancel = true;
    recorder.modalScripts.push_back(std::ref(cancelled));
    Menu(kMenuSave);
    EXPECT_EQ(cancelled.shown, 1);
    EXPECT_EQ(GetFileAttributesA(ChosenPath().c_str()), INVALID_FILE_ATTRIBUTES) << "nothing written";
    EXPECT_TRUE(drawn->IsModified());
    EXPECT_EQ(drawn->GetComment(), "");

    CommentAnswer answer;
    answer.typed = "Recrystallised from ethanol, mp 121 C";
    recorder.modalScripts.push_back(std::ref(answer));
    Menu(kMenuSave);
    ASSERT_EQ(answer.shown, 1);
    EXPECT_EQ(answer.title, "Set Document Comment");
    EXPECT_EQ(answer.prompt, "Comment:");
    EXPECT_EQ(answer.initial, "");
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    ASSERT_NE(GetFileAttributesA(ChosenPath().c_str()), INVALID_FILE_ATTRIBUTES) << "Save wrote the file";
    EXPECT_FALSE(drawn->IsModified());
    EXPECT_NE(FileBytes(ChosenPath()).find(answer.typed), std::string::npos);

    Menu(kMenuClose);
    ASSERT_EQ(Document_First(), nullptr);
    Prefs_App().promptForComment = 0;
    Menu(kMenuOpen);
    Document* opened = Document_First();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetComment(), answer.typed);
    EXPECT_NE(OnlyBond(opened), nullptr);

    // A comment of two lines (as another program may store it) is offered as it is and kept
    // when the user only clicks OK.
    opened->SetComment("line one\rline two");
    CommentAnswer kept;
    kept.keep = true;
    recorder.modalScripts.push_back(std::ref(kept));
    ASSERT_EQ(Document_EditComment(opened), noErr);
    EXPECT_EQ(kept.shown, 1);
    EXPECT_EQ(opened->GetComment(), "line one\rline two");
}

std::string MenuItemText(HMENU menu, UINT id) {
    char text[256] = {};
    GetMenuStringA(menu, id, text, sizeof text, MF_BYCOMMAND);
    return text;
}

// The File menu's items from its first separator below "List Nicknames" to Exit: the separator
// ("-") and the recent files between them.
std::vector<std::string> TailOfFileMenu(HMENU menu) {
    std::vector<std::string> tail;
    const int count = GetMenuItemCount(menu);
    int from = 0;
    for (int i = 0; i < count; ++i)
        if (GetMenuItemID(menu, static_cast<UINT>(i)) == 30) from = i + 1;
    for (int i = from; i < count; ++i) {
        char text[256] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        tail.push_back(GetMenuItemID(menu, static_cast<UINT>(i)) == 0 ? std::string("-") : std::string(text));
    }
    return tail;
}

// Two documents saved one after the other are listed in the File menu, the last one first, and
// kept in the preferences; choosing an item opens its file; an item whose file was deleted
// meanwhile reports it and leaves the menu.
TEST_F(SaveOpenWindowTest, SavedFilesAreListedInTheFileMenuAndOpenFromThere) {
    // The frame of these tests has no menu bar: the program's menus for this test alone.
    struct ProgramMenus {
        ProgramMenus() { installed = Menus_Install(); }
        ~ProgramMenus() {
            RecentFiles_ResetForTests();
            Menus_Uninstall();
        }
        bool installed = false;
    } menus;
    ASSERT_TRUE(menus.installed);
    RecentFiles_ResetForTests();
    RecentFiles_PolicyKey() = "Software\\SkelvaneTests\\NoPolicies";
    const std::string first = ChosenPath(), second = first.substr(0, first.size() - 4) + "-second.svx";
    DeleteFileA(second.c_str());
    POINT from{}, to{};
    for (const std::string& path : {first, second}) {
        ChosenPath() = path;
        ASSERT_NE(DrawnDocument(from, to), nullptr);
        Menu(kMenuSave);
        ASSERT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
        Menu(kMenuClose);
    }
    ASSERT_EQ(Document_First(), nullptr);
    ASSERT_NE(Menus_Get(kMenuFile), nullptr);
    HMENU file = Menus_Get(kMenuFile)->handle;
    ASSERT_EQ(RecentFiles_Count(), 2u);
    EXPECT_EQ(TailOfFileMenu(file), (std::vector<std::string>{"-", "&1 save-open-window-second.svx",
                                                              "&2 save-open-window.svx", "-", "E&xit Skelvane Quellon\bAlt+F4"}));
    EXPECT_EQ(Prefs_GetString("File1", "", kRecentFilesSection), second);
    EXPECT_EQ(Prefs_GetString("File2", "", kRecentFilesSection), first);
    EXPECT_EQ(Prefs_GetString("File3", "x", kRecentFilesSection), "");

    Menus_Update(nullptr);
    EXPECT_EQ(GetMenuState(file, RecentFiles_ItemId(1), MF_BYCOMMAND) & MF_GRAYED, 0u) << "enabled without a document";
    menufix::LastShot() = menufix::PopupShot{};
    menufix::LastShot().name = "recent-files";
    SetTimer(nullptr, 0, 50, menufix::ShootPopupTimer);
    TrackPopupMenu(file, TPM_LEFTBUTTON, 40, 60, 0, Frame(), nullptr);
    EXPECT_TRUE(menufix::LastShot().taken);

    // The older file, chosen from the menu, opens and moves to the head of the list.
    Menu(RecentFiles_ItemId(1));
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << recorder.events.back().text;
    Document* opened = Document_First();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->FileSpec()->GetFullPath(), first);
    EXPECT_NE(OnlyBond(opened), nullptr);
    EXPECT_EQ(RecentFiles_PathAt(0), first);
    EXPECT_EQ(MenuItemText(file, RecentFiles_ItemId(0)), "&1 save-open-window.svx");
    Menu(kMenuClose);

    // The other one was deleted: choosing it says so and takes exactly its item away.
    ASSERT_TRUE(DeleteFileA(second.c_str()));
    Menu(RecentFiles_ItemId(1));
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    EXPECT_EQ(Document_First(), nullptr);
    EXPECT_EQ(RecentFiles_Count(), 1u);
    EXPECT_EQ(TailOfFileMenu(file), (std::vector<std::string>{"-", "&1 save-open-window.svx", "-",
                                                              "E&xit Skelvane Quellon\bAlt+F4"}));
    EXPECT_EQ(Prefs_GetString("File2", "x", kRecentFilesSection), "");
    RecentFiles_ResetForTests();
    EXPECT_EQ(TailOfFileMenu(file), (std::vector<std::string>{"-", "E&xit Skelvane Quellon\bAlt+F4"}));
    ChosenPath() = first;
    DeleteFileA(second.c_str());
}

} // namespace
