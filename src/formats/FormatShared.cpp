/*
 * Helpers that turn fixed-column text into numbers, read lines, supply the local date and derive
 * charge, valence and free direction from a node. The two parsers share one range check, which
 * also resolves an open-ended count. The valence sum adds hydrogens and bond contributions, taking
 * a bond's order from the caller's map before the order table, and may then round up to a valence
 * the element allows. Nothing here keeps state between calls.
 */
#include "formats/FormatShared.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/FileTime.h"
#include "core/kvIsotopes.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXNode.h"

namespace {

constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

// Row of the order table; an order is matched as a whole value, so a combination such as 2 | 128
// needs its own row.
struct OrderValence {
    int32_t order;
    double valence;
};

// Bond orders that count other than 1 toward a valence sum.
const OrderValence kOrderValences[] = {
    {2, 2.0},   {2 | 128, 2.0}, {4, 3.0},   {8, 4.0},    {16, 5.0},   {32, 6.0},   {64, 0.5},
    {128, 1.5}, {256, 2.5},     {512, 3.5}, {1024, 4.5}, {2048, 5.5}, {8192, 0.0}, {16384, 0.0},
};

// An order without a row counts as a single bond, 1.0.
double OrderValenceOf(int32_t order)
{
    for (const OrderValence& row : kOrderValences)
        if (row.order == order) return row.valence;
    return 1.0;
}

// Replaces a count of npos by the length up to the end, so callers can loop to start + count.
// Comparing with size - start avoids a sum that could wrap. A start equal to the size is refused,
// which covers empty text.
bool RangeInside(const std::string& text, size_t start, size_t& count)
{
    if (start >= text.size()) return false;
    if (count == std::string::npos) count = text.size() - start;
    return count <= text.size() - start;
}

// Smallest valence of a count-prefixed ascending list not below value; -1 when none.
int32_t SmallestValenceAtLeast(const ElementValences& list, int32_t value)
{
    // The list must ascend for the first hit to be the smallest: with 3, 5 and a value of 4 the
    // result is 5.
    for (int i = 0; i < list.count && i < ElementValences::kMaxValues; ++i)
        if (list.values[i] >= value) return list.values[i];
    return -1;
}

} // namespace

int32_t Str_ParseInt(const std::string& text, size_t start, size_t count)
{
    if (!RangeInside(text, start, count)) return 0;
    int32_t value = 0;
    bool negative = false;
    for (size_t i = start; i < start + count; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            // The limit keeps the step inside int32_t: at most 214748363 * 10 + 9 = 2147483639.
            // Once the value reaches 214748364, further digits are dropped.
            if (value < 214748364) value = value * 10 + (c - '0');
        } else if (c == '-' && value == 0) {
            negative = true;
        }
    }
    return negative ? -value : value;
}

double Str_ParseReal(const std::string& text, size_t start, size_t count)
{
    if (!RangeInside(text, start, count)) return 0.0;
    double numerator = 0.0;
    double divisor = 1.0;
    bool fraction = false;
    for (size_t i = start; i < start + count; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            numerator = numerator * 10.0 + (c - '0');
            // The divisor carries both scale and sign: "-1.5" ends as 15 / -10 = -1.5.
            if (fraction) divisor *= 10.0;
        } else if (c == '.') {
            fraction = true;
        } else if (c == '-') {
            divisor = -divisor;
        }
    }
    return numerator / divisor;
}

void Stream_ReadLine(std::istream& in, std::string& text)
{
    text.clear();
    std::getline(in, text, '\n');
    // Files written on Windows (our own molfiles among them) end lines with a
    // carriage return too; kept, it would travel into names and be written twice.
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
}

void Date_Now(DateRecord& date)
{
    LocalTimeFields fields;
    if (!FileTime_Now().ToLocalFields(fields)) return;
    date.year = static_cast<int16_t>(fields.year);
    date.month = static_cast<int16_t>(fields.month);
    date.day = static_cast<int16_t>(fields.day);
    date.hour = static_cast<int16_t>(fields.hour);
    date.minute = static_cast<int16_t>(fields.minute);
    date.second = static_cast<int16_t>(fields.second);
    date.dayOfWeek = static_cast<int16_t>(fields.dayOfWeek);
}

std::string Date_MonthAbbrev(const DateRecord& date)
{
    static const char kMonths[] = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
    const int month = std::clamp<int>(date.month, 1, 12);
    // Three letters per month: month 3 starts at offset 6, "MAR".
    return std::string(kMonths + 3 * (month - 1), 3);
}

int32_t SVXNode_IntegerCharge(const SVXNode& node)
{
    // lround takes halves away from zero, so a stored charge of -1.5 units gives -2.
    return static_cast<int32_t>(std::lround(node.Charge / 16777216.0));
}

int32_t SVXNode_ValenceSum(const SVXNode& node, bool useValences)
{
    return SVXNode_ValenceSum(node, useValences, {});
}

int32_t SVXNode_ValenceSum(const SVXNode& node, bool useValences, const std::map<const SVXBond*, int32_t>& kekule)
{
    double sum = node.NumHydrogens >= 0 ? node.NumHydrogens : 0;
    for (const SVXBond* bond : node.bonds) {
        const auto found = kekule.find(bond);
        sum += found != kekule.end() ? found->second : OrderValenceOf(bond->Order);
    }
    // Truncated after summing, so halves can add up first: two bonds of 1.5 give 3, three give 4.
    const int32_t truncated = static_cast<int32_t>(sum);
    if (!useValences || node.NumHydrogens >= 0 || node.Details().AbnormalValence) return truncated;
    const int32_t charge = SVXNode_IntegerCharge(node);
    const ElementInfo& element = Elements_GetByNumber(node.Element);
    if (charge != 0 && element.valences.count > 0) {
        // A charged atom borrows the valences of the neutral element with as many electrons:
        // nitrogen (7) at +1 looks up 6, carbon.
        const int32_t number = node.Element - charge;
        if (number < 1 || number > 109) return -1;
        return SmallestValenceAtLeast(Elements_GetByNumber(number).valences, truncated);
    }
    return SmallestValenceAtLeast(element.valences, truncated);
}

// Sorts the neighbour directions around the node and returns the middle of the widest angle
// between two successive ones.
double SVXNode_OpenDirection(const SVXNode& node, int32_t* distance, double* gap)
{
    if (node.Neighbors().empty()) {
        if (distance) *distance = kStandardBondLengthSVX;
        if (gap) *gap = kTwoPi;
        return 1.5 * 3.14159265358979323846;
    }
    std::vector<double> angles;
    std::vector<double> squares;
    for (const SVXNode* neighbour : node.Neighbors()) {
        double dx = 0.0, dy = 0.0;
        // A neighbour without a usable position counts as direction 0 at distance 0.
        if (node.KnownPosition() && neighbour->KnownPosition()) {
            // Converting to double before subtracting keeps the difference of far-apart
            // coordinates from overflowing.
            dx = double(neighbour->Position().x) - node.Position().x;
            dy = double(neighbour->Position().y) - node.Position().y;
        }
        squares.push_back(dx * dx + dy * dy);
        angles.push_back(std::atan2(dy, dx));
    }
    std::sort(angles.begin(), angles.end());
    std::sort(squares.begin(), squares.end());
    // Repeating the first angle one turn later closes the circle, so the gap across the end is
    // measured too. A single neighbour at 0 yields one gap of 2 pi with its middle at pi, the
    // opposite side.
    angles.push_back(angles.front() + kTwoPi);
    double widest = -1.0, middle = 0.0;
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const double width = angles[i + 1] - angles[i];
        // The strict comparison keeps the first of equally wide gaps.
        if (width > widest) {
            widest = width;
            middle = angles[i] + width / 2.0;
        }
    }
    // Angles from atan2 run from -pi to pi, so the middle can be negative or reach 2 pi; one turn
    // brings it back into range.
    if (middle >= kTwoPi)
        middle -= kTwoPi;
    else if (middle < 0.0)
        middle += kTwoPi;
    if (gap) *gap = widest;
    // Neighbours at opposite ends of the coordinate range lie farther apart than
    // an int32_t holds: the distance stops at the largest one.
    if (distance) {
        // With an even number of neighbours this is the upper of the two middle values.
        const double median = std::sqrt(squares[squares.size() / 2]);
        *distance = median < double(INT32_MAX) ? static_cast<int32_t>(median) : INT32_MAX;
    }
    return middle;
}
