// Programs of the host system that tests start from under Wine: the host path of a file of this
// program's, a script run in the host's shell and waited for, and the raw grey pictures that the
// PostScript interpreter (Ghostscript) writes. Not part of the program.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace hostprog {

constexpr const char* kInterpreter = "Z:\\usr\\bin\\gs"; // the interpreter as this program sees it
constexpr const char* kInterpreterHost = "/usr/bin/gs";
constexpr const char* kShell = "Z:\\bin\\sh";

// The host system's path of a file of this program's (Wine's own conversion); empty where there
// is none.
inline std::string HostPath(const std::string& path) {
    using Convert = char*(CDECL*)(const WCHAR*);
    const auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    char full[MAX_PATH] = {};
    WCHAR wide[MAX_PATH] = {};
    if (!convert || !GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr) ||
        !MultiByteToWideChar(CP_ACP, 0, full, -1, wide, MAX_PATH))
        return "";
    char* converted = convert(wide);
    if (!converted) return "";
    std::string out = converted;
    HeapFree(GetProcessHeap(), 0, converted);
    return out;
}

// Whether the interpreter is at hand and host paths can be told.
inline bool InterpreterAvailable() {
    return GetFileAttributesA(kInterpreter) != INVALID_FILE_ATTRIBUTES && !HostPath(".").empty();
}

// Runs a script in the host system's shell (a host program started from here cannot be waited
// for): the script's exit code is left in a file of its own once it is done. The exit code, or
// -1 when the shell could not be started or the script did not end within a minute.
inline int RunHostScript(const std::string& script, const std::string& done) {
    DeleteFileA(done.c_str());
    std::string command = std::string(kShell) + " -c \"" + script + "; echo $? >'" + HostPath(done) + ".part'; mv '" +
                          HostPath(done) + ".part' '" + HostPath(done) + "'\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        ADD_FAILURE() << "could not start " << command << ": error " << GetLastError();
        return -1;
    }
    if (process.hThread) CloseHandle(process.hThread);
    if (process.hProcess) CloseHandle(process.hProcess);
    for (int waited = 0; waited < 600; ++waited) {
        std::ifstream status(done);
        int code = -1;
        if (status >> code) return code;
        Sleep(100);
    }
    ADD_FAILURE() << command << " did not end within a minute";
    return -1;
}

// A grey picture as the interpreter's raw PGM writes it.
struct GreyPicture {
    int width = 0, height = 0;
    std::string grey;
    bool Dark(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               static_cast<uint8_t>(grey[size_t(y) * size_t(width) + size_t(x)]) < 0x80;
    }
};

inline bool ReadPgm(const std::string& bytes, GreyPicture& out) {
    std::istringstream in(bytes);
    std::string magic;
    int maximum = 0;
    in >> magic >> std::ws;
    while (in.peek() == '#') in.ignore(1 << 16, '\n'); // the interpreter's comment line
    in >> out.width >> out.height >> maximum;
    in.get();
    if (magic != "P5" || maximum != 255 || out.width <= 0 || out.height <= 0) return false;
    out.grey.assign(size_t(out.width) * size_t(out.height), '\0');
    in.read(out.grey.data(), static_cast<std::streamsize>(out.grey.size()));
    return in.gcount() == static_cast<std::streamsize>(out.grey.size());
}

} // namespace hostprog
