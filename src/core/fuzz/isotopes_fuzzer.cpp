// libFuzzer target of the element and isotope table reader ("Isotopes
// Table.txt", which users edit): any text either loads or stops at a line it
// reports; a loaded table then answers every lookup.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/kvIsotopes.h"

namespace {

std::string g_text;

int16_t ReadFuzzText(bool* force, std::string* text)
{
    *text = g_text;
    *force = true;
    return 0;
}

void IgnoreBadLine(int32_t, const char*, int32_t) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_text.assign(reinterpret_cast<const char*>(data), size);
    kvIsotopeTableHost host;
    host.readIfNewer = ReadFuzzText;
    host.reportLineError = IgnoreBadLine;
    Elements_SetHost(host);
    Elements_Clear();
    if (Elements_Load() == 0) {
        double sum = 0;
        for (int number = 0; number <= 110; ++number) {
            const ElementInfo& entry = Elements_GetByNumber(number);
            sum += entry.MainIsotopeMass() + entry.Valences(1).count + entry.Valences(-1).count;
        }
        char length = 0;
        Elements_LookupSymbol(g_text.c_str(), int(g_text.size() < 3 ? g_text.size() : 3), &length, true);
        volatile double sink = sum;
        (void)sink;
    }
    Elements_Clear();
    Elements_SetHost({});
    return 0;
}
