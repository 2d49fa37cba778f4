// A bond's appearance, computed by its recompute and cached in the bond: the drawn width at each
// end, the ends pulled off the atom labels, and the pieces (outlines, lines) with their joins to
// the neighbouring bonds at shared atoms and their dash and hash patterns.
#pragma once

#include <cstdint>
#include <vector>

#include "drawing/portable/BondPieces.h"

class SVAtom;
class SVAtomLabel;
class SVBond;

// The label's pixel mask at the drawing's current scale, laid out anew when needed; false when
// the label has none. The text layer installs it; until then no label clips a bond.
using LabelMaskSource = bool (*)(SVAtomLabel* label, LabelMask& out);
LabelMaskSource& Bond_LabelMaskSource();

// Makes the bond recompute run the computation below, the bond's bounds take in its rank
// indicators, and an H-dash atom's marker box lie where its dash is drawn (start-up does it once).
void BondGeometry_Install();
// The bond's geometry step: end widths, label clipping, pieces; then the labels of its atoms are
// bound to the alternative groups they name.
void Bond_ComputeGeometry(SVBond& bond);
// The pieces of the last computation.
std::vector<BondPiece> Bond_Pieces(const SVBond& bond);
// The placement of a double bond's second line as it is drawn (0 or 1 a side, 2 centred): the
// one the user chose, else the one its neighbours ask for (inside a ring, centred at the end of
// a chain); a bond of another order gives its display bits.
int32_t Bond_DrawnPlacement(const SVBond& bond);
// How far apart the two lines of a double bond are drawn (centre to centre; a bold pair's second
// line moves out by half the bold width's excess over the line width as well): the bond's
// spacing, at least two and a half line widths when the spacing is a fraction of the length.
double Bond_DoubleSpacing(const SVBond& bond);
// The bond's bounds grown to what its pieces draw.
void Bond_AddDrawnBounds(SVBond& bond, DRect& bounds);

void Bond_ComputeEndWidths(SVBond& bond);
// The end point of a bond at atom A toward atom B, off A's label.
DPoint Bond_ClipEndAtLabel(SVAtom* a, SVAtom* b, int32_t indexAtA, int32_t indexAtB, double endWidth);
// Centre line and half-width vectors of the bond's single line (computed when the bond is stale).
void Bond_SingleLineGeometry(SVBond& bond, DPoint& start, DPoint& end, DPoint& w1, DPoint& w2);
bool Bond_JoinsNeighbours(const SVBond& bond);
// Recomputes the bond and gives its end at the atom first.
void Bond_Endpoints(SVBond& bond, DPoint& atAtom, DPoint& other, const SVAtom* atom);
