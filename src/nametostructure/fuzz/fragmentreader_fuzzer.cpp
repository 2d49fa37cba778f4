// libFuzzer target of the linear fragment reader: definition texts come from
// lexicon files and from users. The first byte chooses the options (bit 0
// lenient, bit 1 close dangling bonds first); the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/kvCore.h"
#include "nametostructure/FragmentReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool initialised = (kvCore_Init(), true);
    (void)initialised;
    if (size == 0) return 0;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    text = text.c_str(); // the reader takes a NUL-terminated text
    BracketDanglingBonds(text, (data[0] >> 1) & 1);
    std::vector<int16_t> positionAtoms(text.size() + 1, 7);
    std::vector<int32_t> atomPositions(text.size() + 1, -1);
    kvErr* error = nullptr;
    const auto molecule =
        ReadFragment(text.c_str(), data[0] & 1, atomPositions.data(), positionAtoms.data(), &error);
    if (!molecule == !error) std::abort(); // either a molecule or an error
    delete error;
    if (!molecule) return 0;
    // Every atom has a symbol in the text, and the two arrays agree.
    if (molecule->HasLocants()) std::abort();
    for (int16_t i = 0; i < molecule->GetNA(); ++i) {
        const int32_t at = atomPositions[size_t(i)];
        if (molecule->GetAtom(i)->GetType() == kFragmentLocantCap) continue;
        if (at < 0 || size_t(at) >= text.size() || positionAtoms[size_t(at)] != i) std::abort();
    }
    return 0;
}
