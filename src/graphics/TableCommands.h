// The commands of the table popup: rows and columns added before or after the one beside the
// right click, deleted, and the cells' contents centred; and the popup's enabling.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/portable/Geometry.h"

class SvSelection;

// The popup's items to enable, in order: Borders while the selection holds a table, the row
// commands when the click lies in the band left of the one selected table, the column commands in
// the band above it (the deletes while more than one line remains), and Size to Fit Contents for
// that table; everything else stays grey.
std::vector<uint16_t> TablePopup_EnabledItems(SvSelection* selection, const DPoint& click);

// Registers the commands 1040 to 1046 (at start-up).
void TableCommands_Register();
