// Results of a query kept in a found-records slot: the mean of several
// measured values of one property, and the two lookups of a single value.
#pragma once

#include "propengine/ResultContainers.h"

#include <cstdint>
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
// The last method-9 item of the property: 0, or 8 with value and error 0.
uint8_t FindAveragedValue(const CDBVector& records, int32_t slot, uint8_t property, double& value, double& error);
// The measured value (method 10, no note) of the property: 0 when exactly one
// exists, else 8 (with the last one's value and error when there are several).
uint8_t FindDatabaseValue(const CDBVector& records, int32_t slot, uint8_t property, double& value, double& error);

} // namespace propengine
