/*
 * Connects the settings dialogs to the command registry and to the document window. The small
 * adapters fix the arguments that the registry's handler signatures cannot carry, and the install
 * function hands them over together with the dialogs' callbacks. Nothing here runs a dialog by
 * itself; control comes back through the registered handlers.
 */
#include "shell/SettingsDialogCommands.h"

#include "docio/PastePlacement.h"
#include "settings/ChangeSettingsDialog.h"
#include "settings/PreferencesDialog.h"
#include "settings/PropertyDialogs.h"
#include "settings/SettingsDialog.h"
#include "app/CommandRegistry.h"
#include "shell/DocWindow.h"
#include "app/Messages.h"

namespace {

void DocumentSettings(Document* document) { SettingsDialog_Open(document, false); }
void ObjectSettings(Document* document) { SettingsDialog_Open(document, true); }
OSErr Preferences() { return Preferences_RunDialog(); }

void ReportPrinterStatus(int16_t status) { Err_ReportIfError(2, status); }

} // namespace

void SettingsDialogCommands_Install() {
    // These three hooks are assigned on every call, while the handlers below are created just for
    // ids not yet registered, so a second call adds no duplicate and a handler registered earlier
    // under the same id stays in place.
    SettingsDialog_Host().pageChanged = DocWindow_PageChanged;
    SettingsDialog_Host().reportError = ReportPrinterStatus;
    Docio_ChangeSettingsDialog() = ChangeSettingsDialog_AskForPaste;
    if (!CommandHandler_IsRegistered(kCmdDocumentSettings))
        (new VoidCommandHandlerDoc(kCmdDocumentSettings, DocumentSettings))->SetOwned(true);
    if (!CommandHandler_IsRegistered(kCmdObjectSettings))
        (new VoidCommandHandlerDoc(kCmdObjectSettings, ObjectSettings))->SetOwned(true);
    if (!CommandHandler_IsRegistered(kCmdPreferences))
        (new OSErrCommandHandlerVoid(kCmdPreferences, Preferences))->SetOwned(true);
    if (!CommandHandler_IsRegistered(kCmdAtomProperties))
        (new VoidCommandHandlerWhichobj(kCmdAtomProperties, AtomProperties_Run))->SetOwned(true);
    if (!CommandHandler_IsRegistered(kCmdBondProperties))
        (new VoidCommandHandlerWhichobj(kCmdBondProperties, BondProperties_Run))->SetOwned(true);
    if (!CommandHandler_IsRegistered(kCmdBracketProperties))
        (new VoidCommandHandlerWhichobj(kCmdBracketProperties, BracketProperties_Run))->SetOwned(true);
}
