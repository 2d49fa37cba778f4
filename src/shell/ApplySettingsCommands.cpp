/*
 * Carries out the commands that apply settings to a document, taken from a style sheet or from the
 * document itself. The object handler asks first whether the settings should also become the
 * defaults, while the document handler always makes them so and puts the selection aside
 * meanwhile. A menu item's style sheet is read into a SettingsRecord by ApplySettings_ReadItem and
 * then handed to Document_ApplySettings. Both handlers do nothing and answer noErr when the
 * document cannot be changed.
 */
#include "shell/ApplySettingsCommands.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "document/Document.h"
#include "document/SVObject.h"
#include "document/SVSettings.h"
#include "framework/FileSpec.h"
#include "framework/Alert.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "settings/ApplySettings.h"
#include "settings/SettingsRecord.h"
#include "docio/StyleSheets.h"
#include "app/CommandRegistry.h"
#include "app/DocumentBinding.h"
#include "shell/FolderMenus.h"

namespace {

constexpr int16_t kCautionAlert = 2;

// The user's answer to "Set defaults for ...?": true for "Set defaults".
bool AskSetDefaults(Document* document) {
    // Any answer but button 1 means false; it does not cancel, and the settings are still applied.
    return Alert_ShowString(kCautionAlert, kMsgSetDefaultsFor, document->GetTitle()) == 1;
}

// Sends the document's current settings through the same call as a style sheet's.
OSErr ApplyOwnSettings(Document* document, bool setDefaults) {
    SettingsRecord record;
    record.CopyFrom(document);
    const OSErr status = Document_ApplySettings(document, record, setDefaults, true, 0, 0);
    record.ReleasePrintRecord();
    return status;
}

// Reads the style sheet of an Apply menu item and applies it.
OSErr ApplyItem(Document* document, uint16_t commandId, bool setDefaults) {
    SettingsRecord record;
    OSErr status = ApplySettings_ReadItem(commandId, record);
    if (status == noErr) status = Document_ApplySettings(document, record, setDefaults, true, 0, 0);
    // Runs after a failed read too, so each path releases the print record once.
    record.ReleasePrintRecord();
    return status;
}

// The commands with ids of their own. Any other id is taken as a folder menu item and looked up
// with FolderItem_File.
bool IsFixed(uint16_t commandId) {
    return commandId == kCmdApplyObjectSettingsOther || commandId == kCmdApplyObjectSettingsCurrent ||
           commandId == kCmdApplyDocumentSettingsOther;
}

// Neither command can be repeated.
OSErr Unrepeatable(OSErr status) {
    CommandHandler_SetLastCommandId(0);
    return status;
}

} // namespace

// Answers paramErr for an id without a listed file. The record is emptied before reading, so a
// caller must not count on its old contents after a failure.
OSErr ApplySettings_ReadItem(uint16_t commandId, SettingsRecord& record) {
    const VwFileSpec* listed = FolderItem_File(commandId);
    if (!listed) return paramErr;
    // A copy, so that reading leaves the menu's own entry alone.
    VwFileSpec file(*listed);
    record.settings.clear();
    std::fill(std::begin(record.margins), std::end(record.margins), 0.0);
    if (OSErr status = StyleSheet_ReadFile(file, &record)) return status;
    // How a document shows query, stereo and number marks stays the document's own.
    for (int32_t display : {SVSettingId::ShowAtomQuery, SVSettingId::ShowAtomStereo, SVSettingId::ShowAtomNumber,
                            SVSettingId::ShowBondQuery, SVSettingId::ShowBondStereo})
        record.settings.erase(display);
    return noErr;
}

OSErr ApplyObjectSettings_Handle(Document* document, uint16_t commandId) {
    if (!Document_CanChange(document)) return noErr;
    const bool setDefaults = AskSetDefaults(document);
    // Stays paramErr if no branch fits, as for kCmdApplyDocumentSettingsOther, which is fixed but
    // not handled here.
    OSErr status = paramErr;
    if (commandId == kCmdApplyObjectSettingsOther) status = Document_ApplySettingsFromFile(document, setDefaults);
    if (commandId == kCmdApplyObjectSettingsCurrent) status = ApplyOwnSettings(document, setDefaults);
    if (!IsFixed(commandId)) status = ApplyItem(document, commandId, setDefaults);
    return Unrepeatable(status);
}

OSErr ApplyDocumentSettings_Handle(Document* document, uint16_t commandId) {
    if (!Document_CanChange(document)) return noErr;
    SvSelection* selection = Document_Selection(document);
    std::vector<SVObject*> selected;
    // The members are copied because unselecting changes the selection they come from.
    if (selection) selected.assign(selection->AllMembers().begin(), selection->AllMembers().end());
    document->UnselectAllQuietly();
    const OSErr status = commandId == kCmdApplyDocumentSettingsOther ? Document_ApplySettingsFromFile(document, true)
                                                                     : ApplyItem(document, commandId, true);
    // The selection is restored after a failure as well. The pointers are kept across the call, so
    // applying settings must not delete these objects.
    for (SVObject* object : selected) object->SetSelected(true);
    return Unrepeatable(status);
}

// Ids that already have a handler are skipped, so a second call adds nothing. Only the three fixed
// commands are registered here, not the folder items.
void ApplySettingsCommands_Install() {
    for (CommandId id : {kCmdApplyObjectSettingsOther, kCmdApplyObjectSettingsCurrent})
        if (!CommandHandler_IsRegistered(id))
            (new OSErrCommandHandlerDocCmd(id, ApplyObjectSettings_Handle))->SetOwned(true);
    if (!CommandHandler_IsRegistered(kCmdApplyDocumentSettingsOther))
        (new OSErrCommandHandlerDocCmd(kCmdApplyDocumentSettingsOther, ApplyDocumentSettings_Handle))->SetOwned(true);
}
