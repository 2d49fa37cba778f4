// What the frame is doing that the layers below the shell ask before they react to the pointer:
// a menu is being tracked, or the help pointer is up. The shell's frame sets both.
#pragma once

extern bool App_HelpMode;
extern bool App_InMenuLoop;
