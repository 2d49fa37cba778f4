// The rows of the Chemical Properties palette that need no window layer: which row shows which
// property, and the row texts made from the result records of one property request.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "propinterface/PropertyRecords.h"
#include "text/portable/NumberText.h"

// Ten rows of estimates (boiling point to heat of formation), then CLogP and CMR.
constexpr int32_t kPropertyRowCount = 12;
constexpr int32_t kPropertyRowClogP = 10;
constexpr int32_t kPropertyRowCmr = 11;
using PropertyRowTexts = std::array<std::string, kPropertyRowCount>;

// The palette items of a row: its check box (3, 5, … 25) carries the label, the value item
// (4, 6, … 26) the text.
constexpr int32_t PropertyRow_CheckItem(int32_t row) {
    return 3 + 2 * row;
}
constexpr int32_t PropertyRow_ValueItem(int32_t row) {
    return 4 + 2 * row;
}
// The row of a property id of the request interface; -1 for a property the palette does not show.
int32_t PropertyRow_ForProperty(int32_t property);

// The estimate rows from the records in answer order: per property the first record that is no
// database value and no failed or out-of-range entry (a log P in [999, 1000), a Henry's law
// constant above 99999), formatted with the decimals and separators, a blank and the unit after
// it unless the unit is empty or "Unitless". Rows without a record stay empty; the CLogP and CMR
// rows are left alone.
void PropertyRows_FromResults(const propinterface::RecordList<propinterface::PropertyResult>* results,
                              int32_t decimals, const NumberSeparators& separators, PropertyRowTexts& rows);

// A ClogP value as the palette shows it: six significant digits, as a default C++ stream does.
std::string PropertyRow_ClogPText(float value);
