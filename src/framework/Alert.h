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
// name; 1 when OK or Yes was chosen, else 2. A test's UI recorder takes it instead.
int16_t Alert_Show(int16_t kind, const std::string& text);
// The string-table entry of the id with "^0".."^3" replaced, shown by Alert_Show.
int16_t Alert_ShowString(int16_t kind, int16_t id, const std::string& s0 = "", const std::string& s1 = "",
                         const std::string& s2 = "", const std::string& s3 = "");
