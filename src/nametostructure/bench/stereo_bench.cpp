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

#include "NameListBench.h"
#include "core/kvCore.h"
#include "nametostructure/NameConverter.h"
#include "perception/kvPerceptionInstall.h"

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

} // namespace

int main() {
    kvPerception_Install();
    kvCore_Init();
    nomConverter converter;
    if (!converter.LoadLexicon(SKELVANE_NTS_LEXICON)) return 1;
    std::vector<std::string> all;
    int failed = 0;
    for (int k : {1, 3, 5}) {
        const std::vector<std::string> one{Polyene(k)};
        const double ms = Bench_ConvertAll(converter, one, 20, failed);
        if (failed) std::fprintf(stderr, "%s did not convert\n", one[0].c_str());
        Bench_Line("polyene with E terms (terms)", k, ms);
        all.push_back(one[0]);
    }
    for (const char* list : {"stereo_names.txt", "parent_names.txt"}) {
        const std::vector<std::string> names = Bench_ListNames(list);
        const double ms = Bench_ConvertAll(converter, names, 3, failed);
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
