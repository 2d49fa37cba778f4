// Document windows in the program's own frame, driven through their window procedure: the paint
// of desk, page border and shadow, scrolling by bars and wheel, and the lifecycle of documents
// with their windows (new, open, close with the save prompt, close all, revert). Screenshots of
// the windows are saved under the build folder.
#include <gtest/gtest.h>

#include "framework/tests/WindowShot.h"
#include "docio/DocumentWriting.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/BondGeometry.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "editing/undo/UndoReplay.h"
#include "framework/AppFrame.h"
#include "framework/ColorTable.h"
#include "framework/Control.h"
#include "framework/Event.h"
#include "framework/FileSpec.h"
#include "framework/DialogHelp.h"
#include "framework/tests/FileDialogScript.h"
#include "framework/PortDraw.h"
#include "framework/TestSeams.h"
#include "framework/Window.h"
#include "framework/portable/Stream.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/selection/SelectionServices.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "settings/SettingsRecord.h"
#include "shell/AboutBox.h"
#include "shell/AppMain.h"
#include "shell/AppState.h"
#include "app/CommandRegistry.h"
#include "shell/DocWindow.h"
#include "shell/FrameWindow.h"
#include "shell/Help.h"
#include "palettes/toolbars/MainToolBar.h"
#include "palettes/toolbars/PaletteCommands.h"
#include "palettes/toolbars/ToolBarCollection.h"
#include <commctrl.h>
#include "app/DocumentBinding.h"
#include "text/SVText.h"
#include "text/TextEditing.h"
#include "text/portable/NicknameGroups.h"
#include "framework/CommandIds.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The macro must expand to a string literal, since the path is built by joining adjacent literals
// at compile time. The result has forward slashes, which the Win32 file functions accept.
const std::string kExamplePath = SKELVANE_EXAMPLES_DIR "/Example.svx";

// One frame for the whole program: showing top-level windows is slow under a bare X server.
void EnsureFrame() {
    // The flag is set before the work is done, so a failed assertion below leaves this function
    // and later calls do not try again. ASSERT_TRUE returns from the function it stands in, which
    // is why this one returns void.
    static bool made = false;
    if (made) return;
    made = true;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    App_SetInstance(instance);
    Toolbox_Init();
    Settings_InstallDocumentDefaults();
    Selections_Install();
    Editing_InstallUndo();
    BondGeometry_Install();
    Text_InstallServices();
    ASSERT_TRUE(App_RegisterWindowClasses(instance));
    ASSERT_TRUE(App_CreateFrameWindow(instance, SW_SHOWNORMAL));
    HWND frame = App_FramePort()->window;
    MoveWindow(frame, 0, 0, 1000, 760, TRUE);
    // The pixel positions and origins in the tests below count on these four marks being off. A
    // test that wants rulers or the footer turns the preference on around the making of its
    // document and sets it back to 0 afterwards.
    Prefs_App().showRulers = 0;
    Prefs_App().showXHair = 0;
    Prefs_App().slideGuides = 0;
    Prefs_App().showFooter = 0;
}

// Empties the thread's message queue and returns without waiting, so a timer that is not yet due
// is not served. Posted WM_SYSCOMMAND messages are thrown away here; messages sent with
// SendMessageA go straight to the window procedure and do not pass this filter.
void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_SYSCOMMAND) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// A point outside the visible part of the client area gives CLR_INVALID, which equals none of the
// colours the tests expect. A check for an exact colour therefore fails on a covered or clipped
// point instead of passing by chance.
COLORREF Pixel(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return c;
}

// The client area of a window as a PNG file under the build folder.
bool SaveShot(HWND window, const std::string& name) {
    return Window_SaveShot(window, SKELVANE_SHELL_SHOTS, name);
}

// gtest builds a new fixture object for each test, so the recorder starts with no events and no
// queued answers. The frame and the open documents belong to the process, so documents are closed
// again after each test.
class DocWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureFrame();
        Ui_SetRecorder(&recorder);
    }
    void TearDown() override {
        // The modified flag is cleared first so that closing raises no save prompt. The loop ends
        // only because DocWindow_Close takes the document off the list that Document_First reads.
        // The recorder goes last, since it would otherwise be left installed after the fixture
        // that owns it is gone.
        while (Document* d = Document_First()) {
            d->ClearModified();
            DocWindow_Close(d);
        }
        Ui_SetRecorder(nullptr);
        Pump();
    }

    // A new untitled document in a shown window of the given client size, at the given scale.
    Document* NewDocument(int width, int height, double scale = 15.0, int32_t kind = 0) {
        // The scale counts document units per pixel, with 1440 units to the inch: 15 gives 96
        // pixels per inch, the 100 % view, 30 gives half size and 7.5 double size. A failed
        // creation is reported and returns null, so callers check the result before using it.
        Document* document = nullptr;
        EXPECT_EQ(DocWindow_NewDocument(document, nullptr, kWindowDocument, kind), noErr);
        if (!document) return nullptr;
        DocWindow_Select(document->Port());
        document->CurrentDrawing()->SetScale(scale);
        // The page change is announced after the new scale is set and before the bars are laid
        // out, so the layout works from the page's size at that scale. The final Repaint puts the
        // result on the screen for the pixel probes.
        DocWindow_PageChanged(document);
        DocWindow_LayoutScrollBars(document, width, height);
        Repaint(document);
        return document;
    }

    static void Repaint(Document* document) {
        // The cached image is dropped first, otherwise the paint could copy an old picture and
        // hide a change. UpdateWindow then delivers the WM_PAINT at once, without waiting for the
        // queue, and Pump handles whatever else that left behind.
        document->DropOffscreenPort();
        InvalidateRect(document->Port()->window, nullptr, FALSE);
        UpdateWindow(document->Port()->window);
        Pump();
    }

    // The client point of a port pixel of the document window.
    static POINT ClientOf(Document* document, int32_t h, int32_t v) {
        // The port's origin is the port pixel shown at the client's top left corner. With an
        // origin of v = 100, port row 130 lies at client row 30. Point lists v before h, while
        // POINT takes x before y.
        const Point o = Port_GetOrigin(document->Port());
        return POINT{h - o.h, v - o.v};
    }

    static COLORREF PagePixel(Document* document, int32_t h, int32_t v) {
        const POINT p = ClientOf(document, h, v);
        return Pixel(document->Port()->window, p.x, p.y);
    }

    // The rectangle is in port pixels, the coordinates PagePixel takes. Its right and bottom are
    // the first column and row outside the page, which is where the tests look for the border.
    static Rect PageRect(Document* document) {
        return View_DocRectToPixels(*document->CurrentDrawing()->View(), document->DrawingArea());
    }

    UiRecorder recorder;
};

// The probes compare for equality with what GetPixel reads back from the window, so these values
// hold only on a display deep enough to keep the exact colours.
constexpr COLORREF kDesk = RGB(0xD0, 0xD0, 0xD0);
constexpr COLORREF kShadow = RGB(0x60, 0x60, 0x60);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);

TEST_F(DocWindowTest, PaintsDeskBorderAndShadowAroundThePage) {
    // At 50 % the 7.5 x 10 inch page is 360 x 480 pixels inside a 600 x 560 area.
    Document* document = NewDocument(600, 560, 30.0);
    ASSERT_NE(document, nullptr);
    const Rect p = PageRect(document);
    // 7.5 inches are 10,800 units, and 10,800 / 30 = 360 pixels; 10 inches are 14,400 units,
    // giving 480.
    EXPECT_EQ(p.right - p.left, 360);
    EXPECT_EQ(p.bottom - p.top, 480);
    SaveShot(document->Port()->window, "document-window-page");
    // Going right from the page, column p.right is the border, p.right + 1 to p.right + 3 are the
    // shadow and p.right + 4 is desk again. At the page's top row the shadow has not begun, so
    // p.right + 1 is still desk there.
    const struct {
        const char* name;
        int32_t h, v;
        COLORREF color;
    } probes[] = {
        {"desk left of the page", p.left - 20, p.top + 100, kDesk},
        {"desk above the page", p.left + 100, p.top - 10, kDesk},
        {"border left", p.left - 1, p.top + 100, kBlack},
        {"border top", p.left + 100, p.top - 1, kBlack},
        {"border right", p.right, p.top + 100, kBlack},
        {"border bottom", p.left + 100, p.bottom, kBlack},
        {"first shadow right", p.right + 1, p.top + 100, kShadow},
        {"third shadow right", p.right + 3, p.top + 100, kShadow},
        {"desk beyond the shadow", p.right + 4, p.top + 100, kDesk},
        {"shadow below", p.left + 100, p.bottom + 3, kShadow},
        {"shadow starts one row down", p.right + 1, p.top, kDesk},
        {"page inside", p.left + 100, p.top + 100, kWhite},
    };
    // The checks do not stop at the first mismatch, so one run reports by name each probe that is
    // off.
    for (const auto& probe : probes)
        EXPECT_EQ(PagePixel(document, probe.h, probe.v), probe.color) << probe.name;
}

TEST_F(DocWindowTest, DocumentWithoutScrollBarsShowsNoDeskNorBorder) {
    Document* document = NewDocument(600, 560, 30.0, kDocumentKindNoScrollBars);
    ASSERT_NE(document, nullptr);
    // These are three of the places that show desk, border and shadow in a window with bars. Here
    // they must be plain white.
    const Rect p = PageRect(document);
    EXPECT_EQ(PagePixel(document, p.left - 20, p.top + 100), kWhite);
    EXPECT_EQ(PagePixel(document, p.left - 1, p.top + 100), kWhite);
    EXPECT_EQ(PagePixel(document, p.right + 1, p.top + 100), kWhite);
    const DocWindowFields* f = Document_WindowFields(document);
    EXPECT_FALSE(DocWindow_BarShown(f->hScroll));
    EXPECT_FALSE(DocWindow_BarShown(f->vScroll));
}

TEST_F(DocWindowTest, PageFillingTheWindowLeavesNoDesk) {
    Document* document = NewDocument(300, 260, 15.0);
    ASSERT_NE(document, nullptr);
    const DocWindowFields* f = Document_WindowFields(document);
    // Setting the bars' values is one step; DocWindow_ApplyScrollOrigin then carries them into the
    // port's origin, which is read below. At scale 15 the page is 720 x 960 pixels, so a view of
    // about 300 x 260 starting at 100, 100 lies wholly inside it.
    f->hScroll->SetValue(100);
    f->vScroll->SetValue(100);
    DocWindow_ApplyScrollOrigin(document);
    Repaint(document);
    EXPECT_EQ(Port_GetOrigin(document->Port()), (Point{100, 100}));
    HWND window = document->Port()->window;
    RECT client{};
    GetClientRect(window, &client);
    const Rect area = DocWindow_GetDrawingRect(*document);
    // Despite its name this counts any pixel that is not white. It samples a grid with a step of
    // 7, enough to hit a strip of desk along an edge without reading each pixel.
    int gray = 0;
    for (int y = 0; y < area.bottom - area.top; y += 7)
        for (int x = 0; x < area.right - area.left; x += 7)
            if (Pixel(window, x, y) != kWhite) ++gray;
    EXPECT_EQ(gray, 0) << "the page covers the whole drawing area";
}

VwFileSpec ExampleSpec(const std::string& path = kExamplePath) {
    VwFileSpec spec;
    // The path has to be set first, because the type is worked out from its extension. Besides
    // opening files, the spec serves to look up an open document by its path.
    spec.SetPath(path);
    spec.SetTypeFromExtension();
    return spec;
}

// A copy of the example under another name, so that two documents can be open at once.
std::string ExampleCopy(const char* name) {
    const std::string path = std::string(SKELVANE_SHELL_SHOTS) + "/" + name;
    // If the folder exists already, the call fails without effect. The FALSE given to CopyFileA
    // lets a copy left by an earlier run be overwritten.
    CreateDirectoryA(SKELVANE_SHELL_SHOTS, nullptr);
    CopyFileA(kExamplePath.c_str(), path.c_str(), FALSE);
    return path;
}

int32_t VisibleDocuments() {
    int32_t n = 0;
    // Counts the windows that are really on screen. A document without a port or without a window
    // is passed over, so the tests on the list of documents and on what the user sees stay apart.
    for (Document* d = Document_First(); d; d = d->Next())
        if (d->Port() && d->Port()->window && IsWindowVisible(d->Port()->window)) ++n;
    return n;
}

TEST_F(DocWindowTest, OpeningAFileReplacesTheLoneEmptyUntitledWindow) {
    Document* untitled = NewDocument(600, 500, 15.0);
    ASSERT_NE(untitled, nullptr);
    Document* opened = nullptr;
    // The open closes the untitled document, so from here on its pointer is not followed, only
    // handed to Document_IsOpen as a question.
    ASSERT_EQ(DocWindow_OpenFile(opened, ExampleSpec(), 0, 0), noErr);
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(Document_IsOpen(untitled)) << "the empty untitled document gave way";
    EXPECT_EQ(VisibleDocuments(), 1);
    EXPECT_EQ(opened->CountObjects() > 0, true);
    EXPECT_EQ(Doc_GetFrontWindow(), opened->Port());
    DocWindow_LayoutScrollBars(opened, 640, 480);
    Repaint(opened);
    SaveShot(opened->Port()->window, "document-window-example");

    // A second file with the first one open opens beside it.
    Document* second = nullptr;
    // The copy is needed because opening the same path again would bring the open document forward
    // and not make a second one.
    ASSERT_EQ(DocWindow_OpenFile(second, ExampleSpec(ExampleCopy("Second.svx")), 0, 0), noErr);
    EXPECT_EQ(VisibleDocuments(), 2);
    EXPECT_TRUE(Document_IsOpen(opened));
}

int g_nicknameReads = 0;

// Plays a nickname file that has changed. Of its two lines only Q1 may become an entry: the line
// starting with # and the text after the tab yield none, as the test's expected list shows. The
// counter tells how often an open asked for the file.
int16_t ChangedNicknameFile(bool* force, std::string* text) {
    ++g_nicknameReads;
    *text = "# changed\nQ1\tfirst group\n";
    *force = true;
    return 0;
}

TEST_F(DocWindowTest, OpeningAFileReadsTheChangedGenericNicknames) {
    Labels_SetGenericNicknameReader(ChangedNicknameFile);
    // The list holds Ar before the open. If the new text were appended, the entries would be Ar
    // and Q1; exactly Q1 alone proves the replacement.
    Labels_GenericNicknames().ReadText("Ar\n");
    g_nicknameReads = 0;
    Document* opened = nullptr;
    ASSERT_EQ(DocWindow_OpenFile(opened, ExampleSpec(), 0, 0), noErr);
    EXPECT_EQ(g_nicknameReads, 1);
    EXPECT_EQ(Labels_GenericNicknames().Entries(), std::vector<std::string>{"Q1"}) << "replaced, not appended";
    // Both the reader and the list outlive this test, so they are put back to none and empty for
    // the tests that follow.
    Labels_SetGenericNicknameReader(nullptr);
    Labels_GenericNicknames().Clear();
}

TEST_F(DocWindowTest, ReopeningAModifiedFileAsksToDiscardTheChanges) {
    Document* opened = nullptr;
    ASSERT_EQ(DocWindow_OpenFile(opened, ExampleSpec(), 0, 0), noErr);
    opened->SetModified();
    // Answers are button numbers counted from 1 in the order of the alert's text: Revert is 1 and
    // Cancel is 2. They must be queued before the call that raises the alert.
    recorder.answers.push_back(2); // Cancel
    Document* again = nullptr;
    // Cancelling is not an error here: the call returns noErr and hands back the document that is
    // already open, still with its changes.
    EXPECT_EQ(DocWindow_OpenFile(again, ExampleSpec(), 0, 0), noErr);
    EXPECT_EQ(again, opened) << "the open document is brought forward, not read twice";
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    // The recorded text holds the message and then the buttons, divided by the character 1. It is
    // written in octal, which stops after three digits; a hexadecimal escape would swallow the
    // first letters of Cancel.
    EXPECT_EQ(recorder.events.back().text, "Discard changes to \"Example.svx\"?\001Revert\001Cancel");
    EXPECT_TRUE(opened->IsModified()) << "cancelled: nothing re-read";
}

TEST_F(DocWindowTest, ClosingAChangedDocumentAsksToSave) {
    Document* document = NewDocument(400, 300);
    ASSERT_NE(document, nullptr);
    document->SetModified();
    const std::string title = document->GetTitle();
    recorder.answers.push_back(IDCANCEL);
    EXPECT_EQ(DocWindow_CloseCommand(document->Port()), userCanceledErr);
    ASSERT_EQ(recorder.Count(UiEvent::kMessageBox), 1u);
    EXPECT_EQ(recorder.events.back().text,
              "Save changes to the Skelvane Quellon document \"" + title + "\" before closing the window?");
    EXPECT_EQ(recorder.events.back().caption, "Skelvane Quellon");
    // The recorded value holds the message box's flags. The mask keeps the button set alone, so
    // the choice of icon does not matter to this check.
    EXPECT_EQ(static_cast<UINT>(recorder.events.back().value) & MB_TYPEMASK,
              static_cast<UINT>(MB_YESNOCANCEL));
    EXPECT_TRUE(Document_IsOpen(document)) << "Cancel keeps the window";

    recorder.answers.push_back(IDNO);
    // This time the close comes as the window's own WM_CLOSE and not as the command, showing that
    // both ways ask the same question. The result 0 says the message was handled.
    EXPECT_EQ(SendMessageA(document->Port()->window, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(Document_IsOpen(document)) << "No closes without saving";
}

TEST_F(DocWindowTest, CloseOptionsAndUnchangedDocuments) {
    Document* unchanged = NewDocument(400, 300);
    // An unchanged document closes silently even when asking is requested, and kSaveNo drops the
    // changes of a modified one without a question.
    EXPECT_EQ(Document_CloseWithPrompt(unchanged, kMsgClosingWindow, kSaveAsk), noErr);
    Document* discarded = NewDocument(400, 300);
    discarded->SetModified();
    EXPECT_EQ(Document_CloseWithPrompt(discarded, kMsgClosingWindow, kSaveNo), noErr);
    EXPECT_EQ(recorder.Count(UiEvent::kMessageBox), 0u) << "neither asks";
    EXPECT_EQ(Document_First(), nullptr);

    Document* saved = NewDocument(400, 300);
    saved->SetModified();
    int saves = 0;
    // The save hook is a lambda without captures, which can still reach a static. The static
    // points at this run's local counter, so the hook is removed again below, before that counter
    // goes out of scope.
    static int* counter = nullptr;
    counter = &saves;
    // Writes no file: it counts the call, clears the modified flag and reports success.
    DocWindow_FileServices().save = [](Document* d) -> OSErr {
        ++*counter;
        d->ClearModified();
        return noErr;
    };
    EXPECT_EQ(Document_CloseWithPrompt(saved, kMsgClosingWindow, kSaveYes), noErr);
    DocWindow_FileServices().save = nullptr;
    EXPECT_EQ(saves, 1) << "'yes ' saves without asking";
    EXPECT_EQ(recorder.Count(UiEvent::kMessageBox), 0u);
}

// New Document numbers its untitled windows one by one.
TEST_F(DocWindowTest, NewDocumentCommandNumbersItsWindowsOneByOne) {
    const std::string prefix = "Untitled Document-";
    std::vector<int> numbers;
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(CommandHandler_Dispatch(16, Document_First()), noErr);
        // The list starts with the newest document, so its first entry is the one the command has
        // just made.
        Document* made = Document_First();
        ASSERT_NE(made, nullptr);
        const std::string title = made->GetTitle();
        // rfind with position 0 tests whether the title starts with the prefix. It must hold
        // before the number is read, as the reading skips prefix.size() characters of the title.
        ASSERT_EQ(title.rfind(prefix, 0), 0u) << title;
        char window[128] = {};
        GetWindowTextA(made->Port()->window, window, sizeof window);
        EXPECT_EQ(title, window) << "the window shows the document's title";
        numbers.push_back(std::atoi(title.c_str() + prefix.size()));
    }
    // The two numbers are compared only with each other, so the test does not depend on how many
    // untitled documents were made before it.
    EXPECT_EQ(numbers[1], numbers[0] + 1);
}

TEST_F(DocWindowTest, CloseAllStopsAtTheFirstCancel) {
    Document* back = NewDocument(300, 200);
    Document* middle = NewDocument(300, 200);
    Document* front = NewDocument(300, 200);
    for (Document* d : {back, middle, front})
        d->SetModified();
    ASSERT_EQ(Doc_GetFrontWindow(), front->Port());
    // The answers are used up in order. The front document gets No and closes, the middle one gets
    // Cancel and ends the run, so two questions are counted and the back document is not reached.
    recorder.answers = {IDNO, IDCANCEL};
    EXPECT_EQ(DocWindow_CloseAll(front->Port()), userCanceledErr);
    EXPECT_EQ(recorder.Count(UiEvent::kMessageBox), 2u);
    EXPECT_FALSE(Document_IsOpen(front));
    EXPECT_TRUE(Document_IsOpen(middle)) << "cancelled";
    EXPECT_TRUE(Document_IsOpen(back)) << "never asked";
}

TEST_F(DocWindowTest, RevertOfAnUntitledDocumentFails) {
    Document* document = NewDocument(300, 200);
    // An untitled document has no file to read again, so the call fails with the file-not-found
    // error before any alert is shown.
    EXPECT_EQ(Document_Revert(document), fnfErr);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
}

TEST_F(DocWindowTest, RevertRereadsTheFileOnTheFirstButton) {
    Document* opened = nullptr;
    ASSERT_EQ(DocWindow_OpenFile(opened, ExampleSpec(), 0, 0), noErr);
    const int32_t objects = opened->CountObjects();
    // Emptying the drawing makes the re-read visible: the object count can return to its old value
    // only if the file was read again.
    opened->CurrentDrawing()->DeleteAllObjects();
    opened->SetModified();
    recorder.answers.push_back(1); // Revert
    EXPECT_EQ(Document_Revert(opened), noErr);
    EXPECT_EQ(opened->CountObjects(), objects);
    EXPECT_FALSE(opened->IsModified());
}

TEST_F(DocWindowTest, WheelAndBarsMoveTheOrigin) {
    Document* document = NewDocument(400, 300, 15.0);
    ASSERT_NE(document, nullptr);
    DocWindowFields* f = Document_WindowFields(document);
    f->vScroll->SetValue(100);
    DocWindow_ApplyScrollOrigin(document);
    HWND window = document->Port()->window;
    // Each row starts from the value the row before left. From 100 a full notch down adds 30 and
    // gives 130, a notch up returns to 100, a turn of 0 changes nothing, and the tiny turn of -1
    // still moves 10, to 110.
    const struct {
        int16_t distance;
        int32_t value;
    } turns[] = {{-120, 130}, {120, 100}, {0, 100}, {-1, 110}};
    for (const auto& t : turns) {
        // The distance travels in the high word. The cast to WORD keeps its bits, so -120 arrives
        // as 0xFF88 and reads as -120 again when taken as a signed 16-bit number.
        SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(t.distance)), 0);
        EXPECT_EQ(f->vScroll->GetValue(), t.value) << t.distance;
        EXPECT_EQ(Port_GetOrigin(document->Port()).v, t.value) << t.distance;
    }
    // The lParam names the bar that sends the message, as scroll bar controls do. The check asks
    // only that the origin agrees with the bar's new value, whatever the size of a step.
    SendMessageA(window, WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0),
                 reinterpret_cast<LPARAM>(f->hScroll->window));
    EXPECT_EQ(Port_GetOrigin(document->Port()).h, f->hScroll->GetValue());
    SendMessageA(window, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), reinterpret_cast<LPARAM>(f->vScroll->window));
    EXPECT_EQ(f->vScroll->GetValue(), -10) << "Home goes to the -10 minimum";
}

TEST_F(DocWindowTest, RulersMoveACentredPageFurther) {
    Prefs_App().showRulers = 1;
    Document* document = NewDocument(600, 560, 30.0);
    // The preference goes back to 0 before the first assertion that can leave the test, so a
    // failure does not leave rulers on for later tests. The document has been laid out and painted
    // with rulers by then, and the checks read those results.
    Prefs_App().showRulers = 0;
    ASSERT_NE(document, nullptr);
    const Rect area = DocWindow_GetDrawingRect(*document);
    const Rect p = PageRect(document);
    // Half the unused width goes to the left of the page, plus 16 for the ruler. With 225 spare
    // pixels the origin is -112 - 16 = -128, which puts port column 0 at client column 128.
    const int32_t spare = (area.right - area.left) - (p.right - p.left);
    EXPECT_EQ(Port_GetOrigin(document->Port()).h, -(spare / 2) - 16);
    SaveShot(document->Port()->window, "document-window-rulers");
    // The ruler band is white with black ticks; the page starts 16 pixels in.
    EXPECT_EQ(Pixel(document->Port()->window, 200, 5), kWhite);
    EXPECT_EQ(Pixel(document->Port()->window, 5, 300), kWhite);
}

// The pointer's XOR marks belong to the rulers: without rulers a mouse move leaves the window's
// top and left edges as they were.
TEST_F(DocWindowTest, PointerMarksTheRulersOnlyWhileTheyShow) {
    for (const bool rulers : {false, true}) {
        Prefs_App().showRulers = rulers ? 1 : 0;
        Document* document = NewDocument(600, 560, 30.0);
        // The preference is off again before the mouse moves, so the marks expected in the second
        // round cannot hang on its value at that moment.
        Prefs_App().showRulers = 0;
        ASSERT_NE(document, nullptr);
        HWND window = document->Port()->window;
        const auto edgePixels = [&] {
            // The samples lie where the marks of a pointer at 200, 300 must fall: column 200 in
            // the band along the top and row 300 in the band along the left. Edge pixels 1 to 14
            // stay inside the 16-pixel bands.
            std::vector<COLORREF> out;
            for (int i = 1; i < 15; ++i) {
                out.push_back(Pixel(window, 200, i));
                out.push_back(Pixel(window, i, 300));
            }
            return out;
        };
        const std::vector<COLORREF> before = edgePixels();
        SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(200, 300));
        const std::vector<COLORREF> after = edgePixels();
        const DocWindowFields* f = Document_WindowFields(document);
        if (rulers) {
            EXPECT_NE(after, before) << "the marks show in both rulers";
            EXPECT_GE(f->rulerMarkH, 0);
            EXPECT_GE(f->rulerMarkV, 0);
        } else {
            EXPECT_EQ(after, before) << "no mark is drawn over the drawing";
            // A mark position of -1 stands for no mark drawn; a drawn mark has a position of 0 or
            // more.
            EXPECT_EQ(f->rulerMarkH, -1);
            EXPECT_EQ(f->rulerMarkV, -1);
        }
        document->ClearModified();
        DocWindow_Close(document);
    }
}

TEST_F(DocWindowTest, HoverAndEditedTextSurviveARepaint) {
    Document* opened = nullptr;
    ASSERT_EQ(DocWindow_OpenFile(opened, ExampleSpec(), 0, 0), noErr);
    DocWindow_LayoutScrollBars(opened, 640, 480);
    SVObject* atom = opened->CurrentDrawing()->KindList(SVObjectKind::Atom).front();
    opened->SetHoverObject(atom);
    Repaint(opened);
    EXPECT_EQ(opened->HoverObject(), atom);

    const std::vector<SVObject*>& texts = opened->CurrentDrawing()->KindList(SVObjectKind::Text);
    ASSERT_FALSE(texts.empty());
    auto* text = static_cast<SVText*>(texts.front());
    DRect bounds;
    text->GetBounds(bounds);
    // The bounds are in document units. They are turned into port pixels at the present scale and
    // then, through ClientOf, into client pixels, since the red mark is drawn directly on the
    // window.
    const Rect r = View_DocRectToPixels(*opened->CurrentDrawing()->View(), bounds);
    const POINT inside = ClientOf(opened, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    HWND window = opened->Port()->window;
    HDC dc = GetDC(window);
    // RECT leaves out its right and bottom edges, so this covers 3 x 3 pixels around the middle.
    // The spot is painted behind the program's back: it can vanish only if the next repaint really
    // draws there.
    const RECT marked{inside.x - 1, inside.y - 1, inside.x + 2, inside.y + 2};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &marked, red);
    DeleteObject(red);
    ReleaseDC(window, dc);
    // A text marked as edited while no engine holds it (the engine could not be made) is painted
    // like the rest: nothing stale stays where an editor would have drawn.
    opened->SetActiveText(text);
    Repaint(opened);
    // The text is released before the check and before editing starts for real below, so
    // Text_BeginEdit finds no text marked as active.
    opened->SetActiveText(nullptr);
    EXPECT_NE(Pixel(window, inside.x, inside.y), RGB(255, 0, 0))
        << r.left << "," << r.top << "," << r.right << "," << r.bottom;

    // With an engine, the editor draws its frame after the image was copied around it.
    Text_BeginEdit(text);
    Ter* engine = Document_TextEngine(opened);
    ASSERT_NE(engine, nullptr);
    // The engine gives its frame in port coordinates, so the corner passes through ClientOf like
    // any other port point.
    const Rect frame = engine->FrameRect();
    Repaint(opened);
    const POINT corner = ClientOf(opened, frame.left, frame.top);
    EXPECT_EQ(Pixel(window, corner.x, corner.y), RGB(0, 0, 0)) << "the editor's frame survives the repaint";
    Document_EndTextEditing(opened);
    EXPECT_EQ(opened->ActiveText(), nullptr);
}

TEST_F(DocWindowTest, ExtentComputationLimitsTheMagnification) {
    Document* document = NewDocument(400, 300, 15.0);
    ASSERT_NE(document, nullptr);
    SVDrawing* drawing = document->CurrentDrawing();
    // Only the number of pages is changed; Document_ComputeExtent turns it into the drawing area,
    // here 100 pages of 14,400 units. The flag is set to false first, so the true found later
    // comes from this call.
    document->Page().heightPages = 100;
    drawing->SetScale(1.0);
    DocWindow_MagnificationClamped() = false;
    Document_ComputeExtent(document);
    EXPECT_DOUBLE_EQ(document->DrawingArea().bottom, 100 * 14400.0);
    // m = 1,440,000: floor(3,100,000 x 15 / m) = 32, so at most 32 times smaller than 100 %.
    EXPECT_DOUBLE_EQ(drawing->View()->scale, 1500.0 / 32);
    EXPECT_TRUE(DocWindow_MagnificationClamped());
    document->Page().heightPages = 1;
    // 15,001 units per pixel is just past 1000 times the 100 % scale of 15. The result is a reset
    // to 15, not a cut to the nearest allowed scale, and the flag of the earlier limit is cleared
    // by the same call.
    drawing->SetScale(15.0 * 1000 + 1);
    Document_ComputeExtent(document);
    EXPECT_DOUBLE_EQ(drawing->View()->scale, 15.0) << "beyond 1000 x the screen scale: back to 100 %";
    EXPECT_FALSE(DocWindow_MagnificationClamped());
}

TEST_F(DocWindowTest, PagesOfAGridGetLinesAndTheDefaultFooter) {
    Prefs_App().showFooter = 1;
    Document* document = nullptr;
    // NewDocument is not used here because the page grid must be set before the layout. At scale
    // 60 one page is 10,800 / 60 = 180 by 14,400 / 60 = 240 pixels, and the grid of three by two
    // is 540 by 480.
    ASSERT_EQ(DocWindow_NewDocument(document, nullptr, kWindowDocument, 0), noErr);
    DocWindow_Select(document->Port());
    document->Page().widthPages = 3;
    document->Page().heightPages = 2;
    document->CurrentDrawing()->SetScale(60.0);
    DocWindow_PageChanged(document);
    DocWindow_LayoutScrollBars(document, 700, 560);
    Repaint(document);
    Prefs_App().showFooter = 0;
    SaveShot(document->Port()->window, "document-window-pages");
    const Rect p = PageRect(document);
    ASSERT_EQ(p.right - p.left, 3 * 180);
    ASSERT_EQ(p.bottom - p.top, 2 * 240);
    // Counts mid-grey pixels on 40 rows of one column. Asking for more than 10 lets a broken line
    // pass, while a few stray pixels do not.
    auto grayOnColumn = [&](int32_t h) {
        int gray = 0;
        for (int32_t v = p.top + 20; v < p.top + 60; ++v)
            if (PagePixel(document, h, v) == RGB(0x80, 0x80, 0x80)) ++gray;
        return gray;
    };
    EXPECT_GT(grayOnColumn(p.left + 180), 10) << "a page line between the first and second column";
    EXPECT_GT(grayOnColumn(p.left + 360), 10);
    EXPECT_EQ(grayOnColumn(p.left + 90), 0) << "none inside a page";
    // Looks at the bottom 40 rows of the first page, from column 2 to 169. That keeps clear of the
    // page border on the left and of the page line at 180, so what is counted comes from inside
    // the page.
    int footerInk = 0;
    for (int32_t v = p.top + 200; v < p.top + 240; ++v)
        for (int32_t h = p.left + 2; h < p.left + 170; ++h)
            if (PagePixel(document, h, v) != kWhite) ++footerInk;
    EXPECT_GT(footerInk, 20) << "the first page's footer shows the title, date and time";
}

TEST_F(DocWindowTest, RulersTickEveryHalfInchAtFiftyPercent) {
    Prefs_App().showRulers = 1;
    Document* document = NewDocument(600, 560, 30.0);
    Prefs_App().showRulers = 0;
    ASSERT_NE(document, nullptr);
    HWND window = document->Port()->window;
    // Port column 48 is one inch into the page; the ruler's ticks stand on its row 14.
    const POINT inch = ClientOf(document, 48, 0), half = ClientOf(document, 24, 0);
    // At scale 30 an inch is 1440 / 30 = 48 pixels and half an inch 24. The major tick fills rows
    // 9 to 14, six pixels, and the minor tick only rows 13 and 14; the white pixels just above
    // them fix both lengths.
    for (int row = 9; row <= 14; ++row)
        EXPECT_EQ(Pixel(window, inch.x, row), kBlack) << "major tick, row " << row;
    EXPECT_EQ(Pixel(window, inch.x, 8), kWhite);
    EXPECT_EQ(Pixel(window, half.x, 14), kBlack) << "minor tick";
    EXPECT_EQ(Pixel(window, half.x, 12), kWhite) << "two pixels long";
    EXPECT_EQ(Pixel(window, 40, 15), kBlack) << "the ruler's edge line";
}

std::string g_chosenPath;
std::string g_dialogFolder;
// Plays the Open dialog. An empty g_chosenPath means the user cancelled; otherwise that path is
// chosen with the read-only box ticked. The folder offered is kept in both cases, so a test can
// check what the dialog would have started with.
OSErr ScriptedOpenDialog(const std::string& folder, bool, VwFileSpec& chosen, bool& readOnly) {
    g_dialogFolder = folder;
    if (g_chosenPath.empty()) return userCanceledErr;
    chosen.SetPath(g_chosenPath);
    chosen.SetTypeFromExtension();
    readOnly = true;
    return noErr;
}

TEST_F(DocWindowTest, OpenCommandOpensTheChosenFileAndInsertAddsItsObjects) {
    const OpenDialogFunction saved = DocWindow_OpenDialog();
    DocWindow_OpenDialog() = ScriptedOpenDialog;
    g_chosenPath.clear();
    // Clearing the number first makes sure that the topic found afterwards was set by this
    // command, even though the dialog was cancelled.
    Dialog_HelpNumber() = 0;
    EXPECT_EQ(DocWindow_OpenCommand(nullptr, false), userCanceledErr);
    EXPECT_FALSE(g_dialogFolder.empty()) << "the documents folder at first";
    EXPECT_EQ(Dialog_HelpNumber(), 12305) << "the Open dialog's help topic";

    g_chosenPath = ExampleCopy("Chosen.svx");
    EXPECT_EQ(DocWindow_OpenCommand(nullptr, false), noErr);
    Document* opened = Document_First();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetTitle(), "Chosen.svx");
    EXPECT_TRUE(Document_IsReadOnly(opened)) << "the dialog's read-only choice";
    // Chosen.svx has ten characters, so cutting ten from the end leaves the folder with its slash.
    EXPECT_EQ(g_chosenPath.substr(0, g_chosenPath.size() - 10), std::string(SKELVANE_SHELL_SHOTS) + "/");

    Document* target = NewDocument(400, 300);
    ASSERT_NE(target, nullptr);
    const int32_t before = target->CountObjects();
    g_chosenPath = ExampleCopy("Inserted.svx");
    // The export layer writes the interchange bytes of a selection.
    Selection_Services().writeInterchange = [](SvSelection& selection, std::string& out) -> int16_t {
        VwOutStreamString stream(out);
        return Document_WriteSVXStream(&selection, &stream, nullptr);
    };
    EXPECT_EQ(DocWindow_OpenCommand(target, true), noErr);
    Selection_Services().writeInterchange = nullptr;
    EXPECT_GT(target->CountObjects(), before) << "the file's objects joined the drawing";
    // Inserting takes the objects from the file into the target. Looking the path up among the
    // open documents must then find nothing, or the file would have been left open as a document
    // of its own.
    EXPECT_EQ(Document_FindByFileSpec(ExampleSpec(g_chosenPath)), nullptr)
        << "the file itself is not left open";
    DocWindow_OpenDialog() = saved;
}

// A drag of the bond tool from a client point: the tool would make a bond if the press reached it.
void DragFrom(HWND window, POINT from) {
    // The seven points run from the press in steps of 20 across and 10 down: from 120, 120 the
    // drag ends at 240, 180. The script gets them in screen coordinates, while the press message
    // itself carries client coordinates.
    std::vector<POINT> path;
    for (int i = 0; i <= 6; ++i) {
        POINT p{from.x + 20 * i, from.y + 10 * i};
        ClientToScreen(window, &p);
        path.push_back(p);
    }
    // The far end is put in right after the start, so the pointer jumps there, comes back to the
    // second point and then walks the line again.
    path.insert(path.begin() + 1, path.back());
    ScriptedEventSource script(5000, 10);
    // The source is in place before the press, because the handler follows the drag inside this
    // one SendMessageA. It is removed right after, before the local script is destroyed.
    Event_SetSource(&script);
    script.ScriptDrag(path, window);
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    Event_SetSource(nullptr);
}

TEST_F(DocWindowTest, PressesInTheRulersAndInBackWindowsDoNotReachTheTool) {
    Prefs_App().showRulers = 1;
    Document* back = NewDocument(500, 400);
    Document* front = NewDocument(500, 400);
    Prefs_App().showRulers = 0;
    ASSERT_TRUE(back && front);
    ASSERT_EQ(Doc_GetFrontWindow(), front->Port());
    Document_SetTool(front, TypeToolBond, 1);
    // Column 6 lies in the left ruler band, which is 16 pixels wide. The bond tool is active, so
    // an object count of 0 shows that the press was stopped before the tool.
    DragFrom(front->Port()->window, POINT{6, 120});
    EXPECT_EQ(recorder.Count(UiEvent::kBeep), 1u) << "the ruler band beeps";
    EXPECT_EQ(front->CountObjects(), 0);

    DragFrom(back->Port()->window, POINT{120, 120});
    EXPECT_EQ(Doc_GetFrontWindow(), back->Port()) << "the press brings the window to the front";
    EXPECT_EQ(back->CountObjects(), 0) << "and does nothing else";
    // The count is still the one beep from the ruler press; the recorder is not cleared between
    // the two drags.
    EXPECT_EQ(recorder.Count(UiEvent::kBeep), 1u) << "no tool ran to miss";
}

TEST_F(DocWindowTest, OffscreenImageCoversTheWholePageOnlyUpToFullSize) {
    // At 15, full size, the image holds the whole 720 x 960 page although the window is just 400 x
    // 300. At 7.5 the page would be 1440 x 1920, and the image is held to the visible area.
    const struct {
        double scale;
        bool wholePage;
    } cases[] = {{30.0, true}, {15.0, true}, {7.5, false}};
    for (const auto& c : cases) {
        Document* document = NewDocument(400, 300, c.scale);
        ASSERT_NE(document, nullptr);
        VwPort* image = document->OffscreenPort();
        ASSERT_NE(image, nullptr) << c.scale;
        const Rect page = PageRect(document);
        const Rect area = DocWindow_GetDrawingRect(*document);
        if (c.wholePage) {
            EXPECT_EQ(image->width, page.right - page.left) << c.scale;
            EXPECT_EQ(image->height, page.bottom - page.top) << c.scale;
        } else {
            EXPECT_LE(image->width, area.right - area.left) << "magnified: the visible area only";
            EXPECT_LE(image->height, area.bottom - area.top);
        }
        document->ClearModified();
        DocWindow_Close(document);
    }
}

// The client pixels of a window, row by row.
std::vector<COLORREF> Pixels(HWND window, int w, int h) {
    std::vector<COLORREF> out;
    HDC dc = GetDC(window);
    // Reads every second pixel of every second row, so a 460 x 360 area gives 230 x 180 values.
    // Counts of ink taken from the result are about a quarter of the real pixels.
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2)
            out.push_back(GetPixel(dc, x, y));
    ReleaseDC(window, dc);
    return out;
}

TEST_F(DocWindowTest, ScrollingAMagnifiedViewRendersTheNewArea) {
    Document* opened = nullptr;
    ASSERT_EQ(DocWindow_OpenFile(opened, ExampleSpec(), 0, 0), noErr);
    opened->CurrentDrawing()->SetScale(7.5);
    DocWindow_PageChanged(opened);
    DocWindow_LayoutScrollBars(opened, 500, 400);
    DocWindowFields* f = Document_WindowFields(opened);
    f->hScroll->SetValue(300);
    f->vScroll->SetValue(400);
    DocWindow_ApplyScrollOrigin(opened);
    Repaint(opened);
    HWND window = opened->Port()->window;
    SendMessageA(window, WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0),
                 reinterpret_cast<LPARAM>(f->hScroll->window));
    SendMessageA(window, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0),
                 reinterpret_cast<LPARAM>(f->vScroll->window));
    // Unlike Repaint, this keeps the cached image, so what appears went through the scrolling. The
    // pixels are taken before the full repaint further down, and the two pictures must agree; the
    // 460 x 360 sample leaves out the bars of the 500 x 400 window.
    UpdateWindow(window);
    Pump();
    ASSERT_NE(opened->OffscreenPort(), nullptr) << "painted through the image";
    const std::vector<COLORREF> scrolled = Pixels(window, 460, 360);
    SaveShot(window, "document-window-scrolled");
    Repaint(opened); // a fresh image of the same area
    EXPECT_EQ(Pixels(window, 460, 360), scrolled) << "the image followed the scroll";
    int ink = 0;
    for (COLORREF c : scrolled)
        if (c != kWhite) ++ink;
    EXPECT_GT(ink, 20) << "the ring is in view";
}

TEST_F(DocWindowTest, DocumentsDrawTheirColoursThroughTheirPalette) {
    Document* opened = nullptr;
    ASSERT_EQ(DocWindow_OpenFile(opened, ExampleSpec(), 0, 0), noErr);
    ASSERT_NE(opened->Port()->palette, nullptr) << "colour table 128 became the window's palette";
    RGBColor c;
    Palette_GetEntry(opened->Port()->palette, 4, c);
    // Palette entries hold 16 bits per colour part, so 0xFFFF is full strength and appears as 255
    // when the pixels are read back.
    EXPECT_EQ(c.red, 0xFFFF);
    EXPECT_EQ(c.green, 0);
    Palette_GetEntry(opened->Port()->palette, 2, c);
    EXPECT_EQ(c.blue, 0xFFFF) << "the background of the settings";
    // The loop runs over a copy of the bond list, so it stays valid even if recolouring a bond
    // touches the drawing's own list.
    for (SVObject* bond : std::vector<SVObject*>(opened->CurrentDrawing()->KindList(SVObjectKind::Bond)))
        bond->SetColor(4);
    DocWindow_LayoutScrollBars(opened, 640, 480);
    Repaint(opened);
    SaveShot(opened->Port()->window, "document-window-colour");
    const std::vector<COLORREF> pixels = Pixels(opened->Port()->window, 640, 440);
    const auto red = std::count(pixels.begin(), pixels.end(), RGB(255, 0, 0));
    EXPECT_GT(red, 10) << "bonds of colour index 4 are red";
    EXPECT_GT(std::count(pixels.begin(), pixels.end(), kWhite), 1000) << "the page stays white";
}

TEST_F(DocWindowTest, ResizingTheWindowLaysTheBarsOutAgain) {
    Document* document = NewDocument(400, 300, 30.0);
    ASSERT_NE(document, nullptr);
    HWND window = document->Port()->window;
    RECT outer{}, client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    // The client rectangle starts at 0, 0, so its right and bottom are its size. What the outer
    // rectangle has beyond that is the window's frame and title, which must be added because
    // SetWindowPos takes the outer size.
    const int extraW = (outer.right - outer.left) - client.right,
              extraH = (outer.bottom - outer.top) - client.bottom;
    SetWindowPos(window, nullptr, 0, 0, 520 + extraW, 640 + extraH,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    const DocWindowFields* f = Document_WindowFields(document);
    // In a 520 x 640 client the vertical bar starts at 505 and is 626 long, and the horizontal bar
    // starts at 625 and is 506 long. That leaves 505 x 625 for drawing; both spare sizes are 145,
    // and integer division makes each origin part -72.
    const Rect v = f->vScroll->GetBounds(), h = f->hScroll->GetBounds();
    EXPECT_EQ(v.left, 520 - 15) << "the vertical bar follows the right edge";
    EXPECT_EQ(v.bottom - v.top, 640 - 14);
    EXPECT_EQ(h.top, 640 - 15) << "the horizontal bar follows the bottom edge";
    EXPECT_EQ(h.right - h.left, 520 - 14);
    // The 360 x 480 page now fits: it is centred in the 505 x 625 drawing rectangle.
    EXPECT_EQ(Port_GetOrigin(document->Port()), (Point{-((625 - 480) / 2), -((505 - 360) / 2)}));
}

// An icon of the program's resources drawn on white at 32 x 32: black where it is drawn.
WindowPixels IconOnWhite(int32_t id) {
    HICON icon = LoadIconA(App_Instance(), MAKEINTRESOURCEA(id));
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // The bitmap is made to match the screen and not the memory context, which starts with a
    // one-pixel monochrome bitmap and would give black and white only.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 32);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 32, 32};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // A missing icon leaves the square white, so Dark counts 0 and the test that asked for the
    // icon fails. The icon is a shared one from LoadIconA and is not destroyed here.
    if (icon) DrawIcon(dc, 0, 0, icon);
    WindowPixels out = Window_CaptureArea(dc, 0, 0, 32, 32);
    // The old bitmap goes back in first, since a bitmap cannot be deleted while it is selected
    // into a context.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return out;
}

size_t Dark(const WindowPixels& shot) {
    return static_cast<size_t>(std::count(shot.pixels.begin(), shot.pixels.end(), 0u));
}

// The frame's class carries the program's icon and the document windows' class the document
// icon at both sizes; a minimized document window paints the document icon, or the template
// document's icon when it has a template pane, as the resources hold them.
TEST_F(DocWindowTest, FrameAndDocumentWindowsShowTheirIcons) {
    HWND frame = App_FramePort()->window;
    EXPECT_NE(GetClassLongPtrA(frame, GCLP_HICON), 0) << "the frame's icon 400";
    Document* plain = NewDocument(300, 200);
    Document* pane = NewDocument(300, 200);
    ASSERT_TRUE(plain && pane);
    // A pane height above 0 is what sets this document apart from the plain one; the two are
    // expected to answer with icons 406 and 401.
    pane->Template().paneHeight = 80;
    HWND window = plain->Port()->window;
    EXPECT_NE(GetClassLongPtrA(window, GCLP_HICON), 0) << "the document icon 401";
    EXPECT_NE(GetClassLongPtrA(window, GCLP_HICONSM), 0) << "its small form in the title";
    for (int32_t id : {400, 401, 406}) EXPECT_GT(Dark(IconOnWhite(id)), 100u) << "icon " << id << " is drawn";

    // A minimized document window is drawn, and dragged, as the document icon; under Wine it
    // shows as a small title with the small icon instead.
    const struct {
        Document* document;
        int32_t icon;
    } cases[] = {{plain, 401}, {pane, 406}};
    for (const auto& c : cases) {
        HWND w = c.document->Port()->window;
        // LoadIconA hands out the same shared handle for the same resource, so comparing handles
        // tells whether the window answers with the right icon.
        const HICON icon = LoadIconA(App_Instance(), MAKEINTRESOURCEA(c.icon));
        EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(w, WM_QUERYDRAGICON, 0, 0)), icon) << c.icon;
    }
    ShowWindow(pane->Port()->window, SW_MINIMIZE);
    Pump();
    EXPECT_TRUE(IsIconic(pane->Port()->window));
    DocWindow_Select(plain->Port());
    Pump();
    // The frame with a document window, its small icon in its title, and the minimized template
    // document.
    RECT r{};
    GetWindowRect(frame, &r);
    // The window context covers title and frame as well as the client area, so the capture is
    // sized from the window rectangle. It is released as soon as the pixels are copied.
    HDC whole = GetWindowDC(frame);
    const WindowPixels shot = Window_CaptureArea(whole, 0, 0, r.right - r.left, r.bottom - r.top);
    ReleaseDC(frame, whole);
    EXPECT_TRUE(Window_SavePng(shot, SKELVANE_SHELL_SHOTS, "frame-and-document-icons"));
    // The three icons at their full size, side by side.
    WindowPixels icons;
    icons.width = 3 * 32;
    icons.height = 32;
    icons.pixels.resize(3 * 32 * 32);
    int k = 0;
    for (int32_t id : {400, 401, 406}) {
        const WindowPixels one = IconOnWhite(id);
        // k is the icon's place in the row. In the 96-pixel-wide sheet, pixel x = 0, y = 1 of the
        // second icon goes to 1 * 96 + 32 + 0 = 128.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) icons.pixels[y * icons.width + k * 32 + x] = one.pixels[y * 32 + x];
        ++k;
    }
    EXPECT_TRUE(Window_SavePng(icons, SKELVANE_SHELL_SHOTS, "window-icons"));
}

// --- Frame window and help -------------------------------------------------------------------

struct HelpCall {
    std::string file;
    UINT command;
    DWORD_PTR data;
};
// Shared by the two recording functions and the tests, as those functions have a fixed signature
// with no room for a test object. It grows over a whole test run, so it is cleared before a part
// whose calls are to be counted.
std::vector<HelpCall>& HelpCalls() {
    static std::vector<HelpCall> calls;
    return calls;
}
// The returned 1 is no real window; being non-null, it just reports success. A null file name is
// stored as an empty string, because std::string cannot be built from null.
HWND WINAPI RecordHelp(HWND, const char* file, UINT command, DWORD_PTR data) {
    HelpCalls().push_back(HelpCall{file ? file : "", command, data});
    return reinterpret_cast<HWND>(1);
}
// Records the attempt before failing, so a test can follow the whole chain of fallbacks.
HWND WINAPI FailingHelp(HWND, const char* file, UINT command, DWORD_PTR data) {
    HelpCalls().push_back(HelpCall{file ? file : "", command, data});
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

constexpr const char* kHelpName = "SkelvaneQuellonHelp.chm";
constexpr UINT kContextCommand = 0x000F;

// Adds a help system without side effects to the document fixture: two private folders to search,
// a recorded help function and a scripted keyboard. A test decides with PlaceHelpFile where the
// help file is found.
class FrameHelpTest : public DocWindowTest {
protected:
    void SetUp() override {
        DocWindowTest::SetUp();
        base = std::string(SKELVANE_SHELL_SHOTS) + "\\help";
        CreateDirectoryA(SKELVANE_SHELL_SHOTS, nullptr);
        CreateDirectoryA(base.c_str(), nullptr);
        CreateDirectoryA((base + "\\program").c_str(), nullptr);
        CreateDirectoryA((base + "\\items").c_str(), nullptr);
        // Help files left by an earlier run are removed, so that a test starts with none in either
        // folder. Folders that exist already make the creating calls fail harmlessly.
        DeleteFileA((base + "\\program\\" + kHelpName).c_str());
        DeleteFileA((base + "\\items\\" + kHelpName).c_str());
        Help_Folders() = HelpFolders{base + "\\program\\", base + "\\items\\"};
        // The real function is kept for two purposes: TearDown puts it back, and one test calls it
        // directly to open the built file.
        savedHelp = Help_HtmlHelp();
        Help_HtmlHelp() = RecordHelp;
        HelpCalls().clear();
        App_HelpMode = false;
        // With the scripted source, the state of Shift comes from SetKeyDown and not from the real
        // keyboard.
        Event_SetSource(&events);
    }
    void TearDown() override {
        // The source is taken away before the events member is destroyed with the fixture. The
        // base class comes last, so the documents are closed with the help hooks already back in
        // place.
        Event_SetSource(nullptr);
        Help_HtmlHelp() = savedHelp;
        Help_Folders() = HelpFolders{};
        App_HelpMode = false;
        DocWindowTest::TearDown();
    }
    void PlaceHelpFile(const char* folder) {
        // An empty file is enough, since the search asks only for its presence and the recording
        // functions do not read it.
        FILE* f = std::fopen((base + "\\" + folder + "\\" + kHelpName).c_str(), "wb");
        if (f) std::fclose(f);
    }
    static HWND Frame() { return App_FramePort()->window; }

    std::string base;
    HtmlHelpFunction savedHelp = nullptr;
    ScriptedEventSource events;
};

TEST_F(FrameHelpTest, HelpFileIsLookedForInTheProgramThenTheItemsFolder) {
    // With no help file in either folder the result is false, one alert is raised and the help
    // function is not called at all.
    EXPECT_FALSE(Help_Show(kMsgHelpFileName, kHelpContext, 77));
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    EXPECT_EQ(recorder.events.back().text,
              std::string("Sorry, the help file \"") + kHelpName + "\" could not be found.");
    EXPECT_TRUE(HelpCalls().empty());

    PlaceHelpFile("items");
    EXPECT_TRUE(Help_Show(kMsgHelpFileName, kHelpContext, 77));
    ASSERT_EQ(HelpCalls().size(), 2u) << "the topic, then the contents pane";
    EXPECT_EQ(HelpCalls()[0].file, base + "\\items\\" + kHelpName);
    EXPECT_EQ(HelpCalls()[0].command, kContextCommand);
    EXPECT_EQ(HelpCalls()[0].data, 77u);
    EXPECT_EQ(HelpCalls()[1].command, 1u);

    // Now the file is in both folders, so the path in the first call shows which folder wins.
    PlaceHelpFile("program");
    HelpCalls().clear();
    EXPECT_TRUE(Help_Show(kMsgHelpFileName, kHelpContents, 0));
    EXPECT_EQ(HelpCalls().front().file, base + "\\program\\" + kHelpName)
        << "the program's folder comes first";
}

TEST_F(FrameHelpTest, AFailingTopicFallsBackToTheDefaultTopic) {
    Help_HtmlHelp() = FailingHelp;
    // Three attempts are expected: the context topic, then the default topic because that failed,
    // and the contents pane even though both failed. The caller gets an error code, but the user
    // sees no alert.
    EXPECT_NE(Help_Call("x.chm", kHelpContents, 0), noErr);
    ASSERT_EQ(HelpCalls().size(), 3u);
    EXPECT_EQ(HelpCalls()[0].command, kContextCommand);
    EXPECT_EQ(HelpCalls()[1].command, 0u) << "the default topic";
    EXPECT_EQ(HelpCalls()[2].command, 1u) << "the contents pane in any case";
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << "no alert for a failing display";
}

TEST_F(FrameHelpTest, ShiftF1ThenAFramePartShowsItsTopic) {
    PlaceHelpFile("program");
    Document* document = NewDocument(300, 200);
    HWND window = document->Port()->window;
    const struct {
        LPARAM hit;
        DWORD_PTR topic;
    } parts[] = {{HTCAPTION, 12288}, {HTBOTTOM, 12292}, {HTMINBUTTON, 12289}, {HTCLOSE, 12293}};
    for (const auto& part : parts) {
        // Shift needs to be down only while the help message is handled. After that the mode stays
        // on by itself until a choice ends it, so it has to be entered anew for each frame part.
        events.SetKeyDown(VK_SHIFT, true);
        SendMessageA(Frame(), WM_HELP, 0, 0);
        events.SetKeyDown(VK_SHIFT, false);
        ASSERT_TRUE(App_HelpMode);
        HelpCalls().clear();
        EXPECT_EQ(SendMessageA(window, WM_NCLBUTTONDOWN, static_cast<WPARAM>(part.hit), 0), 0);
        EXPECT_FALSE(App_HelpMode) << part.hit;
        ASSERT_FALSE(HelpCalls().empty()) << part.hit;
        EXPECT_EQ(HelpCalls()[0].data, part.topic) << part.hit;
    }
    // The mode is set directly here, since this part is about what ends it. A press on the client
    // area has no topic, so no help is called and the mode stays.
    App_HelpMode = true;
    HelpCalls().clear();
    SendMessageA(window, WM_NCLBUTTONDOWN, HTCLIENT, 0);
    EXPECT_TRUE(App_HelpMode) << "a part without a topic leaves help mode on";
    EXPECT_TRUE(HelpCalls().empty());
    SendMessageA(Frame(), WM_HELP, 0, 0);
    EXPECT_EQ(HelpCalls().front().data, 0u) << "F1 without Shift: the contents";
}

// The help file the build compiles lies in the program's folder, where the Help commands find it.
TEST_F(FrameHelpTest, TheBuiltHelpFileIsFoundInTheProgramFolder) {
    char full[MAX_PATH] = {};
    ASSERT_GT(GetFullPathNameA(SKELVANE_STAGED_HELP, MAX_PATH, full, nullptr), 0u);
    const std::string path(full);
    // The path is cut after its last separator of either kind. The folder keeps that separator, as
    // the names in HelpFolders are joined with the file name directly.
    const size_t slash = path.find_last_of("\\/");
    EXPECT_EQ(path.substr(slash + 1), kHelpName);
    Help_Folders() = HelpFolders{path.substr(0, slash + 1), base + "\\items\\"};
    EXPECT_TRUE(Help_Show(kMsgHelpFileName, kHelpContext, 12288));
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    ASSERT_FALSE(HelpCalls().empty());
    EXPECT_EQ(HelpCalls()[0].file, path);
    EXPECT_EQ(HelpCalls()[0].data, 12288u);
}

// The system's HTML Help opens the built file at a topic of its context map: the caption's topic
// and the contents.
TEST_F(FrameHelpTest, TheSystemHelpOpensTheBuiltFileAtItsTopics) {
    char full[MAX_PATH] = {};
    ASSERT_GT(GetFullPathNameA(SKELVANE_STAGED_HELP, MAX_PATH, full, nullptr), 0u);
    // The fixture has replaced the program's help function by the recording one, so the system's
    // own must be taken from savedHelp.
    HtmlHelpFunction system = savedHelp;
    HWND topic = system(nullptr, full, 0x000F, 12288); // a topic by its context number
    EXPECT_NE(topic, nullptr) << "topic 12288 of " << full;
    char title[128] = {};
    if (topic) GetWindowTextA(topic, title, sizeof title);
    EXPECT_STREQ(title, "Skelvane Help") << "the title the help compiler stored in the file";
    HWND contents = system(nullptr, full, 0x0000, 0); // the default topic
    EXPECT_NE(contents, nullptr);
    system(nullptr, nullptr, 0x0012, 0); // closes every help window
}

// A palette in help mode (Shift+F1): a click on an item shows the item's topic from the program's
// help file and leaves help mode without choosing the item's tool. The item under the pointer puts
// its help text in the status bar; off the items the bar has its parts again.
TEST_F(FrameHelpTest, APaletteItemInHelpModeShowsItsTopicAndItsTextInTheStatusBar) {
    PlaceHelpFile("program");
    NewDocument(300, 200);
    Palettes_StartUp();
    ToolBarCollection* collection = Palettes_ForWindow(Frame());
    ASSERT_NE(collection, nullptr);
    MainToolBar* main = collection->Main();
    ASSERT_NE(main, nullptr);
    main->Float(true);
    // The frame is 760 pixels high from the top of the screen, so at row 920 the floating bar is
    // clear of it. The pointer can then be over an item or over the frame, but not over both.
    main->MoveTo(40, 920);
    Pump();
    const auto centreOf = [&](int32_t item) {
        RECT r{};
        GetClientRect(main->ItemWindow(item), &r);
        return MAKELPARAM(r.right / 2, r.bottom / 2);
    };
    // The press and release go straight to the item's window in its own client coordinates,
    // without moving the real pointer.
    const auto click = [&](int32_t item) {
        SendMessageA(main->ItemWindow(item), WM_LBUTTONDOWN, MK_LBUTTON, centreOf(item));
        SendMessageA(main->ItemWindow(item), WM_LBUTTONUP, 0, centreOf(item));
        Pump();
    };
    // Choosing another item first gives a known tool that differs from the one behind 1068.
    // Otherwise neither the unchanged tool in help mode nor the change afterwards would prove
    // anything.
    click(1099);
    const auto toolBefore = ToolState().type;

    events.SetKeyDown(VK_SHIFT, true);
    SendMessageA(Frame(), WM_HELP, 0, 0);
    events.SetKeyDown(VK_SHIFT, false);
    ASSERT_TRUE(App_HelpMode);
    HelpCalls().clear();
    click(1068);
    EXPECT_FALSE(App_HelpMode) << "help mode lasts for one choice";
    ASSERT_FALSE(HelpCalls().empty()) << "the item's help is shown";
    EXPECT_EQ(HelpCalls()[0].file, base + "\\program\\" + kHelpName);
    EXPECT_EQ(HelpCalls()[0].data, static_cast<DWORD_PTR>(main->HelpContextId(1068)));
    EXPECT_EQ(HelpCalls()[0].data, 8194u);
    EXPECT_EQ(ToolState().type, toolBefore) << "the item's tool is not chosen in help mode";
    HelpCalls().clear();
    click(1068);
    EXPECT_TRUE(HelpCalls().empty()) << "out of help mode a click chooses again";
    EXPECT_NE(ToolState().type, toolBefore);

    HWND bar = AppState().statusBar;
    ASSERT_NE(bar, nullptr);
    // The empty request brings the bar back to its parts, so a simple text seen later must come
    // from the item under the pointer.
    StatusBar_SetText(StatusBarRequest{});
    ASSERT_FALSE(SendMessageA(bar, SB_ISSIMPLE, 0, 0));
    // The pointer itself over the item too, as the palette's idle pass follows it.
    RECT item{};
    GetWindowRect(main->ItemWindow(1068), &item);
    SetCursorPos((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    SendMessageA(main->ItemWindow(1068), WM_MOUSEMOVE, 0, centreOf(1068));
    // The palette's pass that follows the pointer runs from its timer: wait for it (a loaded
    // machine can be late), at most two seconds.
    for (int waited = 0; waited < 2000 && !SendMessageA(bar, SB_ISSIMPLE, 0, 0); waited += 20) {
        // Pumping inside the wait is what lets the palette's timer run, as WM_TIMER is delivered
        // only through the message loop; sleeping alone would not do. The loop ends as soon as the
        // bar shows its single text.
        Pump();
        Sleep(20);
    }
    Pump();
    EXPECT_TRUE(SendMessageA(bar, SB_ISSIMPLE, 0, 0)) << "an item's help text is the bar's one text";
    // The simple text: by its own id, or (as some status bars answer) as the first part's.
    char text[256] = {};
    SendMessageA(bar, SB_GETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(text));
    if (!text[0]) SendMessageA(bar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_NE(std::string(text).find("add a bond"), std::string::npos) << "Solid Bond's help text: " << text;
    RECT frame{};
    GetWindowRect(Frame(), &frame);
    SetCursorPos((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
    // The palette's idle pass, on its timer, finds the pointer off its items.
    SendMessageA(GetParent(main->ItemWindow(1068)), WM_TIMER, 0, 0);
    Pump();
    EXPECT_FALSE(SendMessageA(bar, SB_ISSIMPLE, 0, 0)) << "off the items the bar has its parts again";
    Palettes_ShutDown();
}

// The Help button of a system dialog shows the topic of the dialog now shown.
TEST_F(FrameHelpTest, ADialogsHelpButtonShowsItsTopic) {
    PlaceHelpFile("program");
    Dialog_HelpNumber() = 12306;
    // The message carries no topic; the handler takes it from Dialog_HelpNumber. Its own number is
    // read from the application's state and is not a constant.
    EXPECT_EQ(SendMessageA(Frame(), AppState().helpMessage, 0, 0), 0);
    ASSERT_FALSE(HelpCalls().empty());
    EXPECT_EQ(HelpCalls()[0].data, 12306u);
}

// The colour chooser, run on a document window as the colour palette runs it, has a Help button;
// a click on it and F1 show the chooser's topic, and the topic of the dialogs is the earlier one
// again once the chooser has closed.
TEST_F(FrameHelpTest, TheColourChoosersHelpButtonAndF1ShowItsTopic) {
    PlaceHelpFile("program");
    Document* document = NewDocument(300, 200);
    // An earlier topic is set so that the end of the test can tell whether the chooser put it
    // back. The chooser itself must show 12309.
    Dialog_HelpNumber() = 12306;
    bool buttonShown = false;
    std::vector<DWORD_PTR> topics;
    // Returns false as long as no help call has been recorded. Otherwise it keeps the topic and
    // empties the record, so the step for F1 cannot count the button's call a second time.
    const auto shown = [&] {
        if (HelpCalls().empty()) return false;
        topics.push_back(HelpCalls()[0].data);
        HelpCalls().clear();
        return true;
    };
    Ui_SetRecorder(nullptr); // the system's chooser itself
    Event_SetSource(nullptr);
    RGBColor chosen;
    bool picked = true;
    {
        dialog_user::DialogScript script({
            [&](HWND dialog) {
                HWND help = GetDlgItem(dialog, 1038); // the Help button
                if (!help) return false;
                buttonShown = IsWindowVisible(help) != FALSE;
                dialog_user::Click(help);
                return true;
            },
            [&](HWND) { return shown(); },
            [&](HWND dialog) {
                // F1 typed while the chooser has the keyboard.
                SetForegroundWindow(dialog);
                SetActiveWindow(dialog);
                INPUT keys[2] = {};
                for (INPUT& key : keys) {
                    key.type = INPUT_KEYBOARD;
                    key.ki.wVk = VK_F1;
                    key.ki.wScan = static_cast<WORD>(MapVirtualKeyA(VK_F1, MAPVK_VK_TO_VSC));
                }
                keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
                SendInput(2, keys, sizeof(INPUT));
                return true;
            },
            [&](HWND) { return shown(); },
            [&](HWND dialog) {
                // The cancel is posted and not sent, so this step returns before the dialog begins
                // to close.
                PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                return true;
            },
        });
        // Blocks until the chooser closes, so the steps above run while this call is under way.
        picked = Color_Pick(document->Port(), RGBColor{}, chosen);
        EXPECT_EQ(script.StepsDone(), 5u) << "the script ran to its end";
    }
    Ui_SetRecorder(&recorder);
    Event_SetSource(&events);
    EXPECT_FALSE(picked) << "cancelled";
    EXPECT_TRUE(buttonShown) << "the chooser shows its Help button";
    EXPECT_EQ(topics, (std::vector<DWORD_PTR>{12309, 12309})) << "the button, then F1";
    EXPECT_EQ(Dialog_HelpNumber(), 12306) << "the topic of the dialogs as it was";
}

int g_runs = 0;
void CountRun() {
    ++g_runs;
}

TEST_F(FrameHelpTest, InHelpModeEveryItemIsEnabledAndRunsNothing) {
    PlaceHelpFile("program");
    // A menu with a greyed item, a greyed submenu and a greyed item inside it. All three must
    // become enabled, which shows that help mode works through nested menus. The submenu is
    // checked by position, as it has no command number.
    HMENU bar = CreateMenu();
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING | MF_GRAYED, 4000, "Grey");
    HMENU nested = CreatePopupMenu();
    AppendMenuA(nested, MF_STRING | MF_GRAYED, 4001, "Deeper");
    AppendMenuA(popup, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(nested), "Nested");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "Menu");
    SetMenu(Frame(), bar);
    App_HelpMode = true;
    SendMessageA(Frame(), WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    EXPECT_EQ(GetMenuState(popup, 4000, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(GetMenuState(nested, 4001, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(GetMenuState(popup, 1, MF_BYPOSITION) & MF_GRAYED, 0u);
    // The menu is detached from the frame before it is destroyed. Destroying the bar also destroys
    // the popups attached to it.
    SetMenu(Frame(), nullptr);
    DestroyMenu(bar);

    // The same command is sent twice: in help mode it shows topic 4000 and ends the mode without
    // running, and the second time it runs once.
    VoidCommandHandlerVoid handler(4000, CountRun);
    g_runs = 0;
    SendMessageA(Frame(), WM_COMMAND, MAKEWPARAM(4000, 0), 0);
    EXPECT_EQ(g_runs, 0) << "the command does not run";
    EXPECT_FALSE(App_HelpMode);
    ASSERT_FALSE(HelpCalls().empty());
    EXPECT_EQ(HelpCalls()[0].data, 4000u) << "its help topic is shown";
    SendMessageA(Frame(), WM_COMMAND, MAKEWPARAM(4000, 0), 0);
    EXPECT_EQ(g_runs, 1) << "out of help mode it runs";
    CommandHandler_Unregister(4000);
}

OSErr CancelledExit() {
    return userCanceledErr;
}
OSErr GoodExit() {
    return noErr;
}

TEST_F(FrameHelpTest, EndOfSessionFollowsTheExitCommand) {
    {
        // The frame answers the end of the session by running the exit command: a cancelled exit
        // gives 0, which refuses, and a good one gives 1. Both handlers merely return a code, so
        // the test program goes on.
        OSErrCommandHandlerVoid exit(kCmdExit, CancelledExit);
        EXPECT_EQ(SendMessageA(Frame(), WM_QUERYENDSESSION, 0, 0), 0) << "the save prompt was cancelled";
    }
    {
        OSErrCommandHandlerVoid exit(kCmdExit, GoodExit);
        EXPECT_EQ(SendMessageA(Frame(), WM_QUERYENDSESSION, 0, 0), 1);
    }
    CommandHandler_Unregister(kCmdExit);
}

HDROP MakeDrop(const std::vector<std::string>& paths) {
    // A drop is a DROPFILES header followed by the names, each with its closing zero, and one more
    // zero to end the list. For the names a and bc that makes the header plus 2 + 3 + 1 bytes.
    size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& p : paths)
        size += p.size() + 1;
    // GHND fills the block with zeros. That supplies the final zero and leaves the wide-character
    // flag off, so the names are read as single-byte text. The block is not freed here: the
    // receiver of WM_DROPFILES is the one to release it.
    HGLOBAL memory = GlobalAlloc(GHND, size);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    char* at = reinterpret_cast<char*>(drop) + sizeof(DROPFILES);
    for (const std::string& p : paths) {
        std::memcpy(at, p.c_str(), p.size() + 1);
        at += p.size() + 1;
    }
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

TEST_F(FrameHelpTest, DroppedFilesOpenInDropOrderAndFailuresAreReported) {
    const std::string a = ExampleCopy("DropA.svx"), b = ExampleCopy("DropB.svx");
    const std::string missing = std::string(SKELVANE_SHELL_SHOTS) + "/Missing.svx";
    // The missing file stands last, so two documents and one alert show that the failure is
    // reported while the files before it stay open.
    SendMessageA(Frame(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({a, b, missing})), 0);
    std::vector<std::string> newestFirst;
    for (Document* d = Document_First(); d; d = d->Next())
        newestFirst.push_back(d->GetTitle());
    ASSERT_EQ(newestFirst.size(), 2u);
    EXPECT_EQ(newestFirst[0], "DropB.svx");
    EXPECT_EQ(newestFirst[1], "DropA.svx");
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 1u) << "the missing file is reported";
}

TEST_F(FrameHelpTest, AltTurnsCloseIntoCloseAllAndFlipIntoRotate) {
    // Static, so that the two lambdas can reach it without captures. It plays the menu: reading a
    // number that is not there adds an empty text.
    static std::map<uint16_t, std::string> texts;
    FrameWindowServices saved = FrameWindow_Services();
    FrameWindow_Services().itemText = [](uint16_t id) { return texts[id]; };
    FrameWindow_Services().setItemText = [](uint16_t id, const std::string& text) { texts[id] = text; };
    texts = {{19, "&Close\bCtrl+W"},
             {238, "Flip &Horizontal\bShift+Ctrl+H"},
             {239, "Flip &Vertical\bShift+Ctrl+V"}};
    FrameWindow_ApplyAltTexts(true);
    EXPECT_EQ(texts[19], "&Close All\bAlt+Ctrl+W");
    // The hexadecimal escape for the degree sign ends at the space after it. In these texts \b
    // divides the label from its shortcut, and both halves change with Alt.
    EXPECT_EQ(texts[238], "Rotate 180\xB0 &Horizontal\bAlt+Shift+Ctrl+H");
    EXPECT_EQ(texts[239], "Rotate 180\xB0 &Vertical\bAlt+Shift+Ctrl+V");
    FrameWindow_ApplyAltTexts(false);
    EXPECT_EQ(texts[19], "&Close\bCtrl+W");
    EXPECT_EQ(texts[239], "Flip &Vertical\bShift+Ctrl+V");
    // With a label that names the selection, 238 turns into a single rotate command, and 239 must
    // be left as it is.
    texts[238] = "Flip Selection\bShift+Ctrl+H";
    texts[239] = "unchanged";
    FrameWindow_ApplyAltTexts(true);
    EXPECT_EQ(texts[238], "Rotate Selection 180\xB0\bAlt+Shift+Ctrl+H");
    EXPECT_EQ(texts[239], "unchanged") << "239 stays while 238 names the selection";
    FrameWindow_Services() = saved;
}

TEST_F(FrameHelpTest, AboutBoxFitsItsTwentyEightLinesAndClosesWithOK) {
    int32_t clientHeight = 0;
    bool okVisible = false;
    // The script runs while the dialog is open, inside the dispatch below, so it can safely refer
    // to the local variables by reference. It measures first, then redraws the dialog with its
    // controls for the picture, and posts OK as its last act to let the dialog end.
    recorder.modalScripts.push_back([&](HWND dialog) {
        RECT r{};
        GetClientRect(dialog, &r);
        clientHeight = r.bottom;
        okVisible = IsWindowVisible(GetDlgItem(dialog, 1)) != 0;
        UpdateWindow(dialog);
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        SaveShot(dialog, "about-box");
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, 1)));
    });
    AboutBox_RegisterCommand();
    EXPECT_EQ(CommandHandler_Dispatch(5, nullptr), noErr) << "runs with no document open";
    // The client area must be at least as high as its lines of text together; more is allowed.
    EXPECT_GE(clientHeight, kAboutFaceLines * AboutBox_LineHeight());
    EXPECT_TRUE(okVisible);
    EXPECT_TRUE(recorder.modalScripts.empty()) << "the dialog ran";
}

} // namespace
