// What the clean-up of structures brings back into line after the atoms moved: the circles that
// mark aromatic rings (re-fitted to their rings; a ring-marker curve becomes a circle graphic),
// the charge and radical symbols drawn beside atoms, and the drawing's structure-check list.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

class SvSelection;
class SVAtom;
class SVBond;
class SVDrawing;
class SVObject;

// Taken from the target before anything moves.
struct CleanUpGraphicsNote {
    size_t delocalisedBonds = 0;
    size_t symbolEntries = 0;
    std::map<SVObject*, std::vector<SVBond*>> ringBonds;                    // circle or curve -> its bonds
    std::map<SVObject*, std::vector<std::pair<SVAtom*, int8_t>>> symbolAtoms; // symbol -> atom, label character
};
CleanUpGraphicsNote CleanUpGraphics_Note(SvSelection& target);
// Re-fits the ring markers to the laid-out bonds among theirs and puts the symbols beside their
// atoms again, with undo; nothing when the target had neither delocalised bonds nor symbols.
void CleanUpGraphics_Apply(SvSelection& target, const CleanUpGraphicsNote& note, const std::set<SVBond*>& laidOut);
// The drawing's structure-check list made again from its analysis.
void CleanUpGraphics_RefreshCheckList(SVDrawing& drawing);
