#include "propengine/QueryResults.h"

#include <array>
#include <cmath>

namespace propengine {

namespace {
constexpr uint8_t kMethodAverage = 9;
constexpr uint8_t kMethodMeasured = 10;

bool BlankNote(const std::string& note) { return note.find_first_not_of(' ') == std::string::npos; }
} // namespace

std::string_view AverageCaption(int property)
{
    static constexpr std::string_view kCaptions[] = {
        "Log(Partition coefficient n-octanol/water)", "Molar refractivity", "Henry's Law constant",
        "Normal boiling point", "Freezing point", "Critical temperature", "Critical pressure", "Critical volume",
        "Heat of Formation", "Gibbs free energy", "Ideal gas thermal capacity"};
    return property >= 1 && property <= 11 ? kCaptions[property - 1] : std::string_view();
}

void AddAverageRecord(CDBVector& records, int32_t slot, uint8_t property, int32_t count, double squares, double sum)
{
    CAllProperties item;
    item.RecordTag = 0;
    item.Property = property;
    item.Method = kMethodAverage;
    item.Value = sum / count;
    item.StdError = std::sqrt(squares / (count - 1));
    item.Caption = std::string(AverageCaption(property));
    records.AddItem(slot, item);
}

void AddDatabaseAverages(CDBVector& records, int32_t slot)
{
    std::array<int32_t, 12> counts{};
    std::array<double, 12> sums{};
    std::array<double, 12> squares{};
    const int32_t n = records.GetItemCount(slot);
    CAllProperties item;
    for (int pass = 1; pass <= 2; ++pass) {
        for (int32_t i = 0; i < n; ++i) {
            records.GetItem(slot, i, item);
            if (!BlankNote(item.Note) || item.Property < 1 || item.Property > 11) continue;
            const int p = item.Property;
            if (pass == 1) {
                ++counts[p];
                sums[p] += item.Value;
            } else {
                const double d = item.Value - sums[p] / counts[p];
                squares[p] += d * d;
            }
        }
    }
    for (uint8_t p = 1; p <= 11; ++p)
        if (counts[p] > 1) AddAverageRecord(records, slot, p, counts[p], squares[p], sums[p]);
}

namespace {
// Walks the items of the slot; every match overwrites value and error.
template <typename Match>
int32_t FindLast(const CDBVector& records, int32_t slot, double& value, double& error, Match match)
{
    value = 0;
    error = 0;
    int32_t matches = 0;
    CAllProperties item;
    for (int32_t i = 0; i < records.GetItemCount(slot); ++i) {
        records.GetItem(slot, i, item);
        if (!match(item)) continue;
        value = item.Value;
        error = item.StdError;
        ++matches;
    }
    return matches;
}
} // namespace

uint8_t FindAveragedValue(const CDBVector& records, int32_t slot, uint8_t property, double& value, double& error)
{
    const int32_t matches = FindLast(records, slot, value, error, [&](const CAllProperties& item) {
        return item.Method == kMethodAverage && item.Property == property;
    });
    return matches > 0 ? 0 : 8;
}

uint8_t FindDatabaseValue(const CDBVector& records, int32_t slot, uint8_t property, double& value, double& error)
{
    const int32_t matches = FindLast(records, slot, value, error, [&](const CAllProperties& item) {
        return item.Method == kMethodMeasured && item.Property == property && item.Note.empty();
    });
    return matches == 1 ? 0 : 8;
}

} // namespace propengine
