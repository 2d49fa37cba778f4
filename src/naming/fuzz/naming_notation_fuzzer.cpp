// libFuzzer target of the naming call on line-notation text, with the staged
// dictionary: the parser reports an error number or what it read, and every
// input ends in a name (result 0) or in its "ERR-" text and an empty message,
// within the host's buffers, leaving nothing allocated.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "naming/NamingCall.h"
#include "naming/NotationParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const tavlex::NotationParse parse = tavlex::ParseNotation(text + "@");
    if (parse.error == 0 && parse.atoms.size() > 125) std::abort();
    for (const tavlex::NotationBond& b : parse.bonds)
        if (parse.error == 0 && (b.a < 0 || b.b < 0 || size_t(b.a) >= parse.atoms.size() ||
                                 size_t(b.b) >= parse.atoms.size()))
            std::abort();
    const std::string dictionary = SKELVANE_NAMING_DICTIONARY;
    const std::string folder = dictionary.substr(0, dictionary.find_last_of("\\/") + 1);
    const std::string envelope = "<KWZ@MIRTEX=" + text;
    char name[601] = {}, second[601] = {}, notes[801] = {}, message[241] = {};
    const int32_t result =
        tavlex::NameStructure(envelope.c_str(), "MIRTEX", folder.c_str(), name, second, notes, message, "");
    const size_t length = strnlen(name, sizeof name);
    if (length > 255 || second[0] || notes[0]) std::abort();
    const bool error = std::strncmp(name, "ERR-", 4) == 0;
    if ((result != 0) != error) std::abort();
    if (error && message[0]) std::abort();
    if (result == 310) std::abort(); // the staged dictionary is there
    return 0;
}
