// Message-box alerts of texts in the program's alert format: the message, then button texts
// after separator bytes 0x01; the second button text chooses the standard buttons.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

constexpr char kAlertSeparator = '\x01';

// The parts of an alert text and the message-box style they give (buttons, icon, default).
struct AlertLayout {
    std::string message;
    std::string button1, button2, button3;
    bool secondIsDefault = false;
    UINT style = MB_OK;
};
AlertLayout Alert_Layout(int16_t kind, const std::string& text);

// Shows the alert (kind 0 stop, 1 note, 2 caution, others no icon) captioned with the program's
// name; 1 when OK or Yes was chosen, 3 for Cancel in a box with Yes, No and Cancel (so that "do
// not save" and "cancel" differ), else 2. While automation calls are in progress nothing is
// shown: 2 when the second button is the default one, else 1. A test's UI recorder takes it.
int16_t Alert_Show(int16_t kind, const std::string& text);
// The string-table entry of the id with "^0".."^3" replaced, shown by Alert_Show.
int16_t Alert_ShowString(int16_t kind, int16_t id, const std::string& s0 = "", const std::string& s1 = "",
                         const std::string& s2 = "", const std::string& s3 = "");

// A warning the user may switch off, shown with an alert dialog template (315 or 316) whose
// item 4 shows the text and whose check box 3 keeps the warnings on: 0 when confirmed or when
// the warnings are off (the preference then follows the check box), -128 when cancelled.
int16_t Alert_ShowOptional(int32_t templateId, const std::string& text);

// The preference that enables the optional warnings, as the settings layer keeps it; until it
// installs its own, the framework keeps one that starts on.
struct OptionalWarningPreference {
    bool (*get)() = nullptr;
    void (*set)(bool on) = nullptr;
};
void Alert_SetOptionalWarningPreference(const OptionalWarningPreference& preference);

// Alert dialog templates of the program.
constexpr int32_t kAlertTemplateDataLoss = 315;
constexpr int32_t kAlertTemplateDataLossOther = 316;
