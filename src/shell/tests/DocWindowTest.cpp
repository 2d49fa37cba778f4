// Document windows in the program's own frame, driven through their window procedure: the paint
// of desk, page border and shadow, scrolling by bars and wheel, and the lifecycle of documents
// with their windows (new, open, close with the save prompt, close all, revert). Screenshots of
// the windows are saved under the build folder.
#include <gtest/gtest.h>

#include <png.h>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/BondGeometry.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "framework/AppFrame.h"
#include "framework/Control.h"
#include "framework/FileSpec.h"
#include "framework/PortDraw.h"
#include "framework/TestSeams.h"
#include "framework/Window.h"
#include "palettes/selection/DrawingSelections.h"
#include "settings/Preferences.h"
#include "settings/SettingsRecord.h"
#include "shell/AppMain.h"
#include "shell/AppState.h"
#include "shell/CommandRegistry.h"
#include "shell/DocWindow.h"
#include "shell/DocumentBinding.h"
#include "text/SVText.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::string kExamplePath = SKELVANE_EXAMPLES_DIR "/Example.svx";

// One frame for the whole program: showing top-level windows is slow under a bare X server.
void EnsureFrame() {
    static bool made = false;
    if (made) return;
    made = true;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    App_SetInstance(instance);
    Toolbox_Init();
    Settings_InstallDocumentDefaults();
    Selections_Install();
    BondGeometry_Install();
    Text_InstallServices();
    ASSERT_TRUE(App_RegisterWindowClasses(instance));
    ASSERT_TRUE(App_CreateFrameWindow(instance, SW_SHOWNORMAL));
    HWND frame = App_FramePort()->window;
    MoveWindow(frame, 0, 0, 1000, 760, TRUE);
    Prefs_App().showRulers = 0;
    Prefs_App().showXHair = 0;
    Prefs_App().slideGuides = 0;
    Prefs_App().showFooter = 0;
}

void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_SYSCOMMAND) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

COLORREF Pixel(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return c;
}

// The client area of a window as a PNG file under the build folder.
bool SaveShot(HWND window, const std::string& name) {
    RECT r{};
    GetClientRect(window, &r);
    const int w = r.right, h = r.bottom;
    HDC dc = GetDC(window);
    HDC mem = CreateCompatibleDC(dc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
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
    CreateDirectoryA(SKELVANE_SHELL_SHOTS, nullptr);
    const std::string path = std::string(SKELVANE_SHELL_SHOTS) + "/" + name + ".png";
    FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = false;
    if (file) {
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop pinfo = png ? png_create_info_struct(png) : nullptr;
        if (png && pinfo && !setjmp(png_jmpbuf(png))) {
            png_init_io(png, file);
            png_set_IHDR(png, pinfo, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                         PNG_FILTER_TYPE_DEFAULT);
            png_write_info(png, pinfo);
            std::vector<png_byte> row(static_cast<size_t>(w) * 3);
            const auto* px = static_cast<const uint8_t*>(bits);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const uint8_t* p = px + (static_cast<size_t>(y) * w + x) * 4;
                    row[x * 3] = p[2];
                    row[x * 3 + 1] = p[1];
                    row[x * 3 + 2] = p[0];
                }
                png_write_row(png, row.data());
            }
            png_write_end(png, nullptr);
            ok = true;
        }
        png_destroy_write_struct(&png, &pinfo);
        ok = std::fclose(file) == 0 && ok;
    }
    DeleteObject(bitmap);
    return ok;
}

class DocWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureFrame();
        Ui_SetRecorder(&recorder);
    }
    void TearDown() override {
        while (Document* d = Document_First()) {
            d->ClearModified();
            DocWindow_Close(d);
        }
        Ui_SetRecorder(nullptr);
        Pump();
    }

    // A new untitled document in a shown window of the given client size, at the given scale.
    Document* NewDocument(int width, int height, double scale = 15.0, int32_t kind = 0) {
        Document* document = nullptr;
        EXPECT_EQ(DocWindow_NewDocument(document, nullptr, kWindowDocument, kind), noErr);
        if (!document) return nullptr;
        DocWindow_Select(document->Port());
        document->CurrentDrawing()->SetScale(scale);
        DocWindow_PageChanged(document);
        DocWindow_LayoutScrollBars(document, width, height);
        Repaint(document);
        return document;
    }

    static void Repaint(Document* document) {
        document->DropOffscreenPort();
        InvalidateRect(document->Port()->window, nullptr, FALSE);
        UpdateWindow(document->Port()->window);
        Pump();
    }

    // The client point of a port pixel of the document window.
    static POINT ClientOf(Document* document, int32_t h, int32_t v) {
        const Point o = Port_GetOrigin(document->Port());
        return POINT{h - o.h, v - o.v};
    }

    static COLORREF PagePixel(Document* document, int32_t h, int32_t v) {
        const POINT p = ClientOf(document, h, v);
        return Pixel(document->Port()->window, p.x, p.y);
    }

    static Rect PageRect(Document* document) {
        return View_DocRectToPixels(*document->CurrentDrawing()->View(), document->DrawingArea());
    }

    UiRecorder recorder;
};

constexpr COLORREF kDesk = RGB(0xD0, 0xD0, 0xD0);
constexpr COLORREF kShadow = RGB(0x60, 0x60, 0x60);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);

TEST_F(DocWindowTest, PaintsDeskBorderAndShadowAroundThePage) {
    // At 50 % the 7.5 x 10 inch page is 360 x 480 pixels inside a 600 x 560 area.
    Document* document = NewDocument(600, 560, 30.0);
    ASSERT_NE(document, nullptr);
    const Rect p = PageRect(document);
    EXPECT_EQ(p.right - p.left, 360);
    EXPECT_EQ(p.bottom - p.top, 480);
    SaveShot(document->Port()->window, "document-window-page");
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
    for (const auto& probe : probes)
        EXPECT_EQ(PagePixel(document, probe.h, probe.v), probe.color) << probe.name;
}

TEST_F(DocWindowTest, DocumentWithoutScrollBarsShowsNoDeskNorBorder) {
    Document* document = NewDocument(600, 560, 30.0, kDocumentKindNoScrollBars);
    ASSERT_NE(document, nullptr);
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
    f->hScroll->SetValue(100);
    f->vScroll->SetValue(100);
    DocWindow_ApplyScrollOrigin(document);
    Repaint(document);
    EXPECT_EQ(Port_GetOrigin(document->Port()), (Point{100, 100}));
    HWND window = document->Port()->window;
    RECT client{};
    GetClientRect(window, &client);
    const Rect area = DocWindow_GetDrawingRect(*document);
    int gray = 0;
    for (int y = 0; y < area.bottom - area.top; y += 7)
        for (int x = 0; x < area.right - area.left; x += 7)
            if (Pixel(window, x, y) != kWhite) ++gray;
    EXPECT_EQ(gray, 0) << "the page covers the whole drawing area";
}

VwFileSpec ExampleSpec(const std::string& path = kExamplePath) {
    VwFileSpec spec;
    spec.SetPath(path);
    spec.SetTypeFromExtension();
    return spec;
}

// A copy of the example under another name, so that two documents can be open at once.
std::string ExampleCopy(const char* name) {
    const std::string path = std::string(SKELVANE_SHELL_SHOTS) + "/" + name;
    CreateDirectoryA(SKELVANE_SHELL_SHOTS, nullptr);
    CopyFileA(kExamplePath.c_str(), path.c_str(), FALSE);
    return path;
}

int32_t VisibleDocuments() {
    int32_t n = 0;
    for (Document* d = Document_First(); d; d = d->Next())
        if (d->Port() && d->Port()->window && IsWindowVisible(d->Port()->window)) ++n;
    return n;
}

TEST_F(DocWindowTest, OpeningAFileReplacesTheLoneEmptyUntitledWindow) {
    Document* untitled = NewDocument(600, 500, 15.0);
    ASSERT_NE(untitled, nullptr);
    Document* opened = nullptr;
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
    ASSERT_EQ(DocWindow_OpenFile(second, ExampleSpec(ExampleCopy("Second.svx")), 0, 0), noErr);
    EXPECT_EQ(VisibleDocuments(), 2);
    EXPECT_TRUE(Document_IsOpen(opened));
}

TEST_F(DocWindowTest, ReopeningAModifiedFileAsksToDiscardTheChanges) {
    Document* opened = nullptr;
    ASSERT_EQ(DocWindow_OpenFile(opened, ExampleSpec(), 0, 0), noErr);
    opened->SetModified();
    recorder.answers.push_back(2); // Cancel
    Document* again = nullptr;
    EXPECT_EQ(DocWindow_OpenFile(again, ExampleSpec(), 0, 0), noErr);
    EXPECT_EQ(again, opened) << "the open document is brought forward, not read twice";
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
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
    EXPECT_EQ(static_cast<UINT>(recorder.events.back().value) & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
    EXPECT_TRUE(Document_IsOpen(document)) << "Cancel keeps the window";

    recorder.answers.push_back(IDNO);
    EXPECT_EQ(SendMessageA(document->Port()->window, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(Document_IsOpen(document)) << "No closes without saving";
}

TEST_F(DocWindowTest, CloseOptionsAndUnchangedDocuments) {
    Document* unchanged = NewDocument(400, 300);
    EXPECT_EQ(Document_CloseWithPrompt(unchanged, kMsgClosingWindow, kSaveAsk), noErr);
    Document* discarded = NewDocument(400, 300);
    discarded->SetModified();
    EXPECT_EQ(Document_CloseWithPrompt(discarded, kMsgClosingWindow, kSaveNo), noErr);
    EXPECT_EQ(recorder.Count(UiEvent::kMessageBox), 0u) << "neither asks";
    EXPECT_EQ(Document_First(), nullptr);

    Document* saved = NewDocument(400, 300);
    saved->SetModified();
    int saves = 0;
    static int* counter = nullptr;
    counter = &saves;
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

TEST_F(DocWindowTest, CloseAllStopsAtTheFirstCancel) {
    Document* back = NewDocument(300, 200);
    Document* middle = NewDocument(300, 200);
    Document* front = NewDocument(300, 200);
    for (Document* d : {back, middle, front})
        d->SetModified();
    ASSERT_EQ(Doc_GetFrontWindow(), front->Port());
    recorder.answers = {IDNO, IDCANCEL};
    EXPECT_EQ(DocWindow_CloseAll(front->Port()), userCanceledErr);
    EXPECT_EQ(recorder.Count(UiEvent::kMessageBox), 2u);
    EXPECT_FALSE(Document_IsOpen(front));
    EXPECT_TRUE(Document_IsOpen(middle)) << "cancelled";
    EXPECT_TRUE(Document_IsOpen(back)) << "never asked";
}

TEST_F(DocWindowTest, RevertOfAnUntitledDocumentFails) {
    Document* document = NewDocument(300, 200);
    EXPECT_EQ(Document_Revert(document), fnfErr);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
}

TEST_F(DocWindowTest, RevertRereadsTheFileOnTheFirstButton) {
    Document* opened = nullptr;
    ASSERT_EQ(DocWindow_OpenFile(opened, ExampleSpec(), 0, 0), noErr);
    const int32_t objects = opened->CountObjects();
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
    const struct {
        int16_t distance;
        int32_t value;
    } turns[] = {{-120, 130}, {120, 100}, {0, 100}, {-1, 110}};
    for (const auto& t : turns) {
        SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(t.distance)), 0);
        EXPECT_EQ(f->vScroll->GetValue(), t.value) << t.distance;
        EXPECT_EQ(Port_GetOrigin(document->Port()).v, t.value) << t.distance;
    }
    SendMessageA(window, WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(f->hScroll->window));
    EXPECT_EQ(Port_GetOrigin(document->Port()).h, f->hScroll->GetValue());
    SendMessageA(window, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), reinterpret_cast<LPARAM>(f->vScroll->window));
    EXPECT_EQ(f->vScroll->GetValue(), -10) << "Home goes to the -10 minimum";
}

TEST_F(DocWindowTest, RulersMoveACentredPageFurther) {
    Prefs_App().showRulers = 1;
    Document* document = NewDocument(600, 560, 30.0);
    Prefs_App().showRulers = 0;
    ASSERT_NE(document, nullptr);
    const Rect area = DocWindow_GetDrawingRect(*document);
    const Rect p = PageRect(document);
    const int32_t spare = (area.right - area.left) - (p.right - p.left);
    EXPECT_EQ(Port_GetOrigin(document->Port()).h, -(spare / 2) - 16);
    SaveShot(document->Port()->window, "document-window-rulers");
    // The ruler band is white with black ticks; the page starts 16 pixels in.
    EXPECT_EQ(Pixel(document->Port()->window, 200, 5), kWhite);
    EXPECT_EQ(Pixel(document->Port()->window, 5, 300), kWhite);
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
    const Rect r = View_DocRectToPixels(*opened->CurrentDrawing()->View(), bounds);
    const POINT inside = ClientOf(opened, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    HWND window = opened->Port()->window;
    HDC dc = GetDC(window);
    const RECT marked{inside.x - 1, inside.y - 1, inside.x + 2, inside.y + 2};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &marked, red);
    DeleteObject(red);
    ReleaseDC(window, dc);
    opened->SetActiveText(text);
    Repaint(opened);
    opened->SetActiveText(nullptr);
    EXPECT_EQ(Pixel(window, inside.x, inside.y), RGB(255, 0, 0)) << "the edited text's area is left to the editor: " << r.left << "," << r.top << "," << r.right << ","
        << r.bottom;
}

} // namespace
