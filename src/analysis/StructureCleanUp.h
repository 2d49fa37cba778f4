// Structure clean-up: gives the drawn structures of a selection regular geometry with the
// structure layout, in place, and writes the new positions, the bond types the layout changed
// and the bond crossings back to the drawing as one undoable step "Structure Clean Up"; the ring
// circles, charge symbols and the lines and brackets drawn across or beside the structures follow.
#pragma once

#include <cstdint>
#include <map>

#include "framework/portable/Status.h"
#include "framework/CommandIds.h"

class SVAtom;
class SVBond;
class SvSelection;

// Layout modes the callers pass (the layout's own flag words).
namespace CleanUpMode {
constexpr uint32_t kCleanup = 0x2B00;  // the menu command and DDE CLEAN
constexpr uint32_t kTidy = 0xB00;      // reading interchange data without hints
constexpr uint32_t kDeNovo = 0x205C19; // label expansion, nicknames, reading with hints
} // namespace CleanUpMode

// "Sorry, the structure's graph is too complex to be cleaned up."
constexpr OSErr kMsgCleanUpFailed = 748;

using CleanUpAtomHints = std::map<SVAtom*, int32_t>;
using CleanUpBondHints = std::map<SVBond*, int32_t>;

// Lays out the target's atoms and bonds again and writes the result back under undo code 228.
// Multi-centre nodes and atoms joined at their second or a later label character keep their
// places and stay out of the layout with their bonds. A layout failure answers 748 before
// anything moves, for every caller (interactive callers alone show it); any non-zero answer
// leaves the document as before: the pending undo group is discarded, or undone when a failure
// came in the middle of the write-back.
OSErr Cmd_CleanUpStructures(SvSelection& target, uint32_t mode, bool interactive, const CleanUpAtomHints* atomHints,
                            const CleanUpBondHints* bondHints);

// Command 356 "Clean Up Structure": nothing when the document may not change.
OSErr Cmd_CleanUpStructure(SvSelection* target);
