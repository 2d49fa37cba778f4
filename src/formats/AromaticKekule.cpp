// Kekule form of a molfile's aromatic bonds: which aromatic atoms need a
// double bond, then a perfect matching of those atoms over the aromatic
// bonds; where none exists, nitrogens of two ring bonds give up their double
// bond (they carry a hydrogen instead), fewest first.
#include "formats/AromaticKekule.h"

#include "core/kvIsotopes.h"
#include "formats/MolfileModel.h"

#include <algorithm>

namespace {

constexpr int32_t kAromatic = 4;
constexpr int32_t kDouble = 2;
constexpr int kMaxSteps = 200000;  // matching search budget
constexpr size_t kMaxFlexible = 12; // nitrogens tried as hydrogen carriers

enum class Need { None, Double, Either, Unknown };

struct Graph {
    std::vector<std::vector<std::pair<int32_t, size_t>>> arcs; // atom index -> (atom index, bond index)
    std::vector<bool> needs;                                   // by atom index
};

// What an aromatic atom needs of its aromatic bonds, by element, charge and
// its other bonds.
Need NeedOf(const MDLConnTab& table, int32_t index, int32_t aromaticBonds, int32_t degree, bool exocyclicDouble) {
    const MDLAtom& atom = table.atoms[size_t(index)];
    if (!atom.atomList.empty() || atom.radical != 0) return Need::Unknown;
    char matched = 0;
    const int element = Elements_LookupSymbol(atom.symbol.c_str(), int(atom.symbol.size()), &matched, true);
    if (element == 0 || size_t(matched) != atom.symbol.size()) return Need::Unknown;
    if (exocyclicDouble) return Need::None;
    const int32_t charge = atom.charge;
    switch (element) {
    case 6:
        return charge == 0 ? Need::Double : Need::None;
    case 7:
    case 15:
    case 33:
        if (charge == 1) return Need::Double;
        if (charge != 0) return Need::None;
        return degree >= 3 ? Need::None : Need::Either;
    case 8:
    case 16:
    case 34:
    case 52:
        return charge == 1 ? Need::Double : Need::None;
    case 5:
        return charge == -1 ? Need::Double : Need::None;
    default:
        (void)aromaticBonds;
        return Need::Unknown;
    }
}

// Perfect matching of the atoms that need a double bond, by backtracking
// from the atom with the fewest free partners.
class Matcher {
public:
    Matcher(const Graph& graph, std::vector<int32_t>& mate) : graph_(graph), mate_(mate) {}

    bool Solve() {
        if (++steps_ > kMaxSteps) return false;
        int32_t best = -1;
        size_t fewest = SIZE_MAX;
        for (size_t a = 0; a < graph_.needs.size(); ++a) {
            if (!graph_.needs[a] || mate_[a] >= 0) continue;
            size_t free = 0;
            for (const auto& [b, bond] : graph_.arcs[a])
                if (graph_.needs[size_t(b)] && mate_[size_t(b)] < 0) ++free;
            if (free < fewest) {
                fewest = free;
                best = int32_t(a);
            }
        }
        if (best < 0) return true;
        if (fewest == 0) return false;
        for (const auto& [b, bond] : graph_.arcs[size_t(best)]) {
            if (!graph_.needs[size_t(b)] || mate_[size_t(b)] >= 0) continue;
            mate_[size_t(best)] = b;
            mate_[size_t(b)] = best;
            if (Solve()) return true;
            mate_[size_t(best)] = mate_[size_t(b)] = -1;
            if (steps_ > kMaxSteps) return false;
        }
        return false;
    }

private:
    const Graph& graph_;
    std::vector<int32_t>& mate_;
    int steps_ = 0;
};

bool TryMatching(const Graph& graph, std::vector<int32_t>& mate) {
    std::fill(mate.begin(), mate.end(), -1);
    return Matcher(graph, mate).Solve();
}

// Every choice of `count` of the flexible nitrogens as hydrogen carriers, in
// order, until one gives a matching.
bool TryWithout(Graph& graph, const std::vector<int32_t>& flexible, size_t count, size_t from,
                std::vector<int32_t>& mate) {
    if (count == 0) return TryMatching(graph, mate);
    for (size_t i = from; i + count <= flexible.size(); ++i) {
        graph.needs[size_t(flexible[i])] = false;
        if (TryWithout(graph, flexible, count - 1, i + 1, mate)) return true;
        graph.needs[size_t(flexible[i])] = true;
    }
    return false;
}

} // namespace

std::vector<int32_t> MDL_KekuleBondTypes(const MDLConnTab& table) {
    const size_t atoms = table.atoms.size();
    Graph graph;
    graph.arcs.resize(atoms);
    graph.needs.assign(atoms, false);
    std::vector<int32_t> aromatic(atoms, 0), degree(atoms, 0);
    std::vector<bool> exocyclicDouble(atoms, false);
    bool any = false;
    for (size_t i = 0; i < table.bonds.size(); ++i) {
        const MDLBond& bond = table.bonds[i];
        if (!table.ValidAtom(bond.atom1) || !table.ValidAtom(bond.atom2) || bond.atom1 == bond.atom2) continue;
        const size_t a = size_t(bond.atom1 - 1), b = size_t(bond.atom2 - 1);
        ++degree[a];
        ++degree[b];
        if (bond.type == kAromatic) {
            any = true;
            ++aromatic[a];
            ++aromatic[b];
            graph.arcs[a].push_back({int32_t(b), i});
            graph.arcs[b].push_back({int32_t(a), i});
        } else if (bond.type == kDouble) {
            exocyclicDouble[a] = exocyclicDouble[b] = true;
        }
    }
    if (!any) return {};
    std::vector<int32_t> flexible;
    size_t needing = 0;
    for (size_t a = 0; a < atoms; ++a) {
        if (aromatic[a] == 0) continue;
        if (aromatic[a] < 2) return {}; // an aromatic bond outside a ring: a query's
        const Need need = NeedOf(table, int32_t(a), aromatic[a], degree[a], exocyclicDouble[a]);
        if (need == Need::Unknown) return {};
        graph.needs[a] = need != Need::None;
        if (graph.needs[a]) ++needing;
        if (need == Need::Either) flexible.push_back(int32_t(a));
    }
    if (flexible.size() > kMaxFlexible) flexible.resize(kMaxFlexible);
    std::vector<int32_t> mate(atoms, -1);
    bool solved = false;
    // An odd number of atoms needing a double bond has no matching: start
    // with one hydrogen carrier then.
    for (size_t count = needing % 2; count <= flexible.size() && !solved; count += 2)
        solved = TryWithout(graph, flexible, count, 0, mate);
    if (!solved) return {};
    std::vector<int32_t> types(table.bonds.size(), 0);
    for (size_t a = 0; a < atoms; ++a)
        for (const auto& [b, bond] : graph.arcs[a])
            types[bond] = mate[a] == b ? 2 : 1;
    return types;
}
