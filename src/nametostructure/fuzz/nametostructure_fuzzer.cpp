// libFuzzer target of what the name converter reads from outside: a name as
// typed or pasted, converted against a fixed lexicon in both report modes,
// and lexicon file bytes, loaded and then used for a few names. The first
// byte chooses: even, a name; odd, a lexicon file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/kvCore.h"
#include "core/kvMolecule.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/fuzz/FixtureLexicon.h"

namespace {

nomConverter& FixtureConverter() {
    static nomConverter* converter = [] {
        kvCore_Init();
        auto* made = new nomConverter;
        const std::vector<uint8_t> bytes = fixture::Bytes();
        if (!made->LoadLexiconData(bytes.data(), bytes.size())) std::abort();
        return made;
    }();
    return *converter;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if ((data[0] & 1) == 0) {
        const std::string name(reinterpret_cast<const char*>(data + 1), size - 1);
        for (bool verbose : {false, true}) {
            std::string message;
            const auto molecule = FixtureConverter().ConvertName(name, message, true, verbose, true);
            if (!molecule && message.empty()) std::abort(); // a failure always says why
        }
        return 0;
    }
    FixtureConverter();
    nomConverter converter;
    if (!converter.LoadLexiconData(data + 1, size - 1)) {
        if (converter.IsLoaded()) std::abort(); // a refused file leaves nothing behind
        return 0;
    }
    for (const auto& entry : converter.Words()) {
        const nomToken* token = converter.FindExact(entry.first);
        if (!token || !token->loaded) std::abort();
        while ((token = converter.FindAlternative(token))) {
        }
    }
    for (const char* name : {"benzene", "2-methylbutane", "acetic acid, 2-chloro-, ethyl ester", "bis(x) y"}) {
        std::string message;
        converter.ConvertName(name, message, true, true, true);
    }
    return 0;
}
