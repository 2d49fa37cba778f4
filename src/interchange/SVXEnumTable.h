// Enumeration tables: the names under which enum-valued properties are
// written in SVXML, with the justification table all classes share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

struct SVXEnumRow {
    int32_t value;
    const char* name;
};

class SVXEnumTable {
public:
    template <size_t N>
    SVXEnumTable(const SVXEnumRow (&rows)[N], int32_t defaultValue)
        : rows_(rows), count_(N), default_(defaultValue)
    {
    }

    // The first row of that name, else the default value.
    int32_t ValueOf(const std::string& name) const;
    // The first row of that value, else the default's name; std::runtime_error
    // "Unknown value for attribute" when the default has no row either.
    const char* NameOf(int32_t value) const;
    void WriteAttribute(std::ostream& out, uint16_t tag, int32_t value) const;

private:
    const SVXEnumRow* rows_;
    size_t count_;
    int32_t default_;
};

// Left, Center, Right (-1), Full, Above, Below, Auto; default Left.
const SVXEnumTable& SVXJustificationTable();
