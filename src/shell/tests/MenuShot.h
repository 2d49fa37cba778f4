// A PNG file of a device context's pixels, written without compression (stored deflate blocks),
// for the screenshots of the menu tests. Not part of the program.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace menufix {

inline uint32_t Crc(const uint8_t* bytes, size_t count, uint32_t crc = 0xFFFFFFFFu) {
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

inline void Put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

inline void Chunk(std::string& file, const char* type, const std::string& data) {
    Put32(file, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    file += body;
    Put32(file, Crc(reinterpret_cast<const uint8_t*>(body.data()), body.size()) ^ 0xFFFFFFFFu);
}

// Writes the width x height pixels of the DC at (0, 0) as an RGB PNG; false on failure.
inline bool SavePng(HDC dc, int width, int height, const std::string& path) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0';
        for (int x = 0; x < width; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            raw += static_cast<char>(GetRValue(c));
            raw += static_cast<char>(GetGValue(c));
            raw += static_cast<char>(GetBValue(c));
        }
    }
    std::string z = "\x78\x01";
    uint32_t a = 1, b = 0;
    for (unsigned char ch : raw) {
        a = (a + ch) % 65521;
        b = (b + a) % 65521;
    }
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n >= raw.size();
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z += raw.substr(at, n);
        if (last) break;
    }
    Put32(z, (b << 16) | a);
    std::string header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5);
    std::string file = "\x89PNG\r\n\x1a\n";
    Chunk(file, "IHDR", header);
    Chunk(file, "IDAT", z);
    Chunk(file, "IEND", "");
    CreateDirectoryA("menu-shots", nullptr);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    std::fclose(out);
    return ok;
}

// The pixels of a popup menu as Windows shows it: the menu is tracked from the owner window, a
// timer keeps the popup's pixels in menu-shots/NAME.png and ends the menu.
struct PopupShot {
    bool taken = false;
    int width = 0, height = 0;
    std::string name;
};

inline PopupShot& LastShot() {
    static PopupShot shot;
    return shot;
}

inline void CALLBACK ShootPopupTimer(HWND, UINT, UINT_PTR id, DWORD) {
    HWND popup = FindWindowA("#32768", nullptr);
    if (!popup || !IsWindowVisible(popup)) return;
    KillTimer(nullptr, id);
    PopupShot& shot = LastShot();
    RECT r{};
    GetWindowRect(popup, &r);
    shot.width = r.right - r.left;
    shot.height = r.bottom - r.top;
    HDC source = GetWindowDC(popup);
    HDC dc = CreateCompatibleDC(source);
    HBITMAP bitmap = CreateCompatibleBitmap(source, shot.width, shot.height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, shot.width, shot.height, source, 0, 0, SRCCOPY);
    shot.taken = SavePng(dc, shot.width, shot.height, "menu-shots/" + shot.name + ".png");
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(popup, source);
    EndMenu();
}

// The owner is shown for the time of the menu (a popup of a hidden owner is not drawn).
inline PopupShot ShootPopup(HWND owner, HMENU menu, const std::string& name) {
    LastShot() = PopupShot{};
    LastShot().name = name;
    SetWindowPos(owner, nullptr, 0, 0, 400, 300, SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    SetTimer(nullptr, 0, 50, ShootPopupTimer);
    TrackPopupMenu(menu, TPM_LEFTBUTTON, 40, 60, 0, owner, nullptr);
    ShowWindow(owner, SW_HIDE);
    return LastShot();
}

} // namespace menufix
