// Kekule form of a molfile's aromatic bonds: which aromatic atoms need a
// double bond, then a perfect matching of those atoms over the aromatic
// bonds; where none exists, nitrogens of two ring bonds give up their double
// bond (they carry a hydrogen instead), fewest first.
#include "formats/AromaticKekule.h"

#include "core/kvIsotopes.h"
#include "formats/FormatShared.h"
#include "formats/MolfileModel.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXTags.h"

#include <algorithm>

namespace {

constexpr int32_t kAromatic = 4;
constexpr int32_t kDouble = 2;
constexpr int32_t kSVXAromatic = 0x80;
constexpr int kMaxSteps = 200000;  // matching search budget
constexpr size_t kMaxFlexible = 12; // nitrogens tried as hydrogen carriers

enum class Need { None, Double, Either, Unknown };

struct Graph {
    std::vector<std::vector<std::pair<int32_t, size_t>>> arcs; // atom index -> (atom index, bond index)
    std::vector<bool> needs;                                   // by atom index
};

// What an aromatic atom needs of its aromatic bonds, by element, charge,
// stated hydrogens and its other bonds.
Need NeedOf(const KekuleAtom& atom) {
    if (atom.element <= 0 || atom.radical) return Need::Unknown;
    if (atom.otherDouble) return Need::None;
    const int32_t charge = atom.charge;
    switch (atom.element) {
    case 6:
        return charge == 0 ? Need::Double : Need::None;
    case 7:
    case 15:
    case 33:
        if (charge == 1) return Need::Double;
        if (charge != 0 || atom.degree >= 3 || atom.hydrogens >= 1) return Need::None;
        return atom.hydrogens == 0 ? Need::Double : Need::Either;
    case 8:
    case 16:
    case 34:
    case 52:
        return charge == 1 ? Need::Double : Need::None;
    case 5:
        return charge == -1 ? Need::Double : Need::None;
    default:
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

KekuleForm Kekule_Solve(const std::vector<KekuleAtom>& atoms, const std::vector<KekuleBond>& bonds) {
    KekuleForm form;
    const size_t count = atoms.size();
    Graph graph;
    graph.arcs.resize(count);
    graph.needs.assign(count, false);
    std::vector<int32_t> aromatic(count, 0);
    bool any = false;
    for (size_t i = 0; i < bonds.size(); ++i) {
        const KekuleBond& bond = bonds[i];
        if (!bond.aromatic || bond.atom1 < 0 || bond.atom2 < 0 || size_t(bond.atom1) >= count ||
            size_t(bond.atom2) >= count || bond.atom1 == bond.atom2)
            continue;
        any = true;
        ++aromatic[size_t(bond.atom1)];
        ++aromatic[size_t(bond.atom2)];
        graph.arcs[size_t(bond.atom1)].push_back({bond.atom2, i});
        graph.arcs[size_t(bond.atom2)].push_back({bond.atom1, i});
    }
    if (!any) return form;
    std::vector<int32_t> flexible;
    size_t needing = 0;
    for (size_t a = 0; a < count; ++a) {
        if (aromatic[a] == 0) continue;
        if (aromatic[a] < 2) return form; // an aromatic bond outside a ring: a query's
        const Need need = NeedOf(atoms[a]);
        if (need == Need::Unknown) return form;
        graph.needs[a] = need != Need::None;
        if (graph.needs[a]) ++needing;
        if (need == Need::Either) flexible.push_back(int32_t(a));
    }
    if (flexible.size() > kMaxFlexible) flexible.resize(kMaxFlexible);
    std::vector<int32_t> mate(count, -1);
    // An odd number of atoms needing a double bond has no matching: start
    // with one hydrogen carrier then.
    for (size_t n = needing % 2; n <= flexible.size() && !form.solved; n += 2)
        form.solved = TryWithout(graph, flexible, n, 0, mate);
    if (!form.solved) return form;
    form.orders.assign(bonds.size(), 0);
    for (size_t a = 0; a < count; ++a)
        for (const auto& [b, bond] : graph.arcs[a])
            form.orders[bond] = mate[a] == b ? 2 : 1;
    form.hydrogenAtom.assign(count, false);
    for (int32_t a : flexible)
        form.hydrogenAtom[size_t(a)] = !graph.needs[size_t(a)];
    return form;
}

KekuleForm MDL_KekuleForm(const MDLConnTab& table) {
    std::vector<KekuleAtom> atoms(table.atoms.size());
    for (size_t i = 0; i < atoms.size(); ++i) {
        const MDLAtom& atom = table.atoms[i];
        char matched = 0;
        const int element = Elements_LookupSymbol(atom.symbol.c_str(), int(atom.symbol.size()), &matched, true);
        const bool plain = element != 0 && size_t(matched) == atom.symbol.size() && atom.atomList.empty();
        atoms[i].element = plain ? element : 0;
        atoms[i].charge = atom.charge;
        atoms[i].radical = atom.radical != 0;
    }
    std::vector<KekuleBond> bonds(table.bonds.size());
    for (size_t i = 0; i < bonds.size(); ++i) {
        const MDLBond& bond = table.bonds[i];
        if (!table.ValidAtom(bond.atom1) || !table.ValidAtom(bond.atom2)) {
            bonds[i].atom1 = bonds[i].atom2 = -1;
            continue;
        }
        bonds[i] = {bond.atom1 - 1, bond.atom2 - 1, bond.type == kAromatic};
        for (int32_t end : {bond.atom1, bond.atom2}) {
            ++atoms[size_t(end - 1)].degree;
            if (bond.type == kDouble) atoms[size_t(end - 1)].otherDouble = true;
        }
    }
    return Kekule_Solve(atoms, bonds);
}

SVXKekuleForm SVXFragment_KekuleForm(const SVXObject& fragment) {
    SVXKekuleForm result;
    std::vector<const SVXNode*> nodes;
    std::map<const SVXNode*, int32_t> index;
    for (const auto& [tag, child] : fragment.FindChildrenByTag(SVXObj::Node)) {
        const auto* node = static_cast<const SVXNode*>(child.get());
        index[node] = int32_t(nodes.size());
        nodes.push_back(node);
    }
    std::vector<KekuleAtom> atoms(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const SVXNode& node = *nodes[i];
        atoms[i].element = node.NodeType == SVXNodeType::Element ? node.Element : 0;
        atoms[i].charge = SVXNode_IntegerCharge(node);
        atoms[i].hydrogens = node.NumHydrogens;
        atoms[i].radical = node.Details().Radical != 0;
    }
    std::vector<const SVXBond*> list;
    std::vector<KekuleBond> bonds;
    for (const auto& [tag, child] : fragment.FindChildrenByTag(SVXObj::Bond)) {
        const auto* bond = static_cast<const SVXBond*>(child.get());
        const auto begin = index.find(bond->BeginNode()), end = index.find(bond->EndNode());
        if (begin == index.end() || end == index.end()) continue;
        list.push_back(bond);
        bonds.push_back({begin->second, end->second, bond->Order == kSVXAromatic});
        for (int32_t a : {begin->second, end->second}) {
            ++atoms[size_t(a)].degree;
            if (bond->Order == kDouble) atoms[size_t(a)].otherDouble = true;
        }
    }
    // Bonds to atoms outside the fragment (an abbreviation's) count towards the degree.
    for (size_t i = 0; i < nodes.size(); ++i)
        atoms[i].degree = std::max(atoms[i].degree, int32_t(nodes[i]->bonds.size()));
    const KekuleForm form = Kekule_Solve(atoms, bonds);
    if (!form.solved) return result;
    for (size_t i = 0; i < list.size(); ++i)
        if (form.orders[i] > 0) result.orders[list[i]] = form.orders[i];
    std::vector<bool> inRing(nodes.size(), false);
    for (size_t i = 0; i < list.size(); ++i)
        if (form.orders[i] > 0) inRing[size_t(bonds[i].atom1)] = inRing[size_t(bonds[i].atom2)] = true;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (form.hydrogenAtom[i]) result.hydrogenNodes.insert(nodes[i]);
        const int32_t e = atoms[i].element;
        if (inRing[i] && (e == 7 || e == 15 || e == 33) && (form.hydrogenAtom[i] || atoms[i].hydrogens >= 1))
            result.hydrogenInRing = true;
    }
    return result;
}
