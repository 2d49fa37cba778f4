// The bracket records of a drawing: one per bracket side, with the bonds crossing it, the atoms on
// either side of those bonds, the atoms it encloses and the sides it pairs with. The drawing's
// all-objects selection keeps them; these lookups build them afresh from the drawing as it is.
#pragma once

#include <set>
#include <vector>

#include "framework/portable/Geometry.h"

class BracketAnalysis;
struct BracketSide;
class SVArrow;
class SVAtom;
class SVDrawing;
class SvSelection;

// The records of the drawing, built now; none without a drawing or before the analysis layer
// installed its services. They stay valid until the drawing changes.
BracketAnalysis* Drawing_BracketRecords(SVDrawing* drawing);

// One side as the graphic tool sees it: from the bracket's first point to its second (for a
// pair's second edge from the first point's y to the second's), with the atoms of its crossing
// bonds that lie to the left of that direction on the screen.
struct BracketRecordSide {
    SVArrow* bracket = nullptr;
    DPoint from, to;
    std::set<SVAtom*> leftAtoms;
};
BracketRecordSide BracketRecord_Side(const BracketSide& side);

// The brackets whose sides pair with a side of this graphic (itself among them when it pairs),
// each once, in the order of the records.
std::vector<SVArrow*> BracketRecords_Partners(const BracketAnalysis& records, const SVArrow* graphic);

// The brackets of the target selection that the drawing's bonds cross exactly twice, counted over
// all sides of a bracket: the brackets whose flip type means something.
std::set<SVArrow*> BracketRecords_CrossedTwice(SVDrawing* drawing, SvSelection* target);
