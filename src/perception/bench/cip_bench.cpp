// Benchmark of CIP labelling on molecules that grow: zigzag chains with a
// drawn chlorine or hydroxyl on every second carbon, rings of drawn CHCl
// units, and ladders of fused four-membered rings with drawn chlorines (deep
// trees full of ring closures). Prints one line per molecule: time, how many
// centres got a descriptor, how many stayed undecided, and whether the
// one-second budget ran out.
#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"
#include "perception/bench/BenchMolecules.h"
#include "perception/kvCIPLabeler.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include "BenchReport.h"
#include "perception/kvPerceptionInstall.h"

namespace {

using Clock = std::chrono::steady_clock;

void AddWedged(kvMolecule& mol, int16_t centre, int type, double x, double y, int code) {
    const int16_t sub = mol.AddAtom(kvAtom::Create(type, x, y));
    auto bond = kvBond_New(centre, sub, 1);
    bond->SetGStereo(code);
    mol.AddBond(std::move(bond));
}

// Chlorine on every second carbon, wedges alternating when alternate is set.
std::unique_ptr<kvMolecule> Chain(int atoms, int type, bool alternate) {
    auto mol = std::make_unique<kvMolecule>();
    int16_t previous = -1;
    for (int i = 0; i < atoms; ++i) {
        const int16_t a = mol->AddAtom(kvAtom::Create(6, 0.87 * i, (i % 2) * 0.5));
        if (previous >= 0) mol->AddBond(kvBond_New(previous, a, 1));
        previous = a;
        if (i % 2 == 1 && i + 1 < atoms)
            AddWedged(*mol, a, type, 0.87 * i, 1.5, alternate && (i / 2) % 2 ? kvGStereo_Down : kvGStereo_Up);
    }
    return mol;
}

// A ring of n carbons, each with a wedged chlorine pointing outward.
std::unique_ptr<kvMolecule> Ring(int n) {
    auto mol = std::make_unique<kvMolecule>();
    const double r = n / 6.2831854 * 1.0;
    for (int i = 0; i < n; ++i) {
        const double a = 6.2831854 * i / n;
        mol->AddAtom(kvAtom::Create(6, r * std::cos(a), r * std::sin(a)));
    }
    for (int i = 0; i < n; ++i)
        mol->AddBond(kvBond_New(int16_t(i), int16_t((i + 1) % n), 1));
    for (int i = 0; i < n; ++i) {
        const double a = 6.2831854 * i / n;
        AddWedged(*mol, int16_t(i), 17, (r + 1) * std::cos(a), (r + 1) * std::sin(a), kvGStereo_Up);
    }
    return mol;
}

// A ladder of fused four-membered rings; every top-row atom but the ends
// carries a wedged chlorine (many ring closures, deep trees).
std::unique_ptr<kvMolecule> Ladder(int rings) {
    auto mol = bench::Ladder(rings);
    const int n = 2 * (rings + 1);
    for (int i = 3; i + 2 < n; i += 2)
        AddWedged(*mol, int16_t(i), 17, i / 2 + 0.3, 1.8, (i / 2) % 3 ? kvGStereo_Up : kvGStereo_Down);
    return mol;
}

void Time(const char* name, int size, std::unique_ptr<kvMolecule> mol) {
    mol->Perceive(kvErr_Throw);
    mol->GetStereoCandidates(kvErr_Throw);
    const auto start = Clock::now();
    kvCIPLabeler labeler(mol.get(), false, false);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    int labelled = 0, pending = 0;
    for (int16_t a = 0; a < mol->GetNA(); ++a) {
        const int c = labeler.AtomCode(a);
        if (c >= 2 && c <= 5) ++labelled;
        if (c == 0) ++pending;
    }
    std::fprintf(stderr, "%-14s n=%-4d %5d atoms: %4d labelled, %4d pending%s\n", name, size, int(mol->GetNA()),
                 labelled, pending, labeler.TimedOut() ? ", budget used up" : "");
    std::string label = "cip." + std::string(name) + std::to_string(size);
    for (char& ch : label)
        if (ch == ' ') ch = '_';
    Bench_Line(label, mol->GetNA(), ms);
}

} // namespace

int main() {
    kvPerception_Install();
    kvPeriodicTable::Instance().LoadBuiltIn();
    for (int n : {10, 20, 40, 80, 160})
        Time("chain CHCl", n, Chain(n, 17, false));
    for (int n : {10, 20, 40, 80, 160})
        Time("chain CHOH alt", n, Chain(n, 8, true));
    for (int n : {6, 12, 24, 48})
        Time("ring CHCl", n, Ring(n));
    for (int n : {4, 8, 16, 32})
        Time("ladder CHCl", n, Ladder(n));
    return 0;
}
