// Number parsing and formatting, and the core's small text routines.
#include "core/kvText.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/kvFormat.h"
#include "core/kvRealNum.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Out-of-range values stick to the nearest limit: 3000000000 becomes 2147483647.
long Clamp32(long long v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<long>(v);
}

} // namespace

// --- parsing --------------------------------------------------------------

bool kvIsIntegerText(const char* text) {
    if (!text || !*text) return false;
    // A lone "-" leaves an empty text here, which kvIsDigitsText rejects. A leading '+' is not
    // accepted.
    if (*text == '-') ++text;
    return kvIsDigitsText(text);
}

bool kvIsDigitsText(const char* text) {
    if (!text || !*text) return false;
    for (; *text; ++text)
        if (!IsDigit(*text)) return false;
    return true;
}

bool kvIsRealText(const char* text) {
    if (!text || !*text) return false;
    double value = 0;
    char after = 0;
    // The %c catches whatever follows the number: "1.5" converts one item and passes, "1.5x" and
    // "1.5 " convert two and fail, and "x" converts none. Leading white space is skipped by %lf.
    return std::sscanf(text, "%lf%c", &value, &after) == 1;
}

long kvParseLong(const char* text) {
    if (!text || !*text) return 0;
    errno = 0;
    char* end = nullptr;
    // Reading stops at the first character that does not fit, so "12abc" gives 12. strtoll itself
    // saturates on overflow, and Clamp32 then narrows the result.
    const long long v = std::strtoll(text, &end, 10);
    if (end == text) return 0;
    return Clamp32(v);
}

// Decimal text is clamped to the 32-bit range, while hexadecimal text keeps its low 32 bits:
// "0xFFFFFFFF" gives -1. When the answer is false, out is left untouched.
bool kvParseInteger(const char* text, int* out) {
    if (!text || !out) return false;
    if (kvIsIntegerText(text)) {
        *out = static_cast<int>(kvParseLong(text));
        return true;
    }
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        char* end = nullptr;
        const unsigned long long v = std::strtoull(text + 2, &end, 16);
        if (end == text + 2) return false;
        *out = static_cast<int>(static_cast<uint32_t>(v));
        return true;
    }
    return false;
}

float kvParseFloat(const char* text) {
    if (!text || !*text) return 0;
    float value = 0;
    return std::sscanf(text, "%f", &value) == 1 ? value : 0.0f;
}

double kvParseDouble(const char* text) {
    if (!text || !*text) return 0;
    double value = 0;
    // Unlike kvParseFloat, this tells unreadable text apart from a real zero; only null and empty
    // text give 0.
    return std::sscanf(text, "%lf", &value) == 1 ? value : kvRealNum_Undefined;
}

// --- formatting -----------------------------------------------------------

std::string kvFormatInt(const char* format, int value) {
    return kvFormatArgs(format, {value});
}

std::string kvFormatLong(const char* format, long value) {
    return kvFormatArgs(format, {value});
}

std::string kvFormatIntPair(const char* format, int32_t first, int32_t second) {
    return kvFormatArgs(format, {first, second});
}

std::string kvFormatDouble(const char* format, double value) {
    return kvFormatArgs(format, {value});
}

// Without a format, -1 gives sixteen F digits and 4294967298 gives "0000000100000002". The value
// goes through unsigned halves, so the sign shows only as high bits.
std::string kvFormatInt64(const char* format, int64_t value) {
    if (format) return kvFormatArgs(format, {value});
    if (value == 0) return "0";
    const uint64_t bits = static_cast<uint64_t>(value);
    char text[24];
    std::snprintf(text, sizeof text, "%08X%08X", static_cast<unsigned>(bits >> 32),
                  static_cast<unsigned>(bits & 0xFFFFFFFFu));
    return text;
}

std::string kvFormatInRange(long value, const char* format, char fill, long low, long high) {
    if (low <= value && value <= high) return kvFormatLong(format, value);
    // Keeps columns aligned: if the format renders 1 in three characters, 1000 in a range of 0 to
    // 999 with fill '*' gives "***".
    return std::string(kvFormatLong(format, 1).size(), fill);
}

// --- lines and padding ----------------------------------------------------

bool kvReadLine(std::istream& in, std::string& line) {
    line.clear();
    if (!in.good()) return false;
    bool any = false;
    int c = 0;
    // The length is tested before reading, so at 511 characters the next one stays in the stream
    // for the following call.
    while (line.size() < 511 && (c = in.get()) != std::char_traits<char>::eof()) {
        any = true;
        if (c == '\n') break;
        line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // An empty line still answers true, because its '\n' was read; a last line without '\n' does
    // too. Only a read that gets no character at all answers false.
    return any;
}

bool kvIsLineEnd(char c) {
    return c == '\0' || c == '\n';
}

bool kvIsBlankLine(const char* text) {
    if (!text) return true;
    for (; !kvIsLineEnd(*text); ++text)
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\f' && *text != '\v') return false;
    return true;
}

// The negative case suits a string used as a C buffer: sized to 10 and filled with "abc" and a
// zero, it shrinks to 3. Growing appends zero characters.
void kvSetLength(std::string& text, int length) {
    if (length < 0)
        text.resize(std::strlen(text.c_str()));
    else
        text.resize(static_cast<size_t>(length));
}

std::string kvPadRight(const std::string& text, int width, char fill) {
    // Text that is already wide enough is returned uncut. The test also keeps the unsigned
    // subtraction below from wrapping.
    if (width <= static_cast<int>(text.size())) return text;
    return text + std::string(static_cast<size_t>(width) - text.size(), fill);
}

std::string kvPadLeft(const std::string& text, int width, char fill) {
    if (width <= static_cast<int>(text.size())) return text;
    return std::string(static_cast<size_t>(width) - text.size(), fill) + text;
}

void kvPadBuffer(char* text, int width, int* length, char fill) {
    if (!text || width < 0) return;
    int current = length ? *length : static_cast<int>(std::strlen(text));
    for (; current < width; ++current)
        text[current] = fill;
    // Written even when no fill was needed, so longer text is cut: "abcdef" with width 4 becomes
    // "abcd".
    text[width] = '\0';
    if (length) *length = width;
}

// --- tests and searches ---------------------------------------------------

bool kvIsPrintableText(const char* text, bool allowLineBreaks, int maxLength) {
    if (maxLength < 0) return false;
    if (!text) return true;
    for (int i = 0; i < maxLength && text[i]; ++i) {
        const char c = text[i];
        const bool printable = c >= ' ' && c <= '~';
        const bool lineBreak = allowLineBreaks && (c == '\t' || c == '\n' || c == '\r');
        if (!printable && !lineBreak) return false;
    }
    return true;
}

bool kvIsPrintableText(const std::string& text, bool allowLineBreaks, int maxLength) {
    // The pointer version stops at a zero character and would accept whatever follows it, so a
    // zero within the tested length is rejected here first.
    if (text.find('\0') != std::string::npos &&
        text.find('\0') < static_cast<size_t>(maxLength < 0 ? 0 : maxLength))
        return false;
    return kvIsPrintableText(text.c_str(), allowLineBreaks, maxLength);
}

const char* kvFindGroupStart(const char* text) {
    if (!text) return nullptr;
    const char* at = std::strpbrk(text, "({[");
    return at;
}

char* kvFindGroupStart(char* text) {
    // The inner cast selects the const overload; without it the function would call itself.
    return const_cast<char*>(kvFindGroupStart(static_cast<const char*>(text)));
}

// Each closing bracket lowers its own count, and the first one that leaves no count above zero is
// the answer. In "a(b[c]d)e" the ']' leaves round at 1, so the ')' at index 7 is returned. A
// closing bracket before any opening one is returned at once.
const char* kvFindGroupEnd(const char* text) {
    if (!text) return nullptr;
    int round = 0, square = 0, curly = 0;
    for (const char* p = text; *p; ++p) {
        int* depth = nullptr;
        switch (*p) {
        case '(':
            ++round;
            continue;
        case '[':
            ++square;
            continue;
        case '{':
            ++curly;
            continue;
        case ')':
            depth = &round;
            break;
        case ']':
            depth = &square;
            break;
        case '}':
            depth = &curly;
            break;
        default:
            continue;
        }
        --*depth;
        if (round <= 0 && square <= 0 && curly <= 0) return p;
    }
    return nullptr;
}

char* kvFindGroupEnd(char* text) {
    return const_cast<char*>(kvFindGroupEnd(static_cast<const char*>(text)));
}

bool kvIsAlnum(char c) {
    return IsAsciiLetter(c) || IsDigit(c);
}

bool kvIsWordChar(char c, const char* extraWordChars) {
    if (kvIsAlnum(c)) return true;
    // strchr also finds the terminating zero, so '\0' has to be excluded explicitly.
    return c != '\0' && extraWordChars && std::strchr(extraWordChars, c) != nullptr;
}

std::string& kvToUpper(const std::string& text, std::string& out) {
    out = text;
    for (char& c : out)
        c = Upper(c);
    return out;
}

const char* kvFindWord(const char* haystack, const char* needle, bool caseSensitive, bool wholeWord,
                       const char* extraWordChars) {
    if (!haystack || !needle || !*needle) return nullptr;
    std::string hay = haystack, want = needle;
    // Upper-casing changes no lengths, so a position in hay is also valid in haystack.
    if (!caseSensitive) {
        kvToUpper(std::string(haystack), hay);
        kvToUpper(std::string(needle), want);
    }
    // A boundary is demanded only where the needle itself begins or ends with a word character.
    // Searching "cation ion" for the whole word "ion" skips index 3, which follows a 't', and
    // finds index 7.
    const bool startsWord = kvIsWordChar(want.front(), extraWordChars);
    const bool endsWord = kvIsWordChar(want.back(), extraWordChars);
    for (size_t at = hay.find(want); at != std::string::npos; at = hay.find(want, at + 1)) {
        if (wholeWord) {
            if (startsWord && at > 0 && kvIsWordChar(hay[at - 1], extraWordChars)) continue;
            const size_t after = at + want.size();
            if (endsWord && after < hay.size() && kvIsWordChar(hay[after], extraWordChars)) continue;
        }
        return haystack + at;
    }
    return nullptr;
}

uint16_t kvBits16(uint16_t value, int highBit, int count) {
    return static_cast<uint16_t>(kvBits32(value, highBit, count));
}

// For value 0xAB, highBit 7 and count 4, low is 4 and the result is 0xA. A field reaching below
// bit 0 gives 0.
uint32_t kvBits32(uint32_t value, int highBit, int count) {
    if (count <= 0 || highBit < 0 || highBit > 31) return 0;
    const int low = highBit - count + 1;
    if (low < 0) return 0;
    // Built in 64 bits because count may be 32, and shifting a 32-bit value that far is undefined.
    const uint64_t mask = (uint64_t(1) << count) - 1;
    return static_cast<uint32_t>((value >> low) & mask);
}

double kvDistance(int x1, int y1, int x2, int y2) {
    // Converted before subtracting, so that far-apart coordinates cannot overflow int.
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    return std::sqrt(dx * dx + dy * dy);
}

bool kvStrEqual(const std::string& a, const char* b) {
    return a == (b ? b : "");
}

bool kvStrNotEqual(const std::string& a, const char* b) {
    return !kvStrEqual(a, b);
}

bool kvStr_Equal(const char* a, const std::string& b) {
    return kvStrEqual(b, a);
}
