// What the engine's tests and the container's tests both need: a file's bytes and a pump of the
// thread's messages. Not part of the library.
#pragma once

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

namespace controlfixtures {

inline std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

} // namespace controlfixtures
