// Decoding the ordinates of JCAMP-DX data lines.
#include "graphics/spectra/JcampOrdinates.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "framework/portable/SpectrumLabels.h"
#include "graphics/spectra/JcampText.h"

namespace {

enum class Form { Plain, Squeezed, Difference, Duplicate };

struct Token {
    Form form = Form::Plain;
    int64_t value = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The form of a token's first character and its leading digit (signed).
Form FormOf(char c, int& digit) {
    if (c == '@') return digit = 0, Form::Squeezed;
    if (c >= 'A' && c <= 'I') return digit = c - 'A' + 1, Form::Squeezed;
    if (c >= 'a' && c <= 'i') return digit = -(c - 'a' + 1), Form::Squeezed;
    if (c == '%') return digit = 0, Form::Difference;
    if (c >= 'J' && c <= 'R') return digit = c - 'J' + 1, Form::Difference;
    if (c >= 'j' && c <= 'r') return digit = -(c - 'j' + 1), Form::Difference;
    if (c >= 'S' && c <= 'Z') return digit = c - 'S' + 1, Form::Duplicate;
    if (c == 's') return digit = 9, Form::Duplicate;
    return digit = 0, Form::Plain;
}

// Appends a decimal digit to a magnitude; false when it leaves the 64-bit range.
bool AppendDigit(int64_t& magnitude, char c) {
    if (magnitude > (std::numeric_limits<int64_t>::max() - (c - '0')) / 10) return false;
    magnitude = magnitude * 10 + (c - '0');
    return true;
}

// Reads the token at line[at], moving at past its digits.
bool ReadToken(std::string_view line, size_t& at, Token& token) {
    const char first = line[at++];
    int digit = 0;
    token.form = FormOf(first, digit);
    bool negative = digit < 0;
    int64_t magnitude = negative ? -digit : digit;
    if (token.form == Form::Plain) {
        negative = first == '-';
        magnitude = IsDigit(first) ? first - '0' : 0;
    }
    const bool counts = token.form != Form::Plain || IsDigit(first) || first == '-' || first == '+' || first == '?';
    for (; at < line.size() && IsDigit(line[at]); ++at)
        if (counts && !AppendDigit(magnitude, line[at])) return false;
    token.value = negative ? -magnitude : magnitude;
    return true;
}

// The running state of one table: where the next value goes and what the last line ended with.
class OrdinateSink {
public:
    OrdinateSink(std::vector<double>& values, int32_t count) : values_(values), count_(count) {}

    bool Full() const { return stored_ >= count_; }
    bool overflow = false;

    void Emit(const Token& token) {
        if (skipNext_) {
            skipNext_ = false;
            return;
        }
        int64_t y = token.value;
        if (token.form == Form::Difference && __builtin_add_overflow(y, previous_, &y)) {
            overflow = true;
            return;
        }
        previous_ = y;
        values_.push_back(static_cast<double>(y));
        ++stored_;
    }

    // Decodes one data line.
    bool Line(std::string_view line) {
        size_t at = 0;
        while (at < line.size() && line[at] == ' ') ++at;
        if (at < line.size() && (line[at] == '+' || line[at] == '-')) ++at;
        while (at < line.size() && (IsDigit(line[at]) || line[at] == '.')) ++at;
        skipNext_ = lastWasDifference_;
        bool haveLast = false;
        Token last;
        while (!Full() && !overflow) {
            while (at < line.size() && line[at] == ' ') ++at;
            if (at >= line.size()) break;
            Token token;
            if (!ReadToken(line, at, token)) return false;
            if (token.form != Form::Duplicate) {
                Emit(token);
                last = token;
                haveLast = true;
                continue;
            }
            if (!haveLast) continue;  // nothing on this line to repeat
            for (int64_t copies = token.value - 1; copies > 0 && !Full() && !overflow; --copies) Emit(last);
        }
        lastWasDifference_ = haveLast && last.form == Form::Difference;
        return !overflow;
    }

private:
    std::vector<double>& values_;
    int32_t count_;
    int32_t stored_ = 0;
    int64_t previous_ = 0;  // a leading difference is taken from 0
    bool skipNext_ = false;
    bool lastWasDifference_ = false;
};

std::string_view FirstLine(std::string_view text, size_t& rest) {
    const size_t end = text.find_first_of("\r\n");
    rest = end == std::string_view::npos ? text.size() : end;
    return text.substr(0, rest);
}

// The factor of a page's y variable: the "FACTOR" entry of the column whose symbol the page
// header names in its "(X++(R..R))" form; 1 when there is none.
double PageFactor(const JcampLabelTable& block, std::string_view header) {
    const size_t open = header.find("++(");
    if (open == std::string_view::npos) return 1.0;
    const size_t dots = header.find("..", open + 3);
    if (dots == std::string_view::npos) return 1.0;
    const std::string_view symbol = JcampText_Trim(header.substr(open + 3, dots - open - 3));
    const std::string& symbols = block.Find("SYMBOL");
    for (int32_t column = 0; !JcampText_ListItem(symbols, column).empty(); ++column) {
        if (!JcampText_EqualsNoCase(JcampText_Trim(JcampText_ListItem(symbols, column)), symbol)) continue;
        const std::string_view factor = JcampText_Trim(JcampText_ListItem(block.Find("FACTOR"), column));
        return factor.empty() ? 1.0 : JcampText_Decimal(factor);
    }
    return 1.0;
}

}  // namespace

bool DecodeOrdinates(const JcampLabelTable& block, std::vector<double>& values, int32_t count, bool pageMode,
                     int32_t pageIndex) {
    if (count < 0) return false;
    const std::string& text =
        pageMode ? block.Find("page=n=" + std::to_string(static_cast<int64_t>(pageIndex) + 1)) : block.Find("XYDATA");
    if (text.empty()) return false;
    size_t at = 0;
    const std::string_view header = FirstLine(text, at);
    if (!pageMode && !JcampText_EqualsNoCase(header, "(X++(Y..Y))")) return false;
    const double factor = pageMode ? PageFactor(block, header) : JcampText_Decimal(block.Find("YFACTOR"));

    // The array grows with the ordinates the table holds, so that a count the data does not bear
    // out costs nothing. Every ordinate but a duplicate's copies takes at least one character,
    // so a table as long as the count (or longer) is read without a second allocation.
    values.clear();
    values.reserve(std::min(static_cast<size_t>(count), text.size()));
    OrdinateSink sink(values, count);
    const std::string_view all(text);
    while (at < all.size() && !sink.Full()) {
        while (at < all.size() && (all[at] == '\r' || all[at] == '\n')) ++at;
        const size_t end = std::min(all.find_first_of("\r\n", at), all.size());
        if (end > at && !sink.Line(all.substr(at, end - at))) return false;
        at = end;
    }
    if (factor != 1.0)
        for (double& v : values) v *= factor;
    return true;
}
