// The commands of the settings dialogs: Document Settings (26), Object Settings (224),
// Preferences (29), Atom, Bond and Bracket Properties (352, 353, 354), and the question a paste
// asks about the pasted drawing's settings.
#pragma once

// Registers the commands (once) and gives the dialogs the document window's services.
void SettingsDialogCommands_Install();
