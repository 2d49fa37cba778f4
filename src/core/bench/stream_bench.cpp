// Times writing and reading a large molecule through the binary stream.
// Usage: stream_bench [atoms, default 30000]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "core/kvMolecule.h"
#include "core/kvStreamRecords.h"
#include "BenchReport.h"
#include "perception/kvPerceptionInstall.h"

namespace {

// Builds an unbranched zigzag chain: atomic numbers cycle 6, 7, 8, and y alternates between 0 and
// 0.8. Bond i joins atoms i and i + 1 with orders alternating 1, 2, so 4 atoms give 3 bonds of
// orders 1, 2, 1. The bond ends are cast to int16_t, so the atom count must stay within that
// range.
kvMolecule Chain(int atoms)
{
    kvMolecule mol;
    for (int i = 0; i < atoms; ++i)
        mol.AddAtom(std::make_unique<kvAtom>(6 + i % 3, i * 1.5, (i % 2) * 0.8));
    for (int i = 0; i + 1 < atoms; ++i)
        mol.AddBond(std::make_unique<kvBond>(int16_t(i), int16_t(i + 1), 1 + i % 2));
    return mol;
}

double Millis(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv)
{
    kvPerception_Install();
    const int atoms = argc > 1 ? std::atoi(argv[1]) : 30000;
    // atoi gives 0 for text that is no number, so such an argument falls back to 30000 just like
    // one out of range.
    const kvMolecule mol = Chain(atoms < 1 || atoms > kvMolecule::kMaxAtoms ? 30000 : atoms);
    auto start = std::chrono::steady_clock::now();
    std::stringstream data;
    kvWriteMolecule(data, mol);
    const double written = Millis(start);
    // The clock restarts here so that the read time leaves out the writing.
    start = std::chrono::steady_clock::now();
    std::unique_ptr<kvMolecule> back;
    kvReadMolecule(data, back);
    const double read = Millis(start);
    std::fprintf(stderr, "%d atoms, %d bonds, %zu bytes\n", int(mol.GetNA()), int(mol.GetNB()), data.str().size());
    Bench_Line("stream.write.chain", mol.GetNA(), written);
    Bench_Line("stream.read.chain", mol.GetNA(), read);
    // The exit code is 1 when no molecule came back or its atom count differs.
    return back && back->GetNA() == mol.GetNA() ? 0 : 1;
}
