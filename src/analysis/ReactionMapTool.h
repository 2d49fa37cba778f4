// The reaction map tool: a drag from one atom to another stores the two as a manual pair of the
// drawing's reaction map (asking first when their elements differ); a click, or a release over
// nothing, removes the atom's pair. With "Automatic Reaction Mapping" on, the rest of the map is
// then completed. Each press is one undo step "Change Reaction Mapping".
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"

class Document;
class SVAtom;

constexpr int16_t kAlertMapDifferentElements = 609;

// A press on an atom with the tool; where is in window pixels.
void Tool_ReactionMap(Document& document, Point where, SVAtom* atom);
