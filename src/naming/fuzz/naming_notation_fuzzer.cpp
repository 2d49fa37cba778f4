// libFuzzer target of the naming call on line-notation text, with the staged
// dictionary: the parser reports an error number or what it read, and every
// input ends in a name (result 0) or in its "ERR-" text and an empty message,
// within the host's buffers, leaving nothing allocated.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "NamingCallCheck.h"
#include "naming/NotationParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const tavlex::NotationParse parse = tavlex::ParseNotation(text + "@");
    if (parse.error == 0 && parse.atoms.size() > 125) std::abort();
    for (const tavlex::NotationBond& b : parse.bonds)
        if (parse.error == 0 && (b.a < 0 || b.b < 0 || size_t(b.a) >= parse.atoms.size() ||
                                 size_t(b.b) >= parse.atoms.size()))
            std::abort();
    NameAndCheck("<KWZ@MIRTEX=" + text, "MIRTEX");
    return 0;
}
