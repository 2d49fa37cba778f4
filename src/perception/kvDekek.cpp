// The bond-order solver's entries: kvDekek_Solve runs the engine over each
// delocalised system and writes the solutions; kvDekek_Delocalise marks
// aromatic bonds as delocalised.
#include "perception/kvDekek.h"

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvLog.h"
#include "core/kvMolecule.h"
#include "core/kvTimer.h"
#include "perception/kvDekekEngine.h"
#include "perception/kvPerception.h"

#include <memory>
#include <vector>

namespace {

kvSet AllBonds(const kvMolecule& molecule) {
    kvSet all(molecule.GetNB());
    for (int16_t b = 0; b < molecule.GetNB(); ++b)
        if (molecule.GetBond(b)) all.Add(b);
    return all;
}

// The bonds of remaining connected to its first bond through bonds of remaining.
kvSet NextSystem(const kvCTab& ctab, const kvSet& remaining) {
    kvSet system(remaining.GetSize());
    system.Add(remaining.FirstMember());
    kvSet layer = system;
    for (int steps = 0; !layer.IsEmpty() && steps < 100000; ++steps) {
        layer = (ctab.BondNeighboursOf(layer) & remaining) - system;
        system |= layer;
    }
    return system;
}

// A system of neutral carbons and nitrogens without radicals, each joined to
// the rest by single bonds and each given a double bond by the connection
// table's pairing, has only states of one double and one single bond to
// choose from when the mode allows no charges and no radicals (a nitrogen
// with hydrogen, or with three bonds in the system, takes no double bond and
// leaves the system to the search), so every Kekule form scores the same and
// the pairing the connection table made for the system's bond-order sums is
// as good as the search's. Takes it for every
// delocalised bond when each system qualifies and every atom is paired
// (written tells whether there was any); false (the molecule untouched)
// otherwise.
bool SolveByPairing(kvMolecule& molecule, uint32_t mode, bool& written) {
    using namespace kvDekekMode;
    const uint32_t required = kDoNotCreateCharges | kDoNotCreateRadicals | kAnyKekuleForm;
    if ((mode & required) != required || (mode & kDoesNotIncludeImplicitH)) return false;
    if (molecule.IsUnperceivable()) return false;
    const kvCTab* ctab = molecule.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
    if (!ctab || ctab->IsBad() || !ctab->DelocAtoms().IsEmpty()) return false;
    std::vector<int16_t> delocalised;
    for (int16_t b = 0; b < molecule.GetNB(); ++b) {
        const kvBond* bond = molecule.GetBond(b);
        if (!bond || bond->GetOrder() != kvBond_Delocalised) continue;
        if (bond->IsQuery()) return false;
        for (int16_t a : {bond->GetAtom1(), bond->GetAtom2()}) {
            const kvAtom* atom = molecule.GetAtom(a);
            if (!atom || atom->IsQuery() ||
                (atom->GetType() != kvType_Carbon && atom->GetType() != kvType_Nitrogen) || atom->GetCharge() != 0 ||
                atom->GetRadical() != 0 || ctab->KekuleDoubleBond(a) < 0)
                return false;
            for (int j = 0; j < ctab->NumNeighbours(a); ++j) {
                const int order = molecule.GetBond(ctab->NeighbourBond(a, j))->GetOrder();
                if (order != kvBond_Delocalised && order != kvBond_Single) return false;
            }
        }
        delocalised.push_back(b);
    }
    for (int16_t b : delocalised) {
        kvBond& bond = *molecule.GetBond(b);
        bond.SetOrder(ctab->KekuleDoubleBond(bond.GetAtom1()) == b ? kvBond_Double : kvBond_Single);
    }
    written = !delocalised.empty();
    if (written) molecule.DiscardPerception();
    return true;
}

void LogSetUpError(kvErr* err) {
    if (!err) return;
    kvLog << err->Text();
    kvLog.EndLine();
    delete err;
}

} // namespace

// Atoms whose state the solution chose get its charge and radical; a drawn
// charge beyond -1..+1 or a radical code 2 or 3, which no state expresses,
// stays as drawn unless the solution gives the atom a charge or a radical.
void kvDekekEngine::WriteSolution(kvMolecule& target) const {
    for (int16_t a = systemAtoms.FirstMember(); a >= 0; a = systemAtoms.NextMember(a)) {
        kvAtom& atom = *target.GetAtom(a);
        if (current.radicalAtoms.Contains(a))
            atom.SetRadical(1);
        else if (atom.GetRadical() == 1)
            atom.SetRadical(0);
        if (current.minusAtoms.Contains(a))
            atom.SetCharge(-1);
        else if (current.plusAtoms.Contains(a))
            atom.SetCharge(1);
        else if (atom.GetCharge() >= -1 && atom.GetCharge() <= 1)
            atom.SetCharge(0);
    }
    for (int16_t b = systemBonds.FirstMember(); b >= 0; b = systemBonds.NextMember(b))
        target.GetBond(b)->SetOrder(current.doubles.Contains(b) ? kvBond_Double : kvBond_Single);
}

bool kvDekek_Solve(kvMolecule& molecule, const kvSet* bonds, uint32_t mode, bool* solved,
                   kvCallbackTimer* timer, kvDekekCallback callback, bool verbose) {
    if (solved) *solved = false;
    bool paired = false;
    if (!bonds && !callback && !verbose && SolveByPairing(molecule, mode, paired)) {
        if (solved) *solved = paired;
        return true;
    }
    kvPerception* perception = molecule.Perceive(kvErr_Discard);
    if (!perception || !perception->GetCTab()) return false;
    kvSet remaining = (bonds ? *bonds : AllBonds(molecule)) & perception->delocalisedBonds;
    if (remaining.IsEmpty()) return true;

    kvCallbackTimer ownBudget(kvDekek_DefaultBudget);
    kvCallbackTimer* budget = timer ? timer : &ownBudget;
    budget->Restart();
    kvDekekEngine engine(molecule, *perception, mode, budget, callback);
    const kvCTab& ctab = *perception->GetCTab();
    std::unique_ptr<kvMolecule> backup;
    bool written = false;
    bool allSolved = true;
    while (!remaining.IsEmpty()) {
        const kvSet system = NextSystem(ctab, remaining);
        kvErr* setUpError = nullptr;
        if (engine.SetUp(system, &setUpError, verbose) && engine.Solve()) {
            if (verbose) {
                kvLog.Printf("Found solution to current system (score = %d; #passes = %d):\n",
                             int(engine.Current().score), int(engine.Passes()));
                engine.DumpState(engine.Current());
            }
            if ((mode & kvDekekMode::kIfFailWithOneSystem_FailWithAll) && !backup) backup = molecule.Clone();
            if (solved) *solved = true;
            engine.WriteSolution(molecule);
            written = true;
        } else {
            LogSetUpError(setUpError);
            if (verbose) kvLog.Printf("No solution to system (#passes = %d):\n", int(engine.Passes()));
            allSolved = false;
            if (mode & kvDekekMode::kIfFailWithOneSystem_FailWithAll) {
                if (backup) {
                    molecule = *backup;
                    written = false;
                    if (solved) *solved = false;
                }
                break;
            }
        }
        if (verbose && engine.Progress() == 0) kvLog << "Timed out\n";
        remaining.Subtract(system);
    }
    if (written) molecule.DiscardPerception();
    return allSolved;
}

bool kvDekek_Delocalise(kvMolecule& molecule, const kvSet* bonds, bool* changed) {
    if (changed) *changed = false;
    kvPerception* perception = molecule.Perceive(kvErr_Discard);
    if (!perception) return false;
    const kvSet aromatic = (bonds ? *bonds : AllBonds(molecule)) & perception->aromaticBonds;
    bool any = false;
    for (int16_t b = aromatic.FirstMember(); b >= 0; b = aromatic.NextMember(b)) {
        kvBond& bond = *molecule.GetBond(b);
        if (bond.GetOrder() == kvBond_Delocalised) continue;
        bond.SetOrder(kvBond_Delocalised);
        any = true;
    }
    if (changed) *changed = any;
    if (any) molecule.DiscardPerception();
    return true;
}
