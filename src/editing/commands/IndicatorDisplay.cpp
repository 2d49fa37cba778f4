/*
 * Connects the stereo descriptor texts, the indicator update and the numbering of selected atoms
 * to the hooks through which other modules call them; the install function assigns plain function
 * pointers, so calling it again changes nothing.
 */
#include "editing/commands/IndicatorDisplay.h"

#include "document/ObjectServices.h"
#include "document/Undo.h"
#include "editing/commands/StereoDisplay.h"
#include "graphics/AtomNumbers.h"
#include "graphics/Indicators.h"
#include "app/HotKeyServices.h"
#include "document/selection/SvSelection.h"

namespace {

void NumberSelectedAtoms(SvSelection& selection) {
    ObjectTag_ShowAtomNumbers(selection.SelectedAtoms());
}

} // namespace

void IndicatorDisplay_Install() {
    Indicators_Services().atomStereoText = Stereo_AtomDescriptorText;
    Indicators_Services().bondStereoText = Stereo_BondDescriptorText;
    Objects_IndicatorUpdater() = Object_UpdateIndicators;
    HotKeys_Services().numberAtoms = NumberSelectedAtoms;
}
