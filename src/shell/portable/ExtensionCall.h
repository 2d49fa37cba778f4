// The text side of the extension libraries: which files of the program's folder the start-up
// scan loads, and the request that a DDE client sends to call a function of a known library by
// name ("library function argument").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Case-sensitive, as the program's own libraries are named: names that begin with
// "SkelvaneCtl", and "SkelvaneLib.dll" and "tavlex.dll", are the program's and are not scanned.
bool Extensions_IsScannedName(std::string_view fileName);

struct ExtensionCallRequest {
    std::string library;
    std::string function;
    std::string argument;
};

// The first 256 bytes (up to a zero byte) split at blanks give the library name and the function
// name; the argument is what follows them and one blank each. False when the request is empty or
// either name is missing.
bool ExtensionCall_Parse(std::string_view request, ExtensionCallRequest& out);

// A library named by a request is looked up by file name alone: a name holding a folder, a drive
// or nothing but dots names no library.
bool ExtensionCall_IsPlainFileName(std::string_view name);

// The buffer handed to a called function holds this many bytes.
constexpr size_t kExtensionCallBuffer = 256;
// Copies the argument into the buffer, cut so that it ends with a zero byte inside it; the
// number of bytes of the argument copied.
size_t ExtensionCall_FillBuffer(std::string_view argument, char* buffer, size_t size);
