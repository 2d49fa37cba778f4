/*
 * Splits a sequence's text from its number, joins the two again and checks for a single line.
 */
#include "graphics/portable/SequenceText.h"

namespace {

bool IsSequenceDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string Sequence_IdentifierOf(const std::string& text) {
    // Adding to i rather than subtracting from size() keeps an empty text from wrapping the
    // unsigned value.
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == ' ' && IsSequenceDigit(text[i + 1])) return text.substr(0, i);
    return text;
}

bool Sequence_IsNumbered(const std::string& text) {
    return Sequence_IdentifierOf(text).size() != text.size();
}

std::string Sequence_FormatNumbered(const std::string& identifier, int32_t n) {
    return identifier + " " + std::to_string(n);
}

bool Sequence_AcceptsText(const std::string& text) {
    const size_t lineEnd = text.find_first_of("\r\n");
    return lineEnd == std::string::npos || lineEnd + 1 == text.size();
}
