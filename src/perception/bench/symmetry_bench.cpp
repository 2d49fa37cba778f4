// Benchmark of symmetry classes and stereo perception on molecules that
// grow: carbon chains (many classes, many refinement rounds), fused ring
// ladders, and chains of drawn stereocentres. Prints one line per molecule.
#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"
#include "perception/bench/BenchMolecules.h"
#include "perception/kvStereo.h"
#include "perception/kvSymmetry.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include "BenchReport.h"
#include "perception/kvPerceptionInstall.h"

namespace {

using Clock = std::chrono::steady_clock;

// A zigzag chain; with stereo, every second atom carries a chlorine drawn
// with a wedge.
std::unique_ptr<kvMolecule> Chain(int atoms, bool stereo) {
    auto mol = std::make_unique<kvMolecule>();
    for (int i = 0; i < atoms; ++i) {
        const int16_t a = mol->AddAtom(kvAtom::Create(6, 0.87 * i, (i % 2) * 0.5));
        if (i > 0) mol->AddBond(kvBond_New(int16_t(a - 1), a, 1));
        if (stereo && i % 2 == 1 && i + 1 < atoms) {
            const int16_t cl = mol->AddAtom(kvAtom::Create(17, 0.87 * i, 1.5));
            auto bond = kvBond_New(a, cl, 1);
            bond->SetGStereo(kvGStereo_Up);
            mol->AddBond(std::move(bond));
        }
    }
    return mol;
}


void Time(const char* name, int size, std::unique_ptr<kvMolecule> mol) {
    const auto start = Clock::now();
    mol->Perceive(kvErr_Throw);
    const auto perceived = Clock::now();
    kvSymmetry symmetry(mol.get(), 0);
    symmetry.Run(false);
    const auto symmetric = Clock::now();
    mol->PerceiveStereo(kvErr_Throw);
    const auto stereo = Clock::now();
    using ms = std::chrono::duration<double, std::milli>;
    std::fprintf(stderr, "%-14s %6d atoms %6d: %d classes\n", name, size, int(mol->GetNA()), symmetry.NumClasses());
    std::string label = std::string(name) + std::to_string(size);
    for (char& ch : label)
        if (ch == ' ') ch = '_';
    Bench_Line("perceive." + label, mol->GetNA(), ms(perceived - start).count());
    Bench_Line("symmetry." + label, mol->GetNA(), ms(symmetric - perceived).count());
    Bench_Line("stereo." + label, mol->GetNA(), ms(stereo - symmetric).count());
}

} // namespace

int main() {
    kvPerception_Install();
    kvPeriodicTable::Instance().LoadBuiltIn();
    for (int n : {100, 400, 1600, 3200})
        Time("chain", n, Chain(n, false));
    for (int n : {10, 40, 160})
        Time("ladder", n, bench::Ladder(n));
    for (int n : {20, 80, 320})
        Time("stereo chain", n, Chain(n, true));
    return 0;
}
