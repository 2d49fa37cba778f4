/* An export extension for the window tests, not part of the program: it is marked by
   "SkelvaneExtension_GetVersion" and offers "Shout", which leaves its argument and the length
   the buffer's text has in the process environment variable SKELVANE_EXTENSION_CALL. */
#include <windows.h>

#include <stdio.h>
#include <string.h>

__declspec(dllexport) int WINAPI SkelvaneExtension_GetVersion(void) {
    return 1;
}

__declspec(dllexport) void WINAPI Shout(char* argument) {
    char text[300];
    snprintf(text, sizeof text, "%u:%s", (unsigned)strlen(argument), argument);
    SetEnvironmentVariableA("SKELVANE_EXTENSION_CALL", text);
}
