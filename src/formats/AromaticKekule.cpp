// Kekule form of a molfile's aromatic bonds: which aromatic atoms need a
// double bond, then a perfect matching of those atoms over the aromatic
// bonds; where none exists, nitrogens of two ring bonds give up their double
// bond (they carry a hydrogen instead), fewest first. Whether a matching
// exists, and which nitrogens give way, is settled by the blossom algorithm
// (polynomial); the matching itself is the one a search from the most
// constrained atom finds, as it always was, or the blossom's where that
// search runs out of steps.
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
// Counts calls of Matcher::Solve. Running out does not mean failure, since Kekule_Solve then takes
// the blossom's matching.
constexpr int kMaxSteps = 200000;  // matching search budget
constexpr size_t kMaxFlexible = 12; // nitrogens tried as hydrogen carriers

// Either marks an atom that can take a double bond or carry a hydrogen instead; Unknown makes
// Kekule_Solve give up on the whole structure.
enum class Need { None, Double, Either, Unknown };

// Each aromatic bond appears in the arcs of both its atoms under the same bond index. Clearing an
// atom's needs flag takes it out of the matching without touching the arcs.
struct Graph {
    std::vector<std::vector<std::pair<int32_t, size_t>>> arcs; // atom index -> (atom index, bond index)
    std::vector<bool> needs;                                   // by atom index
};

// What an aromatic atom needs of its aromatic bonds, by element, charge,
// stated hydrogens and its other bonds.
Need NeedOf(const KekuleAtom& atom) {
    if (atom.element <= 0 || atom.radical) return Need::Unknown;
    // A double bond outside the aromatic ones already uses up the atom's share, as in a ring
    // carbonyl carbon.
    if (atom.otherDouble) return Need::None;
    const int32_t charge = atom.charge;
    switch (atom.element) {
    case 6:
        return charge == 0 ? Need::Double : Need::None;
    case 7:
    case 15:
    case 33:
        // A positive nitrogen has four bonds to give, as in pyridinium, so it takes a double bond
        // even with three neighbours or a hydrogen.
        if (charge == 1) return Need::Double;
        // A third neighbour or a stated hydrogen fills the three bonds of a neutral atom, as in
        // pyrrole, and leaves no room for a double bond.
        if (charge != 0 || atom.degree >= 3 || atom.hydrogens >= 1) return Need::None;
        // Zero states that there is no hydrogen, as in pyridine, so a double bond is needed. A
        // negative count leaves the matter open, and the solver decides.
        return atom.hydrogens == 0 ? Need::Double : Need::Either;
    case 8:
    case 16:
    case 34:
    case 52:
        // Neutral atoms of this group stay with two single bonds, as oxygen does in furan; with a
        // positive charge they take a double bond, as in pyrylium.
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
    Matcher(const Graph& graph, std::vector<int32_t>& mate, int64_t& work) : graph_(graph), mate_(mate), work_(work) {}

    // Pairs one atom per call and recurses for the rest. It expects mate to hold -1 for each
    // unpaired atom. False means either that no matching exists or that the budget ran out, so the
    // caller cannot take it as proof. On failure the pairs are undone on the way out.
    bool Solve() {
        if (++steps_ > kMaxSteps) return false;
        work_ += int64_t(graph_.needs.size());
        int32_t best = -1;
        size_t fewest = SIZE_MAX;
        for (size_t a = 0; a < graph_.needs.size(); ++a) {
            if (!graph_.needs[a] || mate_[a] >= 0) continue;
            size_t free = 0;
            // In a chain a-b-c-d the end atoms have one free partner and the inner ones two, so a
            // is paired with b first and c with d follows without backtracking.
            for (const auto& [b, bond] : graph_.arcs[a])
                if (graph_.needs[size_t(b)] && mate_[size_t(b)] < 0) ++free;
            if (free < fewest) {
                fewest = free;
                best = int32_t(a);
            }
        }
        if (best < 0) return true;
        // An atom left without a free partner can never be paired from this state, so the branch
        // ends before trying others.
        if (fewest == 0) return false;
        for (const auto& [b, bond] : graph_.arcs[size_t(best)]) {
            if (!graph_.needs[size_t(b)] || mate_[size_t(b)] >= 0) continue;
            mate_[size_t(best)] = b;
            mate_[size_t(b)] = best;
            if (Solve()) return true;
            // The pair is cleared before the budget is tested, so that an aborted search also
            // leaves no partial pairs behind.
            mate_[size_t(best)] = mate_[size_t(b)] = -1;
            if (steps_ > kMaxSteps) return false;
        }
        return false;
    }

private:
    const Graph& graph_;
    std::vector<int32_t>& mate_;
    int64_t& work_;
    int steps_ = 0;
};

// Maximum matching of a general graph (Edmonds' blossoms, a search for an
// augmenting path from each unmatched vertex). Perfect tells whether every
// vertex is matched, and stops at the first that cannot be.
class Blossom {
public:
    // parent_ and base_ get their starting values in AugmentingPath, which resets them for each
    // root; mate_ persists from one search to the next.
    Blossom(size_t count, int64_t& work)
        : arcs_(count), mate_(count, -1), parent_(count), base_(count), used_(count), inBlossom_(count), work_(work) {}

    void Add(int32_t a, int32_t b) {
        arcs_[size_t(a)].push_back(b);
        arcs_[size_t(b)].push_back(a);
    }

    bool Perfect() {
        const size_t count = arcs_.size();
        // Each pair covers two vertices, so an odd count cannot be matched perfectly.
        if (count % 2 != 0) return false;
        // A first matching taken greedily, vertices of few partners first.
        std::vector<int32_t> order(count);
        for (size_t v = 0; v < count; ++v)
            order[v] = int32_t(v);
        // The stable sort keeps vertices with equally many partners in index order, so the same
        // input gives the same matching.
        std::stable_sort(order.begin(), order.end(),
                         [this](int32_t a, int32_t b) { return arcs_[size_t(a)].size() < arcs_[size_t(b)].size(); });
        for (int32_t v : order) {
            if (mate_[size_t(v)] >= 0) continue;
            for (int32_t w : arcs_[size_t(v)])
                if (mate_[size_t(w)] < 0) {
                    mate_[size_t(v)] = w;
                    mate_[size_t(w)] = v;
                    break;
                }
        }
        for (int32_t v : order) {
            if (mate_[size_t(v)] >= 0) continue;
            int32_t end = AugmentingPath(v);
            // A vertex with no augmenting path now will not gain one through later augmentations,
            // so the search can stop here.
            if (end < 0) return false;
            // Swaps matched and unmatched edges back to the root. For the path r-a-b-e with a and
            // b matched, the first pass pairs e with b and goes on from a; the second pairs a with
            // r, whose mate was -1, and ends the loop.
            while (end >= 0) {
                const int32_t p = parent_[size_t(end)], next = mate_[size_t(p)];
                mate_[size_t(end)] = p;
                mate_[size_t(p)] = end;
                end = next;
            }
        }
        return true;
    }

    // Meaningful for every vertex only after Perfect has returned true; otherwise it can be -1.
    int32_t Mate(int32_t v) const { return mate_[size_t(v)]; }

private:
    // Finds where the tree paths of two outer vertices meet. The first loop marks the bases from a
    // up to the root, the only tree vertex without a mate; the second climbs from b to the first
    // marked one. Both must belong to the current search tree, or the climb would have no parent
    // to follow.
    int32_t CommonBase(int32_t a, int32_t b) {
        std::vector<bool> seen(arcs_.size(), false);
        work_ += int64_t(arcs_.size());
        for (;;) {
            a = base_[size_t(a)];
            seen[size_t(a)] = true;
            if (mate_[size_t(a)] < 0) break;
            a = parent_[size_t(mate_[size_t(a)])];
        }
        for (;;) {
            b = base_[size_t(b)];
            if (seen[size_t(b)]) return b;
            b = parent_[size_t(mate_[size_t(b)])];
        }
    }

    // Climbs from v to the blossom's base b two edges at a time and flags the bases it passes.
    // Rewriting parent_ to point across the closing edge lets an augmenting path later run round
    // the odd cycle in either direction. It is called once for each end of that edge.
    void MarkPath(int32_t v, int32_t b, int32_t child) {
        while (base_[size_t(v)] != b) {
            inBlossom_[size_t(base_[size_t(v)])] = inBlossom_[size_t(base_[size_t(mate_[size_t(v)])])] = true;
            parent_[size_t(v)] = child;
            child = mate_[size_t(v)];
            v = parent_[size_t(mate_[size_t(v)])];
        }
    }

    // Breadth-first search from an unmatched root. The queue holds outer vertices, those at an
    // even distance along alternating edges, and used_ keeps each from entering twice. Returns the
    // free vertex at the far end, with parent_ leading back to the root, or -1 when the tree
    // cannot grow further.
    int32_t AugmentingPath(int32_t root) {
        const size_t count = arcs_.size();
        work_ += int64_t(count);
        std::fill(used_.begin(), used_.end(), false);
        std::fill(parent_.begin(), parent_.end(), -1);
        for (size_t v = 0; v < count; ++v)
            base_[v] = int32_t(v);
        used_[size_t(root)] = true;
        std::vector<int32_t> queue{root};
        for (size_t head = 0; head < queue.size(); ++head) {
            const int32_t v = queue[head];
            for (int32_t to : arcs_[size_t(v)]) {
                ++work_;
                // Edges inside a contracted blossom and the matched edge itself lead nowhere new.
                if (base_[size_t(v)] == base_[size_t(to)] || mate_[size_t(v)] == to) continue;
                // True when the neighbour is itself an outer vertex: the root, or one whose mate
                // was reached through an unmatched edge. The edge then closes an odd cycle, which
                // is contracted into its base.
                if (to == root || (mate_[size_t(to)] >= 0 && parent_[size_t(mate_[size_t(to)])] >= 0)) {
                    const int32_t b = CommonBase(v, to);
                    std::fill(inBlossom_.begin(), inBlossom_.end(), false);
                    MarkPath(v, b, to);
                    MarkPath(to, b, v);
                    work_ += int64_t(count);
                    for (size_t i = 0; i < count; ++i)
                        if (inBlossom_[size_t(base_[i])]) {
                            // Every vertex of the cycle now shares one base. Those that were inner
                            // vertices become outer too and must be queued, since their remaining
                            // edges may now start a path.
                            base_[i] = b;
                            if (!used_[i]) {
                                used_[i] = true;
                                queue.push_back(int32_t(i));
                            }
                        }
                } else if (parent_[size_t(to)] < 0) {
                    // A neighbour not yet in the tree joins it. If it is free the path is
                    // complete; otherwise its mate becomes the next outer vertex.
                    parent_[size_t(to)] = v;
                    if (mate_[size_t(to)] < 0) return to;
                    used_[size_t(mate_[size_t(to)])] = true;
                    queue.push_back(mate_[size_t(to)]);
                }
            }
        }
        return -1;
    }

    std::vector<std::vector<int32_t>> arcs_;
    std::vector<int32_t> mate_, parent_, base_;
    std::vector<bool> used_, inBlossom_;
    int64_t& work_;
};

// Whether the atoms that need a double bond have a perfect matching when
// `spare` of the `optional` atoms may stay without one (each spare place a
// vertex bonded to every optional atom); the matching goes into mate when given.
bool CanMatch(const Graph& graph, const std::vector<int32_t>& optional, size_t spare, std::vector<int32_t>* mate,
              int64_t& work) {
    const size_t count = graph.needs.size();
    // Atoms needing a double bond are renumbered without gaps for the blossom: vertex maps an atom
    // to its vertex, or -1, and atomOf maps back.
    std::vector<int32_t> vertex(count, -1), atomOf;
    for (size_t a = 0; a < count; ++a)
        if (graph.needs[a]) {
            vertex[a] = int32_t(atomOf.size());
            atomOf.push_back(int32_t(a));
        }
    const size_t atoms = atomOf.size();
    Blossom blossom(atoms + spare, work);
    for (size_t a = 0; a < count; ++a)
        if (vertex[a] >= 0)
            for (const auto& [b, bond] : graph.arcs[a])
                if (size_t(b) > a && vertex[size_t(b)] >= 0) blossom.Add(vertex[a], vertex[size_t(b)]);
    // Spare vertices are not joined to each other, so in a perfect matching each must absorb one
    // optional atom. Five needing atoms with one spare place make six vertices, and the atom
    // paired with the spare goes without a double bond.
    for (size_t s = 0; s < spare; ++s)
        for (int32_t a : optional)
            if (vertex[size_t(a)] >= 0) blossom.Add(int32_t(atoms + s), vertex[size_t(a)]);
    if (!blossom.Perfect()) return false;
    // Ask for the pairs only with spare at 0: the vertex of a spare place lies beyond the end of
    // atomOf.
    if (mate) {
        std::fill(mate->begin(), mate->end(), -1);
        for (size_t v = 0; v < atoms; ++v)
            (*mate)[size_t(atomOf[v])] = atomOf[size_t(blossom.Mate(int32_t(v)))];
    }
    return true;
}

} // namespace

// Works in stages: collect the aromatic graph, classify its atoms, settle which ones carry a
// hydrogen, then match the rest. Each early return leaves solved unset, so callers must test it
// before reading orders or hydrogenAtom.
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
        // Skipped bonds keep their place in the input, and their order stays 0 in a solved form.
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
        // An Either atom starts out as needing a double bond and loses the flag only if it is
        // chosen as a carrier.
        graph.needs[a] = need != Need::None;
        if (graph.needs[a]) ++needing;
        if (need == Need::Either) flexible.push_back(int32_t(a));
    }
    // Atoms past the limit keep their needs flag, so they are treated as requiring a double bond.
    if (flexible.size() > kMaxFlexible) flexible.resize(kMaxFlexible);
    // The fewest hydrogen carriers that leave a matching (an odd number of
    // atoms needing a double bond has none without one)...
    size_t carriers = needing % 2;
    // Rises by two because the number of atoms left to pair must stay even. An imidazole ring with
    // both nitrogens open has five needing atoms, so it starts at one carrier, and that already
    // suffices.
    while (carriers <= flexible.size() && !CanMatch(graph, flexible, carriers, nullptr, form.work))
        carriers += 2;
    if (carriers > flexible.size()) return form;
    // ...and the first such choice in the nitrogens' order.
    for (size_t i = 0; i < flexible.size() && carriers > 0; ++i) {
        // Tries this atom as a carrier and keeps the choice if the later ones can supply the
        // remaining carriers. In the imidazole ring the first nitrogen is taken out, the other
        // four atoms pair up as a chain, and carriers drops to 0.
        graph.needs[size_t(flexible[i])] = false;
        const std::vector<int32_t> later(flexible.begin() + std::ptrdiff_t(i + 1), flexible.end());
        if (CanMatch(graph, later, carriers - 1, nullptr, form.work))
            --carriers;
        else
            graph.needs[size_t(flexible[i])] = true;
    }
    std::vector<int32_t> mate(count, -1);
    // The blossom runs only when the search gives no result, and it refills mate from the start.
    if (!Matcher(graph, mate, form.work).Solve() && !CanMatch(graph, {}, 0, &mate, form.work)) return form;
    form.solved = true;
    form.orders.assign(bonds.size(), 0);
    // Each aromatic bond is written once from either end. Both writes agree because mate is
    // symmetric.
    for (size_t a = 0; a < count; ++a)
        for (const auto& [b, bond] : graph.arcs[a])
            form.orders[bond] = mate[a] == b ? 2 : 1;
    form.hydrogenAtom.assign(count, false);
    // Marks only the atoms the solver chose; those with a hydrogen stated in the input are not
    // included.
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
        // The whole symbol must be read as an element and no atom list be present. Anything else
        // becomes element 0, which makes the solver give up if the atom has an aromatic bond.
        const bool plain = element != 0 && size_t(matched) == atom.symbol.size() && atom.atomList.empty();
        atoms[i].element = plain ? element : 0;
        atoms[i].charge = atom.charge;
        atoms[i].radical = atom.radical != 0;
    }
    std::vector<KekuleBond> bonds(table.bonds.size());
    for (size_t i = 0; i < bonds.size(); ++i) {
        const MDLBond& bond = table.bonds[i];
        if (!table.ValidAtom(bond.atom1) || !table.ValidAtom(bond.atom2)) {
            // The bond keeps its slot with ends the solver skips, so form.orders still lines up
            // with table.bonds.
            bonds[i].atom1 = bonds[i].atom2 = -1;
            continue;
        }
        bonds[i] = {bond.atom1 - 1, bond.atom2 - 1, bond.type == kAromatic};
        // The table numbers its atoms from 1, the solver from 0.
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
        // Nodes other than plain elements get 0, so one with an aromatic bond leaves the fragment
        // unsolved.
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
        // A bond with an end outside the fragment's nodes is left out. list and bonds grow
        // together, so that index i names the same bond in both and in form.orders.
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
    // The empty result also covers a fragment without aromatic bonds.
    if (!form.solved) return result;
    for (size_t i = 0; i < list.size(); ++i)
        if (form.orders[i] > 0) result.orders[list[i]] = form.orders[i];
    // Despite the flag's name, it records the ends of bonds that received an order, which are the
    // aromatic ones.
    std::vector<bool> inRing(nodes.size(), false);
    for (size_t i = 0; i < list.size(); ++i)
        if (form.orders[i] > 0) inRing[size_t(bonds[i].atom1)] = inRing[size_t(bonds[i].atom2)] = true;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (form.hydrogenAtom[i]) result.hydrogenNodes.insert(nodes[i]);
        const int32_t e = atoms[i].element;
        // Counts both hydrogens the solver placed and those stated on the node, for nitrogen,
        // phosphorus and arsenic.
        if (inRing[i] && (e == 7 || e == 15 || e == 33) && (form.hydrogenAtom[i] || atoms[i].hydrogens >= 1))
            result.hydrogenInRing = true;
    }
    return result;
}
