// The structure commands of the analysis folder that turn names, labels and predictions into
// drawings: Convert Name to Structure, Expand Label and the two NMR shift commands.
#pragma once

// Registers their handlers and the menu's look-up of the name lexicon (once).
void StructureCommands_Register();
