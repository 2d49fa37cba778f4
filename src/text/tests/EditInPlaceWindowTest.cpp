// Captions and atom labels typed the way a user types them: a press with the text tool in a
// document window of the program's frame, through the window's procedure, then key messages of
// that window, one message at a time with the pending undo committed after each as the main loop
// does. The document's texts, its undo steps and the window's pixels are checked, and the
// window is saved as PNG under the build folder.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/kvIsotopes.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "drawing/BondGeometry.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "editing/undo/UndoReplay.h"
#include "framework/AppFrame.h"
#include "framework/Control.h"
#include "framework/Event.h"
#include "framework/PortDraw.h"
#include "framework/TestSeams.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/selection/SelectionServices.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "settings/SettingsRecord.h"
#include "shell/AppMain.h"
#include "shell/DocWindow.h"
#include "text/LabelParser.h"
#include "text/SVText.h"
#include "text/TextEditing.h"
#include "text/TextNavigation.h"
#include "text/TextStyleCommands.h"
#include "text/portable/NicknameGroups.h"
#include "text/portable/TextStyleMaps.h"
#include "app/CommandRegistry.h"
#include "clipboard/ExportByType.h"
#include "framework/portable/FileType.h"
#include "framework/portable/Stream.h"
#include "text/tests/portable/LabelTestSource.h"
#include "framework/ColorTable.h"
#include "framework/FontManager.h"

#include <windows.h>

namespace {

// Sets up the program and its frame window once per process; later calls return at the flag. The
// flag is set before the work, so the set-up is never run a second time. The function must stay
// void, because the ASSERT macros return from it without a value.
void EnsureFrame() {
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
    ASSERT_TRUE(App_RegisterWindowClasses(instance));
    ASSERT_TRUE(App_CreateFrameWindow(instance, SW_SHOWNORMAL));
    // The fixed frame size and the display preferences switched off below give every test the same
    // window to click in and to count dark pixels in.
    MoveWindow(App_FramePort()->window, 0, 0, 900, 700, TRUE);
    Prefs_App().showRulers = 0;
    Prefs_App().showXHair = 0;
    Prefs_App().slideGuides = 0;
    Prefs_App().showFooter = 0;
}

// Handles what is queued and returns as soon as the queue is empty, since PeekMessageA does not
// wait. A WM_SYSCOMMAND is taken off the queue but not dispatched, so a queued system command
// cannot move, minimise or close the window under test.
void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_SYSCOMMAND) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Copies the window's client area into a 32-bit bitmap, hands the pixels back in out, row by row
// from the top with w * h entries, and writes the same pixels as an RGB PNG. The result is true
// only when the picture was written completely and the file closed without error; out, w and h are
// set even when the file cannot be opened.
bool SaveShot(HWND window, const std::string& name, std::vector<uint32_t>& out, int& w, int& h) {
    RECT r{};
    GetClientRect(window, &r);
    w = r.right;
    h = r.bottom;
    HDC dc = GetDC(window);
    HDC mem = CreateCompatibleDC(dc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    // A negative height asks for a top-down bitmap, so the first row in memory is the top row of
    // the window and y * w + x finds a client pixel. With a positive height the rows would come
    // bottom first, and both the PNG and the pixel checks would be upside down.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, w, h, dc, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    ReleaseDC(window, dc);
    DeleteDC(mem);
    const auto* px = static_cast<const uint32_t*>(bits);
    // The pixels are copied because the memory behind bits belongs to the bitmap and goes with the
    // DeleteObject at the end.
    out.assign(px, px + static_cast<size_t>(w) * h);
    CreateDirectoryA(SKELVANE_TEXT_SHOTS, nullptr);
    const std::string path = std::string(SKELVANE_TEXT_SHOTS) + "/" + name + ".png";
    FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = false;
    if (file) {
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop pinfo = png ? png_create_info_struct(png) : nullptr;
        // setjmp returns 0 when it is first reached. When a libpng call below fails, it jumps back
        // here with a non-zero value, so the block is left and ok, set only after png_write_end,
        // is still false.
        if (png && pinfo && !setjmp(png_jmpbuf(png))) {
            png_init_io(png, file);
            png_set_IHDR(png, pinfo, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                         PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            png_write_info(png, pinfo);
            std::vector<png_byte> row(static_cast<size_t>(w) * 3);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const uint32_t p = out[static_cast<size_t>(y) * w + x];
                    // A pixel is 0x00RRGGBB while a PNG row wants red, green, blue bytes:
                    // 0x00123456 is written as 0x12, 0x34, 0x56.
                    row[x * 3] = (p >> 16) & 0xFF;
                    row[x * 3 + 1] = (p >> 8) & 0xFF;
                    row[x * 3 + 2] = p & 0xFF;
                }
                png_write_row(png, row.data());
            }
            png_write_end(png, nullptr);
            ok = true;
        }
        png_destroy_write_struct(&png, &pinfo);
        // The close comes first in the condition so that it also happens after a failed write;
        // with ok in front, the && would skip it. A failure while the last bytes are flushed makes
        // the result false too.
        ok = std::fclose(file) == 0 && ok;
    }
    DeleteObject(bitmap);
    return ok;
}

// Dark pixels in a client rectangle.
int DarkIn(const std::vector<uint32_t>& pixels, int w, int h, RECT r) {
    // The rectangle is clipped to the picture, so callers may pass one that reaches past the
    // window; right and bottom are exclusive. A pixel counts when all three channels are below
    // 0x60: 0x5F5F5F is dark, while pure red, 0xFF0000, is not.
    int dark = 0;
    for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, h); ++y)
        for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, w); ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * w + x];
            dark += ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
        }
    return dark;
}

// A clipboard of the test's own.
TerClip& TestClip() {
    // A function-local static lets the clipboard functions installed by SetUp reach it without
    // capturing anything. It outlives each test, so a test that pastes fills it first, after
    // resetting it where old style data must not remain.
    static TerClip clip;
    return clip;
}

// Gives every test a new document with the text tool chosen and its window painted, and the means
// to drive it: Click, Drag, Type and Key send messages to the window procedure and commit the
// pending undo afterwards. Tests therefore count undo steps by comparing UndoDepth before and
// after such calls. The window, page and origin are read once per test, so a test that scrolls has
// to work out the new positions itself.
class TextEditingWindowTest : public ::testing::Test {
protected:
    // The frame's set-up changes the defaults of new documents; the other tests of the program
    // get theirs back.
    static void SetUpTestSuite() { savedFill = Document_DefaultSettingsFill(); }
    // Runs once after the last test of the suite. The frame is created by the first SetUp, hence
    // the checks before it is destroyed; the Pump then handles the messages that the destruction
    // leaves in the queue.
    static void TearDownTestSuite() {
        Document_DefaultSettingsFill() = savedFill;
        if (App_FramePort() && App_FramePort()->window) DestroyWindow(App_FramePort()->window);
        Pump();
    }
    // The frame has to exist before a document window can be made in it, and the recorder is in
    // place before the document so that alerts during its creation are recorded as well. The page
    // and origin are read at the end, after the scale, the scroll bars and the repaint, which can
    // all affect them.
    void SetUp() override {
        EnsureFrame();
        Text_InstallServices();
        kvIsotopeTableHost host;
        host.readIfNewer = labeltest::ReadShippedTable;
        Elements_SetHost(host);
        Elements_Clear();
        Elements_Load();
        // The first function receives what a copy or cut writes, the second supplies what a paste
        // reads. Both go to TestClip, so a test can look at the result of a copy and prepare the
        // content of a paste without touching the system clipboard.
        Text_Clipboard() = TextClipboard{[](const TerClip& c) { TestClip() = c; }, [] { return TestClip(); }};
        Ui_SetRecorder(&recorder);
        ToolState_Reset();
        document = nullptr;
        ASSERT_EQ(DocWindow_NewDocument(document, nullptr, kWindowDocument, 0), noErr);
        Document_SetTool(document, TypeToolText, 0);
        ASSERT_EQ(ToolState().type, TypeToolText);
        DocWindow_Select(document->Port());
        // At this scale one pixel is 15 document units; the magnification test halves the value to
        // double the pixel sizes.
        document->CurrentDrawing()->SetScale(15.0);
        DocWindow_PageChanged(document);
        DocWindow_LayoutScrollBars(document, 600, 500);
        Repaint();
        window = document->Port()->window;
        page = Document_DrawingAreaRect(*document);
        origin = Port_GetOrigin(document->Port());
    }
    // Ends any open edit and closes documents until none is left; the loop relies on
    // DocWindow_Close taking the document off the list. The recorder stays in place during the
    // closing and is unhooked before the fixture that holds it is destroyed, as the program would
    // otherwise keep a pointer to a dead object.
    void TearDown() override {
        Event_SetSource(nullptr);
        while (Document* d = Document_First()) {
            Document_EndTextEditing(d);
            d->ClearModified();
            DocWindow_Close(d);
        }
        Ui_SetRecorder(nullptr);
        Elements_Clear();
        Elements_SetHost(kvIsotopeTableHost{});
        Pump();
    }
    // Forces a complete redraw: the offscreen picture is dropped so it cannot be reused, the whole
    // client area is marked invalid, and UpdateWindow paints it at once instead of waiting for the
    // queue. The scrolling and width tests take the result as the reference for what the window
    // should show.
    void Repaint() {
        document->DropOffscreenPort();
        InvalidateRect(document->Port()->window, nullptr, FALSE);
        UpdateWindow(document->Port()->window);
        Pump();
    }
    // A click of the text tool at a client point, through the window procedure.
    void Click(POINT client) {
        // The release is queued before the press is sent, because SendMessageA returns only when
        // the press has been handled, and code that tracks the mouse inside that call has to find
        // the release already waiting. The script lives on the stack, so the event source is
        // unhooked before the function returns.
        POINT screen = client;
        ClientToScreen(window, &screen);
        ScriptedEventSource script(5000, 10);
        Event_SetSource(&script);
        script.SetCursorPos(screen);
        script.Post(WM_LBUTTONUP, window, screen);
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
        Event_SetSource(nullptr);
        document->CommitPendingUndo();
    }
    // A press at a client point dragged through client points offset by the steps, then released.
    void Drag(POINT from, const std::vector<POINT>& steps) {
        // Each step is an offset from the press and not from the step before: steps of 10 and 20
        // after a press at x = 100 lead through 110 and 120. As in Click, the whole path is
        // scripted before the press is sent.
        POINT screen = from;
        ClientToScreen(window, &screen);
        std::vector<POINT> path;
        for (POINT d : steps)
            path.push_back(POINT{screen.x + d.x, screen.y + d.y});
        ScriptedEventSource script(5000, 10);
        Event_SetSource(&script);
        script.SetCursorPos(screen);
        script.ScriptDrag(path, window);
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        Event_SetSource(nullptr);
        document->CommitPendingUndo();
    }
    // Key messages sent to the window's procedure as the window receives them; each is one
    // step of the main loop.
    void Type(const std::string& keys) {
        // The cast to an unsigned byte keeps a character of 0x80 or more from being sign-extended
        // into a huge WPARAM where char is signed.
        for (char c : keys)
            Key(WM_CHAR, static_cast<uint8_t>(c));
    }
    // The last argument is the message's lParam, a repeat count of one with no other key data. The
    // window procedure is expected to answer 0, and the commit after each message makes undo steps
    // fall as they would with a user at the keyboard.
    void Key(UINT message, WPARAM code) {
        EXPECT_EQ(SendMessageA(window, message, code, 1), 0);
        document->CommitPendingUndo();
    }
    POINT ClientOf(const DPoint& p) const {
        const SVViewTransform& view = *document->CurrentDrawing()->View();
        return POINT{View_DocToPixelX(view, p.x) - origin.h, View_DocToPixelY(view, p.y) - origin.v};
    }
    // The reverse of the way to a client point: adding the origin gives drawing pixels, and the
    // view turns these into document units. The vertical value comes first in the braces, as it
    // does for Point and Rect, but unlike the Windows POINT that is passed in.
    DPoint DocOf(POINT client) const {
        const SVViewTransform& view = *document->CurrentDrawing()->View();
        return DPoint{View_PixelToDocY(view, client.y + origin.v),
                      View_PixelToDocX(view, client.x + origin.h)};
    }
    // Lists the texts that stand on the drawing by themselves. An atom's label is not among them,
    // so the tests read an empty result as proof that a caption was turned into a label or
    // removed. The pointers are borrowed from the drawing.
    std::vector<SVText*> Captions() const {
        std::vector<SVText*> out;
        for (SVObject* o : document->CurrentDrawing()->KindList(SVObjectKind::Text))
            out.push_back(static_cast<SVText*>(o));
        return out;
    }

    // Taken before the first SetUp calls EnsureFrame, so it holds the fill from before the
    // program's defaults were installed.
    static inline DefaultSettingsFill savedFill = nullptr;
    // Records alerts and beeps, and supplies the answers, colours and dialog scripts that a test
    // queues in advance.
    UiRecorder recorder;
    Document* document = nullptr;
    HWND window = nullptr;
    // In drawing pixels: page.left - origin.h is the page's left edge in client pixels, which is
    // how the tests build their click points.
    Rect page;
    Point origin;
};

// Follows one caption through its whole life: typed, corrected with the arrow keys, committed,
// opened again, extended in two typing steps and undone back to its first committed text.
TEST_F(TextEditingWindowTest, ACaptionIsTypedEditedWithArrowsCommittedAndUndone) {
    const POINT at{page.left - origin.h + 120, page.top - origin.v + 100};
    Click(at);
    ASSERT_NE(document->ActiveText(), nullptr) << "the text tool's press starts a caption";
    ASSERT_NE(Document_TextEngine(document), nullptr);
    // Read after the click, so that whatever the press posted is already counted and only steps
    // from typing would show.
    const size_t created = document->UndoDepth();
    Type("Helo");
    EXPECT_EQ(document->UndoDepth(), created) << "typing into the new, empty caption posts no typing step";
    // After "Helo" the caret is behind the o. Left puts it between l and o, where the missing l
    // goes in; End takes it behind the o again, so " world" is appended and the text reads "Hello
    // world".
    Key(WM_KEYDOWN, VK_LEFT);
    Type("l");
    Key(WM_KEYDOWN, VK_END);
    Type(" world");
    // The editor's text ends with a carriage return of its own, which the committed characters
    // checked further down do not have.
    EXPECT_EQ(Document_TextEngine(document)->GetText(), "Hello world\r");
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(SaveShot(window, "caption-editing", pixels, w, h));
    // The rectangle reaches mostly above and to the right of the click, where the line's
    // characters stand. The low threshold only asks whether there is ink, so the check does not
    // depend on the exact shapes of a font.
    EXPECT_GT(DarkIn(pixels, w, h, RECT{at.x - 4, at.y - 30, at.x + 200, at.y + 12}), 40)
        << "the characters are drawn";
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);

    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    ASSERT_EQ(Captions().size(), 1u);
    SVText* caption = Captions()[0];
    EXPECT_EQ(caption->Characters(), "Hello world");
    EXPECT_EQ(document->ActiveText(), nullptr);
    Repaint();
    ASSERT_TRUE(SaveShot(window, "caption-committed", pixels, w, h));
    EXPECT_GT(DarkIn(pixels, w, h, RECT{at.x - 4, at.y - 30, at.x + 200, at.y + 12}), 40);

    // Editing it again: ten typed characters are one undo step, an arrow key in between makes two.
    Click(at);
    ASSERT_EQ(document->ActiveText(), caption);
    Key(WM_KEYDOWN, VK_END);
    const size_t depth = document->UndoDepth();
    Type("0123456789");
    EXPECT_EQ(document->UndoDepth(), depth + 1);
    EXPECT_EQ(document->UndoCode(), UndoCode::Typing);
    // Left moves the caret between 8 and 9, so x lands there and the tail becomes 012345678x9. The
    // caret movement also closes the running typing step, which is why a single character adds a
    // second one.
    Key(WM_KEYDOWN, VK_LEFT);
    Type("x");
    EXPECT_EQ(document->UndoDepth(), depth + 2);
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    EXPECT_EQ(caption->Characters(), "Hello world012345678x9");

    // Undo brings back the characters step by step, the edit open again on the caption.
    // The commit's own step first (it opens the edit again), then the two typing steps.
    for (int i = 0; i < 3; ++i)
        document->Undo();
    ASSERT_EQ(document->ActiveText(), caption);
    EXPECT_EQ(Document_TextEngine(document)->GetText(), "Hello world\r");
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    EXPECT_EQ(caption->Characters(), "Hello world");
}

// A caption typed, a press below it starting a second: Undo takes the second back; Undo again
// takes the first away, and the edit that was open on it when its step began is not reopened on
// what left the page, so ending the edit then touches nothing freed; Redo brings it back.
TEST_F(TextEditingWindowTest, UndoingACaptionsCreationEndsTheEditOnIt) {
    Click(POINT{page.left - origin.h + 120, page.top - origin.v + 100});
    Type("qw");
    Click(POINT{page.left - origin.h + 120, page.top - origin.v + 200});
    Type("jk");
    ASSERT_EQ(Captions().size(), 2u);
    // Reads the characters again on each call, because undo and redo change which captions are on
    // the drawing.
    const auto texts = [&] {
        std::vector<std::string> out;
        for (SVText* t : Captions())
            out.push_back(t->Characters());
        return out;
    };
    const auto endEdit = [&] {
        Document_EndTextEditing(document);
        document->CommitPendingUndo();
    };
    // Undo can leave an edit open, so endEdit follows before the characters are compared.
    document->Undo();
    endEdit();
    EXPECT_EQ(texts(), std::vector<std::string>{"qw"});
    document->Undo();
    EXPECT_EQ(document->ActiveText(), nullptr) << "the edited caption left with the step that made it";
    EXPECT_EQ(Document_TextEngine(document), nullptr);
    endEdit();
    EXPECT_TRUE(texts().empty());
    document->Redo();
    endEdit();
    EXPECT_EQ(texts(), std::vector<std::string>{"qw"});
    Repaint();
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
}

TEST_F(TextEditingWindowTest, AComposedDoubleByteCharacterArrivesWhole) {
    Click(POINT{page.left - origin.h + 120, page.top - origin.v + 400});
    Type("a");
    // The character is sent with Key because Type sends one byte per message, while WM_IME_CHAR
    // carries both bytes in one value with the lead byte in the upper half.
    Key(WM_IME_CHAR, 0x82A0); // lead byte 0x82, trail byte 0xA0
    Ter* ter = Document_TextEngine(document);
    ASSERT_NE(ter, nullptr);
    // Both bytes arrive in one message, lead byte first (on a double-byte code page they stay
    // one unit; the test's code page splits them again when the engine reloads).
    EXPECT_EQ(ter->GetText(), "a\x82\xA0\r");
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
}

// Checks a label from the press on an atom to the drawn bond: the typed text belongs to the atom
// and not to the captions, it is parsed into a fragment, and the bond ends outside the first
// character.
TEST_F(TextEditingWindowTest, ALabelTypedOnAnAtomIsParsedIntoAtomsAndBonds) {
    const POINT at{page.left - origin.h + 160, page.top - origin.v + 140};
    SVAtom* atom = document->CurrentDrawing()->CreateAtom(DocOf(at), nullptr, -1);
    // The neighbour lies to the lower left, so the bond reaches the atom from the side on which
    // the label's first character stands.
    SVAtom* other = document->CurrentDrawing()->CreateAtom(DocOf(POINT{at.x - 60, at.y + 30}), nullptr, -1);
    ASSERT_TRUE(atom && other);
    document->CurrentDrawing()->CreateBond(other, atom, 1, 1, -1, -1, -1);
    document->CommitPendingUndo();
    Repaint();
    Click(at);
    ASSERT_NE(document->ActiveText(), nullptr);
    EXPECT_EQ(document->ActiveText()->OwnerAtom(), atom) << "a press on an atom edits its label";
    Type("CO2H");
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(SaveShot(window, "label-editing", pixels, w, h));
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    auto* label = dynamic_cast<SVText*>(atom->LabelObject());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Characters(), "CO2H");
    EXPECT_EQ(Label_LastEditedAtom(), atom);
    EXPECT_TRUE(Captions().empty()) << "the label is not a caption";
    auto* parser = dynamic_cast<LabelParser*>(label->Parser() ? label->Parser() : nullptr);
    // When the commit has not left a parser on the label, the atom's update is asked for one and
    // the lookup is repeated; the assertion below fails if there is still none.
    if (!parser) {
        atom->Update();
        parser = dynamic_cast<LabelParser*>(label->Parser());
    }
    ASSERT_NE(parser, nullptr) << "the committed label gets its parser";
    EXPECT_EQ(parser->GetStatus(), 0);
    EXPECT_GE(parser->Fragment().atoms.size(), 3u) << "C, O and O of the carboxyl group";
    EXPECT_EQ(document->HoverObject(), atom) << "the edited atom is hovered";
    document->ChangeHover(nullptr); // the label looked at without the hover highlight over it
    Repaint();
    ASSERT_TRUE(SaveShot(window, "label-committed", pixels, w, h));
    // The bond stops short of the label's characters instead of running into its C.
    ASSERT_EQ(atom->bonds.size(), 1u);
    SVBond* bond = atom->bonds[0];
    // A bond can hold the atom at either of its ends, so the end point is chosen by comparing
    // atoms instead of relying on the order given to CreateBond.
    const DPoint end = bond->atom1 == atom ? bond->end1 : bond->end2;
    const DRect box = label->CharBox(0);
    EXPECT_FALSE(end.x >= box.left && end.x <= box.right && end.y >= box.top && end.y <= box.bottom)
        << "bond end inside the C";
    EXPECT_GT(DarkIn(pixels, w, h, RECT{at.x - 10, at.y - 20, at.x + 60, at.y + 15}), 30);
}

TEST_F(TextEditingWindowTest, ALabelWithANicknameExpandsThroughTheProgramsNicknameTable) {
    labeltest::Nicknames names; // stands in for the settings layer's table
    names.entries = {labeltest::Chain("Me", 1)};
    // Installs the table for this test and clears it in the destructor, which also runs when an
    // ASSERT leaves the test early. It is declared after names and so destroyed before it, which
    // means the program never points at a table that is gone.
    struct Installed {
        explicit Installed(const NicknameTable* t) { Labels_NicknameTable() = t; }
        ~Installed() { Labels_NicknameTable() = nullptr; }
    } installed(&names);
    const POINT at{page.left - origin.h + 260, page.top - origin.v + 140};
    SVAtom* atom = document->CurrentDrawing()->CreateAtom(DocOf(at), nullptr, -1);
    SVAtom* other = document->CurrentDrawing()->CreateAtom(DocOf(POINT{at.x - 60, at.y}), nullptr, -1);
    ASSERT_TRUE(atom && other);
    document->CurrentDrawing()->CreateBond(other, atom, 1, 1, -1, -1, -1);
    document->CommitPendingUndo();
    Repaint();
    Click(at);
    // The conditional turns a click that opened no edit into a failed comparison with the atom
    // instead of a call through a null pointer.
    ASSERT_EQ(document->ActiveText() ? document->ActiveText()->OwnerAtom() : nullptr, atom);
    Type("NMe2");
    Key(WM_CHAR, 27); // Escape ends the edit
    EXPECT_EQ(document->ActiveText(), nullptr);
    auto* label = dynamic_cast<SVText*>(atom->LabelObject());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Characters(), "NMe2");
    if (!label->Parser()) atom->Update();
    auto* parser = dynamic_cast<LabelParser*>(label->Parser());
    ASSERT_NE(parser, nullptr);
    EXPECT_EQ(parser->GetStatus(), 0);
    // Me is entered as a chain of one carbon, so NMe2 gives one N, 2 x 1 = 2 carbons and 2 x 3 = 6
    // hydrogens.
    EXPECT_EQ(labeltest::Composition(parser->Fragment()), "N1 C2 H6") << "N(CH3)2";
}

// Covers what committing can do to a caption besides keeping it: a text that reads as a label
// becomes a new atom with that label, and an emptied text is removed with a Delete step that can
// be undone.
TEST_F(TextEditingWindowTest, ACaptionThatReadsAsALabelBecomesOneAndEmptiedCaptionsLeave) {
    const POINT at{page.left - origin.h + 200, page.top - origin.v + 200};
    Click(at);
    Type("CO2H");
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    EXPECT_TRUE(Captions().empty()) << "a one-line caption that parses becomes an atom label";
    const auto& atoms = document->CurrentDrawing()->KindList(SVObjectKind::Atom);
    ASSERT_EQ(atoms.size(), 1u);
    auto* atom = static_cast<SVAtom*>(atoms[0]);
    auto* label = dynamic_cast<SVText*>(atom->LabelObject());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Characters(), "CO2H");

    // A caption emptied and committed leaves the drawing; undo puts it back.
    const POINT second{at.x, at.y + 80};
    Click(second);
    // The \r is sent as a Return character and starts the second line, which is what keeps this
    // caption from being converted.
    Type("two\rlines");
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    ASSERT_EQ(Captions().size(), 1u) << "a two-line caption is never converted";
    SVText* caption = Captions()[0];
    EXPECT_EQ(caption->Characters(), "two\rlines");
    Click(second);
    ASSERT_EQ(document->ActiveText(), caption);
    Key(WM_CHAR, VK_BACK); // everything is selected at the start of an edit
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    EXPECT_TRUE(Captions().empty());
    EXPECT_EQ(document->UndoCode(), UndoCode::Delete);
    document->Undo();
    document->CommitPendingUndo();
    ASSERT_EQ(Captions().size(), 1u);
    // Pointers are compared: undo puts back the removed object itself and not a copy, and the test
    // goes on using it.
    EXPECT_EQ(Captions()[0], caption);
    EXPECT_EQ(document->NewSelection().count(caption), 1u) << "the caption comes back selected";
    // The next undo, of the typing step, opens the edit again with the characters it had.
    document->Undo();
    EXPECT_EQ(document->ActiveText(), caption);
    ASSERT_NE(Document_TextEngine(document), nullptr);
    EXPECT_EQ(Document_TextEngine(document)->GetText(), "two\rlines\r");
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    EXPECT_EQ(caption->Characters(), "two\rlines");
}

TEST_F(TextEditingWindowTest, CentredCaptionsBecomeCentredLabelsAndUnchangedLabelsKeepTheirParser) {
    // A centred caption that parses becomes a label of atom type 8.
    const POINT at{page.left - origin.h + 140, page.top - origin.v + 160};
    Click(at);
    Type("NH2");
    // 260 is the menu command for justification 1, centred, which the alignment table pairs with
    // atom type 8.
    Cmd_TextJustification(document, 260);
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    ASSERT_EQ(document->CurrentDrawing()->KindList(SVObjectKind::Atom).size(), 1u);
    auto* atom = static_cast<SVAtom*>(document->CurrentDrawing()->KindList(SVObjectKind::Atom)[0]);
    EXPECT_EQ(atom->nodeType, NodeType::LabelCentre);
    auto* label = dynamic_cast<SVText*>(atom->LabelObject());
    ASSERT_NE(label, nullptr);
    if (!label->Parser()) atom->Update();
    // Kept to be compared by address after the second edit. Equal characters alone would not show
    // whether the label had been parsed again.
    const auto* parser = label->Parser();
    ASSERT_NE(parser, nullptr);

    // Editing the label and committing it unchanged gives it back the same parser.
    Document_SetTool(document, TypeToolText, 0);
    // The edit is opened directly on the label, without a press, so nothing but opening and
    // committing happens between the two looks at the parser.
    Text_BeginEdit(label);
    ASSERT_EQ(document->ActiveText(), label);
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    EXPECT_EQ(label->Characters(), "NH2");
    EXPECT_EQ(label->Parser(), parser);
}

// Sends editing commands to the drawing as the menus would and checks both the clipboard's content
// and the undo steps. The expected final text depends on all the pastes, in order.
TEST_F(TextEditingWindowTest, ClipboardCommandsAndTheirUndoSteps) {
    const POINT at{page.left - origin.h + 100, page.top - origin.v + 260};
    Click(at);
    Type("abc");
    Drawing_TextEditCommand(document->CurrentDrawing(), kTextSelectAll);
    Drawing_TextEditCommand(document->CurrentDrawing(), kTextCopy);
    document->CommitPendingUndo();
    EXPECT_EQ(TestClip().text, "abc");
    // Replacing the whole clip, and not only its text, drops any style data the copy left, so the
    // next paste is plain text.
    TestClip() = TerClip{};
    TestClip().text = "x\r\ny";
    // End gives up the selection made by Select All; with "abc" still selected, the paste would
    // replace it.
    Key(WM_KEYDOWN, VK_END);
    Key(WM_KEYDOWN, VK_DOWN);
    const size_t depth = document->UndoDepth();
    Drawing_TextEditCommand(document->CurrentDrawing(), kTextPaste);
    document->CommitPendingUndo();
    EXPECT_EQ(document->UndoDepth(), depth + 1);
    EXPECT_EQ(document->UndoCode(), 212);
    // A malformed style block on the clipboard is pasted as its plain text.
    TestClip().styl = std::vector<uint8_t>(40, 0xFF);
    TestClip().text = "!";
    Drawing_TextEditCommand(document->CurrentDrawing(), kTextPaste);
    document->CommitPendingUndo();
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    ASSERT_EQ(Captions().size(), 1u);
    // "abc" is followed by the first paste, whose \r\n was stored as a single \r, and by the "!"
    // of the paste with the malformed styles: abc + x\ry + !.
    EXPECT_EQ(Captions()[0]->Characters(), "abcx\ry!");
}

// Runs the style commands on both of their targets: first on the characters selected in an open
// edit, then on a selected atom's label, where a change can also raise a question about the
// document's settings.
TEST_F(TextEditingWindowTest, StyleCommandsOnTheEditedTextAndOnSelectedLabels) {
    const POINT at{page.left - origin.h + 120, page.top - origin.v + 320};
    Click(at);
    Type("ab");
    Drawing_TextEditCommand(document->CurrentDrawing(), kTextSelectAll);
    // The face state is shared by the whole program, so it is cleared to keep a face left by an
    // earlier test out of the first toggle.
    Text_FaceState() = 0;
    Cmd_TextFace(document, 129);
    Ter* ter = Document_TextEngine(document);
    ASSERT_NE(ter, nullptr);
    EXPECT_EQ(ter->GetRuns()[0].face & 0x01, 0x01) << "bold";
    Cmd_TextFace(document, 129);
    EXPECT_EQ(ter->GetRuns()[0].face & 0x01, 0) << "bold twice toggles off";
    Cmd_TextFace(document, 134);
    Cmd_TextFace(document, 135);
    // The mask 0x60 covers both script bits. Had the second command only added its bit, the result
    // would be 0x20 | 0x40 = 0x60, the formula face; 0x40 shows that the subscript bit was taken
    // away.
    EXPECT_EQ(ter->GetRuns()[0].face & 0x60, 0x40) << "superscript replaces subscript";

    // The count is taken before both calls below, so together they may raise exactly one alert.
    const size_t alerts = recorder.Count(UiEvent::kAlert);
    EXPECT_EQ(Text_ApplySize(document, 20000), 640);
    Text_ApplyStyleToEditor(document, kTerSize, 0, 0, 1000 * App_TwipsPerPixel(), RGBColor{});
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), alerts + 1) << "alert 640, and the text keeps its size";
    EXPECT_NE(ter->GetRuns()[0].size, 1000 * App_TwipsPerPixel());
    Document_EndTextEditing(document);
    document->CommitPendingUndo();

    // Every label of the document selected: Stacked Above, then a size that asks about the settings.
    SVAtom* atom = document->CurrentDrawing()->CreateAtom(DocOf(POINT{at.x + 200, at.y}), nullptr, -1);
    Click(POINT{at.x + 200, at.y});
    Type("OH");
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    ASSERT_TRUE(SVAtom::HasLabelText(atom));
    // With no edit open the commands act on the selection, so whatever the steps above left
    // selected is cleared before the atom alone is chosen.
    for (SVObject* o : document->SelectedObjects())
        o->SetSelected(false);
    atom->SetSelected(true);
    Cmd_TextJustification(document, 263);
    EXPECT_EQ(atom->nodeType, NodeType::LabelAbove);
    recorder.events.clear();
    // Answers are queued before the command, because the recorder has to supply one while the
    // command is still running.
    recorder.answers.push_back(2); // "Don't Change Settings"
    EXPECT_EQ(Cmd_TextSize(document, 147), noErr);
    // Asserted and not merely expected, because events.back() must not be called on an empty list.
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    EXPECT_NE(recorder.events.back().text.find("14 points as well?"), std::string::npos)
        << recorder.events.back().text;
    // Sizes are kept in document units, points times the twips per pixel: with 15 twips, 14 points
    // are stored as 210.
    EXPECT_EQ(dynamic_cast<SVText*>(atom->LabelObject())->StyleRuns()[0].size, 14 * App_TwipsPerPixel());
}

// Checks that changing the justification of a selected caption is one step that Undo and Redo
// carry in both directions, for the setting and for the place of the text.
TEST_F(TextEditingWindowTest, JustifyingASelectedCaptionIsOneJustificationStepBothWays) {
    const POINT at{page.left - origin.h + 300, page.top - origin.v + 320};
    Click(at);
    Type("Yield 85%");
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    ASSERT_EQ(Captions().size(), 1u);
    SVText* caption = Captions()[0];
    for (SVObject* o : document->SelectedObjects())
        o->SetSelected(false);
    caption->SetSelected(true);
    DRect before;
    caption->GetBounds(before);
    Cmd_TextJustification(document, 261); // Flush Right
    document->CommitPendingUndo();
    EXPECT_EQ(caption->JustificationSetting(), -1);
    EXPECT_EQ(document->UndoCode(), 221) << "Justification Change";
    document->Undo();
    EXPECT_EQ(caption->JustificationSetting(), 0);
    DRect after;
    caption->GetBounds(after);
    // Compares the horizontal middle of the bounds before the command and after its Undo. The
    // tolerance of one document unit allows for rounding but not for a caption that stays shifted
    // by its new justification.
    EXPECT_NEAR((after.left + after.right) / 2, (before.left + before.right) / 2, 1.0) << "back in place";
    document->Redo();
    EXPECT_EQ(caption->JustificationSetting(), -1);
    EXPECT_EQ(document->UndoCode(), 221);
}

// Repeats on three kinds of target a justification that is already set and expects the undo depth
// to stay the same, then makes one real change to show that the command still works.
TEST_F(TextEditingWindowTest, AJustificationTheTextsAlreadyHaveMakesNoUndoStep) {
    const POINT at{page.left - origin.h + 300, page.top - origin.v + 320};
    Click(at);
    Type("Yield 85%");
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    SVAtom* atom = document->CurrentDrawing()->CreateAtom(DocOf(POINT{at.x - 200, at.y}), nullptr, -1);
    Click(POINT{at.x - 200, at.y});
    Type("OH");
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    ASSERT_EQ(Captions().size(), 1u);
    ASSERT_TRUE(SVAtom::HasLabelText(atom));
    SVText* caption = Captions()[0];
    const int32_t labelType = atom->nodeType;
    // The Text menu's item for a justification value.
    auto commandOf = [](int32_t j) -> CommandId {
        switch (j) {
        case 1: return 260;
        case -1: return 261;
        case 2: return 262;
        case 3: return 263;
        case 5: return 264;
        default: return 259;
        }
    };
    // The commands are derived from the values the texts have now, so the test holds whatever the
    // document's defaults are. The label's value comes from its atom type: 7 reads as Left and
    // gives 259, while 15 reads as Auto and gives 264.
    const CommandId captionCommand = commandOf(caption->JustificationSetting());
    const CommandId labelCommand = commandOf(Text_JustificationOf(labelType));

    struct Case {
        const char* what;
        bool editing;
        SVText* text;
        CommandId command;
    };
    const Case cases[] = {
        {"selected caption", false, caption, captionCommand},
        {"selected label", false, dynamic_cast<SVText*>(atom->LabelObject()), labelCommand},
        {"edited caption", true, caption, captionCommand},
    };
    for (const Case& c : cases) {
        // Adds the name of the case to each failure message inside the loop.
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.text, nullptr);
        for (SVObject* o : document->SelectedObjects())
            o->SetSelected(false);
        // An edited text gets the command through its open edit, the others through the selection.
        // A label is selected by way of its atom and a caption by itself; the cast gives both
        // branches the same type.
        if (c.editing) {
            Document_SetTool(document, TypeToolText, 0);
            Text_BeginEdit(c.text);
            ASSERT_EQ(document->ActiveText(), c.text);
        } else {
            (c.text->OwnerAtom() ? static_cast<SVObject*>(c.text->OwnerAtom()) : c.text)->SetSelected(true);
        }
        // Taken after the edit or the selection has been set up, so only the command itself can
        // change it.
        const size_t depth = document->UndoDepth();
        Cmd_TextJustification(document, c.command);
        document->CommitPendingUndo();
        EXPECT_EQ(document->UndoDepth(), depth) << "an Undo that would change nothing";
        if (c.editing) {
            Document_EndTextEditing(document);
            document->CommitPendingUndo();
        }
        EXPECT_EQ(atom->nodeType, labelType);
    }
    // A change is still one step.
    for (SVObject* o : document->SelectedObjects())
        o->SetSelected(false);
    caption->SetSelected(true);
    // Without this last part the test would also pass if the command never did anything.
    const size_t depth = document->UndoDepth();
    Cmd_TextJustification(document, 261);
    document->CommitPendingUndo();
    EXPECT_EQ(document->UndoDepth(), depth + 1);
    EXPECT_EQ(caption->JustificationSetting(), -1);
}

// Changes the font and then the face of a label and checks the question about the settings each
// time: its wording, and that one answer keeps the settings while the other changes them along
// with the label.
TEST_F(TextEditingWindowTest, FontsAndFacesOfEveryLabelAskAboutTheLabelSettingsByName) {
    const POINT at{page.left - origin.h + 120, page.top - origin.v + 320};
    SVAtom* atom = document->CurrentDrawing()->CreateAtom(DocOf(at), nullptr, -1);
    Click(at);
    Type("NH2");
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    ASSERT_TRUE(SVAtom::HasLabelText(atom));
    auto* label = dynamic_cast<SVText*>(atom->LabelObject());
    ASSERT_NE(label, nullptr);
    for (SVObject* o : document->SelectedObjects())
        o->SetSelected(false);
    atom->SetSelected(true);

    // Another font family by its name: the question names it; the second button changes the
    // label but not the settings.
    // The program lists the installed families when it builds its menus.
    if (Font_FamilyNumbers().size() < 3) {
        ASSERT_EQ(Font_Init(), noErr);
    }
    const int16_t current = label->StyleRuns()[0].font;
    int16_t other = -1;
    std::string name;
    // Looks for a family the label does not use yet and whose name leads back to the same number.
    // The second condition matters because the font is applied by name: if a name resolved to
    // another family, the comparison with other would fail for the wrong reason.
    for (int16_t number : Font_FamilyNumbers()) {
        std::string n;
        Font_GetFontName(n, number);
        if (number != current && !n.empty() && Font_GetFontNumber(n, -1) == number) {
            other = number;
            name = n;
            break;
        }
    }
    // other keeps its -1 when no second usable family is installed, and the test stops here.
    ASSERT_GE(other, 0);
    recorder.events.clear();
    recorder.answers.push_back(2);
    EXPECT_TRUE(Text_ApplyFontNamed(document, name));
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    EXPECT_NE(recorder.events.back().text.find("to " + name + " as well?"), std::string::npos)
        << recorder.events.back().text;
    EXPECT_EQ(label->StyleRuns()[0].font, other);
    EXPECT_NE(document->Setting(SVSettingId::LabelFont).intValue, other);
    // An unknown name is refused, and the label keeps the font it was just given.
    EXPECT_FALSE(Text_ApplyFontNamed(document, "No Such Font"));
    EXPECT_EQ(label->StyleRuns()[0].font, other);

    // Bold: the Style item's title without its mnemonic; the first button changes the settings.
    recorder.events.clear();
    recorder.answers.push_back(1);
    Text_FaceState() = 0;
    Cmd_TextFace(document, 129);
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    EXPECT_NE(recorder.events.back().text.find("to Bold as well?"), std::string::npos)
        << recorder.events.back().text;
    // After the first button the bold bit is set in the document's label setting as well as in the
    // label's own run.
    EXPECT_EQ(document->Setting(SVSettingId::LabelFace).intValue & 0x01, 0x01);
    EXPECT_EQ(label->StyleRuns()[0].face & 0x01, 0x01);
}

TEST_F(TextEditingWindowTest, DraggingOverCharactersSelectsThemForAStyle) {
    Click(POINT{page.left - origin.h + 100, page.top - origin.v + 440});
    Type("CO2H");
    Ter* ter = Document_TextEngine(document);
    ASSERT_NE(ter, nullptr);
    // Four characters have five boundaries: one before each of them and one behind the last.
    ASSERT_EQ(ter->boundaryX[0].size(), 5u);
    // From the boundary before the O to the one after the 2, through the window, in steps
    // wider than the double-click distance.
    const int32_t y = (ter->lineTops[0] + ter->lineTops[1]) / 2 - origin.v;
    // Boundary 1 lies between C and O and boundary 3 between 2 and H, so the distance covers
    // exactly the two characters to be selected. The height used for the drag is the middle of the
    // first line, taken from the tops of two neighbouring lines.
    const int32_t dx = ter->boundaryX[0][3] - ter->boundaryX[0][1];
    Drag(POINT{ter->boundaryX[0][1] - origin.h, y}, {POINT{dx / 2, 0}, POINT{dx, 0}});
    // The engine is fetched again instead of relying on the pointer from before the drag.
    ter = Document_TextEngine(document);
    ASSERT_NE(ter, nullptr);
    EXPECT_EQ(ter->SelectionStart(), 1);
    EXPECT_EQ(ter->SelectionEnd(), 3) << "O and 2 dragged over";
    Text_FaceState() = 0;
    Cmd_TextFace(document, 129); // Bold
    std::vector<uint8_t> bold;
    // Run ends are inclusive here, hence the <=. Each run adds one entry per character up to index
    // 3, the H, so the list ends up with one bold flag for each of C, O, 2 and H.
    for (const EditorStyleRun& run : ter->GetRuns())
        for (int32_t i = run.start; i <= std::min(run.end, 3); ++i) // the last run ends at INT32_MAX
            bold.push_back(run.face & 0x01);
    EXPECT_EQ(bold, (std::vector<uint8_t>{0, 1, 1, 0}));
}

// Drags the handle at the frame's edge outwards, far inwards and then on a centred caption, and
// checks the stored wrap width after each drag as well as after an Undo.
TEST_F(TextEditingWindowTest, DraggingTheHandleSetsTheWrapWidthWithOneUndoStep) {
    Click(POINT{page.left - origin.h + 100, page.top - origin.v + 120});
    Type("abc def");
    SVText* text = document->ActiveText();
    ASSERT_NE(text, nullptr);
    const double twips = App_TwipsPerPixel();
    // A drag of the handle by dx client pixels, through the window procedure.
    auto drag = [&](int32_t dx) {
        // The engine and its handle are looked up on every call, since the handle moves with the
        // width that the drag before has set.
        Ter* ter = Document_TextEngine(document);
        const Rect h = ter->HandleRect();
        // Four steps in whole pixels, the last one exactly dx: for 60 they are 15, 30, 45 and 60,
        // for 15 they are 3, 7, 11 and 15.
        std::vector<POINT> steps;
        for (int32_t i = 1; i <= 4; ++i)
            steps.push_back(POINT{dx * i / 4, 0});
        Drag(POINT{(h.left + h.right) / 2 - origin.h, (h.top + h.bottom) / 2 - origin.v}, steps);
    };
    const Ter* ter = Document_TextEngine(document);
    // The caption has no wrap width yet, so the first drag starts from the width of the frame: its
    // pixels times the document units per pixel.
    const double start = (ter->frame.right - ter->frame.left) * document->CurrentDrawing()->View()->scale;
    ASSERT_EQ(text->WrapWidth(), 0) << "a new caption has no wrap width";
    drag(60);
    EXPECT_DOUBLE_EQ(text->WrapWidth(), start + 60 * twips);
    EXPECT_EQ(document->UndoCode(), 223);
    // This is far more than the caption's width, so the result is the lower limit and not the
    // distance moved.
    drag(-600);
    EXPECT_DOUBLE_EQ(text->WrapWidth(), 20 * twips) << "never narrower than 20 pixels";
    EXPECT_EQ(Document_TextEngine(document)->GetText(), "abc def\r") << "the characters stay";

    // A centred caption grows by twice the movement; undo gives back the width before the drag.
    Cmd_TextJustification(document, 260);
    document->CommitPendingUndo();
    drag(15);
    // The caption is 20 pixels wide after the drag before; centred, it grows on both sides: 20 + 2
    // x 15 = 50.
    EXPECT_DOUBLE_EQ(text->WrapWidth(), 50 * twips);
    document->Undo();
    EXPECT_DOUBLE_EQ(text->WrapWidth(), 20 * twips);
}

// Drives two modal dialogs with scripts that run while the dialog is open, and checks which inputs
// enable OK, what is stored, and that Cancel leaves the text as it was.
TEST_F(TextEditingWindowTest, FontSizeAndLineSpacingDialogs) {
    const POINT at{page.left - origin.h + 120, page.top - origin.v + 200};
    Click(at);
    Type("ab");
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    ASSERT_EQ(Captions().size(), 1u);
    SVText* text = Captions()[0];
    for (SVObject* o : document->SelectedObjects())
        o->SetSelected(false);
    text->SetSelected(true);
    const double twips = App_TwipsPerPixel();
    // Item 1 is the OK button, IDOK in Windows, and 2, sent further down, is IDCANCEL.
    auto okEnabled = [](HWND dialog) { return IsWindowEnabled(GetDlgItem(dialog, 1)) != FALSE; };

    // Font Size: 1000 points and a value below one document unit disable OK; Cancel changes nothing.
    std::string caption;
    // Each flag starts with the opposite of the expected value, so the test also fails if the
    // script never runs.
    bool atThousand = true, atTiny = true, atEighteen = false;
    recorder.modalScripts.push_back([&](HWND dialog) {
        char title[64] = {};
        GetWindowTextA(dialog, title, sizeof title);
        caption = title;
        SetDlgItemTextA(dialog, 3, "1000");
        atThousand = okEnabled(dialog);
        SetDlgItemTextA(dialog, 3, "0.01");
        atTiny = okEnabled(dialog);
        SetDlgItemTextA(dialog, 3, "18");
        atEighteen = okEnabled(dialog);
        // Posted and not sent, so the script returns before the dialog handles the button and
        // closes.
        PostMessageA(dialog, WM_COMMAND, 1, 0);
    });
    EXPECT_EQ(Cmd_TextSize(document, 151), noErr);
    EXPECT_EQ(caption, "Font Size");
    EXPECT_FALSE(atThousand) << "1000 points";
    // At 15 units to a point, 0.01 points come to 0.15 units, which is less than one document
    // unit.
    EXPECT_FALSE(atTiny) << "below one document unit";
    EXPECT_TRUE(atEighteen);
    EXPECT_EQ(text->StyleRuns()[0].size, 18 * twips);
    recorder.modalScripts.push_back([](HWND dialog) { PostMessageA(dialog, WM_COMMAND, 2, 0); });
    EXPECT_EQ(Cmd_TextSize(document, 151), -128);
    EXPECT_EQ(text->StyleRuns()[0].size, 18 * twips);

    // Line Spacing: a height that does not read keeps the dialog open with alert 633; a fixed
    // height in points is stored in document units, with undo.
    document->CommitPendingUndo();
    const int32_t before = text->LineHeightSetting();
    recorder.events.clear();
    std::string alert;
    recorder.modalScripts.push_back([&](HWND dialog) {
        SetDlgItemTextA(dialog, 3, "12 qq");
        // Sent and not posted: the call returns after the button has been handled, so the alert
        // about the unit is already recorded when the next line looks for it. The dialog is still
        // open then and takes the corrected height.
        SendMessageA(dialog, WM_COMMAND, 1, 0);
        if (!recorder.events.empty()) alert = recorder.events.back().text;
        SetDlgItemTextA(dialog, 3, "24 pt");
        PostMessageA(dialog, WM_COMMAND, 1, 0);
    });
    Cmd_LineSpacing(document);
    EXPECT_EQ(alert,
              "\"12 qq\" is an invalid units designation.\r\nValid designations are in, cm, pt, and iu.");
    // Line heights are stored at 20 units to the point: 24 x 20 = 480.
    EXPECT_EQ(text->LineHeightSetting(), 480) << "24 points";
    document->CommitPendingUndo();
    EXPECT_EQ(document->UndoCode(), 224);
    document->Undo();
    EXPECT_EQ(text->LineHeightSetting(), before);

    // Texts with different settings open it on Fixed with the value -1: OK waits for a height.
    Document_SetTool(document, TypeToolText, 0); // the undo went back to the selection tool
    Click(POINT{at.x, at.y + 80});
    Type("cd");
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    ASSERT_EQ(Captions().size(), 2u);
    Captions()[1]->SetSetting(SVSettingId::CaptionLineHeight, SVSettingValue::FromInt(600));
    for (SVText* t : Captions())
        t->SetSelected(true);
    bool fixed = false, okAtStart = true;
    recorder.modalScripts.push_back([&](HWND dialog) {
        fixed = IsDlgButtonChecked(dialog, 6) == BST_CHECKED;
        okAtStart = okEnabled(dialog);
        PostMessageA(dialog, WM_COMMAND, 2, 0);
    });
    Cmd_LineSpacing(document);
    EXPECT_TRUE(fixed);
    EXPECT_FALSE(okAtStart);

    // With nothing selected the command beeps and opens nothing.
    for (SVObject* o : document->SelectedObjects())
        o->SetSelected(false);
    recorder.events.clear();
    const size_t scripts = recorder.modalScripts.size();
    Cmd_LineSpacing(document);
    EXPECT_EQ(recorder.Count(UiEvent::kBeep), 1u);
    EXPECT_EQ(recorder.modalScripts.size(), scripts);
}

// The editing layer's scrolling, as the caret keys ask for it.
std::vector<Rect>& ScrollsAsked() {
    // Static, so the scroll function installed by the test below can reach it without a capture.
    // It keeps its content until the test clears it.
    static std::vector<Rect> asked;
    return asked;
}

TEST_F(TextEditingWindowTest, CaretKeysNearTheEdgeScrollTheFrameAroundTheCaretIntoView) {
    // Frames wider than the area are cut to its size in thirds around the caret; an area
    // narrower than 3 pixels steps by one pixel instead of dividing by zero.
    const struct {
        Rect area;
        Point caret;
        Rect shown;
    } cases[] = {
        {Rect{0, 0, 400, 300}, Point{110, 450}, Rect{100, 300, 120, 600}},
        {Rect{0, 0, 400, 2}, Point{110, 450}, Rect{100, 449, 120, 451}},
        {Rect{0, 0, 400, 1000}, Point{110, 450}, Rect{100, 0, 120, 900}},
        {Rect{0, 0, 1, 1}, Point{110, 450}, Rect{109, 449, 110, 450}},
    };
    for (const auto& c : cases) {
        // The frame is 900 wide and 20 high. An area 300 wide cuts it to 300..600 with the caret,
        // 450, in the middle; an area 1000 wide leaves it whole; the area of 1 by 1 cuts both
        // directions to the single pixel before the caret, 449..450 across and 109..110 down.
        const Rect v = Text_CaretScrollRect(Rect{100, 0, 120, 900}, c.area, c.caret);
        EXPECT_EQ(v.top, c.shown.top) << c.area.right;
        EXPECT_EQ(v.left, c.shown.left) << c.area.right;
        EXPECT_EQ(v.bottom, c.shown.bottom) << c.area.right;
        EXPECT_EQ(v.right, c.shown.right) << c.area.right;
    }

    // Through the window: the caret near the right edge of the drawing area asks for a scroll
    // of the frame; the whole area is drawn again when it scrolled.
    ScrollsAsked().clear();
    // Records the request and answers true, so the program goes on as if the window had scrolled,
    // although nothing moved.
    Text_ScrollRectIntoView() = [](Document*, const Rect& r) {
        ScrollsAsked().push_back(r);
        return true;
    };
    const Rect area = document->GetDrawingAreaInWindow();
    Click(POINT{area.right - origin.h - 40, area.top - origin.v + 150});
    Type("abc");
    EXPECT_TRUE(ScrollsAsked().empty()) << "typing does not scroll";
    Key(WM_KEYDOWN, VK_LEFT);
    // Taken out before the next assertion, which could leave the test early and keep the function
    // installed for later tests.
    Text_ScrollRectIntoView() = nullptr;
    ASSERT_EQ(ScrollsAsked().size(), 1u);
    const Rect frame = Document_TextEngine(document)->FrameRect();
    // The rectangle asked for is the frame with one extra pixel on the left and on the right.
    EXPECT_EQ(ScrollsAsked()[0].left, frame.left - 1);
    EXPECT_EQ(ScrollsAsked()[0].right, frame.right + 1);
}

// Changes the magnification under an open edit and checks that the editor's own pixel measures
// follow and that typing goes on where it was.
TEST_F(TextEditingWindowTest, MagnifyingWhileEditingGivesTheEditorItsNewPixelSizes) {
    Click(POINT{page.left - origin.h + 80, page.top - origin.v + 120});
    Type("abcdefgh");
    Ter* ter = Document_TextEngine(document);
    ASSERT_NE(ter, nullptr);
    const int32_t height = ter->Styles()[0].lineHeight;
    const int32_t width = ter->frame.right - ter->frame.left;
    const int32_t boundaries = ter->boundaryX[0].back() - ter->boundaryX[0].front();
    // Half as many document units per pixel make every length twice as many pixels. The tolerances
    // below allow for positions being rounded to whole pixels.
    document->CurrentDrawing()->SetScale(7.5); // twice the magnification
    Document_TextViewChanged(document);
    ter = Document_TextEngine(document);
    ASSERT_NE(ter, nullptr);
    EXPECT_NEAR(ter->Styles()[0].lineHeight, 2 * height, 1);
    EXPECT_NEAR(ter->frame.right - ter->frame.left, 2 * width, 4);
    EXPECT_NEAR(ter->boundaryX[0].back() - ter->boundaryX[0].front(), 2 * boundaries, 4);
    Type("i");
    EXPECT_EQ(ter->GetText(), "abcdefghi\r") << "the caret stays at the end";
}

// Looks a colour up directly and then through the Colour menu's command, counting palette entries
// after each step: a known colour must not add one, and a new colour adds exactly one at the end.
TEST_F(TextEditingWindowTest, PickedColoursReuseTheirPaletteEntry) {
    VwPalette* palette = document->Port()->palette;
    ASSERT_NE(palette, nullptr);
    const int32_t count = Palette_GetCount(palette);
    RGBColor existing;
    Palette_GetEntry(palette, count - 1, existing);
    bool reused = false;
    EXPECT_EQ(Text_FindOrAppendColor(palette, existing, reused), count - 1);
    EXPECT_TRUE(reused);
    EXPECT_EQ(Palette_GetCount(palette), count);
    // A new colour is appended, so its index equals the number of entries there were before.
    EXPECT_EQ(Text_FindOrAppendColor(palette, RGBColor{0x1234, 0x5678, 0x9ABC}, reused), count);
    EXPECT_FALSE(reused);
    EXPECT_EQ(Palette_GetCount(palette), count + 1);

    // The Colour menu's Other... on a selected caption: an existing colour takes its entry with a
    // beep, a new one a new last entry.
    Click(POINT{page.left - origin.h + 120, page.top - origin.v + 100});
    Type("ab");
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    ASSERT_EQ(Captions().size(), 1u);
    SVText* text = Captions()[0];
    for (SVObject* o : document->SelectedObjects())
        o->SetSelected(false);
    text->SetSelected(true);
    recorder.events.clear();
    // The recorder hands this to the command in place of a choice made in the colour dialog.
    recorder.chosenColors.push_back(existing);
    Cmd_Color(document, 209);
    EXPECT_EQ(text->StyleRuns()[0].color, count - 1);
    EXPECT_EQ(recorder.Count(UiEvent::kBeep), 1u);
    EXPECT_EQ(Palette_GetCount(palette), count + 1);
    recorder.chosenColors.push_back(RGBColor{0x4321, 0x8765, 0xCBA9});
    Cmd_Color(document, 209);
    EXPECT_EQ(Palette_GetCount(palette), count + 2);
    // The palette held count + 1 entries before this command, so the second new colour gets index
    // count + 1.
    EXPECT_EQ(text->StyleRuns()[0].color, count + 1);
    Cmd_Color(document, 208);
    // 3 is also the colour with which a new style run starts.
    EXPECT_EQ(text->StyleRuns()[0].color, 3) << "the first colour item";
}

// Moves an open edit along a row of captions: Tab makes a new caption to the right that takes over
// the layout, and moving left goes back until there is no caption left to move to.
TEST_F(TextEditingWindowTest, TabMovesToANewCaptionOfTheRowWithTheSameLayout) {
    const POINT at{page.left - origin.h + 80, page.top - origin.v + 60};
    Click(at);
    Type("q1");
    SVText* first = document->ActiveText();
    ASSERT_NE(first, nullptr);
    // A wrap width and a centred justification are set before Tab is pressed, so their presence in
    // the second caption shows that they were copied from the first.
    first->SetWrapWidth(2000);
    Cmd_TextJustification(document, 260);
    Key(WM_KEYDOWN, VK_TAB);
    SVText* second = document->ActiveText();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first) << "Tab moves the edit to a new caption";
    Key(WM_CHAR, 9); // the character that follows the key press
    EXPECT_EQ(document->ActiveText(), second) << "one move for one Tab";
    EXPECT_EQ(first->Characters(), "q1");
    const SVViewTransform& view = *document->CurrentDrawing()->View();
    // The new caption's position is 20 pixels to the right of the first one's right edge, on the
    // same baseline.
    EXPECT_NEAR(View_DocToPixelX(view, second->Position().x), first->GetPixelBounds().right + 20, 1);
    EXPECT_EQ(second->Position().y, first->Position().y);
    EXPECT_EQ(second->StyleRuns()[0].font, first->StyleRuns()[0].font);
    EXPECT_EQ(second->StyleRuns()[0].size, first->StyleRuns()[0].size);
    EXPECT_EQ(second->JustificationSetting(), 1);
    EXPECT_EQ(second->WrapWidth(), 2000);
    EXPECT_EQ(second->LineHeightSetting(), first->LineHeightSetting());
    Type("q2");
    // Left from the leftmost caption: the edit ends and the program beeps.
    Drawing_MoveEditToNeighbour(document->CurrentDrawing(), kTerLeft);
    EXPECT_EQ(document->ActiveText(), first);
    // The move above led back to the first caption without ending the edit. The beeps are counted
    // here, so only the next move, which finds no neighbour, can add one.
    const size_t beeps = recorder.Count(UiEvent::kBeep);
    Drawing_MoveEditToNeighbour(document->CurrentDrawing(), kTerLeft);
    EXPECT_EQ(document->ActiveText(), nullptr);
    EXPECT_EQ(recorder.Count(UiEvent::kBeep), beeps + 1);
    EXPECT_EQ(Captions().size(), 2u);
}

TEST_F(TextEditingWindowTest, DeletingLabelCharactersMovesTheBondsLabelIndex) {
    const POINT at{page.left - origin.h + 300, page.top - origin.v + 300};
    SVAtom* atom = document->CurrentDrawing()->CreateAtom(DocOf(at), nullptr, -1);
    SVAtom* other = document->CurrentDrawing()->CreateAtom(DocOf(POINT{at.x - 60, at.y}), nullptr, -1);
    SVBond* bond = document->CurrentDrawing()->CreateBond(other, atom, 1, 1, -1, -1, -1);
    ASSERT_TRUE(atom && other && bond);
    Click(at);
    Type("CH2OH");
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    // A reference to the bond's index at this atom, whichever end that is, so that the later
    // checks see each change the editor makes.
    int8_t& index = bond->atom1 == atom ? bond->labelIndex1 : bond->labelIndex2;
    // In CH2OH, index 4 is the last H. Deleting C and H from the front leaves 2OH, where the same
    // H has index 2.
    index = 4;
    Click(at);
    ASSERT_EQ(document->ActiveText(), atom->LabelObject());
    Key(WM_KEYDOWN, VK_HOME);
    Key(WM_KEYDOWN, VK_DELETE);
    Key(WM_KEYDOWN, VK_DELETE);
    EXPECT_EQ(index, 2) << "two characters before it went";
    Drawing_TextEditCommand(document->CurrentDrawing(), kTextSelectAll);
    Type("N");
    // A single character is left, so 0 is the only index that still points into the label.
    EXPECT_EQ(index, 0) << "never beyond the last character";
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    EXPECT_EQ(dynamic_cast<SVText*>(atom->LabelObject())->Characters(), "N");
}

// A mass number typed before a label's symbol with the Style menu's Superscript (the X² button's
// command, sent to the frame as a menu pick) at the caret of a label in the formula face: the
// digits are raised, the label reads as a carbon-13 methyl, and the molfile carries the isotope.
TEST_F(TextEditingWindowTest, SuperscriptAtTheCaretOfAFormulaLabelRaisesAMassNumber) {
    // The other tests call the command functions directly. Here the command arrives as a menu
    // message at the frame, so it has to be registered first.
    TextStyleCommands_Register();
    Export_InstallServices();
    const POINT at{page.left - origin.h + 300, page.top - origin.v + 200};
    SVAtom* atom = document->CurrentDrawing()->CreateAtom(DocOf(at), nullptr, -1);
    SVAtom* other = document->CurrentDrawing()->CreateAtom(DocOf(POINT{at.x - 60, at.y + 30}), nullptr, -1);
    ASSERT_TRUE(atom && other);
    document->CurrentDrawing()->CreateBond(other, atom, 1, 1, -1, -1, -1);
    document->CommitPendingUndo();
    Click(at);
    Type("CH3");
    Ter* ter = Document_TextEngine(document);
    ASSERT_NE(ter, nullptr);
    ASSERT_EQ(ter->GetRuns()[0].face & 0x60, 0x60) << "a label is typed in the formula face";
    Key(WM_KEYDOWN, VK_HOME);
    Text_FaceState() = 0;
    // Nothing is selected, so the command sets the face for what is typed next at the caret,
    // before the C.
    SendMessageA(App_FramePort()->window, WM_COMMAND, 135, 0);
    Pump();
    document->CommitPendingUndo();
    // Read after the style command was committed, so only the typing of the two digits is counted.
    const size_t depth = document->UndoDepth();
    Type("13");
    EXPECT_EQ(document->UndoDepth(), depth + 1) << "the raised digits are one typing step";
    Document_EndTextEditing(document);
    document->CommitPendingUndo();

    auto* label = dynamic_cast<SVText*>(atom->LabelObject());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Characters(), "13CH3");
    ASSERT_FALSE(label->StyleRuns().empty());
    EXPECT_EQ(label->StyleRuns()[0].start, 0);
    // With mask 0x60 the formula face would give 0x60 and a subscript 0x20; 0x40 is superscript
    // alone.
    EXPECT_EQ(label->StyleRuns()[0].face & 0x60, 0x40) << "the digits are superscript, not subscript";
    if (!label->Parser()) atom->Update();
    auto* parser = dynamic_cast<LabelParser*>(label->Parser());
    ASSERT_NE(parser, nullptr);
    EXPECT_EQ(parser->GetStatus(), 0);
    ASSERT_EQ(parser->Fragment().atoms.size(), 1u);
    EXPECT_EQ(parser->Fragment().atoms[0].atomicNumber, 6);
    EXPECT_EQ(parser->Fragment().atoms[0].isotope, 13);
    EXPECT_EQ(parser->Fragment().atoms[0].hydrogens, 3);

    // The raised digits are drawn above the symbol's baseline: their ink starts higher than the C's.
    document->ChangeHover(nullptr);
    Repaint();
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(SaveShot(window, "label-mass-number", pixels, w, h));
    const SVViewTransform& view = *document->CurrentDrawing()->View();
    // Returns the topmost row with a dark pixel in a character's box, or -1 when there is none.
    // The box is widened by 4 pixels above and below, so ink that reaches a little past it is
    // still found.
    auto inkTop = [&](const DRect& box) {
        const int x1 = View_DocToPixelX(view, box.left) - origin.h, x2 = View_DocToPixelX(view, box.right) - origin.h;
        const int y1 = View_DocToPixelY(view, box.top) - origin.v, y2 = View_DocToPixelY(view, box.bottom) - origin.v;
        const int left = std::min(x1, x2), right = std::max(x1, x2);
        const int top = std::min(y1, y2) - 4, bottom = std::max(y1, y2) + 4;
        for (int y = std::max(top, 0); y < std::min(bottom, h); ++y)
            for (int x = std::max(left, 0); x < std::min(right, w); ++x) {
                const uint32_t p = pixels[static_cast<size_t>(y) * w + x];
                if (((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60) return y;
            }
        return -1;
    };
    // In 13CH3, index 0 is the digit 1 and index 2 the C. Rows count downwards, so the smaller
    // number is the higher ink.
    const int digitTop = inkTop(label->CharBox(0)), symbolTop = inkTop(label->CharBox(2));
    ASSERT_GE(digitTop, 0);
    ASSERT_GE(symbolTop, 0);
    EXPECT_LT(digitTop, symbolTop) << "the mass number is raised";

    std::string molfile;
    {
        VwOutStreamString stream(molfile);
        ASSERT_EQ(Document_ExportByType(TypeCode_Make("mMOL"), Document_AllObjects(document), stream, 0, 0), noErr);
    }
    EXPECT_NE(molfile.find("M  ISO  1"), std::string::npos) << molfile;
    const size_t iso = molfile.find("M  ISO  1");
    ASSERT_NE(iso, std::string::npos) << molfile;
    // Cuts out the one line, up to its line break. Its last field is the mass, three columns wide
    // after a blank, which makes the last four characters of the line two blanks and 13.
    const std::string isoLine = molfile.substr(iso, molfile.find_first_of("\r\n", iso) - iso);
    EXPECT_EQ(isoLine.substr(isoLine.size() - 4), "  13") << isoLine;
    EXPECT_EQ(molfile.find("\nA  "), std::string::npos) << "no alias stands for the label: " << molfile;
    std::string smiles;
    {
        VwOutStreamString stream(smiles);
        ASSERT_EQ(Document_ExportByType(TypeCode_Make("SMI~"), Document_AllObjects(document), stream, 0, 0), noErr);
    }
    // An atom in brackets has no implied hydrogens in SMILES, so the H3 has to be written or the
    // methyl would read as a bare carbon.
    EXPECT_NE(smiles.find("[13CH3]"), std::string::npos) << "the methyl keeps its hydrogens: " << smiles;

    // Undo takes the digits back, the edit open again on the label.
    document->Undo();
    ASSERT_EQ(document->ActiveText(), label);
    EXPECT_EQ(label->Characters().substr(0, 3), "CH3");
    EXPECT_EQ(label->Characters().find("13"), std::string::npos);
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
}

// "Br" typed on the empty page becomes a lone atom whose label states no hydrogen: bromine, as
// the label reads, and the molfile says so with a valence of 0 (15) instead of leaving readers to
// add the hydrogen of hydrogen bromide. A "Br" bonded to carbon needs no such field.
TEST_F(TextEditingWindowTest, ALoneBromineLabelIsWrittenToTheMolfileWithoutHydrogen) {
    Export_InstallServices();
    const POINT at{page.left - origin.h + 260, page.top - origin.v + 240};
    Click(at);
    Type("Br");
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    EXPECT_TRUE(Captions().empty()) << "the caption became an atom label";
    const auto& atoms = document->CurrentDrawing()->KindList(SVObjectKind::Atom);
    ASSERT_EQ(atoms.size(), 1u);
    auto* label = dynamic_cast<SVText*>(static_cast<SVAtom*>(atoms[0])->LabelObject());
    ASSERT_NE(label, nullptr);
    if (!label->Parser()) static_cast<SVAtom*>(atoms[0])->Update();
    auto* parser = dynamic_cast<LabelParser*>(label->Parser());
    ASSERT_NE(parser, nullptr);
    ASSERT_EQ(parser->Fragment().atoms.size(), 1u);
    EXPECT_EQ(parser->Fragment().atoms[0].hydrogens, 0);

    // Exports the document anew on each call and returns the bromine's atom line from its symbol
    // to the end of the line. When no such line is found it returns the whole molfile, which then
    // shows up in the failure message.
    auto bromineLine = [&] {
        std::string molfile;
        VwOutStreamString stream(molfile);
        EXPECT_EQ(Document_ExportByType(TypeCode_Make("mMOL"), Document_AllObjects(document), stream, 0, 0), noErr);
        const size_t br = molfile.find(" Br  ");
        return br == std::string::npos ? molfile : molfile.substr(br, molfile.find_first_of("\r\n", br) - br);
    };
    // Columns after the symbol: mass difference, charge, parity, hydrogens, stereo care, valence.
    std::istringstream lone(bromineLine());
    std::string symbol;
    int fields[6] = {};
    lone >> symbol >> fields[0] >> fields[1] >> fields[2] >> fields[3] >> fields[4] >> fields[5];
    EXPECT_EQ(symbol, "Br");
    // fields[5] is the sixth number after the symbol, the valence, in which 15 stands for zero.
    EXPECT_EQ(fields[5], 15) << lone.str();

    SVAtom* carbon = document->CurrentDrawing()->CreateAtom(DocOf(POINT{at.x - 60, at.y + 30}), nullptr, -1);
    document->CurrentDrawing()->CreateBond(carbon, static_cast<SVAtom*>(atoms[0]), 1, 1, -1, -1, -1);
    document->CommitPendingUndo();
    std::istringstream bonded(bromineLine());
    bonded >> symbol >> fields[0] >> fields[1] >> fields[2] >> fields[3] >> fields[4] >> fields[5];
    EXPECT_EQ(fields[5], 0) << bonded.str();
}

// A text that refuses changes, as some object tags do.
class LockedText : public SVText {
public:
    using SVText::SVText;
    bool IsTextEditable() const override { return false; }
};

// Collects cases around who owns a text and whether it may change: a caption turned into a label,
// a label repeated onto other atoms, a text that refuses edits, and a paste while another change
// is still pending.
TEST_F(TextEditingWindowTest, ConversionsRepeatedLabelsAndLockedTexts) {
    // A right-justified caption that parses becomes a label of atom type 9, its runs kept.
    const POINT at{page.left - origin.h + 100, page.top - origin.v + 380};
    Click(at);
    Type("OH");
    Cmd_TextJustification(document, 261);
    // Copied by value before the commit, so the label made from the caption can be compared with
    // the runs as they were.
    const std::vector<TextStyleRun> runs = document->ActiveText()->StyleRuns();
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    ASSERT_EQ(document->CurrentDrawing()->KindList(SVObjectKind::Atom).size(), 1u);
    auto* converted = static_cast<SVAtom*>(document->CurrentDrawing()->KindList(SVObjectKind::Atom)[0]);
    EXPECT_EQ(converted->nodeType, NodeType::LabelRight);
    auto* label = dynamic_cast<SVText*>(converted->LabelObject());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->StyleRuns()[0].face, runs[0].face) << "the caption's runs are kept";
    EXPECT_EQ(label->StyleRuns()[0].size, runs[0].size);

    // Repeating the last label onto the atom that carries it only beeps; onto another atom bonded
    // at its fifth label character, the bond's index comes to the last character.
    const size_t beeps = recorder.Count(UiEvent::kBeep);
    // Names the source of the repetition directly instead of leaving it to whichever edit ended
    // last.
    Label_LastEditedAtom() = converted;
    converted->nodeType = NodeType::LabelLeft;
    Atom_RepeatLastLabel(converted);
    EXPECT_EQ(recorder.Count(UiEvent::kBeep), beeps + 1);
    label->SetText("CO2");
    SVAtom* target = document->CurrentDrawing()->CreateAtom(DocOf(POINT{at.x + 150, at.y}), nullptr, -1);
    SVAtom* other = document->CurrentDrawing()->CreateAtom(DocOf(POINT{at.x + 150, at.y + 60}), nullptr, -1);
    SVBond* bond = document->CurrentDrawing()->CreateBond(other, target, 1, 0, -1, 4, -1);
    ASSERT_TRUE(target && other && bond);
    Atom_RepeatLastLabel(target);
    document->CommitPendingUndo();
    ASSERT_TRUE(SVAtom::HasLabelText(target));
    EXPECT_EQ(dynamic_cast<SVText*>(target->LabelObject())->Characters(), "CO2");
    // The bond was made with label index 4 at its second atom. CO2 has the indices 0 to 2, so the
    // index is brought down to 2.
    EXPECT_EQ(bond->labelIndex2, 2);

    // Cut and Paste on a text that cannot be changed: alert 751, nothing changes.
    auto* locked = new LockedText(document->CurrentDrawing(), nullptr);
    // No press of the text tool makes a LockedText, so the test puts it into the drawing's list
    // and registers it itself before opening the edit.
    document->CurrentDrawing()->AppendToKindList(locked);
    document->CurrentDrawing()->RegisterObject(locked, -1);
    locked->SetText("fixed");
    Text_BeginEdit(locked);
    ASSERT_EQ(document->ActiveText(), locked);
    recorder.events.clear();
    Drawing_TextEditCommand(document->CurrentDrawing(), kTextCut);
    TestClip() = TerClip{};
    TestClip().text = "new";
    Drawing_TextEditCommand(document->CurrentDrawing(), kTextPaste);
    // One alert for Cut and one for Paste.
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 2u);
    Document_EndTextEditing(document);
    EXPECT_EQ(locked->Characters(), "fixed");

    // Paste while an unrelated change is pending: two undo steps, the paste the last.
    Click(at);
    Type("z");
    const size_t depth = document->UndoDepth();
    document->CurrentDrawing()->CreateAtom(DocOf(POINT{at.x + 300, at.y}), nullptr,
                                           -1); // an unrelated change
    Drawing_TextEditCommand(document->CurrentDrawing(), kTextPaste);
    document->CommitPendingUndo();
    // The atom was created without a commit. The paste has to close that change as a step of its
    // own before adding its own step, which makes two.
    EXPECT_EQ(document->UndoDepth(), depth + 2);
    EXPECT_EQ(document->UndoCode(), 212);
}

} // namespace

// Scrolling the window while a caption is being typed: the edited text moves with the drawing,
// is drawn where a fresh redraw puts it, and what is typed next lands there too.
TEST_F(TextEditingWindowTest, TheEditedTextScrollsWithTheDrawing) {
    const POINT at{page.left - origin.h + 160, page.top - origin.v + 200};
    Click(at);
    Type("Scroll");
    ASSERT_NE(Document_TextEngine(document), nullptr);
    // A copy, since the editor's own frame is compared with it after the scrolling.
    const Rect frame = Document_TextEngine(document)->frame;
    auto* f = Document_WindowFields(document);
    ASSERT_NE(f->vScroll, nullptr);
    ASSERT_NE(f->hScroll, nullptr);
    const Point before = Port_GetOrigin(document->Port());
    // Each scroll message carries the window of its scroll bar control, by which the procedure can
    // tell the bars apart. SB_LINEDOWN serves the horizontal bar as well, because it has the same
    // value as SB_LINERIGHT.
    SendMessageA(window, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(f->vScroll->window));
    SendMessageA(window, WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(f->hScroll->window));
    UpdateWindow(window);
    Pump();
    const Point after = Port_GetOrigin(document->Port());
    ASSERT_NE(after, before) << "the window scrolled";
    ASSERT_EQ(document->ActiveText() != nullptr, true);
    Type("ed");
    UpdateWindow(window);
    Pump();
    std::vector<uint32_t> scrolled, fresh;
    int w = 0, h = 0;
    // The first picture is taken before Repaint, so it shows what scrolling and typing left in the
    // window; the second shows the same state drawn from nothing.
    ASSERT_TRUE(SaveShot(window, "caption-editing-scrolled", scrolled, w, h));
    Repaint();
    ASSERT_TRUE(SaveShot(window, "caption-editing-scrolled-fresh", fresh, w, h));
    int differ = 0;
    // Compares the colour bytes only; the top byte of a 32-bit pixel holds no colour.
    for (size_t i = 0; i < scrolled.size(); ++i)
        differ += (scrolled[i] & 0xFFFFFF) != (fresh[i] & 0xFFFFFF);
    EXPECT_LE(differ, 4) << "pixels unlike a fresh redraw (the caret may blink)";
    // The text moves against the origin: when the origin goes 10 pixels further down, the caption
    // appears 10 pixels higher in the window.
    const POINT moved{at.x - (after.h - before.h), at.y - (after.v - before.v)};
    EXPECT_GT(DarkIn(fresh, w, h, RECT{moved.x - 4, moved.y - 30, moved.x + 200, moved.y + 12}), 40);
    EXPECT_EQ(Document_TextEngine(document)->frame.top, frame.top) << "the frame is kept in drawing pixels";
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    ASSERT_EQ(Captions().size(), 1u);
    EXPECT_EQ(Captions()[0]->Characters(), "Scrolled");
}

// Undo of a width change while the text is still being edited: the editor takes the width back at
// once, as a fresh start of the edit would show it.
TEST_F(TextEditingWindowTest, UndoingAWidthWhileEditingRefreshesTheEditor) {
    Click(POINT{page.left - origin.h + 100, page.top - origin.v + 120});
    Type("abc def ghi");
    ASSERT_NE(document->ActiveText(), nullptr);
    auto drag = [&](int32_t dx) {
        Ter* ter = Document_TextEngine(document);
        const Rect h = ter->HandleRect();
        std::vector<POINT> steps;
        for (int32_t i = 1; i <= 4; ++i)
            steps.push_back(POINT{dx * i / 4, 0});
        Drag(POINT{(h.left + h.right) / 2 - origin.h, (h.top + h.bottom) / 2 - origin.v}, steps);
    };
    drag(-600);
    // The narrowest frame, copied as the state that the Undo has to bring back.
    const Rect narrow = Document_TextEngine(document)->frame;
    drag(300);
    ASSERT_GT(Document_TextEngine(document)->frame.right - Document_TextEngine(document)->frame.left,
              narrow.right - narrow.left + 100);
    document->Undo();
    ASSERT_NE(Document_TextEngine(document), nullptr) << "the edit stays open";
    const Rect back = Document_TextEngine(document)->frame;
    EXPECT_EQ(back.right - back.left, narrow.right - narrow.left) << "the editor's frame is the width undone to";
    // The characters have not changed, so an equal height means they were broken into the same
    // number of lines.
    EXPECT_EQ(back.bottom - back.top, narrow.bottom - narrow.top) << "wrapped again into the same lines";
    UpdateWindow(window);
    Pump();
    std::vector<uint32_t> undone, fresh;
    int w = 0, h = 0;
    ASSERT_TRUE(SaveShot(window, "caption-width-undone", undone, w, h));
    Repaint();
    ASSERT_TRUE(SaveShot(window, "caption-width-undone-fresh", fresh, w, h));
    int differ = 0;
    for (size_t i = 0; i < undone.size(); ++i)
        differ += (undone[i] & 0xFFFFFF) != (fresh[i] & 0xFFFFFF);
    EXPECT_LE(differ, 4) << "pixels unlike a fresh redraw (the caret may blink)";

    // Ending the edit leaves the undone width to Redo.
    SVText* text = document->ActiveText();
    const double undoneTo = text->WrapWidth();
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    EXPECT_EQ(text->WrapWidth(), undoneTo);
    // Redo finding the wide width shows that ending the edit posted no step of its own in its
    // place.
    document->Redo();
    EXPECT_GT(text->WrapWidth(), undoneTo + 100 * App_TwipsPerPixel()) << "Redo gives the wide caption back";
}

// Line Spacing while a text is being edited, and its Undo: the editor's lines take each height at
// once.
TEST_F(TextEditingWindowTest, LineSpacingOfTheEditedTextShowsInTheEditorBothWays) {
    Click(POINT{page.left - origin.h + 100, page.top - origin.v + 120});
    Type("abc");
    Key(WM_CHAR, kTerReturn);
    Type("def");
    ASSERT_NE(Document_TextEngine(document), nullptr);
    // The height in pixels of two lines with their own spacing.
    const int32_t own = Document_TextEngine(document)->frame.bottom - Document_TextEngine(document)->frame.top;
    auto height = [&] { return Document_TextEngine(document)->frame.bottom - Document_TextEngine(document)->frame.top; };
    // Sets the height of one line to that of the whole present frame, converted to document units.
    // With a frame of 40 pixels and 15 twips this is 2 x 40 x 15 / 2 = 600 units, or 40 pixels a
    // line, so the two lines come to about 80 and pass the limit of 60.
    Document_SetTextLineHeight(document, 2 * own * static_cast<int32_t>(App_TwipsPerPixel()) / 2);
    document->CommitPendingUndo();
    EXPECT_GT(height(), own + own / 2) << "two lines of the fixed height";
    document->Undo();
    ASSERT_NE(Document_TextEngine(document), nullptr) << "the edit stays open";
    EXPECT_EQ(height(), own) << "the lines have their own height again";
}
