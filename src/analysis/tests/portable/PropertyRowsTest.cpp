// The palette's rows from the records of a property request: which record of a property is
// shown, which are skipped, and how the value and its unit read.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/portable/PropertyRows.h"

using propinterface::PropertyResult;
using propinterface::RecordList;

namespace {

// The list's pointers are set in Rows and not in Add, because push_back can move the records and a
// copied Answer owns a vector of its own. Add returns the object itself so that calls chain.
struct Answer {
    std::vector<PropertyResult> records;
    RecordList<PropertyResult> list;
    // A kind of 1 makes the record a failed entry, which the rows must pass over.
    Answer& Add(int32_t property, int32_t method, double value, const char* unit = "", int32_t kind = 0) {
        records.push_back(PropertyResult{kind, property, method, 0, value, 0.1, "", unit, "", nullptr});
        return *this;
    }
    PropertyRowTexts Rows(NumberSeparators separators = {}) {
        list.First = records.data();
        // Both point one past the last record, so First equals Last when nothing was added.
        list.Last = list.End = records.data() + records.size();
        PropertyRowTexts rows;
        // Seeded so that the tests can see that filling the rows from records leaves this one
        // alone.
        rows[kPropertyRowClogP] = "kept";
        PropertyRows_FromResults(&list, 2, separators, rows);
        return rows;
    }
};

constexpr int32_t kRowBoilingPoint = 0, kRowLogP = 6, kRowMr = 7, kRowHenry = 8;

} // namespace

TEST(PropertyRows, RowsAndItems) {
    // Rows do not follow the property numbers: 4 to 8 take rows 0 to 4, 10 takes row 5, 1 to 3
    // take rows 6 to 8, and 9 takes row 9. A number without a row, such as 0 or 11, gives -1.
    const struct {
        int32_t property, row;
    } cases[] = {{4, 0}, {5, 1}, {6, 2}, {7, 3}, {8, 4},   {10, 5},
                 {1, 6}, {2, 7}, {3, 8}, {9, 9}, {11, -1}, {0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(PropertyRow_ForProperty(c.property), c.row) << "property " << c.property;
    EXPECT_EQ(PropertyRow_CheckItem(0), 3);
    EXPECT_EQ(PropertyRow_ValueItem(kPropertyRowCmr), 26);
}

TEST(PropertyRows, FirstUsableRecordOfEachPropertyIsShown) {
    struct Case {
        const char* label;
        Answer answer;
        int32_t row;
        const char* shown;
    };
    // A skipped record lets the next one of its property fill the row, as 999.5 gives way to
    // -0.46. For log P the exclusion is no upper limit: 999 and 999.5 are dropped, yet 1000 is
    // shown.
    Case cases[] = {
        {"the mean of database values comes first", Answer().Add(1, 9, 1.25).Add(1, 11, -0.22), kRowLogP,
         "1.25"},
        {"a database value is never shown", Answer().Add(1, 10, 3.0).Add(1, 11, -0.22), kRowLogP, "-0.22"},
        {"log P 999.5 is skipped", Answer().Add(1, 11, 999.5).Add(1, 12, -0.46), kRowLogP, "-0.46"},
        {"log P 999 is skipped", Answer().Add(1, 11, 999.0).Add(1, 12, 0.10), kRowLogP, "0.10"},
        {"log P 1000 is a value", Answer().Add(1, 11, 1000.0), kRowLogP, "1000.00"},
        {"only 999.5: the row stays empty", Answer().Add(1, 11, 999.5), kRowLogP, ""},
        {"Henry 100000 is skipped", Answer().Add(3, 16, 100000.0).Add(3, 17, 3.57), kRowHenry, "3.57"},
        {"Henry 99999 is a value", Answer().Add(3, 16, 99999.0), kRowHenry, "99999.00"},
        {"a failed entry is skipped", Answer().Add(2, 11, 5.0, "", 1).Add(2, 12, 13.01), kRowMr, "13.01"},
        {"later records of a shown property are not", Answer().Add(2, 11, 13.34).Add(2, 12, 13.01), kRowMr,
         "13.34"},
        {"Unitless shows no unit", Answer().Add(2, 11, 13.34, "Unitless"), kRowMr, "13.34"},
        {"the unit follows a blank", Answer().Add(4, 14, 373.15, "[K]"), kRowBoilingPoint, "373.15 [K]"},
    };
    // Not const, since Rows sets the pointers of the answer's own list.
    for (Case& c : cases) {
        SCOPED_TRACE(c.label);
        const PropertyRowTexts rows = c.answer.Rows();
        EXPECT_EQ(rows[static_cast<size_t>(c.row)], c.shown);
        EXPECT_EQ(rows[kPropertyRowClogP], "kept");
    }
}

TEST(PropertyRows, ValuesUseTheUsersSeparatorAndUnknownPropertiesAreDropped) {
    Answer answer;
    // Property 11 has no row, so its -1 must be caught before it serves as an index.
    answer.Add(4, 14, 373.15, "[K]").Add(11, 14, 80.0, "[J/(mol*K)]").Add(9, 14, -236.8, "[kJ/mol]");
    const PropertyRowTexts rows = answer.Rows(NumberSeparators{',', '.', ';'});
    EXPECT_EQ(rows[kRowBoilingPoint], "373,15 [K]");
    EXPECT_EQ(rows[9], "-236,80 [kJ/mol]");
    for (int32_t row : {1, 2, 3, 4, 5, 6, 7, 8})
        EXPECT_EQ(rows[static_cast<size_t>(row)], "") << row;
    PropertyRowTexts untouched;
    // A null list is accepted and leaves the rows as they were.
    PropertyRows_FromResults(nullptr, 2, NumberSeparators{}, untouched);
    EXPECT_EQ(untouched[0], "");
}

TEST(PropertyRows, ClogPTextHasSixSignificantDigits) {
    EXPECT_EQ(PropertyRow_ClogPText(-0.235f), "-0.235");
    EXPECT_EQ(PropertyRow_ClogPText(12.3456789f), "12.3457");
}
