// kvRealNum: parsing with precision, precision arithmetic and the text form
// with a given number of significant digits. Texts are read and written with
// '.' as the decimal point whatever the C or user locale, so results are the
// same everywhere.
#include "core/kvRealNum.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Decimal point, first and last significant index and digit count of a text.
struct DigitAnalysis {
    int point = -1;
    int first = 0;
    int last = 0;
    int digits = 1;
};

bool IsOneOf(char c, const char* set) {
    return c != '\0' && std::strchr(set, c) != nullptr;
}

DigitAnalysis Analyse(const std::string& t) {
    DigitAnalysis a;
    const int n = static_cast<int>(t.size());
    const size_t point = t.find('.');
    a.point = point == std::string::npos ? -1 : static_cast<int>(point);
    a.first = n;
    for (int i = 0; i < n; ++i)
        if (!IsOneOf(t[i], "0+-.")) {
            a.first = i;
            break;
        }
    const size_t exponent = t.find_first_of("eE");
    a.last = exponent == std::string::npos ? n - 1 : static_cast<int>(exponent) - 1;
    if (a.point == -1)
        while (a.first < a.last && t[a.last] == '0')
            --a.last;
    if (a.last < a.first) {
        a.first = n;
        for (int i = 0; i < n; ++i)
            if (!IsOneOf(t[i], "0+-")) {
                a.first = i;
                break;
            }
        a.digits = 1;
    } else {
        a.digits = a.last - a.first + 1;
        if (a.point >= a.first && a.point <= a.last) --a.digits;
    }
    if (a.digits < 1) a.digits = 1;
    return a;
}

// 10^n, computed the same way on every platform.
double Pow10(int n) {
    if (n < 0) return 1.0 / Pow10(-n);
    double r = 1.0;
    for (int i = 0; i < n && i < 400; ++i)
        r *= 10.0;
    return r;
}

// Largest k with 10^k <= v (v > 0), exact at powers of ten.
int FloorLog10(double v) {
    int k = static_cast<int>(std::floor(std::log10(v)));
    while (Pow10(k + 1) <= v && k < 400)
        ++k;
    while (Pow10(k) > v && k > -400)
        --k;
    return k;
}

// A decimal text read as C's "%lf" reads it in the "C" locale: leading white
// space, an optional sign, then the longest number. False when no number.
bool ReadDouble(const char* text, double* value) {
    if (!text) return false;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' || *text == '\v')
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
        if (*text == '-' || *text == '+') return false;
    }
    double v = 0;
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, v, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument) return false;
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small: infinity, or zero for a negative exponent.
        const std::string number(text, result.ptr);
        const size_t exp = number.find_first_of("eE");
        v = exp != std::string::npos && exp + 1 < number.size() && number[exp + 1] == '-' ? 0.0 : HUGE_VAL;
    }
    *value = negative ? -v : v;
    return true;
}

// The value written as "%lf" does in the "C" locale.
std::string FixedSix(double value) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc()) return std::string();
    return std::string(buffer, result.ptr);
}

} // namespace

void kvRealNum::Parse(const char* text) {
    const std::string t = text ? text : "";
    const DigitAnalysis a = Analyse(t);
    double v = 0;
    if (t.empty())
        m_value = 0;
    else
        m_value = ReadDouble(t.c_str(), &v) ? v : kvRealNum_Undefined;
    m_text.clear();
    SetPrecisionFromDigits(a.digits);
}

int kvRealNum::Exponent10() const {
    const double v = std::fabs(m_value);
    if (!(v >= 1e-50) || std::isinf(v)) return 0;
    const int k = FloorLog10(v);
    if (v > 1) return k;
    // Below 1 a value within a hair of the next power counts as that power.
    if (Pow10(k) != v && std::log10(v) - k > 0.99999999) return k + 1;
    return k;
}

void kvRealNum::SetPrecisionFromDigits(int digits) {
    m_precision = Pow10(Exponent10() - digits + 1);
}

int kvRealNum::SignificantDigits() const {
    if (m_precision == 0) return 1000;
    const double v = std::fabs(m_value);
    if (!(v > 1e-50)) return m_precision < 5 ? 1 : 0;
    const double x = 1e-7 - std::log10(m_precision / v);
    const int n = static_cast<int>(x > 0 ? x + 0.99999999 : x - 0.99999999);
    return n < 0 ? 0 : n;
}

void kvRealNum::SetUndefined() {
    m_value = kvRealNum_Undefined;
    m_precision = 0;
    m_text.clear();
}

kvRealNum& kvRealNum::operator+=(const kvRealNum& other) {
    if (!IsDefined() || !other.IsDefined()) {
        SetUndefined();
        return *this;
    }
    m_value += other.m_value;
    m_precision += other.m_precision;
    m_text.clear();
    return *this;
}

kvRealNum& kvRealNum::operator-=(const kvRealNum& other) {
    if (!IsDefined() || !other.IsDefined()) {
        SetUndefined();
        return *this;
    }
    m_value -= other.m_value;
    m_precision += other.m_precision;
    m_text.clear();
    return *this;
}

kvRealNum& kvRealNum::operator*=(const kvRealNum& other) {
    if (!IsDefined() || !other.IsDefined()) {
        SetUndefined();
        return *this;
    }
    const double u = m_value, v = other.m_value;
    m_precision = std::fabs(u) * other.m_precision + std::fabs(v) * m_precision;
    m_value = u * v;
    m_text.clear();
    return *this;
}

kvRealNum& kvRealNum::operator/=(const kvRealNum& other) {
    if (!IsDefined() || !other.IsDefined() || std::fabs(other.m_value) < 1e-50) {
        SetUndefined();
        return *this;
    }
    const double u = m_value, v = other.m_value;
    m_precision = (std::fabs(v) * m_precision + std::fabs(u) * other.m_precision) / (v * v);
    m_value = u / v;
    m_text.clear();
    return *this;
}

kvRealNum kvRealNum::operator-() const {
    kvRealNum r(*this);
    if (IsDefined()) {
        r.m_value = -m_value;
        r.m_text.clear();
    }
    return r;
}

bool kvRealNum::operator==(const kvRealNum& other) const {
    if (m_value == other.m_value && m_precision == other.m_precision) return true;
    return std::fabs(m_precision - other.m_precision) <= 1e-5 && std::fabs(m_value - other.m_value) <= 1e-5;
}

kvRealNum operator+(const kvRealNum& a, const kvRealNum& b) {
    return kvRealNum(a) += b;
}
kvRealNum operator-(const kvRealNum& a, const kvRealNum& b) {
    return kvRealNum(a) -= b;
}
kvRealNum operator*(const kvRealNum& a, const kvRealNum& b) {
    return kvRealNum(a) *= b;
}
kvRealNum operator/(const kvRealNum& a, const kvRealNum& b) {
    return kvRealNum(a) /= b;
}
kvRealNum operator+(double a, const kvRealNum& b) {
    return kvRealNum(a) += b;
}
kvRealNum operator-(double a, const kvRealNum& b) {
    return kvRealNum(a) -= b;
}
kvRealNum operator*(double a, const kvRealNum& b) {
    return kvRealNum(a) *= b;
}
kvRealNum operator/(double a, const kvRealNum& b) {
    return kvRealNum(a) /= b;
}
kvRealNum operator+(int a, const kvRealNum& b) {
    return kvRealNum(a) += b;
}
kvRealNum operator-(int a, const kvRealNum& b) {
    return kvRealNum(a) -= b;
}
kvRealNum operator*(int a, const kvRealNum& b) {
    return kvRealNum(a) *= b;
}
kvRealNum operator/(int a, const kvRealNum& b) {
    return kvRealNum(a) /= b;
}

namespace {

// Adds one to the digit before index r, carrying through nines; a carry out
// of the leading digit puts a '1' in front (after a sign). Returns whether
// the text grew.
bool RoundUpBefore(std::string& t, int r) {
    for (int i = r - 1; i >= 0; --i) {
        const char c = t[static_cast<size_t>(i)];
        if (c == '.') continue;
        if (c == '9') {
            t[static_cast<size_t>(i)] = '0';
            continue;
        }
        if (c >= '0' && c <= '8') {
            t[static_cast<size_t>(i)] = static_cast<char>(c + 1);
            return false;
        }
        t.insert(static_cast<size_t>(i) + 1, 1, '1'); // passed the digits: after the sign
        return true;
    }
    t.insert(0, 1, '1');
    return true;
}

} // namespace

std::string kvRealNum_ToText(double value, int digits) {
    if (value == kvRealNum_Undefined) return std::string();
    std::string t = FixedSix(value);
    if (value == 0 || digits <= 0) return t;
    const DigitAnalysis a = Analyse(t);
    const int s = a.digits - digits;
    if (s == 0 || s < -5) return t;
    if (s < 0) {
        t.insert(static_cast<size_t>(a.last) + 1, static_cast<size_t>(-s), '0');
        return t;
    }
    const int n = a.last - s + 1;
    int r = n, z1 = -1, z2 = -2, k = -1, e = -1;
    if (a.point == -1) {
        z1 = n;
        z2 = a.last;
    } else if (a.point < n) {
        k = n;
        e = a.last;
    } else {
        r = n - 1;
        z1 = n - 1;
        z2 = a.point - 1;
        k = a.point;
        e = a.last;
    }
    if (r >= 0 && r < static_cast<int>(t.size()) && t[static_cast<size_t>(r)] >= '5' &&
        t[static_cast<size_t>(r)] <= '9' && RoundUpBefore(t, r)) {
        ++z1, ++z2;
        if (k >= 0) ++k, ++e;
    }
    for (int i = std::max(z1, 0); i <= z2 && i < static_cast<int>(t.size()); ++i)
        t[static_cast<size_t>(i)] = '0';
    if (k >= 0 && k <= e && k < static_cast<int>(t.size()))
        t.erase(static_cast<size_t>(k), static_cast<size_t>(e - k + 1));
    return t;
}
