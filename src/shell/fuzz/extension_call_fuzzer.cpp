// libFuzzer target of the call-by-name request a DDE client sends: any bytes either are refused
// or give two plain words and an argument that fits the called function's buffer with its zero.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/portable/ExtensionCall.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view request(reinterpret_cast<const char*>(data), size);
    ExtensionCallRequest parsed;
    if (!ExtensionCall_Parse(request, parsed)) return 0;
    if (parsed.library.empty() || parsed.function.empty()) std::abort();
    if (parsed.library.find(' ') != std::string::npos || parsed.function.find(' ') != std::string::npos) std::abort();
    if (parsed.library.size() + parsed.function.size() + 1 > 256) std::abort();
    char buffer[kExtensionCallBuffer + 1];
    buffer[kExtensionCallBuffer] = 'x';
    const size_t copied = ExtensionCall_FillBuffer(parsed.argument, buffer, kExtensionCallBuffer);
    if (copied >= kExtensionCallBuffer || buffer[copied] != '\0' || buffer[kExtensionCallBuffer] != 'x') std::abort();
    (void)ExtensionCall_IsPlainFileName(parsed.library);
    return 0;
}
