// The menu commands of the analysis folder, registered with the shell's command registry.
#pragma once

// Registers them (once; later calls do nothing).
void AnalysisCommands_Register();
