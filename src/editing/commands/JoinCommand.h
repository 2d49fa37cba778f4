// The Object menu's Join: atoms laid on atoms of other structures become one atom, or, with two
// or more curves selected, the open curves become one curve joined at their nearest ends.
#pragma once

#include <cstdint>
#include "framework/CommandIds.h"

class Document;
class SVDrawing;
class SvSelection;

constexpr int32_t kUndoJoin = 220;

// Fuses every atom of a that lies on an atom of b in another structure (and of the same outermost
// group): the atom with the larger ID survives and takes the other's bonds (and its label when it
// has none), the other's structure slides onto it first and joins its fragment.
void Selection_JoinAtoms(SvSelection& a, SvSelection& b);
// Joins the drawing's selected open curves that belong to no group into one, nearest free ends
// first; ends within the hit tolerance become one smooth point, farther ones are bridged.
void Drawing_JoinCurves(SVDrawing* drawing);
// The command: curves when two or more are selected, else atoms ("Join").
void Document_Join(Document* document);

// Registers the command once.
void JoinCommand_Install();
