// Ring perception: one smallest ring per ring-closure bond of a breadth-first
// numbering, the ring systems they form and the composition key of each.
#include "naming/RingPerception.h"

#include <algorithm>

namespace tavlex {

namespace {

constexpr int kMaxNeighbours = 7;
// Steps of the path searches of one structure; beyond it the search is given
// up as a failure rather than left to run for a very long time.
constexpr long kMaxSearchSteps = 4000000;

// One ring found for a closure. The atoms are kept as a set, so two walks round the same atoms
// count as one ring. The upward flag is set when either path climbed across another closure bond,
// and it ranks the ring behind a purely descending one of equal size.
struct Candidate {
    AtomSet atoms; // in search numbers
    int size = 0;
    bool upward = false;
};

// A ring-closure bond, named by the search numbers of its two ends. The candidates stay sorted by
// size, and within a size the descending ones come first, so the front entry is the current
// choice. Later steps erase or swap entries and rely on that order.
struct Closure {
    int lower = 0;
    int higher = 0;
    std::vector<Candidate> candidates;
};

// The search over one structure, in search numbers 1..n.
class RingSearch {
public:
    explicit RingSearch(int atomCount) : n_(atomCount) {}

    // False when the search fails; rings() then holds nothing useful.
    bool Run();
    const std::vector<Closure>& Closures() const { return closures_; }
    int AtomOf(int searchNumber) const { return atomOf_[size_t(searchNumber)]; }
    bool HasClosures() const { return !closures_.empty(); }

private:
    bool BuildNeighbourLists();
    void NumberBreadthFirst();
    void FindClosures();
    bool IsClosure(int low, int high) const;
    bool MayStep(int from, int to) const;
    bool Enumerate(Closure& c);
    bool FirstPaths(Closure& c, std::vector<int>& path, AtomSet& onPath);
    bool SecondPaths(Closure& c, const std::vector<int>& first, const AtomSet& onFirst,
                     std::vector<int>& path, AtomSet& onPath);
    bool AddCandidate(Closure& c, const std::vector<int>& first, size_t meet, const std::vector<int>& second);
    void RemoveRedundant();
    bool MakeUnique();
    void PreferLowAtoms();

    int n_;
    // Neighbour lists in atom numbers, then rewritten in search numbers.
    std::array<std::array<uint8_t, kMaxNeighbours>, kMaxAtoms + 1> nbr_{};
    std::array<uint8_t, kMaxAtoms + 1> nbrCount_{};
    // Zero means the atom has no search number yet, which is how the numbering pass recognises
    // unvisited atoms.
    std::array<uint8_t, kMaxAtoms + 1> searchOf_{};
    std::array<uint8_t, kMaxAtoms + 1> atomOf_{};
    // The search number of the first atom of each connected part. The first path of a ring search
    // ends on reaching one of these.
    AtomSet roots_;
    std::vector<Closure> closures_;
    // Both counters run over all closures of the structure, so the limits cap the whole search and
    // not a single ring.
    int created_ = 0;
    long steps_ = 0;
};

// The first pass records each bond only at its lower atom, and the second mirrors it into the list
// of the higher atom. An atom's list therefore starts with its higher neighbours in ascending
// order, and the breadth-first numbering inherits that order. False when an atom would need more
// than seven entries.
bool RingSearch::BuildNeighbourLists() {
    for (int i = 1; i <= n_; ++i)
        for (int j = i + 1; j <= n_; ++j)
            if (Bond(i, j) != 0) {
                if (nbrCount_[size_t(i)] >= kMaxNeighbours) return false;
                nbr_[size_t(i)][nbrCount_[size_t(i)]++] = uint8_t(j);
            }
    for (int i = 1; i <= n_; ++i)
        for (int k = 0; k < nbrCount_[size_t(i)]; ++k) {
            const int j = nbr_[size_t(i)][size_t(k)];
            if (j < i) continue;
            auto& list = nbr_[size_t(j)];
            const auto end = list.begin() + nbrCount_[size_t(j)];
            if (std::find(list.begin(), end, uint8_t(i)) != end) continue;
            if (nbrCount_[size_t(j)] >= kMaxNeighbours) return false;
            list[nbrCount_[size_t(j)]++] = uint8_t(i);
        }
    return true;
}

// Numbers the atoms in the order a breadth-first walk meets them, restarting for each connected
// part. Every atom except a root then has a neighbour with a lower number, so a walk that only
// descends must end at the root. The neighbour lists are rewritten at the end, and from there on
// the search works in search numbers alone.
void RingSearch::NumberBreadthFirst() {
    int next = 0;
    std::vector<int> queue;
    for (int start = 1; start <= n_; ++start) {
        if (searchOf_[size_t(start)]) continue;
        searchOf_[size_t(start)] = uint8_t(++next);
        atomOf_[size_t(next)] = uint8_t(start);
        roots_.Add(next);
        queue.assign(1, start);
        for (size_t q = 0; q < queue.size(); ++q) {
            const int a = queue[q];
            for (int k = 0; k < nbrCount_[size_t(a)]; ++k) {
                const int b = nbr_[size_t(a)][size_t(k)];
                if (searchOf_[size_t(b)]) continue;
                searchOf_[size_t(b)] = uint8_t(++next);
                atomOf_[size_t(next)] = uint8_t(b);
                queue.push_back(b);
            }
        }
    }
    // Rewrite the lists under search numbers.
    std::array<std::array<uint8_t, kMaxNeighbours>, kMaxAtoms + 1> lists{};
    std::array<uint8_t, kMaxAtoms + 1> counts{};
    for (int a = 1; a <= n_; ++a) {
        const int s = searchOf_[size_t(a)];
        counts[size_t(s)] = nbrCount_[size_t(a)];
        for (int k = 0; k < nbrCount_[size_t(a)]; ++k)
            lists[size_t(s)][size_t(k)] = searchOf_[nbr_[size_t(a)][size_t(k)]];
    }
    nbr_ = lists;
    nbrCount_ = counts;
}

// The lowest neighbour of an atom is the one that discovered it, so that bond belongs to the
// spanning tree, and each further lower neighbour closes a ring. A six-membered ring gets the
// numbers 1; 2, 3; 4, 5; 6. Atom 6 has the lower neighbours 4 and 5, so 4-6 is a tree bond and 5-6
// the only closure. Numbers 1 and 2 cannot have two lower neighbours, hence the start at 3.
void RingSearch::FindClosures() {
    for (int i = 3; i <= n_; ++i) {
        std::vector<int> lower;
        for (int k = 0; k < nbrCount_[size_t(i)]; ++k)
            if (nbr_[size_t(i)][size_t(k)] < i) lower.push_back(nbr_[size_t(i)][size_t(k)]);
        std::sort(lower.begin(), lower.end());
        for (size_t k = 1; k < lower.size(); ++k)
            closures_.push_back(Closure{lower[k], i, {}});
    }
}

// The ends must be given lower first, since closures are stored that way round; a reversed pair is
// not found.
bool RingSearch::IsClosure(int low, int high) const {
    for (const Closure& c : closures_)
        if (c.lower == low && c.higher == high) return true;
    return false;
}

// A step goes down, or up across a ring-closure bond from its lower end.
bool RingSearch::MayStep(int from, int to) const {
    return to < from || IsClosure(from, to);
}

// Builds the ring from the whole second path, which ends with the meeting atom, and the first path
// up to but not including that atom. In the six-membered ring the first path is 5, 3, 1 and the
// second 6, 4, 2, 1. They meet at index 2 of the first, which gives 4 + 2 = 6 atoms. False only
// when the candidate limit is exceeded.
bool RingSearch::AddCandidate(Closure& c, const std::vector<int>& first, size_t meet,
                              const std::vector<int>& second) {
    if (++created_ > kMaxRingCandidates) return false;
    Candidate cand;
    for (int a : second)
        cand.atoms.Add(a);
    for (size_t k = 0; k < meet; ++k)
        cand.atoms.Add(first[k]);
    cand.size = int(second.size() + meet);
    for (size_t k = 0; k + 1 < second.size(); ++k)
        cand.upward = cand.upward || second[k + 1] > second[k];
    // Index k + 1 stays in range because the meeting atom itself lies at index meet of the first
    // path.
    for (size_t k = 0; k < meet; ++k)
        cand.upward = cand.upward || first[k + 1] > first[k];
    auto& list = c.candidates;
    // A repeated atom set is dropped, though it has already counted towards the limit. The entry
    // found first keeps its upward flag.
    for (const Candidate& old : list)
        if (old.atoms == cand.atoms) return true;
    // Insertion goes before the first entry that is larger, or equally large but upward where the
    // new one is not. Entries that tie on both keep the order in which they were found.
    auto at = std::find_if(list.begin(), list.end(), [&](const Candidate& old) {
        return old.size > cand.size || (old.size == cand.size && old.upward && !cand.upward);
    });
    list.insert(at, cand);
    return true;
}

// Extends the path from the higher end until it touches the first path, and files a ring at each
// contact. Stopping at the first contact keeps the ring simple, with no atom visited twice. The
// lower end is barred, so the walk cannot go back over the closure bond. False means a limit was
// reached and ends the entire search.
bool RingSearch::SecondPaths(Closure& c, const std::vector<int>& first, const AtomSet& onFirst,
                             std::vector<int>& path, AtomSet& onPath) {
    if (++steps_ > kMaxSearchSteps) return false;
    const int x = path.back();
    for (int k = 0; k < nbrCount_[size_t(x)]; ++k) {
        const int y = nbr_[size_t(x)][size_t(k)];
        if (y == c.lower || onPath.Has(y) || !MayStep(x, y)) continue;
        path.push_back(y);
        bool ok;
        if (onFirst.Has(y)) {
            const size_t meet = size_t(std::find(first.begin(), first.end(), y) - first.begin());
            ok = AddCandidate(c, first, meet, path);
        } else {
            onPath.Add(y);
            ok = SecondPaths(c, first, onFirst, path, onPath);
            onPath.Remove(y);
        }
        path.pop_back();
        if (!ok) return false;
    }
    return true;
}

// Walks from the lower end to a root and, for each such path, starts the search for second paths.
// The higher end is barred, so every ring filed contains the closure bond exactly once. The path
// and its set must hold the same atoms at all times, which is why both are undone before a failure
// is passed on.
bool RingSearch::FirstPaths(Closure& c, std::vector<int>& path, AtomSet& onPath) {
    if (++steps_ > kMaxSearchSteps) return false;
    const int x = path.back();
    // Nothing is lost by stopping at a root. It is the lowest neighbour of each atom bonded to it,
    // so all its bonds are tree bonds and no climb could start there.
    if (roots_.Has(x)) {
        std::vector<int> second{c.higher};
        AtomSet onSecond;
        onSecond.Add(c.higher);
        return SecondPaths(c, path, onPath, second, onSecond);
    }
    for (int k = 0; k < nbrCount_[size_t(x)]; ++k) {
        const int y = nbr_[size_t(x)][size_t(k)];
        if (y == c.higher || onPath.Has(y) || !MayStep(x, y)) continue;
        path.push_back(y);
        onPath.Add(y);
        const bool ok = FirstPaths(c, path, onPath);
        onPath.Remove(y);
        path.pop_back();
        if (!ok) return false;
    }
    return true;
}

bool RingSearch::Enumerate(Closure& c) {
    std::vector<int> path{c.lower};
    AtomSet onPath;
    onPath.Add(c.lower);
    return FirstPaths(c, path, onPath);
}

// Equal sets do not count, so a ring is never taken as a part of itself.
bool ProperSubset(const AtomSet& a, const AtomSet& b) {
    for (size_t k = 0; k < a.bits.size(); ++k)
        if (a.bits[k] & ~b.bits[k]) return false;
    return !(a == b);
}

// Drops a larger candidate when smaller rings lying wholly within it cover all its atoms between
// them. The check begins at the second entry, so each closure keeps at least its smallest ring. An
// erased candidate no longer counts as a part in the checks that follow.
void RingSearch::RemoveRedundant() {
    for (Closure& c : closures_) {
        auto& list = c.candidates;
        for (size_t k = 1; k < list.size();) {
            AtomSet un;
            for (size_t d = 1; d < closures_.size(); ++d)
                for (const Candidate& other : closures_[d].candidates)
                    if (ProperSubset(other.atoms, list[k].atoms))
                        for (size_t b = 0; b < un.bits.size(); ++b)
                            un.bits[b] |= other.atoms.bits[b];
            if (un == list[k].atoms)
                list.erase(list.begin() + long(k));
            else
                ++k;
        }
    }
}

// The lowest member found in exactly one of the two sets, used to break ties between rings of
// equal size. Callers treat a negative result as no difference.
int LowestDifference(const AtomSet& a, const AtomSet& b) {
    AtomSet diff;
    for (size_t k = 0; k < a.bits.size(); ++k)
        diff.bits[k] = a.bits[k] ^ b.bits[k];
    return diff.Lowest();
}

// When two closures have the same ring in front, one of them gives it up and moves to its next
// candidate. Only a closure with a further candidate can move, so no list runs empty, and if
// neither can, the search fails. Each move erases an entry, so the loop ends.
bool RingSearch::MakeUnique() {
    size_t start = 0;
    for (bool moved = true; moved;) {
        moved = false;
        for (size_t a = start; a < closures_.size() && !moved; ++a)
            for (size_t b = a + 1; b < closures_.size() && !moved; ++b) {
                auto& la = closures_[a].candidates;
                auto& lb = closures_[b].candidates;
                if (!(la[0].atoms == lb[0].atoms)) continue;
                const bool nextA = la.size() > 1, nextB = lb.size() > 1;
                if (!nextA && !nextB) return false;
                bool moveA;
                // The closure that has a next candidate moves. If both have one, the smaller next
                // ring decides, and at equal size the next ring holding the lowest atom that the
                // two do not share. If the next rings are equal too, the second closure moves.
                if (nextA != nextB)
                    moveA = nextA;
                else if (la[1].size != lb[1].size)
                    moveA = la[1].size < lb[1].size;
                else {
                    const int d = LowestDifference(la[1].atoms, lb[1].atoms);
                    moveA = d >= 0 && la[1].atoms.Has(d);
                }
                auto& mover = moveA ? la : lb;
                mover.erase(mover.begin());
                moved = true;
                start = 1;
            }
    }
    return true;
}

// Settles each closure on one ring. Among the candidates as small as the front one, the ring with
// the lowest differing search number wins: of {1, 2, 5} and {1, 3, 4} the first is taken, because
// 2 is the lowest number they do not share.
void RingSearch::PreferLowAtoms() {
    for (Closure& c : closures_) {
        auto& list = c.candidates;
        size_t chosen = 0;
        for (size_t k = 1; k < list.size() && list[k].size == list[0].size; ++k) {
            const int d = LowestDifference(list[chosen].atoms, list[k].atoms);
            if (d >= 0 && list[k].atoms.Has(d)) chosen = k;
        }
        if (chosen) std::swap(list[0], list[chosen]);
        list.resize(1);
    }
}

// The order of the steps matters. Path steps ask which bonds are closures, so all closures must be
// known before the first enumeration, and the later steps read the front candidate, so every
// closure needs at least one.
bool RingSearch::Run() {
    if (!BuildNeighbourLists()) return false;
    NumberBreadthFirst();
    FindClosures();
    // The ring tables hold 32 rings.
    if (closures_.size() > size_t(kMaxRings)) return false;
    for (Closure& c : closures_)
        if (!Enumerate(c) || c.candidates.empty()) return false;
    RemoveRedundant();
    if (!MakeUnique()) return false;
    PreferLowAtoms();
    return true;
}

} // namespace

std::vector<FoundRing> FindSmallestRings(int atomCount, AtomSet& ringAtomsOut) {
    EngineState& s = Engine();
    s.ErrorFlag = 0;
    ringAtomsOut.Clear();
    std::vector<FoundRing> rings;
    // Fewer than three atoms cannot form a ring, and this is reported as an empty result without
    // the error flag.
    if (atomCount < 3) return rings;
    RingSearch search(std::min(atomCount, kMaxAtoms));
    if (!search.Run()) {
        s.ErrorFlag = 1;
        return rings;
    }
    for (const Closure& c : search.Closures()) {
        FoundRing ring;
        const Candidate& chosen = c.candidates.front();
        for (int k = 1; k < 256; ++k)
            if (chosen.atoms.Has(k)) {
                // The search works in its own numbers, so the atoms are translated back here
                // before they leave it.
                ring.atoms.Add(search.AtomOf(k));
                ringAtomsOut.Add(search.AtomOf(k));
            }
        ring.size = uint8_t(chosen.size);
        rings.push_back(ring);
    }
    return rings;
}

namespace {

bool Intersect(const AtomSet& a, const AtomSet& b) {
    for (size_t k = 0; k < a.bits.size(); ++k)
        if (a.bits[k] & b.bits[k]) return true;
    return false;
}

bool Contains(const AtomSet& outer, const AtomSet& inner) {
    for (size_t k = 0; k < outer.bits.size(); ++k)
        if (inner.bits[k] & ~outer.bits[k]) return false;
    return true;
}

} // namespace

// Slots run from 1 to count. The set at j is folded into the one at i and deleted, and the last
// set takes its slot. One shared atom is enough, so spiro rings form one system, while rings
// joined only by a bond stay apart. Only the first set of each pair is united.
void MergeRingSystems(std::array<SetPair*, kMaxRings + 1>& sets, uint8_t& count) {
    // A set that has grown may now touch one already passed over. With {1, 2}, {3, 4} and {2, 3},
    // the first pass joins the first and third to {1, 2, 3}, and only the second pass joins {3,
    // 4}.
    for (bool merged = true; merged;) {
        merged = false;
        for (int i = 1; i < count; ++i)
            for (int j = i + 1; j <= count; ++j) {
                if (!Intersect(sets[size_t(i)]->first, sets[size_t(j)]->first)) continue;
                for (size_t b = 0; b < 32; ++b)
                    sets[size_t(i)]->first.bits[b] |= sets[size_t(j)]->first.bits[b];
                delete sets[size_t(j)];
                sets[size_t(j)] = sets[count];
                sets[count] = nullptr;
                --count;
                // The set just moved into slot j has not been compared with i yet, so the index
                // steps back to test it.
                --j;
                merged = true;
            }
    }
}

// Byte 0 is left alone, because the caller counts the rings there. A ring of five carbons and one
// nitrogen gives 6 in byte 1, 5 in byte 2 and 1 in byte 7. An element outside the table is counted
// in byte 1 only, so it still makes the atom and carbon counts differ.
void CountRingSystemComposition(const AtomSet& set, RingSystemKey& key) {
    static constexpr uint8_t kKeyElements[15] = {8, 16, 34, 52, 7, 15, 33, 51, 83, 14, 32, 50, 82, 5, 80};
    const EngineState& s = Engine();
    for (size_t b = 1; b < key.bytes.size(); ++b)
        key.bytes[b] = 0;
    for (int a = 1; a <= s.AtomCount; ++a) {
        if (!set.Has(a)) continue;
        ++key.bytes[1];
        const uint8_t e = s.AtomElement[size_t(a)];
        if (e == 6) ++key.bytes[2];
        for (size_t k = 0; k < 15; ++k)
            if (kKeyElements[k] == e) ++key.bytes[3 + k];
    }
}

namespace {

// Appends at the tail, so the list keeps the order of the system numbers. The key is copied, so it
// must be complete before the call.
void AppendDescriptor(const RingSystemKey& key, int system) {
    EngineState& s = Engine();
    auto* d = new RingSystemDescriptor();
    d->key = key;
    d->system = uint8_t(system);
    if (!s.RingSystemList) {
        s.RingSystemList = d;
        return;
    }
    RingSystemDescriptor* last = s.RingSystemList;
    while (last->next)
        last = last->next;
    last->next = d;
}

// Neutral ring nitrogens of five bonds (double bonds to oxygen not counted)
// are refused; chalcogens outside rings lose an explicit valence of six.
bool CheckRingValences() {
    EngineState& s = Engine();
    for (int a = 1; a <= s.AtomCount; ++a) {
        const uint8_t e = s.AtomElement[size_t(a)];
        const bool inRing = s.RingAtoms.Has(a);
        if (e == 7 && inRing && s.AtomChargeValence[size_t(a)] == 0) {
            int sum = 0;
            for (int b = 1; b <= s.AtomCount; ++b) {
                const uint8_t code = Bond(a, b);
                if (code == 0) continue;
                const int order = BondOrderOf(code);
                // A ring nitrogen with one double and one single ring bond sums to 3 and passes
                // with a double-bonded oxygen outside, but reaches 5 and is refused when a
                // double-bonded carbon takes that place.
                if (order == 2 && s.AtomElement[size_t(b)] == 8) continue;
                sum += order;
            }
            if (sum == 5) {
                Fail(263);
                return false;
            }
        } else if ((e == 16 || e == 34 || e == 52) && !inRing && s.AtomChargeValence[size_t(a)] == 6) {
            s.AtomChargeValence[size_t(a)] = 0;
        }
    }
    return true;
}

} // namespace

bool PerceiveRingSystems() {
    EngineState& s = Engine();
    s.RingCount = 0;
    s.RingSystemCount = 0;
    s.RingAtoms.Clear();
    std::vector<FoundRing> rings = FindSmallestRings(s.AtomCount, s.RingAtoms);
    if (s.ErrorFlag || rings.size() > size_t(kMaxRings)) {
        FailOverriding(216);
        return false;
    }
    // Every ring is stored twice, in separate pairs. Merging unites and deletes the entries of the
    // system table, while the ring table must keep the single rings for the membership test below.
    for (const FoundRing& ring : rings) {
        const int k = ++s.RingCount;
        s.Rings[size_t(k)] = NewSetPair();
        s.Rings[size_t(k)]->first = ring.atoms;
        s.RingSystems[size_t(k)] = NewSetPair();
        s.RingSystems[size_t(k)]->first = ring.atoms;
        ++s.RingSystemCount;
    }
    MergeRingSystems(s.RingSystems, s.RingSystemCount);
    for (int k = 1; k <= s.RingSystemCount; ++k) {
        SetPair& system = *s.RingSystems[size_t(k)];
        system.second.Clear();
        RingSystemKey key;
        CountRingSystemComposition(system.first, key);
        if (key.bytes[1] > kMaxChain) {
            Fail(224);
            return false;
        }
        // The second set of a system lists the numbers of its rings, and byte 0 of the key counts
        // them. Two fused six-membered carbon rings give 2 rings, 10 atoms and 10 carbons.
        for (int r = 1; r <= s.RingCount; ++r)
            if (Contains(system.first, s.Rings[size_t(r)]->first)) {
                system.second.Add(r);
                ++key.bytes[0];
            }
        AppendDescriptor(key, k);
    }
    if (!s.RingAtoms.Empty()) return CheckRingValences();
    return true;
}

} // namespace tavlex
