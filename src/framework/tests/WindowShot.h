// Test support: the client area of a window as pixels, and the same saved as a PNG file, so that
// a person can look at what a user would see. The test program links libpng.
#pragma once

#include <windows.h>

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct WindowPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB as the screen holds it (blue in the low byte), rows top down
};

// The pixels of a width x height area of the device context from (x, y).
inline WindowPixels Window_CaptureArea(HDC dc, int x, int y, int width, int height) {
    WindowPixels out;
    out.width = width;
    out.height = height;
    if (out.width <= 0 || out.height <= 0) return out;
    HDC mem = CreateCompatibleDC(dc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = out.width;
    info.bmiHeader.biHeight = -out.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, out.width, out.height, dc, x, y, SRCCOPY);
    GdiFlush();
    SelectObject(mem, old);
    DeleteDC(mem);
    const auto* px = static_cast<const uint32_t*>(bits);
    if (px) out.pixels.assign(px, px + static_cast<size_t>(out.width) * out.height);
    DeleteObject(bitmap);
    return out;
}

inline WindowPixels Window_CapturePixels(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    HDC dc = GetDC(window);
    WindowPixels out = Window_CaptureArea(dc, 0, 0, r.right, r.bottom);
    ReleaseDC(window, dc);
    return out;
}

// Writes folder/name.png (the folder is made when missing); false when it could not be written.
inline bool Window_SavePng(const WindowPixels& shot, const std::string& folder, const std::string& name) {
    if (shot.pixels.empty()) return false;
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string path = folder + "/" + name + ".png";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    volatile bool ok = false; // kept across the library's error jump
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, shot.width, shot.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(static_cast<size_t>(shot.width) * 3);
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                const uint32_t p = shot.pixels[static_cast<size_t>(y) * shot.width + x];
                row[size_t(x) * 3] = static_cast<png_byte>(p >> 16);
                row[size_t(x) * 3 + 1] = static_cast<png_byte>(p >> 8);
                row[size_t(x) * 3 + 2] = static_cast<png_byte>(p);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return ok;
}

inline bool Window_SaveShot(HWND window, const std::string& folder, const std::string& name) {
    return Window_SavePng(Window_CapturePixels(window), folder, name);
}
