// The objects that go with an object: its fragment or group, or, past a barrier of atoms, the
// part of its structure on its own side with the graphics and curves that belong to that part.
#pragma once

#include "document/SVObject.h"

// The object with the members of its parent fragment (nested groups included), or with its own
// members when it is a group or fragment. When a barrier is given and the object is an atom, only
// the atoms reached from it through bonds without entering the barrier stay, with the bonds
// between them, and the graphics and curves of the set that are associated with something left
// in it; a charge, electron or stereo flag graphic that stays is also attached to the nearest
// fragment of its drawing.
SVObjectSet Objects_CollectDependents(SVObject* object, const SVObjectSet* barrier);
// The union of Objects_CollectDependents over the set.
SVObjectSet Objects_CollectAllDependents(const SVObjectSet& set, const SVObjectSet* barrier);
// The bonds of the set's atoms (members that are no atoms add nothing).
SVObjectSet Objects_CollectBonds(const SVObjectSet& set);
// The members of the set that are atoms.
SVObjectSet Objects_AtomsOf(const SVObjectSet& set);
