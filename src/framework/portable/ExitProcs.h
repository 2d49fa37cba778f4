// Procedures run once at program exit, newest first (the shell runs them during shutdown).
#pragma once

using ExitProc = void (*)();

// Puts the procedure at the front of the list unless it is already in it.
void App_AddExitProc(ExitProc proc);
// Runs and unlinks the procedures from the front until the list is empty; procedures added
// meanwhile run too.
void App_RunExitProcs();
