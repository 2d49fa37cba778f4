// The estimation methods as the request flow calls them: the four drivers
// (log P, molar refractivity, Henry's law constant, group contributions) and
// the collection of every estimate into a found-records slot.
#pragma once

#include "propengine/Molecule.h"

#include <cstdint>
#include <string>

namespace propengine {

struct EstimationMethods {
    // (molecule number, molecule, method number, report text) -> result byte.
    using Driver = uint8_t (*)(uint8_t m, CDrawAction& molecule, uint8_t method, std::string& report);
    Driver EstimateLogP;
    Driver EstimateMolarRefractivity;
    Driver EstimateHenryConstant;
    Driver EstimateJobackProperties;
    // (molecule, slot, report text) -> result byte (not used by the callers).
    uint8_t (*CollectEstimatedResults)(CDrawAction& molecule, int32_t slot, std::string& report);
};

// The drivers that produce nothing: each clears its group's present flags.
EstimationMethods NoEstimationMethods();
// The four drivers, and the collection of their estimates into the slot of
// the found records.
EstimationMethods BuiltInEstimationMethods();

extern EstimationMethods Estimators;

} // namespace propengine
