/*
 * Maps the atoms of the reactant side of a reaction onto the product side. The constructor
 * prepares what depends on the reaction alone: the two side molecules, the reactant fragments used
 * as classes and the pairs already mapped. A run on two non-empty sides then sets its clock,
 * rebuilds the candidate sets and creates a MapSearch, which reads this object and leaves its
 * result in the shared m_best. ClassSchedule combines the results of single classes there while
 * time allows, and Finish turns m_best into sorted pairs in reaction indices. The scoring methods
 * work on side indices and need the atom codes computed during the run.
 */
#include "perception/AaMapper.h"

#include "core/kvCTab.h"
#include "core/kvErr.h"
#include "core/kvPeriodicTable.h"
#include "core/kvReaction.h"
#include "core/kvRound.h"
#include "core/kvTimer.h"
#include "perception/MapSearch.h"
#include "perception/kvPerception.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr int kNoLimit = 100000; // growth steps meaning "the whole fragment"
// Used when Run gets no timer. It lies between 800 and 3000, so a default run starts with the
// class schedule and not with the short strategy.
constexpr int kDefaultBudget = 2000;

// Side atoms and the members of a set, ascending.
template <typename F> void ForMembers(const kvSet& set, F&& visit) {
    for (int16_t m = set.FirstMember(); m != -1; m = set.NextMember(m))
        visit(m);
}
} // namespace

// --- Small value types ------------------------------------------------------------

void PartialMap::Add(const AtomPair& pair) {
    // The list and the two sets must change together, because overlap tests look only at the sets.
    // Nothing here rejects an atom that is already mapped, so the caller has to check first.
    pairs.push_back(pair);
    mappedReactants.Add(pair.reactantAtom);
    mappedProducts.Add(pair.productAtom);
}

void PartialMap::Clear() {
    start = 0;
    pairs.clear();
    mappedReactants.Clear();
    mappedProducts.Clear();
}

void MapScore::Reset(int n) {
    counters.assign(size_t(std::max(n, 0)), 0);
    changedAtoms = -1;
    changeSum = -1;
    ringChanges = 0;
}

// An empty counter list means "not evaluated", unlike Reset, which leaves n counters at zero. Both
// totals read as 0 after either call, so only IsEmpty tells the two states apart.
void MapScore::Clear() {
    counters.clear();
    changedAtoms = -1;
    changeSum = -1;
    ringChanges = 0;
}

// Atoms outside the counter range are ignored, which after Clear means every atom. A ring change
// also raises the atom's ordinary counter, so ringChanges is a part of the total and not an
// addition to it.
void MapScore::Count(int16_t atom, bool ring) {
    if (atom < 0 || size_t(atom) >= counters.size()) return;
    ++counters[size_t(atom)];
    if (ring) ++ringChanges;
}

void MapScore::Sum() {
    // The totals are computed once and then cached, with -1 meaning not yet summed. Counts made
    // after the first read would not show up until the next Reset. Counters {0, 2, 1} give 2
    // changed atoms and a sum of 3.
    if (changedAtoms >= 0) return;
    changedAtoms = 0;
    changeSum = 0;
    for (int32_t c : counters) {
        if (c != 0) ++changedAtoms;
        changeSum += c;
    }
}

int32_t MapScore::ChangedAtoms() {
    Sum();
    return changedAtoms;
}

int32_t MapScore::ChangeSum() {
    Sum();
    return changeSum;
}

// The stash is owned and known only by its base class, so a copy gets its own clone through the
// virtual Clone. Original and copy can then be changed or destroyed independently.
AaMapper_Impl::ScoredMap::ScoredMap(const ScoredMap& other)
    : map(other.map), score(other.score), flips(other.flips), directionSum(other.directionSum),
      stash(other.stash ? other.stash->Clone() : nullptr) {}

AaMapper_Impl::ScoredMap& AaMapper_Impl::ScoredMap::operator=(const ScoredMap& other) {
    if (&other == this) return *this;
    map = other.map;
    score = other.score;
    flips = other.flips;
    directionSum = other.directionSum;
    stash.reset(other.stash ? other.stash->Clone() : nullptr);
    return *this;
}

// Score and flips describe the old pairs, so both go back to their "not computed" values when the
// pairs are replaced.
void AaMapper_Impl::ScoredMap::TakeMap(const PartialMap& other) {
    map = other;
    score.Clear();
    flips = -1000;
}

void AaMapper_Impl::ScoredMap::Reset() {
    score.Clear();
    flips = -1000;
    map.Clear();
    stash.reset();
}

// --- Construction -----------------------------------------------------------------

AaMapper_Impl::AaMapper_Impl(kvReaction* reaction, uint32_t options) : m_reaction(reaction) {
    m_options = static_cast<uint16_t>(options & 0xFFFF);
    // Only the low 16 bits count, so 0x10000 also falls back to 33. Any value above 32, the
    // default included, makes CountNeighbourhoodChanges compare charge and radical.
    if (m_options == 0) m_options = 33;
    BuildSide(m_reactants, true);
    BuildSide(m_products, false);
    // The tables come from the finished side molecules, and BuildClasses below reads the reactant
    // table, so this order has to stay.
    m_reactantTable = m_reactants.molecule.GetCTab(kvErr_Throw, kvErr_Discard);
    m_productTable = m_products.molecule.GetCTab(kvErr_Throw, kvErr_Discard);
    m_knownMap = PartialMap(m_reactants.molecule.GetNA(), m_products.molecule.GetNA());
    // The empty starting map already carries sets sized to both sides, so later set operations
    // work on matching sizes.
    m_best.map = m_knownMap;
    BuildClasses();
    ReadKnownPairs();
}

AaMapper_Impl::~AaMapper_Impl() {
    // The search was built with a pointer to this mapper, so it goes first, while the timer and
    // the tables it can reach through that pointer still exist. A timer passed in by the caller is
    // not deleted.
    m_search.reset();
    if (m_ownsTimer) delete m_timer;
    m_knownPairs.reset();
}

void AaMapper_Impl::BuildSide(MapSide& side, bool reactant) {
    kvReaction& rxn = *m_reaction;
    kvSet atoms(rxn.GetNA());
    for (int c = 0; c < rxn.NComponents(); ++c) {
        if (rxn.IsIntermediate(c)) continue;
        if (reactant ? rxn.IsReactant(c) : rxn.IsProduct(c)) atoms.Union(rxn.Frags().At(c));
    }
    std::vector<int16_t> atomMap;
    std::vector<int16_t> bondMap;
    side.molecule.MergeMolecule(rxn, &atomMap, &bondMap, &atoms);
    for (size_t a = 0; a < atomMap.size(); ++a) {
        // A negative entry marks a reaction atom that did not go into this side, so only atoms
        // that were merged get entries in the two index maps.
        if (atomMap[a] < 0) continue;
        side.atomToReaction[atomMap[a]] = int16_t(a);
        side.reactionToAtom[int16_t(a)] = atomMap[a];
    }
    for (size_t b = 0; b < bondMap.size(); ++b) {
        if (bondMap[b] >= 0) side.bondToReaction[bondMap[b]] = int16_t(b);
    }
    side.ringAtoms = kvSet(side.molecule.GetNA());
    // Without perception on the reaction, ringAtoms stays empty. CountRingClosureChanges takes two
    // empty ring sets as "no ring information" and then checks all linked pairs.
    if (!rxn.HasPerception()) return;
    const kvPerception* perception = rxn.GetCTab(kvErr_Throw)->GetPerception(false);
    if (!perception) return;
    for (const auto& [sideAtom, reactionAtom] : side.atomToReaction) {
        if (perception->IsRingAtom(reactionAtom)) side.ringAtoms.Add(sideAtom);
    }
}

void AaMapper_Impl::BuildClasses() {
    m_reactants.molecule.Perceive(kvErr_Discard);
    m_products.molecule.Perceive(kvErr_Discard);
    const int n = m_reactants.molecule.GetNA();
    m_classes.Clear();
    if (m_reactants.molecule.HasPerception()) {
        const kvPerception* perception = m_reactantTable->GetPerception(false);
        m_classes.Resize(perception->NumFragments(), n);
        for (int f = 0; f < perception->NumFragments(); ++f)
            m_classes.At(f) = perception->Fragment(f);
        return;
    }
    // Without perception the fragments are found by flooding: take the lowest atom left, collect
    // all it is connected to, remove that set and repeat. The loop ends only because each
    // collected set contains the atom it started from.
    kvSet remaining(n);
    remaining.Fill(n);
    std::vector<kvSet> found;
    while (!remaining.IsEmpty()) {
        found.push_back(m_reactantTable->AtomsWithin(remaining.FirstMember(), kNoLimit));
        remaining.Subtract(found.back());
    }
    m_classes.Resize(int(found.size()), n);
    for (size_t f = 0; f < found.size(); ++f)
        m_classes.At(int(f)) = found[f];
}

// Pairs from the reaction's atom map, read once. A pair whose atom occurred
// before is reported and dropped, so no atom is ever mapped twice.
void AaMapper_Impl::ReadKnownPairs() {
    kvReaction& rxn = *m_reaction;
    bool any = false;
    for (int16_t i = 0; i < rxn.GetNA() && !any; ++i)
        any = rxn.GetAtom(i) && rxn.GetAtom(i)->GetMappedAtom() != 0;
    // Leaving here keeps m_knownPairs null, which means the reaction maps no atoms at all. Once
    // any atom is mapped the list exists, even if every pair is dropped below.
    if (!any) return;

    const auto sideAtomsOf = [&rxn](const kvSet& components) {
        kvSet atoms(rxn.GetNA());
        ForMembers(components, [&](int16_t c) {
            if (c < rxn.NComponents()) atoms.Union(rxn.Frags().At(c));
        });
        return atoms;
    };
    const kvSet reactantAtoms = sideAtomsOf(rxn.LeadingReactants());
    const kvSet productAtoms = sideAtomsOf(rxn.TrailingProducts());

    std::vector<std::pair<int16_t, int16_t>> pairs;
    for (int16_t i = 0; i < rxn.GetNA(); ++i) {
        const kvAtom* atom = rxn.GetAtom(i);
        if (!atom) continue;
        // The stored partner is one-based, with 0 for none, so an unmapped atom gives -1 and fails
        // the next test. That test also takes a mutual pair only from its lower atom: if atoms 2
        // and 7 point at each other, atom 2 yields partner 7, while atom 7 yields partner 2 and is
        // skipped.
        const int partner = atom->GetMappedAtom() - 1;
        if (partner < i || partner >= rxn.GetNA()) continue;
        int16_t a = i;
        int16_t b = int16_t(partner);
        // The lower index may belong to the product side, so the pair is turned round to put the
        // reactant atom first. It is dropped if it still does not join a reactant to a product.
        if (!reactantAtoms.Contains(a)) std::swap(a, b);
        if (!reactantAtoms.Contains(a) || !productAtoms.Contains(b)) continue;
        pairs.emplace_back(a, b);
    }

    kvSet seenA(rxn.GetNA());
    kvSet seenB(rxn.GetNA());
    bool reported = false;
    auto known = std::make_unique<std::vector<std::pair<int16_t, int16_t>>>();
    for (const auto& [a, b] : pairs) {
        if (seenA.Contains(a) || seenB.Contains(b)) {
            if (!reported) kvErr_DeliverText(kvErr_ReportNow, "KPM contains redundant entries");
            reported = true;
            continue;
        }
        // Both atoms are marked before the side lookup, so a pair that is then dropped for lacking
        // a side atom still blocks later pairs that reuse one of its atoms.
        seenA.Add(a);
        seenB.Add(b);
        const auto ra = m_reactants.reactionToAtom.find(a);
        const auto pb = m_products.reactionToAtom.find(b);
        if (ra == m_reactants.reactionToAtom.end() || pb == m_products.reactionToAtom.end()) continue;
        known->emplace_back(ra->second, pb->second);
    }
    m_knownPairs = std::move(known);
}

AaMapper::AaMapper(kvReaction* reaction, uint32_t options)
    : m_impl(std::make_unique<AaMapper_Impl>(reaction, options)) {}

AaMapper::~AaMapper() = default;

void AaMapper::Run(kvCallbackTimer* timer, uint32_t runFlags, int32_t reserved) {
    m_impl->Run(timer, runFlags, reserved);
}

// --- Codes and candidates ---------------------------------------------------------

int32_t AaMapper_Impl::AtomCode(const kvAtom& atom, bool strict) {
    // The code packs the type into bits 0-7 and the mass offset into bits 8-15; strict codes add
    // the radical in bits 16-17 and the charge in bits 18-22. The masks keep negative values
    // inside their fields. For type 6 with a rounded table mass of 12, mass 13 gives 0x0106, and a
    // charge of +1 makes the strict code 0x40106. Mass 0 means no offset.
    int32_t offset = 0;
    const kvPeriodicTable& table = kvPeriodicTable::Instance();
    if (atom.GetMass() != 0 && table.IsValid(atom.GetType()))
        offset = atom.GetMass() - kvRound(table.MassOf(atom.GetType()).Value());
    int32_t code = (atom.GetType() & 0xFF) | ((offset & 0xFF) << 8);
    if (strict) code |= ((atom.GetRadical() & 3) << 16) | ((atom.GetCharge() & 0x1F) << 18);
    return code;
}

void AaMapper_Impl::ComputeAtomCodes() {
    const auto codes = [](const kvMolecule& mol, std::vector<int32_t>& strict, std::vector<int32_t>& loose) {
        strict.assign(size_t(mol.GetNA()), 0);
        loose.assign(size_t(mol.GetNA()), 0);
        for (int16_t a = 0; a < mol.GetNA(); ++a) {
            if (!mol.GetAtom(a)) continue;
            strict[size_t(a)] = AtomCode(*mol.GetAtom(a), true);
            loose[size_t(a)] = AtomCode(*mol.GetAtom(a), false);
        }
    };
    codes(m_reactants.molecule, m_strictReactantCodes, m_looseReactantCodes);
    codes(m_products.molecule, m_strictProductCodes, m_looseProductCodes);
}

void AaMapper_Impl::BuildCandidates() {
    const int nr = m_reactants.molecule.GetNA();
    const int np = m_products.molecule.GetNA();
    // The sets are only added to below, so the arrays are emptied before they are sized, to drop
    // the candidates of an earlier run.
    m_strictCandidates.Resize(0);
    m_looseCandidates.Resize(0);
    m_strictCandidates.Resize(nr, np);
    m_looseCandidates.Resize(nr, np);
    ComputeAtomCodes();
    for (int i = 0; i < nr; ++i) {
        for (int j = 0; j < np; ++j) {
            // A strict code is the loose code plus higher bits, so different loose codes rule out
            // a strict match too. Strict candidates are therefore a subset of the loose ones.
            if (m_looseReactantCodes[size_t(i)] != m_looseProductCodes[size_t(j)]) continue;
            m_looseCandidates.At(i).Add(j);
            if (m_strictReactantCodes[size_t(i)] == m_strictProductCodes[size_t(j)]) m_strictCandidates.At(i).Add(j);
        }
    }
}

void AaMapper_Impl::SelectCodes(uint32_t flags) {
    const bool loose = (flags & MapSearch::LooseMode) != 0;
    // These pointers refer to members that each run refills in place, so a selection stays valid
    // when the codes are rebuilt.
    m_selectedReactantCodes = loose ? &m_looseReactantCodes : &m_strictReactantCodes;
    m_selectedProductCodes = loose ? &m_looseProductCodes : &m_strictProductCodes;
    m_selectedCandidates = loose ? &m_looseCandidates : &m_strictCandidates;
}

// Uses the same two sources as BuildClasses, perception first and flooding otherwise, so the
// result equals one of the stored classes. A change to one method needs the same change in the
// other.
kvSet AaMapper_Impl::ClassOf(int16_t atom) const {
    if (m_reactants.molecule.HasPerception())
        return m_reactantTable->GetPerception(false)->FragmentAtomsOfAtom(atom);
    return m_reactantTable->AtomsWithin(atom, kNoLimit);
}

// --- Running ------------------------------------------------------------------------

void AaMapper_Impl::Run(kvCallbackTimer* timer, uint32_t runFlags, int32_t reserved) {
    (void)reserved;
    m_runFlags = runFlags;
    m_firstStrategyFlags = 0;
    // With an empty side nothing is searched, but Finish still runs so that the result lists are
    // set.
    if (m_reactants.molecule.GetNA() > 0 && m_products.molecule.GetNA() > 0) {
        // m_ownsTimer still describes the timer of the previous run here, so the delete must come
        // before the flag is overwritten. The flag is then set while timer can still be null,
        // before the default one is created. A caller's timer stays the caller's and has to
        // outlive the run.
        if (m_ownsTimer) delete m_timer;
        m_timer = nullptr;
        m_ownsTimer = timer == nullptr;
        int64_t budget = kDefaultBudget;
        if (timer)
            budget = int64_t(timer->Interval());
        else
            timer = new kvCallbackTimer(kDefaultBudget, nullptr, 0, 0);
        m_timer = timer;
        m_start = int32_t(kvTickNow());
        m_deadline = int32_t(uint32_t(m_start) + uint32_t(budget));
        BuildCandidates();
        m_search = std::make_unique<MapSearch>(this);
        ChooseStrategy(budget);
    }
    Finish();
}

// A budget of zero or less is out of time from the start (the fraction
// would otherwise be 0/0).
int AaMapper_Impl::TimeState() {
    // The state comes from the share x of the budget used: 0 below 0.8, 1 below 1.0, then 2, and 3
    // from 2.0 on. With a budget of 2000, 1500 ticks give 0, 1800 give 1, 2500 give 2 and 4000
    // give 3. Past the budget, a non-zero interval and a positive timer check can hold the state
    // at 1, but not once it has reached 2.
    const int64_t budget = int64_t(m_deadline) - int64_t(m_start);
    double x = std::numeric_limits<double>::infinity();
    if (budget > 0) x = double(uint32_t(kvTickNow() - uint32_t(m_start))) / double(budget);
    if (x < 0.8)
        m_timeState = 0;
    else if (x < 1.0)
        m_timeState = 1;
    else if (m_timeState < 2 && m_timer && m_timer->Interval() != 0 && m_timer->Check(false))
        m_timeState = 1;
    else
        m_timeState = x >= 2.0 ? 3 : 2;
    return m_timeState;
}

namespace {

// Composes the classes' own mappings, moving a class forward when it loses
// too much to the classes applied before it.
class ClassSchedule {
public:
    // Binds a reference to the mapper's search, so the search must have been created before a
    // schedule is built.
    explicit ClassSchedule(AaMapper_Impl& mapper) : m_mapper(mapper), m_search(mapper.Search()) {}
    bool Run();

private:
    using ScoredMap = AaMapper_Impl::ScoredMap;
    // Positions in m_order and class indices are different numbers. m_applied, m_a and ApplyClass
    // go by position, while m_extensions and Classes() go by class index.
    const kvSet& ClassAt(int position) const { return m_mapper.Classes().At(m_order[size_t(position)]); }
    int ApplyClass(int position, bool first);
    void ComposeFound(int searched, const std::vector<int>& count);
    int Deficit() const;
    void SetApplied(int count);
    bool TryMoveForward(int j, int recorded);

    AaMapper_Impl& m_mapper;
    MapSearch& m_search;
    std::vector<int> m_order;
    std::vector<ScoredMap> m_extensions;
    kvSet m_applied;
    // m_a[k] is the mapping after the first k classes of m_order, with m_a[0] the mapping before
    // any class. m_s is the backup of it that TryMoveForward restores when no move works.
    std::vector<ScoredMap> m_a;
    std::vector<ScoredMap> m_s;
};

bool ClassSchedule::Run() {
    const int n = m_mapper.Classes().Count();
    ScoredMap& best = m_mapper.Best();
    m_order.resize(size_t(n));
    m_extensions.assign(size_t(n), ScoredMap());
    m_applied = kvSet(n);
    m_a.assign(size_t(n) + 1, ScoredMap());
    m_s.assign(size_t(n) + 1, ScoredMap());
    m_a[0] = best;
    m_s[0] = m_a[0];
    std::vector<int> count(size_t(n), 0);
    const size_t base = m_a[0].map.pairs.size();

    for (int i = 0; i < n; ++i) {
        const kvSet& cls = m_mapper.Classes().At(i);
        // First phase: each class is searched alone on top of the same starting mapping. The pairs
        // beyond base are stored as its extension, and best is set back so that the classes do not
        // influence each other.
        m_search.ResetFromBest(&cls);
        m_search.SeedClass(cls);
        count[size_t(i)] = (best.map.mappedReactants & cls).Count();
        ScoredMap& ext = m_extensions[size_t(i)];
        ext.map = PartialMap(best.map.mappedReactants.GetSize(), best.map.mappedProducts.GetSize());
        for (size_t p = base; p < best.map.pairs.size(); ++p)
            ext.map.Add(best.map.pairs[p]);
        best = m_a[0];
        // Once 80% of the time is gone there is no room for the second phase, so the classes
        // searched so far, this one included, are joined directly and the caller is told that the
        // schedule gave up.
        if (m_mapper.TimeState() >= 1) {
            ComposeFound(i + 1, count);
            return false;
        }
    }

    for (int j = 0; j < n; ++j)
        m_order[size_t(j)] = j;
    // Sorts the classes by mapped atoms, largest first. Ties do not keep their index order: counts
    // 3, 3, 5 end as classes 2, 1, 0.
    for (int j = 0; j < n; ++j) {
        for (int k = 0; k < j; ++k) {
            if (count[size_t(m_order[size_t(k)])] < count[size_t(m_order[size_t(j)])])
                std::swap(m_order[size_t(k)], m_order[size_t(j)]);
        }
    }

    bool improve = true;
    for (int j = 0; j < n; ++j) {
        const int state = m_mapper.TimeState();
        // Leaves best as composed so far. In state 1 the remaining classes are still applied, but
        // without the costly attempts to reorder them.
        if (state >= 2) return false;
        if (state >= 1) improve = false;
        const int t = m_order[size_t(j)];
        const int added = ApplyClass(j, j == 0);
        const int recorded = m_extensions[size_t(t)].map.Count();
        // A class that adds less than 80% of what it found alone has lost too much to earlier
        // classes. With 10 pairs recorded, adding 7 starts an attempt and adding 8 does not.
        if (improve && 0.8 * recorded > added) TryMoveForward(j, recorded);
        m_a[size_t(j) + 1] = best;
    }
    return true;
}

// Tries class order[j] at every earlier position; true when it moved.
bool ClassSchedule::TryMoveForward(int j, int recorded) {
    ScoredMap& best = m_mapper.Best();
    const int t = m_order[size_t(j)];
    const ScoredMap kept = best;
    const int d0 = Deficit();
    for (int p = 1; p <= j; ++p)
        m_s[size_t(p)] = m_a[size_t(p)];
    // Works backwards from the nearest earlier position. A try at k writes only m_a[k + 1] and
    // above, so the lower entries that later tries start from are still intact.
    for (int k = j - 1; k >= 0; --k) {
        best = m_a[size_t(k)];
        SetApplied(k);
        const int added = ApplyClass(j, k == 0);
        if (0.8 * recorded > added) continue;
        m_a[size_t(k) + 1] = best;
        bool abandoned = false;
        // Replays the classes that the moved one overtook. m_order is still unchanged, so the
        // class at l lands one place later and its result goes to m_a[l + 2]. The try is dropped
        // as soon as the deficit is no longer strictly below the one before the move.
        for (int l = k; l < j && !abandoned; ++l) {
            ApplyClass(l, false);
            if (Deficit() >= d0)
                abandoned = true;
            else
                m_a[size_t(l) + 2] = best;
        }
        if (abandoned) continue;
        // Only a successful move changes the order: with j = 3 and k = 1, A B C D becomes A D B C.
        for (int p = j; p > k; --p)
            m_order[size_t(p)] = m_order[size_t(p) - 1];
        m_order[size_t(k)] = t;
        return true;
    }
    // The tries have overwritten best, m_applied and parts of m_a, so all three go back to the
    // state in which class j was applied at its own place.
    best = kept;
    SetApplied(j + 1);
    for (int p = 1; p <= j; ++p)
        m_a[size_t(p)] = m_s[size_t(p)];
    return false;
}

void ClassSchedule::SetApplied(int count) {
    m_applied.Clear();
    for (int p = 0; p < count; ++p)
        m_applied.Add(p);
}

int ClassSchedule::ApplyClass(int position, bool first) {
    ScoredMap& best = m_mapper.Best();
    const int t = m_order[size_t(position)];
    const int before = best.map.Count();
    m_applied.Add(position);
    const PartialMap& ext = m_extensions[size_t(t)].map;
    const bool overlaps =
        ext.mappedReactants.Intersects(best.map.mappedReactants) || ext.mappedProducts.Intersects(best.map.mappedProducts);
    // An extension was grown from the starting mapping, so the first class fits as it is. Later
    // ones are appended unchanged only if they share no atom on either side with what is mapped;
    // otherwise the class is searched again around the existing pairs.
    if (!first && overlaps) {
        const kvSet& cls = m_mapper.Classes().At(t);
        m_search.ResetFromBest(&cls);
        m_search.SeedClass(cls);
    } else {
        // Evaluation looks at pairs from start on, so start moves to the first appended pair. The
        // old score and flips no longer fit and are cleared.
        best.map.start = best.map.Count();
        for (const AtomPair& pair : ext.pairs)
            best.map.Add(pair);
        best.score.Clear();
        best.flips = -1000;
    }
    return best.map.Count() - before;
}

// Giving up in the first phase keeps what the classes searched so far found
// on their own: their pairs join the best mapping, most pairs first, each
// class only where it meets no atom mapped already.
void ClassSchedule::ComposeFound(int searched, const std::vector<int>& count) {
    ScoredMap& best = m_mapper.Best();
    std::vector<int> order;
    for (int i = 0; i < searched; ++i)
        order.push_back(i);
    // m_order is not filled yet in the first phase, so a local order is used. The stable sort
    // keeps classes with equal counts in index order.
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return count[size_t(x)] > count[size_t(y)]; });
    for (int t : order) {
        const PartialMap& ext = m_extensions[size_t(t)].map;
        if (ext.pairs.empty() || ext.mappedReactants.Intersects(best.map.mappedReactants) ||
            ext.mappedProducts.Intersects(best.map.mappedProducts))
            continue;
        best.map.start = best.map.Count();
        for (const AtomPair& pair : ext.pairs)
            best.map.Add(pair);
        best.score.Clear();
        best.flips = -1000;
    }
}

int ClassSchedule::Deficit() const {
    // Atoms of the applied classes less the pairs mapped so far, so lower is better. Classes of 10
    // and 6 atoms with 13 pairs give 3.
    int members = 0;
    ForMembers(m_applied, [&](int16_t p) {
        if (p < int16_t(m_order.size())) members += ClassAt(p).Count();
    });
    return members - m_mapper.Best().map.Count();
}

} // namespace

// A class schedule that gives up is followed by a shorter strategy; what the
// schedule found is kept when the later round maps fewer pairs.
void AaMapper_Impl::ChooseStrategy(int64_t budget) {
    ScoredMap found;
    for (;;) {
        const uint32_t mode = (m_runFlags & 0x10) ? 0x10 : 0x20;
        // The budget picks the flags: with mode 0x20, 500 gives 0x1122, 2000 gives 0x1422 and 5000
        // gives 0x3422. Below 800 the class schedule is skipped and a single NextClass call does
        // the work.
        const uint32_t flags = budget < 800 ? 0x1102 + mode : budget < 3000 ? 0x1402 + mode : 0x3402 + mode;
        if (m_firstStrategyFlags == 0) m_firstStrategyFlags = flags;
        m_search->SetFlags(flags);
        m_search->Prepare();
        if (budget < 800) {
            m_search->NextClass();
            break;
        }
        if (ClassSchedule(*this).Run()) break;
        if (m_best.map.Count() > found.map.Count()) found = m_best;
        // Out of time a second round could only discard what this one found.
        if (m_timeState >= 2) break;
        // The next round gets only the time that is left. If 1700 of 2000 are used, the remaining
        // 300 selects the short strategy.
        budget = int64_t(m_timer->Interval()) - int64_t(m_timer->Elapsed(-1));
    }
    if (found.map.Count() > m_best.map.Count()) m_best = found;
}

void AaMapper_Impl::Finish() {
    std::vector<std::pair<int16_t, int16_t>> atoms;
    std::vector<std::pair<int16_t, int16_t>> bonds;
    const PartialMap& best = m_best.map;
    kvSet links(m_reactants.molecule.GetNB());
    std::vector<int16_t> partnerOf(size_t(m_reactants.molecule.GetNA()), -1);
    for (const AtomPair& pair : best.pairs) {
        atoms.emplace_back(pair.reactantAtom, pair.productAtom);
        partnerOf[size_t(pair.reactantAtom)] = pair.productAtom;
        if (pair.reactantLink == -1) continue;
        bonds.emplace_back(pair.reactantLink, pair.productLink);
        links.Add(pair.reactantLink);
    }
    if (m_reactantTable && m_productTable) {
        for (int16_t b = 0; b < m_reactants.molecule.GetNB(); ++b) {
            // The links cover only the bonds along which the mapping grew, so bonds that close a
            // ring are added here when both ends are mapped and their partners are bonded too. In
            // a mapped three-ring, a seed and two links give two bonds and this pass finds the
            // third.
            if (links.Contains(b) || !m_reactants.molecule.GetBond(b)) continue;
            const int16_t pa = partnerOf[size_t(m_reactantTable->BondAtom1(b))];
            const int16_t pb = partnerOf[size_t(m_reactantTable->BondAtom2(b))];
            if (pa < 0 || pb < 0) continue;
            const int16_t productBond = m_productTable->BondBetween(pa, pb);
            if (productBond != -1) bonds.emplace_back(b, productBond);
        }
    }
    const auto translate = [](std::vector<std::pair<int16_t, int16_t>>& list, const std::map<int16_t, int16_t>& left,
                              const std::map<int16_t, int16_t>& right) {
        // Up to here all indices belong to the side molecules. The lookup uses at(), so an index
        // without a reaction counterpart throws and does not produce a wrong pair.
        for (auto& [x, y] : list) {
            x = left.at(x);
            y = right.at(y);
        }
        std::sort(list.begin(), list.end(), [](const auto& p, const auto& q) { return p.first < q.first; });
    };
    translate(atoms, m_reactants.atomToReaction, m_products.atomToReaction);
    translate(bonds, m_reactants.bondToReaction, m_products.bondToReaction);
    m_atomPairs = std::move(atoms);
    m_bondPairs = std::move(bonds);
    // One fully mapped side is enough: 9 pairs between 12 reactant and 9 product atoms count as
    // complete, and so do 0 pairs when a side is empty.
    m_complete = int(m_atomPairs.size()) == m_reactants.molecule.GetNA() ||
                 int(m_atomPairs.size()) == m_products.molecule.GetNA();
}

// --- Evaluation ------------------------------------------------------------------------

bool AaMapper_Impl::BondsCompatible(int16_t reactantBond, int16_t productBond) {
    if (!m_reactantPerception) m_reactantPerception = m_reactants.molecule.PerceiveOrThrow();
    if (!m_productPerception) m_productPerception = m_products.molecule.PerceiveOrThrow();
    const kvPerception* r = m_reactantPerception;
    const kvPerception* p = m_productPerception;
    const bool dr = r->IsDelocalisedBond(reactantBond);
    const bool dp = p->IsDelocalisedBond(productBond);
    // A delocalised bond matches only another delocalised one, whatever their drawn orders. The
    // orders are compared only when neither bond is delocalised.
    if (dr || dp) return dr && dp;
    return m_reactants.molecule.GetBond(reactantBond)->GetOrder() ==
           m_products.molecule.GetBond(productBond)->GetOrder();
}

void AaMapper_Impl::Evaluate(const PartialMap& mapping, MapScore& score) {
    // The three passes add to the same counters, so one atom can collect several changes. Each
    // pass looks only at the pairs from mapping.start on.
    score.Reset(m_reactants.molecule.GetNA());
    CountNeighbourhoodChanges(mapping, score);
    CountRingClosureChanges(mapping, score);
    CountPairChanges(mapping, score);
}

void AaMapper_Impl::CountNeighbourhoodChanges(const PartialMap& mapping, MapScore& score) {
    const kvSet& mappedR = mapping.mappedReactants;
    kvSet p(m_products.molecule.GetNA());
    for (size_t k = size_t(std::max(mapping.start, 0)); k < mapping.pairs.size(); ++k)
        p.Add(mapping.pairs[k].productAtom);
    for (size_t k = size_t(std::max(mapping.start, 0)); k < mapping.pairs.size(); ++k) {
        const int16_t c = mapping.pairs[k].reactantAtom;
        const int16_t d = mapping.pairs[k].productAtom;
        int h = 0;
        bool openR = false;
        for (int k = 0; k < m_reactantTable->NumNeighbours(c); ++k) {
            const bool in = mappedR.Contains(m_reactantTable->NeighbourAtom(c, k));
            h += in ? 1 : 0;
            openR = openR || !in;
        }
        int m = 0;
        bool openP = false;
        for (int k = 0; k < m_productTable->NumNeighbours(d); ++k) {
            const bool in = p.Contains(m_productTable->NeighbourAtom(d, k));
            m += in ? 1 : 0;
            openP = openP || !in;
        }
        // The tests run from here in a fixed order and stop at the first difference, so a pair
        // costs at most one change in this pass. Equal numbers of mapped neighbours can still hide
        // a change: if only one of the two atoms also has an unmapped neighbour, openR and openP
        // differ and it is counted.
        if (h != m) {
            score.Count(c, false);
            continue;
        }
        const kvAtom& ac = *m_reactants.molecule.GetAtom(c);
        const kvAtom& ad = *m_products.molecule.GetAtom(d);
        if (m_options > 32 && (ac.GetCharge() != ad.GetCharge() || ac.GetRadical() != ad.GetRadical())) {
            score.Count(c, false);
            continue;
        }
        if (openR != openP)
            score.Count(c, false);
        else if (m_reactants.ringAtoms.Contains(c) != m_products.ringAtoms.Contains(d))
            score.Count(c, true);
    }
}

void AaMapper_Impl::CountRingClosureChanges(const PartialMap& mapping, MapScore& score) {
    const kvSet& ringR = m_reactants.ringAtoms;
    const kvSet& ringP = m_products.ringAtoms;
    bool ringPairsOnly = false;
    if (!ringR.IsEmpty() || !ringP.IsEmpty()) {
        // When ring atoms are known, a mapping that touches none of them has no closures to check.
        // Otherwise only pairs that join two ring atoms are examined.
        if (!ringR.Intersects(mapping.mappedReactants) && !ringP.Intersects(mapping.mappedProducts)) return;
        ringPairsOnly = true;
    }
    const size_t start = size_t(std::max(mapping.start, 0));
    // Position of each reactant atom among the evaluated pairs, -1 outside.
    std::vector<int32_t> position(size_t(m_reactants.molecule.GetNA()), -1);
    for (size_t k = start; k < mapping.pairs.size(); ++k)
        position[size_t(mapping.pairs[k].reactantAtom)] = int32_t(k);
    // A closure needs the atom b was reached from and one more mapped neighbour, so the third
    // evaluated pair is the first that can have one.
    for (size_t i = start + 2; i < mapping.pairs.size(); ++i) {
        const AtomPair& pi = mapping.pairs[i];
        if (pi.reactantLink == -1) continue;
        const int16_t b = pi.reactantAtom;
        const int16_t a = pi.productAtom;
        if (ringPairsOnly && !(ringR.Contains(b) && ringP.Contains(a))) continue;
        const int16_t d = m_reactantTable->OtherAtom(pi.reactantLink, b);
        // The earliest pair before i whose reactant atom is another neighbour of b.
        int32_t first = -1;
        for (int k = 0; k < m_reactantTable->NumNeighbours(b); ++k) {
            const int16_t e = m_reactantTable->NeighbourAtom(b, k);
            const int32_t at = position[size_t(e)];
            // Skips the bond along which b was reached and neighbours outside the earlier
            // evaluated pairs. A closing bond is thus looked at only from the end mapped later.
            if (e == d || at < 0 || at >= int32_t(i)) continue;
            if (first < 0 || at < first) first = at;
        }
        if (first < 0) continue;
        if (m_productTable->BondBetween(mapping.pairs[size_t(first)].productAtom, a) == -1) {
            score.Count(b, false);
            score.Count(d, false);
        }
    }
}

void AaMapper_Impl::CountPairChanges(const PartialMap& mapping, MapScore& score) {
    for (size_t k = size_t(std::max(mapping.start, 0)); k < mapping.pairs.size(); ++k) {
        const AtomPair& pair = mapping.pairs[k];
        const int16_t c = pair.reactantAtom;
        if (pair.reactantLink == -1 || pair.productLink == -1 || BondsCompatible(pair.reactantLink, pair.productLink)) {
            // Strict codes are used even when the search matched loosely, so a difference in
            // charge or radical that loose matching allows still costs a change. With incompatible
            // bonds both bond ends are counted and the codes are not compared.
            if (m_strictReactantCodes[size_t(c)] != m_strictProductCodes[size_t(pair.productAtom)])
                score.Count(c, false);
        } else {
            score.Count(c, false);
            score.Count(m_reactantTable->OtherAtom(pair.reactantLink, c), false);
        }
    }
}

// --- Orientation tie-break ---------------------------------------------------------------

namespace {
constexpr double kPi = double(3.1415927f);
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kStep = kPi / 32.0;

// The table is filled on the first call and lives in static storage, so the returned pointer stays
// valid. Entry k is the tangent of k steps. It stops at 15 because 16 steps are a right angle,
// where the tangent has no bound.
const float* AngleTable() {
    static const float* table = [] {
        static float values[16];
        for (int k = 0; k < 16; ++k)
            values[k] = float(std::tan(k * kStep));
        return values;
    }();
    return table;
}
} // namespace

float AaMapper_Impl::QuantisedAngle(double x, double y) {
    const float* table = AngleTable();
    // Each quadrant has 16 sectors, and the result is the middle of the sector hit. For (2, 1) the
    // ratio 0.5 first fits entry 5, giving 9 half steps, about 0.442; (-2, 1) mirrors this to
    // about 2.70. The lower limit on |x| avoids a division by zero, so vertical vectors land in
    // sector 16 and a zero vector in sector 1.
    const double r = std::fabs(y) / std::max(std::fabs(x), 0.0001);
    int k = 16;
    for (int q = 1; q <= 15; ++q) {
        if (r <= double(table[q])) {
            k = q;
            break;
        }
    }
    const double e = kStep * (2 * k - 1) / 2.0;
    if (x >= 0) return float(y >= 0 ? e : kTwoPi - e);
    return float(y >= 0 ? kPi - e : kPi + e);
}

void AaMapper_Impl::OrientationScore(const PartialMap& mapping, int32_t& flips, uint32_t& directionSum) const {
    const kvMolecule& rm = m_reactants.molecule;
    const kvMolecule& pm = m_products.molecule;
    std::vector<float> dirR(size_t(rm.GetNB()), 0.0f);
    std::vector<float> dirP(size_t(pm.GetNB()), 0.0f);
    std::vector<int> pairOfLink(size_t(rm.GetNB()), -1);
    kvSet linksR(rm.GetNB());
    kvSet linksP(pm.GetNB());
    const auto direction = [](const kvMolecule& m, const kvCTab& t, int16_t bond, int16_t from) {
        const kvPoint2 p = m.AtomPos(from);
        const kvPoint2 q = m.AtomPos(t.OtherAtom(bond, from));
        return QuantisedAngle(q.x - p.x, q.y - p.y);
    };
    for (size_t k = 0; k < mapping.pairs.size(); ++k) {
        const AtomPair& pair = mapping.pairs[k];
        if (pair.reactantLink == -1) continue;
        // A link's direction runs from the atom it reached back to the atom it came from, on both
        // sides alike, so the two values can be compared.
        dirR[size_t(pair.reactantLink)] = direction(rm, *m_reactantTable, pair.reactantLink, pair.reactantAtom);
        pairOfLink[size_t(pair.reactantLink)] = int(k);
        linksR.Add(pair.reactantLink);
        if (pair.productLink == -1) continue;
        dirP[size_t(pair.productLink)] = direction(pm, *m_productTable, pair.productLink, pair.productAtom);
        linksP.Add(pair.productLink);
    }

    flips = 0;
    for (const AtomPair& pair : mapping.pairs) {
        const auto linksAt = [](const kvCTab& t, int16_t atom, const kvSet& links) {
            std::vector<int16_t> found;
            for (int k = 0; k < t.NumNeighbours(atom); ++k) {
                if (links.Contains(t.NeighbourBond(atom, k))) found.push_back(t.NeighbourBond(atom, k));
            }
            std::sort(found.begin(), found.end());
            return found;
        };
        const std::vector<int16_t> atR = linksAt(*m_reactantTable, pair.reactantAtom, linksR);
        if (atR.size() <= 1 || linksAt(*m_productTable, pair.productAtom, linksP).size() <= 1) continue;
        std::vector<std::pair<int16_t, int16_t>> listed;
        for (int16_t rb : atR) {
            const int16_t pb = mapping.pairs[size_t(pairOfLink[size_t(rb)])].productLink;
            if (pb != -1) listed.emplace_back(rb, pb);
        }
        // Only atoms with exactly two linked bonds take part, since with two the turn from one to
        // the other has a clear sense.
        if (listed.size() != 2) continue;
        // Puts the bond mapped first in front, so that both sides subtract in the same order.
        if (pairOfLink[size_t(listed[1].first)] < pairOfLink[size_t(listed[0].first)]) std::swap(listed[0], listed[1]);
        double s = double(dirR[size_t(listed[0].first)]) - double(dirR[size_t(listed[1].first)]);
        double u = double(dirP[size_t(listed[0].second)]) - double(dirP[size_t(listed[1].second)]);
        // Brings the differences into the range 0 to two pi, where the half a value lies in gives
        // the sense of the turn. Reactant directions 0.5 and 1.0 give about 5.78, product
        // directions 1.0 and 0.5 give 0.5; these lie in different halves, so the atom counts as a
        // flip.
        if (s < 0) s += kTwoPi;
        if (u < 0) u += kTwoPi;
        if ((s >= kPi) != (u >= kPi)) ++flips;
    }

    double sum = 0.0;
    for (size_t k = 1; k < mapping.pairs.size(); ++k) {
        const AtomPair& pair = mapping.pairs[k];
        if (pair.reactantLink == -1) continue;
        const double pd = pair.productLink == -1 ? 0.0 : double(dirP[size_t(pair.productLink)]);
        double w = std::fabs(double(dirR[size_t(pair.reactantLink)]) - pd);
        // Angles are compared the short way round, so a difference never exceeds pi.
        if (w > kPi) w = kTwoPi - w;
        // The square root makes many small deviations cost more than one large one of the same
        // total: four of 0.25 add 20, a single one of 1.0 adds 10.
        sum += std::sqrt(100.0 * w);
    }
    directionSum = uint32_t(sum);
}
