// kvDekekEngine: one run of the bond-order solver over the delocalised
// systems of a molecule: the traversal and action plan of a system, the
// depth-first search with its queue of parked alternatives, and the score.
#pragma once

#include "core/kvErr.h"
#include "core/kvSet.h"
#include "perception/kvDekek.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class kvCTab;
class kvPerception;
class kvRingInfo;

// A partial or complete assignment of states and bond orders.
struct kvDekekState {
    int32_t pathIndex = -1;
    int32_t pendingESVD = -1;
    int32_t residChrg = 0;
    int32_t residRad = 0;
    kvSet doubles;
    kvSet singles;
    kvSet plusAtoms, minusAtoms, radicalAtoms;
    int32_t score = -1000000;
    std::vector<int32_t> esvdOf;
};

// Alternatives waiting, smallest penalty first.
using kvDekekQueue = std::multimap<int32_t, std::unique_ptr<kvDekekState>>;

enum kvDekekActionKind : int32_t {
    kvDekekAct_ChooseState = 0,
    kvDekekAct_SetBond = 1,
    kvDekekAct_VerifyCyclic = 2,
    kvDekekAct_VerifyAcyclic = 3,
    kvDekekAct_VerifyStartingTerminal = 4,
    kvDekekAct_ChooseTerminalState = 5,
    kvDekekAct_Complete = 6,
};

struct kvDekekAction {
    int32_t kind;
    int16_t a; // the atom, or the bond of a set-bond action
    int16_t b; // the path atom of a set-bond action
};

// The parts of a score.
struct kvDekekScore {
    int32_t rings = 0, charge = 0, rad = 0, alpha = 0, misc = 0;
    int32_t chargedCarbons = 0;
    int32_t Total() const { return rings + charge + rad + alpha + misc; }
};

class kvDekekEngine {
public:
    static constexpr int kQueueLimit = 20;
    static constexpr int kNever = 10000;

    kvDekekEngine(kvMolecule& molecule, kvPerception& perception, uint32_t mode, kvCallbackTimer* timer,
                  kvDekekCallback callback);
    kvDekekEngine(const kvDekekEngine&) = delete;
    kvDekekEngine& operator=(const kvDekekEngine&) = delete;

    // Prepares the system of bonds S; false (error by err) on a bad external bond.
    bool SetUp(const kvSet& systemBonds, kvErrDisposition err, bool verbose);
    // Runs the passes; true when the current state holds a solution.
    bool Solve();
    // Writes the current state into the molecule.
    void WriteSolution(kvMolecule& target) const;

    void DumpPlan(const kvDekekState* state) const;
    void DumpState(const kvDekekState& state) const;
    void DumpPath() const;

    const kvDekekState& Current() const { return current; }
    const std::vector<kvDekekAction>& Actions() const { return actions; }
    int32_t Passes() const { return passes; }
    int32_t Progress() const { return progress; }
    int32_t NetCharge() const { return netCharge; }

private:
    // Set-up.
    void ClassifyAtoms();
    bool MeasureExternalBonds(kvErrDisposition err);
    void Traverse();
    void AppendStep(int16_t fromBond, int16_t bond, kvSet& placed);
    void PlaceRingOf(int16_t bond, kvSet& placed);
    int16_t ChooseBond(const kvSet& bonds) const;
    void PlaceChecks();
    void FindRingClusters();
    void MakePlan();

    // Search.
    bool Pass(uint32_t flags);
    bool Advance();
    void Poll();
    bool RunAction(const kvDekekAction& action);
    bool ChooseState(int16_t atom);
    bool SetBond(int16_t bond, int16_t atom);
    bool VerifyCyclic(int16_t atom) const;
    bool VerifyAcyclic(int16_t atom) const;
    bool Complete();
    uint32_t Needs(int16_t atom) const;
    void CountBonds(int16_t atom, int& singles, int& doubles) const;
    std::vector<int32_t> Candidates(int16_t atom) const;
    int32_t ChoicePenalty(int32_t esvd, int16_t atom) const;
    void Park(int32_t esvd, int32_t penalty, const kvDekekState& before);
    void Apply(int32_t esvd, int16_t atom);
    void Undo(int32_t esvd, int16_t atom);

    // Score.
    kvDekekScore Score(const kvDekekState& state) const;
    int32_t RingScore(const kvSet& bonds, const kvDekekState& state) const;
    int32_t Electrons(int16_t atom, const kvDekekState& state) const;
    const kvDekekESVD& StateOf(int16_t atom, const kvDekekState& state) const;

    void FreshState(kvDekekState& state) const;

    int32_t passes = 0;
    kvCallbackTimer* timer;
    int32_t progress = 2;
    uint32_t mode;
    uint32_t systemMode = 0; // the mode with the hetero-atom bits cleared for a system without heteroatoms
    kvDekekCallback callback;
    uint8_t includesImplicitH = 1;
    uint8_t disfavorAntiaromatic;
    uint8_t favorHetero;
    std::vector<int16_t> pathAtoms, pathBonds;
    std::vector<kvDekekAction> actions;
    kvSet systemBonds, systemAtoms;
    kvSet exoCarbons, exoCarbonBonds;
    kvSet heteroAtoms;
    kvDekekQueue queue;
    kvDekekState current;
    kvDekekState best;
    uint32_t passFlags = 0;
    std::vector<int16_t> systemBondCount;
    std::vector<int16_t> extOrder;
    int32_t pathLength = 0;
    std::vector<kvSet> ringClusters;
    int32_t netCharge = 0;
    int32_t radicalCount = 0;
    int64_t lastPass = -1;
    std::vector<int32_t> firstPathIndex;
    std::vector<uint8_t> checkAt;
    kvSet frontier;
    kvSet terminals;
    std::vector<int16_t> pathTerms;
    kvMolecule* molecule;
    kvPerception* perception;
    kvRingInfo* ringInfo;
    kvCTab* ctab;
    std::vector<std::vector<int16_t>> atomSystemBonds; // per atom: its bonds in the system
};
