// The command line: the options P, NOEMPTYWINDOW and DDE and the documents to open or print.
#include "shell/AppMain.h"

#include "framework/portable/Status.h"
#include "app/Messages.h"

#include <windows.h>

#include <cctype>
#include <cstring>

namespace {

LaunchList g_launchList;
bool g_noEmptyWindow = false;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The option word at the start of text (after its lead character) equals the name, whatever the
// case, and ends there.
bool OptionIs(const std::string& text, size_t at, const char* name) {
    const size_t length = std::strlen(name);
    if (text.size() - at < length) return false;
    for (size_t i = 0; i < length; ++i)
        if (std::toupper(static_cast<unsigned char>(text[at + i])) != name[i]) return false;
    return at + length == text.size() || IsBlank(text[at + length]);
}

size_t NextBlank(const std::string& text, size_t from) {
    while (from < text.size() && !IsBlank(text[from]))
        ++from;
    return from;
}

int16_t SystemProbe(const std::string& fullPath) {
    if (GetFileAttributesA(fullPath.c_str()) != INVALID_FILE_ATTRIBUTES) return noErr;
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return fnfErr;
    return OSErr_FromWin32(error);
}

std::string SystemFullPath(const std::string& name) {
    char buffer[MAX_PATH + 1] = {};
    const DWORD n = GetFullPathNameA(name.c_str(), MAX_PATH, buffer, nullptr);
    if (n == 0 || n > MAX_PATH) return std::string();
    return std::string(buffer, n);
}

const CommandLineHost kSystemHost = {SystemProbe, SystemFullPath};

TypeCode TypeOfPath(const std::string& fullPath) {
    const DWORD attributes = GetFileAttributesA(fullPath.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return TypeCode_Make("FLDR");
    return FileType_FromFileName(fullPath).canonicalCode;
}

void AppendEntry(const std::string& fullPath) {
    g_launchList.entries.push_back({fullPath, TypeOfPath(fullPath)});
    if (g_launchList.mode == 0) g_launchList.mode = 1;
}

// A document name from start (an opening quote included) to its end; answers where scanning
// goes on. A name that is not found grows to the next blank, word by word, until it is found
// or the text ends.
size_t TakeDocumentName(const std::string& text, size_t start, const CommandLineHost& host) {
    const bool quoted = text[start] == '"';
    const size_t nameStart = quoted ? start + 1 : start;
    size_t end = quoted ? text.find('"', nameStart) : NextBlank(text, start);
    if (end == std::string::npos) end = text.size();
    for (;;) {
        const std::string name = text.substr(nameStart, end - nameStart);
        const std::string full = host.fullPath(name);
        const int16_t status = full.empty() ? fnfErr : host.probe(full);
        const size_t after = quoted && end < text.size() && text[end] == '"' ? end + 1 : end;
        if (!full.empty() && status == noErr) {
            AppendEntry(full);
            return after;
        }
        if (full.empty() || status != fnfErr) {
            // Kept for whoever reports it later; not shown here.
            Err_FileOperationFailedForPath(full.empty() ? name : full, kMsgVerbRead,
                                           full.empty() ? fnfErr : status);
        }
        if (end >= text.size()) return text.size(); // dropped
        end = NextBlank(text, end + 1);
    }
}

} // namespace

LaunchList& App_LaunchList() {
    return g_launchList;
}
bool App_NoEmptyWindow() {
    return g_noEmptyWindow;
}

void App_ResetLaunchState() {
    g_launchList = LaunchList{};
    g_noEmptyWindow = false;
}

int16_t App_ParseCommandLine(const char* commandLine, const CommandLineHost* host) {
    g_launchList.mode = 0;
    if (!commandLine || !*commandLine) return noErr;
    const CommandLineHost& files = host ? *host : kSystemHost;
    const std::string text(commandLine);
    size_t at = 0;
    while (at < text.size()) {
        if (IsBlank(text[at])) {
            ++at;
            continue;
        }
        if (text[at] == '-' || text[at] == '/') {
            if (OptionIs(text, at + 1, "P"))
                g_launchList.mode = 2;
            else if (OptionIs(text, at + 1, "NOEMPTYWINDOW") || OptionIs(text, at + 1, "DDE"))
                g_noEmptyWindow = true;
            at = NextBlank(text, at);
            continue;
        }
        at = TakeDocumentName(text, at, files);
    }
    return noErr;
}
