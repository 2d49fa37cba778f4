// The program's entries into its palettes: start-up, exit and the menu commands that show and
// hide single palettes (kept apart from the dialog headers, whose edit-command names the command
// registry uses too).
#pragma once

#include <cstdint>

class Document;

// Shows a hidden palette of the command where it was, or hides a shown one.
void Palettes_TogglePalette(Document* document, uint16_t command);
// Registers the handler of every palette menu command of the collections.
void Palettes_RegisterCommands();
// Registers the handler that shows and hides the palette of one command; it runs with no
// document as well (the tool-bar popup of a palette's right press has none).
void Palettes_RegisterToggleCommand(uint16_t command);

// Start-up: the preference hooks of the palettes, their echo of the current tool, the handlers
// of the palette menu commands, then the main frame's collection shown with its placements.
void Palettes_StartUp();
// Exit: the placements of the hosting frame's palettes saved under "Application", then every
// collection destroyed.
void Palettes_ShutDown();
// The placements of the hosting frame's palettes saved under "Application" now, as at exit.
void Palettes_SavePlacementsNow();
