/*
 * Gathers the numbers of one query as items in a slot of a CDBVector and picks single values back
 * out. Measured items are averaged first; then CollectAll runs the estimation drivers, copies the
 * entries they leave in the shared EstimationResults record, and works out mean, extremes and
 * range from them. The constant tables tie each record entry to its property, method number and
 * texts. The averaging takes in whatever items the slot holds, so it has to run before the
 * estimates are added.
 */
#include "propengine/QueryResults.h"

#include "propengine/LibraryState.h"

#include <array>
#include <cmath>
#include <span>
#include <vector>

namespace propengine {

namespace {
constexpr uint8_t kMethodAverage = 9;
constexpr uint8_t kMethodMeasured = 10;

// An empty note also counts as blank, since find_first_not_of finds nothing in it. A note made
// only of spaces is blank here too, while FindDatabaseValue accepts only an empty one.
bool BlankNote(const std::string& note) { return note.find_first_not_of(' ') == std::string::npos; }
} // namespace

std::string_view AverageCaption(int property)
{
    static constexpr std::string_view kCaptions[] = {
        "Log(Partition coefficient n-octanol/water)", "Molar refractivity", "Henry's Law constant",
        "Normal boiling point", "Freezing point", "Critical temperature", "Critical pressure", "Critical volume",
        "Heat of Formation", "Gibbs free energy", "Ideal gas thermal capacity"};
    // Property 1 sits at index 0, so 11 reads index 10; a number outside 1 to 11 gives an empty
    // view instead of reading past the table.
    return property >= 1 && property <= 11 ? kCaptions[property - 1] : std::string_view();
}

// The count must be at least 2, because the sample deviation divides by count - 1. Measured values
// 1 and 3 come in as count 2, squares 2 and sum 4, and give the value 2 with an error of about
// 1.41.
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
            // Items are not filtered by method, so an estimate without a note that was already in
            // the slot would join the mean.
            if (!BlankNote(item.Note) || item.Property < 1 || item.Property > 11) continue;
            const int p = item.Property;
            // The first pass completes the sums, so the second can measure each deviation from the
            // final mean. The division there cannot be by zero, as an item that reaches it was
            // counted in pass 1.
            if (pass == 1) {
                ++counts[p];
                sums[p] += item.Value;
            } else {
                const double d = item.Value - sums[p] / counts[p];
                squares[p] += d * d;
            }
        }
    }
    // A single measured value gets no average, so a later search for method 9 finds nothing for
    // it.
    for (uint8_t p = 1; p <= 11; ++p)
        if (counts[p] > 1) AddAverageRecord(records, slot, p, counts[p], squares[p], sums[p]);
}

namespace {
constexpr const char* kLogPCaption = "Log(Partition coefficient n-octanol/water)";
constexpr const char* kMRCaption = "Molar Refraction";
constexpr const char* kMRUnits = "[cm3/mol]";
constexpr const char* kHenryCaption = "Henry`s Law Constant";
constexpr const char* kHenryNote = "Evaluated as log(1/H) where H is Henry's constant defined as a ratio  "
                                   "(concentration in air /concentration in water)";
constexpr const char* kCrippenSource = "Crippen's fragmentation method: J. Chem. Inf. Comput. Sci.,27,21(1987).";
constexpr const char* kCrippenMRSource = "Crippen`s fragmentation method: J. Chem. Inf. Comput. Sci.,27,21(1987).";
constexpr const char* kViswanadhanSource =
    "Viswanadhan`s fragmentation method: J. Chem. Inf. Comput. Sci.,29,163(1989).";
constexpr const char* kBrotoSource = "Log(P) via Broto`s fragmentation method: Eur.J.Med.Chem.- Chim.Theor.,19,71(1984).";
constexpr const char* kHenryBondSource = "Henry`s Law Constant via bond contribution method: Meylan and Howard, "
                                         "Environ.Toxicol.Chem.10,1283(1991).";
constexpr const char* kHenryRegressionSource =
    "Henry`s Law Constant via regression equation: Suzuki et al., Computers Chem. 16,41 (1992).";
constexpr const char* kJobackSource = "Joback`s fragmentation method";
constexpr const char* kSteinSource =
    "Joback`s fragmentation method modified by Stein and Brown: J. Chem. Inf. Comput. Sci.,34,581(1994).";
constexpr const char* kBoilingCondition = "at 1 atm (degrees Kelvin)";
constexpr const char* kStandardCondition = "at 298.15K, 1atm";

// One item made from an entry of the results record, with its texts.
struct EntryItem {
    int entry; // 0-based entry of the results record
    uint8_t property;
    uint8_t method;
    const char* reference;
    const char* units;
    const char* caption;
    const char* note;
    const char* condition;
};

// A group of methods of one property and the texts of its derived items.
struct EstimateGroup {
    // The table stores which member to call; CollectAll applies it to the instance it is given.
    EstimationMethods::Driver EstimationMethods::*driver;
    std::span<const EntryItem> entries;
    EntryItem derived; // entry, method and reference unused
};

// The entry numbers in this table and the next two, 0 to 2, 4 to 5 and 6 to 7, are the same ranges
// that ChooseAnswer uses for properties 1 to 3, so both places must change together.
constexpr EntryItem kLogPItems[] = {
    {0, 1, 11, kCrippenSource, "", kLogPCaption, "", ""},
    {1, 1, 12, kViswanadhanSource, "", kLogPCaption, "", ""},
    {2, 1, 13, kBrotoSource, "", kLogPCaption, "", ""}};
constexpr EntryItem kMRItems[] = {{4, 2, 11, kCrippenMRSource, kMRUnits, kMRCaption, "", ""},
                                  {5, 2, 12, kViswanadhanSource, kMRUnits, kMRCaption, "", ""}};
constexpr EntryItem kHenryItems[] = {{6, 3, 16, kHenryBondSource, "", kHenryCaption, kHenryNote, ""},
                                     {7, 3, 17, kHenryRegressionSource, "", kHenryCaption, kHenryNote, ""}};

const EstimateGroup kEstimateGroups[] = {
    {&EstimationMethods::EstimateLogP, kLogPItems, {0, 1, 0, "", "", kLogPCaption, "", ""}},
    {&EstimationMethods::EstimateMolarRefractivity, kMRItems, {0, 2, 0, "", kMRUnits, kMRCaption, "", ""}},
    {&EstimationMethods::EstimateHenryConstant, kHenryItems, {0, 3, 0, "", "", kHenryCaption, kHenryNote, ""}}};

// The group-contribution items in the order of the answer.
constexpr EntryItem kJobackItems[] = {
    {9, 4, 14, kJobackSource, "[K]", "Normal Boiling Point", "", kBoilingCondition},
    {8, 4, 15, kSteinSource, "[K]", "Normal Boiling Point", "", kBoilingCondition},
    {13, 5, 14, kJobackSource, "[K]", "Freezing Point", "", kBoilingCondition},
    {10, 6, 14, kJobackSource, "[K]", "Critical Temperature", "", ""},
    {11, 7, 14, kJobackSource, "[Bar]", "Critical Pressure", "", ""},
    {12, 8, 14, kJobackSource, "[cm3/mol]", "Critical Volume", "", ""},
    {14, 9, 14, kJobackSource, "[kJ/mol]", "Heat of Formation", "", "at 298.15K, 1atm (kJ/mol)"},
    {16, 10, 14, kJobackSource, "[kJ/mol]", "Gibbs Energy", "", kStandardCondition},
    {17, 11, 14, kJobackSource, "[J/(mol K)]", "Ideal gas thermal capacity", "", kStandardCondition}};

struct Estimate {
    double value;
    double error;
};

void AddItem(CDBVector& records, int32_t slot, const EntryItem& texts, uint8_t method, Estimate estimate)
{
    CAllProperties item;
    item.Property = texts.property;
    item.Method = method;
    item.Value = estimate.value;
    item.StdError = estimate.error;
    item.Note = texts.note;
    item.Units = texts.units;
    // Derived items carry methods 1 to 6 while their texts have method 0, so the comparison fails
    // and they get no reference; a direct estimate passes its own e.method and keeps it.
    item.Reference = method == texts.method ? texts.reference : "";
    item.Caption = texts.caption;
    item.Condition = texts.condition;
    records.AddItem(slot, item);
}

// Appends the item of each present entry; the estimates that were added.
std::vector<Estimate> AddPresentEntries(CDBVector& records, int32_t slot, std::span<const EntryItem> entries)
{
    std::vector<Estimate> added;
    for (const EntryItem& e : entries) {
        // Reads what a driver left in the shared record, so the driver for these entries must have
        // run first. Entries not marked present are skipped, and the returned list may be empty.
        const MethodResult& r = EstimationResults->Entries[size_t(e.entry)];
        if (!r.Present) continue;
        const Estimate estimate{static_cast<double>(r.Value.Value()), static_cast<double>(r.StdError.Value())};
        AddItem(records, slot, e, e.method, estimate);
        added.push_back(estimate);
    }
    return added;
}

// The first estimate for which better(candidate, best) never held.
template <typename Better> Estimate FirstBest(const std::vector<Estimate>& estimates, Better better)
{
    // front() needs at least one estimate, which CollectAll ensures by checking for an empty list.
    // With a strict comparison a tie keeps the earlier estimate.
    Estimate best = estimates.front();
    for (const Estimate& e : estimates)
        if (better(e, best)) best = e;
    return best;
}

// Mean with sample deviation, largest, smallest, smallest error (twice) and range.
void AddDerivedItems(CDBVector& records, int32_t slot, const EntryItem& texts, const std::vector<Estimate>& estimates)
{
    const size_t k = estimates.size();
    double sum = 0;
    for (const Estimate& e : estimates) sum += e.value;
    const double mean = sum / double(k);
    double squares = 0;
    for (const Estimate& e : estimates) squares += (e.value - mean) * (e.value - mean);
    const Estimate largest = FirstBest(estimates, [](const Estimate& a, const Estimate& b) { return a.value > b.value; });
    const Estimate smallest = FirstBest(estimates, [](const Estimate& a, const Estimate& b) { return a.value < b.value; });
    const Estimate surest = FirstBest(estimates, [](const Estimate& a, const Estimate& b) { return a.error < b.error; });
    // Estimates 2.0, 2.6 and 2.3 with errors 0.5, 0.4 and 0.4 give the mean 2.3 with deviation
    // sqrt(0.18 / 2) = 0.3, the largest 2.6, the smallest 2.0, the surest 2.6 as the earlier of
    // two equal errors, and the range 0.6. A lone estimate gets deviation 0, which avoids dividing
    // by k - 1 = 0.
    AddItem(records, slot, texts, 2, {mean, k > 1 ? std::sqrt(squares / double(k - 1)) : 0.0});
    AddItem(records, slot, texts, 3, largest);
    AddItem(records, slot, texts, 4, smallest);
    AddItem(records, slot, texts, 5, surest);
    AddItem(records, slot, texts, 1, surest);
    AddItem(records, slot, texts, 6, {k > 1 ? largest.value - smallest.value : 0.0, 0.0});
}

void CollectAll(const EstimationMethods& methods, CDBVector& records, CDrawAction& molecule, int32_t slot,
                std::string& report)
{
    // Lies above the single method numbers 11 to 17 of the tables; CalculateProperty does not
    // accept it from its callers.
    constexpr uint8_t kEveryMethod = 18;
    for (const EstimateGroup& group : kEstimateGroups) {
        (methods.*group.driver)(1, molecule, kEveryMethod, report);
        // The driver's return code is not looked at; the Present flags alone decide what is added.
        const std::vector<Estimate> added = AddPresentEntries(records, slot, group.entries);
        if (!added.empty()) AddDerivedItems(records, slot, group.derived, added);
    }
    // These properties get no derived items, even though two methods give the normal boiling
    // point.
    methods.EstimateJobackProperties(1, molecule, kEveryMethod, report);
    AddPresentEntries(records, slot, kJobackItems);
}
} // namespace

void CollectEstimatedResults(const EstimationMethods& methods, CDBVector& records, CDrawAction& molecule,
                             int32_t slot, std::string& report)
{
    try {
        CollectAll(methods, records, molecule, slot, report);
    } catch (...) {
        // The items added so far stay.
    }
}

namespace {
// Walks the items of the slot; every match overwrites value and error.
template <typename Match>
int32_t FindLast(const CDBVector& records, int32_t slot, double& value, double& error, Match match)
{
    // Zeroed first so that a search without a match leaves 0 in both and not the caller's earlier
    // numbers.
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
    // Two measured values, say 1.9 and 2.1, are ambiguous and give 8 here, while FindAveragedValue
    // returns their mean 2.0 once AddDatabaseAverages has run.
    return matches == 1 ? 0 : 8;
}

} // namespace propengine
