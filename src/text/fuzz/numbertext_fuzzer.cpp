// libFuzzer target of what the text layer reads from outside: a number field as typed (with
// either decimal separator), read back after formatting in every unit, and the same bytes
// classified as formula text under a run of every script face.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/portable/FormulaClasses.h"
#include "text/portable/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const NumberSeparators separators : {NumberSeparators{'.', ',', ';'}, NumberSeparators{',', '.', ';'}}) {
        double length = 0.0;
        if (!NumberText_Parse(text, LengthUnit::Points, length, separators) || !std::isfinite(length)) continue;
        for (int32_t units = 0; units <= 4; ++units) {
            const std::string shown = NumberText_Format(length, units, separators);
            double again = 0.0;
            if (!NumberText_Parse(shown, LengthUnit::Points, again, separators)) std::abort();
        }
        NumberText_FormatFixed(static_cast<int32_t>(size % 12) - 1, length, separators);
    }
    for (uint8_t face : {0x00, 0x20, 0x40, 0x60}) {
        TextStyleRun run;
        run.face = face;
        TextStyleRun second = run;
        second.start = static_cast<int16_t>(size / 2);
        second.face = 0x60;
        if (Text_ClassifyCharacters(text, {run, second}, '.').size() != text.size()) std::abort();
    }
    return 0;
}
