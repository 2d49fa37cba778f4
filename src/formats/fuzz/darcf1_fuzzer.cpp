// libFuzzer target of the DARC-F1 reader: any bytes either read or fail with
// ffBinaryError; what reads is converted into an interchange tree, and that
// tree is written again in the plain and the query form.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "formats/DarcF1File.h"
#include "formats/FormatShared.h"
#include "formats/fuzz/FuzzSetup.h"
#include "interchange/SVXDocument.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    formats_fuzz::LoadElements();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::unique_ptr<SVXDocument> document;
    try {
        document = F1File(in).ToSVX();
    } catch (const ffBinaryError&) {
        return 0;
    }
    for (int32_t form = 0; form < 2; ++form) {
        try {
            F1File(*document).Serialize(form);
        } catch (const ffBinaryError&) {
        }
    }
    return 0;
}
