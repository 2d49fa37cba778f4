// State of the property engine that lives from call to call: the last error
// code with its detail text, and the shared results of the estimation methods.
#pragma once

#include "propengine/Real6.h"
#include "propengine/ShortText.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace propengine {

// Message number (see the message table) of the last error that the molfile
// reader, ring perception or an estimation method noted; 0 when none.
extern int16_t LastErrorCode;
// The text that goes with LastErrorCode (the reader puts an untyped symbol here).
extern ShortText<10> LastErrorDetail;

// One estimated value: value, standard error and whether the method gave it.
struct MethodResult {
    Real6 Value;
    Real6 StdError;
    uint8_t Present = 0;
};

// The results of the estimation methods, entries 0 to 17.
struct EstimationResultsRecord {
    std::array<MethodResult, 18> Entries{};
};

// Allocated by LoadTypeTables, freed by ReleaseTypeTables.
extern std::unique_ptr<EstimationResultsRecord> EstimationResults;

// Clear the present flags of one group of entries (log P 0 to 3, molar
// refractivity 4 and 5, Henry's law constant 6 and 7, group contributions 8 to
// 17); values and errors keep what they held.
void ResetLogPResults();
void ResetMRResults();
void ResetHenryResults();
void ResetJobackResults();
// Sets one entry's value and standard error and marks it present; nothing before LoadTypeTables.
void StoreResult(int entry, long double value, long double error);

// The molecule under ring perception: MoleculeEnds[m - 1] and MoleculeEnds[m].
extern int32_t RingMoleculeStart;
extern int32_t RingMoleculeEnd;
// An atom's place in the molecule under ring perception, as the ring tables keep it.
uint8_t RingRelative(int32_t atom);
// 1 after a ring table filled up during the last ring perception.
extern uint8_t RingOverflow;
// Callers set it to 1 around a ring perception that should mark aromatic bonds.
extern uint8_t PerceiveAromaticity;

// Folder of the library file, ending in a backslash; the database is read from it.
extern std::string DataDirectory;
// Prefix of indented report lines: three spaces at load, empty after initialisation.
extern std::string ReportIndent;
// Adds a line with ReportIndent before it to the report.
void AddIndentedLine(std::string_view text, std::string& report);
// The database fields that reports and searches show.
extern uint16_t ReportFieldSet;
// Temperature at which the estimation methods work, and the unit code of the
// Henry's law report.
extern Real6 EstimationTemperature;
extern uint8_t HenryOutputUnit;

} // namespace propengine
