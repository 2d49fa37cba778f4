// Times the reading of the longest texts a DDE client may send, whose cost grows with their size:
// an execute of nearly a million bytes (trailing white space cut, split into word and arguments,
// read word by word and as tokens) and a PIPE whose destination lists many files.
// Usage: dde_text_bench [execute bytes, default 999999]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchReport.h"
#include "ole/portable/DdeText.h"
#include "perception/kvPerceptionInstall.h"

int main(int argc, char** argv) {
    kvPerception_Install();
    const long n = argc > 1 ? std::atol(argv[1]) : static_cast<long>(kDdeMaxExecuteBytes);
    std::string data = "OPEN ";
    while (data.size() + 40 < static_cast<size_t>(n)) data += "\"c:\\some folder\\drawing.svx\" word ";
    data.resize(static_cast<size_t>(n), ' ');
    size_t words = 0, tokens = 0;
    const double split = Bench_Millis([&] {
        std::string text;
        if (!DdeExecute_Text(reinterpret_cast<const unsigned char*>(data.data()), data.size(), text)) return;
        const DdeCommandText command = DdeCommand_Split(text);
        std::string word;
        size_t at = 0, next = 0;
        while (DdeText_NextWord(command.arguments, at, word, next)) {
            ++words;
            at = next;
        }
        tokens = DdeText_Tokens(command.arguments).size();
    });
    std::string pipe = "< T=CCO > CLIP_SMILES";
    while (pipe.size() + 20 < static_cast<size_t>(n)) pipe += ",c:\\out\\file.mol";
    size_t items = 0;
    const double transfer = Bench_Millis([&] {
        TransferSpec source, destination;
        if (DDE_ParseTransfer(pipe, source, destination)) items = destination.codes.size();
    });
    if (words == 0 || tokens == 0 || items == 0) {
        std::fprintf(stderr, "nothing was read\n");
        return 1;
    }
    std::fprintf(stderr, "%ld bytes: %zu words, %zu tokens, %zu destinations\n", n, words, tokens, items);
    Bench_Line("ole.dde.execute_text", n, split);
    Bench_Line("ole.dde.transfer_spec", static_cast<long long>(pipe.size()), transfer);
    return 0;
}
