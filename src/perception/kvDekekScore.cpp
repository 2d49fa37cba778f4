// The score of a complete assignment of the bond-order solver (ring
// electron counts, charges, radicals, neighbouring states, heteroatoms) and
// the dumps of the plan and of a state.
#include "perception/kvDekekEngine.h"

#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvLog.h"
#include "core/kvMolecule.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"

#include <algorithm>
#include <cstdlib>

// An atom whose choice was undone holds -1 and is read as record 0, the same value FreshState
// gives to atoms not reached yet, so a partial state can be dumped and scored without a negative
// index.
const kvDekekESVD& kvDekekEngine::StateOf(int16_t atom, const kvDekekState& state) const {
    const int32_t esvd = state.esvdOf[size_t(atom)];
    return kvDekek_States().records[size_t(esvd < 0 ? 0 : esvd)];
}

int32_t kvDekekEngine::Electrons(int16_t atom, const kvDekekState& state) const {
    return StateOf(atom, state).ringElectrons;
}

// Grades the ring electrons of the atoms on these bonds by the remainder modulo 4: a sum of 6
// gives 0, 5 or 7 gives -1, and 8 gives -2, or 0 when disfavorAntiaromatic is off. A sum of 0 is
// graded like 8.
int32_t kvDekekEngine::RingScore(const kvSet& bonds, const kvDekekState& state) const {
    const kvSet atoms = ctab->AtomsOfBonds(bonds);
    int32_t e = 0;
    for (int16_t a = atoms.FirstMember(); a >= 0; a = atoms.NextMember(a))
        e += Electrons(a, state);
    if (e % 4 == 2) return 0;
    if (e % 2 == 1) return -1;
    return disfavorAntiaromatic ? -2 : 0;
}

// Complete stops the search at a total of exactly 0, so the terms are penalties: 0 for the ideal
// assignment and negative for a worse one. A new term that could be positive would upset that
// stop.
kvDekekScore kvDekekEngine::Score(const kvDekekState& state) const {
    kvDekekScore score;
    for (const kvSet& cluster : ringClusters) {
        std::vector<int16_t> rings;
        for (int16_t r = cluster.FirstMember(); r >= 0; r = cluster.NextMember(r))
            rings.push_back(r);
        for (size_t i = 0; i < rings.size(); ++i) {
            const kvSet& own = ringInfo->RingBonds(rings[i]);
            // A ring's own grade counts twice, an outline of joined rings once. Four atoms with
            // one electron each grade -2, which costs the ring -4.
            score.rings += 2 * RingScore(own, state);
            for (size_t j = i + 1; j < rings.size(); ++j) {
                const kvSet& other = ringInfo->RingBonds(rings[j]);
                // The exclusive or drops the shared bonds and leaves the outline of the pair: two
                // six-membered rings sharing one bond leave 10 bonds, and 10 electrons grade 0.
                if (own.Intersects(other)) score.rings += RingScore(own ^ other, state);
            }
        }
        // Keeps the bonds that lie in an odd number of the cluster's rings. Two rings need no such
        // step, as the pair term above already graded that outline.
        if (rings.size() > 2) {
            kvSet odd(molecule->GetNB());
            for (int16_t r : rings)
                odd.ExclusiveOr(ringInfo->RingBonds(r));
            score.rings += RingScore(odd, state);
        }
    }

    const kvSet charged = state.plusAtoms | state.minusAtoms;
    score.chargedCarbons = (charged & perception->carbonAtoms).Count();
    const int32_t unchargedHetero = (perception->heteroAtoms - charged).Count();
    // The placed charges add up to netCharge in a complete state, so the first part is at most 0.
    // One plus for a net charge of +1 costs nothing, while a plus and a minus for a net charge of
    // 0 cost 16. Charged carbons cost 1 each beyond the number of uncharged heteroatoms.
    score.charge = 8 * (std::abs(netCharge) - state.plusAtoms.Count() - state.minusAtoms.Count()) -
                   std::max(0, score.chargedCarbons - unchargedHetero);
    score.rad = 12 * (radicalCount - state.radicalAtoms.Count());

    for (int16_t b = systemBonds.FirstMember(); b >= 0; b = systemBonds.NextMember(b)) {
        const kvBond& bond = *molecule->GetBond(b);
        const int32_t e = Electrons(bond.GetAtom1(), state);
        // Neighbours that both give 0 or both give 2 ring electrons cost 5 per bond; two atoms of
        // one electron each are the normal case and cost nothing.
        if (e != 1 && e == Electrons(bond.GetAtom2(), state)) score.alpha -= 5;
    }

    if (favorHetero && !heteroAtoms.IsEmpty()) {
        int32_t k = 0;
        for (int16_t a = heteroAtoms.FirstMember(); a >= 0; a = heteroAtoms.NextMember(a)) {
            const kvDekekESVD& s = StateOf(a, state);
            if (s.bond1 == 1 && s.bond2 == 1) ++k;
        }
        // One heteroatom with two single internal bonds is free; two cost 6 and three cost 12.
        if (k > 1) score.misc = 6 - 6 * k;
    }
    return score;
}

// Without a state the whole plan is listed; with one, only the actions up to its pathIndex, and
// none at all when that is -1.
void kvDekekEngine::DumpPlan(const kvDekekState* state) const {
    kvLog << "Index  Action\n";
    int32_t last = int32_t(actions.size()) - 1;
    if (state) last = std::min(std::max(state->pathIndex, int32_t(-1)), last);
    for (int32_t i = 0; i <= last; ++i) {
        const kvDekekAction& action = actions[size_t(i)];
        kvLog.Printf("%3d:  ", int(i));
        switch (action.kind) {
        case kvDekekAct_SetBond:
            kvLog.Printf("Bond %2d", int(action.a));
            // An order of -1 marks a bond that is in neither set, so not placed at this point.
            if (state)
                kvLog.Printf("'s order = %d", state->doubles.Contains(action.a)   ? 2
                                              : state->singles.Contains(action.a) ? 1
                                                                                  : -1);
            break;
        case kvDekekAct_VerifyCyclic:
            kvLog.Printf("Verify cyclic atom %d complete", int(action.a));
            break;
        case kvDekekAct_VerifyAcyclic:
            kvLog.Printf("Verify acyclic atom %d complete", int(action.a));
            break;
        case kvDekekAct_VerifyStartingTerminal:
            kvLog.Printf("Verify starting acyclic terminal atom %d complete", int(action.a));
            break;
        case kvDekekAct_ChooseTerminalState:
        case kvDekekAct_ChooseState:
            if (action.kind == kvDekekAct_ChooseTerminalState) kvLog << "Unencountered terminal ";
            kvLog.Printf("Atom %2d", int(action.a));
            if (state) {
                const int32_t esvd = state->esvdOf[size_t(action.a)];
                kvLog.Printf("'s ESVD = %2d ", int(esvd));
                kvLog << kvDekek_ESVDText(esvd, true);
            }
            break;
        default:
            kvLog << "Complete";
            break;
        }
        kvLog.EndLine();
    }
}

void kvDekekEngine::DumpState(const kvDekekState& state) const {
    DumpPlan(&state);
    const int32_t last = std::min(state.pathIndex, int32_t(actions.size()) - 1);
    // Ring sums mean something only once the plan's last action was reached; before that some
    // atoms still read as record 0.
    const bool complete = last >= 0 && actions[size_t(last)].kind == kvDekekAct_Complete;
    if (complete) {
        for (size_t c = 0; c < ringClusters.size(); ++c) {
            if (ringClusters.size() > 1) kvLog << "Ring cluster #" << int(c) << ": ";
            const kvSet& cluster = ringClusters[c];
            for (int16_t r = cluster.FirstMember(); r >= 0; r = cluster.NextMember(r)) {
                const kvSet atoms = ctab->AtomsOfBonds(ringInfo->RingBonds(r));
                int32_t e = 0;
                for (int16_t a = atoms.FirstMember(); a >= 0; a = atoms.NextMember(a))
                    e += Electrons(a, state);
                kvLog.Printf("Ring%2d has %2d electrons; its score =%4d", int(r), int(e),
                             int(RingScore(ringInfo->RingBonds(r), state)));
                kvLog.EndLine();
            }
        }
    } else {
        kvLog << "lastActionPathIndex = " << int(state.pathIndex)
              << "; pendingESVD = " << int(state.pendingESVD);
        kvLog.EndLine();
    }
    // The state stores only its total, so the parts are worked out again here, also for a partial
    // state.
    const kvDekekScore parts = Score(state);
    kvLog << "Score = " << int(state.score) << " (#charged carbons = " << int(parts.chargedCarbons)
          << "; residChrg = " << int(state.residChrg) << "; residRad = " << int(state.residRad) << ")";
    kvLog.EndLine();
    if (complete)
        kvLog.Printf("...Rings = %d;  Charge = %d;  Rad = %d;  Alpha = %d;  Misc = %d\n", int(parts.rings),
                     int(parts.charge), int(parts.rad), int(parts.alpha), int(parts.misc));
}
