// Wedge placement: the inverse of stereo perception. Chooses the single
// bonds to draw as wedges or hashes so that centres show given codes.
#pragma once

#include "core/kvErr.h"
#include "core/kvSet.h"

#include <cstdint>
#include <vector>

class kvMolecule;

// Option bits of kvPlaceWedges.
namespace kvWedgeOption {
constexpr uint32_t WideEndDoesNotBlock = 1; // clear: a wide end blocks new wedges
constexpr uint32_t WideEndBlocks = 2;
constexpr uint32_t KeepMatchingWedges = 4;
constexpr uint32_t KeepUnspecified = 16;
constexpr uint32_t MarkUncertain = 32;
} // namespace kvWedgeOption

// Wedges every stereocentre of the atoms (null: all) for its perceived code,
// or for codeOverride[atom] when an override vector is given.
void kvPlaceWedges(kvMolecule* molecule, const kvSet* atoms, uint32_t options,
                   const std::vector<int32_t>* codeOverride);

// Wedges one centre so that it shows code (1 or 2), repairing contradicting
// wedges (warning 2055 by the disposition, once).
void kvSetWedgesForParity(kvMolecule* molecule, int16_t atom, int code, bool force,
                          kvErrDisposition disposition);

// Inverts the single wedge whose narrow end is the centre; false when the
// centre does not have exactly one.
bool kvFlipCentreWedge(kvMolecule* molecule, int16_t atom);
