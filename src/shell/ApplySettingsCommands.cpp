#include "shell/ApplySettingsCommands.h"

#include <vector>

#include "document/Document.h"
#include "document/SVObject.h"
#include "framework/Alert.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "settings/ApplySettings.h"
#include "settings/SettingsRecord.h"
#include "settings/StyleSheets.h"
#include "app/CommandRegistry.h"
#include "app/DocumentBinding.h"

namespace {

constexpr int16_t kCautionAlert = 2;

// The user's answer to "Set defaults for ...?": true for "Set defaults".
bool AskSetDefaults(Document* document) {
    return Alert_ShowString(kCautionAlert, kMsgSetDefaultsFor, document->GetTitle()) == 1;
}

OSErr ApplyOwnSettings(Document* document, bool setDefaults) {
    SettingsRecord record;
    record.CopyFrom(document);
    const OSErr status = Document_ApplySettings(document, record, setDefaults, true, 0, 0);
    record.ReleasePrintRecord();
    return status;
}

// Neither command can be repeated.
OSErr Unrepeatable(OSErr status) {
    CommandHandler_SetLastCommandId(0);
    return status;
}

} // namespace

OSErr ApplyObjectSettings_Handle(Document* document, uint16_t commandId) {
    if (!Document_CanChange(document)) return noErr;
    const bool setDefaults = AskSetDefaults(document);
    OSErr status = paramErr;
    if (commandId == kCmdApplyObjectSettingsOther) status = Document_ApplySettingsFromFile(document, setDefaults);
    if (commandId == kCmdApplyObjectSettingsCurrent) status = ApplyOwnSettings(document, setDefaults);
    return Unrepeatable(status);
}

OSErr ApplyDocumentSettings_Handle(Document* document, uint16_t commandId) {
    if (!Document_CanChange(document)) return noErr;
    SvSelection* selection = Document_Selection(document);
    std::vector<SVObject*> selected;
    if (selection) selected.assign(selection->AllMembers().begin(), selection->AllMembers().end());
    document->UnselectAllQuietly();
    const OSErr status = commandId == kCmdApplyDocumentSettingsOther
                             ? Document_ApplySettingsFromFile(document, true)
                             : paramErr;
    for (SVObject* object : selected) object->SetSelected(true);
    return Unrepeatable(status);
}

void ApplySettingsCommands_Install() {
    for (CommandId id : {kCmdApplyObjectSettingsOther, kCmdApplyObjectSettingsCurrent})
        if (!CommandHandler_IsRegistered(id))
            (new OSErrCommandHandlerDocCmd(id, ApplyObjectSettings_Handle))->SetOwned(true);
    if (!CommandHandler_IsRegistered(kCmdApplyDocumentSettingsOther))
        (new OSErrCommandHandlerDocCmd(kCmdApplyDocumentSettingsOther, ApplyDocumentSettings_Handle))->SetOwned(true);
}
