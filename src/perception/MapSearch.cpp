/*
 * Grows a reactant-to-product atom mapping depth first and stores the best result in the mapper's
 * own best map. Prepare fills the score matrix and takes over known pairs, SeedClass starts growth
 * from seeds or from a waiting frontier, and Drive alternates ExtendStep and Choose until
 * RecordLeaf compares the finished mapping with the best. The current mapping, the frontier and
 * the processed set are shared by these steps, so code that tries alternatives brackets them with
 * Save and Restore. Flags have to be set before Prepare, because the choice of codes and the
 * scores depend on them.
 */
#include "perception/MapSearch.h"

#include "core/kvCTab.h"
#include "core/kvErr.h"

#include <algorithm>
#include <new>

namespace {
constexpr int kCarbon = 6;
// Weight of one mapped pair in CostDifference: a leaf with one pair more than the best starts 3
// points ahead.
constexpr int kLeafPairWeight = 3;

// Iteration ends at the -1 the set returns after its last member. A return inside the visitor only
// skips to the next member; it can't stop the walk.
template <typename F> void ForSearchMembers(const kvSet& set, F&& visit) {
    for (int16_t m = set.FirstMember(); m != -1; m = set.NextMember(m))
        visit(m);
}

const std::vector<MapCandidate>* StashFrontier(const AaMapper_Impl::ScoredMap& map) {
    using Mor = AaMapper_Impl::kvMorvath::MapAlgStash_Mor;
    // A missing stash and a stash of another type both give null here, which ResetFromBest turns
    // into an empty frontier.
    const auto* stash = dynamic_cast<const Mor*>(map.stash.get());
    return stash ? &stash->Frontier() : nullptr;
}
} // namespace

// The mapper's tables, molecules and best map are held as raw pointers, so the mapper must outlive
// the search. Atom counts are read once here and size the matrix and the sets.
MapSearch::MapSearch(AaMapper_Impl* mapper)
    : m_mapper(mapper), m_reactantTable(mapper->ReactantTable()), m_productTable(mapper->ProductTable()),
      m_reactant(&mapper->Reactants().molecule), m_product(&mapper->Products().molecule), m_best(&mapper->Best()) {
    m_nr = m_reactant->GetNA();
    m_np = m_product->GetNA();
    m_current = PartialMap(m_nr, m_np);
    m_processed = kvSet(m_nr);
}

MapSearch::~MapSearch() = default;

uint8_t MapSearch::Score(int16_t reactantAtom, int16_t productAtom) const {
    if (!m_scores) return 0;
    // Rows are reactant atoms: with 5 product atoms, the pair (2, 3) is cell 2 * 5 + 3 = 13.
    // Indices aren't checked.
    return m_scores[size_t(reactantAtom) * size_t(m_np) + size_t(productAtom)];
}

void MapSearch::SetScoreForTest(int16_t reactantAtom, int16_t productAtom, uint8_t score) {
    if (!m_scores) m_scores.reset(new uint8_t[size_t(m_nr) * size_t(m_np)]());
    m_scores[size_t(reactantAtom) * size_t(m_np) + size_t(productAtom)] = score;
}

// --- Preparing ----------------------------------------------------------------------

void MapSearch::Prepare() {
    m_mapper->SelectCodes(m_flags);
    m_current.Clear();
    m_frontier.clear();
    m_best->Reset();
    const auto* known = m_mapper->KnownPairs();
    // A null list and an empty one both mean that no pairs are given; the search then starts from
    // the reset best map.
    if (known && !known->empty()) {
        BuildKnownMap();
        ApplyKnownPairs();
        ResetFromBest(nullptr);
    }
    BuildScoreMatrix();
}

void MapSearch::BuildKnownMap() {
    PartialMap& known = m_mapper->KnownMap();
    known.Clear();
    for (const auto& [a, b] : *m_mapper->KnownPairs()) {
        // Links of -1 mark a pair that isn't bonded to an earlier one.
        AtomPair pair{a, b, -1, -1};
        // Only pairs already added are searched, so the order of the known pairs matters and the
        // first match wins. For (0,0), (1,1) with atoms 0 and 1 bonded on both sides, the first
        // pair keeps -1 links and the second gets the two bonds.
        for (const AtomPair& s : known.pairs) {
            if (!m_reactantTable->NeighbourAtomSet(a).Contains(s.reactantAtom)) continue;
            const int16_t productBond = m_productTable->BondBetween(b, s.productAtom);
            if (productBond == -1) continue;
            pair.reactantLink = m_reactantTable->BondBetween(a, s.reactantAtom);
            pair.productLink = productBond;
            break;
        }
        known.Add(pair);
    }
}

void MapSearch::ApplyKnownPairs() {
    m_best->TakeMap(m_mapper->KnownMap());
    // The whole known map must be in place before the loop below, since AddCandidates leaves out
    // atoms that are already mapped.
    m_current = m_best->map;
    m_frontier.clear();
    for (const AtomPair& pair : m_best->map.pairs)
        AddCandidates(pair.reactantAtom, pair.productAtom);
    m_best->stash = std::make_unique<AaMapper_Impl::kvMorvath::MapAlgStash_Mor>(m_frontier);
}

void MapSearch::ResetFromBest(const kvSet* cls) {
    m_current = m_best->map;
    m_processed.Clear();
    // Rebuilds the processed set as the union of the classes of all mapped reactant atoms. The
    // loop ends only because ClassOf(a) is expected to contain a, so that each round shrinks the
    // remainder.
    kvSet remaining = m_current.mappedReactants;
    while (!remaining.IsEmpty()) {
        const kvSet c = m_mapper->ClassOf(remaining.FirstMember());
        m_processed.Union(c);
        remaining.Subtract(c);
    }
    const std::vector<MapCandidate>* stashed = StashFrontier(*m_best);
    m_frontier = stashed ? *stashed : std::vector<MapCandidate>();
    if (!cls) return;
    // Walking backwards lets entries be erased without shifting those still to be checked, and
    // keeps the frontier order, which decides ties later.
    for (size_t k = m_frontier.size(); k-- > 0;) {
        const MapCandidate& c = m_frontier[k];
        if (m_current.mappedReactants.Contains(c.reactantAtom) || m_current.mappedProducts.Contains(c.productAtom) ||
            !cls->Contains(c.reactantAtom))
            m_frontier.erase(m_frontier.begin() + std::ptrdiff_t(k));
    }
}

namespace {
// Non-carbon atoms of one shell around an atom, counted by element.
using TypeCounts = std::vector<std::pair<int, int>>;

struct AtomShells {
    std::vector<int16_t> neighbours; // ascending
    TypeCounts second;
    TypeCounts third;
};

TypeCounts CountTypes(const kvMolecule& mol, const kvSet& shell) {
    // The ordered map yields counts sorted by element, which the merge walk in PairedTypes relies
    // on.
    std::map<int, int> counts;
    ForSearchMembers(shell, [&](int16_t a) {
        const int type = mol.GetAtom(a)->GetType();
        if (type != kCarbon) ++counts[type];
    });
    return TypeCounts(counts.begin(), counts.end());
}

std::vector<AtomShells> ShellsOf(const kvMolecule& mol, const kvCTab& table) {
    std::vector<AtomShells> shells(size_t(mol.GetNA()));
    for (int16_t a = 0; a < mol.GetNA(); ++a) {
        AtomShells& s = shells[size_t(a)];
        const kvSet& first = table.NeighbourAtomSet(a);
        ForSearchMembers(first, [&](int16_t n) { s.neighbours.push_back(n); });
        // Visited atoms are subtracted from every new shell; otherwise expansion would lead back
        // inwards and count atoms of small rings twice. In a chain C0-O1-C2-N3, atom 0 gets
        // neighbour 1, an empty second shell (carbon isn't counted) and one nitrogen in the third.
        kvSet visited = first;
        visited.Add(a);
        kvSet shell = first;
        for (int round = 0; round < 2; ++round) {
            shell = table.NeighbourAtomsOf(shell) - visited;
            visited.Union(shell);
            (round == 0 ? s.second : s.third) = CountTypes(mol, shell);
        }
    }
    return shells;
}

// Pairs atoms of equal type between two shells, first come first served:
// per element the smaller count.
int PairedTypes(const TypeCounts& r, const TypeCounts& p) {
    int n = 0;
    size_t k = 0;
    // Both lists ascend by element, so k never moves back. With r = {7:2, 8:1} and p = {8:3},
    // nitrogen finds no partner and oxygen adds min(1, 3), giving 1.
    for (const auto& [type, count] : r) {
        while (k < p.size() && p[k].first < type)
            ++k;
        if (k < p.size() && p[k].first == type) n += std::min(count, p[k].second);
    }
    return n;
}
} // namespace

// Scores are bytes that saturate at 255. Too large a matrix is not built,
// and rows left when the time runs out stay 0.
void MapSearch::BuildScoreMatrix() {
    m_scores.reset();
    // The product is formed in 64 bits so that it can't overflow before the test. A matrix of 8192
    // by 8192 cells is exactly at the limit and is still built.
    if (int64_t(m_nr) * int64_t(m_np) > kMaxScoreCells || m_nr == 0 || m_np == 0) return;
    // A failed allocation is treated like an oversized matrix: Score then reads 0 and SeedOne
    // plants no seeds.
    m_scores.reset(new (std::nothrow) uint8_t[size_t(m_nr) * size_t(m_np)]());
    if (!m_scores) return;
    const std::vector<AtomShells> rs = ShellsOf(*m_reactant, *m_reactantTable);
    const std::vector<AtomShells> ps = ShellsOf(*m_product, *m_productTable);
    const kvSetArray& candidates = m_mapper->Candidates();
    for (int16_t i = 0; i < m_nr; ++i) {
        // Cells outside the candidate sets keep their initial 0, which SeedOne rejects as a seed.
        ForSearchMembers(candidates.At(i), [&](int16_t j) {
            const int score = FirstShellScore(i, j, rs[size_t(i)].neighbours, ps[size_t(j)].neighbours) +
                              PairedTypes(rs[size_t(i)].second, ps[size_t(j)].second) +
                              PairedTypes(rs[size_t(i)].third, ps[size_t(j)].third);
            // Clamping comes before narrowing, since a sum of 260 would otherwise wrap to 4.
            m_scores[size_t(i) * size_t(m_np) + size_t(j)] = uint8_t(std::min(score, 255));
        });
        if (m_mapper->TimeState() >= 2) return;
    }
}

// Ring agreement plus the neighbours of i and j that pair by code (and, in
// strict mode, by compatible bonds).
int MapSearch::FirstShellScore(int16_t i, int16_t j, const std::vector<int16_t>& ni, const std::vector<int16_t>& nj) {
    const kvSet& ringR = m_mapper->Reactants().ringAtoms;
    const kvSet& ringP = m_mapper->Products().ringAtoms;
    // Agreement also counts when neither atom is in a ring.
    int score = ringR.Contains(i) == ringP.Contains(j) ? 1 : 0;
    const std::vector<int32_t>& rc = m_mapper->ReactantCodes();
    const std::vector<int32_t>& pc = m_mapper->ProductCodes();
    std::vector<bool> doneR(ni.size(), false);
    // Each round handles all neighbours of i that share one code, and doneR keeps a code from
    // being counted twice. In loose mode, codes {5, 5, 7} against {5, 7, 7} add min(2, 1) + min(1,
    // 2) = 2.
    for (size_t c = 0; c < ni.size(); ++c) {
        if (doneR[c]) continue;
        const int32_t code = rc[size_t(ni[c])];
        std::vector<int16_t> m;
        for (size_t k = c; k < ni.size(); ++k) {
            if (doneR[k] || rc[size_t(ni[k])] != code) continue;
            doneR[k] = true;
            m.push_back(ni[k]);
        }
        std::vector<int16_t> o;
        for (int16_t f : nj)
            if (pc[size_t(f)] == code) o.push_back(f);
        if (m_flags & LooseMode) {
            score += int(std::min(m.size(), o.size()));
            continue;
        }
        for (int16_t e : m) {
            const int16_t rb = m_reactantTable->BondBetween(i, e);
            for (size_t k = 0; k < o.size(); ++k) {
                if (!m_mapper->BondsCompatible(rb, m_productTable->BondBetween(j, o[k]))) continue;
                ++score;
                // A product neighbour is used up by its first compatible partner, so it can't
                // raise the score twice.
                o.erase(o.begin() + std::ptrdiff_t(k));
                break;
            }
        }
    }
    return score;
}

// --- Seeding --------------------------------------------------------------------------

// The class pass runs as a loop; processed is put back once at the end, as
// the nested form would leave it.
void MapSearch::SeedClass(const kvSet& atoms) {
    if (atoms.IsEmpty()) return;
    const kvSet saved = m_processed;
    kvSet next = atoms;
    for (;;) {
        SeedOne(next);
        // Without ClassByClass, or with NoNextClass, only the given atoms are seeded.
        if ((m_flags & NoNextClass) || !(m_flags & ClassByClass)) break;
        // SeedOne has just added its atoms to the processed set, so this lookup moves on to a
        // class not yet covered.
        const int16_t a = m_processed.FirstNonMember(0);
        if (a < 0 || a >= m_nr) break;
        next = m_mapper->ClassOf(a) - m_processed;
        if (next.IsEmpty()) break;
    }
    m_processed = saved;
}

void MapSearch::SeedOne(const kvSet& atoms) {
    m_current.start = m_current.Count();
    m_processed.Union(atoms);
    // A waiting frontier, for example from known pairs, is continued instead of planting seeds.
    // Passing true lets the first choice branch on ties even without BranchEverywhere.
    if (!m_frontier.empty()) {
        Drive(nullptr, true);
        return;
    }
    const SavedState saved = Save();
    const kvSet seeds = atoms - m_current.mappedReactants;
    ForSearchMembers(seeds, [&](int16_t e) {
        if (e >= m_nr) return;
        int16_t bestAtom = -1;
        uint8_t bestScore = 0;
        for (int16_t j = 0; j < m_np; ++j) {
            if (m_current.mappedProducts.Contains(j)) continue;
            // The strict comparison gives equal scores to the lowest product index. The first free
            // atom is taken even at score 0, and the test after the loop then drops it.
            if (bestAtom == -1 || Score(e, j) > bestScore) {
                bestAtom = j;
                bestScore = Score(e, j);
            }
        }
        if (bestAtom == -1 || bestScore < 1) return;
        TrySeed(e, bestAtom);
        if (m_flags & AllSeedTies) {
            // Free atoms below bestAtom scored lower, so the scan for ties can start behind it.
            for (int16_t j = int16_t(bestAtom + 1); j < m_np; ++j) {
                // The saved product set is tested because the current one still holds the pairs
                // grown from the previous seed.
                if (saved.products.Contains(j) || Score(e, j) != bestScore) continue;
                Restore(saved);
                TrySeed(e, j);
            }
        }
        Restore(saved);
    });
}

void MapSearch::NextClass() {
    if (!(m_flags & ClassByClass)) return;
    // The first unprocessed reactant atom picks the next class; when all are processed, nothing
    // happens.
    const int16_t a = m_processed.FirstNonMember(0);
    if (a < 0 || a >= m_nr) return;
    SeedClass(m_mapper->ClassOf(a) - m_processed);
}

// Seeds refresh the time state themselves: once no candidates are added a
// seed ends in a leaf at once, without a choice that would look at the clock.
void MapSearch::TrySeed(int16_t a, int16_t b) {
    if (m_mapper->TimeState() >= 2) return;
    // A seed grows from its own neighbours only. Putting the earlier state back is left to
    // SeedOne.
    m_frontier.clear();
    const MapCandidate seed{a, b, -1, -1};
    Drive(&seed, false);
}

// --- Growing ----------------------------------------------------------------------------

void MapSearch::AddCandidates(int16_t a, int16_t b) {
    // Time runs out in two stages: from state 1 no candidates are added, so growth ends as the
    // frontier drains, and at state 2 Choose records what it has and branching stops.
    if (m_mapper->StoredTimeState() >= 1) return;
    const kvSetArray& candidates = m_mapper->Candidates();
    const auto ascending = [](const kvCTab& t, int16_t atom) {
        std::vector<std::pair<int16_t, int16_t>> list; // (neighbour, bond)
        for (int k = 0; k < t.NumNeighbours(atom); ++k)
            list.emplace_back(t.NeighbourAtom(atom, k), t.NeighbourBond(atom, k));
        // Sorting by atom index makes the frontier order, and with it the choice among equal
        // scores, independent of the neighbour order in the table.
        std::sort(list.begin(), list.end());
        return list;
    };
    const auto productSide = ascending(*m_productTable, b);
    for (const auto& [e, rb] : ascending(*m_reactantTable, a)) {
        if (m_current.mappedReactants.Contains(e)) continue;
        for (const auto& [g, pb] : productSide) {
            if (m_current.mappedProducts.Contains(g) || !candidates.At(e).Contains(g)) continue;
            if ((m_flags & LooseMode) || m_mapper->BondsCompatible(rb, pb)) m_frontier.push_back({e, g, rb, pb});
        }
    }
}

// The candidate must not refer to an entry of m_frontier, because the erase below moves entries
// while c is still being read. Drive passes a copy.
void MapSearch::ExtendStep(const MapCandidate& c) {
    if (m_onExtend) m_onExtend(c, m_current.Count());
    m_current.Add({c.reactantAtom, c.productAtom, c.reactantBond, c.productBond});
    // Drops every entry that shares an atom with the new pair, keeping the mapping one to one.
    // From (1,3), (1,4), (2,3), (2,4), choosing (1,3) leaves only (2,4).
    m_frontier.erase(std::remove_if(m_frontier.begin(), m_frontier.end(),
                                    [&](const MapCandidate& f) {
                                        return f.reactantAtom == c.reactantAtom || f.productAtom == c.productAtom;
                                    }),
                     m_frontier.end());
    AddCandidates(c.reactantAtom, c.productAtom);
}

MapSearch::SavedState MapSearch::Save() const {
    // The pair count is enough to undo growth, as extensions only append pairs; Restore truncates
    // to it and puts back both sets and the frontier.
    return SavedState{m_current.Count(), m_current.mappedReactants, m_current.mappedProducts, m_frontier};
}

void MapSearch::Restore(const SavedState& state) {
    m_current.Truncate(state.count);
    m_current.mappedReactants = state.reactants;
    m_current.mappedProducts = state.products;
    m_frontier = state.frontier;
}

bool MapSearch::Choose(bool resume, std::vector<BranchFrame>& stack, MapCandidate& next) {
    // On timeout the unfinished mapping is still recorded, so the work done so far can become the
    // best. Otherwise the frontier must not be empty here, which Drive checks before both calls.
    if (m_mapper->TimeState() >= 2) {
        RecordLeaf();
        return false;
    }
    size_t first = 0;
    uint8_t best = 0;
    bool tie = false;
    for (size_t k = 0; k < m_frontier.size(); ++k) {
        const uint8_t s = Score(m_frontier[k].reactantAtom, m_frontier[k].productAtom);
        if (k == 0 || s > best) {
            first = k;
            best = s;
            tie = false;
        } else if (s == best) {
            tie = true;
        }
    }
    // The earliest top entry is taken without branching when it is alone, or when this is a fresh
    // choice and BranchEverywhere is off.
    if (!tie || (!resume && !(m_flags & BranchEverywhere))) {
        next = m_frontier[first];
        return true;
    }
    BranchFrame frame;
    frame.saved = Save();
    // With frontier scores 4, 7, 7, 2 the frame starts at index 1 with last 3 and best 7. Advance
    // hands out entries 1 and 2, then passes over entry 3 and reports the branch as finished.
    frame.index = first;
    frame.last = m_frontier.size() - 1;
    frame.best = best;
    stack.push_back(std::move(frame));
    if (Advance(stack.back(), next)) return true;
    stack.pop_back();
    return false;
}

// The next tied entry of a branch, after putting back the state the last
// one left (unless it was the last entry of the frontier).
bool MapSearch::Advance(BranchFrame& frame, MapCandidate& next) {
    if (frame.started) {
        if (frame.index != frame.last) Restore(frame.saved);
        ++frame.index;
    }
    while (frame.index <= frame.last && m_mapper->StoredTimeState() < 2) {
        // Entries are read from the saved frontier, since growth has changed the live one.
        const MapCandidate& c = frame.saved.frontier[frame.index];
        if (Score(c.reactantAtom, c.productAtom) == frame.best) {
            frame.started = true;
            next = c;
            return true;
        }
        ++frame.index;
    }
    return false;
}

// Depth-first growth: each extension either ends in a leaf or chooses the
// next candidate; ties that branch keep their saved state on the stack.
void MapSearch::Drive(const MapCandidate* first, bool resume) {
    std::vector<BranchFrame> stack;
    MapCandidate next;
    bool have = false;
    if (first) {
        next = *first;
        have = true;
    } else if (!m_frontier.empty()) {
        have = Choose(resume, stack, next);
    }
    for (;;) {
        if (have) {
            ExtendStep(next);
            if (m_frontier.empty()) {
                RecordLeaf();
                have = false;
            } else {
                // Only the first choice of a drive can be a resumed one; deeper ties branch only
                // under BranchEverywhere.
                have = Choose(false, stack, next);
            }
            continue;
        }
        if (stack.empty()) return;
        // Backtracking takes the deepest open branch first and drops it once its ties are used up.
        have = Advance(stack.back(), next);
        if (!have) stack.pop_back();
    }
}

void MapSearch::ChooseNext(bool resume) {
    // With an empty frontier this returns without recording a leaf.
    Drive(nullptr, resume);
}

// --- Leaves --------------------------------------------------------------------------------

int32_t MapSearch::CostDifference(int currentPairs, MapScore& current, int bestPairs, MapScore& best) {
    // A leaf with 10 pairs against 8 and one more ring change has base 3 * (8 - 10) + 1 = -5. With
    // 4 more changed atoms d is -1 and the leaf wins; with 5 more d is 0, and the change sums are
    // added to the same base to decide.
    const int32_t base = kLeafPairWeight * (bestPairs - currentPairs) + (current.ringChanges - best.ringChanges);
    const int32_t d = base + (current.ChangedAtoms() - best.ChangedAtoms());
    if (d != 0) return d;
    return base + (current.ChangeSum() - best.ChangeSum());
}

void MapSearch::RecordLeaf() {
    MapScore score;
    m_mapper->Evaluate(m_current, score);
    // The best map is evaluated only when a leaf first needs its score.
    if (m_best->score.IsEmpty()) m_mapper->Evaluate(m_best->map, m_best->score);
    const int32_t d = CostDifference(m_current.Count(), score, m_best->map.Count(), m_best->score);
    if (d < 0) {
        m_best->TakeMap(m_current);
        m_best->score = score;
        return;
    }
    if (d > 0) return;
    int32_t flips = 0;
    uint32_t directionSum = 0;
    m_mapper->OrientationScore(m_current, flips, directionSum);
    // A flips value of -1000 marks a best map whose orientation hasn't been computed yet.
    if (m_best->flips == -1000) m_mapper->OrientationScore(m_best->map, m_best->flips, m_best->directionSum);
    // The unsigned comparison makes a negative flip count very large, so it loses to any count
    // from 0 up.
    const bool wins = uint32_t(flips) < uint32_t(m_best->flips) ||
                      (flips == m_best->flips && directionSum < m_best->directionSum);
    // On a complete tie the mapping found earlier stays, so the search order decides the result.
    if (!wins) return;
    m_best->TakeMap(m_current);
    m_best->score = score;
    m_best->flips = flips;
    m_best->directionSum = directionSum;
}
