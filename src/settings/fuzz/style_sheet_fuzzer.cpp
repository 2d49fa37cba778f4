// libFuzzer target of the older-format style sheet reader: style sheets come from files and
// from DDE clients, so any bytes either read or stop with a status, never past their end.
#include <cstddef>
#include <cstdint>

#include "framework/portable/SvStorage.h"
#include "settings/portable/StyleSheetNative.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    SvInStoragePtr storage(data, static_cast<uint32_t>(size), true);
    StyleSheetNativeValues values;
    (void)StyleSheet_ReadNativeSettings(storage, StyleSheetNativeContext{15.0}, values);
    return 0;
}
