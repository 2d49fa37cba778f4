/*
 * Turns stored numbers into report text and back, converts measured values between unit codes, and
 * sorts key arrays together with a companion array. Number formatting ends in one of two helpers,
 * fixed point or scientific, which print independently of the locale. Unit conversion computes in
 * long double through small guarded functions, so a zero divisor or the logarithm of a
 * non-positive value raises EMathError instead of spreading an infinity. The sorts share one Shell
 * sort template and differ in their comparison, which also decides what happens to equal keys.
 */
#include "propengine/TextUtilities.h"

#include "propengine/EngineErrors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace propengine {

namespace {

std::string FixedText(long double value, int decimals)
{
    // The largest double has 309 digits before the point; with sign and point, 400 characters
    // leave room for up to 89 decimals.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

// Rounds to five significant digits: d.dddd, an exponent, then trims.
std::string ScientificText(long double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::scientific, 4);
    // The printed form is like 1.2346e-04. Trimming keeps at least one decimal and the exponent
    // loses its leading zeros, so 0.000123456 becomes 1.2346E-4, and 1.5, with exponent 0, stays
    // 1.5.
    const std::string text(buffer, result.ptr);
    const size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    const int exponent = std::atoi(text.c_str() + e + 1);
    const size_t point = mantissa.find('.');
    while (mantissa.size() > point + 2 && mantissa.back() == '0') mantissa.pop_back();
    if (exponent == 0) return mantissa;
    return mantissa + "E" + (exponent < 0 ? "-" : "+") + std::to_string(std::abs(exponent));
}

const long double kLn10 = std::log(10.0L);

long double PowerOfTen(long double v) { return std::exp(v * kLn10); }

long double Log10(long double x)
{
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(x > 0)) throw EMathError("Invalid floating point operation");
    return std::log(x) / kLn10;
}

long double Reciprocal(long double x)
{
    if (x == 0) throw EMathError("Floating point division by zero");
    return 1 / x;
}

long double Quotient(long double a, long double b)
{
    if (b == 0) throw EMathError("Floating point division by zero");
    return a / b;
}

// Pressure: 760 mm Hg and 1 atm are 101325 Pa.
constexpr long double kPascalPerAtmosphere = 101325.0L;
constexpr long double kPascalPerMmHg = 101325.0L / 760.0L;
// 1 / (R T) at 298.15 K with R = 8.206e-5 atm m3 / (mol K).
constexpr long double kUnitlessPerAtmCubicMetre = 40.87273256983342L;
// The reciprocal of the constant above, about 0.024466, so conversions to and from the logarithmic
// unit 3 undo each other.
constexpr long double kGasConstantTimesT = 8.206e-5L * 298.15L;

template <typename Key, typename Carried, typename OutOfOrder>
void ShellSort(int32_t n, Key* keys, Carried* carried, OutOfOrder outOfOrder)
{
    // keys[i - 1] is entry i.
    for (int32_t g = n / 2; g > 0; g /= 2) {
        // c stops at n - g, which keeps the partner i + g within the n entries. With n of 0 or 1
        // the first gap is 0 and nothing is touched.
        for (int32_t c = 1; c <= n - g; ++c) {
            int32_t i = c;
            do {
                if (!outOfOrder(keys[i - 1], keys[i + g - 1])) break;
                std::swap(keys[i - 1], keys[i + g - 1]);
                std::swap(carried[i - 1], carried[i + g - 1]);
                // Stepping back by the gap guarantees an end even when the comparison also swaps
                // equal keys.
                i -= g;
            } while (i > 0);
        }
    }
}

// Compares bytes as unsigned, so characters above 127 sort after the ASCII ones whatever the
// signedness of char. When one text begins the other, the longer is greater: CC comes after C.
template <int N> bool TextGreater(const ShortText<N>& a, const ShortText<N>& b)
{
    const int common = std::min(a.Length(), b.Length());
    for (int k = 0; k < common; ++k) {
        const auto x = static_cast<unsigned char>(a[k]);
        const auto y = static_cast<unsigned char>(b[k]);
        if (x != y) return x > y;
    }
    return a.Length() > b.Length();
}

} // namespace

// The width is a minimum: 42 in width 5 gets three spaces, while a longer number is printed whole.
std::string IntToStrPadded(int32_t number, uint8_t width)
{
    std::string text = std::to_string(number);
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

std::string FormatRealValue(Real6 value, uint8_t width, uint8_t decimals)
{
    std::string text = FixedText(value.Value(), decimals);
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

// The number of decimals shrinks as the magnitude grows: 123.456 gives 123.46 and 0.05 gives
// 0.0500. Nonzero magnitudes up to 0.000999 fall through to scientific form, so 0.0005 gives
// 5.0E-4. Zero needs its own exit, or it would print as 0.0.
std::string FormatValueText(bool scientific, Real6 value)
{
    const long double v = value.Value();
    if (!scientific) {
        if (v == 0) return "0";
        const long double a = std::fabs(v);
        int decimals = 0;
        if (a > 9999.99999L) decimals = 1;
        else if (a > 99.99999L) decimals = 2;
        else if (a > 0.099999L) decimals = 3;
        else if (a > 0.009999L) decimals = 4;
        else if (a > 0.000999L) decimals = 5;
        if (decimals > 0) return FormatRealValue(value, 1, static_cast<uint8_t>(decimals));
    }
    return ScientificText(v);
}

// Leaves value untouched on failure. Leading spaces are accepted, trailing ones are not.
bool ParseReal(std::string_view text, double& value)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The sign is consumed above because from_chars takes no plus. Requiring a digit or point here
    // keeps out a second sign and the words inf and nan, which from_chars would accept.
    if (i >= text.size() || !((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) return false;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    double parsed = 0;
    const auto [end, error] = std::from_chars(first, last, parsed, std::chars_format::general);
    if (error != std::errc() || end != last) return false;
    value = negative ? -parsed : parsed;
    return true;
}

void AddLine(std::string_view line, std::string& report)
{
    report.append(line);
    report.push_back('\n');
}

void AddText(std::string_view piece, std::string& report) { report.append(piece); }

void ConvertStoredUnits(int32_t from, int32_t to, Real6 value, Real6 molecularWeight, Real6& result)
{
    const long double v = value.Value();
    const long double m = molecularWeight.Value();
    long double t = 0;
    // Units are single digits; a database may hold any number in their place.
    if (from < 0 || from > 9 || to < 0 || to > 9) return;
    // The pair is read as a two-digit number, hence the range check: units 0 and 27 would
    // otherwise look like 2 to 7. Equal units have no case and leave result unchanged.
    switch (from * 10 + to) {
    case 16: result = Real6::From(v * kPascalPerMmHg); break;
    case 61: result = Real6::From(v / kPascalPerMmHg); break;
    case 27: result = Real6::From(Quotient(v, m)); break;
    // Agrees with 2 to 7 followed by 7 to 8: value 180 with weight 180 gives 180 / 180000 = 0.001,
    // hence 3. Case 82 leads from 3 back to 180.
    case 28:
        t = Stored(Quotient(v, m * 1000));
        result = Real6::From(-Log10(t));
        break;
    case 34:
        t = Stored(PowerOfTen(v));
        t = Stored(t * kUnitlessPerAtmCubicMetre);
        result = Real6::From(Reciprocal(t));
        break;
    // Same steps as 3 to 4, then atmospheres to pascals: value 0 gives 0.024466 and then about
    // 2479.
    case 35:
        t = Stored(PowerOfTen(v));
        t = Stored(t * kUnitlessPerAtmCubicMetre);
        t = Stored(Reciprocal(t));
        result = Real6::From(t * kPascalPerAtmosphere);
        break;
    case 43:
        t = Stored(Reciprocal(v));
        t = Stored(t * kGasConstantTimesT);
        result = Real6::From(Log10(t));
        break;
    case 45: result = Real6::From(v * kPascalPerAtmosphere); break;
    case 53:
        t = Stored(v / kPascalPerAtmosphere);
        t = Stored(Reciprocal(t));
        t = Stored(t * kGasConstantTimesT);
        result = Real6::From(Log10(t));
        break;
    case 54: result = Real6::From(v / kPascalPerAtmosphere); break;
    case 72: result = Real6::From(v * m); break;
    case 78:
        t = Stored(v * 0.001L);
        result = Real6::From(-Log10(t));
        break;
    case 82:
        t = Stored(PowerOfTen(-v));
        result = Real6::From(t * (m * 1000));
        break;
    case 87:
        t = Stored(PowerOfTen(-v));
        result = Real6::From(t * 1000);
        break;
    default:
        break;
    }
}

// The search starts after the given number, so passing the last result back steps through a set:
// {3, 7} yields 3, 7, then 0. Since 0 means the end, member 0 is not reported. The int counter
// lets upTo be 255 without wrapping.
uint8_t NextElement(ByteSet set, uint8_t after, uint8_t upTo)
{
    for (int m = after + 1; m <= upTo; ++m)
        if (set.Contains(m)) return static_cast<uint8_t>(m);
    return 0;
}

uint8_t TestBit(uint16_t word, uint8_t n) { return n < 16 ? static_cast<uint8_t>((word >> n) & 1) : 0; }

void SetBit(uint16_t& word, uint8_t n)
{
    // Adding equals setting only while the bit is clear; adding bit 2 to a word of 4 again would
    // carry to 8.
    if (n < 16 && TestBit(word, n) == 0) word = static_cast<uint16_t>(word + (1u << n));
}

void SortIntegersDescending(int32_t n, int16_t* keys, int16_t* carried)
{
    // The >= also swaps equal keys, so ties change the order of the carried entries: keys 3, 3
    // with 1, 2 come out with 2, 1. A strict comparison would give a different carried order.
    ShellSort(n, keys, carried, [](int16_t a, int16_t b) { return b >= a; });
}

void SortIntegersAscending(int32_t n, int16_t* keys, int16_t* carried)
{
    ShellSort(n, keys, carried, [](int16_t a, int16_t b) { return b < a; });
}

void SortShortTexts(int32_t n, ShortText<20>* keys, int16_t* carried)
{
    ShellSort(n, keys, carried, [](const ShortText<20>& a, const ShortText<20>& b) { return TextGreater(a, b); });
}

void SortLongTexts(int32_t n, ShortText<250>* keys, uint8_t* carried)
{
    ShellSort(n, keys, carried, [](const ShortText<250>& a, const ShortText<250>& b) { return TextGreater(a, b); });
}

void SortBytesDescending(uint8_t n, uint8_t* keys, uint8_t* carried)
{
    ShellSort(static_cast<int32_t>(n), keys, carried, [](uint8_t a, uint8_t b) { return b >= a; });
}

} // namespace propengine
