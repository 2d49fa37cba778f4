// The program's entry: hands the instance, the command line and the show command to App_Main.
#include <windows.h>

#include "shell/AppMain.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    try {
        return App_Main(instance, previous, commandLine, showCommand);
    } catch (...) {
        return 1;
    }
}
