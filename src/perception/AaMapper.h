// AaMapper: the reaction atom-atom mapper. It splits a reaction into one
// reactant-side and one product-side molecule, codes their atoms, keeps the
// pairs the reaction already maps, grows common substructures under a time
// budget (MapSearch) and hands back atom and bond pairs in reaction indices.
#pragma once

#include "core/kvMolecule.h"
#include "core/kvSet.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class kvCTab;
class kvPerception;
class kvCallbackTimer;
class kvReaction;
class MapSearch;

// One mapped pair, with the bonds through which the search reached it.
struct AtomPair {
    int16_t reactantAtom = -1;
    int16_t productAtom = -1;
    int16_t reactantLink = -1; // -1 for a seed
    int16_t productLink = -1;
};

// A mapping under construction; evaluation looks at the pairs from start on.
struct PartialMap {
    int32_t start = 0;
    std::vector<AtomPair> pairs;
    kvSet mappedReactants;
    kvSet mappedProducts;

    PartialMap() = default;
    PartialMap(int reactantAtoms, int productAtoms) : mappedReactants(reactantAtoms), mappedProducts(productAtoms) {}
    void Add(const AtomPair& pair);
    void Clear();
    int Count() const { return int(pairs.size()); }
    // Back to the first count pairs (the sets are restored by the caller).
    void Truncate(int count) { pairs.resize(size_t(count)); }
};

// The evaluation of a mapping: one change counter per reactant atom.
struct MapScore {
    std::vector<int32_t> counters; // empty: not evaluated
    int32_t changedAtoms = -1;
    int32_t changeSum = -1;
    int32_t ringChanges = 0;

    bool IsEmpty() const { return counters.empty(); }
    void Reset(int n);
    void Clear();
    void Count(int16_t atom, bool ring);
    int32_t ChangedAtoms();
    int32_t ChangeSum();

private:
    void Sum();
};

// One frontier entry: an unmapped pair next to a mapped one.
struct MapCandidate {
    int16_t reactantAtom = -1;
    int16_t productAtom = -1;
    int16_t reactantBond = -1;
    int16_t productBond = -1;
};

// One side of the reaction as a molecule of its own, with the index maps
// back into the reaction.
struct MapSide {
    kvSet ringAtoms;
    kvMolecule molecule;
    std::map<int16_t, int16_t> atomToReaction;
    std::map<int16_t, int16_t> bondToReaction;
    std::map<int16_t, int16_t> reactionToAtom;
};

class AaMapper_Impl {
public:
    // Search state that a ScoredMap carries along so that copies of a mapping
    // can resume from it.
    class MapAlgStash {
    public:
        virtual MapAlgStash* Clone() const = 0;
        virtual ~MapAlgStash() = default;
    };
    struct kvMorvath {
        // The frontier left after the known pairs were applied.
        class MapAlgStash_Mor : public MapAlgStash {
        public:
            explicit MapAlgStash_Mor(std::vector<MapCandidate> frontier) : m_frontier(std::move(frontier)) {}
            MapAlgStash* Clone() const override { return new MapAlgStash_Mor(m_frontier); }
            const std::vector<MapCandidate>& Frontier() const { return m_frontier; }

        private:
            std::vector<MapCandidate> m_frontier;
        };
    };

    // A mapping with its evaluation, tie-break values and optional stash.
    struct ScoredMap {
        PartialMap map;
        MapScore score;
        int32_t flips = -1000; // -1000: not computed
        uint32_t directionSum = 0;
        std::unique_ptr<MapAlgStash> stash;

        ScoredMap() = default;
        ScoredMap(const ScoredMap& other);
        ScoredMap& operator=(const ScoredMap& other);
        // Takes over another map: the score is cleared, the stash kept.
        void TakeMap(const PartialMap& other);
        void Reset();
    };

    AaMapper_Impl(kvReaction* reaction, uint32_t options);
    ~AaMapper_Impl();
    AaMapper_Impl(const AaMapper_Impl&) = delete;
    AaMapper_Impl& operator=(const AaMapper_Impl&) = delete;

    void Run(kvCallbackTimer* timer, uint32_t runFlags, int32_t reserved);

    // Results.
    const std::vector<std::pair<int16_t, int16_t>>& AtomPairs() const { return m_atomPairs; }
    const std::vector<std::pair<int16_t, int16_t>>& BondPairs() const { return m_bondPairs; }
    bool IsComplete() const { return m_complete; }
    // The search flags of the first strategy the last run chose (0: none).
    uint32_t FirstStrategyFlags() const { return m_firstStrategyFlags; }

    // --- Services of the search ---------------------------------------
    MapSide& Reactants() { return m_reactants; }
    MapSide& Products() { return m_products; }
    kvCTab* ReactantTable() const { return m_reactantTable; }
    kvCTab* ProductTable() const { return m_productTable; }
    uint16_t Options() const { return m_options; }
    const std::vector<int32_t>& ReactantCodes() const { return *m_selectedReactantCodes; }
    const std::vector<int32_t>& ProductCodes() const { return *m_selectedProductCodes; }
    const std::vector<int32_t>& StrictReactantCodes() const { return m_strictReactantCodes; }
    const std::vector<int32_t>& StrictProductCodes() const { return m_strictProductCodes; }
    const kvSetArray& Candidates() const { return *m_selectedCandidates; }
    const kvSetArray& Classes() const { return m_classes; }
    const std::vector<std::pair<int16_t, int16_t>>* KnownPairs() const { return m_knownPairs.get(); }
    PartialMap& KnownMap() { return m_knownMap; }
    ScoredMap& Best() { return m_best; }
    MapSearch& Search() { return *m_search; }
    // Loose codes and candidates with the mode bit 0x10, else strict ones.
    void SelectCodes(uint32_t flags);
    int TimeState();
    int StoredTimeState() const { return m_timeState; }
    kvSet ClassOf(int16_t atom) const;
    void Evaluate(const PartialMap& mapping, MapScore& score);
    bool BondsCompatible(int16_t reactantBond, int16_t productBond);
    void OrientationScore(const PartialMap& mapping, int32_t& flips, uint32_t& directionSum) const;

    // Quantised direction of (x, y), counter-clockwise from +x.
    static float QuantisedAngle(double x, double y);
    // The atom code of a side atom (strict: with radical and charge).
    static int32_t AtomCode(const kvAtom& atom, bool strict);

private:
    void BuildSide(MapSide& side, bool reactant);
    void BuildClasses();
    void ReadKnownPairs();
    void ComputeAtomCodes();
    void BuildCandidates();
    void ChooseStrategy(int64_t budget);
    void Finish();
    void CountNeighbourhoodChanges(const PartialMap& mapping, MapScore& score);
    void CountRingClosureChanges(const PartialMap& mapping, MapScore& score);
    void CountPairChanges(const PartialMap& mapping, MapScore& score);

    MapSide m_reactants;
    MapSide m_products;
    std::unique_ptr<std::vector<std::pair<int16_t, int16_t>>> m_knownPairs;
    PartialMap m_knownMap;
    ScoredMap m_best;
    int32_t m_timeState = 0;
    uint16_t m_options = 33;
    bool m_complete = false;
    std::vector<std::pair<int16_t, int16_t>> m_atomPairs;
    std::vector<std::pair<int16_t, int16_t>> m_bondPairs;
    kvCallbackTimer* m_timer = nullptr;
    bool m_ownsTimer = false;
    int32_t m_start = 0;
    int32_t m_deadline = 0;
    kvReaction* m_reaction = nullptr;
    kvCTab* m_reactantTable = nullptr;
    kvCTab* m_productTable = nullptr;
    uint32_t m_runFlags = 0;
    std::unique_ptr<MapSearch> m_search;
    kvSetArray m_classes;
    std::vector<int32_t> m_strictReactantCodes;
    std::vector<int32_t> m_strictProductCodes;
    std::vector<int32_t> m_looseReactantCodes;
    std::vector<int32_t> m_looseProductCodes;
    const std::vector<int32_t>* m_selectedReactantCodes = &m_strictReactantCodes;
    const std::vector<int32_t>* m_selectedProductCodes = &m_strictProductCodes;
    kvSetArray m_strictCandidates;
    kvSetArray m_looseCandidates;
    const kvSetArray* m_selectedCandidates = &m_strictCandidates;
    uint32_t m_firstStrategyFlags = 0;
    const kvPerception* m_reactantPerception = nullptr; // fetched on first use
    const kvPerception* m_productPerception = nullptr;
};

// The mapper as the reaction's mapping driver holds it.
class AaMapper {
public:
    AaMapper(kvReaction* reaction, uint32_t options);
    ~AaMapper();
    AaMapper(const AaMapper&) = delete;
    AaMapper& operator=(const AaMapper&) = delete;

    void Run(kvCallbackTimer* timer, uint32_t runFlags, int32_t reserved);
    const std::vector<std::pair<int16_t, int16_t>>& AtomPairs() const { return m_impl->AtomPairs(); }
    const std::vector<std::pair<int16_t, int16_t>>& BondPairs() const { return m_impl->BondPairs(); }
    bool IsComplete() const { return m_impl->IsComplete(); }
    AaMapper_Impl& Impl() { return *m_impl; }

private:
    std::unique_ptr<AaMapper_Impl> m_impl;
};
