// libFuzzer target of the data compiler's input: the bytes up to the first
// form feed are a substructure text, the rest an increment text. What reads
// is written in the binary form, read back, and must hold the same data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "nmr/NmrDataFiles.h"
#include "nmr/NmrStatus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t split = bytes.find('\f');
    const std::string_view substructures = bytes.substr(0, split);
    const std::string_view increments =
        split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1);
    NmrDataSet text;
    if (NMR_ReadSubstructureText(substructures, text) != kNmrOk) return 0;
    if (NMR_ReadIncrementText(increments, text) != kNmrOk) return 0;
    std::string sub, inc, error;
    if (!NMR_WriteSubstructureBinary(text, sub, error) || !NMR_WriteIncrementBinary(text, inc, error))
        return 0;
    NmrDataSet binary;
    if (NMR_ReadSubstructureBinary(sub, binary) != kNmrOk || NMR_ReadIncrementBinary(inc, binary) != kNmrOk ||
        !NMR_SameData(text, binary, nullptr))
        std::abort(); // the compiler would ship data that differ from their source
    return 0;
}
