// libFuzzer target of the texts a page hands the control: any bytes read as a "data:" address,
// as a stream's address for its file name, and as base64 text. The contents of a data address
// lie inside the address; decoding never yields more than three bytes for four characters, and
// encoding the decoded bytes decodes to them again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "control/portable/ControlData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    DataAddress address;
    if (DataAddress_Parse(text, address) && address.type.size() + address.contents.size() + 6 > size + 8)
        std::abort();
    if (Stream_FileNameFor("", text).size() > size) std::abort();
    const std::string decoded = Data_DecodeText(text);
    if (decoded.size() > size / 4 * 3 + 3) std::abort();
    if (Data_DecodeText(Data_EncodeText(decoded, size % 2 == 0)) != decoded) std::abort();
    return 0;
}
