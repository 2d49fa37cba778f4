/*
 * Filters file names for the start-up scan and splits a call request into names and argument.
 * ExtensionCall_Parse does not apply ExtensionCall_IsPlainFileName, so a caller looking up the
 * library makes that test itself. ExtensionCall_FillBuffer then prepares the argument for the
 * called function.
 */
#include "shell/portable/ExtensionCall.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kWordsLimit = 256;

// The next blank-separated word from `at`; empty when none is left.
std::string_view NextWord(std::string_view text, size_t& at) {
    while (at < text.size() && text[at] == ' ')
        ++at;
    const size_t start = at;
    while (at < text.size() && text[at] != ' ')
        ++at;
    return text.substr(start, at - start);
}

} // namespace

bool Extensions_IsScannedName(std::string_view fileName) {
    if (fileName.substr(0, 11) == "SkelvaneCtl") return false;
    return fileName != "SkelvaneLib.dll" && fileName != "tavlex.dll";
}

bool ExtensionCall_Parse(std::string_view request, ExtensionCallRequest& out) {
    out = ExtensionCallRequest{};
    std::string_view words = request.substr(0, std::min(request.size(), kWordsLimit));
    // Without a zero byte, find gives npos and the minimum keeps all the words.
    words = words.substr(0, std::min(words.size(), words.find('\0')));
    if (words.empty()) return false;
    size_t at = 0;
    const std::string_view library = NextWord(words, at);
    const std::string_view function = NextWord(words, at);
    if (library.empty() || function.empty()) return false;
    out.library = library;
    out.function = function;
    // For "lib fn a b" this is 3 + 1 + 2 + 1 = 7, leaving "a b". The argument comes from the whole
    // request, so the 256-byte limit does not cut it.
    const size_t skip = library.size() + 1 + function.size() + 1;
    if (request.size() > skip) out.argument = request.substr(skip);
    return true;
}

bool ExtensionCall_IsPlainFileName(std::string_view name) {
    if (name.empty() || name.find_first_of("\\/:") != std::string_view::npos) return false;
    return name.find_first_not_of('.') != std::string_view::npos;
}

size_t ExtensionCall_FillBuffer(std::string_view argument, char* buffer, size_t size) {
    if (!buffer || size == 0) return 0;
    // One byte is kept for the zero: 300 bytes into a buffer of 256 copy 255.
    const size_t n = std::min(argument.size(), size - 1);
    std::memcpy(buffer, argument.data(), n);
    std::memset(buffer + n, 0, size - n);
    return n;
}
