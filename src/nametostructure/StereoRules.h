// Applying one stereo term to a node's fragment: configuration marks set on
// its atoms and bonds so that the CIP labels come out as the term says.
#pragma once

#include "nametostructure/NameTokens.h"

class kvCIPLabeler;

// True when the term was applied, or deferred into the node's own terms
// because the node is still to be attached (final false and an open
// connection). False for no node and for kinds that are never applied (0, 1
// and the relative R*, S*) and whenever the term cannot be placed.
bool ApplyStereoTerm(StereoObj& term, LigandNode* node, kvCIPLabeler& labeler, bool final);

// The labeler names a biaryl axis as an open centre at one end of the axis, a
// ring carbon with a double or delocalised bond; a tetrahedral mark set there
// is not kept, so R and S terms are not placed on such an atom (they stay
// pending and are reported as discarded).
bool IsAxisEndCarbon(LigandNode& node, int16_t atom);

// The configuration mark that shows a centre with three neighbours and a
// hydrogen in the Fischer projection with `top` above, `bottom` below and
// `left` on the left (the hydrogen on the right): mark 1 puts rising atom
// numbers clockwise when the hydrogen points away.
int FischerMark(int16_t left, int16_t bottom, int16_t top);
