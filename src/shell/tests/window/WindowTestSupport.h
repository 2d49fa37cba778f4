// Helpers that several of the program's window tests share: menu command ids they send, a file's
// bytes, and the program's interchange clipboard format.
#pragma once

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

constexpr WPARAM kMenuUndo = 48, kMenuSelectAll = 54, kMenuRepeat = 55;

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline CLIPFORMAT NativeFormat() {
    return static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Skelvane Interchange Format"));
}
