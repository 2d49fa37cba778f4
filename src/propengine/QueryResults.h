// Results of a query kept in a found-records slot: the mean of several
// measured values of one property, every estimate of the estimation methods
// with the values derived from them, and the two lookups of a single value.
#pragma once

#include "propengine/EstimationServices.h"
#include "propengine/ResultContainers.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace propengine {

// The caption of property 1 to 11 on a mean of measured values.
std::string_view AverageCaption(int property);

// For each property 1 to 11 with two or more measured values without a note,
// appends one item of method 9: their mean and sample standard deviation.
void AddDatabaseAverages(CDBVector& records, int32_t slot);
// Appends the method-9 item of a property from its count, sum of squared
// deviations and sum.
void AddAverageRecord(CDBVector& records, int32_t slot, uint8_t property, int32_t count, double squares,
                      double sum);
// Runs the four drivers of the methods on molecule 1 and appends an item per
// present estimate; log P, molar refractivity and Henry's law constant each
// add the six values derived from their methods (methods 2, 3, 4, 5, 1, 6).
// An exception ends the collection and keeps the items added before it.
void CollectEstimatedResults(const EstimationMethods& methods, CDBVector& records, CDrawAction& molecule,
                             int32_t slot, std::string& report);

// The last method-9 item of the property: 0, or 8 with value and error 0.
uint8_t FindAveragedValue(const CDBVector& records, int32_t slot, uint8_t property, double& value, double& error);
// The measured value (method 10, no note) of the property: 0 when exactly one
// exists, else 8 (with the last one's value and error when there are several).
uint8_t FindDatabaseValue(const CDBVector& records, int32_t slot, uint8_t property, double& value, double& error);

} // namespace propengine
