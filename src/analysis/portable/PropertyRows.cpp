/*
 * Turns a list of property results into display texts, one per fixed row. Each result is filtered,
 * mapped to its row by property id and formatted with its unit. Rows that receive no accepted
 * result keep the text the caller left in them.
 */
#include "analysis/portable/PropertyRows.h"

#include <sstream>

using propinterface::PropertyResult;

namespace {

// Property ids of the request interface, in row order.
constexpr int32_t kRowProperties[] = {4, 5, 6, 7, 8, 10, 1, 2, 3, 9};
constexpr int32_t kPropertyLogP = 1;
constexpr int32_t kPropertyHenry = 3;
constexpr int32_t kMethodDatabaseValue = 10;

// Failed entries, and the values that stand for "not available".
bool Rejected(const PropertyResult& r) {
    if (r.Kind != 0) return true;
    if (r.Property == kPropertyHenry && r.Value > 99999) return true;
    return r.Property == kPropertyLogP && r.Value >= 999 && r.Value < 1000;
}

std::string ValueText(const PropertyResult& r, int32_t decimals, const NumberSeparators& separators) {
    std::string text = NumberText_FormatFixed(decimals, r.Value, separators);
    const std::string unit = r.Unit ? r.Unit : "";
    if (!unit.empty() && unit != "Unitless") text += " " + unit;
    return text;
}

} // namespace

int32_t PropertyRow_ForProperty(int32_t property) {
    // The position in the table is the row: property 4 gives row 0 and property 1 gives row 6.
    for (int32_t row = 0; row < static_cast<int32_t>(std::size(kRowProperties)); ++row)
        if (kRowProperties[row] == property) return row;
    return -1;
}

void PropertyRows_FromResults(const propinterface::RecordList<PropertyResult>* results, int32_t decimals,
                              const NumberSeparators& separators, PropertyRowTexts& rows) {
    if (!results || !results->First) return;
    int32_t lastAccepted = 0;
    for (const PropertyResult* r = results->First; r < results->Last; ++r) {
        // Only the last accepted property is remembered, so the first usable result wins as long
        // as results of one property are adjacent. A rejected entry clears that memory, and a
        // later method for the same property can still fill the row.
        if (r->Property == lastAccepted || r->Method == kMethodDatabaseValue) continue;
        if (Rejected(*r)) {
            lastAccepted = 0;
            continue;
        }
        const int32_t row = PropertyRow_ForProperty(r->Property);
        if (row >= 0) rows[static_cast<size_t>(row)] = ValueText(*r, decimals, separators);
        lastAccepted = r->Property;
    }
}

std::string PropertyRow_ClogPText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
