// The final build of a converted name: delocalised ring bonds resolved into
// single and double bonds with indicated hydrogen where the name puts it, and
// the layout with separate parts placed beside each other and turned the
// conventional way up.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvValidate.h"
#include "layout/OpenCentres.h"
#include "nametostructure/NameTokens.h"
#include "nametostructure/TokenCodes.h"
#include "perception/kvDekek.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"
#include "perception/kvStereo.h"

namespace {

constexpr int kPending = 6;
constexpr double kBondLength = 1.4;
constexpr double kCrowdedBondLength = 2.8;

kvCTab* TableOf(kvMolecule& fragment) {
    return fragment.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
}

} // namespace

namespace {

// The walks over pending bonds. The neighbour lists are taken from the
// connection table once: setting a bond's order drops the table (its sums and
// Kekule forms follow the orders), but not who is bonded to whom, so a walk
// along a chain or ring of n atoms reads its lists without building the table
// again at every step (building it is linear in the molecule, so that made
// the walk quadratic: [999]annulene built it a thousand times). The lists are
// taken again when the fragment has gained or lost atoms or bonds.
struct BondWalker {
    explicit BondWalker(LigandNode& owner) : node(owner) {}
    LigandNode& node;
    std::vector<std::vector<std::pair<int16_t, int16_t>>> neighbours; // (atom, bond) per atom
    int16_t atoms = -1, bonds = -1;

    // The neighbour lists, taken from the table when the fragment's size
    // differs from the one they were taken at.
    const std::vector<std::pair<int16_t, int16_t>>* Neighbours(int16_t a) {
        if (atoms != node.fragment.GetNA() || bonds != node.fragment.GetNB()) {
            neighbours.clear();
            atoms = node.fragment.GetNA();
            bonds = node.fragment.GetNB();
            const kvCTab* table = TableOf(node.fragment);
            if (table) {
                neighbours.resize(size_t(atoms));
                for (int16_t i = 0; i < atoms; ++i)
                    for (int j = 0; j < table->NumNeighbours(i); ++j)
                        neighbours[size_t(i)].emplace_back(table->NeighbourAtom(i, j), table->NeighbourBond(i, j));
            }
        }
        if (a < 0 || size_t(a) >= neighbours.size()) return nullptr;
        return &neighbours[size_t(a)];
    }

    int ZMinusCharge(int16_t a) const { return node.AtomElement(a) - node.AtomCharge(a); }
    bool HeavyChalcogen(int16_t a) const {
        const int z = ZMinusCharge(a);
        return node.AtomValence(a) == 0 && (z == 16 || z == 34 || z == 52);
    }
    int CountOfOrder(int16_t a, int order) {
        const auto* list = Neighbours(a);
        int n = 0;
        for (size_t j = 0; list && j < list->size(); ++j)
            if (node.BondOrder((*list)[j].second) == order) ++n;
        return n;
    }
    int PendingCount(int16_t a) { return CountOfOrder(a, kPending); }
    // The first pending bond at a and its other end.
    bool FirstPending(int16_t a, int16_t& bond, int16_t& other) {
        const auto* list = Neighbours(a);
        for (size_t j = 0; list && j < list->size(); ++j) {
            if (node.BondOrder((*list)[j].second) == kPending) {
                bond = (*list)[j].second;
                other = (*list)[j].first;
                return true;
            }
        }
        return false;
    }
    // Whether the pending block reached from the fragment's first pending
    // bond has an even number of atoms: the atoms joined to that bond's ends
    // through pending bonds.
    bool FirstBlockEven() {
        int16_t first = -1;
        for (int16_t b = 0; b < node.fragment.GetNB() && first < 0; ++b)
            if (node.BondOrder(b) == kPending) first = b;
        if (first < 0 || !Neighbours(0)) return false;
        const kvBond* bond = node.fragment.GetBond(first);
        std::vector<bool> seen(neighbours.size(), false);
        std::vector<int16_t> stack;
        for (int16_t end : {bond->GetAtom1(), bond->GetAtom2()})
            if (end >= 0 && size_t(end) < seen.size() && !seen[size_t(end)]) {
                seen[size_t(end)] = true;
                stack.push_back(end);
            }
        size_t count = stack.size();
        while (!stack.empty()) {
            const int16_t a = stack.back();
            stack.pop_back();
            for (const auto& [n, b] : neighbours[size_t(a)])
                if (node.BondOrder(b) == kPending && n >= 0 && size_t(n) < seen.size() && !seen[size_t(n)]) {
                    seen[size_t(n)] = true;
                    stack.push_back(n);
                    ++count;
                }
        }
        return count % 2 == 0;
    }
};

void PlaceDoubleBondBy(LigandNode& node, BondWalker& walker, int16_t atom, int order) {
    // Walks waiting to run: (start atom, order). A walk that reaches a branch
    // atom hands its other branches to the list instead of recursing.
    std::vector<std::pair<int16_t, int>> walks{{atom, order}};
    int budget = 4 * (node.fragment.GetNB() + 1);
    while (!walks.empty() && budget-- > 0) {
        int16_t a = walks.back().first;
        int o = walks.back().second;
        walks.pop_back();
        if (!node.fragment.IsValidAtomIndex(a)) continue;
        if (o == 2 && (walker.CountOfOrder(a, 2) > 0 || walker.HeavyChalcogen(a))) o = 1;
        const int16_t start = a;
        while (walker.PendingCount(a) == 1 && budget-- > 0) {
            int16_t bond = -1, n = -1;
            if (!walker.FirstPending(a, bond, n)) break;
            const int pendingAtN = walker.PendingCount(n);
            if (walker.HeavyChalcogen(n) && ((a == start && o == 2) || pendingAtN < 2)) {
                // The chalcogen takes no double bond: its next bond is single
                // too (the sp3 carbon between the sulfurs of 1,3-dithiole).
                node.SetBondOrder(bond, 1);
                o = 1;
            } else if (o == 1 || pendingAtN < 3) {
                node.SetBondOrder(bond, o);
            } else if (walker.ZMinusCharge(a) == 6 && walker.FirstBlockEven()) {
                node.SetBondOrder(bond, 2);
                std::vector<int16_t> others;
                std::vector<int16_t> singles;
                if (const auto* list = walker.Neighbours(n))
                    for (const auto& [other, b] : *list)
                        if (node.BondOrder(b) == kPending) {
                            others.push_back(other);
                            singles.push_back(b);
                        }
                for (int16_t b : singles)
                    node.SetBondOrder(b, 1);
                for (int16_t other : others)
                    if (walker.PendingCount(other) == 1) walks.emplace_back(other, 2);
                break;
            } else {
                break; // a branch point this walk cannot settle
            }
            a = n;
            if (!walker.HeavyChalcogen(n)) o = o == 1 ? 2 : 1;
        }
    }
}

void SaturateAtomBy(LigandNode& node, BondWalker& walker, int16_t atom) {
    if (!node.fragment.IsValidAtomIndex(atom)) return;
    const auto* list = walker.Neighbours(atom);
    if (!list) return;
    std::vector<int16_t> neighbours;
    std::vector<int16_t> bonds;
    for (const auto& [n, b] : *list) {
        if (node.BondOrder(b) != kPending) continue;
        bonds.push_back(b);
        neighbours.push_back(n);
    }
    for (int16_t b : bonds)
        node.SetBondOrder(b, 1);
    for (int16_t n : neighbours)
        if (walker.PendingCount(n) == 1) PlaceDoubleBondBy(node, walker, n, 2);
}

} // namespace

void LigandNode::PlaceDoubleBond(int16_t atom, int order) {
    BondWalker walker(*this);
    PlaceDoubleBondBy(*this, walker, atom, order);
}

void LigandNode::SaturateAtom(int16_t atom) {
    BondWalker walker(*this);
    SaturateAtomBy(*this, walker, atom);
}

int16_t LigandNode::ChooseIndicatedHydrogenAtom(const kvSet& atoms) {
    // Numeric locants with each trailing prime counted as 1000.
    std::vector<std::pair<long, int16_t>> numbered;
    for (const auto& [name, atom] : locants) {
        const size_t digits = std::min(name.find_first_not_of("0123456789"), name.size());
        if (digits == 0 || digits > 6) continue;
        const std::string tail = name.substr(digits);
        if (tail.find_first_not_of('\'') != std::string::npos) continue;
        numbered.emplace_back(std::stol(name.substr(0, digits)) + 1000L * static_cast<long>(tail.size()),
                              atom);
    }
    std::sort(numbered.begin(), numbered.end());
    for (const auto& [number, atom] : numbered) {
        if (!fragment.IsValidAtomIndex(atom) || !atoms.Contains(atom)) continue;
        const int z = AtomElement(atom) - AtomCharge(atom);
        if (z != 6 && z != 1) return atom;
    }
    return -1;
}

void LigandNode::AssignBondOrders() {
    if (fragment.GetNA() < 2) return;
    BondWalker walker(*this);
    const int na = fragment.GetNA();

    // Atoms that cannot take a double bond are saturated at once; those with
    // a raised valence field get it lowered first.
    kvSet saturated(na);
    kvSet lowered(na);
    for (int16_t i = 0; i < na; ++i) {
        if (walker.PendingCount(i) == 0) continue;
        const int expansion = ValenceExpansion(walker.ZMinusCharge(i));
        const int valence = AtomValence(i);
        const bool carbonWithValence = AtomElement(i) == 6 && valence == 3;
        // A ring carbon already double-bonded outside its ring (the C=O of a
        // ring ketone) has no double bond left for the ring.
        const bool carbonWithDouble = walker.ZMinusCharge(i) == 6 && CountBondsOfOrder(i, 2) > 0;
        if (expansion >= NeighbourCount(i) && expansion + 1 >= BondOrderSum(i) && valence <= 3 &&
            !carbonWithValence && !carbonWithDouble)
            continue;
        // A lambda term that leaves a phosphorus, arsenic or antimony one
        // bond short with its pending bonds single asks for its ring double
        // bond (1,1-dichloro-1lambda5-phosphinine), not a hydrogen.
        const int z = walker.ZMinusCharge(i);
        if ((z == 15 || z == 33 || z == 51) && valence == 6 && walker.PendingCount(i) == 2 &&
            CountBondsOfOrder(i, 1) == 2 && NeighbourCount(i) == 4)
            continue;
        saturated.Add(i);
        if (valence > 3 || carbonWithValence) lowered.Add(i);
    }
    for (int round = 0; round <= fragment.GetNB(); ++round) {
        for (int16_t k = lowered.FirstMember(); k != -1; k = lowered.NextMember(k)) {
            const int s = BondOrderSum(k);
            const int v = AtomValence(k);
            // The table's sum counts the double bond of its own Kekule form;
            // with its pending bonds single the atom may already hold its one
            // hydrogen (the NH of 2-oxo-2,3-dihydro-1H-pyrrole), which
            // lowering would take away.
            const int single = walker.CountOfOrder(k, 1) + 2 * walker.CountOfOrder(k, 2) +
                               3 * walker.CountOfOrder(k, 3) + walker.CountOfOrder(k, kPending);
            if (v == s + 2 || v == single + 2)
                SetAtomValence(k, 0);
            else if (NeighbourCount(k) < 3)
                SetAtomValence(k, v - 1);
            else
                SetAtomValence(k, v == s + 1 ? 0 : v - 1);
        }
        std::vector<int16_t> singles;
        for (int16_t k = saturated.FirstMember(); k != -1; k = saturated.NextMember(k))
            if (const auto* list = walker.Neighbours(k))
                for (const auto& [n, b] : *list)
                    if (BondOrder(b) == kPending) singles.push_back(b);
        for (int16_t b : singles)
            SetBondOrder(b, 1);
        saturated.Clear();
        lowered.Clear();
        for (int16_t i = 0; i < na; ++i)
            if (walker.HeavyChalcogen(i) && walker.PendingCount(i) > 0) SaturateAtomBy(*this, walker, i);
        for (int pass = 0; pass < 2; ++pass)
            for (int16_t i = 0; i < na; ++i) {
                if (pass == 0 && AtomElement(i) != 6) continue;
                if (walker.PendingCount(i) == 1) PlaceDoubleBondBy(*this, walker, i, walker.HeavyChalcogen(i) ? 1 : 2);
            }
        std::vector<int16_t> ends;
        for (int16_t i = 0; i < na; ++i)
            if (walker.PendingCount(i) == 1) ends.push_back(i);
        if (ends.empty() || ends.size() % 2 == 1) break;
        for (int16_t i : ends) {
            int16_t bond = -1, other = -1;
            while (walker.FirstPending(i, bond, other)) {
                SetBondOrder(bond, 2);
                saturated.Add(other);
            }
        }
    }

    // Ring blocks left: an odd block needs indicated hydrogen; then the
    // core's solver places the double bonds.
    bool anyPending = false;
    for (int16_t b = 0; b < fragment.GetNB(); ++b)
        anyPending = anyPending || BondOrder(b) == kPending;
    if (!anyPending) return;
    const kvCTab* ringTable = TableOf(fragment);
    if (!ringTable || ringTable->IsBad()) return;
    kvSet ringBonds = ringTable->CyclicBonds();
    for (int16_t b = 0; b < fragment.GetNB(); ++b)
        if (BondOrder(b) != kPending) ringBonds.Remove(b);
    while (!ringBonds.IsEmpty()) {
        kvCTab* table = TableOf(fragment);
        if (!table) break;
        kvSet settled(fragment.GetNB());
        for (int16_t b = 0; b < fragment.GetNB(); ++b)
            if (BondOrder(b) != kPending) settled.Add(b);
        const int16_t first = ringBonds.FirstMember();
        const kvSet block = table->GrowBondSet(first, settled, 100000);
        const kvSet blockAtoms = table->AtomsOfBonds(block);
        if (blockAtoms.Count() % 2 == 1) {
            // The preferred atom of the ring this block belongs to: each copy
            // of a ring assembly has its own (prefhydro, prefhydro', ...).
            int16_t atom = -1;
            for (auto it = locants.lower_bound("prefhydro"); it != locants.end() && atom < 0; ++it) {
                if (it->first.compare(0, 9, "prefhydro") != 0) break;
                if (it->first.find_first_not_of('\'', 9) == std::string::npos && blockAtoms.Contains(it->second))
                    atom = it->second;
            }
            if (atom < 0) {
                // The position that keeps the rest of the block aromatic
                // with the most whole benzene-like rings; a heteroatom on a
                // tie.
                atom = ChooseAtomForIndicatedHydrogen(blockAtoms);
                if (atom < 0) atom = ChooseIndicatedHydrogenAtom(blockAtoms);
            }
            if (!fragment.IsValidAtomIndex(atom)) atom = blockAtoms.FirstMember();
            SaturateAtomBy(*this, walker, atom);
        }
        ringBonds.Subtract(block);
        ringBonds.Remove(first);
    }
    const uint32_t mode = kvDekekMode::kDoNotCreateCharges | kvDekekMode::kDoNotCreateRadicals |
                          kvDekekMode::kConfineChargesToHeteroatoms | kvDekekMode::kFavorMultiplyBondedHetero |
                          kvDekekMode::kAnyKekuleForm;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (kvDekek_Solve(fragment, nullptr, mode, nullptr, nullptr, nullptr, false)) break;
        // The solver misses the double bonds of some peri-fused blocks.
        if (attempt == 0 && MatchPendingBonds()) break;
        for (int16_t i = 0; i < na; ++i)
            if (walker.PendingCount(i) > 0) SaturateAtomBy(*this, walker, i);
    }
    // Whatever the solver left is single.
    for (int16_t b = 0; b < fragment.GetNB(); ++b)
        if (BondOrder(b) == kPending) SetBondOrder(b, 1);
    fragment.DiscardPerception();
}

int LigandNode::SuffixValenceCount() const {
    int total = 0;
    for (const LigandNode* s = suffixes; s; s = s->next) {
        if (s->type == kTypeSuffix && s->subtype == kSubYl)
            total += s->value * s->count;
        else if (s->type == kTypeSuffix && s->subtype == kSubBondChange)
            total += (s->value - 1) * s->count * 2;
        else
            total += s->FreeValenceCount();
    }
    return total;
}

// --- Layout ---------------------------------------------------------------

namespace {

constexpr double kCirclePi = 3.14159265358979323846;

// Whether a layout left the atoms where they all started: none has moved
// from the first one's place.
bool AllAtomsCoincide(const kvMolecule& m) {
    if (m.GetNA() < 2) return false;
    const kvPoint2 first = m.GetAtom(0)->Pos();
    for (int16_t i = 1; i < m.GetNA(); ++i) {
        const kvPoint2 p = m.GetAtom(i)->Pos();
        if (std::abs(p.x - first.x) > 1e-6 || std::abs(p.y - first.y) > 1e-6) return false;
    }
    return true;
}

// A drawing of last resort for a ring system the layout cannot draw (some
// polycyclic cages): the atoms in the order of a depth-first walk, each piece
// of the molecule on a circle of its own, neighbours in the walk one bond
// length apart. Every atom stands at a place of its own and every bond can
// be seen.
void PlaceOnCircles(kvMolecule& m, double bondLength) {
    const kvCTab* table = m.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
    const int16_t n = m.GetNA();
    std::vector<bool> seen(static_cast<size_t>(n), false);
    double left = 0.0;
    for (int16_t start = 0; start < n; ++start) {
        if (seen[static_cast<size_t>(start)]) continue;
        std::vector<int16_t> order, stack{start};
        while (!stack.empty()) {
            const int16_t a = stack.back();
            stack.pop_back();
            if (seen[static_cast<size_t>(a)]) continue;
            seen[static_cast<size_t>(a)] = true;
            order.push_back(a);
            for (int j = table ? table->NumNeighbours(a) - 1 : -1; j >= 0; --j) {
                const int16_t b = table->NeighbourAtom(a, j);
                if (b >= 0 && b < n && !seen[static_cast<size_t>(b)]) stack.push_back(b);
            }
        }
        const double count = static_cast<double>(order.size());
        const double radius = order.size() < 2 ? 0.0 : bondLength / (2.0 * std::sin(kCirclePi / count));
        for (size_t k = 0; k < order.size(); ++k) {
            const double angle = 2.0 * kCirclePi * static_cast<double>(k) / count;
            m.GetAtom(order[k])->SetPos({left + radius + radius * std::cos(angle), radius * std::sin(angle)});
        }
        left += 2.0 * radius + 2.0 * bondLength;
    }
    m.DiscardPerception();
}

bool IsJoinMetal(int e) {
    return (e >= 21 && e <= 30) || (e >= 39 && e <= 48) || (e >= 57 && e <= 80) || e > 88;
}

} // namespace

void LigandNode::FinishStructure() {
    if (fragment.GetNA() < 2) return;
    // The layout leaves a mark of its own on a ring double bond it could not
    // draw as it wanted; only the name's marks decide a redrawing.
    std::vector<int> marks(static_cast<size_t>(fragment.GetNB()), 0);
    for (int16_t b = 0; b < fragment.GetNB(); ++b)
        marks[static_cast<size_t>(b)] = fragment.GetBond(b)->GetExtSter();
    if (!LayoutFragment(&fragment, nullptr, nullptr, kBondLength) || AllAtomsCoincide(fragment)) {
        PlaceOnCircles(fragment, kBondLength);
        drawnOnCircle = true;
    }

    kvSet fixed(fragment.GetNA());
    fixed.Fill();
    const int16_t originalBonds = fragment.GetNB();
    std::vector<int> adjustment(static_cast<size_t>(fragment.GetNA()), 0);
    double bondLength = kBondLength;
    auto crowded = [this](int16_t a, int16_t b) {
        const bool both = NeighbourCount(a) > 2 && NeighbourCount(b) > 2;
        const bool ring =
            (IsRingAtom(a) && NeighbourCount(a) > 2) || (IsRingAtom(b) && NeighbourCount(b) > 2);
        return both || ring;
    };
    auto charged = [this](int16_t a) {
        int sum = AtomCharge(a);
        const kvCTab* table = TableOf(fragment);
        for (int j = 0; table && j < table->NumNeighbours(a); ++j)
            sum += AtomCharge(table->NeighbourAtom(a, j));
        return sum;
    };
    auto check = [this] { fragment.Validate(0, kvErr_Discard, kvErr_Discard, nullptr); };

    // Ion pairs: each positive part is joined to a negative one for the
    // layout. A pass that finds no pair to join ends the pairing.
    for (int guard = fragment.GetNA(); guard > 0; --guard) {
        kvPerception* perception = fragment.Perceive(kvErr_Discard);
        if (!perception || perception->NumFragments() < 2) break;
        int positive = -1, negative = -1;
        for (int f = 0; f < perception->NumFragments(); ++f) {
            int sum = 0;
            const kvSet& atoms = perception->Fragment(f);
            for (int16_t a = atoms.FirstMember(); a != -1; a = atoms.NextMember(a))
                sum += AtomCharge(a);
            if (sum > 0 && positive < 0)
                positive = f;
            else if (sum < 0 && negative < 0)
                negative = f;
        }
        if (positive < 0 || negative < 0) break;
        const kvSet plus = perception->Fragment(positive);
        const kvSet minus = perception->Fragment(negative);
        int16_t p = -1, n = -1;
        for (int16_t a = plus.FirstMember(); a != -1 && p < 0; a = plus.NextMember(a))
            if (charged(a) > 0) p = a;
        for (int16_t a = minus.FirstMember(); a != -1 && n < 0; a = minus.NextMember(a))
            if (charged(a) < 0) n = a;
        if (p < 0 || n < 0) break;
        if (crowded(p, n)) bondLength = kCrowdedBondLength;
        const int pn = NeighbourCount(p), nn = NeighbourCount(n);
        AddBond(p, n, 1);
        fixed.Remove(nn < pn ? n : p);
        check();
    }

    // Other parts: joined first to second until one piece remains.
    for (int guard = fragment.GetNA(); guard > 0; --guard) {
        kvPerception* perception = fragment.Perceive(kvErr_Discard);
        if (!perception || perception->NumFragments() < 2) break;
        const kvSet classes[] = {perception->TerminalAtoms(), perception->Degree2Atoms(),
                                 perception->Degree3Atoms()};
        int16_t picked[2] = {-1, -1};
        for (int f = 0; f < 2; ++f) {
            const kvSet& atoms = perception->Fragment(f);
            for (const kvSet& cls : classes) {
                for (int16_t a = atoms.FirstMember(); a != -1; a = atoms.NextMember(a))
                    if (cls.Contains(a)) {
                        picked[f] = a;
                        break;
                    }
                if (picked[f] >= 0) break;
            }
            if (picked[f] < 0) picked[f] = atoms.FirstMember();
        }
        const int16_t firstAtomOfFirst = perception->Fragment(0).FirstMember();
        int order = 1;
        if (AtomElement(picked[1]) == 6 && AtomValence(picked[1]) == 3 &&
            IsJoinMetal(AtomElement(firstAtomOfFirst))) {
            picked[0] = firstAtomOfFirst;
            order = 2;
        }
        if (picked[0] < 0 || picked[1] < 0) break;
        for (int16_t a : picked) {
            if (AtomValence(a) != 0) {
                SetAtomValence(a, AtomValence(a) + order);
                adjustment[static_cast<size_t>(a)] += order;
            }
        }
        if (crowded(picked[0], picked[1])) bondLength = kCrowdedBondLength;
        fragment.AddBond(kvBond_New(picked[0], picked[1], order));
        fragment.DiscardPerception();
        fixed.Remove(picked[1]);
        check();
    }

    if (fragment.GetNB() > originalBonds) {
        kvSet freed(fragment.GetNA());
        freed.Fill();
        freed.Subtract(fixed);
        kvSet added(fragment.GetNB());
        for (int16_t b = originalBonds; b < fragment.GetNB(); ++b)
            added.Add(b);
        LayoutFragment(&fragment, &freed, &added, bondLength);
        for (int16_t b = static_cast<int16_t>(fragment.GetNB() - 1); b >= originalBonds; --b) {
            fragment.RemoveBond(b);
            fragment.Compact();
        }
        fragment.DiscardPerception();
        for (int16_t a = 0; a < fragment.GetNA(); ++a)
            if (adjustment[static_cast<size_t>(a)])
                SetAtomValence(a, AtomValence(a) - adjustment[static_cast<size_t>(a)]);
    }

    OrientByAnchors();
    DrawTransRingDoubleBonds(marks);
    UncrossOpenCentres();
    MarkOpenDoubleBonds();

    if (subtype == kSubSteroid) {
        // Angular hydrogens of the ring fusion atoms, wedged; where the
        // fusion atom carries an angular methyl group instead (C10, C13), the
        // methyl is wedged the same way.
        for (const char* locant : {"10", "9", "8", "14", "13"}) {
            const int16_t ring = FindLocant(locant, false, false);
            if (ring < 0 || RingCountOfAtom(ring) != 2) continue;
            const int wedge = (std::string(locant) == "9" || std::string(locant) == "14") ? 2 : 1;
            if (NeighbourCount(ring) > 2 && BondOrderSum(ring) < 4 && NeighbourByBond(ring, 1, 1, 99) < 0) {
                auto hydrogen = kvAtom::Create(1, 0, 0);
                const int16_t h = fragment.AddAtom(std::move(hydrogen));
                if (h < 0) continue;
                const int16_t bond = fragment.AddBond(kvBond_New(ring, h, 1));
                if (bond >= 0) fragment.GetBond(bond)->SetGStereo(wedge, ring);
                fragment.DiscardPerception();
            }
            const kvCTab* table = TableOf(fragment);
            for (int j = 0; table && j < table->NumNeighbours(ring); ++j) {
                const int16_t n = table->NeighbourAtom(ring, j);
                if (table->NumNeighbours(n) != 1) continue;
                kvAtom* end = fragment.GetAtom(n);
                end->SetX(AtomX(ring));
                end->SetY(AtomY(ring) + (wedge == 1 ? kBondLength : -kBondLength));
                kvBond* toEnd = fragment.GetBond(table->NeighbourBond(ring, j));
                if (toEnd && toEnd->GetGStereo() == 0 && NeighbourCount(ring) == 4 && end->GetType() == 6)
                    toEnd->SetGStereo(wedge, ring);
                break;
            }
        }
        // The side chain at C17 (pregnane, cholestane) stands beta unless
        // the name configures the atom itself.
        const int16_t c17 = FindLocant("17", false, false);
        const int16_t c20 = FindLocant("20", false, false);
        const int16_t chain = c17 >= 0 && c20 >= 0 ? fragment.FindBond(c17, c20) : -1;
        if (chain >= 0 && RingCountOfAtom(c17) == 1 && !IsRingAtom(c20) && !HasStereoParity(c17) &&
            fragment.GetBond(chain)->GetGStereo() == 0)
            fragment.GetBond(chain)->SetGStereo(1, c17);
    }
}

namespace {

// The atoms of the branch that starts at `start` and does not pass `from`;
// empty when it reaches an atom of `ring` (the branch closes a ring).
std::vector<int16_t> BranchAtoms(const kvCTab& table, int16_t from, int16_t start, const kvSet& ring) {
    std::vector<int16_t> found, stack{start};
    std::vector<bool> seen(static_cast<size_t>(table.NumAtoms()), false);
    seen[static_cast<size_t>(from)] = true;
    while (!stack.empty()) {
        const int16_t a = stack.back();
        stack.pop_back();
        if (seen[static_cast<size_t>(a)]) continue;
        if (ring.Contains(a)) return {};
        seen[static_cast<size_t>(a)] = true;
        found.push_back(a);
        for (int j = 0; j < table.NumNeighbours(a); ++j)
            stack.push_back(table.NeighbourAtom(a, j));
    }
    return found;
}

} // namespace

// The layout draws a ring of eight or more atoms as a regular polygon, which
// shows every ring double bond cis; one the name makes trans would be read
// back from the drawing as the other isomer. Its two atoms are drawn instead
// across the chord of their ring neighbours, one on each side, so that the
// ring neighbours stand trans; groups on the two atoms go with them. A bond
// in more than one ring, or one whose redrawing would change how a
// neighbouring centre reads, is left as the layout drew it.
void LigandNode::DrawTransRingDoubleBonds(const std::vector<int>& marks) {
    for (int16_t b = 0; b < fragment.GetNB() && static_cast<size_t>(b) < marks.size(); ++b) {
        kvBond* bond = fragment.GetBond(b);
        const int wanted = marks[static_cast<size_t>(b)];
        if (bond->GetOrder() != kvBond_Double || (wanted != 1 && wanted != 2)) continue;
        const kvPerception* perception = fragment.Perceive(kvErr_Discard);
        const kvCTab* table = TableOf(fragment);
        if (!perception || !table) return;
        const kvRingInfo& rings = perception->GetRingInfo();
        const kvSet of = rings.RingsOfBond(b, false);
        const int16_t ringIndex = of.FirstMember();
        if (ringIndex < 0 || of.NextMember(ringIndex) >= 0 || rings.RingSize(ringIndex) < 8) continue;
        const int16_t a = bond->GetAtom1(), c = bond->GetAtom2();
        if (RingCountOfAtom(a) != 1 || RingCountOfAtom(c) != 1) continue;
        if (kvStereo_sp2(&fragment, b, &rings).Parity() == wanted) continue;
        const kvSet& ring = rings.RingAtomsOf(ringIndex);
        auto ringNeighbour = [&](int16_t atom, int16_t other) -> int16_t {
            for (int j = 0; j < table->NumNeighbours(atom); ++j) {
                const int16_t n = table->NeighbourAtom(atom, j);
                if (n != other && ring.Contains(n)) return n;
            }
            return -1;
        };
        const int16_t a1 = ringNeighbour(a, c), c1 = ringNeighbour(c, a);
        if (a1 < 0 || c1 < 0) continue;
        // Groups on the two atoms, each moved with its atom.
        std::vector<std::pair<int16_t, std::vector<int16_t>>> groups;
        bool closed = false;
        for (const int16_t end : {a, c})
            for (int j = 0; j < table->NumNeighbours(end); ++j) {
                const int16_t n = table->NeighbourAtom(end, j);
                if (ring.Contains(n)) continue;
                auto branch = BranchAtoms(*table, end, n, ring);
                closed = closed || branch.empty();
                groups.emplace_back(end, std::move(branch));
            }
        if (closed) continue;
        const kvPoint2 pa1 = fragment.AtomPos(a1), pc1 = fragment.AtomPos(c1), pa = fragment.AtomPos(a);
        const double length = std::hypot(pa.x - pa1.x, pa.y - pa1.y);
        const double chord = std::hypot(pc1.x - pa1.x, pc1.y - pa1.y);
        if (length <= 0 || chord <= length || chord >= 3 * length) continue;
        // a and c at half a bond from the chord's middle, on a line through
        // it at the angle that keeps each a bond length from its neighbour.
        const kvPoint2 middle{(pa1.x + pc1.x) / 2, (pa1.y + pc1.y) / 2};
        const double toA1 = std::atan2(pa1.y - middle.y, pa1.x - middle.x);
        const double turn = std::acos((chord * chord - 3 * length * length) / (2 * length * chord));
        // Turned to the side of the chord where a already stands.
        const double side = (pc1.x - pa1.x) * (pa.y - pa1.y) - (pc1.y - pa1.y) * (pa.x - pa1.x);
        const double angle = toA1 + (side > 0 ? turn : -turn);
        const kvPoint2 newA{middle.x + length / 2 * std::cos(angle), middle.y + length / 2 * std::sin(angle)};
        const kvPoint2 newC{middle.x - length / 2 * std::cos(angle), middle.y - length / 2 * std::sin(angle)};

        std::vector<kvPoint2> before(static_cast<size_t>(fragment.GetNA()));
        for (int16_t i = 0; i < fragment.GetNA(); ++i)
            before[static_cast<size_t>(i)] = fragment.AtomPos(i);
        const int centres[2] = {kvStereo_sp3(&fragment, a1, &rings).Parity(), kvStereo_sp3(&fragment, c1, &rings).Parity()};
        for (const auto& [end, branch] : groups) {
            // The group's first atom on the outer bisector of the new angle.
            const kvPoint2 at = end == a ? newA : newC;
            const kvPoint2 p = fragment.AtomPos(end == a ? a1 : c1), q = end == a ? newC : newA;
            const double ux = (p.x - at.x) / length + (q.x - at.x) / length;
            const double uy = (p.y - at.y) / length + (q.y - at.y) / length;
            const double norm = std::hypot(ux, uy);
            if (norm < 1e-9) continue;
            const kvPoint2 first = fragment.AtomPos(branch.front());
            const double dx = at.x - ux / norm * length - first.x, dy = at.y - uy / norm * length - first.y;
            for (const int16_t g : branch)
                fragment.SetAtomPos(g, {fragment.AtomPos(g).x + dx, fragment.AtomPos(g).y + dy});
        }
        fragment.SetAtomPos(a, newA);
        fragment.SetAtomPos(c, newC);
        fragment.DiscardPerception();
        const kvPerception* redrawn = fragment.Perceive(kvErr_Discard);
        const bool kept = redrawn && kvStereo_sp2(&fragment, b, &redrawn->GetRingInfo()).Parity() == wanted &&
                          kvStereo_sp3(&fragment, a1, &redrawn->GetRingInfo()).Parity() == centres[0] &&
                          kvStereo_sp3(&fragment, c1, &redrawn->GetRingInfo()).Parity() == centres[1];
        if (!kept)
            for (int16_t i = 0; i < fragment.GetNA(); ++i)
                fragment.SetAtomPos(i, before[static_cast<size_t>(i)]);
        fragment.DiscardPerception();
    }
}

// A double bond that could be E or Z but whose configuration the name leaves
// open would be read back from the drawing as the one the layout happened to
// draw: it is marked as either configuration. A ring bond drawn cis, the form
// a ring is drawn in, stays plain.
void LigandNode::MarkOpenDoubleBonds() {
    const kvStereoResult* stereo = fragment.PerceiveStereo(kvErr_Discard);
    if (!stereo) return;
    kvSet open = stereo->stereoBonds;
    open.Union(stereo->unspecifiedBonds);
    const kvSet trans = stereo->TransRingDoubleBonds();
    for (int16_t b = open.FirstMember(); b != -1; b = open.NextMember(b)) {
        // In a ring of fewer than eight atoms only the cis form can be drawn.
        bool drawnInRing = false;
        if (stereo->ringInfo) {
            const kvSet rings = stereo->ringInfo->RingsOfBond(b, false);
            for (int r = rings.FirstMember(); r != -1 && !drawnInRing; r = rings.NextMember(r))
                drawnInRing = stereo->ringInfo->RingSize(r) < 8 || !trans.Contains(b);
        }
        kvBond* bond = !drawnInRing && fragment.IsValidBondIndex(b) ? fragment.GetBond(b) : nullptr;
        if (!bond || bond->GetOrder() != kvBond_Double || bond->GetExtSter() == 1 || bond->GetExtSter() == 2 ||
            bond->GetGStereo() != kvGStereo_None)
            continue;
        bond->SetGStereo(kvGStereo_Either);
    }
    fragment.DiscardPerception();
}

// A centre that the name leaves open but the layout drew as an upright
// cross would be read back as a Fischer projection with a configuration:
// the centre is moved a little off the crossing, along a diagonal.
void LigandNode::UncrossOpenCentres() {
    Layout_UncrossOpenCentres(fragment, [this](int16_t a) { return HasStereoParity(a); });
}

void LigandNode::OrientByAnchors() {
    const auto top = locants.find("a-t");
    const auto bottom = locants.find("a-b");
    const auto right = locants.find("a-r");
    const auto left = locants.find("a-l");
    if (top == locants.end() || bottom == locants.end() || (right == locants.end() && left == locants.end()))
        return;
    for (const auto* it : {&top, &bottom, &right, &left})
        if (*it != locants.end() && !fragment.IsValidAtomIndex((*it)->second)) return;
    const int16_t t = top->second, b = bottom->second;
    auto midpoint = [&] { return kvPoint2{(AtomX(t) + AtomX(b)) / 2, (AtomY(t) + AtomY(b)) / 2}; };
    const double dx = AtomX(b) - AtomX(t);
    const double dy = AtomY(b) - AtomY(t);
    const double pi = 3.1415927;
    const double angle = dx == 0 ? 0 : pi / 2 - std::atan(dy / dx);
    if (std::fabs(angle) > 0.01) fragment.RotateAtoms(midpoint(), angle);
    auto swapWedges = [this] {
        for (int16_t k = 0; k < fragment.GetNB(); ++k) {
            kvBond* bond = fragment.GetBond(k);
            if (bond->GetGStereo() == 1)
                bond->SetGStereo(2);
            else if (bond->GetGStereo() == 2)
                bond->SetGStereo(1);
        }
    };
    const bool rightOnLeft = right != locants.end() && AtomX(right->second) < AtomX(t);
    const bool leftOnRight = left != locants.end() && AtomX(left->second) > AtomX(t);
    if (rightOnLeft || leftOnRight) {
        fragment.FlipAtomsHorizontally(midpoint());
        swapWedges();
    }
    if (AtomY(b) > AtomY(t)) {
        fragment.FlipAtomsVertically(midpoint());
        swapWedges();
    }
}
