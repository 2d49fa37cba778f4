// The drawing aids of the View and Object menus: the cross-hair (80) and the rulers (81) of a
// document window, the display of chemical warnings (91), and the preferences Fixed Lengths (226)
// and Fixed Angles (227) that the drawing tools follow. Fixed Lengths chosen with Shift, Alt and
// Ctrl held gives the selected bonds the standard bond length instead.
#pragma once

class Document;
class SvSelection;

void Cmd_ToggleCrosshair(Document* document);
void Cmd_ToggleRulers(Document* document);
void Cmd_ToggleChemicalWarnings();
void Cmd_ToggleFixedLengths(SvSelection* selection);
void Cmd_ToggleFixedAngles();
// Each selected bond whose drawn length differs from its BondLength setting is lengthened or
// shortened along itself: what hangs on its second atom moves, its first atom's side stays.
void Cmd_NormalizeBondLengths(SvSelection* selection);

// Registers the five commands (once).
void DrawingAidCommands_Install();
