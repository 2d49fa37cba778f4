// The Curves menu: its eleven commands give the selected curves (and the line style of the
// selected graphics), else the curve in editing, a curve type bit, and set the default type of
// new curves; the menu's marks and greyed items follow the selection.
#pragma once

#include <cstdint>
#include "framework/CommandIds.h"

class Document;

// The commands: Plain, Dashed, Bold, Doubled, the four arrowheads, Closed, Filled, Shaded.

void Curves_OnCommand(Document* document, uint16_t commandId);
// Sets the marks and the enabled state of items 192 to 202 of the Curves menu.
void Curves_UpdateMenu(Document* document);
// Registers the eleven commands once; the menu pass calls Curves_UpdateMenu from then on.
void CurveCommands_Register();
