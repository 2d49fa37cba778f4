// libFuzzer target of the document font table reader: any bytes, read as a table with and
// without code pages and in both byte orders, either read or end with a status; every font
// read resolves to a number, and converting text through the table stays in place.
// Built and run by tools/fuzz-run framework (not part of CI; CI replays its corpus).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/portable/DocFontTable.h"
#include "framework/portable/FontNameTable.h"
#include "framework/portable/Stream.h"

namespace {

int16_t KnownFont(const std::string& name, int16_t) {
    return name == "Arial" ? 5 : name == "Times New Roman" ? 4 : -1;
}
uint32_t Western(int16_t) {
    return 1252;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    DocFontTable_SetResolver({KnownFont, Western});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (int variant = 0; variant < 4; ++variant) {
        Font_NameMapReset();
        VwInStreamPtr stream(data, static_cast<uint32_t>(size));
        DocFontTable table((variant & 1) != 0);
        table.Read(stream, (variant & 2) != 0);
        for (const DocFontTable::Entry& entry : table.Entries()) {
            if (entry.fontNumber == -1) std::abort();
            char text[4] = {'\x80', '\xB9', 'a', '\xFF'};
            table.ConvertText(entry.storedId, text, 4);
            table.GetFontNumber(entry.storedId);
            table.IsWesternCodePage(entry.storedId);
        }
    }
    return 0;
}
