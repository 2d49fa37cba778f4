// libFuzzer target of the sketch reader: any bytes either read or fail with
// ffBinaryError; what reads is written again in the little-endian and the
// text encoding, and the written text is read once more.
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/FormatShared.h"
#include "sketch/MDLSketchObj.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        MDLSketchFile file(bytes);
        WriteSketchStream(file, SketchEncoding::BinaryLittleEndian);
        std::string text = WriteSketchStream(file, SketchEncoding::Text);
        MDLSketchFile again(text);
    } catch (const ffBinaryError&) {
    }
    return 0;
}
