// The press routines of the tools that are not drawn here yet: templates.
// Each leaves the drawing as it is. The headers of the tools that are drawn come with this one for
// the press dispatch.
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"
#include "editing/tools/AltGroupTool.h"
#include "editing/tools/AtomDrag.h"
#include "editing/tools/Chain.h"
#include "editing/tools/GraphicTool.h"
#include "editing/tools/PenTool.h"
#include "editing/tools/RingTool.h"
#include "editing/tools/SelectionPress.h"
#include "framework/portable/Status.h"

class SVAtom;
class SVBond;
class SVDrawing;
class SVObject;

void Tool_ClickTemplateOnBond(SVBond* bond, bool control);
void Tool_ClickTemplate(SVDrawing* drawing, const DPoint& point, bool control);
void Tool_TrackTemplate(SVAtom* atom);
