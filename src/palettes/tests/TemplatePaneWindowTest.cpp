// A template of 2 rows and 3 columns of 80 x 60 cells, a chain of a different length in every
// cell, written as a document file and opened with File > Open in a window of the program's
// frame: the grid pane above the cell's drawing shows the cells, a click on a cell makes it the
// one the window shows, the splitter and the grid's corner drag as the mouse moves them, the
// pane's scroll bar scrolls the grid and the pointer tells what a press would do. Mouse and menu
// input go through the window procedures; the window's pixels are saved under the build folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "clipboard/DocumentWriter.h"
#include "docio/DocumentReading.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/Control.h"
#include "framework/Cursor.h"
#include "framework/FileSpec.h"
#include "framework/TestSeams.h"
#include "framework/Window.h"
#include "framework/tests/WindowShot.h"
#include "app/ToolState.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/templates/TemplateCache.h"
#include "palettes/templates/TemplateCacheBuild.h"
#include "palettes/templates/TemplatePane.h"
#include "palettes/templates/TemplateWindowState.h"
#include "shell/DocWindow.h"

namespace {

using docwin::Pump;

constexpr WPARAM kMenuOpen = 17;
// The pane is 125 pixels high: the 120 of the grid's two rows plus 5 more at its lower edge. The
// tests rely on that split, with the scroll bar ending at kPane - 4 = 121 and presses at kPane - 3
// = 122 landing on the splitter.
constexpr int kRows = 2, kColumns = 3, kCellWidth = 80, kCellHeight = 60, kPane = 2 * kCellHeight + 5;

// Held in a function because AnswerOpenDialog is a plain function that cannot reach the fixture's
// members. It returns a reference, so SetUp can assign the path that the dialog later answers
// with.
std::string& ChosenPath() {
    static std::string path;
    return path;
}

// Takes the place of the open dialog: it ignores what it is asked and answers at once with
// ChosenPath, so File > Open runs through without a user. A path whose type cannot be set from its
// extension comes back as the error.
OSErr AnswerOpenDialog(const std::string&, bool, VwFileSpec& chosen, bool& readOnly) {
    chosen.SetPath(ChosenPath());
    readOnly = false;
    return chosen.SetTypeFromExtension();
}

// Cell i holds a chain of i + 2 atoms.
void Chain(SVDrawing* drawing, int atoms) {
    SVAtom* previous = nullptr;
    for (int i = 0; i < atoms; ++i) {
        // The atoms zigzag downwards: the first three stand at (1500, 1500), (1800, 1950) and
        // (1500, 2400).
        SVAtom* atom = drawing->CreateAtom(DPoint{1500.0 + 300 * (i % 2), 1500.0 + 450 * i}, nullptr, -1);
        // The first atom has nothing to bond to, so n atoms get n - 1 bonds; the six atoms of cell
        // 4 have five.
        if (previous) drawing->CreateBond(previous, atom, 1, 1, -1, -1, -1);
        previous = atom;
    }
}

// Pixels in the box (right and bottom exclusive) of another colour than its top-left pixel.
int InkIn(const WindowPixels& shot, int left, int top, int right, int bottom) {
    // The background is sampled, not assumed white, because the current cell is highlighted in
    // another colour. The box must therefore begin on a bare pixel: with ink in that corner, the
    // background would be counted instead. Nothing checks the box against the shot's size.
    const uint32_t paper = shot.pixels[static_cast<size_t>(top) * shot.width + left];
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += shot.pixels[static_cast<size_t>(y) * shot.width + x] != paper ? 1 : 0;
    return n;
}

// Reads one pixel from the row by row array without a bounds check, so x and y must lie inside the
// captured window.
uint32_t Pixel(const WindowPixels& shot, int x, int y) {
    return shot.pixels[static_cast<size_t>(y) * shot.width + x];
}

// Every test starts with the template written to disk, read back through the menu command and
// shown, with cell 0 current. A test that closes the documents must set document again before
// using it or PaneBar, and window still names the window that SetUp found.
class TemplatePaneWindowTest : public ::testing::Test {
protected:
    // Runs once, after the last test of the suite; TearDown closes only the documents between
    // tests.
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        docwin::StartDrawingTest(recorder);
        char folder[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, folder);
        // GetTempPathA ends the folder with a backslash, so the name can be appended as it is. The
        // name is fixed, so each test writes over the same file.
        ChosenPath() = std::string(folder) + "template-pane-window.svx";
        // The hook is global and outlives the test, so the earlier function is kept for TearDown
        // to put back.
        previousOpenDialog_ = DocWindow_OpenDialog();
        DocWindow_OpenDialog() = AnswerOpenDialog;
        // Both installs come before the template is written and opened, since the writer and the
        // reader are to find these services in place.
        TemplateGrid_InstallReaderHost();
        TemplateCache_InstallWriterServices();
        WriteTemplate(kPane);
        Open();
        document = Document_First();
        // A fatal failure here skips the test body but TearDown still runs; without the check the
        // next lines would go through a null pointer.
        ASSERT_NE(document, nullptr);
        ASSERT_EQ(document->Drawings().size(), size_t(kRows * kColumns));
        window = document->Port()->window;
        docwin::Show(document);
    }
    // The documents close while the recorder is still installed. It must then be taken out,
    // because it is a member of the fixture and is destroyed soon after, which would leave the
    // global pointer dangling.
    void TearDown() override {
        Event_SetSource(nullptr);
        docwin::CloseDocuments();
        DocWindow_OpenDialog() = previousOpenDialog_;
        Docio_ReaderHost().applyWindowState = nullptr;
        DeleteFileA(ChosenPath().c_str());
        DeleteFileA(CachePath().c_str());
        Ui_SetRecorder(nullptr);
        Pump();
    }
    // Swaps the last four characters of the path, ".svx", for ".skr", so the cache is
    // template-pane-window.skr in the same folder. It holds only for an extension of three letters
    // and after ChosenPath is set.
    static std::string CachePath() { return ChosenPath().substr(0, ChosenPath().size() - 4) + ".skr"; }
    static void Open() {
        // SendMessageA returns only when the command has been handled, dialog answer included. The
        // caller then finds the result with Document_First.
        SendMessageA(App_FramePort()->window, WM_COMMAND, kMenuOpen, 0);
        Pump();
    }
    // Builds the template in a window of its own, writes it and closes it again. An ASSERT that
    // fails here leaves only this function, and the caller goes on, so SetUp checks the opened
    // document itself.
    static void WriteTemplate(int16_t pane) {
        Document* made = docwin::NewWindow();
        ASSERT_NE(made, nullptr);
        made->Template() = {pane, kRows, kColumns, kCellWidth, kCellHeight};
        // Starts at 1 because the new document already has its first drawing, which serves as cell
        // 0. Five more make the six cells, stored row by row: cell 4 is row 1, column 1.
        for (int i = 1; i < kRows * kColumns; ++i) {
            auto cell = std::make_unique<SVDrawing>(made, nullptr);
            cell->SetExtent(made->CurrentDrawing()->Extent());
            // The document's list takes over ownership of the drawing.
            made->Drawings().push_back(std::move(cell));
        }
        for (int i = 0; i < kRows * kColumns; ++i) Chain(made->Drawings()[size_t(i)].get(), i + 2);
        VwFileSpec spec;
        spec.SetPath(ChosenPath());
        ASSERT_EQ(Doc_WriteFile(made, Drawing_AllObjects(made->CurrentDrawing(), false), TypeCode_Make("SKLS"), spec,
                                false, 0, 0),
                  noErr);
        made->ClearModified();
        DocWindow_Close(made);
        // A document left open here could be mistaken for the opened template, which the tests
        // take from Document_First.
        ASSERT_EQ(Document_First(), nullptr);
    }
    // A press at from dragged to to (a click when they agree), as the main loop ends the message.
    void Mouse(POINT from, POINT to) {
        // Works on the template's own window and document only. A test that clicks in another
        // document repeats these three steps with that document's port.
        docwin::Drag(window, from, to);
        document->CommitPendingUndo();
        Pump();
    }
    int16_t CursorAt(POINT at) {
        // Declared before the scope, so it is destroyed after it and the installed source never
        // dangles.
        ScriptedEventSource keys;
        POINT screen = at;
        ClientToScreen(window, &screen);
        // The event source holds the pointer in screen coordinates while WM_MOUSEMOVE carries
        // client ones; both must name the same spot, whichever the handler reads.
        keys.SetCursorPos(screen);
        ScopedEventSource scope(keys);
        SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return Cursor_LastId();
    }
    WindowPixels Painted() {
        // Marks the whole client area for painting, and UpdateWindow then paints it at once, so
        // the capture shows a full repaint. A test that asks whether an edit reached the screen by
        // itself must capture without this.
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        Pump();
        return Window_CapturePixels(window);
    }
    // Client pixels of an atom of the current drawing.
    POINT Client(const SVAtom* atom) const { return docwin::ClientPoint(document, atom->position); }
    // Looked up anew on each call, so it follows document when a test opens the template again.
    VwControl* PaneBar() const { return Document_WindowFields(document)->paneScroll; }

    UiRecorder recorder;
    Document* document = nullptr;
    HWND window = nullptr;
    OpenDialogFunction previousOpenDialog_ = nullptr;
};

TEST_F(TemplatePaneWindowTest, TheOpenedTemplateShowsItsCellsAboveTheSplitterAndTheDrawingBelow) {
    ASSERT_NE(PaneBar(), nullptr) << "the pane has its scroll bar";
    RECT client{};
    GetClientRect(window, &client);
    const Rect bar = PaneBar()->GetBounds();
    EXPECT_EQ((std::vector<int>{bar.top, bar.left, bar.bottom}), (std::vector<int>{0, client.right - 15, kPane - 4}));
    EXPECT_EQ(Document_WindowFields(document)->vScroll->GetBounds().top, kPane) << "the window's bar starts below";
    // The drawing rectangle is in port coordinates; taking off the origin gives the window
    // coordinates that kPane is measured in.
    EXPECT_GE(DocWindow_GetDrawingRect(*document).top - Port_GetOrigin(document->Port()).v, kPane);

    const WindowPixels shot = Painted();
    Window_SaveShot(window, SKELVANE_PALETTES_SHOTS, "template-pane");
    for (int i = 0; i < kRows * kColumns; ++i) {
        // For cell 4 this gives left 80 and top 60. The box searched for ink is x 82 to 156 and y
        // 62 to 116, inside the grid lines, and the line to its right is read at x 159.
        const int left = (i % kColumns) * kCellWidth, top = (i / kColumns) * kCellHeight;
        EXPECT_GT(InkIn(shot, left + 2, top + 2, left + kCellWidth - 3, top + kCellHeight - 3), 5) << "cell " << i;
        EXPECT_EQ(Pixel(shot, left + kCellWidth - 1, top + 30), 0u) << "grid line right of cell " << i;
    }
    // Both pixels lie 3 in from their cell's corner, clear of lines and chains, so only the
    // highlight can make them differ.
    EXPECT_NE(Pixel(shot, 3, 3), Pixel(shot, kCellWidth + 3, 3)) << "the current cell is highlighted";
    EXPECT_EQ(Pixel(shot, kColumns * kCellWidth + 20, 20), 0xFFFFFFu) << "the pane right of the grid is blank";
    EXPECT_EQ(Pixel(shot, 300, kPane - 3), 0xC0C0C0u) << "the splitter's face";
    const POINT at = Client(static_cast<const SVAtom*>(document->CurrentDrawing()->KindList(SVObjectKind::Atom)[0]));
    EXPECT_GT(at.y, kPane);
    EXPECT_TRUE(docwin::IsDark(shot, at.x, at.y, 3)) << "the first cell's chain in the drawing area";
}

// A cache beside the file that is not one is reported when the template opens, and the template
// opens all the same; a pane that leaves the window less than 48 pixels gets half of it.
TEST_F(TemplatePaneWindowTest, OpeningReportsADamagedCacheAndFitsATooHighPane) {
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << "no cache beside the file: nothing to say";
    docwin::CloseDocuments();
    // 2000 pixels is higher than the window can give, which forces the pane to be fitted on
    // opening.
    WriteTemplate(2000);
    {
        std::ofstream cache(CachePath(), std::ios::binary | std::ios::trunc);
        // The length 6 is needed because the literal contains a zero byte, at which a plain string
        // conversion would stop.
        cache << std::string("SKLR\1\0", 6) << std::string(40, '\0');
    }
    Open();
    document = Document_First();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 1u) << "the damaged cache";
    EXPECT_EQ(document->Drawings().size(), size_t(kRows * kColumns));
    RECT client{};
    GetClientRect(document->Port()->window, &client);
    // A client height of 616, for example, would give a pane of 300.
    EXPECT_EQ(document->Template().paneHeight, (client.bottom - 16) / 2);
    ASSERT_NE(PaneBar(), nullptr);
    EXPECT_EQ(PaneBar()->GetBounds().bottom, document->Template().paneHeight - 4);
}

// A template without a cache gets one built from an invisible window, under a message window
// naming it; one with a cache is left alone, and a template that cannot be opened gets none.
TEST_F(TemplatePaneWindowTest, AMissingCacheIsBuiltFromTheTemplateFile) {
    docwin::CloseDocuments();
    // DeleteFileA succeeds only if the file was there, so this also proves that writing the
    // template made a cache.
    ASSERT_TRUE(DeleteFileA(CachePath().c_str())) << "the document writer left a cache";
    VwFileSpec file;
    file.SetPath(ChosenPath());
    file.SetTypeFromExtension();
    ASSERT_EQ(TemplateCache_Build(file), noErr);
    EXPECT_EQ(Document_First(), nullptr) << "the template's window is closed again";
    ASSERT_NE(TemplateCache_MessageWindow(), nullptr);
    EXPECT_NE(Wind_GetTitle(TemplateCache_MessageWindow()).find("\"" + file.GetFileName() + "\""), std::string::npos);
    VwFileSpec cache;
    ASSERT_EQ(TemplateCache_Open(file, cache, false), noErr);
    TemplateCacheHeader header;
    EXPECT_EQ(TemplateCache_ReadHeader(cache, nullptr, header), noErr);
    // Closed before the same file is written over below.
    cache.Close();
    EXPECT_EQ((std::vector<int>{header.cellHeight, header.cellWidth, header.frame[2], header.frame[3]}),
              (std::vector<int>{kCellHeight, kCellWidth, kRows * kCellHeight, kColumns * kCellWidth}));

    // The temporary stream closes at the end of the statement, so the four letters are on disk
    // before the build looks. They are no valid cache, which shows that the file's presence alone
    // keeps it from being rebuilt.
    std::ofstream(CachePath(), std::ios::binary | std::ios::trunc) << "kept";
    EXPECT_EQ(TemplateCache_Build(file), noErr);
    std::ifstream kept(CachePath(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept") << "an existing cache stays";
    kept.close();

    VwFileSpec missing;
    missing.SetPath(ChosenPath().substr(0, ChosenPath().size() - 4) + "-missing.svx");
    missing.SetTypeFromExtension();
    EXPECT_NE(TemplateCache_Build(missing), noErr);
    VwFileSpec none;
    EXPECT_NE(TemplateCache_Open(missing, none, false), noErr) << "no cache for a file that cannot be opened";
    // The message window stays up across builds until this call takes it away.
    TemplateCache_EndBuilding();
    EXPECT_EQ(TemplateCache_MessageWindow(), nullptr);
}

TEST_F(TemplatePaneWindowTest, AClickOnACellMakesItTheCurrentDrawingAndAClickBesideTheGridBeeps) {
    // The point (120, 90) falls in column 120 / 80 = 1 and row 90 / 60 = 1, so in cell 1 * 3 + 1 =
    // 4.
    Mouse(POINT{kCellWidth + 40, kCellHeight + 30}, POINT{kCellWidth + 40, kCellHeight + 30});
    ASSERT_EQ(document->CurrentDrawingIndex(), 4);
    SVDrawing* shown = document->CurrentDrawing();
    EXPECT_EQ(shown->KindList(SVObjectKind::Atom).size(), 6u);
    EXPECT_EQ(document->UndoDepth(), 0u) << "choosing a cell is no change";
    const WindowPixels shot = Painted();
    Window_SaveShot(window, SKELVANE_PALETTES_SHOTS, "template-pane-cell-4");
    for (SVObject* atom : shown->KindList(SVObjectKind::Atom)) {
        const POINT at = Client(static_cast<SVAtom*>(atom));
        EXPECT_TRUE(docwin::IsDark(shot, at.x, at.y, 3)) << "an atom of cell 4 at " << at.x << "," << at.y;
    }
    EXPECT_NE(Pixel(shot, kCellWidth + 3, kCellHeight + 3), Pixel(shot, 3, 3)) << "the highlight moved";

    // Compared as a difference, so beeps from earlier steps do not matter.
    const size_t beeps = recorder.Count(UiEvent::kBeep);
    Mouse(POINT{kColumns * kCellWidth + 30, 20}, POINT{kColumns * kCellWidth + 30, 20});
    EXPECT_EQ(recorder.Count(UiEvent::kBeep), beeps + 1);
    EXPECT_EQ(document->CurrentDrawingIndex(), 4);
    EXPECT_EQ(document->CurrentDrawing()->CountObjects(), shown->CountObjects()) << "no tool acted in the pane";
}

// A click on a cell in the pane chooses it for the template tool too: a click of the template
// tool on another document's page then places that cell's chain there, shown as a fresh redraw shows it.
TEST_F(TemplatePaneWindowTest, AClickInThePaneThenOnAPageWithTheTemplateToolPlacesTheCell) {
    Mouse(POINT{kCellWidth + 40, kCellHeight + 30}, POINT{kCellWidth + 40, kCellHeight + 30});
    ASSERT_EQ(document->CurrentDrawingIndex(), 4);
    Document* page = docwin::NewWindow();
    ASSERT_NE(page, nullptr);
    Document_SetTool(page, TypeToolTemplate, 0);
    const size_t alerts = recorder.Count(UiEvent::kAlert);
    const Rect area = Document_DrawingAreaRect(*page);
    const Point origin = Port_GetOrigin(page->Port());
    // The area is in port coordinates and the drag wants client ones, hence the origin is taken
    // off; the click lands 250 right and 200 down from the area's corner.
    const POINT at{area.left - origin.h + 250, area.top - origin.v + 200};
    docwin::Drag(page->Port()->window, at, at);
    page->CommitPendingUndo();
    Pump();
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), alerts) << "no note asks for a template to be chosen";
    EXPECT_EQ(page->CurrentDrawing()->KindList(SVObjectKind::Atom).size(), 6u)
        << "cell 4's chain of six atoms";
    EXPECT_EQ(page->CurrentDrawing()->KindList(SVObjectKind::Bond).size(), 5u);
    // Paints only what the placement itself marked as changed. Invalidating the window here would
    // hide a missing update.
    UpdateWindow(page->Port()->window);
    const WindowPixels shown = Window_CapturePixels(page->Port()->window);
    Window_SavePng(shown, SKELVANE_PALETTES_SHOTS, "template-pane-cell-placed");
    // Without its offscreen port the page has to be drawn anew, so the second capture does not
    // merely copy the first picture.
    page->DropOffscreenPort();
    InvalidateRect(page->Port()->window, nullptr, FALSE);
    UpdateWindow(page->Port()->window);
    Pump();
    const WindowPixels fresh = Window_CapturePixels(page->Port()->window);
    // The loop compares only the pixels both shots have, so shots of different sizes start with a
    // count above zero.
    size_t differing = shown.pixels.size() == fresh.pixels.size() ? 0 : fresh.pixels.size();
    for (size_t i = 0; i < std::min(shown.pixels.size(), fresh.pixels.size()); ++i)
        differing += (shown.pixels[i] & 0xFFFFFF) != (fresh.pixels[i] & 0xFFFFFF);
    EXPECT_EQ(differing, 0u) << "the page shows the placed chain as a fresh redraw does";
    Document_SetTool(page, TypeToolBond, 1);
}

TEST_F(TemplatePaneWindowTest, ABondDrawnBelowThePaneShowsInTheCurrentCell) {
    Mouse(POINT{kCellWidth + 40, 30}, POINT{kCellWidth + 40, 30});
    ASSERT_EQ(document->CurrentDrawingIndex(), 1);
    const WindowPixels before = Painted();
    const size_t atoms = document->CurrentDrawing()->KindList(SVObjectKind::Atom).size();
    // Both ends lie clear of the cell's chain, so the bond brings two new atoms with it.
    docwin::Drag(window, POINT{330, kPane + 250}, POINT{450, kPane + 300});
    document->CommitPendingUndo();
    Pump();
    ASSERT_EQ(document->CurrentDrawing()->KindList(SVObjectKind::Atom).size(), atoms + 2);
    // Captured directly and not through Painted, whose repaint would refresh the cell in any case.
    const WindowPixels after = Window_CapturePixels(window);
    Window_SaveShot(window, SKELVANE_PALETTES_SHOTS, "template-pane-cell-edited");
    int changed = 0;
    for (int y = 1; y < kCellHeight - 1; ++y)
        for (int x = kCellWidth + 1; x < 2 * kCellWidth - 1; ++x) changed += Pixel(before, x, y) != Pixel(after, x, y);
    EXPECT_GT(changed, 5) << "the cell's picture holds the new bond without a repaint of the pane asked for";
    // The box covers the inside of cell 3, at the start of the second row.
    EXPECT_EQ(InkIn(after, 2, kCellHeight + 2, kCellWidth - 3, 2 * kCellHeight - 3),
              InkIn(before, 2, kCellHeight + 2, kCellWidth - 3, 2 * kCellHeight - 3))
        << "another cell stays as it was";
}

TEST_F(TemplatePaneWindowTest, TheSplitterDragsThePaneHeightWithinItsLimitsAndThePaneThenScrolls) {
    const double scale = document->CurrentDrawing()->View()->scale;
    // The press at y 122 moves down 40 pixels, and the height grows by that distance from 125 to
    // 165.
    Mouse(POINT{300, kPane - 3}, POINT{300, kPane + 37});
    EXPECT_EQ(document->Template().paneHeight, kPane + 40);
    EXPECT_EQ(PaneBar()->GetBounds().bottom, kPane + 36);
    EXPECT_EQ(Document_WindowFields(document)->vScroll->GetBounds().top, kPane + 40);
    const SVAtom* atom = static_cast<SVAtom*>(document->CurrentDrawing()->KindList(SVObjectKind::Atom)[0]);
    EXPECT_GT(Client(atom).y, kPane + 40) << "the drawing begins below the new splitter";
    EXPECT_EQ(document->CurrentDrawing()->View()->scale, scale);
    Window_SaveShot(window, SKELVANE_PALETTES_SHOTS, "template-pane-lower-splitter");

    // Following the mouse all the way would leave a height of 165 - 160 = 5, so the lower limit of
    // 61 applies.
    Mouse(POINT{300, kPane + 37}, POINT{300, 2});
    ASSERT_EQ(document->Template().paneHeight, 61) << "never above 61 pixels";
    // Two rows of 60 in a pane of 61 scroll by up to 64; a line is a cell.
    SendMessageA(window, WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(PaneBar()->window));
    EXPECT_EQ(PaneBar()->GetValue(), kCellHeight);
    SendMessageA(window, WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(PaneBar()->window));
    // A second full line would reach 120, but the 120 pixels of rows less the 56 that show leave a
    // limit of 64.
    EXPECT_EQ(PaneBar()->GetValue(), 64);
    // Scrolled by 64, y 10 in the window is y 74 in the grid, so row 1; x 170 is column 2, which
    // makes cell 5.
    Mouse(POINT{2 * kCellWidth + 10, 10}, POINT{2 * kCellWidth + 10, 10});
    EXPECT_EQ(document->CurrentDrawingIndex(), 5) << "the top row of the scrolled pane is the second";
    const WindowPixels shot = Painted();
    EXPECT_GT(InkIn(shot, 2, 2, kCellWidth - 3, 40), 5) << "cell 3 drawn at the pane's top";
}

TEST_F(TemplatePaneWindowTest, ThePointerOverThePaneAndADragOfTheCornerResizeTheCells) {
    const int right = kColumns * kCellWidth, bottom = kRows * kCellHeight;
    EXPECT_EQ(CursorAt(POINT{40, 30}), kCursorArrow) << "over a cell";
    // The corner belongs to the grid up to pixel (239, 119); x 240 is already outside.
    EXPECT_EQ(CursorAt(POINT{right - 1, bottom - 1}), kCursorTemplateCorner) << "the corner's last pixel";
    EXPECT_EQ(CursorAt(POINT{right, bottom - 1}), kCursorArrow) << "just right of the corner";
    EXPECT_EQ(CursorAt(POINT{300, kPane - 3}), kCursorTemplateSplitter) << "on the splitter";
    EXPECT_EQ(CursorAt(POINT{300, kPane + 80}), 2) << "below it the bond tool's cross";

    // 10 / 3 rounds to 3, so the cells become 83 wide and the grid 249, not the 250 the mouse
    // reached.
    Mouse(POINT{right - 3, bottom - 3}, POINT{right + 7, bottom - 3});
    EXPECT_EQ(document->Template().cellWidth, kCellWidth + 3) << "10 pixels over 3 columns, to the nearest";
    EXPECT_EQ(document->Template().cellHeight, kCellHeight);
    EXPECT_TRUE(document->IsModified());
    // The grid now ends at x 249, so the press at 246 is again 3 pixels inside the corner. The
    // drag to (2, 2) would shrink the cells to about 2 pixels each way, and both sides stop at 16.
    Mouse(POINT{right + 6, bottom - 3}, POINT{2, 2});
    EXPECT_EQ(document->Template().cellWidth, 16) << "never narrower than 16";
    EXPECT_EQ(document->Template().cellHeight, 16);
    const WindowPixels shot = Painted();
    Window_SaveShot(window, SKELVANE_PALETTES_SHOTS, "template-pane-small-cells");
    EXPECT_EQ(Pixel(shot, 3 * 16 - 1, 8), 0u) << "the grid line of the narrow cells";
    // x 68 lay inside cell 0 before the drag, so a blank pixel here shows that the old grid was
    // wiped.
    EXPECT_EQ(Pixel(shot, 3 * 16 + 20, 8), 0xFFFFFFu) << "nothing right of the smaller grid";
}

} // namespace
