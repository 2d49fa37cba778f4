// libFuzzer target of the object descriptor of dropped data: any bytes are read or refused
// without a crash, and a block shorter than its size and point is always refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ole/portable/ObjectDescriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ObjectDescriptorPlace place;
    if (ObjectDescriptor_Read(bytes, place) && size < 40) std::abort();
    return 0;
}
