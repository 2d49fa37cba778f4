// The built-in contribution tables of the log P and molar refractivity
// methods: atom classes with Crippen's and Viswanadhan's values, and Broto's
// fragments. Their text sources (data/propengine) are compiled into the library
// and read into the tables once at load; the tables are then only read.
#pragma once

#include "propengine/Real6.h"
#include "propengine/ShortText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace propengine {

// A contribution of exactly this value means the publication gives none.
constexpr long double kNotAvailableValue = 1000.0L;

struct AtomClassRow {
    ShortText<11> Code;
    int16_t Class = 0;
    Real6 MrCrippen;
    Real6 MrViswanadhan;
    Real6 LogPCrippen;
    Real6 LogPViswanadhan;
};

struct BrotoFragmentRow {
    ShortText<31> Code;
    int16_t Fragment = 0;
    Real6 Value;
    Real6 Error;
};

constexpr int kAtomClassCapacity = 311;      // rows 0 to 310; row 0 stays empty
constexpr int kBrotoFragmentCapacity = 255;  // rows 0 to 254; row 0 stays empty

// Rows 1 to the row count are used.
extern std::unique_ptr<AtomClassRow[]> AtomClassTable;
extern uint16_t AtomClassRowCount;
extern std::unique_ptr<BrotoFragmentRow[]> BrotoFragmentTable;
extern uint16_t BrotoFragmentRowCount;

// Readers of the text sources. One row a line: the code in double quotes, then
// the class (fragment) number and the values separated by blanks; "n/a" stands
// for a value the publication does not give; "#" starts a comment. False with
// the line number and the reason in error for any malformed line, a code too
// long for its field, too many rows, or (atom classes) codes not in strictly
// ascending byte order; rows is then left empty.
bool ReadAtomClassSource(std::string_view text, std::vector<AtomClassRow>& rows, std::string& error);
bool ReadBrotoFragmentSource(std::string_view text, std::vector<BrotoFragmentRow>& rows, std::string& error);

// The sources compiled into the library.
extern const char kAtomClassSource[];
extern const char kBrotoFragmentSource[];

// Fills both tables from the compiled-in sources (reusing tables already
// there) and sets the row counts; false when a source does not read, the table
// then being empty.
bool FillContributionTables();
void FreeContributionTables();

// Binary search of the atom-class rows; nullptr when the code is not there.
const AtomClassRow* FindAtomClassRow(std::string_view code);
// Linear scan of the fragment rows, the first exact match winning.
const BrotoFragmentRow* FindBrotoFragmentRow(std::string_view code);

// True when a stored contribution is the not-available marker.
inline bool IsNotAvailable(Real6 value) { return value.Value() == kNotAvailableValue; }

} // namespace propengine
