// Log P and molar refractivity by atom classes (Crippen, Viswanadhan) and log
// P by Broto's fragments, run on one molecule of the working molecule. Each
// method stores its value in the shared results record and appends its part
// of the report.
#pragma once

#include "propengine/Molecule.h"

#include <cstdint>
#include <string>

namespace propengine {

enum EstimationKind : uint8_t { kMolarRefractivity = 1, kLogP = 2 };

// Status: 0 done, 1 more than 100 atoms, 2 a failed ring analysis or a code
// the tables do not hold.
void RunAtomFragmentMethods(CBaseFunc& molecule, uint8_t m, uint8_t kind, std::string& report, uint8_t& status);
void EstimateByAtomClasses(const CBaseFunc& molecule, uint8_t m, uint8_t kind, std::string& report,
                           uint8_t& status);
void EstimateByBrotoFragments(const CBaseFunc& molecule, uint8_t m, std::string& report, uint8_t& status);

// The conjugation correction of atom a: 0.27 (error 0.019) for each pair of a
// double or triple bond of a and a single bond of a to an atom with a double,
// triple or aromatic bond.
void ConjugationCorrection(const CBaseFunc& molecule, int32_t a, long double& correction, long double& error);

// The log P and molar refractivity drivers as the request flow calls them.
uint8_t EstimateLogP(uint8_t m, CDrawAction& molecule, uint8_t method, std::string& report);
uint8_t EstimateMolarRefractivity(uint8_t m, CDrawAction& molecule, uint8_t method, std::string& report);

} // namespace propengine
