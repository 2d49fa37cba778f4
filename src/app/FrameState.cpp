// The frame's modes, set by the shell.
#include "app/FrameState.h"

bool App_HelpMode = false;
bool App_InMenuLoop = false;
