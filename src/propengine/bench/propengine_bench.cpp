// Reading a molfile, splitting it, completing it with hydrogens and weighing
// it, for chains of growing size up to the query limit of 99 atoms. One case a
// size; n counts the structures processed. The molfiles are also written to
// $SKELVANE_BENCH_WORK (propengine_chain_<atoms>.mol) for a peer to time.
#include "BenchReport.h"
#include "propengine/Molecule.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace propengine;

namespace {

// A chain of n carbons with one oxygen on every third carbon.
std::string ChainMolfile(int n)
{
    char line[128];
    const int oxygens = n / 3;
    std::string text = "bench\n  engine bench\n\n";
    std::snprintf(line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", n + oxygens, n - 1 + oxygens);
    text += line;
    for (int i = 0; i < n + oxygens; ++i) {
        std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s 0  0  0  0  0  0  0  0  0  0  0  0\n",
                      i * 1.3, (i % 2) * 0.75, 0.0, i < n ? "C" : "O");
        text += line;
    }
    for (int i = 1; i < n; ++i) {
        std::snprintf(line, sizeof line, "%3d%3d  1  0  0  0  0\n", i, i + 1);
        text += line;
    }
    for (int k = 0; k < oxygens; ++k) {
        std::snprintf(line, sizeof line, "%3d%3d  1  0  0  0  0\n", 3 * k + 1, n + k + 1);
        text += line;
    }
    return text + "M  END\n";
}

} // namespace

int main()
{
    const char* work = std::getenv("SKELVANE_BENCH_WORK");
    for (int n : {6, 12, 24, 48, 72}) {
        const int atoms = n + n / 3;
        const std::string text = ChainMolfile(n);
        if (work) std::ofstream(std::string(work) + "/propengine_chain_" + std::to_string(atoms) + ".mol") << text;
        const int runs = 20000;
        CDrawAction molecule;
        double weight = 0;
        const double ms = Bench_Millis([&] {
            for (int r = 0; r < runs; ++r) {
                molecule.DelAllAtoms();
                molecule.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(text.c_str());
                molecule.Rozklad();
                molecule.AddHydrogens_2D(1);
                weight += static_cast<double>(molecule.MOL_WEIGTH(1).Value());
            }
        });
        if (weight <= 0) return 1;
        Bench_Line("propengine weight of a " + std::to_string(atoms) + "-atom molfile", runs, ms);
    }
    return 0;
}
