#include "text/FormulaDrawing.h"

#include <cstdint>

namespace {

constexpr uint8_t kSuperscript = 0x40, kFormulaStyle = 0x60;

} // namespace

void Formula_DrawStyled(HDC dc, const RECT& r, const std::string& formula, const std::string& styles) {
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    const int shift = metrics.tmHeight / 3;
    int x = r.left;
    const int baseline = r.top + (r.bottom - r.top - metrics.tmHeight) / 2;
    for (size_t i = 0; i < formula.size(); ++i) {
        const uint8_t style = i < styles.size() ? static_cast<uint8_t>(styles[i]) : 0;
        const char c = formula[i];
        int y = baseline;
        if ((style & kFormulaStyle) == kSuperscript) y -= shift;
        else if (c >= '0' && c <= '9') y += shift;
        TextOutA(dc, x, y, &c, 1);
        SIZE size{};
        GetTextExtentPoint32A(dc, &c, 1, &size);
        x += size.cx;
    }
}
