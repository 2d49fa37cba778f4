#include "framework/DialogHelp.h"

#include "framework/AppFrame.h"
#include "framework/Port.h"

int16_t& Dialog_HelpNumber() {
    static int16_t number = 0;
    return number;
}

LRESULT CALLBACK Dialog_HelpKeyHook(int code, WPARAM wParam, LPARAM lParam) {
    constexpr WPARAM kHelpButtonCommand = 1038;
    const bool firstPress = (lParam & (1L << 30)) == 0 && (lParam & (1L << 31)) == 0;
    if (code == HC_ACTION && wParam == VK_F1 && firstPress) {
        VwPort* frame = App_FramePort();
        if (frame && frame->window && !IsWindowEnabled(frame->window))
            PostMessageA(GetActiveWindow(), WM_COMMAND, kHelpButtonCommand, 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
