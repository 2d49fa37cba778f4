// Reading a molfile, splitting it, completing it with hydrogens and weighing
// it, for chains of growing size up to the query limit of 99 atoms; and ring
// and aromaticity perception with the group counters on linear acenes of one
// to seven rings, whose every fused combination of rings is a cycle that the
// aromaticity step generates and tests. One case a size; n counts the
// structures processed. The molfiles are also written to $SKELVANE_BENCH_WORK
// (propengine_chain_<atoms>.mol, propengine_acene_<rings>.mol) for a peer to time.
#include "BenchReport.h"
#include "propengine/LibraryState.h"
#include "propengine/Molecule.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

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

// A linear acene of n rings: two rows of 2n + 1 carbons joined at every
// second atom, every bond aromatic.
std::string AceneMolfile(int n)
{
    char line[128];
    const int row = 2 * n + 1;
    std::vector<std::pair<int, int>> bonds;
    for (int i = 1; i < row; ++i) {
        bonds.push_back({i, i + 1});
        bonds.push_back({row + i, row + i + 1});
    }
    for (int i = 1; i <= row; i += 2) bonds.push_back({i, row + i});
    std::string text = "bench\n  engine bench\n\n";
    std::snprintf(line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", 2 * row, static_cast<int>(bonds.size()));
    text += line;
    for (int i = 0; i < 2 * row; ++i) {
        std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f C   0  0  0  0  0  0  0  0  0  0  0  0\n",
                      (i % row) * 1.2, i < row ? 0.0 : 1.4, 0.0);
        text += line;
    }
    for (const auto& [a, b] : bonds) {
        std::snprintf(line, sizeof line, "%3d%3d  4  0  0  0  0\n", a, b);
        text += line;
    }
    return text + "M  END\n";
}

int PerceiveAndCount(CDrawAction& molecule)
{
    uint8_t overflow = 0;
    PerceiveAromaticity = 1;
    molecule.Analyza_najmensich_cyklov(1, overflow, 1);
    PerceiveAromaticity = 0;
    if (overflow != 0) return -1;
    return molecule.RingCount + molecule.C_TOTAL(1) + molecule.H_TOTAL(1) + molecule.O_RING(1) +
           molecule.NITROGEN_AROMATIC(1) + molecule.COOH_AROMATIC(1);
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
    for (int rings : {1, 2, 3, 4, 5, 6, 7}) {
        const std::string text = AceneMolfile(rings);
        if (work) std::ofstream(std::string(work) + "/propengine_acene_" + std::to_string(rings) + ".mol") << text;
        const int runs = 2000;
        CDrawAction molecule;
        long checksum = 0;
        const double ms = Bench_Millis([&] {
            for (int r = 0; r < runs; ++r) {
                molecule.DelAllAtoms();
                molecule.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(text.c_str());
                molecule.Rozklad();
                molecule.AddHydrogens_2D(1);
                checksum += PerceiveAndCount(molecule);
            }
        });
        if (checksum <= 0) return 1;
        Bench_Line("propengine perception of a " + std::to_string(rings) + "-ring acene", runs, ms);
    }
    return 0;
}
