// Tools not drawn here yet: their presses change nothing.
#include "editing/tools/ToolStubs.h"

#include "framework/Alert.h"

void Tool_ArrowPress(SVDrawing*, const DPoint&, SVObject*, bool) {}
void Tool_AltGroupPress(SVDrawing*, const DPoint&, SVObject*, bool, bool) {}
void Tool_PenPress(SVDrawing*, const DPoint&, SVObject* curve, bool, bool option, bool) {
    // No curve is ever in editing yet: Option alone has no meaning.
    if (option && !curve) Alert_ShowString(0, kAlertNoMeaningKeys);
}
void Tool_ClickTemplateOnBond(SVBond*, bool) {}
void Tool_ClickTemplate(SVDrawing*, const DPoint&, bool) {}
void Tool_TrackTemplate(SVAtom*) {}
