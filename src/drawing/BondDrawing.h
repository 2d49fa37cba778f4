// The bond's share of the drawing protocol: its pieces filled, framed or stroked by width, the
// one-pixel rule that makes thin lines meet at atoms, the quick line of stale bonds out of view,
// the attachment-rank numbers at labelled atoms and erasing in bit-clear mode.
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"

class PostScriptSink;
class SVAtom;
class SVBond;
class VwPort;

bool Bond_ShowsSelf(const SVBond& bond);
bool Bond_ShowsAttached(const SVBond& bond);
void Bond_DrawToPort(SVBond& bond, VwPort* port, int32_t mask);
void Bond_DrawAttachedToPort(SVBond& bond, VwPort* port, int32_t mask);
void Bond_EraseFromPort(SVBond& bond, VwPort* port);
void Bond_DrawPieces(SVBond& bond, VwPort* port);
// Each piece as a closed path, filled (a hollow wedge stroked), a curve piece as a curve; nothing
// for a bond whose geometry cannot be computed.
void Bond_DrawToPostScript(SVBond& bond, PostScriptSink* sink);
// The rank numbers at labelled end atoms (while they are shown), then the attached objects.
void Bond_DrawAttachedToPostScript(SVBond& bond, PostScriptSink* sink);

// -1 without a label at the atom; else 1 plus the number of the atom's bonds older than this one.
int32_t Bond_AttachmentRank(const SVAtom& atom, const SVBond& bond);
// The point on the bond half the atom's indicator size from its end at the atom.
DPoint Bond_RankIndicatorPoint(SVAtom& atom, SVBond& bond);
// The document rectangle of the rank number at that point, in the atom's label font: as wide as
// the number and one line high, centred on the point.
DRect& Bond_RankIndicatorBounds(DRect& out, SVAtom& atom, SVBond& bond);

// Grows the bond's bounds by the rank marker and the rank number at each labelled end while
// rank indicators are shown (the bond's bounds take it).
void Bond_AddRankIndicatorBounds(SVBond& bond, DRect& bounds);

// Set by the document window while the quick line for stale bonds is not wanted.
uint8_t& Drawing_NoQuickLines();
