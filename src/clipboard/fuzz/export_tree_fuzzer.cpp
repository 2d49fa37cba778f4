// libFuzzer target of the structure and text export: the interchange bytes of a selection (they
// also arrive from the clipboard and from files) read into a tree and written in every structure
// and text format; each either writes, answers a status or raises its format's exception.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "clipboard/portable/ExportText.h"
#include "clipboard/portable/SharedExportTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16)) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ExportTreeHold hold;
    const SVXDocument* tree = nullptr;
    try {
        tree = SharedExportTree::Instance().TreeFor(data, bytes);
    } catch (const std::exception&) {
        return 0;
    }
    if (!tree) return 0;
    for (const char* code : {"SKF1", "SKFQ", "mMOL", "mRXN", "msiM", "TEXT", "cSmd", "SMI~", "SLN~", "SvxM", "mSKC", "mTGF"}) {
        std::string out;
        try {
            (void)Export_TreeText(TypeCode_FromText(code), *tree, out);
        } catch (const std::exception&) {
        }
    }
    return 0;
}
