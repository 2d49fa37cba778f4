// libFuzzer target of the periodic-table file reader: any file either reads,
// reads with its bad lines skipped, or is refused; what reads answers lookups
// and parses element lists.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/host/host.h"
#include "core/kvErr.h"
#include "core/kvPeriodicTable.h"

namespace {

// Skips every bad line, as a user answering "continue" would.
int SkipBadLine(kvErr*, int, int)
{
    return kvReport_Ignore;
}

const std::string& FilePath()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("skelvane-fuzz-" + std::to_string(host::RandomSeed()) + ".txt"))
            .string();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(FilePath().c_str(), "wb");
    if (!file) return 0;
    const bool written = std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written) return 0;

    const kvHost_ErrorReportFn saved = kvHost_ErrorReport;
    kvHost_ErrorReport = SkipBadLine;
    kvPeriodicTable table;
    table.SetPath(FilePath());
    if (table.ReadFile(kvErr_Discard)) {
        std::string symbols;
        for (int n = 1; n <= table.Count(); ++n)
            symbols += table.SymbolOf(n) + ",";
        table.ParseElementList(symbols);
        table.ParseElementList(std::string(reinterpret_cast<const char*>(data), size < 64 ? size : 64));
    }
    kvHost_ErrorReport = saved;
    std::remove(FilePath().c_str());
    return 0;
}
