// The frame's modes and status bar, set by the shell.
#include "app/FrameState.h"

bool App_HelpMode = false;
bool App_InMenuLoop = false;

StatusBarQuery& App_StatusBarQuery() {
    static StatusBarQuery query = nullptr;
    return query;
}

HWND App_FrameStatusBar() {
    return App_StatusBarQuery() ? App_StatusBarQuery()() : nullptr;
}
