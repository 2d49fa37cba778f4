// libFuzzer target of the binary data files: the bytes are read as a
// substructure file and as an increment file (against the definitions just
// read); every field out of range is a status, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "nmr/NmrDataFiles.h"
#include "nmr/NmrStatus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    NmrDataSet set;
    NMR_ReadSubstructureBinary(bytes, set);
    NMR_ReadIncrementBinary(bytes, set);
    const size_t half = size / 2;
    NmrDataSet split;
    if (NMR_ReadSubstructureBinary(bytes.substr(0, half), split) == kNmrOk)
        NMR_ReadIncrementBinary(bytes.substr(half), split);
    return 0;
}
