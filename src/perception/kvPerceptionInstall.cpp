// The perception engine the core calls to perceive a molecule, installed by the
// program's start-up.
#include "perception/kvPerceptionInstall.h"

#include "core/kvPerceptionEngine.h"

#include "perception/kvCIPLabeler.h"
#include "perception/kvPerception.h"
#include "perception/kvStereo.h"

namespace {

// The entries are matched to the fields of kvPerceptionEngine by position alone, so their order
// must follow that struct, and swapping two lambdas of the same signature would go unnoticed by
// the compiler. Objects made with new here are paired with an entry that deletes them, which keeps
// allocation and destruction in code that sees the complete types. Entries returning a reference
// or a pointer expose data inside the object passed in, so it must outlive their use.
const kvPerceptionEngine kEngine = {
    [](kvCTab* table, kvErrDisposition err) { return kvPerceiveMolecule(table, err); },
    [](kvPerception* perception) { delete perception; },
    [](const kvPerception& perception) -> const kvSet& { return perception.cumulatedAtoms; },
    [](const kvPerception& perception, int16_t atom) { return perception.FragmentOfAtom(atom); },
    [](const kvPerception& perception) { return perception.GetRingInfo().FundRings().Count(); },

    [](kvMolecule* molecule) { return new kvStereoCandidates(molecule); },
    [](kvStereoCandidates* candidates) { delete candidates; },
    [](const kvStereoCandidates& candidates) -> const kvCTab* { return candidates.ctab; },

    [](kvMolecule* molecule, const kvStereoCandidates& candidates) { return new kvStereoResult(molecule, candidates); },
    [](kvStereoResult* result) { delete result; },
    [](const kvStereoResult& result) -> const kvCTab* { return result.ctab; },

    [](kvMolecule* molecule) { return new kvCIPLabeler(molecule, false, false); },
    [](kvCIPLabeler* labeler) { delete labeler; },

    [](const kvPerception& perception, int16_t atom) { return perception.IsRingAtom(atom); },
    [](const kvPerception& perception, int16_t atom) { return perception.IsDelocalisedAtom(atom); },
    [](const kvStereoCandidates& candidates, int16_t atom) { return candidates.AtomParity(atom); },
    [](const kvStereoResult& result, int16_t atom) { return result.AtomStereo(atom); },
    [](const kvStereoResult& result, int16_t bond) { return result.BondStereo(bond); },
    [](const kvStereoResult& result) { return !result.stereoAtoms.IsEmpty(); },
    [](const kvStereoResult& result) { return !result.stereoBonds.IsEmpty(); },
};

} // namespace

// The table has static storage, so the address handed over stays valid as long as the program
// runs.
void kvPerception_Install() {
    kvPerceptionEngine_Install(&kEngine);
}
