// The Chemical Properties palette as the program's commands reach it: made on the first show,
// only when the property request interface is bound, and shown and hidden by menu command 88.
#pragma once

#include <cstdint>

class NalvexToolBar;

constexpr uint16_t kCmdShowChemicalProperties = 88;

// The palette: made on the first show, only when the property interface is bound.
NalvexToolBar* PropertyPalette_Get();
// Command 88: shows the palette when it is hidden, hides it when it is shown; the items of the
// command in the View and Tool Bars menus carry a check mark while it is shown.
void PropertyPalette_Toggle();
bool PropertyPalette_IsShown();
// The exit procedure: destroys the palette.
void PropertyPalette_Destroy();
// The rows chosen for pasting, bit k for the row of check box 3 + 2k.
uint16_t& PropertyPalette_ChoiceMask();
