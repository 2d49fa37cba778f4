// libFuzzer target of the sketch reader: any bytes either read or fail with
// ffBinaryError; what reads is converted into an interchange document,
// written again in the little-endian and the text encoding, and the written
// text is read once more. The converted document is also exported as a sketch
// in both forms, and each export (which must read) is read, converted and
// exported again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/FormatShared.h"
#include "formats/fuzz/FuzzSetup.h"
#include "sketch/MDLSketchObj.h"
#include "sketch/SketchBuilder.h"
#include "sketch/SketchToSVXConverter.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    formats_fuzz::LoadElements();
    return 0;
}

namespace {

// The document's export in the form, read and converted; null when the
// export is refused. What the writer wrote must read.
std::unique_ptr<SVXDocument> ExportAndRead(const SVXDocument& document, int form, std::string& out)
{
    if (Sketch_WriteFromSVX(document, form, out) != 0) return nullptr;
    try {
        MDLSketchFile read(out);
        return ConvertSketchToSVX(read);
    } catch (const ffBinaryError&) {
        std::abort();
    }
}

void ExportTwice(const SVXDocument& document)
{
    for (int form : {1, 2}) {
        std::string first, second;
        if (std::unique_ptr<SVXDocument> once = ExportAndRead(document, form, first))
            ExportAndRead(*once, form, second);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        MDLSketchFile file(bytes);
        std::unique_ptr<SVXDocument> document = ConvertSketchToSVX(file);
        WriteSketchStream(file, SketchEncoding::BinaryLittleEndian);
        std::string text = WriteSketchStream(file, SketchEncoding::Text);
        MDLSketchFile again(text);
        if (document) ExportTwice(*document);
    } catch (const ffBinaryError&) {
    }
    return 0;
}
