// libFuzzer target of the naming dictionary compiler: any text taken as one
// source file (class registry, group, counter-ion and ring sections) either
// compiles to a dictionary that reads back, or is refused with a message that
// names its line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "naming/DictionaryCompiler.h"
#include "naming/NamingDictionary.h"

namespace {

// True when a line of the text opens the counter-ion section: its first two words are
// "section" and "ions" (the words may also stand inside a quoted name elsewhere).
bool HasIonSection(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string first, second;
        if (words >> first >> second && first == "section" && second == "ions") return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavlex;
    if (size > 1 << 16) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const DictionaryCompileResult result = CompileDictionary({{"fuzz", text}});
    if (!result.ok) {
        if (result.error.rfind("fuzz:", 0) != 0) std::abort();
        return 0;
    }
    if (result.bytes.size() < 4) std::abort();
    // The counter-ion entry, when the text has one, is found in what was
    // compiled.
    UseDictionaryBytes(result.bytes);
    RingSystemKey key;
    key.bytes.fill(9);
    int32_t entryEnd = 0;
    const bool ions = HasIonSection(text);
    if (LookupDictionaryEntry(key, entryEnd) != ions) std::abort();
    CloseDictionaryFile();
    return 0;
}
