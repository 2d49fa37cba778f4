/*
 * Builds the table of function pointers through which estimates are requested. The built-in table
 * starts from the one that only clears results and then replaces its five entries.
 */
#include "propengine/EstimationServices.h"

#include "propengine/AtomFragmentMethods.h"
#include "propengine/EstimationDrivers.h"
#include "propengine/LibraryState.h"
#include "propengine/QueryResults.h"
#include "propengine/RequestFlow.h"

namespace propengine {

namespace {
template <void (*Reset)()> uint8_t NothingEstimated(uint8_t, CDrawAction&, uint8_t, std::string&)
{
    Reset();
    return 0;
}

uint8_t NothingCollected(CDrawAction&, int32_t, std::string&) { return 0; }

// The collection through the installed drivers into the query's found records.
uint8_t CollectIntoFoundRecords(CDrawAction& molecule, int32_t slot, std::string& report)
{
    // Reads Estimators at the time of the call, so drivers installed later are the ones used.
    // Without found records nothing is collected.
    if (FoundRecords) CollectEstimatedResults(Estimators, *FoundRecords, molecule, slot, report);
    return 0;
}
} // namespace

EstimationMethods NoEstimationMethods()
{
    return {NothingEstimated<ResetLogPResults>, NothingEstimated<ResetMRResults>,
            NothingEstimated<ResetHenryResults>, NothingEstimated<ResetJobackResults>, NothingCollected};
}

EstimationMethods BuiltInEstimationMethods()
{
    EstimationMethods methods = NoEstimationMethods();
    methods.EstimateLogP = EstimateLogP;
    methods.EstimateMolarRefractivity = EstimateMolarRefractivity;
    methods.EstimateHenryConstant = EstimateHenryConstant;
    methods.EstimateJobackProperties = EstimateJobackProperties;
    methods.CollectEstimatedResults = CollectIntoFoundRecords;
    return methods;
}

// Filled during static initialisation; a static initialiser in another source file may run earlier
// and still find null pointers.
EstimationMethods Estimators = BuiltInEstimationMethods();

} // namespace propengine
