// The commands of the table popup: rows and columns added before or after the one beside the
// right click, deleted, and the cells' contents centred; and the popup's enabling.
#pragma once

#include "framework/portable/Geometry.h"

class Menu;
class SvSelection;

// Enables Borders while the selection holds a table, the popup's row commands when the click
// lies in the band left of the one selected table, its column commands in the band above it (the
// deletes while more than one line remains), and Size to Fit Contents for that table; everything
// else stays grey.
void TablePopup_Prepare(Menu* popup, SvSelection* selection, const DPoint& click);

// Registers the commands 1040 to 1046 (at start-up).
void TableCommands_Register();
