// The press routines of the tools that are not drawn here yet: graphics, curves, alternative
// groups and templates. Each leaves the drawing as it is; the pen only answers a modifier
// combination that means nothing without a curve in editing. The headers of the tools that are
// drawn come with this one for the press dispatch.
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"
#include "editing/tools/AtomDrag.h"
#include "editing/tools/Chain.h"
#include "editing/tools/RingTool.h"
#include "editing/tools/SelectionPress.h"
#include "framework/portable/Status.h"

class SVAtom;
class SVBond;
class SVDrawing;
class SVObject;

void Tool_ArrowPress(SVDrawing* drawing, const DPoint& point, SVObject* graphic, bool shift);
void Tool_AltGroupPress(SVDrawing* drawing, const DPoint& point, SVObject* group, bool shift, bool stillDown);
void Tool_PenPress(SVDrawing* drawing, const DPoint& point, SVObject* curve, bool shift, bool option,
                   bool stillDown);
// "That combination of modifier keys has no meaning here."
constexpr int16_t kAlertNoMeaningKeys = 608;
void Tool_ClickTemplateOnBond(SVBond* bond, bool control);
void Tool_ClickTemplate(SVDrawing* drawing, const DPoint& point, bool control);
void Tool_TrackTemplate(SVAtom* atom);
