/*
 * Reports a rejected length in a fixed order, beep, alert, focus, so the field gets the focus
 * after the alert call returns.
 */
#include "text/LengthField.h"

#include "framework/Alert.h"
#include "framework/Dialog.h"
#include "framework/ToolboxShims.h"

namespace {

constexpr int16_t kAlertInvalidUnits = 633;

} // namespace

void LengthField_ReportInvalid(VwDialog& dialog, int32_t item, const std::string& text) {
    Sound_SysBeep(5);
    Alert_ShowString(0, kAlertInvalidUnits, text);
    dialog.SetFocusItem(item);
}
