// The built-in contribution tables of the estimation methods: atom classes
// with Crippen's and Viswanadhan's values, Broto's fragments, and the group
// increments of the Joback method. Their text sources (data/propengine) are compiled into the library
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

// A Joback group: its 12-character key (blank-padded), the first six
// increments (critical temperature, pressure and volume, boiling point by
// Stein and Brown and by Joback, freezing point), the group name, and the
// second six (heat and Gibbs energy of formation, heat-capacity a, b, c, d).
struct JobackGroupRow {
    ShortText<12> Key;
    Real6 First[6];
    ShortText<31> Name;
    Real6 Second[6];
};

constexpr int kJobackKeyLength = 12;
constexpr int kJobackGroupCapacity = 100;
constexpr int kAtomClassCapacity = 311;      // rows 0 to 310; row 0 stays empty
constexpr int kBrotoFragmentCapacity = 255;  // rows 0 to 254; row 0 stays empty

// Rows 1 to the row count are used.
extern std::unique_ptr<AtomClassRow[]> AtomClassTable;
extern uint16_t AtomClassRowCount;
extern std::unique_ptr<BrotoFragmentRow[]> BrotoFragmentTable;
extern uint16_t BrotoFragmentRowCount;
// Rows 0 to the row count - 1 are used.
extern std::unique_ptr<JobackGroupRow[]> JobackGroupTable;
extern int32_t JobackGroupRowCount;

// Readers of the text sources. One row a line: the code in double quotes, then
// the class (fragment) number and the values separated by blanks; "n/a" stands
// for a value the publication does not give; "#" starts a comment. False with
// the line number and the reason in error for any malformed line, a code too
// long for its field, too many rows, or (atom classes) codes not in strictly
// ascending byte order; rows is then left empty.
bool ReadAtomClassSource(std::string_view text, std::vector<AtomClassRow>& rows, std::string& error);
bool ReadBrotoFragmentSource(std::string_view text, std::vector<BrotoFragmentRow>& rows, std::string& error);
// Joback rows: the key in double quotes (padded with blanks to 12 characters),
// the group name in double quotes, the six first increments, then the six
// second ones or the word "sum" for a combined group whose second increments
// are the sums of its component groups. Values may be as large as the
// not-estimable markers 999999.
bool ReadJobackGroupSource(std::string_view text, std::vector<JobackGroupRow>& rows, std::string& error);

// The combined Joback groups: key, then the keys of the groups whose second
// increments it sums.
struct JobackCombination {
    std::string_view Key;
    std::string_view Parts[3];
};
extern const JobackCombination kJobackCombinations[8];
// Sets the second increments of every combined group present to the sums of
// its parts; false when a part is missing.
bool CombineJobackGroups(std::vector<JobackGroupRow>& rows, std::string& error);

// The sources compiled into the library.
extern const char kAtomClassSource[];
extern const char kBrotoFragmentSource[];
extern const char kJobackGroupSource[];

// Fills the three tables from the compiled-in sources (reusing tables already
// there) and sets the row counts; false when a source does not read, the table
// then being empty.
bool FillContributionTables();
void FreeContributionTables();

// Binary search of the atom-class rows; nullptr when the code is not there.
const AtomClassRow* FindAtomClassRow(std::string_view code);
// Linear scan of the fragment rows, the first exact match winning.
const BrotoFragmentRow* FindBrotoFragmentRow(std::string_view code);
// The first Joback row whose key equals the code padded with blanks to 12 characters.
const JobackGroupRow* FindJobackGroupRow(std::string_view code);

// True when a stored contribution is the not-available marker.
inline bool IsNotAvailable(Real6 value) { return value.Value() == kNotAvailableValue; }

} // namespace propengine
