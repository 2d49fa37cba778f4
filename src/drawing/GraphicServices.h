// What drawing calls of the layers above it, declared here as those layers specify them and
// defined there: the graphics layer's port helpers (colour by index), the temporary curve and
// the dative bond's arrow head, and the text layer's binding of atom labels to their
// alternative groups. The program links the definitions; a program that leaves one out does
// not link.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/portable/Geometry.h"

class SVBond;
class SVDrawing;
class SVObject;
class VwPort;

// While the black-and-white counter is above 0, colour index 0; else pure red for a highlighted
// object; else the colour-table entry of the index.
void Port_SelectColor(VwPort* port, int16_t colorIndex, bool highlighted);

// Draws control points of an object's shape as a temporary curve of the object's drawing: the
// curve takes the object's own settings, colour and highlighting and the curve flags (1 closed,
// 2 dashed, 4 bold, 128 filled), with undo recording suspended while it lives. Rendered through
// the object protocol, or drawn by the curve's own draw-to-port operation when render is false.
void Drawing_DrawTemporaryCurve(const SVObject& owner, VwPort* port, const std::vector<DPoint>& controls,
                                uint16_t flags, bool render);

// The head of a temporary medium arrow of the bond's drawing, with the bond's own settings, from
// tail to the head's point: its outlines and the point where its shaft ends. False when no arrow
// could be made.
bool Bond_DativeArrowHead(SVBond& bond, const DPoint& head, const DPoint& tail,
                          std::vector<std::vector<DPoint>>& outlines, DPoint& shaftEnd);

// Binds the labels of the bond's end atoms that name an alternative group to it.
void AltGroup_BindBondAtoms(SVBond* bond);
