// Test helper: estimation drivers that write given values into the results
// record, accept the method numbers the real drivers accept, append a report
// section and add given items to the query's slot. Installed for the lifetime
// of a FakeEstimation object.
#pragma once

#include "propengine/EstimationServices.h"
#include "propengine/LibraryState.h"
#include "propengine/RequestFlow.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace propengine_test {

struct FakeEntry {
    int entry;
    double value;
    double error;
};

struct FakeSetup {
    std::vector<FakeEntry> entries;             // written by the drivers of their groups
    std::string section;                        // appended by every driver
    std::vector<propengine::CAllProperties> items; // added to the slot of a full query
};

inline FakeSetup& Fake()
{
    static FakeSetup setup;
    return setup;
}

namespace fake_detail {
using namespace propengine;

inline bool Served(int group, uint8_t method)
{
    const bool combination = method >= 1 && method <= 6;
    switch (group) {
    case 0: return combination || (method >= 11 && method <= 13) || method == 18;
    case 1: return combination || method == 11 || method == 12 || method == 18;
    case 2: return combination || method == 16 || method == 17 || method == 18;
    default: return true;
    }
}

template <int Group> uint8_t Driver(uint8_t, CDrawAction&, uint8_t method, std::string& report)
{
    static const int kFirst[] = {0, 4, 6, 8};
    static const int kLast[] = {3, 5, 7, 17};
    void (*resets[])() = {ResetLogPResults, ResetMRResults, ResetHenryResults, ResetJobackResults};
    resets[Group]();
    if (!Served(Group, method)) return 8;
    for (const FakeEntry& e : Fake().entries) {
        if (e.entry < kFirst[Group] || e.entry > kLast[Group]) continue;
        MethodResult& r = EstimationResults->Entries[e.entry];
        r.Value = Real6::From(e.value);
        r.StdError = Real6::From(e.error);
        r.Present = 1;
    }
    report += Fake().section;
    return 0;
}

inline uint8_t Collect(CDrawAction&, int32_t slot, std::string& report)
{
    for (const CAllProperties& item : Fake().items) FoundRecords->AddItem(slot, item);
    report += Fake().section;
    return 0;
}
} // namespace fake_detail

class FakeEstimation {
public:
    FakeEstimation() : m_saved(propengine::Estimators)
    {
        Fake() = FakeSetup{};
        propengine::Estimators = {fake_detail::Driver<0>, fake_detail::Driver<1>, fake_detail::Driver<2>,
                                  fake_detail::Driver<3>, fake_detail::Collect};
    }
    ~FakeEstimation() { propengine::Estimators = m_saved; }
    FakeEstimation(const FakeEstimation&) = delete;
    FakeEstimation& operator=(const FakeEstimation&) = delete;

private:
    propengine::EstimationMethods m_saved;
};

inline propengine::CAllProperties Item(uint8_t property, uint8_t method, double value, double error = 0,
                                       std::initializer_list<const char*> texts = {})
{
    propengine::CAllProperties item;
    item.Property = property;
    item.Method = method;
    item.Value = value;
    item.StdError = error;
    std::string* fields[] = {&item.Note, &item.Units, &item.Reference, &item.Caption, &item.Condition};
    int k = 0;
    for (const char* t : texts) *fields[k++] = t;
    return item;
}

} // namespace propengine_test
