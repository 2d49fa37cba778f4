// The Win32 services every later window test relies on: a registered window class
// and a window, an offscreen DC with a bitmap, and an enhanced metafile played back.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Exercises plain Win32 calls with none of the framework in between, so a failure here points at
// the platform and not at the window layer. Each test makes its own objects, checks a visible
// result such as a title or a pixel, and frees them in the order GDI and USER need.
LRESULT CALLBACK SmokeWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProcA(hwnd, msg, wp, lp);
}

TEST(PlatformSmoke, WindowIsCreatedAndReceivesMessages) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = SmokeWndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "SkelvaneSmokeWindow";
    ASSERT_NE(RegisterClassA(&wc), 0) << "RegisterClassA failed: " << GetLastError();
    HWND hwnd = CreateWindowA("SkelvaneSmokeWindow", "smoke", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr,
                              nullptr, wc.hInstance, nullptr);
    ASSERT_NE(hwnd, nullptr) << "CreateWindowA failed: " << GetLastError();
    ShowWindow(hwnd, SW_SHOW);
    EXPECT_TRUE(SetWindowTextA(hwnd, "renamed"));
    char title[32] = {};
    GetWindowTextA(hwnd, title, sizeof title);
    EXPECT_STREQ(title, "renamed");
    EXPECT_TRUE(DestroyWindow(hwnd));
    // A class can only be unregistered once its last window is destroyed.
    UnregisterClassA("SkelvaneSmokeWindow", wc.hInstance);
}

TEST(PlatformSmoke, OffscreenDcDrawsPixels) {
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    HDC mem = CreateCompatibleDC(screen);
    // Made from the screen DC: a new memory DC holds a 1 x 1 monochrome bitmap, and a bitmap
    // compatible with that would lose the red.
    HBITMAP bmp = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(nullptr, screen);
    ASSERT_NE(mem, nullptr);
    ASSERT_NE(bmp, nullptr);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT all{0, 0, 16, 16};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(mem, &all, white);
    // FillRect leaves out the right and bottom edges, so the box covers 4 to 7: (5, 5) is red and
    // (12, 12) stays white.
    RECT box{4, 4, 8, 8};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(mem, &box, red);
    EXPECT_EQ(GetPixel(mem, 5, 5), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(mem, 12, 12), RGB(255, 255, 255));
    // A bitmap can't be deleted while it is selected into a DC.
    SelectObject(mem, old);
    DeleteObject(red);
    DeleteObject(white);
    DeleteObject(bmp);
    DeleteDC(mem);
}

TEST(PlatformSmoke, EnhancedMetafileRecordsAndPlaysBack) {
    HDC rec = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(rec, nullptr);
    Rectangle(rec, 0, 0, 10, 10);
    // Closing ends the recording DC and gives the metafile handle, which is freed separately at
    // the end.
    HENHMETAFILE emf = CloseEnhMetaFile(rec);
    ASSERT_NE(emf, nullptr);
    ENHMETAHEADER header{};
    ASSERT_EQ(GetEnhMetaFileHeader(emf, sizeof header, &header), sizeof header);
    EXPECT_EQ(header.iType, static_cast<DWORD>(EMR_HEADER));
    // At least the header, the rectangle and the end-of-file record.
    EXPECT_GE(header.nRecords, 3u);

    HDC mem = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 20;
    bi.bmiHeader.biHeight = 20;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    HGDIOBJ old = SelectObject(mem, dib);
    RECT all{0, 0, 20, 20};
    // A white ground, so that a black pixel can only come from the playback.
    FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT frame{0, 0, 20, 20};
    // The picture is scaled to fill the frame, which puts the rectangle's border at (0, 0).
    EXPECT_TRUE(PlayEnhMetaFile(mem, emf, &frame));
    EXPECT_EQ(GetPixel(mem, 0, 0), RGB(0, 0, 0)) << "the rectangle's border was not played back";
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    DeleteEnhMetaFile(emf);
}

} // namespace
