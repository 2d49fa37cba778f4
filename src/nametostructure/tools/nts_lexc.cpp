// The lexicon compiler: nts_lexc OUTPUT SOURCE... compiles the text sources
// into "NameToStructure.dat"; every refused line is printed with its file and
// line number, and then nothing is written.
#include <cstdio>

#include "core/kvCore.h"
#include "nametostructure/LexiconCompiler.h"
#include "perception/kvPerceptionInstall.h"

int main(int argc, char** argv) {
    kvPerception_Install();
    if (argc < 3) {
        std::fputs("usage: nts_lexc OUTPUT SOURCE...\n", stderr);
        return 2;
    }
    kvCore_Init();
    nomLexiconCompiler compiler;
    for (int i = 2; i < argc; ++i)
        compiler.AddFile(argv[i]);
    if (!compiler.WriteFile(argv[1])) {
        for (const std::string& error : compiler.Errors())
            std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("%zu entries, %zu spellings\n", compiler.Entries().size(), compiler.Spellings().size());
    return 0;
}
