// libFuzzer target of the stream a container gives the control back: any bytes read as the
// version, the extent, the seven property values and the picture. A value kept is never longer
// than the stream, and a string written again reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "control/portable/ControlStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemorySource in(data, size);
    if (ControlStream_ReadVersion(in) != StreamRead::Ok) return 0;
    uint32_t extent = 0;
    if (ControlStream_ReadUInt32(in, extent) != StreamRead::Ok) return 0;
    if (ControlStream_ReadUInt32(in, extent) != StreamRead::Ok) return 0;
    for (int i = 0; i < 7; ++i) {
        StoredValue value;
        if (ControlStream_ReadValue(in, value) != StreamRead::Ok) return 0;
        if (value.text.size() * 2 > size) std::abort();
        if (value.type == 8) {
            std::string again;
            ControlStream_WriteString(again, value.isNull ? nullptr : &value.text);
            MemorySource back(reinterpret_cast<const uint8_t*>(again.data()), again.size());
            StoredValue reread;
            if (ControlStream_ReadValue(back, reread) != StreamRead::Ok || reread.text != value.text) std::abort();
        }
    }
    std::string picture;
    if (ControlStream_ReadPicture(in, picture) && picture.size() > size) std::abort();
    return 0;
}
