// Reading a molfile, splitting it, completing it with hydrogens and weighing
// it, for structures of growing size up to the query limit of 99 atoms.
// Prints the time per structure for each size.
#include "propengine/Molecule.h"

#include <chrono>
#include <cstdio>
#include <string>

using namespace propengine;

namespace {

// A chain of n carbons with a branch of one oxygen on every third carbon.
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
    std::printf("%-8s %-10s %s\n", "atoms", "runs", "microseconds per structure");
    for (int n : {6, 12, 24, 48, 75}) {
        const std::string text = ChainMolfile(n);
        const int runs = 20000;
        CDrawAction molecule;
        double weight = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int r = 0; r < runs; ++r) {
            molecule.DelAllAtoms();
            molecule.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(text.c_str());
            molecule.Rozklad();
            molecule.AddHydrogens_2D(1);
            weight += static_cast<double>(molecule.MOL_WEIGTH(1).Value());
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%-8d %-10d %.2f   (weight %.3f)\n", n + n / 3, runs, seconds / runs * 1e6, weight / runs);
    }
    return 0;
}
