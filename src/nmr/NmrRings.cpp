/*
 * Finds the rings of an atom graph by a depth-first walk, then uses them to mark aromatic rings
 * and to place the hydrogens of six-membered rings drawn as a chair. NMR_PerceiveRings runs the
 * sequence on a molecule graph, and its later steps read what the earlier ones wrote into the
 * atoms. The walk keeps its path and ring keys in buffers of the thread, so two walks on one
 * thread must not overlap. Ring atoms are stored in walk order: neighbours in the list, and the
 * last and first, are bonded, which the aromatic and chair steps rely on.
 */
#include "nmr/NmrRings.h"

#include "nmr/NmrStatus.h"

#include <algorithm>
#include <cmath>

namespace {

// Moves of one walk before it counts as too complex; far above what a drawn
// structure of a thousand atoms needs.
constexpr long kWorkBudget = 20'000'000;

// The buffers of the walks: a thread walks the rings of many small graphs
// one after another (the definitions of a data file, the rows of a table), and
// they stay for the next walk.
struct WalkState {
    // For k > 0, cursor[k] is the 1-based place of path[k] in the neighbour list of path[k - 1];
    // both vectors grow and shrink together.
    std::vector<int16_t> path, cursor;
    std::vector<int> visits;
    std::vector<uint8_t> inRing;
    std::vector<std::vector<int16_t>> keys; // the first keyCount are the store's
    std::vector<int16_t> key;
};

WalkState& Buffers() {
    thread_local WalkState state;
    return state;
}

// The rings found, each kept once per set of atoms (its sorted atoms are its
// key). The key of the ring last asked about stays in a buffer of the store.
class RingStore {
public:
    RingStore(std::vector<NmrRing>& rings, WalkState& state) : m_rings(rings), m_state(state) {
        for (const NmrRing& ring : rings) {
            KeyOf(ring.atoms.begin(), ring.atoms.end());
            KeepKey();
        }
    }

    // Whether the ring of these atoms is kept; its key is made either way.
    bool Contains(std::vector<int16_t>::const_iterator begin, std::vector<int16_t>::const_iterator end) {
        KeyOf(begin, end);
        const auto kept = m_state.keys.begin() + std::ptrdiff_t(m_keyCount);
        return std::find(m_state.keys.begin(), kept, m_state.key) != kept;
    }
    // Keeps the ring last asked about with Contains (and not kept).
    void AddLastAsked(std::vector<int16_t>::const_iterator begin, std::vector<int16_t>::const_iterator end) {
        // Stores the key that Contains left behind, so no other question may come between the two
        // calls.
        KeepKey();
        m_rings.push_back(NmrRing{std::vector<int16_t>(begin, end)});
    }
    size_t Count() const { return m_rings.size(); }

private:
    void KeyOf(std::vector<int16_t>::const_iterator begin, std::vector<int16_t>::const_iterator end) {
        // The same ring met from another atom or in the other direction, such as 3 4 5 and 5 4 3,
        // sorts to one key.
        m_state.key.assign(begin, end);
        std::sort(m_state.key.begin(), m_state.key.end());
    }
    void KeepKey() {
        if (m_keyCount < m_state.keys.size())
            m_state.keys[m_keyCount].assign(m_state.key.begin(), m_state.key.end());
        else
            m_state.keys.push_back(m_state.key);
        ++m_keyCount;
    }

    std::vector<NmrRing>& m_rings;
    WalkState& m_state;
    size_t m_keyCount = 0;
};

// Follows the paths from start, stepping forward until an atom repeats or has no neighbours, then
// trying the next neighbour of the atom before. Path 0 1 2 3 1 closes at atom 1: top is 4, the
// earlier 1 stands at index 1, and the ring is 1 2 3. The work count is shared by all starts of
// one call, so the budget covers them together.
NmrRingWalk WalkFrom(const std::vector<NmrRingAtomView>& atoms, int16_t start, size_t pathLimit,
                     size_t maxRings, RingStore& store, std::vector<uint8_t>& inRing, long& work,
                     WalkState& state) {
    std::vector<int16_t>& path = state.path;
    std::vector<int16_t>& cursor = state.cursor;
    std::vector<int>& visits = state.visits;
    path.assign(1, start);
    cursor.assign(1, 1);
    visits.assign(atoms.size(), 0);
    visits[size_t(start)] = 1;
    bool forward = atoms[size_t(start)].neighbourCount > 0;
    while (true) {
        if (++work > kWorkBudget) return NmrRingWalk::TooMuchWork;
        if (forward) {
            const int16_t last = path.back();
            const int16_t came = path.size() >= 2 ? path[path.size() - 2] : int16_t(-1);
            const NmrRingAtomView& view = atoms[size_t(last)];
            int16_t c = 1;
            int16_t next = view.neighbours[0];
            // Avoids stepping straight back. An end atom with a single neighbour does step back,
            // which closes a loop of two that is dropped below.
            if (next == came && view.neighbourCount > 1) {
                c = 2;
                next = view.neighbours[1];
            }
            if (path.size() + 1 > pathLimit) return NmrRingWalk::PathTooLong;
            path.push_back(next);
            cursor.push_back(c);
            ++visits[size_t(next)];
        } else {
            if (path.size() <= 1) return NmrRingWalk::Done;
            --visits[size_t(path.back())];
            const size_t k = path.size() - 1;
            const NmrRingAtomView& before = atoms[size_t(path[k - 1])];
            ++cursor[k];
            if (cursor[k] > before.neighbourCount) {
                // The last atom's visit is already taken back above; the next turn does the same
                // for the atom that now ends the path.
                path.pop_back();
                cursor.pop_back();
                if (path.size() <= 1) return NmrRingWalk::Done;
                continue;
            }
            path[k] = before.neighbours[cursor[k] - 1];
            ++visits[size_t(path[k])];
            forward = true;
        }
        const int16_t last = path.back();
        const NmrRingAtomView& view = atoms[size_t(last)];
        if (visits[size_t(last)] < 2 && view.neighbourCount > 0) continue;
        forward = false;
        if (visits[size_t(last)] < 2) continue;
        const size_t top = path.size() - 1;
        size_t j = top;
        while (j > 0 && path[j - 1] != last)
            --j;
        if (j == 0) continue;
        --j;
        if (top - j < 3) continue;
        const auto ringBegin = path.cbegin() + std::ptrdiff_t(j),
                   ringEnd = path.cbegin() + std::ptrdiff_t(top);
        // A known ring is skipped before the limit is checked, so meeting one again with maxRings
        // stored does not stop the walk.
        if (store.Contains(ringBegin, ringEnd)) continue;
        if (store.Count() >= maxRings) return NmrRingWalk::TooManyRings;
        for (auto a = ringBegin; a != ringEnd; ++a)
            inRing[size_t(*a)] = 1;
        store.AddLastAsked(ringBegin, ringEnd);
    }
}

struct Vec {
    double x, y;
};
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
double Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
double Cross(Vec a, Vec b) {
    return a.x * b.y - a.y * b.x;
}
double Length(Vec a) {
    return std::sqrt(Dot(a, a));
}
double Cosine(Vec a, Vec b) {
    const double n = Length(a) * Length(b);
    return n > 0 ? Dot(a, b) / n : 0.0;
}

int16_t OrderBetween(const NmrGraphAtom& atom, int16_t other) {
    for (int j = 0; j < atom.neighbourCount; ++j)
        if (atom.neighbours[j] == other) return atom.orders[j];
    return 0;
}

bool IsChairShape(const Vec (&p)[6]) {
    double dot[6], cross[6];
    for (int k = 0; k < 6; ++k) {
        const Vec prev = p[(k + 5) % 6] - p[k];
        const Vec next = p[(k + 1) % 6] - p[k];
        dot[k] = Dot(next, prev);
        cross[k] = Cross(prev, next);
    }
    for (int a = 1; a <= 3; ++a) {
        if (!(dot[a % 6] < 0 && dot[(a + 3) % 6] > 0)) continue;
        // The sign of a cross product tells which way the outline turns at that atom. A mirrored
        // drawing flips all the signs, hence the two patterns. A regular hexagon turns the same
        // way everywhere and is refused.
        const double c1 = cross[(a + 1) % 6], c2 = cross[(a + 2) % 6], c4 = cross[(a + 4) % 6],
                     c5 = cross[(a + 5) % 6];
        if ((c1 > 0 && c2 < 0 && c4 > 0 && c5 < 0) || (c1 < 0 && c2 > 0 && c4 < 0 && c5 > 0)) return true;
    }
    return false;
}

// The equatorial point lies parallel to the bond between the two ring atoms before: atom 2 is
// shifted by p[1] - p[0]. Running k from 2 to 7 keeps k - 2 from going negative. Only ordinary
// estimates change, so an atom shared by two chairs keeps the equatorial point of the first.
void PlaceEquatorial(NmrGraph& graph, const NmrRing& ring, const Vec (&p)[6]) {
    for (int k = 2; k <= 7; ++k) {
        const int16_t a = ring.atoms[size_t(k % 6)];
        NmrGraphAtom& atom = graph.atoms[size_t(a)];
        NmrEstimate* estimate = graph.EstimateOf(a);
        if (!estimate || estimate->kind != kNmrEstimateOrdinary) continue;
        const Vec self = p[k % 6];
        const Vec eq = self + (p[(k - 1) % 6] - p[(k - 2) % 6]);
        if (atom.hydrogens == 1) {
            int16_t outside = -1;
            for (int j = 0; j < atom.neighbourCount && outside < 0; ++j)
                if (std::find(ring.atoms.begin(), ring.atoms.end(), atom.neighbours[j]) == ring.atoms.end())
                    outside = atom.neighbours[j];
            bool equatorial = outside < 0;
            if (!equatorial) {
                const NmrGraphAtom& o = graph.atoms[size_t(outside)];
                const Vec bond = Vec{o.x, o.y} - self;
                const Vec axial = Vec{atom.x2, atom.y2} - self;
                // The substituent is taken to fill the direction its bond is closer to, and the
                // hydrogen gets the other. With a cosine of 0.9 to the axial and 0.2 to the
                // equatorial direction, the hydrogen is equatorial; a tie gives the same.
                equatorial = Cosine(bond, eq - self) <= Cosine(bond, axial);
            }
            if (equatorial) {
                estimate->kind = kNmrEstimateEquatorial;
                estimate->x = float(eq.x);
                estimate->y = float(eq.y);
            }
        } else if (atom.hydrogens == 2) {
            estimate->kind = kNmrEstimateEquatorial;
            estimate->x = float(eq.x);
            estimate->y = float(eq.y);
            // The second hydrogen gets an estimate of its own here, and PlaceAxial fills in its
            // kind and position.
            NmrEstimate second;
            second.atom = a;
            graph.InsertEstimateAfter(atom.estimate, second);
        }
    }
}

// Must run after PlaceEquatorial: a single hydrogen whose estimate is still ordinary by then has a
// substituent in the equatorial place. In the reverse order every such hydrogen would become
// axial.
void PlaceAxial(NmrGraph& graph, const NmrRing& ring) {
    for (int16_t a : ring.atoms) {
        const NmrGraphAtom& atom = graph.atoms[size_t(a)];
        NmrEstimate* target = nullptr;
        if (atom.hydrogens == 1) {
            NmrEstimate* estimate = graph.EstimateOf(a);
            if (estimate && estimate->kind == kNmrEstimateOrdinary) target = estimate;
        } else if (atom.hydrogens == 2) {
            target = graph.SecondEstimate(a);
        }
        if (!target) continue;
        target->kind = kNmrEstimateAxial;
        target->x = atom.x2;
        target->y = atom.y2;
    }
}

void ChairRing(NmrGraph& graph, const NmrRing& ring, int16_t nucleus) {
    Vec p[6];
    for (int k = 0; k < 6; ++k) {
        const NmrGraphAtom& atom = graph.atoms[size_t(ring.atoms[size_t(k)])];
        // Aromatic bonds have order 4 by now, so aromatic rings leave here along with rings that
        // hold a double bond, before anything is written.
        if (atom.ringCount > 15 || OrderBetween(atom, ring.atoms[size_t((k + 1) % 6)]) != 1) return;
        p[k] = {atom.x, atom.y};
    }
    if (!IsChairShape(p)) return;
    // Takes the shortest of the diagonals 1-4, 2-5 and 3-0; its atom i is the corner that sets the
    // axial direction. i stays within 1 to 3, so p[i - 1] is valid.
    int i = 1;
    double best = Length(p[4] - p[1]);
    for (int start = 2; start <= 3; ++start) {
        const double d = Length(p[(start + 3) % 6] - p[start]);
        if (d < best) {
            best = d;
            i = start;
        }
    }
    const Vec A = p[i - 1], B = p[i], C = p[(i + 1) % 6];
    const Vec CA = C - A;
    const double scale = Length(CA) > 0 ? Length(C - B) / Length(CA) : 0.0;
    // D is perpendicular to the line from A to C, as long as the bond BC, and points to B's side.
    // With A (0,0), B (4,3) and C (8,0) the scale is 5/8 and D is (0,5); the cross product is -24,
    // so D is not turned, and B gets the axial point (4,8).
    Vec D{-CA.y * scale, CA.x * scale};
    if (Cross(CA, C - B) > 0) D = {-D.x, -D.y};
    for (int m = 0; m < 6; ++m) {
        const int k = (i + m) % 6;
        NmrGraphAtom& atom = graph.atoms[size_t(ring.atoms[size_t(k)])];
        const Vec point = m % 2 == 0 ? p[k] + D : p[k] - D;
        atom.x2 = float(point.x);
        atom.y2 = float(point.y);
        atom.chair = 1;
    }
    // For other nuclei the axial points and the chair mark are set, but no estimate changes.
    if (nucleus != kNmrNucleusH1) return;
    PlaceEquatorial(graph, ring, p);
    PlaceAxial(graph, ring);
}

} // namespace

NmrRingWalk NMR_WalkRings(const std::vector<NmrRingAtomView>& atoms, int start, size_t pathLimit,
                          size_t maxRings, std::vector<NmrRing>& rings) {
    WalkState& state = Buffers();
    RingStore store(rings, state);
    std::vector<uint8_t>& inRing = state.inRing;
    inRing.assign(atoms.size(), 0);
    long work = 0;
    if (start >= 0) {
        if (size_t(start) >= atoms.size()) return NmrRingWalk::Done;
        return WalkFrom(atoms, int16_t(start), pathLimit, maxRings, store, inRing, work, state);
    }
    for (size_t s = 0; s < atoms.size(); ++s) {
        // A walk meets every ring in the connected part around its start, so an atom already in a
        // ring needs no walk of its own.
        if (inRing[s]) continue;
        const NmrRingWalk outcome =
            WalkFrom(atoms, int16_t(s), pathLimit, maxRings, store, inRing, work, state);
        if (outcome != NmrRingWalk::Done) return outcome;
    }
    return NmrRingWalk::Done;
}

bool NMR_IsAromaticRingSize(int size, NmrRingForm form) {
    switch (size) {
    case 5:
    case 6:
    case 9:
    case 10:
    case 13:
    case 14:
        return true;
    case 17:
    case 18:
        return form == NmrRingForm::Pattern;
    default:
        return false;
    }
}

int16_t FindAllRings(NmrGraph& graph) {
    graph.rings.clear();
    const std::vector<NmrRingAtomView> views = NMR_RingViews(graph.atoms.data(), graph.AtomCount());
    // A path holds each atom once plus one repeat, at most n + 1 entries, so 2n leaves room.
    const NmrRingWalk outcome = NMR_WalkRings(views, -1, 2 * views.size(), kNmrMaxRings, graph.rings);
    switch (outcome) {
    case NmrRingWalk::Done:
        return int16_t(graph.rings.size());
    case NmrRingWalk::PathTooLong:
        NMR_SetMessage("For programmer: 'level' in FindAllRings exceeds arrays");
        return kNmrMessageSet;
    default:
        return kNmrRingSystem;
    }
}

void NMR_ChairPositions(NmrGraph& graph, int16_t nucleus) {
    // The first atom of the first ring speaks for the whole drawing: if it has no position, no
    // ring is tested.
    if (graph.rings.empty() || graph.rings[0].atoms.empty() ||
        graph.atoms[size_t(graph.rings[0].atoms[0])].x == kNmrNoPosition)
        return;
    for (const NmrRing& ring : graph.rings)
        if (ring.Size() == 6) ChairRing(graph, ring, nucleus);
}

int16_t NMR_PerceiveRings(NmrGraph& graph, int16_t nucleus) {
    for (int i = 0; i < graph.AtomCount(); ++i)
        NMR_ConjugationClass(graph.atoms.data(), i);
    const int16_t found = FindAllRings(graph);
    if (found < 0) return found;
    // Needed before the aromatic step, where an atom of class 100 qualifies only if its smallest
    // ring has 5 atoms.
    NMR_RingMembership(graph.atoms.data(), graph.AtomCount(), graph.rings);
    // An atom set to class 400 by an earlier ring qualifies at once in a later one, so the shared
    // atoms of fused rings do not block the second ring although their bonds no longer have order
    // 2.
    for (const NmrRing& ring : graph.rings)
        NMR_PerceiveAromaticRing(graph.atoms.data(), ring, NmrRingForm::Molecule);
    NMR_ChairPositions(graph, nucleus);
    return kNmrOk;
}
