// Ring blocks the final build settles: the atom of a block with an odd
// number of atoms that takes the block's indicated hydrogen (one whose
// removal leaves double bonds for every other atom, keeping the most whole
// six-membered rings: anthracen-9-one is anthracen-9(10H)-one,
// pyrano[3,2-b]pyridine 2H), and
// the double bonds of a block as a perfect matching of its pending bonds
// when the core's solver finds none (acenaphtho[1,2-b]pyridine).
#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "nametostructure/NameTokens.h"
#include "perception/kvPerception.h"

namespace {

constexpr int kPending = 6;
std::atomic<uint64_t> s_matchingWork{0};
// Atoms the matchings of one choice may visit before they give up: the search looks at every
// atom at each step, and the choice of an indicated hydrogen tries one matching for each atom of
// the block, so that a large ring ("[999]annulene") would otherwise take minutes.
constexpr long kMatchingBudget = 1000000;

// A double bond for every atom of the pending bonds: each atom with a
// pending bond gets exactly one of them. The atom with the fewest choices
// (the lowest index among equals) is matched first; false when there is no
// such choice of bonds or the budget runs out. Each step is charged one
// visit for every atom of the set, as a step that looked at them all would
// be, while the atoms stand ordered by their choices, kept up to date as
// atoms are matched and set free again.
class PendingMatching {
public:
    // Every atom of the set is to be matched by one of the bonds, within the budget (atom visits),
    // which the matching uses up.
    PendingMatching(kvMolecule& molecule, const kvSet& bonds, const kvSet& atoms, long& budget)
        : m_next(static_cast<size_t>(molecule.GetNA())), m_atoms(atoms), m_budget(budget) {
        for (int16_t b = bonds.FirstMember(); b != -1; b = bonds.NextMember(b)) {
            const kvBond* bond = molecule.GetBond(b);
            m_next[static_cast<size_t>(bond->GetAtom1())].push_back({bond->GetAtom2(), b});
            m_next[static_cast<size_t>(bond->GetAtom2())].push_back({bond->GetAtom1(), b});
        }
        m_mate.assign(m_next.size(), -1);
        m_choices.resize(m_next.size());
        m_member.assign(m_next.size(), false);
        for (size_t a = 0; a < m_next.size(); ++a)
            m_choices[a] = static_cast<int>(m_next[a].size());
        for (int16_t atom = m_atoms.FirstMember(); atom != -1; atom = m_atoms.NextMember(atom)) {
            if (static_cast<size_t>(atom) >= m_next.size()) continue;
            m_member[static_cast<size_t>(atom)] = true;
            m_open.insert({m_choices[static_cast<size_t>(atom)], atom});
        }
        m_visitsPerStep = m_atoms.Count();
    }

    bool Solve() { return m_atoms.Count() % 2 == 0 && Extend(); }
    // The bonds chosen as double bonds.
    std::vector<int16_t> Doubles() const {
        std::vector<int16_t> doubles;
        for (size_t a = 0; a < m_mate.size(); ++a)
            if (m_mate[a] >= 0 && std::find(doubles.begin(), doubles.end(), m_mate[a]) == doubles.end())
                doubles.push_back(m_mate[a]);
        return doubles;
    }

private:
    // The choices of every atom next to a, which has just been matched (change -1) or set free (+1).
    void CountChoicesAround(size_t a, int change) {
        s_matchingWork.fetch_add(m_next[a].size(), std::memory_order_relaxed);
        for (const auto& [other, bond] : m_next[a]) {
            const auto o = static_cast<size_t>(other);
            const bool open = m_member[o] && m_mate[o] < 0;
            if (open) m_open.erase({m_choices[o], other});
            m_choices[o] += change;
            if (open) m_open.insert({m_choices[o], other});
        }
    }

    void Match(size_t a, size_t b, int16_t bond) {
        for (size_t atom : {a, b}) {
            if (m_mate[atom] >= 0) continue;
            if (m_member[atom]) m_open.erase({m_choices[atom], static_cast<int16_t>(atom)});
            m_mate[atom] = bond;
            CountChoicesAround(atom, -1);
        }
    }

    void Free(size_t a, size_t b) {
        for (size_t atom : {a, b}) {
            if (m_mate[atom] < 0) continue;
            m_mate[atom] = -1;
            CountChoicesAround(atom, +1);
            if (m_member[atom]) m_open.insert({m_choices[atom], static_cast<int16_t>(atom)});
        }
    }

    bool Extend() {
        if (--m_budget < 0) return false;
        m_budget -= m_visitsPerStep;
        if (m_open.empty()) return true;
        s_matchingWork.fetch_add(1, std::memory_order_relaxed);
        const auto [fewest, atom] = *m_open.begin();
        if (fewest == 0) return false;
        const auto pick = static_cast<size_t>(atom);
        for (const auto& [other, bond] : m_next[pick]) {
            if (m_mate[static_cast<size_t>(other)] >= 0) continue;
            Match(pick, static_cast<size_t>(other), bond);
            if (Extend()) return true;
            Free(pick, static_cast<size_t>(other));
            if (m_budget < 0) return false;
        }
        return false;
    }

    std::vector<std::vector<std::pair<int16_t, int16_t>>> m_next;
    std::vector<int16_t> m_mate;
    // Per atom: its bonds to atoms not yet matched; whether it is one of the set's.
    std::vector<int> m_choices;
    std::vector<bool> m_member;
    // The set's atoms not yet matched, fewest choices first.
    std::set<std::pair<int, int16_t>> m_open;
    kvSet m_atoms;
    long m_visitsPerStep = 0;
    long& m_budget;
};

// Whether one more bond fits the atom's usual valence (a pending bond
// counted as single, a free valence as the bond it will make): the
// pyrrole-type nitrogen of a fusion, with three neighbours, takes no double
// bond.
bool TakesDoubleBond(LigandNode& node, int16_t atom) {
    int valence = 0;
    switch (node.AtomElement(atom) - node.AtomCharge(atom)) {
    case 6:
    case 14:
        valence = 4;
        break;
    case 5:
    case 7:
    case 15:
    case 33:
        valence = 3;
        break;
    case 8:
    case 16:
    case 34:
        valence = 2;
        break;
    default:
        return false;
    }
    int bonds = 0;
    const kvCTab* table = node.fragment.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
    for (int j = 0; table && j < table->NumNeighbours(atom); ++j) {
        const int order = node.BondOrder(table->NeighbourBond(atom, j));
        bonds += order == kPending ? 1 : order;
    }
    // A free valence is a bond to come (the ring nitrogen of 1,2,4-triazol-4-yl, whose
    // bond orders are settled before it joins the group after it).
    const auto [first, last] = node.freeValences.equal_range(atom);
    for (auto v = first; v != last; ++v)
        bonds += v->second;
    return bonds + 1 <= valence;
}

// The atoms of the set that take a double bond.
kvSet TakingDoubleBonds(LigandNode& node, const kvSet& atoms) {
    kvSet taking(node.AtomCount());
    for (int16_t a = atoms.FirstMember(); a != -1; a = atoms.NextMember(a))
        if (TakesDoubleBond(node, a)) taking.Add(a);
    return taking;
}

// The pending bonds of the molecule, those between atoms of the set only
// when a set is given.
kvSet PendingBonds(kvMolecule& molecule, const kvSet* within) {
    kvSet bonds(molecule.GetNB());
    for (int16_t b = 0; b < molecule.GetNB(); ++b) {
        const kvBond* bond = molecule.GetBond(b);
        if (bond->GetOrder() != kPending) continue;
        if (within && !(within->Contains(bond->GetAtom1()) && within->Contains(bond->GetAtom2()))) continue;
        bonds.Add(b);
    }
    return bonds;
}

// The block's atoms in the order of their numeric locants (primes after
// the plain numbers), then the atoms without one in index order.
std::vector<int16_t> InLocantOrder(const LigandNode& node, const kvSet& block) {
    std::vector<std::pair<long, int16_t>> numbered;
    for (const auto& [name, atom] : node.locants) {
        const size_t digits = std::min(name.find_first_not_of("0123456789"), name.size());
        if (digits == 0 || digits > 6 || !block.Contains(atom)) continue;
        const std::string tail = name.substr(digits);
        if (tail.find_first_not_of('\'') != std::string::npos) continue;
        numbered.emplace_back(std::stol(name.substr(0, digits)) + 1000L * static_cast<long>(tail.size()), atom);
    }
    std::sort(numbered.begin(), numbered.end());
    std::vector<int16_t> order;
    for (const auto& entry : numbered)
        if (std::find(order.begin(), order.end(), entry.second) == order.end()) order.push_back(entry.second);
    for (int16_t a = block.FirstMember(); a != -1; a = block.NextMember(a))
        if (std::find(order.begin(), order.end(), a) == order.end()) order.push_back(a);
    return order;
}

// Six-membered rings of the molecule that lie wholly among the atoms.
int WholeSixRings(kvMolecule& molecule, const kvSet& atoms) {
    kvPerception* perception = molecule.Perceive(kvErr_Discard);
    if (!perception) return 0;
    const kvRingInfo& rings = perception->GetRingInfo();
    int count = 0;
    for (int r = 0; r < rings.NumRings(); ++r) {
        const kvSet& ring = rings.RingAtomsOf(r);
        if (ring.Count() != 6) continue;
        kvSet outside(ring);
        outside.Subtract(atoms);
        count += outside.IsEmpty();
    }
    return count;
}

} // namespace

uint64_t LigandNode::MatchingWorkSoFar() {
    return s_matchingWork.load(std::memory_order_relaxed);
}

int16_t LigandNode::ChooseAtomForIndicatedHydrogen(const kvSet& block) {
    int16_t best = -1;
    int bestScore = -1;
    long budget = kMatchingBudget; // one budget for every candidate's matching
    for (int16_t candidate : InLocantOrder(*this, block)) {
        if (AtomCharge(candidate) != 0) continue;
        if (budget < 0) break;
        kvSet rest(block);
        rest.Remove(candidate);
        const kvSet taking = TakingDoubleBonds(*this, rest);
        PendingMatching matching(fragment, PendingBonds(fragment, &taking), taking, budget);
        if (!matching.Solve()) continue;
        // Whole six-membered rings first, then a heteroatom, then the
        // lowest locant.
        const int score = 2 * WholeSixRings(fragment, rest) + (AtomElement(candidate) != 6);
        if (score > bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

bool LigandNode::MatchPendingBonds() {
    const kvSet pending = PendingBonds(fragment, nullptr);
    if (pending.IsEmpty()) return true;
    kvSet atoms(fragment.GetNA());
    for (int16_t b = pending.FirstMember(); b != -1; b = pending.NextMember(b)) {
        atoms.Add(fragment.GetBond(b)->GetAtom1());
        atoms.Add(fragment.GetBond(b)->GetAtom2());
    }
    const kvSet taking = TakingDoubleBonds(*this, atoms);
    long budget = kMatchingBudget;
    PendingMatching matching(fragment, PendingBonds(fragment, &taking), taking, budget);
    if (!matching.Solve()) return false;
    const std::vector<int16_t> doubles = matching.Doubles();
    for (int16_t b = pending.FirstMember(); b != -1; b = pending.NextMember(b))
        SetBondOrder(b, std::find(doubles.begin(), doubles.end(), b) != doubles.end() ? 2 : 1);
    return true;
}
