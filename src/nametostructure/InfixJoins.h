// Joins of a linking infix with the words around it that the linking-infix
// walk makes before its other patterns: the groups written before an infix
// that carries hydrogens (trimethylsilyl in trimethylsilyloxy), a locant
// written after a parent and before the infix (naphthalene-2-oxy), and a
// counted infix that ends its list.
#pragma once

#include "nametostructure/NameTree.h"

// Each returns true when it rewrote the list; `r` is then the node the walk
// goes on after. False leaves the list as it was.
bool JoinGroupsBeforeInfix(nomTree& tree, LigandNode*& r);
bool JoinLocantBeforeInfix(nomTree& tree, LigandNode*& r);
bool JoinRemainingInfix(nomTree& tree, LigandNode*& r);
