// The text forms of SVXML: the newline text, escaping, number formatting and
// parsing, hexadecimal bytes, line ends, and the attribute writers.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "interchange/SVXTypes.h"

// Written after every element name and attribute; CR LF unless set otherwise.
extern std::string SVXNewline;
void SVXSetNewline(const std::string& newline);
// Sets it from the code the "Text File EOL" preference keeps: 0 carriage return, 1 line feed,
// 2 carriage return and line feed; any other value leaves it unchanged.
void SVXSetNewlineCode(int32_t code);

// Writes text with the XML entities, and CR, LF and tab as character
// references so that XML's line-end and attribute normalisation keeps them.
void SVXWriteEscaped(std::ostream& out, const std::string& text);
// Writes a text of the document's code page as an XML value: UTF-8 and
// escaped, or "|x|" and hexadecimal bytes when it holds control characters
// XML cannot carry (or itself begins with "|x|").
void SVXWriteTextValue(std::ostream& out, const std::string& text);
// Reads a value written by SVXWriteTextValue back into the code page.
std::string SVXReadTextValue(const std::string& value);

std::string SVXFormatNumber(double value, int decimals);
std::string SVXFormatFixed(int32_t value);           // 16.16 value, two decimals
std::string SVXFormatDefault(double value);          // six significant digits

// Locale-independent forms of atoi and atof (0 when nothing parses).
int32_t SVXAtoi(const std::string& text);
double SVXAtof(const std::string& text);
// A double as a 32-bit integer, truncated toward zero and saturated.
int32_t SVXTruncate(double value);
// Points (atof) as a 16.16 value.
int32_t SVXParseFixed(const std::string& text);

SVXPoint SVXParsePoint(const std::string& text);
SVXPoint3D SVXParsePoint3D(const std::string& text);
SVXRect SVXParseRect(const std::string& text);
// Numbers read one after another until the text gives no more.
std::vector<double> SVXParseNumbers(const std::string& text);

std::string SVXHexToBytes(const std::string& text);
std::string SVXBytesToHex(const std::string& bytes);

// Rewrites the line ends of a text in place to SVXNewline.
void SVXConvertLineEnds(std::string& text);

// Attribute writers: a blank, the name, ="value" and the newline text.
void SVXWriteAttribute(std::ostream& out, const std::string& name, const std::string& value);
void SVXWriteTextAttribute(std::ostream& out, uint16_t tag, const std::string& text);
void SVXWriteFixedAttribute(std::ostream& out, uint16_t tag, int32_t value);
void SVXWritePointAttribute(std::ostream& out, uint16_t tag, const SVXPoint& point);
void SVXWritePoint3DAttribute(std::ostream& out, uint16_t tag, const SVXPoint3D& point);
void SVXWriteRectAttribute(std::ostream& out, uint16_t tag, const SVXRect& rect);
void SVXWriteIntAttribute(std::ostream& out, uint16_t tag, int64_t value);
void SVXWriteNumberAttribute(std::ostream& out, uint16_t tag, double value);
void SVXWriteFlagAttribute(std::ostream& out, uint16_t tag);

// "yes" or "true".
bool SVXParseYes(const std::string& text);
