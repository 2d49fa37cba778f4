// State of the property engine that lives from call to call: the last error
// code with its detail text, and the shared results of the estimation methods.
#pragma once

#include "propengine/Real6.h"
#include "propengine/ShortText.h"

#include <array>
#include <cstdint>
#include <memory>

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
struct MethodResultsRecord {
    std::array<MethodResult, 18> Entries{};
};

// Allocated by LoadTypeTables, freed by ReleaseTypeTables.
extern std::unique_ptr<MethodResultsRecord> MethodResults;

} // namespace propengine
