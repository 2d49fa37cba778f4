// Text rules of dialog items.
#include "framework/portable/DialogText.h"

#include <cstdio>

std::string Text_SubstituteParams(const std::string& text, const std::vector<std::string>& strings) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '^') {
            out += text[i];
            continue;
        }
        if (i + 1 >= text.size()) break;
        const int index = static_cast<unsigned char>(text[i + 1]) - '0';
        if (index >= 0 && static_cast<size_t>(index) < strings.size()) out += strings[static_cast<size_t>(index)];
        ++i;
    }
    return out;
}

std::string Dialog_FormatDouble(double value, int32_t decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 30) decimals = 30;
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(decimals), value);
    std::string text(buffer);
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    return text;
}

bool Dialog_FormatAllowsChar(int32_t format, char character) {
    const unsigned char c = static_cast<unsigned char>(character);
    if (c < 32) return true;
    const bool digitOrSign = (c >= '0' && c <= '9') || c == '-' || c == '+';
    switch (format) {
    case kFormatInteger:
        return digitOrSign;
    case kFormatReal:
        return digitOrSign || c == '.';
    default:
        return true;
    }
}
