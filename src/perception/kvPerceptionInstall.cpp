// The perception engine the core calls to perceive a molecule, installed as
// the program starts. This file is linked into every program as an object of
// its own (see CMakeLists.txt), never picked out of a library, so its
// installer always runs.
#include "core/kvPerceptionEngine.h"

#include "perception/kvCIPLabeler.h"
#include "perception/kvPerception.h"
#include "perception/kvStereo.h"

namespace {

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
};

[[maybe_unused]] const bool kInstalled = (kvPerceptionEngine_Install(&kEngine), true);

} // namespace
