// The estimate list of the molecule graph.
#include "nmr/NmrMolecule.h"

// Atoms whose estimate sits at or beyond the new slot move up by one, which keeps their indices
// right. Pointers and references into estimates must not be used after the insertion.
int16_t NmrGraph::InsertEstimateAfter(int16_t index, const NmrEstimate& estimate) {
    const int16_t at = int16_t(index + 1);
    estimates.insert(estimates.begin() + at, estimate);
    for (NmrGraphAtom& node : atoms)
        if (node.estimate >= at) ++node.estimate;
    return at;
}

NmrEstimate* NmrGraph::EstimateOf(int16_t atom) {
    if (atom < 0 || atom >= AtomCount() || atoms[size_t(atom)].estimate < 0) return nullptr;
    return &estimates[size_t(atoms[size_t(atom)].estimate)];
}

// A second estimate is the record directly after the first, recognised by its equal atom field.
NmrEstimate* NmrGraph::SecondEstimate(int16_t atom) {
    if (!EstimateOf(atom)) return nullptr;
    const size_t next = size_t(atoms[size_t(atom)].estimate) + 1;
    if (next >= estimates.size() || estimates[next].atom != atom) return nullptr;
    return &estimates[next];
}
