// libFuzzer target of the naming dictionary compiler: any text taken as one
// source file (class registry, group, counter-ion and ring sections) either
// compiles to a dictionary that reads back, or is refused with a message that
// names its line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "naming/DictionaryCompiler.h"
#include "naming/NamingDictionary.h"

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
    const bool ions = text.find("section ions") != std::string::npos;
    if (LookupDictionaryEntry(key, entryEnd) != ions) std::abort();
    CloseDictionaryFile();
    return 0;
}
