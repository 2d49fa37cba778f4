// Tools not drawn here yet: their presses change nothing.
#include "editing/tools/ToolStubs.h"

void Tool_ClickTemplateOnBond(SVBond*, bool) {}
void Tool_ClickTemplate(SVDrawing*, const DPoint&, bool) {}
void Tool_TrackTemplate(SVAtom*) {}
