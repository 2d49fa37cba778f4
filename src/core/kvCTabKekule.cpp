// The Kekule form behind the bond-order sums of atoms joined by delocalised
// bonds: within each connected system of delocalised bonds, the atoms whose
// valence leaves room for one more bond order are paired off along the
// system's bonds (a maximum matching), and each paired atom counts one double
// bond. Systems without a pairing that covers every atom which must take a
// double bond keep the older counting rule and are remembered, so that
// validation can say so.
#include "core/kvCTab.h"

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvGlobals.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

namespace {

// Maximum matching in a general graph (Edmonds' blossoms), grown one exposed
// vertex at a time so that the caller decides which vertices come first.
class Matching {
public:
    explicit Matching(int n) : m_first(size_t(n) + 1, 0), m_mate(size_t(n), -1) {}

    void AddEdge(int a, int b) { m_edges.emplace_back(a, b); }
    // Files the edges by vertex, each vertex's in the order they were added;
    // called once, after the last AddEdge and before the search.
    void Finish() {
        const size_t n = m_mate.size();
        for (const auto& [a, b] : m_edges) {
            ++m_first[size_t(a) + 1];
            ++m_first[size_t(b) + 1];
        }
        for (size_t v = 0; v < n; ++v)
            m_first[v + 1] += m_first[v];
        m_adjacent.resize(size_t(m_first[n]));
        std::vector<int> next(m_first.begin(), m_first.end() - 1);
        for (const auto& [a, b] : m_edges) {
            m_adjacent[size_t(next[size_t(a)]++)] = b;
            m_adjacent[size_t(next[size_t(b)]++)] = a;
        }
    }
    int Mate(int v) const { return m_mate[size_t(v)]; }
    void Pair(int a, int b) {
        m_mate[size_t(a)] = b;
        m_mate[size_t(b)] = a;
    }
    void Unmatch(int v) {
        const int m = m_mate[size_t(v)];
        if (m >= 0) m_mate[size_t(m)] = -1;
        m_mate[size_t(v)] = -1;
    }

    // Pairs neighbours greedily, an atom with a single free neighbour first;
    // most delocalised systems are paired completely by this alone.
    void Greedy(const std::vector<char>& usable) {
        const int n = int(m_mate.size());
        std::vector<int> free(size_t(n), 0);
        std::vector<int> single;
        for (int v = 0; v < n; ++v) {
            if (!usable[size_t(v)]) continue;
            free[size_t(v)] = FreeNeighbours(v, usable);
            if (free[size_t(v)] == 1) single.push_back(v);
        }
        const auto pair = [&](int v, int w) {
            Pair(v, w);
            for (int end : {v, w})
                for (int x : Adjacent(end))
                    if (usable[size_t(x)] && m_mate[size_t(x)] < 0 && --free[size_t(x)] == 1)
                        single.push_back(x);
        };
        for (int next = 0;;) {
            int v = -1;
            while (!single.empty() && v < 0) {
                const int s = single.back();
                single.pop_back();
                if (m_mate[size_t(s)] < 0 && free[size_t(s)] > 0) v = s;
            }
            for (; v < 0 && next < n; ++next)
                if (usable[size_t(next)] && m_mate[size_t(next)] < 0 && free[size_t(next)] > 0) v = next;
            if (v < 0) return;
            for (int w : Adjacent(v))
                if (usable[size_t(w)] && m_mate[size_t(w)] < 0) {
                    pair(v, w);
                    break;
                }
        }
    }

    // Looks for an augmenting path from the exposed root over usable vertices
    // that ends at target (any exposed vertex when target is -1) and applies
    // it. True when the root got a mate.
    bool Augment(int root, int target, const std::vector<char>& usable) {
        const int n = int(m_mate.size());
        m_usable = &usable;
        m_parent.assign(size_t(n), -1);
        m_base.resize(size_t(n));
        for (int i = 0; i < n; ++i)
            m_base[size_t(i)] = i;
        m_inTree.assign(size_t(n), 0);
        m_inTree[size_t(root)] = 1;
        std::deque<int> queue{root};
        while (!queue.empty()) {
            const int v = queue.front();
            queue.pop_front();
            for (int to : Adjacent(v)) {
                if (!usable[size_t(to)] || m_base[size_t(v)] == m_base[size_t(to)] || m_mate[size_t(v)] == to)
                    continue;
                if (to == root || (m_mate[size_t(to)] >= 0 && m_parent[size_t(m_mate[size_t(to)])] >= 0)) {
                    Contract(v, to, queue);
                } else if (m_parent[size_t(to)] < 0) {
                    if (m_mate[size_t(to)] < 0) {
                        if (target >= 0 && to != target) continue;
                        m_parent[size_t(to)] = v;
                        Flip(to);
                        return true;
                    }
                    m_parent[size_t(to)] = v;
                    const int next = m_mate[size_t(to)];
                    if (!usable[size_t(next)]) continue;
                    m_inTree[size_t(next)] = 1;
                    queue.push_back(next);
                }
            }
        }
        return false;
    }

private:
    int FreeNeighbours(int v, const std::vector<char>& usable) const {
        int free = 0;
        for (int w : Adjacent(v))
            if (usable[size_t(w)] && m_mate[size_t(w)] < 0) ++free;
        return free;
    }

    int CommonBase(int a, int b) const {
        std::vector<char> seen(m_mate.size(), 0);
        for (;;) {
            a = m_base[size_t(a)];
            seen[size_t(a)] = 1;
            if (m_mate[size_t(a)] < 0) break;
            a = m_parent[size_t(m_mate[size_t(a)])];
        }
        for (;;) {
            b = m_base[size_t(b)];
            if (seen[size_t(b)]) return b;
            b = m_parent[size_t(m_mate[size_t(b)])];
        }
    }

    void MarkPath(int v, int base, int child, std::vector<char>& blossom) {
        while (m_base[size_t(v)] != base) {
            blossom[size_t(m_base[size_t(v)])] = 1;
            blossom[size_t(m_base[size_t(m_mate[size_t(v)])])] = 1;
            m_parent[size_t(v)] = child;
            child = m_mate[size_t(v)];
            v = m_parent[size_t(m_mate[size_t(v)])];
        }
    }

    void Contract(int v, int to, std::deque<int>& queue) {
        const int base = CommonBase(v, to);
        std::vector<char> blossom(m_mate.size(), 0);
        MarkPath(v, base, to, blossom);
        MarkPath(to, base, v, blossom);
        for (size_t i = 0; i < m_mate.size(); ++i) {
            if (!blossom[size_t(m_base[i])]) continue;
            m_base[i] = base;
            if (!m_inTree[i] && (*m_usable)[i]) {
                m_inTree[i] = 1;
                queue.push_back(int(i));
            }
        }
    }

    void Flip(int v) {
        while (v >= 0) {
            const int p = m_parent[size_t(v)];
            const int next = m_mate[size_t(p)];
            m_mate[size_t(v)] = p;
            m_mate[size_t(p)] = v;
            v = next;
        }
    }

    // The neighbours of vertex v: m_adjacent[m_first[v] .. m_first[v + 1]).
    struct Neighbours {
        const int* from;
        const int* to;
        const int* begin() const { return from; }
        const int* end() const { return to; }
    };
    Neighbours Adjacent(int v) const {
        const int* base = m_adjacent.data();
        return {base + m_first[size_t(v)], base + m_first[size_t(v) + 1]};
    }

    std::vector<std::pair<int, int>> m_edges;
    std::vector<int> m_first;
    std::vector<int> m_adjacent;
    std::vector<int> m_mate;
    std::vector<int> m_parent, m_base;
    std::vector<char> m_inTree;
    const std::vector<char>* m_usable = nullptr;
};

// What one atom of a delocalised system brings to the pairing.
enum class Role { None, Required, Optional, Unsolvable };

} // namespace

// An atom takes part when its valence leaves room for one more bond order
// beyond one per bond and its stated hydrogens. Carbons and atoms with a
// stated hydrogen count must be paired; another atom left unpaired carries
// one hydrogen more instead (a pyrrole nitrogen drawn without its hydrogen).
int kvCTab::KekuleRole(int16_t a) const {
    const kvAtom* atom = m_molecule->GetAtom(a);
    const kvGlobals& globals = kvGlobals::Instance();
    const int T = atom->GetType();
    const int Q = atom->GetCharge();
    const kvPeriodicTable& table = kvPeriodicTable::Instance();
    if (atom->IsQuery() || T < 1 || T > 103 || Q < -1 || Q > 1 || globals.Metals.Contains(T))
        return int(Role::Unsolvable);
    int base = 0;
    const kvNeighbourList& list = m_neighbours[a];
    for (int j = 0; j < list.Count(); ++j) {
        const int order = m_molecule->GetBond(list.Bond(j))->GetOrder();
        base += order >= 1 && order <= 4 ? order : 1;
    }
    const int imported = atom->GetNumImportedHs();
    base += std::max(0, imported);
    if (atom->GetRadical() == 1)
        base += 1;
    else if (atom->GetRadical() == 2 || atom->GetRadical() == 3)
        base += 2;
    int valence = 0;
    if (Q == -1 && T == kvType_Carbon) {
        valence = 3;
    } else {
        const int E = T - Q;
        if (E <= 0 || !table.IsValid(E)) return int(Role::Unsolvable);
        valence = table.ValenceFor(E, base);
    }
    if (valence - base < 1) return int(Role::None);
    return imported >= 0 || T == kvType_Carbon ? int(Role::Required) : int(Role::Optional);
}

void kvCTab::AssignKekuleForms() {
    m_kekuleDouble.assign(size_t(m_numAtoms), -1);
    m_kekuleBond.assign(size_t(m_numAtoms), -1);
    m_noKekuleAtoms.Resize(m_numAtoms);
    kvSet remaining(m_numBonds);
    for (int16_t b = 0; b < m_numBonds; ++b) {
        const kvBond* bond = m_molecule->GetBond(b);
        if (bond->GetOrder() == kvBond_Delocalised && bond->GetAtom1() != bond->GetAtom2()) remaining.Add(b);
    }
    // Each system grows over the neighbour lists, so that a table with
    // delocalised bonds needs none of its per-bond sets.
    std::vector<int16_t> stack;
    while (!remaining.IsEmpty()) {
        kvSet system(m_numBonds);
        stack.push_back(remaining.FirstMember());
        remaining.Remove(stack.back());
        system.Add(stack.back());
        while (!stack.empty()) {
            const int16_t b = stack.back();
            stack.pop_back();
            for (const int16_t end : m_bondEnds[size_t(b)]) {
                if (end < 0) continue;
                const kvNeighbourList& list = m_neighbours[size_t(end)];
                for (int j = 0; j < list.Count(); ++j) {
                    const int16_t next = list.Bond(j);
                    if (!remaining.Contains(next)) continue;
                    remaining.Remove(next);
                    system.Add(next);
                    stack.push_back(next);
                }
            }
        }
        SolveKekuleSystem(system);
    }
}

void kvCTab::SolveKekuleSystem(const kvSet& bonds) {
    const kvSet atoms = AtomsOfBonds(bonds);
    std::vector<int16_t> members;
    std::vector<int> vertexOf(size_t(m_numAtoms), -1);
    std::vector<Role> roles;
    bool solvable = true;
    for (int16_t a = atoms.FirstMember(); a >= 0; a = atoms.NextMember(a)) {
        const Role role = Role(KekuleRole(a));
        if (role == Role::Unsolvable) solvable = false;
        vertexOf[size_t(a)] = int(members.size());
        members.push_back(a);
        roles.push_back(role);
    }
    // Query atoms, metals and unusual charges keep the older rule quietly.
    if (!solvable) return;
    const int n = int(members.size());
    Matching matching(n);
    std::vector<char> usable(size_t(n), 0);
    for (int v = 0; v < n; ++v)
        usable[size_t(v)] = roles[size_t(v)] != Role::None;
    for (int16_t b = bonds.FirstMember(); b >= 0; b = bonds.NextMember(b)) {
        const int v = vertexOf[size_t(m_molecule->GetBond(b)->GetAtom1())];
        const int w = vertexOf[size_t(m_molecule->GetBond(b)->GetAtom2())];
        if (usable[size_t(v)] && usable[size_t(w)]) matching.AddEdge(v, w);
    }
    matching.Finish();
    matching.Greedy(usable);
    for (Role pass : {Role::Required, Role::Optional})
        for (int v = 0; v < n; ++v)
            if (roles[size_t(v)] == pass && matching.Mate(v) < 0) matching.Augment(v, -1, usable);
    // An atom that must be paired may still take the place of a paired atom
    // that need not be: the path from it to that atom's mate is flipped.
    for (int u = 0; u < n; ++u) {
        if (roles[size_t(u)] != Role::Required || matching.Mate(u) >= 0) continue;
        for (int x = 0; x < n && matching.Mate(u) < 0; ++x) {
            if (roles[size_t(x)] != Role::Optional || matching.Mate(x) < 0) continue;
            const int mate = matching.Mate(x);
            std::vector<char> only(usable);
            only[size_t(x)] = 0;
            matching.Unmatch(x);
            if (!matching.Augment(u, mate, only)) matching.Pair(x, mate);
        }
    }
    for (int v = 0; v < n; ++v)
        if (roles[size_t(v)] == Role::Required && matching.Mate(v) < 0) solvable = false;
    if (!solvable) {
        m_noKekuleAtoms |= atoms;
        return;
    }
    for (int v = 0; v < n; ++v) {
        const int16_t a = members[size_t(v)];
        const int mate = matching.Mate(v);
        m_kekuleDouble[size_t(a)] = mate >= 0 ? 1 : 0;
        if (mate < 0) continue;
        const kvNeighbourList& list = m_neighbours[a];
        for (int j = 0; j < list.Count(); ++j)
            if (list.Atom(j) == members[size_t(mate)] && bonds.Contains(list.Bond(j))) {
                m_kekuleBond[size_t(a)] = list.Bond(j);
                break;
            }
    }
}
