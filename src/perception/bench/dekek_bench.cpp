// Benchmark of the bond-order solver on delocalised systems that grow:
// acenes (one system of fused six-rings), large annulenes, chains of
// separate benzene rings, and unsolvable acenes with a neutral five-ring at
// the end, whose search only the budget stops. Prints one line per molecule.
#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"
#include "core/kvTimer.h"
#include "perception/kvDekek.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "BenchReport.h"
#include "perception/kvPerceptionInstall.h"

namespace {

using Clock = std::chrono::steady_clock;

int16_t AddCarbon(kvMolecule& mol) {
    return mol.AddAtom(kvAtom::Create(6, 0.0, 0.0));
}

void Deloc(kvMolecule& mol, int16_t a, int16_t b) {
    mol.AddBond(kvBond_New(a, b, kvBond_Delocalised));
}

// n fused six-rings in a row; with fiveRing the last ring has five atoms.
std::unique_ptr<kvMolecule> Acene(int rings, bool fiveRing) {
    auto mol = std::make_unique<kvMolecule>();
    int16_t top = AddCarbon(*mol);
    int16_t bottom = AddCarbon(*mol);
    Deloc(*mol, top, bottom);
    for (int r = 0; r < rings; ++r) {
        const int16_t t1 = AddCarbon(*mol);
        const int16_t t2 = AddCarbon(*mol);
        const int16_t b1 = AddCarbon(*mol);
        Deloc(*mol, top, t1);
        Deloc(*mol, t1, t2);
        Deloc(*mol, bottom, b1);
        if (fiveRing && r == rings - 1) {
            Deloc(*mol, b1, t2);
            break;
        }
        const int16_t b2 = AddCarbon(*mol);
        Deloc(*mol, b1, b2);
        Deloc(*mol, t2, b2);
        top = t2;
        bottom = b2;
    }
    return mol;
}

std::unique_ptr<kvMolecule> Annulene(int atoms) {
    auto mol = std::make_unique<kvMolecule>();
    for (int i = 0; i < atoms; ++i)
        AddCarbon(*mol);
    for (int i = 0; i < atoms; ++i)
        Deloc(*mol, int16_t(i), int16_t((i + 1) % atoms));
    return mol;
}

// Benzene rings joined by single bonds (one system per ring).
std::unique_ptr<kvMolecule> Polyphenyl(int rings) {
    auto mol = std::make_unique<kvMolecule>();
    int16_t previous = -1;
    for (int r = 0; r < rings; ++r) {
        const int16_t first = mol->GetNA();
        for (int i = 0; i < 6; ++i)
            AddCarbon(*mol);
        for (int i = 0; i < 6; ++i)
            Deloc(*mol, int16_t(first + i), int16_t(first + (i + 1) % 6));
        if (previous >= 0) mol->AddBond(kvBond_New(previous, first, 1));
        previous = int16_t(first + 3);
    }
    return mol;
}

void Run(const std::string& name, const std::function<std::unique_ptr<kvMolecule>()>& make, int budget,
         uint32_t mode = kvDekekMode::kDefault) {
    auto mol = make();
    kvCallbackTimer timer(budget);
    const auto start = Clock::now();
    const bool ok = kvDekek_Solve(*mol, nullptr, mode, nullptr, &timer, nullptr, false);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::fprintf(stderr, "%-28s atoms %5d bonds %5d  %-8s (budget %d ms)\n", name.c_str(), int(mol->GetNA()),
                 int(mol->GetNB()), ok ? "solved" : "unsolved", budget);
    std::string label = "kekule." + name;
    for (char& ch : label)
        if (ch == ' ') ch = '_';
    Bench_Line(label, mol->GetNA(), ms);
}

} // namespace

int main() {
    kvPerception_Install();
    kvPeriodicTable::Instance().LoadBuiltIn();
    for (int n : {1, 2, 5, 10, 20, 50, 100})
        Run(
            "acene " + std::to_string(n), [n] { return Acene(n, false); }, 1000);
    for (int n : {6, 18, 42, 102, 402})
        Run(
            "annulene " + std::to_string(n), [n] { return Annulene(n); }, 1000);
    for (int n : {10, 100, 500})
        Run(
            "polyphenyl " + std::to_string(n), [n] { return Polyphenyl(n); }, 1000);
    for (int n : {2, 5, 10, 20})
        Run(
            "acene+five-ring " + std::to_string(n), [n] { return Acene(n, true); }, 1000);
    Run(
        "acene+five-ring 20, 100 ms", [] { return Acene(20, true); }, 100);
    // Charges and radicals allowed: the odd system has imperfect solutions
    // only, so the search runs through its queue or until the budget ends.
    for (int n : {2, 5, 10, 20, 50})
        Run(
            "acene+five-ring " + std::to_string(n) + ", mode 0", [n] { return Acene(n, true); }, 1000, 0);
    Run(
        "acene+five-ring 50, mode 0, 100 ms", [] { return Acene(50, true); }, 100, 0);
    return 0;
}
