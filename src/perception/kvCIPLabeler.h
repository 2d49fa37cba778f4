// CIP descriptors of one molecule: R, S, r, s for stereocentres (tetrahedral
// atoms, allene axes, biaryl axes, Fischer crosses) and E, Z for double bonds,
// decided in the constructor under a one-second budget; afterwards a
// read-only table of codes plus the queries that name conversion asks.
#pragma once

#include "perception/kvCIPDigraph.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class kvCallbackTimer;
class kvCTab;
class kvMolecule;
class kvPerception;
class kvSet;
class kvStereo_sp2;

class kvCIPLabeler {
public:
    // Runs everything; never throws.
    kvCIPLabeler(kvMolecule* molecule, bool reportUnspecified, bool pendingIsOpen);
    ~kvCIPLabeler();
    kvCIPLabeler(const kvCIPLabeler&) = delete;
    kvCIPLabeler& operator=(const kvCIPLabeler&) = delete;

    int AtomCode(int16_t atom) const;
    int BondCode(int16_t bond) const;
    int AtomParity(int16_t atom) const;
    int BondParity(int16_t bond) const;
    int ImplicitHCount(int16_t atom) const;
    const std::vector<int16_t>* SubstituentList(int16_t atom) const;
    const std::vector<int16_t>* SubstituentBondList(int16_t atom) const;
    int16_t BondEnd1(int16_t bond) const;
    int16_t BondEnd2(int16_t bond) const;
    kvStereo_sp2* BondStereoElement(int16_t bond) const;
    int RuleStage() const { return m_stage; }
    void SetRuleStage(int stage) { m_stage = stage; }
    bool ReportUnspecified() const { return m_reportUnspecified; }
    bool PendingIsOpen() const { return m_pendingIsOpen; }
    // True when some atom or bond code is 0 (undecided).
    bool AnyPending() const;
    // True when the run was abandoned (budget used up, or an error while it
    // ran): codes of 0 then mean "unknown", not "no stereo".
    bool TimedOut() const { return m_timedOut; }
    uint32_t NextNodeId();
    kvCallbackTimer* Timer() const { return m_timer.get(); }
    bool LookupResult(uint32_t a, uint32_t b, int& result, int& rule) const;
    int CacheResult(uint32_t a, uint32_t b, int result, int rule);

    hierarchicalDigraph* DigraphOf(int16_t atom);
    int AtomDescriptor(hierarchicalDigraph* tree);
    int DescriptorOfAtom(int16_t atom);
    int BondDescriptor(int16_t bond);
    std::string AtomText(int16_t atom) const;
    std::string BondText(int16_t bond) const;
    bool HydrogensDiffer(int16_t atom);
    int BondReferencePair(int16_t bond);
    int16_t TopUnspecifiedCentre(const kvSet& atoms);
    int16_t WedgeBondFor(int16_t atom);
    bool IsFischerCentre(int16_t atom, int16_t places[4]) const;

    // The molecule's table and perception (null before the run perceived it).
    const kvCTab* CTab() const { return m_ctab; }
    const kvPerception* Perception() const { return m_perception; }
    bool IsDelocalisedBond(int16_t bond) const;

    // Labelling runs and tree nodes grown so far in this process (for tests
    // of the work a molecule costs).
    static uint64_t RunsSoFar();
    static uint64_t NodesSoFar();

    // Test seam: called once the run's timer exists (tests move a fake clock).
    static void SetTimerStartHook(std::function<void()> hook);

    kvMolecule* m_molecule = nullptr;
    bool m_reportUnspecified = false;
    bool m_pendingIsOpen = false;
    int32_t m_stage = 1;
    std::vector<int32_t> m_atomCodes;
    std::vector<int32_t> m_bondCodes;
    std::vector<std::unique_ptr<hierarchicalDigraph>> m_digraphs;
    std::vector<int32_t> m_implicitH;
    std::vector<int32_t> m_atomParity;
    std::vector<int32_t> m_bondParity;
    std::vector<std::vector<int16_t>> m_substituents;
    std::vector<std::vector<int16_t>> m_substituentBonds;
    std::vector<std::unique_ptr<kvStereo_sp2>> m_bondStereo;
    std::vector<int16_t> m_bondEnd1, m_bondEnd2;
    // Results of comparing two nodes (their ids, the first in the high half of the key).
    std::unordered_map<uint64_t, std::pair<int32_t, int32_t>> m_cache;
    uint32_t m_nextId = 1;
    std::unique_ptr<kvCallbackTimer> m_timer;

private:
    bool AnythingToDo();
    void Run();
    void RunStages();
    void RunStage(int stage);
    void Check();
    void Prepare(bool reportUnspecified);
    void PrepareAtom(int16_t atom, bool reportUnspecified);
    void PrepareBond(int16_t bond, bool reportUnspecified);
    void PrepareCumulene(int16_t bond, int16_t a1, int16_t a2, bool reportUnspecified);
    bool PrepareBiaryl(int16_t bond, int16_t a1, int16_t a2, bool reportUnspecified);
    bool IsCumuleneInterior(int16_t atom) const;
    bool WalkCumulene(int16_t start1, int16_t from1, int16_t start2, int16_t from2, int16_t origin, int16_t& t1,
                      int16_t& t2, int16_t& chain1, int16_t& chain2) const;
    int PseudoCentreParity(int16_t centre, int16_t source1, int16_t source2, int16_t chain1, int16_t chain2,
                           bool biaryl, std::vector<int16_t>& subs, std::vector<int16_t>& bonds) const;
    bool KeepTiedCandidates();
    void SettleRemaining();
    bool BondEndRanks(int16_t end, int16_t ref1, int16_t ref2, bool& flag);
    bool SameBranch(hierarchicalDigraph* t, int16_t a, hierarchicalDigraph* u, int16_t b);
    bool Pending(const hierarchicalDigraph* t) const;
    bool DecidedWithoutRanking(int16_t bond) const;
    std::unique_ptr<hierarchicalDigraph> GrowDeferred(int16_t atom);

    const kvCTab* m_ctab = nullptr;
    const kvPerception* m_perception = nullptr;
    bool m_timedOut = false;
    // Atoms whose tree the first pass would have grown for a double bond it
    // decides without ranking (grown on first use, as that pass would have
    // grown it), the depth of that pass, and whether the trees have since
    // been sent deeper.
    std::vector<uint8_t> m_deferred;
    int32_t m_deferredDepth = 0;
    bool m_sentDeeper = false;
};
