// Henry's law constant, as log(1/H) with H the ratio of the concentration in
// air to that in water: by bond contributions with one structural correction,
// and by a regression on group counts and the first-order connectivity index.
// EstimateHenryMethods runs both, stores them and writes the Henry report.
#pragma once

#include "propengine/Molecule.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace propengine {

enum HenryMethod : uint8_t { kHenryByBonds = 0, kHenryByGroups = 1 };

struct HenryBondRow {
    std::string_view Key; // atom code, bond digit, atom code: 7 characters
    long double Value;
};
struct HenryTables {
    const HenryBondRow* Bonds;
    int BondCount;
    const long double* Corrections; // 15
    const long double* ClassErrors; // 31
};
// The tables are constant and built once.
HenryTables FillHenryTables();

// Status: 0 done, 1 more than 100 atoms, 2 not usable for this molecule, 3
// (groups only) two or more polar groups. value and error are set to 0 first;
// they hold a result only for status 0.
void RunHenryMethod(CBaseFunc& molecule, uint8_t m, uint8_t method, uint8_t& status, long double& error,
                    long double& value);
// The two methods on a prepared molecule (working bond codes and rings).
void HenryBondMethod(const CBaseFunc& molecule, uint8_t m, uint8_t& status, long double& error, long double& value);
void HenryGroupMethod(CBaseFunc& molecule, uint8_t m, uint8_t& status, long double& error, long double& value);

// Runs both methods, stores each usable result in the results record (entries
// 6 and 7), appends the Henry section to the report and sets LastErrorCode.
void EstimateHenryMethods(CMolUnit& molecule, uint8_t m, std::string& report);

} // namespace propengine
