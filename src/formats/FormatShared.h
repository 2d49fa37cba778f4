// What the readers and writers of other programs' structure formats share:
// the exception of the binary formats, text-field parsers, the line reader
// step, the current date, and two computations on interchange nodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <map>
#include <stdexcept>
#include <string>

class SVXBond;
class SVXNode;

// Raised by the binary formats; the message is the whole payload and is
// shown to the user.
class ffBinaryError : public std::runtime_error {
public:
    explicit ffBinaryError(const std::string& message) : std::runtime_error(message) {}
};

// Integer value of text[start .. start + count - 1] (count npos: to the end).
// Digits accumulate, every other character is skipped, a '-' met while the
// value is still 0 makes the result negative. 0 for a range past the end.
int32_t Str_ParseInt(const std::string& text, size_t start, size_t count = std::string::npos);

// Decimal value of such a range: digits build a numerator, '.' starts the
// fraction, each '-' negates the divisor. 0 for a range past the end.
double Str_ParseReal(const std::string& text, size_t start, size_t count = std::string::npos);

// Reads the next line, without its line feed (which is consumed) and without
// one carriage return before it, into text.
void Stream_ReadLine(std::istream& in, std::string& text);

// Local date and time fields, filled by Date_Now.
struct DateRecord {
    int16_t year = 0;  // four digits
    int16_t month = 1; // 1..12
    int16_t day = 1;
    int16_t hour = 0;
    int16_t minute = 0;
    int16_t second = 0;
    int16_t dayOfWeek = 0; // 0 Sunday
};

// The current local time from the host clock; the record is left as it was
// when the conversion fails.
void Date_Now(DateRecord& date);

// "JAN" .. "DEC" for the record's month; months outside 1..12 are clamped.
std::string Date_MonthAbbrev(const DateRecord& date);

// Integer charge of a node (its Charge is the charge times 2^24), rounded.
int32_t SVXNode_IntegerCharge(const SVXNode& node);

// The node's bond-order sum plus its NumHydrogens; with useValences (and no
// NumHydrogens, no AbnormalValence) the implied valence instead: the smallest
// allowed valence of the element (isoelectronic element when charged) not
// below the sum, -1 when there is none.
int32_t SVXNode_ValenceSum(const SVXNode& node, bool useValences);
// The same, the bonds found in kekule (a Kekule form of aromatic bonds) counted at the order it
// gives them.
int32_t SVXNode_ValenceSum(const SVXNode& node, bool useValences, const std::map<const SVXBond*, int32_t>& kekule);

// Direction in radians in [0, 2 pi) of the widest gap between the node's
// neighbours (interchange coordinates, y downward). distance, when given,
// receives the median neighbour distance truncated to an integer, gap the
// width of the widest gap. A node without neighbours opens straight up
// (3 pi / 2) with the standard bond length and a full turn as gap.
double SVXNode_OpenDirection(const SVXNode& node, int32_t* distance = nullptr, double* gap = nullptr);

// The standard bond length in interchange units (14.4 points, 16.16 fixed).
constexpr int32_t kStandardBondLengthSVX = 943718;
