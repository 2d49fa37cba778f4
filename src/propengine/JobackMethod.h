// The Joback group-contribution method with Stein and Brown's boiling-point
// increments: the fragmentation of the first molecule into groups, the sums
// and formulas of ten properties, and the Joback report.
#pragma once

#include "propengine/Molecule.h"

#include <cstdint>
#include <string>
#include <vector>

namespace propengine {

// Entries of the results record: boiling point (Stein and Brown), boiling
// point (Joback), critical temperature, pressure and volume, freezing point,
// heat of formation, a reserved entry, Gibbs energy, heat capacity.
constexpr int kJobackFirstEntry = 8;
constexpr int kJobackLastEntry = 17;

// The property sums of one fragmentation, from the published intercepts
// (the freezing point's is Joback and Reid's 122.5 K).
struct JobackSums {
    long double TbSB = 198.2L, TbJ = 198.2L, Vc = 17.5L, Tf = 122.5L, Hf = 68.29L, Gf = 53.88L;
    long double Tc = 0, Pc = 0, A = 0, B = 0, C = 0, D = 0;
    int32_t Atoms = 0; // hydrogens included
};

// The codes one fragmentation gave, in the order they were looked up: first
// pass, then second pass; a code with no table row is kept too, and listed
// again in Missing.
struct JobackFragments {
    std::vector<std::string> Codes;
    std::vector<std::string> Missing;
    JobackSums Sums;
};

// Status: 0 done, 1 more than 100 atoms, 2 a failed ring analysis, 3 a
// fragment without a table row. Fills the sums (and the codes).
uint8_t JobackFragmentation(CBaseFunc& molecule, uint8_t m, JobackFragments& fragments);

// Fragmentation, formulas, results and report; sets LastErrorCode (22, 12,
// 23 or 0) and returns the fragmentation's status.
uint8_t EstimateJobackSet(CBaseFunc& molecule, uint8_t m, std::string& report);

} // namespace propengine
