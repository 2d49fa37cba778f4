/*
 * Converts lengths between internal units and the text of a number field, and writes plain
 * fixed-point numbers. Formatting divides by the unit's factor, writes the digits with ".", puts
 * in the locale's separator and trims zeros before the suffix goes on. Parsing runs the other way:
 * it lowers the case, turns the separator into ".", reads the leading number and takes the unit
 * from the first letter onwards. The shorter overloads take the unit and separators from one
 * shared environment object, so a change there affects the next call.
 */
#include "text/portable/NumberText.h"

#include <charconv>
#include <cmath>

namespace {

// Internal units in one display unit: a point is 1440 / 72 = 20, and a pica is 12 points, 240.
constexpr double kPerInch = 1440.0;
constexpr double kPerCentimetre = 1440.0 / 2.54;
constexpr double kPerPoint = 20.0;
constexpr double kPerPica = 240.0;

// Fixed notation with the decimals, always with "." (independent of the C library's locale).
std::string Fixed(double value, int32_t decimals) {
    // The largest double has 309 digits before the point, so sign, point and the at most nine
    // decimals asked for here still fit.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return "0";
    return std::string(buffer, result.ptr);
}

// Removes trailing zeros after the decimal separator, and the separator when nothing follows.
void TrimZeros(std::string& text, char decimal) {
    const size_t separator = text.find(decimal);
    // Without a separator the zeros belong to a whole number: "100" must stay "100".
    if (separator == std::string::npos) return;
    size_t end = text.size();
    while (end > separator + 1 && text[end - 1] == '0') --end;
    // Everything after the separator was zeros, so it goes too: "3.00" becomes "3", while "2.50"
    // stops at "2.5".
    if (end == separator + 1) --end;
    text.erase(end);
}

void Localize(std::string& text, char decimal) {
    const size_t point = text.find('.');
    if (point != std::string::npos) text[point] = decimal;
}

// Reads a number at the start of the text as the C library's %f does (leading blanks, a sign);
// 0 when there is none. False when the number is out of range.
bool ReadNumber(const std::string& text, double& value) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    bool negative = false;
    // std::from_chars accepts neither leading blanks nor "+", so both are consumed by hand first.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    value = 0.0;
    if (i >= text.size()) return true;
    const char* first = text.data() + i;
    const auto result = std::from_chars(first, text.data() + text.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) return false;
    if (result.ec != std::errc()) {
        value = 0.0;
        return true;
    }
    // Negating a zero gives -0.0, which keeps the sign of "-0p6" for the signbit test in
    // NumberText_Parse.
    if (negative) value = -value;
    return true;
}

// The points inside a pica notation ("6" of "7p6"): blanks, digits with an optional "." and more
// digits, blanks. False for anything else.
bool ReadPicaPoints(const std::string& rest, double& points) {
    size_t first = rest.find_first_not_of(' ');
    if (first == std::string::npos) {
        points = 0.0;
        return true;
    }
    size_t last = rest.find_last_not_of(' ');
    const std::string number = rest.substr(first, last - first + 1);
    bool point = false, digit = false;
    // Every character is checked first because std::from_chars would stop quietly at the first
    // foreign one and accept "6x" as 6.
    for (char c : number) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    if (!digit) return false;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), points,
                                        std::chars_format::fixed);
    return result.ec == std::errc();
}

double PerUnit(int32_t unit) {
    switch (unit) {
    case LengthUnit::Inches: return kPerInch;
    case LengthUnit::Centimetres: return kPerCentimetre;
    case LengthUnit::Points: return kPerPoint;
    case LengthUnit::Picas: return kPerPica;
    default: return 1.0;
    }
}

struct UnitName {
    const char* name;
    int32_t unit;
};

// Names are compared whole and in lower case. Picas are absent because their "p" is followed by
// the points, which NumberText_Parse reads separately.
constexpr UnitName kUnitNames[] = {
    {"in", LengthUnit::Inches},
    {"cm", LengthUnit::Centimetres},
    {"pt", LengthUnit::Points},
    {"iu", LengthUnit::Internal},
};

} // namespace

NumberTextEnvironment& NumberText_Environment() {
    static NumberTextEnvironment environment;
    return environment;
}

std::string NumberText_Format(double length, int32_t units, const NumberSeparators& separators) {
    std::string text;
    const char* suffix = "";
    switch (units) {
    case LengthUnit::Inches: text = Fixed(length / kPerInch, 4), suffix = " in"; break;
    case LengthUnit::Centimetres: text = Fixed(length / kPerCentimetre, 3), suffix = " cm"; break;
    case LengthUnit::Points: text = Fixed(length / kPerPoint, 2), suffix = " pt"; break;
    case LengthUnit::Picas: {
        // Whole picas, then the remainder in twelfths: 1800 / 240 = 7.5 gives "7p6.00", later
        // trimmed to "7p6". The sign shows on the whole part alone, hence fabs.
        const double picas = length / kPerPica;
        const double whole = std::trunc(picas);
        text = Fixed(whole, 0) + "p" + Fixed(std::fabs(picas - whole) * 12.0, 2);
        break;
    }
    default: text = Fixed(length, 0), suffix = " iu"; break;
    }
    // Localizing comes first because TrimZeros looks for the locale's separator. The suffix is
    // added last, since zeros are trimmed from the end of the text.
    Localize(text, separators.decimal);
    TrimZeros(text, separators.decimal);
    return text + suffix;
}

int32_t NumberText_Units() {
    const NumberTextEnvironment& environment = NumberText_Environment();
    const int32_t source = environment.unitsSource ? environment.unitsSource() : 0;
    // A source that answers 0 falls back to the stored units, although 0 is also the code for
    // internal units.
    return source != 0 ? source : environment.units;
}

std::string NumberText_Format(double length) {
    return NumberText_Format(length, NumberText_Units(), NumberText_Environment().separators);
}

bool NumberText_Parse(const std::string& input, int32_t defaultUnit, double& length,
                      const NumberSeparators& separators) {
    std::string text = input;
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const size_t separator = text.find(separators.decimal);
    if (separator != std::string::npos) text[separator] = '.';
    // Set before the checks, so each failing return below leaves length at 0.
    length = 0.0;
    if (text.empty()) return false;
    double value = 0.0;
    if (!ReadNumber(text, value)) return false;
    int32_t unit = defaultUnit;
    const size_t letter = text.find_first_of("abcdefghijklmnopqrstuvwxyz");
    if (letter != std::string::npos) {
        const std::string name = text.substr(letter);
        bool known = false;
        for (const UnitName& row : kUnitNames)
            if (name == row.name) unit = row.unit, known = true;
        if (!known) {
            double points = 0.0;
            if (name[0] != 'p' || !ReadPicaPoints(name.substr(1), points)) return false;
            // signbit rather than a comparison with 0, so "-0p6" becomes -0.5 picas, or -120
            // internal units.
            value += (std::signbit(value) ? -points : points) / 12.0; // "-7p6" is minus 7.5 picas
            unit = LengthUnit::Picas;
        }
    }
    length = value * PerUnit(unit);
    return true;
}

bool NumberText_Parse(const std::string& text, int32_t defaultUnit, double& length) {
    return NumberText_Parse(text, defaultUnit, length, NumberText_Environment().separators);
}

std::string NumberText_FormatFixed(int32_t decimals, double value, const NumberSeparators& separators) {
    if (decimals < 0) decimals = 0;
    if (decimals > 9) decimals = 9;
    std::string text = Fixed(value, decimals);
    Localize(text, separators.decimal); // fixed notation holds no thousands or list separator
    return text;
}

std::string NumberText_FormatFixed(int32_t decimals, double value) {
    return NumberText_FormatFixed(decimals, value, NumberText_Environment().separators);
}
