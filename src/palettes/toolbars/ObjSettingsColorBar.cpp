/*
 * Supplies a colour palette to the settings page through a maker function, and reports a colour
 * just when one is chosen.
 */
#include "palettes/toolbars/ObjSettingsColorBar.h"

bool ObjSettingsColorBar::ChosenColor(RGBColor& out) const {
    if (ChosenItem() == kNoItem) return false;
    ColorOfChosen(out);
    return true;
}

void ObjSettingsColorBar_Register() {
    Settings_ColourBarMaker() = []() -> std::unique_ptr<SettingsColourBar> { return std::make_unique<ObjSettingsColorBar>(); };
}
