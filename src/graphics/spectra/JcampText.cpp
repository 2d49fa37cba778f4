// Text helpers of the JCAMP-DX reader.
#include "graphics/spectra/JcampText.h"

#include <cctype>
#include <charconv>
#include <limits>

namespace {
// Turns the text of records into comparable words, list items and numbers, with no error result: a
// number that can't be read becomes 0 and a missing item an empty view. List items and trimmed
// texts are views into the caller's text and must not outlive it. Only the space character counts
// as blank here, so a tab before a number makes it 0.
std::string_view SkipLeadingSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}
}  // namespace

std::string JcampText_Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool JcampText_EqualsNoCase(std::string_view a, std::string_view b) { return JcampText_Lower(a) == JcampText_Lower(b); }

bool JcampText_ContainsNoCase(std::string_view text, std::string_view part) {
    return JcampText_Lower(text).find(JcampText_Lower(part)) != std::string::npos;
}

// A missing item and an empty one look the same: in "X,,Y" item 1 is empty, yet item 2 is "Y".
std::string_view JcampText_ListItem(std::string_view text, int32_t i) {
    if (i < 0) return {};
    size_t start = 0;
    for (int32_t k = 0; k < i; ++k) {
        const size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) return {};
        start = comma + 1;
    }
    const size_t end = text.find(',', start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

std::string_view JcampText_Trim(std::string_view text) {
    text = SkipLeadingSpaces(text);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

double JcampText_Decimal(std::string_view text) {
    text = SkipLeadingSpaces(text);
    // from_chars accepts a minus sign but no plus, so "+1.5" would otherwise give 0.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0.0;
}

int64_t JcampText_Integer(std::string_view text) {
    text = SkipLeadingSpaces(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        // Tested before multiplying, because signed overflow is undefined. After
        // 922337203685477580 a 7 still fits, while an 8 clamps.
        if (value > (std::numeric_limits<int64_t>::max() - (c - '0')) / 10)
            return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}
