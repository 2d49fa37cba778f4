// libFuzzer target of the preference values kept as text (a number, or the saved frame
// rectangle "left,top,right,bottom"): any text either parses within range or is refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/portable/PreferenceText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto value = Prefs_ParseLeadingInt(text)) {
        volatile int32_t sink = *value;
        (void)sink;
    }
    int32_t rect[4];
    if (Prefs_ParseFourIntegers(text, rect)) {
        // The placement subtracts and adds pairs of them: each must stay within half the range.
        for (const int32_t v : rect)
            if (v > INT32_MAX / 2 || v < -(INT32_MAX / 2)) std::abort();
        volatile int32_t sink = (rect[2] - rect[0]) + (rect[3] - rect[1]);
        (void)sink;
    }
    return 0;
}
