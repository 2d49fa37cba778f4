// Benchmark of names with stereo descriptors: polyenes with one E term per
// double bond (each term is tried on the parent with a CIP run of its own,
// so the work grows with the number of terms), and the whole stereo and
// parent name lists of the tests (sugars, amino acids, nucleosides). The
// names are written for the peer's run.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "core/kvCore.h"
#include "nametostructure/NameConverter.h"

namespace {

std::string Polyene(int k) {
    static const char* const multipliers[] = {"", "", "di", "tri", "tetra", "penta"};
    static const char* const stems[] = {"", "but", "hexa", "octa", "deca", "dodeca"};
    std::string terms, locants;
    for (int i = 0; i < k; ++i) {
        terms += (i ? "," : "") + std::to_string(2 * i + 2) + "e";
        locants += (i ? "," : "") + std::to_string(2 * i + 2);
    }
    return "(" + terms + ")-" + stems[k] + "-" + locants + "-" + multipliers[k] + "ene";
}

std::vector<std::string> ListNames(const char* list) {
    std::vector<std::string> names;
    std::ifstream in(std::string(SKELVANE_SOURCE_DIR "/src/nametostructure/tests/data/") + list);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') names.push_back(line.substr(0, line.find('\t')));
    return names;
}

double ConvertAll(nomConverter& converter, const std::vector<std::string>& names, int rounds, int& failed) {
    failed = 0;
    return Bench_Millis([&] {
        for (int r = 0; r < rounds; ++r)
            for (const std::string& name : names) {
                std::string message;
                failed += !converter.ConvertName(name, message, true, false, true);
            }
    }) / rounds;
}

} // namespace

int main() {
    kvCore_Init();
    nomConverter converter;
    if (!converter.LoadLexicon(SKELVANE_NTS_LEXICON)) return 1;
    std::vector<std::string> all;
    int failed = 0;
    for (int k : {1, 3, 5}) {
        const std::vector<std::string> one{Polyene(k)};
        const double ms = ConvertAll(converter, one, 20, failed);
        if (failed) std::fprintf(stderr, "%s did not convert\n", one[0].c_str());
        Bench_Line("polyene with E terms (terms)", k, ms);
        all.push_back(one[0]);
    }
    for (const char* list : {"stereo_names.txt", "parent_names.txt"}) {
        const std::vector<std::string> names = ListNames(list);
        const double ms = ConvertAll(converter, names, 3, failed);
        Bench_Line(std::string("convert ") + list + " (names)", static_cast<long long>(names.size()), ms);
        std::fprintf(stderr, "%d of %zu names of %s failed\n", failed, names.size(), list);
        all.insert(all.end(), names.begin(), names.end());
    }
    if (const char* work = std::getenv("SKELVANE_BENCH_WORK")) {
        std::ofstream out(std::string(work) + "/stereo_names.txt");
        for (const std::string& name : all)
            out << name << "\n";
    }
    return 0;
}
