// libFuzzer target of the texts a DDE client sends: any bytes, as a topic, an execute's data, a
// command's words and tokens, a transfer and a SCALE number, are read without a crash or a hang,
// and what is read stays within the bounds the server sets.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ole/portable/DdeText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string canonical;
    int32_t number = 0;
    if (DdeTopic_Parse(text, canonical, number) && canonical.find('#') != std::string::npos) std::abort();
    std::string command;
    if (DdeExecute_Text(data, size, command) && command.size() > size) std::abort();
    const DdeCommandText split = DdeCommand_Split(text);
    if (split.word.find(' ') != std::string::npos) std::abort();
    if (DdeReply_Bytes(split.arguments, {}).size() > 257) std::abort();
    std::string word;
    size_t at = 0, next = 0;
    while (DdeText_NextWord(split.arguments, at, word, next)) {
        if (word.size() > kDdeMaxWord || next <= at) std::abort();
        at = next;
    }
    DdeText_Tokens(split.arguments);
    TransferSpec source, destination;
    if (DDE_ParseTransfer(split.arguments, source, destination) &&
        (source.codes.size() != 1 || source.codes.size() != source.values.size()))
        std::abort();
    double factor = 0;
    if (DdeScale_Factor(split.word, factor) && (factor <= 0.01 || factor > 100)) std::abort();
    return 0;
}
