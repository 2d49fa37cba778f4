// kvRingSearch: the breadth-first path search that finds the smallest rings of
// ring systems with ten or more independent rings. Paths grow from every atom
// of the ring skeleton one bond per step; two paths that meet close a ring,
// which is kept when it is independent of the rings found before it. A path
// keeps to the ring block (biconnected part of the skeleton) of its first
// bond, since no ring leaves its block, and the paths of a block end once
// the block has all its rings.
#pragma once

#include "core/kvSet.h"

#include <cstdint>
#include <memory>
#include <vector>

class kvCTab;
class kvRingInfo;

class kvRingSearch {
public:
    // More live paths than this make the ring system too complex (2074).
    static constexpr int kMaxLivePaths = 32767;

    kvRingSearch(kvRingInfo& info, const kvCTab& ctab);
    ~kvRingSearch();
    kvRingSearch(const kvRingSearch&) = delete;
    kvRingSearch& operator=(const kvRingSearch&) = delete;

    // Finds the rings of one fragment's skeleton and adds them to the ring
    // information. Throws kvErr2 (2074) when the paths outgrow the limit.
    void Run(const kvSet& atoms, const kvSet& bonds);

    // The largest number of paths alive at one time in the last run.
    int PeakLivePaths() const { return m_peakLive; }

private:
    struct Path {
        int16_t origin = -1;
        int16_t previous = -1;
        int16_t firstBond = -1;
        int16_t end = -1;
        kvSet bonds;
    };

    Path* NewPath();
    void FreePath(Path* path);
    void FreeAllPaths();
    void Seed();
    void Step();
    void Extend();
    void Close();
    void TryRing(const Path& a, const Path& b);
    bool Reduce(const kvSet& bonds, int size, bool& extended);
    void FindBlocks();
    bool BlockDone(int16_t bond) const {
        const int16_t block = m_blockOfBond[static_cast<size_t>(bond)];
        return block < 0 ||
               m_blockAccepted[static_cast<size_t>(block)] >= m_blockNeeded[static_cast<size_t>(block)];
    }

    kvRingInfo& m_info;
    const kvCTab& m_ctab;
    std::vector<Path*> m_paths;
    std::vector<std::unique_ptr<Path[]>> m_pool;
    std::vector<Path*> m_free;
    int m_live = 0;
    int m_peakLive = 0;
    kvSet m_atoms;
    kvSet m_bonds;
    std::vector<kvSet> m_basis;
    std::vector<kvSet> m_basisRings;
    // Every skeleton bond's ring block (-1 off the skeleton), and each
    // block's independent rings: those it needs and those found.
    std::vector<int16_t> m_blockOfBond;
    std::vector<int> m_blockNeeded;
    std::vector<int> m_blockAccepted;
    // Working lists of Extend and Close, kept from step to step for their
    // storage: the paths by end atom and by first bond and its origin end.
    std::vector<Path*> m_grown;
    std::vector<std::vector<int>> m_byEnd;
    std::vector<std::vector<size_t>> m_byStart;
    int m_firstRing = 0;
    int m_accepted = 0;
    int m_needed = 0;
    int m_step = 0;
    bool m_firstUse = true;
};
