#include "graphics/portable/ClockText.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

// An integer as the C library reads one: blanks, a sign, then digits. Very long numbers are
// held at a billion, which is far outside any clock.
bool ReadInteger(const std::string& text, size_t& at, long long& value) {
    size_t i = at;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const size_t digits = i;
    long long n = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        if (n < 1000000000LL) n = n * 10 + (text[i] - '0');
    if (i == digits) return false;
    value = negative ? -n : n;
    at = i;
    return true;
}

// Steps over the one separator between two numbers; a digit is no separator.
void SkipSeparator(const std::string& text, size_t& at) {
    if (at < text.size() && !std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
}

} // namespace

std::string ObjectTag_FormatClock(double degrees) {
    if (!std::isfinite(degrees)) degrees = 0.0;
    degrees -= 360.0 * std::floor(degrees / 360.0);
    if (degrees >= 360.0) degrees = 0.0; // a tiny negative angle rounds up to a whole turn
    const int hours = static_cast<int>(degrees / 30.0);
    const int minutes = static_cast<int>(2.0 * (degrees - 30.0 * hours) + 0.5) % 60;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", hours == 0 && minutes == 0 ? 12 : hours, minutes);
    return text;
}

bool ObjectTag_ParseClock(const std::string& text, double& degrees) {
    if (text.empty()) return false;
    size_t at = 0;
    long long hours = 0, minutes = 0, third = 0;
    if (ReadInteger(text, at, hours)) {
        SkipSeparator(text, at);
        if (ReadInteger(text, at, minutes)) {
            SkipSeparator(text, at);
            if (ReadInteger(text, at, third)) return false;
        }
    }
    double value = static_cast<double>(hours) * 30.0 + static_cast<double>(minutes) * 0.5;
    if (value >= 360.0) value -= 360.0 * std::floor(value / 360.0);
    if (value < -360.0) value += 360.0 * std::ceil((-360.0 - value) / 360.0);
    degrees = value;
    return true;
}
