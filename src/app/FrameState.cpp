// The frame's modes, status bar and activation, set by the shell.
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

BackgroundQuery& App_BackgroundQuery() {
    static BackgroundQuery query = nullptr;
    return query;
}

bool App_FrameInBackground() {
    return App_BackgroundQuery() && App_BackgroundQuery()();
}
