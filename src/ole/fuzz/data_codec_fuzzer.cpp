// libFuzzer target of the data text codec: any text decodes without a crash or an overrun, and
// what it decodes to comes back unchanged through an encoding (with or without the keyed form and
// line breaks of any length, negative ones included) and a second decoding. The first byte
// chooses the switches and the line length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ole/portable/DataCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    const char* text = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;
    DataCodec_SetKeyedEnabled((flags & 1) != 0);
    DataCodec_SetKeySeed(flags);
    char* decoded = nullptr;
    const size_t n = DataCodec_Decode(text, length, &decoded, (flags & 2) != 0);
    if (n == 0 && decoded) std::abort();
    if (n > length) std::abort();
    const std::string bytes = n ? std::string(decoded, n) : std::string(text, length);
    DataCodec_Free(decoded);

    char* encoded = nullptr;
    const int32_t line = static_cast<int8_t>(flags) / 4;
    const size_t allocated = DataCodec_Encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                              &encoded, (flags & 4) != 0, line);
    if (!encoded || std::strlen(encoded) + 1 > allocated) std::abort();
    DataCodec_SetKeyedEnabled(true);
    char* again = nullptr;
    const size_t m = DataCodec_Decode(encoded, std::strlen(encoded), &again, false);
    if (m != bytes.size() || (m && std::memcmp(again, bytes.data(), m) != 0)) std::abort();
    DataCodec_Free(again);
    DataCodec_Free(encoded);
    DataCodec_SetKeyedEnabled(false);
    return 0;
}
