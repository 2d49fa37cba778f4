// The press routines of the tools that are not drawn here yet: selection, graphics, curves,
// alternative groups, chains, rings, templates, moving an atom, the cross-hair and the bond
// attachment to another label character. Each leaves the drawing as it is.
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

class SVAtom;
class SVBond;
class SVDrawing;
class SVObject;

void Tool_SelectionPress(SVDrawing* drawing, Point where, int32_t clickCount, bool stillDown, bool shift,
                         bool option, bool control);
void Tool_ArrowPress(SVDrawing* drawing, const DPoint& point, SVObject* graphic, bool shift);
void Tool_AltGroupPress(SVDrawing* drawing, const DPoint& point, SVObject* group, bool shift, bool stillDown);
void Tool_PenPress(SVDrawing* drawing, const DPoint& point, SVObject* curve, bool shift, bool option,
                   bool stillDown);
void Tool_DragCrossHair(SVDrawing* drawing, Point where);
void Tool_DragAtom(SVDrawing* drawing, SVAtom* atom, const DPoint& point);
void Tool_ClickChain(SVDrawing* drawing, const DPoint& point, bool option);
void Tool_TrackChain(SVAtom* atom, const DPoint& point, bool created);
OSErr Tool_ClickRingOnBond(SVBond* bond, bool shift, bool control);
OSErr Tool_ClickRing(SVDrawing* drawing, const DPoint& point, bool shift, bool control);
OSErr Tool_TrackRing(SVAtom* atom, const DPoint& point, bool shift, bool control);
void Tool_ClickTemplateOnBond(SVBond* bond, bool control);
void Tool_ClickTemplate(SVDrawing* drawing, const DPoint& point, bool control);
void Tool_TrackTemplate(SVAtom* atom);
