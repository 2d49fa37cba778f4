// The carbon of an all-carbon ring block with an odd number of atoms that
// takes the block's indicated hydrogen: the one whose removal leaves double
// bonds for every other atom and the most whole six-membered rings
// (anthracen-9-one is anthracen-9(10H)-one, two benzene rings kept).
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "nametostructure/NameTokens.h"
#include "perception/kvDekek.h"
#include "perception/kvPerception.h"

namespace {

constexpr int kPending = 6;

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

int16_t LigandNode::ChooseCarbonForIndicatedHydrogen(const kvSet& block) {
    const uint32_t mode = kvDekekMode::kDoNotCreateCharges | kvDekekMode::kDoNotCreateRadicals |
                          kvDekekMode::kConfineChargesToHeteroatoms | kvDekekMode::kFavorMultiplyBondedHetero;
    int16_t best = -1;
    int bestRings = -1;
    for (int16_t candidate : InLocantOrder(*this, block)) {
        if (AtomElement(candidate) != 6 || AtomCharge(candidate) != 0 || NeighbourCount(candidate) > 3) continue;
        kvMolecule trial(fragment);
        const kvCTab* table = trial.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
        if (!table) return -1;
        std::vector<int16_t> singles;
        for (int j = 0; j < table->NumNeighbours(candidate); ++j)
            if (trial.GetBond(table->NeighbourBond(candidate, j))->GetOrder() == kPending)
                singles.push_back(table->NeighbourBond(candidate, j));
        for (int16_t b : singles)
            trial.GetBond(b)->SetOrder(1);
        trial.DiscardPerception();
        // The rest of the block must take alternating bonds all round.
        kvSet bonds(trial.GetNB());
        for (int16_t b = 0; b < trial.GetNB(); ++b) {
            const kvBond* bond = trial.GetBond(b);
            if (bond->GetOrder() == kPending && block.Contains(bond->GetAtom1()) && block.Contains(bond->GetAtom2()))
                bonds.Add(b);
        }
        if (!kvDekek_Solve(trial, &bonds, mode, nullptr, nullptr, nullptr, false)) continue;
        kvSet rest(block);
        rest.Remove(candidate);
        const int rings = WholeSixRings(trial, rest);
        if (rings > bestRings) {
            best = candidate;
            bestRings = rings;
        }
    }
    return best;
}
