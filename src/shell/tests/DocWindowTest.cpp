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

} // namespace
