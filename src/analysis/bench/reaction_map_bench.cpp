// Times the budgeted atom-atom mapping of drawn reactions (the mapping command's core step, 2000
// ms budget): a chain whose one double bond is reduced, and a ladder of fused rings whose one
// ring opens, at growing sizes; each case reports the wall time and the atoms it mapped.
// Usage: reaction_map_bench [largest atom count, default 400]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchReport.h"
#include "analysis/portable/ReactionCoreMapping.h"
#include "core/kvPeriodicTable.h"
#include "perception/kvPerceptionInstall.h"

namespace {

void AddAtom(ConnTable& table, double y, double x) {
    AtomRecord atom;
    atom.symbol = "C";
    atom.element = 6;
    atom.y = y;
    atom.x = x;
    table.atoms.push_back(atom);
}

void AddBond(ConnTable& table, int a, int b, int8_t order) {
    BondRecord bond;
    bond.begin = int16_t(a);
    bond.end = int16_t(b);
    bond.order = order;
    bond.style = order;
    const auto index = int32_t(table.bonds.size());
    table.bonds.push_back(bond);
    table.atoms[size_t(a)].bonds.push_back(index);
    table.atoms[size_t(b)].bonds.push_back(index);
}

// A zigzag chain of n carbons; with reduced false its middle bond is double.
ConnTable Chain(int n, bool reduced) {
    ConnTable table;
    for (int i = 0; i < n; ++i) AddAtom(table, (i % 2) * 250.0, i * 433.0);
    for (int i = 0; i + 1 < n; ++i) AddBond(table, i, i + 1, int8_t(!reduced && i == n / 2 ? 2 : 1));
    return table;
}

// A ladder of fused four-rings with rungs atoms on each rail; with opened set the middle rung
// is missing.
ConnTable Ladder(int rungs, bool opened) {
    ConnTable table;
    for (int i = 0; i < rungs; ++i) {
        AddAtom(table, 0, i * 420.0);
        AddAtom(table, 420, i * 420.0);
    }
    for (int i = 0; i < rungs; ++i) {
        if (i + 1 < rungs) {
            AddBond(table, 2 * i, 2 * i + 2, 1);
            AddBond(table, 2 * i + 1, 2 * i + 3, 1);
        }
        if (!(opened && i == rungs / 2)) AddBond(table, 2 * i, 2 * i + 1, 1);
    }
    return table;
}

void Run(const std::string& name, const ConnTable& reactant, const ConnTable& product) {
    ReactionCoreMapping mapping;
    const double ms = Bench_Millis([&] { mapping = ReactionCore_Map(reactant, product, {}, 2000); });
    int mapped = 0;
    for (int32_t partner : mapping.productOf) mapped += partner >= 0;
    std::fprintf(stderr, "%s: %d of %zu atoms mapped\n", name.c_str(), mapped, reactant.atoms.size());
    Bench_Line(name, static_cast<long long>(reactant.atoms.size() + product.atoms.size()), ms);
}

} // namespace

int main(int argc, char** argv) {
    kvPerception_Install();
    const int largest = argc > 1 ? std::atoi(argv[1]) : 400;
    if (kvPeriodicTable::Instance().Count() <= 0) kvPeriodicTable::Instance().LoadBuiltIn();
    for (int n : {10, 50, 100, 200, largest}) {
        if (n < 4 || n > 4000) continue;
        Run("reaction_map.chain_reduction", Chain(n, false), Chain(n, true));
        Run("reaction_map.ladder_opening", Ladder(n / 2, false), Ladder(n / 2, true));
    }
    return 0;
}
