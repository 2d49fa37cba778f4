// Number parsing, typed number formatting into std::string, and the core's
// small text routines (lines, padding, printable tests, bracket groups, word
// search, case, bit fields, equality). Also the core's angle constants.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

// The core's pi (eight significant digits, not full precision) and the
// values derived from it; the core's geometry uses exactly these.
constexpr double kvPi = 3.1415927;
constexpr double kvTwoPi = 2 * kvPi;
constexpr double kvDegToRad = kvPi * (1.0 / 180);

// --- Parsing (a fallback instead of a failure) ---------------------------

// An optional '-' (only with more characters after it), then digits only.
bool kvIsIntegerText(const char* text);
// Non-empty and all decimal digits.
bool kvIsDigitsText(const char* text);
// A real number with nothing after it.
bool kvIsRealText(const char* text);
// Digits (optionally negative) or a "0x"/"0X" hexadecimal number; returns
// whether a value was stored.
bool kvParseInteger(const char* text, int* out);
// Decimal integer; 0 for null, empty or unreadable text. Values beyond the
// 32-bit range are clamped, so the result is the same on every platform.
long kvParseLong(const char* text);
// Single precision; 0 for null, empty or unreadable text.
float kvParseFloat(const char* text);
// 0 for null or empty text, kvRealNum_Undefined for unreadable text.
double kvParseDouble(const char* text);

// --- Formatting (typed: the value's own type decides how it is read) ------

std::string kvFormatInt(const char* format, int value);
std::string kvFormatLong(const char* format, long value);
std::string kvFormatIntPair(const char* format, int32_t first, int32_t second);
// A double with a real conversion (in place of passing it in two halves).
std::string kvFormatDouble(const char* format, double value);
// With a format: the format applied to the value. Without: "0" for 0, else
// the high and the low 32-bit halves as eight upper-case hex digits each.
std::string kvFormatInt64(const char* format, int64_t value);
// kvFormatLong of value when low <= value <= high; otherwise as many fill
// characters as the format produces for the number 1.
std::string kvFormatInRange(long value, const char* format, char fill, long low, long high);

// --- Lines and padding ----------------------------------------------------

// Reads one line of at most 511 characters (a longer line continues in the
// next read) and drops one trailing carriage return. False at the end.
bool kvReadLine(std::istream& in, std::string& line);
bool kvIsLineEnd(char c);
// Only white space before the end of the line (zero or '\n').
bool kvIsBlankLine(const char* text);
// Resizes to length, or for -1 cuts at the first zero character.
void kvSetLength(std::string& text, int length);
std::string kvPadRight(const std::string& text, int width, char fill = ' ');
std::string kvPadLeft(const std::string& text, int width, char fill = ' ');
// Fills a C buffer (of at least width + 1 characters) from its current
// length up to width and terminates it at width; stores width in length.
void kvPadBuffer(char* text, int width, int* length, char fill);

// --- Tests and searches ---------------------------------------------------

// Each of the first maxLength characters is between blank and tilde (or a
// tab, line feed or carriage return when line breaks are allowed).
bool kvIsPrintableText(const char* text, bool allowLineBreaks, int maxLength);
bool kvIsPrintableText(const std::string& text, bool allowLineBreaks, int maxLength);

// The first '(', '{' or '[' of the text, or null.
const char* kvFindGroupStart(const char* text);
char* kvFindGroupEnd(char* text);
// The bracket that closes the first bracket group (kinds are counted apart,
// not matched), or null.
const char* kvFindGroupEnd(const char* text);
char* kvFindGroupStart(char* text);

// The first occurrence of needle in haystack (a pointer into haystack), or
// null; wholeWord rejects matches inside words.
const char* kvFindWord(const char* haystack, const char* needle, bool caseSensitive, bool wholeWord,
                       const char* extraWordChars = nullptr);

// Copy with a-z made upper case (ASCII only); returns out.
std::string& kvToUpper(const std::string& text, std::string& out);
bool kvIsWordChar(char c, const char* extraWordChars = nullptr);
bool kvIsAlnum(char c);

// The count bits of value whose highest bit is highBit, shifted down to bit 0.
uint16_t kvBits16(uint16_t value, int highBit, int count);
uint32_t kvBits32(uint32_t value, int highBit, int count);

double kvDistance(int x1, int y1, int x2, int y2);

// Equality of texts; a null text counts as empty.
bool kvStrEqual(const std::string& a, const char* b);
bool kvStrNotEqual(const std::string& a, const char* b);
bool kvStr_Equal(const char* a, const std::string& b);
