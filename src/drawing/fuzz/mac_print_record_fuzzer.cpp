// libFuzzer target of the stored page-setup record that documents and style sheets carry: any
// 120 bytes (shorter inputs padded with zeros) either read as the empty record or give a page
// setup whose printer settings stay in range, and that setup writes a record again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "drawing/portable/MacPrintRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MacPrintBytes bytes{};
    std::copy(data, data + std::min(size, bytes.size()), bytes.begin());
    PrintSetupValues values;
    PrinterModeValues mode;
    if (!MacPrintRecord_Import(bytes.data(), values, mode)) return 0;
    if ((mode.fields & kDmScale) && (mode.scale < 25 || mode.scale > 400)) std::abort();
    if (mode.formName.size() > 31) std::abort();
    // A record's rectangles come with resolutions it can divide by.
    if ((values.pageRectSet || values.paperRectSet) && (values.horizontalResolution < 1 || values.verticalResolution < 1))
        std::abort();
    const MacPrintBytes again = MacPrintRecord_Export(values, &mode);
    PrintSetupValues reread;
    PrinterModeValues rereadMode;
    if (!MacPrintRecord_Import(again.data(), reread, rereadMode)) std::abort(); // never the empty record
    return 0;
}
