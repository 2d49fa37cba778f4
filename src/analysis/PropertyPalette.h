// The Chemical Properties palette as the program's commands reach it: made with the palette
// collection, only when the property request interface is bound, and shown and hidden by menu
// command 88 (the palette collection's command).
#pragma once

#include <cstdint>
#include "framework/CommandIds.h"

class NalvexToolBar;


// The palette of the collection made last, none without the property interface.
NalvexToolBar* PropertyPalette_Get();
// The rows chosen for pasting, bit k for the row of check box 3 + 2k: the "Chemical Properties"
// preference, so that the choice outlives the run.
uint32_t& PropertyPalette_ChoiceMask();
