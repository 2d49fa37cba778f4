// Alert dialogs with an icon, and the optional warnings shown with them.
#include "framework/AlertDialog.h"

#include "framework/Alert.h"
#include "framework/Port.h"

namespace {

bool gWarningsOn = true;
bool LocalGet() {
    return gWarningsOn;
}
void LocalSet(bool on) {
    gWarningsOn = on;
}

OptionalWarningPreference& Preference() {
    // The function-local static starts with the local pair, so the preference can be read before
    // another layer installs its own.
    static OptionalWarningPreference preference{LocalGet, LocalSet};
    return preference;
}

constexpr int32_t kItemShowWarnings = 3;

} // namespace

VwAlert::~VwAlert() = default;

bool VwAlert::ItemEndsDialog(int32_t item) {
    return ItemKind(item) == kItemPushButton;
}

void VwAlert::DrawContents() {
    HICON icon = LoadIconA(nullptr, IDI_WARNING);
    if (!icon) {
        OSErr_FromFailedCall(1382);
        return;
    }
    VwPortDC dc(GetPort());
    if (!dc.Get() || !DrawIcon(dc.Get(), 10, 10, icon)) OSErr_FromFailedCall(1384);
}

void Alert_SetOptionalWarningPreference(const OptionalWarningPreference& preference) {
    // Takes the pair as a whole: if either function is null, both local ones come back, so
    // Alert_ShowOptional can call get and set without testing them.
    Preference() = preference.get && preference.set ? preference : OptionalWarningPreference{LocalGet, LocalSet};
}

int16_t Alert_ShowOptional(int32_t templateId, const std::string& text) {
    if (!Preference().get()) return 0;
    VwAlert alert(templateId);
    alert.ParamText(text, "", "", "");
    // The dialog is given this variable's address, so it has to live until RunModal returns.
    int32_t keepShowing = 1;
    alert.BindCheck(kItemShowWarnings, &keepShowing);
    // Any other ending returns before the preference is written, so a changed check box is dropped
    // on cancel.
    if (alert.RunModal(false, 0) != kItemOK) return userCanceledErr;
    Preference().set(keepShowing == 1);
    return 0;
}
