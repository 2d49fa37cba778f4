/*
 * Converts between numbers and names by scanning a small array of rows in order, with the table's
 * default standing in for whatever has no row. A table keeps only a pointer to its rows, so they
 * must outlive it, as the namespace-level arrays do.
 */
#include "interchange/SVXEnumTable.h"

#include <stdexcept>

#include "interchange/SVXMLForm.h"
#include "interchange/SVXTags.h"

int32_t SVXEnumTable::ValueOf(const std::string& name) const
{
    for (size_t i = 0; i < count_; ++i) {
        if (name == rows_[i].name)
            return rows_[i].value;
    }
    return default_;
}

const char* SVXEnumTable::NameOf(int32_t value) const
{
    for (size_t i = 0; i < count_; ++i) {
        if (rows_[i].value == value)
            return rows_[i].name;
    }
    // Second pass for a value without a row: justification 9 comes out as "Left", the name of
    // default 0.
    for (size_t i = 0; i < count_; ++i) {
        if (rows_[i].value == default_)
            return rows_[i].name;
    }
    throw std::runtime_error("Unknown value for attribute");
}

void SVXEnumTable::WriteAttribute(std::ostream& out, uint16_t tag, int32_t value) const
{
    SVXWriteAttribute(out, SVXTagToAttributeName(tag), NameOf(value));
}

namespace {
const SVXEnumRow kJustification[] = {
    {0, "Left"}, {1, "Center"}, {-1, "Right"}, {2, "Full"}, {3, "Above"}, {4, "Below"}, {5, "Auto"},
};
}

const SVXEnumTable& SVXJustificationTable()
{
    static const SVXEnumTable table(kJustification, 0);
    return table;
}
