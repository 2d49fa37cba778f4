// How the reaction mapping decides which drawn structures are reactants when no manual pair says
// so: the structures of the selection are split along the direction in which they are spread
// out (left half or upper half first), and the core's bond reaction-centre status becomes the
// bond's drawn reaction participation. Atoms are compared as pointers and never dereferenced.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

class SVAtom;

// One structure of the selection: its atoms and one reference point (document coordinates, y
// growing downward).
struct ReactionComponent {
    std::set<SVAtom*> atoms;
    double y = 0.0;
    double x = 0.0;
};

struct ReactionSideAtoms {
    std::set<SVAtom*> reactants;
    std::set<SVAtom*> products;
};

// With n components the first (n + 1) / 2, ordered by x when the reference points spread at least
// as far across as down, else by y, are the reactants; the rest are the products. Fewer than two
// components give two empty sides.
ReactionSideAtoms ReactionComponents_SplitReactantsProducts(std::vector<ReactionComponent> components);

// The drawn "RxnParticipation" value of a core bond's reaction-centre status (0 for an unknown
// status).
int8_t Reaction_ParticipationOfStatus(int32_t status);
