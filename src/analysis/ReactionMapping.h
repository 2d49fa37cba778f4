// Map Reaction Atoms and Clear Reaction Map: the selection is split into reactant and product
// structures (by the user's pairs, else by position), both sides go to the chemistry core's
// atom-atom mapper within a time budget, and the answer comes back as automatic pairs of the
// drawing's reaction map and reaction-participation marks of the bonds, all with undo.
#pragma once

#include <cstdint>
#include "framework/CommandIds.h"

class SVAtom;
class SvSelection;

constexpr int kReactionMapBudgetMs = 2000;

// One mapping run over the selection; afterPair is set when the reaction map tool has just
// stored a manual pair (the newest one then counts as found by this run).
void ReactionMap_MapSelection(SvSelection& selection, bool afterPair);

void Cmd_MapReactionAtoms(SvSelection* selection);
void Cmd_ClearReactionMap(SvSelection* selection);

// The element of an atom for mapping: carbon unless it has a label text, else the element of the
// label's first atom (0 when the label names none).
int16_t ReactionMap_ElementOf(SVAtom& atom);

// Registers the two commands, the map tool's press, the map display's switch with the tool and
// the menu's test for mapped atoms (once).
void ReactionMapCommands_Register();
