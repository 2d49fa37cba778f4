// Benchmark of the connection table and the perception engine on molecules
// that grow: chains, fused ring ladders (the combination method up to nine
// rings, the path search beyond), fullerene and bipartite cages whose path
// counts grow with every step. Prints one line per molecule.
#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvErr.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"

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

std::unique_ptr<kvMolecule> Chain(int atoms) {
    auto mol = std::make_unique<kvMolecule>();
    for (int i = 0; i < atoms; ++i) {
        const int16_t a = AddCarbon(*mol);
        if (i > 0) mol->AddBond(kvBond_New(static_cast<int16_t>(a - 1), a, 1));
    }
    return mol;
}

// A linear ladder of n fused six-rings (an acene skeleton, single bonds).
std::unique_ptr<kvMolecule> Ladder(int rings) {
    auto mol = std::make_unique<kvMolecule>();
    std::vector<int16_t> top{AddCarbon(*mol)};
    std::vector<int16_t> bottom{AddCarbon(*mol)};
    mol->AddBond(kvBond_New(top[0], bottom[0], 1));
    for (int r = 0; r < rings; ++r) {
        const int16_t t1 = AddCarbon(*mol);
        const int16_t t2 = AddCarbon(*mol);
        const int16_t b1 = AddCarbon(*mol);
        const int16_t b2 = AddCarbon(*mol);
        mol->AddBond(kvBond_New(top.back(), t1, 1));
        mol->AddBond(kvBond_New(t1, t2, 1));
        mol->AddBond(kvBond_New(bottom.back(), b1, 1));
        mol->AddBond(kvBond_New(b1, b2, 1));
        mol->AddBond(kvBond_New(t2, b2, 1));
        top.push_back(t2);
        bottom.push_back(b2);
    }
    return mol;
}

// Complete bipartite graph of hubs, each edge a chain of chainAtoms atoms.
std::unique_ptr<kvMolecule> Cage(int left, int right, int chainAtoms) {
    auto mol = std::make_unique<kvMolecule>();
    std::vector<int16_t> hubs;
    for (int h = 0; h < left + right; ++h)
        hubs.push_back(AddCarbon(*mol));
    for (int a = 0; a < left; ++a) {
        for (int b = 0; b < right; ++b) {
            int16_t previous = hubs[a];
            for (int c = 0; c < chainAtoms; ++c) {
                const int16_t atom = AddCarbon(*mol);
                mol->AddBond(kvBond_New(previous, atom, 1));
                previous = atom;
            }
            mol->AddBond(kvBond_New(previous, hubs[left + b], 1));
        }
    }
    return mol;
}

// Buckminsterfullerene: a truncated icosahedron built from its 12 pentagons.
std::unique_ptr<kvMolecule> Fullerene() {
    // Icosahedron edges; each vertex becomes a pentagon, each edge a bond
    // between the facing corners of two pentagons.
    static const int faces[20][3] = {{0, 1, 2},  {0, 2, 3},  {0, 3, 4},  {0, 4, 5},   {0, 5, 1},
                                     {1, 6, 2},  {2, 7, 3},  {3, 8, 4},  {4, 9, 5},   {5, 10, 1},
                                     {6, 7, 2},  {7, 8, 3},  {8, 9, 4},  {9, 10, 5},  {10, 6, 1},
                                     {11, 7, 6}, {11, 8, 7}, {11, 9, 8}, {11, 10, 9}, {11, 6, 10}};
    auto mol = std::make_unique<kvMolecule>();
    // corner[v][w]: the atom of pentagon v that faces icosahedron vertex w.
    std::vector<std::vector<int16_t>> corner(12, std::vector<int16_t>(12, -1));
    std::vector<std::vector<int>> around(12);
    for (const auto& f : faces) {
        for (int k = 0; k < 3; ++k) {
            const int v = f[k];
            const int w = f[(k + 1) % 3];
            if (corner[v][w] < 0) {
                corner[v][w] = AddCarbon(*mol);
                around[v].push_back(w);
            }
            if (corner[w][v] < 0) {
                corner[w][v] = AddCarbon(*mol);
                around[w].push_back(v);
            }
        }
    }
    for (int v = 0; v < 12; ++v)
        for (int w = v + 1; w < 12; ++w)
            if (corner[v][w] >= 0) mol->AddBond(kvBond_New(corner[v][w], corner[w][v], 1));
    // Pentagon sides: corners of v facing w and x where v, w, x form a face.
    for (const auto& f : faces)
        for (int k = 0; k < 3; ++k)
            mol->AddBond(kvBond_New(corner[f[k]][f[(k + 1) % 3]], corner[f[k]][f[(k + 2) % 3]], 1));
    return mol;
}

void Measure(const std::string& name, const std::function<std::unique_ptr<kvMolecule>()>& make) {
    auto mol = make();
    const auto start = Clock::now();
    kvCTab* ctab = mol->GetCTab(kvErr_Discard);
    const auto built = Clock::now();
    kvErr* err = nullptr;
    kvPerception* p = ctab ? mol->Perceive(&err) : nullptr;
    const auto done = Clock::now();
    const double buildMs = std::chrono::duration<double, std::milli>(built - start).count();
    const double perceiveMs = std::chrono::duration<double, std::milli>(done - built).count();
    std::string outcome;
    if (p) {
        const kvRingInfo& rings = p->GetRingInfo();
        outcome = std::to_string(rings.FundRings().Count()) + " fundamental + " +
                  std::to_string(rings.ExtendedRings().Count()) + " extended rings";
    } else {
        outcome = err ? err->Deepest()->Text() : std::string("failed");
    }
    delete err;
    std::fprintf(stderr, "%-28s %6d atoms %6d bonds  %s\n", name.c_str(), static_cast<int>(mol->GetNA()),
                 static_cast<int>(mol->GetNB()), outcome.c_str());
    std::string label = name;
    for (char& ch : label)
        if (ch == ' ') ch = '_';
    Bench_Line("ctab." + label, mol->GetNA(), buildMs);
    Bench_Line("perceive." + label, mol->GetNA(), perceiveMs);
}

} // namespace

int main() {
    kvPerception_Install();
    kvPeriodicTable::Instance().LoadBuiltIn();
    for (int n : {100, 1000, 10000, 30000})
        Measure("chain " + std::to_string(n), [n] { return Chain(n); });
    for (int n : {2, 5, 9, 10, 20, 50, 100})
        Measure("ladder of " + std::to_string(n) + " rings", [n] { return Ladder(n); });
    Measure("fullerene C60", [] { return Fullerene(); });
    for (int hubs : {4, 5, 6, 7, 8, 9, 10})
        Measure("cage K" + std::to_string(hubs) + "," + std::to_string(hubs) + " chains of 3",
                [hubs] { return Cage(hubs, hubs, 3); });
    return 0;
}
