// Path and numbering services.
#include "naming/PathServices.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "naming/MolfileReader.h"

namespace tavlex {

namespace {

// Marks an atom no path has reached yet. Distances are extended only from atoms already reached,
// so this value is never added to.
constexpr int32_t kFar = INT32_MAX;

bool IsAtom(int a) {
    return a >= 1 && a <= Engine().AtomCount;
}

// Returns the 1-based positions in the numbering that meet the criterion of the given kind.
// Positions are visited in rising order, so the result is already sorted and two results can be
// compared entry by entry.
AtomText LocantSetOf(const AtomText& numbering, int kind, const AtomSet& criterion, const AtomSet& setA,
                     const AtomSet& setB, const AtomSet& excluded, int highestCode) {
    const EngineState& s = Engine();
    AtomText out;
    const size_t n = numbering.Size();
    for (size_t k = 1; k <= n; ++k) {
        const int atom = numbering[k - 1];
        switch (kind) {
        case kAtomLocants:
            // With three or more entries, HeteroLocants replaces the criterion set. An atom listed
            // there twice gives its position twice.
            if (s.HeteroLocantCount >= 3) {
                for (int h = 1; h <= std::min<int>(s.HeteroLocantCount, kMaxChain); ++h)
                    if (s.HeteroLocants[size_t(h)] == atom) out.Push(uint8_t(k));
            } else if (criterion.Has(atom)) {
                out.Push(uint8_t(k));
            }
            break;
        case kBondLocants: {
            // Position k stands for the bond to the next atom, and the last position for the bond
            // back to the first. In an open chain those two ends are not bonded, the code is 0 and
            // nothing is added.
            const uint8_t code = Bond(atom, numbering[k < n ? k : 0]);
            if (code && criterion.Has(code)) out.Push(uint8_t(k));
            break;
        }
        case kSubstituentLocants:
            // One entry is added per neighbour outside the three sets, so a position counts as
            // often as it is substituted: two such neighbours at position 2 give 2,2.
            for (int j = 1; j <= s.AtomCount; ++j)
                if (Bond(atom, j) && !excluded.Has(j) && !setA.Has(j) && !setB.Has(j)) out.Push(uint8_t(k));
            break;
        case kChargeLocants:
            // A highest code of 0 means no atom carries a code, and the result stays empty instead
            // of listing every atom.
            if (highestCode != 0 && IsAtom(atom) && s.AtomChargeValence[size_t(atom)] == highestCode)
                out.Push(uint8_t(k));
            break;
        default:
            break;
        }
    }
    return out;
}

int HighestCode(const AtomText& numbering) {
    const EngineState& s = Engine();
    int highest = 0;
    for (size_t k = 0; k < numbering.Size(); ++k)
        if (IsAtom(numbering[k])) highest = std::max<int>(highest, s.AtomChargeValence[numbering[k]]);
    return highest;
}

// Removes the bond from the shared bond table and returns its code. The caller must put that code
// back with SetBond, or the structure stays cut for all later work.
uint8_t TakeBond(int a, int b) {
    const uint8_t code = Bond(a, b);
    SetBond(a, b, 0);
    return code;
}

// The first atom of the list, other than skip, bonded to atom; 0 when none.
int FirstBonded(int atom, const AtomText& atoms, std::initializer_list<int> skip) {
    for (size_t i = 0; i < atoms.Size(); ++i) {
        const int b = atoms[i];
        if (std::find(skip.begin(), skip.end(), b) != skip.end()) continue;
        if (Bond(atom, b)) return b;
    }
    return 0;
}

using PairList = std::vector<LocantPair>;

// The table runs parallel to the parent's atom list: entry i is the locant of atom i. Sorting the
// picked locants lets candidates be compared as lowest sets, whichever atom holds which locant.
PairList LocantPairsOf(const RingParent& parent, const NumberingTable& table, const AtomSet& which) {
    PairList pairs;
    for (size_t i = 0; i < parent.atomList.Size() && i < table.size(); ++i)
        if (which.Has(parent.atomList[i])) pairs.push_back(table[i]);
    std::stable_sort(pairs.begin(), pairs.end());
    return pairs;
}

// Drops every candidate whose pair list is not lowest at the first point of difference.
void KeepLowestPairs(const RingParent& parent, std::vector<NumberingTable>& live, const AtomSet& which) {
    std::vector<PairList> lists;
    size_t longest = 0;
    for (const NumberingTable& t : live) {
        lists.push_back(LocantPairsOf(parent, t, which));
        longest = std::max(longest, lists.back().size());
    }
    auto at = [](const PairList& l, size_t p) { return p < l.size() ? l[p] : LocantPair{}; };
    // Example with plain numbers: of the lists 2,5 and 2,4 and 3,4 the first point drops the
    // third, and the second point drops 2,5. At least one candidate holds the smallest value at
    // each point, so the result is never empty.
    for (size_t p = 0; p < longest && live.size() > 1; ++p) {
        LocantPair smallest = at(lists[0], p);
        for (const PairList& l : lists)
            smallest = std::min(smallest, at(l, p));
        std::vector<NumberingTable> keptTables;
        std::vector<PairList> keptLists;
        for (size_t c = 0; c < live.size(); ++c) {
            if (smallest < at(lists[c], p)) continue;
            keptTables.push_back(live[c]);
            keptLists.push_back(lists[c]);
        }
        // Tables and lists are filtered together because index c must mean the same candidate in
        // both at the next point.
        live.swap(keptTables);
        lists.swap(keptLists);
    }
}

} // namespace

// Grows distances outward from the start, using bond codes as lengths, then walks the predecessors
// back from the target. The path includes both ends. It is empty with a false result when an end
// is not an atom or the target cannot be reached; equal ends give a path of that one atom.
bool ShortestPath(int from, int to, AtomText& path) {
    const EngineState& s = Engine();
    path.Clear();
    if (!IsAtom(from) || !IsAtom(to)) return false;
    const int n = s.AtomCount;
    std::vector<int32_t> dist(size_t(n) + 1, kFar);
    std::vector<int> pred(size_t(n) + 1, 0);
    std::vector<bool> settled(size_t(n) + 1, false);
    dist[size_t(from)] = 0;
    pred[size_t(from)] = from;
    settled[size_t(from)] = true;
    // The start is settled before the loop, so its neighbours are given their distances here and
    // not by the main search.
    for (int j = 1; j <= n; ++j)
        if (const uint8_t code = Bond(from, j); code && !settled[size_t(j)]) {
            dist[size_t(j)] = code;
            pred[size_t(j)] = from;
        }
    if (from != to) {
        for (;;) {
            int selected = 0;
            for (int j = 1; j <= n; ++j)
                if (!settled[size_t(j)] && dist[size_t(j)] != kFar &&
                    (!selected || dist[size_t(j)] < dist[size_t(selected)]))
                    selected = j;
            if (!selected) break; // nothing reachable is left
            settled[size_t(selected)] = true;
            const int32_t d = dist[size_t(selected)];
            for (int j = 1; j <= n; ++j) {
                const uint8_t code = Bond(selected, j);
                if (code && dist[size_t(j)] > d + 1) {
                    dist[size_t(j)] = d + code;
                    pred[size_t(j)] = selected;
                }
            }
            if (selected == to) break;
            // Once every atom has a distance the target has a predecessor too, so the search may
            // end before the target is settled.
            bool allReached = true;
            for (int j = 1; j <= n && allReached; ++j)
                allReached = dist[size_t(j)] != kFar;
            if (allReached) break;
        }
    }
    if (dist[size_t(to)] == kFar) return false;
    AtomText backwards;
    for (int atom = to;;) {
        // A path longer than kMaxChain raises error 226 and returns false, but path then still
        // holds the part nearest the target. Callers must look at the result, not just at whether
        // the path is empty.
        if (backwards.Size() == size_t(kMaxChain)) {
            Fail(226);
            for (size_t i = backwards.Size(); i > 0; --i)
                path.Push(backwards[i - 1]);
            return false;
        }
        backwards.Push(uint8_t(atom));
        // Only the start has distance 0, because a bond code of 0 means no bond; this ends the
        // walk back.
        if (dist[size_t(atom)] == 0 || !IsAtom(pred[size_t(atom)])) break;
        atom = pred[size_t(atom)];
    }
    for (size_t i = backwards.Size(); i > 0; --i)
        path.Push(backwards[i - 1]);
    return true;
}

// An open path of n atoms gives n - 1 codes. A closed one gives n, the last being the bond from
// the last atom back to the first.
void PathBondCodes(bool open, const AtomText& path, AtomText& out) {
    out.Clear();
    for (size_t i = 0; i + 1 < path.Size(); ++i)
        out.Push(Bond(path[i], path[i + 1]));
    if (!open && path.Size() > 0) out.Push(Bond(path[path.Size() - 1], path[0]));
}

// With the bond to a ring neighbour taken out, the path to that neighbour has to go round the
// ring. This is done for the first two neighbours found in the list, one bond at a time. The
// result is the code of the second bond, or 0 when there are fewer than two neighbours; path1 may
// be filled even then.
uint8_t RingPathsAroundAtom(int atom, const AtomText& atoms, AtomText& path1, AtomText& path2) {
    path1.Clear();
    path2.Clear();
    const int b = FirstBonded(atom, atoms, {atom});
    if (!b) return 0;
    uint8_t code = TakeBond(atom, b);
    ShortestPath(atom, b, path1);
    // The first bond must be back before the second is cut, or the second search would run with
    // both missing.
    SetBond(atom, b, code);
    const int d = FirstBonded(atom, atoms, {atom, b});
    if (!d) return 0;
    code = TakeBond(atom, d);
    ShortestPath(atom, d, path2);
    SetBond(atom, d, code);
    return code;
}

// Finds one path from head to otherHead through each of head's first three neighbours in the list.
// The outputs are declared in reverse: path1 belongs to the first neighbour found and path3 to the
// third. With fewer than three neighbours all are left empty.
void BridgePaths(int head, int otherHead, const AtomText& atoms, AtomText& path3, AtomText& path2,
                 AtomText& path1) {
    path1.Clear();
    path2.Clear();
    path3.Clear();
    const int n1 = FirstBonded(head, atoms, {head});
    const int n2 = n1 ? FirstBonded(head, atoms, {head, n1}) : 0;
    const int n3 = n2 ? FirstBonded(head, atoms, {head, n1, n2}) : 0;
    if (!n3) return;
    const int branch[3] = {n1, n2, n3};
    uint8_t codes[3];
    // All three bonds are taken out first and then put back singly, so each search can leave head
    // by one of these branches only. With all in place, the three searches would give the same
    // path.
    for (int i = 0; i < 3; ++i)
        codes[i] = TakeBond(head, branch[i]);
    AtomText* out[3] = {&path1, &path2, &path3};
    for (int i = 0; i < 3; ++i) {
        SetBond(head, branch[i], codes[i]);
        ShortestPath(head, otherHead, *out[i]);
        SetBond(head, branch[i], 0);
    }
    for (int i = 0; i < 3; ++i)
        SetBond(head, branch[i], codes[i]);
}

// Uses up the set: it is empty on return. Mode 0 appends each connected part to the list, mode 1
// only the part holding the atom.
void SplitConnectedSets(AtomSet& set, AtomSetNode*& list, int mode, int atom) {
    set.Remove(0);
    while (!set.Empty()) {
        AtomSet part;
        // The part has to contain the atom it was started from, since removing the part is what
        // makes the loop end.
        MarkComponent(set.Lowest(), set, part);
        for (int k = 0; k < 256; ++k)
            if (part.Has(k)) set.Remove(k);
        if (mode == 0 || (mode == 1 && part.Has(atom))) AppendAtomSet(list, part);
    }
}

// Fills one locant set per candidate, stopping at the first empty candidate slot. ok turns false
// as soon as a candidate has no locants, and the slots after it stay cleared, so the sets are
// complete only when ok is true.
void BuildLocantSets(const AtomSet& setA, const AtomSet& setB, const AtomSet& criterion, NumberingSlots& sets,
                     bool& ok, int kind, const NumberingSlots& candidates, const AtomSet& excluded) {
    for (AtomText& t : sets)
        t.Clear();
    ok = true;
    if (kind == kAtomLocants && criterion.EmptyOfAtoms()) {
        ok = false;
        return;
    }
    // The highest code is taken from the first candidate and used for all of them, so every
    // candidate is measured against the same value.
    const int highest = HighestCode(candidates[0]);
    for (size_t c = 0; c < candidates.size() && !candidates[c].Empty(); ++c) {
        sets[c] = LocantSetOf(candidates[c], kind, criterion, setA, setB, excluded, highest);
        if (sets[c].Empty()) {
            ok = false;
            return;
        }
    }
}

// Returns true while the two numberings tie, leaving chosen as it was. Otherwise the first
// difference decides: for 2,4 against 2,3 the second numbering is chosen and the result is false.
bool CompareNumberings(const AtomText& first, const AtomText& second, int kind, AtomText& chosen,
                       const AtomSet& excluded, const AtomSet& criterion, const AtomSet& setA,
                       const AtomSet& setB) {
    EngineState& s = Engine();
    if (kind == kAtomLocants && criterion.EmptyOfAtoms()) return true;
    const int highest = HighestCode(first);
    const AtomText a = LocantSetOf(first, kind, criterion, setA, setB, excluded, highest);
    if (kind == kSubstituentLocants && a.Empty()) {
        chosen = first;
        return false;
    }
    const AtomText b = LocantSetOf(second, kind, criterion, setA, setB, excluded, highest);
    // The HeteroLocants list serves for one comparison. It is reset only after both sets are
    // built, since both must be read from the same source; the next comparison goes by the
    // criterion set.
    if (kind == kAtomLocants && s.HeteroLocantCount >= 3) s.HeteroLocantCount = 0;
    for (size_t i = 0; i < a.Size(); ++i) {
        if (a[i] == b[i]) continue;
        chosen = a[i] < b[i] ? first : second;
        return false;
    }
    return true;
}

void FillNumberingTables(RingParent& parent, const NumberingSlots& candidates, uint8_t letter) {
    // Entries past the end of the numbering are blanked, so nothing of a longer earlier numbering
    // remains in the table.
    auto write = [&](NumberingTable& table, const AtomText& numbering) {
        for (size_t k = 0; k < table.size(); ++k)
            table[k] = k < numbering.Size() ? LocantPair{numbering[k], letter} : LocantPair{};
    };
    write(parent.numberings[0], candidates[0]);
    size_t block = 1;
    for (; block < size_t(kNumberings) && !candidates[block].Empty(); ++block)
        write(parent.numberings[block], candidates[block]);
    // Tables left over from an earlier numbering are no longer live; the last
    // block keeps the counts that some classes store there.
    for (; block + 1 < size_t(kNumberings); ++block)
        parent.numberings[block] = NumberingTable{};
}

void SortDescending(int32_t* values, int count) {
    // A negative count is treated as zero, which keeps the range from running backwards.
    std::stable_sort(values, values + std::max(count, 0), [](int32_t a, int32_t b) { return a > b; });
}

// ReplacementElement gives the order of seniority: the first of its elements found among the atoms
// fills senior with all atoms of that element, and the search stops there. hetero collects every
// atom whose element is in the fixed table, whatever its rank.
void HeteroAtomSets(const AtomText& atoms, AtomSet& senior, AtomSet& hetero) {
    static constexpr uint8_t kHetero[] = {5,  7,  8,  9,  14, 15, 16, 17, 32, 33,
                                          34, 35, 50, 51, 52, 53, 80, 82, 83};
    const EngineState& s = Engine();
    senior.Clear();
    hetero.Clear();
    auto element = [&](int a) { return a >= 1 && a <= kMaxAtoms ? s.AtomElement[size_t(a)] : uint8_t(0); };
    for (int e = 1; e <= 19 && senior.Empty(); ++e)
        for (size_t i = 0; i < atoms.Size(); ++i)
            if (element(atoms[i]) == s.ReplacementElement[size_t(e)]) senior.Add(atoms[i]);
    for (size_t i = 0; i < atoms.Size(); ++i)
        if (std::find(std::begin(kHetero), std::end(kHetero), element(atoms[i])) != std::end(kHetero))
            hetero.Add(atoms[i]);
}

// Narrows the parent's numberings in two stages: lowest locants for all given atoms together, then
// for each element in ReplacementElement order while several are left. An empty atom set leaves
// the parent unchanged.
void ChooseNumbering(RingParent& parent, AtomSet& scratch, const AtomSet& atoms) {
    const EngineState& s = Engine();
    // The main table and the live alternatives: 16 candidates at most, so the
    // last block, which some classes use for counts, is never read as one.
    std::vector<NumberingTable> live{parent.numberings[0]};
    size_t blocks = 1;
    while (blocks < size_t(kNumberings - 1) && parent.numberings[blocks][0].number != 0)
        live.push_back(parent.numberings[blocks++]);
    if (atoms.EmptyOfAtoms()) return;

    KeepLowestPairs(parent, live, atoms);
    for (int e = 1; e <= 19 && live.size() > 1; ++e) {
        scratch.Clear();
        for (size_t i = 0; i < parent.atomList.Size(); ++i) {
            const int a = parent.atomList[i];
            if (a <= kMaxAtoms && atoms.Has(a) && s.AtomElement[size_t(a)] == s.ReplacementElement[size_t(e)])
                scratch.Add(a);
        }
        if (!scratch.EmptyOfAtoms()) KeepLowestPairs(parent, live, scratch);
    }
    // Survivors move to the front and the blocks they vacate are blanked, since a zero first
    // number ends the list of alternatives. With four live blocks and two survivors, blocks 2 and
    // 3 are cleared.
    for (size_t b = 0; b < blocks; ++b)
        parent.numberings[b] = b < live.size() ? live[b] : NumberingTable{};
    // When candidates still tie, alternatives keeps its value and the remaining tables stay
    // available.
    if (live.size() == 1) parent.alternatives = 0;
}

// Gives each atom a class value that depends on its surroundings, refined round by round. Bonds
// touching a cut atom are ignored. Equal values mean that refinement found no difference, which is
// not proof of symmetry. Values should be compared only within one result, as they depend on the
// number of rounds.
std::vector<uint64_t> ConstitutionalClasses(const AtomSet& cut, const AtomSet& marked) {
    const EngineState& s = Engine();
    const int n = s.AtomCount;
    std::vector<uint64_t> cls(size_t(n) + 1, 0);
    // The starting class packs mark, element and charge code into separate bits, so atoms
    // differing in any of these start apart.
    for (int a = 1; a <= n; ++a)
        cls[size_t(a)] = uint64_t(marked.Has(a)) << 16 | uint64_t(s.AtomElement[size_t(a)]) << 8 |
                         s.AtomChargeValence[size_t(a)];
    const auto count = [](std::vector<uint64_t> v) {
        std::sort(v.begin(), v.end());
        return std::unique(v.begin(), v.end()) - v.begin();
    };
    for (auto classes = count(cls);;) {
        std::vector<uint64_t> next(cls.size(), 0);
        for (int a = 1; a <= n; ++a) {
            std::vector<uint64_t> around;
            for (int b = 1; b <= n; ++b)
                if (Bond(a, b) && !cut.Has(a) && !cut.Has(b))
                    around.push_back(cls[size_t(b)] * 8 + uint64_t(BondOrderOf(Bond(a, b))));
            // The mixing below depends on order, so the neighbours are sorted first; otherwise
            // equivalent atoms would differ merely by how the input numbers their neighbours.
            std::sort(around.begin(), around.end());
            uint64_t h = cls[size_t(a)] * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
            for (uint64_t v : around)
                h = (h ^ v) * 0x100000001B3ull + (h >> 29);
            next[size_t(a)] = h;
        }
        const auto split = count(next);
        cls.swap(next);
        // Each round includes the atom's old class, so groups split but do not merge, short of a
        // hash collision, and an unchanged count means refinement is done. For three like atoms in
        // a row the count, including the unused slot 0, goes 2, 3, 3 and stops.
        if (split <= classes) break;
        classes = split;
    }
    return cls;
}

} // namespace tavlex
