// The alternative-group tool's press and the drag that sizes a box.
#pragma once

#include "framework/portable/Geometry.h"

class SVAltGroup;
class SVDrawing;
class SVObject;

// A press of the tool (or of the text tool on a box): group is the box under the press, if any.
void Tool_AltGroupPress(SVDrawing* drawing, const DPoint& point, SVObject* group, bool shift, bool stillDown);
// Follows the pointer while the button is down and sets the box's second corner; with Shift an
// existing box keeps its proportions.
void Tool_DragAltGroupFrame(SVAltGroup* group);
