// Lines, arrows and brackets drawn across bonds, or beside the atoms a bracket encloses: noted
// before the clean-up moves the structures, and put back across their bonds (or beside the
// enclosed atoms) once the atoms have their new places.
#pragma once

#include <set>
#include <vector>

#include "document/SVObject.h"

class SvSelection;
class SVArrow;
class SVAtom;
class SVBond;

// What one graphic crosses or spans. The first side of a graphic is the one to the right of the
// way from its first to its second point on the page (a single bracket's inside).
struct ArrowCrossing {
    SVArrow* arrow = nullptr;
    std::vector<SVBond*> crossedBonds; // in order along the graphic from its first point
    std::set<SVAtom*> firstSideAtoms;
    SVObjectSet spannedObjects;
    bool spanning = false;
};

// Built from the target's lines, straight and wavy arrows and single brackets: each one that
// crosses selected bonds, and each single bracket that crosses none but encloses selected atoms
// (those of its bracket group when it has one), which it then spans.
class SVArrowCrossingRecord {
public:
    explicit SVArrowCrossingRecord(SvSelection& target);
    const std::vector<ArrowCrossing>& Arrows() const { return arrows_; }

private:
    std::vector<ArrowCrossing> arrows_;
};

// Every graphic of the record across its bonds again, one mark per crossed bond (the graphic for
// the first, new graphics like it for the others), each a bond length long at the bond's middle
// with the same atom on its first side; a spanning bracket along the side of the box round its
// objects. With undo.
void ArrowCrossings_Apply(const SVArrowCrossingRecord& record);
