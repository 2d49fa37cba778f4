// libFuzzer target of the hot-key file's reader: any bytes as the file a user edited. Every
// line end, comment, key byte and case pair must read without a crash or a hang, and every value
// must go through the label rules (isotope prefix, hydrogens for the element it names, markup)
// with its runs inside the text and in order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/kvIsotopes.h"
#include "palettes/hotkeys/portable/HotKeyText.h"

namespace {

int16_t ReadTable(bool* force, std::string* text) {
    std::ifstream in(SKELVANE_ISOTOPES_TABLE, std::ios::binary);
    if (!in) return -43;
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    *force = true;
    return 0;
}

void CheckValue(const std::string& value, int32_t used) {
    HotKey_IsToolValue(value);
    HotKey_SiteValue(value);
    const std::string lookup = HotKey_LookupText(value);
    const ElementInfo* element =
        lookup.empty() ? nullptr : Elements_FindSymbolPrefix(lookup.c_str(), static_cast<unsigned>(lookup.size()));
    static const ElementValences none;
    HotKeyAtomState state;
    state.labelText = &value; // the value typed over itself
    state.usedValence = used;
    std::string label = HotKey_WithHydrogens(value, lookup, element, element ? element->Valences(0) : none, state);
    if (label.size() > value.size() + 3) std::abort(); // "H" and at most two digits
    std::vector<HotKeyRun> runs{{0, 0x60}};
    HotKey_ApplyMarkup(label, runs);
    for (size_t i = 1; i < runs.size(); ++i)
        if (runs[i].start <= runs[i - 1].start || runs[i].start > static_cast<int32_t>(label.size())) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvIsotopeTableHost host;
    host.readIfNewer = ReadTable;
    Elements_SetHost(host);
    return Elements_Load() == 0 ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    HotKeyEntries entries;
    HotKeyEntries_Parse(text, entries);
    for (int key = 0; key < HotKeyEntries::kKeys; ++key) {
        const std::string& value = entries.Value(key);
        if (value.empty()) continue;
        if (value.find_first_of("\r\n") != std::string::npos) std::abort();
        CheckValue(value, key % 9);
    }
    return 0;
}
