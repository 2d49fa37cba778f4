// kvPerceptionEngine: the perception library as the core sees it. A molecule
// keeps its perception results (the connection table's perception, the stereo
// candidates and result, the CIP labeler) and makes them on demand, but the
// core does not compute them: it calls the functions of the installed engine.
// A program installs the perception library's engine as it starts
// (kvPerception_Install of the perception library); perceiving without one is a
// hard error, so that a program linked without it fails at once instead of
// going on without rings, aromaticity or stereo.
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

    // What the structure dump reads of the results.
    bool (*isRingAtom)(const kvPerception& perception, int16_t atom);
    bool (*isDelocalisedAtom)(const kvPerception& perception, int16_t atom);
    int (*atomParity)(const kvStereoCandidates& candidates, int16_t atom);
    int (*atomStereo)(const kvStereoResult& result, int16_t atom);
    int (*bondStereo)(const kvStereoResult& result, int16_t bond);
    bool (*hasStereoAtoms)(const kvStereoResult& result);
    bool (*hasStereoBonds)(const kvStereoResult& result);
};

// Installs the engine; it must outlive every molecule.
void kvPerceptionEngine_Install(const kvPerceptionEngine* engine);

// The installed engine, or null when the program installed none.
const kvPerceptionEngine* kvPerceptionEngine_Get();

// The installed engine; throws kvErr2 ("No perception engine is installed ...") when the
// program installed none.
const kvPerceptionEngine& kvPerceptionEngine_Required();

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
