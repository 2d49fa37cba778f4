/*
 * Passes the end-of-line choice to the newline string of the text exports and converts between
 * resolution numbers and list entries.
 */
#include "clipboard/portable/ExportOptionsValues.h"

#include "interchange/SVXMLForm.h"

void ExportOptions_SetEOL(int32_t value) {
    SVXSetNewlineCode(value);
}

const std::string& ExportOptions_EOL() {
    return SVXNewline;
}

int32_t ExportOptions_ResolutionIndex(const std::vector<std::string>& entries, int32_t value) {
    if (entries.empty()) return -1;
    const std::string text = std::to_string(value);
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == text) return static_cast<int32_t>(i);
    return value > 1440 ? static_cast<int32_t>(entries.size() - 1) : 0;
}

int32_t ExportOptions_ResolutionFromText(const std::string& text) {
    int64_t value = 0;
    for (char c : text) {
        // Stops at the first non-digit: "300 dpi" gives 300, while "-5" gives 0 and so 72.
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        // Returning here keeps long digit strings from overflowing.
        if (value > 1440) return 1440;
    }
    return value <= 71 ? 72 : static_cast<int32_t>(value);
}
