// Ring-system classification and the pending bridged or spiro record.
#include "naming/RingClassification.h"

#include <algorithm>
#include <vector>

#include "naming/LocantServices.h"
#include "naming/PathServices.h"

namespace tavlex {

namespace {

// Out-of-range atom numbers, including 0 for "no atom", give element 0 instead of an index outside
// AtomElement.
uint8_t ElementOf(int atom) {
    return atom >= 1 && atom <= kMaxAtoms ? Engine().AtomElement[size_t(atom)] : uint8_t(0);
}

// The list comes out in ascending atom number, not in order around the ring, so code that needs
// ring order must walk the bonds.
AtomText AtomsOf(const AtomSet& set) {
    AtomText out;
    for (int a = 1; a <= kMaxAtoms; ++a)
        if (set.Has(a)) out.Push(uint8_t(a));
    return out;
}

int SharedCount(const AtomSet& a, const AtomSet& b) {
    int n = 0;
    for (int k = 1; k <= kMaxAtoms; ++k)
        n += a.Has(k) && b.Has(k);
    return n;
}

std::vector<int> RingNumbersOf(const SetPair& systemSets) {
    std::vector<int> out;
    for (int r = 1; r <= kMaxRings; ++r)
        if (systemSets.second.Has(r)) out.push_back(r);
    return out;
}

// Returns a reference, so an out-of-range number or a null slot falls back to a static empty set
// that outlives the call. Callers can then count or test atoms without a null check.
const AtomSet& RingAtomsOf(const std::array<SetPair*, kMaxRings + 1>& rings, int r) {
    static const AtomSet kEmpty;
    return r >= 1 && r <= kMaxRings && rings[size_t(r)] ? rings[size_t(r)]->first : kEmpty;
}

// The result is the element's rank in ReplacementElement, 1 to 19. Zero means the element is not
// listed, and callers treat such an atom as no heteroatom.
int ReplacementIndex(uint8_t element) {
    const EngineState& s = Engine();
    for (int e = 1; e <= 19; ++e)
        if (s.ReplacementElement[size_t(e)] == element) return e;
    return 0;
}

// Positions (1-based) of the atoms of the set in the ring order.
AtomText PositionsOf(const AtomText& order, const AtomSet& set) {
    // Scanning in ring order makes the positions ascend, so two results compare as locant sets.
    // With order 7, 3, 9, 5 and the set {3, 5} the result is 2, 4.
    AtomText out;
    for (size_t i = 0; i < order.Size(); ++i)
        if (set.Has(order[i])) out.Push(uint8_t(i + 1));
    return out;
}

// The ring order starting at the atom and going around through its first
// (second) neighbour of the list.
void TraversalsFrom(int start, const AtomText& ring, AtomText& first, AtomText& second) {
    first.Clear();
    second.Clear();
    std::vector<int> next;
    for (size_t i = 0; i < ring.Size(); ++i)
        if (ring[i] != start && Bond(start, ring[i])) next.push_back(ring[i]);
    // Both outputs stay empty here, and a walk that gets stuck gives a short one. The caller must
    // compare the sizes with the ring size before using them.
    if (next.size() < 2) return;
    for (int way = 0; way < 2; ++way) {
        AtomText& out = way == 0 ? first : second;
        AtomSet used;
        out.Push(uint8_t(start));
        // Marking the start as used keeps the walk from stepping back onto it, so it can only go
        // on around the ring.
        used.Add(start);
        int current = next[size_t(way)];
        while (current && out.Size() < ring.Size()) {
            out.Push(uint8_t(current));
            used.Add(current);
            int following = 0;
            for (size_t i = 0; i < ring.Size() && !following; ++i)
                if (!used.Has(ring[i]) && Bond(current, ring[i])) following = ring[i];
            current = following;
        }
    }
}

// Heteromonocycle key: halogen counts, the descriptor's element counts, then
// the heteroatom locants of the lowest numbering element by element.
void BuildHeteroMonocycleKey(RingParent& record, const RingSystemDescriptor& descriptor) {
    const EngineState& s = Engine();
    NamePart& key = record.name;
    key.Clear();
    for (uint8_t halogen : {uint8_t(9), uint8_t(17), uint8_t(35), uint8_t(53)}) {
        int n = 0;
        for (size_t i = 0; i < record.atomList.Size(); ++i)
            n += ElementOf(record.atomList[i]) == halogen;
        key.Push(uint8_t(n));
    }
    for (int k = 3; k < 18; ++k)
        key.Push(descriptor.key.bytes[size_t(k)]);

    AtomSet senior, hetero;
    senior.Clear();
    hetero.Clear();
    // The emptiness test runs between elements, not between atoms. The loop therefore stops after
    // the first listed element that occurs in the ring, with all its atoms collected.
    for (int e = 1; e <= 19 && senior.EmptyOfAtoms(); ++e)
        for (size_t i = 0; i < record.atomList.Size(); ++i)
            if (ElementOf(record.atomList[i]) == s.ReplacementElement[size_t(e)])
                senior.Add(record.atomList[i]);
    for (size_t i = 0; i < record.atomList.Size(); ++i)
        if (ReplacementIndex(ElementOf(record.atomList[i]))) hetero.Add(record.atomList[i]);

    std::vector<AtomText> candidates;
    for (size_t i = 0; i < record.atomList.Size(); ++i) {
        const int x = record.atomList[i];
        if (!senior.Has(x)) continue;
        AtomText a, b;
        TraversalsFrom(x, record.atomList, a, b);
        if (a.Size() != record.atomList.Size() || b.Size() != record.atomList.Size()) continue;
        // Atom x is at position 1 in both directions and cannot decide between them, so only the
        // other heteroatoms are compared. On a tie both directions stay as candidates for the
        // later rounds.
        AtomSet others = hetero;
        others.Remove(x);
        const int order = CompareTexts(PositionsOf(a, others), PositionsOf(b, others));
        if (order <= 0 && candidates.size() < size_t(kMaxChain)) candidates.push_back(a);
        if (order >= 0 && candidates.size() < size_t(kMaxChain)) candidates.push_back(b);
    }
    // Without a complete traversal the key ends after the counts and carries no locants.
    if (candidates.empty()) return;
    // Filters in two passes: find the lowest position list for the set, then keep each candidate
    // that equals it. At least one candidate survives, so candidates[0] stays valid afterwards.
    auto keepLowest = [&](const AtomSet& set) {
        if (candidates.size() < 2) return;
        AtomText lowest = PositionsOf(candidates[0], set);
        for (const AtomText& c : candidates)
            if (CompareTexts(PositionsOf(c, set), lowest) < 0) lowest = PositionsOf(c, set);
        std::vector<AtomText> kept;
        for (const AtomText& c : candidates)
            if (CompareTexts(PositionsOf(c, set), lowest) == 0) kept.push_back(c);
        candidates.swap(kept);
    };
    // All heteroatoms together come before single elements, so a numbering that favours one
    // element cannot win if it raises the combined locants. The elements then break ties in table
    // order.
    keepLowest(hetero);
    for (int e = 1; e <= 19 && candidates.size() > 1; ++e) {
        AtomSet of;
        for (size_t i = 0; i < record.atomList.Size(); ++i)
            if (ElementOf(record.atomList[i]) == s.ReplacementElement[size_t(e)]) of.Add(record.atomList[i]);
        if (!of.EmptyOfAtoms()) keepLowest(of);
    }
    // Candidates still tied here have the same positions for each listed element, so taking the
    // first gives the same key as any other.
    const AtomText& numbering = candidates[0];
    for (int e = 1; e <= 19; ++e)
        for (size_t p = 0; p < numbering.Size(); ++p)
            if (ElementOf(numbering[p]) == s.ReplacementElement[size_t(e)]) key.Push(uint8_t(p + 1));
}

// A path from one fusion atom to the other through the private atoms of a ring.
AtomText RingPath(int from, int to, const AtomSet& ring, const AtomSet& other) {
    AtomText path;
    path.Push(uint8_t(from));
    int previous = 0;
    int current = from;
    while (current != to && path.Size() < kMaxChain) {
        int next = 0;
        for (int c = 1; c <= kMaxAtoms && !next; ++c) {
            if (c == previous || c == current || !ring.Has(c) || !Bond(current, c)) continue;
            // The fusion atoms are bonded to each other, so without this test the path could end
            // after one step and miss the private atoms.
            if (current == from && c == to) continue; // not the fusion bond itself
            if (c != to && other.Has(c)) continue;
            next = c;
        }
        // A dead end returns a path that does not finish at the target atom.
        if (!next) break;
        path.Push(uint8_t(next));
        previous = current;
        current = next;
    }
    return path;
}

int PositionInList(const AtomText& list, int atom) {
    for (size_t i = 0; i < list.Size(); ++i)
        if (list[i] == atom) return int(i);
    return -1;
}

void Reverse(AtomText& t) {
    for (size_t i = 0, k = t.Size(); i + 1 < k; ++i, --k)
        std::swap(t.At(i), t.At(k - 1));
}

// Writes one numbering into the table, whose slots run parallel to atomList. The paths p and q are
// changed in place and carry their swapped or reversed state into the next call, so the order of
// calls decides which numbering each table receives.
void NumberFusedBicycle(int j, int k, const AtomText& atomList, AtomText& p, AtomText& q, bool swap,
                        bool reverse, NumberingTable& numbering) {
    if (j == k && swap) std::swap(p, q);
    // Makes p the path of the smaller ring, which has j private atoms plus the two fusion atoms.
    // With j = 3 and k = 4, a p of 6 atoms exceeds 5 and is swapped; on later calls it has 5 and
    // stays.
    if (j < k && p.Size() > size_t(j + 2)) std::swap(p, q);
    const size_t m = p.Size(), n = q.Size();
    auto put = [&](int atom, int number, uint8_t letter) {
        const int at = PositionInList(atomList, atom);
        if (at >= 0 && at < kMaxChain) numbering[size_t(at)] = LocantPair{uint8_t(number), letter};
    };
    // Numbers fall along p and rise along q. For j = k = 4, p gets 4 with the fusion letter, then
    // 4, 3, 2, 1, then 8 with the fusion letter, and the inner atoms of q get 5 to 8.
    if (m >= 2) {
        put(p[0], j, kFusionLetter);
        for (size_t i = 1; i + 1 < m; ++i)
            put(p[i], j - int(i) + 1, kFusedBlankLetter);
        put(p[m - 1], j + k, kFusionLetter);
    }
    for (size_t i = 1; i + 1 < n; ++i)
        put(q[i], j + int(i), kFusedBlankLetter);
    // Turning both paths together keeps their ends matched and makes the next call number from the
    // other fusion atom.
    if (reverse) {
        Reverse(p);
        Reverse(q);
    }
}

// Needs the name and numberings that ClassifyFusedBicycle has already filled in, since it builds
// on both.
void BuildFusedHeteroKey(RingParent& record) {
    const EngineState& s = Engine();
    AtomSet senior, hetero, scratch;
    HeteroAtomSets(record.atomList, senior, hetero);
    ChooseNumbering(record, scratch, hetero);
    // A zero number in the first slot of the second table means that no second numbering is in
    // use.
    if (record.numberings[1][0].number == 0) record.alternatives = 0;
    NamePart key;
    key.Push('T');
    key.Append(record.name);
    for (int e = 1; e <= 19; ++e)
        for (size_t i = 0; i < record.atomList.Size(); ++i) {
            const uint8_t element = ElementOf(record.atomList[i]);
            if (element != s.ReplacementElement[size_t(e)]) continue;
            const LocantPair l = record.numberings[0][i];
            // Inserting at the front in reverse makes each entry read element, number, letter.
            // Later entries land before earlier ones, so the first listed element ends up next to
            // the 'T', which is followed by the parent name.
            key.Insert(0, l.letter);
            key.Insert(0, l.number);
            key.Insert(0, element);
        }
    record.name = key;
}

// Expects two rings that share two atoms, with j the smaller and k the larger count of private
// atoms.
void ClassifyFusedBicycle(RingParent& record, const SetPair& systemSets,
                          const std::array<SetPair*, kMaxRings + 1>& rings, int j, int k) {
    record.name = FusedBicycleName(j, k);
    const std::vector<int> numbers = RingNumbersOf(systemSets);
    const AtomSet& r1 = RingAtomsOf(rings, numbers[0]);
    const AtomSet& r2 = RingAtomsOf(rings, numbers[1]);
    int x = 0, y = 0;
    for (size_t i = 0; i < record.atomList.Size(); ++i) {
        const int a = record.atomList[i];
        if (!r1.Has(a) || !r2.Has(a)) continue;
        if (!x)
            x = a;
        else if (!y)
            y = a;
    }
    for (int t = 0; t < 4; ++t)
        for (size_t i = 0; i < record.atomList.Size(); ++i)
            record.numberings[size_t(t)][i].letter = kFusedBlankLetter;
    // Both paths run from x to y, so p[0] and q[0] are the same fusion atom. The numbering relies
    // on this: q[1] receives j + 1, the number that follows the one on p[0].
    AtomText p = RingPath(x, y, r1, r2);
    AtomText q = RingPath(x, y, r2, r1);
    const int last = p.Size() ? p[p.Size() - 1] : 0;
    if (q.Size() && q[0] != p[0] && last) Reverse(q);
    // The first two tables hold the two directions. Each call reverses the paths at its end, so
    // after the second they are back in their first direction.
    NumberFusedBicycle(j, k, record.atomList, p, q, false, true, record.numberings[0]);
    NumberFusedBicycle(j, k, record.atomList, p, q, false, true, record.numberings[1]);
    // Rings of equal size can also trade places, which gives two more numberings. The first call
    // swaps the paths and the second must not, because the swap is still in effect.
    if (j == k) {
        NumberFusedBicycle(j, k, record.atomList, p, q, true, true, record.numberings[2]);
        NumberFusedBicycle(j, k, record.atomList, p, q, false, false, record.numberings[3]);
    }
}

} // namespace

// Expects j <= k, since the special names are matched with the smaller ring first. The pair 3, 4
// builds "cyclopentacyclohexene" and becomes "indene", while 4, 3 would give "benzocyclopentene".
NamePart FusedBicycleName(int j, int k) {
    const EngineState& s = Engine();
    auto numeral = [&](int n) {
        return n >= 1 && n <= 44 ? s.NumeralPrefix[size_t(n)].Str() : std::string();
    };
    std::string name;
    if (j == k) {
        // Each ring has its private atoms plus two fusion atoms, hence j + 2. For j = k = 4 this
        // builds "hexalene", which is replaced by the common name.
        name = numeral(j + 2) + "lene";
        if (name == "hexalene") name = "naphthalene";
    } else {
        std::string first = "cyclo" + numeral(j + 2);
        if (first == "cyclohexa") first = "benzo";
        std::string second = "cyclo" + numeral(k + 2);
        // Drops the final vowel of the numeral before "ene". The string starts with "cyclo", so it
        // is not empty even when the numeral is.
        second.pop_back();
        name = first + second + "ene";
        if (name == "cyclopentacycloheptene") name = "azulene";
        if (name == "cyclopentacyclohexene") name = "indene";
    }
    NamePart out;
    out.Assign(name);
    return out;
}

// Collects the atoms with at least threshold neighbours inside the system. With threshold 4 it
// also decides whether they are spiro atoms, and may set count to 0 while junctions keeps its
// atoms. Callers must therefore go by count, not by the set.
void FindJunctionAtoms(const SetPair& systemSets, const std::array<SetPair*, kMaxRings + 1>& rings,
                       int& count, AtomSet& junctions, int threshold) {
    junctions.Clear();
    count = 0;
    const AtomSet& atoms = systemSets.first;
    for (int a = 1; a <= kMaxAtoms; ++a) {
        if (!atoms.Has(a)) continue;
        int neighbours = 0;
        for (int b = 1; b <= kMaxAtoms; ++b)
            neighbours += b != a && atoms.Has(b) && Bond(a, b) != 0;
        if (neighbours >= threshold) {
            junctions.Add(a);
            ++count;
        }
    }
    if (threshold != 4 || count == 0) return;
    const std::vector<int> numbers = RingNumbersOf(systemSets);
    for (int a = 1; a <= kMaxAtoms; ++a) {
        if (!junctions.Has(a)) continue;
        int in = 0;
        for (int r : numbers)
            in += RingAtomsOf(rings, r).Has(a);
        // One candidate that lies in fewer than three rings is enough to keep the whole count.
        if (in < 3) return; // a true spiro atom
    }
    // A single atom common to three rings still counts if one of them meets each of the other two
    // in that atom alone.
    if (count == 1 && numbers.size() >= 3) {
        for (size_t v = 0; v < 3; ++v) {
            int others[2], n = 0;
            for (size_t w = 0; w < 3; ++w)
                if (w != v) others[n++] = numbers[w];
            const AtomSet& ring = RingAtomsOf(rings, numbers[v]);
            if (SharedCount(ring, RingAtomsOf(rings, others[0])) == 1 &&
                SharedCount(ring, RingAtomsOf(rings, others[1])) == 1)
                return;
        }
    }
    count = 0;
}

// Returns 1 once a record is on one of the two parent lists, or 0 with ErrorCode set and no record
// added.
uint8_t ClassifyRingSystem(const RingSystemDescriptor& descriptor, const SetPair& systemSets,
                           int systemNumber, const std::array<SetPair*, kMaxRings + 1>& rings) {
    EngineState& s = Engine();
    const int ringCount = descriptor.key.bytes[0];
    const bool carbon = descriptor.key.bytes[1] == descriptor.key.bytes[2];
    uint8_t ringClass = 0;
    int shared = 0, j = 0, k = 0;
    AtomSet junctions;
    if (ringCount <= 1) {
        // The limit is inclusive: a value of 10 gives the small class and 11 the large one.
        ringClass = carbon                         ? kCarbocycle
                    : descriptor.key.bytes[1] > 10 ? kLargeHeteroMonocycle
                                                   : kSmallHeteroMonocycle;
    } else if (ringCount == 2) {
        const std::vector<int> numbers = RingNumbersOf(systemSets);
        if (numbers.size() < 2) {
            s.ErrorCode = 250;
            return 0;
        }
        const AtomSet& r1 = RingAtomsOf(rings, numbers[0]);
        const AtomSet& r2 = RingAtomsOf(rings, numbers[1]);
        shared = SharedCount(r1, r2);
        // These are the atoms private to each ring. Two six-membered rings sharing two atoms give
        // j = k = 4; rings of five and six sharing one give j = 4 and k = 5.
        const int a = r1.Count() - shared, b = r2.Count() - shared;
        j = std::min(a, b);
        k = std::max(a, b);
        ringClass = shared == 1 ? (carbon ? kSpiro : kHeteroSpiro)
                                : (carbon ? kBridgedBicycle : kBridgedHeteroBicycle);
        // Two shared atoms suggest fusion, but only if the smaller ring has at least five atoms.
        // With j = 2, a four-membered ring, the system keeps its bridged class.
        if (shared == 2 && j > 2) {
            bool pending = false;
            if (ringClass == kBridgedHeteroBicycle) {
                const AtomSet& smaller = a <= b ? r1 : r2;
                const AtomSet& larger = a <= b ? r2 : r1;
                auto hasHetero = [&](const AtomSet& ring) {
                    for (int x = 1; x <= kMaxAtoms; ++x)
                        if (ring.Has(x) && ElementOf(x) != 6) return true;
                    return false;
                };
                // Shared atoms belong to both sets, so a heteroatom at a fusion position makes
                // both flags true. With j = 3 and k = 10 the system is pending only if the smaller
                // ring alone has a heteroatom. A pending system keeps the bridged hetero class.
                const bool h1 = hasHetero(smaller), h2 = hasHetero(larger);
                if ((j >= 3 && j <= 8 && (h1 || h2) && k >= 3 && k <= 8) || (h1 && !h2 && j >= 3 && j <= 8))
                    pending = true;
            }
            // The system's own test decides: a flag left raised by an earlier
            // system must not keep a later one from its fused class.
            if (pending)
                s.HeteroFusionPending = 1;
            else
                ringClass = ringClass == kBridgedBicycle ? kFusedBicycle : kFusedHeteroBicycle;
        }
    } else if (ringCount == 3) {
        int n = 0;
        FindJunctionAtoms(systemSets, rings, n, junctions, 4);
        if (n == 2) {
            ringClass = carbon ? kDispiro : kHeteroDispiro;
        } else if (n == 0) {
            const std::vector<int> numbers = RingNumbersOf(systemSets);
            int large = 0;
            for (int r : numbers)
                large += RingAtomsOf(rings, r).Count() > 4;
            // Picks the ring that touches the most others. In a row of three rings the middle one
            // scores 2 and the ends 1. On a tie the lowest ring number wins, and the start value
            // of -1 ensures that a ring is chosen.
            int central = 0, bestShares = -1;
            for (int r : numbers) {
                int shares = 0;
                for (int o : numbers)
                    shares += o != r && SharedCount(RingAtomsOf(rings, r), RingAtomsOf(rings, o)) > 0;
                if (shares > bestShares) {
                    bestShares = shares;
                    central = r;
                }
            }
            bool orthoToAll = true;
            for (int o : numbers)
                if (o != central && SharedCount(RingAtomsOf(rings, central), RingAtomsOf(rings, o)) != 2)
                    orthoToAll = false;
            // Only the flag is raised; the record is still classed as a bridged tricycle below.
            if (large > 1 && orthoToAll) s.TricycleFusionPending = 1;
            ringClass = carbon ? kBridgedTricycle : kBridgedHeteroTricycle;
            // The second search, with threshold 3, replaces the junction set of the first, so the
            // record gets the branching atoms of the bridged system.
            FindJunctionAtoms(systemSets, rings, n, junctions, 3);
        } else {
            s.ErrorCode = 240;
            return 0;
        }
    } else {
        s.ErrorCode = 250;
        return 0;
    }

    RingParent record;
    record.system = uint8_t(systemNumber);
    record.alternatives = ringClass == kFusedBicycle || ringClass == kFusedHeteroBicycle;
    record.mancude =
        ringClass == kSmallHeteroMonocycle || ringClass == kFusedBicycle || ringClass == kFusedHeteroBicycle;
    // The junction search ran only for three rings, so the atom shared by the two spiro rings is
    // collected here.
    if (ringClass == kSpiro || ringClass == kHeteroSpiro) {
        const std::vector<int> numbers = RingNumbersOf(systemSets);
        for (int a = 1; a <= kMaxAtoms; ++a)
            if (RingAtomsOf(rings, numbers[0]).Has(a) && RingAtomsOf(rings, numbers[1]).Has(a))
                junctions.Add(a);
    }
    // This range test, like the one before the pending list, depends on the order of the ring
    // class constants.
    if (ringClass >= kBridgedTricycle && ringClass <= kHeteroDispiro) record.junctionAtoms = junctions;
    if (ringClass == kSpiro || ringClass == kHeteroSpiro) record.junctionAtoms = junctions;
    record.chargedAtom = systemSets.first.Has(s.ChargedAtom) ? s.ChargedAtom : 0;
    record.ringClass = ringClass;
    // Slot i of each atom numbering belongs to atomList[i], so the list must not be reordered once
    // numberings are written.
    record.atomList = AtomsOf(systemSets.first);
    for (size_t i = 0; i < record.atomList.Size(); ++i)
        record.numberings[0][i].letter = kBlankLetter;
    if (ringClass == kBridgedBicycle || ringClass == kBridgedHeteroBicycle || ringClass == kSpiro ||
        ringClass == kHeteroSpiro) {
        // The last table is used as storage for three counts, not as a numbering. Spiro rings of
        // five and six atoms store 1, 4, 5.
        NumberingTable& counts = record.numberings[kNumberings - 1];
        counts[0].number = uint8_t(shared);
        counts[1].number = uint8_t(j);
        counts[2].number = uint8_t(k);
    }
    // With several ring systems these classes wait on FusedParentList until
    // CommitPendingRingParent. The early return skips the bond counts, which are taken at that
    // point instead.
    if (ringClass >= kBridgedBicycle && ringClass <= kHeteroDispiro && s.RingSystemCount > 1) {
        s.NamePartFlag = 0;
        AppendRingParent(s.FusedParentList, record);
        return 1;
    }
    BondCounts counts;
    CountBondOrders(systemSets.first, counts);
    record.singleBonds = uint8_t(counts[1]);
    record.doubleBonds = uint8_t(counts[2]);
    record.tripleBonds = uint8_t(counts[3]);
    if (ringClass == kSmallHeteroMonocycle || ringClass == kLargeHeteroMonocycle)
        BuildHeteroMonocycleKey(record, descriptor);
    if (ringClass == kFusedBicycle || ringClass == kFusedHeteroBicycle) {
        // The name and numberings must exist before the hetero key is built, because that step
        // wraps the name and reads the chosen locants.
        ClassifyFusedBicycle(record, systemSets, rings, j, k);
        if (ringClass == kFusedHeteroBicycle) BuildFusedHeteroKey(record);
    }
    record.secondName.Clear();
    AppendRingParent(s.RingParentList, record);
    return 1;
}

// Moves the head of the pending list to RingParentList and frees the whole list. With nothing
// pending it does nothing.
void CommitPendingRingParent() {
    EngineState& s = Engine();
    RingParent* pending = s.FusedParentList;
    if (!pending) return;
    for (size_t i = 0; i < pending->atomList.Size(); ++i)
        pending->numberings[0][i].letter = kBlankLetter;
    // Clears the first number of each alternative table but stops before the last one, which holds
    // the ring counts.
    for (int b = 1; b < kNumberings - 1; ++b)
        pending->numberings[size_t(b)][0].number = 0;
    // If the system number is out of range or its set is absent, the bond counts stay as they
    // were.
    if (pending->system >= 1 && pending->system <= kMaxRings && s.RingSystems[pending->system]) {
        BondCounts counts;
        CountBondOrders(s.RingSystems[pending->system]->first, counts);
        pending->singleBonds = uint8_t(counts[1]);
        pending->doubleBonds = uint8_t(counts[2]);
        pending->tripleBonds = uint8_t(counts[3]);
    }
    pending->alternatives = 0;
    pending->ambiguous = 0;
    AppendRingParent(s.RingParentList, *pending);
    // The link must be read before the delete, as it is gone with the record.
    RingParent* rest = pending->next;
    delete pending;
    s.FusedParentList = nullptr;
    // Further pending records are freed without being added, so one call passes on a single
    // parent.
    while (rest) {
        RingParent* next = rest->next;
        delete rest;
        rest = next;
    }
}

} // namespace tavlex
