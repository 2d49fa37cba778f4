// Set queries of the connection table: unions over neighbour and bond sets,
// breadth-first growth, fragments, connectivity tests and the ring bonds.
#include "core/kvCTab.h"

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvMolecule.h"
#include "core/kvVarAttachAtom.h"
#include "core/kvPerceptionEngine.h"

#include <algorithm>
#include <vector>

namespace {

// Union of the sets of array entries named by the members of index.
kvSet UnionOver(const kvSet& index, const kvSetArray& sets, int size, int limit) {
    kvSet result(static_cast<int16_t>(size));
    for (int16_t i = index.FirstMember(); i >= 0 && i < limit; i = index.NextMember(i))
        result |= sets.At(i);
    return result;
}

} // namespace

// The next three read the neighbour lists and bond ends the sets are made of: a few additions
// for each member instead of a union as long as the molecule.
kvSet kvCTab::NeighbourAtomsOf(const kvSet& atoms) const {
    kvSet result(static_cast<int16_t>(m_numAtoms));
    for (int16_t a = atoms.FirstMember(); a >= 0 && a < m_numAtoms; a = atoms.NextMember(a)) {
        const kvNeighbourList& list = m_neighbours[size_t(a)];
        for (int j = 0; j < list.Count(); ++j)
            result.Add(list.Atom(j));
    }
    return result;
}

kvSet kvCTab::BondsOfAtoms(const kvSet& atoms) const {
    kvSet result(static_cast<int16_t>(m_numBonds));
    for (int16_t a = atoms.FirstMember(); a >= 0 && a < m_numAtoms; a = atoms.NextMember(a)) {
        const kvNeighbourList& list = m_neighbours[size_t(a)];
        for (int j = 0; j < list.Count(); ++j)
            result.Add(list.Bond(j));
    }
    return result;
}

kvSet kvCTab::AtomsOfBonds(const kvSet& bonds) const {
    kvSet result(static_cast<int16_t>(m_numAtoms));
    for (int16_t b = bonds.FirstMember(); b >= 0 && b < m_numBonds; b = bonds.NextMember(b))
        for (const int16_t end : m_bondEnds[size_t(b)])
            if (end >= 0) result.Add(end);
    return result;
}

kvSet kvCTab::BondNeighboursOf(const kvSet& bonds) const {
    Sets();
    return UnionOver(bonds, m_bondNeighbourSets, m_numBonds, m_numBonds);
}

kvSet kvCTab::BondsOfAtomSet(const kvSet& atoms) const {
    kvSet result(static_cast<int16_t>(m_numBonds));
    // A bond between two atoms of the set is taken from its lower end: the walk reaches that end
    // first.
    for (int16_t a = atoms.FirstMember(); a >= 0 && a < m_numAtoms; a = atoms.NextMember(a)) {
        const kvNeighbourList& list = m_neighbours[a];
        for (int j = 0; j < list.Count(); ++j) {
            const int16_t w = list.Atom(j);
            if (w >= a && atoms.Contains(w)) result.Add(list.Bond(j));
        }
    }
    return result;
}

kvSet kvCTab::AtomsAdjacentToBond(int16_t bond) const {
    const kvSet& ends = BondAtomSet(bond);
    return NeighbourAtomsOf(ends) - ends;
}

kvSet kvCTab::AtomsAdjacentToBonds(const kvSet& bonds) const {
    kvSet result(static_cast<int16_t>(m_numAtoms));
    for (int16_t b = bonds.FirstMember(); b >= 0 && b < m_numBonds; b = bonds.NextMember(b))
        result |= AtomsAdjacentToBond(b);
    return result;
}

kvSet kvCTab::SecondShellBonds(const kvSet& bonds) const {
    kvSet result(static_cast<int16_t>(m_numBonds));
    for (int16_t b = bonds.FirstMember(); b >= 0 && b < m_numBonds; b = bonds.NextMember(b)) {
        const kvSet& first = BondNeighbourSet(b);
        result |= BondNeighboursOf(first) - first;
    }
    return result;
}

kvSet kvCTab::AtomsWithin(int16_t a, int n) const {
    return GrowAtomSet(a, kvEmptySet, n);
}

kvSet kvCTab::GrowAtomSet(int16_t a, const kvSet& exclusion, int n) const {
    kvSet reached(static_cast<int16_t>(m_numAtoms));
    reached.Add(a);
    if (n >= m_numAtoms && a >= 0 && a < m_numAtoms && size_t(m_numAtoms) <= m_neighbours.size()) {
        // No layer limit can bind: the layers reach every atom a walk over the neighbour lists
        // reaches without entering the exclusion, and that walk needs no set for each layer.
        // Each atom enters the stack once, when it is reached, so the stack holds at most all the
        // atoms: on the stack of the call up to 256 of them.
        int16_t inlinePending[256];
        std::vector<int16_t> heapPending;
        if (m_numAtoms > 256) heapPending.resize(size_t(m_numAtoms));
        int16_t* pending = m_numAtoms > 256 ? heapPending.data() : inlinePending;
        int top = 0;
        pending[top++] = a;
        while (top > 0) {
            const kvNeighbourList& list = m_neighbours[size_t(pending[--top])];
            for (int j = 0; j < list.Count(); ++j) {
                const int16_t w = list.Atom(j);
                if (reached.Contains(w) || exclusion.Contains(w)) continue;
                reached.Add(w);
                pending[top++] = w;
            }
        }
        return reached;
    }
    kvSet frontier = reached;
    for (int step = 0; step < n && !frontier.IsEmpty(); ++step) {
        kvSet next = NeighbourAtomsOf(frontier);
        next.Subtract(reached);
        next.Subtract(exclusion);
        reached |= next;
        frontier = next;
    }
    return reached;
}

kvSet kvCTab::AtomSphere(int16_t a, int n, const kvSet& exclusion) const {
    kvSet shell(static_cast<int16_t>(m_numAtoms));
    if (n <= 0) {
        shell.Add(a);
        return shell;
    }
    kvSet visited(static_cast<int16_t>(m_numAtoms));
    if (!exclusion.IsEmpty()) visited |= exclusion;
    visited.Add(a);
    shell = NeighbourAtomSet(a) - visited;
    for (int step = 2; step <= n && !shell.IsEmpty(); ++step) {
        visited |= shell;
        shell = NeighbourAtomsOf(shell) - visited;
    }
    return shell;
}

kvSet kvCTab::GrowAtomSetByBonds(int16_t a, const kvSet& atomExclusion, const kvSet& bondExclusion,
                                 int n) const {
    kvSet reached(static_cast<int16_t>(m_numAtoms));
    reached.Add(a);
    kvSet frontier = AtomBondSet(a) - bondExclusion;
    for (int step = 0; step < n && !frontier.IsEmpty(); ++step) {
        kvSet added = AtomsOfBonds(frontier);
        added.Subtract(reached);
        added.Subtract(atomExclusion);
        reached |= added;
        kvSet next = BondsOfAtoms(added);
        next.Subtract(bondExclusion);
        next.Subtract(frontier);
        frontier = next;
    }
    return reached;
}

kvSet kvCTab::BondsWithin(int16_t bond, int n) const {
    return GrowBondSet(bond, kvEmptySet, n);
}

kvSet kvCTab::GrowBondSet(int16_t bond, const kvSet& exclusion, int n) const {
    // Layer by layer over the neighbour lists, so that the growth needs none
    // of the per-bond sets.
    kvSet reached(static_cast<int16_t>(m_numBonds));
    reached.Add(bond);
    if (bond < 0 || bond >= m_numBonds) return reached;
    std::vector<int16_t> frontier{bond}, next;
    for (int step = 0; step < n && !frontier.empty(); ++step) {
        next.clear();
        for (const int16_t b : frontier)
            for (const int16_t end : m_bondEnds[size_t(b)]) {
                if (end < 0) continue;
                const kvNeighbourList& list = m_neighbours[size_t(end)];
                for (int j = 0; j < list.Count(); ++j) {
                    const int16_t c = list.Bond(j);
                    if (reached.Contains(c) || exclusion.Contains(c)) continue;
                    reached.Add(c);
                    next.push_back(c);
                }
            }
        frontier.swap(next);
    }
    return reached;
}

kvSet kvCTab::GrowBondSetByAtoms(int16_t bond, const kvSet& atomExclusion, const kvSet& bondExclusion,
                                 int n) const {
    kvSet reached(static_cast<int16_t>(m_numBonds));
    reached.Add(bond);
    kvSet frontier = reached;
    for (int step = 0; step < n && !frontier.IsEmpty(); ++step) {
        kvSet atoms = AtomsOfBonds(frontier);
        atoms.Subtract(atomExclusion);
        kvSet next = BondsOfAtoms(atoms);
        next.Subtract(frontier);
        next.Subtract(reached);
        next.Subtract(bondExclusion);
        reached |= next;
        frontier = next;
    }
    return reached;
}

kvSet kvCTab::AtomsConnectedByBonds(int16_t a, const kvSet& bonds) const {
    kvSet atoms(static_cast<int16_t>(m_numAtoms));
    atoms.Add(a);
    kvSet walked = AtomBondSet(a) & bonds;
    kvSet frontier = walked;
    while (!frontier.IsEmpty()) {
        atoms |= AtomsOfBonds(frontier);
        kvSet next = BondNeighboursOf(frontier);
        next.Intersect(bonds);
        next.Subtract(walked);
        walked |= next;
        frontier = next;
    }
    atoms |= AtomsOfBonds(walked);
    return atoms;
}

kvSet kvCTab::FragmentOfAtom(int16_t a, const kvSet* exclusion) const {
    const kvSet& excluded = exclusion ? *exclusion : kvEmptySet;
    kvSet fragment = GrowAtomSet(a, excluded, 100000);
    kvSet pending = m_molecule->AtomsOfType(kvType_VarAttach, false);
    bool changed = !pending.IsEmpty();
    while (changed) {
        changed = false;
        const kvSet members = pending;
        for (int16_t e = members.FirstMember(); e >= 0; e = members.NextMember(e)) {
            const kvAtom* atom = m_molecule->GetAtom(e);
            if (!atom || atom->ObjectType() != kvObjType_VarAttachAtom) continue;
            const kvSet& attach = static_cast<const kvVarAttachAtom*>(atom)->GetAtoms();
            if (fragment.Contains(e))
                fragment |= attach;
            else if (fragment.Intersects(attach))
                fragment |= GrowAtomSet(e, excluded, 100000);
            else
                continue;
            pending.Remove(e);
            changed = true;
        }
    }
    return fragment;
}

kvSet kvCTab::CumulatedAtoms() const {
    if (m_perception) return kvPerceptionEngine_Required().cumulatedAtoms(*m_perception);
    kvSet result(static_cast<int16_t>(m_numAtoms));
    for (int16_t b = 0; b < m_numBonds; ++b) {
        if (m_molecule->GetBond(b)->GetOrder() != kvBond_Double) continue;
        const kvSet& around = BondNeighbourSet(b);
        for (int16_t c = around.FirstMember(); c >= 0; c = around.NextMember(c)) {
            if (m_molecule->GetBond(c)->GetOrder() != kvBond_Double) continue;
            const kvSet shared = BondAtomSet(b) & BondAtomSet(c);
            result.Add(shared.FirstMember());
        }
    }
    return result;
}

bool kvCTab::IsAtomSetDisconnected(const kvSet& atoms) const {
    const int16_t first = atoms.FirstMember();
    if (first < 0) return false;
    kvSet within = atoms;
    within.Resize(static_cast<int16_t>(m_numAtoms));
    const kvSet grown = GrowAtomSet(first, ~within, 100000);
    return grown.Count() != atoms.Count();
}

bool kvCTab::IsBondSetDisconnected(const kvSet& bonds) const {
    const int16_t first = bonds.FirstMember();
    if (first < 0) return false;
    kvSet within = bonds;
    within.Resize(static_cast<int16_t>(m_numBonds));
    const kvSet grown = GrowBondSet(first, ~within, 100000);
    return grown.Count() != bonds.Count();
}

bool kvCTab::BondsLeaveAtomSet(const kvSet& atoms, const kvSet& bonds) const {
    return !atoms.ContainsAll(AtomsOfBonds(bonds));
}

kvSet kvCTab::CyclicBonds() const {
    // A bond lies on a ring unless it is a bridge: the walk below gives each
    // atom its discovery order and the earliest order its subtree reaches by
    // one back bond; a tree bond is a bridge when nothing below it reaches
    // back to its upper end or before. The walk keeps its own stack, so long
    // chains do not deepen the call stack.
    kvSet cyclic(static_cast<int16_t>(m_numBonds));
    const size_t n = size_t(m_numAtoms);
    std::vector<int> order(n, -1), low(n, 0);
    struct Frame {
        int16_t atom;
        int16_t viaBond; // the tree bond the walk came by, -1 at a root
        int next;        // the next neighbour entry to look at
    };
    std::vector<Frame> stack;
    int counter = 0;
    for (int16_t root = 0; root < m_numAtoms; ++root) {
        if (order[size_t(root)] >= 0) continue;
        order[size_t(root)] = low[size_t(root)] = counter++;
        stack.push_back({root, -1, 0});
        while (!stack.empty()) {
            Frame& top = stack.back();
            const kvNeighbourList& list = m_neighbours[top.atom];
            if (top.next < list.Count()) {
                const int j = top.next++;
                const int16_t other = list.Atom(j);
                const int16_t bond = list.Bond(j);
                if (other < 0 || other == top.atom || bond == top.viaBond) continue;
                if (order[size_t(other)] < 0) {
                    order[size_t(other)] = low[size_t(other)] = counter++;
                    stack.push_back({other, bond, 0});
                } else {
                    // A back bond closes a ring; it is cyclic itself.
                    low[size_t(top.atom)] = std::min(low[size_t(top.atom)], order[size_t(other)]);
                    if (order[size_t(other)] < order[size_t(top.atom)]) cyclic.Add(bond);
                }
                continue;
            }
            const Frame done = top;
            stack.pop_back();
            if (stack.empty()) break;
            const int16_t parent = stack.back().atom;
            low[size_t(parent)] = std::min(low[size_t(parent)], low[size_t(done.atom)]);
            if (low[size_t(done.atom)] <= order[size_t(parent)]) cyclic.Add(done.viaBond);
        }
    }
    return cyclic;
}
