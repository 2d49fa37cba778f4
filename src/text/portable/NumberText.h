// Number fields with units: lengths (internal units, 1440 to the inch) shown in the user's unit
// and read back from what the user typed, with or without a unit, and fixed-point numbers in
// the user's locale.
#pragma once

#include <cstdint>
#include <string>

// Unit codes of the Units preference; any other code stands for internal units.
namespace LengthUnit {
constexpr int32_t Inches = 1;
constexpr int32_t Centimetres = 2;
constexpr int32_t Points = 3;
constexpr int32_t Picas = 4;
constexpr int32_t Internal = 0;
} // namespace LengthUnit

// The separators of the user's locale.
struct NumberSeparators {
    char decimal = '.';
    char thousands = ',';
    char list = ';';
};

// What the one-argument forms read: the Units preference and the locale's separators, which
// the settings layer keeps up to date. The program installs unitsSource, which answers the Units
// preference itself (one place holds it, whoever changes it); units applies while there is no
// source or the source answers 0 (preferences not read yet).
struct NumberTextEnvironment {
    int32_t units = LengthUnit::Points;
    NumberSeparators separators;
    int32_t (*unitsSource)() = nullptr;
};
NumberTextEnvironment& NumberText_Environment();
// The unit that lengths are shown and read in when no unit is given.
int32_t NumberText_Units();

std::string NumberText_Format(double length, int32_t units, const NumberSeparators& separators);
std::string NumberText_Format(double length);

// True with the length in internal units; false (length 0 for an empty text) when the text is
// not a number with an acceptable unit. defaultUnit applies to a number without unit letters.
bool NumberText_Parse(const std::string& text, int32_t defaultUnit, double& length,
                      const NumberSeparators& separators);
bool NumberText_Parse(const std::string& text, int32_t defaultUnit, double& length);

// Fixed notation with decimals clamped to 0..9, localised.
std::string NumberText_FormatFixed(int32_t decimals, double value, const NumberSeparators& separators);
std::string NumberText_FormatFixed(int32_t decimals, double value);
