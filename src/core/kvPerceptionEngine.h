// kvPerceptionEngine: the perception library as the core sees it. A molecule
// keeps its perception results (the connection table's perception, the stereo
// candidates and result, the CIP labeler) and makes them on demand, but the
// core does not compute them: it calls the functions of the installed engine.
// The perception library installs its engine while the program starts; its
// installing object is linked into every program that links the perception
// library, so no program that perceives can be without it.
#pragma once

#include "core/kvErr.h"

#include <cstdint>

class kvCIPLabeler;
class kvCTab;
class kvMolecule;
class kvPerception;
class kvSet;
class kvStereoCandidates;
class kvStereoResult;

struct kvPerceptionEngine {
    // A new perception result for the table, or null after err was given
    // the failure; throws kvErr2 on a fatal error. The caller owns it.
    kvPerception* (*perceive)(kvCTab* table, kvErrDisposition err);
    void (*deletePerception)(kvPerception* perception);
    const kvSet& (*cumulatedAtoms)(const kvPerception& perception);
    int (*fragmentOfAtom)(const kvPerception& perception, int16_t atom);
    int (*ringCount)(const kvPerception& perception);

    kvStereoCandidates* (*newStereoCandidates)(kvMolecule* molecule);
    void (*deleteStereoCandidates)(kvStereoCandidates* candidates);
    const kvCTab* (*candidatesTable)(const kvStereoCandidates& candidates);

    kvStereoResult* (*newStereoResult)(kvMolecule* molecule, const kvStereoCandidates& candidates);
    void (*deleteStereoResult)(kvStereoResult* result);
    const kvCTab* (*resultTable)(const kvStereoResult& result);

    kvCIPLabeler* (*newCIPLabeler)(kvMolecule* molecule);
    void (*deleteCIPLabeler)(kvCIPLabeler* labeler);
};

// Installs the engine; it must outlive every molecule.
void kvPerceptionEngine_Install(const kvPerceptionEngine* engine);

// The installed engine, or null when the program was linked without the
// perception library (a molecule then cannot be perceived).
const kvPerceptionEngine* kvPerceptionEngine_Get();

// Deleters of the results a molecule and its table own, through the engine.
struct kvPerceptionDeleter {
    void operator()(kvPerception* perception) const;
};
struct kvStereoCandidatesDeleter {
    void operator()(kvStereoCandidates* candidates) const;
};
struct kvStereoResultDeleter {
    void operator()(kvStereoResult* result) const;
};
struct kvCIPLabelerDeleter {
    void operator()(kvCIPLabeler* labeler) const;
};
