// Benchmark of ring parents built from parts (von Baeyer and spiro
// descriptors, Hantzsch-Widman names, fusion and spiro unions, charge and
// quinone endings): the ring name list of the tests converted with layout,
// and one fusion name converted many times; parents generated from numbers
// (long chains, crown ethers, annulenes, acenes): their list and the longest
// chain the numerical terms can name. The names are written for the peer's
// run (for the generated list, the names the peer is given: crown ethers by
// their systematic names).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "NameListBench.h"
#include "core/kvCore.h"
#include "nametostructure/NameConverter.h"
#include "perception/kvPerceptionInstall.h"

int main() {
    kvPerception_Install();
    kvCore_Init();
    nomConverter converter;
    if (!converter.LoadLexicon(SKELVANE_NTS_LEXICON)) return 1;
    int failed = 0;
    const std::vector<std::string> names = Bench_ListNames("ring_names.txt");
    const int rounds = 10;
    const double ms = Bench_ConvertAll(converter, names, rounds, failed);
    Bench_Line("convert ring_names.txt (names)", static_cast<long long>(names.size()), ms);
    std::fprintf(stderr, "%d of %zu ring names failed\n", failed / rounds, names.size());
    const std::vector<std::string> one{"naphtho[2,1-b]furan"};
    Bench_Line("convert naphtho[2,1-b]furan x1000 (names)", 1000, Bench_ConvertAll(converter, one, 1000, failed) * 1000);
    const std::vector<std::string> generated = Bench_ListNames("generated_names.txt");
    Bench_Line("convert generated_names.txt (names)", static_cast<long long>(generated.size()),
               Bench_ConvertAll(converter, generated, rounds, failed));
    std::fprintf(stderr, "%d of %zu generated names failed\n", failed / rounds, generated.size());
    const std::vector<std::string> longest{"nonanonacontatrictane"};
    Bench_Line("convert nonanonacontatrictane x100 (names)", 100, Bench_ConvertAll(converter, longest, 100, failed) * 100);
    if (const char* work = std::getenv("SKELVANE_BENCH_WORK")) {
        std::ofstream out(std::string(work) + "/ring_names.txt");
        for (const std::string& name : names)
            out << name << "\n";
        std::ifstream list(SKELVANE_SOURCE_DIR "/src/nametostructure/tests/data/generated_names.txt");
        std::ofstream given(std::string(work) + "/generated_names.txt");
        for (std::string line; std::getline(list, line);)
            if (!line.empty() && line[0] != '#') given << line.substr(line.rfind('\t') + 1) << "\n";
    }
    return 0;
}
