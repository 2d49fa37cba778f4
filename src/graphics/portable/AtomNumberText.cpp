/*
 * Counts an atom number up by trying a leading run of digits, then a trailing one, then the first
 * letter. The first rule that applies decides the result, even when that is an empty string. So
 * 1a2 is counted at the front and gives 2a2.
 */
#include "graphics/portable/AtomNumberText.h"

#include <cctype>
#include <cstdlib>

namespace {

// The Greek letters as the Symbol font types them, in alphabetical order.
constexpr const char kGreek[] = "abgdezhqiklmnxoprtufcywABGDEZHQIKLMNXOPRTUFCYW";

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool IsBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

std::string ObjectTag_NextAtomNumber(const std::string& last, bool symbolFont) {
    if (last.empty()) return {};
    if (IsDigit(last.front())) {
        size_t end = 0;
        while (end < last.size() && IsDigit(last[end])) ++end;
        // Eighteen digits keep n + 1 within a long long.
        if (end > 18) return {};
        const long long n = std::strtoll(last.substr(0, end).c_str(), nullptr, 10);
        size_t word = end;
        while (word < last.size() && IsBlank(last[word])) ++word;
        size_t wordEnd = word;
        while (wordEnd < last.size() && !IsBlank(last[wordEnd])) ++wordEnd;
        // Only the first word after the number survives, without the blanks: "12 a b" gives "13a".
        return std::to_string(n + 1) + last.substr(word, wordEnd - word);
    }
    if (IsDigit(last.back())) {
        size_t start = last.size();
        while (start > 0 && IsDigit(last[start - 1])) --start;
        const std::string digits = last.substr(start);
        if (digits.size() > 18) return {};
        return last.substr(0, start) + std::to_string(std::strtoll(digits.c_str(), nullptr, 10) + 1);
    }
    if (symbolFont) {
        const std::string table(kGreek);
        // Steps through the table's order, not the character codes: g gives d. The last entry has
        // no successor.
        const size_t i = table.find(last.front());
        if (i == std::string::npos || i + 1 >= table.size()) return {};
        return table[i + 1] + last.substr(1);
    }
    if (IsLetter(last.front())) {
        // Two leading letters are taken as a word and not counted.
        if (last.size() > 1 && IsLetter(last[1])) return {};
        return static_cast<char>(last.front() + 1) + last.substr(1);
    }
    return {};
}
