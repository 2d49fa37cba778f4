/*
 * Holds the engine's shared state and the small helpers that change it. Each reset function clears
 * the present flags of its own block of entries, and StoreResult fills one entry and sets its flag
 * again. Both do nothing while the results record is not allocated.
 */
#include "propengine/LibraryState.h"

#include "propengine/TextUtilities.h"

namespace propengine {

int16_t LastErrorCode = 0;
ShortText<10> LastErrorDetail;
std::unique_ptr<EstimationResultsRecord> EstimationResults;

int32_t RingMoleculeStart = 0;
int32_t RingMoleculeEnd = 0;
uint8_t RingOverflow = 0;
uint8_t PerceiveAromaticity = 0;

std::string DataDirectory;
std::string ReportIndent = "   ";
uint16_t ReportFieldSet = 0;
Real6 EstimationTemperature;
uint8_t HenryOutputUnit = 0;

namespace {
void ClearPresent(int first, int last)
{
    if (!EstimationResults) return;
    for (int e = first; e <= last; ++e) EstimationResults->Entries[e].Present = 0;
}
} // namespace

void ResetLogPResults() { ClearPresent(0, 3); }
void ResetMRResults() { ClearPresent(4, 5); }
void ResetHenryResults() { ClearPresent(6, 7); }
void ResetJobackResults() { ClearPresent(8, 17); }

void StoreResult(int entry, long double value, long double error) {
    if (!EstimationResults) return;
    // The index is not checked here, so entry must lie within 0 to 17.
    MethodResult& result = EstimationResults->Entries[static_cast<size_t>(entry)];
    result.Value = Real6::From(value);
    result.StdError = Real6::From(error);
    result.Present = 1;
}

// The mask wraps after 255: with RingMoleculeStart 300, atom 301 gives 1 and atom 556 gives 0.
uint8_t RingRelative(int32_t atom) {
    return static_cast<uint8_t>((atom - RingMoleculeStart) & 0xFF);
}

void AddIndentedLine(std::string_view text, std::string& report) {
    AddLine(ReportIndent + std::string(text), report);
}

} // namespace propengine
