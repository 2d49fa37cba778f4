// Tools not drawn here yet: their presses change nothing.
#include "editing/tools/ToolStubs.h"

void Tool_SelectionPress(SVDrawing*, Point, int32_t, bool, bool, bool, bool) {}
void Tool_ArrowPress(SVDrawing*, const DPoint&, SVObject*, bool) {}
void Tool_AltGroupPress(SVDrawing*, const DPoint&, SVObject*, bool, bool) {}
void Tool_PenPress(SVDrawing*, const DPoint&, SVObject*, bool, bool, bool) {}
void Tool_DragCrossHair(SVDrawing*, Point) {}
void Tool_DragAtom(SVDrawing*, SVAtom*, const DPoint&) {}
void Tool_ClickChain(SVDrawing*, const DPoint&, bool) {}
void Tool_TrackChain(SVAtom*, const DPoint&, bool) {}
OSErr Tool_ClickRingOnBond(SVBond*, bool, bool) { return 0; }
OSErr Tool_ClickRing(SVDrawing*, const DPoint&, bool, bool) { return 0; }
OSErr Tool_TrackRing(SVAtom*, const DPoint&, bool, bool) { return 0; }
void Tool_ClickTemplateOnBond(SVBond*, bool) {}
void Tool_ClickTemplate(SVDrawing*, const DPoint&, bool) {}
void Tool_TrackTemplate(SVAtom*) {}
