// The message table and the shared text operations of the property engine:
// number formatting and parsing, report lines, unit conversion of measured
// values, the Shell sorts of the canonical code and small bit operations.
#pragma once

#include "propengine/ByteSet.h"
#include "propengine/Real6.h"
#include "propengine/ShortText.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace propengine {

constexpr int kMessageCount = 116;
// The messages the reader, the splitting and the ring perception note: too many atoms (2), too
// many rings (12), more atoms than the ring perception's 100 (18).
constexpr int16_t kMessageTooManyAtoms = 2, kMessageTooManyRings = 12, kMessageRingAtomLimit = 18;

// Message 1 to 116; the empty text for any other number.
std::string_view GetMessageText(int32_t number);
// Name of unit code 1 to 8 as the reports print it; empty for other codes.
std::string_view UnitName(int32_t code);

// The decimal text, padded with leading spaces to width characters.
std::string IntToStrPadded(int32_t number, uint8_t width);
// Fixed point with exactly decimals digits, right-aligned in width characters.
std::string FormatRealValue(Real6 value, uint8_t width, uint8_t decimals);
// The display text of a measured or estimated value.
std::string FormatValueText(bool scientific, Real6 value);
// True when the whole text is one decimal real number.
bool ParseReal(std::string_view text, double& value);

// report += line + LF.
void AddLine(std::string_view line, std::string& report);
// report += piece.
void AddText(std::string_view piece, std::string& report);

// Converts a value stored in one unit code into another; a pair without a
// conversion leaves result as it was. A logarithm of a value that is not
// positive, a division by zero or an overflow raises EMathError.
void ConvertStoredUnits(int32_t from, int32_t to, Real6 value, Real6 molecularWeight, Real6& result);

// Smallest member m of the set with after < m <= upTo; 0 when there is none.
uint8_t NextElement(ByteSet set, uint8_t after, uint8_t upTo);
uint8_t TestBit(uint16_t word, uint8_t n);
void SetBit(uint16_t& word, uint8_t n);

// Shell sorts of the first n keys, moving the carried entries with them. The
// pointers address the first entry (the arrays' entry 1).
void SortIntegersDescending(int32_t n, int16_t* keys, int16_t* carried);
void SortIntegersAscending(int32_t n, int16_t* keys, int16_t* carried);
void SortShortTexts(int32_t n, ShortText<20>* keys, int16_t* carried);
void SortLongTexts(int32_t n, ShortText<250>* keys, uint8_t* carried);
void SortBytesDescending(uint8_t n, uint8_t* keys, uint8_t* carried);

} // namespace propengine
