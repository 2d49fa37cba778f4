// Setting up one delocalised system for the bond-order solver: atom classes,
// external bond orders, the traversal of its bonds, the atoms to verify, the
// clusters of candidate rings and the action plan.
#include "perception/kvDekekEngine.h"

#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvLog.h"
#include "core/kvMolecule.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"
#include "perception/kvRingWalk.h"

#include <numeric>

namespace {
constexpr int kSetupCarbon = 6;

int16_t OtherEnd(const kvBond& bond, int16_t atom) {
    return bond.GetAtom1() == atom ? bond.GetAtom2() : bond.GetAtom1();
}

int16_t SharedAtom(const kvBond& a, const kvBond& b) {
    return a.GetAtom1() == b.GetAtom1() || a.GetAtom1() == b.GetAtom2() ? a.GetAtom1() : a.GetAtom2();
}
} // namespace

kvDekekEngine::kvDekekEngine(kvMolecule& mol, kvPerception& perc, uint32_t modeBits, kvCallbackTimer* budget,
                             kvDekekCallback onAssignment)
    : timer(budget), mode(modeBits), callback(onAssignment),
      disfavorAntiaromatic((modeBits & kvDekekMode::kDisfavorAntiaromaticSystems) ? 1 : 0),
      favorHetero((modeBits & kvDekekMode::kFavorMultiplyBondedHetero) ? 1 : 0), molecule(&mol),
      perception(&perc), ringInfo(&perc.GetRingInfo()), ctab(perc.GetCTab()) {
    kvDekek_States();
    current.score = -1000000;
    best.score = -1000000;
}

bool kvDekekEngine::SetUp(const kvSet& bonds, kvErrDisposition err, bool verbose) {
    systemBonds = bonds;
    ClassifyAtoms();
    if (!MeasureExternalBonds(err)) return false;
    Traverse();
    PlaceChecks();
    FindRingClusters();
    MakePlan();
    if (verbose) {
        DumpPath();
        DumpPlan(nullptr);
    }
    return true;
}

// Step 1: the atoms, heteroatoms, drawn net charge and radicals of the system.
// The net charge sums the charges the solver may move (-1 to +1); a larger
// charge stays where it was drawn and is not counted.
void kvDekekEngine::ClassifyAtoms() {
    const int n = molecule->GetNA();
    systemAtoms = ctab->AtomsOfBonds(systemBonds);
    heteroAtoms = systemAtoms & perception->heteroAtoms;
    netCharge = 0;
    radicalCount = 0;
    atomSystemBonds.assign(size_t(n), {});
    for (int16_t a = systemAtoms.FirstMember(); a >= 0; a = systemAtoms.NextMember(a)) {
        const int charge = molecule->GetAtom(a)->GetCharge();
        if (charge >= -1 && charge <= 1) netCharge += charge;
        if (molecule->GetAtom(a)->GetRadical() == 1) ++radicalCount;
    }
    for (int16_t b = systemBonds.FirstMember(); b >= 0; b = systemBonds.NextMember(b)) {
        atomSystemBonds[size_t(molecule->GetBond(b)->GetAtom1())].push_back(b);
        atomSystemBonds[size_t(molecule->GetBond(b)->GetAtom2())].push_back(b);
    }
}

// Steps 2 and 3: system bond counts, external order sums and exo carbons.
bool kvDekekEngine::MeasureExternalBonds(kvErrDisposition err) {
    const int n = molecule->GetNA();
    systemBondCount.assign(size_t(n), 0);
    extOrder.assign(size_t(n), 0);
    exoCarbons = kvSet(n);
    exoCarbonBonds = kvSet(molecule->GetNB());
    terminals = kvSet(n);
    for (int16_t a = systemAtoms.FirstMember(); a >= 0; a = systemAtoms.NextMember(a)) {
        systemBondCount[size_t(a)] = int16_t(atomSystemBonds[size_t(a)].size());
        if (systemBondCount[size_t(a)] == 1) terminals.Add(a);
        const kvSet& touching = ctab->AtomBondSet(a);
        bool exo = false;
        for (int16_t b = touching.FirstMember(); b >= 0; b = touching.NextMember(b)) {
            if (systemBonds.Contains(b)) continue;
            const int order = molecule->GetBond(b)->GetOrder();
            if (order < 1 || order > 4) {
                kvErr_Deliver(err, kvErr::Format("System has illegal external bond type"));
                return false;
            }
            extOrder[size_t(a)] = int16_t(extOrder[size_t(a)] + order);
            if (order >= 2) exo = true;
        }
        // A hydrogen count the drawing states counts as external single bonds,
        // so that the hydrogen-bearing atom takes a state that has room for it.
        const int importedHs = molecule->GetAtom(a)->GetNumImportedHs();
        if (importedHs > 0) extOrder[size_t(a)] = int16_t(extOrder[size_t(a)] + importedHs);
        if (exo && molecule->GetAtom(a)->GetType() == kSetupCarbon) {
            exoCarbons.Add(a);
            for (int16_t b : atomSystemBonds[size_t(a)])
                exoCarbonBonds.Add(b);
        }
    }
    return true;
}

int16_t kvDekekEngine::ChooseBond(const kvSet& bonds) const {
    const kvSet exo = bonds & exoCarbonBonds;
    return exo.IsEmpty() ? bonds.FirstMember() : exo.FirstMember();
}

void kvDekekEngine::AppendStep(int16_t fromBond, int16_t bond, kvSet& placed) {
    const kvBond& from = *molecule->GetBond(fromBond);
    const kvBond& to = *molecule->GetBond(bond);
    const int16_t shared = SharedAtom(from, to);
    pathAtoms.push_back(shared);
    pathBonds.push_back(bond);
    pathTerms.push_back(OtherEnd(to, shared));
    placed.Add(bond);
    frontier.Remove(shared);
    frontier.Add(pathTerms.back());
}

// Places the rest of the first ring of bond when all its bonds are in the system.
void kvDekekEngine::PlaceRingOf(int16_t bond, kvSet& placed) {
    const int ring = kvRingInfo::FirstRing(ringInfo->RingsOfBond(bond, false));
    if (ring < 0 || !systemBonds.ContainsAll(ringInfo->RingBonds(ring))) return;
    kvRingTransit walk(molecule, ring, 1, 0);
    walk.MoveTo(bond);
    if (!placed.Contains(walk.PrevAtom())) walk.Reverse();
    for (int i = 0; i < walk.Size(); ++i) {
        walk.Advance();
        if (!placed.Contains(walk.CurAtom())) AppendStep(walk.PrevAtom(), walk.CurAtom(), placed);
    }
}

// Step 4: one step per system bond, grown from the earliest step that can grow.
void kvDekekEngine::Traverse() {
    pathAtoms.clear();
    pathBonds.clear();
    pathTerms.clear();
    frontier = kvSet(molecule->GetNA());
    pathLength = systemBonds.Count();

    int16_t start = systemAtoms.FirstMember();
    for (int16_t a = systemAtoms.FirstMember(); a >= 0; a = systemAtoms.NextMember(a)) {
        if (ctab->AtomBondSet(a).Count() == systemBondCount[size_t(a)])
            continue; // no bond outside the system
        const kvSet& touching = ctab->AtomBondSet(a);
        bool singleOrDative = false;
        for (int16_t b = touching.FirstMember(); b >= 0; b = touching.NextMember(b)) {
            const int order = molecule->GetBond(b)->GetOrder();
            if (order == kvBond_Single || order == kvBond_Dative) singleOrDative = true;
        }
        if (singleOrDative) {
            start = a;
            break;
        }
    }
    kvSet startBonds(molecule->GetNB());
    for (int16_t b : atomSystemBonds[size_t(start)])
        startBonds.Add(b);
    const int16_t first = ChooseBond(startBonds);
    pathAtoms.push_back(start);
    pathBonds.push_back(first);
    pathTerms.push_back(OtherEnd(*molecule->GetBond(first), start));
    kvSet placed(molecule->GetNB());
    placed.Add(first);

    size_t earliest = 0;
    while (placed.Count() < pathLength) {
        bool grew = false;
        for (size_t k = earliest; k < pathBonds.size() && !grew; ++k) {
            const kvSet open = (ctab->BondNeighbourSet(pathBonds[k]) & systemBonds) - placed;
            if (open.IsEmpty()) {
                if (k == earliest) ++earliest;
                continue;
            }
            const int16_t next = ChooseBond(open);
            AppendStep(pathBonds[k], next, placed);
            PlaceRingOf(next, placed);
            grew = true;
        }
        if (!grew) break; // cannot happen for a connected system
    }
    pathLength = int32_t(pathBonds.size());
}

// Step 5: first path index of every atom and the steps whose far atom is
// verified (each frontier atom once, at its last occurrence as a term).
void kvDekekEngine::PlaceChecks() {
    firstPathIndex.assign(size_t(molecule->GetNA()), -1);
    for (int j = 0; j < pathLength; ++j)
        if (firstPathIndex[size_t(pathAtoms[size_t(j)])] < 0)
            firstPathIndex[size_t(pathAtoms[size_t(j)])] = j;
    checkAt.assign(size_t(pathLength), 0);
    for (int j = pathLength - 1; j >= 0; --j) {
        if (frontier.Contains(pathTerms[size_t(j)])) {
            checkAt[size_t(j)] = 1;
            frontier.Remove(pathTerms[size_t(j)]);
        }
    }
}

// Step 6: the candidate rings of the system, grouped into clusters of rings
// that share bonds.
void kvDekekEngine::FindRingClusters() {
    ringClusters.clear();
    const kvSet fundamental = ringInfo->RingsOfBonds(systemBonds, false);
    kvSet rings = fundamental & perception->aromaticCandidateRings;
    if (rings.Count() < fundamental.Count()) {
        for (bool added = true; added;) {
            added = false;
            for (int16_t r = rings.FirstMember(); r >= 0; r = rings.NextMember(r)) {
                const kvSet more =
                    (ringInfo->NeighbourRings(r, true, true) & perception->aromaticCandidateRings) - rings;
                if (more.IsEmpty()) continue;
                rings |= more;
                added = true;
            }
        }
    }
    std::vector<int16_t> members;
    for (int16_t r = rings.FirstMember(); r >= 0; r = rings.NextMember(r))
        members.push_back(r);
    std::vector<size_t> parent(members.size());
    std::iota(parent.begin(), parent.end(), size_t(0));
    const auto root = [&parent](size_t i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    for (size_t i = 0; i < members.size(); ++i)
        for (size_t j = i + 1; j < members.size(); ++j)
            if (ringInfo->RingBonds(members[i]).Intersects(ringInfo->RingBonds(members[j])))
                parent[root(j)] = root(i);
    std::vector<int> clusterOf(members.size(), -1);
    for (size_t i = 0; i < members.size(); ++i) {
        const size_t r = root(i);
        if (clusterOf[r] < 0) {
            clusterOf[r] = int(ringClusters.size());
            ringClusters.emplace_back(ringInfo->NumRings());
        }
        ringClusters[size_t(clusterOf[r])].Add(members[i]);
    }
}

// Step 7: the action plan. The far atom of step 0 is chosen and verified
// when it is a terminal, like every other terminal of the system; otherwise
// its state would be neither chosen nor checked.
void kvDekekEngine::MakePlan() {
    actions.clear();
    const auto add = [this](int32_t kind, int16_t a, int16_t b = -1) { actions.push_back({kind, a, b}); };
    for (int j = 0; j < pathLength; ++j) {
        const int16_t atom = pathAtoms[size_t(j)];
        const int16_t term = pathTerms[size_t(j)];
        if (firstPathIndex[size_t(atom)] == j) add(kvDekekAct_ChooseState, atom);
        add(kvDekekAct_SetBond, pathBonds[size_t(j)], atom);
        if (j == 0 && terminals.Contains(atom)) add(kvDekekAct_VerifyStartingTerminal, atom);
        const bool farTerminal = j == 0 && terminals.Contains(term) && !checkAt[0];
        if (checkAt[size_t(j)] || farTerminal) {
            if (terminals.Contains(term) || firstPathIndex[size_t(term)] < 0) {
                add(kvDekekAct_ChooseTerminalState, term);
                add(kvDekekAct_VerifyAcyclic, term);
            } else {
                add(kvDekekAct_VerifyCyclic, term);
            }
        }
    }
    add(kvDekekAct_Complete, -1);
}

void kvDekekEngine::DumpPath() const {
    kvLog.Printf("There are %d ring blocks:", int(ringClusters.size()));
    kvLog.EndLine();
    for (size_t i = 0; i < ringClusters.size(); ++i) {
        kvLog.Printf("Ring block#%d: ", int(i));
        ringClusters[i].DumpPlain();
    }
    kvLog << "  PATH\nPath Index  Atom# Bond# ATerm# CheckTerm Ext_SBO\n";
    for (int j = 0; j < pathLength; ++j)
        kvLog.Printf("%6d %9d %5d %5d%8c%9d\n", j, int(pathAtoms[size_t(j)]), int(pathBonds[size_t(j)]),
                     int(pathTerms[size_t(j)]), checkAt[size_t(j)] ? 'T' : 'F',
                     int(extOrder[size_t(pathAtoms[size_t(j)])]));
}
