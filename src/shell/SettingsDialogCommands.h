// The commands of the settings dialogs: Document Settings (26), Object Settings (224) and
// Preferences (29), and the question a paste asks about the pasted drawing's settings.
#pragma once

// Registers the three commands (once) and gives the dialogs the document window's services.
void SettingsDialogCommands_Install();
