// MapSearch: the search engine of one mapper run. It grows common connected
// substructures of the two reaction sides from equal-coded seed pairs along
// bonds, best precomputed similarity first, and keeps the cheapest finished
// mapping as the mapper's best.
#pragma once

#include "perception/AaMapper.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class MapSearch {
public:
    // Flag bits of the search.
    static constexpr uint32_t LooseMode = 0x10;
    static constexpr uint32_t ClassByClass = 0x100;
    static constexpr uint32_t NoNextClass = 0x400;
    static constexpr uint32_t AllSeedTies = 0x1000;
    static constexpr uint32_t BranchEverywhere = 0x2000;
    // Score matrices above this many cells are not built: every score reads
    // 0, so only known pairs are mapped.
    static constexpr int64_t kMaxScoreCells = int64_t(64) * 1024 * 1024;

    explicit MapSearch(AaMapper_Impl* mapper);
    ~MapSearch();
    MapSearch(const MapSearch&) = delete;
    MapSearch& operator=(const MapSearch&) = delete;

    void SetFlags(uint32_t flags) { m_flags = flags; }
    uint32_t Flags() const { return m_flags; }

    void Prepare();
    // class: the class to keep frontier entries of, null for none.
    void ResetFromBest(const kvSet* cls);
    void SeedClass(const kvSet& atoms);
    void NextClass();

    // Similarity of a reactant and a product atom (0 when not candidates).
    uint8_t Score(int16_t reactantAtom, int16_t productAtom) const;

    // --- Exposed for tests ------------------------------------------------
    std::vector<MapCandidate>& Frontier() { return m_frontier; }
    PartialMap& Current() { return m_current; }
    // Continues from the current frontier as a resumed or a fresh choice.
    void ChooseNext(bool resume);
    void RecordLeaf();
    void SetScoreForTest(int16_t reactantAtom, int16_t productAtom, uint8_t score);
    // Called with every candidate before it is added to the current mapping.
    void SetExtendObserver(std::function<void(const MapCandidate&, int pairsBefore)> observer) {
        m_onExtend = std::move(observer);
    }
    // The cost of a leaf against the best mapping: below 0 the leaf wins,
    // above 0 the best stays, 0 goes to the orientation tie-break.
    static int32_t CostDifference(int currentPairs, MapScore& current, int bestPairs, MapScore& best);

private:
    struct SavedState {
        int count = 0;
        kvSet reactants;
        kvSet products;
        std::vector<MapCandidate> frontier;
    };
    struct BranchFrame {
        SavedState saved;
        size_t index = 0;
        size_t last = 0;
        uint8_t best = 0;
        bool started = false;
    };

    void BuildKnownMap();
    void ApplyKnownPairs();
    void BuildScoreMatrix();
    int FirstShellScore(int16_t i, int16_t j, const std::vector<int16_t>& ni, const std::vector<int16_t>& nj);
    void TrySeed(int16_t a, int16_t b);
    void AddCandidates(int16_t a, int16_t b);
    void ExtendStep(const MapCandidate& c);
    // The next candidate to extend with, or false when a leaf was recorded
    // or no branch is left; may push a branch frame.
    bool Choose(bool resume, std::vector<BranchFrame>& stack, MapCandidate& next);
    bool Advance(BranchFrame& frame, MapCandidate& next);
    // Extend with first (when given), then follow the choices down to every
    // leaf, with an explicit stack in place of recursion.
    void Drive(const MapCandidate* first, bool resume);
    SavedState Save() const;
    void Restore(const SavedState& state);
    void SeedOne(const kvSet& atoms);

    AaMapper_Impl* m_mapper;
    kvCTab* m_reactantTable;
    kvCTab* m_productTable;
    kvMolecule* m_reactant;
    kvMolecule* m_product;
    std::vector<MapCandidate> m_frontier;
    std::unique_ptr<uint8_t[]> m_scores;
    uint32_t m_flags = 0;
    PartialMap m_current;
    AaMapper_Impl::ScoredMap* m_best;
    kvSet m_processed;
    int m_nr = 0;
    int m_np = 0;
    std::function<void(const MapCandidate&, int)> m_onExtend;
};
