// A new bond by dragging from an atom: the rubber-band bond follows the pointer, snapping to
// atoms under it and to the fixed-length and fixed-angle constraints; on release the bond is
// made with undo, joined to the atom under the pointer, or the bond already there gets its next
// order.
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"

class SVAtom;
class SVBond;

// Tracks the drag that starts on the atom at the press point (document units) until release.
void Tool_TrackNewBond(SVAtom* atom, const DPoint& press);

// The next type and order of an existing bond that a drag with the current bond tool ends on;
// endedOnFirst says the drag ended on the bond's first atom.
void Bond_NextTypeAndOrder(const SVBond* bond, bool endedOnFirst, int8_t& type, int8_t& order);

// The alert of a press with the bond tool released on an atom without bonds.
constexpr int16_t kAlertClickAtomOrBond = 603;
