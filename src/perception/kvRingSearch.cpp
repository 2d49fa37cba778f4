// The path search for complex ring systems: paths grow in lock step from
// every skeleton atom; at each step the odd rings (two paths from the two
// ends of one bond) are tried before the even ones (two paths from one
// atom), and a ring is kept when Gaussian elimination against the rings
// already kept shows it independent, or an equal-size alternative.
#include "perception/kvRingSearch.h"

#include "core/kvCTab.h"
#include "core/kvErr.h"
#include "perception/kvRingInfo.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kPoolBlock = 400;

} // namespace

kvRingSearch::kvRingSearch(kvRingInfo& info, const kvCTab& ctab) : m_info(info), m_ctab(ctab) {
    m_paths.reserve(kPoolBlock);
}

kvRingSearch::~kvRingSearch() = default;

kvRingSearch::Path* kvRingSearch::NewPath() {
    if (m_live >= kMaxLivePaths) throw kvErr2(new kvErr(2074));
    if (m_free.empty()) {
        m_pool.push_back(std::make_unique<Path[]>(kPoolBlock));
        Path* block = m_pool.back().get();
        for (int i = kPoolBlock - 1; i >= 0; --i)
            m_free.push_back(&block[i]);
    }
    Path* path = m_free.back();
    m_free.pop_back();
    ++m_live;
    if (m_live > m_peakLive) m_peakLive = m_live;
    return path;
}

void kvRingSearch::FreePath(Path* path) {
    m_free.push_back(path);
    --m_live;
}

void kvRingSearch::FreeAllPaths() {
    for (Path* path : m_paths)
        FreePath(path);
    m_paths.clear();
}

void kvRingSearch::Run(const kvSet& atoms, const kvSet& bonds) {
    m_atoms = atoms;
    m_bonds = bonds;
    m_needed = bonds.Count() - atoms.Count() + 1;
    if (m_needed <= 0) return;
    if (!m_firstUse) FreeAllPaths();
    m_firstUse = false;
    m_basis.clear();
    m_basisRings.clear();
    m_firstRing = m_info.NumRings();
    m_accepted = 0;
    m_step = 0;
    m_peakLive = m_live;
    FindBlocks();
    Seed();
    // A path never has more bonds than the skeleton has atoms; when no path
    // is left, or they cannot grow any longer, the rings found are all
    // there is.
    while (m_accepted < m_needed && !m_paths.empty() && m_step <= atoms.Count())
        Step();
    FreeAllPaths();
}

// The ring blocks of the skeleton by a depth-first search (iterative, for
// long chains): a bond whose far atom reaches back no higher than the near
// one closes the block of the bonds stacked since it. A bridge is a block of
// one bond that needs no ring.
void kvRingSearch::FindBlocks() {
    const size_t atomCount = static_cast<size_t>(m_info.NumAtoms());
    m_blockOfBond.assign(static_cast<size_t>(m_info.NumBonds()), -1);
    m_blockNeeded.clear();
    m_blockAccepted.clear();
    std::vector<int> order(atomCount, 0), low(atomCount, 0);
    std::vector<uint8_t> atomSeen(atomCount, 0);
    struct Frame {
        int16_t atom;
        int16_t viaBond;
        int next;
    };
    std::vector<Frame> frames;
    std::vector<int16_t> stacked;
    std::vector<int16_t> blockAtoms;
    int counter = 0;
    const auto closeBlock = [&](int16_t lastBond) {
        const auto block = static_cast<int16_t>(m_blockNeeded.size());
        int bonds = 0;
        blockAtoms.clear();
        int16_t bond = -1;
        do {
            bond = stacked.back();
            stacked.pop_back();
            m_blockOfBond[static_cast<size_t>(bond)] = block;
            ++bonds;
            for (int16_t atom : {m_ctab.BondAtom1(bond), m_ctab.BondAtom2(bond)}) {
                if (atomSeen[static_cast<size_t>(atom)] == 2) continue;
                atomSeen[static_cast<size_t>(atom)] = 2;
                blockAtoms.push_back(atom);
            }
        } while (bond != lastBond);
        for (int16_t atom : blockAtoms)
            atomSeen[static_cast<size_t>(atom)] = 1;
        m_blockNeeded.push_back(bonds - static_cast<int>(blockAtoms.size()) + 1);
        m_blockAccepted.push_back(0);
    };
    for (int16_t root = m_atoms.FirstMember(); root >= 0; root = m_atoms.NextMember(root)) {
        if (order[static_cast<size_t>(root)] != 0) continue;
        order[static_cast<size_t>(root)] = low[static_cast<size_t>(root)] = ++counter;
        frames.push_back(Frame{root, -1, 0});
        while (!frames.empty()) {
            Frame& top = frames.back();
            const size_t u = static_cast<size_t>(top.atom);
            const kvNeighbourList& list = m_ctab.Neighbours(top.atom);
            if (top.next < list.Count()) {
                const int j = top.next++;
                const int16_t v = list.Atom(j);
                const int16_t bond = list.Bond(j);
                if (bond == top.viaBond || !m_atoms.Contains(v) || !m_bonds.Contains(bond)) continue;
                const size_t w = static_cast<size_t>(v);
                if (order[w] == 0) {
                    stacked.push_back(bond);
                    order[w] = low[w] = ++counter;
                    frames.push_back(Frame{v, bond, 0});
                } else if (order[w] < order[u]) {
                    stacked.push_back(bond);
                    low[u] = std::min(low[u], order[w]);
                }
                continue;
            }
            const int16_t viaBond = top.viaBond;
            const int reach = low[u];
            frames.pop_back();
            if (frames.empty()) break;
            const size_t parent = static_cast<size_t>(frames.back().atom);
            low[parent] = std::min(low[parent], reach);
            if (reach >= order[parent]) closeBlock(viaBond);
        }
    }
}

void kvRingSearch::Seed() {
    for (int16_t f = m_atoms.FirstMember(); f >= 0; f = m_atoms.NextMember(f)) {
        const kvNeighbourList& list = m_ctab.Neighbours(f);
        for (int j = 0; j < list.Count(); ++j) {
            const int16_t g = list.Atom(j);
            if (!m_atoms.Contains(g) || BlockDone(list.Bond(j))) continue;
            Path* path = NewPath();
            path->origin = g;
            path->previous = g;
            path->firstBond = list.Bond(j);
            path->end = f;
            path->bonds = kvSet(m_info.NumBonds());
            path->bonds.Add(list.Bond(j));
            m_paths.push_back(path);
        }
    }
}

void kvRingSearch::Step() {
    ++m_step;
    Extend();
    Close();
}

void kvRingSearch::Extend() {
    std::vector<Path*>& grown = m_grown;
    grown.clear();
    for (size_t p = 0; p < m_paths.size(); ++p) {
        Path* old = m_paths[p];
        const kvNeighbourList& list = m_ctab.Neighbours(old->end);
        const int16_t block = m_blockOfBond[static_cast<size_t>(old->firstBond)];
        const bool done = BlockDone(old->firstBond);
        for (int j = 0; !done && j < list.Count(); ++j) {
            const int16_t f = list.Atom(j);
            if (f == old->previous || !m_atoms.Contains(f) ||
                m_blockOfBond[static_cast<size_t>(list.Bond(j))] != block ||
                old->bonds.Intersects(m_ctab.AtomBondSet(f)))
                continue;
            Path* path = NewPath();
            path->origin = old->origin;
            path->firstBond = old->firstBond;
            path->previous = old->end;
            path->end = f;
            path->bonds = old->bonds;
            path->bonds.Add(list.Bond(j));
            grown.push_back(path);
        }
        FreePath(old);
        m_paths[p] = nullptr;
    }
    std::swap(m_paths, grown);
}

void kvRingSearch::Close() {
    std::vector<std::vector<int>>& byEnd = m_byEnd;
    byEnd.resize(static_cast<size_t>(m_info.NumAtoms()));
    for (std::vector<int>& ending : byEnd)
        ending.clear();
    for (size_t p = 0; p < m_paths.size(); ++p)
        byEnd[m_paths[p]->end].push_back(static_cast<int>(p));
    std::vector<bool> marked(m_paths.size(), false);
    std::vector<std::pair<int, int>> evenPairs;
    // Of the paths that end at one atom, two close a ring when they left the
    // two ends of one bond (odd rings) or one atom by two bonds (even rings).
    // The paths are filed by the bond they left by and its end, and the pairs
    // are taken in the order of the paths, as a comparison of every pair
    // would take them (which grows with the square of the paths at an atom).
    const auto startKey = [this](int16_t bond, int16_t origin) {
        return static_cast<size_t>(bond) * 2 + (origin == m_ctab.BondAtom1(bond) ? 0 : 1);
    };
    std::vector<std::vector<size_t>>& byStart = m_byStart;
    byStart.resize(2 * static_cast<size_t>(m_info.NumBonds()));
    for (std::vector<size_t>& starting : byStart)
        starting.clear();
    std::vector<size_t> later;
    for (int16_t e = m_atoms.FirstMember(); e >= 0; e = m_atoms.NextMember(e)) {
        const std::vector<int>& ending = byEnd[e];
        const auto path = [&](size_t g) -> const Path& { return *m_paths[ending[g]]; };
        for (size_t g = 0; g < ending.size(); ++g)
            byStart[startKey(path(g).firstBond, path(g).origin)].push_back(g);
        for (size_t g = 0; g < ending.size(); ++g) {
            const Path& a = path(g);
            const std::vector<size_t>& otherEnd = byStart[startKey(a.firstBond, a.origin) ^ 1];
            for (auto h = std::upper_bound(otherEnd.begin(), otherEnd.end(), g); h != otherEnd.end(); ++h) {
                TryRing(a, path(*h));
                marked[ending[g]] = marked[ending[*h]] = true;
            }
            later.clear();
            const kvNeighbourList& list = m_ctab.Neighbours(a.origin);
            for (int j = 0; j < list.Count(); ++j) {
                if (list.Bond(j) == a.firstBond) continue;
                const std::vector<size_t>& sameOrigin = byStart[startKey(list.Bond(j), a.origin)];
                later.insert(later.end(), std::upper_bound(sameOrigin.begin(), sameOrigin.end(), g),
                             sameOrigin.end());
            }
            std::sort(later.begin(), later.end());
            later.erase(std::unique(later.begin(), later.end()), later.end());
            for (size_t h : later)
                evenPairs.emplace_back(ending[g], ending[h]);
        }
        for (size_t g = 0; g < ending.size(); ++g)
            byStart[startKey(path(g).firstBond, path(g).origin)].clear();
    }
    for (const auto& [g, h] : evenPairs) {
        TryRing(*m_paths[g], *m_paths[h]);
        marked[g] = marked[h] = true;
    }
    std::vector<Path*> kept;
    kept.reserve(m_paths.size());
    for (size_t p = 0; p < m_paths.size(); ++p) {
        if (marked[p])
            FreePath(m_paths[p]);
        else
            kept.push_back(m_paths[p]);
    }
    m_paths = std::move(kept);
}

void kvRingSearch::TryRing(const Path& a, const Path& b) {
    kvSet bonds = a.bonds | b.bonds;
    const int size = bonds.Count();
    const int odd = 2 * m_step + 1;
    if (size < odd || (size == odd && a.firstBond != b.firstBond)) return;
    for (int r = m_firstRing; r < m_info.NumRings(); ++r)
        if (m_info.RingBonds(r) == bonds) return;
    bool extended = false;
    if (!Reduce(bonds, size, extended)) return;
    m_info.AddRing(std::make_unique<kvRing>(m_ctab.AtomsOfBonds(bonds), bonds), extended);
    if (extended) return;
    ++m_accepted;
    ++m_blockAccepted[static_cast<size_t>(m_blockOfBond[static_cast<size_t>(a.firstBond)])];
}

bool kvRingSearch::Reduce(const kvSet& bonds, int size, bool& extended) {
    kvSet v = bonds;
    kvSet combination(m_info.NumRings() + 1);
    size_t insertAt = m_basis.size();
    for (size_t i = 0; i < m_basis.size(); ++i) {
        const int16_t b = v.FirstMember();
        const int16_t c = m_basis[i].FirstMember();
        if (c > b) {
            insertAt = i;
            break;
        }
        if (c == b) {
            v.ExclusiveOr(m_basis[i]);
            combination.ExclusiveOr(m_basisRings[i]);
        }
    }
    if (v.IsEmpty()) {
        for (int16_t r = combination.FirstMember(); r >= 0; r = combination.NextMember(r)) {
            if (m_info.RingSize(r) >= size) {
                extended = true;
                return true;
            }
        }
        return false;
    }
    combination.Add(m_info.NumRings());
    m_basis.insert(m_basis.begin() + static_cast<std::ptrdiff_t>(insertAt), v);
    m_basisRings.insert(m_basisRings.begin() + static_cast<std::ptrdiff_t>(insertAt), combination);
    extended = false;
    return true;
}
