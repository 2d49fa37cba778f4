// libFuzzer target of the server switches of a command line: any bytes give a set of switches
// without a crash or a hang, and a text without a "/" or "-" gives none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ole/portable/OleSwitches.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const OleSwitches switches = OleServer_ReadSwitches(text.c_str());
    const bool any = switches.automation || switches.embedding || switches.regToFile || switches.unregServer ||
                     switches.regServer;
    if (any && text.find_first_of("/-") == std::string::npos) std::abort();
    return 0;
}
