// libFuzzer target of the readers of the contribution-table sources: any text
// either reads into rows that keep the table's rules (codes fit their fields,
// atom classes strictly ascending, Joback keys padded to 12 characters, no
// more rows than the table holds) or is refused with a reason and nothing read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "propengine/ContributionTables.h"

using namespace propengine;

namespace {

void Check(bool ok)
{
    if (!ok) std::abort();
}

void CheckRefusal(bool read, size_t rows, const std::string& error)
{
    if (read) return;
    Check(rows == 0);
    Check(error.rfind("line ", 0) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;

    std::vector<AtomClassRow> classes;
    const bool classesRead = ReadAtomClassSource(text, classes, error);
    CheckRefusal(classesRead, classes.size(), error);
    Check(classes.size() < kAtomClassCapacity);
    for (size_t i = 0; i < classes.size(); ++i) {
        Check(!classes[i].Code.Empty());
        if (i > 0) Check(classes[i - 1].Code.View() < classes[i].Code.View());
    }

    std::vector<BrotoFragmentRow> fragments;
    const bool fragmentsRead = ReadBrotoFragmentSource(text, fragments, error);
    CheckRefusal(fragmentsRead, fragments.size(), error);
    Check(fragments.size() < kBrotoFragmentCapacity);
    for (const BrotoFragmentRow& row : fragments) Check(!row.Code.Empty() && row.Value.Value() <= 1000);

    std::vector<JobackGroupRow> groups;
    const bool groupsRead = ReadJobackGroupSource(text, groups, error);
    if (!groupsRead) Check(groups.empty() && !error.empty());
    Check(groups.size() <= kJobackGroupCapacity);
    for (const JobackGroupRow& row : groups) Check(row.Key.Length() == kJobackKeyLength);
    return 0;
}
