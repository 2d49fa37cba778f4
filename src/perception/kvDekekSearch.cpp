// The bond-order solver's search: passes with their flags, the depth-first
// walk along the action plan, state choices with their parked alternatives,
// bond choices and checks.
#include "perception/kvDekekEngine.h"

#include "core/kvCTab.h"
#include "core/kvMolecule.h"
#include "core/kvTimer.h"
#include "perception/kvPerception.h"

using namespace kvDekekBits;
using namespace kvDekekMode;

namespace {
constexpr int kSearchCarbon = 6;
// Solve clears these two bits together for a system without heteroatoms, since Needs would
// otherwise bar its carbons from any charge or radical.
constexpr uint32_t kHeteroConfined = kConfineChargesToHeteroatoms | kConfineRadicalsToHeteroatoms;
} // namespace

// The residuals start at the system's net charge and radical count and tell what is still to be
// placed. The pathIndex of -1 makes the first Advance run action 0.
void kvDekekEngine::FreshState(kvDekekState& state) const {
    state = kvDekekState();
    state.residChrg = netCharge;
    state.residRad = radicalCount;
    state.doubles = kvSet(molecule->GetNB());
    state.singles = kvSet(molecule->GetNB());
    state.plusAtoms = kvSet(molecule->GetNA());
    state.minusAtoms = kvSet(molecule->GetNA());
    state.radicalAtoms = kvSet(molecule->GetNA());
    state.esvdOf.assign(size_t(molecule->GetNA()), 0);
}

// The passes of one system. The best assignment starts afresh for every
// system, so that one system never takes another's.
bool kvDekekEngine::Solve() {
    const bool hasHetero = !heteroAtoms.IsEmpty();
    // Runs up to three passes, from strict to loose, and stops early only at a perfect score. The
    // best imperfect assignment is carried from pass to pass.
    systemMode = hasHetero ? mode : mode & ~kHeteroConfined;
    lastPass = -1;
    best.score = -10000000;
    if (hasHetero && Pass(kDoNotCreateCharges | kDoNotCreateRadicals | kHeteroConfined)) return true;
    // Lets carbons carry the charge or radical the system already has, but creates none. With
    // heteroatoms present it runs only if there is something to place that the mode does not
    // confine to them.
    if ((!hasHetero || (netCharge != 0 && !(systemMode & kConfineChargesToHeteroatoms)) ||
         (radicalCount != 0 && !(systemMode & kConfineRadicalsToHeteroatoms))) &&
        Pass(kDoNotCreateCharges | kDoNotCreateRadicals))
        return true;
    if ((!(systemMode & kDoNotCreateCharges) || !(systemMode & kDoNotCreateRadicals)) && Pass(0)) return true;
    // Still below the threshold means that no pass stored an assignment. Otherwise current is just
    // the remains of the last failed walk and must be replaced by best before WriteSolution reads
    // it.
    if (best.score < -9999) return false;
    current = best;
    best.score = -10000000;
    return true;
}

// Takes the waiting state with the smallest penalty, walks it depth-first to its end, and goes on
// with the alternatives parked meanwhile. False means that the queue ran dry or the time ran out;
// best may still hold an assignment.
bool kvDekekEngine::Pass(uint32_t flags) {
    // The mask 0x3c picks the mode's four bits on creating and confining charges and radicals, so
    // a pass with flags 0 still obeys the caller's bans.
    passFlags = flags | (systemMode & 0x3c);
    if (int64_t(flags) == lastPass) return false;
    lastPass = flags;
    includesImplicitH = 1;
    queue.clear();
    auto fresh = std::make_unique<kvDekekState>();
    FreshState(*fresh);
    queue.emplace(0, std::move(fresh));
    while (!queue.empty() && progress != 0) {
        auto first = queue.begin();
        // The entry leaves the queue before Advance runs, because Park inserts into the same queue
        // and may erase its last entry.
        std::unique_ptr<kvDekekState> taken = std::move(first->second);
        queue.erase(first);
        current = *taken;
        if (Advance()) return true;
    }
    return false;
}

// Setting progress to 0 ends the run: Advance fails at once, Park adds nothing and Pass leaves its
// loop. A null timer means no time limit.
void kvDekekEngine::Poll() {
    if (!timer) return;
    if (!timer->Check(false) || timer->FractionUsed() >= 1.0) progress = 0;
}

// Runs the next action of the plan, which itself calls Advance, so the recursion is one level deep
// per action. A failing call leaves pathIndex as it found it, which lets callers undo their step
// and try another; a successful one leaves it at the completing action. The timer is polled on the
// first call and then every 2048 calls.
bool kvDekekEngine::Advance() {
    if (passes++ % 2048 == 0) Poll();
    if (progress == 0) return false;
    const int32_t index = ++current.pathIndex;
    if (index >= int32_t(actions.size()) || !RunAction(actions[size_t(index)])) {
        --current.pathIndex;
        return false;
    }
    return true;
}

bool kvDekekEngine::RunAction(const kvDekekAction& action) {
    switch (action.kind) {
    case kvDekekAct_ChooseState:
    case kvDekekAct_ChooseTerminalState:
        return ChooseState(action.a);
    case kvDekekAct_SetBond:
        return SetBond(action.a, action.b);
    case kvDekekAct_VerifyCyclic:
        // A check changes nothing in the state, so it can advance from here; ChooseState and
        // SetBond advance themselves because they have to take back their step on failure.
        return VerifyCyclic(action.a) && Advance();
    case kvDekekAct_VerifyAcyclic:
    case kvDekekAct_VerifyStartingTerminal:
        return VerifyAcyclic(action.a) && Advance();
    case kvDekekAct_Complete:
        return Complete();
    default:
        return false;
    }
}

void kvDekekEngine::CountBonds(int16_t atom, int& singles, int& doubles) const {
    singles = doubles = 0;
    for (int16_t b : atomSystemBonds[size_t(atom)]) {
        if (current.singles.Contains(b)) ++singles;
        if (current.doubles.Contains(b)) ++doubles;
    }
}

// Gathers the mask bits a state must have to fit the bonds placed so far and the limits of the
// pass. The bits build up: two placed singles set both the one-single and the two-singles bit.
uint32_t kvDekekEngine::Needs(int16_t atom) const {
    int singles = 0, doubles = 0;
    CountBonds(atom, singles, doubles);
    uint32_t needs = 0;
    if (singles >= 1) needs |= kHasInternalSingleBond;
    if (singles >= 2) needs |= kHasTwoInternalSingleBonds;
    if (doubles >= 1) needs |= kHasInternalDoubleBond;
    if (doubles >= 2) needs |= kHasTwoInternalDoubleBonds;
    if (ctab->NumNeighbours(atom) > 2) needs |= kHasExternalBond;
    const bool carbon = molecule->GetAtom(atom)->GetType() == kSearchCarbon;
    if ((current.residRad == 0 && (passFlags & kDoNotCreateRadicals)) ||
        ((passFlags & kConfineRadicalsToHeteroatoms) && carbon))
        needs |= kDoesNotHaveRadical;
    // With a net charge of +1 and no creation allowed, the first atoms may be neutral or plus;
    // once a plus is placed the residual is 0 and both signs are barred for the rest.
    if (((passFlags & kDoNotCreateCharges) && current.residChrg == 0) ||
        ((passFlags & kConfineChargesToHeteroatoms) && carbon))
        needs |= kCharge_NotMinus | kCharge_NotPlus;
    else if (current.residChrg > 0)
        needs |= kCharge_NotMinus;
    else if (current.residChrg < 0)
        needs |= kCharge_NotPlus;
    return needs;
}

// Lists the table records of the atom's element that fit it. An element without records gives an
// empty list, which makes ChooseState fail and the walk back up.
std::vector<int32_t> kvDekekEngine::Candidates(int16_t atom) const {
    std::vector<int32_t> result;
    const kvDekekStateTable& table = kvDekek_States();
    const int element = molecule->GetAtom(atom)->GetType();
    if (element < 0 || size_t(element) >= table.range.size() || table.range[size_t(element)].first < 0)
        return result;
    uint32_t needs = Needs(atom);
    const int bondCount = systemBondCount[size_t(atom)];
    // A record describes only two internal bonds. An atom with three bonds in the system and two
    // singles placed can still get its double on the third, so a record of one single and one
    // double must stay eligible.
    if (bondCount > 2 && (needs & kHasTwoInternalSingleBonds) && !(needs & kHasInternalDoubleBond))
        needs &= ~uint32_t(kHasTwoInternalSingleBonds);
    const bool exo = exoCarbons.Contains(atom);
    const int neighbours = ctab->NumNeighbours(atom);
    for (int32_t s = table.range[size_t(element)].first; s < table.range[size_t(element)].second; ++s) {
        const kvDekekESVD& r = table.records[size_t(s)];
        // The record may have more features than needed, as bonds not placed yet can still supply
        // them.
        if ((r.mask & needs) != needs) continue;
        if (exo ? r.extOrder != 2 : (r.extOrder == 2 && neighbours <= 3)) continue;
        if (r.extOrder < extOrder[size_t(atom)] && bondCount >= 2) continue;
        result.push_back(s);
    }
    return result;
}

// Orders the candidates of one atom, smallest first; it is not summed along the path. With no
// charge left to place, a plus carbon with two single bonds gets 2 + 1 + 1 = 4, and a neutral
// carbon with a double bond 0. A second radical adds 2, a third 4.
int32_t kvDekekEngine::ChoicePenalty(int32_t esvd, int16_t atom) const {
    const kvDekekESVD& s = kvDekek_States().records[size_t(esvd)];
    int32_t penalty = 0;
    if (s.radical) {
        const int32_t count = current.radicalAtoms.Count() + 1;
        penalty = current.residRad == 0 ? 3 : 0;
        if (count >= 2) penalty += 2 * count - 2;
    }
    if (s.charge != 0) {
        if ((s.charge > 0 && current.residChrg < 0) || (s.charge < 0 && current.residChrg > 0)) return kNever;
        if (current.residChrg == 0) penalty += 2;
        if (molecule->GetAtom(atom)->GetType() == kSearchCarbon) penalty += 1;
    }
    if (s.bond2 != 2) penalty += 1;
    return penalty;
}

// Keeps at most kQueueLimit alternatives. In a full queue a new one replaces the last only if its
// penalty is smaller and is dropped otherwise, so the search does not cover every assignment.
void kvDekekEngine::Park(int32_t esvd, int32_t penalty, const kvDekekState& before) {
    if (progress == 0 || penalty >= kNever) return;
    if (int(queue.size()) >= kQueueLimit) {
        auto last = std::prev(queue.end());
        if (penalty >= last->first) return;
        queue.erase(last);
    }
    auto parked = std::make_unique<kvDekekState>(before);
    // Steps back by one so that the next Advance repeats this choice: parked at action 7, the
    // state holds 6 and starts again at 7 with its pending state.
    parked->pathIndex -= 1;
    parked->pendingESVD = esvd;
    queue.emplace(penalty, std::move(parked));
}

// The radical residual flips between 0 and 1, so it follows whether the number still open is odd:
// a created radical turns 0 into 1 and a second one turns it back.
void kvDekekEngine::Apply(int32_t esvd, int16_t atom) {
    const kvDekekESVD& s = kvDekek_States().records[size_t(esvd)];
    current.esvdOf[size_t(atom)] = esvd;
    current.residChrg -= s.charge;
    if (s.radical) {
        current.residRad = 1 - current.residRad;
        current.radicalAtoms.Add(atom);
    }
    if (s.charge > 0) current.plusAtoms.Add(atom);
    if (s.charge < 0) current.minusAtoms.Add(atom);
}

// Reverses Apply and must get the same state and atom. The flip of residRad is its own inverse.
void kvDekekEngine::Undo(int32_t esvd, int16_t atom) {
    const kvDekekESVD& s = kvDekek_States().records[size_t(esvd)];
    current.esvdOf[size_t(atom)] = -1;
    current.residChrg += s.charge;
    if (s.radical) {
        current.residRad = 1 - current.residRad;
        current.radicalAtoms.Remove(atom);
    }
    if (s.charge > 0) current.plusAtoms.Remove(atom);
    if (s.charge < 0) current.minusAtoms.Remove(atom);
}

// A parked alternative is used once: its pending state is cleared when taken,
// so that a later choice on the same path does not see it again.
bool kvDekekEngine::ChooseState(int16_t atom) {
    std::vector<int32_t> candidates;
    if (current.pendingESVD >= 0) {
        candidates.push_back(current.pendingESVD);
        current.pendingESVD = -1;
    } else {
        candidates = Candidates(atom);
    }
    if (candidates.empty()) return false;
    if (candidates.size() > 1) {
        std::vector<int32_t> penalties;
        for (int32_t c : candidates)
            penalties.push_back(ChoicePenalty(c, atom));
        // Sorts by rising penalty: each round moves the largest of the first i + 1 entries to
        // position i. The list has at least two entries here, so size() - 1 cannot wrap.
        for (size_t i = candidates.size() - 1; i >= 1; --i)
            for (size_t j = i; j-- > 0;)
                if (penalties[i] < penalties[j]) {
                    std::swap(penalties[i], penalties[j]);
                    std::swap(candidates[i], candidates[j]);
                }
        if (penalties[0] >= kNever) return false;
        // Parked before Apply, so the copies carry nothing of the state chosen for this atom. If
        // the first candidate fails, the others are not tried here but wait for Pass.
        for (size_t i = 1; i < candidates.size(); ++i)
            Park(candidates[i], penalties[i], current);
    }
    Apply(candidates[0], atom);
    if (Advance()) return true;
    Undo(candidates[0], atom);
    return false;
}

// Tries the bond as single, then as double, as far as the atom's chosen state has room. Both
// orders are tried on the spot; nothing is parked.
bool kvDekekEngine::SetBond(int16_t bond, int16_t atom) {
    const int32_t esvd = current.esvdOf[size_t(atom)];
    if (esvd < 0) return false;
    const kvDekekESVD& t = kvDekek_States().records[size_t(esvd)];
    const uint32_t needs = Needs(atom);
    const uint32_t missing = t.mask & ~needs;
    int singles = 0, doubles = 0;
    CountBonds(atom, singles, doubles);
    const int bondCount = systemBondCount[size_t(atom)];
    // The bond order the state has left: a total of 4 with 1 outside the system and one double
    // placed leaves 4 - 1 - 2 = 1, enough for a single only.
    const int free = t.TotalOrder() - extOrder[size_t(atom)] - 2 * doubles - singles;
    const int unplaced = bondCount - singles - doubles;
    const bool doubleOk = free >= 2 && (missing & (kHasInternalDoubleBond | kHasTwoInternalDoubleBonds));
    // The second case serves atoms with three or more system bonds, whose further singles the mask
    // cannot show. The last unplaced bond is kept for a missing double: at total order 4, nothing
    // outside and two singles placed, 2 is free and only the double is allowed.
    const bool singleOk = (free >= 1 && (missing & (kHasInternalSingleBond | kHasTwoInternalSingleBonds))) ||
                          (free >= 1 && bondCount >= 3 && (needs & kHasExternalBond) && unplaced >= 1 &&
                           !(doubleOk && unplaced < 2));
    const int32_t pending = current.pendingESVD;
    if (singleOk) {
        current.singles.Add(bond);
        current.pendingESVD = -1;
        if (Advance()) return true;
        current.singles.Remove(bond);
        current.pendingESVD = pending;
    }
    if (doubleOk) {
        current.doubles.Add(bond);
        current.pendingESVD = -1;
        if (Advance()) return true;
        current.doubles.Remove(bond);
        current.pendingESVD = pending;
    }
    return false;
}

bool kvDekekEngine::VerifyCyclic(int16_t atom) const {
    const int32_t esvd = current.esvdOf[size_t(atom)];
    if (esvd < 0) return false;
    const kvDekekESVD& t = kvDekek_States().records[size_t(esvd)];
    uint32_t low = Needs(atom) & 0xF;
    // Two singles and a double set the bits 1, 2 and 4, but a record with two internal bonds shows
    // them as one single and one double, 5. The comparison is exact, unlike in Candidates.
    if (low == 7) low = 5;
    if ((t.mask & 0xF) != low) return false;
    int singles = 0, doubles = 0;
    CountBonds(atom, singles, doubles);
    return t.TotalOrder() >= extOrder[size_t(atom)] + 2 * doubles + singles;
}

// A neutral atom with only single bonds passes only if its state gives 2 ring electrons; a charge
// or a double bond is enough by itself.
bool kvDekekEngine::VerifyAcyclic(int16_t atom) const {
    if (current.plusAtoms.Contains(atom) || current.minusAtoms.Contains(atom)) return true;
    int singles = 0, doubles = 0;
    CountBonds(atom, singles, doubles);
    if (doubles > 0) return true;
    const int32_t esvd = current.esvdOf[size_t(atom)];
    return esvd >= 0 && kvDekek_States().records[size_t(esvd)].ringElectrons == 2;
}

// False sends the search back to look further, even when the assignment was stored as best. True
// ends it with the solution left in current, as no step is undone on the way out.
bool kvDekekEngine::Complete() {
    if (current.residChrg != 0) return false;
    // An odd radical is accepted only if the caller's mode lets radicals be created and at least
    // one was placed.
    if (current.residRad != 0 && ((mode & kDoNotCreateRadicals) || current.radicalAtoms.IsEmpty()))
        return false;
    current.score = Score(current).Total();
    if (callback) {
        std::unique_ptr<kvMolecule> copy = molecule->Clone();
        WriteSolution(*copy);
        // The copy is destroyed after the call, so the callback must not keep the pointer.
        callback(copy.get());
    }
    // On equal scores the assignment found first stays.
    if (current.score <= best.score) return false;
    // With a callback the search goes on even after a score of 0, so that further assignments are
    // reported too.
    if (current.score != 0 || callback) {
        best = current;
        return false;
    }
    return true;
}
