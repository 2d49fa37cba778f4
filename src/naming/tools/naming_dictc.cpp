// Host tool of the build: compiles the naming dictionary sources into the
// dictionary file.  naming_dictc <output> <source>...
#include <cstdio>
#include <fstream>
#include <iterator>

#include "naming/DictionaryCompiler.h"

int main(int argc, char** argv) {
    // The output path and at least one source are required. A usage error exits with 2, while the
    // failures below exit with 1.
    if (argc < 3) {
        std::fputs("usage: naming_dictc <output> <source>...\n", stderr);
        return 2;
    }
    std::vector<tavlex::DictionarySource> sources;
    for (int k = 2; k < argc; ++k) {
        // Binary mode hands the bytes to the compiler as they stand in the file, without any
        // newline translation.
        std::ifstream in(argv[k], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "naming_dictc: cannot read %s\n", argv[k]);
            return 1;
        }
        sources.push_back({argv[k], std::string(std::istreambuf_iterator<char>(in), {})});
    }
    const tavlex::DictionaryCompileResult result = tavlex::CompileDictionary(sources);
    if (!result.ok) {
        std::fprintf(stderr, "naming_dictc: %s\n", result.error.c_str());
        return 1;
    }
    // The output is opened only after a successful compile, so a source error leaves an earlier
    // dictionary file untouched.
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(result.bytes.data()), std::streamsize(result.bytes.size()));
    // A failed open ends here too, since writing to an unopened stream sets its error state.
    if (!out) {
        std::fprintf(stderr, "naming_dictc: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
