// Times what grows with the size of an analysis: the isotope pattern (one convolution per atom)
// of alkanes and of a C/H/N/O/S/Cl mix at unit and fine bins, and connection tables of chains
// through a core molecule and back.
// Usage: analysis_bench [largest carbon count, default 5000]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "BenchReport.h"
#include "analysis/portable/ConnTable.h"
#include "analysis/portable/ElementCounts.h"
#include "core/kvIsotopes.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"
#include "perception/kvPerceptionInstall.h"

namespace {

int16_t ReadTable(bool* force, std::string* text) {
    std::ifstream in(SKELVANE_SOURCE_DIR "/data/isotopes/Isotopes Table.txt", std::ios::binary);
    if (!in) return -43;
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    *force = true;
    return 0;
}

ConnTable Chain(int atoms) {
    ConnTable table;
    for (int i = 0; i < atoms; ++i)
        table.atoms.push_back(AtomRecord{"C", 6, (i % 2) * 500.0, i * 866.0, {}, 0, 0, 0, 0});
    for (int i = 0; i + 1 < atoms; ++i) {
        table.bonds.push_back(
            BondRecord{int16_t(i), int16_t(i + 1), int8_t(1 + i % 2), int8_t(i % 2 ? 2 : 1)});
        table.atoms[size_t(i)].bonds.push_back(i);
        table.atoms[size_t(i) + 1].bonds.push_back(i);
    }
    return table;
}

} // namespace

int main(int argc, char** argv) {
    kvPerception_Install();
    const int largest = argc > 1 ? std::atoi(argv[1]) : 5000;
    kvIsotopeTableHost host;
    host.readIfNewer = ReadTable;
    Elements_SetHost(host);
    if (Elements_Load() != 0) {
        std::fprintf(stderr, "no isotope table\n");
        return 1;
    }
    if (kvPeriodicTable::Instance().Count() <= 0) kvPeriodicTable::Instance().LoadBuiltIn();

    for (int n : {100, 1000, largest}) {
        if (n < 1 || n > 6000) continue;
        ElementCounts alkane;
        ElementCounts_Add(alkane, 6, 0, n);
        ElementCounts_Add(alkane, 1, 0, 2 * n + 2);
        for (double width : {1.0, 0.001}) {
            size_t peaks = 0;
            const double ms =
                Bench_Millis([&] { peaks = ElementCounts_IsotopeDistribution(alkane, width).size(); });
            std::fprintf(stderr, "C%dH%d w=%g: %zu peaks\n", n, 2 * n + 2, width, peaks);
            Bench_Line("isotopes.alkane.w" + std::string(width == 1.0 ? "1" : "0.001"), 3 * n + 2, ms);
        }
    }
    {
        // A drug-sized mix with the heavier multi-isotope elements, at the palette's finest bins.
        ElementCounts mix;
        for (auto [z, count] : {std::pair{6, 40}, {1, 60}, {7, 6}, {8, 8}, {16, 2}, {17, 2}})
            ElementCounts_Add(mix, z, 0, count);
        size_t peaks = 0;
        const double ms =
            Bench_Millis([&] { peaks = ElementCounts_IsotopeDistribution(mix, 0.00001).size(); });
        std::fprintf(stderr, "C40H60N6O8S2Cl2 w=1e-5: %zu peaks\n", peaks);
        Bench_Line("isotopes.mix.w0.00001", 118, ms);
    }
    // Three sizes, to show that both directions grow linearly with the drawing. Each is the fastest
    // of five conversions into a fresh molecule and table, so that the first touch of new memory
    // (page faults, which a loaded machine makes slow) does not decide a figure.
    for (int n : {1000, 3000, 10000}) {
        const ConnTable chain = Chain(n);
        double to = 0.0, back = 0.0;
        for (int round = 0; round < 5; ++round) {
            ConnTable table = chain;
            kvMolecule molecule;
            BondSides sides;
            const double t = Bench_Millis([&] { ConnTable_ToMolecule(table, molecule, &sides); });
            const double b =
                Bench_Millis([&] { ConnTable_FromMolecule(molecule, table, &sides, true, 0.5, nullptr); });
            to = round == 0 ? t : std::min(to, t);
            back = round == 0 ? b : std::min(back, b);
        }
        Bench_Line("conntable.to_molecule.chain", n, to);
        Bench_Line("conntable.from_molecule.chain", n, back);
    }
    return 0;
}
