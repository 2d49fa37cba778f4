// Topological symmetry classes of the heavy atoms by iterative refinement,
// diastereotopic methyl groups kept apart, and the averaging of the shifts of
// equivalent observed atoms as a "symmetry correction".
#include "nmr/NmrAtomCodes.h"
#include "nmr/NmrPrediction.h"
#include "nmr/NmrStatus.h"

#include <algorithm>

namespace {

// Refinement packs neighbour ranks into one key with a factor of 100 between them, so it gives up
// once there are this many classes.
constexpr int kMaxClasses = 100;

struct Keyed {
    int16_t atom;
    int32_t key;
};

// The records in ascending key order, each new one before the first that is
// equal or larger.
std::vector<Keyed> SortedKeys(const std::vector<int32_t>& keys) {
    // Inserting each record before the first equal or larger one leaves
    // equal keys in reverse order of insertion: a stable sort of the records
    // taken backwards.
    std::vector<Keyed> list;
    // With keys 5, 3, 5 the atoms come out in the order 1, 2, 0.
    list.reserve(keys.size());
    for (size_t i = keys.size(); i-- > 0;)
        list.push_back(Keyed{int16_t(i), keys[i]});
    std::stable_sort(list.begin(), list.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    return list;
}

// Ranks along the list (2 for the first key); returns the number of classes.
int Rank(const std::vector<Keyed>& list, std::vector<int>& rank) {
    // Starting at 1 makes the first key raise the rank to 2. Sorted keys 3, 5, 5 give the ranks 2,
    // 3, 3 and the result 2.
    int current = 1;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i == 0 || list[i].key != list[i - 1].key) ++current;
        rank[size_t(list[i].atom)] = current;
    }
    return current - 1;
}

// Takes a carbon of class 100 with at most one hydrogen as a stereocentre when no two of its
// neighbours share a symmetry class. It reads the classes stored in the graph, so they must be up
// to date.
bool IsStereocentre(const NmrGraph& graph, int16_t m) {
    const NmrGraphAtom& a = graph.atoms[size_t(m)];
    if (a.code != kNmrCodeC || a.hydrogens > 1 || a.conjugation != 100) return false;
    for (int i = 0; i < a.neighbourCount; ++i)
        for (int j = i + 1; j < a.neighbourCount; ++j)
            if (graph.atoms[size_t(a.neighbours[i])].symmetry ==
                graph.atoms[size_t(a.neighbours[j])].symmetry)
                return false;
    return true;
}

// Whether the two methyls on c are diastereotopic.
bool Separated(const NmrGraph& graph, int16_t c, int16_t m1, int16_t m2) {
    const NmrGraphAtom& C = graph.atoms[size_t(c)];
    if (C.code != kNmrCodeC) return false;
    if (C.conjugation >= 200) {
        int16_t d = -1;
        // Only a real double bond counts. An aromatic carbon has no bond of order 2 and its
        // methyls stay equivalent.
        for (int j = 0; j < C.neighbourCount; ++j)
            if (C.orders[j] == 2) d = C.neighbours[j];
        if (d < 0) return false;
        const NmrGraphAtom& D = graph.atoms[size_t(d)];
        // A nitrogen partner needs a second neighbour besides c, which lies nearer to one methyl
        // than to the other.
        if (D.code == kNmrCodeN) return D.neighbourCount == 2;
        if (D.code != kNmrCodeC) return false;
        // With one hydrogen on the far carbon its two sides differ; with three neighbours, c being
        // one of them, all three classes must differ.
        if (D.hydrogens == 1) return true;
        if (D.neighbourCount != 3) return false;
        const int16_t s0 = graph.atoms[size_t(D.neighbours[0])].symmetry;
        const int16_t s1 = graph.atoms[size_t(D.neighbours[1])].symmetry;
        const int16_t s2 = graph.atoms[size_t(D.neighbours[2])].symmetry;
        return s0 != s1 && s1 != s2 && s0 != s2;
    }
    if (C.hydrogens >= 2) return false;
    for (int i = 0; i < C.neighbourCount; ++i)
        for (int j = i + 1; j < C.neighbourCount; ++j) {
            const int16_t a = C.neighbours[i], b = C.neighbours[j];
            if (graph.atoms[size_t(a)].symmetry != graph.atoms[size_t(b)].symmetry) continue;
            // Any equivalent pair other than the two methyls ends the test. In a tert-butyl group
            // the third methyl forms such a pair, so none of the three is separated.
            if (!((a == m1 && b == m2) || (a == m2 && b == m1))) return false;
        }
    // Breadth-first search for a stereocentre one to three bonds away from c. The carbon c has
    // distance 0 and does not count itself.
    std::vector<int> distance(size_t(graph.AtomCount()), -1);
    std::vector<int16_t> queue{c};
    distance[size_t(c)] = 0;
    for (size_t q = 0; q < queue.size(); ++q) {
        const int16_t m = queue[q];
        if (distance[size_t(m)] >= 1 && IsStereocentre(graph, m)) return true;
        if (distance[size_t(m)] >= 3) continue;
        const NmrGraphAtom& atom = graph.atoms[size_t(m)];
        for (int j = 0; j < atom.neighbourCount; ++j) {
            const int16_t n = atom.neighbours[j];
            if (distance[size_t(n)] >= 0) continue;
            distance[size_t(n)] = distance[size_t(m)] + 1;
            queue.push_back(n);
        }
    }
    return false;
}

// Separated and IsStereocentre read the classes from the graph and not from the rank vector, so
// the ranks are copied over after each ranking.
void SetClasses(NmrGraph& graph, const std::vector<int>& rank) {
    for (size_t i = 0; i < graph.atoms.size(); ++i)
        graph.atoms[i].symmetry = int16_t(rank[i]);
}

} // namespace

// Works in three stages: classes are refined until stable, diastereotopic methyls are split, and
// the estimates within each remaining class are averaged. It returns early when every atom has its
// own class, as there is nothing to average, or when there are too many classes.
int16_t NMR_TopologicalSymmetry(NmrRun& run) {
    NmrGraph& graph = run.graph;
    const size_t n = graph.atoms.size();
    if (n == 0) return kNmrOk;
    std::vector<int32_t> keys(n);
    for (size_t i = 0; i < n; ++i) {
        const NmrGraphAtom& a = graph.atoms[i];
        // The starting key puts each property in its own decimal range. With both ring values 0,
        // three hydrogens and one neighbour give 13000 plus the code part.
        keys[i] = a.smallestRing + 10 * a.ringCount + 1000 * a.hydrogens + 10000 * a.neighbourCount +
                  100000 * a.code;
    }
    std::vector<int> rank(n);
    int classes = Rank(SortedKeys(keys), rank);
    SetClasses(graph, rank);
    if (size_t(classes) == n) return kNmrOk;
    if (classes >= kMaxClasses) return kNmrNoteSymmetry;
    while (true) {
        for (size_t i = 0; i < n; ++i) {
            const NmrGraphAtom& a = graph.atoms[i];
            int r[kNmrMaxNeighbours];
            for (int j = 0; j < a.neighbourCount; ++j)
                r[j] = rank[size_t(a.neighbours[j])];
            // Sorting makes the key independent of the order in which the neighbours are stored.
            // An atom of rank 3 with neighbours of rank 5 and 2 gets 2 + 500 + 300000000 =
            // 300000502.
            std::sort(r, r + a.neighbourCount);
            uint32_t value = 0;
            const uint32_t weights[4] = {1u, 100u, 10000u, 1000000u};
            for (int j = 0; j < a.neighbourCount && j < 4; ++j)
                value += uint32_t(r[j]) * weights[j];
            // The sum is unsigned because a rank of 22 already takes it past the int32_t range.
            // The stored key can be negative, and equal sums still give equal keys.
            value += 100000000u * uint32_t(rank[i]);
            keys[i] = int32_t(value);
        }
        std::vector<int> next(n);
        const int refined = Rank(SortedKeys(keys), next);
        rank = next;
        SetClasses(graph, rank);
        if (refined >= kMaxClasses) return kNmrNoteSymmetry;
        // A round that leaves the number of classes unchanged ends the refinement.
        if (refined == classes) break;
        classes = refined;
    }
    if (size_t(classes) == n) return kNmrOk;

    for (size_t i = 0; i < n; ++i) {
        // Within one class, atoms whose estimates have a kind above 2 stay together only if their
        // sums are equal too, so such estimates are not averaged when they differ.
        keys[i] = 10000 * rank[i];
        if (const NmrEstimate* e = graph.EstimateOf(int16_t(i)); e && e->kind > 2) keys[i] += e->sum;
    }
    std::vector<Keyed> list = SortedKeys(keys);
    // The changes go into a copy, so the pairs are still found by the unchanged keys in list.
    std::vector<int32_t> finalKeys = keys;
    int separations = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const NmrGraphAtom& methyl = graph.atoms[size_t(list[i].atom)];
        if (methyl.code != kNmrCodeC || methyl.hydrogens != 3 || methyl.neighbourCount < 1) continue;
        const int16_t c = methyl.neighbours[0];
        for (size_t j = i + 1; j < list.size() && list[j].key == list[i].key; ++j) {
            const NmrGraphAtom& other = graph.atoms[size_t(list[j].atom)];
            if (other.neighbourCount < 1 || other.neighbours[0] != c) continue;
            if (!Separated(graph, c, list[i].atom, list[j].atom)) continue;
            ++separations;
            // The growing offset keeps the pairs apart from each other as well. Two pairs with the
            // key 50000 become 50001 and 49999, then 50002 and 49998, which makes four classes.
            finalKeys[size_t(list[i].atom)] += separations;
            finalKeys[size_t(list[j].atom)] -= separations;
        }
    }
    list = SortedKeys(finalKeys);
    classes = Rank(list, rank);
    SetClasses(graph, rank);
    if (size_t(classes) >= n) return kNmrOk;

    const int16_t note = NMR_NewNote(run, "symmetry correction", 0);
    for (size_t i = 0; i < list.size();) {
        // The list is sorted by finalKeys, so each class is one unbroken run from i to end.
        size_t end = i;
        while (end < list.size() && list[end].key == list[i].key)
            ++end;
        // The first estimates of the group's atoms are averaged among
        // themselves, the second ones (the other hydrogen of a CH2 placed
        // axial or trans) among themselves.
        for (const bool second : {false, true}) {
            std::vector<NmrEstimate*> group;
            for (size_t k = i; k < end; ++k) {
                NmrEstimate* e = second ? graph.SecondEstimate(list[k].atom) : graph.EstimateOf(list[k].atom);
                if (e && e->sum != kNmrNoValue) group.push_back(e);
            }
            if (group.size() < 2) continue;
            long total = 0;
            for (const NmrEstimate* e : group)
                total += e->sum;
            // Integer division drops the remainder: 128 and 131 give 129, noted as changes of +1
            // and -2. An estimate already at the mean gets no entry.
            const int16_t mean = int16_t(total / long(group.size()));
            for (NmrEstimate* e : group) {
                if (e->sum == mean) continue;
                const int16_t change = int16_t(mean - e->sum);
                e->sum = mean;
                int free = -1;
                // Entry 0 holds the base value, so the search starts at 1. If no entry is free,
                // the last one is overwritten.
                for (int k = 1; k < kNmrEstimateEntries && free < 0; ++k)
                    if (e->entries[k].id == -1) free = k;
                e->entries[free >= 0 ? free : kNmrEstimateEntries - 1] = {note, change};
            }
        }
        i = end;
    }
    return kNmrOk;
}
