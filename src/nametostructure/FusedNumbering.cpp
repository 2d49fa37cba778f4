// Peripheral locants of a fused ring system assembled by the builder. The
// system is laid out, oriented with its longest horizontal row of rings and
// as many rings as possible in the upper right quadrant; the perimeter is
// numbered clockwise from the most counterclockwise non-fusion atom of the
// upper right ring; ties go to low locants for the heteroatoms as a set, then
// by seniority, then to low locants for fusion carbons; fusion carbons take the
// number before them with a letter ("4a"); interior atoms get no locant.
// Parents with a retained numbering of their own keep it.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/kvAtom.h"
#include "core/kvCTab.h"
#include "nametostructure/FragmentReader.h"
#include "nametostructure/FusedNumbering.h"
#include "nametostructure/NameTokens.h"
#include "nametostructure/RingPerimeter.h"
#include "perception/kvPerception.h"

namespace {

constexpr double kPi = 3.1415927;
constexpr double kAngleTolerance = 0.01;
constexpr double kTolerance = 0.1;

// Seniority of ring heteroatoms in fused nomenclature, by element number
// (0 to 103): the noble gases, halogens, chalcogens, pnictogens and so on
// down the columns, carbon 0.
const std::vector<int32_t>& SeniorityTable() {
    static const std::vector<int32_t> table = [] {
        std::vector<int32_t> values(104, 0);
        values[0] = -1;
        std::vector<int> order = {2,  10, 18, 36, 54, 72, 9,  17, 35, 53, 71, 8,  16, 34, 52,
                                  70, 7,  15, 33, 51, 69, 14, 32, 50, 68, 5,  13, 31, 49, 67,
                                  30, 48, 66, 29, 47, 65, 28, 46, 64, 27, 45, 63, 26, 44, 62,
                                  25, 43, 61, 24, 42, 60, 23, 41, 59, 22, 40, 58, 21, 39, 57};
        for (int e = 73; e <= 86; ++e)
            order.push_back(e);
        for (int e = 89; e <= 103; ++e)
            order.push_back(e);
        for (int e : {4, 12, 20, 38, 56, 88, 1, 3, 11, 19, 37, 55, 87})
            order.push_back(e);
        int value = 103;
        for (int e : order)
            values[size_t(e)] = value--;
        return values;
    }();
    return table;
}

struct RingShape {
    kvSet atoms;
    kvSet bonds;
    std::vector<int16_t> walk; // the ring's bonds in walking order
};

// The ring's bonds in walking order: from its lowest bond, at that bond's
// first atom, on along the ring.
std::vector<int16_t> WalkRing(const kvMolecule& m, const kvCTab& ctab, const kvSet& bonds) {
    std::vector<int16_t> walk;
    kvSet taken(m.GetNB());
    const int16_t first = bonds.FirstMember();
    if (first < 0) return walk;
    int16_t current = m.GetBond(first)->GetAtom1();
    int16_t bond = first;
    while (bond >= 0) {
        walk.push_back(bond);
        taken.Add(bond);
        const kvBond* b = m.GetBond(bond);
        current = b->GetAtom1() == current ? b->GetAtom2() : b->GetAtom1();
        bond = -1;
        for (int j = 0; j < ctab.NumNeighbours(current) && bond < 0; ++j) {
            const int16_t next = ctab.NeighbourBond(current, j);
            if (bonds.Contains(next) && !taken.Contains(next)) bond = next;
        }
    }
    return walk;
}

bool SharesAtom(const kvMolecule& m, int16_t a, int16_t b) {
    const kvBond* x = m.GetBond(a);
    const kvBond* y = m.GetBond(b);
    return x->GetAtom1() == y->GetAtom1() || x->GetAtom1() == y->GetAtom2() ||
           x->GetAtom2() == y->GetAtom1() || x->GetAtom2() == y->GetAtom2();
}

// Rows of linearly fused rings, grown from their starts over the table of
// opposite fusion bonds. A row never takes a bond twice, so rows that could
// run around a closed cycle of rings end; the number of rows is capped.
std::vector<std::vector<int16_t>> GrowRows(const kvMolecule& m, std::vector<std::vector<int16_t>> rows,
                                           const std::multimap<int16_t, int16_t>& opposite) {
    bool changed = true;
    while (changed) {
        changed = false;
        std::vector<std::vector<int16_t>> grown;
        for (const std::vector<int16_t>& row : rows) {
            bool extended = false;
            const auto range = opposite.equal_range(row.back());
            for (auto it = range.first; it != range.second; ++it) {
                const int16_t x = it->second;
                if (row.size() >= 2 && (x == row[row.size() - 2] || SharesAtom(m, x, row[row.size() - 2])))
                    continue;
                if (std::find(row.begin(), row.end(), x) != row.end()) continue;
                if (grown.size() >= kMaxFusionRows) break;
                std::vector<int16_t> longer = row;
                longer.push_back(x);
                grown.push_back(std::move(longer));
                extended = true;
            }
            if (!extended && grown.size() < kMaxFusionRows) grown.push_back(row);
            changed = changed || extended;
        }
        rows = std::move(grown);
    }
    return rows;
}

struct Point {
    double x = 0, y = 0;
};

} // namespace

int32_t FusionHeteroatomSeniority(int element) {
    if (element < 0 || element > 103) return 0;
    return SeniorityTable()[size_t(element)];
}

void LigandNode::FusedNumberingCandidates(std::vector<std::vector<int16_t>>& candidates) {
    candidates.clear();
    kvMolecule& m = fragment;
    kvPerception* perception = m.PerceiveOrThrow();
    if (!perception) return;
    const kvRingInfo& info = perception->GetRingInfo();
    const kvCTab& ctab = *m.GetCTab();

    // The rings, their bonds in walking order, the perimeter and fusion bonds.
    std::vector<RingShape> rings;
    const kvSet& fundamental = info.FundRings();
    for (int16_t r = fundamental.FirstMember(); r >= 0; r = fundamental.NextMember(r))
        rings.push_back(
            RingShape{info.RingAtomsOf(r), info.RingBonds(r), WalkRing(m, ctab, info.RingBonds(r))});
    const int ringCount = int(rings.size());
    const kvSet perimeterBonds = PerimeterBonds(m);
    const kvSet fusionBonds = info.AllRingBonds() - perimeterBonds;
    const kvSet perimeterAtoms = ctab.AtomsOfBonds(perimeterBonds);
    std::vector<int> ringsOfAtom(size_t(m.GetNA()), 0);
    for (int16_t a = 0; a < m.GetNA(); ++a)
        ringsOfAtom[size_t(a)] = RingCountOfAtom(a);

    // Opposite fusion bonds and the starts of rows.
    std::multimap<int16_t, int16_t> opposite;
    std::vector<std::vector<int16_t>> rows;
    kvSet started(m.GetNB());
    for (const RingShape& ring : rings) {
        const int n = int(ring.walk.size());
        for (int j = 0; j < n; ++j) {
            const int16_t b = ring.walk[size_t(j)];
            if (!fusionBonds.Contains(b)) continue;
            const int16_t across = ring.walk[size_t((j + n / 2) % n)];
            bool recorded = false;
            if (fusionBonds.Contains(across)) opposite.emplace(b, across), recorded = true;
            const int16_t across2 = ring.walk[size_t((j + n / 2 + 1) % n)];
            if (n % 2 == 1 && fusionBonds.Contains(across2)) opposite.emplace(b, across2), recorded = true;
            if (!recorded && !started.Contains(b) && rows.size() < kMaxFusionRows) {
                started.Add(b);
                rows.push_back({b});
            }
        }
    }
    rows = GrowRows(m, std::move(rows), opposite);
    size_t longest = 0;
    for (const auto& row : rows)
        longest = std::max(longest, row.size());
    rows.erase(
        std::remove_if(rows.begin(), rows.end(), [&](const auto& row) { return row.size() != longest; }),
        rows.end());
    if (rows.empty()) return;

    LayoutFragment(&m, nullptr, nullptr, 1.4);
    std::vector<int16_t> cycle;
    WalkPerimeter(cycle, m, perimeterAtoms, perimeterBonds);
    const int n = int(cycle.size());
    if (n == 0) return;

    auto pos = [&](int16_t a) { return Point{AtomX(a), AtomY(a)}; };
    const kvPoint2 origin{0, 0};
    int best = 0;
    for (const std::vector<int16_t>& row : rows) {
        const bool spansAll = int(row.size()) + 1 == ringCount;
        // Stand the row's first bond upright, centred on the origin.
        const int16_t q = m.GetBond(row[0])->GetAtom1();
        const int16_t q2 = m.GetBond(row[0])->GetAtom2();
        Point pq = pos(q), pq2 = pos(q2);
        const kvPoint2 middle{(pq.x + pq2.x) / 2, (pq.y + pq2.y) / 2};
        const double angle = pq.x == pq2.x ? 0.0 : kPi / 2 - std::atan((pq2.y - pq.y) / (pq2.x - pq.x));
        if (angle > kAngleTolerance || angle < -kAngleTolerance) m.RotateAtoms(middle, angle);
        if (AtomX(q) < -kTolerance) m.FlipAtomsHorizontally(middle);
        m.TranslateAtoms(0, -(AtomY(q) + AtomY(q2)) / 2, 0);
        auto bondX = [&](int16_t b) {
            return (AtomX(m.GetBond(b)->GetAtom1()) + AtomX(m.GetBond(b)->GetAtom2())) / 2;
        };
        double x = bondX(row[row.size() / 2]);
        if (row.size() % 2 == 0) x = (x + bondX(row[(row.size() - 1) / 2])) / 2;
        m.TranslateAtoms(-x, 0, 0);

        for (int orientation = 0; orientation < 4; ++orientation) {
            if (orientation == 1 || orientation == 3) m.FlipAtomsHorizontally(origin);
            if (orientation == 2) m.FlipAtomsVertically(origin);
            std::vector<Point> centres;
            for (const RingShape& ring : rings) {
                Point c;
                for (int16_t a = ring.atoms.FirstMember(); a >= 0; a = ring.atoms.NextMember(a))
                    c.x += AtomX(a), c.y += AtomY(a);
                c.x /= std::max(1, ring.atoms.Count());
                c.y /= std::max(1, ring.atoms.Count());
                centres.push_back(c);
            }
            auto holdsRowBond = [&](const RingShape& ring) {
                return std::any_of(row.begin(), row.end(), [&](int16_t b) { return ring.bonds.Contains(b); });
            };
            auto upperRight = [&](int r) {
                return centres[size_t(r)].x >= -kTolerance && centres[size_t(r)].y >= -kTolerance;
            };
            int h = 0;
            for (int r = 0; r < ringCount; ++r)
                if (upperRight(r) && !holdsRowBond(rings[size_t(r)])) ++h;
            if (h > best) {
                best = h;
                candidates.clear();
            }
            if (h < best) continue;
            if (h == 0 && !spansAll) continue;

            // The upper right ring.
            int d = -1;
            if (spansAll) {
                d = 0;
                for (int r = 1; r < ringCount; ++r)
                    if (centres[size_t(r)].x >= centres[size_t(d)].x - kTolerance) d = r;
            } else {
                for (int r = 0; r < ringCount; ++r) {
                    if (!upperRight(r)) continue;
                    if (d < 0) {
                        d = r;
                        continue;
                    }
                    const double dy = centres[size_t(r)].y - centres[size_t(d)].y;
                    if (dy > kTolerance || (dy > -kTolerance && dy < kTolerance &&
                                            centres[size_t(r)].x >= centres[size_t(d)].x - kTolerance))
                        d = r;
                }
                if (d < 0 || holdsRowBond(rings[size_t(d)])) continue;
            }
            const RingShape& top = rings[size_t(d)];

            // The start: the highest perimeter atom of that ring, then
            // counterclockwise to the last atom before a fusion atom.
            int16_t start = -1;
            for (int16_t a = top.atoms.FirstMember(); a >= 0; a = top.atoms.NextMember(a))
                if (perimeterAtoms.Contains(a) && (start < 0 || AtomY(a) > AtomY(start) + kTolerance))
                    start = a;
            int c = CycleIndexOf(cycle, start);
            if (c < 0) continue;
            const int w = AtomX(start) < AtomX(cycle[size_t((c + 1) % n)]) - kTolerance ? -1 : 1;
            for (int steps = 0; steps < n; ++steps) {
                const int16_t atom = cycle[size_t(c)];
                if (ringsOfAtom[size_t(atom)] != 1 || !top.atoms.Contains(atom)) break;
                c = (n + c + w) % n;
            }
            if (ringsOfAtom[size_t(cycle[size_t(c)])] > 1) c = (n + c - w) % n;
            std::vector<int16_t> candidate = cycle;
            OrientCycle(candidate, cycle[size_t(c)], cycle[size_t((n + c - w) % n)]);
            candidates.push_back(std::move(candidate));
        }
    }
}

namespace {

using Key = std::vector<int32_t>;

std::vector<std::vector<int16_t>> KeepGreatestKeys(const std::vector<std::vector<int16_t>>& list,
                                                   const std::vector<Key>& keys) {
    std::vector<std::vector<int16_t>> kept;
    size_t bestAt = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (kept.empty() || keys[i] > keys[bestAt]) {
            kept.assign(1, list[i]);
            bestAt = i;
        } else if (keys[i] == keys[bestAt]) {
            kept.push_back(list[i]);
        }
    }
    return kept;
}

} // namespace

std::vector<std::vector<int16_t>>
LigandNode::KeepHeteroatomLowLocants(const std::vector<std::vector<int16_t>>& list) {
    std::vector<Key> keys;
    for (const auto& numbering : list) {
        // Low locants to the heteroatoms as a set first (thieno[3,2-d]-
        // pyrimidine is numbered 1,3,5, not 1,4,6 from its sulfur), then
        // to the senior ones.
        Key key, senior;
        for (int16_t atom : numbering) {
            const int element = AtomElement(atom);
            if (element == 6 && RingCountOfAtom(atom) >= 2) continue;
            key.push_back(element == 6 ? 0 : 1);
            senior.push_back(FusionHeteroatomSeniority(element));
        }
        key.insert(key.end(), senior.begin(), senior.end());
        keys.push_back(std::move(key));
    }
    return KeepGreatestKeys(list, keys);
}

std::vector<std::vector<int16_t>>
LigandNode::KeepFusionCarbonLowLocants(const std::vector<std::vector<int16_t>>& list) {
    std::vector<Key> keys;
    for (const auto& numbering : list) {
        Key key;
        for (int16_t atom : numbering)
            key.push_back(AtomElement(atom) == 6 && RingCountOfAtom(atom) >= 2 ? 1 : 0);
        keys.push_back(std::move(key));
    }
    return KeepGreatestKeys(list, keys);
}

void LigandNode::AssignPeripheralLocants(const std::vector<int16_t>& numbering) {
    int number = 0;
    int letter = 0;
    for (int16_t atom : numbering) {
        if (RingCountOfAtom(atom) == 1 || AtomElement(atom) != 6) {
            ++number;
            letter = 0;
            AddLocant(std::to_string(number), atom);
            continue;
        }
        std::string text = std::to_string(number);
        text += letter < 26 ? std::string(1, char('a' + letter)) : "z" + std::to_string(letter - 25);
        ++letter;
        AddLocant(text, atom);
    }
}

// --- Retained numberings ------------------------------------------------------

namespace {

// Parents whose numbering is not the systematic one: a ring system equal to
// one of them keeps its own locants however the builder assembled it. Each
// is a fragment text with the locant of every atom in text order.
struct RetainedNumbering {
    const char* name;
    const char* text;
    std::vector<const char*> locants;
};

const std::vector<RetainedNumbering>& RetainedNumberings() {
    static const std::vector<RetainedNumbering> table = {
        {"anthracene",
         "c1ccc2cc3ccccc3cc2c1",
         {"2", "3", "4", "4a", "10", "10a", "5", "6", "7", "8", "8a", "9", "9a", "1"}},
        {"acridine",
         "c1ccc2nc3ccccc3cc2c1",
         {"2", "3", "4", "4a", "10", "10a", "5", "6", "7", "8", "8a", "9", "9a", "1"}},
        {"phenanthrene",
         "c1ccc2c(c1)ccc1ccccc12",
         {"2", "3", "4", "4a", "10a", "1", "10", "9", "8a", "8", "7", "6", "5", "4b"}},
        {"carbazole",
         "c1ccc2c(c1)[nH]c1ccccc12",
         {"2", "3", "4", "4a", "9a", "1", "9", "8a", "8", "7", "6", "5", "4b"}},
        {"purine", "c1ncc2nc[nH]c2n1", {"2", "1", "6", "5", "7", "8", "9", "4", "3"}},
        // The steroid skeleton, numbered as steroids are (1 to 4 in ring A,
        // 15 to 17 in the five-membered ring).
        {"cyclopenta[a]phenanthrene",
         "C1CCCC2CCC3C(C12)CCC4C3CCC4",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17"}},
    };
    return table;
}

// An atom graph with elements, bond orders ignored.
struct AtomGraph {
    std::vector<int> elements;
    std::vector<std::vector<int>> neighbours;
    std::vector<int16_t> atoms; // the molecule's atom of every graph vertex
};

AtomGraph RingGraph(kvMolecule& m) {
    AtomGraph g;
    kvPerception* perception = m.Perceive(kvErr_Discard);
    if (!perception) return g;
    const kvRingInfo& info = perception->GetRingInfo();
    const kvSet& ringAtoms = info.RingAtoms();
    std::vector<int> vertex(size_t(m.GetNA()), -1);
    for (int16_t a = ringAtoms.FirstMember(); a >= 0; a = ringAtoms.NextMember(a)) {
        vertex[size_t(a)] = int(g.atoms.size());
        g.atoms.push_back(a);
        g.elements.push_back(m.GetAtom(a)->GetType());
    }
    g.neighbours.resize(g.atoms.size());
    const kvSet& ringBonds = info.AllRingBonds();
    for (int16_t b = ringBonds.FirstMember(); b >= 0; b = ringBonds.NextMember(b)) {
        const int x = vertex[size_t(m.GetBond(b)->GetAtom1())], y = vertex[size_t(m.GetBond(b)->GetAtom2())];
        if (x < 0 || y < 0) continue;
        g.neighbours[size_t(x)].push_back(y);
        g.neighbours[size_t(y)].push_back(x);
    }
    return g;
}

// A mapping of the template's vertices onto the graph's, by backtracking
// within a step budget; empty when none was found.
std::vector<int> MatchGraphs(const AtomGraph& pattern, const AtomGraph& target) {
    const size_t n = pattern.elements.size();
    if (n == 0 || n != target.elements.size()) return {};
    std::vector<int> map(n, -1), used(n, 0);
    long budget = 200000;
    auto fits = [&](size_t p, int t) {
        if (used[size_t(t)] || pattern.elements[p] != target.elements[size_t(t)] ||
            pattern.neighbours[p].size() != target.neighbours[size_t(t)].size())
            return false;
        for (int q : pattern.neighbours[p]) {
            if (map[size_t(q)] < 0) continue;
            const auto& around = target.neighbours[size_t(t)];
            if (std::find(around.begin(), around.end(), map[size_t(q)]) == around.end()) return false;
        }
        return true;
    };
    auto search = [&](auto& self, size_t p) -> bool {
        if (p == n) return true;
        for (int t = 0; t < int(n); ++t) {
            if (--budget < 0) return false;
            if (!fits(p, t)) continue;
            map[p] = t;
            used[size_t(t)] = 1;
            if (self(self, p + 1)) return true;
            map[p] = -1;
            used[size_t(t)] = 0;
        }
        return false;
    };
    return search(search, 0) ? map : std::vector<int>{};
}

// The ring graphs of the retained parents, read once.
const std::vector<AtomGraph>& RetainedGraphs() {
    static const std::vector<AtomGraph> graphs = [] {
        std::vector<AtomGraph> made;
        for (const RetainedNumbering& parent : RetainedNumberings()) {
            const auto molecule = ReadFragment(parent.text, 0, nullptr, nullptr, kvErr_Discard);
            made.push_back(molecule ? RingGraph(*molecule) : AtomGraph{});
        }
        return made;
    }();
    return graphs;
}

} // namespace

bool LigandNode::AssignRetainedLocants() {
    const AtomGraph target = RingGraph(fragment);
    const std::vector<RetainedNumbering>& parents = RetainedNumberings();
    for (size_t k = 0; k < parents.size(); ++k) {
        const AtomGraph& pattern = RetainedGraphs()[k];
        const std::vector<int> map = MatchGraphs(pattern, target);
        if (map.empty()) continue;
        ClearLocantNames();
        // The pattern's atoms are those of the parent's text, in text order.
        for (size_t p = 0; p < map.size(); ++p)
            AddLocant(parents[k].locants[size_t(pattern.atoms[p])], target.atoms[size_t(map[p])]);
        return true;
    }
    return false;
}

void LigandNode::RenumberFusedSystem() {
    kvPerception* perception = fragment.PerceiveOrThrow();
    if (!perception || perception->GetRingInfo().FundRings().Count() < 2) return;
    if (AssignRetainedLocants()) return;
    std::vector<std::vector<int16_t>> candidates;
    FusedNumberingCandidates(candidates);
    SortCycles(candidates);
    RemoveRepeatedCycles(candidates);
    candidates = KeepFusionCarbonLowLocants(KeepHeteroatomLowLocants(candidates));
    if (candidates.empty()) return;
    ClearLocantNames();
    AssignPeripheralLocants(candidates.front());
}
