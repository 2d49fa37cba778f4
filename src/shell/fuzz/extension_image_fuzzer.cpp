// libFuzzer target of the export names read from a library file found by the start-up scan:
// any bytes are either refused or give at most the allowed number of names, each shorter than
// the bytes themselves.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/portable/ExtensionImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> names;
    if (!ExtensionImage_ExportNames(data, size, names)) {
        if (!names.empty()) std::abort();
        return 0;
    }
    if (names.size() > kExtensionImageMaxNames) std::abort();
    for (const std::string& name : names)
        if (name.size() >= size) std::abort();
    return 0;
}
