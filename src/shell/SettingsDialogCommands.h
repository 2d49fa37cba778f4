// The commands of the settings dialogs: Document Settings (26), Object Settings (224),
// Preferences (29), Atom Properties (352) and Bond Properties (353), and the question a paste
// asks about the pasted drawing's settings.
#pragma once

// Registers the commands (once) and gives the dialogs the document window's services.
void SettingsDialogCommands_Install();
