// Benchmark of the NMR molecule input and ring search as molecules grow:
// molfile reading, graph building and the ring step (all cycles, aromaticity,
// chair test) for linear chains of fused aromatic six-rings (whose number of
// cycles grows with the square of the ring count) and for long alkane chains.
// Prints "case  atoms  time ms" lines.
#include "BenchReport.h"

#include "nmr/NmrMolecule.h"
#include "nmr/NmrRings.h"
#include "nmr/NmrStatus.h"

#include <cstdio>
#include <string>
#include <vector>

#include "perception/kvPerceptionInstall.h"

namespace {

// The case name of a result line: words joined by dots, as tools/bench reads
// names without blanks.
std::string CaseName(std::string text) {
    for (char& c : text)
        if (c == ' ') c = '.';
    return text;
}

struct Bond {
    int a, b, order;
};

std::string Molfile(int atoms, const std::vector<Bond>& bonds) {
    char line[96];
    std::string text = "bench\n\n\n";
    std::snprintf(line, sizeof line, "%3d%3zu  0  0  0  0  0  0  0  0999 V2000\n", atoms, bonds.size());
    text += line;
    for (int i = 0; i < atoms; ++i) {
        std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f C   0  0\n", 0.8 * i, double(i % 2), 0.0);
        text += line;
    }
    for (const Bond& bond : bonds) {
        std::snprintf(line, sizeof line, "%3d%3d%3d  0\n", bond.a, bond.b, bond.order);
        text += line;
    }
    return text + "M  END\n";
}

// n aromatic six-rings fused in a row: two rows of 2n + 1 atoms and n + 1 rungs.
std::string Acene(int n) {
    const int len = 2 * n + 1;
    std::vector<Bond> bonds;
    for (int row = 0; row < 2; ++row)
        for (int j = 1; j < len; ++j)
            bonds.push_back({row * len + j, row * len + j + 1, 4});
    for (int j = 1; j <= len; j += 2)
        bonds.push_back({j, len + j, 4});
    return Molfile(2 * len, bonds);
}

std::string Chain(int n) {
    std::vector<Bond> bonds;
    for (int i = 1; i < n; ++i)
        bonds.push_back({i, i + 1, 1});
    return Molfile(n, bonds);
}

void Run(const std::string& name, const std::string& molfile, int repeats) {
    int16_t status = 0;
    size_t rings = 0, atoms = 0;
    const double ms = Bench_Millis([&] {
        for (int r = 0; r < repeats; ++r) {
            NmrMolecule molecule;
            NmrGraph graph;
            status = NMR_ReadMolfile(molecule, molfile);
            if (status == kNmrOk) status = NMR_BuildGraph(molecule, graph, kNmrNucleusH1);
            if (status == kNmrOk) status = NMR_PerceiveRings(graph, kNmrNucleusH1);
            rings = graph.rings.size();
            atoms = graph.atoms.size();
        }
    });
    Bench_Line(CaseName(name + " x" + std::to_string(repeats)), (long long)atoms, ms);
    std::fprintf(stderr, "%s: status %d, %zu rings\n", name.c_str(), status, rings);
}

} // namespace

int main() {
    kvPerception_Install();
    for (int n : {2, 5, 10, 20, 30})
        Run("nmr rings acene " + std::to_string(n), Acene(n), 10);
    for (int n : {50, 200, 999})
        Run("nmr rings alkane " + std::to_string(n), Chain(n), 10);
    return 0;
}
