// libFuzzer target of the naming call on molfile text, with the staged
// dictionary: every input ends in a name (result 0) or in its "ERR-" text and
// an empty message, within the host's buffers, and leaves nothing allocated.
#include <cstddef>
#include <cstdint>
#include <string>

#include "NamingCallCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NameAndCheck(std::string(reinterpret_cast<const char*>(data), size), "MOLFILE");
    return 0;
}
