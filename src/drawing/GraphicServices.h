// What drawing asks of the layers above it, through a table those layers fill at start-up: the
// graphics layer's temporary curve and the dative bond's arrow head, and the text layer's binding
// of atom labels to their alternative groups. An empty entry draws or binds nothing. The colour
// an object draws in is drawing's own.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/portable/Geometry.h"

class SVBond;
class SVDrawing;
class SVObject;
class VwPort;

struct GraphicServices {
    // Draws control points of an object's shape as a temporary curve of the object's drawing.
    void (*drawTemporaryCurve)(const SVObject& owner, VwPort* port, const std::vector<DPoint>& controls,
                               uint16_t flags, bool render) = nullptr;
    // The head of a temporary medium arrow from tail to head with the bond's settings.
    bool (*dativeArrowHead)(SVBond& bond, const DPoint& head, const DPoint& tail,
                            std::vector<std::vector<DPoint>>& outlines, DPoint& shaftEnd) = nullptr;
    // Binds the labels of the bond's end atoms that name an alternative group to it.
    void (*bindAltGroupAtoms)(SVBond* bond) = nullptr;
};
GraphicServices& Graphic_Services();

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
// could be made (or no graphics layer is installed).
bool Bond_DativeArrowHead(SVBond& bond, const DPoint& head, const DPoint& tail,
                          std::vector<std::vector<DPoint>>& outlines, DPoint& shaftEnd);

// Binds the labels of the bond's end atoms that name an alternative group to it.
void AltGroup_BindBondAtoms(SVBond* bond);
