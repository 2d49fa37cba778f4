// libFuzzer target of the sketch reader: any bytes either read or fail with
// ffBinaryError; what reads is converted into an interchange document,
// written again in the little-endian and the text encoding, and the written
// text is read once more.
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/FormatShared.h"
#include "formats/fuzz/FuzzSetup.h"
#include "sketch/MDLSketchObj.h"
#include "sketch/SketchToSVXConverter.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    formats_fuzz::LoadElements();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        MDLSketchFile file(bytes);
        ConvertSketchToSVX(file);
        WriteSketchStream(file, SketchEncoding::BinaryLittleEndian);
        std::string text = WriteSketchStream(file, SketchEncoding::Text);
        MDLSketchFile again(text);
    } catch (const ffBinaryError&) {
    }
    return 0;
}
