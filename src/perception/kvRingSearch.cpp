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
    Seed();
    // A path never has more bonds than the skeleton has atoms; when no path
    // is left, or they cannot grow any longer, the rings found are all
    // there is.
    while (m_accepted < m_needed && !m_paths.empty() && m_step <= atoms.Count())
        Step();
    FreeAllPaths();
}

void kvRingSearch::Seed() {
    for (int16_t f = m_atoms.FirstMember(); f >= 0; f = m_atoms.NextMember(f)) {
        const kvNeighbourList& list = m_ctab.Neighbours(f);
        for (int j = 0; j < list.Count(); ++j) {
            const int16_t g = list.Atom(j);
            if (!m_atoms.Contains(g)) continue;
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
    std::vector<Path*> grown;
    grown.reserve(m_paths.size() * 2);
    for (size_t p = 0; p < m_paths.size(); ++p) {
        Path* old = m_paths[p];
        const kvNeighbourList& list = m_ctab.Neighbours(old->end);
        for (int j = 0; j < list.Count(); ++j) {
            const int16_t f = list.Atom(j);
            if (f == old->previous || !m_atoms.Contains(f) || old->bonds.Intersects(m_ctab.AtomBondSet(f)))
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
    m_paths = std::move(grown);
}

void kvRingSearch::Close() {
    std::vector<std::vector<int>> byEnd(m_info.NumAtoms());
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
    std::vector<std::vector<size_t>> byStart(2 * static_cast<size_t>(m_info.NumBonds()));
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
    if (!extended) ++m_accepted;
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
